#pragma once
// The loadout page's sample content, written into samples/levels.tlx (the
// start-up archive, so the front end's loadout page and skill tree read it
// before any level loads):
//
//   "BLUE" ItemTypes (added to the item samples' chunk): the page's
//          categories, the rifles (kszRifleA, kszRifleB, two published
//          scoped firearms of different tuning) and the items (kszItem, a
//          published bandage); rifle A's upgrade (kszUpgrade) and skin
//          (kszSkin), each with its texts
//   "BLUE" the upgrade levels (added to the item samples' slot chunk):
//          rifle A's level 0, whose parts are no upgrade (the plain rifle),
//          the upgrade and skin 1
//   "BLUE" Loadouts (added to the item samples' loadout chunk): the
//          settings blueprint with the per-item maximum (kiMaxPerItem) and
//          the statistics bars' limits on the three weapon pages
//   "BLUE" the perk table: tier t needs rank kiFirstTierRank + 2t; tier 0
//          offers a kind-11 perk (one more of each item, kszExtraItemPerk)
//          as its first skill and a perk of another kind as its second
//   "HTXT" the page kszTextPage in English: the items', upgrade's, skin's
//          and perks' texts
//
// Every published item here joins the player progress table at start-up
// (the item type store's published items), so the page lists them.
//
// Threads: the builder's main thread.
#include "Tolva/Independent/Core/Tolva_Hash.h"

class Tolva_BlueprintType;
class Tolva_Chunk_Stream;

namespace Tamber4_LoadoutSamples
{
constexpr char const* kszRifleA = "sample_loadout_rifle_a";
constexpr char const* kszRifleB = "sample_loadout_rifle_b";
constexpr char const* kszItem = "sample_loadout_bandage";
constexpr char const* kszUpgrade = "sample_loadout_rifle_a_barrel";
constexpr char const* kszSkin = "sample_loadout_rifle_a_winter";
constexpr char const* kszExtraItemPerk = "sample_loadout_perk_extra_item";
constexpr char const* kszSteadyPerk = "sample_loadout_perk_steady";
constexpr char const* kszTextPage = "LoadoutSamples";
// The texts the page prints for them.
constexpr wchar_t const* kwszRifleAName = L"SAMPLE RIFLE A";
constexpr wchar_t const* kwszRifleBName = L"SAMPLE RIFLE B";
constexpr wchar_t const* kwszItemName = L"SAMPLE BANDAGE";
constexpr wchar_t const* kwszUpgradeName = L"LONG BARREL";
constexpr wchar_t const* kwszSkinName = L"WINTER";
constexpr wchar_t const* kwszExtraItemPerkName = L"PACK MULE";
constexpr wchar_t const* kwszSteadyPerkName = L"STEADY HANDS";
// The rifles' magazines: the page's magazine difference from A to B.
constexpr unsigned int kuRifleAMagazine = 5;
constexpr unsigned int kuRifleBMagazine = 10;
constexpr int kiMaxPerItem = 2;
constexpr int kiExtraItemPerkAmount = 1;
constexpr int kiFirstTierRank = 2;
// The item type store's types from this content: rifle A's plain,
// upgraded and skinned variants, rifle B and the bandage.
constexpr unsigned int kuItemTypes = 5;
// The loadout store's loadouts from this content: the settings blueprint
// and the statistics bars' limits.
constexpr unsigned int kuLoadouts = 2;

// Into the item samples' chunks (their types already made).
void AddItems(Tolva_BlueprintType& rxItemTypes);
void AddUpgradeLevels(Tolva_BlueprintType& rxUpgradeSlots);
void AddLoadouts(Tolva_BlueprintType& rxLoadouts);
// The perk table and the texts, chunks of their own.
void WriteBlueprints(Tolva_Chunk_Stream& out);
} // namespace Tamber4_LoadoutSamples
