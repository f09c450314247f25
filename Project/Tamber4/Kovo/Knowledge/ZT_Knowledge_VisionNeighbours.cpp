// Vision's default views of the observers' actor brains: an observer is
// found as a server actor, and its actor brain (none for a brain a test
// gave it, or for other owners) answers for itself; an observer's barks go
// to the dialogue manager.
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_Dialogue_Manager.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"

#include <algorithm>

namespace ZT_Knowledge_VisionNeighbours_Local
{
namespace
{
Kovo_Project_Brain* ActorBrain(unsigned int uGuid)
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uGuid);
    return pxActor ? pxActor->GetProjectBrain() : nullptr;
}
} // namespace
} // namespace ZT_Knowledge_VisionNeighbours_Local

using namespace ZT_Knowledge_VisionNeighbours_Local;

void ZT_Knowledge_VisionNeighbours::PerformPropagation(unsigned int, unsigned int uBrainOwnerGuid, Tolva_Vector_3 const&, float)
{
    if (Kovo_Project_Brain* const pxBrain = ActorBrain(uBrainOwnerGuid))
        pxBrain->PerformPropagation();
}

unsigned char ZT_Knowledge_VisionNeighbours::GetBrainKnownLKPState(unsigned int uObserverGuid, unsigned int uTargetGuid) const
{
    Kovo_Project_Brain const* const pxBrain = ActorBrain(uObserverGuid);
    return pxBrain ? static_cast<unsigned char>(std::min(pxBrain->GetKnownLKPState(uTargetGuid), 255u)) : 4;
}

bool ZT_Knowledge_VisionNeighbours::HasBrainFiredShot(unsigned int uObserverGuid) const
{
    Kovo_Project_Brain const* const pxBrain = ActorBrain(uObserverGuid);
    return pxBrain && pxBrain->HasShotFired();
}

bool ZT_Knowledge_VisionNeighbours::IsBrainBestThreatOther(unsigned int uObserverGuid, unsigned int uTargetGuid) const
{
    Kovo_Project_Brain const* const pxBrain = ActorBrain(uObserverGuid);
    return pxBrain && pxBrain->GetAlertTarget() != uTargetGuid;
}

void ZT_Knowledge_VisionNeighbours::OnVisionEvent(VisionEvent eEvent, unsigned int, unsigned int uObserverGuid, float fValue)
{
    // The vehicle's stage calls do nothing for an observer that is no vehicle.
    unsigned int uReaction = 0;
    switch (eEvent)
    {
    case EVENT_BARK:
        if (fValue >= 0.0f && fValue < static_cast<float>(ZT_Dialogue_Manager::kuNumCategories))
            ZT_Dialogue_Manager::PlayDialogue(static_cast<unsigned int>(fValue), uObserverGuid);
        return;
    case EVENT_ROUSED:
        ZT_ServerEntity_Vehicle::OnVehicleSuspicious(uObserverGuid);
        uReaction = kuRousedReaction;
        break;
    case EVENT_ACQUIRED:
        ZT_ServerEntity_Vehicle::OnVehicleAlert(uObserverGuid);
        uReaction = kuAcquiredReaction;
        break;
    case EVENT_PROPAGATED:
        uReaction = kuPropagatedReaction;
        break;
    case EVENT_PASSIVE:
        ZT_ServerEntity_Vehicle::OnVehiclePassive(uObserverGuid);
        return;
    default:
        return;
    }
    Kovo_Project_Brain::QueueTriggerReaction(uObserverGuid, uReaction);
}

bool ZT_Knowledge_VisionNeighbours::IsThreatOnLedge(int iTraversalState) { return Kovo_Project_Brain::IsThreatOnLedge(iTraversalState); }
