// What the game modes, the spawn handler, the server and the player infos
// read of the match by default: the Last Man Standing roster from the
// scoreboard's records and the players' client actors, the round facts,
// and the match's respawn queues; what the HUD, the radial menu, the
// in-game front end, the cameras and the survival tally read of the
// scoreboard and its page.
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_RadialMenu_Neighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_SurvivalNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_PlayerInfo_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Client.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_ScoreBoard.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Server.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_SpawnHandler.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player_Manager.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"
#include "Tests/Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_FakeNeighbours.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <vector>

namespace zt_multiplayer_matchjoins_test
{
using namespace zt_multiplayer_fakes;
using Board = ZT_Multiplayer_ScoreBoard;
using Match = ZT_Multiplayer_Game;

class ZT_MultiplayerMatchJoinsTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        Tolva_ClassifiedList_System::Initialise();
        Tolva_Blueprint_System::Initialise();
        ZT_GameMode_System::Test_Reset();
        m_uWasMode = ZT_Settings::s_xGame.m_uGameMode;
        ZT_Settings::SetGameMode(GAMEMODE_LAST_MAN_STANDING);
        m_xN.m_uMode = GAMEMODE_LAST_MAN_STANDING;
        ZT_Multiplayer_Neighbours::Install(&m_xN);
        Match::Test_Reset();
        Board::Test_Reset();
        Board::Initialise();
        Match::Initialise();
        Match::BeginMultiplayerMatch();
    }
    void TearDown() override
    {
        Tolva_Entity_System::ResetBeforeLoad();
        Board::Test_Reset();
        Match::Test_Reset();
        ZT_Multiplayer_Neighbours::Install(nullptr);
        ZT_Settings::SetGameMode(m_uWasMode);
        ZT_GameMode_System::Test_Reset();
        Tolva_Blueprint_System::Shutdown();
        Tolva_ClassifiedList_System::Shutdown();
        Fixture::TearDown();
    }
    // A lobby player on the team's scoreboard with the lives it used, and
    // (health >= 0) a client player info whose puppet has that health.
    void Player(unsigned int uGuid, unsigned int uTeam, unsigned int uLivesUsed, float fHealth)
    {
        m_xN.Add(uGuid, uTeam).xServer.m_ucLivesUsed = static_cast<std::uint8_t>(uLivesUsed);
        Board::AddPlayerToTeam(uTeam, uGuid);
        if (fHealth < 0.0f)
            return;
        auto* const pxInfo = new ZT_ClientEntity_PlayerInfo(uGuid);
        pxInfo->Tolva_ClientEntity_ActorController::ChangePuppetGuid(uGuid + 5000);
        pxInfo->SetMultiplayerTeam(uTeam);
        auto* const pxActor = new ZT_ClientEntity_Actor(ZT_ClientEntity_Actor::kusClassID, uGuid + 5000);
        pxActor->InitialiseHealth(fHealth);
    }
    static ZT_GameMode const& LMS() { return ZT_Settings::GetGameModeRules(); }

    FakeMatchNeighbours m_xN;
    unsigned int m_uWasMode = 0;
};

