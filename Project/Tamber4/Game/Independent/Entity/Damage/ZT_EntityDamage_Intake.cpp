#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Intake.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"

bool ZT_EntityDamage_Intake::DeliverToVictim(ZT_EntityDamage_RequestVictim const& rxRequest, bool bForceFatal, bool bSecondFlag)
{
    ++s_uDelivered;
    s_xLastRequest = rxRequest;
    ZT_ServerEntity_PhysicalObject* const pxVictim = ZT_ServerEntity_PhysicalObject::Find(rxRequest.m_uVictimGuid);
    return pxVictim && pxVictim->TakeDamageExtended(rxRequest, bForceFatal, bSecondFlag);
}
