/*
 * Gates damage to the motorbike through its client half and saves and loads its single seat around
 * the vehicle's own record. Writing and reading must keep the same order, version first, then the
 * base class's record, then the seat, because neither side stores offsets.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Motorbike.h"

#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Motorbike.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

bool ZT_ServerVehicle_Motorbike::TakeDamageExtended(ZT_EntityDamage_RequestVictim const& rxRequest, bool bForceFatal, bool bUnused)
{
    ZT_ClientVehicle_Motorbike const* const pxClient = ZT_ClientVehicle_Motorbike::Find(GetGuid());
    if (!pxClient || !pxClient->ShouldHandleDamage(rxRequest, false))
        return false;
    return ZT_ServerEntity_Vehicle::TakeDamageExtended(rxRequest, bForceFatal, bUnused);
}

void ZT_ServerVehicle_Motorbike::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuMotorbikeRecordVersion;
    ZT_ServerEntity_Vehicle::WriteToChunkStream(rxStream);
    rxStream << 1u << GetPassengerGuid(0);
}

bool ZT_ServerVehicle_Motorbike::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        // This reader's scope ends before the base class reads from the same stream; a second
        // reader takes up the seat afterwards.
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
        {
            Tolva_CommandConsole::Printf("Motorbike %u: record cut short before its version\n", GetGuid());
            return false;
        }
    }
    if (uVersion < 1 || uVersion > kuMotorbikeRecordVersion)
    {
        Tolva_CommandConsole::Printf("Motorbike %u: record version %u unknown; motorbike unchanged\n", GetGuid(), uVersion);
        return false;
    }
    if (!ZT_ServerEntity_Vehicle::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uRider = kuNoGuid;
    bool bOk = true;
    if (uVersion == 2)
        bOk = xIn.Read(uRider);
    else if (uVersion == 3)
    {
        unsigned int uCount = 0;
        // The count is checked against the room left at four bytes a guid, so a corrupt count
        // fails before the loop starts.
        bOk = xIn.Read(uCount) && xIn.HasRoomFor(uCount, 4u);
        for (unsigned int u = 0; bOk && u < uCount; ++u)
        {
            unsigned int uGuid = kuNoGuid;
            bOk = xIn.Read(uGuid);
            // Later guids are read only to move past them; a count of 0 leaves the rider at
            // kuNoGuid, which empties the seat.
            if (u == 0)
                uRider = uGuid;
        }
    }
    if (!bOk)
    {
        Tolva_CommandConsole::Printf("Motorbike %u: version %u seats cut short or past the record's end; rider unchanged\n", GetGuid(),
                                     uVersion);
        return false;
    }
    SetPassengerGuid(0, uRider);
    return true;
}
