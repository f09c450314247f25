// The tank movement's states: entering them and each update's work.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/ZT_Behaviour_Tank_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/ZT_Behaviour_Tank_Movement_Network.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

using namespace ZT_TankNetwork;

// -------------------------------------------------------------------------
// Speeds, follow points and turns.

void ZT_Behaviour_Tank_Movement::UpdateVelocityDueToAcceleration(VehicleFacts const& rxTank, float fTimeStep)
{
    // The same rate serves both ways, and each step is cut off at the limit so the speed settles
    // on it exactly. With an acceleration of 2 and a step of 0.5 s, a speed of 4 under a limit of
    // 10 becomes 5, and a speed of 12 becomes 11. A negative limit counts as 0, so the tank never
    // gets a negative speed here.
    float const fMax = std::max(0.0f, rxTank.fMaxSpeed), fStep = m_fAcceleration * fTimeStep;
    m_fSpeed = m_fSpeed < fMax ? std::min(fMax, m_fSpeed + fStep) : std::max(fMax, m_fSpeed - fStep);
    m_fSpeed = std::max(0.0f, m_fSpeed);
}

// Pulls the speed towards the turning speed from either side. It reads the frame's game time
// itself and uses the shared rate s_fAcceleration, not the tank's own m_fAcceleration.
// UpdateDriveThroughNode calls it after UpdateVelocityDueToAcceleration, so both steps act on the
// speed in that update.
void ZT_Behaviour_Tank_Movement::AdjustVelocityForTurn()
{
    float const fStep = s_fAcceleration * Tolva_Timers::GetGameTime();
    m_fSpeed = m_fSpeed < s_fMaxVelocityForTurn ? std::min(s_fMaxVelocityForTurn, m_fSpeed + fStep)
                                                : std::max(s_fMaxVelocityForTurn, m_fSpeed - fStep);
}

// The deceleration is a positive amount that is taken away, so the state that brakes must have set
// it on entry. At 10 a tank driving at 5 stands after half a second.
void ZT_Behaviour_Tank_Movement::Brake()
{
    m_fSpeed = std::max(0.0f, m_fSpeed - Tolva_Timers::GetGameTime() * m_fBrakingDeceleration);
}

// Advances the tank's place on the spline by the distance it really moved since m_xLastPosition,
// then sets the point it steers at, one follow distance further on in its driving direction. A
// reversed tank counts down from the spline's length towards 0. m_xLastPosition is only read here.
void ZT_Behaviour_Tank_Movement::UpdateFollowPoint(VehicleFacts const& rxTank, Tolva_ServerNode_GS2Spline const& rxSpline)
{
    float const fStep = Tolva_Timers::GetGameTime();
    // With no game time the distance and the follow point stay as they were. The negated test also
    // catches a step that is not a number.
    if (!(fStep > 0.0f))
        return;
    float const fMoved = (rxTank.xPosition - m_xLastPosition).Magnitude();
    m_fDistanceAlong += m_bReversed ? -fMoved : fMoved;
    float const fFollow = ZT_TankMovement_Neighbours::Get().GetSplineFollowDistance(GetBrain());
    float const fAhead = m_bReversed ? m_fDistanceAlong - fFollow : m_fDistanceAlong + fFollow;
    float const fLength = rxSpline.GetLength();
    // How far the point lies beyond the end being driven to. On a spline of 40, at 38 with a
    // follow distance of 5, the point is at 43 and fPast is 3; reversed at 3, it is at -2 and
    // fPast is 2.
    float const fPast = m_bReversed ? -fAhead : fAhead - fLength;
    // Past the end, the point runs on along the next spline when that one
    // leaves the node the tank drives towards.
    Tolva_ServerNode_GS2Spline const* const pxNext = m_uNextSpline != m_uCurrentSpline ? FindSpline(m_uNextSpline) : nullptr;
    unsigned int const uFar = FarNodeOf(rxSpline);
    if (fPast > 0.0f && pxNext && (pxNext->GetStartNodeGuid() == uFar || pxNext->GetEndNodeGuid() == uFar))
    {
        // The next spline may be stored in either direction. When its start is not the shared
        // node, the tank enters at its end, so the distance is counted back from its length.
        bool const bBackwards = pxNext->GetStartNodeGuid() != uFar;
        m_xFollowPoint = PointAt(*pxNext, bBackwards ? pxNext->GetLength() - fPast : fPast);
        return;
    }
    m_xFollowPoint = PointAt(rxSpline, fAhead);
}

