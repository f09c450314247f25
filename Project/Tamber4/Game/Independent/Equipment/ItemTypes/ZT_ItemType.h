#pragma once
// ZT_ItemType: the immutable description of one kind of carried thing (a
// weapon, binoculars, a mine, a medkit, ammunition, clothing), built once
// from its item blueprint and upgrades by the item type store and named by
// its 32-bit type identifier. The small kinds (ammunition, clothing,
// randomised and substituted types), the explosive and ephemeron components
// any type may carry and the item type group live here too; hand-held
// active types are in ZT_ActiveType.h.
//
//   ZT_ItemTypeInitialiser xInit(pxBP, 0, nullptr);
//   ZT_AmmoType xAmmo;
//   xAmmo.InitialiseFromBlueprintSet(xInit);
//
// Type flags (32 bits from the lowest): metatype (6), category (8),
// inventory slot (8), components (10).
//
// Threads: built on the common-initialisation thread; read-only afterwards.
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Loadout.h"

#include <memory>

class Tolva_Blueprint;
class ZT_ItemTypeInitialiser;
class ZT_SubstitutionContext;

enum ZT_EITEMMETATYPE : unsigned int
{
    ZT_ITEMMETATYPE_NONE = 0,
    ZT_ITEMMETATYPE_ACTIVE = 1,
    ZT_ITEMMETATYPE_AMMO = 2,
    ZT_ITEMMETATYPE_PLAIN = 3,
    ZT_ITEMMETATYPE_CLOTHING = 4,
    ZT_ITEMMETATYPE_RANDOMISED = 5,
    ZT_ITEMMETATYPE_UNUSED = 6,
    ZT_ITEMMETATYPE_FIRST = 7,
    ZT_ITEMMETATYPE_SUBSTITUTED = 8,
    ZT_ITEMMETATYPE_LAST = 9,
};

enum ZT_EITEMCATEGORY : unsigned int
{
    ZT_ITEMCATEGORY_NONE = 0,
    ZT_ITEMCATEGORY_BINOCULARS = 1,
    ZT_ITEMCATEGORY_RIFLE = 2,
    ZT_ITEMCATEGORY_SMG = 3,
    ZT_ITEMCATEGORY_PISTOL = 4,
    ZT_ITEMCATEGORY_SHOTGUN = 5,
    ZT_ITEMCATEGORY_VEHICLE_MAIN_GUN = 6,
    ZT_ITEMCATEGORY_VEHICLE_SECONDARY_GUN = 7,
    ZT_ITEMCATEGORY_TURRET = 8,
    ZT_ITEMCATEGORY_PROJECTILE_LAUNCHER = 9,
    ZT_ITEMCATEGORY_LANDMINE = 10,
    ZT_ITEMCATEGORY_TRIPWIRE_MINE = 11,
    ZT_ITEMCATEGORY_FLINT_AND_TINDER = 12,
    ZT_ITEMCATEGORY_SMINE = 13,
    ZT_ITEMCATEGORY_DYNAMITE = 14,
    ZT_ITEMCATEGORY_GRENADE = 15,
    ZT_ITEMCATEGORY_ROCK = 16,
    ZT_ITEMCATEGORY_BANDAGE = 17,
    ZT_ITEMCATEGORY_MEDKIT = 18,
    ZT_ITEMCATEGORY_MORPHINE = 19,
    ZT_ITEMCATEGORY_ACTION_UPGRADE = 20,
    ZT_ITEMCATEGORY_BARREL_UPGRADE = 21,
    ZT_ITEMCATEGORY_MAGAZINE_UPGRADE = 22,
    ZT_ITEMCATEGORY_SCOPE_UPGRADE = 23,
    ZT_ITEMCATEGORY_STOCK_UPGRADE = 24,
    ZT_ITEMCATEGORY_AMMUNITION = 25,
    ZT_ITEMCATEGORY_ARTILLERY_FLARE = 26,
    ZT_ITEMCATEGORY_ILLUMINATION_FLARE = 27,
    ZT_ITEMCATEGORY_ENVIRONMENT_EXPLOSIVE = 28,
    ZT_ITEMCATEGORY_COUNT = 29,
};

