#pragma once
// Tolva_GUIMenu_FMV_System: movies played from menus. Life-cycle entry points only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_GUIMenu_FMV_System
{
public:
    static void Reset() {}
};
