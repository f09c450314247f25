/*
 * Checks lights and the pool and tree that hold them, from a single light's geometry up to
 * queries, occlusion and threads. Tests of pure light maths use a local Tolva_Photon, while tests
 * of handles, queries or destruction create theirs through Tolva_Photon_System. The pool has two
 * phases: UpdatePhotonBVH freezes the set and looks after the tree, and FinishedWithPhotonBVH
 * opens it again and carries out queued destroys. Creation works only while the set is open, so
 * lights are made before the freeze or after the reopening. Pool, clock, sky and occlusion hook
 * are static state shared by the tests, so whatever a test changes there has to be put back.
 */
#include "Tolva/Independent/Rendering/Tolva_Photon_System.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tests/Tolva/Independent/Rendering/Tolva_Photon_TestSupport.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Maths/Tolva_DynamicBVH.h"
#include "Tolva/Independent/Rendering/Tolva_Photon.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/SpecialFX/Tolva_ProceduralSky.h"
#include "Tolva/Independent/Visibility/Tolva_Visibility_System.h"

namespace Tolva_Photon_System_Test
{
// A camera at the origin looking down +z, lights set up in front of it.
class Tolva_Photon_SystemTest : public Tolva_Photon_TestSupport::Fixture
{
protected:
    // The clock starts at frame 100, so a frame number cached by a light is easy to tell from the
    // initial 0.
    Tolva_Photon_SystemTest() : Fixture(100) {}
    void TearDown() override
    {
        // Both are statics that outlive the test. The sun set here can be a light of the pool, so
        // the pointer is dropped before the base TearDown shuts the pool down.
        Tolva_ProceduralSky::Test_SetPhoton(nullptr);
        Tolva_Visibility_System::s_pfnOcclusionTest = nullptr;
        Fixture::TearDown();
    }

