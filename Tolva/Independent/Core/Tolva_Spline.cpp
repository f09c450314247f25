/*
 * Builds a curve through control points from cubic Hermite or straight sections and answers
 * position, tangent and orientation by distance travelled. Edits to the points end in OnChanged,
 * which derives the tangents and then the cumulative distances that need them. A query clamps its
 * distance, finds the section and a parameter from 0 to 1, and evaluates the section there; the
 * oriented spline blends the orientations of the two end points with the same parameter.
 * m_uNumPoints has to follow the size of m_xPoints, since the loops and queries rely on it.
 */
#include "Tolva/Independent/Core/Tolva_Spline.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>

namespace Tolva_Spline_Local
{
namespace
{
// Chords per curved section when measuring its length.
constexpr unsigned int kuLengthSteps = 32;
// Stored bytes of one point: three vectors, the distance and the flags.
constexpr unsigned int kuStoredPointSize = 44;
// Quaternions whose dot product reaches this (about 3.8 degrees apart) are
// blended linearly: the spherical weights lose precision there.
constexpr float kfLinearBlendCosine = 0.9994507f;

// Hermite basis at t.
struct Basis
{
    // h00 and h01 weigh the end positions and add up to 1; h10 and h11 weigh the end tangents. At
    // t = 0.5 the four are 0.5, 0.125, 0.5 and -0.125.
    float h00, h10, h01, h11;
    explicit Basis(float t)
    {
        float const t2 = t * t;
        float const t3 = t2 * t;
        h00 = 2.0f * t3 - 3.0f * t2 + 1.0f;
        h10 = t3 - 2.0f * t2 + t;
        h01 = -2.0f * t3 + 3.0f * t2;
        h11 = t3 - t2;
    }
};
} // namespace
} // namespace Tolva_Spline_Local

// ---------------------------------------------------------------------------
// Points

template <class T>
void Tolva_Spline<T>::Clear()
{
    m_xPoints.Release();
    m_uNumPoints = 0;
}

template <class T>
void Tolva_Spline<T>::CopyPoints(Tolva_Spline const& xOther)
{
    // Clearing first means that xOther must be another object and that a failed Reserve leaves
    // this spline empty. Tangents and distances are copied with the points, so nothing is
    // recalculated.
    Clear();
    if (!m_xPoints.Reserve(xOther.m_uNumPoints))
        return;
    for (unsigned int u = 0; u < xOther.m_uNumPoints; ++u)
        m_xPoints.PushBack(xOther.m_xPoints[u]);
    m_uNumPoints = m_xPoints.GetCount();
}

template <class T>
void Tolva_Spline<T>::CalculateTangents()
{
    unsigned int const uCount = m_uNumPoints;
    if (uCount < 2)
    {
        for (unsigned int u = 0; u < uCount; ++u)
            m_xPoints[u].m_xInTangent = m_xPoints[u].m_xOutTangent = T();
        return;
    }
    for (unsigned int u = 0; u < uCount; ++u)
    {
        // The end points use their one neighbour, the others half the span between both
        // neighbours. Positions 0, 2 and 6 along one axis give tangents 2, 3 and 4.
        T xTangent;
        if (u == 0)
            xTangent = m_xPoints[1].m_xPosition - m_xPoints[0].m_xPosition;
        else if (u + 1 == uCount)
            xTangent = m_xPoints[u].m_xPosition - m_xPoints[u - 1].m_xPosition;
        else
            xTangent = (m_xPoints[u + 1].m_xPosition - m_xPoints[u - 1].m_xPosition) * 0.5f;
        m_xPoints[u].m_xInTangent = xTangent;
        m_xPoints[u].m_xOutTangent = xTangent;
    }
}

