/*
 * Runs three walking actions that leave path finding and traversal to a movement child and only
 * steer it. One walks to a destination with an optional random offset, one paths until the owner
 * is far enough from a position, and one alternates walks and waits around a centre. Activation
 * resolves the record's values and makes the child when a walk is needed, later updates poll it
 * and pass its end on to the action, and deactivation destroys it. In the first two, m_iState is 1
 * while a search is pending, 2 while the child walks and 0 with neither under way.
 */
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Movement.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Movement.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/Movement/Kovo_Behaviour_Movement.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Functors.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"

#include <cmath>

namespace Kovo_Behaviour_BTA_Movement_Local
{
namespace
{
constexpr unsigned int kuMovementType = Kovo_Behaviour_Movement::kuTypeID;

// The finished or failed state of a movement child, as one test.
bool HasEnded(Kovo_Behaviour const& rxChild)
{
    return rxChild.IsFinished() || rxChild.HasFailed();
}
} // namespace
} // namespace Kovo_Behaviour_BTA_Movement_Local

// ---------------------------------------------------------------------------
// The movement child.

namespace Kovo_Behaviour_BTA_MovementChild
{
// Answers null both when no child was made and when the child made is not a movement, so callers
// need a single null test. The type is checked before the static_cast because the cast itself
// checks nothing.
Kovo_Behaviour_Movement* Create(Kovo_Behaviour& rxAction)
{
    Kovo_Behaviour* pxChild =
        rxAction.CreateChildWithType(Kovo_Behaviour_BTA_Movement_Local::kuMovementType, nullptr, true);
    return pxChild && pxChild->IsBaseOrDerivativeOf(Kovo_Behaviour_BTA_Movement_Local::kuMovementType)
               ? static_cast<Kovo_Behaviour_Movement*>(pxChild)
               : nullptr;
}

// Looks the child up without making one. The actions call this each time instead of keeping a
// pointer, since a state change or deactivation can destroy the child between updates.
Kovo_Behaviour_Movement* Get(Kovo_Behaviour const& rxAction)
{
    Kovo_Behaviour* pxChild =
        Kovo_Behaviour::GetChildWithType(&rxAction, Kovo_Behaviour_BTA_Movement_Local::kuMovementType, false);
    return pxChild && pxChild->IsBaseOrDerivativeOf(Kovo_Behaviour_BTA_Movement_Local::kuMovementType)
               ? static_cast<Kovo_Behaviour_Movement*>(pxChild)
               : nullptr;
}

void Destroy(Kovo_Behaviour& rxAction)
{
    rxAction.DestroyChildWithType(Kovo_Behaviour_BTA_Movement_Local::kuMovementType, true, false);
}

// Each call takes the next number from the action's generator, so adding, dropping or reordering
// draws changes the values that later draws get.
float Draw(Kovo_Behaviour const& rxAction)
{
    return rxAction.GetRandomGenerator().GetUnitFloat();
}
} // namespace Kovo_Behaviour_BTA_MovementChild

// ---------------------------------------------------------------------------
// Move to.

Kovo_Behaviour_BTA_MoveTo::Kovo_Behaviour_BTA_MoveTo(Kovo_Brain& rxBrain, unsigned int uTypeID)
    : Kovo_Behaviour_BTA_Base(uTypeID, rxBrain)
{
    SetUpdateOnFinish(true);
}

Kovo_Behaviour_Movement* Kovo_Behaviour_BTA_MoveTo::GetMovementBehaviour() const
{
    return Kovo_Behaviour_BTA_MovementChild::Get(*this);
}

Kovo_Behaviour_Movement* Kovo_Behaviour_BTA_MoveTo::CreateMovementBehaviour()
{
    return Kovo_Behaviour_BTA_MovementChild::Create(*this);
}

