/*
 * Answers the bullet camera's questions about the world and carries out its side effects, by
 * forwarding to the game client's entities and to the sound, line-of-sight, x-ray and message
 * systems. Entities are named by guid and looked up afresh on each call, so a guid whose entity
 * has gone is ordinary input and mostly yields a neutral answer: false, 0, 999, -1 or NaN. No
 * entity pointer is kept between calls; what an object does keep is m_xContainers, the organ
 * containers attached to victims. An x-ray view runs in order: BeginXRay, FeedXRay for each frame,
 * then EndXRay.
 */
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Camera/ZT_KillCamera_XRayView.h"
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_MeshRenderEffect.h"

#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ClientEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_Container_ClientFunctors.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ClientProjectile_GenericProjectile.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_GenericProjectileData.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ClientEntity_Trap.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment_ContainerInstance.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_AttachmentManager.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_MessageBuffer.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Instance/Tolva_Instance_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"

#include <limits>

// The return value says whether the answer is known, rbQuiet what it is. Without a client actor
// rbQuiet is left untouched, so a caller must not read it after false.
bool ZT_BulletCam2_Neighbours::FindQuietShot(unsigned int uFirerGuid, bool& rbQuiet)
{
    ZT_ClientEntity_Actor const* const pxFirer = ZT_ClientEntity_Actor::FindActor(uFirerGuid);
    if (!pxFirer)
        return false;
    rbQuiet = pxFirer->GetEquipment(0).IsCurrentShotQuiet();
    return true;
}

bool ZT_BulletCam2_Neighbours::GetPerceptMarker(unsigned int uFirerGuid, unsigned int uMarker, Tolva_Vector_3& rxPosition,
                                                Tolva_Matrix_3x3* pxOrientation)
{
    ZT_ClientEntity_Actor const* const pxFirer = ZT_ClientEntity_Actor::FindActor(uFirerGuid);
    // The equipment query wants a matrix by reference while the caller may pass null for the
    // orientation, so the result lands in a local first. A failed lookup therefore leaves the
    // caller's matrix as it was.
    Tolva_Matrix_3x3 xOrientation;
    if (!pxFirer || !pxFirer->GetEquipment(0).GetMarkerPositionFromPercept(uMarker, rxPosition, xOrientation))
        return false;
    if (pxOrientation)
        *pxOrientation = xOrientation;
    return true;
}

bool ZT_BulletCam2_Neighbours::GetMuzzlePosition(unsigned int uFirerGuid, Tolva_Vector_3& rxPosition)
{
    ZT_ClientEntity_Actor const* const pxFirer = ZT_ClientEntity_Actor::FindActor(uFirerGuid);
    // Short-circuits on a missing actor, so false covers both "no such firer" and "no muzzle
    // found".
    return pxFirer && pxFirer->GetEquipment(0).GetMuzzlePositionFromPercept(rxPosition);
}

bool ZT_BulletCam2_Neighbours::CurrentHasSuppressorAttached(unsigned int uFirerGuid)
{
    ZT_ClientEntity_Actor const* const pxFirer = ZT_ClientEntity_Actor::FindActor(uFirerGuid);
    return pxFirer && pxFirer->GetEquipment(0).CurrentHasSuppressorAttached();
}

void ZT_BulletCam2_Neighbours::PlayMuzzleFlashEffect(unsigned int uFirerGuid, unsigned int uEffect)
{
    if (ZT_ClientEntity_Actor const* const pxFirer = ZT_ClientEntity_Actor::FindActor(uFirerGuid))
        pxFirer->GetEquipment(0).PlayMuzzleFlashEffect(uEffect);
}

// Asks the client physical object first and the container only when no such object has the guid.
// The result can be NaN, which compares unequal even to itself, so callers must test for it before
// normalising or blending.
Tolva_Vector_3 ZT_BulletCam2_Neighbours::GetPreferredBulletCamDirection(unsigned int uEntityGuid, Tolva_Vector_3 const& rxPosition)
{
    if (ZT_ClientEntity_PhysicalObject const* const pxObject = ZT_ClientEntity_PhysicalObject::Find(uEntityGuid))
    {
        Tolva_Vector_3 xDirection;
        pxObject->GetBulletImpactCamPreferredInitialDirection(xDirection, rxPosition);
        return xDirection;
    }
    if (ZT_ClientEntity_Container const* const pxContainer = ZT_ClientEntity_Container::Find(uEntityGuid))
        return pxContainer->GetBulletImpactCamPreferredInitialDirection(rxPosition);
    // NaN marks "no preference". A zero vector or a fixed axis could not be told apart from a real
    // answer.
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    return Tolva_Vector_3(fNaN, fNaN, fNaN);
}

