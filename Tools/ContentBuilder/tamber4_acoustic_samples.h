#pragma once
// The sample level's acoustic environment beyond the yard's volume:
//
//   AddVolumes (before the "AUDA" chunk is written): the yard's reverb
//       ("yard", kuYardReverb, send 0.8), a doorway volume (kuDoorVolume,
//       priority 150, a crossfade box of 4 x 6 x 4 m at the yard's east edge
//       whose linear share ramps the crossfade, its own ambience) and the
//       relationship yard-doorway (occlusion 0.4);
//   Write: the "RVBP" preset "yard"; an endless event "door_hum" of one
//       sample; the door phonon kuDoorPhonon (active at load, radius 24,
//       so the sample level's start hears it, endless) on a straight
//       spline along the doorway; and a sound
//       controller (server and client halves, guid kuDoorController) that
//       switches it;
//   WriteLevel: the same for the sample level the program runs: the door's
//       looping wave, the yard's and the doorway's volumes, the "engine"
//       automation preset and what Write writes;
//   Check: what loaded, and an instance of the level's "engine"
//       automation preset driven through a parameter sweep.
//
// Threads: the builder's main thread.
class Tolva_Audio_ArchitectureVolume;
class Tolva_Chunk_Stream;

namespace Tamber4_AcousticSamples
{
constexpr unsigned int kuDoorVolume = 11520u;
constexpr unsigned int kuDoorPhonon = 200050u;
constexpr unsigned int kuDoorController = 11521u;
char const* const kszYardReverb = "yard";
// The entities the sample level places: the door's sound controller.
constexpr unsigned int kuEntities = 1;

void AddVolumes(Tolva_Audio_ArchitectureVolume& rxYard);
void Write(Tolva_Chunk_Stream& rxOut);
void WriteLevel(Tolva_Chunk_Stream& rxOut);
// Checks what the level's chunks loaded; answers the number of failures.
int Check();
} // namespace Tamber4_AcousticSamples
