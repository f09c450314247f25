/*
 * Answers the bullet camera's questions about the game by passing each one to the settings, the
 * local player, the client entity tables or the effect, sound and message systems. Callers reach
 * these methods through Get(), which returns the installed object or a shared default. Victims and
 * firers are named by guid and looked up afresh, with no pointer kept between calls, so an entity
 * that has gone yields false, a "none" value or no action. An x-ray view runs in a fixed order:
 * BeginXRay, then FeedXRay for the frames, then EndXRay.
 */
#include "Project/Tamber4/Game/Independent/Camera/ZT_Bullet_Camera_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam_HitPhase.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_KillCamera_XRayView.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_MessageBuffer.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_MeshRenderEffect.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment_ContainerInstance.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_AttachmentManager.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"

ZT_Bullet_Camera_Neighbours& ZT_Bullet_Camera_Neighbours::Get()
{
    // Built on the first call and kept until the program ends. The installed pointer is tested on
    // every call, so Install(nullptr) brings this default back, while a reference taken earlier
    // still names the object it was taken from.
    static ZT_Bullet_Camera_Neighbours ls_xNeutral;
    return s_pxInstalled ? *s_pxInstalled : ls_xNeutral;
}

bool ZT_Bullet_Camera_Neighbours::IsServer() { return ZT_Settings::s_bIsServer; }

// The plain opposite of the single-player switch, so a co-operative game counts as multiplayer too
// once that switch is off.
bool ZT_Bullet_Camera_Neighbours::IsMultiplayer() { return !ZT_Settings::s_bIsSinglePlayer; }

bool ZT_Bullet_Camera_Neighbours::IsAdversarial() { return ZT_GameMode::IsAdversarialMP(ZT_Settings::GetGameMode()); }

bool ZT_Bullet_Camera_Neighbours::IsCooperativeSinglePlayer() { return ZT_Settings::s_bIsSinglePlayer && ZT_Settings::IsCoop(); }

bool ZT_Bullet_Camera_Neighbours::CanActivateBulletCam(unsigned int uVictimGuid)
{
    // No local player means false. ZT_Bullet_Camera::UpdatePhase ends the run on that answer in an
    // adversarial multiplayer game.
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    return pxPlayer && pxPlayer->CanActivateBulletCam(0.0f, static_cast<float>(uVictimGuid), true);
}

bool ZT_Bullet_Camera_Neighbours::IsSkipPressed()
{
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    ZT_Actor_InputHandler const* const pxInput = pxPlayer ? pxPlayer->GetInputHandler() : nullptr;
    // Any value other than zero counts as pressed; there is no threshold.
    return pxInput && pxInput->GetControlMapValue(ZT_Actor_InputHandler::INPUT_SKIP) != 0.0f;
}

unsigned int ZT_Bullet_Camera_Neighbours::GetPlayerInfoGuid(unsigned int uActorGuid)
{
    ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(uActorGuid);
    // 999 stands for "no guid", as in HitRecord's default firer, so a caller must not test for 0.
    return pxActor ? pxActor->GetPlayerInfoGuid() : 999u;
}

bool ZT_Bullet_Camera_Neighbours::GetActorStance(unsigned int uGuid, int& riStance)
{
    ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(uGuid);
    if (!pxActor)
        return false;
    // Written only on success; when the actor is missing, riStance keeps what the caller put
    // there.
    riStance = static_cast<int>(pxActor->GetStance());
    return true;
}

bool ZT_Bullet_Camera_Neighbours::GetEntityPose(unsigned int uGuid, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation)
{
    ZT_ClientEntity_PhysicalObject const* const pxObject = ZT_ClientEntity_PhysicalObject::Find(uGuid);
    // Both outputs stay as the caller set them. Activate relies on this: it presets the position
    // to the path node's and does not look at the result.
    if (!pxObject)
        return false;
    rxPosition = pxObject->GetCurrentPosition();
    rxOrientation = pxObject->GetCurrentOrientation();
    return true;
}

bool ZT_Bullet_Camera_Neighbours::IsPhysicalObject(unsigned int uGuid) { return ZT_ClientEntity_PhysicalObject::Find(uGuid) != nullptr; }

bool ZT_Bullet_Camera_Neighbours::IsActor(unsigned int uGuid) { return ZT_ClientEntity_Actor::FindActor(uGuid) != nullptr; }

