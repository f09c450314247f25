#pragma once
// The full-screen map's sample content: the campaign level's "Map"
// parameter and the HUD blueprint it names, with the level map's world
// corners, its texture size, the edge-scroll speed, three zoom levels and
// the transition times.
class Tolva_Blueprint;
class Tolva_BlueprintType;

namespace Tamber4_MapSamples
{
char const* const kszMapBlueprint = "sample_level_map";
constexpr float kfMapHalfExtent = 128.0f;

// On the level blueprint the game takes for its base mission.
void AddLevelMap(Tolva_Blueprint& rxLevel);
// Into the "HUD" blueprint type before it is written.
void AddMapBlueprints(Tolva_BlueprintType& rxHUD);
} // namespace Tamber4_MapSamples
