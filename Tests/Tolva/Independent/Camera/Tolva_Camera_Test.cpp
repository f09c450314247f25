// The engine camera: defaults, orientation forms, field-of-view terms, planes
// (and freezing them), matrices, screen projection both ways, metrics, and
// the values it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Visibility/Tolva_Visibility_System.h"
#include "Tolva/Independent/SpecialFX/Tolva_ProceduralSky.h"

namespace tolva_camera_test
{
// The camera, viewport, renderer, visibility and sky settings are shared static state, so TearDown
// puts back what a test may have changed. Otherwise a mirrored picture or frozen planes would
// carry over into the next test.
class Tolva_CameraTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Camera::Test_Reset();
        Tolva_Camera::SelectCamera(0);
        Tolva_Camera::SetToDefaults();
        Tolva_Viewport::Test_SetSize(640, 480);
        Tolva_Render::SetRenderMirrored(false);
        Tolva_Render::SetSubPixelOffset(Tolva_Vector_2(0.0f, 0.0f));
    }
    void TearDown() override
    {
        Tolva_Camera::Test_Reset();
        Tolva_Viewport::Test_Reset();
        Tolva_Render::SetRenderMirrored(false);
        Tolva_Render::SetSubPixelOffset(Tolva_Vector_2(0.0f, 0.0f));
        Tolva_Visibility_System::s_bFreezeCamera = false;
        Tolva_ProceduralSky::Test_SetIsDay(true);
    }
    // Returns the live record. A reference kept to it sees later changes, so tests that compare
    // against an earlier state copy it first.
    static Tolva_CameraData& Camera() { return Tolva_Camera::GetCurrentCamera(); }
};

// Multiplies the point as a row vector with w = 1 and divides by the resulting w. That w is also
// written to pfW, which must not be null. The point must not lie in the camera plane, where w
// would be 0.
Tolva_Vector_3 RowTimes(Tolva_Vector_3 const& p, Tolva_AMatrix4x4 const& m, float* pfW)
{
    Tolva_AVector4 const x = m.Transform(Tolva_AVector4(p.x, p.y, p.z, 1.0f));
    *pfW = x.w;
    return Tolva_Vector_3(x.x / x.w, x.y / x.w, x.z / x.w);
}

TEST_F(Tolva_CameraTest, DefaultsOnAFourByThreeDisplay)
{
    Tolva_CameraData const& x = Camera();
    EXPECT_FLOAT_EQ(2.0f * x.m_fHalfVerticalFOV, 1.1780972f);
    EXPECT_FLOAT_EQ(x.m_fAspectRatio, 1.3333334f);
    EXPECT_FLOAT_EQ(x.m_fNearClipDistance, 0.1f);
    EXPECT_FLOAT_EQ(x.m_fFarClipDistance, 2000.0f);
    EXPECT_FLOAT_EQ(x.m_fZoomFactor, 1.0f);
    // The aspect ratio scales the tangents, not the angles: tan(33.75 degrees) is about 0.668,
    // times 4/3 is about 0.891, so the half horizontal angle is about 41.7 degrees.
    EXPECT_FLOAT_EQ(std::tan(x.m_fHalfHorizontalFOV), std::tan(x.m_fHalfVerticalFOV) * 1.3333334f);
    Tolva_AMatrix4x4 xProjection;
    Tolva_Camera::GetProjectionMatrix(xProjection);
    EXPECT_FLOAT_EQ(xProjection(2, 0), 0.0f);
    EXPECT_FLOAT_EQ(xProjection(2, 1), 0.0f);
    // This is far / (far - near). Together with the 1 in the next term, which copies view depth
    // into w, it maps depth to the range 0 to 1.
    EXPECT_FLOAT_EQ(xProjection(2, 2), 2000.0f / 1999.9f);
    EXPECT_FLOAT_EQ(xProjection(2, 3), 1.0f);
    // The minus sign turns the y axis over: camera +y points down while clip-space +y points up.
    EXPECT_FLOAT_EQ(xProjection(1, 1), -1.0f / std::tan(x.m_fHalfVerticalFOV));
    EXPECT_EQ(Tolva_Camera::GetCameraIndex(), 0u);
    EXPECT_EQ(Tolva_Camera::GetCameraIndexBitFlag(), 1u);
}

