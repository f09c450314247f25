/*
 * Builds a reward drop-down and a reward grid on a menu page passed in, and later tests that the
 * loaded page still holds both. AddToPage puts each widget together with its children and hands it
 * to the page; Check finds the widgets again by ID and reports two results through Expect. Both
 * halves work from the constants below, so changing an ID, the cell count or the command name
 * there changes the page and the expectation together.
 */
#include "Tools/ContentBuilder/tamber4_menu_grid_samples.h"

#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_DropDown.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Grid.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Group.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"

namespace Tamber4_MenuGridSamples
{
namespace
{
constexpr unsigned int kuDropDownID = 0x5A4B7E01u;
constexpr unsigned int kuFieldTextID = 0x5A4B7E02u;
constexpr unsigned int kuChoiceListID = 0x5A4B7E03u;
constexpr unsigned int kuChoiceRowTextID = 0x5A4B7E04u;
constexpr unsigned int kuGridID = 0x5A4B7E05u;
constexpr unsigned int kuCellTemplateID = 0x5A4B7E06u;
constexpr unsigned int kuCellTextID = 0x5A4B7E07u;
// Serves as the grid's item limit, as the item count Check expects, and less one as the index of
// the last cell. The 3 x 2 layout has room for six.
constexpr unsigned int kuGridCells = 5;
constexpr char const* kszRewardName = "Rewards.GetName";

Tolva_GUIMenu_Element_Text* NewText(unsigned int id, Tolva_Bounding_Rectangle const& bounds)
{
    auto* text = new Tolva_GUIMenu_Element_Text();
    text->SetID(id);
    text->SetUnscaledLocalBounds(bounds);
    text->SetFontByName("\\fonts\\Hud_12");
    return text;
}

void AddDropDown(Tolva_GUIMenu_Menu_Page& page)
{
    // A 280 x 24 field on the right of the page; its list of five rows of 24
    // opens below it.
    auto* dropDown = new Tolva_GUIMenu_Widget_DropDown();
    dropDown->SetID(kuDropDownID);
    dropDown->SetName("SampleMenuRewardChoice");
    dropDown->SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(680.0f, 160.0f, 960.0f, 184.0f));
    dropDown->AddToThisContainer(NewText(kuFieldTextID, Tolva_Bounding_Rectangle(0.0f, 0.0f, 280.0f, 24.0f)));
    // The command is bound by the ID of the text it fills: here the closed field, further down the
    // list's row text, so both get their reward names from the same source.
    dropDown->GetPopulationFunctionForItem(kuFieldTextID)->SetName(kszRewardName);
    auto* list = new Tolva_GUIMenu_Widget_ListBox();
    list->SetID(kuChoiceListID);
    // Relative to the drop-down: starting at 24 clears the field, and 144 - 24 = 120 holds five
    // rows of 24. On the page the open list ends at 160 + 144 = 304, above the grid's top at 330.
    list->SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(0.0f, 24.0f, 280.0f, 144.0f));
    list->SetMaxAllowedEntries(5);
    list->m_uListFlags = Tolva_GUIMenu_Widget_ListBox::kuFlagRepopulate | Tolva_GUIMenu_Widget_ListBox::kuFlagSelectFirst;
    Tolva_GUIMenu_Widget_ListBoxEntry* row = list->GetTemplate(0);
    row->SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(0.0f, 0.0f, 280.0f, 24.0f));
    row->AddToThisContainer(NewText(kuChoiceRowTextID, Tolva_Bounding_Rectangle(0.0f, 0.0f, 280.0f, 24.0f)));
    list->AddFunctions(kuChoiceRowTextID).xPopulation.SetName(kszRewardName);
    dropDown->AddToThisContainer(list);
    page.AddToThisContainer(dropDown);
}

void AddGrid(Tolva_GUIMenu_Menu_Page& page)
{
    // Cells of 90 x 40, three to a row; the grid spans three columns and two
    // rows, five cells of them made.
    auto* grid = new Tolva_GUIMenu_Widget_Grid();
    grid->SetID(kuGridID);
    grid->SetName("SampleMenuRewardGrid");
    grid->SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(680.0f, 330.0f, 950.0f, 410.0f));
    auto* cell = new Tolva_GUIMenu_Widget_Group();
    cell->SetID(kuCellTemplateID);
    cell->SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(0.0f, 0.0f, 90.0f, 40.0f));
    Tolva_GUIMenu_Element_Text* text = NewText(kuCellTextID, Tolva_Bounding_Rectangle(0.0f, 0.0f, 90.0f, 40.0f));
    text->AllocateFunctions().xPopulation.SetName(kszRewardName);
    cell->AddToThisContainer(text);
    grid->AddToThisContainer(cell);
    // Adding the cell as a child does not make it the pattern for the grid's cells; this call
    // does, and Check reads it back by kuCellTemplateID.
    grid->SetTemplateGroup(cell);
    grid->SetColumnsAndRows(3, 2);
    grid->m_iMaxItems = static_cast<int>(kuGridCells);
    page.AddToThisContainer(grid);
}
} // namespace

void AddToPage(Tolva_GUIMenu_Menu_Page& page)
{
    AddDropDown(page);
    AddGrid(page);
}

void Check(Tolva_GUIMenu_Menu_Page const* page, std::function<void(bool, char const*)> const& Expect)
{
    // A null page, a missing object or one of another class gives null here, and the expectations
    // below then report false instead of dereferencing it.
    auto* dropDown = dynamic_cast<Tolva_GUIMenu_Widget_DropDown*>(page ? page->FindContainerObject(kuDropDownID) : nullptr);
    Tolva_GUIMenu_ConsoleCmd const* field = dropDown ? dropDown->GetPopulationFunctionForItem(kuFieldTextID) : nullptr;
    Tolva_GUIMenu_Widget_ListBox const* list = dropDown ? dropDown->GetListBox() : nullptr;
    Expect(field && field->m_uNameHash == Tolva_GetHashID(kszRewardName) && list && list->GetID() == kuChoiceListID &&
               list->GetMaxAllowedEntries() == 5 && !dropDown->IsOpen(),
           "the sample menu's reward drop-down and its list");
    auto const* grid = dynamic_cast<Tolva_GUIMenu_Widget_Grid const*>(page ? page->FindContainerObject(kuGridID) : nullptr);
    // The last cell is the one tested: index 5 - 1 = 4 is named "Group 5" because the names count
    // from 1, while its text's population index counts from 0 and must be 4.
    Tolva_GUIMenu_Root const* last = grid ? grid->GetGroupFromIndex(static_cast<int>(kuGridCells) - 1) : nullptr;
    Expect(grid && grid->GetTemplateGroup() && grid->GetTemplateGroup()->GetID() == kuCellTemplateID &&
               grid->GetNumItems() == kuGridCells && last && last->GetNameHash() == Tolva_GetHashID("Group 5") &&
               last->GetContainerItem(0) && last->GetContainerItem(0)->GetFunctions() &&
               last->GetContainerItem(0)->GetFunctions()->uPopulationIndex == kuGridCells - 1,
           "the sample menu's reward grid and its cells");
}
} // namespace Tamber4_MenuGridSamples
