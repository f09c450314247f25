// The game's answers to the cloud documents mirror: the texts of its three
// alerts (page "menu" of the game's localised text, English while the page
// is not loaded) and what the game does when save files came down.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame.h"
#include "Tolva/Apple/Network/Tolva_CloudStorage_API_iCloud.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Network/Tolva_CloudStorage_System.h"

namespace ZT_Apple_CloudStorage_Hooks_Local
{
namespace
{
wchar_t const* MenuText(char const* szKey, wchar_t const* wszFallback)
{
    wchar_t const* wszText = Tolva_HashedLocalisedText::GetString(Tolva_GetHashID("menu"), Tolva_GetHashID(szKey));
    return wszText && *wszText ? wszText : wszFallback;
}
} // namespace
} // namespace ZT_Apple_CloudStorage_Hooks_Local

void Tolva_CloudStorage_API_iCloud::Project_GetUseCloudText(wchar_t const*& wszTitle, wchar_t const*& wszMessage,
                                                            wchar_t const*& wszAccept, wchar_t const*& wszDecline)
{
    using ZT_Apple_CloudStorage_Hooks_Local::MenuText;
    wszTitle = MenuText("iCloud_UseCloud_Title", L"Cloud saves");
    wszMessage = MenuText("iCloud_UseCloud_Message", L"Keep your saved games in the cloud?");
    wszAccept = MenuText("iCloud_UseCloud_Accept", L"Yes");
    wszDecline = MenuText("iCloud_UseCloud_Decline", L"No");
}

void Tolva_CloudStorage_API_iCloud::Project_GetConflictText(wchar_t const*& wszTitle, wchar_t const*& wszMessage,
                                                            wchar_t const*& wszKeepLocal, wchar_t const*& wszUseCloud)
{
    using ZT_Apple_CloudStorage_Hooks_Local::MenuText;
    wszTitle = MenuText("iCloud_Conflict_Title", L"Saved games differ");
    wszMessage = MenuText("iCloud_Conflict_Message", L"Your cloud saves differ from the saves on this device.");
    wszKeepLocal = MenuText("iCloud_Conflict_KeepLocal", L"Keep this device's");
    wszUseCloud = MenuText("iCloud_Conflict_UseCloud", L"Use the cloud's");
}

void Tolva_CloudStorage_API_iCloud::Project_GetPleaseLoginText(wchar_t const*& wszTitle, wchar_t const*& wszMessage,
                                                               wchar_t const*& wszButton)
{
    using ZT_Apple_CloudStorage_Hooks_Local::MenuText;
    wszTitle = MenuText("iCloud_PleaseLogin_Title", L"Cloud saves");
    wszMessage = MenuText("iCloud_PleaseLogin_Message", L"Sign in to your cloud account to keep your saved games in the cloud.");
    wszButton = MenuText("iCloud_PleaseLogin_Button", L"OK");
}

// Save files coming down from the cloud are not to be read or overwritten
// half-way: the save-game system waits meanwhile.
bool Tolva_CloudStorage_System::Project_ShouldBlock() { return Tolva_CloudStorage_System::IsDownloading(); }

// New saves replace what the slots show; past the front end's start-up the
// player is told and the front end starts again on the new data.
void Tolva_CloudStorage_System::Project_OnNewData()
{
    ZT_SaveGame::ResetManualSaves();
    ZT_SaveGame::EnumerateContentOnStorage();
    if (ZT_FrontEnd::IsInStartupState())
        return;
    Tolva_CloudStorage_API_iCloud::NotifyRestart_ObjC();
    ZT_FrontEnd::RequestRestart();
}
