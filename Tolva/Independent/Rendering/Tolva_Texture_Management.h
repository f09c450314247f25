#pragma once
// Tolva_Texture_Management: managed textures. Life-cycle entry points only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_Texture_Management
{
public:
    static void Initialise() {}
    static void Reset() {}
    static void Shutdown() {}

    // Called by the resource system: a bank's creation makes its texture
    // reset group current; its destruction releases that group's textures.
    static void SetTextureResetGroup(unsigned int) {}
    static void Reset(int) {}
};