// The length of the way to the target does not matter, as only its direction is used. At the
// target itself the direction is zero, and so is the velocity.
void ZT_Behaviour_Tank_Movement::SetVelocityTowards(VehicleFacts const& rxTank, Tolva_Vector_3 const& rxTo)
{
    ZT_TankMovement_Neighbours::Get().SetVelocity(GetBrain(), UnitOf(rxTo - rxTank.xPosition) * m_fSpeed);
}

// Only the vehicle's velocity is cleared. m_fSpeed keeps its value, so a state that drives on
// starts from that speed.
void ZT_Behaviour_Tank_Movement::StandStill() { ZT_TankMovement_Neighbours::Get().SetVelocity(GetBrain(), Tolva_Vector_3()); }

void ZT_Behaviour_Tank_Movement::TurnTowardsAtMaxRate(VehicleFacts const& rxTank, Tolva_Vector_3 const& rxTo)
{
    Tolva_Vector_3 const xDirection = UnitOf(rxTo - rxTank.xPosition);
    if (!IsZero(xDirection))
        m_xOrientation.SetTargetWithAngularVelocity(xDirection, s_fMaxAngVelocity);
}

// Sets the facing to turn towards the target and gives the vehicle a matching turn rate, positive
// when the target lies to the right. The answer is true once the facing is within about 18 degrees
// of the direction used (a squared distance of 0.1 between unit vectors). The target is expected
// to be a unit direction or zero.
bool ZT_Behaviour_Tank_Movement::TurnOnSpot(VehicleFacts const& rxTank, Tolva_Vector_3 const& rxTarget, float fRate)
{
    ZT_TankMovement_Neighbours& rxWorld = ZT_TankMovement_Neighbours::Get();
    // A zero-length target points nowhere: no turn, never turned.
    if (IsZero(rxTarget))
    {
        rxWorld.SetAngularVelocity(GetBrain(), 0.0f);
        return false;
    }
    Tolva_Vector_3 const xFacing = ForwardOf(rxTank.xOrientation);
    Tolva_Vector_3 xUsed = rxTarget;
    // Almost straight behind: half way round first, so the turn has a side.
    if (xFacing.Dot(rxTarget) < -0.95f)
    {
        // Beyond about 162 degrees the facing and the target are nearly opposite and a direct turn
        // has no clear side. The half-way direction is then over 80 degrees off, so the method
        // does not report the turn as done while this case holds.
        Tolva_Vector_3 const xFlat = UnitOf(Flat(xFacing));
        Tolva_Vector_3 const xVertical = UnitOf(rxTank.xOrientation.GetColumn(1));
        if (!IsZero(xFlat) && !IsZero(xVertical))
            xUsed = UnitOf(Rotated(xFlat, xVertical, 0.5f * AngleBetween(xFacing, rxTarget)));
    }
    m_xOrientation.SetTargetWithAngularVelocity(xUsed, fRate);
    rxWorld.SetAngularVelocity(GetBrain(), rxTarget.Dot(RightOf(rxTank.xOrientation)) > 0.0f ? fRate : -fRate);
    return (xFacing - xUsed).MagnitudeSqd() < 0.1f;
}

// Prepares a turn that speeds up, holds its rate and slows down. The checkpoints lie at 30 and 85
// percent of the angle, so a turn of 90 degrees has them at 27 and 76.5 degrees. m_xTurnTarget
// must be set first, as EnterState does, because both checkpoints are measured from it.
void ZT_Behaviour_Tank_Movement::StartTurningProfile(VehicleFacts const& rxTank)
{
    Tolva_Vector_3 const xFacing = ForwardOf(rxTank.xOrientation);
    Tolva_Vector_3 const xVertical = UnitOf(rxTank.xOrientation.GetColumn(1));
    m_axTurnCheckpoints[0] = TurnedTowards(xFacing, m_xTurnTarget, 0.3f, xVertical);
    m_axTurnCheckpoints[1] = TurnedTowards(xFacing, m_xTurnTarget, 0.85f, xVertical);
    m_iTurnPhase = 0;
    m_fTurningAngVelocity = 0.25f;
    StandStill();
}

