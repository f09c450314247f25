#pragma once
// Tolva_Dynamic_Music_ActiveTrack and Tolva_Dynamic_Music_ActiveTrigger: a
// track in play and a fired trigger, as far as the music state of a save
// carries them, with a streamed voice per named layer. The playback update
// (bars, loop seeks, cross-fades) is still to be built here.
//
// Track state record: u8 version 1; f32 play time; bool has data and the
// data's u32 name hash; bool should loop; bool playing; three f32 layer
// volumes; bool seek under way and then f32 seek position and bool seeking
// to loop. Trigger record: bool activated, u32 trigger hash, f32 elapsed.
//
// Threads: the audio update and the save system, one at a time.
#include "Tolva/Independent/Sound/Tolva_Audio_VoiceID.h"

class Tolva_Chunk_Stream;
class Tolva_RecordReader;
class Tolva_Dynamic_Music_TrackData;

class Tolva_Dynamic_Music_ActiveTrack
{
public:
    static constexpr unsigned int kuMusicVoiceType = 1;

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

private:
    void DestroyVoices();
};

struct Tolva_Dynamic_Music_ActiveTrigger
{
    bool m_bActivated = false;
    unsigned int m_uTriggerHash = 0;
    float m_fElapsed = -1.0f;
};
