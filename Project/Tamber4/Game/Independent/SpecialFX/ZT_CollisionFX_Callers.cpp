// Where game systems hand their contacts to the collision effects.
#include "Project/Tamber4/Game/Independent/Animation/ZT_AnimationEvent_System.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ClientEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_TraversalNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ClientTrap_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Client.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_CollisionFX_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

namespace
{
// Both ids carry the same damage record and are read by the same code in OnPresentationMessage.
constexpr unsigned short kusCFXCallersApplyToEntityA = 0x80AE;
constexpr unsigned short kusCFXCallersApplyToEntityB = 0x80AF;
constexpr unsigned int kuCFXCallersWadingEffect = 0x6E6514DCu;
constexpr unsigned int kuCFXCallersSplashEffect = 0x524E035Fu;
// Lifetime given to the wading entry at each registration. An actor still in the water must
// register again before it runs out to keep the same effect going.
constexpr float kfCFXCallersWadingDuration = 0.25f;
} // namespace

// The guid ends up as the report's first guid with 0 as the second, so no decal is looked up on an
// entity.
void ZT_AnimationEvent_Neighbours::RegisterAnimationEventCollision(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxDirection,
                                                                   Tolva_Vector_3 const& rxNormal, unsigned int uEffect,
                                                                   unsigned int uMaterial, bool bAlternativeSound, unsigned int uGuid)
{
    ZT_CollisionFX_System::RegisterAnimationEventCollision(rxPosition, rxDirection, rxNormal, uEffect, uMaterial, bAlternativeSound,
                                                           uGuid);
}

// Tagging gets the first look and ends the handling if it takes the message. Exit records come
// next, then the two damage ids, and any other id is dropped silently.
void ZT_ClientContainer_Neighbours::OnPresentationMessage(unsigned int uContainer, Tolva_Message const& rxMessage)
{
    if (TakeTaggingMessage(uContainer, rxMessage))
        return;
    // The packed and plain forms share one reader, so OnExitWound need not know which arrived.
    if (rxMessage.usMsgID == ZT_EntityDamage_MessageIDs::kusApplyExitPacked || rxMessage.usMsgID == ZT_EntityDamage_MessageIDs::kusApplyExitPlain)
    {
        OnExitWound(uContainer, rxMessage);
        return;
    }
    if (rxMessage.usMsgID != kusCFXCallersApplyToEntityA && rxMessage.usMsgID != kusCFXCallersApplyToEntityB)
        return;
    ZT_EntityDamage_ApplyToEntity xHit;
    // A null data pointer is passed with size 0, whatever size the message claims, so the reader
    // is never told of bytes that are not there. The log below still prints the claimed size.
    if (!ZT_Message_EntityDamage_ApplyToEntity::Receive(xHit, rxMessage.pData, rxMessage.pData ? rxMessage.uDataSize : 0u))
    {
        Tolva_CommandConsole::Printf("Container %u: a damage record of %u bytes is cut short or damaged; no hit effect", uContainer,
                                     rxMessage.uDataSize);
        return;
    }
    // The source is the first guid and the container the second. That order matters: the effect
    // searches for a decal target by the second guid, and the attachment id then picks the
    // animation inside the container. The record already holds a surface hash, so no material
    // lookup is needed.
    ZT_CollisionFX_System::RegisterEntityEffectFromLOSTest(xHit.m_xPosition, xHit.m_xDirection, xHit.m_xNormal, xHit.m_uEffectHash,
                                                           xHit.m_uSourceGuid, uContainer, xHit.m_uSurfaceTypeHash, xHit.m_iAttachment);
}

void ZT_ClientContainer_Neighbours::OnExitWound(unsigned int uContainer, Tolva_Message const& rxMessage)
{
    ZT_EntityDamage_ApplyExit_ToEntity xExit;
    if (!ZT_Message_EntityDamage_ApplyExit_ToEntity::Receive(xExit, rxMessage.pData, rxMessage.pData ? rxMessage.uDataSize : 0u))
    {
        Tolva_CommandConsole::Printf("Container %u: an exit record of %u bytes is cut short or damaged; no exit effect", uContainer,
                                     rxMessage.uDataSize);
        return;
    }
    // Same guid order as for an entry hit, but with the surface on the exit side and -1 as the
    // attachment.
    ZT_CollisionFX_System::RegisterEntityEffectFromLOSTest(xExit.m_xPosition, xExit.m_xDirection, xExit.m_xNormal, xExit.m_uEffectHash,
                                                           xExit.m_uSourceGuid, uContainer, xExit.m_uExitSurfaceHash, -1);
}

// The message itself must not be null, since it is read at once; only its data may be. A record
// that cannot be read is logged and changes nothing.
void ZT_ClientEntity_PhysicalObject::HandleExitResult(Tolva_Message const* pxMessage)
{
    ZT_EntityDamage_ApplyExit_ToEntity xExit;
    if (!ZT_Message_EntityDamage_ApplyExit_ToEntity::Receive(xExit, pxMessage->pData, pxMessage->pData ? pxMessage->uDataSize : 0u))
    {
        Tolva_CommandConsole::Printf("Physical object %u: an exit record of %u bytes is cut short or damaged; no exit effect", GetGuid(),
                                     pxMessage->uDataSize);
        return;
    }
    // Only the fields the exit record supplies are filled in. The others, iAttachment among them,
    // keep the defaults of DamageResult.
    DamageResult xResult;
    xResult.uDamageType = xExit.m_uDamageTypeHash;
    xResult.uSourceGuid = xExit.m_uSourceGuid;
    xResult.xPosition = xExit.m_xPosition;
    xResult.xDirection = xExit.m_xDirection;
    xResult.xNormal = xExit.m_xNormal;
    xResult.uEffect = xExit.m_uEffectHash;
    xResult.uSurfaceType = xExit.m_uExitSurfaceHash;
    ApplyExitEffect(xResult);
}

