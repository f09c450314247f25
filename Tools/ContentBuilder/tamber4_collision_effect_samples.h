#pragma once
// The sample level's collision effects, written into samples/sample_level.tlx:
//
//   "FXST" "crate_spark_burst" (a short burst of the trails' spark_glow) and
//   "FXET" "crate_spark" (the burst once, 0.6 s)
//   "crate_knock": a one-shot sound event of the yard generator's start wave
//   "BLUE"  type "CollisionEffect": "crate_impact" (the pyramid crates' own:
//           "PFX.00" crate_spark, impact and sliding sounds crate_knock,
//           "DecalSet" the level's crate_scuffs, at least 1.5 m/s) and
//           "crate_on_concrete" (the same on the floor)
//   "BLUE"  type "SurfaceType": "concrete" (the floor material's surface
//           type), mapping crate_impact to crate_on_concrete
//   "footfall": a one-shot sound event of the same wave, and "footstep",
//           a collision effect of that sound alone
//   "BLUE"  type "AnimationEvent": "Sample.Footfall" (the footstep contact,
//           only on the ground), which the player's blueprint names for
//           its feet's events (flags 0 and 1 of its locomotion clips)
//
// The pyramid's crates name crate_impact as their collision effect, so their
// falls onto the floor start effects (the per-second "Collision effects"
// line counts them), as do the player's footfalls (the "Animation events"
// line counts those).
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;

namespace Tamber4_CollisionEffectSamples
{
constexpr char const* kszCrateEffect = "crate_impact";
constexpr char const* kszCrateOnConcrete = "crate_on_concrete";
constexpr char const* kszSpark = "crate_spark";
constexpr char const* kszKnock = "crate_knock";
constexpr char const* kszFloorSurface = "concrete";
constexpr char const* kszFootfallSound = "footfall";
constexpr char const* kszFootstepEffect = "footstep";
constexpr char const* kszFootfallEvent = "Sample.Footfall";

// After the trails (whose spark_glow the burst releases) and the level's
// sound events (whose wave the knock plays).
void Write(Tolva_Chunk_Stream& out);
} // namespace Tamber4_CollisionEffectSamples
