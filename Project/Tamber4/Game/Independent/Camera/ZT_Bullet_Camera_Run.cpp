// ZT_Bullet_Camera's run: its start, the frame's play and phase changes,
// the victims' hits, the sounds and the shut-down.
#include <cmath>
#include <cstring>
#include <memory>

#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam_KillPhase.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Bullet_Camera.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Bullet_Camera_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_KillCamera_XRayView.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Msg_SynchronisedBulletCam.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Rotating_Camera_Analyser.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_MeshRenderEffect.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

namespace ZT_Bullet_Camera_Run_Local
{
namespace
{
// Engine message 197: a teleport to a position and orientation (28 bytes).
void SendTeleport(unsigned int uTarget, unsigned int uFrom, Tolva_Vector_3 const& rxPosition,
                  Tolva_Matrix_3x3 const& rxOrientation)
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(ZT_Bullet_Camera::kusMsgTeleport, 28, 0, nullptr);
    if (!pxMessage || !pxMessage->pData)
    {
        // A message can exist without a data buffer. It will not be sent, so it has to be
        // destroyed here.
        if (pxMessage)
            Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    Tolva_Quat const xRotation(rxOrientation);
    // Three floats of position, then the rotation as a quaternion in x, y, z, w order: 7 times 4
    // bytes is the 28 asked of CreateMessage. The two sizes must change together, or the copy
    // would run past the buffer.
    float const afPayload[7] = {rxPosition.x, rxPosition.y, rxPosition.z, xRotation.x, xRotation.y, xRotation.z, xRotation.w};
    std::memcpy(pxMessage->pData, afPayload, sizeof(afPayload));
    pxMessage->uTargetGuid = uTarget;
    pxMessage->uEntityGuid = uFrom;
    Tolva_Network::Send(pxMessage, true, true);
}

void SendTimeRemaining(unsigned int uTarget, float fRemaining)
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(ZT_Bullet_Camera::kusMsgTimeRemaining, 4, 0, nullptr);
    if (!pxMessage || !pxMessage->pData)
    {
        if (pxMessage)
            Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    std::memcpy(pxMessage->pData, &fRemaining, 4);
    pxMessage->uTargetGuid = uTarget;
    // Target and entity are both the firer here, whereas the teleport names the victim as target
    // and the firer as entity.
    pxMessage->uEntityGuid = uTarget;
    Tolva_Network::Send(pxMessage, true, true);
}
} // namespace
} // namespace ZT_Bullet_Camera_Run_Local

