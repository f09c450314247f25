#pragma once
// The effect parameter records the mixer data carry: the master limiter, the
// master compressor and the equaliser's biquads. Each record starts with its
// u32 version; a reader that meets a newer version reads nothing further and
// keeps the values it had (a record cut short fails the reader).
//
//   limiter    (v0): p1, p4, p2, p3 (floats)
//   compressor (v3): p1..p7 (floats), p8 (bool). Versions 0 to 2: a byte,
//              p1..p4, then p5 (v2) or 4 bytes (v0, v1); those end with the
//              default set.
//   biquad     (v0..3): a0, a1, a2, b0, b1, b2, then 20 bytes and a string
//              passed over (the writer writes them as zero and empty).
//
// Threads: plain values; any thread may use its own.

class Tolva_Chunk_Stream;
class Tolva_RecordReader;

class Tolva_DSP_Params_Limiter
{
public:
    struct Params
    {
        float m_afValues[4] = {1.0f, 0.5f, 50.0f, 1.0f};
    };
    static Params GetDefaultParams() { return Params{{2.0f, 0.1f, 100.0f, 1.0f}}; }
    // Blending (Tolva_DSP_Blend.cpp): field by field, a at t <= 0 or where the
    // two agree, b at t >= 1, else a * (1 - t) + b * t.
    static void LerpParams(Params const& rxA, Params const& rxB, float fT, Params& rxOut);
    static bool ReadFromRecord(Tolva_RecordReader& rxIn, Params& rxParams);
    static void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Params const& rxParams);
};

class Tolva_DSP_Params_Compressor
{
public:
    struct Params
    {
        float m_afValues[7] = {0.5f, 4.0f, 4.0f, 40.0f, 1.5f, 1.0f, 0.1f};
        bool m_bSwitch = true;
    };
    static Params GetDefaultParams() { return Params{}; }
    static Params GetUncompressedParams() { return Params{{0.5f, 1.0f, 4.0f, 40.0f, 1.0f, 1.0f, 0.1f}, true}; }
    // As the limiter's; the switch is always b's.
    static void LerpParams(Params const& rxA, Params const& rxB, float fT, Params& rxOut);
    static bool ReadFromRecord(Tolva_RecordReader& rxIn, Params& rxParams);
    static void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Params const& rxParams);
};

class Tolva_DSP_Params_Biquad
{
public:
    // Coefficients a0, a1, a2, b0, b1, b2, unnormalised (flat by default).
    struct Params
    {
        float m_afCoefficients[6] = {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
    };
    // Coefficients (Tolva_DSP_Blend.cpp). Frequencies are fractions of the
    // sample rate (cycles per sample); bandwidths in octaves; gains in dB.
    static void Calculate_InterpolatedCoeff(Params& rxOut, Params const& rxA, Params const& rxB, float fT);
    static void Calculate_Lowpass(Params& rxOut, float fFrequency, float fQ);
    static void Calculate_Highpass(Params& rxOut, float fFrequency, float fQ);
    // Constant skirt gain (peak gain Q).
    static void Calculate_BandPass(Params& rxOut, float fFrequency, float fBandwidth);
    static void Calculate_BandStop(Params& rxOut, float fFrequency, float fBandwidth);
    static void Calculate_Lowshelf(Params& rxOut, float fFrequency, float fShelfSlope, float fGain);
    static void Calculate_Highshelf(Params& rxOut, float fFrequency, float fShelfSlope, float fGain);
    // Response 1/h^2 away from the centre and c/h^2 at it (h = 10^(gain/20),
    // c the peak factor).
    static void Calculate_BandPassPeaking(Params& rxOut, float fFrequency, float fBandwidth, float fPeakFactor,
                                          float fGain);
    static void Calculate_FlatResponse(Params& rxOut) { rxOut = Params{}; }
    static bool ReadFromRecord(Tolva_RecordReader& rxIn, Params& rxParams);
    static void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Params const& rxParams);
};

// The loudness window of the mixer's HDR stage: attack rate, hold time (ms),
// release rate, lowest window top, window height, highest window top.
// Record: u32 version (any), six floats.
struct Tolva_Audio_HDRSettings
{
    float m_afValues[6] = {20.0f, 200.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    bool ReadFromRecord(Tolva_RecordReader& rxIn);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
};

// The HDR stage: each audio update the voices report how loud they are, the
// window top follows the loudest (attack, hold, release) and amplitudes map
// through the window, so quiet sounds drop out under loud ones.
class Tolva_Audio_HDRManager
{
public:
    static void Initialise() { s_fHDRWindowTop = 1.0f; }
    static void Reset() {}
    static void Shutdown() {}
    static void Set(Tolva_Audio_HDRSettings const& rxSettings) { s_xCurrentSettings = rxSettings; }
    // Raises this update's loudest (and lowers its quietest) to the value.
    static void AddPerFrameHDRContribution(float fLoudness);
    // Once per audio update: moves the window after this update's loudest.
    static void Update();
    // 0 below the window, 1 above it, linear inside.
    static float GetAmplitudeAdjustedForHDR(float fAmplitude);
    static float GetWindowTop() { return s_fHDRWindowTop; }
    // Settings, window and this update's extremes back to their start (tests only).
    static void Test_Reset()
    {
        s_xCurrentSettings = Tolva_Audio_HDRSettings();
        s_fCurrentFrameMax = 1e30f;
        s_fCurrentFrameMin = 1e30f;
        s_fHDRWindowTop = 1.0f;
        s_fHDRWindowDecayTimer = 0.0f;
    }

    static inline Tolva_Audio_HDRSettings s_xCurrentSettings;

private:
    static inline float s_fCurrentFrameMax = 1e30f;
    static inline float s_fCurrentFrameMin = 1e30f;
    static inline float s_fHDRWindowTop = 1.0f;
    static inline float s_fHDRWindowDecayTimer = 0.0f;
};
