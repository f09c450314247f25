// The settings pages' reach into the lobby browser's filter switch and the
// profile's custom values per game mode.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServerSettings.h"

#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_Frontend_Lobby_Browser.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"

bool ZT_FrontEnd_ServerSettings_Neighbours::IsBrowserGameModeTicked() const { return ZT_Frontend_Lobby_Browser::GetGameModeFilterTick(); }

void ZT_FrontEnd_ServerSettings_Neighbours::SavePlayerPresetData(unsigned int uMode, int const (&raiValues)[41])
{
    ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().SavePlayerPresetData(uMode, raiValues);
}

void ZT_FrontEnd_ServerSettings_Neighbours::RestoreBrowserGameModeTick() { ZT_Frontend_Lobby_Browser::RestoreGameModeTick(); }
