/*
 * Drives a movie object from opening to deletion by acting on m_iState and handing decoding,
 * playback and drawing to the Platform_ calls. Requests that arrive while the file loads are
 * stored; Update carries them out once the state is ready, then sets up the speaker voices,
 * follows the game's time scale and runs the platform's update. Destroy marks an object that
 * cannot go at once, and a later Update deletes it when the work thread has let go. Construction
 * and destruction keep the system's list and the reference count in step.
 */
#include "Tolva/Independent/FMV/Tolva_VideoToTexture.h"
#include "Tolva/Independent/FMV/Tolva_FMVSubtitles.h"
#include "Tolva/Independent/FMV/Tolva_VideoToTexture_System.h"

#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Voice.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer_System.h"

Tolva_VideoToTexture::RenderSubtitleCB Tolva_VideoToTexture::s_pfnRenderSubtitleCB = &Tolva_FMVSubtitles::RenderSubtitleByTime;

namespace
{
// Hashed once, on first use; QueueMixerPreset compares against it to leave the default preset out
// of the queue.
unsigned int VideoToTexture_DefaultPresetHash()
{
    static unsigned int const s_uHash = Tolva_GetHashID("Default");
    return s_uHash;
}
}  // namespace

Tolva_VideoToTexture::Tolva_VideoToTexture()
{
    // The quad has no area until PostOpen knows the movie's size; the UVs already cover the whole
    // picture.
    m_xQuad.SetRectXY(0.0f, 0.0f, 0.0f, 0.0f);
    m_xQuad.SetRectUV(0.0f, 0.0f, 1.0f, 1.0f);
    m_xQuad.m_iTextureIndex = -1;
    m_uMixerChannel = Tolva_Sound_Mixer_System::GetFMVChannel();
    m_uMixerPreset = VideoToTexture_DefaultPresetHash();
    Platform_Initialise();
    Tolva_VideoToTexture_System::AddVideo(this);
    s_uTotalMemUsed = 0;
    s_uTotalVidMemUsed = 0;
    ++s_uRefCount;
}

Tolva_VideoToTexture::~Tolva_VideoToTexture()
{
    // Leaves the list first, so GetFirst and GetCount no longer see an object that is being taken
    // apart.
    Tolva_VideoToTexture_System::RemoveVideo(this);
    Tolva_Audio_System::DestroyVoice(m_xSoundtrackVoice);
    for (Tolva_Audio_VoiceID& rxVoice : m_axSubmixVoices)
        Tolva_Audio_System::DestroyVoice(rxVoice);
    m_axSubmixVoices.clear();
    m_axSpeakers.clear();
    Platform_Shutdown();
    --s_uRefCount;
}

Tolva_VideoToTexture* Tolva_VideoToTexture::GetFirst()
{
    return Tolva_VideoToTexture_System::GetVideos().empty() ? nullptr : Tolva_VideoToTexture_System::GetVideos().front();
}

unsigned int Tolva_VideoToTexture::GetCount()
{
    return static_cast<unsigned int>(Tolva_VideoToTexture_System::GetVideos().size());
}

// Follows registration order, not the video identifier: the oldest live object answers even if it
// plays into a texture.
Tolva_Audio_Voice* GetFMVVoice_CPP()
{
    Tolva_VideoToTexture const* pxFirst = Tolva_VideoToTexture::GetFirst();
    return pxFirst ? Tolva_Audio_System::GetVoice(pxFirst->m_xSoundtrackVoice) : nullptr;
}

bool Tolva_VideoToTexture::Open(char const* szName, int iVideoID, unsigned int uSoundTrack)
{
    // Checked before anything is stored, so a refused object keeps its former identifier and name.
    // Objects that failed or are being destroyed do not block the identifier.
    for (Tolva_VideoToTexture const* pxOther : Tolva_VideoToTexture_System::GetVideos())
        if (pxOther != this && pxOther->m_iVideoID == iVideoID && pxOther->m_iState >= STATE_OPENING &&
            pxOther->m_iState <= STATE_FINISHED)
        {
            m_iState = STATE_FAILED;
            return false;
        }
    m_iVideoID = iVideoID;
    m_uAudioTrack = uSoundTrack;
    char const* szSafeName = szName ? szName : "";
    // Runs before the track is recorded and the platform opens the movie, because it receives the
    // track and mixer channel by reference and may change both.
    if (s_pfnPreOpenCB)
        s_pfnPreOpenCB(szSafeName, m_uAudioTrack, iVideoID == -1, m_uMixerChannel);
    m_xAudioInfo.m_uCurrentTrack = m_uAudioTrack;
    m_uOpenTime = Tolva_Timers::GetMSecsSinceStart_Continuous();
    m_uSubtitleID = Tolva_GetHashID(szSafeName);
    m_xFileName = Tolva_String(szSafeName);
    if (!Platform_Open(szSafeName, nullptr, 0, m_uAudioTrack))
    {
        m_iState = STATE_FAILED;
        return false;
    }
    return true;
}

