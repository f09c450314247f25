/*
 * Reads and writes the vehicle brain's turret, machine-gun and movement records. Each reader
 * begins with StartActionRecord and, unless that answers READ_ON, returns what
 * ZT_WeaponActions_RefuseRecord makes of the skipped or cut record. The template members are
 * defined here, so the explicit instantiations supply them to the rest of the program.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Vehicle/ZT_BehaviourParams_BTA_VehicleActions.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_WeaponActions.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

template <unsigned int TypeID>
bool ZT_BehaviourParams_BTA_VehicleTurret<TypeID>::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return ZT_WeaponActions_RefuseRecord(eStart == READ_SKIP, TypeID == 1022 ? "Tank turret" : "Car turret", uVersion, kuVersion);
    // Version 0 holds no flags, and the members keep whatever they had.
    if (uVersion == 0)
        return true;
    // Both flags are read into locals first, so a record that ends between them changes neither
    // member.
    bool bTrackOnly = false, bSpare = false;
    Tolva_RecordReader xIn(rxStream);
    if (!xIn.ReadBool(bTrackOnly) || !xIn.ReadBool(bSpare))
        return false;
    m_bTrackOnly = bTrackOnly;
    m_bSpare = bSpare;
    return true;
}

template <unsigned int TypeID>
void ZT_BehaviourParams_BTA_VehicleTurret<TypeID>::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    rxStream << m_bTrackOnly << m_bSpare;
}

// Other sources see only the declarations of these members. A turret type with another number
// needs its own line here, or its reader and writer will be missing at link time.
template class ZT_BehaviourParams_BTA_VehicleTurret<1022>;
template class ZT_BehaviourParams_BTA_VehicleTurret<1033>;

template <unsigned int TypeID>
bool ZT_BehaviourParams_BTA_VehicleMachineGun<TypeID>::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return ZT_WeaponActions_RefuseRecord(eStart == READ_SKIP, TypeID == 1024 ? "Tank machine gun" : "Half-track machine gun", uVersion,
                                             kuVersion);
    return true;
}

// The reader alone is defined for this template; writing is left to the inherited function.
template class ZT_BehaviourParams_BTA_VehicleMachineGun<1024>;
template class ZT_BehaviourParams_BTA_VehicleMachineGun<1049>;

bool ZT_BehaviourParams_BTA_VehicleMovement::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return ZT_WeaponActions_RefuseRecord(eStart == READ_SKIP, "Vehicle movement", uVersion, kuVersion);
    // Stands for the flag a version 0 record lacks. As it is stored below in either case, reading
    // version 0 sets the member back to true, unlike the turret reader, which leaves its members
    // alone.
    bool bFlag = true;
    Tolva_RecordReader xIn(rxStream);
    if (uVersion >= 1 && !xIn.ReadBool(bFlag))
        return false;
    m_bFlag = bFlag;
    return true;
}

void ZT_BehaviourParams_BTA_VehicleMovement::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    rxStream << m_bFlag;
}
