// The match flow against a recording fake of its neighbours: end rules,
// sudden death, automatic balance, team changes, respawn queues.
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_GameMessageSystem.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_ScoreBoard.h"
#include "Tests/Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_FakeNeighbours.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_PlayerInfo_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_Neighbours.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Network/Online/Tolva_Chat_System.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zt_multiplayer_game_test
{
using namespace zt_multiplayer_fakes;
using Game = ZT_Multiplayer_Game;

// Runs each test of the match flow on static match and scoreboard state, with a recording fake
// standing in for the neighbours. SetUp and TearDown must work more than once on the same object,
// because the table tests call TearDown and then SetUp to start each row afresh. A test normally
// sets mode and flags on m_xN, calls Teams() to begin the match, drives it, then reads what the
// fake recorded.
class ZT_MultiplayerGameTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        // Assigning a new fake drops the messages, players and flags of an earlier table row; the
        // object's address stays the same.
        m_xN = FakeMatchNeighbours{};
        ZT_Multiplayer_Neighbours::Install(&m_xN);
        Game::Test_Reset();
        ZT_Multiplayer_ScoreBoard::Test_Reset();
        // Teams() adds players to these lists later, so they are allocated here, after the reset.
        ZT_Multiplayer_ScoreBoard::AllocateTeamPlayersLists();
        ZT_Multiplayer_GameMessageSystem::Initialise();
    }
    void TearDown() override
    {
        ZT_Multiplayer_GameMessageSystem::Shutdown();
        ZT_Multiplayer_ScoreBoard::Test_Reset();
        Game::Test_Reset();
        // The fake is a member of this fixture, so its pointer must not stay installed once the
        // fixture is gone. It is removed last so that the shutdown and resets above still run
        // against it.
        ZT_Multiplayer_Neighbours::Install(nullptr);
        // An ended match leaves the settings' game-ending mark set.
        ZT_Settings::s_bGameEnding = false;
        Fixture::TearDown();
    }
    // n0 players in team 0 (guids 1..), n1 in team 1 (guids 11..), on the
    // lobby and the scoreboard; the match begun.
    void Teams(unsigned int n0, unsigned int n1)
    {
        // Guids 1.. and 11.. stay apart for up to ten players in team 0.
        for (unsigned int u = 0; u < n0; ++u)
        {
            m_xN.Add(1 + u, 0);
            ZT_Multiplayer_ScoreBoard::AddPlayerToTeam(0, 1 + u);
        }
        for (unsigned int u = 0; u < n1; ++u)
        {
            m_xN.Add(11 + u, 1);
            ZT_Multiplayer_ScoreBoard::AddPlayerToTeam(1, 11 + u);
        }
        // The match begins with the players already on both the lobby and the scoreboard. Calling
        // this a second time without a reset would add the same guids again.
        Game::Initialise();
        Game::BeginMultiplayerMatch();
    }
    void Points(int i0, int i1)
    {
        // Both team scores are written to the first lobby player's server record, so Teams() must
        // have added somebody before this runs.
        m_xN.m_axPlayers[0].xServer.m_aiTeamScores[0] = i0;
        m_xN.m_axPlayers[0].xServer.m_aiTeamScores[1] = i1;
    }
    // Reads the lobby's team, not the scoreboard's. The guid must be in the lobby, since the
    // result of Find is used unchecked.
    unsigned int TeamOf(unsigned int uGuid) { return m_xN.Find(uGuid)->uTeam; }
    unsigned int CountTeam(unsigned int uTeam)
    {
        unsigned int uCount = 0;
        for (FakePlayer const& rx : m_xN.m_axPlayers)
            uCount += rx.uTeam == uTeam ? 1u : 0u;
        return uCount;
    }
    FakeMatchNeighbours m_xN;
};

