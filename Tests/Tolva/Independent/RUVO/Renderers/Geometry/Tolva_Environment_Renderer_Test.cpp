// The environment renderer's front: render groups from materials (and the
// refusal of strips whose groups interleave), the strip tree, the visibility
// walk with its spread occlusion re-tests and its bounded stack, the
// material cache's publication, texture priorities, passes over a level
// without strips, and strips set on the loader's thread coming in at the
// frame point.
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_Environment_Renderer.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/RUVO/Renderers/Geometry/Tolva_Environment_RendererTestAccess.h"
#include "Tests/Tolva/Independent/Rendering/Tolva_Texture_Streaming_SystemTestAccess.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Maths/Tolva_StaticBVH.h"
#include "Tolva/Independent/Core/Threads/Tolva_ReaderGate.h"
#include "Tolva/Independent/Core/Tolva_Core.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Visibility/Tolva_Visibility_System.h"

namespace tolva_environment_renderer_test
{
using R = Tolva_Environment_Renderer;
using Strip = Tolva_EnvironmentRenderer_Strip;
using Access = Tolva_Environment_RendererTestAccess;
constexpr uint32_t kuNone = R::kuNoStrip;

// Material hashes by the group they put a strip in; kuUnknown names no
// material (and no "default" is loaded, so it resolves to none).
enum : uint32_t
{
    kuOpaque = 0x100,
    kuAlphaTest,
    kuDecal,
    kuTransDecal,
    kuTransparent,
    kuRefractive,
    kuWater,
    kuUnknown = 0x999,
};

Strip MakeStrip(uint32_t uMaterial, float fX = 0.0f, uint32_t uSecond = kuUnknown)
{
    Strip xStrip;
    xStrip.m_uVertexCount = 3;
    xStrip.m_uIndexCount = 3;
    xStrip.m_uMaterialHash = uMaterial;
    xStrip.m_uSecondMaterialHash = uSecond;
    float const afBounds[6] = {fX, fX + 1.0f, 0.0f, 1.0f, 0.0f, 1.0f};
    for (int i = 0; i < 6; ++i)
        xStrip.m_afBounds[i] = afBounds[i];
    return xStrip;
}

std::vector<Strip> MakeStrips(std::vector<uint32_t> const& rauMaterials)
{
    std::vector<Strip> axStrips;
    for (uint32_t const u : rauMaterials)
        axStrips.push_back(MakeStrip(u, 2.0f * static_cast<float>(axStrips.size())));
    return axStrips;
}

// Occlusion stand-in: counts its calls and hides boxes starting at x = 2.
int g_iOcclusionTests = 0;
bool g_bHideSecond = false;
bool CountingOcclusion(Tolva_Bounding_Box const& rxBox, bool, bool)
{
    ++g_iOcclusionTests;
    return !(g_bHideSecond && rxBox.minX == 2.0f && rxBox.maxX == 3.0f);
}

class Tolva_EnvironmentRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Resource_System::Initialise();
        R::Test_Reset();
        Add(kuOpaque);
        Add(kuAlphaTest).m_aiTextureSlots[3] = 3;
        Add(kuDecal).m_uFlags = 1;
        Tolva_MaterialResponse& rxTransDecal = Add(kuTransDecal);
        rxTransDecal.m_uFlags = 1;
        rxTransDecal.m_auParameters[0] = 1;
        Add(kuTransparent).m_auParameters[0] = 1;
        Tolva_MaterialResponse& rxRefractive = Add(kuRefractive);
        rxRefractive.m_auParameters[0] = 2;
        rxRefractive.m_uFlags = 0x10;
        Add(kuWater).m_auParameters[2] = 1;
        g_iOcclusionTests = 0;
        g_bHideSecond = false;
        Tolva_Visibility_System::s_pfnOcclusionTest = &CountingOcclusion;
    }
    void TearDown() override
    {
        Tolva_Core::Platform_ForgetMainThread();
        R::Test_Reset();
        Tolva_Texture_Streaming_System::Test_Reset();
        Tolva_Visibility_System::s_pfnOcclusionTest = nullptr;
        Tolva_MaterialResponse_System::Reset(true);
        Tolva_Resource_System::Shutdown();
        Tolva_Render::Test_Reset();
        Tolva_Timers::Test_Reset();
    }
    static Tolva_MaterialResponse& Add(uint32_t uHash)
    {
        bool bExisted = false;
        return *Tolva_MaterialResponse_System::CreateNewMaterial(uHash, bExisted);
    }
    static void Load(std::vector<Strip> axStrips) { ASSERT_TRUE(R::SetStripInformation(std::move(axStrips))); }
    // The frame render data of frame uFrame seen by the camera.
    static void Frame(uint32_t uFrame, Tolva_CameraData const& rxCamera)
    {
        Tolva_TimersTestAccess::SetFrameNumber(uFrame);
        Tolva_Render::UpdateRenderCameraData();
        Tolva_Render::Test_SetFrameCamera(rxCamera);
    }
    static std::vector<uint32_t> VisibleStrips()
    {
        std::vector<uint32_t> auVisible;
        for (uint32_t u = 0; u < R::GetNumberOfStrips(); ++u)
            if (R::IsStripVisibleFromCurrentCamera(u))
                auVisible.push_back(u);
        return auVisible;
    }
};

