// The player commands of 64 actors written and read back in both of their
// encodings (bit-packed: Pack / Unpack through a packer of the packed
// form's largest size; chunk stream: WriteDataToStream / ReadDataFromStream
// through a memory stream),
// vs protocol buffers 3.21 (SerializeToArray / ParseFromArray of the same
// 19 fields, see proto/bench_player_commands.proto).
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Message_ActorPlayerCommands.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"

#if TOLVA_BENCH_HAVE_PROTOBUF
#include "bench_player_commands.pb.h"
#endif

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr unsigned int kuActors = 64;

// Each field is a fixed function of the index, with nothing random, so the benchmarks that call
// this encode identical data on each run. m_bCommandsStateBit2, m_bCommandsStateBit3 and
// m_bPositionSetDirectly are not assigned here and keep their constructed values.
std::vector<ZT_Message_ActorPlayerCommands> MakeCommands()
{
    std::vector<ZT_Message_ActorPlayerCommands> xCommands(kuActors);
    for (unsigned int i = 0; i < kuActors; ++i)
    {
        ZT_Message_ActorPlayerCommands& x = xCommands[i];
        // Steps of 0.1 radian take the 64 actors from 0 to 6.3, just past one full turn, so the
        // directions cover the whole circle.
        float const fAngle = 0.1f * static_cast<float>(i);
        x.m_xAimDirection = Tolva_Vector_3(std::cos(fAngle), 0.1f, std::sin(fAngle));
        x.m_xCameraDirection = Tolva_Vector_3(std::sin(fAngle), -0.2f, std::cos(fAngle));
        x.m_bCameraFlag = i % 3 == 0;
        x.m_xMovement = Tolva_Vector_3(2.0f * std::cos(fAngle), 0.0f, 2.0f * std::sin(fAngle));
        x.m_xPosition = Tolva_Vector_3(static_cast<float>(i) * 3.5f, 1.0f, -static_cast<float>(i) * 2.25f);
        x.m_xFacingDirection = Tolva_Vector_3(std::cos(fAngle), 0.0f, std::sin(fAngle));
        // A turn of fAngle about the y axis. The half angle in both terms keeps the quaternion at
        // unit length.
        x.m_xOrientation = Tolva_Quat(0.0f, std::sin(fAngle / 2), 0.0f, std::cos(fAngle / 2));
        x.m_uMovementSpeed = i % 4;
        x.m_uCoverState = i % 6;
        x.m_uTraversalState = i % 24;
        // The hash goes to the 13 actors whose index divides by five (0, 5, ... 60); the other 51
        // carry zero.
        x.m_uAttractorTypeHash = i % 5 ? 0 : 0xBDD14422u;
        x.m_uStance = i % 4;
        x.m_uAimMoveType = i % 8;
        x.m_bFalling = i % 7 == 0;
        x.m_ucVariation = static_cast<unsigned char>(i);
        // The index stays below 64 and the mask has its low six bits set, so the second value is
        // simply i. The third is 0x11 for odd actors and 0 for even ones; the last puts a number
        // from 0 to 7 at bit 17, so actor 11 gets 3 << 17.
        x.m_xSyncData = {0xC15510B7u + i, i & 0x781FFBFFu, i % 2 ? 0x11u : 0u, (i % 8) << 17};
    }
    return xCommands;
}

// Each iteration writes and reads back every actor's commands with
// fnRoundTrip(commands, read, buffer).
template <class TRoundTrip>
void RunRoundTrips(benchmark::State& state, unsigned int uBufferBytes, TRoundTrip fnRoundTrip)
{
    // The input is built before the timed loop, so its cost is not measured.
    std::vector<ZT_Message_ActorPlayerCommands> const xCommands = MakeCommands();
    std::vector<ZT_Message_ActorPlayerCommands> xRead(kuActors);
    // One buffer serves each actor in turn. The functor must therefore finish reading an actor
    // back before it returns, because the next call writes over the same bytes.
    std::vector<unsigned char> xBuffer(uBufferBytes);
    for (auto _ : state)
    {
        for (unsigned int i = 0; i < kuActors; ++i)
            benchmark::DoNotOptimize(fnRoundTrip(xCommands[i], xRead[i], xBuffer.data()));
        // Makes the compiler treat the memory as read here, so the writes to the buffer and to
        // xRead cannot be dropped as unused.
        benchmark::ClobberMemory();
    }
    // An item is one actor's round trip, so the reported rate is 64 times the iteration rate.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kuActors);
}

void BM_PlayerCommands_Packed(benchmark::State& state)
{
    // Being constexpr, kuBytes can be used inside the lambda although the lambda captures nothing.
    constexpr unsigned int kuBytes = ZT_Message_ActorPlayerCommands::kuMaxPackedBytes;
    RunRoundTrips(state, kuBytes, [](ZT_Message_ActorPlayerCommands const& rxIn, ZT_Message_ActorPlayerCommands& rxOut, unsigned char* p) {
        Tolva_BitPacker xPacker(p, kuBytes);
        rxIn.Pack(xPacker);
        // The unpacker is given the bytes actually used, not the capacity, so it has to be made
        // after Pack has run.
        Tolva_BitUnpacker xUnpacker(p, xPacker.GetBytesUsed());
        return rxOut.Unpack(xUnpacker);
    });
}
BENCHMARK(BM_PlayerCommands_Packed);

