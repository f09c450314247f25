// What other systems read of the match flow and the mode by default: the
// co-operative game rule, the kill zones' end of game, the snuff box's
// match time, the survival tally of the server physical objects, the
// message boxes' game state, and the HUD console's match facts.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SnuffBox/ZT_ClientSnuffBox_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_PhysicalObject_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_Zone_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/GUIMenu/ZT_GUIMenu_MessageBox_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ConsoleNeighbours.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player_Manager.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_ScoreBoard.h"
#include "Tests/Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_FakeNeighbours.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace zt_multiplayer_matchreaders_test
{
using namespace zt_multiplayer_fakes;
using Match = ZT_Multiplayer_Game;

// Sets up the match's static state for tests of the default neighbours through which the HUD,
// message boxes, kill zones, snuff box and physical objects read a match. Each test puts facts
// into the fake m_xN, the settings or the current game mode, then asks a default neighbour object
// and compares its answer. The match, scoreboard and modes are shared statics, so SetUp resets
// them and TearDown resets them again for later tests. A test that changes other statics, such as
// the single player flag or the local player, restores them itself.
class ZT_MultiplayerMatchReadersTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        ZT_GameMode_System::Test_Reset();
        // Tests write the time limit into these global settings, so the whole struct is kept here
        // and copied back in TearDown.
        m_xWasGame = ZT_Settings::s_xGame;
        ZT_Multiplayer_Neighbours::Install(&m_xN);
        Match::Test_Reset();
        ZT_Multiplayer_ScoreBoard::Test_Reset();
    }
    void TearDown() override
    {
        ZT_Multiplayer_ScoreBoard::Test_Reset();
        Match::Test_Reset();
        // Uninstalled before the fixture ends, because the installed pointer is to m_xN, which is
        // destroyed with the fixture.
        ZT_Multiplayer_Neighbours::Install(nullptr);
        ZT_Settings::s_xGame = m_xWasGame;
        ZT_GameMode_System::Test_Reset();
        Fixture::TearDown();
    }
    FakeMatchNeighbours m_xN;
    ZT_Game_Settings m_xWasGame;
};

// Three things decide the answer: what SetCOOPGame was told, the mode, and the single and solo
// survival facts. Survival and overwatch count by their mode alone, while the campaign also needs
// its co-op fact. The last row shows that SetCOOPGame(true) outweighs both a team mode and the
// lack of a network.
TEST_F(ZT_MultiplayerMatchReadersTest, ACoopGameIsACoopModeOverTheNetworkButNotSoloSurvival)
{
    struct Case
    {
        unsigned int uMode;
        bool bCampaignCoop, bSingle, bSoloSurvival, bSaid;
        bool bCoop;
    };
    Case const axCases[] = {
        {GAMEMODE_CAMPAIGN, true, false, false, false, true},
        {GAMEMODE_CAMPAIGN, false, false, false, false, false}, // the campaign played alone
        {GAMEMODE_SURVIVAL, false, false, false, false, true},
        {GAMEMODE_OVERWATCH, false, false, false, false, true},
        {GAMEMODE_SURVIVAL, false, true, false, false, false},  // no network
        {GAMEMODE_SURVIVAL, false, false, true, false, false},  // solo survival
        {GAMEMODE_TEAM_DEATHMATCH, false, false, false, false, false},
        {GAMEMODE_TEAM_DEATHMATCH, false, true, false, true, true}, // the session's starter said so
    };
    for (Case const& rxCase : axCases)
    {
        m_xN.m_uMode = rxCase.uMode;
        m_xN.m_bCampaignCoop = rxCase.bCampaignCoop;
        m_xN.m_bSingle = rxCase.bSingle;
        m_xN.m_bSoloSurvival = rxCase.bSoloSurvival;
        // Set on each pass, false included, since the value is static and would otherwise carry
        // over from the row before.
        Match::SetCOOPGame(rxCase.bSaid);
        EXPECT_EQ(rxCase.bCoop, Match::IsCOOPGame()) << rxCase.uMode << " " << rxCase.bCampaignCoop << rxCase.bSingle
                                                     << rxCase.bSoloSurvival << rxCase.bSaid;
    }
    Match::SetCOOPGame(false);
}

