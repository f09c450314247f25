// The HUD handler's interactable containers: the local player's client
// generators (kind 4) and safes (kind 7) whose interactable flag is set,
// keyed by guid. A handler gathers them once it completes, its destruction
// empties the table, and a container's pre-destruction shutdown takes its
// guid out. The table never owns a container and reads none through a
// stored pointer (look-ups go by guid), so a container deleted while listed
// leaves nothing to reach.
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"

#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ClientEntity_Container.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_MarkerNeighbours.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"

namespace ZT_Actor_HUDHandler_InteractablesLocal
{
namespace
{
constexpr unsigned int kuContainerGenerator = 4;
constexpr unsigned int kuContainerSafe = 7;
constexpr unsigned int kuBuckets = 256;

Tolva_EntityHashTable<ZT_ClientEntity_Container>& Table()
{
    static Tolva_EntityHashTable<ZT_ClientEntity_Container> s_xInteractableContainerList(kuBuckets);
    return s_xInteractableContainerList;
}
} // namespace
} // namespace ZT_Actor_HUDHandler_InteractablesLocal

void ZT_Actor_HUDHandler::BuildInteractableContainerList()
{
    using namespace ZT_Actor_HUDHandler_InteractablesLocal;
    ZT_HUD_MarkerNeighbours& rxN = ZT_HUD_MarkerNeighbours::Get();
    Tolva_ClientEntity_Container::s_xList.ForEach([&rxN](Tolva_ClientEntity_Container* pxEntity) {
        ZT_ClientEntity_Container* const pxContainer = dynamic_cast<ZT_ClientEntity_Container*>(pxEntity);
        if (!pxContainer || pxContainer->IsDestroyed())
            return;
        unsigned int const uKind = pxContainer->GetContainerType();
        if ((uKind == kuContainerGenerator || uKind == kuContainerSafe) && rxN.IsContainerInteractable(*pxContainer))
            Table().AddEntity(pxContainer);
    });
}

void ZT_Actor_HUDHandler::RemoveFromInteractableContainersListIfPresent(ZT_ClientEntity_Container* pxContainer)
{
    if (pxContainer)
        RemoveFromInteractableContainersListIfPresent(pxContainer->GetGuid());
}

void ZT_Actor_HUDHandler::RemoveFromInteractableContainersListIfPresent(unsigned int uContainerGuid)
{
    ZT_Actor_HUDHandler_InteractablesLocal::Table().RemoveEntity(uContainerGuid);
}

bool ZT_Actor_HUDHandler::IsInInteractableContainerList(unsigned int uContainerGuid)
{
    return ZT_Actor_HUDHandler_InteractablesLocal::Table().FindEntity(uContainerGuid, false) != nullptr;
}

unsigned int ZT_Actor_HUDHandler::GetInteractableContainerCount()
{
    return ZT_Actor_HUDHandler_InteractablesLocal::Table().GetCount();
}

void ZT_Actor_HUDHandler::ClearInteractableContainerList() { ZT_Actor_HUDHandler_InteractablesLocal::Table().Clear(); }