// Starts a run whose phases and nodes are already in the members; the node, count and blueprint
// arguments are unnamed and unused. A null pxSync makes it send each victim's pose, while a given
// one supplies stored statuses instead. The order matters: victims are registered and the kill
// phase set up before the phases are prepared, and the first phase begins last.
void ZT_Bullet_Camera::Activate(ZT_Ballistics_PathNodeExtended const*, unsigned int, unsigned int, bool bSynchronised,
                                ZT_SynchronisedBulletCam_Data const* pxSync)
{
    using namespace ZT_Bullet_Camera_Run_Local;
    if (!m_uNumPhases)
        return;
    ZT_Bullet_Camera_Neighbours& rxNeighbours = ZT_Bullet_Camera_Neighbours::Get();
    m_bSynchronised = bSynchronised;
    rxNeighbours.RegisterControlledByBulletCam(m_uFirerGuid, true);
    unsigned int uStatus = 0;
    // Node 0 is passed over as the start of the path; its position is used below as the place
    // where the trail begins.
    for (unsigned int u = 1; u < m_uNodeCount; ++u)
    {
        ZT_Ballistics_PathNodeExtended const& rxNode = m_axNodes[u];
        if (!rxNode.IsEntityEntry() || (rxNode.m_ucHitDetail & 0x04u) || !rxNeighbours.IsPhysicalObject(rxNode.m_uEntityGuid))
            continue;
        rxNeighbours.RegisterControlledByBulletCam(rxNode.m_uEntityGuid, true);
        // Preset to the node's place, which remains if GetEntityPose finds no entity.
        Tolva_Vector_3 xPosition = rxNode.m_xPosition;
        Tolva_Matrix_3x3 xOrientation;
        rxNeighbours.GetEntityPose(rxNode.m_uEntityGuid, xPosition, xOrientation);
        if (!pxSync)
            SendTeleport(rxNode.m_uEntityGuid, m_uFirerGuid, xPosition, xOrientation);
        else if ((rxNode.m_ucHitDetail & 0x11u) == 0x11u && uStatus < pxSync->uNumStatuses)
            pxSync->axStatuses[uStatus++].RecreateStatus();
    }
    m_uPreviousVictim = kuNoGuid;
    if (m_pxKillPhase)
        m_pxKillPhase->SetupBodyPartDamage(pxSync);
    rxNeighbours.SetFullScreenEffect(m_uFsfxTemplate, m_fFsfxIntensity, m_fFsfxFadeTime);
    ZT_BulletCam2_Neighbours& rxShared = ZT_BulletCam2_Neighbours::Get();
    // A model that is still there is reused, and a skin of 0 means the run has no bullet model.
    if (!m_pxBulletModel && m_uBulletSkin)
        m_pxBulletModel = new Tolva_Animation(m_uBulletSkin);
    if (m_uTrailEffect)
    {
        if (m_pxBulletModel)
            while (Tolva_AnimationAttachment* const pxAttachment = m_pxBulletModel->GetAttachments())
                pxAttachment->UnlinkAttachment(true);
        m_uTrailHandle = rxShared.CreateParticleEffect(m_uTrailEffect, m_axNodes[0].m_xPosition, m_xStoredDirection);
    }
    if (m_uMuzzleFlash)
        rxShared.PlayMuzzleFlashEffect(m_uFirerGuid, m_uMuzzleFlash);
    // All phases are prepared before the first one begins.
    for (unsigned int u = 0; u < m_uNumPhases; ++u)
        m_apxPhases[u]->Prepare();
    m_uCurrentPhase = 0;
    m_fPhaseTime = 0.0f;
    m_bOutroPlayed = false;
    m_bFirstActorHit = false;
    m_apxPhases[0]->BeginPhase();
    // The phase gives the full angle and the camera stores half, so 1.0 becomes 0.5. Setting it
    // and the time scale here gives the first frame correct values before Update has run.
    m_xCameraData.m_fHalfVerticalFOV = 0.5f * m_apxPhases[0]->GetFieldOfView(0.0f);
    ApplyTimeScale(m_apxPhases[0]->GetGameTimeScale(0.0f));
    // The travel blueprint stands in when there is no start blueprint. If neither is found, the
    // sound is 0 and nothing plays.
    Tolva_Blueprint const* const pxBegin =
        Tolva_Blueprint_System::GetBlueprintByHashID(ZT_BulletCam2_Neighbours::kuPhaseType, m_uStartHash ? m_uStartHash : m_uTravelHash);
    if (unsigned int const uSound = pxBegin ? pxBegin->GetParameterAsHash(0xFFCE51DFu, 0) : 0)
        rxNeighbours.PlaySoundEvent(uSound, m_xBulletPosition);
    // The flag keeps the preset from being queued twice and tells Shutdown whether there is one to
    // take off.
    if (!m_bMixerPresetQueued)
    {
        rxShared.QueueMixerPreset(ZT_BulletCam2::kuMixerPreset, 0.0f, 0.0f);
        m_bMixerPresetQueued = true;
    }
    rxNeighbours.SetBulletCamThreshold(m_fScore);
    if (!rxNeighbours.IsMultiplayer())
        return;
    // From here on it is multiplayer only. A synchronised run without received data sends its own
    // description out; one with data sends nothing. An unsynchronised run releases the shot's
    // deferred messages at once, and a machine that is not the server also reports the time
    // remaining.
    if (bSynchronised && !pxSync)
    {
        auto pxData = std::make_unique<ZT_SynchronisedBulletCam_Data>();
        FillSyncData(*pxData);
        ZT_Msg_SynchronisedBulletCam xMessage;
        xMessage.Send(*pxData, rxNeighbours.GetPlayerInfoGuid(m_uFirerGuid));
    }
    else if (!bSynchronised)
    {
        rxShared.ReleaseDeferredMessages(m_uShotTicket);
        if (!rxNeighbours.IsServer())
            SendTimeRemaining(m_uFirerGuid, GetTimeRemaining());
    }
}

