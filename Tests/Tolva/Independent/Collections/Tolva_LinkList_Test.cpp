/*
 * Checks a doubly linked list by editing it and comparing its whole contents after the edits.
 * Items does the comparing and checks the links on the way, so a broken back pointer fails even
 * when the values are right. Supply and Return stand in for the allocator and count calls in
 * globals.
 */
#include "Tolva/Independent/Collections/Tolva_LinkList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace tolva_linklist_test
{

// Walks forward, expecting each back pointer to name the element just visited; the last one
// visited must be the tail. On an empty list pxPrev stays null, so the tail must be null too.
std::vector<unsigned> Items(Tolva_LinkList<unsigned> const& xList)
{
    std::vector<unsigned> auItems;
    Tolva_ListElt<unsigned> const* pxPrev = nullptr;
    for (Tolva_ListElt<unsigned>* pxElt = xList.GetHead(); pxElt; pxElt = pxElt->m_pNext)
    {
        EXPECT_EQ(pxElt->m_pPrev, pxPrev);
        pxPrev = pxElt;
        auItems.push_back(pxElt->m_xData);
    }
    EXPECT_EQ(xList.GetTail(), pxPrev);
    EXPECT_EQ(xList.GetCount(), auItems.size());
    return auItems;
}

int g_iSupplied = 0;
int g_iReturned = 0;
bool g_bSupplyExhausted = false;
// A refused request returns before the count, so g_iSupplied holds only successful calls.
void* Supply(unsigned uBytes)
{
    if (g_bSupplyExhausted)
        return nullptr;
    ++g_iSupplied;
    return std::malloc(uBytes);
}
void Return(void* pvMemory)
{
    ++g_iReturned;
    std::free(pvMemory);
}

TEST(Tolva_LinkList, PushRemoveAndClear)
{
    Tolva_LinkList<unsigned> xList;
    Tolva_ListElt<unsigned>* pxTwo = xList.PushBack(2u);
    xList.PushFront(1u);
    Tolva_ListElt<unsigned>* pxThree = xList.PushBack(3u);
    xList.PushBack(4u);
    EXPECT_EQ(Items(xList), (std::vector<unsigned>{1, 2, 3, 4}));

    EXPECT_FALSE(xList.Remove(nullptr));
    EXPECT_TRUE(xList.Remove(pxTwo));
    EXPECT_EQ(Items(xList), (std::vector<unsigned>{1, 3, 4}));
    EXPECT_TRUE(xList.Remove(xList.GetHead()));
    // From {1, 3, 4} the head and then the tail go, leaving 3 as both ends for the next removal.
    EXPECT_TRUE(xList.Remove(xList.GetTail()));
    EXPECT_EQ(Items(xList), (std::vector<unsigned>{3}));
    EXPECT_TRUE(xList.Remove(pxThree));
    EXPECT_EQ(Items(xList), std::vector<unsigned>{});

    xList.PushBack(5u);
    xList.PushBack(6u);
    xList.Clear();
    EXPECT_EQ(Items(xList), std::vector<unsigned>{});
}

TEST(Tolva_LinkList, ElementsComeFromTheSupplyAndGoBackThroughTheReturn)
{
    g_iSupplied = g_iReturned = 0;
    {
        Tolva_LinkList<unsigned> xList(&Supply, &Return);
        xList.PushBack(1u);
        xList.PushBack(2u);
        xList.PushFront(0u);
        xList.Remove(xList.GetHead());
        EXPECT_EQ(g_iSupplied, 3);
        EXPECT_EQ(g_iReturned, 1);

        g_bSupplyExhausted = true;
        EXPECT_EQ(xList.PushBack(9u), nullptr);
        EXPECT_EQ(xList.PushFront(9u), nullptr);
        g_bSupplyExhausted = false;
        EXPECT_EQ(Items(xList), (std::vector<unsigned>{1, 2}));
    }
    // One element returned by Remove plus the two still listed.
    EXPECT_EQ(g_iReturned, 3);  // the destructor clears
}

}  // namespace tolva_linklist_test
