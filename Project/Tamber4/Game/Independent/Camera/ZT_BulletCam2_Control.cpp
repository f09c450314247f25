// ZT_BulletCam2's hold on the rest of the game while a sequence plays: the
// x-ray textures, the overlay and in-game pages, the mixer preset, the
// bullet model and its trail, the entities it controls and their events,
// skip input, and what the shut-down releases (explosive attachments,
// ragdolls, deferred messages, the report).
#include <cmath>
#include <limits>

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_DetailedLOSTest.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Section.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam_Score_System.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Rotating_Camera_Analyser.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_IntakeNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_RequestRadial.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Network/Analytics/ZT_Recon.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_MessageBuffer.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player_Manager.h"
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_MeshRenderEffect.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Input/Tolva_Input.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Streaming_System.h"

namespace ZT_BulletCam2_Control_Local
{
namespace
{
constexpr unsigned short kusEntityHit = 0x000C; // entity or attachment
constexpr unsigned char kucExtKills = 0x01;
constexpr unsigned char kucExtNoControl = 0x04;
constexpr unsigned int kuMaxGuids = 32;
constexpr unsigned int kuReconCategoryGame = 1;

// Guids met so far (at most 32; later ones count as met).
struct GuidSet
{
    unsigned int auGuids[kuMaxGuids] = {};
    unsigned int uCount = 0;
    bool Insert(unsigned int uGuid)
    {
        for (unsigned int u = 0; u < uCount; ++u)
            if (auGuids[u] == uGuid)
                return false;
        if (uCount >= kuMaxGuids)
            return false;
        auGuids[uCount++] = uGuid;
        return true;
    }
};

bool IsSkippedPage(unsigned int uPage) { return uPage == 4 || uPage == 20 || uPage == 24; }
} // namespace
} // namespace ZT_BulletCam2_Control_Local

void ZT_BulletCam2::TakeControl()
{
    using namespace ZT_BulletCam2_Control_Local;
    ZT_BulletCam2_Neighbours& rxNeighbours = ZT_BulletCam2_Neighbours::Get();
    for (unsigned int const uMaterial : kauXRayMaterials)
        rxNeighbours.SetMaterialTexturePriority(uMaterial, kuXRayTexturePriority);
    ZT_Actor_InputHandler::SetBulletCamRequestedSkipPrompt(false);
    m_fBulletWobble = 0.0f;
    m_bBulletTumbling = false;
    m_bFirstActorHitProcessed = false;
    rxNeighbours.SetMenuPageOpen(kuOverlayPage, true);

    bool const bSingleNode = m_uPathNodeCount == 1;
    if (ZT_ClientEntity_Actor* const pxFirer = GetFirer())
    {
        Tolva_Animation const* const pxAnimation = pxFirer->GetAnimation();
        pxFirer->RegisterControlledByBulletCam(pxAnimation ? pxAnimation->GetPosition() : pxFirer->GetCurrentPosition(),
                                               pxAnimation ? pxAnimation->GetOrientation() : pxFirer->GetCurrentOrientation(),
                                               false, true, false, bSingleNode);
    }
    // The victims the sections show are held where the shot found them.
    GuidSet xTold;
    for (unsigned int u = 0; u < m_uPathNodeCount; ++u)
    {
        ZT_Ballistics_PathNodeExtended const& rxNode = m_axPathNodes[u];
        if (!(rxNode.m_usType & kusEntityHit) || (rxNode.m_ucExtendedFlags & kucExtNoControl))
            continue;
        ZT_ClientEntity_PhysicalObject* const pxObject = ZT_ClientEntity_PhysicalObject::Find(rxNode.m_uEntityGuid);
        if (pxObject && rxNode.m_uEntityGuid != m_uFirerGuid && !pxObject->IsBulletCamControlled() &&
            PhaseExistsForNode(u))
        {
            Tolva_Vector_3 const xPosition =
                rxNode.m_pxEntityHit ? rxNode.m_pxEntityHit->m_xEntityPosition : pxObject->GetCurrentPosition();
            pxObject->RegisterControlledByBulletCam(xPosition, pxObject->GetCurrentOrientation(),
                                                    (rxNode.m_ucExtendedFlags & kucExtKills) != 0, false, false,
                                                    bSingleNode);
        }
        if (xTold.Insert(rxNode.m_uEntityGuid))
            rxNeighbours.SendEntityEvent(rxNode.m_uEntityGuid, kiEventControlBegins);
    }
}

