#pragma once
// ZT_ActiveType: an item held in hand and used (firearms, launchers,
// binoculars, throwables, placeables, medical and sound items). It adds the
// hand-held data to ZT_ItemType and owns the parts its components name:
// firearm (0x001), placeable (0x002), throwable (0x004), optical (0x010) and
// one usable part, medical (0x008) or else soundable (0x040).
//
//   ZT_ActiveType xRifle(uBase, uID);
//   xRifle.InitialiseFromBlueprintSet(xInit);
//   float fSeconds = xRifle.GetFirearm()->m_fSecondsPerShot;
//
// Every value is read through the initialiser (upgradable) unless noted.
// Angles authored in degrees are kept in radians. While the firearm and
// optical parts read, each stat group notes whether an upgrade touched it
// (GetUpgradedStatGroups): firearm 0x01 damage, 0x02 recoil and sway, 0x08
// handling, 0x10 muzzle velocity, 0x20 spread, 0x40 range; optical 0x04.
//
// Threads: built on the common-initialisation thread; read-only afterwards
// but for the group links the store sets.
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"

template <class T>
class Tolva_Graph;
class ZT_AmmoType;
class ZT_ActiveType;

// The owner of every part.
struct ZT_ActiveType_Part
{
    ZT_ActiveType const* m_pxOwner = nullptr;
};

class ZT_ActiveType_Firearm : public ZT_ActiveType_Part
{
public:
    static constexpr float kfMaxRateOfFire = 2000.0f;
    // Firearm flag 6 (0xC15BE201, on by default for rifles): a player's
    // scoped shot with this type may play the bullet camera.
    static constexpr unsigned int kuFlagBulletCam = 1u << 6;
    enum ActionKind : unsigned int
    {
        ACTION_NONE = 0,
        ACTION_BOLT = 1,
        ACTION_SEMI_AUTOMATIC = 2,
        ACTION_FULLY_AUTOMATIC = 3,
        ACTION_REVOLVER = 4,
    };
    // The floats in field order (the hash-only ones by position).
    enum Float : unsigned int
    {
        F_RELOAD_TIME, F_RELOAD_B, F_DAMAGE_BASE, F_PENETRATION_MAX, F_PENETRATION_MIN, F_IMPULSE, F_MUZZLE_VELOCITY,
        F_RATE_OF_FIRE, F_FIRE_A, F_GUNSHOT_LOUDNESS, F_FIRE_B, F_PELLET_MULTIPLIER, F_FIRE_ANGLE, F_HEAD_DAMAGE_MULTIPLIER,
        F_RESCUE_DAMAGE_MULTIPLIER, F_SWAY_A, F_SWAY_B, F_SWAY_C, F_SWAY_D, F_RECOIL_TIME, F_RECOIL_REST_TIME,
        F_RECOIL_PAIR_A_LOW, F_RECOIL_PAIR_A_HIGH, F_RECOIL_E, F_RECOIL_PAIR_B_LOW, F_RECOIL_PAIR_B_HIGH, F_RECOIL_F,
        F_HANDLING_FIRST, F_HANDLING_LAST = F_HANDLING_FIRST + 11,
        F_KICK_A, F_KICK_B, F_KICK_C, F_KICK_PAIR_LOW, F_KICK_PAIR_HIGH, F_KICK_D, F_KICK_E,
        F_SCOPE_KICK_MIN, F_SCOPE_KICK_MAX, F_HANDLING_G, F_HANDLING_H, F_HANDLING_I, F_MISC_A, F_MISC_B,
        F_SPREAD_BASE, F_SPREAD_MIN, F_SPREAD_MAX, F_SPREAD_A, F_SPREAD_B, F_SPREAD_MAX_HEART_RATE, F_SPREAD_HEART_RATE_RISE,
        F_SPREAD_HEART_RATE_FALL, F_SPREAD_SHOT_BOOST, F_SPREAD_GROWTH, F_SPREAD_RECOVERY, F_SPREAD_RECOVERY_DELAY,
        F_SPREAD_STANCE_CHANGE, F_SPREAD_SPEED_CHANGE, F_SPREAD_NO_AIM_MULTIPLIER,
        F_SPREAD_NO_AIM_MAX,
        F_SPREAD_MOD_ADS, F_SPREAD_MOD_CROUCH, F_SPREAD_MOD_PRONE, F_SPREAD_MOD_STAND, F_SPREAD_MOD_CONSTANT,
        F_SPREAD_MOD_IDLE, F_SPREAD_MOD_SLOW, F_SPREAD_MOD_MEDIUM, F_SPREAD_MOD_FAST,
        F_RANGE_MAX, F_RANGE_AI_MAX, F_RANGE_HEADSHOT_MAX, F_RANGE_RIFLE_KILL, F_RANGE_AI_EFFECTIVE_MAX,
        F_RANGE_AI_EFFECTIVE_MIN, F_BURST_A, F_BURST_B, F_GRAVITY_MULTIPLIER, F_CLOSE_RANGE, F_CLOSE_RANGE_DAMAGE,
        F_MAGAZINE_THROW_X, F_MAGAZINE_THROW_Y, F_MAGAZINE_THROW_Z, F_CASING_X, F_CASING_Y, F_CASING_Z,
        F_CASING_CONE_ANGLE,
        F_COUNT,
    };
    enum Hash : unsigned int
    {
        H_MARKER_MUZZLE, H_MARKER_BULLET_FIRE, H_MARKER_SUPPRESSOR_MUZZLE, H_MARKER_GLINT, H_MARKER_CASING, H_MARKER_B,
        H_SOUND_MARKER_FIRE, H_MUZZLE_FLASH, H_MUZZLE_FLASH_SUPPRESSED, H_SCOPE_GLINT, H_SOUND_FIRE, H_SOUND_FIRE_DRY,
        H_SOUND_A, H_SOUND_FIRE_DRY_2, H_SOUND_FIRE_DIRECT, H_SOUND_B, H_SOUND_C, H_SOUND_B_2, H_CAMERA_SHAKE,
        H_ACTION_TYPE_TEXT,
        H_COUNT,
    };
    enum Flag : unsigned int
    {
        FLAG_BURST_ENABLED = 1u << 8,
        FLAG_LAUNCH_FROM_ACTOR = 1u << 9, // a launcher's projectile leaves from the actor, not the arc
        FLAG_RELOAD_ROUND_BY_ROUND = 1u << 11,
        FLAG_MUZZLE_FORWARD = 1u << 12,
        FLAG_ADJUSTED_AIM = 1u << 13,
        FLAG_SPREAD_MODIFIERS = 1u << 14,
        FLAG_FIRST_MAGAZINE_FROM_AMMO = 1u << 22,
        FLAG_ATTACHMENT_STRIKES_WEARER = 1u << 27,
        FLAG_FORCE_DEFAULT_AMMO = 1u << 30,
    };

