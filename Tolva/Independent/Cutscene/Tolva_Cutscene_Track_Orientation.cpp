// Tolva_Cutscene_Track: directions of travel and orientations, by time and
// by distance, with the blend into the actor's next track.
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Track.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tolva_Cutscene_Track_Orientation_Local
{
namespace
{
constexpr float kfPi = std::numbers::pi_v<float>;
// A path distance: directions come from two positions 0.2 apart.
constexpr float kfDirectionStep = 0.1f;

struct Euler
{
    float p = 0.0f, y = 0.0f, r = 0.0f;
};

Tolva_Quat PointQuat(Tolva_Cutscene_Track::Point const& rxPoint)
{
    float const* const q = rxPoint.m_afOrientation;
    return {q[0], q[1], q[2], q[3]};
}

// Pitch, yaw and roll of a point's orientation.
Euler PointEuler(Tolva_Cutscene_Track::Point const& rxPoint)
{
    float const x = rxPoint.m_afOrientation[0], y = rxPoint.m_afOrientation[1];
    float const z = rxPoint.m_afOrientation[2], w = rxPoint.m_afOrientation[3];
    float const fSin = 2.0f * (x * w - y * z);
    Euler xOut;
    // Rounding can push the sine slightly past 1 in size, where asin would return NaN.
    xOut.p = fSin <= -1.0f ? -0.5f * kfPi : fSin >= 1.0f ? 0.5f * kfPi : std::asin(fSin);
    xOut.y = std::atan2(2.0f * (x * z + y * w), 1.0f - 2.0f * (x * x + y * y));
    xOut.r = std::atan2(2.0f * (x * y + z * w), 1.0f - 2.0f * (x * x + z * z));
    return xOut;
}

// Shifts an angle by one full turn when it lies more than pi from the reference, so interpolation
// takes the short way round. Reference 3.0 and value -3.0 give about 3.283. One turn is enough for
// differences up to 3 pi, which covers the chained use in GetPointOrientationFromLerpAndSection.
float ShortestPath(float fReference, float fValue)
{
    if (std::fabs(fValue - fReference) <= kfPi)
        return fValue;
    return fValue > fReference ? fValue - 2.0f * kfPi : fValue + 2.0f * kfPi;
}

Euler ShortestPath(Euler const& rxReference, Euler const& rxValue)
{
    return {ShortestPath(rxReference.p, rxValue.p), ShortestPath(rxReference.y, rxValue.y), ShortestPath(rxReference.r, rxValue.r)};
}

// Supplies the absent neighbour at a track end by continuing the step backwards: angle 1.0 with
// neighbour 1.5 gives 0.5.
Euler Reflect(Euler const& rxAt, Euler const& rxOther)
{
    return {2.0f * rxAt.p - rxOther.p, 2.0f * rxAt.y - rxOther.y, 2.0f * rxAt.r - rxOther.r};
}

// The product yaw * pitch * roll. OrientFromTravel reads the angles back from the same elements,
// for example -sin(p) at (1, 2), so the two must change together.
void MatrixFromEuler(float p, float y, float r, Tolva_Matrix_3x3& rxOut)
{
    float const sp = std::sin(p), cp = std::cos(p), sy = std::sin(y), cy = std::cos(y), sr = std::sin(r), cr = std::cos(r);
    rxOut = Tolva_Matrix_3x3(cy * cr + sp * sy * sr, sp * sy * cr - cy * sr, cp * sy, cp * sr, cp * cr, -sp, sp * cy * sr - sy * cr,
                             sy * sr + sp * cy * cr, cp * cy);
}

// Spherical along the shorter arc, plain weights when nearly equal; normalised.
Tolva_Quat Blend(Tolva_Quat const& rxA, Tolva_Quat xB, float w)
{
    float fDot = rxA.Dot(xB);
    // A quaternion and its negation are the same rotation; flipping one picks the shorter arc.
    if (!(fDot > 0.0f))
    {
        xB = -xB;
        fDot = -fDot;
    }
    float fA = 1.0f - w, fB = w;
    // Close to a dot product of 1 the sine approaches 0 and the division below would lose
    // precision or fail.
    if (fDot < 0.9994507f)
    {
        float const fAngle = std::acos(std::min(fDot, 1.0f));
        float const fSin = std::sin(fAngle);
        fA = std::sin(fA * fAngle) / fSin;
        fB = std::sin(fB * fAngle) / fSin;
    }
    Tolva_Quat xOut = rxA * fA + xB * fB;
    xOut.Normalise();
    return xOut;
}

void BlendMatrices(Tolva_Matrix_3x3& rxInOut, Tolva_Matrix_3x3 const& rxTo, float w)
{
    Blend(Tolva_Quat(rxInOut), Tolva_Quat(rxTo), w).ToMatrix(rxInOut);
}

void Normalise3(float* pf)
{
    float const fLength = std::sqrt(pf[0] * pf[0] + pf[1] * pf[1] + pf[2] * pf[2]);
    // A zero vector is left as it is.
    if (fLength > 0.0f)
        for (int k = 0; k < 3; ++k)
            pf[k] /= fLength;
}
} // namespace
} // namespace Tolva_Cutscene_Track_Orientation_Local

