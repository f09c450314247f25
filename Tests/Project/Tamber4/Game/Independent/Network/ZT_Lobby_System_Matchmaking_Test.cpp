/*
 * Checks how the lobby system reacts to matchmaking, lobby state changes and a lost link: set up a
 * fake world, call an entry point, compare what the fake recorded. Apart from one, the tests are
 * tables of cases, each with a new world, so that a quit request or waiting flag from the previous
 * case does not carry over. The lines in axNet are compared as whole lists, so their order is part
 * of what is checked.
 */
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_System.h"

#include "Tests/Project/Tamber4/Game/Independent/Network/ZT_Lobby_FakeNeighbours.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zt_lobby_system_matchmaking_test
{
using Lines = std::vector<std::string>;

TEST(ZT_LobbySystemMatchmakingTest, MatchmakingEndsOnFinishedAndErrorOnlyAndAnErrorQuits)
{
    struct Case
    {
        int iState;
        bool bDone;
        bool bQuit;
    };
    // State 10 ends the search without a quit and 11 ends it with one, while 0, 5 and 9 leave it
    // running.
    Case const axCases[] = {{0, false, false}, {5, false, false}, {9, false, false}, {10, true, false}, {11, true, true}};
    for (Case const& rxCase : axCases)
    {
        ZT_Lobby_FakeNeighbours xWorld;
        xWorld.iMatchmakingState = rxCase.iState;
        EXPECT_EQ(rxCase.bDone, ZT_Lobby_System::UpdateMatchmaking()) << rxCase.iState;
        EXPECT_EQ(rxCase.bQuit, ZT_Lobby_System::IsQuitRequested()) << rxCase.iState;
    }
}

TEST(ZT_LobbySystemMatchmakingTest, LosingTheLinkOrAFailedMetaSearchEndsTheLobbyFlow)
{
    struct Case
    {
        bool bLink;
        bool bMeta;
        int iState;
        bool bQuit;
    };
    Case const axCases[] = {
        {false, false, 0, true}, // link lost
        {true, true, 11, true},  // meta-matchmaking failed
        {true, false, 11, false}, // an error of an inactive search is no concern
        {true, true, 4, false},
    };
    for (Case const& rxCase : axCases)
    {
        ZT_Lobby_FakeNeighbours xWorld;
        xWorld.bLink = rxCase.bLink;
        xWorld.bMetaActive = rxCase.bMeta;
        xWorld.iMatchmakingState = rxCase.iState;
        // Update's return value and the quit request must agree: true means the lobby flow is
        // over. State 11 counts here while meta-matchmaking is active, so the same error gives
        // true in the second case and false in the third.
        EXPECT_EQ(rxCase.bQuit, ZT_Lobby_System::Update()) << rxCase.bLink << rxCase.iState;
        EXPECT_EQ(rxCase.bQuit, ZT_Lobby_System::IsQuitRequested()) << rxCase.bLink << rxCase.iState;
    }
}

TEST(ZT_LobbySystemMatchmakingTest, MetaMatchmakingFallingIdleAsksAPublicHostForAMapVote)
{
    struct Case
    {
        int iEvent;
        bool bMetaActive;
        unsigned int uPlayers;
        bool bHost;
        int iVisibility;
        bool bVoting;
        Lines axExpected;
    };
    // The first row meets all the conditions for a vote, and each later row breaks one of them. A
    // missing vote does not stop the return to the front end, but an active search or another
    // event suppresses both.
    Case const axCases[] = {
        {0, false, 2, true, 0, true, {"map vote", "front end 2"}},
        {0, false, 1, true, 0, true, {"front end 2"}},  // alone: no vote
        {0, false, 2, false, 0, true, {"front end 2"}}, // a client
        {0, false, 2, true, 1, true, {"front end 2"}},  // a private lobby
        {0, false, 2, true, 0, false, {"front end 2"}}, // the mode has no vote
        {0, true, 2, true, 0, true, {}},                 // still active
        {1, false, 2, true, 0, true, {}},                // another event
    };
    for (Case const& rxCase : axCases)
    {
        ZT_Lobby_FakeNeighbours xWorld;
        xWorld.bMetaActive = rxCase.bMetaActive;
        xWorld.SetPlayers(rxCase.uPlayers, 0);
        xWorld.bHost = rxCase.bHost;
        xWorld.iVisibility = rxCase.iVisibility;
        xWorld.bMapVoting = rxCase.bVoting;
        ZT_Lobby_System::MetaMatchmakingEventCallback(rxCase.iEvent, nullptr);
        EXPECT_EQ(rxCase.axExpected, xWorld.axNet) << rxCase.iEvent << rxCase.uPlayers << rxCase.bHost << rxCase.iVisibility;
    }
}

TEST(ZT_LobbySystemMatchmakingTest, BackInThePreGameStateFromReturningTheHostAsksForAMapVote)
{
    struct Case
    {
        int iPrevious;
        bool bMetaActive;
        int iConnectionType;
        bool bVote;
    };
    // The first row has previous state 18, idle meta-matchmaking and connection type 0; each other
    // row changes one of these and loses the vote.
    Case const axCases[] = {{18, false, 0, true}, {17, false, 0, false}, {18, true, 0, false}, {18, false, 2, false}};
    for (Case const& rxCase : axCases)
    {
        ZT_Lobby_FakeNeighbours xWorld;
        xWorld.bMapVoting = true;
        xWorld.bMetaActive = rxCase.bMetaActive;
        xWorld.iConnectionType = rxCase.iConnectionType;
        xWorld.iLobbyState = 2;
        int iPrevious = rxCase.iPrevious;
        // For event 0 the callback reads the previous state through the data pointer and takes the
        // new one, 2 here, from the lobby itself. The local player's data gets the new state
        // whether or not there is a vote.
        ZT_Lobby_System::LobbyEventCallback(0, &iPrevious, nullptr);
        EXPECT_EQ(rxCase.bVote ? Lines{"map vote"} : Lines{}, xWorld.axNet) << rxCase.iPrevious << rxCase.iConnectionType;
        EXPECT_EQ(2u, xWorld.xLocalData.m_ucLobbyState);
    }
}

TEST(ZT_LobbySystemMatchmakingTest, ATerminatingLobbyTellsTheGameAndTheFrontEnd)
{
    struct Case
    {
        bool bDedicated;
        bool bMetaActive;
        Lines axExpected;
    };
    // A dedicated connection adds the server port step before the front end is told. With
    // meta-matchmaking active the front end is left alone, but the core is still told and the
    // prompt still closed.
    Case const axCases[] = {
        {false, false, {"lobby left", "front end 1", "core terminating", "prompt closed"}},
        {true, false, {"lobby left", "server port", "front end 1", "core terminating", "prompt closed"}},
        {false, true, {"lobby left", "core terminating", "prompt closed"}},
    };
    for (Case const& rxCase : axCases)
    {
        ZT_Lobby_FakeNeighbours xWorld;
        xWorld.bConnectedToDedicated = rxCase.bDedicated;
        xWorld.bMetaActive = rxCase.bMetaActive;
        xWorld.iLobbyState = 19;
        int iPrevious = 2;
        ZT_Lobby_System::LobbyEventCallback(0, &iPrevious, nullptr);
        EXPECT_EQ(rxCase.axExpected, xWorld.axNet) << rxCase.bDedicated << rxCase.bMetaActive;
    }
}

TEST(ZT_LobbySystemMatchmakingTest, FailingToWaitForPlayersRestartsTheNetworkAsItsOwnServer)
{
    struct Case
    {
        bool bHost;
        int iLobbyState;
        bool bLinkError;
        Lines axExpected;
        std::vector<int> axLeft;
    };
    // The network is shut down before it comes back as a server. State 14 gives the host an end of
    // the game, state 13 does not, and a client leaves with reason 11 instead. A link error also
    // switches the external network off, between the shutdown and the restart.
    Case const axCases[] = {
        {true, 14, false, {"shutdown", "server", "network server", "end game 100"}, {}},
        {true, 13, true, {"shutdown", "external off", "server", "network server"}, {}}, // still connecting: nothing to end
        {true, 2, false, {"shutdown", "server", "network server"}, {}},
        {false, 14, false, {"shutdown", "server", "network server"}, {11}},
    };
    for (Case const& rxCase : axCases)
    {
        ZT_Lobby_FakeNeighbours xWorld;
        xWorld.bHost = rxCase.bHost;
        xWorld.iLobbyState = rxCase.iLobbyState;
        xWorld.bLinkError = rxCase.bLinkError;
        // One player in a stable lobby is too few with nobody else on the way, so the next Update
        // fails the wait.
        xWorld.SetPlayers(1, 0);
        xWorld.bStable = true;
        ZT_Lobby_System::Test_StartWaitingForPlayers();
        EXPECT_FALSE(ZT_Lobby_System::Update());
        EXPECT_FALSE(ZT_Lobby_System::IsWaitingForPlayers());
        EXPECT_FALSE(ZT_Lobby_System::IsSetupComplete());
        EXPECT_EQ(rxCase.axExpected, xWorld.axNet) << rxCase.bHost << rxCase.iLobbyState;
        EXPECT_EQ(rxCase.axLeft, xWorld.axLeft) << rxCase.bHost;
        EXPECT_TRUE(xWorld.bGameServer);
        EXPECT_EQ(1u, xWorld.uFlushes);
    }
}

TEST(ZT_LobbySystemMatchmakingTest, AReadyLobbyRestartsTheNetworkInTheSettingsRoleAndWaits)
{
    ZT_Lobby_FakeNeighbours xWorld;
    xWorld.bHost = false;
    xWorld.bReadyToJoin = true;
    // Being ready to join is not enough by itself: at 0.5 s in the lobby state nothing happens,
    // and at 1.5 s the network restarts as a client, because bHost is false.
    xWorld.fLobbyStateTime = 0.5f;
    EXPECT_FALSE(ZT_Lobby_System::Update());
    EXPECT_FALSE(ZT_Lobby_System::IsWaitingForPlayers()) << "not a second in the state yet";
    EXPECT_TRUE(xWorld.axNet.empty());
    xWorld.fLobbyStateTime = 1.5f;
    EXPECT_FALSE(ZT_Lobby_System::Update());
    EXPECT_TRUE(ZT_Lobby_System::IsWaitingForPlayers());
    EXPECT_EQ(Lines{"network client"}, xWorld.axNet);
}

TEST(ZT_LobbySystemMatchmakingTest, HostsAttributesGiveTheTeamAskedForTheLevelAndAMultiplayerGame)
{
    struct Case
    {
        bool bTeamBased;
        bool bLocalPlayer;
        int iTeam;
        bool bTeamNames;
    };
    Case const axCases[] = {{true, true, 1, true}, {true, false, 2, true}, {false, true, 2, false}};
    for (Case const& rxCase : axCases)
    {
        ZT_Lobby_FakeNeighbours xWorld;
        xWorld.bTeamBased = rxCase.bTeamBased;
        xWorld.SetPlayers(2, 0);
        xWorld.axPlayers[0].uTeam = 0;
        xWorld.axPlayers[1].uTeam = 0;
        // Team 1 goes to the local player, or to player 0 when nobody is local. In row two the
        // request is therefore 2 although somebody is on team 1, and in row three it is 2 because
        // the mode has no teams.
        xWorld.axPlayers[rxCase.bLocalPlayer ? 1 : 0].uTeam = 1;
        xWorld.axPlayers[0].bLocal = false;
        xWorld.axPlayers[1].bLocal = rxCase.bLocalPlayer;
        xWorld.xMissionFiles[0xBEEFu] = "mp_docks";
        // The level travels as a hash in value 2 and becomes a name through the mission files, so
        // 0xBEEF turns into mp_docks.
        unsigned int const auValues[5] = {0, 4, 0xBEEFu, 0, 0};
        unsigned char const aucBinary[32] = {};
        ZT_Lobby_System::SetupGameFromLobbyAttributes(auValues, aucBinary);
        EXPECT_EQ(rxCase.iTeam, xWorld.iRequestedTeam) << rxCase.bTeamBased << rxCase.bLocalPlayer;
        bool const bNamed = std::find(xWorld.axLog.begin(), xWorld.axLog.end(), "team name 0") != xWorld.axLog.end();
        EXPECT_EQ(rxCase.bTeamNames, bNamed) << rxCase.bTeamBased;
        EXPECT_EQ("mp_docks", xWorld.xLevelName);
        EXPECT_FALSE(xWorld.bSinglePlayer);
    }
}
TEST(ZT_LobbySystemMatchmakingTest, ActiveGameplayNeedsASpawnedPlayerInAPlayingLevelWithTheCameraItsOwn)
{
    struct Case
    {
        char const* szWhat;
        unsigned int uCutscenes;
        bool bPlaying;
        bool bWarmup;
        bool bSpectator;
        bool bSpawned;
        bool bActive;
    };
    // One row meets all five conditions and each of the others breaks one, so a failure names the
    // condition through szWhat.
    Case const axCases[] = {
        {"spawned and playing", 0, true, false, false, true, true},
        {"a cutscene holds the camera", 1, true, false, false, true, false},
        {"the level is not playing", 0, false, false, false, true, false},
        {"warm-up", 0, true, true, false, true, false},
        {"spectating", 0, true, false, true, true, false},
        {"not spawned", 0, true, false, false, false, false},
    };
    for (Case const& rxCase : axCases)
    {
        ZT_Lobby_FakeNeighbours xWorld;
        xWorld.uCutscenesOnCamera = rxCase.uCutscenes;
        xWorld.bLevelPlaying = rxCase.bPlaying;
        xWorld.bWarmup = rxCase.bWarmup;
        xWorld.bSpectatorCamera = rxCase.bSpectator;
        xWorld.bLocalPlayerSpawned = rxCase.bSpawned;
        EXPECT_EQ(rxCase.bActive, Tolva_Lobby_System::Project_IsLocalPlayerInActiveGameplay()) << rxCase.szWhat;
    }
}
} // namespace zt_lobby_system_matchmaking_test
