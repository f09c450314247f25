// The light-weight frustum: its constructors, corners, bounds, projection
// and the shapes it refuses.
#include <gtest/gtest.h>

#include <cmath>

#include "Tolva/Independent/Camera/Tolva_Frustum.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"

namespace tolva_frustum_test
{
TEST(Tolva_Frustum, ConstructorsAndRefusedShapes)
{
    Tolva_Frustum x;
    // Half the width over the distance is the slope: 0.5 / 1 = 0.5 on both axes, and twice
    // atan(0.5) gives the full angle of 53.13 degrees.
    ASSERT_TRUE(x.SetForDistance(0.5f, 40.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(x.m_fXSlope, 0.5f);
    EXPECT_FLOAT_EQ(x.m_fYSlope, 0.5f);
    EXPECT_NEAR(x.GetHorizontalFOVInDegrees(), 53.13f, 0.01f);

    ASSERT_TRUE(x.SetForSphere(1.0f, 20.0f, 10.0f, 5.0f));
    // The cone's half angle is asin(radius / distance): 30 degrees.
    EXPECT_NEAR(x.m_fXSlope, std::tan(0.5235988f), 1e-5f);
    EXPECT_NEAR(x.GetVerticalFOVInDegrees(), 60.0f, 1e-3f);

    struct Case
    {
        char const* szWhat;
        // The captureless lambdas convert to this plain function pointer. Their inputs have no
        // usable slope: a distance of 0 would be a divisor, and a radius equal to plus or minus
        // the distance puts the half angle at 90 degrees, where the tangent has no finite value.
        bool (*pfnApply)(Tolva_Frustum&);
    } const axRefused[] = {
        {"distance 0", [](Tolva_Frustum& f) { return f.SetForDistance(1, 2, 0, 1, 1); }},
        {"sphere at distance 0", [](Tolva_Frustum& f) { return f.SetForSphere(1, 2, 0, 1); }},
        {"radius equals distance", [](Tolva_Frustum& f) { return f.SetForSphere(1, 2, 3, 3); }},
        {"radius equals minus distance", [](Tolva_Frustum& f) { return f.SetForSphere(1, 2, 3, -3); }},
    };
    for (Case const& c : axRefused)
    {
        Tolva_Frustum xRefused;
        // Known slopes go in first, so the checks below show that a refused call returns false and
        // also leaves both slopes as they were.
        xRefused.SetForFOV(1, 2, 3, 4);
        EXPECT_FALSE(c.pfnApply(xRefused)) << c.szWhat;
        EXPECT_EQ(xRefused.m_fXSlope, 3.0f) << c.szWhat;
        EXPECT_EQ(xRefused.m_fYSlope, 4.0f) << c.szWhat;
    }
}

TEST(Tolva_Frustum, CornersBoxAndNearestCorner)
{
    Tolva_Frustum x;
    x.SetForFOV(1.0f, 10.0f, 0.5f, 0.25f);
    Tolva_Vector_3 axCorners[8];
    x.GenerateVertices(axCorners);
    // Odd corners have negative x, the second of each pair of pairs has negative y, and corners 4
    // to 7 lie on the far face. Half extents are slope times depth, so corner 7 is (-0.5 * 10,
    // -0.25 * 10, 10).
    EXPECT_EQ(axCorners[0], Tolva_Vector_3(0.5f, 0.25f, 1.0f));
    EXPECT_EQ(axCorners[1], Tolva_Vector_3(-0.5f, 0.25f, 1.0f));
    EXPECT_EQ(axCorners[2], Tolva_Vector_3(0.5f, -0.25f, 1.0f));
    EXPECT_EQ(axCorners[7], Tolva_Vector_3(-5.0f, -2.5f, 10.0f));

    // The same placement by matrix and by quaternion.
    Tolva_Quat const xQuat = Tolva_Quat(Tolva_Euler_3(0.4f, -0.8f, 0.3f));
    Tolva_Vector_3 const xPosition(3, -1, 2);
    Tolva_Vector_3 axByMatrix[8], axByQuat[8];
    x.GenerateVertices(axByMatrix, xPosition, xQuat.GetMatrix());
    x.GenerateVertices(axByQuat, xPosition, xQuat);
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR((axByMatrix[i] - axByQuat[i]).Magnitude(), 0.0f, 1e-4f) << i;

    Tolva_Bounding_Box xBox;
    x.GetBoundingBox(xBox, Tolva_Matrix_3x3(), xPosition);
    EXPECT_FLOAT_EQ(xBox.minX, -5.0f + 3.0f);
    EXPECT_FLOAT_EQ(xBox.maxX, 5.0f + 3.0f);
    EXPECT_FLOAT_EQ(xBox.minZ, 1.0f + 2.0f);
    EXPECT_FLOAT_EQ(xBox.maxZ, 10.0f + 2.0f);

    Tolva_Vector_3 xNearest;
    x.GetClosestVertex(Tolva_Vector_3(0.0f, 0.25f, 1.0f), xNearest);  // as near corner 0 as corner 1
    // Both corners are 0.5 away, and the tie goes to the lower index.
    EXPECT_EQ(xNearest, axCorners[0]);
    x.GetClosestVertex(Tolva_Vector_3(-9.0f, -9.0f, 50.0f), xNearest);
    EXPECT_EQ(xNearest, axCorners[7]);
}

TEST(Tolva_Frustum, BoundingSpheres)
{
    // The centre stays on the axis, between the faces. For slope 1 from 0.1 to 10, the point
    // equally far from near and far corners would be at z = 15.15, beyond the far face, so the far
    // face's centre is expected. Equal faces leave a gap of 0, which as a divisor would give no
    // finite result.
    struct Case
    {
        char const* szWhat;
        float fNear, fFar, fSlope;
        float fCentreZ;  // < 0: strictly between the faces
        float fRadius;   // < 0: the distance to a near corner
    } const axCases[] = {
        {"far face dominates", 0.1f, 10.0f, 1.0f, 10.0f, 10.0f * std::sqrt(2.0f)},
        {"long and thin", 1.0f, 100.0f, 0.01f, -1.0f, -1.0f},
        {"faces at one distance", 5.0f, 5.0f, 1.0f, 5.0f, 5.0f * std::sqrt(2.0f)},
    };
    for (Case const& c : axCases)
    {
        Tolva_Frustum x;
        x.SetForFOV(c.fNear, c.fFar, c.fSlope, c.fSlope);
        Tolva_Vector_3 xCentre;
        float const fRadius = x.GetBoundingSphere(xCentre);
        EXPECT_EQ(xCentre.x, 0.0f) << c.szWhat;
        EXPECT_TRUE(std::isfinite(fRadius)) << c.szWhat;
        if (c.fCentreZ >= 0.0f)
            EXPECT_FLOAT_EQ(xCentre.z, c.fCentreZ) << c.szWhat;
        else
        {
            EXPECT_GT(xCentre.z, c.fNear) << c.szWhat;
            EXPECT_LT(xCentre.z, c.fFar) << c.szWhat;
        }
        Tolva_Vector_3 axCorners[8];
        x.GenerateVertices(axCorners);
        // The far corner has to touch the sphere in all three cases; the near corner does so only
        // when the centre lies strictly between the faces.
        EXPECT_NEAR((axCorners[4] - xCentre).Magnitude(), fRadius, 1e-3f) << c.szWhat;
        if (c.fRadius >= 0.0f)
            EXPECT_FLOAT_EQ(fRadius, c.fRadius) << c.szWhat;
        else
            EXPECT_NEAR((axCorners[0] - xCentre).Magnitude(), fRadius, 1e-2f) << c.szWhat;
    }
}

TEST(Tolva_Frustum, ProjectionMapsTheFacesToZeroAndOne)
{
    Tolva_Frustum x;
    x.SetForFOV(2.0f, 50.0f, 0.75f, 0.5f);
    Tolva_AMatrix4x4 xProjection;
    ASSERT_TRUE(x.GetProjectionMatrix(xProjection));
    Tolva_Vector_3 axCorners[8];
    x.GenerateVertices(axCorners);
    struct Case
    {
        int iCorner;
        float fX, fY, fZ;
    } const axCases[] = {{0, 1, -1, 0}, {3, -1, 1, 0}, {4, 1, -1, 1}, {7, -1, 1, 1}};
    for (Case const& c : axCases)
    {
        Tolva_Vector_3 const& p = axCorners[c.iCorner];
        // The result is homogeneous, so x, y and z count only after the division by w. Corner 0
        // has positive y but is expected at -1: the projection turns y over, while depth runs from
        // 0 to 1.
        Tolva_AVector4 const h = xProjection.Transform(Tolva_AVector4(p.x, p.y, p.z, 1.0f));
        EXPECT_NEAR(h.x / h.w, c.fX, 1e-5f) << c.iCorner;
        EXPECT_NEAR(h.y / h.w, c.fY, 1e-5f) << c.iCorner;
        EXPECT_NEAR(h.z / h.w, c.fZ, 1e-5f) << c.iCorner;
    }
    for (Tolva_Frustum const& xFlat : {Tolva_Frustum{1, 2, 1, 0}, Tolva_Frustum{1, 2, 0, 1}, Tolva_Frustum{3, 3, 1, 1}})
    {
        EXPECT_FALSE(xFlat.GetProjectionMatrix(xProjection));
        // The matrix still holds the valid projection from above, so equality with a default one
        // proves that a refused call resets its output. A zero slope or equal faces would mean a
        // division by zero.
        EXPECT_EQ(xProjection, Tolva_AMatrix4x4());
    }
}
}  // namespace tolva_frustum_test
