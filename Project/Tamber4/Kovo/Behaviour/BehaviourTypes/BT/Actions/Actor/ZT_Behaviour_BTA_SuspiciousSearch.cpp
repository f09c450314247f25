/*
 * Walks one soldier through looking into a suspicious event: he stops, faces the spot, goes there,
 * looks around and moves on to further positions until the investigation's time is up. Update
 * first tests whether the event has moved or changed, then steps the current state, and each
 * change of state runs exit work, stores the state and runs entry work in that order. A soldier
 * not assigned to investigate faces the spot and waits instead, and a container event has its own
 * branch that joins the common search at the end. Facts about the investigation and the client are
 * fetched anew at each use, while the search root, the attractor and the held lock are carried
 * from state to state.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_SuspiciousSearch.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_AIHelpers.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_LockSpace.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_Functors.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Maths.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_WeaponActions.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_Aggressive_Search.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_FireWeapon.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_WeaponHands.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientEntity_Container.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <atomic>
#include <cmath>
#include <cstring>

namespace ZT_Behaviour_BTA_SuspiciousSearch_Local
{
namespace
{
// Searches every soldier started (the world report's count).
std::atomic<unsigned int> s_uSuspiciousSearchesStarted{0};
// A squared length: vectors shorter than 0.001 count as zero, and points closer together than that
// as the same point.
constexpr float kfNearlyZeroSq = 1e-6f;
constexpr float kfLockLifetime = 120.0f;
constexpr unsigned short kusLockHeld = 0;
constexpr unsigned short kusLockRefreshed = 1;
constexpr float kfViewDistance = 15.0f;
constexpr unsigned int kuDressingSequence = 0x6E772C60u;
constexpr unsigned int kuContainerSolidKind = 0x18C4F21Cu;
constexpr unsigned int kuContainerOtherKind = 0xFB2CC77Eu;

bool IsZero(Tolva_Vector_3 const& rxVector) { return rxVector.MagnitudeSqd() < kfNearlyZeroSq; }

Tolva_Vector_3 Unit(Tolva_Vector_3 xVector)
{
    xVector.Normalise();
    return xVector;
}

// Drops the height before normalising, so the result points along the ground even when the target
// is above or below.
Tolva_Vector_3 Horizontal(Tolva_Vector_3 xVector)
{
    xVector.y = 0.0f;
    return Unit(xVector);
}

// The first mesh of a container's client half; false without one.
bool FindContainerMesh(unsigned int uContainerGuid, ZT_Container_FindFirstMesh& rxMesh)
{
    Tolva_ClientEntity_Container const* const pxContainer = Tolva_ClientEntity_Container::FindByGuid(uContainerGuid);
    Tolva_ClientContainerInstance const* const pxRoot = pxContainer ? pxContainer->GetRoot() : nullptr;
    if (pxRoot)
        pxRoot->Traverse(rxMesh, Tolva_ContainerTraversalFlags{});
    return rxMesh.m_bFound;
}

bool IsContainerKind(unsigned int uClassHash) { return uClassHash == kuContainerSolidKind || uClassHash == kuContainerOtherKind; }
} // namespace
} // namespace ZT_Behaviour_BTA_SuspiciousSearch_Local

namespace SuspiciousLocal = ZT_Behaviour_BTA_SuspiciousSearch_Local;
using Search = ZT_Behaviour_BTA_SuspiciousSearch;

ZT_SuspiciousSearch_Neighbours& ZT_SuspiciousSearch_Neighbours::Get()
{
    static ZT_SuspiciousSearch_Neighbours s_xDefault;
    // An installed object takes the place of the default one, which is built on the first call;
    // callers fetch it through here each time, so a replacement takes effect at once.
    return s_pxCurrent ? *s_pxCurrent : s_xDefault;
}

void ZT_SuspiciousSearch_Neighbours::LockNearbySearchPoints(unsigned int uActor)
{
    ZT_Behaviour_BTA_Aggressive_Search::LockNearbySearchPoints(uActor);
}

void ZT_Container_FindFirstMesh::Process(Tolva_ClientContainerInstance const& rxInstance)
{
    // The traversal may go on after a match, so the flag makes later instances leave the first
    // result alone.
    if (m_bFound || rxInstance.GetClassification() != 1)
        return;
    m_bFound = true;
    m_xRotation = rxInstance.GetOrientation();
    m_xPosition = rxInstance.GetPosition();
}

// The cast gives null for a brain of another type. Activate and Update finish the behaviour as
// failed in that case, which is why the state methods use m_pxActorBrain without testing it.
Search::ZT_Behaviour_BTA_SuspiciousSearch(Kovo_Brain& rxBrain, unsigned int uTypeID)
    : Kovo_Behaviour_BTA_Base(uTypeID, rxBrain), m_pxActorBrain(dynamic_cast<Kovo_Project_Brain*>(&rxBrain))
{
}

// ---------------------------------------------------------------------------
// Small helpers.

unsigned int Search::Actor() const { return GetBrain().GetOwnerGuid(); }

bool Search::FindInvestigation(ZT_SuspiciousSearch_Investigation& rxOut) const
{
    return ZT_SuspiciousSearch_Neighbours::Get().FindActorInvestigatingData(Actor(), rxOut);
}

ZT_SuspiciousSearch_ClientFacts const* Search::ClientFacts(ZT_SuspiciousSearch_ClientFacts& rxFacts) const
{
    // The returned pointer is the caller's own struct or null, so it lives just as long as that
    // struct.
    return ZT_SuspiciousSearch_Neighbours::Get().GetClientFacts(Actor(), rxFacts) ? &rxFacts : nullptr;
}

bool Search::IsClientBusyForAI() const
{
    ZT_SuspiciousSearch_ClientFacts xFacts;
    ZT_SuspiciousSearch_ClientFacts const* const pxFacts = ClientFacts(xFacts);
    // Missing client facts count as busy, so states that wait on this stay where they are until
    // the facts can be read.
    return !pxFacts || pxFacts->bSequenceActiveForAI;
}

ZT_Behaviour_Movement* Search::Movement() const { return m_pxActorBrain ? m_pxActorBrain->GetMovementBehaviour() : nullptr; }

// Dropping the lowest bit leaves 31 bits, which are scaled by 2 to the power of -31 into the range
// 0 to 1. A step of 0x80000000 becomes 0x40000000 and gives 0.5. Rounding to float lets the
// largest steps reach 1 itself.
float Search::Uniform() { return static_cast<float>(GetBrain().GetRandomGenerator().Step() >> 1) * (1.0f / 2147483648.0f); }

void Search::Bark(unsigned int uCategory) const { ZT_SuspiciousSearch_Neighbours::Get().PlayDialogue(uCategory, Actor()); }

void Search::PlayDressing(int iAnimation, float fAngle, bool bRestart) const
{
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(Actor()))
        pxActor->PlayAIBehaviourDressingAnimation(iAnimation, fAngle, bRestart);
}

bool Search::IsDressingPlaying() const
{
    ZT_SuspiciousSearch_ClientFacts xFacts;
    ZT_SuspiciousSearch_ClientFacts const* const pxFacts = ClientFacts(xFacts);
    // The opposite default to IsClientBusyForAI: without client facts nothing is playing, so a
    // state waiting for an animation to end moves on rather than hanging.
    return pxFacts && pxFacts->bDressingPlaying;
}

float Search::AngleTo(Tolva_Vector_3 const& rxPoint) const
{
    Tolva_Vector_3 xAt;
    Tolva_Matrix_3x3 xOrientation;
    GetBrain().GetPosition(xAt);
    GetBrain().GetOrientation(xOrientation);
    // Column 2 of the orientation serves as the facing direction, so the angle is relative to how
    // he stands now and has to be worked out again whenever he turns or the point moves.
    return ZT_Maths::Find2DSignedAngleBetweenTwoVectors(xOrientation.GetColumn(2), SuspiciousLocal::Unit(rxPoint - xAt));
}

// Renews the lock and changes its type from held to refreshed without giving it up, so a spot
// stays marked after he has moved on from it. A lock of 0 means he holds none.
void Search::RefreshLock() const
{
    if (m_uLock == 0)
        return;
    ZT_LockSpace::UpdateLockTimestamp(m_uLock, SuspiciousLocal::kfLockLifetime);
    ZT_LockSpace::UpdateLockType(m_uLock, SuspiciousLocal::kusLockRefreshed);
}

void Search::HoldLockAt(Tolva_Vector_3 const& rxAt)
{
    // The old lock goes first, because m_uLock can remember only one and the former spot would
    // otherwise stay claimed with nobody able to release it.
    ZT_LockSpace::RemoveLock(m_uLock);
    m_uLock = ZT_LockSpace::RegisterLock(rxAt, Actor(), SuspiciousLocal::kusLockHeld, ZT_LockSpace::GetLockSizeStandard());
}

void Search::LockAttractorsAround(Tolva_Vector_3 const& rxAt, Tolva_Vector_3 const& rxDirection) const
{
    ZT_Attractors_System_AI::ZT_Attractors_AICallbackLockingData xLocking;
    xLocking.LockAttractors(Actor(), rxAt, rxDirection, 10.0f);
}

bool Search::IsDeadBodyInvestigation(bool bIncludeMissingAlly) const
{
    ZT_SuspiciousSearch_Investigation xInvestigation;
    if (!FindInvestigation(xInvestigation))
        return false;
    int const iCause = xInvestigation.iCause;
    // Cause 23 counts only for callers that ask for it; the return look, for instance, leaves it
    // out when choosing its line.
    return iCause == 10 || iCause == 11 || (bIncludeMissingAlly && iCause == 23);
}

bool Search::IsEscalatedInvestigation() const
{
    ZT_SuspiciousSearch_Investigation xInvestigation;
    return FindInvestigation(xInvestigation) && xInvestigation.uEscalationType >= 2;
}

// ---------------------------------------------------------------------------
// Lifecycle.

unsigned int Search::GetNumSearchesStarted() { return SuspiciousLocal::s_uSuspiciousSearchesStarted.load(std::memory_order_relaxed); }

bool Search::Activate()
{
    if (!Kovo_Behaviour_BTA_Base::Activate())
        return false;
    Kovo_BehaviourParams const* const pxParams = GetParams();
    // Wrong parameters or a wrong brain still count as an activation, but one that has already
    // finished as failed, so no state is ever entered.
    if (!m_pxActorBrain || !pxParams || !pxParams->IsBaseOrDerivativeOf(kuTypeID))
    {
        Kovo_Behaviour_BTA_Base::Finish(true);
        return true;
    }
    ZT_SuspiciousSearch_Investigation xInvestigation;
    bool const bInvestigation = FindInvestigation(xInvestigation);
    // The assigned investigator starts on the first idle update. The others draw a delay between
    // 0.5 and 1.5, so squad mates alerted together do not all turn at the same moment.
    if (bInvestigation && xInvestigation.bAssignedInvestigator)
        m_fIdleTimer = 0.0f;
    else
        m_fIdleTimer = 0.5f + Uniform();
    m_iCause = bInvestigation ? xInvestigation.iCause : 15;
    // Reset first, because SwitchToState runs the exit work of the state it leaves. A state left
    // over from an earlier run would otherwise mark its point as investigated or refresh its lock
    // now; None has no exit work.
    m_eState = None;
    SwitchToState(Idle);
    // Relaxed order is enough, since the number is only a count and no other data is published
    // through it.
    SuspiciousLocal::s_uSuspiciousSearchesStarted.fetch_add(1, std::memory_order_relaxed);
    // The type test comes before the static_cast, as the slot may hold another kind of behaviour.
    if (Kovo_Behaviour* const pxFire = m_pxActorBrain->GetAimingAndFiringBehaviour())
        if (pxFire->IsBaseOrDerivativeOf(ZT_Behaviour_BTA_FireWeapon::kuTypeID))
            static_cast<ZT_Behaviour_BTA_FireWeapon*>(pxFire)->RequestStopFiring(true);
    m_xAttractor.Reset();
    return true;
}

void Search::Deactivate()
{
    Kovo_Behaviour_BTA_Base::Deactivate();
    ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(Actor());
    if (pxActor && pxActor->GetEnemyType() == 4)
    {
        // A rocket man takes his rifle back unless a reaction that wants the launcher runs.
        bool bKeep = false;
        for (unsigned int const uEvent : {Tolva_GetHashID("Investigate"), Tolva_GetHashID("CloseCombat"), 0x41D57AD0u})
            bKeep = bKeep || (m_pxActorBrain && m_pxActorBrain->IsRunningReactionOf(uEvent));
        if (!bKeep)
            ZT_WeaponHands::Get().SwapOnHandToSlot(Actor(), 1);
    }
    // Refreshed rather than removed, so the spot he looked at stays marked after the behaviour
    // ends.
    RefreshLock();
    if (pxActor)
        pxActor->CancelAIBehaviourDressingAnimation(false);
}

void Search::Update(float fTimeStep)
{
    Kovo_Behaviour_BTA_Base::Update(fTimeStep);
    Kovo_BehaviourParams const* const pxParams = GetParams();
    if (!m_pxActorBrain || !pxParams || !pxParams->IsBaseOrDerivativeOf(kuTypeID))
    {
        Kovo_Behaviour_BTA_Base::Finish(true);
        return;
    }
    // Tested before the state is stepped, so the state works with the current root and not with
    // the one from the last update.
    TestSearchRootForRestart();
    if (!IsFinished())
        UpdateState_(fTimeStep);
}

void Search::PerFrameUpdate(float fTimeStep)
{
    Kovo_Behaviour_BTA_Base::PerFrameUpdate(fTimeStep);
    if (m_eState == FaceSearchRoot || m_eState == ReactToContainer || m_eState == StopAndFaceSearchRoot)
        ZT_SuspiciousSearch_Neighbours::Get().SetHasStarted(Actor());
    ZT_SuspiciousSearch_ClientFacts xFacts;
    if (m_eState == PlayContainerAnim && ClientFacts(xFacts) && (xFacts.uAnimationFlags & 0x200u) != 0)
        RegisterContainerStateChange();
}

// ---------------------------------------------------------------------------
// Roots and restarts.

bool Search::DetermineCurrentSearchRootPosition(Tolva_Vector_3& rxRoot, bool& rbFromSight)
{
    if (!m_pxActorBrain)
        return false;
    // A threat he is being roused by or is acquiring takes precedence over the recorded
    // investigation and always counts as seen.
    if (m_pxActorBrain->GetBestThreatGuid(true) != 999u && (m_pxActorBrain->IsRousing(999) || m_pxActorBrain->IsAcquiring(999)))
    {
        rxRoot = m_pxActorBrain->GetBestThreatPosition(true);
        rbFromSight = true;
        return true;
    }
    ZT_SuspiciousSearch_Investigation xInvestigation;
    if (!FindInvestigation(xInvestigation))
        return false;
    rxRoot = xInvestigation.xPosition;
    int const iCause = xInvestigation.iCause;
    // Only a root that came from sight may shift a little without a restart; see DecideRestart.
    rbFromSight = iCause == 1 || iCause == 15 || iCause == 17 || iCause == 20;
    return true;
}

void Search::SetCurrentSearchRootPosition(Tolva_Vector_3 const& rxRoot)
{
    // Two copies with different jobs. m_xRoot may be moved below to an attractor, a body or the
    // navigation space, and is where he walks. m_xRootCopy stays as reported and is what the
    // restart test compares; comparing the moved point would make each adjustment look like a new
    // event.
    m_xRoot = rxRoot;
    m_xRootCopy = rxRoot;
    m_xAttractor.Reset();
    ZT_SuspiciousSearch_Investigation xInvestigation;
    if (FindInvestigation(xInvestigation))
    {
        int const iCause = xInvestigation.iCause;
        bool const bSeenCause = iCause == 1 || iCause == 13 || iCause == 17 || iCause == 20;
        if (bSeenCause && xInvestigation.bThreatOnLedge && xInvestigation.bAttractor)
        {
            // A threat on a ledge: the attractor within 2 m that leads towards it.
            ZT_Attractors_System_AI::ZT_Attractors_AICallbackData xSearch;
            xSearch.CollectAttractors(Actor(), rxRoot, SuspiciousLocal::Unit(xInvestigation.xAttractor - rxRoot), 2.0f);
            if (xSearch.m_uFoundType != 0)
            {
                // The attractor's own position becomes the goal, so he ends up exactly where its
                // animation belongs.
                m_xAttractor.Set(xSearch);
                m_xRoot = m_xAttractor.m_xPosition;
            }
        }
        else if (iCause == 10 || iCause == 12)
            ZT_SuspiciousSearch_Neighbours::Get().ResolveDeadBodyPosition(Actor(), m_xRoot);
    }
    // Onto the navigation space (the graph has no regions to keep to).
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(Actor());
    // An attractor point is left as it is, since pulling it onto the navigation space could shift
    // him off the attractor. An actor whose current waypoint is 0xFFFF gets no correction either.
    if (!m_xAttractor.HasFoundAttractor(false) && pxActor && pxActor->GetCurrentWaypoint() != 0xFFFFu)
        Tolva_AI_Navigation_System::ResolveToValidPosition(m_xRoot, GetBrain().GetTestParams(), 0xFFFFu);
    Tolva_Vector_3 xAt;
    GetBrain().GetPosition(xAt);
    // Worked out last, from the corrected root, because later searches prefer positions lying
    // further along this direction.
    m_xSearchDirection = SuspiciousLocal::Horizontal(m_xRoot - xAt);
}

// Decides from the given facts alone and changes nothing, so it can be called repeatedly with the
// same result. The answers are to carry on, to start again at the new root, or to take over the
// new root and keep the present state.
Search::RestartAnswer Search::DecideRestart(RestartFacts const& rxFacts)
{
    bool const bChanged = rxFacts.bCauseChanged || (rxFacts.xNewRoot - rxFacts.xOldRoot).MagnitudeSqd() >= SuspiciousLocal::kfNearlyZeroSq;
    int const iState = rxFacts.iState;
    // Busy means he is in one of the investigator's states without being assigned any more; that
    // restarts him even if the root has not moved, so he stops and goes back to waiting. The tests
    // are ranges over UpdateState, so inserting or reordering states changes which ones are
    // covered.
    bool const bBusy = !rxFacts.bAssigned && ((iState >= None && iState <= ReturnLook) || (iState >= SearchRootUnreachable && iState <= PlayContainerAnim));
    if (!bChanged && !bBusy)
        return RESTART_NONE;
    // A heard or reported event restarts on any change; the finer tests below are for roots he can
    // see.
    if (!rxFacts.bFromSight || bBusy)
        return RESTART_NOW;
    if (rxFacts.bAssigned && iState == WaitForAlly)
        return RESTART_NOW;
    if ((rxFacts.xNewRoot - rxFacts.xOldRoot).MagnitudeSqd() > kfRestartDistanceSq)
        return RESTART_NOW;
    Tolva_Vector_3 const xOld = SuspiciousLocal::Unit(rxFacts.xOldRoot - rxFacts.xActor);
    Tolva_Vector_3 const xNew = SuspiciousLocal::Unit(rxFacts.xNewRoot - rxFacts.xActor);
    // Compares the two directions as seen from the soldier. A new root straight behind the old one
    // gives 1 and keeps him going, while one at a right angle gives 0. A small shift can therefore
    // still restart him when he is close to the root.
    return xOld.Dot(xNew) < kfRestartCosine ? RESTART_NOW : RESTART_UPDATE;
}

void Search::Restart(Tolva_Vector_3 const& rxRoot, int iCause)
{
    // The root has to be in place before the switch, because the facing states turn him towards
    // it.
    SetCurrentSearchRootPosition(rxRoot);
    m_iCause = iCause;
    m_uReserved = 0;
    ZT_LockSpace::RemoveLock(m_uLock);
    ZT_LockSpace::RemoveNearbyLocks(rxRoot, 15.0f, static_cast<unsigned char>(1u << 2));
    SwitchToState(StopAndFaceSearchRoot);
}

bool Search::TestContainerRestart(ZT_SuspiciousSearch_Investigation const& rxInvestigation, Tolva_Vector_3 const& rxRoot)
{
    if (rxInvestigation.uContainerGuid == 999u || !SuspiciousLocal::IsContainerKind(rxInvestigation.uContainerClassHash))
        return false;
    // The root is brought up to date on each call, but the state changes only when he is not
    // already dealing with the event.
    SetCurrentSearchRootPosition(rxRoot);
    m_iCause = rxInvestigation.iCause;
    if (rxInvestigation.bAssignedInvestigator)
    {
        // The container states must stay next to each other in UpdateState for this range to hold.
        // Without the test the reaction would start over at every update and never reach the walk.
        if (m_eState < ReactToContainer || m_eState > PlayContainerAnim)
            SwitchToState(ReactToContainer);
    }
    else if (m_eState != FaceSearchRoot && m_eState != WaitForAlly && m_eState != StopAndFaceSearchRoot)
        SwitchToState(StopAndFaceSearchRoot);
    return true;
}

void Search::TestSearchRootForRestart()
{
    ZT_SuspiciousSearch_Investigation xInvestigation;
    // A zero root copy is read as no root taken yet, so there is nothing to compare and the idle
    // state goes on undisturbed.
    if (!FindInvestigation(xInvestigation) || SuspiciousLocal::IsZero(m_xRootCopy))
        return;
    Tolva_Vector_3 xRoot;
    bool bFromSight = false;
    if (!DetermineCurrentSearchRootPosition(xRoot, bFromSight))
        return;
    // Container events skip the distance and angle rules below altogether and follow their own.
    if (xInvestigation.iCause == 19)
    {
        TestContainerRestart(xInvestigation, xRoot);
        return;
    }
    RestartFacts xFacts;
    GetBrain().GetPosition(xFacts.xActor);
    xFacts.xOldRoot = m_xRootCopy;
    xFacts.xNewRoot = xRoot;
    xFacts.bFromSight = bFromSight;
    xFacts.bCauseChanged = xInvestigation.iCause != m_iCause;
    xFacts.bAssigned = xInvestigation.bAssignedInvestigator;
    xFacts.iState = m_eState;
    if (DecideRestart(xFacts) == RESTART_NONE)
        return;
    // When the movement cannot be broken off, nothing is stored. The old root stays in place, so
    // the same difference is found again at the next update and acted on once the movement allows
    // it.
    if (ZT_Behaviour_Movement const* const pxMovement = Movement(); pxMovement && !pxMovement->CanTerminate())
        return;
    RestartAnswer const eAnswer = DecideRestart(xFacts);
    if (eAnswer == RESTART_NOW)
        Restart(xRoot, xInvestigation.iCause);
    else
    {
        // Only the update answer gets here: the root and cause are replaced and the state runs on,
        // so a threat that drifts slightly does not send him back to the start.
        SetCurrentSearchRootPosition(xRoot);
        m_iCause = xInvestigation.iCause;
    }
}

// ---------------------------------------------------------------------------
// States.

void Search::SwitchToState(UpdateState eState)
{
    // The new state is stored before its entry work, because that work may switch again;
    // EnterStateFindSearchPosition goes straight to Finish when it finds nothing. The inner switch
    // then leaves the right state, and as nothing is written after EnterState, its result stands.
    UpdateState const eFrom = m_eState;
    ExitState(eFrom, eState);
    m_eState = eState;
    EnterState(eState);
}

void Search::ExitState(UpdateState eFrom, UpdateState eTo)
{
    ZT_SuspiciousSearch_Neighbours& rxNeighbours = ZT_SuspiciousSearch_Neighbours::Get();
    if (eFrom == PlaySearchRootAnim || eFrom == SearchPositionAnim || eFrom == SearchRootUnreachable)
    {
        ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(Actor());
        ZT_SuspiciousSearch_ClientFacts xFacts;
        bool const bInMelee = ClientFacts(xFacts) && xFacts.bInMelee;
        // The first point counts as investigated only if he leaves the look alive, out of melee
        // and not for one of the facing or reacting states. A look broken off by a new event
        // therefore does not count as done.
        if (pxActor && pxActor->GetHealth() > 0.0f && !bInMelee && eTo != FaceSearchRoot && eTo != ReactToContainer &&
            eTo != StopAndFaceSearchRoot)
            rxNeighbours.SetHasInvestigatedInitialPoint(Actor());
        RefreshLock();
    }
    else if (eFrom == FindRouteToSearchPosition || eFrom == FindRouteToContainer || eFrom == FindRouteToSearchRoot)
    {
        if (eFrom == FindRouteToSearchRoot && m_iCause == 10)
            Bark(8);
        else if (eFrom == FindRouteToSearchRoot && m_iCause == 11)
            Bark(9);
        // Applies to every way out of a route state, including a restart halfway, so an unfinished
        // path search does not go on working for a goal he has dropped.
        if (ZT_Behaviour_Movement* const pxMovement = Movement())
            pxMovement->AsynchStopWork();
    }
}

void Search::EnterState(UpdateState eState)
{
    ZT_SuspiciousSearch_Investigation xInvestigation;
    switch (eState)
    {
    case FindRouteToSearchRoot: EnterStateFindRouteToSearchRoot(); break;
    case MoveToSearchRoot: EnterStateMoveToSearchPosition(true); break;
    case PlaySearchRootAnim: EnterStatePlaySearchRootAnim(); break;
    case FindSearchPosition: EnterStateFindSearchPosition(); break;
    case FindRouteToSearchPosition:
        if (ZT_Behaviour_Movement* const pxMovement = Movement())
            pxMovement->AsynchFindPathTo(m_xSearchPosition, true);
        break;
    case MoveToSearchPosition: EnterStateMoveToSearchPosition(false); break;
    case SearchPositionAnim:
        // This timer runs down only in FindRouteToSearchPosition, so the line is spoken during the
        // next route search and only if that search lasts long enough.
        m_fSearchBarkTimer = 0.5f;
        if (m_xAttractor.HasFoundAttractor(false))
        {
            PlayDressing(11, 0.0f, false);
            Tolva_Vector_3 xAt;
            GetBrain().GetPosition(xAt);
            LockAttractorsAround(xAt, m_xAttractor.m_xNormal);
        }
        else
            PlayDressing(18, 0.0f, false);
        break;
    case ReturnLook:
        // With no look to return, the timer is not set here, and a timer already at or below zero
        // lets UpdateStateReturnLook pass on to Finish without a line.
        if (FindInvestigation(xInvestigation) && xInvestigation.bReturnLook)
        {
            PlayDressing(19, AngleTo(xInvestigation.xReturnLook), false);
            m_fReturnLookTimer = 3.0f;
        }
        break;
    case FaceSearchRoot:
        if (FindInvestigation(xInvestigation) && xInvestigation.bRepeatedEvent)
            Bark(13);
        // Animation 20 is for a threat he is acquiring or being roused by, 13 for any other event.
        // The last argument asks for a restart, so facing a new root begins the turn again even if
        // the same animation is playing.
        PlayDressing(m_pxActorBrain->IsAcquiring(999) || m_pxActorBrain->IsRousing(999) ? 20 : 13, AngleTo(m_xRoot), true);
        break;
    case WaitForAlly:
        // Both values are cleared before the call, since SetWaitForAllyDirection returns early
        // while the elapsed time is below the interval. With 0 against 0 it goes on and looks
        // towards the event at once.
        m_fWaitElapsed = 0.0f;
        m_fWaitInterval = 0.0f;
        SetWaitForAllyDirection(true);
        break;
    case ReactToContainer:
        // Lets UpdateStateContainer play the turn and the line once for this visit to the state.
        m_bContainerReactionStarted = false;
        m_pxActorBrain->StopMovementBehaviour(false);
        break;
    case FindRouteToContainer: EnterStateFindRouteToContainer(); break;
    case MoveToContainer: EnterStateMoveToContainer(); break;
    case PlayContainerAnim: PlayDressing(GetContainerReactionBehaviourDressingAnim(), 0.0f, false); break;
    case StopAndFaceSearchRoot:
        // A requested start counts as moving too; otherwise a walk about to begin would carry on
        // after he was told to stop.
        if (ZT_Behaviour_Movement* const pxMovement = Movement(); pxMovement && (pxMovement->IsTraversing() || pxMovement->IsStartRequested()))
            pxMovement->StopPathTraversalWithAnim();
        ZT_SuspiciousSearch_Neighbours::Get().SetReactingToLastEvent(Actor());
        break;
    default: break;
    }
}

void Search::UpdateState_(float fTimeStep)
{
    switch (m_eState)
    {
    case Idle: UpdateStateIdle(fTimeStep); break;
    case FindRouteToSearchRoot: UpdateStateFindRouteToSearchRoot(); break;
    case MoveToSearchRoot: UpdateStateMove(true); break;
    case PlaySearchRootAnim: UpdateStatePlaySearchRootAnim(); break;
    // The search itself ran to its end in the entry work, so this step only picks the way on from
    // its outcome.
    case FindSearchPosition: SwitchToState(HasFailed() ? Finish : FindRouteToSearchPosition); break;
    case FindRouteToSearchPosition:
        m_fSearchBarkTimer -= fTimeStep;
        if (m_fSearchBarkTimer <= 0.0f)
        {
            Bark(25);
            // So large that it does not run out again; the line is spoken once each time another
            // state sets the timer.
            m_fSearchBarkTimer = 1e30f;
        }
        UpdateStateFindRoute(MoveToSearchPosition);
        break;
    case MoveToSearchPosition: UpdateStateMove(false); break;
    case SearchPositionAnim:
        if (!IsDressingPlaying())
        {
            ZT_SuspiciousSearch_Investigation xInvestigation;
            // While time is left he loops through finding a position, the route, the walk and this
            // animation. Once it has run out, or the investigation is gone, he takes the closing
            // look.
            bool const bMore = FindInvestigation(xInvestigation) && Tolva_Timers::GetLocalScaledTime() < xInvestigation.fSearchUntil;
            SwitchToState(bMore ? FindSearchPosition : ReturnLook);
        }
        break;
    case ReturnLook: UpdateStateReturnLook(fTimeStep); break;
    case Finish:
        if (!IsClientBusyForAI())
        {
            // The investigation is told before the behaviour ends, and both wait until the client
            // has no sequence running for the AI.
            ZT_SuspiciousSearch_Neighbours::Get().InvestigationFinished(Actor());
            Kovo_Behaviour_BTA_Base::Finish(HasFailed());
        }
        break;
    case FaceSearchRoot: UpdateStateFaceSearchRoot(); break;
    case WaitForAlly: UpdateStateWaitForAlly(fTimeStep); break;
    case SearchRootUnreachable:
        if (IsDressingPlaying())
            break;
        // An unreachable root does not end the search while a threat is still rousing him: the
        // look is played again each time it ends, and only a calm soldier goes on to Finish.
        if (m_pxActorBrain->IsRousing(999) || m_pxActorBrain->IsAcquiring(999))
            PlayDressing(18, 0.0f, false);
        else
            SwitchToState(Finish);
        break;
    case ReactToContainer:
    case FindRouteToContainer:
    case MoveToContainer:
    case PlayContainerAnim: UpdateStateContainer(fTimeStep); break;
    case StopAndFaceSearchRoot: UpdateStateStopAndFace(); break;
    default: break;
    }
}

void Search::UpdateStateIdle(float fTimeStep)
{
    ZT_SuspiciousSearch_ClientFacts xFacts;
    // In these equipment states the idle timer does not run either, so the delay begins only once
    // the hands are free.
    if (ClientFacts(xFacts) && (xFacts.iEquipmentState == 1 || xFacts.iEquipmentState > 3))
        return;
    ZT_SuspiciousSearch_Investigation xInvestigation;
    // An unlocked container whose first point is not yet investigated skips the idle delay, though
    // only for the assigned soldier. The others go through the timer and the facing states.
    if (FindInvestigation(xInvestigation) && xInvestigation.iCause == 19 && !xInvestigation.bInitialPointInvestigated &&
        xInvestigation.bAssignedInvestigator &&
        !ZT_LockSpace::IsLocked(xInvestigation.xPosition, Actor(), 1, ZT_LockSpace::GetLockSizeStandard()))
    {
        SetCurrentSearchRootPosition(xInvestigation.xPosition);
        SwitchToState(ReactToContainer);
        return;
    }
    m_fIdleTimer -= fTimeStep;
    if (m_fIdleTimer > 0.0f)
        return;
    Tolva_Vector_3 xRoot;
    bool bFromSight = false;
    if (DetermineCurrentSearchRootPosition(xRoot, bFromSight))
    {
        // The root is set here for the first time in an ordinary search; until then the restart
        // test has nothing to compare with.
        SetCurrentSearchRootPosition(xRoot);
        SwitchToState(StopAndFaceSearchRoot);
    }
    else
        Kovo_Behaviour_BTA_Base::Finish(false);
}

void Search::EnterStateFindRouteToSearchRoot()
{
    ZT_SuspiciousSearch_Investigation xInvestigation;
    if (!FindInvestigation(xInvestigation) || xInvestigation.bRepeatedEvent)
        return;
    int const iCause = xInvestigation.iCause;
    if (iCause == 1 || iCause == 9 || iCause == 15)
        Bark(13);
    else if (iCause == 23)
        Bark(43);
    ZT_Behaviour_Movement* const pxMovement = Movement();
    if (!pxMovement)
        return;
    RefreshLock();
    Tolva_Vector_3 xTarget = m_xRoot;
    ZT_LockSpace::ResolveToUnoccupiedPosition(xTarget, Actor(), IsDeadBodyInvestigation(true) ? 241 : 245);
    // Remembers that the lock space pushed him off the wanted point. The attractor is then
    // dropped, and later the body animation is not chosen, because both fit only the exact spot.
    m_bRootMoved = (xTarget - m_xRoot).MagnitudeSqd() >= SuspiciousLocal::kfNearlyZeroSq;
    if (m_bRootMoved)
        m_xAttractor.Reset();
    // The spot is claimed before the path is known, so squad mates choosing a place in the
    // meantime can see that it is taken.
    HoldLockAt(xTarget);
    pxMovement->AsynchFindPathTo(xTarget, true);
}

void Search::UpdateStateFindRouteToSearchRoot()
{
    ZT_Behaviour_Movement* const pxMovement = Movement();
    if (!pxMovement || IsClientBusyForAI())
        return;
    int const iStatus = pxMovement->GetSearchStatus();
    if (iStatus == Tolva_Navigation::kiStatusFailed)
        SwitchToState(SearchRootUnreachable);
    else if (iStatus == Tolva_Navigation::kiStatusDone)
    {
        // Too long a path is treated like no path at all: he looks from where he stands.
        // Investigations of causes 10, 11 and 23 are walked at any length.
        bool const bWalk = IsDeadBodyInvestigation(true) || pxMovement->GetPathLength(false) <= kfMaxRootPathLength;
        SwitchToState(bWalk ? MoveToSearchRoot : SearchRootUnreachable);
    }
}

void Search::UpdateStateFindRoute(UpdateState eNext)
{
    ZT_Behaviour_Movement* const pxMovement = Movement();
    if (!pxMovement || IsClientBusyForAI())
        return;
    int const iStatus = pxMovement->GetSearchStatus();
    if (iStatus == Tolva_Navigation::kiStatusFailed)
    {
        // Unlike the route to the root, a missing route to a further position ends the whole
        // search as failed.
        SetFailed(true);
        SwitchToState(Finish);
    }
    else if (iStatus == Tolva_Navigation::kiStatusDone)
        SwitchToState(eNext);
}

void Search::EnterStateMoveToSearchPosition(bool bToRoot)
{
    ZT_Behaviour_Movement* const pxMovement = Movement();
    if (!pxMovement)
        return;
    float const fPathLength = pxMovement->GetPathLength(false);
    ZT_SuspiciousSearch_Investigation xInvestigation;
    bool const bInvestigation = FindInvestigation(xInvestigation);
    if (bInvestigation && (xInvestigation.iCause == 10 || xInvestigation.iCause == 11))
    {
        Tolva_Vector_3 xDestination;
        pxMovement->GetDestinationPosition(xDestination, false);
        Tolva_Vector_3 const xToBody = xInvestigation.xBody - xDestination;
        // Measured from the end of the path and not from the soldier, who has not set off yet. If
        // the body will be near enough there, he stops facing it.
        if (xInvestigation.bBody && ZT_SuspiciousSearch_Neighbours::Get().IsCloseEnoughToBodyForAnim(xToBody.Magnitude()))
            pxMovement->SetStopDirection(SuspiciousLocal::Unit(xToBody));
        else
            pxMovement->SetStopOrientationWithViewDistance(SuspiciousLocal::kfViewDistance);
    }
    else if (m_xAttractor.HasFoundAttractor(false))
        pxMovement->SetStopDirection(-m_xAttractor.m_xNormal);
    else
    {
        pxMovement->SetStopOrientationWithViewDistance(SuspiciousLocal::kfViewDistance);
        // For a path shorter than 4 no walk is started. The movement then stays idle, and
        // UpdateStateMove goes on to the animation on the spot.
        if (fPathLength < 4.0f)
            return;
    }
    float fSpeed = 0.0f;
    // The faster pace needs a walk to the root, a path of at least 5 and an escalated
    // investigation. An escalated path of 12 to the root gives 0.5, while the same length to a
    // further position gives 0. The walk is started either way, so 0 does not mean standing still.
    if (bToRoot && fPathLength >= 5.0f && IsEscalatedInvestigation())
        fSpeed = 0.5f;
    pxMovement->SetSpeed(fSpeed);
    pxMovement->StartPathTraversal();
}

void Search::UpdateStateMove(bool bToRoot)
{
    ZT_Behaviour_Movement* const pxMovement = Movement();
    // During a game scene the walk to the root is left alone, finished or not, so the next state
    // does not cut into the scene.
    if (!pxMovement || (bToRoot && GetBrain().IsOnGamescene()))
        return;
    if (!pxMovement->IsFullyIdle())
    {
        if (!bToRoot)
            pxMovement->SetSpeed(0.0f);
        // Repeated at each update of the walk, so the claimed points follow him along the path.
        ZT_SuspiciousSearch_Neighbours::Get().LockNearbySearchPoints(Actor());
        return;
    }
    if (pxMovement->HasFailed())
    {
        SetFailed(true);
        SwitchToState(Finish);
    }
    else
        SwitchToState(bToRoot ? PlaySearchRootAnim : SearchPositionAnim);
}

void Search::EnterStatePlaySearchRootAnim()
{
    if (m_xAttractor.HasFoundAttractor(false))
    {
        PlayDressing(11, 0.0f, false);
        Tolva_Vector_3 xAt;
        GetBrain().GetPosition(xAt);
        LockAttractorsAround(xAt, m_xAttractor.m_xNormal);
        return;
    }
    ZT_SuspiciousSearch_Investigation xInvestigation;
    bool bBodyAnim = false;
    // The body animation needs an unmoved root, a body and cause 10 or 11; the distance is now
    // taken from where he really stands. Otherwise he plays the general look, 18.
    if (!m_bRootMoved && FindInvestigation(xInvestigation) && (xInvestigation.iCause == 10 || xInvestigation.iCause == 11) &&
        xInvestigation.bBody)
    {
        Tolva_Vector_3 xAt;
        GetBrain().GetPosition(xAt);
        bBodyAnim = ZT_SuspiciousSearch_Neighbours::Get().IsCloseEnoughToBodyForAnim((xInvestigation.xBody - xAt).Magnitude());
    }
    PlayDressing(bBodyAnim ? 8 : 18, 0.0f, false);
}

void Search::UpdateStatePlaySearchRootAnim()
{
    if (IsDressingPlaying())
        return;
    unsigned int const uThreat = m_pxActorBrain->GetBestThreatGuid(true);
    float const fLevel = ZT_SuspiciousSearch_Neighbours::Get().GetThreatVisionLevel(Actor(), uThreat);
    // Both signs are needed to end here. A vision level of 0.6 with state 2 finishes, while 0.1
    // with state 2, or 0.6 with any other state, sends him on to further positions.
    if (fLevel < 0.2f || m_pxActorBrain->GetKnownLKPState(uThreat) != 2)
    {
        m_fSearchBarkTimer = 3.0f;
        SwitchToState(FindSearchPosition);
    }
    else
        SwitchToState(Finish);
}

void Search::EnterStateFindSearchPosition()
{
    m_xAttractor.Reset();
    // The functor is created by the brain and has to be handed back to it on every way out of this
    // method, including the one for a wrong kind.
    Tolva_Navigation::NavigationFunctor* const pxBase = GetBrain().CreateNavigationFunctor(Tolva_Navigation::ZT_BreadthFirst_Investigation_Functor::kiKind);
    if (!pxBase)
        return;
    if (!pxBase->IsBaseOrDerivativeOf(Tolva_Navigation::ZT_BreadthFirst_Investigation_Functor::kiKind))
    {
        GetBrain().DestroyNavigationFunctor(pxBase);
        return;
    }
    auto* const pxFunctor = static_cast<Tolva_Navigation::ZT_BreadthFirst_Investigation_Functor*>(pxBase);
    ZT_SuspiciousSearch_Investigation xInvestigation;
    float const fRange = FindInvestigation(xInvestigation) ? xInvestigation.fSearchRange : 0.0f;
    Tolva_Vector_3 xAt;
    GetBrain().GetPosition(xAt);
    pxFunctor->SetSearchStartPosition(xAt);
    // The search starts from the soldier, but its range is measured from the reported root, so
    // repeated searches cannot drift further and further from the event.
    pxFunctor->SetRangeFromSearchRoot(fRange, m_xRootCopy);
    pxFunctor->m_xPreferredDirection = m_xSearchDirection;
    pxFunctor->m_uAttractorOwnerGuid = Actor();
    // Clones are handed over, so the functor works with parameter objects separate from the
    // brain's own.
    pxFunctor->SetTestParams(GetBrain().GetTestParams().Clone());
    pxFunctor->SetAPParams(GetBrain().GetAPParams().Clone());
    pxFunctor->RunToEnd();
    // The position and the attractor are copied out before the functor is destroyed just below. A
    // zero position stands for nothing found.
    Tolva_Vector_3 xFound = pxFunctor->HasFoundPosition() ? pxFunctor->m_xBestPosition : Tolva_Vector_3();
    ZT_Attractors_System_AI::ZT_Attractors_AICallbackOutputData const xAttractor = pxFunctor->m_xBestAttractor;
    GetBrain().DestroyNavigationFunctor(pxFunctor);
    if (SuspiciousLocal::IsZero(xFound))
    {
        // Running out of positions is an ordinary end, so the failed flag is not set here.
        SwitchToState(Finish);
        return;
    }
    m_xAttractor = xAttractor;
    // Once the position has been moved to a free one, the attractor no longer belongs to it, and
    // its animation and facing would not fit.
    if (ZT_LockSpace::ResolveToUnoccupiedPosition(xFound, Actor(), 247))
        m_xAttractor.Reset();
    HoldLockAt(xFound);
    m_xSearchPosition = xFound;
    if (m_xAttractor.HasFoundAttractor(false))
        LockAttractorsAround(m_xSearchPosition, -m_xAttractor.m_xNormal);
}

void Search::UpdateStateReturnLook(float fTimeStep)
{
    if (m_fReturnLookTimer > 0.0f)
    {
        m_fReturnLookTimer -= fTimeStep;
        // The line is spoken in the one update in which the timer crosses zero, because the outer
        // test keeps later updates out. Alone, without a squad, he says nothing.
        if (m_fReturnLookTimer <= 0.0f && ZT_SuspiciousSearch_Neighbours::Get().IsInSquad(Actor()))
            Bark(IsDeadBodyInvestigation(false) ? 36 : 37);
    }
    if (m_fReturnLookTimer <= 0.0f && !IsDressingPlaying())
        SwitchToState(Finish);
}

void Search::UpdateStateFaceSearchRoot()
{
    Kovo_Brain::SetParams xParams;
    xParams.m_uContext = 4;
    GetBrain().SetLookPosition(m_xRootCopy, xParams);
    float const fAngle = AngleTo(m_xRootCopy);
    // Sent at every update and before the check on the playing sequence, so the turn keeps
    // following a root that moves while the animation runs.
    m_pxActorBrain->SetAndSendAIBehaviourDressingAngleToClient(fAngle);
    ZT_SuspiciousSearch_ClientFacts xFacts;
    if (ClientFacts(xFacts) && xFacts.uPlayingSequence != 0)
        return;
    // As long as the threat is rousing him, the facing animation is started again when it ends and
    // the state is kept.
    if (m_pxActorBrain->IsRousing(999) || m_pxActorBrain->IsAcquiring(999))
    {
        PlayDressing(20, fAngle, false);
        return;
    }
    ZT_SuspiciousSearch_Investigation xInvestigation;
    bool const bInvestigation = FindInvestigation(xInvestigation);
    // From here the ways part. Without a running investigation, or with cause 26, he is done. The
    // assigned soldier goes to the root, or straight to further positions if the first point has
    // already been looked at, and the others wait.
    if (!bInvestigation || !xInvestigation.bInvestigating || m_iCause == 26)
        SwitchToState(Finish);
    else if (xInvestigation.bAssignedInvestigator)
        SwitchToState(xInvestigation.bInitialPointInvestigated ? FindSearchPosition : FindRouteToSearchRoot);
    else
        SwitchToState(WaitForAlly);
}

void Search::UpdateStateWaitForAlly(float fTimeStep)
{
    m_fWaitElapsed += fTimeStep;
    ZT_SuspiciousSearch_ClientFacts xFacts;
    // The time waited has already been added above, so it keeps counting while this animation flag
    // holds him up.
    if (!ClientFacts(xFacts) || (xFacts.uAnimationFlags & 0x4000u) != 0)
        return;
    ZT_SuspiciousSearch_Investigation xInvestigation;
    if (!FindInvestigation(xInvestigation) || xInvestigation.bCanFinishWaitingForAlly)
        SwitchToState(Finish);
    else if (xInvestigation.bAssignedInvestigator)
        SwitchToState(FaceSearchRoot);
    else
        SetWaitForAllyDirection(false);
}

void Search::SetWaitForAllyDirection(bool bTowardsInvestigation)
{
    ZT_SuspiciousSearch_Investigation xInvestigation;
    if (!FindInvestigation(xInvestigation))
        return;
    Tolva_Vector_3 xAt;
    GetBrain().GetPosition(xAt);
    Kovo_Brain::SetParams const xParams;
    // Tested before the interval, so watching an investigator in clear line needs only 3 since the
    // last look. Every other change of look has to wait out the longer interval.
    if (xInvestigation.uNearestInvestigatorWithLOF != 999u && m_fWaitElapsed >= 3.0f)
        GetBrain().SetLookDirection(SuspiciousLocal::Unit(xInvestigation.xNearestInvestigator - xAt), xParams);
    else if (m_fWaitElapsed < m_fWaitInterval)
        return;
    else
    {
        Tolva_Vector_3 xDirection;
        if (bTowardsInvestigation)
            xDirection = SuspiciousLocal::Unit(xInvestigation.xPosition - xAt);
        else
        {
            // A random direction on the ground: a yaw of 0 gives (0, 0, 1), a quarter turn gives
            // (-1, 0, 0).
            float const fYaw = Uniform() * 6.28318531f;
            xDirection = Tolva_Vector_3(-std::sin(fYaw), 0.0f, std::cos(fYaw));
        }
        // The wanted direction is only a proposal; the helper picks one with a line of sight for
        // it, so he does not stand staring at a wall.
        xDirection = ZT_AIHelpers::DetermineAppropriateDirectionWithLOS(xAt, xDirection, 15.0f, Actor());
        GetBrain().SetLookDirection(xDirection, xParams);
    }
    // Between 6 and 10; a draw of 0.5 gives 8. Clearing the elapsed time starts the count for the
    // next look, including after watching an investigator.
    m_fWaitInterval = 6.0f + 4.0f * Uniform();
    m_fWaitElapsed = 0.0f;
}

// ---------------------------------------------------------------------------
// Containers.

void Search::UpdateStateContainer(float fTimeStep)
{
    ZT_SuspiciousSearch_Investigation xInvestigation;
    ZT_SuspiciousSearch_ClientFacts xFacts;
    ZT_Behaviour_Movement* const pxMovement = Movement();
    switch (m_eState)
    {
    case ReactToContainer:
        if (!m_bContainerReactionStarted)
        {
            // Set even if no mesh is found, so the state goes on at the next update instead of
            // trying again for ever.
            m_bContainerReactionStarted = true;
            if (FindInvestigation(xInvestigation) && xInvestigation.uContainerGuid != 999u)
            {
                ZT_Container_FindFirstMesh xMesh;
                if (SuspiciousLocal::FindContainerMesh(xInvestigation.uContainerGuid, xMesh))
                {
                    PlayDressing(13, AngleTo(xMesh.m_xPosition), false);
                    Bark(42);
                }
            }
        }
        else if (!ClientFacts(xFacts) || xFacts.uPlayingSequence == 0)
            SwitchToState(FindRouteToContainer);
        break;
    case FindRouteToContainer:
        if (!pxMovement)
            break;
        if (pxMovement->GetSearchStatus() == Tolva_Navigation::kiStatusFailed)
        {
            SetFailed(true);
            SwitchToState(Finish);
        }
        else if (pxMovement->GetSearchStatus() == Tolva_Navigation::kiStatusDone)
        {
            Tolva_Vector_3 xDestination;
            pxMovement->GetDestinationPosition(xDestination, false);
            // Another soldier may have claimed the place while the path was being searched.
            // Entering the same state again picks a new free spot and asks for a new path.
            bool const bTaken = ZT_LockSpace::IsLocked(xDestination, Actor(), 241, ZT_LockSpace::GetLockSizeStandard());
            SwitchToState(bTaken ? FindRouteToContainer : MoveToContainer);
        }
        break;
    case MoveToContainer:
        if (pxMovement && pxMovement->IsFullyIdle())
            SwitchToState(PlayContainerAnim);
        break;
    case PlayContainerAnim:
        // Two conditions hold him here: the animation is still running, or there is no
        // investigation to report to.
        if (IsDressingPlaying() || !FindInvestigation(xInvestigation))
            break;
        // The change is reported before the state is left, and the first point is marked here
        // because ExitState does not do so for the container states. From the next state on, it is
        // an ordinary search.
        RegisterContainerStateChange();
        ZT_SuspiciousSearch_Neighbours::Get().SetHasInvestigatedInitialPoint(Actor());
        SwitchToState(SearchPositionAnim);
        break;
    default: break;
    }
    (void)fTimeStep;
}

void Search::EnterStateFindRouteToContainer()
{
    ZT_Behaviour_Movement* const pxMovement = Movement();
    ZT_SuspiciousSearch_Investigation xInvestigation;
    ZT_Container_FindFirstMesh xMesh;
    if (!pxMovement || !FindInvestigation(xInvestigation) || !SuspiciousLocal::FindContainerMesh(xInvestigation.uContainerGuid, xMesh))
        return;
    Tolva_Matrix_3x3 const& rxRotation = xMesh.m_xRotation;
    // He stands 1.1 out from the mesh, against its column 0, and looks back at it. For an
    // unrotated mesh at the origin that is (-1.1, 0, 0), with the direction handed to the
    // orientation being (1, 0, 0).
    Tolva_Vector_3 const xSide = SuspiciousLocal::Unit(-rxRotation.GetColumn(0));
    Tolva_Vector_3 const xStand = xMesh.m_xPosition + xSide * 1.1f;
    Tolva_Vector_3 xResolved = xStand;
    ZT_LockSpace::ResolveToUnoccupiedPosition(xResolved, Actor(), 241);
    // If the spot had to be moved, the container animation would no longer line up, and
    // GetContainerReactionBehaviourDressingAnim falls back to the general look.
    m_bRootMoved = (xResolved - xStand).MagnitudeSqd() >= SuspiciousLocal::kfNearlyZeroSq;
    Tolva_Matrix_3x3 xOrientation;
    Tolva_Maths::OrientationFromDirection(xOrientation, -xSide, Tolva_Vector_3(0.0f, -1.0f, 0.0f));
    pxMovement->AsynchFindPathToWithOri(xResolved, xOrientation, true);
}

void Search::EnterStateMoveToContainer()
{
    ZT_SuspiciousSearch_Investigation xInvestigation;
    if (FindInvestigation(xInvestigation) && xInvestigation.uContainerClassHash == SuspiciousLocal::kuContainerOtherKind)
        Bark(52);
    ZT_Behaviour_Movement* const pxMovement = Movement();
    if (!pxMovement)
        return;
    // A long way and an escalated investigation are both needed for the faster pace: a path of 8
    // gives 1 when escalated and 0 otherwise, and one of 4 gives 0 in either case.
    bool const bFast = pxMovement->GetPathLength(false) >= 5.0f && IsEscalatedInvestigation();
    pxMovement->SetSpeed(bFast ? 1.0f : 0.0f);
    pxMovement->StartPathTraversal();
}

void Search::UpdateStateStopAndFace()
{
    if (ZT_Behaviour_Movement const* const pxMovement = Movement(); pxMovement && (pxMovement->IsTraversing() || pxMovement->IsStartRequested()))
        return;
    ZT_SuspiciousSearch_ClientFacts xFacts;
    ZT_SuspiciousSearch_ClientFacts const* const pxFacts = ClientFacts(xFacts);
    // The dressing sequence does not hold him up, since the facing state starts that animation
    // afresh. Any other sequence is allowed to end first, and meanwhile the angle is kept turned
    // to the root.
    if (!pxFacts || pxFacts->uPlayingSequence == 0 || pxFacts->uPlayingSequence == SuspiciousLocal::kuDressingSequence)
        SwitchToState(FaceSearchRoot);
    else
        m_pxActorBrain->SetAndSendAIBehaviourDressingAngleToClient(AngleTo(m_xRoot));
}

void Search::RegisterContainerStateChange()
{
    ZT_SuspiciousSearch_Investigation xInvestigation;
    bool const bInvestigation = FindInvestigation(xInvestigation);
    Tolva_Message* pxMessage = Tolva_Network::CreateMessage(kusMessageContainerStateChange, 8, 0, nullptr);
    // A message without room for the 8 bytes written below goes back to the network layer and is
    // then treated as if none had been created.
    if (pxMessage && (!pxMessage->pData || pxMessage->uDataSize < 8))
    {
        Tolva_Network::DestroyMessage(pxMessage);
        pxMessage = nullptr;
    }
    if (pxMessage)
    {
        // Cleared first, so the kind reads as 0 when there is no container to describe.
        std::memset(pxMessage->pData, 0, 8);
        if (bInvestigation && xInvestigation.uContainerGuid != 999u)
        {
            // The payload is two 32-bit words, the kind at offset 0 and the actor's guid at offset
            // 4. The receiving side has to read the same layout.
            unsigned int const uKind =
                xInvestigation.uContainerClassHash == SuspiciousLocal::kuContainerSolidKind ? 0x766B9619u : Tolva_GetHashID("Solid");
            std::memcpy(pxMessage->pData, &uKind, sizeof(uKind));
        }
        // The container's state change, from this actor, for its server and client halves.
        unsigned int const uActor = Actor();
        std::memcpy(static_cast<unsigned char*>(pxMessage->pData) + 4, &uActor, sizeof(uActor));
        pxMessage->uEntityGuid = xInvestigation.uContainerGuid;
        pxMessage->uTargetGuid = TOLVA_MSGTARGET_SERVER_AND_CLIENTS;
        pxMessage->bGuaranteed = true;
    }
    if (bInvestigation)
        Kovo_Project_System::RegisterContainerAIReactionCompleted(xInvestigation.uContainerGuid);
    // From an empty pool there is no message: the reaction still completes,
    // nothing is sent.
    if (pxMessage)
        Tolva_Network::Send(pxMessage, true, true);
}

int Search::GetContainerReactionBehaviourDressingAnim() const
{
    ZT_SuspiciousSearch_Investigation xInvestigation;
    // Animation 32 is meant for standing exactly at the container, so it needs the unmoved spot
    // and one of the two known kinds.
    if (FindInvestigation(xInvestigation) && !m_bRootMoved && xInvestigation.uContainerGuid != 999u &&
        SuspiciousLocal::IsContainerKind(xInvestigation.uContainerClassHash))
        return 32;
    return 18;
}

// ---------------------------------------------------------------------------
// Saved state.

bool Search::ReadFields(Tolva_Chunk_Stream& rxStream, unsigned int uVersion, Saved& rxSaved)
{
    // Everything is read into the caller's Saved and nothing into the behaviour, so a record that
    // ends early leaves the running state untouched. The order of the reads is the file format and
    // must not change; fields missing from an older version keep the defaults of Saved.
    Tolva_RecordReader xIn(rxStream);
    auto const Vector = [&xIn](Tolva_Vector_3& rxV) { return xIn.Read(rxV.x) && xIn.Read(rxV.y) && xIn.Read(rxV.z); };
    if (!Vector(rxSaved.xRoot) || (uVersion >= 4 && !Vector(rxSaved.xRootCopy)) || !Vector(rxSaved.xSearchPosition))
        return false;
    // Version 11 alone carries 4 more bytes in front of the direction, which are passed over.
    if ((uVersion == 11 && !xIn.Skip(4)) || (uVersion >= 1 && !Vector(rxSaved.xSearchDirection)))
        return false;
    if (!xIn.Read(rxSaved.iState) || !xIn.Read(rxSaved.uReserved))
        return false;
    if (uVersion >= 15)
    {
        // From version 15 the idle timer is part of the record. Older ones have just the other two
        // timers, from version 2, and the moved flag, from version 3.
        if (!xIn.Read(rxSaved.fIdleTimer) || !xIn.Read(rxSaved.fReturnLookTimer) || !xIn.Read(rxSaved.fSearchBarkTimer) ||
            !xIn.ReadBool(rxSaved.bRootMoved))
            return false;
    }
    else if ((uVersion >= 2 && (!xIn.Read(rxSaved.fReturnLookTimer) || !xIn.Read(rxSaved.fSearchBarkTimer))) ||
             (uVersion >= 3 && !xIn.ReadBool(rxSaved.bRootMoved)))
        return false;
    // Counts the words that older versions stored here and that are no longer used. Version 12 has
    // two, so 8 bytes are skipped, version 13 has one, and version 14 none. Without the skip, the
    // lock and all that follows would be read from the wrong place.
    unsigned int uDropped = (uVersion >= 5 && uVersion <= 12 ? 1u : 0u) + (uVersion >= 5 && uVersion <= 13 ? 1u : 0u);
    if ((uDropped != 0 && !xIn.Skip(uDropped * 4u)) || (uVersion >= 6 && !xIn.Read(rxSaved.uLock)))
        return false;
    // The same again for the words behind the lock: one in version 7, two in version 8.
    uDropped = (uVersion == 7 || uVersion == 8 ? 1u : 0u) + (uVersion == 8 ? 1u : 0u);
    if ((uDropped != 0 && !xIn.Skip(uDropped * 4u)) ||
        (uVersion >= 17 && (!xIn.Read(rxSaved.fWaitElapsed) || !xIn.Read(rxSaved.fWaitInterval))) ||
        (uVersion >= 10 && !xIn.ReadBool(rxSaved.bContainerReactionStarted)))
        return false;
    // The attractor reads from the stream by itself, so the reader's state is checked first;
    // otherwise it would go on from a record that has already run short.
    if (uVersion >= 12 && (!xIn.IsOk() || !rxSaved.xAttractor.Read(rxStream)))
        return false;
    // A new reader takes over where the attractor's own read left the stream. Before version 16
    // there is no cause, and the default stays.
    return uVersion < 16 || Tolva_RecordReader(rxStream).Read(rxSaved.iCause);
}

bool Search::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return ZT_WeaponActions_RefuseRecord(eStart == READ_SKIP, "Saved suspicious search", uVersion, kuVersion);
    Saved xSaved;
    if (!ReadFields(rxStream, uVersion, xSaved))
    {
        Tolva_CommandConsole::Printf("Saved suspicious search (version %u): the record is cut short\n", uVersion);
        return false;
    }
    // The number is checked before it is cast to UpdateState below, so a damaged record cannot put
    // the state machine into a state it does not have.
    if (xSaved.iState < None || xSaved.iState >= NUM_STATES)
    {
        Tolva_CommandConsole::Printf("Saved suspicious search: state %d is not known\n", xSaved.iState);
        return false;
    }
    // Only from here on is the behaviour changed, once the whole record has been read and its
    // state accepted.
    m_xRoot = xSaved.xRoot;
    m_xRootCopy = xSaved.xRootCopy;
    m_xSearchPosition = xSaved.xSearchPosition;
    m_xSearchDirection = xSaved.xSearchDirection;
    // Assigned directly and not through SwitchToState, so loading plays no animation, speaks no
    // line and asks for no path.
    m_eState = static_cast<UpdateState>(xSaved.iState);
    m_uReserved = xSaved.uReserved;
    m_fIdleTimer = xSaved.fIdleTimer;
    m_fReturnLookTimer = xSaved.fReturnLookTimer;
    m_fSearchBarkTimer = xSaved.fSearchBarkTimer;
    m_bRootMoved = xSaved.bRootMoved;
    m_uLock = xSaved.uLock;
    m_fWaitElapsed = xSaved.fWaitElapsed;
    m_fWaitInterval = xSaved.fWaitInterval;
    m_bContainerReactionStarted = xSaved.bContainerReactionStarted;
    m_xAttractor = xSaved.xAttractor;
    m_iCause = xSaved.iCause;
    return true;
}

void Search::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The fields have to go out in the order in which ReadFields takes them for its newest
    // version. A field added or removed here needs a higher kuVersion and a matching branch there,
    // or older saves will be misread.
    WriteActionRecord(rxStream, kuVersion);
    for (Tolva_Vector_3 const* pxVector : {&m_xRoot, &m_xRootCopy, &m_xSearchPosition, &m_xSearchDirection})
        rxStream << pxVector->x << pxVector->y << pxVector->z;
    rxStream << static_cast<int>(m_eState) << m_uReserved << m_fIdleTimer << m_fReturnLookTimer << m_fSearchBarkTimer << m_bRootMoved
             << m_uLock << m_fWaitElapsed << m_fWaitInterval << m_bContainerReactionStarted << m_xAttractor << m_iCause;
}