void ZT_Bullet_Camera::FillSyncData(ZT_SynchronisedBulletCam_Data& rxData) const
{
    rxData.uFirerGuid = m_uFirerGuid;
    // Clamped to the size of the array in the message, so the copy below cannot overrun it; nodes
    // past the limit are left out.
    rxData.uNodeCount = m_uNodeCount < ZT_SynchronisedBulletCam_Data::kuMaxNodes ? m_uNodeCount : ZT_SynchronisedBulletCam_Data::kuMaxNodes;
    for (unsigned int u = 0; u < rxData.uNodeCount; ++u)
        rxData.axNodes[u] = m_axNodes[u];
    rxData.fScore = m_fScore;
    rxData.uMainBlueprint = m_uMainBlueprint;
    for (unsigned int u = 0; u < 4; ++u)
        rxData.auIndices[u] = m_auIndices[u];
    rxData.bSkipStart = m_bSkipStart;
    if (m_pxKillPhase)
        m_pxKillPhase->FillDamagedBodyParts(rxData);
    // No statuses are written here, so Activate finds none to recreate in data filled by this
    // method.
    rxData.uNumStatuses = 0;
}

bool ZT_Bullet_Camera::InitialiseFromMessage(ZT_Camera_Handler* pxHandler, Tolva_Message const* pxMessage)
{
    ZT_Bullet_Camera_Neighbours& rxNeighbours = ZT_Bullet_Camera_Neighbours::Get();
    if (!pxMessage)
        return false;
    if (IsRunning())
    {
        // A server in the middle of a synchronised run keeps it and refuses the message. In other
        // cases the current run is shut down first, so that two never overlap.
        if (m_bSynchronised && rxNeighbours.IsServer())
            return false;
        Shutdown(true);
    }
    auto pxSync = std::make_unique<ZT_SynchronisedBulletCam_Data>();
    ZT_Msg_SynchronisedBulletCam xMessage;
    if (!xMessage.Receive(*pxSync, *pxMessage))
        return false;
    // Checked before the camera's own settings are reset, since a run cannot be prepared from a
    // blueprint this machine lacks.
    if (!Tolva_Blueprint_System::GetBlueprintByHashID(ZT_BulletCam2_Neighbours::kuBulletCamType, pxSync->uMainBlueprint))
        return false;
    // The run starts out from the view the handler has now.
    if (pxHandler)
        m_xCameraData = pxHandler->GetCameraData();
    Reset();
    // The received data is freed when this method returns, so whatever the run needs later must
    // have been copied into members, as Activate expects of m_axNodes.
    if (!Prepare(pxSync->axNodes, pxSync->uNodeCount, pxSync->uFirerGuid, 0, pxSync->uMainBlueprint, pxSync->fScore, true,
                 0, pxSync.get()))
        return false;
    // With false and null, Activate takes the branch that does not send the description out again.
    Activate(m_axNodes, m_uNodeCount, m_uMainBlueprint, false, nullptr);
    return true;
}

