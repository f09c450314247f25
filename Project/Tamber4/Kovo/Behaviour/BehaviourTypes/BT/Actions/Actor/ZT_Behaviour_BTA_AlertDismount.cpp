/*
 * Runs two small state machines side by side: the behaviour one says what the soldier does, the
 * evaluation one finds him cover and a path to it. Update retries a deferred finish, refreshes the
 * threat position, then steps behaviour before evaluation. The two drive each other through their
 * switch methods: leaving the start state opens the cover search, and a found path starts the
 * walk. An ending that may have to wait goes through TryToFinish, which can leave a pending flag
 * for a later Update or ThreadedUpdate to act on.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_AlertDismount.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_CombatReaction_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>

using DismountWorld = ZT_CombatReaction_Neighbours;

namespace ZT_Behaviour_BTA_AlertDismount_Local
{
namespace
{
constexpr int kiCrouching = 0;
constexpr float kfDismountSpeed = 0.5f;
// Arrival and speed are neighbouring float arguments of StartWalk and hold the same value, so
// swapping them there would go unnoticed until one of the two changes.
constexpr float kfDismountArrival = 0.5f;
} // namespace
} // namespace ZT_Behaviour_BTA_AlertDismount_Local

using namespace ZT_Behaviour_BTA_AlertDismount_Local;

// Null when the brain is of another type. Callers check for it and leave out whatever needs the
// brain, so such a node can activate but its updates do nothing.
Kovo_Project_Brain* ZT_Behaviour_BTA_AlertDismount::ProjectBrain() const { return dynamic_cast<Kovo_Project_Brain*>(&GetBrain()); }

// Everything is read into locals and stored only after the last check, so a refused record leaves
// the members as they were.
bool ZT_Behaviour_BTA_AlertDismount::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    ReadStart const eStart = StartActionRecord(rxStream, kuRecordVersion, uVersion);
    if (eStart == READ_SKIP)
        Tolva_CommandConsole::Printf("Alert dismount state of version %u: newer than %u, not read\n", uVersion, kuRecordVersion);
    // A skipped record returns true, as a newer version is no error; a failed start returns false.
    if (eStart != READ_ON)
        return eStart == READ_SKIP;
    Tolva_RecordReader xIn(rxStream);
    bool bPending = false;
    int iBehaviour = 0, iEvaluation = 0;
    Tolva_Vector_3 xThreat;
    if (!xIn.ReadBool(bPending) || !xIn.Read(iBehaviour) || !xIn.Read(iEvaluation) || !xIn.Read(xThreat.x) || !xIn.Read(xThreat.y) ||
        !xIn.Read(xThreat.z))
        return false;
    // Old records knew no cover-finding state: their 4 stands for nothing
    // any step acts on.
    if (uVersion == 0 && iBehaviour == kFindingCover)
        iBehaviour = kRestored;
    // Runs after the version 0 mapping, so an old 4 arrives here as 5 and passes. The range check
    // also makes the later casts to short lossless.
    if (iBehaviour < kStart || iBehaviour > kRestored || iEvaluation < kIdle || iEvaluation > kPathFound ||
        !std::isfinite(xThreat.x) || !std::isfinite(xThreat.y) || !std::isfinite(xThreat.z))
    {
        Tolva_CommandConsole::Printf("Alert dismount state %d/%d: unknown, not read\n", iBehaviour, iEvaluation);
        return false;
    }
    m_bFinishPending = bPending;
    m_sBehaviourState = static_cast<short>(iBehaviour);
    m_sEvaluationState = static_cast<short>(iEvaluation);
    m_xThreatPosition = xThreat;
    return true;
}

void ZT_Behaviour_BTA_AlertDismount::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteActionRecord(rxStream, kuRecordVersion);
    // The states are widened to int because the reader takes them back as int; the order has to
    // match its reads.
    rxStream << m_bFinishPending << static_cast<int>(m_sBehaviourState) << static_cast<int>(m_sEvaluationState) << m_xThreatPosition.x
             << m_xThreatPosition.y << m_xThreatPosition.z;
}

bool ZT_Behaviour_BTA_AlertDismount::Activate()
{
    if (!Kovo_Behaviour_BTA_Base::Activate())
    {
        Finish(true);
        return false;
    }
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    if (!pxBrain)
        return true;
    DismountWorld& rxWorld = DismountWorld::Get();
    rxWorld.CancelDressing(*pxBrain);
    SwitchBehaviourState(*pxBrain, kStart);
    if (rxWorld.GetBestThreat(*pxBrain) != DismountWorld::kuNoGuid)
        m_xThreatPosition = rxWorld.GetBestThreatPosition(*pxBrain);
    else
    {
        // With no threat known his own position stands in, so the cover search measures its 5 m
        // clearance from where he is.
        DismountWorld::Soldier xOwn;
        rxWorld.GetSoldier(*pxBrain, xOwn);
        m_xThreatPosition = xOwn.xPosition;
    }
    return true;
}

void ZT_Behaviour_BTA_AlertDismount::Deactivate()
{
    if (Kovo_Project_Brain* const pxBrain = ProjectBrain())
    {
        DestroyAllChildren();
        DismountWorld::Get().LeaveReaction(*pxBrain, m_xThreatPosition);
    }
    // A flag left set would make the first Update of the next activation try to finish at once.
    m_bFinishPending = false;
    Kovo_Behaviour_BTA_Base::Deactivate();
}

void ZT_Behaviour_BTA_AlertDismount::Unpause()
{
    Kovo_Behaviour_BTA_Base::Unpause();
    if (Kovo_Project_Brain* const pxBrain = ProjectBrain())
        SwitchBehaviourState(*pxBrain, kStart);
    // Needed for the restart: SwitchEvaluationState ignores a switch to the current state, so a
    // node paused during its cover search would otherwise not start a new one.
    m_sEvaluationState = kIdle;
}

// Finishes now if termination is allowed and the settle timer has run out, else leaves the pending
// flag for both updates to retry. The result comes from HasFailed, so a caller that wants failure
// must call SetFailed first; it then survives the delay.
void ZT_Behaviour_BTA_AlertDismount::TryToFinish()
{
    if (DoCanBeTerminated() && m_fSettleTimer <= 0.0f)
    {
        m_bFinishPending = false;
        Finish(HasFailed());
        return;
    }
    m_bFinishPending = true;
}

void ZT_Behaviour_BTA_AlertDismount::Update(float fTimeStep)
{
    Kovo_Behaviour_BTA_Base::Update(fTimeStep);
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    if (!pxBrain || IsFinished())
        return;
    if (m_bFinishPending)
    {
        TryToFinish();
        if (IsFinished())
            return;
    }
    DismountWorld& rxWorld = DismountWorld::Get();
    if (rxWorld.GetBestThreat(*pxBrain) != DismountWorld::kuNoGuid)
        m_xThreatPosition = rxWorld.GetBestThreatPosition(*pxBrain);
    BehaviourStep(*pxBrain, fTimeStep);
    // The behaviour step can itself end the node, when a cover search answers at once and its
    // route cannot be started.
    if (!IsFinished())
        EvaluationStep(*pxBrain);
}

void ZT_Behaviour_BTA_AlertDismount::BehaviourStep(Kovo_Project_Brain& rxBrain, float fTimeStep)
{
    DismountWorld& rxWorld = DismountWorld::Get();
    switch (m_sBehaviourState)
    {
    case kStart:
        rxWorld.CancelDressing(rxBrain);
        rxWorld.CancelAimMove(rxBrain);
        // Stays in the start state while a sequence plays; the cancels above are repeated each
        // step until it is over.
        if (rxWorld.IsPlayingSequence(rxBrain))
            return;
        if (rxWorld.HasMovement(rxBrain))
        {
            SwitchBehaviourState(rxBrain, kFindingCover);
            SwitchEvaluationState(rxBrain, kCoverSearch);
        }
        else
            SwitchBehaviourState(rxBrain, kSettling);
        return;
    case kMovingToCover:
        if (rxWorld.IsMovementIdle(rxBrain))
            SwitchBehaviourState(rxBrain, kReloading);
        return;
    case kReloading:
    {
        // A reload that could not be made counts as done.
        Kovo_Behaviour const* const pxReload = GetChildWithType(this, kuReloadType, false);
        // A missing child counts as finished, so a reload that was never created cannot hold him
        // here.
        if (!pxReload || pxReload->IsFinished())
        {
            DestroyChildWithType(kuReloadType, true, false);
            SwitchBehaviourState(rxBrain, kSettling);
        }
        return;
    }
    case kSettling:
        // Only counts down; the finish comes from the pending flag set on entry. With steps of 0.5
        // s the tenth brings 5 to 0, and the next TryToFinish ends the node if termination is
        // allowed.
        m_fSettleTimer -= fTimeStep;
        return;
    default:
        return;
    }
}

void ZT_Behaviour_BTA_AlertDismount::EvaluationStep(Kovo_Project_Brain& rxBrain)
{
    DismountWorld& rxWorld = DismountWorld::Get();
    if (m_sEvaluationState == kCoverSearch)
    {
        unsigned int uCover = DismountWorld::kuNoGuid;
        int const iStatus = rxWorld.GetCoverSearch(rxBrain, uCover);
        // Having no cover is a normal outcome, so this finishes directly as a success. Other
        // status values leave the search running until the next step.
        if (iStatus == 0 || (iStatus == 1 && !rxWorld.IsCoverValid(uCover)))
            Finish(false);
        else if (iStatus == 1)
        {
            StartPathToCover(rxBrain, uCover);
            SwitchEvaluationState(rxBrain, kPathSearch);
        }
        return;
    }
    if (m_sEvaluationState != kPathSearch)
        return;
    if (!rxWorld.HasMovement(rxBrain))
    {
        // Marked as failed before TryToFinish, which reads the flag now or at a later retry.
        SetFailed(true);
        TryToFinish();
        return;
    }
    int iPoints = 0;
    int const iStatus = rxWorld.GetRouteStatus(rxBrain, iPoints);
    if (iStatus == 0)
        TryToFinish();
    else if (iStatus == 1)
        SwitchEvaluationState(rxBrain, iPoints >= 2 ? kPathFound : kIdle);
}

// Enters a state and runs its entry work, which may move straight on to another state. A refused
// switch leaves the state unchanged, so callers must not assume it happened.
void ZT_Behaviour_BTA_AlertDismount::SwitchBehaviourState(Kovo_Project_Brain& rxBrain, short sState)
{
    DismountWorld& rxWorld = DismountWorld::Get();
    if (m_sBehaviourState == kMovingToCover)
    {
        // The walk may be left only when the movement allows it. Until then he stays in the moving
        // state, and BehaviourStep asks again on its next idle check.
        if (!rxWorld.HasMovement(rxBrain) || !rxWorld.CanTerminateMovement(rxBrain))
            return;
        rxWorld.StopTraversal(rxBrain);
    }
    m_sBehaviourState = sState;
    switch (sState)
    {
    case kReloading:
        // The state is already reloading here, so the nested switch to settling passes the walk
        // check above.
        if (rxWorld.IsWeaponFull(rxBrain))
            SwitchBehaviourState(rxBrain, kSettling);
        else if (!GetChildWithType(this, kuReloadType, false))
            CreateChildWithType(kuReloadType, nullptr, true);
        return;
    case kSettling:
        // Set before TryToFinish, so that call cannot finish yet and only sets the pending flag
        // that later ends the settling.
        m_fSettleTimer = kfSettleTime;
        TryToFinish();
        return;
    case kMovingToCover:
        rxWorld.SetStance(rxBrain, kiCrouching);
        rxWorld.StartWalk(rxBrain, kiCrouching, kfDismountArrival, kfDismountSpeed);
        // Path found is thus a passing state: SwitchEvaluationState enters it, this walk starts,
        // and evaluation is idle again before that call returns.
        SwitchEvaluationState(rxBrain, kIdle);
        return;
    default:
        return;
    }
}

void ZT_Behaviour_BTA_AlertDismount::SwitchEvaluationState(Kovo_Project_Brain& rxBrain, short sState)
{
    if (sState == m_sEvaluationState)
        return;
    // Stored before the entry work, because StartCoverSearch may move on to the path search and a
    // later store would undo that.
    m_sEvaluationState = sState;
    if (sState == kPathFound)
        SwitchBehaviourState(rxBrain, kMovingToCover);
    else if (sState == kCoverSearch)
        StartCoverSearch(rxBrain);
}

void ZT_Behaviour_BTA_AlertDismount::StartCoverSearch(Kovo_Project_Brain& rxBrain)
{
    DismountWorld& rxWorld = DismountWorld::Get();
    rxWorld.ReleaseSearches(rxBrain);
    DismountWorld::Soldier xOwn;
    rxWorld.GetSoldier(rxBrain, xOwn);
    ZT_SoldierSearches::CoverStart xStart;
    xStart.xCentre = xOwn.xPosition;
    xStart.xThreat = m_xThreatPosition;
    xStart.fRadius = kfCoverRange;
    xStart.fMinThreatDistanceSq = kfMinThreatDistanceSq;
    // The evaluation stays at cover search, and EvaluationStep's poll decides what follows.
    if (!rxWorld.StartCoverSearch(rxBrain, xStart))
        return;
    // The search may already have its answer; the path is then started in the same step instead of
    // the next.
    unsigned int uCover = DismountWorld::kuNoGuid;
    if (rxWorld.GetCoverSearch(rxBrain, uCover) == 1 && rxWorld.IsCoverValid(uCover))
    {
        StartPathToCover(rxBrain, uCover);
        m_sEvaluationState = kPathSearch;
    }
}

void ZT_Behaviour_BTA_AlertDismount::StartPathToCover(Kovo_Project_Brain& rxBrain, unsigned int uCover)
{
    DismountWorld& rxWorld = DismountWorld::Get();
    Tolva_Vector_3 xCover;
    if (!rxWorld.HasMovement(rxBrain) || !rxWorld.GetCoverPosition(uCover, xCover))
    {
        SetFailed(true);
        TryToFinish();
        return;
    }
    rxWorld.StartRouteTo(rxBrain, xCover);
}

void ZT_Behaviour_BTA_AlertDismount::ThreadedUpdate(float /*fTimeStep*/)
{
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    if (!pxBrain || IsFinished())
        return;
    if (m_bFinishPending)
        TryToFinish();
    DismountWorld& rxWorld = DismountWorld::Get();
    unsigned int const uThreat = rxWorld.GetBestThreat(*pxBrain);
    // Compares enum numbers: reloading (2), settling (3), finding cover (4) and restored (5) look
    // at the threat, while start (0) and moving (1) do not.
    if (!IsFinished() && uThreat != DismountWorld::kuNoGuid && m_sBehaviourState >= kReloading)
        rxWorld.LookTowardThreat(*pxBrain, uThreat, m_xThreatPosition);
}
