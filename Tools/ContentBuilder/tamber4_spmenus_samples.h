#pragma once
// The single-player menu pages' sample content, in samples/levels.tlx (with
// the level list, WriteBlueprints):
//
//   "BLUE"  "menus": the mission completion weights (0x0E2DA322): mission
//           0.5, optional objectives 0.25, challenges 0.1, collectibles 0.15
//   "BLUE"  "Objectives": the sample level's optional objective
//           kszOptionalGroup, in two parts (kszOptionalPartA, kszOptionalPartB,
//           both of that group), and its challenge kszChallenge (a time,
//           threshold 120 s); names on text page kszTextPage
//   "BLUE"  "Collectibles": the catalogue root listing one group
//           ("Sample_Collectibles", under "Base") with two collectibles of the
//           sample level: a helmet (type 7) whose "Audio" names the dialogue
//           event kszHelmetAudioEvent, and an artifact (type 6)
//   "DLLN", "DLEV"  kszHelmetAudioEvent with its one line (the helmet's note)
//   "LTXT"  page kszTextPage: the objectives' names
//
// and, once the sample level is written (CopyMissionFile), the level
// list's mission file of the sample level ("Envs/Samples\sample_level.pc"):
// a copy of samples/sample_level.tlx that the menus' "Core.StartGame" loads.
//
// Threads: the builder's main thread.
#include <string>

class Tolva_Chunk_Stream;

namespace Tamber4_SPMenusSamples
{
char const* const kszTextPage = "Sample.Objectives";
char const* const kszOptionalGroup = "Sample_Optional_Cache";
char const* const kszHelmetAudioEvent = "COLLECTIBLE_HELMET_0";
char const* const kszOptionalPartA = "Sample_Optional_Cache_North";
char const* const kszOptionalPartB = "Sample_Optional_Cache_South";
char const* const kszChallenge = "Sample_Challenge_Time";
char const* const kszMissionFile = "envs/samples/sample_level.pc";
constexpr float kfChallengeThreshold = 120.0f;

void WriteBlueprints(Tolva_Chunk_Stream& out);
// False when the sample level could not be copied.
bool CopyMissionFile(std::string const& root);
// Whether the blueprints read back (the level list's archive loaded).
bool HasBlueprints();
} // namespace Tamber4_SPMenusSamples
