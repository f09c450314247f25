/*
 * Drives a background soldier through a numbered state machine: Update re-reads the goal, advances
 * the state timer and hands over to the step for the current state. Paths run through StartPathTo
 * and OnPathStatus, which move on to the state named by their caller, so a search that succeeds at
 * once passes through two states in one call. SwitchToState runs the leaving actions of the old
 * state before the entry actions of the new one. The pause, the shot timer and the shooting
 * duration are shared between the advancing and shooting steps and are handed over in LeaveState.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SceneryActor/ZT_Behaviour_BTA_SceneryAttacker.h"

#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"

#include <vector>

namespace ZT_SceneryAttacker_Local
{
// Distances here are in metres and times in seconds. Setting the state timer back to 13 rather
// than 0 shortens the next wait: 30 - 13 = 17 s instead of 30.
constexpr float kfAdvanceArrival = 1.0f;
constexpr float kfCoverArrival = 2.0f;
constexpr float kfAdvanceStopAfter = 30.0f;
constexpr float kfAdvanceTimerBack = 13.0f;
constexpr float kfStopToShootLimit = 6.0f;
constexpr int kiStand = 2;
} // namespace ZT_SceneryAttacker_Local

// For draws from 0 to 1 this gives 10 to 25 s; a draw of 0.5 gives 17.5 s.
float ZT_Behaviour_BTA_SceneryAttacker::DrawShootDuration() { return 10.0f + 15.0f * ZT_Scenery_Neighbours::Get().DrawUnit(); }

bool ZT_Behaviour_BTA_SceneryAttacker::Activate()
{
    Kovo_Behaviour_BTA_Base::Activate();
    ZT_Scenery_Neighbours& rxWorld = ZT_Scenery_Neighbours::Get();
    unsigned int const uOwner = GetBrain().GetOwnerGuid();
    if (!m_pxBrain || !rxWorld.GetGoal(uOwner).bSquad)
    {
        Finish(true);
        return true;
    }
    // A squad without a goal volume finishes the node inside ReadGoal. The rest of the activation
    // still runs, and Update then returns on its IsFinished test.
    ReadGoal();
    rxWorld.SetAimingState(uOwner, 2);
    float const fStop = 10.0f + 15.0f * rxWorld.DrawUnit();
    // Kept squared because UpdateAdvancing compares it with a squared distance: a draw of 0.5
    // gives 17.5 m, stored as 306.25.
    m_fStopDistanceSq = fStop * fStop;
    Tolva_Vector_3 xAt;
    GetBrain().GetPosition(xAt);
    m_bHasRegion = rxWorld.GetNearestRegion(*m_pxBrain, xAt, m_uRegion);
    // Without a navigation region near the actor the activation itself is refused, unlike the
    // missing squad above, which activates and finishes.
    return m_bHasRegion;
}

void ZT_Behaviour_BTA_SceneryAttacker::Deactivate()
{
    // The claim goes back first, then the movement work is stopped before the search's functor is
    // released.
    ReleaseCover();
    if (m_pxBrain)
        ZT_Scenery_Neighbours::Get().StopMovementWork(*m_pxBrain);
    ReleasePath();
    ZT_Scenery_Neighbours::Get().SetAimingState(GetBrain().GetOwnerGuid(), 0);
    Kovo_Behaviour_BTA_Base::Deactivate();
}

// ---- Choices ------------------------------------------------------------------------------------

void ZT_Behaviour_BTA_SceneryAttacker::SelectTarget()
{
    ZT_Scenery_Neighbours& rxWorld = ZT_Scenery_Neighbours::Get();
    unsigned int const uOwner = GetBrain().GetOwnerGuid();
    m_xShooting.ChooseAtRandom(rxWorld, rxWorld.GetAllegiance(uOwner), false, Tolva_Vector_3{}, -1.0f);
}

// Keeps the nearest point that passes the filters; of two equally near points the first in the
// list stays. The limits are squared, so 80 and 2500 mean roughly 8.9 m and 50 m.
bool ZT_Behaviour_BTA_SceneryAttacker::SelectCoverPoint()
{
    ZT_Scenery_Neighbours& rxWorld = ZT_Scenery_Neighbours::Get();
    std::vector<ZT_Scenery_Neighbours::CoverPoint> axCover;
    rxWorld.GetCoverPoints(axCover);
    Tolva_Vector_3 xAt;
    GetBrain().GetPosition(xAt);
    ZT_Scenery_Neighbours::CoverPoint const* pxBest = nullptr;
    float fBest = 0.0f;
    for (ZT_Scenery_Neighbours::CoverPoint const& rxCover : axCover)
    {
        float const fDistance = (rxCover.xPosition - xAt).MagnitudeSqd();
        if (rxCover.bDisabled || fDistance < kfMinCoverDistanceSq || fDistance > kfMaxCoverDistanceSq)
            continue;
        // A point that carries no region passes here; only a known, different region rules it out.
        if (rxCover.bHasRegion && (!m_bHasRegion || rxCover.uRegion != m_uRegion))
            continue;
        // The distance test comes first, so the volume is asked only about points that would beat
        // the best so far.
        if ((pxBest && fDistance >= fBest) || rxWorld.VolumeContains(m_uVolume, rxCover.xPosition))
            continue;
        pxBest = &rxCover;
        fBest = fDistance;
    }
    if (!pxBest)
        return false;
    // pxBest points into axCover, so the claim has to copy what it needs before this method
    // returns.
    ClaimCover(*pxBest);
    return true;
}

// ---- States -------------------------------------------------------------------------------------

void ZT_Behaviour_BTA_SceneryAttacker::StartPathTo(float fArrival, int iNext)
{
    int iStatus = 0;
    // m_pxPath is about to be overwritten, so a functor still held must go back first.
    ReleasePath();
    m_pxPath = ZT_Scenery_Neighbours::Get().StartPath(*m_pxBrain, m_xDestination, fArrival, kfWalkSpeed, iStatus);
    // Set before the status is handled, because OnPathStatus may move it on to PATH_MOVING or
    // PATH_NONE in this same call.
    m_iPathState = PATH_WAITING;
    OnPathStatus(iStatus, iNext);
}

void ZT_Behaviour_BTA_SceneryAttacker::OnPathStatus(int iStatus, int iNext)
{
    if (iStatus == 2)
        return;
    if (iStatus != 1)
    {
        ReleasePath();
        m_iPathState = PATH_NONE;
        Finish(true);
        return;
    }
    // The traversal is started while the search's functor is still held; only then is the functor
    // given back.
    ZT_Scenery_Neighbours::Get().StartTraversal(*m_pxBrain);
    m_iPathState = PATH_MOVING;
    ReleasePath();
    SwitchToState(iNext);
}

// Leaving the advance with a firing stop drawn pauses the walk, and leaving the shooting state
// resumes it. Arriving at cover starts a new shooting spell instead.
void ZT_Behaviour_BTA_SceneryAttacker::LeaveState(int iState)
{
    ZT_Scenery_Neighbours& rxWorld = ZT_Scenery_Neighbours::Get();
    if (iState == 5 && rxWorld.IsMovementPaused(*m_pxBrain))
        rxWorld.PauseMovement(*m_pxBrain, false);
    else if (iState == 4)
    {
        m_fShotTimer = 0.0f;
        m_fShootDuration = DrawShootDuration();
    }
    else if (iState == 2 && m_bStopToShoot)
        rxWorld.PauseMovement(*m_pxBrain, true);
}

void ZT_Behaviour_BTA_SceneryAttacker::SwitchToState(int iState)
{
    using namespace ZT_SceneryAttacker_Local;
    ZT_Scenery_Neighbours& rxWorld = ZT_Scenery_Neighbours::Get();
    unsigned int const uOwner = GetBrain().GetOwnerGuid();
    // Choosing a target again re-enters the shooting state without leaving
    // it: a stop to fire stays paused until it ends.
    if (m_iState != iState)
        LeaveState(m_iState);
    // Stored before the entry actions, since a path that is ready at once calls SwitchToState
    // again from inside them and must find this state as the one to leave.
    m_iState = iState;
    switch (iState)
    {
    case 1:
        // The destination is copied here once. Update keeps refreshing the volume position, but a
        // walk already under way still heads for this copy.
        m_xDestination = m_xVolumePosition;
        StartPathTo(kfAdvanceArrival, 2);
        break;
    case 3:
        if (!SelectCoverPoint())
        {
            SwitchToState(1);
            return;
        }
        StartPathTo(kfCoverArrival, 4);
        break;
    case 5:
        // The look point must be set before this state is entered: ClaimCover does it on the cover
        // route, UpdateAdvancing on a firing stop. Entering again restarts the firing and picks a
        // new target but leaves m_fShotTimer alone, so changing targets never prolongs the spell.
        m_pxBrain->SetLookPosition(m_xLookPoint, Kovo_Brain::s_xStandardSetParams);
        rxWorld.SetStance(uOwner, kiCrouch);
        rxWorld.SetCoverFlag(uOwner, false);
        m_xShooting.Begin(rxWorld);
        SelectTarget();
        break;
    case 6:
        rxWorld.RequestDamage(uOwner, kfSelfDamage);
        break;
    default:
        break;
    }
}

void ZT_Behaviour_BTA_SceneryAttacker::UpdateAdvancing()
{
    using namespace ZT_SceneryAttacker_Local;
    ZT_Scenery_Neighbours& rxWorld = ZT_Scenery_Neighbours::Get();
    Tolva_Vector_3 xAt;
    GetBrain().GetPosition(xAt);
    // The walk may end well short of the goal: with a stop distance of 20 m, a squared distance of
    // 399 is below 400 and ends it.
    if (rxWorld.IsMovementFinished(*m_pxBrain) || (m_xDestination - xAt).MagnitudeSqd() < m_fStopDistanceSq)
    {
        SwitchToState(6);
        return;
    }
    // The state timer counts from the first update and also runs during the path search and while
    // shooting, so this is not purely walking time.
    if (m_fStateTimer <= kfAdvanceStopAfter)
        return;
    m_fStateTimer = kfAdvanceTimerBack;
    if (m_bStopToShoot && rxWorld.DrawUnit() > 0.5f)
    {
        m_fShotTimer = 0.0f;
        m_fShootDuration = DrawShootDuration();
        m_xLookPoint = m_xVolumePosition;
        SwitchToState(5);
    }
    // Reached only when the timer has run out, so a soldier drawn to crouch walks upright until
    // then. After a switch to shooting the stance is already crouched and nothing changes.
    unsigned int const uOwner = GetBrain().GetOwnerGuid();
    if (m_bCrouch && rxWorld.GetStance(uOwner) == kiStand)
        rxWorld.SetStance(uOwner, kiCrouch);
}

void ZT_Behaviour_BTA_SceneryAttacker::UpdateShooting(float fTimeStep)
{
    m_fShotTimer += fTimeStep;
    if (m_bStopToShoot && m_fShotTimer > ZT_SceneryAttacker_Local::kfStopToShootLimit)
    {
        // Cleared before the switch. The flag is set only in state 0, which is not entered again,
        // so a node makes at most one firing stop, and leaving the advance later does not pause
        // the walk.
        m_bStopToShoot = false;
        SwitchToState(2);
    }
    else if (m_fShotTimer > m_fShootDuration)
        SwitchToState(6);
    else if (m_xShooting.Update(*m_pxBrain, fTimeStep, m_xLookPoint, true))
        SwitchToState(5);
}

void ZT_Behaviour_BTA_SceneryAttacker::Update(float fTimeStep)
{
    if (IsFinished() || !ReadGoal())
        return;
    m_fStateTimer += fTimeStep;
    ZT_Scenery_Neighbours& rxWorld = ZT_Scenery_Neighbours::Get();
    switch (m_iState)
    {
    case 0:
        // With evenly spread draws, about 30% try for cover, and of those that advance 40% may
        // stop to fire and half crouch. An advance forced by a lack of cover skips these draws and
        // keeps both flags as they were.
        if (rxWorld.DrawUnit() > 0.7f)
            SwitchToState(3);
        else
        {
            m_bStopToShoot = rxWorld.DrawUnit() > 0.6f;
            m_bCrouch = rxWorld.DrawUnit() > 0.5f;
            SwitchToState(1);
        }
        break;
    case 1:
        OnPathStatus(rxWorld.PollPath(*m_pxBrain), 2);
        break;
    case 2:
        UpdateAdvancing();
        break;
    case 3:
        OnPathStatus(rxWorld.PollPath(*m_pxBrain), 4);
        break;
    case 4:
        if (rxWorld.IsMovementFinished(*m_pxBrain))
            SwitchToState(5);
        break;
    case 5:
        UpdateShooting(fTimeStep);
        break;
    default:
        break;
    }
}
