/*
 * Makes an actor look at, dive from or cower before a grenade or an artillery strike, then
 * recover. PerFrameUpdate first checks the actor, then lets Detect choose a danger while none is
 * held, and RunStep runs the current state. States change through SetState, which also does the
 * entry work, such as starting the escape search or finishing the node. The chosen danger is kept
 * as a guid or a fixed artillery position, and the states ask GetReactionPosition for it. Cleanup
 * undoes the reaction and can run more than once: on finishing, on deactivation and in the
 * destructor.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_ReactToGrenade.h"

#include "Project/Kovo/Behaviour/Kovo_BehaviourParams.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Maths.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Grenade_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Functors.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>

namespace ZT_Behaviour_BTA_ReactToGrenade_Local
{
namespace
{
// Caps the state steps of one update; the loop normally ends earlier, when a step leaves the state
// unchanged.
constexpr unsigned int kuMaxStepsPerUpdate = 16;

Tolva_Vector_3 Horizontal(Tolva_Vector_3 const& rxVector) { return {rxVector.x, 0.0f, rxVector.z}; }

// A vector with no horizontal part gives the zero vector, which avoids normalising a zero length.
Tolva_Vector_3 HorizontalUnit(Tolva_Vector_3 const& rxVector)
{
    Tolva_Vector_3 const xFlat = Horizontal(rxVector);
    return xFlat.MagnitudeSqd() > 0.0f ? xFlat.GetNormalised() : Tolva_Vector_3();
}

void WriteVector(Tolva_Chunk_Stream& rxStream, Tolva_Vector_3 const& rxVector) { rxStream << rxVector.x << rxVector.y << rxVector.z; }

bool IsFinite(Tolva_Vector_3 const& rxVector)
{
    return std::isfinite(rxVector.x) && std::isfinite(rxVector.y) && std::isfinite(rxVector.z);
}
} // namespace
} // namespace ZT_Behaviour_BTA_ReactToGrenade_Local

ZT_Behaviour_BTA_ReactToGrenade::~ZT_Behaviour_BTA_ReactToGrenade() { Cleanup(); }

Kovo_Project_Brain* ZT_Behaviour_BTA_ReactToGrenade::ProjectBrain() const
{
    return dynamic_cast<Kovo_Project_Brain*>(&GetBrain());
}

// ---- Life cycle ---------------------------------------------------------------------------------

bool ZT_Behaviour_BTA_ReactToGrenade::Activate()
{
    bool const bActivated = Kovo_Behaviour_BTA_Base::Activate();
    Kovo_BehaviourParams const* const pxParams = GetParams();
    // With missing or foreign params the node returns here, before its fields are reset or the
    // actor is disturbed.
    if (!pxParams || !pxParams->IsBaseOrDerivativeOf(kuTypeID))
        return false;
    // 999 stands for no guid. The state is assigned directly because SetState(REACT_DONE) would
    // finish the node as it starts.
    m_uArtilleryGuid = 999;
    m_bArtilleryMode = false;
    m_eState = REACT_DONE;
    m_uGrenadeGuid = 999;
    if (Kovo_Project_Brain* const pxBrain = ProjectBrain())
        ZT_Grenade_Neighbours::Get().StopFiringAndLeaveCover(*pxBrain);
    // A random share of the longest delay, so a draw of 0.5 waits half of it. Analyse tests this
    // time just before a dive; cowering does not wait for it.
    m_fAnalyseAfter = Tolva_Timers::GetLocalScaledTime() + kfMaxReactionDelay * GetRandomGenerator().GetUnitFloat();
    return bActivated;
}

void ZT_Behaviour_BTA_ReactToGrenade::Deactivate()
{
    Kovo_Behaviour_BTA_Base::Deactivate();
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    ZT_Grenade_Neighbours& rxWorld = ZT_Grenade_Neighbours::Get();
    // Passing null stops whatever search the movement runs, while Cleanup below stops and destroys
    // this node's own.
    if (pxBrain)
        rxWorld.StopSearch(*pxBrain, nullptr);
    Cleanup();
    if (pxBrain && !rxWorld.IsWeaponDrawn(*pxBrain))
        rxWorld.DrawWeapon(*pxBrain);
}

void ZT_Behaviour_BTA_ReactToGrenade::ReleaseEscapeSearch()
{
    // The pointer is cleared after the destroy, so the repeated calls from SetState, Cleanup and
    // BeginAnalyse find nothing to do.
    if (!m_pxAwayFunctor)
        return;
    // The movement must let go of a search it still runs before it goes.
    if (Kovo_Project_Brain* const pxBrain = ProjectBrain())
        ZT_Grenade_Neighbours::Get().StopSearch(*pxBrain, m_pxAwayFunctor);
    GetBrain().DestroyNavigationFunctor(m_pxAwayFunctor);
    m_pxAwayFunctor = nullptr;
}

// Leaves m_bArtilleryMode and the artillery position as they are; Activate resets the mode.
void ZT_Behaviour_BTA_ReactToGrenade::Cleanup()
{
    if (Kovo_Project_Brain* const pxBrain = ProjectBrain())
    {
        pxBrain->SetReactingToGrenade(false);
        ZT_Grenade_Neighbours::Get().CancelDressing(*pxBrain);
    }
    m_uGrenadeGuid = m_uArtilleryGuid = 999;
    ReleaseEscapeSearch();
    m_xDiveDirection = Tolva_Vector_3();
}

// ---- The update -----------------------------------------------------------------------------------

void ZT_Behaviour_BTA_ReactToGrenade::PerFrameUpdate(float fTimeStep)
{
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    if (IsFinished() || !pxBrain)
        return;
    ZT_Grenade_Neighbours& rxWorld = ZT_Grenade_Neighbours::Get();
    ZT_Grenade_Neighbours::Actor xActor;
    // An actor that can't be read, has stance 3 or has its reactions barred ends the node at once,
    // whatever state it is in.
    if (!rxWorld.GetActor(*pxBrain, xActor) || xActor.iStance == 3 || xActor.bReactionsBarred)
    {
        SetState(REACT_DONE);
        return;
    }
    // Once in artillery mode the node no longer listens for sounds. The flag latches when a strike
    // has been counted, so Recover can tell a barrage that has ended from one that has not begun.
    if (m_bArtilleryMode)
    {
        if (rxWorld.GetNumArtilleryStrikes() > 0)
            m_bArtilleryActive = true;
    }
    else if (m_uGrenadeGuid == 999 && !Detect(*pxBrain, xActor.xPosition))
        return;
    RunStep(*pxBrain, fTimeStep);
}

// Returns true when RunStep should go on this frame. False is returned only on the frame that
// enters REACT_RECOVER, so the recovery step first runs on the next update.
bool ZT_Behaviour_BTA_ReactToGrenade::Detect(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxOwn)
{
    ZT_Grenade_Neighbours& rxWorld = ZT_Grenade_Neighbours::Get();
    ZT_Grenade_Neighbours::Sound xGrenade;
    ZT_Grenade_Neighbours::Sound xArtillery;
    unsigned int const uOwner = rxBrain.GetOwnerGuid();
    bool const bGrenade = rxWorld.GetMostRecentSound(uOwner, kuGrenadeSound, xGrenade);
    bool const bArtillery = rxWorld.GetMostRecentSound(uOwner, kuArtillerySound, xArtillery);
    // With both sounds present the smaller fTime wins, and equal times go to the grenade.
    if (bArtillery && (!bGrenade || xArtillery.fTime < xGrenade.fTime))
    {
        if ((xArtillery.xPosition - rxOwn).MagnitudeSqd() < kfArtilleryRangeSq)
        {
            // Mode and position are set before SetState because entering REACT_ANALYSE barks and
            // asks for the danger's position at once.
            m_bArtilleryMode = true;
            m_xArtilleryPosition = xArtillery.xPosition;
            m_uArtilleryGuid = xArtillery.uSource;
            SetState(REACT_ANALYSE);
            m_fLookTimer = 0.0f;
            return true;
        }
    }
    else if (bGrenade)
    {
        float fRange = rxWorld.GetHearingRange(rxBrain, kuGrenadeSound);
        // Written as a negated comparison so that zero, a negative range and NaN all take the
        // default.
        if (!(fRange > 0.0f))
            fRange = kfDefaultHearingRange;
        if ((xGrenade.xPosition - rxOwn).MagnitudeSqd() < fRange * fRange && DetectGrenade(rxBrain, rxOwn, xGrenade.uSource))
            return true;
    }
    // Nothing to react to.
    if (m_eState != REACT_RECOVER && m_eState != REACT_WAIT_RECOVERY)
    {
        SetState(REACT_RECOVER);
        return false;
    }
    return true;
}

// False means the source is no projectile that AI avoids, and Detect then moves towards recovery.
// True does not always mean a grenade was taken: for a distant friendly one the guid stays 999, so
// detection runs again on the next update.
bool ZT_Behaviour_BTA_ReactToGrenade::DetectGrenade(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxOwn, unsigned int uSource)
{
    ZT_Grenade_Neighbours& rxWorld = ZT_Grenade_Neighbours::Get();
    ZT_Grenade_Neighbours::Projectile xProjectile;
    if (!rxWorld.FindProjectile(uSource, xProjectile) || !xProjectile.bAvoidedByAI)
        return false;
    unsigned int const uOwner = rxBrain.GetOwnerGuid();
    // A friend's grenade far enough away is no danger: nothing changes.
    if (rxWorld.AreFriends(xProjectile.uOwner, uOwner) && (xProjectile.xPosition - rxOwn).MagnitudeSqd() >= kfFriendlyIgnoreRangeSq)
        return true;
    // The guid must be stored before the state changes, as the entry work of REACT_ANALYSE and
    // REACT_STOP finds the grenade through it.
    m_uGrenadeGuid = uSource;
    m_fLookTimer = 0.0f;
    ZT_Grenade_Neighbours::Movement xMovement;
    // The order is the priority: a grenade stuck to the owner comes first, then an alert actor
    // skips the look, then a moving one stops before analysing. What is left, an actor neither
    // alert nor moving, looks first.
    if (xProjectile.uStuckTo != 999 && xProjectile.uStuckTo == uOwner)
        SetState(REACT_STICKY);
    else if (rxBrain.GetAnimAlertState() != 0)
        SetState(REACT_ANALYSE);
    else if (rxWorld.GetMovement(rxBrain, xMovement) && xMovement.iTraversalState == 1)
        SetState(REACT_STOP);
    else
        SetState(REACT_LOOK);
    return true;
}

// When the look timer runs out, for instance, SetState starts the search and Analyse already runs
// in the same update. No step leads back to REACT_LOOK, so the time step is taken off its timer
// once per update.
void ZT_Behaviour_BTA_ReactToGrenade::RunStep(Kovo_Project_Brain& rxBrain, float fTimeStep)
{
    // Each state the step changes to runs its own step at once; the bound
    // only guards against a cycle.
    for (unsigned int u = 0; u < ZT_Behaviour_BTA_ReactToGrenade_Local::kuMaxStepsPerUpdate && !IsFinished(); ++u)
    {
        State const eBefore = m_eState;
        switch (m_eState)
        {
        case REACT_LOOK: LookAt(rxBrain, fTimeStep); break;
        case REACT_ANALYSE: Analyse(rxBrain); break;
        case REACT_COWER: PlayDressingThen(rxBrain, kiDressingCower, 0.0f, true, REACT_RECOVER); break;
        case REACT_DIVE:
        {
            // The dive is played at the signed angle from the actor's facing to the stored
            // direction.
            ZT_Grenade_Neighbours::Actor xActor;
            float const fAngle = ZT_Grenade_Neighbours::Get().GetActor(rxBrain, xActor)
                                     ? ZT_Maths::Find2DSignedAngleBetweenTwoVectors(xActor.xFacing, m_xDiveDirection)
                                     : 0.0f;
            PlayDressingThen(rxBrain, kiDressingDive, fAngle, false, REACT_RECOVER);
            break;
        }
        case REACT_STICKY: ReactSticky(rxBrain); break;
        case REACT_RECOVER: Recover(rxBrain); break;
        case REACT_WAIT_RECOVERY: WaitForRecovery(rxBrain); break;
        case REACT_STOP: WaitForStop(rxBrain); break;
        case REACT_DONE: break;
        }
        // An unchanged state means the step is waiting for something, so the rest is left to the
        // next update.
        if (m_eState == eBefore)
            return;
    }
}

// ---- States -----------------------------------------------------------------------------------------

void ZT_Behaviour_BTA_ReactToGrenade::SetState(State eState)
{
    // The search is needed only while analysing. Entering REACT_ANALYSE again does not release it
    // here; BeginAnalyse replaces it.
    if (m_eState == REACT_ANALYSE && eState != REACT_ANALYSE)
        ReleaseEscapeSearch();
    // Assigned before the switch because BeginAnalyse may call SetState itself. A failed search
    // setup, for example, changes REACT_ANALYSE to REACT_COWER inside this call, and a later
    // assignment would overwrite that.
    m_eState = eState;
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    switch (eState)
    {
    case REACT_DONE:
        // Clears the reaction before the node is marked finished, after which PerFrameUpdate
        // returns early.
        Cleanup();
        SetFinished(true);
        break;
    case REACT_LOOK: m_fLookTimer = kfLookTime; break;
    case REACT_ANALYSE:
        if (pxBrain)
            BeginAnalyse(*pxBrain);
        break;
    case REACT_STOP:
    {
        Tolva_Vector_3 xDanger;
        ZT_Grenade_Neighbours::Actor xActor;
        if (!pxBrain)
            break;
        bool const bActor = ZT_Grenade_Neighbours::Get().GetActor(*pxBrain, xActor);
        // The squared length is tested because a danger exactly at the actor's position has no
        // direction to normalise; the stop then gets no facing.
        if (bActor && GetReactionPosition(xDanger) && (xDanger - xActor.xPosition).MagnitudeSqd() > 0.0f)
        {
            Tolva_Vector_3 const xFacing = (xDanger - xActor.xPosition).GetNormalised();
            ZT_Grenade_Neighbours::Get().StopWithAnimation(*pxBrain, &xFacing);
        }
        else
            ZT_Grenade_Neighbours::Get().StopWithAnimation(*pxBrain, nullptr);
        break;
    }
    default: break;
    }
}

// Marks the brain as reacting, barks and starts a search for a way out. It leaves REACT_ANALYSE at
// once if the danger has gone or no functor of the right kind can be made; otherwise Analyse polls
// the search.
void ZT_Behaviour_BTA_ReactToGrenade::BeginAnalyse(Kovo_Project_Brain& rxBrain)
{
    rxBrain.SetReactingToGrenade(true);
    Bark();
    Tolva_Vector_3 xDanger;
    if (!GetReactionPosition(xDanger))
    {
        SetState(REACT_DONE);
        return;
    }
    ZT_Grenade_Neighbours& rxWorld = ZT_Grenade_Neighbours::Get();
    ZT_Grenade_Neighbours::Movement xMovement;
    // No search is started without movement data. The state stays REACT_ANALYSE, and Analyse
    // cowers if the data is still missing.
    if (!rxWorld.GetMovement(rxBrain, xMovement))
        return;
    // A search the movement is still working on, whoever started it, is stopped before the new
    // one.
    if (xMovement.iSearchStatus == Tolva_Navigation::kiStatusWorking)
        rxWorld.StopSearch(rxBrain, nullptr);
    Tolva_Navigation::NavigationFunctor* const pxFunctor = rxBrain.CreateNavigationFunctor(kiEscapeSearchKind);
    // The static_cast below depends on this kind test. A functor of another kind goes back to the
    // brain, since this node keeps no pointer to it.
    if (!pxFunctor || !pxFunctor->IsBaseOrDerivativeOf(kiEscapeSearchKind))
    {
        if (pxFunctor)
            rxBrain.DestroyNavigationFunctor(pxFunctor);
        SetState(REACT_COWER);
        return;
    }
    auto* const pxAway = static_cast<Tolva_Navigation::AwayFromInDirectionPathFindFunctor*>(pxFunctor);
    pxAway->SetTestParams(rxBrain.GetTestParams().Clone());
    pxAway->SetAPParams(rxBrain.GetAPParams().Clone());
    ZT_Grenade_Neighbours::Actor xActor;
    rxWorld.GetActor(rxBrain, xActor);
    Tolva_Vector_3 const xOwn = xActor.xPosition;
    pxAway->SetFromPos(xOwn, xDanger, kfEscapeDistance);
    // Points straight away from the danger on the ground plane. With the actor at (3, 0, 4) and
    // the danger at (0, 1, 0) the difference is (3, -1, 4), flattened to (3, 0, 4), which gives
    // (0.6, 0, 0.8).
    pxAway->m_xPreferredDirection = ZT_Behaviour_BTA_ReactToGrenade_Local::HorizontalUnit(xOwn - xDanger);
    // The old functor must go before the pointer is overwritten, or nothing would be left to
    // destroy it by.
    ReleaseEscapeSearch();
    m_pxAwayFunctor = pxAway;
    rxWorld.StartSearch(rxBrain, pxAway);
}

// Turns the look and the dressing angle to the danger until the timer runs out. The danger's
// position is read again on each call, so a rolling grenade is followed.
void ZT_Behaviour_BTA_ReactToGrenade::LookAt(Kovo_Project_Brain& rxBrain, float fTimeStep)
{
    ZT_Grenade_Neighbours& rxWorld = ZT_Grenade_Neighbours::Get();
    ZT_Grenade_Neighbours::Actor xActor;
    // While the client is busy the timer stands still, so the look keeps its full time.
    if (!rxWorld.GetActor(rxBrain, xActor) || xActor.bClientBusy)
        return;
    Tolva_Vector_3 xDanger;
    if (!GetReactionPosition(xDanger))
    {
        SetState(REACT_DONE);
        return;
    }
    Tolva_Vector_3 const xToDanger = xDanger - xActor.xPosition;
    // A danger at the actor's own position gives no direction, but the timer still runs.
    if (xToDanger.MagnitudeSqd() > 0.0f)
    {
        Tolva_Vector_3 const xDirection = xToDanger.GetNormalised();
        rxBrain.SetLookDirection(xDirection, Kovo_Brain::SetParams{false, kuLookContext});
        rxWorld.SetDressingAngle(rxBrain, ZT_Maths::Find2DSignedAngleBetweenTwoVectors(xActor.xFacing, xDirection));
    }
    m_fLookTimer -= fTimeStep;
    if (m_fLookTimer <= 0.0f)
        SetState(REACT_ANALYSE);
}

// Runs on each update until the search gives an answer. It dives only if the path goes on past the
// look-ahead distance and does not lead towards the danger; a failed search or an unsuitable path
// means cowering.
void ZT_Behaviour_BTA_ReactToGrenade::Analyse(Kovo_Project_Brain& rxBrain)
{
    using namespace ZT_Behaviour_BTA_ReactToGrenade_Local;
    ZT_Grenade_Neighbours& rxWorld = ZT_Grenade_Neighbours::Get();
    Tolva_Vector_3 xDanger;
    if (!GetReactionPosition(xDanger))
    {
        SetState(REACT_DONE);
        return;
    }
    ZT_Grenade_Neighbours::Actor xActor;
    // An actor that is dismounting or on a turret stays in this state and is tested again on the
    // next update.
    if (!rxWorld.GetActor(rxBrain, xActor) || xActor.bDismounting || xActor.bOnTurret)
        return;
    rxWorld.CancelAimMove(rxBrain);
    ZT_Grenade_Neighbours::Movement xMovement;
    if (!rxWorld.GetMovement(rxBrain, xMovement) || xMovement.bFailed ||
        xMovement.iSearchStatus == Tolva_Navigation::kiStatusFailed)
    {
        SetState(REACT_COWER);
        return;
    }
    if (xMovement.iSearchStatus == Tolva_Navigation::kiStatusWorking)
        return;
    Tolva_Vector_3 xAhead;
    bool bReachedEnd = false;
    // A path that ends within the look-ahead distance is too short to escape by, so it counts like
    // no path.
    if (!rxWorld.GetPathAhead(rxBrain, xActor.xPosition, kfEscapeLookAhead, xAhead, bReachedEnd) || bReachedEnd)
    {
        SetState(REACT_COWER);
        return;
    }
    Tolva_Vector_3 const xOwnToDanger = Horizontal(xDanger - xActor.xPosition);
    Tolva_Vector_3 const xOwnToAhead = Horizontal(xAhead - xActor.xPosition);
    // Heights are ignored. With the actor at the origin and the danger at (0, 0, 4), a point ahead
    // at (5, 0, 1) is farther from the danger (34 against 16 squared), but its dot product is 4,
    // so the actor cowers. A point at (3, 0, 0) gives 25 and 0 and is accepted.
    if (Horizontal(xDanger - xAhead).MagnitudeSqd() < xOwnToDanger.MagnitudeSqd() || xOwnToAhead.Dot(xOwnToDanger) > 0.0f)
    {
        SetState(REACT_COWER);
        return;
    }
    // Tested last, so only a dive is held back by the random delay. The path is checked again on
    // each update of the wait.
    if (!(Tolva_Timers::GetLocalScaledTime() > m_fAnalyseAfter))
        return;
    // Copied to a member because the dive step uses it after SetState has released the search.
    m_xDiveDirection = HorizontalUnit(xOwnToAhead);
    SetState(REACT_DIVE);
}

// Asks for the animation on each update until the actor reports an active dressing, and only then
// moves on. Without a client actor it waits in the same state.
void ZT_Behaviour_BTA_ReactToGrenade::PlayDressingThen(Kovo_Project_Brain& rxBrain, int iAnimation, float fAngle, bool bForce,
                                                       State eNext)
{
    ZT_Grenade_Neighbours& rxWorld = ZT_Grenade_Neighbours::Get();
    ZT_Grenade_Neighbours::Actor xActor;
    if (!rxWorld.GetActor(rxBrain, xActor) || !xActor.bClient)
        return;
    rxWorld.PlayDressing(rxBrain, iAnimation, fAngle, bForce);
    // The actor is read a second time because the first copy was taken before the request.
    if (rxWorld.GetActor(rxBrain, xActor) && xActor.bDressingActive)
        SetState(eNext);
}

void ZT_Behaviour_BTA_ReactToGrenade::ReactSticky(Kovo_Project_Brain& rxBrain)
{
    ZT_Grenade_Neighbours& rxWorld = ZT_Grenade_Neighbours::Get();
    ZT_Grenade_Neighbours::Actor xActor;
    if (!rxWorld.GetActor(rxBrain, xActor) || !xActor.bClient)
        return;
    // A stance of 0 or 1 must first be raised. The request is repeated on each update until the
    // stance is above 1, then the change is waited out before the stuck animation starts.
    if (xActor.iStance <= 1)
    {
        rxWorld.Stand(rxBrain);
        return;
    }
    if (xActor.bStanceChanging)
        return;
    PlayDressingThen(rxBrain, kiDressingStuck, 0.0f, false, REACT_COWER);
}

// Holds the dive or cower until the danger is over, then cancels the dressing and waits for it to
// end.
void ZT_Behaviour_BTA_ReactToGrenade::Recover(Kovo_Project_Brain& rxBrain)
{
    ZT_Grenade_Neighbours& rxWorld = ZT_Grenade_Neighbours::Get();
    ZT_Grenade_Neighbours::Projectile xProjectile;
    if (!m_bArtilleryMode)
    {
        // While the grenade's projectile can still be found, the danger lasts.
        if (rxWorld.FindProjectile(m_uGrenadeGuid, xProjectile))
            return;
        // With a threat in sight the node finishes at once instead of waiting for the dressing to
        // end; Cleanup cancels the dressing on that way.
        if (rxWorld.CanSeeThreat(rxBrain))
        {
            SetState(REACT_DONE);
            return;
        }
    }
    else
    {
        // Once a strike has been counted, the barrage is over when the count is back at zero.
        // Before that, it is over when the projectile that made the sound can no longer be found.
        bool const bOver = m_bArtilleryActive ? rxWorld.GetNumArtilleryStrikes() == 0
                                              : !rxWorld.FindProjectile(m_uArtilleryGuid, xProjectile);
        if (!bOver)
            return;
    }
    // The brain stops counting as reacting here, although the node runs on until the dressing
    // ends.
    rxBrain.SetReactingToGrenade(false);
    rxWorld.CancelDressing(rxBrain);
    SetState(REACT_WAIT_RECOVERY);
}

void ZT_Behaviour_BTA_ReactToGrenade::WaitForRecovery(Kovo_Project_Brain& rxBrain)
{
    ZT_Grenade_Neighbours::Actor xActor;
    // An actor that can't be read counts as recovered, so the node can't hang here.
    if (ZT_Grenade_Neighbours::Get().GetActor(rxBrain, xActor) && xActor.bDressingActive)
        return;
    SetState(REACT_DONE);
}

void ZT_Behaviour_BTA_ReactToGrenade::WaitForStop(Kovo_Project_Brain& rxBrain)
{
    ZT_Grenade_Neighbours::Movement xMovement;
    // The actor has stopped only when its traversal state is 0 and no start is pending; a pending
    // start could set it moving again.
    if (!ZT_Grenade_Neighbours::Get().GetMovement(rxBrain, xMovement) || xMovement.iTraversalState != 0 || xMovement.bStartPending)
        return;
    Tolva_Vector_3 xDanger;
    // The position itself is not used, as BeginAnalyse reads it afresh. The call only tests
    // whether the danger outlasted the stop.
    SetState(GetReactionPosition(xDanger) ? REACT_ANALYSE : REACT_DONE);
}

// A grenade gives its current position on each call, artillery the place stored at detection.
// False means the grenade has gone and no artillery stands in for it, which the look, analyse and
// stop steps answer by finishing.
bool ZT_Behaviour_BTA_ReactToGrenade::GetReactionPosition(Tolva_Vector_3& rxPosition) const
{
    ZT_Grenade_Neighbours::Projectile xProjectile;
    if (m_uGrenadeGuid != 999 && ZT_Grenade_Neighbours::Get().FindProjectile(m_uGrenadeGuid, xProjectile))
    {
        rxPosition = xProjectile.xPosition;
        return true;
    }
    if (!m_bArtilleryMode)
        return false;
    rxPosition = m_xArtilleryPosition;
    return true;
}

void ZT_Behaviour_BTA_ReactToGrenade::Bark()
{
    if (Kovo_Project_Brain* const pxBrain = ProjectBrain())
        ZT_Grenade_Neighbours::Get().Bark(*pxBrain, m_bArtilleryMode ? kuArtilleryBark : kuGrenadeBark);
}

// ---- Runtime record ---------------------------------------------------------------------------------

bool ZT_Behaviour_BTA_ReactToGrenade::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace ZT_Behaviour_BTA_ReactToGrenade_Local;
    unsigned int uVersion = 0;
    ReadStart const eStart = StartActionRecord(rxStream, kuRecordVersion, uVersion);
    if (eStart == READ_CUT)
        return false;
    // Version 0 is treated like a skipped version: a line is printed, no field changes and the
    // read succeeds.
    if (eStart == READ_SKIP || uVersion == 0)
    {
        Tolva_CommandConsole::Printf("Grenade reaction state of version %u: versions 1 to %u are read\n", uVersion, kuRecordVersion);
        return true;
    }
    Tolva_RecordReader xIn(rxStream);
    int iState = 0;
    if (!xIn.Read(iState) || !xIn.Read(m_uGrenadeGuid))
        return false;
    // A version 5 record, for example, gives the state, grenade guid, dive direction, artillery
    // mode and artillery position, and stops there. Only version 4 carries one extra byte, which
    // must be skipped to keep the stream in step.
    if (uVersion >= 2 && !xIn.Read(m_xDiveDirection))
        return false;
    if (uVersion >= 3 && (!xIn.ReadBool(m_bArtilleryMode) || !xIn.Read(m_xArtilleryPosition)))
        return false;
    if (uVersion == 4 && !xIn.Skip(1))
        return false;
    if (uVersion >= 6 && !xIn.Read(m_uArtilleryGuid))
        return false;
    if (uVersion >= 7 && !xIn.Read(m_fAnalyseAfter))
        return false;
    // The range is checked before the cast. The state is assigned without SetState, so loading
    // does no entry work: it starts no search, barks nothing and finishes nothing.
    bool const bStateOk = iState >= REACT_DONE && iState <= REACT_STOP;
    m_eState = bStateOk ? static_cast<State>(iState) : REACT_DONE;
    // One value that is not finite resets both vectors and the time. A NaN time would otherwise
    // never pass the test in Analyse and would block the dive for good.
    bool const bValuesOk = IsFinite(m_xDiveDirection) && IsFinite(m_xArtilleryPosition) && std::isfinite(m_fAnalyseAfter);
    if (!bValuesOk)
    {
        m_xDiveDirection = m_xArtilleryPosition = Tolva_Vector_3();
        m_fAnalyseAfter = 0.0f;
    }
    if (!bStateOk || !bValuesOk)
        Tolva_CommandConsole::Printf("Grenade reaction record: state %d or a value out of range, read as the start\n", iState);
    return true;
}

// The order must match the reader's, and the byte that only version 4 has is not written.
// m_bArtilleryActive is not saved; PerFrameUpdate sets it again when it counts a strike.
void ZT_Behaviour_BTA_ReactToGrenade::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    using namespace ZT_Behaviour_BTA_ReactToGrenade_Local;
    WriteActionRecord(rxStream, kuRecordVersion);
    rxStream << static_cast<int>(m_eState) << m_uGrenadeGuid;
    WriteVector(rxStream, m_xDiveDirection);
    rxStream << m_bArtilleryMode;
    WriteVector(rxStream, m_xArtilleryPosition);
    rxStream << m_uArtilleryGuid << m_fAnalyseAfter;
}
static_assert(sizeof(ZT_Behaviour_BTA_ReactToGrenade) <= 1024, "a node fits one pool block");
