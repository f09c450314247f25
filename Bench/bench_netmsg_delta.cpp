// A server update of 48 moving entities as one delta package: each entity's
// client update (a compressed position, a 32-bit rotation, two ranged
// floats, a 5-bit state, a 16-bit counter and a guid; position, rotation,
// speed and counter change every update) written by its master instance,
// then the package applied on the client side (each record rebuilt and
// handed over as a message), vs a plain copy of the fields the package
// carries (memcpy per field into a byte buffer and out again) and, for
// reference, a copy of the whole records and the encoding floor (the same
// encodings written and read with nothing around them).
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_CompressedPositions.h"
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

// The fields each entity's entry carries in every update are those Move
// changes (the others go out only until their resends run out): position,
// rotation, speed and counter. Each is copied with a memcpy of its own
// size, known when compiled, as plain code would copy it.
template <class Field>
void PutField(unsigned char*& rpucTo, Field const& rxField)
{
    std::memcpy(rpucTo, &rxField, sizeof(Field));
    rpucTo += sizeof(Field);
}

template <class Field>
void TakeField(unsigned char const*& rpucFrom, Field& rxField)
{
    std::memcpy(&rxField, rpucFrom, sizeof(Field));
    rpucFrom += sizeof(Field);
}

constexpr size_t kuCarriedBytes = sizeof(Update::afPosition) + sizeof(Update::afRotation) + sizeof(Update::fSpeed) + sizeof(Update::usCounter);

