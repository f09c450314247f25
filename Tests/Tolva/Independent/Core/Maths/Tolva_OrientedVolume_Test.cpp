#include "Tolva/Independent/Core/Maths/Tolva_OrientedVolume.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_SortAndSearch.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>

namespace tolva_oriented_volume_test
{
Tolva_Quat QuarterTurnAboutY()
{
    return Tolva_Quat::FromAxisAngle(Tolva_Maths::DownVector3, Tolva_Maths::HalfPi);
}

// Brute force: does a dense sample of the turned box fall inside the other?
// Used only to check the nine-axis test never separates overlapping boxes.
bool SampledOverlap(const Tolva_Quat& q, const Tolva_Bounding_Box& xTurned, const Tolva_Bounding_Box& xBox)
{
    const Tolva_Vector_3 c = xTurned.GetCentre(), h = xTurned.GetHalfExtents();
    for (int i = 0; i <= 12; ++i)
        for (int j = 0; j <= 12; ++j)
            for (int k = 0; k <= 12; ++k)
            {
                const Tolva_Vector_3 local(h.x * (i / 6.0f - 1.0f), h.y * (j / 6.0f - 1.0f), h.z * (k / 6.0f - 1.0f));
                if (xBox.Contains(c + q.Rotate(local)))
                    return true;
            }
    return false;
}
} // namespace tolva_oriented_volume_test

TEST(Tolva_OrientedVolume, ContainmentDistanceAndMoveIn)
{
    using namespace tolva_oriented_volume_test;
    Tolva_OrientedVolume xVolume{Tolva_Bounding_Box(-4, 4, -1, 1, -1, 1), Tolva_Maths::IdentityQuat};
    EXPECT_TRUE(xVolume.Contains(Tolva_Vector_3(4, 1, -1))); // on the boundary
    EXPECT_FALSE(xVolume.Contains(Tolva_Vector_3(0, 0, 3)));
    // A quarter turn about y: the long side now lies along z.
    xVolume.xRotation = QuarterTurnAboutY();
    EXPECT_TRUE(xVolume.Contains(Tolva_Vector_3(0, 0, 3)));
    EXPECT_FALSE(xVolume.Contains(Tolva_Vector_3(3, 0, 0)));
    EXPECT_NEAR(xVolume.GetSqdMinDistFromPoint(Tolva_Vector_3(3, 0, 0)), 4.0f, 1e-4f);
    EXPECT_NEAR(xVolume.GetSqdMinDistFromPoint(Tolva_Vector_3(0, 0, 6)), 4.0f, 1e-4f);
    Tolva_Vector_3 move;
    xVolume.CalcMinVectorIntoVolume(Tolva_Vector_3(0, 0, 6), move);
    EXPECT_NEAR(move.x, 0.0f, 1e-4f);
    EXPECT_NEAR(move.z, -2.0f, 1e-4f);
    xVolume.CalcMinVectorIntoVolume(Tolva_Vector_3(3, 0, 0), move);
    EXPECT_NEAR(move.x, -2.0f, 1e-4f);
    EXPECT_NEAR(move.z, 0.0f, 1e-4f);
}

