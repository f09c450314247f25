#pragma once
// The seat list of a vehicle kind's save record: a u32 count, then that many
// u32 guids. The count is checked against the bytes left before anything is
// read; the first uMax guids land in puSeats (null: all are dropped), any
// beyond are read and dropped. False when the list is cut short or its count
// passes the record's end (puSeats is then unchanged).
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

inline bool ZT_VehicleKind_ReadSeatGuids(Tolva_RecordReader& rxIn, unsigned int* puSeats, unsigned int uMax)
{
    unsigned int uCount = 0;
    if (!rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, 4u))
        return false;
    unsigned int auRead[10];
    unsigned int const uKept = uMax < 10u ? uMax : 10u;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uGuid = 0;
        if (!rxIn.Read(uGuid))
            return false;
        if (u < uKept)
            auRead[u] = uGuid;
    }
    if (puSeats)
        for (unsigned int u = 0; u < uKept && u < uCount; ++u)
            puSeats[u] = auRead[u];
    return true;
}

// The head of a kind's own save record: its u32 version, which must lie in
// [uMinVersion, uMaxVersion], then the vehicle's record. False with a console
// line naming the kind (szKind) and what stays unchanged (szUnchanged).
inline bool ZT_VehicleKind_ReadRecordHead(ZT_ServerEntity_Vehicle& rxVehicle, Tolva_Chunk_Stream& rxStream, unsigned int uMinVersion,
                                          unsigned int uMaxVersion, char const* szKind, char const* szUnchanged, unsigned int& ruVersion)
{
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(ruVersion))
        {
            Tolva_CommandConsole::Printf("%s %u: record cut short before its version\n", szKind, rxVehicle.GetGuid());
            return false;
        }
    }
    if (ruVersion < uMinVersion || ruVersion > uMaxVersion)
    {
        Tolva_CommandConsole::Printf("%s %u: record version %u unknown; %s unchanged\n", szKind, rxVehicle.GetGuid(), ruVersion, szUnchanged);
        return false;
    }
    return rxVehicle.ZT_ServerEntity_Vehicle::ReadFromChunkStream(rxStream);
}