// The co-operative game box reads and sets the match's end-game state.
TEST_F(ZT_MultiplayerMatchReadersTest, TheMessageBoxesReadTheMatchsGame)
{
    ZT_GUIMenu_MessageBox_Neighbours xDefault;
    // This flag is a separate static outside s_xGame, so the fixture does not restore it and the
    // test has to.
    bool const bWasSingle = ZT_Settings::s_bIsSinglePlayer;
    struct Case
    {
        bool bSingle, bSaidCoop;
        bool bMultiplayerOrCoop, bCoop;
    };
    // The first two rows differ only in the single player flag, which alone turns the first answer
    // true. In the third, a single player game that was declared co-op gives true for both.
    Case const axCases[] = {
        {true, false, false, false},
        {false, false, true, false},
        {true, true, true, true},
    };
    for (Case const& rxCase : axCases)
    {
        ZT_Settings::s_bIsSinglePlayer = rxCase.bSingle;
        // Without a network the rule says co-op only when SetCOOPGame said so, which leaves
        // bSaidCoop as the one input that decides IsCoOp here.
        m_xN.m_bSingle = true; // the co-operative rule's own test is above
        Match::SetCOOPGame(rxCase.bSaidCoop);
        EXPECT_EQ(rxCase.bMultiplayerOrCoop, xDefault.IsMultiplayerOrCoOp()) << rxCase.bSingle << rxCase.bSaidCoop;
        EXPECT_EQ(rxCase.bCoop, xDefault.IsCoOp()) << rxCase.bSingle << rxCase.bSaidCoop;
    }
    ZT_Settings::s_bIsSinglePlayer = bWasSingle;
    Match::SetCOOPGame(false);

    // The message box side uses a signed state and the match an unsigned one, hence the cast. A
    // fresh match reports kuNotEnded.
    EXPECT_EQ(int(Match::kuNotEnded), xDefault.GetEndGameState());
    xDefault.SetEndGameState(7); // the partner left
    EXPECT_EQ(7u, Match::GetEndGameState());
    // A negative value must not reach the unsigned state, where it would wrap to a huge number.
    // The 7 set before stays.
    xDefault.SetEndGameState(-1); // names no state: kept
    EXPECT_EQ(7, xDefault.GetEndGameState());
    EXPECT_FALSE(xDefault.HasOtherPlayerLeftLobby());
}

// The kill zones stop with the end-of-game data the match received.
TEST_F(ZT_MultiplayerMatchReadersTest, TheKillZonesSeeTheMatchsEndOfGame)
{
    ZT_Zone_Neighbours xDefault;
    EXPECT_FALSE(xDefault.HasEndOfGameArrived());
    // The flag lives in the match, not in xDefault, so the same neighbour object sees the change
    // on its next call.
    Match::SetEndGameMessageReceived();
    EXPECT_TRUE(xDefault.HasEndOfGameArrived());
}

// The snuff box reads the match's time left; an untimed match never runs
// out, so no box holds its end.
TEST_F(ZT_MultiplayerMatchReadersTest, TheSnuffBoxReadsTheMatchTimeLeft)
{
    ZT_ClientSnuffBox_Neighbours xDefault;
    m_xN.m_fStart = 10.0f;
    struct Case
    {
        unsigned int uLimitMins;
        float fNow, fLeft;
    };
    // With a start at 10 s and a limit of 2 minutes the match ends at 130 s. At 70 s, 120 - 60 =
    // 60 s are left; at 130 s exactly 0; at 500 s the result is held at 0 rather than going to
    // -370. Untimed gives a constant 1, which stays above zero.
    Case const axCases[] = {
        {2, 70.0f, 60.0f},
        {2, 130.0f, 0.0f},
        {2, 500.0f, 0.0f},
        {0, 500.0f, 1.0f}, // untimed
    };
    for (Case const& rxCase : axCases)
    {
        // The limit goes into both the settings and the fake so that the two sources agree.
        ZT_Settings::s_xGame.m_uTimeLimitMins = rxCase.uLimitMins;
        m_xN.m_uTimeLimitMins = rxCase.uLimitMins;
        m_xN.m_fServerTime = rxCase.fNow;
        EXPECT_EQ(rxCase.fLeft, xDefault.GetMatchTimeRemaining()) << rxCase.uLimitMins << " " << rxCase.fNow;
    }
}

