// Reading typed values from a memory chunk stream, next to memcpy of the same
// bytes into the same destinations, over a cache-resident 64 KiB buffer and a
// 32 MiB one (a whole level's data, bound by memory bandwidth).
//   Ints:    one operator>>(int&) per 4 bytes, against one memcpy of the block
//            (32 MiB only: one memcpy of cache-resident ints times nothing
//            a reader does)
//   IntArray: the same block through one Read, as array readers take it
//   Mixed:   a record of int, float, bool, unsigned short and Tolva_Vector_3
//            repeated (the shape of entity and template records), against
//            memcpy of each field from the same bytes
// Compare bytes_per_second of each stream row with its memcpy row.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{

// One mixed record: 4 + 4 + 1 + 2 + 12 bytes.
struct Record
{
    int iID;
    float fWeight;
    bool bActive;
    unsigned short usFlags;
    Tolva_Vector_3 xPosition;
};
constexpr unsigned int kuRecordBytes = 23;

std::vector<unsigned char> Source(unsigned int uBytes)
{
    std::vector<unsigned char> aucBytes(uBytes);
    for (unsigned int u = 0; u < uBytes; ++u)
        aucBytes[u] = static_cast<unsigned char>((u * 13) & 0x7F);
    return aucBytes;
}

void BM_Memcpy_Ints(benchmark::State& rxState)
{
    unsigned int const kuBytes = static_cast<unsigned int>(rxState.range(0));
    unsigned int const kuInts = kuBytes / 4;
    std::vector<unsigned char> const aucSource = Source(kuBytes);
    std::vector<int> aiDst(kuInts);
    for (auto _ : rxState)
    {
        std::memcpy(aiDst.data(), aucSource.data(), kuBytes);
        benchmark::DoNotOptimize(aiDst.data());
        benchmark::ClobberMemory();
    }
    rxState.SetBytesProcessed(static_cast<int64_t>(rxState.iterations()) * kuBytes);
}
BENCHMARK(BM_Memcpy_Ints)->Arg(32 << 20);

void BM_ChunkStream_Ints(benchmark::State& rxState)
{
    unsigned int const kuBytes = static_cast<unsigned int>(rxState.range(0));
    unsigned int const kuInts = kuBytes / 4;
    std::vector<unsigned char> const aucSource = Source(kuBytes);
    std::vector<int> aiDst(kuInts);
    for (auto _ : rxState)
    {
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(aucSource.data()), kuBytes);
        for (unsigned int u = 0; u < kuInts; ++u)
            xIn >> aiDst[u];
        benchmark::DoNotOptimize(aiDst.data());
        benchmark::ClobberMemory();
    }
    rxState.SetBytesProcessed(static_cast<int64_t>(rxState.iterations()) * kuBytes);
}
BENCHMARK(BM_ChunkStream_Ints)->Arg(64 << 10)->Arg(32 << 20);

// How readers of large arrays take them: one Read of the whole block.
void BM_ChunkStream_IntArray(benchmark::State& rxState)
{
    unsigned int const kuBytes = static_cast<unsigned int>(rxState.range(0));
    std::vector<unsigned char> const aucSource = Source(kuBytes);
    std::vector<int> aiDst(kuBytes / 4);
    for (auto _ : rxState)
    {
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(aucSource.data()), kuBytes);
        xIn.Read(kuBytes, aiDst.data());
        benchmark::DoNotOptimize(aiDst.data());
        benchmark::ClobberMemory();
    }
    rxState.SetBytesProcessed(static_cast<int64_t>(rxState.iterations()) * kuBytes);
}
BENCHMARK(BM_ChunkStream_IntArray)->Arg(64 << 10)->Arg(32 << 20);

void BM_Memcpy_Mixed(benchmark::State& rxState)
{
    unsigned int const kuBytes = static_cast<unsigned int>(rxState.range(0));
    unsigned int const kuRecords = kuBytes / kuRecordBytes;
    std::vector<unsigned char> const aucSource = Source(kuBytes);
    std::vector<Record> axDst(kuRecords);
    for (auto _ : rxState)
    {
        unsigned char const* pucAt = aucSource.data();
        for (Record& rxRecord : axDst)
        {
            std::memcpy(&rxRecord.iID, pucAt, 4);
            std::memcpy(&rxRecord.fWeight, pucAt + 4, 4);
            rxRecord.bActive = pucAt[8] != 0;
            std::memcpy(&rxRecord.usFlags, pucAt + 9, 2);
            std::memcpy(&rxRecord.xPosition.x, pucAt + 11, 4);
            std::memcpy(&rxRecord.xPosition.y, pucAt + 15, 4);
            std::memcpy(&rxRecord.xPosition.z, pucAt + 19, 4);
            pucAt += kuRecordBytes;
        }
        benchmark::DoNotOptimize(axDst.data());
        benchmark::ClobberMemory();
    }
    rxState.SetBytesProcessed(static_cast<int64_t>(rxState.iterations()) * kuRecords * kuRecordBytes);
}
BENCHMARK(BM_Memcpy_Mixed)->Arg(64 << 10)->Arg(32 << 20);

void BM_ChunkStream_Mixed(benchmark::State& rxState)
{
    unsigned int const kuBytes = static_cast<unsigned int>(rxState.range(0));
    unsigned int const kuRecords = kuBytes / kuRecordBytes;
    std::vector<unsigned char> const aucSource = Source(kuBytes);
    std::vector<Record> axDst(kuRecords);
    for (auto _ : rxState)
    {
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(aucSource.data()), kuBytes);
        for (Record& rxRecord : axDst)
            xIn >> rxRecord.iID >> rxRecord.fWeight >> rxRecord.bActive >> rxRecord.usFlags >> rxRecord.xPosition;
        benchmark::DoNotOptimize(axDst.data());
        benchmark::ClobberMemory();
    }
    rxState.SetBytesProcessed(static_cast<int64_t>(rxState.iterations()) * kuRecords * kuRecordBytes);
}
BENCHMARK(BM_ChunkStream_Mixed)->Arg(64 << 10)->Arg(32 << 20);
} // namespace

BENCHMARK_MAIN();
