#pragma once
// Tolva_Any_Expression_Walker: visits the nodes of an expression tree.
//
//   In order (EXPRESSION_WALK_TYPE_IN_ORDER): the order in which the
//   expression reads as text: infix operators between their operands,
//   call-form nodes before theirs. (a + b) * c visits a, +, b, *, c.
//   Stack order (EXPRESSION_WALK_TYPE_STACK_ORDER): each node before its
//   operands, the operands last one first: *, c, +, b, a.
//
//   for (Tolva_Any_Expression_Walker xWalk(pxRoot, EXPRESSION_WALK_TYPE_IN_ORDER); !xWalk.IsDone(); xWalk.Next())
//       Print(xWalk.GetCurrent(false));
//
// Threads: one walker on one thread; the tree must not change while it walks.
#include "Tolva/Independent/Collections/Tolva_Collection_LinkedList.h"

class Tolva_Any_Expression_Node;

enum EXPRESSION_WALK_TYPE : int
{
    EXPRESSION_WALK_TYPE_IN_ORDER = 0,
    EXPRESSION_WALK_TYPE_STACK_ORDER = 1,
};

class Tolva_Any_Expression_Walker
{
public:
    Tolva_Any_Expression_Walker(Tolva_Any_Expression_Node* pxRoot, EXPRESSION_WALK_TYPE eType);
    ~Tolva_Any_Expression_Walker() { m_xPending.Clear(); }
    Tolva_Any_Expression_Walker(Tolva_Any_Expression_Walker const&) = delete;
    Tolva_Any_Expression_Walker& operator=(Tolva_Any_Expression_Walker const&) = delete;

    // The current node (null when done); with bAdvance the walk then moves on.
    Tolva_Any_Expression_Node* GetCurrent(bool bAdvance);
    void Next();
    // Moves on without visiting the current node's operands.
    void Next_SkipChildren();
    bool IsDone() const { return m_pxCurrent == nullptr; }

private:
    void Descend(Tolva_Any_Expression_Node* pxNode);
    void Climb(Tolva_Any_Expression_Node* pxNode);
    void TakePending();

    Tolva_Any_Expression_Node* m_pxRoot;
    Tolva_Any_Expression_Node* m_pxCurrent = nullptr;
    EXPRESSION_WALK_TYPE m_eType;
    Tolva_Collection_LinkedList<Tolva_Any_Expression_Node*> m_xPending;
};
