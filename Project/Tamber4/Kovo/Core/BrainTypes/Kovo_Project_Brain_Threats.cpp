// The actor brain's answers about threats: who and where the threat is,
// whether the brain sees, knows of or fights it, and the grenade, node and
// weapon rules the behaviours ask before acting.
//
// Threads: main thread, except CanSee through the framework form, which the
// proxy snapshot asks from its job; vision's records are read behind their
// collection gate.
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_Coverpoint.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_SniperPoint.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_Helper_CoverPeek.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_System.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Threads/Tolva_ReaderGate.h"
#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Project/Tamber4/Kovo/Core/ZT_Agent_LOS.h"

#include <algorithm>
#include <cmath>

namespace Kovo_Project_Brain_Threats_Local
{
namespace
{
// This value stands for nobody in both directions. Questions return it when they have no answer,
// and passed to ResolveThreat it asks the brain to pick the threat itself.
constexpr unsigned int kuNoGuid = 999;

// What a question about this observer's sighting of a target answers; false
// without a vision record or a sighting of it.
template <typename Question>
bool AskSighting(unsigned int uTarget, unsigned int uObserver, Question const& rxQuestion)
{
    // The scope is held until the return, so the question runs while the gate is still open for
    // reading. Questions should copy out the values they need and keep no pointer to the sighting.
    Tolva_ReaderGate::ReadScope xRead(ZT_Knowledge_Vision::GetCollectionGate(), false);
    ZT_Knowledge_Vision const* const pxRecord = ZT_Knowledge_Vision::Find(uTarget);
    if (!pxRecord)
        return false;
    ZT_Knowledge_Vision::SightingKnowledge const* const pxSighting = pxRecord->GetSighting(uObserver);
    // The question runs only when a sighting exists, so one that simply returns true turns the
    // result into "there is a sighting". TargetIsInRange uses it that way while copying the
    // position.
    return pxSighting && rxQuestion(*pxSighting);
}

// The same question about the brain's resolved threat: an AI actor threat
// answers bAIActor, others their sighting (false for no threat).
template <typename Question>
bool AskThreat(Kovo_Project_Brain const& rxBrain, unsigned int uGuid, bool bAIActor, Question const& rxQuestion)
{
    unsigned int const uTarget = rxBrain.ResolveThreat(uGuid);
    if (uTarget == kuNoGuid)
        return false;
    // This comes before the vision lookup, so an AI actor threat answers true without any vision
    // record, whatever time window the question carries.
    if (bAIActor && rxBrain.TargetIsAIActor(uTarget))
        return true;
    return AskSighting(uTarget, rxBrain.GetOwnerGuid(), rxQuestion);
}
} // namespace
} // namespace Kovo_Project_Brain_Threats_Local

// Filters the neighbours' squad threat before anyone acts on it. It must be a player with a known
// state other than 0, and the owner must have neither a propagating timer nor an investigation
// under way. Failing any of these gives kuNoGuid, and callers then fall back to the brain's own
// best threat.
unsigned int Kovo_Project_Brain::GetSquadBestThreatGuid() const
{
    using namespace Kovo_Project_Brain_Threats_Local;
    Kovo_Project_BrainNeighbours const& rxNeighbours = Kovo_Project_BrainNeighbours::Get();
    unsigned int const uOwner = GetOwnerGuid();
    unsigned int const uThreat = rxNeighbours.GetSquadBestThreat(uOwner);
    if (uThreat == kuNoGuid)
        return kuNoGuid;
    // The build's own player flag, not the threat's record: this runs while
    // the table is built too (its brain facts), when that record may be
    // another thread's, half filled.
    if (!ZT_Collection_ProxyEntityTable::Get().IsPlayer(uThreat) || GetKnownLKPState(uThreat) == 0 ||
        rxNeighbours.HasPropagatingTimer(uOwner) || rxNeighbours.HasStartedInvestigation(uOwner))
        return kuNoGuid;
    return uThreat;
}

// The flag sets only the order, and the other source still fills a gap. With own 12 and squad 30,
// true gives 12 and false gives 30; with no squad threat both give 12. Without knowledge the
// answer is kuNoGuid and the squad is not asked, which differs from ResolveThreat.
unsigned int Kovo_Project_Brain::GetBestThreatGuid(bool bPreferOwn) const
{
    using namespace Kovo_Project_Brain_Threats_Local;
    if (!m_pxKnowledge)
        return kuNoGuid;
    unsigned int const uOwn = m_pxKnowledge->GetBestGuid();
    if (bPreferOwn)
        return uOwn != kuNoGuid ? uOwn : GetSquadBestThreatGuid();
    unsigned int const uSquad = GetSquadBestThreatGuid();
    return uSquad != kuNoGuid ? uSquad : uOwn;
}

// A real guid comes back unchanged and unchecked. Only kuNoGuid starts the search, squad threat
// first and then the brain's own, so the squad is still asked when there is no knowledge.
unsigned int Kovo_Project_Brain::ResolveThreat(unsigned int uGuid) const
{
    using namespace Kovo_Project_Brain_Threats_Local;
    if (uGuid != kuNoGuid)
        return uGuid;
    unsigned int const uSquad = GetSquadBestThreatGuid();
    if (uSquad != kuNoGuid)
        return uSquad;
    return m_pxKnowledge ? m_pxKnowledge->GetBestGuid() : kuNoGuid;
}

bool Kovo_Project_Brain::TargetIsAIActor(unsigned int uGuid) const
{
    return uGuid != Kovo_Project_Brain_Threats_Local::kuNoGuid && Kovo_Project_BrainNeighbours::Get().IsAIActor(uGuid);
}

bool Kovo_Project_Brain::CanSee(unsigned int uGuid, float fTime) const
{
    return Kovo_Project_Brain_Threats_Local::AskThreat(
        *this, uGuid, true, [fTime](ZT_Knowledge_Vision::SightingKnowledge const& rxSighting) { return rxSighting.CouldSeeTarget(fTime); });
}