TEST_F(ZT_MultiplayerGameTest, TiedAtTheTimeLimitEntersSuddenDeathOnceAndEndsOnAKeptLead)
{
    struct Case
    {
        unsigned int uMode;
        // A team deathmatch lead has to last 30 seconds, while in capture the flag the first check
        // after the lead ends the match.
        float fEndsAfterLead; // seconds after the lead
    };
    for (Case const& rxCase : {Case{GAMEMODE_TEAM_DEATHMATCH, 30.0f}, Case{GAMEMODE_CAPTURE_THE_FLAG, 0.0f}})
    {
        SCOPED_TRACE(rxCase.uMode);
        // The framework has already run SetUp, so each row tears down first; the last row is left
        // standing for the framework's own TearDown.
        TearDown();
        SetUp();
        m_xN.m_uMode = rxCase.uMode;
        m_xN.m_bSuddenDeath = true;
        Teams(2, 2);
        Points(5, 5);
        m_xN.m_bTimeLimit = true;
        // Three passes at the same tie show that sudden death is entered once: a repeat would add
        // a second notice or notification.
        for (int i = 0; i < 3; ++i)
        {
            Game::Update();
            Game::CheckMultiplayerMatchStatus();
        }
        EXPECT_TRUE(Game::IsInSuddenDeathMode());
        EXPECT_EQ(1u, Game::GetSuddenDeathNotices());
        EXPECT_EQ(std::vector<unsigned int>{Game::kuSuddenDeathNotification}, m_xN.m_auNotifications);
        EXPECT_EQ(0u, m_xN.CountSent(Game::kuMsgEndLevel));

        Points(6, 5); // team 0 leads from here; the timer keeps its last value
        float const fLeadAt = m_xN.m_fServerTime;
        // An update has to come between the score change and the next check, so that the match
        // sees the lead.
        Game::Update();
        if (rxCase.fEndsAfterLead > 0.0f)
        {
            Game::CheckMultiplayerMatchStatus();
            EXPECT_EQ(0u, m_xN.CountSent(Game::kuMsgEndLevel));
            // Exactly 30 seconds after the lead is already long enough.
            m_xN.m_fServerTime = fLeadAt + rxCase.fEndsAfterLead;
            Game::Update();
        }
        Game::CheckMultiplayerMatchStatus();
        EXPECT_EQ(1u, m_xN.CountSent(Game::kuMsgEndLevel));
        EXPECT_EQ(1u, Game::GetEndGameState());
        EXPECT_EQ(1u, Game::GetSuddenDeathNotices());
    }
}

