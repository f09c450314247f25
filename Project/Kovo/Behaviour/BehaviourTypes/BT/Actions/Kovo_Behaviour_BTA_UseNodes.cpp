/*
 * Runs three actions built around nodes placed in the world: stepping in and out of cover, using a
 * gamescene node, and guarding the points of a zone. Each resolves its params into fields when
 * activated and stores guids instead of pointers; the cover and guard actions look their nodes up
 * again when needed, so a node that has gone is noticed. Those two are state machines whose
 * changes during play go through SwitchToState, which first cleans up after the state being left.
 * The gamescene action instead either sends one request to the brain or lets a child actor do the
 * work and copies its result.
 */
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_UseNodes.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_UseNodes.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Movement.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/Movement/Kovo_Behaviour_Movement.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Coverpoint.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_GuardZone.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_OrientedNode.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_BehaviourPayloads.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

namespace Kovo_Behaviour_BTA_UseNodes_Local
{
namespace
{
constexpr unsigned short kusUseNode = 105;

// A wait of 0.75 to 1.25 times the time (one draw of the node's brain's generator).
float RandomWait(Kovo_Behaviour const& rxNode, float fTime)
{
    // A time of 4 gives 3 plus the draw times 2, so a draw of 0.5 waits 4. A time of 0 gives no
    // wait, and the first positive step ends it.
    float const fUnit = rxNode.GetRandomGenerator().GetUnitFloat();
    return 0.75f * fTime + fUnit * (1.25f * fTime - 0.75f * fTime);
}

Tolva_ServerNode_GuardZone const* FindGuardZone(unsigned int uGuid)
{
    // The class is checked before the cast, so a guid that names another kind of node gives null
    // just as an unknown one does.
    Tolva_ServerEntity_Node* pxNode = Tolva_ServerEntity_Node::FindNode(uGuid);
    return pxNode && pxNode->GetClassID() == Tolva_ServerNode_GuardZone::kusClassID
               ? static_cast<Tolva_ServerNode_GuardZone const*>(pxNode)
               : nullptr;
}

Tolva_ServerNode_OrientedNode* FindGuardPoint(unsigned int uGuid)
{
    Tolva_ServerEntity_Node* pxNode = Tolva_ServerEntity_Node::FindNode(uGuid);
    return pxNode ? pxNode->AsOrientedNode() : nullptr;
}
} // namespace
} // namespace Kovo_Behaviour_BTA_UseNodes_Local

// ---------------------------------------------------------------------------
// Use cover point.

bool Kovo_Behaviour_BTA_UseCoverpoint::InitialiseFromParams()
{
    // Everything is resolved into locals first; if one value cannot be resolved, the fields keep
    // their earlier contents.
    auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTA_UseCoverpoint>();
    Tolva_GuidAndUserData xCover;
    float fInCover = 0.0f, fEmerged = 0.0f;
    if (!pxRecord || !Resolve(pxRecord->m_xCoverpoint, xCover) || !Resolve(pxRecord->m_xTimeInCover, fInCover) ||
        !Resolve(pxRecord->m_xTimeEmerged, fEmerged))
        return false;
    m_uCoverpointGuid = xCover.m_uGuid;
    m_fTimeInCover = fInCover;
    m_fTimeEmerged = fEmerged;
    return true;
}

bool Kovo_Behaviour_BTA_UseCoverpoint::Activate()
{
    if (!Kovo_Behaviour_BTA_Base::Activate())
        return false;
    if (!InitialiseFromParams())
        return false;
    // The cover point's existence is not tested here; ThreadedUpdate finishes the action if the
    // guid finds none.
    SwitchToState(STATE_IN_COVER);
    return true;
}

void Kovo_Behaviour_BTA_UseCoverpoint::StopOwner()
{
    GetBrain().SetVelocity(Tolva_Vector_3(), Kovo_Brain::SetParams{false, kuVelocityContext});
}

