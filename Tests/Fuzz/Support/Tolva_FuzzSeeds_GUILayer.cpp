// Seeds of the gui_layer_records harness (part of tolva_fuzz_seeds): the
// light GUI layer's records as their writers make them, animation states of
// every version, a newer version of each, cuts, and counts past the bytes.
#include "Tests/Fuzz/Support/Tolva_FuzzSeeds_Records.h"
#include "Tests/Tolva/Independent/GUI/Tolva_TestGUIRecords.h"
#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/GUI/Tolva_GUI_AnimationGraph.h"
#include "Tolva/Independent/GUI/Tolva_GUI_Element.h"

#include <string>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
// Builds a two-state animation graph in memory, serialises the whole graph and then pieces of it,
// and hands each result to Family, which turns one record into four seeds. State records with
// chosen versions and counts come from the test helper instead, and element properties are
// streamed by hand. The number given to Written or Picked, 0 to 5, goes with one kind of record.
// The graph must be filled before the first Written call, because the later records are taken from
// the same objects.
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_GUILayer_Local
{
namespace
{
using namespace Tolva_FuzzSeeds_Records;
constexpr char const* kszHarness = "gui_layer_records";

// The seed, a newer version of it, one byte short and cut in half.
void Family(std::string const& rxName, Bytes const& rxBytes, unsigned int uNewer)
{
    Put(kszHarness, ("seed_" + rxName).c_str(), rxBytes);
    Put(kszHarness, ("seed_" + rxName + "_newer").c_str(), WithVersion(rxBytes, uNewer));
    Put(kszHarness, ("seed_" + rxName + "_short").c_str(), Short(rxBytes));
    // Integer division rounds down, so a 9-byte record passes 4 here.
    Put(kszHarness, ("seed_" + rxName + "_cut").c_str(), Cut(rxBytes, static_cast<unsigned int>(rxBytes.size() / 2)));
}
} // namespace
} // namespace Tolva_FuzzSeeds_GUILayer_Local

void GUILayerRecords()
{
    using namespace Tolva_FuzzSeeds_GUILayer_Local;
    // A graph of two states: overrides of several kinds and a timeline with
    // every curve.
    Tolva_GUI_AnimationGraph xGraph;
    xGraph.m_xName = "Pulse";
    int const iFrom = xGraph.CreateNode(Tolva_GUI_AnimationNode::kuTypeHash);
    int const iTo = xGraph.CreateNode(Tolva_GUI_AnimationNode::kuTypeHash);
    xGraph.m_iDefaultNode = iFrom;
    // Fetched once both nodes exist; no node is created while pxFrom is in use.
    Tolva_GUI_AnimationNode* pxFrom = xGraph.GetAnimNode(iFrom);
    pxFrom->m_xName = "Rest";
    Tolva_GUI_PropertyOverride& rxColour = pxFrom->AddOverride();
    rxColour.m_iKind = Tolva_GUI_PropertyOverride::KIND_COLOUR;
    // This literal fits a 32-bit int, so a signed int is assigned. With the top bit set it would
    // be unsigned.
    rxColour.m_xValue = 0x7F00FF00;
    Tolva_GUI_PropertyOverride& rxSize = pxFrom->AddOverride();
    rxSize.m_iKind = Tolva_GUI_PropertyOverride::KIND_SIZE;
    rxSize.m_xValue = Tolva_Vector_2(64.0f, 32.0f);
    Tolva_GUI_PropertyOverride& rxTexture = pxFrom->AddOverride();
    rxTexture.m_iKind = Tolva_GUI_PropertyOverride::KIND_TEXTURE_INDEX;
    rxTexture.m_xValue = -1;
    auto* pxTimeline = new Tolva_GUI_AnimationTimeline();
    pxTimeline->m_fDuration = 0.5f;
    pxTimeline->m_pxColourCurve = new Tolva_Graph<Tolva_RGBA>(4, Tolva_RGBA(1, 1, 1, 1), Tolva_RGBA(0, 0, 0, 1), 0.0f, 1.0f);
    pxTimeline->m_pxTextColourCurve = new Tolva_Graph<Tolva_RGBA>(4, Tolva_RGBA(1, 1, 1, 0), Tolva_RGBA(1, 1, 1, 1), 0.0f, 1.0f);
    pxTimeline->m_pxSizeCurve = new Tolva_Graph<Tolva_Vector_2>(4, Tolva_Vector_2(1, 1), Tolva_Vector_2(2, 2), 0.0f, 1.0f);
    pxTimeline->m_pxRotationCurve = new Tolva_Graph<float>(4, 0.0f, 1.0f, 0.0f, 1.0f);
    // Must come before the writes below, or the graph and state records would hold no transition.
    // The timeline is read again for its own seed, so it has to outlive this call.
    pxFrom->AddTransition(iTo, pxTimeline);
    Family("animation_graph", Written(0, xGraph), 2);
    // The helper below builds state versions 0, 1 and 2, so 3 is the first number past them.
    Family("animation_state", Written(1, *pxFrom), 3);
    Family("property_override", Written(2, rxSize), 1);
    Family("timeline", Written(3, *pxTimeline), 1);
    Family("flow_graph", Picked(4, Tolva_TestGUIRecords::FlowGraphRecord()), 1);

    for (unsigned int v = 0; v < 2; ++v)
        Put(kszHarness, ("seed_animation_state_version" + std::to_string(v)).c_str(),
            Picked(1, Tolva_TestGUIRecords::StateRecord(v)));
    Put(kszHarness, "seed_animation_state_overrides_past_bytes", Picked(1, Tolva_TestGUIRecords::StateRecord(2, 0x10000000u)));
    // The override count stays at 1 here, so that the transition count is the one that runs past
    // the bytes.
    Put(kszHarness, "seed_animation_state_transitions_past_bytes",
        Picked(1, Tolva_TestGUIRecords::StateRecord(2, 1, 0x10000000u)));

    // Element properties of both versions.
    for (unsigned int v = 0; v < 3; ++v)
    {
        Tolva_Chunk_Memory_Stream xOut(128u);
        // The loop also runs for 2, one past the two versions, with the same body as version 1.
        xOut << v;
        xOut.WriteString(Tolva_String("Score"));
        // The literal suffixes select the stream operator, so dropping an f or u can change the
        // bytes written.
        xOut << 50.0f << 60.0f << 0x77u << 1u << 2u << 0x11223344u << 0x55667788u;
        xOut.WriteString(Tolva_String(""));
        xOut.WriteString(Tolva_String("gui_panel"));
        // Version 0 ends after the strings; later ones add this flag.
        if (v)
            xOut << true;
        Bytes const xBody(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
        Put(kszHarness, ("seed_element_properties_version" + std::to_string(v)).c_str(), Picked(5, xBody));
    }
}
} // namespace Tolva_FuzzSeeds
