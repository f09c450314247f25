// The match's scores on the local network: what a hit scores, the end at the
// score limit, the scoreboard's order, and the host's player infos.
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_LanMatch.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace ZT_LanMatch_Score_Test
{
class ZT_LanMatchScoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_CommandConsole::EarlyInitialise();
        ZT_LanMatch::Test_Reset();
        m_uLimit = ZT_Settings::s_xGame.m_uScoreLimit;
    }
    void TearDown() override
    {
        ZT_Settings::s_xGame.m_uScoreLimit = m_uLimit;
        ZT_LanMatch::Test_Reset();
        Tolva_CommandConsole::Shutdown();
    }
    static ZT_LanMatch::ScoreRow RowOf(unsigned int uGuid)
    {
        for (unsigned int u = 0; u < ZT_LanMatch::GetScoreRowCount(); ++u)
            if (ZT_LanMatch::GetScoreRow(u)->uGuid == uGuid)
                return *ZT_LanMatch::GetScoreRow(u);
        return ZT_LanMatch::ScoreRow{};
    }
    static std::vector<std::wstring> LinesStartingWith(wchar_t const* wszStart)
    {
        std::vector<std::wstring> axFound;
        for (std::wstring const& rxLine : Tolva_CommandConsole_TestSupport::StoredLines())
            if (rxLine.rfind(wszStart, 0) == 0)
                axFound.push_back(rxLine);
        return axFound;
    }
    unsigned int m_uLimit = 0;
};

// Each hit scores the damage it dealt, rounded and never below 0; a hit
// that leaves no health is a kill and a death; a player's hit on itself
// scores nothing.
TEST_F(ZT_LanMatchScoreTest, AHitScoresItsDamageAndAFatalOneAKill)
{
    ZT_Settings::s_xGame.m_uScoreLimit = 0;
    struct Hit
    {
        unsigned int uShooter, uVictim;
        float fDealt, fHealthAfter;
    };
    for (Hit const& rxHit : {Hit{1001, 1000, 12.6f, 80.0f}, Hit{1001, 1000, 80.0f, 0.0f}, Hit{1000, 1001, -5.0f, 90.0f},
                             Hit{1000, 1001, NAN, 90.0f}, Hit{1000, 1000, 40.0f, 10.0f}, Hit{1000, 1001, 30.0f, -2.0f}})
        ZT_LanMatch::ReportHit(rxHit.uShooter, rxHit.uVictim, rxHit.fDealt, rxHit.fHealthAfter);
    ZT_LanMatch::ScoreRow const xJoiner = RowOf(1001);
    EXPECT_EQ(xJoiner.uScore, 93u);
    EXPECT_EQ(xJoiner.uHits, 2u);
    EXPECT_EQ(xJoiner.uKills, 1u);
    EXPECT_EQ(xJoiner.uDeaths, 1u);
    ZT_LanMatch::ScoreRow const xHost = RowOf(1000);
    EXPECT_EQ(xHost.uScore, 30u);
    EXPECT_EQ(xHost.uHits, 3u);
    EXPECT_EQ(xHost.uKills, 1u);
    EXPECT_EQ(xHost.uDeaths, 1u);
    EXPECT_EQ(ZT_LanMatch::GetScoreRowCount(), 2u);
    EXPECT_FALSE(ZT_LanMatch::IsMatchOver()) << "no score limit: the match goes on";
}