// The orientation is kept as a matrix, Euler angles and a quaternion, and whichever form is set,
// the others must follow. At a pitch of 90 degrees yaw and roll turn about the same axis, so the
// angles are not unique; the two pitch rows require both to be 0.
TEST_F(Tolva_CameraTest, OrientationFormsStayInStep)
{
    struct Case
    {
        char const* szWhat;
        Tolva_Matrix_3x3 xMatrix;
        Tolva_Euler_3 xExpected;
    } const axCases[] = {
        {"identity", Tolva_Matrix_3x3(), Tolva_Euler_3(0, 0, 0)},
        // R[1][2] = -1: looking straight up.
        {"pitch up", Tolva_Matrix_3x3(1, 0, 0, 0, 0, -1, 0, 1, 0), Tolva_Euler_3(1.5707964f, 0, 0)},
        {"pitch down", Tolva_Matrix_3x3(1, 0, 0, 0, 0, 1, 0, -1, 0), Tolva_Euler_3(-1.5707964f, 0, 0)},
        {"yaw", Tolva_Euler_3(0.0f, 0.7f, 0.0f).GetMatrix(), Tolva_Euler_3(0.0f, 0.7f, 0.0f)},
        {"all three", Tolva_Euler_3(0.3f, -1.1f, 0.2f).GetMatrix(), Tolva_Euler_3(0.3f, -1.1f, 0.2f)},
    };
    for (Case const& c : axCases)
    {
        Tolva_Camera::SetOrientation(c.xMatrix);
        Tolva_CameraData const& x = Camera();
        EXPECT_NEAR(x.m_xEulerAngles.x, c.xExpected.x, 1e-5f) << c.szWhat;
        EXPECT_NEAR(x.m_xEulerAngles.y, c.xExpected.y, 1e-5f) << c.szWhat;
        EXPECT_NEAR(x.m_xEulerAngles.z, c.xExpected.z, 1e-5f) << c.szWhat;
        EXPECT_TRUE(x.m_xQuaternion.GetMatrix().ApproximatelyEquals(c.xMatrix, 1e-5f)) << c.szWhat;

        // The other two setters reach the same record.
        Tolva_Camera::SetOrientation(Tolva_Euler_3(x.m_xEulerAngles));
        EXPECT_TRUE(Camera().m_xOrientation.ApproximatelyEquals(c.xMatrix, 1e-5f)) << c.szWhat;
        Tolva_Camera::SetOrientation(Tolva_Quat(c.xMatrix));
        EXPECT_TRUE(Camera().m_xOrientation.ApproximatelyEquals(c.xMatrix, 1e-5f)) << c.szWhat;
    }
    Tolva_Camera::SetOrientationFromForwardVector(Tolva_Vector_3(1, 0, 0), Tolva_Maths::UpVector3);
    Tolva_Vector_3 xForward;
    Camera().GetForwardVector(xForward, false);
    EXPECT_NEAR(xForward.x, 1.0f, 1e-6f);
}