// Without points the answer is +Z; a lone point answers the third column of its rotation.
// Otherwise the direction is the normalised difference of positions just ahead and just behind. If
// those coincide the result is the zero vector.
void Tolva_Cutscene_Track::GetDirectionFromDistance(float fDistance, float* pfOut) const
{
    pfOut[0] = pfOut[1] = 0.0f;
    pfOut[2] = 1.0f;
    if (m_xPoints.empty())
        return;
    if (m_xPoints.size() == 1)
    {
        float const* const q = m_xPoints[0].m_afOrientation;
        pfOut[0] = 2.0f * (q[0] * q[2] + q[1] * q[3]);
        pfOut[1] = 2.0f * (q[1] * q[2] - q[0] * q[3]);
        pfOut[2] = 1.0f - 2.0f * (q[0] * q[0] + q[1] * q[1]);
        return;
    }
    using Tolva_Cutscene_Track_Orientation_Local::kfDirectionStep;
    float afAhead[3], afBehind[3];
    GetPositionFromDistance(fDistance + kfDirectionStep, afAhead);
    GetPositionFromDistance(fDistance - kfDirectionStep, afBehind);
    for (int k = 0; k < 3; ++k)
        pfOut[k] = afAhead[k] - afBehind[k];
    Tolva_Cutscene_Track_Orientation_Local::Normalise3(pfOut);
}

void Tolva_Cutscene_Track::GetDirectionFromTime(float fTime, float* pfOut, Tolva_Cutscene_Track const* pxNext) const
{
    GetDirectionFromDistance(GetDistanceFromTime(fTime), pfOut);
    float const fBlend = NextTrackBlend(fTime, pxNext);
    // pxNext is used only past this test, so NextTrackBlend must give 0 when there is no next
    // track.
    if (fBlend <= 0.0f)
        return;
    float afNext[3];
    // Called without a further next track, so the blend reaches one track ahead and the recursion
    // stops there.
    pxNext->GetDirectionFromTime(pxNext->GetStartTime(), afNext);
    // Blending as rotations swings the direction along an arc; column 2 of the result is the
    // direction again.
    Tolva_Matrix_3x3 xFrom, xTo;
    Tolva_Maths::OrientationFromDirection(xFrom, Tolva_Vector_3(pfOut[0], pfOut[1], pfOut[2]));
    Tolva_Maths::OrientationFromDirection(xTo, Tolva_Vector_3(afNext[0], afNext[1], afNext[2]));
    Tolva_Cutscene_Track_Orientation_Local::BlendMatrices(xFrom, xTo, fBlend);
    for (int k = 0; k < 3; ++k)
        pfOut[k] = xFrom(k, 2);
}

