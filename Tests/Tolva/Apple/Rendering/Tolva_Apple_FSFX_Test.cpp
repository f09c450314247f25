// Full-screen effect components on the device: the passes each submits at
// the effects' render order, the pipelines they use, the index limits and
// the post-processing pair they leave behind.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "StandIn/Metal/MTL_CommandBufferObject.h"
#include "Tests/Tolva/Apple/MTL/Tolva_RUVO_Graphics_TestSupport.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_VolumeTexture.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_Components.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_MotionBlur.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_PipelineManager.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/RUVO/Tolva_VolumeTexture_System.h"

namespace Tolva_Apple_FSFX_Test
{
using FSFX = Tolva_FSFX_Components;
using Bloom = Tolva_FSFX_Component_SM30_Bloom;
using ColourCorrection = Tolva_FSFX_Component_ColourCorrection;
using RadialBlur = Tolva_FSFX_Component_RadialBlur;
using TextureBlend = Tolva_FSFX_Component_TextureBlend;
using Bokeh = Tolva_FSFX_Component_Bokeh;
using FishEye = Tolva_FSFX_Component_SM30_FishEye;
using MotionBlur = Tolva_FSFX_Component_SM30_MotionBlur;

// Each test measures by difference: it notes the bucket size and the pair index, renders one
// component, then compares the pipeline states added since, by pointer and in order, with those it
// expects.
class Tolva_Apple_FSFXTest : public Tolva_RUVO_Graphics_TestSupport::GraphicsFixture
{
protected:
    void SetUp() override
    {
        // The order matters. The pipeline manager is initialised before anything is registered,
        // and the hashes are registered before the effects and the volume textures start up, so a
        // lookup made from there on can find them.
        GraphicsFixture::SetUp();
        Tolva_RUVO_PipelineManager::Initialise();
        std::vector<uint32_t> auHashes(std::begin(Bloom::kauPipelineHashes), std::end(Bloom::kauPipelineHashes));
        auHashes.insert(auHashes.end(), std::begin(TextureBlend::kauPipelineHashes),
                        std::end(TextureBlend::kauPipelineHashes));
        auHashes.insert(auHashes.end(), std::begin(ColourCorrection::kauPipelineHashes),
                        std::end(ColourCorrection::kauPipelineHashes));
        auHashes.push_back(RadialBlur::kuPipelineHash);
        // One registration a variant.
        auHashes.insert(auHashes.end(), {Bokeh::kuDownsampleHash, Bokeh::kuDownsampleHash, Bokeh::kuBlur0Hash,
                                         Bokeh::kuBlur1Hash, Bokeh::kuApplyHash, Bokeh::kuApplyHash,
                                         Bokeh::kuApplyHash, Bokeh::kuApplyHash, FishEye::kuPipelineHash,
                                         FishEye::kuPipelineHash, FishEye::kuPipelineHash});
        auHashes.insert(auHashes.end(), std::begin(MotionBlur::kauPipelineHashes), std::end(MotionBlur::kauPipelineHashes));
        // A failed registration leaves SetUp at once with the hash printed. Googletest then skips
        // the test body but still runs TearDown.
        for (uint32_t const uHash : auHashes)
            ASSERT_TRUE(Tolva_RUVO_Graphics_TestSupport::RegisterTestPipeline(uHash)) << uHash;
        FSFX::Platform_Initialise();
        Tolva_VolumeTexture_System::Platform_Initialise();
    }
    void TearDown() override
    {
        // Shuts down in the reverse of SetUp, so the pipeline manager outlives the effects that
        // use its pipelines.
        Tolva_VolumeTexture_System::Platform_Shutdown();
        FSFX::Platform_Shutdown();
        Tolva_RUVO_PipelineManager::Shutdown();
        GraphicsFixture::TearDown();
    }

