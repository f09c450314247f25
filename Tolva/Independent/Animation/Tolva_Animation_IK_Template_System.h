#pragma once
// Tolva_Animation_IK_Template_System: inverse-kinematics templates. Life-cycle entry points only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_Animation_IK_Template_System
{
public:
    static void Initialise() {}
    static void Shutdown() {}
};
