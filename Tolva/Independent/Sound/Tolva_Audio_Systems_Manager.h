#pragma once
// Tolva_Audio_Systems_Manager: brings the sound systems up and down in their
// order. So far the audio output (Tolva_Audio_System and the platform's
// voices), the mixer and the sound-event store; the other sound systems are
// still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_Audio_Systems_Manager
{
public:
    static void Initialise();
    static void Reset();
    static void Shutdown();
    // Frame steps: the mixer's update, then the voices' update.
    static void Update();
    static void WaitForUpdate() {}
};
