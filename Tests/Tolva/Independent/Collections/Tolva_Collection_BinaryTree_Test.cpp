/*
 * Puts the balanced tree through shuffled and sorted insertions, erasures and walks, with a
 * std::map holding the same entries as the reference. After groups of changes CheckTree hands the
 * root to CheckSubtree, which recomputes the heights from the leaves up and counts the nodes, so
 * that a wrong stored height, a lost node or a missed rotation shows up. Smaller tests cover a key
 * that is already present and a tree ordered by another comparison.
 */
#include "Tolva/Independent/Collections/Tolva_Collection_BinaryTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace tolva_collection_binarytree_test
{

typedef Tolva_Collection_BinaryTree<unsigned, unsigned> Tree;

// Checks heights and the AVL balance of every node and the key order; answers
// the subtree's height.
template <typename TNode, typename TLess>
int CheckSubtree(TNode const* pxNode, TLess xLess, unsigned& uNodes)
{
    if (!pxNode)
        return 0;
    // Shared by the whole recursion, so that CheckTree can compare the nodes reached with the
    // tree's own count.
    ++uNodes;
    // Each key is compared with its direct children only; the order over the whole tree is shown
    // by the in-order walks in the tests.
    if (pxNode->m_pxLeft)
    {
        EXPECT_TRUE(xLess(pxNode->m_pxLeft->m_xKey, pxNode->m_xKey));
    }
    if (pxNode->m_pxRight)
    {
        EXPECT_TRUE(xLess(pxNode->m_xKey, pxNode->m_pxRight->m_xKey));
    }
    int const iLeft = CheckSubtree(pxNode->m_pxLeft, xLess, uNodes);
    int const iRight = CheckSubtree(pxNode->m_pxRight, xLess, uNodes);
    EXPECT_LE(std::abs(iRight - iLeft), 1);
    // A leaf has height 1 and an absent child 0, so a node with subtrees of heights 2 and 1 must
    // store 3.
    EXPECT_EQ(pxNode->m_iHeight, 1 + std::max(iLeft, iRight));
    return pxNode->m_iHeight;
}

template <typename TTree, typename TLess>
void CheckTree(TTree const& xTree, TLess xLess)
{
    unsigned uNodes = 0;
    CheckSubtree(xTree.GetRoot(), xLess, uNodes);
    EXPECT_EQ(uNodes, xTree.GetCount());
}

// Deterministic shuffled keys.
std::vector<unsigned> ShuffledKeys(unsigned uCount, unsigned uSeed)
{
    std::vector<unsigned> auKeys(uCount);
    // Distinct keys 3, 10, 17 and so on; 1000 of them end at 6996, below the sorted run from
    // 10000, and 5 is never among them.
    for (unsigned u = 0; u < uCount; ++u)
        auKeys[u] = u * 7 + 3;
    // A Fisher-Yates shuffle from the top down, which needs uCount to be at least 1. The shift
    // drops the low bits of the generator, which repeat after short periods.
    for (unsigned u = uCount - 1; u > 0; --u)
    {
        uSeed = uSeed * 1664525u + 1013904223u;
        std::swap(auKeys[u], auKeys[(uSeed >> 8) % (u + 1)]);
    }
    return auKeys;
}

TEST(Tolva_Collection_BinaryTree, StaysBalancedAndOrderedThroughInsertionsAndErasures)
{
    Tree xTree;
    std::map<unsigned, unsigned> xModel;
    for (unsigned uKey : ShuffledKeys(1000, 1))
    {
        EXPECT_TRUE(xTree.Insert(uKey, uKey * 2));
        xModel[uKey] = uKey * 2;
    }
    // Sorted runs are the classic way to unbalance a plain tree.
    for (unsigned uKey = 10000; uKey < 10500; ++uKey)
    {
        xTree.Insert(uKey, uKey * 2);
        xModel[uKey] = uKey * 2;
    }
    CheckTree(xTree, std::less<unsigned>());
    // An AVL tree of height 15 needs at least 1596 nodes, more than the 1000 + 500 entries here.
    EXPECT_LE(xTree.GetRoot()->m_iHeight, 14);  // an AVL tree of 1500 entries is at most 14 deep

    // The same 1000 keys as above in another order, because only the seed differs. Every second
    // one is erased, so 500 of them stay beside the sorted run.
    std::vector<unsigned> auErase = ShuffledKeys(1000, 2);
    for (unsigned u = 0; u < auErase.size(); u += 2)
    {
        EXPECT_TRUE(xTree.Erase(auErase[u]));
        xModel.erase(auErase[u]);
        // The full check runs at u = 0, 100, 200 and so on, which is once in 50 erasures.
        if (u % 100 == 0)
            CheckTree(xTree, std::less<unsigned>());
    }
    EXPECT_FALSE(xTree.Erase(auErase[0]));
    EXPECT_FALSE(xTree.Erase(5));  // never inserted
    CheckTree(xTree, std::less<unsigned>());

    std::vector<std::pair<unsigned, unsigned>> axWalked;
    for (Tree::ConstIterator xIt = xTree.Begin(); xIt.IsValid(); xIt.Next())
        axWalked.emplace_back(xIt.GetKey(), xIt.GetValue());
    // std::map iterates in ascending key order, so this one comparison covers order, values and
    // completeness.
    EXPECT_EQ(axWalked, (std::vector<std::pair<unsigned, unsigned>>(xModel.begin(), xModel.end())));
    ASSERT_NE(xTree.Find(10003), nullptr);
    EXPECT_EQ(*xTree.Find(10003), 20006u);
    EXPECT_EQ(xTree.Find(auErase[0]), nullptr);

    xTree.Clear();
    EXPECT_EQ(xTree.GetCount(), 0u);
    EXPECT_FALSE(xTree.Begin().IsValid());
}

TEST(Tolva_Collection_BinaryTree, PresentKeyKeepsItsEntry)
{
    Tree xTree;
    bool bIsNew = false;
    Tree::Node* pxFirst = xTree.InsertReturningNode(4, 40, &bIsNew);
    ASSERT_NE(pxFirst, nullptr);
    EXPECT_TRUE(bIsNew);
    // The second insertion answers the node already there and clears the flag; the value stays 40,
    // not 99.
    EXPECT_EQ(xTree.InsertReturningNode(4, 99, &bIsNew), pxFirst);
    EXPECT_FALSE(bIsNew);
    EXPECT_FALSE(xTree.Insert(4, 99));
    EXPECT_EQ(*xTree.Find(4), 40u);
    EXPECT_EQ(xTree.GetCount(), 1u);
}

TEST(Tolva_Collection_BinaryTree, OrderComesFromTheComparison)
{
    Tolva_Collection_BinaryTree<int, int, std::greater<int>> xTree;
    for (int i : {3, -1, 8, 0, 5})
        xTree.Insert(i, i);
    std::vector<int> aiKeys;
    for (auto xIt = xTree.Begin(); xIt.IsValid(); xIt.Next())
        aiKeys.push_back(xIt.GetKey());
    EXPECT_EQ(aiKeys, (std::vector<int>{8, 5, 3, 0, -1}));
    // The check must use the tree's own comparison: here larger keys lie to the left.
    CheckTree(xTree, std::greater<int>());
}

}  // namespace tolva_collection_binarytree_test
