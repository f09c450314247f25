// The game's neighbours that answer from the engine lobby: the match's
// lobby players, the scoreboard's records, the analytics' winning score,
// the interaction triggers' lobby host and the menus' players by index,
// each with a lobby of three players made through the test back end and
// without a lobby.
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_InteractionTrigger_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout_Neighbours.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Multiplayer_Neighbours.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_States.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_MapRotation.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_SPMenus_Neighbours.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServerSettings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_States.h"
#include "Project/Tamber4/Game/Independent/GUIMenu/ZT_GUIMenu_MessageBox_Neighbours.h"
#include "Project/Tamber4/Game/Independent/GUIMenu/ZT_GUIMenu_MessageBoxes.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_ScoreBoard.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_GameMessageSystem.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Server.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_Data.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_System.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_SpawnSystem.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Team.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_SpawnManager_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_ConsoleNeighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_SurvivalNeighbours.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Tagging_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile.h"
#include "Tests/Support/Tolva_TestLobbyBackend.h"
#include "Tests/Support/ZT_LobbyAnswersTestAccess.h"
#include "Tests/Support/Tolva_TestLoopbackUtilities.h"
#include "Tests/Tolva/Independent/Network/Tolva_NetLinkManagerTestAccess.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Base.h"
#include "Tolva/Independent/Network/Online/Tolva_Chat_System.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

namespace zt_lobby_answers_test
{
// One lobby player as the fixture makes it.
struct PlayerSpec
{
    // Repeated into the first three bytes of the network identifier, so 7 matches the 7, 7, 7 that
    // the loopback utilities report for this machine.
    unsigned char ucNetID;   // 7: this machine's player
    unsigned int uGuid;
    unsigned char ucTeam;
    wchar_t const* wszName;
    std::int32_t iWaveScore; // wave 1's score
    // Stored in the slot of the player's own team; a team of 2 or more stores none.
    std::int32_t iTeamScore; // the score its record holds for its own team
    std::uint16_t usKills;
    std::uint8_t ucRole;
};

// Ann hosts (connection 1), Bob is this machine, Cid plays on team 1.
std::vector<PlayerSpec> const g_axThreePlayers = {
    {21, 100, 0, L"Ann", 40, 7, 3, 0},
    {7, 101, 0, L"Bob", 90, 7, 5, 1},
    {23, 102, 1, L"Cid", 60, 12, 8, 0},
};

// Gives each test one of two lobbies: JoinLobby makes this machine a guest among three players,
// HostLobby makes it the host of three. The lobby, link, identifier cache and game mode are
// global, so SetUp starts them fresh and TearDown puts them back.
class ZT_LobbyAnswersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_CommandConsole::EarlyInitialise();
        // A cached identifier from an earlier test would keep the loopback's 7, 7, 7 from being
        // recognised as local.
        Tolva_NetworkUtilities::ClearLocalPlayerIDCache();
        Tolva_Lobby_System::Test_Reset();
        Tolva_NetLinkManager::Test_Reset();
        // Many tests switch the mode, so the one found here is restored in TearDown.
        m_uSavedMode = ZT_Settings::GetGameMode();
    }
    void TearDown() override
    {
        Tolva_Lobby_System::Test_Reset(); // deletes the lobby held
        Tolva_NetLinkManager::Test_Reset();
        Tolva_NetworkUtilities::ClearLocalPlayerIDCache();
        ZT_Settings::SetGameMode(m_uSavedMode);
        Tolva_CommandConsole::Shutdown();
    }

    // Builds a player's lobby data from a spec. The game's two records travel inside it as raw
    // bytes: the server data with scores and kills, and the client data with the role.
    static Tolva_Lobby_PlayerData MakePlayer(PlayerSpec const& rxSpec, unsigned int uConnection)
    {
        Tolva_Lobby_PlayerData xData;
        xData.uConnectionID = uConnection;
        xData.aucPlayerID[0] = xData.aucPlayerID[1] = xData.aucPlayerID[2] = rxSpec.ucNetID;
        xData.uGuid = rxSpec.uGuid;
        xData.ucGuidAssigned = 1;
        xData.ucTeam = rxSpec.ucTeam;
        // Copies at most 32 characters and fills the rest with zeros; the names used here are far
        // shorter, so they end in a terminator.
        std::wcsncpy(xData.awcName, rxSpec.wszName, 32);
        ZT_Lobby_Server_Data xServer;
        // Slot 0 holds wave 1; the other waves keep the record's defaults.
        xServer.m_aiWaveScores[0] = rxSpec.iWaveScore;
        // Team 2 means no team, so there is no team score to store for it.
        if (rxSpec.ucTeam < 2)
            xServer.m_aiTeamScores[rxSpec.ucTeam] = rxSpec.iTeamScore;
        xServer.m_usKills = rxSpec.usKills;
        // The length is that of the lobby's block, so the record must be at least that large.
        std::memcpy(xData.aucServerData, &xServer, sizeof xData.aucServerData);
        ZT_Lobby_Player_Data xClient;
        xClient.m_ucRole = rxSpec.ucRole;
        std::memcpy(xData.aucClientData, &xClient, sizeof xData.aucClientData);
        return xData;
    }

    // A client's lobby of two teams: the players on connections 1 up, the
    // host the first.
    void JoinLobby(std::vector<PlayerSpec> const& axPlayers)
    {
        // The lobby passes to the lobby system through HoldJoined below and is deleted when that
        // system is reset, so the tests never delete it. The 8 is the player limit the menu pages
        // later report.
        Tolva_TestLobby* const pxLobby = new Tolva_TestLobby(8, 0, nullptr, nullptr, false);
        ASSERT_TRUE(pxLobby->PostCreate());
        pxLobby->SetNumTeams(2);
        // Connections count from 1, so the first player sits on connection 1, which is then named
        // the host.
        for (unsigned int u = 0; u < axPlayers.size(); ++u)
            ASSERT_NE(nullptr, pxLobby->AddPlayer(MakePlayer(axPlayers[u], u + 1)));
        pxLobby->SetHostID(1);
        ZT_LobbyAnswersTestAccess::HoldJoined(pxLobby);
    }

    // This machine hosts a lobby (through the test back end and the link at
    // level 1), then two more players join it.
    void HostLobby()
    {
        // The link level and status are forced, so creating the lobby doesn't wait for a real
        // connection.
        Tolva_NetLinkManager::SetLevel(1);
        Tolva_NetLinkManagerTestAccess::SetStatus(TOLVA_NETLINK_STATUS_CONNECTED);
        Tolva_Lobby_System::Initialise();
        Tolva_Lobby_System::SetListenPort(0);
        Tolva_Lobby_System::CreateLobby(4, 0, 2, false, nullptr);
        // Creation finishes over several ticks. The bound of 2000 ticks, 32 simulated seconds,
        // makes a creation that never finishes fail the assertion below instead of looping for
        // ever.
        for (unsigned int u = 0; u < 2000 && Tolva_Lobby_System::GetState() != TOLVA_LOBBY_STATE_PREGAME; ++u)
            Tolva_Lobby_System::Tick(0.016f);
        ASSERT_EQ(TOLVA_LOBBY_STATE_PREGAME, Tolva_Lobby_System::GetState());
        ASSERT_TRUE(Tolva_Lobby_System::IsHost());
        // Takes entries 0 and 2, Ann and Cid. Bob is left out because the creator is already in
        // the lobby as this machine's player. The new players get connections 10 and 11.
        for (unsigned int u = 0; u < 2; ++u)
            ASSERT_NE(nullptr, Tolva_Lobby_System::GetLobby()->AddPlayer(MakePlayer(g_axThreePlayers[2 * u], 10 + u)));
    }

    Tolva_TestLoopbackUtilities m_xUtilities; // this machine's player identifier is 7, 7, 7
    // A member, so that it exists before SetUp and still exists while TearDown deletes the lobby.
    Tolva_TestLobbyBackend m_xBackend;
    // Called directly by the tests. Code that looks up the installed neighbours doesn't see this
    // object until a test installs it.
    ZT_Multiplayer_Neighbours m_xMatch;
    ZT_FrontEnd_SPMenus_Neighbours m_xMenus;
    unsigned int m_uSavedMode = 0;
};

TEST_F(ZT_LobbyAnswersTest, WithoutALobbyTheMatchAndMenusAnswerNoLobby)
{
    ZT_Multiplayer_LobbyPlayer xPlayer;
    unsigned char const aucSender[16] = {21, 21, 21};
    // The 9s are marks: a lookup that fails must leave its output as it was.
    unsigned int uTeam = 9, uGuid = 9;
    EXPECT_FALSE(m_xMatch.HasLobby());
    EXPECT_EQ(0u, m_xMatch.GetLobbyPlayerCount());
    EXPECT_FALSE(m_xMatch.GetLobbyPlayer(0, xPlayer));
    EXPECT_FALSE(m_xMatch.GetLocalLobbyPlayer(xPlayer));
    EXPECT_FALSE(m_xMatch.AreLobbyTeamsUnbalanced());
    EXPECT_EQ(0u, m_xMatch.GetLobbyTeamCount());
    EXPECT_EQ(std::wstring(), m_xMatch.GetTeamName(0));
    EXPECT_FALSE(m_xMatch.GetSenderLobbyTeam(aucSender, uTeam));
    EXPECT_EQ(9u, uTeam);
    EXPECT_FALSE(m_xMatch.HasHostSocket());
    EXPECT_FALSE(m_xMatch.IsHostingDedicatedServer());
    // With no lobby these two calls have nothing to act on and must simply return.
    m_xMatch.MoveLobbyPlayerToTeam(100, 1);
    m_xMatch.EndLobbyGame(true);
    EXPECT_EQ(0, Tolva_Recon_Base::Project_GetWinningScore());
    EXPECT_FALSE(ZT_InteractionTrigger_Neighbours::Get().IsLobbyHost());
    EXPECT_FALSE(m_xMenus.GetLobbyPlayerGuid(0, uGuid));
    EXPECT_EQ(9u, uGuid);
    EXPECT_EQ(0u, m_xMenus.GetLocalRole());
    // The menus keep the local data themselves.
    unsigned char aucData[20] = {1, 2, 3}, aucBack[20] = {};
    // Stored and read back as 20 raw bytes, the size of the client data block.
    m_xMenus.SetLocalProjectData(aucData);
    m_xMenus.GetLocalProjectData(aucBack);
    EXPECT_EQ(0, std::memcmp(aucData, aucBack, sizeof aucData));
}

