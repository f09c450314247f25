#include "Tolva/Apple/FMV/Tolva_Apple_FMV.h"

#include "StandIn/AVFoundation/AV_Player.h"
#include "StandIn/CoreVideo/CV_CoreVideo.h"
#include "StandIn/Foundation/NS_NotificationCenter.h"
#include "StandIn/Metal/MTL_Device.h"
#include "Tolva/Apple/FileAccess/Tolva_Apple_FileAccess.h"
#include "Tolva/Apple/Main/Tolva_Apple_AppDelegate.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_LocalisedText.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/FSFX/Tolva_FullScreenSFX_System.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/FMV/Tolva_FMV.h"
#include "Tolva/Independent/FMV/Tolva_VideoToTexture.h"
#include "Tolva/Independent/Input/Tolva_Input.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Voice.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer_System.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace Tolva_Apple_FMV_Local
{
namespace
{
enum PlayerState : int
{
    PLAYER_NONE = 0,
    PLAYER_LOADING = 1,
    PLAYER_LOADED = 2,
    PLAYER_PLAYING = 3,
    PLAYER_PAUSED = 4,
    PLAYER_FINISHED = 5,
};

AV::Asset* __videoAsset = nullptr;
AV::PlayerItem* __videoPlayerItem = nullptr;
AV::PlayerItemVideoOutput* __videoPlayerOutput = nullptr;
AV::Player* __videoPlayer = nullptr;
CV::MetalTextureCacheRef __textureCache = nullptr;
std::atomic<int> __state{PLAYER_NONE};
std::atomic<bool> s_bLoadFailed{false};
std::atomic<uintptr_t> s_uGeneration{0};  // one per open; completions of older ones are ignored
unsigned s_uEndObserver = 0;
bool s_bObserving = false;

std::string g_szFileName;
float g_fPrevMaxFrameRate = 0.0f;
// The video object whose open made the current player: only its end stops
// the player (another object that never opened one leaves it alone).
Tolva_VideoToTexture const* g_pxPlayerOwner = nullptr;

// The item reached its end.
void VideoNotifications_playerItemDidReachEnd(NS::Notification const&)
{
    __state.store(PLAYER_FINISHED, std::memory_order_release);
}

void ReleasePlayerObjects()
{
    delete __videoPlayerOutput;
    __videoPlayerOutput = nullptr;
    delete __videoPlayerItem;
    __videoPlayerItem = nullptr;
    delete __videoPlayer;
    __videoPlayer = nullptr;
    if (s_bObserving)
        NS::NotificationCenter::defaultCenter()->removeObserver(s_uEndObserver);
    s_bObserving = false;
}

// Output, item and player from the asset; a file without a movie fails.
void BuildPlayer(AV::Asset* pxAsset)
{
    ReleasePlayerObjects();
    if (!pxAsset->hasVideoTrack() || pxAsset->duration().Seconds() <= 0.0)
    {
        s_bLoadFailed.store(true, std::memory_order_release);
        return;
    }
    __videoPlayerOutput = new AV::PlayerItemVideoOutput(CV::kPixelFormatType_32BGRA);
    __videoPlayerItem = new AV::PlayerItem(pxAsset);
    __videoPlayerItem->addOutput(__videoPlayerOutput);
    __videoPlayer = new AV::Player(__videoPlayerItem);
    __videoPlayer->setVolume(1.0f);
    s_uEndObserver = NS::NotificationCenter::defaultCenter()->addObserverForName(
        AV::kPlayerItemDidPlayToEndTimeNotification, __videoPlayerItem->notificationObject(),
        &VideoNotifications_playerItemDidReachEnd);
    s_bObserving = true;
    __state.store(PLAYER_LOADED, std::memory_order_release);
}

void OnTracksLoaded(void* pContext, AV::Asset* pxAsset)
{
    if (reinterpret_cast<uintptr_t>(pContext) != s_uGeneration.load(std::memory_order_acquire))
        return;
    BuildPlayer(pxAsset);
}

bool IsState(int iState)
{
    return __state.load(std::memory_order_acquire) == iState;
}

// Plays or pauses a published player; false without one.
bool DrivePlayer(bool bPlay)
{
    if (!__videoPlayer || __state.load(std::memory_order_acquire) < PLAYER_LOADED)
        return false;
    if (bPlay)
        __videoPlayer->play();
    else
        __videoPlayer->pause();
    __state.store(bPlay ? PLAYER_PLAYING : PLAYER_PAUSED, std::memory_order_release);
    return true;
}

bool IsApplicationFileThere(char const* szPath)
{
    return Tolva_Apple_FileAccess::FileExists(szPath, TOLVA_APPLE_OPEN_READ);
}
}  // namespace
}  // namespace Tolva_Apple_FMV_Local