void Kovo_Behaviour_BTA_UseCoverpoint::SwitchToState(unsigned int uState)
{
    using namespace Kovo_Behaviour_BTA_UseNodes_Local;
    // Must run while m_iState still names the old state: the walking states leave a velocity set,
    // and the owner would drift on into the wait without this.
    if (m_iState == STATE_MOVE_TO_EMERGE_POINT || m_iState == STATE_RETURN_TO_COVER)
        StopOwner();
    m_iState = static_cast<int>(uState);
    switch (uState)
    {
    case STATE_IN_COVER:
        m_fStateTimer = RandomWait(*this, m_fTimeInCover);
        return;
    // This state is passed through within one call: it either switches on to another state or
    // finishes the action, so ThreadedUpdate does not normally meet it.
    case STATE_CHOOSE_EMERGE:
    {
        Tolva_ServerNode_Coverpoint const* pxCover = Tolva_ServerNode_Coverpoint::FindCoverpoint(m_uCoverpointGuid);
        if (!pxCover)
        {
            SetFinished(true);
            return;
        }
        unsigned int const uCount = pxCover->GetNumEmergePoints();
        unsigned int const uLow = pxCover->IsLowCover() ? 1u : 0u;
        // With no emerge points there is nothing to draw from. Low cover still allows emerging on
        // the spot; other cover ends the action without marking it failed.
        if (uCount == 0)
        {
            if (uLow)
                SwitchToState(STATE_EMERGED_IN_PLACE);
            else
                SetFinished(true);
            return;
        }
        // Low cover adds one more choice, emerging in place. With 3 points the draw is below 4: 0
        // to 2 pick a point and 3 stays in place. For other cover the draw is below 3 and always
        // picks a point.
        unsigned int const uChoice = GetRandomGenerator().GetIntBelow(uCount + uLow);
        if (uChoice < uCount)
        {
            m_iEmergePointIndex = static_cast<int>(uChoice);
            SwitchToState(STATE_MOVE_TO_EMERGE_POINT);
        }
        else
            SwitchToState(STATE_EMERGED_IN_PLACE);
        return;
    }
    case STATE_MOVE_TO_EMERGE_POINT:
    case STATE_RETURN_TO_COVER:
        // While walking the timer counts up from zero as the give-up clock of MoveTowards; in the
        // waiting states it counts down from a random wait.
        m_fStateTimer = 0.0f;
        return;
    case STATE_EMERGED_AT_POINT:
    case STATE_EMERGED_IN_PLACE:
        m_fStateTimer = RandomWait(*this, m_fTimeEmerged);
        return;
    default:
        SetFinished(true);
        return;
    }
}

// Returns true on arrival and also when the walk has taken too long. Callers treat both alike, so
// an owner that is blocked goes on with the cycle instead of pushing forever.
bool Kovo_Behaviour_BTA_UseCoverpoint::MoveTowards(Tolva_Vector_3 const& rxTarget, float fTimeStep)
{
    m_fStateTimer += fTimeStep;
    Tolva_Vector_3 xOwner;
    GetBrain().GetPosition(xOwner, 0);
    Tolva_Vector_3 const xToTarget = rxTarget - xOwner;
    if (m_fStateTimer > kfMoveGiveUpTime || xToTarget.MagnitudeSqd() < kfArrivalDistanceSqd)
        return true;
    // The direction is worked out afresh on each step from the current position. The arrival test
    // above comes first, so a vector of almost no length is not normalised here.
    GetBrain().SetVelocity(xToTarget.GetNormalised() * kfMoveSpeed, Kovo_Brain::SetParams{false, kuVelocityContext});
    return false;
}

