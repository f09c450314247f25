/*
 * Builds a list box of reward names on a menu page and tests it once the page is loaded. AddToPage
 * describes a single template row and binds a command to the text in it; the list fills its rows
 * from that pattern. Check looks the list and the binding up by the same two IDs.
 */
#include "Tools/ContentBuilder/tamber4_menu_list_samples.h"

#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"

namespace Tamber4_MenuListSamples
{
namespace
{
constexpr unsigned int kuListID = 0x5A4B7101u;
constexpr unsigned int kuRowTextID = 0x5A4B7102u;
constexpr unsigned int kuRows = 12;
} // namespace

void AddToPage(Tolva_GUIMenu_Menu_Page& page)
{
    // Twelve rows of 24 down the left of the page, filled every frame.
    auto* list = new Tolva_GUIMenu_Widget_ListBox();
    list->SetID(kuListID);
    list->SetName("SampleMenuRewards");
    // The height is 448 - 160 = 288, which is twelve rows of 24, so a change to kuRows or to the
    // row height needs new bounds here.
    list->SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(64.0f, 160.0f, 544.0f, 448.0f));
    list->SetMaxAllowedEntries(kuRows);
    list->m_uListFlags = Tolva_GUIMenu_Widget_ListBox::kuFlagRepopulate | Tolva_GUIMenu_Widget_ListBox::kuFlagSelectFirst;
    Tolva_GUIMenu_Widget_ListBoxEntry* row = list->GetTemplate(0);
    row->SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(0.0f, 0.0f, 480.0f, 24.0f));
    auto* text = new Tolva_GUIMenu_Element_Text();
    text->SetID(kuRowTextID);
    text->SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(0.0f, 0.0f, 480.0f, 24.0f));
    text->SetFontByName("\\fonts\\Hud_12");
    row->AddToThisContainer(text);
    // Bound on the list, not on the text element itself: kuRowTextID ties the command to the text
    // inside the template row, so the two IDs must agree.
    list->AddFunctions(kuRowTextID).xPopulation.SetName("Rewards.GetName");
    page.AddToThisContainer(list);
}

void Check(Tolva_GUIMenu_Menu_Page const* page, std::function<void(bool, char const*)> const& Expect)
{
    Tolva_GUIMenu_Root const* object = page ? page->FindContainerObject(kuListID) : nullptr;
    auto const* list = dynamic_cast<Tolva_GUIMenu_Widget_ListBox const*>(object);
    Tolva_GUIMenu_Widget_ListBox::ItemFunctions const* functions = list ? list->GetFunctionsForItem(kuRowTextID) : nullptr;
    // Each pointer is tested before it is used, so a null page or missing list ends in one false
    // result.
    Expect(list && list->GetMaxAllowedEntries() == kuRows && list->GetTemplateCount() == 1 &&
               list->GetTemplate(0)->GetNumContainerItems() == 1 && functions &&
               functions->xPopulation.m_uNameHash == Tolva_GetHashID("Rewards.GetName"),
           "the sample menu's reward list box");
}
} // namespace Tamber4_MenuListSamples
