/*
 * Runs the children of a tree composite and turns their results into its own. Where a composite
 * has its own Activate, that sets up which child runs first; DoUpdate then drives the children
 * and, in all but the continuous composite, ends the run through Finish. In the serial and
 * parallel composites the policy number decides which child result ends the run early and what the
 * final result is. The one-child composites must keep their current child or stage up to date,
 * because IsWalkedChild reads it for the node base's walkers.
 */
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Managers/Kovo_Behaviour_BTM_Base.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Managers/Kovo_BehaviourParams_BTM_Base.h"
#include "Project/Kovo/Behaviour/Kovo_Behaviour_BlackboardFetcher.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>
#include <vector>

void Kovo_Behaviour_BTM_Base::HandleParams(Kovo_BehaviourParams const* pxParams)
{
    Kovo_Behaviour_BT_Base::HandleParams(pxParams);
    if (pxParams && pxParams->IsBaseOrDerivativeOf(Kovo_BehaviourParams_BTM_Base::kuTypeID))
        m_iPolicy = static_cast<Kovo_BehaviourParams_BTM_Base const*>(pxParams)->GetPolicy();
}

bool Kovo_Behaviour_BTM_Base::ShouldStopCanRunEvaluation(CanRunResult eChildResult) const
{
    // PASS never stops the evaluation. NO stops it under policies 0 and 1, while 2 and 3 go on to
    // ask the next child.
    return eChildResult == CANRUN_RUNNABLE || (eChildResult == CANRUN_NO && m_iPolicy <= 1);
}

Kovo_Behaviour::CanRunResult Kovo_Behaviour_BTM_Base::CanRun()
{
    if (!GetFirstChild())
        return CANRUN_PASS;
    if (m_iPolicy == 4)
        return CANRUN_RUNNABLE;
    CanRunResult eLast = CANRUN_PASS;
    // Under policy 2, answers of NO, PASS, RUNNABLE stop at the third child and give RUNNABLE;
    // under policy 1 the same children stop at the first and give NO.
    for (Kovo_Behaviour* pxChild = GetFirstChild(); pxChild; pxChild = pxChild->GetNextSibling())
    {
        eLast = pxChild->CanRun();
        if (ShouldStopCanRunEvaluation(eLast))
            break;
    }
    return eLast;
}

bool Kovo_Behaviour_BTM_Base::Restart(Kovo_Behaviour* pxChild)
{
    pxChild->DoDeactivate();
    return pxChild->DoActivate();
}

// ---------------------------------------------------------------------------
// Serial.

bool Kovo_Behaviour_BTM_Serial::Activate()
{
    // Set before the node base's walker asks IsWalkedChild, which admits only m_pxCurrent; a null
    // or old pointer would keep the first child from starting.
    m_pxCurrent = GetFirstChild();
    m_bAnyFailed = false;
    // The node base's walker activates every child after this; the first
    // child counts as started by it.
    m_bStarted = true;
    return Kovo_Behaviour_BTM_Base::Activate();
}

// Each child that gets its turn within one update receives the full fTimeStep, not what the child
// before it left over.
void Kovo_Behaviour_BTM_Serial::DoUpdate(float fTimeStep)
{
    if (!IsActive() || IsFinished())
        return;
    // A child that finished (or failed to start) hands over to the next;
    // several may hand over within one update when they end at once.
    while (m_pxCurrent)
    {
        if (!m_bStarted)
        {
            m_bStarted = true;
            if (!Restart(m_pxCurrent))
            {
                // Setting both flags makes the refused start look like a failed run, so the checks
                // below hand over as for a child that ended.
                m_pxCurrent->SetFailed(true);
                m_pxCurrent->SetFinished(true);
            }
        }
        if (!m_pxCurrent->IsFinished())
            m_pxCurrent->DoUpdate(fTimeStep);
        if (!m_pxCurrent->IsFinished())
            break;
        bool const bFailed = m_pxCurrent->HasFailed();
        m_bAnyFailed = m_bAnyFailed || bFailed;
        // A child's run ends when it hands over: left active, it would go on
        // with its threaded update beside the next child (a turn that has
        // faced its target would keep turning the owner and outrank the walk
        // after it, so the walk never moves).
        m_pxCurrent->DoDeactivate();
        // Policy 1 stops at the first failure and policy 2 at the first success, so bFailed is
        // already the composite's result. Returning here skips Update.
        if ((GetPolicy() == 1 && bFailed) || (GetPolicy() == 2 && !bFailed))
        {
            Finish(bFailed);
            return;
        }
        m_pxCurrent = m_pxCurrent->GetNextSibling();
        m_bStarted = false;
    }
    Update(fTimeStep);
    // Past the last child, policy 2 saw no success and fails, policy 3 fails if a child failed,
    // and the others succeed. Under policy 3 a failure followed by a success still ends failed. A
    // composite without children gets here at its first update.
    if (!m_pxCurrent)
        Finish(GetPolicy() == 2 || (GetPolicy() == 3 && m_bAnyFailed));
}

