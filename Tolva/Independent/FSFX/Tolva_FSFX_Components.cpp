/*
 * Turns effect parameters into the numbers the render passes use: pixel and vertex constants,
 * radial blur taps and the bloom blur plan. The functions keep no state; they read a Params plus
 * frame values and return a result or fill the caller's fixed-size array. The slot order written
 * is therefore the contract with whatever reads the arrays. For the fish eye, the pulse is worked
 * out first and its result passed in as the effective intensity.
 */
#include "Tolva/Independent/FSFX/Tolva_FSFX_Components.h"

#include <algorithm>
#include <cmath>

namespace Tolva_FSFX_Components_Local
{
namespace
{
constexpr float kfPi = 3.14159265358979f;

// 1 / range, or 100 for a range too short to divide by.
float ReciprocalRange(float fStart, float fEnd)
{
    float const fRange = fEnd - fStart;
    // The two branches meet at 100 when the range is 0.01. An end at or before the start also
    // gives 100, so the slope is never negative. The default far range, 50 to 65, gives 1/15.
    return fRange > 0.01f ? 1.0f / fRange : 100.0f;
}
} // namespace
} // namespace Tolva_FSFX_Components_Local

void Tolva_FSFX_Component_Bokeh::FillPixelConstants(Params const& rxParams, float fIntensity, float fHalfWidth,
                                                    float fHalfHeight, float fScale, float fFarClip,
                                                    float (&afOut)[kuPixelConstants])
{
    using namespace Tolva_FSFX_Components_Local;
    float const fTx = 1.0f / (fHalfWidth * fScale);
    float const fTy = 1.0f / (fHalfHeight * fScale);
    float const fHalfRadius = rxParams.m_fBlurRadius * 0.5f;
    afOut[0] = rxParams.m_fNearFocusStart;
    afOut[1] = ReciprocalRange(rxParams.m_fNearFocusStart, rxParams.m_fNearFocusEnd);
    afOut[2] = rxParams.m_fFarFocusStart;
    afOut[3] = ReciprocalRange(rxParams.m_fFarFocusStart, rxParams.m_fFarFocusEnd);
    // Three offsets 120 degrees apart, half the blur radius long, in texels. With rotation 0 and
    // radius 2 the first is (0, -fTy), the others about (-0.87 fTx, 0.5 fTy) and (0.87 fTx, 0.5
    // fTy).
    float const fBase = (rxParams.m_fKernelRotation + 90.0f) * kfPi / 180.0f;
    for (int k = 0; k < 3; ++k)
    {
        float const fTheta = fBase + static_cast<float>(k) * 2.0f * kfPi / 3.0f;
        afOut[4 + 2 * k] = std::cos(fTheta) * fHalfRadius * fTx;
        afOut[5 + 2 * k] = -std::sin(fTheta) * fHalfRadius * fTy;
    }
    afOut[10] = fTx;
    afOut[11] = fTy;
    // The clamp keeps slots 12 and 13, which are reciprocals, within 0.1 to 10.
    float const fExponent = std::clamp(rxParams.m_fBlurExponent, -1.0f, 1.0f);
    afOut[12] = std::pow(10.0f, fExponent);
    afOut[13] = std::pow(10.0f, -fExponent);
    afOut[14] = rxParams.m_fThreshold;
    afOut[15] = fIntensity;
    afOut[16] = fFarClip - 1.0f;
}

uint32_t Tolva_FSFX_Component_SM30_Bloom::PlanBlurPasses(Params const& rxParams, BlurPass (&axOut)[kuMaxBlurPasses])
{
    uint32_t const uKernel =
        rxParams.m_iBlurKernel >= 1 && rxParams.m_iBlurKernel <= 3 ? static_cast<uint32_t>(rxParams.m_iBlurKernel) : 2u;
    uint32_t uCount = 0;
    // An iteration appends two passes after one bounds check, which holds because kuMaxBlurPasses
    // is even; iterations past the sixth are dropped. Each pair reads buffer 0 and writes back to
    // it, so the result ends there. Kernel 2 gives {2, 0, 1} then {5, 1, 0}.
    for (int i = 0; i < rxParams.m_iBlurIterations && uCount < kuMaxBlurPasses; ++i)
    {
        axOut[uCount++] = {uKernel, 0, 1};
        axOut[uCount++] = {uKernel + 3, 1, 0};
    }
    return uCount;
}