void Tolva_Cutscene_Track::GetPointOrientationFromLerpAndSection(float fLerp, unsigned int uSection, Tolva_Matrix_3x3* pxOut) const
{
    using namespace Tolva_Cutscene_Track_Orientation_Local;
    size_t const uN = m_xPoints.size();
    *pxOut = Tolva_Matrix_3x3();
    if (uN == 0)
        return;
    // Indexes past the end settle on the last point, as does a negative section after the callers'
    // cast to unsigned.
    size_t const i = std::min<size_t>(uSection, uN - 1);
    if (i + 1 >= uN)
    {
        PointQuat(m_xPoints[i]).ToMatrix(*pxOut);
        return;
    }
    // The default path blends two quaternions; the Euler path below also draws on the points
    // either side of the section.
    if (!(m_uFlags & kuFlagEulerOrientation))
    {
        Blend(PointQuat(m_xPoints[i]), PointQuat(m_xPoints[i + 1]), fLerp).ToMatrix(*pxOut);
        return;
    }
    Euler const x1 = PointEuler(m_xPoints[i]);
    // Neighbours are unwrapped outwards from x1, and x3 from the already unwrapped x2. Otherwise a
    // step across the pi boundary would spin almost a full turn.
    Euler const x2 = ShortestPath(x1, PointEuler(m_xPoints[i + 1]));
    Euler const x0 = i > 0 ? ShortestPath(x1, PointEuler(m_xPoints[i - 1])) : Reflect(x1, x2);
    Euler const x3 = i + 2 < uN ? ShortestPath(x2, PointEuler(m_xPoints[i + 2])) : Reflect(x2, x1);
    float const u = fLerp, u2 = u * u, u3 = u2 * u;
    // Catmull-Rom weights, which sum to 1. At u = 0 they are 0, 1, 0, 0 and at u = 1 they are 0,
    // 0, 1, 0, so the points' own angles are met exactly; at 0.5 they are -0.0625, 0.5625, 0.5625,
    // -0.0625.
    float const w0 = -0.5f * u3 + u2 - 0.5f * u, w1 = 1.5f * u3 - 2.5f * u2 + 1.0f;
    float const w2 = -1.5f * u3 + 2.0f * u2 + 0.5f * u, w3 = 0.5f * u3 - 0.5f * u2;
    MatrixFromEuler(w0 * x0.p + w1 * x1.p + w2 * x2.p + w3 * x3.p, w0 * x0.y + w1 * x1.y + w2 * x2.y + w3 * x3.y,
                    w0 * x0.r + w1 * x1.r + w2 * x2.r + w3 * x3.r, *pxOut);
}

void Tolva_Cutscene_Track::GetPointOrientationFromTime(float fTime, Tolva_Matrix_3x3* pxOut) const
{
    float fLerp = 0.0f;
    int iSection = 0;
    GetLerpAndSectionFromTime(fTime, fLerp, iSection, 0);
    GetPointOrientationFromLerpAndSection(fLerp, static_cast<unsigned int>(iSection), pxOut);
}

void Tolva_Cutscene_Track::GetPointOrientationFromDistance(float fDistance, Tolva_Matrix_3x3* pxOut) const
{
    float fLerp = 0.0f;
    int iSection = 0;
    GetLerpAndSectionFromDistance(fDistance, fLerp, iSection);
    GetPointOrientationFromLerpAndSection(fLerp, static_cast<unsigned int>(iSection), pxOut);
}

