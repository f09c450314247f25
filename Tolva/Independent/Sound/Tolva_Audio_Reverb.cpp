/*
 * Supplies the default reverb and mixes two reverbs into a third. The blending constructor passes
 * one fT to LogBlend or LinearBlend field by field, and both stop at the end values when fT lies
 * outside 0 to 1, so nothing is extrapolated. The one object kept between calls is the constant
 * reference reverb.
 */
#include "Tolva/Independent/Sound/Tolva_Audio_Reverb.h"

#include <algorithm>
#include <cmath>

Tolva_Audio_Reverb const& Tolva_Audio_Reverb::GetReferenceReverb()
{
    static Tolva_Audio_Reverb const s_xReferenceReverb;
    return s_xReferenceReverb;
}

float Tolva_Audio_Reverb::LinearBlend(float fA, float fB, float fT)
{
    if (fT <= 0.0f || fA == fB)
        return fA;
    if (fT >= 1.0f)
        return fB;
    return fA * (1.0f - fT) + fB * fT;
}

int Tolva_Audio_Reverb::LogBlend(int iX, int iY, float fT)
{
    if (iX == iY)
        return iX;
    double fLo = std::min(iX, iY);
    double fHi = std::max(iX, iY);
    // fF runs from the lower value up to the higher, so fT is turned round when iY is the lower.
    double fF = iY > iX ? fT : 1.0 - fT;
    // A logarithm can't cross 0, so the linear position picks one side and is restated as a
    // fraction of it. From -100 to 300 at 0.5 the position is 100, fLo becomes 0 and fF 1/3, and
    // the result is 5.
    if (fLo < 0.0 && fHi > 0.0)
    {
        double const fG = fLo + (fHi - fLo) * fF;
        if (fF > -fLo / (fHi - fLo))
        {
            fLo = 0.0;
            fF = fG / fHi;
        }
        else
        {
            fHi = 0.0;
            fF = 1.0 - fG / fLo;
        }
    }
    auto const fnBlend = [](double fU, double fV, double fS) {
        if (fS <= 0.0 || fU == fV)
            return fU;
        if (fS >= 1.0)
            return fV;
        return fU + (fV - fU) * fS;
    };
    if (fLo >= 0.0)
    {
        double const fW = fnBlend(std::log10(fLo + 1.0), std::log10(fHi + 1.0), fF);
        return static_cast<int>(std::pow(10.0, fW)) - 1;
    }
    // Neither end is above 0 here, so the magnitudes are blended and the sign put back: -10000 to
    // 0 at 0.5 gives -99, where LinearBlend would give -5000.
    double const fW = fnBlend(std::log10(-fHi + 1.0), std::log10(-fLo + 1.0), 1.0 - fF);
    return 1 - static_cast<int>(std::pow(10.0, fW));
}

Tolva_Audio_Reverb::Tolva_Audio_Reverb(Tolva_Audio_Reverb const* pxA, Tolva_Audio_Reverb const* pxB, float fT)
{
    if (!pxA || !pxB)
        return;
    m_iRoom = LogBlend(pxA->m_iRoom, pxB->m_iRoom, fT);
    m_iRoomHF = LogBlend(pxA->m_iRoomHF, pxB->m_iRoomHF, fT);
    m_fRoomRolloffFactor = LinearBlend(pxA->m_fRoomRolloffFactor, pxB->m_fRoomRolloffFactor, fT);
    m_fDecayTime = LinearBlend(pxA->m_fDecayTime, pxB->m_fDecayTime, fT);
    m_fDecayHFRatio = LinearBlend(pxA->m_fDecayHFRatio, pxB->m_fDecayHFRatio, fT);
    m_iReflections = LogBlend(pxA->m_iReflections, pxB->m_iReflections, fT);
    m_fReflectionsDelay = LinearBlend(pxA->m_fReflectionsDelay, pxB->m_fReflectionsDelay, fT);
    m_iReverb = static_cast<int>(LinearBlend(static_cast<float>(pxA->m_iReverb), static_cast<float>(pxB->m_iReverb), fT));
    m_fReverbDelay = LinearBlend(pxA->m_fReverbDelay, pxB->m_fReverbDelay, fT);
    m_fDiffusion = LinearBlend(pxA->m_fDiffusion, pxB->m_fDiffusion, fT);
    m_fDensity = LinearBlend(pxA->m_fDensity, pxB->m_fDensity, fT);
    m_fHFReference = LinearBlend(pxA->m_fHFReference, pxB->m_fHFReference, fT);
}
