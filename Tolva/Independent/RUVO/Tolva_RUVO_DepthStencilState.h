#pragma once
// Tolva_RUVO_DepthStencilState: the depth-stencil block of the renderer's
// state records, byte for byte (bytes 7 .. 15 are not used).
//
// Threads: values only.
#include <cstddef>
#include <cstdint>

struct Tolva_RUVO_DepthStencilState
{
    uint8_t m_uDepthTestEnable = 0;
    uint8_t m_uDepthWriteEnable = 0;
    uint8_t m_uDepthCompareFunction = 0;
    uint8_t m_uStencilEnable = 0;
    uint8_t m_uStencilReadMask = 0xFF;
    uint8_t m_uStencilWriteMask = 0xFF;
    uint8_t m_uDepthClipMode = 0;  // 0 clip, 1 clamp
    uint8_t m_auUnused[9] = {};
    uint8_t m_uFrontStencilFail = 0;
    uint8_t m_uFrontDepthStencilPass = 0;
    uint8_t m_uFrontDepthFail = 0;
    uint8_t m_uFrontStencilCompare = 0;
    uint8_t m_uStencilReference = 0;
    uint8_t m_uBackStencilFail = 0;
    uint8_t m_uBackDepthStencilPass = 0;
    uint8_t m_uBackDepthFail = 0;
    uint8_t m_uBackStencilCompare = 0;
};
static_assert(offsetof(Tolva_RUVO_DepthStencilState, m_uFrontStencilFail) == 16);
static_assert(offsetof(Tolva_RUVO_DepthStencilState, m_uStencilReference) == 20);
static_assert(offsetof(Tolva_RUVO_DepthStencilState, m_uBackStencilCompare) == 24);