// Stores in each point its distance from the first one, which gets 0. The flags of a section's
// starting point decide whether it is straight. Curved sections are measured by evaluating them,
// so the tangents must be up to date.
template <class T>
void Tolva_Spline<T>::CalculateLengths()
{
    float fDistance = 0.0f;
    for (unsigned int u = 0; u < m_uNumPoints; ++u)
    {
        if (u > 0)
        {
            unsigned int const uSection = u - 1;
            if (m_xPoints[uSection].m_uFlags & Point::FLAG_STRAIGHT)
                fDistance += (m_xPoints[u].m_xPosition - m_xPoints[uSection].m_xPosition).Magnitude();
            else
            {
                // Chords along the curve.
                T xPrevious = m_xPoints[uSection].m_xPosition;
                for (unsigned int uStep = 1; uStep <= Tolva_Spline_Local::kuLengthSteps; ++uStep)
                {
                    T xNext;
                    GetPositionInSection(uSection,
                                         static_cast<float>(uStep) / static_cast<float>(Tolva_Spline_Local::kuLengthSteps),
                                         xNext);
                    fDistance += (xNext - xPrevious).Magnitude();
                    xPrevious = xNext;
                }
            }
        }
        m_xPoints[u].m_fDistance = fDistance;
    }
}

template <class T>
void Tolva_Spline<T>::OnChanged()
{
    CalculateTangents();
    CalculateLengths();
}

template <class T>
void Tolva_Spline<T>::SetPointPositions(unsigned int uCount, T const* pxPositions)
{
    // Without positions the spline is emptied, and the array is not read below.
    if (!pxPositions)
        uCount = 0;
    // Points are dropped and added at the end, so those that stay keep their flags.
    while (m_xPoints.GetCount() > uCount)
        m_xPoints.RemoveIndex(m_xPoints.GetCount() - 1);
    if (!m_xPoints.Reserve(uCount))
        uCount = m_xPoints.GetCount(); // no memory: the points that fit
    while (m_xPoints.GetCount() < uCount)
        m_xPoints.PushBack(Point());
    m_uNumPoints = m_xPoints.GetCount();
    for (unsigned int u = 0; u < m_uNumPoints; ++u)
        m_xPoints[u].m_xPosition = pxPositions[u];
    OnChanged();
}

template <class T>
void Tolva_Spline<T>::AddPoint(unsigned int uIndex, T const& xPosition)
{
    Point xPoint;
    xPoint.m_xPosition = xPosition;
    if (uIndex > m_uNumPoints)
        uIndex = m_uNumPoints;
    // A failed insert returns before the count, tangents and distances are touched.
    if (!m_xPoints.InsertIndexReturningData(uIndex, xPoint))
        return;
    m_uNumPoints = m_xPoints.GetCount();
    OnChanged();
}

template <class T>
void Tolva_Spline<T>::RemovePoint(unsigned int uIndex)
{
    if (!m_xPoints.RemoveIndex(uIndex))
        return;
    m_uNumPoints = m_xPoints.GetCount();
    OnChanged();
}

// ---------------------------------------------------------------------------
// Queries

template <class T>
float Tolva_Spline<T>::GetSectionFromDistance(float fDistance, unsigned int& ruSection) const
{
    ruSection = 0;
    float const fTotal = GetLength();
    // NaN clamps to the start.
    float const fClamped = fDistance > 0.0f ? (fDistance < fTotal ? fDistance : fTotal) : 0.0f;
    if (m_uNumPoints < 2)
        return fClamped;
    unsigned int const uLastSection = m_uNumPoints - 2;
    unsigned int uSection = 0;
    // The strict comparison puts a distance exactly on a point into the section that ends there.
    // With points at 0, 4 and 10, distance 4 gives section 0 and 7 gives section 1. The bound
    // keeps uSection + 1 a valid point.
    while (uSection < uLastSection && fClamped > m_xPoints[uSection + 1].m_fDistance)
        ++uSection;
    ruSection = uSection;
    return fClamped;
}

template <class T>
float Tolva_Spline<T>::GetLerpAndSectionFromDistance(float fDistance, float& rfT, unsigned int& ruSection) const
{
    float const fClamped = GetSectionFromDistance(fDistance, ruSection);
    rfT = 0.0f;
    if (m_uNumPoints < 2)
        return fClamped;
    float const d0 = m_xPoints[ruSection].m_fDistance;
    float const d1 = m_xPoints[ruSection + 1].m_fDistance;
    // Points in the same place make a section of no length, where t stays 0 instead of dividing by
    // zero. Between points at 4 and 10, distance 7 gives 3 / 6 = 0.5.
    if (d1 - d0 > 0.0f && fClamped > d0)
        rfT = (fClamped - d0) / (d1 - d0);
    return fClamped;
}

