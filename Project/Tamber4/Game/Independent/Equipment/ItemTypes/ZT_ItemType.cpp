/*
 * Turns blueprint parameters into item type descriptions and answers questions about them. The
 * base InitialiseFromBlueprintSet sets identifiers, flags, common fields and components; the
 * ammunition, randomised and substituted types call it first and then read their own parameters.
 * Upgrades and group entries are resolved to type pointers through the store as they are read,
 * while random choices and substitution rules keep identifiers to be resolved later. The filters
 * and the zoom answer read the current game settings on each call, so their results can change
 * although the types do not.
 */
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeInitialiser.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_SubstitutionContext.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Random.h"

namespace ZT_ItemType_Local
{
// Indexed by ZT_EITEMCATEGORY, so the order must follow the enum: entry 15 is "Grenade" because
// ZT_ITEMCATEGORY_GRENADE is 15. A category added to the enum without a name here would still
// compile and leave a null entry at the end.
char const* const kaszCategoryNames[ZT_ITEMCATEGORY_COUNT] = {
    "No category", "Binoculars", "Rifle", "SMG", "Pistol", "Shotgun", "Vehicle Main Gun", "Vehicle Secondary Gun",
    "Turret", "Projectile Launcher", "Landmine", "Tripwire Mine", "Flint & Tinder", "S-Mine", "Dynamite", "Grenade",
    "Rock", "Bandage", "MedKit", "Morphine", "Action Upgrade", "Barrel Upgrade", "Magazine Upgrade", "Scope Upgrade",
    "Stock Upgrade", "Ammunition", "Artillery Flare", "Illumination Flare", "Environment Explosive",
};

// Borrowed, not owned: the installed object must live for as long as Neighbours() may hand it out.
ZT_ItemType_Neighbours const* s_pxNeighbours = nullptr;

constexpr unsigned int kuDamageTypeBlueprintType = 0x9643CB29u; // "DamageType"
constexpr unsigned int kuItemBlueprintType = 0x818AD146u;       // "ItemTypes"
constexpr unsigned int kuIsExplosiveHash = 0xE2AF55FBu;          // "IsExplosive"

// The game settings' switch for an active type's category: 1 to 10, 0 for
// categories no switch restricts.
static bool AMPSwitchAllows(ZT_Game_Settings const& xSettings, unsigned int uCategory)
{
    // Some categories share a switch: SMGs go with shotguns and bandages with medkits. A category
    // not listed, such as morphine or binoculars, falls to the default and is allowed, so a new
    // category is unrestricted until it gets a case.
    switch (uCategory)
    {
    case ZT_ITEMCATEGORY_RIFLE: return xSettings.m_bSniperRifles;
    case ZT_ITEMCATEGORY_SMG:
    case ZT_ITEMCATEGORY_SHOTGUN: return xSettings.m_bSMGs;
    case ZT_ITEMCATEGORY_PISTOL: return xSettings.m_bPistols;
    case ZT_ITEMCATEGORY_GRENADE: return xSettings.m_bGrenades;
    case ZT_ITEMCATEGORY_TRIPWIRE_MINE: return xSettings.m_bTripMines;
    case ZT_ITEMCATEGORY_LANDMINE: return xSettings.m_bLandMines;
    case ZT_ITEMCATEGORY_DYNAMITE: return xSettings.m_bTNT;
    case ZT_ITEMCATEGORY_SMINE: return xSettings.m_bSMines;
    case ZT_ITEMCATEGORY_PROJECTILE_LAUNCHER: return xSettings.m_bPanzerfausts;
    case ZT_ITEMCATEGORY_BANDAGE:
    case ZT_ITEMCATEGORY_MEDKIT: return xSettings.m_bHealthItems;
    default: return true;
    }
}
} // namespace ZT_ItemType_Local

char const* ZT_GetItemCategoryName(unsigned int uCategory)
{
    return uCategory < ZT_ITEMCATEGORY_COUNT ? ZT_ItemType_Local::kaszCategoryNames[uCategory] : nullptr;
}

// ---------------------------------------------------------------------------

