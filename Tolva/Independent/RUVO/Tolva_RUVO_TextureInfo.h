#pragma once
// Tolva_RUVO_TextureInfo: the short form of a surface description kept with
// a texture and with a target's shader view.
//
// Threads: values only.
#include <cstdint>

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
    uint8_t m_uDynamicResolution = 0;  // the 0x40 creation flag

    static Tolva_RUVO_TextureInfo From(Tolva_RUVO_SurfaceCreateInfo const& xInfo)
    {
        Tolva_RUVO_TextureInfo x;
        x.m_uWidth = static_cast<uint16_t>(xInfo.m_uWidth);
        x.m_uHeight = static_cast<uint16_t>(xInfo.m_uHeight);
        x.m_uDepth = static_cast<uint16_t>(xInfo.m_uDepth);
        x.m_uArraySize = static_cast<uint16_t>(xInfo.m_uArraySize);
        x.m_uFaces = static_cast<uint16_t>(xInfo.m_uFaces);
        x.m_xFormat = xInfo.m_xFormat;
        x.m_uDimension = static_cast<uint16_t>(xInfo.m_uDimension);
        x.m_uMipCount = static_cast<uint8_t>(xInfo.m_uMipCount);
        x.m_uDynamicResolution =
            static_cast<uint8_t>(xInfo.m_uCreationFlags & Tolva_RUVO_SurfaceCreateInfo::kuFlagDynamicResolution);
        return x;
    }
};