void ZT_Bullet_Camera_Neighbours::RemoveBufferedMessage(unsigned short usMessageID, unsigned int uTicket, unsigned int uNodeIndex)
{
    ZT_MessageBuffer::RemoveMessage(usMessageID, uTicket, uNodeIndex);
}

void ZT_Bullet_Camera_Neighbours::PlaySoundEvent(unsigned int uEvent, Tolva_Vector_3 const& rxPosition)
{
    if (uEvent)
        Tolva_Sound_Event_System::PlayEvent(Tolva_Sound_Event_Storage::FindEvent(uEvent), nullptr, &rxPosition, 1.0f, 999, 1.0f);
}

void ZT_Bullet_Camera_Neighbours::SetFullScreenEffect(unsigned int uTemplate, float fValue, float fFadeTime)
{
    ZT_Core::SetFSFXValue(uTemplate, fValue, fFadeTime);
}

bool ZT_Bullet_Camera_Neighbours::BeginXRay(unsigned int uVictim)
{
    // The view must exist before anything is built on it. When it refuses, neither the light set
    // nor the actor's skins have been touched.
    if (!ZT_KillCamera_XRayView::Begin(uVictim))
        return false;
    // The light set for the victim's kind (the vehicle rig for vehicles).
    if (ZT_ClientEntity_PhysicalObject const* const pxObject = ZT_ClientEntity_PhysicalObject::Find(uVictim))
        ZT_MeshRenderEffect_XRay::InitaliseValues(pxObject->GetClassID());
    // An actor shows its two x-ray skins while the view lasts.
    ZT_BulletCam2_Neighbours::SetActorXRaySkins(uVictim, true);
    return true;
}

void ZT_Bullet_Camera_Neighbours::EndXRay(unsigned int uVictim)
{
    // Undoes BeginXRay in reverse: the skins, switched on last, go off first, and then the view
    // itself ends.
    ZT_BulletCam2_Neighbours::SetActorXRaySkins(uVictim, false);
    ZT_KillCamera_XRayView::End(uVictim);
}

void ZT_Bullet_Camera_Neighbours::FeedXRay(unsigned int uVictim, XRayFeed const& rxFeed)
{
    // Without a begun view there is no effect to find, and the feed is dropped.
    ZT_MeshRenderEffect_XRay* const pxEffect = ZT_KillCamera_XRayView::Find(uVictim);
    if (!pxEffect)
        return;
    // The same model arrives frame after frame; without this test it would be added again each
    // time.
    if (rxFeed.pxBulletModel && !pxEffect->HasAttachedAnimation(rxFeed.pxBulletModel))
        pxEffect->AddAttachedAnimation(rxFeed.pxBulletModel);
    pxEffect->SetBulletPosition(rxFeed.xOuter, rxFeed.xOrientation);
    pxEffect->SetCapsule(rxFeed.xOuter, rxFeed.xInner);
    pxEffect->SetSphereScale(rxFeed.fRadius);
    if (rxFeed.bInnerView)
    {
        pxEffect->SetInnerPosition(rxFeed.xInnerPosition, rxFeed.xInnerOrientation);
        pxEffect->SetInnerSphereScale(rxFeed.fInnerRadius);
    }
    // Written on every feed, unlike the inner position and radius, so an inner view left on by an
    // earlier frame goes off as soon as a feed comes without one.
    pxEffect->SetInnerEnabled(rxFeed.bInnerView);
}

unsigned int ZT_Bullet_Camera_Neighbours::GetAttachmentBone(unsigned int uVictim, int iAttachment)
{
    // The sign is tested before the cast below, where -1 would turn into the index 4294967295.
    ZT_ClientEntity_PhysicalObject const* const pxObject = iAttachment >= 0 ? ZT_ClientEntity_PhysicalObject::Find(uVictim) : nullptr;
    Tolva_PhysicalObject_AttachmentManager const* const pxManager = pxObject ? pxObject->GetAttachmentManager() : nullptr;
    return pxManager ? pxManager->GetAttachmentMarkerID(static_cast<unsigned int>(iAttachment)) : 0u;
}