    // Reads the part; returns the stat groups an upgrade touched.
    unsigned int Initialise(ZT_ItemTypeInitialiser const& rxInit, ZT_ActiveType const& rxOwner);

    // Entry i of the ammunition group; without one the default ammunition
    // for 0 and nothing else.
    unsigned int AmmoTypeID(unsigned int uIndex) const;
    ZT_AmmoType const* AmmoType(unsigned int uIndex) const;
    // False when bSubjectToSettings and the game's round-by-round setting is off.
    bool ReloadRoundByRound(bool bSubjectToSettings) const;
    float Get(Float eFloat) const { return eFloat < F_COUNT ? m_afFloats[eFloat] : 0.0f; }
    unsigned int GetHash(Hash eHash) const { return eHash < H_COUNT ? m_auHashes[eHash] : 0; }
    bool HasFlag(unsigned int uFlag) const { return (m_uFlags & uFlag) != 0; }
    void SetAmmoGroup(ZT_ItemTypeGroup const* pxGroup) { m_pxAmmoGroup = pxGroup; }
    ZT_ItemTypeGroup const* GetAmmoGroup() const { return m_pxAmmoGroup; }
    Tolva_Graph<float> const* GetCurve(unsigned int uIndex) const;

    ZT_ItemTypeGroup const* m_pxAmmoGroup = nullptr;
    unsigned int m_uDefaultAmmoID = 0;
    ZT_AmmoType const* m_pxDefaultAmmo = nullptr;
    unsigned int m_auAttachmentIDs[3] = {}; // magazine, scope, suppressor
    ZT_ItemType const* m_apxAttachments[3] = {};
    float m_fSecondsPerShot = 1.0f;
    unsigned int m_uMagazineSize = 0;
    unsigned int m_uMagazineCount = 1;
    unsigned int m_uMagazineIndex = 0;
    unsigned int m_uPickupAmmoMax = 0;
    unsigned int m_uPickupAmmoMin = 0;
    unsigned char m_ucNodeLimit = 32; // 0x9173F8F2: path nodes a player's shot models
    unsigned int m_uMinimumBurst = 0x7FFFFFFFu;
    unsigned int m_uMaximumBurst = 0x7FFFFFFFu;
    // Curves are looked up by hash when asked for (GetCurve): a level
    // archive may replace the blueprint type that owns them.
    unsigned int m_auCurveHashes[3] = {};
    unsigned int m_uActionKind = ACTION_NONE;
    unsigned int m_uFlags = 0;
    float m_afFloats[F_COUNT] = {};
    unsigned int m_auHashes[H_COUNT] = {};

private:
    unsigned int ReadFloats(ZT_ItemTypeInitialiser const& rxInit);
    void ReadHashesAndAction(ZT_ItemTypeInitialiser const& rxInit);
    void ReadFlags(ZT_ItemTypeInitialiser const& rxInit, ZT_ActiveType const& rxOwner);
};

