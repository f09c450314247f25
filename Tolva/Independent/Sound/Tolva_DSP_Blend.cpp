/*
 * Works out biquad coefficients and blends between two parameter sets. The filter designs share
 * one course: the frequency becomes an angle per sample, its sine together with a Q, bandwidth or
 * slope gives alpha, and Set stores six coefficients that are not divided by a0, so the code that
 * runs the filter has to allow for a0. The blends go field by field through Blend, which reads
 * both inputs before the output is written, so rxOut may be the same object as rxA or rxB. Nothing
 * is kept between calls.
 */
#include "Tolva/Independent/Sound/Tolva_DSP_Params.h"

#include <cmath>

namespace Tolva_DSP_Blend_Local
{
namespace
{
float Blend(float fA, float fB, float fT)
{
    // The ends hand back an input untouched, so t outside 0 to 1 cannot overshoot. The equality
    // test keeps a value that both sets share free of rounding.
    if (fT <= 0.0f || fA == fB)
        return fA;
    if (fT >= 1.0f)
        return fB;
    // With 2 and 4 at t = 0.25 this is 1.5 + 1 = 2.5.
    return fA * (1.0f - fT) + fB * fT;
}

// N is deduced from the arrays, so arrays of different lengths do not compile, and a value added
// to a Params array is blended with no change here.
template <unsigned int N>
void BlendAll(float const (&afA)[N], float const (&afB)[N], float fT, float (&afOut)[N])
{
    for (unsigned int u = 0; u < N; ++u)
        afOut[u] = Blend(afA[u], afB[u], fT);
}

constexpr float kfPi = 3.14159265358979f;
// Half of ln 2, because bandwidths are in octaves and an octave is a factor of 2.
constexpr float kfHalfLn2 = 0.3465736f;

// The bandwidth form of alpha.
float BandwidthAlpha(float fW0, float fSin, float fBandwidth)
{
    // fSin divides, so the frequency must lie strictly between 0 and 0.5. At 0.25, fW0 is about
    // 1.571 and fSin is 1, so one octave gives sinh(0.544), about 0.572.
    return fSin * std::sinh(kfHalfLn2 * fBandwidth * fW0 / fSin);
}

// Fixes the storage order with the a terms first. Records are read and written in this same order,
// so changing it here would break saved data.
void Set(Tolva_DSP_Params_Biquad::Params& rxOut, float fA0, float fA1, float fA2, float fB0, float fB1, float fB2)
{
    rxOut.m_afCoefficients[0] = fA0;
    rxOut.m_afCoefficients[1] = fA1;
    rxOut.m_afCoefficients[2] = fA2;
    rxOut.m_afCoefficients[3] = fB0;
    rxOut.m_afCoefficients[4] = fB1;
    rxOut.m_afCoefficients[5] = fB2;
}
} // namespace
} // namespace Tolva_DSP_Blend_Local

void Tolva_DSP_Params_Limiter::LerpParams(Params const& rxA, Params const& rxB, float fT, Params& rxOut)
{
    using namespace Tolva_DSP_Blend_Local;
    BlendAll(rxA.m_afValues, rxB.m_afValues, fT, rxOut.m_afValues);
}

void Tolva_DSP_Params_Compressor::LerpParams(Params const& rxA, Params const& rxB, float fT, Params& rxOut)
{
    using namespace Tolva_DSP_Blend_Local;
    BlendAll(rxA.m_afValues, rxB.m_afValues, fT, rxOut.m_afValues);
    // A bool has nothing in between, so b's switch applies even at t = 0, while the floats are
    // still a's.
    rxOut.m_bSwitch = rxB.m_bSwitch;
}

void Tolva_DSP_Params_Biquad::Calculate_InterpolatedCoeff(Params& rxOut, Params const& rxA, Params const& rxB, float fT)
{
    using namespace Tolva_DSP_Blend_Local;
    // a0 is blended like the rest. The stability conditions of a second-order filter are linear in
    // a0, a1 and a2, so two stable ends with positive a0 stay stable all the way between.
    BlendAll(rxA.m_afCoefficients, rxB.m_afCoefficients, fT, rxOut.m_afCoefficients);
}

void Tolva_DSP_Params_Biquad::Calculate_Lowpass(Params& rxOut, float fFrequency, float fQ)
{
    using namespace Tolva_DSP_Blend_Local;
    float const fW0 = 2.0f * kfPi * fFrequency;
    float const fCos = std::cos(fW0);
    // fQ divides, so it must not be 0; a larger Q means a smaller alpha and a sharper corner.
    float const fAlpha = std::sin(fW0) / (2.0f * fQ);
    // At frequency 0.25 and Q 0.5 the cosine is 0 and alpha 1, giving a = 2, 0, 0 and b = 0.5, 1,
    // 0.5. Both sum to 2, so a constant signal passes at gain 1.
    Set(rxOut, 1.0f + fAlpha, -2.0f * fCos, 1.0f - fAlpha, (1.0f - fCos) / 2.0f, 1.0f - fCos, (1.0f - fCos) / 2.0f);
}

void Tolva_DSP_Params_Biquad::Calculate_Highpass(Params& rxOut, float fFrequency, float fQ)
{
    using namespace Tolva_DSP_Blend_Local;
    float const fW0 = 2.0f * kfPi * fFrequency;
    float const fCos = std::cos(fW0);
    float const fAlpha = std::sin(fW0) / (2.0f * fQ);
    // The b terms sum to 0, which removes a constant signal, while the gain at half the sample
    // rate is 1.
    Set(rxOut, 1.0f + fAlpha, -2.0f * fCos, 1.0f - fAlpha, (1.0f + fCos) / 2.0f, -(1.0f + fCos), (1.0f + fCos) / 2.0f);
}

