/*
 * Holds the refusal shared by the mount and dismount records, so that their template header need
 * not include the weapon actions header.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_TurretMounting.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_WeaponActions.h"

template <unsigned int TypeID>
bool ZT_BehaviourParams_BTA_TurretMounting<TypeID>::Refuse(bool bNewer, unsigned int uVersion)
{
    return ZT_WeaponActions_RefuseRecord(bNewer, TypeID == 1016 ? "Turret mount" : "Turret dismount", uVersion, kuVersion);
}

// The body of Refuse is visible only here, so both used types are instantiated explicitly.
template class ZT_BehaviourParams_BTA_TurretMounting<1016>;
template class ZT_BehaviourParams_BTA_TurretMounting<1017>;
