// Signing a checkpoint block: each checkpoint save signs the 4 MiB block it
// built, whose archive fills a small part of it and whose rest is zero.
//   Sign: ZT_Game_Core::SignCheckpointBlock over a block holding a 64 KiB
//   archive (the zero run costs a power, not a pass) vs the same integrity
//   word computed by the byte-buffer hash over every byte before it.
//   SignAndVerify: the save-game system signing a whole 4 MiB stored block
//   and checking it again (what a save and the next load of a slot cost),
//   vs zlib's crc32 over the same bytes, twice (one pass each way).
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>
#include <vector>

namespace
{
constexpr unsigned int kuSize = ZT_Game_Core::kuCheckpointSaveSize;
constexpr unsigned int kuArchive = 64 * 1024;

std::vector<char> MakeBlock()
{
    std::vector<char> xBlock(kuSize, 0);
    for (unsigned int u = 0; u < kuArchive; ++u)
        xBlock[u] = static_cast<char>(u * 2654435761u >> 24);
    return xBlock;
}

void BM_SignCheckpointBlock(benchmark::State& rxState)
{
    std::vector<char> xBlock = MakeBlock();
    for (auto _ : rxState)
    {
        ZT_Game_Core::SignCheckpointBlock(xBlock.data(), kuArchive);
        benchmark::DoNotOptimize(xBlock[kuSize - 1]);
    }
}
BENCHMARK(BM_SignCheckpointBlock);

void BM_Baseline_HashWholeBlock(benchmark::State& rxState)
{
    std::vector<char> xBlock = MakeBlock();
    ZT_Game_Core::SignCheckpointBlock(xBlock.data(), kuArchive); // the trailer words, as signed
    for (auto _ : rxState)
    {
        unsigned int const uWord = Tolva_GetHashID_Binary(xBlock.data(), kuSize - 4) ^ ZT_Game_Core::kuCheckpointIntegrityMix;
        std::memcpy(xBlock.data() + kuSize - 4, &uWord, 4);
        benchmark::DoNotOptimize(xBlock[kuSize - 1]);
    }
}
BENCHMARK(BM_Baseline_HashWholeBlock);

// A stored block as it reaches storage: every byte may matter.
std::vector<char> MakeFullBlock()
{
    std::vector<char> xBlock(kuSize);
    for (unsigned int u = 0; u < kuSize; ++u)
        xBlock[u] = static_cast<char>(u * 2654435761u >> 24);
    return xBlock;
}

void BM_SaveGame_SignAndVerify(benchmark::State& rxState)
{
    std::vector<char> xBlock = MakeFullBlock();
    for (auto _ : rxState)
    {
        benchmark::DoNotOptimize(ZT_SaveGame_System::SignWithCRC(xBlock.data(), kuSize));
        benchmark::DoNotOptimize(ZT_SaveGame_System::IsCRCSignatureValid(xBlock.data(), kuSize));
    }
    rxState.SetBytesProcessed(static_cast<int64_t>(rxState.iterations()) * 2 * kuSize);
}
BENCHMARK(BM_SaveGame_SignAndVerify);

void BM_Baseline_Zlib_Crc32Twice(benchmark::State& rxState)
{
    std::vector<char> xBlock = MakeFullBlock();
    for (auto _ : rxState)
    {
        uLong const uSigned = crc32(0L, reinterpret_cast<Bytef const*>(xBlock.data()), kuSize - 4);
        std::memcpy(xBlock.data() + kuSize - 4, &uSigned, 4);
        uLong const uChecked = crc32(0L, reinterpret_cast<Bytef const*>(xBlock.data()), kuSize - 4);
        benchmark::DoNotOptimize(uChecked == uSigned);
    }
    rxState.SetBytesProcessed(static_cast<int64_t>(rxState.iterations()) * 2 * kuSize);
}
BENCHMARK(BM_Baseline_Zlib_Crc32Twice);
} // namespace

BENCHMARK_MAIN();
