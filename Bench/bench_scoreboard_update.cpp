// The scoreboard's frame update: two teams of 8 players whose records are
// refreshed from their lobby players' project server data and sorted, then
// the leader, the winner and both shot records. Each frame a few scores
// change (the order moves a little, as in play).
//   Baseline: the same 16 records copied from the same server data into two
//   arrays and ordered with std::sort by the same rule (score, kills,
//   deaths, longest shot, higher guid) - the least any scoreboard does.
// Run pinned (taskset -c 4-7); other workers share the machine.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_ScoreBoard.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
constexpr unsigned int kuPlayers = 16;

struct Lobby : ZT_Multiplayer_Neighbours
{
    ZT_Lobby_Server_Data axData[kuPlayers];
    std::wstring axNames[kuPlayers];
    Lobby()
    {
        for (unsigned int u = 0; u < kuPlayers; ++u)
        {
            axNames[u] = L"Player " + std::to_wstring(u);
            // 37 leaves 4 when divided by 11, so the scores run 0, 4, 8, 1, 5, 9, 2, 6 for team 0
            // and 10, 3, 7, 0, 4, 8, 1, 5 for team 1. No two players of a team start level; ties
            // come from Step.
            axData[u].m_iScore = static_cast<int>(u * 37 % 11);
            axData[u].m_usKills = static_cast<unsigned short>(u % 5);
            axData[u].m_ucDeaths = static_cast<unsigned char>(u % 3);
            axData[u].m_uLongestShotTenths = 100 + u * 7;
        }
    }
    unsigned int GetGameMode() const override { return GAMEMODE_TEAM_DEATHMATCH; }
    bool HasLobby() const override { return true; }
    unsigned int GetLobbyPlayerCount() const override { return kuPlayers; }
    bool GetLobbyPlayer(unsigned int uIndex, ZT_Multiplayer_LobbyPlayer& rxOut) const override
    {
        if (uIndex >= kuPlayers)
            return false;
        // Guids are the index plus 100, which FindLobbyPlayer undoes; indices 0..7 are team 0 and
        // 8..15 team 1.
        rxOut.uGuid = 100 + uIndex;
        rxOut.uTeam = uIndex / 8;
        // The name and the server data are lent, not copied: both pointers lead into this Lobby
        // and end with it, and a later Step shows through pxServerData.
        rxOut.wszName = axNames[uIndex].c_str();
        rxOut.pxServerData = &axData[uIndex];
        return true;
    }
    bool FindLobbyPlayer(unsigned int uGuid, ZT_Multiplayer_LobbyPlayer& rxOut) const override
    {
        // The test against 100 comes first because the subtraction is unsigned and would wrap for
        // a smaller guid. Guids from 116 up are refused by GetLobbyPlayer.
        return uGuid >= 100 && GetLobbyPlayer(uGuid - 100, rxOut);
    }
    unsigned int GetLocalPlayerTeam() const override { return 0; }
    bool TracksElimination() const override { return false; }
    float GetFrameTime() const override { return 1.0f / 30.0f; }
    void Step(unsigned int uFrame)
    {
        // One score and one kill a frame: frame 3 gives player 3 a point and player 5 (21 % 16) a
        // kill. As 7 and 16 share no factor, 16 frames reach all players once on both counts.
        axData[uFrame % kuPlayers].m_iScore += 1;
        axData[(uFrame * 7) % kuPlayers].m_usKills += 1;
    }
};

struct Record
{
    unsigned int uGuid;
    int iScore, iKills, iDeaths;
    float fShot;
    wchar_t awcName[33];
};

// A strict order, as std::sort requires. The guid settles full ties, so distinct players never
// compare equal and the result doesn't depend on the order they came in.
bool RecordBefore(Record const& rxA, Record const& rxB)
{
    if (rxA.iScore != rxB.iScore)
        return rxA.iScore > rxB.iScore;
    if (rxA.iKills != rxB.iKills)
        return rxA.iKills > rxB.iKills;
    if (rxA.iDeaths != rxB.iDeaths)
        return rxA.iDeaths < rxB.iDeaths;
    if (rxA.fShot != rxB.fShot)
        return rxA.fShot > rxB.fShot;
    return rxA.uGuid > rxB.uGuid;
}

void BM_ScoreBoardUpdate(benchmark::State& rxState)
{
    Lobby xLobby;
    ZT_Multiplayer_Neighbours::Install(&xLobby);
    ZT_Multiplayer_Game::Test_Reset();
    ZT_Multiplayer_Game::BeginMultiplayerMatch();
    ZT_Multiplayer_ScoreBoard::AllocateTeamPlayersLists();
    // The teams and guids must match what Lobby::GetLobbyPlayer reports: 100..107 in team 0,
    // 108..115 in team 1.
    for (unsigned int u = 0; u < kuPlayers; ++u)
        ZT_Multiplayer_ScoreBoard::AddPlayerToTeam(u / 8, 100 + u);
    unsigned int uFrame = 0;
    for (auto _ : rxState)
    {
        xLobby.Step(uFrame++);
        ZT_Multiplayer_ScoreBoard::Update();
        benchmark::DoNotOptimize(ZT_Multiplayer_ScoreBoard::GetSortedTeamPlayerGuid(0, 0));
    }
    // xLobby is a local, so it is uninstalled before the function ends and leaves no pointer to a
    // dead object behind.
    ZT_Multiplayer_ScoreBoard::Test_Reset();
    ZT_Multiplayer_Game::Test_Reset();
    ZT_Multiplayer_Neighbours::Install(nullptr);
}
BENCHMARK(BM_ScoreBoardUpdate);

void BM_CopyAndStdSort(benchmark::State& rxState)
{
    Lobby xLobby;
    Record axTeams[2][8];
    unsigned int uFrame = 0;
    for (auto _ : rxState)
    {
        xLobby.Step(uFrame++);
        for (unsigned int t = 0; t < 2; ++t)
        {
            for (unsigned int u = 0; u < 8; ++u)
            {
                ZT_Multiplayer_LobbyPlayer xPlayer;
                // The result needs no check, as the guids asked for are 100..115, all of them in
                // the lobby. Refilling in guid order also means each sort starts from that order,
                // not from the last frame's.
                xLobby.FindLobbyPlayer(100 + t * 8 + u, xPlayer);
                Record& rx = axTeams[t][u];
                rx.uGuid = xPlayer.uGuid;
                rx.iScore = xPlayer.pxServerData->m_iScore;
                rx.iKills = xPlayer.pxServerData->m_usKills;
                rx.iDeaths = xPlayer.pxServerData->m_ucDeaths;
                rx.fShot = static_cast<float>(xPlayer.pxServerData->m_uLongestShotTenths) / 10.0f;
                // wcsncpy writes no terminator when the name has 32 characters or more, hence the
                // explicit one in the 33rd place.
                std::wcsncpy(rx.awcName, xPlayer.wszName, 32);
                rx.awcName[32] = L'\0';
            }
            std::sort(axTeams[t], axTeams[t] + 8, &RecordBefore);
        }
        benchmark::DoNotOptimize(axTeams[0][0].uGuid);
    }
}
BENCHMARK(BM_CopyAndStdSort);
} // namespace

BENCHMARK_MAIN();
