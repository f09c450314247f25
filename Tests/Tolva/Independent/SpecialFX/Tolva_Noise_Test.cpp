/*
 * Checks two lattice noises whose tables are drawn from one shared random generator. The fixture
 * seeds that generator and builds the Perlin tables before the simplex ones, so each test starts
 * from the same tables and the order of the two calls is part of the result. From there the tests
 * go from the tables themselves to values known on lattice points, then to slopes, periods and
 * continuity, and last to coordinates that are huge or not finite. Vector results are compared
 * with the scalar noises they are built from.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/SpecialFX/Tolva_PerlinNoise_System.h"
#include "Tolva/Independent/SpecialFX/Tolva_SimplexNoise_System.h"

namespace tolva_noise_test
{
using Perlin = Tolva_PerlinNoise_System;
using Simplex = Tolva_SimplexNoise_System;

// Seeding has to come before both Initialise calls, since they draw from the shared generator;
// without it the tables would depend on which tests ran earlier.
class NoiseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Random::s_xSharedGenerator.Seed(0x1234u, 0x5678u);
        Perlin::Initialise();
        Simplex::Initialise();
    }
};

TEST_F(NoiseTest, TablesArePermutationsWithCopiesAndUnitGradients)
{
    bool abSeen[16] = {};
    for (int i = 0; i < 16; ++i)
    {
        // The range is checked with ASSERT because the value is used as an index into abSeen just
        // below; going on after a failure would write outside the array.
        ASSERT_GE(Perlin::GetPermutation(i), 0);
        ASSERT_LT(Perlin::GetPermutation(i), 16);
        abSeen[Perlin::GetPermutation(i)] = true;
        EXPECT_NEAR(Perlin::GetGradient(i).Magnitude(), 1.0f, 1e-5f);
    }
    // Sixteen values within 0 to 15 that leave no slot unseen can contain no duplicate, so
    // together with the range check this proves a permutation.
    for (bool bSeen : abSeen)
        EXPECT_TRUE(bSeen);
    // Entries 16 to 33 repeat entries 0 to 17, so a lookup that adds a small step to an index can
    // run past 15 without wrapping it first.
    for (int i = 0; i < 18; ++i)
    {
        EXPECT_EQ(Perlin::GetPermutation(16 + i), Perlin::GetPermutation(i));
        EXPECT_EQ(Perlin::GetGradient(16 + i), Perlin::GetGradient(i));
    }
    bool abSimplexSeen[16] = {};
    for (int i = 0; i < 16; ++i)
    {
        abSimplexSeen[Simplex::GetPermutation(i)] = true;
        EXPECT_EQ(Simplex::GetPermutation(16 + i), Simplex::GetPermutation(i));
    }
    for (bool bSeen : abSimplexSeen)
        EXPECT_TRUE(bSeen);
}

TEST_F(NoiseTest, TablesFollowTheSharedGeneratorAndAdvanceIt)
{
    // A copy of the generator as it stands after both Initialise calls of SetUp. Seeding again and
    // repeating the calls in the same order has to end in this state.
    Tolva_RandomGenerator const xAfter = Tolva_Random::s_xSharedGenerator;
    int aiFirst[16];
    for (int i = 0; i < 16; ++i)
        aiFirst[i] = Perlin::GetPermutation(i);
    Tolva_Random::s_xSharedGenerator.Seed(0x1234u, 0x5678u);
    Perlin::Initialise();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(Perlin::GetPermutation(i), aiFirst[i]);
    // 16 gradients of two draws and 15 swaps.
    Tolva_RandomGenerator xExpected(0x1234u, 0x5678u);
    // 16 * 2 + 15 = 47 draws. Any change to the number of draws shifts every later user of the
    // shared generator, which is why the count itself is tested.
    for (int i = 0; i < 47; ++i)
        xExpected.Step();
    EXPECT_EQ(Tolva_Random::s_xSharedGenerator.m_uX, xExpected.m_uX);
    EXPECT_EQ(Tolva_Random::s_xSharedGenerator.m_uY, xExpected.m_uY);
    Simplex::Initialise();
    EXPECT_EQ(Tolva_Random::s_xSharedGenerator.m_uX, xAfter.m_uX);
}

TEST_F(NoiseTest, PerlinIsZeroOnLatticePointsWithTheGradientAsDerivative)
{
    for (float fC : {-4096.0f, -7.0f, 0.0f, 3.0f, 15.0f, 16.0f, 1000.0f})
    {
        SCOPED_TRACE(fC);
        // A start value that no unit gradient can produce, so a derivative that was never written
        // is noticed.
        float fDerivative = 99.0f;
        EXPECT_EQ(Perlin::GetNoise(fC, &fDerivative), 0.0f);
        // Adding 4096, a multiple of 16, makes the coordinate non-negative without changing its
        // cell: -7 becomes 4089, and 4089 & 15 = 9, the same as -7 + 16.
        int const iCell = (static_cast<int>(fC + 4096.0f)) & 15;
        EXPECT_FLOAT_EQ(fDerivative, Perlin::GetGradient(Perlin::GetPermutation(iCell)).x);
        EXPECT_NEAR(Perlin::Noise2(fC, fC - 2.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(Perlin::Noise3(fC, 5.0f, fC + 1.0f), 0.0f, 1e-6f);
    }
}

TEST_F(NoiseTest, PerlinDerivativeMatchesTheSlope)
{
    // Steps and points the lattice offset keeps exact.
    for (float fX : {0.125f, 0.5f, 2.75f, -3.3125f, 9.875f})
    {
        SCOPED_TRACE(fX);
        float fDerivative = 0.0f;
        Perlin::GetNoise(fX, &fDerivative);
        // A step of 1/256 is a power of two and the points are multiples of 1/16, so both
        // neighbours are exact floats and the central difference suffers no rounding in its
        // arguments.
        float const fH = 1.0f / 256.0f;
        float const fSlope = (Perlin::GetNoise(fX + fH, nullptr) - Perlin::GetNoise(fX - fH, nullptr)) / (2.0f * fH);
        EXPECT_NEAR(fDerivative, fSlope, 5e-3f);
    }
}

TEST_F(NoiseTest, PerlinRepeatsWithPeriodSixteenOnEveryAxis)
{
    // One period forwards, two back and ten forwards. The points used below are short binary
    // fractions, so adding these shifts leaves the fraction within the cell unchanged.
    float const afShift[] = {16.0f, -32.0f, 160.0f};
    for (float fShift : afShift)
    {
        SCOPED_TRACE(fShift);
        EXPECT_FLOAT_EQ(Perlin::GetNoise(1.375f + fShift, nullptr), Perlin::GetNoise(1.375f, nullptr));
        EXPECT_FLOAT_EQ(Perlin::Noise2(0.25f + fShift, 2.625f), Perlin::Noise2(0.25f, 2.625f));
        EXPECT_FLOAT_EQ(Perlin::Noise2(0.25f, 2.625f + fShift), Perlin::Noise2(0.25f, 2.625f));
        EXPECT_FLOAT_EQ(Perlin::Noise3(0.25f, 2.625f, 7.75f + fShift), Perlin::Noise3(0.25f, 2.625f, 7.75f));
        EXPECT_FLOAT_EQ(Perlin::Noise3(0.25f + fShift, 2.625f, 7.75f), Perlin::Noise3(0.25f, 2.625f, 7.75f));
    }
    // Not zero everywhere.
    EXPECT_GT(std::fabs(Perlin::Noise2(0.25f, 2.625f)) + std::fabs(Perlin::Noise3(0.25f, 2.625f, 7.75f)), 1e-3f);
}

// Far coordinates are wrapped into the period; those that are not finite give 0.
TEST_F(NoiseTest, PerlinFarAndNonFiniteCoordinates)
{
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    float const fInf = std::numeric_limits<float>::infinity();
    // 268435456 is 2^28, a multiple of 16, so it wraps to 0. Floats of this size are 32 apart, so
    // anything added to the coordinate before the wrap could be lost or rounded.
    EXPECT_FLOAT_EQ(Perlin::Noise2(268435456.0f, 0.37f), Perlin::Noise2(0.0f, 0.37f));
    EXPECT_FLOAT_EQ(Perlin::Noise2(-268435456.0f, 0.37f), Perlin::Noise2(0.0f, 0.37f));
    // The two points are 1024 = 64 * 16 apart and lie on either side of -4096, so the wrap has to
    // work beyond the offset that makes ordinary coordinates positive.
    EXPECT_NEAR(Perlin::Noise2(-5000.25f, 0.37f), Perlin::Noise2(-3976.25f, 0.37f), 1e-4f);
    // Values near the largest float do not fit an int, so they must be reduced before they are
    // converted to a cell.
    EXPECT_TRUE(std::isfinite(Perlin::Noise3(3e38f, -3e38f, 1e20f)));
    float fDerivative = 5.0f;
    EXPECT_EQ(Perlin::GetNoise(fNaN, &fDerivative), 0.0f);
    EXPECT_EQ(fDerivative, 0.0f);
    EXPECT_EQ(Perlin::Noise2(0.5f, fInf), 0.0f);
    EXPECT_EQ(Perlin::Noise3(0.5f, 0.5f, -fInf), 0.0f);
    // A vector loses only the noises that take the bad coordinate.
    Tolva_Vector_3 xOut;
    // The NaN is in x, which the second and third components take, while the first is made from y
    // and z alone and survives.
    Perlin::CalculateNoiseVector(Tolva_Vector_3(fNaN, 1.25f, 2.625f), xOut);
    EXPECT_EQ(xOut, Tolva_Vector_3(Perlin::Noise2(1.25f, 2.625f), 0.0f, 0.0f));
    // Guards the comparison above: had the surviving noise been 0, a vector cleared as a whole
    // would have passed too.
    EXPECT_NE(xOut.x, 0.0f);
    // The time goes into all three components, so an infinite one clears the whole vector.
    Perlin::CalculateNoiseVector(Tolva_Vector_3(0.5f, 1.25f, 2.625f), fInf, xOut);
    EXPECT_EQ(xOut, Tolva_Vector_3());
}

TEST_F(NoiseTest, PerlinVectorsTakeTheRotatedPairsInBothVectorTypes)
{
    Tolva_Vector_3 const xP(0.4f, 1.7f, -2.2f);
    Tolva_Vector_3 xOut, xOutT;
    Perlin::CalculateNoiseVector(xP, xOut);
    Perlin::CalculateNoiseVector(xP, 0.6f, xOutT);
    // Each component is made from the two coordinates other than its own, in cyclic order: (y, z),
    // (z, x), (x, y). Swapping a pair would give a different field.
    EXPECT_EQ(xOut, Tolva_Vector_3(Perlin::Noise2(xP.y, xP.z), Perlin::Noise2(xP.z, xP.x), Perlin::Noise2(xP.x, xP.y)));
    EXPECT_EQ(xOutT, Tolva_Vector_3(Perlin::Noise3(xP.y, xP.z, 0.6f), Perlin::Noise3(xP.z, xP.x, 0.6f),
                                    Perlin::Noise3(xP.x, xP.y, 0.6f)));
    Tolva_AVector3 xA, xAT;
    Perlin::CalculateNoiseVector(Tolva_AVector3(xP), xA);
    Perlin::CalculateNoiseVector(Tolva_AVector3(xP), 0.6f, xAT);
    EXPECT_EQ(Tolva_Vector_3(xA), xOut);
    EXPECT_EQ(Tolva_Vector_3(xAT), xOutT);
}

TEST_F(NoiseTest, SimplexIsZeroOnItsLatticeAndWithoutATime)
{
    // Lattice corners (i, j, k) unskewed: (i, j, k) - (i + j + k) / 6.
    int const aaiCorners[][3] = {{0, 0, 0}, {1, 0, 0}, {-2, 3, -1}, {-5, -5, -6}};
    for (auto const& aiC : aaiCorners)
    {
        // For the corner (1, 0, 0) t is 1/6, which gives the point (5/6, -1/6, -1/6). The corners
        // with negative sums test that cells are found by rounding down and not towards 0.
        float const t = static_cast<float>(aiC[0] + aiC[1] + aiC[2]) / 6.0f;
        EXPECT_NEAR(Simplex::GetNoise(Tolva_Vector_3(aiC[0] - t, aiC[1] - t, aiC[2] - t)), 0.0f, 1e-5f);
    }
    EXPECT_EQ(Simplex::GetNoise(Tolva_Vector_2(0.3f, 0.4f)), 0.0f);
    // The output starts at 1 so that the zeros below must have been written by the call.
    Tolva_Vector_3 xOut(1.0f, 1.0f, 1.0f);
    Simplex::CalculateNoiseVector(Tolva_Vector_3(0.3f, 0.4f, 0.5f), xOut);
    EXPECT_EQ(xOut, Tolva_Vector_3());
    Tolva_AVector3 xA(1.0f, 1.0f, 1.0f);
    Simplex::CalculateNoiseVector(Tolva_AVector3(0.3f, 0.4f, 0.5f), xA);
    EXPECT_EQ(Tolva_Vector_3(xA), Tolva_Vector_3());
}

// A walk across many cells, negative ones included: no step jumps.
TEST_F(NoiseTest, SimplexIsContinuousAcrossCellBordersAlsoWhenNegative)
{
    Tolva_Vector_3 const axDirections[] = {{1.0f, 0.0f, 0.0f}, {0.3f, -0.7f, 0.2f}, {-0.5f, -0.5f, -0.5f}};
    float fLargest = 0.0f;
    for (Tolva_Vector_3 const& rxDirection : axDirections)
    {
        Tolva_Vector_3 const xStart(-4.1f, 0.35f, -2.7f);
        float fPrevious = Simplex::GetNoise(xStart);
        for (int iStep = 1; iStep <= 8000; ++iStep)
        {
            // Each point is computed from the start and not from the previous point, so rounding
            // does not build up over 8000 steps. A step covers at most 0.001 along each axis, so a
            // change of 0.02 would be far steeper than the noise itself and means a jump at a
            // border.
            float const fValue = Simplex::GetNoise(xStart + rxDirection * (iStep * 1e-3f));
            ASSERT_LT(std::fabs(fValue - fPrevious), 0.02f) << iStep;
            fPrevious = fValue;
            fLargest = std::fmax(fLargest, std::fabs(fValue));
        }
    }
    // A noise that is 0 everywhere would also be continuous; this rules it out.
    EXPECT_GT(fLargest, 0.05f);
    EXPECT_LE(fLargest, 1.0f);
}

TEST_F(NoiseTest, SimplexFarAndNonFinitePoints)
{
    // (8, 8, 8) is sixteen cells along every axis: the far point wraps to the near one.
    float const fFar = 33554432.0f;
    // The far value is 2^25, where floats are 4 apart, so 4, 8 and 16 can be added without
    // rounding. It is also a multiple of 8, and equal shifts of 8 on all axes are whole periods.
    EXPECT_NEAR(Simplex::GetNoise(fFar + 4.0f, fFar + 8.0f, fFar + 16.0f), Simplex::GetNoise(4.0f, 8.0f, 16.0f), 1e-5f);
    EXPECT_NE(Simplex::GetNoise(4.0f, 8.0f, 16.0f), 0.0f);
    EXPECT_TRUE(std::isfinite(Simplex::GetNoise(3e38f, 3e38f, 3e38f)));
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Simplex::GetNoise(fNaN, 0.0f, 0.0f), 0.0f);
    EXPECT_EQ(Simplex::GetNoise(0.5f, std::numeric_limits<float>::infinity(), 0.0f), 0.0f);
    Tolva_Vector_3 xOut;
    Simplex::CalculateNoiseVector(Tolva_Vector_3(0.2f, 0.9f, -1.4f), 2.5f, xOut);
    // The components take the same cyclic pairs as the Perlin vectors, with the time as third
    // coordinate.
    EXPECT_EQ(xOut.x, Simplex::GetNoise(0.9f, -1.4f, 2.5f));
    EXPECT_EQ(xOut.z, Simplex::GetNoise(0.2f, 0.9f, 2.5f));
}
} // namespace tolva_noise_test
