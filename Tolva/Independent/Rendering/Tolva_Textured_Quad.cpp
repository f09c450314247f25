/*
 * Turns raw source values into packed 32-bit pixels, one output word for each pixel, with the
 * mapping settings read from the quad's members. Source values are consumed strictly in order, so
 * a pixel that ends early must still step over its remaining channels.
 */
#include "Tolva/Independent/Rendering/Tolva_Textured_Quad.h"

#include <cstring>

bool Tolva_Textured_Quad::ConvertPixels(void const* pData, DATATYPE eType, uint32_t uWidth, uint32_t uHeight,
                                        uint8_t uChannels, uint32_t uMask, uint32_t* puPixels) const
{
    if (uChannels == 0 || uChannels > kuMaxChannels || !puPixels)
        return false;
    // Channel 0 lands in the low byte, so the mask's outer bytes swap: 0x0000FF keeps output bits
    // 0xFF0000.
    uint32_t const uChannelMask = (uMask & 0xFF00u) | ((uMask & 0xFF0000u) ? 0xFFu : 0u) |
                                  ((uMask & 0xFFu) ? 0xFF0000u : 0u);
    uint32_t const uAlphaBits = m_uAlpha << 24;
    auto const* const pBytes = static_cast<unsigned char const*>(pData);
    uint64_t uSource = 0;
    // Any other type reads as 0 but still advances.
    auto const fnRead = [&]() -> float {
        float fValue = 0.0f;
        if (eType == DATATYPE_FLOAT)
            std::memcpy(&fValue, pBytes + uSource * sizeof(float), sizeof(float));
        else if (eType == DATATYPE_BYTE)
            fValue = static_cast<float>(pBytes[uSource]);
        ++uSource;
        return fValue;
    };
    for (uint64_t uPixel = 0; uPixel < uint64_t(uWidth) * uHeight; ++uPixel)
    {
        uint32_t uSum = 0;
        bool bInverted = false;
        for (uint8_t uChannel = 0; uChannel < uChannels; ++uChannel)
        {
            float const fValue = fnRead();
            if (m_bInvert && fValue == 0.0f)
            {
                puPixels[uPixel] = uAlphaBits + m_uInvertColour;
                // The read has already advanced once: a zero in channel 1 of 4 skips 4 - 1 - 1 = 2
                // more values.
                uSource += uChannels - 1u - uChannel;
                bInverted = true;
                break;
            }
            float const fMapped = ((m_bInvert ? 1.0f / fValue : fValue) - m_fOffset) * m_fScale;
            // Truncated toward zero; out of range (and not a number) gives 255.
            int32_t iN = 255;
            if (fMapped > -1.0f && fMapped < 255.0f)
                iN = static_cast<int32_t>(fMapped);
            if (m_bComplement)
                iN ^= 0xFF;
            uSum += static_cast<uint32_t>(iN) << (8u * uChannel);
        }
        if (bInverted)
            continue;
        // Spreads one value to grey: 0x40 becomes 0x404040.
        if (uChannels == 1)
            uSum *= 0x010101u;
        puPixels[uPixel] = (uSum & uChannelMask) | uAlphaBits;
    }
    return true;
}
