#pragma once
// Tolva_Entity_System: the owner of all entity lists. Life-cycle entry points only; the system itself is still to be built here.

class Tolva_Entity_System
{
public:
    static void Initialise() {}
    static void Reset() {}
    static void Shutdown() {}
    // Frame steps; empty until the system is built.
    static void Render() {}
    static void BeginUpdate() {}
    static void UpdateThreadedFunctions() {}
    static void WaitForThreadedFunctions() {}
    static void Update() {}
    static void EndUpdate() {}
};