bool OpenVideoObjC(char const* szPath)
{
    using namespace Tolva_Apple_FMV_Local;
    // The previous movie goes first: its loading thread ends before the new
    // one starts, and its completion, if still to come, is ignored.
    s_uGeneration.fetch_add(1, std::memory_order_acq_rel);
    if (__videoAsset)
        __videoAsset->release();
    __videoAsset = nullptr;
    ReleasePlayerObjects();
    if (!szPath || !*szPath)
        return false;
    __videoAsset = AV::Asset::assetWithPath(szPath, "video/mp4");
    if (!__videoAsset)
        return false;
    s_bLoadFailed.store(false, std::memory_order_release);
    __state.store(PLAYER_LOADING, std::memory_order_release);
    __videoAsset->loadTracksAsync(&OnTracksLoaded, reinterpret_cast<void*>(s_uGeneration.load()));
    if (!__textureCache)
        CV::MetalTextureCacheCreate(GetMtlDeviceCPP(), &__textureCache);
    return true;
}

void WaitForVideoLoadObjC()
{
    if (Tolva_Apple_FMV_Local::__videoAsset)
        Tolva_Apple_FMV_Local::__videoAsset->waitUntilTracksLoaded();
}

bool IsVideoLoadedObjC()
{
    return Tolva_Apple_FMV_Local::IsState(Tolva_Apple_FMV_Local::PLAYER_LOADED);
}

bool IsVideoPlayingObjC()
{
    return Tolva_Apple_FMV_Local::IsState(Tolva_Apple_FMV_Local::PLAYER_PLAYING);
}

bool IsVideoPausedObjC()
{
    return Tolva_Apple_FMV_Local::IsState(Tolva_Apple_FMV_Local::PLAYER_PAUSED);
}

bool IsVideoFinishedObjC()
{
    return Tolva_Apple_FMV_Local::IsState(Tolva_Apple_FMV_Local::PLAYER_FINISHED);
}

bool IsVideoFailedObjC()
{
    return Tolva_Apple_FMV_Local::IsState(Tolva_Apple_FMV_Local::PLAYER_LOADING) &&
           Tolva_Apple_FMV_Local::s_bLoadFailed.load(std::memory_order_acquire);
}

int GetVideoPlayerStateObjC()
{
    return Tolva_Apple_FMV_Local::__state.load(std::memory_order_acquire);
}

void GetVideoInformationObjC(unsigned int& ruWidth, unsigned int& ruHeight, float& rfSeconds)
{
    using namespace Tolva_Apple_FMV_Local;
    ruWidth = ruHeight = 0;
    rfSeconds = 0.0f;
    if (!__videoAsset)
        return;
    rfSeconds = float(__videoAsset->duration().Seconds());
    float const fWidth = __videoAsset->naturalWidth();
    float const fHeight = __videoAsset->naturalHeight();
    ruWidth = fWidth > 0.0f && fWidth < 4294967296.0f ? unsigned(fWidth) : 0u;
    ruHeight = fHeight > 0.0f && fHeight < 4294967296.0f ? unsigned(fHeight) : 0u;
}

bool PlayVideoObjC()
{
    return Tolva_Apple_FMV_Local::DrivePlayer(true);
}

bool PauseVideoObjC()
{
    return Tolva_Apple_FMV_Local::DrivePlayer(false);
}

