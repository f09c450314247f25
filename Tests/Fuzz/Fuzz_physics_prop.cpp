// The physics props' readers of outside bytes. The first byte picks: 0 the
// rest is a save record read into a server prop (a record read whole is
// written again and reads back to the same bytes); 1 a client create
// stream; from 2 a client update (168) to a client prop. Whatever the
// bytes, nothing reads past them.
// Seeds: corpus/physics_prop (records of versions 9 with a template play
// and its move's stand (also with a turn reference that is no rotation), 8
// with a template play (also with a negative entry start), 7 with a layer's
// state, 6, 5, 4 and 1 whole and one byte short, a create stream and an
// update whole and one byte short).
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/PhysicsObject/ZT_ClientEntity_PhysicsObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/PhysicsObject/ZT_PhysicsObject_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/PhysicsObject/ZT_ServerEntity_PhysicsObject.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstdlib>
#include <cstring>

namespace Tolva_Fuzz_PhysicsProp
{
using Server = ZT_ServerEntity_PhysicsObject;
using Client = ZT_ClientEntity_PhysicsObject;

void Record(unsigned char const* pucData, unsigned int uBytes)
{
    Server xProp(9640u);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pucData), uBytes);
    unsigned int uVersion = 0;
    if (uBytes < sizeof uVersion)
        return;
    std::memcpy(&uVersion, pucData, sizeof uVersion);
    if (!xProp.ReadFromChunkStream(xIn))
        return;
    Tolva_Chunk_Memory_Stream xFirst(4096u);
    xProp.WriteToChunkStream(xFirst);
    Server xCopy(9641u);
    Tolva_Chunk_Memory_Stream xBack(xFirst.GetBuffer(), xFirst.GetPosition());
    if (!xCopy.ReadFromChunkStream(xBack))
        std::abort();
    Tolva_Chunk_Memory_Stream xSecond(4096u);
    xCopy.WriteToChunkStream(xSecond);
    if (xFirst.GetPosition() != xSecond.GetPosition() || std::memcmp(xFirst.GetBuffer(), xSecond.GetBuffer(), xFirst.GetPosition()) != 0)
        std::abort();
}

void CreateStream(unsigned char const* pucData, unsigned int uBytes)
{
    Client xProp(9642u);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pucData), uBytes);
    xProp.ReadFromClientCreateStream(xIn, 0.0f);
}

void Update(unsigned char const* pucData, unsigned int uBytes)
{
    Tolva_Message xMessage;
    xMessage.usMsgID = ZT_Message_PhysicsObject_ClientUpdate::kusMsgID;
    xMessage.uEntityGuid = xMessage.uTargetGuid = 9643u;
    xMessage.pData = uBytes ? const_cast<unsigned char*>(pucData) : nullptr;
    xMessage.uDataSize = uBytes;
    Client xProp(9643u);
    xProp.HandleMessage(&xMessage);
    if (xProp.GetMoveTestPassableFlags() & ~(Client::kusPassMoveSwitch1 | Client::kusPassMoveSwitch2 | Client::kusPassSwitch3))
        std::abort();
}
} // namespace Tolva_Fuzz_PhysicsProp

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzSupport::RunOnExactCopy(pData, uSize, 4096, [](unsigned char ucKind, unsigned char const* pucCopy, unsigned int uBytes) {
        if (ucKind == 0)
            Tolva_Fuzz_PhysicsProp::Record(pucCopy, uBytes);
        else if (ucKind == 1)
            Tolva_Fuzz_PhysicsProp::CreateStream(pucCopy, uBytes);
        else
            Tolva_Fuzz_PhysicsProp::Update(pucCopy, uBytes);
    });
}
