/*
 * Runs the deferred lighting step on lights placed in front of a fixed camera and reads back the
 * render records it builds. A frame first freezes the photon hierarchy, then Update turns visible
 * lights into sorted, faded and capped records, Render consumes them, and the hierarchy is opened
 * again. Other tests build a render record directly to check its shadow caster lists, cube face
 * masks and face matrices. The rest cover the convex hull test used for culling projectors and the
 * generated light volume meshes. Most of the state is static, so the fixture and several tests
 * restore what they change.
 */
#include "Tests/Tolva/Independent/Instance/Tolva_Instance_SystemTestAccess.h"
#include "Tolva/Independent/Rendering/Tolva_DeferredShading.h"
#include "Tolva/Independent/Shadows/Tolva_Shadow_System.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tests/Tolva/Independent/Rendering/Tolva_Photon_TestSupport.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Maths/Tolva_ConvexHull.h"
#include "Tolva/Independent/Rendering/Tolva_ObscuranceField_System.h"
#include "Tolva/Independent/Rendering/Tolva_Photon.h"
#include "Tolva/Independent/Rendering/Tolva_Photon_System.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Rendering/Tolva_RenderPhotonData.h"

namespace Tolva_DeferredShading_Test
{
// A camera at the origin looking down +z (90 degree view), the photon
// system up and the light lists run without worker tasks.
class Tolva_DeferredShadingTest : public Tolva_Photon_TestSupport::Fixture
{
protected:
    Tolva_DeferredShadingTest() : Fixture(10) {}
    void SetUp() override
    {
        Fixture::SetUp();
        // Light shadows on, whatever shadow detail an earlier start-up chose.
        Tolva_Shadow_System::Test_Reset();
        // Has to follow the base set-up, as it copies the current camera into the frame camera
        // that culling and distances use.
        Tolva_Render::Test_SetFrameCamera(Tolva_Camera::GetCurrentCamera());
    }
    void TearDown() override
    {
        Tolva_DeferredShading::Shutdown();
        // One test moves the fade end, and the value is static, so it is put back for whichever
        // test runs next.
        Tolva_DeferredShading::SetShadowFadeEnd(0.6f);
        Tolva_Render::Test_SetFrameCamera(Tolva_CameraData());
        Fixture::TearDown();
    }