// The hit that reaches the limit ends the match: the scoreboard is printed
// highest score first (a tie: the lower guid first) and later hits score
// nothing; a shot asked for then is refused.
TEST_F(ZT_LanMatchScoreTest, TheScoreLimitEndsTheMatchAndPrintsTheScoreboard)
{
    ZT_Settings::s_xGame.m_uScoreLimit = 50;
    ZT_LanMatch::ReportHit(1002, 1000, 20.0f, 80.0f);
    ZT_LanMatch::ReportHit(1000, 1002, 20.0f, 80.0f);
    ZT_LanMatch::ReportHit(1001, 1000, 49.0f, 31.0f);
    EXPECT_FALSE(ZT_LanMatch::IsMatchOver());
    ZT_LanMatch::ReportHit(1001, 1000, 1.0f, 30.0f);
    EXPECT_TRUE(ZT_LanMatch::IsMatchOver());
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("Match: the match ended: player 1001 reached the score limit 50"));
    EXPECT_EQ(LinesStartingWith(L"Match: scoreboard: "),
              (std::vector<std::wstring>{L"Match: scoreboard: player 1001 score 50, 2 hits, 0 kills, 0 deaths",
                                         L"Match: scoreboard: player 1000 score 20, 1 hits, 0 kills, 0 deaths",
                                         L"Match: scoreboard: player 1002 score 20, 1 hits, 0 kills, 0 deaths"}));
    ZT_LanMatch::ReportHit(1000, 1001, 100.0f, 0.0f);
    EXPECT_EQ(RowOf(1000).uScore, 20u);
    EXPECT_EQ(RowOf(1001).uDeaths, 0u);
    EXPECT_EQ(LinesStartingWith(L"Match: scoreboard: ").size(), 3u) << "printed once";
    EXPECT_FALSE(ZT_LanMatch::Shoot(1000, 25.0f, 0));
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("Match: no shot at player 1000 (the match is over)"));
}

// More players than the table holds: the table keeps its first rows and the
// others' hits change none of them.
TEST_F(ZT_LanMatchScoreTest, PlayersPastTheTableChangeNoRow)
{
    ZT_Settings::s_xGame.m_uScoreLimit = 0;
    for (unsigned int u = 0; u < ZT_LanMatch::kuMaxScoreRows + 3; ++u)
        ZT_LanMatch::ReportHit(2000 + u, 3000 + u, 10.0f, 50.0f);
    EXPECT_EQ(ZT_LanMatch::GetScoreRowCount(), ZT_LanMatch::kuMaxScoreRows);
    for (unsigned int u = 0; u < ZT_LanMatch::GetScoreRowCount(); ++u)
    {
        ZT_LanMatch::ScoreRow const& rxRow = *ZT_LanMatch::GetScoreRow(u);
        EXPECT_EQ(rxRow.uGuid, u % 2 == 0 ? 2000 + u / 2 : 3000 + u / 2);
        EXPECT_EQ(rxRow.uScore, u % 2 == 0 ? 10u : 0u);
    }
}

// On the host the scores go into the players' infos, which send them with
// their client updates.
TEST_F(ZT_LanMatchScoreTest, TheHostWritesTheScoresIntoThePlayerInfos)
{
    Tolva_Network::Initialise(false, true, nullptr, nullptr, 1, 2, 1, nullptr);
    ASSERT_TRUE(Tolva_Network::IsServer());
    ZT_ServerEntity_PlayerInfo* const pxHost = ZT_ServerEntity_PlayerInfo::Create(1000, 0, 2, false);
    ZT_ServerEntity_PlayerInfo* const pxJoiner = ZT_ServerEntity_PlayerInfo::Create(1001, 1, 2, false);
    ZT_Settings::s_xGame.m_uScoreLimit = 0;
    ZT_LanMatch::ReportHit(1001, 1000, 25.0f, 75.0f);
    ZT_LanMatch::ReportHit(1001, 1000, 75.0f, 0.0f);
    ZT_PlayerInfo_UpdatePayload xJoiner, xHost;
    pxJoiner->FillUpdateData(xJoiner);
    pxHost->FillUpdateData(xHost);
    EXPECT_EQ(xJoiner.m_uXP, 100u);
    EXPECT_EQ(xJoiner.m_usKills, 1u);
    EXPECT_EQ(xHost.m_uXP, 0u);
    EXPECT_EQ(xHost.m_usKills, 0u);
    delete pxHost;
    delete pxJoiner;
    Tolva_Network::Shutdown();
}
} // namespace ZT_LanMatch_Score_Test
