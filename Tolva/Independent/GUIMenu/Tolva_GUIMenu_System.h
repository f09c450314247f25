#pragma once
// Tolva_GUIMenu_System: the registry of menu pages. Life-cycle entry points only; the system itself is still to be built here.

class Tolva_GUIMenu_System
{
public:
    static void Initialise() {}
    static void ResetRenderTargets() {}
    static void Reset() {}
    static void Shutdown() {}
};