enum ZT_EITEMCOMPONENT : unsigned int
{
    ZT_ITEMCOMPONENT_FIREARM = 0x001,
    ZT_ITEMCOMPONENT_PLACEABLE = 0x002,
    ZT_ITEMCOMPONENT_THROWABLE = 0x004,
    ZT_ITEMCOMPONENT_MEDICAL = 0x008,
    ZT_ITEMCOMPONENT_OPTICAL = 0x010,
    ZT_ITEMCOMPONENT_EXPLOSIVE = 0x020,
    ZT_ITEMCOMPONENT_SOUNDABLE = 0x040,
    ZT_ITEMCOMPONENT_EPHEMERON = 0x100,
};

// The category names the statistics layer uses, by ZT_EITEMCATEGORY; null past the list.
char const* ZT_GetItemCategoryName(unsigned int uCategory);

class ZT_ItemType;

// What item types ask of the world: the head the would-be owner's bodyset
// gives it (by default the server actor's skin selection over the owner's
// blueprint: its head skin, or its body skin when the head set gives none;
// 0 without a blueprint or bodyset) and the game setting that chooses the
// optical items' authentic zoom set (by default the current game's
// empty-lung zoom switch, the zoom switch the difficulty binds).
class ZT_ItemType_Neighbours
{
public:
    virtual ~ZT_ItemType_Neighbours() = default;
    virtual unsigned int GetOwnerBodysetHead(ZT_SubstitutionContext const& rxContext) const;
    virtual bool UseAuthenticZoom() const;
};

class ZT_ItemType_Upgrade
{
public:
    // Stores the identifier and resolves its type through the store.
    void Initialise(unsigned int uTypeID);
    unsigned int GetTypeID() const { return m_uTypeID; }
    ZT_ItemType const* GetItemType() const { return m_pxType; }

private:
    unsigned int m_uTypeID = 0;
    ZT_ItemType const* m_pxType = nullptr;
};

// Component 0x020: the blast an item sets off.
struct ZT_ItemType_Explosive
{
    void Initialise(ZT_ItemTypeInitialiser const& rxInit);

    ZT_ItemType const* m_pxOwner = nullptr;
    unsigned int m_uRadialDamageHash = 0;   // 0x8FDD8145
    unsigned int m_uCollisionEffect = 0;    // 0x7717C8C4
    unsigned int m_uCameraShake = 0;
    unsigned int m_uDamageType = 0;
    float m_fDamage = 0.0f;
    float m_fImpulse = 0.0f;
    float m_fRangeNear = 0.0f;
    float m_fRangeFar = 0.0f;
};

// Component 0x100: the short-lived object an item leaves behind.
struct ZT_ItemType_Ephemeron
{
    void Initialise(ZT_ItemTypeInitialiser const& rxInit);

    ZT_ItemType const* m_pxOwner = nullptr;
    unsigned int m_auHashes[3] = {}; // 0xD0E44A74 to 0xD0E44A76
    unsigned int m_uBounceSound = 0;
    bool m_bSwitch = true; // 0xD92C2649
    float m_fLifetime = 0.0f;
    float m_fMass = 1.0f;
    float m_fFriction = 0.0f;
    float m_fElasticity = 0.0f;
    float m_fFloatA = 0.0f; // 0x929EC8AE
    float m_fFloatB = 0.0f; // 0x39FF691A
    float m_fImpulseMultiplier = 1.0f;
    float m_fFloatC = 1.0f; // 0x2FF38ED1
    float m_fFloatD = 0.0f; // 0xB3BBCFCA
    int m_iIntA = 0;        // 0xC6F982B9
};

class ZT_ItemType
{
public:
    static constexpr unsigned int kuMaxUpgrades = 6;
    static constexpr unsigned int kuMetaTypeHash = 0x7A61BB11u;   // "Inventory.MetaType"
    static constexpr unsigned int kuCategoryHash = 0x982F5D50u;   // "Inventory.Category"
    static constexpr unsigned int kuSlotHash = 0xFB538350u;       // "Inventory.Slot"
    static constexpr unsigned int kuComponentsHash = 0xE1DA56E8u; // "Inventory.Components"

    explicit ZT_ItemType(ZT_EITEMMETATYPE eMetaType = ZT_ITEMMETATYPE_PLAIN);
    ZT_ItemType(ZT_ItemType const&) = delete;
    ZT_ItemType& operator=(ZT_ItemType const&) = delete;
    virtual ~ZT_ItemType();
    // Fills the fields, then the components the initialiser's components name.
    virtual void InitialiseFromBlueprintSet(ZT_ItemTypeInitialiser const& rxInit);

