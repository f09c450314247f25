#pragma once
// Tolva_Audio_Systems_Manager: brings the sound systems up and down in their
// order. So far the mixer and the sound-event store; the audio update and
// the other sound systems are still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_Audio_Systems_Manager
{
public:
    static void Initialise();
    static void Reset();
    static void Shutdown();
    // Frame steps: the mixer's update until the audio update exists.
    static void Update();
    static void WaitForUpdate() {}
};
