// Vision's default views of the observers' actor brains: an observer is
// found as a server actor, and its actor brain (none for a brain a test
// gave it, or for other owners) answers for itself; an observer's barks go
// to the dialogue manager; the stages tell the actors and brains, and a
// rousing moves the observer's investigation (the investigation manager);
// an enemy sniper's acquiring progress reaches the target's player info.
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_Dialogue_Manager.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Investigation_Manager.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_Helper_CoverPeek.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <algorithm>
#include <cstring>

namespace ZT_Knowledge_VisionNeighbours_Local
{
namespace
{
Kovo_Project_Brain* ActorBrain(unsigned int uGuid)
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uGuid);
    return pxActor ? pxActor->GetProjectBrain() : nullptr;
}

// The enemy sniper's acquiring progress goes to the target's player info's
// warning table; at 0 or below the player info is also sent the sniper's
// warning (0x8103, the sniper's guid), which it passes to its client half.
constexpr unsigned short kusMsgSniperWarning = 0x8103;
void SendSniperWarning(unsigned int uTargetGuid, unsigned int uSniperGuid, float fProgress)
{
    ZT_ServerEntity_Actor const* const pxTarget = ZT_ServerEntity_Actor::FindActor(uTargetGuid);
    ZT_ServerEntity_PlayerInfo* const pxInfo = pxTarget ? ZT_ServerEntity_PlayerInfo::Find(pxTarget->GetPlayerInfoGuid()) : nullptr;
    if (!pxInfo)
        return;
    pxInfo->SetSniperAcquiringTimer(uSniperGuid, fProgress);
    if (!(fProgress <= 0.0f))
        return;
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgSniperWarning, sizeof(uSniperGuid), 0, &uSniperGuid);
    if (!pxMessage)
        return;
    pxMessage->uTargetGuid = pxInfo->GetGuid();
    pxMessage->uEntityGuid = pxInfo->GetGuid();
    Tolva_Network::Send(pxMessage, true, true);
}

// Message 0x8036 {reaction, no force} to an owner that is no actor.
void SendReactionMessage(unsigned int uGuid, unsigned int uReaction)
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(Kovo_Project_Brain::kuMessageTriggerAIReaction, 8, 0, nullptr);
    if (!pxMessage || !pxMessage->pData)
    {
        Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    std::memset(pxMessage->pData, 0, 8);
    std::memcpy(pxMessage->pData, &uReaction, sizeof(uReaction));
    pxMessage->uTargetGuid = uGuid;
    pxMessage->uEntityGuid = uGuid;
    Tolva_Network::Send(pxMessage, true, true);
}

// An actor observer starting to rouse runs its event and, holding no cover
// point, is sent the rousing reaction.
void StartedRousing(unsigned int uObserverGuid)
{
    ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uObserverGuid);
    if (!pxActor)
        return;
    pxActor->OnStartRousing();
    Kovo_Project_Brain* const pxBrain = pxActor->GetProjectBrain();
    if (pxBrain && !pxBrain->GetCoverPeekHelper().GetCoverpoint())
        Kovo_Project_Brain::QueueTriggerReaction(uObserverGuid, ZT_Knowledge_VisionNeighbours::kuRousedReaction);
}