TEST_F(Tolva_EnvironmentRendererTest, GroupsFollowTheStripsMaterialsInStoredOrder)
{
    struct Case
    {
        char const* m_szWhat;
        std::vector<uint32_t> m_auMaterials;
        // counts: opaque, solid alpha, decal, transparent, water
        uint32_t m_auCounts[5];
        // firsts: solid alpha, decal, translucent decal, transparent, water
        uint32_t m_auFirsts[5];
        // ends: solid alpha, decal, transparent, water
        uint32_t m_auEnds[4];
    } const axCases[] = {
        {"no strips", {}, {0, 0, 0, 0, 0}, {kuNone, kuNone, kuNone, kuNone, kuNone}, {kuNone, kuNone, kuNone, kuNone}},
        {"every group",
         {kuOpaque, kuOpaque, kuAlphaTest, kuDecal, kuTransDecal, kuTransparent, kuRefractive, kuWater},
         {2, 1, 2, 2, 1},
         {2, 3, 4, 5, 7},
         {3, 5, 7, 8}},
        {"no material after a decal is a decal, not a translucent decal",
         {kuOpaque, kuDecal, kuUnknown, kuTransparent},
         {1, 0, 2, 1, 0},
         {kuNone, 1, kuNone, 3, kuNone},
         {kuNone, 3, 4, kuNone}},
        {"no material before any group is opaque", {kuUnknown, kuUnknown, kuOpaque}, {3, 0, 0, 0, 0},
         {kuNone, kuNone, kuNone, kuNone, kuNone}, {kuNone, kuNone, kuNone, kuNone}},
        {"no material joins the water", {kuWater, kuUnknown}, {0, 0, 0, 0, 2}, {kuNone, kuNone, kuNone, kuNone, 0},
         {kuNone, kuNone, kuNone, 2}},
    };
    for (Case const& rxCase : axCases)
    {
        Load(MakeStrips(rxCase.m_auMaterials));
        R::GetStripOrderInformation();
        EXPECT_TRUE(R::IsStripInformationGathered()) << rxCase.m_szWhat;
        uint32_t const auCounts[5] = {R::GetNumOpaqueStrips(), R::GetNumSolidAlphaStrips(), R::GetNumDecalStrips(),
                                      R::GetNumTransparentStrips(), R::GetNumWaterStrips()};
        uint32_t const auFirsts[5] = {R::GetFirstSolidAlphaStrip(), R::GetFirstDecalStrip(), R::GetFirstTransDecalStrip(),
                                      R::GetFirstTransparentStrip(), R::GetFirstWaterStrip()};
        uint32_t const auEnds[4] = {R::GetEndSolidAlphaStrips(), R::GetEndDecalStrips(), R::GetEndTransparentStrips(),
                                    R::GetEndWaterStrips()};
        for (int i = 0; i < 5; ++i)
        {
            EXPECT_EQ(rxCase.m_auCounts[i], auCounts[i]) << rxCase.m_szWhat << ", count " << i;
            EXPECT_EQ(rxCase.m_auFirsts[i], auFirsts[i]) << rxCase.m_szWhat << ", first " << i;
        }
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(rxCase.m_auEnds[i], auEnds[i]) << rxCase.m_szWhat << ", end " << i;
        EXPECT_EQ(R::GetNumWaterStrips(), R::s_apxWaterStrips.size()) << rxCase.m_szWhat;
    }
}

