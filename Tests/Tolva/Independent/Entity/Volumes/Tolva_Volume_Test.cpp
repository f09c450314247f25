#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cylinder.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Sphere.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace tolva_volume_test
{
typedef Tolva_Vector_3 V;

// A quarter turn about y and a turn of about 0.6 rad about a tilted axis.
Tolva_Quat QuarterTurnY() { return Tolva_Quat::FromAxisAngle(V(0.0f, 1.0f, 0.0f), 1.5707963f); }
Tolva_Quat Tilted() { return Tolva_Quat::FromAxisAngle(V(1.0f, 2.0f, 0.5f).GetNormalised(), 0.6f); }

void ExpectNear(V const& a, V const& b, float fTolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, fTolerance);
    EXPECT_NEAR(a.y, b.y, fTolerance);
    EXPECT_NEAR(a.z, b.z, fTolerance);
}

TEST(Tolva_VolumeTest, DefaultsAndContainment)
{
    Tolva_Volume_Cuboid xBox;
    EXPECT_EQ(xBox.GetVolumeBox(), Tolva_Bounding_Box(-1.5f, 1.5f, -1.5f, 1.5f, -1.5f, 1.5f));
    Tolva_Volume_Cylinder xCylinder;
    Tolva_Bounding_Box xCylinderBox;
    xCylinder.GetAABB(xCylinderBox);
    EXPECT_EQ(xCylinderBox, Tolva_Bounding_Box(-1.0f, 1.0f, -1.0f, 0.0f, -1.0f, 1.0f)); // base at 0, top at y -1
    Tolva_Volume_Sphere xSphere;
    xSphere.SetPosition(V(0.0f, 0.0f, 0.0f));

    struct Case
    {
        Tolva_Volume const* pxVolume;
        V xPoint;
        bool bInside;
    };
    Case const axCases[] = {
        {&xBox, V(1.5f, 0.0f, 0.0f), true},      // on a face
        {&xBox, V(-1.5f, 1.5f, -1.5f), true},    // on a corner
        {&xBox, V(1.5001f, 0.0f, 0.0f), false},
        {&xSphere, V(0.999f, 0.0f, 0.0f), true},
        {&xSphere, V(1.0f, 0.0f, 0.0f), false},  // at the radius
        {&xCylinder, V(0.0f, 0.0f, 0.0f), true}, // base disc
        {&xCylinder, V(0.5f, -1.0f, 0.0f), true}, // top disc
        {&xCylinder, V(0.0f, -1.0001f, 0.0f), false},
        {&xCylinder, V(0.0f, 0.0001f, 0.0f), false}, // below the base
        {&xCylinder, V(1.0f, -0.5f, 0.0f), false},   // at the radius
        {&xCylinder, V(0.0f, -0.5f, 0.999f), true},
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(rxCase.pxVolume->Contains(rxCase.xPoint), rxCase.bInside)
            << rxCase.pxVolume->GetClassification() << " at " << rxCase.xPoint.x << ", " << rxCase.xPoint.y << ", " << rxCase.xPoint.z;
}

// A turned volume answers like its unturned twin seen in its own frame, and
// a w of exactly 1 takes the same answers as the identity.
TEST(Tolva_VolumeTest, TurnedVolumesAgreeWithTheirLocalFrame)
{
    Tolva_Volume_Cuboid const xTurned(Tolva_Bounding_Box(1.0f, 5.0f, -1.0f, 1.0f, 2.0f, 3.0f), QuarterTurnY());
    // A quarter turn about y swaps the x and z extents about the centre (3, 0, 2.5).
    EXPECT_TRUE(xTurned.Contains(V(3.0f, 0.0f, 4.4f)));
    EXPECT_FALSE(xTurned.Contains(V(4.9f, 0.0f, 2.5f)));
    Tolva_Bounding_Box xBox;
    xTurned.GetAABB(xBox);
    EXPECT_NEAR(xBox.minX, 2.5f, 1e-4f);
    EXPECT_NEAR(xBox.maxZ, 4.5f, 1e-4f);

    Tolva_Volume_Cylinder const xLying(V(0.0f, 0.0f, 0.0f), Tolva_Quat::FromAxisAngle(V(0.0f, 0.0f, 1.0f), 1.5707963f), 1.0f, 4.0f);
    ExpectNear(xLying.GetAxis(), V(1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(xLying.Contains(V(3.9f, 0.5f, 0.0f)));
    EXPECT_FALSE(xLying.Contains(V(-0.1f, 0.0f, 0.0f)));

    std::mt19937 xRandom(7);
    std::uniform_real_distribution<float> xCoord(-4.0f, 4.0f);
    Tolva_Volume_Cuboid const xTilted(Tolva_Bounding_Box(-1.0f, 2.0f, -0.5f, 0.5f, -2.0f, 1.0f), Tilted());
    Tolva_Matrix_3x3 const xMatrix = Tilted().GetMatrix();
    V const xCentre = xTilted.GetVolumeBox().GetCentre();
    for (int i = 0; i < 200; ++i)
    {
        V const xPoint(xCoord(xRandom), xCoord(xRandom), xCoord(xRandom));
        V const xLocal = xCentre + xMatrix.TransformByTranspose(xPoint - xCentre);
        EXPECT_EQ(xTilted.Contains(xPoint), xTilted.GetVolumeBox().Contains(xLocal));
        float const fGap = std::sqrt(xTilted.GetVolumeBox().GetSqdMinDistFromPoint(xLocal));
        EXPECT_NEAR(std::sqrt(xTilted.GetSqdMinDistFromPoint(xPoint)), fGap, 1e-4f);
        V xInto;
        xTilted.CalcMinVectorIntoVolume(xPoint, xInto);
        EXPECT_NEAR(xInto.Magnitude(), fGap, 1e-4f);
    }
    // Just inside and just outside every corner of the turned box.
    for (int i = 0; i < 8; ++i)
    {
        Tolva_Bounding_Box const& rxBox = xTilted.GetVolumeBox();
        V const xCorner(i & 1 ? rxBox.maxX : rxBox.minX, i & 2 ? rxBox.maxY : rxBox.minY, i & 4 ? rxBox.maxZ : rxBox.minZ);
        EXPECT_TRUE(xTilted.Contains(xCentre + Tilted().Rotate((xCorner - xCentre) * 0.999f))) << i;
        EXPECT_FALSE(xTilted.Contains(xCentre + Tilted().Rotate((xCorner - xCentre) * 1.001f))) << i;
    }
}

TEST(Tolva_VolumeTest, ReduceSphereRadiusAndDistances)
{
    Tolva_Volume_Cuboid const xBox;
    Tolva_Volume_Sphere xSphere;
    xSphere.SetPosition(V(10.0f, 0.0f, 0.0f));
    xSphere.m_fRadius = 2.0f;
    Tolva_Volume_Cylinder const xCylinder(V(0.0f, 0.0f, 20.0f), Tolva_Quat(), 1.0f, 4.0f);

    struct Case
    {
        Tolva_Volume const* pxVolume;
        V xCentre;
        float fRadius;
        bool bTouched;
        float fAfter;
    };
    Case const axCases[] = {
        {&xBox, V(0.0f, 0.0f, 0.0f), 5.0f, true, 0.0f},       // centre inside
        {&xBox, V(4.5f, 0.0f, 0.0f), 5.0f, true, 3.0f},
        {&xBox, V(4.5f, 0.0f, 0.0f), 2.0f, false, 2.0f},
        {&xSphere, V(15.0f, 0.0f, 0.0f), 4.0f, true, 3.0f},
        {&xSphere, V(15.0f, 0.0f, 0.0f), 3.0f, false, 3.0f}, // exactly touching is not met
        {&xCylinder, V(0.0f, 3.0f, 20.0f), 5.0f, true, 2.0f}, // below the base: a rounded cap
        {&xCylinder, V(3.0f, -2.0f, 20.0f), 5.0f, true, 2.0f},
        {&xCylinder, V(0.0f, -2.0f, 20.0f), 5.0f, true, 0.0f},
    };
    for (Case const& rxCase : axCases)
    {
        float fRadius = rxCase.fRadius;
        EXPECT_EQ(rxCase.pxVolume->ReduceSphereRadius(rxCase.xCentre, fRadius), rxCase.bTouched) << rxCase.pxVolume->GetClassification();
        EXPECT_NEAR(fRadius, rxCase.fAfter, 1e-5f) << rxCase.pxVolume->GetClassification();
    }

    EXPECT_FLOAT_EQ(xBox.GetDistanceToPoint(V(1.0f, 0.0f, 0.0f)), 0.5f);   // inside: the nearest face
    EXPECT_FLOAT_EQ(xBox.GetDistanceToPoint(V(4.5f, 5.5f, 0.0f)), 5.0f);
    EXPECT_FLOAT_EQ(xSphere.GetDistanceToPoint(V(10.0f, 1.0f, 0.0f)), 1.0f);
    EXPECT_FLOAT_EQ(xCylinder.GetDistanceToPoint(V(0.5f, -2.0f, 20.0f)), 0.5f);  // to the side
    EXPECT_FLOAT_EQ(xCylinder.GetDistanceToPoint(V(0.0f, -3.5f, 20.0f)), 0.5f);  // to the top
    EXPECT_FLOAT_EQ(xCylinder.GetDistanceToPoint(V(3.0f, -6.0f, 20.0f)), std::sqrt(8.0f)); // to the top rim
}

TEST(Tolva_VolumeTest, ContractNeverInvertsAndGrowMovesEveryFace)
{
    Tolva_Volume_Cuboid xBox(Tolva_Bounding_Box(0.0f, 2.0f, 0.0f, 10.0f, 0.0f, 4.0f), Tolva_Quat());
    xBox.Contract(3.0f);
    // x is shrunk past its size and collapses to its old maximum; z meets
    // in the middle of what is left; y shrinks.
    EXPECT_EQ(xBox.GetVolumeBox(), Tolva_Bounding_Box(2.0f, 2.0f, 3.0f, 7.0f, 3.0f, 3.0f));
    xBox.Grow(1.0f);
    EXPECT_EQ(xBox.GetVolumeBox(), Tolva_Bounding_Box(1.0f, 3.0f, 2.0f, 8.0f, 2.0f, 4.0f));

    Tolva_Volume_Cylinder xCylinder(V(0.0f, 0.0f, 0.0f), Tolva_Quat(), 1.0f, 4.0f);
    xCylinder.Grow(0.5f);
    EXPECT_FLOAT_EQ(xCylinder.m_fHeight, 5.0f);
    ExpectNear(xCylinder.m_xBase, V(0.0f, 0.5f, 0.0f)); // the base moves down, so both ends move out
    xCylinder.Contract(10.0f);
    EXPECT_EQ(xCylinder.m_fRadius, 0.0f);
    EXPECT_EQ(xCylinder.m_fHeight, 0.0f);

    Tolva_Volume_Sphere xSphere;
    xSphere.Contract(5.0f);
    EXPECT_EQ(xSphere.m_fRadius, 0.0f);
}

TEST(Tolva_VolumeTest, Rays)
{
    Tolva_Volume_Cuboid const xTurned(Tolva_Bounding_Box(-1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f), QuarterTurnY());
    float t = 0.0f;
    bool bInside = true;
    V xHit, xNormal;
    ASSERT_TRUE(xTurned.RayIntersects(V(-5.0f, 0.0f, 0.0f), V(10.0f, 0.0f, 0.0f), &t, &xHit, &bInside, &xNormal));
    EXPECT_NEAR(t, 0.4f, 1e-5f);
    EXPECT_FALSE(bInside);
    ExpectNear(xHit, V(-1.0f, 0.0f, 0.0f));
    ExpectNear(xNormal, V(-1.0f, 0.0f, 0.0f));
    EXPECT_FALSE(xTurned.RayIntersects(V(-5.0f, 3.0f, 0.0f), V(10.0f, 0.0f, 0.0f), nullptr, nullptr, nullptr, nullptr));

    Tolva_Volume_Sphere xSphere;
    xSphere.SetPosition(V(0.0f, 0.0f, 10.0f));
    xSphere.m_fRadius = 2.0f;
    // t is in the caller's units even for a direction that is not unit length.
    ASSERT_TRUE(xSphere.RayIntersects(V(0.0f, 0.0f, 0.0f), V(0.0f, 0.0f, 16.0f), &t, &xHit, &bInside, &xNormal));
    EXPECT_NEAR(t, 0.5f, 1e-5f);
    ExpectNear(xNormal, V(0.0f, 0.0f, -1.0f));
    ASSERT_TRUE(xSphere.RayIntersects(V(0.0f, 0.0f, 10.5f), V(1.0f, 0.0f, 0.0f), &t, &xHit, &bInside, &xNormal));
    EXPECT_EQ(t, 0.0f);
    EXPECT_TRUE(bInside);
    ExpectNear(xNormal, V(-1.0f, 0.0f, 0.0f));

    Tolva_Volume_Cylinder const xCylinder(V(0.0f, 0.0f, 0.0f), Tolva_Quat(), 1.0f, 2.0f);
    ASSERT_TRUE(xCylinder.RayIntersects(V(0.0f, -5.0f, 0.0f), V(0.0f, 10.0f, 0.0f), &t, &xHit, &bInside, &xNormal));
    ExpectNear(xHit, V(0.0f, -2.0f, 0.0f)); // the top disc, axis-parallel
    ExpectNear(xNormal, V(0.0f, -1.0f, 0.0f));
    ASSERT_TRUE(xCylinder.RayIntersects(V(5.0f, -1.0f, 0.0f), V(-10.0f, 0.0f, 0.0f), &t, &xHit, &bInside, &xNormal));
    ExpectNear(xHit, V(1.0f, -1.0f, 0.0f));
    ExpectNear(xNormal, V(1.0f, 0.0f, 0.0f));
}

// Turning about a pivot and moving by a quaternion: the reference point and
// the orientation follow; a w of exactly 1 only translates.
TEST(Tolva_VolumeTest, RotateAboutAndMove)
{
    Tolva_Volume_Cuboid xBox(Tolva_Bounding_Box(1.0f, 3.0f, -1.0f, 1.0f, -1.0f, 1.0f), Tolva_Quat());
    Tolva_Matrix_3x3 const xQuarter = QuarterTurnY().GetMatrix();
    xBox.RotateAbout(V(0.0f, 0.0f, 0.0f), xQuarter);
    ExpectNear(xBox.GetVolumeBox().GetCentre(), xQuarter.Transform(V(2.0f, 0.0f, 0.0f)));
    ExpectNear(xBox.GetVolumeBox().GetSize(), V(2.0f, 2.0f, 2.0f));
    Tolva_Quat const xQ = xBox.GetVolumeOrient();
    EXPECT_NEAR(std::fabs(xQ.Dot(QuarterTurnY())), 1.0f, 1e-5f);

    Tolva_Volume_Sphere xSphere;
    xSphere.SetPosition(V(1.0f, 0.0f, 0.0f));
    xSphere.MoveVolume(Tolva_Quat(0.0f, 0.0f, 0.0f, 1.0f), V(0.0f, 2.0f, 0.0f));
    ExpectNear(xSphere.m_xCentre, V(1.0f, 2.0f, 0.0f));
    xSphere.MoveVolume(QuarterTurnY(), V(0.0f, 0.0f, 0.0f));
    ExpectNear(xSphere.m_xCentre, QuarterTurnY().Rotate(V(1.0f, 2.0f, 0.0f)));
}

// The trace conversion inverts the quaternion's matrix for turns on every
// branch (positive trace, and each largest diagonal element).
TEST(Tolva_VolumeTest, MatrixToQuaternion)
{
    Tolva_Quat const axTurns[] = {Tilted(), Tolva_Quat::FromAxisAngle(V(1.0f, 0.0f, 0.0f), 3.0f),
                                  Tolva_Quat::FromAxisAngle(V(0.0f, 1.0f, 0.0f), 3.0f),
                                  Tolva_Quat::FromAxisAngle(V(0.0f, 0.0f, 1.0f), 3.0f), Tolva_Quat()};
    for (Tolva_Quat const& rxTurn : axTurns)
    {
        Tolva_Quat const xBack = Tolva_Volume::QuatFromMatrix(rxTurn.GetMatrix());
        EXPECT_NEAR(std::fabs(xBack.Dot(rxTurn)), 1.0f, 1e-5f);
    }
    // A half turn about z: ties between diagonal elements keep the earlier axis.
    Tolva_Quat const xHalf = Tolva_Volume::QuatFromMatrix(Tolva_Matrix_3x3(-1.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(xHalf, Tolva_Quat(0.0f, 0.0f, 1.0f, 0.0f));
}

// The cylinder's box test against a sampled answer: boxes clearly apart are
// apart, boxes holding a point of the cylinder overlap.
TEST(Tolva_VolumeTest, CylinderOverlapsBoxes)
{
    Tolva_Volume_Cylinder const xCylinder(V(0.0f, 0.0f, 0.0f), Tilted(), 1.0f, 3.0f);
    std::mt19937 xRandom(11);
    std::uniform_real_distribution<float> xCoord(-4.0f, 4.0f), xSize(0.1f, 1.5f);
    int iChecked = 0;
    for (int i = 0; i < 300; ++i)
    {
        V const xCentre(xCoord(xRandom), xCoord(xRandom), xCoord(xRandom));
        V const xHalf(xSize(xRandom), xSize(xRandom), xSize(xRandom));
        Tolva_Bounding_Box const xBox(xCentre - xHalf, xCentre + xHalf);
        bool bSampledInside = false;
        for (int s = 0; s < 512 && !bSampledInside; ++s)
        {
            V const xOffset(((s & 7) / 7.0f) * 2.0f - 1.0f, (((s >> 3) & 7) / 7.0f) * 2.0f - 1.0f, (((s >> 6) & 7) / 7.0f) * 2.0f - 1.0f);
            bSampledInside = xCylinder.Contains(xCentre + xOffset.MultiplyComponents(xHalf));
        }
        Tolva_Bounding_Box xGrown = xBox;
        xGrown.Grow(0.05f);
        Tolva_Bounding_Box xCylinderBox;
        xCylinder.GetAABB(xCylinderBox);
        if (bSampledInside)
        {
            EXPECT_TRUE(xCylinder.Overlaps(xBox)) << i;
            ++iChecked;
        }
        else if (!xCylinderBox.Intersects(xGrown))
        {
            EXPECT_FALSE(xCylinder.Overlaps(xBox)) << i;
        }
        // The OBB test agrees where the sample decides.
        if (bSampledInside)
        {
            EXPECT_TRUE(xCylinder.IntersectsOBB(Tolva_OBB::FromBoundingBox(xBox))) << i;
        }
    }
    EXPECT_GT(iChecked, 20);
    EXPECT_TRUE(xCylinder.Overlaps(Tolva_Bounding_Box(-0.1f, 0.1f, -0.1f, 0.1f, -0.1f, 0.1f))); // around the base centre
}
} // namespace tolva_volume_test
