/*
 * Exercises the culling of deferred decals: which of them reach the visible lists, in what order,
 * and how often occlusion is asked. The fixture puts camera, render size, occlusion hook, frame
 * number and random seed into a known state, since all of these are shared statics. Tests add
 * decals through AddDynamic or SetStatic, run Cull and read the lists back. Static decals go
 * through a frustum test and an occlusion answer that is remembered for some frames; dynamic ones
 * are also dropped when too small on screen, and their last list is reused on every other cull.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Decals/Tolva_Decal_System.h"
#include "Tolva/Independent/Decals/Tolva_Decal_Manager.h"
#include "Tolva/Independent/Decals/Tolva_Decal_Properties.h"
#include "Tolva/Independent/Decals/Tolva_DeferredDecals_System.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/Visibility/Tolva_Visibility_System.h"

namespace tolva_deferreddecals_culling_test
{
int g_iOcclusionCalls = 0;
bool g_bOcclusionAnswer = true;
// The arguments are ignored, so within one cull each decal gets the same answer; a test changes
// g_bOcclusionAnswer between culls to hide or show them.
bool CountingOcclusion(Tolva_Bounding_Box const&, bool, bool)
{
    ++g_iOcclusionCalls;
    return g_bOcclusionAnswer;
}

// Camera at the origin looking along +z with no culling planes, a render
// height of 1000 pixels and projection cotangent 1; occlusion answered by
// CountingOcclusion.
class Tolva_DeferredDecals_CullingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // GetCurrentCamera hands out a reference to shared state, so a copy is kept for TearDown
        // to put back.
        m_xSavedCamera = Tolva_Camera::GetCurrentCamera();
        Tolva_Camera::GetCurrentCamera() = Tolva_CameraData();
        Tolva_RUVO_Graphics::SetScreenAndRenderSize(1000, 1000, 1000, 1000);
        Tolva_Visibility_System::s_pfnOcclusionTest = &CountingOcclusion;
        g_iOcclusionCalls = 0;
        g_bOcclusionAnswer = true;
        Tolva_TimersTestAccess::SetFrameNumber(10);
        Tolva_DeferredDecals_System::ResetAll();
        // A fixed seed makes the random spread of the query frames repeat from run to run.
        Tolva_DeferredDecals_System::SeedCulling(1u, 2u);
        for (int i = 0; i < 3; ++i)
        {
            // Scale 1 thus gives an extent of 0.5, and the material index equals the array index,
            // so tests name a material by its template number.
            m_axTemplates[i].m_fSizeA = m_axTemplates[i].m_fSizeB = 0.5f;
            m_axTemplates[i].m_fDepth = 0.5f;
            m_axTemplates[i].m_iMaterialIndex = i;
        }
    }
    void TearDown() override
    {
        // Decals are dropped while m_axTemplates, whose addresses they were given, still exists.
        Tolva_DeferredDecals_System::ResetAll();
        Tolva_Visibility_System::s_pfnOcclusionTest = nullptr;
        Tolva_TimersTestAccess::SetFrameNumber(0);
        Tolva_RUVO_Graphics::Test_Reset();
        Tolva_Camera::GetCurrentCamera() = m_xSavedCamera;
    }
    void AddDynamic(Tolva_Vector_3 const& rxAt, float fScale, int iMaterial = 1)
    {
        Tolva_Decal_CreationParams xParams(rxAt, Tolva_Matrix_3x3(), &m_axTemplates[iMaterial]);
        xParams.m_fScale = fScale;
        Tolva_DeferredDecals_System::AddDecal(xParams);
    }
    // Builds one decal per entry, at x = index and z = 10 with world-aligned axes, then ties each
    // to its template. The decals must be set first, because the template call addresses them by
    // index.
    void SetStatic(std::vector<int> const& rxMaterials)
    {
        std::vector<Tolva_DeferredDecal> xDecals(rxMaterials.size());
        for (size_t u = 0; u < xDecals.size(); ++u)
        {
            xDecals[u].m_xPosition = Tolva_Vector_3(float(u), 0.0f, 10.0f);
            for (int a = 0; a < 3; ++a)
            {
                xDecals[u].m_axAxes[a] = Tolva_Vector_3(a == 0, a == 1, a == 2);
                xDecals[u].m_afExtents[a] = 0.5f;
            }
        }
        Tolva_DeferredDecals_System::SetStaticDecals(std::move(xDecals));
        // Counts by rxMaterials, since xDecals has been moved from.
        for (size_t u = 0; u < rxMaterials.size(); ++u)
            Tolva_DeferredDecals_System::SetStaticDecalTemplate(uint32_t(u), &m_axTemplates[rxMaterials[u]]);
    }
    // A cull for the frame the clocks show, as Update submits one.
    static void Cull()
    {
        // Latches the frame number that ThreadedCullingUpdate then works with, so it has to come
        // first. Both run on the test's own thread, which lets the lists be read straight
        // afterwards.
        Tolva_DeferredDecals_System::TakeCullFrame();
        Tolva_DeferredDecals_System::ThreadedCullingUpdate();
    }
    std::vector<uint32_t> StaticOrder() const
    {
        std::vector<uint32_t> x;
        for (uint32_t u = 0; u < Tolva_DeferredDecals_System::GetNumVisibleStaticDecals(); ++u)
            x.push_back(Tolva_DeferredDecals_System::GetStaticVisList()[u].m_uDecalIndex);
        return x;
    }

    Tolva_Decal_Template m_axTemplates[3];
    Tolva_CameraData m_xSavedCamera;
};

TEST_F(Tolva_DeferredDecals_CullingTest, The513thDecalOverwritesTheFirst)
{
    // Decals 0 to 511 fill the 512 slots, and i = 512 lands in slot 0 with x = 512. The count
    // stays at 512 while the write position goes on to 1.
    for (int i = 0; i < 513; ++i)
        AddDynamic(Tolva_Vector_3(float(i), 0.0f, 10.0f), 1.0f);
    EXPECT_EQ(Tolva_DeferredDecals_System::GetNumDynamicDecals(), 512u);
    EXPECT_EQ(Tolva_DeferredDecals_System::GetRingBufferPosition(), 1u);
    EXPECT_EQ(Tolva_DeferredDecals_System::GetDynamicDecal(0).m_xPosition.x, 512.0f);
    EXPECT_EQ(Tolva_DeferredDecals_System::GetDynamicDecal(1).m_xPosition.x, 1.0f);
    EXPECT_EQ(Tolva_DeferredDecals_System::GetDynamicDecal(0).m_afExtents[0], 0.5f);
    EXPECT_EQ(Tolva_DeferredDecals_System::GetDynamicDecal(0).m_fFourth, 1.0f);
    Tolva_DeferredDecals_System::ResetDynamic();
    EXPECT_EQ(Tolva_DeferredDecals_System::GetNumDynamicDecals(), 0u);
    // One add after the reset gives position 1, so the reset had returned it to 0; otherwise it
    // would now be 2.
    AddDynamic(Tolva_Vector_3(), 1.0f);
    EXPECT_EQ(Tolva_DeferredDecals_System::GetRingBufferPosition(), 1u);
}

TEST_F(Tolva_DeferredDecals_CullingTest, VisibleDecalsSortByMaterialThenIndex)
{
    // Decal 4 has material 0, decals 1 and 3 material 1, decals 0 and 2 material 2; equal
    // materials keep ascending indices, which gives 4, 1, 3, 0, 2.
    SetStatic({2, 1, 2, 1, 0});
    Cull();
    EXPECT_EQ(StaticOrder(), (std::vector<uint32_t>{4, 1, 3, 0, 2}));
    EXPECT_EQ(Tolva_DeferredDecals_System::GetStaticVisList()[1].m_iMaterialKey, 1);
}

TEST_F(Tolva_DeferredDecals_CullingTest, OcclusionIsAskedAgainNextFrameWhenHiddenAnd15To25FramesOnWhenSeen)
{
    SetStatic({1});
    g_bOcclusionAnswer = false;
    Cull();
    EXPECT_TRUE(StaticOrder().empty());
    Tolva_TimersTestAccess::SetFrameNumber(11);
    g_bOcclusionAnswer = true;
    Cull();
    // One call at frame 10, answered hidden, and one at frame 11: a hidden decal gets no waiting
    // time.
    EXPECT_EQ(g_iOcclusionCalls, 2);
    uint32_t const uNext = Tolva_DeferredDecals_System::s_xStaticVisibilityQueryList[0];
    EXPECT_GE(uNext, 11u + 15u);
    EXPECT_LE(uNext, 11u + 25u);
    g_bOcclusionAnswer = false; // not asked again until then
    // The loop includes uNext itself: occlusion is asked once the frame number is past the stored
    // one, so the old answer still holds at uNext.
    for (uint32_t uFrame = 12; uFrame <= uNext; ++uFrame)
    {
        Tolva_TimersTestAccess::SetFrameNumber(uFrame);
        Cull();
        ASSERT_EQ(StaticOrder().size(), 1u) << uFrame;
    }
    EXPECT_EQ(g_iOcclusionCalls, 2);
    Tolva_TimersTestAccess::SetFrameNumber(uNext + 1);
    Cull();
    EXPECT_EQ(g_iOcclusionCalls, 3);
    EXPECT_TRUE(StaticOrder().empty());

    // The frustum test still runs every frame: behind plane 0 is outside.
    Tolva_DeferredDecals_System::s_xStaticVisibilityQueryList[0] = 1000;
    Tolva_CameraData& rxCamera = Tolva_Camera::GetCurrentCamera();
    // Plane 0 passes through the origin with normal +z, and the decal at z = 10 on its positive
    // side counts as outside. The query frame of 1000 keeps occlusion from being asked, so the
    // empty list comes from the frustum alone.
    rxCamera.m_xFrustumPlanes.SetNormal(0, Tolva_Vector_3(0.0f, 0.0f, 1.0f));
    rxCamera.m_xFrustumPlanes.SetDistances(Tolva_Vector_3());
    Cull();
    EXPECT_TRUE(StaticOrder().empty());
}

// The task runs on while the main thread starts the next frames: it culls
// for the frame it was submitted in, not the one the clocks show by then.
TEST_F(Tolva_DeferredDecals_CullingTest, TheCullWorksForTheFrameItWasSubmittedIn)
{
    SetStatic({1});
    Tolva_TimersTestAccess::SetFrameNumber(11);
    Tolva_DeferredDecals_System::TakeCullFrame();
    Tolva_TimersTestAccess::SetFrameNumber(40);
    Tolva_DeferredDecals_System::ThreadedCullingUpdate();
    EXPECT_EQ(Tolva_DeferredDecals_System::GetCullFrame(), 11u);
    // Working from frame 40 would put the next query at 55 to 65 instead of 26 to 36.
    uint32_t const uNext = Tolva_DeferredDecals_System::s_xStaticVisibilityQueryList[0];
    EXPECT_GE(uNext, 11u + 15u);
    EXPECT_LE(uNext, 11u + 25u);
}

TEST_F(Tolva_DeferredDecals_CullingTest, SmallDynamicDecalsDropUnlessBehindAndCullEveryOtherFrame)
{
    struct Case
    {
        char const* szWhat;
        float fZ, fScale;
        bool bVisible;
    };
    // 0.5 x scale x 1000 / depth pixels.
    Case const axCases[] = {
        {"5 pixels", 100.0f, 1.0f, true},
        {"exactly 2 pixels", 100.0f, 0.4f, true},
        {"1 pixel", 100.0f, 0.2f, false},
        {"behind the camera", -100.0f, 0.001f, true},
        {"on the camera plane", 0.0f, 0.001f, true},
    };
    // The third case gives 0.5 x 0.2 x 1000 / 100 = 1 pixel and is dropped, while exactly 2 pixels
    // are kept. At depth zero or behind, the size test does not apply, so even scale 0.001 stays
    // visible. The frame number stays at 10 throughout: skipping goes by cull calls, not by
    // frames.
    for (Case const& x : axCases)
    {
        Tolva_DeferredDecals_System::ResetDynamic();
        AddDynamic(Tolva_Vector_3(0.0f, 0.0f, x.fZ), x.fScale);
        Cull(); // none visible before: culled now
        EXPECT_EQ(Tolva_DeferredDecals_System::GetNumVisibleDynamicDecals(), x.bVisible ? 1u : 0u) << x.szWhat;
        Cull(); // one more, so the next case starts culling
    }

    Tolva_DeferredDecals_System::ResetDynamic();
    AddDynamic(Tolva_Vector_3(0.0f, 0.0f, 10.0f), 1.0f, 2);
    Cull();
    ASSERT_EQ(Tolva_DeferredDecals_System::GetNumVisibleDynamicDecals(), 1u);
    AddDynamic(Tolva_Vector_3(0.0f, 0.0f, 10.0f), 1.0f, 1);
    Cull(); // skipped: last list kept
    EXPECT_EQ(Tolva_DeferredDecals_System::GetNumVisibleDynamicDecals(), 1u);
    Cull();
    ASSERT_EQ(Tolva_DeferredDecals_System::GetNumVisibleDynamicDecals(), 2u);
    EXPECT_EQ(Tolva_DeferredDecals_System::GetDynamicVisList()[0].m_uDecalIndex, 1u); // material 1 first
}
TEST_F(Tolva_DeferredDecals_CullingTest, TheCullLeavesTheSharedGeneratorToTheMainThread)
{
    SetStatic({1, 2});
    AddDynamic(Tolva_Vector_3(0.0f, 0.0f, 10.0f), 1.0f);
    // A copy to compare with: the cull must draw its query phases from elsewhere, as the main
    // thread may be using this generator at the same time.
    Tolva_RandomGenerator const xBefore = Tolva_Random::s_xSharedGenerator;
    Tolva_TimersTestAccess::SetFrameNumber(1000000); // past every query frame an earlier cull left
    Cull();
    ASSERT_EQ(StaticOrder().size(), 2u);
    // Two static decals and one dynamic; without these draws the unchanged state below would prove
    // nothing.
    EXPECT_EQ(g_iOcclusionCalls, 3); // each drew a query phase
    EXPECT_EQ(Tolva_Random::s_xSharedGenerator.m_uX, xBefore.m_uX);
    EXPECT_EQ(Tolva_Random::s_xSharedGenerator.m_uY, xBefore.m_uY);
}

TEST_F(Tolva_DeferredDecals_CullingTest, ALoadResetKeepsTheLevelsDecalsAndALevelResetDropsBoth)
{
    SetStatic({1, 1});
    AddDynamic(Tolva_Vector_3(), 1.0f);
    Tolva_Decal_System::ResetBeforeLoad();
    EXPECT_EQ(Tolva_DeferredDecals_System::GetNumDynamicDecals(), 0u);
    EXPECT_EQ(Tolva_DeferredDecals_System::s_xStaticDecals.size(), 2u);
    // Added again so that Reset has a dynamic decal to drop along with the two static ones.
    AddDynamic(Tolva_Vector_3(), 1.0f);
    Tolva_Decal_System::Reset();
    EXPECT_EQ(Tolva_DeferredDecals_System::GetNumDynamicDecals(), 0u);
    EXPECT_TRUE(Tolva_DeferredDecals_System::s_xStaticDecals.empty());
}
} // namespace tolva_deferreddecals_culling_test
