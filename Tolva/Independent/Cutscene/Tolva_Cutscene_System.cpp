#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"

#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Cutscene.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Presentation.h"
#include "Tolva/Independent/Core/Tolva_StringUtil.h"
#include "Tolva/Independent/Entity/Cutscene/Tolva_ServerEntity_CutsceneController.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Player.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Network/Tolva_Network_MessageTable.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"

#include <cmath>

Tolva_Cutscene_Handler Tolva_Cutscene_System::s_xHandler;

namespace Tolva_Cutscene_System_Net
{
namespace
{
// Any client may send 194: it is passed on to the other machines only when
// the server's own skip check lets it through.
bool OnServerSkip(Tolva_Message const* pxMessage)
{
    if (!Tolva_Cutscene_System::GetCanSkipCutscenes(0.0f))
        return true;
    Tolva_Network::Forward(pxMessage, TOLVA_MSGTARGET_OTHER_CLIENTS, Tolva_Network::kuNoGuid, false, true);
    return true;
}
bool OnClientSkip(Tolva_Message const*)
{
    Tolva_Cutscene_System::RequestSkipCutscenes();
    return true;
}
} // namespace
} // namespace Tolva_Cutscene_System_Net

void Tolva_Cutscene_System::Initialise()
{
    Tolva_Chunk_Cutscene::RegisterHandlers();
    Tolva_Network_MessageTable::Register(Tolva_Network_MessageTable::SERVER, kusMsgSkipCutscenes, &Tolva_Cutscene_System_Net::OnServerSkip);
    Tolva_Network_MessageTable::Register(Tolva_Network_MessageTable::CLIENT, kusMsgSkipCutscenes, &Tolva_Cutscene_System_Net::OnClientSkip);
    RegisterCommands();
    for (FinishingSoundtrack& rxSlot : s_axFinishingSoundtracks)
        rxSlot = FinishingSoundtrack{};
}

void Tolva_Cutscene_System::Reset()
{
    Tolva_Chunk_Cutscene::ResetLoadingCursor();
    s_xHandler.Reset();
    ReleaseFinishingSoundtracksOf(nullptr);
    s_xGameCameraPosValid = false;
}

void Tolva_Cutscene_System::Shutdown()
{
    Tolva_Chunk_Cutscene::ResetLoadingCursor();
    s_xHandler.Reset();
    ReleaseFinishingSoundtracksOf(nullptr);
}

void Tolva_Cutscene_System::Update()
{
    s_xHandler.Update();
    UpdateFinishingSoundtracks();
}

void Tolva_Cutscene_System::StopAllCutscenes()
{
    s_xHandler.StopAllCutscenes();
    ReleaseFinishingSoundtracksOf(nullptr);
}

void Tolva_Cutscene_System::SetTargetFullscreenRatio(float fWidth, float fHeight)
{
    // An infinite ratio (a huge width over a tiny height) is refused too.
    float const fRatio = fWidth > 0.0f && fHeight > 0.0f ? fWidth / fHeight : 0.0f;
    if (fRatio > 0.0f && std::isfinite(fRatio))
        s_fTargetFullscreenRatio = fRatio;
}

void Tolva_Cutscene_System::SetWidescreenRatio(float fWidth, float fHeight)
{
    // An infinite ratio (a huge width over a tiny height) is refused too.
    float const fRatio = fWidth > 0.0f && fHeight > 0.0f ? fWidth / fHeight : 0.0f;
    if (fRatio > 0.0f && std::isfinite(fRatio))
        s_fWidescreenRatio = fRatio;
}

void Tolva_Cutscene_System::ScaleSizeForRatioConversion(float fAspect, float fTarget, float& rfWidth, float& rfHeight)
{
    if (fAspect == 0.0f || fTarget == 0.0f)
        return;
    if (fAspect < fTarget)
        rfHeight *= fAspect / fTarget;
    else if (fAspect > fTarget)
        rfWidth = fTarget / fAspect;
}

void Tolva_Cutscene_System::GetWidescreenRelativeSize(float& rfWidth, float& rfHeight)
{
    rfWidth = rfHeight = 1.0f;
    float fAspect = Tolva_Camera::GetPhysicalScreenAspectRatio();
    float const fTarget = s_fTargetFullscreenRatio;
    if (fTarget != 0.0f)
    {
        if (fAspect != 0.0f)
        {
            if (fAspect < fTarget)
                rfHeight = fAspect / fTarget;
            else if (fAspect > fTarget)
                rfWidth = fTarget / fAspect;
        }
        fAspect = fTarget;
    }
    float const fRatio = s_fWidescreenRatio;
    if (fRatio != 0.0f && fAspect != 0.0f)
    {
        if (fAspect < fRatio)
            rfHeight = rfHeight * fAspect / fRatio;
        else if (fAspect > fRatio)
            rfWidth = fRatio / fAspect;
    }
}