bool Kovo_Project_Brain::CanSee(Tolva_GuidAndUserData const& rxTarget, float fThreshold) const
{
    // The framework's marker for no target is translated first, so that it reaches ResolveThreat
    // as a request for the current threat and is not looked up as an entity.
    unsigned int const uGuid = rxTarget.m_uGuid == TOLVA_GUID_NONE ? Kovo_Project_Brain_Threats_Local::kuNoGuid : rxTarget.m_uGuid;
    return CanSee(uGuid, fThreshold);
}

// Takes the same route as CanSee, including the immediate yes for an AI actor threat, but asks the
// sighting about awareness instead of sight.
bool Kovo_Project_Brain::IsAwareOf(unsigned int uGuid, float fTime) const
{
    return Kovo_Project_Brain_Threats_Local::AskThreat(
        *this, uGuid, true, [fTime](ZT_Knowledge_Vision::SightingKnowledge const& rxSighting) { return rxSighting.WasAwareOfTarget(fTime); });
}

// Unlike CanSee, this passes false for the AI actor shortcut, so even an AI actor threat needs a
// recorded sighting.
bool Kovo_Project_Brain::HasSeenThreatRecently(unsigned int uGuid, float fTime) const
{
    // Any negative time selects the default window of one second: -1 becomes 1, while 0 stays 0.
    float const fWindow = fTime < 0.0f ? 1.0f : fTime;
    return Kovo_Project_Brain_Threats_Local::AskThreat(
        *this, uGuid, false, [fWindow](ZT_Knowledge_Vision::SightingKnowledge const& rxSighting) { return rxSighting.CouldSeeTarget(fWindow); });
}

bool Kovo_Project_Brain::CheckVisionSystemHasTimer(unsigned int uGuid, unsigned int uTimerType) const
{
    using namespace Kovo_Project_Brain_Threats_Local;
    if (uTimerType > ZT_Knowledge_Vision::TIMER_PROPAGATING)
        return false;
    // Without a guid this asks by observer alone. The threat is not resolved here, unlike in most
    // questions above.
    if (uGuid == kuNoGuid)
        return ZT_Knowledge_Vision::ObserverHasTimer(GetOwnerGuid(), uTimerType);
    Tolva_ReaderGate::ReadScope xRead(ZT_Knowledge_Vision::GetCollectionGate(), false);
    ZT_Knowledge_Vision* const pxRecord = ZT_Knowledge_Vision::Find(uGuid);
    if (!pxRecord)
        return false;
    ZT_Knowledge_Vision::VisionTimer const* const pxTimer = pxRecord->GetVisionTimer(GetOwnerGuid());
    // The record gives one timer for this observer, so a timer of another type counts as not
    // having the one asked for.
    return pxTimer && static_cast<unsigned int>(pxTimer->eType) == uTimerType;
}

// An AI actor threat means combat at once; any other target must have reached known state 4. With
// kuNoGuid the brain answers for its resolved threat, which is how IsLastAIInCombat asks other
// brains.
bool Kovo_Project_Brain::IsInCombat(unsigned int uGuid) const
{
    using namespace Kovo_Project_Brain_Threats_Local;
    unsigned int const uTarget = ResolveThreat(uGuid);
    if (uTarget == kuNoGuid)
        return false;
    constexpr unsigned int kuCombatState = 4;
    return TargetIsAIActor(uTarget) || GetKnownLKPState(uTarget) == kuCombatState;
}

// True when no other living, active actor's brain is in combat. This brain's own state is not
// tested, so it also answers true when nobody at all is fighting.
bool Kovo_Project_Brain::IsLastAIInCombat() const
{
    bool bOtherInCombat = false;
    ZT_ServerEntity_Actor::GetList().ForEach([this, &bOtherInCombat](ZT_ServerEntity_Actor const* pxActor) {
        // The callback cannot end the walk early, so once one fighter is found the remaining
        // actors are passed over here. The negated health test also skips a health that is not a
        // number.
        if (bOtherInCombat || !pxActor->IsEntityActive() || !(pxActor->GetHealth() > 0.0f))
            return;
        Kovo_Project_Brain const* const pxBrain = pxActor->GetProjectBrain();
        // Each brain gets kuNoGuid and so judges its own threat, not this brain's. This brain is
        // left out, otherwise its own combat would hide that it is the last one.
        bOtherInCombat = pxBrain && pxBrain != this && pxBrain->IsInCombat(Kovo_Project_Brain_Threats_Local::kuNoGuid);
    });
    return !bOtherInCombat;
}

bool Kovo_Project_Brain::ShouldSniperReactToLastThreat() const
{
    constexpr float kfSniperWindow = 3.0f;
    // The two tests are not redundant. The first needs a sighting within three seconds, while
    // CanSee also says yes to an AI actor threat that has no sighting.
    return m_pxKnowledge && (HasSeenThreatRecently(Kovo_Project_Brain_Threats_Local::kuNoGuid, kfSniperWindow) ||
                             CanSee(Kovo_Project_Brain_Threats_Local::kuNoGuid, 0.0f));
}

// Decides from facts gathered beforehand, apart from the shared grenade timer and the brain's own
// awareness and knowledge. The timer belongs to Kovo_Project_System, not to this brain, and blocks
// the throw while it is above zero.
bool Kovo_Project_Brain::CanThrowGrenade(GrenadeFacts const& rxFacts) const
{
    using namespace Kovo_Project_Brain_Threats_Local;
    if (!rxFacts.bInventoryAndEquipment || Kovo_Project_System::AIGrenadeTimer() > 0.0f || !rxFacts.bHasCategory15Item ||
        rxFacts.bThrowing || !IsAwareOf(kuNoGuid, kfGrenadeAwareWindow) || !m_pxKnowledge)
        return false;
    // The knowledge pointer was tested above and must stay tested before this line. Distance is
    // compared squared and inclusively, and runs to the brain's own best position, not the
    // squad's.
    return (m_pxKnowledge->GetBestPosition() - rxFacts.xOwnPosition).MagnitudeSqd() <= kfGrenadeRangeSq;
}

// Looks at the first equipment slot only. The count is tested before slot 0 is touched, and
// equipment that is not the master gives null, so callers must check the result.
ZT_Equipment_Interface* Kovo_Project_Brain::GetMasterEquipment() const
{
    ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(GetOwnerGuid());
    if (!pxActor || pxActor->GetEquipmentCount() == 0)
        return nullptr;
    ZT_Equipment_Interface& rxEquipment = pxActor->GetEquipment(0);
    return rxEquipment.IsMaster() ? &rxEquipment : nullptr;
}

