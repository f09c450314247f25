// The rounds of a match: the mode's round number, round start and
// intermission, the rule bytes the start of match carries from the server
// to a joining client, the client's wave and round messages reaching the
// mode by default, the round award, the match time left over timed rounds,
// and the player infos' scoreboard teams.
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Client.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_ScoreBoard.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Team.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Server.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_SpawnSystem.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player_Manager.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"
#include "Tests/Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_FakeNeighbours.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace zt_multiplayer_rounds_test
{
using namespace zt_multiplayer_fakes;
using Board = ZT_Multiplayer_ScoreBoard;
using Match = ZT_Multiplayer_Game;

// The match's fake with round facts set by the test.
class RoundsNeighbours : public FakeMatchNeighbours
{
public:
    bool m_bOwnFacts = false;
    RoundFacts m_xFacts;
    RoundFacts GetRoundFacts() const override { return m_bOwnFacts ? m_xFacts : ZT_Multiplayer_Neighbours::GetRoundFacts(); }
};

class ZT_MultiplayerRoundsTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        Tolva_ClassifiedList_System::Initialise();
        Tolva_Blueprint_System::Initialise();
        ZT_GameMode_System::Test_Reset();
        m_xWasGame = ZT_Settings::s_xGame;
        m_fWasGameStart = ZT_Game_Core::GetGameStartTime();
        UseMode(GAMEMODE_LAST_MAN_STANDING);
        ZT_Multiplayer_Neighbours::Install(&m_xN);
        Match::Test_Reset();
        Board::Test_Reset();
        Board::Initialise();
        Match::Initialise();
        Match::BeginMultiplayerMatch();
        ZT_SpawnSystem::SetRoundNumber(0);
    }
    void TearDown() override
    {
        Tolva_Entity_System::ResetBeforeLoad();
        ZT_SpawnSystem::SetRoundNumber(0);
        Board::Test_Reset();
        Match::Test_Reset();
        ZT_Multiplayer_Neighbours::Install(nullptr);
        ZT_Settings::s_xGame = m_xWasGame;
        // A start of match sets the game's start time: later tests count play time from theirs.
        ZT_Game_Core::SetGameStartTime(m_fWasGameStart);
        ZT_GameMode_System::Test_Reset();
        Tolva_Blueprint_System::Shutdown();
        Tolva_ClassifiedList_System::Shutdown();
        Fixture::TearDown();
    }
    void UseMode(unsigned int uMode)
    {
        ZT_Settings::SetGameMode(uMode);
        m_xN.m_uMode = uMode;
    }
    static ZT_GameMode& Mode() { return *ZT_GameMode_System::GetGameMode(ZT_Settings::GetGameMode()); }
    static bool Deliver(unsigned short usID, void const* pData, unsigned int uBytes, float fTime = 0.0f)
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        xMessage.uEntityGuid = 2001;
        xMessage.pData = const_cast<void*>(pData);
        xMessage.uDataSize = uBytes;
        xMessage.fTime = fTime;
        return ZT_Client::MessageHandler(&xMessage);
    }

    RoundsNeighbours m_xN;
    ZT_Game_Settings m_xWasGame;
    float m_fWasGameStart = 0.0f;
};

