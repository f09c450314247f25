/*
 * Maps a 0-1 time to an eased 0-1 position by integrating a speed that ramps up, holds and ramps
 * down.
 */
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Ease.h"

#include <algorithm>

float ModifyLerpForEaseInAndOut(float fT, float fA, float fB)
{
    if (!(fA > 0.0f) && !(fB > 0.0f))
        return std::clamp(fT, 0.0f, 1.0f);
    float const fM = 1.0f - (fA + fB);
    // Peak speed that makes the area under the speed curve exactly 1: with 0.25 and 0.25 it is 1 /
    // 0.75, or 4/3.
    float const fV = 1.0f / (fA * 0.5f + fM + fB * 0.5f);
    float const fInRate = fA > 0.0f ? fV / fA : 0.0f;
    float const fOutRate = fB > 0.0f ? fV / fB : 0.0f;
    float fOut = 0.0f;
    if (fT <= fA)
        fOut = fInRate * 0.5f * fT * fT;
    else if (fT < fA + fM)
    {
        float const fU = (fT - fA) / fM;
        float const fLo = fA * 0.5f * fA * fInRate;
        float const fHi = 1.0f - 0.5f * fB * fB * fOutRate;
        fOut = (fU <= 0.0f || fLo == fHi) ? fLo : (fU >= 1.0f ? fHi : fLo * (1.0f - fU) + fHi * fU);
    }
    else
        fOut = 1.0f - fOutRate * 0.5f * (1.0f - fT) * (1.0f - fT);
    return std::clamp(fOut, 0.0f, 1.0f);
}