// Moves on by at most one phase per update: the rate rises until the facing is within about 18
// degrees of the first checkpoint, holds until it is as near to the second, then falls. The floor
// of 0.25 keeps the tank turning until TurnOnSpot reports that it has arrived.
void ZT_Behaviour_Tank_Movement::UpdateAngVelocityForTurn(VehicleFacts const& rxTank)
{
    Tolva_Vector_3 const xFacing = ForwardOf(rxTank.xOrientation);
    float const fStep = s_fAngVelocityAcceleration * Tolva_Timers::GetGameTime();
    if (m_iTurnPhase == 0)
    {
        m_fTurningAngVelocity = std::min(s_fMaxAngVelocity, m_fTurningAngVelocity + fStep);
        if (xFacing.Dot(m_axTurnCheckpoints[0]) > 0.95f)
            m_iTurnPhase = 1;
    }
    else if (m_iTurnPhase == 1)
    {
        if (xFacing.Dot(m_axTurnCheckpoints[1]) > 0.95f)
            m_iTurnPhase = 2;
    }
    else
        m_fTurningAngVelocity = std::max(0.25f, m_fTurningAngVelocity - fStep);
}

// Walks m_fDistanceAlong in quarter steps towards the point of the spline nearest the tank, and
// stops at the first step that brings no gain. It finds the nearest point around the start value,
// not over the whole spline. From 0, with the tank beside 3.1 on a straight spline, it ends at
// 3.0.
void ZT_Behaviour_Tank_Movement::MoveDistanceTowardsTank(VehicleFacts const& rxTank, Tolva_ServerNode_GS2Spline const& rxSpline)
{
    auto const Gap = [&](float fDistance) { return (PointAt(rxSpline, fDistance) - rxTank.xPosition).MagnitudeSqd(); };
    float const fLength = rxSpline.GetLength();
    // Within one unit the stored distance is good enough and stays as it is.
    if (Gap(m_fDistanceAlong) <= 1.0f)
        return;
    float const fStep = Gap(m_fDistanceAlong + 0.25f) < Gap(m_fDistanceAlong) ? 0.25f : -0.25f;
    // The count bounds the walk by the quarter steps that fit on the spline: a length of 10 allows
    // 42 passes, a little more than the 40 that cross it.
    for (unsigned int u = 0; u <= static_cast<unsigned int>(fLength * 4.0f) + 1u; ++u)
    {
        float const fNext = m_fDistanceAlong + fStep;
        if (fNext < 0.0f || fNext > fLength || !(Gap(fNext) < Gap(m_fDistanceAlong)))
            break;
        m_fDistanceAlong = fNext;
    }
}

// -------------------------------------------------------------------------
// Entering states.

void ZT_Behaviour_Tank_Movement::SwitchToTraversalState(TRAVERSAL_STATE eState)
{
    // The order matters. LeaveState needs the old state and may replace the current node and
    // spline, and EnterState looks the spline up again and must find the new one. When the tank's
    // facts can't be had, the state still changes but its entry work is left out.
    LeaveState(eState);
    m_eState = eState;
    VehicleFacts xTank;
    if (GetTank(xTank))
        EnterState(xTank);
}

// Settles what the old state held. The new state is passed in because arriving at a node and
// breaking off on the way to it need different work.
void ZT_Behaviour_Tank_Movement::LeaveState(TRAVERSAL_STATE eNew)
{
    ZT_TankMovement_Neighbours& rxWorld = ZT_TankMovement_Neighbours::Get();
    Kovo_Brain& rxBrain = GetBrain();
    // These three states take place at a node, so a change to one of them from stopping or driving
    // through means that the tank has arrived.
    bool const bAtNode = eNew == TANK_STATE_TURN_TO_SPLINE || eNew == TANK_STATE_ALIGN_AT_NODE || eNew == TANK_STATE_TURN_AROUND;
    switch (m_eState)
    {
    case TANK_STATE_STOP_AT_NODE:
    case TANK_STATE_DRIVE_THROUGH_NODE:
        if (!bAtNode)
            break;
        // The far node is worked out from the spline just driven, so this must come before
        // m_uCurrentSpline is replaced.
        if (Tolva_ServerNode_GS2Spline const* const pxSpline = FindSpline(m_uCurrentSpline))
            m_uCurrentNode = FarNodeOf(*pxSpline);
        rxWorld.SetOccupiedGuid(rxBrain, kuNoGuid);
        // A tank that turns around goes back along the same spline, so that one stays current.
        if (eNew != TANK_STATE_TURN_AROUND)
            m_uCurrentSpline = m_uNextSpline;
        OccupyNode(true);
        break;
    case TANK_STATE_TURN_TO_SPLINE:
        // While the tank still has to choose a spline it keeps the node occupied.
        // UpdateChooseSpline frees it once a spline is found.
        if (eNew != TANK_STATE_CHOOSE_SPLINE)
            OccupyNode(false);
        break;
    case TANK_STATE_FACE_THREAT:
        rxWorld.SetFacingThreat(rxBrain, false);
        break;
    case TANK_STATE_RETURN_TO_SPLINE:
        m_fTurningDelay = rxWorld.GetTuning(rxBrain, kuParamTurningDelay, 1.0f);
        break;
    case TANK_STATE_TURN_AROUND:
        OccupyNode(false);
        m_fTurningDelay = rxWorld.GetTuning(rxBrain, kuParamTurningDelay, 1.0f);
        // A distance of 0 makes EnterState treat the following drive as a fresh start, so that it
        // works out the new driving direction.
        m_fDistanceAlong = 0.0f;
        break;
    default:
        break;
    }
}

