#pragma once
// Tolva_Audio_Graph: the sound subsystem's piecewise-linear curve: at most 16
// x-sorted control points, evaluated by linear interpolation and clamped at
// both ends (0 when empty).
//
// Record: u32 version (0; another version reads nothing more and keeps the
// graph), u32 point count, per point u32 version (0; another ends that point
// after the version), f32 x, f32 y, bool flag (set: 2 more bytes passed over).
//
// Threads: the owner's.
#include <vector>

class Tolva_Chunk_Stream;
template <class T>
class Tolva_Graph;
class Tolva_RecordReader;

struct Tolva_Audio_Graph_Point
{
    float x = 0.0f;
    float y = 0.0f;
};

class Tolva_Audio_Graph
{
public:
    static constexpr unsigned int kuMaxPoints = 16;

    Tolva_Audio_Graph() = default;
    // Eight points sampled evenly over the engine curve's domain, each x
    // multiplied by fXScale; a null curve gives an empty graph. Room for those
    // eight only.
    Tolva_Audio_Graph(Tolva_Graph<float> const* pxCurve, float fXScale);
    // A graph record, with room for exactly its points (empty when it fails).
    explicit Tolva_Audio_Graph(Tolva_RecordReader& rxIn) { ReadFromChunkStream(rxIn); }
    float Evaluate(float fX) const;
    // Null when the graph is full (16 points, or a read graph's own count);
    // else the point is added, the points sorted by x, and the last point
    // answered.
    Tolva_Audio_Graph_Point* AddControlPoint(float fX, float fY);
    void ClearControlPoints() { m_xPoints.clear(); }
    unsigned int GetNumControlPoints() const { return static_cast<unsigned int>(m_xPoints.size()); }
    Tolva_Audio_Graph_Point const* GetControlPoint(unsigned int u) const { return u < m_xPoints.size() ? &m_xPoints[u] : nullptr; }
    float GetDomainMinX() const { return m_xPoints.empty() ? 0.0f : m_xPoints.front().x; }
    float GetDomainMaxX() const { return m_xPoints.empty() ? 0.0f : m_xPoints.back().x; }
    // The smallest and largest y (1e30 and -1e30 when empty).
    float GetDomainMinY() const;
    float GetDomainMaxY() const;
    // -1, 1 or 0 by x (for sorting).
    static int CompareControlPoints(void const* pA, void const* pB);
    // The x from which the curve stays flat to its end.
    float GetLastChangeInY() const;

    // False when cut short or the count does not fit what is left.
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxOut, bool bFlag = false) const;

private:
    std::vector<Tolva_Audio_Graph_Point> m_xPoints;
    unsigned int m_uCapacity = kuMaxPoints;
};
