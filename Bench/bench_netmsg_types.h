#pragma once
// The entity-update record of the replicated-record benchmarks: a compressed
// position, a 32-bit rotation, two ranged floats, a 5-bit state, a 16-bit
// counter and a guid (44 bytes in memory), its replicated type, and the
// plain-copy baseline both benchmarks measure against.
#include "Tolva/Independent/Network/Tolva_NetMsg.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace bench_netmsg_types
{
struct Update
{
    float afPosition[3];
    float afRotation[4];
    float fSpeed;
    float fHealth;
    unsigned char ucState;
    unsigned char aucPad[1];
    unsigned short usCounter;
    unsigned int uTargetGuid;
};

// Registered in the process-wide table; destroyed by deleting it or by Tolva_NetMsg::UnregisterAll.
inline Tolva_NetMsg* MakeType(unsigned short usMsgID)
{
    Tolva_NetMsg* pxType = new Tolva_NetMsg(usMsgID, 0, 7, sizeof(Update));
    auto const Any = TOLVA_NETMSG_THRESHOLD_ANY_CHANGE;
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_COMPRESSED_POSITION, offsetof(Update, afPosition), 96, 1, Any, 0.0f);
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_COMPRESSED_QUAT, offsetof(Update, afRotation), 128, 1, Any, 0.0f);
    pxType->RegisterFloatFieldBits(nullptr, TOLVA_NETMSG_FIELD_RANGED_FLOAT, offsetof(Update, fSpeed), 32, 10, 0.0f, 20.0f, 1, Any, 0.0f);
    pxType->RegisterFloatFieldBits(nullptr, TOLVA_NETMSG_FIELD_RANGED_FLOAT, offsetof(Update, fHealth), 32, 7, 0.0f, 100.0f, 1, Any, 0.0f);
    pxType->RegisterIntFieldBits(nullptr, TOLVA_NETMSG_FIELD_INT_BITS, offsetof(Update, ucState), 8, 5, 1, Any);
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_UINT16, offsetof(Update, usCounter), 16, 1, Any, 0.0f);
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_GUID, offsetof(Update, uTargetGuid), 32, 1, Any, 0.0f);
    pxType->EndRegistration();
    return pxType;
}

// The records copied whole into a byte buffer and out again (fnBefore runs
// first in every iteration, so a benchmark that changes its records each
// update can change them here too).
template <class Fn>
void PlainCopy(benchmark::State& state, std::vector<Update>& axRecords, Fn fnBefore)
{
    size_t const uCount = axRecords.size();
    std::vector<Update> axOut(uCount);
    std::vector<unsigned char> axBuffer(uCount * sizeof(Update));
    for (auto _ : state)
    {
        fnBefore();
        for (size_t i = 0; i < uCount; ++i)
            std::memcpy(axBuffer.data() + i * sizeof(Update), &axRecords[i], sizeof(Update));
        benchmark::ClobberMemory();
        for (size_t i = 0; i < uCount; ++i)
            std::memcpy(&axOut[i], axBuffer.data() + i * sizeof(Update), sizeof(Update));
        benchmark::DoNotOptimize(axOut.data());
        benchmark::ClobberMemory();
    }
}
} // namespace bench_netmsg_types