    // Installs what the unbuilt systems answer (null: neutral answers).
    static void SetNeighbours(ZT_ItemType_Neighbours const* pxNeighbours);
    static ZT_ItemType_Neighbours const& Neighbours();

    unsigned int GetBaseTypeID() const { return m_uBaseTypeID; }
    unsigned int GetTypeID() const { return m_uTypeID; }
    // The item blueprint, looked up each time: a level archive may replace
    // the blueprint type, so no pointer into it is kept.
    Tolva_Blueprint const* GetBlueprint() const;
    unsigned int GetTypeFlags() const { return m_uTypeFlags; }
    ZT_EITEMMETATYPE GetMetaType() const { return static_cast<ZT_EITEMMETATYPE>(m_uTypeFlags & 0x3Fu); }
    ZT_EITEMCATEGORY GetCategory() const { return static_cast<ZT_EITEMCATEGORY>((m_uTypeFlags >> 6) & 0xFFu); }
    ZT_EINVENTORYSLOT GetInventorySlot() const { return static_cast<ZT_EINVENTORYSLOT>((m_uTypeFlags >> 14) & 0xFFu); }
    unsigned int GetComponents() const { return m_uTypeFlags >> 22; }
    bool HasComponent(unsigned int uComponent) const { return (GetComponents() & uComponent) != 0; }
    // Slots above 6 mean none.
    bool HasUniqueSlot() const { return GetInventorySlot() < 7; }

    ZT_ItemType_Explosive const* GetExplosive() const { return m_pxExplosive.get(); }
    ZT_ItemType_Ephemeron const* GetEphemeron() const { return m_pxEphemeron.get(); }
    unsigned int GetUpgradeCount() const { return m_uUpgradeCount; }
    // The i-th upgrade record (an empty record past the count).
    ZT_ItemType_Upgrade const& GetUpgrade(unsigned int uIndex) const;

    bool IsInfiniteQuantity() const { return m_bInfiniteQuantity; }
    int GetNationality() const { return m_iNationality; }
    unsigned char GetAttachmentShotLocation() const { return m_ucAttachmentShotLocation; }
    unsigned int GetMaxQuantity() const { return m_uMaxQuantity; }
    float GetMaxHealth() const { return m_fMaxHealth; }
    int GetDestroyedDropType() const { return m_iDestroyedDropType; }
    unsigned int GetRemovalSound() const { return m_uRemovalSound; }
    unsigned int GetPickup() const { return m_uPickup; }
    unsigned int GetCollectible() const { return m_uCollectible; }
    unsigned int GetPrerequisite() const { return m_uPrerequisite; }
    unsigned int GetStatisticsType() const { return m_uStatisticsType; }
    unsigned int GetMarkerPoint() const { return m_uMarkerPoint; }
    unsigned int GetSkin() const { return m_uSkin; }
    unsigned int GetAnimationLayer() const { return m_uAnimationLayer; }

    // Filters an inventory applies when it adds an item.
    bool IsValidForPlayerSlot(unsigned int uPlayerSlot) const;
    bool IsAllowedByAMPSettings() const;
    bool IsAllowedInShootingRange() const;

    // Text and image hashes, in field order.
    struct Presentation
    {
        unsigned int m_uTextPage = 0, m_uLongName = 0, m_uShortName = 0, m_uDescription = 0, m_uLongDescription = 0;
        unsigned int m_uUsageName = 0, m_uTextHash = 0;
        unsigned int m_uImageLarge = 0, m_uImageMedium = 0, m_uImageSmall = 0;
        unsigned int m_auImages[4] = {};
    };
    Presentation const& GetPresentation() const { return m_xPresentation; }

protected:
    void SetComponents(unsigned int uComponents);

private:
    void ReadBaseFields(ZT_ItemTypeInitialiser const& rxInit);
    void ReadPresentation(ZT_ItemTypeInitialiser const& rxInit);
    void ReadFlagsAndUpgrades(ZT_ItemTypeInitialiser const& rxInit);

