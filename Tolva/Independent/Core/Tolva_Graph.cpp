/*
 * Holds a curve over a domain in two forms: an ordered list of control points and an array of
 * evenly spaced samples. The points are the source; Update derives from them the end points, the
 * monotone tangents and the samples, in that order, because each stage reads the one before. A
 * curve read from a baked record has samples alone, and evaluation falls back to them. Records
 * pass through a Tolva_RecordReader, whose failed state tells callers to stop. The store at the
 * end keeps curves of four value types by hash, owns their nodes, and reads and writes them as one
 * record.
 */
#include "Tolva/Independent/Core/Tolva_Graph.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_ChunkBuffer_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Dummy_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_File_Stream.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>
#include <cstring>
#include <new>

namespace Tolva_Graph_Local
{
namespace
{
// Component access shared by the per-type operations.
template <class T>
struct Components;
// Each specialisation gives the component count and access by index. The last component also
// answers for larger indices, so loops must stop at kuCount.
template <>
struct Components<float>
{
    static constexpr unsigned int kuCount = 1;
    static float& At(float& v, unsigned int) { return v; }
    static float At(float const& v, unsigned int) { return v; }
};
template <>
struct Components<Tolva_Vector_2>
{
    static constexpr unsigned int kuCount = 2;
    static float& At(Tolva_Vector_2& v, unsigned int u) { return u == 0 ? v.x : v.y; }
    static float At(Tolva_Vector_2 const& v, unsigned int u) { return u == 0 ? v.x : v.y; }
};
template <>
struct Components<Tolva_Vector_3>
{
    static constexpr unsigned int kuCount = 3;
    static float& At(Tolva_Vector_3& v, unsigned int u) { return u == 0 ? v.x : (u == 1 ? v.y : v.z); }
    static float At(Tolva_Vector_3 const& v, unsigned int u) { return u == 0 ? v.x : (u == 1 ? v.y : v.z); }
};
template <>
struct Components<Tolva_RGBA>
{
    static constexpr unsigned int kuCount = 4;
    static float& At(Tolva_RGBA& v, unsigned int u) { return u == 0 ? v.r : (u == 1 ? v.g : (u == 2 ? v.b : v.a)); }
    static float At(Tolva_RGBA const& v, unsigned int u)
    {
        return u == 0 ? v.r : (u == 1 ? v.g : (u == 2 ? v.b : v.a));
    }
};

// Values are stored as their floats in component order, with no padding.
static_assert(sizeof(Tolva_Vector_2) == 8 && sizeof(Tolva_Vector_3) == 12 && sizeof(Tolva_RGBA) == 16);

constexpr float kfPi = 3.1415927f;
// Bytes of one point in the old layouts that are skipped: its value and time.
template <class T>
constexpr unsigned int kuStoredPointSize = (Components<T>::kuCount + 1) * 4;
// Bytes of the clamp data of version 10001, whatever the value type.
constexpr unsigned int kuOldClampDataSize = 12;
// From this version on a mode word follows the version word and no old point data has to be
// skipped.
constexpr unsigned int kuFirstModeVersion = 10002;

float Clamp01(float f) { return f > 0.0f ? (f < 1.0f ? f : 1.0f) : 0.0f; } // NaN gives 0
} // namespace
} // namespace Tolva_Graph_Local

// ---------------------------------------------------------------------------
// Per-type operations

template <class T>
T Tolva_Graph<T>::GetZeroElement()
{
    T xZero{};
    SetComponents(xZero, 0.0f);
    return xZero;
}

// Each component is limited on its own: (1, 5) with a minimum of (2, 2) gives (2, 5). A NaN
// component fails the comparison and stays NaN.
template <class T>
T Tolva_Graph<T>::ClampToMinimum(T const& xValue, T const& xMin)
{
    typedef Tolva_Graph_Local::Components<T> C;
    T xOut = xValue;
    for (unsigned int u = 0; u < C::kuCount; ++u)
        if (C::At(xOut, u) < C::At(xMin, u))
            C::At(xOut, u) = C::At(xMin, u);
    return xOut;
}

template <class T>
T Tolva_Graph<T>::ClampToMaximum(T const& xValue, T const& xMax)
{
    typedef Tolva_Graph_Local::Components<T> C;
    T xOut = xValue;
    for (unsigned int u = 0; u < C::kuCount; ++u)
        if (C::At(xOut, u) > C::At(xMax, u))
            C::At(xOut, u) = C::At(xMax, u);
    return xOut;
}

template <class T>
void Tolva_Graph<T>::SetComponents(T& rxValue, float fValue)
{
    typedef Tolva_Graph_Local::Components<T> C;
    for (unsigned int u = 0; u < C::kuCount; ++u)
        C::At(rxValue, u) = fValue;
}

// All components weigh the same, so for RGBA the alpha counts as much as a colour.
template <class T>
float Tolva_Graph<T>::GetComponentAverage(T const& xValue)
{
    typedef Tolva_Graph_Local::Components<T> C;
    float fSum = 0.0f;
    for (unsigned int u = 0; u < C::kuCount; ++u)
        fSum += C::At(xValue, u);
    return C::kuCount == 1 ? fSum : fSum / static_cast<float>(C::kuCount);
}

// The result is built in a local value, so rxOut may be the same object as a or b.
template <class T>
void Tolva_Graph<T>::GetComponentWiseMin(T const& a, T const& b, T& rxOut)
{
    typedef Tolva_Graph_Local::Components<T> C;
    T xOut = a;
    for (unsigned int u = 0; u < C::kuCount; ++u)
        C::At(xOut, u) = C::At(b, u) < C::At(a, u) ? C::At(b, u) : C::At(a, u);
    rxOut = xOut;
}

template <class T>
void Tolva_Graph<T>::GetComponentWiseMax(T const& a, T const& b, T& rxOut)
{
    typedef Tolva_Graph_Local::Components<T> C;
    T xOut = a;
    for (unsigned int u = 0; u < C::kuCount; ++u)
        C::At(xOut, u) = C::At(b, u) > C::At(a, u) ? C::At(b, u) : C::At(a, u);
    rxOut = xOut;
}

// ---------------------------------------------------------------------------
// Storage

template <class T>
Tolva_Graph<T>::Tolva_Graph(char const*& rpcBuffer, unsigned int uSize)
{
    Tolva_Chunk_ChunkBuffer_Stream xStream(rpcBuffer, uSize);
    ReadFromChunkStream(xStream);
}

template <class T>
Tolva_Graph<T>::~Tolva_Graph()
{
    FreeSamples();
    FreeSourceData();
}

// Makes the holder of points and clamp data on first need. False means there was no memory, and
// then m_pxSourceData is still null. New clamp bounds start at zero.
template <class T>
bool Tolva_Graph<T>::EnsureSourceData()
{
    if (!m_pxSourceData)
    {
        m_pxSourceData = new (std::nothrow) Tolva_Graph_Source_Data<T>();
        if (m_pxSourceData)
        {
            m_pxSourceData->m_xClampMin = GetZeroElement();
            m_pxSourceData->m_xClampMax = GetZeroElement();
        }
    }
    return m_pxSourceData != nullptr;
}

