#pragma once
// The damage records: every hit travels as one of these. A producer fills a
// request (ZT_EntityDamage_RequestVictim for one entity, the area requests
// for many), the server applies it and tells the clients the outcome
// through a result (ZT_EntityDamage_ApplyToEntity, _ApplyExit_ToEntity,
// _ApplyToEnvironment). Records are value objects: built on the producer's
// stack or read out of a message, copied field by field, dropped.
//
// Family (each adds its fields after its base's):
//   ZT_EntityDamage                      damage type, item, source, player owned,
//                                        instigator, attack id, damage
//     ZT_EntityDamage_Request            request hash
//       ZT_EntityDamage_RequestVictim    one victim and the hit
//     ZT_EntityDamage_ApplyDirectional   position, direction, normal, effect
//       ZT_EntityDamage_ApplyToEntity, _ApplyExit_ToEntity, _ApplyToEnvironment
//
// How they travel is ZT_EntityDamage_Messages.h; guids 999 mean no entity.
//
// Threads: no shared state; records are made and used on the main thread.
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Recon_Report;
enum ZT_BODY_PART : int;

// Kinds of attack (analytics names them in this order).
enum ZT_ATTACK_TYPE : unsigned char
{
    ZT_ATTACK_TYPE_STANDARD = 0,
    ZT_ATTACK_TYPE_MELEE = 1,
    ZT_ATTACK_TYPE_EXPLOSIVE = 2,
    ZT_ATTACK_TYPE_BLEEDOUT = 3,
    ZT_ATTACK_TYPE_ENVIRONMENT = 4,
    ZT_ATTACK_TYPE_FALL_TO_DEATH = 5,
    ZT_ATTACK_TYPE_INSTANT_DEATH = 6,
    ZT_ATTACK_TYPE_COUNT = 7,
};

// Organ, body region or vehicle spot hit (analytics names them in this order).
enum ZT_SHOT_LOCATION : signed char
{
    ZT_SHOT_LOCATION_NONE = -1,
    ZT_SHOT_LOCATION_GUT = 0,
    ZT_SHOT_LOCATION_VITAL_ORGAN,
    ZT_SHOT_LOCATION_HEART,
    ZT_SHOT_LOCATION_LUNG,
    ZT_SHOT_LOCATION_STOMACH,
    ZT_SHOT_LOCATION_KIDNEY,
    ZT_SHOT_LOCATION_LIVER,
    ZT_SHOT_LOCATION_INTESTINE,
    ZT_SHOT_LOCATION_TESTICLE,
    ZT_SHOT_LOCATION_GROIN,
    ZT_SHOT_LOCATION_HEAD,
    ZT_SHOT_LOCATION_EYE,
    ZT_SHOT_LOCATION_GRENADE,
    ZT_SHOT_LOCATION_FUEL_CAP,
    ZT_SHOT_LOCATION_WEAK_SPOT_1,
    ZT_SHOT_LOCATION_WEAK_SPOT_2,
    ZT_SHOT_LOCATION_WEAK_SPOT_3,
    ZT_SHOT_LOCATION_DRIVER,
    ZT_SHOT_LOCATION_SNIPER_SCOPE_DIRECT,
    ZT_SHOT_LOCATION_ARMOUR,
    ZT_SHOT_LOCATION_COUNT = 20,
};

class ZT_EntityDamage
{
public:
    static constexpr unsigned int kuNoGuid = 999;

    ZT_EntityDamage() = default;
    ZT_EntityDamage(ZT_EntityDamage const&) = default;
    ZT_EntityDamage& operator=(ZT_EntityDamage const&) = default;
    virtual ~ZT_EntityDamage() = default;

    unsigned int m_uDamageTypeHash = 0;  // the damage type's blueprint (type "DamageType")
    unsigned int m_uItemHash = 0;        // the weapon's item type
    unsigned int m_uSourceGuid = kuNoGuid; // what does the damage; its own line tests ignore it
    bool m_bPlayerOwned = false;         // the message buffer holds such an attack back
    unsigned int m_uInstigatorGuid = kuNoGuid; // credited with the attack; 999: the source
    unsigned int m_uAttackID = 0;        // score node and shot ticket of the attack
    float m_fDamage = 0.0f;
};

class ZT_EntityDamage_Request : public ZT_EntityDamage
{
public:
    unsigned int m_uRequestHash = 0;     // copied into every victim request an area request makes
};