// Acquiring starts: the acting actor is the observer, or a search light's
// operator (the light itself is sent the acquiring reaction); when its
// brain knows the target as none or validated it is sent the rousing
// reaction, the observer's investigation following its answer.
void StartedAcquiring(ZT_Knowledge_VisionNeighbours const& rxNeighbours, unsigned int uTargetGuid, unsigned int uObserverGuid)
{
    unsigned int uActing = ZT_Knowledge_VisionNeighbours::kuNoGuid;
    if (ZT_ServerEntity_Actor::FindActor(uObserverGuid))
        uActing = uObserverGuid;
    else if (ZT_ProxyEntityData const* pxObserver = ZT_Collection_ProxyEntityTable::Get().Find(uObserverGuid);
             pxObserver && pxObserver->m_usClassID == ZT_Knowledge_VisionNeighbours::kusSearchLightClass)
    {
        Kovo_Project_Brain::QueueTriggerReaction(uObserverGuid, ZT_Knowledge_VisionNeighbours::kuAcquiringReaction);
        uActing = rxNeighbours.GetSearchLightOperator(uObserverGuid);
    }
    Kovo_Project_Brain const* const pxBrain = uActing != ZT_Knowledge_VisionNeighbours::kuNoGuid ? ActorBrain(uActing) : nullptr;
    if (!pxBrain)
        return;
    unsigned int const uKnown = pxBrain->GetKnownLKPState(uTargetGuid);
    if (uKnown == 0 || uKnown == 2)
        Kovo_Project_Brain::QueueRousingReaction(uActing, uObserverGuid, ZT_Knowledge_VisionNeighbours::kuRousedReaction, uTargetGuid);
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

void ZT_Knowledge_VisionNeighbours::OnVisionEvent(VisionEvent eEvent, unsigned int uTargetGuid, unsigned int uObserverGuid, float fValue)
{
    // The vehicle's stage calls do nothing for an observer that is no vehicle.
    unsigned int uReaction = 0;
    switch (eEvent)
    {
    case EVENT_BARK:
        if (fValue >= 0.0f && fValue < static_cast<float>(ZT_Dialogue_Manager::kuNumCategories))
            ZT_Dialogue_Manager::PlayDialogue(static_cast<unsigned int>(fValue), uObserverGuid);
        return;
    case EVENT_STARTED:
        if (fValue == static_cast<float>(ZT_Knowledge_Vision::TIMER_ROUSING))
            StartedRousing(uObserverGuid);
        else if (fValue == static_cast<float>(ZT_Knowledge_Vision::TIMER_ACQUIRING))
            StartedAcquiring(*this, uTargetGuid, uObserverGuid);
        return;
    case EVENT_ROUSED:
        ZT_ServerEntity_Vehicle::OnVehicleSuspicious(uObserverGuid);
        Kovo_Project_Brain::QueueRousingReaction(uObserverGuid, uObserverGuid, kuRousedReaction, uTargetGuid);
        return;
    case EVENT_ACQUIRED:
        if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uObserverGuid))
            pxActor->OnAcquired();
        ZT_ServerEntity_Vehicle::OnVehicleAlert(uObserverGuid);
        uReaction = kuAcquiredReaction;
        break;
    case EVENT_PROPAGATED:
        uReaction = kuPropagatedReaction;
        break;
    case EVENT_PASSIVE:
        ZT_ServerEntity_Vehicle::OnVehiclePassive(uObserverGuid);
        return;
    case EVENT_SNIPER_TIMER:
        SendSniperWarning(uTargetGuid, uObserverGuid, fValue);
        return;
    default:
        return;
    }
    Kovo_Project_Brain::QueueTriggerReaction(uObserverGuid, uReaction);
}

void ZT_Knowledge_VisionNeighbours::DeliverRousing(unsigned int uGuid, unsigned int uInvestigator, unsigned int uReaction,
                                                   unsigned int uTargetGuid)
{
    if (ZT_ServerEntity_Actor::FindActor(uGuid))
    {
        Kovo_Project_Brain* const pxBrain = ActorBrain(uGuid);
        if (!(pxBrain && pxBrain->TriggerAIReaction(uReaction, false)) &&
            !Kovo_Project_System::GetInvestigationManager().CanUpdateInvestigationPositionWithoutReacting(uGuid))
            return;
    }
    else
        SendReactionMessage(uGuid, uReaction);
    UpdateInvestigationPosition(uInvestigator, uTargetGuid, false);
}

void ZT_Knowledge_VisionNeighbours::UpdateInvestigationPosition(unsigned int uInvestigator, unsigned int uTargetGuid,
                                                                bool bOnlyWhileInvestigating)
{
    ZT_Investigation_Manager& rxInvestigations = Kovo_Project_System::GetInvestigationManager();
    if (bOnlyWhileInvestigating && !rxInvestigations.IsInvestigating(uInvestigator))
        return;
    ZT_ProxyEntityData const* const pxTarget = ZT_Collection_ProxyEntityTable::Get().Find(uTargetGuid);
    if (!pxTarget)
        return;
    Tolva_Vector_3 xPosition = pxTarget->m_axViewpoints[0].m_xPosition;
    for (ZT_ProxyEntityData::Viewpoint const& rxViewpoint : pxTarget->m_axViewpoints)
        if (rxViewpoint.m_bActive)
        {
            xPosition = rxViewpoint.m_xPosition;
            break;
        }
    bool const bInMelee = (pxTarget->m_uFlags & ZT_ProxyEntityData::kuFlagInMelee) != 0;
    rxInvestigations.AddInvestigationData(uInvestigator, uTargetGuid, xPosition, bInMelee ? kuCauseVisionInMelee : kuCauseVision, false,
                                          0, 0.0f);
}

bool ZT_Knowledge_VisionNeighbours::IsAimingAtObserver(unsigned int uObserverGuid, unsigned int uTargetGuid) const
{
    ZT_ProxyEntityData const* const pxRecord = ZT_Collection_ProxyEntityTable::Get().Find(uObserverGuid);
    return pxRecord && pxRecord->IsAimedAtBy(uTargetGuid);
}

bool ZT_Knowledge_VisionNeighbours::IsThreatOnLedge(int iTraversalState) { return Kovo_Project_Brain::IsThreatOnLedge(iTraversalState); }

float ZT_Knowledge_VisionNeighbours::GetPlayerVisibilityMinimumMultiplier()
{
    return ZT_ServerEntity_Actor::GetPlayerVisibilityMinimumMultiplier();
}
