/*
 * Turns the nodes of a shot into thinned splines and answers, for a distance along them, where
 * bullet and camera are and how wide the view is. SetupPath must come before phases and
 * interpolators are added, since it empties both schedules. A query takes the first range that
 * covers the key and combines its value with the spline's position and tangent. The path set
 * splits the shot with the two hit finders and builds one path for each pair of neighbouring
 * splits. Distances given to the set run over all its sections, while a path's keys count along
 * one spline.
 */
#include "Project/Tamber4/Game/Independent/Camera/ZT_Tracking_Camera_Path.h"

#include <cmath>

#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_PathNode.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"

namespace ZT_Tracking_Camera_Path_Local
{
namespace
{
constexpr float kfEpsilon = 1e-6f;
constexpr float kfMinPointSpacingSquared = 225.0f; // 15 m

bool Near(float a, float b) { return std::fabs(a - b) < kfEpsilon; }

// The tolerance is held against the squared distance, so points up to about 0.001 apart match
// (0.001 squared is 1e-6), far looser than Near is for single values.
bool NearPoint(Tolva_Vector_3 const& a, Tolva_Vector_3 const& b) { return (a - b).MagnitudeSqd() < kfEpsilon; }

Tolva_Vector_3 NormalisedOrSame(Tolva_Vector_3 const& v)
{
    float const fLength = v.Magnitude();
    return fLength != 0.0f ? v / fLength : v;
}

bool IsLinear(ZT_Vector3_Spline const& rxSpline, unsigned int uIndex)
{
    return (rxSpline.GetPoint(uIndex).m_uFlags & Tolva_Spline_Point<Tolva_Vector_3>::FLAG_STRAIGHT) != 0;
}

// Whether a key lies in [start, end).
bool Covers(float fStartKey, float fEndKey, float fKey) { return fStartKey <= fKey && fKey < fEndKey; }
} // namespace
} // namespace ZT_Tracking_Camera_Path_Local

// ---------------------------------------------------------------------------
// ZT_Vector3_Spline

void ZT_Vector3_Spline::GetCorrectedTangentFromDistance(float fDistance, Tolva_Vector_3& rxTangent) const
{
    float fBlend = 0.0f;
    unsigned int uSection = 0;
    GetLerpAndSectionFromDistance(fDistance, fBlend, uSection);
    GetCorrectedTangentInSection(uSection, fBlend, rxTangent);
}

void ZT_Vector3_Spline::GetCorrectedTangentInSection(unsigned int uSection, float, Tolva_Vector_3& rxTangent) const
{
    using namespace ZT_Tracking_Camera_Path_Local;
    unsigned int const n = GetNumPoints();
    if (n < 2)
    {
        rxTangent = Tolva_Vector_3();
        return;
    }
    // A section index past the last section reads the last one.
    unsigned int const s = uSection < n - 1 ? uSection : n - 2;
    auto P = [this](unsigned int i) { return GetPoint(i).m_xPosition; };
    Tolva_Vector_3 t;
    if (IsLinear(*this, s))
    {
        // A straight section keeps its own chord when it is the last one or another straight one
        // follows. Before a curved run it takes a chord from that run instead, so the aim turns
        // ahead of the bend.
        if (s + 1 == n - 1 || IsLinear(*this, s + 1))
            t = P(s + 1) - P(s);
        else
        {
            unsigned int f = n - 1;
            // f becomes the point before the next flagged one, or the last point when none is
            // flagged. With flags on points 0 and 4 of six, s = 0 gives f = 3 and the aim P(3) -
            // P(1).
            for (unsigned int k = s + 2; k < n; ++k)
                if (IsLinear(*this, k))
                {
                    f = k - 1;
                    break;
                }
            // f equals s + 1 when point s + 2 is flagged. The run's chord would then be zero, so
            // the section's own chord stands in.
            t = f == s + 1 ? P(s + 1) - P(s) : P(f) - P(s + 1);
        }
    }
    else
    {
        unsigned int e = n - 1;
        // The curved run ends at the point before the next flagged one. The last point is tested
        // too, although no section starts there, so its flag decides whether the run reaches it.
        for (unsigned int k = s + 1; k < n; ++k)
            if (IsLinear(*this, k))
            {
                e = k - 1;
                break;
            }
        unsigned int b = s == 0 ? 0 : 1;
        // Walks back from s - 1 to point 1 and starts the run just after the first flagged point
        // it meets. Point 0 is not tested: the run starts at 0 for s = 0 and at 1 or later for any
        // other s.
        for (unsigned int j = s; s != 0 && j-- > 1;)
            if (IsLinear(*this, j))
            {
                b = j + 1;
                break;
            }
        // A run of a single point has no chord. With only point 2 flagged, s = 1 gives b = 1 and e
        // = 1, and the point's out tangent is returned at its stored length, not normalised.
        if (b == e)
        {
            rxTangent = GetPoint(b).m_xOutTangent;
            return;
        }
        t = P(e) - P(b);
    }
    rxTangent = NormalisedOrSame(t);
}