TEST_F(ZT_LobbyAnswersTest, TheMatchSeesTheLobbyPlayersByIndexWithTheirRecords)
{
    JoinLobby(g_axThreePlayers);
    ASSERT_TRUE(m_xMatch.HasLobby());
    ASSERT_EQ(3u, m_xMatch.GetLobbyPlayerCount());
    EXPECT_EQ(2u, m_xMatch.GetLobbyTeamCount());
    struct Row
    {
        // Expected facts of one lobby player, in the order the players were added.
        unsigned int uGuid, uTeam;
        bool bHost, bLocal;
        wchar_t const* wszName;
        unsigned int uKills, uRole;
    };
    Row const axRows[] = {
        {100, 0, true, false, L"Ann", 3, 0},
        {101, 0, false, true, L"Bob", 5, 1},
        {102, 1, false, false, L"Cid", 8, 0},
    };
    // All three entries are filled before any is compared. If the name or record pointers led to
    // one shared buffer, the first two would show Cid's values by then.
    ZT_Multiplayer_LobbyPlayer axPlayers[3];
    for (unsigned int u = 0; u < 3; ++u)
    {
        SCOPED_TRACE(u);
        ASSERT_TRUE(m_xMatch.GetLobbyPlayer(u, axPlayers[u]));
    }
    // Each index keeps its own copies while the others are read.
    for (unsigned int u = 0; u < 3; ++u)
    {
        SCOPED_TRACE(u);
        ZT_Multiplayer_LobbyPlayer const& rxPlayer = axPlayers[u];
        EXPECT_EQ(axRows[u].uGuid, rxPlayer.uGuid);
        EXPECT_EQ(axRows[u].uTeam, rxPlayer.uTeam);
        EXPECT_EQ(axRows[u].bHost, rxPlayer.bHost);
        EXPECT_EQ(axRows[u].bLocal, rxPlayer.bLocal);
        EXPECT_EQ(std::wstring(axRows[u].wszName), rxPlayer.wszName);
        ASSERT_NE(nullptr, rxPlayer.pxServerData);
        ASSERT_NE(nullptr, rxPlayer.pxPlayerData);
        EXPECT_EQ(axRows[u].uKills, rxPlayer.pxServerData->m_usKills);
        // The role comes from the player's client data while the kills come from the server data,
        // so both blocks are covered.
        EXPECT_EQ(axRows[u].uRole, rxPlayer.pxPlayerData->GetRole());
        EXPECT_EQ(-1, rxPlayer.iLatency); // not measured yet
    }
    ZT_Multiplayer_LobbyPlayer xPlayer;
    // Index 3 is one past the last player.
    EXPECT_FALSE(m_xMatch.GetLobbyPlayer(3, xPlayer));
    ASSERT_TRUE(m_xMatch.FindLobbyPlayer(102, xPlayer));
    EXPECT_EQ(std::wstring(L"Cid"), xPlayer.wszName);
    ASSERT_TRUE(m_xMatch.GetLocalLobbyPlayer(xPlayer));
    EXPECT_EQ(101u, xPlayer.uGuid);

    // A chat line's sender by its network identifier.
    unsigned char const aucCid[16] = {23, 23, 23}, aucNobody[16] = {99};
    // The sender is matched by network identifier, not by guid: 23, 23, 23 is Cid on team 1, and
    // an identifier that no player has finds nothing.
    unsigned int uTeam = 9;
    EXPECT_TRUE(m_xMatch.GetSenderLobbyTeam(aucCid, uTeam));
    EXPECT_EQ(1u, uTeam);
    EXPECT_FALSE(m_xMatch.GetSenderLobbyTeam(aucNobody, uTeam));

    // The local player's mute of a player shows on that player alone.
    Tolva_Lobby* const pxChatLobby = Tolva_Chat_System::GetLobby();
    // The mute is kept by the chat system, which is given the lobby for this part and handed its
    // earlier one back at the end.
    Tolva_Chat_System::SetLobby(Tolva_Lobby_System::GetLobby());
    Tolva_Chat_System::SetPlayerMuted(aucCid, true);
    // The entry is fetched again because it is a snapshot; the one read before the mute would not
    // show it.
    ASSERT_TRUE(m_xMatch.FindLobbyPlayer(102, xPlayer));
    EXPECT_TRUE(xPlayer.bMuted);
    EXPECT_FALSE(xPlayer.bTalking); // no chat back end
    ASSERT_TRUE(m_xMatch.FindLobbyPlayer(100, xPlayer));
    EXPECT_FALSE(xPlayer.bMuted);
    Tolva_Chat_System::SetPlayerMuted(aucCid, false);
    Tolva_Chat_System::SetLobby(pxChatLobby);

    // A client neither holds the host socket nor moves players.
    EXPECT_FALSE(m_xMatch.HasHostSocket());
    // The request is ignored on a guest, so Ann is still on team 0 when read again.
    m_xMatch.MoveLobbyPlayerToTeam(100, 1);
    ASSERT_TRUE(m_xMatch.FindLobbyPlayer(100, xPlayer));
    EXPECT_EQ(0u, xPlayer.uTeam);
}

TEST_F(ZT_LobbyAnswersTest, TeamBalanceIsTheLobbysTwoOrMoreApart)
{
    struct Case
    {
        unsigned char aucTeams[3];
        bool bUnbalanced;
    };
    // Two against one is balanced, three against none is not, whichever team is empty. In the last
    // case the third player is on no team and isn't counted, which leaves one against one.
    Case const axCases[] = {{{0, 0, 1}, false}, {{0, 0, 0}, true}, {{1, 1, 1}, true}, {{0, 1, 2}, false}};
    for (Case const& rxCase : axCases)
    {
        std::vector<PlayerSpec> axPlayers = g_axThreePlayers;
        // The players are copied from the shared list, so changing a team here doesn't reach the
        // other tests.
        for (unsigned int u = 0; u < 3; ++u)
            axPlayers[u].ucTeam = rxCase.aucTeams[u];
        JoinLobby(axPlayers);
        EXPECT_EQ(rxCase.bUnbalanced, m_xMatch.AreLobbyTeamsUnbalanced())
            << int(rxCase.aucTeams[0]) << int(rxCase.aucTeams[1]) << int(rxCase.aucTeams[2]);
        // The lobby goes after each case so that the next JoinLobby starts from none.
        Tolva_Lobby_System::Test_Reset();
    }
}

TEST_F(ZT_LobbyAnswersTest, TheMatchEndsTheLobbyGameOnlyWhileItIsPlaying)
{
    JoinLobby(g_axThreePlayers);
    // JoinLobby makes no call to the lobby system's Initialise, so the flag is set by hand.
    ZT_LobbyAnswersTestAccess::SetInitialised(true);
    // In the pre-game state nothing changes.
    m_xMatch.EndLobbyGame(false);
    EXPECT_EQ(TOLVA_LOBBY_STATE_PREGAME, Tolva_Lobby_System::GetState());
    struct Case
    {
        bool bSuccess;
        int iCompletion;
    };
    // A success is recorded as completion status 0 and a failure as 1.
    for (Case const& rxCase : {Case{true, 0}, Case{false, 1}})
    {
        // Set again for each case, since ending the game has moved the state on.
        ZT_LobbyAnswersTestAccess::SetState(TOLVA_LOBBY_STATE_PLAYINGGAME);
        m_xMatch.EndLobbyGame(rxCase.bSuccess);
        EXPECT_EQ(TOLVA_LOBBY_STATE_ENDINGGAME, Tolva_Lobby_System::GetState()) << rxCase.bSuccess;
        EXPECT_EQ(rxCase.iCompletion, Tolva_Lobby_System::GetGameCompletionStatus()) << rxCase.bSuccess;
    }
}

TEST_F(ZT_LobbyAnswersTest, TheScoreboardRefreshesItsRecordsFromTheLobby)
{
    JoinLobby(g_axThreePlayers);
    // The scoreboard is static and reaches the lobby through the installed neighbours, so the
    // fixture's object has to be installed first.
    ZT_Multiplayer_Neighbours::Install(&m_xMatch);
    ZT_Multiplayer_ScoreBoard::Test_Reset();
    ZT_Multiplayer_ScoreBoard::Initialise();
    // Ann is not added, so row 0 of team 0 is Bob. The board holds guids and takes kills and names
    // from the lobby.
    ZT_Multiplayer_ScoreBoard::AddPlayerToTeam(0, 101);
    ZT_Multiplayer_ScoreBoard::AddPlayerToTeam(1, 102);
    // Sorted before the end-game copies are taken, as the rows are read back from those copies.
    ZT_Multiplayer_ScoreBoard::SortScores();
    // Outside a match the board shows its end-game copies.
    ZT_Multiplayer_ScoreBoard::UpdateEndGameScoreboards();
    EXPECT_EQ(5, ZT_Multiplayer_ScoreBoard::GetKillsFromScoreBoard(0, 0));
    wchar_t const* const wszName = ZT_Multiplayer_ScoreBoard::GetNameFromScoreBoard(0, 0);
    ASSERT_NE(nullptr, wszName);
    EXPECT_EQ(std::wstring(L"Bob"), wszName);
    EXPECT_EQ(8, ZT_Multiplayer_ScoreBoard::GetKillsFromScoreBoard(1, 0));
    ZT_Multiplayer_ScoreBoard::Test_Reset();
    // Uninstalled because the object belongs to the fixture and is destroyed with it.
    ZT_Multiplayer_Neighbours::Install(nullptr);
}

TEST_F(ZT_LobbyAnswersTest, TheWinningScoreIsTheBestPlayersScoreForTheMode)
{
    struct Case
    {
        unsigned int uMode;
        std::vector<PlayerSpec> axPlayers;
        int iWinning;
    };
    // Cid is taken off team 1, which removes the 12 that would otherwise win.
    std::vector<PlayerSpec> axUnassigned = g_axThreePlayers;
    axUnassigned[2].ucTeam = 2; // on no team: its record counts nothing
    axUnassigned[2].iTeamScore = 50;
    // Free for all compares the wave totals 40, 90 and 60, so Bob's 90 wins. In a team mode the
    // own-team scores are 7, 7 and 12, giving 12, or 7 once Cid has no team.
    Case const axCases[] = {
        // Free for all: the largest total of the wave scores.
        {GAMEMODE_DEATHMATCH, g_axThreePlayers, 90},
        {GAMEMODE_DEATHMATCH, {g_axThreePlayers[2]}, 60},
        // Teams: the largest score a player's record holds for its team.
        {GAMEMODE_TEAM_DEATHMATCH, g_axThreePlayers, 12},
        {GAMEMODE_TEAM_DEATHMATCH, axUnassigned, 7},
    };
    for (Case const& rxCase : axCases)
    {
        // Checks what the table takes for granted: the team mode counts as team based and the
        // free-for-all mode doesn't.
        ASSERT_EQ(rxCase.uMode == GAMEMODE_TEAM_DEATHMATCH, ZT_GameMode::IsTeamBased(rxCase.uMode));
        ZT_Settings::SetGameMode(rxCase.uMode);
        JoinLobby(rxCase.axPlayers);
        EXPECT_EQ(rxCase.iWinning, Tolva_Recon_Base::Project_GetWinningScore()) << rxCase.uMode << " " << rxCase.axPlayers.size();
        Tolva_Lobby_System::Test_Reset();
    }
}

TEST_F(ZT_LobbyAnswersTest, OnlyTheMachineHostingTheLobbyIsItsHost)
{
    JoinLobby(g_axThreePlayers);
    EXPECT_FALSE(ZT_InteractionTrigger_Neighbours::Get().IsLobbyHost());
    EXPECT_TRUE(m_xMenus.IsLobbyGuest());
    // The joined lobby must be gone before this machine creates its own.
    Tolva_Lobby_System::Test_Reset();

    HostLobby();
    EXPECT_TRUE(ZT_InteractionTrigger_Neighbours::Get().IsLobbyHost());
    EXPECT_FALSE(m_xMenus.IsLobbyGuest());
    EXPECT_TRUE(m_xMatch.HasHostSocket());
    // This machine's player and the two added ones.
    ASSERT_EQ(3u, m_xMatch.GetLobbyPlayerCount());
    ZT_Multiplayer_LobbyPlayer xPlayer;
    ASSERT_TRUE(m_xMatch.GetLocalLobbyPlayer(xPlayer));
    // The creator is its own lobby's host, so the local player carries the host mark here.
    EXPECT_TRUE(xPlayer.bHost);
    // The host moves a player to the other team.
    m_xMatch.MoveLobbyPlayerToTeam(102, 0);
    // Fetched again after the move, since the entry is a copy of the player at the time of the
    // call.
    ASSERT_TRUE(m_xMatch.FindLobbyPlayer(102, xPlayer));
    EXPECT_EQ(0u, xPlayer.uTeam);
}

