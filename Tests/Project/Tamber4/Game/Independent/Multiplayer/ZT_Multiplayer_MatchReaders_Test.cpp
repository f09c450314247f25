// What other systems read of the match flow and the mode by default: the
// co-operative game rule, the kill zones' end of game, the snuff box's
// match time, and the survival tally of the server physical objects.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SnuffBox/ZT_ClientSnuffBox_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_PhysicalObject_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_Zone_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_ScoreBoard.h"
#include "Tests/Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_FakeNeighbours.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"

#include <gtest/gtest.h>

namespace zt_multiplayer_matchreaders_test
{
using namespace zt_multiplayer_fakes;
using Match = ZT_Multiplayer_Game;

class ZT_MultiplayerMatchReadersTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        ZT_GameMode_System::Test_Reset();
        m_xWasGame = ZT_Settings::s_xGame;
        ZT_Multiplayer_Neighbours::Install(&m_xN);
        Match::Test_Reset();
        ZT_Multiplayer_ScoreBoard::Test_Reset();
    }
    void TearDown() override
    {
        ZT_Multiplayer_ScoreBoard::Test_Reset();
        Match::Test_Reset();
        ZT_Multiplayer_Neighbours::Install(nullptr);
        ZT_Settings::s_xGame = m_xWasGame;
        ZT_GameMode_System::Test_Reset();
        Fixture::TearDown();
    }
    FakeMatchNeighbours m_xN;
    ZT_Game_Settings m_xWasGame;
};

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
        Match::SetCOOPGame(rxCase.bSaid);
        EXPECT_EQ(rxCase.bCoop, Match::IsCOOPGame()) << rxCase.uMode << " " << rxCase.bCampaignCoop << rxCase.bSingle
                                                     << rxCase.bSoloSurvival << rxCase.bSaid;
    }
    Match::SetCOOPGame(false);
}

// The kill zones stop with the end-of-game data the match received.
TEST_F(ZT_MultiplayerMatchReadersTest, TheKillZonesSeeTheMatchsEndOfGame)
{
    ZT_Zone_Neighbours xDefault;
    EXPECT_FALSE(xDefault.HasEndOfGameArrived());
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
    Case const axCases[] = {
        {2, 70.0f, 60.0f},
        {2, 130.0f, 0.0f},
        {2, 500.0f, 0.0f},
        {0, 500.0f, 1.0f}, // untimed
    };
    for (Case const& rxCase : axCases)
    {
        ZT_Settings::s_xGame.m_uTimeLimitMins = rxCase.uLimitMins;
        m_xN.m_uTimeLimitMins = rxCase.uLimitMins;
        m_xN.m_fServerTime = rxCase.fNow;
        EXPECT_EQ(rxCase.fLeft, xDefault.GetMatchTimeRemaining()) << rxCase.uLimitMins << " " << rxCase.fNow;
    }
}

// The survival tally is the current mode's count of enemies left.
TEST_F(ZT_MultiplayerMatchReadersTest, TheSurvivalTallyIsTheModesEnemiesLeft)
{
    ZT_Settings::SetGameMode(GAMEMODE_SURVIVAL);
    ZT_PhysicalObject_Neighbours xDefault;
    EXPECT_EQ(0, xDefault.GetRemainingEnemyTally());
    ZT_GameMode_System::GetGameMode(GAMEMODE_SURVIVAL)->SetEnemiesRemaining(3);
    EXPECT_EQ(3, xDefault.GetRemainingEnemyTally());
    ZT_GameMode_System::GetGameMode(GAMEMODE_SURVIVAL)->AdjustEnemiesRemaining(-1);
    EXPECT_EQ(2, xDefault.GetRemainingEnemyTally());
}
} // namespace zt_multiplayer_matchreaders_test
