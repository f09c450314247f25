#pragma once
// Tolva_Dynamic_Music_TrackData: one track of the adaptive score: up to three
// streamed layers on one timeline (intro from the start time, loop body from
// the body start, outro from the outro start to the end time), tempo, bar
// length, per-layer mix and fade times, and the mixer channel it plays on.
//
// Record (versions 0 to 16): u32 version a; name; i32 layer count and the
// layer sound names (layers past three are read and dropped); body start,
// outro start, master volume; a9+: tempo, i32 beats per bar, modification
// info; a8-: 4 bytes, i32 beats per bar, a2-7 1 byte, a3-5 a bool, a4-8
// modification info; a5+: start time, end time; a5: a bool; a6+: the four
// mode words (stored third, fourth, first, second; outside 0 to 2 reads 0);
// a7+: crossfade on seek; a10+: mixer channel hash; per layer a11+ volume,
// a13+ rear fill, a14+ HDR switch, a15+ loop fade in and out, a16+ outro
// fade in and out; a12+: 4 bytes. Modification info: u32 presence and, when
// not 0, two strings and 16 bytes (passed over).
//
// Threads: the thread that loads archives; the audio update reads it.
#include "Tolva/Independent/Core/Tolva_String.h"

class Tolva_Chunk_Stream;
class Tolva_RecordReader;

class Tolva_Dynamic_Music_TrackData
{
public:
    static constexpr unsigned int kuLayers = 3;
    static constexpr unsigned int kuVersion = 16;
    static constexpr unsigned int kuDefaultMixerChannel = 0xB39A6962u;

    Tolva_Dynamic_Music_TrackData() { SetDefaults(); }
    void SetDefaults();
    // False when cut short, the version is newer or a count does not fit.
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn);
    // At version 16, with an empty modification info.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const;
    unsigned int GetNameHash() const;

    // 60 / tempo x beats per bar; 0 when the tempo is 0.
    float GetBarDuration() const;
    float GetIntroDuration() const { return m_fBodyStart - m_fStartTime; }
    float GetBodyDuration() const { return m_fOutroStart - m_fBodyStart; }
    float GetOutroDuration() const { return m_fEndTime - m_fOutroStart; }
    // The bar line nearest to fTime on a grid of bars starting at the body
    // start (half a bar rounds up). Without a bar length, fTime itself.
    float RoundTimeToBars(float fTime) const;

    Tolva_String m_xName;
    Tolva_String m_axLayerNames[kuLayers];
    float m_fMasterVolume;
    float m_afLayerVolumes[kuLayers];
    float m_afLayerRearFill[kuLayers];
    bool m_abLayerHDR[kuLayers];
    float m_fTempo;
    int m_iBeatsPerBar;
    float m_fStartTime;
    float m_fEndTime;
    float m_fBodyStart;
    float m_fOutroStart;
    int m_aiModes[4];
    bool m_bCrossfadeOnSeek;
    float m_afLoopFadeIn[kuLayers];
    float m_afLoopFadeOut[kuLayers];
    float m_afOutroFadeIn[kuLayers];
    float m_afOutroFadeOut[kuLayers];
    unsigned int m_uMixerChannelHash;
};