// True with the finished flag set means the owner is already there, and in that case no child is
// made. False means a value did not resolve, the record is absent or the child could not be made.
bool Kovo_Behaviour_BTA_MoveTo::Activate()
{
    if (!Kovo_Behaviour_BTA_Base::Activate())
        return false;
    // Gathers the resolve results without stopping at the first failure, so the values that do
    // resolve are stored and the arrival test below can still succeed with an incomplete record.
    bool bComplete = true;
    float fRadius = kfDefaultArrivalRadius;
    if (auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTA_MoveTo>())
    {
        bComplete &= Resolve(pxRecord->m_xDestination, m_xDestination);
        bComplete &= Resolve(pxRecord->m_xMinimumOffset, m_fMinimumOffset);
        bComplete &= Resolve(pxRecord->m_xMaximumOffset, m_fMaximumOffset);
        if (!Resolve(pxRecord->m_xArrivalRadius, fRadius))
        {
            // The failed resolve may have left anything in the radius, and the arrival test needs
            // a usable one even though the activation can no longer start a walk.
            fRadius = kfDefaultArrivalRadius;
            bComplete = false;
        }
    }
    else
        bComplete = false;
    // Already there: the arrival test uses the destination as stored, before
    // any offset, so an owner at the spot is never sent off to a random point.
    // The position is the one the owner's interface answers (the physical
    // object's own, for a physical object).
    if (Tolva_ServerEntity_PhysicalObject::s_xList.FindEntity(GetBrain().GetOwnerGuid(), true))
    {
        Tolva_Vector_3 xOwner;
        GetBrain().GetPosition(xOwner, 0);
        // Compares squares to save a root, and the limit itself is outside: with a radius of 2, an
        // owner 1.5 away gives 2.25 < 4 and finishes, while one exactly 2 away still walks.
        if ((xOwner - m_xDestination).MagnitudeSqd() < fRadius * fRadius)
        {
            SetFinished(true);
            return true;
        }
    }
    if (!bComplete)
        return false;
    // Moves the stored destination itself, so this has to come after the arrival test and before
    // the route is requested.
    ApplyOffsetToDestination();
    Kovo_Behaviour_Movement* pxChild = CreateMovementBehaviour();
    if (!pxChild)
        return false;
    // Set before the route is requested, because FindAndStartRoute may start the traversal at
    // once.
    pxChild->SetArrivalRange(fRadius);
    FindAndStartRoute();
    return true;
}

// Picks a point in a ring around the destination on the horizontal plane and leaves the height
// alone. A maximum offset of zero or less means no offset and takes no draws.
void Kovo_Behaviour_BTA_MoveTo::ApplyOffsetToDestination()
{
    if (m_fMaximumOffset <= 0.0f)
        return;
    // With offsets 2 and 6, a draw of 0.25 gives 2 + 0.25 * 4 = 3. A second draw of 0.75 gives an
    // angle of half pi, so x grows by 3 and z hardly changes.
    float const fDistance = m_fMinimumOffset + Kovo_Behaviour_BTA_MovementChild::Draw(*this) * (m_fMaximumOffset - m_fMinimumOffset);
    float const fAngle = Kovo_Behaviour_BTA_MovementChild::Draw(*this) * 6.2831855f - 3.1415927f;
    m_xDestination.x += fDistance * std::sin(fAngle);
    m_xDestination.z += fDistance * std::cos(fAngle);
}

// The child answers 2 for a search still running, which ThreadedUpdate then polls, and 1 for a
// path that is ready, which is walked at once. Any other answer, or no child, ends the action
// through Finish.
void Kovo_Behaviour_BTA_MoveTo::FindAndStartRoute()
{
    Kovo_Behaviour_Movement* pxChild = GetMovementBehaviour();
    int const iResult = pxChild ? pxChild->AsynchFindPathTo(m_xDestination, false) : 0;
    if (iResult == 2)
        m_iState = 1;
    else if (iResult == 1)
    {
        pxChild->StartPathTraversal();
        m_iState = 2;
    }
    else
        Finish(true);
}

void Kovo_Behaviour_BTA_MoveTo::ThreadedUpdate(float)
{
    Kovo_Behaviour_Movement* pxChild = GetMovementBehaviour();
    if (!pxChild)
    {
        Finish(true);
        return;
    }
    if (IsFinished())
        return;
    if (m_iState == 2)
    {
        // The child's failure is copied before the action is marked finished, so whoever sees the
        // finished flag also finds the right result. A child that failed sets both flags.
        SetFailed(pxChild->HasFailed());
        if (Kovo_Behaviour_BTA_Movement_Local::HasEnded(*pxChild))
            SetFinished(true);
    }
    else if (m_iState == 1)
    {
        // A status of 0 ends the action and 1 starts the walk; with any other value the state
        // stays 1 and the search is asked again on the next update.
        int const iStatus = pxChild->GetSearchStatus();
        if (iStatus == 0)
            Finish(true);
        else if (iStatus == 1)
        {
            pxChild->StartPathTraversal();
            m_iState = 2;
        }
    }
}