TEST_F(ZT_LobbyAnswersTest, TheMenusListTheLobbyPlayersAndTheLocalPlayersData)
{
    JoinLobby(g_axThreePlayers);
    EXPECT_TRUE(m_xMenus.HasLobby());
    unsigned int const auGuids[] = {100, 101, 102};
    // Runs one past the players: for index 3 the call fails and the 999 set beforehand must
    // remain.
    for (unsigned int u = 0; u < 4; ++u)
    {
        unsigned int uGuid = 999;
        EXPECT_EQ(u < 3, m_xMenus.GetLobbyPlayerGuid(u, uGuid)) << u;
        EXPECT_EQ(u < 3 ? auGuids[u] : 999u, uGuid) << u;
    }
    // The local player's data is the lobby's: Bob's role 1.
    EXPECT_EQ(1u, m_xMenus.GetLocalRole());
    unsigned char aucData[20] = {};
    m_xMenus.GetLocalProjectData(aucData);
    // The role is the first byte of the client data, so Bob's role 1 shows up at offset 0.
    EXPECT_EQ(1, aucData[0]);
}

TEST_F(ZT_LobbyAnswersTest, TheHUDsLastManStandingPlaceIsTheLocalPlayersScoreboardRow)
{
    ZT_Actor_HUDHandler_Neighbours xHUD;
    // Guid 101 ties together this player, the info entity, the scoreboard row and Bob in the
    // lobby.
    ZT_Player xPlayer(101);
    ZT_ClientEntity_PlayerInfo xInfo(101);
    // Team 1, though the lobby record has Bob on team 0. The expected team of 1 therefore can't
    // come from the lobby record.
    xInfo.SetMultiplayerTeam(1);
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    ZT_Multiplayer_ScoreBoard::Test_Reset();
    ZT_Multiplayer_ScoreBoard::Initialise();
    // Cid is added first, which puts Bob in the second row, index 1.
    ZT_Multiplayer_ScoreBoard::AddPlayerToTeam(1, 102);
    ZT_Multiplayer_ScoreBoard::AddPlayerToTeam(1, 101);
    // The place is looked up in rows that have been refreshed, so the end-game copies are updated
    // before the first question.
    ZT_Multiplayer_ScoreBoard::UpdateEndGameScoreboards();
    struct Case
    {
        bool bLobby;
        unsigned int uMode;
        bool bPlace;
    };
    // A place needs both a lobby and the last man standing mode; with either one missing there is
    // none.
    Case const axCases[] = {{false, GAMEMODE_LAST_MAN_STANDING, false}, {true, GAMEMODE_DEATHMATCH, false}, {true, GAMEMODE_LAST_MAN_STANDING, true}};
    for (Case const& rxCase : axCases)
    {
        if (rxCase.bLobby)
            JoinLobby(g_axThreePlayers);
        ZT_Settings::SetGameMode(rxCase.uMode);
        unsigned int uTeam = 9, uIndex = 9;
        EXPECT_EQ(rxCase.bPlace, xHUD.GetLastManStandingPlace(uTeam, uIndex)) << rxCase.bLobby << " " << rxCase.uMode;
        if (rxCase.bPlace)
        {
            EXPECT_EQ(1u, uTeam);
            EXPECT_EQ(1u, uIndex); // the second row of team 1
        }
        Tolva_Lobby_System::Test_Reset();
    }
    // Without the local player's info there is no place.
    ZT_Game_Core::SetLocalPlayer(nullptr);
    // A lobby and the right mode are present again, so the missing local player is the one reason
    // left for the answer no.
    JoinLobby(g_axThreePlayers);
    unsigned int uTeam = 9, uIndex = 9;
    EXPECT_FALSE(xHUD.GetLastManStandingPlace(uTeam, uIndex));
    ZT_Multiplayer_ScoreBoard::Test_Reset();
}

// The server's team requests and joins read the engine lobby; a team change
// moves the lobby player and tells the kill feed.
TEST_F(ZT_LobbyAnswersTest, TheServerReadsLobbyTeamsAndJoinsAndMovesAPlayersTeam)
{
    ZT_Server_Neighbours xServer;
    // Marks that show whether a failed lookup touched its outputs.
    unsigned int uTeams = 9, uTeam = 9;
    EXPECT_FALSE(xServer.CanJoinInProgress());
    EXPECT_FALSE(xServer.GetLobbyTeam(102, uTeams, uTeam));

    HostLobby();
    EXPECT_FALSE(xServer.CanJoinInProgress()) << "the lobby was made without joining in progress";
    // Cid, guid 102, is on team 1 of two teams.
    ASSERT_TRUE(xServer.GetLobbyTeam(102, uTeams, uTeam));
    EXPECT_EQ(2u, uTeams);
    EXPECT_EQ(1u, uTeam);
    EXPECT_FALSE(xServer.GetLobbyTeam(999, uTeams, uTeam));
    EXPECT_EQ(ZT_Multiplayer_Game::GetTeamSwapCooldownTime(), xServer.GetTeamSwapCooldownTime());

    // The kill feed's broadcast to the clients, recorded.
    struct Feed : ZT_Multiplayer_Neighbours
    {
        // Takes the place of the real broadcast and keeps the message for the checks below.
        void SendGameMessage(unsigned int uId, unsigned int, unsigned int, void const* pData, unsigned int uSize) override
        {
            // Copies the payload only when its size is exactly that of the broadcast message, so
            // another message can neither overrun nor partly fill the record.
            if (uSize == sizeof(ZT_ServerBroadcast_Msg))
                std::memcpy(&xSent, pData, uSize);
            uSentId = uId;
        }
        ZT_ServerBroadcast_Msg xSent;
        // Stays 0 until something is sent, which the checks below rely on to see that a broadcast
        // happened.
        unsigned int uSentId = 0;
    } xFeed;
    // Installed around this one call, since the feed is a local object that mustn't be left
    // behind.
    ZT_Multiplayer_Neighbours::Install(&xFeed);
    xServer.ChangeTeam(102, 0);
    ZT_Multiplayer_Neighbours::Install(nullptr);
    ASSERT_TRUE(xServer.GetLobbyTeam(102, uTeams, uTeam));
    EXPECT_EQ(0u, uTeam);
    EXPECT_NE(0u, xFeed.uSentId);
    // The kill feed message carries type 2, the guid of the moved player and the new team.
    EXPECT_EQ(2u, xFeed.xSent.ucType);
    EXPECT_EQ(102u, xFeed.xSent.uGuid);
    EXPECT_EQ(0u, xFeed.xSent.ucTeam);
}

// The multiplayer pages read the engine lobby's players, their records and
// the other player's published states, and publish the local flags.
TEST_F(ZT_LobbyAnswersTest, TheMultiplayerPagesReadTheLobbysPlayersAndPublishTheLocalFlags)
{
    ZT_FrontEnd_Multiplayer_Neighbours xPages;
    EXPECT_FALSE(xPages.HasLobby());
    EXPECT_EQ(0u, xPages.GetLobbyPlayerCount());
    EXPECT_EQ(nullptr, xPages.GetLobbyServerData(0));
    // An index of -1 stands for no local player; 0 would already be the first player in a lobby.
    EXPECT_EQ(-1, xPages.GetLocalLobbyPlayerIndex());
    // With nobody else in a lobby there is no other player whose state could be read.
    EXPECT_FALSE(xPages.IsOtherPlayerFinishingPlaying());

    JoinLobby(g_axThreePlayers);
    EXPECT_TRUE(xPages.HasLobby());
    EXPECT_EQ(3u, xPages.GetLobbyPlayerCount());
    EXPECT_EQ(2u, xPages.GetLobbyTeamCount());
    EXPECT_EQ(8u, xPages.GetLobbyMaxPlayers());
    EXPECT_EQ(static_cast<unsigned int>(TOLVA_LOBBY_STATE_PREGAME), xPages.GetLobbyState());
    EXPECT_EQ(1, xPages.GetLocalLobbyPlayerIndex()) << "Bob";
    ZT_Lobby_Server_Data const* const pxCid = xPages.GetLobbyServerData(2);
    ASSERT_NE(nullptr, pxCid);
    EXPECT_EQ(8u, pxCid->m_usKills);
    // One past the last player gives null rather than an empty record.
    EXPECT_EQ(nullptr, xPages.GetLobbyServerData(3));

    // Ann, the first player that is not this machine's, publishes her states.
    ZT_Lobby_Player_Data xAnn;
    xAnn.m_ucRank = 12;
    xAnn.m_ucLobbyState = 15;
    xAnn.m_uFlags = ZT_Lobby_Player_Data::kuFlagFinishingGame;
    Tolva_Lobby_Player* const pxAnn = Tolva_Lobby_System::GetLobby()->FindPlayerByIndex(0);
    // Written straight into the stored bytes, as if her machine had sent them. The pages have to
    // decode these bytes when asked.
    std::memcpy(pxAnn->GetData().aucClientData, &xAnn, sizeof xAnn);
    EXPECT_EQ(12u, xPages.GetLobbyPlayerRank(0));
    EXPECT_TRUE(xPages.IsOtherPlayerFinishingPlaying());
    // Bob is this machine's player, so the other player is the first one who isn't him: Ann, with
    // state 15.
    EXPECT_EQ(15u, xPages.GetOtherPlayerLobbyState());

    // The flag goes into the local player's own published data, not into Ann's, from which the
    // checks above read.
    xPages.SetLocalPlayerDataFlags(ZT_Lobby_Player_Data::kuFlagFinishingGame);
    EXPECT_NE(0u, ZT_Lobby_Player_Data::GetLocal().m_uFlags & ZT_Lobby_Player_Data::kuFlagFinishingGame);

    // The chat entry's channel is the local player's active text channel.
    xPages.SetActiveChatChannel(2);
    // A channel is held as a bit: channel 2 gives the flag 4 and channel 0 gives 1.
    EXPECT_EQ(1u << 2, Tolva_Chat_System::GetLocalPlayersActiveChannelFlag(TOLVA_CHAT_TYPE_TEXT));
    // The active channel is global chat state, so it is put back to channel 0.
    xPages.SetActiveChatChannel(0);
    EXPECT_EQ(1u, Tolva_Chat_System::GetLocalPlayersActiveChannelFlag(TOLVA_CHAT_TYPE_TEXT));
}

// The front end's load finishes without a connected lobby or with a settled
// one; after an adversarial match it waits for a reason, and a real one
// (the lobby's, else the game's) leaves the lobby.
TEST_F(ZT_LobbyAnswersTest, TheFrontEndsLoadWaitsOnAnAdversarialMatchUntilItEndsInAnError)
{
    // Asks the question the loading screen puts while it waits: may loading finish, given the
    // lobby's state, the mode and the disconnect reason.
    ZT_FrontEnd_Neighbours xStates;
    EXPECT_TRUE(xStates.LobbyAllowsLoadingToFinish()) << "no lobby";
    // One situation and its two results: whether loading may finish and whether asking made the
    // machine leave the lobby.
    struct Case
    {
        char const* szName;
        TOLVA_LOBBY_STATE eState;
        unsigned int uMode;
        int iGameReason;
        bool bFinishes;
        bool bLeaves;
    } const axCases[] = {
        {"a lobby back in its pre-game", TOLVA_LOBBY_STATE_PREGAME, GAMEMODE_TEAM_DEATHMATCH, 0, true, false},
        {"migrating", TOLVA_LOBBY_STATE_MIGRATING_HOSTLOST, GAMEMODE_TEAM_DEATHMATCH, 0, true, false},
        {"after a match, no reason", TOLVA_LOBBY_STATE_POSTGAME, GAMEMODE_TEAM_DEATHMATCH, 0, false, false},
        {"after a match, the player left", TOLVA_LOBBY_STATE_POSTGAME, GAMEMODE_TEAM_DEATHMATCH, 27, false, false},
        {"after a match, the game's error", TOLVA_LOBBY_STATE_POSTGAME, GAMEMODE_TEAM_DEATHMATCH, 5, true, true},
        {"after a co-operative game", TOLVA_LOBBY_STATE_POSTGAME, GAMEMODE_CAMPAIGN, 5, false, false},
    };
    for (Case const& rxCase : axCases)
    {
        // Each case needs a fresh lobby, since a case that leaves its lobby changes its state and
        // error code.
        Tolva_Lobby_System::Test_Reset();
        JoinLobby(g_axThreePlayers);
        ZT_LobbyAnswersTestAccess::SetInitialised(true);   // so that it can be left
        ZT_LobbyAnswersTestAccess::SetState(rxCase.eState);
        ZT_Settings::SetGameMode(rxCase.uMode);
        ZT_Game::SetNetworkDisconnectReason(rxCase.iGameReason);
        EXPECT_EQ(rxCase.bFinishes, xStates.LobbyAllowsLoadingToFinish()) << rxCase.szName;
        // Leaving is seen by the lobby taking over the game's reason as its error code. A reason
        // of 0 is ruled out, as it would equal an error code that was never set.
        EXPECT_EQ(rxCase.bLeaves, Tolva_Lobby_System::GetErrorCode() == rxCase.iGameReason && rxCase.iGameReason != 0)
            << rxCase.szName;
        ZT_LobbyAnswersTestAccess::SetInitialised(false);
    }
    // The disconnect reason is global and would otherwise reach later tests.
    ZT_Game::SetNetworkDisconnectReason(0);
}

