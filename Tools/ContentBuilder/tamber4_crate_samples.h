#pragma once
// The sample level's ammunition crate, written into samples/sample_level.tlx:
//
//   "ENTI"  an explosive crate (class 0x8031, guid kuCrateGuid, server half
//           only: the client half comes from its create message) on the
//           floor by the left wall, clear of the player and the soldiers,
//           its record of version 4
//
// Its blueprint (type "PhysicalObject", kszCrateBlueprint: the kind, its
// health, its blast and its skin, the pyramid crates' unit box
// kszCrateSkin, whose collision box the crate's static body takes) is in
// the loadout holder's blueprint chunk of the start-up archive
// (Tamber4_ItemSamples). The run's console launches a grenade of its own
// (Tamber4_ItemSamples::kszCrateGrenade) to land beside it: the grenade's
// blast sets it off.
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;

namespace Tamber4_CrateSamples
{
constexpr unsigned int kuCrateGuid = 8160u;
constexpr unsigned short kusCrateClass = 0x8031;
constexpr unsigned int kuCrateRecordVersion = 4;
constexpr char const* kszCrateBlueprint = "kit_explosive_crate";
// The skin the level's pyramid crates show (a unit box, its collision box
// too), written with the level's models.
constexpr char const* kszCrateSkin = "sample_crate";
// Where it stands: its box's foot on the floor (up is -y), 1.5 m from the
// left wall (x = -20).
constexpr float kafCratePosition[3] = {-18.5f, -0.5f, -10.0f};
// Its blueprint: an explosive crate (kind 1) of 10 health whose blast does
// 40 in full within 0.5 and nothing past 1.5.
constexpr int kiKind = 1;
constexpr float kfHealth = 10.0f;
constexpr float kfBlastDamage = 40.0f;
constexpr float kfBlastImpulse = 4.0f;
constexpr float kfBlastInnerRadius = 0.5f;
constexpr float kfBlastRadius = 1.5f;
// The entities the level holds for this sample: the crate.
constexpr unsigned int kuEntities = 1;

void Write(Tolva_Chunk_Stream& out);
// Reads the level back: the crate's record of its class and version; the
// number of failures (a console line).
int Check();
} // namespace Tamber4_CrateSamples
