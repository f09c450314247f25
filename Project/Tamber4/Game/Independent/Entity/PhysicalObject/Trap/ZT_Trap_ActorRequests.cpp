// What an actor does with the trap messages it receives: a placement
// (0x80C2) is the server trap's Create, which checks it; a booby trap set
// on its body is a body trap of that kind where the body lies, owned by the
// searcher and linked to the body at its booby-trap marker; a hit on the
// body sets that trap off with the hit's shot ticket.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ServerEntity_Trap.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_Trap_Messages.h"

void ZT_Actor_Neighbours::CreateTrap(Tolva_Message const* pxMessage) { ZT_ServerEntity_Trap::Create(pxMessage, false); }

unsigned int ZT_Actor_Neighbours::CreateBoobyTrap(ZT_ServerEntity_Actor& rxActor, unsigned int uKind, unsigned int uOwnerGuid)
{
    ZT_Message_CreateTrap xPlacement;
    xPlacement.xPosition = rxActor.GetPosition();
    xPlacement.xOrientation = Tolva_Quat(rxActor.GetOrientation()).GetNormalised();
    xPlacement.uBlueprintHash = uKind;
    ZT_ServerEntity_Trap* const pxTrap = ZT_ServerEntity_Trap::Create(&xPlacement, uOwnerGuid, true);
    if (!pxTrap)
        return ZT_ServerEntity_Trap::kuNoGuid;
    pxTrap->LinkToParent(rxActor.GetGuid(), ZT_ServerEntity_Trap::kuBodyTrapLinkHash, false);
    return pxTrap->GetGuid();
}

bool ZT_Actor_Neighbours::ExplodeBoobyTrap(unsigned int uTrapGuid, unsigned int uShotTicket)
{
    ZT_ServerEntity_Trap* const pxTrap = ZT_ServerEntity_Trap::Find(uTrapGuid);
    if (!pxTrap)
        return false;
    pxTrap->SetShotTicket(uShotTicket);
    pxTrap->Explode();
    return true;
}