void ZT_Bullet_Camera::Update()
{
    if (!IsRunning())
        return;
    // A paused or stopped game gives a step of 0 rather than an early return, so positions and the
    // field of view are still worked out for the frame.
    float fStep = (!Tolva_Timers::IsSystemPaused() && Tolva_Timers::GetGameTimeScale() > 0.0f) ? Tolva_Timers::GetFrameTime() : 0.0f;
    if (!std::isfinite(fStep) || fStep < 0.0f)
        fStep = 0.0f;
    // Each phase change hands its surplus to the next phase.
    m_fSurplus = fStep;
    // With a step of 0.05 and 0.02 left in the phase, the first pass uses 0.02 and leaves a
    // surplus of 0.03, which the second pass plays in the next phase. The guard caps the number of
    // passes should phases keep handing time on.
    for (unsigned int uGuard = 0; IsRunning() && uGuard <= kuMaxPhases; ++uGuard)
    {
        float const fTime = m_fSurplus;
        m_fSurplus = 0.0f;
        UpdatePhase(fTime);
        if (!(m_fSurplus > 0.0f))
            break;
    }
    // Fetched only now because the loop may have moved to another phase or shut the run down, in
    // which case there is nothing left to place.
    ZT_BulletCam_Phase* const pxPhase = GetPhase(m_uCurrentPhase);
    if (!pxPhase)
        return;
    ApplyTimeScale(pxPhase->GetGameTimeScale(m_fPhaseTime));
    Tolva_Vector_3 xBulletDirection = -m_xStoredDirection;
    pxPhase->UpdatePositions(m_fPhaseTime, m_xBulletPosition, xBulletDirection, m_xCameraData.m_xPosition,
                             m_xCameraData.m_xOrientation);
    // A zero direction cannot give an orientation, so the bullet then keeps its last one.
    if (xBulletDirection.MagnitudeSqd() > 0.0f)
    {
        Tolva_Maths::OrientationFromDirection(m_xBulletOrientation, xBulletDirection);
        m_xBulletDirection = xBulletDirection;
    }
    // Set by a phase change, where the bullet may jump. The new trail starts 10 units behind it:
    // with a unit direction along x and the bullet at x 50, it begins at x 40.
    if (m_bRecreateTrail && m_uTrailEffect)
    {
        ZT_BulletCam2_Neighbours& rxShared = ZT_BulletCam2_Neighbours::Get();
        rxShared.StopParticleEffect(m_uTrailHandle);
        m_uTrailHandle = rxShared.CreateParticleEffect(m_uTrailEffect, m_xBulletPosition - xBulletDirection * 10.0f, xBulletDirection);
    }
    m_bRecreateTrail = false;
    m_xCameraData.m_fHalfVerticalFOV = 0.5f * pxPhase->GetFieldOfView(m_fPhaseTime);
    // Uses the whole frame's step, even when the frame was split between phases. At a rate of 10
    // and a step of 0.1 the spin gains 1.0 and, after the first actor hit, the wobble loses 0.8.
    m_fSpin += pxPhase->GetBulletSpinRate(m_fPhaseTime) * fStep;
    if (m_bFirstActorHit)
        m_fWobble -= 0.8f * pxPhase->GetBulletSpinRate(m_fPhaseTime) * fStep;
    // Compared by threshold because the remaining time seldom lands exactly on the mark; the flag
    // then keeps the event to one play per run.
    if (m_uOutroEvent && !m_bOutroPlayed && GetTimeRemaining() <= m_fOutroTime)
    {
        m_bOutroPlayed = true;
        ZT_Bullet_Camera_Neighbours::Get().PlaySoundEvent(m_uOutroEvent, m_xBulletPosition);
    }
    m_xCameraData.m_fNearClipDistance = 0.1f;
}

void ZT_Bullet_Camera::Render()
{
    ZT_BulletCam_Phase* const pxPhase = GetPhase(m_uCurrentPhase);
    if (!pxPhase)
        return;
    unsigned int const uVictim = pxPhase->GetXRayVictim();
    if (uVictim != kuNoGuid)
    {
        ZT_Bullet_Camera_Neighbours::XRayFeed xFeed;
        // One view at a time draws the bullet model: the one before lets go.
        if (m_pxBulletModel && m_uXRayBulletGuid != uVictim)
        {
            UnbindXRayBullet();
            // Remembered so that UnbindXRayBullet can later find the effect that holds the model.
            m_uXRayBulletGuid = uVictim;
        }
        xFeed.pxBulletModel = m_pxBulletModel;
        pxPhase->GetXRayPositions(m_fPhaseTime, xFeed.xOuter, xFeed.xInner, xFeed.xOrientation, xFeed.fRadius);
        // Without such a part bInnerView stays false, and FeedXRay then switches the inner view
        // off.
        if (pxPhase->HasAttachImmediatePart())
        {
            pxPhase->GetInnerXRayPosition(m_fPhaseTime, xFeed.xInnerPosition, xFeed.xInnerOrientation, xFeed.fInnerRadius);
            xFeed.bInnerView = xFeed.fInnerRadius > 0.0f;
        }
        ZT_Bullet_Camera_Neighbours::Get().FeedXRay(uVictim, xFeed);
    }
    pxPhase->Render();
}

