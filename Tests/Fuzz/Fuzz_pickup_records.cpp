// The server pickup's record: version 1003 and the older layouts (a first
// word below 1000 carrying the physical object's record first, 1000 with the
// physical object's record after the version, 1001 and 1002 without the
// later fields). A record that reads whole is written back and must read
// again to the same fields. The same bytes as a client pickup's create
// stream and, when 4 bytes or more, as the state of a client update. Seeds: the writer's record and older layouts
// built field by field, plus records cut short.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PickupObject.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PickupObject.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 65536)
        return 0;
    unsigned int const uBytes = static_cast<unsigned int>(uSize);
    Tolva_ServerEntity_PickupObject xPickup(Tolva_ServerEntity_PickupObject::kusClassID, 4200u);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), uBytes);
    if (xPickup.ReadFromChunkStream(xIn))
    {
        Tolva_Chunk_Memory_Stream xOut(128u);
        xPickup.WriteToChunkStream(xOut);
        Tolva_ServerEntity_PickupObject xCopy(Tolva_ServerEntity_PickupObject::kusClassID, 4201u);
        Tolva_Chunk_Memory_Stream xBack(xOut.GetBuffer(), xOut.GetPosition());
        if (!xCopy.ReadFromChunkStream(xBack) || xCopy.GetPickupState() != xPickup.GetPickupState() ||
            xCopy.GetSpawnCount() != xPickup.GetSpawnCount() || xCopy.GetQuantity() != xPickup.GetQuantity())
            std::abort();
        // The timers run on what was read.
        xPickup.Update();
        Tolva_Bounding_Box xBox;
        xPickup.GetWorldSpaceBB(xBox);
    }
    {
        Tolva_ClientEntity_PickupObject xClient(Tolva_ClientEntity_PickupObject::kusClassID, 4202u);
        Tolva_Chunk_Memory_Stream xCreate(static_cast<void const*>(pData), uBytes);
        xClient.ReadFromClientCreateStream(xCreate);
        if (uSize >= 4)
        {
            Tolva_UpdateMsgData_PickupObject xData;
            std::memcpy(&xData.uPickupState, pData, 4);
            xClient.ProcessClientUpdate(xData);
        }
        xClient.Update();
        Tolva_ClientEntity_PickupObject::GetPickupObjectBVH();
    }
    Tolva_ServerEntity_PickupObject::Reset();
    Tolva_ClientEntity_PickupObject::Reset();
    return 0;
}