void ZT_Vector3_Spline::ReleasePoints()
{
    Clear();
    OnChanged();
}

// ---------------------------------------------------------------------------
// Phases and interpolators

void ZT_Tracking_Camera_Linear_Phase::Initialise(float fStartKey, float fEndKey, float fStartOffset,
                                                 float fEndOffset)
{
    m_fStartKey = fStartKey;
    m_fEndKey = fEndKey;
    m_fStartOffset = fStartOffset;
    m_fEndOffset = fEndOffset;
}

float ZT_Tracking_Camera_Linear_Phase::GetCurrentOffset(float fKey) const
{
    // Both ends are settled before the division, so it runs only for start <= key < end, where the
    // divisor is above zero. A phase with two equal keys never gets there.
    if (fKey < m_fStartKey)
        return m_fStartOffset;
    if (fKey >= m_fEndKey)
        return m_fEndOffset;
    return m_fStartOffset + (m_fEndOffset - m_fStartOffset) * (fKey - m_fStartKey) / (m_fEndKey - m_fStartKey);
}

bool ZT_Tracking_Camera_Linear_Phase::ApproximatelyEquals(ZT_Tracking_Camera_Linear_Phase const& rxOther) const
{
    using ZT_Tracking_Camera_Path_Local::Near;
    return Near(m_fStartKey, rxOther.m_fStartKey) && Near(m_fEndKey, rxOther.m_fEndKey) &&
           Near(m_fStartOffset, rxOther.m_fStartOffset) && Near(m_fEndOffset, rxOther.m_fEndOffset);
}

void ZT_Tracking_Camera_Interpolator::Initialise(unsigned int uType, unsigned int uFunction, unsigned int uDirection,
                                                 float fStartKey, float fEndKey, float fStartValue, float fEndValue,
                                                 bool bFlag1, bool bFlag2)
{
    m_uType = uType;
    m_uFunction = uFunction;
    m_uDirection = uDirection;
    m_fStartKey = fStartKey;
    m_fEndKey = fEndKey;
    m_fStartValue = fStartValue;
    m_fEndValue = fEndValue;
    m_bFlag1 = bFlag1;
    m_bFlag2 = bFlag2;
}