bool SeekVideoObjC(float fSeconds)
{
    using namespace Tolva_Apple_FMV_Local;
    if (!__videoPlayerItem || __state.load(std::memory_order_acquire) < PLAYER_LOADED || !(fSeconds >= 0.0f))
        return false;
    AV::Time const xDuration = __videoPlayerItem->duration();
    int32_t const iTimescale = xDuration.iTimescale > 0 ? xDuration.iTimescale : 600;
    double const dSeconds = std::fmin(double(fSeconds), xDuration.Seconds());
    __videoPlayerItem->seekToTime(AV::Time::FromSeconds(dSeconds, iTimescale));
    return true;
}

float GetPlayedTimeObjC()
{
    using namespace Tolva_Apple_FMV_Local;
    if (!__videoPlayerItem || __state.load(std::memory_order_acquire) < PLAYER_LOADED)
        return 0.0f;
    return float(__videoPlayerItem->currentTime().Seconds());
}

MTL::Texture* GetVideoTextureObjC()
{
    using namespace Tolva_Apple_FMV_Local;
    if (!__videoPlayerOutput || !__videoPlayerItem || __state.load(std::memory_order_acquire) < PLAYER_LOADED)
        return nullptr;
    CV::PixelBufferRef xBuffer = __videoPlayerOutput->copyPixelBufferForItemTime(__videoPlayerItem->currentTime());
    if (!xBuffer)
        return nullptr;
    CV::MetalTextureRef xWrapper = nullptr;
    CV::MetalTextureCacheCreateTextureFromImage(__textureCache, xBuffer, MTL::PixelFormat::BGRA8Unorm_sRGB,
                                                CV::PixelBufferGetWidth(xBuffer), CV::PixelBufferGetHeight(xBuffer),
                                                CV::PixelBufferGetPlaneCount(xBuffer), &xWrapper);
    MTL::Texture* pxTexture = CV::MetalTextureGetTexture(xWrapper);
    CV::MetalTextureRelease(xWrapper);
    CV::PixelBufferRelease(xBuffer);
    return pxTexture;
}

CV::PixelBuffer* CopyVideoPixelBufferObjC()
{
    using namespace Tolva_Apple_FMV_Local;
    if (!__videoPlayerOutput || !__videoPlayerItem || __state.load(std::memory_order_acquire) < PLAYER_LOADED)
        return nullptr;
    return __videoPlayerOutput->copyPixelBufferForItemTime(__videoPlayerItem->currentTime());
}

bool IsVideoPlayerOwnerObjC(Tolva_VideoToTexture const* pxVideo)
{
    return pxVideo && Tolva_Apple_FMV_Local::g_pxPlayerOwner == pxVideo;
}

void FMVReset_Objc()
{
    using namespace Tolva_Apple_FMV_Local;
    if (!__videoAsset || !__videoAsset->tracksLoaded())
        return;
    BuildPlayer(__videoAsset);
    if (!__videoPlayerItem)
        return;
    Tolva_Audio_Voice const* pxVoice = GetFMVVoice_CPP();
    float const fFraction = pxVoice ? pxVoice->GetPlayPosition() : 0.0f;
    AV::Time xTarget = __videoPlayerItem->duration();
    xTarget.iValue = int64_t(double(xTarget.iValue) * double(fFraction));
    __videoPlayerItem->seekToTime(xTarget);
}

void StopVideoAndCleanupObjC()
{
    using namespace Tolva_Apple_FMV_Local;
    // The loading thread ends first, so its completion cannot build objects
    // while they are released.
    s_uGeneration.fetch_add(1, std::memory_order_acq_rel);
    if (__videoAsset)
        __videoAsset->release();
    __videoAsset = nullptr;
    ReleasePlayerObjects();
    __state.store(PLAYER_FINISHED, std::memory_order_release);
    CV::MetalTextureCacheFlush(__textureCache);
}

bool Tolva_FMV::Platform_NonBlocking_Update()
{
    // The player's picture moves on by one refresh of the display (the
    // view's 30 a second) for every update of the movie.
    AV::StandIn_AdvancePlayers(1.0 / 30.0);
    return true;
}

bool Tolva_FMV::Platform_CheckForFMVSkip()
{
    for (unsigned int uController = 0; uController <= 4; ++uController)
        if (Tolva_Input::IsDebouncedKeyPressed(uController, 0) || Tolva_Input::IsDebouncedKeyPressed(uController, 8))
            return true;
    return false;
}

