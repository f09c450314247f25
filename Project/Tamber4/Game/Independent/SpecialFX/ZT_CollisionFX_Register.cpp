// The game's collision-effect registrations: effects for hits physics does
// not report (line-of-sight tests, animation events) and for continuous
// contacts such as wading.
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_CFX_Effect.h"
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_CollisionFX_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_CollisionFX_Report.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"

#include <cmath>

namespace
{
// Builds by hand the report physics would have supplied, so the effect code needs no second path.
Tolva_Physics_CollisionFX_Report CFXRegister_Report(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxDirection,
                                                    Tolva_Vector_3 const& rxNormal, uint32_t uGuid1, uint32_t uGuid2)
{
    Tolva_Physics_CollisionFX_Report xReport;
    xReport.position = Tolva_AVector3(rxPosition);
    // The direction is scaled into a velocity without being normalised, so a longer direction
    // gives a faster contact.
    xReport.velocity = Tolva_AVector3(rxDirection * ZT_CollisionFX_System::kfDirectionToVelocity);
    xReport.normal = Tolva_AVector3(rxNormal);
    xReport.uFirstGuid = uGuid1;
    xReport.uSecondGuid = uGuid2;
    // No physics bodies stand behind this contact, so both handles are marked as absent.
    xReport.iFirstHandle = -1;
    xReport.iSecondHandle = -1;
    xReport.uEnvironmentFace = 0;
    return xReport;
}

// A new entry for the effect (always, even beside an equal one) that lives
// fLifetime; the effect starts. When no entry can be had the effect goes.
void CFXRegister_AddAndStart(ZT_CFX_Effect* pxEffect, Tolva_Physics_CollisionFX_Report const& rxReport, int iKind,
                             float fLifetime)
{
    Tolva_CollisionFX_Entry* const pxEntry =
        Tolva_CollisionFX_System::AddEntry(Tolva_CollisionFX_Entry(rxReport.uFirstGuid, rxReport.uSecondGuid, iKind));
    Tolva_CFX_Effect* pxOwned = pxEffect;
    if (!pxEntry)
    {
        // No entry took the effect, so it is still owned here and must be deleted before leaving.
        Tolva_CollisionFX_System::DeleteEffect(pxOwned);
        return;
    }
    // From here the effect is reached through the entry, which is how a later continuous call
    // finds it again. The entry is complete, with its end time set, before the effect starts.
    pxEntry->SetEffect(pxEffect);
    pxEntry->UpdateDestroyTime(fLifetime);
    pxEffect->Start(rxReport);
}
} // namespace

void ZT_CollisionFX_System::RegisterEffectFromLOSTest(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxDirection,
                                                      Tolva_Vector_3 const& rxNormal, uint32_t uEffect, uint32_t uMaterial,
                                                      uint32_t uGuid, int32_t iAttachmentID)
{
    // The material is turned into a surface type, and a result of 0 is still passed on. The guid
    // goes first and 0 second, so no entity is searched for a decal.
    RegisterPresetCFX(rxPosition, rxDirection, rxNormal, uEffect, GetSurfaceTypeHashFromMaterialHash(uMaterial), uMaterial,
                      uGuid, 0, kiLineOfSight, iAttachmentID, false);
}

void ZT_CollisionFX_System::RegisterEntityEffectFromLOSTest(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxDirection,
                                                            Tolva_Vector_3 const& rxNormal, uint32_t uEffect, uint32_t uGuid1,
                                                            uint32_t uGuid2, uint32_t uSurface, int32_t iAttachmentID)
{
    // The surface is known already, so the material is 0. The second guid names the struck entity,
    // which lets the effect place a decal on it.
    RegisterPresetCFX(rxPosition, rxDirection, rxNormal, uEffect, uSurface, 0, uGuid1, uGuid2, kiLineOfSight, iAttachmentID,
                      false);
}

void ZT_CollisionFX_System::RegisterAnimationEventCollision(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxDirection,
                                                            Tolva_Vector_3 const& rxNormal, uint32_t uEffect, uint32_t uMaterial,
                                                            bool bAlternativeSound, uint32_t uGuid)
{
    RegisterPresetCFX(rxPosition, rxDirection, rxNormal, uEffect, GetSurfaceTypeHashFromMaterialHash(uMaterial), uMaterial,
                      uGuid, 0, kiAnimationEvent, -1, bAlternativeSound);
}