class ZT_ActiveType_Optical : public ZT_ActiveType_Part
{
public:
    static constexpr unsigned int kuMaxZoomLevels = 5;
    static constexpr unsigned int kuNumRanges = 5;
    // One zoom set: widest view, narrowest view, level count, default
    // level and the parametric table of levels 1 to 4.
    struct ZoomSet
    {
        float m_fWidest = 45.0f;
        float m_fNarrowest = 5.0f;
        unsigned int m_uLevels = 1;
        unsigned int m_uDefaultLevel = 0;
        float m_afTable[4] = {};
    };

    // Reads the part; returns 0x04 when an upgrade touched the zoom.
    unsigned int Initialise(ZT_ItemTypeInitialiser const& rxInit, ZT_ActiveType const& rxOwner);

    float GetZoomMin() const { return Set().m_fWidest; }
    float GetZoomMax() const { return Set().m_fNarrowest; }
    unsigned int GetNumZoomLevels() const { return Set().m_uLevels; }
    unsigned int GetDefaultZoomLevelIndex() const { return Set().m_uDefaultLevel; }
    float GetZoomLevel(unsigned int uLevel) const;
    float GetNextZoomLevel(unsigned int& ruLevel) const;
    float GetPreviousZoomLevel(unsigned int& ruLevel) const;
    float GetZoomParametric(unsigned int uLevel) const;
    unsigned int GetRange(unsigned int uIndex) const;
    unsigned int GetNextRange(unsigned int& ruIndex) const;
    unsigned int GetPreviousRange(unsigned int& ruIndex) const;
    float GetRangeParametric(unsigned int uIndex) const;
    // The player camera's zoom curve for binoculars or for scopes; null without one.
    Tolva_Graph<float> const* GetZoomCurve(bool bBinoculars) const;
    // The set the game settings choose (the authentic one when asked for).
    ZoomSet const& Set() const;

    ZoomSet m_xNormal;
    ZoomSet m_xAuthentic;
    float m_fFloatA = 8.0f; // 0x787A071C
    float m_fVerticalFOV = 53.0f;
    unsigned int m_auRanges[kuNumRanges] = {};
    unsigned int m_uScopeIndex = 0;
    unsigned int m_uGlintEffect = 0;
    // The player camera's zoom curves, by hash (GetZoomCurve looks them up).
    unsigned int m_uScopeZoomCurve = 0;
    unsigned int m_uBinocularsZoomCurve = 0;
    unsigned int m_auSounds[4] = {}; // zoom in, zoom out, 0x0132F246, 0x04ACB7DF
};

struct ZT_ActiveType_Placeable : ZT_ActiveType_Part
{
    void Initialise(ZT_ItemTypeInitialiser const& rxInit);
    float m_afOffset[3] = {};
    bool m_bWiredTrap = false;
    unsigned int m_uUnsignedA = 1; // 0x6887F9D8
    bool m_bSwitch = false;        // 0x20BF48BF
    float m_fMaxWireLength = 0.0f;
};

struct ZT_ActiveType_Throwable : ZT_ActiveType_Part
{
    void Initialise(ZT_ItemTypeInitialiser const& rxInit);
    // 2.5 + (apex - 2.5) x distance / 20.
    float GetScaledApexHeight(float const (&rafFrom)[3], float const (&rafTo)[3]) const;
    float m_fUnnamed = 0.0f;
    float m_fApexHeight = 10.0f;
    float m_fQuickThrowPitch = 0.0f;
    float m_fQuickThrowVelocity = 0.0f;
    float m_afAngles[2] = {};
    float m_afFloats[2] = {1.0f, 1.0f};
    bool m_bSwitch = false;
};

