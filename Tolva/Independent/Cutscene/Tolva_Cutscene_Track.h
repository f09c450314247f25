#pragma once
// Tolva_Cutscene_Track: one path of a cutscene actor: points with position,
// tangents, orientation, time, hold time, flags, speed, section length,
// distance and a distance-correction table; the track's name, flags, total
// length, duration, speed scale and (flags bit 9) a speed curve. Records are
// kept as stored.
//
// Stored forms: ReadFromChunkStream (track chunks of version 8 and later):
// u32 record version, name, u32 flags, f32 total length, u32 point count N,
// N points (position, tangent in, tangent out: 3 floats each; orientation
// quaternion; time, hold time; u32 flags; speed, section length, distance;
// u32 C and C correction floats, C 0 or 19), then when the record version is not 0 the
// duration, speed scale and, with flags bit 9, the speed curve
// (Tolva_Graph<float>). ReadFromChunkStream_Old (older chunks): u32 N; from
// version 7 two ignored words; name; N positions; N times; N point flags;
// hold times (from version 7 when a u32 switch is not 0, before that when
// the chunk's hold flag is set); u32 track flags; N orientations. The
// default flags are OR-ed into the track flags.
//
// Threads: main thread, or the thread that loads archives.
#include "Tolva/Independent/Core/Tolva_String.h"

#include <memory>
#include <vector>

class Tolva_Chunk_Stream;
template <class T>
class Tolva_Graph;

class Tolva_Cutscene_Track
{
public:
    static constexpr unsigned int kuFlagSpeedCurve = 1u << 9;
    static constexpr unsigned int kuRecordVersion = 1;
    // A point's distance-correction table holds none or this many entries.
    static constexpr unsigned int kuCorrectionEntries = 19;

    struct Point
    {
        float m_afPosition[3] = {};
        float m_afTangentIn[3] = {};
        float m_afTangentOut[3] = {};
        float m_afOrientation[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        float m_fTime = 0.0f;
        float m_fHoldTime = 0.0f;
        unsigned int m_uFlags = 0;
        float m_fSpeed = 0.0f;
        float m_fSectionLength = 0.0f;
        float m_fDistance = 0.0f;
        std::vector<float> m_xCorrection;
    };

    Tolva_Cutscene_Track();
    ~Tolva_Cutscene_Track();
    Tolva_Cutscene_Track(Tolva_Cutscene_Track&&) noexcept;
    Tolva_Cutscene_Track& operator=(Tolva_Cutscene_Track&&) noexcept;

    // False when the record is damaged, cut short, counts more points than
    // the bytes hold or has a correction table of neither 0 nor 19 entries
    // (the track is then unchanged).
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    bool ReadFromChunkStream_Old(Tolva_Chunk_Stream& rxStream, unsigned int uVersion, bool bHoldTimes, unsigned int uDefaultFlags);
    // The newer stored form, record version 1.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream);

    // Sampling by time (Tolva_Cutscene_Track_Sampling.cpp; without the speed
    // curve of flag bit 9, the distance correction of bit 6 and the blend
    // into a next track). A track without points answers the origin.
    static constexpr unsigned int kuFlagLoopTime = 1u << 4;
    static constexpr unsigned int kuFlagEasedSpeeds = 1u << 7;
    static constexpr unsigned int kuPointStraight = 1u << 0;
    float GetStartTime() const;
    float GetEndTime() const;
    float ConvertTimeToBeInRange(float fTime) const;
    // The section and its curve parameter at a time: the first section
    // whose next point's time is at least the time; during a point's hold
    // the parameter stays 0; eased speeds (bit 7) follow the points' speeds.
    void GetLerpAndSectionFromTime(float fTime, float& rfLerp, int& riSection, unsigned int uIgnoredFlags) const;
    // A point of section iSection at curve parameter fLerp (straight, or
    // the cubic through the points' tangents).
    void GetPosition(int iSection, float fLerp, float* pfOut) const;
    void GetPositionFromTime(float fTime, float* pfOut) const;
    float GetSpeedFromTime(float fTime) const;

    Tolva_String m_xName;
    unsigned int m_uFlags = 0;
    float m_fTotalLength = 0.0f;
    float m_fDuration = 0.0f;
    float m_fSpeedScale = 1.0f;
    std::vector<Point> m_xPoints;
    std::unique_ptr<Tolva_Graph<float>> m_pxSpeedCurve;

private:
    template <class A>
    bool Transfer(A& a);
};
