#include "Tolva/Independent/Collections/Tolva_HashTable.h"
#include "Tolva/Independent/Collections/Tolva_ManagedHashTable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <latch>
#include <map>
#include <random>
#include <thread>
#include <vector>

namespace tolva_hashtable_test
{

struct Item
{
    int iValue = 0;
};

// Six keys that share a home slot in a table of 8, so probing decides
// everything (the last one is never inserted first).
std::vector<uint32_t> CollidingKeys()
{
    std::vector<uint32_t> keys;
    uint32_t const home = Tolva_HashTable<Item>::HomeSlot(3, 8);
    for (uint32_t key = 3; keys.size() < 6; ++key)
        if (Tolva_HashTable<Item>::HomeSlot(key, 8) == home)
            keys.push_back(key);
    return keys;
}

TEST(Tolva_HashTable, HomeSlotsSpreadKeysThatDifferOnlyInHighBits)
{
    // Keys equal in their low bits must not all share one home slot.
    std::vector<bool> used(64, false);
    unsigned int distinct = 0;
    for (uint32_t i = 0; i < 64; ++i)
    {
        uint32_t const slot = Tolva_HashTable<Item>::HomeSlot(i << 20, 64);
        ASSERT_LT(slot, 64u);
        distinct += used[slot] ? 0 : 1;
        used[slot] = true;
    }
    EXPECT_GE(distinct, 32u);
}

TEST(Tolva_HashTable, InsertFindEraseWithCollidingKeys)
{
    std::vector<uint32_t> const kCollidingKeys = CollidingKeys();
    Tolva_HashTable<Item> table;
    Item items[5];
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(table.Insert(kCollidingKeys[i], &items[i]));
    EXPECT_EQ(table.GetCapacity(), 8u);
    EXPECT_FALSE(table.Insert(kCollidingKeys[2], &items[0]));   // present: refused, entry kept
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(table.Find(kCollidingKeys[i]), &items[i]);
    EXPECT_EQ(table.Find(kCollidingKeys[5]), nullptr);

    // Erasing from the middle of a probe chain keeps the later keys reachable.
    EXPECT_EQ(table.Erase(kCollidingKeys[1]), &items[1]);
    EXPECT_EQ(table.Erase(kCollidingKeys[1]), nullptr);
    EXPECT_EQ(table.Find(kCollidingKeys[1]), nullptr);
    EXPECT_EQ(table.Find(kCollidingKeys[3]), &items[3]);
    EXPECT_EQ(table.Find_NonThreadSafe(kCollidingKeys[4]), &items[4]);
    EXPECT_EQ(table.GetNumEntries(), 4u);
    // The deleted slot is reused.
    EXPECT_TRUE(table.Insert(kCollidingKeys[5], &items[1]));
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

TEST(Tolva_HashTable, ARunInsertsWhatSingleInsertsWouldAndCountsThem)
{
    // A run past the starting capacity grows the table inside one hold of
    // its lock; present keys, null values and the reserved key stay out.
    Tolva_HashTable<Item> table(8, true);
    std::vector<Item> items(40);
    std::vector<uint32_t> keys;
    std::vector<Item*> values;
    for (uint32_t i = 0; i < 40; ++i)
    {
        keys.push_back(i + 1000);
        values.push_back(&items[i]);
    }
    keys[5] = keys[4];
    values[6] = nullptr;
    keys[7] = 999;
    EXPECT_EQ(table.InsertRun(keys.data(), values.data(), 40), 37u);
    EXPECT_EQ(table.GetNumEntries(), 37u);
    EXPECT_EQ(table.Find(keys[4]), &items[4]);
    EXPECT_EQ(table.Find(1006), nullptr);
    EXPECT_EQ(table.Find(999), nullptr);
    EXPECT_EQ(table.Find(1039), &items[39]);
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

TEST(Tolva_HashTable, EmptyTablesAnswerNothing)
{
    // Before the first insert and after a reset, for the marker keys too.
    Tolva_HashTable<Item> table;
    Item item;
    for (int pass = 0; pass < 2; ++pass)
    {
        for (uint32_t key : {0u, 1u, 999u, 0xFFFFFFFFu})
        {
            EXPECT_EQ(table.Find(key), nullptr);
            EXPECT_EQ(table.Find_NonThreadSafe(key), nullptr);
            EXPECT_EQ(table.Erase(key), nullptr);
        }
        table.ClearSlot(0);
        EXPECT_FALSE(Tolva_HashTable_ConstIt<Item>(table).IsValid());
        EXPECT_EQ(table.GetCapacity(), 0u);
        EXPECT_EQ(table.GetNumEntries(), 0u);
        ASSERT_TRUE(table.Insert(0, &item));
        table.AcquireExclusive();
        table.Internal_Reset();
        table.ReleaseExclusive();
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

TEST(Tolva_HashTable, AValueWalkVisitsWhatTheIteratorVisitsInItsOrder)
{
    Tolva_HashTable<Item> table;
    auto walked = [&] {
        std::vector<Item*> values;
        table.ForEachValue([&](Item* item) { values.push_back(item); });
        return values;
    };
    auto iterated = [&] {
        std::vector<Item*> values;
        for (Tolva_HashTable_ConstIt<Item> it(table); it.IsValid(); it.Next())
            values.push_back(it.GetCurrent());
        return values;
    };
    EXPECT_TRUE(walked().empty());   // before the first insert
    std::vector<Item> items(40);
    for (uint32_t i = 0; i < 40; ++i)
        ASSERT_TRUE(table.Insert(i * 13 + 5, &items[i]));
    // Deleted slots among the live ones, then a grown array.
    for (uint32_t i = 0; i < 40; i += 3)
        ASSERT_EQ(table.Erase(i * 13 + 5), &items[i]);
    EXPECT_EQ(walked(), iterated());
    EXPECT_EQ(walked().size(), size_t(table.GetNumEntries()));
    uint32_t const capacity = table.GetCapacity();
    std::vector<Item> more(30);
    for (uint32_t i = 0; i < 30; ++i)
        ASSERT_TRUE(table.Insert(i * 17 + 100000, &more[i]));
    EXPECT_GT(table.GetCapacity(), capacity);
    EXPECT_EQ(walked(), iterated());
    // The walk lets go of the table: writers get in again.
    EXPECT_TRUE(table.Insert(7, &items[1]));
    table.Internal_Reset();
    EXPECT_TRUE(walked().empty());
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

// Counts what the table holds from its allocator; can be told to fail.
struct CountingAllocator
{
    static inline std::atomic<int64_t> s_iBytes{0};
    static inline std::atomic<int> s_iBlocks{0};
    static inline std::atomic<bool> s_bFail{false};

    static void* Allocate(size_t size)
    {
        if (s_bFail.load())
            return nullptr;
        auto* const block = static_cast<size_t*>(std::malloc(size + sizeof(size_t) * 2));
        block[0] = size;
        s_iBytes += int64_t(size);
        ++s_iBlocks;
        return block + 2;
    }
    static void Free(void* memory)
    {
        size_t* const block = static_cast<size_t*>(memory) - 2;
        s_iBytes -= int64_t(block[0]);
        --s_iBlocks;
        std::free(block);
    }
};

// Keys with fixed items: key i is only ever stored with &items[i]. Key 0 and
// 0xFFFFFFFF (the empty and deleted markers) are among them.
struct KeySet
{
    std::vector<uint32_t> keys;
    std::vector<Item> items;

    explicit KeySet(uint32_t count) : items(count)
    {
        keys.push_back(0);
        keys.push_back(0xFFFFFFFFu);
        for (uint32_t i = 2; i < count; ++i)
            keys.push_back(i * 2654435761u);
    }
    Item* ItemOf(size_t i) { return &items[i]; }
};

// Runs readers on other threads until the writer returns: each Find must
// answer null or the one pointer its key is stored with, and the keys in
// [0, alwaysPresent) must always be found. Every reader finishes one whole
// pass over the table as it was before the writer starts, and the writer is
// handed `awaitPass`, which returns once every reader has finished a whole
// pass begun after the call: a writer that pauses on it knows the readers
// have seen the table as it stands. Returns the wrong answers seen; the
// hits must come from those passes, never from scheduling luck.
template <class Writer>
int RunReadersAround(Tolva_HashTable<Item>& table, KeySet& set, size_t alwaysPresent, Writer&& writer)
{
    constexpr int kReaders = 3;
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::atomic<int64_t> hits{0};
    std::atomic<int64_t> passes[kReaders] = {};
    std::vector<std::thread> readers;
    for (int r = 0; r < kReaders; ++r)
    {
        readers.emplace_back([&, r] {
            do
            {
                int64_t found = 0;
                for (size_t i = size_t(r); i < set.keys.size(); i += 1 + size_t(r))
                {
                    Item* const value = table.Find(set.keys[i]);
                    if (value)
                        ++found;
                    if (value ? value != set.ItemOf(i) : i < alwaysPresent)
                        ++wrong;
                }
                hits += found;
                ++passes[r];
            } while (!stop.load());
        });
    }
    auto awaitPass = [&] {
        // A pass counted after the snapshot may have begun before it; the
        // one after that began after it.
        int64_t seen[kReaders];
        for (int r = 0; r < kReaders; ++r)
            seen[r] = passes[r].load();
        for (int r = 0; r < kReaders; ++r)
            while (passes[r].load() < seen[r] + 2)
                std::this_thread::yield();
    };
    for (int r = 0; r < kReaders; ++r)
        while (passes[r].load() < 1)
            std::this_thread::yield();
    writer(awaitPass);
    stop = true;
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_GT(hits.load(), 0);
    return wrong.load();
}

TEST(Tolva_HashTable, ConcurrentFindsDuringGrowthRebuildsAndErases)
{
    // The first 64 keys stay. A window of 3000 of the other keys is inserted
    // (the table doubles from 8 to 4096), then slides in waves: the oldest
    // 500 erased, 500 new ones inserted, which leaves deleted slots behind
    // and rebuilds the table in place again and again.
    KeySet set(4096);
    constexpr size_t kFixed = 64, kChurn = 4096 - kFixed, kWindow = 3000, kWave = 500;
    auto churn = [&](size_t n) { return kFixed + n % kChurn; };
    Tolva_HashTable<Item> table;
    for (size_t i = 0; i < kFixed; ++i)
        ASSERT_TRUE(table.Insert(set.keys[i], set.ItemOf(i)));
    int rebuilds = 0;
    size_t start = 0;
    int const wrong = RunReadersAround(table, set, kFixed, [&](auto&&) {
        for (size_t n = 0; n < kWindow; ++n)
            ASSERT_TRUE(table.Insert(set.keys[churn(n)], set.ItemOf(churn(n))));
        for (int wave = 0; wave < 40; ++wave, start += kWave)
        {
            for (size_t n = start; n < start + kWave; ++n)
                ASSERT_EQ(table.Erase(set.keys[churn(n)]), set.ItemOf(churn(n)));
            for (size_t n = start + kWindow; n < start + kWindow + kWave; ++n)
            {
                // An insert reuses at most one deleted slot; more gone is a rebuild.
                uint32_t const deletedBefore = table.GetNumDeleted();
                ASSERT_TRUE(table.Insert(set.keys[churn(n)], set.ItemOf(churn(n))));
                rebuilds += table.GetNumDeleted() + 1 < deletedBefore ? 1 : 0;
            }
        }
    });
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(rebuilds, 10);
    EXPECT_EQ(table.GetCapacity(), 4096u);
    ASSERT_EQ(table.GetNumEntries(), kFixed + kWindow);
    for (size_t n = 0; n < kChurn; ++n)
    {
        bool const present = (n + kChurn - start % kChurn) % kChurn < kWindow;
        ASSERT_EQ(table.Find(set.keys[churn(n)]), present ? set.ItemOf(churn(n)) : nullptr);
    }
}

TEST(Tolva_HashTable, ConcurrentFindsAcrossResetsAndWalkerDeletes)
{
    // Each cycle fills the table from empty (growing through arrays kept
    // from the cycle before), deletes half of it with a walker, then resets.
    KeySet set(1024);
    Tolva_HashTable<Item> table;
    int const wrong = RunReadersAround(table, set, 0, [&](auto&& awaitPass) {
        for (int cycle = 0; cycle < 30; ++cycle)
        {
            for (size_t i = 0; i < set.keys.size(); ++i)
                ASSERT_TRUE(table.Insert(set.keys[i], set.ItemOf(i)));
            // The table starts each cycle empty and ends it empty: let the
            // readers see it full once, or they may find nothing at all.
            if (cycle == 0)
                awaitPass();
            {
                Tolva_HashTable_It<Item> it(table);
                while (it.IsValid())
                {
                    if ((it.GetCurrent() - set.items.data()) % 2)
                        it.DeleteCurrent();
                    else
                        it.Next();
                }
            }
            ASSERT_EQ(table.GetNumEntries(), set.keys.size() / 2);
            table.AcquireExclusive();
            table.Internal_Reset();
            table.ReleaseExclusive();
        }
    });
    EXPECT_EQ(wrong, 0);
}

TEST(Tolva_HashTable, TwoWalkersDeleteWhileReadersFind)
{
    KeySet set(2048);
    Tolva_HashTable<Item> table;
    for (size_t i = 0; i < set.keys.size(); ++i)
        ASSERT_TRUE(table.Insert(set.keys[i], set.ItemOf(i)));
    int const wrong = RunReadersAround(table, set, 0, [&](auto&&) {
        // Each walker deletes its own half; the keys a walker reports must
        // be the keys its pointers are stored under.
        std::atomic<int> mismatched{0};
        auto walker = [&](size_t parity) {
            Tolva_HashTable_It<Item> it(table);
            while (it.IsValid())
            {
                size_t const i = size_t(it.GetCurrent() - set.items.data());
                if (set.keys[i] != it.GetKey())
                    ++mismatched;
                if (i % 2 == parity)
                    it.DeleteCurrent();
                else
                    it.Next();
            }
        };
        std::thread other(walker, size_t(1));
        walker(0);
        other.join();
        EXPECT_EQ(mismatched.load(), 0);
    });
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(table.GetNumEntries(), 0u);
    EXPECT_EQ(table.GetNumDeleted(), set.keys.size());
    for (uint32_t key : set.keys)
        ASSERT_EQ(table.Find(key), nullptr);
}

TEST(Tolva_HashTable, KeepsAtMostOneArrayOfEachCapacity)
{
    CountingAllocator::s_iBytes = 0;
    CountingAllocator::s_iBlocks = 0;
    {
        Tolva_HashTable<Item, CountingAllocator> table;
        std::vector<Item> items(1000);
        auto fill = [&] {
            for (uint32_t i = 0; i < 1000; ++i)
                ASSERT_TRUE(table.Insert(i + 1, &items[i]));
        };
        fill();
        ASSERT_EQ(table.GetCapacity(), 2048u);
        // Arrays of 8 ... 2048 slots: less than twice the live one.
        int64_t const held = CountingAllocator::s_iBytes.load();
        EXPECT_EQ(CountingAllocator::s_iBlocks.load(), 9);
        EXPECT_LT(held, int64_t(2 * 2048 * sizeof(Tolva_HashTable<Item>::Slot) + 9 * 64));

        // Reset and refill reuse them; so do the in-place rebuilds.
        for (int cycle = 0; cycle < 5; ++cycle)
        {
            table.AcquireExclusive();
            table.Internal_Reset();
            table.ReleaseExclusive();
            EXPECT_EQ(table.Find(1), nullptr);
            fill();
        }
        for (int round = 0; round < 50; ++round)
        {
            for (uint32_t i = 0; i < 300; ++i)
                ASSERT_EQ(table.Erase(i + 1), &items[i]);
            for (uint32_t i = 0; i < 300; ++i)
                ASSERT_TRUE(table.Insert(i + 1, &items[i]));
        }
        EXPECT_EQ(CountingAllocator::s_iBytes.load(), held);
        EXPECT_EQ(table.GetCapacity(), 2048u);
        for (uint32_t i = 0; i < 1000; ++i)
            ASSERT_EQ(table.Find(i + 1), &items[i]);
    }
    EXPECT_EQ(CountingAllocator::s_iBytes.load(), 0);
    EXPECT_EQ(CountingAllocator::s_iBlocks.load(), 0);
}

TEST(Tolva_HashTable, WithoutMemoryInsertsAreRefusedAndEntriesKept)
{
    Tolva_HashTable<Item, CountingAllocator> table;
    std::vector<Item> items(7);
    CountingAllocator::s_bFail = true;
    EXPECT_FALSE(table.Insert(1, &items[0]));   // no first array
    EXPECT_EQ(table.GetCapacity(), 0u);
    CountingAllocator::s_bFail = false;
    for (uint32_t i = 0; i < 6; ++i)
        ASSERT_TRUE(table.Insert(i + 1, &items[i]));
    CountingAllocator::s_bFail = true;
    EXPECT_FALSE(table.Insert(100, &items[6]));   // 6 of 8 in use: needs to grow
    EXPECT_EQ(table.GetCapacity(), 8u);
    // An eighth deleted asks for a rebuild; without memory for it the deleted
    // slot stays and the insert still goes in.
    EXPECT_EQ(table.Erase(1), &items[0]);
    EXPECT_TRUE(table.Insert(100, &items[6]));
    EXPECT_EQ(table.GetNumDeleted(), 1u);
    CountingAllocator::s_bFail = false;
    for (uint32_t i = 1; i < 6; ++i)
        EXPECT_EQ(table.Find(i + 1), &items[i]);
    EXPECT_EQ(table.Find(100), &items[6]);
    EXPECT_EQ(table.Find(1), nullptr);
}

// ---------------------------------------------------------------------------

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

struct CountsDestruction
{
    static inline std::atomic<int> s_iDestroyed{0};
    ~CountsDestruction() { ++s_iDestroyed; }
};

TEST(Tolva_ManagedHashTable, TwoWalkersDeletingTheSameEntriesDestroyEachObjectOnce)
{
    constexpr uint32_t kEntries = 64;
    CountsDestruction::s_iDestroyed = 0;
    Tolva_ManagedHashTable<CountsDestruction> table(8, 4);
    for (uint32_t key = 1; key <= kEntries; ++key)
        ASSERT_NE(table.Insert(key), nullptr);

    // Both walkers stand on the first entry before either deletes, so the
    // first entry is always deleted twice over; the rest race freely.
    std::latch bothOnFirst(2);
    std::atomic<int> removed{0};
    auto walker = [&] {
        Tolva_ManagedHashTable<CountsDestruction>::It it(table);
        bothOnFirst.arrive_and_wait();
        while (it.IsValid())
            removed += it.DeleteCurrent() ? 1 : 0;
    };
    std::thread other(walker);
    walker();
    other.join();

    EXPECT_EQ(removed.load(), int(kEntries));
    EXPECT_EQ(CountsDestruction::s_iDestroyed.load(), int(kEntries));
    EXPECT_EQ(table.GetNumEntries(), 0u);
    EXPECT_EQ(table.GetTable().GetNumDeleted(), kEntries);
}

}  // namespace tolva_hashtable_test