class ZT_ActiveType_Usable : public ZT_ActiveType_Part
{
public:
    virtual ~ZT_ActiveType_Usable() = default;
    virtual void InitialiseFromBlueprintSet(ZT_ItemTypeInitialiser const& rxInit);
    // The item plays its own equip (off: it is used from the hold pose).
    bool PlaysEquip() const { return m_bSwitch; }
    bool m_bSwitch = true; // 0x7C7FE0B9
};

class ZT_ActiveType_Medical final : public ZT_ActiveType_Usable
{
public:
    void InitialiseFromBlueprintSet(ZT_ItemTypeInitialiser const& rxInit) override;
    unsigned int m_uHealAmount = 0;
    float m_afHeartRate[3] = {};
    bool m_bUsableAtFullHealth = false;
};

class ZT_ActiveType_Soundable final : public ZT_ActiveType_Usable
{
public:
    void InitialiseFromBlueprintSet(ZT_ItemTypeInitialiser const& rxInit) override;
    unsigned int m_uSound = 0;
    unsigned int m_uDialogueLine = 0;
    unsigned int m_uSoundMarker = 0;
    bool m_bAlertsAI = false;
};

class ZT_ActiveType final : public ZT_ItemType
{
public:
    static constexpr unsigned int kuNumUsageInputs = 4;
    static constexpr unsigned int kuNumVisibleTypes = 5;
    static constexpr unsigned int kuNumUpgradeSlots = 4;
    static constexpr int kiNoRequest = 17; // ZT_ITEMSTATE_NO_REQUEST
    static constexpr int kiEquip = 2;      // ZT_ITEMSTATE_EQUIP
    enum HandFlag : unsigned int
    {
        HAND_NOT_OFF_HAND = 0x001,
        HAND_OFF_HAND = 0x020,
        HAND_HAS_ATTACHMENT = 0x040,
        HAND_ALWAYS_USABLE = 0x080,
        HAND_SUPPORTS_RETICLE = 0x100,
        HAND_SUPPORTS_AIMING_ARC = 0x200,
    };

    ZT_ActiveType(unsigned int uBaseTypeID = 0, unsigned int uTypeID = 0);
    ~ZT_ActiveType() override;
    void InitialiseFromBlueprintSet(ZT_ItemTypeInitialiser const& rxInit) override;

    ZT_ActiveType_Firearm const* GetFirearm() const { return m_pxFirearm.get(); }
    ZT_ActiveType_Firearm* GetFirearm() { return m_pxFirearm.get(); }
    ZT_ActiveType_Optical const* GetOptical() const { return m_pxOptical.get(); }
    ZT_ActiveType_Placeable const* GetPlaceable() const { return m_pxPlaceable.get(); }
    ZT_ActiveType_Throwable const* GetThrowable() const { return m_pxThrowable.get(); }
    ZT_ActiveType_Usable const* GetUsable() const { return m_pxUsable.get(); }
    ZT_ItemTypeGroup const* GetUsageModeGroup() const { return m_pxUsageModeGroup; }
    void SetUsageModeGroup(ZT_ItemTypeGroup const* pxGroup) { m_pxUsageModeGroup = pxGroup; }

    // Upgrade slots 0 to 3; others are ignored and answer 0 / false.
    void SetUpgradeAppliedForSlot(int iSlot, unsigned int uUpgrade);
    unsigned int GetUpgradeAppliedForSlot(int iSlot) const;
    bool IsUpgradeAppliedForSlot(int iSlot) const { return GetUpgradeAppliedForSlot(iSlot) != 0; }
    unsigned int VisibleTypeID(unsigned int uIndex) const { return uIndex < kuNumVisibleTypes ? m_auVisibleTypes[uIndex] : 0; }
    Tolva_Blueprint const* VisibleTypeBP(unsigned int uIndex) const;
    int MovementSpeedLimit(int) const { return 3; }
    // 17 for input 3, else the stored state.
    int GetStateForUsageType(unsigned int uInput) const;
    unsigned int GetHandFlags() const { return m_uHandFlags; }
    unsigned int GetUpgradedStatGroups() const { return m_uUpgradedStatGroups; }
    int GetInstanceType() const { return m_iInstanceType; }
    unsigned int GetStowedMarker() const { return m_uStowedMarker; }
    // Where the model sits in hand and in the off-hand.
    unsigned int GetHandMarker() const { return m_uLeftHandMarker; }
    unsigned int GetOffHandMarker() const { return m_uRightHandMarker; }
    unsigned int GetLeftHandMarker() const { return m_uLeftHandMarker; }
    unsigned int GetRightHandMarker() const { return m_uRightHandMarker; }
    unsigned int GetLaunchMarker() const { return m_uLaunchMarker; }
    // Looked up by type and name each time (no pointer into a blueprint
    // type that a level archive may replace is kept).
    Tolva_Blueprint const* GetAnimationBlueprint(unsigned int uIndex) const;