// Entering the online menus, only an adversarial host sets its game up: the
// user's own map choice is kept once and then forgotten.
TEST_F(ZT_LobbyAnswersTest, OnlyTheHostOfAnAdversarialGameSetsItUpOnEnteringTheMenus)
{
    ZT_FrontEnd_Neighbours xStates;
    // Stands for a map the user has picked. Setting up a hosted game uses the mark up by clearing
    // it, so the flag shows whether the setup ran.
    ZT_MapRotation::s_bMapIndexSetByUser = true;
    xStates.SetupOnlineHostGame();
    EXPECT_TRUE(ZT_MapRotation::s_bMapIndexSetByUser) << "no lobby hosted";
    HostLobby();
    // Hosting alone is not what is tested: the mode has to be an adversarial one as well before
    // the setup runs.
    ZT_Settings::SetGameMode(GAMEMODE_TEAM_DEATHMATCH);
    xStates.SetupOnlineHostGame();
    EXPECT_FALSE(ZT_MapRotation::s_bMapIndexSetByUser);
    // Leaves the static flag down even if the expectation above failed.
    ZT_MapRotation::s_bMapIndexSetByUser = false;
}

TEST_F(ZT_LobbyAnswersTest, TheSettingsFindLobbyPlayersByGuidAndOnlyTheHostStoresServerData)
{
    ZT_Settings_Neighbours xSettings;
    // Holds one server data record as raw bytes, the form in which the settings read and store it.
    unsigned char aucRecord[ZT_Settings_Neighbours::kuProjectServerDataBytes] = {};
    ZT_Settings_Neighbours::LobbyPlayer xEntry;
    // Without a lobby: nothing.
    EXPECT_FALSE(xSettings.HasLobby());
    EXPECT_EQ(0u, xSettings.GetNumLobbyPlayers());
    EXPECT_FALSE(xSettings.IsLobbyHost());
    EXPECT_FALSE(xSettings.GetProjectServerData(101, aucRecord));
    EXPECT_FALSE(xSettings.FindLobbyPlayer(101, xEntry));
    // No lobby means no chosen skin, which is answered with 0.
    EXPECT_EQ(0u, xSettings.GetChosenSkin(101));

    // A client reads the records but does not store them.
    std::vector<PlayerSpec> axPlayers = g_axThreePlayers;
    JoinLobby(axPlayers);
    EXPECT_TRUE(xSettings.HasLobby());
    EXPECT_EQ(3u, xSettings.GetNumLobbyPlayers());
    EXPECT_FALSE(xSettings.IsLobbyHost());
    ASSERT_TRUE(xSettings.FindLobbyPlayer(101, xEntry));
    EXPECT_EQ(std::wstring(L"Bob"), xEntry.awcName);
    EXPECT_EQ(0u, xEntry.uTeam);
    // The slot is the player's position in the lobby, so Bob, added second, has slot 1.
    EXPECT_EQ(1u, xEntry.uSlot);
    EXPECT_FALSE(xEntry.bHost);
    ASSERT_TRUE(xSettings.FindLobbyPlayer(100, xEntry));
    EXPECT_TRUE(xEntry.bHost);
    EXPECT_FALSE(xSettings.FindLobbyPlayer(999, xEntry));
    ASSERT_TRUE(xSettings.GetProjectServerData(102, aucRecord));
    ZT_Lobby_Server_Data xRecord = ZT_Lobby_Server_Data::FromBytes(aucRecord, sizeof aucRecord);
    EXPECT_EQ(8u, xRecord.m_usKills);
    // Changes the test's own copy; the checks then ask whether the lobby's record took it over.
    xRecord.m_ucLivesUsed = 3;
    xSettings.SetProjectServerData(102, reinterpret_cast<unsigned char const*>(&xRecord));
    ASSERT_TRUE(xSettings.GetProjectServerData(102, aucRecord));
    // Still 0, the value from before: storing on a guest has no effect, although reading works.
    EXPECT_EQ(0u, ZT_Lobby_Server_Data::FromBytes(aucRecord, sizeof aucRecord).m_ucLivesUsed);
    Tolva_Lobby_System::Test_Reset();

    // The host stores a player's record whole.
    HostLobby();
    EXPECT_TRUE(xSettings.IsLobbyHost());
    ASSERT_TRUE(xSettings.GetProjectServerData(102, aucRecord));
    xRecord = ZT_Lobby_Server_Data::FromBytes(aucRecord, sizeof aucRecord);
    xRecord.m_ucLivesUsed = 3;
    xSettings.SetProjectServerData(102, reinterpret_cast<unsigned char const*>(&xRecord));
    ASSERT_TRUE(xSettings.GetProjectServerData(102, aucRecord));
    ZT_Lobby_Server_Data const xStored = ZT_Lobby_Server_Data::FromBytes(aucRecord, sizeof aucRecord);
    EXPECT_EQ(3u, xStored.m_ucLivesUsed);
    // The kills were read with the record and written back with it. Storing replaces the whole
    // record, so a caller has to start from the present one, as done here, to keep the other
    // fields.
    EXPECT_EQ(8u, xStored.m_usKills);
    // Another player's record is untouched.
    ASSERT_TRUE(xSettings.GetProjectServerData(100, aucRecord));
    EXPECT_EQ(0u, ZT_Lobby_Server_Data::FromBytes(aucRecord, sizeof aucRecord).m_ucLivesUsed);
}

TEST_F(ZT_LobbyAnswersTest, TheSettingsReadTheChosenSkinFromThePlayersData)
{
    ZT_Settings_Neighbours xSettings;
    std::vector<PlayerSpec> axPlayers = g_axThreePlayers;
    JoinLobby(axPlayers);
    // Cid published skin 0x1234.
    Tolva_Lobby_Player* const pxCid = Tolva_Lobby_System::GetLobby()->FindPlayerByIndex(2);
    // A record with defaults apart from the skin; it replaces Cid's client data entirely.
    ZT_Lobby_Player_Data xData;
    xData.SetSkinHash(0x1234u);
    unsigned char aucBytes[ZT_Lobby_Player_Data::kuBytes];
    // The lobby takes the data as bytes, so the record is copied into a buffer of its published
    // size first.
    std::memcpy(aucBytes, &xData, sizeof aucBytes);
    pxCid->SetProjectClientData(aucBytes);
    EXPECT_EQ(0x1234u, xSettings.GetChosenSkin(102));
    EXPECT_EQ(0u, xSettings.GetChosenSkin(100));
    // 7 is Bob's network identifier, not a guid, so no player is found and the answer is 0.
    EXPECT_EQ(0u, xSettings.GetChosenSkin(7));
}

TEST_F(ZT_LobbyAnswersTest, AModesScoreIsTheLobbyPlayersRecordByIndex)
{
    JoinLobby(g_axThreePlayers);
    // A new record, so storing it below replaces Cid's kills and wave score too; just the score of
    // 42 matters here.
    ZT_Lobby_Server_Data xRecord;
    xRecord.m_iScore = 42;
    unsigned char aucBytes[ZT_Lobby_Server_Data::kuBytes];
    std::memcpy(aucBytes, &xRecord, sizeof aucBytes);
    Tolva_Lobby_System::GetLobby()->FindPlayerByIndex(2)->SetProjectServerData(aucBytes);
    struct Case
    {
        unsigned int uIndex;
        int iScore;
        unsigned int uGuid;
    };
    // Past the players the mode's fallback statistic (0) answers and the guid is left.
    for (Case const& rxCase : {Case{0, 0, 100}, Case{2, 42, 102}, Case{3, 0, 5}})
    {
        // The mark 5 is replaced by the player's guid when the index names a player and stays as
        // it is for index 3.
        unsigned int uGuid = 5;
        EXPECT_EQ(rxCase.iScore, ZT_GameMode::GetScore(rxCase.uIndex, &uGuid)) << rxCase.uIndex;
        EXPECT_EQ(rxCase.uGuid, uGuid) << rxCase.uIndex;
    }
}

TEST_F(ZT_LobbyAnswersTest, TheLoadoutsOverwatchRoleIsTheLocalLobbyPlayersInOverwatchOnly)
{
    ZT_FrontEnd_Loadout_Neighbours xLoadout;
    struct Case
    {
        bool bLobby;
        unsigned int uMode;
        bool bRole;
        unsigned int uRole;
    };
    // The role is given only when there is a lobby and the mode is overwatch; then it is Bob's 1.
    Case const axCases[] = {{false, GAMEMODE_OVERWATCH, false, 0}, {true, GAMEMODE_DEATHMATCH, false, 0}, {true, GAMEMODE_OVERWATCH, true, 1}};
    for (Case const& rxCase : axCases)
    {
        if (rxCase.bLobby)
            JoinLobby(g_axThreePlayers); // Bob, this machine's player, has role 1
        ZT_Settings::SetGameMode(rxCase.uMode);
        // Starts at 9 while the failing cases expect 0: this call sets its output even when it
        // returns false, so a caller reads role 0.
        unsigned char ucRole = 9;
        EXPECT_EQ(rxCase.bRole, xLoadout.GetOverwatchRole(ucRole)) << rxCase.bLobby << " " << rxCase.uMode;
        EXPECT_EQ(rxCase.uRole, ucRole) << rxCase.bLobby << " " << rxCase.uMode;
        Tolva_Lobby_System::Test_Reset();
    }
}

TEST_F(ZT_LobbyAnswersTest, TheServerSettingsSeeTheLobbyItsHostAndAskForAttributeUpdates)
{
    ZT_FrontEnd_ServerSettings_Neighbours xServer;
    // Drops any attribute request left pending, since the request flag is global.
    ZT_Lobby_System::Test_Reset();
    EXPECT_FALSE(xServer.HasLobby());
    EXPECT_FALSE(xServer.IsLobbyHost());
    JoinLobby(g_axThreePlayers);
    EXPECT_TRUE(xServer.HasLobby());
    EXPECT_FALSE(xServer.IsLobbyHost());
    // The guest's lobby is removed before this machine hosts its own.
    Tolva_Lobby_System::Test_Reset();
    HostLobby();
    EXPECT_TRUE(xServer.HasLobby());
    EXPECT_TRUE(xServer.IsLobbyHost());
    // A request is the game lobby's until its attributes are written.
    xServer.RequestAttributeUpdate();
    EXPECT_TRUE(ZT_Lobby_System::IsAttributesUpdateRequested());
    // Writing the attributes answers the request, so the flag is down afterwards and a new change
    // needs a new request.
    xServer.UpdateLobbyAttributes();
    EXPECT_FALSE(ZT_Lobby_System::IsAttributesUpdateRequested());
    ZT_Lobby_System::Test_Reset();
}