TEST_F(ZT_MultiplayerGameTest, EndRulesByMode)
{
    struct Case
    {
        char const* szName;
        unsigned int uMode;
        bool bForce, bScoreLimit, bCoop;
        unsigned int uWave, uOutro;
        ZT_Multiplayer_PlayerState xPlayer;
        bool bEnds;
        unsigned int uState, uDead;
    };
    // The three players share guid 5, the guid the co-op death row expects back as the dead
    // player. xDead has no health left; xDown still has 50 but carries the flag that counts as
    // down.
    ZT_Multiplayer_PlayerState const xAlive{5, 0, false, true, 100.0f, false, true, true};
    ZT_Multiplayer_PlayerState const xDead{5, 0, false, true, 0.0f, false, true, false};
    ZT_Multiplayer_PlayerState const xDown{5, 0, false, true, 50.0f, true, true, true};
    // End state 10 means nothing has been decided and 999 means no dead player. The same downed
    // player gives state 6 in the campaign and 5 in survival. With the outro still to play, state
    // 2 is already set although no end message goes out.
    Case const axCases[] = {
        {"host request", GAMEMODE_TEAM_DEATHMATCH, true, false, false, 0, 0, xAlive, true, 4, 999},
        {"score limit", GAMEMODE_DEATHMATCH, false, true, false, 0, 0, xAlive, true, 2, 999},
        {"nothing", GAMEMODE_TEAM_DEATHMATCH, false, false, false, 0, 0, xDead, false, 10, 999},
        {"co-op death", GAMEMODE_CAMPAIGN, false, false, true, 0, 0, xDead, true, 5, 5},
        {"co-op everyone down", GAMEMODE_CAMPAIGN, false, false, true, 0, 0, xDown, true, 6, 999},
        {"survival everyone down", GAMEMODE_SURVIVAL, false, false, true, 0, 0, xDown, true, 5, 999},
        {"survival waves, outro to play", GAMEMODE_SURVIVAL, false, false, true, 15, 1, xAlive, false, 2, 999},
        {"survival waves, outro played", GAMEMODE_SURVIVAL, false, false, true, 15, 2, xAlive, true, 2, 999},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        TearDown();
        SetUp();
        m_xN.m_uMode = rxCase.uMode;
        m_xN.m_bScoreLimit = rxCase.bScoreLimit;
        m_xN.m_uWave = rxCase.uWave;
        m_xN.m_uOutro = rxCase.uOutro;
        // The end rules judge this server player, whose guid 5 is not among the lobby guids 1 and
        // 11 that Teams() adds.
        m_xN.m_axServerPlayers = {rxCase.xPlayer};
        Game::SetCOOPGame(rxCase.bCoop);
        Teams(1, 1);
        if (rxCase.bForce)
            Game::SetForceGameOver();
        Game::CheckMultiplayerMatchStatus();
        // Fatal on a mismatch, because the code below takes the last sent message and an empty
        // list has none.
        ASSERT_EQ(rxCase.bEnds ? 1u : 0u, m_xN.CountSent(Game::kuMsgEndLevel));
        EXPECT_EQ(rxCase.uState, Game::GetEndGameState());
        // Tested before the early continue, since the one row that starts the outro is also a row
        // that does not end the match.
        EXPECT_EQ(rxCase.uOutro == 1 ? 1u : 0u, m_xN.m_uOutroStarts);
        if (!rxCase.bEnds)
            continue;
        ZT_Multiplayer_EndLevel_Data xSent;
        // The size must match before the bytes are copied over the struct.
        ASSERT_EQ(sizeof(xSent), m_xN.m_axSent.back().aucData.size());
        std::memcpy(&xSent, m_xN.m_axSent.back().aucData.data(), sizeof(xSent));
        EXPECT_EQ(rxCase.uState, xSent.uEndState);
        EXPECT_EQ(rxCase.uDead, xSent.uDeadPlayerGuid);
        // States below 3 count as completed: the score limit's 2 sends 1, the host request's 4
        // sends 0.
        EXPECT_EQ(rxCase.uState >= 3 ? 0u : 1u, xSent.uCompleted);
        // Decided once: the end data counts as received.
        Game::CheckMultiplayerMatchStatus();
        EXPECT_EQ(1u, m_xN.CountSent(Game::kuMsgEndLevel));
    }
}

TEST_F(ZT_MultiplayerGameTest, AutoBalanceAnnouncesAndMovesTheFirstVictimOfTheLargerTeam)
{
    m_xN.m_bAutoBalance = true;
    m_xN.m_bUnbalanced = true;
    Teams(5, 2);
    m_xN.m_fElapsed = 50.0f;
    Game::Update();
    // Arming at 50 sets the balance 10 seconds ahead and the forced one 20 seconds ahead: 60 and
    // 70.
    EXPECT_EQ(60.0f, Game::GetAutoBalanceTime());
    EXPECT_EQ(70.0f, Game::GetForceAutoBalanceTime());
    m_xN.m_fElapsed = 60.5f;
    Game::Update();
    EXPECT_EQ(1u, m_xN.CountSent(ZT_Multiplayer_GameMessageSystem::kuMsgBroadcast));
    // 75 is past the forced time of 70, yet team 0 keeps its five players because team 1 still has
    // two.
    m_xN.m_fElapsed = 75.0f;
    Game::Update(); // no empty team: nothing forced
    EXPECT_EQ(5u, CountTeam(0));

    // Actor guids here are the player's guid plus 1000. This death comes after the balance time,
    // so it uses up the armed balance although the victim is not moved; a time of 0 means not
    // armed.
    Game::OnActorKilled(1000 + 12); // of the team of 2: stays
    EXPECT_EQ(1u, TeamOf(12));
    EXPECT_EQ(0.0f, Game::GetAutoBalanceTime());
    Game::Update(); // still unbalanced: armed again
    // Armed again from the current 75, so 75 + 10 = 85.
    EXPECT_EQ(85.0f, Game::GetAutoBalanceTime());
    m_xN.m_fElapsed = 86.0f;
    // At 86 the balance is due and player 3 belongs to the larger team, so this death moves it.
    // Nothing is spawned by the move, unlike a forced balance.
    Game::OnActorKilled(1000 + 3);
    EXPECT_EQ(1u, TeamOf(3));
    EXPECT_TRUE(m_xN.m_auSpawned.empty());
}

