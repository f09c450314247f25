#pragma once
// Tolva_Cutscene_Camera_Shake: a procedural shake of a cutscene camera
// (frequency, pitch/yaw/roll amplitudes in radians, speed scale, minimum
// intensity; flags bit 0 enabled).
//
// Stored form: u32 version (2 written), u32 flags (version 2 and later), then
// frequency, pitch, roll, yaw amplitudes, speed scale, minimum intensity
// (floats; roll before yaw). Versions 0 and 1 have no flags word: the enabled
// bit is the version word's 1.
//
// Playing: ApplyShake turns an orientation by three Perlin-noise angles at
// the track time, stronger with the camera's speed (never below the minimum
// intensity); Lerp blends two shakes, fading one that is switched off.
//
// Threads: main thread, or the thread that loads archives.
class Tolva_Chunk_Stream;
class Tolva_Matrix_3x3;

class Tolva_Cutscene_Camera_Shake
{
public:
    static constexpr unsigned int kuFlagEnabled = 1;
    static constexpr unsigned int kuVersion = 2;

    // False when the record is cut short (the shake is then unchanged).
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    // The stored form written at the caller's pointer, which moves past it
    // (kuStoredSize bytes); read from an open file at its position (false,
    // shake unchanged, when the file holds less).
    static constexpr unsigned int kuStoredSize = 32;
    void SaveToChunk(char*& rpcCursor) const;
    bool LoadFromChunk(int iFileHandle);
    bool IsEnabled() const { return (m_uFlags & kuFlagEnabled) != 0; }
    void CopyFrom(Tolva_Cutscene_Camera_Shake const& rxOther) { *this = rxOther; }
    // This shake between two shakes at t (a switched-off side fades its
    // amplitudes; both off clears the enabled bit and keeps the rest).
    void Lerp(Tolva_Cutscene_Camera_Shake const& rxFrom, Tolva_Cutscene_Camera_Shake const& rxTo, float fT);
    // Turns the orientation (every row times the shake's rotation); nothing
    // while switched off.
    void ApplyShake(float fTime, float fSpeed, Tolva_Matrix_3x3& rxOrientation) const;

    float m_fFrequency = 4.0f;
    float m_fPitchAmplitude = 0.1f;
    float m_fYawAmplitude = 0.1f;
    float m_fRollAmplitude = 0.05f;
    float m_fSpeedScale = 1.0f;
    float m_fMinimumIntensity = 0.2f;
    unsigned int m_uFlags = 0;
};
