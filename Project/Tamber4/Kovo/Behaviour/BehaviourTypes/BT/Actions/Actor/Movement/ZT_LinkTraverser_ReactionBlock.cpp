// The brain's reaction block, as far as the built systems answer it: an
// actor riding a vehicle (seated by type and seat) starts no reaction, nor
// does one whose movement is on a ladder until it is off, nor one carried
// or carrying a wounded comrade in a rescue (the rescue manager's).
#include "Project/Tamber4/Game/Independent/AI/ZT_Rescue_Manager.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"

bool Kovo_Project_BrainNeighbours::IsReactionBlocked(unsigned int uObserver) const
{
    if (ZT_Rescue_Manager::IsBeingCarried(uObserver) || ZT_Rescue_Manager::IsCarryingWounded(uObserver))
        return true;
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uObserver);
    if (pxActor && pxActor->IsInVehicleSeat())
        return true;
    Kovo_Project_Brain const* const pxBrain = pxActor ? pxActor->GetProjectBrain() : nullptr;
    ZT_Behaviour_Movement const* const pxMove = pxBrain ? pxBrain->GetMovementBehaviour() : nullptr;
    return pxMove && pxMove->IsLadderActive();
}