float Tolva_FSFX_Component_SM30_FishEye::EffectiveIntensity(Params const& rxParams, float fIntensity, float fTime)
{
    if (!(rxParams.m_uFlags & kuFlagPulse))
        return fIntensity;
    float const fSine = std::sin(fTime * rxParams.m_fPulseFrequency) * 0.5f + 0.5f;
    float const fThreshold = rxParams.m_fPulseThreshold;
    // Rescales the part of the wave above the threshold to 0 to 1: threshold 0.5 and sine 0.75
    // give 0.5, halfway from low to high. A threshold of 1 skips the division by zero and stays at
    // low.
    float const fF =
        (std::max(fThreshold, fSine) - fThreshold) * (fThreshold == 1.0f ? 1.0f : 1.0f / (1.0f - fThreshold));
    float fValue = rxParams.m_fPulseLow;
    if (fF >= 1.0f)
        fValue = rxParams.m_fPulseHigh;
    else if (fF > 0.0f && rxParams.m_fPulseLow != rxParams.m_fPulseHigh)
        fValue = rxParams.m_fPulseLow * (1.0f - fF) + rxParams.m_fPulseHigh * fF;
    return fValue * fIntensity;
}

void Tolva_FSFX_Component_SM30_FishEye::FillPixelConstants(Params const& rxParams, float fEffectiveIntensity,
                                                          float (&afOut)[kuPixelConstants])
{
    float const* const afP = rxParams.m_afP;
    afOut[0] = afP[0];
    afOut[1] = afP[1];
    afOut[2] = 1.0f / afP[0];
    afOut[3] = 1.0f / afP[1];
    afOut[4] = afP[2] * 0.5f;
    afOut[5] = fEffectiveIntensity * afP[3];
    afOut[6] = 1.0f / std::tan(afP[2] * 0.5f);
    afOut[7] = std::sin(afP[2] * 0.25f);
    afOut[8] = std::tan(afP[2] * 0.25f);
    afOut[9] = afOut[10] = afOut[11] = 0.0f;
}

void Tolva_FSFX_Component_RadialBlur::TapWeights(Params const& rxParams, float fIntensity, float (&afOut)[4])
{
    // The four weights sum to 1, so brightness is kept. At 100 percent and intensity 1 the centre
    // has 0.25 and the rest share 0.75; at 0 percent only the centre tap counts.
    float const fA = 1.0f - 0.75f * fIntensity * rxParams.m_fWeightPercent / 100.0f;
    afOut[0] = fA;
    afOut[1] = (1.0f - fA) * 0.375f;
    afOut[2] = (1.0f - fA) * 0.375f;
    afOut[3] = (1.0f - fA) * 0.25f;
}

void Tolva_FSFX_Component_RadialBlur::TapMatrices(Params const& rxParams, bool bVertical, float fScreenHeight,
                                                  float (&afOut)[64])
{
    static constexpr float kafPlain[16] = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1, 0, 0.5f, 0.5f, 0, 1};
    static constexpr float kafDistances[3] = {1.0f, 3.0f, 5.0f};
    uint32_t const uAxis = bVertical ? 1u : 0u;
    float const fCentre = (bVertical ? rxParams.m_fCentreY : rxParams.m_fCentreX) / 100.0f;
    for (uint32_t k = 0; k < 4; ++k)
    {
        float* const pfMatrix = afOut + 16 * k;
        std::copy(kafPlain, kafPlain + 16, pfMatrix);
        if (k == 0)
            continue;
        float const fScale = 1.0f - rxParams.m_fStrength * 0.25f * kafDistances[k - 1] / (fScreenHeight * 0.5f);
        // Moves the scaled axis so that the blur centre samples the same texel in all four taps.
        // With strength 4 and height 1000 the outer scales are 0.998, 0.994 and 0.99. The other
        // axis stays plain, so a call blurs one direction.
        float const fShift = fCentre * (1.0f - fScale);
        pfMatrix[uAxis * 4 + uAxis] *= fScale;
        pfMatrix[12 + uAxis] += 0.5f * fShift;
    }
}

