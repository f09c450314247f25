#pragma once
// ZT_EntityDamage_RequestRadial: a blast. Everything within the outer radius
// of the centre is damaged, in full up to the inner radius and falling off
// linearly to nothing at the outer one:
//
//   falloff(d) = 1 for d <= inner, else (outer - d) / (outer - inner)
//
// Apply (server only) sends one environment hit for the clients' effects,
// then damages the actors, the flocks within twice the outer radius and at
// most 64 bodies the physics broad phase finds in the blast's box: each
// target gets a victim hit scaled by its falloff, by the difficulty, by 0.4
// (players) or 0.5 (anything else) when the blast is blocked on its way, and
// by its resistance, at most 65535. A hit that is not applied at once (the
// bullet camera's case) is sent with a delay that grows with the square of
// the distance: min(1, weight d^2 0.01 (0.8 + 1.2 u)), u uniform in [0, 1),
// weight 0.2 for an actor's chest, 0.5 for a vehicle, 1 otherwise.
//
// ZT_EntityDamage_RequestCylindrical: the same damage law, but the bodies
// are gathered from an upright box of its own half height, and no flock is
// reached.
//
// The engine's radial forces come here through ApplyEngineRadialForce once
// the game's late initialisation installs it (InstallEngineRadialForce).
//
//   ZT_EntityDamage_RequestRadial xBlast;
//   xBlast.m_fDamage = 100.0f; xBlast.m_fInnerRadius = 2.0f; xBlast.m_fOuterRadius = 6.0f;
//   xBlast.m_xCentre = xAt; xBlast.m_uSourceGuid = uGrenade; xBlast.m_uIgnoredGuid = uGrenade;
//   xBlast.Apply();
//
// A request with a radius, centre, damage or impulse that is not finite, or
// with a negative radius or impulse, damages nothing (a console line says so).
//
// Threads: main thread only (the server side of the frame).
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_RequestSpatial.h"

class ApplyForceMsg_ImpulseData;
class Tolva_Bounding_Box;
class Tolva_Physics_RigidBodyInstance;

// One body the broad phase found: its entity (999 none), its container part
// (-1 for a whole entity), its position (the centre of mass) and radius (the
// largest of its shape's three half extents; 1 when it has no shape).
struct ZT_PhysicsQueryResult
{
    unsigned int uGuid = ZT_EntityDamage::kuNoGuid;
    int iPartID = -1;
    Tolva_Vector_3 xPosition;
    float fRadius = 1.0f;
    // The gathering found a game server physical object (not asked twice).
    bool bGameObject = false;
};

// At most 64 results; a 65th is ignored.
class ZT_PhysicsQueryResultStorage
{
public:
    static constexpr unsigned int kuCapacity = 64;

    void AddResult(Tolva_Physics_RigidBodyInstance const& rxBody, int iPartID, bool bGameObject = false);
    void AddResult(ZT_PhysicsQueryResult const& rxResult)
    {
        if (m_uCount < kuCapacity)
            m_axResults[m_uCount++] = rxResult;
    }
    unsigned int GetCount() const { return m_uCount; }
    ZT_PhysicsQueryResult const& GetResult(unsigned int uIndex) const { return m_axResults[uIndex]; }

private:
    ZT_PhysicsQueryResult m_axResults[kuCapacity];
    unsigned int m_uCount = 0;
};

class ZT_EntityDamage_RequestRadial : public ZT_EntityDamage_RequestSpatial
{
public:
    // Damage and impulse factor of a blocked blast on a player, and on
    // anything else (every weak spot, bird and container part included).
    static constexpr float s_fBlockedExplosionScalePlayer = 0.4f;
    static constexpr float s_fBlockedExplosionScaleAI = 0.5f;
    // Delay per squared metre, the random factor's range and the longest delay (s).
    static constexpr float s_fExplosiveDelayScale = 0.01f;
    static constexpr float s_fExplosiveDelayRandomMultiplierMin = 0.8f;
    static constexpr float s_fExplosiveDelayRandomMultiplierMax = 2.0f;
    static constexpr float s_fExplosiveDelayMaximum = 1.0f;
    static constexpr float s_fMaximumDamage = 65535.0f;
    static constexpr unsigned int kuSurfaceTypeBlueprintType = 0xAC705D67u; // "surfacetype"
    // Delay weights of an actor's chest and of a vehicle.
    static constexpr float kfChestDelayWeight = 0.2f;
    static constexpr float kfVehicleDelayWeight = 0.5f;