ZT_Inventory_Interface* Kovo_Project_Brain::GetMasterInventory() const
{
    ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(GetOwnerGuid());
    if (!pxActor)
        return nullptr;
    ZT_Inventory_Interface& rxInventory = pxActor->GetInventory();
    // Existence is tested before IsMaster, so an inventory that does not exist is not asked about
    // mastery.
    return rxInventory.Exists() && rxInventory.IsMaster() ? &rxInventory : nullptr;
}

// Gathers the facts for the overload that decides. Keep the rules there, so that both ways of
// asking agree.
bool Kovo_Project_Brain::CanThrowGrenade() const
{
    GrenadeFacts xFacts;
    ZT_Equipment_Interface const* const pxEquipment = GetMasterEquipment();
    ZT_Inventory_Interface const* const pxInventory = GetMasterInventory();
    xFacts.bInventoryAndEquipment = pxEquipment && pxInventory;
    // Both pointers must be set before the item questions. Otherwise those facts keep their
    // defaults, which does no harm because the overload refuses on this flag first.
    if (xFacts.bInventoryAndEquipment)
    {
        xFacts.bHasCategory15Item = pxInventory->GetItemHashOfCategory(ZT_ITEMCATEGORY_GRENADE) != 0;
        xFacts.bThrowing = pxEquipment->IsCurrentBeingThrown(true, true, true, true);
    }
    GetPosition(xFacts.xOwnPosition);
    return CanThrowGrenade(xFacts);
}

// A null list counts as no friends, whatever the count says. A friend exactly at the safety
// distance is already too close, since the squared comparison is inclusive.
bool Kovo_Project_Brain::IsFriendTooCloseToThrow(Tolva_Vector_3 const& rxTarget, Tolva_Vector_3 const* pxFriends, unsigned int uNumFriends)
{
    for (unsigned int u = 0; pxFriends && u < uNumFriends; ++u)
        if ((pxFriends[u] - rxTarget).MagnitudeSqd() <= kfGrenadeSafetySq)
            return true;
    return false;
}

// One kind is refused to everyone and one is kept for enemy type 2; every other kind is open to
// all types.
bool Kovo_Project_Brain::IsNodeKindAllowed(unsigned int uKind, unsigned int uEnemyType)
{
    constexpr unsigned int kuRefusedKind = 0x179D2E51u;
    constexpr unsigned int kuOfficerKind = 0xCD466BCEu;
    constexpr unsigned int kuOfficer = 2;
    if (uKind == kuRefusedKind)
        return false;
    return uKind != kuOfficerKind || uEnemyType == kuOfficer;
}

// Only two pairs stand: type 4 with slot 0, and type 5 with slot 1. Type 4 with slot 1 gives
// false.
bool Kovo_Project_Brain::ShouldStandToFire(unsigned int uEnemyType, int iSlot)
{
    return (uEnemyType == 4 && iSlot == 0) || (uEnemyType == 5 && iSlot == 1);
}

// Type 4 asks for a reload only when empty, the others already at their last round. With 1 round
// left type 4 gives false and type 3 gives true; with 0 both give true.
bool Kovo_Project_Brain::RequiresReloadSoon(unsigned int uEnemyType, int iAmmunition)
{
    return iAmmunition < (uEnemyType == 4 ? 1 : 2);
}

bool Kovo_Project_Brain::RequiresReloadSoon() const
{
    ZT_Equipment_Interface const* const pxEquipment = GetMasterEquipment();
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(GetOwnerGuid());
    if (!pxEquipment || !pxActor || !pxEquipment->HasCurrentItem())
        return false;
    // The unsigned quantity is capped before the cast. Uncapped, 0xFFFFFFFF would turn into -1 and
    // read as an empty weapon.
    return RequiresReloadSoon(pxActor->GetEnemyType(), static_cast<int>(std::min(pxEquipment->CurrentAmmoQuantity(), 0x7FFFFFFFu)));
}

bool Kovo_Project_Brain::IsPositionIndoors(Tolva_Vector_3 const& rxPosition)
{
    Tolva_LOS_InputData xQuery;
    // The world's up is -y, so this ray goes upwards and looks for something overhead.
    xQuery.Initialise(rxPosition, Tolva_Vector_3(0.0f, -1.0f, 0.0f), 0u, kfIndoorsRayLength);
    Tolva_LOS_OutputData xHit;
    xHit.Reset(kfIndoorsRayLength);
    Tolva_LOS::TestAgainstEnvironment(&xQuery, &xHit);
    // The result was reset to the full ray length, so only a strictly shorter distance counts as a
    // hit.
    return xHit.fHitDistance < kfIndoorsRayLength;
}

// An LOS agent for the resolved threat is required, and without one the answer is false even if
// the brain sees the target. With an agent, either its valid shooting target or present sight is
// enough.
bool Kovo_Project_Brain::HasValidFiringLOSTo(unsigned int uGuid) const
{
    if (!m_pxKnowledge)
        return false;
    ZT_Agent_LOS const* const pxAgent = m_pxKnowledge->GetLOSAgent(ResolveThreat(uGuid));
    if (!pxAgent)
        return false;
    // CanSee resolves uGuid again by the same rules. For an AI actor threat it is always true, so
    // there the agent's existence alone decides.
    return pxAgent->IsShootingTargetValid() || CanSee(uGuid, 0.0f);
}

// Keeps the occupied flags in step with the stored guid. Change m_uCurrentSniperPoint through
// here, or clear the old point's flag as VerifyAtCurrentSniperPoint does.
void Kovo_Project_Brain::SetCurrentSniperPointGuid(unsigned int uGuid)
{
    if (uGuid == m_uCurrentSniperPoint)
        return;
    // The old point is released while its guid is still stored; after the assignment below it
    // could no longer be found.
    if (ZT_ServerNode_SniperPoint* const pxOld = ZT_ServerNode_SniperPoint::Find(m_uCurrentSniperPoint))
        pxOld->SetIsOccupied(false);
    m_uCurrentSniperPoint = uGuid;
    if (ZT_ServerNode_SniperPoint* const pxNew = ZT_ServerNode_SniperPoint::Find(uGuid))
        pxNew->SetIsOccupied(true);
}

