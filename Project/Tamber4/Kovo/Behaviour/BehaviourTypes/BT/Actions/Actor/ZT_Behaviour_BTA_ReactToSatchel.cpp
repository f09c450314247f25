/*
 * Drives a soldier's reaction to a satchel charge with two state machines: a behaviour state for
 * what he is doing and an evaluation state for the decision he is waiting on. Activate takes the
 * charge from the sound he heard. Each Update then runs BehaviourStep before EvaluationStep, and
 * StartReaction sends him either to the locator to defuse or into flight. Changes made during an
 * update go through the two Switch methods, which also start and stop the movement that belongs to
 * a state. End is the common way out, and it is put off while that movement may not be stopped.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_ReactToSatchel.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Maths.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Explosive_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Functors.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>

using SatchelWorld = ZT_Explosive_Neighbours;

namespace ZT_Behaviour_BTA_ReactToSatchel_Local
{
namespace
{
constexpr float kfSatchelRunSpeed = 1.0f;
constexpr float kfSatchelNear = 0.001f;
constexpr float kfHighMarker = 1.0f;
constexpr int kiSatchelFlinch = 15;
constexpr int kiSatchelCower = 21;
constexpr unsigned int kuHighContext = 0xD35FBACC;
constexpr int kiHighState = 24;
constexpr unsigned int kuLowContext = 0xF64D78EA;
constexpr int kiLowState = 25;

bool ReadSatchelVector(Tolva_RecordReader& rxIn, Tolva_Vector_3& rxOut) { return rxIn.Read(rxOut) && Tolva_IsFinite(rxOut); }
} // namespace
} // namespace ZT_Behaviour_BTA_ReactToSatchel_Local

using namespace ZT_Behaviour_BTA_ReactToSatchel_Local;

// Values are read into locals and the members set only at the end, so a short or refused record
// leaves this class's fields as they were. The locator locals start from the members because a
// version 0 record holds no locator.
bool ZT_Behaviour_BTA_ReactToSatchel::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    ReadStart const eStart = StartActionRecord(rxStream, kuRecordVersion, uVersion);
    if (eStart == READ_SKIP)
        Tolva_CommandConsole::Printf("Satchel reaction state of version %u: newer than %u, not read\n", uVersion, kuRecordVersion);
    if (eStart != READ_ON)
        return eStart == READ_SKIP;
    Tolva_RecordReader xIn(rxStream);
    Tolva_Vector_3 xCharge, xAvoid, xLocator = m_xLocatorPosition;
    Tolva_Matrix_3x3 xOrientation = m_xLocatorOrientation;
    unsigned int uLock = 0;
    int iBehaviour = 0, iEvaluation = 0;
    float fReaction = 0.0f;
    bool bThreat = false;
    if (!ReadSatchelVector(xIn, xCharge) || !ReadSatchelVector(xIn, xAvoid) || !xIn.Read(uLock) || !xIn.Read(iBehaviour) ||
        !xIn.Read(iEvaluation) || !xIn.Read(fReaction) || !xIn.ReadBool(bThreat))
        return false;
    if (uVersion >= 1 && (!ReadSatchelVector(xIn, xLocator) || !xIn.Read(xOrientation)))
        return false;
    bool bFinite = std::isfinite(fReaction);
    for (float const fValue : xOrientation.m)
        bFinite = bFinite && std::isfinite(fValue);
    // The range test must come before the casts to short: behaviour 0 to 8 and evaluation 0 to 3
    // pass, while a record with behaviour 9 is refused whole.
    if (iBehaviour < kStart || iBehaviour > kFinished || iEvaluation < kEvalNone || iEvaluation > kEvalInitial || !bFinite)
    {
        Tolva_CommandConsole::Printf("Satchel reaction state %d/%d: unknown or not finite, not read\n", iBehaviour, iEvaluation);
        return false;
    }
    m_xChargePosition = xCharge;
    m_xAvoidDirection = xAvoid;
    m_uLock = uLock;
    m_sBehaviourState = static_cast<short>(iBehaviour);
    m_sEvaluationState = static_cast<short>(iEvaluation);
    m_fReactionTime = fReaction;
    m_bThreatFlagged = bThreat;
    m_xLocatorPosition = xLocator;
    m_xLocatorOrientation = xOrientation;
    return true;
}

// Field order and widths must match ReadFromChunkStream, which takes the two short states as int.
void ZT_Behaviour_BTA_ReactToSatchel::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteActionRecord(rxStream, kuRecordVersion);
    rxStream << m_xChargePosition.x << m_xChargePosition.y << m_xChargePosition.z << m_xAvoidDirection.x << m_xAvoidDirection.y
             << m_xAvoidDirection.z << m_uLock << static_cast<int>(m_sBehaviourState) << static_cast<int>(m_sEvaluationState)
             << m_fReactionTime << m_bThreatFlagged << m_xLocatorPosition.x << m_xLocatorPosition.y << m_xLocatorPosition.z;
    for (float const fValue : m_xLocatorOrientation.m)
        rxStream << fValue;
}

// The guid is set only after both lookups succeed, so a failed set-up leaves kuNoCharge and does
// not block a later Activate.
bool ZT_Behaviour_BTA_ReactToSatchel::SetUpCharge(Kovo_Project_Brain& rxBrain)
{
    SatchelWorld& rxWorld = SatchelWorld::Get();
    SatchelWorld::Sound xSound;
    if (!rxWorld.GetHeardCharge(rxBrain, kuSoundType, xSound))
        return false;
    if (!rxWorld.GetSatchelLocator(xSound.uSource, m_xLocatorPosition, m_xLocatorOrientation))
        return false;
    // The grounded position replaces the locator's own, so the route, the defuse and the height
    // test in SendDefuse work from it.
    rxWorld.DropOntoGround(rxBrain, m_xLocatorPosition);
    m_uChargeGuid = xSound.uSource;
    m_xChargePosition = xSound.xPosition;
    return true;
}

bool ZT_Behaviour_BTA_ReactToSatchel::Activate()
{
    if (!ZT_Behaviour_BTA_ExplosiveReaction::Activate())
        return false;
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    // A guid still set means the last reaction was never deactivated, since only Deactivate clears
    // it. These cases finish the node as failed but still return true.
    if (!pxBrain || m_uChargeGuid != kuNoCharge || !SetUpCharge(*pxBrain))
    {
        Finish(true);
        return true;
    }
    m_sBehaviourState = kStart;
    m_sEvaluationState = kEvalNone;
    m_fReactionTime = 0.0f;
    m_bThreatFlagged = false;
    return true;
}

// Repeats the clean-up of kFinished, because the node can be deactivated in a state that never got
// there.
void ZT_Behaviour_BTA_ReactToSatchel::Deactivate()
{
    if (Kovo_Project_Brain* const pxBrain = ProjectBrain())
    {
        SatchelWorld& rxWorld = SatchelWorld::Get();
        // The search is stopped before the functors are released, so that it cannot run one that
        // is gone.
        rxWorld.StopSearch(*pxBrain, nullptr);
        ReleaseFunctors();
        rxWorld.SetReactingToGrenade(*pxBrain, false);
        rxWorld.ClearStickyAlert(*pxBrain);
        rxWorld.CancelDressing(*pxBrain);
        rxWorld.FinishInvestigation(*pxBrain);
        rxWorld.RemoveLock(m_uLock);
    }
    m_uChargeGuid = kuNoCharge;
    ZT_Behaviour_BTA_ExplosiveReaction::Deactivate();
}

// Starts the decision afresh, writing the states directly so that no switch can refuse. The
// reaction time runs on: paused at 12 s, he has 3 s left.
void ZT_Behaviour_BTA_ReactToSatchel::Unpause()
{
    ZT_Behaviour_BTA_ExplosiveReaction::Unpause();
    m_sEvaluationState = kEvalNone;
    m_sBehaviourState = kStart;
}

// The evaluation is cleared at once, but the switch to kFinished can be refused while a walk or
// run may not be ended. The behaviour state then stays, and a later Update has to call End again.
void ZT_Behaviour_BTA_ReactToSatchel::End(Kovo_Project_Brain& rxBrain)
{
    SwitchEvaluationState(rxBrain, kEvalNone);
    SwitchBehaviourState(rxBrain, kFinished);
}

void ZT_Behaviour_BTA_ReactToSatchel::Update(float fTimeStep)
{
    ZT_Behaviour_BTA_ExplosiveReaction::Update(fTimeStep);
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    if (!pxBrain || IsFinished())
        return;
    SatchelWorld& rxWorld = SatchelWorld::Get();
    SatchelWorld::Soldier xOwn;
    rxWorld.GetSoldier(*pxBrain, xOwn);
    m_fReactionTime += fTimeStep;
    if (xOwn.bOutOfAction || m_fReactionTime > kfReactionLimit)
    {
        End(*pxBrain);
        return;
    }
    // A visible target ends the reaction only while he waits for a decision or walks to the
    // satchel; once he cowers, runs or defuses he carries on.
    if ((m_sBehaviourState == kWaitEvaluation || m_sBehaviourState == kWalkToLocator) && rxWorld.CanSeeAnyTarget(*pxBrain))
    {
        End(*pxBrain);
        return;
    }
    // The behaviour step goes first, so an evaluation begun by StartReaction is polled in this
    // same update. Either step may finish the node, hence the test after each.
    BehaviourStep(*pxBrain);
    if (!IsFinished())
        EvaluationStep(*pxBrain);
    if (IsFinished())
        return;
    if (!rxWorld.SatchelExists(m_uChargeGuid))
    {
        End(*pxBrain);
        return;
    }
    Tolva_Vector_3 xEyes;
    if (m_sBehaviourState != kWaitEvaluation && rxWorld.GetEyes(*pxBrain, xEyes))
    {
        Tolva_Vector_3 xDirection = m_xChargePosition - xEyes;
        float const fLength = xDirection.Magnitude();
        // A charge exactly at the eyes gives no length to divide by, so the zero vector is passed
        // as it is.
        rxWorld.LookAlong(*pxBrain, fLength > 0.0f ? xDirection * (1.0f / fLength) : xDirection);
    }
}

// Runs on each update spent in kStart. The assigned investigator gets a route to the locator,
// anyone else a flight. Being in combat, or a vision state of 1 or above 2, rules out
// investigating and leads to the flight without waiting.
void ZT_Behaviour_BTA_ReactToSatchel::StartReaction(Kovo_Project_Brain& rxBrain)
{
    SatchelWorld& rxWorld = SatchelWorld::Get();
    int const iVision = rxWorld.GetThreatVisionState(rxBrain);
    if (iVision == 1)
        m_bThreatFlagged = true;
    bool const bMayInvestigate = iVision < 0 || iVision == 0 || iVision == 2;
    if (bMayInvestigate && !rxWorld.IsInCombat(rxBrain))
    {
        // With no investigation registered yet he stays in kStart and asks again next update. At 3
        // s he still waits; from 5 s he goes on, and flees unless he is the one assigned.
        if (!rxWorld.IsAnyInvestigationRegistered() && m_fReactionTime < kfCommitWait)
            return;
        rxWorld.SetStickyAlert(rxBrain);
        rxWorld.StopTraversal(rxBrain);
        if (rxWorld.IsAssignedInvestigator(rxBrain, kiInvestigationKind))
        {
            SwitchEvaluationState(rxBrain, kEvalRoute);
            SwitchBehaviourState(rxBrain, kWaitEvaluation);
            return;
        }
        if (rxWorld.IsInvestigating(rxBrain, kiInvestigationKind))
            rxWorld.FinishInvestigation(rxBrain);
    }
    else
        rxWorld.StopTraversal(rxBrain);
    // The behaviour goes first: if StartFlight fails, the evaluation switch puts him in kCower,
    // and setting kWaitEvaluation afterwards would overwrite that.
    SwitchBehaviourState(rxBrain, kWaitEvaluation);
    SwitchEvaluationState(rxBrain, kEvalFlight);
}

void ZT_Behaviour_BTA_ReactToSatchel::BehaviourStep(Kovo_Project_Brain& rxBrain)
{
    SatchelWorld& rxWorld = SatchelWorld::Get();
    SatchelWorld::Movement xMove;
    bool const bMove = rxWorld.GetMovement(rxBrain, xMove);
    SatchelWorld::Soldier xOwn;
    rxWorld.GetSoldier(rxBrain, xOwn);
    bool const bExists = rxWorld.SatchelExists(m_uChargeGuid);
    switch (m_sBehaviourState)
    {
    case kStart:
        StartReaction(rxBrain);
        return;
    case kWalkToLocator:
        if (bMove && xMove.bFinished)
        {
            rxWorld.StopActorMoving(rxBrain);
            SwitchBehaviourState(rxBrain, kDefusing);
        }
        return;
    case kCower:
        if (!bExists)
            SwitchBehaviourState(rxBrain, kWaitGone);
        else if (!xOwn.bClientBusy)
        {
            // The cower is played again each time the client falls idle, so he stays down as long
            // as the satchel exists.
            rxWorld.SetReactingToGrenade(rxBrain, true);
            rxWorld.PlayDressing(rxBrain, kiSatchelCower, 0.0f);
        }
        return;
    case kWaitGone:
        if (!bExists)
            SwitchBehaviourState(rxBrain, kFinished);
        return;
    case kRunAway:
        // He stays in this state until more than 5 s of reaction time have passed, even if the
        // path ends sooner. If the movement has finished by then he cowers, otherwise he flinches.
        if (m_fReactionTime > kfCommitWait)
            SwitchBehaviourState(rxBrain, bMove && xMove.bFinished ? kCower : kFlinch);
        return;
    case kDefusing:
        if (!bExists)
            SwitchBehaviourState(rxBrain, kWaitGone);
        else if (!xOwn.bClientBusy)
        {
            SendDefuse(rxBrain);
            SwitchBehaviourState(rxBrain, kWaitGone);
        }
        return;
    default:
        return;
    }
}

void ZT_Behaviour_BTA_ReactToSatchel::SendDefuse(Kovo_Project_Brain& rxBrain)
{
    SatchelWorld& rxWorld = SatchelWorld::Get();
    // The height difference picks context and state as a pair. A locator at 3.5 and a marker at
    // 2.2 differ by 1.3, above 1.0, which gives the high pair; exactly 1.0 gives the low one.
    bool const bHigh = m_xLocatorPosition.y - rxWorld.GetSatchelMarkerHeight(m_uChargeGuid) > kfHighMarker;
    rxWorld.SendDefuseSequence(rxBrain, m_xLocatorPosition, m_xLocatorOrientation.GetColumn(2) * -1.0f, bHigh ? kuHighContext : kuLowContext,
                               bHigh ? kiHighState : kiLowState);
}

void ZT_Behaviour_BTA_ReactToSatchel::EvaluationStep(Kovo_Project_Brain& rxBrain)
{
    SatchelWorld& rxWorld = SatchelWorld::Get();
    if (m_sEvaluationState == kEvalRoute)
    {
        SatchelWorld::Movement xMove;
        // No movement, or a search still working, means no answer yet. A search that stops with
        // any status but done ends the reaction below.
        if (!rxWorld.GetMovement(rxBrain, xMove) || xMove.iSearchStatus == Tolva_Navigation::kiStatusWorking)
            return;
        if (xMove.iSearchStatus == Tolva_Navigation::kiStatusDone)
        {
            SwitchEvaluationState(rxBrain, kEvalNone);
            SwitchBehaviourState(rxBrain, kWalkToLocator);
        }
        else
            End(rxBrain);
        return;
    }
    if (m_sEvaluationState != kEvalFlight)
        return;
    SatchelWorld::Flight const eFlight = rxWorld.ChooseFlight(rxBrain, m_xChargePosition, m_fReactionTime, m_bThreatFlagged, m_xAvoidDirection);
    // The evaluation state stays while the choice is open, so the next update asks again with a
    // longer reaction time.
    if (eFlight == SatchelWorld::Flight::kWait)
        return;
    SwitchEvaluationState(rxBrain, kEvalNone);
    SwitchBehaviourState(rxBrain, eFlight == SatchelWorld::Flight::kRun ? kRunAway : eFlight == SatchelWorld::Flight::kFlinch ? kFlinch : kCower);
}

void ZT_Behaviour_BTA_ReactToSatchel::SwitchEvaluationState(Kovo_Project_Brain& rxBrain, short sState)
{
    SatchelWorld& rxWorld = SatchelWorld::Get();
    m_sEvaluationState = sState;
    if (sState == kEvalRoute && rxWorld.SatchelExists(m_uChargeGuid))
    {
        ReleaseFunctors();
        rxWorld.StartRouteToLocator(rxBrain, m_xLocatorPosition, m_xLocatorOrientation, m_uLock, m_pxRouteFunctor);
    }
    else if (sState == kEvalFlight && !rxWorld.StartFlight(rxBrain, m_xChargePosition, m_pxFlightFunctor))
        SwitchBehaviourState(rxBrain, kCower);
}

// Callers cannot count on the change: leaving a walk or run is refused while the movement may not
// be terminated. At 5.2 s of a run that cannot stop yet, kRunAway remains and BehaviourStep tries
// again next update.
void ZT_Behaviour_BTA_ReactToSatchel::SwitchBehaviourState(Kovo_Project_Brain& rxBrain, short sState)
{
    SatchelWorld& rxWorld = SatchelWorld::Get();
    if (m_sBehaviourState == kWalkToLocator || m_sBehaviourState == kRunAway)
    {
        SatchelWorld::Movement xMove;
        if (rxWorld.GetMovement(rxBrain, xMove))
        {
            if (!xMove.bCanTerminate)
                return;
            rxWorld.StopTraversal(rxBrain);
        }
    }
    m_sBehaviourState = sState;
    switch (sState)
    {
    case kWalkToLocator:
        rxWorld.StowCurrent(rxBrain);
        rxWorld.StartTraversal(rxBrain, kfSatchelRunSpeed);
        return;
    case kFlinch:
    {
        rxWorld.SetReactingToGrenade(rxBrain, true);
        SatchelWorld::Soldier xOwn;
        rxWorld.GetSoldier(rxBrain, xOwn);
        float fAngle = 0.0f;
        // Practically on top of the charge there is no useful direction away from it, so the angle
        // stays 0.
        if ((xOwn.xPosition - m_xChargePosition).Magnitude() > kfSatchelNear)
            fAngle = ZT_Maths::Find2DSignedAngleBetweenTwoVectors(xOwn.xForward, m_xAvoidDirection);
        rxWorld.PlayDressing(rxBrain, kiSatchelFlinch, fAngle);
        // The flinch is played once; moving straight on to kWaitGone keeps it from being asked for
        // again.
        m_sBehaviourState = kWaitGone;
        return;
    }
    case kRunAway:
        rxWorld.StartTraversal(rxBrain, kfSatchelRunSpeed);
        return;
    case kFinished:
        if (rxWorld.IsAssignedInvestigator(rxBrain, kiInvestigationKind))
            rxWorld.FinishInvestigation(rxBrain);
        ReleaseFunctors();
        rxWorld.SetReactingToGrenade(rxBrain, false);
        rxWorld.ClearStickyAlert(rxBrain);
        rxWorld.CancelDressing(rxBrain);
        rxWorld.UnstowWeapon(rxBrain);
        // A reaction that ran out of time ends here too, so it also counts as a success.
        Finish(false);
        return;
    default:
        return;
    }
}
