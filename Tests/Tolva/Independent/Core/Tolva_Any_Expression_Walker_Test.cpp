/*
 * Checks the order in which a walker visits the nodes of an expression tree, either as the
 * expression would be read or as a stack would take it. Trees are built from raw nodes and given
 * to an expression, and the walkers then run over the same node pointers. Expected orders are
 * therefore lists of pointers, not of values.
 */
#include "Tolva/Independent/Core/Tolva_Any_Expression_Walker.h"

#include "Tests/Tolva/Independent/Core/Tolva_TestExpressions.h"

namespace tolva_any_expression_walker_test
{
TEST(Tolva_Any_Expression_Walker, WalkersVisitInTextAndStackOrder)
{
    using namespace Tolva_TestExpressions;
    Node* pxA = Const(1);
    Node* pxB = Const(2);
    Node* pxC = Const(3);
    Node* pxPlus = Op<Tolva_Any_Expression_Add>({pxA, pxB});
    Node* pxTimes = Op<Tolva_Any_Expression_Multiply>({pxPlus, pxC});
    Tolva_Any_Expression xExpression;
    xExpression.SetRoot(pxTimes);
    auto Walk = [&](Node* pxRoot, EXPRESSION_WALK_TYPE eType)
    {
        std::vector<Node*> xVisited;
        // The loop has no step of its own: GetCurrent(true) returns the node and moves on, while
        // GetCurrent(false) only looks.
        for (Tolva_Any_Expression_Walker xWalk(pxRoot, eType); !xWalk.IsDone();)
            xVisited.push_back(xWalk.GetCurrent(true));
        return xVisited;
    };
    // The tree is (1 + 2) * 3, so reading order gives 1, +, 2, *, 3.
    EXPECT_EQ((std::vector<Node*>{pxA, pxPlus, pxB, pxTimes, pxC}), Walk(pxTimes, EXPRESSION_WALK_TYPE_IN_ORDER));
    // Stack order puts a parent before its operands and takes the operands last to first: *, 3, +,
    // 2, 1.
    EXPECT_EQ((std::vector<Node*>{pxTimes, pxC, pxPlus, pxB, pxA}), Walk(pxTimes, EXPRESSION_WALK_TYPE_STACK_ORDER));
    // A walk from an inner node stays inside it.
    EXPECT_EQ((std::vector<Node*>{pxA, pxPlus, pxB}), Walk(pxPlus, EXPRESSION_WALK_TYPE_IN_ORDER));

    // Call form: the function before its operands.
    Node* pxX = Const(1);
    Node* pxY = Const(2);
    Node* pxMax = Op<Tolva_Any_Expression_Random>({pxX, pxY});
    Node* pxSum = Op<Tolva_Any_Expression_Add>({pxMax, Const(4)});
    Tolva_Any_Expression xCall;
    xCall.SetRoot(pxSum);
    std::vector<Node*> const xInOrder = Walk(pxSum, EXPRESSION_WALK_TYPE_IN_ORDER);
    ASSERT_EQ(5u, xInOrder.size());
    // The constant 4 was made in place and no pointer to it was kept, so the size check covers it
    // and only the first four nodes are compared.
    EXPECT_EQ((std::vector<Node*>{pxMax, pxX, pxY, pxSum}), std::vector<Node*>(xInOrder.begin(), xInOrder.begin() + 4));

    // Skipping children.
    Tolva_Any_Expression_Walker xSkip(pxTimes, EXPRESSION_WALK_TYPE_STACK_ORDER);
    xSkip.Next(); // c
    xSkip.Next(); // +
    // The walker stands on +, whose operands are all that remains in this order, so skipping them
    // ends the walk.
    xSkip.Next_SkipChildren();
    EXPECT_TRUE(xSkip.IsDone());
    Tolva_Any_Expression_Walker xSkipInOrder(pxTimes, EXPRESSION_WALK_TYPE_IN_ORDER);
    // The walk starts on the leaf 1, which has no children to skip, so this moves on like a plain
    // Next.
    xSkipInOrder.Next_SkipChildren(); // from a to +
    EXPECT_EQ(pxPlus, xSkipInOrder.GetCurrent(false));
}
} // namespace tolva_any_expression_walker_test
