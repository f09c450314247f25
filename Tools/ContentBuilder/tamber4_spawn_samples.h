#pragma once
// The sample level's reinforcement markup, written into
// samples/sample_level.tlx:
//
//   "ENTI"  a spawn manager (class 0x803A, guid kuManagerGuid, server half
//           only) with two spawn records for one player: two soldiers of
//           category 0 and one of category 2 at the container
//           kuContainerGuid (none is placed yet, so nothing spawns); its
//           brain is made when it is created and runs the single-player
//           tree (Tamber4_SpawnRequestSamples)
//   "ENTI"  a relay tower (class 0x803C, guid kuTowerGuid, server half
//           only), switched on, serving a 10 m box on the floor in front of
//           the start; it has no prop
//
// Both run in the entities' update; the manager's brain ticks with the
// other brains.
//
// Threads: the builder's main thread.
class Tolva_Bounding_Box;
class Tolva_Chunk_Stream;

namespace Tamber4_SpawnSamples
{
constexpr unsigned int kuManagerGuid = 5701u;
constexpr unsigned int kuTowerGuid = 5702u;
constexpr unsigned int kuContainerGuid = 5703u;
constexpr unsigned int kuEntities = 2;
constexpr unsigned int kuBrains = 1;

void Write(Tolva_Chunk_Stream& out);
// A relay tower as above (switched on, no prop) serving the box.
void WriteRelayTower(Tolva_Chunk_Stream& out, unsigned int uGuid, Tolva_Bounding_Box const& rxArea);
// Reads the two entity records' first words back from the written level;
// the number of failures (a console line).
int Check();
} // namespace Tamber4_SpawnSamples
