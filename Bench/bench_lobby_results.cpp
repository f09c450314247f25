// The lobby system's handling of a full page of 512 search results: the
// filter (a criterion, full, empty and private lobbies, the blacklist) and
// the comparator sort of the kept results through the sorted index list,
// against the same filter written as a plain loop and std::sort of the same
// entries with the same comparator, and the floor: that loop and std::sort
// of an index list. Every round starts from the same 512 results.
#include "Tests/Support/Tolva_TestOnlineBackend.h"
#include "Tests/Tolva/Independent/Network/Tolva_NetLinkManagerTestAccess.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_Search.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace
{
constexpr unsigned int kuResults = Tolva_Lobby_System::kuMaxSearchResults;

// Lower ping first, unknown pings last; more players first on equal pings.
int ByPing(Tolva_Lobby_ListEntry const& rxA, Tolva_Lobby_ListEntry const& rxB)
{
    int const iA = rxA.sPing < 0 ? 0x7FFF : rxA.sPing;
    int const iB = rxB.sPing < 0 ? 0x7FFF : rxB.sPing;
    if (iA != iB)
        return iA < iB ? -1 : 1;
    if (rxA.uOccupied != rxB.uOccupied)
        return rxA.uOccupied > rxB.uOccupied ? -1 : 1;
    return 0;
}

Tolva_Lobby_SearchCriterion const g_axCriteria[] = {{0, 0, 1}}; // attribute 0 (the mode) is 1

struct Results
{
    Tolva_TestOnlineBackend::NeutralLobby xBackend;
    std::vector<Tolva_Lobby_ListEntry> axFound;

    Results()
    {
        Tolva_NetLinkManager::SetLevel(1);
        Tolva_NetLinkManagerTestAccess::SetStatus(TOLVA_NETLINK_STATUS_CONNECTED);
        Tolva_Lobby_System::Initialise();
        Tolva_Lobby_System::SetLocalSearchResultComparator(&ByPing);
        Tolva_Lobby_System::SearchForLobby(g_axCriteria, 1, TOLVA_LOBBY_SEARCH_OPTION_DEFAULT);
        axFound.resize(kuResults);
        for (unsigned int u = 0; u < kuResults; ++u)
        {
            Tolva_Lobby_ListEntry& rxEntry = axFound[u];
            rxEntry.xAttributes.auValues[0] = u % 9 == 0 ? 2 : 1;   // about one in nine another mode
            rxEntry.uOccupied = u % 13 == 0 ? 0 : 1 + u % 7;
            rxEntry.uMaxPlayers = 8;
            rxEntry.uRoom = u % 11 == 0 ? 0 : 1;
            rxEntry.uPublic = u % 17 == 0 ? 0 : 1;
            rxEntry.sPing = static_cast<short>(u % 5 == 0 ? -1 : 20 + (u * 37) % 300);
            rxEntry.aucBackendData[0] = static_cast<unsigned char>(u);
            rxEntry.aucBackendData[1] = static_cast<unsigned char>(u >> 8);
        }
    }
};

Results& GetResults()
{
    static Results ls_xResults;
    return ls_xResults;
}

void BM_LobbyFilterAndSort(benchmark::State& rxState)
{
    Results& rxResults = GetResults();
    Tolva_Lobby_ListEntry* const pxStorage = Tolva_Lobby_System::GetSearchResultStorage();
    for (auto _ : rxState)
    {
        std::copy(rxResults.axFound.begin(), rxResults.axFound.end(), pxStorage);
        Tolva_Lobby_System::SetNumSearchResults(kuResults);
        Tolva_Lobby_System::ProcessSearchResults();
        Tolva_Lobby_System::ResortSearchResults();
        benchmark::DoNotOptimize(Tolva_Lobby_System::GetLocalSearchResultOrder());
        benchmark::ClobberMemory();
    }
    rxState.counters["kept"] = static_cast<double>(Tolva_Lobby_System::GetNumSearchResults());
}
BENCHMARK(BM_LobbyFilterAndSort);

// The same filter as a plain loop (the same last-into-the-gap removal) and
// std::sort of the kept entries themselves.
void BM_PlainFilterAndStdSort(benchmark::State& rxState)
{
    Results& rxResults = GetResults();
    std::vector<Tolva_Lobby_ListEntry> axEntries(kuResults);
    unsigned int uKept = 0;
    for (auto _ : rxState)
    {
        std::copy(rxResults.axFound.begin(), rxResults.axFound.end(), axEntries.begin());
        uKept = kuResults;
        for (unsigned int u = 0; u < uKept;)
        {
            if (Tolva_Lobby_FilterSearchResult(axEntries[u], g_axCriteria, 1, TOLVA_LOBBY_SEARCH_OPTION_DEFAULT))
                axEntries[u] = axEntries[--uKept];
            else
                ++u;
        }
        std::sort(axEntries.begin(), axEntries.begin() + uKept,
                  [](Tolva_Lobby_ListEntry const& rxA, Tolva_Lobby_ListEntry const& rxB) { return ByPing(rxA, rxB) < 0; });
        benchmark::DoNotOptimize(axEntries.data());
        benchmark::ClobberMemory();
    }
    rxState.counters["kept"] = static_cast<double>(uKept);
}
BENCHMARK(BM_PlainFilterAndStdSort);

// The floor: the same plain filter, then std::sort of an index list over the
// kept entries (what the lobby system sorts), with the same comparator.
void BM_PlainFilterAndStdSortOfIndices(benchmark::State& rxState)
{
    Results& rxResults = GetResults();
    std::vector<Tolva_Lobby_ListEntry> axEntries(kuResults);
    std::vector<unsigned short> ausOrder(kuResults);
    unsigned int uKept = 0;
    for (auto _ : rxState)
    {
        std::copy(rxResults.axFound.begin(), rxResults.axFound.end(), axEntries.begin());
        uKept = kuResults;
        for (unsigned int u = 0; u < uKept;)
        {
            if (Tolva_Lobby_FilterSearchResult(axEntries[u], g_axCriteria, 1, TOLVA_LOBBY_SEARCH_OPTION_DEFAULT))
                axEntries[u] = axEntries[--uKept];
            else
                ++u;
        }
        for (unsigned int u = 0; u < kuResults; ++u)
            ausOrder[u] = static_cast<unsigned short>(u);
        Tolva_Lobby_ListEntry const* const pxEntries = axEntries.data();
        std::sort(ausOrder.begin(), ausOrder.begin() + uKept,
                  [pxEntries](unsigned short usA, unsigned short usB) { return ByPing(pxEntries[usA], pxEntries[usB]) < 0; });
        benchmark::DoNotOptimize(ausOrder.data());
        benchmark::ClobberMemory();
    }
    rxState.counters["kept"] = static_cast<double>(uKept);
}
BENCHMARK(BM_PlainFilterAndStdSortOfIndices);
} // namespace
BENCHMARK_MAIN();
