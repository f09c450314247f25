// Static lighting: the stencil stages, the tile constants, and the draws of
// the sky and of each reflection volume in the static-lighting child.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Tests/Tolva/Apple/MTL/Tolva_RUVO_Graphics_TestSupport.h"
#include "Tests/Tolva/Apple/Rendering/Tolva_RUVO_CubemapVolume_TestSupport.h"
#include "Tests/Tolva/Apple/Rendering/Tolva_RUVO_DeferredShading_TestSupport.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/Rendering/Tolva_RUVO_ApplyStaticLighting.h"
#include "Tolva/Apple/Rendering/Tolva_RUVO_DeferredShading.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_Pipeline.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_PipelineManager.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/Rendering/Tolva_DeferredShading.h"
#include "Tolva/Independent/Rendering/Tolva_PBRCubemapVolume_System.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Visibility/Tolva_Visibility_System.h"

namespace Tolva_RUVO_ApplyStaticLighting_Test
{
using ASL = Tolva_RUVO_ApplyStaticLighting;

// Bit 0x20 marks pixels inside the volume being drawn and bit 0x40 those already lit. Marking
// passes only where 0x40 is clear and writes 0x20; on a stencil or depth failure it zeroes 0x20,
// which removes an older mark. The light stages then need 0x20 and write 0x40, so a later volume
// can't light the same pixel again. The sky tests bit 0x04 and sets 0x40 as well.
TEST(Tolva_RUVO_ApplyStaticLightingStages, StagesMarkThenLightEachVolumeOnce)
{
    using CF = MTL::CompareFunction;
    using SO = MTL::StencilOperation;
    struct Case
    {
        ASL::Stage m_eStage;
        CF m_eDepth;
        uint8_t m_uReference, m_uRead, m_uWrite;
        SO m_eFail, m_eDepthFail;
        CF m_eStencil;
    };
    Case const axCases[] = {
        {ASL::kMarkVolume, CF::Greater, 0x60, 0x40, 0x20, SO::Zero, SO::Zero, CF::NotEqual},
        {ASL::kOutside, CF::LessEqual, 0x60, 0x20, 0x40, SO::Keep, SO::Keep, CF::Equal},
        {ASL::kInside, CF::Greater, 0x60, 0x20, 0x40, SO::Keep, SO::Keep, CF::Equal},
        {ASL::kSky, CF::Always, 0x44, 0x04, 0x40, SO::Keep, SO::Keep, CF::Equal},
    };
    for (Case const& c : axCases)
    {
        Tolva_RUVO_DepthStencilState const x = ASL::GetStageState(c.m_eStage);
        EXPECT_EQ(1, x.m_uDepthTestEnable) << c.m_eStage;
        EXPECT_EQ(0, x.m_uDepthWriteEnable) << c.m_eStage;
        EXPECT_EQ(uint8_t(c.m_eDepth), x.m_uDepthCompareFunction) << c.m_eStage;
        EXPECT_EQ(c.m_uReference, x.m_uStencilReference) << c.m_eStage;
        EXPECT_EQ(c.m_uRead, x.m_uStencilReadMask) << c.m_eStage;
        EXPECT_EQ(c.m_uWrite, x.m_uStencilWriteMask) << c.m_eStage;
        EXPECT_EQ(uint8_t(c.m_eFail), x.m_uFrontStencilFail) << c.m_eStage;
        EXPECT_EQ(uint8_t(c.m_eDepthFail), x.m_uBackDepthFail) << c.m_eStage;
        EXPECT_EQ(uint8_t(SO::Replace), x.m_uFrontDepthStencilPass) << c.m_eStage;
        EXPECT_EQ(uint8_t(c.m_eStencil), x.m_uBackStencilCompare) << c.m_eStage;
    }
    // Culling front faces leaves the back faces of the box, which can still be drawn when the
    // camera is inside it. Only the outside light draws the front faces.
    EXPECT_EQ(MTL::CullMode::Front, ASL::GetStageCullMode(ASL::kMarkVolume));
    EXPECT_EQ(MTL::CullMode::Back, ASL::GetStageCullMode(ASL::kOutside));
    EXPECT_EQ(MTL::CullMode::Front, ASL::GetStageCullMode(ASL::kInside));
}

// The sizes are divided into 16-pixel tiles, 320 / 16 = 20 and 160 / 16 = 10. The scales are 1 /
// (20 x 1) and 1 / (10 x 2), both 1/20. The first tile across is at -(20 + 1) / 20 and the last at
// -(20 - 1) / 20; the last one down is at -(10 - 1) / 20.
TEST(Tolva_RUVO_ApplyStaticLightingConstants, TilesMapToViewRays)
{
    // The current camera is static, so it is reset here and again at the end to keep these values
    // out of other tests.
    Tolva_Camera::Test_Reset();
    Tolva_CameraData& rxCamera = Tolva_Camera::GetCurrentCamera();
    rxCamera.m_fOneOverTanHalfVerticalFOV = 2.0f;
    rxCamera.m_fAspectRatio = 2.0f;
    rxCamera.m_fFarClipDistance = 1000.0f;
    ASL::Constants x{};
    ASL::FillConstants(3.0f, 320, 160, x); // 20 x 10 tiles; c = 2, c / a = 1
    EXPECT_EQ(3.0f, x.m_fReflectionMapIndex);
    EXPECT_FLOAT_EQ(0.2f, x.m_fSpecularScale);
    EXPECT_EQ(950.0f, x.m_fFarClipMinus50);
    EXPECT_FLOAT_EQ(1.0f / 20.0f, x.m_afTileScale[0]);
    EXPECT_FLOAT_EQ(1.0f / 20.0f, x.m_afTileScale[1]);
    EXPECT_FLOAT_EQ(-21.0f / 20.0f, x.m_afFirstTile[0]);
    EXPECT_FLOAT_EQ(-19.0f / 20.0f, x.m_afLastTile[0]);
    EXPECT_FLOAT_EQ(-9.0f / 20.0f, x.m_afLastTile[1]);
    EXPECT_EQ(1u, x.m_uOne);
    EXPECT_EQ(1u, x.m_uOneToo);
    Tolva_Camera::Test_Reset();
}

// The pass on the stand-in device with every variant-1 pipeline but the
// outside-volume one, and volumes read from a record.
class Tolva_RUVO_ApplyStaticLightingTest : public Tolva_RUVO_Graphics_TestSupport::GraphicsFixture
{
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        Tolva_Camera::Test_Reset();
        Tolva_DeferredShading::Initialise();
        Tolva_RUVO_PipelineManager::Initialise();
        // RegisterTestPipeline takes no variant, so each hash is registered twice to provide
        // variant 1 as well as variant 0. Leaving out the outside pipeline is what the visible
        // case further down depends on.
        for (uint32_t uHash : {ASL::kuSkyPipeline, ASL::kuWorldPipeline, ASL::kuStencilPassPipeline, ASL::kuInsidePipeline})
            for (uint32_t uVariant = 0; uVariant < 2; ++uVariant)
                ASSERT_TRUE(Tolva_RUVO_Graphics_TestSupport::RegisterTestPipeline(uHash));
    }
    void TearDown() override
    {
        // The hook may still point at this fixture's Hidden, so it is cleared before anything else
        // is taken down.
        Tolva_Visibility_System::s_pfnOcclusionTest = nullptr;
        Tolva_PBRCubemapVolume_System::Shutdown();
        Tolva_RUVO_PipelineManager::Shutdown();
        Tolva_DeferredShading::Shutdown();
        Tolva_Camera::Test_Reset();
        GraphicsFixture::TearDown();
    }
    // Volume 0 a 100 m box at the origin, volume 1 a 2 m box at (0, 0, 10).
    static void LoadVolumes() { Tolva_RUVO_CubemapVolume_TestSupport::LoadCubemapVolumes(); }
    // The static-lighting child's draws of one pass.
    static size_t Pass()
    {
        // The context is fetched once the G-buffer pass has begun, the lighting is recorded by
        // Platform_BeginRender, and the draws are counted after the pass has ended. A result of 0
        // can mean that there was no context or no such child; as the tests expect at least the
        // sky's draw, either one fails them.
        Tolva_DeferredShading::BeginGBufferPass();
        mtl::CommandBuffer* const pxBuffer = Tolva_RUVO_DeferredShading::GetGBufferContext();
        if (!pxBuffer)
            return 0;
        Tolva_DeferredShading::Platform_BeginRender();
        Tolva_DeferredShading::EndGBufferPass();
        std::vector<size_t> const auDraws =
            Tolva_RUVO_DeferredShading_TestSupport::DrawsPerChild(pxBuffer->GetMTLCommandBuffer());
        return auDraws.size() > Tolva_RUVO_DeferredShading::kApplyStaticLighting
                   ? auDraws[Tolva_RUVO_DeferredShading::kApplyStaticLighting]
                   : 0;
    }
    // Answers false for any box, which the visibility system takes as not visible.
    static bool Hidden(Tolva_Bounding_Box const&, bool, bool) { return false; }
};