void ZT_ItemType_Upgrade::Initialise(unsigned int uTypeID)
{
    m_uTypeID = uTypeID;
    // Resolved once and kept, so the pointer reflects what the store returned at this moment;
    // GetItemType() does not look again.
    m_pxType = ZT_ItemTypeStore::GetItemType(uTypeID);
}

void ZT_ItemType_Explosive::Initialise(ZT_ItemTypeInitialiser const& rxInit)
{
    // The fallbacks here match the member initialisers in the header, so a component that names no
    // parameters has no damage, impulse or range. Change the two together.
    m_uRadialDamageHash = rxInit.GetParameterAsHash(0x8FDD8145u, 0);
    m_uCollisionEffect = rxInit.GetParameterAsHash(0x7717C8C4u, 0);
    m_uCameraShake = rxInit.GetParameterAsHash(0xB120F678u, 0);
    m_uDamageType = rxInit.GetParameterAsHash(0xF2D2C4D2u, 0);
    m_fDamage = rxInit.GetParameterAsFloat(0x7D86C198u, 0.0f);
    m_fImpulse = rxInit.GetParameterAsFloat(0x507E33ECu, 0.0f);
    m_fRangeNear = rxInit.GetParameterAsFloat(0xEDA9BFE2u, 0.0f);
    m_fRangeFar = rxInit.GetParameterAsFloat(0xFF68741Du, 0.0f);
}

void ZT_ItemType_Ephemeron::Initialise(ZT_ItemTypeInitialiser const& rxInit)
{
    // The three parameter hashes are consecutive numbers, so the index can simply be added: u = 2
    // reads 0xD0E44A76.
    for (unsigned int u = 0; u < 3; ++u)
        m_auHashes[u] = rxInit.GetParameterAsHash(0xD0E44A74u + u, 0);
    m_uBounceSound = rxInit.GetParameterAsHash(0x490AFD8Eu, 0);
    m_bSwitch = rxInit.GetParameterAsBool(0xD92C2649u, true);
    m_fLifetime = rxInit.GetParameterAsFloat(0x0533A5C6u, 0.0f);
    m_fMass = rxInit.GetParameterAsFloat(0xC7080F71u, 1.0f);
    m_fFriction = rxInit.GetParameterAsFloat(0x770708F7u, 0.0f);
    m_fElasticity = rxInit.GetParameterAsFloat(0x72D97076u, 0.0f);
    m_fFloatA = rxInit.GetParameterAsFloat(0x929EC8AEu, 0.0f);
    m_fFloatB = rxInit.GetParameterAsFloat(0x39FF691Au, 0.0f);
    m_fImpulseMultiplier = rxInit.GetParameterAsFloat(0xBBBC9F19u, 1.0f);
    m_fFloatC = rxInit.GetParameterAsFloat(0x2FF38ED1u, 1.0f);
    m_fFloatD = rxInit.GetParameterAsFloat(0xB3BBCFCAu, 0.0f);
    m_iIntA = rxInit.GetParameterAsInt(0xC6F982B9u, 0);
}

// ---------------------------------------------------------------------------

ZT_ItemType::ZT_ItemType(ZT_EITEMMETATYPE eMetaType) : m_uTypeFlags((eMetaType & 0x3Fu) | (7u << 14)) {}

ZT_ItemType::~ZT_ItemType() = default;

void ZT_ItemType::SetNeighbours(ZT_ItemType_Neighbours const* pxNeighbours) { ZT_ItemType_Local::s_pxNeighbours = pxNeighbours; }

ZT_ItemType_Neighbours const& ZT_ItemType::Neighbours()
{
    // With nothing installed, callers get this shared default object, whose base class methods
    // give the answers. That lets them use the reference without a null test, and being static it
    // outlives the call.
    static ZT_ItemType_Neighbours const s_xNone;
    return ZT_ItemType_Local::s_pxNeighbours ? *ZT_ItemType_Local::s_pxNeighbours : s_xNone;
}

void ZT_ItemType::SetComponents(unsigned int uComponents)
{
    // The mask keeps the low 22 bits (metatype, category, slot) and replaces the top ten;
    // component bits above the tenth are dropped. Explosive with ephemeron is 0x120, stored as
    // 0x48000000 and read back as 0x120 by GetComponents().
    m_uTypeFlags = (m_uTypeFlags & 0x003FFFFFu) | ((uComponents & 0x3FFu) << 22);
}

