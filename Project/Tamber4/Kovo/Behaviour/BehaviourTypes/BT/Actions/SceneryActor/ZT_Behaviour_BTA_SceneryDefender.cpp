/*
 * Takes a background soldier to a cover point in the goal volume and keeps him firing from there.
 * Update refreshes the goal, resumes a node that was just read, and then runs one step for the
 * current state. While taking cover, m_iPathState separates choosing a point (0) from polling its
 * search (1), and a ready path moves the node on to walking. SwitchToState sets up each state, and
 * switching to defending again is how a new target and burst are chosen.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SceneryActor/ZT_Behaviour_BTA_SceneryDefender.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/SceneryActor/ZT_BehaviourParams_BTA_Scenery.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"

#include <algorithm>
#include <vector>

namespace ZT_SceneryDefender_Local
{
constexpr float kfCoverArrival = 0.5f;
constexpr int kiPlayerTeam = 1;
} // namespace ZT_SceneryDefender_Local

bool ZT_Behaviour_BTA_SceneryDefender::Activate()
{
    bool const bBase = Kovo_Behaviour_BTA_Base::Activate();
    ZT_Scenery_Neighbours& rxWorld = ZT_Scenery_Neighbours::Get();
    unsigned int const uOwner = GetBrain().GetOwnerGuid();
    ZT_Scenery_Neighbours::Goal const xGoal = rxWorld.GetGoal(uOwner);
    if (!m_pxBrain || !xGoal.bSquad)
    {
        Finish(true);
        return true;
    }
    TakeSettings();
    m_uVolume = xGoal.uVolumeGuid;
    // Failure is reported through Finish rather than the return value, so the node counts as
    // activated and Update does nothing more.
    if (!xGoal.bVolume || !bBase)
        Finish(true);
    return true;
}

// Movement work is stopped only while a search is pending; once the walk has started the functor
// is already back and m_pxPath is null.
void ZT_Behaviour_BTA_SceneryDefender::Deactivate()
{
    ReleaseCover();
    // A search still pending goes back too (the functor is this node's).
    if (m_pxBrain && m_pxPath)
        ZT_Scenery_Neighbours::Get().StopMovementWork(*m_pxBrain);
    ReleasePath();
    m_iPathState = 0;
    Kovo_Behaviour_BTA_Base::Deactivate();
}

// Takes the nearest point that is neither disabled nor taken; on equal distances the first in the
// list stays.
bool ZT_Behaviour_BTA_SceneryDefender::SelectCoverPoint()
{
    ZT_Scenery_Neighbours& rxWorld = ZT_Scenery_Neighbours::Get();
    std::vector<ZT_Scenery_Neighbours::CoverPoint> axCover;
    rxWorld.GetVolumeCoverPoints(m_uVolume, axCover);
    Tolva_Vector_3 xAt;
    GetBrain().GetPosition(xAt);
    ZT_Scenery_Neighbours::CoverPoint const* pxBest = nullptr;
    float fBest = 0.0f;
    for (ZT_Scenery_Neighbours::CoverPoint const& rxCover : axCover)
    {
        float const fDistance = (rxCover.xPosition - xAt).MagnitudeSqd();
        // An occupied point still counts as free when its guid is in m_auUnheldClaims, which lets
        // a restored node take back its own earlier claim.
        bool const bTaken = rxCover.bOccupied && std::find(m_auUnheldClaims.begin(), m_auUnheldClaims.end(), rxCover.uGuid) == m_auUnheldClaims.end();
        if (rxCover.bDisabled || bTaken || (pxBest && fDistance >= fBest))
            continue;
        pxBest = &rxCover;
        fBest = fDistance;
    }
    // The exemption lasts for one selection, successful or not; afterwards occupied points are
    // taken again without exception.
    m_auUnheldClaims.clear();
    if (!pxBest)
        return false;
    ClaimCover(*pxBest);
    return true;
}

void ZT_Behaviour_BTA_SceneryDefender::SelectTarget()
{
    ZT_Scenery_Neighbours& rxWorld = ZT_Scenery_Neighbours::Get();
    unsigned int const uOwner = GetBrain().GetOwnerGuid();
    unsigned int const uAllegiance = rxWorld.GetAllegiance(uOwner);
    if (rxWorld.GetTeamValue(uOwner) == ZT_SceneryDefender_Local::kiPlayerTeam)
    {
        Tolva_Vector_3 xPlayer;
        // The distance is measured from the player's actor, not from this one. Without a player
        // position no choice is made and the earlier target stays.
        if (rxWorld.GetPlayerActorPosition(xPlayer))
            m_xShooting.ChooseNearest(rxWorld, uAllegiance, true, xPlayer);
        return;
    }
    Tolva_Vector_3 xAt;
    GetBrain().GetPosition(xAt);
    m_xShooting.ChooseAtRandom(rxWorld, uAllegiance, true, xAt, m_fRangeSq);
}

void ZT_Behaviour_BTA_SceneryDefender::SwitchToState(int iState)
{
    using namespace ZT_SceneryDefender_Local;
    ZT_Scenery_Neighbours& rxWorld = ZT_Scenery_Neighbours::Get();
    unsigned int const uOwner = GetBrain().GetOwnerGuid();
    // Tests the old state, so it must run before m_iState is overwritten. A soldier who walked
    // arrives from state 1 and is not placed again.
    if (m_iState == 0 && iState == 2 && m_bHoldPosition)
    {
        // The aim is raised by 1 m at the look point: for a point 100 m ahead along z the
        // direction is (0, 1, 100) before normalising, a tilt of about half a degree.
        Tolva_Vector_3 xToward = m_xLookPoint + Tolva_Vector_3{0.0f, 1.0f, 0.0f} - m_xDestination;
        xToward.Normalise();
        Tolva_Matrix_3x3 xFacing;
        Tolva_Maths::OrientationFromDirection(xFacing, xToward, Tolva_Vector_3{0.0f, -1.0f, 0.0f});
        rxWorld.TeleportTo(*m_pxBrain, m_xDestination, xFacing);
    }
    m_iState = iState;
    if (iState == 1)
        rxWorld.SetStance(uOwner, kiCrouch);
    else if (iState == 2)
    {
        // Runs on every entry, including from state 2 itself, so each new target starts with
        // cleared timers and a freshly drawn burst length.
        rxWorld.SetStance(uOwner, kiCrouch);
        rxWorld.SetCoverFlag(uOwner, false);
        m_xShooting.fAimTimer = 0.0f;
        SelectTarget();
        m_xShooting.fBurstTimer = 0.0f;
        m_xShooting.fBurstLength = ZT_SceneryShooting::DrawBurstLength(rxWorld);
    }
}

void ZT_Behaviour_BTA_SceneryDefender::OnPathStatus(int iStatus)
{
    if (iStatus == 2)
        return;
    if (iStatus != 1)
    {
        ReleasePath();
        m_iPathState = 0;
        Finish(true);
        return;
    }
    // The traversal starts before the functor is given back. Clearing m_pxPath also tells
    // Deactivate that no search is pending.
    ZT_Scenery_Neighbours::Get().StartTraversal(*m_pxBrain);
    ReleasePath();
    m_iPathState = 2;
    SwitchToState(1);
}

void ZT_Behaviour_BTA_SceneryDefender::UpdateTakingCover()
{
    using namespace ZT_SceneryDefender_Local;
    ZT_Scenery_Neighbours& rxWorld = ZT_Scenery_Neighbours::Get();
    if (m_iPathState != 0)
    {
        OnPathStatus(rxWorld.PollPath(*m_pxBrain));
        return;
    }
    // A claim still remembered must go back before SelectCoverPoint makes a new one, since
    // ClaimCover keeps only the latest guid.
    ReleaseCover();
    if (!SelectCoverPoint())
    {
        Finish(true);
        return;
    }
    // Holding position needs no path; SwitchToState places the actor, which works only because the
    // state is still 0 here.
    if (m_bHoldPosition)
    {
        SwitchToState(2);
        return;
    }
    int iStatus = 0;
    m_pxPath = rxWorld.StartPath(*m_pxBrain, m_xDestination, kfCoverArrival, kfWalkSpeed, iStatus);
    // Set before the status is handled, because a search that ends at once moves it on to 2 or
    // back to 0.
    m_iPathState = 1;
    OnPathStatus(iStatus);
}

void ZT_Behaviour_BTA_SceneryDefender::UpdateMovingToCover()
{
    ZT_Scenery_Neighbours& rxWorld = ZT_Scenery_Neighbours::Get();
    Tolva_Vector_3 xAt;
    GetBrain().GetPosition(xAt);
    Tolva_Vector_3 xOff = m_xDestination - xAt;
    // Height is ignored, so a point on a slope or step still counts as reached from beside it.
    xOff.y = 0.0f;
    float const fDistanceSq = xOff.MagnitudeSqd();
    if (fDistanceSq < kfSnapDistanceSq)
    {
        Tolva_Matrix_3x3 xOrientation;
        GetBrain().GetOrientation(xOrientation);
        rxWorld.TeleportTo(*m_pxBrain, m_xDestination, xOrientation);
    }
    // Uses the distance measured before the snap. An offset of (0.3, 0.2) on the ground gives
    // 0.13, so the actor is snapped and stopped; (1, 1) gives 2, so he is only stopped and put in
    // cover.
    if (fDistanceSq < kfCoverDistanceSq)
    {
        rxWorld.SetMovementSpeed(*m_pxBrain, 0.0f);
        rxWorld.SetCoverFlag(GetBrain().GetOwnerGuid(), true);
    }
    // Being close is not enough to start defending; the movement itself must report its end. The
    // switch then clears the cover flag set above.
    if (rxWorld.IsMovementFinished(*m_pxBrain))
        SwitchToState(2);
}

void ZT_Behaviour_BTA_SceneryDefender::UpdateDefending(float fTimeStep)
{
    ZT_Scenery_Neighbours& rxWorld = ZT_Scenery_Neighbours::Get();
    unsigned int const uOwner = GetBrain().GetOwnerGuid();
    // A true result asks for a new target. The aiming state is left for the next update, once the
    // new choice is known.
    if (m_xShooting.Update(*m_pxBrain, fTimeStep, m_xLookPoint, false))
    {
        SwitchToState(2);
        return;
    }
    if (m_xShooting.uTarget != ZT_Scenery_Neighbours::kuNoGuid)
        rxWorld.SetAimingState(uOwner, 3);
    else
    {
        rxWorld.SetAimingState(uOwner, 0);
        rxWorld.SetStance(uOwner, kiCrouch);
    }
}

void ZT_Behaviour_BTA_SceneryDefender::Update(float fTimeStep)
{
    if (IsFinished() || !ReadGoal())
        return;
    // Comes after ReadGoal, so the volume is current, and before the switch, so the state it
    // leaves behind is the one handled in this update.
    if (m_bResumeAfterRead)
        ResumeAfterRead();
    switch (m_iState)
    {
    case 0:
        UpdateTakingCover();
        break;
    case 1:
        UpdateMovingToCover();
        break;
    case 2:
        UpdateDefending(fTimeStep);
        break;
    default:
        break;
    }
}