TEST_F(ZT_MultiplayerGameTest, NoBalanceIsArmedInTheLastMinute)
{
    m_xN.m_bAutoBalance = true;
    m_xN.m_bUnbalanced = true;
    m_xN.m_uTimeLimitMins = 10;
    Teams(5, 2);
    // Ten minutes are 600 seconds, so 545 seconds in leaves 55, which is under a minute.
    m_xN.m_fServerTime = m_xN.m_fStart + 545.0f;
    Game::Update();
    EXPECT_EQ(0.0f, Game::GetAutoBalanceTime());
}

TEST_F(ZT_MultiplayerGameTest, AnEmptyTeamGetsHalfTheOtherTeamAcross20SecondsAfterArming)
{
    m_xN.m_bAutoBalance = true;
    m_xN.m_bUnbalanced = true;
    m_xN.m_uDraw = 7; // start at 7 mod 5 = 2
    Teams(5, 0);
    m_xN.m_fElapsed = 0.0f;
    // This update arms the forced balance for 0 + 20 seconds; the one at 20.5 carries it out.
    Game::Update();
    m_xN.m_fElapsed = 20.5f;
    Game::Update();
    EXPECT_EQ(3u, CountTeam(0));
    EXPECT_EQ(2u, CountTeam(1));
    // Half of five rounds down to two players, taken in order from index 2: guids 3 and 4. Both
    // are spawned again on their new team.
    EXPECT_EQ((std::vector<unsigned int>{3, 4}), m_xN.m_auSpawned);
    EXPECT_EQ(0.0f, Game::GetForceAutoBalanceTime());
}

TEST_F(ZT_MultiplayerGameTest, TeamChangeOnlyToASmallerTeamAndNotWithin30Seconds)
{
    struct Case
    {
        unsigned int n0, n1;
        float fLastChange;
        bool bAllowed;
    };
    // A last change of -1 means none is recorded. Times 80 and 69 lie on either side of the
    // 30-second wait as seen from the fake's clock, with the team sizes the same in both rows.
    for (Case const& rxCase : {Case{4, 4, -1.0f, false}, Case{4, 3, -1.0f, true}, Case{4, 3, 80.0f, false}, Case{4, 3, 69.0f, true}})
    {
        SCOPED_TRACE(testing::Message() << rxCase.n0 << " v " << rxCase.n1 << " changed at " << rxCase.fLastChange);
        TearDown();
        SetUp();
        Teams(rxCase.n0, rxCase.n1);
        if (rxCase.fLastChange >= 0.0f)
            m_xN.m_xLastTeamChange[1] = rxCase.fLastChange;
        EXPECT_EQ(rxCase.bAllowed, Game::CanChangeTeam(1, 2));
    }
    // The last row, 4 v 3 with an old enough change, was allowed, so the mode alone causes the
    // refusal here.
    m_xN.m_uMode = GAMEMODE_LAST_MAN_STANDING;
    EXPECT_FALSE(Game::CanChangeTeam(1, 2));
}