TEST(Tolva_OrientedVolume, NineAxisOverlap)
{
    using namespace tolva_oriented_volume_test;
    const Tolva_Bounding_Box xBox(0, 2, 0, 2, 0, 2);
    // Face to face touching overlaps with the identity.
    EXPECT_TRUE(Tolva_OrientedVolume::Overlaps(Tolva_Maths::IdentityQuat, Tolva_Bounding_Box(2, 3, 0, 1, 0, 1), xBox));
    EXPECT_FALSE(Tolva_OrientedVolume::Overlaps(Tolva_Maths::IdentityQuat, Tolva_Bounding_Box(2.1f, 3, 0, 1, 0, 1), xBox));

    // Two thin bars crossing askew: the world axes and the turned bar's own
    // axes all overlap, only the edge axis x x B0 (their common
    // perpendicular) separates them, on either side.
    const float h = 0.70710678f;
    const Tolva_Matrix_3x3 xTurn = Tolva_Matrix_3x3::FromColumns(
        Tolva_Vector_3(0, h, h), Tolva_Vector_3(h, -0.5f, 0.5f), Tolva_Vector_3(h, 0.5f, -0.5f));
    const Tolva_Quat q(xTurn);
    const Tolva_Vector_3 xCommon(0, -h, h);
    const Tolva_Bounding_Box xBar(-10, 10, -0.2f, 0.2f, -0.2f, 0.2f);
    for (float fSide : {1.0f, -1.0f})
    {
        for (float fGap : {0.8f, 0.4f})
        {
            const Tolva_Vector_3 c = xCommon * (fGap * fSide);
            const Tolva_Bounding_Box xTurned(c - Tolva_Vector_3(10, 0.2f, 0.2f), c + Tolva_Vector_3(10, 0.2f, 0.2f));
            EXPECT_EQ(Tolva_OrientedVolume::Overlaps(q, xTurned, xBar), fGap < 0.5f) << fSide << " " << fGap;
        }
    }

    // Never separate when they do overlap.
    std::mt19937 xRandom(3);
    std::uniform_real_distribution<float> xPos(-2.0f, 4.0f), xAngle(-3.0f, 3.0f);
    for (int i = 0; i < 100; ++i)
    {
        const Tolva_Vector_3 c(xPos(xRandom), xPos(xRandom), xPos(xRandom));
        const Tolva_Bounding_Box xTurned(c - Tolva_Vector_3(1.0f, 0.5f, 0.25f), c + Tolva_Vector_3(1.0f, 0.5f, 0.25f));
        const Tolva_Quat r = Tolva_Quat(Tolva_Euler_3(xAngle(xRandom), xAngle(xRandom), xAngle(xRandom)));
        if (SampledOverlap(r, xTurned, xBox))
        {
            EXPECT_TRUE(Tolva_OrientedVolume::Overlaps(r, xTurned, xBox)) << i;
        }
    }
}

TEST(Tolva_SortAndSearch, ComparatorsOrderWithoutOverflowOrTruncation)
{
    // Values less than 1 apart are still ordered; differences that overflow
    // an int still order correctly.
    float afValues[] = {1.5f, 0.9f, 0.2f, -3.0f, NAN, 0.25f};
    Tolva_SortAndSearch::Qsort(afValues, 6, sizeof(float), Tolva_SortAndSearch::SortAscendingFloat);
    const float afSorted[] = {-3.0f, 0.2f, 0.25f, 0.9f, 1.5f};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(afValues[i], afSorted[i]);
    EXPECT_TRUE(std::isnan(afValues[5]));
    const float fA = 0.2f, fB = 0.9f;
    EXPECT_LT(Tolva_SortAndSearch::SortAscending<float>(&fA, &fB), 0);
    EXPECT_GT(Tolva_SortAndSearch::SortDescendingFloat(&fA, &fB), 0);

    int aiValues[] = {INT_MAX, 1, INT_MIN, -1, 0};
    Tolva_SortAndSearch::Qsort(aiValues, 5, sizeof(int), Tolva_SortAndSearch::SortAscendingInt);
    EXPECT_EQ(aiValues[0], INT_MIN);
    EXPECT_EQ(aiValues[4], INT_MAX);
    const int iMin = INT_MIN, iOne = 1;
    EXPECT_LT(Tolva_SortAndSearch::SortAscendingInt(&iMin, &iOne), 0); // first - second would wrap positive
    EXPECT_GT(Tolva_SortAndSearch::SortDescending<int>(&iMin, &iOne), 0);

    unsigned int auValues[] = {0xFFFFFFFFu, 0u, 7u};
    Tolva_SortAndSearch::Qsort(auValues, 3, sizeof(unsigned int), Tolva_SortAndSearch::SortAscendingUint);
    EXPECT_EQ(auValues[0], 0u);
    EXPECT_EQ(auValues[2], 0xFFFFFFFFu);
    Tolva_SortAndSearch::Qsort(auValues, 3, sizeof(unsigned int), Tolva_SortAndSearch::SortDescendingUint);
    EXPECT_EQ(auValues[0], 0xFFFFFFFFu);

    const char* szA = "apple";
    const char* szB = "Banana";
    EXPECT_TRUE(Tolva_SortAndSearchPredicates::SortStringsCaseInsensitive(szA, szB));
    EXPECT_FALSE(Tolva_SortAndSearchPredicates::SortStringsCaseSensitive(szA, szB)); // 'B' < 'a'
}
