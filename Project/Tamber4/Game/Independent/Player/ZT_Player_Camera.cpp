// ZT_Player: the engine camera set once a frame from the bullet cameras or
// the gameplay camera handler, and the audio listener that follows it.
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"

#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Bullet_Camera.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"

namespace ZT_PlayerCamera_Local
{
namespace
{
// Offsets along the listener's own axes: the negative side value moves it against column 0, the
// positive back value against column 2.
constexpr float kfScopeListenerSide = -0.25f;
constexpr float kfScopeListenerBack = 0.5f;

bool IsCutsceneControllingCamera() { return Tolva_Render::GetNumCutscenesControllingCamera() != 0; }
} // namespace
} // namespace ZT_PlayerCamera_Local

// Leaves rxListener as passed in unless it is listener 0, no cutscene controls the camera and some
// player has its override set. The first such player in the list wins.
void ZT_Player::ApplyListenerOverride(int iListener, Tolva_Audio_Listener& rxListener)
{
    if (iListener != 0 || ZT_PlayerCamera_Local::IsCutsceneControllingCamera())
        return;
    Tolva_EntityHashTable_ConstIt<ZT_Player> xIt(s_xList, true);
    for (; xIt.GetCurrent(); xIt.Next())
        if (xIt.GetCurrent()->m_bListenerOverride)
        {
            rxListener.SetPosition(xIt.GetCurrent()->m_xListenerPosition);
            rxListener.SetOrientation(xIt.GetCurrent()->m_xListenerOrientation);
            return;
        }
}

Tolva_Vector_3 ZT_Player::GetScopeListenerPosition(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation)
{
    // Normalising both axes keeps the offsets at 0.25 and 0.5 units even if the matrix carries
    // scale.
    Tolva_Vector_3 const xSide = rxOrientation.GetColumn(0).GetNormalised();
    Tolva_Vector_3 const xBack = -rxOrientation.GetColumn(2).GetNormalised();
    return rxPosition + xSide * ZT_PlayerCamera_Local::kfScopeListenerSide + xBack * ZT_PlayerCamera_Local::kfScopeListenerBack;
}

// Runs at the start of each SetCamera pass that has a camera handler. Clearing the override first
// means the listener follows the player only in frames where UpdateGameplayCameraSource sets it
// again.
void ZT_Player::ResetCamera()
{
    m_bListenerOverride = false;
    unsigned int const uCamera = Tolva_Camera::GetCameraIndex();
    if (uCamera != 0 && uCamera != Tolva_Camera::kuNoCamera)
        Tolva_Camera::SelectCamera(0);
    if (uCamera == Tolva_Camera::kuNoCamera)
        return;
    // A default-constructed CameraData supplies the clip distances, so those of last frame's
    // source do not linger when no new source is copied.
    Tolva_CameraData const xDefaults;
    Tolva_Camera::SetNearClip(xDefaults.m_fNearClipDistance);
    Tolva_Camera::SetFarClip(xDefaults.m_fFarClipDistance);
}

// Returns the bullet camera's data when it takes the view this frame, or null to let the gameplay
// camera run. The pointer refers to data reached through m_pxBulletCam, so it must be used before
// that camera is shut down.
Tolva_CameraData const* ZT_Player::UpdateBulletCamSource()
{
    if (m_pxBulletCam && m_pxBulletCam->IsActive())
    {
        m_bBulletCamInUse = true;
        m_pxBulletCam->Update();
        // Update can end the run, so activity is tested again before anything is drawn or
        // returned.
        if (m_pxBulletCam->IsActive())
        {
            m_pxBulletCam->Render();
            m_pxBulletCam->Render_Deferred();
            return &m_pxBulletCam->GetCameraData();
        }
        SetBulletCamActive(false);
        return nullptr;
    }
    m_bBulletCamInUse = m_pxPhaseBulletCam && m_pxPhaseBulletCam->IsRunning();
    // A camera waiting for a synchronised start is inactive, so the first branch skips it. It is
    // updated here, and if that starts it, it takes the view in this same frame.
    if (m_pxBulletCam && m_pxBulletCam->IsSynchronisedStartPending())
    {
        m_pxBulletCam->Update();
        if (m_pxBulletCam->IsActive())
            return &m_pxBulletCam->GetCameraData();
    }
    return nullptr;
}