// Does the one-time work of the state just set. It relies on LeaveState having already put the
// right node and spline in place.
void ZT_Behaviour_Tank_Movement::EnterState(VehicleFacts const& rxTank)
{
    ZT_TankMovement_Neighbours& rxWorld = ZT_TankMovement_Neighbours::Get();
    Tolva_ServerNode_GS2Spline const* const pxSpline = FindSpline(m_uCurrentSpline);
    switch (m_eState)
    {
    case TANK_STATE_NONE:
    case TANK_STATE_START_AT_NODE:
        m_uCurrentSpline = ChooseLinkToTake(m_uCurrentNode);
        break;
    case TANK_STATE_DRIVE:
        // Only a distance of exactly 0 or the full length counts as a fresh start. A tank that
        // braked for a threat at 12.5 goes on from there with its direction unchanged.
        if (!pxSpline || (m_fDistanceAlong != 0.0f && m_fDistanceAlong != pxSpline->GetLength()))
            break;  // resumes where it is
        PlayStartAnim();
        // The tank stands at m_uCurrentNode, so when that is the spline's end node it has to drive
        // the spline backwards, starting from the full length.
        m_bReversed = pxSpline->GetEndNodeGuid() == m_uCurrentNode;
        rxWorld.SetOccupiedGuid(GetBrain(), m_uCurrentSpline);
        m_fDistanceAlong = m_bReversed ? pxSpline->GetLength() : 0.0f;
        MoveDistanceTowardsTank(rxTank, *pxSpline);
        break;
    case TANK_STATE_STOP_AT_NODE:
        if (!pxSpline)
            break;
        UpdateFollowPoint(rxTank, *pxSpline);
        m_fBrakingDeceleration = (pxSpline->GetLength() - m_fDistanceAlong) * m_fSpeed * m_fSpeed / 30.0f;
        // Gives UpdateStopAtNode a first direction to compare with when it checks whether the tank
        // has passed the end.
        m_xPreviousStopDirection = UnitOf(PointAt(*pxSpline, FarDistanceOf(*pxSpline)) - rxTank.xPosition);
        break;
    case TANK_STATE_TURN_TO_SPLINE:
        m_fDistanceAlong = 0.0f;
        ClearUsedSplineEventsList();
        if (pxSpline)
        {
            bool const bBackwards = pxSpline->GetEndNodeGuid() == m_uCurrentNode;
            float const fFollow = rxWorld.GetSplineFollowDistance(GetBrain());
            // The tank turns towards the point one follow distance into the spline from its node.
            // Height is left out because it turns on the spot.
            m_xTurnTarget = UnitOf(Flat(PointAt(*pxSpline, bBackwards ? pxSpline->GetLength() - fFollow : fFollow) - rxTank.xPosition));
        }
        StartTurningProfile(rxTank);
        break;
    case TANK_STATE_BRAKE_FOR_THREAT:
    case TANK_STATE_BRAKE_TO_HALT:
        if (pxSpline)
            UpdateFollowPoint(rxTank, *pxSpline);
        m_fBrakingDeceleration = 10.0f;
        break;
    case TANK_STATE_TURN_TO_THREAT:
    case TANK_STATE_TURN_AROUND:
        StandStill();
        break;
    case TANK_STATE_FACE_THREAT:
        StandStill();
        rxWorld.SetFacingThreat(GetBrain(), true);
        break;
    case TANK_STATE_RETURN_TO_SPLINE:
        if (pxSpline && m_fDistanceAlong == 0.0f)
            MoveDistanceTowardsTank(rxTank, *pxSpline);
        StandStill();
        break;
    case TANK_STATE_ALIGN_AT_NODE:
        m_fDistanceAlong = 0.0f;
        ClearUsedSplineEventsList();
        if (Tolva_ServerNode_GS2Node const* const pxNode = FindNode(m_uCurrentNode))
        {
            Tolva_Matrix_3x3 xOrientation;
            pxNode->GetOrientation(xOrientation);
            m_xTurnTarget = ForwardOf(xOrientation);
        }
        StartTurningProfile(rxTank);
        break;
    default:
        break;
    }
}

