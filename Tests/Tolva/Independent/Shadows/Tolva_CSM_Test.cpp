/*
 * Checks where the shadow cascades are placed, which casters reach them and how their matrices and
 * clip depths come out. The fixture tests share static state: they set camera, sun and strips
 * first, call Tolva_CSM::Update to place the cascades, and then CreateShadowMaps before they read
 * matrices or clip depths. Objects take a path of their own, from AddAnimation through
 * UpdateObjects to one byte per cascade. The last two tests need no fixture and check the swept
 * view culling and the split of strips into runs directly.
 */
#include "Tolva/Independent/Shadows/Tolva_CSM.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Tests/Tolva/Independent/Shadows/Tolva_Shadow_TestSupport.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_Environment_Renderer.h"
#include "Tolva/Independent/Rendering/Tolva_Photon.h"
#include "Tolva/Independent/Shadows/Tolva_CSMTestAccess.h"
#include "Tolva/Independent/Shadows/Tolva_CSM_Culling.h"
#include "Tolva/Independent/Shadows/Tolva_Shadow_System.h"

namespace Tolva_CSM_Test
{
// The bounds are stored as a minimum and maximum per axis, not as two corners: {-1, -1, 4} and {1,
// 0, 6} become -1, 1, -1, 0, 4, 6.
Tolva_EnvironmentRenderer_Strip Strip(const Tolva_Vector_3& xMin, const Tolva_Vector_3& xMax)
{
    Tolva_EnvironmentRenderer_Strip xStrip;
    const float afBounds[6] = {xMin.x, xMax.x, xMin.y, xMax.y, xMin.z, xMax.z};
    for (int i = 0; i < 6; ++i)
        xStrip.m_afBounds[i] = afBounds[i];
    return xStrip;
}

// The shared shadow fixture: camera at the origin looking down +z (near
// 0.1), a sun of range 200 shining straight down.
class Tolva_CSMTest : public Tolva_Shadow_TestSupport::Fixture
{
protected:
    Tolva_CSMTest() : Fixture(3) {}
    static float CascadeRadius(unsigned int i) { return Tolva_CSM::GetCullingOBB(i).halfExtents.x; }
};

TEST_F(Tolva_CSMTest, WithoutSunTheCasterTaskStillRunsAndNothingIsDrawn)
{
    Tolva_CSM::Update();
    Tolva_Animation xAnimation;
    xAnimation.m_fBoundingSphereRadius = 1.0f;
    Tolva_Shadow_System::RegisterShadowCaster(&xAnimation, 0);
    ASSERT_EQ(Tolva_Shadow_System::GetNumberOfShadowCasters(), 1u);

    // The caster was registered while there was a sun. Update has to empty the caster list even
    // when it finds no sun, or the list would carry over into later frames.
    Tolva_ProceduralSky::Test_SetPhoton(nullptr);
    Tolva_CSM::Update();
    EXPECT_EQ(Tolva_Shadow_System::GetNumberOfShadowCasters(), 0u);
    EXPECT_EQ(Tolva_CSM::GetActiveSun(), nullptr);
    Tolva_CSM::AddAnimation(&xAnimation);
    EXPECT_EQ(Tolva_CSM::GetNumObjectShadows(), 0u);
    Tolva_CSM::CreateShadowMaps();
    EXPECT_EQ(Tolva_CSM::GetShadowMatrices()[0], Tolva_AMatrix4x4());
}

TEST_F(Tolva_CSMTest, DepthRangesComeFromCastersOrStayBehindTheSphere)
{
    Tolva_CSM::Update();
    Tolva_CSM::CreateShadowMaps();
    for (unsigned int i = 0; i < Tolva_CSM::s_uNumMaps; ++i)
    {
        SCOPED_TRACE(i);
        const float R = CascadeRadius(i);
        // With no caster the range is a thin slab that starts 0.1 short of two radii: R = 10 gives
        // 19.9 to about 20.0003. The tolerance grows with R because the rounding error of a float
        // does.
        EXPECT_NEAR(Tolva_CSM::GetNearClip(i), 2.0f * R - 0.1f, 1e-4f * R);
        EXPECT_NEAR(Tolva_CSM::GetFarClip(i), 2.0f * R - 0.1f + 0.1f / 0.997f, 1e-4f * R);
    }
    EXPECT_FLOAT_EQ(Tolva_CSM::GetStrength(), 0.8f);

    // A strip on the ground in front of the camera reaches up to height 0
    // (depth 0 along a downward light); one behind the camera is not taken.
    Tolva_Environment_Renderer::s_axStrips = {Strip({-1, -1, 4}, {1, 0, 6}), Strip({-1, -1, -500}, {1, 0, -498})};
    Tolva_CSM::Update();
    Tolva_CSM::CreateShadowMaps();
    EXPECT_TRUE(Tolva_CSM::GetStripCascadeMask(0) & 1u);
    EXPECT_EQ(Tolva_CSM::GetStripCascadeMask(1), 0u);
    // The near plane now follows the nearest caster instead of staying at 2R - 0.1.
    EXPECT_NEAR(Tolva_CSM::GetNearClip(0), 0.0f, 1e-5f);
}

// Objects under 2.0 in radius are left out of the last cascade.
TEST_F(Tolva_CSMTest, OnlyObjectsOfRadiusTwoReachTheLastCascade)
{
    struct Case
    {
        float fRadius;
        uint8_t aucBytes[4];
    };
    const Case axCases[] = {{2.0f, {0, 0, 0, 1}}, {1.99f, {0, 0, 0, 0}}};
    for (const Case& c : axCases)
    {
        SCOPED_TRACE(c.fRadius);
        Tolva_CSM::Update();
        const Tolva_Vector_3 xFar = Tolva_CSM::GetBoundingSphereCentre(3);
        // Precondition of the case: the last two centres must be further apart than the radius of
        // cascade 2 plus the object's 2.0. Otherwise the object could also touch cascade 2, and
        // byte 2 would not have to be 0.
        ASSERT_GT(xFar.z - Tolva_CSM::GetBoundingSphereCentre(2).z, CascadeRadius(2) + 2.0f);
        Tolva_Animation xAnimation;
        xAnimation.m_xBoundingSphereCentre = xFar;
        xAnimation.m_fBoundingSphereRadius = c.fRadius;
        Tolva_CSM::AddAnimation(&xAnimation);
        Tolva_CSM::UpdateObjects();
        // An object that reaches no cascade still has an entry, with four zero bytes, so this
        // holds for the 1.99 row too.
        const Tolva_CSM::ObjectShadow* pxEntry = Tolva_CSM::GetFirstObjectShadow();
        ASSERT_NE(pxEntry, nullptr);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(pxEntry->aucCascades[i], c.aucBytes[i]) << "cascade " << i;
        // The animation is a local of this loop step, so its entry has to go before the object
        // does. The next row then starts with an empty list.
        Tolva_CSM::RemoveAnimation(&xAnimation);
        EXPECT_EQ(Tolva_CSM::GetFirstObjectShadow(), nullptr);
    }
}

// Moving the camera moves each map by whole texels only.
TEST_F(Tolva_CSMTest, SnappedMapsMoveByWholeTexels)
{
    Tolva_CSM::s_uTextureSize = 1024;
    // Clip space runs from -1 to 1, so 1024 texels share a width of 2.
    const float fTexel = 2.0f / 1024.0f;
    Tolva_CSM::Update();
    Tolva_CSM::CreateShadowMaps();
    Tolva_AMatrix4x4 axBefore[4];
    for (int i = 0; i < 4; ++i)
        axBefore[i] = Tolva_CSM::GetShadowMatrices()[i];
    const Tolva_Vector_3 axMoves[] = {{0.37f, 0.0f, 0.81f}, {-3.3f, 0.2f, 7.77f}, {0.001f, 0.0f, 0.0f}};
    for (const Tolva_Vector_3& xMove : axMoves)
    {
        Tolva_Camera::SetPosition(xMove);
        Tolva_CSM::Update();
        Tolva_CSM::CreateShadowMaps();
        for (int i = 0; i < 4; ++i)
            for (int a = 0; a < 2; ++a)
            {
                // Row 3 holds the translation, and axes 0 and 1 lie in the plane of the map. A
                // difference of 0.00390625 is 2 texels; a fraction here would make shadow edges
                // shimmer as the camera moves. The positions are absolute, so each one is compared
                // with the matrices from the starting position.
                const float fTexels = (Tolva_CSM::GetShadowMatrices()[i](3, a) - axBefore[i](3, a)) / fTexel;
                EXPECT_NEAR(fTexels, std::round(fTexels), 2e-2f) << "cascade " << i << " axis " << a;
            }
    }
}

TEST_F(Tolva_CSMTest, LevelSizedMapCoversTheStripsOrTheSunRange)
{
    Tolva_CSMTestAccess::SetLevelSizedLastMap(true, 2);
    const Tolva_Vector_3 c(10.0f, 0.0f, 40.0f), h(96.0f, 60.0f, 18.2f);
    // The two strips meet at c, so their common box has centre c and half extents h. Its half
    // diagonal is sqrt(96² + 60² + 18.2²) = 114.66, the distance expected below.
    Tolva_Environment_Renderer::s_axStrips = {Strip(c - h, c), Strip(c, c + h)};
    Tolva_CSM::Update();
    EXPECT_NEAR(Tolva_CSM::GetMaxDistance(), 114.66f, 0.01f);
    EXPECT_NEAR(Tolva_CSM::GetBoundingSphereRadius(3), 0.75f * 114.66f, 0.01f);
    EXPECT_EQ(Tolva_CSM::GetBoundingSphereCentre(3), c);
    EXPECT_TRUE(Tolva_CSM::UpdateThisFrame(3));
    // While the map is generated every instance box goes into it, with its nearest depth.
    float fNear = 0.0f;
    // The result has one bit per map, and 8 is bit 3. The box reaches up to 5 + 2 = 7, and depth
    // runs downwards with the light, so its nearest depth is -7.
    EXPECT_EQ(Tolva_CSM::CullAABBAgainstMaps(Tolva_Vector_3(0.0f, 5.0f, -900.0f), Tolva_Vector_3(1.0f, 2.0f, 1.0f), fNear, 3),
              8u);
    EXPECT_FLOAT_EQ(fNear, -7.0f);
    Tolva_CSM::CreateShadowMaps();
    Tolva_CSM::Update();
    Tolva_CSM::CreateShadowMaps();
    EXPECT_TRUE(Tolva_CSM::IsLevelSizedLastMapAvailable());
    // Once the map is available it is kept and not drawn again in this frame.
    EXPECT_FALSE(Tolva_CSM::UpdateThisFrame(3));

    // No level geometry: the map keeps the sun's range around the camera.
    Tolva_Environment_Renderer::s_axStrips.clear();
    Tolva_CSMTestAccess::SetLevelSizedLastMap(true, 2);
    Tolva_Camera::SetPosition(Tolva_Vector_3(5.0f, 1.0f, 2.0f));
    Tolva_CSM::Update();
    EXPECT_EQ(Tolva_CSM::GetMaxDistance(), 200.0f);
    EXPECT_EQ(Tolva_CSM::GetBoundingSphereCentre(3), Tolva_Vector_3(5.0f, 1.0f, 2.0f));
    Tolva_CSM::CreateShadowMaps();
    // With no strips there is no box to take a size from; a division by an empty extent would show
    // up here as an infinity or NaN.
    for (int r = 0; r < 4; ++r)
        for (int a = 0; a < 4; ++a)
            EXPECT_TRUE(std::isfinite(Tolva_CSM::GetShadowMatrices()[3](r, a)));
}

// The swept view against boxes: clearly apart, clearly inside, and a tiny
// box at the pyramid's far corner for which the portal refinement runs out
// of steps undecided; a shadow there must not be culled on a guess.
TEST(Tolva_CSMCulling, SweptViewKeepsBoxesItCannotDecide)
{
    Tolva_CameraData xCamera;
    // Hexadecimal literals give the exact float bits. The undecided case depends on them, since
    // rounded decimals could move the box to where the refinement reaches an answer.
    xCamera.m_xPosition = Tolva_Vector_3(0x1.0126fcp+5f, 0x1.c5c2a4p+1f, -0x1.73b46cp+5f);
    xCamera.m_xOrientation = Tolva_Matrix_3x3::FromColumns(Tolva_Vector_3(0x1.f9587ep-1f, -0x0p+0f, 0x1.491d0ep-3f),
                                                           Tolva_Vector_3(-0x1.7ee6eap-4f, 0x1.a074ccp-1f, 0x1.25f7e2p-1f),
                                                           Tolva_Vector_3(-0x1.0bb2bp-3f, -0x1.29d6d8p-1f, 0x1.9b0b3p-1f));
    xCamera.m_fTanHalfHorizontalFOV = 1.0f;
    xCamera.m_fTanHalfVerticalFOV = 0.75f;
    const Tolva_Vector_3 L(0x1.d9eedp-4f, -0x1.e46b58p-1f, 0x1.35a8eep-2f);
    Tolva_OBB axBoxes[4];
    Tolva_CSM_Culling xCulling;
    xCulling.Initialise(axBoxes, 4, L, 250.0f, xCamera);
    struct Case
    {
        const char* szName;
        Tolva_Vector_3 c, e;
        bool bHit;
    };
    const Case axCases[] = {
        {"behind the camera, away from the sweep", xCamera.m_xPosition - xCamera.m_xOrientation.GetColumn(2) * 50.0f,
         {1.0f, 1.0f, 1.0f}, false},
        {"in front of the camera", xCamera.m_xPosition + xCamera.m_xOrientation.GetColumn(2) * 50.0f, {1.0f, 1.0f, 1.0f}, true},
        {"undecided at the far corner", {0x1.912016p+10f, 0x1.e195b8p+5f, 0x1.56b9b8p+11f},
         {0x1.385068p-8f, 0x1.906154p-10f, 0x1.3d6628p-7f}, true},
    };
    for (const Case& c : axCases)
        EXPECT_EQ(xCulling.IntersectsSweptView(c.c, c.e), c.bHit) << c.szName;
    // Boxes on the world axes: the three cross products of parallel axes are dropped.
    EXPECT_EQ(xCulling.GetAxisCount(), 12u);
}

TEST(Tolva_CSMRuns, EveryStripFallsInExactlyOneRun)
{
    struct Case
    {
        unsigned int N, T;
    };
    // Covers fewer strips than instances, an uneven split such as 17 over 4, an even one, and no
    // strips at all.
    const Case axCases[] = {{5, 8}, {17, 4}, {0, 3}, {16, 4}, {1, 1}, {100, 7}};
    for (const Case& c : axCases)
    {
        SCOPED_TRACE(testing::Message() << c.N << " strips, " << c.T << " instances");
        // Counts the visits to each strip: a gap between runs leaves a 0, an overlap gives a 2.
        std::vector<int> aiSeen(c.N, 0);
        for (unsigned int k = 0; k < c.T; ++k)
        {
            unsigned int uBegin = 0, uEnd = 0;
            Tolva_CSM::GetEnvironmentRun(k, c.T, c.N, uBegin, uEnd);
            // The end is exclusive and may equal N. It is asserted before the loop because the
            // loop indexes aiSeen with it.
            ASSERT_LE(uEnd, c.N);
            for (unsigned int s = uBegin; s < uEnd; ++s)
                ++aiSeen[s];
            // With fewer strips than instances the first instance takes them all: for 5 strips and
            // 8 instances, runs 1 to 7 are empty.
            if (c.N < c.T && k > 0)
            {
                EXPECT_EQ(uBegin, uEnd);
            }
        }
        for (int iSeen : aiSeen)
            EXPECT_EQ(iSeen, 1);
    }
}
}  // namespace Tolva_CSM_Test