void ZT_BulletCam2::HideMenuPages()
{
    ZT_BulletCam2_Neighbours& rxNeighbours = ZT_BulletCam2_Neighbours::Get();
    for (unsigned int u = 0; u < kuNumMenuPages; ++u)
    {
        if (ZT_BulletCam2_Control_Local::IsSkippedPage(u))
            continue;
        bool bDisabled = false;
        m_abPageRenderingSaved[u] = rxNeighbours.GetMenuPageRenderingDisabled(u, bDisabled) && bDisabled;
        rxNeighbours.SetMenuPageRenderingDisabled(u, true);
    }
}

void ZT_BulletCam2::RestoreMenuPages()
{
    ZT_BulletCam2_Neighbours& rxNeighbours = ZT_BulletCam2_Neighbours::Get();
    for (unsigned int u = 0; u < kuNumMenuPages; ++u)
        if (!ZT_BulletCam2_Control_Local::IsSkippedPage(u))
            rxNeighbours.SetMenuPageRenderingDisabled(u, m_abPageRenderingSaved[u]);
}

bool ZT_BulletCam2::ShouldSkip() const { return m_uSkipCounter > 1 && ZT_Actor_InputHandler::ShouldDisplaySkipPrompt(); }

void ZT_BulletCam2::UpdateSkip()
{
    // Only the local player's own shot, never a shared one.
    ZT_Player const* const pxPlayer = ZT_Player_Manager::GetLocalPlayer();
    if (!pxPlayer || pxPlayer->GetActorGuid() != m_uFirerGuid || m_bSynchronised)
        return;
    ZT_Actor_InputHandler const* const pxInput = pxPlayer->GetInputHandler();
    if (m_uSkipCounter == 0 && Tolva_Input::DebouncedHasAnyKeyBeenPressed(false))
        ++m_uSkipCounter;
    else if (pxInput && pxInput->GetControlMapValue(ZT_Actor_InputHandler::INPUT_SKIP) > 0.0f)
        ++m_uSkipCounter;
}

void ZT_BulletCam2::AttemptCreatePFXTrail(ZT_BulletCam2_Guaranteed_Section const* pxSection)
{
    ZT_Ballistics_PathNodeExtended const* const pxImpact = pxSection ? pxSection->GetImpactNode() : nullptr;
    if (!pxImpact || (pxImpact->m_usType & 0x0001) || m_uTrailEffect || !m_pxBulletModel || !m_uTrailEffectHash)
        return;
    while (Tolva_AnimationAttachment* const pxAttachment = m_pxBulletModel->GetAttachments())
        pxAttachment->UnlinkAttachment(true);
    Tolva_Vector_3 xStart;
    Tolva_Vector_3 xDirection(0.0f, 0.0f, 1.0f);
    GetTrajectoryPoint(0.0f, xStart, &xDirection);
    m_uTrailEffect = ZT_BulletCam2_Neighbours::Get().CreateParticleEffect(m_uTrailEffectHash, xStart, xDirection * -1.0f);
}

void ZT_BulletCam2::ProcessFirstActorHit()
{
    ZT_BulletCam2_Guaranteed_Section const* const pxSection = GetCurrentGuaranteedSection();
    if (m_bFirstActorHitProcessed || (pxSection && m_fSectionTime < pxSection->GetStretchDuration()))
        return;
    ZT_BulletCam2_Neighbours& rxNeighbours = ZT_BulletCam2_Neighbours::Get();
    if (m_pxBulletModel)
    {
        if (m_uBulletHitSkin)
            m_pxBulletModel->SetSkin(m_uBulletHitSkin, 0);
        if (m_uTrailEffect)
            rxNeighbours.StopParticleEffect(m_uTrailEffect);
        m_uTrailEffect = 0;
        if (m_uHitEffectHash)
            rxNeighbours.AttachParticleEffect(*m_pxBulletModel, m_uHitEffectHash);
    }
    m_bFirstActorHitProcessed = true;
}