// The point is replaced in place: x and y become screen fractions with 0.5 at the centre, z the
// depth along the view. For (0, 1, 10) y is 0.5 + 0.5 x 1 / (10 x 0.668), about 0.575. A point in
// the camera plane has depth 0 and can't be divided by it; it comes out at the centre and counts
// as on screen.
TEST_F(Tolva_CameraTest, ScreenProjectionTable)
{
    Tolva_Camera::SetPosition(Tolva_Vector_3(1, 2, 3));
    struct Case
    {
        char const* szWhat;
        Tolva_Vector_3 xPoint;  // relative to the camera (identity orientation)
        float fSX, fSY;         // < 0: only compared with 0.5
        bool bOnScreen;
    } const axCases[] = {
        {"ahead, near", Tolva_Vector_3(0, 0, 0.5f), 0.5f, 0.5f, true},
        {"ahead, far", Tolva_Vector_3(0, 0, 900), 0.5f, 0.5f, true},
        {"camera plane", Tolva_Vector_3(4, -3, 0), 0.5f, 0.5f, true},
        {"below the centre", Tolva_Vector_3(0, 1, 10), 0.5f, -1.0f, true},
        {"far right, off screen", Tolva_Vector_3(100, 0, 1), -1.0f, 0.5f, false},
    };
    for (Case const& c : axCases)
    {
        Tolva_Vector_3 xInOut = Tolva_Vector_3(1, 2, 3) + c.xPoint;
        bool const bOn = Tolva_Camera::ProjectWorldCoordsToScreenSpace(xInOut, false);
        EXPECT_EQ(bOn, c.bOnScreen) << c.szWhat;
        // A negative x in the table means the point must land past the right edge; here 0.5 + 0.5
        // x 100 / 0.891 is about 56.6. A negative y only asks for a place below the centre.
        if (c.fSX >= 0.0f)
            EXPECT_FLOAT_EQ(xInOut.x, c.fSX) << c.szWhat;
        else
            EXPECT_GT(xInOut.x, 1.0f) << c.szWhat;
        if (c.fSY >= 0.0f)
            EXPECT_FLOAT_EQ(xInOut.y, c.fSY) << c.szWhat;
        else
            EXPECT_GT(xInOut.y, 0.5f) << c.szWhat;
        EXPECT_FLOAT_EQ(xInOut.z, c.xPoint.z) << c.szWhat;
    }
}

// Projects points to pixels and back with a turned camera, a partial viewing area, a sub-pixel
// offset and both mirror states. A term applied in one direction but not the other would move the
// point.
TEST_F(Tolva_CameraTest, PixelsUnprojectToTheSamePoint)
{
    Tolva_Camera::SetPosition(Tolva_Vector_3(-5, 1, 2));
    Tolva_Camera::SetOrientation(Tolva_Euler_3(0.2f, 0.9f, -0.1f));
    Tolva_Camera::SetViewingArea(0.5f, 0.75f, 0.25f, 0.1f);
    Tolva_Render::SetSubPixelOffset(Tolva_Vector_2(0.25f, -0.5f));
    Tolva_Vector_3 const axPoints[] = {Tolva_Vector_3(0, 0, 20), Tolva_Vector_3(3, -2, 9), Tolva_Vector_3(-6, 4, 30)};
    for (bool const bMirrored : {false, true})
    {
        Tolva_Render::SetRenderMirrored(bMirrored);
        for (Tolva_Vector_3 const& xPoint : axPoints)
        {
            Tolva_Vector_3 xScreen = xPoint;
            Tolva_Camera::ProjectWorldCoordsToScreenSpace(xScreen, true);
            Tolva_Vector_3 xBack(99, 99, 99);
            // The depth that projection left in z is passed back in, since a pixel alone only
            // fixes a ray.
            ASSERT_TRUE(Tolva_Camera::GetWorldCoordsFromScreenCoords(Tolva_Vector_2(xScreen.x, xScreen.y), xScreen.z,
                                                                     xBack));
            EXPECT_NEAR(xBack.x, xPoint.x, 1e-3f) << bMirrored;
            EXPECT_NEAR(xBack.y, xPoint.y, 1e-3f) << bMirrored;
            EXPECT_NEAR(xBack.z, xPoint.z, 1e-3f) << bMirrored;
        }
    }
    // No depth: false, output untouched.
    for (float const fDepth : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()})
    {
        // NaN fails every ordered comparison, so a check for depth at or below 0 would not catch
        // it by itself.
        Tolva_Vector_3 xOut(7, 8, 9);
        EXPECT_FALSE(Tolva_Camera::GetWorldCoordsFromScreenCoords(Tolva_Vector_2(10, 10), fDepth, xOut));
        EXPECT_EQ(xOut, Tolva_Vector_3(7, 8, 9));
    }
}