bool Tolva_VideoToTexture::Open(void*, unsigned int, int iVideoID, unsigned int uSoundTrack)
{
    return Open("vantor", iVideoID, uSoundTrack);
}

Tolva_String const* Tolva_VideoToTexture::GetFilename() const
{
    return m_iState >= STATE_OPENING && m_iState <= STATE_FINISHED ? &m_xFileName : nullptr;
}

void Tolva_VideoToTexture::PostOpen()
{
    // Set before the loaded check, so the callers that test this flag run the set-up once even if
    // it returns early.
    m_bPostOpenDone = true;
    QueueMixerPreset();
    if (!IsLoaded())
        return;
    // The movie's own size serves a video into a texture; a full-screen one has it replaced by the
    // viewport placement.
    m_xQuad.SetRectXY(0.0f, 0.0f, float(m_xInfo.m_uWidth), float(m_xInfo.m_uHeight));
    if (m_iVideoID == -1)
        CalculateRenderQuad();
    Platform_PostOpen();
}

bool Tolva_VideoToTexture::QueueMixerPreset()
{
    if (m_uMixerPreset != 0 && m_uMixerPreset != VideoToTexture_DefaultPresetHash())
        m_bMixerPresetQueued = Tolva_Sound_Mixer_System::QueuePreset(m_uMixerPreset, -1.0f, -1.0f);
    return m_bMixerPresetQueued;
}

bool Tolva_VideoToTexture::UnqueueMixerPreset()
{
    if (!m_bMixerPresetQueued || m_uMixerPreset == 0)
        return false;
    // Cleared before the call, so a second unqueue returns false instead of removing the preset
    // twice.
    m_bMixerPresetQueued = false;
    return Tolva_Sound_Mixer_System::UnqueuePreset(m_uMixerPreset, -1.0f);
}

void Tolva_VideoToTexture::CalculateRenderQuad()
{
    if (!IsLoaded())
        return;
    float const fW = float(Tolva_Viewport::GetWidth());
    float const fH = float(Tolva_Viewport::GetHeight());
    float const fA = Tolva_Camera::GetPhysicalScreenAspectRatio();
    float fWidth = fW;
    float fHeight = fH;
    // A movie with no height (or no width) has no shape to keep: it is
    // stretched over the viewport rather than divided by zero.
    if (m_iRenderOption != RENDER_OPTION_STRETCHTOFIT && m_xInfo.m_uWidth != 0 && m_xInfo.m_uHeight != 0)
    {
        float const fV = float(m_xInfo.m_uWidth) / float(m_xInfo.m_uHeight);
        // A movie no wider than the screen keeps full height under both letterbox and crop:
        // 640x480 on a 1920x1080 screen becomes 1440 wide, with 240 free on each side.
        if (fV <= fA)
        {
            if (fA < Tolva_Viewport::s_fMinEyefinityAspectRatio)
                fWidth = fH * fV;
            else
            {
                // On a screen at or above the Eyefinity ratio the movie takes the middle third: on
                // 5760x1080 a 16:9 movie is 1920x1080.
                fWidth = fW / 3.0f;
                fHeight = fWidth / fV;
            }
        }
        else if (m_iRenderOption == RENDER_OPTION_LETTERBOX || fA < 1.3333334f)
            fHeight = fH * fA / fV;
        else if (m_iRenderOption == RENDER_OPTION_CROP)
            fWidth = fH * fV;
    }
    // Centres the quad. For a 2.4:1 movie on 1920x1080, letterbox gives a height of 800 at y =
    // 140, while crop gives a width of 2592 at x = -336, so the sides fall outside the viewport.
    m_xQuad.SetRectXY((fW - fWidth) * 0.5f, (fH - fHeight) * 0.5f, fWidth, fHeight);
}

bool Tolva_VideoToTexture::Play_Internal()
{
    m_uPlayStartTime = Tolva_Timers::GetMSecsSinceStart_Continuous();
    return true;
}