// A round's end starts the intermission; the next round's start ends it and
// counts one more round; the time left of a timed round runs from its start.
TEST_F(ZT_MultiplayerRoundsTest, ARoundEndsIntoTheIntermissionAndTheNextStartCountsIt)
{
    ZT_GameMode& rxMode = Mode();
    EXPECT_EQ(0u, rxMode.GetRoundNumber());
    EXPECT_EQ(10.0f, rxMode.GetIntermissionTime());
    rxMode.SetRoundStartTime(100.0f);

    struct Case
    {
        float fNow, fRoundSeconds, fLeft;
    };
    Case const axCases[] = {
        {90.0f, 60.0f, 60.0f},  // before its start (warm-up): the whole round
        {100.0f, 60.0f, 60.0f}, {130.0f, 60.0f, 30.0f},
        {160.0f, 60.0f, 0.0f},  {500.0f, 60.0f, 0.0f},
        {130.0f, 0.0f, 0.0f},   // rounds without a length
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(rxCase.fLeft, rxMode.GetRoundTimeLeft(rxCase.fNow, rxCase.fRoundSeconds)) << rxCase.fNow << " " << rxCase.fRoundSeconds;

    rxMode.OnRoundEnded(140.0f);
    EXPECT_TRUE(rxMode.IsRoundOver());
    EXPECT_EQ(10.0f, rxMode.GetRoundOverTimer());
    EXPECT_EQ(150.0f, rxMode.GetRoundStartTime());
    EXPECT_EQ(0.0f, rxMode.GetRoundTimeLeft(145.0f, 60.0f)); // over: nothing left of it
    EXPECT_EQ(0u, rxMode.GetRoundNumber());
    rxMode.OnRoundStarted();
    EXPECT_FALSE(rxMode.IsRoundOver());
    EXPECT_EQ(1u, rxMode.GetRoundNumber());
    EXPECT_EQ(60.0f, rxMode.GetRoundTimeLeft(150.0f, 60.0f));

    // A new play forgets the rounds.
    rxMode.OnPlayBegin();
    EXPECT_EQ(0u, rxMode.GetRoundNumber());
    EXPECT_EQ(0.0f, rxMode.GetRoundStartTime());
}

TEST_F(ZT_MultiplayerRoundsTest, TheIntermissionComesFromTheModesBlueprint)
{
    using namespace ZT_TestBlueprints;
    Set(Add(ZT_GameMode::kuBlueprintType, ZT_GameMode_System::GetGameModeBPHash(GAMEMODE_LAST_MAN_STANDING)), "IntermissionTime",
        4.5f);
    Set(Add(ZT_GameMode::kuBlueprintType, ZT_GameMode_System::GetGameModeBPHash(GAMEMODE_ELIMINATION)), "IntermissionTime", -2.0f);
    ZT_GameMode_System::Initialise();
    EXPECT_EQ(4.5f, ZT_GameMode_System::GetGameMode(GAMEMODE_LAST_MAN_STANDING)->GetIntermissionTime());
    EXPECT_EQ(10.0f, ZT_GameMode_System::GetGameMode(GAMEMODE_ELIMINATION)->GetIntermissionTime()); // negative: kept
    EXPECT_EQ(10.0f, ZT_GameMode_System::GetGameMode(GAMEMODE_TEAM_DEATHMATCH)->GetIntermissionTime());
    Mode().OnRoundEnded(20.0f);
    EXPECT_EQ(24.5f, Mode().GetRoundStartTime());
    ZT_GameMode_System::Shutdown();
}

// The server's round start and rule bytes travel in the start of match; the
// joining client's mode takes them, its wave byte held to the waves.
TEST_F(ZT_MultiplayerRoundsTest, TheStartOfMatchCarriesTheServersRoundToAJoiningClient)
{
    ZT_Server_Neighbours xServer;
    ZT_GameMode& rxMode = Mode();
    xServer.SetRoundStartTime(42.0f);
    EXPECT_EQ(42.0f, rxMode.GetRoundStartTime());
    EXPECT_EQ(42.0f, xServer.GetRoundStartTime());

    struct Case
    {
        unsigned int uRound;
        bool bOver;
        unsigned int uWave;
        unsigned char aucBytes[4];
        unsigned int uClientRound, uClientWave;
    };
    Case const axCases[] = {
        {0, false, 0, {0, 0, 0, 0}, 0, 0},
        {3, true, 7, {3, 1, 7, 0}, 3, 7},
        {258, false, 300, {2, 0, 255, 0}, 2, ZT_GameMode::s_uMaxWaves}, // low byte; the wave held
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uRound);
        rxMode.SetRoundNumber(rxCase.uRound);
        rxMode.SetRoundOver(rxCase.bOver, 1.0f);
        rxMode.SetCurrentWave(rxCase.uWave);
        unsigned char aucRules[4] = {9, 9, 9, 9};
        xServer.GetStartOfMatchRules(aucRules);
        EXPECT_EQ(0, std::memcmp(rxCase.aucBytes, aucRules, 4));

        // The client side: a fresh mode takes the payload.
        rxMode.OnPlayBegin();
        unsigned char aucPayload[ZT_Client::kuStartOfMatchBytes] = {};
        float const fStart = 30.0f, fRound = 42.0f;
        std::memcpy(aucPayload, &fStart, 4);
        std::memcpy(aucPayload + 4, &fRound, 4);
        std::memcpy(aucPayload + 8, aucRules, 4);
        EXPECT_TRUE(Deliver(ZT_Client::kusMsgStartMultiplayerMatch, aucPayload, sizeof(aucPayload)));
        EXPECT_EQ(42.0f, rxMode.GetRoundStartTime());
        EXPECT_EQ(rxCase.uClientRound, rxMode.GetRoundNumber());
        EXPECT_EQ(rxCase.bOver, rxMode.IsRoundOver());
        EXPECT_EQ(rxCase.uClientWave, rxMode.GetCurrentWave());
        EXPECT_EQ(rxCase.uClientRound, ZT_SpawnSystem::GetRoundNumber());
    }
}

