#pragma once
// The service record's and the tutorial viewer's sample content:
//
//   into the "stats" blueprints (AddStatsBlueprints, samples/sample_level.tlx):
//           "Medals" below "base" and the medal kszMedal below it (Enabled,
//           tracking Sample.Kills' total, thresholds 3 / 10 / 25 for levels
//           1 to 3, MaxLevel 3, priority 1, the campaign's game mode), and
//           the ribbon kszRibbon below "Ribbons" (Enabled, one stack per 3
//           kills of Sample.Kills' current value, priority 2); names and
//           descriptions on text page kszTextPage
//   into the "Tutorials" blueprints (AddTutorialTree): "Base", the group
//           "Tutorials.Basics" below it (not a tutorial) and two tutorials
//           of category 0 below the group, kszTutorialMove (order 1) and
//           kszTutorialShoot (order 2), titled on kszTextPage
//   "BLUE"  "ServiceRecord" (WriteBlueprints, samples/levels.tlx): "Titles"
//           with three emblems (NumberOfEmblems 3, Emblem1 to Emblem3)
//   "LTXT"  page kszTextPage: the names, descriptions and titles above
//
// Threads: the builder's main thread.

class Tolva_BlueprintType;
class Tolva_Chunk_Stream;

namespace Tamber4_OptionsSamples
{
char const* const kszTextPage = "Sample.ServiceRecord";
char const* const kszMedal = "Sample.Medal.Marksman";
char const* const kszRibbon = "Sample.Ribbon.Hunter";
char const* const kszTutorialMove = "Sample.Tutorial.Move";
char const* const kszTutorialShoot = "Sample.Tutorial.Shoot";
constexpr int kiNumEmblems = 3;

void AddStatsBlueprints(Tolva_BlueprintType& rxStatsType);
void AddTutorialTree(Tolva_BlueprintType& rxTutorialsType);
void WriteBlueprints(Tolva_Chunk_Stream& out);
} // namespace Tamber4_OptionsSamples