template <class T>
void Tolva_Graph<T>::DeleteControlPoints()
{
    if (m_pxSourceData)
    {
        Tolva_Graph_Point<T>* pxPoint = m_pxSourceData->m_pxFirstPoint;
        while (pxPoint)
        {
            // The link is read before the point that holds it is deleted.
            Tolva_Graph_Point<T>* pxNext = pxPoint->m_pxNext;
            delete pxPoint;
            pxPoint = pxNext;
        }
        m_pxSourceData->m_pxFirstPoint = nullptr;
    }
    // Tangents are stored by point position, so they mean nothing once the points are gone.
    InvalidateComputedTangents();
}

template <class T>
void Tolva_Graph<T>::FreeSourceData()
{
    // The points go first, because the list can only be reached through the source data.
    DeleteControlPoints();
    delete m_pxSourceData;
    m_pxSourceData = nullptr;
}

template <class T>
void Tolva_Graph<T>::InvalidateComputedTangents()
{
    delete[] m_pxComputedTangents;
    m_pxComputedTangents = nullptr;
}

template <class T>
void Tolva_Graph<T>::FreeSamples()
{
    delete[] m_pxDiscreteSamples;
    m_pxDiscreteSamples = nullptr;
    m_uNumDiscreteSamples = 0;
}

// Replaces the samples by uCount zeros. On failure the old samples are gone and the count is 0, so
// the count never exceeds the array. A count of 0 succeeds with a null array.
template <class T>
bool Tolva_Graph<T>::AllocateSamples(unsigned int uCount)
{
    FreeSamples();
    if (!uCount)
        return true;
    m_pxDiscreteSamples = new (std::nothrow) T[uCount];
    if (!m_pxDiscreteSamples)
        return false;
    for (unsigned int u = 0; u < uCount; ++u)
        m_pxDiscreteSamples[u] = GetZeroElement();
    m_uNumDiscreteSamples = uCount;
    return true;
}

// Builds a straight line from (x0, y0) to (x1, y1) with one extra point beyond each end. The
// arguments y0 and y1 must not refer to this curve's own points or samples, which are freed before
// they are read. The interpolation type is kept.
template <class T>
void Tolva_Graph<T>::Initialise(unsigned int uSamples, T const& y0, T const& y1, float x0, float x1)
{
    FreeSamples();
    FreeSourceData();
    m_fDomainMin = x0;
    m_fDomainMax = x1;
    if (!EnsureSourceData())
        return;
    // The extra points carry the line on by one domain width: from (0, 2) to (1, 5) they are (-1,
    // -1) and (2, 8). They give the Catmull-Rom curve its outer neighbours.
    AddPointInternal(y0 * 2.0f - y1, 2.0f * x0 - x1);
    AddPointInternal(y0, x0);
    AddPointInternal(y1, x1);
    AddPointInternal(y1 * 2.0f - y0, 2.0f * x1 - x0);
    ReCalculateEndPoints();
    ComputeMonotoneCubicTangents();
    // The samples come last, since they are evaluated from the points and tangents above.
    AllocateSamples(uSamples);
    ReCalculateDiscreteSamples();
}

template <class T>
void Tolva_Graph<T>::CopyFrom(Tolva_Graph const& xOther)
{
    // A copy onto itself would free the data it is about to read.
    if (this == &xOther)
        return;
    FreeSamples();
    FreeSourceData();
    m_fDomainMin = xOther.m_fDomainMin;
    m_fDomainMax = xOther.m_fDomainMax;
    m_iInterpolationType = xOther.m_iInterpolationType;
    if (xOther.m_pxSourceData && EnsureSourceData())
    {
        m_pxSourceData->m_xClampMin = xOther.m_pxSourceData->m_xClampMin;
        m_pxSourceData->m_xClampMax = xOther.m_pxSourceData->m_xClampMax;
        m_pxSourceData->m_uClampFlags = xOther.m_pxSourceData->m_uClampFlags;
        // Points are added in list order, and one of equal time goes behind those already there,
        // so the copy has the same order.
        for (Tolva_Graph_Point<T> const* pxPoint = xOther.GetControlPoints(); pxPoint; pxPoint = pxPoint->m_pxNext)
            AddPointInternal(pxPoint->m_xValue, pxPoint->m_fTime);
    }
    // A count of 0 also succeeds but leaves no array to copy into, hence the second test.
    if (AllocateSamples(xOther.m_uNumDiscreteSamples) && m_uNumDiscreteSamples)
        std::memcpy(static_cast<void*>(m_pxDiscreteSamples), xOther.m_pxDiscreteSamples,
                    sizeof(T) * m_uNumDiscreteSamples);
    // The copy evaluates like the original: its tangents are the same.
    ComputeMonotoneCubicTangents();
}

// ---------------------------------------------------------------------------
// Points

template <class T>
unsigned int Tolva_Graph<T>::GetNumberOfSplinePoints() const
{
    unsigned int uCount = 0;
    for (Tolva_Graph_Point<T> const* pxPoint = GetControlPoints(); pxPoint; pxPoint = pxPoint->m_pxNext)
        ++uCount;
    return uCount;
}

// Walks back to the start of the list, so the cost grows with the position. The index is the one
// ComputeMonotoneCubicTangents uses for its array. The point must not be null.
template <class T>
unsigned int Tolva_Graph<T>::GetPointIndex(Tolva_Graph_Point<T> const* pxPoint) const
{
    unsigned int uIndex = 0;
    for (; pxPoint->m_pxPrevious; pxPoint = pxPoint->m_pxPrevious)
        ++uIndex;
    return uIndex;
}

// Links a new point into the list and nothing more: the end values and tangents are left as they
// were, so callers refresh them when they have finished adding. Null means no source data or no
// memory.
template <class T>
Tolva_Graph_Point<T>* Tolva_Graph<T>::AddPointInternal(T const& xValue, float fTime)
{
    if (!m_pxSourceData)
        return nullptr;
    Tolva_Graph_Point<T>* pxNew = new (std::nothrow) Tolva_Graph_Point<T>();
    if (!pxNew)
        return nullptr;
    pxNew->m_xValue = xValue;
    pxNew->m_fTime = fTime;
    Tolva_Graph_Point<T>* pxAfter = m_pxSourceData->m_pxFirstPoint;
    if (!pxAfter)
    {
        m_pxSourceData->m_pxFirstPoint = pxNew;
        return pxNew;
    }
    // After the last point whose time is not above the new one; never before
    // the first point.
    while (pxAfter->m_pxNext && pxAfter->m_pxNext->m_fTime <= fTime)
        pxAfter = pxAfter->m_pxNext;
    // The new point takes over the old link before pxAfter is pointed at it; the other way round
    // the rest of the list would be lost.
    pxNew->m_pxPrevious = pxAfter;
    pxNew->m_pxNext = pxAfter->m_pxNext;
    if (pxAfter->m_pxNext)
        pxAfter->m_pxNext->m_pxPrevious = pxNew;
    pxAfter->m_pxNext = pxNew;
    return pxNew;
}

// Does not check that the point belongs to this curve, nor refresh what depends on it; RemovePoint
// does both.
template <class T>
void Tolva_Graph<T>::RemovePointInternal(Tolva_Graph_Point<T>* pxPoint)
{
    if (pxPoint->m_pxPrevious)
        pxPoint->m_pxPrevious->m_pxNext = pxPoint->m_pxNext;
    else
        m_pxSourceData->m_pxFirstPoint = pxPoint->m_pxNext;
    if (pxPoint->m_pxNext)
        pxPoint->m_pxNext->m_pxPrevious = pxPoint->m_pxPrevious;
    delete pxPoint;
}

