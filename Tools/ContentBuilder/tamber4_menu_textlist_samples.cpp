/*
 * Adds a scrolling list of reward names to a menu page and tests it after loading; unlike a list
 * box with a template row, it carries its font and its population command itself.
 */
#include "Tools/ContentBuilder/tamber4_menu_textlist_samples.h"

#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_TextList.h"

#include <cstring>

namespace Tamber4_MenuTextListSamples
{
namespace
{
constexpr unsigned int kuLines = 8;
constexpr unsigned int kuShown = 6;
} // namespace

void AddToPage(Tolva_GUIMenu_Menu_Page& page)
{
    // Six lines of 24 at the right of the page; the selected line pulses
    // gold while the list is highlighted.
    auto* list = new Tolva_GUIMenu_Widget_TextListBox();
    list->SetID(kuSampleTextListID);
    list->SetName("SampleMenuRewardNames");
    // The height is 304 - 160 = 144, and over six shown lines that gives the 24 Check expects as
    // the line height. Eight lines are allowed, so two are out of view.
    list->SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(672.0f, 160.0f, 928.0f, 304.0f));
    list->SetMaxDisplayedEntries(kuShown);
    list->SetFontByName("\\fonts\\Hud_12");
    list->SetMaxAllowedEntries(kuLines);
    // Gold with red in the top byte and opaque alpha in the lowest: FF, CC, 33, FF.
    list->SetFlashColour(0xFFCC33FFu);
    list->m_xPopulationCommand.SetName("Rewards.GetName");
    page.AddToThisContainer(list);
}

void Check(Tolva_GUIMenu_Menu_Page const* page, std::function<void(bool, char const*)> const& Expect)
{
    Tolva_GUIMenu_Root const* object = page ? page->FindContainerObject(kuSampleTextListID) : nullptr;
    auto const* list = dynamic_cast<Tolva_GUIMenu_Widget_TextListBox const*>(object);
    Expect(list && list->GetMaxAllowedEntries() == kuLines && list->GetMaxDisplayedEntries() == kuShown &&
               list->GetLineHeight() == 24.0f && std::strcmp(list->GetFontName(), "\\fonts\\Hud_12") == 0 &&
               list->m_xPopulationCommand.m_uNameHash == Tolva_GetHashID("Rewards.GetName"),
           "the sample menu's text list");
}
} // namespace Tamber4_MenuTextListSamples
