// The ammunition crate's readers of outside bytes. The first byte picks: 0
// the rest is a save record read into a server crate (a record read whole
// is written again and reads back to the same bytes); 1 a client create
// stream; from 2 one of the crate's messages, to a server crate (even) or a
// client crate (odd). Whatever the bytes, nothing reads past them and a
// client crate never holds more than 20 entries.
// Seeds: corpus/ammo_crate (records, create streams and messages whole and
// one byte short, a contents count past 20).
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/AmmoCrate/ZT_ClientEntity_AmmoCrate.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/AmmoCrate/ZT_ServerEntity_AmmoCrate.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstdlib>
#include <cstring>

namespace Tolva_Fuzz_AmmoCrate
{
using Server = ZT_ServerEntity_AmmoCrate;
using Client = ZT_ClientEntity_AmmoCrate;
constexpr unsigned short kausMessages[] = {Server::kusMsgTakeSearch, Server::kusMsgSearcher, Server::kusMsgSearchState,
                                           Server::kusMsgItemTaken,  Server::kusMsgRollRequest, Server::kusMsgContents};

void Record(unsigned char const* pucData, unsigned int uBytes)
{
    Server xCrate(4700u);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pucData), uBytes);
    unsigned int uVersion = 0;
    if (uBytes < sizeof uVersion)
        return;
    std::memcpy(&uVersion, pucData, sizeof uVersion);
    if (!xCrate.ReadFromChunkStream(xIn) || uVersion > Server::kuRecordVersion)
        return;
    Tolva_Chunk_Memory_Stream xFirst(1024u);
    xCrate.WriteToChunkStream(xFirst);
    Server xCopy(4701u);
    Tolva_Chunk_Memory_Stream xBack(xFirst.GetBuffer(), xFirst.GetPosition());
    if (!xCopy.ReadFromChunkStream(xBack))
        std::abort();
    Tolva_Chunk_Memory_Stream xSecond(1024u);
    xCopy.WriteToChunkStream(xSecond);
    if (xFirst.GetPosition() != xSecond.GetPosition() || std::memcmp(xFirst.GetBuffer(), xSecond.GetBuffer(), xFirst.GetPosition()) != 0)
        std::abort();
}

void CreateStream(unsigned char const* pucData, unsigned int uBytes)
{
    Client xCrate(4702u);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pucData), uBytes);
    xCrate.ReadFromClientCreateStream(xIn, 0.0f);
}

void Message(unsigned char ucPick, unsigned char const* pucData, unsigned int uBytes)
{
    Tolva_Message xMessage;
    xMessage.usMsgID = kausMessages[(ucPick / 2) % (sizeof kausMessages / sizeof kausMessages[0])];
    xMessage.uEntityGuid = xMessage.uTargetGuid = 4703u;
    xMessage.pData = uBytes ? const_cast<unsigned char*>(pucData) : nullptr;
    xMessage.uDataSize = uBytes;
    if (ucPick % 2 == 0)
    {
        Server xCrate(4703u);
        xCrate.HandleMessage(&xMessage);
        return;
    }
    Client xCrate(4703u);
    xCrate.HandleMessage(&xMessage);
    if (xCrate.GetContents().size() > ZT_AmmoCrate_Contents::kuMaxEntries)
        std::abort();
}
} // namespace Tolva_Fuzz_AmmoCrate

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzSupport::RunOnExactCopy(pData, uSize, 4096, [](unsigned char ucKind, unsigned char const* pucCopy, unsigned int uBytes) {
        if (ucKind == 0)
            Tolva_Fuzz_AmmoCrate::Record(pucCopy, uBytes);
        else if (ucKind == 1)
            Tolva_Fuzz_AmmoCrate::CreateStream(pucCopy, uBytes);
        else
            Tolva_Fuzz_AmmoCrate::Message(static_cast<unsigned char>(ucKind - 2), pucCopy, uBytes);
    });
}