void ZT_BulletCam2::ActivateActorHitEffects(ZT_ClientEntity_Actor& rxActor, unsigned int uNodeIndex)
{
    ZT_Ballistics_PathNodeExtended const* const pxNode = GetPathNode(uNodeIndex);
    if (!pxNode || rxActor.IsRagdoll())
        return;
    ZT_ClientPhysicalObject_Neighbours::DamageResult xHit;
    xHit.uSourceGuid = m_uFirerGuid;
    xHit.xPosition = pxNode->m_xPosition;
    // Along the trajectory to the next point (the node's own direction at the last).
    ZT_Ballistics_PathNodeExtended const* const pxNext = GetPathNode(uNodeIndex + 1);
    xHit.xDirection = pxNext ? pxNext->m_xPosition - pxNode->m_xPosition : pxNode->m_xDirection;
    xHit.xNormal = pxNode->m_xNormal;
    xHit.fDamage = pxNode->m_fDamage;
    xHit.iHitBone = pxNode->m_iBoneIndex >= 0 && pxNode->m_iBoneIndex < 135 ? pxNode->m_iBoneIndex : -1;
    xHit.uAttackID = m_uShotTicket;
    ZT_BulletCam2_Neighbours& rxNeighbours = ZT_BulletCam2_Neighbours::Get();
    if (rxActor.GetHealth() <= 0.0f)
        rxNeighbours.PlayActorHitReaction(rxActor, xHit, true);
    else if (pxNode->m_fDamage > 0.0f)
    {
        rxNeighbours.PlayActorHitReaction(rxActor, xHit, false);
        rxActor.SetRoleFlag(ZT_ClientEntity_Actor::kuRoleBulletCamBit16, true);
    }
}

void ZT_BulletCam2::PlayMainImpactSound(unsigned int uEvent, Tolva_Vector_3 const& rxPosition, bool bKeepHandle)
{
    ZT_BulletCam2_Neighbours& rxNeighbours = ZT_BulletCam2_Neighbours::Get();
    if (!bKeepHandle)
        return rxNeighbours.PlayImpactSound(uEvent, rxPosition, true, false);
    // One main sound is kept at a time: an earlier one is stopped, not lost.
    if (m_iSoundHandle != -1)
        rxNeighbours.StopImpactSound(m_iSoundHandle);
    m_iSoundHandle = rxNeighbours.PlayKeptImpactSound(uEvent, rxPosition);
}

void ZT_BulletCam2::PlayOtherImpactSound(unsigned int uEvent, Tolva_Vector_3 const& rxPosition)
{
    ZT_BulletCam2_Neighbours::Get().PlayImpactSound(uEvent, rxPosition, false, false);
}

char const* ZT_BulletCam2::GetAttachmentSuffix(Tolva_Blueprint const& rxBlueprint, unsigned int uGuid) const
{
    for (unsigned int u = 0; u < m_uPathNodeCount; ++u)
    {
        ZT_Ballistics_PathNodeExtended const& rxNode = m_axPathNodes[u];
        if (!(rxNode.m_usType & 0x000C) || rxNode.m_uEntityGuid != uGuid || !rxNode.m_pxEntityHit ||
            rxNode.m_pxEntityHit->m_iAttachmentIndex == -1)
            continue;
        unsigned int const uVehicle = rxBlueprint.GetParameterAsHash(static_cast<unsigned int>(rxNode.m_pxEntityHit->m_iAttachmentIndex), 0);
        Tolva_Blueprint const* const pxVehicle =
            uVehicle ? Tolva_Blueprint_System::GetBlueprintByHashID(Tolva_GetHashID("Vehicle"), uVehicle) : nullptr;
        return pxVehicle ? pxVehicle->GetParameterAsConstString(0x766983F9u, nullptr) : nullptr;
    }
    return nullptr;
}

