// The client pickup's readers of outside bytes. The first byte picks: 0 the
// rest is a create stream; from 1 one of the pickup's messages (168, 0x8138,
// 0x8146). Whatever the bytes, nothing reads past them and the pouch never
// holds more than 20 entries.
// Seeds: corpus/client_pickup (a create stream, the update and the two
// payloads whole and one byte short, a pouch count past 20).
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_ClientEntity_Pickup.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstdlib>
#include <cstring>

namespace Tolva_Fuzz_ClientPickup
{
constexpr unsigned short kausMessages[] = {ZT_ClientEntity_Pickup::kusMsgClientUpdate, ZT_Pickup_PouchContents::kusMsgID,
                                           ZT_Pickup_ZeroQuantity::kusMsgID};

void CreateStream(unsigned char const* pucData, unsigned int uBytes)
{
    ZT_ClientEntity_Pickup xPickup(4710u);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pucData), uBytes);
    xPickup.ReadFromClientCreateStream(xIn, 0.0f);
}

void Message(unsigned char ucPick, unsigned char const* pucData, unsigned int uBytes)
{
    Tolva_Message xMessage;
    xMessage.usMsgID = kausMessages[ucPick % (sizeof kausMessages / sizeof kausMessages[0])];
    xMessage.uEntityGuid = xMessage.uTargetGuid = 4711u;
    xMessage.pData = uBytes ? const_cast<unsigned char*>(pucData) : nullptr;
    xMessage.uDataSize = uBytes;
    ZT_ClientEntity_Pickup xPickup(4711u);
    xPickup.HandleMessage(&xMessage);
    if (xPickup.GetPouchItems().size() > ZT_Pickup_PouchContents::kuMaxEntries)
        std::abort();
}
} // namespace Tolva_Fuzz_ClientPickup

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzSupport::RunOnExactCopy(pData, uSize, 4096, [](unsigned char ucKind, unsigned char const* pucCopy, unsigned int uBytes) {
        if (ucKind == 0)
            Tolva_Fuzz_ClientPickup::CreateStream(pucCopy, uBytes);
        else
            Tolva_Fuzz_ClientPickup::Message(static_cast<unsigned char>(ucKind - 1), pucCopy, uBytes);
    });
}
