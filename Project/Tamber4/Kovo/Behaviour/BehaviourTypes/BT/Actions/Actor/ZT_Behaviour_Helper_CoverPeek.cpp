/*
 * Carries one actor's cover point from claim through peek and back. RegisterUsingCoverpoint resets
 * what was held, then marks the point occupied and counts the actor's side on nearby cover points;
 * Reset, a failed Resume and the destructor undo both. PeekOut picks a direction and starts
 * peekTimer, UpdatePeekTime runs it down, and PeekIn is polled until it answers true, advancing at
 * most one step a call. These methods share peekState, peekTimer and threatTime, so their order
 * matters. The occupation and counters are shared between helpers and change under one mutex, and
 * the record functions near the end save and restore the helper's fields.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_Helper_CoverPeek.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_LockSpace.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_Coverpoint.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_AIHookNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_DeathNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_FireWeapon.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerEntity_Node.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Coverpoint.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/LoadAndSave/Tolva_LoadAndSave.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

namespace ZT_Behaviour_Helper_CoverPeek_Local
{
namespace
{
constexpr float kfHalfPi = 1.5707964f;
constexpr float kfQuarterPi = 0.7853982f;
constexpr int kiStanceCrouching = 0;
constexpr int kiStanceStanding = 2;
constexpr unsigned int kuEnemyElite = 3;
constexpr unsigned int kuEnemyHeavy = 5;
constexpr unsigned int kuNoGuid = 999;

ZT_Behaviour_Helper_CoverPeek_Neighbours g_xDefaultNeighbours;
// Peeks started by every helper (owners peek from the brains' workers).
std::atomic<unsigned int> s_uPeeksStarted{0};
// Starts at the default and stays non-null, because Install swaps a null for the default. It is a
// plain pointer with no lock, so install before other threads start calling Get.
ZT_Behaviour_Helper_CoverPeek_Neighbours* g_pxNeighbours = &g_xDefaultNeighbours;
// Every helper changes the cover points' occupation and user counters, from
// whichever thread runs its brain.
std::mutex g_xCoverLock;

bool IsPeekDressing(int iAnimation)
{
    return iAnimation == ZT_Behaviour_Helper_CoverPeek::kiDressingOver || iAnimation == ZT_Behaviour_Helper_CoverPeek::kiDressingLeft ||
           iAnimation == ZT_Behaviour_Helper_CoverPeek::kiDressingRight;
}

// The sidestep heading offset of a peek state (0 for none and over).
float SidestepAngle(ZT_PEEK_STATE eState)
{
    return eState == PEEK_STATE_LEFT ? -kfHalfPi : eState == PEEK_STATE_RIGHT ? kfHalfPi : 0.0f;
}

Kovo_Project_Brain* BrainOf(ZT_ServerEntity_Actor const* pxActor) { return pxActor ? pxActor->GetProjectBrain() : nullptr; }

// Shared by the death and squad defaults at the end of the file. An actor without a project brain
// has no helper to reset and is left alone.
void ResetBrainHelper(ZT_ServerEntity_Actor& rxActor)
{
    if (Kovo_Project_Brain* const pxBrain = rxActor.GetProjectBrain())
        pxBrain->GetCoverPeekHelper().Reset();
}

// The actor must stand to fire the item in its hand.
bool ShouldStandToFire(ZT_ServerEntity_Actor const& rxActor)
{
    int const iSlot = static_cast<int>(rxActor.GetEquipment(0).OnHandInventorySlot());
    return Kovo_Project_Brain::ShouldStandToFire(rxActor.GetEnemyType(), iSlot);
}

// Takes and drops the mutex within the call. std::mutex is not recursive, so callers must not hold
// g_xCoverLock here; that is why occupation is changed before or after ChangeCoverAllegiance, not
// inside its locked loop.
void SetOccupied(Tolva_ServerNode_Coverpoint& rxCoverpoint, bool bOccupied)
{
    std::lock_guard<std::mutex> const xHold(g_xCoverLock);
    rxCoverpoint.SetIsOccupied(bOccupied);
}

// The class ID is tested first because static_cast does no check of its own. A null pointer or a
// cover point of another class gives null, which callers treat as nothing to count.
ZT_ServerNode_Coverpoint* AsGameCoverpoint(Tolva_ServerNode_Coverpoint* pxCoverpoint)
{
    return pxCoverpoint && pxCoverpoint->IsBaseOrDerivativeOf(ZT_ServerNode_Coverpoint::kusClassID)
               ? static_cast<ZT_ServerNode_Coverpoint*>(pxCoverpoint)
               : nullptr;
}

// Column 0 of the orientation serves as the cover point's right. Both the sorting of emerge points
// into left and right and the sidestep probe use it, so the two agree on which side is which.
Tolva_Vector_3 RightAxis(Tolva_ServerNode_Coverpoint const& rxCoverpoint)
{
    Tolva_Matrix_3x3 xOrientation;
    rxCoverpoint.GetOrientation(xOrientation);
    return xOrientation.GetColumn(0);
}

// What a record holds, read apart before any of it is taken.
struct Saved
{
    // A field that an older version did not write keeps the value given here, or the one
    // ReadFromChunkStream puts in before reading.
    ZT_PEEK_STATE aeStates[ZT_Behaviour_Helper_CoverPeek::kuMaxAllowedStates] = {};
    unsigned int uNumStates = 0;
    int iPeekState = 0;
    float fPeekTimer = 0.0f;
    float fThreatTime = 0.0f;
    bool bThreatenedWhilePeeking = false;
    bool bUnderThreat = false;
    unsigned int uActorGuid = 0;
    unsigned int uCoverpointGuid = 0;
    bool bInPlace = false;
    unsigned int uPeekInStep = 0;
    bool bSidestepPending = false;
    float fElapsed = 0.0f;
};

// The fields after the peek timer, as each version wrote them.
bool ReadVersionFields(Tolva_RecordReader& rxIn, unsigned int uVersion, Saved& rxSaved)
{
    // The tests run in stream order, so moving one breaks old records. After the peek timer,
    // version 0 holds just the actor guid; version 1 holds threat time, under threat and actor
    // guid; version 2 adds the cover point guid; version 3 drops the actor guid; version 4 puts
    // threatened while peeking after the threat time. The caller has already refused versions
    // above kuSaveVersion.
    if (uVersion == 0)
        return rxIn.Read(rxSaved.uActorGuid);
    if (!rxIn.Read(rxSaved.fThreatTime))
        return false;
    if (uVersion >= 4 && !rxIn.ReadBool(rxSaved.bThreatenedWhilePeeking))
        return false;
    if (!rxIn.ReadBool(rxSaved.bUnderThreat))
        return false;
    if (uVersion <= 2 && !rxIn.Read(rxSaved.uActorGuid))
        return false;
    if (uVersion >= 2 && !rxIn.Read(rxSaved.uCoverpointGuid))
        return false;
    if (uVersion >= 5 && (!rxIn.ReadBool(rxSaved.bInPlace) || !rxIn.Read(rxSaved.uPeekInStep)))
        return false;
    if (uVersion >= 6 && !rxIn.ReadBool(rxSaved.bSidestepPending))
        return false;
    // Version 7 ends in four bytes that carry nothing to restore. They are still stepped over, so
    // that whatever follows in the stream is read from the right place.
    if (uVersion == 7)
        return rxIn.Skip(4);
    if (uVersion == 8)
        return rxIn.Read(rxSaved.fElapsed);
    return true;
}
} // namespace
} // namespace ZT_Behaviour_Helper_CoverPeek_Local

// ---- Neighbours and the range query's collector -----------------------------------------

void ZT_Behaviour_Helper_CoverPeek_Neighbours::Install(ZT_Behaviour_Helper_CoverPeek_Neighbours* pxNeighbours)
{
    using namespace ZT_Behaviour_Helper_CoverPeek_Local;
    // The pointer is kept without taking ownership, so an installed object must outlive its use or
    // be replaced first, for instance by installing null.
    g_pxNeighbours = pxNeighbours ? pxNeighbours : &g_xDefaultNeighbours;
}

ZT_Behaviour_Helper_CoverPeek_Neighbours& ZT_Behaviour_Helper_CoverPeek_Neighbours::Get()
{
    return *ZT_Behaviour_Helper_CoverPeek_Local::g_pxNeighbours;
}

bool ZT_Behaviour_Helper_CoverPeek_Neighbours::IsInThreatSlots(unsigned int uActorGuid, unsigned int uThreatGuid) const
{
    // An actor without a proxy record has no slots, so the answer is false and the threat does not
    // count as engaging it.
    ZT_ProxyEntityData const* const pxRecord = ZT_Collection_ProxyEntityTable::Get().Find(uActorGuid);
    return pxRecord && pxRecord->IsAimedAtBy(uThreatGuid);
}

ZT_Behaviour_Helper_CoverPeek_WeightPropCallback::ZT_Behaviour_Helper_CoverPeek_WeightPropCallback(Tolva_Vector_3 const& rxOrigin)
    : m_xOrigin(rxOrigin)
{
    // The reserve sets the capacity that ResultGuid tests against, so without it the collector
    // would have no room to rely on.
    m_xGuids.Reserve(kuMaxCoverpoints);
}

void ZT_Behaviour_Helper_CoverPeek_WeightPropCallback::Result(Tolva_ServerEntity_Node const* pxNode)
{
    if (pxNode)
        ResultGuid(pxNode->GetGuid());
}

void ZT_Behaviour_Helper_CoverPeek_WeightPropCallback::ResultGuid(unsigned int uGuid)
{
    // Never grown past the reserve: a surplus is neither counted nor later
    // uncounted.
    if (m_xGuids.GetCount() < m_xGuids.GetCapacity() && Tolva_ServerNode_Coverpoint::FindCoverpoint(uGuid))
        m_xGuids.PushBack(uGuid);
}

// ---- Life and registration --------------------------------------------------------------

ZT_Behaviour_Helper_CoverPeek::ZT_Behaviour_Helper_CoverPeek(unsigned int uActorGuid, Tolva_RandomGenerator* pxRandom)
    : actorGuid(uActorGuid), m_pxRandom(pxRandom ? pxRandom : &m_xOwnRandom)
{
    // The own generator is seeded even when the brain's is given. m_pxRandom may point at this
    // object's own member, which is one reason the helper cannot be copied: a copy would draw from
    // the original's generator.
    uint32_t uX = 0;
    uint32_t uY = 0;
    Kovo_Brain::MakeRandomSeed(uActorGuid, uX, uY);
    m_xOwnRandom.Seed(uX, uY);
    allowedStates.Reserve(kuMaxAllowedStates);
}

// Releases the claim without drawing a random number or touching animations, unlike Reset. The
// actor may already be gone, in which case the side remembered from the claim is used for the
// counters.
ZT_Behaviour_Helper_CoverPeek::~ZT_Behaviour_Helper_CoverPeek()
{
    if (Tolva_ServerNode_Coverpoint* const pxCoverpoint = FindCover())
    {
        ZT_Behaviour_Helper_CoverPeek_Local::SetOccupied(*pxCoverpoint, false);
        RemoveCoverAllegiance(pxCoverpoint);
    }
}

Tolva_ServerNode_Coverpoint* ZT_Behaviour_Helper_CoverPeek::FindCover() const
{
    return coverpointGuid == kuNoCoverpoint ? nullptr : Tolva_ServerNode_Coverpoint::FindCoverpoint(coverpointGuid);
}

ZT_ServerEntity_Actor* ZT_Behaviour_Helper_CoverPeek::FindOwner() const { return ZT_ServerEntity_Actor::FindActor(actorGuid); }

float ZT_Behaviour_Helper_CoverPeek::DrawUnit() { return m_pxRandom->GetUnitFloat(); }

// An unknown guid returns before Reset, so the earlier claim survives a failed request. Otherwise
// the old claim is released first, which also makes registering the same point again come out
// even: one user off, one user on.
void ZT_Behaviour_Helper_CoverPeek::RegisterUsingCoverpoint(unsigned int uCoverpointGuid)
{
    Tolva_ServerNode_Coverpoint* const pxCoverpoint = Tolva_ServerNode_Coverpoint::FindCoverpoint(uCoverpointGuid);
    if (!pxCoverpoint)
        return;
    Reset();
    ZT_Behaviour_Helper_CoverPeek_Local::SetOccupied(*pxCoverpoint, true);
    // Must be set after Reset, which clears it, and before PropagateCoverAllegiance, which looks
    // the cover point up through it.
    coverpointGuid = uCoverpointGuid;
    PropagateCoverAllegiance();
}

// Gives up the cover point as well as the peek. With no cover point registered it still clears the
// peek state and draws a new timer.
void ZT_Behaviour_Helper_CoverPeek::Reset()
{
    ResetInternalState();
    if (Tolva_ServerNode_Coverpoint* const pxCoverpoint = FindCover())
    {
        ZT_Behaviour_Helper_CoverPeek_Local::SetOccupied(*pxCoverpoint, false);
        RemoveCoverAllegiance(pxCoverpoint);
    }
    // Cleared last, since FindCover above needs the guid to find what has to be released.
    coverpointGuid = kuNoCoverpoint;
}

ZT_ServerNode_Coverpoint* ZT_Behaviour_Helper_CoverPeek::GetCoverpoint() const
{
    return ZT_Behaviour_Helper_CoverPeek_Local::AsGameCoverpoint(FindCover());
}

bool ZT_Behaviour_Helper_CoverPeek::IsAtCoverpoint() const
{
    Tolva_ServerNode_Coverpoint const* const pxCoverpoint = FindCover();
    ZT_ServerEntity_Actor const* const pxActor = pxCoverpoint ? FindOwner() : nullptr;
    if (!pxActor)
        return false;
    Kovo_Project_Brain const* const pxBrain = pxActor->GetProjectBrain();
    ZT_Behaviour_Movement const* const pxMovement = pxBrain ? pxBrain->GetMovementBehaviour() : nullptr;
    // Distance alone is not enough: an actor whose path passes within a metre of the cover point
    // would otherwise count as having arrived.
    if (pxMovement && pxMovement->IsTraversing())
        return false;
    return (pxActor->GetPosition() - pxCoverpoint->GetPosition()).MagnitudeSqd() <= kfAtCoverpointSq;
}

bool ZT_Behaviour_Helper_CoverPeek::Resume()
{
    ZT_ServerEntity_Actor* const pxActor = FindOwner();
    Kovo_Project_Brain* const pxBrain = ZT_Behaviour_Helper_CoverPeek_Local::BrainOf(pxActor);
    Tolva_ServerNode_Coverpoint const* const pxCoverpoint = FindCover();
    // All four must hold: a brain, a valid cover point, a best threat, and cover from that
    // threat's position. With no threat there is nothing to take cover from, so the claim is given
    // up.
    bool const bCovers = pxBrain && pxCoverpoint && pxBrain->GetBestThreatGuid(false) != ZT_Behaviour_Helper_CoverPeek_Local::kuNoGuid &&
                         pxCoverpoint->ProvidesCoverFrom(pxBrain->GetBestThreatPosition(false), false);
    if (!bCovers)
    {
        Reset();
        return false;
    }
    if (IsAtCoverpoint())
        return true;
    // Still walking to it: the walked path ends on the cover point.
    ZT_Behaviour_Movement const* const pxMovement = pxBrain->GetMovementBehaviour();
    // The last path element must lie on the cover point almost exactly: a squared distance below
    // 1e-6 is under a millimetre. A path that merely ends nearby leads somewhere else, and the
    // claim is then reset.
    Tolva_Navigation::PathElt const* const pxLast = pxMovement && pxMovement->IsTraversing() ? pxMovement->GetRoute().GetTail() : nullptr;
    if (pxLast && (pxLast->m_xData.m_xPosition - pxCoverpoint->GetPosition()).MagnitudeSqd() < 1e-6f)
        return true;
    Reset();
    return false;
}

// ---- Allegiance -------------------------------------------------------------------------

void ZT_Behaviour_Helper_CoverPeek::PropagateCoverAllegiance()
{
    // Adds one user per nearby cover point on each call, while a release takes one away, so call
    // it once per claim. RegisterUsingCoverpoint already does so.
    if (Tolva_ServerNode_Coverpoint const* const pxCoverpoint = FindCover())
        ChangeCoverAllegiance(*pxCoverpoint, 1);
}

void ZT_Behaviour_Helper_CoverPeek::RemoveCoverAllegiance(Tolva_ServerNode_Coverpoint* pxCoverpoint)
{
    if (pxCoverpoint)
        ChangeCoverAllegiance(*pxCoverpoint, -1);
}

void ZT_Behaviour_Helper_CoverPeek::ChangeCoverAllegiance(Tolva_ServerNode_Coverpoint const& rxCoverpoint, int iChange)
{
    using namespace ZT_Behaviour_Helper_CoverPeek_Local;
    // A release takes away what the claim added, under the side it was
    // added for, even once the actor is gone or has changed sides; a claim
    // read from a record is released under the actor's side.
    ZT_ServerEntity_Actor const* const pxActor = FindOwner();
    // The held side is used just for a release that follows a claim made by this helper. Suppose
    // the actor claimed under side A and then moved to side B: the release still takes a user from
    // A, so neither counter drifts. With no held side and no actor, nothing is changed.
    unsigned int uAllegiance = 0;
    if (iChange < 0 && m_bAllegianceHeld)
        uAllegiance = m_uHeldAllegiance;
    else if (pxActor)
        uAllegiance = pxActor->GetAllegianceID();
    else
        return;
    // Set after the side is chosen, because that choice reads the old values. A claim stores its
    // side for the later release, and a release clears the flag so the same side is not used
    // twice.
    m_bAllegianceHeld = iChange > 0;
    m_uHeldAllegiance = uAllegiance;
    // The query runs before the lock is taken, so the mutex covers just the counter changes. The
    // guids are looked up again in the loop, and any that no longer resolve to a game cover point
    // are skipped.
    ZT_Behaviour_Helper_CoverPeek_WeightPropCallback xCallback(rxCoverpoint.GetPosition());
    Tolva_ServerEntity_Node::GetNodeKDTree().FindAllInRange(rxCoverpoint.GetPosition(), kfAllegianceRange,
                                                            [&xCallback](Tolva_KDTree::Entry const& rxEntry) { xCallback.ResultGuid(rxEntry.m_uGuid); });
    std::lock_guard<std::mutex> const xHold(g_xCoverLock);
    for (unsigned int uGuid : xCallback.m_xGuids)
    {
        ZT_ServerNode_Coverpoint* const pxNear = AsGameCoverpoint(Tolva_ServerNode_Coverpoint::FindCoverpoint(uGuid));
        if (!pxNear)
            continue;
        // The counter of the axis side or of any other.
        if (iChange > 0)
            pxNear->AddUser(uAllegiance);
        else
            pxNear->RemoveUser(uAllegiance);
    }
}

// ---- Peeks --------------------------------------------------------------------------------

bool ZT_Behaviour_Helper_CoverPeek::PeekOut(bool bInPlace, ZT_PEEK_STATE eRequested)
{
    using namespace ZT_Behaviour_Helper_CoverPeek_Local;
    // A peek already under way at the cover point is left as it is: its direction and timers are
    // not restarted, and the caller gets true.
    if (IsAtCoverpoint() && peekState != PEEK_STATE_NONE)
        return true;
    ZT_ServerEntity_Actor* const pxActor = FindOwner();
    Kovo_Project_Brain* const pxBrain = BrainOf(pxActor);
    Tolva_ServerNode_Coverpoint const* const pxCoverpoint = FindCover();
    if (!pxBrain || !pxCoverpoint || pxBrain->IsPlayingAnimSequence())
        return false;
    // Without a threat, or when the point gives no cover from it, the peek goes over the top
    // whatever direction was requested. Otherwise the request is used, and PEEK_STATE_NONE means
    // draw one at random.
    ZT_PEEK_STATE eState = PEEK_STATE_OVER;
    if (pxBrain->GetBestThreatGuid(false) != kuNoGuid && pxCoverpoint->ProvidesCoverFrom(pxBrain->GetBestThreatPosition(false), false))
        eState = eRequested == PEEK_STATE_NONE ? SelectRandomPeekState() : eRequested;
    // Recorded even when the peek fails below: owners drop that direction.
    peekState = eState;
    bool const bStandToFire = !peekInPlace && ShouldStandToFire(*pxActor);
    switch (peekState)
    {
    case PEEK_STATE_RIGHT:
    case PEEK_STATE_LEFT:
    {
        bool const bLeft = peekState == PEEK_STATE_LEFT;
        if (!CheckPeekLock(bLeft))
            return false;
        if (bInPlace)
            pxActor->PlayAIBehaviourDressingAnimation(bLeft ? kiDressingLeft : kiDressingRight, bLeft ? -kfQuarterPi : kfQuarterPi, false);
        else if (!SidestepEnter(bLeft, bStandToFire))
            return false;
        break;
    }
    default:
        // Reached for OVER and also for NONE, which SelectRandomPeekState returns when the cover
        // point offers no direction. Writing OVER back keeps peekState from reading as in cover
        // while a peek is running.
        peekState = PEEK_STATE_OVER;
        if (bInPlace)
            pxActor->PlayAIBehaviourDressingAnimation(kiDressingOver, 0.0f, false);
        break;
    }
    // With a draw of 0.25 a peek in place lasts 0.75 s and a sidestep 4.25 s. This is reached
    // after the lock and sidestep checks, so a failed peek leaves the timer unchanged.
    peekTimer = (bInPlace ? 0.5f : 4.0f) + DrawUnit();
    // Exposure is counted from zero for this peek. Threat gathered in cover must not carry over,
    // or an Elite actor's peek could end too early.
    threatTime = 0.0f;
    underThreat = false;
    peekInPlace = bInPlace;
    // PeekIn resumes from these two values, so they are cleared to make the next return begin at
    // its first step with a fresh timeout.
    peekInStep = 0;
    peekInStartTime = 0.0f;
    if (!bInPlace && ShouldStandToFire(*pxActor))
        pxActor->SetStance(kiStanceStanding, false, false);
    // Relaxed order is enough because the number is just a tally; no other data is published
    // through it.
    s_uPeeksStarted.fetch_add(1, std::memory_order_relaxed);
    return true;
}

unsigned int ZT_Behaviour_Helper_CoverPeek::GetNumPeeksStarted()
{
    return ZT_Behaviour_Helper_CoverPeek_Local::s_uPeeksStarted.load(std::memory_order_relaxed);
}

void ZT_Behaviour_Helper_CoverPeek::UpdateEliteThreat(float fTimeStep, bool bVisible, bool bEngaged)
{
    if (peekState != PEEK_STATE_NONE)
    {
        // Out of cover and not aimed at, the peek runs down and past exposure fades at the same
        // rate, stopping at zero.
        if (!bEngaged)
        {
            peekTimer -= fTimeStep;
            threatTime = std::max(threatTime - fTimeStep, 0.0f);
            return;
        }
        threatTime += fTimeStep;
        // Strictly above the limit. With steps of 0.5 s, exposure goes 0.5, 1.0, 1.5 and the peek
        // goes on; the fourth step gives 2.0 and ends it. Setting peekTimer to zero makes the next
        // UpdatePeekTime call answer true.
        if (threatTime > kfThreatLimit)
        {
            threatenedWhilePeeking = true;
            underThreat = true;
            peekTimer = 0.0f;
            threatTime = kfThreatMax;
        }
        return;
    }
    // In cover after a threat, peekTimer stands still until threatTime has drained, and it drains
    // while the threat is visible but not aiming at the actor. From 1.0 with steps of 0.5 s, the
    // second step reaches 0 and also takes the first 0.5 s off peekTimer.
    if (!underThreat)
        peekTimer -= fTimeStep;
    else if (!bVisible || bEngaged)
        threatTime = std::min(threatTime + fTimeStep, kfThreatMax);
    else
    {
        threatTime -= fTimeStep;
        if (threatTime <= 0.0f)
            peekTimer -= fTimeStep;
    }
}

bool ZT_Behaviour_Helper_CoverPeek::UpdatePeekTime(float fTimeStep)
{
    using namespace ZT_Behaviour_Helper_CoverPeek_Local;
    // Tested before any time is taken off, so the step that empties the timer still answers false
    // and the following call answers true.
    if (peekTimer <= 0.0f)
        return true;
    ZT_ServerEntity_Actor const* const pxActor = FindOwner();
    Kovo_Project_Brain const* const pxBrain = BrainOf(pxActor);
    unsigned int const uEnemyType = pxActor ? pxActor->GetEnemyType() : 0u;
    // An Elite actor without a proxy record falls through to the plain timing below, since its
    // engagement cannot be told from threat slots.
    if (pxBrain && uEnemyType == kuEnemyElite && ZT_Collection_ProxyEntityTable::Get().Find(actorGuid))
    {
        unsigned int const uThreat = pxBrain->GetBestThreatGuid(false);
        bool const bVisible = pxBrain->CanSee(uThreat, 0.0f);
        // Engaged needs both sight of the threat and a threat slot filled by it. UpdateEliteThreat
        // can therefore treat an unseen threat as not engaging.
        UpdateEliteThreat(fTimeStep, bVisible, bVisible && ZT_Behaviour_Helper_CoverPeek_Neighbours::Get().IsInThreatSlots(actorGuid, uThreat));
    }
    else if (underThreat)
    {
        threatTime -= fTimeStep;
        if (threatTime <= 0.0f)
            peekTimer -= fTimeStep;
    }
    else if (!pxActor || uEnemyType != kuEnemyHeavy || pxActor->GetEquipment(0).IsCurrentIdle(true))
        peekTimer -= fTimeStep;
    return false;
}

// Call it on each update until it answers true. Step 0 asks the weapon to stop firing, step 1
// undoes the peek and crouches, and a later step finishes. Each step waits until animations are
// settled and no sidestep is pending, so the return takes at least three calls when not cut short.
bool ZT_Behaviour_Helper_CoverPeek::PeekIn()
{
    if (!IsAtCoverpoint() || peekState == PEEK_STATE_NONE)
    {
        CompletePeekIn();
        return true;
    }
    // Must come before the elapsed time is worked out: a start read from a record is still minus
    // the elapsed seconds, not a point on the clock.
    PlacePeekInStart();
    float const fNow = Tolva_Timers::GetLocalScaledTime();
    if (peekInStartTime == 0.0f)
        peekInStartTime = fNow;
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(actorGuid);
    ZT_ServerEntity_Actor* const pxActor = FindOwner();
    Tolva_Animation_Layer_Handler const* const pxLayers = pxClient ? pxClient->GetLayerHandler() : nullptr;
    // With no client actor or no layer handler the animation state is unknown and counts as busy.
    // The return then waits for the timeout below instead of finishing early.
    bool const bBusy = !pxLayers || !pxLayers->IsInDesiredState(false);
    // Checked ahead of every wait, so an animation, pending sidestep or weapon that does not
    // settle cannot hold the actor in the return for good.
    if (fNow - peekInStartTime > kfPeekInTimeout)
    {
        CompletePeekIn();
        CancelPeekAnimations();
        return true;
    }
    if (!pxActor || bBusy || sidestepPending)
        return false;
    if (peekInStep == 0)
    {
        Kovo_Project_Brain* const pxBrain = pxActor->GetProjectBrain();
        if (auto* const pxFire = pxBrain ? pxBrain->GetFireWeaponBehaviour() : nullptr)
            pxFire->RequestStopFiring(true);
        peekInStep = 1;
        return false;
    }
    ZT_Equipment_Interface const& rxEquipment = pxActor->GetEquipment(0);
    // The peek is undone just when the item is held and not reloading. Both steps after the stop
    // request pass through here, so a reload that begins after crouching delays the finish too.
    if (rxEquipment.IsCurrentReloading(true) || rxEquipment.CurrentState() != ZT_ITEMSTATE_HOLD)
        return false;
    if (peekInStep == 1)
    {
        if (peekInPlace)
            pxActor->CancelAIBehaviourDressingAnimation(false);
        else if (peekState == PEEK_STATE_LEFT || peekState == PEEK_STATE_RIGHT)
            SidestepExit();
        pxActor->SetStance(ZT_Behaviour_Helper_CoverPeek_Local::kiStanceCrouching, false, false);
        peekInStep = 2;
        return false;
    }
    CompletePeekIn();
    return true;
}

void ZT_Behaviour_Helper_CoverPeek::CompletePeekIn()
{
    peekState = PEEK_STATE_NONE;
    peekTimer = peekInPlace ? 1.0f + 2.0f * DrawUnit() : 3.0f + 2.0f * DrawUnit();
    threatTime = 0.0f;
    threatenedWhilePeeking = false;
    sidestepPending = false;
    peekInStep = 0;
    peekInStartTime = 0.0f;
}

// Empties peekTimer so that the next UpdatePeekTime answers true at once, which ends a running
// peek. threatenedWhilePeeking is set just for a threat that arrives while out of cover.
void ZT_Behaviour_Helper_CoverPeek::SetIsUnderThreat()
{
    if (peekState != PEEK_STATE_NONE)
        threatenedWhilePeeking = true;
    underThreat = true;
    peekTimer = 0.0f;
    threatTime = kfThreatMax;
}

// ---- Peek directions ----------------------------------------------------------------------

void ZT_Behaviour_Helper_CoverPeek::AppendState(ZT_PEEK_STATE eState)
{
    // The reserve is never grown: an append to a full list is dropped.
    if (allowedStates.GetCount() < allowedStates.GetCapacity())
        allowedStates.PushBack(eState);
}

void ZT_Behaviour_Helper_CoverPeek::GenerateAllowedCoverStatesForCurrentCoverpoint()
{
    Tolva_ServerNode_Coverpoint const* const pxCoverpoint = FindCover();
    if (!pxCoverpoint)
        return;
    allowedStates.Clear();
    Tolva_Vector_3 const xRight = ZT_Behaviour_Helper_CoverPeek_Local::RightAxis(*pxCoverpoint);
    unsigned int const uNumEmerge = pxCoverpoint->GetNumEmergePoints();
    for (unsigned int u = 0; u < uNumEmerge; ++u)
    {
        // Normalised, so fSide is the cosine of the angle to the right axis whatever the distance.
        // An emerge point at 0.5 counts as right, one at -0.5 as left, and one at 0.2 adds no
        // direction.
        Tolva_Vector_3 const xDirection = (pxCoverpoint->GetEmergePointPosition(u) - pxCoverpoint->GetPosition()).GetNormalised();
        float const fSide = xDirection.Dot(xRight);
        if (fSide < -kfEmergeSideDot)
            AppendState(PEEK_STATE_LEFT);
        else if (fSide > kfEmergeSideDot)
            AppendState(PEEK_STATE_RIGHT);
    }
    // Added last, so it is dropped if the emerge points have already filled the list. Two emerge
    // points on one side add that side twice, which makes it likelier in the random pick.
    if (pxCoverpoint->IsLowCover())
        AppendState(PEEK_STATE_OVER);
}

ZT_PEEK_STATE ZT_Behaviour_Helper_CoverPeek::SelectRandomPeekState()
{
    // An empty list is filled on demand, so callers need not generate the directions beforehand.
    if (allowedStates.GetCount() == 0)
        GenerateAllowedCoverStatesForCurrentCoverpoint();
    unsigned int const uCount = allowedStates.GetCount();
    // The maximum keeps the remainder from dividing by zero when no direction is allowed, and the
    // draw is made even then. For example, a draw of 13 is halved to 6, and with three entries 6 %
    // 3 picks index 0.
    unsigned int const uIndex = (m_pxRandom->Step() >> 1) % std::max(uCount, 1u);
    return uCount ? allowedStates[uIndex] : PEEK_STATE_NONE;
}

// Drops the direction last recorded by PeekOut so that the next pick tries another. A single entry
// is removed, so a side listed twice stays possible once. When the last entry goes, the list is
// built afresh and every direction is open again.
void ZT_Behaviour_Helper_CoverPeek::SetCurrentPeekStateInvalid()
{
    if (allowedStates.GetCount() == 0)
    {
        GenerateAllowedCoverStatesForCurrentCoverpoint();
        return;
    }
    for (unsigned int u = 0; u < allowedStates.GetCount(); ++u)
    {
        if (allowedStates[u] != peekState)
            continue;
        allowedStates.RemoveIndex(u);
        if (allowedStates.GetCount() == 0)
            GenerateAllowedCoverStatesForCurrentCoverpoint();
        return;
    }
}

bool ZT_Behaviour_Helper_CoverPeek::CheckPeekLock(bool bLeft) const
{
    ZT_ServerEntity_Actor const* const pxActor = FindOwner();
    Tolva_ServerNode_Coverpoint const* const pxCoverpoint = FindCover();
    if (!pxActor || !pxCoverpoint)
        return false;
    // Probes from where the actor stands, not from the cover point, since the sidestep starts
    // there. If either cannot be found the side counts as locked.
    Tolva_Vector_3 const xRight = ZT_Behaviour_Helper_CoverPeek_Local::RightAxis(*pxCoverpoint);
    Tolva_Vector_3 const xProbe = pxActor->GetPosition() + (bLeft ? -xRight : xRight) * kfSidestepProbe;
    return !ZT_LockSpace::IsLockedOfType(xProbe, 0, actorGuid, ZT_LockSpace::GetLockSizeCover());
}

// ---- Sidesteps and animations -------------------------------------------------------------

bool ZT_Behaviour_Helper_CoverPeek::SidestepEnter(bool bLeft, bool bStandToFire)
{
    ZT_ServerEntity_Actor* const pxActor = FindOwner();
    if (!pxActor)
        return false;
    float const fAngle = bLeft ? -ZT_Behaviour_Helper_CoverPeek_Local::kfHalfPi : ZT_Behaviour_Helper_CoverPeek_Local::kfHalfPi;
    // The interpolation has to be set before PlayAimMove starts the move. If the move does not
    // start, it is put back to 0 below so that no half-begun sidestep remains.
    pxActor->SetAimMoveCoverInterpolation(bStandToFire ? 3u : 1u, fAngle);
    if (pxActor->PlayAimMove(1, true))
    {
        // PeekIn makes no progress while this is set, short of its timeout, so the return cannot
        // begin on top of the sidestep out.
        sidestepPending = true;
        return true;
    }
    pxActor->SetAimMoveCoverInterpolation(0u, fAngle);
    return false;
}

void ZT_Behaviour_Helper_CoverPeek::SidestepExit()
{
    ZT_ServerEntity_Actor* const pxActor = FindOwner();
    if (!pxActor)
        return;
    // Uses the angle of the side that was peeked to, so peekState must still hold that side;
    // PeekIn calls this before CompletePeekIn clears it.
    pxActor->SetAimMoveCoverInterpolation(2u, ZT_Behaviour_Helper_CoverPeek_Local::SidestepAngle(peekState));
    pxActor->PlayAimMove(1, true);
    sidestepPending = true;
}

void ZT_Behaviour_Helper_CoverPeek::CancelPeekAnimations()
{
    using namespace ZT_Behaviour_Helper_CoverPeek_Local;
    ZT_ServerEntity_Actor* const pxActor = FindOwner();
    if (!pxActor)
        return;
    pxActor->SetAimMoveCoverInterpolation(0u, SidestepAngle(peekState));
    pxActor->CancelAimMove();
    // Cancelled just when it is one of the three peek animations, so a dressing animation started
    // for another purpose keeps playing.
    if (IsPeekDressing(pxActor->GetBehaviourDressingAnimation()))
        pxActor->CancelAIBehaviourDressingAnimation(false);
}

// Removes a peek's dressing animation and nothing else: the claim, peek state and timers stay for
// the next action that uses this helper.
void ZT_Behaviour_Helper_CoverPeek::OnExitBehaviour()
{
    if (!IsAtCoverpoint())
        return;
    ZT_ServerEntity_Actor* const pxActor = FindOwner();
    if (pxActor && ZT_Behaviour_Helper_CoverPeek_Local::IsPeekDressing(pxActor->GetBehaviourDressingAnimation()))
        pxActor->CancelAIBehaviourDressingAnimation(false);
}

void ZT_Behaviour_Helper_CoverPeek::ResetInternalState()
{
    // Comes first because it reads peekState for the sidestep angle, which is cleared below.
    CancelPeekAnimations();
    allowedStates.Clear();
    peekState = PEEK_STATE_NONE;
    // In cover again, with a wait of 1 to 3 s before the next peek. A newly built helper has a
    // timer of zero instead, until this runs through Reset.
    peekTimer = 1.0f + 2.0f * DrawUnit();
    threatTime = 0.0f;
    threatenedWhilePeeking = false;
    underThreat = false;
    peekInPlace = false;
    sidestepPending = false;
    peekInStep = 0;
    peekInStartTime = 0.0f;
}

bool ZT_Behaviour_Helper_CoverPeek::CanSee(float fTolerance) const
{
    Kovo_Project_Brain const* const pxBrain = ZT_Behaviour_Helper_CoverPeek_Local::BrainOf(FindOwner());
    return pxBrain && pxBrain->CanSee(pxBrain->GetBestThreatGuid(false), fTolerance);
}

bool ZT_Behaviour_Helper_CoverPeek::TargetIsAIActor() const
{
    Kovo_Project_Brain const* const pxBrain = ZT_Behaviour_Helper_CoverPeek_Local::BrainOf(FindOwner());
    ZT_ServerEntity_Actor const* const pxThreat = pxBrain ? ZT_ServerEntity_Actor::FindActor(pxBrain->GetBestThreatGuid(false)) : nullptr;
    return pxThreat && pxThreat->IsAIActor();
}

// ---- Record -------------------------------------------------------------------------------

bool ZT_Behaviour_Helper_CoverPeek::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace ZT_Behaviour_Helper_CoverPeek_Local;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    unsigned int uCount = 0;
    if (!xIn.Read(uVersion) || !xIn.Read(uCount))
    {
        Tolva_CommandConsole::Printf("Cover peek record of actor %u: cut short before its states", actorGuid);
        return false;
    }
    if (uVersion > kuSaveVersion)
    {
        Tolva_CommandConsole::Printf("Cover peek record of actor %u: version %u is not known; refused", actorGuid, uVersion);
        return false;
    }
    // Each state takes four bytes. Testing the count against the bytes left refuses a damaged
    // count at once, before the loop tries to read that many.
    if (!xIn.HasRoomFor(uCount, 4))
    {
        Tolva_CommandConsole::Printf("Cover peek record of actor %u: %u peek states cannot fit the bytes left; refused", actorGuid, uCount);
        return false;
    }
    Saved xSaved;
    // Versions that store no actor guid keep the helper's own, and those that store no cover point
    // guid end up with none.
    xSaved.uActorGuid = actorGuid;
    xSaved.uCoverpointGuid = kuNoCoverpoint;
    bool bOk = true;
    for (unsigned int u = 0; u < uCount && bOk; ++u)
    {
        int iState = 0;
        bOk = xIn.Read(iState);
        // States past the third are still read, though not kept, so that the peek state after them
        // is found at the right offset.
        if (bOk && xSaved.uNumStates < kuMaxAllowedStates)
            xSaved.aeStates[xSaved.uNumStates++] = static_cast<ZT_PEEK_STATE>(iState);
    }
    bOk = bOk && xIn.Read(xSaved.iPeekState) && xIn.Read(xSaved.fPeekTimer) && ReadVersionFields(xIn, uVersion, xSaved);
    if (!bOk)
    {
        Tolva_CommandConsole::Printf("Cover peek record of actor %u: cut short; refused", actorGuid);
        return false;
    }
    // A NaN timer would fail every comparison: peekTimer <= 0 would stay false and the peek would
    // not end.
    if (!std::isfinite(xSaved.fPeekTimer) || !std::isfinite(xSaved.fThreatTime) || !std::isfinite(xSaved.fElapsed))
    {
        Tolva_CommandConsole::Printf("Cover peek record of actor %u: a timer is not a number; refused", actorGuid);
        return false;
    }
    allowedStates.Clear();
    for (unsigned int u = 0; u < xSaved.uNumStates; ++u)
        AppendState(xSaved.aeStates[u]);
    peekState = static_cast<ZT_PEEK_STATE>(xSaved.iPeekState);
    peekTimer = xSaved.fPeekTimer;
    threatTime = xSaved.fThreatTime;
    threatenedWhilePeeking = xSaved.bThreatenedWhilePeeking;
    underThreat = xSaved.bUnderThreat;
    actorGuid = xSaved.uActorGuid;
    // Brings back the guid alone. Neither the occupation nor the side counters are changed by
    // reading a record.
    coverpointGuid = xSaved.uCoverpointGuid;
    m_bAllegianceHeld = false;
    peekInPlace = xSaved.bInPlace;
    peekInStep = xSaved.uPeekInStep;
    sidestepPending = xSaved.bSidestepPending;
    // Held as a negative number until it is placed on the clock, while zero keeps its meaning of
    // not started. An elapsed time of 3 s is stored as -3.
    peekInStartTime = xSaved.fElapsed > 0.0f ? -xSaved.fElapsed : 0.0f;
    m_bPeekInStartRelative = true;
    if (Tolva_LoadAndSave::s_bLoadingFromBuffer)
        PlacePeekInStart();
    return true;
}

void ZT_Behaviour_Helper_CoverPeek::PlacePeekInStart()
{
    // Turns the stored value into a start time: -3 placed when the clock shows 50 becomes 47,
    // leaving 5 of the 8 seconds. Clearing the flag makes further calls do nothing, so the clock
    // is not added twice.
    if (m_bPeekInStartRelative && peekInStartTime != 0.0f)
        peekInStartTime += Tolva_Timers::GetLocalScaledTime();
    m_bPeekInStartRelative = false;
}

void ZT_Behaviour_Helper_CoverPeek::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The order here must match ReadFromChunkStream and ReadVersionFields. A change to the fields
    // needs a higher kuSaveVersion and a branch for it in the reader, or existing records will be
    // misread.
    rxStream << kuSaveVersion << allowedStates.GetCount();
    for (unsigned int u = 0; u < allowedStates.GetCount(); ++u)
        rxStream << static_cast<int>(allowedStates[u]);
    float fElapsed = peekInStartTime > 0.0f ? Tolva_Timers::GetLocalScaledTime() - peekInStartTime : 0.0f;
    // A start that was read but not yet placed is written back as the same elapsed time, so saving
    // again before the next peek in loses nothing and needs no clock.
    if (m_bPeekInStartRelative && peekInStartTime != 0.0f)
        fElapsed = -peekInStartTime;
    rxStream << static_cast<int>(peekState) << peekTimer << threatTime << threatenedWhilePeeking << underThreat << coverpointGuid
             << peekInPlace << peekInStep << sidestepPending << fElapsed;
}

Tolva_Chunk_Stream& operator>>(Tolva_Chunk_Stream& rxStream, ZT_Behaviour_Helper_CoverPeek& rxHelper)
{
    // The result is dropped here. A caller that must know whether the record was refused should
    // call ReadFromChunkStream itself.
    rxHelper.ReadFromChunkStream(rxStream);
    return rxStream;
}

Tolva_Chunk_Stream& operator<<(Tolva_Chunk_Stream& rxStream, ZT_Behaviour_Helper_CoverPeek const& rxHelper)
{
    rxHelper.WriteToChunkStream(rxStream);
    return rxStream;
}

// ---- The actor's and squad's defaults that answer from the helper -------------------------

bool ZT_ServerActor_AIHookNeighbours::GetCoverPeekPoint(ZT_ServerEntity_Actor const& rxActor, Tolva_Vector_3& rxPosition,
                                                        Tolva_Matrix_3x3& rxOrientation)
{
    Kovo_Project_Brain const* const pxBrain = rxActor.GetProjectBrain();
    Tolva_ServerNode_Coverpoint const* const pxCoverpoint =
        pxBrain ? Tolva_ServerNode_Coverpoint::FindCoverpoint(pxBrain->GetCoverPeekHelper().coverpointGuid) : nullptr;
    // False leaves both outputs untouched. True means the actor has a valid cover point
    // registered, not that it has reached it.
    if (!pxCoverpoint)
        return false;
    rxPosition = pxCoverpoint->GetPosition();
    pxCoverpoint->GetOrientation(rxOrientation);
    return true;
}

void ZT_ServerActor_DeathNeighbours::ResetCoverPeek(ZT_ServerEntity_Actor& rxActor)
{
    ZT_Behaviour_Helper_CoverPeek_Local::ResetBrainHelper(rxActor);
}

void ZT_Squad_Neighbours::ResetCoverPeek(ZT_ServerEntity_Actor& rxActor) { ZT_Behaviour_Helper_CoverPeek_Local::ResetBrainHelper(rxActor); }