template <class T>
Tolva_Graph_Point<T>* Tolva_Graph<T>::AddPoint(T const& xValue, float fTime)
{
    // A NaN time compares false with every other time, so it has no place in the order.
    if (std::isnan(fTime) || !EnsureSourceData())
        return nullptr;
    Tolva_Graph_Point<T>* pxNew = AddPointInternal(xValue, fTime);
    // The outermost points get their values from their neighbours, so a point added behind all
    // others becomes the end point and loses the value it was given once there are three points.
    // The discrete samples are not refreshed here.
    ReCalculateEndPoints();
    ComputeMonotoneCubicTangents();
    return pxNew;
}

// On success the point is deleted and the caller's pointer must not be used again. As in AddPoint,
// the samples keep their old values until they are recalculated.
template <class T>
bool Tolva_Graph<T>::RemovePoint(Tolva_Graph_Point<T>* pxPoint)
{
    if (!pxPoint)
        return false;
    unsigned int uIndex = 0;
    unsigned int uCount = 0;
    bool bFound = false;
    // The walk goes on after the match because the test below needs the full count.
    for (Tolva_Graph_Point<T> const* pxWalk = GetControlPoints(); pxWalk; pxWalk = pxWalk->m_pxNext, ++uCount)
    {
        if (pxWalk == pxPoint)
        {
            uIndex = uCount;
            bFound = true;
        }
    }
    // The end points and their neighbours define the extrapolation.
    if (!bFound || uIndex < 2 || uIndex + 2 >= uCount)
        return false;
    RemovePointInternal(pxPoint);
    ReCalculateEndPoints();
    ComputeMonotoneCubicTangents();
    return true;
}

// Sets the first and last values so that the curve runs on in a straight line: with 2 and 5 in
// second and third place, the first becomes 2 * 2 - 5 = -1. Times are left alone, and fewer than
// three points are left as they are.
template <class T>
void Tolva_Graph<T>::ReCalculateEndPoints()
{
    Tolva_Graph_Point<T>* pxFirst = GetControlPoints();
    if (!pxFirst || !pxFirst->m_pxNext || !pxFirst->m_pxNext->m_pxNext)
        return;
    Tolva_Graph_Point<T>* pxLast = pxFirst;
    while (pxLast->m_pxNext)
        pxLast = pxLast->m_pxNext;
    pxFirst->m_xValue = pxFirst->m_pxNext->m_xValue * 2.0f - pxFirst->m_pxNext->m_pxNext->m_xValue;
    pxLast->m_xValue = pxLast->m_pxPrevious->m_xValue * 2.0f - pxLast->m_pxPrevious->m_pxPrevious->m_xValue;
}

// Rebuilds one slope per control point, in value per unit of time, limited so that the curve does
// not overshoot between points. It first takes the mean slope of the neighbouring segments, then
// goes over the segments and limits it. For other interpolation types the array stays null. Must
// run again after each change to the points or the type, as InterpolateValue indexes the array by
// point position.
template <class T>
void Tolva_Graph<T>::ComputeMonotoneCubicTangents()
{
    typedef Tolva_Graph_Local::Components<T> C;
    InvalidateComputedTangents();
    if (m_iInterpolationType != INTERPOLATION_MONOTONE_CUBIC)
        return;
    unsigned int const uCount = GetNumberOfSplinePoints();
    // There is one secant fewer than there are points, and the end tangents need at least one.
    if (uCount < 2)
        return;

    T* pxValues = new (std::nothrow) T[uCount];
    float* pfTimes = new (std::nothrow) float[uCount];
    float* pfSecants = new (std::nothrow) float[uCount - 1];
    T* pxTangents = new (std::nothrow) T[uCount];
    if (!pxValues || !pfTimes || !pfSecants || !pxTangents)
    {
        // Without tangents the curve evaluates as linear.
        delete[] pxValues;
        delete[] pfTimes;
        delete[] pfSecants;
        delete[] pxTangents;
        return;
    }
    unsigned int uPoint = 0;
    for (Tolva_Graph_Point<T> const* pxPoint = GetControlPoints(); pxPoint; pxPoint = pxPoint->m_pxNext, ++uPoint)
    {
        pxValues[uPoint] = pxPoint->m_xValue;
        pfTimes[uPoint] = pxPoint->m_fTime;
    }

    // Each component is its own monotone curve.
    for (unsigned int c = 0; c < C::kuCount; ++c)
    {
        for (unsigned int k = 0; k + 1 < uCount; ++k)
        {
            float const fSpan = pfTimes[k + 1] - pfTimes[k];
            // Points at the same time would divide by 0; their secant of 0 marks the segment as
            // flat for the pass below.
            pfSecants[k] = fSpan > 0.0f ? (C::At(pxValues[k + 1], c) - C::At(pxValues[k], c)) / fSpan : 0.0f;
        }
        // An end point has a segment on one side only and takes that segment's slope.
        C::At(pxTangents[0], c) = pfSecants[0];
        for (unsigned int k = 1; k + 1 < uCount; ++k)
            C::At(pxTangents[k], c) = (pfSecants[k - 1] + pfSecants[k]) * 0.5f;
        C::At(pxTangents[uCount - 1], c) = pfSecants[uCount - 2];

        float fPreviousBeta = 0.0f;
        bool bPreviousFlat = false;
        for (unsigned int k = 0; k + 1 < uCount; ++k)
        {
            float& rfM0 = C::At(pxTangents[k], c);
            float& rfM1 = C::At(pxTangents[k + 1], c);
            // A segment without height (or without width) is flat: it must
            // not move, so its tangents are 0.
            if (C::At(pxValues[k], c) == C::At(pxValues[k + 1], c) || pfSecants[k] == 0.0f)
            {
                rfM0 = 0.0f;
                rfM1 = 0.0f;
                fPreviousBeta = 0.0f;
                bPreviousFlat = true;
                continue;
            }
            if (bPreviousFlat)
            {
                bPreviousFlat = false;
                continue;
            }
            // Flat segments were sent off above, so the secant is not 0 here.
            float const fAlpha = rfM0 / pfSecants[k];
            float const fBeta = rfM1 / pfSecants[k];
            // Opposite signs mean the slope turns at this point, so it is a peak or a dip and gets
            // tangent 0. With values 0, 4, 3 at times 0, 1, 2 the secants are 4 and -1 and the
            // middle tangent 1.5; the ratios are 0.375 and -1.5, so the tangent becomes 0.
            if (fPreviousBeta * fAlpha < 0.0f)
                rfM0 = 0.0f;
            else
            {
                // A tangent may be at most three times the segment's secant. With values 0, 1, 10
                // at times 0, 1, 2 the middle tangent starts at 5 and is cut to 3 by the first
                // segment, whose secant is 1.
                rfM0 = pfSecants[k] * (fAlpha < 3.0f ? fAlpha : 3.0f);
                rfM1 = pfSecants[k] * (fBeta < 3.0f ? fBeta : 3.0f);
            }
            fPreviousBeta = fBeta;
        }
    }
    delete[] pxValues;
    delete[] pfTimes;
    delete[] pfSecants;
    // Stored only when complete, so a non-null array has an entry for each point.
    m_pxComputedTangents = pxTangents;
}

