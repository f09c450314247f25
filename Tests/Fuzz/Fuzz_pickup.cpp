// The server pickup's readers of outside bytes. The first byte picks: 0 the
// rest is a save record read into a server pickup (a record read whole is
// written again and reads back to the same bytes); 1 the pickup's part of a
// client create stream; from 2 one of the pickup's messages (supply-pouch
// contents, zero quantity) to a server pickup. Whatever the bytes, nothing
// reads past them and a pouch never holds more than 20 entries.
// Seeds: corpus/pickup (records whole, one byte short, old and newer
// versions, create data whole and one byte short, messages whole and one
// byte short, a pouch count past 20).
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_ServerEntity_Pickup.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace Tolva_Fuzz_Pickup
{
using Pickup = ZT_ServerEntity_Pickup;
constexpr unsigned short kausMessages[] = {Pickup::kusMsgPouchContents, Pickup::kusMsgZeroQuantity};

void Record(unsigned char const* pucData, unsigned int uBytes)
{
    static unsigned int s_uGuid = 4800u;
    Tolva_FuzzSupport::RecordRoundTrip([] { return std::make_unique<Pickup>(s_uGuid++); }, pucData, uBytes);
}

void CreateData(unsigned char const* pucData, unsigned int uBytes)
{
    ZT_Pickup_CreateData xData;
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pucData), uBytes);
    if (xData.Read(xIn) && xIn.GetPosition() > uBytes)
        std::abort();
}

void Message(unsigned char ucPick, unsigned char const* pucData, unsigned int uBytes)
{
    Tolva_Message xMessage;
    xMessage.usMsgID = kausMessages[ucPick % (sizeof kausMessages / sizeof kausMessages[0])];
    xMessage.uEntityGuid = xMessage.uTargetGuid = 4802u;
    xMessage.pData = uBytes ? const_cast<unsigned char*>(pucData) : nullptr;
    xMessage.uDataSize = uBytes;
    Pickup xPickup(4802u);
    xPickup.HandleMessage(&xMessage);
    if (xPickup.GetPouchContents().size() > ZT_Pickup_PouchContents::kuMaxEntries)
        std::abort();
}
} // namespace Tolva_Fuzz_Pickup

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzSupport::RunOnExactCopy(pData, uSize, 4096, [](unsigned char ucKind, unsigned char const* pucCopy, unsigned int uBytes) {
        if (ucKind == 0)
            Tolva_Fuzz_Pickup::Record(pucCopy, uBytes);
        else if (ucKind == 1)
            Tolva_Fuzz_Pickup::CreateData(pucCopy, uBytes);
        else
            Tolva_Fuzz_Pickup::Message(static_cast<unsigned char>(ucKind - 2), pucCopy, uBytes);
    });
}
