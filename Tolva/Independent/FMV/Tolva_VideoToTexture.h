#pragma once
// Tolva_VideoToTexture: one movie being decoded and shown, either over the
// whole screen (video identifier -1) or into a managed texture (the
// identifier is the texture's index). The portable object keeps the state,
// the screen quad, the soundtrack and speaker voices, the mixer preset and
// the requests made before the movie has loaded; the platform half
// (Platform_...) decodes, plays and draws it.
//
//   Tolva_VideoToTexture* pxVideo = new Tolva_VideoToTexture();   // state 1
//   pxVideo->Open("intro", -1, 0);    // 2 while loading, 8 on failure
//   pxVideo->Play();                  // remembered until the movie is open
//   ... Tolva_VideoToTexture_System::Update() each frame: 3, 4, then 6
//   pxVideo->Destroy(false);          // 7, deleted by a later update
//
// Objects register themselves with Tolva_VideoToTexture_System in creation
// order; the first one's soundtrack is the full-screen movie's voice
// (GetFMVVoice_CPP). Only two identifiers collide: an Open whose identifier
// another object in states 2 to 6 uses fails (state 8), so one full-screen
// movie can be open at a time.
//
// Threads: main thread, except ThreadFunc_DoWork on the "FMV" queue's
// thread. An object with work queued for that thread, or being worked on,
// is never deleted at once: Destroy marks it and a later Update deletes it
// after its last packet has run.
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Rendering/Tolva_Overlay_Quad.h"
#include "Tolva/Independent/Sound/Tolva_Audio_VoiceID.h"

#include <atomic>
#include <cstdint>
#include <vector>

class Tolva_Audio_Voice;
struct Tolva_VideoToTexture_Frames;

class Tolva_VideoToTexture
{
public:
    enum State : int
    {
        STATE_NONE = 0,
        STATE_INITIALISED = 1,
        STATE_OPENING = 2,
        STATE_READY = 3,
        STATE_PLAYING = 4,
        STATE_PAUSED = 5,
        STATE_FINISHED = 6,
        STATE_DESTROYING = 7,
        STATE_FAILED = 8,
        VIDEO_STATE_NONE = STATE_NONE,
        VIDEO_STATE_CREATED = STATE_INITIALISED,
        VIDEO_STATE_OPENING = STATE_OPENING,
        VIDEO_STATE_OPEN = STATE_READY,
        VIDEO_STATE_PLAYING = STATE_PLAYING,
        VIDEO_STATE_PAUSED = STATE_PAUSED,
        VIDEO_STATE_FINISHED = STATE_FINISHED,
        VIDEO_STATE_DESTROYING = STATE_DESTROYING,
        VIDEO_STATE_ERROR = STATE_FAILED,
    };
    // How a full-screen movie fills the viewport.
    enum RENDER_OPTION : int
    {
        RENDER_OPTION_STRETCHTOFIT = 0,
        RENDER_OPTION_LETTERBOX = 1,
        RENDER_OPTION_CROP = 2,
    };
    static constexpr int kiVideoTextureIndex = -3;

    struct VideoInfo
    {
        unsigned int m_uWidth = 0;
        unsigned int m_uHeight = 0;
        float m_fDuration = 0.0f;  // seconds
    };
    struct AudioInfo
    {
        unsigned int m_uChannels = 0;
        unsigned int m_uSampleRate = 0;  // hertz
        unsigned int m_uBitsPerSample = 0;
        unsigned int m_uNumTracks = 0;
        unsigned int m_uCurrentTrack = 0;
    };
    // A point in the world the soundtrack is heard from.
    struct SpeakerProperty
    {
        Tolva_Vector_3 m_xPosition{};
        float m_fInnerRadius = 0.0f;
        float m_fOuterRadius = 0.0f;
    };

    Tolva_VideoToTexture();
    virtual ~Tolva_VideoToTexture();
    Tolva_VideoToTexture(Tolva_VideoToTexture const&) = delete;
    Tolva_VideoToTexture& operator=(Tolva_VideoToTexture const&) = delete;

    // Flags word bits (written by users before Open; the platform half
    // decides what looping and muting mean).
    static constexpr unsigned int kuFlagLooped = 0x1;
    static constexpr unsigned int kuFlagSoundOff = 0x2;

