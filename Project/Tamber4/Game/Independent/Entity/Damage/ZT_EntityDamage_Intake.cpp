/*
 * Hands a victim request to the one entity that its victim guid names, trying physical objects,
 * flocks and containers in turn.
 */
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Intake.h"

#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ServerEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_ServerEntity_Flock.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"

bool ZT_EntityDamage_Intake::DeliverToVictim(ZT_EntityDamage_RequestVictim const& rxRequest, bool bForceFatal, bool bSecondFlag)
{
    // Counted and kept before the search, so a request whose guid finds nobody still shows.
    ++s_uDelivered;
    s_xLastRequest = rxRequest;
    // The first match settles the answer, even when it is false; the later kinds are not tried.
    if (ZT_ServerEntity_PhysicalObject* const pxVictim = ZT_ServerEntity_PhysicalObject::Find(rxRequest.m_uVictimGuid))
        return pxVictim->TakeDamageExtended(rxRequest, bForceFatal, bSecondFlag);
    if (ZT_ServerEntity_Flock* const pxFlock = ZT_ServerEntity_Flock::Find(rxRequest.m_uVictimGuid))
        return pxFlock->TakeDamageExtended(rxRequest, bForceFatal, bSecondFlag);
    ZT_ServerEntity_Container* const pxContainer = ZT_ServerEntity_Container::Find(rxRequest.m_uVictimGuid);
    return pxContainer && pxContainer->TakeDamageExtended(rxRequest, bForceFatal, bSecondFlag);
}
