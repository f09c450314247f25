#pragma once
// Tolva_Cutscene: one cutscene as its chunks describe it: its name, text,
// sound track, times and flags, the static message block sent at its end,
// the words kept for playback, and the tables of actors and events that the
// actor and event chunks fill (see Tolva_Chunk_Cutscene). Loading keeps the
// records as stored; playback belongs to the cutscene system.
//
// Record (ReadFromChunkStream / WriteToChunkStream, with the cutscene chunk's
// version v): text, sound track name, f32 end time; v <= 29: four name lists
// (skin names, a dropped list, animation names, a dropped list); i32 flags;
// v >= 23 a static message block, else a dropped u32; 4 skipped bytes for v
// 10 to 15; a skipped list (i32 n, n x 4 bytes); f32 value; v >= 15 f32 start
// time; v >= 19, 20 words 1 and 2; v >= 21 an i32 switch; v >= 24 word 3 and
// a skipped list (8 bytes at 24, else u32 n and n x 8 bytes); dropped words
// at 26 and 27, a dropped string at 28, 4 skipped bytes from 29; v >= 31 the
// timed triples (u32 n, n x (f32, u32, u32)).
//
// Old actor, attachment and event records name skins and animations by
// index into the legacy name lists; Legacy_Convert... turn an index into the
// name hash of its slot (0 for an empty slot or an index outside the list).
//
// Threads: main thread, or the thread that loads archives.
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageBlock.h"

#include <map>
#include <memory>
#include <vector>

class Tolva_Chunk_Stream;
class Tolva_Cutscene_Actor;
class Tolva_Cutscene_Event;
class Tolva_Vector_3;

class Tolva_Cutscene
{
public:
    // The newest record this engine reads and writes.
    static constexpr int kiVersion = 31;
    static constexpr float kfWidescreenAspect = 1.7777778f;

    struct TimedTriple
    {
        float m_fTime = 0.0f;
        unsigned int m_uFirst = 0;
        unsigned int m_uSecond = 0;
    };

    explicit Tolva_Cutscene(Tolva_String const& rxName);
    virtual ~Tolva_Cutscene();
    Tolva_Cutscene(Tolva_Cutscene const&) = delete;
    Tolva_Cutscene& operator=(Tolva_Cutscene const&) = delete;

    // The game's hook first; else an engine cutscene when iGameOnly is 0,
    // null otherwise.
    static Tolva_Cutscene* AllocateCutscene(int iGameOnly, Tolva_String const& rxName);
    // The game's cutscene, or null to leave it to the engine.
    static Tolva_Cutscene* Project_AllocateCutscene(int iGameOnly, Tolva_String const& rxName);
    // The vertical field of view (radians) cameras start with; data before
    // camera version 13 stores none.
    static float Project_GetDefaultInitialFOV();
    // A horizontal field of view (radians) as the vertical one at that aspect.
    static float ConvertHorizontalToVerticalFOV(float fFOV, float fAspect);

