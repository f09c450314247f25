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

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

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

// One stand-in player per open video: its asset, output, item and player
// objects and its state. The ...ObjC calls drive the current player (the one
// last opened or selected); each video object selects its own first.
struct AppleFMV_Player
{
    AV::Asset* pxAsset = nullptr;
    AV::PlayerItem* pxItem = nullptr;
    AV::PlayerItemVideoOutput* pxOutput = nullptr;
    AV::Player* pxPlayer = nullptr;
    std::atomic<int> iState{PLAYER_NONE};
    std::atomic<bool> bLoadFailed{false};
    unsigned uEndObserver = 0;
    bool bObserving = false;
    std::string szFileName;
    // The video object whose open made it (null: opened by OpenVideoObjC alone).
    Tolva_VideoToTexture const* pxOwner = nullptr;
};

std::vector<AppleFMV_Player*> g_apxPlayers;
AppleFMV_Player* g_pxCurrent = nullptr;
// The player OpenVideoObjC makes without a video (never freed, reused).
AppleFMV_Player g_xLoosePlayer;
CV::MetalTextureCacheRef __textureCache = nullptr;
float g_fPrevMaxFrameRate = 0.0f;

// Whether the player's objects are the main thread's to read: the loading
// thread builds them and then publishes the loaded state, so the state is
// read first.
bool AppleFMV_IsPublished(AppleFMV_Player const& rxPlayer)
{
    return rxPlayer.iState.load(std::memory_order_acquire) >= PLAYER_LOADED;
}

AppleFMV_Player* AppleFMV_FindPlayer(Tolva_VideoToTexture const* pxOwner)
{
    for (AppleFMV_Player* pxPlayer : g_apxPlayers)
        if (pxPlayer->pxOwner == pxOwner)
            return pxPlayer;
    return nullptr;
}

// The current player, made (without an owner) when there is none.
AppleFMV_Player& AppleFMV_CurrentPlayer()
{
    if (!g_pxCurrent)
    {
        g_pxCurrent = &g_xLoosePlayer;
        if (std::find(g_apxPlayers.begin(), g_apxPlayers.end(), g_pxCurrent) == g_apxPlayers.end())
            g_apxPlayers.push_back(g_pxCurrent);
    }
    return *g_pxCurrent;
}

// The item reached its end: the player of that item has finished.
void VideoNotifications_playerItemDidReachEnd(NS::Notification const& rxNotification)
{
    for (AppleFMV_Player* pxPlayer : g_apxPlayers)
        if (AppleFMV_IsPublished(*pxPlayer) && pxPlayer->pxItem &&
            pxPlayer->pxItem->notificationObject() == rxNotification.pxObject)
            pxPlayer->iState.store(PLAYER_FINISHED, std::memory_order_release);
}

void ReleasePlayerObjects(AppleFMV_Player& rxPlayer)
{
    delete rxPlayer.pxOutput;
    rxPlayer.pxOutput = nullptr;
    delete rxPlayer.pxItem;
    rxPlayer.pxItem = nullptr;
    delete rxPlayer.pxPlayer;
    rxPlayer.pxPlayer = nullptr;
    if (rxPlayer.bObserving)
        NS::NotificationCenter::defaultCenter()->removeObserver(rxPlayer.uEndObserver);
    rxPlayer.bObserving = false;
}

// The asset goes first: releasing it waits for its loading thread, so no
// completion can build objects while they are released.
void ReleasePlayer(AppleFMV_Player& rxPlayer)
{
    if (rxPlayer.pxAsset)
        rxPlayer.pxAsset->release();
    rxPlayer.pxAsset = nullptr;
    ReleasePlayerObjects(rxPlayer);
}

// Output, item and player from the asset; a file without a movie fails.
void BuildPlayer(AppleFMV_Player& rxPlayer, AV::Asset* pxAsset)
{
    ReleasePlayerObjects(rxPlayer);
    if (!pxAsset->hasVideoTrack() || pxAsset->duration().Seconds() <= 0.0)
    {
        rxPlayer.bLoadFailed.store(true, std::memory_order_release);
        return;
    }
    rxPlayer.pxOutput = new AV::PlayerItemVideoOutput(CV::kPixelFormatType_32BGRA);
    rxPlayer.pxItem = new AV::PlayerItem(pxAsset);
    rxPlayer.pxItem->addOutput(rxPlayer.pxOutput);
    rxPlayer.pxPlayer = new AV::Player(rxPlayer.pxItem);
    rxPlayer.pxPlayer->setVolume(1.0f);
    rxPlayer.uEndObserver = NS::NotificationCenter::defaultCenter()->addObserverForName(
        AV::kPlayerItemDidPlayToEndTimeNotification, rxPlayer.pxItem->notificationObject(),
        &VideoNotifications_playerItemDidReachEnd);
    rxPlayer.bObserving = true;
    rxPlayer.iState.store(PLAYER_LOADED, std::memory_order_release);
}