void ZT_BulletCam2::UnbindXRayBullet()
{
    if (m_uXRayBulletGuid == kuNoGuid)
        return;
    if (ZT_MeshRenderEffect_XRay* const pxEffect = ZT_BulletCam2_Neighbours::Get().FindXRayEffect(m_uXRayBulletGuid))
        pxEffect->RemoveAttachedAnimation(m_pxBulletModel);
    m_uXRayBulletGuid = kuNoGuid;
}

void ZT_BulletCam2::Render()
{
    ZT_BulletCam2_Guaranteed_Section* const pxSection = GetCurrentGuaranteedSection();
    ZT_ClientEntity_PhysicalObject* const pxVictim = m_bActive && pxSection ? pxSection->GetXRayVictim() : nullptr;
    if (!pxVictim)
        return;
    ZT_BulletCam2_Neighbours& rxNeighbours = ZT_BulletCam2_Neighbours::Get();
    ZT_BulletCam2_Neighbours::XRayFeed xFeed;
    float const fStretch = pxSection->GetStretchDuration();
    xFeed.bStretchPlaying = pxSection->GetStretchSection() && m_fSectionTime < fStretch;
    xFeed.xVictimPosition = pxVictim->GetCurrentPosition();
    if (!xFeed.bStretchPlaying)
    {
        xFeed.pxBulletModel = m_pxBulletModel;
        float fScale = 1.0f;
        pxSection->GetXRayPositions(m_fSectionTime, xFeed.xCentre, xFeed.xSecond, xFeed.xOrientation, xFeed.fRadius, fScale);
        xFeed.bInnerView = pxSection->HasAttachImmediatePart() && !rxNeighbours.IsVehicle(pxVictim->GetGuid());
        if (xFeed.bInnerView)
        {
            xFeed.xInnerPosition = xFeed.xCentre;
            xFeed.xInnerOrientation = xFeed.xOrientation;
            pxSection->GetInnerXRayPosition(m_fSectionTime, xFeed.xInnerPosition, xFeed.xInnerOrientation, xFeed.fInnerRadius);
        }
        // The section's radius graph over its own time, else full.
        float fFade = 1.0f;
        if (unsigned int const uGraph = pxSection->GetRadiusGraphHash())
        {
            float const fDuration = pxSection->GetDuration();
            float const fAt = fDuration > ZT_BulletCam2_Guaranteed_Section::kfTiny ? (m_fSectionTime - fStretch) / fDuration : 1.0f;
            fFade = Tolva_Blueprint_System::GetCorrespondingValueFromGraph<float>(ZT_BulletCam2_Neighbours::kuPhaseType, uGraph, fAt);
        }
        xFeed.fFade = fFade * fScale;
    }
    // The effect draws the bullet model: one effect at a time holds it, and
    // the camera lets go of it when it moves on or shuts down.
    if (xFeed.pxBulletModel && m_uXRayBulletGuid != pxVictim->GetGuid())
    {
        UnbindXRayBullet();
        m_uXRayBulletGuid = pxVictim->GetGuid();
    }
    rxNeighbours.FeedXRay(pxVictim->GetGuid(), xFeed);
}

Tolva_Matrix_3x3 ZT_BulletCam2::BulletModelOrientation(Tolva_Vector_3 const& rxDirection, float fSpin, float fWobble)
{
    Tolva_Vector_3 xForward = rxDirection;
    if (xForward.Normalise() <= 0.0f)
        xForward = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    Tolva_Vector_3 xSide = ZT_BulletCam2_Neighbours::kxUp.Cross(xForward);
    if (xSide.Normalise() <= 1e-6f)
        xSide = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
    Tolva_Vector_3 xUp = xForward.Cross(xSide);
    float const fC = std::cos(fSpin);
    float const fS = std::sin(fSpin);
    Tolva_Vector_3 const xRolledSide = xSide * fC + xUp * fS;
    Tolva_Vector_3 const xRolledUp = xUp * fC - xSide * fS;
    float const fA = 0.85f * fWobble;
    float const fB = 0.15f * fWobble;
    Tolva_Vector_3 xTumbled = xForward * (std::cos(fA) * std::cos(fB)) + xRolledUp * std::sin(fA) + xRolledSide * std::sin(fB);
    xTumbled.Normalise();
    Tolva_Vector_3 xFinalSide = xRolledUp.Cross(xTumbled);
    xFinalSide.Normalise();
    Tolva_Vector_3 const xFinalUp = xTumbled.Cross(xFinalSide);
    return Tolva_Matrix_3x3::FromColumns(xFinalSide, xFinalUp, xTumbled);
}

