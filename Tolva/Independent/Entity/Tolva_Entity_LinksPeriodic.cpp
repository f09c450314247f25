// The periodic client-update list as the entity halves reach it.
#include "Tolva/Independent/Entity/Tolva_Entity.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Links.h"
#include "Tolva/Independent/Entity/Tolva_Entity_PeriodicClientUpdateList.h"

// The entity must not be null: the list reads its guid to pick a bucket.
void Tolva_Entity_Links::PeriodicAdd(Tolva_Entity_Server* pxEntity) { Tolva_Entity::GetPeriodicClientUpdateList().AddToList(pxEntity); }

bool Tolva_Entity_Links::PeriodicRemove(Tolva_Entity_Server const* pxEntity)
{
    return Tolva_Entity::GetPeriodicClientUpdateList().RemoveFromList(pxEntity);
}

int Tolva_Entity_Links::PeriodicMode(unsigned int uGuid) { return Tolva_Entity::GetPeriodicClientUpdateList().GetUpdateMode(uGuid); }

// The entry that SetAlwaysUpdate returns is dropped here, so the halves hold no pointer to
// something the list may delete.
void Tolva_Entity_Links::PeriodicSetAlways(Tolva_Entity_Server* pxEntity, bool bAlways)
{
    Tolva_Entity::GetPeriodicClientUpdateList().SetAlwaysUpdate(pxEntity, bAlways);
}

void Tolva_Entity_Links::PeriodicUpdateNeeded(Tolva_Entity_Server* pxEntity) { Tolva_Entity::GetPeriodicClientUpdateList().UpdateNeeded(pxEntity); }

// Touches the array being filled and sent, and leaves the entity's list entry and its mode as they
// are.
void Tolva_Entity_Links::PeriodicWorkerRemove(Tolva_Entity_Server* pxEntity)
{
    Tolva_Entity_PeriodicClientUpdate_MultiThreadSystem::RemoveFromList(pxEntity);
}