    float m_fInnerRadius = 0.0f; // full damage up to here
    float m_fOuterRadius = 0.0f; // none at or beyond here
    Tolva_Vector_3 m_xCentre;
    unsigned int m_uCameraShakeHash = 0; // camera shake blueprint started at the centre (0 none)
    bool m_bLOSTest = false;         // test whether the blast is blocked on its way to each target
    bool m_bScoped = false;          // copied into every victim hit
    bool m_bStatisticsFlag = false;  // handed to the attack statistics
    unsigned int m_uDirectHitVictim = kuNoGuid; // takes the direct-hit damage instead
    float m_fDirectHitDamage = 0.0f;
    unsigned int m_uSecondIgnoredGuid = kuNoGuid; // like the ignored guid, never counts as blocking

    // Server only: true when something was damaged.
    virtual bool Apply();
    // The per-target steps of Apply.
    bool ApplyToEntity(unsigned int uGuid);
    bool ApplyToFlockEntity(ZT_EntityDamage_FlockFacts const& rxFlock);
    bool ApplyToContainerEntity(unsigned int uGuid, ZT_PhysicsQueryResult const& rxResult);

    // The game's answer to an engine radial force: a radial request built
    // from the impulse data (damage type, damage, radii, impulse) and the
    // impulse blueprint's effect, camera shake and weapon, owned by whoever
    // last damaged the source. The result of its Apply.
    static bool ApplyEngineRadialForce(ApplyForceMsg_ImpulseData const& rxData, Tolva_Vector_3 const& xPosition, unsigned int uSourceGuid,
                                       unsigned int uIgnoredGuid);
    // Puts ApplyEngineRadialForce behind the engine's radial forces, and takes it away.
    static void InstallEngineRadialForce();
    static void RemoveEngineRadialForce();
    // Registers nothing: the switches of this class are fixed.
    static void AddDVSVariables() {}

    // The damage law, the delay and the random delay factor (u in [0, 1)).
    float Falloff(float fDistance) const
    {
        if (fDistance <= m_fInnerRadius || m_fOuterRadius <= m_fInnerRadius)
            return 1.0f;
        float const fFalloff = (m_fOuterRadius - fDistance) / (m_fOuterRadius - m_fInnerRadius);
        return fFalloff > 0.0f ? fFalloff : 0.0f;
    }
    static float RandomDelayFactor(float fUnit)
    {
        return s_fExplosiveDelayRandomMultiplierMin + fUnit * (s_fExplosiveDelayRandomMultiplierMax - s_fExplosiveDelayRandomMultiplierMin);
    }
    static float ComputeDelay(float fWeight, float fDistance, float fUnit)
    {
        float const fDelay = fWeight * fDistance * fDistance * s_fExplosiveDelayScale * RandomDelayFactor(fUnit);
        return fDelay < s_fExplosiveDelayMaximum ? fDelay : s_fExplosiveDelayMaximum;
    }
    // Finite values, radii and impulse not negative.
    bool IsValid() const;

