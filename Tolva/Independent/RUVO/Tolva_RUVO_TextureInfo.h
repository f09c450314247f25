#pragma once
// Tolva_RUVO_TextureInfo: the compact form of a surface description kept with
// a texture (and with a target's shader view): sizes, format, shape, mips.
//
// Threads: no shared state; any thread may use its own values.
#include <cstdint>

#include "Tolva/Independent/RUVO/Tolva_RUVO_Format.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"

struct Tolva_RUVO_TextureInfo
{
    uint16_t m_uWidth = 0;
    uint16_t m_uHeight = 0;
    uint16_t m_uDepth = 0;
    uint16_t m_uArraySize = 0;
    uint16_t m_uFaces = 0;
    Tolva_RUVO_Format m_xFormat;
    uint16_t m_uDimension = 0;
    uint8_t m_uMipCount = 0;
    // The description follows dynamic resolution (creation flag 0x40).
    uint8_t m_uDynamicResolution = 0;

    // The description's values; sides above 65,535 or more than 255 mips do
    // not fit (callers refuse such descriptions first).
    static Tolva_RUVO_TextureInfo FromSurface(Tolva_RUVO_SurfaceCreateInfo const& xInfo)
    {
        Tolva_RUVO_TextureInfo xOut;
        xOut.m_uWidth = static_cast<uint16_t>(xInfo.m_uWidth);
        xOut.m_uHeight = static_cast<uint16_t>(xInfo.m_uHeight);
        xOut.m_uDepth = static_cast<uint16_t>(xInfo.m_uDepth);
        xOut.m_uArraySize = static_cast<uint16_t>(xInfo.m_uArraySize);
        xOut.m_uFaces = static_cast<uint16_t>(xInfo.m_uFaces);
        xOut.m_xFormat = xInfo.m_xFormat;
        xOut.m_uDimension = static_cast<uint16_t>(xInfo.m_uDimension);
        xOut.m_uMipCount = static_cast<uint8_t>(xInfo.m_uMipCount);
        xOut.m_uDynamicResolution =
            (xInfo.m_uCreationFlags & Tolva_RUVO_SurfaceCreateInfo::kuFlagDynamicResolution) ? 1 : 0;
        return xOut;
    }
    // Whether a description fits this form.
    static bool Fits(Tolva_RUVO_SurfaceCreateInfo const& xInfo)
    {
        return xInfo.m_uWidth <= 0xFFFF && xInfo.m_uHeight <= 0xFFFF && xInfo.m_uDepth <= 0xFFFF &&
               xInfo.m_uArraySize <= 0xFFFF && xInfo.m_uFaces <= 0xFFFF && xInfo.m_uDimension <= 0xFFFF &&
               xInfo.m_uMipCount <= 0xFF;
    }
};
static_assert(sizeof(Tolva_RUVO_TextureInfo) == 16);