// -------------------------------------------------------------------------
// Each update's work.

void ZT_Behaviour_Tank_Movement::RunState(VehicleFacts const& rxTank, float fTimeStep)
{
    // TANK_STATE_NONE has no work of its own and falls to the default.
    switch (m_eState)
    {
    case TANK_STATE_START_AT_NODE: UpdateStartAtNode(); break;
    case TANK_STATE_DRIVE: UpdateDrive(rxTank, fTimeStep); break;
    case TANK_STATE_STOP_AT_NODE: UpdateStopAtNode(rxTank, fTimeStep); break;
    case TANK_STATE_TURN_TO_SPLINE: UpdateTurnToSpline(rxTank); break;
    case TANK_STATE_HOLD_FOR_THREAT: UpdateHoldForThreat(); break;
    case TANK_STATE_CHOOSE_SPLINE: UpdateChooseSpline(); break;
    case TANK_STATE_DRIVE_THROUGH_NODE: UpdateDriveThroughNode(rxTank, fTimeStep); break;
    case TANK_STATE_BRAKE_FOR_THREAT: UpdateBrakeForThreat(rxTank); break;
    case TANK_STATE_TURN_TO_THREAT: UpdateTurnToThreat(rxTank); break;
    case TANK_STATE_FACE_THREAT: UpdateFaceThreat(rxTank); break;
    case TANK_STATE_RETURN_TO_SPLINE: UpdateReturnToSpline(rxTank); break;
    case TANK_STATE_BRAKE_TO_HALT: UpdateBrakeToHalt(rxTank); break;
    case TANK_STATE_ALIGN_AT_NODE: UpdateAlignAtNode(rxTank); break;
    case TANK_STATE_TURN_AROUND: UpdateTurnAround(rxTank); break;
    default: break;
    }
}

// Puts the tank on its start node and goes straight on to the next state. EnterState has already
// tried to choose a spline for the node.
void ZT_Behaviour_Tank_Movement::UpdateStartAtNode()
{
    Tolva_ServerNode_GS2Node* const pxNode = FindNode(m_uCurrentNode);
    if (!pxNode)
        return;
    ZT_TankMovement_Neighbours& rxWorld = ZT_TankMovement_Neighbours::Get();
    Tolva_Matrix_3x3 xOrientation;
    pxNode->GetOrientation(xOrientation);
    rxWorld.TeleportTo(GetBrain(), pxNode->GetPosition(), xOrientation);
    VehicleFacts xTank;
    // The facts are fetched again after the teleport. With the old position, UpdateFollowPoint
    // would count the jump as distance driven.
    m_xLastPosition = GetTank(xTank) ? xTank.xPosition : pxNode->GetPosition();
    m_xOrientation.SetTargetValue(ForwardOf(xOrientation), 0.0f);
    pxNode->SetIsOccupied(true);
    Animate(0);
    if (pxNode->GetNumLinks() == 0)
        SwitchToTraversalState(TANK_STATE_ALIGN_AT_NODE);
    else if (m_uCurrentSpline == kuNoGuid)
        SwitchToTraversalState(TANK_STATE_CHOOSE_SPLINE);
    else
    {
        // The node is occupied only while the tank waits there, so it is freed before the tank
        // drives off.
        pxNode->SetIsOccupied(false);
        SwitchToTraversalState(TANK_STATE_DRIVE);
    }
}

void ZT_Behaviour_Tank_Movement::UpdateDrive(VehicleFacts const& rxTank, float fTimeStep)
{
    Tolva_ServerNode_GS2Spline const* const pxSpline = FindSpline(m_uCurrentSpline);
    if (!pxSpline)
        return;
    // The speed comes before SetVelocityTowards and the follow point before both the velocity and
    // the turn, since each uses the result of the one before.
    UpdateVelocityDueToAcceleration(rxTank, fTimeStep);
    UpdateFollowPoint(rxTank, *pxSpline);
    SetVelocityTowards(rxTank, m_xFollowPoint);
    TurnTowardsAtMaxRate(rxTank, m_xFollowPoint);
    Animate(4);
    float const fFollow = ZT_TankMovement_Neighbours::Get().GetSplineFollowDistance(GetBrain());
    // The state ends when the follow point leaves the spline, not when the tank does. On a length
    // of 50 with a follow distance of 5 that is past 45, or below 5 when reversed.
    bool const bAtEnd = m_bReversed ? m_fDistanceAlong - fFollow < 0.0f : m_fDistanceAlong + fFollow > pxSpline->GetLength();
    if (bAtEnd)
        SwitchToTraversalState(ShouldStopAtNode(*pxSpline) ? TANK_STATE_STOP_AT_NODE : TANK_STATE_DRIVE_THROUGH_NODE);
}