// The survival tally is the current mode's count of enemies left.
TEST_F(ZT_MultiplayerMatchReadersTest, TheSurvivalTallyIsTheModesEnemiesLeft)
{
    // The tally follows the current mode, so survival must be selected before the counts set on
    // its mode object can show.
    ZT_Settings::SetGameMode(GAMEMODE_SURVIVAL);
    ZT_PhysicalObject_Neighbours xDefault;
    EXPECT_EQ(0, xDefault.GetRemainingEnemyTally());
    ZT_GameMode_System::GetGameMode(GAMEMODE_SURVIVAL)->SetEnemiesRemaining(3);
    EXPECT_EQ(3, xDefault.GetRemainingEnemyTally());
    // Takes a signed change, not a new count: 3 + (-1) = 2.
    ZT_GameMode_System::GetGameMode(GAMEMODE_SURVIVAL)->AdjustEnemiesRemaining(-1);
    EXPECT_EQ(2, xDefault.GetRemainingEnemyTally());
}
// The end-of-level statistics the match sends are the statistics' records,
// packed as they travel (without a local player the guid is 999).
TEST_F(ZT_MultiplayerMatchReadersTest, TheEndLevelStatisticsAreTheStatisticsRecords)
{
    // A default object is asked directly, so the records come from the real statistics and not
    // from the installed fake.
    ZT_Multiplayer_Neighbours xDefault;
    unsigned char aucCampaign[ZT_StatTracker::kuCampaignStatBytes];
    // Filled with a nonzero pattern so that a field the packing left unwritten would not pass as
    // the expected 0.
    std::fill(std::begin(aucCampaign), std::end(aucCampaign), 0xEE);
    xDefault.FillCampaignStats(aucCampaign);
    ZT_StatTracker::LobbyCampaignStatData xCampaign;
    // Asserted, because the fields checked next mean nothing if the bytes do not unpack.
    ASSERT_TRUE(ZT_StatTracker::UnpackCampaignStatData(aucCampaign, sizeof aucCampaign, xCampaign));
    EXPECT_EQ(999u, xCampaign.m_uPlayerGuid);
    EXPECT_EQ(0, xCampaign.m_usRank);
    unsigned char aucSurvival[ZT_StatTracker::kuSurvivalStatBytes];
    std::fill(std::begin(aucSurvival), std::end(aucSurvival), 0xEE);
    xDefault.FillSurvivalStats(aucSurvival, false);
    ZT_StatTracker::LobbySurvivalStatData xSurvival;
    ASSERT_TRUE(ZT_StatTracker::UnpackSurvivalStatData(aucSurvival, sizeof aucSurvival, xSurvival));
    EXPECT_EQ(999u, xSurvival.m_uPlayerGuid);
    EXPECT_EQ(0u, xSurvival.m_usKills);
}

