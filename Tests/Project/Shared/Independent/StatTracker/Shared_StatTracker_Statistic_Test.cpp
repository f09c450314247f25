// Record operations, resets and sets of one statistic value.
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_Statistic.h"

#include "Tolva/Independent/Core/Tolva_String.h"

#include <gtest/gtest.h>

namespace shared_stattracker_statistic_test
{

// The argument's C++ type selects the SetValue() overload and so the stored type: V(7) is an int,
// V(1.5f) a float, V(true) a bool and V(5u) a hash. The suffixes in the tables below therefore
// matter.
template <class T>
Tolva_Value V(T x)
{
    Tolva_Value xValue;
    xValue.SetValue(x);
    return xValue;
}

// Types are compared first, so an int 7 and a float 7 are different. Whatever is not int, float or
// bool is compared as a hash, which fits the unsigned values used here; another type would need
// its own case. Floats are compared exactly, which works because values such as 3.5 and 2.5 have
// exact binary forms.
bool Same(Tolva_Value const& a, Tolva_Value const& b)
{
    if (a.GetValueType() != b.GetValueType())
        return false;
    switch (a.GetValueType())
    {
    case Tolva_Value::VALUE_TYPE_INT:
        return a.GetInt() == b.GetInt();
    case Tolva_Value::VALUE_TYPE_FLOAT:
        return a.GetFloat() == b.GetFloat();
    case Tolva_Value::VALUE_TYPE_BOOL:
        return a.GetBool() == b.GetBool();
    default:
        return a.GetHash() == b.GetHash();
    }
}

TEST(Shared_StatTracker_StatisticTest, RecordOperationsMergeByType)
{
    struct Case
    {
        Tolva_Value xOld, xIn;
        // A plain int, so that a row can also hold a number that is no known operation, such as 9.
        int iOp;
        Tolva_Value xWant;
    };
    // The operation counts only when both sides are ints or both are floats. Bools and hashes take
    // the incoming value under the operations listed here: adding hash 2 to hash 5 gives 2, not 7.
    Case const axCases[] = {
        {V(7), V(3), ESTATTRACKING_TYPE_ADD, V(10)},
        {V(7), V(3), ESTATTRACKING_TYPE_MAXIMUM, V(7)},
        {V(7), V(9), ESTATTRACKING_TYPE_MAXIMUM, V(9)},
        {V(7), V(3), ESTATTRACKING_TYPE_MINIMUM, V(3)},
        {V(7), V(3), ESTATTRACKING_TYPE_REPLACE, V(3)},
        {V(7), V(3), ESTATTRACKING_TYPE_NONE, V(7)},
        {V(7), V(100), ESTATTRACKING_TYPE_INCREMENT, V(8)}, // the incoming value is ignored
        {V(7), V(3), 9, V(7)},                              // an unknown operation leaves numbers
        {V(1.5f), V(2.0f), ESTATTRACKING_TYPE_ADD, V(3.5f)},
        {V(1.5f), V(0.0f), ESTATTRACKING_TYPE_INCREMENT, V(2.5f)},
        {V(false), V(true), ESTATTRACKING_TYPE_INCREMENT, V(true)}, // bools are replaced
        {V(true), V(false), ESTATTRACKING_TYPE_MAXIMUM, V(false)},
        {V(5u), V(2u), ESTATTRACKING_TYPE_ADD, V(2u)},
        {V(true), V(false), 9, V(false)},
        {V(7), V(2.5f), ESTATTRACKING_TYPE_ADD, V(2.5f)}, // another type: a copy of the incoming value
        {V(2147483647), V(1), ESTATTRACKING_TYPE_ADD, V(-2147483647 - 1)}, // wraps, no overflow
    };
    for (Case const& x : axCases)
    {
        // Merge() writes its result into the first argument, so it works on a copy and the table
        // row stays as it was.
        Tolva_Value xStored = x.xOld;
        Shared_StatTracker_Statistic::Merge(xStored, x.xIn, x.iOp);
        EXPECT_TRUE(Same(x.xWant, xStored)) << "operation " << x.iOp;
    }
}

TEST(Shared_StatTracker_StatisticTest, FirstRecordStoresTheValueAndResetsFollowTheBaseline)
{
    Shared_StatTracker_Statistic xStat(1u);
    EXPECT_EQ(nullptr, xStat.GetValue());
    // With operation NONE even a first record stores nothing.
    xStat.RecordStat(V(4), ESTATTRACKING_TYPE_NONE);
    EXPECT_EQ(nullptr, xStat.GetValue());
    xStat.RecordStat(V(4), ESTATTRACKING_TYPE_INCREMENT); // the first record never increments
    ASSERT_NE(nullptr, xStat.GetValue());
    EXPECT_EQ(4, xStat.GetValue()->GetInt());
    // Now that a value exists the increment adds 1 and ignores the incoming 4: 4 becomes 5, not 8.
    xStat.RecordStat(V(4), ESTATTRACKING_TYPE_INCREMENT);
    EXPECT_EQ(5, xStat.GetValue()->GetInt());

    // The second argument of Reset() says whether the default counts. With false the statistic
    // ends up without a value.
    Tolva_Value const xNoDefault;
    // Only-if-changed: the value moved away from the baseline (taken at construction: int 0).
    xStat.Reset(xNoDefault, false, true);
    EXPECT_EQ(nullptr, xStat.GetValue());
    // GetValue() returns null after the reset, but the stored value can still be read and is back
    // at int 0.
    EXPECT_EQ(0, xStat.GetStoredValue().GetInt());

    // A set also moves the baseline, so value and baseline are both 3 and the next only-if-changed
    // reset leaves value and viewed flag alone.
    xStat.Set(V(3));
    xStat.SetViewed(true);
    xStat.Reset(xNoDefault, false, true); // unchanged since the set: only the baseline moves
    ASSERT_NE(nullptr, xStat.GetValue());
    EXPECT_TRUE(xStat.GetViewed());
    // 3 + 1 = 4 no longer equals the baseline 3, so the next reset takes effect and also clears
    // the viewed flag.
    xStat.RecordStat(V(1), ESTATTRACKING_TYPE_ADD);
    xStat.Reset(V(10), true, true); // changed: reset to the default, which counts as a value
    ASSERT_NE(nullptr, xStat.GetValue());
    EXPECT_EQ(10, xStat.GetValue()->GetInt());
    EXPECT_FALSE(xStat.GetViewed());
}

TEST(Shared_StatTracker_StatisticTest, PerAttributeValuesAndRecordingOneStatisticIntoAnother)
{
    Shared_StatTracker_EventAttributeData const xRifle(3u, 11u);
    Shared_StatTracker_EventAttributeData const xPistol(3u, 12u);
    Shared_StatTracker_Statistic xCurrent(1u);
    // Each attribute set has its own running value: rifle reaches 2 + 2 = 4 and pistol holds 5.
    xCurrent.RecordStat(V(2), ESTATTRACKING_TYPE_ADD, xRifle);
    xCurrent.RecordStat(V(2), ESTATTRACKING_TYPE_ADD, xRifle);
    xCurrent.RecordStat(V(5), ESTATTRACKING_TYPE_ADD, xPistol);
    EXPECT_EQ(nullptr, xCurrent.GetValue()); // per-attribute records leave the value alone
    // Looked up with a newly built bag: entries are found by their contents, not by the object
    // that recorded them.
    ASSERT_NE(nullptr, xCurrent.GetValue(Shared_StatTracker_EventAttributeData(3u, 11u)));
    EXPECT_EQ(4, xCurrent.GetValue(xRifle)->GetInt());
    xCurrent.RecordStat(V(1), ESTATTRACKING_TYPE_ADD);

    Shared_StatTracker_Statistic xLevel(1u, ESTATTRACKING_VALUETYPE_LEVEL);
    // Recording a whole statistic applies the operation to the plain value and to each
    // per-attribute value. The second pass changes nothing, since the maximum of 4 and 4 is 4;
    // adding would have given 8.
    xLevel.RecordStat(xCurrent, ESTATTRACKING_TYPE_MAXIMUM);
    xLevel.RecordStat(xCurrent, ESTATTRACKING_TYPE_MAXIMUM);
    EXPECT_EQ(1, xLevel.GetValue()->GetInt());
    EXPECT_EQ(4, xLevel.GetValue(xRifle)->GetInt());
    EXPECT_EQ(5, xLevel.GetValue(xPistol)->GetInt());
    xLevel.Set(V(0));
    EXPECT_EQ(nullptr, xLevel.GetValue(xRifle)); // a set empties the per-attribute values
}

} // namespace shared_stattracker_statistic_test
