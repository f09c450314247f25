#pragma once
// Metal stand-in: one recorded command as tests read it.
//
// Threads: any thread.
#include <cstdint>

#include "StandIn/Metal/MTL_CommandKind.h"
#include "StandIn/Metal/MTL_ScissorRect.h"
#include "StandIn/Metal/MTL_Viewport.h"

namespace MTL
{
struct Command
{
    Command(CommandKind eKindIn, uint64_t uA = 0, uint64_t uB = 0, uint64_t uC = 0, uint64_t uD = 0,
                     uint64_t uE = 0, uint64_t uF = 0, uint64_t uG = 0)
        : eKind(eKindIn), a(uA), b(uB), c(uC), d(uD), e(uE), f(uF), g(uG)
    {
    }
    CommandKind eKind;
    uint64_t a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, g = 0;
    void const* p0 = nullptr;
    void const* p1 = nullptr;
    float fa = 0.0f, fb = 0.0f, fc = 0.0f;
    Viewport xViewport;
    ScissorRect xScissor;
    int iEncoder = 0;  // which encoder of the buffer recorded it (in order of creation)
};
}  // namespace MTL
