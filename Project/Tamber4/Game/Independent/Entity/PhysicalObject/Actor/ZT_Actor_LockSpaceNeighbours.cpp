// The built defaults of the actor's lock-space and waypoint-weight seams,
// and what the navigation's searches read of a searching actor.
#include "Project/Tamber4/Game/Independent/AI/ZT_LockSpace.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_System.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"

// The actor argument is ignored; the lock depends only on position, guid and kind, and both
// branches use the standard size.
unsigned int ZT_Actor_Neighbours::RegisterLockSpaceLock(ZT_ServerEntity_Actor const&, Tolva_Vector_3 const& rxPosition, unsigned int uGuid,
                                                        int iKind)
{
    constexpr float kfDeadBodyLockLifetime = 120.0f;
    uint16_t const usType = static_cast<uint16_t>(iKind);
    // Both conditions are needed: a body lock that has an owner falls through to the lock without
    // a lifetime. The test reads the full iKind, while the stored type keeps its low 16 bits, so
    // kinds must fit in 16 bits.
    if (iKind == ZT_ServerEntity_Actor::kiLockSpaceKindBody && uGuid == ZT_LockSpace::kuNoOwner)
        return ZT_LockSpace::RegisterLockWithLifetime(rxPosition, uGuid, usType, kfDeadBodyLockLifetime, ZT_LockSpace::GetLockSizeStandard());
    return ZT_LockSpace::RegisterLock(rxPosition, uGuid, usType, ZT_LockSpace::GetLockSizeStandard());
}

void ZT_ServerActor_FrameNeighbours::MoveBodyLock(unsigned int uLock, Tolva_Vector_3 const& rxPosition)
{
    ZT_LockSpace::UpdateLockPosition(uLock, rxPosition);
}

void ZT_ServerActor_FrameNeighbours::RemoveBodyLock(unsigned int uLock)
{
    ZT_LockSpace::RemoveLock(uLock);
}

// Running means only that the navigation system object exists; its state is not asked.
bool ZT_ServerActor_FrameNeighbours::IsNavigationRunning()
{
    return ZT_Navigation_System::Get() != nullptr;
}

// The orientation is dropped, so turning a body in place makes no difference to the weights.
void ZT_ServerActor_FrameNeighbours::SetBodyWaypointWeights(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const&, bool bApply)
{
    ZT_Navigation_System::ModifyWaypointWeightsForBody(rxPosition, bApply);
}

// Both outputs are written only on success; without a server actor of that guid they keep the
// caller's values.
bool ZT_Navigation_Neighbours::GetSearchingActor(unsigned int uGuid, unsigned int& ruWaypoint, unsigned int& ruAllegiance)
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uGuid);
    if (!pxActor)
        return false;
    ruWaypoint = pxActor->GetCurrentWaypoint();
    ruAllegiance = pxActor->GetAllegianceID();
    return true;
}
