/*
 * Writes the vehicle part of a client create stream and reads it back. Neither method puts a tag
 * in front of a field, so the two agree only through the order of their lines: a field added,
 * moved or resized in one must change the same way in the other. Read fills a local record and
 * moves it over the target only once everything has been read.
 */
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_Vehicle_ClientCreateData.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

void ZT_Vehicle_ClientCreateData::Write(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << bDestroyed << uSpareWord << bDriverKilled << bMainGunnerKilled << bStatic << bHatchOpen << bViewSlotOpen;
    // The cast keeps the count at the width Read takes; size_t can be wider.
    rxStream << static_cast<unsigned int>(axWeakSpots.size());
    for (WeakSpot const& rxSpot : axWeakSpots)
        rxStream << rxSpot.uHash << rxSpot.uContainerState << rxSpot.fHealth;
    for (bool const bWheel : abWheelDestroyed)
        rxStream << bWheel;
    rxStream << bForcedTurret << afForcedTurretTimes[0] << afForcedTurretTimes[1] << afForcedTurretTimes[2] << bUsingIdleBehaviour;
    for (unsigned int const uGuid : auPassengerGuids)
        rxStream << uGuid;
}

bool ZT_Vehicle_ClientCreateData::Read(Tolva_RecordReader& rxIn)
{
    ZT_Vehicle_ClientCreateData xRead;
    unsigned int uWeakSpots = 0;
    // The chain stops at the first failed read, and the room check comes before the resize: 3
    // spots need 36 bytes left.
    bool bOk = rxIn.ReadBool(xRead.bDestroyed) && rxIn.Read(xRead.uSpareWord) && rxIn.ReadBool(xRead.bDriverKilled) &&
               rxIn.ReadBool(xRead.bMainGunnerKilled) && rxIn.ReadBool(xRead.bStatic) && rxIn.ReadBool(xRead.bHatchOpen) &&
               rxIn.ReadBool(xRead.bViewSlotOpen) && rxIn.Read(uWeakSpots) && rxIn.HasRoomFor(uWeakSpots, kuWeakSpotBytes);
    if (bOk)
        xRead.axWeakSpots.resize(uWeakSpots);
    for (unsigned int u = 0; bOk && u < uWeakSpots; ++u)
        bOk = rxIn.Read(xRead.axWeakSpots[u].uHash) && rxIn.Read(xRead.axWeakSpots[u].uContainerState) && rxIn.Read(xRead.axWeakSpots[u].fHealth);
    for (unsigned int u = 0; bOk && u < kuNumWheelFlags; ++u)
        bOk = rxIn.ReadBool(xRead.abWheelDestroyed[u]);
    bOk = bOk && rxIn.ReadBool(xRead.bForcedTurret);
    for (unsigned int u = 0; bOk && u < 3; ++u)
        bOk = rxIn.Read(xRead.afForcedTurretTimes[u]);
    bOk = bOk && rxIn.ReadBool(xRead.bUsingIdleBehaviour);
    for (unsigned int u = 0; bOk && u < kuNumPassengers; ++u)
        bOk = rxIn.Read(xRead.auPassengerGuids[u]);
    if (bOk)
        *this = std::move(xRead);
    return bOk;
}
