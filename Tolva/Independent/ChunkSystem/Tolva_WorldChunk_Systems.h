#pragma once
// The systems a level archive's world chunks load into (resources, textures,
// texture animations, materials, cube-map volumes, projector tables, the
// shared archive, the current environment, the waypointing settings) with the world chunk kinds registered, for loading a level
// archive outside the engine's own start-up: the content builder's check, the
// world-chunk tests and fuzz harness. The engine brings the same systems up
// in its start-up stages instead.
//
// Threads: main thread only.

class Tolva_WorldChunk_Systems
{
public:
    // Initialises resources, texture management, texture animations and
    // materials and the environment, then registers the resource-file,
    // particle-effect, sky and start-position chunk kinds.
    static void Initialise();
    // Shuts the shared archive and every system above down, destroys every
    // resource bank and unregisters every chunk handler.
    static void Shutdown();
};