float ZT_Tracking_Camera_Interpolator::GetCurrentValue(float fKey) const
{
    if (fKey < m_fStartKey)
        return m_fStartValue;
    if (fKey >= m_fEndKey)
        return m_fEndValue;
    float const c = (fKey - m_fStartKey) / (m_fEndKey - m_fStartKey);
    // Both curves map 0 to 0 and 1 to 1 with flat ends. A quarter of the way along, S gives 0.156
    // and Q 0.104; at the middle both give 0.5.
    auto S = [](float x) { return x * x * (3.0f - 2.0f * x); };
    auto Q = [](float x) { return x * x * x * (x * (6.0f * x - 15.0f) + 10.0f); };
    float const fStart = m_fStartValue;
    float const fEnd = m_fEndValue;
    float const fLinear = fStart + (fEnd - fStart) * c;
    switch (m_uFunction)
    {
    case ZT_INTERPOLATION_LINEAR:
        return fLinear;
    case ZT_INTERPOLATION_SMOOTH_STEP:
        return fStart + (fEnd - fStart) * S(c);
    case ZT_INTERPOLATION_SMOOTHER_STEP:
        return fStart + (fEnd - fStart) * Q(c);
    case ZT_INTERPOLATION_ROOT_SMOOTH_STEP:
    case ZT_INTERPOLATION_ROOT_SMOOTHER_STEP:
    {
        auto Curve = [&](float x) { return m_uFunction == ZT_INTERPOLATION_ROOT_SMOOTH_STEP ? S(x) : Q(x); };
        if (m_uDirection == ZT_INTERPOLATION_DIRECTION_FORWARD)
            return fStart + (fEnd - fStart) * std::sqrt(Curve(c));
        // Runs the curve from the end. With S and c = 0.25, the root of S(0.75) = 0.844 is 0.919,
        // the share still to go, so 0.081 of the way is covered; forward would have covered 0.395.
        if (m_uDirection == ZT_INTERPOLATION_DIRECTION_BACKWARD)
            return fEnd + (fStart - fEnd) * std::sqrt(Curve(1.0f - c));
        return fLinear;
    }
    // The start value holds inside the range only. From the end key on, the test at the top
    // returns the end value, so this curve is a step there.
    default:
        return fStart;
    }
}

bool ZT_Tracking_Camera_Interpolator::ApproximatelyEquals(ZT_Tracking_Camera_Interpolator const& rxOther) const
{
    using ZT_Tracking_Camera_Path_Local::Near;
    return m_uType == rxOther.m_uType && m_uFunction == rxOther.m_uFunction &&
           m_uDirection == rxOther.m_uDirection && m_bFlag1 == rxOther.m_bFlag1 && m_bFlag2 == rxOther.m_bFlag2 &&
           Near(m_fStartKey, rxOther.m_fStartKey) && Near(m_fEndKey, rxOther.m_fEndKey) &&
           Near(m_fStartValue, rxOther.m_fStartValue) && Near(m_fEndValue, rxOther.m_fEndValue);
}

// ---------------------------------------------------------------------------
// Path

unsigned int FillSplinePointsFromNodes(Tolva_Vector_3* pxPoints, unsigned int* puLinearFlags, unsigned int uCapacity,
                                       ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uFirst,
                                       unsigned int uLast)
{
    unsigned int uCount = 0;
    for (unsigned int k = uFirst; k <= uLast && uCount < uCapacity; ++k)
    {
        ZT_Ballistics_PathNodeExtended const& rxNode = pxNodes[k];
        unsigned int const uFlag = (rxNode.m_usType & ZT_Ballistics_PathNodeExtended::TYPE_END) ? 0u : 1u;
        bool const bLast = k == uLast;
        bool bAdd = k == uFirst;
        // The spacing is measured from the last point kept, not from the previous node. A last
        // node close to a lone first point is still added, so a run of two or more nodes gives at
        // least two points when the capacity allows it.
        if (!bAdd)
            bAdd = (rxNode.m_xPosition - pxPoints[uCount - 1]).MagnitudeSqd() >=
                       ZT_Tracking_Camera_Path_Local::kfMinPointSpacingSquared ||
                   (bLast && uCount == 1);
        if (bAdd)
        {
            pxPoints[uCount] = rxNode.m_xPosition;
            puLinearFlags[uCount] = uFlag;
            ++uCount;
        }
        else if (bLast)
        {
            // With nodes at 0, 10, 20 and 25 m on a line, 10 is skipped and 20 kept; 25 lies only
            // 5 m past 20 and overwrites it, flag included, which leaves 0 and 25.
            pxPoints[uCount - 1] = rxNode.m_xPosition;
            puLinearFlags[uCount - 1] = uFlag;
        }
        if (k == uLast) // the largest index: k + 1 would wrap
            break;
    }
    return uCount;
}