// ---------------------------------------------------------------------------
// Evaluation

template <class T>
T Tolva_Graph<T>::ClampValue(T const& xValue) const
{
    if (!m_pxSourceData)
        return xValue;
    T xOut = xValue;
    if (m_pxSourceData->m_uClampFlags & CLAMP_TO_MINIMUM)
        xOut = ClampToMinimum(xOut, m_pxSourceData->m_xClampMin);
    if (m_pxSourceData->m_uClampFlags & CLAMP_TO_MAXIMUM)
        xOut = ClampToMaximum(xOut, m_pxSourceData->m_xClampMax);
    return xOut;
}

// Evaluates the segment that starts at pxPoint, which must have a next point. fX may lie outside
// the segment; f is then below 0 or above 1 and the formula is carried on. An unknown type gives
// zero.
template <class T>
T Tolva_Graph<T>::InterpolateValue(Tolva_Graph_Point<T> const* pxPoint, float fX, int iType) const
{
    Tolva_Graph_Point<T> const* pxNext = pxPoint->m_pxNext;
    T const& P = pxPoint->m_xValue;
    T const& Q = pxNext->m_xValue;
    float const fSpan = pxNext->m_fTime - pxPoint->m_fTime;
    // Points at one time have no segment between them: take the first.
    float const f = fSpan > 0.0f ? (fX - pxPoint->m_fTime) / fSpan : 0.0f;

    switch (iType)
    {
    case INTERPOLATION_CATMULL_ROM:
        // Needs a neighbour on both sides and falls back to the straight line without one. The
        // spacing of the times plays no part: the formula uses the four values only. It gives P at
        // f = 0 and Q at f = 1.
        if (pxPoint->m_pxPrevious && pxNext->m_pxNext)
        {
            T const& p0 = pxPoint->m_pxPrevious->m_xValue;
            T const& p3 = pxNext->m_pxNext->m_xValue;
            float const f2 = f * f;
            float const f3 = f2 * f;
            return P + ((Q - p0) * f + (p0 * 2.0f - P * 5.0f + Q * 4.0f - p3) * f2 +
                        (P * 3.0f - p0 - Q * 3.0f + p3) * f3) *
                           0.5f;
        }
        return P * (1.0f - f) + Q * f;
    case INTERPOLATION_LINEAR:
        return P * (1.0f - f) + Q * f;
    case INTERPOLATION_COSINE:
    {
        // Eases in and out: f = 0.25 gives a weight of about 0.146, while f = 0.5 stays 0.5.
        float const fC = (1.0f - std::cos(f * Tolva_Graph_Local::kfPi)) * 0.5f;
        return P * (1.0f - fC) + Q * fC;
    }
    case INTERPOLATION_MONOTONE_CUBIC:
        if (m_pxComputedTangents)
        {
            unsigned int const uIndex = GetPointIndex(pxPoint);
            T const& m0 = m_pxComputedTangents[uIndex];
            T const& m1 = m_pxComputedTangents[uIndex + 1];
            // A cubic that meets P and Q with slopes m0 and m1. The tangents are per unit of time,
            // so fSpan scales them to the segment's 0 to 1 range.
            return P + ((P - Q) * ((2.0f * f - 3.0f) * f) + ((m0 + m1) * f - m0) * ((f - 1.0f) * fSpan)) * f;
        }
        return P * (1.0f - f) + Q * f;
    default:
        return GetZeroElement();
    }
}

// Takes fX in domain units. Without control points the samples answer instead.
template <class T>
T Tolva_Graph<T>::GetValueAtTime(float fX) const
{
    Tolva_Graph_Point<T> const* pxPoint = GetControlPoints();
    if (!pxPoint)
        return GetValueAtTime_Discrete(fX);
    // The strict comparison ends the walk on the segment before a point whose time equals fX; that
    // segment gives the point's value at f = 1. An fX before the first point also uses the first
    // segment.
    while (pxPoint->m_pxNext && pxPoint->m_pxNext->m_fTime < fX)
        pxPoint = pxPoint->m_pxNext;
    // A lone point, or an fX beyond the last point, gives that point's value as it is stored.
    if (!pxPoint->m_pxNext)
        return pxPoint->m_xValue;
    return ClampValue(InterpolateValue(pxPoint, fX, m_iInterpolationType));
}

template <class T>
T Tolva_Graph<T>::GetValueAtTime_Discrete(float fX) const
{
    unsigned int const uCount = m_uNumDiscreteSamples;
    if (!uCount)
        return GetZeroElement();
    float const fLast = static_cast<float>(uCount - 1);
    // The place among the samples: with a domain of 0 to 10 and 11 samples, fX = 2.5 gives 2.5,
    // halfway between samples 2 and 3.
    float const fG = (fX - m_fDomainMin) / (m_fDomainMax - m_fDomainMin) * fLast;
    // Ranges are tested before the index is truncated: an empty domain gives
    // NaN or infinities, which have no integer.
    if (!(fG > -1.0f))
        return m_pxDiscreteSamples[0];
    if (fG >= fLast)
        return m_pxDiscreteSamples[uCount - 1];
    // Below the last index, so the sample at uIndex + 1 exists. Between -1 and 0 the index
    // truncates to 0 and the fraction is negative, which carries the first segment on backwards.
    unsigned int const uIndex = static_cast<unsigned int>(static_cast<int>(fG));
    float const fFraction = fG - static_cast<float>(uIndex);
    return m_pxDiscreteSamples[uIndex] * (1.0f - fFraction) + m_pxDiscreteSamples[uIndex + 1] * fFraction;
}

template <class T>
void Tolva_Graph<T>::GetDiscreteIndexAndScale(float fX, unsigned int& ruIndex, float& rfScale) const
{
    float const fG =
        Tolva_Graph_Local::Clamp01(fX) * static_cast<float>(m_uNumDiscreteSamples ? m_uNumDiscreteSamples - 1 : 0);
    ruIndex = static_cast<unsigned int>(fG);
    rfScale = fG - static_cast<float>(ruIndex);
}

template <class T>
T Tolva_Graph<T>::GetDiscreteValueByIndexAndScale(unsigned int uIndex, float fScale) const
{
    if (!m_uNumDiscreteSamples)
        return GetZeroElement();
    // The last index has no right-hand neighbour to blend with, so its sample is returned whatever
    // the scale.
    if (uIndex + 1 >= m_uNumDiscreteSamples)
        return m_pxDiscreteSamples[m_uNumDiscreteSamples - 1];
    return m_pxDiscreteSamples[uIndex] * (1.0f - fScale) + m_pxDiscreteSamples[uIndex + 1] * fScale;
}

template <class T>
T Tolva_Graph<T>::GetDiscreteSample(unsigned int uIndex) const
{
    return uIndex < m_uNumDiscreteSamples ? m_pxDiscreteSamples[uIndex] : GetZeroElement();
}