void Kovo_Project_Brain::VerifyAtCurrentSniperPoint()
{
    ZT_ServerNode_SniperPoint* const pxPoint = ZT_ServerNode_SniperPoint::Find(m_uCurrentSniperPoint);
    if (!pxPoint)
        return;
    Tolva_Vector_3 xOwnPosition;
    GetPosition(xOwnPosition);
    // One unit is the limit and compares equal to its square. Within it the point is kept, beyond
    // it the brain gives the point up.
    if ((xOwnPosition - pxPoint->GetPosition()).MagnitudeSqd() <= 1.0f)
        return;
    // Forgotten, the point would stay taken by nobody.
    pxPoint->SetIsOccupied(false);
    m_uCurrentSniperPoint = Kovo_Project_Brain_Threats_Local::kuNoGuid;
}

void Kovo_Project_Brain::SetLockedNode(unsigned int uGuid)
{
    // The newest lock goes to the front. The list is not checked for duplicates, so a guid locked
    // twice appears twice.
    if (IsOnGamescene())
        m_auLockedNodes.insert(m_auLockedNodes.begin(), uGuid);
}

void Kovo_Project_Brain::ClearLockedNode(unsigned int uGuid)
{
    auto const it = std::find(m_auLockedNodes.begin(), m_auLockedNodes.end(), uGuid);
    // One call removes one entry, the most recent. After two locks of the same node
    // HoldsLockedNode still answers true until the second clear.
    if (it != m_auLockedNodes.end())
        m_auLockedNodes.erase(it);
}

bool Kovo_Project_Brain::HoldsLockedNode(unsigned int uGuid) const
{
    return std::find(m_auLockedNodes.begin(), m_auLockedNodes.end(), uGuid) != m_auLockedNodes.end();
}

// The zero vector means no position, and the position chains below test for exactly that. Asking
// for the guid first applies the same filters to the position, so a threat refused there yields no
// place either.
Tolva_Vector_3 Kovo_Project_Brain::GetSquadBestThreatPosition() const
{
    Tolva_Vector_3 xAt;
    if (GetSquadBestThreatGuid() == Kovo_Project_Brain_Threats_Local::kuNoGuid ||
        !Kovo_Project_BrainNeighbours::Get().GetSquadBestThreatPosition(GetOwnerGuid(), xAt))
        return {};
    return xAt;
}

// Walks down a list of sources until one is not zero: the preferred position, the other one, the
// survival target, the brain's refreshed knowledge, then the tracked player's sighting. The result
// can still be zero when all of them fail. With the squad preferred but at zero and own at (3, 0,
// 5), the own position is returned.
Tolva_Vector_3 Kovo_Project_Brain::GetBestThreatPosition(bool bPreferOwn)
{
    auto const IsZero = [](Tolva_Vector_3 const& rxAt) { return rxAt.x == 0.0f && rxAt.y == 0.0f && rxAt.z == 0.0f; };
    Tolva_Vector_3 const xOwn = m_pxKnowledge ? m_pxKnowledge->GetBestPosition() : Tolva_Vector_3{};
    Tolva_Vector_3 const xSquad = GetSquadBestThreatPosition();
    Tolva_Vector_3 xAt = bPreferOwn ? xOwn : xSquad;
    if (IsZero(xAt))
        xAt = bPreferOwn ? xSquad : xOwn;
    Kovo_Project_BrainNeighbours const& rxNeighbours = Kovo_Project_BrainNeighbours::Get();
    unsigned int const uOwner = GetOwnerGuid();
    Tolva_Vector_3 xFallback;
    if (IsZero(xAt) && rxNeighbours.GetSurvivalTargetPosition(uOwner, xFallback))
        xAt = xFallback;
    if (IsZero(xAt) && m_pxKnowledge)
    {
        // The refresh comes only after the other sources so far gave nothing, and the position
        // must be read again because xOwn was copied before it.
        m_pxKnowledge->UpdateBestKnowledge();
        xAt = m_pxKnowledge->GetBestPosition();
    }
    if (IsZero(xAt) && rxNeighbours.GetTrackedPlayerSighting(uOwner, xFallback))
        xAt = xFallback;
    return xAt;
}

// The variant for callers outside this brain. It uses the position stored by BeforeThreadedUpdate
// in place of live knowledge and leaves out the refresh, so it does not touch m_pxKnowledge for
// the brain's own position.
Tolva_Vector_3 Kovo_Project_Brain::GetBestThreatPositionForOtherBrains() const
{
    auto const IsZero = [](Tolva_Vector_3 const& rxAt) { return rxAt.x == 0.0f && rxAt.y == 0.0f && rxAt.z == 0.0f; };
    Tolva_Vector_3 xAt = GetSquadBestThreatPosition();
    if (IsZero(xAt))
        xAt = m_xBestPositionBeforeThreadedUpdate;
    Kovo_Project_BrainNeighbours const& rxNeighbours = Kovo_Project_BrainNeighbours::Get();
    unsigned int const uOwner = GetOwnerGuid();
    Tolva_Vector_3 xFallback;
    if (IsZero(xAt) && rxNeighbours.GetSurvivalTargetPosition(uOwner, xFallback))
        xAt = xFallback;
    if (IsZero(xAt) && rxNeighbours.GetTrackedPlayerSighting(uOwner, xFallback))
        xAt = xFallback;
    return xAt;
}

void Kovo_Project_Brain::BeforeThreadedUpdate()
{
    // Must run before the threaded update, as GetBestThreatPositionForOtherBrains reads this copy.
    // Without knowledge it is set to zero, so that an old position is not handed on.
    m_xBestPositionBeforeThreadedUpdate = m_pxKnowledge ? m_pxKnowledge->GetBestPosition() : Tolva_Vector_3{};
}

// A weapon that is not ranged puts no limit here and always answers true. Otherwise squares are
// compared inclusively: a range of 30 accepts up to 900.
bool Kovo_Project_Brain::IsWithinReach(WeaponReach const& rxReach, Tolva_Vector_3 const& rxOwn, Tolva_Vector_3 const& rxTarget)
{
    if (!rxReach.bRanged)
        return true;
    return (rxTarget - rxOwn).MagnitudeSqd() <= rxReach.fRange * rxReach.fRange;
}

