/*
 * Holds the GUI layer's animation graphs, parameters and root elements in three static tables, and
 * updates and draws the element trees from their roots. The tables own what they hold: adding
 * hands the pointer over, a refused insert destroys the new object, and Shutdown deletes the rest.
 * Graphs and parameters are keyed by the hash of their name, root elements by an id the caller
 * supplies. The Find methods answer null for an unknown key, and the flow-graph nodes test for it.
 */
#include "Tolva/Independent/GUI/Tolva_GUI_System.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/GUI/Tolva_GUI_AnimationGraph.h"
#include "Tolva/Independent/GUI/Tolva_GUI_Element.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

#include <new>

Tolva_GUI_System::AnimationGraphTable Tolva_GUI_System::s_xAnimationGraphs{32};
Tolva_GUI_System::ParameterTable Tolva_GUI_System::s_xParameters{32};
// Given no size here, unlike the other two; Test_AddRootElement allocates its buckets on the first
// add.
Tolva_GUI_System::ElementTable Tolva_GUI_System::s_xRootElements;

void Tolva_GUI_System::Shutdown()
{
    // The table stores raw pointers, so the objects are deleted before Clear drops the entries;
    // cleared first, they could no longer be reached.
    for (auto xIt = s_xAnimationGraphs.Begin(); xIt.IsValid(); xIt.Next())
        delete xIt.GetValue();
    s_xAnimationGraphs.Clear();
    for (auto xIt = s_xParameters.Begin(); xIt.IsValid(); xIt.Next())
        delete xIt.GetValue();
    s_xParameters.Clear();
    for (auto xIt = s_xRootElements.Begin(); xIt.IsValid(); xIt.Next())
        delete xIt.GetValue();
    s_xRootElements.Clear();
}

void Tolva_GUI_System::Update()
{
    float const fWidth = static_cast<float>(Tolva_Viewport::GetWidth());
    float const fHeight = static_cast<float>(Tolva_Viewport::GetHeight());
    // The viewport acts as the parent of each root, with its centre as the position. At 1280 x 720
    // a root receives position (640, 360), size (1280, 720) and rotation 0, so its offsets count
    // from the middle of the screen.
    for (auto xIt = s_xRootElements.Begin(); xIt.IsValid(); xIt.Next())
        xIt.GetValue()->Update(Tolva_Vector_2(fWidth * 0.5f, fHeight * 0.5f), Tolva_Vector_2(fWidth, fHeight), 0.0f);
}

void Tolva_GUI_System::Render()
{
    // With the switch off the flush is skipped along with the drawing.
    if (!Tolva_Render::IsSystemEnabled(kuRenderSwitch))
        return;
    for (auto xIt = s_xRootElements.Begin(); xIt.IsValid(); xIt.Next())
        xIt.GetValue()->Render();
    Tolva_Render::FlushDisplay();
}

Tolva_GUI_Element* Tolva_GUI_System::FindRootElement(unsigned int uID)
{
    Tolva_GUI_Element** ppxElement = s_xRootElements.Find(uID);
    return ppxElement ? *ppxElement : nullptr;
}

bool Tolva_GUI_System::Test_AddRootElement(unsigned int uID, Tolva_GUI_Element* pxElement)
{
    if (!s_xRootElements.GetBucketCount())
        s_xRootElements.AllocateBuckets(8);
    // Ownership passes in either case: after false, pxElement is already destroyed and the caller
    // must not use it.
    if (!s_xRootElements.Insert(uID, pxElement))
    {
        delete pxElement;
        return false;
    }
    return true;
}

void Tolva_GUI_System::AddParameter(char const* szName, Tolva_GUI_Parameter* pxParameter)
{
    // A null pxParameter arrives when the allocation in CreateCallbackParameter failed, and
    // deleting null does nothing. A refused insert destroys the new parameter without telling the
    // caller, as the method returns nothing.
    if (!pxParameter || !s_xParameters.Insert(Tolva_GetHashID(szName), pxParameter))
        delete pxParameter;
}

