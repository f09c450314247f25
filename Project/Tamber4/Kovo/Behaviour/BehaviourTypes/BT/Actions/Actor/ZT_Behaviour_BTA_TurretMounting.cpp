/*
 * Reads the record that turret mounting and dismounting share: StartActionRecord judges its
 * version, and a skipped or cut record goes to ZT_WeaponActions_RefuseRecord, whose answer is
 * returned. Nothing follows the base record, so success needs no further reading.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_TurretMounting.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_WeaponActions.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"

Kovo_Project_Brain* ZT_Behaviour_BTA_TurretMounting::GetProjectBrain() const { return dynamic_cast<Kovo_Project_Brain*>(&GetBrain()); }

bool ZT_Behaviour_BTA_TurretMounting::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return ZT_WeaponActions_RefuseRecord(eStart == READ_SKIP, m_szWhat, uVersion, kuVersion);
    return true;
}