    // uFirst is a bucket size taken earlier with Submitted(), so submissions made before that
    // moment are left out of the result.
    static std::vector<void const*> Pipelines(size_t uFirst)
    {
        return PipelinesSince(FSFX::kuRenderOrder, uFirst);
    }
    // The variant counts registrations of the same hash from 0. The apply hash of Bokeh is
    // registered four times in SetUp, which gives variants 0 to 3. A lookup that finds no pipeline
    // yields null instead of being dereferenced.
    static void const* State(uint32_t uHash, uint32_t uVariant = 0)
    {
        mtl::Pipeline const* const px = Tolva_RUVO::GetPipeline(uHash, uVariant);
        return px ? px->m_pxRenderPipelineState : nullptr;
    }
    static size_t Submitted() { return Bucket(FSFX::kuRenderOrder); }
    // Tells which image of the pair is current. One toggle changes the value and a second restores
    // it, so an equal value before and after means an even number of toggles, not necessarily
    // none.
    static uint32_t PairSetup() { return Tolva_RUVO_Graphics::GetCurrentPostProcessingSetup(); }
};

TEST_F(Tolva_Apple_FSFXTest, TextureBlendModePicksThePipelineAndTwoPerFrameDraw)
{
    struct Case
    {
        int iMode;
        unsigned int uIndex;
        int iPipeline; // -1: nothing drawn
    };
    // Modes 0, 2, 1 and 3 expect pipelines 0, 1, 2 and 3. Mode 7 shares pipeline 3 and mode -1
    // takes pipeline 4, so values outside the range still draw. Indices 2 and 5 draw nothing
    // whatever the mode, as only 0 and 1 are accepted.
    Case const axCases[] = {{0, 0, 0}, {1, 1, 2}, {2, 0, 1}, {3, 0, 3}, {7, 0, 3}, {-1, 1, 4}, {0, 2, -1}, {7, 5, -1}};
    for (Case const& c : axCases)
    {
        TextureBlend xBlend;
        xBlend.m_xParams.m_iBlendMode = c.iMode;
        // Taken afresh for each case, so that earlier cases in the loop are not counted again.
        size_t const uBefore = Submitted();
        uint32_t const uSetup = PairSetup();
        xBlend.Platform_Render(1.0f, c.uIndex);
        // The conditional evaluates only the branch it picks, so the hash array is never indexed
        // with -1.
        std::vector<void const*> const apxExpected =
            c.iPipeline < 0 ? std::vector<void const*>{}
                            : std::vector<void const*>{State(TextureBlend::kauPipelineHashes[c.iPipeline])};
        EXPECT_EQ(apxExpected, Pipelines(uBefore)) << c.iMode << " " << c.uIndex;
        EXPECT_EQ(uSetup, PairSetup()) << "blends onto the latest image without toggling";
    }
}

TEST_F(Tolva_Apple_FSFXTest, RadialBlurAtZeroIntensityRecordsNothing)
{
    RadialBlur xBlur;
    // Strength and weight are set well above zero, so the first render can be empty only because
    // of the zero intensity passed to it.
    xBlur.m_xParams.m_fStrength = 4.0f;
    xBlur.m_xParams.m_fWeightPercent = 50.0f;
    size_t const uBefore = Submitted();
    uint32_t const uSetup = PairSetup();
    xBlur.Platform_Render(0.0f, 0);
    EXPECT_EQ(uBefore, Submitted());
    EXPECT_EQ(uSetup, PairSetup());
    // The baseline from before the empty render still holds, since that render was just shown to
    // add nothing. Both passes use the same pipeline, hence the same state twice.
    xBlur.Platform_Render(0.5f, 0);
    void const* const pxState = State(RadialBlur::kuPipelineHash);
    EXPECT_EQ((std::vector<void const*>{pxState, pxState}), Pipelines(uBefore));
    EXPECT_EQ(uSetup, PairSetup()) << "two passes, each toggling once";
}

TEST_F(Tolva_Apple_FSFXTest, BloomDrawsAtMostSixBlurPairsAndCompositesInPlace)
{
    struct Case
    {
        int iIterations, iKernel;
        uint32_t uPairs, uHorizontal;
    };
    // Iterations are limited to six and a kernel of 9 falls back to 2. For {8, 3} the expected
    // list is pipeline 0, six pairs of pipelines 3 and 6, then the apply pipeline: 14 submissions
    // in all. With zero iterations only the first and last remain.
    Case const axCases[] = {{0, 2, 0, 2}, {1, 1, 1, 1}, {8, 3, 6, 3}, {2, 9, 2, 2}};
    for (Case const& c : axCases)
    {
        Bloom xBloom;
        xBloom.m_xParams.m_iBlurIterations = c.iIterations;
        xBloom.m_xParams.m_iBlurKernel = c.iKernel;
        size_t const uBefore = Submitted();
        uint32_t const uSetup = PairSetup();
        xBloom.Platform_Render(1.0f, 0);
        std::vector<void const*> apxExpected = {State(Bloom::kauPipelineHashes[0])};
        for (uint32_t u = 0; u < c.uPairs; ++u)
        {
            // The two halves of a blur pair lie three slots apart: kernels 1 to 3 start at slots 1
            // to 3 and finish at slots 4 to 6.
            apxExpected.push_back(State(Bloom::kauPipelineHashes[c.uHorizontal]));
            apxExpected.push_back(State(Bloom::kauPipelineHashes[c.uHorizontal + 3]));
        }
        apxExpected.push_back(State(Bloom::kauPipelineHashes[Bloom::kuApplyPipeline]));
        EXPECT_EQ(apxExpected, Pipelines(uBefore)) << c.iIterations << " " << c.iKernel;
        EXPECT_EQ(uSetup, PairSetup());
    }
}

TEST_F(Tolva_Apple_FSFXTest, ColourCorrectionNeedsItsTableAndKeepsToTwoPerFrame)
{
    // The header is five 32-bit words, low byte first. 0x42 is the hash that the cases look up,
    // and the three 16s match the 16 * 16 * 16 texels of four bytes appended next, which makes 20
    // + 16384 = 16404 bytes.
    std::vector<unsigned char> auc = {1, 0, 0, 0, 0x42, 0, 0, 0, 16, 0, 0, 0, 16, 0, 0, 0, 16, 0, 0, 0};
    auc.resize(auc.size() + 16 * 16 * 16 * 4, 0x80);
    Tolva_Chunk_Header xHeader;
    xHeader.m_uID = Tolva_Chunk_VolumeTextureData::kuID;
    Tolva_Chunk_Memory_Stream xIn(auc.data(), static_cast<unsigned int>(auc.size()));
    // The cases below depend on this table being loaded, so a failure here ends the test.
    ASSERT_TRUE(Tolva_Chunk_VolumeTextureData::Process(xHeader, xIn));
    struct Case
    {
        uint32_t uHash;
        float fStrength;
        unsigned int uIndex;
        int iPipeline; // -1: nothing drawn
    };
    // Half strength expects pipeline 1 and full strength pipeline 0. The last two cases draw
    // nothing for different reasons: index 2 is past the limit of two, and no table was loaded
    // under 0x43.
    Case const axCases[] = {{0x42, 0.5f, 0, 1}, {0x42, 1.0f, 1, 0}, {0x42, 1.0f, 2, -1}, {0x43, 1.0f, 0, -1}};
    for (Case const& c : axCases)
    {
        ColourCorrection xCorrection;
        xCorrection.m_xParams.m_uTableHash = c.uHash;
        xCorrection.m_xParams.m_fStrength = c.fStrength;
        size_t const uBefore = Submitted();
        uint32_t const uSetup = PairSetup();
        xCorrection.Platform_Render(1.0f, c.uIndex);
        std::vector<void const*> const apxExpected =
            c.iPipeline < 0 ? std::vector<void const*>{}
                            : std::vector<void const*>{State(ColourCorrection::kauPipelineHashes[c.iPipeline])};
        EXPECT_EQ(apxExpected, Pipelines(uBefore)) << c.uHash << " " << c.uIndex;
        // Compares two truths, so it checks both directions: a drawn case must change the current
        // image and a skipped one must leave it alone.
        EXPECT_EQ(c.iPipeline >= 0, uSetup != PairSetup()) << "a drawn correction is a new image";
    }
}
TEST_F(Tolva_Apple_FSFXTest, BokehRunsFourPassesAndPicksItsVariants)
{
    struct Case
    {
        float fThreshold;
        bool bAlternative;
        uint32_t uDownsampleVariant, uApplyVariant;
    };
    // Apply slots 6 to 9 are variants 1, 0, 3, 2 (no lens texture: 6 or 7).
    Case const axCases[] = {{0.0f, false, 0, 1}, {0.5f, true, 1, 0}};
    for (Case const& c : axCases)
    {
        Bokeh xBokeh;
        xBokeh.m_xParams.m_fThreshold = c.fThreshold;
        xBokeh.m_xParams.m_bAlternativeApply = c.bAlternative;
        size_t const uBefore = Submitted();
        uint32_t const uSetup = PairSetup();
        xBokeh.Platform_Render(1.0f, 0);
        // The passes are compared in order: downsample, the two blurs, then apply. Only the first
        // and last vary between the cases.
        std::vector<void const*> const apxExpected = {
            State(Bokeh::kuDownsampleHash, c.uDownsampleVariant), State(Bokeh::kuBlur0Hash),
            State(Bokeh::kuBlur1Hash), State(Bokeh::kuApplyHash, c.uApplyVariant)};
        EXPECT_EQ(apxExpected, Pipelines(uBefore)) << c.fThreshold;
        EXPECT_EQ(uSetup, PairSetup()) << "composites onto the buffer its first pass read";
    }
}

TEST_F(Tolva_Apple_FSFXTest, FishEyeDrawsItsVariantOnANewImage)
{
    // SetUp registers the fish-eye hash three times, so each of these values has a distinct state
    // to match.
    for (int const iVariant : {0, 1, 2})
    {
        FishEye xFishEye;
        xFishEye.m_xParams.m_iVariant = iVariant;
        size_t const uBefore = Submitted();
        uint32_t const uSetup = PairSetup();
        xFishEye.Platform_Render(1.0f, 0);
        EXPECT_EQ((std::vector<void const*>{State(FishEye::kuPipelineHash, static_cast<uint32_t>(iVariant))}),
                  Pipelines(uBefore));
        EXPECT_NE(uSetup, PairSetup());
    }
}
// The camera turned fYawDegrees about the vertical axis.
void TurnCamera(float fYawDegrees)
{
    float const fA = fYawDegrees * 3.14159265f / 180.0f;
    // The columns form a rotation about Y. At 0 degrees this is the identity; at 30 the first
    // column is about (0.866, 0, -0.5) and the third (0.5, 0, 0.866). The orientation stays on the
    // current camera until the next call.
    Tolva_Camera::GetCurrentCamera().m_xOrientation = Tolva_Matrix_3x3::FromColumns(
        Tolva_Vector_3(std::cos(fA), 0.0f, -std::sin(fA)), Tolva_Vector_3(0.0f, 1.0f, 0.0f),
        Tolva_Vector_3(std::sin(fA), 0.0f, std::cos(fA)));
}

TEST_F(Tolva_Apple_FSFXTest, MotionBlurDrawsOnlyWhenTheCameraMoves)
{
    // The test starts and stops motion blur itself, apart from the fixture's own initialisation of
    // the effects.
    MotionBlur::Platform_Initialise();
    MotionBlur xBlur;
    Tolva_GraphicsOptions::s_xCurrentOptions.m_bMotionBlur = true;
    TurnCamera(0.0f);
    // A still camera: nothing drawn, the pair untouched.
    size_t const uBefore = Submitted();
    uint32_t const uSetup = PairSetup();
    // Repeated renders with an unchanged orientation must all stay empty, the first one included.
    for (int i = 0; i < 4; ++i)
        xBlur.Platform_Render(1.0f, 0);
    EXPECT_EQ(uBefore, Submitted());
    EXPECT_EQ(uSetup, PairSetup());
    // Off in the options: nothing, however the camera turns.
    Tolva_GraphicsOptions::s_xCurrentOptions.m_bMotionBlur = false;
    // The turn is made while the option is off, and the camera is not turned again before the
    // render that must draw. The disabled render therefore must not take the new orientation as
    // the last one seen, or the 30 degrees would be lost.
    TurnCamera(30.0f);
    xBlur.Platform_Render(1.0f, 0);
    EXPECT_EQ(uBefore, Submitted());
    // A 30-degree turn: velocity map, downsample, three blurs and the apply pass on a new image.
    Tolva_GraphicsOptions::s_xCurrentOptions.m_bMotionBlur = true;
    xBlur.Platform_Render(1.0f, 0);
    void const* const pxBlur = State(MotionBlur::kauPipelineHashes[2]);
    // Pipeline order differs from slot order: the velocity map uses slot 1 and the downsample slot
    // 0, then slot 2 runs three times and slot 3 applies. The original baseline still serves
    // because nothing was submitted until now.
    EXPECT_EQ((std::vector<void const*>{State(MotionBlur::kauPipelineHashes[1]), State(MotionBlur::kauPipelineHashes[0]),
                                        pxBlur, pxBlur, pxBlur, State(MotionBlur::kauPipelineHashes[3])}),
              Pipelines(uBefore));
    EXPECT_NE(uSetup, PairSetup());
    MotionBlur::Platform_Shutdown();
    // The option is static and would carry over into later tests. The checks above are EXPECTs,
    // which do not leave the test, so this reset is reached even when one of them fails.
    Tolva_GraphicsOptions::s_xCurrentOptions.m_bMotionBlur = false;
}
} // namespace Tolva_Apple_FSFX_Test
