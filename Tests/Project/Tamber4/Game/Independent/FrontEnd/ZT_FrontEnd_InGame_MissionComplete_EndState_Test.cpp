// The mission-complete page's adversarial end state: the local player's
// place from the match's scoreboard and the scores from the lobby players'
// server data, worked out once when the match calculates its end.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_MissionComplete.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_SPMenus_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_ScoreBoard.h"
#include "Tests/Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_FakeNeighbours.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace zt_frontend_mission_complete_end_state_test
{
using namespace zt_multiplayer_fakes;
using Board = ZT_Multiplayer_ScoreBoard;
using MC = ZT_FrontEnd_InGame_MissionComplete;

// The local player's info (its team, or none) and the lobby's players with
// their scores.
struct FakeWorld : ZT_FrontEnd_SPMenus_Neighbours
{
    bool bPlayerInfo = true;
    unsigned int uTeam = 0;
    unsigned int uLocalGuid = 2;
    std::vector<std::pair<unsigned int, int>> axLobby; // guid, score
    bool GetLocalPlayerInfoTeam(unsigned int& ruTeam) const override
    {
        ruTeam = uTeam;
        return bPlayerInfo;
    }
    bool GetLobbyPlayerScore(unsigned int uIndex, int& riScore, unsigned int& ruGuid) const override
    {
        if (uIndex >= axLobby.size())
            return false;
        ruGuid = axLobby[uIndex].first;
        riScore = axLobby[uIndex].second;
        return true;
    }
    unsigned int GetLocalPlayerGuid() const override { return uLocalGuid; }
};

class MissionCompleteEndState : public testing::Test
{
protected:
    void SetUp() override
    {
        ZT_Settings::Test_Reset();
        MC::Test_Reset();
        ZT_Multiplayer_Neighbours::Install(&m_xMatch);
        ZT_FrontEnd_SPMenus_Neighbours::Set(&m_xWorld);
        Board::Test_Reset();
    }
    void TearDown() override
    {
        Board::Test_Reset();
        ZT_Multiplayer_Game::Test_Reset();
        ZT_FrontEnd_SPMenus_Neighbours::Set(nullptr);
        ZT_Multiplayer_Neighbours::Install(nullptr);
        MC::Test_Reset();
        ZT_Settings::Test_Reset();
    }
    // A free-for-all board of team 0, sorted by the scores.
    void MakeBoard(std::vector<std::pair<unsigned int, int>> const& raxPlayers)
    {
        m_xMatch.m_uMode = GAMEMODE_DEATHMATCH;
        Board::Initialise();
        ZT_Multiplayer_Game::Initialise();
        ZT_Multiplayer_Game::BeginMultiplayerMatch();
        for (auto const& [uGuid, iScore] : raxPlayers)
        {
            m_xMatch.Add(uGuid, 0).xServer.m_iScore = iScore;
            Board::AddPlayerToTeam(0, uGuid);
        }
        Board::Update();
        m_xWorld.axLobby = raxPlayers;
    }
    FakeMatchNeighbours m_xMatch;
    FakeWorld m_xWorld;
};

TEST_F(MissionCompleteEndState, FreeForAllPlacesTheLocalPlayerOnTeamZerosBoard)
{
    // Without a board nobody is ranked and there is no place.
    ZT_Settings::SetGameMode(GAMEMODE_DEATHMATCH);
    MC::UpdateEndGameState();
    EXPECT_EQ(0u, MC::GetLocalPlayerNumPlayersInTeam());
    EXPECT_EQ(8u, MC::GetLocalPlayerFinishPosition());

    MakeBoard({{1, 30}, {2, 20}, {3, -5}});
    MC::UpdateEndGameState();
    EXPECT_EQ(1u, MC::GetLocalPlayerFinishPosition());
    EXPECT_EQ(3u, MC::GetLocalPlayerNumPlayersInTeam());
    EXPECT_EQ(20u, MC::GetLocalPlayerScore());
    EXPECT_EQ(30u, MC::GetHighestPlayerScore());

    // A negative score is no score, not a huge unsigned one.
    m_xWorld.uLocalGuid = 3;
    MC::UpdateEndGameState();
    EXPECT_EQ(2u, MC::GetLocalPlayerFinishPosition());
    EXPECT_EQ(0u, MC::GetLocalPlayerScore());
    EXPECT_EQ(30u, MC::GetHighestPlayerScore());
}

TEST_F(MissionCompleteEndState, TeamModesPlaceByTheWinningTeamAndOtherGamesGiveNoPlace)
{
    MakeBoard({{1, 30}, {2, 20}});
    struct Case
    {
        unsigned int uMode;
        bool bPlayerInfo;
        unsigned int uTeam;
        unsigned int uWinner;
        unsigned int uPosition;
        unsigned int uPlayers;
        unsigned int uScore;
    };
    Case const axCases[] = {
        {GAMEMODE_TEAM_DEATHMATCH, true, 1, 1, 0, 8, 20},          // on the winning team
        {GAMEMODE_TEAM_DEATHMATCH, true, 0, 1, 1, 8, 20},          // on the losing team
        {GAMEMODE_TEAM_DEATHMATCH, true, 0, Board::kuNoTeam, 1, 8, 20}, // a draw wins for nobody
        {GAMEMODE_TEAM_DEATHMATCH, false, 1, 1, 8, 8, 0},          // no local player info
        {GAMEMODE_SURVIVAL, true, 1, 1, 8, 8, 0},                  // not adversarial
    };
    for (Case const& rx : axCases)
    {
        ZT_Settings::SetGameMode(rx.uMode);
        m_xWorld.bPlayerInfo = rx.bPlayerInfo;
        m_xWorld.uTeam = rx.uTeam;
        Board::SetWinningTeam(rx.uWinner);
        MC::UpdateEndGameState();
        EXPECT_EQ(rx.uPosition, MC::GetLocalPlayerFinishPosition()) << rx.uMode << " " << rx.uTeam;
        EXPECT_EQ(rx.uPlayers, MC::GetLocalPlayerNumPlayersInTeam()) << rx.uMode;
        EXPECT_EQ(rx.uScore, MC::GetLocalPlayerScore()) << rx.uMode;
        EXPECT_EQ(rx.uScore == 0 ? 0u : 30u, MC::GetHighestPlayerScore()) << rx.uMode;
    }
}

// The match works the end state out once.
TEST_F(MissionCompleteEndState, TheMatchAsksForTheEndStateOnce)
{
    ZT_Multiplayer_Game::Test_Reset();
    ZT_Multiplayer_Game::CalculateEndGameStats();
    ZT_Multiplayer_Game::CalculateEndGameStats();
    EXPECT_EQ(1u, m_xMatch.m_uEndStateUpdates);
    EXPECT_TRUE(ZT_Multiplayer_Game::IsEndGameStatsCalculated());
}
} // namespace zt_frontend_mission_complete_end_state_test