bool ZT_Tracking_Camera_Path::SetupPath(ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uFirst,
                                        unsigned int uLast)
{
    Tolva_Vector_3 axPoints[kuMaxPoints];
    unsigned int auFlags[kuMaxPoints];
    // A shot holds at most 32 nodes: indices past them are not read.
    if (uLast >= ZT_Ballistics_PathNodeExtended::kuMaxNodes)
        uLast = ZT_Ballistics_PathNodeExtended::kuMaxNodes - 1;
    unsigned int const uCount =
        pxNodes ? FillSplinePointsFromNodes(axPoints, auFlags, kuMaxPoints, pxNodes, uFirst, uLast) : 0;
    if (uCount < 2)
    {
        // A failed setup leaves an empty path, not the previous one, and also forgets the bullet
        // source. A successful one keeps the source.
        DestroyPath();
        return false;
    }
    m_xPathDirection = ZT_Tracking_Camera_Path_Local::NormalisedOrSame(axPoints[uCount - 1] - axPoints[0]);
    m_xSpline.SetPointPositions(uCount, axPoints);
    for (unsigned int i = 0; i < uCount; ++i)
    {
        // The flags go in after SetPointPositions because they are edited on the points it sets.
        // ORing them in keeps bits that are already there.
        m_xSpline.GetPointForEdit(i).m_uFlags |= auFlags[i];
        m_xSpline.OnChanged();
    }
    ResetPhasesAndInterpolators();
    return true;
}

void ZT_Tracking_Camera_Path::DestroyPath()
{
    m_xPathDirection = Tolva_Vector_3();
    m_xSpline.ReleasePoints();
    ResetPhasesAndInterpolators();
    m_pxBulletSource = nullptr;
}

void ZT_Tracking_Camera_Path::AddLinearPhase(float fStartKey, float fEndKey, float fStartOffset, float fEndOffset)
{
    // The order of adding matters: where ranges overlap, GetCameraPosition uses the phase added
    // first.
    if (m_iNumLinearPhases >= kiMaxLinearPhases)
        return;
    m_axLinearPhases[m_iNumLinearPhases++].Initialise(fStartKey, fEndKey, fStartOffset, fEndOffset);
}

void ZT_Tracking_Camera_Path::AddInterpolator(unsigned int uType, unsigned int uFunction, unsigned int uDirection,
                                              float fStartKey, float fEndKey, float fStartValue, float fEndValue,
                                              bool bFlag1, bool bFlag2)
{
    if (m_iNumInterpolators >= kiMaxInterpolators)
        return;
    m_axInterpolators[m_iNumInterpolators++].Initialise(uType, uFunction, uDirection, fStartKey, fEndKey,
                                                        fStartValue, fEndValue, bFlag1, bFlag2);
}

void ZT_Tracking_Camera_Path::MirrorRotations()
{
    for (int i = 0; i < m_iNumInterpolators; ++i)
    {
        ZT_Tracking_Camera_Interpolator& rx = m_axInterpolators[i];
        if (rx.m_uType != ZT_BULLET_INTERPOLATOR_ROTATION)
            continue;
        // Negating the angle flips its sine but not its cosine in GetCameraPosition, so only the
        // sideways part changes sign. A second call restores the first side.
        rx.m_fStartValue = -rx.m_fStartValue;
        rx.m_fEndValue = -rx.m_fEndValue;
    }
}

