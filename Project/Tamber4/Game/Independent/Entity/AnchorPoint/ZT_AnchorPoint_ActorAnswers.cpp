// What the actor asks of anchor points, answered by the anchor points.
#include "Project/Tamber4/Game/Independent/Entity/AnchorPoint/ZT_ServerEntity_AnchorPoint.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"

void ZT_Actor_Neighbours::ClearAnchorPointActor(unsigned int uAnchorGuid, ZT_ServerEntity_Actor& rxActor)
{
    // Only the anchor's list changes here; the actor's own link is not touched. The guid is looked
    // up on each call, so one whose anchor is gone does nothing.
    if (ZT_ServerEntity_AnchorPoint* const pxAnchor = ZT_ServerEntity_AnchorPoint::Find(uAnchorGuid))
        pxAnchor->ClearActor(rxActor.GetGuid());
}

bool ZT_Actor_Neighbours::AddAnchorPointActor(unsigned int uAnchorGuid, ZT_ServerEntity_Actor& rxActor)
{
    ZT_ServerEntity_AnchorPoint* const pxAnchor = ZT_ServerEntity_AnchorPoint::Find(uAnchorGuid);
    if (!pxAnchor)
        return false;
    // AddActor ignores a guid it already holds, so true means that the anchor exists, not that the
    // actor was newly added.
    pxAnchor->AddActor(rxActor.GetGuid());
    return true;
}

bool ZT_Actor_Neighbours::AnchorPointExists(unsigned int uAnchorGuid) const
{
    return ZT_ServerEntity_AnchorPoint::Find(uAnchorGuid) != nullptr;
}

bool ZT_ServerActor_FrameNeighbours::AnchorPointContains(unsigned int uGuid, Tolva_Vector_3 const& rxPosition, bool& rbInside)
{
    ZT_ServerEntity_AnchorPoint const* const pxAnchor = ZT_ServerEntity_AnchorPoint::Find(uGuid);
    // rbInside is not written when the anchor is missing, so the caller must test the return value
    // before using it.
    if (!pxAnchor)
        return false;
    rbInside = pxAnchor->Contains(rxPosition);
    return true;
}
