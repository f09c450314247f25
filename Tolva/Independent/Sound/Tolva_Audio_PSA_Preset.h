#pragma once
// Parameter automation presets: a preset is up to 8 channels, a channel up to
// 8 event presets (which sound events start, keep playing or stop as one
// float parameter moves) and up to 8 variables (curves that turn the
// parameter into a volume or pitch scale). Instances and their playback are
// still to be built here.
//
// Records (versions unsigned):
//   preset:   version (above 3: nothing more, the preset stays empty); v2+
//             f32 amplitude; u32 channel count and the channel records; two
//             strings (dropped).
//   channel:  version (above 1 fails); u32 event count, per event a u32
//             class hash and its record; u32 variable count, per variable a
//             u32 class hash and its record. An unknown class or more than 8
//             fails.
//   event:    version (above 2: nothing more); f32 minimum, f32 maximum; v2+
//             i32 direction filter, i32 range filter; then the sound-event
//             part: version (above 2: nothing more), u32 sound event hash, v2+
//             f32 replay delay.
//   variable: version; 0 and 1 are followed by the curve (Tolva_Audio_Graph).
//
// Threads: the thread that loads archives.
#include "Tolva/Independent/Sound/Tolva_Audio_Graph.h"

#include <memory>

class Tolva_RecordReader;
class Tolva_Chunk_Stream;

class Tolva_Audio_PSA_EventPreset_SoundEvent
{
public:
    static unsigned int GetClassHashStatic();
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const;

    float m_fParameterMinimum = 0.0f;
    float m_fParameterMaximum = 0.0f;
    int m_iDirectionFilter = 0;
    int m_iRangeFilter = 0;
    unsigned int m_uSoundEventHash = 0;
    float m_fReplayDelay = 0.5f;
};

class Tolva_Audio_PSA_Variable
{
public:
    enum KIND
    {
        KIND_AMPLITUDE,
        KIND_PITCH,
    };
    // Null for a class hash that is neither kind.
    static std::unique_ptr<Tolva_Audio_PSA_Variable> Create(unsigned int uClassHash);
    unsigned int GetClassHash() const;
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const;

    KIND m_eKind = KIND_AMPLITUDE;
    Tolva_Audio_Graph m_xCurve;
};

class Tolva_Audio_PSA_ChannelPreset
{
public:
    static constexpr unsigned int kuMaxSlots = 8;
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const;
    unsigned int GetNumEventPresets() const;
    unsigned int GetNumVariables() const;

    std::unique_ptr<Tolva_Audio_PSA_EventPreset_SoundEvent> m_apxEventPresets[kuMaxSlots];
    std::unique_ptr<Tolva_Audio_PSA_Variable> m_apxVariables[kuMaxSlots];
};

class Tolva_Audio_PSA_Preset
{
public:
    static constexpr unsigned int kuMaxChannels = 8;
    static constexpr unsigned int kuVersion = 3;
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const;
    unsigned int GetNumChannelPresets() const;

    std::unique_ptr<Tolva_Audio_PSA_ChannelPreset> m_apxChannels[kuMaxChannels];
    float m_fAmplitude = 1.0f;
};
