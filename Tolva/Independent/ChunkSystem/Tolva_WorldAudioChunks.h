#pragma once
// Tolva_WorldAudioChunks: registers the level chunk kinds of the world's
// static dressing and of the sound set-up in one call (attractors, coronas,
// decals, the environment, fog, the lighting solution, irradiance textures,
// full-screen effects, the acoustic architecture, the HRTF presets, parameter
// automation, DSP chains and the dynamic music), and empties what they loaded.
//
// Threads: main thread only (start-up and shut-down).
class Tolva_WorldAudioChunks
{
public:
    static void RegisterHandlers();
    // Empties every holder these chunks fill.
    static void ResetLoadedData();
};
