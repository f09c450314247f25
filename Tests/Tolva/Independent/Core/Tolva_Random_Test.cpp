/*
 * Pins a two-word random generator to its exact recurrence and checks what is built on it: floats,
 * bounded integers, normal draws, batches and an index visitor that steps through a prime-sized
 * range. Thread tests compare sorted results with a serial run from the same seeds, because the
 * interleaving varies but the set of values must not. Visits are collected until -1 and checked as
 * permutations. Some tests reseed the shared static generator first, so that anything drawn from
 * it repeats from run to run.
 */
#include "Tolva/Independent/Core/Tolva_Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <thread>
#include <vector>

namespace tolva_random_test
{

// The generator step written out independently, in 64-bit arithmetic.
uint32_t ReferenceStep(uint32_t& uX, uint32_t& uY)
{
    // Computes the signed high half rounded down, as an arithmetic shift by 16 would. Division
    // rounds toward zero, so a negative value with a nonzero low half needs one less: 0xFFFFFFFF
    // is -1, -1 / 65536 is 0, and the correction gives -1.
    int64_t const iHigh = static_cast<int32_t>(uX) / 65536 - ((static_cast<int32_t>(uX) < 0 && (uX & 0xFFFF)) ? 1 : 0);
    // Summed in 64 bits and then cut to 32, so the wraparound is well defined.
    uint32_t const uNext = static_cast<uint32_t>((uint64_t(uX) << 16) + uint64_t(iHigh) + uY);
    uX = uNext;
    // uY adds the new value and not the old one, so uX has to be updated first.
    uY = uY + uNext;
    return uNext;
}

// Collects a full prime-search visit.
std::vector<int> Visit(Tolva_PrimeSearch& xSearch)
{
    std::vector<int> aiOrder;
    for (int i = xSearch.GetNext(); i != -1; i = xSearch.GetNext())
    {
        aiOrder.push_back(i);
        // Stops a search that never reports its end. The limit is well above the largest count
        // used, 20000.
        if (aiOrder.size() > 100000)
            break;
    }
    return aiOrder;
}

void ExpectPermutation(std::vector<int> const& aiOrder, int iCount)
{
    // Fatal assertions leave this helper and not the calling test. Here they keep the indexing
    // below from running with a bad size or index.
    ASSERT_EQ(static_cast<int>(aiOrder.size()), iCount);
    std::vector<int> aiSeen(static_cast<size_t>(iCount), 0);
    for (int i : aiOrder)
    {
        ASSERT_GE(i, 0);
        ASSERT_LT(i, iCount);
        // Counting visits per index shows repeats and gaps; the size check alone would accept one
        // of each.
        ++aiSeen[static_cast<size_t>(i)];
    }
    for (int iSeen : aiSeen)
        EXPECT_EQ(iSeen, 1);
}

TEST(Tolva_RandomGenerator, StepsFollowTheGivenRecurrence)
{
    Tolva_RandomGenerator xGenerator;
    // These values fix the default state as well: uX all ones and uY zero. The step gives
    // 0xFFFF0000 - 1 = 0xFFFEFFFF, and uY becomes the same number.
    EXPECT_EQ(xGenerator.Step(), 0xFFFEFFFFu);
    EXPECT_EQ(xGenerator.m_uX, 0xFFFEFFFFu);
    EXPECT_EQ(xGenerator.m_uY, 0xFFFEFFFFu);

    Tolva_RandomGenerator xSeeded;
    xSeeded.Seed(~0x65A1B2C3u, 0x65A1B2C3u);
    uint32_t uX = ~0x65A1B2C3u, uY = 0x65A1B2C3u;
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(xSeeded.Step(), ReferenceStep(uX, uY)) << i;

    for (int i = 0; i < 1000; ++i)
    {
        float const f = xSeeded.GetUnitFloat();
        ASSERT_GE(f, 0.0f);
        // The upper end is included because turning a large 32-bit value into a float can round it
        // up.
        ASSERT_LE(f, 1.0f);
        ASSERT_LT(xSeeded.GetIntBelow(7), 7u);
    }
    Tolva_RandomGenerator xCopy = xSeeded;
    // The lowest bit is dropped before the modulo. The copy holds the state from just before the
    // draw, so both sides use the same step.
    EXPECT_EQ(xSeeded.GetIntBelow(1000), (xCopy.Step() >> 1) % 1000);
    // A bound of 0 returns 0 and must not reach the modulo, which would divide by zero.
    EXPECT_EQ(xSeeded.GetIntBelow(0), 0u);
}

TEST(Tolva_RandomGenerator, NormalDrawsComeInPairs)
{
    Tolva_RandomGenerator xGenerator(0x12345678u, 0x9ABCDEF0u);
    float const fFirst = xGenerator.GetNormalFloat();
    // Copying the state after the first draw makes it possible to see that the second one leaves
    // it alone.
    Tolva_RandomGenerator const xAfterFirst = xGenerator;
    float const fSecond = xGenerator.GetNormalFloat();   // the kept spare: no draw
    EXPECT_EQ(xGenerator.m_uX, xAfterFirst.m_uX);
    EXPECT_EQ(xGenerator.m_uY, xAfterFirst.m_uY);
    EXPECT_NE(fFirst, fSecond);

    double dSum = 0.0, dSquares = 0.0;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i)
    {
        double const d = xGenerator.GetNormalFloat();
        dSum += d;
        dSquares += d * d;
    }
    // The mean of 20000 standard normal draws varies by about 0.007 and the mean square by about
    // 0.01, so 0.05 leaves a margin of at least five deviations. The seeds are fixed.
    EXPECT_NEAR(dSum / kDraws, 0.0, 0.05);
    EXPECT_NEAR(dSquares / kDraws, 1.0, 0.05);
}

