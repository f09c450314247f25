#pragma once
// Tolva_Environment_System: the static environment collision mesh. Holds the
// current environment (its start-position table is filled by the level's
// start-position chunks); the collision mesh itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_Physics_Environment;

class Tolva_Environment_System
{
public:
    // Creates the current environment when there is none.
    static void Initialise();
    // Empties the current environment's start-position table.
    static void Reset();
    // Destroys the current environment.
    static void Shutdown();

    // The environment in use; null before Initialise and after Shutdown.
    static Tolva_Physics_Environment* s_pxCurrentEnvironment;
};