// The object is passed as the second guid, so the effect can find its animation and, with
// iAttachment, the part that was hit.
void ZT_ClientPhysicalObject_Neighbours::RegisterEntityEffect(ZT_ClientEntity_PhysicalObject& rxObject, DamageResult const& rxResult)
{
    ZT_CollisionFX_System::RegisterEntityEffectFromLOSTest(rxResult.xPosition, rxResult.xDirection, rxResult.xNormal, rxResult.uEffect,
                                                           rxResult.uDamageType, rxObject.GetGuid(), rxResult.uSurfaceType,
                                                           rxResult.iAttachment);
}

// Here the object is the first guid and the second is 0, so the effect does not look for a decal
// target on it, in contrast to RegisterEntityEffect.
void ZT_ClientPhysicalObject_Neighbours::RegisterExitEffect(ZT_ClientEntity_PhysicalObject& rxObject, DamageResult const& rxResult)
{
    ZT_CollisionFX_System::RegisterEffectFromLOSTest(rxResult.xPosition, rxResult.xDirection, rxResult.xNormal, rxResult.uEffect,
                                                     rxResult.uSurfaceType, rxObject.GetGuid(), -1);
}

void ZT_Client_Neighbours::RegisterCollisionEffect(CollisionEffect const& rxEffect)
{
    // Taking the array by reference fixes its length at three, so an array of another size would
    // not compile.
    auto const Vector = [](float const (&af)[3]) { return Tolva_Vector_3(af[0], af[1], af[2]); };
    ZT_CollisionFX_System::RegisterEffectFromLOSTest(Vector(rxEffect.afPosition), Vector(rxEffect.afDirection), Vector(rxEffect.afNormal),
                                                     rxEffect.uEffectHash, rxEffect.uSurfaceHash, rxEffect.uAttackerGuid,
                                                     rxEffect.iEntity);
}

void ZT_ClientTrap_Neighbours::RegisterCollisionEffect(unsigned int uHash, Tolva_Vector_3 const& xPoint, Tolva_Vector_3 const& xNormal,
                                                       unsigned int uSurfaceType)
{
    // A trap has only a surface normal, so the direction is taken as straight into the surface: a
    // normal of (0, 1, 0) gives (0, -1, 0). The surface type is already known, so this goes
    // directly to RegisterPresetCFX and skips the material lookup. Both guids are 0, which ties
    // the effect to no entity.
    ZT_CollisionFX_System::RegisterPresetCFX(xPoint, -xNormal, xNormal, uHash, uSurfaceType, 0, 0, 0, ZT_CollisionFX_System::kiLineOfSight,
                                             -1, false);
}

void ZT_ClientActor_FrameNeighbours::RegisterWaterEffect(ZT_ClientEntity_Actor& rxActor, RayHit const& rxHit)
{
    // The actor's guid, a second guid of 0 and the continuous kind form the entry's key. Calling
    // this again while the entry lives therefore refreshes one effect instead of stacking new
    // ones. A material that is unknown or has no surface type gives no effect.
    ZT_CollisionFX_System::RegisterEntityEffectContinuous(rxHit.xPoint, Tolva_Vector_3(0.0f, 1.0f, 0.0f), rxHit.xNormal,
                                                          kuCFXCallersWadingEffect, rxHit.uMaterial, rxActor.GetGuid(),
                                                          ZT_CollisionFX_System::kiContinuous, kfCFXCallersWadingDuration, -1);
}

void ZT_ClientActor_FrameNeighbours::RegisterSplash(ZT_ClientEntity_Actor& rxActor, RayHit const& rxHit)
{
    // A splash is a one-shot: each call asks for a new effect, even if the actor's last one is
    // still running. The direction is fixed upward and does not follow the actor's movement.
    ZT_CollisionFX_System::RegisterAnimationEventCollision(rxHit.xPoint, Tolva_Vector_3(0.0f, 1.0f, 0.0f), rxHit.xNormal,
                                                           kuCFXCallersSplashEffect, rxHit.uMaterial, false, rxActor.GetGuid());
}

void ZT_ClientActor_TraversalNeighbours::RegisterAnimationEventCollision(ZT_ClientEntity_Actor& rxActor, Tolva_Vector_3 const& rxPoint,
                                                                        Tolva_Vector_3 const& rxNormal, unsigned int uMaterial,
                                                                        unsigned int uEffectHash)
{
    // The caller chooses the effect, but the direction is always up and the alternative sound is
    // never asked for.
    ZT_CollisionFX_System::RegisterAnimationEventCollision(rxPoint, Tolva_Vector_3(0.0f, 1.0f, 0.0f), rxNormal, uEffectHash, uMaterial, false,
                                                           rxActor.GetGuid());
}
