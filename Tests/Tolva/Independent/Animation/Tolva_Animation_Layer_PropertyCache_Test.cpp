/*
 * Checks the cache that turns property values into small numbers relative to a minimum. Refresh
 * walks a table of hash, slot and minimum, asks an owner callback for the values and stores them
 * as raw ones; CopyRawToFinal then passes them on. Owner answers from a map and counts the
 * questions.
 */
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_PropertyCache.h"

#include <gtest/gtest.h>

#include <map>

namespace tolva_animation_layer_propertycache_test
{
typedef Tolva_Animation_Layer_PropertyCache Cache;

struct Owner
{
    std::map<unsigned int, Cache::Value> m_xValues;
    unsigned int m_uAsked = 0;

    // Static, so it fits a plain function pointer; the owner comes back through pContext. An
    // unknown hash gives a default Value.
    static Cache::Value Lookup(void* pContext, unsigned int uHash)
    {
        Owner& rxOwner = *static_cast<Owner*>(pContext);
        ++rxOwner.m_uAsked;
        auto const xIt = rxOwner.m_xValues.find(uHash);
        return xIt == rxOwner.m_xValues.end() ? Cache::Value{} : xIt->second;
    }
};

TEST(Tolva_Animation_Layer_PropertyCache, StoredValuesAreRelativeToTheMinimumAndNeverNegative)
{
    // The result is value minus minimum, held within 0 to 32767: 2 - 5 gives 0, and 0xFFFFFFFF + 3
    // gives 32767. A bool ignores the minimum, and the last two kinds store 0.
    struct Case
    {
        Cache::VALUE_KIND eKind;
        int64_t iValue;
        int iMinimum;
        int16_t iStored;
    } const axCases[] = {
        {Cache::VALUE_INT, 2, 5, 0},           {Cache::VALUE_INT, 9, 5, 4},     {Cache::VALUE_UINT, 0xFFFFFFFFll, -3, INT16_MAX},
        {Cache::VALUE_INT, -4, -10, 6},        {Cache::VALUE_BOOL, 1, 5, 1},    {Cache::VALUE_BOOL, 0, -5, 0},
        {Cache::VALUE_OTHER, 7, 0, 0},         {Cache::VALUE_NONE, 7, 0, 0},
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(Cache::StoredValue(Cache::Value{rxCase.eKind, rxCase.iValue}, rxCase.iMinimum), rxCase.iStored)
            << rxCase.eKind << " " << rxCase.iValue << " " << rxCase.iMinimum;
}

TEST(Tolva_Animation_Layer_PropertyCache, ARunOfEqualHashesAsksTheOwnerOnce)
{
    Tolva_Animation_Layer_LookupTable xTable;
    xTable.m_xIndices.PushBack({0xA1u, 2u, 5});
    xTable.m_xIndices.PushBack({0xA1u, 0u, 5});
    xTable.m_xIndices.PushBack({0xB2u, 1u, 0});
    xTable.m_xIndices.PushBack({0xB2u, 40u, 0}); // past the cache: skipped
    Owner xOwner;
    xOwner.m_xValues[0xA1u] = {Cache::VALUE_INT, 2};
    xOwner.m_xValues[0xB2u] = {Cache::VALUE_BOOL, 1};
    Cache xCache;
    xCache.Reserve(4, true);
    // Four entries lead to two questions, because equal hashes stand next to each other and share
    // the answer. 2 - 5 is clamped to 0.
    EXPECT_TRUE(xCache.Refresh(xTable, &Owner::Lookup, &xOwner));
    EXPECT_EQ(xOwner.m_uAsked, 2u);
    EXPECT_TRUE(xCache.IsFilled());
    EXPECT_EQ(xCache.GetRawValues()[0], 0);
    EXPECT_EQ(xCache.GetRawValues()[1], 1);
    EXPECT_EQ(xCache.GetFinalValues()[1], 0);
    xCache.CopyRawToFinal();
    EXPECT_EQ(xCache.GetFinalValues()[1], 1);
    EXPECT_FALSE(xCache.Refresh(xTable, &Owner::Lookup, &xOwner));
    // 8 - 5 = 3 goes to both slots of this hash, 0 and 2.
    xOwner.m_xValues[0xA1u] = {Cache::VALUE_INT, 8};
    EXPECT_TRUE(xCache.Refresh(xTable, &Owner::Lookup, &xOwner));
    EXPECT_EQ(xCache.GetRawValues()[0], 3);
    EXPECT_EQ(xCache.GetRawValues()[2], 3);

    // A cache sized for another table is left alone.
    Cache xOther;
    xOther.Reserve(3, false);
    EXPECT_FALSE(xOther.Refresh(xTable, &Owner::Lookup, &xOwner));
    EXPECT_FALSE(xOther.IsFilled());
}
} // namespace tolva_animation_layer_propertycache_test
