/*
 * Checks the measures of particle volumes against geometric formulas, and randomly generated
 * points against the equation of their shape. A helper builds a volume from a type, its shape
 * numbers and flags. The measures run through one table, while the sampling test draws from four
 * volumes in turn with a single generator started from a fixed value, so a failure can be
 * repeated.
 */
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Volume.h"

#include <gtest/gtest.h>

#include "Tolva/Independent/Core/Tolva_Random.h"

#include <cmath>

namespace tolva_pfx_volume_test
{
Tolva_PFX_Volume Volume(int iType, std::initializer_list<float> afShape, uint32_t uFlags = 0)
{
    Tolva_PFX_Volume xVolume;
    xVolume.m_iType = iType;
    xVolume.m_uFlags = uFlags;
    // Copies as many numbers as are given, so the list must not be longer than m_afShape.
    std::copy(afShape.begin(), afShape.end(), xVolume.m_afShape);
    return xVolume;
}

TEST(PFXVolume, MeasuresByType)
{
    using V = Tolva_PFX_Volume;
    struct Case
    {
        V xVolume;
        unsigned int uBytes;
        float fSize, fArea, fRadius;
    };
    // The byte count is 8 plus 4 for each shape number, so a box with six takes 32; the unknown
    // type 6 gives 0. A box lists minimum and maximum per axis, and its radius reaches the
    // farthest corner from the origin, here (2, -3, 4).
    Case const axCases[] = {
        {Volume(V::TYPE_NONE, {}), 8, 0.0f, 0.0f, 0.0f},
        {Volume(V::TYPE_BOX, {-1.0f, 2.0f, -3.0f, 1.0f, 0.0f, 4.0f}), 32, 48.0f, 2.0f * (12.0f + 16.0f + 12.0f), std::sqrt(4.0f + 9.0f + 16.0f)},
        {Volume(V::TYPE_SPHERE, {2.0f}), 12, 4.1887903f * 8.0f, 12.566371f * 4.0f, 2.0f},
        {Volume(V::TYPE_ELLIPSOID, {1.0f, 2.0f, 3.0f}), 20, 4.1887903f * 6.0f, 4.1887903f * 11.0f, 3.0f},
        {Volume(V::TYPE_TORUS, {10.0f, 2.0f}), 16, 19.73921f * 40.0f, 39.47842f * 20.0f, 11.0f},
        {Volume(V::TYPE_ELLIPTICAL_TORUS, {4.0f, 2.0f, 1.0f}), 20, 19.73921f * 3.0f, 39.47842f * 3.0f * 2.0f, 2.0f + 0.5f},
        {Volume(6, {5.0f, 5.0f}), 0, 0.0f, 0.0f, 0.0f},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.xVolume.m_iType);
        EXPECT_EQ(rxCase.xVolume.GetChunkBufferSize(), rxCase.uBytes);
        EXPECT_FLOAT_EQ(rxCase.xVolume.GetVolumeSize(), rxCase.fSize);
        EXPECT_FLOAT_EQ(rxCase.xVolume.GetVolumeApproxSurfaceArea(), rxCase.fArea);
        EXPECT_FLOAT_EQ(rxCase.xVolume.GetBoundingRadius(), rxCase.fRadius);
    }
}

TEST(PFXVolume, PointsStayInsideOrOnTheShape)
{
    using V = Tolva_PFX_Volume;
    Tolva_RandomGenerator xGenerator;
    xGenerator.m_uX = 0x1234567u;
    unsigned int auFaces[6] = {};
    V const xBox = Volume(V::TYPE_BOX, {-1.0f, 1.0f, -2.0f, 2.0f, -3.0f, 3.0f}, V::kuFlagSurfaceOnly);
    V const xSphere = Volume(V::TYPE_SPHERE, {2.0f});
    V const xShell = Volume(V::TYPE_SPHERE, {2.0f}, V::kuFlagSurfaceOnly);
    V const xTorus = Volume(V::TYPE_TORUS, {10.0f, 2.0f});
    for (unsigned int u = 0; u < 600; ++u)
    {
        Tolva_Vector_3 const xOnBox = xBox.GeneratePointInVolume(&xGenerator);
        float const afCoords[3] = {xOnBox.x, xOnBox.y, xOnBox.z};
        unsigned int uOnFaces = 0;
        for (unsigned int uAxis = 0; uAxis < 3; ++uAxis)
        {
            // Comparing the absolute value with the maximum works because this box is symmetric
            // about 0.
            EXPECT_LE(std::fabs(afCoords[uAxis]), xBox.m_afShape[uAxis * 2 + 1]);
            // The comparison is exact: a surface point must carry the face's own coordinate, not
            // one near it.
            if (afCoords[uAxis] == xBox.m_afShape[uAxis * 2])
                ++auFaces[uAxis * 2], ++uOnFaces;
            else if (afCoords[uAxis] == xBox.m_afShape[uAxis * 2 + 1])
                ++auFaces[uAxis * 2 + 1], ++uOnFaces;
        }
        // A point on an edge lies on two faces, so more than one is accepted.
        EXPECT_GE(uOnFaces, 1u);
        Tolva_Vector_3 const xIn = xSphere.GeneratePointInVolume(&xGenerator);
        EXPECT_LE(xIn.x * xIn.x + xIn.y * xIn.y + xIn.z * xIn.z, 4.0f + 1e-4f);
        Tolva_Vector_3 const xOn = xShell.GeneratePointInVolume(&xGenerator);
        EXPECT_NEAR(std::sqrt(xOn.x * xOn.x + xOn.y * xOn.y + xOn.z * xOn.z), 2.0f, 1e-4f);
        Tolva_Vector_3 const xRing = xTorus.GeneratePointInVolume(&xGenerator);
        // The ring has radius 10 in the xy plane; this is the in-plane distance from it, which
        // together with z must stay within the tube radius of 2.
        float const fFromRing = std::sqrt(xRing.x * xRing.x + xRing.y * xRing.y) - 10.0f;
        EXPECT_LE(fFromRing * fFromRing + xRing.z * xRing.z, 4.0f + 1e-3f);
    }
    // An even spread of 600 points would give 100 a face.
    for (unsigned int uFace : auFaces)
        EXPECT_GT(uFace, 50u) << "every face is chosen";
    // An unknown type yields the origin.
    Tolva_Vector_3 const xNone = Volume(9, {}).GeneratePointInVolume(&xGenerator);
    EXPECT_EQ(xNone.x * xNone.x + xNone.y * xNone.y + xNone.z * xNone.z, 0.0f);
}
} // namespace tolva_pfx_volume_test
