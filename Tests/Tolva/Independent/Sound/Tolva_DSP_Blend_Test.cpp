/*
 * Checks the numeric side of the sound effects: blends between parameter sets, biquad designs, the
 * small signal helpers and the chain that owns effects. Biquads are judged by their frequency
 * response, computed from the six coefficients, not by comparing coefficients with a table. The
 * helpers are fed one sample or block at a time at a rate of 1 kHz where a rate matters, so a
 * millisecond equals one update. The chain test covers ownership: copies must not share effects.
 */
#include "Tolva/Independent/Sound/Tolva_Audio_DSPChain.h"
#include "Tolva/Independent/Sound/Tolva_DSP_Helpers.h"
#include "Tolva/Independent/Sound/Tolva_DSP_Params.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

namespace tolva_dsp_blend_test
{
using Biquad = Tolva_DSP_Params_Biquad;

// |H| at f cycles per sample.
float Response(Biquad::Params const& rx, float fFrequency)
{
    // Coefficients 0 to 2 are the denominator and 3 to 5 the numerator, each in rising powers of
    // the one-sample delay. Doubles keep rounding small where terms nearly cancel, as at a notch.
    double const c[6] = {rx.m_afCoefficients[0], rx.m_afCoefficients[1], rx.m_afCoefficients[2],
                         rx.m_afCoefficients[3], rx.m_afCoefficients[4], rx.m_afCoefficients[5]};
    // At f = 0 this is 1 and at f = 0.5, half the sample rate, it is -1, so the tests at those
    // ends reduce to plain sums and alternating sums of the coefficients.
    std::complex<double> const z1 = std::polar(1.0, -2.0 * 3.14159265358979 * fFrequency);
    std::complex<double> const z2 = z1 * z1;
    return float(std::abs((c[3] + c[4] * z1 + c[5] * z2) / (c[0] + c[1] * z1 + c[2] * z2)));
}

TEST(Tolva_DSP_BlendTest, LimiterCompressorAndBiquadBlends)
{
    Tolva_DSP_Params_Limiter::Params const xA{{1.0f, 0.5f, 50.0f, 1.0f}};
    Tolva_DSP_Params_Limiter::Params const xB{{3.0f, 0.5f, 150.0f, 2.0f}};
    struct Case
    {
        // t is clamped to 0..1, so -1 gives exactly A and 7 exactly B. At 0.25 the third value is
        // 50 + 0.25 * 100 = 75.
        float fT;
        float afExpected[4];
    } const axCases[] = {
        {-1.0f, {1.0f, 0.5f, 50.0f, 1.0f}},
        {0.0f, {1.0f, 0.5f, 50.0f, 1.0f}},
        {0.25f, {1.5f, 0.5f, 75.0f, 1.25f}},
        {1.0f, {3.0f, 0.5f, 150.0f, 2.0f}},
        {7.0f, {3.0f, 0.5f, 150.0f, 2.0f}},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_DSP_Params_Limiter::Params xOut;
        Tolva_DSP_Params_Limiter::LerpParams(xA, xB, rxCase.fT, xOut);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(xOut.m_afValues[i], rxCase.afExpected[i]) << rxCase.fT << " " << i;
    }

    // The compressor's switch is b's whatever t is.
    Tolva_DSP_Params_Compressor::Params xOff = Tolva_DSP_Params_Compressor::GetUncompressedParams();
    xOff.m_bSwitch = false;
    for (float const fT : {0.0f, 0.5f, 1.0f})
    {
        Tolva_DSP_Params_Compressor::Params xOut;
        Tolva_DSP_Params_Compressor::LerpParams(Tolva_DSP_Params_Compressor::GetDefaultParams(), xOff, fT, xOut);
        EXPECT_FALSE(xOut.m_bSwitch) << fT;
        // Unlike the switch, the values do blend: at t = 0.5 this is 4 * 0.5 + 0.5 = 2.5. Value 0
        // is 0.5 on both sides and must not drift.
        EXPECT_FLOAT_EQ(xOut.m_afValues[1], 4.0f * (1.0f - fT) + fT); // p2: 4 to 1
        EXPECT_EQ(xOut.m_afValues[0], 0.5f);
    }

    // A flat biquad blended at t = 0 stays flat; halfway is the mean.
    Biquad::Params xFlat, xLow, xOut;
    Biquad::Calculate_FlatResponse(xFlat);
    Biquad::Calculate_Lowpass(xLow, 0.1f, 0.7071f);
    // Comparing with a default-constructed Params also pins down that the default is the flat
    // filter.
    Biquad::Calculate_InterpolatedCoeff(xOut, xFlat, xLow, 0.0f);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(xOut.m_afCoefficients[i], Biquad::Params{}.m_afCoefficients[i]);
    Biquad::Calculate_InterpolatedCoeff(xOut, xFlat, xLow, 0.5f);
    // Coefficient 3 of the flat filter is 1, so halfway is the mean of 1 and the lowpass's value.
    EXPECT_FLOAT_EQ(xOut.m_afCoefficients[3], 0.5f * (1.0f + xLow.m_afCoefficients[3]));
}

TEST(Tolva_DSP_BlendTest, CookbookResponses)
{
    float const fShelf = std::pow(10.0f, 6.0f / 20.0f); // +6 dB
    // 3 dB as a gain, about 1.413; its square, about 1.995, is what the peaking cases divide by.
    float const fH = std::pow(10.0f, 3.0f / 20.0f);
    struct Case
    {
        char const* szName;
        Biquad::Params xParams;
        float fAt;
        float fExpected;
    };
    std::vector<Case> axCases;
    // Designs the filter once and stores a copy for each pair of frequency and expected gain, so
    // one call can probe several points of the same response.
    auto const Add = [&axCases](char const* szName, auto const& rxMake, std::initializer_list<std::pair<float, float>> axAt) {
        Biquad::Params x;
        rxMake(x);
        for (auto const& rx : axAt)
            axCases.push_back({szName, x, rx.first, rx.second});
    };
    // At the cutoff, the gain of this design equals its Q, hence 0.7071 at 0.1; the highpass
    // mirrors it.
    Add("lowpass", [](Biquad::Params& x) { Biquad::Calculate_Lowpass(x, 0.1f, 0.7071f); },
        {{0.0f, 1.0f}, {0.5f, 0.0f}, {0.1f, 0.7071f}});
    Add("highpass", [](Biquad::Params& x) { Biquad::Calculate_Highpass(x, 0.1f, 0.7071f); },
        {{0.0f, 0.0f}, {0.5f, 1.0f}, {0.1f, 0.7071f}});
    Add("bandpass", [](Biquad::Params& x) { Biquad::Calculate_BandPass(x, 0.1f, 1.0f); }, {{0.0f, 0.0f}, {0.5f, 0.0f}});
    Add("bandstop", [](Biquad::Params& x) { Biquad::Calculate_BandStop(x, 0.1f, 1.0f); },
        {{0.0f, 1.0f}, {0.5f, 1.0f}, {0.1f, 0.0f}});
    Add("lowshelf", [](Biquad::Params& x) { Biquad::Calculate_Lowshelf(x, 0.05f, 1.0f, 6.0f); },
        {{0.0f, fShelf}, {0.5f, 1.0f}});
    Add("highshelf", [](Biquad::Params& x) { Biquad::Calculate_Highshelf(x, 0.05f, 1.0f, 6.0f); },
        {{0.0f, 1.0f}, {0.5f, fShelf}});
    // The whole response is scaled down by fH squared: away from the centre the gain is about
    // 0.501, and at 0.1 it is 4 / 1.995, about 2.005. The ratio between the two stays 4.
    Add("peaking", [](Biquad::Params& x) { Biquad::Calculate_BandPassPeaking(x, 0.1f, 1.0f, 4.0f, 3.0f); },
        {{0.0f, 1.0f / (fH * fH)}, {0.5f, 1.0f / (fH * fH)}, {0.1f, 4.0f / (fH * fH)}});
    Add("flat", [](Biquad::Params& x) { Biquad::Calculate_FlatResponse(x); }, {{0.0f, 1.0f}, {0.3f, 1.0f}});
    for (Case const& rxCase : axCases)
        EXPECT_NEAR(Response(rxCase.xParams, rxCase.fAt), rxCase.fExpected, 2e-3f) << rxCase.szName << " at " << rxCase.fAt;
}

TEST(Tolva_DSP_BlendTest, Helpers)
{
    // Envelope: attack 1 ms and release 10 ms at 1 kHz.
    Tolva_DSP_Helper_Envelope xEnvelope;
    // One millisecond is one update here, so the attack covers 1 - e^-1, about 0.632, of the step.
    // The release takes ten updates, so a single one multiplies by e^-0.1, giving about 0.572.
    xEnvelope.Setup(1.0f, 10.0f, 1000.0f);
    xEnvelope.Update(1.0f);
    EXPECT_NEAR(xEnvelope.Get(), 1.0f - std::exp(-1.0f), 1e-6f);
    xEnvelope.Update(0.0f);
    EXPECT_NEAR(xEnvelope.Get(), (1.0f - std::exp(-1.0f)) * std::exp(-0.1f), 1e-6f);

    // Peak hold: 10 ms hold at 1 kHz holds about ten updates, then releases.
    Tolva_DSP_Helper_PeakHold xPeak;
    xPeak.Setup(10.0f, 1.0f, 1000.0f);
    xPeak.Update(0.8f);
    // The peak and these nine make ten updates, still within the hold, so the value is exactly
    // 0.8. Four more pass the hold, and only a range is checked, since the release is still under
    // way.
    for (int i = 0; i < 9; ++i)
        xPeak.Update(0.1f);
    EXPECT_EQ(xPeak.Get(), 0.8f);
    for (int i = 0; i < 4; ++i)
        xPeak.Update(0.1f);
    EXPECT_LT(xPeak.Get(), 0.8f);
    EXPECT_GT(xPeak.Get(), 0.1f);

    // The enveloped peak hold's held peak drops to the input at once after
    // the hold; the output follows it through the envelope.
    Tolva_DSP_Helper_EnvelopedPeakHold xEnveloped;
    xEnveloped.Setup(1.0f, 1.0f, 5.0f, 1000.0f);
    xEnveloped.Update(1.0f);
    EXPECT_NEAR(xEnveloped.Get(), 1.0f - std::exp(-1.0f), 1e-6f);
    // Forty updates far outlast the longest time in the setup, 5 ms, so the output has settled on
    // the input.
    for (int i = 0; i < 40; ++i)
        xEnveloped.Update(0.25f);
    EXPECT_NEAR(xEnveloped.Get(), 0.25f, 1e-3f);

    // The meter settles at the mean of its (squared) input.
    Tolva_DSP_Helper_RMS xMeter;
    for (int i = 0; i < 40000; ++i)
        xMeter.Update(i % 2 ? 0.5f : 0.0f);
    // Inputs of 0 and 0.5 in turn average 0.25. GetRMS gives that mean without a square root,
    // which would read 0.5.
    EXPECT_NEAR(xMeter.GetRMS(), 0.25f, 2e-3f);

    // Back buffer: oldest first, and a push past the capacity keeps its last.
    Tolva_DSP_Helper_BackBuffer_Float xBuffer;
    EXPECT_FALSE(xBuffer.IsAllocated());
    xBuffer.Allocate(4);
    ASSERT_TRUE(xBuffer.IsAllocated());
    EXPECT_EQ(reinterpret_cast<uintptr_t>(xBuffer.GetSamples(4)) % 16, 0u);
    EXPECT_EQ(xBuffer.GetSamples(4)[0], 0.0f);
    float const afA[] = {1.0f, 2.0f, 3.0f};
    float const afB[] = {4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f};
    xBuffer.PushSamples(afA, 3);
    xBuffer.PushSamples(afA, 2);
    // Five samples went into four places, so the oldest 1 is gone. The four must lie in one
    // contiguous run, since callers read them through a plain pointer.
    EXPECT_EQ(std::vector<float>(xBuffer.GetSamples(4), xBuffer.GetSamples(4) + 4), (std::vector<float>{2, 3, 1, 2}));
    EXPECT_EQ(*xBuffer.GetSamples(1), 2.0f);
    xBuffer.PushSamples(afB, 6);
    // Asking for 9 from a buffer of 4 is limited to the 4 it holds, so the pointer starts at the
    // oldest, 6.
    EXPECT_EQ(std::vector<float>(xBuffer.GetSamples(9), xBuffer.GetSamples(9) + 4), (std::vector<float>{6, 7, 8, 9}));
    xBuffer.Deallocate();
    EXPECT_FALSE(xBuffer.IsAllocated());
    xBuffer.PushSamples(afA, 3); // nothing to push into
}
TEST(Tolva_DSP_BlendTest, ChainEffectsAddedCopiedAndCleared)
{
    Tolva_Audio_DSPChain xChain;
    ASSERT_NE(xChain.AddEffect(DSP_REVERB), nullptr);
    // An invalid type returns null and adds nothing; the size of 2 checked below confirms it.
    EXPECT_EQ(xChain.AddEffect(DSP_NUM_TYPES), nullptr);
    ASSERT_NE(xChain.AddEffect(DSP_DELAY), nullptr);
    ASSERT_EQ(xChain.m_xEffects.size(), 2u);
    EXPECT_FLOAT_EQ(xChain.m_xEffects[0]->GetFloat(0), 0.7f); // the reverb's defaults
    xChain.m_uNameHash = 77;
    // This is a self-assignment: an operator that cleared its effects before copying would lose
    // both of them.
    xChain = *&xChain;
    ASSERT_EQ(xChain.m_xEffects.size(), 2u);
    Tolva_Audio_DSPChain xCopy(xChain);
    // Changing the copy's delay must leave the original's at 100, which fails if the two chains
    // share effect objects.
    xCopy.m_xEffects[1]->SetFloat(0, 5.0f);
    EXPECT_EQ(xCopy.m_uNameHash, 77u);
    EXPECT_EQ(xCopy.m_xEffects[1]->GetType(), DSP_DELAY);
    EXPECT_FLOAT_EQ(xChain.m_xEffects[1]->GetFloat(0), 100.0f); // independent effects
    xChain.Clear();
    EXPECT_TRUE(xChain.m_xEffects.empty());
}
} // namespace tolva_dsp_blend_test
