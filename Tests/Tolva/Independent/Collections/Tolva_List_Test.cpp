/*
 * Checks a list of nodes that point at entries owned by the caller: adding at both ends, removal,
 * a custom node supply, and moves between lists. The supply functions are static members of the
 * list template, so the pooled test uses its own entry type and leaves the lists of Entry alone.
 */
#include "Tolva/Independent/Collections/Tolva_List.h"

#include <gtest/gtest.h>

#include <vector>

namespace list_test
{
struct Entry
{
    int iValue;
};
struct PooledEntry
{
    int iValue;
};
// Room for eight nodes. Each row is exactly one node in size, so with the first row aligned the
// later ones are too.
alignas(16) unsigned char g_auNodes[8][sizeof(Tolva_ListNode<PooledEntry>)];
int g_iNodesOut = 0;
bool g_abNodeUsed[8] = {};
// Hands out the first free row, or null once all eight are taken.
void* SupplyNode()
{
    for (int i = 0; i < 8; ++i)
        if (!g_abNodeUsed[i])
        {
            g_abNodeUsed[i] = true;
            ++g_iNodesOut;
            return g_auNodes[i];
        }
    return nullptr;
}
// Finds the row by its address; a pointer that matches no row changes nothing.
void ReturnNode(void* node)
{
    for (int i = 0; i < 8; ++i)
        if (node == g_auNodes[i])
        {
            g_abNodeUsed[i] = false;
            --g_iNodesOut;
        }
}
}

TEST(Tolva_List, AddsAtEitherEndAndRemovesNodes)
{
    using namespace list_test;
    Tolva_List<Entry> list;
    Entry a{1}, b{2}, c{3};
    list.AddToList(&b, false);
    list.AddToList(&a, true);
    auto* const cNode = list.AddToList(&c, false);
    EXPECT_EQ(list.GetCount(), 3u);
    // An entry already listed yields its existing node, here the head, and the count stays at 3.
    EXPECT_EQ(list.AddToListIfAbsent(&a), list.GetHead());
    EXPECT_EQ(list.GetCount(), 3u);
    std::vector<int> order;
    for (auto* node = list.GetHead(); node; node = node->pxNext)
        order.push_back(node->pxData->iValue);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    list.RemoveNodeFromList(list.GetHead()->pxNext);
    list.RemoveNodeFromList(cNode);
    EXPECT_EQ(list.GetTail(), list.GetHead());
    EXPECT_EQ(list.GetHead()->pxData, &a);
    list.ClearList();
    EXPECT_TRUE(list.IsEmpty());
}

TEST(Tolva_List, NodesComeFromTheInstalledSupply)
{
    using namespace list_test;
    Tolva_List<PooledEntry>::s_pMemSupplyFuncPtr = &SupplyNode;
    Tolva_List<PooledEntry>::s_pMemReturnFuncPtr = &ReturnNode;
    {
        Tolva_List<PooledEntry> list;
        PooledEntry entries[9];
        for (int i = 0; i < 8; ++i)
            ASSERT_NE(list.AddToList(&entries[i], false), nullptr);
        EXPECT_EQ(list.AddToList(&entries[8], false), nullptr);   // supply exhausted
        EXPECT_EQ(list.GetCount(), 8u);
        EXPECT_EQ(g_iNodesOut, 8);
    }
    // The list still held eight nodes when its scope closed, so zero here means its destructor
    // returned them all.
    EXPECT_EQ(g_iNodesOut, 0);
    // The pointers outlive this test, so they are cleared, but only after the list has given its
    // nodes back through ReturnNode.
    Tolva_List<PooledEntry>::s_pMemSupplyFuncPtr = nullptr;
    Tolva_List<PooledEntry>::s_pMemReturnFuncPtr = nullptr;
}

TEST(Tolva_List, MovesNodesBetweenListsWithoutReleasingThem)
{
    using namespace list_test;
    Tolva_List<Entry> from;
    Tolva_List<Entry> to;
    Entry a{1}, b{2}, c{3};
    auto* const aNode = from.AddToList(&a, false);
    auto* const bNode = from.AddToList(&b, false);
    to.AddToList(&c, false);
    // Entry 2 goes before 3, then a null position appends 1, giving 2, 3, 1. The node addresses
    // must survive the move.
    from.MoveNodeBefore(bNode, to, to.GetHead());
    from.MoveNodeBefore(aNode, to, nullptr);
    EXPECT_TRUE(from.IsEmpty());
    EXPECT_EQ(from.GetHead(), nullptr);
    ASSERT_EQ(to.GetCount(), 3u);
    EXPECT_EQ(to.GetHead(), bNode);
    EXPECT_EQ(to.GetTail(), aNode);
    // Within one list: the tail to the front.
    to.MoveNodeBefore(aNode, to, to.GetHead());
    std::vector<int> order;
    for (auto* node = to.GetHead(); node; node = node->pxNext)
        order.push_back(node->pxData->iValue);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}