void Kovo_Behaviour_BTA_UseCoverpoint::ThreadedUpdate(float fTimeStep)
{
    // Looked up on each step, because the cover point may disappear while the action runs; the
    // action then finishes without being marked failed.
    Tolva_ServerNode_Coverpoint const* pxCover = Tolva_ServerNode_Coverpoint::FindCoverpoint(m_uCoverpointGuid);
    if (!pxCover)
    {
        SetFinished(true);
        return;
    }
    if (IsFinished())
        return;
    switch (m_iState)
    {
    case STATE_IN_COVER:
        // The wait ends on the first step that takes the timer below zero: 0.1 with steps of 0.04
        // goes 0.06, 0.02, -0.02 and switches on the third. The remainder is not carried over, as
        // the next state sets its own timer.
        m_fStateTimer -= fTimeStep;
        if (m_fStateTimer < 0.0f)
            SwitchToState(STATE_CHOOSE_EMERGE);
        return;
    case STATE_MOVE_TO_EMERGE_POINT:
        if (MoveTowards(pxCover->GetEmergePointPosition(static_cast<unsigned int>(m_iEmergePointIndex)), fTimeStep))
            SwitchToState(STATE_EMERGED_AT_POINT);
        return;
    case STATE_EMERGED_AT_POINT:
        m_fStateTimer -= fTimeStep;
        if (m_fStateTimer < 0.0f)
            SwitchToState(STATE_RETURN_TO_COVER);
        return;
    case STATE_EMERGED_IN_PLACE:
        m_fStateTimer -= fTimeStep;
        // Goes straight back to cover with no return walk, since the owner did not leave its place
        // to emerge.
        if (m_fStateTimer < 0.0f)
            SwitchToState(STATE_IN_COVER);
        return;
    case STATE_RETURN_TO_COVER:
        if (MoveTowards(pxCover->GetPosition(), fTimeStep))
            SwitchToState(STATE_IN_COVER);
        return;
    default:
        // Choosing is never left pending; a restored node met here, or a
        // state past the known ones, ends the action.
        SetFinished(true);
        return;
    }
}

void Kovo_Behaviour_BTA_UseCoverpoint::Deactivate()
{
    StopOwner();
    // Set directly rather than through SwitchToState, which would draw a new random wait. It also
    // keeps the next activation from starting out of a walking state.
    m_iState = STATE_IN_COVER;
    Kovo_Behaviour_BTA_Base::Deactivate();
}

bool Kovo_Behaviour_BTA_UseCoverpoint::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (!ReadVersionAndBase(rxStream, uVersion))
        return false;
    // Only version 0 has a known layout; any other is accepted with the fields left unchanged.
    if (uVersion != 0)
        return true;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uGuid = 0;
    float fInCover = 0.0f, fEmerged = 0.0f, fTimer = 0.0f;
    int iState = 0, iIndex = 0;
    if (!xIn.Read(uGuid) || !xIn.Read(fInCover) || !xIn.Read(fEmerged) || !xIn.Read(iState) || !xIn.Read(fTimer) ||
        !xIn.Read(iIndex))
        return false;
    m_uCoverpointGuid = uGuid;
    m_fTimeInCover = fInCover;
    m_fTimeEmerged = fEmerged;
    m_iState = iState;
    m_fStateTimer = fTimer;
    m_iEmergePointIndex = iIndex;
    return true;
}

void Kovo_Behaviour_BTA_UseCoverpoint::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteActionRecord(rxStream, 0);
    rxStream << m_uCoverpointGuid << m_fTimeInCover << m_fTimeEmerged << m_iState << m_fStateTimer << m_iEmergePointIndex;
}

// ---------------------------------------------------------------------------
// Use gamescene node.

bool Kovo_Behaviour_BTA_UseGS2::InitFromParams()
{
    auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTA_UseGS2>();
    Tolva_GuidAndUserData xNode;
    if (!pxRecord || !Resolve(pxRecord->m_xNode, xNode))
        return false;
    m_uNodeGuid = xNode.m_uGuid;
    m_bRunOwnActor = pxRecord->m_bRunOwnActor;
    m_bTeleportToNode = pxRecord->m_bTeleportToNode;
    return true;
}

