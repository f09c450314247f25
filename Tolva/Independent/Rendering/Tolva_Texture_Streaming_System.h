#pragma once
// Tolva_Texture_Streaming_System: texture streaming. Life-cycle entry points only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_Texture_Streaming_System
{
public:
    // Before the frame sequence is cleared.
    static void EarlyShutdown() {}
    // Unloads every streamed texture (the application went to the background).
    static void Test_UnloadAll() {}
    // Frame steps; empty until the system is built.
    static void Update() {}
    static void FinishUpdate() {}
};