void BM_PlayerCommands_Stream(benchmark::State& state)
{
    constexpr unsigned int kuBytes = ZT_Message_ActorPlayerCommands::kuBufferBytes;
    RunRoundTrips(state, kuBytes, [](ZT_Message_ActorPlayerCommands const& rxIn, ZT_Message_ActorPlayerCommands& rxOut, unsigned char* p) {
        Tolva_Chunk_Memory_Stream xOut(p, kuBytes);
        rxIn.WriteDataToStream(xOut);
        // The reading stream's length is the writer's final position, so it covers just what
        // WriteDataToStream produced.
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(p), xOut.GetPosition());
        return rxOut.ReadDataFromStream(xIn);
    });
}
BENCHMARK(BM_PlayerCommands_Stream);

#if TOLVA_BENCH_HAVE_PROTOBUF
void SetVec3(tolva_bench::Vec3* pxOut, Tolva_Vector_3 const& v)
{
    pxOut->set_x(v.x);
    pxOut->set_y(v.y);
    pxOut->set_z(v.z);
}

// Fills the message from the commands, as a sender would each frame.
void Fill(tolva_bench::PlayerCommands& rxOut, ZT_Message_ActorPlayerCommands const& x)
{
    // mutable_ accessors create the nested message when it is absent and return a pointer the
    // parent still owns, so nothing here is freed.
    SetVec3(rxOut.mutable_aim_direction(), x.m_xAimDirection);
    SetVec3(rxOut.mutable_camera_direction(), x.m_xCameraDirection);
    rxOut.set_camera_flag(x.m_bCameraFlag);
    SetVec3(rxOut.mutable_movement(), x.m_xMovement);
    SetVec3(rxOut.mutable_position(), x.m_xPosition);
    SetVec3(rxOut.mutable_facing_direction(), x.m_xFacingDirection);
    tolva_bench::Quat* const pxQuat = rxOut.mutable_orientation();
    pxQuat->set_x(x.m_xOrientation.x);
    pxQuat->set_y(x.m_xOrientation.y);
    pxQuat->set_z(x.m_xOrientation.z);
    pxQuat->set_w(x.m_xOrientation.w);
    rxOut.set_movement_speed(x.m_uMovementSpeed);
    rxOut.set_cover_state(x.m_uCoverState);
    rxOut.set_traversal_state(x.m_uTraversalState);
    rxOut.set_attractor_type_hash(x.m_uAttractorTypeHash);
    rxOut.set_stance(x.m_uStance);
    rxOut.set_aim_move_type(x.m_uAimMoveType);
    rxOut.set_falling(x.m_bFalling);
    rxOut.set_commands_state_bit2(x.m_bCommandsStateBit2);
    rxOut.set_commands_state_bit3(x.m_bCommandsStateBit3);
    rxOut.set_position_set_directly(x.m_bPositionSetDirectly);
    // Protocol buffers have no 8-bit integer type, so the byte is widened to the field's type.
    rxOut.set_variation(x.m_ucVariation);
    tolva_bench::SyncData* const pxSync = rxOut.mutable_sync_data();
    pxSync->set_on_hand_hash(x.m_xSyncData.m_uOnHandHash);
    pxSync->set_on_hand_state(x.m_xSyncData.m_uOnHandState);
    pxSync->set_off_hand_hash(x.m_xSyncData.m_uOffHandHash);
    pxSync->set_off_hand_state(x.m_xSyncData.m_uOffHandState);
}

// The timed work per actor is filling the message, sizing it, serialising and parsing. The parsed
// values stay in xIn and are not copied back into a commands struct.
void BM_PlayerCommands_Protobuf(benchmark::State& state)
{
    std::vector<ZT_Message_ActorPlayerCommands> const xCommands = MakeCommands();
    std::vector<unsigned char> xBuffer(ZT_Message_ActorPlayerCommands::kuBufferBytes);
    // Both messages are kept across iterations. Fill sets the same fields each time and
    // ParseFromArray clears xIn first, so no value of the previous actor survives.
    tolva_bench::PlayerCommands xOut;
    tolva_bench::PlayerCommands xIn;
    for (auto _ : state)
    {
        for (unsigned int i = 0; i < kuActors; ++i)
        {
            Fill(xOut, xCommands[i]);
            // The encoding carries no end marker of its own, so the parser needs this exact length
            // too.
            int const iBytes = static_cast<int>(xOut.ByteSizeLong());
            xOut.SerializeToArray(xBuffer.data(), iBytes);
            benchmark::DoNotOptimize(xIn.ParseFromArray(xBuffer.data(), iBytes));
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kuActors);
}
BENCHMARK(BM_PlayerCommands_Protobuf);
#endif
} // namespace

// Defines main, so it has to stand outside the namespace.
BENCHMARK_MAIN();