// ---------------------------------------------------------------------------
// Parallel.

void Kovo_Behaviour_BTM_Parallel::DoUpdate(float fTimeStep)
{
    if (!IsActive() || IsFinished())
        return;
    bool bAllFinished = true;
    // Gathered anew from the children's flags at every update, so a child that failed several
    // updates ago still counts under policy 3.
    bool bAnyFailed = false;
    for (Kovo_Behaviour* pxChild = GetFirstChild(); pxChild; pxChild = pxChild->GetNextSibling())
    {
        if (!pxChild->IsFinished())
            pxChild->DoUpdate(fTimeStep);
        if (!pxChild->IsFinished())
        {
            bAllFinished = false;
            continue;
        }
        bool const bFailed = pxChild->HasFailed();
        bAnyFailed = bAnyFailed || bFailed;
        switch (GetPolicy())
        {
        // Policy 0 takes the result of the first finished child in list order; siblings after it
        // are not updated any more.
        case 0:
            Finish(bFailed);
            return;
        case 1:
            if (bFailed)
            {
                Finish(true);
                return;
            }
            break;
        case 2:
            if (!bFailed)
            {
                Finish(false);
                return;
            }
            break;
        case 4:
            Restart(pxChild);
            bAllFinished = false;
            break;
        default:
            break;
        }
    }
    Update(fTimeStep);
    // With all children finished, getting here under policy 1 means that none failed, and under
    // policy 2 that none succeeded. With no children bAllFinished stays true, so the composite
    // ends at its first update unless the policy is 4.
    if (bAllFinished && GetPolicy() != 4)
        Finish(GetPolicy() == 2 || (GetPolicy() == 3 && bAnyFailed));
}

// ---------------------------------------------------------------------------
// Probability.

Kovo_Behaviour* Kovo_Behaviour_BTM_Probability::PickChild(float fUnitDraw) const
{
    Kovo_BehaviourParams const* pxParams = GetParams();
    Kovo_BehaviourParams_BTM_Probability const* pxRecord =
        pxParams && pxParams->IsBaseOrDerivativeOf(Kovo_BehaviourParams_BTM_Probability::kuTypeID)
            ? static_cast<Kovo_BehaviourParams_BTM_Probability const*>(pxParams)
            : nullptr;
    std::vector<float> afWeights;
    bool bEqual = pxRecord == nullptr;
    float fTotal = 0.0f;
    for (Kovo_Behaviour* pxChild = GetFirstChild(); pxChild; pxChild = pxChild->GetNextSibling())
    {
        float fWeight = 1.0f;
        Kovo_MetaValue const* pxWeight = pxRecord ? pxRecord->GetWeight(pxChild->GetParamsUniqueID()) : nullptr;
        Tolva_Any_Type xValue;
        float const* pfValue = nullptr;
        if (pxWeight && pxWeight->ResolveToValue(*this, xValue, Tolva_Any_Type()))
            pfValue = xValue.GetValuePointer<float>();
        if (!pfValue)
            bEqual = true;
        else
            fWeight = std::isfinite(*pfValue) && *pfValue > 0.0f ? *pfValue : 0.0f;
        afWeights.push_back(fWeight);
        fTotal += fWeight;
    }
    if (afWeights.empty())
        return nullptr;
    // The total can overflow to infinity although each weight is finite, which would spoil the
    // scaled draw, so that case also falls back to equal weights.
    if (bEqual || !(fTotal > 0.0f) || !std::isfinite(fTotal))
    {
        std::fill(afWeights.begin(), afWeights.end(), 1.0f);
        fTotal = static_cast<float>(afWeights.size());
    }
    // With weights 1 and 3 and a draw of 0.5, fAt is 2; it is not below 1, becomes 1, and is below
    // 3, so the second child is picked.
    float fAt = fUnitDraw * fTotal;
    Kovo_Behaviour* pxLastWeighted = nullptr;
    unsigned int u = 0;
    for (Kovo_Behaviour* pxChild = GetFirstChild(); pxChild; pxChild = pxChild->GetNextSibling(), ++u)
    {
        // A child with weight 0 is skipped so that it cannot become pxLastWeighted.
        if (afWeights[u] <= 0.0f)
            continue;
        pxLastWeighted = pxChild;
        if (fAt < afWeights[u])
            return pxChild;
        fAt -= afWeights[u];
    }
    // Rounding at the top end of the draw lands on the last weighted child.
    return pxLastWeighted;
}