bool ZT_BulletCam2_Neighbours::IsContainer(unsigned int uGuid) { return ZT_ClientEntity_Container::Find(uGuid) != nullptr; }
bool ZT_BulletCam2_Neighbours::IsVehicle(unsigned int uGuid) { return ZT_ClientEntity_Vehicle::Find(uGuid) != nullptr; }

namespace ZT_BulletCam2_Neighbours_Local
{
// A dynamic_cast of null yields null, so a guid that found nothing can be passed straight in and
// answers false.
static bool IsTrapOrGenericProjectile(ZT_ClientEntity_PhysicalObject* pxObject)
{
    return dynamic_cast<ZT_ClientEntity_Trap*>(pxObject) || dynamic_cast<ZT_ClientProjectile_GenericProjectile*>(pxObject);
}

// The blueprint of a game client trap or generic projectile; null for any
// other entity.
static Tolva_Blueprint const* TrapOrProjectileBlueprint(unsigned int uGuid)
{
    ZT_ClientEntity_PhysicalObject* const pxObject = ZT_ClientEntity_PhysicalObject::Find(uGuid);
    // The type test also stands in for the null check: GetBlueprint is reached only with an object
    // that was found and is of one of the two kinds.
    return IsTrapOrGenericProjectile(pxObject) ? pxObject->GetBlueprint() : nullptr;
}
} // namespace ZT_BulletCam2_Neighbours_Local

bool ZT_BulletCam2_Neighbours::IsTrapOrProjectile(unsigned int uGuid)
{
    return ZT_BulletCam2_Neighbours_Local::IsTrapOrGenericProjectile(ZT_ClientEntity_PhysicalObject::Find(uGuid));
}

// iAttachment matters for containers only, where it picks the part; a trap or projectile has one
// blueprint parameter for the whole entity. An entity of another kind and a blueprint without the
// parameter both end as 0.
unsigned int ZT_BulletCam2_Neighbours::GetOtherEntityBulletCamHash(unsigned int uGuid, int iAttachment)
{
    if (ZT_ClientEntity_Container const* const pxContainer = ZT_ClientEntity_Container::Find(uGuid))
        return pxContainer->GetBulletCamBlueprintForPart(iAttachment);
    Tolva_Blueprint const* const pxBP = ZT_BulletCam2_Neighbours_Local::TrapOrProjectileBlueprint(uGuid);
    return pxBP ? pxBP->GetParameterAsHash(Tolva_GetHashID("BulletCam"), 0u) : 0u;
}

unsigned int ZT_BulletCam2_Neighbours::GetOtherEntityImpactSound(unsigned int uGuid)
{
    if (ZT_ClientEntity_Container const* const pxContainer = ZT_ClientEntity_Container::Find(uGuid))
        return pxContainer->GetBulletCamImpactSound();
    Tolva_Blueprint const* const pxBP = ZT_BulletCam2_Neighbours_Local::TrapOrProjectileBlueprint(uGuid);
    // Traps and projectiles name their sound under the same parameter hash that the container
    // class declares, so changing that constant changes the lookup here as well.
    return pxBP ? pxBP->GetParameterAsHash(ZT_ClientEntity_Container::kuParamMainImpactSound, 0u) : 0u;
}