// Unlike most questions here, kuNoGuid is not resolved and simply gives false, so callers resolve
// first, as CanFireAtTarget does.
bool Kovo_Project_Brain::TargetIsInRange(unsigned int uGuid, int iSlot)
{
    using namespace Kovo_Project_Brain_Threats_Local;
    if (uGuid == kuNoGuid)
        return false;
    WeaponReach xReach;
    // Range is no obstacle against AI actors, for a slot without reach data, or for a weapon that
    // is not ranged. The position work below is for ranged weapons only.
    if (TargetIsAIActor(uGuid) || !Kovo_Project_BrainNeighbours::Get().GetWeaponReach(GetOwnerGuid(), iSlot, xReach) || !xReach.bRanged)
        return true;
    Tolva_Vector_3 xOwn;
    GetPosition(xOwn);
    // The table's recorded position takes precedence; GetPosition only fills in when the owner has
    // no record.
    if (ZT_ProxyEntityData const* const pxRecord = ZT_Collection_ProxyEntityTable::Get().Find(GetOwnerGuid()))
        xOwn = pxRecord->m_xPosition;
    // The best threat may be judged by any source in the position chain. Any other target needs
    // this observer's own sighting, and without one it counts as out of range.
    if (uGuid == GetBestThreatGuid(false))
        return IsWithinReach(xReach, xOwn, GetBestThreatPosition(false));
    Tolva_Vector_3 xSighting;
    bool const bSighting = AskSighting(uGuid, GetOwnerGuid(), [&xSighting](ZT_Knowledge_Vision::SightingKnowledge const& rxSighting) {
        xSighting = rxSighting.xPosition;
        return true;
    });
    return bSighting && IsWithinReach(xReach, xOwn, xSighting);
}

bool Kovo_Project_Brain::CanFireAtTarget(unsigned int uGuid)
{
    unsigned int const uTarget = ResolveThreat(uGuid);
    if (uTarget == Kovo_Project_Brain_Threats_Local::kuNoGuid)
        return false;
    // State 0 alone does not rule out the shot: an AI actor, or a target whose knowledge is still
    // propagating, may pass.
    if (GetKnownLKPState(uTarget) == 0 && !TargetIsAIActor(uTarget) && !IsPropagating(uTarget))
        return false;
    // Both tests receive the resolved guid, so range and line of fire are judged for the same
    // target.
    return TargetIsInRange(uTarget, 7) && HasValidFiringLOSTo(uTarget);
}

// Asks whether the line from the camera passes within three units of a point on this actor. It
// needs a client target, own equipment, and sights or scope, and it refuses binoculars.
bool Kovo_Project_Brain::IsAimedAt(AimedAtFacts const& rxFacts)
{
    constexpr float kfLowered = 1.0f;
    constexpr float kfNearSq = 9.0f;
    if (!rxFacts.bTargetClient || !rxFacts.bOwnEquipment || rxFacts.bBinoculars || !rxFacts.bSightsOrScope)
        return false;
    // The world's up is -y: lowered is +y.
    Tolva_Vector_3 const xOwn = rxFacts.xOwnPosition + Tolva_Vector_3(0.0f, kfLowered, 0.0f);
    float const fDistance = (xOwn - rxFacts.xCamera).Magnitude();
    if (!std::isfinite(fDistance) || fDistance > rxFacts.fEquipmentRange)
        return false;
    // A known impact point gives the true direction of aim; the camera's forward axis is the
    // substitute.
    Tolva_Vector_3 xAlong = rxFacts.bImpact ? rxFacts.xImpact - rxFacts.xCamera : rxFacts.xCameraForward;
    // A direction of almost no length cannot be normalised. Written as a negated comparison, the
    // test also catches a value that is not a number.
    if (!(xAlong.MagnitudeSqd() > 1e-12f))
        return false;
    xAlong.Normalise();
    float const fLength = 2.0f * fDistance;
    // Finds the nearest point on the line, where the lower limit of 0 keeps it from running behind
    // the camera. For an actor 20 ahead and 2 aside, fT is 20 and the gap squared is 4, so it is
    // aimed at; 4 aside gives 16 and is not.
    float const fT = std::clamp((xOwn - rxFacts.xCamera).Dot(xAlong), 0.0f, fLength);
    return (rxFacts.xCamera + xAlong * fT - xOwn).MagnitudeSqd() <= kfNearSq;
}

bool Kovo_Project_Brain::IsBeingAimedAtByThreat(unsigned int uGuid) const
{
    unsigned int const uTarget = ResolveThreat(uGuid);
    if (uTarget == Kovo_Project_Brain_Threats_Local::kuNoGuid)
        return false;
    AimedAtFacts xFacts;
    if (!Kovo_Project_BrainNeighbours::Get().GetAimedAtFacts(uTarget, GetOwnerGuid(), xFacts))
        return false;
    return IsAimedAt(xFacts);
}

void Kovo_Project_Brain::GetBurstFireMinAndMaxPause(float& rfMin, float& rfMax, float fDistance) const
{
    constexpr unsigned int kuGraphType = 0x0585A9F5u;
    // The graph is looked up only when an identifier is set; zero means the fixed pauses below are
    // used.
    Tolva_Graph<Tolva_Vector_2> const* const pxGraph =
        m_uPauseGraph ? Tolva_Blueprint_System::GetGraph<Tolva_Vector_2>(kuGraphType, m_uPauseGraph) : nullptr;
    // Distance becomes a position from 0 to 1 on the graph. With a scale of 40, distance 10 reads
    // at 0.25 and everything from 40 upwards reads at 1.
    float const fX = std::clamp(fDistance / m_fPauseGraphDistanceScale, 0.0f, 1.0f);
    // A value that is not a number passes through the clamp, for example distance 0 over scale 0,
    // so it is caught here and the fixed pauses apply.
    if (!pxGraph || !std::isfinite(fX))
    {
        rfMin = m_fBurstPauseMin;
        rfMax = m_fBurstPauseMax;
        return;
    }
    Tolva_Vector_2 const xPause = pxGraph->GetValueAtTime(fX);
    // One graph point carries both limits: x is the shortest pause, y the longest.
    rfMin = xPause.x;
    rfMax = xPause.y;
}