void ZT_Behaviour_Tank_Movement::UpdateStopAtNode(VehicleFacts const& rxTank, float fTimeStep)
{
    Tolva_ServerNode_GS2Spline const* const pxSpline = FindSpline(m_uCurrentSpline);
    if (!pxSpline)
        return;
    UpdateFollowPoint(rxTank, *pxSpline);
    Tolva_Vector_3 const xEnd = PointAt(*pxSpline, FarDistanceOf(*pxSpline));
    // A squared distance of 0.1 is about 0.32 units.
    bool const bArrived = (xEnd - rxTank.xPosition).MagnitudeSqd() < 0.1f;
    if (bArrived)
        m_fSpeed = 0.0f;
    else
        UpdateVelocityDueToAcceleration(rxTank, fTimeStep);
    Tolva_Vector_3 const xDirection = UnitOf(xEnd - rxTank.xPosition);
    // Between two updates the direction to the end flips when the tank drives past it. The speed
    // then drops to 0, and from the next update it builds up again, now back towards the end.
    if (xDirection.Dot(m_xPreviousStopDirection) < -0.9f)
        m_fSpeed = 0.0f;  // it has passed the end
    m_xPreviousStopDirection = xDirection;
    ZT_TankMovement_Neighbours::Get().SetVelocity(GetBrain(), xDirection * m_fSpeed);
    TurnTowardsAtMaxRate(rxTank, xEnd);
    Animate(4);
    if (!bArrived)
        return;
    PlayStopAnim();
    unsigned int const uNode = FarNodeOf(*pxSpline);
    // A dead end: no spline onward, or none that leads to an open node.
    if (uNode == m_uDestinationNode)
        SwitchToTraversalState(TANK_STATE_ALIGN_AT_NODE);
    else if (m_uNextSpline == kuNoGuid || NodeHasNoOnwardSpline(uNode, m_uCurrentSpline))
        SwitchToTraversalState(TANK_STATE_TURN_AROUND);
    else
        SwitchToTraversalState(TANK_STATE_TURN_TO_SPLINE);
}

void ZT_Behaviour_Tank_Movement::UpdateTurnToSpline(VehicleFacts const& rxTank)
{
    // Without a spline to turn to the tank chooses one, still holding its node (see LeaveState).
    Tolva_ServerNode_GS2Spline const* const pxSpline = FindSpline(m_uCurrentSpline);
    if (!pxSpline)
    {
        StandStill();
        Animate(0);
        SwitchToTraversalState(TANK_STATE_CHOOSE_SPLINE);
        return;
    }
    bool const bBackwards = pxSpline->GetEndNodeGuid() == m_uCurrentNode;
    float const fFollow = ZT_TankMovement_Neighbours::Get().GetSplineFollowDistance(GetBrain());
    // The target is worked out anew from where the tank stands now, while the speeding up and
    // slowing down follows the target stored on entry.
    Tolva_Vector_3 const xTarget =
        UnitOf(Flat(PointAt(*pxSpline, bBackwards ? pxSpline->GetLength() - fFollow : fFollow) - rxTank.xPosition));
    UpdateAngVelocityForTurn(rxTank);
    Animate(1);
    if (TurnOnSpot(rxTank, xTarget, m_fTurningAngVelocity))
        SwitchToTraversalState(TANK_STATE_DRIVE);
}

void ZT_Behaviour_Tank_Movement::UpdateHoldForThreat()
{
    ZT_TankMovement_Neighbours& rxWorld = ZT_TankMovement_Neighbours::Get();
    rxWorld.SetAngularVelocity(GetBrain(), 0.0f);
    StandStill();
    Animate(0);
    if (!rxWorld.HasVisionKnowledgeOfThreat(GetBrain()))
        SwitchToTraversalState(m_uCurrentSpline == kuNoGuid ? TANK_STATE_CHOOSE_SPLINE : TANK_STATE_RETURN_TO_SPLINE);
}

