// Omni lights recorded into the geometry-buffer pass's photon child: the
// draws, pipelines and meshes the device sees, and the lights that draw
// nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StandIn/Metal/MTL_CommandBufferObject.h"
#include "Tests/Tolva/Independent/Instance/Tolva_Instance_SystemTestAccess.h"
#include "Tests/Tolva/Apple/MTL/Tolva_RUVO_Graphics_TestSupport.h"
#include "Tests/Tolva/Apple/Rendering/Tolva_RUVO_DeferredShading_TestSupport.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetSRV.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/MTL/mtl_Texture.h"
#include "Tolva/Apple/Rendering/Tolva_RUVO_DeferredShading.h"
#include "Tolva/Apple/Rendering/Tolva_RUVO_OmniLights.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_Pipeline.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_PipelineManager.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Shadows.h"
#include "Tolva/Independent/Rendering/Tolva_DeferredShading.h"
#include "Tolva/Independent/Rendering/Tolva_Photon.h"
#include "Tolva/Independent/Rendering/Tolva_RenderPhotonData.h"

namespace Tolva_RUVO_OmniLights_Recording_Test
{
using R = Tolva_RUVO_RenderPhoton;
using DS = Tolva_RUVO_DeferredShading;

using Draw = Tolva_RUVO_DeferredShading_TestSupport::ChildDraw;
using Tolva_RUVO_DeferredShading_TestSupport::ChildDraws;

class Tolva_RUVO_OmniLightsRecordingTest : public Tolva_RUVO_Graphics_TestSupport::GraphicsFixture
{
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        // The manager must be up before the loops below ask it about roles, and the pipelines are
        // registered before deferred shading is initialised.
        Tolva_RUVO_PipelineManager::Initialise();
        for (uint32_t g = 0; g < R::kGeometryCount; ++g)
            for (uint32_t k = 0; k < R::kDrawKindCount; ++k)
                for (bool bCone : {false, true})
                {
                    uint32_t const uRole = R::GetPipelineRole(R::Geometry(g), bCone, R::DrawKind(k));
                    // A role already in the store is passed over, so the loops may meet the same
                    // one more than once.
                    if (!Tolva_RUVO_PipelineManager::IsPipelineRegistered(uRole))
                    {
                        ASSERT_TRUE(Tolva_RUVO_Graphics_TestSupport::RegisterTestPipeline(uRole));
                    }
                }
        Tolva_DeferredShading::Initialise();
        // The camera is shared by the whole program, so one left elsewhere by an earlier test
        // would turn the inside and outside cases round.
        Tolva_Camera::GetCurrentCamera() = Tolva_CameraData{};
        ASSERT_NE(nullptr, R::Get());
        Tolva_CommandConsole_TestSupport::ClearStore();
    }
    void TearDown() override
    {
        // The shapes test changes this static and may stop half way through, so it is put back
        // here and not at the test's end.
        Tolva_DeferredShading::s_bUseStencilBuffer = true;
        Tolva_DeferredShading::Shutdown();
        Tolva_RUVO_PipelineManager::Shutdown();
        GraphicsFixture::TearDown();
    }
    // The device state of a role's first permutation.
    static void const* Role(R::Geometry eGeometry, R::DrawKind eKind, bool bCone = false)
    {
        // Pipelines are told apart by their device state, the pointer that a recorded draw carries
        // too.
        return Tolva_RUVO::GetPipeline(R::GetPipelineRole(eGeometry, bCone, eKind), 0)->m_pxRenderPipelineState;
    }
    // Draws one light inside a pass and answers what the photon child recorded.
    std::vector<Draw> DrawInPass(Tolva_RenderPhotonData const& rxRecord, bool& rbDrawn)
    {
        // The order matters: the photon child exists only within the geometry-buffer pass, and the
        // pass's buffer is fetched while it is open. The recorded draws are read after both have
        // been closed. Whether Render drew comes back through rbDrawn.
        Tolva_DeferredShading::BeginGBufferPass();
        mtl::CommandBuffer* const pxBuffer = DS::GetGBufferContext();
        Tolva_DeferredShading::Platform_BeginRenderPhotons();
        rbDrawn = R::Get()->Render(rxRecord);
        Tolva_DeferredShading::Platform_EndRenderPhotons();
        Tolva_DeferredShading::EndGBufferPass();
        return ChildDraws(pxBuffer->GetMTLCommandBuffer(), DS::kPhotons);
    }
};