void ZT_BulletCam2::Render_Deferred()
{
    ZT_BulletCam2_Guaranteed_Section* const pxSection = GetCurrentGuaranteedSection();
    if (!m_bActive || !pxSection)
        return;
    pxSection->RenderPhaseEffects();
    if (!m_pxBulletModel || !pxSection->ShouldRenderBullet(m_fSectionTime))
        return;
    m_pxBulletModel->SetPositionAndOrientation(m_xBulletPosition,
                                               BulletModelOrientation(m_xBulletDirection, m_fBulletSpin, m_fBulletWobble));
    Tolva_Animation_System::AddToRenderList(m_pxBulletModel, 0);
}

Tolva_Vector_3 ZT_BulletCam2::GetExitWoundPositionAfter(unsigned int uIndex) const
{
    if (ZT_Ballistics_PathNodeExtended const* const pxNode = GetNextNodeOfType(uIndex, 0x0044))
        return pxNode->m_xPosition;
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    return Tolva_Vector_3(fNaN, fNaN, fNaN);
}

void ZT_BulletCam2::ReleaseControl(bool bValidated)
{
    ZT_BulletCam2_Neighbours& rxNeighbours = ZT_BulletCam2_Neighbours::Get();
    for (unsigned int const uMaterial : kauXRayMaterials)
        rxNeighbours.SetMaterialTexturePriority(uMaterial, 0);
    rxNeighbours.RefreshMaterialResponseOverrides();
    ZT_Actor_InputHandler::SetBulletCamRequestedSkipPrompt(false);
    if (rxNeighbours.IsMenuPageOpen(kuOverlayPage))
        rxNeighbours.SetMenuPageOpen(kuOverlayPage, false);
    if (bValidated)
        rxNeighbours.ResetPlayerPostBulletCamInvulnerability();
    UnbindXRayBullet();
    if (m_pxBulletModel)
        Tolva_Animation_System::RemoveFromRenderList(m_pxBulletModel);
    delete m_pxBulletModel;
    m_pxBulletModel = nullptr;
    if (m_uTrailEffect)
        rxNeighbours.StopParticleEffect(m_uTrailEffect);
    m_uTrailEffect = 0;
    if (m_iSoundHandle != -1)
        rxNeighbours.StopImpactSound(m_iSoundHandle);
    m_iSoundHandle = -1;
    if (m_bMixerPresetQueued)
        rxNeighbours.UnqueueMixerPreset(kuMixerPreset);
    m_bMixerPresetQueued = false;
    ReleaseHitEntities(bValidated);
    if (ZT_ClientEntity_Actor* const pxFirer = GetFirer())
    {
        rxNeighbours.RunFiringAnimationToEnd(m_uFirerGuid);
        pxFirer->UnregisterControlledByBulletCam();
        pxFirer->SetRoleFlag(ZT_ClientEntity_Actor::kuRoleBulletCamAnimUpdates, false);
    }
    if (bValidated)
        rxNeighbours.ReleaseDeferredMessages(m_uShotTicket);
    DropDeadIntoRagdolls();
    ZT_Rotating_Camera_Analyser::Shutdown();
    if (!rxNeighbours.IsMenuPausingGame())
        rxNeighbours.OpenHUDOverlay();
    RestoreMenuPages();
    rxNeighbours.RefreshPlayerControlMap();
}

