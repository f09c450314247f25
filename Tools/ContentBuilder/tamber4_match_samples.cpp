/*
 * Packs four texture-name hashes into one new blueprint and hands it to a blueprint type that the
 * caller supplies.
 */
#include "Tools/ContentBuilder/tamber4_match_samples.h"

#include "Tools/ContentBuilder/tamber4_snuffbox_samples.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

namespace Tamber4_MatchSamples
{
// The build stops if the name here and the capture boxes' type constant stop hashing to the same
// value.
static_assert(Tolva_GetHashID(kszTeamIconsType) == Tamber4_SnuffBoxSamples::kuBoxBlueprintType, "one chunk holds the type");

void AddTeamIcons(Tolva_BlueprintType& rxType)
{
    static constexpr char const* kaszParameters[4] = {"Team1", "Team1_Small", "Team2", "Team2_Small"};
    auto* const pxIcons = new Tolva_Blueprint();
    unsigned int const uIcons = Tolva_GetHashID(kszTeamIcons);
    pxIcons->SetHashIDs(uIcons, 0);
    // Names and textures pair by position: u = 1 stores the hash of "team_icon_red_small" under
    // that of "Team1_Small".
    for (unsigned int u = 0; u < 4; ++u)
    {
        Tolva_Value xHash;
        xHash.SetValue(Tolva_GetHashID(kaszTeamIconTextures[u]));
        pxIcons->AddParameter(Tolva_GetHashID(kaszParameters[u]), xHash);
    }
    rxType.GetBlueprints().Insert(uIcons, pxIcons);
}
} // namespace Tamber4_MatchSamples