TEST_F(ZT_LobbyAnswersTest, TheTeamBrainsSeeTheLobbyPlayersAssignedGuids)
{
    ZT_Team_BrainNeighbours xBrain;
    // Kept at 5 by each failed lookup, so a guid written by mistake would show.
    unsigned int uGuid = 5;
    EXPECT_FALSE(xBrain.GetLobbyPlayerEntityGuid(0, uGuid));
    JoinLobby(g_axThreePlayers);
    // Cid has no guid assigned yet.
    Tolva_Lobby_System::GetLobby()->FindPlayerByIndex(2)->GetData().ucGuidAssigned = 0;
    struct Case
    {
        unsigned int uIndex;
        bool bFound;
        unsigned int uGuid;
    };
    // Cid's data still holds 102, but without the assigned mark it must not be handed out, so
    // index 2 fails just like index 3, which is past the players.
    for (Case const& rxCase : {Case{0, true, 100}, Case{1, true, 101}, Case{2, false, 5}, Case{3, false, 5}})
    {
        uGuid = 5;
        EXPECT_EQ(rxCase.bFound, xBrain.GetLobbyPlayerEntityGuid(rxCase.uIndex, uGuid)) << rxCase.uIndex;
        EXPECT_EQ(rxCase.uGuid, uGuid) << rxCase.uIndex;
    }
}

TEST_F(ZT_LobbyAnswersTest, TheSpawnSystemsLobbyHostIsThePlayerReportingItselfHost)
{
    // Without a lobby there is no host, and the answer is the special no-guid value rather than 0.
    EXPECT_EQ(ZT_SpawnSystem::kuNoGuid, ZT_SpawnSystem::GetLobbyHostGuid());
    JoinLobby(g_axThreePlayers);
    EXPECT_EQ(100u, ZT_SpawnSystem::GetLobbyHostGuid()); // Ann, on the host's connection
    // Without a host connection and no unique best host, no player is host.
    Tolva_Lobby_System::GetLobby()->SetHostID(9);
    // The players are on connections 1 to 3, so host connection 9 belongs to none of them.
    EXPECT_EQ(ZT_SpawnSystem::kuNoGuid, ZT_SpawnSystem::GetLobbyHostGuid());
}

// Within a respawn protection window a player's actor is protected unless
// its player is the lobby's host; without a lobby nobody is host. The
// window itself never opens by default.
TEST_F(ZT_LobbyAnswersTest, TheLobbyHostsActorIsNeverRespawnProtected)
{
    // Brought up before the actors are made and shut down after the entity system has been reset.
    Tolva_ClassifiedList_System::Initialise();
    struct Window : ZT_ClientActor_DamageNeighbours
    {
        // Holds the protection window open for every actor, which leaves the host check as the one
        // thing that decides.
        bool IsWithinRespawnProtection(ZT_ClientEntity_Actor const&) override { return true; }
    } xWindow;
    ZT_ClientActor_DamageNeighbours xDefault;
    auto* const pxAnn = new ZT_ClientEntity_Actor(ZT_ClientEntity_Actor::kusClassID, 7100);
    // The actor is tied to a lobby player by guid: 100 is Ann and 101 is Bob.
    pxAnn->MakePlayer(100);
    auto* const pxBob = new ZT_ClientEntity_Actor(ZT_ClientEntity_Actor::kusClassID, 7101);
    pxBob->MakePlayer(101);
    // Ann is not the host yet because no lobby exists, so she is protected like anyone else.
    EXPECT_FALSE(xWindow.IsLobbyHost(*pxAnn));
    EXPECT_TRUE(xWindow.IsRespawnProtected(*pxAnn));
    JoinLobby(g_axThreePlayers);
    EXPECT_TRUE(xWindow.IsLobbyHost(*pxAnn)); // Ann, on the host's connection
    EXPECT_FALSE(xWindow.IsRespawnProtected(*pxAnn));
    // Bob is in the same lobby and the same open window but isn't the host, so his protection
    // stays.
    EXPECT_TRUE(xWindow.IsRespawnProtected(*pxBob));
    // With the default neighbours the window is closed, so even a player who isn't the host is
    // unprotected.
    EXPECT_FALSE(xDefault.IsRespawnProtected(*pxBob));
    // The actors are left to the entity system, which is reset while the classified lists still
    // exist.
    Tolva_Entity_System::ResetBeforeLoad();
    Tolva_ClassifiedList_System::Shutdown();
}

// The match publishes the local player's kills byte (outside adversarial
// play the enemies-killed statistic, held to a byte; in adversarial play it
// keeps the byte it has) and the kill-camera flag in this machine's lobby
// data, raising the most kills; its reset clears the kills byte only.
TEST_F(ZT_LobbyAnswersTest, TheMatchPublishesTheLocalKillsAndKillCameraFlag)
{
    struct KillsNeighbours : ZT_Multiplayer_Neighbours
    {
        // Replaces the enemies-killed statistic with a number that each case sets.
        unsigned int GetEnemiesKilled() const override { return uKills; }
        unsigned int uKills = 0;
    } xKills;
    ZT_Multiplayer_Neighbours::Install(&xKills);
    ZT_Multiplayer_Game::Test_Reset();
    // A reference into the static profile: each case writes to the real setting, so the value is
    // saved and put back at the end.
    unsigned int& ruKillCam = ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().m_uBulletCamFrequency;
    unsigned int const uSavedKillCam = ruKillCam;
    JoinLobby(g_axThreePlayers);
    // Starting data with kills 4 and role 1. The 4 is what the adversarial case has to keep, and
    // the role shows that publishing doesn't disturb the other fields.
    ZT_Lobby_Player_Data xStart;
    xStart.m_ucRole = 1;
    xStart.m_ucKills = 4;
    ZT_Lobby_Player_Data::PublishLocal(xStart);
    // The order of the cases matters, because the most kills carry over from one to the next.
    struct Case
    {
        unsigned int uMode, uKills, uKillCam;
        unsigned int uByte, uMaxKills;
        bool bFlag;
    } const axCases[] = {
        {GAMEMODE_DEATHMATCH, 9, 3, 4, 4, true},   // adversarial: the byte is read, not written
        {GAMEMODE_SURVIVAL, 6, 0, 6, 6, false},
        {GAMEMODE_SURVIVAL, 300, 3, 255, 255, true},
        {GAMEMODE_SURVIVAL, 2, 3, 2, 255, true},
    };
    for (Case const& rxCase : axCases)
    {
        ZT_Settings::SetGameMode(rxCase.uMode);
        xKills.uKills = rxCase.uKills;
        ruKillCam = rxCase.uKillCam;
        // Asked for anew in each case; the update that follows has to take the request and clear
        // it.
        ZT_Multiplayer_Game::RequestLocalPlayerLobbyStatsReset();
        ZT_Multiplayer_Game::UpdatePlayerLobbyStats();
        // Read back from the lobby data, so the check covers what the other machines would be
        // sent, not a private copy.
        ZT_Lobby_Player_Data const xNow = ZT_Lobby_Player_Data::GetLocal();
        // 300 enemies are held at 255, because a plain cast to a byte would wrap to 44.
        EXPECT_EQ(xNow.m_ucKills, rxCase.uByte) << rxCase.uKills;
        EXPECT_EQ((xNow.m_uFlags & ZT_Lobby_Player_Data::kuFlagKillCamOption) != 0, rxCase.bFlag) << rxCase.uKills;
        // The maximum goes 4, 6, 255 and stays 255 in the last case, where the byte itself falls
        // to 2.
        EXPECT_EQ(ZT_Multiplayer_Game::GetMaxKills(), rxCase.uMaxKills) << rxCase.uKills;
        EXPECT_FALSE(ZT_Multiplayer_Game::IsLocalPlayerLobbyStatsResetRequested());
        EXPECT_EQ(xNow.m_ucRole, 1u);
    }
    ZT_Multiplayer_Game::ResetClientAuthPlayerData();
    EXPECT_EQ(ZT_Lobby_Player_Data::GetLocal().m_ucKills, 0u);
    // The kill-camera flag set by the last case must outlive the reset, which touches the kills
    // byte alone.
    EXPECT_NE(ZT_Lobby_Player_Data::GetLocal().m_uFlags & ZT_Lobby_Player_Data::kuFlagKillCamOption, 0u);
    ruKillCam = uSavedKillCam;
    // Clears the published data that this test has built up.
    ZT_Lobby_Player_Data::PublishLocal(ZT_Lobby_Player_Data());
    ZT_Multiplayer_Game::Test_Reset();
    ZT_Multiplayer_Neighbours::Install(nullptr);
}

// The statistics publish the local rank byte (held to a byte); the HUD reads
// each lobby player's rank: the killer's for the kill display (at least 1,
// with the rank's name and icon) and the victim's for the shot score; the
// match sees each player's microphone; the spawn managers count the lobby.
TEST_F(ZT_LobbyAnswersTest, RanksMicrophonesAndTheLobbysCountAreRead)
{
    ZT_StatTracker_Neighbours xStats;
    ZT_HUD_EventNeighbours xHUD;
    ZT_HUD_ShotScoreNeighbours xShots;
    ZT_SpawnManager_Neighbours xSpawns;
    // Starts at a value that no lobby in this file reaches, so a count that wasn't written can't
    // pass for a real one.
    unsigned int uCount = 99;
    int iRank = -1;
    EXPECT_FALSE(xSpawns.GetLobbyPlayerCount(uCount));
    EXPECT_FALSE(xHUD.GetKillerFacts(102, 0).bInLobby);
    EXPECT_FALSE(xShots.GetLobbyRank(102, iRank));
    EXPECT_FALSE(xStats.HasLobby());

    JoinLobby(g_axThreePlayers);
    EXPECT_TRUE(xStats.HasLobby());
    ASSERT_TRUE(xSpawns.GetLobbyPlayerCount(uCount));
    EXPECT_EQ(uCount, 3u);
    // 12 passes unchanged and 300 is held at 255, the most a byte can carry.
    for (unsigned int uRank : {12u, 300u})
    {
        xStats.PublishLocalLobbyRank(uRank);
        EXPECT_EQ(xStats.GetLocalLobbyRank(), uRank > 255 ? 255u : uRank);
        EXPECT_EQ(ZT_Lobby_Player_Data::GetLocal().m_ucRank, uRank > 255 ? 255u : uRank);
    }
    // Puts the local rank back to its default, so the rank checks below see just the rank given to
    // Cid.
    ZT_Lobby_Player_Data::PublishLocal(ZT_Lobby_Player_Data());

    Tolva_Lobby_Player* const pxCid = Tolva_Lobby_System::GetLobby()->FindPlayerByGuid(102);
    ASSERT_NE(nullptr, pxCid);
    // Starts from Cid's present data so that everything but the rank is kept when the record is
    // stored again.
    ZT_Lobby_Player_Data xCid = ZT_Lobby_Player_Data::FromBytes(pxCid->GetData().aucClientData, 20);
    xCid.m_ucRank = 7;
    unsigned char aucCid[20];
    std::memcpy(aucCid, &xCid, sizeof aucCid);
    pxCid->SetProjectClientData(aucCid);
    // Set directly in the engine's player data, as the microphone state is not part of the game's
    // own record.
    pxCid->GetData().aucMicrophone[0] = 1;
    // Cid shows his rank 7. Ann never published one, so her 0 is raised to 1 for the kill display.
    // Guid 555 is nobody's and yields 0.
    struct Row
    {
        unsigned int uGuid;
        bool bInLobby;
        unsigned int uKillerRank;
    } const axRows[] = {{102, true, 7}, {100, true, 1}, {555, false, 0}};
    for (Row const& rxRow : axRows)
    {
        // The facts for the kill display go by the killer's guid and come back as a copy.
        ZT_HUD_EventNeighbours::KillerFacts const xFacts = xHUD.GetKillerFacts(rxRow.uGuid, 0);
        EXPECT_EQ(xFacts.bInLobby, rxRow.bInLobby) << rxRow.uGuid;
        EXPECT_EQ(xFacts.uRank, rxRow.uKillerRank) << rxRow.uGuid;
        if (rxRow.bInLobby)
            EXPECT_EQ(xFacts.uRankNameHash, ZT_StatTracker::GetRankNameHash(static_cast<unsigned char>(rxRow.uKillerRank)));
        iRank = -1;
        // Unlike the kill display, the shot score gets the rank as published: Ann's is 0 here, not
        // 1. The return value tells a rank of 0 from a player who isn't in the lobby.
        EXPECT_EQ(xShots.GetLobbyRank(rxRow.uGuid, iRank), rxRow.bInLobby) << rxRow.uGuid;
        if (rxRow.bInLobby)
            EXPECT_EQ(iRank, rxRow.uGuid == 102 ? 7 : 0);
    }
    ZT_Multiplayer_LobbyPlayer xPlayer;
    ASSERT_TRUE(m_xMatch.FindLobbyPlayer(102, xPlayer));
    EXPECT_TRUE(xPlayer.bMicAttached);
    ASSERT_TRUE(m_xMatch.FindLobbyPlayer(100, xPlayer));
    EXPECT_FALSE(xPlayer.bMicAttached);
}