bool Tolva_VideoToTexture::Play()
{
    switch (m_iState)
    {
    case STATE_OPENING:
        // Play and Pause clear each other's flag while opening, so the later request wins.
        m_bPlayPending = true;
        m_bPausePending = false;
        return true;
    case STATE_READY:
        if (!m_bPostOpenDone)
            PostOpen();
        m_bPlayPending = false;
        Play_Internal();
        return Platform_Play();
    // Resuming does not go through Play_Internal, so the recorded start time stays that of the
    // first play.
    case STATE_PAUSED:
        return Platform_Play();
    case STATE_PLAYING:
    case STATE_FINISHED:
    case STATE_DESTROYING:
        return true;
    default:
        return false;
    }
}

bool Tolva_VideoToTexture::Pause()
{
    switch (m_iState)
    {
    case STATE_OPENING:
        m_bPausePending = true;
        m_bPlayPending = false;
        return true;
    case STATE_READY:
        if (!m_bPostOpenDone)
            PostOpen();
        m_bPausePending = false;
        m_fPlaySpeed = 0.0f;
        return Platform_Pause();
    case STATE_PLAYING:
        m_fPlaySpeed = 0.0f;
        return Platform_Pause();
    default:
        return false;
    }
}

bool Tolva_VideoToTexture::SetPlayPosition(float fSeconds)
{
    switch (m_iState)
    {
    case STATE_OPENING:
        // Zero doubles as "no request": CarryOutPendingRequests applies only positions above 0,
        // and a movie starts from its beginning without one.
        m_fPendingPlayPosition = fSeconds;
        return true;
    case STATE_READY:
        if (!m_bPostOpenDone)
            PostOpen();
        m_fPendingPlayPosition = 0.0f;
        return Platform_SetPlayPosition(fSeconds);
    case STATE_PLAYING:
    case STATE_PAUSED:
        m_fPendingPlayPosition = 0.0f;
        return Platform_SetPlayPosition(fSeconds);
    case STATE_FINISHED:
    {
        m_fPendingPlayPosition = 0.0f;
        bool const bMoved = Platform_SetPlayPosition(fSeconds);
        // A finished movie counts as playing again only if the platform accepted the move.
        if (bMoved)
            m_iState = STATE_PLAYING;
        return bMoved;
    }
    default:
        return false;
    }
}

bool Tolva_VideoToTexture::SetPlaySpeed(float fSpeed)
{
    bool const bSet = Platform_SetPlaySpeed(fSpeed);
    if (bSet)
        m_fPlaySpeed = fSpeed;
    return bSet;
}

bool Tolva_VideoToTexture::MayDeleteNow() const
{
    // Both tests are needed: a queued packet still refers to this object, and so does the one the
    // work thread is running.
    return GetVideoBeingWorkedOn() != this && GetQueuedWorkCount() == 0;
}

// The order matters: set-up comes first, then the seek, so that playback starts at the requested
// position, then play. Resume precedes pause, so with both pending the movie ends up paused.
void Tolva_VideoToTexture::CarryOutPendingRequests()
{
    if (m_iState == STATE_READY && !m_bPostOpenDone)
        PostOpen();
    if (m_fPendingPlayPosition > 0.0f && m_iState == STATE_READY)
    {
        Platform_SetPlayPosition(m_fPendingPlayPosition);
        m_fPendingPlayPosition = 0.0f;
    }
    if (m_bPlayPending && m_iState == STATE_READY)
    {
        m_bPlayPending = false;
        Play_Internal();
        Platform_Play();
    }
    // A pause or resume asked for before the movie loaded waits for it.
    if (!IsLoaded())
        return;
    if (m_bResumePending)
    {
        m_bResumePending = false;
        m_fPlaySpeed = 1.0f;
        Platform_Resume();
    }
    if (m_bPausePending)
    {
        m_bPausePending = false;
        m_fPlaySpeed = 0.0f;
        Platform_Pause();
    }
}

void Tolva_VideoToTexture::ApplyGameTimeSpeed()
{
    if (!m_bFollowGameTime)
        return;
    // A system pause counts as speed 0, so it takes the same path as a time scale of 0.
    float const fTarget = Tolva_Timers::IsSystemPaused() ? 0.0f : Tolva_Timers::GetGameTimeScale();
    if (fTarget == m_fPlaySpeed)
        return;
    if (fTarget == 0.0f && m_iState != STATE_PAUSED)
        Pause();
    else if (fTarget != 0.0f && m_iState == STATE_PAUSED)
        Play();
    else
        Platform_SetPlaySpeed(fTarget);
    // Recorded whatever the platform answered, so the same target is not sent again on the next
    // frame.
    m_fPlaySpeed = fTarget;
}

