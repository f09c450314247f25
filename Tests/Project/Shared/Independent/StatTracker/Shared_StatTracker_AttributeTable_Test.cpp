// A statistic's per-attribute table: lookups below and above the scan limit,
// values that stay put while entries are added, and the kept bags of
// per-attribute records.
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_AttributeTable.h"

#include "Tests/Project/Shared/Independent/StatTracker/Shared_StatTracker_TestFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace shared_stattracker_attributetable_test
{
using namespace shared_stattracker_testfixture;
typedef Shared_StatTracker_EventAttributeData Bag;

Tolva_Value V(int i)
{
    Tolva_Value xValue;
    xValue.SetValue(i);
    return xValue;
}

TEST(Shared_StatTracker_AttributeTableTest, FindsEveryEntryAtAnySize)
{
    Shared_StatTracker_AttributeTable xTable;
    EXPECT_EQ(nullptr, xTable.Find(Bag(1u, 0).GetHash()));
    std::vector<Tolva_Value const*> apxValues;
    // Values below 65: the name hash folds the bytes 'A'-'Z', so bags of 65
    // and 97 are one key.
    for (int i = 0; i < 60; ++i)
    {
        Bag const xBag(1u, i);
        ASSERT_EQ(nullptr, xTable.Find(xBag.GetHash())) << i;
        apxValues.push_back(&xTable.Add(xBag, V(i * 10)));
        // Every entry so far, whether scanned or indexed, and where it was made.
        for (int k = 0; k <= i; ++k)
        {
            Tolva_Value const* pxValue = xTable.Find(Bag(1u, k).GetHash());
            ASSERT_EQ(apxValues[static_cast<size_t>(k)], pxValue) << k << " of " << i;
            EXPECT_EQ(k * 10, pxValue->GetInt());
        }
    }
    EXPECT_EQ(60u, xTable.GetCount());
    EXPECT_EQ(Bag(1u, 42).GetHash(), xTable.GetKey(42));
    EXPECT_EQ(Bag(1u, 42).GetHash(), xTable.GetBag(42).GetHash());
    EXPECT_EQ(420, xTable.GetValue(42).GetInt());
    xTable.Clear();
    EXPECT_TRUE(xTable.IsEmpty());
    EXPECT_EQ(nullptr, xTable.Find(Bag(1u, 3).GetHash()));
    xTable.Add(Bag(1u, 3), V(7));
    EXPECT_EQ(7, xTable.Find(Bag(1u, 3).GetHash())->GetInt());
}

class Shared_StatTracker_AttributeTableStoreTest : public StatTrackerFixture
{
};

// A per-attribute record that stops at a missing attribute leaves its kept
// bag half-changed; the next full record must not reuse its old keys.
TEST_F(Shared_StatTracker_AttributeTableStoreTest, AHalfFilledKeptBagGetsNewKeys)
{
    Stat("Kills", {{"Event", static_cast<int>(H("Kill"))},
                   {"TrackingType.Total", 0},
                   {"RecordPerAttribute1", 7},
                   {"RecordPerAttribute1.1", 8}});
    Start();
    auto Kill = [](Bag const& xBag) { Shared_StatTracker::HandleEventImmediate(H("Kill"), 1, xBag); };
    auto Pair = [](int i7, int i8) {
        Bag xBag(7u, i7);
        xBag.AddAttribute(8u, V(i8), true);
        return xBag;
    };
    Kill(Pair(20, 5));
    Kill(Bag(7u, 21)); // attribute 8 missing: no record
    Kill(Pair(21, 5));
    Tolva_Value const* pxOld = Shared_StatTracker::GetTotalStatistic(H("Kills"), Pair(20, 5));
    Tolva_Value const* pxNew = Shared_StatTracker::GetTotalStatistic(H("Kills"), Pair(21, 5));
    ASSERT_NE(nullptr, pxOld);
    ASSERT_NE(nullptr, pxNew);
    EXPECT_EQ(1, pxOld->GetInt());
    EXPECT_EQ(1, pxNew->GetInt());
}

} // namespace shared_stattracker_attributetable_test
