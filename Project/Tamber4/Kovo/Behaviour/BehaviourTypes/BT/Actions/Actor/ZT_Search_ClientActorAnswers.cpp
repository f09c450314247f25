// What the suspicious search reads of its soldier's client half: whether it
// exists, the animation flags of its last frame, its hands' item state,
// whether it is in a melee exchange, and its layer's sequences: the active
// one, whether it counts for the AI and whether it is the behaviour dressing.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_SuspiciousSearch.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"

bool ZT_SuspiciousSearch_Neighbours::GetClientFacts(unsigned int uActor, ZT_SuspiciousSearch_ClientFacts& rxFacts) const
{
    rxFacts = ZT_SuspiciousSearch_ClientFacts();
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(uActor);
    if (!pxClient)
        return false;
    // The search tests flags of the low word (0x200, 0x4000).
    rxFacts.uAnimationFlags = static_cast<unsigned int>(pxClient->GetAnimationFlags() & 0xFFFFFFFFu);
    rxFacts.iEquipmentState = pxClient->GetEquipmentCount() ? pxClient->GetEquipment(0).CurrentState() : 0;
    rxFacts.bInMelee = pxClient->GetMeleePhase() != 0;
    unsigned int uSequence = 0;
    bool bValid = false;
    if (ZT_ClientActor_FrameNeighbours::Get().GetActiveSequence(*pxClient, uSequence, bValid))
    {
        rxFacts.uPlayingSequence = uSequence;
        rxFacts.bDressingPlaying = uSequence == ZT_ClientEntity_Actor::kuSequenceBehaviourDressing;
    }
    rxFacts.bSequenceActiveForAI = pxClient->IsSequenceActiveForAI(false);
    return true;
}
