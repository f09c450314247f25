#include "Tolva/Independent/Physics/Tolva_Physics_KeyTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <map>
#include <vector>

namespace tolva_physics_keytable_test
{
using Table = Tolva_Physics_KeyTable<uint32_t>;

// Every entry of the table is in the reference and the other way round.
void ExpectSame(const Table& rxTable, const std::map<uint64_t, uint32_t>& rxReference)
{
    ASSERT_EQ(rxTable.GetSize(), rxReference.size());
    for (const auto& rxEntry : rxReference)
        EXPECT_EQ(rxTable.Find(rxEntry.first), rxEntry.second) << rxEntry.first;
    size_t uVisited = 0;
    rxTable.ForEach([&](uint64_t uKey, uint32_t uValue) {
        ++uVisited;
        const auto it = rxReference.find(uKey);
        ASSERT_NE(it, rxReference.end()) << uKey;
        EXPECT_EQ(it->second, uValue);
    });
    EXPECT_EQ(uVisited, rxReference.size());
}

// Small generator so the sequences are the same everywhere.
struct Lcg
{
    uint64_t u = 12345;
    uint64_t Next()
    {
        u = u * 6364136223846793005ull + 1442695040888963407ull;
        return u >> 11;
    }
};

TEST(Tolva_Physics_KeyTable, MatchesAnOrderedMapThroughGrowthErasesAndSweeps)
{
    // Keys from a small range meet often (finds, re-adds and erases of
    // present keys); the extreme keys are ordinary keys.
    Table xTable;
    std::map<uint64_t, uint32_t> xReference;
    Lcg xRandom;
    uint32_t uNextValue = 1;
    const uint64_t auEdgeKeys[] = {0u, ~uint64_t(0), 0xFFFFFFFFu, uint64_t(1) << 63};
    for (uint64_t uKey : auEdgeKeys)
    {
        bool bAdded = false;
        uint32_t* puValue = xTable.FindOrAdd(uKey, bAdded);
        ASSERT_TRUE(puValue && bAdded);
        *puValue = xReference[uKey] = uNextValue++;
    }
    for (int iRound = 0; iRound < 6; ++iRound)
    {
        // Grow well past the last capacity, then erase a third one by one.
        for (int i = 0; i < 3000; ++i)
        {
            const uint64_t uKey = xRandom.Next() % 8000u;
            bool bAdded = false;
            uint32_t* puValue = xTable.FindOrAdd(uKey, bAdded);
            ASSERT_NE(puValue, nullptr);
            EXPECT_EQ(bAdded, xReference.count(uKey) == 0) << uKey;
            if (bAdded)
                *puValue = xReference[uKey] = uNextValue++;
            EXPECT_EQ(*puValue, xReference[uKey]);
        }
        EXPECT_LE(xTable.GetSize() * 2u, xTable.GetCapacity());
        for (int i = 0; i < 1000; ++i)
        {
            const uint64_t uKey = xRandom.Next() % 8000u;
            EXPECT_EQ(xTable.Erase(uKey), xReference.erase(uKey) == 1) << uKey;
        }
        ExpectSame(xTable, xReference);
        // A sweep asks each entry once and keeps the rest findable.
        std::map<uint64_t, int> xAsked;
        const uint64_t uModulus = 2u + uint64_t(iRound);
        xTable.EraseIf([&](uint64_t uKey, uint32_t) {
            ++xAsked[uKey];
            return uKey % uModulus == 0;
        });
        EXPECT_EQ(xAsked.size(), xReference.size());
        for (const auto& rxAsked : xAsked)
            EXPECT_EQ(rxAsked.second, 1) << rxAsked.first;
        for (auto it = xReference.begin(); it != xReference.end();)
            it = it->first % uModulus == 0 ? xReference.erase(it) : std::next(it);
        ExpectSame(xTable, xReference);
    }
    const uint32_t uCapacity = xTable.GetCapacity();
    xTable.Clear();
    EXPECT_EQ(xTable.GetSize(), 0u);
    EXPECT_EQ(xTable.GetCapacity(), uCapacity);   // kept for the next step
    EXPECT_EQ(xTable.Find(0), 0u);
    EXPECT_FALSE(xTable.Erase(0));
}

TEST(Tolva_Physics_KeyTable, RunsThatWrapTheEndSurviveErasesAndSweeps)
{
    // Keys whose home is the last slot of a 64-slot table: each run starts
    // at the end and wraps to the front.
    std::vector<uint64_t> axKeys;
    for (uint64_t uKey = 1; axKeys.size() < 20; ++uKey)
        if (((uKey * 0x9E3779B97F4A7C15ull) >> 32 & 63u) >= 62u)
            axKeys.push_back(uKey);
    Table xTable;
    std::map<uint64_t, uint32_t> xReference;
    for (size_t i = 0; i < axKeys.size(); ++i)
    {
        bool bAdded = false;
        *xTable.FindOrAdd(axKeys[i], bAdded) = xReference[axKeys[i]] = uint32_t(i + 1);
    }
    ASSERT_EQ(xTable.GetCapacity(), 64u);
    // The same key again is found, not added.
    bool bAdded = true;
    EXPECT_EQ(*xTable.FindOrAdd(axKeys[3], bAdded), 4u);
    EXPECT_FALSE(bAdded);
    // Erasing from the middle of the wrapped run keeps every later key.
    for (size_t i : {size_t(0), size_t(7), size_t(19)})
    {
        EXPECT_TRUE(xTable.Erase(axKeys[i]));
        xReference.erase(axKeys[i]);
        ExpectSame(xTable, xReference);
    }
    xTable.EraseIf([](uint64_t uKey, uint32_t) { return uKey % 3u == 0; });
    for (auto it = xReference.begin(); it != xReference.end();)
        it = it->first % 3u == 0 ? xReference.erase(it) : std::next(it);
    ExpectSame(xTable, xReference);
    xTable.EraseIf([](uint64_t, uint32_t) { return true; });
    EXPECT_EQ(xTable.GetSize(), 0u);
    for (uint64_t uKey : axKeys)
        EXPECT_EQ(xTable.Find(uKey), 0u);
}
} // namespace tolva_physics_keytable_test