void Kovo_Behaviour_BTA_MoveTo::Deactivate()
{
    Kovo_Behaviour_BTA_MovementChild::Destroy(*this);
    // Back to 0 so that a later activation does not take the destroyed child's search or walk for
    // its own.
    m_iState = 0;
    Kovo_Behaviour_BTA_Base::Deactivate();
}

// Everything is read into locals first, so a record that breaks off leaves the destination,
// offsets and state as they were. A start answered with READ_SKIP counts as success with nothing
// more to read.
bool Kovo_Behaviour_BTA_MoveTo::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuRecordVersion, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    // Applies the constructor's setting again for these versions; for newer ones the flag stays as
    // StartActionRecord left it.
    if (uVersion <= 5)
        SetUpdateOnFinish(true);
    if (uVersion <= 3)
        return true;
    Tolva_RecordReader xIn(rxStream);
    int iState = m_iState;
    Tolva_Vector_3 xDestination;
    float fMinimum = 0.0f, fMaximum = 0.0f;
    // The state is present from version 5 on. A version 4 record starts with the destination, and
    // the action keeps the state it already had.
    if ((uVersion >= 5 && !xIn.Read(iState)) || !xIn.Read(xDestination) || !xIn.Read(fMinimum) || !xIn.Read(fMaximum))
        return false;
    m_iState = iState;
    m_xDestination = xDestination;
    m_fMinimumOffset = fMinimum;
    m_fMaximumOffset = fMaximum;
    return true;
}

void Kovo_Behaviour_BTA_MoveTo::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteActionRecord(rxStream, kuRecordVersion);
    rxStream << m_iState << m_xDestination.x << m_xDestination.y << m_xDestination.z << m_fMinimumOffset
             << m_fMaximumOffset;
}

// ---------------------------------------------------------------------------
// Move away from.

Kovo_Behaviour_BTA_MoveAwayFrom::Kovo_Behaviour_BTA_MoveAwayFrom(Kovo_Brain& rxBrain, unsigned int uTypeID)
    : Kovo_Behaviour_BTA_Base(uTypeID, rxBrain)
{
    SetUpdateOnFinish(true);
}

Kovo_Behaviour_Movement* Kovo_Behaviour_BTA_MoveAwayFrom::CreateMovementBehaviour()
{
    return Kovo_Behaviour_BTA_MovementChild::Create(*this);
}

Kovo_Behaviour_Movement* Kovo_Behaviour_BTA_MoveAwayFrom::GetMovementBehaviour() const
{
    return Kovo_Behaviour_BTA_MovementChild::Get(*this);
}

// The child must exist before RePathfind, which looks it up and finishes the action when there is
// none. Distances are kept squared from here on, as the range test compares squares.
bool Kovo_Behaviour_BTA_MoveAwayFrom::Activate()
{
    if (!Kovo_Behaviour_BTA_Base::Activate())
        return false;
    m_iState = 0;
    Kovo_Behaviour_Movement* pxChild = CreateMovementBehaviour();
    auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTA_MoveAwayFrom>();
    if (pxChild && pxRecord)
    {
        float fDistance = 0.0f;
        bool const bDistance = Resolve(pxRecord->m_xDistance, fDistance);
        if (bDistance)
            m_fDistanceSqd = fDistance * fDistance;
        bool const bPosition = Resolve(pxRecord->m_xFleeFrom, m_xFleeFrom);
        if (bDistance && bPosition && RePathfind(m_xFleeFrom) && UpdatePathFinding(false))
            return true;
    }
    Finish(true);
    return false;
}

// Answers true while the action can go on or has just finished in range, and false once it has
// been ended through Finish.
bool Kovo_Behaviour_BTA_MoveAwayFrom::RePathfind(Tolva_Vector_3 const& rxPosition)
{
    Kovo_Behaviour_Movement* pxChild = GetMovementBehaviour();
    if (!pxChild)
    {
        Finish(true);
        return false;
    }
    // A child that cannot be interrupted keeps its present path. The stored position is
    // deliberately not updated on this way out, so UpdatePathFinding still sees the same move next
    // time and tries again.
    if (pxChild->IsActive() && !pxChild->DoCanBeTerminated())
        return true;
    m_xFleeFrom = rxPosition;
    int const iResult = pxChild->AsynchFindPathAwayFrom(rxPosition, std::sqrt(m_fDistanceSqd));
    if (iResult == 2)
    {
        m_iState = 1;
        return true;
    }
    if (iResult == 1)
    {
        // The range is tested before walking because the owner may be far enough already.
        // CheckRange is more than a test: it can path again or end the action.
        if (!CheckRange())
        {
            pxChild->StartPathTraversal();
            m_iState = 2;
        }
        else
        {
            m_iState = 0;
            SetFinished(true);
        }
        return true;
    }
    Finish(true);
    return false;
}

