// The collection templates take their memory from the allocator they were
// given, give it all back, and change nothing when it runs dry.
#include "Tolva/Independent/Collections/Tolva_Collection_BinaryTree.h"
#include "Tolva/Independent/Collections/Tolva_Collection_HashTable.h"
#include "Tolva/Independent/Collections/Tolva_Collection_LinkedList.h"
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"
#include "Tolva/Independent/Core/Memory/Tolva_Allocator.h"

#include <gtest/gtest.h>

#include <string>

namespace tolva_collection_allocator_test
{

// Counts what it hands out; refuses everything once exhausted.
class CountingAllocator : public Tolva_Allocator
{
public:
    void* Allocate(unsigned int uSize) override
    {
        // A refusal leaves before the count is touched, so m_iLive stays equal to the blocks
        // handed out and not yet returned.
        if (m_bExhausted)
            return nullptr;
        ++m_iLive;
        return Tolva_Allocator::Allocate(uSize);
    }
    void Deallocate(void* pvBlock) override
    {
        // A null block was never counted, so it must not lower the count; it is still passed on to
        // the base.
        if (pvBlock)
            --m_iLive;
        Tolva_Allocator::Deallocate(pvBlock);
    }
    int m_iLive = 0;
    bool m_bExhausted = false;
};

TEST(Tolva_Collection_Allocator, VectorGrowsThroughItsAllocatorAndRefusesWhenItIsDry)
{
    CountingAllocator xAllocator;
    {
        Tolva_Collection_Vector<std::string> xVector(&xAllocator);
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(xVector.PushBack(std::string(40, char('a' + i))));
        // One block after four insertions: the elements share one storage block, and blocks
        // outgrown on the way have been returned. The strings' characters come from std::string's
        // own allocator and are not counted here.
        EXPECT_EQ(xAllocator.m_iLive, 1);

        xAllocator.m_bExhausted = true;
        std::string const xFifth(40, 'e');
        // Count and capacity are both 4, so one more element needs new storage. The refusal has to
        // come before anything moves, which the unchanged count, capacity and first element show
        // below.
        EXPECT_FALSE(xVector.PushBack(xFifth));
        EXPECT_EQ(xVector.InsertIndexReturningData(0, xFifth), nullptr);
        EXPECT_FALSE(xVector.Reserve(100));
        EXPECT_EQ(xVector.GetCount(), 4u);
        EXPECT_EQ(xVector.GetCapacity(), 4u);
        EXPECT_EQ(xVector[0], std::string(40, 'a'));
        xAllocator.m_bExhausted = false;
    }
    // The inner scope ends first, so the vector has given its block back while the allocator is
    // still alive.
    EXPECT_EQ(xAllocator.m_iLive, 0);
}

TEST(Tolva_Collection_Allocator, NodeCollectionsTakeNodesFromTheirAllocatorAndChangeNothingWhenItIsDry)
{
    CountingAllocator xAllocator;
    {
        Tolva_Collection_LinkedList<std::string> xList(&xAllocator);
        Tolva_Collection_BinaryTree<unsigned, std::string> xTree(&xAllocator);
        Tolva_Collection_HashTable<unsigned, std::string> xTable(8, &xAllocator);
        for (unsigned u = 0; u < 5; ++u)
        {
            xList.PushBack(std::string(30, 'x'));
            xTree.Insert(u, std::string(30, 'y'));
            xTable.Insert(u, std::string(30, 'z'));
        }
        // One node per entry: 5 entries in each of 3 collections make 15.
        EXPECT_EQ(xAllocator.m_iLive, 15);  // the table's buckets come from the heap

        xAllocator.m_bExhausted = true;
        EXPECT_EQ(xList.PushFront(std::string("no")), nullptr);
        EXPECT_EQ(xTree.InsertReturningNode(9, "no"), nullptr);
        EXPECT_FALSE(xTree.Insert(9, "no"));
        // A refused insertion answers a number at or above the bucket count, which no real bucket
        // has. With 8 buckets, key 9 would otherwise have answered 1.
        EXPECT_GE(xTable.InsertReturningBucket(9, "no"), xTable.GetBucketCount());
        EXPECT_EQ(xList.GetCount(), 5u);
        EXPECT_EQ(xTree.GetCount(), 5u);
        EXPECT_EQ(xTree.Find(9), nullptr);
        EXPECT_EQ(xTable.GetCount(), 5u);
        xAllocator.m_bExhausted = false;

        xList.EraseNode(xList.GetHead());
        xTree.Erase(0);
        xTable.Erase(0);
        // One node erased from each collection: 15 - 3 = 12. The destructors must return these 12
        // for the last check to reach 0.
        EXPECT_EQ(xAllocator.m_iLive, 12);
    }
    EXPECT_EQ(xAllocator.m_iLive, 0);
}

}  // namespace tolva_collection_allocator_test
