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

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

namespace
{
constexpr unsigned int kuEntities = 48;
constexpr unsigned short kusMsgID = 168;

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

void RegisterType()
{
    Tolva_NetMsg* pxType = new Tolva_NetMsg(kusMsgID, 0, 7, sizeof(Update));
    auto const Any = TOLVA_NETMSG_THRESHOLD_ANY_CHANGE;
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_COMPRESSED_POSITION, offsetof(Update, afPosition), 96, 1, Any, 0.0f);
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_COMPRESSED_QUAT, offsetof(Update, afRotation), 128, 1, Any, 0.0f);
    pxType->RegisterFloatFieldBits(nullptr, TOLVA_NETMSG_FIELD_RANGED_FLOAT, offsetof(Update, fSpeed), 32, 10, 0.0f, 20.0f, 1, Any, 0.0f);
    pxType->RegisterFloatFieldBits(nullptr, TOLVA_NETMSG_FIELD_RANGED_FLOAT, offsetof(Update, fHealth), 32, 7, 0.0f, 100.0f, 1, Any, 0.0f);
    pxType->RegisterIntFieldBits(nullptr, TOLVA_NETMSG_FIELD_INT_BITS, offsetof(Update, ucState), 8, 5, 1, Any);
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_UINT16, offsetof(Update, usCounter), 16, 1, Any, 0.0f);
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_GUID, offsetof(Update, uTargetGuid), 32, 1, Any, 0.0f);
    pxType->EndRegistration();
}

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
    RegisterType();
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
    std::vector<Update> axOut(kuEntities);
    std::vector<unsigned char> axBuffer(kuEntities * sizeof(Update));
    unsigned int uStep = 0;
    for (auto _ : state)
    {
        Move(axRecords, ++uStep);
        for (unsigned int i = 0; i < kuEntities; ++i)
            std::memcpy(axBuffer.data() + i * sizeof(Update), &axRecords[i], sizeof(Update));
        benchmark::ClobberMemory();
        for (unsigned int i = 0; i < kuEntities; ++i)
            std::memcpy(&axOut[i], axBuffer.data() + i * sizeof(Update), sizeof(Update));
        benchmark::DoNotOptimize(axOut.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_NetMsgDelta_PlainCopyBaseline);
} // namespace

BENCHMARK_MAIN();
