#pragma once
// The DSP chains of the sound data: Tolva_Audio_DSPChain, a named list of
// effects, and Tolva_DSP_Params, one effect: its type and its parameter
// block (up to 26 four-byte values; the compressor's eighth value is a bool).
// The platform's output layer interprets the values; nothing is processed
// here.
//
// Types and records (each record starts with a u32 version; a newer version
// than listed reads nothing more and keeps the values):
//   0 simple filter (v3: p1-p6; v2: p1-p5 and 4 bytes; v0-1: 21 bytes, u32 n,
//     4n bytes, then 400, 5000, 1, 1, 1, 1), 1 add noise (v1: p1 int, p2, p3;
//     v0: p2), 2 flanger (v2: p1-p4; v0-1: p1-p3, v0 then p1 = 5), 3 chorus
//     (v1: p1-p5; v0: p1-p4), 4 compressor (v3: p1-p7, bool p8; v0-2: a byte,
//     p1-p4, p5 (v2) or 4 bytes, then the default set), 5 reverb (p2, p1, p3,
//     p4), 6 parametric EQ (v0: 24 band values, an int, a float), 7 limiter
//     (v0: p1, p4, p2, p3), 8 biquad (v0-3: a0-b2, then 20 bytes and a string;
//     types 4, 7 and 8 go through the mixer's records, Tolva_DSP_Params.h),
//     9 tremolo (p3, p1, p6 int, p4, p2, p5), 10 delay (p1-p6).
//
// Threads: the thread that loads archives.
#include <cstdint>
#include <memory>
#include <vector>

class Tolva_Chunk_Stream;
class Tolva_RecordReader;

enum Tolva_Audio_DSPType : unsigned int
{
    DSP_SIMPLE_FILTER = 0,
    DSP_ADD_NOISE = 1,
    DSP_FLANGER = 2,
    DSP_CHORUS = 3,
    DSP_COMPRESSOR = 4,
    DSP_REVERB = 5,
    DSP_PARAMETRIC_EQ = 6,
    DSP_LIMITER = 7,
    DSP_BIQUAD = 8,
    DSP_TREMOLO = 9,
    DSP_DELAY = 10,
    DSP_NUM_TYPES = 11,
};

class Tolva_DSP_Params
{
public:
    static constexpr unsigned int kuMaxValues = 26;

    // A new effect of the type with its defaults; null for a type above 10.
    static std::unique_ptr<Tolva_DSP_Params> CreateEffect(unsigned int uType);
    Tolva_Audio_DSPType GetType() const { return m_eType; }
    // Bytes of the type's parameter block.
    unsigned int GetParamSize() const;
    float GetFloat(unsigned int u) const;
    int GetInt(unsigned int u) const;
    void SetFloat(unsigned int u, float f);
    void SetInt(unsigned int u, int i);

    // False when cut short.
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn);
    // At the type's newest version.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const;

private:
    explicit Tolva_DSP_Params(Tolva_Audio_DSPType eType);
    void SetDefaults();
    // The compressor, limiter and biquad records, read by the mixer's readers.
    bool ReadMixerRecord(Tolva_RecordReader& rxIn);

    Tolva_Audio_DSPType m_eType;
    uint32_t m_auValues[kuMaxValues] = {};
};

// A named, ordered list of effects.
class Tolva_Audio_DSPChain
{
public:
    Tolva_Audio_DSPChain() = default;
    Tolva_Audio_DSPChain(Tolva_Audio_DSPChain const& rxOther) { *this = rxOther; }
    Tolva_Audio_DSPChain& operator=(Tolva_Audio_DSPChain const& rxOther);

    // Appends a new effect of the type with its defaults; null (nothing
    // added) for a type above 10.
    Tolva_DSP_Params* AddEffect(unsigned int uType)
    {
        std::unique_ptr<Tolva_DSP_Params> xEffect = Tolva_DSP_Params::CreateEffect(uType);
        if (!xEffect)
            return nullptr;
        m_xEffects.push_back(std::move(xEffect));
        return m_xEffects.back().get();
    }
    void Clear() { m_xEffects.clear(); }

    std::vector<std::unique_ptr<Tolva_DSP_Params>> m_xEffects;
    unsigned int m_uNameHash = 0;
};
