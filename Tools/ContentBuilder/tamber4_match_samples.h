#pragma once
// The sample level's match data: the blueprint "TeamIcons" of type
// "Multiplayer" (the type the capture-box blueprints share, written in one
// "BLUE" chunk with them) with the hash parameters "Team1", "Team1_Small",
// "Team2" and "Team2_Small": the team icons and their small forms, which
// the match flow reads when a level's match initialises.
//
// Threads: the builder's main thread.
class Tolva_BlueprintType;

namespace Tamber4_MatchSamples
{
constexpr char const* kszTeamIconsType = "Multiplayer";
constexpr char const* kszTeamIcons = "TeamIcons";
// The icon textures' hashes, in the order of the parameters above.
constexpr char const* kaszTeamIconTextures[4] = {"team_icon_red", "team_icon_red_small", "team_icon_blue", "team_icon_blue_small"};

// Adds "TeamIcons" to the type's blueprints (the type is "Multiplayer").
void AddTeamIcons(Tolva_BlueprintType& rxType);
} // namespace Tamber4_MatchSamples