// The wave, round end and round start messages reach the current mode.
TEST_F(ZT_MultiplayerRoundsTest, WaveAndRoundMessagesReachTheMode)
{
    ZT_GameMode& rxMode = Mode();
    unsigned char ucWave = 4;
    EXPECT_TRUE(Deliver(ZT_Client::kusMsgWaveEnding, &ucWave, 1));
    EXPECT_EQ(4u, rxMode.GetCurrentWave());
    EXPECT_TRUE(rxMode.IsWaveEnding());
    EXPECT_TRUE(rxMode.IsWaveComplete());
    ucWave = 5;
    EXPECT_TRUE(Deliver(ZT_Client::kusMsgWaveStarted, &ucWave, 1));
    EXPECT_EQ(5u, rxMode.GetCurrentWave());
    EXPECT_FALSE(rxMode.IsWaveEnding());
    EXPECT_FALSE(rxMode.IsWaveComplete());

    // Round end at 70 s: over until 80 s; the start counts round 1, also
    // for the spawn system's side swap.
    unsigned char ucWinner = 1;
    EXPECT_TRUE(Deliver(ZT_GameMode::kuMsgRoundEnd, &ucWinner, 1, 70.0f));
    EXPECT_TRUE(rxMode.IsRoundOver());
    EXPECT_EQ(80.0f, rxMode.GetRoundStartTime());
    EXPECT_EQ(1u, Board::GetEliminationRoundWinningTeam());
    EXPECT_TRUE(Deliver(ZT_Client::kusMsgRoundStart, nullptr, 0));
    EXPECT_FALSE(rxMode.IsRoundOver());
    EXPECT_EQ(1u, rxMode.GetRoundNumber());
    EXPECT_EQ(1u, ZT_SpawnSystem::GetRoundNumber());
    // A round end without its winner still ends the round.
    EXPECT_TRUE(Deliver(ZT_GameMode::kuMsgRoundEnd, nullptr, 0, 90.0f));
    EXPECT_TRUE(rxMode.IsRoundOver());
    EXPECT_EQ(100.0f, rxMode.GetRoundStartTime());
}

// The round award needs the local player's client info.
TEST_F(ZT_MultiplayerRoundsTest, TheRoundAwardGoesToTheLocalPlayersClientInfo)
{
    ZT_Client_Neighbours xDefault;
    EXPECT_FALSE(xDefault.AwardRoundEnd(0));
    ASSERT_NE(nullptr, ZT_Player_Manager::CreateLocalPlayer());
    EXPECT_TRUE(xDefault.AwardRoundEnd(0));
    EXPECT_TRUE(xDefault.AwardRoundEnd(2)); // no winner: a round lost
    ZT_Player_Manager::DestroyLocalPlayer();
    ZT_Player_Manager::Test_Reset();
    ZT_Game_Core::SetLocalPlayer(nullptr);
    EXPECT_FALSE(xDefault.AwardRoundEnd(0));
}

// A player notification names the team of the player's client info.
TEST_F(ZT_MultiplayerRoundsTest, APlayerNotificationReadsTheClientInfosTeam)
{
    ZT_Client_Neighbours xDefault;
    unsigned int uTeam = 9;
    EXPECT_FALSE(xDefault.GetClientInfoTeam(50, uTeam));
    EXPECT_EQ(9u, uTeam);
    auto* const pxInfo = new ZT_ClientEntity_PlayerInfo(50);
    pxInfo->SetMultiplayerTeam(1);
    EXPECT_TRUE(xDefault.GetClientInfoTeam(50, uTeam));
    EXPECT_EQ(1u, uTeam);
    delete pxInfo;
    EXPECT_FALSE(xDefault.GetClientInfoTeam(50, uTeam));
}

// In timed rounds the match time left is the round's and the later rounds'.
TEST_F(ZT_MultiplayerRoundsTest, TheMatchTimeLeftCountsTheRoundsStillToPlay)
{
    m_xN.m_uTimeLimitMins = 20;
    m_xN.m_fStart = 10.0f;
    m_xN.m_fServerTime = 310.0f; // 300 s into a 1200 s match
    m_xN.m_bOwnFacts = true;
    struct Case
    {
        bool bTimed;
        unsigned int uRound, uRounds;
        float fRoundLeft, fExpected;
    };
    Case const axCases[] = {
        {false, 0, 4, 100.0f, 900.0f}, // no timed rounds: the match clock
        {true, 0, 4, 100.0f, 1000.0f},  {true, 2, 4, 50.0f, 350.0f},
        {true, 3, 4, 50.0f, 50.0f},     // the last round
        {true, 6, 4, 0.0f, 0.0f},       // past the last: no later rounds
    };
    for (Case const& rxCase : axCases)
    {
        m_xN.m_xFacts = {rxCase.bTimed, rxCase.uRound, rxCase.uRounds, 300.0f, rxCase.fRoundLeft};
        EXPECT_EQ(rxCase.fExpected, Match::GetMatchTimeRemaining()) << rxCase.bTimed << " " << rxCase.uRound;
    }
    // Before the match starts: the whole limit.
    m_xN.m_fStart = 0.0f;
    EXPECT_EQ(1200.0f, Match::GetMatchTimeRemaining());

    // Each frame the mode shows its round's time left.
    m_xN.m_fStart = 10.0f;
    m_xN.m_xFacts = {true, 1, 4, 300.0f, 123.0f};
    Match::Update();
    EXPECT_EQ(123.0f, Mode().GetRoundTimeRemaining());
}