void ZT_CollisionFX_System::RegisterEntityEffectContinuous(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxDirection,
                                                           Tolva_Vector_3 const& rxNormal, uint32_t uEffect, uint32_t uMaterial,
                                                           uint32_t uGuid, int iKind, float fDuration, int32_t iAttachmentID)
{
    // Stricter than the one-shot registrations: an unknown material, or one without a surface
    // type, ends the call here. The material serves only for this lookup and is passed on as 0.
    if (!Tolva_MaterialResponse_System::GetMaterial(uMaterial))
        return;
    uint32_t const uSurface = GetSurfaceTypeHashFromMaterialHash(uMaterial);
    if (!uSurface)
        return;
    RegisterPresetCFXContinuous(rxPosition, rxDirection, rxNormal, uEffect, uSurface, 0, uGuid, 0, iKind, fDuration,
                                iAttachmentID);
}

void ZT_CollisionFX_System::RegisterPresetCFX(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxDirection,
                                              Tolva_Vector_3 const& rxNormal, uint32_t uEffect, uint32_t uSurface,
                                              uint32_t uMaterial, uint32_t uGuid1, uint32_t uGuid2, int iKind,
                                              int32_t iAttachmentID, bool bAlternativeSound)
{
    if (!GetSystem())
        return;
    Tolva_Physics_CollisionFX_Report const xReport = CFXRegister_Report(rxPosition, rxDirection, rxNormal, uGuid1, uGuid2);
    // While the bullet camera is active, the effect's blueprint may name a replacement. A
    // blueprint that names none silences the effect, whereas an effect without a blueprint keeps
    // its own hash and goes on.
    if (IsBulletCameraActive())
        if (Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(kuCollisionEffectType, uEffect))
        {
            uEffect = pxBlueprint->GetParameterAsHash(kuParamBulletCameraEffect, 0u);
            if (!uEffect)
                return;
        }
    ZT_CFX_Effect* const pxEffect = CreateEffect_Internal(uEffect, uSurface, uMaterial, iKind, iAttachmentID, bAlternativeSound);
    if (!pxEffect)
        return;
    // A one-shot lives as long as the effect's own destroy delay, in contrast to the continuous
    // form, where the caller sets the time.
    CFXRegister_AddAndStart(pxEffect, xReport, iKind, pxEffect->GetDestroyDelay());
}

void ZT_CollisionFX_System::RegisterPresetCFXContinuous(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxDirection,
                                                        Tolva_Vector_3 const& rxNormal, uint32_t uEffect, uint32_t uSurface,
                                                        uint32_t uMaterial, uint32_t uGuid1, uint32_t uGuid2, int iKind,
                                                        float fDuration, int32_t iAttachmentID)
{
    // A duration that is not a finite number would keep the entry for ever.
    if (!GetSystem() || !std::isfinite(fDuration))
        return;
    Tolva_Physics_CollisionFX_Report const xReport = CFXRegister_Report(rxPosition, rxDirection, rxNormal, uGuid1, uGuid2);
    // The key is the two guids and the kind, not the effect. Asking for a different effect with
    // the same key finds the running entry and does not swap its effect.
    if (Tolva_CollisionFX_Entry* const pxEntry = FindEntry(Tolva_CollisionFX_Entry(uGuid1, uGuid2, iKind)))
    {
        Tolva_CFX_Effect* const pxEffect = pxEntry->m_pxEffect;
        // An entry without an effect still holds the key, so nothing new is made while it exists.
        if (!pxEffect)
            return;
        // Only height is compared, so a contact may travel any distance sideways and stay the same
        // effect.
        bool const bSameHeight = std::fabs(rxPosition.y - pxEffect->GetLastPosition().y) < kfContinuousHeightTolerance;
        // The entry is extended only if the effect still resolves for this surface and the height
        // has barely changed. Otherwise it is left to run out, and a call after it has gone can
        // start a new effect at the new height. With wading, that is at most the 0.25 of its last
        // refresh.
        if (GetCollisionEffectHashFromSurfaceType(uEffect, uSurface) != 0 && bSameHeight)
        {
            pxEntry->UpdateDestroyTime(fDuration);
            pxEffect->Update(xReport);
        }
        // Leaving here in both cases prevents a second entry under the same key.
        return;
    }
    ZT_CFX_Effect* const pxEffect = CreateEffect_Internal(uEffect, uSurface, uMaterial, iKind, iAttachmentID, false);
    if (!pxEffect)
        return;
    // The first contact gets the same duration that each later refresh sets again.
    CFXRegister_AddAndStart(pxEffect, xReport, iKind, fDuration);
}
