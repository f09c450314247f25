#pragma once
// Tolva_iOS_Audio: the audio output unit. Life-cycle entry points only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_iOS_Audio
{
public:
    static void OnApplicationWillResignActive() {}
    static void OnApplicationDidBecomeActive() {}
};