// The HUD's match facts: the settings, the match's timers, the scoreboard,
// the mode's rounds, waves and flags, and the local player's team.
TEST_F(ZT_MultiplayerMatchReadersTest, TheHUDReadsTheMatchTheModeAndTheLocalPlayer)
{
    // The lists must exist before the local player and its info entity are created further down.
    Tolva_ClassifiedList_System::Initialise();
    ZT_Settings::SetGameMode(GAMEMODE_CAPTURE_THE_FLAG);
    ZT_Settings::s_xGame.m_uTimeLimitMins = 10;
    m_xN.m_uMode = GAMEMODE_CAPTURE_THE_FLAG;
    m_xN.m_uTimeLimitMins = 10;
    m_xN.m_fStart = 10.0f;
    m_xN.m_fServerTime = 100.0f;
    ZT_GameMode& rxMode = *ZT_GameMode_System::GetGameMode(GAMEMODE_CAPTURE_THE_FLAG);
    rxMode.SetRoundOver(true, 7.0f);
    rxMode.SetRoundTimeRemaining(42.0f);
    rxMode.SetCurrentWave(3);
    rxMode.SetEnemiesRemaining(5);
    // The two flags get different countdowns so that the checks below can tell which team's flag
    // the HUD shows.
    rxMode.SetFlagRespawnCountdown(0, 4.0f);
    rxMode.SetFlagRespawnCountdown(1, 12.0f);

    ZT_HUD_ConsoleNeighbours xDefault;
    // A copy taken at this moment; later changes need a new GetMatchFacts call, as the team loop
    // makes.
    ZT_HUD_ConsoleNeighbours::MatchFacts xFacts = xDefault.GetMatchFacts();
    EXPECT_EQ(unsigned(GAMEMODE_CAPTURE_THE_FLAG), xFacts.uGameMode);
    EXPECT_EQ(10, xFacts.iTimeLimitMinutes);
    EXPECT_EQ(0, xFacts.iGameState); // no lobby: not running
    EXPECT_FALSE(xFacts.bHasLobby);
    // 10 minutes are 600 s, and 100 - 10 = 90 s have been played, which leaves 510.
    EXPECT_EQ(510.0f, xFacts.fMatchTimeRemaining);
    EXPECT_FALSE(xFacts.bSuddenDeath);
    EXPECT_EQ(ZT_Multiplayer_ScoreBoard::kuNoTeam, xFacts.uWinningTeam);
    EXPECT_TRUE(xFacts.bRoundOver);
    EXPECT_EQ(7.0f, xFacts.fRoundOverTimer);
    EXPECT_EQ(42.0f, xFacts.fRoundTimeRemaining);
    EXPECT_EQ(3u, xFacts.uWaveNumber);
    EXPECT_EQ(5, xFacts.iRemainingEnemies);
    EXPECT_TRUE(xFacts.bFlagMode && xFacts.bAdversarial && !xFacts.bSurvival);
    EXPECT_EQ(0.0f, xFacts.fFlagRespawnTimer); // no local player: no team's flag
    EXPECT_EQ(-1, xFacts.iLMSRemainingLives);
    EXPECT_FALSE(xDefault.HasPlayerInfo());

    ASSERT_NE(nullptr, ZT_Player_Manager::CreateLocalPlayer());
    // Creating the local player also makes its client info, found here under the player's guid.
    ZT_ClientEntity_PlayerInfo* const pxInfo = ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(ZT_Game_Core::GetPlayerGuid(), true);
    ASSERT_NE(nullptr, pxInfo);
    EXPECT_TRUE(xDefault.HasPlayerInfo());
    unsigned int const auTeams[] = {0, 1};
    // Indexed by the local team, and holding the other team's countdown: team 0 sees flag 1's 12
    // s, team 1 sees flag 0's 4 s.
    float const afOtherFlag[] = {12.0f, 4.0f};
    ZT_Multiplayer_Neighbours const xMatchDefault;
    EXPECT_EQ(2u, xMatchDefault.GetLocalPlayerTeam()); // a new info is on no team
    for (unsigned int u = 0; u < 2; ++u)
    {
        pxInfo->SetMultiplayerTeam(auTeams[u]);
        EXPECT_EQ(auTeams[u], xMatchDefault.GetLocalPlayerTeam());
        EXPECT_EQ(afOtherFlag[u], xDefault.GetMatchFacts().fFlagRespawnTimer) << auTeams[u];
        EXPECT_FALSE(xDefault.GetMatchFacts().bLocalTeamIsWinner); // nobody wins yet
    }
    // The fixture knows nothing of the player, entities or lists made here, so they are taken down
    // in this test, with the lists last because the entities are registered in them.
    ZT_Player_Manager::DestroyLocalPlayer();
    ZT_Player_Manager::Test_Reset();
    ZT_Game_Core::SetLocalPlayer(nullptr);
    Tolva_Entity_System::ResetBeforeLoad();
    Tolva_ClassifiedList_System::Shutdown();
}
} // namespace zt_multiplayer_matchreaders_test