// The time in the domain that belongs to a sample: with a domain of 2 to 4 and 5 samples, index 1
// gives 2.5. Both ends are returned exactly, free of rounding, and the tests for them also keep a
// count of 0 or 1 away from the division.
template <class T>
float Tolva_Graph<T>::GetSampleParameter(unsigned int uIndex) const
{
    if (uIndex == 0 || m_fDomainMin == m_fDomainMax)
        return m_fDomainMin;
    if (uIndex + 1 >= m_uNumDiscreteSamples)
        return m_fDomainMax;
    float const fU = static_cast<float>(uIndex) / static_cast<float>(m_uNumDiscreteSamples - 1);
    return m_fDomainMin * (1.0f - fU) + m_fDomainMax * fU;
}

template <class T>
void Tolva_Graph<T>::ReCalculateDiscreteSamples()
{
    // A baked curve has no points to evaluate; its samples are the only data and must not be
    // overwritten.
    if (!GetControlPoints() || !m_uNumDiscreteSamples)
        return;
    // A single sample is taken at time 0, wherever the domain starts.
    if (m_uNumDiscreteSamples == 1)
    {
        m_pxDiscreteSamples[0] = GetValueAtTime(0.0f);
        return;
    }
    for (unsigned int u = 0; u < m_uNumDiscreteSamples; ++u)
        m_pxDiscreteSamples[u] = GetValueAtTime(GetSampleParameter(u));
}

// The mean by trapezoids: the first and last samples weigh half. Samples 0, 2, 4 sum to 2 + 2 and,
// over 2 segments, give 2.
template <class T>
T Tolva_Graph<T>::GetAverageValue() const
{
    if (!m_uNumDiscreteSamples)
        return GetZeroElement();
    if (m_uNumDiscreteSamples == 1)
        return m_pxDiscreteSamples[0];
    T xSum = (m_pxDiscreteSamples[0] + m_pxDiscreteSamples[m_uNumDiscreteSamples - 1]) * 0.5f;
    for (unsigned int u = 1; u + 1 < m_uNumDiscreteSamples; ++u)
        xSum = xSum + m_pxDiscreteSamples[u];
    return xSum * (1.0f / static_cast<float>(m_uNumDiscreteSamples - 1));
}

namespace Tolva_Graph_Local
{
namespace
{
// The last sample index at or before parameter fX (0 to 1).
unsigned int LastIndexAt(float fX, unsigned int uCount)
{
    float const fK = Clamp01(fX) * static_cast<float>(uCount - 1);
    return static_cast<unsigned int>(fK);
}
} // namespace
} // namespace Tolva_Graph_Local

// The samples from the first up to parameter fX, and the value interpolated
// at fX when it falls short of the end, folded into one value by combine.
template <class T>
template <class Combine>
T Tolva_Graph<T>::FoldDiscreteValuesUpTo(float fX, Combine combine) const
{
    if (!m_uNumDiscreteSamples)
        return GetZeroElement();
    unsigned int const uLast = Tolva_Graph_Local::LastIndexAt(fX, m_uNumDiscreteSamples);
    T xFolded = m_pxDiscreteSamples[0];
    for (unsigned int u = 1; u <= uLast; ++u)
        xFolded = combine(xFolded, m_pxDiscreteSamples[u]);
    // At 1 and above the loop has already taken the last sample. Below it the curve between
    // samples counts too: samples 1, 5, 2 at 0.75 fold 1, 5 and then the interpolated 3.5.
    if (fX < 1.0f)
    {
        unsigned int uIndex = 0;
        float fScale = 0.0f;
        GetDiscreteIndexAndScale(fX, uIndex, fScale);
        xFolded = combine(xFolded, GetDiscreteValueByIndexAndScale(uIndex, fScale));
    }
    return xFolded;
}

// Each component finds its own minimum, so the result need not be a value the curve ever has: (1,
// 4) and (3, 2) give (1, 2).
template <class T>
T Tolva_Graph<T>::GetMinDiscreteValue(float fX) const
{
    return FoldDiscreteValuesUpTo(fX, [](T const& a, T const& b) {
        T xOut;
        GetComponentWiseMin(a, b, xOut);
        return xOut;
    });
}

template <class T>
T Tolva_Graph<T>::GetMaxDiscreteValue(float fX) const
{
    return FoldDiscreteValuesUpTo(fX, [](T const& a, T const& b) {
        T xOut;
        GetComponentWiseMax(a, b, xOut);
        return xOut;
    });
}

// The averaged folds keep whole samples: the one whose component average is
// lowest (highest), the earliest of equals.
template <class T>
T Tolva_Graph<T>::GetMinAveragedComponentDiscreteValue(float fX) const
{
    return FoldDiscreteValuesUpTo(
        fX, [](T const& a, T const& b) { return GetComponentAverage(b) < GetComponentAverage(a) ? b : a; });
}

template <class T>
T Tolva_Graph<T>::GetMaxAveragedComponentDiscreteValue(float fX) const
{
    return FoldDiscreteValuesUpTo(
        fX, [](T const& a, T const& b) { return GetComponentAverage(b) > GetComponentAverage(a) ? b : a; });
}

// The area under the samples from the domain's start to fX, which is in domain units. Beyond the
// domain's end it stays at the full area, except that a lone sample counts as a constant without
// an end. An empty or reversed domain gives zero.
template <class T>
T Tolva_Graph<T>::GetAreaUnderGraph(float fX) const
{
    unsigned int const uCount = m_uNumDiscreteSamples;
    if (!uCount)
        return GetZeroElement();
    if (uCount == 1)
        return m_pxDiscreteSamples[0] * (fX - m_fDomainMin);
    float const fStep = (m_fDomainMax - m_fDomainMin) / static_cast<float>(uCount - 1);
    T xSum = GetZeroElement();
    if (!(fStep > 0.0f))
        return xSum;
    for (unsigned int u = 0; u + 1 < uCount; ++u)
    {
        float const fStart = m_fDomainMin + static_cast<float>(u) * fStep;
        float const fEnd = m_fDomainMin + static_cast<float>(u + 1) * fStep;
        T const& s0 = m_pxDiscreteSamples[u];
        T const& s1 = m_pxDiscreteSamples[u + 1];
        if (fEnd <= fX)
        {
            xSum = xSum + (s0 + s1) * (0.5f * fStep);
            continue;
        }
        if (fX > fStart)
        {
            // The trapezoid up to fX under the straight line between the samples.
            float const fW = fX - fStart;
            // The mean height of the cut segment is its height at half of fW. With a domain of 0
            // to 2, samples 0, 2, 4 and fX = 1.5, the first segment adds 1 and this one 2.5 * 0.5
            // = 1.25, in all 2.25.
            xSum = xSum + (s0 + (s1 - s0) * (0.5f * fW / fStep)) * fW;
        }
        // Segments rise in time, so none after this one starts before fX.
        break;
    }
    return xSum;
}

// Turns each sample into the area up to its own place. The control points are not changed, so a
// later recalculation from them brings the plain values back.
template <class T>
void Tolva_Graph<T>::IntegrateDiscreteSamples()
{
    if (!m_uNumDiscreteSamples)
        return;
    // Every area reads the original samples, so the results need an array of their own. Without
    // memory the samples stay as they were.
    T* pxAreas = new (std::nothrow) T[m_uNumDiscreteSamples];
    if (!pxAreas)
        return;
    for (unsigned int u = 0; u < m_uNumDiscreteSamples; ++u)
        pxAreas[u] = GetAreaUnderGraph(GetSampleParameter(u));
    delete[] m_pxDiscreteSamples;
    m_pxDiscreteSamples = pxAreas;
}