TEST_F(Tolva_RUVO_OmniLightsRecordingTest, EachShapeDrawsItsMeshWithTheStencilMarkFirst)
{
    struct Case
    {
        uint16_t uFlags;
        bool bStencil;
        float fDistance;
        R::Geometry eGeometry;
        R::DrawKind eLighting;
        uint64_t uIndexCount;
    };
    // Level 1 meshes: 20 x 10 segments.
    uint64_t const uSphereIndices = (2 * 10 + 2) * 20;
    unsigned uSegmentVertices = 0, uSegmentIndices = 0;
    // The segment's index count is taken from the function itself, with the same 20 x 10 segments
    // as the sphere, whose count works out at 22 x 20 = 440. The vertex count is an output that is
    // not compared.
    Tolva_DeferredShading::CalculateIndexedSphereSegmentData(20, 10, uSegmentVertices, uSegmentIndices);
    // With a range of 5, a light 50 away leaves the camera outside its volume and one 1 away takes
    // it inside. The cube goes by its box instead: at distance 50 it spans 49 to 51, at 0 it spans
    // -1 to 1 around the camera. Without the stencil buffer the untested kinds are expected.
    Case const axCases[] = {
        {0, true, 50.0f, R::kSphere, R::kOutsideStencilTested, uSphereIndices},
        {0, true, 1.0f, R::kSphere, R::kInsideStencilTested, uSphereIndices},
        {0, false, 50.0f, R::kSphere, R::kOutside, uSphereIndices},
        {0, false, 1.0f, R::kSphere, R::kInside, uSphereIndices},
        {Tolva_Photon::kuAngularFalloff, true, 50.0f, R::kSegment, R::kOutsideStencilTested, uSegmentIndices},
        {Tolva_Photon::kuCustomVolume, true, 50.0f, R::kCube, R::kOutsideStencilTested, 36},
        {Tolva_Photon::kuCustomVolume, false, 0.0f, R::kCube, R::kInside, 36},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_DeferredShading::s_bUseStencilBuffer = rxCase.bStencil;
        Tolva_Photon xLight;
        xLight.m_fRange = 5.0f;
        // Added to the flags a light starts with, so a case with 0 draws a default light.
        xLight.m_uFlags |= rxCase.uFlags;
        xLight.m_xPosition = Tolva_Vector_3(0.0f, 0.0f, rxCase.fDistance);
        // The box is set for every case, but the sphere and segment cases still expect their own
        // meshes: it counts only with the custom volume flag.
        xLight.m_xCustomVolume = Tolva_Bounding_Box(Tolva_Vector_3(-1.0f, -1.0f, rxCase.fDistance - 1.0f),
                                                    Tolva_Vector_3(1.0f, 1.0f, rxCase.fDistance + 1.0f));
        Tolva_RenderPhotonData xRecord;
        xRecord.m_pxPhoton = &xLight;
        xRecord.m_fFade = 1.0f;
        bool bDrawn = false;
        std::vector<Draw> const axDraws = DrawInPass(xRecord, bDrawn);
        SCOPED_TRACE(testing::Message() << rxCase.uFlags << " stencil " << rxCase.bStencil << " at "
                                        << rxCase.fDistance);
        EXPECT_TRUE(bDrawn);
        // With the stencil buffer a light takes two draws, the mark and then the lighting; without
        // it the lighting alone.
        ASSERT_EQ(rxCase.bStencil ? 2u : 1u, axDraws.size());
        if (rxCase.bStencil)
        {
            EXPECT_EQ(Role(rxCase.eGeometry, R::kStencilMark), axDraws[0].pxPipeline);
        }
        // The lighting draw is the last in both cases, which is why back() serves for one draw and
        // for two.
        EXPECT_EQ(Role(rxCase.eGeometry, rxCase.eLighting), axDraws.back().pxPipeline);
        // The mark must cover exactly what the lighting covers, so both draws are held to the same
        // index count.
        for (Draw const& rxDraw : axDraws)
            EXPECT_EQ(rxCase.uIndexCount, rxDraw.uCount);
    }
    // Seven lights have been drawn by now, one a pass. A count of 1 shows that the counter starts
    // again with each pass.
    EXPECT_EQ(1u, R::Get()->GetCounter());
}

