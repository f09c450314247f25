// Seeds of the player_commands harness (part of tolva_fuzz_seeds): one
// message in both encodings (an encoding byte, then the payload), the
// packed form cut short, and a stream form whose cover state is out of
// range.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Message_ActorPlayerCommands.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"

#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
// Serializes one filled message in two encodings, each seed being an encoding byte (0 packed, 1
// stream) followed by the payload. The packed length comes from the packer, while the stream form
// has a fixed size. The same message object serves every seed, so its cover state is changed only
// after the good seeds are out.
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_PlayerCommands_Local
{
namespace
{
constexpr char kszHarness[] = "player_commands";

ZT_Message_ActorPlayerCommands SampleCommands()
{
    ZT_Message_ActorPlayerCommands xCommands;
    // Unit length, since 0.36 + 0.64 = 1.
    xCommands.m_xAimDirection = Tolva_Vector_3(0.6f, 0.8f, 0.0f);
    xCommands.m_xCameraDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    xCommands.m_xMovement = Tolva_Vector_3(1.5f, 0.0f, -2.0f);
    xCommands.m_xPosition = Tolva_Vector_3(10.0f, 2.0f, -30.0f);
    xCommands.m_xFacingDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    xCommands.m_uMovementSpeed = 2;
    xCommands.m_uCoverState = 3;
    xCommands.m_uTraversalState = 14;
    xCommands.m_uAttractorTypeHash = 0xBDD14422u;
    xCommands.m_uStance = 0;
    xCommands.m_bFalling = true;
    xCommands.m_ucVariation = 7;
    xCommands.m_xSyncData = {0x12345678u, 0x7FFFFFFFu, 0x9ABCDEF0u, 0x000E00FFu};
    return xCommands;
}

Bytes Packed(ZT_Message_ActorPlayerCommands const& rxCommands)
{
    Tolva_BitPacker xPacker(ZT_Message_ActorPlayerCommands::kuBufferBytes);
    rxCommands.Pack(xPacker);
    unsigned int uBytes = 0;
    // GetResult also sets uBytes, so it has to run before the insert that uses the length; the
    // bytes are copied while xPacker is still alive.
    unsigned char const* p = xPacker.GetResult(uBytes);
    Bytes xBytes(1, 0);
    xBytes.insert(xBytes.end(), p, p + uBytes);
    return xBytes;
}

Bytes Streamed(ZT_Message_ActorPlayerCommands const& rxCommands)
{
    unsigned char aucBytes[ZT_Message_ActorPlayerCommands::kuStreamBytes];
    // The stream writes straight into aucBytes, which is why the array is read back below without
    // asking the stream for its buffer or position.
    Tolva_Chunk_Memory_Stream xOut(aucBytes, sizeof aucBytes);
    rxCommands.WriteDataToStream(xOut);
    // Parentheses mean one byte of value 1; braces would make two bytes and push the payload along
    // by one.
    Bytes xBytes(1, 1);
    xBytes.insert(xBytes.end(), aucBytes, aucBytes + sizeof aucBytes);
    return xBytes;
}
} // namespace
} // namespace Tolva_FuzzSeeds_PlayerCommands_Local

void PlayerCommands()
{
    using namespace Tolva_FuzzSeeds_PlayerCommands_Local;
    ZT_Message_ActorPlayerCommands xCommands = SampleCommands();
    Put(kszHarness, "seed_packed", Packed(xCommands));
    Put(kszHarness, "seed_stream", Streamed(xCommands));
    Bytes xCut = Packed(xCommands);
    // The encoding byte counts toward the half: 41 bytes would leave 20, the first still choosing
    // the packed form.
    xCut.resize(xCut.size() / 2);
    Put(kszHarness, "seed_packed_cut", xCut);
    // Only this field differs from the good stream seed, where it is 3.
    xCommands.m_uCoverState = 6;
    Put(kszHarness, "seed_stream_cover_out_of_range", Streamed(xCommands));
}
} // namespace Tolva_FuzzSeeds
