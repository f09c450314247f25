/*
 * Gets a soldier out of the way of a moving vehicle with two linked state machines: the evaluation
 * looks for a point and a route, the behaviour carries out the move that was found. Activate
 * records the threat and starts the first evaluation; after that, Update refreshes the positions,
 * starts over when the collision spline changes, and steps the evaluation before the behaviour.
 * Searches run across updates, so they are started in one call and polled in later ones. Both
 * machines share the margin, the away direction and the time to collision, where a positive margin
 * is the distance still missing to the safe distance. During an emergency move a re-check already
 * looks for the next leg from where that move will end.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_VehicleAvoidance.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_VehicleAvoidance_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>

using AvoidanceWorld = ZT_VehicleAvoidance_Neighbours;
using VA = ZT_Behaviour_BTA_VehicleAvoidance;

namespace
{
// Added to the point query's range, so that it reaches past the bare minimum the soldier has to
// move.
constexpr float kfVaPointReach = 2.5f;
constexpr float kfVaEmergencyReach = 3.5f;
constexpr float kfVaWalkLookAhead = 5.0f;
constexpr float kfVaArrivedPathLeft = 0.25f;
// Compared with a squared speed, so it stands for 5 units per second.
constexpr float kfVaKeepMovingSpeedSq = 25.0f;

// The vehicle's speed, 0 below the stationary bound.
float VaSpeedOf(AvoidanceWorld::Vehicle const& rxVehicle)
{
    // Slow creeping counts as standing still. Callers that divide by this speed test it for 0
    // first.
    float const fSpeed = rxVehicle.xVelocity.Magnitude();
    return fSpeed < VA::kfStationarySpeed ? 0.0f : fSpeed;
}

// NaN and infinity would pass the range checks of a record and then spoil every later distance, so
// ReadState refuses them.
bool VaIsFinite(Tolva_Vector_3 const& rxV) { return std::isfinite(rxV.x) && std::isfinite(rxV.y) && std::isfinite(rxV.z); }
} // namespace

// Searches belong to the world and are handed back through the brain, so the brain is looked up
// only when a functor is still held.
VA::~ZT_Behaviour_BTA_VehicleAvoidance()
{
    if (!m_pxPathFunctor && !m_pxEmergencyFunctor)
        return;
    if (Kovo_Project_Brain* const pxBrain = ProjectBrain())
    {
        AvoidanceWorld::Get().ReleaseSearch(*pxBrain, m_pxPathFunctor);
        AvoidanceWorld::Get().ReleaseSearch(*pxBrain, m_pxEmergencyFunctor);
    }
}

// Null when the node runs on another kind of brain, so callers test the result before using it.
Kovo_Project_Brain* VA::ProjectBrain() const { return dynamic_cast<Kovo_Project_Brain*>(&GetBrain()); }

// Picks full speed when half speed would come too late. A path that takes 4 s at kfWalkSpeed with
// 3 s to the collision gives 1.0; with 5 s left it gives 0.5. Update counts the time down, and
// once it is below 0 any path gives 1.0.
float VA::GetSpeedFor(float fPathLength, float fTimeToCollision, bool bUrgent)
{
    return bUrgent || fPathLength / kfWalkSpeed > fTimeToCollision ? 1.0f : 0.5f;
}

// Returns the unit vector halfway between two directions: (1,0,0) and (0,0,1) give about
// (0.71,0,0.71).
Tolva_Vector_3 VA::GetSearchDirection(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB)
{
    Tolva_Vector_3 xSum = rxA + rxB;
    // Opposite unit vectors cancel out and leave nothing to normalise, so the second direction
    // wins. FindPoint passes the away direction there, and the soldier is still led off the path.
    if (xSum.MagnitudeSqd() < 1e-6f)
        return rxB;
    xSum.Normalise();
    return xSum;
}

// Without a project brain, or with a movement that is missing or finished, nothing holds the
// soldier; otherwise the movement itself decides.
bool VA::CanLeaveMovement() const
{
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    if (!pxBrain)
        return true;
    AvoidanceWorld const& rxWorld = AvoidanceWorld::Get();
    if (!rxWorld.HasMovement(*pxBrain) || rxWorld.IsMovementFinished(*pxBrain))
        return true;
    return rxWorld.CanTerminateMovement(*pxBrain);
}

// ---- Records ----------------------------------------------------------------------------

bool VA::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (!ReadVersionAndBase(rxStream, uVersion))
        return false;
    // A newer record counts as success, but only its version and base have been consumed. The
    // members keep their values and the rest stays in the stream.
    if (uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Vehicle avoidance state of version %u: newer than %u, not read\n", uVersion, kuRecordVersion);
        return true;
    }
    return ReadState(rxStream, uVersion);
}

// Reads everything into locals and assigns the members only after all checks, so a short or
// refused record leaves the node as it was. The order and widths have to match WriteToChunkStream.
bool VA::ReadState(Tolva_Chunk_Stream& rxStream, unsigned int uVersion)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int auState[2] = {};
    unsigned int auGuid[3] = {};
    Tolva_Vector_3 axV[4];
    float afF[3] = {};
    bool abB[4] = {};
    unsigned int uResult = 0;
    Tolva_Vector_3 xRecheck;
    bool abR[3] = {};
    unsigned int uNext = kuNoGuid;
    bool bRead = xIn.Read(auState[0]) && xIn.Read(auState[1]) && xIn.Read(auGuid[0]) && xIn.Read(auGuid[1]) && xIn.Read(auGuid[2]);
    for (Tolva_Vector_3& rxV : axV)
        bRead = bRead && xIn.Read(rxV);
    for (float& rfF : afF)
        bRead = bRead && xIn.Read(rfF);
    for (bool& rbB : abB)
        bRead = bRead && xIn.Read(rbB);
    // A version 0 record ends before these fields; the re-check result then stays 0, its flags
    // false and the next spline kuNoGuid.
    if (bRead && uVersion >= 1)
        bRead = xIn.Read(uResult) && xIn.Read(xRecheck) && xIn.Read(abR[0]) && xIn.Read(abR[1]) && xIn.Read(abR[2]) && xIn.Read(uNext);
    if (!bRead)
        return false;
    bool bFinite = VaIsFinite(xRecheck);
    for (Tolva_Vector_3 const& rxV : axV)
        bFinite = bFinite && VaIsFinite(rxV);
    for (float const fF : afF)
        bFinite = bFinite && std::isfinite(fF);
    // The states are checked at their full 32 bits, before the casts below narrow them. A stored
    // 65536 would otherwise turn into 0 and pass for a valid state.
    if (auState[0] > VA_BEHAVIOUR_DONE || auState[1] > VA_EVALUATION_RECHECK_ROUTE || uResult == 3 || uResult > kusRecheckFailed || !bFinite)
    {
        Tolva_CommandConsole::Printf("Vehicle avoidance state %u/%u (re-check %u): unknown or not finite, not read\n", auState[0], auState[1],
                                     uResult);
        return false;
    }
    m_usBehaviour = static_cast<unsigned short>(auState[0]);
    m_usEvaluation = static_cast<unsigned short>(auState[1]);
    m_uVehicle = auGuid[0];
    m_uVehicleSpline = auGuid[1];
    m_uCurrentSpline = auGuid[2];
    m_xVehiclePosition = axV[0];
    m_xActorPosition = axV[1];
    m_xDestination = axV[2];
    m_xAwayDirection = axV[3];
    m_fSafeDistance = afF[0];
    m_fMargin = afF[1];
    m_fTimeToCollision = afF[2];
    // The reserved flags are kept only so that they are written back unchanged.
    m_abReserved[0] = abB[0];
    m_abReserved[1] = abB[1];
    m_bUrgent = abB[2];
    m_bCrossingAttempted = abB[3];
    m_usRecheckResult = static_cast<unsigned short>(uResult);
    m_xRecheckPoint = xRecheck;
    m_bCrossingRecheck = abR[0];
    m_bEmergencyDuringRecheck = abR[1];
    m_bRecheckMode = abR[2];
    m_uNextSpline = uNext;
    return true;
}

// The 16-bit states are widened to 32 bits because ReadState reads them as such. Running searches
// are not part of the record. A new field belongs at the end, with a higher version and a matching
// condition in ReadState.
void VA::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteActionRecord(rxStream, kuRecordVersion);
    rxStream << static_cast<unsigned int>(m_usBehaviour) << static_cast<unsigned int>(m_usEvaluation) << m_uVehicle << m_uVehicleSpline
             << m_uCurrentSpline << m_xVehiclePosition << m_xActorPosition << m_xDestination << m_xAwayDirection << m_fSafeDistance
             << m_fMargin << m_fTimeToCollision << m_abReserved[0] << m_abReserved[1] << m_bUrgent << m_bCrossingAttempted
             << static_cast<unsigned int>(m_usRecheckResult) << m_xRecheckPoint << m_bCrossingRecheck << m_bEmergencyDuringRecheck
             << m_bRecheckMode << m_uNextSpline;
}

// ---- Lifecycle -------------------------------------------------------------------------------

bool VA::Activate()
{
    if (!Kovo_Behaviour_BTA_Base::Activate())
        return false;
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    m_uVehicle = pxBrain ? pxBrain->GetVehicleThreatGuid() : kuNoGuid;
    // A missing threat, a vehicle that stands still or a threat without a spline does not refuse
    // the activation: the action starts and is finished at once.
    if (!pxBrain || m_uVehicle == kuNoGuid || !SetupVehicle(*pxBrain))
    {
        Finish(true);
        return true;
    }
    // This has to look at the previous behaviour before it is reset below. After a move the next
    // search begins on the soldier's own side again.
    if (m_usBehaviour == VA_BEHAVIOUR_MOVE_TO_SAFETY || m_usBehaviour == VA_BEHAVIOUR_EMERGENCY_MOVE)
        m_bCrossingAttempted = false;
    m_usBehaviour = VA_BEHAVIOUR_NONE;
    m_bRecheckMode = false;
    // The first search step runs inside this call, so the action may already be in the safe or
    // keep-moving state, or finished, when Activate returns.
    SwitchToStateEvaluation(*pxBrain, VA_EVALUATION_FIND_POINT);
    return true;
}

// Path work is stopped before the searches are released, and the base is deactivated last, once
// the world no longer works for this node.
void VA::Deactivate()
{
    if (Kovo_Project_Brain* const pxBrain = ProjectBrain())
    {
        AvoidanceWorld& rxWorld = AvoidanceWorld::Get();
        rxWorld.StopPathWork(*pxBrain);
        rxWorld.SetVehicleWarning(m_uVehicle, false);
        ClearFunctors(*pxBrain);
        ClearPositionFunctor(*pxBrain);
    }
    Kovo_Behaviour_BTA_Base::Deactivate();
}

void VA::Pause()
{
    Kovo_Behaviour_BTA_Base::Pause();
    if (Kovo_Project_Brain* const pxBrain = ProjectBrain())
    {
        AvoidanceWorld::Get().StopPathWork(*pxBrain);
        ClearFunctors(*pxBrain);
    }
}

// Both machines resume idle. Update starts a new evaluation once UpdateVariables reports another
// collision spline, and ends the action when the vehicle stops or has passed.
void VA::Unpause()
{
    Kovo_Behaviour_BTA_Base::Unpause();
    m_usEvaluation = VA_EVALUATION_NONE;
    m_usBehaviour = VA_BEHAVIOUR_NONE;
}

void VA::ClearFunctors(Kovo_Project_Brain& rxBrain)
{
    AvoidanceWorld& rxWorld = AvoidanceWorld::Get();
    // Status 2 is a search that is still running, neither failed (0) nor found (1), so its work is
    // stopped before the functor is released.
    if (rxWorld.GetSearchStatus(rxBrain) == 2)
        rxWorld.StopPathWork(rxBrain);
    rxWorld.ReleaseSearch(rxBrain, m_pxPathFunctor);
}

void VA::ClearPositionFunctor(Kovo_Project_Brain& rxBrain)
{
    AvoidanceWorld& rxWorld = AvoidanceWorld::Get();
    // The point query is stopped together with the emergency search, since either can be the one
    // an evaluation is waiting for.
    rxWorld.StopPointQuery(rxBrain);
    rxWorld.ReleaseSearch(rxBrain, m_pxEmergencyFunctor);
}

// Takes the starting picture from the brain's threat data. It returns false for a vehicle without
// a brain or below the stationary speed, which also keeps the division for the time to collision
// away from 0.
bool VA::SetupVehicle(Kovo_Project_Brain& rxBrain)
{
    AvoidanceWorld& rxWorld = AvoidanceWorld::Get();
    AvoidanceWorld::Vehicle xVehicle;
    AvoidanceWorld::Soldier xSoldier;
    if (!rxWorld.GetVehicle(m_uVehicle, xVehicle) || !xVehicle.bHasBrain || VaSpeedOf(xVehicle) <= 0.0f)
        return false;
    if (!rxWorld.GetSoldier(rxBrain, xSoldier))
        return false;
    m_uCurrentSpline = xVehicle.uCurrentSpline;
    m_uVehicleSpline = rxBrain.GetVehicleThreatSpline();
    if (m_uVehicleSpline == kuNoGuid)
        return false;
    m_uNextSpline = xVehicle.uNextSpline;
    m_xVehiclePosition = xVehicle.xPosition;
    m_xActorPosition = xSoldier.xPosition;
    m_fSafeDistance = xVehicle.afHalfExtent[0] + kfSafeMargin;
    m_xAwayDirection = m_xActorPosition - rxBrain.GetVehicleThreatPosition();
    float const fDistance = m_xAwayDirection.Magnitude();
    m_xAwayDirection.Normalise();
    // With a safe distance of 4 and the soldier 3 from the threat position the margin is 1, so 1
    // is still missing; at a distance of 6 it is -2 and no move is needed.
    m_fMargin = m_fSafeDistance - fDistance;
    // Distance along the threat over speed: 20 units at 10 per second leave 2 seconds.
    m_fTimeToCollision = rxBrain.GetVehicleThreatDistance() / VaSpeedOf(xVehicle);
    return true;
}

// ---- Update -----------------------------------------------------------------------------------

void VA::Update(float fTimeStep)
{
    Kovo_Behaviour_BTA_Base::Update(fTimeStep);
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    if (!pxBrain || IsFinished())
        return;
    AvoidanceWorld& rxWorld = AvoidanceWorld::Get();
    AvoidanceWorld::Soldier xSoldier;
    AvoidanceWorld::Vehicle xVehicle;
    bool const bSoldier = rxWorld.GetSoldier(*pxBrain, xSoldier);
    // The order matters: GetVehicle fills xVehicle before its speed is read, and a failed lookup
    // stops the chain.
    if (!bSoldier || xSoldier.bCarryingBody || xSoldier.bOutOfAction || !rxWorld.GetVehicle(m_uVehicle, xVehicle) ||
        VaSpeedOf(xVehicle) <= 0.0f)
    {
        // While a move is under way the switch to done can be refused until the movement lets go.
        // The early return then repeats this request on the next update.
        SwitchToStateBehaviour(*pxBrain, VA_BEHAVIOUR_DONE);
        return;
    }
    m_xActorPosition = xSoldier.xPosition;
    m_xVehiclePosition = xVehicle.xPosition;
    m_fTimeToCollision -= fTimeStep;
    Tolva_Vector_3 const xHeading = xVehicle.xVelocity.GetNormalised();
    Tolva_Vector_3 xToActor = m_xActorPosition - m_xVehiclePosition;
    float const fActorDistance = xToActor.Magnitude();
    xToActor.Normalise();
    // The cosine between the vehicle's heading and the direction to the soldier. For a vehicle at
    // the origin heading along +x, a soldier at (4,0,3) gives 0.8; at 0 or below the soldier is
    // beside or behind it and the danger has passed.
    float const fCosine = xHeading.Dot(xToActor);
    if (fCosine <= 0.0f)
    {
        SwitchToStateBehaviour(*pxBrain, VA_BEHAVIOUR_DONE);
        return;
    }
    // 0.5 is a cone of 60 degrees to either side of the heading. The warning is raised only if it
    // is not already on, and then for an urgent escape or for a soldier close by who has no
    // behaviour yet.
    if (fCosine >= 0.5f && !xVehicle.bWarning)
    {
        bool const bClose = m_usBehaviour == VA_BEHAVIOUR_NONE && fActorDistance < xVehicle.afHalfExtent[1] + kfWarningRange;
        if (m_bUrgent || bClose)
            rxWorld.SetVehicleWarning(m_uVehicle, true);
    }
    // During either move UpdateVariables is not even called, so a change of spline cannot throw
    // away a route the soldier is already running.
    if (m_usBehaviour != VA_BEHAVIOUR_MOVE_TO_SAFETY && m_usBehaviour != VA_BEHAVIOUR_EMERGENCY_MOVE && UpdateVariables(*pxBrain))
        Reevaluate(*pxBrain);
    if (IsFinished())
        return;
    // The evaluation goes first, so a route found in this update starts its move before the
    // behaviour is stepped. Either step can finish the action, hence the repeated checks.
    UpdateEvaluation(*pxBrain);
    if (!IsFinished())
        UpdateBehaviour(*pxBrain);
}

void VA::Reevaluate(Kovo_Project_Brain& rxBrain)
{
    // Set directly instead of through SwitchToStateBehaviour, so no exit work is done here;
    // FindPoint decides whether the current movement is stopped or kept.
    m_usBehaviour = VA_BEHAVIOUR_NONE;
    SwitchToStateEvaluation(rxBrain, VA_EVALUATION_FIND_POINT);
}

// Returns true only when the collision lies on another spline than before. The margin, direction
// and time are refreshed even when the spline is the same and the result is false.
bool VA::UpdateVariables(Kovo_Project_Brain& rxBrain)
{
    AvoidanceWorld& rxWorld = AvoidanceWorld::Get();
    AvoidanceWorld::Vehicle xVehicle;
    if (!rxWorld.GetVehicle(m_uVehicle, xVehicle) || !xVehicle.bHasBrain || VaSpeedOf(xVehicle) <= 0.0f ||
        !rxWorld.SplineExists(xVehicle.uCurrentSpline))
        return false;
    // The collision query is made only when the vehicle has moved on to another spline or its next
    // one has changed.
    if (xVehicle.uCurrentSpline == m_uCurrentSpline && xVehicle.uNextSpline == m_uNextSpline)
        return false;
    // Remembered before the collision query, so when that finds nothing it is not repeated until
    // the splines change again.
    m_uCurrentSpline = xVehicle.uCurrentSpline;
    m_uNextSpline = xVehicle.uNextSpline;
    Tolva_Vector_3 xCollision;
    Tolva_Vector_3 xAway;
    unsigned int uSpline = kuNoGuid;
    float fMargin = 0.0f;
    float fTime = 0.0f;
    if (!GetNewCollisionVariables(rxBrain, m_xActorPosition, xCollision, uSpline, fMargin, xAway, fTime))
        return false;
    bool const bChanged = uSpline != m_uVehicleSpline;
    m_uVehicleSpline = uSpline;
    m_xAwayDirection = xAway;
    m_fMargin = fMargin;
    m_fTimeToCollision = fTime;
    return bChanged;
}

// Results go to the caller's variables and not to the members, so a re-check can work out its
// figures without disturbing those of the move in progress.
bool VA::GetNewCollisionVariables(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxPosition, Tolva_Vector_3& rxCollision,
                                  unsigned int& ruSpline, float& rfMargin, Tolva_Vector_3& rxAway, float& rfTime)
{
    AvoidanceWorld& rxWorld = AvoidanceWorld::Get();
    AvoidanceWorld::Vehicle xVehicle;
    float fDistance = 0.0f;
    if (!rxWorld.GetVehicle(m_uVehicle, xVehicle) || VaSpeedOf(xVehicle) <= 0.0f ||
        !rxWorld.HasPossibleCollision(rxBrain, m_uVehicle, rxPosition, rxCollision, ruSpline, fDistance))
        return false;
    rxAway = m_xActorPosition - rxCollision;
    float const fFromCollision = rxAway.Magnitude();
    rxAway.Normalise();
    rfMargin = m_fSafeDistance - fFromCollision;
    rfTime = fDistance / VaSpeedOf(xVehicle);
    return true;
}

// ---- Evaluation -------------------------------------------------------------------------------

void VA::SwitchToStateEvaluation(Kovo_Project_Brain& rxBrain, unsigned short usState)
{
    // Set before the work below, because FindPoint replaces it with the state it really reached:
    // the point query, the emergency route or none.
    m_usEvaluation = usState;
    AvoidanceWorld& rxWorld = AvoidanceWorld::Get();
    switch (usState)
    {
    case VA_EVALUATION_FIND_POINT:
        if (!FindPoint(rxBrain, m_xActorPosition, m_bRecheckMode, m_fMargin, m_fTimeToCollision, m_bCrossingAttempted))
        {
            SwitchToStateBehaviour(rxBrain, VA_BEHAVIOUR_DONE);
            m_usEvaluation = VA_EVALUATION_NONE;
        }
        break;
    case VA_EVALUATION_FIND_ROUTE:
    case VA_EVALUATION_RECHECK_ROUTE:
        if (!rxWorld.HasMovement(rxBrain))
        {
            Finish(true);
            break;
        }
        // Only a first route stops the soldier. A re-check route is searched while he is still
        // running the emergency move.
        StartRoute(rxBrain, usState == VA_EVALUATION_FIND_ROUTE);
        break;
    case VA_EVALUATION_RECHECK:
    {
        // From here on FindPoint and the search results serve the next leg. The search starts at
        // the destination of the current movement, not at the soldier's position.
        m_bRecheckMode = true;
        Tolva_Vector_3 xFrom;
        Tolva_Vector_3 xCollision;
        Tolva_Vector_3 xAway;
        unsigned int uSpline = kuNoGuid;
        float fMargin = 0.0f;
        float fTime = 0.0f;
        AvoidanceWorld::Vehicle xVehicle;
        if (!rxWorld.GetVehicle(m_uVehicle, xVehicle) || !rxWorld.GetDestination(rxBrain, xFrom) ||
            !GetNewCollisionVariables(rxBrain, xFrom, xCollision, uSpline, fMargin, xAway, fTime))
            break;
        bool const bStarted = FindPoint(rxBrain, xFrom, true, fMargin, fTime, m_bCrossingRecheck);
        if (bStarted)
            m_usRecheckResult = kusRecheckStarted;
        else if (m_bCrossingRecheck)
            m_usRecheckResult = kusRecheckFailed;
        break;
    }
    default:
        break;
    }
}

bool VA::StartRoute(Kovo_Project_Brain& rxBrain, bool bStopFirst)
{
    AvoidanceWorld& rxWorld = AvoidanceWorld::Get();
    if (bStopFirst)
        rxWorld.StopTraversal(rxBrain);
    // The previous search is released first, because the new one takes over the same functor
    // member.
    ClearFunctors(rxBrain);
    return rxWorld.StartRoute(rxBrain, m_xDestination, m_xVehiclePosition, m_fSafeDistance, m_pxPathFunctor);
}

// Decides between doing nothing, an emergency, walking on and a point query, in that order. The
// first two shortcuts and the reset of the urgent flag depend on the kind of search: a crossing or
// a re-check always goes on to look for somewhere to go.
bool VA::FindPoint(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxFrom, bool bRecheck, float fMargin, float fTime, bool bCrossing)
{
    AvoidanceWorld& rxWorld = AvoidanceWorld::Get();
    if (!bCrossing && !bRecheck)
    {
        if (fMargin <= 0.0f)
        {
            SwitchToStateBehaviour(rxBrain, VA_BEHAVIOUR_SAFE);
            m_usEvaluation = VA_EVALUATION_NONE;
            return true;
        }
        m_bUrgent = false;
    }
    AvoidanceWorld::Vehicle xVehicle;
    if (!rxWorld.GetVehicle(m_uVehicle, xVehicle) || !rxWorld.SplineExists(m_uVehicleSpline) || !rxWorld.SplineExists(m_uCurrentSpline) ||
        !rxWorld.HasNearestWaypoint(rxBrain, rxFrom))
        return false;
    float const fReach = kfEscapeSpeed * fTime;
    // Compares what the soldier can cover before the collision with what he needs. With a safe
    // distance of 4 and a margin of 1 he is 3 from the path: his own side needs 1, the far side 3
    // + 4 = 7, which is 2 * 4 - 1. A reach of 5 is enough for the first but makes a crossing an
    // emergency. Equality counts as an emergency too.
    bool const bEmergency = bCrossing ? !(fReach > 2.0f * m_fSafeDistance - fMargin) : !(fMargin < fReach);
    if (bEmergency)
        return FindEmergencyPoint(rxBrain, rxFrom, xVehicle.xPosition);
    AvoidanceWorld::Soldier xSoldier;
    if (!bCrossing && !bRecheck && rxWorld.GetSoldier(rxBrain, xSoldier))
    {
        // Only a soldier who is moving, but slower than 5, may simply carry on. The test against 0
        // also keeps a zero velocity from being normalised below.
        if (xSoldier.xVelocity.MagnitudeSqd() < kfVaKeepMovingSpeedSq && xSoldier.xVelocity.MagnitudeSqd() > 0.0f)
        {
            Tolva_Vector_3 const xAhead = xSoldier.xPosition + xSoldier.xVelocity.GetNormalised() * kfVaWalkLookAhead;
            Tolva_Vector_3 xOnSpline;
            unsigned int uSegment = 0;
            // If 5 units further along his heading he would be clear of the spline, the current
            // movement is kept at half speed and no search is started.
            if (rxWorld.GetNearestOnSpline(m_uVehicleSpline, xAhead, xOnSpline, uSegment) &&
                (xAhead - xOnSpline).Magnitude() >= m_fSafeDistance)
            {
                if (rxWorld.IsTraversing(rxBrain))
                    rxWorld.SetSpeed(rxBrain, 0.5f);
                m_usEvaluation = VA_EVALUATION_NONE;
                SwitchToStateBehaviour(rxBrain, VA_BEHAVIOUR_KEEP_MOVING);
                return true;
            }
        }
        if (rxWorld.IsTraversing(rxBrain))
            rxWorld.StopTraversal(rxBrain);
    }
    AvoidanceWorld::PointQuery xQuery;
    // With a safe distance of 4 and a margin of 1 the query reaches 3.5 on the soldier's own side
    // and 11.5 for a crossing, which has to get over the path and clear of it again.
    float const fRange = bCrossing ? 2.0f * m_fSafeDistance + fMargin + kfVaPointReach : fMargin + kfVaPointReach;
    xQuery.xFrom = rxFrom;
    xQuery.fMaxDistanceSq = fRange * fRange;
    Tolva_Vector_3 const xHeading = xVehicle.xVelocity.GetNormalised();
    // The away direction is turned round for a crossing, so the search leans towards the far side
    // while still following the vehicle's heading.
    xQuery.xDirection = GetSearchDirection(xHeading, bCrossing ? m_xAwayDirection * -1.0f : m_xAwayDirection);
    xQuery.uFirstSpline = m_uCurrentSpline;
    // When the vehicle already drives on the threatening spline, its next spline takes the second
    // place instead of the same one being named twice.
    xQuery.uSecondSpline = m_uVehicleSpline != m_uCurrentSpline ? m_uVehicleSpline : xVehicle.uNextSpline;
    xQuery.fMinSplineDistanceSq = m_fSafeDistance * m_fSafeDistance;
    if (!rxWorld.StartPointQuery(rxBrain, xQuery))
        return false;
    m_usEvaluation = VA_EVALUATION_POINT_QUERY;
    return true;
}

// Skips the choice of a point and asks directly for a route away from the vehicle.
// UpdateEvaluation picks up the result.
bool VA::FindEmergencyPoint(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxVehicle)
{
    AvoidanceWorld& rxWorld = AvoidanceWorld::Get();
    if (!rxWorld.HasMovement(rxBrain))
        return false;
    // A re-check only notes that the next leg is an emergency too, since stopping here would halt
    // the soldier in the middle of the current one.
    if (m_bRecheckMode)
        m_bEmergencyDuringRecheck = true;
    else
    {
        if (rxWorld.IsTraversing(rxBrain))
            rxWorld.StopTraversal(rxBrain);
        m_bUrgent = true;
    }
    // Asks for a distance from the vehicle that is 3.5 beyond the present one: starting 10 away,
    // the route has to lead 13.5 away.
    if (!rxWorld.StartAwaySearch(rxBrain, rxFrom, rxVehicle, (rxFrom - rxVehicle).Magnitude() + kfVaEmergencyReach, m_pxEmergencyFunctor))
        return false;
    m_usEvaluation = VA_EVALUATION_EMERGENCY_ROUTE;
    return true;
}

void VA::UpdateEvaluation(Kovo_Project_Brain& rxBrain)
{
    AvoidanceWorld& rxWorld = AvoidanceWorld::Get();
    // Read once before the switch, so a search started further down is judged by its own status on
    // the next update. 0 means failed and 1 found; with any other value the state waits.
    int const iStatus = rxWorld.GetSearchStatus(rxBrain);
    switch (m_usEvaluation)
    {
    case VA_EVALUATION_POINT_QUERY:
        UpdatePointQuery(rxBrain);
        break;
    case VA_EVALUATION_FIND_ROUTE:
        if (iStatus == 0)
            SwitchToStateBehaviour(rxBrain, VA_BEHAVIOUR_DONE);
        else if (iStatus == 1)
        {
            m_usEvaluation = VA_EVALUATION_NONE;
            SwitchToStateBehaviour(rxBrain, VA_BEHAVIOUR_MOVE_TO_SAFETY);
        }
        break;
    case VA_EVALUATION_EMERGENCY_ROUTE:
        if (iStatus == 0)
        {
            if (m_bRecheckMode)
            {
                m_usRecheckResult = kusRecheckFailed;
                m_usEvaluation = VA_EVALUATION_NONE;
            }
            else
                SwitchToStateBehaviour(rxBrain, VA_BEHAVIOUR_DONE);
        }
        else if (iStatus == 1)
        {
            // In a first evaluation, or when the soldier has already come to a halt, the route is
            // used at once. Otherwise it is only marked ready, and UpdateEmergencyMove takes it up
            // near the end of the current leg.
            if (!m_bRecheckMode || rxWorld.IsMovementFinished(rxBrain) || rxWorld.IsMovementIdle(rxBrain))
            {
                SwitchToStateBehaviour(rxBrain, VA_BEHAVIOUR_EMERGENCY_MOVE);
                // The move has to be started first, because the re-check searches from the
                // movement's destination.
                SwitchToStateEvaluation(rxBrain, VA_EVALUATION_RECHECK);
            }
            else
            {
                m_usRecheckResult = kusRecheckRouteReady;
                m_usEvaluation = VA_EVALUATION_NONE;
            }
        }
        break;
    case VA_EVALUATION_RECHECK_ROUTE:
        if (iStatus == 0 || iStatus == 1)
        {
            m_usRecheckResult = iStatus == 0 ? kusRecheckFailed : kusRecheckRouteReady;
            m_usEvaluation = VA_EVALUATION_NONE;
            // With no move left to wait for, the soldier sets off immediately.
            if (iStatus == 1 && (rxWorld.IsMovementFinished(rxBrain) || rxWorld.IsMovementIdle(rxBrain)))
                SwitchToStateBehaviour(rxBrain, VA_BEHAVIOUR_MOVE_TO_SAFETY);
        }
        break;
    default:
        break;
    }
}

void VA::UpdatePointQuery(Kovo_Project_Brain& rxBrain)
{
    AvoidanceWorld& rxWorld = AvoidanceWorld::Get();
    Tolva_Vector_3 xPoint;
    int const iQuery = rxWorld.GetPointQuery(rxBrain, xPoint);
    // Still running, so the answer is asked for again on the next update.
    if (iQuery == 2)
        return;
    // A point that leads towards the vehicle is treated just like a query that found nothing: the
    // far side is tried next.
    if (iQuery == 1 && !IsPointTowardsVehicle(xPoint))
    {
        if (m_bRecheckMode)
        {
            m_bEmergencyDuringRecheck = false;
            m_xRecheckPoint = xPoint;
            SwitchToStateEvaluation(rxBrain, VA_EVALUATION_RECHECK_ROUTE);
        }
        else
        {
            rxWorld.SetVehicleWarning(m_uVehicle, false);
            m_xDestination = xPoint;
            SwitchToStateEvaluation(rxBrain, VA_EVALUATION_FIND_ROUTE);
        }
        return;
    }
    if (m_bRecheckMode)
    {
        // Raised only for this call: the re-check hands the flag to FindPoint at once, and later
        // re-checks begin on the near side again.
        m_bCrossingRecheck = true;
        SwitchToStateEvaluation(rxBrain, VA_EVALUATION_RECHECK);
        m_bCrossingRecheck = false;
        return;
    }
    if (m_usBehaviour != VA_BEHAVIOUR_MOVE_TO_SAFETY && m_usBehaviour != VA_BEHAVIOUR_EMERGENCY_MOVE)
        m_bCrossingAttempted = true;
    m_usBehaviour = VA_BEHAVIOUR_NONE;
    SwitchToStateEvaluation(rxBrain, VA_EVALUATION_FIND_POINT);
    // FindPoint has already received the flag inside the call above. Clearing it lets the next
    // evaluation begin on the soldier's own side.
    m_bCrossingAttempted = false;
}

// ---- Behaviour ---------------------------------------------------------------------------------

void VA::SwitchToStateBehaviour(Kovo_Project_Brain& rxBrain, unsigned short usState)
{
    AvoidanceWorld& rxWorld = AvoidanceWorld::Get();
    // Worked out before the state is overwritten, since leaving a move needs extra steps.
    bool const bFromMove = m_usBehaviour == VA_BEHAVIOUR_MOVE_TO_SAFETY || m_usBehaviour == VA_BEHAVIOUR_EMERGENCY_MOVE;
    if (bFromMove && usState == VA_BEHAVIOUR_DONE)
    {
        // The move ends only once the movement lets go; until then nothing changes.
        if (!rxWorld.HasMovement(rxBrain) || !rxWorld.CanTerminateMovement(rxBrain))
            return;
        rxWorld.SetAvoiding(rxBrain, false);
        rxWorld.StopTraversal(rxBrain);
    }
    if (bFromMove && usState != m_usBehaviour)
        m_bCrossingAttempted = false;
    m_usBehaviour = usState;
    switch (usState)
    {
    case VA_BEHAVIOUR_MOVE_TO_SAFETY:
    case VA_BEHAVIOUR_EMERGENCY_MOVE:
        if (rxWorld.CanTerminateMovement(rxBrain))
        {
            rxWorld.CancelDressing(rxBrain);
            // The route has to be found by now, because its length decides the speed, and the
            // speed is set before the traversal starts.
            rxWorld.SetSpeed(rxBrain, GetSpeedFor(rxWorld.GetPathLength(rxBrain), m_fTimeToCollision, m_bUrgent));
            rxWorld.SetAvoiding(rxBrain, true);
            rxWorld.StartTraversal(rxBrain);
        }
        break;
    // The action does not finish here. The soldier stands and waits until the vehicle has passed
    // or stopped, or until a new collision spline makes Update evaluate again.
    case VA_BEHAVIOUR_SAFE:
        if (rxWorld.IsTraversing(rxBrain))
            rxWorld.StopTraversal(rxBrain);
        rxWorld.SetVehicleWarning(m_uVehicle, false);
        break;
    case VA_BEHAVIOUR_DONE:
        ClearFunctors(rxBrain);
        Finish(false);
        break;
    default:
        break;
    }
}

void VA::UpdateBehaviour(Kovo_Project_Brain& rxBrain)
{
    AvoidanceWorld& rxWorld = AvoidanceWorld::Get();
    switch (m_usBehaviour)
    {
    case VA_BEHAVIOUR_KEEP_MOVING:
        if (!rxWorld.HasMovement(rxBrain))
            SwitchToStateBehaviour(rxBrain, VA_BEHAVIOUR_DONE);
        else if (IsAtSafeDistance(rxBrain))
        {
            if (rxWorld.IsTraversing(rxBrain))
                rxWorld.SetSpeed(rxBrain, 0.0f);
            SwitchToStateBehaviour(rxBrain, VA_BEHAVIOUR_SAFE);
        }
        else if (rxWorld.IsMovementFinished(rxBrain))
            Reevaluate(rxBrain);
        break;
    case VA_BEHAVIOUR_MOVE_TO_SAFETY:
        // The end of the path is tested before the distance, so a soldier who has arrived ends the
        // action instead of waiting in the safe state.
        if (!rxWorld.HasMovement(rxBrain) || rxWorld.IsMovementFinished(rxBrain))
            SwitchToStateBehaviour(rxBrain, VA_BEHAVIOUR_DONE);
        else if (IsAtSafeDistance(rxBrain))
            SwitchToStateBehaviour(rxBrain, VA_BEHAVIOUR_SAFE);
        break;
    case VA_BEHAVIOUR_EMERGENCY_MOVE:
        UpdateEmergencyMove(rxBrain);
        break;
    default:
        break;
    }
}

void VA::UpdateEmergencyMove(Kovo_Project_Brain& rxBrain)
{
    AvoidanceWorld& rxWorld = AvoidanceWorld::Get();
    if (!rxWorld.SplineExists(m_uVehicleSpline) || !rxWorld.HasMovement(rxBrain))
        return;
    if (IsAtSafeDistance(rxBrain))
    {
        SwitchToStateBehaviour(rxBrain, VA_BEHAVIOUR_SAFE);
        return;
    }
    bool const bOnItsWay = !rxWorld.IsMovementFinished(rxBrain) && !rxWorld.IsMovementIdle(rxBrain);
    // The next leg is taken up only when the soldier has stopped or has at most 0.25 of path left,
    // so that the current escape is not cut short.
    if (bOnItsWay && rxWorld.GetPathLeft(rxBrain) > kfVaArrivedPathLeft)
        return;
    switch (m_usRecheckResult)
    {
    case kusRecheckStarted:
        if (m_usEvaluation == VA_EVALUATION_NONE)
            SwitchToStateEvaluation(rxBrain, VA_EVALUATION_RECHECK_ROUTE);
        break;
    case kusRecheckRouteReady:
    {
        m_bUrgent = m_bEmergencyDuringRecheck;
        // Copied and cleared before the switch below, because a new re-check can set the member
        // again within the same call.
        bool const bEmergency = m_bEmergencyDuringRecheck;
        m_bEmergencyDuringRecheck = false;
        m_bCrossingRecheck = false;
        m_usRecheckResult = kusRecheckNone;
        if (!bEmergency)
        {
            m_usEvaluation = VA_EVALUATION_NONE;
            m_bRecheckMode = false;
            SwitchToStateBehaviour(rxBrain, VA_BEHAVIOUR_MOVE_TO_SAFETY);
        }
        else
            SwitchToStateEvaluation(rxBrain, VA_EVALUATION_RECHECK);
        break;
    }
    case kusRecheckNone:
        if (m_usEvaluation == VA_EVALUATION_NONE)
            SwitchToStateEvaluation(rxBrain, VA_EVALUATION_RECHECK);
        break;
    default:
        // Has to be cleared before Reevaluate, which passes it on to FindPoint; otherwise the
        // fresh evaluation would run as a re-check.
        m_bRecheckMode = false;
        m_usRecheckResult = kusRecheckNone;
        Reevaluate(rxBrain);
        break;
    }
}

// ---- Geometry ---------------------------------------------------------------------------------

bool VA::IsAtSafeDistance(Kovo_Project_Brain& /*rxBrain*/)
{
    AvoidanceWorld& rxWorld = AvoidanceWorld::Get();
    Tolva_Vector_3 xNearest;
    unsigned int uSegment = 0;
    if (!rxWorld.GetNearestOnSpline(m_uVehicleSpline, m_xActorPosition, xNearest, uSegment))
        return false;
    AvoidanceWorld::Ends xEnds;
    AvoidanceWorld::Vehicle xVehicle;
    // When the nearest point is the spline's last one, the soldier may stand beyond its end, where
    // the distance to the side says little. He is clear there if he is within 60 degrees of the
    // end's forward direction and kfSafeMargin remains after the vehicle's half extent is taken
    // off.
    if (rxWorld.GetSplineEnds(m_uVehicleSpline, xEnds) && (xNearest - xEnds.xLast).MagnitudeSqd() < 1e-6f &&
        rxWorld.GetVehicle(m_uVehicle, xVehicle))
    {
        Tolva_Vector_3 xBeyond = m_xActorPosition - xEnds.xLast;
        float const fBeyond = xBeyond.Magnitude();
        xBeyond.Normalise();
        if (xEnds.xLastForward.Dot(xBeyond) >= 0.5f && fBeyond - xVehicle.afHalfExtent[1] >= kfSafeMargin)
            return true;
    }
    m_xAwayDirection = m_xActorPosition - xNearest;
    float const fDistance = m_xAwayDirection.Magnitude();
    m_xAwayDirection.Normalise();
    m_fMargin = m_fSafeDistance - fDistance;
    return m_fMargin <= 0.0f;
}

