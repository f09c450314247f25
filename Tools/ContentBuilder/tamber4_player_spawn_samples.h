#pragma once
// The sample level's player spawning content, written into
// samples/sample_level.tlx:
//
//   two start points (guids kuSlot0StartGuid, kuSlot1StartGuid), each with
//   a "StartPoint" blueprint naming its player slot and the player's actor
//   blueprint (ZT_Player_Manager::kuDefaultActorBlueprint): slot 0 stands where
//   the level's start position is (the local player's actor spawns there),
//   slot 1 a few metres to its right
//   "SpawnScore" blueprint "Default": the start-point scoring's tuning
//   a long-shot blueprint "SampleLongShots" with one table for every
//   difficulty: ranks at 50, 100 and 200 m (no mission names it yet: the
//   level list's mission blueprints are the game samples')
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;

namespace Tamber4_PlayerSpawnSamples
{
constexpr unsigned int kuSlot0StartGuid = 14000;
constexpr unsigned int kuSlot1StartGuid = 14001;
// The level entities written: the two start points.
constexpr unsigned int kuEntities = 2;
constexpr float kafSlot0Start[3] = {0.0f, -1.7f, -14.0f};
constexpr float kafSlot1Start[3] = {4.0f, -1.7f, -14.0f};

void Write(Tolva_Chunk_Stream& out);
} // namespace Tamber4_PlayerSpawnSamples