void Tolva_FMV::Platform_PrePlay()
{
    Tolva_Apple_FMV_Local::g_fPrevMaxFrameRate = Tolva_Timers::GetMaxFrameRate();
    Tolva_Timers::SetMaxFrameRate(240.0f);
}

void Tolva_FMV::Platform_PostPlay()
{
    Tolva_Timers::SetMaxFrameRate(Tolva_Apple_FMV_Local::g_fPrevMaxFrameRate);
}

namespace Tolva_Apple_FMV_Local
{
namespace
{
// The movie's soundtrack as the video's streaming voice, at its mixer
// channel's volume (none for a video with its sound off).
void AppleFMV_StartSoundtrack(Tolva_VideoToTexture& rxVideo)
{
    if (rxVideo.m_uFlags & Tolva_VideoToTexture::kuFlagSoundOff)
        return;
    std::string const& rszName = g_szFileName;
    char acPath[1024];
    std::snprintf(acPath, sizeof acPath, "Sounds/FMV/%s/%s.%s", Tolva_LocalisedText::GetTwoCharCodeForCurLang(),
                  rszName.c_str(), "caf");
    if (!IsApplicationFileThere(acPath))
        std::snprintf(acPath, sizeof acPath, "Sounds/FMV/%s/%s.%s",
                      Tolva_LocalisedText::GetTwoCharCodeForLang(TOLVA_LANGUAGE_ENGLISH), rszName.c_str(), "caf");
    if (!IsApplicationFileThere(acPath))
        return;
    Tolva_Audio_System::DestroyVoice(rxVideo.m_xSoundtrackVoice);
    Tolva_Audio_System::AddStreamInfo(acPath, acPath, 0, false);
    rxVideo.m_xSoundtrackVoice = Tolva_Audio_System::CreateStreamingVoice(Tolva_GetHashID(acPath), 0, 0.0f, 0);
    if (Tolva_Audio_Voice* pxVoice = Tolva_Audio_System::GetVoice(rxVideo.m_xSoundtrackVoice))
    {
        if (Tolva_Sound_Mixer_Channel const* pxChannel =
                Tolva_Sound_Mixer_System::FindChannelInternal(rxVideo.m_uMixerChannel))
            pxVoice->SetVolume(Tolva_Sound_Mixer_System::GetMixerVolume(pxChannel));
        pxVoice->Start();
    }
}
}  // namespace
}  // namespace Tolva_Apple_FMV_Local

bool Tolva_VideoToTexture::Platform_Initialise()
{
    m_xQuad.m_iTextureIndex = kiVideoTextureIndex;
    m_iState = STATE_INITIALISED;
    return true;
}

bool Tolva_VideoToTexture::Platform_Open(char const* szName, void const*, unsigned int, unsigned int)
{
    Tolva_Apple_FMV_Local::g_szFileName = szName ? szName : "";
    char acName[768];
    std::snprintf(acName, sizeof acName, "fmv/%s.mp4", Tolva_Apple_FMV_Local::g_szFileName.c_str());
    char acPath[Tolva_Apple_FileAccess::kuMaxPathLength];
    char const* szPath = Tolva_Apple_FileAccess::GenerateFullPath(acName, acPath, sizeof acPath, TOLVA_APPLE_OPEN_READ);
    bool const bOpened = OpenVideoObjC(szPath);
    Tolva_Apple_FMV_Local::g_pxPlayerOwner = this;
    m_iState = bOpened ? STATE_OPENING : STATE_FAILED;
    return bOpened;
}

void Tolva_VideoToTexture::Platform_WaitForOpen()
{
    if (m_iState == STATE_OPENING && Tolva_Apple_FMV_Local::g_pxPlayerOwner == this)
        WaitForVideoLoadObjC();
}