void ZT_Behaviour_Tank_Movement::UpdateChooseSpline()
{
    Animate(0);
    unsigned int const uSpline =
        m_bReversed ? ChooseLinkToTakeToTraverseSplinesInOppositeDirection(m_uCurrentNode) : ChooseLinkToTake(m_uCurrentNode);
    // No spline is open now; the state stays and asks again in the next update.
    if (uSpline == kuNoGuid)
    {
        StandStill();
        return;
    }
    OccupyNode(false);
    m_uCurrentSpline = uSpline;
    m_fDistanceAlong = 0.0f;  // a new spline starts from its node
    SwitchToTraversalState(TANK_STATE_DRIVE);
}

void ZT_Behaviour_Tank_Movement::UpdateDriveThroughNode(VehicleFacts const& rxTank, float fTimeStep)
{
    Tolva_ServerNode_GS2Spline const* const pxSpline = FindSpline(m_uCurrentSpline);
    if (!pxSpline)
        return;
    UpdateVelocityDueToAcceleration(rxTank, fTimeStep);
    UpdateFollowPoint(rxTank, *pxSpline);
    AdjustVelocityForTurn();
    SetVelocityTowards(rxTank, m_xFollowPoint);
    TurnTowardsAtMaxRate(rxTank, m_xFollowPoint);
    Animate(4);
    // The follow point is already past the node, but the tank itself must cover the rest of the
    // spline before the node counts as reached.
    if (m_bReversed ? m_fDistanceAlong > 0.0f : m_fDistanceAlong < pxSpline->GetLength())
        return;
    unsigned int const uNode = FarNodeOf(*pxSpline);
    Tolva_ServerNode_GS2Node const* const pxNode = FindNode(uNode);
    bool const bStays = uNode == m_uDestinationNode || !pxNode || pxNode->GetNumLinks() == 0;
    SwitchToTraversalState(bStays ? TANK_STATE_ALIGN_AT_NODE : TANK_STATE_TURN_TO_SPLINE);
}

void ZT_Behaviour_Tank_Movement::UpdateBrakeForThreat(VehicleFacts const& rxTank)
{
    // The tank keeps following its spline while it slows, so it comes to rest on its course.
    Brake();
    if (Tolva_ServerNode_GS2Spline const* const pxSpline = FindSpline(m_uCurrentSpline))
    {
        UpdateFollowPoint(rxTank, *pxSpline);
        SetVelocityTowards(rxTank, m_xFollowPoint);
        TurnTowardsAtMaxRate(rxTank, m_xFollowPoint);
    }
    Animate(0);
    if (m_fSpeed > 0.0f)
        return;
    // With m_bTurnToThreat set, the tank stands here until the threat stop timer has fallen below
    // 0.
    StandStill();
    if (!m_bTurnToThreat)
        SwitchToTraversalState(TANK_STATE_HOLD_FOR_THREAT);
    else if (ZT_TankMovement_Neighbours::Get().GetThreatStopTimer(GetBrain()) < 0.0f)
        SwitchToTraversalState(TANK_STATE_TURN_TO_THREAT);
}

void ZT_Behaviour_Tank_Movement::UpdateTurnToThreat(VehicleFacts const& rxTank)
{
    Animate(1);
    ZT_TankMovement_Neighbours::Threat xThreat;
    if (!ZT_TankMovement_Neighbours::Get().GetBestTurretOrMGThreat(GetBrain(), xThreat) || xThreat.uGuid == kuNoGuid)
    {
        SwitchToTraversalState(m_uCurrentSpline == kuNoGuid ? TANK_STATE_HOLD_FOR_THREAT : TANK_STATE_RETURN_TO_SPLINE);
        return;
    }
    Tolva_Vector_3 const xDirection = UnitOf(Flat(xThreat.xPosition - rxTank.xPosition));
    // The result is not used, since it can refer to the half-way direction; the next line tests
    // the threat's real direction.
    TurnOnSpot(rxTank, xDirection, m_fTurnOnSpotAngVelocity);
    if (ForwardOf(rxTank.xOrientation).Dot(xDirection) > 0.95f)
        SwitchToTraversalState(TANK_STATE_FACE_THREAT);
}