// True means the entity is a container with an attachment tree, not that anything was found: a
// tree without damage parts gives true with ruCount 0. pxOut must have room for uMax entries.
bool ZT_BulletCam2_Neighbours::GetDamageContainers(unsigned int uGuid, DamageContainer* pxOut, unsigned int uMax,
                                                   unsigned int& ruCount)
{
    // Zeroed before the first exit, so the count is valid even when the answer is false.
    ruCount = 0;
    ZT_ClientEntity_Container const* const pxContainer = ZT_ClientEntity_Container::Find(uGuid);
    if (!pxContainer || !pxContainer->GetRoot())
        return false;
    ZT_DamageAttachmentSearchFunctor xSearch;
    // The functor gathers the parts of the whole tree first; the limit applies only while copying.
    // With 5 parts found and uMax 3, the first 3 in traversal order are written and the rest
    // dropped without a sign to the caller.
    pxContainer->GetRoot()->TraverseWith(xSearch);
    for (ZT_DamageContainer const& rxFound : xSearch.GetDamageContainers())
    {
        if (ruCount >= uMax)
            break;
        pxOut[ruCount].uType = rxFound.m_uType;
        pxOut[ruCount].uBlueprint = rxFound.m_uBlueprint;
        pxOut[ruCount].xPosition = rxFound.m_xPosition;
        pxOut[ruCount].xOrientation = rxFound.m_xOrientation;
        // Only the pointer is copied. The volumes still belong to their owner, so the caller must
        // not delete them.
        pxOut[ruCount].pxShape = rxFound.m_pxShape;
        ++ruCount;
    }
    return true;
}

// Tries a trap first, then a generic projectile. When neither has the guid it returns false before
// rxOut is written, so the caller's old values stay.
bool ZT_BulletCam2_Neighbours::GetTrapOrProjectileExplosion(unsigned int uGuid, Explosive& rxOut)
{
    ZT_ClientEntity_Trap const* const pxTrap = ZT_ClientEntity_Trap::Find(uGuid);
    if (!pxTrap)
    {
        // A generic projectile's blast is its type's explosive part (all 0
        // for a projectile without one).
        ZT_ClientProjectile_GenericProjectile const* const pxProjectile =
            ZT_ClientProjectile_GenericProjectile::GetGenericList().FindEntity(uGuid, false);
        if (!pxProjectile)
            return false;
        // Resets damage and radii to 0 first, so a projectile without type data or without an
        // explosive part still reports its place, velocity and parent, with a blast of nothing.
        rxOut = Explosive();
        ZT_GenericProjectileData const* const pxData = pxProjectile->GetData();
        if (ZT_ItemType_Explosive const* const pxBlast = pxData ? pxData->m_pxExplosive : nullptr)
        {
            rxOut.fDamage = pxBlast->m_fDamage;
            rxOut.fInnerRadius = pxBlast->m_fRangeNear;
            rxOut.fRadius = pxBlast->m_fRangeFar;
        }
        rxOut.xPosition = pxProjectile->GetCurrentPosition();
        rxOut.xVelocity = pxProjectile->GetCurrentVelocity();
        rxOut.uParentGuid = pxProjectile->GetParentGuid();
        rxOut.bProjectile = true;
        return true;
    }
    // The reset also fixes the two fields a trap never fills below: uParentGuid stays 999 (no
    // parent) and bProjectile stays false.
    rxOut = Explosive();
    rxOut.fDamage = pxTrap->GetDamage();
    rxOut.fInnerRadius = pxTrap->GetInnerRadius();
    rxOut.fRadius = pxTrap->GetOuterRadius();
    rxOut.xPosition = pxTrap->GetCurrentPosition();
    rxOut.xVelocity = pxTrap->GetCurrentVelocity();
    return true;
}

bool ZT_BulletCam2_Neighbours::IsLineClear(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxTo,
                                           unsigned int uIgnoreGuid)
{
    // Written as "not below 1" so that a fraction that is not a number counts as clear. Because a
    // degenerate line gives 1, two equal points see each other.
    return !(GetLineClearFraction(rxFrom, rxTo, uIgnoreGuid) < 1.0f);
}

// Turns the line into a unit direction and a length, tests it and scales the hit back to a share.
// A line of length 10 first hit at distance 4 gives 0.4; a caller can multiply rxTo - rxFrom by
// that to reach the hit point.
float ZT_BulletCam2_Neighbours::GetLineClearFraction(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxTo,
                                                     unsigned int uIgnoreGuid)
{
    Tolva_Vector_3 const xLine = rxTo - rxFrom;
    float const fLength = xLine.Magnitude();
    // Guards the division by fLength below. The negated comparison also catches a NaN length,
    // which a plain "less or equal" test would let through.
    if (!(fLength > 0.000001f))
        return 1.0f;
    Tolva_LOS_InputData xQuery;
    xQuery.Initialise(rxFrom, xLine * (1.0f / fLength), uIgnoreGuid, fLength);
    Tolva_LOS_OutputData xAnswer;
    xAnswer.Reset(fLength);
    Tolva_LOS::TestAgainstEverything(&xQuery, &xAnswer);
    // A hit exactly at the end point does not count: only a distance below the full length
    // shortens the line, so the result does not exceed 1.
    return xAnswer.fHitDistance < fLength ? xAnswer.fHitDistance / fLength : 1.0f;
}

