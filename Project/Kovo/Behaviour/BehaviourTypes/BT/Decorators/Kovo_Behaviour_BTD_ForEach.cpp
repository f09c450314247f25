/*
 * Walks a private copy of the collection with one index, m_uNext, which names the item being run
 * and also tells IsWalkedChild whether any are left. Activate fills the list and publishes the
 * first item; each successful child ending then moves the index on and restarts the same child.
 */
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Decorators/Kovo_Behaviour_BTD_ForEach.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Decorators/Kovo_BehaviourParams_BTD_ForEach.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"
#include "Project/Kovo/ChooseNode/Kovo_ChooseNode_ScoreItem.h"

bool Kovo_Behaviour_BTD_ForEach::Activate()
{
    m_xItems.clear();
    m_uNext = 0;
    if (!Kovo_Behaviour_BTD_Base::Activate())
        return false;
    auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTD_ForEach>();
    Tolva_Any_Type xValue;
    Tolva_Any_Type_Array const* pxList = nullptr;
    // pxList points into xValue, so the items are copied out before xValue goes away.
    if (pxRecord && pxRecord->m_xCollection.ResolveToValue(*this, xValue, Tolva_Any_Type()))
        pxList = xValue.GetValuePointer<Tolva_Any_Type_Array>();
    for (unsigned int u = 0; pxList && u < pxList->GetCount(); ++u)
        if (Tolva_GuidAndUserData const* pxItem = (*pxList)[u].GetValuePointer<Tolva_GuidAndUserData>())
            m_xItems.push_back(*pxItem);
    if (m_xItems.empty())
    {
        Finish(false);
        return true;
    }
    PublishCurrent();
    return true;
}

void Kovo_Behaviour_BTD_ForEach::Deactivate()
{
    m_xItems.clear();
    m_uNext = 0;
    Kovo_Behaviour_BTD_Base::Deactivate();
}

void Kovo_Behaviour_BTD_ForEach::OnChildFinished(Kovo_Behaviour& rxChild, bool bChildFailed)
{
    if (bChildFailed)
    {
        Finish(true);
        return;
    }
    // With three items the index goes 0, 1, 2; the third success makes it 3, which ends the run
    // successfully.
    if (++m_uNext >= m_xItems.size())
    {
        Finish(false);
        return;
    }
    // Published before the restart, so that the child's activation already sees the new item.
    PublishCurrent();
    rxChild.DoDeactivate();
    // A child that refuses to start again fails the decorator, and the remaining items are not
    // run.
    if (!rxChild.DoActivate())
        Finish(true);
}

void Kovo_Behaviour_BTD_ForEach::PublishCurrent() const
{
    typedef Kovo_ChooseNode_ScoreItem_ExpressionBase Board;
    if (m_uNext < m_xItems.size())
        Kovo_BehaviourTree_System::SetBoardVar(Kovo_BehaviourTree_System::GetBlackboard(Board::kuBlackboardHash),
                                               Board::kuCandidateVariable, Tolva_Any_Type(m_xItems[m_uNext]));
}
