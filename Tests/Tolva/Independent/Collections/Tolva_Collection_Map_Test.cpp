/*
 * Checks a map that keeps its entries sorted by key, refuses a key it already has and can also be
 * read by position.
 */
#include "Tolva/Independent/Collections/Tolva_Collection_Map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolva_collection_map_test
{

TEST(Tolva_Collection_Map, KeepsKeyOrderAndRefusesAnExistingKey)
{
    Tolva_Collection_Map<int, std::string> xMap;
    for (int iKey : {5, -2, 9, 0, 7})
        EXPECT_TRUE(xMap.Insert(iKey, std::to_string(iKey)));
    EXPECT_FALSE(xMap.Insert(9, "other"));
    EXPECT_EQ(*xMap.Find(9), "9");

    std::vector<int> axKeys;
    for (auto const& rxPair : xMap)
        axKeys.push_back(rxPair.m_xKey);
    EXPECT_EQ(axKeys, (std::vector<int>{-2, 0, 5, 7, 9}));

    EXPECT_EQ(xMap.Find(6), nullptr);
    EXPECT_TRUE(xMap.Remove(0));
    EXPECT_FALSE(xMap.Remove(0));
    EXPECT_FALSE(xMap.Contains(0));
    EXPECT_EQ(xMap.GetCount(), 4u);
    // The index is a position in key order, not a key: with 0 removed the keys are -2, 5, 7, 9, so
    // [0] is -2 and [1] is 5.
    EXPECT_EQ(xMap[0].m_xKey, -2);
    EXPECT_EQ(xMap[1].m_xKey, 5);
}

TEST(Tolva_Collection_Map, EmptyMapFindsNothing)
{
    Tolva_Collection_Map<unsigned int, float> const xMap;
    EXPECT_EQ(xMap.Find(0u), nullptr);
    EXPECT_TRUE(xMap.IsEmpty());
}

} // namespace tolva_collection_map_test
