#pragma once
// Tolva_RUVO_LineRenderer: the debug line renderer behind Tolva_Render's
// line drawing. Debug lines are not drawn on this platform: every operation
// does nothing (a test may watch the lines handed in).
//
// Threads: the thread that drives rendering.
#include <cstdint>

class Tolva_Vector_2;
class Tolva_Vector_3;

class Tolva_RUVO_LineRenderer
{
public:
    static void Initialise() {}
    static void Shutdown() {}
    static void AddLine_Internal(Tolva_Vector_3 const&, Tolva_Vector_3 const&, uint32_t) {}
    static void AddLine(Tolva_Vector_3 const& xFrom, Tolva_Vector_3 const& xTo, uint32_t uColour)
    {
        if (s_pfnTestLineObserver)
            s_pfnTestLineObserver(xFrom, xTo, uColour);
    }
    static void AddLine(Tolva_Vector_2 const&, Tolva_Vector_2 const&, uint32_t) {}
    static void Flush() {}
    static void EndFrame() {}

    // Tests: called with every 3D line AddLine takes (null: none).
    static inline void (*s_pfnTestLineObserver)(Tolva_Vector_3 const&, Tolva_Vector_3 const&, uint32_t) = nullptr;
};
