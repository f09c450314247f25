// The server-settings pages' default answers from the lobby page, the map
// vote, the game's lobby logic, the confirmation box and the settings page's
// list boxes.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServerSettings.h"

#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Lobby2.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Lobby2_Voting.h"
#include "Project/Tamber4/Game/Independent/GUIMenu/ZT_GUIMenu_MessageBoxes.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"

namespace ZT_FrontEnd_ServerSettings_World_Local
{
namespace
{
// The ids are looked up again on each call, so nothing here holds a page or widget pointer between
// calls.
constexpr unsigned int kuServerSettingsPage = 0x0c349a7du;
constexpr unsigned int kuServerSettingsPresetList = 0x94d77801u;
constexpr unsigned int kuServerSettingsGameModeList = 0xb2f53bd6u;
constexpr unsigned int kuServerSettingsListBoxType = 2010;
constexpr unsigned int kuServerSettingsConfirmFlags = 8;

// Gives the widget as a list box, or null when the page or the widget cannot be found or the
// widget is of another type. ppxPage is written only on success, so a caller has to test the
// returned list before it uses the page.
Tolva_GUIMenu_Widget_ListBox* ServerSettingsListBox(unsigned int uWidget, Tolva_GUIMenu_Menu_Page** ppxPage = nullptr)
{
    Tolva_GUIMenu_Menu_Page* const pxPage = Tolva_GUIMenu_System::GetMenuPageByID(kuServerSettingsPage);
    Tolva_GUIMenu_Root* const pxWidget = pxPage ? pxPage->FindWidget(uWidget) : nullptr;
    // The static_cast below relies on this type check: a widget of another class under the same id
    // would otherwise be used as a list box.
    if (!pxWidget || pxWidget->GetType() != kuServerSettingsListBoxType)
        return nullptr;
    if (ppxPage)
        *ppxPage = pxPage;
    return static_cast<Tolva_GUIMenu_Widget_ListBox*>(pxWidget);
}
} // namespace
} // namespace ZT_FrontEnd_ServerSettings_World_Local

int ZT_FrontEnd_ServerSettings_Neighbours::GetLobbyGameModeRow() const { return ZT_FrontEnd_Lobby2::GetSelectedGameModeIndex(); }

void ZT_FrontEnd_ServerSettings_Neighbours::UpdateLobbyGameModeRow(unsigned int uMode)
{
    ZT_FrontEnd_Lobby2::UpdateSelectedGameModeIndex(uMode);
}

void ZT_FrontEnd_ServerSettings_Neighbours::RestartActiveMapVote() { ZT_FrontEnd_Lobby2_Voting::RestartActiveMapVote(); }

void ZT_FrontEnd_ServerSettings_Neighbours::ValidateMapSelection(unsigned int uMode) { ZT_Lobby_System::ValidateMapSelection(uMode); }

// The callback is a plain function pointer and cannot carry captured state, so whatever it needs
// on OK must be reachable from static or global data.
void ZT_FrontEnd_ServerSettings_Neighbours::OpenConfirmation(unsigned int uText, void (*pfnOnOK)())
{
    ZT_GUIMenu_MessageBox_Confirm& rxBox = ZT_GUIMenu_MessageBox_Confirm::Get();
    rxBox.OpenConfirmExecute(pfnOnOK, nullptr, ZT_FrontEnd_ServerSettings_World_Local::kuServerSettingsConfirmFlags, false, uText);
}

void ZT_FrontEnd_ServerSettings_Neighbours::FocusPresetRow(int iRow)
{
    Tolva_GUIMenu_Menu_Page* pxPage = nullptr;
    Tolva_GUIMenu_Widget_ListBox* const pxList =
        ZT_FrontEnd_ServerSettings_World_Local::ServerSettingsListBox(ZT_FrontEnd_ServerSettings_World_Local::kuServerSettingsPresetList, &pxPage);
    // A non-null list means pxPage was filled in too, which is why the page is used below without
    // a test of its own.
    if (!pxList)
        return;
    pxList->SetSelectedIndex(iRow, true);
    pxPage->SetActiveWidget(pxList);
}

// riRow is written only when the result is true. False means the list box could not be reached;
// the list's own selected index is passed on unchanged, whatever its value.
bool ZT_FrontEnd_ServerSettings_Neighbours::GetGameModeListRow(int& riRow) const
{
    Tolva_GUIMenu_Widget_ListBox const* const pxList =
        ZT_FrontEnd_ServerSettings_World_Local::ServerSettingsListBox(ZT_FrontEnd_ServerSettings_World_Local::kuServerSettingsGameModeList);
    if (!pxList)
        return false;
    riRow = pxList->GetSelectedIndex();
    return true;
}

// Does nothing when the list box cannot be reached. Unlike FocusPresetRow it leaves the page's
// active widget alone.
void ZT_FrontEnd_ServerSettings_Neighbours::SetGameModeListRow(int iRow)
{
    if (Tolva_GUIMenu_Widget_ListBox* const pxList =
            ZT_FrontEnd_ServerSettings_World_Local::ServerSettingsListBox(ZT_FrontEnd_ServerSettings_World_Local::kuServerSettingsGameModeList))
        pxList->SetSelectedIndex(iRow, true);
}
