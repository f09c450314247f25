// The values the full-screen effect passes compute: constants, pipeline
// choices and the bloom pass plan.
#include "Tolva/Independent/FSFX/Tolva_FSFX_Components.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Tolva_FSFX_Components_Test
{
using Bokeh = Tolva_FSFX_Component_Bokeh;
using Bloom = Tolva_FSFX_Component_SM30_Bloom;
using FishEye = Tolva_FSFX_Component_SM30_FishEye;
using RadialBlur = Tolva_FSFX_Component_RadialBlur;
using TextureBlend = Tolva_FSFX_Component_TextureBlend;
using ColourCorrection = Tolva_FSFX_Component_ColourCorrection;

TEST(Tolva_FSFX_BokehTest, FocusRangesExponentAndKernel)
{
    struct Case
    {
        char const* szName;
        float fNearStart, fNearEnd, fFarStart, fFarEnd, fExponent;
        // The two reciprocals are one over the width of the near and the far range. fUp and fDown
        // are ten to the power of the clamped exponent and of its negative, so their product is 1.
        float fNearRecip, fFarRecip, fUp, fDown;
    };
    // A width under 0.01 gives the reciprocal of 0.01, which is 100. In the second case the near
    // width is 0.005 and the far width is -1, and both end up there instead of giving a huge or
    // negative factor. In the third, 1 to 3 gives 1 / 2 = 0.5, 50 to 60 gives 1 / 10 = 0.1, and
    // the exponent 3 becomes 1, hence 10 and 0.1.
    Case const axCases[] = {
        {"defaults: near end = start", 0.0f, 0.0f, 50.0f, 65.0f, 0.4f, 100.0f, 1.0f / 15.0f, std::pow(10.0f, 0.4f),
         std::pow(10.0f, -0.4f)},
        {"ranges within 0.01 count as none", 2.0f, 2.005f, 10.0f, 9.0f, 0.0f, 100.0f, 100.0f, 1.0f, 1.0f},
        {"exponent clamped to 1", 1.0f, 3.0f, 50.0f, 60.0f, 3.0f, 0.5f, 0.1f, 10.0f, 0.1f},
        {"exponent clamped to -1", 1.0f, 3.0f, 50.0f, 60.0f, -2.0f, 0.5f, 0.1f, 0.1f, 10.0f},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        Bokeh::Params xParams;
        xParams.m_fNearFocusStart = c.fNearStart;
        xParams.m_fNearFocusEnd = c.fNearEnd;
        xParams.m_fFarFocusStart = c.fFarStart;
        xParams.m_fFarFocusEnd = c.fFarEnd;
        xParams.m_fBlurExponent = c.fExponent;
        float af[Bokeh::kuPixelConstants] = {};
        Bokeh::FillPixelConstants(xParams, 0.75f, 200.0f, 100.0f, 0.5f, 1000.0f, af);
        EXPECT_FLOAT_EQ(af[0], c.fNearStart);
        EXPECT_FLOAT_EQ(af[1], c.fNearRecip);
        EXPECT_FLOAT_EQ(af[2], c.fFarStart);
        EXPECT_FLOAT_EQ(af[3], c.fFarRecip);
        // The powers are compared with an absolute tolerance; the plain reciprocals around them
        // must match to within float rounding.
        EXPECT_NEAR(af[12], c.fUp, 1e-5f);
        EXPECT_NEAR(af[13], c.fDown, 1e-5f);
        EXPECT_FLOAT_EQ(af[10], 0.01f); // 1 / (200 x 0.5)
        EXPECT_FLOAT_EQ(af[11], 0.02f);
        EXPECT_FLOAT_EQ(af[15], 0.75f);
        EXPECT_FLOAT_EQ(af[16], 999.0f);
    }
    // Rotation 0: the first direction points straight down the screen's y,
    // the other two 120 degrees on; each scaled by r / 2 texels.
    Bokeh::Params xParams;
    xParams.m_fBlurRadius = 4.0f;
    float af[Bokeh::kuPixelConstants] = {};
    Bokeh::FillPixelConstants(xParams, 1.0f, 100.0f, 50.0f, 1.0f, 10.0f, af);
    // A radius of 4 gives 2 texels, and a texel is 1 / 100 = 0.01 wide and 1 / 50 = 0.02 high. The
    // offsets are therefore (0, -0.04), (-0.0173, 0.02) and (0.0173, 0.02), which add up to zero,
    // so the kernel does not shift the picture.
    float const afExpected[6] = {0.0f, -2.0f * 0.02f, -0.8660254f * 2.0f * 0.01f, 0.5f * 2.0f * 0.02f,
                                 0.8660254f * 2.0f * 0.01f, 0.5f * 2.0f * 0.02f};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(af[4 + i], afExpected[i], 1e-6f) << i;
}

TEST(Tolva_FSFX_BokehTest, PipelinesFollowThresholdFlagAndLens)
{
    Bokeh::Params xParams;
    EXPECT_EQ(0u, Bokeh::DownsamplePipeline(xParams));
    // 0.001 still counts as no threshold and 0.002 does not; the pair pins the switch between
    // pipelines 0 and 1 to that gap.
    xParams.m_fThreshold = 0.001f;
    EXPECT_EQ(0u, Bokeh::DownsamplePipeline(xParams));
    xParams.m_fThreshold = 0.002f;
    EXPECT_EQ(1u, Bokeh::DownsamplePipeline(xParams));
    // The apply pipeline is 6, plus 1 for the alternative flag, plus 2 when the second argument is
    // true: 6 + 1 + 2 = 9 with both. The pipelines must stay in this order for the sum to pick the
    // right one.
    EXPECT_EQ(6u, Bokeh::ApplyPipeline(xParams, false));
    EXPECT_EQ(8u, Bokeh::ApplyPipeline(xParams, true));
    xParams.m_bAlternativeApply = true;
    EXPECT_EQ(7u, Bokeh::ApplyPipeline(xParams, false));
    EXPECT_EQ(9u, Bokeh::ApplyPipeline(xParams, true));
}

TEST(Tolva_FSFX_BloomTest, BlurPlanCapsAtSixPairsAndGuardsTheKernel)
{
    struct Case
    {
        int iIterations, iKernel;
        uint32_t uPasses, uHorizontal;
    };
    // The pass count is twice the iterations after they are held to 0 to 6, so 8 iterations give
    // 12 passes and -3 give none. Where no pass is planned, uHorizontal is not compared with
    // anything.
    Case const axCases[] = {
        {0, 2, 0, 2}, {-3, 2, 0, 2}, {1, 2, 2, 2}, {6, 1, 12, 1}, {8, 3, 12, 3},
        // Kernels outside 1 to 3 use 2.
        {2, 0, 4, 2}, {2, 4, 4, 2}, {2, -1, 4, 2}, {1, 1000000, 2, 2},
    };
    for (Case const& c : axCases)
    {
        Bloom::Params xParams;
        xParams.m_iBlurIterations = c.iIterations;
        xParams.m_iBlurKernel = c.iKernel;
        Bloom::BlurPass ax[Bloom::kuMaxBlurPasses] = {};
        // A wrong count ends the test here, before the loop below relies on it to index the plan.
        ASSERT_EQ(c.uPasses, Bloom::PlanBlurPasses(xParams, ax)) << c.iIterations << " " << c.iKernel;
        for (uint32_t u = 0; u < c.uPasses; ++u)
        {
            // Even passes are horizontal and read target 0 into target 1; odd ones are vertical
            // and read 1 back into 0. As the passes come in pairs, the blurred picture ends in
            // target 0 whatever the number of iterations. The vertical pipeline lies 3 above the
            // horizontal one of the same kernel, so kernel 2 uses 2 and 5.
            bool const bVertical = u % 2 == 1;
            EXPECT_EQ(ax[u].m_uPipeline, c.uHorizontal + (bVertical ? 3u : 0u)) << u;
            EXPECT_EQ(ax[u].m_uSource, bVertical ? 1u : 0u) << u;
            EXPECT_EQ(ax[u].m_uTarget, bVertical ? 0u : 1u) << u;
        }
    }
}

TEST(Tolva_FSFX_TextureBlendTest, BlendModePicksPipelineAndAdditiveFlag)
{
    struct Case
    {
        int iMode;
        uint32_t uPipeline;
        float fFlag;
    };
    // Modes 1 and 2 map crosswise to pipelines 2 and 1, so the mode can't be used as the pipeline
    // index. Negative modes share pipeline 4, and 3 and above share pipeline 3, however large the
    // number.
    Case const axCases[] = {{-5, 4, 1.0f}, {-1, 4, 1.0f}, {0, 0, 0.0f}, {1, 2, 1.0f},
                            {2, 1, 1.0f},  {3, 3, 0.0f},  {7, 3, 0.0f}, {1 << 30, 3, 0.0f}};
    for (Case const& c : axCases)
    {
        EXPECT_EQ(c.uPipeline, TextureBlend::PipelineForBlendMode(c.iMode)) << c.iMode;
        TextureBlend::Params xParams;
        xParams.m_iBlendMode = c.iMode;
        xParams.m_fIntensityWeight = 0.5f;
        float af[3] = {};
        TextureBlend::FillPixelConstants(xParams, 0.5f, af);
        // The intensity weight times the intensity passed in: 0.5 x 0.5.
        EXPECT_FLOAT_EQ(0.25f, af[0]);
        EXPECT_FLOAT_EQ(c.fFlag, af[1]) << c.iMode;
        EXPECT_FLOAT_EQ(0.0f, af[2]);
    }
}

TEST(Tolva_FSFX_ColourCorrectionTest, SquaredStrengthPicksThePipeline)
{
    struct Case
    {
        float fStrength, fIntensity, fConstant;
        uint32_t uPipeline;
    };
    // The constant is the square of strength times intensity, with the intensity inside the
    // square: 2 x 0.25 = 0.5 gives 0.25, not 1. Squaring also drops the sign, so a strength of -2
    // gives 4. A constant of exactly 1 still takes pipeline 0.
    Case const axCases[] = {{1.0f, 1.0f, 1.0f, 0}, {0.5f, 1.0f, 0.25f, 1}, {2.0f, 0.25f, 0.25f, 1}, {-2.0f, 1.0f, 4.0f, 0}};
    for (Case const& c : axCases)
    {
        ColourCorrection::Params xParams;
        xParams.m_fStrength = c.fStrength;
        float const f = ColourCorrection::Constant(xParams, c.fIntensity);
        EXPECT_FLOAT_EQ(c.fConstant, f);
        EXPECT_EQ(c.uPipeline, ColourCorrection::Pipeline(f));
    }
}

TEST(Tolva_FSFX_FishEyeTest, PulseBetweenLowAndHigh)
{
    float const kfHalfPi = 1.5707963f;
    struct Case
    {
        char const* szName;
        bool bPulse;
        float fLow, fHigh, fThreshold, fTime, fExpected;
    };
    // With frequency 1, sine 1 at time pi/2, -1 at -pi/2, 0 at 0.
    Case const axCases[] = {
        {"no pulse", false, 0.0f, 1.0f, 0.0f, kfHalfPi, 0.5f},
        {"peak gives high", true, 0.2f, 0.8f, 0.0f, kfHalfPi, 0.8f * 0.5f},
        {"trough gives low", true, 0.2f, 0.8f, 0.0f, -kfHalfPi, 0.2f * 0.5f},
        {"middle blends", true, 0.2f, 0.8f, 0.0f, 0.0f, 0.5f * 0.5f},
        {"above the threshold rescaled", true, 0.0f, 1.0f, 0.5f, 0.5235988f, 0.5f * 0.5f},
        {"below the threshold is low", true, 0.3f, 1.0f, 0.6f, 0.0f, 0.3f * 0.5f},
        {"threshold 1 stays low", true, 0.3f, 1.0f, 1.0f, kfHalfPi, 0.3f * 0.5f},
        {"low equal to high", true, 0.7f, 0.7f, 0.0f, 0.0f, 0.7f * 0.5f},
    };
    for (Case const& c : axCases)
    {
        FishEye::Params xParams;
        xParams.m_uFlags = c.bPulse ? FishEye::kuFlagPulse : 0u;
        xParams.m_fPulseLow = c.fLow;
        xParams.m_fPulseHigh = c.fHigh;
        xParams.m_fPulseThreshold = c.fThreshold;
        EXPECT_NEAR(c.fExpected, FishEye::EffectiveIntensity(xParams, 0.5f, c.fTime), 1e-5f) << c.szName;
    }
    FishEye::Params xParams;
    float af[FishEye::kuPixelConstants] = {};
    FishEye::FillPixelConstants(xParams, 0.5f, af);
    // The fifth value is pi / 4, and the last two are the sine and the tangent of half of it, pi /
    // 8.
    float const afExpected[9] = {1.0f, 1.0f, 1.0f, 1.0f, 0.7853982f, 0.5f, 1.0f, 0.3826834f, 0.4142136f};
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(afExpected[i], af[i], 1e-5f) << i;
}

TEST(Tolva_FSFX_RadialBlurTest, TapWeightsAndScaledTaps)
{
    struct Case
    {
        float fWeight, fIntensity;
        float afExpected[4];
    };
    // Weight and intensity multiply into one blend between the untouched picture {1, 0, 0, 0} and
    // the full blur of the third case. 50 % at 0.5 is a quarter: the first tap is 1 - 0.25 x 0.75
    // = 0.8125 and the last 0.25 x 0.1875 = 0.046875. Each row adds up to 1, so the blur keeps the
    // brightness.
    Case const axCases[] = {{0.0f, 1.0f, {1.0f, 0.0f, 0.0f, 0.0f}},
                            {100.0f, 0.0f, {1.0f, 0.0f, 0.0f, 0.0f}},
                            {100.0f, 1.0f, {0.25f, 0.28125f, 0.28125f, 0.1875f}},
                            {50.0f, 0.5f, {0.8125f, 0.0703125f, 0.0703125f, 0.046875f}}};
    for (Case const& c : axCases)
    {
        RadialBlur::Params xParams;
        xParams.m_fWeightPercent = c.fWeight;
        float af[4] = {};
        RadialBlur::TapWeights(xParams, c.fIntensity, af);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(c.afExpected[i], af[i]) << c.fWeight << " " << c.fIntensity << " " << i;
    }
    // Strength 100 on a 400-pixel screen: taps scaled by 1 - 25 d / 200
    // about a centre at 40 % (x) and -20 % (y).
    RadialBlur::Params xParams;
    xParams.m_fStrength = 100.0f;
    xParams.m_fCentreX = 40.0f;
    xParams.m_fCentreY = -20.0f;
    for (bool const bVertical : {false, true})
    {
        // Four 4 x 4 matrices one after the other, 16 floats per tap. Elements 0 and 5 scale x and
        // y, and 12 and 13 move them.
        float af[64] = {};
        RadialBlur::TapMatrices(xParams, bVertical, 400.0f, af);
        uint32_t const uAxis = bVertical ? 1 : 0;
        float const fCentre = bVertical ? -0.2f : 0.4f;
        float const afDistance[4] = {0.0f, 1.0f, 3.0f, 5.0f};
        for (uint32_t k = 0; k < 4; ++k)
        {
            // The scales come to 1, 0.875, 0.625 and 0.375; the first tap samples the picture
            // unscaled.
            float const fScale = 1.0f - 25.0f * afDistance[k] / 200.0f;
            EXPECT_FLOAT_EQ(0.5f * fScale, af[16 * k + uAxis * 5]) << bVertical << k;
            EXPECT_FLOAT_EQ(0.5f, af[16 * k + (1 - uAxis) * 5]) << bVertical << k;
            // The matrix takes -1 to 1 to the 0 to 1 of a texture, and this offset keeps the blur
            // centre in place. For tap 1 in x it is 0.5 + 0.2 x 0.125 = 0.525, and at x = 0.4 the
            // result is 0.4375 x 0.4 + 0.525 = 0.7, the same as 0.5 x 0.4 + 0.5 without a blur.
            EXPECT_FLOAT_EQ(0.5f + 0.5f * fCentre * (1.0f - fScale), af[16 * k + 12 + uAxis]) << bVertical << k;
            EXPECT_FLOAT_EQ(0.5f, af[16 * k + 12 + (1 - uAxis)]) << bVertical << k;
            EXPECT_FLOAT_EQ(1.0f, af[16 * k + 15]);
        }
    }
}
} // namespace Tolva_FSFX_Components_Test
