#pragma once
// The world-dressing and sound set-up chunks of the level sample: attractors,
// coronas, decals, the environment, fog, the lighting solution, irradiance
// textures, instances, full-screen effects, the acoustic architecture, HRTF presets,
// parameter automation, DSP chains and the dynamic music.
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;

namespace Tamber4_WorldFxSamples
{
// Writes the chunks into the level archive being written (before its start
// positions: the environment chunk changes the current environment).
void WriteLevelChunks(Tolva_Chunk_Stream& rxOut);
// After the level has loaded: answers the number of failures (with a
// console line each).
int CheckLevelChunks();
// The "AUDA"/"ADAM" chunks of the yard's acoustic volumes, and the "engine"
// automation preset: written into the level sample and the sample level.
void WriteArchitecture(Tolva_Chunk_Stream& rxOut);
void WriteEnginePreset(Tolva_Chunk_Stream& rxOut);
} // namespace Tamber4_WorldFxSamples
