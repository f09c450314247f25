// The front end's default neighbours that reach the game's lobby system, the
// multiplayer match's end state, the last level's result and the campaign's
// continue state.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_States.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_System.h"
#include "Tolva/Independent/Network/Online/Tolva_Chat_System.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

bool ZT_FrontEnd_Neighbours::IsAdversarialFrontEnd() { return ZT_Settings::IsInAdversarialFE(); }
bool ZT_FrontEnd_Neighbours::LastLevelEndedSuccessfully() { return ZT_Game::GetFinishingPlayingState()->IsSuccess(); }

bool ZT_FrontEnd_Neighbours::IsLobbySystemInitialised() { return ZT_Lobby_System::IsInitialised(); }
bool ZT_FrontEnd_Neighbours::LobbyExists() { return Tolva_Lobby_System::GetLobby() != nullptr; }
void ZT_FrontEnd_Neighbours::InitialiseLobbySystem() { ZT_Lobby_System::Initialise(); }
void ZT_FrontEnd_Neighbours::ShutdownLobbySystem() { ZT_Lobby_System::Shutdown(false); }
void ZT_FrontEnd_Neighbours::ResetLobbySystem() { ZT_Lobby_System::Reset(); }

int ZT_FrontEnd_Neighbours::UpdateLobbySystem()
{
    if (!ZT_Lobby_System::Update())
        return 0;
    return ZT_Lobby_System::IsQuitRequested() ? 2 : 1;
}

namespace ZT_FrontEnd_States_Lobby_Local
{
namespace
{
// Reasons that name no failure a load should end on.
bool IsQuietReason(int iReason) { return iReason == 0 || iReason == 2 || iReason == 27 || iReason == 100; }
} // namespace
} // namespace ZT_FrontEnd_States_Lobby_Local

// The front end's load finishes without a lobby (or one terminating), while
// it migrates, and once it is steady with no game in progress. An
// adversarial match's lobby that failed (its reason, else the game's) is
// left with that reason, off every chat channel, and the load finishes;
// otherwise the load waits for the lobby.
bool ZT_FrontEnd_Neighbours::LobbyAllowsLoadingToFinish()
{
    using namespace ZT_FrontEnd_States_Lobby_Local;
    bool const bConnected = Tolva_Lobby_System::IsConnected();
    if (!bConnected && Tolva_Lobby_System::GetState() != TOLVA_LOBBY_STATE_TERMINATING)
        return true;
    if (Tolva_Lobby_System::IsMigrating() || (Tolva_Lobby_System::IsStableState(nullptr) && !Tolva_Lobby_System::IsGameInProgress()))
        return true;
    if (!bConnected || !ZT_GameMode::IsAdversarialMP(ZT_Settings::GetGameMode()))
        return false;
    int iReason = Tolva_Lobby_System::GetErrorCode();
    if (IsQuietReason(iReason))
        iReason = ZT_Game::GetNetworkDisconnectReason();
    if (IsQuietReason(iReason))
        return false;
    for (unsigned int uChannel = 0; uChannel <= 4; ++uChannel)
        Tolva_Chat_System::DisconnectLocalPlayerFromChannel(TOLVA_CHAT_TYPE_BOTH, uChannel);
    Tolva_Lobby_System::LeaveLobby(iReason);
    return true;
}

bool ZT_FrontEnd_Neighbours::LobbyAllowsReturnAfterGame() { return Tolva_Lobby_System::IsReturnToLobbyAfterGameAllowed(); }
// The lobby's error code and the game's disconnection reason.
void ZT_FrontEnd_Neighbours::ClearLobbyErrors()
{
    Tolva_Lobby_System::ClearErrorCode();
    ZT_Game::SetNetworkDisconnectReason(0);
}
void ZT_FrontEnd_Neighbours::SetMultiplayerEndGameState(int iState)
{
    ZT_Multiplayer_Game::SetEndGameState(static_cast<unsigned int>(iState));
}
void ZT_FrontEnd_Neighbours::UpdateCanContinueCampaign() { ZT_SaveGame::UpdateCanContinueCampaign(); }
