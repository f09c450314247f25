// The message boxes' default match answers: the match flow's co-operative
// rule, end-game state and lobby check, the settings' single-player flag, the
// game core's game start time, the engine lobby's disconnect reason and
// lobby, and the game lobby system's state, shut-down and disconnect texts.
#include "Project/Tamber4/Game/Independent/GUIMenu/ZT_GUIMenu_MessageBox_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_System.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

bool ZT_GUIMenu_MessageBox_Neighbours::IsMultiplayerOrCoOp() const { return !ZT_Settings::s_bIsSinglePlayer || ZT_Multiplayer_Game::IsCOOPGame(); }
bool ZT_GUIMenu_MessageBox_Neighbours::IsCoOp() const { return ZT_Multiplayer_Game::IsCOOPGame(); }
bool ZT_GUIMenu_MessageBox_Neighbours::HasGameStarted() const { return ZT_Game_Core::GetGameStartTime() != 0.0f; }
int ZT_GUIMenu_MessageBox_Neighbours::GetEndGameState() const { return static_cast<int>(ZT_Multiplayer_Game::GetEndGameState()); }
void ZT_GUIMenu_MessageBox_Neighbours::SetEndGameState(int iState)
{
    // States are small counts; a negative one names none of them.
    if (iState >= 0)
        ZT_Multiplayer_Game::SetEndGameState(static_cast<unsigned int>(iState));
}
bool ZT_GUIMenu_MessageBox_Neighbours::HasOtherPlayerLeftLobby() const { return ZT_Multiplayer_Game::CheckOtherPlayerLeftLobby(); }

int ZT_GUIMenu_MessageBox_Neighbours::GetLobbyDisconnectReason() const { return Tolva_Lobby_System::GetErrorCode(); }
void ZT_GUIMenu_MessageBox_Neighbours::ClearLobbyErrorCode() { Tolva_Lobby_System::ClearErrorCode(); }
bool ZT_GUIMenu_MessageBox_Neighbours::HasLobby() const { return Tolva_Lobby_System::GetLobby() != nullptr; }
bool ZT_GUIMenu_MessageBox_Neighbours::IsGameLobbySystemInitialised() const { return ZT_Lobby_System::IsInitialised(); }
// No lobby is left to leave when the boxes shut the game lobby system down.
void ZT_GUIMenu_MessageBox_Neighbours::ShutdownGameLobbySystem() { ZT_Lobby_System::Shutdown(false); }

wchar_t const* ZT_GUIMenu_MessageBox_Neighbours::GetDisconnectReasonText(int iReason) const
{
    wchar_t const* wszText = nullptr;
    ZT_Lobby_System::GetNDRText(iReason, &wszText);
    return wszText;
}