Tolva_Vector_3 ZT_Tracking_Camera_Path::GetCameraPosition(float fKey) const
{
    using ZT_Tracking_Camera_Path_Local::Covers;
    // A key that no phase covers leaves the offset at 0, which puts the camera on the bullet
    // whatever the angle is.
    float fOffset = 0.0f;
    for (int i = 0; i < m_iNumLinearPhases; ++i)
    {
        ZT_Tracking_Camera_Linear_Phase const& rx = m_axLinearPhases[i];
        if (Covers(rx.m_fStartKey, rx.m_fEndKey, fKey))
        {
            fOffset = rx.GetCurrentOffset(fKey);
            break;
        }
    }
    float fAngle = 0.0f;
    for (int i = 0; i < m_iNumInterpolators; ++i)
    {
        ZT_Tracking_Camera_Interpolator const& rx = m_axInterpolators[i];
        if (rx.m_uType == ZT_BULLET_INTERPOLATOR_ROTATION && Covers(rx.m_fStartKey, rx.m_fEndKey, fKey))
        {
            fAngle = rx.GetCurrentValue(fKey);
            break;
        }
    }
    Tolva_Vector_3 xTangent;
    // The aim comes from this path's own spline even when GetBulletPosition reads another camera's
    // path, and both take the same key.
    m_xSpline.GetCorrectedTangentFromDistance(fKey, xTangent);
    Tolva_Matrix_3x3 xOrientation;
    Tolva_Maths::OrientationFromDirection(xOrientation, xTangent);
    Tolva_Vector_3 const xForward = xOrientation.GetColumn(2);
    Tolva_Vector_3 const xRight = xOrientation.GetColumn(0);
    // Offset and angle act as polar coordinates around the bullet. An offset of -2 with an angle
    // of 0.6 gives -1.65 along the travel and -1.13 along the right axis, so the camera stays 2 m
    // away.
    return GetBulletPosition(fKey) + xForward * (fOffset * std::cos(fAngle)) + xRight * (fOffset * std::sin(fAngle));
}

Tolva_Vector_3 ZT_Tracking_Camera_Path::GetBulletPosition(float fKey) const
{
    // The source camera is borrowed and must stay alive while it is set. Its path's spline is read
    // directly, so a source set on that path in turn is not followed. Without a main path there,
    // this path's spline is used.
    ZT_Tracking_Camera_Path const* const pxSource =
        m_pxBulletSource ? m_pxBulletSource->GetMainTrackingPath() : nullptr;
    ZT_Vector3_Spline const& rxSpline = pxSource ? pxSource->m_xSpline : m_xSpline;
    Tolva_Vector_3 xPosition;
    rxSpline.GetPositionFromDistance(fKey, xPosition);
    return xPosition;
}

float ZT_Tracking_Camera_Path::GetFieldOfView(float fKey) const
{
    for (int i = 0; i < m_iNumInterpolators; ++i)
    {
        ZT_Tracking_Camera_Interpolator const& rx = m_axInterpolators[i];
        if (rx.m_uType == ZT_BULLET_INTERPOLATOR_FOV &&
            ZT_Tracking_Camera_Path_Local::Covers(rx.m_fStartKey, rx.m_fEndKey, fKey))
            return rx.GetCurrentValue(fKey);
    }
    return kfDefaultFieldOfView;
}

