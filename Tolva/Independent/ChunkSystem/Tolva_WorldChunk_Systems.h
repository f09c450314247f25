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
    // Registers the chunk kinds whose owners have no life-cycle stage of
    // their own (resource files, particle effects, sky, start positions,
    // waypointing, reverb presets, movie subtitles, dialogue, file
    // information, fonts, menus, physics environments, the world audio
    // chunks); the engine's start-up registers them through this too.
    static void RegisterOwnerlessHandlers();
    // Shuts the shared archive and every system above down, destroys every
    // resource bank and unregisters every chunk handler.
    static void Shutdown();
};