namespace ZT_BulletCam2_Neighbours_Seat
{
namespace
{
// Either half of the vehicle/passenger word all ones: in no seat.
bool IsSeated(ZT_ClientEntity_Actor const& rxActor)
{
    // Both halves must name something. An actor with a vehicle type but no passenger type, or the
    // reverse, counts as not seated.
    return rxActor.GetVehicleType() != ZT_ClientEntity_Actor::kuNoVehicle &&
           rxActor.GetPassengerType() != ZT_ClientEntity_Actor::kuNoVehicle;
}
} // namespace
} // namespace ZT_BulletCam2_Neighbours_Seat

bool ZT_BulletCam2_Neighbours::IsSeatedInVehicle(unsigned int uGuid)
{
    ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(uGuid);
    // The health test makes a dead actor answer false even while its vehicle word still names a
    // seat.
    return pxActor && pxActor->GetHealth() > 0.0f && ZT_BulletCam2_Neighbours_Seat::IsSeated(*pxActor);
}

bool ZT_BulletCam2_Neighbours::CrossesAIVisionRestriction(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB)
{
    return Tolva_Instance_System::DoesLineSegmentIntersectAIVisionRestriction(rxA, rxB);
}

// The cutscene's end-message sender (its record's third word, kept from
// cutscene chunk version 24 on); a record without one names none.
unsigned int ZT_BulletCam2_Neighbours::GetCutsceneEntityGuid(unsigned int uCutsceneHash)
{
    Tolva_Cutscene const* const pxCutscene = Tolva_Cutscene_System::s_xHandler.GetCutsceneByHash(uCutsceneHash);
    // An unknown cutscene and a third word of 0 both become 999, the guid value used for "no
    // entity", so callers have a single case to check.
    if (!pxCutscene || pxCutscene->m_auWords[2] == 0)
        return 999;
    return pxCutscene->m_auWords[2];
}

bool ZT_BulletCam2_Neighbours::GetEntityMarker(unsigned int uGuid, unsigned int uMarker, Tolva_Vector_3& rxPosition,
                                               Tolva_Matrix_3x3* pxOrientation)
{
    ZT_ClientEntity_PhysicalObject const* const pxObject = ZT_ClientEntity_PhysicalObject::Find(uGuid);
    // Marker 0 is refused before the query, since 0 stands for "no marker named". pxOrientation
    // may be null here and is handed on as it is.
    return pxObject && uMarker && pxObject->GetWorldSpaceMarkerPoint(uMarker, &rxPosition, pxOrientation);
}

// Fire and forget: the handle argument is null, so a sound started here cannot be stopped later
// through StopImpactSound. Use PlayKeptImpactSound for that. The two flags make no difference in
// this default.
void ZT_BulletCam2_Neighbours::PlayImpactSound(unsigned int uSound, Tolva_Vector_3 const& rxPosition, bool, bool)
{
    // Both 0 and all ones mean that no sound is named.
    if (uSound && uSound != 0xFFFFFFFFu)
        Tolva_Sound_Event_System::PlayEvent(Tolva_Sound_Event_Storage::FindEvent(uSound), nullptr, &rxPosition, 1.0f,
                                            999, 1.0f);
}

int ZT_BulletCam2_Neighbours::PlayKeptImpactSound(unsigned int uSound, Tolva_Vector_3 const& rxPosition)
{
    // Stays -1 when the hash names no sound, because PlayEvent is then not called at all.
    int iHandle = -1;
    if (uSound && uSound != 0xFFFFFFFFu)
        Tolva_Sound_Event_System::PlayEvent(Tolva_Sound_Event_Storage::FindEvent(uSound), &iHandle, &rxPosition, 1.0f, 999,
                                            1.0f);
    return iHandle;
}