bool Kovo_Behaviour_BTM_Probability::Activate()
{
    if (!Kovo_Behaviour_BTM_Base::Activate())
        return false;
    m_pxCurrent = PickChild(GetRandomGenerator().GetUnitFloat());
    return true;
}

void Kovo_Behaviour_BTM_Probability::DoUpdate(float fTimeStep)
{
    if (!IsActive() || IsFinished())
        return;
    // PickChild gives null when the composite has no children, and that ends as a failure, even
    // under policy 4.
    if (!m_pxCurrent)
    {
        Finish(true);
        return;
    }
    if (!m_pxCurrent->IsFinished())
        m_pxCurrent->DoUpdate(fTimeStep);
    Update(fTimeStep);
    if (!m_pxCurrent->IsFinished())
        return;
    // Policy 4 runs the same child again without a new draw.
    if (GetPolicy() == 4)
        Restart(m_pxCurrent);
    else
        Finish(m_pxCurrent->HasFailed());
}

// ---------------------------------------------------------------------------
// Reference.

unsigned int Kovo_Behaviour_BTM_Reference::ChooseTarget() const
{
    Kovo_BehaviourParams const* pxParams = GetParams();
    if (!pxParams || !pxParams->IsBaseOrDerivativeOf(Kovo_BehaviourParams_BTM_Reference::kuTypeID))
        return 0;
    Tolva_Blackboard_Fetcher xFetcher(Kovo_Behaviour_BlackboardFetcher::Create(this));
    Tolva_Any_Expression::Context const xContext(GetBrain().GetOwnerGuid(), xFetcher, 0, 0);
    // Entries are tried in order and an empty expression holds at once, so entries after it are
    // never reached. An expression that fails to evaluate or gives something other than a bool is
    // passed over.
    for (auto const& rxEntry : static_cast<Kovo_BehaviourParams_BTM_Reference const*>(pxParams)->GetEntries())
    {
        if (rxEntry.m_xExpression.IsEmpty())
            return rxEntry.m_uTarget;
        Tolva_Any_Type xResult;
        bool const* pbHolds = nullptr;
        if (rxEntry.m_xExpression.Evaluate(xResult, xContext) && (pbHolds = xResult.GetValuePointer<bool>()) && *pbHolds)
            return rxEntry.m_uTarget;
    }
    return 0;
}

Kovo_Behaviour::CanRunResult Kovo_Behaviour_BTM_Reference::CanRun()
{
    if (GetFirstChild())
        return Kovo_Behaviour_BTM_Base::CanRun();
    return ChooseTarget() != 0 ? CANRUN_PASS : CANRUN_NO;
}