    // Opens a movie by name into a texture (the video identifier; -1 full
    // screen) with a sound track: refused (state 8, false) while another
    // video in states 2 to 6 uses the same identifier; state 2 while the
    // platform loads it, or 8 and false when it cannot be opened.
    bool Open(char const* szName, int iVideoID, unsigned int uSoundTrack);
    // The start-up logo movie: a file read into memory, opened by its name
    // "vantor" (the bytes themselves stay with the caller).
    bool Open(void* pBuffer, unsigned int uSize, int iVideoID, unsigned int uSoundTrack);
    // Requests made while opening (2) are kept and carried out by the
    // update that finds the movie open (3). False in states they do not
    // apply to.
    bool Play();
    bool Pause();
    bool SetPlayPosition(float fSeconds);
    bool SetPlaySpeed(float fSpeed);
    // One frame (through the system); may delete a destroyed object.
    void Update();
    void Render();
    // With true the object is deleted at once (unless the work thread still
    // holds it or has packets of it queued); otherwise it is marked (state 7)
    // and a later update deletes it. The object must not be used after.
    void Destroy(bool bImmediate);
    // A copy of the speaker; call before the soundtrack starts.
    void CreateSpeaker(SpeakerProperty const& rxSpeaker) { m_axSpeakers.push_back(rxSpeaker); }
    bool CreateSubmixVoices();
    bool QueueMixerPreset();
    bool UnqueueMixerPreset();
    void PostOpen();
    // Places the quad of a full-screen movie in the viewport (states 3-6).
    void CalculateRenderQuad();
    bool Play_Internal();

    // Null outside the loaded states (3 to 6); the file name in 2 to 6.
    VideoInfo const* GetVideoInfo() const { return IsLoaded() ? &m_xInfo : nullptr; }
    AudioInfo const* GetAudioInfo() const { return IsLoaded() ? &m_xAudioInfo : nullptr; }
    Tolva_String const* GetFilename() const;
    float GetMixerVolume() const;
    Tolva_String GetTextureRTName() const;
    bool IsLoaded() const { return m_iState >= STATE_READY && m_iState <= STATE_FINISHED; }

    // Debug text (bounded; "------" outside the loaded states).
    void GetVideoInfoString(Tolva_String& rxOut) const;
    void GetAudioInfoString(Tolva_String& rxOut) const;
    unsigned int GetAudioDataRate() const;
    void GetAudioBufferInfoString(Tolva_String& rxOut) const;
    void GetInfoStrings(Tolva_String (&axOut)[3]) const;
    void GetCodecVersionString(Tolva_String& rxOut) const { Platform_GetCodecVersionString(rxOut); }
    void RenderDebugInfo() const {}

    // The "FMV" thread's work on an object. VideoThreadQueueWork fails
    // rather than waits while a packet is pending.
    static bool VideoThreadQueueWork(Tolva_VideoToTexture* pxVideo);
    static void ThreadFunc_DoWork(void* pData, uint32_t uValue);
    static bool ObjectTestWorkingMutexLock(Tolva_VideoToTexture const* pxVideo);
    static void WorkingMutexUnlock();
    // The object the work thread is on, or null.
    static Tolva_VideoToTexture const* GetVideoBeingWorkedOn() { return s_pxVideoToWorkOn.load(std::memory_order_acquire); }
    unsigned int GetQueuedWorkCount() const { return m_uQueuedWork.load(std::memory_order_acquire); }

    // The platform half.
    bool Platform_Initialise();
    bool Platform_Open(char const* szName, void const* pBuffer, unsigned int uSize, unsigned int uFlags);
    // A video into a texture: its texture of the movie's size.
    void Platform_PostOpen();
    void Platform_Update();
    // Waits until an opening movie's file has loaded (or failed to), so the
    // next update finds it ready.
    void Platform_WaitForOpen();
    bool Platform_Play();
    bool Platform_Pause();
    bool Platform_Resume();
    void Platform_Render();
    float Platform_GetPlayedTimeInSeconds() const;
    void Platform_Shutdown();
    bool Platform_SetPlaySpeed(float) { return false; }
    bool Platform_SetPlayPosition(float fSeconds);
    void Platform_GetCodecVersionString(Tolva_String& rxOut) const;
    int Platform_GetIOBufferUsed() const { return -1; }
    void Platform_GetAudioBufferInfo(float&, float&) const {}
    unsigned int Platform_GetAverageBitrate() const { return 0; }
    void Platform_Destroy() {}
    // On the "FMV" thread: the frame taken by the last update goes into the
    // video's texture.
    void Platform_VideoThreadDoWork();
    // Frames the work thread has copied into the video's texture.
    unsigned int Platform_GetFramesCopied() const;

