// A server update of 48 moving entities as one delta package: each entity's
// client update (a compressed position, a 32-bit rotation, two ranged
// floats, a 5-bit state, a 16-bit counter and a guid; position, rotation,
// speed and counter change every update) written by its master instance,
// then the package applied on the client side (each record rebuilt and
// handed over as a message), vs a plain copy of the same records into and
// out of a byte buffer.
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_System.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_UpdateData.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Bench/bench_netmsg_types.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

namespace
{
constexpr unsigned int kuEntities = 48;
constexpr unsigned short kusMsgID = 168;

using bench_netmsg_types::Update;

std::vector<Update> MakeRecords()
{
    std::vector<Update> axRecords(kuEntities);
    for (unsigned int i = 0; i < kuEntities; ++i)
    {
        Update& r = axRecords[i];
        r = Update{};
        r.afPosition[0] = 10.5f * float(i) - 200.0f;
        r.afPosition[1] = 1.25f;
        r.afPosition[2] = -3.75f * float(i);
        r.afRotation[3] = 1.0f;
        r.fHealth = float(100 - i);
        r.ucState = static_cast<unsigned char>(i % 32);
        r.uTargetGuid = i % 3 ? 1000 + i : 999;
    }
    return axRecords;
}

// Rotations about y, precomputed so that moving costs both sides little.
struct Turn
{
    float afSinCos[600][2];
    Turn()
    {
        for (unsigned int i = 0; i < 600; ++i)
        {
            afSinCos[i][0] = std::sin(0.01f * float(i));
            afSinCos[i][1] = std::cos(0.01f * float(i));
        }
    }
};
Turn const g_xTurn;

// One update of movement: position, rotation, speed and counter change.
void Move(std::vector<Update>& axRecords, unsigned int uStep)
{
    for (unsigned int i = 0; i < kuEntities; ++i)
    {
        Update& r = axRecords[i];
        r.afPosition[0] += 0.25f;
        r.afPosition[2] -= 0.125f;
        float const* pfTurn = g_xTurn.afSinCos[(uStep + i) % 600];
        r.afRotation[1] = pfTurn[0];
        r.afRotation[3] = pfTurn[1];
        r.fSpeed = 0.3f * float((uStep + i) % 60);
        ++r.usCounter;
    }
}

void BM_NetMsgDelta_PackageWriteAndApply(benchmark::State& state)
{
    // One process: the message pool for the client side's hand-over; the
    // replication system started by hand (it runs only with remote machines).
    Tolva_Network::Initialise(false, true, nullptr, nullptr, 1, 1, 1, nullptr);
    Tolva_NetMsg_System::Initialise();
    bench_netmsg_types::MakeType(kusMsgID);
    std::vector<Update> axRecords = MakeRecords();
    std::vector<Tolva_Message*> axMessages(kuEntities);
    for (unsigned int i = 0; i < kuEntities; ++i)
    {
        axMessages[i] = Tolva_Network::CreateMessage(kusMsgID, sizeof(Update), 0, &axRecords[i]);
        axMessages[i]->uTargetGuid = TOLVA_MSGTARGET_CLIENT_ENTITY;
        axMessages[i]->uEntityGuid = 2000 + i;
    }
    unsigned int uStep = 0;
    unsigned int uPackageBytes = 0;
    for (auto _ : state)
    {
        Move(axRecords, ++uStep);
        Tolva_NetMsg_System::BeginUpdate();
        for (Tolva_Message* pxMessage : axMessages)
            Tolva_NetMsg_System::AddTolvaMessage(pxMessage);
        Tolva_NetMsg_System::SendUpdate();
        unsigned char const* pucPackage = Tolva_NetMsg_System::GetUpdateData(0)->xPacker.GetResult(uPackageBytes);
        Tolva_NetMsg_System::ProcessSlaveUpdatePackage(pucPackage, static_cast<unsigned short>(uPackageBytes), 1.0f);
        benchmark::ClobberMemory();
    }
    state.counters["package_bytes"] = double(uPackageBytes);
    for (Tolva_Message* pxMessage : axMessages)
        Tolva_Network::DestroyMessage(pxMessage);
    Tolva_NetMsg_System::Shutdown();
    Tolva_Network::Shutdown();
}
BENCHMARK(BM_NetMsgDelta_PackageWriteAndApply);

void BM_NetMsgDelta_PlainCopyBaseline(benchmark::State& state)
{
    std::vector<Update> axRecords = MakeRecords();
    unsigned int uStep = 0;
    bench_netmsg_types::PlainCopy(state, axRecords, [&] { Move(axRecords, ++uStep); });
}
BENCHMARK(BM_NetMsgDelta_PlainCopyBaseline);
} // namespace

BENCHMARK_MAIN();
