/*
 * Works out the sizes of the reduced reflection targets without creating any of them.
 * CalculateSizes scales the largest size, takes the reduction from ResolutionDivisor and fills one
 * width, height and mip count per dynamic-resolution scale. The scale table must be filled
 * beforehand, since its count and factors are read here.
 */
#include "Tolva/Independent/RUVO/Tolva_RUVO_SharedReflectionsBuffers.h"

#include <algorithm>
#include <cmath>

#include "Tolva/Independent/RUVO/Tolva_RUVO_DRS.h"

float Tolva_RUVO_SharedReflectionsBuffers::ResolutionDivisor(uint32_t uRenderHeight, uint32_t uResolutionSetting)
{
    float const fBase = uResolutionSetting == 1 ? 2.0f : 4.0f;
    // With base 2, 2160 lines give 4, while 720 lines give 1.33, which is raised back to 2.
    return std::max(fBase, fBase * static_cast<float>(uRenderHeight) / 1080.0f);
}

uint32_t Tolva_RUVO_SharedReflectionsBuffers::MipCount(uint32_t uWidth, uint32_t uHeight)
{
    uint32_t uSide = std::max(uWidth, uHeight);
    uint32_t uMips = 0;
    // A side of 1920 reaches 0 after 11 shifts, so it has 11 mips.
    for (; uSide != 0; uSide >>= 1)
        ++uMips;
    return uMips;
}

void Tolva_RUVO_SharedReflectionsBuffers::CalculateSizes(uint32_t uMaxWidth, uint32_t uMaxHeight, float fRenderScale,
                                                         Sizes& rxOut)
{
    // Clears entries past the scale count, so a reused rxOut keeps no old sizes.
    rxOut = Sizes{};
    // This platform always traces at the finer of the two resolutions.
    constexpr uint32_t kuResolutionSetting = 1;
    float const fWidth = static_cast<float>(static_cast<uint32_t>(static_cast<float>(uMaxWidth) * fRenderScale));
    float const fHeight = static_cast<float>(static_cast<uint32_t>(static_cast<float>(uMaxHeight) * fRenderScale));
    rxOut.m_fDivisor = ResolutionDivisor(static_cast<uint32_t>(fHeight), kuResolutionSetting);
    rxOut.m_uBaseWidth = static_cast<uint32_t>(std::lround(fWidth / rxOut.m_fDivisor));
    rxOut.m_uBaseHeight = static_cast<uint32_t>(std::lround(fHeight / rxOut.m_fDivisor));
    // The cap keeps the loop inside the fixed arrays.
    rxOut.m_uScaleCount = std::min(Tolva_RUVO_DRS::GetSettings().m_uScaleCount, kuMaxScales);
    for (uint32_t u = 0; u < rxOut.m_uScaleCount; ++u)
    {
        // Never below 1 x 1: the trace and mip constants divide by each side.
        auto const uW = static_cast<uint32_t>(static_cast<float>(rxOut.m_uBaseWidth) * Tolva_RUVO_DRS::GetScaleWidth(u));
        auto const uH = static_cast<uint32_t>(static_cast<float>(rxOut.m_uBaseHeight) * Tolva_RUVO_DRS::GetScaleHeight(u));
        rxOut.m_auWidths[u] = std::max(uW, 1u);
        rxOut.m_auHeights[u] = std::max(uH, 1u);
        rxOut.m_auMips[u] = MipCount(rxOut.m_auWidths[u], rxOut.m_auHeights[u]);
    }
}
