#pragma once
// The game's level list of the sample content: samples/levels.tlx below the
// content root, which tamber4 loads with its start-up archives (the level
// list is built from it before the front end starts):
//
//   "BLUE"  the "DLC_Levels" blueprints of the sample level: kszLevel, the
//           campaign's (the blueprint named as the level file's base name,
//           which the game takes for the running level's mission hash), in
//           the main campaign grouping, and kszLevelTeamDeathMatch, the same
//           map for team deathmatch; both named kszLevelName on page
//           kszTextPage, mission "sample_level", file "Samples/sample_level"
//   "BLUE"  the "GameMode" blueprints of the campaign (its levels' default
//           grouping the main campaign) and of team deathmatch (its levels'
//           default grouping none); every rule keeps the game's own value
//   "LTXT"  page kszTextPage: the level's name in English and French
//   ...     the start-up blueprints of the items, loadouts, pickups, menus,
//           vehicles and settings, and the soldiers' hit reactions
//           (Tamber4_SoldierSamples::WriteHitReactions)
//
// Threads: the builder's main thread.
#include <string>

namespace Tamber4_GameSamples
{
char const* const kszArchive = "Samples\\levels.tlx";
char const* const kszLevel = "sample_level";
char const* const kszLevelTeamDeathMatch = "sample_level_tdm";
char const* const kszMission = "sample_level";
char const* const kszFilePath = "Samples/sample_level";
char const* const kszTextPage = "Sample.Levels";
char const* const kszLevelName = "SampleLevel";
wchar_t const* const kwszLevelName = L"Sample Level";
wchar_t const* const kwszLevelNameFrench = L"Niveau d'exemple";

// Writes samples/levels.tlx below root.
bool Write(std::string const& root);
// Loads it back through the engine's handlers (the file layer over the
// content root already); prints a console line and answers the number of
// failures (0 or 1).
int Check();
} // namespace Tamber4_GameSamples