// Runs the gameplay handler for one frame, then passes its results to the actor and the listener
// fields. The owner check comes first so that a new actor's first update starts from a reset
// handler.
Tolva_CameraData const* ZT_Player::UpdateGameplayCameraSource()
{
    ZT_Camera_Handler* const pxHandler = m_pxCameraHandler;
    // A new actor for the player: the handler follows it from its start,
    // and the first-generation camera starts again.
    if (pxHandler->GetOwnerGuid() != m_uActorGuid)
    {
        pxHandler->SetOwnerGuid(m_uActorGuid);
        pxHandler->Reset();
        if (m_pxPhaseBulletCam)
            m_pxPhaseBulletCam->Reset();
    }
    // A run received from another player (0x80DF) plays out to its end; it
    // does not take the view.
    if (m_pxPhaseBulletCam && m_pxPhaseBulletCam->IsRunning())
    {
        m_pxPhaseBulletCam->Update();
        m_pxPhaseBulletCam->Render();
        m_pxPhaseBulletCam->Render_Deferred();
    }
    pxHandler->Update();
    // Looked up each frame by guid and may be null. It comes after the handler's update so the
    // actor gets this frame's direction.
    if (ZT_ClientEntity_Actor* const pxPuppet = ZT_ClientEntity_Actor::FindActor(m_uActorGuid))
        pxPuppet->SetCameraDirection(pxHandler->GetCameraDirection(), -1.0f);
    m_bListenerOverride = true;
    m_xListenerOrientation = pxHandler->GetAudioListenerOrientation();
    m_xListenerPosition = pxHandler->GetAudioListenerPosition();
    // The scope offset is measured along the orientation stored just above, so that assignment has
    // to come first.
    if (ZT_Actor_HUDHandler::IsInScope())
        m_xListenerPosition = GetScopeListenerPosition(m_xListenerPosition, m_xListenerOrientation);
    // Null until the handler has published, in which case SetCamera copies no pose or field of
    // view to the engine.
    return pxHandler->HasPublished() ? &pxHandler->GetCameraData() : nullptr;
}

void ZT_Player::CopyToEngineCamera(Tolva_CameraData const& rxSource, bool bHorizontalFOV)
{
    if (Tolva_Camera::GetCameraIndex() == Tolva_Camera::kuNoCamera)
        return;
    Tolva_Camera::SetPosition(rxSource.m_xPosition);
    Tolva_Camera::SetOrientation(rxSource.m_xOrientation);
    // The source stores half angles, so 0.5 becomes a full field of view of 1.0. SetCamera asks
    // for the horizontal angle for a bullet camera source and the vertical one for the gameplay
    // handler.
    if (bHorizontalFOV)
        Tolva_Camera::SetHorizontalFieldOfView(2.0f * rxSource.m_fHalfHorizontalFOV, 1.0f);
    else
        Tolva_Camera::SetVerticalFieldOfView(2.0f * rxSource.m_fHalfVerticalFOV, 1.0f);
    Tolva_Camera::SetNearClip(rxSource.m_fNearClipDistance);
    Tolva_Camera::SetFarClip(rxSource.m_fFarClipDistance);
    Tolva_Camera::MarkCameraChanged();
    Tolva_Camera::SetViewingArea(1.0f, 1.0f, 0.0f, 0.0f);
}

// Picks one source per frame, the bullet camera before the gameplay handler, and copies it to the
// engine camera. Without a handler nothing changes, not even the listener override.
void ZT_Player::SetCamera()
{
    if (!m_pxCameraHandler)
        return;
    ResetCamera();
    Tolva_CameraData const* pxSource = UpdateBulletCamSource();
    bool const bBulletCamSource = pxSource != nullptr;
    // While the player asks the server for a new actor the view stays as
    // it was last frame: the gameplay camera is not run.
    if (!bBulletCamSource && m_xSpawnHandler.GetState() == ZT_SpawnHandler::STATE_REQUESTED)
    {
        s_bBulletCamActive = false;
        s_bIsUsingSpectatorCamera = m_pxCameraHandler->IsSpectating();
        return;
    }
    if (!bBulletCamSource)
        pxSource = UpdateGameplayCameraSource();
    s_bBulletCamActive = bBulletCamSource;
    bool const bCutscene = ZT_PlayerCamera_Local::IsCutsceneControllingCamera();
    // During a cutscene the chosen pose is also handed to the cutscene system, always with the
    // full vertical angle, even from a bullet camera.
    if (pxSource && bCutscene)
        Tolva_Cutscene_System::SetGameCameraSettings(pxSource->m_xPosition, pxSource->m_xOrientation,
                                                     2.0f * pxSource->m_fHalfVerticalFOV);
    // The fixed camera keeps the engine camera where it is; the handler runs on.
    if (pxSource && !s_bFixCamEnabled)
        CopyToEngineCamera(*pxSource, bBulletCamSource);
    // A cutscene ends an active bullet camera, but only after the copies above, because pxSource
    // may point into its data.
    if (bCutscene && m_pxBulletCam && m_pxBulletCam->IsActive())
    {
        m_pxBulletCam->Shutdown(false);
        if (m_pxPhaseBulletCam)
            m_pxPhaseBulletCam->Shutdown(false);
        SetBulletCamActive(false);
    }
    s_bIsUsingSpectatorCamera = m_pxCameraHandler->IsSpectating();
}