bool Kovo_Behaviour_BTM_Reference::Activate()
{
    DestroyReferencedTree();
    unsigned int const uTarget = ChooseTarget();
    Kovo_BehaviourTree const* pxTree = uTarget ? Kovo_BehaviourTree_System::GetBT(uTarget) : nullptr;
    if (!pxTree)
        return false;
    // The tree must not be one this node already runs inside.
    unsigned int uDepth = 0;
    // The walk starts at this node, so its own tree hash is compared and it counts as the first
    // reference. A chain of 8 reference nodes passes and the ninth is refused. If tree A refers to
    // B and B back to A, the node in B finds A's hash above it and stops.
    for (Kovo_Behaviour const* pxNode = this; pxNode; pxNode = pxNode->GetParent())
    {
        if (pxNode->GetBTHashID() == uTarget)
        {
            Tolva_CommandConsole::Printf("Reference composite: tree 0x%08X refers to itself", uTarget);
            return false;
        }
        if (pxNode->GetTypeID() == kuTypeID && ++uDepth > kuMaxReferenceDepth)
        {
            Tolva_CommandConsole::Printf("Reference composite: more than %u trees deep at tree 0x%08X",
                                         kuMaxReferenceDepth, uTarget);
            return false;
        }
    }
    bool bOk = true;
    Kovo_Behaviour* pxRoot = GetBrain().CreateAndInitialiseBehaviourTree(pxTree->GetRootParams(), uTarget, bOk);
    if (!bOk || !pxRoot)
    {
        GetBrain().DestroyBehaviour(pxRoot);
        return false;
    }
    // Linked before Activate returns, so that the walker that activates children afterwards
    // reaches the new root.
    LinkChild(pxRoot);
    return Kovo_Behaviour_BTM_Base::Activate();
}

void Kovo_Behaviour_BTM_Reference::Deactivate()
{
    // The base deactivates while the tree is still linked; only then is the tree destroyed.
    Kovo_Behaviour_BTM_Base::Deactivate();
    DestroyReferencedTree();
}

void Kovo_Behaviour_BTM_Reference::DestroyReferencedTree()
{
    DestroyAllChildren();
}

void Kovo_Behaviour_BTM_Reference::DoUpdate(float fTimeStep)
{
    if (!IsActive() || IsFinished())
        return;
    Kovo_Behaviour* pxChild = GetFirstChild();
    if (!pxChild)
    {
        Finish(true);
        return;
    }
    if (!pxChild->IsFinished())
        pxChild->DoUpdate(fTimeStep);
    Update(fTimeStep);
    if (pxChild->IsFinished())
        Finish(pxChild->HasFailed());
}

// ---------------------------------------------------------------------------
// Sentinel.

void Kovo_Behaviour_BTM_Sentinel::FindSubTreeTypeChildren(Kovo_Behaviour*& rpxOpening, Kovo_Behaviour*& rpxMain,
                                                          Kovo_Behaviour*& rpxClosing) const
{
    rpxOpening = rpxMain = rpxClosing = nullptr;
    Kovo_BehaviourParams const* pxParams = GetParams();
    if (!pxParams || !pxParams->IsBaseOrDerivativeOf(Kovo_BehaviourParams_BTM_Sentinel::kuTypeID))
        return;
    Kovo_BehaviourParams_BTM_Sentinel const& rxRecord = *static_cast<Kovo_BehaviourParams_BTM_Sentinel const*>(pxParams);
    Kovo_Behaviour** appxOut[3] = {&rpxOpening, &rpxMain, &rpxClosing};
    for (unsigned int u = 0; u < 3; ++u)
        if (rxRecord.m_auChildIDs[u] != 0)
            for (Kovo_Behaviour* pxChild = GetFirstChild(); pxChild; pxChild = pxChild->GetNextSibling())
                if (pxChild->GetParamsUniqueID() == rxRecord.m_auChildIDs[u])
                {
                    *appxOut[u] = pxChild;
                    break;
                }
}

// The roles are looked up before the walker runs, because IsWalkedChild compares against
// m_apxChildren.
bool Kovo_Behaviour_BTM_Sentinel::Activate()
{
    FindSubTreeTypeChildren(m_apxChildren[0], m_apxChildren[1], m_apxChildren[2]);
    m_bFailed = false;
    m_bTerminate = false;
    m_uStage = 0;
    if (!Kovo_Behaviour_BTM_Base::Activate())
        return false;
    // The walker activates every child after this; the opening one counts as started.
    if (!m_apxChildren[0])
        Enter(1);
    return true;
}

// Leaves m_uStage either at 3 or at a stage whose child is not null and has just started; DoUpdate
// uses that child without a null test. After a failed opening child, Enter(1) goes to stage 2 and
// restarts the closing child. A main child that refuses to start sets m_bFailed and likewise leads
// to stage 2.
void Kovo_Behaviour_BTM_Sentinel::Enter(unsigned int uStage)
{
    m_uStage = uStage;
    while (m_uStage < 3)
    {
        if (m_uStage == 1 && (m_bFailed || m_bTerminate))
        {
            m_uStage = 2;
            continue;
        }
        Kovo_Behaviour* pxChild = m_apxChildren[m_uStage];
        if (!pxChild)
        {
            ++m_uStage;
            continue;
        }
        if (Restart(pxChild))
            return;
        // A child that does not start counts as failed (the closing child's start is not judged).
        if (m_uStage < 2)
            m_bFailed = true;
        ++m_uStage;
    }
}