    // The form of a blast's collision effect over a surface: the surface
    // type's `surfacetype` blueprint may name another under the effect's own
    // hash (the material's surface type, else the default one). The effect
    // itself when nothing maps it.
    static unsigned int EffectOnSurface(unsigned int uEffectHash, unsigned int uMaterialHash);
    // The same for the ground straight below the centre within fReach (the
    // effect itself when no ground lies that close).
    static unsigned int EffectOverGround(Tolva_Vector_3 const& xCentre, float fReach, unsigned int uEffectHash);
    // A ray into the environment: true with the hit's distance and surface
    // (material hash) when it hits within fLength.
    static bool CastEnvironmentRay(Tolva_Vector_3 const& xFrom, Tolva_Vector_3 const& xDirection, float fLength, float& rfDistance,
                                   unsigned int& ruMaterialHash);

protected:
    // The box the bodies are gathered from, and the environment hit's
    // direction and normal.
    virtual Tolva_Bounding_Box GetGatheringBox() const;
    virtual Tolva_Vector_3 GetEnvironmentDirection() const { return Tolva_Vector_3(0.0f, 1.0f, 0.0f); }
    virtual bool ReachesFlocks() const { return true; }
    // Whether found physical objects keep a time of probable death: in
    // multiplayer an object already probably killed is spared, and one the
    // blast damages is stamped with the server time.
    virtual bool TracksProbableDeath() const { return true; }

    // The bodies in the gathering box, and the damage of each.
    void GatherBodies(ZT_PhysicsQueryResultStorage& rxStorage) const;
    bool ApplyToResults(ZT_PhysicsQueryResultStorage const& rxStorage);

private:
    struct Aim;
    struct TargetHit;
    // What a blast looks up once rather than per target: the damage type's
    // switches and whether hits land at once. Apply fills it for its
    // targets; a target step called by itself looks them up.
    struct BlastFacts
    {
        bool bEnvironmental = false;
        bool bExplosiveType = false;
        bool bApplyAtOnce = false;
    };
    BlastFacts LookUpFacts() const;
    BlastFacts GetFacts() const { return m_bFactsValid ? m_xFacts : LookUpFacts(); }
    BlastFacts m_xFacts;
    bool m_bFactsValid = false;

    bool IsBlocked(Tolva_Vector_3 const& xDirection, float fLength, unsigned int uTarget, int iPart) const;
    void AimAtTarget(unsigned int uGuid, Aim& rxAim) const;
    bool TraceTarget(unsigned int uGuid, ZT_EntityDamage_TargetKind eKind, float fSphereRadius, Aim& rxAim, TargetHit& rxHit) const;
    float DifficultyFactor(unsigned int uTarget, ZT_EntityDamage_TargetKind eKind, bool bExplosiveType) const;
    void Deliver(ZT_EntityDamage_RequestVictim const& rxVictim, unsigned int uVictim, float fWeight, float fDistance, bool bApplyAtOnce) const;
    // ApplyToEntity with the blast's facts at hand, and its parts.
    bool HitEntity(unsigned int uGuid, BlastFacts const& rxFacts);
    bool ApplyToWeakspots(unsigned int uGuid, TargetHit const& rxHit, Tolva_Vector_3 const& xDirection, float fWeight, float fDistance,
                          BlastFacts const& rxFacts);
    void FillEntityVictim(ZT_EntityDamage_RequestVictim& rxVictim, unsigned int uGuid, TargetHit const& rxHit, Tolva_Vector_3 const& xDirection,
                          float fDamage, float fImpulse, int iElement, bool bEnvironmental) const;
    bool ApplyToContainerPart(unsigned int uGuid, int iPart, Tolva_Vector_3 const& xPartPosition, float fRadius, unsigned int uRayIgnore);
};

class ZT_EntityDamage_RequestCylindrical : public ZT_EntityDamage_RequestRadial
{
public:
    float m_fHalfHeight = 0.0f; // the vertical half extent of the gathering box

    bool Apply() override;

protected:
    Tolva_Bounding_Box GetGatheringBox() const override;
    Tolva_Vector_3 GetEnvironmentDirection() const override { return Tolva_Vector_3(0.0f, -1.0f, 0.0f); }
    bool ReachesFlocks() const override { return false; }
    bool TracksProbableDeath() const override { return false; }
};