void Tolva_FSFX_Component_TextureBlend::FillPixelConstants(Params const& rxParams, float fIntensity, float (&afOut)[3])
{
    int const iMode = rxParams.m_iBlendMode;
    afOut[0] = rxParams.m_fIntensityWeight * fIntensity;
    // Set for the modes PipelineForBlendMode sends to add, multiply and subtract; clear for blend
    // (0) and replace (3 and up).
    afOut[1] = iMode == 1 || iMode == 2 || iMode < 0 ? 1.0f : 0.0f;
    afOut[2] = 0.0f;
}

void Tolva_FSFX_Component_TextureBlend::FillVertexConstants(Params const& rxParams, float fAspect, float (&afOut)[12])
{
    using namespace Tolva_FSFX_Components_Local;
    float const fAngle = rxParams.m_fRotation * kfPi / 180.0f;
    float const fScaleX = rxParams.m_afScale[0] * (rxParams.m_bAspectCorrection ? fAspect : 1.0f);
    float const fScaleY = rxParams.m_afScale[1];
    float const fC = std::cos(fAngle), fS = std::sin(fAngle);
    // Scale multiplies whole columns, so it acts after the rotation, and the negated offset in the
    // third row is not scaled.
    float const afValues[12] = {fC * fScaleX, -fS * fScaleY, 0.0f, 0.0f, fS * fScaleX, fC * fScaleY, 0.0f, 0.0f,
                                -rxParams.m_afOffset[0], -rxParams.m_afOffset[1], 1.0f, 0.0f};
    std::copy(afValues, afValues + 12, afOut);
}

void Tolva_FSFX_Component_Bokeh::FillVertexConstants(Params const& rxParams, float fAspect, float (&afOut)[4])
{
    // Params hold offset before scale; the output wants scale first.
    afOut[0] = rxParams.m_afLensTransform[2] * (rxParams.m_bLensAspectCorrection ? fAspect : 1.0f);
    afOut[1] = rxParams.m_afLensTransform[3];
    afOut[2] = rxParams.m_afLensTransform[0];
    afOut[3] = rxParams.m_afLensTransform[1];
}

void Tolva_FSFX_Component_SM30_FishEye::FillVertexConstants(Params const& rxParams, float fAspect,
                                                           float const (&afViewingArea)[4], float (&afOut)[16])
{
    float afLens[12] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f};
    // Without a lens texture the transform stays identity, whatever the lens fields hold.
    if (rxParams.m_iLensTexture >= 0)
    {
        afLens[0] = rxParams.m_afLensTransform[2] * (rxParams.m_bLensAspectCorrection ? fAspect : 1.0f);
        afLens[5] = rxParams.m_afLensTransform[3];
        afLens[8] = -rxParams.m_afLensTransform[0];
        afLens[9] = -rxParams.m_afLensTransform[1];
    }
    std::copy(afLens, afLens + 12, afOut);
    float const fRoot2 = std::sqrt(2.0f);
    // Dividing by root 2 puts the screen corners at distance 1 from the centre: a full area (0, 0,
    // 1, 1) starts at (-0.707, -0.707) and spans 1.414.
    afOut[12] = (afViewingArea[0] * 2.0f - 1.0f) / fRoot2;
    afOut[13] = (afViewingArea[1] * 2.0f - 1.0f) / fRoot2;
    afOut[14] = afViewingArea[2] * 2.0f / fRoot2;
    afOut[15] = afViewingArea[3] * 2.0f / fRoot2;
}
