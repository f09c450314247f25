#pragma once
// ZT_GenericProjectileData: the tuning record of a generic projectile (a
// grenade, a thrown rock, a rocket, a projectile that releases others), read
// once from its blueprint and shared by every projectile of that blueprint on
// the server and the client.
//
//   ZT_GenericProjectileData const* pxData = ZT_GenericProjectileData::GetDataByHash(uName, uType);
//   if (pxData && pxData->GetTriggerMode() == ZT_GenericProjectileData::TRIGGER_MODE_LAUNCH) ...
//
// Records are cached by blueprint name hash until the cache is emptied (game
// core start of play and shutdown); projectiles keep plain pointers to them,
// so each holder registers itself (AddHolder/RemoveHolder) and the cache is
// not emptied while any holder remains. Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_Vector.h"

struct ZT_ItemType_Explosive;

class ZT_GenericProjectileData
{
public:
    // When the fuse starts.
    enum ETriggerMode : unsigned int
    {
        TRIGGER_MODE_LAUNCH = 0,           // at launch, with the launch fuse time
        TRIGGER_MODE_IMPACT = 1,           // at every impact, with the trigger delay
        TRIGGER_MODE_REST = 2,             // at rest (or after 10 s in flight)
        TRIGGER_MODE_APEX = 3,             // when it stops rising
        TRIGGER_MODE_LAUNCH_AND_IMPACT = 4 // at launch, and again at every impact
    };
    // What triggering does.
    enum ETriggerEffect : unsigned int
    {
        TRIGGER_EFFECT_NONE = 0, // only becomes inert
        TRIGGER_EFFECT_EXPLODE = 1,
        TRIGGER_EFFECT_TRAP = 2,
        TRIGGER_EFFECT_SUB_PROJECTILE = 3,
        TRIGGER_EFFECT_ARTILLERY = 4
    };
    static constexpr unsigned int kuMaxEnumValue = 4;
    static constexpr int kiMissingBlueprintCollisionProxy = 6;
    // Blueprint parameters content sets to choose the fuse.
    static constexpr unsigned int kuParamTriggerMode = 0x7B54346Du;
    static constexpr unsigned int kuParamTriggerEffect = 0xDA26E543u;
    static constexpr unsigned int kuParamLaunchFuseTime = 0x8489F7E5u;
    static constexpr unsigned int kuParamTriggerDelay = 0xEF2B0872u;

    // Bits of the flags word.
    static constexpr unsigned int kuAvoidedByAI = 1u << 0;
    static constexpr unsigned int kuForwardPredictedByAI = 1u << 1;
    static constexpr unsigned int kuAlignToVelocity = 1u << 2;
    static constexpr unsigned int kuRandomSpin = 1u << 3;
    static constexpr unsigned int kuReverseAlignment = 1u << 4;
    static constexpr unsigned int kuIgnorePolyFlags280 = 1u << 5;
    static constexpr unsigned int kuStickToEntities = 1u << 6;
    static constexpr unsigned int kuStickOnImpact = 1u << 7;
    static constexpr unsigned int kuTriggerModeShift = 8;
    static constexpr unsigned int kuTriggerEffectShift = 12;
    static constexpr unsigned int kuInheritSpeed = 1u << 17;

    ZT_GenericProjectileData() = default;

    // The shared record of a blueprint, found by name hash alone; on first
    // use it is read from the blueprint of that name under typeHash. Null only
    // when the cache refuses the node.
    static ZT_GenericProjectileData const* GetDataByHash(unsigned int uBlueprintHash, unsigned int uTypeHash);
    // Stores both hashes and reads every parameter (defaults where absent; a
    // missing blueprint keeps the defaults with collision proxy 6).
    void InitialiseFromBlueprint(unsigned int uBlueprintHash, unsigned int uTypeHash);

    // Frees every cached record, unless a holder still points at one: then
    // nothing is freed and the answer is false.
    static bool EmptyCache();
    static void AddHolder();
    static void RemoveHolder();
    static unsigned int GetCachedCount();

