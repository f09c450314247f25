#pragma once
// Tolva_RUVO_SurfaceCreateInfo: the description of a texture or render
// target (also the unit of render-target memory estimates).
//
// Threads: no shared state; any thread may use its own values (SetDRSIndex
// reads the scale table).
#include <cstdint>

#include "Tolva/Independent/RUVO/Tolva_RUVO_Format.h"

struct Tolva_RUVO_SurfaceCreateInfo
{
    // Creation flags.
    static constexpr uint32_t kuFlagShaderWrite = 0x02;
    static constexpr uint32_t kuFlagDynamicResolution = 0x40;
    static constexpr uint32_t kuFlagMemoryless = 0x100;

    Tolva_RUVO_Format m_xFormat;
    uint32_t m_uWidth = 0;
    uint32_t m_uHeight = 0;
    uint32_t m_uDepth = 1;
    // Render and depth targets sized by the geometry buffer (their memory
    // comes from the resolution-dependent target pool).
    bool m_bViewportDependent = false;
    uint32_t m_uCreationFlags = 0;
    uint32_t m_uMipCount = 1;
    uint32_t m_uDimension = 2;  // 1 one-dimensional, 2 two-dimensional, 3 volume, 5 cube array
    uint32_t m_uFaces = 1;
    uint32_t m_uOne = 1;
    uint32_t m_uArraySize = 1;
    uint32_t m_uInitialDataMultiplier = 0;
    uint64_t m_auReserved[2] = {0, 0};

    // Scales width and height by dynamic-resolution scale entry uIndex; 0
    // (the full resolution) changes nothing.
    void SetDRSIndex(uint32_t uIndex);
};