void ZT_BulletCam2_Neighbours::StopImpactSound(int iHandle) { Tolva_Sound_Event_System::Stop(iHandle, -1.0f, false); }

// Takes the actor itself rather than a guid, so the caller must already hold a valid one. Exactly
// one of the two animations is asked for, chosen by bDeath alone; the actor's health is not looked
// at.
void ZT_BulletCam2_Neighbours::PlayActorHitReaction(ZT_ClientEntity_Actor& rxActor,
                                                    ZT_ClientPhysicalObject_Neighbours::DamageResult const& rxRecord, bool bDeath)
{
    if (bDeath)
        rxActor.PlayDeathAnimation(rxRecord, false, false, false);
    else
        rxActor.PlayFlinchAnimation(rxRecord);
}

void ZT_BulletCam2_Neighbours::ReleaseDeferredMessagesUpTo(int iPosition, unsigned int uShotTicket)
{
    ZT_MessageBuffer::TriggerMessagesForPath(iPosition, uShotTicket);
}

bool ZT_BulletCam2_Neighbours::IsKillableByExplosion(unsigned int uGuid)
{
    // A live, active actor that takes damage, in a world not being torn down.
    ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(uGuid);
    if (!pxActor || !pxActor->IsEntityActive() || pxActor->IsDestroyed() || Tolva_Entity_System::IsCurrentlyDestroyingAllEntities())
        return false;
    bool const bTakesDamage = pxActor->HasState(ZT_ClientEntity_PhysicalObject::kusStateDamageEnabled);
    // Uses the bare seat test instead of IsSeatedInVehicle, since the actor is already in hand and
    // its health is checked at the front of the same condition.
    return pxActor->GetHealth() > 0.0f && !pxActor->IsRagdoll() && bTakesDamage && !pxActor->IsIncapacitated() && !pxActor->IsPlayer() &&
           !ZT_BulletCam2_Neighbours_Seat::IsSeated(*pxActor);
}

// Prefers the client actor's body and falls back to the server object's. Queries use the handle to
// leave out the hit entity's own body, so a wrong or missing one lets that body block the camera.
int ZT_BulletCam_PhysicsHandleOf(unsigned int uGuid)
{
    if (ZT_ClientEntity_Actor const* pxActor = ZT_ClientEntity_Actor::FindActor(uGuid))
        if (Tolva_Physics_Object const* pxObject = pxActor->GetPhysicsObject())
            if (pxObject->GetInstanceHandle() != -1)
                return pxObject->GetInstanceHandle();
    if (ZT_ServerEntity_PhysicalObject const* pxServer = ZT_ServerEntity_PhysicalObject::Find(uGuid))
        if (Tolva_Physics_Object const* pxObject = pxServer->GetPhysicsObject())
            return pxObject->GetInstanceHandle();
    return -1;
}