TEST_F(Tolva_RUVO_ApplyStaticLightingTest, TheSkyAloneWithoutVolumes)
{
    EXPECT_EQ(1u, Pass());
}

TEST_F(Tolva_RUVO_ApplyStaticLightingTest, WithoutScreenSpaceReflectionsNoSpecularIsApplied)
{
    Tolva_Render::SetSystemEnabled(ASL::kuReflectionsSwitch, false);
    // Counted before the pass, so that an unchanged size shows that no specular work was added.
    // The sky is still drawn, and the switch is global, so it is turned on again at the end.
    size_t const uBefore = Bucket(ASL::kuSpecularRenderOrder);
    EXPECT_EQ(1u, Pass());
    EXPECT_EQ(uBefore, Bucket(ASL::kuSpecularRenderOrder));
    Tolva_Render::SetSystemEnabled(ASL::kuReflectionsSwitch, true);
}

// Volume 1 is drawn before volume 0, so the small box claims its pixels before the large one
// covers the rest. The eye at (0, 0, 10) is in both boxes, and the occlusion answer is then
// ignored: sky, mark, inside light and triangle make 4 draws. At the origin only volume 0 holds
// the camera, so volume 1 depends on the answer, which gives 2 or 3.
TEST_F(Tolva_RUVO_ApplyStaticLightingTest, VolumesDrawFromTheLastDownAndAVolumeHoldingTheCameraAlways)
{
    LoadVolumes();
    struct Case
    {
        char const* m_szName;
        Tolva_Vector_3 m_xEye;
        bool m_bHidden;
        size_t m_uDraws;
    };
    Case const axCases[] = {
        // Sky, volume 1's mark and inside light, volume 0's full-screen triangle.
        {"inside the small volume, reported hidden", Tolva_Vector_3(0.0f, 0.0f, 10.0f), true, 4},
        // Outside it and hidden: skipped (volume 0 holds the camera).
        {"outside the small volume, hidden", Tolva_Vector_3(0.0f, 0.0f, 0.0f), true, 2},
        // Outside and visible: marked, but the outside pipeline is missing.
        {"outside the small volume, visible", Tolva_Vector_3(0.0f, 0.0f, 0.0f), false, 3},
    };
    for (Case const& c : axCases)
    {
        Tolva_Camera::SetPosition(c.m_xEye);
        Tolva_Visibility_System::s_pfnOcclusionTest = c.m_bHidden ? &Hidden : nullptr;
        EXPECT_EQ(c.m_uDraws, Pass()) << c.m_szName;
    }
}

