/*
 * Turns decorator events into variable writes: each event number picks one entry of the node's
 * record, which is then resolved and assigned or evaluated as an expression. The activation entry
 * runs only after the base has activated, while the other entries run before the base handles the
 * same event. The lock node decorator has no events here and only answers which node its record
 * names.
 */
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Decorators/Kovo_Behaviour_BTD_Variables.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Decorators/Kovo_BehaviourParams_BTD_Variables.h"
#include "Project/Kovo/Behaviour/Kovo_Behaviour_BlackboardFetcher.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tolva/Independent/Blackboard/Tolva_Blackboard_Fetcher.h"
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"

void Kovo_Behaviour_BTD_SetVariable::SetForEvent(unsigned int uEvent)
{
    auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTD_SetVariable>();
    // uEvent indexes m_axEntries directly, so it must stay below KOVO_BTD_EVENT_COUNT.
    if (!pxRecord || uEvent >= KOVO_BTD_EVENT_COUNT)
        return;
    Kovo_BehaviourParams_BTD_SetVariable::Entry const& rxEntry = pxRecord->m_axEntries[uEvent];
    Tolva_Any_Type xValue;
    if (rxEntry.m_xValue.ResolveToValue(*this, xValue, Tolva_Any_Type()))
        rxEntry.m_xVariable.SetValue(*this, xValue, Tolva_Any_Type());
}

bool Kovo_Behaviour_BTD_SetVariable::Activate()
{
    if (!Kovo_Behaviour_BTD_Base::Activate())
        return false;
    // Reached only when the base activated; a refused activation writes nothing.
    SetForEvent(KOVO_BTD_EVENT_ACTIVATED);
    return true;
}

void Kovo_Behaviour_BTD_SetVariable::Deactivate()
{
    SetForEvent(KOVO_BTD_EVENT_DEACTIVATED);
    Kovo_Behaviour_BTD_Base::Deactivate();
}

void Kovo_Behaviour_BTD_SetVariable::OnChildFinished(Kovo_Behaviour& rxChild, bool bChildFailed)
{
    // Written before the base takes the child's result and finishes the decorator. Exactly one of
    // the two child entries is used per ending.
    SetForEvent(bChildFailed ? KOVO_BTD_EVENT_CHILD_FAILED : KOVO_BTD_EVENT_CHILD_SUCCEEDED);
    Kovo_Behaviour_BTD_Base::OnChildFinished(rxChild, bChildFailed);
}

void Kovo_Behaviour_BTD_ExprSetVariable::EvaluateForEvent(unsigned int uEvent)
{
    auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTD_ExprSetVariable>();
    if (!pxRecord || uEvent >= KOVO_BTD_EVENT_COUNT)
        return;
    Kovo_BehaviourParams_BTD_ExprSetVariable::Entry const& rxEntry = pxRecord->m_axEntries[uEvent];
    // An event can be switched off while its expression stays in the record, so both conditions
    // are checked.
    if (!rxEntry.m_bEnabled || rxEntry.m_xExpression.IsEmpty())
        return;
    // The fetcher is made for this node, so the expression's variable lookups start from the
    // decorator and not from its child.
    Tolva_Blackboard_Fetcher xFetcher(Kovo_Behaviour_BlackboardFetcher::Create(this));
    Tolva_Any_Expression::Context const xContext(GetBrain().GetOwnerGuid(), xFetcher, 0, 0);
    // The expression does its work by assigning; its result is not wanted.
    Tolva_Any_Type xResult;
    rxEntry.m_xExpression.Evaluate(xResult, xContext);
}

bool Kovo_Behaviour_BTD_ExprSetVariable::Activate()
{
    if (!Kovo_Behaviour_BTD_Base::Activate())
        return false;
    EvaluateForEvent(KOVO_BTD_EVENT_ACTIVATED);
    return true;
}

void Kovo_Behaviour_BTD_ExprSetVariable::Deactivate()
{
    EvaluateForEvent(KOVO_BTD_EVENT_DEACTIVATED);
    Kovo_Behaviour_BTD_Base::Deactivate();
}

void Kovo_Behaviour_BTD_ExprSetVariable::OnChildFinished(Kovo_Behaviour& rxChild, bool bChildFailed)
{
    EvaluateForEvent(bChildFailed ? KOVO_BTD_EVENT_CHILD_FAILED : KOVO_BTD_EVENT_CHILD_SUCCEEDED);
    Kovo_Behaviour_BTD_Base::OnChildFinished(rxChild, bChildFailed);
}

// Resolves the reference afresh on each call and keeps nothing, so two calls can give different
// guids if the value behind it changes in between.
unsigned int Kovo_Behaviour_BTD_LockNode::GetNodeGuid() const
{
    auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTD_LockNode>();
    Tolva_Any_Type xValue;
    if (!pxRecord || !pxRecord->m_xNode.ResolveToValue(*this, xValue, Tolva_Any_Type()))
        return TOLVA_GUID_NONE;
    Tolva_GuidAndUserData const* pxNode = xValue.GetValuePointer<Tolva_GuidAndUserData>();
    // A value that resolves to another kind gives a null pointer here and ends as TOLVA_GUID_NONE,
    // the same answer as for no record or an unresolved reference.
    return pxNode ? pxNode->m_uGuid : TOLVA_GUID_NONE;
}