    // False when the record is damaged or cut short, or a count runs past
    // the chunk (the cutscene is then discarded by the loader).
    virtual bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, int iVersion);
    // Version kiVersion.
    virtual void WriteToChunkStream(Tolva_Chunk_Stream& rxStream);
    // Playback (Tolva_Cutscene_Clock.cpp). Initialise starts the cutscene
    // (finishing it first when it plays; bUpdateNow updates it at once);
    // Update steps its clock (a negative step takes the default step), its
    // events and actors; Finish ends it (a second call does nothing). The
    // installed Tolva_Cutscene_Playback's steps run inside each.
    virtual void Initialise(bool bUpdateNow);
    virtual void Update(float fTimeStep);
    virtual void Finish();
    virtual void SkipToEndOfCutscene();
    virtual float GetVolume() const { return 1.0f; }
    // The end messages (server only, unless suppressed) and the music stop.
    virtual void PerformEndOfCutsceneTasks();
    virtual void RenderSubtitles();
    virtual void RenderSubtitle(wchar_t const* wszText, float fAlpha) const;
    virtual bool ShouldRenderWidescreenBars() const;
    virtual bool ShouldUseSoundTrack() const { return m_bUseSoundTrack; }
    virtual bool ShouldPauseSoundTrackUntilFirstFrame() const { return true; }
    virtual bool ShouldFinishAtEndTime() const { return !s_bToolsPlayback; }
    virtual bool IsControllingCamera() const { return m_bControllingCamera; }

    // Started already skipped: no sound track.
    void InitialiseAndSkip();
    // Plays on (or restarts and plays) to that time, passing every event on the way.
    void AdvanceToTime(float fTime);
    // Sends every trigger event's messages that a skip does not hold back,
    // then the end tasks, without playing.
    void SendAllMessages();
    // Sets the end time so the cutscene lasts fSeconds of real time under
    // its time-scale events.
    void SetCutsceneEndTimeFromRealTimeDuration(float fSeconds);
    // The cutscene's volume (fVolume < 0) scaled by the fade on a voice.
    void UpdateVolume(int iVoice, float fFade, float fVolume) const;
    void UpdateVolume() const { UpdateVolume(m_iSoundTrackVoice, 1.0f, -1.0f); }
    // The main engine camera's clip planes: a value of 0 or more overrides
    // the plane (the first override saves the game's value), a negative one
    // puts the saved value back. Finish restores both; Initialise forgets
    // what was saved.
    void UpdateClipPlanes(float fNear, float fFar);
    float GetSavedNearClip() const { return m_fSavedNearClip; }
    float GetSavedFarClip() const { return m_fSavedFarClip; }
    void StartSoundTrack();
    void SetMixerPreset(unsigned int uHash, float fFadeTime);
    void SetSubtitle(unsigned int uTextId, float fEndTime);
    // The subtitle's alpha at the current time (0 outside it).
    float GetSubtitleAlpha() const;

    bool IsPlaying() const { return m_bPlaying; }
    bool HasStarted() const { return m_bStarted; }
    float GetCurrentTime() const { return m_fCurrentTime; }
    // The texture-priority pass (while playing): every actor's
    // SetTexturePriority, then the materials of the timed entries (m_xTimedTriples: time,
    // material hash, priority) less than kfTexturePriorityLookAhead seconds
    // ahead, each at TexturePriorityFor its time ahead; entries already
    // past are passed by a cursor that goes back only at Initialise.
    static constexpr float kfTexturePriorityLookAhead = 5.0f;
    void SetTexturePriority();
    // The render and shadow passes (while playing): every actor's
    // Render or RenderShadow, in actor order.
    void Render();
    void RenderShadows();
    static unsigned int TexturePriorityFor(float fAhead, unsigned int uPriority);
    unsigned int GetTexturePriorityCursor() const { return m_uTexturePriorityCursor; }
    // Frame-rate profiling of a client's play: each update adds the frame's
    // triangles and frame rate; the finish prints the figures to the
    // console once and the profile stops. Only on a client (switching on
    // elsewhere does nothing); made on first use, zeroed when switched on.
    struct Profile
    {
        bool m_bActive = false;
        unsigned int m_uTotalTriangles = 0;
        unsigned int m_uMaxTriangles = 0;
        float m_fMinFrameRate = 1e30f;
        float m_fTotalFrameRate = 0.0f;
        unsigned int m_uFrames = 0;
    };
    void SetProfiling(bool bOn);
    Profile const* GetProfile() const { return m_pxProfile.get(); }
    bool HasFlag(unsigned int uFlag) const { return (static_cast<unsigned int>(m_iFlags) & uFlag) != 0; }
    bool IsLooping() const { return HasFlag(kuFlagLooping); }
    // Flag bit 13 clear and at least one camera actor.
    bool ControlsCamera() const;
    int GetNumberOfCameras() const;
    // The union of the actors' coarse boxes as the last update left it
    // (zero before any actor gave one).
    Tolva_Bounding_Box const& GetCoarseBoundingBox() const { return m_xCoarseBoundingBox; }
    bool WouldCutsceneBePlayingAtThisTime(float fTime) const;
    bool ShouldKeepCutscenePaused() const;
    // The first actor with that identifier, or null.
    Tolva_Cutscene_Actor* FindCutsceneActor(unsigned int uId) const;
    // The first point of the first camera's first track (zero without one).
    void GetFirstCameraStartPosition(Tolva_Vector_3& rxPosition) const;
    int GetSoundTrackVoice() const { return m_iSoundTrackVoice; }
    // Makes the first camera actor whose name hash matches the active
    // camera of this cutscene and of the system; false when none matches.
    bool SetActiveCameraByHash(unsigned int uNameHash);
    // Whether the sound track is played (a late joiner's catch-up turns it off).
    bool ShouldUseSoundTrackSetting() const { return m_bUseSoundTrack; }
    void SetUseSoundTrack(bool bUse) { m_bUseSoundTrack = bUse; }
    // The sound track's name; an empty name plays none.
    void SetSoundTrackName(Tolva_String const& rxName)
    {
        m_xSoundTrackName = rxName;
        m_bUseSoundTrack = !rxName.IsEmpty();
    }
    bool IsWaitingForSoundTrack() const { return m_bWaitingForSoundTrack; }
    bool WasSkipped() const { return m_bSkipped; }
    // Inside AdvanceToTime (catching up or skipping).
    bool IsAdvancing() const { return m_bAdvancing; }

    static constexpr unsigned int kuFlagEndFromTracks = 1u << 0;
    static constexpr unsigned int kuFlagLooping = 1u << 1;
    static constexpr unsigned int kuFlagWidescreenBars = 1u << 2;
    static constexpr unsigned int kuFlagOpening = 1u << 3;
    static constexpr unsigned int kuFlagSoundTrackFromStart = 1u << 7;
    static constexpr unsigned int kuFlagSoundTrackPlaysOn = 1u << 8;
    static constexpr unsigned int kuFlagSkippable = 1u << 9;
    static constexpr unsigned int kuFlagSoundTrackBesideStreams = 1u << 11;
    static constexpr unsigned int kuFlagSoundTrackStops = 1u << 12;
    static constexpr unsigned int kuFlagNeverControlsCamera = 1u << 13;
    static constexpr unsigned int kuFlagLoopToStart = 1u << 15;
    static constexpr unsigned int kuFlagUnscaledTime = 1u << 16;
    static constexpr unsigned int kuFlagMenuPauses = 1u << 17;
    static constexpr int kiDefaultFlags = 0x384;
    static constexpr unsigned int kuDefaultPreset = 0x5C13D641u;
    static constexpr unsigned int kuNoSender = 999;

    static inline bool s_bToolsPlayback = false;
    static inline unsigned int s_uSkippingCutsceneCount = 0;

    unsigned int Legacy_ConvertSkinIndexToHash(int iIndex) const { return Convert(m_xLegacySkinHashes, m_iLegacySkinHighest, iIndex); }
    unsigned int Legacy_ConvertAnimIndexToHash(int iIndex) const { return Convert(m_xLegacyAnimHashes, m_iLegacyAnimHighest, iIndex); }
    // The first actor read so far whose name matches (without regard to
    // case), or null; null for an empty name.
    Tolva_Cutscene_Actor* FindActor(char const* szName) const;

    Tolva_String m_xName;
    unsigned int m_uNameHash = 0;
    int m_iGameOnly = 0;
    unsigned int m_auHeaderWords[3] = {};
    Tolva_String m_xText;
    Tolva_String m_xSoundTrackName;
    float m_fEndTime = 0.0f;
    int m_iFlags = kiDefaultFlags;
    Tolva_StaticMessageBlock m_xMessages;
    float m_fValue = 0.0f;
    float m_fStartTime = 0.0f;
    unsigned int m_auWords[3] = {};
    bool m_bSwitch = false;
    std::vector<TimedTriple> m_xTimedTriples;
    // Passed to the actor allocation; no chunk sets it.
    bool m_bActorSwitch = false;

    // Playback state. Server-run cutscenes are updated by the handler, the
    // others by their controller entity (no loader marks one server-run).
    bool m_bServerRun = false;
    float m_fVolume = 1.0f;
    unsigned int m_uMixerPreset = 0;
    bool m_bSuppressMessages = false;
    unsigned int m_uEnabledEventFlags = 0xFFFFFFFFu;
    unsigned int m_uEndMessageSenderGuid = kuNoSender;
    bool m_bStopMusicAtEnd = false;
    bool m_bHoldSoundTrackStart = false;
    bool m_bSoundTrackContainsMusic = false;
    Tolva_Cutscene_Actor* m_pxActiveCamera = nullptr;

    std::vector<std::unique_ptr<Tolva_Cutscene_Actor>> m_xActors;
    std::vector<std::unique_ptr<Tolva_Cutscene_Event>> m_xEvents;

    // Legacy name lists as slot -> name hash, with their highest slots (-1: none).
    std::map<int, unsigned int> m_xLegacySkinHashes;
    std::map<int, unsigned int> m_xLegacyAnimHashes;
    int m_iLegacySkinHighest = -1;
    int m_iLegacyAnimHighest = -1;

