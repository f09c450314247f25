#pragma once
// Tolva_Dynamic_Music_ActiveTrack and Tolva_Dynamic_Music_ActiveTrigger: a
// track in play and a fired trigger, as far as the music state of a save
// carries them, with a streamed voice per named layer, and its playback:
// bar lines on the body grid, the loop seek prepared 3 s before the outro and
// the jump back to the body (cross-faded or cut), the live layer levels the
// triggers write.
//
//   xTrack.SetTrackData(pxData);      // voices prepare in the background
//   if (!xTrack.IsPreparing()) xTrack.BeginPlayback();
//   xTrack.Update();                  // once a music update
//
// Track state record: u8 version 1; f32 play time; bool has data and the
// data's u32 name hash; bool should loop; bool playing; three f32 layer
// volumes; bool seek under way and then f32 seek position and bool seeking
// to loop. Trigger record: bool activated, u32 trigger hash, f32 elapsed.
//
// Threads: the audio update and the save system, one at a time.
#include "Tolva/Independent/Sound/Tolva_Audio_VoiceID.h"

class Tolva_Audio_Voice;
class Tolva_Chunk_Stream;
class Tolva_RecordReader;
class Tolva_Dynamic_Music_TrackData;

// Where a track's voices come from: the audio system unless a test installs
// its own.
class Tolva_Dynamic_Music_Voices
{
public:
    virtual ~Tolva_Dynamic_Music_Voices() = default;
    virtual Tolva_Audio_VoiceID CreateStreamingVoice(unsigned int uStreamHash, unsigned int uMusicType, float fStartTime);
    virtual Tolva_Audio_Voice* GetVoice(Tolva_Audio_VoiceID xVoice);
    virtual void DestroyVoice(Tolva_Audio_VoiceID& rxVoice);
};

class Tolva_Dynamic_Music_ActiveTrack
{
public:
    static constexpr unsigned int kuMusicVoiceType = 1;
    static constexpr unsigned int kuMaxFadingVoices = 6;
    // Seconds before the outro at which a looping track prepares its jump back.
    static constexpr float kfLoopPrepareTime = 3.0f;

    // Null gives the audio system back.
    static void SetVoices(Tolva_Dynamic_Music_Voices* pxVoices);
    static Tolva_Dynamic_Music_Voices& GetVoices();

    Tolva_Dynamic_Music_ActiveTrack() = default;
    Tolva_Dynamic_Music_ActiveTrack(Tolva_Dynamic_Music_ActiveTrack const&) = delete;
    Tolva_Dynamic_Music_ActiveTrack& operator=(Tolva_Dynamic_Music_ActiveTrack const&) = delete;
    ~Tolva_Dynamic_Music_ActiveTrack() { DestroyVoices(); }

    // Forgets the data and the seek, destroys the voices; should loop, start
    // offset 2, volumes kept.
    void Clear();
    // Takes the data and makes a streamed voice (music type 1) per named layer
    // at the start offset's position. Data without a tempo or a bar length is
    // not taken: no data, no voices.
    void SetTrackData(Tolva_Dynamic_Music_TrackData* pxData);
    // Ignored while playing; offset 1 (outro) also clears should-loop.
    void SetStartOffset(int iOffset);
    // A layer voice is still preparing.
    bool IsPreparing() const;
    // While preparing, where the start offset begins (0 for offset 2);
    // otherwise end time x the first layer voice's normalised position.
    float GetPlayTime() const;
    // Pitch 0 holds every layer voice where it is; Unpause gives pitch 1 back.
    void Pause();
    void Unpause();
    Tolva_Audio_VoiceID GetLayerVoice(int iLayer) const;
    Tolva_Audio_VoiceID GetLayerSeekVoice(int iLayer) const;

