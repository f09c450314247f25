// Bloom and god rays: target sizes, the constants the passes read, the passes
// a frame records and the images handed to tone mapping.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "StandIn/Metal/MTL_CommandBufferObject.h"
#include "Tests/Tolva/Apple/Rendering/Tolva_Apple_PreToneMappingFSFX_TestSupport.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_Components.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_MotionBlur.h"
#include "Tolva/Apple/MTL/mtl_Device.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Independent/RUVO/Tolva_AmbientOcclusion.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_PipelineManager.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_HDRRenderData.h"
#include "Tolva/Independent/Rendering/Tolva_PreToneMappingFSFX.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Rendering/Tolva_ToneMapping.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/SpecialFX/Tolva_SpecialFX_System.h"
#include "Tolva/Independent/SpecialFX/Tolva_ProceduralSky.h"
#include "Tolva/Independent/Rendering/Tolva_Photon.h"
#include "Tolva/Independent/Visibility/Tolva_Visibility_System.h"

namespace Tolva_Apple_PreToneMappingFSFX_Test
{
using PTM = Tolva_PreToneMappingFSFX;

// The two tables chain: the quarter sides 512 and 384 are the inputs that give the god rays' 316
// and 236. Every expected side is a multiple of four, and 18 / 4 = 4.5 is cut to 4.
TEST(Tolva_PreToneMappingSizesTest, QuarterAndGodRayTargetSides)
{
    struct Case
    {
        uint32_t uIn, uExpected;
    };
    // A 2048 x 1536 render: quarter 512 x 384, god rays 316 x 236. Sides
    // that would truncate to nothing keep four texels.
    Case const axQuarter[] = {{2048, 512}, {1536, 384}, {18, 4}, {16, 4}, {15, 4}, {1, 4}, {0, 4}};
    for (Case const& c : axQuarter)
        EXPECT_EQ(c.uExpected, PTM::GetQuarterSide(c.uIn)) << c.uIn;
    Case const axGodRays[] = {{512, 316}, {384, 236}, {16, 12}, {4, 4}, {1, 4}, {0, 4}};
    for (Case const& c : axGodRays)
        EXPECT_EQ(c.uExpected, PTM::GetGodRayFinalSide(c.uIn)) << c.uIn;
}

// Counts from 0 to 6 pass through and larger ones stop at 6. A negative count is not taken as
// none: -1 gives 6, just as 9 does.
TEST(Tolva_PreToneMappingSizesTest, BlurPairsAreAtMostSix)
{
    struct Case
    {
        int32_t iPasses;
        uint32_t uPairs;
    } const axCases[] = {{0, 0}, {1, 1}, {2, 2}, {6, 6}, {9, 6}, {-1, 6}};
    for (Case const& c : axCases)
        EXPECT_EQ(c.uPairs, PTM::GetBlurPairCount(c.iPasses)) << c.iPasses;
}

// Bloom and god rays get different cutoffs, 0.7 and 0.3, so a swap of the two settings shows up in
// the values.
TEST(Tolva_PreToneMappingConstantsTest, ValuesAndDegenerateSizes)
{
    Tolva_HDRBloomSettings xBloom;
    xBloom.m_fCutoff = 0.7f;
    xBloom.m_fStrength = 0.4f;
    Tolva_HDRGodRaysSettings xGodRays;
    xGodRays.m_fCutoff = 0.3f;
    xGodRays.m_fBlurCentreX = 0.25f;
    xGodRays.m_fBlurCentreY = 0.75f;
    xGodRays.m_fFade = 0.5f;
    struct Case
    {
        char const* szName;
        float fFullW, fFullH, fQuarterW, fQuarterH;
        uint32_t uGodW, uGodH;
        float afExpected[20];
    };
    // The god-ray target's aspect ratio, about 1.339. The blur centre's x is multiplied by it,
    // 0.25 * 1.339 = 0.335, while y stays 0.75.
    float const r = 316.0f / 236.0f;
    // The last six values come from the sizes: full over quarter, 1024 / 256 = 4 and 768 / 192 =
    // 4, then one over each quarter side and one over each full side. With four texels standing
    // for every zero size, these become 4 / 4 = 1 and 1 / 4 = 0.25.
    Case const axCases[] = {
        {"2048 x 1536 at half scale", 1024.0f, 768.0f, 256.0f, 192.0f, 316, 236,
         {0.25f * r, 0.75f, r, 1.0f, 1.0f / r, 1.0f, 0.5f, 0.0f, 0.7f, 0.4f, 1.0f, 0.85f, 0.3f, 1990.0f, 4.0f, 4.0f,
          1.0f / 256.0f, 1.0f / 192.0f, 1.0f / 1024.0f, 1.0f / 768.0f}},
        // Nothing to divide by: every size counts as four texels.
        {"no size", 0.0f, 0.0f, 0.0f, 0.0f, 0, 0,
         {0.25f, 0.75f, 1.0f, 1.0f, 1.0f, 1.0f, 0.5f, 0.0f, 0.7f, 0.4f, 1.0f, 0.85f, 0.3f, 1990.0f, 1.0f, 1.0f, 0.25f,
          0.25f, 0.25f, 0.25f}},
    };
    for (Case const& c : axCases)
    {
        PTM::Constants xOut = {};
        PTM::FillConstants(xBloom, xGodRays, 2000.0f, c.fFullW, c.fFullH, c.fQuarterW, c.fQuarterH, c.uGodW, c.uGodH,
                           xOut);
        for (int i = 0; i < 20; ++i)
        {
            // Checked apart from the value so that a division by zero is reported as such, with
            // the index of the constant.
            EXPECT_TRUE(std::isfinite(xOut.m_afValues[i])) << c.szName << " " << i;
            // The smallest expected value, 1 / 1024 or about 0.00098, is still well above the
            // tolerance, so a constant left at zero fails. Near 1990 neighbouring floats lie
            // further apart than 1e-4, so that one must match exactly.
            EXPECT_NEAR(c.afExpected[i], xOut.m_afValues[i], 1e-4f) << c.szName << " " << i;
        }
    }
}

class Tolva_Apple_PreToneMappingFSFXTest : public Tolva_Apple_PreToneMappingFSFX_TestSupport::EffectsFixture
{
protected:
    // Turns an index into kauPipelineHashes into the state a recorded pass should carry, so that
    // expected and recorded passes compare as pointers. An unregistered pipeline gives nullptr.
    static void const* State(uint32_t uPipeline)
    {
        mtl::Pipeline const* const px = Tolva_RUVO::GetPipeline(PTM::kauPipelineHashes[uPipeline], 0);
        return px ? px->m_pxRenderPipelineState : nullptr;
    }
};

// Builds the expected list of pipeline states for each mix of effects and compares it, in order,
// with what one Render call adds to the bucket.
TEST_F(Tolva_Apple_PreToneMappingFSFXTest, EachFrameRecordsThePassesOfTheEffectsThatAreOn)
{
    struct Case
    {
        char const* szName;
        bool bBloom;
        int32_t iPasses;
        bool bGodRays;
        float fStrength;
        uint32_t uBlurPairs;  // of the bloom, when on
    };
    // The strength goes to both effects, and 0.001 is the limit itself: it counts as off, because
    // an effect must be stronger than that. uBlurPairs is not read when the bloom is off.
    Case const axCases[] = {
        {"bloom, no blur", true, 0, false, 0.5f, 0},     {"bloom, two pairs", true, 2, false, 0.5f, 2},
        {"bloom, nine asked", true, 9, false, 0.5f, 6}, {"bloom, negative count", true, -1, false, 0.5f, 6},
        {"god rays alone", false, 2, true, 0.5f, 0},     {"both", true, 1, true, 0.5f, 1},
        {"too weak", true, 2, true, 0.001f, 0},          {"neither", false, 2, false, 0.5f, 0},
    };
    for (Case const& c : axCases)
    {
        SetEffects(c.bBloom, c.iPasses, c.bGodRays, c.fStrength);
        bool const bBloom = c.bBloom && c.fStrength > 0.001f;
        bool const bGodRays = c.bGodRays && c.fStrength > 0.001f;
        std::vector<void const*> apxExpected;
        if (bBloom)
        {
            apxExpected.push_back(State(0));
            // Each pair runs state 2 before state 1. Two pairs therefore make 1 + 2 * 2 = 5 bloom
            // passes: 0, 2, 1, 2, 1.
            for (uint32_t u = 0; u < c.uBlurPairs; ++u)
            {
                apxExpected.push_back(State(2));
                apxExpected.push_back(State(1));
            }
        }
        // God rays come after all bloom passes and take two passes, whatever the blur count.
        if (bGodRays)
        {
            apxExpected.push_back(State(3));
            apxExpected.push_back(State(4));
        }
        // The bucket keeps the passes of earlier cases, so only those added after this point are
        // compared.
        size_t const uBefore = Bucket(PTM::kuRenderOrder);
        PTM::Render();
        EXPECT_EQ(apxExpected, PipelinesSince(PTM::kuRenderOrder, uBefore)) << c.szName;
        Tolva_RUVO_HDRRenderData const* const pxData = PTM::Platform_GetRenderData();
        ASSERT_NE(nullptr, pxData);
        // An effect that is off must hand over a null image, even when the case before it left
        // one.
        EXPECT_EQ(bBloom, pxData->m_pxBloomTexture != nullptr) << c.szName;
        EXPECT_EQ(bGodRays, pxData->m_pxGodRayTexture != nullptr) << c.szName;
        if (bGodRays)
        {
            // A strength of 0.5 reaches tone mapping as an intensity of 4.
            EXPECT_FLOAT_EQ(c.fStrength * 8.0f, pxData->m_fGodRayIntensity) << c.szName;
        }
    }
}

// Both effects are on in each mode, so a missing image is the mode's doing. Wireframe differs from
// the other two: its passes are recorded and only the images are withheld.
TEST_F(Tolva_Apple_PreToneMappingFSFXTest, WireframeXRayAndTheSwitchLeaveTheImagesOut)
{
    enum class Mode
    {
        kWireframe,
        kXRay,
        kSwitchedOff,
    };
    for (Mode const eMode : {Mode::kWireframe, Mode::kXRay, Mode::kSwitchedOff})
    {
        SetEffects(true, 2, true);
        Tolva_Render::SetWireframe(eMode == Mode::kWireframe);
        Tolva_Visibility_System::s_bXRayMode = eMode == Mode::kXRay;
        // Exactly one of the three conditions holds in each round, as the others are set back to
        // normal here.
        Tolva_Render::SetSystemEnabled(PTM::kuSystemSwitch, eMode != Mode::kSwitchedOff);
        size_t const uBefore = Bucket(PTM::kuRenderOrder);
        // Seven passes are one bloom pass, two blur pairs of two, and two for the god rays: 1 + 4
        // + 2.
        PTM::Render();
        // Wireframe still draws both effects; the others draw nothing.
        EXPECT_EQ(eMode == Mode::kWireframe ? 7u : 0u, Bucket(PTM::kuRenderOrder) - uBefore)
            << static_cast<int>(eMode);
        Tolva_RUVO_HDRRenderData const* const pxData = PTM::Platform_GetRenderData();
        EXPECT_EQ(nullptr, pxData->m_pxBloomTexture) << static_cast<int>(eMode);
        EXPECT_EQ(nullptr, pxData->m_pxGodRayTexture) << static_cast<int>(eMode);
        // These switches are global and would reach later tests. The checks above are all EXPECT,
        // which carry on after a failure, so the switches are restored either way.
        Tolva_Render::SetWireframe(false);
        Tolva_Visibility_System::s_bXRayMode = false;
        Tolva_Render::SetSystemEnabled(PTM::kuSystemSwitch, true);
    }
}

TEST_F(Tolva_Apple_PreToneMappingFSFXTest, AResetEmptiesTheImages)
{
    // Both effects are on and rendered first, so the reset has something to clear.
    SetEffects(true, 1, true);
    PTM::Render();
    PTM::Reset();
    EXPECT_FALSE(PTM::IsBloomEnabled());
    EXPECT_FALSE(PTM::IsGodRaysEnabled());
    Tolva_RUVO_HDRRenderData const* const pxData = PTM::Platform_GetRenderData();
    EXPECT_EQ(nullptr, pxData->m_pxBloomTexture);
    EXPECT_EQ(nullptr, pxData->m_pxGodRayTexture);
}
// Follows the god-ray image through the special effects' two stages into tone mapping by counting
// the textures bound there.
TEST_F(Tolva_Apple_PreToneMappingFSFXTest, ToneMappingReadsTheGodRaysOfTheFrame)
{
    // The pipelines are registered before tone mapping is initialised and used.
    for (uint32_t const uHash : Tolva_ToneMapping::kauPipelineHashes)
        ASSERT_TRUE(Tolva_RUVO_Graphics_TestSupport::RegisterTestPipeline(uHash)) << uHash;
    Tolva_ToneMapping::Initialise();
    // The tone-map downsample reads the lit image and the bloom image (or a
    // blank), and the god-ray image only when there is one: the special
    // effects' stage takes the god rays from the sun, here straight ahead.
    Tolva_Photon xSun;
    xSun.m_xOrientation.m[8] = -1.0f;
    for (bool const bGodRays : {false, true})
    {
        // Bloom is off in both rounds, so the blank takes its place and the count changes with the
        // god rays alone.
        SetEffects(false, 0, bGodRays);
        Tolva_ProceduralSky::Test_SetPhoton(bGodRays ? &xSun : nullptr);
        Tolva_SpecialFX_System::RenderPreToneMap();
        size_t const uBefore = Bucket(Tolva_ToneMapping::kuRenderOrder);
        Tolva_SpecialFX_System::ApplyToneMapping();
        auto const& rxBucket = Tolva_RUVO::GetInterface()->GetBucket(Tolva_ToneMapping::kuRenderOrder);
        // Makes sure a command list was added before the first new one, the downsample, is
        // indexed.
        ASSERT_LT(uBefore, rxBucket.size());
        size_t uTextures = 0;
        for (MTL::Command const& rx : rxBucket[uBefore]->GetMTLCommandBuffer()->StandIn_Commands())
            uTextures += rx.eKind == MTL::CommandKind::SetFragmentTexture ? 1 : 0;
        // Lit image and blank make two; the god rays add the third.
        EXPECT_EQ(bGodRays ? 3u : 2u, uTextures);
    }
    // The sky was given the address of the local xSun, so the pointer is cleared before xSun goes
    // out of scope.
    Tolva_ProceduralSky::Test_SetPhoton(nullptr);
    Tolva_ToneMapping::Shutdown();
}

TEST_F(Tolva_Apple_PreToneMappingFSFXTest, TheResizablePoolCountsTheEffectTargets)
{
    uint64_t const uEffects = PTM::CalculateRenderTargetMemoryUsage(*m_pxDevice);
    EXPECT_GT(uEffects, 0u);
    // Works out the pool size again before the constant is read at the end.
    m_pxDevice->CalculateViewportDependentRenderTargetPoolSize();
    uint64_t const uOcclusion = Tolva_AmbientOcclusion::CalculateRenderTargetMemoryUsage(*m_pxDevice);
    EXPECT_GT(uOcclusion, 0u);
    // The sum must match to the byte, so a new user of this pool has to be added here as well as
    // in the device. The first term is widened so that the addition is done in 64 bits.
    EXPECT_EQ(uint64_t{Tolva_RUVO_Graphics::CalculateRenderTargetMemoryUsage(*m_pxDevice)} +
                  Tolva_ToneMapping::CalculateViewportDependentRenderTargetMemoryUsage(*m_pxDevice) + uEffects +
                  uOcclusion + Tolva_FSFX_Component_Bokeh::CalculateRenderTargetMemoryUsage(*m_pxDevice) +
                  Tolva_FSFX_Component_SM30_MotionBlur::CalculateRenderTargetMemoryUsage(*m_pxDevice) +
                  Tolva_FSFX_Component_SM30_Bloom::CalculateRenderTargetMemoryUsage(*m_pxDevice),
              mtl::CONSTANTS::AlignedViewportDependentRenderTargetPoolSize);
}
}  // namespace Tolva_Apple_PreToneMappingFSFX_Test
