/*
 * Checks the links of the doubly linked list after insertions, moves and erasures. ExpectList
 * reads the list from the head, from the tail and through its range iterators, so a link mended in
 * only one direction is noticed. The tests hold on to node pointers while the list changes around
 * them, so a node has to stay the same one when its neighbours change.
 */
#include "Tolva/Independent/Collections/Tolva_Collection_LinkedList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolva_collection_linkedlist_test
{

typedef Tolva_Collection_LinkedList<std::string> List;

std::vector<std::string> Forward(List const& xList)
{
    std::vector<std::string> axItems;
    for (List::Node* pxNode = xList.GetHead(); pxNode; pxNode = xList.GetNext(pxNode))
        axItems.push_back(pxNode->m_xData);
    return axItems;
}
std::vector<std::string> Backward(List const& xList)
{
    std::vector<std::string> axItems;
    // Walks from the tail but puts each item in front, so the result reads head to tail and can be
    // compared with the same expected list.
    for (List::Node* pxNode = xList.GetTail(); pxNode; pxNode = xList.GetPrev(pxNode))
        axItems.insert(axItems.begin(), pxNode->m_xData);
    return axItems;
}
// Both directions must agree, and with the count.
void ExpectList(List const& xList, std::vector<std::string> const& axExpected)
{
    EXPECT_EQ(Forward(xList), axExpected);
    EXPECT_EQ(Backward(xList), axExpected);
    EXPECT_EQ(xList.GetCount(), axExpected.size());
    std::vector<std::string> axRange;
    for (std::string const& xItem : xList)
        axRange.push_back(xItem);
    EXPECT_EQ(axRange, axExpected);
}

TEST(Tolva_Collection_LinkedList, InsertionsLinkWhereAsked)
{
    List xList;
    ExpectList(xList, {});
    List::Node* pxB = xList.PushBack(std::string("b"));
    xList.PushFront(std::string("a"));
    xList.PushBack(std::string("d"));
    xList.InsertAfter(pxB, std::string("c"));
    xList.InsertBefore(pxB, std::string("ab"));
    // Before no node means at the end, so "e" becomes the new tail.
    xList.InsertBefore(nullptr, std::string("e"));
    ExpectList(xList, {"a", "ab", "b", "c", "d", "e"});
    xList.PushBack(std::string("a"));  // no duplicate check
    EXPECT_EQ(xList.GetCount(), 7u);
}

TEST(Tolva_Collection_LinkedList, EraseMoveAndClear)
{
    List xList;
    List::Node* pxA = xList.PushBack(std::string("a"));
    List::Node* pxB = xList.PushBack(std::string("b"));
    List::Node* pxC = xList.PushBack(std::string("c"));
    List::Node* pxD = xList.PushBack(std::string("d"));

    // The first node is moved behind the second: the head "a" goes behind "c". The next move takes
    // the tail, so both ends have to be updated.
    xList.MoveAfter(pxA, pxC);
    ExpectList(xList, {"b", "c", "a", "d"});
    xList.MoveAfter(pxD, pxB);
    ExpectList(xList, {"b", "d", "c", "a"});
    // Moving a node behind itself must change nothing; unlinking it first would lose the place to
    // insert at.
    xList.MoveAfter(pxB, pxB);
    ExpectList(xList, {"b", "d", "c", "a"});

    // After the moves the order is b, d, c, a, so these two erasures take both ends.
    xList.EraseNode(pxB);  // head
    xList.EraseNode(pxA);  // tail
    ExpectList(xList, {"d", "c"});
    xList.EraseNode(nullptr);
    EXPECT_EQ(xList.GetCount(), 2u);

    xList.Clear();
    ExpectList(xList, {});
    // Works only if Clear has reset both the head and the tail.
    xList.PushBack(std::string("again"));
    ExpectList(xList, {"again"});
}

}  // namespace tolva_collection_linkedlist_test
