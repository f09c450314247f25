#pragma once
// Tolva_Sound_Random: the sound systems' own random generator. Sound events
// (their play draws, random and shuffled choices, play probability), voices'
// random spatial sources and dialogue events draw from it, never from the
// engine's shared generator: most of those draws are made inside the audio
// update, which runs as a task beside the main thread's frame, and draws
// from the shared generator there would take steps in whatever order the
// threads came, moving every later draw of the world. The shared sequence
// holds no sound draw, and what sound draws depends only on this generator.
//
//   float const fUnit = Tolva_Sound_Random::GetGenerator().GetUnitFloat();
//
// Seeding: the audio systems' start-up (Tolva_Audio_Systems_Manager::
// Initialise) seeds it from two steps of the shared generator. Start-up runs
// its systems one after the other while the main thread waits for it, so
// the seed comes at the same place in the shared sequence on every run of a
// seed. (The first audio update is no such place: the level's loading state
// runs it while the loader's thread builds the level's entities, whose
// constructors draw from the shared generator.)
//
// Threads: draws from any thread (the generator's own lock); the seeding
// where the audio systems start.
#include "Tolva/Independent/Core/Tolva_Random.h"

class Tolva_Sound_Random
{
public:
    static Tolva_RandomGenerator& GetGenerator() { return s_xGenerator; }
    // Two steps of the shared generator become this one's state.
    static void SeedFromShared();
    // Back to the generator's default start.
    static void Test_Reset();

private:
    static Tolva_RandomGenerator s_xGenerator;
};
