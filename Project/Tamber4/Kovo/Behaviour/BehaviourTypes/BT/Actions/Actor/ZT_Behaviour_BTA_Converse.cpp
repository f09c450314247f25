/*
 * Brings an actor to its conversation partner, holds the talk and ends it. Update drives m_iState:
 * after a start delay the actor gets ready at once when close, or else finds a route and walks
 * first; once both actors are ready it talks, and a random end delay follows. SwitchToState does
 * the work of entering a state and may itself finish the node. The threaded update reports arrival
 * through m_bArrived, which Update turns into a change of state. Finish(true) marks a failure,
 * Finish(false) a normal end.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_Converse.h"

#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>

using ConverseWorld = ZT_Social_Neighbours;

Kovo_Project_Brain* ZT_Behaviour_BTA_Converse::ProjectBrain() const { return dynamic_cast<Kovo_Project_Brain*>(&GetBrain()); }

float ZT_Behaviour_BTA_Converse::RandomDelay() { return GetBrain().GetRandomGenerator().GetUnitFloat() * kfMaxDelay; }

// Values go into locals first and reach the members after the checks have passed, so a refused
// record leaves this class's fields as they were. Fields an older record lacks take the locals'
// defaults: version 2 holds the state, over flag, ready time and talk direction, so both delays
// become 0 and m_bReady false.
bool ZT_Behaviour_BTA_Converse::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    ReadStart const eStart = StartActionRecord(rxStream, kuRecordVersion, uVersion);
    if (eStart != READ_ON)
    {
        if (eStart == READ_SKIP)
            Tolva_CommandConsole::Printf("Converse state of version %u: not read\n", uVersion);
        return eStart == READ_SKIP;
    }
    Tolva_RecordReader xIn(rxStream);
    int iState = kiWaitingToStart;
    bool bOver = false, bReady = false;
    float fReadyTime = 0.0f, fStartDelay = 0.0f, fEndDelay = 0.0f;
    Tolva_Vector_3 xTalk;
    if (uVersion >= 1 && (!xIn.Read(iState) || !xIn.ReadBool(bOver) || !xIn.Read(fReadyTime)))
        return false;
    if (uVersion >= 2 && !xIn.Read(xTalk))
        return false;
    if (uVersion >= 3 && (!xIn.Read(fStartDelay) || !xIn.Read(fEndDelay)))
        return false;
    if (uVersion >= 4 && !xIn.ReadBool(bReady))
        return false;
    // The squared length is finite only if all three components are, so one test covers the whole
    // vector.
    if (iState < kiWaitingToStart || iState > kiTalking || !std::isfinite(fReadyTime) || !std::isfinite(fStartDelay) ||
        !std::isfinite(fEndDelay) || !std::isfinite(xTalk.MagnitudeSqd()))
    {
        Tolva_CommandConsole::Printf("Converse state %d: damaged, not read\n", iState);
        return false;
    }
    m_iState = iState;
    m_bConversationOver = bOver;
    m_fReadyTime = fReadyTime;
    m_xTalkDirection = xTalk;
    m_fStartDelay = fStartDelay;
    m_fEndDelay = fEndDelay;
    m_bReady = bReady;
    return true;
}

// The order must match the reader's version steps, and a new field goes at the end under a higher
// version. The cached partner, the arrival flag and the held route are not part of the record.
void ZT_Behaviour_BTA_Converse::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteActionRecord(rxStream, kuRecordVersion);
    rxStream << m_iState << m_bConversationOver << m_fReadyTime << m_xTalkDirection.x << m_xTalkDirection.y << m_xTalkDirection.z
             << m_fStartDelay << m_fEndDelay << m_bReady;
}

bool ZT_Behaviour_BTA_Converse::Activate()
{
    bool const bActivated = Kovo_Behaviour_BTA_Base::Activate();
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    if (!bActivated || !pxBrain)
        return bActivated;
    ConverseWorld& rxWorld = ConverseWorld::Get();
    rxWorld.StopWork(*pxBrain);
    m_uPartner = ConverseWorld::kuNoGuid;
    m_bArrived = false;
    if (!rxWorld.SetHasReacted(pxBrain->GetOwnerGuid()))
        Finish(true);
    m_fStartDelay = RandomDelay();
    return bActivated;
}

void ZT_Behaviour_BTA_Converse::Deactivate()
{
    Kovo_Behaviour_BTA_Base::Deactivate();
    ConverseWorld& rxWorld = ConverseWorld::Get();
    if (Kovo_Project_Brain* const pxBrain = ProjectBrain())
        ResetFunctors(*pxBrain);
    // Only one of its two actors ends or resets the conversation: a soldier
    // outside it must not cut off the two who hold it.
    bool const bInConversation = rxWorld.GetConversationPartner(GetBrain().GetOwnerGuid()) != ConverseWorld::kuNoGuid;
    // A talk that ran to its end closes the conversation; an interrupted one resets it.
    if (bInConversation && m_bConversationOver)
        rxWorld.EndCurrentConversation();
    else if (bInConversation)
        rxWorld.ResetCurrentConversation();
    m_uPartner = ConverseWorld::kuNoGuid;
    m_bArrived = false;
}

// Stops whichever kind of work m_bRouteHeld points to. Clearing the flag makes a second call take
// the StopWork branch instead of stopping the route twice.
void ZT_Behaviour_BTA_Converse::ResetFunctors(Kovo_Project_Brain& rxBrain)
{
    ConverseWorld& rxWorld = ConverseWorld::Get();
    if (m_bRouteHeld)
        rxWorld.StopRoute(rxBrain);
    else
        rxWorld.StopWork(rxBrain);
    m_bRouteHeld = false;
}

// Caches the guid but reads the actor afresh on each call. A partner that cannot be found clears
// the cache and fails the node, so a caller need not call Finish for it. The IsFinished test keeps
// an earlier result from being replaced.
bool ZT_Behaviour_BTA_Converse::GetAndCachePartnerActor(ConverseWorld::Actor& rxOut)
{
    ConverseWorld& rxWorld = ConverseWorld::Get();
    if (m_uPartner == ConverseWorld::kuNoGuid)
        m_uPartner = rxWorld.GetConversationPartner(GetBrain().GetOwnerGuid());
    if (m_uPartner != ConverseWorld::kuNoGuid && rxWorld.GetActor(m_uPartner, rxOut))
        return true;
    m_uPartner = ConverseWorld::kuNoGuid;
    if (!IsFinished())
        Finish(true);
    return false;
}

bool ZT_Behaviour_BTA_Converse::FindDistanceToPartnerSq(float& rfOut)
{
    ConverseWorld::Actor xPartner, xOwn;
    if (!GetAndCachePartnerActor(xPartner) || !ConverseWorld::Get().GetActor(GetBrain().GetOwnerGuid(), xOwn))
        return false;
    rfOut = (xPartner.xPosition - xOwn.xPosition).MagnitudeSqd();
    return true;
}

// Gives a unit vector. Two actors on the same spot give a zero vector and still true, as the
// length test avoids a division by zero.
bool ZT_Behaviour_BTA_Converse::FindDirectionToPartner(Tolva_Vector_3& rxOut)
{
    ConverseWorld::Actor xPartner, xOwn;
    if (!GetAndCachePartnerActor(xPartner) || !ConverseWorld::Get().GetActor(GetBrain().GetOwnerGuid(), xOwn))
        return false;
    rxOut = xPartner.xPosition - xOwn.xPosition;
    float const fLength = rxOut.Magnitude();
    if (fLength > 0.0f)
        rxOut = rxOut * (1.0f / fLength);
    return true;
}

bool ZT_Behaviour_BTA_Converse::HasLOSToPartner(Tolva_Vector_3 const& rxDirection, float fLength)
{
    ConverseWorld::Actor xPartner, xOwn;
    unsigned int const uOwner = GetBrain().GetOwnerGuid();
    return GetAndCachePartnerActor(xPartner) && ConverseWorld::Get().GetActor(uOwner, xOwn) &&
           ConverseWorld::Get().IsLineClear(uOwner, xOwn.xEyes, rxDirection, fLength);
}

void ZT_Behaviour_BTA_Converse::FinishConversation(Kovo_Project_Brain& rxBrain)
{
    Finish(false);
    ConverseWorld& rxWorld = ConverseWorld::Get();
    ConverseWorld::Actor xPartner;
    if (m_uPartner != ConverseWorld::kuNoGuid && rxWorld.GetActor(m_uPartner, xPartner) && xPartner.iEnemyType == 2 &&
        rxWorld.SalutesOfficerAfterTalk(rxBrain.GetOwnerGuid()))
        rxWorld.SetSalutePartner(rxBrain, m_uPartner);
}

void ZT_Behaviour_BTA_Converse::FindRouteToConversation(Kovo_Project_Brain& rxBrain)
{
    ConverseWorld& rxWorld = ConverseWorld::Get();
    if (!rxWorld.HasMovement(rxBrain))
    {
        Finish(true);
        return;
    }
    // Earlier work is released before the new route starts, since m_bRouteHeld is overwritten by
    // the result and later decides how to stop.
    ResetFunctors(rxBrain);
    m_bRouteHeld = rxWorld.StartRoute(rxBrain, rxWorld.GetConversationPosition());
    if (!m_bRouteHeld)
        Finish(true);
}

void ZT_Behaviour_BTA_Converse::SwitchToState(Kovo_Project_Brain& rxBrain, int iState)
{
    m_iState = iState;
    ConverseWorld& rxWorld = ConverseWorld::Get();
    switch (iState)
    {
    case kiFindingRoute:
        FindRouteToConversation(rxBrain);
        break;
    case kiWalking:
    {
        ConverseWorld::Walk xWalk;
        if (!FindDirectionToPartner(xWalk.xFacing))
            break;
        xWalk.iEndStance = 2;  // Standing
        rxWorld.StartWalk(rxBrain, xWalk);
        break;
    }
    case kiGettingReady:
    {
        ConverseWorld::Actor xPartner, xOwn;
        // The flag passed is true from 3 m upward: at 2 m the square is 4, below 9, so false; at 4
        // m it is 16, so true.
        if (m_uPartner != ConverseWorld::kuNoGuid && rxWorld.GetActor(m_uPartner, xPartner) && rxWorld.HasMovement(rxBrain) &&
            rxWorld.GetActor(rxBrain.GetOwnerGuid(), xOwn))
            rxWorld.StopTraversal(rxBrain, !((xPartner.xPosition - xOwn.xPosition).MagnitudeSqd() < 9.0f));
        ResetFunctors(rxBrain);
        break;
    }
    case kiTalking:
    {
        float fDistanceSq = 0.0f;
        Tolva_Vector_3 xDirection;
        // The direction is captured once on entry, and Update looks along it for the whole talk
        // even if the partner moves. The line check needs a plain length, hence the root: a square
        // of 4 tests 2 m. The helpers may have failed the node already, which is why the other
        // branch asks IsFinished first.
        if (FindDistanceToPartnerSq(fDistanceSq) && FindDirectionToPartner(xDirection) && fDistanceSq > kfTooCloseForConversation &&
            HasLOSToPartner(xDirection, std::sqrt(fDistanceSq)))
            m_xTalkDirection = xDirection;
        else if (!IsFinished())
            Finish(true);
        break;
    }
    default:
        break;
    }
}

void ZT_Behaviour_BTA_Converse::ThreadedUpdate(float /*fTimeStep*/)
{
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    if (IsFinished() || m_iState != kiWalking || m_bArrived || !pxBrain)
        return;
    // Reads only: the partner is looked up, never failed, here.
    ConverseWorld& rxWorld = ConverseWorld::Get();
    ConverseWorld::Actor xPartner, xOwn;
    float fDistanceSq = 1e30f;
    if (m_uPartner != ConverseWorld::kuNoGuid && rxWorld.GetActor(m_uPartner, xPartner) && rxWorld.GetActor(pxBrain->GetOwnerGuid(), xOwn))
        fDistanceSq = (xPartner.xPosition - xOwn.xPosition).MagnitudeSqd();
    // Both limits must hold: close in a straight line and little path left. A partner just behind
    // a wall, with a long way round still to walk, does not count as reached.
    if (fDistanceSq < kfMaxStraightLineDistanceSq && rxWorld.GetPathRemainingLength(*pxBrain) < kfMinDistanceForMovement)
        m_bArrived = true;
}