    // Projectile launch data.
    struct Launch
    {
        unsigned int m_auPreviewEffects[4] = {};
        float m_fGravity = 9.81f;
        float m_fGravityFactor = 1.0f; // 0x7B863C9B: a launch's gravity = physics gravity x this
        float m_fAcceleration = 0.0f;
        bool m_bSweepHitsRenderMeshes = false;
        float m_fTriggerTimer = 0.0f;
        unsigned int m_uSkin = 0;
        float m_afPitch[3] = {}; // adjustment, minimum, maximum
        float m_fLaunchVelocity = 0.0f;
        float m_aafVectors[3][3] = {};
        float m_afLanding[3] = {}; // landing check radius, 0x8888C4FB, 0x87AC8D15
    };
    Launch const& GetLaunch() const { return m_xLaunch; }
    // The placement's validity effects (0 valid, 1 invalid) and the heights
    // the wire's ends sit below a part (0 an ordinary part, 1 a spike).
    unsigned int GetPlacementEffect(unsigned int uIndex) const { return uIndex < 2 ? m_auPlacementEffects[uIndex] : 0u; }
    float GetPlacementHeight(bool bSpike) const { return m_afPlacementHeights[bSpike ? 1 : 0]; }

private:
    void ReadHandData(ZT_ItemTypeInitialiser const& rxInit);
    void ReadAnimationBlueprints(ZT_ItemTypeInitialiser const& rxInit);
    void ReadLaunch(ZT_ItemTypeInitialiser const& rxInit);
    void ReadHandFlags(ZT_ItemTypeInitialiser const& rxInit);
    void InitialiseParts(ZT_ItemTypeInitialiser const& rxInit);

    ZT_ItemTypeGroup const* m_pxUsageModeGroup = nullptr;
    std::unique_ptr<ZT_ActiveType_Firearm> m_pxFirearm;
    std::unique_ptr<ZT_ActiveType_Optical> m_pxOptical;
    std::unique_ptr<ZT_ActiveType_Placeable> m_pxPlaceable;
    std::unique_ptr<ZT_ActiveType_Throwable> m_pxThrowable;
    std::unique_ptr<ZT_ActiveType_Usable> m_pxUsable;
    void const* m_pvCleared = nullptr;
    int m_iInstanceType = 0;
    int m_iLaunchMode = 0;
    float m_fLaunchAngle = 0.0f;
    struct AnimationKey
    {
        unsigned int m_uType = 0;
        unsigned int m_uName = 0;
    };
    AnimationKey m_axAnimation[4]; // attachment, damage, movement, usage
    unsigned int m_uStowedMarker = 0x4119F093u;
    unsigned int m_uLeftHandMarker = 0xB7026C9Cu;
    unsigned int m_uRightHandMarker = 0xB7026CA2u;
    unsigned int m_uLaunchMarker = 0;
    unsigned int m_auPlacementEffects[2] = {};
    float m_afPlacementHeights[2] = {};
    float m_fFlinchModifier = 1.0f;
    int m_aiUsageStates[kuNumUsageInputs] = {kiNoRequest, kiNoRequest, kiNoRequest, 0};
    unsigned int m_auVisibleTypes[kuNumVisibleTypes] = {};
    Launch m_xLaunch;
    unsigned short m_uHandFlags = 0;
    unsigned char m_uUpgradedStatGroups = 0;
    unsigned int m_auUpgradeSlots[kuNumUpgradeSlots] = {};
};

// The projectile launch data an aiming arc and a launch read.
using ZT_Projectile_Arc_Data = ZT_ActiveType::Launch;
