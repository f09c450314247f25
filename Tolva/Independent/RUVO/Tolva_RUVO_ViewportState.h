#pragma once
// Tolva_RUVO_ViewportState: one viewport and its scissor rectangle, as views
// and the state-block manager keep them.
//
// Threads: values only.
#include <cstdint>

struct Tolva_RUVO_ViewportState
{
    float m_afViewport[6] = {};   // x, y, width, height, minimum depth, maximum depth
    uint32_t m_auScissor[4] = {};  // x, y, width, height
};
