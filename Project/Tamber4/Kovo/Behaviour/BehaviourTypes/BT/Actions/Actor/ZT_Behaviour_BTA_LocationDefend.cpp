/*
 * Takes a soldier to a cover point and has him hold it against a threat, as a state machine:
 * search, route, walk, then peek, fire, reload or throw a grenade, until the threat is lost and he
 * stands down. ThreadedUpdate refreshes the threat and the look, and asks for new cover through
 * m_bChooseCoverPending; Update acts on that request and advances m_eState. Facts and orders pass
 * through the World interface. States change through SwitchToState, which undoes the old state
 * before starting the new one. While cover is held, m_pxReads lets the methods of one update share
 * a single read of each fact.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_LocationDefend.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Maths.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_Helper_CoverPeek.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_LocationDefend_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_BehaviourPayloads.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <atomic>
#include <cmath>
#include <new>
#include <type_traits>

namespace ZT_Behaviour_BTA_LocationDefend_Local
{
namespace
{
// Moves to cover every soldier started (the world report's count).
std::atomic<unsigned int> s_uCoverMoves{0};
constexpr unsigned int kuReload = 1003;
constexpr unsigned int kuGrenade = 1012;
constexpr unsigned int kuGS2Actor = 6;
constexpr unsigned short kusGS2Leave = 100;
constexpr unsigned short kusGS2Use = 105;
// An actor whose collision groups equal exactly this value may not go on holding cover:
// UpdateDefendCover sends him to ChooseCover.
constexpr unsigned int kuNoCollisionGroups = 0x800;
constexpr float kfHalfPi = 1.57079632679f;

using World = ZT_LocationDefend_Neighbours;

// The limit applies to the squared length, so a vector shorter than 0.001 counts as zero: (0.0005,
// 0, 0) gives 2.5e-7. It guards calls to GetNormalised, and it also tells whether
// m_xLastOfficerThreatPosition has been set yet.
bool IsZero(Tolva_Vector_3 const& rxV) { return rxV.MagnitudeSqd() < 1e-6f; }

// The child handles the message inside this call and the message is destroyed straight after, so
// the payload may be a local of the caller. False means that no message could be created.
bool DeliverTo(Kovo_Behaviour& rxChild, unsigned short usID, void const* pPayload, unsigned int uSize)
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usID, uSize, 0, pPayload);
    if (!pxMessage)
        return false;
    rxChild.DoHandleMessage(pxMessage);
    Tolva_Network::DestroyMessage(pxMessage);
    return true;
}
} // namespace
} // namespace ZT_Behaviour_BTA_LocationDefend_Local

// One fact of the world, made on its first read: until then nothing of it
// is built (an update pays only for the facts it asks for).
template <class Fact>
struct ZT_LocationDefend_Read
{
    // The union below never runs the fact's destructor, so a type that owns memory would leak.
    // This refuses such a type at compile time.
    static_assert(std::is_trivially_destructible_v<Fact>);
    // Written out by hand because a defaulted constructor would be deleted for a Fact with a
    // non-trivial default constructor. It leaves x unconstructed; KeptRead constructs it.
    ZT_LocationDefend_Read() {}
    // False until x has been constructed; x must not be touched before then.
    bool bRead = false;
    union
    {
        Fact x;
    };
};

// What one DefendCover update reads once (see m_pxReads).
struct ZT_LocationDefend_UpdateReads
{
    ZT_LocationDefend_Read<ZT_LocationDefend_Neighbours::Cover> xCover;
    ZT_LocationDefend_Read<ZT_LocationDefend_Neighbours::Actor> xOwn;
    // The weapon and LKP facts belong to the threat guid given on the first read, and later reads
    // do not compare it. The threat must therefore stay the same for as long as the reads are
    // kept.
    ZT_LocationDefend_Read<ZT_LocationDefend_Neighbours::Weapon> xWeapon;
    ZT_LocationDefend_Read<unsigned int> xLKP;
};

namespace ZT_Behaviour_BTA_LocationDefend_Local
{
namespace
{
using Reads = ZT_LocationDefend_UpdateReads;
template <class Fact>
using Scratch = ZT_LocationDefend_Read<Fact>;

// The kept fact when the update keeps its reads (read on first use), else a
// fresh read into rxScratch.
template <class Fact, class Read>
Fact const& KeptRead(Reads* pxReads, Scratch<Fact> Reads::*pxFact, Scratch<Fact>& rxScratch, Read&& fnRead)
{
    // The returned reference lives as long as the storage picked here: the whole state update with
    // kept reads, otherwise only as long as the caller's scratch. Callers therefore declare the
    // scratch beside the reference.
    Scratch<Fact>& rxFact = pxReads ? pxReads->*pxFact : rxScratch;
    if (!rxFact.bRead)
    {
        // The fact is value-initialised before the reader fills it, so anything the reader leaves
        // alone holds its default and not stale memory.
        fnRead(*new (&rxFact.x) Fact{});
        // Set whatever the reader found: KeptOwnActor drops the result of GetActor, so a failed
        // read is kept like a good one and is not tried again within the update.
        rxFact.bRead = true;
    }
    return rxFact.x;
}

World::Cover const& KeptCover(Reads* pxReads, Kovo_Project_Brain const& rxBrain, Scratch<World::Cover>& rxScratch)
{
    return KeptRead(pxReads, &Reads::xCover, rxScratch, [&](World::Cover& rxOut) { World::Get().GetCover(rxBrain, rxOut); });
}

World::Actor const& KeptOwnActor(Reads* pxReads, Kovo_Project_Brain const& rxBrain, Scratch<World::Actor>& rxScratch)
{
    return KeptRead(pxReads, &Reads::xOwn, rxScratch,
                    [&](World::Actor& rxOut) { World::Get().GetActor(rxBrain, rxBrain.GetOwnerGuid(), rxOut); });
}

World::Weapon const& KeptWeapon(Reads* pxReads, Kovo_Project_Brain const& rxBrain, unsigned int uThreat, Scratch<World::Weapon>& rxScratch)
{
    return KeptRead(pxReads, &Reads::xWeapon, rxScratch, [&](World::Weapon& rxOut) { World::Get().GetWeapon(rxBrain, uThreat, rxOut); });
}

// Returns by value because the scratch is local and ends here. The other Kept functions take the
// caller's scratch so that they can hand out a reference.
unsigned int KeptLKPState(Reads* pxReads, Kovo_Project_Brain const& rxBrain, unsigned int uThreat)
{
    Scratch<unsigned int> uScratch;
    return KeptRead(pxReads, &Reads::xLKP, uScratch, [&](unsigned int& ruOut) { ruOut = World::Get().GetKnownLKPState(rxBrain, uThreat); });
}
} // namespace
} // namespace ZT_Behaviour_BTA_LocationDefend_Local

using namespace ZT_Behaviour_BTA_LocationDefend_Local;

ZT_Behaviour_BTA_LocationDefend::Tuning ZT_Behaviour_BTA_LocationDefend::s_xTuning;

// The cast gives null for a brain of another type, which is why the entry points test
// GetProjectBrain before they use it. Helpers called from within a state rely on that test having
// been made.
ZT_Behaviour_BTA_LocationDefend::ZT_Behaviour_BTA_LocationDefend(unsigned int uTypeID, Kovo_Brain& rxBrain)
    : Kovo_Behaviour_BTA_Base(uTypeID, rxBrain), m_pxProjectBrain(dynamic_cast<Kovo_Project_Brain*>(&rxBrain))
{
    if (Kovo_Project_Brain const* const pxBrain = GetProjectBrain())
    {
        World::Actor xOwn;
        World const& rxWorld = World::Get();
        if (rxWorld.GetActor(*pxBrain, pxBrain->GetOwnerGuid(), xOwn) && xOwn.iEnemyType == kiOfficer)
        {
            float const fDistance = rxWorld.GetTuning(kuTuningType, kuTuningName, kuOfficerRepositionParam, 25.0f);
            // Squared once here so that UpdateInCover can compare it with a squared distance: 25
            // becomes 625. Other enemy types skip this, and the comparison in UpdateInCover is
            // made for officers only.
            m_fOfficerRepositionDistanceSq = fDistance * fDistance;
        }
    }
}

float ZT_Behaviour_BTA_LocationDefend::DrawRange(float fMin, float fMax) const
{
    return fMin + (fMax - fMin) * Tolva_Random::s_xSharedGenerator.GetUnitFloat();
}

// ---------------------------------------------------------------------------
// Facts.

bool ZT_Behaviour_BTA_LocationDefend::ReadAICombat() const
{
    Kovo_Project_Brain const* const pxBrain = GetProjectBrain();
    World::Actor xThreat;
    // No threat, or a threat whose actor cannot be read, counts as not being AI combat. The
    // callers then follow the same branches as for a player.
    bool const bAI = pxBrain && m_uThreatGuid != kuNoGuid && World::Get().GetActor(*pxBrain, m_uThreatGuid, xThreat) && !xThreat.bPlayer;
    if (m_bAICombatKeeping)
    {
        // Update turns keeping on around UpdateStates. The guid is stored with the answer so that
        // it can be matched to the threat it was made for.
        m_bAICombatKept = true;
        m_bAICombatKeptAnswer = bAI;
        m_uAICombatKeptGuid = m_uThreatGuid;
    }
    return bAI;
}

// UpdateInCover repeats this test on a record it has already read; a change here has to be made
// there too.
bool ZT_Behaviour_BTA_LocationDefend::IsThreatStillDetected() const
{
    Kovo_Project_Brain const* const pxBrain = GetProjectBrain();
    World::ThreatRecord xRecord;
    return pxBrain && World::Get().GetThreatRecord(*pxBrain, m_uThreatGuid, xRecord) && xRecord.fDetection > 0.0f &&
           xRecord.iValidation != 2;
}

// The brain is dereferenced without a test, as in IsAtCover and CoverGuid, so call these only once
// a project brain is known to exist.
bool ZT_Behaviour_BTA_LocationDefend::IsPeeking() const
{
    Scratch<World::Cover> xScratch;
    return KeptCover(m_pxReads, *GetProjectBrain(), xScratch).iPeekState != 0;
}

bool ZT_Behaviour_BTA_LocationDefend::IsAtCover() const
{
    Scratch<World::Cover> xScratch;
    World::Cover const& rxCover = KeptCover(m_pxReads, *GetProjectBrain(), xScratch);
    return rxCover.bRegistered && rxCover.bAtCover;
}

unsigned int ZT_Behaviour_BTA_LocationDefend::CoverGuid() const
{
    Scratch<World::Cover> xScratch;
    return KeptCover(m_pxReads, *GetProjectBrain(), xScratch).uGuid;
}

// Only LKP state 1 counts as hiding. States 0 and 2 are the ones that let the soldier stand down
// instead, and an AI threat never counts as hiding.
bool ZT_Behaviour_BTA_LocationDefend::IsHiding() const
{
    Kovo_Project_Brain const* const pxBrain = GetProjectBrain();
    return pxBrain && m_uThreatGuid != kuNoGuid && !IsInAICombat() && KeptLKPState(m_pxReads, *pxBrain, m_uThreatGuid) == 1;
}

bool ZT_Behaviour_BTA_LocationDefend::HasValidCoverpoint() const
{
    // A false m_bCoverProtects means the point was accepted although it does not protect. It then
    // passes without a test, otherwise the soldier would leave it again at once.
    if (!m_bCoverProtects)
        return true;
    Kovo_Project_Brain const* const pxBrain = GetProjectBrain();
    Scratch<World::Cover> xScratch;
    World::Cover const& rxCover = KeptCover(m_pxReads, *pxBrain, xScratch);
    // The answer is only as fresh as m_xThreatPosition, which UpdateThreat sets. This check may
    // trace lines of fire, so callers do well to put cheaper tests in front of it.
    return rxCover.bRegistered && World::Get().CoverProtectsFrom(*pxBrain, rxCover.uGuid, m_xThreatPosition);
}

// Takes the best threat and a position for it. With LKP state 0 the actor's real position is used,
// but only for a squad that has a VIP. When the answer is false, m_uThreatGuid has already changed
// while m_xThreatPosition still holds the earlier position.
bool ZT_Behaviour_BTA_LocationDefend::UpdateThreat()
{
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    if (!pxBrain)
        return false;
    m_uThreatGuid = World::Get().GetBestThreat(*pxBrain);
    if (World::Get().GetKnownLKPState(*pxBrain, m_uThreatGuid) != 0)
    {
        m_xThreatPosition = World::Get().GetBestThreatPosition(*pxBrain);
        return true;
    }
    World const& rxWorld = World::Get();
    World::Squad xSquad;
    World::Actor xThreat;
    if (rxWorld.GetSquad(*pxBrain, xSquad) && xSquad.bHasVIP && rxWorld.GetActor(*pxBrain, m_uThreatGuid, xThreat))
    {
        m_xThreatPosition = xThreat.xPosition;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Lifecycle.

bool ZT_Behaviour_BTA_LocationDefend::Activate()
{
    if (!Kovo_Behaviour_BTA_Base::Activate())
        return false;
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    if (!pxBrain || !UpdateThreat())
    {
        // With no project brain or no threat position there is nothing to defend against: the
        // behaviour ends at once, yet activation itself still succeeds.
        Finish(true);
        return true;
    }
    World& rxWorld = World::Get();
    World::Actor xOwn;
    rxWorld.GetActor(*pxBrain, pxBrain->GetOwnerGuid(), xOwn);
    // The level that ThreadedUpdate compares later health with to notice a hit.
    m_fRecordedHealth = xOwn.fHealth;
    m_bThreatAcquired = false;
    m_fFinishTime = 0.0f;
    // The zero vector stands for no earlier position, so the officer's first check in
    // UpdateInCover counts the threat as having moved.
    m_xLastOfficerThreatPosition = Tolva_Vector_3();
    m_bChooseCoverPending = false;
    // ResumeCover has to come first, because HasValidCoverpoint judges the cover that is
    // registered at that moment. If either fails, the soldier is stopped and a new search begins.
    if (rxWorld.ResumeCover(*pxBrain) && HasValidCoverpoint())
    {
        World::Movement xMove;
        rxWorld.GetMovement(*pxBrain, xMove);
        SwitchToState(xMove.bMovingOnPath ? MoveToCover : DefendCover);
        return true;
    }
    rxWorld.StopMovement(*pxBrain);
    SwitchToState(ChooseCover);
    return true;
}

void ZT_Behaviour_BTA_LocationDefend::Deactivate()
{
    Kovo_Behaviour_BTA_Base::Deactivate();
    // A brain being torn down is no longer a project brain: nothing to undo.
    m_pxProjectBrain = dynamic_cast<Kovo_Project_Brain*>(&GetBrain());
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    if (!pxBrain)
        return;
    World& rxWorld = World::Get();
    // Only a child that is still running is told to leave; a finished one has nothing to break
    // off.
    if (Kovo_Behaviour* const pxGS = GetChildWithType(this, kuGS2Actor, false); pxGS && !pxGS->IsFinished())
        DeliverTo(*pxGS, kusGS2Leave, nullptr, 0);
    World::Actor xOwn;
    rxWorld.GetActor(*pxBrain, pxBrain->GetOwnerGuid(), xOwn);
    World::ThreatRecord xRecord;
    bool const bRecord = rxWorld.GetThreatRecord(*pxBrain, m_uThreatGuid, xRecord);
    // Dressing 30 is the one started on entering Deescalate. It may play on after the behaviour
    // ends if the threat has no record or its validation is 0 or 2; in every other case the
    // dressing is cancelled.
    if (!(xOwn.iDressing == 30 && (!bRecord || xRecord.iValidation == 0 || xRecord.iValidation == 2)))
        rxWorld.CancelDressing(*pxBrain);
    rxWorld.StopFiring(*pxBrain, true);
    rxWorld.ExitCover(*pxBrain);
    ResetFunctors();
    m_bChooseCoverPending = false;
}

// LKP states 0 and 2 of the best threat keep the behaviour going, and any other state lets it end
// at once. In those two states it may end for a reaction, an investigation or a finish time that
// has passed.
bool ZT_Behaviour_BTA_LocationDefend::CanTerminate() const
{
    Kovo_Project_Brain const* const pxBrain = GetProjectBrain();
    if (!pxBrain)
        return true;
    unsigned int const uLKP = World::Get().GetKnownLKPState(*pxBrain, World::Get().GetBestThreat(*pxBrain));
    if (uLKP != 0 && uLKP != 2)
        return true;
    World::Actor xOwn;
    World::Get().GetActor(*pxBrain, pxBrain->GetOwnerGuid(), xOwn);
    if (xOwn.bReacting || xOwn.bInvestigating)
        return true;
    // Zero means that no finish time has been set. With 42.5 the answer is still false at 42.5 and
    // turns true just after.
    return m_fFinishTime > 0.0f && World::Get().GetTime() > m_fFinishTime;
}

// The flags must be cleared together with the searches: a flag left set would make its state poll
// a search that has been reset.
void ZT_Behaviour_BTA_LocationDefend::ResetFunctors()
{
    if (Kovo_Project_Brain* const pxBrain = GetProjectBrain())
        World::Get().ResetSearches(*pxBrain);
    m_bPathSearch = false;
    m_bCoverSearch = false;
}

// ---------------------------------------------------------------------------
// The worker's update: reads, the look, and requests for the main thread.

void ZT_Behaviour_BTA_LocationDefend::ThreadedUpdate(float fTimeStep)
{
    Kovo_Behaviour_BTA_Base::ThreadedUpdate(fTimeStep);
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    if (!pxBrain || IsFinished())
        return;
    UpdateThreat();
    World& rxWorld = World::Get();
    World::Actor xOwn;
    rxWorld.GetActor(*pxBrain, pxBrain->GetOwnerGuid(), xOwn);
    World::Cover xCover;
    rxWorld.GetCover(*pxBrain, xCover);
    // While the soldier reacts or propagates, the recorded health is not lowered. A loss taken in
    // that time is therefore still found by the first update after it.
    if (m_eState == DefendCover && !xOwn.bReacting && !rxWorld.HasVisionTimer(*pxBrain, World::kuPropagating))
    {
        if (xOwn.fHealth < m_fRecordedHealth || xCover.bThreatenedWhilePeeking)
        {
            // Lowered with the request so that one hit asks once: with 100 recorded and 80 now it
            // becomes 80, and on the next update 80 < 80 is false.
            m_fRecordedHealth = xOwn.fHealth;
            // Only a request, because a switch stops firing and starts a search. UpdateStates
            // carries it out on the main thread.
            m_bChooseCoverPending = true;
        }
    }
    // Stays set after the vision timers have run out, so that UpdateInCover still wants the peek.
    // It is cleared when the soldier goes back in or the behaviour is activated again.
    if (!m_bThreatAcquired)
        m_bThreatAcquired = rxWorld.HasVisionTimer(*pxBrain, World::kuAcquiring) || rxWorld.HasVisionTimer(*pxBrain, World::kuReAcquiring);
    World::Weapon xWeapon;
    rxWorld.GetWeapon(*pxBrain, m_uThreatGuid, xWeapon);
    Kovo_Brain::SetParams const xLook{false, kuLookContext};
    Tolva_Vector_3 xDirection;
    // Aiming decides the look first; the direction of the cover point is used only when the
    // soldier is not aiming.
    if (xWeapon.bFireNode && xWeapon.bAiming)
    {
        if (rxWorld.GetAimDirection(*pxBrain, m_uThreatGuid, xDirection))
            pxBrain->SetLookDirection(xDirection, xLook);
    }
    else if (m_eState == DefendCover && xCover.bRegistered)
    {
        World::Movement xMove;
        rxWorld.GetMovement(*pxBrain, xMove);
        // On a path the look is left alone, so that the cover's direction does not override the
        // walk.
        if (!xMove.bMovingOnPath)
        {
            Tolva_Matrix_3x3 const& rxM = xCover.xOrientation;
            pxBrain->SetLookDirection(Tolva_Vector_3(rxM(0, 2), rxM(1, 2), rxM(2, 2)), xLook);
        }
    }
    if ((xOwn.uAnimationFlags & kuCoverReadyFlag) != 0)
    {
        // UpdateInCover lets a peek begin only within kfCoverReadyWindow of this time, so it has
        // to be renewed for as long as the animation reports ready.
        m_fLastCoverReadyTime = rxWorld.GetTime();
        // Once a threat is acquired the side is no longer redrawn, and the peek goes out on the
        // side already prepared.
        if (!m_bThreatAcquired)
            SelectRandomPeekState();
    }
}

// Draws a side and turns the dressing to match: -pi/2 for left, pi/2 for right. If the lock check
// for that side fails the angle stays 0, but m_iPeekState still keeps the side for the later
// PeekOut.
void ZT_Behaviour_BTA_LocationDefend::SelectRandomPeekState()
{
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    World& rxWorld = World::Get();
    m_iPeekState = rxWorld.SelectRandomPeekState(*pxBrain);
    float fAngle = 0.0f;
    if (m_iPeekState == PEEK_STATE_LEFT && rxWorld.CheckPeekLock(*pxBrain, true))
        fAngle = -kfHalfPi;
    else if (m_iPeekState == PEEK_STATE_RIGHT && rxWorld.CheckPeekLock(*pxBrain, false))
        fAngle = kfHalfPi;
    rxWorld.SetDressingAngle(*pxBrain, fAngle);
}

// ---------------------------------------------------------------------------
// States.

void ZT_Behaviour_BTA_LocationDefend::LeaveState(UpdateState eNew)
{
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    World& rxWorld = World::Get();
    // Undoes what the state being left had set going, so m_eState must still hold the old state
    // here.
    switch (m_eState)
    {
    case DefendCover: rxWorld.StopFiring(*pxBrain, true); break;
    case UseCoverGamescene: DestroyChildWithType(kuGS2Actor, true, false); break;
    case Deescalate:
        rxWorld.SetMemberFinished(*pxBrain, false);
        // A finish time left over from an earlier stand-down would let CanTerminate end the
        // behaviour while cover is being held again. The member's finished mark is taken back for
        // the same reason, as the squad's shared end depends on it.
        m_fFinishTime = 0.0f;
        rxWorld.CancelDressing(*pxBrain);
        break;
    default: break;
    }
    // Choosing again from within ChooseCover is no new move. This count belongs to the one
    // soldier, while s_uCoverMoves counts every entry to MoveToCover over all soldiers.
    if (eNew == ChooseCover && m_eState != ChooseCover)
        ++m_uCoverMoves;
    m_eState = eNew;
}

void ZT_Behaviour_BTA_LocationDefend::SwitchToState(UpdateState eState) { SwitchToStateBase(eState); }

void ZT_Behaviour_BTA_LocationDefend::SwitchToStateBase(UpdateState eState)
{
    // The reads kept for DefendCover end with it.
    DropReads();
    LeaveState(eState);
    // m_eState already holds the new state here, so entry work may itself switch again.
    // EnterThrowGrenade does this when it falls back to DefendCover.
    EnterStateWork(eState);
}

unsigned int ZT_Behaviour_BTA_LocationDefend::GetNumCoverMoves()
{
    // Relaxed order is enough, because no other data depends on this counter.
    return ZT_Behaviour_BTA_LocationDefend_Local::s_uCoverMoves.load(std::memory_order_relaxed);
}

void ZT_Behaviour_BTA_LocationDefend::EnterStateWork(UpdateState eState)
{
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    World& rxWorld = World::Get();
    World::Cover xCover;
    rxWorld.GetCover(*pxBrain, xCover);
    switch (eState)
    {
    case ChooseCover:
        if (World::Squad xSquad; rxWorld.GetSquad(*pxBrain, xSquad))
            rxWorld.DeregisterBarkPair(*pxBrain);
        ChooseCoverPoint();
        break;
    case RouteToCover: FindRouteToCover(); break;
    case MoveToCover:
    {
        s_uCoverMoves.fetch_add(1, std::memory_order_relaxed);
        World::Movement xMove;
        rxWorld.GetMovement(*pxBrain, xMove);
        if (xMove.bExists)
        {
            int const iEnd = xCover.uGamesceneNode != kuNoGuid ? 2 : 0;
            // A path under 3 units counts as short: the stance is set at once and a different
            // value goes to SetWalk. On a longer path the stance change waits for m_fTimeToMove.
            bool const bShort = xMove.fPathLength < 3.0f;
            if (bShort)
                rxWorld.SetStance(*pxBrain, 0);
            // The last argument is true only when the soldier is neither on the path nor about to
            // start it, so a walk already under way is not begun twice.
            rxWorld.SetWalk(*pxBrain, iEnd, 0.5f, bShort ? 0.0f : 0.5f, bShort, !xMove.bMovingOnPath && !xMove.bStartPending);
        }
        rxWorld.CancelDressing(*pxBrain);
        m_fTimeToMove = 1.0f;
        break;
    }
    case DefendCover:
        rxWorld.SetLockFollowSuspended(*pxBrain);
        PlayBehaviourDialogue();
        // m_fTimeToMove changes meaning with the state. Here it is the time before other cover may
        // be sought; in MoveToCover it delays the stance, and in MeasureThreatRoute it is the
        // shortest wait. Each entry must therefore set it anew.
        m_fTimeToMove = DrawRange(s_xTuning.fTimeToMoveMin, s_xTuning.fTimeToMoveMax);
        m_fInactionTimer = DrawRange(s_xTuning.fInactionTimeMin, s_xTuning.fInactionTimeMax);
        SelectRandomPeekState();
        rxWorld.SetStance(*pxBrain, 0);
        break;
    case MeasureThreatRoute:
        // From 1 up to 3 seconds: a draw of 0.5 gives 2.
        m_fTimeToMove = 1.0f + 2.0f * Tolva_Random::s_xSharedGenerator.GetUnitFloat();
        FindRouteToThreat();
        break;
    case BlowWhistle: rxWorld.RegisterWhistle(*pxBrain, World::Get().GetBestThreat(*pxBrain)); break;
    case Deescalate:
        // For a threat still detected no dressing is needed, as UpdateState_Deescalate then
        // returns to defending on its next pass.
        if (!IsThreatStillDetected())
            rxWorld.PlayDressing(*pxBrain, 30, 0.0f);
        break;
    case UseCoverGamescene: EnterUseCoverGamescene(); break;
    case ThrowGrenade: EnterThrowGrenade(); break;
    default: break;
    }
}

void ZT_Behaviour_BTA_LocationDefend::EnterUseCoverGamescene()
{
    World::Cover xCover;
    World::Get().GetCover(*GetProjectBrain(), xCover);
    // Returning without a child does not block the state: UpdateState_Others takes a missing child
    // as finished and goes on to DefendCover.
    if (xCover.uGamesceneNode == kuNoGuid || GetChildWithType(this, kuGS2Actor, false))
        return;
    if (Kovo_Behaviour* const pxChild = CreateChildWithType(kuGS2Actor, nullptr, true))
    {
        Kovo_Msg_GS2_Use_Node xPayload{};
        xPayload.m_uNodeGuid = xCover.uGamesceneNode;
        DeliverTo(*pxChild, kusGS2Use, &xPayload, sizeof xPayload);
    }
}

void ZT_Behaviour_BTA_LocationDefend::EnterThrowGrenade()
{
    // Set from a successful start until the child has ended, so that entering the state again does
    // not start a second throw.
    if (m_bGrenadeThrown)
        return;
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    World& rxWorld = World::Get();
    Kovo_Behaviour* const pxChild = CreateChildWithType(kuGrenade, nullptr, true);
    if (!pxChild)
        return;
    // Reset before the outcome is known, so a try that comes to nothing resets the timer as well.
    rxWorld.ResetGrenadeTimer();
    // A child that is already finished after its creation has not begun a throw. It is removed and
    // the soldier returns to holding his cover within this same switch.
    m_bGrenadeThrown = !pxChild->IsFinished();
    if (!m_bGrenadeThrown)
    {
        DestroyChildWithType(kuGrenade, true, false);
        SwitchToState(DefendCover);
        return;
    }
    World::Actor xOwn;
    rxWorld.GetActor(*pxBrain, pxBrain->GetOwnerGuid(), xOwn);
    Tolva_Vector_3 xAt = m_xThreatPosition;
    // The soldier's own proxy height replaces the threat's height, so the look does not depend on
    // how high or low the threat stands.
    xAt.y = xOwn.fProxyHeight;
    Tolva_Vector_3 xOwnAt;
    pxBrain->GetPosition(xOwnAt);
    Tolva_Vector_3 const xDirection = xAt - xOwnAt;
    if (!IsZero(xDirection))
        pxBrain->SetLookDirection(xDirection.GetNormalised(), Kovo_Brain::SetParams{false, kuLookContext});
}

void ZT_Behaviour_BTA_LocationDefend::ChooseCoverPoint()
{
    // Must come before the new search, because it clears the flag that StartCoverSearch sets.
    ResetFunctors();
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    World& rxWorld = World::Get();
    Tolva_Vector_3 xOwn;
    pxBrain->GetPosition(xOwn);
    Tolva_Vector_3 xCentre = xOwn;
    float fRadius = s_xTuning.fCoverSearchRadius;
    World::Squad xSquad;
    bool const bVolume = rxWorld.GetSquad(*pxBrain, xSquad) && xSquad.bVolume;
    // Inside the volume, an AI threat limits the radius to its distance, 75 at most: 40 units away
    // gives 40 and 100 gives 75. For other threats it is twice the volume's radius.
    if (bVolume && xSquad.bInsideVolume)
        fRadius = IsInAICombat() ? std::fmin(75.0f, std::sqrt((m_xThreatPosition - xOwn).MagnitudeSqd())) : 2.0f * xSquad.fVolumeRadius;
    else if (bVolume && xSquad.bAssignedVolume)
    {
        float const fDistance = std::sqrt((xSquad.xVolumeCentre - xOwn).MagnitudeSqd());
        // Up to 120 units away the search stays centred on the soldier and reaches across the
        // whole volume: distance 50 and radius 20 give 70. Farther off it is centred on the volume
        // with twice its radius, here 40.
        if (fDistance <= 120.0f)
            fRadius = fDistance + xSquad.fVolumeRadius;
        else
        {
            xCentre = xSquad.xVolumeCentre;
            fRadius = 2.0f * xSquad.fVolumeRadius;
        }
    }
    // Squared because StartCoverSearch expects it so: a tuned distance of 3 gives 9. A soldier who
    // is not at cover has no spot to get away from, so the limit is 0.
    float const fMinCover = IsAtCover() ? s_xTuning.fCoverMinDistanceFromCoverPosition * s_xTuning.fCoverMinDistanceFromCoverPosition : 0.0f;
    // A volume that is neither assigned nor entered does not restrict the search, just as it left
    // the centre and radius alone above.
    unsigned int const uRestrict = bVolume && (xSquad.bAssignedVolume || xSquad.bInsideVolume) ? xSquad.uVolumeGuid : kuNoGuid;
    StartCoverSearch(xCentre, fRadius, fMinCover, CoverGuid(), uRestrict);
}

void ZT_Behaviour_BTA_LocationDefend::StartCoverSearch(Tolva_Vector_3 const& rxCentre, float fRadius, float fMinCoverDistanceSq,
                                                       unsigned int uCurrentCover, unsigned int uRestrictingVolume)
{
    World::CoverSearch xSearch;
    xSearch.xCentre = rxCentre;
    xSearch.xThreat = m_xThreatPosition;
    xSearch.fRadius = fRadius;
    // Squared here, whereas the cover distance arrives from the caller already squared.
    xSearch.fMinThreatDistanceSq = s_xTuning.fCoverMinDistanceFromThreat * s_xTuning.fCoverMinDistanceFromThreat;
    xSearch.fMinCoverDistanceSq = fMinCoverDistanceSq;
    xSearch.uCurrentCover = uCurrentCover;
    xSearch.uRestrictingVolume = uRestrictingVolume;
    // If the search could not start, the flag stays false and UpdateState_ChooseCover tries again
    // on its next update.
    m_bCoverSearch = World::Get().StartCoverSearch(*GetProjectBrain(), xSearch);
}

void ZT_Behaviour_BTA_LocationDefend::FindRouteToCover()
{
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    World& rxWorld = World::Get();
    World::Movement xMove;
    rxWorld.GetMovement(*pxBrain, xMove);
    World::Cover xCover;
    rxWorld.GetCover(*pxBrain, xCover);
    // Without movement or a registered cover no route can be made, so the whole behaviour ends
    // instead of waiting for a path that never comes.
    if (!xMove.bExists || !xCover.bRegistered)
    {
        Finish(true);
        return;
    }
    ResetFunctors();
    rxWorld.SetWalk(*pxBrain, -1, 0.5f, 0.5f, false, false);
    rxWorld.StartRouteToCover(*pxBrain, xCover.uGuid);
    // Set last, since the ResetFunctors call above clears it.
    m_bPathSearch = true;
}

void ZT_Behaviour_BTA_LocationDefend::FindRouteToThreat()
{
    ResetFunctors();
    World::Get().StartRouteToThreat(*GetProjectBrain(), m_xThreatPosition);
    m_bPathSearch = true;
}

bool ZT_Behaviour_BTA_LocationDefend::CanOfficerBlowWhistle() const
{
    Kovo_Project_Brain const* const pxBrain = GetProjectBrain();
    World const& rxWorld = World::Get();
    World::Actor xOwn;
    rxWorld.GetActor(*pxBrain, pxBrain->GetOwnerGuid(), xOwn);
    if (xOwn.bAnyInvestigation)
        return false;
    if (World::ThreatRecord xRecord; rxWorld.GetThreatRecord(*pxBrain, m_uThreatGuid, xRecord) && xRecord.uWhistler == kuNoGuid &&
                                     (xRecord.fConfirmed == 1.0f || xRecord.fConfirmed <= 0.0f))
        return false;
    float fLength = 0.0f;
    // Status 1 is the only one with a usable length; UpdateState_Others treats 2 as still
    // searching. Without a running search no length is asked for.
    if (!m_bPathSearch || rxWorld.GetThreatRoute(*pxBrain, fLength) != 1)
        return false;
    float const fMax = rxWorld.GetTuning(kuTuningType, kuTuningName, kuWhistleMaxParam, 100.0f);
    float const fMin = rxWorld.GetTuning(kuTuningType, kuTuningName, kuWhistleMinParam, 35.0f);
    // Both ends count: with bounds 35 and 100, a route of 35 or 100 passes and one of 34.9 does
    // not.
    return fLength >= fMin && fLength <= fMax;
}

void ZT_Behaviour_BTA_LocationDefend::PlayBehaviourDialogue()
{
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    World& rxWorld = World::Get();
    unsigned int uCategory = 45;
    if (!IsInAICombat())
    {
        uCategory = 16;
        // A hiding threat gets its own category only outside combat: 11 if bit 14 of the squad's
        // flags is set, otherwise 58. A squad that cannot be read also gives 58.
        if (IsHiding() && !World::Get().IsInCombat(*pxBrain))
        {
            World::Squad xSquad;
            uCategory = rxWorld.GetSquad(*pxBrain, xSquad) && (xSquad.uFlags & (1u << 14)) != 0 ? 11u : 58u;
        }
    }
    rxWorld.Bark(*pxBrain, uCategory);
}

// ---------------------------------------------------------------------------
// The main thread's update.

void ZT_Behaviour_BTA_LocationDefend::CheckMovingToValidCover()
{
    // The threat can move while the soldier walks, so cover that was good when chosen may no
    // longer protect him. Against an AI threat this is not checked on the way.
    if (m_eState != MoveToCover || IsInAICombat() || HasValidCoverpoint())
        return;
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    World& rxWorld = World::Get();
    World::Movement xMove;
    rxWorld.GetMovement(*pxBrain, xMove);
    if (!xMove.bExists)
        return;
    Tolva_Vector_3 xOwn;
    pxBrain->GetPosition(xOwn);
    Tolva_Vector_3 const xTo = m_xThreatPosition - xOwn;
    // A threat on the soldier's own spot has no direction, so the near-zero vector is passed on as
    // it is and not normalised.
    rxWorld.StopWithAnimation(*pxBrain, IsZero(xTo) ? xTo : xTo.GetNormalised());
    // The state stays MoveToCover. UpdateState_MoveToCover moves on once the movement has
    // finished, and UpdateDefendCover sends a soldier without registered cover to ChooseCover.
    rxWorld.ResetCover(*pxBrain);
}

void ZT_Behaviour_BTA_LocationDefend::CheckShouldDeescalateToFinish()
{
    if (m_eState == Deescalate || IsInAICombat() || !IsAtCover())
        return;
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    unsigned int const uLKP = KeptLKPState(m_pxReads, *pxBrain, m_uThreatGuid);
    if (uLKP != 0 && uLKP != 2)
        return;
    if (!IsPeeking())
    {
        SwitchToState(Deescalate);
        return;
    }
    // Going in changes facts that may already have been read, so they are given up before the
    // order. If PeekIn answers false, the state stays and the next update asks again.
    DropReads();
    if (World::Get().PeekIn(*pxBrain))
        SwitchToState(Deescalate);
}

void ZT_Behaviour_BTA_LocationDefend::Update(float fTimeStep)
{
    Kovo_Behaviour_BTA_Base::Update(fTimeStep);
    if (!GetProjectBrain() || IsFinished())
        return;
    // The AI combat answer is kept for this one call only. Both flags are cleared afterwards, so
    // that a later question is answered afresh.
    m_bAICombatKeeping = true;
    m_bAICombatKept = false;
    UpdateStates(fTimeStep);
    m_bAICombatKeeping = false;
    m_bAICombatKept = false;
    DropReads();
}

void ZT_Behaviour_BTA_LocationDefend::UpdateStates(float fTimeStep)
{
    if (m_bChooseCoverPending)
    {
        // Cleared even if the state has changed since: a hit taken while holding cover must not
        // upset a later state.
        m_bChooseCoverPending = false;
        if (m_eState == DefendCover)
            SwitchToState(ChooseCover);
    }
    if (m_eState == MoveToCover)
        CheckMovingToValidCover();
    // Holding cover reads the same few facts from the de-escalation check
    // to the end of its update: one read each serves them.
    ZT_LocationDefend_UpdateReads xReads;
    // Set only after the steps above, which may change the state or the cover. In the other states
    // each question is read afresh.
    if (m_eState == DefendCover)
        m_pxReads = &xReads;
    CheckShouldDeescalateToFinish();
    // Uses the state as the check above left it, so a Deescalate entered there already gets its
    // first update in this call.
    switch (m_eState)
    {
    case ChooseCover: UpdateState_ChooseCover(); break;
    case RouteToCover: UpdateState_RouteToCover(); break;
    case MoveToCover: UpdateState_MoveToCover(fTimeStep); break;
    case DefendCover: UpdateDefendCover(fTimeStep); break;
    case Deescalate: UpdateState_Deescalate(); break;
    default: UpdateState_Others(fTimeStep); break;
    }
    // xReads ends with this method, so m_pxReads must not go on pointing at it.
    DropReads();
}

void ZT_Behaviour_BTA_LocationDefend::UpdateState_ChooseCover()
{
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    World& rxWorld = World::Get();
    if (!m_bCoverSearch)
    {
        ChooseCoverPoint();
        return;
    }
    World::CoverResult xResult;
    rxWorld.GetCoverResult(*pxBrain, xResult);
    // Status 2 means the search is still running, so nothing is decided yet.
    if (xResult.iStatus == 2)
        return;
    if (xResult.iStatus == 1 && xResult.uCover == kuNoGuid)
    {
        World::Cover xCover;
        rxWorld.GetCover(*pxBrain, xCover);
        if (xCover.bRegistered && xCover.bAtCover)
        {
            // The search found nothing better, so the soldier stays where he is. Without this the
            // point would fail HasValidCoverpoint, and UpdateInCover would send him searching
            // again without end.
            m_bCoverProtects = false;
            SwitchToState(DefendCover);
        }
        else if (xCover.bRegistered)
            SwitchToState(HasValidCoverpoint() ? RouteToCover : ChooseCover);
        else
            SwitchToState(Deescalate);
        return;
    }
    // A found point may be taken by someone else by now. Occupied, locked or unusable points lead
    // to a new search below, and so does a failed one.
    if (xResult.iStatus == 1 && !xResult.bOccupied && !xResult.bLocked && xResult.bUsable)
    {
        rxWorld.RegisterCover(*pxBrain, xResult.uCover);
        // Judged once, at the time of choosing. If it is false, the later checks accept the point
        // as it is.
        m_bCoverProtects = rxWorld.CoverProtectsFrom(*pxBrain, xResult.uCover, m_xThreatPosition);
        SwitchToState(RouteToCover);
        return;
    }
    ChooseCoverPoint();
}

void ZT_Behaviour_BTA_LocationDefend::UpdateState_RouteToCover()
{
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    World& rxWorld = World::Get();
    World::Movement xMove;
    rxWorld.GetMovement(*pxBrain, xMove);
    if (xMove.iPathStatus == 0)
    {
        // No route: the cover is given up so that it does not stay registered. If the threat is
        // still detected, Deescalate leads back to a new search.
        rxWorld.ResetCover(*pxBrain);
        SwitchToState(Deescalate);
    }
    else if (xMove.iPathStatus == 1 && !World::Get().HasVisionTimer(*pxBrain, World::kuAcquiring) && !World::Get().HasVisionTimer(*pxBrain, World::kuReAcquiring))
    {
        ResetFunctors();
        // The threat may have moved while the route was being found, so the point is tested again
        // before the walk.
        SwitchToState(HasValidCoverpoint() ? MoveToCover : ChooseCover);
    }
}

void ZT_Behaviour_BTA_LocationDefend::UpdateState_MoveToCover(float fTimeStep)
{
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    World& rxWorld = World::Get();
    World::Movement xMove;
    rxWorld.GetMovement(*pxBrain, xMove);
    if (xMove.bFinished)
    {
        World::Cover xCover;
        rxWorld.GetCover(*pxBrain, xCover);
        SwitchToState(xCover.uGamesceneNode != kuNoGuid ? UseCoverGamescene : DefendCover);
        return;
    }
    if (m_fTimeToMove > 0.0f)
    {
        m_fTimeToMove -= fTimeStep;
        // Reached once per walk: with 0.02 left, a step of 0.03 gives -0.01 and sets the stance,
        // after which the outer test keeps it from running again.
        if (m_fTimeToMove <= 0.0f)
            rxWorld.SetStance(*pxBrain, 0);
    }
}

void ZT_Behaviour_BTA_LocationDefend::UpdateState_Deescalate()
{
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    World& rxWorld = World::Get();
    if (IsThreatStillDetected() || IsInAICombat())
    {
        // The threat is back: a soldier still at cover goes on holding it, any other has to find a
        // point first.
        SwitchToState(IsAtCover() ? DefendCover : ChooseCover);
        return;
    }
    World::Actor xOwn;
    rxWorld.GetActor(*pxBrain, pxBrain->GetOwnerGuid(), xOwn);
    // The finish time is not set until the dressing has played out, so the behaviour does not end
    // in the middle of it.
    if (xOwn.bDressingPlaying)
        return;
    World::Squad xSquad;
    if (rxWorld.GetSquad(*pxBrain, xSquad) && xSquad.bHasDefendNode)
    {
        rxWorld.SetMemberFinished(*pxBrain, true);
        // With a defend node, nobody gets a finish time before all members are done. The draw is
        // made once, as the time is then no longer 0, and spreads the ends over up to 8 seconds:
        // at time 100 a draw of 0.25 gives 102.
        if (m_fFinishTime == 0.0f && rxWorld.AreAllMembersFinished(*pxBrain))
            m_fFinishTime = rxWorld.GetTime() + 8.0f * Tolva_Random::s_xSharedGenerator.GetUnitFloat();
    }
    else if (m_fFinishTime == 0.0f)
        m_fFinishTime = rxWorld.GetTime();
    if (xOwn.bReacting && xOwn.uReactionEvent == kuRestoreReactionEvent)
        rxWorld.StopReaction(*pxBrain);
}

void ZT_Behaviour_BTA_LocationDefend::UpdateState_Others(float fTimeStep)
{
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    World& rxWorld = World::Get();
    World::Actor xOwn;
    rxWorld.GetActor(*pxBrain, pxBrain->GetOwnerGuid(), xOwn);
    switch (m_eState)
    {
    case MeasureThreatRoute:
    {
        m_fTimeToMove -= fTimeStep;
        World::Movement xMove;
        rxWorld.GetMovement(*pxBrain, xMove);
        float fLength = 0.0f;
        bool const bSearching = m_bPathSearch && rxWorld.GetThreatRoute(*pxBrain, fLength) == 2;
        // All three must be settled: the soldier idle, the shortest wait over and the route search
        // no longer running.
        if (!xMove.bFullyIdle || m_fTimeToMove > 0.0f || bSearching)
            return;
        // Tested only after the search has ended, because CanOfficerBlowWhistle refuses while
        // there is no finished route.
        if (CanOfficerBlowWhistle() && xOwn.bClient && !xOwn.bClientSequence && !IsPeeking())
        {
            rxWorld.PlayDressing(*pxBrain, 17, 0.0f);
            SwitchToState(BlowWhistle);
        }
        else
            SwitchToState(DefendCover);
        return;
    }
    case BlowWhistle:
        // The whistle is over when the client plays no sequence any more; without a client the
        // state waits.
        if (xOwn.bClient && !xOwn.bClientSequence)
            SwitchToState(DefendCover);
        return;
    case UseCoverGamescene:
        if (Kovo_Behaviour* const pxGS = GetChildWithType(this, kuGS2Actor, false); !pxGS || pxGS->IsFinished())
        {
            rxWorld.ClearCoverGamescene(*pxBrain);
            SwitchToState(DefendCover);
        }
        return;
    case ThrowGrenade:
        if (Kovo_Behaviour* const pxChild = GetChildWithType(this, kuGrenade, false))
        {
            if (!pxChild->IsFinished())
                return;
            // A missing child is treated like a finished one, so a throw that could not be created
            // does not hold the soldier in this state.
            DestroyChildWithType(kuGrenade, true, false);
        }
        // Must be cleared before the next throw, since EnterThrowGrenade returns at once while it
        // is set.
        m_bGrenadeThrown = false;
        SwitchToState(DefendCover);
        return;
    default: return;
    }
}

// ---------------------------------------------------------------------------
// Holding the cover.

void ZT_Behaviour_BTA_LocationDefend::UpdateDefendCover(float fTimeStep)
{
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    // Asked once and handed on, so that peeking and staying in cover both act on the same answer
    // in this update.
    bool const bHiding = IsHiding();
    if (m_fTimeToMove > 0.0f)
        m_fTimeToMove -= fTimeStep;
    Scratch<World::Actor> xOwnScratch;
    World::Actor const& xOwn = KeptOwnActor(m_pxReads, *pxBrain, xOwnScratch);
    // One read of the cover point answers whether the actor is at it and peeking.
    Scratch<World::Cover> xCoverScratch;
    World::Cover const& xCover = KeptCover(m_pxReads, *pxBrain, xCoverScratch);
    if (!(xCover.bRegistered && xCover.bAtCover) || xOwn.uCollisionGroups == kuNoCollisionGroups)
    {
        SwitchToState(ChooseCover);
        return;
    }
    if (xCover.iPeekState != 0)
    {
        UpdatePeeking(fTimeStep, bHiding);
        return;
    }
    // Reloading comes before everything else behind cover: while it runs, no peek, grenade or
    // change of cover is considered.
    if (UpdateReload())
        return;
    // Nothing since changed who the threat is.
    UpdateInCover(fTimeStep, bHiding, IsInAICombat());
}

void ZT_Behaviour_BTA_LocationDefend::UpdatePeeking(float fTimeStep, bool bHiding)
{
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    World& rxWorld = World::Get();
    Scratch<World::Cover> xCoverScratch;
    World::Cover const& xCover = KeptCover(m_pxReads, *pxBrain, xCoverScratch);
    // A start time other than 0 means that going in has begun. It is then carried through, without
    // weighing the timers or the weapon again.
    bool bGoIn = xCover.fPeekInStartTime != 0.0f;
    if (!bGoIn)
    {
        Scratch<World::Weapon> xWeaponScratch;
        World::Weapon const& xWeapon = KeptWeapon(m_pxReads, *pxBrain, m_uThreatGuid, xWeaponScratch);
        // Called outside the conditions below because it also advances the timer. Inside one of
        // them it could be skipped by an earlier operand and the time would stand still.
        bool const bTimerOut = rxWorld.UpdatePeekTime(*pxBrain, fTimeStep);
        // Against a hiding threat the soldier stays out while he is acquiring or re-acquiring it,
        // even if the time is up or a reload is near.
        if (bHiding)
            bGoIn = !rxWorld.HasVisionTimer(*pxBrain, World::kuAcquiring) && (bTimerOut || xWeapon.bReloadSoon) && !rxWorld.HasVisionTimer(*pxBrain, World::kuReAcquiring);
        else if (bTimerOut || xWeapon.bReloadSoon)
            bGoIn = true;
        else if (xWeapon.bFireNode && !xCover.bPeekInPlace)
        {
            World::ThreatRecord xRecord;
            bool const bRecord = rxWorld.GetThreatRecord(*pxBrain, m_uThreatGuid, xRecord);
            unsigned int const uBest = rxWorld.GetBestThreat(*pxBrain);
            bool const bConfirmed = bRecord && xRecord.fConfirmed == 1.0f && xRecord.uValidator == kuNoGuid && rxWorld.IsInCombat(*pxBrain);
            // Firing needs awareness of the best threat as well as a confirmed record in combat or
            // an AI threat. Failing that, a weapon already aiming stops firing and any other
            // starts to aim.
            if (rxWorld.IsAwareOf(*pxBrain, uBest, 15.0f) && (bConfirmed || IsInAICombat()))
                rxWorld.StartFiring(*pxBrain);
            else if (xWeapon.bAiming)
                rxWorld.StopFiring(*pxBrain, false);
            else
                rxWorld.StartAiming(*pxBrain);
        }
    }
    if (!bGoIn)
        return;
    // Each peek has to earn the next one: a threat must be acquired again before it calls for
    // another peek out.
    m_bThreatAcquired = false;
    bool const bIn = rxWorld.PeekIn(*pxBrain);
    rxWorld.StopFiring(*pxBrain, bIn);
}

bool ZT_Behaviour_BTA_LocationDefend::UpdateReload()
{
    if (Kovo_Behaviour* const pxReload = GetChildWithType(this, kuReload, false))
    {
        if (!pxReload->IsFinished())
            return true;
        // The weapon fact predates the end of the reload, so it is read anew. False lets the rest
        // of the update go on at once.
        DropReads();
        DestroyChildWithType(kuReload, true, false);
        return false;
    }
    Scratch<World::Weapon> xScratch;
    if (KeptWeapon(m_pxReads, *GetProjectBrain(), m_uThreatGuid, xScratch).bFull)
        return false;
    DropReads();
    // True means a reload has taken over this update. If the child could not be created, the
    // soldier carries on with what is loaded.
    return CreateChildWithType(kuReload, nullptr, true) != nullptr;
}

bool ZT_Behaviour_BTA_LocationDefend::UpdateInCover(float fTimeStep, bool bHiding, bool bAIThreat)
{
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    World& rxWorld = World::Get();
    Scratch<World::Weapon> xWeaponScratch;
    World::Weapon const& xWeapon = KeptWeapon(m_pxReads, *pxBrain, m_uThreatGuid, xWeaponScratch);
    // Counting the peek timers down leaves the kept reads as they are; a
    // peek out may not.
    bool const bWantPeek = m_bThreatAcquired || rxWorld.HasVisionTimer(*pxBrain, World::kuAcquiring) || rxWorld.HasVisionTimer(*pxBrain, World::kuReAcquiring) ||
                           (!bHiding && rxWorld.UpdatePeekTime(*pxBrain, fTimeStep));
    // The peek timer runs down only when no acquired threat or vision timer already calls for a
    // peek and the threat is not hiding. A wish to peek has no effect while the cover-ready time
    // is too old.
    if (bWantPeek && rxWorld.GetTime() - m_fLastCoverReadyTime < kfCoverReadyWindow)
    {
        DropReads();
        rxWorld.PeekOut(*pxBrain, bHiding || !xWeapon.bInRange, m_iPeekState);
    }

    Scratch<World::Actor> xOwnScratch;
    World::Actor const& xOwn = KeptOwnActor(m_pxReads, *pxBrain, xOwnScratch);
    World::ThreatRecord xRecord;
    bool const bRecord = rxWorld.GetThreatRecord(*pxBrain, m_uThreatGuid, xRecord);
    Tolva_Vector_3 xOwnAt;
    pxBrain->GetPosition(xOwnAt);
    // An officer measures the route to a hiding threat only when it has relocated far enough since
    // his last check and is within 70 units (4900 squared).
    if (bHiding && xOwn.iEnemyType == kiOfficer && bRecord && xRecord.bRelocation)
    {
        bool const bMoved = IsZero(m_xLastOfficerThreatPosition) ||
                            (m_xThreatPosition - m_xLastOfficerThreatPosition).MagnitudeSqd() > m_fOfficerRepositionDistanceSq;
        if (bMoved && (m_xThreatPosition - xOwnAt).MagnitudeSqd() < 4900.0f && HasValidCoverpoint())
        {
            // Stored before the switch, so that the same position does not send the officer to
            // measure again on his return.
            m_xLastOfficerThreatPosition = m_xThreatPosition;
            SwitchToState(MeasureThreatRoute);
            return true;
        }
    }
    // The record read above is the one IsThreatStillDetected reads.
    bool const bStillDetected = bRecord && xRecord.fDetection > 0.0f && xRecord.iValidation != 2;
    if (!bAIThreat && !bStillDetected)
    {
        // Runs on during a dressing, but the stand-down itself waits until the dressing has ended.
        m_fInactionTimer -= fTimeStep;
        if (!xOwn.bDressingPlaying && m_fInactionTimer < 0.0f)
            SwitchToState(Deescalate);
        return true;
    }
    Scratch<World::Cover> xCoverScratch;
    World::Cover const& rxCover = KeptCover(m_pxReads, *pxBrain, xCoverScratch);
    World::Movement xMove;
    rxWorld.GetMovement(*pxBrain, xMove);
    // The cheap tests first: the cover check may trace lines of fire.
    if (m_bPathSearch && m_fTimeToMove > 0.0f && xMove.bExists && !xMove.bMovingOnPath && rxCover.bRegistered &&
        (rxCover.xPosition - xOwnAt).MagnitudeSqd() >= 1.0f && HasValidCoverpoint())
    {
        // Copied because rxCover may refer to the kept reads, which are dropped before the step.
        Tolva_Vector_3 const xCoverAt = rxCover.xPosition;
        pxBrain->SetLookDirection((xCoverAt - xOwnAt).GetNormalised(), Kovo_Brain::SetParams{false, kuLookContext});
        DropReads();
        // If the step is refused, the remaining choices are still considered in this update.
        if (rxWorld.StepTo(*pxBrain, xCoverAt))
            return true;
    }
    World::Squad xSquad;
    bool const bSquad = rxWorld.GetSquad(*pxBrain, xSquad);
    // A throw needs an idle weapon, a standing soldier and no grenade child left over. The spot
    // tested is the squad's best threat, not this soldier's own m_xThreatPosition.
    if (xWeapon.bIdle && xOwn.xVelocity.MagnitudeSqd() < 1e-6f && bSquad && xSquad.uBestThreat != kuNoGuid &&
        !GetChildWithType(this, kuGrenade, false) && rxWorld.CanThrowGrenadeAt(*pxBrain, xSquad.xBestThreatPosition))
    {
        SwitchToState(ThrowGrenade);
        return true;
    }
    if (bAIThreat)
    {
        // Against an AI threat the soldier moves on as soon as his time is up or the cover fails;
        // the inaction timer plays no part.
        if (!(HasValidCoverpoint() && m_fTimeToMove > 0.0f))
            SwitchToState(ChooseCover);
        return true;
    }
    if (HasValidCoverpoint())
    {
        if (!xOwn.bDressingPlaying)
            m_fInactionTimer -= fTimeStep;
        // Both timers must have run out: with 3 seconds of inaction and 10 to move, he stays for
        // 10. A dressing stops the first timer but not the second.
        if (m_fInactionTimer < 0.0f && m_fTimeToMove <= 0.0f)
        {
            SwitchToState(ChooseCover);
            m_fInactionTimer = DrawRange(s_xTuning.fInactionTimeMin, s_xTuning.fInactionTimeMax);
        }
        return true;
    }
    if (bHiding)
    {
        Tolva_Vector_3 const xTo = m_xThreatPosition - xOwnAt;
        // Played with the signed angle from his facing to the threat, before he leaves the cover
        // that no longer protects him.
        rxWorld.PlayDressing(*pxBrain, 16, ZT_Maths::Find2DSignedAngleBetweenTwoVectors(xOwn.xForward, xTo));
    }
    SwitchToState(ChooseCover);
    return true;
}

// ---------------------------------------------------------------------------
// The runtime record.

void ZT_Behaviour_BTA_LocationDefend::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The order of the fields is the format: ReadFromChunkStream reads them back in the same
    // order, so a new field needs a new version and a branch there.
    WriteActionRecord(rxStream, kuRecordVersion);
    rxStream << static_cast<int>(m_eState) << m_fTimeToMove << m_fInactionTimer << m_fFinishTime << m_fRecordedHealth << m_uThreatGuid;
    rxStream << m_xThreatPosition.x << m_xThreatPosition.y << m_xThreatPosition.z;
    rxStream << m_bThreatAcquired << m_fOfficerRepositionDistanceSq << m_iPeekState << m_bGrenadeThrown << m_bCoverProtects;
    rxStream << m_xLastOfficerThreatPosition.x << m_xLastOfficerThreatPosition.y << m_xLastOfficerThreatPosition.z;
    // Stored as an age because the clock may differ on loading: ready at 95 and saved at 100 gives
    // 5, and loaded at time 20 it becomes 15.
    rxStream << World::Get().GetTime() - m_fLastCoverReadyTime;
}

namespace ZT_Behaviour_BTA_LocationDefend_Local
{
namespace
{
} // namespace
} // namespace ZT_Behaviour_BTA_LocationDefend_Local

bool ZT_Behaviour_BTA_LocationDefend::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        // This reader ends with its block, before the peek helper and the base class read from the
        // same stream themselves. A new one is made after them.
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
            return false;
    }
    if (uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Location defend state of version %u: newer than %u, not read\n", uVersion, kuRecordVersion);
        // Reports success with the present state left unchanged, so a newer record does not make
        // the load fail.
        return true;
    }
    if (uVersion <= 4)
    {
        Kovo_Project_Brain* const pxBrain = GetProjectBrain();
        // Versions up to 4 carry a cover peek record before the base record. It is read into a
        // temporary only to move the stream past it.
        ZT_Behaviour_Helper_CoverPeek xOld(pxBrain ? pxBrain->GetOwnerGuid() : kuNoGuid, &GetBrain().GetRandomGenerator());
        if (!xOld.ReadFromChunkStream(rxStream))
            return false;
    }
    if (!Kovo_Behaviour_BTA_Base::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    if (uVersion < 7)
    {
        // Versions below 7 have no state to take over, so their fields are passed by: none for 0
        // and 1, 12 bytes for 2, 3 and 6, and 13 for 4 and 5.
        unsigned int const uSkip = (uVersion >= 2 ? 12u : 0u) + (uVersion == 4 || uVersion == 5 ? 1u : 0u);
        if (!xIn.Skip(uSkip))
            return false;
        m_iPeekState = 0;
        return true;
    }
    int iState = 0, iPeek = 0;
    float afTimes[4] = {};
    unsigned int uThreat = kuNoGuid;
    // Everything goes into locals first, so a record that is cut short or out of range leaves this
    // class's own fields as they were. Fields that older versions lack start from the present
    // members.
    Tolva_Vector_3 xThreat, xOfficer = m_xLastOfficerThreatPosition;
    bool bAcquired = false, bGrenade = m_bGrenadeThrown, bProtects = m_bCoverProtects;
    float fOfficerSq = 0.0f, fAge = 0.0f;
    bool bOk = xIn.Read(iState) && xIn.Read(afTimes[0]) && xIn.Read(afTimes[1]) && xIn.Read(afTimes[2]) && xIn.Read(afTimes[3]) &&
               xIn.Read(uThreat) && xIn.Read(xThreat) && (uVersion > 8 || xIn.Skip(1)) && xIn.ReadBool(bAcquired) &&
               xIn.Read(fOfficerSq) && xIn.Read(iPeek) && (uVersion < 8 || xIn.ReadBool(bGrenade));
    // Version 9 has the officer's position alone; from 10 on the protects flag stands before it.
    bOk = bOk && (uVersion != 9 || xIn.Read(xOfficer)) && (uVersion < 10 || (xIn.ReadBool(bProtects) && xIn.Read(xOfficer)));
    // Older versions leave the age at 0, which counts the cover as ready at the moment of loading.
    bOk = bOk && (uVersion < 11 || xIn.Read(fAge));
    if (!bOk)
    {
        Tolva_CommandConsole::Printf("Location defend state of version %u: cut short, not read\n", uVersion);
        return false;
    }
    // Tested before the cast, because the state steers the switches and the peek state is handed
    // on to PeekOut.
    if (iState < 0 || iState >= kiStateCount || iPeek < PEEK_STATE_NONE || iPeek > PEEK_STATE_RIGHT)
    {
        Tolva_CommandConsole::Printf("Location defend state: state %d or peek state %d out of range, not read\n", iState, iPeek);
        return false;
    }
    // Set directly and not through SwitchToState, whose entry work would redraw the timers just
    // loaded. The search flags are not in the record; with m_bCoverSearch clear, ChooseCover
    // starts a new search on its first update.
    m_eState = static_cast<UpdateState>(iState);
    m_fTimeToMove = afTimes[0];
    m_fInactionTimer = afTimes[1];
    m_fFinishTime = afTimes[2];
    m_fRecordedHealth = afTimes[3];
    m_uThreatGuid = uThreat;
    m_xThreatPosition = xThreat;
    m_bThreatAcquired = bAcquired;
    m_fOfficerRepositionDistanceSq = fOfficerSq;
    m_iPeekState = iPeek;
    m_bGrenadeThrown = bGrenade;
    m_bCoverProtects = bProtects;
    m_xLastOfficerThreatPosition = xOfficer;
    m_fLastCoverReadyTime = World::Get().GetTime() - fAge;
    return true;
}
static_assert(sizeof(ZT_Behaviour_BTA_LocationDefend) <= 1024, "a node fits one pool block");
