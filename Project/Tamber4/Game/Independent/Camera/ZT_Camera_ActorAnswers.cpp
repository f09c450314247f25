// ZT_Camera_Neighbours' actor state from the client actor: what the
// third-person, first-person and aiming cameras read of stance, cover and
// emerging, and the movement shake's test for a sequence on the actor.
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_MessageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

ZT_Camera_Neighbours::ActorState ZT_Camera_Neighbours::GetActorState(ZT_ClientEntity_Actor const& rxActor)
{
    using Actor = ZT_ClientEntity_Actor;
    constexpr unsigned int kuCoverMovementMask = Actor::kuStateEmergeLeft | Actor::kuStateEmergeRight | Actor::kuStateEmerged;
    constexpr unsigned int kuPostureMask = 0x3u;
    ActorState xState;
    xState.uPreviousStance = rxActor.GetPreviousStance();
    xState.fTimeInStance = rxActor.GetStanceTimer();
    xState.bEmergedFromCover = rxActor.HasEmergedFromCover();
    xState.bEmergePossible = rxActor.IsEmergePossibleLeft();
    xState.bSecondEmerge = rxActor.IsEmergePossibleRight();
    xState.bEmergeMoveAllowed = true;
    xState.bCanCrouchFromStance = rxActor.GetStance() != static_cast<unsigned int>(ZT_ACTORSTANCE_PRONE) ||
                                  ZT_ClientActor_MessageNeighbours::Get().CanDoProneToCrouchOrStand(rxActor, false);
    xState.uPostureCode = rxActor.GetRoleFlags() & kuPostureMask;
    xState.uCoverMovementFlags = rxActor.GetStateFlags() & kuCoverMovementMask;
    xState.bEmergingFromCover = rxActor.IsEmergingFromCover();
    return xState;
}

bool ZT_Camera_Neighbours::IsSequenceActive(ZT_ClientEntity_Actor const& rxActor) { return rxActor.IsSequenceActive(); }
