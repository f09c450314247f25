#include "Tolva/Independent/Collections/Tolva_HashTable.h"
#include "Tolva/Independent/Collections/Tolva_ManagedHashTable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <random>
#include <thread>
#include <vector>

namespace
{
struct Item
{
    int iValue = 0;
};

// Keys that share a home slot in a table of 8, so probing decides everything.
constexpr uint32_t kCollidingKeys[] = {3, 11, 19, 27, 35};
}

TEST(Tolva_HashTable, InsertFindEraseWithCollidingKeys)
{
    Tolva_HashTable<Item> table;
    Item items[5];
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(table.Insert(kCollidingKeys[i], &items[i]));
    EXPECT_EQ(table.GetCapacity(), 8u);
    EXPECT_FALSE(table.Insert(19, &items[0]));   // present: refused, entry kept
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(table.Find(kCollidingKeys[i]), &items[i]);
    EXPECT_EQ(table.Find(43), nullptr);

    // Erasing from the middle of a probe chain keeps the later keys reachable.
    EXPECT_EQ(table.Erase(11), &items[1]);
    EXPECT_EQ(table.Erase(11), nullptr);
    EXPECT_EQ(table.Find(11), nullptr);
    EXPECT_EQ(table.Find(27), &items[3]);
    EXPECT_EQ(table.Find_NonThreadSafe(35), &items[4]);
    EXPECT_EQ(table.GetNumEntries(), 4u);
    // The deleted slot is reused.
    EXPECT_TRUE(table.Insert(43, &items[1]));
    EXPECT_EQ(table.GetNumDeleted(), 0u);
}

TEST(Tolva_HashTable, AnyKeyIsStorableAndNullValuesAreRefused)
{
    Tolva_HashTable<Item> table;
    Item zero, deleted;
    EXPECT_TRUE(table.Insert(0, &zero));
    EXPECT_TRUE(table.Insert(0xFFFFFFFFu, &deleted));
    EXPECT_EQ(table.Find(0), &zero);
    EXPECT_EQ(table.Find(0xFFFFFFFFu), &deleted);
    EXPECT_FALSE(table.Insert(5, nullptr));
    EXPECT_EQ(table.Erase(0), &zero);
    EXPECT_EQ(table.Find(0xFFFFFFFFu), &deleted);
}

TEST(Tolva_HashTable, DoublesAtThreeQuartersFull)
{
    Tolva_HashTable<Item> table;
    std::vector<Item> items(100);
    EXPECT_EQ(table.GetCapacity(), 0u);   // nothing allocated before the first insert
    uint32_t capacityBefore = 0;
    for (uint32_t i = 0; i < 100; ++i)
    {
        capacityBefore = table.GetCapacity();
        ASSERT_TRUE(table.Insert(i * 2654435761u, &items[i]));
        if (capacityBefore && table.GetCapacity() != capacityBefore)
        {
            // Growth happens on the insert that finds the table 3/4 full.
            EXPECT_EQ(table.GetCapacity(), capacityBefore * 2);
            EXPECT_EQ(i, capacityBefore - capacityBefore / 4);
        }
    }
    EXPECT_EQ(table.GetCapacity(), 256u);
    for (uint32_t i = 0; i < 100; ++i)
        ASSERT_EQ(table.Find(i * 2654435761u), &items[i]);
}

TEST(Tolva_HashTable, RebuildsWhenAnEighthIsDeleted)
{
    Tolva_HashTable<Item> table(64);
    std::vector<Item> items(40);
    for (uint32_t i = 0; i < 40; ++i)
        table.Insert(i + 1, &items[i]);
    for (uint32_t i = 0; i < 8; ++i)
        table.Erase(i + 1);
    EXPECT_EQ(table.GetNumDeleted(), 8u);
    Item extra;
    ASSERT_TRUE(table.Insert(1000, &extra));
    EXPECT_EQ(table.GetCapacity(), 64u);   // same size, deleted slots gone
    EXPECT_EQ(table.GetNumDeleted(), 0u);
    for (uint32_t i = 8; i < 40; ++i)
        ASSERT_EQ(table.Find(i + 1), &items[i]);
    EXPECT_EQ(table.Find(1000), &extra);
}

TEST(Tolva_HashTable, RandomChurnMatchesAReferenceMap)
{
    Tolva_HashTable<Item> table;
    std::map<uint32_t, Item*> reference;
    std::vector<Item> items(512);
    std::mt19937 random(7);
    for (int step = 0; step < 50000; ++step)
    {
        uint32_t const key = random() % 700;   // small key space: many hits and collisions
        Item* const value = &items[random() % items.size()];
        if (random() % 2)
        {
            bool const fresh = reference.find(key) == reference.end();
            ASSERT_EQ(table.Insert(key, value), fresh);
            if (fresh)
                reference[key] = value;
        }
        else
        {
            auto it = reference.find(key);
            ASSERT_EQ(table.Erase(key), it == reference.end() ? nullptr : it->second);
            if (it != reference.end())
                reference.erase(it);
        }
    }
    ASSERT_EQ(table.GetNumEntries(), reference.size());
    for (uint32_t key = 0; key < 700; ++key)
    {
        auto it = reference.find(key);
        ASSERT_EQ(table.Find(key), it == reference.end() ? nullptr : it->second);
    }
}