// A request to damage exactly one entity. The values noted are those area
// requests write, and the ones to use when a producer has nothing better.
class ZT_EntityDamage_RequestVictim : public ZT_EntityDamage_Request
{
public:
    unsigned int m_uVictimGuid = kuNoGuid;
    Tolva_Vector_3 m_xPosition;          // world position of the hit
    Tolva_Vector_3 m_xDirection;         // unit: from the damage's origin to the hit
    Tolva_Vector_3 m_xNormal;            // unit: surface normal at the hit
    float m_fImpulse = 0.0f;             // along the direction
    unsigned int m_uSurfaceTypeHash = 0;
    unsigned int m_uEffectHash = 0;      // collision effect at the hit
    int m_iHitElement = -1;              // skin element hit, -1 none
    int m_iDamageElement = -1;           // element taking the damage, -1: the hit element
    int m_iAttachment = -1;              // attachment, item, weak spot or part hit, -1 none
    bool m_bSilent = false;
    bool m_bSoundMasked = false;
    bool m_bFlag = false;
    bool m_bScoped = false;
    unsigned char m_ucAttackType = ZT_ATTACK_TYPE_STANDARD; // a ZT_ATTACK_TYPE
    signed char m_cShotLocation = ZT_SHOT_LOCATION_NONE;    // a ZT_SHOT_LOCATION
    float m_fShotDistance = -1.0f;       // -1 not measured
    bool m_bForced = false;              // the intake's co-operative filter does not apply

    // Blueprint types of damage types and of resistances.
    static constexpr unsigned int kuDamageTypeBlueprintType = 0x9643CB29u;
    static constexpr unsigned int kuResistanceBlueprintType = 0x81D8F709u;
    static constexpr unsigned int kuBodyParts = 18;
    // Bool parameters of a damage type, and the vehicle-collision damage type.
    static constexpr unsigned int kuParamIsExplosive = 0xE2AF55FBu;
    static constexpr unsigned int kuParamIsBulletDamage = 0x078D451Bu;
    static constexpr unsigned int kuParamIsEnvironmentalDamage = 0x7EB4F903u;
    static constexpr unsigned int kuVehicleCollisionDamage = 0x9E500986u;

    // On the server: hands the request to its victim's intake. False on a
    // machine that is not the server, for a request with a non-finite value
    // (refused with a console line), or when no live victim takes it.
    bool Apply() const;

    // The factor a resistance blueprint gives a damage type: its float
    // parameter keyed by the damage type's blueprint hash, or else by the
    // nearest parent's; 1 when it names none of them or the resistance
    // blueprint is missing; 0 when the damage type has no blueprint.
    static float GetDamageResistanceFromBP(unsigned int uResistanceHash, unsigned int uDamageTypeHash);
    // The same with the body part's resistance blueprint (none is set, so
    // the blueprint of hash 0); a body part past 17 gives 1.
    static float GetDamageResistanceFromBP(ZT_BODY_PART eBodyPart, unsigned int uDamageTypeHash);
    // The factor for an entity's element: the resistance blueprint its
    // client physical object names for the element (a player's explosive
    // damage also times its actor's explosive modifier), else that of its
    // client container (none yet: the blueprint of hash 0).
    static float GetDamageResistanceForEntity(unsigned int uGuid, unsigned int uDamageTypeHash, int iElement);
    // A bool parameter of the damage type's blueprint (false without one).
    static bool GetDamageTypeSwitch(unsigned int uDamageTypeHash, unsigned int uParameterHash);

private:
    // Resistance blueprints by body part: zero, nothing sets them.
    static constexpr unsigned int s_auResistances[kuBodyParts] = {};
};

class ZT_EntityDamage_ApplyDirectional : public ZT_EntityDamage
{
public:
    Tolva_Vector_3 m_xPosition;          // where the damage landed
    Tolva_Vector_3 m_xDirection;         // unit: direction of travel
    Tolva_Vector_3 m_xNormal;            // unit: surface normal there
    unsigned int m_uEffectHash = 0;      // collision effect to play there, 0 none
};

// What damage did to one entity.
class ZT_EntityDamage_ApplyToEntity : public ZT_EntityDamage_ApplyDirectional
{
public:
    // Attack flags: bit 0 silent, 1 sound masked, 2 scoped, 3 incapacitating,
    // bits 4-7 the attack type (4-bit signed), 8-13 the shot location (6-bit
    // signed, -1 none); bits 14 and 15 belong to the record that holds them:
    // assignment and unpacking leave them as they were.
    static constexpr unsigned short kusFlagSilent = 1u << 0;
    static constexpr unsigned short kusFlagSoundMasked = 1u << 1;
    static constexpr unsigned short kusFlagScoped = 1u << 2;
    static constexpr unsigned short kusFlagIncapacitating = 1u << 3;
    static constexpr unsigned short kusCarriedFlags = 0x3FFFu;