// Compares the freshly resolved position with the one used for the last path, so small moves add
// up until they pass kfRepathDistance instead of being lost step by step. With bForce it paths
// again even if nothing moved. Without a record there is nothing to follow, and the present path
// stands.
bool Kovo_Behaviour_BTA_MoveAwayFrom::UpdatePathFinding(bool bForce)
{
    auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTA_MoveAwayFrom>();
    if (!pxRecord)
        return true;
    Tolva_Vector_3 xPosition;
    if (!Resolve(pxRecord->m_xFleeFrom, xPosition))
    {
        Finish(true);
        return false;
    }
    bool const bMoved = (xPosition - m_xFleeFrom).MagnitudeSqd() > kfRepathDistance * kfRepathDistance;
    if ((bMoved || bForce) && !RePathfind(xPosition))
    {
        Finish(true);
        return false;
    }
    return true;
}

// True means the caller may finish: the owner is out of range, or pathing again has ended the
// action. Without a child it ends the action itself and answers false.
bool Kovo_Behaviour_BTA_MoveAwayFrom::CheckRange()
{
    Kovo_Behaviour_Movement* pxChild = GetMovementBehaviour();
    if (!pxChild)
    {
        Finish(true);
        return false;
    }
    Tolva_Vector_3 xOwner;
    GetBrain().GetPosition(xOwner, 0);
    // The limit is 1 lower in squared units, so the owner need not reach the full distance: for 10
    // the test is above 99, about 9.95. The slack in plain distance is larger for short ranges:
    // for 2 it is above 3, about 1.73.
    if ((xOwner - m_xFleeFrom).MagnitudeSqd() > m_fDistanceSqd - 1.0f)
        return true;
    if (!Kovo_Behaviour_BTA_Movement_Local::HasEnded(*pxChild))
        return false;
    // The child ended inside the range: path again from here.
    UpdatePathFinding(true);
    return IsFinished() || HasFailed();
}

// An unchanged range returns early, so calling this repeatedly with the same value does not
// restart the path. A new one paths again from the last stored position.
void Kovo_Behaviour_BTA_MoveAwayFrom::SetMaximumRange(float fDistance)
{
    float const fDistanceSqd = fDistance * fDistance;
    if (fDistanceSqd == m_fDistanceSqd)
        return;
    m_fDistanceSqd = fDistanceSqd;
    RePathfind(m_xFleeFrom);
}

// Only follows the position being fled from; the search, the walk and the range test are driven by
// PerFrameUpdate.
void Kovo_Behaviour_BTA_MoveAwayFrom::Update(float)
{
    UpdatePathFinding(false);
}

void Kovo_Behaviour_BTA_MoveAwayFrom::PerFrameUpdate(float)
{
    Kovo_Behaviour_Movement* pxChild = GetMovementBehaviour();
    if (!pxChild)
    {
        Finish(true);
        return;
    }
    // Tested before the state, so the owner stops as soon as it is far enough, even with path left
    // to walk or a search still pending.
    if (CheckRange())
    {
        pxChild->StopPathTraversal();
        SetFinished(true);
        return;
    }
    if (m_iState == 1)
    {
        int const iStatus = pxChild->GetSearchStatus();
        if (iStatus == 0)
            Finish(true);
        else if (iStatus == 1)
        {
            pxChild->StartPathTraversal();
            m_iState = 2;
        }
    }
    else if (m_iState == 2)
    {
        SetFailed(pxChild->HasFailed());
        if (Kovo_Behaviour_BTA_Movement_Local::HasEnded(*pxChild))
            SetFinished(true);
    }
    else
        UpdatePathFinding(true);
}

void Kovo_Behaviour_BTA_MoveAwayFrom::Deactivate()
{
    Kovo_Behaviour_BTA_MovementChild::Destroy(*this);
    m_xFleeFrom = Tolva_Vector_3();
    m_iState = 0;
    Kovo_Behaviour_BTA_Base::Deactivate();
}

