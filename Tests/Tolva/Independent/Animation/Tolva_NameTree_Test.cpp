/*
 * Checks a name-to-index tree through its lookup call, which returns whether the name was already
 * present and hands the index back by reference. One test puts the same three names into a default
 * tree and into one that ignores extensions, then compares both on a table of lookups. The other
 * covers indices drawn from a supplied array, then the growth and clearing of a large tree.
 */
#include "Tolva/Independent/Animation/Tolva_NameTree.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace tolva_nametree_test
{
TEST(Tolva_NameTree, FindsInsertsAndComparesByMode)
{
    Tolva_NameTree xPlain;
    Tolva_NameTree xBones(Tolva_NameTree::COMPARE_IGNORING_EXTENSIONS);
    int iIndex = 99;
    for (Tolva_NameTree* pxTree : {&xPlain, &xBones})
    {
        // Reset for the second tree, since the first pass leaves 0 here and the untouched check
        // needs 99.
        iIndex = 99;
        EXPECT_FALSE(pxTree->FindNodeIndexByName("spine", false, iIndex));
        EXPECT_EQ(iIndex, 99); // absent and not inserted: untouched
        EXPECT_FALSE(pxTree->FindNodeIndexByName("spine", true, iIndex));
        EXPECT_EQ(iIndex, 0);
        EXPECT_FALSE(pxTree->FindNodeIndexByName("hand.", true, iIndex));
        EXPECT_EQ(iIndex, 1);
        EXPECT_FALSE(pxTree->FindNodeIndexByName("arm", true, iIndex));
        EXPECT_TRUE(pxTree->FindNodeIndexByName("SPINE", false, iIndex));
        EXPECT_EQ(iIndex, 0);
    }
    struct Case
    {
        char const* szName;
        bool bPlain, bBones;
    };
    // A stored name with a dot stands for every name beginning with its part
    // up to the dot, in the bone tree only.
    Case const axCases[] = {
        {"hand.", true, true}, {"HAND.L", false, true}, {"hand.r.001", false, true}, {"hand", false, false},
        {"hands", false, false}, {"arm.L", false, false}, {"Arm", true, true},
    };
    for (Case const& rxCase : axCases)
    {
        EXPECT_EQ(xPlain.FindNodeIndexByName(rxCase.szName, false, iIndex), rxCase.bPlain) << rxCase.szName;
        EXPECT_EQ(xBones.FindNodeIndexByName(rxCase.szName, iIndex), rxCase.bBones) << rxCase.szName;
    }
    // The lookups above, misses included, added nothing: the overload without an insert flag only
    // searches.
    EXPECT_EQ(xBones.GetNumNodes(), 3u);
}

TEST(Tolva_NameTree, SuppliedIndicesRunOutToMinusOneAndLongChainsClear)
{
    Tolva_NameTree xTree;
    int const aiSupplied[2] = {40, 7};
    xTree.SetIndexSupplier(aiSupplied, 2);
    int iIndex = 0;
    char const* const aszNames[3] = {"b", "a", "c"};
    // Indices go out in insertion order, not name order: "b" takes 40, "a" takes 7, and "c" finds
    // the supply used up.
    int const aiExpected[3] = {40, 7, -1};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FALSE(xTree.FindNodeIndexByName(aszNames[i], true, iIndex));
        EXPECT_EQ(iIndex, aiExpected[i]);
    }
    // The stored index is -1, so only the return value tells a found name from a missing one.
    EXPECT_TRUE(xTree.FindNodeIndexByName("c", false, iIndex));
    EXPECT_EQ(iIndex, -1);

    // Names in sorted order make one long chain; clearing it must not recurse.
    Tolva_NameTree xChain;
    char acName[16];
    for (int i = 0; i < 20000; ++i)
    {
        // Zero padding makes numeric order match name order; unpadded, "bone10" would sort before
        // "bone2".
        std::snprintf(acName, sizeof acName, "bone%06d", i);
        xChain.FindNodeIndexByName(acName, true, iIndex);
    }
    EXPECT_EQ(xChain.GetNumNodes(), 20000u);
    EXPECT_TRUE(xChain.FindNodeIndexByName("BONE000123", false, iIndex));
    EXPECT_EQ(iIndex, 123);
    xChain.Clear();
    EXPECT_EQ(xChain.GetNumNodes(), 0u);
    EXPECT_FALSE(xChain.FindNodeIndexByName("bone000123", false, iIndex));
}
} // namespace tolva_nametree_test
