/*
 * Two social actions that work through the ZT_Social_Neighbours singleton. The first plays a
 * dressing animation, turned towards an optional target, and retries while the body is busy;
 * m_bPlayed tells its updates whether to start the animation or wait for its end. The second is a
 * salute that goes from checking to turning, saluting and done, with FindPartner supplying the
 * other actor at each step. Both report failure with Finish(true), and the salute also clears the
 * brain's partner as it ends.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_SocialActions.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Maths.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_TriggerBehaviourDressingAnimation.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>

using SocialWorld = ZT_Social_Neighbours;

// ---- Dressing-animation trigger ---------------------------------------------------------

Kovo_Project_Brain* ZT_Behaviour_BTA_TriggerBehaviourDressingAnimation::ProjectBrain() const
{
    return dynamic_cast<Kovo_Project_Brain*>(&GetBrain());
}

bool ZT_Behaviour_BTA_TriggerBehaviourDressingAnimation::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    ReadStart const eStart = StartActionRecord(rxStream, kuRecordVersion, uVersion);
    if (eStart != READ_ON)
    {
        if (eStart == READ_SKIP)
            Tolva_CommandConsole::Printf("Dressing trigger state of version %u: not read\n", uVersion);
        // A skipped version is a successful read that leaves m_bPlayed alone; any other early stop
        // is an error.
        return eStart == READ_SKIP;
    }
    Tolva_RecordReader xIn(rxStream);
    // Version 0 ends after the base record, so there is no flag to read.
    return uVersion == 0 || xIn.ReadBool(m_bPlayed);
}

void ZT_Behaviour_BTA_TriggerBehaviourDressingAnimation::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteActionRecord(rxStream, kuRecordVersion);
    rxStream << m_bPlayed;
}

bool ZT_Behaviour_BTA_TriggerBehaviourDressingAnimation::Activate()
{
    bool const bActivated = Kovo_Behaviour_BTA_Base::Activate();
    if (!GetParamsAs<ZT_BehaviourParams_BTA_TriggerBehaviourDressingAnimation>())
    {
        Finish(true);
        return bActivated;
    }
    // Reset before the attempt, which sets it again if the animation starts at once.
    m_bPlayed = false;
    AttemptPlayAnim();
    return bActivated;
}

// Called from Activate and then from ThreadedUpdate until m_bPlayed is set. A busy body returns
// without finishing, which is what makes the next update try again.
void ZT_Behaviour_BTA_TriggerBehaviourDressingAnimation::AttemptPlayAnim()
{
    auto const* const pxRecord = GetParamsAs<ZT_BehaviourParams_BTA_TriggerBehaviourDressingAnimation>();
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    if (!pxRecord || !pxBrain)
        return;
    SocialWorld& rxWorld = SocialWorld::Get();
    if (rxWorld.IsFullBodyBusy(*pxBrain))
        return;
    // Only animations of the dressing table: anything else would reach the
    // actor's layers as some other animation.
    Tolva_Enum_Wrapper const& rxAnimation = pxRecord->m_xAnimation;
    // The range includes kiLastDressing. A refused animation fails the node with m_bPlayed still
    // false, so Deactivate has nothing to cancel.
    if (rxAnimation.uEnumType != ZT_BehaviourParams_BTA_TriggerBehaviourDressingAnimation::kuDressingEnumHash || rxAnimation.iValue < 0 ||
        rxAnimation.iValue > kiLastDressing)
    {
        Tolva_CommandConsole::Printf("Dressing trigger: animation %d of enumeration 0x%08X is not a dressing animation\n", rxAnimation.iValue,
                                     rxAnimation.uEnumType);
        Finish(true);
        return;
    }
    // Stays 0, meaning no turn, when the target can't be resolved, the actor is not found or the
    // target lies exactly on the soldier.
    float fAngle = 0.0f;
    Tolva_Vector_3 xTarget;
    SocialWorld::Actor xOwn;
    if (Resolve(pxRecord->m_xTarget, xTarget) && rxWorld.GetActor(pxBrain->GetOwnerGuid(), xOwn))
    {
        Tolva_Vector_3 const xTo = xTarget - xOwn.xPosition;
        float const fLength = xTo.Magnitude();
        // Guards the division below. An offset of (3, 0, 4) has length 5 and gives the direction
        // (0.6, 0, 0.8).
        if (fLength > 0.0f)
            fAngle = ZT_Maths::Find2DSignedAngleBetweenTwoVectors(xOwn.xForward, xTo * (1.0f / fLength));
    }
    rxWorld.PlayDressing(*pxBrain, rxAnimation.iValue, fAngle);
    if (!pxRecord->m_bWaitForEnd)
        Finish(false);
    // Set whether or not the node waits for the end; Deactivate cancels the dressing only when
    // this is true.
    m_bPlayed = true;
}

void ZT_Behaviour_BTA_TriggerBehaviourDressingAnimation::ThreadedUpdate(float /*fTimeStep*/)
{
    if (IsFinished())
        return;
    auto const* const pxRecord = GetParamsAs<ZT_BehaviourParams_BTA_TriggerBehaviourDressingAnimation>();
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    if (!pxRecord || !pxBrain)
    {
        Finish(true);
        return;
    }
    if (!m_bPlayed)
    {
        AttemptPlayAnim();
        return;
    }
    bool bClient = false;
    // Once played, a node that waits succeeds as soon as no dressing is active.
    if (!pxRecord->m_bWaitForEnd || !SocialWorld::Get().IsDressingActive(*pxBrain, bClient))
        Finish(false);
}