void ZT_Bullet_Camera::Render_Deferred()
{
    if (!m_pxBulletModel || !IsRunning())
        return;
    m_pxBulletModel->SetPositionAndOrientation(m_xBulletPosition,
                                               ZT_BulletCam2::BulletModelOrientation(m_xBulletDirection, m_fSpin, m_fWobble));
    // Updated with the frame's own time, then drawn.
    m_pxBulletModel->DeprecatedAnimationUpdate(-1.0f, false);
    Tolva_Animation_System::AddToRenderList(m_pxBulletModel, 0);
}

void ZT_Bullet_Camera::UnbindXRayBullet()
{
    if (m_uXRayBulletGuid == kuNoGuid)
        return;
    // The victim's view may have ended already and taken its effect with it; then only the guid is
    // cleared.
    if (ZT_MeshRenderEffect_XRay* const pxEffect = ZT_KillCamera_XRayView::Find(m_uXRayBulletGuid))
        pxEffect->RemoveAttachedAnimation(m_pxBulletModel);
    m_uXRayBulletGuid = kuNoGuid;
}

void ZT_Bullet_Camera::DestroyBulletModel()
{
    // The x-ray effect and the render list both hold the model's pointer, so it is taken out of
    // each before the delete. Clearing the member afterwards lets Activate build a new model.
    UnbindXRayBullet();
    if (m_pxBulletModel)
        Tolva_Animation_System::RemoveFromRenderList(m_pxBulletModel);
    delete m_pxBulletModel;
    m_pxBulletModel = nullptr;
}

void ZT_Bullet_Camera::UpdatePhase(float fTime)
{
    ZT_Bullet_Camera_Neighbours& rxNeighbours = ZT_Bullet_Camera_Neighbours::Get();
    // Tested before any time is added, so a skip takes effect on this pass. Shutdown destroys the
    // phases, hence the return straight after it.
    if (rxNeighbours.IsMultiplayer() && rxNeighbours.IsAdversarial() &&
        (rxNeighbours.IsSkipPressed() || !rxNeighbours.CanActivateBulletCam(m_uCurrentVictim)))
    {
        Shutdown(true);
        return;
    }
    ZT_BulletCam_Phase* const pxPhase = GetPhase(m_uCurrentPhase);
    if (!pxPhase)
        return;
    m_fPhaseTime += fTime;
    if (m_fPhaseTime >= pxPhase->GetDuration())
    {
        // With a duration of 2.0, a time of 1.99 and a step of 0.05, the time reaches 2.04: the
        // surplus is 0.04, the time is set back to 2.0 and the phase is updated by the 0.01 it had
        // left. The final true marks its last update.
        m_fSurplus = m_fPhaseTime - pxPhase->GetDuration();
        m_fPhaseTime = pxPhase->GetDuration();
        pxPhase->Update(m_fPhaseTime, fTime - m_fSurplus, true);
        // Must come last: it may shut the run down, after which pxPhase is no longer valid.
        HandlePhaseChange();
        return;
    }
    pxPhase->Update(m_fPhaseTime, fTime, false);
}

void ZT_Bullet_Camera::HandlePhaseChange()
{
    if (ZT_BulletCam_Phase* const pxPhase = GetPhase(m_uCurrentPhase))
        pxPhase->EndPhase();
    ++m_uCurrentPhase;
    // Asked after the step, so it judges the new index; when no phase is left there, the run ends.
    if (!IsRunning())
    {
        Shutdown(true);
        return;
    }
    m_apxPhases[m_uCurrentPhase]->BeginPhase();
    // Only the phase's own clock restarts. The surplus stays in m_fSurplus for the next pass of
    // Update's loop.
    m_fPhaseTime = 0.0f;
    m_bRecreateTrail = true;
}