// Depth runs from 0 at the near distance of 0.1 to 1 at the far distance of 2000. The camera is
// only yawed, so it stays level and a point above the view axis has to land in the upper half.
TEST_F(Tolva_CameraTest, MatricesMapNearToZeroFarToOneAndUpToScreenUp)
{
    Tolva_Camera::SetPosition(Tolva_Vector_3(10, -4, 7));
    Tolva_Camera::SetOrientation(Tolva_Euler_3(0.0f, 1.2f, 0.0f));
    Tolva_CameraData const& x = Camera();
    Tolva_Vector_3 const xForward = x.m_xOrientation.GetColumn(2);
    Tolva_AMatrix4x4 xViewProjection, xInverse;
    Tolva_Camera::GetViewProjectionMatrix(xViewProjection);
    ASSERT_TRUE(Tolva_Camera::GetInvViewProjectionMatrix(xInverse));
    float fW = 0.0f;
    EXPECT_NEAR(RowTimes(x.m_xPosition + xForward * 0.1f, xViewProjection, &fW).z, 0.0f, 1e-4f);
    EXPECT_NEAR(RowTimes(x.m_xPosition + xForward * 2000.0f, xViewProjection, &fW).z, 1.0f, 1e-4f);
    Tolva_Vector_3 const xAbove = x.m_xPosition + xForward * 10.0f + Tolva_Maths::UpVector3;
    EXPECT_GT(RowTimes(xAbove, xViewProjection, &fW).y, 0.0f) << "world up is clip-space up";
    EXPECT_TRUE((xViewProjection * xInverse).ApproximatelyEquals(Tolva_AMatrix4x4(), 1e-3f));

    Tolva_AMatrix4x4 xView, xInvView;
    Tolva_Camera::GetViewMatrix(xView);
    Tolva_Camera::GetInvViewMatrix(xInvView);
    EXPECT_TRUE((xView * xInvView).ApproximatelyEquals(Tolva_AMatrix4x4(), 1e-5f));
}

TEST_F(Tolva_CameraTest, PlanesFollowTheCameraUnlessFrozen)
{
    Tolva_Camera::SetPosition(Tolva_Vector_3(0, 0, 5));
    // Sets one bit for each plane the point is on the inner side of; normals point outwards, so
    // inside means a dot product below the plane's distance. The bits from 0 up are near, left,
    // right, below and above, with no far plane. 0x1D is 11101 in binary, so only bit 1, the left
    // plane, rejects that point.
    auto const Inside = [](Tolva_Vector_3 const& p) {
        Tolva_Frustum_Planes const& xPlanes = Tolva_Camera::GetCurrentCamera().m_xFrustumPlanes;
        unsigned int uMask = 0;
        for (unsigned int u = 0; u < Tolva_Frustum_Planes::kuPlanes; ++u)
            uMask |= xPlanes.m_axNormals[u].Dot(p) < xPlanes.m_afDistances[u] ? 1u << u : 0u;
        return uMask;
    };
    EXPECT_EQ(Inside(Tolva_Vector_3(0, 0, 20)), 0x1Fu);
    EXPECT_EQ(Inside(Tolva_Vector_3(0, 0, 4)), 0x00u) << "straight behind: outside the cone's every plane";
    EXPECT_EQ(Inside(Tolva_Vector_3(0, 0, 5.5f)) & 1u, 1u) << "just ahead";
    EXPECT_EQ(Inside(Tolva_Vector_3(-100, 0, 6)), 0x1Du) << "far left";
    EXPECT_EQ(Inside(Tolva_Vector_3(100, 0, 6)), 0x1Bu) << "far right";
    EXPECT_EQ(Inside(Tolva_Vector_3(0, 100, 6)), 0x17u) << "far below (camera +y)";
    EXPECT_EQ(Inside(Tolva_Vector_3(0, -100, 6)), 0x0Fu) << "far above";

    Tolva_Frustum_Planes const xBefore = Camera().m_xFrustumPlanes;
    // From here on the camera moves, turns and changes its field of view, but the planes must stay
    // as they were. They are compared exactly, with no tolerance for a recalculation.
    Tolva_Visibility_System::s_bFreezeCamera = true;
    Tolva_Camera::SetPosition(Tolva_Vector_3(50, 0, 0));
    Tolva_Camera::SetOrientation(Tolva_Euler_3(0.0f, 2.0f, 0.0f));
    Tolva_Camera::SetVerticalFieldOfView(0.3f, 1.0f);
    for (unsigned int u = 0; u < Tolva_Frustum_Planes::kuPlanes; ++u)
    {
        EXPECT_EQ(Camera().m_xFrustumPlanes.m_axNormals[u], xBefore.m_axNormals[u]) << u;
        EXPECT_EQ(Camera().m_xFrustumPlanes.m_afDistances[u], xBefore.m_afDistances[u]) << u;
    }
}