// Baseline: the same fields of the same entities copied one by one into a
// byte buffer and out into the client's records, with no encoding.
void BM_NetMsgDelta_PerFieldCopyBaseline(benchmark::State& state)
{
    std::vector<Update> axRecords = MakeRecords();
    std::vector<Update> axOut(kuEntities);
    std::vector<unsigned char> axBuffer(kuEntities * kuCarriedBytes);
    unsigned int uStep = 0;
    for (auto _ : state)
    {
        Move(axRecords, ++uStep);
        unsigned char* pucTo = axBuffer.data();
        for (Update const& r : axRecords)
        {
            PutField(pucTo, r.afPosition);
            PutField(pucTo, r.afRotation);
            PutField(pucTo, r.fSpeed);
            PutField(pucTo, r.usCounter);
        }
        benchmark::ClobberMemory();
        unsigned char const* pucFrom = axBuffer.data();
        for (Update& r : axOut)
        {
            TakeField(pucFrom, r.afPosition);
            TakeField(pucFrom, r.afRotation);
            TakeField(pucFrom, r.fSpeed);
            TakeField(pucFrom, r.usCounter);
        }
        benchmark::DoNotOptimize(axOut.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_NetMsgDelta_PerFieldCopyBaseline);

// For reference only: the floor of any design that keeps the package's
// encodings. Per entity, written straight from the record with nothing
// between: a change test of the four moving fields against the last values
// sent, a 3-bit field code before each, the fixed-point position, the
// 32-bit rotation, the 10-bit ranged speed and the 16-bit counter, after the
// entity's guid; then read back and decoded into the client's records. No
// instance tables, no per-field dispatch, no hand-over: what is left is the
// encoding work that the copy baseline does not do.
struct Sent
{
    float afPosition[3];
    float afRotation[4];
    float fSpeed;
    unsigned short usCounter;
};

void BM_NetMsgDelta_EncodingFloorReference(benchmark::State& state)
{
    std::vector<Update> axRecords = MakeRecords();
    std::vector<Update> axOut(kuEntities);
    std::vector<Sent> axSent(kuEntities);
    unsigned int uStep = 0;
    Tolva_BitPacker xPacker(1024);
    for (auto _ : state)
    {
        Move(axRecords, ++uStep);
        xPacker.Reset();
        for (unsigned int i = 0; i < kuEntities; ++i)
        {
            Update const& r = axRecords[i];
            Sent& s = axSent[i];
            xPacker.PackGuid(2000 + i);
            if (std::memcmp(s.afPosition, r.afPosition, sizeof r.afPosition) != 0)
            {
                std::memcpy(s.afPosition, r.afPosition, sizeof r.afPosition);
                unsigned int uX, uY, uZ;
                Tolva_NetMsg_CompressedPositions::FromVector(Tolva_Vector_3(r.afPosition[0], r.afPosition[1], r.afPosition[2]), uX, uY, uZ);
                xPacker.Pack(1, 3);
                xPacker.Pack(uX, Tolva_NetMsg_CompressedPositions::GetBitsX());
                xPacker.Pack(uY, Tolva_NetMsg_CompressedPositions::GetBitsY());
                xPacker.Pack(uZ, Tolva_NetMsg_CompressedPositions::GetBitsZ());
            }
            if (std::memcmp(s.afRotation, r.afRotation, sizeof r.afRotation) != 0)
            {
                std::memcpy(s.afRotation, r.afRotation, sizeof r.afRotation);
                xPacker.Pack(2, 3);
                xPacker.PackQuat(Tolva_Quat(r.afRotation[0], r.afRotation[1], r.afRotation[2], r.afRotation[3]));
            }
            if (s.fSpeed != r.fSpeed)
            {
                s.fSpeed = r.fSpeed;
                xPacker.Pack(3, 3);
                xPacker.PackFloat(r.fSpeed, 0.0f, 20.0f, 10);
            }
            if (s.usCounter != r.usCounter)
            {
                s.usCounter = r.usCounter;
                xPacker.Pack(6, 3);
                xPacker.Pack(r.usCounter, 16);
            }
            xPacker.Pack(0, 3);
        }
        unsigned int uBytes = 0;
        unsigned char const* pucPackage = xPacker.GetResult(uBytes);
        benchmark::ClobberMemory();
        Tolva_BitUnpacker xUnpacker(pucPackage, uBytes);
        for (unsigned int i = 0; i < kuEntities; ++i)
        {
            Update& r = axOut[i];
            benchmark::DoNotOptimize(xUnpacker.UnpackGuid());
            for (unsigned int uCode = xUnpacker.Unpack(3); uCode != 0; uCode = xUnpacker.Unpack(3))
            {
                switch (uCode)
                {
                case 1:
                {
                    unsigned int const uX = xUnpacker.Unpack(Tolva_NetMsg_CompressedPositions::GetBitsX());
                    unsigned int const uY = xUnpacker.Unpack(Tolva_NetMsg_CompressedPositions::GetBitsY());
                    unsigned int const uZ = xUnpacker.Unpack(Tolva_NetMsg_CompressedPositions::GetBitsZ());
                    Tolva_Vector_3 xPosition;
                    Tolva_NetMsg_CompressedPositions::ToVector(xPosition, uX, uY, uZ);
                    r.afPosition[0] = xPosition.x;
                    r.afPosition[1] = xPosition.y;
                    r.afPosition[2] = xPosition.z;
                    break;
                }
                case 2:
                {
                    Tolva_Quat xRotation;
                    xUnpacker.UnpackQuat(xRotation);
                    r.afRotation[0] = xRotation.x;
                    r.afRotation[1] = xRotation.y;
                    r.afRotation[2] = xRotation.z;
                    r.afRotation[3] = xRotation.w;
                    break;
                }
                case 3: r.fSpeed = xUnpacker.UnpackFloat(0.0f, 20.0f, 10); break;
                default: r.usCounter = static_cast<unsigned short>(xUnpacker.Unpack(16)); break;
                }
            }
        }
        benchmark::DoNotOptimize(axOut.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_NetMsgDelta_EncodingFloorReference);

// For reference only: whole records copied in and out with one memcpy each
// (more bytes than the package carries, but a quarter of the copies).
void BM_NetMsgDelta_WholeRecordCopyReference(benchmark::State& state)
{
    std::vector<Update> axRecords = MakeRecords();
    unsigned int uStep = 0;
    bench_netmsg_types::PlainCopy(state, axRecords, [&] { Move(axRecords, ++uStep); });
}
BENCHMARK(BM_NetMsgDelta_WholeRecordCopyReference);
} // namespace

BENCHMARK_MAIN();