TEST_F(ZT_MultiplayerMatchJoinsTest, TheLastManStandingRosterIsTheScoreboardsRecordsAndActors)
{
    // Team 0: one alive of three (two with every life used); team 1: two alive.
    Player(10, 0, 3, 0.0f);
    Player(11, 0, 1, 80.0f);
    Player(12, 0, 3, -1.0f); // no player info: not alive
    Player(20, 1, 0, 50.0f);
    Player(21, 1, 2, 10.0f);
    Board::Update();

    ZT_GameMode_Neighbours xDefault;
    EXPECT_EQ(3u, xDefault.GetNumPlayersInTeam(0));
    EXPECT_EQ(2u, xDefault.GetNumPlayersInTeam(1));
    EXPECT_EQ(0u, xDefault.GetNumPlayersInTeam(2));

    // The records are in score order (all 0: higher guid first).
    struct Case
    {
        unsigned int uTeam, uIndex;
        unsigned int uGuid;
        bool bAlive;
        unsigned int uLivesLost, uRemaining;
        bool bLast;
    };
    Case const axCases[] = {
        {0, 0, 12, false, 3, 0, false}, {0, 1, 11, true, 1, 2, true}, {0, 2, 10, false, 3, 0, false},
        {0, 3, 999, false, 0, 0, false}, // past the team's count
        {1, 0, 21, true, 2, 1, false},   {1, 1, 20, true, 0, 3, false}, // two alive: no last man
        {2, 0, 999, false, 0, 0, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(testing::Message() << rxCase.uTeam << "/" << rxCase.uIndex);
        if (rxCase.uGuid != 999)
            EXPECT_EQ(rxCase.uGuid, Board::GetTeam(rxCase.uTeam)->GetCurrentEntry(rxCase.uIndex)->uGuid);
        EXPECT_EQ(rxCase.bAlive, xDefault.IsPlayerAlive(rxCase.uTeam, rxCase.uIndex));
        EXPECT_EQ(rxCase.uLivesLost, xDefault.GetLivesLost(rxCase.uTeam, rxCase.uIndex));
        EXPECT_EQ(rxCase.uRemaining, LMS().GetLMSRemainingLives(rxCase.uTeam, rxCase.uIndex));
        EXPECT_EQ(rxCase.bLast, LMS().IsLastManStanding(rxCase.uTeam, rxCase.uIndex));
    }
    bool bFound = false;
    EXPECT_EQ(1, LMS().GetTeamLastManStanding(1, false, bFound)); // team 1's opponents
    EXPECT_TRUE(bFound);
}

TEST_F(ZT_MultiplayerMatchJoinsTest, AnEmptiedRecordCountsNoLivesLost)
{
    Player(10, 0, 2, 50.0f);
    m_xN.m_axPlayers.clear(); // left the lobby: the record reads -999
    Board::Update();
    ZT_GameMode_Neighbours xDefault;
    ASSERT_EQ(1u, xDefault.GetNumPlayersInTeam(0));
    EXPECT_EQ(0u, xDefault.GetLivesLost(0, 0));
    EXPECT_FALSE(xDefault.IsPlayerAlive(0, 0)); // the record names no player now
}

TEST_F(ZT_MultiplayerMatchJoinsTest, TheSpawnHandlerReadsTheRoundAndTheLocalPlayersLives)
{
    ZT_SpawnHandler_Neighbours xDefault;
    EXPECT_FALSE(xDefault.IsRoundOver());
    ZT_GameMode_System::GetGameMode(GAMEMODE_LAST_MAN_STANDING)->SetRoundOver(true, 2.0f);
    EXPECT_TRUE(xDefault.IsRoundOver());
    ZT_GameMode_System::GetGameMode(GAMEMODE_LAST_MAN_STANDING)->SetRoundOver(false, 0.0f);

    // Without a local player nobody is out of lives.
    EXPECT_FALSE(xDefault.IsLocalPlayerOutOfLives());
    ASSERT_NE(nullptr, ZT_Player_Manager::CreateLocalPlayer());
    unsigned int const uLocal = ZT_Game_Core::GetPlayerGuid();
    ZT_ClientEntity_PlayerInfo* const pxInfo = ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(uLocal, true);
    ASSERT_NE(nullptr, pxInfo);
    pxInfo->SetMultiplayerTeam(1);
    Player(30, 1, 3, 40.0f); // a team-mate out of lives is not the local player
    Board::Update();
    EXPECT_FALSE(xDefault.IsLocalPlayerOutOfLives()); // not on the scoreboard yet

    struct Case
    {
        unsigned int uMode, uLivesUsed;
        bool bOut;
    };
    Case const axCases[] = {
        {GAMEMODE_LAST_MAN_STANDING, 2, false},
        {GAMEMODE_LAST_MAN_STANDING, 3, true},
        {GAMEMODE_TEAM_DEATHMATCH, 3, false}, // lives count in Last Man Standing only
    };
    m_xN.Add(uLocal, 1);
    Board::AddPlayerToTeam(1, uLocal);
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(testing::Message() << rxCase.uMode << " " << rxCase.uLivesUsed);
        ZT_Settings::SetGameMode(rxCase.uMode);
        m_xN.Find(uLocal)->xServer.m_ucLivesUsed = static_cast<std::uint8_t>(rxCase.uLivesUsed);
        Board::Update();
        EXPECT_EQ(rxCase.bOut, xDefault.IsLocalPlayerOutOfLives());
    }
    ZT_Player_Manager::DestroyLocalPlayer();
    ZT_Player_Manager::Test_Reset();
    ZT_Game_Core::SetLocalPlayer(nullptr);
}

