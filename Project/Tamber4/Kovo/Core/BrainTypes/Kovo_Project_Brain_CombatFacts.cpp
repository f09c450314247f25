// The actor brain's combat facts: what its per-frame combat checks and its
// sniper rules read of the actor, its target's vision record and its own
// answers.
//
// Threads: main thread.
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Kovo/Core/Reactions/ZT_AIReaction.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tolva/Independent/Core/Threads/Tolva_ReaderGate.h"

namespace Kovo_Project_Brain_CombatFacts_Local
{
namespace
{
constexpr unsigned int kuSniper = 1;
constexpr float kfRecentWindow = 3.0f;
constexpr float kfAwareWindow = 10.0f;

// The target's vision record as this observer knows it (nothing without one).
void ReadSighting(unsigned int uTarget, unsigned int uObserver, bool bSniper, Kovo_Project_BrainNeighbours::CombatFacts& rxFacts)
{
    // Held until the function returns, because the record and the sighting are used through raw
    // pointers into the collection. The values are copied into rxFacts, so nothing points into the
    // collection once the scope closes.
    Tolva_ReaderGate::ReadScope xRead(ZT_Knowledge_Vision::GetCollectionGate(), false);
    ZT_Knowledge_Vision* const pxRecord = ZT_Knowledge_Vision::Find(uTarget);
    if (!pxRecord)
        return;
    // Written before the observer's sighting is looked for, so the state can be filled in while
    // bSighting stays unset.
    rxFacts.uValidationState = static_cast<unsigned int>(pxRecord->GetRelocationData().m_eState);
    ZT_Knowledge_Vision::SightingKnowledge const* const pxSighting = pxRecord->GetSighting(uObserver);
    if (!pxSighting)
        return;
    rxFacts.bSighting = true;
    // The same 3.0 window asks two different questions: a sniper needs to have been able to see
    // the target, any other type only to have been aware of it.
    rxFacts.bRecentSighting = bSniper ? pxSighting->CouldSeeTarget(kfRecentWindow) : pxSighting->WasAwareOfTarget(kfRecentWindow);
    rxFacts.bAwareWithin10s = pxSighting->WasAwareOfTarget(kfAwareWindow);
    rxFacts.afSightingPosition[0] = pxSighting->xPosition.x;
    rxFacts.afSightingPosition[1] = pxSighting->xPosition.y;
    rxFacts.afSightingPosition[2] = pxSighting->xPosition.z;
    rxFacts.fLastSightingTime = pxSighting->fLastSightingTime;
}
} // namespace
} // namespace Kovo_Project_Brain_CombatFacts_Local

// Returns false, with rxFacts untouched, only when the observer has no actor or no brain. A
// missing target, record or sighting still returns true, so callers must check bSighting before
// they use the sighting fields.
bool Kovo_Project_BrainNeighbours::GetCombatFacts(unsigned int uObserver, unsigned int uTarget, CombatFacts& rxFacts) const
{
    using namespace Kovo_Project_Brain_CombatFacts_Local;
    ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uObserver);
    Kovo_Project_Brain* const pxBrain = pxActor ? pxActor->GetProjectBrain() : nullptr;
    if (!pxBrain)
        return false;
    // Cleared first because the steps below write only what they find; a reused struct would
    // otherwise keep facts about an earlier target.
    rxFacts = CombatFacts();
    rxFacts.uEnemyType = pxActor->GetEnemyType();
    Tolva_Vector_3 const xOwn = pxActor->GetPosition();
    rxFacts.afOwnPosition[0] = xOwn.x;
    rxFacts.afOwnPosition[1] = xOwn.y;
    rxFacts.afOwnPosition[2] = xOwn.z;
    // 999 stands for no target: both blocks that test it are skipped and the target's fields keep
    // their defaults.
    if (uTarget != 999)
        ReadSighting(uTarget, uObserver, rxFacts.uEnemyType == kuSniper, rxFacts);
    if (ZT_Inventory_Interface const* const pxInventory = pxBrain->GetMasterInventory())
        rxFacts.bHasCategory5Item = pxInventory->HasItemOfCategory(ZT_ITEMCATEGORY_SHOTGUN);
    // The count is tested first, so slot 0 is not read on an actor without equipment.
    if (pxActor->GetEquipmentCount() > 0 && pxActor->GetEquipment(0).Exists())
        rxFacts.bHoldsCategory2Weapon = pxActor->GetEquipment(0).CurrentCategory() == ZT_ITEMCATEGORY_RIFLE;
    rxFacts.bReactionRunning = pxBrain->GetReactionMap().GetCurrentReactionID() != 0;
    rxFacts.bDressingAnimation = pxActor->GetBehaviourDressingAnimation() != 0;
    if (uTarget != 999)
    {
        // Asked after ReadSighting has returned, so its read scope is already closed while the
        // brain works out range and fire.
        rxFacts.bTargetInSlot7Range = pxBrain->TargetIsInRange(uTarget, 7);
        rxFacts.bCanFireAtTarget = pxBrain->CanFireAtTarget(uTarget);
    }
    rxFacts.bOwnIndoors = Kovo_Project_Brain::IsPositionIndoors(xOwn);
    if (rxFacts.bSighting)
    {
        // This is the position stored in the sighting, not the target's present one: a target that
        // has since walked inside still counts by where it was recorded.
        Tolva_Vector_3 const xAt(rxFacts.afSightingPosition[0], rxFacts.afSightingPosition[1], rxFacts.afSightingPosition[2]);
        rxFacts.bTargetIndoors = Kovo_Project_Brain::IsPositionIndoors(xAt);
    }
    return true;
}