bool Kovo_Behaviour_BTA_UseGS2::Activate()
{
    if (!Kovo_Behaviour_BTA_Base::Activate())
        return false;
    // An owner already on this node is refused before anything is sent or created.
    if (!InitFromParams() || GetBrain().IsOnThisGS2Object(m_uNodeGuid))
        return false;
    // With its own actor the action sends nothing here; the child is made on the first
    // ThreadedUpdate.
    if (m_bRunOwnActor)
        return true;
    Kovo_Msg_GS2_Use_Node const xPayload{m_uNodeGuid, m_bTeleportToNode, true, {0, 0}};
    return SendToBrain(Kovo_Behaviour_BTA_UseNodes_Local::kusUseNode, &xPayload, sizeof xPayload);
}

void Kovo_Behaviour_BTA_UseGS2::ThreadedUpdate(float)
{
    // The request already went out in Activate, so there is nothing to wait for and the first
    // update finishes the action, whatever the brain makes of the request.
    if (!m_bRunOwnActor)
    {
        SetFinished(true);
        return;
    }
    // The actor gets its message only in the update that creates it. Later updates find it among
    // the direct children and just copy its flags.
    Kovo_Behaviour* pxActor = GetChildWithType(this, kuActorType, false);
    if (!pxActor)
    {
        pxActor = CreateChildWithType(kuActorType, nullptr, true);
        if (!pxActor)
        {
            Finish(true);
            return;
        }
        // Built here on the worker's stack: the network's message pool and
        // its scratch payload belong to the main thread, and the actor only
        // reads the message during the call. The actor reads no force byte.
        Kovo_Msg_GS2_Use_Node const xPayload{m_uNodeGuid, m_bTeleportToNode, false, {0, 0}};
        Tolva_Message xMessage;
        xMessage.usMsgID = Kovo_Behaviour_BTA_UseNodes_Local::kusUseNode;
        xMessage.uDataSize = sizeof xPayload;
        xMessage.pData = const_cast<Kovo_Msg_GS2_Use_Node*>(&xPayload);
        xMessage.uTargetGuid = xMessage.uEntityGuid = GetBrain().GetOwnerGuid();
        pxActor->DoHandleMessage(&xMessage);
    }
    // The failure is copied before the finish, so the action is not shown as finished while its
    // failed flag is still out of date.
    SetFailed(pxActor->HasFailed());
    SetFinished(pxActor->IsFinished());
}

void Kovo_Behaviour_BTA_UseGS2::Deactivate()
{
    if (Kovo_Behaviour* pxActor = GetChildWithType(this, kuActorType, false))
    {
        // Unlinked before it is destroyed, so this node's child list does not keep a pointer to
        // it.
        UnlinkChild(pxActor);
        GetBrain().DestroyBehaviour(pxActor);
    }
    Kovo_Behaviour_BTA_Base::Deactivate();
}

bool Kovo_Behaviour_BTA_UseGS2::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuRecordVersion, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    Tolva_RecordReader xIn(rxStream);
    // Versions 0 to 2 are skipped by their byte length, and 3 and 5 have nothing to read. Version
    // 4 goes on to the guid and the actor flag; the teleport flag follows from version 6 on, and
    // version 4 keeps the present value.
    switch (uVersion)
    {
    case 0:
        return xIn.Skip(4);
    case 1:
        return xIn.Skip(23);
    case 2:
        return xIn.Skip(27);
    case 3:
    case 5:
        return true;
    default:
        break;
    }
    unsigned int uGuid = 0;
    bool bOwn = false, bTeleport = m_bTeleportToNode;
    if (!xIn.Read(uGuid) || !xIn.ReadBool(bOwn) || (uVersion >= 6 && !xIn.ReadBool(bTeleport)))
        return false;
    m_uNodeGuid = uGuid;
    m_bRunOwnActor = bOwn;
    m_bTeleportToNode = bTeleport;
    return true;
}

void Kovo_Behaviour_BTA_UseGS2::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteActionRecord(rxStream, kuRecordVersion);
    rxStream << m_uNodeGuid << m_bRunOwnActor << m_bTeleportToNode;
}

// ---------------------------------------------------------------------------
// Use guard zone.