namespace ZT_Tracking_Camera_Path_Local
{
namespace
{
// The extreme over a type's interpolators of each one's extreme at the ends
// of its overlap with [from, to] (0 for one that does not overlap).
template <bool bMax>
float ExtremeInRange(ZT_Tracking_Camera_Interpolator const* pxInterpolators, int iCount, unsigned int uType,
                     float fFromKey, float fToKey)
{
    bool bAny = false;
    float fResult = 0.0f;
    for (int i = 0; i < iCount; ++i)
    {
        ZT_Tracking_Camera_Interpolator const& rx = pxInterpolators[i];
        if (rx.m_uType != uType)
            continue;
        float fValue = 0.0f;
        if (fToKey >= rx.m_fStartKey && fFromKey < rx.m_fEndKey)
        {
            // Two samples are enough because every curve runs one way between its start and end
            // values. A linear range from key 0 to 50 with values 0 to 0.6, queried over 25 to
            // 100, is sampled at 25 and 50: minimum 0.3, maximum 0.6.
            float const a = rx.GetCurrentValue(fFromKey > rx.m_fStartKey ? fFromKey : rx.m_fStartKey);
            float const b = rx.GetCurrentValue(rx.m_fEndKey < fToKey ? rx.m_fEndKey : fToKey);
            fValue = bMax ? (a > b ? a : b) : (a < b ? a : b);
        }
        // The first interpolator of the type replaces the initial 0 outright, so a maximum over
        // negative values can stay negative. With none of the type the result is 0.
        if (!bAny || (bMax ? fValue > fResult : fValue < fResult))
            fResult = fValue;
        bAny = true;
    }
    return fResult;
}
} // namespace
} // namespace ZT_Tracking_Camera_Path_Local

float ZT_Tracking_Camera_Path::GetMaxInterpolationValueInRange(unsigned int uType, float fFromKey,
                                                               float fToKey) const
{
    return ZT_Tracking_Camera_Path_Local::ExtremeInRange<true>(m_axInterpolators, m_iNumInterpolators, uType,
                                                               fFromKey, fToKey);
}

float ZT_Tracking_Camera_Path::GetMinInterpolationValueInRange(unsigned int uType, float fFromKey,
                                                               float fToKey) const
{
    return ZT_Tracking_Camera_Path_Local::ExtremeInRange<false>(m_axInterpolators, m_iNumInterpolators, uType,
                                                                fFromKey, fToKey);
}

Tolva_Vector_3 ZT_Tracking_Camera_Path::GetStartPosition() const
{
    return m_xSpline.GetNumPoints() ? m_xSpline.GetPoint(0).m_xPosition : Tolva_Vector_3();
}

Tolva_Vector_3 ZT_Tracking_Camera_Path::GetEndPosition() const
{
    unsigned int const n = m_xSpline.GetNumPoints();
    return n ? m_xSpline.GetPoint(n - 1).m_xPosition : Tolva_Vector_3();
}

bool ZT_Tracking_Camera_Path::ApproximatelyEquals(ZT_Tracking_Camera_Path const& rxOther) const
{
    using ZT_Tracking_Camera_Path_Local::NearPoint;
    // The counts must agree first, because the loops below index both paths by this one's counts.
    if (m_iNumLinearPhases != rxOther.m_iNumLinearPhases || m_iNumInterpolators != rxOther.m_iNumInterpolators)
        return false;
    for (int i = 0; i < m_iNumLinearPhases; ++i)
        if (!m_axLinearPhases[i].ApproximatelyEquals(rxOther.m_axLinearPhases[i]))
            return false;
    for (int i = 0; i < m_iNumInterpolators; ++i)
        if (!m_axInterpolators[i].ApproximatelyEquals(rxOther.m_axInterpolators[i]))
            return false;
    if (!NearPoint(m_xPathDirection, rxOther.m_xPathDirection))
        return false;
    unsigned int const n = m_xSpline.GetNumPoints();
    if (n != rxOther.m_xSpline.GetNumPoints())
        return false;
    // Only positions are compared here; point flags and the bullet source do not affect the
    // result.
    for (unsigned int i = 0; i < n; ++i)
        if (!NearPoint(m_xSpline.GetPoint(i).m_xPosition, rxOther.m_xSpline.GetPoint(i).m_xPosition))
            return false;
    return true;
}

// ---------------------------------------------------------------------------
// Path set