// Compares each control point, the end points included, with the value at the domain's start;
// without points it compares the samples. A curve with neither counts as constant.
template <class T>
bool Tolva_Graph<T>::IsConstant() const
{
    if (Tolva_Graph_Point<T> const* pxPoint = GetControlPoints())
    {
        T const xFirst = GetValueAtTime(m_fDomainMin);
        for (; pxPoint; pxPoint = pxPoint->m_pxNext)
            if (!(pxPoint->m_xValue == xFirst))
                return false;
        return true;
    }
    if (!m_uNumDiscreteSamples)
        return true;
    T const xFirst = GetValueAtTime_Discrete(m_fDomainMin);
    for (unsigned int u = 0; u < m_uNumDiscreteSamples; ++u)
        if (!(m_pxDiscreteSamples[u] == xFirst))
            return false;
    return true;
}

// ---------------------------------------------------------------------------
// Editing

template <class T>
void Tolva_Graph<T>::ApplyClamp()
{
    // Fewer than four points are left unclamped. The loop below passes over the first and last
    // points, whose values ReCalculateEndPoints derives.
    if (GetNumberOfSplinePoints() < 4)
        return;
    for (Tolva_Graph_Point<T>* pxPoint = GetControlPoints()->m_pxNext; pxPoint->m_pxNext; pxPoint = pxPoint->m_pxNext)
        pxPoint->m_xValue = ClampValue(pxPoint->m_xValue);
    ComputeMonotoneCubicTangents();
}

// Does nothing on a curve without source data, such as a baked one. The clamp is written into the
// points, so wider bounds set later do not bring the old values back.
template <class T>
void Tolva_Graph<T>::SetClampingValuesT(bool bUseMin, bool bUseMax, T const& xMin, T const& xMax)
{
    if (!m_pxSourceData)
        return;
    m_pxSourceData->m_uClampFlags = (bUseMin ? CLAMP_TO_MINIMUM : 0u) | (bUseMax ? CLAMP_TO_MAXIMUM : 0u);
    m_pxSourceData->m_xClampMin = xMin;
    m_pxSourceData->m_xClampMax = xMax;
    ApplyClamp();
    ReCalculateEndPoints();
    ComputeMonotoneCubicTangents();
    ReCalculateDiscreteSamples();
}

// Gives every component the same bounds, for RGBA the alpha as well.
template <class T>
void Tolva_Graph<T>::SetClampingValues(bool bUseMin, bool bUseMax, float fMin, float fMax)
{
    T xMin{};
    T xMax{};
    SetComponents(xMin, fMin);
    SetComponents(xMax, fMax);
    SetClampingValuesT(bUseMin, bUseMax, xMin, xMax);
}

// Returns false and leaves rxMin untouched when no minimum is in force, even if a bound is stored.
template <class T>
bool Tolva_Graph<T>::GetClampMin(T& rxMin) const
{
    if (!m_pxSourceData || !(m_pxSourceData->m_uClampFlags & CLAMP_TO_MINIMUM))
        return false;
    rxMin = m_pxSourceData->m_xClampMin;
    return true;
}

template <class T>
bool Tolva_Graph<T>::GetClampMax(T& rxMax) const
{
    if (!m_pxSourceData || !(m_pxSourceData->m_uClampFlags & CLAMP_TO_MAXIMUM))
        return false;
    rxMax = m_pxSourceData->m_xClampMax;
    return true;
}

// To be called after point values were changed directly. The order matters: the end points follow
// from the clamped inner points, the tangents from all points, and the samples from points and
// tangents.
template <class T>
void Tolva_Graph<T>::Update()
{
    ApplyClamp();
    ReCalculateEndPoints();
    ComputeMonotoneCubicTangents();
    ReCalculateDiscreteSamples();
}

// The type is stored unchecked. Evaluation from the points follows it at once, while the samples
// keep the old shape until they are recalculated.
template <class T>
void Tolva_Graph<T>::SetInterpolationType(int iType)
{
    m_iInterpolationType = iType;
    ComputeMonotoneCubicTangents();
}

// A curve without control points has nothing to evaluate, so a new count leaves it with zeros in
// place of its samples.
template <class T>
void Tolva_Graph<T>::SetNumDiscreteSamples(unsigned int uCount)
{
    if (uCount == m_uNumDiscreteSamples)
        return;
    AllocateSamples(uCount);
    ReCalculateDiscreteSamples();
}

template <class T>
Tolva_Graph<T>& Tolva_Graph<T>::operator*=(float fScale)
{
    // The extrapolation points keep their values.
    if (Tolva_Graph_Point<T>* pxFirst = GetControlPoints())
        for (Tolva_Graph_Point<T>* pxPoint = pxFirst->m_pxNext; pxPoint && pxPoint->m_pxNext; pxPoint = pxPoint->m_pxNext)
            pxPoint->m_xValue = pxPoint->m_xValue * fScale;
    // Scaled directly and not evaluated again, so a curve that has samples alone is scaled as
    // well.
    for (unsigned int u = 0; u < m_uNumDiscreteSamples; ++u)
        m_pxDiscreteSamples[u] = m_pxDiscreteSamples[u] * fScale;
    return *this;
}

// ---------------------------------------------------------------------------
// Records

template <class T>
T Tolva_Graph<T>::GetSampleParameterValue(unsigned int uIndex, bool bIntegrate) const
{
    return bIntegrate ? GetAreaUnderGraph(GetSampleParameter(uIndex)) : m_pxDiscreteSamples[uIndex];
}

// Writes the version, the mode and then one of two layouts. The baked one is a count and that many
// values, without domain, points or clamp data. The editable one holds everything needed to
// rebuild the curve, so its samples are given by their number only. ReadFromRecord and
// ReadEditable expect exactly this order.
template <class T>
void Tolva_Graph<T>::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, bool bBaked, bool bIntegrate) const
{
    rxStream << kuWriteVersion;
    if (bBaked)
    {
        rxStream << kuModeBaked;
        if (IsConstant())
        {
            // The area under a constant is a straight line, so two values hold it: samples of 3
            // over a domain of 0 to 10 are written as 0 and 30. The plain constant needs one
            // value.
            if (bIntegrate)
                rxStream << 2u << GetAreaUnderGraph(m_fDomainMin) << GetAreaUnderGraph(m_fDomainMax);
            else
                rxStream << 1u << GetValueAtTime(m_fDomainMin);
        }
        else if (IsLinear() && !bIntegrate)
            rxStream << 2u << GetValueAtTime(m_fDomainMin) << GetValueAtTime(m_fDomainMax);
        else
        {
            rxStream << m_uNumDiscreteSamples;
            for (unsigned int u = 0; u < m_uNumDiscreteSamples; ++u)
                rxStream << GetSampleParameterValue(u, bIntegrate);
        }
        return;
    }

    rxStream << kuModeEditable;
    rxStream << GetNumberOfSplinePoints();
    for (Tolva_Graph_Point<T> const* pxPoint = GetControlPoints(); pxPoint; pxPoint = pxPoint->m_pxNext)
        rxStream << pxPoint->m_xValue << pxPoint->m_fTime;
    if (m_pxSourceData)
        rxStream << m_pxSourceData->m_xClampMin << m_pxSourceData->m_xClampMax << m_pxSourceData->m_uClampFlags;
    else
        rxStream << GetZeroElement() << GetZeroElement() << 0u;
    rxStream << m_uNumDiscreteSamples << m_fDomainMin << m_fDomainMax << m_iInterpolationType;
}

