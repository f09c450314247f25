// The statistics store's checks: achievement comparisons and prerequisites.
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"

#include "Tests/Project/Shared/Independent/StatTracker/Shared_StatTracker_TestFixture.h"

#include <gtest/gtest.h>

namespace shared_stattracker_checks_test
{
using namespace shared_stattracker_testfixture;
// Checks how the store compares a statistic's value with a limit, first directly on the statistic
// and then through prerequisite entries read from a blueprint. Both tests describe Kills, start
// the store and raise the count with one immediate event, so every expected answer follows from a
// known value: 12 in the first test and 4 in the second. A comparison that lacks a value on either
// side fails instead of counting as zero.
typedef Shared_StatTracker S;

class Shared_StatTrackerChecksTest : public StatTrackerFixture
{
};

TEST_F(Shared_StatTrackerChecksTest, CompareAttributeByComparison)
{
    Stat("Kills", {{"Event", static_cast<int>(H("Kill"))}, {"TrackingType.Current", 0}, {"TrackingType.Total", 0}});
    Start();
    Shared_StatTracker_StatisticManager* pxKills = S::FindStatistic(H("Kills"));
    Tolva_Value xSix;
    xSix.SetValue(6);
    EXPECT_FALSE(pxKills->CompareAttribute(ESTATTRACKING_VALUETYPE_TOTAL, 0, xSix, 0)); // no value yet
    S::HandleEventImmediate(H("Kill"), 12);
    // One comparison code, the limit on its right-hand side and the expected answer; the stored 12
    // is on the left.
    struct Case
    {
        int iComparison;
        int iLimit;
        bool bHolds;
    };
    // Code 2 holds as 12 < 13 and code 3 as 12 > 11. Code 6 asks for a multiple: 12 % 6 is 0,
    // while 12 % 5 leaves 2. Its limit 0 must be caught before any division, and -1 accepts any
    // non-zero value. Code 7 is no known comparison and fails even though the numbers are equal.
    Case const axCases[] = {{0, 12, true}, {1, 12, false}, {2, 13, true}, {3, 11, true}, {4, 12, true},
                            {5, 13, false}, {6, 6, true}, {6, 5, false}, {6, 0, false}, {6, -1, true}, {7, 12, false}};
    for (Case const& x : axCases)
    {
        Tolva_Value xLimit;
        xLimit.SetValue(x.iLimit);
        EXPECT_EQ(x.bHolds, pxKills->CompareAttribute(ESTATTRACKING_VALUETYPE_TOTAL, x.iComparison, xLimit, 0))
            << x.iComparison << " " << x.iLimit;
    }
    // The numbers are equal, but an int is not converted to match a float.
    Tolva_Value xFloat;
    xFloat.SetValue(12.0f);
    EXPECT_FALSE(pxKills->CompareAttribute(ESTATTRACKING_VALUETYPE_TOTAL, 0, xFloat, 0)); // another type
    EXPECT_FALSE(pxKills->CompareAttribute(ESTATTRACKING_VALUETYPE_LEVEL, 0, xSix, H("NoLevel")));
}

TEST_F(Shared_StatTrackerChecksTest, PrerequisitesCompareEveryEntry)
{
    Stat("Kills", {{"Event", static_cast<int>(H("Kill"))},
                   {"TrackingType.Current", 0},
                   {"TrackingType.Total", 0},
                   {"RecordPerAttribute", 7}});
    Start();
    // This one event raises both the plain value and the entry for 7=2 to 4.
    S::HandleEventImmediate(H("Kill"), 4, Shared_StatTracker_EventAttributeData(7u, 2));
    unsigned int const uPrefix = H("Prerequisite.");
    // Each call fills a fresh blueprint, so no entry carries over to the next check. The names are
    // joined to the prefix by hash, and the same prefix is handed to CheckPrerequisites.
    auto Check = [&](Params xParams) {
        Tolva_Blueprint xB;
        for (auto const& x : xParams)
            xB.AddParameter(Tolva_ConcatenateHashID(uPrefix, x.first), ToValue(x.second));
        return S::CheckPrerequisites(&xB, uPrefix);
    };
    Unsigned const xKills{H("Kills")};
    // An empty blueprint has nothing to fail and passes, unlike the null blueprint further down.
    EXPECT_TRUE(Check({}));                                                       // no entries
    EXPECT_TRUE(Check({{"Statistic", xKills}, {"Value", 4}}));                    // equal (current)
    EXPECT_FALSE(Check({{"Statistic", xKills}, {"Value", 5}}));
    EXPECT_TRUE(Check({{"Statistic", xKills}, {"Value", 3}, {"Comparison", 3}})); // greater
    EXPECT_TRUE(Check({{"Statistic", xKills}, {"Type", 2}, {"Value", 2}, {"Comparison", 6}})); // multiple of 2
    EXPECT_FALSE(Check({{"Statistic", xKills}, {"Value", 0}, {"Comparison", 6}}));  // 0 accepts none
    EXPECT_TRUE(Check({{"Statistic", xKills}, {"Value", -1}, {"Comparison", 6}}));  // -1: any non-zero
    EXPECT_FALSE(Check({{"Statistic", xKills}}));                                    // no required value
    EXPECT_FALSE(Check({{"Statistic", Unsigned{H("Missing")}}, {"Value", 4}}));      // no compared value
    EXPECT_TRUE(Check({{"Statistic", xKills}, {"Attribute", 7}, {"AttributeValue", 2}, {"Value", 4}}));
    // No kill had 7=3, so there is no entry to compare; the plain value 4 is not used in its
    // place.
    EXPECT_FALSE(Check({{"Statistic", xKills}, {"Attribute", 7}, {"AttributeValue", 3}, {"Value", 4}}));
    EXPECT_FALSE(Check({{"Statistic", xKills}, {"Attribute", 7}, {"Value", 4}})); // no attribute value
    // The suffix 2 makes a second entry. The first holds with 4 = 4, but the second needs 9, and
    // one failure fails the whole check.
    EXPECT_FALSE(Check({{"Statistic", xKills}, {"Value", 4}, {"Statistic2", xKills}, {"Value2", 9}}));
    EXPECT_FALSE(S::CheckPrerequisites(nullptr, uPrefix));
    // The long form compares the given statistic by the given value.
    Tolva_Blueprint xB;
    xB.AddParameter(Tolva_ConcatenateHashID(uPrefix, "Statistic"), ToValue(xKills));
    xB.AddParameter(Tolva_ConcatenateHashID(uPrefix, "Value"), ToValue(9));
    Tolva_Value xNine;
    xNine.SetValue(9);
    EXPECT_FALSE(S::CheckPrerequisites(&xB, uPrefix));
    // The stored value is still 4, so the short form fails against 9. Here the caller's 9 stands
    // in for the value of Kills and meets the requirement.
    EXPECT_TRUE(S::CheckPrerequisites(&xB, H("Kills"), &xNine, 0u, uPrefix));
}

} // namespace shared_stattracker_checks_test
