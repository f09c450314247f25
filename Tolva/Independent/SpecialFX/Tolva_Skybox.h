#pragma once
// Tolva_Skybox: the sky box. Frame step only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_Skybox
{
public:
    // Frame step; empty until the system is built.
    static void Render() {}
};