ZT_ItemType_Upgrade const& ZT_ItemType::GetUpgrade(unsigned int uIndex) const
{
    static ZT_ItemType_Upgrade const s_xNone;
    // The empty record has identifier 0 and a null type, so a caller that may pass an index past
    // the count must test GetItemType() before using it.
    return uIndex < m_uUpgradeCount ? m_axUpgrades[uIndex] : s_xNone;
}

// The order matters. The identifiers come first because ReadBaseFields falls back on the base
// identifier, and the flags come before the HasComponent tests because ReadFlagsAndUpgrades writes
// the bits they read. Without a blueprint the component bits stay zero as constructed, so neither
// component is made.
void ZT_ItemType::InitialiseFromBlueprintSet(ZT_ItemTypeInitialiser const& rxInit)
{
    m_uBaseTypeID = rxInit.GetBlueprint() ? rxInit.GetBlueprint()->GetHashID() : 0;
    m_uTypeID = rxInit.GetTypeID();
    ReadFlagsAndUpgrades(rxInit);
    ReadBaseFields(rxInit);
    ReadPresentation(rxInit);
    if (HasComponent(ZT_ITEMCOMPONENT_EXPLOSIVE))
    {
        m_pxExplosive = std::make_unique<ZT_ItemType_Explosive>();
        // The component points back at the type that owns it. This stays valid because item types
        // cannot be copied or moved.
        m_pxExplosive->m_pxOwner = this;
        m_pxExplosive->Initialise(rxInit);
    }
    if (HasComponent(ZT_ITEMCOMPONENT_EPHEMERON))
    {
        m_pxEphemeron = std::make_unique<ZT_ItemType_Ephemeron>();
        m_pxEphemeron->m_pxOwner = this;
        m_pxEphemeron->Initialise(rxInit);
    }
}

void ZT_ItemType::ReadFlagsAndUpgrades(ZT_ItemTypeInitialiser const& rxInit)
{
    Tolva_Blueprint const* pxBP = rxInit.GetBlueprint();
    if (pxBP)
    {
        // Masking to 8 bits keeps an oversized or negative value from spilling into the
        // neighbouring fields: -1 becomes 255. For a slot that still means none, as does the
        // fallback 7, since HasUniqueSlot() accepts 0 to 6.
        unsigned int const uCategory = static_cast<unsigned int>(pxBP->GetParameterAsInt(kuCategoryHash, 0)) & 0xFFu;
        unsigned int const uSlot = static_cast<unsigned int>(pxBP->GetParameterAsInt(kuSlotHash, 7)) & 0xFFu;
        // The metatype set by the constructor survives; category and slot are replaced and the
        // component bits cleared, which is why SetComponents must follow. Ammunition (metatype 2)
        // with category 25 and slot 7 gives 2 + 0x640 + 0x1C000 = 0x1C642.
        m_uTypeFlags = (m_uTypeFlags & 0x3Fu) | (uCategory << 6) | (uSlot << 14);
        SetComponents(static_cast<unsigned int>(pxBP->GetParameterAsInt(kuComponentsHash, 0)));
    }
    m_uUpgradeCount = rxInit.GetUpgradeCount();
    for (unsigned int u = 0; u < m_uUpgradeCount; ++u)
        m_axUpgrades[u].Initialise(rxInit.UpgradeTypeID(u));
}

