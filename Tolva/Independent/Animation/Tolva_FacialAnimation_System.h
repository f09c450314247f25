#pragma once
// Tolva_FacialAnimation_System: facial animation. Life-cycle entry points only; the system itself is still to be built here.

class Tolva_FacialAnimation_System
{
public:
    static void Initialise() {}
    static void Reset() {}
    static void Shutdown() {}
};