// Threads drawing from one generator at once get distinct steps: together
// they draw exactly the values a single thread would have drawn.
TEST(Tolva_RandomGenerator, ConcurrentDrawsAreTheSerialSequence)
{
    constexpr unsigned kThreads = 4;
    constexpr unsigned kDrawsEach = 20000;
    Tolva_RandomGenerator xSerial(0x0BADF00Du, 0x600DCAFEu);
    std::vector<uint32_t> auExpected(kThreads * kDrawsEach);
    for (uint32_t& u : auExpected)
        u = xSerial.Step();

    Tolva_RandomGenerator xShared(0x0BADF00Du, 0x600DCAFEu);
    std::vector<uint32_t> auDrawn(kThreads * kDrawsEach);
    std::vector<std::thread> axThreads;
    // t is captured by value because the loop changes it while the threads run; the generator and
    // the result vector are shared by reference.
    for (unsigned t = 0; t < kThreads; ++t)
        axThreads.emplace_back([&, t] {
            // Each thread writes to its own slice of the vector, so the generator is the one
            // object they compete for.
            for (unsigned i = 0; i < kDrawsEach; ++i)
                auDrawn[t * kDrawsEach + i] = xShared.Step();
        });
    for (std::thread& rxThread : axThreads)
        rxThread.join();

    // Which thread gets which step is open, so the order is removed before comparing. A step
    // handed out twice, or lost, still makes the lists differ.
    std::sort(auExpected.begin(), auExpected.end());
    std::sort(auDrawn.begin(), auDrawn.end());
    EXPECT_EQ(auDrawn, auExpected);
    // The final state must match too, which shows that the number of completed steps is the same.
    EXPECT_EQ(xShared.m_uX, xSerial.m_uX);
    EXPECT_EQ(xShared.m_uY, xSerial.m_uY);
}

