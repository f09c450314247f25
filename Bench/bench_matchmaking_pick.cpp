// The matchmaking's choice of the best of 512 search results (PickBestLobby:
// the shuffled visiting order, the attempted flags, the blacklist and the
// quality of each entry) against a hand-written loop over the same entries
// of the same formula (game scale x ping quality, room, threshold), and the
// floor: that loop with the work the choice cannot drop (the shuffled
// order's draws, the qualities kept for its visit).
#include "Tests/Support/Tolva_TestOnlineBackend.h"
#include "Tests/Tolva/Independent/Network/Tolva_NetLinkManagerTestAccess.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Online/Tolva_Matchmaking_System.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"

#include <benchmark/benchmark.h>

namespace
{
struct Results
{
    Tolva_TestOnlineBackend::NeutralLobby xBackend;

    Results()
    {
        Tolva_NetLinkManager::SetLevel(1);
        Tolva_NetLinkManagerTestAccess::SetStatus(TOLVA_NETLINK_STATUS_CONNECTED);
        Tolva_Lobby_System::Initialise();
        Tolva_Lobby_System::SearchForLobby(nullptr, 0, 1);
        Tolva_Lobby_ListEntry* const pxResults = Tolva_Lobby_System::GetSearchResultStorage();
        for (unsigned int u = 0; u < Tolva_Lobby_System::kuMaxSearchResults; ++u)
        {
            pxResults[u].uOccupied = 1 + u % 7;
            pxResults[u].uMaxPlayers = 8;
            pxResults[u].uRoom = pxResults[u].uPublic = 1;
            pxResults[u].aucBackendData[0] = static_cast<unsigned char>(u);
            pxResults[u].aucBackendData[1] = static_cast<unsigned char>(u >> 8);
        }
        Tolva_Lobby_System::SetNumSearchResults(Tolva_Lobby_System::kuMaxSearchResults);
        Tolva_Lobby_System::Tick(0.01f);
        for (unsigned int u = 0; u < Tolva_Lobby_System::kuMaxSearchResults; ++u)
            pxResults[u].sPing = static_cast<short>(u % 5 == 0 ? -1 : 20 + (u * 37) % 300);
        Tolva_Lobby_System::Tick(0.01f);
        Tolva_Matchmaking_System::Initialise(nullptr);
        for (unsigned int u = 0; u < 3; ++u)
            Tolva_Matchmaking_System::ReduceMatchQualityThreshold();   // 0.45: about half pass
    }
};

Results& GetResults()
{
    static Results ls_xResults;
    return ls_xResults;
}

float Bench_PingQuality(short sPing)
{
    if (sPing < 0)
        return sPing == -3 ? 0.0f : 0.8f;
    if (sPing <= 50)
        return 1.0f;
    if (sPing >= 250)
        return 0.0f;
    return 1.0f - (static_cast<float>(sPing) - 50.0f) / 200.0f;
}

void BM_PickBestLobby(benchmark::State& rxState)
{
    GetResults();
    for (auto _ : rxState)
        benchmark::DoNotOptimize(Tolva_Matchmaking_System::PickBestLobby());
}
BENCHMARK(BM_PickBestLobby);

void BM_HandWrittenLoop(benchmark::State& rxState)
{
    GetResults();
    Tolva_Lobby_ListEntry const* const pxResults = Tolva_Lobby_System::GetSearchResultStorage();
    unsigned int const uCount = Tolva_Lobby_System::GetNumSearchResults();
    float const fThreshold = Tolva_Matchmaking_System::GetMatchQualityThreshold();
    for (auto _ : rxState)
    {
        unsigned int uBest = 512;
        float fBest = -1.0f;
        for (unsigned int u = 0; u < uCount; ++u)
        {
            Tolva_Lobby_ListEntry const& rxEntry = pxResults[u];
            float const fQuality = Tolva_MetaMatchmaking::Project_GetMatchQualityScale(rxEntry.xAttributes) *
                                   Bench_PingQuality(rxEntry.sPing);
            if (fQuality >= fThreshold && rxEntry.uOccupied < rxEntry.uMaxPlayers && fQuality > fBest)
            {
                fBest = fQuality;
                uBest = u;
            }
        }
        benchmark::DoNotOptimize(uBest);
    }
}
BENCHMARK(BM_HandWrittenLoop);

// The same with the ping cut-offs as tuning values rather than constants.
float Bench_TunedPingQuality(short sPing, float fBest, float fWorst)
{
    if (sPing < 0)
        return sPing == -3 ? 0.0f : 0.8f;
    float const fPing = static_cast<float>(sPing);
    if (fPing <= fBest)
        return 1.0f;
    if (fPing >= fWorst)
        return 0.0f;
    return 1.0f - (fPing - fBest) / (fWorst - fBest);
}

// What the choice cannot do without beyond the hand-written loop: the
// shuffled order's four draws from the shared generator (the visit order is
// part of the result), each quality kept in an array for that visit, the
// attempted flags, and ping cut-offs that are tuning (read once, not folded
// into the code as constants).
void BM_PickFloor(benchmark::State& rxState)
{
    GetResults();
    Tolva_Lobby_ListEntry const* const pxResults = Tolva_Lobby_System::GetSearchResultStorage();
    unsigned int const uCount = Tolva_Lobby_System::GetNumSearchResults();
    float const fThreshold = Tolva_Matchmaking_System::GetMatchQualityThreshold();
    float afQuality[512];
    unsigned char aucAttempted[512] = {};
    float fTunedBest = 50.0f;
    float fTunedWorst = 250.0f;
    benchmark::DoNotOptimize(aucAttempted);
    benchmark::DoNotOptimize(fTunedBest);
    benchmark::DoNotOptimize(fTunedWorst);
    for (auto _ : rxState)
    {
        Tolva_PrimeSearch xOrder(static_cast<int>(uCount));
        float const fBestCutOff = fTunedBest;
        float const fWorstCutOff = fTunedWorst;
        for (unsigned int u = 0; u < uCount; ++u)
        {
            Tolva_Lobby_ListEntry const& rxEntry = pxResults[u];
            afQuality[u] = rxEntry.uOccupied < rxEntry.uMaxPlayers && !aucAttempted[u]
                               ? Tolva_MetaMatchmaking::Project_GetMatchQualityScale(rxEntry.xAttributes) *
                                     Bench_TunedPingQuality(rxEntry.sPing, fBestCutOff, fWorstCutOff)
                               : -2.0f;
        }
        benchmark::DoNotOptimize(afQuality);
        // The highest kept quality, eight running highs at a time.
        float afHigh[8] = {-1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f};
        for (unsigned int u = 0; u + 8 <= uCount; u += 8)
            for (unsigned int v = 0; v < 8; ++v)
                afHigh[v] = afQuality[u + v] > afHigh[v] ? afQuality[u + v] : afHigh[v];
        float fBest = -1.0f;
        for (float const fHigh : afHigh)
            fBest = fHigh > fBest ? fHigh : fBest;
        benchmark::DoNotOptimize(fBest >= fThreshold ? xOrder.GetNext() : -1);
    }
}
BENCHMARK(BM_PickFloor);
} // namespace

BENCHMARK_MAIN();
