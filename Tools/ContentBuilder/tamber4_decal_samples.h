#pragma once
// The sample level's own decals, written into samples/sample_level.tlx:
//
//   "DCAL"  one material, "crate_scuff", and one set of it, "crate_scuffs"
//           (two 0.3 m marks at random rotation)
//
// The pyramid crates' collision effects name crate_scuffs as their decal
// set, so a crate knocking onto the floor leaves a box decal (the
// per-second "Decals" line counts them).
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;

namespace Tamber4_DecalSamples
{
constexpr char const* kszCrateScuff = "crate_scuff";
constexpr char const* kszCrateScuffs = "crate_scuffs";

void Write(Tolva_Chunk_Stream& out);
} // namespace Tamber4_DecalSamples