// A batch is the same run of values as single draws, and threads drawing
// batches at once each get an unbroken run of the serial sequence.
TEST(Tolva_RandomGenerator, BatchedUnitFloatsAreConsecutiveDraws)
{
    for (unsigned int uCount : {0u, 1u, 3u, 7u})
    {
        // The copy is taken before either generator draws, so both start from the same state. With
        // a count of 0 the batch must not advance it.
        Tolva_RandomGenerator xSingle(0x13572468u, 0x24681357u), xBatched = xSingle;
        float afBatch[7] = {};
        xBatched.GetUnitFloats(afBatch, uCount);
        for (unsigned int u = 0; u < uCount; ++u)
            EXPECT_EQ(afBatch[u], xSingle.GetUnitFloat()) << uCount << " " << u;
        EXPECT_EQ(xBatched.m_uX, xSingle.m_uX) << uCount;
        EXPECT_EQ(xBatched.m_uY, xSingle.m_uY) << uCount;
    }

    constexpr unsigned kThreads = 4, kBatchesEach = 5000, kBatch = 3;
    Tolva_RandomGenerator xSerial(0x0BADF00Du, 0x600DCAFEu);
    std::vector<float> afSerial(kThreads * kBatchesEach * kBatch);
    for (float& f : afSerial)
        f = xSerial.GetUnitFloat();
    Tolva_RandomGenerator xShared(0x0BADF00Du, 0x600DCAFEu);
    // The space is allocated before the threads start, so no vector grows while they are writing.
    std::vector<std::vector<float>> aafDrawn(kThreads, std::vector<float>(kBatchesEach * kBatch));
    std::vector<std::thread> axThreads;
    for (unsigned t = 0; t < kThreads; ++t)
        axThreads.emplace_back([&, t] {
            for (unsigned b = 0; b < kBatchesEach; ++b)
                xShared.GetUnitFloats(&aafDrawn[t][b * kBatch], kBatch);
        });
    for (std::thread& rxThread : axThreads)
        rxThread.join();
    // Every drawn batch is one of the serial sequence's aligned runs of three.
    using Run = std::array<float, kBatch>;
    std::vector<Run> axExpected, axDrawn;
    for (size_t s = 0; s < afSerial.size(); s += kBatch)
        axExpected.push_back({afSerial[s], afSerial[s + 1], afSerial[s + 2]});
    for (std::vector<float> const& rafDrawn : aafDrawn)
        for (size_t s = 0; s < rafDrawn.size(); s += kBatch)
            axDrawn.push_back({rafDrawn[s], rafDrawn[s + 1], rafDrawn[s + 2]});
    // Sorting whole runs keeps the three values of a batch together. If another thread drew in the
    // middle of a batch, its run would match none of the serial ones.
    std::sort(axExpected.begin(), axExpected.end());
    std::sort(axDrawn.begin(), axDrawn.end());
    EXPECT_EQ(axDrawn, axExpected);
    EXPECT_EQ(xShared.m_uX, xSerial.m_uX);
}

TEST(Tolva_PrimeSearch, VisitsEveryIndexOnceStartLast)
{
    Tolva_Random::s_xSharedGenerator.Seed(0xDEADBEEFu, 0x01234567u);
    struct Case
    {
        int iCount;
        int iPrime;
    };
    // The prime is at least as large as the count, but not always the nearest one: 252 gives 509
    // although 257 would do. Numbers from the count up to the prime must be skipped, which the
    // permutation check confirms.
    for (Case xCase : {Case{1, 2}, Case{2, 2}, Case{10, 11}, Case{251, 251}, Case{252, 509}, Case{13001, 13001},
                       Case{20000, 20011}})
    {
        Tolva_PrimeSearch xSearch(xCase.iCount);
        EXPECT_EQ(xSearch.GetPrime(), xCase.iPrime) << xCase.iCount;
        int const iStart = xSearch.GetStart();
        std::vector<int> const aiOrder = Visit(xSearch);
        ExpectPermutation(aiOrder, xCase.iCount);
        EXPECT_EQ(aiOrder.back(), iStart) << xCase.iCount;
        // A finished search keeps returning -1 until it is restarted.
        EXPECT_EQ(xSearch.GetNext(), -1);

        xSearch.Restart();   // the same order again
        EXPECT_EQ(Visit(xSearch), aiOrder) << xCase.iCount;
    }

    Tolva_PrimeSearch xOne(1);
    EXPECT_EQ(xOne.GetNext(), 0);
    EXPECT_EQ(xOne.GetNext(), -1);

    Tolva_PrimeSearch xEmpty(0);
    EXPECT_EQ(xEmpty.GetNext(), -1);

    Tolva_PrimeSearch xTen(10);
    xTen.PickStartPoint();
    ExpectPermutation(Visit(xTen), 10);
    // The chosen start is returned at the end of the visit, so 3 has to be the last index.
    xTen.SetStartPoint(3, true);
    std::vector<int> const aiFromThree = Visit(xTen);
    ExpectPermutation(aiFromThree, 10);
    EXPECT_EQ(aiFromThree.back(), 3);
    // The object is reused for a smaller count, and the visit must then stay below 5.
    xTen.Recreate(5);
    ExpectPermutation(Visit(xTen), 5);
}