// Runs on the asset's loading thread; the player outlives its asset.
void OnTracksLoaded(void* pContext, AV::Asset* pxAsset)
{
    BuildPlayer(*static_cast<AppleFMV_Player*>(pContext), pxAsset);
}

bool IsState(int iState)
{
    return g_pxCurrent && g_pxCurrent->iState.load(std::memory_order_acquire) == iState;
}

// The current player once its objects are published, or null.
AppleFMV_Player* AppleFMV_LoadedPlayer()
{
    if (!g_pxCurrent || !AppleFMV_IsPublished(*g_pxCurrent) || !g_pxCurrent->pxPlayer)
        return nullptr;
    return g_pxCurrent;
}

// Plays or pauses a published player; false without one.
bool DrivePlayer(bool bPlay)
{
    AppleFMV_Player* pxPlayer = AppleFMV_LoadedPlayer();
    if (!pxPlayer)
        return false;
    if (bPlay)
        pxPlayer->pxPlayer->play();
    else
        pxPlayer->pxPlayer->pause();
    pxPlayer->iState.store(bPlay ? PLAYER_PLAYING : PLAYER_PAUSED, std::memory_order_release);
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
    // The player's previous movie goes first: its loading thread ends before
    // the new one starts.
    AppleFMV_Player& rxPlayer = AppleFMV_CurrentPlayer();
    ReleasePlayer(rxPlayer);
    if (!szPath || !*szPath)
        return false;
    rxPlayer.pxAsset = AV::Asset::assetWithPath(szPath, "video/mp4");
    if (!rxPlayer.pxAsset)
        return false;
    rxPlayer.bLoadFailed.store(false, std::memory_order_release);
    rxPlayer.iState.store(PLAYER_LOADING, std::memory_order_release);
    rxPlayer.pxAsset->loadTracksAsync(&OnTracksLoaded, &rxPlayer);
    if (!__textureCache)
        CV::MetalTextureCacheCreate(GetMtlDeviceCPP(), &__textureCache);
    return true;
}

void WaitForVideoLoadObjC()
{
    using namespace Tolva_Apple_FMV_Local;
    if (g_pxCurrent && g_pxCurrent->pxAsset)
        g_pxCurrent->pxAsset->waitUntilTracksLoaded();
}

bool SelectVideoPlayerObjC(Tolva_VideoToTexture const* pxVideo)
{
    using namespace Tolva_Apple_FMV_Local;
    AppleFMV_Player* pxPlayer = pxVideo ? AppleFMV_FindPlayer(pxVideo) : nullptr;
    if (pxPlayer)
        g_pxCurrent = pxPlayer;
    return pxPlayer != nullptr;
}

unsigned int GetVideoPlayerCountObjC()
{
    using namespace Tolva_Apple_FMV_Local;
    return unsigned(std::count_if(g_apxPlayers.begin(), g_apxPlayers.end(),
                                  [](AppleFMV_Player const* pxPlayer) { return pxPlayer->pxOwner != nullptr; }));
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
    using namespace Tolva_Apple_FMV_Local;
    return IsState(PLAYER_LOADING) && g_pxCurrent->bLoadFailed.load(std::memory_order_acquire);
}

int GetVideoPlayerStateObjC()
{
    using namespace Tolva_Apple_FMV_Local;
    return g_pxCurrent ? g_pxCurrent->iState.load(std::memory_order_acquire) : int(PLAYER_NONE);
}

