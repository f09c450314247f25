/*
 * Fills blueprint types with a small loadout: two rifles, a bandage, a barrel upgrade, a skin, two
 * perks and the limits of the statistics bars. AddItems, AddUpgradeLevels and AddLoadouts add to
 * types the caller passes in and write nothing to a stream. WriteBlueprints creates the perk
 * table's type itself, writes it, destroys it and then writes the text page. The blueprints refer
 * to each other and to their texts by hash, so a string must be spelled the same wherever it is
 * hashed.
 */
#include "Tools/ContentBuilder/tamber4_loadout_samples.h"

#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_CharacterSkillTree.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile_PlayerProgress.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Blueprints.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_HashedLocalisedText.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_LocalisedText.h"

#include <cstdio>

namespace Tamber4_LoadoutSamples
{
namespace
{
using Loadout = ZT_FrontEnd_Loadout;
using SkillTree = ZT_FrontEnd_CharacterSkillTree;
using Progress = ZT_PlayerProfile_PlayerProgress;

constexpr unsigned int kuLoadoutSampleTextPage = Tolva_GetHashID(kszTextPage);
constexpr unsigned int kuLoadoutSampleRifleA = Tolva_GetHashID(kszRifleA);
constexpr unsigned int kuLoadoutSampleItem = Tolva_GetHashID(kszItem);
constexpr unsigned int kuLoadoutSampleUpgrade = Tolva_GetHashID(kszUpgrade);
constexpr unsigned int kuLoadoutSampleSkin = Tolva_GetHashID(kszSkin);
// Also the base for the names of the level's three parts, which AddUpgradeLevels forms as this
// hash plus 1, 2 and 3.
constexpr unsigned int kuLoadoutSampleLevel = Tolva_GetHashID("sample_loadout_rifle_a_level0");
constexpr unsigned int kuLoadoutSampleExtraItemPerk = Tolva_GetHashID(kszExtraItemPerk);
constexpr unsigned int kuLoadoutSampleSteadyPerk = Tolva_GetHashID(kszSteadyPerk);
// The upgrade's and skin's texts (their sheet is the perks' sheet parameter).
constexpr unsigned int kuLoadoutSampleUpgradeName = 0xB04D8ACEu;
constexpr unsigned int kuLoadoutSampleSkinName = 0x796D340Du;
constexpr unsigned int kuLoadoutSampleSkinText = 0x7968B813u;
constexpr unsigned int kuLoadoutSampleMagazine = 0xA3476A93u;
constexpr unsigned int kuLoadoutSampleMaxQuantity = 0xBCE50C5Du; // "Inventory.MaxQuantity"
constexpr unsigned int kuLoadoutSampleSkinIndex = 1;
constexpr unsigned int kuLoadoutSampleTiers = 6;

// The argument's type reaches SetValue unchanged, so callers settle it at the call: enums and
// counts are cast to int, hashes stay unsigned int, and tuning figures are float.
template <class T> void LoadoutSampleSet(Tolva_Blueprint& rxBlueprint, unsigned int uName, T xValue)
{
    Tolva_Value xStored;
    xStored.SetValue(xValue);
    rxBlueprint.AddParameter(uName, xStored);
}

// Makes an empty blueprint, inserts it into the type under its name hash and returns it so that
// parameters can be set. The name is the key, so names within one type must differ. The parent is
// given by hash and stays 0 for a blueprint without one.
Tolva_Blueprint& LoadoutSampleAdd(Tolva_BlueprintType& rxType, unsigned int uName, unsigned int uParent = 0)
{
    auto* const pxBlueprint = new Tolva_Blueprint();
    pxBlueprint->SetHashIDs(uName, uParent);
    rxType.GetBlueprints().Insert(uName, pxBlueprint);
    return *pxBlueprint;
}

// A blueprint's text: its sheet and text parameters naming the sample page's text.
void LoadoutSampleText(Tolva_Blueprint& rxBlueprint, unsigned int uSheetParam, unsigned int uTextParam, char const* szText)
{
    // The sheet is the same sample page for all callers; the text's hash has to be one of the keys
    // WriteBlueprints puts into that page.
    LoadoutSampleSet(rxBlueprint, uSheetParam, kuLoadoutSampleTextPage);
    LoadoutSampleSet(rxBlueprint, uTextParam, Tolva_GetHashID(szText));
}

// A rifle's tuning: every figure the page's nine statistics read.
struct LoadoutSampleRifle
{
    // Hashed to give the item blueprint's name.
    char const* szName;
    // Hashed to give a key of the text page, used for the item's name and its long text alike.
    char const* szText;
    int iSortKey;
    unsigned int uMagazine;
    float fDamage, fRateOfFire, fMuzzleVelocity, fRange;
    float fKick, fWobble, fSpreadDegrees;
};
constexpr LoadoutSampleRifle kaxLoadoutSampleRifles[2] = {
    {kszRifleA, "sample_loadout_rifle_a_name", 1, kuRifleAMagazine, 150.0f, 60.0f, 800.0f, 300.0f, 2.0f, 0.5f, 1.0f},
    {kszRifleB, "sample_loadout_rifle_b_name", 2, kuRifleBMagazine, 100.0f, 120.0f, 700.0f, 250.0f, 3.0f, 0.8f, 2.0f},
};

// Turns one tuning row into a published item below the rifle category, whose own blueprint
// AddItems adds beforehand.
void AddLoadoutSampleRifle(Tolva_BlueprintType& rxType, LoadoutSampleRifle const& rxRifle)
{
    Tolva_Blueprint& rxItem = LoadoutSampleAdd(rxType, Tolva_GetHashID(rxRifle.szName), Loadout::kuRifleCategory);
    LoadoutSampleSet(rxItem, ZT_ItemTypeStore::kuPublishedHash, true);
    LoadoutSampleSet(rxItem, ZT_ItemType::kuMetaTypeHash, static_cast<int>(ZT_ITEMMETATYPE_ACTIVE));
    LoadoutSampleSet(rxItem, ZT_ItemType::kuCategoryHash, static_cast<int>(ZT_ITEMCATEGORY_RIFLE));
    LoadoutSampleSet(rxItem, ZT_ItemType::kuSlotHash, 0);
    // Components are bit flags joined into one int: a rifle is both a firearm and an optical item.
    LoadoutSampleSet(rxItem, ZT_ItemType::kuComponentsHash, static_cast<int>(ZT_ITEMCOMPONENT_FIREARM | ZT_ITEMCOMPONENT_OPTICAL));
    LoadoutSampleSet(rxItem, Loadout::kuSortKeyParam, rxRifle.iSortKey);
    LoadoutSampleText(rxItem, Loadout::kuItemSheetParam, Loadout::kuItemNameParam, rxRifle.szText);
    LoadoutSampleSet(rxItem, Loadout::kuItemLongTextParam, Tolva_GetHashID(rxRifle.szText));
    LoadoutSampleSet(rxItem, kuLoadoutSampleMagazine, static_cast<int>(rxRifle.uMagazine));
    LoadoutSampleSet(rxItem, 0x2E8CBEF5u, true);                  // semi-automatic
    LoadoutSampleSet(rxItem, 0x3AD72068u, rxRifle.fDamage);       // base damage
    LoadoutSampleSet(rxItem, 0xCC2717F5u, rxRifle.fRateOfFire);   // rounds a minute
    LoadoutSampleSet(rxItem, 0x7FEBC0C6u, rxRifle.fMuzzleVelocity);
    LoadoutSampleSet(rxItem, 0xB32DBDABu, rxRifle.fRange);
    // Recoil: the first kick over the two recovery values.
    LoadoutSampleSet(rxItem, 0xDA8BB27Bu, rxRifle.fKick);
    // The two recovery values are 1 on both rifles, so their recoil differs by the kick alone: 2
    // for rifle A, 3 for rifle B.
    LoadoutSampleSet(rxItem, 0x54EBF1C0u, 1.0f);
    LoadoutSampleSet(rxItem, 0x54EBF0D2u, 1.0f);
    // Scope wobble: the seventh handling value, weighed by the eleventh.
    LoadoutSampleSet(rxItem, 0x57CB8167u, rxRifle.fWobble);
    // With the same weight of 1 on both rifles, the wobble values 0.5 and 0.8 alone tell them
    // apart.
    LoadoutSampleSet(rxItem, 0x9C221933u, 1.0f);
    // Accuracy: the base spread, in degrees.
    LoadoutSampleSet(rxItem, 0x8A4BDCE4u, rxRifle.fSpreadDegrees);
}

// The statistics bars' limits, the same on the three weapon pages:
// damage, recoil, rate of fire, zoom, scope wobble, muzzle velocity,
// range, accuracy and magazine size.
constexpr float kafLoadoutSampleStatMin[Loadout::kuNumStatsTypes] = {0.0f, -4.0f, 0.0f, 0.0f, -2.0f, 0.0f, 0.0f, 0.0f, 0.0f};
// Both arrays are indexed by statistic type, in step with Loadout::kauStatsConfigNames. Recoil and
// scope wobble have limits of -4 to 0 and -2 to 0, although the rifles' own figures for them are
// positive. If kuNumStatsTypes grows, the missing initialisers become 0 without a compile error,
// which gives the new bar a range of 0 to 0.
constexpr float kafLoadoutSampleStatMax[Loadout::kuNumStatsTypes] = {300.0f, 0.0f, 600.0f, 20.0f, 0.0f, 1200.0f, 600.0f, 100.0f, 30.0f};

// Puts all limits into one blueprint: nine statistics on three pages, with a minimum and a maximum
// each, make 9 x 3 x 2 = 54 parameters.
void AddLoadoutSampleStatsLimits(Tolva_BlueprintType& rxLoadouts)
{
    Tolva_Blueprint& rxLimits = LoadoutSampleAdd(rxLoadouts, Loadout::kuStatsConfigName);
    for (unsigned int uType = 0; uType < Loadout::kuNumStatsTypes; ++uType)
        for (char const* szPage : {".Primary", ".Secondary", ".Tertiary"})
        {
            // The parameter's name is built by extending a hash: the statistic, then the page,
            // then .Min or .Max. Another order would give another hash.
            unsigned int const uPage = Tolva_ConcatenateHashID(Loadout::kauStatsConfigNames[uType], szPage);
            LoadoutSampleSet(rxLimits, Tolva_ConcatenateHashID(uPage, ".Min"), kafLoadoutSampleStatMin[uType]);
            LoadoutSampleSet(rxLimits, Tolva_ConcatenateHashID(uPage, ".Max"), kafLoadoutSampleStatMax[uType]);
        }
}

// Returns the perk so that the caller can add what its kind needs, as the extra item perk's amount
// is added below.
Tolva_Blueprint& AddLoadoutSamplePerk(Tolva_BlueprintType& rxType, unsigned int uPerk, int iKind, char const* szName)
{
    Tolva_Blueprint& rxPerk = LoadoutSampleAdd(rxType, uPerk);
    LoadoutSampleSet(rxPerk, Loadout::kuPerkKindParam, iKind);
    LoadoutSampleText(rxPerk, SkillTree::kuSheetParam, SkillTree::kuNameParam, szName);
    return rxPerk;
}

// The perk table's type lives for the length of this call: it is created, filled, written and
// destroyed. References into it must not be used after the last step.
void WriteLoadoutSamplePerkTable(Tolva_Chunk_Stream& out)
{
    Tolva_BlueprintType& rxType = *Tolva_Blueprint_System::CreateType(Progress::kuPerkTableType);
    rxType.GetBlueprints().AllocateBuckets(4);
    Tolva_Blueprint& rxTable = LoadoutSampleAdd(rxType, Progress::kuPerkTable);
    for (unsigned int uTier = 0; uTier < kuLoadoutSampleTiers; ++uTier)
    {
        char acDigits[4];
        std::snprintf(acDigits, sizeof acDigits, "%02u", uTier);
        // Ranks rise by 2 a tier, so tier 3 sets the parameter ending in "03" to kiFirstTierRank +
        // 6. The leading zero is part of the hashed name, and the buffer has room for both digits
        // and the terminator.
        LoadoutSampleSet(rxTable, Tolva_ConcatenateHashID(SkillTree::kuRankParamBase, acDigits), kiFirstTierRank + 2 * static_cast<int>(uTier));
    }
    // Tier 0's skills 1 and 2.
    LoadoutSampleSet(rxTable, Tolva_GetHashID("Perk01"), kuLoadoutSampleExtraItemPerk);
    LoadoutSampleSet(rxTable, Tolva_GetHashID("Perk02"), kuLoadoutSampleSteadyPerk);
    Tolva_Blueprint& rxExtra = AddLoadoutSamplePerk(rxType, kuLoadoutSampleExtraItemPerk, Loadout::kiExtraItemPerkKind, "sample_loadout_perk_extra_item_name");
    LoadoutSampleSet(rxExtra, Loadout::kuPerkAmountParam, kiExtraItemPerkAmount);
    AddLoadoutSamplePerk(rxType, kuLoadoutSampleSteadyPerk, 3, "sample_loadout_perk_steady_name");
    // Create is given the type's hash and not the type, so the type must still be registered and
    // already complete here; DestroyType has to come after it.
    Tolva_Chunk_Blueprints::Create(out, Progress::kuPerkTableType);
    Tolva_Blueprint_System::DestroyType(Progress::kuPerkTableType);
}
} // namespace

// Adds the categories first and then the rifles and the bandage as their children. The upgrade and
// the skin have no parent; rifle A's level reaches them by hash.
void AddItems(Tolva_BlueprintType& rxItemTypes)
{
    // The categories the page lists, each the parent of its items.
    LoadoutSampleAdd(rxItemTypes, Loadout::kuRifleCategory);
    LoadoutSampleAdd(rxItemTypes, Loadout::kauItemCategories[0]);
    for (LoadoutSampleRifle const& rxRifle : kaxLoadoutSampleRifles)
        AddLoadoutSampleRifle(rxItemTypes, rxRifle);
    Tolva_Blueprint& rxItem = LoadoutSampleAdd(rxItemTypes, kuLoadoutSampleItem, Loadout::kauItemCategories[0]);
    LoadoutSampleSet(rxItem, ZT_ItemTypeStore::kuPublishedHash, true);
    LoadoutSampleSet(rxItem, ZT_ItemType::kuMetaTypeHash, static_cast<int>(ZT_ITEMMETATYPE_ACTIVE));
    LoadoutSampleSet(rxItem, ZT_ItemType::kuCategoryHash, static_cast<int>(ZT_ITEMCATEGORY_BANDAGE));
    // The last of the loadout page's slots 0 to 8; both rifles take slot 0.
    LoadoutSampleSet(rxItem, ZT_ItemType::kuSlotHash, 8);
    LoadoutSampleSet(rxItem, ZT_ItemType::kuComponentsHash, static_cast<int>(ZT_ITEMCOMPONENT_MEDICAL));
    LoadoutSampleSet(rxItem, kuLoadoutSampleMaxQuantity, 2);
    LoadoutSampleText(rxItem, Loadout::kuItemSheetParam, Loadout::kuItemNameParam, "sample_loadout_bandage_name");
    LoadoutSampleSet(rxItem, Loadout::kuItemLongTextParam, Tolva_GetHashID("sample_loadout_bandage_name"));
    // Rifle A's upgrade and skin: named, not published (the rifle's variants carry them).
    Tolva_Blueprint& rxUpgrade = LoadoutSampleAdd(rxItemTypes, kuLoadoutSampleUpgrade);
    LoadoutSampleSet(rxUpgrade, ZT_ItemType::kuMetaTypeHash, static_cast<int>(ZT_ITEMMETATYPE_PLAIN));
    LoadoutSampleSet(rxUpgrade, ZT_ItemType::kuCategoryHash, static_cast<int>(ZT_ITEMCATEGORY_BARREL_UPGRADE));
    LoadoutSampleText(rxUpgrade, SkillTree::kuSheetParam, kuLoadoutSampleUpgradeName, "sample_loadout_rifle_a_barrel_name");
    Tolva_Blueprint& rxSkin = LoadoutSampleAdd(rxItemTypes, kuLoadoutSampleSkin);
    LoadoutSampleText(rxSkin, SkillTree::kuSheetParam, kuLoadoutSampleSkinName, "sample_loadout_rifle_a_winter_name");
    LoadoutSampleSet(rxSkin, kuLoadoutSampleSkinText, Tolva_GetHashID("sample_loadout_rifle_a_winter_name"));
}

// Builds a tree of three steps through parent hashes: rifle A, its level 0 and the level's three
// parts. The root bears the same name hash as rifle A's item, though it lives in another type.
// Rifle B gets no level here.
void AddUpgradeLevels(Tolva_BlueprintType& rxUpgradeSlots)
{
    // Rifle A's level 0: the plain rifle (a part naming nothing), the barrel
    // and the skin. The item type store takes the level as an upgrade slot
    // and the parts as its options.
    LoadoutSampleAdd(rxUpgradeSlots, kuLoadoutSampleRifleA);
    LoadoutSampleSet(LoadoutSampleAdd(rxUpgradeSlots, kuLoadoutSampleLevel, kuLoadoutSampleRifleA), Loadout::kuUpgradeIndexParam, 0);
    LoadoutSampleAdd(rxUpgradeSlots, kuLoadoutSampleLevel + 1, kuLoadoutSampleLevel);
    Tolva_Blueprint& rxBarrel = LoadoutSampleAdd(rxUpgradeSlots, kuLoadoutSampleLevel + 2, kuLoadoutSampleLevel);
    // The part names the upgrade that AddItems adds to the item types; both use the same constant,
    // so the reference holds across the two types.
    LoadoutSampleSet(rxBarrel, Loadout::kuPartBlueprintParam, kuLoadoutSampleUpgrade);
    LoadoutSampleSet(rxBarrel, Loadout::kuIsUpgradeParam, true);
    Tolva_Blueprint& rxSkin = LoadoutSampleAdd(rxUpgradeSlots, kuLoadoutSampleLevel + 3, kuLoadoutSampleLevel);
    LoadoutSampleSet(rxSkin, Loadout::kuPartBlueprintParam, kuLoadoutSampleSkin);
    LoadoutSampleSet(rxSkin, Loadout::kuIsSkinParam, true);
    LoadoutSampleSet(rxSkin, Loadout::kuSkinIndexParam, static_cast<int>(kuLoadoutSampleSkinIndex));
}

// Adds two blueprints, the settings with the maximum per item and the statistics limits, so the
// type passed in must not hold either name yet.
void AddLoadouts(Tolva_BlueprintType& rxLoadouts)
{
    LoadoutSampleSet(LoadoutSampleAdd(rxLoadouts, Loadout::kuSettingsName), Loadout::kuMaxPerItemParam, kiMaxPerItem);
    AddLoadoutSampleStatsLimits(rxLoadouts);
}

void WriteBlueprints(Tolva_Chunk_Stream& out)
{
    WriteLoadoutSamplePerkTable(out);
    // The seven keys match the seven texts the blueprints above name. A blueprint given a new text
    // needs an entry here as well, or its hash finds nothing in this page.
    Tolva_Chunk_HashedLocalisedText::Create(out, kuLoadoutSampleTextPage, TOLVA_LANGUAGE_ENGLISH, kszTextPage,
                                            {{Tolva_GetHashID("sample_loadout_rifle_a_name"), kwszRifleAName},
                                             {Tolva_GetHashID("sample_loadout_rifle_b_name"), kwszRifleBName},
                                             {Tolva_GetHashID("sample_loadout_bandage_name"), kwszItemName},
                                             {Tolva_GetHashID("sample_loadout_rifle_a_barrel_name"), kwszUpgradeName},
                                             {Tolva_GetHashID("sample_loadout_rifle_a_winter_name"), kwszSkinName},
                                             {Tolva_GetHashID("sample_loadout_perk_extra_item_name"), kwszExtraItemPerkName},
                                             {Tolva_GetHashID("sample_loadout_perk_steady_name"), kwszSteadyPerkName}});
}
} // namespace Tamber4_LoadoutSamples
