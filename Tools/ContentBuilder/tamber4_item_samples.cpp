#include "Tools/ContentBuilder/tamber4_item_samples.h"
#include "Tools/ContentBuilder/tamber4_artillery_samples.h"
#include "Tools/ContentBuilder/tamber4_crate_samples.h"
#include "Tools/ContentBuilder/tamber4_character_kit_samples.h"
#include "Tools/ContentBuilder/tamber4_character_samples.h"
#include "Tools/ContentBuilder/tamber4_supply_crate_samples.h"
#include "Tools/ContentBuilder/tamber4_item_model_samples.h"
#include "Tools/ContentBuilder/tamber4_loadout_samples.h"
#include "Tools/ContentBuilder/tamber4_trail_samples.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_GenericProjectileData.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeInitialiser.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Loadout.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Blueprints.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <cstdint>
#include <initializer_list>

namespace Tamber4_ItemSamples
{
namespace
{
using Store = ZT_ItemTypeStore;
constexpr unsigned int kuParamLoadout = 0x1410F8A8u;
constexpr unsigned int kuMaxQuantity = 0xBCE50C5Du;        // "Inventory.MaxQuantity"
constexpr unsigned int kuMagazineSize = 0xA3476A93u;
constexpr unsigned int kuDefaultAmmo = 0xDA90BA63u;
constexpr unsigned int kuOffHand = 0xA3B01E5Eu;       // held in the off hand
constexpr unsigned int kuShotOriginMarker = 0x96DA70E4u; // where its shots leave from
constexpr unsigned int kuGlintMarker = 0xD5A142BEu;      // where its scope glints
constexpr unsigned int kuMuzzleFlash = 0xD1880B7Bu;     // the flash of its shots
constexpr unsigned int kuTrailEffect = 0x35BA195Au;     // the trail its shots leave
constexpr unsigned int kuHasModel = 0x3D3DF33Du;     // "HasAttachment": its percept hangs its model
constexpr unsigned int kuWiredTrap = 0x3A2F9EB5u;     // "Placeable.IsWiredTrap"
constexpr unsigned int kuMaxWireLength = 0xC3CF9BC2u; // "Placeable.MaxWireLength"
// A wired trap's wire model (the item's own blueprint names it).
constexpr unsigned int kuWireModel = 0xD3A4E3BDu;
// The item's visible types (five in a row), the blueprint type that holds
// them and what they name: the model, a spike's mark.
constexpr unsigned int kuVisibleTypes = 0xB6BCC2D4u;
constexpr unsigned int kuVisibleTypeBlueprintType = 0xF36E87CBu;
constexpr unsigned int kuVisibleSkin = 0x0035E57Du;
constexpr unsigned int kuMarkerPoint = 0x0E875596u;  // "MarkerPoint"
constexpr unsigned int kuVisibleSpike = 0xC6C4C4A2u;
constexpr unsigned int kuWireMineVisible = Tolva_GetHashID("kit_wire_mine_visible");
constexpr unsigned int kuWireMineSpikeVisible = Tolva_GetHashID("kit_wire_mine_spike_visible");
// The states a tap, a hold and a let-go of the use button ask of the item.
constexpr unsigned int kuTappedState = 0x5CA89551u;
constexpr unsigned int kuHeldState = 0x0E31A73Au;
constexpr unsigned int kuReleasedState = 0xD13F26C2u;
// An explosive item's blast: its damage, impulse and the radii of full
// and of no damage.
constexpr unsigned int kuExplosiveDamage = 0x7D86C198u, kuExplosiveImpulse = 0x507E33ECu;
constexpr unsigned int kuExplosiveNear = 0xEDA9BFE2u, kuExplosiveFar = 0xFF68741Du;

constexpr unsigned int kuRifle = Tolva_GetHashID("kit_rifle");
constexpr unsigned int kuPistol = Tolva_GetHashID("kit_pistol");
constexpr unsigned int kuBinoculars = Tolva_GetHashID("kit_binoculars");
constexpr unsigned int kuGrenade = Tolva_GetHashID("kit_grenade");
constexpr unsigned int kuTripmine = Tolva_GetHashID("kit_tripmine");
constexpr unsigned int kuWireMine = Tolva_GetHashID("kit_wire_mine");
constexpr unsigned int kuMedkit = Tolva_GetHashID("kit_medkit");
constexpr unsigned int kuRounds = Tolva_GetHashID("kit_rounds");
constexpr unsigned int kuTracers = Tolva_GetHashID("kit_tracer_rounds");
constexpr unsigned int kuJacket = Tolva_GetHashID("kit_jacket");
constexpr unsigned int kuScope = Tolva_GetHashID("kit_scope");
constexpr unsigned int kuLongScope = Tolva_GetHashID("kit_long_scope");
constexpr unsigned int kuStock = Tolva_GetHashID("kit_stock");
constexpr unsigned int kuHeavyStock = Tolva_GetHashID("kit_heavy_stock");
constexpr unsigned int kuRandomKit = Tolva_GetHashID("kit_random_throwable");
constexpr unsigned int kuSubstitute = Tolva_GetHashID("kit_substitute");
constexpr unsigned int kuHolderLoadout = Tolva_GetHashID("kit_holder_loadout");
constexpr unsigned int kuPlayerLoadout = Tolva_GetHashID(kszPlayerLoadout);
constexpr unsigned int kuImpactDamageType = 0xECF3E80Cu; // "Projectile.Impact.DamageType"
constexpr unsigned int kuProjectileModel = 0x80581E62u;  // the model a thrown projectile shows
constexpr unsigned int kuAmmoKind = 0x9F436168u;
static_assert(kuCharacterLoadouts == Tamber4_CharacterSamples::kuCharacters, "one loadout per sample character");

template <class T>
void Set(Tolva_Blueprint& rxBlueprint, unsigned int uName, T xValue)
{
    Tolva_Value xStored;
    xStored.SetValue(xValue);
    rxBlueprint.AddParameter(uName, xStored);
}

Tolva_Blueprint& Add(Tolva_BlueprintType& rxType, unsigned int uName, unsigned int uParent = 0)
{
    auto* const pxBlueprint = new Tolva_Blueprint();
    pxBlueprint->SetHashIDs(uName, uParent);
    rxType.GetBlueprints().Insert(uName, pxBlueprint);
    return *pxBlueprint;
}

// A list parameter: uBase + "00", "01", ...
void SetList(Tolva_Blueprint& rxBlueprint, unsigned int uBase, std::initializer_list<unsigned int> xHashes)
{
    unsigned int u = 0;
    for (unsigned int uHash : xHashes)
    {
        char const acDigits[3] = {static_cast<char>('0' + u / 10), static_cast<char>('0' + u % 10), 0};
        Set(rxBlueprint, Tolva_ConcatenateHashID(uBase, acDigits), uHash);
        ++u;
    }
}

Tolva_Blueprint& Item(Tolva_BlueprintType& rxType, unsigned int uName, ZT_EITEMMETATYPE eMeta, int iCategory, int iSlot,
                      int iComponents = 0)
{
    Tolva_Blueprint& rxItem = Add(rxType, uName);
    Set(rxItem, Store::kuPublishedHash, true);
    Set(rxItem, ZT_ItemType::kuMetaTypeHash, static_cast<int>(eMeta));
    Set(rxItem, ZT_ItemType::kuCategoryHash, iCategory);
    Set(rxItem, ZT_ItemType::kuSlotHash, iSlot);
    Set(rxItem, ZT_ItemType::kuComponentsHash, iComponents);
    return rxItem;
}

// The item's model (Tamber4_ItemModelSamples), hung by its percept on the
// character's hand, off-hand and stowed markers (the types' defaults).
void Model(Tolva_Blueprint& rxItem, char const* szModel)
{
    Set(rxItem, kuVisibleSkin, Tolva_GetHashID(szModel));
    Set(rxItem, kuHasModel, true);
}

void Firearm(Tolva_Blueprint& rxItem, int iMagazine, char const* szModel)
{
    Set(rxItem, kuMagazineSize, iMagazine);
    Set(rxItem, kuDefaultAmmo, kuRounds);
    // Their flashes and gunshots are at the model's muzzle, "muz" (the
    // markers' default); their shots leave from the muzzle marker on the
    // character holding them.
    Model(rxItem, szModel);
    Set(rxItem, kuMuzzleFlash, Tolva_GetHashID(Tamber4_ItemModelSamples::kszMuzzleFlashEffect));
    Set(rxItem, kuShotOriginMarker, Tolva_GetHashID(Tamber4_CharacterSamples::kszMuzzleMarker));
}

// What a fired rifle shot needs: a semi-automatic action at 60 rounds a
// minute, 150 damage (more than a soldier's health: one hit kills) out to
// 300 units, a muzzle velocity of 800 units a second, a penetration power
// of 40 to 60 (through a body, so its shots have an exit) and a gunshot the
// AI hears over 60 units.
void FiringTuning(Tolva_Blueprint& rxItem)
{
    Set(rxItem, 0x2E8CBEF5u, true);      // semi-automatic
    Set(rxItem, 0xCC2717F5u, 60.0f);     // rate of fire
    Set(rxItem, 0x3AD72068u, 150.0f);    // base damage
    Set(rxItem, 0xB32DBDABu, 300.0f);    // range
    Set(rxItem, 0x7FEBC0C6u, 800.0f);    // muzzle velocity
    Set(rxItem, 0x139C1C92u, 60.0f);     // penetration power, highest
    Set(rxItem, 0x139C1D80u, 40.0f);     // and lowest
    Set(rxItem, 0xE3B4B5D6u, 60.0f);     // gunshot loudness
}

// What a fired pistol shot needs to go anywhere: its rounds fly out to 50
// units at 350 units a second (a type names no range or speed of its own,
// so without them a shot would end where it starts).
void PistolTuning(Tolva_Blueprint& rxItem)
{
    Set(rxItem, 0xB32DBDABu, 50.0f);  // range
    Set(rxItem, 0x7FEBC0C6u, 350.0f); // muzzle velocity
}

// The rifle's scope: three zoom levels (45 to 5 degrees through 25 and 15),
// the first as default, five ranges of 100 to 500 m, and its glint marker.
void Scope(Tolva_Blueprint& rxItem)
{
    Set(rxItem, 0x3967CEF4u, 3);     // zoom levels
    Set(rxItem, 0xAE6707EAu, 1);     // default level
    Set(rxItem, 0x3967CEB2u, 25.0f); // level 1's view
    Set(rxItem, 0x3967CEB3u, 15.0f); // level 2's view
    for (unsigned int u = 0; u < 5; ++u)
        Set(rxItem, 0x967A29BAu + u, static_cast<int>(100 * (u + 1)));
    // Its glint is at the front of the scope on the rifle's model.
    Set(rxItem, kuGlintMarker, Tolva_GetHashID(Tamber4_ItemModelSamples::kszScopeMarker));
}

// The substitute's rules, first match wins. A slot test passes on an empty
// slot, so the first rule (a pistol or nothing in the first weapon slot)
// turns away only a rifle carrier: 10 plain rounds for everyone else, 10
// tracer rounds for rifle carriers by the second rule (no tests).
void Substitute(Tolva_Blueprint& rxItem)
{
    using Rule = ZT_SubstitutedType_Rule;
    struct
    {
        char const* szName;
        unsigned int uRuleType;
        int iSlot, iCategory;
        unsigned int uReplace;
    } const axRules[2] = {{"no_long_gun", Rule::MATCH_CATEGORY, 0, ZT_ITEMCATEGORY_PISTOL, kuRounds},
                          {"anyone", 0u, 7, 0, kuTracers}};
    unsigned int u = 0;
    for (auto const& rxRule : axRules)
    {
        char const acDigits[3] = {'0', static_cast<char>('0' + u++), 0};
        unsigned int const uRule = Tolva_ConcatenateHashID(ZT_SubstitutedType::kuRulesHash, acDigits);
        Set(rxItem, uRule, Tolva_GetHashID(rxRule.szName));
        Set(rxItem, Tolva_ConcatenateHashID(uRule, ".RuleType"), static_cast<int>(rxRule.uRuleType));
        Set(rxItem, Tolva_ConcatenateHashID(uRule, ".MatchSlot"), rxRule.iSlot);
        Set(rxItem, Tolva_ConcatenateHashID(uRule, ".MatchCategory"), rxRule.iCategory);
        Set(rxItem, Tolva_ConcatenateHashID(uRule, ".ReplaceType"), rxRule.uReplace);
        Set(rxItem, Tolva_ConcatenateHashID(uRule, ".ReplaceQuantity"), 10);
    }
}

// A grenade held in the off hand, three to a slot: thrown, it is a generic
// projectile whose fuse starts at launch, so it explodes 3 seconds later
// however it bounces (or, with another trigger effect, does that then).
Tolva_Blueprint& Grenade(Tolva_BlueprintType& rxType, unsigned int uName,
                         ZT_GenericProjectileData::ETriggerEffect eEffect = ZT_GenericProjectileData::TRIGGER_EFFECT_EXPLODE,
                         float fFuse = 3.0f)
{
    Tolva_Blueprint& rxGrenade = Item(rxType, uName, ZT_ITEMMETATYPE_ACTIVE, ZT_ITEMCATEGORY_GRENADE, 8,
                                      ZT_ITEMCOMPONENT_THROWABLE | ZT_ITEMCOMPONENT_EXPLOSIVE);
    Set(rxGrenade, kuMaxQuantity, 3);
    Set(rxGrenade, kuOffHand, true);
    Set(rxGrenade, ZT_GenericProjectileData::kuParamTriggerMode, static_cast<int>(ZT_GenericProjectileData::TRIGGER_MODE_LAUNCH));
    Set(rxGrenade, ZT_GenericProjectileData::kuParamTriggerEffect, static_cast<int>(eEffect));
    Set(rxGrenade, ZT_GenericProjectileData::kuParamLaunchFuseTime, fFuse);
    // A tap throws at once; a hold aims it along its arc, the let-go throws.
    Set(rxGrenade, kuTappedState, static_cast<int>(ZT_ITEMSTATE_THROW_QUICK));
    Set(rxGrenade, kuHeldState, static_cast<int>(ZT_ITEMSTATE_HOLD));
    Set(rxGrenade, kuReleasedState, static_cast<int>(ZT_ITEMSTATE_THROW));
    // Thrown, it shows the grenade's model.
    Set(rxGrenade, kuProjectileModel, Tolva_GetHashID(Tamber4_ItemModelSamples::kszGrenadeModel));
    return rxGrenade;
}

void WriteItems(Tolva_Chunk_Stream& out)
{
    Tolva_BlueprintType& rxType = *Tolva_Blueprint_System::CreateType(Store::kuItemBlueprintType);
    rxType.GetBlueprints().AllocateBuckets(32);
    Tolva_Blueprint& rxRifle = Item(rxType, kuRifle, ZT_ITEMMETATYPE_ACTIVE, ZT_ITEMCATEGORY_RIFLE, 0,
                                    ZT_ITEMCOMPONENT_FIREARM | ZT_ITEMCOMPONENT_OPTICAL);
    Firearm(rxRifle, 5, Tamber4_ItemModelSamples::kszRifleModel);
    FiringTuning(rxRifle);
    Scope(rxRifle);
    Tolva_Blueprint& rxPistol = Item(rxType, kuPistol, ZT_ITEMMETATYPE_ACTIVE, ZT_ITEMCATEGORY_PISTOL, 2, ZT_ITEMCOMPONENT_FIREARM);
    Firearm(rxPistol, 8, Tamber4_ItemModelSamples::kszPistolModel);
    PistolTuning(rxPistol);
    Model(Item(rxType, kuBinoculars, ZT_ITEMMETATYPE_ACTIVE, ZT_ITEMCATEGORY_BINOCULARS, 4, ZT_ITEMCOMPONENT_OPTICAL),
          Tamber4_ItemModelSamples::kszBinocularsModel);
    Model(Grenade(rxType, kuGrenade), Tamber4_ItemModelSamples::kszGrenadeModel);
    // The crate's grenade (launched by the run's console): the same, with a
    // blast that reaches the crate.
    Tolva_Blueprint& rxCrateGrenade = Grenade(rxType, Tolva_GetHashID(kszCrateGrenade));
    Set(rxCrateGrenade, kuExplosiveDamage, kfCrateGrenadeDamage);
    Set(rxCrateGrenade, kuExplosiveImpulse, kfCrateGrenadeImpulse);
    Set(rxCrateGrenade, kuExplosiveNear, kfCrateGrenadeNear);
    Set(rxCrateGrenade, kuExplosiveFar, kfCrateGrenadeFar);
    // The artillery marker (launched by the run's console): a second after
    // its launch it calls a strike onto itself (Tamber4_ArtillerySamples).
    Grenade(rxType, Tolva_GetHashID(Tamber4_ArtillerySamples::kszMarker), ZT_GenericProjectileData::TRIGGER_EFFECT_ARTILLERY,
            Tamber4_ArtillerySamples::kfMarkerFuse);
    // The tripmine shows as the tripwire mine below does.
    Tolva_Blueprint& rxTripmine = Item(rxType, kuTripmine, ZT_ITEMMETATYPE_ACTIVE, ZT_ITEMCATEGORY_TRIPWIRE_MINE, 8,
                                       ZT_ITEMCOMPONENT_PLACEABLE | ZT_ITEMCOMPONENT_EXPLOSIVE);
    Set(rxTripmine, kuMaxQuantity, 2);
    Model(rxTripmine, Tamber4_ItemModelSamples::kszWireMineModel);
    // A tripwire mine of its own (the tripmine above is one of the grenade's
    // usage modes), held in the off hand, with wires up to 8 units.
    Tolva_Blueprint& rxWireMine = Item(rxType, kuWireMine, ZT_ITEMMETATYPE_ACTIVE, ZT_ITEMCATEGORY_TRIPWIRE_MINE, 8,
                                       ZT_ITEMCOMPONENT_PLACEABLE | ZT_ITEMCOMPONENT_EXPLOSIVE);
    Set(rxWireMine, kuMaxQuantity, 2);
    Set(rxWireMine, kuOffHand, true);
    Set(rxWireMine, kuWiredTrap, true);
    Set(rxWireMine, kuMaxWireLength, 8.0f);
    Model(rxWireMine, Tamber4_ItemModelSamples::kszWireMineModel);
    // A hold shows the ghost of the next part, the let-go lays it.
    Set(rxWireMine, kuHeldState, static_cast<int>(ZT_ITEMSTATE_HOLD));
    Set(rxWireMine, kuReleasedState, static_cast<int>(ZT_ITEMSTATE_PLACE));
    // Its parts as they show: the mine and the spike; the wire between them
    // takes the character kit's helmet model (as the parts do, below).
    Set(rxWireMine, kuWireModel, Tolva_GetHashID(Tamber4_CharacterKitSamples::kszHelmetModel));
    Set(rxWireMine, kuVisibleTypes, kuWireMineVisible);
    Set(rxWireMine, kuVisibleTypes + 1, kuWireMineSpikeVisible);
    Set(Item(rxType, kuMedkit, ZT_ITEMMETATYPE_ACTIVE, ZT_ITEMCATEGORY_MEDKIT, 8, ZT_ITEMCOMPONENT_MEDICAL), kuMaxQuantity, 2);
    Tolva_Blueprint& rxRounds = Item(rxType, kuRounds, ZT_ITEMMETATYPE_AMMO, ZT_ITEMCATEGORY_AMMUNITION, 7);
    Set(rxRounds, kuMaxQuantity, 60);
    Set(rxRounds, kuImpactDamageType, Tolva_GetHashID(kszBulletDamageType));
    // Rounds of kind 2: a player's shots with them are classified by body
    // part and may play the bullet camera.
    Set(rxRounds, kuAmmoKind, 2);
    // Their shots are modelled past their first impact (through what they
    // penetrate, with the power drawn from their firearm's range).
    Set(rxRounds, 0x9866AE38u, true);
    Set(rxRounds, 0xFEA052E1u, true);
    // Their shots' trails show the sample tracer.
    Set(rxRounds, kuTrailEffect, Tolva_GetHashID(Tamber4_TrailSamples::kszTracerEffect));
    Set(Item(rxType, kuTracers, ZT_ITEMMETATYPE_AMMO, ZT_ITEMCATEGORY_AMMUNITION, 7), kuMaxQuantity, 20);
    Item(rxType, kuJacket, ZT_ITEMMETATYPE_CLOTHING, ZT_ITEMCATEGORY_NONE, 5);
    // The default scope shows on the rifle: its model on the rifle's mount.
    Tolva_Blueprint& rxScope = Item(rxType, kuScope, ZT_ITEMMETATYPE_PLAIN, ZT_ITEMCATEGORY_SCOPE_UPGRADE, 7);
    Set(rxScope, ZT_ItemTypeInitialiser::kuIsDefaultHash, true);
    Set(rxScope, kuVisibleSkin, Tolva_GetHashID(Tamber4_ItemModelSamples::kszScopeModel));
    Set(rxScope, kuMarkerPoint, Tolva_GetHashID(Tamber4_ItemModelSamples::kszScopeMountMarker));
    Item(rxType, kuLongScope, ZT_ITEMMETATYPE_PLAIN, ZT_ITEMCATEGORY_SCOPE_UPGRADE, 7);
    Set(Item(rxType, kuStock, ZT_ITEMMETATYPE_PLAIN, ZT_ITEMCATEGORY_STOCK_UPGRADE, 7), ZT_ItemTypeInitialiser::kuIsDefaultHash, true);
    Item(rxType, kuHeavyStock, ZT_ITEMMETATYPE_PLAIN, ZT_ITEMCATEGORY_STOCK_UPGRADE, 7);
    SetList(Item(rxType, kuRandomKit, ZT_ITEMMETATYPE_RANDOMISED, ZT_ITEMCATEGORY_NONE, 8), ZT_RandomisedType::kuChoicesHash,
            {kuGrenade, kuTripmine});
    Substitute(Item(rxType, kuSubstitute, ZT_ITEMMETATYPE_SUBSTITUTED, ZT_ITEMCATEGORY_NONE, 7));
    Tamber4_LoadoutSamples::AddItems(rxType);
    Tolva_Chunk_Blueprints::Create(out, Store::kuItemBlueprintType);
    Tolva_Blueprint_System::DestroyType(Store::kuItemBlueprintType);
}

// The rifle's upgrade slots (children of the rifle's hash) and their
// options (children of the slots); then the two groups.
void WriteSlotsAndGroups(Tolva_Chunk_Stream& out)
{
    Tolva_BlueprintType& rxSlots = *Tolva_Blueprint_System::CreateType(Store::kuUpgradeSlotBlueprintType);
    rxSlots.GetBlueprints().AllocateBuckets(8);
    Add(rxSlots, kuRifle);
    struct
    {
        char const* szSlot;
        int iIndex;
        unsigned int auOptions[2];
    } const axSlots[2] = {{"kit_rifle_scope_slot", 3, {kuScope, kuLongScope}}, {"kit_rifle_stock_slot", 1, {kuStock, kuHeavyStock}}};
    for (auto const& rxSlot : axSlots)
    {
        unsigned int const uSlot = Tolva_GetHashID(rxSlot.szSlot);
        Set(Add(rxSlots, uSlot, kuRifle), Store::kuUpgradeSlotHash, rxSlot.iIndex);
        for (unsigned int u = 0; u < 2; ++u)
            Set(Add(rxSlots, uSlot + 1 + u, uSlot), Store::kuUpgradeHash, rxSlot.auOptions[u]);
    }
    Tamber4_LoadoutSamples::AddUpgradeLevels(rxSlots);
    Tolva_Chunk_Blueprints::Create(out, Store::kuUpgradeSlotBlueprintType);
    Tolva_Blueprint_System::DestroyType(Store::kuUpgradeSlotBlueprintType);

    Tolva_BlueprintType& rxGroups = *Tolva_Blueprint_System::CreateType(Store::kuGroupBlueprintType);
    rxGroups.GetBlueprints().AllocateBuckets(4);
    SetList(Add(rxGroups, kuRifle), Store::kuAmmoGroupListHash, {kuRounds, kuTracers});
    SetList(Add(rxGroups, kuGrenade), Store::kuUsageGroupListHash, {kuGrenade, kuTripmine});
    Tolva_Chunk_Blueprints::Create(out, Store::kuGroupBlueprintType);
    Tolva_Blueprint_System::DestroyType(Store::kuGroupBlueprintType);

    // The wire mine's parts take the character kit's helmet model (the
    // sample content has no mine of its own), the wire between them too.
    unsigned int const uModel = Tolva_GetHashID(Tamber4_CharacterKitSamples::kszHelmetModel);
    Tolva_BlueprintType& rxVisible = *Tolva_Blueprint_System::CreateType(kuVisibleTypeBlueprintType);
    rxVisible.GetBlueprints().AllocateBuckets(4);
    Tolva_Blueprint& rxMine = Add(rxVisible, kuWireMineVisible);
    Set(rxMine, kuVisibleSkin, uModel);
    Tolva_Blueprint& rxSpike = Add(rxVisible, kuWireMineSpikeVisible);
    Set(rxSpike, kuVisibleSkin, uModel);
    Set(rxSpike, kuVisibleSpike, true);
    Tolva_Chunk_Blueprints::Create(out, kuVisibleTypeBlueprintType);
    Tolva_Blueprint_System::DestroyType(kuVisibleTypeBlueprintType);
}

// The characters' loadouts: even characters a rifle and a grenade, odd ones
// a pistol and a medkit; rounds and the substitute for everyone. The first
// (the soldiers' too) adds two tripwire mines.
void WriteCharacterLoadouts(Tolva_BlueprintType& rxType)
{
    for (unsigned int u = 0; u < kuCharacterLoadouts; ++u)
    {
        bool const bRifle = u % 2 == 0;
        Tolva_Blueprint& rxLoadout = Add(rxType, CharacterLoadoutHash(u));
        if (bRifle)
            SetList(rxLoadout, ZT_Loadout::kuUniqueSlotHash, {kuRifle});
        else
            SetList(rxLoadout, ZT_Loadout::kuUniqueSlotHash, {0u, 0u, kuPistol});
        if (u == 0)
        {
            SetList(rxLoadout, ZT_Loadout::kuGeneralSlotHash, {kuGrenade, kuWireMine});
            Set(rxLoadout, ZT_Loadout::kuGeneralQuantityHash + 1, 2);
        }
        else
            SetList(rxLoadout, ZT_Loadout::kuGeneralSlotHash, {bRifle ? kuGrenade : kuMedkit});
        SetList(rxLoadout, ZT_Loadout::kuUnslottedHash, {kuRounds, kuSubstitute});
        Set(rxLoadout, ZT_Loadout::kuUnslottedQuantityHash, bRifle ? 20 : 16);
    }
}

void WriteLoadouts(Tolva_Chunk_Stream& out)
{
    Tolva_BlueprintType& rxType = *Tolva_Blueprint_System::CreateType(ZT_Loadout::kuBlueprintType);
    rxType.GetBlueprints().AllocateBuckets(16);
    Tolva_Blueprint& rxHolder = Add(rxType, kuHolderLoadout);
    SetList(rxHolder, ZT_Loadout::kuUniqueSlotHash, {kuRifle, 0u, kuPistol, 0u, kuBinoculars});
    SetList(rxHolder, ZT_Loadout::kuGeneralSlotHash, {kuGrenade, kuMedkit});
    Set(rxHolder, ZT_Loadout::kuGeneralQuantityHash, 2);
    Set(rxHolder, ZT_Loadout::kuGeneralQuantityHash + 1, 1);
    SetList(rxHolder, ZT_Loadout::kuUnslottedHash, {kuRounds, kuJacket, kuSubstitute});
    Set(rxHolder, ZT_Loadout::kuUnslottedQuantityHash, 40);
    Tolva_Blueprint& rxPlayer = Add(rxType, kuPlayerLoadout);
    SetList(rxPlayer, ZT_Loadout::kuUniqueSlotHash, {kuRifle, 0u, 0u, 0u, kuBinoculars});
    SetList(rxPlayer, ZT_Loadout::kuGeneralSlotHash, {kuGrenade, kuWireMine});
    Set(rxPlayer, ZT_Loadout::kuGeneralQuantityHash + 1, 2);
    SetList(rxPlayer, ZT_Loadout::kuUnslottedHash, {kuRounds});
    Set(rxPlayer, ZT_Loadout::kuUnslottedQuantityHash, 30);
    Set(rxPlayer, ZT_Loadout::kuPlayerOnlyHash, true);
    WriteCharacterLoadouts(rxType);
    Tamber4_LoadoutSamples::AddLoadouts(rxType);
    Tolva_Chunk_Blueprints::Create(out, ZT_Loadout::kuBlueprintType);
    Tolva_Blueprint_System::DestroyType(ZT_Loadout::kuBlueprintType);

    Tolva_BlueprintType& rxObjects = *Tolva_Blueprint_System::CreateType(kuPhysicalObjectType);
    rxObjects.GetBlueprints().AllocateBuckets(2);
    Set(Add(rxObjects, kuHolderBlueprint), kuParamLoadout, kuHolderLoadout);
    Tolva_Blueprint& rxCrate = Add(rxObjects, Tolva_GetHashID(Tamber4_CrateSamples::kszCrateBlueprint));
    Set(rxCrate, 0x6FB1597Du, Tamber4_CrateSamples::kiKind);          // kind
    Set(rxCrate, 0x4DB5A07Cu, Tamber4_CrateSamples::kfHealth);        // max health
    Set(rxCrate, kuExplosiveDamage, Tamber4_CrateSamples::kfBlastDamage);
    Set(rxCrate, kuExplosiveImpulse, Tamber4_CrateSamples::kfBlastImpulse);
    Set(rxCrate, kuExplosiveNear, Tamber4_CrateSamples::kfBlastInnerRadius);
    Set(rxCrate, kuExplosiveFar, Tamber4_CrateSamples::kfBlastRadius);
    Set(rxCrate, kuVisibleSkin, Tolva_GetHashID(Tamber4_CrateSamples::kszCrateSkin)); // "Skin"
    Tamber4_SupplyCrateSamples::AddBlueprint(rxObjects);
    Tolva_Chunk_Blueprints::Create(out, kuPhysicalObjectType);
    Tolva_Blueprint_System::DestroyType(kuPhysicalObjectType);
}
} // namespace

void WriteBlueprints(Tolva_Chunk_Stream& out)
{
    WriteItems(out);
    WriteSlotsAndGroups(out);
    WriteLoadouts(out);
}

unsigned int CharacterLoadoutHash(unsigned int uCharacter)
{
    char const acDigits[3] = {static_cast<char>('0' + uCharacter / 10 % 10), static_cast<char>('0' + uCharacter % 10), 0};
    return Tolva_ConcatenateHashID(Tolva_GetHashID(kszCharacterLoadout), acDigits);
}
} // namespace Tamber4_ItemSamples
