/*
 * Keeps a squad member at a distance from the squad's VIP with a state machine that waits,
 * searches a route, walks it and searches again when the VIP gets far ahead or changes
 * destination. A route is the path found to the VIP's position with the VIP's own remaining route
 * appended, so the follower carries on along the VIP's way. Update runs the shared repath timer
 * and the states. The distance tests can themselves end the action, so m_eState is looked at again
 * after them. Asynchronous work is stopped before the functors it uses are destroyed.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_FollowVIP.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_FollowVIP.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_FollowVIP_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <atomic>
#include <vector>

// DestroyFunctor goes through GetBrain for a functor that is still held, so the brain has to
// outlive the node.
ZT_Behaviour_BTA_FollowVIP::~ZT_Behaviour_BTA_FollowVIP()
{
    // A node destroyed without deactivation still owns its functors.
    ClearFunctors();
}

namespace
{
// Shared by the nodes of all brains. It is a lone statistic that publishes no other data, so
// relaxed ordering is enough.
std::atomic<unsigned int> s_uFollowVIPWalks{0};
} // namespace

unsigned int ZT_Behaviour_BTA_FollowVIP::GetNumWalksStarted() { return s_uFollowVIPWalks.load(std::memory_order_relaxed); }

// Null under a brain of another type, so callers test the result before they use it.
Kovo_Project_Brain* ZT_Behaviour_BTA_FollowVIP::GetProjectBrain() const { return dynamic_cast<Kovo_Project_Brain*>(&GetBrain()); }

// ---- Activation ---------------------------------------------------------------------------------

bool ZT_Behaviour_BTA_FollowVIP::Activate()
{
    if (!Kovo_Behaviour_BTA_Base::Activate())
    {
        Finish(true);
        return false;
    }
    if (ZT_BehaviourParams_BTA_FollowVIP const* pxParams = GetParamsAs<ZT_BehaviourParams_BTA_FollowVIP>())
        m_bStopOnThreat = pxParams->m_bStopOnThreat;
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    std::vector<ZT_FollowVIP_Neighbours::Member> axMates;
    if (!pxBrain || !ZT_FollowVIP_Neighbours::Get().GetSquadMates(*pxBrain, axMates))
    {
        // From here on a failure is told by Finish alone and the return value stays true, because
        // the base activation has succeeded.
        Finish(true);
        return true;
    }
    unsigned int uVIP = 999;
    unsigned int uFollowing = 0;
    for (ZT_FollowVIP_Neighbours::Member const& rxMate : axMates)
    {
        // The first VIP in mate order is kept; a second one is neither followed nor counted as a
        // follower.
        if (rxMate.bVIP)
            uVIP = uVIP == 999 ? rxMate.uGuid : uVIP;
        else
            uFollowing += rxMate.bFollower ? 1u : 0u;
    }
    if (uVIP == 999)
    {
        Finish(true);
        return true;
    }
    // Mates that already follow push this one further back. With two of them the follow distance
    // is 5 + 2 * 2 = 9, the catch-up distance 45 and the repath distance 27. All three must be set
    // before SetGuidToFollow, whose ShouldMove call compares against the first.
    m_fFollowDistance = 5.0f + 2.0f * static_cast<float>(uFollowing);
    m_fCatchDistance = 5.0f * m_fFollowDistance;
    m_fRepathDistance = 3.0f * m_fFollowDistance;
    SetGuidToFollow(uVIP);
    // Raised after the count above, so that the mates who activate later count this actor and
    // choose a larger distance.
    ZT_FollowVIP_Neighbours::Get().SetFollowerFlag(*pxBrain, true);
    m_bCatchingUp = false;
    return true;
}

void ZT_Behaviour_BTA_FollowVIP::Deactivate()
{
    if (Kovo_Project_Brain* const pxBrain = GetProjectBrain())
    {
        // The running search may still use the functors handed to FindPath, so it is stopped
        // before ClearFunctors destroys them.
        ZT_FollowVIP_Neighbours::Get().StopAsynchWork(*pxBrain);
        ZT_FollowVIP_Neighbours::Get().SetFollowerFlag(*pxBrain, false);
    }
    ClearFunctors();
    Kovo_Behaviour_BTA_Base::Deactivate();
}

void ZT_Behaviour_BTA_FollowVIP::SetGuidToFollow(unsigned int uGuid)
{
    m_uVIPGuid = uGuid;
    // 999 stands for no actor: the node finishes without entering a state.
    if (uGuid == 999)
    {
        SetFinished(true);
        return;
    }
    Tolva_Vector_3 xAt;
    bool const bExists = ZT_FollowVIP_Neighbours::Get().GetPosition(uGuid, xAt);
    // ShouldMove(false) ignores whether the VIP is walking, so an actor that starts out too far
    // away sets off at once. A position lost inside the test has already led to FA_FINISHED, which
    // the branches below must not overwrite.
    if (bExists && ShouldMove(false))
    {
        FindExtendedPath();
        // FindPathToPosition can end the action through Finish without a change of state, so both
        // the state and the finished flag are tested.
        if (m_eState != FA_FINISHED && !IsFinished())
            SwitchToStateBehaviour(FA_FIND_PATH);
    }
    else if (m_eState != FA_FINISHED)
        SwitchToStateBehaviour(bExists ? FA_WAIT : FA_FINISHED);
}

// ---- Tests --------------------------------------------------------------------------------------

bool ZT_Behaviour_BTA_FollowVIP::GetDistance(float& rfDistance)
{
    ZT_FollowVIP_Neighbours const& rxWorld = ZT_FollowVIP_Neighbours::Get();
    Tolva_Vector_3 xVIP, xOwn;
    // Not a plain query: when either position is missing it switches to FA_FINISHED, and so do the
    // four tests built on it. A false result from them can therefore mean that the action has
    // ended.
    if (!rxWorld.GetPosition(m_uVIPGuid, xVIP) || !rxWorld.GetPosition(GetBrain().GetOwnerGuid(), xOwn))
    {
        SwitchToStateBehaviour(FA_FINISHED);
        return false;
    }
    rfDistance = (xVIP - xOwn).Magnitude();
    return true;
}

bool ZT_Behaviour_BTA_FollowVIP::ShouldMove(bool bCheckVipMoving)
{
    float fDistance = 0.0f;
    if (!GetDistance(fDistance) || fDistance <= m_fFollowDistance)
        return false;
    // The 3 unit band keeps the actor from setting off for small gaps to a standing VIP. With a
    // follow distance of 9 it stays put up to 9, moves between 9 and 12 only if the VIP is
    // walking, and moves beyond 12 in any case.
    if (fDistance > m_fFollowDistance + 3.0f || !bCheckVipMoving)
        return true;
    return ZT_FollowVIP_Neighbours::Get().GetMover(m_uVIPGuid).bTraversing;
}

bool ZT_Behaviour_BTA_FollowVIP::ShouldPause()
{
    float fDistance = 0.0f;
    if (!GetDistance(fDistance))
        return false;
    ZT_FollowVIP_Neighbours::Mover const xVIP = ZT_FollowVIP_Neighbours::Get().GetMover(m_uVIPGuid);
    // While the VIP walks, the follower closes in to 3 before it pauses; once the VIP stands,
    // being inside the follow distance is enough. A VIP without a mover pauses it at any distance.
    if (fDistance < 3.0f || !xVIP.bHas)
        return true;
    return fDistance < m_fFollowDistance && !xVIP.bTraversing;
}

bool ZT_Behaviour_BTA_FollowVIP::ShouldCatch(bool bForce)
{
    float fDistance = 0.0f;
    if (!GetDistance(fDistance))
        return false;
    if (!ZT_FollowVIP_Neighbours::Get().HasBrain(m_uVIPGuid))
    {
        SwitchToStateBehaviour(FA_FINISHED);
        return false;
    }
    // A running VIP is caught up with at any distance.
    if (ZT_FollowVIP_Neighbours::Get().GetMover(m_uVIPGuid).fWantedSpeed != 0.5f && fDistance <= m_fCatchDistance)
        return false;
    // bForce skips the timer. FA_FOLLOW needs that, because FA_CATCH_UP has just set the timer to
    // 8 and the unforced test would deny the catching up that the route was searched for.
    return bForce || m_fRepathTimer <= 0.0f;
}

bool ZT_Behaviour_BTA_FollowVIP::ShouldRepath()
{
    float fDistance = 0.0f;
    // The timer is the one that catching up sets, so a recent catch-up search also holds back a
    // repath by distance.
    return GetDistance(fDistance) && fDistance > m_fRepathDistance && m_fRepathTimer <= 0.0f;
}

// ---- Routes -------------------------------------------------------------------------------------

void ZT_Behaviour_BTA_FollowVIP::FindExtendedPath()
{
    ZT_FollowVIP_Neighbours const& rxWorld = ZT_FollowVIP_Neighbours::Get();
    Tolva_Vector_3 xTarget;
    if (!rxWorld.GetPosition(m_uVIPGuid, xTarget) || !rxWorld.HasBrain(m_uVIPGuid))
    {
        SwitchToStateBehaviour(FA_FINISHED);
        return;
    }
    Tolva_Vector_3 xDestination = xTarget;
    // Without a mover there is no route to append, and the VIP's position stands in as its
    // destination.
    if (rxWorld.GetMover(m_uVIPGuid).bHas)
    {
        rxWorld.GetRemainingRoute(m_uVIPGuid, m_xExtendedPath);
        rxWorld.GetDestination(m_uVIPGuid, xDestination);
    }
    FindPathToPosition(xTarget);
    // Remembered so that Update can notice when the VIP heads somewhere else and the appended
    // route no longer fits.
    m_xVIPDestination = xDestination;
}

void ZT_Behaviour_BTA_FollowVIP::FindPathToPosition(Tolva_Vector_3 const& rxTarget)
{
    ZT_FollowVIP_Neighbours& rxWorld = ZT_FollowVIP_Neighbours::Get();
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    Tolva_Vector_3 xOwn;
    if (!pxBrain || !rxWorld.GetMover(GetBrain().GetOwnerGuid()).bHas || !rxWorld.GetPosition(GetBrain().GetOwnerGuid(), xOwn))
    {
        Finish(true);
        return;
    }
    // Order matters: an earlier search may still run on the old functors, so it is stopped before
    // they are destroyed and replaced.
    rxWorld.StopAsynchWork(*pxBrain);
    DestroyFunctor(m_pxPathFunctor);
    DestroyFunctor(m_pxRefineFunctor);
    rxWorld.SetArrivalRange(*pxBrain, 0.5f);
    m_pxPathFunctor = rxWorld.CreateFunctor(GetBrain(), kiPathSearchKind);
    m_pxRefineFunctor = rxWorld.CreateFunctor(GetBrain(), kiRefineKind);
    // The kinds are checked before the static casts below. The search functor is required; a
    // missing or unsuitable refiner only means that FindPath gets null for it, and one of the
    // wrong kind stays in its member until it is destroyed.
    bool const bSearch = m_pxPathFunctor && m_pxPathFunctor->IsBaseOrDerivativeOf(Tolva_Navigation::FromToPathFindFunctor::kiKind);
    bool const bRefine = m_pxRefineFunctor && m_pxRefineFunctor->IsBaseOrDerivativeOf(Tolva_Navigation::PathRefineFunctor::kiKind);
    if (!bSearch)
    {
        // Without a search nothing can be found: the action fails quietly.
        ClearFunctors();
        Finish(true);
        return;
    }
    for (Tolva_Navigation::NavigationFunctor* pxFunctor : {m_pxPathFunctor, bRefine ? m_pxRefineFunctor : nullptr})
        if (pxFunctor)
        {
            // Each functor gets its own clones, not the parameter objects of the brain.
            pxFunctor->SetTestParams(GetBrain().GetTestParams().Clone());
            pxFunctor->SetAPParams(GetBrain().GetAPParams().Clone());
        }
    static_cast<Tolva_Navigation::FromToPathFindFunctor*>(m_pxPathFunctor)->SetFromToPos(xOwn, rxTarget);
    rxWorld.FindPath(*pxBrain, static_cast<Tolva_Navigation::SearchFunctor*>(m_pxPathFunctor),
                     bRefine ? static_cast<Tolva_Navigation::PathRefineFunctor*>(m_pxRefineFunctor) : nullptr);
}

void ZT_Behaviour_BTA_FollowVIP::CopyPath(Tolva_Navigation::Path const& rxSource, Tolva_Navigation::Path& rxDestination)
{
    // Appends to the destination and drops elements without a waypoint, except one that becomes
    // the first element. A source of none, 7, 12, none copied to an empty path gives none, 7, 12;
    // copied to a path that has elements it adds just 7 and 12.
    for (Tolva_Navigation::PathElt const* pxElt = rxSource.GetHead(); pxElt; pxElt = pxElt->m_pNext)
        if (pxElt->m_xData.m_usWaypoint != Tolva_Navigation::kusNoWaypoint || rxDestination.IsEmpty())
            rxDestination.PushBack(pxElt->m_xData);
}

void ZT_Behaviour_BTA_FollowVIP::RefineRoute()
{
    ZT_FollowVIP_Neighbours& rxWorld = ZT_FollowVIP_Neighbours::Get();
    // Called once the search status is done, so the search functors have served their purpose. The
    // result is read from the brain's found path, which is then edited in place.
    DestroyFunctor(m_pxPathFunctor);
    DestroyFunctor(m_pxRefineFunctor);
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    Tolva_Navigation::Path* const pxFound = pxBrain ? rxWorld.GetFoundPath(*pxBrain) : nullptr;
    if (!pxFound)
        return;
    // The path to the VIP, then the VIP's own route.
    CopyPath(m_xExtendedPath, *pxFound);
    m_xExtendedPath.Clear();
    // The extended path now serves as a work copy of the joined route. Smoothing runs on the copy,
    // so if it does not finish as done, the found path still holds the unsmoothed join.
    for (Tolva_Navigation::PathElt const* pxElt = pxFound->GetHead(); pxElt; pxElt = pxElt->m_pNext)
        m_xExtendedPath.PushBack(pxElt->m_xData);
    DestroyFunctor(m_pxSmoothFunctor);
    m_pxSmoothFunctor = rxWorld.CreateFunctor(GetBrain(), kiSmoothKind);
    if (m_pxSmoothFunctor && m_pxSmoothFunctor->IsBaseOrDerivativeOf(Tolva_Navigation::PathStripAndSmoothFunctor::kiKind))
    {
        auto* const pxSmooth = static_cast<Tolva_Navigation::PathStripAndSmoothFunctor*>(m_pxSmoothFunctor);
        pxSmooth->SetTestParams(GetBrain().GetTestParams().Clone());
        pxSmooth->SetAPParams(GetBrain().GetAPParams().Clone());
        pxSmooth->SetPath(&m_xExtendedPath);
        // The limit varies with each draw: a draw of 0.5 gives 1 + 6 * 0.5 = 4.
        pxSmooth->m_fStripLimit = 1.0f + 6.0f * rxWorld.DrawUnit();
        if (pxSmooth->Refine() == Tolva_Navigation::kiStatusDone)
        {
            pxFound->Clear();
            CopyPath(m_xExtendedPath, *pxFound);
        }
        // The functor stays in its member after this call, so the borrowed pointer to the extended
        // path is taken back before that path is cleared.
        pxSmooth->SetPath(nullptr);
    }
    m_xExtendedPath.Clear();
}

void ZT_Behaviour_BTA_FollowVIP::AttemptMove()
{
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    ZT_FollowVIP_Neighbours::Mover const xOwn = ZT_FollowVIP_Neighbours::Get().GetMover(GetBrain().GetOwnerGuid());
    // A walk that is under way or about to start is left alone, so a switch from FA_REPATH back to
    // FA_FOLLOW does not restart it.
    if (pxBrain && xOwn.bHas && !xOwn.bTraversing && !xOwn.bStartPending)
        ZT_FollowVIP_Neighbours::Get().StartTraversal(*pxBrain);
}

void ZT_Behaviour_BTA_FollowVIP::DestroyFunctor(Tolva_Navigation::NavigationFunctor*& rpxFunctor)
{
    if (rpxFunctor)
        ZT_FollowVIP_Neighbours::Get().DestroyFunctor(GetBrain(), rpxFunctor);
    // Nulled through the reference, which makes repeated clearing harmless, for example Deactivate
    // followed by the destructor.
    rpxFunctor = nullptr;
}

void ZT_Behaviour_BTA_FollowVIP::ClearFunctors()
{
    DestroyFunctor(m_pxPathFunctor);
    DestroyFunctor(m_pxRefineFunctor);
    DestroyFunctor(m_pxSmoothFunctor);
}

// ---- States -------------------------------------------------------------------------------------

void ZT_Behaviour_BTA_FollowVIP::StopAndForgetRoute()
{
    if (Kovo_Project_Brain* const pxBrain = GetProjectBrain())
    {
        // The traversal is stopped before the found path it walks is emptied.
        ZT_FollowVIP_Neighbours::Get().StopTraversal(*pxBrain);
        if (Tolva_Navigation::Path* const pxFound = ZT_FollowVIP_Neighbours::Get().GetFoundPath(*pxBrain))
            pxFound->Clear();
    }
    m_xExtendedPath.Clear();
}

void ZT_Behaviour_BTA_FollowVIP::SwitchToStateBehaviour(FA_BEHAVIOUR_STATE eState)
{
    // Set before the work of the state, because that work can switch again from inside. The inner
    // switch then has the last word, and the cases compare m_eState before they go on.
    m_eState = eState;
    ZT_FollowVIP_Neighbours& rxWorld = ZT_FollowVIP_Neighbours::Get();
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    Tolva_Vector_3 xVIP;
    switch (eState)
    {
    case FA_WAIT:
        StopAndForgetRoute();
        m_bCatchingUp = false;
        break;
    case FA_FOLLOW:
        if (!pxBrain || !rxWorld.GetMover(GetBrain().GetOwnerGuid()).bHas)
            break;
        rxWorld.Stand(*pxBrain);
        // Speed 0 is the default for following; 0.5, the speed ShouldCatch takes for a running
        // VIP, is set below only when catching up.
        rxWorld.SetSpeed(*pxBrain, 0.0f);
        if (!rxWorld.GetPosition(m_uVIPGuid, xVIP))
        {
            SwitchToStateBehaviour(FA_FINISHED);
            break;
        }
        // ShouldCatch may have ended the action here, hence the test of m_eState before the walk
        // is started.
        m_bCatchingUp = ShouldCatch(true);
        if (m_eState != FA_FOLLOW)
            break;
        if (m_bCatchingUp)
            rxWorld.SetSpeed(*pxBrain, 0.5f);
        AttemptMove();
        // Counts entries into this state, including those where AttemptMove found the actor
        // already walking.
        s_uFollowVIPWalks.fetch_add(1, std::memory_order_relaxed);
        break;
    case FA_CATCH_UP:
        StopAndForgetRoute();
        if (!rxWorld.GetPosition(m_uVIPGuid, xVIP))
        {
            SwitchToStateBehaviour(FA_FINISHED);
            break;
        }
        // Blocks another unforced catch-up for 8 seconds; without it FA_FIND_PATH would switch
        // straight back here as soon as its search was done.
        m_fRepathTimer = 8.0f;
        FindExtendedPath();
        // Catching up passes at once into the ordinary search; m_bCatchingUp is decided later, on
        // entry to FA_FOLLOW.
        if (m_eState == FA_CATCH_UP && !IsFinished())
            SwitchToStateBehaviour(FA_FIND_PATH);
        break;
    case FA_REPATH:
        if (!rxWorld.GetPosition(m_uVIPGuid, xVIP))
        {
            SwitchToStateBehaviour(FA_FINISHED);
            break;
        }
        // Unlike catching up, a repath does not call StopAndForgetRoute: the actor is not halted
        // while the new route is searched.
        m_fRepathTimer = 2.0f;
        FindExtendedPath();
        break;
    case FA_FINISHED:
        m_bCatchingUp = false;
        // The same order as in Deactivate: work stops first, then the functors go.
        if (pxBrain)
        {
            rxWorld.StopAsynchWork(*pxBrain);
            rxWorld.SetFollowerFlag(*pxBrain, false);
        }
        ClearFunctors();
        SetFinished(true);
        break;
    default: break;
    }
}

void ZT_Behaviour_BTA_FollowVIP::UpdateFollow()
{
    // Catching up is tested before the repath because its distance is the larger one: with a
    // follow distance of 9, an actor 50 away exceeds both 45 and 27 and should run. The tests
    // after it check for FA_FOLLOW again, since each may have finished the action.
    if (!m_bCatchingUp && ShouldCatch(false))
        return SwitchToStateBehaviour(FA_CATCH_UP);
    if (m_eState == FA_FOLLOW && ShouldRepath())
        return SwitchToStateBehaviour(FA_REPATH);
    if (m_eState == FA_FOLLOW && ShouldPause())
        return SwitchToStateBehaviour(FA_WAIT);
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    ZT_FollowVIP_Neighbours& rxWorld = ZT_FollowVIP_Neighbours::Get();
    ZT_FollowVIP_Neighbours::Mover const xOwn = rxWorld.GetMover(GetBrain().GetOwnerGuid());
    if (m_eState != FA_FOLLOW || !pxBrain || !xOwn.bHas)
        return;
    // The route is used up, or the walk ended early. RefineRoute empties the extended path when it
    // joins the routes, so a leg is left here only if it returned without a found path; otherwise
    // the actor waits.
    if (xOwn.bAtFinalDestination || (!xOwn.bTraversing && !xOwn.bStartPending))
    {
        Tolva_Navigation::Path* const pxFound = rxWorld.GetFoundPath(*pxBrain);
        if (m_xExtendedPath.IsEmpty() || !pxFound)
            return SwitchToStateBehaviour(FA_WAIT);
        pxFound->Clear();
        for (Tolva_Navigation::PathElt const* pxElt = m_xExtendedPath.GetHead(); pxElt; pxElt = pxElt->m_pNext)
            pxFound->PushBack(pxElt->m_xData);
        m_xExtendedPath.Clear();
        AttemptMove();
    }
    else if (m_bCatchingUp && xOwn.fRemainingLength <= m_fRepathDistance && m_xExtendedPath.IsEmpty())
        SwitchToStateBehaviour(FA_WAIT);
}

void ZT_Behaviour_BTA_FollowVIP::UpdateBehaviour(float)
{
    // A snapshot from before the switch: state changes made below do not show in it.
    ZT_FollowVIP_Neighbours::Mover const xOwn = ZT_FollowVIP_Neighbours::Get().GetMover(GetBrain().GetOwnerGuid());
    switch (m_eState)
    {
    case FA_WAIT:
        // The moving check is on here, so a standing VIP within the 3 unit band does not wake the
        // actor.
        if (ShouldMove(true))
        {
            FindExtendedPath();
            if (m_eState == FA_WAIT && !IsFinished())
                SwitchToStateBehaviour(FA_FIND_PATH);
        }
        break;
    case FA_FIND_PATH:
        // A search that is neither done nor working has failed, and the action ends with it.
        if (!xOwn.bHas || (xOwn.iSearchStatus != Tolva_Navigation::kiStatusDone && xOwn.iSearchStatus != Tolva_Navigation::kiStatusWorking))
            Finish(true);
        else if (xOwn.iSearchStatus == Tolva_Navigation::kiStatusWorking)
            break;
        else if (ShouldCatch(false))
            SwitchToStateBehaviour(FA_CATCH_UP);
        else if (m_eState == FA_FIND_PATH && ShouldMove(false))
        {
            RefineRoute();
            SwitchToStateBehaviour(FA_FOLLOW);
        }
        break;
    case FA_FOLLOW: UpdateFollow(); break;
    case FA_REPATH:
        if (!xOwn.bHas)
            Finish(true);
        else if (xOwn.iSearchStatus == Tolva_Navigation::kiStatusDone && ShouldMove(false))
        {
            RefineRoute();
            SwitchToStateBehaviour(FA_FOLLOW);
        }
        break;
    default: break;
    }
}

void ZT_Behaviour_BTA_FollowVIP::Update(float fTimeStep)
{
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    if (IsFinished() || !pxBrain)
        return;
    // Any known state other than 0 for the best threat ends the following, before the timer and
    // the states are updated.
    if (m_bStopOnThreat && pxBrain->GetKnownLKPState(pxBrain->GetBestThreatGuid(false)) != 0)
        return SwitchToStateBehaviour(FA_FINISHED);
    // May end slightly below 0, which is why the tests compare with <= 0.
    if (m_fRepathTimer > 0.0f)
        m_fRepathTimer -= fTimeStep;
    UpdateBehaviour(fTimeStep);
    // The range relies on the order of the enum: the destination check below is for the states
    // from FA_FIND_PATH up to, but not including, FA_FINISHED.
    if (IsFinished() || m_eState < FA_FIND_PATH || m_eState >= FA_FINISHED)
        return;
    ZT_FollowVIP_Neighbours const& rxWorld = ZT_FollowVIP_Neighbours::Get();
    Tolva_Vector_3 xVIP;
    if (!rxWorld.GetPosition(m_uVIPGuid, xVIP) || !rxWorld.HasBrain(m_uVIPGuid))
        return SwitchToStateBehaviour(FA_FINISHED);
    ZT_FollowVIP_Neighbours::Mover const xVIPMover = rxWorld.GetMover(m_uVIPGuid);
    Tolva_Vector_3 xDestination;
    // The exact comparison is meant for a stored copy: FindExtendedPath saves the new destination,
    // so one change triggers one repath. It waits until the VIP's own search is done and the VIP
    // is walking.
    if (xVIPMover.iSearchStatus == Tolva_Navigation::kiStatusDone && xVIPMover.bTraversing &&
        rxWorld.GetDestination(m_uVIPGuid, xDestination) &&
        (xDestination.x != m_xVIPDestination.x || xDestination.y != m_xVIPDestination.y || xDestination.z != m_xVIPDestination.z))
        SwitchToStateBehaviour(FA_REPATH);
}

// ---- Record -------------------------------------------------------------------------------------

bool ZT_Behaviour_BTA_FollowVIP::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
    {
        // A newer record counts as read, with the fields left as they are; a start that is neither
        // READ_ON nor READ_SKIP returns false.
        if (eStart == READ_SKIP)
            Tolva_CommandConsole::Printf("Saved follow VIP of version %u: newer than %u, its fields are not read\n", uVersion, kuVersion);
        return eStart == READ_SKIP;
    }
    // Version 0 holds just the action base record.
    if (uVersion == 0)
        return true;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uGuid = 0;
    float afValues[4] = {};
    int iState = 0;
    Tolva_Vector_3 xDestination;
    // Values go to locals first, so a record cut short leaves the node's fields unchanged. Flags
    // missing from older versions keep their current values: version 1 has neither, version 2 has
    // only the first.
    bool bCatchingUp = m_bCatchingUp, bStopOnThreat = m_bStopOnThreat;
    bool bOk = xIn.Read(uGuid);
    for (float& rfValue : afValues)
        bOk = bOk && xIn.Read(rfValue);
    bOk = bOk && xIn.Read(iState) && xIn.Read(xDestination);
    if (!bOk || (uVersion >= 2 && !xIn.ReadBool(bCatchingUp)) || (uVersion >= 3 && !xIn.ReadBool(bStopOnThreat)))
    {
        Tolva_CommandConsole::Printf("Saved follow VIP: cut short\n");
        return false;
    }
    m_uVIPGuid = uGuid;
    m_fFollowDistance = afValues[0];
    m_fCatchDistance = afValues[1];
    m_fRepathDistance = afValues[2];
    m_fRepathTimer = afValues[3];
    m_eState = static_cast<FA_BEHAVIOUR_STATE>(iState);
    m_xVIPDestination = xDestination;
    m_bCatchingUp = bCatchingUp;
    m_bStopOnThreat = bStopOnThreat;
    return true;
}

void ZT_Behaviour_BTA_FollowVIP::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteActionRecord(rxStream, kuVersion);
    // The order has to match ReadFromChunkStream field by field. Routes and functors are not part
    // of the record.
    rxStream << m_uVIPGuid << m_fFollowDistance << m_fCatchDistance << m_fRepathDistance << m_fRepathTimer
             << static_cast<int>(m_eState) << m_xVIPDestination.x << m_xVIPDestination.y << m_xVIPDestination.z << m_bCatchingUp
             << m_bStopOnThreat;
}
