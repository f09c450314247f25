// What the server actor asks of the game's server containers: their type,
// their state and the last damager of an interaction.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ServerEntity_Container.h"

bool ZT_Actor_Neighbours::GetContainerType(unsigned int uGuid, unsigned int& ruType) const
{
    ZT_ServerEntity_Container const* const pxContainer = ZT_ServerEntity_Container::Find(uGuid);
    if (!pxContainer)
        return false;
    ruType = pxContainer->GetContainerType();
    return true;
}

bool ZT_Actor_Neighbours::GetContainerState(unsigned int uContainerGuid, unsigned int& ruStateHash) const
{
    ZT_ServerEntity_Container const* const pxContainer = ZT_ServerEntity_Container::Find(uContainerGuid);
    if (!pxContainer)
        return false;
    ruStateHash = pxContainer->GetInputState().GetHash(0);
    return true;
}

void ZT_Actor_Neighbours::SetContainerLastDamage(unsigned int uContainerGuid, unsigned int uActorGuid)
{
    constexpr unsigned int kuNoOwner = 999;
    if (ZT_ServerEntity_Container* const pxContainer = ZT_ServerEntity_Container::Find(uContainerGuid))
        pxContainer->SetLastDamage(uActorGuid, kuNoOwner, TakeShotTicket(), 0, 0);
}
