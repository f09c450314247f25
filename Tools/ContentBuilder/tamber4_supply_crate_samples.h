#pragma once
// The sample level's supply crate near the player's start, written into
// samples/sample_level.tlx:
//
//   "ENTI"  a supply crate (ammunition crate class 0x8031 of kind 2, guid
//           kuSupplyCrateGuid, server half only: the client half comes from
//           its create message), 3 m to the left of the start (0, -1.7, -14),
//           its record of version 4, nothing searched yet
//
// Its blueprint (type "PhysicalObject", kszSupplyCrateBlueprint: kind 2,
// health, the pyramid crates' unit box as its skin, the contents' item list
// Tamber4_CorpseItemSamples::kszCrateItems) is added to the
// objects' blueprint chunk of the start-up archive (Tamber4_ItemSamples).
// The HUD's searchable-crate marker is drawn over it.
//
// Threads: the builder's main thread.
#include "Tools/ContentBuilder/tamber4_corpse_item_samples.h"
#include "Tools/ContentBuilder/tamber4_crate_samples.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

class Tolva_Chunk_Stream;

namespace Tamber4_SupplyCrateSamples
{
constexpr unsigned int kuSupplyCrateGuid = 11200u;
constexpr char const* kszSupplyCrateBlueprint = "kit_supply_crate";
constexpr int kiKind = 2;
constexpr float kfHealth = 50.0f;
// Its box's foot on the floor (up is -y), beside the start.
constexpr float kafPosition[3] = {-3.0f, -0.5f, -14.0f};
// The entities the level holds for this sample: the crate.
constexpr unsigned int kuEntities = 1;

// Inline: the game-record writers' library (the objects' chunk) takes it too.
inline void AddBlueprint(Tolva_BlueprintType& rxObjects)
{
    unsigned int const uHash = Tolva_GetHashID(kszSupplyCrateBlueprint);
    auto* const pxBP = new Tolva_Blueprint();
    pxBP->SetHashIDs(uHash, 0);
    rxObjects.GetBlueprints().Insert(uHash, pxBP);
    Tolva_Value xKind, xHealth, xSkin, xContents;
    xKind.SetValue(kiKind);
    xHealth.SetValue(kfHealth);
    xSkin.SetValue(Tolva_GetHashID(Tamber4_CrateSamples::kszCrateSkin));
    pxBP->AddParameter(0x6FB1597Du, xKind);   // kind
    pxBP->AddParameter(0x4DB5A07Cu, xHealth); // max health
    pxBP->AddParameter(0x0035E57Du, xSkin);   // "Skin"
    xContents.SetValue(Tolva_GetHashID(Tamber4_CorpseItemSamples::kszCrateItems));
    pxBP->AddParameter(Tamber4_CorpseItemSamples::kuParamItemList, xContents);
}
void Write(Tolva_Chunk_Stream& out);
} // namespace Tamber4_SupplyCrateSamples
