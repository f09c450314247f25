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
// default flags are OR-ed into the track flags, and the tangents, lengths,
// speeds and tables are derived (CalculateLengths).
//
// Threads: main thread, or the thread that loads archives.
#include "Tolva/Independent/Core/Tolva_String.h"

#include <memory>
#include <vector>

class Tolva_Chunk_Stream;
class Tolva_Matrix_3x3;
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

        // The table of the normalised length at curve parameters 1/20 to
        // 19/20 from uSamples cumulative chord lengths; none for a section
        // of length 0.
        void CalculateDistanceCorrectionTable(unsigned int uSamples, float const* pfCumulative);
        // A normalised distance within the section as its curve parameter
        // (unchanged for a straight section or without a table).
        float ApplyDistanceCorrection(float fDistance) const;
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

    static constexpr unsigned int kuFlagBlendIntoNext = 1u << 0;
    static constexpr unsigned int kuFlagOrientFromPoints = 1u << 1;
    static constexpr unsigned int kuFlagOrientAlongTravel = 1u << 2;
    static constexpr unsigned int kuFlagKeepVertical = 1u << 3;
    static constexpr unsigned int kuFlagLoopTime = 1u << 4;
    static constexpr unsigned int kuFlagClosedPath = 1u << 5;
    static constexpr unsigned int kuFlagDistanceCorrection = 1u << 6;
    static constexpr unsigned int kuFlagEasedSpeeds = 1u << 7;
    static constexpr unsigned int kuFlagEulerOrientation = 1u << 8;
    static constexpr unsigned int kuFlagDurationGiven = 1u << 10;
    static constexpr unsigned int kuPointStraight = 1u << 0;
    static constexpr unsigned int kuPointAtRest = 1u << 1;
    static constexpr unsigned int kuPointAuthoredTangents = 1u << 2;

    // Copies the curve into the track's own speed curve.
    void SetSpeedGraph(Tolva_Graph<float> const& rxCurve);

    // Derived values (Tolva_Cutscene_Track_Lengths.cpp): the tangents of
    // the points whose tangents are not authored, then every section's
    // length (20 chords for a curved section, with bit 6 its correction
    // table), the distances, and either the speed curve's duration or
    // speed scale (bit 9) or the points' eased speeds (bit 7).
    void CalculateTangents();
    void CalculateLengths();

    // Sampling by time and by distance (Tolva_Cutscene_Track_Sampling.cpp).
    // A track without points answers the origin. The optional next track
    // is the actor's next one: with bit 0 the gap after this track's end is
    // blended towards the next track's start.
    float GetStartTime() const;
    float GetEndTime() const;
    float ConvertTimeToBeInRange(float fTime) const;
    // The section and its curve parameter at a time: from the speed curve
    // (bit 9), else the first section whose next point's time is at least
    // the time (during a point's hold the parameter stays 0; eased speeds,
    // bit 7, follow the points' speeds); bit 6 corrects the parameter.
    void GetLerpAndSectionFromTime(float fTime, float& rfLerp, int& riSection, unsigned int uIgnoredFlags) const;
    void GetLerpAndSectionFromDistance(float fDistance, float& rfLerp, int& riSection) const;
    // A point of section iSection at curve parameter fLerp (straight, or
    // the cubic through the points' tangents).
    void GetPosition(int iSection, float fLerp, float* pfOut) const;
    void GetPositionFromTime(float fTime, float* pfOut, Tolva_Cutscene_Track const* pxNext = nullptr) const;
    void GetPositionFromDistance(float fDistance, float* pfOut) const;
    float GetDistanceFromTime(float fTime) const;
    float GetSpeedFromTime(float fTime) const;

    // Directions and orientations (Tolva_Cutscene_Track_Orientation.cpp).
    // A track without points faces the world axes.
    void GetDirectionFromDistance(float fDistance, float* pfOut) const;
    void GetDirectionFromTime(float fTime, float* pfOut, Tolva_Cutscene_Track const* pxNext = nullptr) const;
    void GetPointOrientationFromLerpAndSection(float fLerp, unsigned int uSection, Tolva_Matrix_3x3* pxOut) const;
    void GetPointOrientationFromTime(float fTime, Tolva_Matrix_3x3* pxOut) const;
    void GetPointOrientationFromDistance(float fDistance, Tolva_Matrix_3x3* pxOut) const;
    void GetOrientationFromDistance(float fDistance, Tolva_Matrix_3x3* pxOut) const;
    void GetOrientationFromTimeMain(float fTime, Tolva_Matrix_3x3* pxOut) const;
    void GetOrientationFromTime(float fTime, Tolva_Matrix_3x3* pxOut, Tolva_Cutscene_Track const* pxNext = nullptr) const;

    Tolva_String m_xName;
    unsigned int m_uFlags = kuFlagOrientFromPoints;
    float m_fTotalLength = 0.0f;
    float m_fDuration = 0.0f;
    float m_fSpeedScale = 1.0f;
    std::vector<Point> m_xPoints;
    std::unique_ptr<Tolva_Graph<float>> m_pxSpeedCurve;

private:
    float MeasureSection(size_t uSection);
    void CalculatePointSpeeds();
    float SpeedCurveDistance(float fTime) const;
    int SectionAtDistance(float fDistance) const;
    void SampleOwnPosition(float fTime, float* pfOut) const;
    // The weight of the next track in the gap after this track's end: 0
    // when there is no blend, else up to 1 at the next track's start.
    float NextTrackBlend(float fTime, Tolva_Cutscene_Track const* pxNext) const;
    void OrientFromTravel(Tolva_Matrix_3x3 const& rxPoint, float const* pfDirection, Tolva_Matrix_3x3* pxOut) const;
    template <class A>
    bool Transfer(A& a);
};
