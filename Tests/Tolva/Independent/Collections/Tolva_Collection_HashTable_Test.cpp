/*
 * Pins down how the hash table picks a bucket, chains entries and refuses keys, since the tests
 * compare exact bucket numbers and walking order. Insertions that answer a bucket signal refusal
 * with a number not below the bucket count. Walk copies the entries in iterator order, which makes
 * the chain order visible to the tests.
 */
#include "Tolva/Independent/Collections/Tolva_Collection_HashTable.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>
#include <vector>

namespace tolva_collection_hashtable_test
{

// The pair's types are taken from what the iterator answers, stripped of references and const, so
// the result holds copies that outlive changes to the table.
template <typename TTable>
auto Walk(TTable const& xTable)
{
    std::vector<std::pair<typename std::decay_t<decltype(xTable.Begin().GetKey())>,
                          typename std::decay_t<decltype(xTable.Begin().GetValue())>>>
        axEntries;
    for (auto xIt = xTable.Begin(); xIt.IsValid(); xIt.Next())
        axEntries.emplace_back(xIt.GetKey(), xIt.GetValue());
    return axEntries;
}

TEST(Tolva_Collection_HashTable, BucketIsTheKeyMaskedByTheBucketCount)
{
    struct Case
    {
        int iKey;
        unsigned uBucket;
    };
    // Signed keys use their absolute value.
    Case const axCases[] = {{0, 0}, {5, 5}, {13, 5}, {-5, 5}, {-13, 5}, {INT_MIN, 0}, {INT_MAX, 7}};
    Tolva_Collection_HashTable<int, int> xSigned(8);
    for (Case const& xCase : axCases)
        EXPECT_EQ(xSigned.InsertReturningBucket(xCase.iKey, 1), xCase.uBucket) << xCase.iKey;

    Tolva_Collection_HashTable<unsigned, int> xUnsigned(8);
    // An unsigned key is masked as it is: the low bits of 0xFFFFFFFB give 3. Taken as the signed
    // value -5 it would land in bucket 5.
    EXPECT_EQ(xUnsigned.InsertReturningBucket(0xFFFFFFFBu, 1), 3u);

    // Bucket counts are powers of two.
    Tolva_Collection_HashTable<unsigned, int> xRounded(100);
    EXPECT_EQ(xRounded.GetBucketCount(), 128u);
}

TEST(Tolva_Collection_HashTable, PresentKeyOrNoBucketsRefusesAndKeepsTheStoredEntry)
{
    Tolva_Collection_HashTable<unsigned, int> xTable(16);
    // 33 & 15 = 1.
    EXPECT_EQ(xTable.InsertReturningBucket(33, 1), 1u);
    EXPECT_GE(xTable.InsertReturningBucket(33, 2), xTable.GetBucketCount());
    EXPECT_FALSE(xTable.Insert(33, 3));
    ASSERT_NE(xTable.Find(33), nullptr);
    EXPECT_EQ(*xTable.Find(33), 1);
    EXPECT_EQ(xTable.GetCount(), 1u);

    Tolva_Collection_HashTable<unsigned, int> xNoBuckets;
    EXPECT_GE(xNoBuckets.InsertReturningBucket(1, 1), xNoBuckets.GetBucketCount());
    EXPECT_EQ(xNoBuckets.Find(1), nullptr);
    EXPECT_FALSE(xNoBuckets.Erase(1));
}

TEST(Tolva_Collection_HashTable, IteratesBucketsInOrderWithNewestFirstInEachChain)
{
    Tolva_Collection_HashTable<unsigned, char> xTable(4);
    xTable.Insert(1, 'a');
    xTable.Insert(5, 'b');
    xTable.Insert(0, 'c');
    xTable.Insert(9, 'd');
    xTable.Insert(3, 'e');
    // Keys 1, 5 and 9 share bucket 1 (mask 3) and come out as 9, 5, 1, because a new entry goes to
    // the front of its chain.
    EXPECT_EQ(Walk(xTable), (std::vector<std::pair<unsigned, char>>{{0, 'c'}, {9, 'd'}, {5, 'b'}, {1, 'a'}, {3, 'e'}}));

    // Key 5 sits in the middle of its chain, so 9 has to be linked on to 1.
    EXPECT_TRUE(xTable.Erase(5));
    EXPECT_FALSE(xTable.Erase(5));
    EXPECT_EQ(Walk(xTable), (std::vector<std::pair<unsigned, char>>{{0, 'c'}, {9, 'd'}, {1, 'a'}, {3, 'e'}}));

    xTable.Clear();
    EXPECT_EQ(xTable.GetCount(), 0u);
    EXPECT_EQ(xTable.GetBucketCount(), 4u);
    // Clear drops the entries but keeps the buckets, so the table can be filled again at once: 6 &
    // 3 = 2.
    EXPECT_EQ(xTable.InsertReturningBucket(6, 'f'), 2u);
}

TEST(Tolva_Collection_HashTable, ErasingWhileWalkingVisitsEveryEntryOnce)
{
    Tolva_Collection_HashTable<unsigned, unsigned> xTable(4);
    for (unsigned u = 0; u < 20; ++u)
        xTable.Insert(u, u);
    std::vector<unsigned> auVisited;
    // The loop header has no step, because Erase moves the iterator on to the next entry itself;
    // calling Next after it would skip one.
    for (auto xIt = xTable.Begin(); xIt.IsValid();)
    {
        auVisited.push_back(xIt.GetKey());
        if (xIt.GetKey() % 3 != 0)
            xTable.Erase(xIt);
        else
            xIt.Next();
    }
    EXPECT_EQ(auVisited.size(), 20u);
    EXPECT_EQ(xTable.GetCount(), 7u);  // 0, 3, ..., 18
    for (unsigned u = 0; u < 20; ++u)
        EXPECT_EQ(xTable.Find(u) != nullptr, u % 3 == 0) << u;
}

}  // namespace tolva_collection_hashtable_test
