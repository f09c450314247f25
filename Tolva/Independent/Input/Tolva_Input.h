#pragma once
// Tolva_Input: static queries over all input devices. Life-cycle entry points only; the system itself is still to be built here.

class Tolva_Input
{
public:
    static void Initialise() {}
    static void Shutdown() {}
};
