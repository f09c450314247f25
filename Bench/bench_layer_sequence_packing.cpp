// Layer sequence state packing: Pack and Unpack of 10,000 sequence managers,
// each with a loop count, three looping commands and 8 attachment
// operations, against a hand-written bit writer and reader of the same
// fields at the same widths (positions, quaternions and self-sizing floats
// through the same encoding steps), in the same run, on one thread.
// Target: within 1.5x.
// Both movement interpolations are present and running, with targets away
// from the initial position and orientation.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Graph.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_SequenceManager.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_MoveData.h"
#include "Tests/Tolva/Independent/Animation/Tolva_TestSequenceManager.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_CompressedPositions.h"

namespace bench_layer_sequence_packing
{
// One iteration of a benchmark handles all 10,000 managers, so the reported times are per 10,000
// and not per manager.
constexpr unsigned int kuManagers = 10000;
constexpr unsigned int kuOperations = 8;
// Manager u owns the bytes from u * 256 up to the next multiple, so the whole buffer is 2,560,000
// bytes. The hand-written writer does not test this limit, so a field added to the block must
// still fit in it.
constexpr unsigned int kuBlockBytes = 256;

using Manager = Tolva_Animation_Layer_SequenceManager;

struct Scene
{
    // Managers hold raw pointers to these handlers. The unique_ptrs keep the addresses fixed while
    // the vector grows, and declaring the handlers first means they are destroyed after the
    // managers.
    std::vector<std::unique_ptr<Tolva_TestSequenceManager::AnimatedHandler>> m_axHandlers;
    std::vector<std::unique_ptr<Manager>> m_axManagers;
    std::vector<uint8_t> m_auBlocks;   // kuBlockBytes per manager
    // Bytes used in each block by the latest packing, of either form. The unpacking benchmarks
    // pass it on as the end of the input.
    std::vector<unsigned int> m_auLengths;
    Scene()
    {
        uint32_t uSeed = 12345u;
        // A linear congruential generator with a fixed seed, so the scene is the same in every
        // run. The low eight bits are dropped because they repeat with short periods, which leaves
        // values below 2^24.
        auto Next = [&uSeed] {
            uSeed = uSeed * 1664525u + 1013904223u;
            return uSeed >> 8;
        };
        // Orientation mode 1, position mode 2, offset modes 0 and 2.
        Tolva_Animation_Layer_CommandData const xInterpolate = Tolva_TestSequenceManager::Block().U32(1).U8(1).U8(2).U8(0).U8(2).U8(0).F32(0.5f).Data();
        for (unsigned int u = 0; u < kuManagers; ++u)
        {
            auto pxManager = std::make_unique<Manager>();
            m_axHandlers.push_back(std::make_unique<Tolva_TestSequenceManager::AnimatedHandler>());
            pxManager->SetOwnerHandler(m_axHandlers.back().get());
            Manager::Start(pxManager.get());
            pxManager->OnCommand(Tolva_AL_Deferred_Sequence_Command{&xInterpolate, pxManager.get(), Manager::COMMAND_INTERPOLATE, 999});
            pxManager->SetProjectFlags({Next()});
            // The count is 0 to 99, which fits the seven bits WritePlain gives it.
            pxManager->SetLoopCount(static_cast<int>(Next() % 100));
            pxManager->SetInitialMovement(Tolva_Vector_3(float(Next() % 1000) * 0.1f, 1.0f, -float(Next() % 1000) * 0.1f),
                                          Tolva_Vector_3(0.5f, 0.0f, 0.25f), Tolva_Quat(0.0f, 0.6f, 0.0f, 0.8f));
            pxManager->SetCurrentMovement(Tolva_Vector_3(float(Next() % 1000) * 0.1f, 1.0f, 3.0f), Tolva_Vector_3(), Tolva_Quat());
            for (unsigned int k = 0; k < kuOperations; ++k)
            {
                Tolva_Animation_Layer_CmdData_Attachment xOperation;
                // Times run from 0.25 to 2.0 in steps of 0.25. Values below 1 and values from 1 up
                // fall in different float classes, so both widths occur.
                xOperation.m_fTime = 0.25f * float(k + 1);
                xOperation.m_uBlueprintTypeHash = 0x7700u;
                // Setting the low bit keeps the hash from being zero.
                xOperation.m_uBlueprintHash = Next() | 1u;
                // Even operations have no marker hash, so the packed form uses its one-bit absent
                // case as well as the case where a flag is followed by 32 bits.
                xOperation.m_uMarkerHash = k & 1 ? Next() : 0u;
                xOperation.m_iOperation = 1 + int(k % 3);
                pxManager->StoreAttachOperation(xOperation);
            }
            // The interpolations must exist from here on: the lines below and WritePlain
            // dereference both pointers without a test. The interpolate command and the owner
            // handler are therefore set earlier.
            pxManager->CreateInterpolators();
            pxManager->GetPositionInterpolation()->SetTarget(Tolva_Vector_3(float(Next() % 100), 1.0f, 2.0f));
            pxManager->GetPositionInterpolation()->SetDuration(1.25f);
            pxManager->GetPositionInterpolation()->Start(Tolva_Vector_3(float(Next() % 100), 1.0f, 0.0f), 0.5f);
            pxManager->GetOrientationInterpolation()->SetTarget(Tolva_Quat(0.0f, 0.8f, 0.0f, 0.6f));
            pxManager->GetOrientationInterpolation()->SetDuration(0.75f);
            pxManager->GetOrientationInterpolation()->Start(Tolva_Quat(0.0f, 0.0f, 0.6f, 0.8f), Tolva_Quat(), Tolva_Quat());
            m_axManagers.push_back(std::move(pxManager));
        }
        m_auBlocks.assign(size_t(kuManagers) * kuBlockBytes, 0);
        m_auLengths.assign(kuManagers, 0);
    }
};

// Built on the first call, outside the timed loops, and then shared. The managers are common
// input, but the blocks and lengths are overwritten by whichever benchmark packs last.
Scene& GetScene()
{
    static Scene ls_xScene;
    return ls_xScene;
}

// Bits before and after the binary point, indexed by the two-bit size class. With the class and
// one further bit, a float takes 13, 15, 18 or 23 bits in all.
constexpr unsigned int kauWhole[4] = {0, 4, 9, 16};
constexpr unsigned int kauFraction[4] = {10, 8, 6, 4};

// The hand-written form: an MSB-first 64-bit accumulator.
struct Writer
{
    uint8_t* m_pu;
    // New bits enter at the bottom. Bits already written out stay above the pending ones, and the
    // cast to uint8_t cuts them off.
    uint64_t m_uAccumulator = 0;
    // Bits not yet written out, at most 7 between calls. Adding 32 more makes 39, so the
    // accumulator cannot lose pending bits.
    unsigned int m_uBits = 0;
    unsigned int m_uBytes = 0;
    // Appends the low uBits of uValue, for widths up to 32. Put(5, 3) then Put(9, 6) leaves
    // 101001001 in the accumulator: the loop writes the top eight bits as 0xA4 and keeps the last
    // 1 for the next call.
    void Put(uint32_t uValue, unsigned int uBits)
    {
        // A full 32-bit width is handled apart because shifting 1u by 32 is undefined.
        m_uAccumulator = (m_uAccumulator << uBits) | (uBits == 32 ? uValue : (uValue & ((1u << uBits) - 1u)));
        m_uBits += uBits;
        while (m_uBits >= 8)
        {
            m_uBits -= 8;
            m_pu[m_uBytes++] = uint8_t(m_uAccumulator >> m_uBits);
        }
    }
    // The same self-sizing float form as the packer's (the encoding step
    // is shared; the bit plumbing is this writer's).
    void Float(float f)
    {
        float const a = f < 0.0f ? -f : f;
        // The class is the smallest whose whole bits can hold the magnitude: 4 bits reach below
        // 16, and 9 bits below 512. So 0.75 is class 0 and 1.25 is class 1.
        unsigned int const uClass = (a < 1.0f) ? 0 : (a < 16.0f) ? 1 : (a < 512.0f) ? 2 : 3;
        unsigned int uWord = 0;
        Tolva_BitPacker::CalculateCompressedFloat(f, uWord, kauWhole[uClass], kauFraction[uClass], true);
        Put(uClass, 2);
        Put(uWord, kauWhole[uClass] + kauFraction[uClass] + 1);
    }
    // Writes the last partial byte, its bits moved to the top and zeros below, so a single pending
    // 1 becomes 0x80. Call it once, after the last Put, and read m_uBytes only afterwards, or the
    // tail is not counted.
    void Finish()
    {
        if (m_uBits)
            m_pu[m_uBytes++] = uint8_t(m_uAccumulator << (8 - m_uBits));
    }
};

struct Reader
{
    uint8_t const* m_pu;
    unsigned int m_uLength;
    unsigned int m_uBit = 0;
    // Loads eight bytes from the one holding the current bit, then shifts off the bits already
    // read and those after the field. At bit 13 with width 6 it starts at byte 1, shifts left by 5
    // and right by 58. Widths must be 1 to 32, as zero would shift by 64.
    uint32_t Get(unsigned int uBits)
    {
        unsigned int const uByte = m_uBit >> 3;
        uint64_t u = 0;
        // The single load is used only while eight bytes remain. Nearer the end, bytes are
        // gathered one at a time and those past the length count as zero, so the read stays inside
        // the block.
        if (uByte + 8 <= m_uLength)
        {
            std::memcpy(&u, m_pu + uByte, 8);
            // The stream has its first bit highest, so the little-endian load is turned round.
            u = __builtin_bswap64(u);
        }
        else
            for (unsigned int i = 0; i < 8; ++i)
                u = (u << 8) | (uByte + i < m_uLength ? m_pu[uByte + i] : 0u);
        uint32_t const uValue = uint32_t((u << (m_uBit & 7)) >> (64 - uBits));
        m_uBit += uBits;
        return uValue;
    }
    float Float()
    {
        // The class is read first because it decides how many bits the value takes.
        unsigned int const uClass = Get(2);
        unsigned int const uWord = Get(kauWhole[uClass] + kauFraction[uClass] + 1);
        float f = 0.0f;
        Tolva_BitUnpacker::CalculateDecompressedFloat(uWord, f, kauFraction[uClass], true);
        return f;
    }
};

// What the hand-written side carries: the same fields as the manager's block.
struct Plain
{
    unsigned int uModes = 0;
    // In stream order: initial position, current position, initial velocity, current velocity.
    Tolva_Vector_3 axPositions[4];
    Tolva_Quat axQuats[2];
    unsigned int uProjectFlags = 0, uExitHash = 0;
    int iLoopCount = 1;
    bool bLoopSet = false;
    // 63 is the largest count six bits can hold, so a count from the stream cannot run past this
    // array or axOperations.
    uint16_t auLooping[63];
    unsigned int uLooping = 0;
    Tolva_Animation_Layer_CmdData_Attachment axOperations[63];
    unsigned int uOperations = 0;
    Tolva_Vector_3 axInterpolationPoints[2];
    Tolva_Quat axInterpolationTurns[2];
    // Position duration and elapsed time, then the same two for orientation.
    float afTimes[4] = {};
};

// Writes one manager's state field by field. The stream carries no field names or widths, so each
// Put here must be matched by a Get of equal width, in the same place, in ReadPlain.
void WritePlain(Writer& rxOut, Manager const& rxManager)
{
    rxOut.Put(1, 8);
    // Three fields of 8, 1 and 5 bits, all zero, go out as one 14-bit Put, and ReadPlain takes
    // them back in one Get.
    rxOut.Put(0, 8 + 1 + 5);
    Tolva_Vector_3 const* apx[4] = {&rxManager.GetInitialPosition(), &rxManager.GetCurrentPosition(), &rxManager.GetInitialVelocity(),
                                    &rxManager.GetCurrentVelocity()};
    for (Tolva_Vector_3 const* px : apx)
    {
        unsigned int uX, uY, uZ;
        Tolva_NetMsg_CompressedPositions::FromVector(*px, uX, uY, uZ);
        rxOut.Put(uX, Tolva_NetMsg_CompressedPositions::GetBitsX());
        rxOut.Put(uY, Tolva_NetMsg_CompressedPositions::GetBitsY());
        rxOut.Put(uZ, Tolva_NetMsg_CompressedPositions::GetBitsZ());
    }
    rxOut.Put(Tolva_Comp_Quat_Fast(rxManager.GetInitialOrientation()).GetPacked(), 32);
    rxOut.Put(Tolva_Comp_Quat_Fast(rxManager.GetCurrentOrientation()).GetPacked(), 32);
    rxOut.Put(rxManager.GetProjectFlags(), 32);
    // Two optional fields are marked absent. ReadPlain would otherwise expect 32 bits after the
    // first flag and 10 after the second.
    rxOut.Put(0, 1);
    rxOut.Put(0, 1);
    rxOut.Put(1, 1);
    rxOut.Put(unsigned(rxManager.GetLoopCount()), 7);
    rxOut.Put(unsigned(rxManager.GetLoopingCommands().size()), 6);
    for (uint16_t u : rxManager.GetLoopingCommands())
        rxOut.Put(u, 16);
    rxOut.Put(1, 1);
    rxOut.Put(unsigned(rxManager.GetAttachmentOperations().size()), 6);
    for (Tolva_Animation_Layer_CmdData_Attachment const& rx : rxManager.GetAttachmentOperations())
    {
        rxOut.Put(1, 5);
        // A time that is not above zero is written as 0.
        rxOut.Float(rx.m_fTime > 0.0f ? rx.m_fTime : 0.0f);
        rxOut.Put(rx.m_uBlueprintTypeHash, 32);
        rxOut.Put(rx.m_uBlueprintHash, 32);
        // An absent hash costs one bit and a present one 33. An operation with neither hash takes
        // 75 bits plus its time, so 88 for a time below 1.
        rxOut.Put(rx.m_uStateHash != 0, 1);
        if (rx.m_uStateHash)
            rxOut.Put(rx.m_uStateHash, 32);
        rxOut.Put(rx.m_uMarkerHash != 0, 1);
        if (rx.m_uMarkerHash)
            rxOut.Put(rx.m_uMarkerHash, 32);
        rxOut.Put(unsigned(rx.m_iOperation), 4);
    }
    Tolva_MoveData_PositionInterpolation const& rxPosition = *rxManager.GetPositionInterpolation();
    Tolva_Vector_3 const* apxPoints[2] = {&rxPosition.GetStart(), &rxPosition.GetTarget()};
    rxOut.Put(1, 1);
    for (Tolva_Vector_3 const* px : apxPoints)
    {
        rxOut.Put(1, 1);
        unsigned int uX, uY, uZ;
        Tolva_NetMsg_CompressedPositions::FromVector(*px, uX, uY, uZ);
        rxOut.Put(uX, Tolva_NetMsg_CompressedPositions::GetBitsX());
        rxOut.Put(uY, Tolva_NetMsg_CompressedPositions::GetBitsY());
        rxOut.Put(uZ, Tolva_NetMsg_CompressedPositions::GetBitsZ());
    }
    rxOut.Float(rxPosition.GetDuration());
    // This flag works the other way round from the presence flags: 0 means that an elapsed time
    // follows.
    rxOut.Put(0, 1);
    rxOut.Float(rxPosition.GetElapsed());
    Tolva_MoveData_OrientationInterpolation const& rxOrientation = *rxManager.GetOrientationInterpolation();
    rxOut.Put(1, 1);
    rxOut.Put(1, 1);
    rxOut.Put(Tolva_Comp_Quat_Fast(rxOrientation.GetStart()).GetPacked(), 32);
    rxOut.Put(1, 1);
    rxOut.Put(Tolva_Comp_Quat_Fast(rxOrientation.GetTarget()).GetPacked(), 32);
    rxOut.Float(rxOrientation.GetDuration());
    rxOut.Put(0, 1);
    rxOut.Float(rxOrientation.GetElapsed());
    rxOut.Finish();
}

void ReadPlain(Reader& rxIn, Plain& rxOut)
{
    rxIn.Get(8);
    rxOut.uModes = rxIn.Get(8 + 1 + 5);
    for (Tolva_Vector_3& rx : rxOut.axPositions)
    {
        unsigned int const uX = rxIn.Get(Tolva_NetMsg_CompressedPositions::GetBitsX());
        unsigned int const uY = rxIn.Get(Tolva_NetMsg_CompressedPositions::GetBitsY());
        unsigned int const uZ = rxIn.Get(Tolva_NetMsg_CompressedPositions::GetBitsZ());
        Tolva_NetMsg_CompressedPositions::ToVector(rx, uX, uY, uZ);
    }
    rxOut.axQuats[0] = Tolva_Comp_Quat_Fast(rxIn.Get(32)).GetQuat();
    rxOut.axQuats[1] = Tolva_Comp_Quat_Fast(rxIn.Get(32)).GetQuat();
    rxOut.uProjectFlags = rxIn.Get(32);
    if (rxIn.Get(1))
        rxOut.uExitHash = rxIn.Get(32);
    if (rxIn.Get(1))
        rxIn.Get(10);
    rxOut.bLoopSet = rxIn.Get(1) != 0;
    if (rxOut.bLoopSet)
    {
        rxOut.iLoopCount = int(rxIn.Get(7));
        rxOut.uLooping = rxIn.Get(6);
        for (unsigned int u = 0; u < rxOut.uLooping; ++u)
            rxOut.auLooping[u] = uint16_t(rxIn.Get(16));
    }
    // The targets are reused by every iteration, so the count is cleared in case the block holds
    // no operations. Other fields that are absent keep their previous values.
    rxOut.uOperations = 0;
    if (rxIn.Get(1))
    {
        rxOut.uOperations = rxIn.Get(6);
        for (unsigned int u = 0; u < rxOut.uOperations; ++u)
        {
            Tolva_Animation_Layer_CmdData_Attachment& rx = rxOut.axOperations[u];
            rxIn.Get(5);
            // The stream holds a time relative to the reader's clock, so the local scaled time is
            // added back.
            rx.m_fTime = rxIn.Float() + Tolva_Timers::GetLocalScaledTime();
            rx.m_uBlueprintTypeHash = rxIn.Get(32);
            rx.m_uBlueprintHash = rxIn.Get(32);
            // The condition of ?: is evaluated first, so the flag is read before the hash it
            // announces.
            rx.m_uStateHash = rxIn.Get(1) ? rxIn.Get(32) : 0u;
            rx.m_uMarkerHash = rxIn.Get(1) ? rxIn.Get(32) : 0u;
            rx.m_iOperation = int(rxIn.Get(4));
        }
    }
    if (rxIn.Get(1))
    {
        for (Tolva_Vector_3& rx : rxOut.axInterpolationPoints)
            if (rxIn.Get(1))
            {
                unsigned int const uX = rxIn.Get(Tolva_NetMsg_CompressedPositions::GetBitsX());
                unsigned int const uY = rxIn.Get(Tolva_NetMsg_CompressedPositions::GetBitsY());
                unsigned int const uZ = rxIn.Get(Tolva_NetMsg_CompressedPositions::GetBitsZ());
                Tolva_NetMsg_CompressedPositions::ToVector(rx, uX, uY, uZ);
            }
        rxOut.afTimes[0] = rxIn.Float();
        if (!rxIn.Get(1))
            rxOut.afTimes[1] = rxIn.Float();
    }
    if (rxIn.Get(1))
    {
        for (Tolva_Quat& rx : rxOut.axInterpolationTurns)
            if (rxIn.Get(1))
                rx = Tolva_Comp_Quat_Fast(rxIn.Get(32)).GetQuat();
        rxOut.afTimes[2] = rxIn.Float();
        if (!rxIn.Get(1))
            rxOut.afTimes[3] = rxIn.Float();
    }
}

void BM_Pack(benchmark::State& rxState)
{
    Scene& rxScene = GetScene();
    for (auto _ : rxState)
        for (unsigned int u = 0; u < kuManagers; ++u)
        {
            Tolva_BitPacker xPacker(rxScene.m_auBlocks.data() + size_t(u) * kuBlockBytes, kuBlockBytes);
            rxScene.m_axManagers[u]->Pack(xPacker);
            rxScene.m_auLengths[u] = xPacker.GetBytesUsed();
        }
    benchmark::DoNotOptimize(rxScene.m_auBlocks.data());
}
BENCHMARK(BM_Pack)->Unit(benchmark::kMillisecond);

void BM_HandWrittenPack(benchmark::State& rxState)
{
    Scene& rxScene = GetScene();
    for (auto _ : rxState)
        for (unsigned int u = 0; u < kuManagers; ++u)
        {
            Writer xOut{rxScene.m_auBlocks.data() + size_t(u) * kuBlockBytes};
            WritePlain(xOut, *rxScene.m_axManagers[u]);
            rxScene.m_auLengths[u] = xOut.m_uBytes;
        }
    benchmark::DoNotOptimize(rxScene.m_auBlocks.data());
}
BENCHMARK(BM_HandWrittenPack)->Unit(benchmark::kMillisecond);

void BM_Unpack(benchmark::State& rxState)
{
    Scene& rxScene = GetScene();
    // Another benchmark may have left hand-written blocks in the shared buffer, so the managers
    // are packed afresh before timing begins.
    for (unsigned int u = 0; u < kuManagers; ++u)
    {
        Tolva_BitPacker xPacker(rxScene.m_auBlocks.data() + size_t(u) * kuBlockBytes, kuBlockBytes);
        rxScene.m_axManagers[u]->Pack(xPacker);
        rxScene.m_auLengths[u] = xPacker.GetBytesUsed();
    }
    // Receivers with handlers, so the interpolations are re-created.
    std::vector<Manager> axTargets(kuManagers);
    for (unsigned int u = 0; u < kuManagers; ++u)
    {
        axTargets[u].SetOwnerHandler(rxScene.m_axHandlers[u].get());
        Manager::Start(&axTargets[u]);
    }
    for (auto _ : rxState)
        for (unsigned int u = 0; u < kuManagers; ++u)
        {
            Tolva_BitUnpacker xIn(rxScene.m_auBlocks.data() + size_t(u) * kuBlockBytes, rxScene.m_auLengths[u]);
            benchmark::DoNotOptimize(axTargets[u].Unpack(xIn));
        }
}
BENCHMARK(BM_Unpack)->Unit(benchmark::kMillisecond);

void BM_HandWrittenUnpack(benchmark::State& rxState)
{
    Scene& rxScene = GetScene();
    for (unsigned int u = 0; u < kuManagers; ++u)
    {
        Writer xOut{rxScene.m_auBlocks.data() + size_t(u) * kuBlockBytes};
        WritePlain(xOut, *rxScene.m_axManagers[u]);
        rxScene.m_auLengths[u] = xOut.m_uBytes;
    }
    // Targets are constructed once, before the loop, so only the reading is timed.
    std::vector<Plain> axTargets(kuManagers);
    for (auto _ : rxState)
        for (unsigned int u = 0; u < kuManagers; ++u)
        {
            Reader xIn{rxScene.m_auBlocks.data() + size_t(u) * kuBlockBytes, rxScene.m_auLengths[u]};
            ReadPlain(xIn, axTargets[u]);
            benchmark::DoNotOptimize(axTargets[u].uOperations);
        }
}
BENCHMARK(BM_HandWrittenUnpack)->Unit(benchmark::kMillisecond);
} // namespace bench_layer_sequence_packing

BENCHMARK_MAIN();