    unsigned int m_uBaseTypeID = 0;
    unsigned int m_uTypeID = 0;
    std::unique_ptr<ZT_ItemType_Ephemeron> m_pxEphemeron;
    std::unique_ptr<ZT_ItemType_Explosive> m_pxExplosive;
    unsigned int m_uTypeFlags = 0;
    bool m_bInfiniteQuantity = false;
    int m_iNationality = 63;
    int m_iSecondNationality = 63; // 0x1FF4D248
    unsigned char m_ucAttachmentShotLocation = 255;
    int m_iPlayerSlotRestriction = 0;
    unsigned int m_uMaxQuantity = 0x7FFFFFFFu;
    float m_fMaxHealth = -1.0f;
    int m_iDestroyedDropType = 0;
    unsigned int m_uRemovalSound = 0;
    unsigned int m_uPickup = 0;
    unsigned int m_uCollectible = 0;
    unsigned int m_uPrerequisite = 0;
    unsigned int m_uStatisticsType = 0;
    Presentation m_xPresentation;
    unsigned int m_uAnimationLayer = 0;
    unsigned int m_uMarkerPoint = 0;
    unsigned int m_uSkin = 0;
    bool m_bSwitch = true; // 0x6B38C20B
    unsigned int m_auFurther[2] = {}; // 0x4EED2980, 0x30E78117
    unsigned int m_uUpgradeCount = 0;
    ZT_ItemType_Upgrade m_axUpgrades[kuMaxUpgrades];
};

// Metatype 2.
class ZT_AmmoType final : public ZT_ItemType
{
public:
    static constexpr unsigned int kuNumModifiers = 10;
    enum Modifier : unsigned int
    {
        MODIFIER_DAMAGE, MODIFIER_MUZZLE_VELOCITY, MODIFIER_RANGE, MODIFIER_RECOIL, MODIFIER_NOISE,
        MODIFIER_SPREAD, MODIFIER_GRAVITY, MODIFIER_WIND, MODIFIER_PENETRATION, MODIFIER_IMPULSE,
    };
    enum Support : unsigned int
    {
        SUPPORTS_PROJECTILES, SUPPORTS_BALLISTICS, SUPPORTS_GRAVITY, SUPPORTS_PENETRATION,
        SUPPORTS_RICOCHET, SUPPORTS_TRAILS, SUPPORTS_WIND, SUPPORTS_COUNT,
    };

    ZT_AmmoType() : ZT_ItemType(ZT_ITEMMETATYPE_AMMO) {}
    void InitialiseFromBlueprintSet(ZT_ItemTypeInitialiser const& rxInit) override;

    bool Supports(Support eSupport) const { return eSupport < SUPPORTS_COUNT && m_abSupports[eSupport]; }
    float GetModifier(Modifier eModifier) const { return eModifier < kuNumModifiers ? m_afModifiers[eModifier] : 1.0f; }
    bool IsExplosiveImpact() const { return m_bExplosiveImpact; }
    // The ammunition's kind (the int 0x9F436168); kind 2 is explosive
    // ammunition, which the bullet handlers treat as such.
    static constexpr int kiKindExplosive = 2;
    int GetKind() const { return m_iIntA; }
    bool IsSilenced() const { return m_bSilenced; }
    unsigned int GetImpactDamageType() const { return m_uImpactDamageType; }
    float GetApexHeight() const { return m_fApexHeight; }
    float GetWhizzByTriggerRadius() const { return m_fWhizzByRadius; }

    int m_iIntA = 0; // 0x9F436168
    bool m_abSupports[SUPPORTS_COUNT] = {};
    bool m_bExplosiveImpact = false;
    bool m_bSilenced = false;
    bool m_bSwitch = true; // 0x06E4ACE6
    float m_afModifiers[kuNumModifiers] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    unsigned int m_uShotsPerRound = 1; // pellets a round fires
    unsigned int m_uCollisionEffect = 0;
    unsigned int m_uExitEffect = 0;
    unsigned int m_uExitDecal = 0;
    unsigned int m_uImpactDamageType = 0;
    float m_fExitDecalChance = 0.0f;
    float m_fApexHeight = 50.0f;
    float m_fFloatA = 10.0f; // 0x5C95483C
    unsigned int m_auEffects[6] = {}; // trail, ricochet, triggered; then their AMP forms
    unsigned int m_uWhizzBySound = 0;
    float m_fWhizzByRadius = 0.0f;
};

// Metatype 4: the base parameters only.
class ZT_ClothingType final : public ZT_ItemType
{
public:
    ZT_ClothingType() : ZT_ItemType(ZT_ITEMMETATYPE_CLOTHING) {}
};