void Tolva_VideoToTexture::Update()
{
    if (m_iState == STATE_DESTROYING)
    {
        // Nothing may touch the object after this delete, hence the return straight after it.
        // While packets remain, each update just tries again.
        if (MayDeleteNow())
            delete this;
        return;
    }
    CarryOutPendingRequests();
    // The soundtrack voice may appear some updates after opening, so this waits for it. The flag
    // is set whatever the result, so speakers added later get no voice.
    if (!m_bSubmixVoicesCreated && Tolva_Audio_System::GetVoice(m_xSoundtrackVoice))
    {
        CreateSubmixVoices();
        m_bSubmixVoicesCreated = true;
    }
    ApplyGameTimeSpeed();
    Platform_Update();
}

bool Tolva_VideoToTexture::CreateSubmixVoices()
{
    // Without speakers the soundtrack's outputs are left as they are, and this counts as success.
    if (m_axSpeakers.empty())
        return true;
    Tolva_Audio_Voice* pxSoundtrack = Tolva_Audio_System::GetVoice(m_xSoundtrackVoice);
    if (!pxSoundtrack)
        return false;
    for (SpeakerProperty const& rxSpeaker : m_axSpeakers)
    {
        Tolva_Audio_VoiceID xVoice = Tolva_Audio_System::CreateSubmixVoice(true, 0, 0);
        Tolva_Audio_Voice* pxVoice = xVoice.IsNone() ? nullptr : Tolva_Audio_System::GetVoice(xVoice);
        // A speaker whose voice cannot be made is skipped; the others still get theirs.
        if (!pxVoice)
            continue;
        pxVoice->SetAttenuationCurve(1);
        pxVoice->SetPositional(true);
        pxVoice->SetPos(rxSpeaker.m_xPosition);
        pxVoice->SetRadii(rxSpeaker.m_fInnerRadius, rxSpeaker.m_fOuterRadius);
        m_axSubmixVoices.push_back(xVoice);
    }
    std::vector<int> aiOutputs;
    aiOutputs.reserve(m_axSubmixVoices.size());
    for (Tolva_Audio_VoiceID xVoice : m_axSubmixVoices)
        aiOutputs.push_back(static_cast<int>(xVoice.GetValue()));
    // Replaces the direct route with one output per speaker voice, passed as plain identifier
    // values.
    pxSoundtrack->SetSubmixOutputs(aiOutputs.data(), static_cast<unsigned int>(aiOutputs.size()));
    return true;
}

void Tolva_VideoToTexture::Render()
{
    if (m_iState != STATE_DESTROYING)
        Platform_Render();
}

void Tolva_VideoToTexture::Destroy(bool bImmediate)
{
    // Done here and not in the destructor, so the preset is released even while the object waits
    // for its deletion.
    if (m_bMixerPresetQueued && m_uMixerPreset != 0)
    {
        Tolva_Sound_Mixer_System::UnqueuePreset(m_uMixerPreset, -1.0f);
        m_bMixerPresetQueued = false;
    }
    if (!bImmediate && m_iState == STATE_DESTROYING)
        return;
    // Work of the "FMV" thread still to run (or running) on this object
    // holds it: it is deleted by the update after its last packet.
    if (!bImmediate || !MayDeleteNow())
    {
        // The state is for the main thread; the atomic flag tells the work thread the same without
        // it reading m_iState.
        m_iState = STATE_DESTROYING;
        m_bDestroying.store(true, std::memory_order_release);
        if (GetVideoBeingWorkedOn() == this)
            Platform_Destroy();
        return;
    }
    delete this;
}

float Tolva_VideoToTexture::GetMixerVolume() const
{
    // The channel is looked up by its hash on each call, so a change of m_uMixerChannel shows at
    // once.
    return Tolva_Sound_Mixer_System::GetMixerVolume(Tolva_Sound_Mixer_System::FindChannelInternal(m_uMixerChannel));
}

Tolva_String Tolva_VideoToTexture::GetTextureRTName() const
{
    return Tolva_Texture_Management::GetTextureName(m_iVideoID);
}