// Tells whether going to the point would bring the soldier closer to the vehicle, first by
// position and then by progress along the spline.
bool VA::IsPointTowardsVehicle(Tolva_Vector_3 const& rxPoint) const
{
    Tolva_Vector_3 const xToVehicle = m_xVehiclePosition - m_xActorPosition;
    Tolva_Vector_3 const xToPoint = rxPoint - m_xActorPosition;
    // Both tests count. With the vehicle at the origin and the soldier at (10,0,0), the point
    // (8,0,6) is no nearer to the vehicle, yet its direction has a cosine of about 0.32 towards it
    // and is rejected. (10,0,4) passes, with a cosine of 0.
    if ((m_xVehiclePosition - rxPoint).MagnitudeSqd() < xToVehicle.MagnitudeSqd() ||
        xToVehicle.GetNormalised().Dot(xToPoint.GetNormalised()) > 0.0f)
        return true;
    AvoidanceWorld const& rxWorld = AvoidanceWorld::Get();
    AvoidanceWorld::Vehicle xVehicle;
    AvoidanceWorld::Ends xEnds;
    if (!rxWorld.GetVehicle(m_uVehicle, xVehicle) || !rxWorld.GetSplineEnds(m_uVehicleSpline, xEnds))
        return false;
    Tolva_Vector_3 xActorOn;
    Tolva_Vector_3 xPointOn;
    unsigned int uActorSegment = 0;
    unsigned int uPointSegment = 0;
    // One unit from the soldier towards the point is enough to show which way along the spline he
    // would go.
    Tolva_Vector_3 const xStep = m_xActorPosition + xToPoint.GetNormalised();
    if (!rxWorld.GetNearestOnSpline(m_uVehicleSpline, m_xActorPosition, xActorOn, uActorSegment) ||
        !rxWorld.GetNearestOnSpline(m_uVehicleSpline, xStep, xPointOn, uPointSegment))
        return false;
    // A lower segment index lies earlier on the spline. Within one segment the distance to the
    // spline's first end decides instead.
    if (uPointSegment != uActorSegment)
        return uPointSegment < uActorSegment;
    return (xPointOn - xEnds.xFirst).MagnitudeSqd() < (xActorOn - xEnds.xFirst).MagnitudeSqd();
}