// The score messages' fields of the server data: a scoring award raises the
// awarding player's score, total points and wave score and sets every
// player's copy of that team's score; the scoreboard XP goes to the score
// only in score mode 1; a challenge bonus goes to every player's score,
// wave challenge bonus and own team's score.
TEST_F(ZT_LobbyAnswersTest, TheStatisticsWriteTheScoreFieldsOfTheLobbysServerData)
{
    ZT_StatTracker_Neighbours xStats;
    // The wave index the statistics work with, held to the last slot so that the arrays read below
    // are never indexed past their end.
    unsigned int const uWave = std::min(ZT_StatTracker_ConsoleNeighbours::Get().GetHUDWaveIndex(), ZT_Lobby_Server_Data::kuWaves - 1);
    // Without a lobby the local record takes them (its team 0 for the team).
    ZT_Lobby_Server_Data& rxLocal = ZT_Lobby_Server_Data::s_xLocalPlayerSurvivalScores;
    // The local record is static, so its contents are saved here and restored once this part is
    // done.
    ZT_Lobby_Server_Data const xSavedLocal = rxLocal;
    rxLocal = ZT_Lobby_Server_Data();
    // The pointer leads to the record itself, not to a copy, so the additions below can be checked
    // through the reference.
    EXPECT_EQ(xStats.GetLocalSurvivalScores(), reinterpret_cast<unsigned char*>(&rxLocal));
    xStats.AddLocalRecordXP(20, 3);
    xStats.AddLocalRecordScore(4);
    xStats.AddLocalRecordChallengeBonus(2);
    // The three calls add up differently in each field: the score is 20 + 2, so the plain score
    // award of 4 stays out of it.
    EXPECT_EQ(rxLocal.m_iScore, 22);
    EXPECT_EQ(rxLocal.m_iTotalPoints, 20);
    // 3 from the XP call and 4 from the score call; the challenge bonus does not count for the
    // wave.
    EXPECT_EQ(rxLocal.m_aiWaveScores[uWave], 7);
    // 20 + 4 + 2: all three calls raise the team's score.
    EXPECT_EQ(rxLocal.m_aiTeamScores[0], 26);
    EXPECT_EQ(rxLocal.m_ausChallengeBonus[uWave], 2u);
    rxLocal = xSavedLocal;

    JoinLobby(g_axThreePlayers);
    ZT_Settings::SetGameMode(GAMEMODE_SURVIVAL);
    // Decodes a player's present server data on each call, so every check sees the lobby's latest
    // bytes. The guid must belong to a lobby player, as the result of the search is used directly.
    auto const Server = [](unsigned int uGuid) {
        Tolva_Lobby_Player const* const pxPlayer = Tolva_Lobby_System::GetLobby()->FindPlayerByGuid(uGuid);
        return ZT_Lobby_Server_Data::FromBytes(pxPlayer->GetData().aucServerData, 336);
    };
    // Taken before the award, since the wave score depends on which slot the wave index names: 90
    // in slot 0, nothing in another.
    int const iWaveBefore = Server(101).m_aiWaveScores[uWave];
    // The 10 goes to the score, the wave and the team; the 25 goes to the total points alone.
    xStats.AddLobbyPlayerScore(101, 10, 25, true);
    EXPECT_EQ(Server(101).m_iScore, 10);
    EXPECT_EQ(Server(101).m_iTotalPoints, 25);
    EXPECT_EQ(Server(101).m_aiWaveScores[uWave], iWaveBefore + 10);
    for (unsigned int uGuid : {100u, 101u, 102u})
        EXPECT_EQ(Server(uGuid).m_aiTeamScores[0], 17) << "Bob's team 0 score 7, raised by 10: " << uGuid;
    EXPECT_EQ(Server(102).m_aiTeamScores[1], 12) << "the other team's score is kept";
    xStats.AddLobbyPlayerScore(555, 10, 25, true); // no such player: nothing

    // Goes to all players at once, each adding 5 to the own team's score: Ann's copy of team 0
    // rises from 17 to 22 and Cid's copy of team 1 from 12 to 17.
    xStats.AddLobbyChallengeBonus(5);
    EXPECT_EQ(Server(100).m_iScore, 5);
    EXPECT_EQ(Server(100).m_ausChallengeBonus[uWave], 5u);
    EXPECT_EQ(Server(100).m_aiTeamScores[0], 22);
    EXPECT_EQ(Server(102).m_aiTeamScores[1], 17);
    EXPECT_EQ(Server(102).m_aiTeamScores[0], 17) << "another team's copy is not the player's own team";

    // Cid already has the 5 from the bonus, so the XP is checked as a difference.
    int const iScoreBefore = Server(102).m_iScore;
    xStats.AddLobbyPlayerXP(102, 30, 4);
    EXPECT_EQ(Server(102).m_iTotalPoints, 30);
    // The expectation asks the mode's rules itself: the 30 counts towards the score in score mode
    // 1 and otherwise reaches the total points alone.
    EXPECT_EQ(Server(102).m_iScore, iScoreBefore + (ZT_Settings::GetGameModeRules().GetScoreMode() == 1 ? 30 : 0));

    unsigned char aucData[336] = {};
    EXPECT_TRUE(xStats.GetLobbyServerData(102, aucData));
    EXPECT_EQ(ZT_Lobby_Server_Data::FromBytes(aucData, 336).m_iTotalPoints, 30);
    // For a guid outside the lobby the call reports failure.
    EXPECT_FALSE(xStats.GetLobbyServerData(555, aucData));
}
TEST_F(ZT_LobbyAnswersTest, AnAttacksScoreAndAssistsReachTheAttackersBlockAndTheTeamsCopies)
{
    ZT_StatTracker_Neighbours xStats;
    // Same clamped slot as the statistics use, so the wave kills are looked for where they were
    // added.
    unsigned int const uWave = std::min(ZT_StatTracker_ConsoleNeighbours::Get().GetHUDWaveIndex(), ZT_Lobby_Server_Data::kuWaves - 1);
    using Score = ZT_StatTracker_Neighbours::AttackScore;
    // An attack with every kind of effect: score, kills, wave kills, a shot distance in tenths, a
    // victim out of lives and a team total.
    Score xKill;
    xKill.m_iScore = 10;
    xKill.m_uKills = 2;
    xKill.m_uWaveKills = 3;
    xKill.m_iDistanceTenths = 155;
    xKill.m_bLivesExhausted = true;
    xKill.m_bTeamTotal = true;
    // Without a lobby only survival keeps the attack, in the local record.
    ZT_Lobby_Server_Data& rxLocal = ZT_Lobby_Server_Data::s_xLocalPlayerSurvivalScores;
    ZT_Lobby_Server_Data const xSavedLocal = rxLocal;
    rxLocal = ZT_Lobby_Server_Data();
    ZT_Settings::SetGameMode(GAMEMODE_TEAM_DEATHMATCH);
    xStats.AddAttackToServerData(101, xKill);
    // In a team mode without a lobby there is nowhere to keep the attack, so the local record
    // stays empty.
    EXPECT_EQ(0, rxLocal.m_iScore);
    ZT_Settings::SetGameMode(GAMEMODE_SURVIVAL);
    xStats.AddAttackToServerData(101, xKill);
    EXPECT_EQ(10, rxLocal.m_iScore);
    // The wave kills have a count of their own: 3 here, although the attack's kills are 2.
    EXPECT_EQ(3u, rxLocal.m_aucWaveKills[uWave]);
    EXPECT_EQ(0, rxLocal.m_aiTeamScores[0]) << "no lobby players to copy a team total to";
    rxLocal = xSavedLocal;

    JoinLobby(g_axThreePlayers);
    // As before, a fresh decoding of the player's stored bytes for each check.
    auto const Server = [](unsigned int uGuid) {
        return ZT_Lobby_Server_Data::FromBytes(Tolva_Lobby_System::GetLobby()->FindPlayerByGuid(uGuid)->GetData().aucServerData, 336);
    };
    // The same attack from nearer, without the exhausted lives and the team total, so that the
    // fields depending on those two marks must stand still.
    Score xShort = xKill;
    xShort.m_iDistanceTenths = 100;
    xShort.m_bLivesExhausted = false;
    xShort.m_bTeamTotal = false;
    struct Row
    {
        Score xScore;
        int iScore;
        unsigned int uKills, uWaveKills, uLongest, uTotal, uEliminations;
        int iTeam0Copy; // every player's copy of team 0's score
    };
    // Bob starts with 5 kills and a team score of 7. The first attack gives 5 + 2 kills and 7 + 10
    // for the team. The second adds 10, 2 and 3 again, keeps the longest shot at 155 because 100
    // is shorter, and sums the distances to 255.
    for (Row const& rxRow : {Row{xKill, 10, 7, 3, 155, 155, 1, 17}, Row{xShort, 20, 9, 6, 155, 255, 1, 17}})
    {
        xStats.AddAttackToServerData(101, rxRow.xScore); // Bob, team 0
        ZT_Lobby_Server_Data const xBob = Server(101);
        EXPECT_EQ(rxRow.iScore, xBob.m_iScore);
        EXPECT_EQ(rxRow.uKills, xBob.m_usKills) << "5 before";
        EXPECT_EQ(rxRow.uWaveKills, xBob.m_aucWaveKills[uWave]);
        EXPECT_EQ(rxRow.uLongest, xBob.m_uLongestShotTenths) << "the longest is kept";
        EXPECT_EQ(rxRow.uTotal, xBob.m_uTotalShotTenths);
        // Rises by one for the attack that used up the victim's lives and stays at 1 for the
        // other.
        EXPECT_EQ(rxRow.uEliminations, xBob.m_ucModeCounterA);
        for (unsigned int uGuid : {100u, 101u, 102u})
            EXPECT_EQ(rxRow.iTeam0Copy, Server(uGuid).m_aiTeamScores[0]) << uGuid;
    }
    EXPECT_EQ(0, Server(100).m_iScore) << "a team-mate's own score is not the attacker's";
    xStats.AddAttackToServerData(555, xKill); // no such lobby player: nothing
    // Still 20 after an attack credited to a guid that isn't in the lobby.
    EXPECT_EQ(20, Server(101).m_iScore);

    struct Assist
    {
        bool bTag, bDamage;
        unsigned int uAssists, uTagAssists;
    };
    // The counts run on from case to case: a tag raises the tag assists, damage raises the
    // assists, both raise both, and neither changes nothing.
    for (Assist const& rxCase : {Assist{true, false, 0, 1}, Assist{false, true, 1, 1}, Assist{true, true, 2, 2}, Assist{false, false, 2, 2}})
    {
        xStats.AddLobbyAssists(102, rxCase.bTag, rxCase.bDamage, true);
        EXPECT_EQ(rxCase.uAssists, Server(102).m_ucAssists) << rxCase.bTag << rxCase.bDamage;
        EXPECT_EQ(rxCase.uTagAssists, Server(102).m_ucTagAssists) << rxCase.bTag << rxCase.bDamage;
    }
    xStats.AddLobbyAssists(555, true, true, false); // no such player: nothing

    // The HUD's new-longest-shot notice reads the lobby's tenths.
    ZT_HUD_EventNeighbours xEvents;
    float fShot = -1.0f;
    EXPECT_TRUE(xEvents.GetLobbyLongestShot(101, fShot));
    // The value stays in tenths: 155 is handed on as 155.0, not turned into 15.5.
    EXPECT_EQ(155.0f, fShot);
    EXPECT_FALSE(xEvents.GetLobbyLongestShot(555, fShot)) << "not in the lobby";

    // The score-limit ribbon's limit is the game settings'.
    unsigned int const uSavedLimit = ZT_Settings::s_xGame.m_uScoreLimit;
    // Includes 0, which must be passed on as it is and not replaced by some default.
    for (unsigned int uLimit : {0u, 750u})
    {
        ZT_Settings::s_xGame.m_uScoreLimit = uLimit;
        EXPECT_EQ(static_cast<int>(uLimit), xStats.GetScoreLimit());
    }
    ZT_Settings::s_xGame.m_uScoreLimit = uSavedLimit;
}

