#pragma once
// Tolva_Dialogue_ActiveLine: one dialogue line being played, stand-alone (in
// a slot of Tolva_Dialogue_System, with a handle below 50) or as the current
// line of an active event (handle -1). The game may make a subclass through
// the dialogue system's create-line hook (overriding Update and
// GetSoundPosition).
//
// States: 0 idle (done), 1 intro (the template's intro sound event), 2
// pre-play (the face animation starts; with template flag 0x800 the voice
// waits 0.1 s), 3 playing (the voice, the subtitle, the body animation and
// the template's mixer preset), 4 outro, 5 restored from a checkpoint (goes
// to 1 on the next update). A listener beyond the template's outer radius +
// 5 m when the line starts hears nothing: the line plays silently for its
// duration and gets its voice back, part-way through, once the listener is
// within outer radius + 3 m. Beyond the distant-line distance the line's
// distant line (when set) is played instead.
//
// Checkpoint record: u32 version (3); i32 handle; u32 line hash, distant
// line hash, speaker guid, template hash; three floats explicit position;
// bool has position; bool released; u32 notification guid; i32
// notification value; u8 priority; i32 (0, skipped on reading); bool mixer
// preset queued; float gain. A restored line starts again from its intro
// (state 5).
//
// Threads: the dialogue system's (see Tolva_Dialogue_System).
#include "Tolva/Independent/Sound/Tolva_Audio_VoiceID.h"

class Tolva_Chunk_Stream;
class Tolva_RecordReader;
class Tolva_Vector_3;
class Tolva_Dialogue_Line;
class Tolva_Dialogue_Event_Template;
class Tolva_Dialogue_Line_Template;
class Tolva_Entity;

class Tolva_Dialogue_ActiveLine
{
public:
    static constexpr unsigned int kuVersion = 3;
    enum STATE : int
    {
        STATE_IDLE = 0,
        STATE_INTRO = 1,
        STATE_PRE_PLAY = 2,
        STATE_PLAYING = 3,
        STATE_OUTRO = 4,
        STATE_RESTORED = 5,
    };
    static constexpr int kiStateRestored = STATE_RESTORED;
    static constexpr float kfPrePlayDelay = 0.1f;
    static constexpr float kfSilentBeyondOuter = 5.0f; // metres past the outer radius
    static constexpr float kfResumeInsideOuter = 3.0f;
    static constexpr float kfMinSilentTimeToResume = 0.3f;

    // The fields a checkpoint keeps.
    struct Saved
    {
        int m_iHandle = -1;
        unsigned int m_uLineHash = 0;
        unsigned int m_uDistantLineHash = 0;
        unsigned int m_uSpeakerGuid = 999;
        unsigned int m_uTemplateHash = 0;
        float m_afPosition[3] = {};
        bool m_bHasPosition = false;
        bool m_bReleased = false;
        unsigned int m_uNotificationGuid = 999;
        int m_iNotificationValue = 0;
        unsigned char m_ucPriority = 0;
        bool m_bMixerPresetQueued = false;
        float m_fGain = 1.0f;
    };

    explicit Tolva_Dialogue_ActiveLine(int iHandle) { m_xSaved.m_iHandle = iHandle; }
    // Stops the playback and gives the mixer preset back.
    virtual ~Tolva_Dialogue_ActiveLine();
    Tolva_Dialogue_ActiveLine(Tolva_Dialogue_ActiveLine const&) = delete;
    Tolva_Dialogue_ActiveLine& operator=(Tolva_Dialogue_ActiveLine const&) = delete;

    // Stores the line, speaker and template and enters state 1.
    void Play(unsigned int uLineHash, unsigned int uSpeakerGuid, unsigned int uTemplateHash);