TEST_F(Tolva_EnvironmentRendererTest, StripsWhoseGroupsInterleaveAreRefused)
{
    struct Case
    {
        std::vector<uint32_t> m_auMaterials;
        bool m_bAccepted;
    } const axCases[] = {
        {{}, true},
        {{kuOpaque, kuAlphaTest, kuDecal, kuTransparent, kuWater}, true},
        {{kuOpaque, kuUnknown, kuAlphaTest, kuUnknown, kuDecal, kuTransDecal}, true},
        {{kuOpaque, kuTransparent, kuOpaque}, false},
        {{kuAlphaTest, kuOpaque}, false},
        {{kuDecal, kuWater, kuDecal}, false},
        // Without material a strip joins the transparent group, begun before the water.
        {{kuTransparent, kuWater, kuUnknown}, false},
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(rxCase.m_bAccepted, R::VerifyStripGroups(MakeStrips(rxCase.m_auMaterials)))
            << rxCase.m_auMaterials.size() << " strips";
}

TEST_F(Tolva_EnvironmentRendererTest, UpToFourStripsMakeOneNodeWithEmptySpareChildren)
{
    for (uint32_t uStrips : {1u, 2u, 3u, 4u, 5u, 17u})
    {
        Load(MakeStrips(std::vector<uint32_t>(uStrips, kuOpaque)));
        Tolva_StaticBVH const& rxTree = R::GetPrimitivesBVH();
        if (uStrips > 4)
        {
            EXPECT_GT(rxTree.GetNodeCount(), 1u) << uStrips;
            continue;
        }
        ASSERT_EQ(1u, rxTree.GetNodeCount()) << uStrips;
        Tolva_QuadAABB const& rxNode = rxTree.GetNode(0);
        for (uint32_t j = 0; j < 4; ++j)
        {
            EXPECT_EQ(j < uStrips ? (j << 8) | 1u : 0u, rxNode.auSlot[j]) << uStrips << " strips, slot " << j;
            EXPECT_EQ(j >= uStrips, rxNode.GetSlotBox(j).IsEmpty()) << uStrips << " strips, slot " << j;
        }
    }
}

TEST_F(Tolva_EnvironmentRendererTest, VisibilityKeepsTheFrustumAndReTestsVisibleBranchesOnlyLater)
{
    Load(MakeStrips(std::vector<uint32_t>(8, kuOpaque)));   // boxes at x = 0, 2, ... 14
    Tolva_CameraData xCamera;
    xCamera.m_xFrustumPlanes.SetNormal(0, Tolva_Vector_3(1, 0, 0));   // x <= 7.5
    xCamera.m_xFrustumPlanes.m_afDistances[0] = 7.5f;
    g_bHideSecond = true;

    struct Step
    {
        uint32_t m_uFrame;
        bool m_bTests;   // occlusion tests expected this frame
        std::vector<uint32_t> m_auVisible;
    } const axSteps[] = {
        {1, true, {0, 2, 3}},
        {2, true, {0, 2, 3}},    // the hidden strip is asked again; the visible branches are not
        {15, true, {0, 2, 3}},
        {40, true, {0, 2, 3}},
    };
    for (Step const& rxStep : axSteps)
    {
        Frame(rxStep.m_uFrame, xCamera);
        g_iOcclusionTests = 0;
        R::UpdateThisThread();
        EXPECT_EQ(rxStep.m_auVisible, VisibleStrips()) << "frame " << rxStep.m_uFrame;
        EXPECT_EQ(rxStep.m_bTests, g_iOcclusionTests > 0) << "frame " << rxStep.m_uFrame;
    }
    // Nothing hidden: from frame 41 on the visible leaves are not asked
    // again until their re-test frame, 15 to 25 frames on.
    g_bHideSecond = false;
    Frame(41, xCamera);
    R::UpdateThisThread();
    for (uint32_t uFrame : {42u, 55u})
    {
        Frame(uFrame, xCamera);
        g_iOcclusionTests = 0;
        R::UpdateThisThread();
        EXPECT_EQ(0, g_iOcclusionTests) << "frame " << uFrame;
        EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 3}), VisibleStrips()) << "frame " << uFrame;
    }
    Frame(67, xCamera);
    g_iOcclusionTests = 0;
    R::UpdateThisThread();
    EXPECT_GT(g_iOcclusionTests, 0);

    // The same frame number again: the bytes are not recomputed.
    R::MarkStripAsVisible(7);
    R::UpdateThisThread();
    EXPECT_TRUE(R::IsStripVisibleFromCurrentCamera(7));
    EXPECT_FALSE(R::IsStripVisibleFromCurrentCamera(8));   // past the strips
}

