// The game's server physical object: the first byte picks what the rest is.
// 0: the save record (versions 0 to 25 and the versions around them) read
// into an object; a record that reads whole is written back, must read again
// and write the same bytes, and the object then writes its create stream.
// Otherwise the rest is the payload of one of the messages whose payloads
// the object reads (the byte picks it, wrapped): set health, bullet-camera
// override, tag, focus target, designer teleport, the equipment messages
// (index by word, by bits, to all), hide and show. Seeds: the writer's
// records, older versions built field by field, records cut short, and each
// message's payload at its size and one byte short.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstdlib>
#include <cstring>

namespace Tolva_Fuzz_GamePhysicalObject
{
constexpr unsigned short kausMessages[] = {0x8024, 0x8032, 0x80C3, 0x80C4, 0x80E1, 0x8013, 0x8112, 0x8155, 27, 28, 0x8025};
constexpr unsigned int kuNumMessages = sizeof kausMessages / sizeof kausMessages[0];

void ReadRecord(unsigned char const* pucData, unsigned int uBytes)
{
    ZT_ServerEntity_PhysicalObject xObject(ZT_ServerEntity_PhysicalObject::kusClassID, 4300u);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pucData), uBytes);
    if (!xObject.ReadFromChunkStream(xIn))
        return;
    Tolva_Chunk_Memory_Stream xOut(512u);
    xObject.WriteToChunkStream(xOut);
    ZT_ServerEntity_PhysicalObject xCopy(ZT_ServerEntity_PhysicalObject::kusClassID, 4301u);
    Tolva_Chunk_Memory_Stream xBack(xOut.GetBuffer(), xOut.GetPosition());
    if (!xCopy.ReadFromChunkStream(xBack))
        std::abort();
    Tolva_Chunk_Memory_Stream xAgain(512u);
    xCopy.WriteToChunkStream(xAgain);
    if (xAgain.GetPosition() != xOut.GetPosition() || std::memcmp(xAgain.GetBuffer(), xOut.GetBuffer(), xOut.GetPosition()) != 0)
        std::abort();
    if (xCopy.GetEquipmentCount() > ZT_ServerEntity_PhysicalObject::kuMaxEquipment)
        std::abort();
    Tolva_Chunk_Memory_Stream xCreate(64u);
    xCopy.WriteToClientCreateStream(xCreate);
    xCopy.Update();
}

void HandleMessage(unsigned char ucPick, unsigned char const* pucData, unsigned int uBytes)
{
    ZT_ServerEntity_PhysicalObject xObject(ZT_ServerEntity_PhysicalObject::kusClassID, 4302u);
    Tolva_Message xMessage;
    xMessage.usMsgID = kausMessages[ucPick % kuNumMessages];
    xMessage.pData = uBytes ? const_cast<unsigned char*>(pucData) : nullptr;
    xMessage.uDataSize = uBytes;
    xObject.HandleMessage(&xMessage);
    Tolva_Vector_3 const xPosition = xObject.GetPosition();
    if (!Tolva_IsFinite(xPosition))
        std::abort();
}
} // namespace Tolva_Fuzz_GamePhysicalObject

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzSupport::RunOnExactCopy(pData, uSize, 65536, [](unsigned char ucKind, unsigned char const* pucCopy, unsigned int uBytes) {
        if (ucKind == 0)
            Tolva_Fuzz_GamePhysicalObject::ReadRecord(pucCopy, uBytes);
        else
            Tolva_Fuzz_GamePhysicalObject::HandleMessage(static_cast<unsigned char>(ucKind - 1), pucCopy, uBytes);
    });
}
