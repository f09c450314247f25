// What the server actor asks of the game's containers: their type, their
// state, their markers (the client half's), the offering trigger of a
// charge placement and the last damager of an interaction.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ClientEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ServerEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_InteractionTrigger.h"

// Answers the actor's questions about containers and passes its changes on to them, finding the
// entity anew by guid on each call. A guid that finds nothing yields false or no action, and the
// type and state outputs then keep the caller's values. Type, state and last damage go through the
// server half, markers through the client half.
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
    // The shot ticket is taken inside the branch, so a guid without a container does not use one
    // up.
    if (ZT_ServerEntity_Container* const pxContainer = ZT_ServerEntity_Container::Find(uContainerGuid))
        pxContainer->SetLastDamage(uActorGuid, kuNoOwner, TakeShotTicket(), 0, 0);
}

bool ZT_Actor_Neighbours::GetContainerMarker(unsigned int uContainerGuid, unsigned int uMarker, Tolva_Vector_3& rxPosition,
                                             Tolva_Matrix_3x3& rxOrientation) const
{
    ZT_ClientEntity_Container* const pxContainer = ZT_ClientEntity_Container::Find(uContainerGuid);
    return pxContainer && pxContainer->GetMarkerLocation(uMarker, rxPosition, rxOrientation);
}

void ZT_Actor_Neighbours::RemoveInteractionTrigger(unsigned int uTriggerGuid)
{
    // The cast gives null for an unknown guid and also for an entity of another class, so a wrong
    // guid cannot destroy something that is not an interaction trigger.
    auto* const pxTrigger = dynamic_cast<ZT_ServerEntity_InteractionTrigger*>(Tolva_Entity_Server::s_xList.FindEntity(uTriggerGuid, true));
    if (!pxTrigger)
        return;
    // The trigger is made inactive first, then marked destroyed here and on the clients.
    pxTrigger->SetEntityActive(false);
    pxTrigger->SetThisAndClientsAsDestroyed();
}