float Tolva_Cutscene_System::GetWidescreenBarHeight()
{
    float fWidth = 1.0f, fHeight = 1.0f;
    GetWidescreenRelativeSize(fWidth, fHeight);
    return (1.0f - fHeight) * 0.5f;
}

unsigned int Tolva_Cutscene_System::GetNumCutscenesControllingCamera() { return Tolva_Render::GetNumCutscenesControllingCamera(); }

bool Tolva_Cutscene_System::ShouldRenderWidescreenBars()
{
    if (GetNumCutscenesControllingCamera() == 0 || s_bCutsceneCameraDisabled)
        return false;
    return s_xHandler.ShouldRenderWidescreenBars();
}

void Tolva_Cutscene_System::RenderWidescreenBars()
{
    if (s_pfnRenderWidescreenBars)
    {
        s_pfnRenderWidescreenBars();
        return;
    }
    float fWidth = 1.0f, fHeight = 1.0f;
    GetWidescreenRelativeSize(fWidth, fHeight);
    float const fW = static_cast<float>(Tolva_Viewport::GetWidth());
    float const fH = static_cast<float>(Tolva_Viewport::GetHeight());
    Tolva_Cutscene_Presentation& rxOut = Tolva_Cutscene_Presentation::Get();
    if (fHeight < 1.0f)
    {
        float const fBar = (1.0f - fHeight) * 0.5f * s_fWidescreenBarLerp;
        rxOut.DrawBar(s_uWidescreenBarColour, 0.0f, 0.0f, fW, fBar * fH);
        rxOut.DrawBar(s_uWidescreenBarColour, 0.0f, (1.0f - fBar) * fH, fW, fBar * fH);
    }
    if (fWidth < 1.0f)
    {
        float const fBar = (1.0f - fWidth) * 0.5f * s_fWidescreenBarLerp;
        rxOut.DrawBar(s_uWidescreenBarColour, 0.0f, 0.0f, fBar * fW, fH);
        rxOut.DrawBar(s_uWidescreenBarColour, (1.0f - fBar) * fW, 0.0f, fBar * fW, fH);
    }
    rxOut.FlushDisplay();
}

void Tolva_Cutscene_System::RenderSubtitles_Callback(unsigned int, Tolva_Cutscene** ppxCutscene)
{
    if (ppxCutscene && *ppxCutscene)
        (*ppxCutscene)->RenderSubtitles();
}

void Tolva_Cutscene_System::RenderSpecialEffects2D()
{
    if (!ShouldRenderWidescreenBars())
        return;
    RenderWidescreenBars();
    s_xHandler.TraverseCurrentCutscenes(&RenderSubtitles_Callback);
}

bool Tolva_Cutscene_System::GetCanSkipCutscenes(float fSkipTime)
{
    s_fCutsceneSkipTime = fSkipTime;
    bool const bCanSkip = s_xHandler.GetCanSkipCutscenes();
    s_fCutsceneSkipTime = -1.0f;
    return bCanSkip;
}

bool Tolva_Cutscene_System::CheckAndRequestSkipCutscenes(float fSkipTime)
{
    if (!GetCanSkipCutscenes(fSkipTime))
        return false;
    s_uLastSkippedCutsceneFrame = Tolva_Timers::GetFrameNumber();
    s_bSkippedOnce = true;
    s_xHandler.SkipCutscenes();
    if (Tolva_Network::IsExternalNetworkActive())
        SendSkipRequest();
    return true;
}

void Tolva_Cutscene_System::SendSkipRequest()
{
    unsigned int uPlayerGuid = Tolva_Network::kuNoGuid;
    Tolva_Entity_Player::s_xList.ForEach([&uPlayerGuid](Tolva_Entity_Player* pxPlayer) {
        if (uPlayerGuid == Tolva_Network::kuNoGuid && pxPlayer)
            uPlayerGuid = pxPlayer->GetGuid();
    });
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgSkipCutscenes, 0, 0, nullptr);
    if (!pxMessage)
        return;
    pxMessage->uTargetGuid = TOLVA_MSGTARGET_SERVER;
    pxMessage->uEntityGuid = uPlayerGuid;
    pxMessage->bGuaranteed = true;
    Tolva_Network::Send(pxMessage, true, true);
}

void Tolva_Cutscene_System::RequestSkipCutscenes()
{
    s_uLastSkippedCutsceneFrame = Tolva_Timers::GetFrameNumber();
    s_bSkippedOnce = true;
    s_xHandler.SkipCutscenes();
}