// Metatype 5: replaced by one of its choices when an inventory adds it.
class ZT_RandomisedType final : public ZT_ItemType
{
public:
    static constexpr unsigned int kuMaxChoices = 32;
    static constexpr unsigned int kuChoicesHash = 0xCA3D5D4Bu;

    ZT_RandomisedType() : ZT_ItemType(ZT_ITEMMETATYPE_RANDOMISED) {}
    void InitialiseFromBlueprintSet(ZT_ItemTypeInitialiser const& rxInit) override;

    unsigned int GetChoiceCount() const { return m_uChoiceCount; }
    unsigned int GetChoice(unsigned int uIndex) const { return uIndex < m_uChoiceCount ? m_auChoices[uIndex] : 0; }
    // One choice drawn with the engine's shared generator; 0 without choices.
    unsigned int SelectRandomChoice() const;

private:
    unsigned int m_uChoiceCount = 0;
    unsigned int m_auChoices[kuMaxChoices] = {};
};

struct ZT_SubstitutedType_Rule
{
    enum : unsigned int
    {
        MATCH_METATYPE = 0x01,
        MATCH_CATEGORY = 0x02,
        MATCH_TYPE_ID = 0x04,
        MATCH_BASE_TYPE_ID = 0x08,
        MATCH_BODY = 0x10,
        MATCH_HEAD = 0x20,
    };

    // Reads the rule named by uRuleHash (its fields are uRuleHash + suffix).
    void Read(Tolva_Blueprint const& xBlueprint, unsigned int uRuleHash);
    // The slot tests and the body test (the head test is the caller's).
    bool MatchesSlotAndBody(ZT_SubstitutionContext const& rxContext) const;

    int m_iMatchSlot = 7;
    unsigned int m_uRuleType = MATCH_CATEGORY;
    int m_iMatchCategory = 0;
    int m_iMatchMetaType = 0;
    unsigned int m_uMatchTypeID = 0;
    unsigned int m_uMatchBaseTypeID = 0;
    unsigned int m_uMatchBody = 0;
    unsigned int m_uMatchHead = 0;
    unsigned int m_uReplaceType = 0;
    int m_iReplaceQuantity = -1;
};

// Metatype 8: replaced according to its rules when an inventory adds it.
class ZT_SubstitutedType final : public ZT_ItemType
{
public:
    static constexpr unsigned int kuMaxRules = 32;
    static constexpr unsigned int kuRulesHash = 0x33B94681u;

    ZT_SubstitutedType() : ZT_ItemType(ZT_ITEMMETATYPE_SUBSTITUTED) {}
    void InitialiseFromBlueprintSet(ZT_ItemTypeInitialiser const& rxInit) override;

    unsigned int GetRuleCount() const { return m_uRuleCount; }
    ZT_SubstitutedType_Rule const& GetRule(unsigned int uIndex) const { return m_axRules[uIndex < kuMaxRules ? uIndex : 0]; }
    // True with the replacement of the first rule that matches; outputs
    // untouched otherwise.
    bool GetSubstitutionValues(ZT_SubstitutionContext const& rxContext, unsigned int& ruType, int& riQuantity) const;

private:
    friend class ZT_SubstitutionRules_Enumerator;
    unsigned int m_uRuleCount = 0;
    ZT_SubstitutedType_Rule m_axRules[kuMaxRules];
};

// An ordered list of at most 9 related types: a firearm's ammunition (entry
// 0 the default) or an active type's usage modes.
class ZT_ItemTypeGroup
{
public:
    static constexpr unsigned int kuMaxEntries = 9;
    struct Entry
    {
        unsigned int m_uTypeID = 0;
        ZT_ItemType const* m_pxType = nullptr;
    };

    // Entry i names uUpgradeXor ^ puHashes[i]; a hash equal to uUpgradeXor
    // is left out (the count drops and its place stays empty). At most 9.
    void InitialiseFromBlueprintParameters(unsigned int uCount, unsigned int const* puHashes, unsigned int uUpgradeXor);

    unsigned int GetCount() const { return m_uCount; }
    Entry const& GetEntry(unsigned int uIndex) const { return m_axEntries[uIndex < kuMaxEntries ? uIndex : 0]; }

private:
    unsigned int m_uCount = 0;
    Entry m_axEntries[kuMaxEntries];
};