TEST_F(ZT_MultiplayerGameTest, ALastManStandingDeathQueuesThePlayerAndGrantsOneRespawn)
{
    m_xN.m_uMode = GAMEMODE_LAST_MAN_STANDING;
    Teams(2, 2);
    Game::AddPlayerToRespawnQueue(1, 12); // the other team has somebody queued
    // Team 0's death does two things: guid 1 joins its own team's queue, and team 1 is granted a
    // respawn because guid 12 is waiting there.
    Game::OnPlayerDied(0, 1);
    EXPECT_EQ((std::vector<unsigned int>{1}), Game::GetRespawnQueue(0));
    EXPECT_EQ(0u, Game::GetAwaitingRespawnCount(0));
    EXPECT_EQ(1u, Game::GetAwaitingRespawnCount(1));
    EXPECT_EQ(12u, Game::GetNextToRespawn(1));
    // Team 0 has guid 1 queued but no respawn granted, so it has no next player and 999 comes
    // back.
    EXPECT_EQ(999u, Game::GetNextToRespawn(0));
    EXPECT_TRUE(Game::CanRespawn(1));
    EXPECT_FALSE(Game::CanRespawn(2));

    // Clients get the contents, not the counts.
    SentMessage const xSent = m_xN.m_axSent.back();
    EXPECT_EQ(Game::kuMsgRespawnQueue, xSent.uId);
    EXPECT_EQ(9u, xSent.uTarget);
    // Emptied first, so that the queues checked below can have come from the message alone.
    Game::ClearRespawnQueues();
    Game::ReceiveUpdateRespawnQueueMessage(xSent.aucData.data(), static_cast<unsigned int>(xSent.aucData.size()));
    EXPECT_EQ((std::vector<unsigned int>{1}), Game::GetRespawnQueue(0));
    EXPECT_EQ((std::vector<unsigned int>{12}), Game::GetRespawnQueue(1));
    EXPECT_EQ(0u, Game::GetAwaitingRespawnCount(1));

    // One life left: not queued.
    m_xN.m_uLives = 1;
    Game::OnPlayerDied(0, 2);
    EXPECT_EQ((std::vector<unsigned int>{1}), Game::GetRespawnQueue(0));
}

TEST_F(ZT_MultiplayerGameTest, ARespawnQueueMessageCountIsCappedByItsBytesAndEightATeam)
{
    struct Case
    {
        char const* szName;
        std::vector<unsigned int> auWords;
        std::vector<unsigned int> auTeam0, auTeam1;
    };
    // The message is a run of 4-byte words: team 0's count, its guids, then team 1's count and
    // guids. In the last row the huge count is cut to eight, so 1 to 8 go to team 0; the next
    // word, 9, is read as team 1's count, and the single word left gives it just 10.
    Case const axCases[] = {
        {"empty", {}, {}, {}},
        {"team 1 count missing", {1, 7}, {7}, {}},
        {"count past the bytes", {5, 7, 8}, {7, 8}, {}},
        {"huge count", {0xFFFFFFFFu, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1, 2, 3, 4, 5, 6, 7, 8}, {10}},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // The queues are not cleared between rows, so each message has to replace their contents:
        // {7} becomes {7, 8}, not {7, 7, 8}.
        Game::ReceiveUpdateRespawnQueueMessage(rxCase.auWords.data(), static_cast<unsigned int>(rxCase.auWords.size() * 4));
        EXPECT_EQ(rxCase.auTeam0, Game::GetRespawnQueue(0));
        EXPECT_EQ(rxCase.auTeam1, Game::GetRespawnQueue(1));
    }
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("respawn queue message"));
}

TEST_F(ZT_MultiplayerGameTest, DrawsOverNoPlayersAreSkipped)
{
    m_xN.m_uMode = GAMEMODE_RIFLE_VS_MG;
    // With nobody in the lobby a draw would be taken modulo zero, so both calls must return
    // without drawing.
    Game::SetupTeamsForRifleVsMG();
    Game::RebalanceLMS();
    EXPECT_TRUE(m_xN.m_axPlayers.empty());

    Teams(3, 0);
    m_xN.m_uDraw = 5; // 5 mod 3: the third player
    Game::SetupTeamsForRifleVsMG();
    // All three start in team 0 and the drawn player alone is moved to team 1.
    EXPECT_EQ((std::vector<unsigned int>{0, 0, 1}), (std::vector<unsigned int>{TeamOf(1), TeamOf(2), TeamOf(3)}));
}

