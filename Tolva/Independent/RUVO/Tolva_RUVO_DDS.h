#pragma once
// Tolva_RUVO_DDS: formats of DDS texture files, from the DX10 header's DXGI
// value or from the legacy pixel-format record. Values this renderer has no
// format for (and unknown values) give format 0.
//
// Threads: any thread; the functions keep no state between calls.
#include <cstdint>

#include "Tolva/Independent/RUVO/Tolva_RUVO_Format.h"

// The legacy pixel-format record of a DDS header, as stored in the file.
struct Tolva_DDS_PixelFormat
{
    uint32_t m_uSize = 32;
    uint32_t m_uFlags = 0;
    uint32_t m_uFourCC = 0;
    uint32_t m_uRGBBitCount = 0;
    uint32_t m_uRBitMask = 0;
    uint32_t m_uGBitMask = 0;
    uint32_t m_uBBitMask = 0;
    uint32_t m_uABitMask = 0;

    static constexpr uint32_t kuFlagAlphaPixels = 0x1;
    static constexpr uint32_t kuFlagAlpha = 0x2;
    static constexpr uint32_t kuFlagFourCC = 0x4;
    static constexpr uint32_t kuFlagRGB = 0x40;
    static constexpr uint32_t kuFlagLuminance = 0x20000;
    static constexpr uint32_t MakeFourCC(char a, char b, char c, char d)
    {
        return static_cast<uint32_t>(static_cast<uint8_t>(a)) | static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8 |
               static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24;
    }
};

// The DXGI format numbers of the DX10 header extension.
using DDS_DXGI_FORMAT = uint32_t;

class Tolva_RUVO_DDS
{
public:
    static Tolva_RUVO_Format GetFormatFromDXGI(DDS_DXGI_FORMAT uFormat, bool bUnused = false);
    static Tolva_RUVO_Format GetFormatFromDDS(Tolva_DDS_PixelFormat const& xPixelFormat, bool bUnused = false);
};