ZT_MeshRenderEffect_XRay* ZT_BulletCam2_Neighbours::FindXRayEffect(unsigned int uGuid) { return ZT_KillCamera_XRayView::Find(uGuid); }
// Runs in two stages. The first places the effect at the centre and applies to every victim; the
// second, reached only with bRead, copies the section's radii and fade values. True means that the
// effect has begun, with or without the second stage.
bool ZT_BulletCam2_Neighbours::BeginXRay(unsigned int uVictim, XRayValues const& rxValues, Tolva_Vector_3 const& rxCentre,
                                         Tolva_Animation* pxBulletModel)
{
    ZT_MeshRenderEffect_XRay* const pxEffect = ZT_KillCamera_XRayView::Begin(uVictim);
    if (!pxEffect)
        return false;
    // The object is used without a null check: the line relies on Begin having given an effect
    // only for a guid that has a client physical object.
    unsigned short const usClass = ZT_ClientEntity_PhysicalObject::Find(uVictim)->GetClassID();
    // The light set for the victim's kind (the vehicle rig for vehicles).
    ZT_MeshRenderEffect_XRay::InitaliseValues(usClass);
    // Adds the bullet model once. Repeating the test here and in FeedXRay lets either call come
    // first with a model and keeps a repeated one from being listed twice.
    if (pxBulletModel && !pxEffect->HasAttachedAnimation(pxBulletModel))
        pxEffect->AddAttachedAnimation(pxBulletModel);
    Tolva_Matrix_3x3 xIdentity;
    xIdentity.SetIdentity();
    pxEffect->SetBulletPosition(rxCentre, xIdentity);
    // Both ends sit on the same point, so the capsule starts with no length. FeedXRay later moves
    // the second end.
    pxEffect->SetCapsule(rxCentre, rxCentre);
    pxEffect->SetOverallScale(1.0f);
    // Without read values rxValues holds only its zero defaults. Passing those on would set the
    // sphere scale and the shared tuning to 0.
    if (!rxValues.bRead)
        return true;
    pxEffect->SetSphereScale(rxValues.fRadius);
    pxEffect->SetInnerSphereScale(rxValues.fInnerRadius);
    ZT_MeshRenderEffect_XRay::SetSharedMuscleSphereScale(rxValues.fMuscleRadius);
    bool const bVehicle = ZT_MeshRenderEffect_XRay::IsVehicleClassification(usClass);
    // Read, change, write back: tuning fields not named below keep their present values. The
    // tuning is set through static calls rather than on pxEffect, so it is not private to this
    // victim.
    ZT_MeshRenderEffect_XRay::Tuning xTuning = ZT_MeshRenderEffect_XRay::GetTuning();
    xTuning.fInnerCapsuleFactor = rxValues.fInnerCapsuleFactor;
    xTuning.fInnerSphereFadeOffset = rxValues.fInnerSphereFadeOffset;
    xTuning.fInnerSphereFadePower = rxValues.fInnerSphereFadePower;
    xTuning.fInnerSphereFadeWidth = rxValues.fInnerSphereFadeWidth;
    xTuning.fSHCameraMultiplier = rxValues.fSHCameraMultiplier;
    // The level's multiplier scales and its offset adds. A section multiplier of 0.5 in a level
    // with 2.0 gives 1.0, and a section offset of 0.1 with a level offset of 0.2 gives 0.3. The
    // victim's class picks the vehicle or the actor pair.
    xTuning.fSHMultiplier = rxValues.fSHMultiplier * (bVehicle ? ZT_MeshRenderEffect_XRay::GetLevelSHMultiplierVehicle()
                                                               : ZT_MeshRenderEffect_XRay::GetLevelSHMultiplierActor());
    xTuning.fSHOffset = rxValues.fSHOffset + (bVehicle ? ZT_MeshRenderEffect_XRay::GetLevelSHOffsetVehicle()
                                                       : ZT_MeshRenderEffect_XRay::GetLevelSHOffsetActor());
    xTuning.fSphereFadeOffset = rxValues.fSphereFadeOffset;
    xTuning.fSphereFadePower = rxValues.fSphereFadePower;
    xTuning.fSphereFadeWidth = rxValues.fSphereFadeWidth;
    ZT_MeshRenderEffect_XRay::SetTuning(xTuning);
    return true;
}

void ZT_BulletCam2_Neighbours::EndXRay(unsigned int uVictim) { ZT_KillCamera_XRayView::End(uVictim); }

// Feeds one frame's positions to an effect that BeginXRay made. With no effect, or one not in use,
// it changes nothing.
void ZT_BulletCam2_Neighbours::FeedXRay(unsigned int uVictim, XRayFeed const& rxFeed)
{
    ZT_MeshRenderEffect_XRay* const pxEffect = FindXRayEffect(uVictim);
    if (!pxEffect || !pxEffect->IsInUse())
        return;
    // During a stretch the view is folded away rather than ended: scale 0, the inner view off and
    // every position on the victim. The early return keeps the section's positions from
    // overwriting this, and the next ordinary frame brings the view back through SetOverallScale.
    if (rxFeed.bStretchPlaying)
    {
        Tolva_Matrix_3x3 xIdentity;
        xIdentity.SetIdentity();
        pxEffect->SetInnerEnabled(false);
        pxEffect->SetInnerSphereScale(0.0f);
        pxEffect->SetOverallScale(0.0f);
        pxEffect->SetBulletPosition(rxFeed.xVictimPosition, xIdentity);
        pxEffect->SetInnerPosition(rxFeed.xVictimPosition, xIdentity);
        pxEffect->SetCapsule(rxFeed.xVictimPosition, rxFeed.xVictimPosition);
        return;
    }
    if (rxFeed.pxBulletModel && !pxEffect->HasAttachedAnimation(rxFeed.pxBulletModel))
        pxEffect->AddAttachedAnimation(rxFeed.pxBulletModel);
    pxEffect->SetBulletPosition(rxFeed.xCentre, rxFeed.xOrientation);
    pxEffect->SetCapsule(rxFeed.xCentre, rxFeed.xSecond);
    pxEffect->SetSphereScale(rxFeed.fRadius);
    // Without inner values the inner position, scale and switch are not touched and keep what the
    // last call gave them.
    if (rxFeed.bInnerView)
    {
        pxEffect->SetInnerPosition(rxFeed.xInnerPosition, rxFeed.xInnerOrientation);
        pxEffect->SetInnerSphereScale(rxFeed.fInnerRadius);
        // An inner radius of 0 switches the inner view off instead of drawing it with no size.
        pxEffect->SetInnerEnabled(rxFeed.fInnerRadius > 0.0f);
    }
    pxEffect->SetOverallScale(rxFeed.fFade);
}

