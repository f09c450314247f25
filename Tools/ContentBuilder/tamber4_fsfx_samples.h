#pragma once
// The full-screen effect samples of the level: the "night" template's bloom,
// a radial-blur template and a colour-correction template, written with the
// engine's own template writer.
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;
class Tolva_FSFX_Template;

namespace Tamber4_FSFXSamples
{
// The night grade's components (a bloom).
void AddNightComponents(Tolva_FSFX_Template& rxNight);
// The radial-blur and colour-correction templates.
void Write(Tolva_Chunk_Stream& rxOut);
// After the level has loaded: the number of failures (a console line each).
int Check(unsigned int uNightHash);
} // namespace Tamber4_FSFXSamples
