/*
 * Moves an actor along tactical nodes toward its squad's goal volume, alternating between planning
 * a leg and walking it. Activate builds the whole node route in the brain's ZT_TacticalNavData;
 * Update then drives the states through SwitchToState, polling the movement behaviour for the
 * search result and the end of the walk. The route index moves on when a walk begins, so during a
 * walk it already names the next leg. The two functors and the goal lock belong to this action and
 * are given up in Deactivate or the destructor. Finish(true) reports failure, SetFinished(true)
 * success.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Tactical/ZT_Behaviour_BTA_VIPMoveTo.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_LockSpace.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_AIGoal.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_TacticalNode.h"
#include "Project/Tamber4/Game/Independent/Entity/MarkupVolume/ZT_ServerEntity_GoalVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_TacticalMoveTo.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Tactical/ZT_Behaviour_BTA_TacticalMoveTo.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

static_assert(sizeof(ZT_Behaviour_BTA_VIPMoveTo) <= Kovo_Brain::kuLargeBlock, "a brain's largest node block holds it");

namespace ZT_VIPMoveTo_Local
{
namespace
{
using MoveTo = ZT_Behaviour_BTA_TacticalMoveTo;

// The goal volume of the squad's current goal (null without squad, goal or volume).
ZT_ServerEntity_GoalVolume const* SquadGoalVolume(unsigned int uActor)
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uActor);
    ZT_ServerEntity_Squad const* const pxSquad = pxActor ? ZT_ServerEntity_Squad::FindSquad(pxActor->GetSquadGuid()) : nullptr;
    ZT_AIGoal const* const pxGoal = pxSquad ? pxSquad->GetAssignedGoal() : nullptr;
    // A goal without a current state also counts as no volume.
    ZT_GoalState const* const pxState = pxGoal ? pxGoal->GetCurrentState() : nullptr;
    return pxState ? ZT_ServerEntity_GoalVolume::GetList().FindEntity(pxState->uGoalVolumeGuid, true) : nullptr;
}

// The first tracked tactical node, in table order, that is active and
// inside the volume; 999 for none.
unsigned int FirstTacticalNodeInside(ZT_ServerEntity_GoalVolume const& rxVolume)
{
    Tolva_EntityHashTable<Tolva_Entity_Server> const& rxTracked = rxVolume.GetTrackedNodes(ZT_ServerEntity_GoalVolume::NodeKind::TacticalNode);
    Tolva_EntityHashTable_ConstIt<Tolva_Entity_Server> xIt(rxTracked, true);
    for (; xIt.GetCurrent(); xIt.Next())
    {
        Tolva_Entity_Server const* const pxEntity = xIt.GetCurrent();
        // The table holds general server entities, so the guid is looked up again in the tactical
        // node list to get the typed node; an entity not found there is passed over.
        ZT_ServerEntity_TacticalNode const* const pxNode =
            ZT_ServerEntity_TacticalNode::GetList().FindEntity(pxEntity->GetGuid(), true);
        // Being tracked is not enough: the node's present position is tested against the volume as
        // well.
        if (pxNode && pxEntity->IsEntityActive() && rxVolume.Contains(pxNode->GetPosition()))
            return pxNode->GetGuid();
    }
    return ZT_TacticalNavData::kuNoNode;
}
} // namespace
} // namespace ZT_VIPMoveTo_Local

using namespace ZT_VIPMoveTo_Local;

// The cast is done once and kept; m_pxBrain is null for any other kind of brain, which GetMovement
// and CalculateTacticalRoute turn into a failure.
ZT_Behaviour_BTA_VIPMoveTo::ZT_Behaviour_BTA_VIPMoveTo(Kovo_Brain& rxBrain)
    : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain), m_pxBrain(dynamic_cast<Kovo_Project_Brain*>(&rxBrain))
{
}

ZT_Behaviour_BTA_VIPMoveTo::~ZT_Behaviour_BTA_VIPMoveTo()
{
    // A node destroyed without deactivation still owns its functors and lock.
    ZT_Behaviour_Movement* const pxMovement = GetMovement();
    MoveTo::DestroyFunctor(GetBrain(), pxMovement, m_pxPathFunctor);
    MoveTo::DestroyFunctor(GetBrain(), pxMovement, m_pxRefineFunctor);
    ZT_LockSpace::RemoveLock(m_uGoalLock);
}

ZT_Behaviour_Movement* ZT_Behaviour_BTA_VIPMoveTo::GetMovement() const
{
    // A null result covers both a brain of another kind and a missing movement behaviour. Code
    // that has a movement behaviour in hand may therefore use m_pxBrain without testing it.
    return m_pxBrain ? m_pxBrain->GetMovementBehaviour() : nullptr;
}

Tolva_Vector_3 ZT_Behaviour_BTA_VIPMoveTo::GetActorPosition() const
{
    Tolva_Vector_3 xAt;
    GetBrain().GetPosition(xAt);
    return xAt;
}

void ZT_Behaviour_BTA_VIPMoveTo::ClearTacticalRoute(ZT_TacticalNavData& rxRoute) { rxRoute.Clear(); }

// ---- Activation ---------------------------------------------------------------------------

bool ZT_Behaviour_BTA_VIPMoveTo::Activate()
{
    if (!Kovo_Behaviour_BTA_Base::Activate())
        return false;
    // Without a parameter record the stored destination is used and counts as accepted.
    bool bAccepted = true;
    if (auto const* const pxRecord = GetParamsAs<ZT_BehaviourParams_BTA_VIPMoveTo>())
        bAccepted = Resolve(pxRecord->m_xDestination, m_xDestination);
    // The earlier walk is stopped even when the destination was refused, so a failed activation
    // also leaves the actor's old path ended.
    if (ZT_Behaviour_Movement* const pxMovement = GetMovement())
    {
        pxMovement->StopPathTraversalWithAnim();
        pxMovement->AsynchStopWork();
    }
    // A refused destination skips the route calculation, leaving the brain's route data untouched.
    // The failure goes through Finish; the return value still says that the base activation
    // succeeded.
    if (!bAccepted || !CalculateTacticalRoute())
        Finish(true);
    return true;
}

bool ZT_Behaviour_BTA_VIPMoveTo::CalculateTacticalRoute()
{
    ZT_ServerEntity_GoalVolume const* const pxVolume = m_pxBrain ? SquadGoalVolume(GetBrain().GetOwnerGuid()) : nullptr;
    if (!pxVolume)
        return false;
    Tolva_Vector_3 const xAt = GetActorPosition();
    // The start node is sought toward the centre of the volume, not toward m_xDestination.
    Tolva_Vector_3 const xToward = (pxVolume->GetVolumeCentre() - xAt).GetNormalised();
    ZT_TacticalNavData& rxRoute = m_pxBrain->GetTacticalNavData();
    // Clearing also sets both end nodes to none, so the old route's end node cannot pass the test
    // further down.
    if (!rxRoute.xRoute.empty())
        ClearTacticalRoute(rxRoute);
    ZT_TacticalRoute_Neighbours const& rxNavigation = ZT_TacticalRoute_Neighbours::Get();
    rxNavigation.GetNearestTacticalPointInDirection(xAt, xToward, rxRoute.uStartNode);
    if (rxRoute.uStartNode == ZT_TacticalNavData::kuNoNode ||
        pxVolume->GetTrackedNodes(ZT_ServerEntity_GoalVolume::NodeKind::TacticalNode).GetCount() == 0)
        return false;
    // The end node comes from the volume alone; m_xDestination has no part in choosing it. With no
    // suitable node inside, uEndNode is not written here.
    if (unsigned int const uEnd = FirstTacticalNodeInside(*pxVolume); uEnd != ZT_TacticalNavData::kuNoNode)
        rxRoute.uEndNode = uEnd;
    Tolva_Vector_3 xFirstNode;
    // This call is made for its answer, that the start node is still live; the position it yields
    // is not used.
    if (rxRoute.uEndNode == ZT_TacticalNavData::kuNoNode || !rxNavigation.FindLiveTacticalNode(rxRoute.uStartNode, xFirstNode))
        return false;
    if (rxNavigation.GetRouteTo(rxRoute, xAt, m_xDestination, ZT_TacticalRoute_Neighbours::ROUTE_DIRECT))
    {
        rxRoute.iIndex = 0;
        return true;
    }
    ClearTacticalRoute(rxRoute);
    return false;
}

void ZT_Behaviour_BTA_VIPMoveTo::Deactivate()
{
    Kovo_Behaviour_BTA_Base::Deactivate();
    // ResetFunctors stops the movement's work before the functors go, and the goal lock is
    // released last.
    ResetFunctors();
    ZT_LockSpace::RemoveLock(m_uGoalLock);
}

void ZT_Behaviour_BTA_VIPMoveTo::ResetFunctors()
{
    ZT_Behaviour_Movement* const pxMovement = GetMovement();
    // The movement behaviour was given these functors by AsynchFindPath, so its work is stopped
    // before they are destroyed.
    if (pxMovement)
        pxMovement->AsynchStopWork();
    MoveTo::DestroyFunctor(GetBrain(), pxMovement, m_pxPathFunctor);
    MoveTo::DestroyFunctor(GetBrain(), pxMovement, m_pxRefineFunctor);
}

Tolva_Vector_3 ZT_Behaviour_BTA_VIPMoveTo::ResolveAndLockDestination(ZT_ServerEntity_TacticalNode const* pxNode)
{
    // With no node, the leg leads to m_xDestination instead. The returned goal may differ from the
    // position passed in, so callers must path to the result.
    return MoveTo::LockLegGoal(pxNode ? pxNode->GetPosition() : m_xDestination, GetBrain().GetOwnerGuid(), m_uGoalLock);
}

// ---- States -----------------------------------------------------------------------------

void ZT_Behaviour_BTA_VIPMoveTo::SwitchToState(VIP_MOVETO_STATE eState)
{
    // The state is stored before any early return, and switching to Start does nothing more than
    // that.
    m_eState = eState;
    if (eState != RouteToNode && eState != MoveToNode)
        return;
    ZT_Behaviour_Movement* const pxMovement = GetMovement();
    // Both working states first drop the functors of the previous step: planning makes new ones
    // below, and walking starts after the search has ended.
    ResetFunctors();
    if (eState == MoveToNode)
    {
        if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(GetBrain().GetOwnerGuid()))
            pxActor->CancelAimMove();
    }
    // This test also guards the use of m_pxBrain below, since GetMovement returns null without a
    // project brain.
    if (!pxMovement)
    {
        Finish(true);
        return;
    }
    ZT_TacticalNavData& rxRoute = m_pxBrain->GetTacticalNavData();
    if (eState == MoveToNode)
    {
        // With three nodes, the legs are planned at index 0, 1 and 2, and their walks raise it to
        // 1, 2 and 3. At 3 no leg follows, so the last walk skips the pass-through settings and
        // Update ends the action after it.
        ++rxRoute.iIndex;
        if (rxRoute.iIndex < rxRoute.iCount)
        {
            pxMovement->SetFollowMode(true);
            pxMovement->SetKeepVelocityOnStop(true);
            pxMovement->SetArrivalRange(kfThroughArrivalRange);
        }
        // The speed and the settings above are given before the traversal starts.
        pxMovement->SetSpeed(kfSpeed);
        pxMovement->StartPathTraversal();
        return;
    }
    // The node is looked up afresh for each leg; if there is no route, or the node has gone since
    // the route was built, the null sends the leg to m_xDestination.
    ZT_ServerEntity_TacticalNode const* const pxNode =
        rxRoute.HasRoute() ? ZT_ServerEntity_TacticalNode::GetList().FindEntity(rxRoute.GetCurrent(), true) : nullptr;
    m_xCurrentGoal = ResolveAndLockDestination(pxNode);
    m_pxPathFunctor = MoveTo::CreateFunctor(GetBrain(), kiPathKind);
    m_pxRefineFunctor = MoveTo::CreateFunctor(GetBrain(), kiRefineKind);
    // The kind is checked before the static_cast, because CreateFunctor returns the general
    // functor type; a missing or different functor becomes null.
    auto* const pxSearch = m_pxPathFunctor && m_pxPathFunctor->IsBaseOrDerivativeOf(kiPathKind)
                               ? static_cast<Tolva_Navigation::FromToPathFindFunctor*>(m_pxPathFunctor)
                               : nullptr;
    auto* const pxRefine = m_pxRefineFunctor && m_pxRefineFunctor->IsBaseOrDerivativeOf(kiRefineKind)
                               ? static_cast<Tolva_Navigation::PathRefineFunctor*>(m_pxRefineFunctor)
                               : nullptr;
    if (pxSearch)
        pxSearch->SetFromToPos(GetActorPosition(), m_xCurrentGoal);
    pxMovement->AsynchFindPath(pxSearch, pxRefine);  // the update polls the search
}

void ZT_Behaviour_BTA_VIPMoveTo::Update(float fTimeStep)
{
    Kovo_Behaviour_BTA_Base::Update(fTimeStep);
    if (m_eState == Start)
    {
        // The first leg is requested here and its search status is first read on a later update.
        SwitchToState(RouteToNode);
        return;
    }
    ZT_Behaviour_Movement* const pxMovement = GetMovement();
    if (!pxMovement)
    {
        Finish(true);
        return;
    }
    if (m_eState == RouteToNode)
    {
        // Any status other than done or failed means waiting; the state stays RouteToNode and the
        // next update asks again.
        int const iStatus = pxMovement->GetSearchStatus();
        if (iStatus == Tolva_Navigation::kiStatusDone)
            SwitchToState(MoveToNode);
        else if (iStatus == Tolva_Navigation::kiStatusFailed)
            Finish(true);
        return;
    }
    if (m_eState != MoveToNode || !pxMovement->IsFinished())
        return;
    ZT_TacticalNavData const& rxRoute = m_pxBrain->GetTacticalNavData();
    // The index was already raised when this walk began, so it names the leg to plan next. Once it
    // equals the count, the last node has been walked to.
    if (rxRoute.iIndex < rxRoute.iCount)
        SwitchToState(RouteToNode);
    else
        SetFinished(true);
}

// ---- Record -----------------------------------------------------------------------------

bool ZT_Behaviour_BTA_VIPMoveTo::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        // This reader is confined to its own block, so it is gone before the base class reads from
        // the same stream.
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
            return false;
    }
    if (uVersion < 1 || uVersion > kuVersion)
    {
        Tolva_CommandConsole::Printf("VIP move-to state of version %u is not read (1 to %u)\n", uVersion, kuVersion);
        return true;
    }
    if (!Kovo_Behaviour_BTA_Base::ReadFromChunkStream(rxStream))
        return false;
    // Versions 1 and 2 end here, and the members keep the values they had.
    if (uVersion < 3)
        return true;
    Tolva_RecordReader xIn(rxStream);
    int iState = 0;
    Tolva_Vector_3 xDestination, xGoal;
    unsigned int uLock = 0;
    if (!xIn.Read(iState) || !xIn.Read(xDestination.x) || !xIn.Read(xDestination.y) || !xIn.Read(xDestination.z) ||
        !xIn.Read(uLock) || !xIn.Read(xGoal.x) || !xIn.Read(xGoal.y) || !xIn.Read(xGoal.z))
        return false;
    // The range is tested after all eight values were read, so the stream has passed the whole
    // record even when the state is refused. The members are then left unchanged.
    if (iState < Start || iState > MoveToNode)
    {
        Tolva_CommandConsole::Printf("VIP move-to state %d is not one of 0 to 2: the state is not read\n", iState);
        return true;
    }
    m_eState = static_cast<VIP_MOVETO_STATE>(iState);
    m_xDestination = xDestination;
    m_uGoalLock = uLock;
    m_xCurrentGoal = xGoal;
    return true;
}

void ZT_Behaviour_BTA_VIPMoveTo::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteActionRecord(rxStream, kuVersion);
    // The order must match ReadFromChunkStream: state, destination, lock, leg goal.
    rxStream << static_cast<int>(m_eState) << m_xDestination.x << m_xDestination.y << m_xDestination.z << m_uGoalLock
             << m_xCurrentGoal.x << m_xCurrentGoal.y << m_xCurrentGoal.z;
}