void ZT_ItemType::ReadBaseFields(ZT_ItemTypeInitialiser const& rxInit)
{
    Tolva_Blueprint const* pxBP = rxInit.GetBlueprint();
    // Without a blueprint all these fields keep their member defaults, including those asked of
    // the initialiser: no health limit is read (-1) and the statistics type stays 0.
    if (!pxBP)
        return;
    m_bInfiniteQuantity = pxBP->GetParameterAsBool(0x2381A8F1u, false);
    m_iNationality = pxBP->GetParameterAsInt(0x99BD642Au, 63);
    m_iSecondNationality = pxBP->GetParameterAsInt(0x1FF4D248u, 63);
    m_iPlayerSlotRestriction = pxBP->GetParameterAsInt(0x4487C3BAu, 0);
    m_uMaxQuantity = pxBP->GetParameterAsUInt(0xBCE50C5Du, 0x7FFFFFFFu);
    // Health, destroyed drop type and removal sound are asked of the initialiser, the fields
    // around them of the blueprint itself. Anything the initialiser adds to the blueprint's own
    // values can therefore reach just these three; keep the distinction when adding a field.
    m_fMaxHealth = rxInit.GetParameterAsFloat(0x10FD76AEu, -1.0f);
    m_iDestroyedDropType = rxInit.GetParameterAsInt(0x20AE09B7u, 0);
    m_uRemovalSound = rxInit.GetParameterAsHash(0x29E8CA79u, 0);
    m_uPickup = pxBP->GetParameterAsHash(0x6F31974Eu, 0);
    m_uCollectible = pxBP->GetParameterAsHash(0x02B49AEAu, 0);
    m_uPrerequisite = pxBP->GetParameterAsHash(0x287E8A08u, 0);
    m_uStatisticsType = pxBP->GetParameterAsHash(0x07B391AFu, m_uBaseTypeID);
    // The fallback above serves a missing parameter; this test serves one that is present but
    // holds 0. Either way the item is counted under its base type.
    if (!m_uStatisticsType)
        m_uStatisticsType = m_uBaseTypeID;
    m_uAnimationLayer = pxBP->GetParameterAsHash(0x8560E71Fu, 0);
    m_uMarkerPoint = pxBP->GetParameterAsHash(0x0E875596u, 0);
    m_uSkin = pxBP->GetParameterAsHash(0x0035E57Du, 0);
    m_bSwitch = pxBP->GetParameterAsBool(0x6B38C20Bu, true);
    m_auFurther[0] = pxBP->GetParameterAsHash(0x4EED2980u, 0);
    m_auFurther[1] = pxBP->GetParameterAsHash(0x30E78117u, 0);
}

void ZT_ItemType::ReadPresentation(ZT_ItemTypeInitialiser const& rxInit)
{
    Tolva_Blueprint const* pxBP = rxInit.GetBlueprint();
    if (!pxBP)
        return;
    Presentation& rxP = m_xPresentation;
    rxP.m_uTextPage = pxBP->GetParameterAsHash(0x5966E98Eu, 0);
    rxP.m_uLongName = pxBP->GetParameterAsHash(0x573CCDEDu, 0);
    rxP.m_uShortName = pxBP->GetParameterAsHash(0x90BC6B2Bu, 0);
    rxP.m_uDescription = pxBP->GetParameterAsHash(0x2D6A2A6Au, 0);
    rxP.m_uLongDescription = pxBP->GetParameterAsHash(0x07FCC780u, 0);
    rxP.m_uUsageName = pxBP->GetParameterAsHash(0x3E97A99Au, 0);
    rxP.m_uTextHash = pxBP->GetParameterAsHash(0x4ECDD837u, 0);
    rxP.m_uImageLarge = pxBP->GetParameterAsHash(0xD6424756u, 0);
    rxP.m_uImageMedium = pxBP->GetParameterAsHash(0xF3ED86BAu, 0);
    rxP.m_uImageSmall = pxBP->GetParameterAsHash(0xD6AA2122u, 0);
    // These hashes are not consecutive, so they are listed in the order of m_auImages; moving one
    // changes which index its image is found under.
    unsigned int const auImageHashes[4] = {0xF7F9D616u, 0xDFC230F5u, 0x1A6AD0FBu, 0xE02A0AC1u};
    for (unsigned int u = 0; u < 4; ++u)
        rxP.m_auImages[u] = pxBP->GetParameterAsHash(auImageHashes[u], 0);
}

Tolva_Blueprint const* ZT_ItemType::GetBlueprint() const
{
    // A base identifier of 0 marks a type built without a blueprint and gives null without a
    // lookup.
    return m_uBaseTypeID ? Tolva_Blueprint_System::GetBlueprintByHashID(ZT_ItemType_Local::kuItemBlueprintType, m_uBaseTypeID) : nullptr;
}