TEST_F(ZT_MultiplayerGameTest, SinglePlayerStopsBeforeTheScoreboardAndSoloSurvivalReachesTheEndRules)
{
    m_xN.m_bSingle = true;
    m_xN.m_uMode = GAMEMODE_CAMPAIGN;
    Teams(1, 0);
    Points(3, 0);
    Game::Update();
    EXPECT_EQ(1u, m_xN.m_uModeUpdates); // the mode's own step only
    // The server record says 3 points, but the update stopped before copying them to the
    // scoreboard.
    EXPECT_EQ(0u, ZT_Multiplayer_ScoreBoard::GetTeamPoints(0));

    m_xN.m_bSoloSurvival = true;
    m_xN.m_uMode = GAMEMODE_SURVIVAL;
    m_xN.m_uWave = 15;
    // The single-player flag is still set; solo survival is what lets this update go on to the end
    // rules, with no separate status check.
    Game::Update();
    EXPECT_EQ(2u, m_xN.m_uModeUpdates);
    EXPECT_EQ(1u, m_xN.CountSent(Game::kuMsgEndLevel));
    EXPECT_EQ(2u, Game::GetEndGameState());
}

TEST_F(ZT_MultiplayerGameTest, TeamModesPutTheLocalPlayerOnItsTeamsChatChannel)
{
    // Joined before: channels 0, 1, 3 and 5 of both types, 3 active.
    struct Case
    {
        char const* szName;
        unsigned int uMode;
        int iRequestedTeam;
        unsigned int uVoice, uText, uActive; // channel flags afterwards
    };
    // Flags hold one bit per channel, so the channels joined before are 1 + 2 + 8 + 32 = 0x2B.
    // Team 0 uses channel 1 and team 1 channel 2: voice for team 0 becomes 2 + 32 = 0x22, and text
    // also keeps channel 0, giving 0x23. Without a team channel 0 is active. Channel 5 is left
    // alone throughout, and free for all changes nothing.
    Case const axCases[] = {
        {"team 0", GAMEMODE_TEAM_DEATHMATCH, 0, 0x22, 0x23, 0x02},
        {"team 1", GAMEMODE_TEAM_DEATHMATCH, 1, 0x24, 0x25, 0x04},
        {"no team", GAMEMODE_TEAM_DEATHMATCH, -1, 0x21, 0x21, 0x01},
        {"free for all", GAMEMODE_DEATHMATCH, 1, 0x2B, 0x2B, 0x08},
    };
    using Chat = Tolva_Chat_System;
    ZT_PlayerInfo_Neighbours xPlayerInfos;
    ZT_Lobby_Neighbours xLobby;
    // The match, the player infos and the lobby each have their own way in, and all must give the
    // same channels. The lambdas capture nothing, so they fit plain function pointers and take the
    // neighbours as arguments.
    void (*const apfnCallers[])(ZT_PlayerInfo_Neighbours&, ZT_Lobby_Neighbours&) = {
        [](ZT_PlayerInfo_Neighbours&, ZT_Lobby_Neighbours&) { Game::SetupVoiceChatChannels(); },
        [](ZT_PlayerInfo_Neighbours& rx, ZT_Lobby_Neighbours&) { rx.SetupVoiceChatChannels(); },
        [](ZT_PlayerInfo_Neighbours&, ZT_Lobby_Neighbours& rx) { rx.SetupVoiceChannels(); },
    };
    for (auto const pfnCaller : apfnCallers)
        for (Case const& rxCase : axCases)
        {
            SCOPED_TRACE(rxCase.szName);
            // The chat state is static and outlives a row, so it is rebuilt for every caller and
            // case.
            Chat::Test_Reset();
            for (unsigned int const uChannel : {0u, 1u, 3u, 5u})
                Chat::ConnectLocalPlayerToChannel(TOLVA_CHAT_TYPE_BOTH, uChannel);
            Chat::SetLocalPlayersActiveChannel(TOLVA_CHAT_TYPE_BOTH, 3);
            m_xN.m_uMode = rxCase.uMode;
            ZT_Settings::s_iRequestedMultiplayerTeam = rxCase.iRequestedTeam;
            pfnCaller(xPlayerInfos, xLobby);
            EXPECT_EQ(rxCase.uVoice, Chat::GetLocalPlayersConnectedChannelFlags(TOLVA_CHAT_TYPE_VOICE));
            EXPECT_EQ(rxCase.uText, Chat::GetLocalPlayersConnectedChannelFlags(TOLVA_CHAT_TYPE_TEXT));
            EXPECT_EQ(rxCase.uActive, Chat::GetLocalPlayersActiveChannelFlag(TOLVA_CHAT_TYPE_VOICE));
            EXPECT_EQ(rxCase.uActive, Chat::GetLocalPlayersActiveChannelFlag(TOLVA_CHAT_TYPE_TEXT));
        }
    Chat::Test_Reset();
    // Neither SetUp nor TearDown restores this static setting, so the test puts it back itself.
    ZT_Settings::s_iRequestedMultiplayerTeam = 0;

    // A team change's lobby-statistics reset is the match's request.
    xPlayerInfos.ResetLocalPlayerLobbyStats();
    EXPECT_TRUE(Game::IsLocalPlayerLobbyStatsResetRequested());
}