TEST_F(Tolva_RUVO_OmniLightsRecordingTest, LightsThatCannotBeDrawnRecordNothing)
{
    Tolva_Photon xLight;
    xLight.m_xPosition = Tolva_Vector_3(0.0f, 0.0f, 50.0f);
    Tolva_RenderPhotonData xRecord;
    xRecord.m_pxPhoton = &xLight;

    // Outside the pass window: no child to record into.
    Tolva_DeferredShading::Platform_BeginRenderPhotons();
    EXPECT_FALSE(R::Get()->Render(xRecord));

    // A record without its light.
    Tolva_RenderPhotonData xEmpty;
    // Starts as true, so that the false expected below must come from Render.
    bool bDrawn = true;
    EXPECT_TRUE(DrawInPass(xEmpty, bDrawn).empty());
    EXPECT_FALSE(bDrawn);

    // A permutation the pipeline store does not hold (a textured light here).
    xLight.m_iCubeTexture = 3;
    xLight.m_iSecondCubeTexture = 4;
    xLight.m_uFlags |= Tolva_Photon::kuCustomVolume | Tolva_Photon::kuAngularFalloff;
    // Emptied right before the draw, so that a matching line can come only from it.
    Tolva_CommandConsole_TestSupport::ClearStore();
    EXPECT_TRUE(DrawInPass(xRecord, bDrawn).empty());
    EXPECT_FALSE(bDrawn);
    bool bReported = false;
    for (std::wstring const& rstrLine : Tolva_CommandConsole_TestSupport::TakeLines())
        bReported |= rstrLine.find(L"Omni lights: no pipeline") != std::wstring::npos;
    EXPECT_TRUE(bReported);
}
// The textures the photon child bound at one index, in order.
std::vector<void const*> ChildTexturesAt(MTL::CommandBuffer const* pxBuffer, size_t uWanted, uint64_t uIndex)
{
    // Every bind at the index is kept, repeats included, so the result shows how often and in what
    // order textures were bound there.
    std::vector<void const*> apxTextures;
    for (MTL::Command const& rxCommand : Tolva_RUVO_DeferredShading_TestSupport::ChildCommands(pxBuffer, uWanted))
        if (rxCommand.eKind == MTL::CommandKind::SetFragmentTexture && rxCommand.b == uIndex)
            apxTextures.push_back(rxCommand.p0);
    return apxTextures;
}

TEST_F(Tolva_RUVO_OmniLightsRecordingTest, SixShadowedLightsReadTheirAtlasesTheSeventhNone)
{
    using S = Tolva_RUVO_Shadows;
    // The fixture does not look after the shadow system, so this test resets it before use and
    // again at its end.
    S::Test_Reset();
    S::Initialise();
    Tolva_Photon xLight;
    xLight.m_xPosition = Tolva_Vector_3(0.0f, 0.0f, 50.0f);
    xLight.m_fRange = 5.0f;
    // Two instances are placed so that the index 1 given to the caster below exists. They are
    // taken away again once the record has been built.
    Tolva_Instance_SystemTestAccess::PlaceInstances(2);
    Tolva_RenderPhotonData xRecord(xLight, 1.0f, 1.0f);
    // The box lies 2 to 3 behind the light, and its farthest corner is about 3.3 away, well within
    // the range of 5, so the caster counts.
    xRecord.AddInstanceShadowCaster(1, Tolva_Bounding_Box(Tolva_Vector_3(0.0f, 0.0f, 52.0f),
                                                          Tolva_Vector_3(1.0f, 1.0f, 53.0f)));
    Tolva_Instance_SystemTestAccess::PlaceInstances(0);
    ASSERT_TRUE(xRecord.HasAnyShadows());
    Tolva_RenderPhotonData xUnshadowed(xLight, 1.0f, 1.0f);

    S::BeginPhotonAndProjectorRender();
    Tolva_DeferredShading::BeginGBufferPass();
    mtl::CommandBuffer* const pxBuffer = DS::GetGBufferContext();
    Tolva_DeferredShading::Platform_BeginRenderPhotons();
    // Drawn first, so that a map taken by mistake would shift all the lights after it and leave
    // the index at 8.
    EXPECT_TRUE(R::Get()->Render(xUnshadowed));  // no casters: no map taken
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(R::Get()->Render(xRecord)) << "light " << i;
    Tolva_DeferredShading::Platform_EndRenderPhotons();
    Tolva_DeferredShading::EndGBufferPass();
    S::EndPhotonAndProjectorRender();
    // The index counts the seventh light as well, although there is no atlas left for it. Whoever
    // uses it to pick an atlas must check it against kuCubeAtlasCount.
    EXPECT_EQ(7u, S::GetCubemapShadowIndex());

    // Texture slot 4 + 2: the shadow map.
    std::vector<void const*> const apxBound = ChildTexturesAt(pxBuffer->GetMTLCommandBuffer(), DS::kPhotons, 6);
    auto Atlas = [](unsigned int u) -> void const* {
        return S::GetCubeMapTexture(u)->GetDeviceTexture()->GetEntry(0).m_pxTexture;
    };
    // Other textures may be bound at the same index, for instance for lights without a map, so
    // only those that are one of the atlases are kept, in the order they were bound.
    std::vector<void const*> apxAtlases;
    for (void const* pxTexture : apxBound)
        for (unsigned int u = 0; u < S::kuCubeAtlasCount; ++u)
            if (pxTexture == Atlas(u))
                apxAtlases.push_back(pxTexture);
    // Each atlas is expected once, in order of its number. A seventh light that went back to an
    // atlas already used would make the list one longer.
    std::vector<void const*> apxExpected;
    for (unsigned int u = 0; u < S::kuCubeAtlasCount; ++u)
        apxExpected.push_back(Atlas(u));
    EXPECT_EQ(apxExpected, apxAtlases);
    S::Test_Reset();
}
}  // namespace Tolva_RUVO_OmniLights_Recording_Test