// The game record's zoom byte between the weapon switches and the
// round-by-round reload switch: the one the difficulty's empty-lung zoom
// option sets.
bool ZT_ItemType_Neighbours::UseAuthenticZoom() const
{
    return ZT_Settings::s_xGame.m_bEmptyLungZoom;
}

bool ZT_ItemType::IsValidForPlayerSlot(unsigned int uPlayerSlot) const
{
    // Restriction 0 admits every slot, and slot 2 passes every restriction. Otherwise restriction
    // 1 admits slot 0 and restriction 2 admits slot 1, so restriction 2 with slot 0 is refused. A
    // restriction outside 0 to 2 admits slot 2 alone.
    if (m_iPlayerSlotRestriction == 0 || uPlayerSlot == 2)
        return true;
    return (m_iPlayerSlotRestriction == 1 && uPlayerSlot == 0) || (m_iPlayerSlotRestriction == 2 && uPlayerSlot == 1);
}

bool ZT_ItemType::IsAllowedByAMPSettings() const
{
    // The category switches concern active types alone. Ammunition passes here even when the
    // weapons that fire it are switched off.
    return GetMetaType() != ZT_ITEMMETATYPE_ACTIVE || ZT_ItemType_Local::AMPSwitchAllows(ZT_Settings::s_xGame, GetCategory());
}

bool ZT_ItemType::IsAllowedInShootingRange() const
{
    if (GetMetaType() != ZT_ITEMMETATYPE_ACTIVE)
        return true;
    unsigned int const uCategory = GetCategory();
    // Both tests rely on the numeric order of the enum: 1 to 5 and 16 to 18 pass, so vehicle guns
    // (6, 7), grenades (15) and morphine (19) do not. A category inserted inside either range
    // would be admitted without a change here.
    return (uCategory >= ZT_ITEMCATEGORY_BINOCULARS && uCategory <= ZT_ITEMCATEGORY_SHOTGUN) ||
           (uCategory >= ZT_ITEMCATEGORY_ROCK && uCategory <= ZT_ITEMCATEGORY_MEDKIT);
}

// ---------------------------------------------------------------------------

void ZT_AmmoType::InitialiseFromBlueprintSet(ZT_ItemTypeInitialiser const& rxInit)
{
    ZT_ItemType::InitialiseFromBlueprintSet(rxInit);
    m_iIntA = rxInit.GetParameterAsInt(0x9F436168u, 0);
    // Listed in the order of the Support enum, which indexes m_abSupports: the third hash answers
    // SUPPORTS_GRAVITY. A new support needs its hash at the same position.
    unsigned int const auSupports[SUPPORTS_COUNT] = {0xCFF5FF40u, 0x9866AE38u, 0x3B3B38E4u, 0xFEA052E1u,
                                                      0xC9C4DF61u, 0xCDC55DD7u, 0xF87E6132u};
    for (unsigned int u = 0; u < SUPPORTS_COUNT; ++u)
        m_abSupports[u] = rxInit.GetParameterAsBool(auSupports[u], false);
    m_uImpactDamageType = rxInit.GetParameterAsHash(0xECF3E80Cu, 0);
    // Needs m_uImpactDamageType from the line above. The answer is kept as a bool, so a hit needs
    // no lookup, but a damage blueprint replaced later is not noticed. An unknown damage type
    // counts as not explosive. This is independent of GetKind(), which comes from the ammunition's
    // own parameter.
    Tolva_Blueprint const* pxDamage = Tolva_Blueprint_System::GetBlueprintByHashID(ZT_ItemType_Local::kuDamageTypeBlueprintType, m_uImpactDamageType);
    m_bExplosiveImpact = pxDamage && pxDamage->GetParameterAsBool(ZT_ItemType_Local::kuIsExplosiveHash, false);
    m_bSilenced = rxInit.GetParameterAsBool(0x8B8689E2u, false);
    m_bSwitch = rxInit.GetParameterAsBool(0x06E4ACE6u, true);
    // Listed in the order of the Modifier enum, so index 3 is MODIFIER_RECOIL. The fallback 1.0 is
    // also what GetModifier() returns for an index out of range, which leaves a multiplied value
    // unchanged.
    unsigned int const auModifiers[kuNumModifiers] = {0xFCB39E66u, 0xAF82BE35u, 0xAE156B66u, 0x14CB7E39u, 0xAE7A4305u,
                                                      0x1722046Au, 0x54D5BE37u, 0x920314BFu, 0x1201F6B4u, 0xB6ECF0DEu};
    for (unsigned int u = 0; u < kuNumModifiers; ++u)
        m_afModifiers[u] = rxInit.GetParameterAsFloat(auModifiers[u], 1.0f);
    m_uShotsPerRound = rxInit.GetParameterAsUInt(0x3A91E64Au, 1);
    m_uCollisionEffect = rxInit.GetParameterAsHash(0xA3D05343u, 0);
    m_uExitEffect = rxInit.GetParameterAsHash(0x557830E9u, 0);
    m_uExitDecal = rxInit.GetParameterAsHash(0x696D93A4u, 0);
    m_fExitDecalChance = rxInit.GetParameterAsFloat(0x9B2D84BEu, 0.0f);
    m_fApexHeight = rxInit.GetParameterAsFloat(0xFA4AB1EEu, 50.0f);
    m_fFloatA = rxInit.GetParameterAsFloat(0x5C95483Cu, 10.0f);
    // The second three are the AMP forms of the first three in the same order, so an effect's AMP
    // form lies 3 further on: ricochet is 1, its AMP form 4.
    unsigned int const auEffects[6] = {0x35BA195Au, 0x9D6AFA0Bu, 0xBFAB6B2Bu, 0x2E103F30u, 0x9C0F5F61u, 0xD8724081u};
    for (unsigned int u = 0; u < 6; ++u)
        m_auEffects[u] = rxInit.GetParameterAsHash(auEffects[u], 0);
    m_uWhizzBySound = rxInit.GetParameterAsHash(0xBE0CC6EAu, 0);
    m_fWhizzByRadius = rxInit.GetParameterAsFloat(0xAC63D7EBu, 0.0f);
}