TEST_F(Tolva_CameraTest, MetricsOverCameras)
{
    ASSERT_TRUE(Tolva_Camera::SetNumberOfCameras(2));
    Tolva_Camera::GetCameraStorage(0).SetPosition(Tolva_Vector_3(0, 0, 0));
    Tolva_Camera::GetCameraStorage(1).SetPosition(Tolva_Vector_3(10, 0, 0));
    // The squared distance is scaled by the zoom factor squared: 2 x 2 x 0.5 x 0.5 = 1, so camera
    // 1 beats camera 0, whose squared distance is 64.
    Tolva_Camera::GetCameraStorage(1).m_fZoomFactor = 0.5f;
    // Slot 2 can be written but lies beyond the count of two, so mask 4 selects nothing and 1e30,
    // the answer for no camera, comes back.
    Tolva_Camera::GetCameraStorage(2).SetPosition(Tolva_Vector_3(1, 0, 0));  // not in use
    struct Case
    {
        unsigned int uMask;
        float fExpected;
    } const axCases[] = {{0u, 1e30f}, {1u, 64.0f}, {2u, 4.0f * 0.25f}, {3u, 1.0f}, {4u, 1e30f}, {0xFFu, 1.0f}};
    for (Case const& c : axCases)
        EXPECT_FLOAT_EQ(Tolva_Camera::FindAdjustedMinDistSqdFromCam(Tolva_Vector_3(8, 0, 0), c.uMask), c.fExpected)
            << c.uMask;
    ASSERT_TRUE(Tolva_Camera::SetNumberOfCameras(0));
    EXPECT_FLOAT_EQ(Tolva_Camera::FindAdjustedMinDistSqdFromCam(Tolva_Vector_3(8, 0, 0), 0xFFu), 1e30f);

    Tolva_CameraData const& x = Tolva_Camera::GetCameraStorage(0);
    // The metric is radius over distance, 1 / 10, times the cotangent of the half vertical angle.
    // Slot 0 still answers although the camera count is 0 by now.
    EXPECT_FLOAT_EQ(Tolva_Camera::GetLODMetricForSphere(Tolva_Vector_3(0, 0, 10), 1.0f, 0),
                    x.m_fOneOverTanHalfVerticalFOV * 0.1f);
    // At distance 0 the result is the one for a distance of 0.00001, so the division stays finite.
    EXPECT_FLOAT_EQ(Tolva_Camera::GetLODMetricForSphere(Tolva_Vector_3(0, 0, 0), 1.0f, 0),
                    x.m_fOneOverTanHalfVerticalFOV * 1e5f) << "the distance never reaches 0";
    EXPECT_EQ(Tolva_Camera::GetLODMetricForSphere(Tolva_Vector_3(0, 0, 10), 1.0f, 4), 0.0f);
}

TEST_F(Tolva_CameraTest, HDRSettingsAndKeyValue)
{
    Tolva_CameraData::HDRSettings xSettings;
    xSettings.SetToLegacyDefaults();
    EXPECT_FLOAT_EQ(xSettings.m_afParameters[1], 0.2f);
    xSettings.SetToDefaults();
    EXPECT_FLOAT_EQ(xSettings.m_afParameters[1], 0.15f);
    EXPECT_FLOAT_EQ(xSettings.GetKeyValue(), 0.15f);
    // The time of day is looked up when GetKeyValue is called: the settings are not set again, yet
    // the result goes from 0.15 to 0.3.
    Tolva_ProceduralSky::Test_SetIsDay(false);
    EXPECT_FLOAT_EQ(xSettings.GetKeyValue(), 0.3f);
}

