#pragma once
// The sample's objectives on the HUD: the mission's objective list (type
// "Objectives" under "Base", one primary group) with the sample objectives'
// blueprints in that group, the objective icons, the replay experience
// ("ObjectiveXP", type "Stats"), and the objective notifications' "HUD"
// blueprints with their lines.

class Tolva_BlueprintType;
class Tolva_Chunk_Stream;

namespace Tamber4_ObjectiveHUDSamples
{
// The objectives' blueprint type, and the two sample objectives' blueprints
// (the level's first two objectives name them, both primary objectives of
// the one primary group).
constexpr unsigned int kuObjectivesType = 0x3FA06E5Au;
constexpr char const* kszPrimaryObjective = "Sample_Objective_Primary";
constexpr char const* kszSecondPrimaryObjective = "Sample_Objective_Primary_Second";
// Into the HUD type the HUD samples write.
void AddNotificationBlueprints(Tolva_BlueprintType& rxHUDType);
void WriteBlueprints(Tolva_Chunk_Stream& out);
// Into the "stats" type the statistics samples write.
void AddStatsBlueprints(Tolva_BlueprintType& rxStatsType);
} // namespace Tamber4_ObjectiveHUDSamples