TEST_F(Tolva_EnvironmentRendererTest, VisibilityWalkStopsAtItsStackLimit)
{
    // Every slot of node i names node i + 1: the walk's pending entries grow
    // by three a level, past the 128-entry stack long before the last node.
    constexpr unsigned int kuNodes = 60;
    Tolva_QuadAABB* const pxNodes = Tolva_StaticBVH::AllocateNodes(kuNodes);
    ASSERT_NE(nullptr, pxNodes);
    Tolva_Bounding_Box const xBox(0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f);
    for (unsigned int i = 0; i < kuNodes; ++i)
    {
        pxNodes[i].SetEmpty();
        for (unsigned int j = 0; j < 4; ++j)
        {
            pxNodes[i].SetSlotBox(j, xBox);
            pxNodes[i].auSlot[j] = i + 1 < kuNodes ? Tolva_QuadAABB::MakeChild(i + 1) : Tolva_QuadAABB::MakeRun(0, 1);
        }
    }
    Tolva_StaticBVH xTree;
    xTree.Adopt(pxNodes, kuNodes, 0);
    unsigned int uLeaves = 0;
    EXPECT_FALSE(xTree.TestVisibility(1, Tolva_CameraData(), true,
                                      [](void* pContext, unsigned int, unsigned int) { ++*static_cast<unsigned int*>(pContext); },
                                      &uLeaves));
    EXPECT_EQ(0u, uLeaves);
}

// A fill between its two stores: a reader asking for the old hash, or for
// the new one, must still get that hash's own material.
uint32_t g_uOldHash = 0;
uint32_t g_uNewHash = 0;
Tolva_MaterialResponse const* g_apxSeen[2] = {};
void ReadBetweenStores(unsigned int uStrip, unsigned int uLayer)
{
    Access::SetBetweenCacheStores(nullptr);
    g_apxSeen[0] = Access::LookUp(uStrip, uLayer, g_uOldHash);
    g_apxSeen[1] = Access::LookUp(uStrip, uLayer, g_uNewHash);
}

TEST_F(Tolva_EnvironmentRendererTest, MaterialCacheNeverPairsAHashWithAnotherHashsMaterial)
{
    Load({MakeStrip(kuOpaque, 0.0f, kuDecal)});
    Tolva_MaterialResponse const* const pxOpaque = Tolva_MaterialResponse_System::GetMaterial(kuOpaque);
    Tolva_MaterialResponse const* const pxDecal = Tolva_MaterialResponse_System::GetMaterial(kuDecal);
    Tolva_MaterialResponse const* const pxWater = Tolva_MaterialResponse_System::GetMaterial(kuWater);
    EXPECT_EQ(pxOpaque, R::GetMaterial(0, 0));
    EXPECT_EQ(pxDecal, R::GetMaterial(0, 1));
    EXPECT_EQ(nullptr, R::GetMaterial(0, 2));
    EXPECT_EQ(nullptr, R::GetMaterial(1, 0));

    struct Case
    {
        unsigned int m_uLayer;
        uint32_t m_uOld;
        Tolva_MaterialResponse const* m_pxOld;
    } const axCases[] = {{0, kuOpaque, pxOpaque}, {1, kuDecal, pxDecal}};
    for (Case const& rxCase : axCases)
    {
        ASSERT_EQ(rxCase.m_pxOld, R::GetMaterial(0, rxCase.m_uLayer));   // cached
        g_uOldHash = rxCase.m_uOld;
        g_uNewHash = kuWater;
        g_apxSeen[0] = g_apxSeen[1] = nullptr;
        Access::SetBetweenCacheStores(&ReadBetweenStores);
        EXPECT_EQ(pxWater, Access::LookUp(0, rxCase.m_uLayer, kuWater));
        EXPECT_EQ(rxCase.m_pxOld, g_apxSeen[0]) << "layer " << rxCase.m_uLayer;
        EXPECT_EQ(pxWater, g_apxSeen[1]) << "layer " << rxCase.m_uLayer;
        EXPECT_EQ(pxWater, Access::LookUp(0, rxCase.m_uLayer, kuWater));
    }
}

