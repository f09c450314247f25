/*
 * A state machine walks the actor along the brain's tactical route, one path search and one walk
 * per leg. SwitchToState is the hub: it clears up after the state being left, works out the next
 * goal and starts the search, while Update polls the search or the walk and moves the machine on.
 * A finished search passes through OnPathFound, which calls SwitchToState again, so the two can
 * nest within one call. The route and its index live in the brain; the functors and the goal lock
 * belong to this node and must be given back on each way out.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Tactical/ZT_Behaviour_BTA_TacticalMoveTo.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_LockSpace.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_Functors.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_TacticalNode.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_TacticalMoveTo.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Tactical/ZT_Behaviour_BTA_TacticalRoute.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>

static_assert(sizeof(ZT_Behaviour_BTA_TacticalMoveTo) <= Kovo_Brain::kuLargeBlock, "a brain's largest node block holds it");

// The project brain pointer is null when the brain is of another type. FetchMovement then returns
// null too, and the first update fails the node.
ZT_Behaviour_BTA_TacticalMoveTo::ZT_Behaviour_BTA_TacticalMoveTo(Kovo_Brain& rxBrain)
    : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain), m_pxBrain(dynamic_cast<Kovo_Project_Brain*>(&rxBrain))
{
}

ZT_Behaviour_BTA_TacticalMoveTo::~ZT_Behaviour_BTA_TacticalMoveTo()
{
    // A node destroyed without deactivation still owns its functors and lock.
    DestroyFunctors();
    ZT_LockSpace::RemoveLock(m_uGoalLock);
}

// ---- Shared steps ---------------------------------------------------------------------

Tolva_Navigation::NavigationFunctor* ZT_Behaviour_BTA_TacticalMoveTo::CreateFunctor(Kovo_Brain& rxBrain, int iKind)
{
    return rxBrain.CreateNavigationFunctorWithParams(iKind, iKind);
}

void ZT_Behaviour_BTA_TacticalMoveTo::DestroyFunctor(Kovo_Brain& rxBrain, ZT_Behaviour_Movement* pxMovement,
                                                     Tolva_Navigation::NavigationFunctor*& rpxFunctor)
{
    // An empty pointer is accepted, so the clean-up can run more than once for the same leg, as it
    // does when a path has been found.
    if (!rpxFunctor)
        return;
    // The movement never keeps a pointer to a functor given back.
    if (pxMovement && (pxMovement->GetSearchFunctor() == rpxFunctor || pxMovement->GetRefineFunctor() == rpxFunctor))
        pxMovement->AsynchStopWork();
    rxBrain.DestroyNavigationFunctor(rpxFunctor);
    rpxFunctor = nullptr;
}

Tolva_Vector_3 ZT_Behaviour_BTA_TacticalMoveTo::LockLegGoal(Tolva_Vector_3 xGoal, unsigned int uOwner, unsigned int& ruLock)
{
    // The old lock goes first because RegisterLock overwrites the handle, after which that lock
    // could no longer be removed. The new one is registered only after the goal has been moved, so
    // it covers the place the actor really walks to.
    ZT_LockSpace::RemoveLock(ruLock);
    ZT_LockSpace::ResolveToUnoccupiedPosition(xGoal, uOwner, kucLockMask);
    ruLock = ZT_LockSpace::RegisterLock(xGoal, uOwner, 0, ZT_LockSpace::GetLockSizeStandard());
    return xGoal;
}

ZT_Behaviour_Movement* ZT_Behaviour_BTA_TacticalMoveTo::FetchMovement()
{
    // Fetched afresh at each use rather than trusted from an earlier update. A non-null result
    // also proves m_pxBrain is set, which later steps rely on.
    m_pxMovement = m_pxBrain ? m_pxBrain->GetMovementBehaviour() : nullptr;
    return m_pxMovement;
}

Tolva_Vector_3 ZT_Behaviour_BTA_TacticalMoveTo::GetActorPosition() const
{
    Tolva_Vector_3 xAt;
    GetBrain().GetPosition(xAt);
    return xAt;
}

void ZT_Behaviour_BTA_TacticalMoveTo::DestroyFunctors()
{
    ZT_Behaviour_Movement* const pxMovement = m_pxBrain ? m_pxBrain->GetMovementBehaviour() : nullptr;
    // The list holds the addresses of the members, so DestroyFunctor nulls the members themselves
    // and not copies.
    for (Tolva_Navigation::NavigationFunctor** ppxFunctor : {&m_pxNoisyPathFunctor, &m_pxPlainPathFunctor, &m_pxRefineFunctor})
        DestroyFunctor(GetBrain(), pxMovement, *ppxFunctor);
}

// ---- Activation ---------------------------------------------------------------------------

bool ZT_Behaviour_BTA_TacticalMoveTo::Activate()
{
    bool const bActive = Kovo_Behaviour_BTA_Base::Activate();
    // Without a record of this type the members keep what they hold, and the route type test below
    // still decides whether the node goes on.
    if (auto const* const pxRecord = GetParamsAs<ZT_BehaviourParams_BTA_TacticalMoveTo>())
    {
        bool const bDestination = Resolve(pxRecord->m_xDestination, m_xDestination);
        m_iRouteType = pxRecord->m_iRouteType;
        m_bUseMoveToSlot = pxRecord->m_bUseMoveToSlot;
        m_fSlotRadius = pxRecord->m_fSlotRadius;
        m_bNoisyPath = pxRecord->m_bNoisyPath;
        if (!bDestination)
        {
            Finish(true);
            return bActive;
        }
    }
    if (m_iRouteType == ZT_TacticalRoute_Neighbours::ROUTE_DIRECT || m_iRouteType == ZT_TacticalRoute_Neighbours::ROUTE_FLANKING)
        CalculateTacticalRoute();  // without a route the walk goes straight to the destination
    else
        Finish(true);
    return bActive;
}

bool ZT_Behaviour_BTA_TacticalMoveTo::CalculateTacticalRoute()
{
    // The route is left in the brain's navigation data, where SwitchToState and UpdateLegToNode
    // read it. The result is false without a project brain.
    return m_pxBrain &&
           ZT_Behaviour_BTA_CreateTacticalRoute::CalculateTacticalRoute(*m_pxBrain, GetActorPosition(), m_xDestination, m_iRouteType);
}

void ZT_Behaviour_BTA_TacticalMoveTo::Deactivate()
{
    // Pending work is stopped before the functors are destroyed, since the movement may still be
    // using them.
    if (ZT_Behaviour_Movement* const pxMovement = FetchMovement())
        pxMovement->AsynchStopWork();
    DestroyFunctors();
    ZT_LockSpace::RemoveLock(m_uGoalLock);
    Kovo_Behaviour_BTA_Base::Deactivate();
}

// Only the two walking states go back to planning. The route's index has not moved, so a leg to a
// node aims at the same node again, though with the move-to slot a new point is drawn.
void ZT_Behaviour_BTA_TacticalMoveTo::Unpause()
{
    Kovo_Behaviour_BTA_Base::Unpause();
    // The actor brain stops its movement on pause: the leg is planned again.
    if (m_eState == MoveToTacticalNode)
        SwitchToState(RouteToTacticalNode);
    else if (m_eState == MoveToDestination)
        SwitchToState(RouteToDestination);
}

// ---- States -----------------------------------------------------------------------------

void ZT_Behaviour_BTA_TacticalMoveTo::SwitchToState(UpdateState eState)
{
    ZT_Behaviour_Movement* const pxMovement = FetchMovement();
    // First comes the state being left, still in m_eState. On the way from OnPathFound the
    // functors are already null, so destroying them here does nothing.
    if (m_eState == RouteToTacticalNode || m_eState == RouteToDestination)
    {
        if (pxMovement && pxMovement->IsActive())
            pxMovement->AsynchStopWork();
        DestroyFunctors();
    }
    else if (m_eState == MoveToDestination && m_pxBrain)
        m_pxBrain->StopMovementBehaviour(true);
    // A walk toward a node goes on while the next leg is planned.
    m_eState = eState;
    // The walking states need no set-up, as OnPathFound has already started the traversal.
    if (eState != RouteToTacticalNode && eState != RouteToDestination)
        return;
    if (!pxMovement)
    {
        Finish(true);
        return;
    }
    // Needed again because a switch from Start or from a walk skips the planning branch above.
    // StartLegSearch overwrites the functor pointers, so one still held would be lost.
    pxMovement->AsynchStopWork();
    DestroyFunctors();
    Tolva_Vector_3 xGoal = m_xDestination;
    if (eState == RouteToTacticalNode)
    {
        ZT_TacticalNavData const& rxRoute = m_pxBrain->GetTacticalNavData();
        // An empty route is ruled out before GetCurrent is asked for its node. With no route or no
        // node the state is changed directly, and this same call goes on to plan the leg to the
        // destination.
        ZT_ServerEntity_TacticalNode const* const pxNode =
            rxRoute.xRoute.empty() ? nullptr : ZT_ServerEntity_TacticalNode::GetList().FindEntity(rxRoute.GetCurrent(), true);
        if (pxNode)
            xGoal = ComputeAndGetDestination(pxNode);
        else
            m_eState = RouteToDestination;
    }
    m_xCurrentGoal = xGoal;
    // Taken from m_eState and not from the argument, because the fallback above may have turned
    // the leg into the last one, where the actor has to stop.
    bool const bThroughNode = m_eState == RouteToTacticalNode;
    pxMovement->SetArrivalRange(kfArrivalRange);
    pxMovement->SetFollowMode(bThroughNode);
    pxMovement->SetKeepVelocityOnStop(bThroughNode);
    pxMovement->SetSpeed(m_pxBrain->GetDesiredMovementSpeedFraction(this));
    // Must stay last: a search that is done at once re-enters SwitchToState through OnPathFound,
    // so the goal and the movement settings have to be in place before it.
    StartLegSearch(*pxMovement);
}

void ZT_Behaviour_BTA_TacticalMoveTo::StartLegSearch(ZT_Behaviour_Movement& rxMovement)
{
    // A reference to the member, so the new functor is owned by the node from the start and
    // DestroyFunctors will find it.
    Tolva_Navigation::NavigationFunctor*& rpxPath = m_bNoisyPath ? m_pxNoisyPathFunctor : m_pxPlainPathFunctor;
    rpxPath = CreateFunctor(GetBrain(), m_bNoisyPath ? kiNoisyPathKind : kiPlainPathKind);
    m_pxRefineFunctor = CreateFunctor(GetBrain(), kiRefineKind);
    // The test is for the common from-to kind, so the same code serves the noisy and the plain
    // path. A functor that is missing or of another kind reaches the search as null.
    auto* const pxSearch = rpxPath && rpxPath->IsBaseOrDerivativeOf(Tolva_Navigation::FromToPathFindFunctor::kiKind)
                               ? static_cast<Tolva_Navigation::FromToPathFindFunctor*>(rpxPath)
                               : nullptr;
    auto* const pxRefine = m_pxRefineFunctor && m_pxRefineFunctor->IsBaseOrDerivativeOf(kiRefineKind)
                               ? static_cast<Tolva_Navigation::ZT_NoisyRefineFunctor*>(m_pxRefineFunctor)
                               : nullptr;
    if (pxSearch)
        pxSearch->SetFromToPos(GetActorPosition(), m_xCurrentGoal);
    if (pxRefine)
        pxRefine->m_xReferencePosition = m_xCurrentGoal;
    // The search may be over within the call. Then the walk begins now instead of at the next
    // update; any status other than working or done fails the node.
    switch (rxMovement.AsynchFindPath(pxSearch, pxRefine))
    {
    case Tolva_Navigation::kiStatusWorking: m_iPathStatus = PATH_SEARCHING; break;
    case Tolva_Navigation::kiStatusDone: OnPathFound(rxMovement); break;
    default: Finish(true); break;
    }
}

void ZT_Behaviour_BTA_TacticalMoveTo::OnPathFound(ZT_Behaviour_Movement& rxMovement)
{
    rxMovement.StartPathTraversal();
    m_iPathStatus = PATH_WALKING;
    DestroyFunctors();
    // m_eState still names the planning state here and so selects the walk that belongs to it.
    SwitchToState(m_eState == RouteToTacticalNode ? MoveToTacticalNode : MoveToDestination);
}

Tolva_Vector_3 ZT_Behaviour_BTA_TacticalMoveTo::ComputeAndGetDestination(ZT_ServerEntity_TacticalNode const* pxNode)
{
    // With the move-to slot on, the node passed in is not used for the goal:
    // GetTacticalMoveToPoint looks up the route's current node itself. Locking comes last, so the
    // goal can end up away from the chosen slot point.
    Tolva_Vector_3 xGoal = pxNode ? pxNode->GetPosition() : m_xDestination;
    if (m_bUseMoveToSlot)
        xGoal = GetTacticalMoveToPoint();
    return LockLegGoal(xGoal, GetBrain().GetOwnerGuid(), m_uGoalLock);
}

Tolva_Vector_3 ZT_Behaviour_BTA_TacticalMoveTo::GetTacticalMoveToPoint()
{
    ZT_ServerEntity_TacticalNode* const pxNode =
        m_pxBrain ? ZT_ServerEntity_TacticalNode::GetList().FindEntity(m_pxBrain->GetTacticalNavData().GetCurrent(), true) : nullptr;
    if (!pxNode)
        return m_xDestination;
    // Slot 1 with radius 2 gives an angle of 0.785, whose cosine and sine are both 0.707. Draws of
    // 0.75 and 0.25 become offsets of 0.25 and -0.25, so the point lies 1.75 * 0.707 = 1.24 along
    // x and 2.25 * 0.707 = 1.59 along z from the node, at the node's height.
    float const fAngle = static_cast<float>(pxNode->GetMoveToSlot()) * m_fSlotAngleStep;
    float const fAlong = GetRandomGenerator().GetUnitFloat() - 0.5f;
    float const fAcross = GetRandomGenerator().GetUnitFloat() - 0.5f;
    Tolva_Vector_3 const& rxAt = pxNode->GetPosition();
    Tolva_Vector_3 xPoint(rxAt.x + (m_fSlotRadius - fAlong) * std::cos(fAngle), rxAt.y,
                          rxAt.z + (m_fSlotRadius - fAcross) * std::sin(fAngle));
    Tolva_AI_Navigation_System::ResolveToValidPosition(xPoint, Tolva_Navigation::s_xDefaultTestParams, 0xFFFFu);
    return xPoint;
}

// ---- Update -----------------------------------------------------------------------------

void ZT_Behaviour_BTA_TacticalMoveTo::Update(float fTimeStep)
{
    Kovo_Behaviour_BTA_Base::Update(fTimeStep);
    // The first update only plans; polling starts with the next one. A missing movement is handled
    // inside SwitchToState, so the test below is not needed for this case.
    if (m_eState == Start)
    {
        SwitchToState(RouteToTacticalNode);
        return;
    }
    ZT_Behaviour_Movement* const pxMovement = FetchMovement();
    if (!pxMovement)
    {
        Finish(true);
        return;
    }
    switch (m_eState)
    {
    case RouteToTacticalNode:
    case RouteToDestination:
        switch (pxMovement->GetSearchStatus())
        {
        case Tolva_Navigation::kiStatusWorking: m_iPathStatus = PATH_SEARCHING; break;
        case Tolva_Navigation::kiStatusDone: OnPathFound(*pxMovement); break;
        default: Finish(true); break;
        }
        break;
    case MoveToTacticalNode: UpdateLegToNode(*pxMovement); break;
    case MoveToDestination:
        // SetFinished(true) ends the node as a success, unlike Finish(true), whose argument means
        // failure.
        if (pxMovement->IsFinished())
            SetFinished(true);
        break;
    default: break;
    }
}

void ZT_Behaviour_BTA_TacticalMoveTo::UpdateLegToNode(ZT_Behaviour_Movement& rxMovement)
{
    // Planned 3 m short of the goal, so the actor walks through the node.
    bool const bNear = (GetActorPosition() - m_xCurrentGoal).MagnitudeSqd() < kfLegEndDistanceSq;
    // The comparison is on squared distance: 2 m off along both x and z gives 8 and counts as
    // near, while exactly 3 m gives 9 and does not. A finished walk ends the leg at whatever
    // distance it stopped.
    if (!rxMovement.IsFinished() && !(bNear && rxMovement.DoCanBeTerminated()))
        return;
    m_pxMovement = nullptr;
    ZT_TacticalNavData& rxRoute = m_pxBrain->GetTacticalNavData();
    // Advanced before the switch, which reads the current node from this index. On a route of 3,
    // leaving node 1 gives index 2 and one more node leg; leaving node 2 gives 3 and the leg to
    // the destination.
    ++rxRoute.iIndex;
    SwitchToState(rxRoute.iIndex < rxRoute.iCount ? RouteToTacticalNode : RouteToDestination);
}

// ---- Record -----------------------------------------------------------------------------

bool ZT_Behaviour_BTA_TacticalMoveTo::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
    {
        if (eStart == READ_SKIP)
            Tolva_CommandConsole::Printf("Tactical move-to state of version %u is not read (at most %u)\n", uVersion, kuVersion);
        return eStart == READ_SKIP;
    }
    if (uVersion == 0)
        return true;
    Tolva_RecordReader xIn(rxStream);
    Tolva_Vector_3 xDestination, xGoal;
    unsigned int uRouteType = 0, uState = 0;
    int iPathStatus = 0;
    // Starts from the present setting, so a version 1 record, which lacks the flag, leaves it
    // unchanged.
    bool bNoisy = m_bNoisyPath;
    if (!xIn.Read(xDestination.x) || !xIn.Read(xDestination.y) || !xIn.Read(xDestination.z) || !xIn.Read(uRouteType) ||
        !xIn.Read(uState) || !xIn.Read(iPathStatus) || !xIn.Read(xGoal.x) || !xIn.Read(xGoal.y) || !xIn.Read(xGoal.z) ||
        (uVersion >= 2 && !xIn.ReadBool(bNoisy)))
        return false;
    // Checked before it becomes an UpdateState, so 5 or more is refused; a negative value would
    // appear as a large unsigned one and be caught too. The fields have been consumed by now, and
    // true lets loading go on with the members untouched.
    if (uState > MoveToDestination)
    {
        Tolva_CommandConsole::Printf("Tactical move-to state %u is not one of 0 to %d: the state is not read\n", uState,
                                     static_cast<int>(MoveToDestination));
        return true;
    }
    m_xDestination = xDestination;
    m_iRouteType = static_cast<int>(uRouteType);
    m_eState = static_cast<UpdateState>(uState);
    m_iPathStatus = iPathStatus;
    m_xCurrentGoal = xGoal;
    m_bNoisyPath = bNoisy;
    return true;
}

void ZT_Behaviour_BTA_TacticalMoveTo::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The order and widths here must match the reads above, with the noisy flag last because only
    // version 2 records contain it.
    WriteActionRecord(rxStream, kuVersion);
    rxStream << m_xDestination.x << m_xDestination.y << m_xDestination.z << static_cast<unsigned int>(m_iRouteType)
             << static_cast<unsigned int>(m_eState) << m_iPathStatus << m_xCurrentGoal.x << m_xCurrentGoal.y << m_xCurrentGoal.z
             << m_bNoisyPath;
}