void ZT_BulletCam2::ReleaseHitEntities(bool bValidated)
{
    using namespace ZT_BulletCam2_Control_Local;
    ZT_BulletCam2_Neighbours& rxNeighbours = ZT_BulletCam2_Neighbours::Get();
    GuidSet xTold;
    for (unsigned int u = 0; u < m_uPathNodeCount; ++u)
    {
        ZT_Ballistics_PathNodeExtended const& rxNode = m_axPathNodes[u];
        if (!(rxNode.m_usType & kusEntityHit))
            continue;
        ZT_ClientEntity_PhysicalObject* const pxObject = ZT_ClientEntity_PhysicalObject::Find(rxNode.m_uEntityGuid);
        if (pxObject && rxNode.m_uEntityGuid != m_uFirerGuid && pxObject->IsBulletCamControlled())
            pxObject->UnregisterControlledByBulletCam();
        if (xTold.Insert(rxNode.m_uEntityGuid))
            rxNeighbours.SendEntityEvent(rxNode.m_uEntityGuid,
                                         bValidated ? kiEventControlEndsValidated : kiEventControlEndsCancelled);
        SetOffExplosiveAttachment(rxNode);
    }
}

// An explosive attachment the shot hit goes off now that the camera no
// longer shows it (the damage intake held its blast while the camera ran).
void ZT_BulletCam2::SetOffExplosiveAttachment(ZT_Ballistics_PathNodeExtended const& rxNode)
{
    if (rxNode.m_iAttachmentIndex == -1)
        return;
    ZT_ClientEntity_PhysicalObject const* const pxObject = ZT_ClientEntity_PhysicalObject::Find(rxNode.m_uEntityGuid);
    if (!pxObject || !(pxObject->GetHealth() > 0.0f))
        return;
    ZT_EntityDamage_IntakeNeighbours& rxDamage = ZT_EntityDamage_IntakeNeighbours::Get();
    Tolva_Blueprint const* const pxAttachment = rxDamage.GetAttachmentBP(rxNode.m_uEntityGuid, rxNode.m_iAttachmentIndex);
    ZT_EntityDamage_IntakeItemType xType;
    if (!pxAttachment || !rxDamage.FindAttachmentItemType(*pxAttachment, xType) ||
        !(xType.uTypeFlags & ZT_EntityDamage_IntakeItemType::kuFlagExplosive))
        return;
    rxDamage.SetExplosiveAttachmentHitForScoreNode(m_uShotTicket, xType.uHash);
    ZT_EntityDamage_RequestRadial xBlast;
    xBlast.m_uDamageTypeHash = xType.uExplosionDamageType;
    xBlast.m_uItemHash = xType.uHash;
    xBlast.m_uSourceGuid = m_uFirerGuid;
    xBlast.m_uAttackID = m_uShotTicket;
    xBlast.m_fDamage = xType.fExplosionDamage;
    xBlast.m_fImpulse = xType.fExplosionImpulse;
    xBlast.m_uEffectHash = xType.uExplosionEffect;
    xBlast.m_fInnerRadius = xType.fExplosionInnerRadius;
    xBlast.m_fOuterRadius = xType.fExplosionOuterRadius;
    xBlast.m_xCentre = rxNode.m_xPosition;
    xBlast.m_uCameraShakeHash = xType.uExplosionCameraShake;
    xBlast.m_bLOSTest = true;
    rxDamage.SendRadialRequest(xBlast, m_uFirerGuid);
}

