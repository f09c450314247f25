/*
 * Drives a state machine whose states are child behaviour trees, looked up by tree hash whenever
 * they are needed instead of being held by pointer. HandleParams builds the trees, Activate
 * resolves the cover point and starts the first phase, and Update ticks the running tree until it
 * ends or gives way to a request. OnStateFinished then closes that tree and picks the following
 * state without starting it; Advance does the starting. The current and the pending state carry
 * all this between updates, with STATE_NO_REQUEST meaning that nothing waits.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Managers/ZT_Behaviour_BTM_Cover.h"

#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Managers/ZT_BehaviourParams_BTM_Cover.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <atomic>

namespace ZT_Behaviour_BTM_Cover_Local
{
namespace
{
// How deep cover managers are being built inside each other's phase trees
// on this thread.
thread_local unsigned int t_uBuildDepth = 0;

// Phase trees started by every manager (the world report's count).
std::atomic<unsigned int> s_uCoverPhasesStarted{0};

// A tree that refuses its activation returns before the counter, so refusals are not counted as
// started phases.
bool StartPhase(Kovo_Behaviour& rxPhase)
{
    if (!rxPhase.DoActivate())
        return false;
    // Relaxed order is enough: the count stands alone and no other data is published through it.
    s_uCoverPhasesStarted.fetch_add(1, std::memory_order_relaxed);
    return true;
}

// The next state after a phase tree ends, by the rules of the header's table.
int NextState(int iState, bool bFailed, bool bHasThird)
{
    // With a third tree the round is 2, 3, 4, 5, 2. A failure in 4 gives 6, and 6 gives 0 whatever
    // its own result; a failed enter goes to 0 without passing through the exit phase.
    switch (iState)
    {
    case ZT_Behaviour_BTM_Cover::STATE_ENTER: return bFailed ? ZT_Behaviour_BTM_Cover::STATE_NONE : ZT_Behaviour_BTM_Cover::STATE_SECOND;
    case ZT_Behaviour_BTM_Cover::STATE_SECOND:
        return !bFailed && bHasThird ? ZT_Behaviour_BTM_Cover::STATE_THIRD : ZT_Behaviour_BTM_Cover::STATE_EXIT;
    case ZT_Behaviour_BTM_Cover::STATE_THIRD: return bFailed ? ZT_Behaviour_BTM_Cover::STATE_EXIT : ZT_Behaviour_BTM_Cover::STATE_FOURTH;
    case ZT_Behaviour_BTM_Cover::STATE_FOURTH: return bFailed ? ZT_Behaviour_BTM_Cover::STATE_EXIT : ZT_Behaviour_BTM_Cover::STATE_FIFTH;
    case ZT_Behaviour_BTM_Cover::STATE_FIFTH: return bFailed ? ZT_Behaviour_BTM_Cover::STATE_EXIT : ZT_Behaviour_BTM_Cover::STATE_SECOND;
    default: return ZT_Behaviour_BTM_Cover::STATE_NONE;
    }
}

// Goes by hash alone, so when two phases name the same tree it is built once and both states share
// that child.
bool HasPhaseTree(Kovo_Behaviour const& rxManager, unsigned int uTree)
{
    for (Kovo_Behaviour const* pxChild = rxManager.GetFirstChild(); pxChild; pxChild = pxChild->GetNextSibling())
        if (pxChild->GetBTHashID() == uTree)
            return true;
    return false;
}
} // namespace
} // namespace ZT_Behaviour_BTM_Cover_Local

Kovo_Project_Brain* ZT_Behaviour_BTM_Cover::GetProjectBrain() const { return dynamic_cast<Kovo_Project_Brain*>(&GetBrain()); }

ZT_BehaviourParams_BTM_Cover const* ZT_Behaviour_BTM_Cover::GetCoverParams() const
{
    return GetParamsAs<ZT_BehaviourParams_BTM_Cover>();
}

Kovo_Behaviour* ZT_Behaviour_BTM_Cover::GetChildForState(int iState) const
{
    ZT_BehaviourParams_BTM_Cover const* pxParams = GetCoverParams();
    unsigned int const uTree = pxParams ? pxParams->GetTreeForState(iState) : 0u;
    if (uTree == 0)
        return nullptr;
    for (Kovo_Behaviour* pxChild = GetFirstChild(); pxChild; pxChild = pxChild->GetNextSibling())
        if (pxChild->GetBTHashID() == uTree)
            return pxChild;
    return nullptr;
}

void ZT_Behaviour_BTM_Cover::HandleParams(Kovo_BehaviourParams const* pxParams)
{
    Kovo_Behaviour_BTM_Base::HandleParams(pxParams);
    if (!pxParams || !pxParams->IsBaseOrDerivativeOf(ZT_BehaviourParams_BTM_Cover::kuTypeID))
        return;
    // Depths 0 to 7 build their trees, so a ninth manager down the chain is refused. The test
    // stands before the increment, so this return leaves the count balanced.
    if (ZT_Behaviour_BTM_Cover_Local::t_uBuildDepth >= kuMaxNesting)
    {
        Tolva_CommandConsole::Printf("Cover manager: phase trees nest more than %u managers deep; the inner one gets none\n",
                                     kuMaxNesting);
        return;
    }
    // Creating a tree below can come back into HandleParams for an inner manager, which then sees
    // the raised depth. Leave the loop with continue, not return, or the depth stays raised on
    // this thread.
    ++ZT_Behaviour_BTM_Cover_Local::t_uBuildDepth;
    for (unsigned int uTree : static_cast<ZT_BehaviourParams_BTM_Cover const*>(pxParams)->m_auTrees)
    {
        Kovo_BehaviourTree const* pxTree = uTree ? Kovo_BehaviourTree_System::GetBT(uTree) : nullptr;
        // A read manager has its phase trees already (they were read as
        // its children): it builds only those it lacks.
        if (!pxTree || ZT_Behaviour_BTM_Cover_Local::HasPhaseTree(*this, uTree))
            continue;
        bool bOk = true;
        Kovo_Behaviour* pxRoot = GetBrain().CreateAndInitialiseBehaviourTree(pxTree->GetRootParams(), uTree, bOk);
        if (!bOk || !pxRoot)
        {
            // A tree that was not fully built goes back to the brain unlinked; its phase stays
            // without a tree while the others are still built.
            GetBrain().DestroyBehaviour(pxRoot);
            continue;
        }
        LinkChild(pxRoot);
    }
    --ZT_Behaviour_BTM_Cover_Local::t_uBuildDepth;
}

void ZT_Behaviour_BTM_Cover::PostLoadInitialise()
{
    if (!GetFirstChild() && GetCoverParams())
        HandleParams(GetParams());
}

Kovo_Behaviour::CanRunResult ZT_Behaviour_BTM_Cover::CanRun()
{
    CanRunResult const eBase = Kovo_Behaviour_BTM_Base::CanRun();
    // A refusal by the base is final; otherwise the enter tree's answer replaces the base's.
    if (eBase == CANRUN_NO)
        return eBase;
    Kovo_Behaviour* pxEnter = GetChildForState(STATE_ENTER);
    return pxEnter ? pxEnter->CanRun() : eBase;
}

unsigned int ZT_Behaviour_BTM_Cover::GetNumPhasesStarted()
{
    return ZT_Behaviour_BTM_Cover_Local::s_uCoverPhasesStarted.load(std::memory_order_relaxed);
}

bool ZT_Behaviour_BTM_Cover::Activate()
{
    m_iCurrentState = STATE_NONE;
    m_iPendingState = STATE_NO_REQUEST;
    ZT_BehaviourParams_BTM_Cover const* pxParams = GetCoverParams();
    if (!Kovo_Behaviour::Activate() || !GetFirstChild() || !pxParams)
        return false;
    Tolva_Any_Type xPoint;
    if (!pxParams->m_xCoverPoint.ResolveToValue(*this, xPoint, Tolva_Any_Type()))
        return false;
    // The cover point may arrive as a plain guid or as a guid with user data. A value of another
    // type fails the activation while the state is still STATE_NONE.
    if (Tolva_Guid_Wrapper const* pxGuid = xPoint.GetValuePointer<Tolva_Guid_Wrapper>())
        m_uCoverPointGuid = pxGuid->m_uGuid;
    else if (Tolva_GuidAndUserData const* pxPair = xPoint.GetValuePointer<Tolva_GuidAndUserData>())
        m_uCoverPointGuid = pxPair->m_uGuid;
    else
        return false;
    m_iCurrentState = STATE_ENTER;
    Kovo_Behaviour* pxEnter = GetChildForState(STATE_ENTER);
    // Enter must have a tree, unlike the phases Advance runs through. Its result is not looked at
    // here: a tree that ends as it starts is dealt with by the next Update.
    return pxEnter && ZT_Behaviour_BTM_Cover_Local::StartPhase(*pxEnter);
}

void ZT_Behaviour_BTM_Cover::RequestState(int iState)
{
    if (iState != STATE_EXIT && iState == m_iCurrentState)
        return;
    Kovo_Behaviour* pxCurrent = GetChildForState(m_iCurrentState);
    // A state without a tree has nothing to wait for, so it changes at once. Only the number
    // changes here; the new state's tree starts in Advance.
    if (!pxCurrent || pxCurrent->IsFinished() || pxCurrent->DoCanBeTerminated())
    {
        if (pxCurrent)
            pxCurrent->DoDeactivate();
        m_iCurrentState = iState;
        m_iPendingState = STATE_NO_REQUEST;
        return;
    }
    pxCurrent->DoRequestTerminate();
    // A later request replaces the waiting one: if 6 is pending and 0 is asked for, the manager
    // goes to 0 when the tree lets go.
    m_iPendingState = iState;
}

void ZT_Behaviour_BTM_Cover::OnStateFinished(bool bFailed)
{
    // A waiting request wins over the normal order, and the result of the ended tree is then
    // ignored: the failed flag is not touched.
    if (m_iPendingState != STATE_NO_REQUEST)
    {
        int const iPending = m_iPendingState;
        m_iPendingState = STATE_NO_REQUEST;
        RequestState(iPending);
        return;
    }
    if (m_iCurrentState == STATE_NONE)
        return;
    if (Kovo_Behaviour* pxCurrent = GetChildForState(m_iCurrentState))
        pxCurrent->DoDeactivate();
    // Nothing here clears the flag again, so a failure in state 3 still fails the manager after a
    // successful exit phase.
    if (bFailed)
        SetFailed(true);
    m_iCurrentState = ZT_Behaviour_BTM_Cover_Local::NextState(m_iCurrentState, bFailed, GetChildForState(STATE_THIRD) != nullptr);
}

void ZT_Behaviour_BTM_Cover::Advance()
{
    // States entered in this pass: phase trees that end as they start would
    // otherwise take the cycle round for ever within one update.
    unsigned int uEntered = 0;
    while (m_iCurrentState != STATE_NONE)
    {
        // One bit for each state, for example 4 for state 2. Coming back to 2 in the same pass
        // returns with the state kept and its tree stopped, and the next Update starts it.
        unsigned int const uBit = 1u << m_iCurrentState;
        if (uEntered & uBit)
            return;
        uEntered |= uBit;
        bool bFailed = false;
        if (Kovo_Behaviour* pxChild = GetChildForState(m_iCurrentState))
        {
            // The cycle comes back to the same trees, so each is deactivated before it is
            // activated again.
            pxChild->DoDeactivate();
            if (!ZT_Behaviour_BTM_Cover_Local::StartPhase(*pxChild))
                bFailed = true;
            else if (!pxChild->IsFinished())
                return;
            else
                bFailed = pxChild->HasFailed();
        }
        OnStateFinished(bFailed);
    }
    Finish(HasFailed());
}

void ZT_Behaviour_BTM_Cover::Update(float fTimeStep)
{
    Kovo_Behaviour::Update(fTimeStep);
    // A state whose tree is not running yet (a pass that stopped short, or
    // a loaded manager) starts it in the advance below.
    Kovo_Behaviour* pxChild = GetChildForState(m_iCurrentState);
    // Only the current state's tree is ticked; the other children stay untouched.
    if (pxChild && pxChild->IsActive())
    {
        if (!pxChild->IsFinished())
            pxChild->DoUpdate(fTimeStep);
        // Asked again on each update while a request waits, so the change happens in the first
        // update that finds the tree finished or ready to be terminated.
        if (!pxChild->IsFinished() && (m_iPendingState == STATE_NO_REQUEST || !pxChild->DoCanBeTerminated()))
            return;
        OnStateFinished(pxChild->IsFinished() && pxChild->HasFailed());
    }
    Advance();
}

bool ZT_Behaviour_BTM_Cover::RequestExit(bool bStartNow)
{
    Kovo_Project_Brain const* pxBrain = GetProjectBrain();
    int iTarget = STATE_NONE;
    if (pxBrain && pxBrain->IsReactingToGrenade())
        iTarget = STATE_NONE;
    else if (m_iCurrentState >= STATE_ENTER && m_iCurrentState <= STATE_FIFTH)
        iTarget = STATE_EXIT;
    else
        return false;
    RequestState(iTarget);
    // In state 0 there is no tree to start, so Advance only finishes the manager; that need not
    // wait for the next update even when bStartNow is false.
    if (m_iPendingState == STATE_NO_REQUEST && (bStartNow || m_iCurrentState == STATE_NONE))
        Advance();
    return true;
}

void ZT_Behaviour_BTM_Cover::DoUpdate(float fTimeStep)
{
    if (IsActive() && !IsFinished())
        Update(fTimeStep);
}

void ZT_Behaviour_BTM_Cover::DoPause()
{
    // Goes on only when the active flag is set and the paused flag is not, so a second pause does
    // nothing.
    if ((GetFlags() & (kuFlagActive | kuFlagPaused)) != kuFlagActive)
        return;
    Kovo_Behaviour* pxCurrent = GetChildForState(m_iCurrentState);
    if (pxCurrent && pxCurrent->IsActive() && !pxCurrent->IsPaused())
        pxCurrent->DoDeactivate();
    m_iCurrentState = STATE_NONE;
    m_iPendingState = STATE_NO_REQUEST;
    SetFinished(true);
    for (Kovo_Behaviour* pxChild = GetFirstChild(); pxChild; pxChild = pxChild->GetNextSibling())
        pxChild->DoPause();
    Pause();
}

bool ZT_Behaviour_BTM_Cover::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xVersion(rxStream);
    unsigned int uVersion = 0;
    if (!xVersion.Read(uVersion))
        return false;
    if (uVersion != kuVersion)
    {
        Tolva_CommandConsole::Printf("Saved cover manager of version %u: only version %u is read\n", uVersion, kuVersion);
        // Reports success, so an unread version does not fail the load; the states keep the values
        // they had.
        return true;
    }
    if (!Kovo_Behaviour_BTM_Base::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    int iCurrent = 0, iPending = 0;
    if (!xIn.Read(iCurrent) || !xIn.Read(iPending))
        return false;
    // One bad value resets both: 3 and 9 are read as 0 and 7. Advance shifts by the current state,
    // so an unchecked number must not get through.
    if (iCurrent < STATE_NONE || iCurrent > STATE_EXIT || iPending < STATE_NONE || iPending > STATE_NO_REQUEST)
    {
        Tolva_CommandConsole::Printf("Saved cover manager: states %d and %d are out of range; read as 0 and 7\n", iCurrent, iPending);
        iCurrent = STATE_NONE;
        iPending = STATE_NO_REQUEST;
    }
    m_iCurrentState = iCurrent;
    m_iPendingState = iPending;
    return true;
}

void ZT_Behaviour_BTM_Cover::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The order must match ReadFromChunkStream: version, base record, current state, pending
    // state.
    rxStream << kuVersion;
    Kovo_Behaviour_BTM_Base::WriteToChunkStream(rxStream);
    rxStream << m_iCurrentState << m_iPendingState;
}