bool Tolva_Cutscene_System::CutsceneProfileRequestedByClient(unsigned int uHash)
{
    if (!Tolva_Network::GetProjectServerMessageHandler() || Tolva_Render::GetNumCutscenesControllingCamera() != 0)
        return false;
    Tolva_Cutscene const* const pxCutscene = s_xHandler.GetCutsceneByHash(uHash);
    if (!pxCutscene)
        return false;
    unsigned int uController = Tolva_Network::kuNoGuid;
    Tolva_ServerEntity_CutsceneController::GetList().ForEach([&](Tolva_ServerEntity_CutsceneController* pxController) {
        if (uController == Tolva_Network::kuNoGuid && pxController &&
            Tolva_StringUtil::Compare(pxController->GetCutsceneName().c_str(), pxCutscene->m_xName.c_str(), true) == 0)
            uController = pxController->GetGuid();
    });
    if (uController == Tolva_Network::kuNoGuid)
        return false;
    Tolva_Message* const pxMessage =
        Tolva_Network::CreateMessage(Tolva_CutsceneController_Messages::kusMsgProfile, 0, Tolva_CutsceneController_Messages::kusClassID, nullptr);
    if (!pxMessage)
        return false;
    pxMessage->uTargetGuid = uController;
    pxMessage->uEntityGuid = 0;
    pxMessage->bGuaranteed = true;
    Tolva_Network::Send(pxMessage, true, true);
    return true;
}

bool Tolva_Cutscene_System::SkippedAnyCutscenesThisFrame()
{
    return s_bSkippedOnce && s_uLastSkippedCutsceneFrame == Tolva_Timers::GetFrameNumber();
}

void Tolva_Cutscene_System::SetCutscenePlayingSoundTrack(Tolva_Cutscene* pxCutscene, bool bPlaying)
{
    if (bPlaying)
        s_pxCutscenePlayingSoundTrack = pxCutscene;
    else if (s_pxCutscenePlayingSoundTrack == pxCutscene)
        s_pxCutscenePlayingSoundTrack = nullptr;
}

bool Tolva_Cutscene_System::ShouldPauseStreamsForCutsceneSoundTrack()
{
    return s_pxCutscenePlayingSoundTrack && !s_pxCutscenePlayingSoundTrack->HasFlag(Tolva_Cutscene::kuFlagSoundTrackBesideStreams);
}

void Tolva_Cutscene_System::AddFinishingCutsceneSoundtrack(Tolva_Cutscene* pxCutscene, int iVoice, bool bFadeOut)
{
    for (FinishingSoundtrack& rxSlot : s_axFinishingSoundtracks)
        if (rxSlot.m_iVoice == -1)
        {
            rxSlot = FinishingSoundtrack{pxCutscene, iVoice, bFadeOut, 1.0f};
            return;
        }
}

void Tolva_Cutscene_System::ReleaseFinishingSoundtracksOf(Tolva_Cutscene const* pxCutscene)
{
    for (FinishingSoundtrack& rxSlot : s_axFinishingSoundtracks)
        if (!pxCutscene || rxSlot.m_pxCutscene == pxCutscene)
        {
            if (rxSlot.m_iVoice != -1)
                Tolva_Cutscene_Presentation::Get().DestroyVoice(rxSlot.m_iVoice);
            rxSlot.m_pxCutscene = nullptr;
            rxSlot.m_iVoice = -1;
        }
}

void Tolva_Cutscene_System::UpdateFinishingSoundtracks()
{
    Tolva_Cutscene_Presentation& rxSound = Tolva_Cutscene_Presentation::Get();
    for (FinishingSoundtrack& rxSlot : s_axFinishingSoundtracks)
    {
        if (rxSlot.m_iVoice == -1 || !rxSound.IsVoiceValid(rxSlot.m_iVoice))
            continue;
        if (rxSound.IsVoicePlaying(rxSlot.m_iVoice))
        {
            if (rxSlot.m_bFadeOut)
                rxSlot.m_fRemaining -= Tolva_Timers::GetFrameTime();
            if (rxSlot.m_fRemaining > 0.0f)
            {
                if (rxSlot.m_pxCutscene)
                    rxSlot.m_pxCutscene->UpdateVolume(rxSlot.m_iVoice, rxSlot.m_fRemaining, -1.0f);
                continue;
            }
        }
        rxSound.DestroyVoice(rxSlot.m_iVoice);
        rxSlot.m_pxCutscene = nullptr;
        rxSlot.m_iVoice = -1;
    }
}

void Tolva_Cutscene_System::SetGameCameraSettings(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, float fVerticalFOV)
{
    s_xGameCameraPos = rxPosition;
    s_xGameCameraOrient = rxOrientation;
    s_fGameCameraVertFOV = fVerticalFOV;
    s_xGameCameraPosValid = true;
}

bool Tolva_Cutscene_System::GetGameCameraSettings(Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation, float& rfVerticalFOV)
{
    if (!s_xGameCameraPosValid)
        return false;
    rxPosition = s_xGameCameraPos;
    rxOrientation = s_xGameCameraOrient;
    rfVerticalFOV = s_fGameCameraVertFOV;
    return true;
}

void Tolva_Cutscene_System::RenderFSFX(int* piCounts, int const* piFirst, int const* piLimits)
{
    if (!s_pxFSFXTemplate || s_fFSFXIntensity == 0.0f)
        return;
    Tolva_Cutscene_Presentation::Get().RenderFSFX(*s_pxFSFXTemplate, s_fFSFXIntensity, piCounts, piFirst, piLimits);
}