TEST_F(Tolva_EnvironmentRendererTest, TexturePrioritiesFollowDistanceAndFacing)
{
    Tolva_MaterialResponse& rxMaterial = Add(0x200);
    for (int i = 0; i < 13; ++i)
        rxMaterial.m_aiTextureSlots[i] = 40 + i;
    // Camera at the origin looking along +z; a unit box in front, at a
    // distance, behind and right at the camera.
    struct Case
    {
        char const* m_szWhat;
        float m_afBounds[6];
        float m_fZoom;
        uint32_t m_uBase;   // priority before the slot weights
    } const axCases[] = {
        {"around the camera", {-1, 1, -1, 1, -1, 1}, 1.0f, 20000},
        {"15 ahead", {0, 1, 0, 0, 15, 16}, 1.0f, 15000},       // (1 - 225/900) x 2
        {"15 behind", {0, 1, 0, 0, -16, -15}, 1.0f, 0},
        {"31 ahead", {0, 1, 0, 0, 31, 32}, 1.0f, 0},
        {"31 ahead zoomed in", {0, 1, 0, 0, 30, 31}, 0.5f, 15000},   // reach 60
    };
    float const fLODMultiplier = Tolva_GraphicsOptions::s_xCurrentOptions.m_fLODMultiplier;
    Tolva_GraphicsOptions::s_xCurrentOptions.m_fLODMultiplier = 1.0f;
    for (Case const& rxCase : axCases)
    {
        Strip xStrip = MakeStrip(0x200, 0.0f, 0);
        for (int i = 0; i < 6; ++i)
            xStrip.m_afBounds[i] = rxCase.m_afBounds[i];
        Load({xStrip});
        Tolva_CameraData xCamera;
        xCamera.m_fZoomFactor = rxCase.m_fZoom;
        Frame(1, xCamera);
        R::MarkStripAsVisible(0);
        R::SetTexturePriorities();
        uint32_t const auWeights[13] = {3, 2, 1, 4, 1, 1, 0, 1, 2, 2, 3, 3, 3};
        for (int i = 0; i < 13; ++i)
            EXPECT_NEAR(double(rxCase.m_uBase * auWeights[i]), double(R::GetTexturePriority(40 + i)), 4.0 * auWeights[i])
                << rxCase.m_szWhat << ", slot " << i;
    }
    Tolva_GraphicsOptions::s_xCurrentOptions.m_fLODMultiplier = fLODMultiplier;
    EXPECT_EQ(0u, R::GetTexturePriority(-1));
    EXPECT_EQ(0u, R::GetTexturePriority(100000));
}

TEST_F(Tolva_EnvironmentRendererTest, FrameStepsRunTheRenderTaskOnlyWithValidFrameData)
{
    // The render task's follow-up is the texture streamer's late update.
    Tolva_Texture_Streaming_System::Test_Reset();
    Tolva_Texture_Streaming_SystemTestAccess::InitialiseWithoutThread();
    R::Initialise();
    Load(MakeStrips({kuOpaque, kuOpaque}));
    Tolva_MaterialResponse_System::GetMaterial(kuOpaque)->m_aiTextureSlots[0] = 7;
    Tolva_Render::Test_Reset();   // frame data not valid yet
    R::Start_Render();
    R::End_Render();
    EXPECT_TRUE(VisibleStrips().empty());
    EXPECT_EQ(0u, R::GetTexturePriority(7));

    Tolva_CameraData xCamera;
    xCamera.m_xPosition = Tolva_Vector_3(0.5f, 0.5f, 0.5f);   // inside strip 0
    Frame(5, xCamera);
    R::Start_Render();
    R::End_Render();
    EXPECT_EQ((std::vector<uint32_t>{0, 1}), VisibleStrips());
    EXPECT_EQ(3u * 20000u, R::GetTexturePriority(7));   // the follow-up ran too
}

