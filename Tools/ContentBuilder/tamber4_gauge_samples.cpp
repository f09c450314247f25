/*
 * Adds two HUD blueprints to a type the caller supplies: Make creates an empty one under its
 * name's hash, and Add then puts values into it.
 */
#include "Tools/ContentBuilder/tamber4_gauge_samples.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

namespace Tamber4_GaugeSamples
{
namespace
{
template <typename T>
void Add(Tolva_Blueprint& rxBP, unsigned int uName, T xValue)
{
    // The entry's type follows the argument: 40.0f goes in as a float, while a plain 40 would be
    // passed as an int.
    Tolva_Value xEntry;
    xEntry.SetValue(xValue);
    rxBP.AddParameter(uName, xEntry);
}

// The map key and the blueprint's own id are the same hash, so both must change together.
Tolva_Blueprint& Make(Tolva_BlueprintType& rxType, char const* szName)
{
    unsigned int const uHash = Tolva_GetHashID(szName);
    auto* const pxBP = new Tolva_Blueprint();
    pxBP->SetHashIDs(uHash, 0);
    rxType.GetBlueprints().Insert(uHash, pxBP);
    return *pxBP;
}
} // namespace

void AddBlueprints(Tolva_BlueprintType& rxType)
{
    Tolva_Blueprint& rxDamage = Make(rxType, kszDamageIndicator);
    Add(rxDamage, 0xA424C51Bu, 40.0f);                       // the damage that fills an indicator
    Add(rxDamage, Tolva_GetHashID("DamageDecayMultiplier"), 0.25f);
    Add(rxDamage, 0x484778BAu, 0.1f);                        // the aiming effect's fade-in
    Add(rxDamage, 0x0A03E0D3u, 0.4f);                        // and fade-out

    Tolva_Blueprint& rxAction = Make(rxType, kszActionIndicator);
    Add(rxAction, Tolva_GetHashID("ActionIcon"), Tolva_GetHashID(kszActionIcon));
}
} // namespace Tamber4_GaugeSamples