void ZT_Behaviour_Tank_Movement::UpdateFaceThreat(VehicleFacts const& rxTank)
{
    ZT_TankMovement_Neighbours& rxWorld = ZT_TankMovement_Neighbours::Get();
    rxWorld.SetAngularVelocity(GetBrain(), 0.0f);
    StandStill();
    Animate(0);
    if (!rxWorld.HasVisionKnowledgeOfThreat(GetBrain()))
    {
        SwitchToTraversalState(TANK_STATE_HOLD_FOR_THREAT);
        return;
    }
    ZT_TankMovement_Neighbours::Threat xThreat;
    if (!rxWorld.GetBestTurretOrMGThreat(GetBrain(), xThreat) || xThreat.uGuid == kuNoGuid)
        return;
    Tolva_Vector_3 const xToThreat = Flat(xThreat.xPosition - rxTank.xPosition);
    Tolva_Vector_3 const xDirection = UnitOf(xToThreat), xFacing = UnitOf(Flat(ForwardOf(rxTank.xOrientation)));
    if (IsZero(xDirection) || IsZero(xFacing))
        return;  // a threat on top of the tank lies in no direction
    // The turn to the threat ends within about 18 degrees, and a new one starts only beyond 90, or
    // beyond the tuned angle (45 by default) for a threat nearer than 5 units. The gap keeps the
    // tank from switching to and fro between the two states.
    float const fDegrees = xToThreat.Magnitude() < 5.0f ? rxWorld.GetTuning(GetBrain(), kuParamCloseThreatAngle, 45.0f) : 90.0f;
    if (AngleBetween(xFacing, xDirection) > fDegrees * 3.14159265f / 180.0f)
        SwitchToTraversalState(TANK_STATE_TURN_TO_THREAT);
}

void ZT_Behaviour_Tank_Movement::UpdateReturnToSpline(VehicleFacts const& rxTank)
{
    Tolva_ServerNode_GS2Spline const* const pxSpline = FindSpline(m_uCurrentSpline);
    if (!pxSpline)
        return;
    // The aim is the direction to a point 5 units further along in the present driving direction.
    Tolva_Vector_3 xAim = UnitOf(Flat(PointAt(*pxSpline, m_fDistanceAlong + (m_bReversed ? -5.0f : 5.0f)) - rxTank.xPosition));
    if (!(UnitOf(Flat(ForwardOf(rxTank.xOrientation))).Dot(xAim) > 0.0f))
    {
        // Behind the tank: it drives the spline the other way.
        m_bReversed = !m_bReversed;
        xAim = -xAim;
    }
    if (TurnOnSpot(rxTank, xAim, s_fMaxAngVelocity))
    {
        Animate(0);
        SwitchToTraversalState(TANK_STATE_DRIVE);
    }
    else
        Animate(1);
}

// Leaves this state by no route of its own: once the tank stands, it stays until something else
// switches it.
void ZT_Behaviour_Tank_Movement::UpdateBrakeToHalt(VehicleFacts const& rxTank)
{
    Animate(0);
    if (!(m_fSpeed > 0.0f))
    {
        StandStill();
        return;
    }
    Brake();
    if (Tolva_ServerNode_GS2Spline const* const pxSpline = FindSpline(m_uCurrentSpline))
    {
        UpdateFollowPoint(rxTank, *pxSpline);
        SetVelocityTowards(rxTank, m_xFollowPoint);
    }
}

void ZT_Behaviour_Tank_Movement::UpdateAlignAtNode(VehicleFacts const& rxTank)
{
    Tolva_ServerNode_GS2Node const* const pxNode = FindNode(m_uCurrentNode);
    if (!pxNode)
        return;
    Tolva_Matrix_3x3 xOrientation;
    pxNode->GetOrientation(xOrientation);
    UpdateAngVelocityForTurn(rxTank);
    Animate(TurnOnSpot(rxTank, ForwardOf(xOrientation), m_fTurningAngVelocity) ? 0 : 1);
    StandStill();
    // With no destination set, a node with links is only passed, so the tank goes on. If its
    // spline is gone, UpdateTurnToSpline moves on to choosing one.
    if (m_uDestinationNode == kuNoGuid && pxNode->GetNumLinks() > 0)
        SwitchToTraversalState(TANK_STATE_TURN_TO_SPLINE);
}

void ZT_Behaviour_Tank_Movement::UpdateTurnAround(VehicleFacts const& rxTank)
{
    Tolva_ServerNode_GS2Spline const* const pxSpline = FindSpline(m_uCurrentSpline);
    if (!pxSpline)
        return;
    // Aims 2 units back from the end the tank came to: at 2 after a reversed drive, at 48 on a
    // spline of 50 after a forward one. The drive that follows then takes the same spline the
    // other way.
    float const fAt = m_bReversed ? 2.0f : pxSpline->GetLength() - 2.0f;
    Tolva_Vector_3 const xTarget = UnitOf(Flat(PointAt(*pxSpline, fAt) - rxTank.xPosition));
    if (TurnOnSpot(rxTank, xTarget, m_fTurnOnSpotAngVelocity))
    {
        Animate(0);
        SwitchToTraversalState(TANK_STATE_DRIVE);
    }
    else
        Animate(1);
}
