#include "Tolva/Independent/Collections/Tolva_TemplateTree.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tolva_templatetree_test
{

typedef Tolva_TemplateTree<unsigned int, int, Tolva_TemplateTree_DefaultCompareFunction> Tree;

// Checks every node's balance and height against its children and the order
// of keys; answers the subtree's height.
unsigned int CheckSubtree(Tree::Node const* pxNode, unsigned int uLow, unsigned int uHigh)
{
    if (!pxNode)
        return 0;
    EXPECT_GE(pxNode->m_xKey, uLow);
    EXPECT_LE(pxNode->m_xKey, uHigh);
    unsigned int uLeft = CheckSubtree(pxNode->m_pxLeft, uLow, pxNode->m_xKey - 1);
    unsigned int uRight = CheckSubtree(pxNode->m_pxRight, pxNode->m_xKey + 1, uHigh);
    EXPECT_EQ(pxNode->m_sBalance, int(uRight) - int(uLeft));
    EXPECT_LE(std::abs(pxNode->m_sBalance), 1);
    EXPECT_EQ(pxNode->m_usHeight, (uLeft > uRight ? uLeft : uRight) + 1);
    return pxNode->m_usHeight;
}

TEST(Tolva_TemplateTree, LeftRightCaseRotatesTwice)
{
    Tree xTree;
    for (unsigned int uKey : {3u, 1u, 2u})
        *xTree.AddNode(uKey) = int(uKey) * 10;
    ASSERT_NE(xTree.GetRoot(), nullptr);
    EXPECT_EQ(xTree.GetRoot()->m_xKey, 2u);
    EXPECT_EQ(xTree.GetRoot()->m_pxLeft->m_xKey, 1u);
    EXPECT_EQ(xTree.GetRoot()->m_pxRight->m_xKey, 3u);
    EXPECT_EQ(*xTree.Find(3), 30);
}

TEST(Tolva_TemplateTree, AscendingKeysStayBalanced)
{
    Tree xTree;
    for (unsigned int uKey = 1; uKey <= 7; ++uKey)
        ASSERT_NE(xTree.AddNode(uKey), nullptr);
    EXPECT_EQ(Tree::HeightOf(xTree.GetRoot()), 3u);
    EXPECT_EQ(xTree.GetCount(), 7u);
    EXPECT_EQ(xTree.AddNode(4), nullptr); // present already
    EXPECT_EQ(xTree.GetCount(), 7u);

    // A pseudo-random order of many keys keeps every node within one level.
    Tree xMany;
    unsigned int uKey = 12345;
    for (int i = 0; i < 2000; ++i)
    {
        uKey = uKey * 1103515245u + 12345u;
        xMany.AddNode(uKey % 100000 + 1);
    }
    unsigned int uHeight = CheckSubtree(xMany.GetRoot(), 0, 0xFFFFFFFFu);
    EXPECT_LE(uHeight, 16u);
    xMany.FreeAll();
    EXPECT_EQ(xMany.GetCount(), 0u);
    EXPECT_EQ(xMany.GetRoot(), nullptr);

    // Without balancing the tree is a plain search tree.
    Tree xPlain(false);
    for (unsigned int uPlain = 1; uPlain <= 7; ++uPlain)
        xPlain.AddNode(uPlain);
    EXPECT_EQ(xPlain.GetRoot()->m_xKey, 1u);
}

}  // namespace tolva_templatetree_test