void Kovo_Project_Brain::RegisterDamage(unsigned int uAttackerGuid)
{
    // The guid returned here replaces the one passed in, so the knowledge gained is about the
    // turret's user. An attacker without a table record is ignored, since there would be no
    // position to promote.
    unsigned int const uAttacker = Kovo_Project_BrainNeighbours::Get().GetTurretUser(uAttackerGuid);
    ZT_ProxyEntityData const* const pxRecord = ZT_Collection_ProxyEntityTable::Get().Find(uAttacker);
    if (!pxRecord)
        return;
    ZT_Knowledge_Vision::PromoteKnowledgeToVision(pxRecord->m_xPosition, uAttacker, GetOwnerGuid());
}

// Sets the direction on every path, and the return value says whether it points at something
// known. In order of preference it takes the LOS agent's shooting position, the forward axis of a
// cover point facing the threat, a near sighting, then the best threat position. False means the
// target is absent or unknown, and the direction is then just straight ahead.
bool Kovo_Project_Brain::GetAppropriateLookDirectionForTarget(unsigned int uGuid, Tolva_Vector_3& rxDirection)
{
    using namespace Kovo_Project_Brain_Threats_Local;
    constexpr float kfMarkerRangeSq = 4.0f;
    constexpr float kfSightingRangeSq = 225.0f;
    unsigned int const uOwner = GetOwnerGuid();
    unsigned int const uTarget = ResolveThreat(uGuid);
    ZT_Collection_ProxyEntityTable const& rxTable = ZT_Collection_ProxyEntityTable::Get();
    ZT_ProxyEntityData const* const pxOwn = rxTable.Find(uOwner);
    ZT_ProxyEntityData const* const pxTarget = uTarget != kuNoGuid ? rxTable.Find(uTarget) : nullptr;
    Tolva_Vector_3 xOwnPosition;
    GetPosition(xOwnPosition);
    Tolva_Vector_3 xForward = m_xAimDirection;
    bool bAiming = false;
    if (ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uOwner))
    {
        xOwnPosition = pxActor->GetPosition();
        xForward = pxActor->GetOrientation().GetColumn(2);
        unsigned int const uAiming = pxActor->GetEquipmentCount() > 0 ? pxActor->GetEquipment(0).CurrentAimingState() : 0u;
        bAiming = uAiming >= 1 && uAiming <= 3;
    }
    // The aiming eye point is used only beyond two units, measured between the table records. If
    // either record is missing the target counts as near.
    bool const bFar = pxOwn && pxTarget && (pxTarget->m_xPosition - pxOwn->m_xPosition).MagnitudeSqd() > kfMarkerRangeSq;
    Tolva_Vector_3 const xEye = ChooseEyePoint(pxOwn, bAiming && bFar, xOwnPosition);
    auto const Toward = [&rxDirection, &xEye, &xForward](Tolva_Vector_3 const& rxAt) {
        Tolva_Vector_3 const xTo = rxAt - xEye;
        // A target practically at the eye gives no usable direction, so the current forward axis
        // is kept.
        rxDirection = xTo.MagnitudeSqd() > 1e-12f ? xTo.GetNormalised() : xForward;
    };
    Tolva_Vector_3 xAt;
    ZT_Agent_LOS const* const pxAgent = m_pxKnowledge && uTarget != kuNoGuid ? m_pxKnowledge->GetLOSAgent(uTarget) : nullptr;
    if (pxAgent && pxAgent->GetShootingTargetPosition(xAt))
    {
        Toward(xAt);
        return true;
    }
    if (uTarget == kuNoGuid || (GetKnownLKPState(uTarget) == 0 && !IsPropagating(uTarget)))
    {
        rxDirection = xForward;
        return false;
    }
    // At a cover point that faces the threat: along the cover's forward axis.
    if (ZT_ServerNode_Coverpoint const* const pxCover = m_pxCoverPeek->IsAtCoverpoint() ? m_pxCoverPeek->GetCoverpoint() : nullptr)
    {
        Tolva_Matrix_3x3 xCover;
        pxCover->GetOrientation(xCover);
        Tolva_Vector_3 const xCoverForward = xCover.GetColumn(2);
        // A positive dot product puts the threat in the half space before the cover. A threat
        // behind it falls through to the sighting, so the actor does not stare along the wrong
        // side.
        if (xCoverForward.Dot(GetBestThreatPosition(false) - pxCover->GetPosition()) > 0.0f && xCoverForward.MagnitudeSqd() > 1e-12f)
        {
            rxDirection = xCoverForward.GetNormalised();
            return true;
        }
    }
    bool const bSighting = AskSighting(uTarget, uOwner, [&xAt](ZT_Knowledge_Vision::SightingKnowledge const& rxSighting) {
        xAt = rxSighting.xPosition;
        return true;
    });
    // The sighting is trusted up to 15 units, as 225 is 15 squared. Farther away, or without one,
    // the best threat position is used.
    if (bSighting && (xAt - xOwnPosition).MagnitudeSqd() <= kfSightingRangeSq)
        Toward(xAt);
    else
        Toward(GetBestThreatPosition(false));
    return true;
}

