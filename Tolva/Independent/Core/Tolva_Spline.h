#pragma once
// Tolva_Spline<Tolva_Vector_3>: a 3D curve through a list of points, asked
// for positions by distance travelled along it. Each point carries its in
// and out tangents (units: position change over a whole section) and its
// distance from the first point; a point whose flag bit 0 is set starts a
// straight section, every other section is a cubic Hermite curve.
// Tolva_Oriented_Spline adds one orientation per point and answers an
// interpolated orientation as well. Level splines for AI, cameras and
// particle paths use them.
//
//   Tolva_Spline<Tolva_Vector_3> xPath;
//   xPath.SetPointPositions(3, axPositions);        // tangents and lengths follow
//   Tolva_Vector_3 xAt;
//   xPath.GetPositionFromDistance(12.5f, xAt);       // distances clamp to the ends
//
// Queries need at least 2 points; with fewer, positions are the only point
// (or zero) and the section is 0.
//
// Stored records (little-endian):
//   spline:          u32 version (1), u32 point count, then per point its
//                    position, in tangent, out tangent (3 floats each), f32
//                    distance and u32 flags. Distances are recomputed on reading.
//   oriented spline: u32 version (1), the spline record, then the list of
//                    orientations: u32 list version (1), u32 count, that many
//                    quaternions (x, y, z, w). Version 0 instead stores one
//                    quaternion per point with no list header.
//
// Not locked: a spline is built on one thread and only read afterwards.
//
// Threads: not locked; one thread at a time per spline.
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Chunk_Stream;
class Tolva_RecordReader;

template <class T>
struct Tolva_Spline_Point
{
    enum FLAGS : unsigned int
    {
        FLAG_STRAIGHT = 1u, // the section that starts here is a straight line
    };

    T m_xPosition{};
    T m_xInTangent{};  // used where this point ends a section
    T m_xOutTangent{}; // used where this point starts a section
    float m_fDistance = 0.0f;
    unsigned int m_uFlags = 0;
};

template <class T>
class Tolva_Spline
{
public:
    typedef Tolva_Spline_Point<T> Point;
    static constexpr unsigned int kuRecordVersion = 1;

    Tolva_Spline() = default;
    Tolva_Spline(Tolva_Spline const& xOther) { CopyPoints(xOther); }
    Tolva_Spline& operator=(Tolva_Spline const& xOther)
    {
        if (this != &xOther)
            CopyPoints(xOther);
        return *this;
    }
    virtual ~Tolva_Spline() = default;

    // Reads the record; false (with a console line) when it is cut short or
    // of an unknown version. The spline is then empty.
    virtual bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    virtual void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    // Catmull-Rom tangents from the positions (one-sided at the ends).
    virtual void CalculateTangents();
    // Replaces the points by uCount positions (flags of points that remain
    // are kept, new ones are 0) and recomputes tangents and lengths.
    virtual void SetPointPositions(unsigned int uCount, T const* pxPositions);
    // Inserts a point before uIndex (at the end past the count).
    virtual void AddPoint(unsigned int uIndex, T const& xPosition);
    virtual void RemovePoint(unsigned int uIndex);
    // Recomputes tangents and lengths after points changed.
    virtual void OnChanged();

    // The distance of every point from the first, along the curve.
    void CalculateLengths();

    // The distance clamped to [0, total] and the section holding it: the
    // first section that ends at or beyond it (the last one past the end).
    float GetSectionFromDistance(float fDistance, unsigned int& ruSection) const;
    // As GetSectionFromDistance, with the blend t in the section (0 at its
    // start; 0 too for a section of no length).
    float GetLerpAndSectionFromDistance(float fDistance, float& rfT, unsigned int& ruSection) const;
    void GetPositionInSection(unsigned int uSection, float fT, T& rxPosition) const;
    // The change of position over the whole section at t (not normalised).
    void GetTangentInSection(unsigned int uSection, float fT, T& rxTangent) const;
    float GetPositionFromDistance(float fDistance, T& rxPosition) const;
    float GetTangentFromDistance(float fDistance, T& rxTangent) const;

    unsigned int GetNumPoints() const { return m_uNumPoints; }
    Point const& GetPoint(unsigned int uIndex) const { return m_xPoints[uIndex]; }
    Point& GetPointForEdit(unsigned int uIndex) { return m_xPoints[uIndex]; }
    // The distance of the last point; 0 with no points.
    float GetLength() const { return m_uNumPoints ? m_xPoints[m_uNumPoints - 1].m_fDistance : 0.0f; }

protected:
    bool ReadSplineRecord(Tolva_RecordReader& rxReader);
    void WriteSplineRecord(Tolva_Chunk_Stream& rxStream) const;
    void CopyPoints(Tolva_Spline const& xOther);
    void Clear();

    unsigned int m_uNumPoints = 0;
    Tolva_Collection_Vector<Point> m_xPoints;
};

class Tolva_Oriented_Spline : public Tolva_Spline<Tolva_Vector_3>
{
public:
    static constexpr unsigned int kuOrientationListVersion = 1;

    Tolva_Oriented_Spline() = default;
    Tolva_Oriented_Spline(Tolva_Oriented_Spline const& xOther) : Tolva_Spline<Tolva_Vector_3>() { CopyFrom(&xOther); }
    Tolva_Oriented_Spline& operator=(Tolva_Oriented_Spline const& xOther)
    {
        CopyFrom(&xOther);
        return *this;
    }
    ~Tolva_Oriented_Spline() override = default;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    // The orientation stored for that point; identity past the list.
    Tolva_Quat GetPointOrientation(unsigned int uIndex) const;
    unsigned int GetNumOrientations() const { return m_xOrientations.GetCount(); }
    // Appends one orientation (kept in step with the points by the caller).
    bool AddOrientation(Tolva_Quat const& xOrientation) { return m_xOrientations.PushBack(xOrientation); }
    // Position and orientation at a distance; returns the clamped distance.
    float GetPosAndOriFromDistance(float fDistance, Tolva_Vector_3& rxPosition, Tolva_Quat& rxOrientation) const;
    void CopyFrom(Tolva_Oriented_Spline const* pxOther);

    // Spherical blend of a and b at t by the shorter way round, linear (and
    // renormalised) when they are within about 3.8 degrees of each other.
    static Tolva_Quat InterpolateOrientation(Tolva_Quat const& a, Tolva_Quat const& b, float fT);

private:
    Tolva_Collection_Vector<Tolva_Quat> m_xOrientations;
};

extern template class Tolva_Spline<Tolva_Vector_3>;
