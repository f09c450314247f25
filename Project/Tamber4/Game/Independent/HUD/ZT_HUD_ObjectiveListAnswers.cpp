// The HUD console's default answers about the objectives list box beside
// the full-screen map: the list box's selected row and, from the objective
// tracker's rows, the heading of that row's group and its description.
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ConsoleNeighbours.h"

#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_ObjectiveTracker.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"

namespace ZT_HUD_ObjectiveListAnswers_Local
{
namespace
{
constexpr STORED_WIDGETS keListBox = static_cast<STORED_WIDGETS>(6);
// Template value that marks a heading row; the upward search in GetSelectedObjectiveHeading stops
// at it.
constexpr uint8_t kucGroupHeader = 2;

// Gives null for text that does not exist, so callers can tell a missing string from a real one.
wchar_t const* TextOrNull(unsigned int uPage, unsigned int uString)
{
    if (!Tolva_HashedLocalisedText::IsValidString(uPage, uString))
        return nullptr;
    return Tolva_HashedLocalisedText::GetString(uPage, uString);
}
}  // namespace
}  // namespace ZT_HUD_ObjectiveListAnswers_Local

int ZT_HUD_ConsoleNeighbours::GetSelectedObjectiveEntry()
{
    if (!ZT_Actor_HUDHandler::GetLive() || ZT_Actor_ObjectiveTracker::GetListboxEntries().GetCount() == 0)
        return -1;
    // The cast gives null for a missing widget as well as for one that is not a list box, and both
    // end as -1.
    auto const* const pxList = dynamic_cast<Tolva_GUIMenu_Widget_ListBox const*>(
        ZT_FrontEnd_InGame::GetGUIMenuWidget(ZT_HUD_ObjectiveListAnswers_Local::keListBox, GUIMENU_MAP_AND_OBJECTIVES));
    return pxList ? pxList->GetSelectedIndex() : -1;
}

wchar_t const* ZT_HUD_ConsoleNeighbours::GetSelectedObjectiveHeading()
{
    auto const& rxEntries = ZT_Actor_ObjectiveTracker::GetListboxEntries();
    int iEntry = GetSelectedObjectiveEntry();
    // The index comes from the widget and the count from the tracker, so the index is checked
    // against the rows before it is used.
    if (iEntry < 0 || static_cast<unsigned int>(iEntry) >= rxEntries.GetCount())
        return nullptr;
    // Walks up from the selected row to its heading. With templates 2, 0, 0, 2, 0, selecting row 4
    // stops at row 3, and selecting row 2 stops at row 0. The search ends at row 0 in any case,
    // and that row's title is then used whatever its template.
    while (iEntry > 0 && rxEntries[static_cast<unsigned int>(iEntry)].ucTemplate != ZT_HUD_ObjectiveListAnswers_Local::kucGroupHeader)
        --iEntry;
    ZT_Objective_ListBox_Entry const& rxEntry = rxEntries[static_cast<unsigned int>(iEntry)];
    return ZT_HUD_ObjectiveListAnswers_Local::TextOrNull(rxEntry.uPageHash, rxEntry.uTitleHash);
}

// Reads the selected row itself without searching upwards; the description shares the row's text
// page with the title but has its own string hash.
wchar_t const* ZT_HUD_ConsoleNeighbours::GetSelectedObjectiveDescription()
{
    auto const& rxEntries = ZT_Actor_ObjectiveTracker::GetListboxEntries();
    int const iEntry = GetSelectedObjectiveEntry();
    if (iEntry < 0 || static_cast<unsigned int>(iEntry) >= rxEntries.GetCount())
        return nullptr;
    ZT_Objective_ListBox_Entry const& rxEntry = rxEntries[static_cast<unsigned int>(iEntry)];
    return ZT_HUD_ObjectiveListAnswers_Local::TextOrNull(rxEntry.uPageHash, rxEntry.uSecondHash);
}