// The fuller form of damage registration. It needs the attacker's table record, its vision record
// and this brain's knowledge; if one is missing it returns false before anything has been
// registered.
bool Kovo_Project_Brain::RegisterDamage(unsigned int uAttackerGuid, unsigned int uHitCount)
{
    Kovo_Project_BrainNeighbours& rxNeighbours = Kovo_Project_BrainNeighbours::Get();
    unsigned int const uAttacker = rxNeighbours.GetTurretUser(uAttackerGuid);
    ZT_Collection_ProxyEntityTable const& rxTable = ZT_Collection_ProxyEntityTable::Get();
    ZT_ProxyEntityData const* const pxAttacker = rxTable.Find(uAttacker);
    ZT_Knowledge_Vision* const pxRecord = ZT_Knowledge_Vision::Find(uAttacker);
    if (!pxAttacker || !pxRecord || !m_pxKnowledge)
        return false;
    unsigned int const uOwner = GetOwnerGuid();
    Tolva_Vector_3 xOwn;
    GetPosition(xOwn);
    if (ZT_ProxyEntityData const* const pxOwn = rxTable.Find(uOwner))
        xOwn = pxOwn->m_xPosition;
    ZT_Knowledge_Settings const& rxSettings = m_pxKnowledge->GetSettings();
    // The distance is turned into a fraction of this range for the lookup: with range 20 and
    // distance 9.9 the fraction is 10 / 20, or 0.5.
    float const fRange = rxSettings.GetDamageTakenRange();
    float const fDistance = (pxAttacker->m_xPosition - xOwn).Magnitude();
    // A range of 0 reads as past every distance: no triangulation.
    float const fX = fRange > 0.0f ? (fDistance + 0.1f) / fRange : 2.0f;
    // Triangulation is looked up for at most a single hit; from two hits on it is 0. A result that
    // is not finite is also passed on as 0.
    float const fTriangulation = uHitCount > 1 ? 0.0f : rxSettings.GetDamageTakenTriangulation(fX);
    // The detection is given a due time in the future: the local scaled time now plus the
    // propagation delay.
    float const fDue = Tolva_Timers::GetLocalScaledTime() + rxSettings.GetNPCHitPropagationTime();
    pxRecord->GetRelocationData().RegisterDetection(rxSettings.GetDamageTakenAlertRatio(), std::isfinite(fTriangulation) ? fTriangulation : 0.0f,
                                                    pxAttacker->m_xPosition, uOwner, LKP_CAUSE_DAMAGE, fDue);
    // The hit is also entered as a heard sound at the attacker's recorded position, separately
    // from the detection above.
    rxNeighbours.RegisterHeardSound(uOwner, uAttacker, kuDamageSoundType, pxAttacker->m_xPosition);
    return true;
}

// Offsets the chest by half a unit along each of two orientation rows, then half a unit down. With
// an identity orientation the start is the chest plus (0.5, 0.5, 0.5). IsThrowSafe begins its arc
// here.
Tolva_Vector_3 Kovo_Project_Brain::GetThrowStart(Tolva_Vector_3 const& rxChest, Tolva_Matrix_3x3 const& rxOrientation)
{
    // The world's up is -y: lower is +y.
    return rxChest + (rxOrientation.GetRow(0) + rxOrientation.GetRow(2)) * 0.5f + Tolva_Vector_3(0.0f, 0.5f, 0.0f);
}

namespace Kovo_Project_Brain_Threats_Local
{
namespace
{
// The environment's first hit on the segment (false: clear, or no length).
bool HitsEnvironment(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxTo, Tolva_Vector_3& rxHit)
{
    Tolva_Vector_3 const xAlong = rxTo - rxFrom;
    float const fLength = xAlong.Magnitude();
    // A segment this short has no direction to divide out, and the negated comparison also stops a
    // length that is not a number.
    if (!(fLength > 1e-4f) || !std::isfinite(fLength))
        return false;
    Tolva_Vector_3 const xDirection = xAlong * (1.0f / fLength);
    Tolva_LOS_InputData xQuery;
    xQuery.Initialise(rxFrom, xDirection, 0u, fLength);
    Tolva_LOS_OutputData xOut;
    xOut.Reset(fLength);
    Tolva_LOS::TestAgainstEnvironment(&xQuery, &xOut);
    if (!(xOut.fHitDistance < fLength))
        return false;
    rxHit = rxFrom + xDirection * xOut.fHitDistance;
    return true;
}
} // namespace
} // namespace Kovo_Project_Brain_Threats_Local

// Approximates the flight by two straight segments, start to apex and apex to target. A hit on the
// rising part refuses the throw; a hit on the falling part may still pass if it lies close enough
// to the target.
bool Kovo_Project_Brain::IsThrowArcSafe(Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxTarget, float fApexHeight)
{
    using namespace Kovo_Project_Brain_Threats_Local;
    constexpr float kfHeightAllowance = 2.0f;
    constexpr float kfAcrossSq = 9.0f;
    // The apex sits above the midpoint, and because up is -y the height is subtracted. From (0, 0,
    // 0) to (20, 0, 0) with height 5 it is (10, -5, 0).
    Tolva_Vector_3 const xApex = (rxStart + rxTarget) * 0.5f - Tolva_Vector_3(0.0f, fApexHeight, 0.0f);
    Tolva_Vector_3 xHit;
    if (HitsEnvironment(rxStart, xApex, xHit))
        return false;
    if (!HitsEnvironment(xApex, rxTarget, xHit))
        return true;
    // Heights are -y.
    bool const bBelow = -rxTarget.y < -xHit.y + kfHeightAllowance;
    float const fAcrossSq = (rxTarget.x - xHit.x) * (rxTarget.x - xHit.x) + (rxTarget.z - xHit.z) * (rxTarget.z - xHit.z);
    // The target must lie less than 2 units above the hit and within 3 units of it horizontally.
    // With the target at y 0, a hit at y 1 passes because 0 < -1 + 2, while one at y 3 fails
    // because 0 is not below -1.
    return bBelow && fAcrossSq <= kfAcrossSq;
}

