// Looking up textures by name hash in a table of 3000 textures: the texture
// table (its mutex taken, one bucket chain walked) against a linear search
// over 6044 texture records holding the same names, under the same mutex,
// which is how the table used to find names. Each iteration looks up
// 1024 hashes, three in four known.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Tolva/Independent/Core/Threads/Tolva_Mutex.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"

namespace bench_texture_table
{
constexpr unsigned int kuTextures = 3000;
constexpr unsigned int kuQueries = 1024;

std::vector<unsigned int> const& Queries()
{
    static std::vector<unsigned int> const s_xQueries = [] {
        std::vector<unsigned int> xQueries;
        for (unsigned int u = 0; u < kuQueries; ++u)
        {
            unsigned int const uName = (u * 2654435761u) % (kuTextures * 4 / 3);   // a quarter are unknown
            xQueries.push_back(Tolva_GetHashID_IgnoreExtension(("textures\\t" + std::to_string(uName) + ".dds").c_str()));
        }
        return xQueries;
    }();
    return s_xQueries;
}

void BM_TableLookup(benchmark::State& state)
{
    Tolva_Texture_Management::Initialise();
    for (unsigned int u = 0; u < kuTextures; ++u)
        Tolva_Texture_Management::AddTextureWithResetGroup(("textures\\t" + std::to_string(u) + ".dds").c_str(), 4);
    std::vector<unsigned int> const& xQueries = Queries();
    for (auto _ : state)
    {
        int iSum = 0;
        for (unsigned int uHash : xQueries)
            iSum += Tolva_Texture_Management::GetIndexFromHashID(uHash);
        benchmark::DoNotOptimize(iSum);
    }
    state.SetItemsProcessed(state.iterations() * kuQueries);
    Tolva_Texture_Management::Shutdown();
}

void BM_LinearSearchBaseline(benchmark::State& state)
{
    std::vector<Tolva_Texture_Management::Texture> xRecords(Tolva_Texture_Management::kuMaxTextures);
    for (unsigned int u = 0; u < kuTextures; ++u)
        xRecords[u].m_uHash = Tolva_GetHashID_IgnoreExtension(("textures\\t" + std::to_string(u) + ".dds").c_str());
    std::vector<unsigned int> const& xQueries = Queries();
    for (auto _ : state)
    {
        int iSum = 0;
        for (unsigned int uHash : xQueries)
        {
            Tolva_ScopedMutex xLock(Tolva_Texture_Management::GetMutex());
            int iFound = -1;
            for (unsigned int u = 0; u < xRecords.size(); ++u)
                if (xRecords[u].m_uHash == uHash)
                {
                    iFound = static_cast<int>(u);
                    break;
                }
            iSum += iFound;
        }
        benchmark::DoNotOptimize(iSum);
    }
    state.SetItemsProcessed(state.iterations() * kuQueries);
}

BENCHMARK(BM_LinearSearchBaseline);
BENCHMARK(BM_TableLookup);
} // namespace bench_texture_table

BENCHMARK_MAIN();
