// Player commands: the first byte picks the encoding (bit 0: the chunk
// stream form of message 0x808D, else the bit-packed form of 0x808E), the
// rest is the payload. A message read whole is checked against its ranges
// and written again in both encodings; a refused one must leave the
// message as it was.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Message_ActorPlayerCommands.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"

#include <cstdlib>
#include <cstring>

namespace Tolva_Fuzz_PlayerCommands
{
// The stream form of a message, to compare two messages field by field.
struct StreamBytes
{
    unsigned char aucBytes[ZT_Message_ActorPlayerCommands::kuStreamBytes] = {};
    explicit StreamBytes(ZT_Message_ActorPlayerCommands const& rxCommands)
    {
        Tolva_Chunk_Memory_Stream xOut(aucBytes, sizeof aucBytes);
        rxCommands.WriteDataToStream(xOut);
        if (xOut.GetPosition() != sizeof aucBytes)
            std::abort();
    }
    bool operator==(StreamBytes const& rxOther) const { return std::memcmp(aucBytes, rxOther.aucBytes, sizeof aucBytes) == 0; }
};
} // namespace Tolva_Fuzz_PlayerCommands

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > ZT_Message_ActorPlayerCommands::kuBufferBytes)
        return 0;
    unsigned int const uPayload = static_cast<unsigned int>(uSize - 1);
    ZT_Message_ActorPlayerCommands xCommands;
    Tolva_Fuzz_PlayerCommands::StreamBytes const xBefore(xCommands);
    bool bRead = false;
    if (pData[0] & 1)
    {
        Tolva_Chunk_Memory_Stream xStream(pData + 1, uPayload);
        bRead = xCommands.ReadDataFromStream(xStream);
    }
    else
    {
        Tolva_BitUnpacker xUnpacker(pData + 1, uPayload);
        bRead = xCommands.Unpack(xUnpacker);
    }
    if (!bRead)
    {
        if (!(Tolva_Fuzz_PlayerCommands::StreamBytes(xCommands) == xBefore))
            std::abort();
        return 0;
    }
    if (!xCommands.IsValid())
        std::abort();
    Tolva_BitPacker xPacker(ZT_Message_ActorPlayerCommands::kuBufferBytes);
    xCommands.Pack(xPacker);
    Tolva_Fuzz_PlayerCommands::StreamBytes const xAfter(xCommands);
    if (xPacker.HasOverflowed())
        std::abort();
    return 0;
}