template <class T>
bool Tolva_Graph<T>::FillInChunkBuffer(char*& rpcBuffer, unsigned int uSize, bool bBaked, bool bIntegrate) const
{
    // Measured first, so that a buffer too small is left untouched.
    Tolva_Chunk_Dummy_Stream xMeasure;
    WriteToChunkStream(xMeasure, bBaked, bIntegrate);
    if (xMeasure.GetPosition() > uSize)
        return false;
    Tolva_Chunk_ChunkBuffer_Stream xStream(rpcBuffer, uSize);
    // Must have the same arguments as the measuring pass, or the measured size would not hold.
    WriteToChunkStream(xStream, bBaked, bIntegrate);
    return true;
}

// Copies the raw samples and returns the place just behind them, where the next block can go. pDst
// needs room for GetDataBlockSize() bytes; with a size of 0 it comes back unchanged.
template <class T>
void* Tolva_Graph<T>::WriteDataBlock(void* pDst) const
{
    unsigned int const uSize = GetDataBlockSize();
    if (uSize)
        std::memcpy(pDst, m_pxDiscreteSamples, uSize);
    return static_cast<char*>(pDst) + uSize;
}

template <class T>
bool Tolva_Graph<T>::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xReader(rxStream);
    return ReadFromRecord(xReader);
}

template <class T>
bool Tolva_Graph<T>::ProcessFromFileHandle(int iFileHandle)
{
    Tolva_Chunk_File_Stream xStream(iFileHandle);
    return ReadFromChunkStream(xStream);
}

// Reads what WriteToChunkStream writes after the editable mode word. On failure, points already
// read stay in the list; ReadFromRecord, which calls this, frees them.
template <class T>
bool Tolva_Graph<T>::ReadEditable(Tolva_RecordReader& rxReader)
{
    unsigned int uPoints = 0;
    // Checked against what is left in the record before anything is allocated, so a damaged count
    // cannot start a long run of allocations.
    if (!rxReader.Read(uPoints) || !rxReader.HasRoomFor(uPoints, Tolva_Graph_Local::kuStoredPointSize<T>))
        return false;
    if (uPoints > kuMaxEditablePoints)
    {
        Tolva_CommandConsole::Printf("Value curve: editable record holds %u points (at most %u are read)", uPoints,
                                     kuMaxEditablePoints);
        return false;
    }
    if (!EnsureSourceData())
        return false;
    for (unsigned int u = 0; u < uPoints; ++u)
    {
        T xValue{};
        float fTime = 0.0f;
        if (!rxReader.Read(xValue) || !rxReader.Read(fTime))
            return false;
        // A point without a time cannot be ordered: the points would come
        // back in another order on every save and reload.
        if (std::isnan(fTime))
        {
            Tolva_CommandConsole::Printf("Value curve: editable record has a point whose time is not a number");
            return false;
        }
        AddPointInternal(xValue, fTime);
    }
    unsigned int uSamples = 0;
    int iType = 0;
    if (!rxReader.Read(m_pxSourceData->m_xClampMin) || !rxReader.Read(m_pxSourceData->m_xClampMax) ||
        !rxReader.Read(m_pxSourceData->m_uClampFlags) || !rxReader.Read(uSamples) || !rxReader.Read(m_fDomainMin) ||
        !rxReader.Read(m_fDomainMax) || !rxReader.Read(iType))
        return false;
    // The samples are not in the record, so their number cannot be checked against its length and
    // needs a limit of its own.
    if (uSamples > kuMaxEditableSamples)
    {
        Tolva_CommandConsole::Printf("Value curve: editable record asks for %u samples (at most %u)", uSamples,
                                     kuMaxEditableSamples);
        return false;
    }
    // The type comes first, because it decides whether tangents are made, and the samples last,
    // because they are evaluated with them.
    m_iInterpolationType = iType;
    ComputeMonotoneCubicTangents();
    AllocateSamples(uSamples);
    ReCalculateDiscreteSamples();
    return true;
}

// Replaces the curve by the record's. Old layouts have their points skipped and only the samples
// that follow are kept, which is also the way a baked record is read. The domain changes only with
// an editable record. On failure the curve has no points or samples and the reader is marked
// failed, so that callers do not read on from an unknown place.
template <class T>
bool Tolva_Graph<T>::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    FreeSamples();
    FreeSourceData();

    unsigned int uVersion = 0;
    bool bOk = rxReader.Read(uVersion);
    if (bOk)
    {
        unsigned long long uSkip = 0;
        unsigned int uPoints = 0;
        if (uVersion < 10000)
            uSkip = static_cast<unsigned long long>(uVersion) * Tolva_Graph_Local::kuStoredPointSize<T>;
        else if (uVersion < Tolva_Graph_Local::kuFirstModeVersion)
        {
            bOk = rxReader.Read(uPoints);
            uSkip = static_cast<unsigned long long>(uPoints) * Tolva_Graph_Local::kuStoredPointSize<T>;
            // With 4 float points this makes 32 + 12 = 44 bytes.
            if (uVersion == 10001)
                uSkip += Tolva_Graph_Local::kuOldClampDataSize;
        }
        else
        {
            unsigned int uMode = 0;
            bOk = rxReader.Read(uMode);
            // Only the current layout of the editable form is known; older
            // editable records never reached game data.
            if (bOk && uVersion == kuWriteVersion && uMode == kuModeEditable)
            {
                if (ReadEditable(rxReader))
                    return true;
                FreeSamples();
                FreeSourceData();
                Tolva_CommandConsole::Printf("Value curve: editable record cut short or damaged");
                // What follows the record cannot be found.
                rxReader.Fail();
                return false;
            }
        }
        // The size is held in 64 bits, because a 32-bit count times the point size can pass 32
        // bits; such a record is refused, not skipped by a wrapped size.
        bOk = bOk && uSkip <= 0xFFFFFFFFull && rxReader.Skip(static_cast<unsigned int>(uSkip));
    }

    unsigned int uSamples = 0;
    // The first limit keeps the byte count below from wrapping: for RGBA at most 268,435,455
    // samples. The second makes sure the record holds them before memory is asked for.
    bOk = bOk && rxReader.Read(uSamples) && uSamples <= 0xFFFFFFFFu / sizeof(T) &&
          rxReader.HasRoomFor(uSamples, sizeof(T));
    if (bOk)
    {
        unsigned int const uBytes = uSamples * static_cast<unsigned int>(sizeof(T));
        // The samples are filled as raw bytes, which relies on the value types being plain floats
        // without padding, as asserted above.
        if (AllocateSamples(uSamples))
            bOk = rxReader.ReadBytes(m_pxDiscreteSamples, uBytes);
        else
            bOk = rxReader.Skip(uBytes); // no memory: the curve stays empty, the stream in step
    }
    if (!bOk)
    {
        FreeSamples();
        Tolva_CommandConsole::Printf("Value curve: record of version %u cut short or damaged", uVersion);
        rxReader.Fail();
        return false;
    }
    return true;
}