void Tolva_GUI_System::CreateCallbackParameter(char const* szName, Tolva_GUI_Parameter_CodeCallback::Setter const& rxSetter)
{
    // Without a getter, Get leaves the value passed to it unchanged.
    AddParameter(szName, new (std::nothrow) Tolva_GUI_Parameter_CodeCallback(szName, &rxSetter, nullptr));
}

void Tolva_GUI_System::CreateCallbackParameter(char const* szName, Tolva_GUI_Parameter_CodeCallback::Getter const& rxGetter)
{
    // Without a setter, a SetParameter node that finds this parameter changes nothing and still
    // passes control on.
    AddParameter(szName, new (std::nothrow) Tolva_GUI_Parameter_CodeCallback(szName, nullptr, &rxGetter));
}

void Tolva_GUI_System::CreateCallbackParameter(char const* szName, Tolva_GUI_Parameter_CodeCallback::Setter const& rxSetter,
                                               Tolva_GUI_Parameter_CodeCallback::Getter const& rxGetter)
{
    AddParameter(szName, new (std::nothrow) Tolva_GUI_Parameter_CodeCallback(szName, &rxSetter, &rxGetter));
}

Tolva_GUI_Parameter* Tolva_GUI_System::FindParameter(unsigned int uHash)
{
    Tolva_GUI_Parameter** ppxParameter = s_xParameters.Find(uHash);
    return ppxParameter ? *ppxParameter : nullptr;
}

Tolva_GUI_AnimationGraph* Tolva_GUI_System::FindAnimationGraph(unsigned int uHash)
{
    Tolva_GUI_AnimationGraph** ppxGraph = s_xAnimationGraphs.Find(uHash);
    return ppxGraph ? *ppxGraph : nullptr;
}

namespace Tolva_GUI_System_Local
{
namespace
{
// Registers the graph under its name's hash; a taken hash answers the graph
// already held and destroys the new one.
Tolva_GUI_AnimationGraph* Register(Tolva_GUI_System::AnimationGraphTable& rxTable, Tolva_GUI_AnimationGraph* pxGraph)
{
    // Find comes before Insert because the caller needs the pointer already held, not just a
    // refusal. Callers must go on with the returned pointer, since the one they passed may be
    // gone.
    unsigned int const uHash = Tolva_GetHashID(pxGraph->m_xName.c_str());
    if (Tolva_GUI_AnimationGraph** ppxHeld = rxTable.Find(uHash))
    {
        delete pxGraph;
        return *ppxHeld;
    }
    if (!rxTable.Insert(uHash, pxGraph))
    {
        delete pxGraph;
        return nullptr;
    }
    return pxGraph;
}
} // namespace
} // namespace Tolva_GUI_System_Local

Tolva_GUI_AnimationGraph* Tolva_GUI_System::CreateAnimationGraph(Tolva_String const& rxName)
{
    Tolva_GUI_AnimationGraph* pxGraph = new (std::nothrow) Tolva_GUI_AnimationGraph();
    if (!pxGraph)
        return nullptr;
    pxGraph->m_xName = rxName;
    // When the name is taken, the result is the earlier graph with its contents, not an empty one.
    return Tolva_GUI_System_Local::Register(s_xAnimationGraphs, pxGraph);
}

Tolva_GUI_AnimationGraph* Tolva_GUI_System::CreateAnimationGraph(Tolva_Chunk_Stream& rxStream, unsigned int)
{
    Tolva_GUI_AnimationGraph* pxGraph = new (std::nothrow) Tolva_GUI_AnimationGraph();
    if (!pxGraph)
        return nullptr;
    Tolva_RecordReader xReader(rxStream);
    // The key is made from m_xName, which the record fills in, so reading has to come before
    // registering. A refused record leaves the table unchanged.
    if (!pxGraph->ReadFromRecord(xReader))
    {
        delete pxGraph;
        return nullptr;
    }
    return Tolva_GUI_System_Local::Register(s_xAnimationGraphs, pxGraph);
}