TEST_F(ZT_MultiplayerMatchJoinsTest, PlayerInfosAndTheServerUseTheMatchsRespawnQueues)
{
    ZT_PlayerInfo_Neighbours& rxInfos = ZT_PlayerInfo_Neighbours::Get();
    EXPECT_FALSE(rxInfos.CanRespawn(0));
    EXPECT_EQ(999u, rxInfos.GetNextToRespawn(0));
    Match::AddPlayerToRespawnQueue(0, 40);
    Match::AddPlayerToRespawnQueue(0, 41);
    EXPECT_FALSE(rxInfos.CanRespawn(0)); // queued, but no respawn awaited
    Match::RequestRespawn(0);
    EXPECT_TRUE(rxInfos.CanRespawn(0));
    EXPECT_FALSE(rxInfos.CanRespawn(1));
    EXPECT_EQ(40u, rxInfos.GetNextToRespawn(0));
    rxInfos.RemoveFromRespawnQueue(0, 40);
    EXPECT_EQ((std::vector<unsigned int>{41}), Match::GetRespawnQueue(0));

    // A death queues the player only with more than one life left on its
    // record, and asks the other team for a respawn either way.
    Match::ClearRespawnQueues();
    Player(50, 0, 0, -1.0f);
    Player(51, 0, 2, -1.0f);
    Board::Update();
    EXPECT_EQ(3u, m_xN.ZT_Multiplayer_Neighbours::GetLMSRemainingLives(50));
    EXPECT_EQ(1u, m_xN.ZT_Multiplayer_Neighbours::GetLMSRemainingLives(51));
    EXPECT_EQ(0u, m_xN.ZT_Multiplayer_Neighbours::GetLMSRemainingLives(52)); // on no team
    struct LivesFromBoard final : FakeMatchNeighbours
    {
        unsigned int GetLMSRemainingLives(unsigned int uGuid) const override
        {
            return ZT_Multiplayer_Neighbours::GetLMSRemainingLives(uGuid);
        }
    } xLives;
    ZT_Multiplayer_Neighbours::Install(&xLives);
    Match::OnPlayerDied(0, 51);
    Match::OnPlayerDied(0, 50);
    ZT_Multiplayer_Neighbours::Install(&m_xN);
    EXPECT_EQ((std::vector<unsigned int>{50}), Match::GetRespawnQueue(0));

    // A player actor's death reaches the queues on its player info's team;
    // an actor without a player info queues nothing.
    Match::ClearRespawnQueues();
    Player(60, 1, 0, 20.0f);
    ZT_ClientEntity_Actor* const pxActor = ZT_ClientEntity_Actor::FindActor(60 + 5000);
    ASSERT_NE(nullptr, pxActor);
    ZT_ClientActor_DamageNeighbours xDeaths;
    xDeaths.QueueRespawn(*pxActor);
    pxActor->MakePlayer(60);
    xDeaths.QueueRespawn(*pxActor);
    EXPECT_EQ((std::vector<unsigned int>{60}), Match::GetRespawnQueue(1));
    EXPECT_TRUE(Match::GetRespawnQueue(0).empty());

    // The server follows the current mode's respawn-queue flag and sends
    // the queues to every remote client.
    ZT_Server_Neighbours xServer;
    EXPECT_FALSE(xServer.UsesRespawnQueue());
    Tolva_Blueprint& rxRules =
        ZT_TestBlueprints::Add(ZT_GameMode::kuBlueprintType, ZT_GameMode_System::GetGameMode(GAMEMODE_LAST_MAN_STANDING)->GetBPHash());
    ZT_TestBlueprints::Set(rxRules, "RespawnQueue", true);
    ZT_GameMode_System::Initialise();
    EXPECT_TRUE(xServer.UsesRespawnQueue());
    ZT_Settings::SetGameMode(GAMEMODE_DEATHMATCH);
    EXPECT_FALSE(xServer.UsesRespawnQueue());
    m_xN.m_axSent.clear();
    xServer.UpdateRespawnQueue();
    ASSERT_EQ(1u, m_xN.CountSent(Match::kuMsgRespawnQueue));
    EXPECT_EQ(9u, m_xN.m_axSent.back().uTarget);
}