template <class T>
void Tolva_Spline<T>::GetPositionInSection(unsigned int uSection, float fT, T& rxPosition) const
{
    // No section starts at the last point, so the answer is that point itself, or a default value
    // for an empty spline.
    if (uSection + 1 >= m_uNumPoints)
    {
        rxPosition = m_uNumPoints ? m_xPoints[m_uNumPoints - 1].m_xPosition : T();
        return;
    }
    Point const& P0 = m_xPoints[uSection];
    Point const& P1 = m_xPoints[uSection + 1];
    if (P0.m_uFlags & Point::FLAG_STRAIGHT)
    {
        rxPosition = P0.m_xPosition + (P1.m_xPosition - P0.m_xPosition) * fT;
        return;
    }
    Tolva_Spline_Local::Basis const xBasis(fT);
    rxPosition = P0.m_xPosition * xBasis.h00 + P0.m_xOutTangent * xBasis.h10 + P1.m_xPosition * xBasis.h01 +
                 P1.m_xInTangent * xBasis.h11;
}

// The result is the rate of change over fT, not a unit vector. On a curved section fT = 0 gives
// the out tangent of the first point and fT = 1 the in tangent of the second.
template <class T>
void Tolva_Spline<T>::GetTangentInSection(unsigned int uSection, float fT, T& rxTangent) const
{
    if (uSection + 1 >= m_uNumPoints)
    {
        rxTangent = T();
        return;
    }
    Point const& P0 = m_xPoints[uSection];
    Point const& P1 = m_xPoints[uSection + 1];
    if (P0.m_uFlags & Point::FLAG_STRAIGHT)
    {
        rxTangent = P1.m_xPosition - P0.m_xPosition;
        return;
    }
    // Derivatives of the Hermite basis.
    float const t2 = fT * fT;
    rxTangent = P0.m_xPosition * (6.0f * t2 - 6.0f * fT) + P0.m_xOutTangent * (3.0f * t2 - 4.0f * fT + 1.0f) +
                P1.m_xPosition * (-6.0f * t2 + 6.0f * fT) + P1.m_xInTangent * (3.0f * t2 - 2.0f * fT);
}

template <class T>
float Tolva_Spline<T>::GetPositionFromDistance(float fDistance, T& rxPosition) const
{
    float fT = 0.0f;
    unsigned int uSection = 0;
    float const fClamped = GetLerpAndSectionFromDistance(fDistance, fT, uSection);
    if (m_uNumPoints < 2)
        rxPosition = m_uNumPoints ? m_xPoints[0].m_xPosition : T();
    else
        GetPositionInSection(uSection, fT, rxPosition);
    // The distance actually used: less than the one asked for means that the end was reached.
    return fClamped;
}

template <class T>
float Tolva_Spline<T>::GetTangentFromDistance(float fDistance, T& rxTangent) const
{
    float fT = 0.0f;
    unsigned int uSection = 0;
    float const fClamped = GetLerpAndSectionFromDistance(fDistance, fT, uSection);
    GetTangentInSection(uSection, fT, rxTangent);
    return fClamped;
}

// ---------------------------------------------------------------------------
// Records

template <class T>
void Tolva_Spline<T>::WriteSplineRecord(Tolva_Chunk_Stream& rxStream) const
{
    // This order is the record layout and has to match ReadSplineRecord value for value. Reading
    // refuses any version but kuRecordVersion.
    rxStream << kuRecordVersion << m_uNumPoints;
    for (unsigned int u = 0; u < m_uNumPoints; ++u)
    {
        Point const& xPoint = m_xPoints[u];
        rxStream << xPoint.m_xPosition << xPoint.m_xInTangent << xPoint.m_xOutTangent << xPoint.m_fDistance
                 << xPoint.m_uFlags;
    }
}