void ZT_BulletCam2_Neighbours::SetSkinElementVisible(unsigned int uGuid, int iElement, bool bVisible)
{
    ZT_ClientEntity_PhysicalObject* const pxObject = ZT_ClientEntity_PhysicalObject::Find(uGuid);
    if (Tolva_Animation* const pxAnimation = pxObject ? pxObject->GetAnimation() : nullptr)
        pxAnimation->SetSkinElementVisibility(iElement, bVisible);
}

// The containers still held go with the m_xContainers member, whose destructor runs here.
ZT_BulletCam2_Neighbours::~ZT_BulletCam2_Neighbours() = default;

bool ZT_BulletCam2_Neighbours::AttachBodyPartContainer(unsigned int uGuid, unsigned int uContainer, unsigned int uMarker,
                                                       unsigned int uState, unsigned int uIdentifier)
{
    ZT_ClientEntity_PhysicalObject* const pxObject = ZT_ClientEntity_PhysicalObject::Find(uGuid);
    // m_xContainers keeps the attachment under the pair of guid and identifier.
    // SetBodyPartContainerState, ApplyDamageMapsNearContainer and DetachBodyPartContainer must
    // pass the same pair to reach it. Without an object, Attach receives a null animation.
    return m_xContainers.Attach(pxObject ? pxObject->GetAnimation() : nullptr, uGuid, uContainer, uMarker, uState, uIdentifier);
}

void ZT_BulletCam2_Neighbours::SetBodyPartContainerState(unsigned int uGuid, unsigned int uIdentifier, unsigned int uState)
{
    m_xContainers.SetState(uGuid, uIdentifier, uState);
}

void ZT_BulletCam2_Neighbours::DetachBodyPartContainer(unsigned int uGuid, unsigned int uIdentifier) { m_xContainers.Detach(uGuid, uIdentifier); }

// Goes from the held container's place to the nearest bone and damages that whole body part. It
// has to run before DetachBodyPartContainer for the same identifier, because a container that is
// no longer held has no place to start from.
void ZT_BulletCam2_Neighbours::ApplyDamageMapsNearContainer(unsigned int uGuid, unsigned int uIdentifier)
{
    ZT_ClientEntity_Actor* const pxActor = ZT_ClientEntity_Actor::FindActor(uGuid);
    Tolva_Animation const* const pxAnimation = pxActor ? pxActor->GetAnimation() : nullptr;
    Tolva_AnimationAttachment_ClientContainerInstance const* const pxContainer = m_xContainers.Find(uGuid, uIdentifier);
    if (!pxAnimation || !pxContainer)
        return;
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    pxContainer->GetCachedPositionAndOrient(xPosition, xOrientation);
    int const iBone = pxAnimation->GetClosestBone(xPosition);
    // A negative index means that no bone was found, so no damage map is applied.
    if (iBone >= 0)
        pxActor->ApplyWholeBodyPartDamageMaps(iBone, true);
}

void ZT_BulletCam2_Neighbours::DestroyAttachment(unsigned int uGuid, int iAttachment)
{
    ZT_ClientEntity_PhysicalObject* const pxObject = ZT_ClientEntity_PhysicalObject::Find(uGuid);
    if (Tolva_PhysicalObject_AttachmentManager* const pxManager = pxObject ? pxObject->GetAttachmentManager() : nullptr)
        if (iAttachment >= 0)
            pxManager->DestroyAttachment(static_cast<unsigned int>(iAttachment));
}