// The member bodies are in this source, so other sources can link to these four types only. A
// further type needs its own Components specialisation as well.
template class Tolva_Graph<float>;
template class Tolva_Graph<Tolva_Vector_2>;
template class Tolva_Graph<Tolva_Vector_3>;
template class Tolva_Graph<Tolva_RGBA>;

// ---------------------------------------------------------------------------
// Graph store

namespace Tolva_Graph_Local
{
namespace
{
// Null has two meanings, told apart by the reader: still fine when there was no memory for the
// node, failed when the record was damaged.
template <class T>
Tolva_GraphStoreNode* CreateNode(Tolva_RecordReader& rxReader)
{
    Tolva_GraphStoreNode_Graph<T>* pxNode = new (std::nothrow) Tolva_GraphStoreNode_Graph<T>();
    if (!pxNode)
    {
        // Read and dropped so the stream stays in step.
        Tolva_Graph<T> xDropped;
        xDropped.ReadFromRecord(rxReader);
        return nullptr;
    }
    if (!pxNode->GetGraph().ReadFromRecord(rxReader))
    {
        delete pxNode;
        return nullptr;
    }
    return pxNode;
}
} // namespace
} // namespace Tolva_Graph_Local

// An unknown type reads nothing and gives null, which leaves the reader in front of the curve;
// ReadFromRecord therefore tests the type before it calls this.
Tolva_GraphStoreNode* Tolva_Graph_Store::CreateGraphNode(int iType, Tolva_RecordReader& rxReader)
{
    switch (iType)
    {
    case Tolva_GraphStoreNode::DATA_TYPE_FLOAT:
        return Tolva_Graph_Local::CreateNode<float>(rxReader);
    case Tolva_GraphStoreNode::DATA_TYPE_VECTOR2:
        return Tolva_Graph_Local::CreateNode<Tolva_Vector_2>(rxReader);
    case Tolva_GraphStoreNode::DATA_TYPE_VECTOR3:
        return Tolva_Graph_Local::CreateNode<Tolva_Vector_3>(rxReader);
    case Tolva_GraphStoreNode::DATA_TYPE_RGBA:
        return Tolva_Graph_Local::CreateNode<Tolva_RGBA>(rxReader);
    default:
        return nullptr;
    }
}

bool Tolva_Graph_Store::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xReader(rxStream);
    return ReadFromRecord(xReader);
}

// Adds the record's curves to those already in the store; it does not reset it first. When it
// fails, the curves read up to then stay.
bool Tolva_Graph_Store::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    unsigned int uCount = 0;
    // Each entry is at least its hash, its type and a curve's version and count.
    if (!rxReader.Read(uCount) || !rxReader.HasRoomFor(uCount, 16))
    {
        Tolva_CommandConsole::Printf("Value curve store: record cut short or damaged");
        rxReader.Fail();
        return false;
    }
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uHash = 0;
        int iType = 0;
        if (!rxReader.Read(uHash) || !rxReader.Read(iType))
        {
            Tolva_CommandConsole::Printf("Value curve store: record cut short");
            return false;
        }
        if (iType < Tolva_GraphStoreNode::DATA_TYPE_FLOAT || iType > Tolva_GraphStoreNode::DATA_TYPE_RGBA)
        {
            // The curve's length depends on its type: nothing after it can be found.
            Tolva_CommandConsole::Printf("Value curve store: curve 0x%08x has unknown data type %d; the rest is dropped",
                                         uHash, iType);
            rxReader.Fail();
            return false;
        }
        Tolva_GraphStoreNode* pxNode = CreateGraphNode(iType, rxReader);
        // Tested before the node: a failed read always comes with a null node, so nothing is left
        // to delete here.
        if (!rxReader.IsOk())
            return false; // reported by the curve
        // Null with the reader still fine means no memory for this curve. It is left out, and
        // reading goes on with the next one.
        if (pxNode)
            AddNode(uHash, pxNode);
    }
    return true;
}

// Writes the number of curves, then for each its hash, its type and its record, in the order in
// which the table is walked. Curves are written baked and not integrated, so their control points
// do not survive a save and reload.
void Tolva_Graph_Store::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_HashTable_ConstIt<Tolva_GraphStoreNode> xIt(m_xTable);
    rxStream << m_xTable.GetNumEntries();
    for (; xIt.IsValid(); xIt.Next())
    {
        Tolva_GraphStoreNode const* pxNode = xIt.GetCurrent();
        int const iType = pxNode->GetNodeDataType();
        rxStream << xIt.GetKey() << iType;
        // The casts rely on the type a node reports being that of its class. RGBA is the one
        // handled by the default case.
        switch (iType)
        {
        case Tolva_GraphStoreNode::DATA_TYPE_FLOAT:
            static_cast<Tolva_GraphStoreNode_Graph<float> const*>(pxNode)->GetGraph().WriteToChunkStream(rxStream, true,
                                                                                                       false);
            break;
        case Tolva_GraphStoreNode::DATA_TYPE_VECTOR2:
            static_cast<Tolva_GraphStoreNode_Graph<Tolva_Vector_2> const*>(pxNode)->GetGraph().WriteToChunkStream(
                rxStream, true, false);
            break;
        case Tolva_GraphStoreNode::DATA_TYPE_VECTOR3:
            static_cast<Tolva_GraphStoreNode_Graph<Tolva_Vector_3> const*>(pxNode)->GetGraph().WriteToChunkStream(
                rxStream, true, false);
            break;
        default:
            static_cast<Tolva_GraphStoreNode_Graph<Tolva_RGBA> const*>(pxNode)->GetGraph().WriteToChunkStream(
                rxStream, true, false);
            break;
        }
    }
}

// Takes ownership of the node in every case: with a hash already in use it is deleted at once.
// After a false result the caller must not touch the pointer.
bool Tolva_Graph_Store::AddNode(unsigned int uHash, Tolva_GraphStoreNode* pxNode)
{
    if (!pxNode)
        return false;
    if (!m_xTable.Insert(uHash, pxNode))
    {
        // The first curve of a hash stays.
        delete pxNode;
        return false;
    }
    return true;
}

int Tolva_Graph_Store::GetGraphDataType(unsigned int uHash) const
{
    Tolva_GraphStoreNode const* pxNode = GetNode(uHash);
    return pxNode ? pxNode->GetNodeDataType() : Tolva_GraphStoreNode::DATA_TYPE_NONE;
}

// Deletes the nodes itself and then empties the table. In between, the table's entries point to
// deleted nodes, so nobody may look up a curve meanwhile, and pointers handed out earlier are no
// longer valid.
void Tolva_Graph_Store::Reset()
{
    {
        // The inner scope ends the iterator before AcquireExclusive is called.
        Tolva_HashTable_ConstIt<Tolva_GraphStoreNode> xIt(m_xTable);
        for (; xIt.IsValid(); xIt.Next())
            delete xIt.GetCurrent();
    }
    m_xTable.AcquireExclusive();
    m_xTable.Internal_Reset();
    m_xTable.ReleaseExclusive();
}