void ZT_Behaviour_BTA_TriggerBehaviourDressingAnimation::Unpause()
{
    Kovo_Behaviour_BTA_Base::Unpause();
    // A paused dressing animation is not resumed.
    Finish(false);
    // Marks it played even if it had not started, so no later update can start it and Deactivate
    // will cancel.
    m_bPlayed = true;
}

void ZT_Behaviour_BTA_TriggerBehaviourDressingAnimation::Deactivate()
{
    if (Kovo_Project_Brain* const pxBrain = ProjectBrain(); pxBrain && m_bPlayed)
        SocialWorld::Get().CancelDressing(*pxBrain);
    Kovo_Behaviour_BTA_Base::Deactivate();
}
static_assert(sizeof(ZT_Behaviour_BTA_TriggerBehaviourDressingAnimation) <= 1024, "a node fits one pool block");

// ---- Salute --------------------------------------------------------------------------------

ZT_Behaviour_BTA_Salute::ZT_Behaviour_BTA_Salute(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain)
{
    float const fDistance = SocialWorld::Get().GetSaluteDistance(rxBrain.GetOwnerGuid());
    // Kept squared so it compares directly with MagnitudeSqd: a distance of 3 is stored as 9, and
    // an offset of (2, 0, 2), squared length 8, is within it.
    m_fSaluteDistanceSq = fDistance * fDistance;
}

Kovo_Project_Brain* ZT_Behaviour_BTA_Salute::ProjectBrain() const { return dynamic_cast<Kovo_Project_Brain*>(&GetBrain()); }

bool ZT_Behaviour_BTA_Salute::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
            return false;
    }
    // Only the version word has been taken at this point; the base record is read after this
    // check.
    if (uVersion != kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Salute state of version %u: not read\n", uVersion);
        return true;
    }
    if (!Kovo_Behaviour_BTA_Base::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    if (!xIn.Read(m_iState) || !xIn.ReadBool(m_bSaluting) || !xIn.Read(m_fTime) || !xIn.Read(m_xPartnerDirection) ||
        !xIn.ReadBool(m_bReserved) || !xIn.Read(m_uPartner) || !xIn.Read(m_fSaluteDistanceSq))
        return false;
    // A NaN time would make the comparisons with the turn and salute limits false, so those states
    // would never time out; a NaN distance would likewise never count as too far.
    if (m_iState < kiChecking || m_iState > kiDone || !std::isfinite(m_fTime) || !std::isfinite(m_fSaluteDistanceSq))
    {
        Tolva_CommandConsole::Printf("Salute state %d: damaged, not read\n", m_iState);
        m_iState = kiChecking;
        return false;
    }
    return true;
}

void ZT_Behaviour_BTA_Salute::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteActionRecord(rxStream, kuRecordVersion);
    // Same order as the reads in ReadFromChunkStream; a change here needs the same change there
    // and a new version.
    rxStream << m_iState << m_bSaluting << m_fTime << m_xPartnerDirection.x << m_xPartnerDirection.y << m_xPartnerDirection.z << m_bReserved
             << m_uPartner << m_fSaluteDistanceSq;
}

bool ZT_Behaviour_BTA_Salute::Activate()
{
    bool const bActivated = Kovo_Behaviour_BTA_Base::Activate();
    if (Kovo_Project_Brain* const pxBrain = ProjectBrain(); bActivated && pxBrain)
        SocialWorld::Get().StopWork(*pxBrain);
    return bActivated;
}