bool Kovo_Behaviour_BTA_MoveAwayFrom::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuRecordVersion, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    if (uVersion == 0)
        SetUpdateOnFinish(true);
    Tolva_RecordReader xIn(rxStream);
    float fDistanceSqd = 0.0f;
    Tolva_Vector_3 xPosition;
    if (!xIn.Read(fDistanceSqd) || !xIn.Read(xPosition))
        return false;
    m_fDistanceSqd = fDistanceSqd;
    m_xFleeFrom = xPosition;
    // The path itself is not saved: a running node paths again next frame.
    if (IsActive() && !IsPaused())
        m_iState = 0;
    return true;
}

// The distance goes out already squared and is read back the same way. The state is left out, as
// the reader resets it for a running action.
void Kovo_Behaviour_BTA_MoveAwayFrom::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteActionRecord(rxStream, kuRecordVersion);
    rxStream << m_fDistanceSqd << m_xFleeFrom.x << m_xFleeFrom.y << m_xFleeFrom.z;
}

// ---------------------------------------------------------------------------
// Wander.

void Kovo_Behaviour_BTA_Wander::UpdateIsInRange()
{
    Tolva_Vector_3 xOwner;
    GetBrain().GetPosition(xOwner, 0);
    m_ucInRange = (xOwner - m_xCentre).MagnitudeSqd() < m_fRadius * m_fRadius ? 1u : 0u;
}

bool Kovo_Behaviour_BTA_Wander::Activate()
{
    if (!Kovo_Behaviour_BTA_Base::Activate())
        return false;
    m_fWaitDuration = 0.0f;
    // Set before SwitchToState, which looks at the old state to decide whether children must go; a
    // state left from an earlier run would mislead it.
    m_iState = STATE_WAIT;
    m_fStateTimer = 0.0f;
    auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTA_Wander>();
    if (!pxRecord)
        return false;
    if (!Resolve(pxRecord->m_xCentre, m_xCentre))
        GetBrain().GetPosition(m_xCentre, 0);
    m_fRadius = pxRecord->m_fRadius;
    m_fMinimumWait = pxRecord->m_fMinimumWait;
    m_fMaximumWait = pxRecord->m_fMaximumWait;
    UpdateIsInRange();
    SwitchToState(IsInRange() ? STATE_WANDER : STATE_MOVE_INTO_RANGE);
    return true;
}

void Kovo_Behaviour_BTA_Wander::SetWaitAtPositionTimer()
{
    // Waits of 2 and 6 with a draw of 0.5 give 4; equal waits give a fixed time.
    m_fWaitDuration = m_fMinimumWait + Kovo_Behaviour_BTA_MovementChild::Draw(*this) * (m_fMaximumWait - m_fMinimumWait);
}

void Kovo_Behaviour_BTA_Wander::StartWaitAtPosition()
{
    SetWaitAtPositionTimer();
}

// Leaves the old state, then enters the new one with its timer at 0. A walk that cannot start
// falls back to waiting through a second call, which cannot recurse further because waiting starts
// no walk.
void Kovo_Behaviour_BTA_Wander::SwitchToState(int iState)
{
    // Must look at the state before it is overwritten. In the fallback call the old state is the
    // walk that just failed, so the child made for it is removed as well.
    if (m_iState == STATE_WANDER || m_iState == STATE_MOVE_INTO_RANGE)
        DestroyAllChildren();
    m_iState = iState;
    m_fStateTimer = 0.0f;
    if (iState == STATE_MOVE_INTO_RANGE)
    {
        if (!StartMoveIntoRange())
            SwitchToState(STATE_WAIT);
    }
    else if (iState == STATE_WANDER)
    {
        if (!StartWanderMove())
            SwitchToState(STATE_WAIT);
    }
    else if (iState == STATE_WAIT)
        StartWaitAtPosition();
}

bool Kovo_Behaviour_BTA_Wander::StartMoveIntoRange()
{
    Kovo_Behaviour_Movement* pxChild = Kovo_Behaviour_BTA_MovementChild::Create(*this);
    // This search answers at once, unlike the asynchronous one used by the move-to action, so the
    // wander needs no state for a pending search.
    if (!pxChild || !pxChild->FindPathTo(m_xCentre, false))
        return false;
    pxChild->StartPathTraversal();
    return true;
}