    // Needs the set to be open, because CreatePhoton returns null while it is frozen. The light
    // stays out of box queries until an update has put it into the tree. The bounding box is not
    // computed here; a new light starts with it marked invalid.
    static Tolva_Photon* MakeOmni(const Tolva_Vector_3& xPosition, float fRange)
    {
        Tolva_Photon* const pxPhoton = Tolva_Photon_System::CreatePhoton();
        // EXPECT rather than ASSERT, since a fatal gtest assertion can only be used in a function
        // that returns void.
        EXPECT_NE(pxPhoton, nullptr);
        pxPhoton->m_xPosition = xPosition;
        pxPhoton->m_fRange = fRange;
        return pxPhoton;
    }
    // One frame: freeze (tree upkeep), then open again on the next number.
    static void Frame()
    {
        // The order matters: the tree is rebuilt or refitted in the first call, and destroys
        // queued during the freeze are carried out in the second. A test that needs to act inside
        // the frozen window calls the two itself instead of using this helper.
        Tolva_Photon_System::UpdatePhotonBVH();
        Tolva_Photon_System::FinishedWithPhotonBVH();
        Tolva_TimersTestAccess::SetFrameNumber(Tolva_Timers::GetFrameNumber() + 1);
    }
    // Asks the public box query, so the answer depends on the tree's current state and not on the
    // light's own position. A light that has moved but has not been refitted is still looked up by
    // its old box.
    static bool Finds(const Tolva_Photon* pxWanted, const Tolva_Bounding_Box& xBox)
    {
        const Tolva_Photon* apxOut[16] = {};
        // The 16 slots include one for the sun when the sky has one. A test with more matches than
        // that could miss the wanted light, so the boxes used with this helper cover just a few
        // lights.
        const unsigned int uCount = Tolva_Photon_System::GetLightsForAABB(xBox, apxOut, 16);
        for (unsigned int u = 0; u < uCount; ++u)
            if (apxOut[u] == pxWanted)
                return true;
        return false;
    }
};

TEST_F(Tolva_Photon_SystemTest, CreatedLightStartsWithTheDefaults)
{
    Tolva_Photon* const pxPhoton = Tolva_Photon_System::CreatePhoton();
    ASSERT_NE(pxPhoton, nullptr);
    // Handle and pointer must lead to each other, as callers may keep the handle and look the
    // light up later.
    EXPECT_EQ(Tolva_Photon_System::GetPhotonPointer(pxPhoton->m_iHandle), pxPhoton);
    EXPECT_EQ(pxPhoton->m_uFlags, Tolva_Photon::kuActive);
    EXPECT_EQ(pxPhoton->m_xColour, Tolva_Vector_3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(pxPhoton->m_fRange, 20.0f);
    EXPECT_EQ(pxPhoton->m_iProjectedTexture, -1);
    EXPECT_EQ(pxPhoton->m_iSecondTexture, -1);
    EXPECT_EQ(pxPhoton->m_iCubeTexture, -1);
    EXPECT_EQ(pxPhoton->m_xOrientation, Tolva_Matrix_3x3());
    EXPECT_FALSE(pxPhoton->m_bBoundingBoxValid);
    // -1 stands for no light and must give null rather than index the pool.
    EXPECT_EQ(Tolva_Photon_System::GetPhotonPointer(-1), nullptr);

    // Handles come in blocks of 16; a destroyed light's handle goes stale.
    std::vector<Tolva_Photon*> apxMore;
    // With the light above this makes 21 lights, more than one block of 16, so the last handle has
    // to come from a second block.
    for (int i = 0; i < 20; ++i)
        apxMore.push_back(Tolva_Photon_System::CreatePhoton());
    // Read before the destroy, because the light must not be touched afterwards.
    const int iHandle = apxMore.back()->m_iHandle;
    EXPECT_GE(iHandle, 16);
    Tolva_Photon_System::DestroyPhoton(apxMore.back());
    EXPECT_EQ(Tolva_Photon_System::GetPhotonPointer(iHandle), nullptr);
}

TEST_F(Tolva_Photon_SystemTest, FrustumGeometry)
{
    Tolva_Photon* const pxPhoton = Tolva_Photon_System::CreatePhoton();
    ASSERT_NE(pxPhoton, nullptr);
    pxPhoton->m_uFlags |= Tolva_Photon::kuFrustum;
    pxPhoton->m_fNearDistance = 0.0f;
    pxPhoton->m_fRange = 10.0f;
    // The tangent of half the angle is 0.5, so at depth 10 the half height is 5. The expected
    // corner is therefore the position plus (5, 5, 10), which is (6, 7, 13).
    pxPhoton->m_fFieldOfView = 2.0f * std::atan(0.5f);  // half height = depth / 2
    pxPhoton->m_xPosition = Tolva_Vector_3(1.0f, 2.0f, 3.0f);
    pxPhoton->UpdateVertices();
    // A near distance of 0 is raised to 0.1 by UpdateVertices, which writes the new value back to
    // the light.
    EXPECT_FLOAT_EQ(pxPhoton->m_fNearDistance, 0.1f);
    // Far corner 6 is (+x, +y) at the range.
    EXPECT_NEAR(pxPhoton->m_axFrustumCorners[6].x, 1.0f + 5.0f, 1e-4f);
    EXPECT_NEAR(pxPhoton->m_axFrustumCorners[6].y, 2.0f + 5.0f, 1e-4f);
    EXPECT_NEAR(pxPhoton->m_axFrustumCorners[6].z, 3.0f + 10.0f, 1e-4f);

    struct Case
    {
        Tolva_Vector_3 xPoint;
        bool bInside;
    };
    // The light sits at z = 3, so z = 3.05 is depth 0.05, short of the near plane at 0.1, and z =
    // 13.5 is depth 10.5, past the range of 10. At z = 12 the depth is 9 and the half height 4.5,
    // which puts the top side at y = 6.5, between the last two points.
    const Case axCases[] = {
        {{1.0f, 2.0f, 8.0f}, true},    // on the axis
        {{1.0f, 2.0f, 3.05f}, false},  // before the near plane
        {{1.0f, 2.0f, 13.5f}, false},  // past the far plane
        {{1.0f, 6.4f, 12.0f}, true},   // near the top side, inside
        {{1.0f, 6.6f, 12.0f}, false},  // just above it
    };
    for (const Case& c : axCases)
        EXPECT_EQ(pxPhoton->PointInFrustum(c.xPoint, 0.0f), c.bInside) << c.xPoint.y << " " << c.xPoint.z;

    // The box is built from the frustum, not from a sphere of the same range: a sphere would reach
    // x = -9, the frustum stops at -4.
    pxPhoton->RecalculateBoundingBox();
    EXPECT_TRUE(pxPhoton->m_bBoundingBoxValid);
    EXPECT_NEAR(pxPhoton->m_xBoundingBox.maxZ, 13.0f, 1e-4f);
    EXPECT_NEAR(pxPhoton->m_xBoundingBox.minX, 1.0f - 5.0f, 1e-4f);
}

TEST_F(Tolva_Photon_SystemTest, ConeFalloffSettings)
{
    struct Case
    {
        float fInner, fOuter;
        float fOffset, fScale;
    };
    // Half of 0.01 radians. Both degenerate rows expect this cosine, so an outer angle of 0
    // behaves like one of 0.01.
    const float c005 = std::cos(0.005f);
    // Angles are full cone angles and are halved before the cosine. For 1 and 2 the offset is
    // -cos(1), about -0.540, and the scale 1 / (0.878 - 0.540), about 2.96. The scale stops at
    // 100: for angles 0 and 0.01 the cosines differ by about 0.0000125, which would otherwise give
    // about 80000.
    const Case axCases[] = {
        {0.0f, 0.0f, -c005, 100.0f},                                         // both degenerate
        {-1.0f, 0.0f, -c005, 100.0f},                                        // negative counts as 0
        {1.0f, 2.0f, -std::cos(1.0f), 1.0f / (std::cos(0.5f) - std::cos(1.0f))},
        {2.0f, 1.0f, -std::cos(0.5f), 100.0f},                               // inner wider than outer
    };
    Tolva_Photon xPhoton;
    for (const Case& c : axCases)
    {
        xPhoton.SetAngularFalloff(c.fInner, c.fOuter);
        EXPECT_FLOAT_EQ(xPhoton.m_fAngularOffset, c.fOffset) << c.fInner << " " << c.fOuter;
        // The tolerance is relative to the expected scale, since the values run from about 3 to
        // 100.
        EXPECT_NEAR(xPhoton.m_fAngularScale, c.fScale, 1e-3f * c.fScale) << c.fInner << " " << c.fOuter;
    }
}

TEST_F(Tolva_Photon_SystemTest, IntensityAtAPoint)
{
    Tolva_Photon* const pxPhoton = MakeOmni(Tolva_Vector_3(0.0f, 0.0f, 0.0f), 10.0f);
    ASSERT_NE(pxPhoton, nullptr);
    pxPhoton->m_xColour = Tolva_Vector_3(2.0f, 1.0f, 0.5f);
    pxPhoton->m_uFlags |= Tolva_Photon::kuAngularFalloff;
    pxPhoton->SetAngularFalloff(1.0f, 1.2f);  // a narrow cone down +z

    struct Case
    {
        Tolva_Vector_3 xPoint;
        bool bAnswers;
        float fRed;
    };
    // The return value says whether the point is in range, not whether it is lit: outside the cone
    // the call still answers true, with an intensity of 0. On the axis at 5 of 10 units half the
    // red of 2 is left, which gives 1.
    const Case axCases[] = {
        {{0.0f, 0.0f, 0.0f}, true, 2.0f},   // at the light: the cone factor is skipped
        {{0.0f, 0.0f, 5.0f}, true, 1.0f},   // half way along the axis
        {{0.0f, 5.0f, 0.0f}, true, 0.0f},   // in range, outside the cone
        {{0.0f, 0.0f, 10.5f}, false, 0.0f}, // beyond the range
    };
    for (const Case& c : axCases)
    {
        // Starting at -1 shows up a call that answers true without writing its outputs, even where
        // the expected red is 0.
        float r = -1.0f, g = -1.0f, b = -1.0f;
        EXPECT_EQ(pxPhoton->GetLightIntensityAtPoint(c.xPoint, r, g, b), c.bAnswers) << c.xPoint.z;
        if (c.bAnswers)
        {
            EXPECT_NEAR(r, c.fRed, 1e-4f) << c.xPoint.y << " " << c.xPoint.z;
        }
    }

    // The sun and inactive lights never answer.
    float r, g, b;
    pxPhoton->m_uFlags |= Tolva_Photon::kuGlobal;
    EXPECT_FALSE(pxPhoton->GetLightIntensityAtPoint(Tolva_Vector_3(0.0f, 0.0f, 1.0f), r, g, b));
    // Global is cleared together with active, so the false below can only come from the light
    // being inactive. The cast brings the inverted mask back to the 16 bits of the flags.
    pxPhoton->m_uFlags &= uint16_t(~(Tolva_Photon::kuGlobal | Tolva_Photon::kuActive));
    EXPECT_FALSE(pxPhoton->GetLightIntensityAtPoint(Tolva_Vector_3(0.0f, 0.0f, 1.0f), r, g, b));
}

TEST_F(Tolva_Photon_SystemTest, BoundingBoxesOfConesAndCustomVolumes)
{
    Tolva_Photon xPhoton;
    xPhoton.m_fRange = 10.0f;
    xPhoton.m_uFlags |= Tolva_Photon::kuAngularFalloff;

    // Wider than 180 degrees: the box reaches behind the light by range x offset.
    xPhoton.SetAngularFalloff(3.5f, 4.0f);
    ASSERT_GT(xPhoton.m_fAngularOffset, 0.0f);
    xPhoton.RecalculateBoundingBox();
    EXPECT_NEAR(xPhoton.m_xBoundingBox.minZ, -10.0f * xPhoton.m_fAngularOffset, 1e-4f);
    EXPECT_NEAR(xPhoton.m_xBoundingBox.maxX, 10.0f, 1e-4f);
    // Behind the light, the plane test decides instead of the cone.
    EXPECT_TRUE(xPhoton.IsPointInLightVolume(Tolva_Vector_3(0.0f, 0.0f, -2.0f), 1.0f, 0.0f));
    EXPECT_FALSE(xPhoton.IsPointInLightVolume(Tolva_Vector_3(0.0f, 0.0f, -9.0f), 1.0f, 0.0f));

    // A narrow cone narrows the sphere box.
    xPhoton.SetAngularFalloff(0.4f, 0.5f);
    xPhoton.RecalculateBoundingBox();
    EXPECT_NEAR(xPhoton.m_xBoundingBox.minZ, 0.0f, 1e-4f);
    EXPECT_LT(xPhoton.m_xBoundingBox.maxX, 3.0f);

    // A custom volume away from the sphere leaves the box alone.
    xPhoton.m_uFlags = Tolva_Photon::kuActive | Tolva_Photon::kuCustomVolume;
    // Bounds are given as min and max for x, then y, then z. This volume starts at x = 50 while
    // the sphere ends at 10, so clipping would leave an empty or inverted box.
    xPhoton.SetCustomLightVolume(Tolva_Bounding_Box(50.0f, 60.0f, 0.0f, 1.0f, 0.0f, 1.0f));
    xPhoton.RecalculateBoundingBox();
    EXPECT_EQ(xPhoton.m_xBoundingBox, Tolva_Bounding_Box(-10.0f, 10.0f, -10.0f, 10.0f, -10.0f, 10.0f));
    // One that overlaps clips it.
    xPhoton.SetCustomLightVolume(Tolva_Bounding_Box(5.0f, 60.0f, -1.0f, 1.0f, -1.0f, 1.0f));
    // The result is the intersection: x runs from the volume's 5 to the sphere's 10, while y and z
    // come from the volume.
    xPhoton.RecalculateBoundingBox();
    EXPECT_EQ(xPhoton.m_xBoundingBox, Tolva_Bounding_Box(5.0f, 10.0f, -1.0f, 1.0f, -1.0f, 1.0f));
    EXPECT_TRUE(xPhoton.IsPointInCustomVolume(Tolva_Vector_3(6.0f, 0.0f, 0.0f), 0.0f));
    EXPECT_FALSE(xPhoton.IsPointInCustomVolume(Tolva_Vector_3(6.0f, 1.5f, 0.0f), 0.0f));
    // The last argument widens the volume: y = 1.5 is 0.5 outside the side at 1, which a margin of
    // 0.6 covers.
    EXPECT_TRUE(xPhoton.IsPointInCustomVolume(Tolva_Vector_3(6.0f, 1.5f, 0.0f), 0.6f));
}

TEST_F(Tolva_Photon_SystemTest, FadesAndLevelsOfDetail)
{
    Tolva_Photon xPhoton;
    // The camera is at the origin, so the fades below work with a distance of 10.
    xPhoton.m_xPosition = Tolva_Vector_3(0.0f, 0.0f, 10.0f);
    struct Case
    {
        bool bFar;
        float fStart, fLength;
        bool bNear;
        float fNear, fNearLength;
        float fFade;
    };
    // Far fade from 5 over 10 has used 5 of its 10 units, giving 0.5; over 4 it is already
    // finished. Near fade at 12 over 4 is 2 units in, also 0.5. With both enabled the factors
    // multiply to 0.25.
    const Case axCases[] = {
        {false, 0.0f, 0.0f, false, 0.0f, 0.0f, 1.0f},
        {true, 5.0f, 0.0f, false, 0.0f, 0.0f, 0.0f},   // past the start with no length: gone
        {true, 5.0f, 10.0f, false, 0.0f, 0.0f, 0.5f},
        {true, 5.0f, 4.0f, false, 0.0f, 0.0f, 0.0f},   // past the end
        {false, 0.0f, 0.0f, true, 12.0f, 4.0f, 0.5f},
        {true, 5.0f, 10.0f, true, 12.0f, 4.0f, 0.25f},
    };
    for (const Case& c : axCases)
    {
        xPhoton.m_bFarFadeEnabled = c.bFar;
        xPhoton.m_fFarFadeStart = c.fStart;
        xPhoton.m_fFarFadeLength = c.fLength;
        xPhoton.m_bNearFadeEnabled = c.bNear;
        xPhoton.m_fNearFadeDistance = c.fNear;
        xPhoton.m_fNearFadeLength = c.fNearLength;
        EXPECT_FLOAT_EQ(xPhoton.CalculateDistanceFade(), c.fFade) << c.fStart << " " << c.fLength;
    }

    // A light that fills the view is level 0, a far small one the last level.
    xPhoton.m_fRange = 20.0f;
    EXPECT_EQ(xPhoton.GetSphereLOD(4), 0u);
    xPhoton.m_fRange = 0.0f;
    EXPECT_EQ(xPhoton.GetSphereLOD(4), 3u);

    xPhoton.m_xColour = Tolva_Vector_3(0.002f, 0.002f, 0.002f);
    EXPECT_TRUE(xPhoton.IsTooFaintToRender());
    // For a frustum light the projector intensity counts as well, so a colour that was too faint a
    // moment ago is now worth drawing.
    xPhoton.m_uFlags |= Tolva_Photon::kuFrustum;
    xPhoton.m_fProjectorIntensity = 10.0f;
    EXPECT_FALSE(xPhoton.IsTooFaintToRender());
}

TEST_F(Tolva_Photon_SystemTest, SecondTextureScrollsWrapsAndOscillates)
{
    Tolva_Photon xPhoton;
    xPhoton.m_iSecondTexture = 3;
    // An axis without an amplitude moves on by speed times frame time; one with an amplitude
    // follows a sine of the scaled time and ignores its old offset.
    xPhoton.m_afScrollSpeed[0] = 2.0f;   // scrolls
    xPhoton.m_afScrollSpeed[1] = 1.0f;   // oscillates
    xPhoton.m_afScrollAmplitude[1] = 0.5f;
    xPhoton.m_afScrollOffset[0] = 0.9f;
    Tolva_TimersTestAccess::SetFrameTime(0.1f);
    // A quarter period at speed 1, where the sine is 1, so the second axis should show its full
    // amplitude of 0.5.
    Tolva_TimersTestAccess::SetLocalScaledTime(3.14159265f / 2.0f);
    xPhoton.UpdateUVs();
    // At a time scale of 1 this is 0.9 + 0.2 = 1.1, which wraps to 0.1. The scale is read from the
    // timers so the check holds for other values too.
    const float fExpected = 0.9f + 0.1f * 2.0f * Tolva_Timers::GetGameTimeScale();
    EXPECT_NEAR(xPhoton.m_afScrollOffset[0], fExpected > 1.0f ? fExpected - 1.0f : fExpected, 1e-5f);
    EXPECT_NEAR(xPhoton.m_afScrollOffset[1], 0.5f, 1e-5f);
    Tolva_TimersTestAccess::SetLocalScaledTime(0.0f);
}

TEST_F(Tolva_Photon_SystemTest, DestroyWhileFrozenIsCarriedOutWhenTheSetOpens)
{
    Tolva_Photon* const pxPhoton = MakeOmni(Tolva_Vector_3(0.0f, 0.0f, 10.0f), 5.0f);
    ASSERT_NE(pxPhoton, nullptr);
    const int iHandle = pxPhoton->m_iHandle;
    // Freezes the set, so the destroy below has to be queued: readers may still hold the pointer
    // until the set opens.
    Tolva_Photon_System::UpdatePhotonBVH();
    Tolva_Photon_System::DestroyPhoton(pxPhoton);
    Tolva_Photon_System::DestroyPhoton(pxPhoton);  // twice queues once
    // Still held (and drawn) for the rest of the frozen frame.
    EXPECT_EQ(Tolva_Photon_System::GetPhotonPointer(iHandle), pxPhoton);
    EXPECT_EQ(Tolva_Photon_System::CreatePhoton(), nullptr);
    EXPECT_EQ(Tolva_Photon_System::Test_GetPendingDestroyCount(), 1u);
    Tolva_Photon_System::FinishedWithPhotonBVH();
    EXPECT_EQ(Tolva_Photon_System::GetPhotonPointer(iHandle), nullptr);
    EXPECT_EQ(Tolva_Photon_System::Test_GetPendingDestroyCount(), 0u);
    // The freed leaf holds nothing any more.
    const Tolva_DynamicBVH<Tolva_Photon>* const pxTree = Tolva_Photon_System::GetPhotonBVH();
    ASSERT_NE(pxTree, nullptr);
    // The light has been given up by now, so its address is compared and never followed.
    for (const auto& rxNode : pxTree->GetNodes())
        EXPECT_NE(rxNode.pxObject, pxPhoton);
}

TEST_F(Tolva_Photon_SystemTest, DestroyOfALightThePoolDoesNotHoldIsRefused)
{
    Tolva_Photon* const pxPhoton = MakeOmni(Tolva_Vector_3(0.0f, 0.0f, 10.0f), 5.0f);
    ASSERT_NE(pxPhoton, nullptr);
    Tolva_Photon xOutside;
    Tolva_Photon_System::DestroyPhoton(&xOutside);
    // A pointer into the pool's block that is not a light's start.
    Tolva_Photon_System::DestroyPhoton(reinterpret_cast<const Tolva_Photon*>(reinterpret_cast<const char*>(pxPhoton) + 4));
    // One console line per refusal. Taking the lines also empties the list, so the check after the
    // null destroy sees new lines only; null is ignored without a message.
    EXPECT_EQ(Tolva_CommandConsole_TestSupport::TakeLines().size(), 2u);
    EXPECT_EQ(Tolva_Photon_System::GetPhotonPointer(pxPhoton->m_iHandle), pxPhoton);
    Tolva_Photon_System::DestroyPhoton(nullptr);
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::TakeLines().empty());
}

TEST_F(Tolva_Photon_SystemTest, LightsForABoxCountTheSunAgainstTheCapacity)
{
    // Placed far from the box with a range of 1, so it can reach the results only through the
    // sky's pointer and not by overlapping.
    Tolva_Photon* const pxSun = MakeOmni(Tolva_Vector_3(0.0f, 100.0f, 0.0f), 1.0f);
    ASSERT_NE(pxSun, nullptr);
    pxSun->m_uFlags |= Tolva_Photon::kuGlobal;
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(MakeOmni(Tolva_Vector_3(float(i), 0.0f, 10.0f), 5.0f), nullptr);
    Frame();
    const Tolva_Bounding_Box xBox(-1.0f, 3.0f, -1.0f, 1.0f, 9.0f, 11.0f);

    struct Case
    {
        bool bSun;
        unsigned int uCapacity;
        unsigned int uExpected;
    };
    // The sun takes the first slot when there is room: capacity 3 gives the sun and two of the
    // three lights, capacity 8 the sun and all three. Without a sun in the sky the global light in
    // the pool is not returned, so 8 gives 3.
    const Case axCases[] = {
        {true, 0, 0}, {true, 1, 1}, {true, 3, 3}, {true, 8, 4}, {false, 0, 0}, {false, 2, 2}, {false, 8, 3},
    };
    // An address that no light can have, used as a mark and never followed. The array has 9 slots
    // against a largest capacity of 8, so at least one marked slot always lies past the end.
    const Tolva_Photon* const pxSentinel = reinterpret_cast<const Tolva_Photon*>(&axCases);
    for (const Case& c : axCases)
    {
        Tolva_ProceduralSky::Test_SetPhoton(c.bSun ? pxSun : nullptr);
        const Tolva_Photon* apxOut[9];
        for (const Tolva_Photon*& rpx : apxOut)
            rpx = pxSentinel;
        EXPECT_EQ(Tolva_Photon_System::GetLightsForAABB(xBox, apxOut, c.uCapacity), c.uExpected)
            << c.bSun << " " << c.uCapacity;
        for (unsigned int u = c.uExpected; u < 9; ++u)
            EXPECT_EQ(apxOut[u], pxSentinel) << "written past the count " << c.uCapacity;
        if (c.bSun && c.uExpected)
        {
            EXPECT_EQ(apxOut[0], pxSun);
        }
    }

    // Switched off: nothing.
    Tolva_Render::SetSystemEnabled(Tolva_Photon_System::kuPhotonsSwitch, false);
    const Tolva_Photon* apxOut[4];
    EXPECT_EQ(Tolva_Photon_System::GetLightsForAABB(xBox, apxOut, 4), 0u);
    Tolva_Render::SetSystemEnabled(Tolva_Photon_System::kuPhotonsSwitch, true);
}

TEST_F(Tolva_Photon_SystemTest, TreeRebuildWaitsFiveUpdatesAndRefitsInHalves)
{
    std::vector<Tolva_Photon*> apxLights;
    for (int i = 0; i < 6; ++i)
        apxLights.push_back(MakeOmni(Tolva_Vector_3(float(i) * 3.0f, 0.0f, 10.0f), 1.0f));
    Frame();  // force-recreate after Initialise: built at once
    ASSERT_NE(Tolva_Photon_System::GetPhotonBVH(), nullptr);
    const Tolva_Bounding_Box xNear(-1.0f, 1.0f, -1.0f, 1.0f, 9.0f, 11.0f);
    EXPECT_TRUE(Finds(apxLights[0], xNear));

    // A light created now enters the tree on the fifth update.
    Tolva_Photon* const pxNew = MakeOmni(Tolva_Vector_3(0.0f, 0.0f, 10.0f), 1.0f);
    // Creating a light requests a rebuild but leaves the present tree in use, so four updates pass
    // without finding it.
    for (int i = 0; i < 4; ++i)
    {
        Frame();
        EXPECT_FALSE(Finds(pxNew, xNear)) << "update " << i + 1;
    }
    Frame();
    EXPECT_TRUE(Finds(pxNew, xNear));
    EXPECT_FALSE(Tolva_Photon_System::Test_IsRebuildRequested());

    // A moved light is found at its new place once both halves are refitted.
    Tolva_Photon* const pxMoved = apxLights[5];
    pxMoved->m_xPosition = Tolva_Vector_3(-30.0f, 0.0f, 40.0f);
    // Changing the position does not invalidate the box by itself. Without this line a refit would
    // go on using the box around the old place.
    pxMoved->m_bBoundingBoxValid = false;
    const Tolva_Bounding_Box xFar(-31.0f, -29.0f, -1.0f, 1.0f, 39.0f, 41.0f);
    // Each update refits one half of the tree, so two are needed whichever half holds the light.
    Frame();
    Frame();
    EXPECT_TRUE(Finds(pxMoved, xFar));
    EXPECT_FALSE(Finds(pxMoved, Tolva_Bounding_Box(14.0f, 16.0f, -1.0f, 1.0f, 9.0f, 11.0f)));

    // Activation makes the tree stale until the next update: only the sun is found.
    apxLights[0]->SetAsActive(false);
    EXPECT_EQ(Tolva_Photon_System::GetPhotonBVH(), nullptr);
    EXPECT_FALSE(Finds(apxLights[1], Tolva_Bounding_Box(2.0f, 4.0f, -1.0f, 1.0f, 9.0f, 11.0f)));
    Frame();
    EXPECT_FALSE(Finds(apxLights[0], xNear));
    EXPECT_TRUE(Finds(apxLights[1], Tolva_Bounding_Box(2.0f, 4.0f, -1.0f, 1.0f, 9.0f, 11.0f)));
}

TEST_F(Tolva_Photon_SystemTest, TreeWalksRefuseToOverflowTheirStack)
{
    // A chain deeper than the stack: every inner node's second child is inner again.
    Tolva_DynamicBVH<Tolva_Photon> xTree;
    Tolva_Photon xPhoton;
    // The nodes are written by hand to get a depth far beyond the walk's stack.
    std::vector<Tolva_DynamicBVH<Tolva_Photon>::Node>& rxNodes = xTree.Test_Nodes();
    const Tolva_Bounding_Box xBox(-1.0f, 1.0f, -1.0f, 1.0f, 9.0f, 11.0f);
    const unsigned int uDepth = 3 * Tolva_DynamicBVH<Tolva_Photon>::kuStackDepth;
    rxNodes.resize(1 + 2 * uDepth);
    // Siblings lie next to each other, so uChild names the first and the second follows it. Inner
    // node 0 has leaf 1 and inner node 2, node 2 has leaf 3 and node 4, and so on; the last even
    // index, 2 * uDepth, is filled in below as a leaf.
    for (unsigned int u = 0; u < uDepth; ++u)
    {
        const uint32_t uInner = u == 0 ? 0 : 2 * u;
        rxNodes[uInner].xBox = xBox;
        rxNodes[uInner].uChild = 2 * u + 1;
        rxNodes[2 * u + 1].xBox = xBox;
        rxNodes[2 * u + 1].pxObject = &xPhoton;
    }
    rxNodes[2 * uDepth].xBox = xBox;
    rxNodes[2 * uDepth].pxObject = &xPhoton;

    unsigned int uVisits = 0;
    EXPECT_FALSE(xTree.QueryBox(xBox, [&](Tolva_Photon&) { ++uVisits; }));
    // Leaves met before the stack ran out were still handed to the callback, so a false result
    // means an incomplete walk and not an empty one.
    EXPECT_GT(uVisits, 0u);
    Tolva_Frustum_Planes xPlanes;  // all zero: keeps every box
    EXPECT_FALSE(xTree.TestCameraFrustum(xPlanes, [](Tolva_Photon&) {}));
    EXPECT_FALSE(Tolva_CommandConsole_TestSupport::TakeLines().empty());
}

// Stands in for the occlusion test; false means hidden.
bool Occluded(const Tolva_Bounding_Box&, bool, bool)
{
    return false;
}
// Atomic because four threads call the counting stub at the same time.
std::atomic<unsigned int> g_uOcclusionTests{0};
bool CountedVisible(const Tolva_Bounding_Box&, bool, bool)
{
    ++g_uOcclusionTests;
    return true;
}

TEST_F(Tolva_Photon_SystemTest, VisibleLightSkipsTheOcclusionTestFor15To25Frames)
{
    std::vector<Tolva_Photon*> apxLights;
    for (int i = 0; i < 32; ++i)
        apxLights.push_back(MakeOmni(Tolva_Vector_3(float(i % 8) - 4.0f, float(i / 8) - 2.0f, 20.0f), 1.0f));
    Frame();
    const uint32_t uFrame = Tolva_Timers::GetFrameNumber();

    Tolva_Visibility_System::s_pfnOcclusionTest = &Occluded;
    EXPECT_FALSE(apxLights[0]->IsVisible());
    // A hidden result is not cached, so the light can show again on the next call instead of
    // waiting out a window.
    EXPECT_EQ(apxLights[0]->m_uVisibleUntil.load(), 0u);

    // Several readers in the frozen window, each light tested once per reader
    // at most; every cached frame lies in the window.
    g_uOcclusionTests = 0;
    Tolva_Visibility_System::s_pfnOcclusionTest = &CountedVisible;
    // The threads run between freeze and reopening, when lights can be neither created nor
    // destroyed under them. The frame number stays at uFrame.
    Tolva_Photon_System::UpdatePhotonBVH();
    std::vector<std::thread> axThreads;
    for (int t = 0; t < 4; ++t)
        axThreads.emplace_back([&apxLights] {
            for (Tolva_Photon* pxPhoton : apxLights)
                EXPECT_TRUE(pxPhoton->IsVisible());
        });
    for (std::thread& rxThread : axThreads)
        rxThread.join();
    Tolva_Photon_System::FinishedWithPhotonBVH();
    EXPECT_GE(g_uOcclusionTests.load(), 32u);
    // Two threads may both test a light before either has stored its result, so up to four tests
    // per light are allowed, 128 in all, while 32 is the least possible.
    EXPECT_LE(g_uOcclusionTests.load(), 4u * 32u);
    for (Tolva_Photon* pxPhoton : apxLights)
    {
        EXPECT_GE(pxPhoton->m_uVisibleUntil.load(), uFrame + 15);
        EXPECT_LE(pxPhoton->m_uVisibleUntil.load(), uFrame + 25);
    }
    // Within the window no further test.
    const unsigned int uTests = g_uOcclusionTests.load();
    // The earliest a cached result can end is uFrame + 15, so at uFrame + 14 every light is still
    // covered, whatever length it was given.
    Tolva_TimersTestAccess::SetFrameNumber(uFrame + 14);
    EXPECT_TRUE(apxLights[3]->IsVisible());
    EXPECT_EQ(g_uOcclusionTests.load(), uTests);
    // A light behind the camera is culled before any test.
    Tolva_Photon* const pxBehind = MakeOmni(Tolva_Vector_3(0.0f, 0.0f, -20.0f), 1.0f);
    EXPECT_FALSE(pxBehind->IsVisible());
    EXPECT_EQ(g_uOcclusionTests.load(), uTests);
}
}  // namespace Tolva_Photon_System_Test
