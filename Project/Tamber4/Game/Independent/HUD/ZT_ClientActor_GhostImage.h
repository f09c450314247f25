#pragma once
// ZT_ClientActor_GhostImage: the client actor's ghost-image handler slot,
// holding its ZT_Actor_GhostImageHandler. Made by the actor's default
// handler factory; Of answers the ghost handler of a slot's handler (null
// for any other kind).
//
// Threads: as ZT_Actor_GhostImageHandler.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_GhostImageHandler.h"

struct ZT_ClientActor_GhostImage final : ZT_ClientActor_Handler
{
    explicit ZT_ClientActor_GhostImage(unsigned int uActorGuid) : xGhost(uActorGuid)
    {
        eKind = ZT_ClientActor_HandlerKind::GhostImage;
        uOwnerGuid = uActorGuid;
    }
    static ZT_Actor_GhostImageHandler* Of(ZT_ClientActor_Handler* pxHandler)
    {
        return pxHandler && pxHandler->eKind == ZT_ClientActor_HandlerKind::GhostImage
                   ? &static_cast<ZT_ClientActor_GhostImage*>(pxHandler)->xGhost
                   : nullptr;
    }

    ZT_Actor_GhostImageHandler xGhost;
};