// Looks for a point some way off from the owner, with the wander circle passed along as the limit,
// and walks there. The early return comes before any functor exists, so nothing has to be given
// back on it.
bool Kovo_Behaviour_BTA_Wander::StartWanderMove()
{
    Kovo_Behaviour_Movement* pxChild = Kovo_Behaviour_BTA_MovementChild::Create(*this);
    if (!pxChild)
        return false;
    Kovo_Brain& rxBrain = GetBrain();
    Tolva_Navigation::NavigationFunctor* pxSearchFunctor = rxBrain.CreateNavigationFunctor(kiAwayFromInRangeType);
    Tolva_Navigation::NavigationFunctor* pxRefineFunctor = rxBrain.CreateNavigationFunctor(kiPathSmoothType);
    bool bFound = false;
    // Both functors must exist and be of the expected types before the casts; otherwise the search
    // is skipped and the walk counts as not found.
    if (pxSearchFunctor && pxSearchFunctor->IsBaseOrDerivativeOf(kiAwayFromInRangeType) && pxRefineFunctor &&
        pxRefineFunctor->IsBaseOrDerivativeOf(kiPathSmoothType))
    {
        auto* pxSearch = static_cast<Tolva_Navigation::AwayFromInRangePathFindFunctor*>(pxSearchFunctor);
        auto* pxRefine = static_cast<Tolva_Navigation::PathSmoothFunctor*>(pxRefineFunctor);
        for (Tolva_Navigation::NavigationFunctor* pxFunctor : {pxSearchFunctor, pxRefineFunctor})
        {
            // Each functor gets clones of its own, so the two share neither parameter object with
            // each other nor with the brain.
            pxFunctor->SetTestParams(rxBrain.GetTestParams().Clone());
            pxFunctor->SetAPParams(rxBrain.GetAPParams().Clone());
        }
        Tolva_Vector_3 xOwner;
        rxBrain.GetPosition(xOwner, 0);
        // Between a quarter and three quarters of the radius: for 20 this is 5 + draw * 10, so 5
        // to 15.
        float const fDistance =
            0.25f * m_fRadius + Kovo_Behaviour_BTA_MovementChild::Draw(*this) * (0.75f * m_fRadius - 0.25f * m_fRadius);
        pxSearch->SetFromPos(xOwner, xOwner, fDistance);
        pxSearch->m_fRangeSqd = m_fRadius * m_fRadius;
        pxSearch->m_xRangeCentre = m_xCentre;
        bFound = pxChild->FindPath(pxSearch, pxRefine);
    }
    if (bFound)
        pxChild->StartPathTraversal();
    // Reached whether or not a path was found, and only after FindPath has finished using both
    // functors.
    rxBrain.DestroyNavigationFunctor(pxSearchFunctor);
    rxBrain.DestroyNavigationFunctor(pxRefineFunctor);
    return bFound;
}

// The timer runs in each state, walks included, but is compared only with the wait. The range is
// refreshed first because the transitions below depend on it.
void Kovo_Behaviour_BTA_Wander::ThreadedUpdate(float fTimeStep)
{
    m_fStateTimer += fTimeStep;
    UpdateIsInRange();
    Kovo_Behaviour const* pxChild = Kovo_Behaviour_BTA_MovementChild::Get(*this);
    bool const bChildRunning = pxChild && !Kovo_Behaviour_BTA_Movement_Local::HasEnded(*pxChild);
    switch (m_iState)
    {
    case STATE_MOVE_INTO_RANGE:
        // The ended child is tested first, so a walk that ends inside the circle still waits.
        // Entering the circle while the child runs cuts that walk short and wanders at once.
        if (!bChildRunning)
            SwitchToState(STATE_WAIT);
        else if (IsInRange())
            SwitchToState(STATE_WANDER);
        return;
    case STATE_WANDER:
        if (bChildRunning)
            return;
        SwitchToState(STATE_WAIT);
        // A wait of nothing (both waits 0) walks on at once.
        if (m_fStateTimer >= m_fWaitDuration)
            SwitchToState(STATE_WANDER);
        return;
    case STATE_WAIT:
        // The range is judged anew after the wait, so an owner that was moved outside meanwhile
        // walks back first.
        if (m_fStateTimer > m_fWaitDuration)
            SwitchToState(IsInRange() ? STATE_WANDER : STATE_MOVE_INTO_RANGE);
        return;
    default:
        return;
    }
}