TEST(Tolva_HashTable, Key999CanBeReservedForNoEntity)
{
    Tolva_HashTable<Item> table(8, true);
    Item item;
    EXPECT_FALSE(table.Insert(999, &item));
    EXPECT_EQ(table.Find(999), nullptr);
    EXPECT_TRUE(table.Insert(998, &item));
    Tolva_HashTable<Item> plain;
    EXPECT_TRUE(plain.Insert(999, &item));
    EXPECT_EQ(plain.Find(999), &item);
}

TEST(Tolva_HashTable, IteratorsWalkAndDeleteCurrent)
{
    Tolva_HashTable<Item> table;
    std::vector<Item> items(20);
    for (uint32_t i = 0; i < 20; ++i)
    {
        items[i].iValue = int(i);
        table.Insert(i * 7 + 1, &items[i]);
    }
    {
        Tolva_HashTable_It<Item> it(table);
        while (it.IsValid())
        {
            if (it.GetCurrent()->iValue % 2)
                it.DeleteCurrent();
            else
                it.Next();
        }
    }
    EXPECT_EQ(table.GetNumEntries(), 10u);
    int visited = 0;
    for (Tolva_HashTable_ConstIt<Item> it(table); it.IsValid(); it.Next())
    {
        EXPECT_EQ(it.GetCurrent()->iValue % 2, 0);
        EXPECT_EQ(it.GetKey(), uint32_t(it.GetCurrent()->iValue) * 7 + 1);
        ++visited;
    }
    EXPECT_EQ(visited, 10);
    // Writers can get in again once the walkers are gone.
    EXPECT_TRUE(table.Insert(5000, &items[1]));
}

TEST(Tolva_HashTable, ResetEmptiesAndFreesTheSlots)
{
    Tolva_HashTable<Item> table(16);
    Item item;
    table.Insert(1, &item);
    table.AcquireExclusive();
    table.Internal_Reset();
    table.ReleaseExclusive();
    EXPECT_EQ(table.GetCapacity(), 0u);
    EXPECT_EQ(table.Find(1), nullptr);
    EXPECT_TRUE(table.Insert(1, &item));
    EXPECT_EQ(table.GetCapacity(), 16u);
}

TEST(Tolva_HashTable, ReadersRunWhileAWriterGrowsTheTable)
{
    // Readers look up keys that are always present while one writer keeps
    // inserting (forcing rebuilds); a reader must never see a present key
    // missing or a wrong pointer.
    Tolva_HashTable<Item> table;
    std::vector<Item> items(4000);
    for (uint32_t i = 0; i < 64; ++i)
        table.Insert(i + 1, &items[i]);
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    auto reader = [&] {
        while (!stop.load())
            for (uint32_t i = 0; i < 64; ++i)
                if (table.Find(i + 1) != &items[i])
                    ++wrong;
    };
    std::thread r1(reader), r2(reader);
    for (uint32_t i = 64; i < 4000; ++i)
        table.Insert(i + 1, &items[i]);
    stop = true;
    r1.join();
    r2.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(table.GetNumEntries(), 4000u);
}

// ---------------------------------------------------------------------------

namespace
{
struct LiveCount
{
    static inline int s_iLive = 0;
    LiveCount() { ++s_iLive; }
    ~LiveCount() { --s_iLive; }
};

// No constructor of its own: the table's value-initialisation zeroes iValue.
struct Counted
{
    int iValue;
    double fPayload[3];
    LiveCount xLive;
};
}

TEST(Tolva_ManagedHashTable, OwnsZeroedObjectsAndDestroysThem)
{
    LiveCount::s_iLive = 0;
    {
        Tolva_ManagedHashTable<Counted> table(8, 4);
        Counted* const first = table.Insert(10);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->iValue, 0);
        first->iValue = 5;
        EXPECT_EQ(table.Insert(10), nullptr);   // present: the new object goes back
        EXPECT_EQ(LiveCount::s_iLive, 1);
        EXPECT_EQ(table.Find(10)->iValue, 5);
        for (uint32_t key = 11; key < 30; ++key)
            ASSERT_NE(table.Insert(key), nullptr);
        EXPECT_EQ(LiveCount::s_iLive, 20);
        EXPECT_TRUE(table.Erase(12));
        EXPECT_FALSE(table.Erase(12));
        EXPECT_EQ(LiveCount::s_iLive, 19);

        {
            Tolva_ManagedHashTable<Counted>::It it(table);
            while (it.IsValid())
            {
                if (it.GetKey() % 2)
                    it.DeleteCurrent();
                else
                    it.Next();
            }
        }
        EXPECT_EQ(LiveCount::s_iLive, int(table.GetNumEntries()));
        table.Reset();
        EXPECT_EQ(LiveCount::s_iLive, 0);
        EXPECT_EQ(table.Find(10), nullptr);
        EXPECT_NE(table.Insert(10), nullptr);
    }
    EXPECT_EQ(LiveCount::s_iLive, 0);
}