TEST_F(Tolva_RUVO_ApplyStaticLightingTest, CubemapsByVolumeWithTheBlankOnePastThem)
{
    LoadVolumes();
    using Helper = Tolva_RUVO_PBRCubemapVolume_Helper;
    // Rules out null first, as the comparison below would also hold for two null results.
    ASSERT_NE(nullptr, Helper::GetCubemapArrayIndex(0));
    // Index -1 gives volume 0's cubemap, whereas -2, and 2 with only two volumes loaded, give the
    // blank one.
    EXPECT_EQ(Helper::GetCubemapArrayIndex(0), Helper::GetCubemapArrayIndex(-1));
    EXPECT_NE(Helper::GetCubemapArrayIndex(0), Helper::GetCubemapArrayIndex(1));
    EXPECT_EQ(Tolva_RUVO::GetBlankCubemapTextureIndex(), Helper::GetCubemapArrayIndex(2));
    EXPECT_EQ(Tolva_RUVO::GetBlankCubemapTextureIndex(), Helper::GetCubemapArrayIndex(-2));
    // With the volumes gone even index 0 falls back to the blank cubemap. TearDown calls Shutdown
    // again, so a second call has to be harmless.
    Tolva_PBRCubemapVolume_System::Shutdown();
    EXPECT_EQ(Tolva_RUVO::GetBlankCubemapTextureIndex(), Helper::GetCubemapArrayIndex(0));
}
}  // namespace Tolva_RUVO_ApplyStaticLighting_Test
