// The server physical object's record (every version 16 to 42 and the
// versions around them) read into an object without a body; a record that
// reads whole is written back and must read again. The same bytes as the
// payloads of the messages the object takes (impulse 116, teleport 197,
// texture animation 26, animation change 8, parent links 151, 153 and 196,
// trigger event 130), to the client half as well with the companions'
// messages (template and sequence data, effects, attachments, dialogue,
// sound events) and, 92 bytes of them, as a client update 168 it applies and
// as the update the class registry makes a client half from. The same bytes as a physics object's record part
// (versions 0 to 5), written back and read again when whole, and as the
// record of the engine's class-7 physics object (both parts, the body shaped
// by the dynamic extents), written back and read again. Seeds: records
// as the writers write them and older versions built field by field.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_Message_PhysicalObject_ClientUpdate.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicsObject.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 65536)
        return 0;
    unsigned int const uBytes = static_cast<unsigned int>(uSize);
    {
        Tolva_ServerEntity_PhysicalObject xObject(Tolva_ServerEntity_PhysicalObject::kusClassID, 4100u);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), uBytes);
        if (xObject.ReadFromChunkStream(xIn))
        {
            Tolva_Chunk_Memory_Stream xOut(512u);
            xObject.WriteToChunkStream(xOut);
            Tolva_ServerEntity_PhysicalObject xCopy(Tolva_ServerEntity_PhysicalObject::kusClassID, 4101u);
            Tolva_Chunk_Memory_Stream xBack(xOut.GetBuffer(), xOut.GetPosition());
            if (!xCopy.ReadFromChunkStream(xBack) || xCopy.GetNumBlockedLinks() != xObject.GetNumBlockedLinks() ||
                xCopy.GetNumTriggerEvents() != xObject.GetNumTriggerEvents())
                std::abort();
        }
        xObject.UpdateWaypointLinkBlocks(false);
        xObject.BlockLinks(false);
    }
    {
        Tolva_ServerEntity_PhysicalObject xObject(Tolva_ServerEntity_PhysicalObject::kusClassID, 4102u);
        xObject.SetDestructible(true);
        std::vector<uint8_t> axPayload(pData, pData + uSize);
        for (unsigned short usID : {116, 197, 26, 8, 151, 153, 196, 130, 38})
        {
            Tolva_Message xMessage;
            xMessage.usMsgID = usID;
            xMessage.uEntityGuid = 999;
            xMessage.pData = axPayload.empty() ? nullptr : axPayload.data();
            xMessage.uDataSize = uBytes;
            xObject.HandleMessage(&xMessage);
        }
        xObject.TakeDamage(0.5f);
    }
    {
        Tolva_ClientEntity_PhysicalObject xClient(Tolva_ClientEntity_PhysicalObject::kusClassID, 4105u);
        Tolva_ClientEntity_PhysicalObject xParent(Tolva_ClientEntity_PhysicalObject::kusClassID, 4106u);
        std::vector<uint8_t> axPayload(pData, pData + uSize);
        for (unsigned short usID : {8, 26, 27, 61, 94, 123, 124, 125, 126, 127, 128, 151, 152, 153, 155, 162, 182, 195, 196, 197, 205, 222, 228})
        {
            Tolva_Message xMessage;
            xMessage.usMsgID = usID;
            xMessage.pData = axPayload.empty() ? nullptr : axPayload.data();
            xMessage.uDataSize = uBytes;
            xMessage.fTime = 1.0f;
            xClient.HandleMessage(&xMessage);
        }
        if (uSize >= sizeof(Tolva_Message_PhysicalObject_ClientUpdate))
        {
            Tolva_Message_PhysicalObject_ClientUpdate xUpdate;
            std::memcpy(static_cast<void*>(&xUpdate), pData, sizeof xUpdate);
            xClient.ProcessClientUpdate(xUpdate, 2.0f, true, 168);
        }
        xClient.Update();
        xClient.UnlinkFromParent(Tolva_ClientEntity_PhysicalObject::kfNeverRefused);
        Tolva_Message xCreate;
        xCreate.usMsgID = 168;
        xCreate.uEntityGuid = 4107u;
        xCreate.pData = axPayload.empty() ? nullptr : axPayload.data();
        xCreate.uDataSize = uBytes;
        delete Tolva_ClientEntity_PhysicalObject::CreateFromUpdateMessage(&xCreate);
    }
    {
        Tolva_ServerEntity_PhysicsObject xObject(0x8123, 4103u);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), uBytes);
        if (xObject.ReadFromChunkStream(xIn))
        {
            Tolva_Chunk_Memory_Stream xOut(64u);
            xObject.WriteToChunkStream(xOut);
            Tolva_ServerEntity_PhysicsObject xCopy(0x8123, 4104u);
            Tolva_Chunk_Memory_Stream xBack(xOut.GetBuffer(), xOut.GetPosition());
            if (!xCopy.ReadFromChunkStream(xBack))
                std::abort();
        }
    }
    {
        // The engine's own class-7 prop: the physics-object part, then the
        // physical object's record, its body shaped by the dynamic extents.
        std::unique_ptr<Tolva_Entity_Server> pxObject(Tolva_ServerEntity_PhysicsObject::Create(4105u));
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), uBytes);
        if (pxObject && pxObject->ReadFromChunkStream(xIn))
        {
            Tolva_Chunk_Memory_Stream xOut(512u);
            pxObject->WriteToChunkStream(xOut);
            std::unique_ptr<Tolva_Entity_Server> pxCopy(Tolva_ServerEntity_PhysicsObject::Create(4106u));
            Tolva_Chunk_Memory_Stream xBack(xOut.GetBuffer(), xOut.GetPosition());
            if (!pxCopy || !pxCopy->ReadFromChunkStream(xBack))
                std::abort();
        }
    }
    Tolva_Physics_Object::Test_Reset();
    return 0;
}
