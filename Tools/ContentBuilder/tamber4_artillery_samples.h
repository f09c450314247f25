#pragma once
// The sample level's artillery strike blueprint, written into
// samples/sample_level.tlx:
//
//   "BLUE"  type kuBlueprintType, blueprint named kszMarker (the marker
//           item's own name: a marker's strike takes its spawn blueprint,
//           which is its own): kuWaves waves of kuShells shells, a quick
//           flight and no damage, so the run hears and sees the barrage
//           without changing what else it counts
//
// The marker item itself is one of the item samples (Tamber4_ItemSamples);
// the run's console launches it (scripts/run.sh).
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;

namespace Tamber4_ArtillerySamples
{
constexpr unsigned int kuBlueprintType = 0x48871C78u;
constexpr char const* kszMarker = "kit_artillery_marker";
constexpr int kuWaves = 2;
constexpr int kuShells = 3;
constexpr float kfMarkerFuse = 1.0f;

void Write(Tolva_Chunk_Stream& out);
} // namespace Tamber4_ArtillerySamples