// Gives the partner's current facts. The first success stores his guid in m_uPartner, and later
// calls use that instead of asking the brain again. With no partner at all it finishes the node as
// failed by itself, which is why callers test IsFinished before they finish it; a partner whose
// facts are missing just returns false.
bool ZT_Behaviour_BTA_Salute::FindPartner(Kovo_Project_Brain& rxBrain, SocialWorld::Actor& rxOut)
{
    SocialWorld& rxWorld = SocialWorld::Get();
    if (m_uPartner != 0 && m_uPartner != SocialWorld::kuNoGuid)
        return rxWorld.GetActor(m_uPartner, rxOut);
    unsigned int const uPartner = rxWorld.GetSalutePartner(rxBrain);
    if (uPartner == SocialWorld::kuNoGuid)
    {
        Finish(true);
        rxWorld.ClearSalutePartner(rxBrain, false);
        return false;
    }
    if (!rxWorld.GetActor(uPartner, rxOut))
        return false;
    m_uPartner = uPartner;
    return true;
}

bool ZT_Behaviour_BTA_Salute::FindDirectionToPartner(Kovo_Project_Brain& rxBrain, Tolva_Vector_3& rxOut)
{
    SocialWorld::Actor xPartner, xOwn;
    if (!FindPartner(rxBrain, xPartner))
        return false;
    // Worked out once: a zero vector means not yet known, and after that the direction stays fixed
    // even if the partner moves. Two actors on the same spot leave it zero and the call still
    // returns true.
    if (m_xPartnerDirection.MagnitudeSqd() == 0.0f && SocialWorld::Get().GetActor(rxBrain.GetOwnerGuid(), xOwn))
    {
        Tolva_Vector_3 const xTo = xPartner.xPosition - xOwn.xPosition;
        float const fLength = xTo.Magnitude();
        if (fLength > 0.0f)
            m_xPartnerDirection = xTo * (1.0f / fLength);
    }
    rxOut = m_xPartnerDirection;
    return true;
}

// Traces from the soldier's eyes along the given direction; without facts about himself the line
// counts as blocked.
bool ZT_Behaviour_BTA_Salute::HasLOSToPartner(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxDirection, float fLength) const
{
    SocialWorld::Actor xOwn;
    return SocialWorld::Get().GetActor(rxBrain.GetOwnerGuid(), xOwn) &&
           SocialWorld::Get().IsLineClear(rxBrain.GetOwnerGuid(), xOwn.xEyes, rxDirection, fLength);
}

void ZT_Behaviour_BTA_Salute::FinishSaluting(Kovo_Project_Brain& rxBrain, bool bFailed)
{
    Finish(bFailed);
    // The second argument is true for a success, the reverse of the flag Finish takes.
    SocialWorld::Get().ClearSalutePartner(rxBrain, !bFailed);
}

void ZT_Behaviour_BTA_Salute::Update(float fTimeStep)
{
    Kovo_Behaviour_BTA_Base::Update(fTimeStep);
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    if (!pxBrain || IsFinished())
        return;
    SocialWorld& rxWorld = SocialWorld::Get();
    SocialWorld::Actor xPartner, xOwn;
    switch (m_iState)
    {
    case kiDone:
        FinishSaluting(*pxBrain, false);
        break;
    case kiChecking:
        // Missing facts fail the node, but a partner beyond the salute distance ends it as a
        // success with no salute given.
        if (!FindPartner(*pxBrain, xPartner) || !rxWorld.GetActor(pxBrain->GetOwnerGuid(), xOwn))
        {
            if (!IsFinished())
                FinishSaluting(*pxBrain, true);
        }
        else if ((xPartner.xPosition - xOwn.xPosition).MagnitudeSqd() > m_fSaluteDistanceSq)
            FinishSaluting(*pxBrain, false);
        else
            SwitchToState(*pxBrain, kiTurning);
        break;
    case kiTurning:
    {
        m_fTime += fTimeStep;
        // Turning has a time limit: past kfTurnTime the salute begins whichever way the soldier
        // looks.
        if (m_fTime > kfTurnTime)
        {
            SwitchToState(*pxBrain, kiSaluting);
            break;
        }
        Tolva_Vector_3 xDirection;
        if (!FindDirectionToPartner(*pxBrain, xDirection) || !FindPartner(*pxBrain, xPartner))
        {
            if (!IsFinished())
                FinishSaluting(*pxBrain, true);
            break;
        }
        // Eyes at the origin count as unknown, and the look is then left as it is.
        if (xPartner.xEyes.MagnitudeSqd() > 0.0f)
            rxWorld.LookAt(*pxBrain, xPartner.xEyes, true);
        // For unit vectors the squared difference is 2 - 2cos(angle), so below 1 means within 60
        // degrees of the partner.
        if ((rxWorld.GetLookDirection(*pxBrain) - xDirection).MagnitudeSqd() < 1.0f)
            SwitchToState(*pxBrain, kiSaluting);
        break;
    }
    case kiSaluting:
        UpdateSaluting(*pxBrain, fTimeStep);
        break;
    default:
        break;
    }
}

