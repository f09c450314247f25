#pragma once
// Tolva_Audio_Graph: the sound code's piecewise-linear curve, a short list of
// control points in ascending x, evaluated by linear interpolation and held
// flat beyond both ends. Sound events use one as a distance-to-attenuation
// curve (volume model 3).
//
//   Tolva_Audio_Graph xCurve;
//   xCurve.AddControlPoint(0.0f, 1.0f);
//   xCurve.AddControlPoint(30.0f, 0.0f);
//   float fGain = xCurve.Evaluate(12.0f);
//
// Stored record: u32 version (0), u32 point count, then per point u32 version
// (0), f32 x, f32 y, bool flag (2 further bytes follow a set flag). A record
// of another version is not read and leaves the graph as it was.
//
// Threads: no shared state; one thread at a time per object.
#include <vector>

class Tolva_Chunk_Stream;
class Tolva_RecordReader;
template <class T>
class Tolva_Graph;

struct Tolva_Audio_Graph_Point
{
    float m_fX = 0.0f;
    float m_fY = 0.0f;
};

class Tolva_Audio_Graph
{
public:
    // Points AddControlPoint may hold in all. [Limit: 16]
    static constexpr unsigned int kuMaxAddedPoints = 16;

    Tolva_Audio_Graph() : m_uRoom(kuMaxAddedPoints) { m_xPoints.reserve(kuMaxAddedPoints); }
    // Samples the curve at 8 evenly spaced times over its domain; x is the
    // time times fXScale.
    Tolva_Audio_Graph(Tolva_Graph<float> const* pxCurve, float fXScale);

    // Reads the record (the graph then has room for exactly its points).
    // False when it is cut short or its count cannot be right; the graph is
    // then unchanged.
    bool ReadFromRecord(Tolva_RecordReader& rxIn);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, bool bFlag) const;

    float Evaluate(float fX) const;
    // Appends the point when there is room and sorts by x; answers the last
    // point in x order, null when the graph is full.
    Tolva_Audio_Graph_Point const* AddControlPoint(float fX, float fY);
    void ClearControlPoints() { m_xPoints.clear(); }
    unsigned int GetNumControlPoints() const { return static_cast<unsigned int>(m_xPoints.size()); }
    Tolva_Audio_Graph_Point const* GetControlPoint(unsigned int uIndex) const
    {
        return uIndex < m_xPoints.size() ? &m_xPoints[uIndex] : nullptr;
    }
    float GetDomainMinX() const { return m_xPoints.empty() ? 0.0f : m_xPoints.front().m_fX; }
    float GetDomainMaxX() const { return m_xPoints.empty() ? 0.0f : m_xPoints.back().m_fX; }

private:
    std::vector<Tolva_Audio_Graph_Point> m_xPoints;
    unsigned int m_uRoom = 0;
};