// ---------------------------------------------------------------------------

namespace ZT_ItemType_Local
{
// The list's hash values in order: the first may be 0, later zeros are skipped.
class RandomChoices_Enumerator final : public Tolva_Blueprint_ParameterEnumerator_ByHash
{
public:
    // Writes straight into the caller's array and counter, so the counter must be 0 beforehand and
    // both must outlive the enumeration.
    RandomChoices_Enumerator(unsigned int* puChoices, unsigned int& ruCount) : m_puChoices(puChoices), m_ruCount(ruCount) {}
    bool Enumerate(unsigned int, unsigned int, Tolva_Value const& xValue) override
    {
        // Tested before the write, so a 33rd value cannot land past the end of the array.
        if (m_ruCount >= ZT_RandomisedType::kuMaxChoices)
            return false;
        // Values 0, A, 0, B are stored as 0, A, B: a leading zero makes "nothing" one of the
        // possible draws, while a later zero adds no further chance of it. Values that are not
        // hashes are skipped.
        if (xValue.GetValueType() == Tolva_Value::VALUE_TYPE_HASH && (xValue.GetHash() || m_ruCount == 0))
            m_puChoices[m_ruCount++] = xValue.GetHash();
        return true;
    }

private:
    unsigned int* m_puChoices;
    unsigned int& m_ruCount;
};
} // namespace ZT_ItemType_Local

void ZT_RandomisedType::InitialiseFromBlueprintSet(ZT_ItemTypeInitialiser const& rxInit)
{
    ZT_ItemType::InitialiseFromBlueprintSet(rxInit);
    // Reset before the early return, so a type without a blueprint reports no choices.
    m_uChoiceCount = 0;
    if (!rxInit.GetBlueprint())
        return;
    ZT_ItemType_Local::RandomChoices_Enumerator xEnumerator(m_auChoices, m_uChoiceCount);
    rxInit.GetBlueprint()->EnumerateParameters(kuChoicesHash, 2, xEnumerator);
}

