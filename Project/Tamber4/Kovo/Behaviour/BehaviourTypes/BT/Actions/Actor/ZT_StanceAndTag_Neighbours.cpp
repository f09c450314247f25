/*
 * Answers the stance, equipment, sight and tagging questions of soldier actions through one
 * replaceable object, whose default forwards to the live actors. The only state is the pointer to
 * the current object; actors are looked up again by guid on each call, so no actor pointer can go
 * stale between calls. Equipment methods share one helper that reduces a missing actor or item to
 * null. For tagging, candidates are collected as guids, one can be checked again later, and the
 * request itself goes out as a network message.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_StanceAndTag_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

namespace ZT_StanceAndTag_Neighbours_Local
{
namespace
{
ZT_StanceAndTag_Neighbours s_xDefaultStanceAndTag;
// Not owned: an installed object has to outlive its use, or be taken out with Install(nullptr)
// before it is destroyed. It is never null, because Install puts the default in place of null, so
// Get() can dereference it without a test.
ZT_StanceAndTag_Neighbours* s_pxCurrentStanceAndTag = &s_xDefaultStanceAndTag;

// The soldier's equipment 0, when it has one.
ZT_Equipment_Interface* EquipmentOf(unsigned int uOwner)
{
    ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uOwner);
    // The order matters: the actor before its count, and the count before GetEquipment(0), which
    // would otherwise be asked for an item of an empty list. Exists() then rejects an item that is
    // present but not usable, which leaves callers a single null test.
    if (!pxActor || pxActor->GetEquipmentCount() == 0 || !pxActor->GetEquipment(0).Exists())
        return nullptr;
    return &pxActor->GetEquipment(0);
}
} // namespace
} // namespace ZT_StanceAndTag_Neighbours_Local

void ZT_StanceAndTag_Neighbours::Install(ZT_StanceAndTag_Neighbours* pxNeighbours)
{
    using namespace ZT_StanceAndTag_Neighbours_Local;
    s_pxCurrentStanceAndTag = pxNeighbours ? pxNeighbours : &s_xDefaultStanceAndTag;
}

ZT_StanceAndTag_Neighbours& ZT_StanceAndTag_Neighbours::Get() { return *ZT_StanceAndTag_Neighbours_Local::s_pxCurrentStanceAndTag; }

int ZT_StanceAndTag_Neighbours::CurrentStance(unsigned int uOwner) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uOwner);
    return pxActor ? pxActor->GetCurrentStance() : -1;
}

void ZT_StanceAndTag_Neighbours::SetStance(unsigned int uOwner, int iStance)
{
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uOwner))
        pxActor->SetStance(iStance, false, false);
}

bool ZT_StanceAndTag_Neighbours::HasClientActor(unsigned int uOwner) const { return ZT_ClientEntity_Actor::FindActor(uOwner) != nullptr; }

// Writes riStance only on success, so a value the caller put there beforehand survives a false
// return.
bool ZT_StanceAndTag_Neighbours::ClientStance(unsigned int uOwner, int& riStance) const
{
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(uOwner);
    unsigned int uValue = 0;
    if (!pxClient || !pxClient->GetPropertyValue(kuStanceProperty, uValue))
        return false;
    riStance = static_cast<int>(uValue);
    return true;
}

// False covers three cases: no client actor, no layer handler, and a state that does not specify
// this value. A caller that must tell them apart can ask HasClientActor first.
bool ZT_StanceAndTag_Neighbours::AnimationHoldsStance(unsigned int uOwner, int iStance) const
{
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(uOwner);
    Tolva_Animation_Layer_Handler const* const pxLayers = pxClient ? pxClient->GetLayerHandler() : nullptr;
    return pxLayers && pxLayers->IsPropertyValueSpecifiedForCurrentState(kuStanceProperty, iStance, false);
}

bool ZT_StanceAndTag_Neighbours::StopMovement(Kovo_Brain& rxBrain)
{
    // A pointer dynamic_cast gives null for a brain of another type instead of throwing. Such a
    // brain counts as already stopped, so a caller that waits for true is not held up by it.
    Kovo_Project_Brain* const pxBrain = dynamic_cast<Kovo_Project_Brain*>(&rxBrain);
    return !pxBrain || pxBrain->StopMovementBehaviour(true);
}

unsigned int ZT_StanceAndTag_Neighbours::CurrentCategory(unsigned int uOwner) const
{
    ZT_Equipment_Interface const* const pxEquipment = ZT_StanceAndTag_Neighbours_Local::EquipmentOf(uOwner);
    return pxEquipment ? pxEquipment->CurrentCategory() : 0u;
}

bool ZT_StanceAndTag_Neighbours::IsCurrentIdle(unsigned int uOwner) const
{
    ZT_Equipment_Interface const* const pxEquipment = ZT_StanceAndTag_Neighbours_Local::EquipmentOf(uOwner);
    return pxEquipment && pxEquipment->IsCurrentIdle(true);
}

unsigned int ZT_StanceAndTag_Neighbours::CurrentAimingState(unsigned int uOwner) const
{
    ZT_Equipment_Interface const* const pxEquipment = ZT_StanceAndTag_Neighbours_Local::EquipmentOf(uOwner);
    return pxEquipment ? pxEquipment->CurrentAimingState() : 0u;
}

void ZT_StanceAndTag_Neighbours::SwapOnHandToSlot(unsigned int uOwner, unsigned int uSlot)
{
    if (ZT_Equipment_Interface* const pxEquipment = ZT_StanceAndTag_Neighbours_Local::EquipmentOf(uOwner))
        pxEquipment->SwapOnHandToSlot(uSlot);
}

// Asks only that the equipment exists, whereas ZT_SoldierCommands::SwapToLastWeapon also requires
// IsMaster().
void ZT_StanceAndTag_Neighbours::SwapToLastUsedWeapon(unsigned int uOwner)
{
    if (ZT_Equipment_Interface* const pxEquipment = ZT_StanceAndTag_Neighbours_Local::EquipmentOf(uOwner))
        pxEquipment->SwapToLastUsedWeapon();
}

void ZT_StanceAndTag_Neighbours::SetBinoculars(unsigned int uOwner, bool bUp)
{
    ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uOwner);
    if (!pxActor)
        return;
    // The word holds other flags too, so it is read, changed in one bit and written back whole.
    // The binoculars bit is 4: flags 0x11 become 0x15 with them up and 0x11 again with them down,
    // while writing the bit alone would clear the rest.
    unsigned int const uFlags = pxActor->GetFlags2();
    pxActor->SetFlags2(bUp ? (uFlags | kuFlag2Binoculars) : (uFlags & ~kuFlag2Binoculars));
}

void ZT_StanceAndTag_Neighbours::SetAimingState(unsigned int uOwner, int iState)
{
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uOwner))
        pxActor->SetAimingState(iState);
}

// Takes the guid of any server actor, the soldier's or a target's, and leaves rxOut untouched when
// there is none.
bool ZT_StanceAndTag_Neighbours::GetPosition(unsigned int uGuid, Tolva_Vector_3& rxOut) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uGuid);
    if (!pxActor)
        return false;
    rxOut = pxActor->GetPosition();
    return true;
}

void ZT_StanceAndTag_Neighbours::CollectTagCandidates(unsigned int uOwner, std::vector<unsigned int>& rauOut) const
{
    // Cleared before the owner is looked up, so an unknown owner gives an empty list and not the
    // guids of an earlier call.
    rauOut.clear();
    ZT_ServerEntity_Actor const* const pxOwner = ZT_ServerEntity_Actor::FindActor(uOwner);
    if (!pxOwner)
        return;
    unsigned int const uAllegiance = pxOwner->GetAllegianceID();
    // Collects guids rather than pointers, so the caller can keep the list while actors come and
    // go, looking each one up when its turn comes. For an owner of allegiance 1, an active
    // untagged AI actor of allegiance 2 is kept and one of allegiance 1 is passed over.
    ZT_ServerEntity_Actor::GetList().ForEach([&rauOut, pxOwner, uAllegiance](ZT_ServerEntity_Actor const* pxActor) {
        if (pxActor != pxOwner && pxActor->IsEntityActive() && !pxActor->HasBeenTagged() && !pxActor->IsPlayer() &&
            pxActor->GetAllegianceID() != uAllegiance)
            rauOut.push_back(pxActor->GetGuid());
    });
}

// Repeats the tests whose answer can change after collection: the actor may have gone, become
// inactive or been tagged by someone else. Allegiance and player control are not tested here, so a
// guid that did not come from CollectTagCandidates is not filtered for them.
bool ZT_StanceAndTag_Neighbours::IsTaggable(unsigned int uGuid) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uGuid);
    return pxActor && pxActor->IsEntityActive() && !pxActor->HasBeenTagged();
}

bool ZT_StanceAndTag_Neighbours::IsSightBlocked(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxDirection, float fLength,
                                                unsigned int uIgnore) const
{
    Tolva_LOS_InputData xQuery;
    xQuery.Initialise(rxFrom, rxDirection, uIgnore, fLength, true);
    Tolva_LOS_OutputData xHit;
    // The hit distance starts at the full length, so a clear line leaves it there and the strict
    // comparison below says not blocked. With a length of 20, a wall at 12 gives 12 < 20, blocked;
    // no hit gives 20 < 20, clear. Geometry exactly at the far end does not block.
    xHit.Reset(fLength);
    Tolva_LOS::TestAgainstEnvironment(&xQuery, &xHit);
    return xHit.fHitDistance < fLength;
}

void ZT_StanceAndTag_Neighbours::LookAlong(Kovo_Brain& rxBrain, Tolva_Vector_3 const& rxDirection)
{
    rxBrain.SetLookDirection(rxDirection, Kovo_Brain::SetParams{false, 4});
}

// True means only that the message was handed to the network, not that the target is tagged;
// IsTaggable shows that once HasBeenTagged() changes.
bool ZT_StanceAndTag_Neighbours::SendTagRequest(unsigned int uTarget, unsigned int uTagger)
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgTagRequest, 1, 0, nullptr);
    if (!pxMessage)
        return false;
    pxMessage->uTargetGuid = uTarget;
    pxMessage->uEntityGuid = uTagger;
    Tolva_Network::Send(pxMessage, true, true);
    return true;
}
