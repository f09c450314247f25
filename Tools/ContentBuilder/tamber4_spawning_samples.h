#pragma once
// The sample level's spawning markup, written into samples/sample_level.tlx:
//
//   "ENTI"  an infantry spawn controller (class 0x0059, guid 5711) driving
//           two spawn points (class 90, guids 5712 and 5713) at the
//           pyramid's back corners, facing the player's way; the controller
//           waits 5 s after a spawn once its one soldier is in play, and its
//           one entry names the sample soldier's blueprint
//
// The records are the game's (the builder writes the game's framing around
// the engine's records). Nothing sends them a spawn message yet; they load
// and the controller updates in "Update Entities".
//
// Threads: the builder's main thread.

class Tolva_Chunk_Stream;

namespace Tamber4_SpawningSamples
{
constexpr unsigned int kuControllerGuid = 5711u;
constexpr unsigned int kuSpawnPoints = 2;
constexpr unsigned int kauSpawnPointGuids[kuSpawnPoints] = {5712u, 5713u};
constexpr float kfRespawnDelay = 5.0f;
constexpr unsigned int kuEntities = 1 + kuSpawnPoints;

void Write(Tolva_Chunk_Stream& out);
// Reads the three records back from the written level; the number of failures.
int Check();
} // namespace Tamber4_SpawningSamples
