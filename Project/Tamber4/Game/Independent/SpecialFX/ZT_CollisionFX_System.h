#pragma once
// ZT_CollisionFX_System: which collision effect a contact gets. The impactor
// names a collision effect (its "CollisionEffect" blueprint), the struck
// surface a surface type ("SurfaceType" blueprint) that may map that effect
// to another; the final blueprint names the particle templates ("PFX.00",
// "PFX.01", ...), sounds, the automation preset and the decal set. Game code
// places effects physics does not report (line-of-sight hits, animation
// events, wading) through the registrations.
//
//   ZT_CollisionFX_System::RegisterEffectFromLOSTest(xHit, xDir, xNormal, uEffect, uMaterial, uGuid, -1);
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/SpecialFX/Tolva_CollisionFX_System.h"

#include <cstdint>

class ZT_CFX_Effect;

class ZT_CollisionFX_System : public Tolva_CollisionFX_System
{
public:
    static constexpr uint32_t kuCollisionEffectType = 0xA3D05343u; // "CollisionEffect"
    static constexpr uint32_t kuSurfaceType = 0xAC705D67u;         // "SurfaceType"
    static constexpr uint32_t kuParamImpactSound = 0xA0D8F2BCu;
    static constexpr uint32_t kuParamSlidingSound = 0x6244A075u;
    static constexpr uint32_t kuParamKind2Sound = 0x865A81A5u;
    static constexpr uint32_t kuParamAlternativeSound = 0x25827A94u;
    static constexpr uint32_t kuParamAutomation = 0x0E3BB02Cu;
    static constexpr uint32_t kuParamDecalSet = 0x21446995u; // "DecalSet"
    static constexpr uint32_t kuParamNoActorDecals = 0xE9EE427Cu;
    static constexpr uint32_t kuParamMinimumSpeed = 0x90776DFBu;
    static constexpr uint32_t kuParamBulletCameraEffect = 0xDE6DA994u;
    static_assert(kuCollisionEffectType == Tolva_GetHashID("CollisionEffect") && kuSurfaceType == Tolva_GetHashID("SurfaceType") &&
                  kuParamDecalSet == Tolva_GetHashID("DecalSet"));
    static constexpr float kfMinimumActorImpactSpeed = 2.5f;
    static constexpr float kfContinuousHeightTolerance = 0.05f;
    static constexpr float kfDirectionToVelocity = 100.0f;
    // At most this many "PFX.nn" templates are looked for.
    static constexpr uint32_t kuMaxParticleTemplates = 100;

    enum Kind : int
    {
        kiPhysicsImpact = 0,
        kiPhysicsSliding = 1,
        kiKind2 = 2,
        kiAnimationEvent = 3,
        kiLineOfSight = 4,
        kiContinuous = 5,
        kiEnvironmentWithMinimumSpeed = 6,
    };

    static uint32_t GetCollisionEffectHashFromEntity(uint32_t uGuid, int iBody);
    static uint32_t GetSurfaceTypeHashFromEntity(uint32_t uGuid);
    static uint32_t GetSurfaceTypeHashFromEnvironmentFace(uint32_t uFace);
    static uint32_t GetSurfaceTypeHashFromMaterialHash(uint32_t uMaterial);
    static uint32_t GetCollisionEffectHashFromSurfaceType(uint32_t uEffect, uint32_t uSurface);
    static bool IsActorEntity(uint32_t uGuid);
    // The kind's configuration and repeat delays.
    static void ConfigureForKind(ZT_CFX_Effect& rxEffect, int iKind);
    static ZT_CFX_Effect* CreateEffect_Internal(uint32_t uEffect, uint32_t uSurface, uint32_t uMaterial, int iKind,
                                                int32_t iAttachmentID, bool bAlternativeSound);

    static void RegisterEffectFromLOSTest(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxDirection,
                                          Tolva_Vector_3 const& rxNormal, uint32_t uEffect, uint32_t uMaterial, uint32_t uGuid,
                                          int32_t iAttachmentID);
    static void RegisterEntityEffectFromLOSTest(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxDirection,
                                                Tolva_Vector_3 const& rxNormal, uint32_t uEffect, uint32_t uGuid1,
                                                uint32_t uGuid2, uint32_t uSurface, int32_t iAttachmentID);
    static void RegisterAnimationEventCollision(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxDirection,
                                                Tolva_Vector_3 const& rxNormal, uint32_t uEffect, uint32_t uMaterial,
                                                bool bAlternativeSound, uint32_t uGuid);
    static void RegisterEntityEffectContinuous(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxDirection,
                                               Tolva_Vector_3 const& rxNormal, uint32_t uEffect, uint32_t uMaterial,
                                               uint32_t uGuid, int iKind, float fDuration, int32_t iAttachmentID);
    static void RegisterPresetCFX(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxDirection,
                                  Tolva_Vector_3 const& rxNormal, uint32_t uEffect, uint32_t uSurface, uint32_t uMaterial,
                                  uint32_t uGuid1, uint32_t uGuid2, int iKind, int32_t iAttachmentID, bool bAlternativeSound);
    static void RegisterPresetCFXContinuous(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxDirection,
                                            Tolva_Vector_3 const& rxNormal, uint32_t uEffect, uint32_t uSurface,
                                            uint32_t uMaterial, uint32_t uGuid1, uint32_t uGuid2, int iKind, float fDuration,
                                            int32_t iAttachmentID);

    // Effects made since the run began (the run's per-second line).
    static uint32_t GetNumEffectsCreated() { return s_uEffectsCreated; }

    // Whether the bullet camera is on (the game core's by default).
    using BulletCameraQuery = bool (*)();
    static void SetBulletCameraQuery(BulletCameraQuery pfnQuery) { s_pfnBulletCameraQuery = pfnQuery; }

protected:
    void InitialiseThis() override;
    Tolva_CFX_Effect* CreateEffect(Tolva_Physics_CollisionFX_Report const& rxReport, int iKind) override;

private:
    static ZT_CFX_Effect* CreateEnvironmentEffect(Tolva_Physics_CollisionFX_Report const& rxReport, int iKind);
    static ZT_CFX_Effect* CreateEntityEffect(Tolva_Physics_CollisionFX_Report const& rxReport, int iKind);
    static bool IsBulletCameraActive();

    static inline uint32_t s_uEffectsCreated = 0;
    static inline BulletCameraQuery s_pfnBulletCameraQuery = nullptr;
};