void Tolva_VideoToTexture::Platform_Update()
{
    if (m_iState == STATE_OPENING)
    {
        if (IsVideoLoadedObjC())
        {
            GetVideoInformationObjC(m_xInfo.m_uWidth, m_xInfo.m_uHeight, m_xInfo.m_fDuration);
            m_iState = STATE_READY;
        }
        else if (IsVideoFailedObjC())
            m_iState = STATE_FAILED;
    }
    else if (m_iState == STATE_PLAYING && IsVideoFinishedObjC())
    {
        // A looped movie starts again from its first frame, soundtrack too.
        if ((m_uFlags & kuFlagLooped) && Tolva_Apple_FMV_Local::g_pxPlayerOwner == this && SeekVideoObjC(0.0f) &&
            PlayVideoObjC())
            Tolva_Apple_FMV_Local::AppleFMV_StartSoundtrack(*this);
        else
            m_iState = STATE_FINISHED;
    }
    Platform_QueueFrameCopy();
    // A movie into a texture moves on by one refresh (1/30 s) each update,
    // as a full-screen movie does through the player's update.
    if (m_iVideoID != -1 && m_iState == STATE_PLAYING && Tolva_Apple_FMV_Local::g_pxPlayerOwner == this)
        AV::StandIn_AdvancePlayers(1.0 / 30.0);
}

bool Tolva_VideoToTexture::Platform_Play()
{
    // A paused movie goes on where it stopped, with the soundtrack it has.
    if (m_iState == STATE_PAUSED)
        return Platform_Resume();
    Tolva_Apple_FMV_Local::AppleFMV_StartSoundtrack(*this);
    PlayVideoObjC();
    m_iState = STATE_PLAYING;
    return true;
}

bool Tolva_VideoToTexture::Platform_Pause()
{
    PauseVideoObjC();
    m_iState = STATE_PAUSED;
    return true;
}

bool Tolva_VideoToTexture::Platform_Resume()
{
    PlayVideoObjC();
    m_iState = STATE_PLAYING;
    return true;
}

void Tolva_VideoToTexture::Platform_Render()
{
    // A video into a texture is seen where its texture is used; only a
    // full-screen movie draws its quad (index -3: its frame's texture).
    Platform_InstallTexture();
    if (m_iVideoID == -1)
        m_xQuad.Render(true);
    if (s_pfnRenderSubtitleCB)
        s_pfnRenderSubtitleCB(m_uSubtitleID, GetPlayedTimeObjC());
}

float Tolva_VideoToTexture::Platform_GetPlayedTimeInSeconds() const
{
    return GetPlayedTimeObjC();
}

void Tolva_VideoToTexture::Platform_Shutdown()
{
    Platform_ReleaseFrames();
    if (Tolva_Apple_FMV_Local::g_pxPlayerOwner != this)
        return;
    Tolva_Apple_FMV_Local::g_pxPlayerOwner = nullptr;
    StopVideoAndCleanupObjC();
}

bool Tolva_VideoToTexture::Platform_SetPlayPosition(float fSeconds)
{
    return Tolva_Apple_FMV_Local::g_pxPlayerOwner == this && SeekVideoObjC(fSeconds);
}

void Tolva_VideoToTexture::Platform_GetCodecVersionString(Tolva_String& rxOut) const
{
    rxOut = Tolva_String("Not Implemented");
}

void Tolva_FullScreenSFX_System::Platform_RenderFade(unsigned int uColour)
{
    Tolva_ViewingArea const& rxArea = Tolva_Camera::GetCurrentCamera().m_xViewingArea;
    CG::Rect const xScreen = GetiOSScreenSize();
    float const fWidth = float(xScreen.size.width);
    float const fHeight = float(xScreen.size.height);
    Tolva_Overlay_Quad& rxQuad = s_xFadeQuad;
    rxQuad.SetRectXY(rxArea.m_fXOffset * fWidth, rxArea.m_fYOffset * fHeight, rxArea.m_fWidthScale * fWidth,
                     rxArea.m_fHeightScale * fHeight);
    rxQuad.SetRectUV(0.0f, 0.0f, 1.0f, 1.0f);
    for (unsigned int& ruColour : rxQuad.m_auColour)
        ruColour = uColour;
    rxQuad.m_bPerCornerColour = false;
    rxQuad.m_iTextureIndex = -1;
    rxQuad.m_iTranslucencyMode = 1;
    rxQuad.Render(true);
}