    int GetHandle() const { return m_xSaved.m_iHandle; }
    void Release() { m_xSaved.m_bReleased = true; }
    bool IsReleased() const { return m_xSaved.m_bReleased; }
    unsigned int GetLineHash() const { return m_xSaved.m_uLineHash; }
    unsigned int GetSpeaker() const { return m_xSaved.m_uSpeakerGuid; }
    int GetState() const { return m_iState; }
    unsigned int GetTemplateHash() const { return m_xSaved.m_uTemplateHash; }
    unsigned int GetDistantLineHash() const { return m_xSaved.m_uDistantLineHash; }
    void SetDistantLineHash(unsigned int u) { m_xSaved.m_uDistantLineHash = u; }
    void SetPosition(Tolva_Vector_3 const& rxPosition);
    void SetGain(float fGain) { m_xSaved.m_fGain = fGain; }
    float GetGain() const { return m_xSaved.m_fGain; }
    void SetPriority(unsigned char uc) { m_xSaved.m_ucPriority = uc; }
    unsigned char GetPriority() const { return m_xSaved.m_ucPriority; }
    void SetGuidForNotifiction(unsigned int uGuid, int iValue)
    {
        m_xSaved.m_uNotificationGuid = uGuid;
        m_xSaved.m_iNotificationValue = iValue;
    }
    // False (and 999, 0) without a notification guid.
    bool GetGuidForNotification(unsigned int& ruGuid, int& riValue) const;
    bool IsPlaying() const { return m_fHoldTime > 0.0f || m_iState != STATE_IDLE; }
    bool IsPlayingWithoutVoice() const { return IsPlaying() && m_bSilent; }
    bool IsGuidSpeaking(unsigned int uGuid) const { return IsPlaying() && m_xSaved.m_uSpeakerGuid == uGuid; }
    bool IsVoiceOver() const;
    bool IsSilent() const { return m_bSilent; }
    // 0.1 s with template flag 0x800, else 0.
    float GetPrePlayDelay() const;
    int GetSubtitleHandle() const { return m_iSubtitleHandle; }
    Tolva_Audio_VoiceID GetVoice() const { return m_xVoice; }
    bool IsMixerPresetQueued() const { return m_xSaved.m_bMixerPresetQueued; }
    void Pause();
    void Unpause();
    bool IsPaused() const { return m_bPaused; }
    // Ends the face and body animations, the voice, the sound event and the
    // subtitle.
    void StopPlayback();

    // One step of the line's playback, once a frame.
    virtual void Update();
    // Where the line is heard from: without a speaker the explicit position
    // (false without one); a speaker found among the client entities gives
    // its dialogue position, overridden by the explicit position when set.
    virtual bool GetSoundPosition(Tolva_Vector_3& rxPosition) const;
    // Where speaker uGuid speaks from: its client entity, else a cutscene
    // actor of that guid, else a player entity of that guid; false for none.
    static bool FindSpeakerPosition(unsigned int uGuid, Tolva_Vector_3& rxPosition);
    // The speaker's client entity (destroyed ones skipped); null for 999.
    Tolva_Entity* FindEntity() const;

    // False, with the line unchanged, for another version or a cut record.
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;

    Saved m_xSaved;
    int m_iState = 0;

protected:
    void ChangeState(int iState);
    bool PrepareVoice(float fStartOffset, bool bStart);
    bool StartVoice();
    void PlaySoundEvent(unsigned int uHash);
    void PerformPreIntroActions();
    void PerformPrePlayActions();
    void PerformPostPlayActions();
    // The line's own records; null when missing.
    Tolva_Dialogue_Line const* FindLine() const;
    Tolva_Dialogue_Event_Template* FindTemplate() const;
    float DistanceToListener(Tolva_Vector_3 const& rxPosition) const;

private:
    void UpdateSilentReturn();
    bool UpdatePosition();
    void UpdateByState();
    void UpdatePlaying();
    void UpdateVoiceLevels();

    Tolva_Audio_VoiceID m_xVoice;
    int m_iSoundEventHandle = -1;
    int m_iSubtitleHandle = -1;
    float m_fPrePlayStartTime = 0.0f;
    float m_fHoldTime = 0.0f;
    float m_fSilentTimeRemaining = 0.0f;
    bool m_bPostPlayPending = false;
    bool m_bPaused = false;
    bool m_bSilent = false;
};