void GetVideoInformationObjC(unsigned int& ruWidth, unsigned int& ruHeight, float& rfSeconds)
{
    using namespace Tolva_Apple_FMV_Local;
    ruWidth = ruHeight = 0;
    rfSeconds = 0.0f;
    AV::Asset const* pxAsset = g_pxCurrent ? g_pxCurrent->pxAsset : nullptr;
    if (!pxAsset)
        return;
    rfSeconds = float(pxAsset->duration().Seconds());
    float const fWidth = pxAsset->naturalWidth();
    float const fHeight = pxAsset->naturalHeight();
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
    AppleFMV_Player* pxPlayer = AppleFMV_LoadedPlayer();
    if (!pxPlayer || !pxPlayer->pxItem || !(fSeconds >= 0.0f))
        return false;
    AV::Time const xDuration = pxPlayer->pxItem->duration();
    int32_t const iTimescale = xDuration.iTimescale > 0 ? xDuration.iTimescale : 600;
    double const dSeconds = std::fmin(double(fSeconds), xDuration.Seconds());
    pxPlayer->pxItem->seekToTime(AV::Time::FromSeconds(dSeconds, iTimescale));
    return true;
}

float GetPlayedTimeObjC()
{
    using namespace Tolva_Apple_FMV_Local;
    AppleFMV_Player* pxPlayer = AppleFMV_LoadedPlayer();
    return pxPlayer && pxPlayer->pxItem ? float(pxPlayer->pxItem->currentTime().Seconds()) : 0.0f;
}

MTL::Texture* GetVideoTextureObjC()
{
    using namespace Tolva_Apple_FMV_Local;
    CV::PixelBufferRef xBuffer = CopyVideoPixelBufferObjC();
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
    AppleFMV_Player* pxPlayer = AppleFMV_LoadedPlayer();
    if (!pxPlayer || !pxPlayer->pxOutput || !pxPlayer->pxItem)
        return nullptr;
    return pxPlayer->pxOutput->copyPixelBufferForItemTime(pxPlayer->pxItem->currentTime());
}

bool IsVideoPlayerOwnerObjC(Tolva_VideoToTexture const* pxVideo)
{
    return pxVideo && Tolva_Apple_FMV_Local::AppleFMV_FindPlayer(pxVideo) != nullptr;
}

void FMVReset_Objc()
{
    using namespace Tolva_Apple_FMV_Local;
    // Every player is rebuilt and its picture sought to its soundtrack's
    // position (the first video's soundtrack for a player without a video).
    for (AppleFMV_Player* pxPlayer : g_apxPlayers)
    {
        // A player not yet published is still its loading thread's, whose
        // completion builds it afresh anyway.
        if (!pxPlayer->pxAsset || !AppleFMV_IsPublished(*pxPlayer))
            continue;
        BuildPlayer(*pxPlayer, pxPlayer->pxAsset);
        if (!pxPlayer->pxItem)
            continue;
        Tolva_Audio_Voice const* pxVoice =
            pxPlayer->pxOwner ? Tolva_Audio_System::GetVoice(pxPlayer->pxOwner->m_xSoundtrackVoice) : nullptr;
        if (!pxVoice)
            pxVoice = GetFMVVoice_CPP();
        float const fFraction = pxVoice ? pxVoice->GetPlayPosition() : 0.0f;
        AV::Time xTarget = pxPlayer->pxItem->duration();
        xTarget.iValue = int64_t(double(xTarget.iValue) * double(fFraction));
        pxPlayer->pxItem->seekToTime(xTarget);
    }
}

void StopVideoAndCleanupObjC()
{
    using namespace Tolva_Apple_FMV_Local;
    if (!g_pxCurrent)
        return;
    ReleasePlayer(*g_pxCurrent);
    g_pxCurrent->iState.store(PLAYER_FINISHED, std::memory_order_release);
    CV::MetalTextureCacheFlush(__textureCache);
}

