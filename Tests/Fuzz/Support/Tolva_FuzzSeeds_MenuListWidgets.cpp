// Seeds of the menu_list_widgets harness (part of tolva_fuzz_seeds): text
// list and list view records as their writers make them and as older tools
// stored them.
#include "Tests/Fuzz/Support/Tolva_FuzzMenuChildRecord.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSeeds_Records.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestListWidgetRecords.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Group.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListView.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_TextList.h"

#include <memory>
#include <string>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
// Makes text list and list view inputs and passes them to Put, with pick 0 for the text list and
// pick 1 for the views. Live objects go through Newest, which yields four seeds each, while
// records of chosen versions, counts and layouts come from Tolva_TestListWidgetRecords. The last
// seed is edited by hand at byte level, so it depends on the exact tail of the record it starts
// from.
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_MenuListWidgets_Local
{
namespace
{
using namespace Tolva_FuzzSeeds_Records;
constexpr char const* kszListWidgetHarness = "menu_list_widgets";

// The caller supplies the number for the _newer seed, because the two kinds need different ones:
// the text list passes one past its newest version, the views pass 1.
void Newest(unsigned char ucKind, char const* szName, Tolva_GUIMenu_Root const& rxObject, unsigned int uNewer)
{
    Bytes const xBytes = Written(ucKind, Tolva_FuzzMenuChildWriter{rxObject});
    std::string const xName = std::string("seed_") + szName;
    Put(kszListWidgetHarness, xName.c_str(), xBytes);
    Put(kszListWidgetHarness, (xName + "_newer").c_str(), WithVersion(xBytes, uNewer));
    Put(kszListWidgetHarness, (xName + "_short").c_str(), Short(xBytes));
    Put(kszListWidgetHarness, (xName + "_cut").c_str(), Cut(xBytes, static_cast<unsigned int>(xBytes.size() / 2)));
}
} // namespace
} // namespace Tolva_FuzzSeeds_MenuListWidgets_Local

void MenuListWidgetRecords()
{
    using namespace Tolva_FuzzSeeds_MenuListWidgets_Local;
    Tolva_GUIMenu_Widget_TextListBox xList;
    xList.SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(0.0f, 0.0f, 200.0f, 80.0f));
    xList.SetMaxDisplayedEntries(4);
    xList.SetMaxAllowedEntries(6);
    xList.SetFontByName("\\fonts\\Hud_12");
    xList.m_xPopulationCommand.SetName("Rewards.GetName");
    xList.m_uScrollBarID = 0x33;
    Newest(0, "text_list", xList, Tolva_GUIMenu_Widget_TextListBox::kuNewestVersion + 1);
    for (unsigned int v = 0; v <= Tolva_GUIMenu_Widget_TextListBox::kuNewestVersion; ++v)
        Put(kszListWidgetHarness, ("seed_text_list_version" + std::to_string(v)).c_str(),
            Picked(0, Tolva_TestListWidgetRecords::OldTextList(v)));
    // The second argument is the largest 32-bit value, 4294967295, in place of the default the
    // loop above uses.
    Put(kszListWidgetHarness, "seed_text_list_past_cap", Picked(0, Tolva_TestListWidgetRecords::OldTextList(11, 0xFFFFFFFFu)));

    using Layout = Tolva_GUIMenu_Widget_ListView_Type_Interface;
    // A fresh view is built on each pass, so the grid seed carries over no child or item from the
    // list seed.
    for (unsigned int uLayout : {Layout::kuTypeList, Layout::kuTypeGrid})
    {
        Tolva_GUIMenu_Widget_ListView xView;
        xView.AddToThisContainer(new Tolva_GUIMenu_Widget_Group());
        xView.SetItemCount(5);
        // The same uLayout goes to both calls, so the view instance and the type recorded with it
        // agree.
        xView.SetLayout(Tolva_GUIMenu_Widget_ListView::CreateViewInstance(&xView, uLayout), uLayout);
        // Any version reads: the newer seed is a version of no items.
        Newest(1, uLayout == Layout::kuTypeList ? "list_view" : "grid_view", xView, 1);
    }
    // Five layout numbers against the two constants used above, so at least three of them are
    // neither list nor grid.
    for (unsigned int uLayout = 0; uLayout <= 4; ++uLayout)
        Put(kszListWidgetHarness, ("seed_list_view_layout" + std::to_string(uLayout)).c_str(),
            Picked(1, Tolva_TestListWidgetRecords::OldListView(2, 3, uLayout)));
    // Count and layout match seed_list_view_layout0, so the version is the one argument that
    // differs.
    Put(kszListWidgetHarness, "seed_list_view_version1", Picked(1, Tolva_TestListWidgetRecords::OldListView(1, 3, 0)));
    Put(kszListWidgetHarness, "seed_list_view_past_cap", Picked(1, Tolva_TestListWidgetRecords::OldListView(2, 1000000, 0)));
    // As a 32-bit word -4 is 0xFFFFFFFC, so a reader that takes the count as unsigned sees
    // 4294967292.
    Put(kszListWidgetHarness, "seed_list_view_negative", Picked(1, Tolva_TestListWidgetRecords::OldListView(2, -4, 3)));
    // A child count past the bytes.
    Bytes xChildren = Tolva_TestListWidgetRecords::OldListView(2, 1, 0, true);
    // Twelve bytes go and one four-byte word comes back, so the record ends 8 bytes shorter with
    // 0xFFFF, or 65535, as its last word and no child behind it. The 12 has to match the tail that
    // OldListView makes when its last argument is true.
    xChildren.resize(xChildren.size() - 12);
    Words(xChildren, {0xFFFFu});
    Put(kszListWidgetHarness, "seed_list_view_children_past_bytes", Picked(1, xChildren));
}
} // namespace Tolva_FuzzSeeds
