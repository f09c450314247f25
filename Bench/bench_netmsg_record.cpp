// A frame's replicated records: 48 entity updates (a compressed position, a
// 32-bit rotation, two ranged floats, a 5-bit state, a guid and a 16-bit
// counter) written whole in their field encodings and read back, vs a plain
// copy of the same records into and out of a byte buffer.
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_Recipients.h"
#include "Bench/bench_netmsg_types.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

namespace
{
constexpr unsigned int kuRecords = 48;

using bench_netmsg_types::Update;

std::vector<Update> MakeRecords()
{
    std::vector<Update> axRecords(kuRecords);
    for (unsigned int i = 0; i < kuRecords; ++i)
    {
        Update& r = axRecords[i];
        r = Update{};
        r.afPosition[0] = 10.5f * float(i) - 200.0f;
        r.afPosition[1] = 1.25f;
        r.afPosition[2] = -3.75f * float(i);
        float const fHalf = 0.05f * float(i);
        r.afRotation[1] = std::sin(fHalf);
        r.afRotation[3] = std::cos(fHalf);
        r.fSpeed = 0.3f * float(i % 40);
        r.fHealth = float(100 - i);
        r.ucState = static_cast<unsigned char>(i % 32);
        r.usCounter = static_cast<unsigned short>(i * 77);
        r.uTargetGuid = i % 3 ? 1000 + i : 999;
    }
    return axRecords;
}

void BM_NetMsgRecords_PackUnpack(benchmark::State& state)
{
    Tolva_NetMsg* pxType = bench_netmsg_types::MakeType(0x8040);
    std::vector<Update> const axIn = MakeRecords();
    std::vector<Update> axOut(kuRecords);
    std::vector<unsigned char> axBuffer(kuRecords * pxType->GetSendSize() + 8);
    for (auto _ : state)
    {
        Tolva_BitPacker xPacker(axBuffer.data(), static_cast<unsigned int>(axBuffer.size()));
        Tolva_BitPacker* apxTo[] = { &xPacker };
        Tolva_NetMsg_Recipients xTo(apxTo, 1);
        for (Update const& r : axIn)
            pxType->PackWholeMessage(&r, xTo);
        unsigned int uBytes = 0;
        unsigned char const* pucBytes = xPacker.GetResult(uBytes);
        Tolva_BitUnpacker xUnpacker(pucBytes, uBytes);
        for (Update& r : axOut)
            pxType->UnpackWholeMessage(&r, xUnpacker);
        benchmark::DoNotOptimize(axOut.data());
        benchmark::ClobberMemory();
    }
    delete pxType;
}
BENCHMARK(BM_NetMsgRecords_PackUnpack);

void BM_NetMsgRecords_PlainCopyBaseline(benchmark::State& state)
{
    std::vector<Update> axRecords = MakeRecords();
    bench_netmsg_types::PlainCopy(state, axRecords, [] {});
}
BENCHMARK(BM_NetMsgRecords_PlainCopyBaseline);
} // namespace

BENCHMARK_MAIN();
