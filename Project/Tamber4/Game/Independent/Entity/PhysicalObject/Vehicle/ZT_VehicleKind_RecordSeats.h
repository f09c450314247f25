#pragma once
// The seat list of a vehicle kind's save record: a u32 count, then that many
// u32 guids. The count is checked against the bytes left before anything is
// read; the first uMax guids land in puSeats (null: all are dropped), any
// beyond are read and dropped. False when the list is cut short or its count
// passes the record's end (puSeats is then unchanged).
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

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