bool Kovo_Behaviour_BTA_UseGuardZone::Activate()
{
    if (!Kovo_Behaviour_BTA_Base::Activate())
        return false;
    auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTA_UseGuardZone>();
    if (!pxRecord)
        return false;
    Tolva_GuidAndUserData xZone;
    // A zone that cannot be resolved marks the action failed. Whether the resolved guid really
    // names a guard zone is only found out in LookForPoint.
    if (!Resolve(pxRecord->m_xGuardZone, xZone))
    {
        Finish(true);
        return false;
    }
    m_uGuardZoneGuid = xZone.m_uGuid;
    // Storing the zone alone would leave the action stopped for good: it
    // starts by looking for a point.
    SwitchToState(STATE_LOOKING, nullptr);
    return true;
}

// Frees the point for others if it still exists. The guid is replaced either way, so a repeated
// call does not release a point that someone else has taken meanwhile.
void Kovo_Behaviour_BTA_UseGuardZone::ReleaseGuardPoint()
{
    if (Tolva_ServerNode_OrientedNode* pxPoint = Kovo_Behaviour_BTA_UseNodes_Local::FindGuardPoint(m_uGuardPointGuid))
        pxPoint->SetIsOccupied(false);
    m_uGuardPointGuid = 999u;
}

// Leaving MOVING destroys the movement child, and gives up the point unless the owner has arrived
// and now waits on it. Leaving WAITING gives it up too. This comes before a new point is stored,
// since the single guid field would otherwise lose the old one and leave it occupied.
void Kovo_Behaviour_BTA_UseGuardZone::SwitchToState(int iState, Tolva_ServerNode_OrientedNode* pxPoint)
{
    if (m_iState == STATE_MOVING)
    {
        if (iState != STATE_WAITING)
            ReleaseGuardPoint();
        StopMoving();
    }
    else if (m_iState == STATE_WAITING)
        ReleaseGuardPoint();
    m_iState = iState;
    m_fStateTimer = 0.0f;
    switch (iState)
    {
    case STATE_LOOKING:
    case STATE_WAITING:
        return;
    case STATE_MOVING:
        if (!pxPoint)
        {
            SwitchToState(STATE_LOOKING, nullptr);
            return;
        }
        // The guid and the occupied mark are set before the walk starts. If the start fails, the
        // nested switch leaves MOVING, and its cleanup then releases this very point and destroys
        // the child.
        m_uGuardPointGuid = pxPoint->GetGuid();
        pxPoint->SetIsOccupied(true);
        if (!StartMoving(*pxPoint))
            SwitchToState(STATE_LOOKING, nullptr);
        return;
    default:
        m_uGuardZoneGuid = 999u;
        return;
    }
}

// Stops at the first part that fails; a child already made by then is left for SwitchToState to
// destroy.
bool Kovo_Behaviour_BTA_UseGuardZone::StartMoving(Tolva_ServerNode_OrientedNode const& rxPoint)
{
    Kovo_Behaviour_Movement* pxChild = Kovo_Behaviour_BTA_MovementChild::Create(*this);
    return pxChild && pxChild->FindPathTo(rxPoint.GetPosition(), false) && pxChild->StartPathTraversal();
}

void Kovo_Behaviour_BTA_UseGuardZone::StopMoving()
{
    Kovo_Behaviour_BTA_MovementChild::Destroy(*this);
}

// True means a point was found, even if the walk to it could not start and the state fell back to
// LOOKING. False means no point is free, or that the zone is gone and the state is now STOPPED.
bool Kovo_Behaviour_BTA_UseGuardZone::LookForPoint()
{
    Tolva_ServerNode_GuardZone const* pxZone = Kovo_Behaviour_BTA_UseNodes_Local::FindGuardZone(m_uGuardZoneGuid);
    if (!pxZone)
    {
        SwitchToState(STATE_STOPPED, nullptr);
        return false;
    }
    if (Tolva_ServerNode_OrientedNode* pxPoint = pxZone->GetRandomUnoccupiedGuardPoint(GetRandomGenerator()))
    {
        SwitchToState(STATE_MOVING, pxPoint);
        return true;
    }
    return false;
}