// From the point orientation (bit 1), else along the direction of travel
// (level unless bit 3), with bit 2 the point orientation's roll kept.
void Tolva_Cutscene_Track::OrientFromTravel(Tolva_Matrix_3x3 const& rxPoint, float const* pfDirection, Tolva_Matrix_3x3* pxOut) const
{
    using namespace Tolva_Cutscene_Track_Orientation_Local;
    if (m_uFlags & kuFlagOrientFromPoints)
    {
        *pxOut = rxPoint;
        return;
    }
    float fRoll = 0.0f;
    // When the point faces straight up or down, elements (1, 0) and (1, 1) vanish and hold no
    // roll, so it stays 0.
    if ((m_uFlags & kuFlagOrientAlongTravel) && rxPoint(1, 2) > -1.0f && rxPoint(1, 2) < 1.0f)
        fRoll = std::atan2(rxPoint(1, 0), rxPoint(1, 1));
    Tolva_Vector_3 xDirection(pfDirection[0], pfDirection[1], pfDirection[2]);
    if (!(m_uFlags & kuFlagKeepVertical))
    {
        // Flattening needs a new normalisation: (0.48, 0.6, 0.64) becomes (0.6, 0, 0.8). Purely
        // vertical travel leaves nothing to normalise and falls back to +X.
        xDirection.y = 0.0f;
        float const fFlat = std::sqrt(xDirection.x * xDirection.x + xDirection.z * xDirection.z);
        xDirection = fFlat > 0.0f ? Tolva_Vector_3(xDirection.x / fFlat, 0.0f, xDirection.z / fFlat) : Tolva_Vector_3(1.0f, 0.0f, 0.0f);
    }
    Tolva_Maths::OrientationFromDirection(*pxOut, xDirection);
    if (!(m_uFlags & kuFlagOrientAlongTravel))
        return;
    // M refers to the output itself, so the angles must be read out before MatrixFromEuler
    // overwrites it.
    Tolva_Matrix_3x3 const& M = *pxOut;
    float fPitch = 0.0f, fYaw = 0.0f;
    // With the direction vertical, the elements used for yaw in the general case are 0, so yaw
    // comes from others and asin stays within its range.
    if (M(1, 2) <= -1.0f)
    {
        fPitch = 0.5f * kfPi;
        fYaw = std::atan2(M(0, 1), M(2, 1));
    }
    else if (M(1, 2) >= 1.0f)
    {
        fPitch = -0.5f * kfPi;
        fYaw = std::atan2(-M(2, 0), M(0, 0));
    }
    else
    {
        fPitch = std::asin(-M(1, 2));
        fYaw = std::atan2(M(0, 2), M(2, 2));
    }
    MatrixFromEuler(fPitch, fYaw, fRoll, *pxOut);
}

void Tolva_Cutscene_Track::GetOrientationFromDistance(float fDistance, Tolva_Matrix_3x3* pxOut) const
{
    Tolva_Matrix_3x3 xPoint;
    GetPointOrientationFromDistance(fDistance, &xPoint);
    float afDirection[3] = {0.0f, 0.0f, 1.0f};
    // With bit 1 OrientFromTravel ignores the direction, so the two position samples are skipped.
    if (!(m_uFlags & kuFlagOrientFromPoints))
        GetDirectionFromDistance(fDistance, afDirection);
    OrientFromTravel(xPoint, afDirection, pxOut);
}

void Tolva_Cutscene_Track::GetOrientationFromTimeMain(float fTime, Tolva_Matrix_3x3* pxOut) const
{
    Tolva_Matrix_3x3 xPoint;
    GetPointOrientationFromTime(fTime, &xPoint);
    float afDirection[3] = {0.0f, 0.0f, 1.0f};
    // No next track is passed, because GetOrientationFromTime does that blend on the finished
    // orientation and it must not be applied twice.
    if (!(m_uFlags & kuFlagOrientFromPoints))
        GetDirectionFromTime(fTime, afDirection);
    OrientFromTravel(xPoint, afDirection, pxOut);
}

void Tolva_Cutscene_Track::GetOrientationFromTime(float fTime, Tolva_Matrix_3x3* pxOut, Tolva_Cutscene_Track const* pxNext) const
{
    GetOrientationFromTimeMain(fTime, pxOut);
    float const fBlend = NextTrackBlend(fTime, pxNext);
    if (fBlend <= 0.0f)
        return;
    Tolva_Matrix_3x3 xNext;
    // The target is the next track's own orientation at its start, without its blend into a later
    // track.
    pxNext->GetOrientationFromTimeMain(pxNext->GetStartTime(), &xNext);
    Tolva_Cutscene_Track_Orientation_Local::BlendMatrices(*pxOut, xNext, fBlend);
}
