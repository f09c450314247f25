#pragma once
// Tolva_GUI_System: the light GUI layer. Life-cycle entry points only; the system itself is still to be built here.

class Tolva_GUI_System
{
public:
    static void Initialise() {}
    static void Shutdown() {}
    // Frame steps; empty until the system is built.
    static void Render() {}
};