void ZT_Bullet_Camera_Neighbours::AttachExplosionContainer(unsigned int uVictim, unsigned int uContainer, unsigned int uBone)
{
    ZT_ClientEntity_PhysicalObject* const pxObject = ZT_ClientEntity_PhysicalObject::Find(uVictim);
    Tolva_Animation* const pxAnimation = pxObject ? pxObject->GetAnimation() : nullptr;
    int const iId = static_cast<int>(ZT_BulletCam_HitPhase_ExplosiveXRay::kuContainerAttachment);
    // Tested before the attachment is allocated, so an early return leaves nothing to free.
    if (!pxAnimation || !uContainer || pxAnimation->FindAttachmentByID(iId))
        return;
    auto* const pxAttachment =
        new Tolva_AnimationAttachment_ClientContainerInstance(uContainer, Tolva_Container_InputState::s_xOnState, uVictim);
    // The animation takes it over (unlinked, it goes too); a link that
    // finds no such marker deletes it at once.
    if (pxAttachment->LinkAttachment(pxAnimation, uBone, true))
        pxAttachment->SetID(iId);
}

void ZT_Bullet_Camera_Neighbours::PlayWoundEffect(unsigned int uVictim, unsigned int uContainer, int iBone,
                                                  Tolva_Vector_3 const& rxPosition, bool bExit)
{
    if (iBone < 0)
        return;
    // Only actors have wound models. Another kind of victim gets model 0, but its container is
    // still passed on.
    unsigned int const uModel = !ZT_ClientEntity_Actor::FindActor(uVictim) ? 0u
                                : bExit ? ZT_ClientEntity_Actor::GetExitWoundFromBoneID(iBone)
                                        : ZT_ClientEntity_Actor::GetEntryWoundFromBoneID(iBone);
    ZT_BulletCam2_Neighbours::AttachWoundToBone(uVictim, uModel, uContainer, iBone, rxPosition, Tolva_Matrix_3x3());
}

namespace ZT_Bullet_Camera_Neighbours_Local
{
namespace
{
// Copies the camera's record into the form the shared reactions take, with the shot's ticket as
// the attack identifier. Fields not set here keep the defaults of DamageResult.
ZT_ClientPhysicalObject_Neighbours::DamageResult DamageRecord(ZT_Bullet_Camera_Neighbours::HitRecord const& rxHit)
{
    ZT_ClientPhysicalObject_Neighbours::DamageResult xRecord;
    xRecord.uSourceGuid = rxHit.uFirerGuid;
    xRecord.uAttackID = rxHit.uShotTicket;
    xRecord.xPosition = rxHit.xPosition;
    xRecord.xDirection = rxHit.xDirection;
    xRecord.xNormal = rxHit.xNormal;
    xRecord.fDamage = rxHit.fDamage;
    xRecord.iHitBone = rxHit.iBone;
    return xRecord;
}
} // namespace
} // namespace ZT_Bullet_Camera_Neighbours_Local

void ZT_Bullet_Camera_Neighbours::ActivateActorHitEffects(unsigned int uVictim, HitRecord const& rxHit)
{
    ZT_ClientEntity_Actor* const pxActor = ZT_ClientEntity_Actor::FindActor(uVictim);
    if (!pxActor || pxActor->IsRagdoll())
        return;
    // Health is read before the reaction plays, so the choice of reaction and the flag below rest
    // on the same answer. Exactly 0 counts as death.
    bool const bDeath = pxActor->GetHealth() <= 0.0f;
    ZT_BulletCam2_Neighbours::Get().PlayActorHitReaction(*pxActor, ZT_Bullet_Camera_Neighbours_Local::DamageRecord(rxHit), bDeath);
    if (!bDeath)
        pxActor->SetRoleFlag(ZT_ClientEntity_Actor::kuRoleBulletCamBit16, true);
}

void ZT_Bullet_Camera_Neighbours::ReleaseVictim(unsigned int uGuid, bool bRestore, HitRecord const& rxHit)
{
    ZT_ClientEntity_Actor* const pxActor = ZT_ClientEntity_Actor::FindActor(uGuid);
    // An actor with 30 health is passed over when bRestore is false and goes on to the other tests
    // when it is true. Those tests keep a death from being started twice, which matters because
    // Shutdown calls this for each entity entry node and one victim may have several.
    if (!pxActor || !(bRestore || pxActor->GetHealth() <= 0.0f) || pxActor->IsRagdoll() || pxActor->IsDeathAnimPlaying() ||
        pxActor->GetDamageState().bDeathAnimUnderBulletCam)
        return;
    ZT_BulletCam2_Neighbours::Get().PlayActorHitReaction(*pxActor, ZT_Bullet_Camera_Neighbours_Local::DamageRecord(rxHit), true);
}
