#pragma once
// The sample level's looping sound events: the yard generator's hum, an
// endless positioned event culled beyond 40 m whose start-up intro plays
// first (flag 0x40), and the emitter in the sample level that plays it.
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;

namespace Tamber4_SoundEventSamples
{
char const* const kszGeneratorLoop = "yard_generator_loop";
char const* const kszGeneratorStart = "yard_generator_start";
// The sample level's yard generator: an ambient emitter that plays the loop.
constexpr unsigned int kuGeneratorPhonon = 12480u;
// Writes the samples and events into the level archive being written (after
// the mixer, whose "sfx" channel they use).
void Write(Tolva_Chunk_Stream& rxOut);
// Writes them and the generator's emitter (active at load, 40 m, at the
// yard's north side) into the sample level.
void WriteLevel(Tolva_Chunk_Stream& rxOut);
// Checks what they loaded; answers the number of failures.
int Check();
} // namespace Tamber4_SoundEventSamples