    // Called by Open before the platform opens the movie: it may change the
    // sound track and the mixer channel.
    typedef void (*PreOpenCB)(char const* szName, unsigned int& ruSoundTrack, bool bFullScreen, unsigned int& ruMixerChannel);
    static inline PreOpenCB s_pfnPreOpenCB = nullptr;
    // Draws the subtitles of a movie (its name hash) at a played time.
    typedef void (*RenderSubtitleCB)(unsigned int uNameHash, float fSeconds);
    static RenderSubtitleCB s_pfnRenderSubtitleCB;

    // Live objects, and the decoder memory the platform reports.
    static unsigned int GetRefCount() { return s_uRefCount; }
    static inline unsigned int s_uTotalMemUsed = 0;
    static inline unsigned int s_uTotalVidMemUsed = 0;

    // The first registered object, or null.
    static Tolva_VideoToTexture* GetFirst();
    // Live objects (marked ones included).
    static unsigned int GetCount();

    int m_iVideoID = -1;
    unsigned int m_uFlags = 0;
    int m_iState = STATE_NONE;
    Tolva_Overlay_Quad m_xQuad{};
    int m_iRenderOption = RENDER_OPTION_CROP;
    // Set on creation: the play speed follows the game's time scale and
    // pause. Cleared by users whose movies must not be slowed (menus).
    bool m_bFollowGameTime = true;
    float m_fPlaySpeed = 1.0f;
    Tolva_Audio_VoiceID m_xSoundtrackVoice;
    // The sound-mixer channel of the soundtrack (the default movie channel).
    unsigned int m_uMixerChannel = 0;
    // The preset queued while the movie plays (0: none; "Default" is never
    // queued).
    unsigned int m_uMixerPreset = 0;
    // The name hash of the opened movie: its subtitles' key.
    unsigned int m_uSubtitleID = 0;
    VideoInfo m_xInfo;
    AudioInfo m_xAudioInfo;
    unsigned int m_uAudioTrack = 0;

    std::vector<SpeakerProperty> const& GetSpeakers() const { return m_axSpeakers; }
    std::vector<Tolva_Audio_VoiceID> const& GetSubmixVoices() const { return m_axSubmixVoices; }
    bool IsMixerPresetQueued() const { return m_bMixerPresetQueued; }
    bool IsPlayPending() const { return m_bPlayPending; }
    bool IsPausePending() const { return m_bPausePending; }
    void RequestResume() { m_bResumePending = true; }
    void RequestPause() { m_bPausePending = true; }
    unsigned int GetOpenTime() const { return m_uOpenTime; }
    unsigned int GetPlayStartTime() const { return m_uPlayStartTime; }

private:
    void ApplyGameTimeSpeed();
    // The platform's frame hand-over to the "FMV" thread (a video into a
    // texture only): made by Platform_PostOpen, ended by Platform_Shutdown.
    void Platform_QueueFrameCopy();
    void Platform_InstallTexture();
    void Platform_ReleaseFrames();
    Tolva_VideoToTexture_Frames* m_pxFrames = nullptr;
    void CarryOutPendingRequests();
    bool MayDeleteNow() const;

    std::vector<SpeakerProperty> m_axSpeakers;
    std::vector<Tolva_Audio_VoiceID> m_axSubmixVoices;
    bool m_bSubmixVoicesCreated = false;
    bool m_bPlayPending = false;
    bool m_bResumePending = false;
    bool m_bPausePending = false;
    bool m_bPostOpenDone = false;
    bool m_bMixerPresetQueued = false;
    float m_fPendingPlayPosition = 0.0f;
    unsigned int m_uOpenTime = 0;
    unsigned int m_uPlayStartTime = 0;
    Tolva_String m_xFileName;
    // Packets of this object on the "FMV" queue not yet run.
    std::atomic<unsigned int> m_uQueuedWork{0};
    // Set with the destroying state: the "FMV" thread reads this, never the
    // state the main thread keeps changing.
    std::atomic<bool> m_bDestroying{false};

    static inline unsigned int s_uRefCount = 0;
    static inline std::atomic<Tolva_VideoToTexture*> s_pxVideoToWorkOn{nullptr};
};

// The engine voice of the first video object's soundtrack, or null (also
// without any object).
Tolva_Audio_Voice* GetFMVVoice_CPP();
