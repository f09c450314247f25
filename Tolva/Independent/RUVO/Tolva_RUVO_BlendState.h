#pragma once
// Tolva_RUVO_BlendState: the blend block of one colour target (6 bytes) in
// the renderer's factor and operation codes (factor 0 zero, 1 one, ...;
// operation 0 add). The default blends nothing: source one, destination
// zero, add, for colour and alpha.
//
// Threads: values only.
#include <cstdint>

struct Tolva_RUVO_BlendState
{
    uint8_t m_uSrcColour = 1;
    uint8_t m_uDstColour = 0;
    uint8_t m_uColourOp = 0;
    uint8_t m_uSrcAlpha = 1;
    uint8_t m_uDstAlpha = 0;
    uint8_t m_uAlphaOp = 0;
};
static_assert(sizeof(Tolva_RUVO_BlendState) == 6, "stored block");
