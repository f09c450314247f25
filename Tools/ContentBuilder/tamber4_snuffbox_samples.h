#pragma once
// The sample level's capture-box places and box blueprints, written into
// samples/sample_level.tlx:
//
//   "BLUE"  type "GameMode": the capture-box mode's blueprint (kuModeBlueprint)
//           naming the box blueprint kszBox
//   "BLUE"  type kuBoxBlueprintType: the root kuModeBlueprint and, under it,
//           kszBox (short respawn and spawning times, so a 10 s run sees the
//           box appear) and kszSecondBox (the override command's second
//           choice)
//   "ENTI"  three snuff-box spawners (class 0x8038, guids kuFirstSpawner
//           on, inactive, no client half): u32 version 1, position,
//           3x3 orientation, then the server entity's record
//
// Only a capture-box game (game mode 11) places a box; the campaign run
// leaves the spawners alone.
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;

namespace Tamber4_SnuffBoxSamples
{
constexpr unsigned int kuFirstSpawner = 9820u;
constexpr unsigned int kuSpawners = 3;
constexpr unsigned short kusSpawnerClass = 0x8038;
constexpr unsigned int kuSpawnerVersion = 1;
constexpr unsigned int kuModeBlueprintType = 0x96983C95u; // "GameMode"
constexpr unsigned int kuModeBlueprint = 0x3288D7D1u;
constexpr unsigned int kuBoxBlueprintType = 0x2184E15Au;
constexpr char const* kszBox = "snuffbox_sample";
constexpr char const* kszSecondBox = "snuffbox_sample_long";
constexpr float kfRespawnTime = 2.0f;
constexpr float kfSpawningTime = 2.0f;
// The entities the level holds for this sample: the spawners.
constexpr unsigned int kuEntities = kuSpawners;

void Write(Tolva_Chunk_Stream& out);
} // namespace Tamber4_SnuffBoxSamples
