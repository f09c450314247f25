/*
 * Takes an actor from where it stands to the attractor that its gamescene actor names as current
 * object, by driving the brain's movement behaviour through a small state machine. Activate enters
 * path finding, which hands two functors to the movement; ThreadedUpdate then polls the movement
 * and moves the state on to the walk and to the end. Every state change goes through
 * SwitchToState, which also starts the work of the new state and keeps the finished flag in step.
 * The movement works on functors this node holds, so a search running on them has to be stopped
 * before they are destroyed.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/ZT_Behaviour_GS2AttractorEnRoute.h"

#include "Project/Kovo/Behaviour/Kovo_BehaviourParams.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_GS2Node.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Functors.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_Behaviour_GS2AttractorEnRoute_Local
{
namespace
{
// Only end stances 0 and 2 and end speeds from 0 to 2 are passed to the movement; with any other
// value, such as stance 1 or speed 3, the setter is not called.
constexpr unsigned char kucApproaching = 1;
constexpr int kiCrouch = 0;
constexpr int kiStand = 2;
constexpr int kiFastestEndSpeed = 2;
} // namespace
} // namespace ZT_Behaviour_GS2AttractorEnRoute_Local

// The cast gives null when the brain is of another type, so the project brain is tested before
// each use.
ZT_Behaviour_GS2AttractorEnRoute::ZT_Behaviour_GS2AttractorEnRoute(Kovo_Brain& rxBrain)
    : Kovo_Behaviour_GS2Interface(kuTypeID, rxBrain), m_pxProjectBrain(dynamic_cast<Kovo_Project_Brain*>(&rxBrain))
{
}

ZT_Behaviour_GS2AttractorEnRoute::~ZT_Behaviour_GS2AttractorEnRoute() { ReleaseFunctors(); }

ZT_Behaviour_Movement* ZT_Behaviour_GS2AttractorEnRoute::GetMovement() const
{
    return m_pxProjectBrain ? m_pxProjectBrain->GetMovementBehaviour() : nullptr;
}

// Parameters of another type, or none, leave the update-on-finish setting as it was.
void ZT_Behaviour_GS2AttractorEnRoute::HandleParams(Kovo_BehaviourParams const* pxParams)
{
    if (pxParams && pxParams->IsBaseOrDerivativeOf(kuParamsTypeID))
        SetUpdateOnFinish(pxParams->GetUpdateOnFinish());
}

// The switch to path finding does its work inside this call, so the node may already be walking,
// or finished and failed, when Activate returns true. False is kept for a base refusal or a
// missing gamescene actor.
bool ZT_Behaviour_GS2AttractorEnRoute::Activate()
{
    using namespace ZT_Behaviour_GS2AttractorEnRoute_Local;
    if (!Kovo_Behaviour::Activate())
        return false;
    if (!GetGSActorBehaviour())
    {
        SetFailed(true);
        return false;
    }
    if (m_pxProjectBrain)
        m_pxProjectBrain->SetGamesceneBusy(kucApproaching);
    SwitchToState(STATE_PATH_FINDING);
    return true;
}

void ZT_Behaviour_GS2AttractorEnRoute::Deactivate()
{
    ZT_Behaviour_Movement* pxMove = GetMovement();
    // Only a search still running on this node's functors is stopped: the
    // movement may have moved on to another action's search.
    if (pxMove && m_pxSearch && pxMove->GetSearchFunctor() == m_pxSearch)
        pxMove->AsynchStopWork();
    // Comes after the stop above, as the movement must not go on searching with destroyed
    // functors. The switch to STATE_DONE below leaves the node finished even when it was cut off
    // halfway.
    ReleaseFunctors();
    SwitchToState(STATE_DONE);
    Kovo_Behaviour::Deactivate();
}

// Clearing both pointers makes a repeated call harmless, which the destructor needs after
// Deactivate has already released them.
void ZT_Behaviour_GS2AttractorEnRoute::ReleaseFunctors()
{
    if (m_pxSearch)
        GetBrain().DestroyNavigationFunctor(m_pxSearch);
    if (m_pxRefine)
        GetBrain().DestroyNavigationFunctor(m_pxRefine);
    m_pxSearch = m_pxRefine = nullptr;
}

// The failed mark is set before the state changes, so the node is never finished without it after
// a failure.
void ZT_Behaviour_GS2AttractorEnRoute::Finish(bool bFailed)
{
    if (bFailed)
        SetFailed(true);
    SwitchToState(STATE_DONE);
}

// The state is stored before its work starts, because that work may call back in here. If a search
// is done at once, the calls nest as 2, then 1, and the state stays 1 since the outer call writes
// nothing afterwards.
void ZT_Behaviour_GS2AttractorEnRoute::SwitchToState(int iState)
{
    if (m_iState == STATE_DONE)
        SetFinished(false);
    m_iState = iState;
    if (iState == STATE_DONE)
        SetFinished(true);
    else if (iState == STATE_PATH_FINDING)
        StartPathFinding();
    else if (iState == STATE_ARRIVING)
        StartArriving();
}

void ZT_Behaviour_GS2AttractorEnRoute::StartPathFinding()
{
    using namespace ZT_Behaviour_GS2AttractorEnRoute_Local;
    ZT_Behaviour_Movement* pxMove = GetMovement();
    Kovo_Behaviour_GS2Actor const* pxActor = GetGSActorBehaviour();
    ZT_ServerNode_GS2Attractor const* pxAttractor =
        pxActor ? ZT_ServerNode_GS2Attractor::GetList().FindEntity(pxActor->GetCurrentObject(), true) : nullptr;
    if (!pxMove || !pxAttractor)
    {
        Finish(true);
        return;
    }
    Tolva_Vector_3 xTarget = pxAttractor->GetPosition();
    // The up axis is the attractor's own, so a tilted attractor is moved along its tilt. With up
    // (0, 1, 0) and a distance of -0.4, a target at height 2.0 ends at 1.6. When the test finds no
    // surface the position stays as placed.
    if ((pxAttractor->GetOptions() & Tolva_ServerNode_GS2Node::kuOptionFollowSurface) != 0)
    {
        Tolva_Matrix_3x3 xOrientation;
        pxAttractor->GetOrientation(xOrientation);
        Tolva_Vector_3 const xUp = xOrientation.GetColumn(1);
        float fDistance = 0.0f;
        Tolva_Vector_3 xNormal;
        if (Kovo_Behaviour_GS2Actor::FollowSurfaceTest(xTarget, xUp, fDistance, xNormal))
            xTarget += xUp * fDistance;
    }
    pxMove->SetArrivalRange(kfArrivalRange);
    // Any running search is stopped here, whoever began it, since the movement is about to get a
    // new one and the old one may be using the functors released next.
    if (pxMove->GetAsyncState() != 0)
        pxMove->AsynchStopWork();
    ReleaseFunctors();
    Kovo_Brain& rxBrain = GetBrain();
    m_pxSearch = rxBrain.CreateNavigationFunctor(kiSearchFunctor);
    m_pxRefine = rxBrain.CreateNavigationFunctor(kiRefineFunctor);
    // The search functor is required, while the refinement may be null. A wrong kind of either is
    // refused, because the static casts below rely on these tests.
    if (!m_pxSearch || !m_pxSearch->IsBaseOrDerivativeOf(Tolva_Navigation::FromToPathFindFunctor::kiKind) ||
        (m_pxRefine && !m_pxRefine->IsBaseOrDerivativeOf(Tolva_Navigation::PathRefineFunctor::kiKind)))
    {
        ReleaseFunctors();
        Finish(true);
        return;
    }
    for (Tolva_Navigation::NavigationFunctor* pxFunctor : {m_pxSearch, m_pxRefine})
        if (pxFunctor)
        {
            // Each functor gets its own clones, so the two share no parameter object with each
            // other or with the brain.
            pxFunctor->SetTestParams(rxBrain.GetTestParams().Clone());
            pxFunctor->SetAPParams(rxBrain.GetAPParams().Clone());
        }
    Tolva_Vector_3 xFrom;
    rxBrain.GetPosition(xFrom);
    static_cast<Tolva_Navigation::FromToPathFindFunctor*>(m_pxSearch)->SetFromToPos(xFrom, xTarget);
    int const iResult = pxMove->AsynchFindPath(static_cast<Tolva_Navigation::SearchFunctor*>(m_pxSearch),
                                               static_cast<Tolva_Navigation::PathRefineFunctor*>(m_pxRefine));
    // Stance and speed are set before the switch to walking below, so they are in place when the
    // traversal starts.
    int const iStance = static_cast<int>(pxAttractor->GetEndStance());
    if (iStance == kiCrouch || iStance == kiStand)
        pxMove->SetEndStance(iStance);
    if (pxAttractor->GetEndSpeed() <= static_cast<unsigned int>(kiFastestEndSpeed))
        pxMove->SetEndSpeed(static_cast<int>(pxAttractor->GetEndSpeed()));
    // A path found within the call starts the walk now; any other result is left to
    // ThreadedUpdate, which reads the search status.
    if (iResult == Tolva_Navigation::kiStatusDone)
        SwitchToState(STATE_ARRIVING);
}

// The attractor is looked up again because it may have gone during the search. If so, no walk is
// started, and ThreadedUpdate ends the node once the movement is idle.
void ZT_Behaviour_GS2AttractorEnRoute::StartArriving()
{
    ZT_Behaviour_Movement* pxMove = GetMovement();
    Kovo_Behaviour_GS2Actor const* pxActor = GetGSActorBehaviour();
    ZT_ServerNode_GS2Attractor const* pxAttractor =
        pxActor ? ZT_ServerNode_GS2Attractor::GetList().FindEntity(pxActor->GetCurrentObject(), true) : nullptr;
    if (!pxMove || !pxAttractor)
        return;
    Tolva_Matrix_3x3 xOrientation;
    pxAttractor->GetOrientation(xOrientation);
    pxMove->SetStopOrientation(xOrientation);
    pxMove->SetKeepVelocityOnStop(false);
    pxMove->StartPathTraversal();
}

// One call makes at most one step: a path found now starts the walk, and whether it has ended is
// first tested in the next call. A missing movement fails a search but simply ends a walk. The
// walk counts as over only when no start is pending either, otherwise the node would finish before
// the movement had begun to move.
void ZT_Behaviour_GS2AttractorEnRoute::ThreadedUpdate(float)
{
    if (IsFinished() || HasFailed())
        return;
    ZT_Behaviour_Movement* pxMove = GetMovement();
    if (m_iState == STATE_PATH_FINDING)
    {
        int const iSearch = pxMove ? pxMove->GetSearchStatus() : Tolva_Navigation::kiStatusFailed;
        if (iSearch == Tolva_Navigation::kiStatusDone)
            SwitchToState(STATE_ARRIVING);
        else if (iSearch == Tolva_Navigation::kiStatusFailed)
            Finish(true);
    }
    else if (m_iState == STATE_ARRIVING && (!pxMove || (!pxMove->IsTraversing() && !pxMove->IsStartRequested())))
        SwitchToState(STATE_DONE);
}

// The order here must match ReadFromChunkStream, with the version first, as it decides whether the
// rest is read.
void ZT_Behaviour_GS2AttractorEnRoute::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    Kovo_Behaviour::WriteToChunkStream(rxStream);
    rxStream << m_iState;
}

bool ZT_Behaviour_GS2AttractorEnRoute::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
            return false;
    }
    // An older record counts as success and leaves the state untouched: 999 returns true here,
    // 1001 is refused below.
    if (uVersion < kuRecordVersion)
        return true;
    if (uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Attractor approach record: unknown version %u", uVersion);
        return false;
    }
    if (!Kovo_Behaviour::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    int iState = STATE_NONE;
    if (!xIn.Read(iState))
    {
        Tolva_CommandConsole::Printf("Attractor approach record: cut short");
        return false;
    }
    // Assigned directly and not through SwitchToState, so loading starts no search or walk. A
    // record cut short returns earlier and leaves the old state.
    m_iState = iState;
    return true;
}
