// Seeds of the menu_list_box_records harness (part of tolva_fuzz_seeds): list
// box records as their writer makes them and as older tools stored them.
#include "Tests/Fuzz/Support/Tolva_FuzzSeeds_Records.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestListBoxRecords.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"

#include <string>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
// Builds list box and carousel inputs and hands each one to Put under its own name. Newest turns a
// live object into four seeds: as written, relabelled with a later version, shortened and cut. The
// version loop then adds hand-made records from OldRecord. The first argument of Written or Picked
// tells the kinds apart, 0 for the list box and 1 for the carousel, and has to agree with the type
// the record holds. Objects must be set up before Newest runs, because their bytes are taken
// there.
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_MenuListBoxes_Local
{
namespace
{
using namespace Tolva_FuzzSeeds_Records;
constexpr char const* kszListHarness = "menu_list_box_records";

// Adapts an object to the one-argument WriteToChunkStream form, so that the child record is what
// gets written. It holds a reference, so the object has to outlive the writer.
struct ListWriter
{
    Tolva_GUIMenu_Root const& rxObject;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const { rxObject.WriteChildRecord(rxOut); }
};

void Newest(unsigned char ucKind, char const* szName, Tolva_GUIMenu_Root const& rxObject)
{
    Bytes const xBytes = Written(ucKind, ListWriter{rxObject});
    std::string const xName = std::string("seed_") + szName;
    Put(kszListHarness, xName.c_str(), xBytes);
    // The number follows kuNewestVersion, so this seed stays one version ahead when the format
    // grows.
    Put(kszListHarness, (xName + "_newer").c_str(), WithVersion(xBytes, Tolva_GUIMenu_Widget_ListBox::kuNewestVersion + 1));
    Put(kszListHarness, (xName + "_short").c_str(), Short(xBytes));
    Put(kszListHarness, (xName + "_cut").c_str(), Cut(xBytes, static_cast<unsigned int>(xBytes.size() / 2)));
}
} // namespace
} // namespace Tolva_FuzzSeeds_MenuListBoxes_Local

void MenuListBoxRecords()
{
    using namespace Tolva_FuzzSeeds_MenuListBoxes_Local;
    Tolva_GUIMenu_Widget_ListBox xList;
    xList.SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(0.0f, 0.0f, 100.0f, 100.0f));
    xList.SetMaxAllowedEntries(12);
    xList.m_uFirstDataIndex = 3;
    xList.m_uListFlags = 0x25;
    auto* pxText = new Tolva_GUIMenu_Element_Text();
    // AddFunctions below is given the same 0x77, so change the two together or the population name
    // no longer belongs to this text.
    pxText->SetID(0x77);
    xList.GetTemplate(0)->AddToThisContainer(pxText);
    xList.AddFunctions(0x77).xPopulation.SetName("Rewards.GetName");
    // One default command keeps the selection list from being empty in the record.
    xList.m_xSelectionCommands.m_axCommands.resize(1);
    Newest(0, "list_box", xList);
    Tolva_GUIMenu_Widget_ListBox xCarousel(Tolva_GUIMenu_Root::kuTypeCarouselListBox);
    xCarousel.AddTemplate(new Tolva_GUIMenu_Widget_ListBoxEntry());
    Newest(1, "carousel", xCarousel);
    // The bound is inclusive, so the newest version is also seeded in its hand-made form, beside
    // the one Newest writes.
    for (unsigned int v = 0; v <= Tolva_GUIMenu_Widget_ListBox::kuNewestVersion; ++v)
    {
        Put(kszListHarness, ("seed_list_box_version" + std::to_string(v)).c_str(),
            Picked(0, Tolva_TestListBoxRecords::OldRecord(v, Tolva_GUIMenu_Widget_ListBox::kuType, 0x4u)));
        // Carousels get every fourth version, 0, 4, 8 and so on.
        if (v % 4 == 0)
            Put(kszListHarness, ("seed_carousel_version" + std::to_string(v)).c_str(),
                Picked(1, Tolva_TestListBoxRecords::OldRecord(v, Tolva_GUIMenu_Root::kuTypeCarouselListBox, 0x2u)));
    }
    // Counts past the bytes: templates (and far too many), functions.
    Bytes xTemplates = Tolva_TestListBoxRecords::OldRecord(20, Tolva_GUIMenu_Widget_ListBox::kuType, 0u);
    // The length is 8 below the record's size, so 100 bytes would give 92. The subtraction is
    // unsigned, so the record must hold at least 8 bytes or the length wraps to a huge number.
    Put(kszListHarness, "seed_list_box_templates_past_bytes", Picked(0, Cut(xTemplates, static_cast<unsigned int>(xTemplates.size() - 8))));
}
} // namespace Tolva_FuzzSeeds