// Checks allies first, then objective markers, and only then traces the arc. The thrower's own
// record is not left out of the loop, so a target too close to himself is refused as well.
bool Kovo_Project_Brain::IsThrowSafe(Tolva_Vector_3 const& rxTarget) const
{
    ZT_Collection_ProxyEntityTable const& rxTable = ZT_Collection_ProxyEntityTable::Get();
    unsigned int const uOwner = GetOwnerGuid();
    ZT_ProxyEntityData const* const pxOwn = rxTable.Find(uOwner);
    if (!pxOwn)
        return false;
    for (unsigned int u = 0; u < rxTable.GetNumRecords(); ++u)
    {
        ZT_ProxyEntityData const* const pxRecord = rxTable.GetRecord(u);
        if (!pxRecord || pxRecord->m_uAllegiance != pxOwn->m_uAllegiance || pxRecord->IsDead() ||
            !IsFriendTooCloseToThrow(rxTarget, &pxRecord->m_xPosition, 1))
            continue;
        // A vehicle standing in its idle behaviour does not count.
        ZT_ServerEntity_Vehicle const* const pxVehicle =
            ZT_ServerEntity_Vehicle::IsAVehicle(pxRecord->m_usClassID) ? ZT_ServerEntity_Vehicle::Find(pxRecord->m_uGuid) : nullptr;
        // Reaching this line means a living ally is within the safety distance. Only a vehicle
        // that is found and idle lets the search go on.
        if (!pxVehicle || !pxVehicle->IsUsingIdleBehaviour())
            return false;
    }
    Kovo_Project_BrainNeighbours const& rxNeighbours = Kovo_Project_BrainNeighbours::Get();
    if (rxNeighbours.IsObjectiveMarkerNear(rxTarget, kfGrenadeSafetySq))
        return false;
    Tolva_Vector_3 const xStart = GetThrowStart(pxOwn->m_xChestPosition, pxOwn->m_xOrientation);
    float fApex = kfDefaultApexHeight;
    // The default is set again because the call may have written a value that is not finite into
    // fApex.
    if (!rxNeighbours.GetGrenadeApexHeight(uOwner, (rxTarget - xStart).Magnitude(), fApex) || !std::isfinite(fApex))
        fApex = kfDefaultApexHeight;
    return IsThrowArcSafe(xStart, rxTarget, fApex);
}

void Kovo_Project_Brain::SetTurretToMountGuid(unsigned int uGuid, bool bMount)
{
    m_uTurretToMount = uGuid;
    m_bMountTurret = bMount;
    // A new turret order cancels dismount requests still pending, so they cannot act against it.
    m_abDismountRequests[0] = m_abDismountRequests[1] = false;
}

void Kovo_Project_Brain::RequestDismountTurret()
{
    // Without a turret no request is raised, so repeating the call after the first changes nothing
    // until a turret is set again.
    if (m_uTurretToMount == Kovo_Project_Brain_Threats_Local::kuNoGuid)
        return;
    m_uTurretToMount = Kovo_Project_Brain_Threats_Local::kuNoGuid;
    m_bMountTurret = false;
    m_abDismountRequests[0] = m_abDismountRequests[1] = true;
}

// Keeps the turret order valid. A turret is kept while it has no user, or when this brain's owner
// is using it or has mounted it. Otherwise only the guid is dropped, and the behaviour flag falls
// on the next call through the first branch.
void Kovo_Project_Brain::UpdateShouldUseTurretBehaviour()
{
    using namespace Kovo_Project_Brain_Threats_Local;
    if (m_uTurretToMount == kuNoGuid)
    {
        m_bUseTurretBehaviour = false;
        return;
    }
    Kovo_Project_BrainNeighbours::TurretFacts xTurret;
    unsigned int const uOwner = GetOwnerGuid();
    if (Kovo_Project_BrainNeighbours::Get().GetTurret(m_uTurretToMount, xTurret) &&
        (xTurret.uUser == kuNoGuid || xTurret.uMountedBy == uOwner || xTurret.uUser == uOwner))
        m_bUseTurretBehaviour = true;
    else
        m_uTurretToMount = kuNoGuid;
}

// The zero vector is returned when no turret is set or its facts cannot be fetched, so callers
// must not take it for a place to go.
Tolva_Vector_3 Kovo_Project_Brain::GetTurretToMountPosition() const
{
    Kovo_Project_BrainNeighbours::TurretFacts xTurret;
    if (m_uTurretToMount == Kovo_Project_Brain_Threats_Local::kuNoGuid ||
        !Kovo_Project_BrainNeighbours::Get().GetTurret(m_uTurretToMount, xTurret))
        return {};
    return xTurret.xPosition;
}

Tolva_Vector_3 Kovo_Project_Brain::GetTurretToMountApproachPosition() const
{
    constexpr float kfBehind = 1.5f;
    Kovo_Project_BrainNeighbours::TurretFacts xTurret;
    if (m_uTurretToMount == Kovo_Project_Brain_Threats_Local::kuNoGuid ||
        !Kovo_Project_BrainNeighbours::Get().GetTurret(m_uTurretToMount, xTurret))
        return {};
    // The spot lies 1.5 units against the turret's forward axis: at (10, 0, 10) facing (0, 0, 1)
    // it is (10, 0, 8.5).
    return xTurret.xPosition - xTurret.xForward * kfBehind;
}

// Picks a fresh random point on each call, 25 units out within the turret's traverse. Without a
// turret the point lies straight along the look direction and no random number is drawn.
Tolva_Vector_3 Kovo_Project_Brain::GetTurretIdleAimPosition()
{
    constexpr float kfReach = 25.0f;
    constexpr float kfLowered = 1.2f;
    constexpr float kfMaxYaw = 45.0f * 3.14159265f / 180.0f;
    Kovo_Project_BrainNeighbours::TurretFacts xTurret;
    if (m_uTurretToMount == Kovo_Project_Brain_Threats_Local::kuNoGuid ||
        !Kovo_Project_BrainNeighbours::Get().GetTurret(m_uTurretToMount, xTurret))
    {
        Tolva_Vector_3 xOwn;
        GetPosition(xOwn);
        return xOwn + m_xLookDirection * kfReach;
    }
    // The brain's own generator: brains never share one (see Kovo_Brain).
    float const fHalf = std::clamp(0.5f * xTurret.fTraverse, 0.0f, kfMaxYaw);
    // Spreads the draw evenly to both sides of forward. The half angle is capped at 45 degrees: a
    // traverse of 60 degrees gives 30 to each side, and a draw of 0.75 then gives a yaw of 15; a
    // traverse of 180 is held to 45 a side.
    float const fYaw = (GetRandomGenerator().GetUnitFloat() * 2.0f - 1.0f) * fHalf;
    float const fSin = std::sin(fYaw);
    float const fCos = std::cos(fYaw);
    Tolva_Vector_3 const& rxF = xTurret.xForward;
    // About the vertical axis: +z turns toward +x for a positive yaw.
    Tolva_Vector_3 const xTurned(rxF.x * fCos + rxF.z * fSin, rxF.y, rxF.z * fCos - rxF.x * fSin);
    // The world's up is -y: lowered is +y.
    return xTurret.xPosition + xTurned * kfReach + Tolva_Vector_3(0.0f, kfLowered, 0.0f);
}
