#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_Kinds.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_ServerVehicle_Truck_Local
{
namespace
{
constexpr unsigned int kuSeats = 8;
} // namespace
} // namespace ZT_ServerVehicle_Truck_Local

void ZT_ServerVehicle_Truck::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    using ZT_ServerVehicle_Truck_Local::kuSeats;
    rxStream << kuTruckRecordVersion;
    ZT_ServerEntity_Vehicle::WriteToChunkStream(rxStream);
    rxStream << kuSeats;
    for (unsigned int u = 0; u < kuSeats; ++u)
        rxStream << GetPassengerGuid(u);
    rxStream << m_bDismountOnPlayerAcquired << m_bDontStopForBulletDamage << m_bIgnorePassengerCasualties;
}

bool ZT_ServerVehicle_Truck::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using ZT_ServerVehicle_Truck_Local::kuSeats;
    unsigned int uVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
        {
            Tolva_CommandConsole::Printf("Truck %u: record cut short before its version\n", GetGuid());
            return false;
        }
    }
    if (uVersion != kuTruckRecordVersion)
    {
        Tolva_CommandConsole::Printf("Truck %u: record version %u unknown; truck unchanged\n", GetGuid(), uVersion);
        return false;
    }
    if (!ZT_ServerEntity_Vehicle::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uCount = 0;
    unsigned int auSeats[kuSeats];
    for (unsigned int& ru : auSeats)
        ru = kuNoGuid;
    bool bOk = xIn.Read(uCount) && xIn.HasRoomFor(uCount, 4u);
    for (unsigned int u = 0; bOk && u < uCount; ++u)
    {
        unsigned int uGuid = kuNoGuid;
        bOk = xIn.Read(uGuid);
        if (u < kuSeats)
            auSeats[u] = uGuid;
    }
    bool abFlags[3] = {true, false, false};
    bOk = bOk && xIn.ReadBool(abFlags[0]) && xIn.ReadBool(abFlags[1]) && xIn.ReadBool(abFlags[2]);
    if (!bOk)
    {
        Tolva_CommandConsole::Printf("Truck %u: seats cut short or past the record's end; seats unchanged\n", GetGuid());
        return false;
    }
    for (unsigned int u = 0; u < kuSeats; ++u)
        SetPassengerGuid(u, auSeats[u]);
    m_bDismountOnPlayerAcquired = abFlags[0];
    m_bDontStopForBulletDamage = abFlags[1];
    m_bIgnorePassengerCasualties = abFlags[2];
    return true;
}

bool ZT_ServerVehicle_Truck::GetPassengerExitDoorLocation(unsigned int uSeat, bool& rbFirst, bool& rbSecond) const
{
    rbFirst = uSeat != 1;
    rbSecond = uSeat >= 2;
    return true;
}