void ZT_Behaviour_BTA_Salute::UpdateSaluting(Kovo_Project_Brain& rxBrain, float fTimeStep)
{
    SocialWorld& rxWorld = SocialWorld::Get();
    m_fTime += fTimeStep;
    SocialWorld::Actor xPartner;
    if (!FindPartner(rxBrain, xPartner))
    {
        if (!IsFinished())
            FinishSaluting(rxBrain, true);
        return;
    }
    rxWorld.LookAt(rxBrain, xPartner.xEyes, true);
    // The first pass starts the dressing and returns; the stop conditions are first tested on the
    // following update.
    if (!m_bSaluting)
    {
        SocialWorld::Actor xOwn;
        rxWorld.GetActor(rxBrain.GetOwnerGuid(), xOwn);
        float const fAngle = ZT_Maths::Find2DSignedAngleBetweenTwoVectors(xOwn.xForward, m_xPartnerDirection);
        rxWorld.SetDressingAngle(rxBrain, fAngle);
        rxWorld.PlayDressing(rxBrain, kiSaluteDressing, fAngle);
        m_bSaluting = true;
        return;
    }
    // The maximum time ends the salute whatever the partner does; between the minimum and the
    // maximum ShouldStopSaluting decides, and before the minimum nothing stops it.
    if (m_fTime >= kfMaxSaluteTime || (m_fTime >= kfMinSaluteTime && ShouldStopSaluting(rxBrain)))
    {
        rxWorld.CancelDressing(rxBrain);
        // Without a client half there is no sequence to wait for.
        bool bClient = false;
        // While the dressing still runs after the cancel, the state stays and the next update
        // tries again. Once it has gone, kiDone lets the following update finish the node.
        if (!rxWorld.IsDressingActive(rxBrain, bClient))
            m_iState = kiDone;
    }
}

bool ZT_Behaviour_BTA_Salute::ShouldStopSaluting(Kovo_Project_Brain& rxBrain)
{
    SocialWorld::Actor xPartner, xOwn;
    // Losing the partner, his brain or the soldier's own facts ends the salute.
    if (!FindPartner(rxBrain, xPartner) || !xPartner.bBrain || !SocialWorld::Get().GetActor(rxBrain.GetOwnerGuid(), xOwn))
        return true;
    Tolva_Vector_3 const xTo = xPartner.xPosition - xOwn.xPosition;
    // Squared metres: the partner has moved more than 4 m away.
    if (xTo.MagnitudeSqd() > 16.0f)
        return true;
    if (ZT_Maths::Find2DSignedAngleBetweenTwoVectors(xOwn.xForward, xPartner.xLook) < 1.308f)
        return true;
    // The line keeps the stored direction; only its length follows the partner's present distance.
    return !HasLOSToPartner(rxBrain, m_xPartnerDirection, xTo.Magnitude());
}

// Stores the state before the entry checks, which may finish the node at once; Update then does
// nothing more, as it tests IsFinished first.
void ZT_Behaviour_BTA_Salute::SwitchToState(Kovo_Project_Brain& rxBrain, int iState)
{
    m_iState = iState;
    SocialWorld& rxWorld = SocialWorld::Get();
    SocialWorld::Actor xPartner, xOwn;
    bool const bFacts = FindPartner(rxBrain, xPartner) && rxWorld.GetActor(rxBrain.GetOwnerGuid(), xOwn);
    // Without facts the distance is 0, which the saluting branch refuses as too near.
    float const fDistanceSq = bFacts ? (xPartner.xPosition - xOwn.xPosition).MagnitudeSqd() : 0.0f;
    if (iState == kiTurning)
    {
        if (bFacts)
            rxWorld.StopWalk(rxBrain, m_xPartnerDirection, fDistanceSq >= 100.0f);
        return;
    }
    if (iState != kiSaluting)
        return;
    // The salute's minimum and maximum times count from here, so time spent turning does not
    // shorten it.
    m_fTime = 0.0f;
    Tolva_Vector_3 xDirection;
    // Fails when the partner is nearer than about 0.7 m (0.5 squared). Written as a negated
    // comparison, so a NaN distance fails as well.
    if (!bFacts || !FindDirectionToPartner(rxBrain, xDirection) || !(fDistanceSq > 0.5f))
    {
        if (!IsFinished())
            FinishSaluting(rxBrain, true);
        return;
    }
    // Too far or out of sight by now is a success without a salute, as in the checking state. The
    // root is needed because the sight line takes a plain length.
    if (!(fDistanceSq <= m_fSaluteDistanceSq) || !HasLOSToPartner(rxBrain, xDirection, std::sqrt(fDistanceSq)))
        FinishSaluting(rxBrain, false);
}
static_assert(sizeof(ZT_Behaviour_BTA_Salute) <= 1024, "a node fits one pool block");