// The scoreboard page as the settings' neighbours see it.
class PageSettings final : public ZT_Settings_Neighbours
{
public:
    bool IsScoreboardOpen() const override { return m_bOpen; }
    bool m_bOpen = false;
};

TEST_F(ZT_MultiplayerMatchJoinsTest, TheHUDTheRadialMenuAndTheInGamePagesSeeTheScoreboardPage)
{
    PageSettings xSettings;
    ZT_Settings::SetNeighbours(&xSettings);
    ZT_Actor_HUDHandler_Neighbours xHUD;
    ZT_Actor_RadialMenu_Neighbours xRadial;
    ZT_FrontEnd_InGame_Neighbours xInGame;
    for (bool const bOpen : {false, true, false})
    {
        SCOPED_TRACE(bOpen ? "open" : "closed");
        xSettings.m_bOpen = bOpen;
        EXPECT_EQ(bOpen, xHUD.IsScoreboardOpen());
        EXPECT_EQ(bOpen, xRadial.IsScoreboardOpen());
        EXPECT_EQ(bOpen, xInGame.IsScoreboardOpen());
    }
    ZT_Settings::SetNeighbours(nullptr);

    // The full-screen scoreboard is the current mode's (adversarial modes
    // have one unless their blueprint says otherwise).
    EXPECT_TRUE(xHUD.HasFullScreenScoreboard());
    Tolva_Blueprint& rxRules =
        ZT_TestBlueprints::Add(ZT_GameMode::kuBlueprintType, ZT_GameMode_System::GetGameMode(GAMEMODE_LAST_MAN_STANDING)->GetBPHash());
    ZT_TestBlueprints::Set(rxRules, "FullscreenScoreboard", false);
    ZT_GameMode_System::Initialise();
    EXPECT_FALSE(xHUD.HasFullScreenScoreboard());
    ZT_Settings::SetGameMode(GAMEMODE_DEATHMATCH);
    EXPECT_TRUE(xHUD.HasFullScreenScoreboard());
    ZT_Settings::SetGameMode(GAMEMODE_SURVIVAL);
    EXPECT_FALSE(xHUD.HasFullScreenScoreboard());
}

TEST_F(ZT_MultiplayerMatchJoinsTest, SpectatingCountsTheScoreboardsTeams)
{
    Player(10, 0, 0, -1.0f);
    Player(11, 0, 0, -1.0f);
    Player(20, 1, 0, -1.0f);
    ZT_Camera_Neighbours xCameras;
    EXPECT_EQ(2u, xCameras.GetScoreBoardTeamCount(0));
    EXPECT_EQ(1u, xCameras.GetScoreBoardTeamCount(1));
    EXPECT_EQ(0u, xCameras.GetScoreBoardTeamCount(2));
}

TEST_F(ZT_MultiplayerMatchJoinsTest, TheHUDsLeaderNoticesBecomeTheScoreboardsCallbacksInAdversarialPlay)
{
    struct Case
    {
        unsigned int uMode;
        bool bInstalled;
    };
    Case const axCases[] = {{GAMEMODE_LAST_MAN_STANDING, true}, {GAMEMODE_DEATHMATCH, true}, {GAMEMODE_SURVIVAL, false},
                            {GAMEMODE_CAMPAIGN, false}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uMode);
        Board::Test_Reset();
        ZT_Settings::SetGameMode(rxCase.uMode);
        ZT_Actor_HUDEventDisplays::InstallScoreboardLeaderCallbacks();
        EXPECT_EQ(rxCase.bInstalled ? &ZT_Actor_HUDEventDisplays::HandlePlayerLeaderChanged : nullptr,
                  Board::s_pfnPlayerLeaderChangedCallbackFunction);
        EXPECT_EQ(rxCase.bInstalled ? &ZT_Actor_HUDEventDisplays::HandleTeamLeaderChanged : nullptr,
                  Board::s_pfnTeamLeaderChangedCallbackFunction);
        EXPECT_EQ(rxCase.bInstalled ? &ZT_Actor_HUDEventDisplays::HandlePlayerShotLeaderChanged : nullptr,
                  Board::s_pfnPlayerShotLeaderChangedCallbackFunction);
    }
}

