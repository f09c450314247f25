// ZT_Lobby_Neighbours' default answers that reach the front end: the lobby
// page's game-mode row and player list, the server-settings page (and the
// game mode it is open with), the map
// vote, the requested connection type, the lobby events and the character
// skins; the game core's state; the shared confirmation prompt; and the
// scoreboard ranks and the save system's load update the lobby's frame runs.
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_CharacterSelect.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Lobby2.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Lobby2_Voting.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServerSettings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_States.h"
#include "Project/Tamber4/Game/Independent/GUIMenu/ZT_GUIMenu_MessageBoxes.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_ScoreBoard.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

// Gives the lobby code one object through which it reaches the front end, the game core, the
// statistics and the save system. Most methods pass straight through to a static call and keep
// nothing here. Others test something first, such as whether a prompt is open or a page is
// initialised, so the lobby may call them without knowing that state. The two methods that end a
// running game make several calls in a set order, and ZT_Lobby_System reaches both from its lobby
// state changes.
void ZT_Lobby_Neighbours::ResetLobbyScreenGameMode() { ZT_FrontEnd_Lobby2::ResetSelectedGameModeIndex(); }
void ZT_Lobby_Neighbours::SelectLobbyScreenGameMode(unsigned int uMode) { ZT_FrontEnd_Lobby2::UpdateSelectedGameModeIndex(uMode); }
void ZT_Lobby_Neighbours::LimitLobbyPlayerList(unsigned int uCount) { ZT_FrontEnd_Lobby2::LimitPlayerListSize(uCount); }
void ZT_Lobby_Neighbours::ApplyServerSettingsForClient() { ZT_FrontEnd_ServerSettings::ApplySettingsForClient(); }
bool ZT_Lobby_Neighbours::GetServerSettingsGameMode(unsigned int& ruMode) const
{
    // On false ruMode is left as the caller had it, so the result must be tested before the mode
    // is read.
    if (!ZT_FrontEnd_ServerSettings::IsInitialised())
        return false;
    ruMode = ZT_FrontEnd_ServerSettings::GetCachedGameMode();
    return true;
}
void ZT_Lobby_Neighbours::UpdateScoreboardRanks() { ZT_StatTracker::UpdateRankForScoreboard(); }

void ZT_Lobby_Neighbours::CloseConfirmationPrompt()
{
    ZT_GUIMenu_MessageBox_Confirm& rxPrompt = ZT_GUIMenu_MessageBox_Confirm::Get();
    // The open test lets the lobby call this at any moment, whether or not a prompt is showing.
    if (rxPrompt.IsOpen())
        rxPrompt.Close();
}

void ZT_Lobby_Neighbours::RunSaveGameExternalUpdate()
{
    if (ZT_SaveGame::RequiresExternalUpdate())
        ZT_SaveGame::UpdateLoad();
}

void ZT_Lobby_Neighbours::RequestMapVote() { ZT_FrontEnd_Lobby2_Voting::RequestMapVote(); }
int ZT_Lobby_Neighbours::GetRequestedConnectionType() const { return ZT_FrontEnd::GetRequestedConnectionType(); }

void ZT_Lobby_Neighbours::RaiseFrontEndEvent(unsigned int uEvent)
{
    switch (uEvent)
    {
    case kuFrontEndEnterLobby:
        ZT_FrontEnd_Events::OnEnterLobby();
        break;
    case kuFrontEndLobbyTerminated:
        ZT_FrontEnd_Events::OnLobbyTerminated();
        break;
    case kuFrontEndMatchmakingInactive:
        ZT_FrontEnd_Events::OnMatchmakingInactive();
        break;
    // Codes other than the three above are dropped without a trace, so a new event needs its own
    // case here.
    default:
        break;
    }
}

bool ZT_Lobby_Neighbours::SupportsSkinSelection() const
{
    // The lookup may give null for the current mode. The test in the return turns that into a
    // plain "no" instead of a dereference.
    ZT_GameMode const* const pxMode = ZT_GameMode_System::GetGameMode(GetGameMode());
    return pxMode && pxMode->SupportsSkinSelection(999);
}

void ZT_Lobby_Neighbours::SetActorSkin(unsigned int uSkinHash) { ZT_FrontEnd_CharacterSelect::SetActorSkin(uSkinHash); }
void ZT_Lobby_Neighbours::SelectSkin(unsigned int uSkinHash) { ZT_FrontEnd_CharacterSelect::SetSelectedCharacterSkinHash(uSkinHash); }

unsigned int ZT_Lobby_Neighbours::GetProfileSkin(bool bAdversarial) const
{
    auto const& rxSettings = ZT_Player::s_xPlayerProfile.GetGeneralGameSettings();
    // The profile keeps two skins: one for adversarial play and one that survival and the campaign
    // share, so a false flag covers both of those.
    return bAdversarial ? rxSettings.GetAMPCharacterSkinHash() : rxSettings.GetSurvivalAndCampaignCharacterSkinHash();
}

bool ZT_Lobby_Neighbours::IsInGame() const { return ZT_Core::GetGameState() == ZT_Core::GetInGameState(); }
bool ZT_Lobby_Neighbours::IsInFrontEnd() const { return ZT_Core::IsFrontEndStateCurrent(); }

void ZT_Lobby_Neighbours::ExitGameForHostMigration()
{
    // The scoreboards are brought up to date while the network is still running, and the migrating
    // flag is raised before the shutdown and the exit, so code run by either already sees it. The
    // lobby calls this when it enters state 7 during a game.
    ZT_Multiplayer_ScoreBoard::UpdateEndGameScoreboards();
    ZT_Multiplayer_Game::SetMigratingHost(true);
    ZT_Core::ShutdownNetwork();
    ZT_Core::ManualGameExit();
}

void ZT_Lobby_Neighbours::EndGameOnPartnersReturn()
{
    // Called after the lobby has forced the game over and set the end state. The end time is
    // recorded before the ending flag goes up, so whoever sees the flag finds the time in place.
    ZT_Game_Core::SetGameEndTime(Tolva_Timers::GetLocalUnscaledTime());
    ZT_Settings::SetIsGameEnding(true);
    ZT_Core::SetReturnedToLobbyByPartner(true);
}