// Counts its installs (the device side's buffers stand-in).
struct CountingCompanion final : R::StripCompanion
{
    int* m_piInstalls;
    explicit CountingCompanion(int* piInstalls) : m_piInstalls(piInstalls) {}
    void Install() override { ++*m_piInstalls; }
};

TEST_F(Tolva_EnvironmentRendererTest, StripsSetOffTheMainThreadComeInAtTheFramePointOnly)
{
    R::Initialise();
    Load(MakeStrips({kuOpaque}));
    Tolva_Core::Platform_SetMainThread();
    int iInstalls = 0;
    // The loader prepares while a reader is inside the gate: it waits on
    // neither the reader nor the render task.
    auto const LoadOnLoader = [&](std::vector<uint32_t> const& rauMaterials) {
        bool bSet = false;
        std::thread xLoader([&] {
            bSet = R::SetStripInformation(MakeStrips(rauMaterials), std::make_unique<CountingCompanion>(&iInstalls));
        });
        xLoader.join();
        return bSet;
    };
    {
        Tolva_ReaderGate::ReadScope const xReading(R::GetStripGate(), false);
        EXPECT_TRUE(LoadOnLoader({kuOpaque, kuAlphaTest}));
    }
    // A later set replaces the one still waiting; the old strips stay.
    EXPECT_TRUE(LoadOnLoader({kuOpaque, kuOpaque, kuWater}));
    EXPECT_TRUE(R::HasPreparedStrips());
    EXPECT_EQ(1u, R::GetNumberOfStrips());
    EXPECT_EQ(1u, R::s_axStrips.size());
    EXPECT_EQ(0, iInstalls);

    R::Start_Render();   // the frame point, frame data valid or not
    EXPECT_FALSE(R::HasPreparedStrips());
    EXPECT_EQ(3u, R::GetNumberOfStrips());
    EXPECT_EQ(3u, R::s_axStrips.size());
    EXPECT_EQ(kuWater, R::s_axStrips[2].m_uMaterialHash);
    EXPECT_EQ(1, iInstalls) << "the device side's part comes in with its own strips, once";
    EXPECT_FALSE(R::InstallPreparedStrips());

    // A level reset drops a set still waiting; on the main thread a set
    // comes in at once.
    EXPECT_TRUE(LoadOnLoader({kuDecal}));
    R::FreeStripInformation();
    EXPECT_FALSE(R::InstallPreparedStrips());
    EXPECT_EQ(0u, R::GetNumberOfStrips());
    EXPECT_TRUE(R::SetStripInformation(MakeStrips({kuOpaque, kuOpaque}), std::make_unique<CountingCompanion>(&iInstalls)));
    Tolva_Core::Platform_ForgetMainThread();
    EXPECT_EQ(2u, R::GetNumberOfStrips());
    EXPECT_EQ(2, iInstalls);
}

TEST_F(Tolva_EnvironmentRendererTest, PassesReturnAtOnceWithoutStrips)
{
    Frame(3, Tolva_CameraData());
    R::s_bRefractiveStripsVisible = true;
    R::Thread_Render();
    for (uint32_t uType : {0u, 1u, 2u})
        R::RenderEnvironment(uType);
    R::RenderWater();
    R::RenderZPrePass();
    R::RenderToCSMShadow(0, nullptr);
    R::SetTexturePriorities();
    EXPECT_TRUE(R::s_bRefractiveStripsVisible);
    EXPECT_EQ(0u, R::GetNumberOfStripsRendered());
    EXPECT_EQ(kuNone, R::GetEndWaterStrips());
    EXPECT_EQ(kuNone, R::GetEndDecalStrips());
    EXPECT_EQ(0u, R::GetNumberOfIndices(0));
    EXPECT_EQ(0u, R::GetIrradianceTextureHash(0));
    EXPECT_FALSE(R::IsStripVisibleFromCurrentCamera(0));
}
} // namespace tolva_environment_renderer_test