void ZT_Behaviour_BTA_Converse::Update(float fTimeStep)
{
    Kovo_Behaviour_BTA_Base::Update(fTimeStep);
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    if (!pxBrain || IsFinished())
        return;
    ConverseWorld& rxWorld = ConverseWorld::Get();
    if (m_bConversationOver)
    {
        m_fEndDelay -= fTimeStep;
        ConverseWorld::Actor xPartner;
        // A partner of type 2 ends the wait at once; otherwise the delay has to run out. Until
        // then the switch below still runs, so a talking actor keeps its look.
        if (m_fEndDelay <= 0.0f ||
            (m_uPartner != ConverseWorld::kuNoGuid && rxWorld.GetActor(m_uPartner, xPartner) && xPartner.iEnemyType == 2))
            FinishConversation(*pxBrain);
    }
    else if (!rxWorld.HasActiveConversation())
    {
        FinishConversation(*pxBrain);
        return;
    }
    if (m_bArrived && m_iState == kiWalking)
    {
        m_bArrived = false;
        SwitchToState(*pxBrain, kiGettingReady);
    }
    switch (m_iState)
    {
    case kiWaitingToStart:
        if (m_fStartDelay > 0.0f)
            m_fStartDelay -= fTimeStep;
        else if (rxWorld.IsCloseToPartner())
            SwitchToState(*pxBrain, kiGettingReady);
        else
            SwitchToState(*pxBrain, kiFindingRoute);
        break;
    case kiFindingRoute:
        // Status 1 leads on to the length test, 0 fails the node, and any other value waits for
        // the next update. A route that is too long ends the node without a failure.
        switch (rxWorld.GetSearchStatus(*pxBrain))
        {
        case 1:
            if (rxWorld.GetPathLength(*pxBrain) < kfMaxRouteLength)
                SwitchToState(*pxBrain, kiWalking);
            else
                Finish(false);
            break;
        case 0:
            Finish(true);
            break;
        default:
            break;
        }
        break;
    case kiGettingReady:
        UpdateGettingReady(*pxBrain, fTimeStep);
        break;
    case kiTalking:
        if (m_xTalkDirection.MagnitudeSqd() == 0.0f)
            FinishConversation(*pxBrain);
        rxWorld.LookAlong(*pxBrain, m_xTalkDirection);
        // The m_bConversationOver test lets the end delay be drawn once; without it each update
        // would draw a new one and the wait might not run out.
        if (!m_bConversationOver && rxWorld.HasConversationFinished())
        {
            m_fEndDelay = RandomDelay();
            m_bConversationOver = true;
        }
        break;
    default:
        break;
    }
}