template <class T>
bool Tolva_Spline<T>::ReadSplineRecord(Tolva_RecordReader& rxReader)
{
    Clear();
    unsigned int uVersion = 0;
    unsigned int uCount = 0;
    if (!rxReader.Read(uVersion))
    {
        Tolva_CommandConsole::Printf("Spline: record cut short before its version");
        return false;
    }
    if (uVersion != kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Spline: unknown record version %u", uVersion);
        rxReader.Fail();
        return false;
    }
    // The count is checked against the data left before memory is reserved, so a damaged count
    // cannot ask for a huge block. 100 points need 4400 bytes.
    if (!rxReader.Read(uCount) || !rxReader.HasRoomFor(uCount, Tolva_Spline_Local::kuStoredPointSize) ||
        !m_xPoints.Reserve(uCount))
    {
        Tolva_CommandConsole::Printf("Spline: point list cut short or too long (%u points)", uCount);
        rxReader.Fail();
        return false;
    }
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Point xPoint;
        if (!rxReader.Read(xPoint.m_xPosition) || !rxReader.Read(xPoint.m_xInTangent) ||
            !rxReader.Read(xPoint.m_xOutTangent) || !rxReader.Read(xPoint.m_fDistance) ||
            !rxReader.Read(xPoint.m_uFlags))
        {
            // m_uNumPoints is still 0 here, so the points already pushed are dropped to match it.
            Clear();
            Tolva_CommandConsole::Printf("Spline: record cut short at point %u of %u", u, uCount);
            return false;
        }
        m_xPoints.PushBack(xPoint);
    }
    // Set before CalculateLengths, which loops over this count. Tangents stay as they were stored,
    // while the stored distances are replaced by measured ones.
    m_uNumPoints = m_xPoints.GetCount();
    CalculateLengths();
    return true;
}

template <class T>
bool Tolva_Spline<T>::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    // The oriented spline calls ReadSplineRecord directly instead, so that one reader covers its
    // whole record.
    Tolva_RecordReader xReader(rxStream);
    return ReadSplineRecord(xReader);
}

template <class T>
void Tolva_Spline<T>::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteSplineRecord(rxStream);
}

// The member templates are defined in this source file, so another vector type needs its own
// instantiation here, and kuStoredPointSize would have to suit it.
template class Tolva_Spline<Tolva_Vector_3>;

// ---------------------------------------------------------------------------
// Oriented spline

Tolva_Quat Tolva_Oriented_Spline::InterpolateOrientation(Tolva_Quat const& a, Tolva_Quat const& b, float fT)
{
    // A quaternion and its negative are the same rotation. The angle comes from the absolute dot
    // product, and b's weight is negated when the dot product is not positive, so the blend takes
    // the shorter way round.
    float const fDot = a.Dot(b);
    float const fCos = std::fabs(fDot);
    float fWeightA = 1.0f - fT;
    float fWeightB = fT;
    if (fCos < Tolva_Spline_Local::kfLinearBlendCosine)
    {
        // For rotations 90 degrees apart the angle here is 45 degrees, and at fT = 0.5 both
        // weights are about 0.541. The cosine limit also keeps fSin above zero.
        float const fAngle = std::acos(fCos > 1.0f ? 1.0f : fCos);
        float const fSin = std::sin(fAngle);
        fWeightA = std::sin((1.0f - fT) * fAngle) / fSin;
        fWeightB = std::sin(fT * fAngle) / fSin;
    }
    if (!(fDot > 0.0f))
        fWeightB = -fWeightB;
    Tolva_Quat xOut = a * fWeightA + b * fWeightB;
    // Linear weights give slightly less than unit length, so the result is scaled back. A zero
    // result is left as it is, since it has no length to divide by.
    float const fLength = xOut.Magnitude();
    if (fLength > 0.0f)
        xOut = xOut * (1.0f / fLength);
    return xOut;
}

Tolva_Quat Tolva_Oriented_Spline::GetPointOrientation(unsigned int uIndex) const
{
    // The list can be shorter than the points, for instance after a failed read; points without an
    // entry get a default quaternion.
    return uIndex < m_xOrientations.GetCount() ? m_xOrientations[uIndex] : Tolva_Quat();
}