// The statistics' tally: the local player (guid 11) against the
// scoreboard's wave and match leaders, and the wave's start stored on the
// records (the scoreboard keeps wave starts in adversarial play).
TEST_F(ZT_MultiplayerMatchJoinsTest, TheTallyReadsTheLocalPlayersLeadsOffTheScoreboard)
{
    m_xN.m_uMode = GAMEMODE_DEATHMATCH;
    ZT_Settings::SetGameMode(GAMEMODE_DEATHMATCH);
    m_xN.m_uLocalGuid = 11;
    Player(10, 0, 0, -1.0f);
    Player(11, 0, 0, -1.0f);
    auto Set = [&](unsigned int uGuid, unsigned int uKills, unsigned int uDeaths, int iXP, unsigned int uShotTenths) {
        FakePlayer& rx = *m_xN.Find(uGuid);
        rx.xServer.m_usKills = static_cast<std::uint16_t>(uKills);
        rx.xServer.m_ucDeaths = static_cast<std::uint8_t>(uDeaths);
        rx.xServer.m_iTotalPoints = iXP;
        rx.xServer.m_uLongestShotTenths = uShotTenths;
    };
    // The match so far: 10 leads kills and experience, 11 has fewer deaths
    // and the longest shot.
    Set(10, 8, 3, 500, 100);
    Set(11, 2, 1, 100, 400);
    Board::Update();
    Board::CalculateLongestShotPlayer(false);
    ZT_StatTracker_SurvivalNeighbours xTally;
    xTally.StoreWaveData();
    ZT_StatTracker_SurvivalNeighbours::Leads xMatch = xTally.GetMatchLeads();
    EXPECT_FALSE(xMatch.m_bMostKills);
    EXPECT_TRUE(xMatch.m_bLeastDeaths);
    EXPECT_FALSE(xMatch.m_bMostXP);
    EXPECT_TRUE(xMatch.m_bLongestShot);

    // This wave 11 kills 3 and 10 only 1; 11 gains 1200 experience, 10 50.
    Set(10, 9, 3, 550, 100);
    Set(11, 5, 2, 1300, 400);
    Board::Update();
    ZT_StatTracker_SurvivalNeighbours::Leads const xWave = xTally.GetWaveLeads();
    EXPECT_TRUE(xWave.m_bMostKills);
    EXPECT_FALSE(xWave.m_bLeastDeaths); // 11 died this wave, 10 did not
    EXPECT_TRUE(xWave.m_bMostXP);
    EXPECT_FALSE(xWave.m_bLongestShot);
    EXPECT_FALSE(xTally.GetMatchLeads().m_bMostKills); // 10 still leads the match's kills

    // Nobody leads for a player the match does not know.
    m_xN.m_uLocalGuid = 999;
    xMatch = xTally.GetMatchLeads();
    EXPECT_FALSE(xMatch.m_bLeastDeaths || xMatch.m_bLongestShot);
}

// A round's end message names its winner on the scoreboard; one without
// its payload ends the round and leaves the winner as it was.
TEST_F(ZT_MultiplayerMatchJoinsTest, TheRoundEndMessagesWinnerGoesToTheScoreboard)
{
    auto Deliver = [](std::vector<unsigned char> axPayload) {
        Tolva_Message xMessage;
        xMessage.usMsgID = ZT_GameMode::kuMsgRoundEnd;
        xMessage.uEntityGuid = 2001;
        xMessage.pData = axPayload.empty() ? nullptr : axPayload.data();
        xMessage.uDataSize = static_cast<unsigned int>(axPayload.size());
        EXPECT_TRUE(ZT_Client::MessageHandler(&xMessage));
    };
    EXPECT_EQ(Board::kuNoTeam, Board::GetEliminationRoundWinningTeam());
    Deliver({1});
    EXPECT_EQ(1u, Board::GetEliminationRoundWinningTeam());
    Deliver({});
    EXPECT_EQ(1u, Board::GetEliminationRoundWinningTeam());
    Deliver({0});
    EXPECT_EQ(0u, Board::GetEliminationRoundWinningTeam());
}
} // namespace zt_multiplayer_matchjoins_test