private:
    // The clock's steps (Tolva_Cutscene_Clock.cpp).
    void ResetPlayState();
    void StartCameraControl();
    void StopCameraControl();
    void ReleaseSoundTrack();
    bool WaitForSoundTrack();
    float DefaultTimeStep() const;
    bool StepToEnd(float& rfTimeStep);
    void UpdateEventsAndActors(float fTimeStep);
    void RestartLoop(float& rfTimeStep);
    static unsigned int Convert(std::map<int, unsigned int> const& rxHashes, int iHighest, int iIndex);
    template <class A>
    bool Transfer(A& a, int iVersion);

    bool m_bPlaying = false;
    unsigned int m_uTexturePriorityCursor = 0;
    std::unique_ptr<Profile> m_pxProfile;
    void UpdateProfile();
    void ReportProfile();
    bool m_bStarted = false;
    float m_fCurrentTime = 0.0f;
    bool m_bUseSoundTrack = false;
    float m_fSoundTrackStartOffset = 0.0f;
    float m_fSavedNearClip = -1.0f;
    float m_fSavedFarClip = -1.0f;
    int m_iSoundTrackVoice = -1;
    unsigned int m_uQueuedPreset = 0;
    unsigned int m_uSubtitleTextId = 0;
    float m_fSubtitleStartTime = 0.0f;
    float m_fSubtitleEndTime = 0.0f;
    bool m_bWaitingForSoundTrack = false;
    bool m_bAdvancing = false;
    mutable int m_iCameraCount = -1;
    Tolva_Bounding_Box m_xCoarseBoundingBox{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    bool m_bControllingCamera = false;
    bool m_bUpdatedOnce = false;
    bool m_bUpdatedByInitialise = false;
    unsigned int m_uInitialiseFrame = 0;
    bool m_bSkipped = false;
};