// Values that would leave the projection without finite terms are refused
// and change nothing.
TEST_F(Tolva_CameraTest, RefusedValuesChangeNothing)
{
    // A copy, because a reference would change along with the record and the comparisons below
    // would pass regardless.
    Tolva_CameraData const xBefore = Camera();
    struct Case
    {
        // Near equal to far would divide by 0 in far / (far - near). A field of view of 0 makes
        // the cotangent infinite, and one of pi puts the half angle at pi/2, where the tangent has
        // no finite value.
        char const* szWhat;
        bool (*pfnApply)();
    } const axCases[] = {
        {"near at far", [] { return Tolva_Camera::SetNearClip(2000.0f); }},
        {"near beyond far", [] { return Tolva_Camera::SetNearClip(3000.0f); }},
        {"far at near", [] { return Tolva_Camera::SetFarClip(0.1f); }},
        {"far infinite", [] { return Tolva_Camera::SetFarClip(std::numeric_limits<float>::infinity()); }},
        {"horizontal 0", [] { return Tolva_Camera::SetHorizontalFieldOfView(0.0f, 1.0f); }},
        {"horizontal pi", [] { return Tolva_Camera::SetHorizontalFieldOfView(Tolva_Maths::Pi, 1.0f); }},
        {"vertical negative", [] { return Tolva_Camera::SetVerticalFieldOfView(-1.0f, 1.0f); }},
        {"vertical NaN", [] { return Tolva_Camera::SetVerticalFieldOfView(std::nanf(""), 1.0f); }},
        {"aspect scale 0", [] { return Tolva_Camera::SetVerticalFieldOfView(1.0f, 0.0f); }},
        {"width scale 0", [] { return Tolva_Camera::SetViewingArea(0.0f, 1.0f, 0.0f, 0.0f); }},
        {"height scale 0", [] { return Tolva_Camera::SetViewingArea(1.0f, 0.0f, 0.0f, 0.0f); }},
        {"camera 4", [] { return Tolva_Camera::SelectCamera(4); }},
        {"camera 0xFFFF", [] { return Tolva_Camera::SelectCamera(0xFFFF); }},
        {"five cameras", [] { return Tolva_Camera::SetNumberOfCameras(5); }},
        {"minus one camera", [] { return Tolva_Camera::SetNumberOfCameras(-1); }},
    };
    for (Case const& c : axCases)
    {
        EXPECT_FALSE(c.pfnApply()) << c.szWhat;
        Tolva_CameraData const& x = Camera();
        // Compares addresses, so a refused SelectCamera must leave slot 0 as the current one.
        EXPECT_EQ(&Tolva_Camera::GetCurrentCamera(), &Tolva_Camera::GetCameraStorage(0)) << c.szWhat;
        EXPECT_EQ(Tolva_Camera::GetCameraIndex(), 0u) << c.szWhat;
        EXPECT_EQ(Tolva_Camera::GetNumberOfCameras(), 1) << c.szWhat;
        EXPECT_EQ(x.m_fNearClipDistance, xBefore.m_fNearClipDistance) << c.szWhat;
        EXPECT_EQ(x.m_fFarClipDistance, xBefore.m_fFarClipDistance) << c.szWhat;
        EXPECT_EQ(x.m_fHalfVerticalFOV, xBefore.m_fHalfVerticalFOV) << c.szWhat;
        EXPECT_EQ(x.m_fAspectRatio, xBefore.m_fAspectRatio) << c.szWhat;
        EXPECT_EQ(x.m_xViewingArea.m_fWidthScale, 1.0f) << c.szWhat;
        EXPECT_EQ(x.m_xViewingArea.m_fHeightScale, 1.0f) << c.szWhat;
    }

    // Whatever was accepted, the matrices stay finite.
    Tolva_AMatrix4x4 xMatrix;
    ASSERT_TRUE(Tolva_Camera::GetInvProjectionMatrix(xMatrix));
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(std::isfinite(xMatrix(i / 4, i % 4))) << i;

    // A singular projection (near 0) inverts to the identity and says so.
    ASSERT_TRUE(Tolva_Camera::SetNearClip(0.0f));
    // With near 0 the depth offset, -near x far / (far - near), is 0, which leaves a whole row of
    // zeros and no inverse. xMatrix still held the last good inverse, so the identity shows that a
    // failed call writes its output too.
    EXPECT_FALSE(Tolva_Camera::GetInvProjectionMatrix(xMatrix));
    EXPECT_EQ(xMatrix, Tolva_AMatrix4x4());
}
}  // namespace tolva_camera_test