// This actor reports ready once, when it has movement and no longer walks. From then on it turns
// to the partner, whose direction is read anew each update, unlike the fixed one used while
// talking.
void ZT_Behaviour_BTA_Converse::UpdateGettingReady(Kovo_Project_Brain& rxBrain, float fTimeStep)
{
    ConverseWorld& rxWorld = ConverseWorld::Get();
    unsigned int const uOwner = rxBrain.GetOwnerGuid();
    m_fReadyTime += fTimeStep;
    if (!rxWorld.HasPartnerReacted(uOwner) || m_fReadyTime > kfMaxReadyTime)
        Finish(false);
    if (m_bReady)
    {
        Tolva_Vector_3 xDirection;
        if (FindDirectionToPartner(xDirection))
            rxWorld.LookAlong(rxBrain, xDirection);
    }
    else if (rxWorld.HasMovement(rxBrain) && !rxWorld.IsWalking(rxBrain))
    {
        rxWorld.SetActorReady(uOwner);
        m_bReady = true;
    }
    // The checks above may have finished the node, and a finished node must not start talking.
    if (!IsFinished() && rxWorld.AreBothActorsReady())
        SwitchToState(rxBrain, kiTalking);
}
static_assert(sizeof(ZT_Behaviour_BTA_Converse) <= 1024, "a node fits one pool block");
