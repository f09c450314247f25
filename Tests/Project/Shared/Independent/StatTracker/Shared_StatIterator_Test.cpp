// The walks over the statistics store: statistics, level values,
// per-attribute values (with and without a filter) and a bag's attributes
// followed by the global ones.
#include "Project/Shared/Independent/StatTracker/Shared_StatIterator.h"

#include "Tests/Project/Shared/Independent/StatTracker/Shared_StatTracker_TestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace shared_statiterator_test
{
using namespace shared_stattracker_testfixture;
// Drives the iterators over the static statistics store and checks what they visit and in which
// order. Tests that need statistics describe them before Start, send kills that change the values
// at once, then copy each walk into a vector to compare as a whole. The iterators build on one
// another: a statistic iterator feeds the per-level and per-attribute walks, and a level iterator
// feeds a per-attribute walk in turn. The last test leaves statistics aside and walks a bag
// together with the store's global attributes.
typedef Shared_StatTracker S;
typedef Shared_StatTracker_EventAttributeData Bag;

int Ev(char const* sz) { return static_cast<int>(H(sz)); }

Tolva_Value V(int i)
{
    Tolva_Value xValue;
    xValue.SetValue(i);
    return xValue;
}

// Attributes are added in the order given, which matters when ids share a bucket. Passing true
// brings the keys up to date with each addition.
Bag MakeBag(std::vector<std::pair<unsigned int, int>> const& axAttributes)
{
    Bag xBag;
    for (auto const& x : axAttributes)
        xBag.AddAttribute(x.first, V(x.second), true);
    return xBag;
}

class Shared_StatIteratorTest : public StatTrackerFixture
{
protected:
    // Kills counts per weapon (7) and per weapon and range (7, 8).
    void StartKills()
    {
        // A kill with both attributes raises two entries, so {7=1, 8=100} counts under (7=1) and
        // under (7=1, 8=100). A kill with attribute 7 alone raises only the first kind, and the
        // level test relies on that.
        Stat("Kills", {{"Event", Ev("Kill")},
                       {"TrackingType.Current", 0},
                       {"TrackingType.Total", 0},
                       {"TrackingType.Level", 0},
                       {"RecordPerAttribute", 7},
                       {"RecordPerAttribute2", 7},
                       {"RecordPerAttribute2.1", 8}});
        Stat("Deaths", {{"Event", Ev("Death")}, {"TrackingType.Total", 0}});
        Start();
    }
    static void Kill(std::vector<std::pair<unsigned int, int>> const& axAttributes)
    {
        // The immediate call changes the values before it returns, so the tests can walk them
        // without an Update.
        S::HandleEventImmediate(H("Kill"), 1, MakeBag(axAttributes));
    }
};

TEST_F(Shared_StatIteratorTest, StatisticsInTableOrder)
{
    {
        // Nothing has been described yet, so the walk is done from the start and its getters
        // answer null. A per-attribute walk built from such an iterator must be done as well.
        Shared_StatIterator xEmpty;
        EXPECT_TRUE(xEmpty.IsDone());
        EXPECT_EQ(nullptr, xEmpty.GetStatistic());
        Shared_StatIterator_ByAttribute xNone(xEmpty, true);
        EXPECT_TRUE(xNone.IsDone());
        EXPECT_EQ(nullptr, xNone.GetValue());
    }
    StartKills();
    std::vector<unsigned int> auSeen;
    for (Shared_StatIterator xIt; !xIt.IsDone(); xIt.Next())
        auSeen.push_back(xIt.GetStatistic()->GetStatHash());
    EXPECT_EQ((std::vector<unsigned int>{H("Kills"), H("Deaths")}), auSeen);
}

TEST_F(Shared_StatIteratorTest, PerAttributeValuesAllAndFiltered)
{
    StartKills();
    Kill({{7, 1}, {8, 100}});
    Kill({{7, 2}, {8, 100}});
    Kill({{7, 1}, {8, 200}});
    // Entries in the order they were made: (7=1), (7=1, 8=100), (7=2), (7=2, 8=100), (7=1, 8=200).
    Shared_StatIterator xIt;
    ASSERT_EQ(H("Kills"), xIt.GetStatistic()->GetStatHash());
    std::vector<std::pair<unsigned int, int>> axAll;
    // False walks the total values and true the current ones. The first entry is 2 because the
    // first and third kills share 7=1; the third kill therefore makes only one new entry, for
    // range 200.
    for (Shared_StatIterator_ByAttribute xBy(xIt, false); !xBy.IsDone(); xBy.Next())
        axAll.emplace_back(xBy.GetBag()->GetCount(), xBy.GetValue()->GetInt());
    EXPECT_EQ((std::vector<std::pair<unsigned int, int>>{{1, 2}, {2, 1}, {1, 1}, {2, 1}, {2, 1}}), axAll);

    // The filter is the first key of the bags that hold attributes 7 and 8.
    unsigned int const uPairKey = MakeBag({{7, 0}, {8, 0}}).GetFirstKey();
    // First keys depend on the attribute ids and not on the values, so a bag of zeros gives the
    // key for every 7 and 8 pair. The entries with attribute 7 alone are skipped, which also keeps
    // GetAttributeData(8) from being null.
    std::vector<int> aiRanges;
    for (Shared_StatIterator_ByAttribute xBy(xIt, true, uPairKey); !xBy.IsDone(); xBy.Next())
        aiRanges.push_back(xBy.GetBag()->GetAttributeData(8)->GetInt());
    EXPECT_EQ((std::vector<int>{100, 100, 200}), aiRanges);

    // This form takes the value to walk directly, without a statistic iterator.
    Shared_StatIterator_ByAttribute xNoMatch(xIt.GetStatistic()->GetTotal(), 12345u);
    EXPECT_TRUE(xNoMatch.IsDone());
    EXPECT_EQ(nullptr, xNoMatch.GetBag());
    xNoMatch.Next(); // harmless when done
    EXPECT_TRUE(xNoMatch.IsDone());

    // A new level resets the current values only.
    S::SetCurrentLevel(H("Level1"));
    EXPECT_TRUE(Shared_StatIterator_ByAttribute(xIt, true).IsDone());
    EXPECT_FALSE(Shared_StatIterator_ByAttribute(xIt, false).IsDone());
}

TEST_F(Shared_StatIteratorTest, LevelValuesByLevelHash)
{
    StartKills();
    char const* const aszLevels[] = {"Level1", "Level2", "Level3"};
    for (unsigned int u = 0; u < 3; ++u)
    {
        S::SetCurrentLevel(H(aszLevels[u]));
        // Level1 gets weapon 0, Level2 weapons 0 and 1, Level3 weapons 0, 1 and 2, so each kill
        // makes an entry of its own within its level.
        for (unsigned int k = 0; k <= u; ++k)
            Kill({{7, static_cast<int>(k)}});
        S::EndCurrentLevel(true);
    }
    std::vector<unsigned int> auWant = {H("Level1"), H("Level2"), H("Level3")};
    // Levels come in ascending order of their hash and not in the order played, so the expected
    // list is sorted.
    std::sort(auWant.begin(), auWant.end());
    Shared_StatIterator xIt;
    std::vector<unsigned int> auLevels;
    for (Shared_StatIterator_ByLevel xLevel(xIt); !xLevel.IsDone(); xLevel.Next())
    {
        auLevels.push_back(xLevel.GetLevelHash());
        unsigned int uKills = 0, uEntries = 0;
        for (Shared_StatIterator_ByAttribute xBy(xLevel); !xBy.IsDone(); xBy.Next())
        {
            uKills += static_cast<unsigned int>(xBy.GetValue()->GetInt());
            ++uEntries;
        }
        // Level n (1 to 3) had n kills of n weapons.
        int const iKills = S::GetLevelStatisticAsInt(xLevel.GetLevelHash(), H("Kills"), 0);
        // Each entry holds 1, so the sum and the number of entries both equal the level's plain
        // value: for Level3, 1 + 1 + 1 = 3 from 3 entries.
        EXPECT_EQ(static_cast<unsigned int>(iKills), uKills);
        EXPECT_EQ(static_cast<unsigned int>(iKills), uEntries);
    }
    EXPECT_EQ(auWant, auLevels);
    // A statistic without levels, and none at all.
    xIt.Next();
    // Deaths tracks a total only, so it has no levels to walk.
    EXPECT_TRUE(Shared_StatIterator_ByLevel(xIt).IsDone());
    Shared_StatIterator_ByLevel xNone(nullptr);
    EXPECT_TRUE(xNone.IsDone());
    EXPECT_EQ(0u, xNone.GetLevelHash());
    EXPECT_EQ(nullptr, xNone.GetStatistic());
}

TEST_F(Shared_StatIteratorTest, AttributesOfTheBagThenTheGlobals)
{
    Start();
    auto Walk = [](Bag const& xBag) {
        std::vector<std::pair<unsigned int, int>> axSeen;
        for (Shared_AttributeIterator xIt(xBag); !xIt.IsDone(); xIt.Next())
            axSeen.emplace_back(xIt.GetData().m_uID, xIt.GetData().m_pxValue->GetInt());
        return axSeen;
    };
    typedef std::vector<std::pair<unsigned int, int>> Seen;
    EXPECT_EQ(Seen{}, Walk(Bag()));
    Bag const xEmpty;
    Shared_AttributeIterator xDone(xEmpty);
    // When the walk is done the data is still readable, but its value pointer is null.
    EXPECT_EQ(nullptr, xDone.GetData().m_pxValue);
    // Table order: buckets by id modulo 32, the newest first in a bucket.
    Bag const xBag = MakeBag({{33, 1}, {1, 2}, {5, 3}, {40, 4}});
    // Ids 33 and 1 both fall in bucket 1, and 1 was added later, so it comes first. Id 5 is in
    // bucket 5 and 40 in bucket 8.
    EXPECT_EQ((Seen{{1, 2}, {33, 1}, {5, 3}, {40, 4}}), Walk(xBag));
    S::AddGlobalAttribute(2, V(20));
    S::AddGlobalAttribute(5, V(50)); // also in the bag: both come
    // The walk doesn't merge equal ids: attribute 5 appears with the bag's 3 and again with the
    // global 50.
    EXPECT_EQ((Seen{{1, 2}, {33, 1}, {5, 3}, {40, 4}, {2, 20}, {5, 50}}), Walk(xBag));
    EXPECT_EQ((Seen{{2, 20}, {5, 50}}), Walk(Bag()));
}

} // namespace shared_statiterator_test