    bool IsAvoidedByAI() const { return (m_uFlags & kuAvoidedByAI) != 0; }
    bool IsForwardPredictedByAI() const { return (m_uFlags & kuForwardPredictedByAI) != 0; }
    bool IsAlignToVelocity() const { return (m_uFlags & kuAlignToVelocity) != 0; }
    bool IsRandomSpin() const { return (m_uFlags & kuRandomSpin) != 0; }
    bool IsReverseAlignment() const { return (m_uFlags & kuReverseAlignment) != 0; }
    bool IsIgnorePolyFlags280() const { return (m_uFlags & kuIgnorePolyFlags280) != 0; }
    bool IsStickToEntities() const { return (m_uFlags & kuStickToEntities) != 0; }
    bool IsStickOnImpact() const { return (m_uFlags & kuStickOnImpact) != 0; }
    bool IsInheritSpeed() const { return (m_uFlags & kuInheritSpeed) != 0; }
    ETriggerMode GetTriggerMode() const { return static_cast<ETriggerMode>((m_uFlags >> kuTriggerModeShift) & 0xFu); }
    ETriggerEffect GetTriggerEffect() const
    {
        return static_cast<ETriggerEffect>((m_uFlags >> kuTriggerEffectShift) & 0xFu);
    }
    // Explode and artillery effects make a projectile explosive.
    bool IsExplosive() const
    {
        return GetTriggerEffect() == TRIGGER_EFFECT_EXPLODE || GetTriggerEffect() == TRIGGER_EFFECT_ARTILLERY;
    }

    unsigned int m_uBlueprintHash = 0;
    unsigned int m_uBlueprintTypeHash = 0;
    unsigned int m_uSpawnBlueprintHash = 0;
    unsigned int m_uModelHash = 0;
    unsigned int m_uTrailPFXHash = 0;
    unsigned int m_uTriggeredTrailPFXHash = 0;
    unsigned int m_uTrailMarkerHash = 0;
    unsigned int m_uHeldMarkerHash = 0;
    unsigned int m_uFlightSoundHash = 0;
    unsigned int m_uTimerSoundHash = 0;
    unsigned int m_uImpactDamageType = 0;
    unsigned int m_uRestPickupBlueprintHash = 0;
    unsigned int m_uSurfaceTypeHash = 0;
    unsigned int m_uCFXHash = 0;
    float m_fImpactDamage = 0.0f;
    float m_fImpactDamageSecondary = 0.0f;
    float m_fLaunchSpeed = 20.0f;
    Tolva_Vector_3 m_xSpinMin;
    Tolva_Vector_3 m_xSpinMax;
    float m_fElasticity = 0.2f;
    float m_fMaxImpactSpeed = 5.0f;
    float m_fFriction = 1.0f;
    float m_fDrag = 0.0f;
    float m_fGravityScale = 1.0f;
    float m_fMass = 1.0f;
    float m_fThrust = 0.0f;
    float m_fTriggerDelay = 0.0f;
    float m_fLaunchFuseTime = 0.0f;
    float m_fThrustTime = 0.0f;
    unsigned int m_uMinTriggerCount = 1;
    unsigned int m_uMaxTriggerCount = 1;
    float m_fSpawnOffsetRadius = 0.0f;
    float m_fSpawnRandomOrientation = 0.0f;
    float m_fSpawnSpeed = 0.0f;
    float m_fSpawnConeAngleA = 3.14159265358979f; // radians
    float m_fSpawnConeAngleB = 3.14159265358979f;
    float m_fClientBlendTime = 1.5f;
    float m_fClientOrientationBlendTime = 0.0f;
    ZT_ItemType_Explosive const* m_pxExplosive = nullptr; // owned by the item type store
    int m_eCollisionProxy = 0;
    unsigned int m_uFlags = 0;
};