    // Makes an omni light, or a projector if asked. The caller may change the returned light until
    // the next frame is run.
    static Tolva_Photon* MakeLight(const Tolva_Vector_3& xPosition, float fRange, bool bProjector = false)
    {
        Tolva_Photon* const pxPhoton = Tolva_Photon_System::CreatePhoton();
        EXPECT_NE(pxPhoton, nullptr);
        pxPhoton->m_xPosition = xPosition;
        pxPhoton->m_fRange = fRange;
        if (bProjector)
        {
            // Projectors fade past their far fade start whether or not the
            // fade is enabled (start 0 by default): keep it out of the way.
            pxPhoton->m_uFlags |= Tolva_Photon::kuFrustum;
            pxPhoton->m_fFarFadeStart = 1000.0f;
            pxPhoton->m_fNearDistance = 0.5f;
            // The frustum's corners are derived from the position, range and near distance, so
            // this has to come after all of them are set. A caller that turns the light afterwards
            // must call it again.
            pxPhoton->UpdateVertices();
        }
        return pxPhoton;
    }
    // The frame as the main loop runs it: freeze, build the lists, light, open.
    static void RunFrame()
    {
        // Lights may be created, changed or destroyed only outside this pair of calls, which is
        // why the tests do so between frames.
        Tolva_Photon_System::UpdatePhotonBVH();
        Tolva_DeferredShading::Update();
        Tolva_DeferredShading::Render();
        Tolva_Photon_System::FinishedWithPhotonBVH();
    }
};

// The field list belongs to a single frame: lighting takes it over and leaves it empty, so fields
// have to be added again for the next frame.
TEST_F(Tolva_DeferredShadingTest, TheLightingStepHandsOverTheFramesObscuranceFields)
{
    Tolva_ObscuranceField_System::Initialise();
    Tolva_ObscuranceField_System::AddField({}, {1.0f, 1.0f, 1.0f}, Tolva_Matrix_3x3{});
    RunFrame();
    EXPECT_EQ(0u, Tolva_ObscuranceField_System::GetNumberOfFields());
    Tolva_ObscuranceField_System::Shutdown();
}

// Omni lights and projectors draw on one pool of 512, so 300 of each also end at 512 in total. How
// the pool is split is left open; only the sum is checked.
TEST_F(Tolva_DeferredShadingTest, AtMost512RecordsShareBothKinds)
{
    struct Case
    {
        unsigned int uOmni, uProjectors;
    };
    const Case axCases[] = {{600, 0}, {300, 300}, {0, 3}};
    for (const Case& c : axCases)
    {
        Tolva_Photon_System::Reset();
        // The grid is 20 lights wide at depth 30, spanning about -1 to 0.9 across and -0.75 to 0.7
        // up. All of it is well inside the view, so the cap is the only reason a light can be
        // missing.
        for (unsigned int u = 0; u < c.uOmni + c.uProjectors; ++u)
            MakeLight(Tolva_Vector_3(float(u % 20) * 0.1f - 1.0f, float(u / 20) * 0.05f - 0.75f, 30.0f), 1.0f,
                      u >= c.uOmni);
        RunFrame();
        const unsigned int uTotal = std::min(c.uOmni + c.uProjectors, 512u);
        EXPECT_EQ(Tolva_DeferredShading::GetNumRenderDatas(), uTotal) << c.uOmni << "/" << c.uProjectors;
        EXPECT_EQ(Tolva_DeferredShading::GetNumVisiblePhotons() + Tolva_DeferredShading::GetNumVisibleProjectors(),
                  uTotal);
        if (c.uOmni == 0)
        {
            EXPECT_EQ(Tolva_DeferredShading::GetNumVisibleProjectors(), c.uProjectors);
        }
    }
}

// The lights are created out of order, and the list has to come out by squared distance, so the
// one at depth 10 is first with 100.
TEST_F(Tolva_DeferredShadingTest, RecordsAreSortedNearToFarAndWireframeKeepsThem)
{
    const float afDepths[] = {40.0f, 10.0f, 25.0f, 15.0f};
    for (float fDepth : afDepths)
        MakeLight(Tolva_Vector_3(0.0f, 0.0f, fDepth), 2.0f);
    RunFrame();
    ASSERT_EQ(Tolva_DeferredShading::GetNumVisiblePhotons(), 4u);
    Tolva_RenderPhotonData* const* apxList = Tolva_DeferredShading::GetRenderPhotonList();
    for (unsigned int u = 1; u < 4; ++u)
        EXPECT_LE(apxList[u - 1]->m_fDistanceSqd, apxList[u]->m_fDistanceSqd);
    EXPECT_FLOAT_EQ(apxList[0]->m_fDistanceSqd, 100.0f);
    // The near plane of a light is 0.0015 times its range, here 0.0015 x 2.
    EXPECT_FLOAT_EQ(apxList[0]->m_xFrustum.m_fNear, 0.003f);

    // Wireframe leaves last frame's lists alone.
    Tolva_Photon_System::DestroyPhoton(apxList[0]->m_pxPhoton);
    Tolva_Render::SetWireframe(true);
    RunFrame();
    Tolva_Render::SetWireframe(false);
    EXPECT_EQ(Tolva_DeferredShading::GetNumVisiblePhotons(), 4u);
}

// Past the start, the far fade is 1 - (distance - start) / length: 1 - (20 - 10) / 20 = 0.5. The
// near fade mirrors it inside its distance: 1 - (30 - 20) / 20 = 0.5. A length of 0 makes a hard
// cut, and a light faded out completely gets no record. Omni lights obey both switches; projectors
// ignore the far one and have no near fade.
TEST_F(Tolva_DeferredShadingTest, DistanceFadesOfOmniLightsAndProjectors)
{
    struct Case
    {
        bool bProjector;
        bool bFarEnabled;
        float fStart, fLength;
        bool bNearEnabled;
        float fNear, fNearLength;
        bool bKept;
        float fFade;
    };
    // The light sits 20 from the camera.
    const Case axCases[] = {
        {false, true, 10.0f, 0.0f, false, 0.0f, 0.0f, false, 0.0f},   // no fade length: skipped
        {false, true, 10.0f, 20.0f, false, 0.0f, 0.0f, true, 0.5f},
        {false, false, 10.0f, 20.0f, false, 0.0f, 0.0f, true, 1.0f},  // far fade off
        {false, false, 0.0f, 0.0f, true, 30.0f, 20.0f, true, 0.5f},
        {false, false, 0.0f, 0.0f, true, 30.0f, 0.0f, false, 0.0f},
        {true, false, 10.0f, 20.0f, false, 0.0f, 0.0f, true, 0.5f},   // projectors fade whatever the switch
        {true, false, 10.0f, 0.0f, false, 0.0f, 0.0f, false, 0.0f},
        {true, false, 30.0f, 0.0f, true, 30.0f, 0.0f, true, 1.0f},    // near fade not used
    };
    for (const Case& c : axCases)
    {
        Tolva_Photon_System::Reset();
        Tolva_Photon* const pxPhoton = MakeLight(Tolva_Vector_3(0.0f, 0.0f, 20.0f), 5.0f, c.bProjector);
        // Overrides the far start of 1000 that MakeLight gives projectors, so the row's own values
        // decide.
        pxPhoton->m_bFarFadeEnabled = c.bFarEnabled;
        pxPhoton->m_fFarFadeStart = c.fStart;
        pxPhoton->m_fFarFadeLength = c.fLength;
        pxPhoton->m_bNearFadeEnabled = c.bNearEnabled;
        pxPhoton->m_fNearFadeDistance = c.fNear;
        pxPhoton->m_fNearFadeLength = c.fNearLength;
        RunFrame();
        const unsigned int uCount = c.bProjector ? Tolva_DeferredShading::GetNumVisibleProjectors()
                                                 : Tolva_DeferredShading::GetNumVisiblePhotons();
        ASSERT_EQ(uCount, c.bKept ? 1u : 0u) << &c - axCases;
        if (c.bKept)
        {
            Tolva_RenderPhotonData* const pxData = c.bProjector ? Tolva_DeferredShading::GetRenderProjectorList()[0]
                                                                : Tolva_DeferredShading::GetRenderPhotonList()[0];
            EXPECT_FLOAT_EQ(pxData->m_fFade, c.fFade) << &c - axCases;
        }
    }
}

// Shadows fade out as a light gets smaller on screen. A range of 7 at distance 10 gives 0.7,
// halfway between a fade end of 0.6 and 0.8, so the light's own strength of 0.75 is halved to
// 0.375.
TEST_F(Tolva_DeferredShadingTest, ShadowStrengthFollowsTheLevelOfDetailMetric)
{
    // With a 90 degree view the metric of an omni light is range / distance.
    struct Case
    {
        float fRange;
        float fFadeEnd;
        float fStrength;
    };
    const Case axCases[] = {
        {5.0f, 0.5f, 0.0f},     // metric equal to the fade end: no shadow
        {9.0f, 0.6f, 0.75f},    // metric 0.9 or more: full strength
        {7.0f, 0.6f, 0.375f},   // metric 0.7: half way
        {7.0f, 0.9f, 0.0f},     // a fade end past 0.799 is taken as 0.799
    };
    for (const Case& c : axCases)
    {
        Tolva_Photon_System::Reset();
        Tolva_Photon* const pxPhoton = MakeLight(Tolva_Vector_3(0.0f, 0.0f, 10.0f), c.fRange);
        // The light has to ask for some kind of shadow, or its strength would say nothing about
        // the fade.
        pxPhoton->m_uShadowFlags = Tolva_Photon::kuShadowsFromEnvironment;
        pxPhoton->m_fShadowStrength = 0.75f;
        Tolva_DeferredShading::SetShadowFadeEnd(c.fFadeEnd);
        RunFrame();
        ASSERT_EQ(Tolva_DeferredShading::GetNumVisiblePhotons(), 1u);
        EXPECT_NEAR(Tolva_DeferredShading::GetRenderPhotonList()[0]->m_fShadowStrength, c.fStrength, 1e-4f)
            << c.fRange << " " << c.fFadeEnd;
        // A light whose shadow has faded to 0 is still drawn but is not counted as casting one.
        EXPECT_EQ(Tolva_DeferredShading::GetNumVisiblePhotonsWithShadows(), c.fStrength > 0.0f ? 1u : 0u);
    }
}

// Instances that cast no local-light shadow, or whose render group is
// hidden, stay off a light's caster list.
TEST_F(Tolva_DeferredShadingTest, InstancesCastIntoLightsOnlyWhenShownAndAllowed)
{
    Tolva_Photon* const pxPhoton = MakeLight(Tolva_Vector_3(0.0f, 0.0f, 10.0f), 5.0f);
    // The box lies beside the light on the +x side and within its range, so only the instance's
    // own state can keep it off the list.
    const Tolva_Bounding_Box xBox(1.0f, 2.0f, -0.5f, 0.5f, 9.5f, 10.5f);
    struct Case
    {
        const char* szWhat;
        uint32_t uFlags;
        bool bGroupShown;
        unsigned int uIndex;
        unsigned int uExpected;
    };
    // Group 3 is hidden only in the third row, where the instance's flags put it in that group.
    // The last row asks for index 1 when only instance 0 is placed.
    const Case axCases[] = {
        {"placed and shown", 0u, true, 0, 1},
        {"no local-light shadow", Tolva_Instance::kuFlag_NoLocalLightShadow, true, 0, 0},
        {"render group 3 hidden", 3u << Tolva_Instance::kuRenderGroupShift, false, 0, 0},
        {"past the placed instances", 0u, true, 1, 0},
    };
    for (const Case& c : axCases)
    {
        SCOPED_TRACE(c.szWhat);
        Tolva_Instance_SystemTestAccess::PlaceInstances(1);
        Tolva_Instance_SystemTestAccess::SetInstanceFlags(0, c.uFlags);
        Tolva_Instance_System::SetRenderGroupVisibility(3, c.bGroupShown);
        // A fresh record for each row keeps the count from carrying over.
        Tolva_RenderPhotonData xData(*pxPhoton, 1.0f, 1.0f);
        xData.AddInstanceShadowCaster(c.uIndex, xBox);
        EXPECT_EQ(xData.GetNumberOfInstanceShadowCasters(), c.uExpected);
    }
    // Group visibility and placed instances are shared by the process, so both are restored.
    Tolva_Instance_System::SetRenderGroupVisibility(3, true);
    Tolva_Instance_SystemTestAccess::PlaceInstances(0);
}

// Each list is offered one entry more than it holds: 65 for the two lists of 64, and 257 for the
// environment list of 256. The surplus entry is dropped and the entries already held stay.
TEST_F(Tolva_DeferredShadingTest, CasterListsAreBounded)
{
    Tolva_Photon* const pxPhoton = MakeLight(Tolva_Vector_3(0.0f, 0.0f, 10.0f), 5.0f);
    Tolva_RenderPhotonData xData(*pxPhoton, 1.0f, 1.0f);
    const Tolva_Bounding_Box xBox(1.0f, 2.0f, -0.5f, 0.5f, 9.5f, 10.5f);
    std::vector<Tolva_Animation> axAnimations(65);
    for (Tolva_Animation& rxAnimation : axAnimations)
    {
        rxAnimation.m_xCoarseBoundingBox = xBox;
        xData.AddShadowCaster(&rxAnimation);
    }
    for (unsigned int u = 0; u < 257; ++u)
        xData.AddEnvironmentShadowCaster(u, xBox);
    // Indices past the placed instances are refused, so all 65 have to exist for the bound itself
    // to be what stops the last one.
    Tolva_Instance_SystemTestAccess::PlaceInstances(65);
    for (unsigned int u = 0; u < 65; ++u)
        xData.AddInstanceShadowCaster(u, xBox);
    Tolva_Instance_SystemTestAccess::PlaceInstances(0);

    struct Case
    {
        unsigned int uCount, uBound;
    };
    const Case axCases[] = {
        {xData.GetNumberOfShadowCasters(), 64},
        {xData.GetNumberOfEnvShadowCasters(), 256},
        {xData.GetNumberOfInstanceShadowCasters(), 64},
    };
    for (const Case& c : axCases)
        EXPECT_EQ(c.uCount, c.uBound);
    EXPECT_TRUE(xData.HasReachedMaxNumberOfShadowCasters());
    // The animation that was turned away keeps frame 0, while an accepted one is stamped with the
    // current frame. The stamp therefore tells whether an animation really was added.
    EXPECT_EQ(axAnimations[64].m_uLastRenderedFrame.load(), 0u);
    EXPECT_EQ(axAnimations[0].m_uLastRenderedFrame.load(), 10u);

    // Packed entries: face mask low, index above; iteration walks them in order.
    unsigned int uSeen = 0;
    for (xData.FirstEnvShadowCaster(); const uint32_t* puEntry = xData.GetCurrentEnvShadowCaster();
         xData.NextEnvShadowCaster())
    {
        // An entry is index x 64 + mask. Index 5 seen through the +x face alone is stored as 5 x
        // 64 + 1 = 321.
        EXPECT_EQ(*puEntry >> 6, uSeen);
        EXPECT_EQ(*puEntry & 63u, 0x01u);  // only the +x face
        ++uSeen;
    }
    EXPECT_EQ(uSeen, 256u);

    // An index past 26 bits would lose its top bits: refused.
    Tolva_RenderPhotonData xOther(*pxPhoton, 1.0f, 1.0f);
    xOther.AddEnvironmentShadowCaster(1u << 26, xBox);
    // The six mask bits leave 26 of the 32 for the index, so this is the largest index that fits.
    xOther.AddEnvironmentShadowCaster((1u << 26) - 1, xBox);
    EXPECT_EQ(xOther.GetNumberOfEnvShadowCasters(), 1u);
    EXPECT_EQ(Tolva_CommandConsole_TestSupport::TakeLines().size(), 1u);

    // Removal moves the last entry into the gap.
    xData.RemoveShadowCaster(&axAnimations[0]);
    xData.FirstShadowCaster();
    // 64 animations were held, the last being number 63, and it now sits in slot 0. Removal does
    // not keep the order, so a loop that removes the current entry would find an unvisited one in
    // its place.
    EXPECT_EQ(xData.GetCurrentShadowCaster()->pxAnimation, &axAnimations[63]);
    EXPECT_EQ(xData.GetNumberOfShadowCasters(), 63u);
}

// Bit n of the mask stands for cube face n, and a box gets the bit of each face whose view it
// reaches. Faces 2 and 3 are -y and +y in that order, the reverse of the x and z pairs.
TEST_F(Tolva_DeferredShadingTest, CubeFaceMasks)
{
    Tolva_Photon* const pxPhoton = MakeLight(Tolva_Vector_3(0.0f, 0.0f, 0.0f), 5.0f);
    const Tolva_RenderPhotonData xData(*pxPhoton, 1.0f, 1.0f);
    struct Case
    {
        Tolva_Bounding_Box xBox;
        uint32_t uMask;
    };
    // In the last row x runs from 2 to 3 and y from 1.5 to 2.5, so some points lie nearer the x
    // axis and others nearer the y axis. That sets faces 0 and 3: 0x01 + 0x08 = 0x09.
    const Case axCases[] = {
        {{-1, 1, -1, 1, -1, 1}, 0x3F},                 // holds the light: every face
        {{2, 3, -0.5f, 0.5f, -0.5f, 0.5f}, 0x01},      // straight along +x
        {{-3, -2, -0.5f, 0.5f, -0.5f, 0.5f}, 0x02},    // -x
        {{-0.5f, 0.5f, -3, -2, -0.5f, 0.5f}, 0x04},    // below: face 2
        {{-0.5f, 0.5f, 2, 3, -0.5f, 0.5f}, 0x08},      // above: face 3
        {{-0.5f, 0.5f, -0.5f, 0.5f, 2, 3}, 0x10},
        {{-0.5f, 0.5f, -0.5f, 0.5f, -3, -2}, 0x20},
        {{2, 3, 1.5f, 2.5f, -0.5f, 0.5f}, 0x09},       // across the +x / +y edge
    };
    for (const Case& c : axCases)
        EXPECT_EQ(xData.CalculateCubemapFrustaFlags(c.xBox), c.uMask) << &c - axCases;

    // Projectors store no mask.
    Tolva_Photon* const pxProjector = MakeLight(Tolva_Vector_3(0.0f, 0.0f, 0.0f), 5.0f, true);
    Tolva_RenderPhotonData xProjector(*pxProjector, 1.0f, 1.0f);
    // This box surrounds the light and would give an omni light all six bits, yet the stored entry
    // is the bare index, 3 x 64.
    xProjector.AddEnvironmentShadowCaster(3, axCases[0].xBox);
    xProjector.FirstEnvShadowCaster();
    EXPECT_EQ(*xProjector.GetCurrentEnvShadowCaster(), 3u << 6);
}

TEST_F(Tolva_DeferredShadingTest, FaceMatricesLookAlongTheirAxes)
{
    Tolva_Photon* const pxPhoton = MakeLight(Tolva_Vector_3(1.0f, 2.0f, 3.0f), 8.0f);
    const Tolva_RenderPhotonData xData(*pxPhoton, 1.0f, 1.0f);
    // The same face order as the mask bits. The two must agree, or casters would be drawn into the
    // wrong face.
    const Tolva_Vector_3 axForward[6] = {{1, 0, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (unsigned int uFace = 0; uFace < 6; ++uFace)
    {
        Tolva_AMatrix4x4 xView;
        xData.GetViewMatrixForFace(uFace, xView);
        // A point 2 units from the light along the face's axis must land on the view's +z axis at
        // depth 2. This proves the position and the direction, but not the roll about the axis.
        const Tolva_AVector4 v = Tolva_AVector4(pxPhoton->m_xPosition + axForward[uFace] * 2.0f, 1.0f) * xView;
        EXPECT_NEAR(v.x, 0.0f, 1e-5f) << uFace;
        EXPECT_NEAR(v.y, 0.0f, 1e-5f) << uFace;
        EXPECT_NEAR(v.z, 2.0f, 1e-5f) << uFace;
    }
    Tolva_AMatrix4x4 xProjection;
    // Takes no face number: all six faces share one projection.
    xData.GetProjMatrixForFace(xProjection);
    // Depth 0 at the near distance, 1 at the range.
    const auto depth = [&](float z) {
        const Tolva_AVector4 p = Tolva_AVector4(0.0f, 0.0f, z, 1.0f) * xProjection;
        return p.z / p.w;
    };
    EXPECT_NEAR(depth(0.0015f * 8.0f), 0.0f, 1e-4f);
    EXPECT_NEAR(depth(8.0f), 1.0f, 1e-4f);
}

// The third argument of Intersects is the answer to give when the test cannot decide. Culling
// passes true, because a projector kept needlessly only costs time while one dropped wrongly loses
// its light.
TEST_F(Tolva_DeferredShadingTest, UndecidedHullTestKeepsTheProjector)
{
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    // Each vertex holds a NaN, and comparisons with NaN are false, so the test can neither
    // separate the hulls nor confirm that they meet.
    const Tolva_AVector3 axBroken[3] = {{fNaN, 0, 0}, {0, fNaN, 0}, {0, 0, fNaN}};
    const Tolva_AVector3 axBox[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const Tolva_ConvexHull_Mesh xBroken{Tolva_AVector3(5, 5, 5), axBroken, 3};
    const Tolva_ConvexHull_Mesh xTetra{Tolva_AVector3(0.25f, 0.25f, 0.25f), axBox, 4};
    // Nothing can be decided: culling callers keep the pair.
    EXPECT_TRUE(Tolva_ConvexHull::Intersects(xTetra, xBroken, true));
    EXPECT_FALSE(Tolva_ConvexHull::Intersects(xTetra, xBroken));

    // Plain cases still decide either way.
    const Tolva_AVector3 axFar[4] = {{10, 0, 0}, {11, 0, 0}, {10, 1, 0}, {10, 0, 1}};
    // The first corner, (0.2, 0.2, 0.2), lies inside the other tetrahedron, since its coordinates
    // sum to 0.6, below 1. The far hull starts at x = 10 and is reported apart even when undecided
    // pairs would be kept.
    const Tolva_AVector3 axNear[4] = {{0.2f, 0.2f, 0.2f}, {2, 0, 0}, {0, 2, 0}, {0, 0, 2}};
    const Tolva_ConvexHull_Mesh xFar{Tolva_AVector3(10.25f, 0.25f, 0.25f), axFar, 4};
    const Tolva_ConvexHull_Mesh xNear{Tolva_AVector3(0.55f, 0.55f, 0.55f), axNear, 4};
    EXPECT_FALSE(Tolva_ConvexHull::Intersects(xTetra, xFar, true));
    EXPECT_TRUE(Tolva_ConvexHull::Intersects(xTetra, xNear, true));

    // A projector facing away from the view is dropped, one facing into it kept.
    Tolva_Photon* const pxAway = MakeLight(Tolva_Vector_3(0.0f, 0.0f, -30.0f), 10.0f, true);
    // Half a turn about the y axis. From z = -30 the light now points down -z, away from
    // everything the camera sees.
    pxAway->SetOrientation(Tolva_Matrix_3x3::FromRows({-1, 0, 0}, {0, 1, 0}, {0, 0, -1}));
    // MakeLight worked out the corners for the old direction, and culling would otherwise go on
    // using them.
    pxAway->UpdateVertices();
    MakeLight(Tolva_Vector_3(0.0f, 0.0f, 5.0f), 10.0f, true);
    RunFrame();
    EXPECT_EQ(Tolva_DeferredShading::GetNumVisibleProjectors(), 1u);
}

// Callers ask for the counts first, allocate, and then fill. The create calls check the sizes they
// are given and return false when those do not suffice.
TEST_F(Tolva_DeferredShadingTest, LightVolumeMeshes)
{
    unsigned int uVertices = 0, uIndices = 0;
    Tolva_DeferredShading::CalculateIndexedSphereData(4, 3, uVertices, uIndices);
    // With 4 slices and 3 stacks there are two rings of 4 vertices and 2 poles, 10 in all. Each
    // slice takes 8 indices, which makes 32.
    EXPECT_EQ(uVertices, 10u);
    EXPECT_EQ(uIndices, 32u);
    std::vector<Tolva_Vector_2> axVertices(uVertices);
    std::vector<uint16_t> ausIndices(uIndices);
    ASSERT_TRUE(Tolva_DeferredShading::CreateIndexedSphere(axVertices.data(), uVertices, ausIndices.data(), uIndices, 4, 3));
    // The strip runs from pole 1 over both rings to pole 0. Doubling the poles makes triangles of
    // no area, which lets the next slice follow on in the same strip.
    const uint16_t ausFirstSlice[8] = {1, 1, 2, 3, 6, 7, 0, 0};
    for (unsigned int u = 0; u < 8; ++u)
        EXPECT_EQ(ausIndices[u], ausFirstSlice[u]) << u;
    EXPECT_EQ(ausIndices[24 + 3], 2u);  // the last slice wraps to slice 0
    EXPECT_FLOAT_EQ(axVertices[0].y, 3.14159265f);
    for (uint16_t usIndex : ausIndices)
        EXPECT_LT(usIndex, uVertices);

    Tolva_DeferredShading::CalculateIndexedSphereSegmentData(4, 3, uVertices, uIndices);
    // Four vertices and eight indices more than the full sphere needs with the same arguments.
    EXPECT_EQ(uVertices, 14u);
    EXPECT_EQ(uIndices, 40u);
    std::vector<Tolva_Vector_3> axSegment(uVertices);
    ausIndices.assign(uIndices, 0);
    ASSERT_TRUE(Tolva_DeferredShading::CreateIndexedSphereSegment(axSegment.data(), uVertices, ausIndices.data(),
                                                                  uIndices, 4, 3));
    for (uint16_t usIndex : ausIndices)
        EXPECT_LT(usIndex, uVertices);

    // Too small an output, or more vertices than 16-bit indices reach: refused.
    EXPECT_FALSE(Tolva_DeferredShading::CreateIndexedSphereSegment(axSegment.data(), uVertices - 1, ausIndices.data(),
                                                                   uIndices, 4, 3));
    // 300 slices of 300 stacks need 300 x 299 + 2 = 89702 vertices, more than the 65536 a 16-bit
    // index can reach. The huge claimed sizes rule out a lack of room as the cause, and the
    // refusal must come before any write, as the real buffers are tiny.
    EXPECT_FALSE(Tolva_DeferredShading::CreateIndexedSphere(axVertices.data(), 1u << 30, ausIndices.data(), 1u << 30,
                                                            300, 300));

    const unsigned int uStrip = Tolva_DeferredShading::CalculateSphereData(6, 4);
    EXPECT_EQ(uStrip, 104u);
    std::vector<Tolva_Vector_3> axStrip(uStrip);
    ASSERT_TRUE(Tolva_DeferredShading::CreateSphere(axStrip.data(), uStrip, 6, 4, 2.0f));
    // Each strip vertex, repeated ones included, must lie at the requested radius of 2.
    for (const Tolva_Vector_3& xPoint : axStrip)
        EXPECT_NEAR(xPoint.Magnitude(), 2.0f, 1e-4f);
    // The strip opens with a doubled vertex, so its first triangle has no area.
    EXPECT_EQ(axStrip[0], axStrip[1]);

    const uint16_t* pusCube = Tolva_DeferredShading::GetCubeIndices();
    // Index 35 is the last of the 36 that make up the cube's 12 triangles.
    EXPECT_EQ(pusCube[35], 7u);
    EXPECT_EQ(Tolva_DeferredShading::GetCubeVertices()[6], Tolva_Vector_3(1, 1, 1));
    // A first angle of 0 is the +y pole, where the second angle makes no difference. The exact
    // comparison also requires that no rounding error is left in x or z.
    EXPECT_EQ(Tolva_DeferredShading::GetPointOnSphere(0.0f, 0.3f), Tolva_Vector_3(0, 1, 0));
}

}  // namespace Tolva_DeferredShading_Test