TEST_F(ZT_MultiplayerGameTest, TheEndOfGameMessageIsKeptAndForwardedOnce)
{
    m_xN.m_uMode = GAMEMODE_CAMPAIGN;
    m_xN.m_bCampaignCoop = true;
    Teams(1, 1);
    ZT_Multiplayer_EndLevel_Data xEnd;
    xEnd.uEndState = 5;
    xEnd.uDeadPlayerGuid = 11;
    // True means the message id was recognised, not that the data was stored: the state below is
    // still 10.
    EXPECT_TRUE(Game::LobbyClientMessageCallback(Game::kuLobbyMsgEndOfGame, 19, &xEnd)); // wrong size: not taken
    EXPECT_EQ(10u, Game::GetEndGameState());
    EXPECT_TRUE(Game::LobbyClientMessageCallback(Game::kuLobbyMsgEndOfGame, sizeof(xEnd), &xEnd));
    EXPECT_EQ(5u, Game::GetEndGameState());
    // An id that this callback does not handle returns false.
    EXPECT_FALSE(Game::LobbyClientMessageCallback(28, 0, nullptr));

    Game::SetAndRequestEndLevelData(xEnd);
    // Fatal on a mismatch, because the checks below index both entries; the lost flag has to go
    // out before the campaign statistics.
    ASSERT_EQ(2u, m_xN.m_axLobbySent.size());
    EXPECT_EQ(Game::kuLobbyMsgEndLevelLost, m_xN.m_axLobbySent[0].first);
    EXPECT_EQ(1u, m_xN.m_axLobbySent[0].second[0]);
    EXPECT_EQ(Game::kuLobbyMsgCampaignStats, m_xN.m_axLobbySent[1].first);
    // The end-of-game message may go out in any of these updates or at shutdown; the count below
    // covers them all and allows it once.
    for (int i = 0; i < 60; ++i)
        Game::Update();
    Game::Shutdown();
    unsigned int uForwarded = 0;
    // Counted by id, since the list also holds the two messages checked above.
    for (auto const& rx : m_xN.m_axLobbySent)
        uForwarded += rx.first == Game::kuLobbyMsgEndOfGame ? 1u : 0u;
    EXPECT_EQ(1u, uForwarded);
}
} // namespace zt_multiplayer_game_test
