#pragma once
// Tolva_DeferredDecals_System: decals drawn into the geometry buffer. Frame step only; the system itself is still to be built here.

class Tolva_DeferredDecals_System
{
public:
    // Frame step; empty until the system is built.
    static void Render() {}
};