TEST_F(ZT_LobbyAnswersTest, TheFocusLinesPlayerNameIsTheProfilesWithoutALobbyAndNoneForAnActorOutsideIt)
{
    ZT_Tagging_Neighbours xTagging;
    // Deliberately short, so that a long profile name has to be cut: room for 7 characters and the
    // terminator.
    wchar_t awcName[8];
    EXPECT_FALSE(xTagging.GetPlayerName(5515, awcName, 0)) << "no room";
    ASSERT_TRUE(xTagging.GetPlayerName(5515, awcName, 8));
    // The expected name is cut to the same 7 characters, so the check holds whatever the profile's
    // name is.
    EXPECT_EQ(std::wstring(ZT_PlayerProfile::GetLocalPlayerName()).substr(0, 7), std::wstring(awcName)) << "cut to the room";
    JoinLobby(g_axThreePlayers);
    // From here on a lobby is held and its system is up, so the name must come from the actor with
    // that guid, and there is none.
    Tolva_Lobby_System::Initialise();
    EXPECT_FALSE(xTagging.GetPlayerName(5515, awcName, 8)) << "no client actor of that guid";
}

TEST_F(ZT_LobbyAnswersTest, TheSurvivalStatisticsReadAndStoreTheLobbyPlayersBlocksInLobbyOrder)
{
    ZT_StatTracker_SurvivalNeighbours xSurvival;
    ZT_StatTracker_ConsoleNeighbours xConsole;
    // 336 bytes is the size of a player's server data block, the unit in which these calls read
    // and store.
    unsigned char aucBlock[336] = {};
    // Without a lobby: no players, no blocks, guid 999; the callers use the local record.
    EXPECT_EQ(0u, xSurvival.GetNumLobbyPlayers());
    EXPECT_FALSE(xSurvival.IsLobbyPlayerLocal(0));
    EXPECT_FALSE(xSurvival.GetLobbyPlayerBlock(0, aucBlock));
    xSurvival.SetLobbyPlayerBlock(0, aucBlock); // nothing to store into
    // 999 is the answer for no local player. It is a plain number, so callers have to know it
    // rather than test for 0.
    EXPECT_EQ(999u, xSurvival.GetLocalPlayerGuid());
    EXPECT_FALSE(xConsole.GetFirstLobbyPlayerServerData(aucBlock));

    JoinLobby(g_axThreePlayers);
    EXPECT_EQ(3u, xSurvival.GetNumLobbyPlayers());
    EXPECT_EQ(101u, xSurvival.GetLocalPlayerGuid()) << "Bob is this machine's player";
    struct Row
    {
        unsigned int uPlayer;
        bool bLocal;
        bool bBlock;
        std::int32_t iWaveScore;
    };
    // Players are numbered in the order they joined the lobby. Bob at index 1 is the local one,
    // and index 3 is past the last.
    for (Row const& rxRow : {Row{0, false, true, 40}, Row{1, true, true, 90}, Row{2, false, true, 60}, Row{3, false, false, 0}})
    {
        // Cleared for each row: the failing call for index 3 leaves the buffer alone, and without
        // this the wave score of 60 read for Cid would still be there.
        std::memset(aucBlock, 0, sizeof aucBlock);
        EXPECT_EQ(rxRow.bLocal, xSurvival.IsLobbyPlayerLocal(rxRow.uPlayer)) << rxRow.uPlayer;
        EXPECT_EQ(rxRow.bBlock, xSurvival.GetLobbyPlayerBlock(rxRow.uPlayer, aucBlock)) << rxRow.uPlayer;
        EXPECT_EQ(rxRow.iWaveScore, ZT_Lobby_Server_Data::FromBytes(aucBlock, 336).m_aiWaveScores[0]) << rxRow.uPlayer;
    }
    // A block stored back reaches that player's server data only.
    ASSERT_TRUE(xSurvival.GetLobbyPlayerBlock(2, aucBlock));
    // One byte is changed as a mark that can be followed into the lobby's stored data.
    aucBlock[328] = 7;
    xSurvival.SetLobbyPlayerBlock(2, aucBlock);
    xSurvival.SetLobbyPlayerBlock(3, aucBlock); // past the players: nothing
    EXPECT_EQ(7u, Tolva_Lobby_System::GetLobby()->FindPlayerByGuid(102)->GetData().aucServerData[328]);
    // Ann's block must not carry the mark, which shows that the store went to the index given.
    EXPECT_EQ(0u, Tolva_Lobby_System::GetLobby()->FindPlayerByGuid(100)->GetData().aucServerData[328]);
    // The wave-bonus commands read the first lobby player's (Ann's) data.
    ASSERT_TRUE(xConsole.GetFirstLobbyPlayerServerData(aucBlock));
    EXPECT_EQ(40, ZT_Lobby_Server_Data::FromBytes(aucBlock, 336).m_aiWaveScores[0]);
}

TEST_F(ZT_LobbyAnswersTest, TheStatisticsMatchResultIsTheLocalLobbyPlayersScoreAndTheMatchsEnd)
{
    ZT_StatTracker_SurvivalNeighbours xSurvival;
    // Winner, end state and manual exit are global, so the scoreboard and the match are reset
    // before the first question and again at the end.
    ZT_Multiplayer_ScoreBoard::Test_Reset();
    ZT_Multiplayer_Game::Test_Reset();
    EXPECT_EQ(0, xSurvival.GetMatchResult().m_iScore) << "no lobby player";
    JoinLobby(g_axThreePlayers);
    // Starts from Bob's stored data and changes the score alone, then writes the whole block back.
    ZT_Lobby_Server_Data xBob = ZT_Lobby_Server_Data::FromBytes(Tolva_Lobby_System::GetLobby()->FindPlayerByGuid(101)->GetData().aucServerData, 336);
    xBob.m_iScore = 35;
    unsigned char aucBytes[336];
    std::memcpy(aucBytes, static_cast<void const*>(&xBob), sizeof aucBytes);
    Tolva_Lobby_System::GetLobby()->FindPlayerByGuid(101)->SetProjectServerData(aucBytes);
    ZT_Settings::SetGameMode(GAMEMODE_TEAM_DEATHMATCH);
    struct Case
    {
        ZT_Team_Index eWinner;
        unsigned int uEndState;
        bool bManual;
        bool bDraw;
    };
    // No winning team means a draw. The end state and the manual exit vary with the rows to show
    // that they are passed on as they are.
    for (Case const& rxCase : {Case{ZT_Multiplayer_ScoreBoard::kuNoTeam, 4, false, true}, Case{0, 3, true, false}, Case{1, 10, false, false}})
    {
        // All three sources are set before the result is asked for, as it gathers them at that
        // moment.
        ZT_Multiplayer_ScoreBoard::SetWinningTeam(rxCase.eWinner);
        ZT_Multiplayer_Game::SetEndGameState(rxCase.uEndState);
        ZT_Core::SetManualExitGame(rxCase.bManual);
        ZT_StatTracker_SurvivalNeighbours::MatchResult const xResult = xSurvival.GetMatchResult();
        EXPECT_EQ(35, xResult.m_iScore) << "Bob's, this machine's";
        EXPECT_EQ(rxCase.bDraw, xResult.m_bDraw) << rxCase.eWinner;
        EXPECT_EQ(static_cast<int>(rxCase.uEndState), xResult.m_iEndGameState);
        EXPECT_EQ(rxCase.bManual, xResult.m_bExitedManually);
        // A win is ruled out for a draw only; the other rows leave it unchecked.
        if (rxCase.bDraw)
            EXPECT_FALSE(xResult.m_bWon) << "nobody wins a draw";
        EXPECT_FALSE(xResult.m_bLeaderScore) << "a team mode has no leader score";
    }
    ZT_Core::SetManualExitGame(false);
    ZT_Multiplayer_ScoreBoard::Test_Reset();
    ZT_Multiplayer_Game::Test_Reset();
}

TEST_F(ZT_LobbyAnswersTest, TheStatisticsRoundAndTheHUDsWaveAreTheCurrentModes)
{
    // Drops the mode object's earlier round and wave, so the test starts from a new one and leaves
    // none behind at the end.
    ZT_GameMode_System::Test_Reset();
    ZT_Settings::SetGameMode(GAMEMODE_SURVIVAL);
    ZT_GameMode* const pxMode = ZT_GameMode_System::GetGameMode(GAMEMODE_SURVIVAL);
    // The mode object is used directly below, so the test stops here if there is none.
    ASSERT_NE(nullptr, pxMode);
    ZT_StatTracker_SurvivalNeighbours xSurvival;
    // Round 0, before the first, is reported as 1, so rounds 0 and 1 give the same answer; from
    // there on the number is passed on.
    for (auto const [uRound, uExpected] : {std::pair{0u, 1u}, std::pair{1u, 1u}, std::pair{4u, 4u}})
    {
        pxMode->SetRoundNumber(uRound);
        EXPECT_EQ(uExpected, xSurvival.GetRoundNumber()) << "round " << uRound << " (0: before the first)";
    }
    // The HUD's wave-complete page follows the mode's wave state.
    ZT_Actor_HUDHandler_Neighbours xHUD;
    for (bool bComplete : {true, false})
    {
        pxMode->SetWaveComplete(bComplete);
        EXPECT_EQ(bComplete, xHUD.IsWaveComplete());
    }
    // The per-wave tables' index is the mode's wave, clamped to 15 waves.
    for (auto const [uWave, iIndex] : {std::pair{0u, 0}, std::pair{3u, 2}, std::pair{40u, 14}})
    {
        pxMode->SetCurrentWave(uWave);
        EXPECT_EQ(iIndex, ZT_Actor_HUDEventDisplays::GetClampedWaveNumberArrayIndex()) << "wave " << uWave;
    }
    ZT_GameMode_System::Test_Reset();
}

// The game's lobby layer with the engine lobby's defaults, save that the
// "Menu" texts are the test's and nothing is installed in the engine.
class MenuTexts : public ZT_Lobby_Neighbours
{
public:
    // Reports the engine's lobby system as ready without starting it, so the game's lobby system
    // can be initialised on its own.
    bool IsLobbySystemInitialised() const override { return true; }
    // Left empty, like the callback hook below, so that initialising the game's lobby system
    // changes nothing in the engine.
    void ConfigureEngineLobby() override {}
    void InstallCallbacks(bool) override {}
    wchar_t const* GetMenuText(unsigned int uHash) const override
    {
        // The result points into the list, so it is valid until the list changes. That is why a
        // test can clear the list to see who kept a copy.
        for (auto const& rxText : m_axTexts)
            if (rxText.first == uHash)
                return rxText.second.c_str();
        return nullptr;
    }
    // Pairs of text hash and text, filled by each test; a hash that isn't listed has no text.
    std::vector<std::pair<unsigned int, std::wstring>> m_axTexts;
};