unsigned int ZT_RandomisedType::SelectRandomChoice() const
{
    unsigned int const uStep = Tolva_Random::s_xSharedGenerator.Step();
    // The lowest bit of the step is dropped before the modulo: step 11 with 3 choices gives 5 % 3
    // = 2, the third choice. Without choices the divisor becomes 1, which avoids a division by
    // zero and picks entry 0, still 0 because nothing was stored. The shared generator is stepped
    // even then.
    unsigned int const uIndex = (uStep >> 1) % (m_uChoiceCount ? m_uChoiceCount : 1);
    return m_auChoices[uIndex];
}

// ---------------------------------------------------------------------------

void ZT_SubstitutedType_Rule::Read(Tolva_Blueprint const& xBP, unsigned int uRuleHash)
{
    // Field names are built by continuing the rule's hash with a suffix, so the suffixes must
    // match the blueprint data letter for letter, dot included.
    auto Name = [uRuleHash](char const* szSuffix) { return Tolva_ConcatenateHashID(uRuleHash, szSuffix); };
    m_iMatchSlot = xBP.GetParameterAsInt(Name(".MatchSlot"), 7);
    // Must be read before the match fields, because its bits decide which of them are read; the
    // rest become 0. Rule type 0x12 reads category (0x02) and body (0x10) and ignores a type
    // identifier in the data. Without a rule type the rule matches on category.
    m_uRuleType = xBP.GetParameterAsUInt(Name(".RuleType"), MATCH_CATEGORY);
    m_iMatchCategory = (m_uRuleType & MATCH_CATEGORY) ? xBP.GetParameterAsInt(Name(".MatchCategory"), 0) : 0;
    m_iMatchMetaType = (m_uRuleType & MATCH_METATYPE) ? xBP.GetParameterAsInt(Name(".MatchMetaType"), 0) : 0;
    m_uMatchTypeID = (m_uRuleType & MATCH_TYPE_ID) ? xBP.GetParameterAsHash(Name(".MatchTypeID"), 0) : 0;
    m_uMatchBaseTypeID = (m_uRuleType & MATCH_BASE_TYPE_ID) ? xBP.GetParameterAsHash(Name(".MatchBaseTypeID"), 0) : 0;
    m_uMatchBody = (m_uRuleType & MATCH_BODY) ? xBP.GetParameterAsHash(Name(".MatchBodyHashID"), 0) : 0;
    m_uMatchHead = (m_uRuleType & MATCH_HEAD) ? xBP.GetParameterAsHash(Name(".MatchHeadHashID"), 0) : 0;
    m_uReplaceType = xBP.GetParameterAsHash(Name(".ReplaceType"), 0);
    // A rule that names no quantity gives 1; the member default of -1 remains only in rules that
    // were never read.
    m_iReplaceQuantity = xBP.GetParameterAsInt(Name(".ReplaceQuantity"), 1);
}

bool ZT_SubstitutedType_Rule::MatchesSlotAndBody(ZT_SubstitutionContext const& rxContext) const
{
    unsigned int const uInSlot = rxContext.GetUniqueItemType(static_cast<ZT_EINVENTORYSLOT>(m_iMatchSlot));
    // The type tests need a type in the slot. When the slot gives no identifier, or the store no
    // type for it, they are skipped and the body test alone decides.
    if (ZT_ItemType const* pxType = uInSlot ? ZT_ItemTypeStore::GetItemType(uInSlot) : nullptr)
    {
        // The tests are combined with "and": each one whose bit is set must agree. Rule type 0x03
        // needs both metatype and category to match, and a test whose bit is clear cannot refuse.
        if ((m_uRuleType & MATCH_METATYPE) && static_cast<int>(pxType->GetMetaType()) != m_iMatchMetaType)
            return false;
        if ((m_uRuleType & MATCH_CATEGORY) && static_cast<int>(pxType->GetCategory()) != m_iMatchCategory)
            return false;
        if ((m_uRuleType & MATCH_TYPE_ID) && pxType->GetTypeID() != m_uMatchTypeID)
            return false;
        if ((m_uRuleType & MATCH_BASE_TYPE_ID) && pxType->GetBaseTypeID() != m_uMatchBaseTypeID)
            return false;
    }
    return !(m_uRuleType & MATCH_BODY) || rxContext.GetOwnerSkinID(TAMBER_SKIN_SLOT_BODY) == m_uMatchBody;
}