void ZT_BulletCam2::DropDeadIntoRagdolls()
{
    for (unsigned int u = 0; u < m_uPathNodeCount; ++u)
    {
        ZT_Ballistics_PathNodeExtended& rxNode = m_axPathNodes[u];
        if (rxNode.m_usType & ZT_BulletCam2_Control_Local::kusEntityHit)
            if (ZT_ClientEntity_Actor* const pxActor = ZT_ClientEntity_Actor::FindActor(rxNode.m_uEntityGuid))
            {
                if (!(pxActor->GetHealth() > 0.0f) && !pxActor->IsRagdoll() &&
                    pxActor->GetCarryState() == ZT_ClientEntity_Actor::kuCarryNone)
                    pxActor->MakeRagdollWithImpactBoneID(1.0f);
                // A body that went to sleep while the camera held the scene
                // moves on again.
                if (pxActor->IsRagDollAsleep())
                    pxActor->WakeUpRagDoll();
            }
        delete rxNode.m_pxEntityHit;
        rxNode.m_pxEntityHit = nullptr;
    }
}

// ---- neighbours -------------------------------------------------------------

void ZT_BulletCam2_Neighbours::PostKillCamReport(int iScore, unsigned int uNumPhases, bool bSkipped, bool bTrap,
                                                 bool bSynchronised, bool bValidated, unsigned int uFirerGuid,
                                                 unsigned int uXRayVictimGuid)
{
    ZT_ClientEntity_Actor const* const pxFirer = ZT_ClientEntity_Actor::FindActor(uFirerGuid);
    ZT_ClientEntity_Actor const* const pxVictimActor = ZT_ClientEntity_Actor::FindActor(uXRayVictimGuid);
    ZT_ClientEntity_Vehicle const* const pxVictimVehicle = pxVictimActor ? nullptr : ZT_ClientEntity_Vehicle::Find(uXRayVictimGuid);
    Tolva_Recon::Report(ZT_Recon_Event::xKILLCAM, ZT_BulletCam2_Control_Local::kuReconCategoryGame,
                        [&](Tolva_Recon_Report& rxReport)
                        {
                            if (pxFirer)
                                pxFirer->RecordReconData(rxReport, false, 0x10000);
                            if (pxVictimActor)
                                pxVictimActor->RecordReconData(rxReport, pxVictimActor->IsAIActor(), 0x10000);
                            else if (pxVictimVehicle)
                                pxVictimVehicle->RecordReconData(rxReport, true);
                            rxReport.AddInt(ZT_Recon_Param::xKILLCAM_SCORE, static_cast<unsigned long long>(iScore));
                            rxReport.AddInt(ZT_Recon_Param::xKILLCAM_NUM_PHASES, uNumPhases);
                            rxReport.AddBool(ZT_Recon_Param::xKILLCAM_WAS_SKIPPED, bSkipped);
                            rxReport.AddStaticString(ZT_Recon_Param::xKILLCAM_TYPE,
                                                     bTrap ? ZT_Recon_Value::xKILLCAM_TRAP : ZT_Recon_Value::xKILLCAM_BULLET);
                            rxReport.AddBool(ZT_Recon_Param::xKILLCAM_SYNCHRONISED, bSynchronised);
                            rxReport.AddBool(ZT_Recon_Param::xKILLCAM_VALIDATED, bValidated);
                        });
}

void ZT_BulletCam2_Neighbours::SetMaterialTexturePriority(unsigned int uMaterialHash, unsigned int uPriority)
{
    Tolva_Texture_Streaming_System::SetMaterialTexturePriority(uMaterialHash, uPriority, false);
}

void ZT_BulletCam2_Neighbours::SetMenuPageOpen(unsigned int uPageHash, bool bOpen)
{
    Tolva_GUIMenu_System::SetMenuPageOpen(uPageHash, bOpen);
}

bool ZT_BulletCam2_Neighbours::IsMenuPageOpen(unsigned int uPageHash) { return Tolva_GUIMenu_System::IsMenuPageOpen(uPageHash); }

void ZT_BulletCam2_Neighbours::SendEntityEvent(unsigned int uGuid, int iEvent)
{
    if (ZT_ServerEntity_PhysicalObject* const pxServer = ZT_ServerEntity_PhysicalObject::Find(uGuid))
        pxServer->SendMessagesForEvent(iEvent);
}

void ZT_BulletCam2_Neighbours::ReleaseDeferredMessages(unsigned int uShotTicket)
{
    ZT_MessageBuffer::TriggerMessagesForPath(-1, uShotTicket);
}