TEST_F(ZT_LobbyAnswersTest, TheTeamNamesAreCopiedIntoTheEngineLobby)
{
    MenuTexts xTexts;
    xTexts.m_axTexts = {{0x0584D555u, L"Rangers"}, {0xF558E5DEu, L"Raiders"}};
    // The lobby system asks the installed layer for its texts. The layer is a local object, so it
    // is uninstalled before the test returns.
    ZT_Lobby_Neighbours::Install(&xTexts);
    ZT_Lobby_System::SetupTeamNames(); // no lobby: nothing to name
    JoinLobby(g_axThreePlayers);
    ZT_Lobby_System::SetupTeamNames();
    // The lobby keeps its own copies: the texts may go away.
    xTexts.m_axTexts.clear();
    EXPECT_EQ(std::wstring(L"Rangers"), m_xMatch.GetTeamName(0));
    EXPECT_EQ(std::wstring(L"Raiders"), m_xMatch.GetTeamName(1));
    // The lobby has two teams, so index 2 has no name and gives an empty string.
    EXPECT_EQ(std::wstring(), m_xMatch.GetTeamName(2));
    // A missing text leaves the team unnamed.
    ZT_Lobby_System::SetupTeamNames();
    // The second setup overwrites the earlier name instead of keeping it when no text is found.
    EXPECT_EQ(std::wstring(), m_xMatch.GetTeamName(0));
    ZT_Lobby_Neighbours::Install(nullptr);
}

TEST_F(ZT_LobbyAnswersTest, TheMessageBoxesReadTheLobbysErrorAndTheGameLobbySystem)
{
    MenuTexts xTexts;
    // The key is built from the disconnect reason, so reason 4 looks for "Lobby_NDR_4". The text
    // of reason 1 serves as the general one.
    xTexts.m_axTexts = {{Tolva_GetHashID("Lobby_NDR_4"), L"Host lost"}, {Tolva_GetHashID("Lobby_NDR_1"), L"Error"}};
    ZT_Lobby_Neighbours::Install(&xTexts);
    ZT_GUIMenu_MessageBox_Neighbours xBoxes;
    EXPECT_FALSE(xBoxes.HasLobby());
    EXPECT_EQ(0, xBoxes.GetLobbyDisconnectReason());
    struct Text
    {
        int iReason;
        wchar_t const* wszText;
    };
    // Reason 4 has its own text. Reason 9 has none and falls back to the text of reason 1, which
    // reason 1 itself finds directly.
    for (Text const& rxCase : {Text{4, L"Host lost"}, Text{9, L"Error"}, Text{1, L"Error"}})
    {
        wchar_t const* const wszText = xBoxes.GetDisconnectReasonText(rxCase.iReason);
        ASSERT_NE(nullptr, wszText) << rxCase.iReason;
        EXPECT_EQ(std::wstring(rxCase.wszText), wszText) << rxCase.iReason;
    }
    xTexts.m_axTexts.clear();
    // With the general text gone as well there is nothing to fall back to, and the result is null,
    // so a caller has to check it.
    EXPECT_EQ(nullptr, xBoxes.GetDisconnectReasonText(4));

    // The error is cleared only with no lobby active.
    JoinLobby(g_axThreePlayers);
    ZT_LobbyAnswersTestAccess::SetErrorCode(4);
    EXPECT_TRUE(xBoxes.HasLobby());
    EXPECT_EQ(4, xBoxes.GetLobbyDisconnectReason());
    // Has no effect while the lobby exists, so the reason can still be read afterwards.
    xBoxes.ClearLobbyErrorCode();
    EXPECT_EQ(4, xBoxes.GetLobbyDisconnectReason());
    Tolva_Lobby_System::Test_Reset();
    // Set once more so that there is an error to clear, whatever the reset did to the code.
    ZT_LobbyAnswersTestAccess::SetErrorCode(4);
    xBoxes.ClearLobbyErrorCode();
    EXPECT_EQ(0, xBoxes.GetLobbyDisconnectReason());

    // With no lobby left, the network-state box shuts the game lobby system down.
    ASSERT_TRUE(ZT_Lobby_System::Initialise());
    EXPECT_TRUE(xBoxes.IsGameLobbySystemInitialised());
    // The message box is a shared object that looks up its neighbours, so the local ones are set
    // just for this call.
    ZT_GUIMenu_MessageBox_Neighbours::Set(&xBoxes);
    ZT_GUIMenu_MessageBox_Network_State::Get().OnOpen();
    ZT_GUIMenu_MessageBox_Neighbours::Set(nullptr);
    EXPECT_FALSE(xBoxes.IsGameLobbySystemInitialised());
    ZT_Lobby_System::Test_Reset();
    ZT_Lobby_Neighbours::Install(nullptr);
}

TEST_F(ZT_LobbyAnswersTest, TheFrontEndsLoadWaitsForALobbyThatIsNeitherGoneNorSteady)
{
    ZT_FrontEnd_Neighbours xFrontEnd;
    EXPECT_TRUE(xFrontEnd.LobbyAllowsLoadingToFinish()); // no lobby
    JoinLobby(g_axThreePlayers);
    ZT_LobbyAnswersTestAccess::SetInitialised(true);
    // Plain numbers for the modes; the two assertions below make sure that they are of the kind
    // the names say.
    unsigned int const kuCoop = 1, kuDeathmatch = 4;
    ASSERT_FALSE(ZT_GameMode::IsAdversarialMP(kuCoop));
    ASSERT_TRUE(ZT_GameMode::IsAdversarialMP(kuDeathmatch));
    struct Case
    {
        TOLVA_LOBBY_STATE eState;
        unsigned int uGameState, uMode;
        int iGameReason;
        bool bFinish;
    };
    // Loading may finish in a migrating lobby and in a steady pre-game one. It has to wait in a
    // game that is running or ending, and in a lobby that is already being left, unless an
    // adversarial match has failed, which is tested after the loop.
    Case const axCases[] = {
        {TOLVA_LOBBY_STATE_TERMINATING, 0, kuDeathmatch, 5, false},   // neither connected nor gone
        {TOLVA_LOBBY_STATE_MIGRATING_HOSTLOST, 1, kuCoop, 0, true},
        {TOLVA_LOBBY_STATE_PREGAME, 0, kuCoop, 0, true},               // steady, no game
        {TOLVA_LOBBY_STATE_PLAYINGGAME, 1, kuCoop, 5, false},          // a game in progress
        {TOLVA_LOBBY_STATE_ENDINGGAME, 1, kuDeathmatch, 0, false},     // no failure to leave on
        {TOLVA_LOBBY_STATE_ENDINGGAME, 1, kuDeathmatch, 27, false},
        {TOLVA_LOBBY_STATE_ENDINGGAME, 1, kuCoop, 5, false},           // only adversarial matches leave
    };
    for (Case const& rxCase : axCases)
    {
        ZT_LobbyAnswersTestAccess::SetState(rxCase.eState);
        // The lobby's own game state is set apart from the lobby system's state.
        Tolva_Lobby_System::GetLobby()->SetGameState(rxCase.uGameState);
        ZT_Settings::SetGameMode(rxCase.uMode);
        ZT_Game::SetNetworkDisconnectReason(rxCase.iGameReason);
        EXPECT_EQ(rxCase.bFinish, xFrontEnd.LobbyAllowsLoadingToFinish()) << rxCase.eState << " mode " << rxCase.uMode;
        // The question must not change the state in these cases: even those with reason 5 don't
        // make the machine leave.
        EXPECT_EQ(rxCase.eState, Tolva_Lobby_System::GetState());
    }
    // An adversarial match's lobby that failed is left with the game's reason.
    ZT_LobbyAnswersTestAccess::SetState(TOLVA_LOBBY_STATE_ENDINGGAME);
    ZT_Settings::SetGameMode(kuDeathmatch);
    ZT_Game::SetNetworkDisconnectReason(5);
    // Reason 5 in an adversarial match is a real failure, so the call both allows loading to
    // finish and leaves the lobby. Asking is not free of effects here.
    EXPECT_TRUE(xFrontEnd.LobbyAllowsLoadingToFinish());
    EXPECT_EQ(TOLVA_LOBBY_STATE_TERMINATING, Tolva_Lobby_System::GetState());
    EXPECT_EQ(5, Tolva_Lobby_System::GetErrorCode());
    ZT_Game::SetNetworkDisconnectReason(0);
}

TEST_F(ZT_LobbyAnswersTest, TheMainMenusShutDownTheGameLobbySystemLeavingItsLobby)
{
    // Records the reason of each leave instead of leaving, so the number of leaves can be counted.
    struct Leaves final : MenuTexts
    {
        void LeaveLobby(int iReason) override { aiReasons.push_back(iReason); }
        std::vector<int> aiReasons;
    } xLobbyLayer;
    ZT_Lobby_Neighbours::Install(&xLobbyLayer);
    m_xMenus.ShutdownLobby(); // not up: nothing
    EXPECT_TRUE(xLobbyLayer.aiReasons.empty());
    JoinLobby(g_axThreePlayers);
    // The game's lobby system has to be up for the shutdown to do anything, as the first call
    // above shows.
    ASSERT_TRUE(ZT_Lobby_System::Initialise());
    m_xMenus.ShutdownLobby();
    EXPECT_FALSE(ZT_Lobby_System::IsInitialised());
    // One shutdown leaves the lobby exactly once.
    EXPECT_EQ(1u, xLobbyLayer.aiReasons.size());
    // A repeated shutdown finds the system down and must not leave a second time.
    m_xMenus.ShutdownLobby();
    EXPECT_EQ(1u, xLobbyLayer.aiReasons.size());
    ZT_Lobby_System::Test_Reset();
    ZT_Lobby_Neighbours::Install(nullptr);
}

TEST_F(ZT_LobbyAnswersTest, TheLobbyLayersMenuTextsAreTheLocalisedMenuTable)
{
    // The default layer, with no test texts in between, so its answers come from the localised
    // text tables.
    ZT_Lobby_Neighbours const xDefaults;
    EXPECT_EQ(nullptr, xDefaults.GetMenuText(0x0584D555u)); // no table loaded
    auto* const pxPage = new Tolva_HashedLocalisedText_Page(4, 64);
    for (auto const& rxText : {std::pair<unsigned int, wchar_t const*>{0x0584D555u, L"Rangers"}, {0xF558E5DEu, L"Raiders"}})
    {
        // The room is taken from the page itself, with one more character for the terminator.
        wchar_t* const pwcText = pxPage->AllocateChars(static_cast<unsigned int>(std::wcslen(rxText.second) + 1));
        std::wcscpy(pwcText, rxText.second);
        pxPage->AddString(rxText.first, pwcText);
    }
    // Stored under the key from which the default layer reads its menu texts: the lookups that
    // gave null before find the names from here on.
    ASSERT_TRUE(Tolva_HashedLocalisedText::StorePage(0x0033155Fu, pxPage, true));
    EXPECT_EQ(std::wstring(L"Raiders"), xDefaults.GetMenuText(0xF558E5DEu));
    // A loaded table without the wanted hash gives null too, the same answer as no table at all.
    EXPECT_EQ(nullptr, xDefaults.GetMenuText(0x12345678u));
    // The team names the game lobby sets up reach the match (and the HUD).
    JoinLobby(g_axThreePlayers);
    // No test layer is installed here, so the names go the whole way: from the text table through
    // the default layer into the lobby, and from there to the match.
    ZT_Lobby_System::SetupTeamNames();
    EXPECT_EQ(std::wstring(L"Rangers"), m_xMatch.GetTeamName(0));
    EXPECT_EQ(std::wstring(L"Raiders"), m_xMatch.GetTeamName(1));
    // Drops the stored page, so that later tests again start without a menu table.
    Tolva_HashedLocalisedText::Shutdown();
}
} // namespace zt_lobby_answers_test
