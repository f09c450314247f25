#pragma once
// The server-settings pages' sample content (WriteBlueprints, samples/levels.tlx):
//
//   "BLUE"  the option definitions (type 0xebcde9d9): "ScoreLimit" (option
//           0, category 0, shown as a number, every mode) and
//           "FriendlyFire" (option 35, category 2, team deathmatch only)
//   "BLUE"  the presets (type 0xe3b671bf): "Base" and below it
//           kszPreset, team deathmatch's default preset (score limit 150,
//           player health 150 per cent, friendly fire on)
//   "LTXT"  page kszTextPage: the options' and the preset's names and
//           descriptions
//
// Threads: the builder's main thread.

class Tolva_Chunk_Stream;

namespace Tamber4_ServerSettingsSamples
{
char const* const kszTextPage = "Sample.ServerSettings";
char const* const kszPreset = "Sample.Preset.Standard";
constexpr unsigned int kuOptionType = 0xebcde9d9u;
constexpr unsigned int kuPresetType = 0xe3b671bfu;

void WriteBlueprints(Tolva_Chunk_Stream& out);
} // namespace Tamber4_ServerSettingsSamples