// By default the facts are the mode's and the settings': rounds of the
// settings' length, as many as the time limit holds.
TEST_F(ZT_MultiplayerRoundsTest, TheDefaultRoundFactsAreTheModesAndTheSettings)
{
    using namespace ZT_TestBlueprints;
    Set(Add(ZT_GameMode::kuBlueprintType, ZT_GameMode_System::GetGameModeBPHash(GAMEMODE_LAST_MAN_STANDING)), "RoundTimed", true);
    ZT_GameMode_System::Initialise();
    Mode().SetRoundStartTime(100.0f);
    Mode().SetRoundNumber(2);
    m_xN.m_fServerTime = 160.0f;
    struct Case
    {
        unsigned int uMode;
        bool bUseRounds;
        unsigned int uRoundMins, uLimitMins;
        bool bTimed;
        unsigned int uRounds;
        float fLeft;
    };
    Case const axCases[] = {
        {GAMEMODE_LAST_MAN_STANDING, true, 5, 20, true, 4, 240.0f},
        {GAMEMODE_LAST_MAN_STANDING, true, 5, 3, true, 1, 240.0f},  // shorter than a round: one
        {GAMEMODE_LAST_MAN_STANDING, true, 0, 20, true, 1, 0.0f},   // rounds without a length
        {GAMEMODE_LAST_MAN_STANDING, false, 5, 20, false, 4, 240.0f}, // the settings use no rounds
        {GAMEMODE_ELIMINATION, true, 5, 20, false, 4, 140.0f},       // round based, not timed
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(testing::Message() << rxCase.uMode << " " << rxCase.uRoundMins << " " << rxCase.uLimitMins);
        UseMode(rxCase.uMode);
        ZT_Settings::s_xGame.m_bUseRounds = rxCase.bUseRounds;
        ZT_Settings::s_xGame.m_uRoundTimeMins = rxCase.uRoundMins;
        m_xN.m_uTimeLimitMins = rxCase.uLimitMins;
        ZT_Multiplayer_Neighbours::RoundFacts const xFacts = m_xN.GetRoundFacts();
        EXPECT_EQ(rxCase.bTimed, xFacts.bTimedRounds);
        EXPECT_EQ(rxCase.uRounds, xFacts.uRounds);
        EXPECT_EQ(rxCase.fLeft, xFacts.fRoundLeft);
        EXPECT_EQ(rxCase.uMode == GAMEMODE_LAST_MAN_STANDING ? 2u : 0u, xFacts.uRound);
    }
    ZT_GameMode_System::Shutdown();
}

// Player infos keep the scoreboard's teams: a client info joins team 0 in
// modes without teams, a server info the team it is given in team modes.
TEST_F(ZT_MultiplayerRoundsTest, PlayerInfosJoinAndLeaveTheScoreboardsTeams)
{
    UseMode(GAMEMODE_DEATHMATCH);
    auto* const pxClient = new ZT_ClientEntity_PlayerInfo(40);
    ASSERT_EQ(1u, Board::GetTeam(0)->GetNumPlayers());
    EXPECT_EQ(40u, Board::GetTeam(0)->GetPlayerMapping(0));
    delete pxClient;
    EXPECT_EQ(0u, Board::GetTeam(0)->GetNumPlayers());

    UseMode(GAMEMODE_TEAM_DEATHMATCH);
    ZT_ServerEntity_PlayerInfo* const pxServer = ZT_ServerEntity_PlayerInfo::Create(41, 0, 1, false);
    ASSERT_NE(nullptr, pxServer);
    EXPECT_EQ(0u, Board::GetTeam(0)->GetNumPlayers());
    ASSERT_EQ(1u, Board::GetTeam(1)->GetNumPlayers());
    EXPECT_EQ(41u, Board::GetTeam(1)->GetPlayerMapping(0));
    pxServer->SetMultiplayerTeam(0); // a team change moves its record
    EXPECT_EQ(1u, Board::GetTeam(0)->GetNumPlayers());
    EXPECT_EQ(0u, Board::GetTeam(1)->GetNumPlayers());
}
} // namespace zt_multiplayer_rounds_test