    ZT_EntityDamage_ApplyToEntity() = default;
    ZT_EntityDamage_ApplyToEntity(ZT_EntityDamage_ApplyToEntity const&) = default;
    ZT_EntityDamage_ApplyToEntity& operator=(ZT_EntityDamage_ApplyToEntity const& rxOther);

    int GetAttackType() const;            // sign-extended bits 4-7
    void SetAttackType(int iAttackType);  // keeps the low 4 bits
    int GetShotLocation() const;          // sign-extended bits 8-13
    void SetShotLocation(int iShotLocation); // keeps the low 6 bits
    bool GetFlag(unsigned short usFlag) const { return (m_usAttackFlags & usFlag) != 0; }
    void SetFlag(unsigned short usFlag, bool bOn)
    {
        m_usAttackFlags = static_cast<unsigned short>(bOn ? (m_usAttackFlags | usFlag) : (m_usAttackFlags & ~usFlag));
    }
    // The carried bits (0-13) of another flag word, keeping this one's 14 and 15.
    void TakeCarriedFlags(unsigned short usFlags)
    {
        m_usAttackFlags = static_cast<unsigned short>((m_usAttackFlags & ~kusCarriedFlags) | (usFlags & kusCarriedFlags));
    }

    // Adds the hit's fields to an analytics report: attack type, damage
    // type, damage, distance, scoped, silent, sound masked, weapon and shot
    // location; an attack type or shot location outside the analytics
    // tables is reported as unknown.
    void RecordReconData(Tolva_Recon_Report& rxReport) const;

    unsigned int m_uVictimGuid = kuNoGuid;
    float m_fHealthAfter = 0.0f;
    float m_fDamageDealt = 0.0f;
    unsigned int m_uSurfaceTypeHash = 0;
    float m_fImpulse = 0.0f;
    int m_iHitElement = -1;
    int m_iDamageElement = -1;           // the request's, or its hit element when negative
    unsigned int m_uSkinElementFlags1 = 0;
    unsigned int m_uSkinElementFlags2 = 0;
    int m_iAttachment = -1;
    float m_fScoringDistance = 0.0f;     // 0 for melee
    unsigned short m_usAttackFlags = static_cast<unsigned short>(0x3Fu << 8); // shot location -1
};

// Where a bullet left an entity, for the exit effect.
class ZT_EntityDamage_ApplyExit_ToEntity : public ZT_EntityDamage_ApplyDirectional
{
public:
    unsigned int m_uExitEntityGuid = kuNoGuid;
    unsigned int m_uExitSurfaceHash = 0; // a physical object's exit surface, or the container part left
};

// Damage that landed on the world (a wall, the ground, a blast centre).
class ZT_EntityDamage_ApplyToEnvironment : public ZT_EntityDamage_ApplyDirectional
{
public:
    unsigned int m_uMaterialHash = 0;    // 0 for a blast
    unsigned short m_usElement = 0;      // of the surface hit, 0 for a blast
    unsigned int m_uCameraShakeHash = 0; // shake blueprint started at the position, 0 none
};

// The visible path of a fired bullet, for the tracer on other machines.
// The plain form is the 424-byte layout of kuPlainBytes (offsets below).
class ZT_BulletTrail_Data
{
public:
    static constexpr unsigned int kuMaxPoints = 32;
    static constexpr unsigned int kuPlainBytes = 424;
    // Byte offsets of the plain form.
    static constexpr unsigned int kuOffsetPointCount = 0;
    static constexpr unsigned int kuOffsetRicochetIndex = 4;
    static constexpr unsigned int kuOffsetDirection = 8;
    static constexpr unsigned int kuOffsetPoints = 20;
    static constexpr unsigned int kuOffsetTracerEffect = 404;
    static constexpr unsigned int kuOffsetRicochetEffect = 408;
    static constexpr unsigned int kuOffsetMuzzleVelocity = 412;
    static constexpr unsigned int kuOffsetAllPointsFlagged = 416;
    static constexpr unsigned int kuOffsetShooter = 420;

    unsigned int m_uPointCount = 0;      // [Limits: 0 <= count <= 32]
    unsigned int m_uRicochetIndex = 0;   // last ricochet node, or the count when none [Limits: <= count]
    Tolva_Vector_3 m_xDirection;         // the shot's, orients the trail effects
    Tolva_Vector_3 m_axPoints[kuMaxPoints];
    unsigned int m_uTracerEffectHash = 0;
    unsigned int m_uRicochetEffectHash = 0; // 0: the tracer effect
    float m_fMuzzleVelocity = 0.0f;
    bool m_bAllPointsFlagged = false;    // not carried by the packed form
    unsigned int m_uShooterGuid = ZT_EntityDamage::kuNoGuid;
};
