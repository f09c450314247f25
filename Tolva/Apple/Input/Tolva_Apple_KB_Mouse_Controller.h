#pragma once
// Tolva_Apple_KB_Mouse_Controller: the hardware keyboard and mouse. Life-cycle entry points only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_Apple_KB_Mouse_Controller
{
public:
    // Releases every held key.
    static void ResetKeyStates() {}
};
