#pragma once
// Tolva_RUVO_RasterState: the raster block of the renderer's state records
// (20 bytes). Fill mode 1 is wireframe; cull mode 1 culls front faces, 2 back
// faces; winding 1 makes clockwise faces the front ones. The device layer
// reads neither the four switches nor anything beyond fill, cull, winding and
// the three depth-bias values.
//
// Threads: values only.
#include <cstdint>

struct Tolva_RUVO_RasterState
{
    uint8_t m_uFillMode = 0;
    uint8_t m_uCullMode = 0;
    uint8_t m_uWinding = 0;
    uint8_t m_auSwitches[4] = {1, 0, 0, 0};
    int32_t m_iDepthBias = 0;
    float m_fDepthBiasClamp = 0.0f;
    float m_fSlopeScaledDepthBias = 0.0f;
};