void Kovo_Behaviour_BTM_Sentinel::RequestTerminate()
{
    // Read only when Enter considers stage 1: the flag keeps a main child from starting but does
    // not by itself end one that already runs.
    m_bTerminate = true;
    Kovo_Behaviour_BTM_Base::RequestTerminate();
}

void Kovo_Behaviour_BTM_Sentinel::DoUpdate(float fTimeStep)
{
    if (!IsActive() || IsFinished())
        return;
    // As in the serial composite, a child that finishes hands over within
    // the same update.
    while (m_uStage < 3)
    {
        Kovo_Behaviour* pxChild = m_apxChildren[m_uStage];
        if (!pxChild->IsFinished())
            pxChild->DoUpdate(fTimeStep);
        if (!pxChild->IsFinished())
            break;
        // Stage 2 is left out, so a closing child that fails does not change the composite's
        // result.
        if (m_uStage < 2 && pxChild->HasFailed())
            m_bFailed = true;
        // As in the serial composite, a finished child's run ends here.
        pxChild->DoDeactivate();
        Enter(m_uStage + 1);
    }
    Update(fTimeStep);
    if (m_uStage >= 3)
        Finish(m_bFailed);
}

// ---------------------------------------------------------------------------
// Continuous.

void Kovo_Behaviour_BTM_Continuous::HandleParams(Kovo_BehaviourParams const* pxParams)
{
    Kovo_Behaviour_BTM_Base::HandleParams(pxParams);
    if (pxParams && pxParams->IsBaseOrDerivativeOf(Kovo_BehaviourParams_BTM_Continuous::kuTypeID))
        m_fRecheckInterval = static_cast<Kovo_BehaviourParams_BTM_Continuous const*>(pxParams)->GetRecheckInterval();
}

bool Kovo_Behaviour_BTM_Continuous::Activate()
{
    // With no current child IsWalkedChild admits none, so no child starts with the composite and
    // the first DoUpdate calls Recheck at once.
    m_pxCurrent = nullptr;
    m_fSinceRecheck = 0.0f;
    return Kovo_Behaviour_BTM_Base::Activate();
}

// Asks only the siblings before the running one, so an earlier child can take over but a later one
// cannot. With children A, B, C and B running, only A is asked; with none running, all are asked
// until one is runnable.
void Kovo_Behaviour_BTM_Continuous::Recheck()
{
    m_fSinceRecheck = 0.0f;
    for (Kovo_Behaviour* pxChild = GetFirstChild(); pxChild && pxChild != m_pxCurrent; pxChild = pxChild->GetNextSibling())
    {
        if (pxChild->CanRun() != CANRUN_RUNNABLE)
            continue;
        if (m_pxCurrent)
            m_pxCurrent->DoDeactivate();
        m_pxCurrent = pxChild;
        // A child that answers RUNNABLE but refuses to start leaves none running, and the next
        // update rechecks without waiting for the interval.
        if (!Restart(m_pxCurrent))
            m_pxCurrent = nullptr;
        return;
    }
}

void Kovo_Behaviour_BTM_Continuous::DoUpdate(float fTimeStep)
{
    if (!IsActive() || IsFinished())
        return;
    m_fSinceRecheck += fTimeStep;
    // With an interval of 0.25 and steps of 0.1, the third update rechecks at 0.3; Recheck then
    // sets the timer to 0, and the extra 0.05 is not carried over.
    if (!m_pxCurrent || m_fSinceRecheck >= m_fRecheckInterval)
        Recheck();
    if (m_pxCurrent)
    {
        m_pxCurrent->DoUpdate(fTimeStep);
        // Nothing ends a continuous composite: a finished child starts again.
        if (m_pxCurrent->IsFinished() && !Restart(m_pxCurrent))
            m_pxCurrent = nullptr;
    }
    Update(fTimeStep);
}