bool Tolva_FMV::Platform_NonBlocking_Update()
{
    // The full-screen movie's picture moves on by one refresh of the display
    // (the view's 30 a second) for every update of the movie; movies into
    // textures move on through their own updates.
    using namespace Tolva_Apple_FMV_Local;
    AppleFMV_Player const* pxPlayer = AppleFMV_FindPlayer(GetVideo());
    if (pxPlayer && GetVideo() && AppleFMV_IsPublished(*pxPlayer))
        AV::StandIn_AdvancePlayer(pxPlayer->pxPlayer, 1.0 / 30.0);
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
    AppleFMV_Player const* pxPlayer = AppleFMV_FindPlayer(&rxVideo);
    if (!pxPlayer)
        return;
    std::string const& rszName = pxPlayer->szFileName;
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
    using namespace Tolva_Apple_FMV_Local;
    // Each video has a player of its own: another video's movie plays on.
    AppleFMV_Player* pxPlayer = AppleFMV_FindPlayer(this);
    if (!pxPlayer)
    {
        pxPlayer = new AppleFMV_Player;
        pxPlayer->pxOwner = this;
        g_apxPlayers.push_back(pxPlayer);
    }
    g_pxCurrent = pxPlayer;
    pxPlayer->szFileName = szName ? szName : "";
    char acName[768];
    std::snprintf(acName, sizeof acName, "fmv/%s.mp4", pxPlayer->szFileName.c_str());
    char acPath[Tolva_Apple_FileAccess::kuMaxPathLength];
    char const* szPath = Tolva_Apple_FileAccess::GenerateFullPath(acName, acPath, sizeof acPath, TOLVA_APPLE_OPEN_READ);
    bool const bOpened = OpenVideoObjC(szPath);
    m_iState = bOpened ? STATE_OPENING : STATE_FAILED;
    return bOpened;
}

void Tolva_VideoToTexture::Platform_WaitForOpen()
{
    if (m_iState == STATE_OPENING && SelectVideoPlayerObjC(this))
        WaitForVideoLoadObjC();
}

void Tolva_VideoToTexture::Platform_Update()
{
    // A video without a player of its own (never opened) reads none.
    bool const bOwnPlayer = SelectVideoPlayerObjC(this);
    if (!bOwnPlayer)
    {
        if (m_iState == STATE_OPENING || m_iState == STATE_PLAYING)
            m_iState = m_iState == STATE_OPENING ? STATE_FAILED : STATE_FINISHED;
        return;
    }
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
        if ((m_uFlags & kuFlagLooped) && SeekVideoObjC(0.0f) && PlayVideoObjC())
            Tolva_Apple_FMV_Local::AppleFMV_StartSoundtrack(*this);
        else
            m_iState = STATE_FINISHED;
    }
    Platform_QueueFrameCopy();
    // A movie into a texture moves on by one refresh (1/30 s) each update,
    // as a full-screen movie does through the player's update.
    if (m_iVideoID != -1 && m_iState == STATE_PLAYING)
        AV::StandIn_AdvancePlayer(Tolva_Apple_FMV_Local::g_pxCurrent->pxPlayer, 1.0 / 30.0);
}

bool Tolva_VideoToTexture::Platform_Play()
{
    // A paused movie goes on where it stopped, with the soundtrack it has.
    if (m_iState == STATE_PAUSED)
        return Platform_Resume();
    Tolva_Apple_FMV_Local::AppleFMV_StartSoundtrack(*this);
    if (SelectVideoPlayerObjC(this))
        PlayVideoObjC();
    m_iState = STATE_PLAYING;
    return true;
}

bool Tolva_VideoToTexture::Platform_Pause()
{
    if (SelectVideoPlayerObjC(this))
        PauseVideoObjC();
    m_iState = STATE_PAUSED;
    return true;
}

bool Tolva_VideoToTexture::Platform_Resume()
{
    if (SelectVideoPlayerObjC(this))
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
        s_pfnRenderSubtitleCB(m_uSubtitleID, Platform_GetPlayedTimeInSeconds());
}

float Tolva_VideoToTexture::Platform_GetPlayedTimeInSeconds() const
{
    return SelectVideoPlayerObjC(this) ? GetPlayedTimeObjC() : 0.0f;
}

void Tolva_VideoToTexture::Platform_Shutdown()
{
    using namespace Tolva_Apple_FMV_Local;
    Platform_ReleaseFrames();
    AppleFMV_Player* pxPlayer = AppleFMV_FindPlayer(this);
    if (!pxPlayer)
        return;
    ReleasePlayer(*pxPlayer);
    g_apxPlayers.erase(std::find(g_apxPlayers.begin(), g_apxPlayers.end(), pxPlayer));
    if (g_pxCurrent == pxPlayer)
        g_pxCurrent = nullptr;
    delete pxPlayer;
    CV::MetalTextureCacheFlush(__textureCache);
}

bool Tolva_VideoToTexture::Platform_SetPlayPosition(float fSeconds)
{
    return SelectVideoPlayerObjC(this) && SeekVideoObjC(fSeconds);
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