// GetNextWhere against GetNext in a loop on a copy: the same index each
// time, the same state after (the plain visit goes on alike), -1 at the end.
TEST(Tolva_PrimeSearch, NextWhereStepsAsGetNextDoes)
{
    Tolva_Random::s_xSharedGenerator.Seed(0x13572468u, 0x0BADF00Du);
    struct Case
    {
        int iCount;
        int iEvery;     // accepted: index % iEvery == 0; 0 accepts nothing
        int iStartAt;   // -1: the drawn start
    };
    // The start 600 is outside 0..511, so it can't be returned as an index. With that row
    // accepting everything, it tests how the filtered step skips such numbers.
    for (Case xCase : {Case{1, 1, -1}, Case{10, 3, -1}, Case{252, 7, -1}, Case{252, 0, -1}, Case{512, 5, -1},
                       Case{512, 1, 600}, Case{13001, 97, -1}})
    {
        Tolva_PrimeSearch xWhere(xCase.iCount);
        if (xCase.iStartAt >= 0)
            xWhere.SetStartPoint(xCase.iStartAt, true);
        // Copied after the start is set. A separately built search could begin elsewhere, and the
        // two visits would not be comparable.
        Tolva_PrimeSearch xPlain = xWhere;
        // The zero test comes first so that the modulo never divides by 0.
        auto const fnAccept = [&xCase](int i) { return xCase.iEvery != 0 && i % xCase.iEvery == 0; };
        // The loop has no bound of its own and ends when the plain search returns -1.
        for (int iRound = 0;; ++iRound)
        {
            int iExpected = xPlain.GetNext();
            while (iExpected >= 0 && !fnAccept(iExpected))
                iExpected = xPlain.GetNext();
            ASSERT_EQ(xWhere.GetNextWhere(fnAccept), iExpected) << xCase.iCount << " round " << iRound;
            if (iExpected < 0)
                break;
            // One plain step on each: they must still agree.
            ASSERT_EQ(xWhere.GetNext(), xPlain.GetNext()) << xCase.iCount << " round " << iRound;
        }
        EXPECT_TRUE(xWhere.IsComplete()) << xCase.iCount;
        // Calling again after the end must neither wrap around nor call for another visit.
        EXPECT_EQ(xWhere.GetNextWhere(fnAccept), -1);
        xWhere.Restart();
        xPlain.Restart();
        EXPECT_EQ(Visit(xWhere), Visit(xPlain)) << xCase.iCount;
    }
    Tolva_PrimeSearch xEmpty(0);
    EXPECT_EQ(xEmpty.GetNextWhere([](int) { return true; }), -1);
}

TEST(Tolva_XorShift, ConditionalSetStoresOnlyOnAMatch)
{
    unsigned int volatile uValue = 5;
    // The old value is returned in both cases, so the caller detects success by comparing it with
    // the expected one. The extra parentheses keep the template's comma from splitting the macro
    // arguments.
    EXPECT_EQ((Tolva_XorShift<int, unsigned int>::ConditionalSet(uValue, 4u, 9u)), 5u);
    EXPECT_EQ(uValue, 5u);
    EXPECT_EQ((Tolva_XorShift<int, unsigned int>::ConditionalSet(uValue, 5u, 9u)), 5u);
    EXPECT_EQ(uValue, 9u);
    // Bit 40 lies above the low 32 bits, so a narrower exchange would see 0 and not match.
    unsigned long long volatile uWide = 1ull << 40;
    EXPECT_EQ((Tolva_XorShift<long long, unsigned long long>::ConditionalSet(uWide, 1ull << 40, 7ull)), 1ull << 40);
    EXPECT_EQ(uWide, 7ull);
}

TEST(Tolva_Random, LifeCycleAndCryptoSource)
{
    Tolva_Random::Initialise();
    EXPECT_TRUE(Tolva_Random::s_bInitialised);
    Tolva_Random::Shutdown();
    EXPECT_FALSE(Tolva_Random::s_bInitialised);

    Tolva_CryptoRandom::Initialise();
    EXPECT_TRUE(Tolva_CryptoRandom::s_bInitialised);
    unsigned char acBytes[32] = {};
    EXPECT_TRUE(Tolva_CryptoRandom::Platform_Generate(acBytes, sizeof acBytes));
    // The buffer starts as zeros, so a source that reports success without writing is caught. 32
    // random bytes being all zero has a chance of 1 in 2^256.
    int iNonZero = 0;
    for (unsigned char c : acBytes)
        iNonZero += c != 0;
    EXPECT_GT(iNonZero, 0);
    Tolva_CryptoRandom::Shutdown();
    EXPECT_FALSE(Tolva_CryptoRandom::s_bInitialised);
}

}  // namespace tolva_random_test
