/*
 * Runs a soldier's reaction to hearing an explosive charge, a trap or a projectile: he goes up to
 * defuse it, stands surprised, runs, flinches or cowers. Two state values work side by side: the
 * behaviour state holds what the body does, the evaluation state the wait or search that picks the
 * next behaviour. Update steps the behaviour first and the evaluation second, and the two Switch
 * methods store a new state and start its work. The charge's guid and the projectile flag, set
 * during Activate, key the later lookups of the charge. A reaction that runs its course ends in
 * EndReaction; Deactivate repeats most of that clean-up for one stopped midway.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_HeardTNT.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Maths.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Explosive_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Functors.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>
#include <utility>

using TNTWorld = ZT_Explosive_Neighbours;

namespace ZT_Behaviour_BTA_HeardTNT_Local
{
namespace
{
// These two stand in only for a bound that is not finite; a finite bound from the world is kept,
// apart from the clamping and ordering in SanitiseDefuseBounds.
constexpr float kfDefuseLowerDefault = 0.0f;
constexpr float kfDefuseUpperDefault = 10.0f;
constexpr float kfTestHeight = 0.2f;
constexpr float kfCandidateHeight = 0.6f;
constexpr unsigned int kuDefuseContext = 0xFA95BE9D;
constexpr int kiDefuseInteractState = 3;
// Used for both traversals, the approach to the charge as well as the run away from it.
constexpr float kfRunSpeed = 1.0f;
// At or below this distance a direction between soldier and charge means nothing, so PlayFacing
// uses angle 0 and StartDefuse sets a direction of its own.
constexpr float kfNearCharge = 0.001f;
constexpr int kiSurprisedDressing = 25;
constexpr int kiFlinchDressing = 15;
constexpr int kiCowerDressing = 21;
constexpr unsigned int kuRunBark = 57;

// Drops the height and scales the rest to length 1: (3, 7, 4) becomes (3, 0, 4), length 5, and so
// (0.6, 0, 0.8). A vector with no horizontal part gives the default vector instead of a division
// by zero.
Tolva_Vector_3 TNTHorizontalUnit(Tolva_Vector_3 const& rxVector)
{
    Tolva_Vector_3 xFlat(rxVector.x, 0.0f, rxVector.z);
    float const fLength = xFlat.Magnitude();
    return fLength > 0.0f ? xFlat * (1.0f / fLength) : Tolva_Vector_3();
}

// A vector that was read in full but holds an infinity or a NaN counts as a failed read, so the
// whole record is refused.
bool ReadTNTVector(Tolva_RecordReader& rxIn, Tolva_Vector_3& rxOut) { return rxIn.Read(rxOut) && Tolva_IsFinite(rxOut); }
} // namespace
} // namespace ZT_Behaviour_BTA_HeardTNT_Local

using namespace ZT_Behaviour_BTA_HeardTNT_Local;

// ---- Saved state ------------------------------------------------------------------------------

bool ZT_Behaviour_BTA_HeardTNT::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    // Everything is read into locals first and the members are set only after the last check, so a
    // short or bad record leaves the fields of this class untouched.
    unsigned int uVersion = 0;
    ReadStart const eStart = StartActionRecord(rxStream, kuRecordVersion, uVersion);
    if (eStart == READ_SKIP)
        Tolva_CommandConsole::Printf("Heard TNT state of version %u: newer than %u, not read\n", uVersion, kuRecordVersion);
    // A record of a newer version is skipped and still counts as success; any other result but
    // READ_ON is a failure.
    if (eStart != READ_ON)
        return eStart == READ_SKIP;
    Tolva_RecordReader xIn(rxStream);
    // Fields that older versions lack start from the members' present values, so they survive the
    // assignment at the end.
    Tolva_Vector_3 xCharge, xAvoid, xDefuse = m_xDefusePosition;
    unsigned int uLock = 0;
    int iBehaviour = 0, iEvaluation = 0;
    float fReaction = 0.0f;
    bool bProjectile = m_bProjectile, bThreat = m_bThreatFlagged, bKeep = m_bKeepInvestigation;
    if (!ReadTNTVector(xIn, xCharge) || !ReadTNTVector(xIn, xAvoid) || !xIn.Read(uLock) || !xIn.Read(iBehaviour) ||
        !xIn.Read(iEvaluation) || !xIn.Read(fReaction))
        return false;
    // Each version added one field at the end. A version 2 record gives the projectile and threat
    // flags here, while the defuse position and the keep flag stay as they were.
    if ((uVersion >= 1 && !xIn.ReadBool(bProjectile)) || (uVersion >= 2 && !xIn.ReadBool(bThreat)) ||
        (uVersion >= 3 && !ReadTNTVector(xIn, xDefuse)) || (uVersion >= 4 && !xIn.ReadBool(bKeep)))
        return false;
    // The states are stored as ints and checked against the range of their enums before they are
    // narrowed to short; a reaction time that is not finite is refused too.
    if (iBehaviour < kStart || iBehaviour > kFinished || iEvaluation < kEvalNone || iEvaluation > kEvalInitial || !std::isfinite(fReaction))
    {
        Tolva_CommandConsole::Printf("Heard TNT state %d/%d: unknown, not read\n", iBehaviour, iEvaluation);
        return false;
    }
    m_xChargePosition = xCharge;
    m_xAvoidDirection = xAvoid;
    m_uLock = uLock;
    m_sBehaviourState = static_cast<short>(iBehaviour);
    m_sEvaluationState = static_cast<short>(iEvaluation);
    m_fReactionTime = fReaction;
    m_bProjectile = bProjectile;
    m_bThreatFlagged = bThreat;
    m_xDefusePosition = xDefuse;
    m_bKeepInvestigation = bKeep;
    return true;
}

// The order and widths here must match ReadFromChunkStream, which reads the two states as ints. A
// new field belongs at the end, with a higher kuRecordVersion and a version test in the reader.
// The charge's guid, the defuse time and the committed flag are not among the fields written here.
void ZT_Behaviour_BTA_HeardTNT::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteActionRecord(rxStream, kuRecordVersion);
    rxStream << m_xChargePosition.x << m_xChargePosition.y << m_xChargePosition.z << m_xAvoidDirection.x << m_xAvoidDirection.y
             << m_xAvoidDirection.z << m_uLock << static_cast<int>(m_sBehaviourState) << static_cast<int>(m_sEvaluationState)
             << m_fReactionTime << m_bProjectile << m_bThreatFlagged << m_xDefusePosition.x << m_xDefusePosition.y
             << m_xDefusePosition.z << m_bKeepInvestigation;
}

// ---- Life cycle -------------------------------------------------------------------------------

void ZT_Behaviour_BTA_HeardTNT::SanitiseDefuseBounds(float& rfLower, float& rfUpper)
{
    // Non-finite values must go first: fmax ignores a NaN, so a NaN upper bound would come out as
    // 0 and not as the default of 10.
    if (!std::isfinite(rfLower))
        rfLower = kfDefuseLowerDefault;
    if (!std::isfinite(rfUpper))
        rfUpper = kfDefuseUpperDefault;
    rfLower = std::fmax(rfLower, 0.0f);
    rfUpper = std::fmax(rfUpper, 0.0f);
    // Clamping can turn the order round, so this comes last: bounds of 8 and -3 become 8 and 0,
    // then 0 and 8.
    if (rfUpper < rfLower)
        std::swap(rfLower, rfUpper);
}

// Picks the charge from the sound the brain heard. A trap is turned down in combat, and a source
// that is neither trap nor projectile is turned down as well. The members are set only on success,
// so a refusal leaves the guid at kuNoCharge.
bool ZT_Behaviour_BTA_HeardTNT::SetUpCharge(Kovo_Project_Brain& rxBrain)
{
    TNTWorld& rxWorld = TNTWorld::Get();
    TNTWorld::Sound xSound;
    if (!rxWorld.GetHeardCharge(rxBrain, kuSoundType, xSound))
        return false;
    bool const bTrap = rxWorld.IsTrap(xSound.uSource);
    if (bTrap && rxWorld.IsInCombat(rxBrain))
        return false;
    if (!bTrap && !rxWorld.IsProjectile(xSound.uSource))
        return false;
    m_uChargeGuid = xSound.uSource;
    m_bProjectile = !bTrap;
    m_xChargePosition = xSound.xPosition;
    return true;
}

bool ZT_Behaviour_BTA_HeardTNT::Activate()
{
    if (!ZT_Behaviour_BTA_ExplosiveReaction::Activate())
        return false;
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    // The guid must still be kuNoCharge, which Deactivate restores. If no charge can be taken the
    // action finishes at once, yet Activate returns true because the base class has already been
    // activated.
    if (!pxBrain || m_uChargeGuid != kuNoCharge || !SetUpCharge(*pxBrain))
    {
        Finish(true);
        return true;
    }
    m_bCommitted = false;
    m_sBehaviourState = kStart;
    m_sEvaluationState = kEvalNone;
    m_fReactionTime = 0.0f;
    m_fDefuseTime = 0.0f;
    m_bThreatFlagged = false;
    return true;
}

void ZT_Behaviour_BTA_HeardTNT::Deactivate()
{
    if (Kovo_Project_Brain* const pxBrain = ProjectBrain())
    {
        TNTWorld& rxWorld = TNTWorld::Get();
        // Undoes what the reaction may have set up in the world, in whatever state it was stopped.
        // The investigation is left open when m_bKeepInvestigation is set, and the navigation lock
        // is given back last.
        rxWorld.StopSearch(*pxBrain, nullptr);
        if (!m_bKeepInvestigation && rxWorld.IsInvestigating(*pxBrain, kiInvestigationKind))
            rxWorld.FinishInvestigation(*pxBrain);
        ReleaseFunctors();
        rxWorld.SetReactingToGrenade(*pxBrain, false);
        rxWorld.ClearStickyAlert(*pxBrain);
        rxWorld.CancelDressing(*pxBrain);
        rxWorld.RemoveLock(m_uLock);
    }
    // Without this reset the next Activate would refuse to look for a charge.
    m_uChargeGuid = kuNoCharge;
    ZT_Behaviour_BTA_ExplosiveReaction::Deactivate();
}

void ZT_Behaviour_BTA_HeardTNT::Unpause()
{
    ZT_Behaviour_BTA_ExplosiveReaction::Unpause();
    // Both states are set directly, so no state's start work or end work runs; the next Update
    // decides the reaction afresh in StartReaction. The reaction time and the committed flag carry
    // on from before the pause.
    m_sEvaluationState = kEvalNone;
    m_sBehaviourState = kStart;
}

// The projectile flag tells the world which kind of charge to look up, so the guid alone is not
// enough.
bool ZT_Behaviour_BTA_HeardTNT::ChargeExists() const
{
    TNTWorld::Charge xCharge;
    return m_uChargeGuid != kuNoCharge && TNTWorld::Get().GetCharge(m_uChargeGuid, m_bProjectile, xCharge);
}

// ---- The update -------------------------------------------------------------------------------

void ZT_Behaviour_BTA_HeardTNT::Update(float fTimeStep)
{
    ZT_Behaviour_BTA_ExplosiveReaction::Update(fTimeStep);
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    if (!pxBrain || IsFinished())
        return;
    TNTWorld& rxWorld = TNTWorld::Get();
    TNTWorld::Soldier xOwn;
    rxWorld.GetSoldier(*pxBrain, xOwn);
    m_fReactionTime += fTimeStep;
    // The time limit does not apply while a drawn defuse time is left, so a long approach is not
    // cut off. Once Defuse has counted that time down to zero or below, the limit counts again.
    if (xOwn.bOutOfAction || (m_fReactionTime > kfReactionLimit && m_fDefuseTime <= 0.0f))
    {
        SwitchEvaluationState(*pxBrain, kEvalNone);
        SwitchBehaviourState(*pxBrain, kFinished);
        return;
    }
    TNTWorld::Charge xCharge;
    // The soldier follows a moving charge only until he commits himself or some investigation is
    // registered. After that the position holds still, until StartRouteToDefuse takes the charge's
    // current one.
    if (!rxWorld.IsAnyInvestigationRegistered() && !m_bCommitted && rxWorld.GetCharge(m_uChargeGuid, m_bProjectile, xCharge))
        m_xChargePosition = xCharge.xPosition;
    // Kept from before the step, so that a tick which began in one of the defuse states does not
    // turn the head, even if the state has changed since.
    short const sBefore = m_sBehaviourState;
    BehaviourStep(*pxBrain, fTimeStep);
    if (IsFinished())
        return;
    EvaluationStep(*pxBrain);
    if (IsFinished())
        return;
    // A committed soldier stops as soon as the charge is gone, whatever his state. One who has not
    // committed gets there through kWaitChargeGone.
    if (m_bCommitted && !ChargeExists())
    {
        SwitchEvaluationState(*pxBrain, kEvalNone);
        SwitchBehaviourState(*pxBrain, kFinished);
        return;
    }
    if (sBefore != kStartDefuse && sBefore != kDefusing)
        Look(*pxBrain);
}

void ZT_Behaviour_BTA_HeardTNT::Look(Kovo_Project_Brain& rxBrain)
{
    TNTWorld& rxWorld = TNTWorld::Get();
    Tolva_Vector_3 xEyes;
    if (!rxWorld.GetEyes(rxBrain, xEyes))
        return;
    Tolva_Vector_3 xDirection = m_xChargePosition - xEyes;
    float const fLength = xDirection.Magnitude();
    if (fLength > 0.0f)
        xDirection = xDirection * (1.0f / fLength);
    rxWorld.LookAlong(rxBrain, xDirection);
}

// The angle is measured from the soldier's forward vector to the wanted direction. When he is
// practically on top of the charge it stays 0 and the animation plays the way he already faces.
void ZT_Behaviour_BTA_HeardTNT::PlayFacing(Kovo_Project_Brain& rxBrain, int iAnimation, Tolva_Vector_3 const& rxDirection)
{
    TNTWorld& rxWorld = TNTWorld::Get();
    TNTWorld::Soldier xOwn;
    rxWorld.GetSoldier(rxBrain, xOwn);
    float fAngle = 0.0f;
    if ((xOwn.xPosition - m_xChargePosition).Magnitude() > kfNearCharge)
        fAngle = ZT_Maths::Find2DSignedAngleBetweenTwoVectors(xOwn.xForward, rxDirection);
    rxWorld.PlayDressing(rxBrain, iAnimation, fAngle);
}

void ZT_Behaviour_BTA_HeardTNT::BehaviourStep(Kovo_Project_Brain& rxBrain, float fTimeStep)
{
    TNTWorld& rxWorld = TNTWorld::Get();
    // Sight of a target ends the reaction only in these three states; running, flinching, cowering
    // and defusing go on regardless.
    if ((m_sBehaviourState == kWaitEvaluation || m_sBehaviourState == kSurprised || m_sBehaviourState == kWalkToCharge) &&
        rxWorld.CanSeeAnyTarget(rxBrain))
    {
        SwitchEvaluationState(rxBrain, kEvalNone);
        SwitchBehaviourState(rxBrain, kFinished);
        return;
    }
    TNTWorld::Soldier xOwn;
    rxWorld.GetSoldier(rxBrain, xOwn);
    TNTWorld::Movement xMove;
    bool const bMove = rxWorld.GetMovement(rxBrain, xMove);
    switch (m_sBehaviourState)
    {
    case kStart:
        StartReaction(rxBrain);
        return;
    case kSurprised:
    case kFlinch:
        // SwitchBehaviourState has already asked for this animation on entry. The request is
        // repeated each tick until the dressing is reported active, and only then does the soldier
        // start waiting for the charge to go.
        PlayFacing(rxBrain, m_sBehaviourState == kSurprised ? kiSurprisedDressing : kiFlinchDressing,
                   m_sBehaviourState == kSurprised ? m_xChargePosition - xOwn.xPosition : m_xAvoidDirection);
        if (xOwn.bDressingActive)
            SwitchBehaviourState(rxBrain, kWaitChargeGone);
        return;
    case kWalkToCharge:
        if (bMove && xMove.bFinished)
        {
            rxWorld.StopActorMoving(rxBrain);
            SwitchBehaviourState(rxBrain, kStartDefuse);
        }
        return;
    case kCower:
        // The cower is asked for again each tick while the charge exists. Once it is gone the
        // state passes through kWaitChargeGone, which finishes on a later step.
        if (ChargeExists())
            rxWorld.PlayDressing(rxBrain, kiCowerDressing, 0.0f);
        else
            SwitchBehaviourState(rxBrain, kWaitChargeGone);
        return;
    case kWaitChargeGone:
        if (!ChargeExists())
            SwitchBehaviourState(rxBrain, kFinished);
        return;
    case kRunAway:
        if (m_fReactionTime > kfCommitWait)
            SwitchBehaviourState(rxBrain, bMove && xMove.bFinished ? kCower : kFlinch);
        return;
    case kStartDefuse:
        StartDefuse(rxBrain);
        return;
    case kDefusing:
        Defuse(rxBrain, fTimeStep);
        return;
    default:
        return;
    }
}

// Chooses the course of the reaction. Out of combat, with a vision state that allows it, the
// assigned investigator takes an unclaimed charge to defuse. Otherwise a trap leads to surprise
// and a projectile to flight. In combat, or with any other vision state, a trap ends the reaction
// and a projectile still leads to flight.
void ZT_Behaviour_BTA_HeardTNT::StartReaction(Kovo_Project_Brain& rxBrain)
{
    TNTWorld& rxWorld = TNTWorld::Get();
    rxWorld.SetReactingToGrenade(rxBrain, true);
    int const iVision = rxWorld.GetThreatVisionState(rxBrain);
    bool const bMayInvestigate = iVision < 0 || iVision == 0 || iVision == 2;
    if (iVision == 1)
        m_bThreatFlagged = true;
    bool const bCombat = rxWorld.IsInCombat(rxBrain);
    if (!bCombat && bMayInvestigate)
    {
        // Leaves the state at kStart, so this method runs again next tick. The soldier thus gives
        // an investigation up to kfCommitWait to be registered before he commits without one.
        if (!rxWorld.IsAnyInvestigationRegistered() && m_fReactionTime < kfCommitWait)
            return;
        rxWorld.SetStickyAlert(rxBrain);
        m_bCommitted = true;
        rxWorld.StopTraversal(rxBrain);
        TNTWorld::Charge xCharge;
        bool const bCharge = rxWorld.GetCharge(m_uChargeGuid, m_bProjectile, xCharge);
        // The claim is tested and then taken at once, so a later soldier who finds the charge
        // claimed falls through to the plain reaction below.
        if (bCharge && !xCharge.bClaimed && rxWorld.IsAssignedInvestigator(rxBrain, kiInvestigationKind))
        {
            rxWorld.Claim(m_uChargeGuid, m_bProjectile);
            float fLower = 0.0f, fUpper = 0.0f;
            rxWorld.GetDefuseTimeBounds(fLower, fUpper);
            SanitiseDefuseBounds(fLower, fUpper);
            float const fDrawn = rxWorld.Draw(rxBrain, fLower, fUpper);
            // The draw is clamped to the bounds, and a value that is not finite becomes the lower
            // bound. With bounds 2 and 6, a draw of 7 gives 6 and a NaN gives 2.
            m_fDefuseTime = std::isfinite(fDrawn) ? std::fmin(std::fmax(fDrawn, fLower), fUpper) : fLower;
            SwitchBehaviourState(rxBrain, kWaitEvaluation);
            SwitchEvaluationState(rxBrain, kEvalWaitRest);
            return;
        }
    }
    else if (!m_bProjectile)
    {
        SwitchBehaviourState(rxBrain, kFinished);
        return;
    }
    else
        rxWorld.StopTraversal(rxBrain);
    if (!m_bProjectile)
    {
        // EvaluationStep has no case for kEvalWatching, so from here only the behaviour state
        // moves the reaction on.
        SwitchEvaluationState(rxBrain, kEvalWatching);
        SwitchBehaviourState(rxBrain, kSurprised);
        return;
    }
    // The behaviour state goes first because starting the flight search may itself change it, to
    // kCower or back to kStart; in the other order this line would overwrite that result.
    SwitchBehaviourState(rxBrain, kWaitEvaluation);
    SwitchEvaluationState(rxBrain, kEvalFlight);
}

// ---- States -----------------------------------------------------------------------------------

void ZT_Behaviour_BTA_HeardTNT::SwitchBehaviourState(Kovo_Project_Brain& rxBrain, short sState)
{
    TNTWorld& rxWorld = TNTWorld::Get();
    if (m_sBehaviourState == kWalkToCharge || m_sBehaviourState == kRunAway)
    {
        TNTWorld::Movement xMove;
        if (rxWorld.GetMovement(rxBrain, xMove))
        {
            // A movement that cannot be ended yet keeps the soldier in his walk or run, and the
            // requested state is dropped. Even a switch to kFinished then has no effect, and the
            // caller has to ask again on a later tick.
            if (!xMove.bCanTerminate)
                return;
            rxWorld.StopTraversal(rxBrain);
        }
    }
    m_sBehaviourState = sState;
    TNTWorld::Soldier xOwn;
    rxWorld.GetSoldier(rxBrain, xOwn);
    switch (sState)
    {
    case kSurprised:
        PlayFacing(rxBrain, kiSurprisedDressing, m_xChargePosition - xOwn.xPosition);
        break;
    case kWalkToCharge:
        // The item in hand is put away for the approach; EndReaction brings the weapon back out.
        rxWorld.StowCurrent(rxBrain);
        rxWorld.StartTraversal(rxBrain, kfRunSpeed);
        break;
    case kFlinch:
        PlayFacing(rxBrain, kiFlinchDressing, m_xAvoidDirection);
        break;
    case kRunAway:
        rxWorld.Bark(rxBrain, kuRunBark);
        rxWorld.StartTraversal(rxBrain, kfRunSpeed);
        break;
    case kFinished:
        EndReaction(rxBrain);
        break;
    default:
        break;
    }
}

void ZT_Behaviour_BTA_HeardTNT::SwitchEvaluationState(Kovo_Project_Brain& rxBrain, short sState)
{
    // Stored before the start work runs, because StartRouteToDefuse can switch on to kEvalFlight
    // or kEvalNone from inside this call and that later value has to stand.
    m_sEvaluationState = sState;
    if (sState == kEvalRoute)
        StartRouteToDefuse(rxBrain);
    else if (sState == kEvalFlight)
        StartFlightSearch(rxBrain);
}

void ZT_Behaviour_BTA_HeardTNT::EvaluationStep(Kovo_Project_Brain& rxBrain)
{
    TNTWorld& rxWorld = TNTWorld::Get();
    TNTWorld::Movement xMove;
    bool const bMove = rxWorld.GetMovement(rxBrain, xMove);
    switch (m_sEvaluationState)
    {
    case kEvalWaitRest:
    {
        TNTWorld::Charge xCharge;
        if (!rxWorld.GetCharge(m_uChargeGuid, m_bProjectile, xCharge))
        {
            SwitchEvaluationState(rxBrain, kEvalNone);
            SwitchBehaviourState(rxBrain, kWaitChargeGone);
        }
        else if (!m_bProjectile || xCharge.bAsleep)
            SwitchEvaluationState(rxBrain, kEvalRoute);
        return;
    }
    case kEvalRoute:
        if (!bMove || xMove.iSearchStatus == Tolva_Navigation::kiStatusWorking)
            return;
        if (xMove.iSearchStatus == Tolva_Navigation::kiStatusDone)
        {
            // The evaluation is cleared before the walk begins, so the finished search is not
            // judged a second time.
            SwitchEvaluationState(rxBrain, kEvalNone);
            SwitchBehaviourState(rxBrain, kWalkToCharge);
        }
        else
        {
            SwitchEvaluationState(rxBrain, kEvalNone);
            SwitchBehaviourState(rxBrain, kFinished);
        }
        return;
    case kEvalFlight:
        FlightStep(rxBrain);
        return;
    default:
        return;
    }
}

// Leaves the state alone while the choice is still open. An answer other than run or flinch means
// cowering.
void ZT_Behaviour_BTA_HeardTNT::FlightStep(Kovo_Project_Brain& rxBrain)
{
    TNTWorld::Flight const eFlight =
        TNTWorld::Get().ChooseFlight(rxBrain, m_xChargePosition, m_fReactionTime, m_bThreatFlagged, m_xAvoidDirection);
    if (eFlight == TNTWorld::Flight::kWait)
        return;
    SwitchEvaluationState(rxBrain, kEvalNone);
    SwitchBehaviourState(rxBrain, eFlight == TNTWorld::Flight::kRun ? kRunAway : eFlight == TNTWorld::Flight::kFlinch ? kFlinch : kCower);
}

// ---- Searches ---------------------------------------------------------------------------------

bool ZT_Behaviour_BTA_HeardTNT::TryDefusePosition(Tolva_Vector_3 const& rxOffset, Tolva_Vector_3& rxOut) const
{
    TNTWorld::Charge xCharge;
    if (!TNTWorld::Get().GetCharge(m_uChargeGuid, m_bProjectile, xCharge))
        return false;
    Tolva_Vector_3 const xRow0 = xCharge.xOrientation.GetRow(0);
    Tolva_Vector_3 const xRow2 = xCharge.xOrientation.GetRow(2);
    Tolva_Vector_3 const xTurned(rxOffset.Dot(xRow0), 0.0f, rxOffset.Dot(xRow2));
    Tolva_Vector_3 const xAbove = m_xChargePosition + xTurned - Tolva_Vector_3(0.0f, kfCandidateHeight, 0.0f);
    return TNTWorld::Get().SettleDefuseCandidate(m_uChargeGuid, m_xChargePosition, xAbove, rxOut);
}

// Works out where to stand for the defuse and starts the route there, or gives the defuse up when
// the soldier cannot stand at the charge: a projectile turns into flight, a trap ends the
// reaction.
void ZT_Behaviour_BTA_HeardTNT::StartRouteToDefuse(Kovo_Project_Brain& rxBrain)
{
    TNTWorld& rxWorld = TNTWorld::Get();
    TNTWorld::Charge xCharge;
    if (!rxWorld.GetCharge(m_uChargeGuid, m_bProjectile, xCharge))
        return;
    Tolva_Vector_3 const xTest = xCharge.xPosition - Tolva_Vector_3(0.0f, kfTestHeight, 0.0f);
    TNTWorld::Fit const eFit = rxWorld.FitSoldierAt(rxBrain, xTest);
    if (eFit == TNTWorld::Fit::kNoShape)
        return;
    m_xChargePosition = xCharge.xPosition;
    if (rxWorld.CanStandAt(rxBrain, xTest) && eFit == TNTWorld::Fit::kFits)
    {
        TNTWorld::Soldier xOwn;
        rxWorld.GetSoldier(rxBrain, xOwn);
        // Half a unit along the level line from soldier to charge. With the soldier at the origin
        // and the charge at (0, 0, 4) the tries are (0, 0, 0.5) and then (0, 0, -0.5), before each
        // is turned by the charge's orientation. If neither works, the charge's own position is
        // the goal.
        Tolva_Vector_3 const xOffset = TNTHorizontalUnit(m_xChargePosition - xOwn.xPosition) * 0.5f;
        Tolva_Vector_3 xDefuse;
        if (!TryDefusePosition(xOffset, xDefuse) && !TryDefusePosition(xOffset * -1.0f, xDefuse))
            xDefuse = m_xChargePosition;
        TNTWorld::Movement xMove;
        if (!rxWorld.GetMovement(rxBrain, xMove))
        {
            Finish(true);
            return;
        }
        // Earlier functors are released before the new search starts; the lock passed to it is the
        // one Deactivate removes.
        ReleaseFunctors();
        rxWorld.StartRouteTo(rxBrain, xDefuse, m_uLock);
        m_xDefusePosition = xDefuse;
        return;
    }
    if (m_bProjectile)
    {
        // The investigation is closed before the flight, since this soldier will not be defusing
        // the projectile.
        if (rxWorld.IsInvestigating(rxBrain, kiInvestigationKind))
            rxWorld.FinishInvestigation(rxBrain);
        SwitchBehaviourState(rxBrain, kWaitEvaluation);
        SwitchEvaluationState(rxBrain, kEvalFlight);
        return;
    }
    // Must be set before the switch, because EndReaction runs inside it and would otherwise finish
    // the investigation. Deactivate respects the flag too.
    m_bKeepInvestigation = true;
    m_sEvaluationState = kEvalNone;
    SwitchBehaviourState(rxBrain, kFinished);
}

void ZT_Behaviour_BTA_HeardTNT::StartFlightSearch(Kovo_Project_Brain& rxBrain)
{
    // The old search goes first, because StartFlight is handed m_pxFlightFunctor for the new one.
    ReleaseFunctors();
    if (!ChargeExists())
    {
        m_sBehaviourState = kStart;
        return;
    }
    if (!TNTWorld::Get().StartFlight(rxBrain, m_xChargePosition, m_pxFlightFunctor))
        SwitchBehaviourState(rxBrain, kCower);
}

// ---- The defuse and the end -------------------------------------------------------------------

void ZT_Behaviour_BTA_HeardTNT::StartDefuse(Kovo_Project_Brain& rxBrain)
{
    TNTWorld& rxWorld = TNTWorld::Get();
    TNTWorld::Soldier xOwn;
    if (!rxWorld.GetSoldier(rxBrain, xOwn) || !xOwn.bClient || xOwn.bClientBusy)
        return;
    Tolva_Vector_3 xDirection = TNTHorizontalUnit(xOwn.xPosition - m_xChargePosition);
    // On the charge itself there is no direction from charge to soldier, so z is set to 1 to give
    // the sequence one.
    if ((xOwn.xPosition - m_xChargePosition).Magnitude() <= kfNearCharge)
        xDirection.z = 1.0f;
    rxWorld.SendDefuseSequence(rxBrain, m_xDefusePosition, xDirection, kuDefuseContext, kiDefuseInteractState);
    SwitchBehaviourState(rxBrain, kDefusing);
}

// Counts down the time drawn in StartReaction and acts in the same tick that uses it up: 0.05 s
// left and a step of 0.1 s gives -0.05, and the charge is dealt with at once.
void ZT_Behaviour_BTA_HeardTNT::Defuse(Kovo_Project_Brain& rxBrain, float fTimeStep)
{
    m_fDefuseTime -= fTimeStep;
    if (m_fDefuseTime > 0.0f)
        return;
    TNTWorld& rxWorld = TNTWorld::Get();
    TNTWorld::Charge xCharge;
    if (!rxWorld.GetCharge(m_uChargeGuid, m_bProjectile, xCharge))
        return;
    // A trap is reported as defused on each tick until its lookup fails, and then Update ends the
    // reaction. A projectile is disarmed first; a later tick that finds it disarmed goes back to
    // waiting, where a lost charge, a visible target or the reaction time limit ends the action.
    if (!m_bProjectile)
        rxWorld.SendTrapDefused(m_uChargeGuid, rxBrain.GetOwnerGuid());
    else if (!xCharge.bDisarmed)
        rxWorld.Disarm(m_uChargeGuid);
    else
        m_sBehaviourState = kWaitEvaluation;
}

// Runs from SwitchBehaviourState on entry to kFinished, so it serves every ending that takes that
// path, also those where nothing was defused. Finish comes last, once the world has been tidied
// up; Update checks it after each step and goes no further.
void ZT_Behaviour_BTA_HeardTNT::EndReaction(Kovo_Project_Brain& rxBrain)
{
    TNTWorld& rxWorld = TNTWorld::Get();
    rxWorld.DefuseComplete(rxBrain);
    ReleaseFunctors();
    rxWorld.SetReactingToGrenade(rxBrain, false);
    rxWorld.ClearStickyAlert(rxBrain);
    rxWorld.CancelDressing(rxBrain);
    if (!m_bKeepInvestigation && rxWorld.IsAssignedInvestigator(rxBrain, kiInvestigationKind))
        rxWorld.FinishInvestigation(rxBrain);
    rxWorld.UnstowWeapon(rxBrain);
    Finish(false);
}