    // Once, when not playing: each layer voice gets its level, HDR switch,
    // rear fill, the channel's master DSP mix and looping, and starts; the
    // next bar line is the one nearest the play time.
    void BeginPlayback();
    // Bars, the loop seek and jump, the end, the fading voices. Nothing
    // without data or while a layer voice prepares.
    void Update();
    // Only when no seek is under way: a voice per named layer at fPosition.
    void PrepareToSeekToPosition(float fPosition);
    // Only when the seek is ready: the seek voices take over the layers
    // (the old ones fade out with crossfade on seek, else are destroyed).
    void ActivateSeek();
    bool IsSeekState_None() const { return m_iSeekState == 0; }
    bool IsSeekState_Preparing() const { return m_iSeekState == 1; }
    bool IsSeekState_Ready() const { return m_iSeekState == 2; }
    bool IsSeekingToLoop() const { return m_iSeekState != 0 && m_bSeekingToLoop; }
    void SetShouldLoop(bool bLoop) { m_bShouldLoop = bLoop; }
    // The live level of a layer (outside 0 to 2 ignored); Max lowers it to
    // the value when above, Min raises it when below.
    void SetLayerVolume(int iLayer, float fVolume);
    void SetLayerMaxVolume(int iLayer, float fVolume);
    void SetLayerMinVolume(int iLayer, float fVolume);
    void SetAllLayerVolumes(float fVolume);
    void SetAllLayerMaxVolume(float fVolume);
    float GetCurrentLayerVolume(int iLayer) const;
    // Live level x master volume x mixer level x the data's layer volume.
    float CalculateFinalVolume(int iLayer) const;
    // The track's mixer channel (or the music channel) level and master DSP mix.
    float GetMixerLevel() const;
    float GetMasterDSPWetDry() const;
    float GetBodyTime() const;
    float GetOutroTime() const;
    float GetNextBarBoundry() const { return m_fNextBarTime; }
    char const* GetName() const;
    unsigned int GetNameHash() const;
    bool IsCompleted() const { return m_bCompleted; }
    // After a restore: the layer voices at the saved position (and the seek
    // voices at the seek position when a seek was under way).
    void CreateVoicesPostStateLoad();

    // Answers of the data; 0 without data.
    float GetBarDuration() const;
    float GetIntroDuration() const;
    float GetBodyDuration() const;
    float GetOutroDuration() const;

    // False when cut short; a record of another version leaves the track cleared.
    bool ReadStateFromChunkStream(Tolva_RecordReader& rxIn);
    void WriteStateToChunkStream(Tolva_Chunk_Stream& rxOut) const;

    Tolva_Dynamic_Music_TrackData* m_pxTrackData = nullptr; // not owned
    bool m_bShouldLoop = true;
    bool m_bPlaying = false;
    bool m_bResumePlaying = false;
    int m_iSeekState = 0; // 0 none, 1 preparing, 2 ready
    bool m_bSeekingToLoop = false;
    float m_fSeekPosition = 0.0f;
    float m_afLayerVolumes[3] = {1.0f, 1.0f, 1.0f};
    int m_iStartOffset = 2; // 0 body start, 1 outro start, 2 start time
    float m_fPlayTime = 0.0f;       // where playback stands (saved)
    float m_fRestorePosition = 0.0f; // where a restored track resumes
    Tolva_Audio_VoiceID m_axLayerVoices[3];
    Tolva_Audio_VoiceID m_axSeekVoices[3];
    Tolva_Audio_VoiceID m_axFadingVoices[kuMaxFadingVoices];
    unsigned int m_uFadingVoices = 0;
    float m_fNextBarTime = -1.0f;
    bool m_bBarCrossed = false; // this update's play time passed a bar line
    bool m_bCompleted = false;

private:
    void DestroyVoices();
    void CreateLayerVoices(Tolva_Audio_VoiceID (&raxVoices)[3], float fStart);
    void SetUpVoice(int iLayer, Tolva_Audio_Voice& rxVoice) const;
    bool AnySeekVoicePreparing() const;
    void TrackBars(float fTime);
    void CheckEnd(float fTime);
    void DropStoppedFadingVoices();
};

struct Tolva_Dynamic_Music_ActiveTrigger
{
    // Starts the trigger's clock at fStartTime, unqueues the data's unqueue
    // preset and captures the track's layer levels (1.0 without a track).
    void Activate(float fStartTime, Tolva_Dynamic_Music_ActiveTrack const* pxTrack, unsigned int uUnqueuePreset);

    bool m_bActivated = false;
    unsigned int m_uTriggerHash = 0;
    float m_fElapsed = -1.0f;
    float m_afLayerVolumes[3] = {1.0f, 1.0f, 1.0f};
};