void ZT_Bullet_Camera::UpdateCurrentVictim()
{
    m_uCurrentVictim = kuNoGuid;
    // The sign test comes first because the node number is used as an index. A node with bit 0x10
    // set leaves the run without a current victim.
    if (m_iVictimNode >= 0 && m_axNodes[m_iVictimNode].IsEntityEntry() && !(m_axNodes[m_iVictimNode].m_ucHitDetail & 0x10u))
        m_uCurrentVictim = m_axNodes[m_iVictimNode].m_uEntityGuid;
    // Called even when the victim is kuNoGuid, and only after m_uCurrentVictim holds its new
    // value.
    if (m_pxKillPhase)
        m_pxKillPhase->SetupExternalDamageEffects(m_uCurrentVictim, m_axNodes, m_uNodeCount);
}

void ZT_Bullet_Camera::TriggerInstanceForPath(int iEnd)
{
    // Each matching node overwrites the index, so the last one wins. If iEnd is 2, node 1 matches
    // and node 2 has type 0x01, the result is 2. If iEnd is -1 the loop does not run and the
    // earlier index is used again.
    for (int i = 0; i <= iEnd && i < static_cast<int>(m_uNodeCount); ++i)
        if (m_axNodes[i].m_usType != 0x01 && m_axNodes[i].m_usType != 0x10)
            m_iReleasedIndex = i + 1;
    ZT_BulletCam2_Neighbours::Get().ReleaseDeferredMessagesUpTo(m_iReleasedIndex, m_uShotTicket);
}

void ZT_Bullet_Camera::TriggerVictimHit(bool bMain)
{
    // Messages up to the victim's node are released first, so ActivateActorHitEffects below reads
    // the actor's health as it stands after that.
    TriggerInstanceForPath(m_iVictimNode);
    // A main hit whose impact is held back gets the entry sound instead, just like any other hit.
    if (bMain && !IsMainImpactHeld())
        PlayMainImpactSound();
    else
        PlayOtherImpactSound(m_uImpactEntry);
    ZT_Bullet_Camera_Neighbours& rxNeighbours = ZT_Bullet_Camera_Neighbours::Get();
    if (m_iVictimNode >= 0)
        rxNeighbours.ActivateActorHitEffects(m_uCurrentVictim, HitRecordAt(static_cast<unsigned int>(m_iVictimNode)));
    rxNeighbours.StartCameraShake(kuShake, m_xBulletPosition);
    rxNeighbours.RestoreGravityScale();
}

// Builds the record that hit reactions and ReleaseVictim work from. A node number past the end
// gives the default record, with bone -1 and no damage. The direction is the plain difference
// between two points, so its length is their distance and not 1.
ZT_Bullet_Camera_Neighbours::HitRecord ZT_Bullet_Camera::HitRecordAt(unsigned int uNode) const
{
    ZT_Bullet_Camera_Neighbours::HitRecord xHit;
    if (uNode >= m_uNodeCount)
        return xHit;
    ZT_Ballistics_PathNodeExtended const& rxNode = m_axNodes[uNode];
    xHit.uFirerGuid = m_uFirerGuid;
    xHit.uShotTicket = m_uShotTicket;
    xHit.xPosition = rxNode.m_xPosition;
    // On to the next point (the node's own direction at the last).
    xHit.xDirection = uNode + 1 < m_uNodeCount ? m_axNodes[uNode + 1].m_xPosition - rxNode.m_xPosition : rxNode.m_xDirection;
    xHit.xNormal = rxNode.m_xNormal;
    xHit.fDamage = rxNode.m_fDamage;
    // Only bones 0 to 134 pass: 134 is kept, while 135 or a negative index becomes -1, meaning no
    // bone.
    xHit.iBone = rxNode.m_iBoneIndex >= 0 && rxNode.m_iBoneIndex < 135 ? rxNode.m_iBoneIndex : -1;
    return xHit;
}

void ZT_Bullet_Camera::PlayMainImpactSound()
{
    if (!m_uImpactMain)
        return;
    ZT_BulletCam2_Neighbours::Get().PlayImpactSound(m_uImpactMain, m_xBulletPosition, true, m_bImpactMainKeepsHandle);
    if (m_bImpactMainKeepsHandle)
        m_iMainImpactHandle = 1;
}

