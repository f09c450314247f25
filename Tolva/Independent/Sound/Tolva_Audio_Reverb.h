#pragma once
// Tolva_Audio_Reverb: one reverb preset, the twelve parameters of the
// I3DL2 reverb model. Every new preset starts at the model's defaults
// (GetReferenceReverb), so a field the preset record leaves out (the reverb
// delay) keeps its default.
//
//   Tolva_Audio_Reverb const xHalfway(&xHall, &xCave, 0.5f);  // levels blend in the log domain
//
// Threads: a value type.

class Tolva_Audio_Reverb
{
public:
    int m_iRoom = -10000;              // millibels
    int m_iRoomHF = 0;                 // millibels
    float m_fRoomRolloffFactor = 0.0f;
    float m_fDecayTime = 1.0f;         // seconds
    float m_fDecayHFRatio = 0.5f;
    int m_iReflections = -10000;       // millibels
    float m_fReflectionsDelay = 0.02f; // seconds
    int m_iReverb = -10000;            // millibels
    float m_fReverbDelay = 0.04f;      // seconds; not carried by the preset record
    float m_fDiffusion = 100.0f;       // percent
    float m_fDensity = 100.0f;         // percent
    float m_fHFReference = 5000.0f;    // hertz

    Tolva_Audio_Reverb() = default;
    // a at t 0 to b at t 1: the room, room high-frequency and reflections
    // levels in the log domain, the rest linearly. Either pointer null leaves
    // the defaults.
    Tolva_Audio_Reverb(Tolva_Audio_Reverb const* pxA, Tolva_Audio_Reverb const* pxB, float fT);
    bool operator==(Tolva_Audio_Reverb const&) const = default;

    // The model's defaults.
    static Tolva_Audio_Reverb const& GetReferenceReverb();
    // x at t 0 to y at t 1 by the logarithms of the magnitudes, through 0
    // where the two lie on either side of it.
    static int LogBlend(int iX, int iY, float fT);
    static float LinearBlend(float fA, float fB, float fT);
};