float Tolva_Oriented_Spline::GetPosAndOriFromDistance(float fDistance, Tolva_Vector_3& rxPosition,
                                                     Tolva_Quat& rxOrientation) const
{
    float fT = 0.0f;
    unsigned int uSection = 0;
    float const fClamped = GetLerpAndSectionFromDistance(fDistance, fT, uSection);
    if (m_uNumPoints < 2)
    {
        rxPosition = m_uNumPoints ? m_xPoints[0].m_xPosition : Tolva_Vector_3();
        rxOrientation = GetPointOrientation(0);
        return fClamped;
    }
    GetPositionInSection(uSection, fT, rxPosition);
    rxOrientation = InterpolateOrientation(GetPointOrientation(uSection), GetPointOrientation(uSection + 1), fT);
    return fClamped;
}

void Tolva_Oriented_Spline::CopyFrom(Tolva_Oriented_Spline const* pxOther)
{
    // CopyPoints empties its target first, so a spline copied from itself would lose its points.
    if (!pxOther || pxOther == this)
        return;
    CopyPoints(*pxOther);
    m_xOrientations.Release();
    if (m_xOrientations.Reserve(pxOther->m_xOrientations.GetCount()))
        for (Tolva_Quat const& xOrientation : pxOther->m_xOrientations)
            m_xOrientations.PushBack(xOrientation);
}

void Tolva_Oriented_Spline::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The first version tells the reader whether the orientations have a header of their own; the
    // one after the spline record belongs to that header.
    rxStream << kuRecordVersion;
    WriteSplineRecord(rxStream);
    rxStream << kuOrientationListVersion << m_xOrientations.GetCount();
    for (Tolva_Quat const& xOrientation : m_xOrientations)
        rxStream << xOrientation;
}

bool Tolva_Oriented_Spline::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xReader(rxStream);
    // Released up front, so that no failure below leaves old orientations beside new points.
    m_xOrientations.Release();
    unsigned int uVersion = 0;
    if (!xReader.Read(uVersion))
    {
        Clear();
        Tolva_CommandConsole::Printf("Oriented spline: record cut short before its version");
        return false;
    }
    // ReadSplineRecord has already reported the failure and left no points. From here on a failure
    // returns false but keeps the points read.
    if (!ReadSplineRecord(xReader))
        return false;

    // Room for one orientation per point.
    m_xOrientations.Reserve(m_uNumPoints);
    // Version 0 has one orientation per point straight after the points, without a count; later
    // versions carry a list version and their own count.
    unsigned int uCount = m_uNumPoints;
    if (uVersion >= 1)
    {
        unsigned int uListVersion = 0;
        if (!xReader.Read(uListVersion))
        {
            Tolva_CommandConsole::Printf("Oriented spline: record cut short before its orientations");
            return false;
        }
        if (uListVersion != kuOrientationListVersion)
        {
            // Nothing after an unknown list can be read; the points stay.
            Tolva_CommandConsole::Printf("Oriented spline: unknown orientation list version %u", uListVersion);
            xReader.Fail();
            return false;
        }
        if (!xReader.Read(uCount) || !xReader.HasRoomFor(uCount, sizeof(Tolva_Quat)))
        {
            Tolva_CommandConsole::Printf("Oriented spline: orientation list cut short or damaged");
            xReader.Fail();
            return false;
        }
    }
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Tolva_Quat xOrientation;
        // Each orientation is read even when it is not kept below, so the stream ends up past the
        // whole list.
        if (!xReader.Read(xOrientation))
        {
            m_xOrientations.Release();
            Tolva_CommandConsole::Printf("Oriented spline: record cut short at orientation %u of %u", u, uCount);
            return false;
        }
        // The old layout keeps only what fits the space for the points.
        if (uVersion >= 1 || m_xOrientations.GetCount() < m_xOrientations.GetCapacity())
            m_xOrientations.PushBack(xOrientation);
    }
    return true;
}