void ZT_Bullet_Camera::PlayOtherImpactSound(unsigned int uSound)
{
    if (uSound)
        ZT_BulletCam2_Neighbours::Get().PlayImpactSound(uSound, m_xBulletPosition, false, false);
}

void ZT_Bullet_Camera::ProcessFirstActorHit()
{
    // Acts once per run, as Activate clears the flag. Setting it also starts the wobble in Update.
    if (m_bFirstActorHit)
        return;
    m_bFirstActorHit = true;
    ZT_BulletCam2_Neighbours& rxShared = ZT_BulletCam2_Neighbours::Get();
    if (m_uBulletHitSkin)
    {
        // Stored as well as applied, because a model created later takes its skin from this
        // member.
        m_uBulletSkin = m_uBulletHitSkin;
        if (m_pxBulletModel)
            m_pxBulletModel->SetSkin(m_uBulletHitSkin, 0);
    }
    if (m_uTrailHandle)
        rxShared.StopParticleEffect(m_uTrailHandle);
    // Cleared so that Shutdown does not stop the same effect a second time.
    m_uTrailHandle = 0;
    if (m_uHitEffect)
        rxShared.CreateParticleEffect(m_uHitEffect, m_xBulletPosition, -m_xStoredDirection);
}

void ZT_Bullet_Camera::Shutdown(bool bRestore)
{
    ZT_Bullet_Camera_Neighbours& rxNeighbours = ZT_Bullet_Camera_Neighbours::Get();
    ZT_BulletCam2_Neighbours& rxShared = ZT_BulletCam2_Neighbours::Get();
    // Read before DestroyPhases, so the later steps still know whether there was a run. Without
    // one, only the clean-up is done and no victim is released.
    bool const bHadRun = m_uNumPhases != 0;
    // The server gives the local player's actor back.
    if (bHadRun && bRestore && rxNeighbours.IsServer())
        if (ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer())
            rxNeighbours.RegisterControlledByBulletCam(pxPlayer->GetActorGuid(), false);
    if (bHadRun)
        rxNeighbours.SetFullScreenEffect(m_uFsfxTemplate, m_fFsfxRestore, m_fFsfxFadeTime);
    DestroyPhases();
    DestroyBulletModel();
    m_xPaths.Initialise(nullptr, 0);
    m_uSplineIndex = 0;
    if (m_uTrailHandle)
        rxShared.StopParticleEffect(m_uTrailHandle);
    m_uTrailHandle = 0;
    m_iMainImpactHandle = -1;
    if (m_bMixerPresetQueued)
        rxShared.UnqueueMixerPreset(ZT_BulletCam2::kuMixerPreset);
    m_bMixerPresetQueued = false;
    if (bHadRun)
    {
        // The nodes must still be in place here, since both the victim's guid and its hit record
        // are read from them.
        for (unsigned int u = 1; u < m_uNodeCount; ++u)
            if (m_axNodes[u].IsEntityEntry())
                rxNeighbours.ReleaseVictim(m_axNodes[u].m_uEntityGuid, bRestore, HitRecordAt(u));
        rxNeighbours.RegisterControlledByBulletCam(m_uFirerGuid, false);
        if (bRestore)
            rxShared.ReleaseDeferredMessagesUpTo(-1, m_uShotTicket);
    }
    m_uPreviousVictim = m_uCurrentVictim = kuNoGuid;
    m_bSynchronised = false;
    // Done whether or not there was a run, so no call leaves the game's speed changed by this
    // camera.
    RestoreTimeScale();
    ZT_Rotating_Camera_Analyser::Shutdown();
}

// Puts the full-screen effect settings back to none before a new run is prepared, so values from
// the last one cannot carry over. It frees no phases or model; that is Shutdown's work.
void ZT_Bullet_Camera::Reset()
{
    RestoreTimeScale();
    m_uFsfxTemplate = 0;
    m_fFsfxIntensity = m_fFsfxRestore = m_fFsfxFadeTime = 0.0f;
}
