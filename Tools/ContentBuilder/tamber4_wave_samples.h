#pragma once
// The sample mission's wave of soldiers, written into
// samples/sample_level.tlx:
//
//   "ENTI"  the spawn manager's spawn-point container (class 0x803B, guid
//           Tamber4_SpawnSamples::kuContainerGuid, server half only),
//           switched off: a box round the two spawn points behind the
//           pyramid (Tamber4_SpawningSamples), which it gathers as its
//           infantry points as the level loads
//
// AddWave puts into the mission's wave block, which the defend timeline sends
// just after the defence starts, the container's switch-on and a
// reinforcement call to the spawn manager: the manager's records spawn their
// soldiers there (the world
// report's "Spawn managers:" line counts them). The call the level sends at
// 2 s finds the container off and spawns nothing.
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;
class Tolva_StaticMessageBlock;

namespace Tamber4_WaveSamples
{
constexpr unsigned int kuContainerVersion = 1004;
constexpr unsigned int kuEntities = 1;
// The box round the spawn points: min x, max x, min y, max y, min z, max z.
constexpr float kafContainerBox[6] = {-8.0f, 8.0f, -3.0f, 1.0f, 10.0f, 14.0f};

void Write(Tolva_Chunk_Stream& out);
void AddWave(Tolva_StaticMessageBlock& rxBlock);
} // namespace Tamber4_WaveSamples