// The replaceable front of AttachWoundToBone. The work sits in the static method because it needs
// nothing from this object.
bool ZT_BulletCam2_Neighbours::AttachWound(unsigned int uVictim, unsigned int uWoundModel, unsigned int uContainer, int iBone,
                                           Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation)
{
    return AttachWoundToBone(uVictim, uWoundModel, uContainer, iBone, rxPosition, rxOrientation);
}

bool ZT_BulletCam2_Neighbours::AttachWoundToBone(unsigned int uVictim, unsigned int uWoundModel, unsigned int uContainer, int iBone,
                                                 Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation)
{
    ZT_ClientEntity_PhysicalObject* const pxObject = ZT_ClientEntity_PhysicalObject::Find(uVictim);
    Tolva_Animation* const pxParent = pxObject ? pxObject->GetAnimation() : nullptr;
    // Refuses early when there is no animation to ride on, the bone lies outside 0 to 134, or
    // neither a model nor a container is named.
    if (!pxParent || iBone < 0 || iBone > 134 || (!uWoundModel && !uContainer))
        return false;
    // Copies, because the conversion into the animation's compass space works in place and the
    // caller's world values are const.
    Tolva_Vector_3 xPosition = rxPosition;
    Tolva_Matrix_3x3 xOrientation = rxOrientation;
    pxParent->ConvertToCompassSpace(&xPosition, &xOrientation);
    Tolva_Vector_3 xOffset;
    Tolva_Quat xRotation;
    // Expresses the point and turn relative to the bone. Both attachments below use this one
    // result, so the wound model and its container sit at the same spot and move together with the
    // bone.
    if (!pxParent->GetBoneRelativePositionAndOrientation(xPosition, Tolva_Quat(xOrientation), iBone, xOffset, xRotation))
        return false;
    bool bAttached = false;
    // Each rides the bone until the victim's animation lets it go.
    if (uWoundModel)
    {
        auto* const pxWound = new Tolva_AnimationAttachment_BoneRelativeAnimation(new Tolva_Animation(uWoundModel), true, false);
        // Linking decides ownership: once linked, the attachment belongs to the victim's animation
        // and must not be deleted here; when linking fails nothing else holds it, so it is deleted
        // at once.
        if (pxWound->LinkAttachment_BoneRelative(pxParent, xOffset, xRotation, iBone, true))
            bAttached = true;
        else
            delete pxWound;
    }
    if (uContainer)
    {
        Tolva_Container_InputState xState;
        xState.SetHash(0, 0x0688A6ABu);
        auto* const pxContainer = new Tolva_AnimationAttachment_BoneRelativeClientContainerInstance(uContainer, xState, uVictim);
        if (pxContainer->LinkAttachment_BoneRelative(pxParent, xOffset, xRotation, iBone, true))
            bAttached = true;
        else
            delete pxContainer;
    }
    // One success is enough. If the model links and the container does not, the answer is still
    // true.
    return bAttached;
}

// Walks the whole actor table and compares positions only, so an actor whose body reaches into the
// box but whose position lies outside is not found. puOut must have room for uMax guids.
unsigned int ZT_BulletCam2_Neighbours::FindActorsInBox(Tolva_Vector_3 const& rxMin, Tolva_Vector_3 const& rxMax, unsigned int* puOut,
                                                       unsigned int uMax)
{
    unsigned int uCount = 0;
    for (Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_Actor> xIt(ZT_ClientEntity_Actor::GetList(), true);
         xIt.GetCurrent() && uCount < uMax; xIt.Next())
    {
        Tolva_Vector_3 const& rxAt = xIt.GetCurrent()->GetCurrentPosition();
        // The limits are inclusive. Each corner must be given as true minimum and maximum per
        // axis: with the two swapped on one axis, no position passes.
        if (rxAt.x >= rxMin.x && rxAt.x <= rxMax.x && rxAt.y >= rxMin.y && rxAt.y <= rxMax.y && rxAt.z >= rxMin.z && rxAt.z <= rxMax.z)
            puOut[uCount++] = xIt.GetCurrent()->GetGuid();
    }
    return uCount;
}