unsigned int FindFirstEntityHit(ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uCount)
{
    // Fewer than three nodes leave none between the ends. For two nodes, 1 is the last one; for a
    // count of 0 or 1 it lies past the nodes, which Initialise takes as nothing to build.
    if (uCount < 3)
        return 1;
    for (unsigned int i = 1; i < uCount - 1; ++i)
        if (pxNodes[i].IsEntityEntry() && (pxNodes[i].m_ucHitDetail & ZT_Ballistics_PathNodeExtended::HIT_DETAIL_VICTIM))
            return i;
    return uCount - 1;
}

unsigned int FindNextHit(ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uFirst, unsigned int uEnd)
{
    if (uFirst + 1 >= uEnd)
        return uFirst + 1;
    for (unsigned int i = uFirst + 1; i < uEnd; ++i)
        if (pxNodes[i].IsEntityEntry())
            return i;
    return uEnd;
}

void ZT_Tracking_Camera_Path_Set::Initialise(ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uNodeCount)
{
    for (unsigned int i = 0; i < m_xPaths.GetCount(); ++i)
        m_xPaths[i].DestroyPath();
    m_xPaths.Clear();
    if (!pxNodes)
        return;
    // A shot holds at most 32 nodes: a larger count is not read past them.
    if (uNodeCount > ZT_Ballistics_PathNodeExtended::kuMaxNodes)
        uNodeCount = ZT_Ballistics_PathNodeExtended::kuMaxNodes;
    unsigned int uSplit = FindFirstEntityHit(pxNodes, uNodeCount);
    if (uSplit >= uNodeCount)
        return;
    unsigned int auSplits[ZT_Ballistics_PathNodeExtended::kuMaxNodes + 1];
    unsigned int uNumSplits = 0;
    auSplits[uNumSplits++] = 0;
    // Six nodes with a victim entry at 2 and another entity entry at 4 give splits 0, 2, 4, 5 and
    // so the paths 0-2, 2-4 and 4-5. Each step returns a larger index, so the loop ends and the
    // splits fit the array.
    while (uSplit < uNodeCount)
    {
        auSplits[uNumSplits++] = uSplit;
        uSplit = FindNextHit(pxNodes, uSplit, uNodeCount - 1);
    }
    for (unsigned int k = 0; k + 1 < uNumSplits; ++k)
    {
        if (!m_xPaths.PushBack(ZT_Tracking_Camera_Path()))
            return;
        // Neighbouring splits are always different nodes, so each section built here gets at least
        // two points.
        m_xPaths[m_xPaths.GetCount() - 1].SetupPath(pxNodes, auSplits[k], auSplits[k + 1]);
    }
}

unsigned int ZT_Tracking_Camera_Path_Set::GetSectionIndex(float fDistance) const
{
    // Takes one section length after another off the distance. With lengths 100 and 40, a distance
    // of 120 leaves 20 and lands in section 1, 100 is already in section 1, and 140 finds none.
    for (unsigned int i = 0; i < m_xPaths.GetCount(); ++i)
    {
        ZT_Vector3_Spline const& rxSpline = m_xPaths[i].GetSpline();
        float const fLength = rxSpline.GetNumPoints() >= 2 ? rxSpline.GetLength() : 0.0f;
        if (fDistance < fLength)
            return i;
        fDistance -= fLength;
    }
    return kuNoSection;
}

ZT_Tracking_Camera_Path* ZT_Tracking_Camera_Path_Set::GetSection(float fDistance)
{
    // The pointer leads into the set's own vector, so it must not be kept across Initialise. The
    // distance left within the section is not handed back; a key for that path needs the earlier
    // lengths subtracted.
    unsigned int const uIndex = GetSectionIndex(fDistance);
    return uIndex == kuNoSection ? nullptr : &m_xPaths[uIndex];
}

ZT_Tracking_Camera_Path const* ZT_Tracking_Camera_Path_Set::GetSection(float fDistance) const
{
    unsigned int const uIndex = GetSectionIndex(fDistance);
    return uIndex == kuNoSection ? nullptr : &m_xPaths[uIndex];
}
