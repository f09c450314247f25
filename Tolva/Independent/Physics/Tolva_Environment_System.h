#pragma once
// Tolva_Environment_System: the static environment collision mesh. Holds the
// current environment (its start-position table is filled by the level's
// start-position chunks) and the named environments a level asks for
// (CreateEnvironment). The collision mesh is Tolva_Physics_Environment's
// (loaded by "PHEN"); Reset and Shutdown empty it.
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
    // Destroys every environment.
    static void Shutdown();
    // The environment of that name, made when there is none yet; null for an
    // empty name. Environments live until Shutdown.
    static Tolva_Physics_Environment* CreateEnvironment(char const* szName);
    // Destroys the environment whose name hashes (Tolva_GetHashID) to
    // uNameHash; false when there is none. Destroying the current
    // environment leaves none current.
    static bool DestroyEnvironment(unsigned int uNameHash);

    // The environment in use; null before Initialise and after Shutdown.
    static Tolva_Physics_Environment* s_pxCurrentEnvironment;
};
