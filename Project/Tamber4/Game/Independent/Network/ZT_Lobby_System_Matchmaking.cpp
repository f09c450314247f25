// ZT_Lobby_System: matchmaking's part in the lobby flow (its end, the loss
// of the link, meta-matchmaking falling idle) and the lobby states that
// call on the front end (back in the pre-game state, terminating); the
// engine lobby's question whether the local player is in active gameplay.
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_System.h"

#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

namespace ZT_Lobby_System_Matchmaking_Local
{
namespace
{
constexpr int kiMatchmakingFinished = 10;
constexpr int kiMatchmakingError = 11;
constexpr int kiLobbyStateReturning = 18;
constexpr int kiConnectionTypeNoVote = 2;
ZT_Lobby_Neighbours& World() { return ZT_Lobby_Neighbours::Get(); }
} // namespace
} // namespace ZT_Lobby_System_Matchmaking_Local

// Both endings return true, so the result alone does not tell a finished search from a failed one.
// The failure is carried by s_bQuitRequested, which this method sets and does not clear.
bool ZT_Lobby_System::UpdateMatchmaking()
{
    using namespace ZT_Lobby_System_Matchmaking_Local;
    int const iState = World().GetMatchmakingState();
    if (iState == kiMatchmakingError)
    {
        s_bQuitRequested = true;
        return true;
    }
    return iState == kiMatchmakingFinished;
}

// Returns false only when the link is down, so a caller can stop before touching the lobby. A
// failed search while meta-matchmaking is active also requests the quit, yet returns true, because
// the link itself still stands.
bool ZT_Lobby_System::UpdateLinkAndMatchmaking()
{
    using namespace ZT_Lobby_System_Matchmaking_Local;
    ZT_Lobby_Neighbours& rxWorld = World();
    if (!rxWorld.IsLinkConnected())
    {
        s_bQuitRequested = true;
        return false;
    }
    if (rxWorld.IsMetaMatchmakingActive() && rxWorld.GetMatchmakingState() == kiMatchmakingError)
        s_bQuitRequested = true;
    return true;
}

void ZT_Lobby_System::MetaMatchmakingEventCallback(int iEvent, void const* /*pData*/)
{
    using namespace ZT_Lobby_System_Matchmaking_Local;
    ZT_Lobby_Neighbours& rxWorld = World();
    if (iEvent != 0 || rxWorld.IsMetaMatchmakingActive())
        return;
    // Only the vote depends on being host and on the player count: a client, or a host alone in
    // its lobby, skips it but still raises the front-end event below.
    if (rxWorld.GetNumPlayers() >= 2 && rxWorld.IsHost() && IsUsingPublicGameFlow() && rxWorld.SupportsMapVoting())
        rxWorld.RequestMapVote();
    rxWorld.RaiseFrontEndEvent(ZT_Lobby_Neighbours::kuFrontEndMatchmakingInactive);
}

void ZT_Lobby_System::OnLobbyPreGame(int iPrevious, bool bHasPrevious)
{
    using namespace ZT_Lobby_System_Matchmaking_Local;
    ZT_Lobby_Neighbours& rxWorld = World();
    // Entering the pre-game state from anywhere but state 18 does nothing, and without a recorded
    // previous state iPrevious is not consulted.
    if (!bHasPrevious || iPrevious != kiLobbyStateReturning)
        return;
    // While meta-matchmaking is active no vote is requested here; MetaMatchmakingEventCallback
    // asks for it once that activity ends. Unlike there, the number of players is not tested.
    if (!rxWorld.IsMetaMatchmakingActive() && rxWorld.IsHost() && rxWorld.GetRequestedConnectionType() != kiConnectionTypeNoVote &&
        IsUsingPublicGameFlow() && rxWorld.SupportsMapVoting())
        rxWorld.RequestMapVote();
}

void ZT_Lobby_System::OnLobbyTerminating()
{
    using namespace ZT_Lobby_System_Matchmaking_Local;
    ZT_Lobby_Neighbours& rxWorld = World();
    rxWorld.OnLobbyLeft();
    if (rxWorld.IsConnectedToDedicatedServer())
        rxWorld.ResetServerPort();
    // With meta-matchmaking active the front end is not told of the termination, but the rest of
    // the teardown runs either way.
    if (!rxWorld.IsMetaMatchmakingActive())
        rxWorld.RaiseFrontEndEvent(ZT_Lobby_Neighbours::kuFrontEndLobbyTerminated);
    rxWorld.OnCoreLobbyTerminating();
    rxWorld.CloseConfirmationPrompt();
}

// ---- the engine lobby's active-gameplay hook ---------------------------------------

bool Tolva_Lobby_System::Project_IsLocalPlayerInActiveGameplay()
{
    ZT_Lobby_Neighbours const& rxWorld = ZT_Lobby_Neighbours::Get();
    if (rxWorld.GetNumCutscenesControllingCamera() != 0 || !rxWorld.IsLevelPlaying())
        return false;
    // Warm-up and spectating count as inactive even though the level is playing, and a player
    // waiting to spawn is turned down by the last test.
    if (rxWorld.IsWarmup() || rxWorld.IsUsingSpectatorCamera())
        return false;
    return rxWorld.IsLocalPlayerSpawned();
}