// Rules from the list: at most 32, entries without a value skipped.
class ZT_SubstitutionRules_Enumerator final : public Tolva_Blueprint_ParameterEnumerator_ByHash
{
public:
    ZT_SubstitutionRules_Enumerator(ZT_SubstitutedType& rxType, Tolva_Blueprint const& xBP) : m_rxType(rxType), m_xBP(xBP) {}
    bool Enumerate(unsigned int, unsigned int uNameHash, Tolva_Value const& xValue) override
    {
        if (m_rxType.m_uRuleCount >= ZT_SubstitutedType::kuMaxRules)
            return false;
        // Decides whether the list entry is in use: a hash must be non-zero, a string must have a
        // non-null pointer, and a value of another type counts as set.
        bool const bSet = xValue.GetValueType() == Tolva_Value::VALUE_TYPE_HASH ? xValue.GetHash() != 0
                                                                                : xValue.GetValueType() != Tolva_Value::VALUE_TYPE_STRING || xValue.GetString();
        // The value only marks the entry as used. The rule's fields are found through the
        // parameter's name hash, so that is what Read receives.
        if (bSet)
            m_rxType.m_axRules[m_rxType.m_uRuleCount++].Read(m_xBP, uNameHash);
        return true;
    }

private:
    ZT_SubstitutedType& m_rxType;
    Tolva_Blueprint const& m_xBP;
};

void ZT_SubstitutedType::InitialiseFromBlueprintSet(ZT_ItemTypeInitialiser const& rxInit)
{
    ZT_ItemType::InitialiseFromBlueprintSet(rxInit);
    // The enumerator appends at this count and stops storing at kuMaxRules, so it must start from
    // 0.
    m_uRuleCount = 0;
    if (!rxInit.GetBlueprint())
        return;
    ZT_SubstitutionRules_Enumerator xEnumerator(*this, *rxInit.GetBlueprint());
    rxInit.GetBlueprint()->EnumerateParameters(kuRulesHash, 2, xEnumerator);
}

bool ZT_SubstitutedType::GetSubstitutionValues(ZT_SubstitutionContext const& rxContext, unsigned int& ruType,
                                               int& riQuantity) const
{
    // List order is priority: the first rule that passes ends the search, so a specific rule must
    // stand before a general one that would also match.
    for (unsigned int u = 0; u < m_uRuleCount; ++u)
    {
        ZT_SubstitutedType_Rule const& rxRule = m_axRules[u];
        if (!rxRule.MatchesSlotAndBody(rxContext))
            continue;
        // The head is asked of Neighbours() only for a rule that tests it and has already passed
        // the slot and body tests.
        if ((rxRule.m_uRuleType & ZT_SubstitutedType_Rule::MATCH_HEAD) &&
            Neighbours().GetOwnerBodysetHead(rxContext) != rxRule.m_uMatchHead)
            continue;
        // A matching rule without a replacement still returns true, with type 0, so callers should
        // read the identifier as well as the result.
        ruType = rxRule.m_uReplaceType;
        riQuantity = rxRule.m_iReplaceQuantity;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------

void ZT_ItemTypeGroup::InitialiseFromBlueprintParameters(unsigned int uCount, unsigned int const* puHashes,
                                                         unsigned int uUpgradeXor)
{
    *this = ZT_ItemTypeGroup();
    // The group has already been reset, so null hashes leave it empty rather than keeping its
    // former entries.
    if (!puHashes)
        return;
    // Capped before the loop, so the index stays inside m_axEntries however many hashes are
    // passed.
    uCount = uCount < kuMaxEntries ? uCount : kuMaxEntries;
    m_uCount = uCount;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        // A hash equal to the key would give identifier 0, since a value XORed with itself is 0,
        // and so names no type.
        if (puHashes[u] == uUpgradeXor)
        {
            --m_uCount;
            continue;
        }
        // With key 0x0F, hash 0x3C names type 0x33; with key 0 the hashes are the identifiers
        // themselves. The pointer must be looked up from the combined identifier, not from the
        // hash.
        m_axEntries[u].m_uTypeID = uUpgradeXor ^ puHashes[u];
        m_axEntries[u].m_pxType = ZT_ItemTypeStore::GetItemType(m_axEntries[u].m_uTypeID);
    }
}
