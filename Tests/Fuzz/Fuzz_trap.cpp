// The server trap's readers of outside bytes. The first byte picks: 0 the
// rest is a save record read into a trap (a record read whole is written
// again and reads back to the same bytes); 1 a placement payload (a payload
// taken is whole, finite and of unit rotations); from 2 one of the defuse
// messages to a trap. Whatever the bytes, nothing reads past them.
// Seeds: corpus/trap (records of versions 10, 5 and 4, whole and one byte
// short; placements whole, short and with a zero rotation; each defuse
// message whole and one byte short).
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ServerEntity_Trap.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_Trap_Messages.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace Tolva_Fuzz_Trap
{
using Trap = ZT_ServerEntity_Trap;
constexpr unsigned short kausMessages[] = {Trap::kusMsgDefuseStart, Trap::kusMsgDefuseEnd, Trap::kusMsgDestroyAfterDefuse};

void Record(unsigned char const* pucData, unsigned int uBytes)
{
    Trap xTrap(Trap::kusClassID, 4710u, Trap::kuNoGuid);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pucData), uBytes);
    if (!xTrap.ReadFromChunkStream(xIn))
        return;
    Tolva_Chunk_Memory_Stream xFirst(2048u);
    xTrap.WriteToChunkStream(xFirst);
    Trap xCopy(Trap::kusClassID, 4711u, Trap::kuNoGuid);
    Tolva_Chunk_Memory_Stream xBack(xFirst.GetBuffer(), xFirst.GetPosition());
    if (!xCopy.ReadFromChunkStream(xBack))
        std::abort();
    Tolva_Chunk_Memory_Stream xSecond(2048u);
    xCopy.WriteToChunkStream(xSecond);
    if (xFirst.GetPosition() != xSecond.GetPosition() || std::memcmp(xFirst.GetBuffer(), xSecond.GetBuffer(), xFirst.GetPosition()) != 0)
        std::abort();
}

void Placement(unsigned char const* pucData, unsigned int uBytes)
{
    ZT_Message_CreateTrap xPlacement;
    if (!ZT_Message_CreateTrap::Read(pucData, uBytes, 4712u, xPlacement))
        return;
    if (uBytes != ZT_Message_CreateTrap::kuBytes || !std::isfinite(xPlacement.xPosition.x) ||
        std::fabs(xPlacement.xOrientation.MagnitudeSqd() - 1.0f) > 1e-3f || std::fabs(xPlacement.xWireEndOrientation.MagnitudeSqd() - 1.0f) > 1e-3f)
        std::abort();
}

void Message(unsigned char ucPick, unsigned char const* pucData, unsigned int uBytes)
{
    Tolva_Message xMessage;
    xMessage.usMsgID = kausMessages[ucPick % (sizeof kausMessages / sizeof kausMessages[0])];
    xMessage.uEntityGuid = 4713u;
    xMessage.uTargetGuid = 4714u;
    xMessage.pData = uBytes ? const_cast<unsigned char*>(pucData) : nullptr;
    xMessage.uDataSize = uBytes;
    Trap xTrap(Trap::kusClassID, 4714u, Trap::kuNoGuid);
    xTrap.HandleMessage(&xMessage);
}
} // namespace Tolva_Fuzz_Trap

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzSupport::RunOnExactCopy(pData, uSize, 4096, [](unsigned char ucKind, unsigned char const* pucCopy, unsigned int uBytes) {
        if (ucKind == 0)
            Tolva_Fuzz_Trap::Record(pucCopy, uBytes);
        else if (ucKind == 1)
            Tolva_Fuzz_Trap::Placement(pucCopy, uBytes);
        else
            Tolva_Fuzz_Trap::Message(static_cast<unsigned char>(ucKind - 2), pucCopy, uBytes);
    });
}
