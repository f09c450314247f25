/*
 * Steps through an expression tree one node at a time, keeping the current node and, in stack
 * order only, a list of nodes still to visit. In order, Descend finds where a subtree starts to
 * read and Climb follows parent and sibling links to what comes after it. In stack order, operands
 * are pushed in order and taken from the tail, so the last comes first.
 */
#include "Tolva/Independent/Core/Tolva_Any_Expression_Walker.h"

#include "Tolva/Independent/Core/Tolva_Any_Expression.h"

Tolva_Any_Expression_Walker::Tolva_Any_Expression_Walker(Tolva_Any_Expression_Node* pxRoot, EXPRESSION_WALK_TYPE eType)
    : m_pxRoot(pxRoot), m_eType(eType)
{
    if (!pxRoot)
        return;
    if (m_eType == EXPRESSION_WALK_TYPE_IN_ORDER)
        Descend(pxRoot);
    else
        m_pxCurrent = pxRoot;
}

Tolva_Any_Expression_Node* Tolva_Any_Expression_Walker::GetCurrent(bool bAdvance)
{
    Tolva_Any_Expression_Node* pxCurrent = m_pxCurrent;
    if (bAdvance)
        Next();
    return pxCurrent;
}

void Tolva_Any_Expression_Walker::Next()
{
    if (!m_pxCurrent)
        return;
    if (m_eType == EXPRESSION_WALK_TYPE_STACK_ORDER)
    {
        for (Tolva_Any_Expression_Node* pxChild = m_pxCurrent->GetFirstChild(); pxChild;
             pxChild = pxChild->GetNextSibling())
            m_xPending.PushBack(pxChild);
        TakePending();
        return;
    }
    // An infix node is visited after operand 0, so operand 1 follows it; a call-form node is
    // visited before all of its operands.
    Tolva_Any_Expression_Node* pxNext =
        m_pxCurrent->IsFunction() ? m_pxCurrent->GetFirstChild() : m_pxCurrent->GetOperand(1);
    if (pxNext)
        Descend(pxNext);
    else
        Climb(m_pxCurrent);
}

void Tolva_Any_Expression_Walker::Next_SkipChildren()
{
    if (!m_pxCurrent)
        return;
    // In stack order only Next pushes operands, so taking the pending node skips them.
    if (m_eType == EXPRESSION_WALK_TYPE_STACK_ORDER)
        TakePending();
    else
        Climb(m_pxCurrent);
}

void Tolva_Any_Expression_Walker::Descend(Tolva_Any_Expression_Node* pxNode)
{
    while (!pxNode->IsFunction() && pxNode->GetFirstChild())
        pxNode = pxNode->GetFirstChild();
    m_pxCurrent = pxNode;
}

void Tolva_Any_Expression_Walker::Climb(Tolva_Any_Expression_Node* pxNode)
{
    for (;;)
    {
        Tolva_Any_Expression_Node* pxParent = pxNode->GetParent();
        // The walk may start on a subtree, so it must stop at its root rather than climb into that
        // root's parent.
        if (pxNode == m_pxRoot || !pxParent)
        {
            m_pxCurrent = nullptr;
            return;
        }
        if (!pxParent->IsFunction())
        {
            // Coming up from operand 0, the infix operator is next; from a later operand it has
            // been visited already.
            if (pxParent->GetFirstChild() == pxNode)
            {
                m_pxCurrent = pxParent;
                return;
            }
        }
        else if (pxNode->GetNextSibling())
        {
            Descend(pxNode->GetNextSibling());
            return;
        }
        pxNode = pxParent;
    }
}

void Tolva_Any_Expression_Walker::TakePending()
{
    auto* pxTail = m_xPending.GetTail();
    if (!pxTail)
    {
        m_pxCurrent = nullptr;
        return;
    }
    m_pxCurrent = pxTail->m_xData;
    m_xPending.EraseNode(pxTail);
}
