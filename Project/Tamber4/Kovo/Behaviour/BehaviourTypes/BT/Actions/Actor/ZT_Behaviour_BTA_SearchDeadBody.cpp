/*
 * Sends a soldier to a dead body assigned to him and plays a search animation there, in three
 * states: route, walk, animation. SwitchToState starts the work of a state and Update polls it
 * through ZT_Social_Neighbours, then switches or finishes. The resolved body position is shared by
 * the route, the lock registered on that spot and the later choice of facing and animation. The
 * lock is held from the route until Deactivate. Finish(true) marks a failure, Finish(false) a
 * normal end.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_SearchDeadBody.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_LockSpace.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Social_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>

using DeadBodyWorld = ZT_Social_Neighbours;

Kovo_Project_Brain* ZT_Behaviour_BTA_SearchDeadBody::ProjectBrain() const { return dynamic_cast<Kovo_Project_Brain*>(&GetBrain()); }

bool ZT_Behaviour_BTA_SearchDeadBody::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    ReadStart const eStart = StartActionRecord(rxStream, kuRecordVersion, uVersion);
    // Only a skipped record counts as read here; it leaves the members as they were. A cut one
    // fails the load.
    if (eStart != READ_ON)
    {
        if (eStart == READ_SKIP)
            Tolva_CommandConsole::Printf("Search dead body state of version %u: not read\n", uVersion);
        return eStart == READ_SKIP;
    }
    if (uVersion == 0)
        return true;
    Tolva_RecordReader xIn(rxStream);
    int iState = kiIdle;
    Tolva_Vector_3 xBody;
    unsigned int uLock = 0;
    if (!xIn.Read(iState) || !xIn.Read(xBody) || !xIn.Read(uLock))
        return false;
    // One test covers all three coordinates: a NaN or an infinity in any of them makes the squared
    // length not finite. The members are set only after it.
    if (iState < kiIdle || iState > kiSearchAnimation || !std::isfinite(xBody.MagnitudeSqd()))
    {
        Tolva_CommandConsole::Printf("Search dead body state %d: damaged, not read\n", iState);
        return false;
    }
    m_iState = iState;
    m_xBodyPosition = xBody;
    m_uLock = uLock;
    return true;
}

void ZT_Behaviour_BTA_SearchDeadBody::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteActionRecord(rxStream, kuRecordVersion);
    // The order must match the reads above: state, position as x, y, z, then lock. The lock's id
    // is saved so that Deactivate can still remove it after a load.
    rxStream << m_iState << m_xBodyPosition.x << m_xBodyPosition.y << m_xBodyPosition.z << m_uLock;
}

bool ZT_Behaviour_BTA_SearchDeadBody::Activate()
{
    bool const bActivated = Kovo_Behaviour_BTA_Base::Activate();
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    if (!bActivated || !pxBrain)
        return bActivated;
    // Cleared before the switch, because the route entry removes whatever lock id is stored before
    // it registers its own.
    m_uLock = 0;
    m_iState = kiIdle;
    SwitchToState(*pxBrain, kiRouteToBody);
    return bActivated;
}

void ZT_Behaviour_BTA_SearchDeadBody::Deactivate()
{
    Kovo_Behaviour_BTA_Base::Deactivate();
    ZT_LockSpace::RemoveLock(m_uLock);
    DeadBodyWorld& rxWorld = DeadBodyWorld::Get();
    DeadBodyWorld::DeadBody xBody;
    // Done however the node ended, so a body whose search failed or was broken off is marked
    // investigated as well.
    if (rxWorld.GetDeadBodyAssignment(GetBrain().GetOwnerGuid(), xBody))
        rxWorld.SetDeadBodyInvestigated(xBody.uBody);
}

// Measures from the stored body position to where the body's actor is now, not from the searcher.
// The direction is left untouched when there is no body or the distance is zero, so callers start
// with their own value.
float ZT_Behaviour_BTA_SearchDeadBody::GetDistAndDirToBody(Tolva_Vector_3& rxDirection) const
{
    DeadBodyWorld& rxWorld = DeadBodyWorld::Get();
    DeadBodyWorld::DeadBody xBody;
    DeadBodyWorld::Actor xActor;
    if (!rxWorld.GetDeadBodyAssignment(GetBrain().GetOwnerGuid(), xBody) || !rxWorld.GetActor(xBody.uBody, xActor))
        return kfNoBody;
    Tolva_Vector_3 const xTo = xActor.xPosition - m_xBodyPosition;
    float const fDistance = xTo.Magnitude();
    if (fDistance > 0.0f)
        rxDirection = xTo * (1.0f / fDistance);
    return fDistance;
}

void ZT_Behaviour_BTA_SearchDeadBody::SwitchToState(Kovo_Project_Brain& rxBrain, int iState)
{
    m_iState = iState;
    DeadBodyWorld& rxWorld = DeadBodyWorld::Get();
    unsigned int const uOwner = rxBrain.GetOwnerGuid();
    switch (iState)
    {
    case kiRouteToBody:
    {
        DeadBodyWorld::DeadBody xBody;
        // Without an assignment there is no route to wait for: the search
        // result the movement holds would be another search's.
        if (!rxWorld.HasMovement(rxBrain) || !rxWorld.GetDeadBodyAssignment(uOwner, xBody))
        {
            Finish(true);
            return;
        }
        m_xBodyPosition = xBody.xRecorded;
        rxWorld.ResolveDeadBodyPosition(uOwner, xBody.uBody, m_xBodyPosition);
        // The old lock goes first, since the next line overwrites its id and it could not be
        // removed afterwards.
        ZT_LockSpace::RemoveLock(m_uLock);
        m_uLock = ZT_LockSpace::RegisterLock(m_xBodyPosition, uOwner, 0, ZT_LockSpace::GetLockSizeStandard());
        // A result of 0 means the search did not start, which fails the node at once; otherwise
        // Update waits for its status.
        if (rxWorld.FindPathTo(rxBrain, m_xBodyPosition) == 0)
            Finish(true);
        break;
    }
    case kiWalkToBody:
    {
        if (!rxWorld.HasMovement(rxBrain))
            return;
        DeadBodyWorld::Walk xWalk;
        Tolva_Vector_3 xDirection;
        // The facing is set only when the body still lies near the spot he walks to; otherwise the
        // walk keeps its default facing.
        if (GetDistAndDirToBody(xDirection) < kfCloseEnoughForAnim)
            xWalk.xFacing = xDirection;
        xWalk.fViewDistance = kfStopViewDistance;
        xWalk.fSpeed = 0.0f;
        rxWorld.StartWalk(rxBrain, xWalk);
        break;
    }
    case kiSearchAnimation:
    {
        Tolva_Vector_3 xDirection;
        // The distance is measured afresh, so a body moved during the walk can change which
        // animation plays.
        bool const bClose = GetDistAndDirToBody(xDirection) < kfCloseEnoughForAnim;
        rxWorld.PlayDressing(rxBrain, bClose ? kiCloseSearchDressing : kiFarSearchDressing, 0.0f);
        break;
    }
    default:
        break;
    }
}

void ZT_Behaviour_BTA_SearchDeadBody::Update(float fTimeStep)
{
    Kovo_Behaviour_BTA_Base::Update(fTimeStep);
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    if (!pxBrain || IsFinished())
        return;
    DeadBodyWorld& rxWorld = DeadBodyWorld::Get();
    switch (m_iState)
    {
    case kiRouteToBody:
        if (!rxWorld.HasMovement(*pxBrain))
            break;
        switch (rxWorld.GetSearchStatus(*pxBrain))
        {
        case 1:
            // A path shorter than the minimum ends the node without failing and without the
            // animation.
            if (rxWorld.GetPathLength(*pxBrain) >= kfMinPathLength)
                SwitchToState(*pxBrain, kiWalkToBody);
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
    case kiWalkToBody:
        if (rxWorld.HasMovement(*pxBrain) && rxWorld.IsMovementFinished(*pxBrain))
        {
            // A walk that failed also counts as finished, so failure has to be asked for before
            // the animation is started.
            if (rxWorld.HasMovementFailed(*pxBrain))
                Finish(true);
            else
                SwitchToState(*pxBrain, kiSearchAnimation);
        }
        break;
    case kiSearchAnimation:
        // The animation's end is the normal way out of the node.
        if (!rxWorld.IsPlayingDressing(*pxBrain))
            Finish(false);
        break;
    default:
        break;
    }
}
// Members added to the node count towards this limit; going past 1024 bytes stops the build.
static_assert(sizeof(ZT_Behaviour_BTA_SearchDeadBody) <= 1024, "a node fits one pool block");