// No state finishes the action here; it goes on from point to point until it is ended from
// outside.
void Kovo_Behaviour_BTA_UseGuardZone::Update(float fTimeStep)
{
    m_fStateTimer += fTimeStep;
    switch (m_iState)
    {
    case STATE_STOPPED:
        return;
    case STATE_LOOKING:
        if (m_fStateTimer > 1.0f)
        {
            // Subtracted before the search, because a successful search resets the timer to zero
            // and a later subtraction would make it negative. A timer of 1.02 goes on from 0.02,
            // so searches stay about a second apart.
            m_fStateTimer -= 1.0f;
            LookForPoint();
        }
        return;
    case STATE_WAITING:
        // After five seconds it looks for another point; its own is still marked occupied and so
        // is not offered. A failed search takes one second off, so 5.1 becomes 4.1 and the next
        // try follows about a second later. The state is tested again because a lost zone has
        // already switched it to STOPPED.
        if (m_fStateTimer > 5.0f && !LookForPoint() && m_iState == STATE_WAITING)
            m_fStateTimer -= 1.0f;
        return;
    case STATE_MOVING:
    {
        Kovo_Behaviour const* pxChild = Kovo_Behaviour_BTA_MovementChild::Get(*this);
        // Failure is tested before the finish, so a walk that ended in failure is not taken for an
        // arrival. A missing child counts as a failure.
        if (!pxChild || pxChild->HasFailed())
            SwitchToState(STATE_LOOKING, nullptr);
        else if (pxChild->IsFinished())
            SwitchToState(STATE_WAITING, nullptr);
        return;
    }
    default:
        m_uGuardZoneGuid = 999u;
        return;
    }
}

void Kovo_Behaviour_BTA_UseGuardZone::Deactivate()
{
    // Goes through SwitchToState so that an occupied point is released and a walk under way ends;
    // it also drops the zone guid, which Activate resolves anew.
    SwitchToState(STATE_STOPPED, nullptr);
    Kovo_Behaviour_BTA_Base::Deactivate();
}

// A restored walk is started again by switching from MOVING to MOVING: the point is released and
// taken again, and the child is replaced by one with a new path. If the point no longer exists,
// the action looks for another.
void Kovo_Behaviour_BTA_UseGuardZone::PostLoadInitialise()
{
    if (!IsActive() || IsPaused() || m_iState != STATE_MOVING)
        return;
    Tolva_ServerNode_OrientedNode* pxPoint = Kovo_Behaviour_BTA_UseNodes_Local::FindGuardPoint(m_uGuardPointGuid);
    SwitchToState(pxPoint ? STATE_MOVING : STATE_LOOKING, pxPoint);
}

bool Kovo_Behaviour_BTA_UseGuardZone::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuRecordVersion, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    Tolva_RecordReader xIn(rxStream);
    // Version 1 has an extra value in front, which must be read to reach the fields behind it. The
    // timer is present from version 2 on.
    if (uVersion == 1)
    {
        Kovo_MetaValue xDropped;
        if (!xDropped.ReadFromRecord(xIn))
            return false;
    }
    int iState = 0;
    unsigned int uZone = 0, uPoint = 0;
    float fTimer = m_fStateTimer;
    if (!xIn.Read(iState) || !xIn.Read(uZone) || !xIn.Read(uPoint) || (uVersion >= 2 && !xIn.Read(fTimer)))
        return false;
    // Assigned directly, as SwitchToState would release points and destroy children in the middle
    // of loading; PostLoadInitialise restarts a walk afterwards.
    m_iState = iState;
    m_uGuardZoneGuid = uZone;
    m_uGuardPointGuid = uPoint;
    m_fStateTimer = fTimer;
    return true;
}

void Kovo_Behaviour_BTA_UseGuardZone::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteActionRecord(rxStream, kuRecordVersion);
    rxStream << m_iState << m_uGuardZoneGuid << m_uGuardPointGuid << m_fStateTimer;
}