void Tolva_DSP_Params_Biquad::Calculate_BandPass(Params& rxOut, float fFrequency, float fBandwidth)
{
    using namespace Tolva_DSP_Blend_Local;
    float const fW0 = 2.0f * kfPi * fFrequency;
    float const fSin = std::sin(fW0);
    float const fCos = std::cos(fW0);
    float const fAlpha = BandwidthAlpha(fW0, fSin, fBandwidth);
    // With b1 at 0 and b2 the negative of b0, the gain is 0 both for a constant signal and at half
    // the sample rate.
    Set(rxOut, 1.0f + fAlpha, -2.0f * fCos, 1.0f - fAlpha, fSin / 2.0f, 0.0f, -fSin / 2.0f);
}

void Tolva_DSP_Params_Biquad::Calculate_BandStop(Params& rxOut, float fFrequency, float fBandwidth)
{
    using namespace Tolva_DSP_Blend_Local;
    float const fW0 = 2.0f * kfPi * fFrequency;
    float const fSin = std::sin(fW0);
    float const fCos = std::cos(fW0);
    float const fAlpha = BandwidthAlpha(fW0, fSin, fBandwidth);
    // The b terms are the a terms without alpha, so they cancel the centre frequency exactly and
    // leave a gain near 1 far from it.
    Set(rxOut, 1.0f + fAlpha, -2.0f * fCos, 1.0f - fAlpha, 1.0f, -2.0f * fCos, 1.0f);
}

void Tolva_DSP_Params_Biquad::Calculate_Lowshelf(Params& rxOut, float fFrequency, float fShelfSlope, float fGain)
{
    using namespace Tolva_DSP_Blend_Local;
    // Divided by 40 and not 20 because the low end comes out at fA squared. For 12 dB fA is about
    // 2.0 and the shelf gain about 3.98.
    float const fA = std::pow(10.0f, fGain / 40.0f);
    float const fW0 = 2.0f * kfPi * fFrequency;
    float const fCos = std::cos(fW0);
    // A slope of 1 makes the root sqrt(2) whatever the gain. Slopes above 0 and up to 1 keep its
    // argument at 2 or more; steeper ones with a large gain can make it negative.
    float const fAlpha = std::sin(fW0) / 2.0f * std::sqrt((fA + 1.0f / fA) * (1.0f / fShelfSlope - 1.0f) + 2.0f);
    float const fRoot = 2.0f * std::sqrt(fA) * fAlpha;
    Set(rxOut, (fA + 1.0f) + (fA - 1.0f) * fCos + fRoot, -2.0f * ((fA - 1.0f) + (fA + 1.0f) * fCos),
        (fA + 1.0f) + (fA - 1.0f) * fCos - fRoot, fA * ((fA + 1.0f) - (fA - 1.0f) * fCos + fRoot),
        2.0f * fA * ((fA - 1.0f) - (fA + 1.0f) * fCos), fA * ((fA + 1.0f) - (fA - 1.0f) * fCos - fRoot));
}

void Tolva_DSP_Params_Biquad::Calculate_Highshelf(Params& rxOut, float fFrequency, float fShelfSlope, float fGain)
{
    using namespace Tolva_DSP_Blend_Local;
    float const fA = std::pow(10.0f, fGain / 40.0f);
    float const fW0 = 2.0f * kfPi * fFrequency;
    float const fCos = std::cos(fW0);
    float const fAlpha = std::sin(fW0) / 2.0f * std::sqrt((fA + 1.0f / fA) * (1.0f / fShelfSlope - 1.0f) + 2.0f);
    float const fRoot = 2.0f * std::sqrt(fA) * fAlpha;
    // The low shelf mirrored in frequency: the cosine changes sign, and so do the middle terms a1
    // and b1. The gain is fA squared at half the sample rate and 1 for a constant signal.
    Set(rxOut, (fA + 1.0f) - (fA - 1.0f) * fCos + fRoot, 2.0f * ((fA - 1.0f) - (fA + 1.0f) * fCos),
        (fA + 1.0f) - (fA - 1.0f) * fCos - fRoot, fA * ((fA + 1.0f) + (fA - 1.0f) * fCos + fRoot),
        -2.0f * fA * ((fA - 1.0f) + (fA + 1.0f) * fCos), fA * ((fA + 1.0f) + (fA - 1.0f) * fCos - fRoot));
}

void Tolva_DSP_Params_Biquad::Calculate_BandPassPeaking(Params& rxOut, float fFrequency, float fBandwidth,
                                                         float fPeakFactor, float fGain)
{
    using namespace Tolva_DSP_Blend_Local;
    float const fW0 = 2.0f * kfPi * fFrequency;
    float const fSin = std::sin(fW0);
    float const fCos = std::cos(fW0);
    float const fAlpha = BandwidthAlpha(fW0, fSin, fBandwidth);
    float const fH = std::pow(10.0f, fGain / 20.0f);
    float const fH2 = fH * fH;
    // At the centre just the alpha terms remain, and their ratio is the peak factor. With 20 dB,
    // fH is 10 and the response away from the centre 0.01; a peak factor of 100 brings the centre
    // back to 1.
    Set(rxOut, 1.0f + fAlpha * fH, -2.0f * fCos, 1.0f - fAlpha * fH, (1.0f + fAlpha * fH * fPeakFactor) / fH2,
        -2.0f * fCos / fH2, (1.0f - fAlpha * fH * fPeakFactor) / fH2);
}
