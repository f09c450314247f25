#pragma once
// Tolva_VideoToTexture: one video shown through a screen quad. The portable
// object keeps the state, the quad, the soundtrack voice and the video's
// information; the platform half (Platform_...) opens, plays and renders it.
// Objects register themselves in creation order; the first one's soundtrack
// is the movie's voice (GetFMVVoice_CPP).
//
//   Tolva_VideoToTexture xVideo;
//   xVideo.Platform_Initialise();           // state 1, quad shows the video
//   xVideo.Platform_Open("Intro", nullptr, 0, 0);   // state 2, or 8
//   ... each frame: xVideo.Platform_Update();  // 3 when ready, 6 when done
//   xVideo.Platform_Play();                 // soundtrack, then picture: 4
//
// Users end an object with Destroy: at once, or marked (state 7) and
// deleted by the next frame step of the video system (UpdateAll), which
// also steps every live object (Update).
//
// Threads: main thread.
#include "Tolva/Independent/Rendering/Tolva_Overlay_Quad.h"
#include "Tolva/Independent/Sound/Tolva_Audio_VoiceID.h"

class Tolva_Audio_Voice;
class Tolva_String;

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
    };
    static constexpr int kiVideoTextureIndex = -3;

    struct VideoInfo
    {
        unsigned int m_uWidth = 0;
        unsigned int m_uHeight = 0;
        float m_fDuration = 0.0f;
    };

    Tolva_VideoToTexture();
    ~Tolva_VideoToTexture();
    Tolva_VideoToTexture(Tolva_VideoToTexture const&) = delete;
    Tolva_VideoToTexture& operator=(Tolva_VideoToTexture const&) = delete;

    // Flags word bits (written by users before Open; the platform half
    // decides what looping and muting mean).
    static constexpr unsigned int kuFlagLooped = 0x1;
    static constexpr unsigned int kuFlagSoundOff = 0x2;

    // Opens a movie by name into a texture (the video identifier; -1 full
    // screen) with a sound track: refused (state 8, false) while another
    // video in states 2 to 6 uses the same texture; state 2 while the
    // platform loads it, or 8 and false when it cannot be opened.
    bool Open(char const* szName, int iTextureIndex, unsigned int uAudioTrack);
    // Starts an opened (3) or paused (5) video; true while playing; false in
    // states 0, 1, 7 and 8 and while still opening.
    bool Play();
    // One frame: the platform's update while the movie is open.
    void Update();
    // With true the object is deleted at once; otherwise it is marked (state
    // 7) and the next UpdateAll deletes it. The object must not be used after.
    void Destroy(bool bImmediate);
    // The video system's frame step: deletes the marked objects and updates
    // the others, in creation order.
    static void UpdateAll();
    // Deletes the marked objects only (the video system's shut-down).
    static void DeleteMarked();
    // Live objects (marked ones included).
    static unsigned int GetCount();

    // The platform half.
    bool Platform_Initialise();
    bool Platform_Open(char const* szName, void const* pBuffer, unsigned int uSize, unsigned int uFlags);
    void Platform_PostOpen() {}
    void Platform_Update();
    bool Platform_Play();
    bool Platform_Pause();
    bool Platform_Resume();
    void Platform_Render();
    float Platform_GetPlayedTimeInSeconds() const;
    void Platform_Shutdown();
    bool Platform_SetPlaySpeed(float) { return false; }
    bool Platform_SetPlayPosition(float) { return false; }
    void Platform_GetCodecVersionString(Tolva_String& rxOut) const;
    int Platform_GetIOBufferUsed() const { return -1; }
    void Platform_GetAudioBufferInfo(unsigned int&, unsigned int&) const {}
    unsigned int Platform_GetAverageBitrate() const { return 0; }
    void Platform_Destroy() {}
    void Platform_VideoThreadDoWork() {}

    // Draws the subtitles of a video at a play time.
    typedef void (*RenderSubtitleCB)(unsigned int uSubtitleID, float fSeconds);
    static inline RenderSubtitleCB s_pfnRenderSubtitleCB = nullptr;

    // The first registered object, or null.
    static Tolva_VideoToTexture* GetFirst() { return s_pxFirst; }

    int m_iState = STATE_NONE;
    unsigned int m_uFlags = 0;
    // Set on creation: the play speed follows the game's time scale and
    // pause. Cleared by users whose movies must not be slowed (menus).
    bool m_bFollowGameTime = true;
    // The sound-mixer channel of the soundtrack (the default movie channel).
    unsigned int m_uMixerChannel = 0;
    int m_iVideoID = -1;
    unsigned int m_uAudioTrack = 0;
    Tolva_Overlay_Quad m_xQuad{};
    Tolva_Audio_VoiceID m_xSoundtrackVoice;
    unsigned int m_uSubtitleID = 0;
    VideoInfo m_xInfo;

private:
    static inline Tolva_VideoToTexture* s_pxFirst = nullptr;
    Tolva_VideoToTexture* m_pxNext = nullptr;
    bool m_bOpened = false;
};

// The engine voice of the first video object's soundtrack, or null.
Tolva_Audio_Voice* GetFMVVoice_CPP();
