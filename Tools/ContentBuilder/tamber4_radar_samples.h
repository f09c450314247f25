#pragma once
// The sample's radar tuning: the "radar" blueprint of the HUD type (normal
// and alert ranges, the inner range's minimum, the blend time) and the
// renderer's colours and thresholds on the generic HUD blueprint.

class Tolva_BlueprintType;

namespace Tamber4_RadarSamples
{
// Into the HUD type the HUD samples write (before its linkage).
void AddBlueprints(Tolva_BlueprintType& rxType);
} // namespace Tamber4_RadarSamples