void Kovo_Behaviour_BTA_Wander::Deactivate()
{
    Kovo_Behaviour_BTA_MovementChild::Destroy(*this);
    Kovo_Behaviour_BTA_Base::Deactivate();
}

// Members change only after the whole record has been read. Version 0 is 12 skipped bytes, the
// radius, 8 skipped bytes and the state; version 1 drops the leading 12 and adds the waits,
// version 2 drops the 8, and version 3 adds the centre and times.
bool Kovo_Behaviour_BTA_Wander::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuRecordVersion, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    Tolva_RecordReader xIn(rxStream);
    float fRadius = 0.0f, fMinimum = m_fMinimumWait, fMaximum = m_fMaximumWait;
    int iState = 0;
    if (uVersion == 0 && !xIn.Skip(12))
        return false;
    if (!xIn.Read(fRadius))
        return false;
    if (uVersion <= 1 && !xIn.Skip(8))
        return false;
    if (!xIn.Read(iState))
        return false;
    if (uVersion >= 1 && (!xIn.Read(fMinimum) || !xIn.Read(fMaximum)))
        return false;
    // Starts from the present values, so older records leave the centre, timer and wait as they
    // are.
    WalkRecord xWalk{m_xCentre, m_fStateTimer, m_fWaitDuration};
    if (uVersion >= 3 && !ReadWalk(xIn, xWalk))
        return false;
    m_fRadius = fRadius;
    m_fMinimumWait = fMinimum;
    m_fMaximumWait = fMaximum;
    m_iState = iState;
    m_xCentre = xWalk.xCentre;
    m_fStateTimer = xWalk.fStateTimer;
    m_fWaitDuration = xWalk.fWaitDuration;
    // A node that is not running has no walk to restore, and a waiting one needs only its timer
    // and wait.
    if (!IsActive() || IsPaused() || m_iState == STATE_WAIT)
        return true;
    UpdateIsInRange();
    // A walk read with its times goes on with its read movement child (its
    // path and where it stands on it), and the next update takes it up as it
    // would have: a child that has ended, or none, turns to waiting there.
    // An older record, without the times, starts its walk again.
    if (uVersion < 3)
        SwitchToState(IsInRange() ? STATE_WANDER : STATE_MOVE_INTO_RANGE);
    return true;
}

// Fills rxWalk only when all five values are present and acceptable, so the caller's values
// survive a failure. Times must lie between 0 and 1e6 and each centre coordinate within 1e6 of
// zero.
bool Kovo_Behaviour_BTA_Wander::ReadWalk(Tolva_RecordReader& rxIn, WalkRecord& rxWalk)
{
    WalkRecord xRead{};
    if (!rxIn.Read(xRead.xCentre.x) || !rxIn.Read(xRead.xCentre.y) || !rxIn.Read(xRead.xCentre.z) ||
        !rxIn.Read(xRead.fStateTimer) || !rxIn.Read(xRead.fWaitDuration))
        return false;
    constexpr float kfReach = 1.0e6f;
    // A timer above the wait is accepted, since a long walk passes it normally: 40 on the timer
    // with a wait of 3 is a valid record.
    bool bGood = std::isfinite(xRead.fStateTimer) && std::isfinite(xRead.fWaitDuration) && xRead.fStateTimer >= 0.0f &&
                 xRead.fStateTimer <= kfReach && xRead.fWaitDuration >= 0.0f && xRead.fWaitDuration <= kfReach;
    for (float const f : {xRead.xCentre.x, xRead.xCentre.y, xRead.xCentre.z})
        bGood = bGood && std::isfinite(f) && std::fabs(f) <= kfReach;
    if (!bGood)
    {
        Tolva_CommandConsole::Printf("Wander record: centre, time or wait out of range; not read\n");
        return false;
    }
    rxWalk = xRead;
    return true;
}

// The order must match the version 3 reading, with the state between the radius and the waits. The
// in-range flag is not written, as it is worked out again from the position.
void Kovo_Behaviour_BTA_Wander::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteActionRecord(rxStream, kuRecordVersion);
    rxStream << m_fRadius << m_iState << m_fMinimumWait << m_fMaximumWait << m_xCentre.x << m_xCentre.y << m_xCentre.z
             << m_fStateTimer << m_fWaitDuration;
}
