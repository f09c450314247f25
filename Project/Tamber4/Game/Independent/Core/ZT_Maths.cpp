/*
 * Gathers the game's helpers for easing values and headings, ray and line geometry, angles,
 * splitting rotations, and placing markers on the screen. None of them keeps state between calls:
 * they work from their arguments and, where needed, from the game time, current camera or viewport
 * size at the moment of the call. The screen functions build on each other, as clamping a world
 * point projects it, pushes it to a rectangle's edge and then measures its angle with the same 2D
 * angle function that the edge projection uses. That function's sense of turning therefore has to
 * stay the same for all of them.
 */
#include "Project/Tamber4/Game/Independent/Core/ZT_Maths.h"

#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Spline.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace ZT_Maths_Local
{
namespace
{
// The largest finite float, used as a starting best distance that a real one will beat.
constexpr float kfLargest = 3.4028235e38f;

// Into [-pi, pi).
float WrapHeading(float fHeading)
{
    // fmod keeps the sign and leaves less than one turn either way, so a single shift is enough:
    // 4.0 becomes 4.0 - 6.283 = -2.283, and pi itself becomes -pi.
    fHeading = std::fmod(fHeading, ZT_Maths::kfTwoPi);
    if (fHeading < -ZT_Maths::kfPi)
        fHeading += ZT_Maths::kfTwoPi;
    else if (fHeading >= ZT_Maths::kfPi)
        fHeading -= ZT_Maths::kfTwoPi;
    return fHeading;
}

// The current heading taken to within pi of the target (the second test
// sees the first's change).
float UnwrapTowards(float fCurrent, float fTarget)
{
    // Each test shifts by one turn at most, so the two headings must start within 3 pi of each
    // other. Current 3.0 and target -3.0 differ by -6.0, so current becomes -3.283, only 0.283
    // from the target.
    if (fTarget - fCurrent > ZT_Maths::kfPi)
        fCurrent += ZT_Maths::kfTwoPi;
    if (fTarget - fCurrent < -ZT_Maths::kfPi)
        fCurrent -= ZT_Maths::kfTwoPi;
    return fCurrent;
}

// Into [0, 2 pi).
float WrapPositive(float fAngle)
{
    // The result of fmod has the sign of its input, so -pi/2 stays negative here and needs a turn
    // added to become 3 pi/2.
    fAngle = std::fmod(fAngle, ZT_Maths::kfTwoPi);
    if (fAngle < 0.0f)
        fAngle += ZT_Maths::kfTwoPi;
    else if (fAngle >= ZT_Maths::kfTwoPi)
        fAngle -= ZT_Maths::kfTwoPi;
    return fAngle;
}

float StepLinearly(float fValue, float fTarget, float fStep)
{
    // Once the target is within one step it is returned exactly, so the value neither overshoots
    // nor jitters: from 0 to 1 in steps of 0.3 it goes 0.3, 0.6, 0.9, 1.
    if (fValue + fStep < fTarget)
        return fValue + fStep;
    if (fTarget < fValue - fStep)
        return fValue - fStep;
    return fTarget;
}

float ExponentialFactor(float fRate)
{
    // Capped at 1 so that a long frame lands on the target and not past it: rate 5 gives 0.5 for a
    // time of 0.1, but 1 and not 2.5 for a time of 0.5.
    return std::min(fRate * Tolva_Timers::GetGameTime(), 1.0f);
}

// n / d, or 0 for d = 0 (a point on the rectangle's own axis).
float SafeRatio(float fNumerator, float fDenominator)
{
    return fDenominator != 0.0f ? fNumerator / fDenominator : 0.0f;
}

float AngleFromProducts(float fDot, float fMagsSqd)
{
    // The second argument is the product of both squared lengths, so one square root serves both.
    // It is 0 when either vector is zero; -1 then marks "no angle", which acos cannot return.
    if (fMagsSqd <= 0.0f)
        return -1.0f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos would give NaN.
    return std::acos(std::clamp(fDot / std::sqrt(fMagsSqd), -1.0f, 1.0f));
}

using BoxTest = bool (*)(const Tolva_Vector_3&, const Tolva_Vector_3&, const Tolva_Bounding_Box&, float*,
                         Tolva_Vector_3*, bool*, Tolva_Vector_3*);

// Shared body of the two public box tests, which differ only in the pfnTest they hand in. It turns
// the ray into the box's own frame, where the box is aligned to the axes, and turns point and
// normal back. When it returns false, pxPoint and pxNormal have not been written.
bool RayAgainstOBB(BoxTest pfnTest, Tolva_AVector3 const& rxOrigin, Tolva_AVector3 const& rxDir,
                   Tolva_OBB const& rxBox, float* pfDistance, Tolva_AVector3* pxPoint, bool* pbInside,
                   Tolva_AVector3* pxNormal)
{
    // A cheap rejection by the sphere through the box's corners: half extents (3, 4, 12) give a
    // radius of 13.
    const Tolva_Vector_3 xCentre(rxBox.centre);
    if (!Tolva_Maths::RayIntersectsSphere(Tolva_Vector_3(rxOrigin), Tolva_Vector_3(rxDir), xCentre,
                                          rxBox.halfExtents.Magnitude(), nullptr, false))
        return false;
    const Tolva_AVector3 xRel = rxOrigin - rxBox.centre;
    Tolva_Vector_3 xLocalOrigin, xLocalDir;
    for (int i = 0; i < 3; ++i)
    {
        // The axes must be unit length and square to each other. Lengths are then the same in both
        // frames, which is why pfDistance needs no conversion.
        xLocalOrigin[i] = xRel.Dot(rxBox.axes[i]);
        xLocalDir[i] = rxDir.Dot(rxBox.axes[i]);
    }
    const Tolva_Vector_3 xHalf(rxBox.halfExtents);
    const Tolva_Bounding_Box xLocalBox(-xHalf, xHalf);
    Tolva_Vector_3 xLocalPoint, xLocalNormal;
    // The point and normal go to locals even if the caller wants neither, since they are still in
    // the box's frame.
    if (!pfnTest(xLocalOrigin, xLocalDir, xLocalBox, pfDistance, &xLocalPoint, pbInside, &xLocalNormal))
        return false;
    if (pxPoint)
        *pxPoint = rxBox.axes[0] * xLocalPoint.x + rxBox.axes[1] * xLocalPoint.y + rxBox.axes[2] * xLocalPoint.z +
                   rxBox.centre;
    // A normal is a direction, so unlike the point it does not get the centre added.
    if (pxNormal)
        *pxNormal = rxBox.axes[0] * xLocalNormal.x + rxBox.axes[1] * xLocalNormal.y + rxBox.axes[2] * xLocalNormal.z;
    return true;
}

// A vector square to the unit d, chosen away from d's largest components.
Tolva_Vector_3 PerpendicularTo(Tolva_Vector_3 const& d)
{
    const float ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
    Tolva_Vector_3 p;
    // Puts 0 in place of the smallest component, swaps the other two and negates one, so the dot
    // product cancels: (0.8, 0.6, 0) gives (0.6, -0.8, 0). For a unit d the two larger components
    // have a length of at least 0.81, so normalising never meets a near-zero vector.
    if (ax > ay)
        p = ay > az ? Tolva_Vector_3(d.y, -d.x, 0.0f) : Tolva_Vector_3(-d.z, 0.0f, d.x);
    else
        p = ax > az ? Tolva_Vector_3(d.y, -d.x, 0.0f) : Tolva_Vector_3(0.0f, d.z, -d.y);
    p.Normalise();
    return p;
}

bool IsInFrontOfCamera(Tolva_Vector_3 const& rxWorld)
{
    Tolva_CameraData const& rxCamera = Tolva_Camera::GetCurrentCamera();
    Tolva_Vector_3 xForward;
    rxCamera.GetForwardVector(xForward, false);
    // A point exactly in the camera's plane counts as behind, as it does in
    // ProjectWorldSpaceCoordinatesToScreenSpace.
    return xForward.Dot(rxWorld - rxCamera.m_xPosition) > 0.0f;
}

// The smaller per-axis inside measure and the combined outside measure.
void SetEdgeMeasures(ZT_Maths::ScreenClamp& rxOut, Tolva_Vector_2 const& xHalf, Tolva_Vector_2 const& xAbs)
{
    // Both axes are divided by half the height, so the same distance from an edge counts alike on
    // either: with halves 800 by 450, a point at x 700 gives 100 / 450 = 0.22.
    const float fEdgeX = std::clamp(SafeRatio(xHalf.x - xAbs.x, xHalf.y), 0.0f, 1.0f);
    const float fEdgeY = std::clamp(SafeRatio(xHalf.y - xAbs.y, xHalf.y), 0.0f, 1.0f);
    rxOut.fEdgeFactor = std::min(fEdgeX, fEdgeY);
    // Each axis reaches 1 at its edge, and an axis of no size counts as at the edge. The total
    // runs from 0 to about 1.41 in a corner; 0.6 and 0.8 give 1.0.
    const float fOutX = xHalf.x > 0.0f ? std::min(xAbs.x / xHalf.x, 1.0f) : 1.0f;
    const float fOutY = xHalf.y > 0.0f ? std::min(xAbs.y / xHalf.y, 1.0f) : 1.0f;
    rxOut.fOutOfScreen = std::sqrt(fOutX * fOutX + fOutY * fOutY);
}
} // namespace
} // namespace ZT_Maths_Local

using namespace ZT_Maths_Local;

float ZT_Maths::GetNaN()
{
    // A quiet NaN compares unequal even to itself, so callers must look for it with std::isnan and
    // not with ==.
    return std::bit_cast<float>(std::uint32_t{0x7FC00000u});
}

void ZT_Maths::MirrorYZ(Tolva_Vector_3 const& rxIn, Tolva_Vector_3& rxOut)
{
    // The result is built before it is assigned, so rxIn and rxOut may be the same vector.
    rxOut = Tolva_Vector_3(-rxIn.x, rxIn.y, rxIn.z);
}

void ZT_Maths::MirrorYZ(Tolva_Euler_3 const& rxIn, Tolva_Euler_3& rxOut)
{
    rxOut = Tolva_Euler_3(rxIn.x, -rxIn.y, rxIn.z);
}

void ZT_Maths::LinearlyTowards(float& rfValue, float fTarget, float fRate)
{
    rfValue = StepLinearly(rfValue, fTarget, fRate * Tolva_Timers::GetGameTime());
}

void ZT_Maths::ExponentiallyTowards(float& rfValue, float fTarget, float fRate)
{
    rfValue += (fTarget - rfValue) * ExponentialFactor(fRate);
}

void ZT_Maths::TurnLinearlyTowards(Tolva_Euler_3& rxAngles, Tolva_Euler_3 const& rxTarget, float fRate)
{
    // Unwrapping first makes the step go the short way over the seam: from 3.0 towards -3.0 with a
    // step of 0.1, the heading becomes -3.283, then -3.183, and is wrapped to 3.1. The other two
    // angles are left alone.
    const float fCurrent = UnwrapTowards(rxAngles.y, rxTarget.y);
    rxAngles.y = WrapHeading(StepLinearly(fCurrent, rxTarget.y, fRate * Tolva_Timers::GetGameTime()));
}

void ZT_Maths::TurnExponentiallyTowards(Tolva_Euler_3& rxAngles, Tolva_Euler_3 const& rxTarget, float fRate)
{
    const float k = ExponentialFactor(fRate);
    // These two are eased as plain numbers; only y takes the short way round.
    rxAngles.x += (rxTarget.x - rxAngles.x) * k;
    rxAngles.z += (rxTarget.z - rxAngles.z) * k;
    const float fCurrent = UnwrapTowards(rxAngles.y, rxTarget.y);
    rxAngles.y = WrapHeading(fCurrent + (rxTarget.y - fCurrent) * k);
}

void ZT_Maths::RayOffsetFromPoint(Tolva_Vector_3 const& rxOrigin, Tolva_Vector_3 const& rxDir,
                                  Tolva_Vector_3 const& rxPoint, Tolva_Vector_3& rxOut)
{
    const Tolva_Vector_3 xRel = rxPoint - rxOrigin;
    // Gives the vector from the point to its nearest point on the line, for a unit rxDir. The line
    // also runs behind the origin, as nothing is clamped. With origin 0, direction (1, 0, 0) and
    // point (3, 4, 0) it is (0, -4, 0).
    rxOut = rxDir * xRel.Dot(rxDir) - xRel;
}

float ZT_Maths::NormaliseGuaranteed(Tolva_Vector_3& rxVector)
{
    // A zero vector has no direction, so it becomes +z and the answer is 1, not its true length of
    // 0. Callers can divide by the result.
    if (rxVector.MagnitudeSqd() <= 0.0f)
    {
        rxVector = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
        return 1.0f;
    }
    return rxVector.Normalise();
}

// Gives a vector and its negative the same result by making the component of largest size
// positive: (1, -5, 2) becomes (-1, 5, -2) and the answer is true for flipped.
bool ZT_Maths::ForceMajorAxisPositive(Tolva_AVector3 const& rxIn, Tolva_AVector3& rxOut)
{
    float fMajor = std::fabs(rxIn.x) > std::fabs(rxIn.y) ? rxIn.x : rxIn.y;
    // On a tie the later axis decides, so the choice depends on sizes and not on signs.
    if (!(std::fabs(fMajor) > std::fabs(rxIn.z)))
        fMajor = rxIn.z;
    // A zero vector gets sign 0: it stays zero and counts as not flipped.
    const float fSign = fMajor > 0.0f ? 1.0f : (fMajor < 0.0f ? -1.0f : 0.0f);
    rxOut = rxIn * fSign;
    return fSign < 0.0f;
}

float ZT_Maths::GetClosestPointOnLine(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB, Tolva_Vector_3 const& rxP)
{
    const Tolva_Vector_3 xLine = rxB - rxA;
    const float fLengthSqd = xLine.MagnitudeSqd();
    // A line shorter than 0.001 is treated as a point, which avoids dividing by almost nothing; 0
    // then stands for A.
    if (fLengthSqd < 1e-6f)
        return 0.0f;
    // A fraction of the line, not a distance, and not clamped: from (0, 0, 0) to (4, 0, 0) the
    // point (6, 1, 0) gives 24 / 16 = 1.5, which GetPositionFromLineAndParameter turns into (6, 0,
    // 0).
    return (rxP - rxA).Dot(xLine) / fLengthSqd;
}

void ZT_Maths::GetPositionFromLineAndParameter(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB, float fT,
                                               Tolva_Vector_3& rxOut)
{
    rxOut = rxA + (rxB - rxA) * fT;
}

void ZT_Maths::FindClosestPointOnEdge(Tolva_Vector_3 const& rxP, Tolva_Vector_3 const& rxA,
                                      Tolva_Vector_3 const& rxB, Tolva_Vector_3& rxOut)
{
    Tolva_Vector_3 u = rxB - rxA;
    const float fLength = u.Normalise();
    // Here u has unit length, so the dot product is a distance along the edge and is clamped to
    // its ends: for the same line and point, 6 is cut to 4 and the result is B.
    rxOut = rxA + u * std::clamp((rxP - rxA).Dot(u), 0.0f, fLength);
}

void ZT_Maths::RotateAround2DPoint(Tolva_Vector_2 const& rxCentre, Tolva_Vector_2& rxPoint, float fAngle)
{
    const float c = std::cos(fAngle), s = std::sin(fAngle);
    // The offset is copied first because both new coordinates need both old ones. A positive angle
    // turns +x towards +y, which looks clockwise where y grows downwards.
    const Tolva_Vector_2 d = rxPoint - rxCentre;
    rxPoint = rxCentre + Tolva_Vector_2(d.x * c - d.y * s, d.x * s + d.y * c);
}

float ZT_Maths::FindAngleBetweenTwoPoints(Tolva_Vector_2 const& rxA, Tolva_Vector_2 const& rxB)
{
    const float fTheta = AngleFromProducts(rxA.Dot(rxB), rxA.MagnitudeSqd() * rxB.MagnitudeSqd());
    if (fTheta < 0.0f)
        return 0.0f;
    // acos cannot tell the two sides apart, so the cross product's sign chooses between theta and
    // the rest of the turn. From up (0, -1) on a screen with y downwards, left (-1, 0) gives pi/2,
    // down gives pi and right gives 3 pi/2. ProjectToScreenEdge relies on this sense.
    return rxA.x * rxB.y > rxB.x * rxA.y ? kfTwoPi - fTheta : fTheta;
}

float ZT_Maths::FindAngleBetweenTwoVectors(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB)
{
    return std::max(AngleFromProducts(rxA.Dot(rxB), rxA.MagnitudeSqd() * rxB.MagnitudeSqd()), 0.0f);
}

float ZT_Maths::Find2DSignedAngleBetweenTwoVectors(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB)
{
    const Tolva_Vector_3 a = Tolva_Vector_3(rxA.x, 0.0f, rxA.z).GetNormalised();
    const Tolva_Vector_3 b = Tolva_Vector_3(rxB.x, 0.0f, rxB.z).GetNormalised();
    const float fTheta = FindAngleBetweenTwoVectors(a, b);
    // Positive when turning from +z towards +x: a = (0, 0, 1) and b = (1, 0, 0) give +pi/2. Height
    // was dropped above, so only the headings count.
    return a.z * b.x - a.x * b.z < 0.0f ? -fTheta : fTheta;
}

float ZT_Maths::Find2DDistanceSqBetweenTwoVectors(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB)
{
    const float dx = rxA.x - rxB.x, dz = rxA.z - rxB.z;
    return dx * dx + dz * dz;
}

bool ZT_Maths::IsAngleInRange(float fAngle, float fFrom, float fTo, float* pfFraction)
{
    fAngle = WrapPositive(fAngle);
    fFrom = WrapPositive(fFrom);
    fTo = WrapPositive(fTo);
    // The range passes through 0, so its end, and an angle before its start, move up one turn. In
    // degrees, 350 to 10 with angle 5 becomes 350 to 370 with 365. Equal ends mean the whole
    // circle, which also keeps the division below from being by 0.
    if (fFrom >= fTo)
    {
        fTo += kfTwoPi;
        if (fAngle < fFrom)
            fAngle += kfTwoPi;
    }
    // Written even when the angle is outside the range, and can then leave 0 to 1; in the example
    // it is 15 / 20 = 0.75.
    if (pfFraction)
        *pfFraction = (fAngle - fFrom) / (fTo - fFrom);
    return fFrom <= fAngle && fAngle <= fTo;
}

bool ZT_Maths::PointInOBB(Tolva_AVector3 const& rxPoint, Tolva_OBB const& rxBox)
{
    const Tolva_AVector3 xRel = rxPoint - rxBox.centre;
    // Compares the distance along each axis with that half extent, which needs unit axes; a point
    // exactly on a face is inside.
    for (int i = 0; i < 3; ++i)
        if (std::fabs(xRel.Dot(rxBox.axes[i])) > rxBox.halfExtents[i])
            return false;
    return true;
}

bool ZT_Maths::RayIntersectsOBB(Tolva_AVector3 const& rxOrigin, Tolva_AVector3 const& rxDir, Tolva_OBB const& rxBox,
                                float* pfDistance, Tolva_AVector3* pxPoint, bool* pbInside, Tolva_AVector3* pxNormal)
{
    return RayAgainstOBB(&Tolva_Maths::RayIntersectsBoundingBox, rxOrigin, rxDir, rxBox, pfDistance, pxPoint,
                         pbInside, pxNormal);
}

bool ZT_Maths::RayIntersectsOBB_AllowInside(Tolva_AVector3 const& rxOrigin, Tolva_AVector3 const& rxDir,
                                            Tolva_OBB const& rxBox, float* pfDistance, Tolva_AVector3* pxPoint,
                                            bool* pbInside, Tolva_AVector3* pxNormal)
{
    return RayAgainstOBB(&Tolva_Maths::RayIntersectsBoundingBox_AllowInside, rxOrigin, rxDir, rxBox, pfDistance,
                         pxPoint, pbInside, pxNormal);
}

Tolva_Vector_3 ZT_Maths::OffsetDirectionInCone(Tolva_Vector_3 const& rxDir, Tolva_Vector_2 const& rxOffset,
                                               float fAngle)
{
    const Tolva_Vector_3 d = rxDir.GetNormalised();
    if (fAngle < 0.0f)
        return d;
    // cos(0) is exactly 1, so a zero cone has no offset.
    const float c = fAngle == 0.0f ? 1.0f : std::clamp(std::cos(fAngle), -1.0f, 1.0f);
    // Cosine times sine of the cone's angle: for a cosine of 0.8 it is 0.8 * 0.6 = 0.48, so offset
    // (1, 0) gives d + 0.48 p before normalising.
    const float k = c * std::sqrt(1.0f - c * c);
    // A cone of no width (k is zero: the cosine rounded to 1) adds a signed
    // zero to each component of d (the frame is unit length and the offset
    // within the unit disc), which leaves a finite non-zero component as it
    // is: the sum is d itself and the frame is not needed. A zero component
    // would take its sign from the frame, so that goes the long way.
    bool const bFiniteAndWhole = std::isfinite(d.x) && std::isfinite(d.y) && std::isfinite(d.z) && d.x != 0.0f &&
                                 d.y != 0.0f && d.z != 0.0f;
    // The second normalise repeats the last step of the long way, so both ways end in the same
    // value.
    if (k == 0.0f && bFiniteAndWhole && std::fabs(rxOffset.x) <= 1.0f && std::fabs(rxOffset.y) <= 1.0f)
        return d.GetNormalised();
    const Tolva_Vector_3 p = PerpendicularTo(d);
    // d and p are unit length and square to each other, so q is too, and the offset spans a true
    // disc around d.
    const Tolva_Vector_3 q = d.Cross(p);
    return (d + (p * rxOffset.x + q * rxOffset.y) * k).GetNormalised();
}

float ZT_Maths::LOSEverything(Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxDir, float fLength,
                              unsigned int uMask)
{
    Tolva_LOS_InputData xQuery;
    // The direction is normalised here, so callers may pass one of any length and still get a
    // distance in world units.
    xQuery.Initialise(rxStart, rxDir.GetNormalised(), 0, fLength, false, uMask);
    Tolva_LOS_OutputData xAnswer;
    xAnswer.Reset(fLength);
    Tolva_LOS::TestAgainstEverything(&xQuery, &xAnswer);
    // Only the distance comes back, with no word on what was hit or whether anything was; the
    // answer was started at fLength, so a caller compares with that.
    return xAnswer.fHitDistance;
}

float ZT_Maths::LOSEnvironment(Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxDir, float fLength)
{
    Tolva_LOS_InputData xQuery;
    xQuery.Initialise(rxStart, rxDir.GetNormalised(), 0, fLength, false, 0u);
    Tolva_LOS_OutputData xAnswer;
    xAnswer.Reset(fLength);
    Tolva_LOS::TestAgainstEnvironment(&xQuery, &xAnswer);
    return xAnswer.fHitDistance;
}

// Reads the matrix as a turn about y, then a tilt about x, then a roll about z, and rebuilds it
// from turn and roll alone. ExtractTiltFrom is the counterpart that keeps tilt and roll.
void ZT_Maths::ExtractTurnFrom(Tolva_Matrix_3x3 const& rxIn, Tolva_Matrix_3x3& rxOut)
{
    const float* m = rxIn.m;
    float a, b = 0.0f;
    // The tilt's cosine scales m[2], m[8], m[3] and m[4] alike and cancels inside atan2. At m[5] =
    // 1 or -1 that cosine is 0 and turn and roll cannot be told apart, so the roll stays 0 and the
    // turn takes it all from other elements.
    if (m[5] > -1.0f && m[5] < 1.0f)
    {
        a = std::atan2(m[2], m[8]);
        b = std::atan2(m[3], m[4]);
    }
    else if (m[5] >= 1.0f)
        a = std::atan2(-m[6], m[0]);
    else
        a = std::atan2(m[1], m[7]);
    const float ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
    rxOut = Tolva_Matrix_3x3(ca * cb, -ca * sb, sa, sb, cb, 0.0f, -sa * cb, sa * sb, ca);
}

void ZT_Maths::ExtractTiltFrom(Tolva_Matrix_3x3 const& rxIn, Tolva_Matrix_3x3& rxOut)
{
    const float* m = rxIn.m;
    float p, r = 0.0f;
    if (m[5] > -1.0f && m[5] < 1.0f)
    {
        // m[5] holds minus the sine of the tilt, so -0.5 gives about 0.52 radians. At the limits
        // the tilt is a quarter turn either way and the roll is left at 0.
        p = std::asin(std::clamp(-m[5], -1.0f, 1.0f));
        r = std::atan2(m[3], m[4]);
    }
    else
        p = m[5] >= 1.0f ? -kfHalfPi : kfHalfPi;
    const float cp = std::cos(p), sp = std::sin(p), cr = std::cos(r), sr = std::sin(r);
    rxOut = Tolva_Matrix_3x3(cr, -sr, 0.0f, cp * sr, cp * cr, -sp, sp * sr, sp * cr, cp);
}

void ZT_Maths::ProjectWorldSpaceCoordinatesToScreenSpace(Tolva_Vector_3& rxInOut)
{
    Tolva_CameraData const& rxCamera = Tolva_Camera::GetCurrentCamera();
    Tolva_Vector_3 xForward;
    rxCamera.GetForwardVector(xForward, false);
    const float s = xForward.Dot(rxInOut - rxCamera.m_xPosition);
    if (s > 0.0f)
    {
        Tolva_Camera::ProjectWorldCoordsToScreenSpace(rxInOut, true);
        return;
    }
    // Here s is zero or negative, so this mirrors the point through the camera's plane to the
    // front: a depth of -3 moves forward by 6 to +3.
    rxInOut -= xForward * (2.0f * s);
    Tolva_Camera::ProjectWorldCoordsToScreenSpace(rxInOut, true);
    // z is negated on this path alone, the one trace left of the mirroring.
    rxInOut.z = -rxInOut.z;
}

ZT_Maths::ScreenClamp ZT_Maths::ClampWorldSpaceCoordinatesToScreen(Tolva_Vector_3 const& rxWorld,
                                                                   Tolva_Bounding_Rectangle const& rxRect,
                                                                   Tolva_GUIMenu_Root const& rxElement)
{
    Tolva_Vector_3 s = rxWorld;
    Tolva_Camera::ProjectWorldCoordsToScreenSpace(s, true);
    const Tolva_Vector_2 C(static_cast<float>(Tolva_Viewport::GetWidth()) * 0.5f,
                           static_cast<float>(Tolva_Viewport::GetHeight()) * 0.5f);
    const Tolva_Vector_2 o = Tolva_Vector_2(s.x, s.y) - C;
    const Tolva_Bounding_Rectangle xElement = rxElement.GetVirtualScreenRect();
    const Tolva_Vector_2 E(std::fabs(xElement.x1 - xElement.x0), std::fabs(xElement.y1 - xElement.y0));
    const Tolva_Vector_2 k = rxElement.GetPivot();
    // Lo and Hi reach from the pivot to the element's two corners. Taking them off the rectangle
    // gives the range in which the pivot keeps the whole element inside: for x from 0 to 1920,
    // width 100 and pivot 0.5, that is -910 to 910 from the screen's centre.
    const Tolva_Vector_2 Lo(-E.x * k.x, -E.y * k.y);
    const Tolva_Vector_2 Hi(E.x * (1.0f - k.x), E.y * (1.0f - k.y));
    const Tolva_Bounding_Rectangle xClamp(rxRect.x0 - C.x - Lo.x, rxRect.y0 - C.y - Lo.y, rxRect.x1 - C.x - Hi.x,
                                          rxRect.y1 - C.y - Hi.y);
    ScreenClamp xOut;
    Tolva_Vector_2 xPoint;
    if (IsInFrontOfCamera(rxWorld))
    {
        xOut.bOnScreen = o.x >= xClamp.x0 && o.x <= xClamp.x1 && o.y >= xClamp.y0 && o.y <= xClamp.y1;
        xPoint = xOut.bOnScreen ? o : ProjectToBoundingRect(o, xClamp);
    }
    else
        xPoint = ProjectToBoundingRect(-o, xClamp);
    xOut.fAngle = FindAngleBetweenTwoPoints(Tolva_Vector_2(0.0f, -1.0f), xPoint);
    const Tolva_Vector_2 H(std::fabs(xClamp.x1 - xClamp.x0) * 0.5f, std::fabs(xClamp.y1 - xClamp.y0) * 0.5f);
    // Moves from the pivot to the element's middle, so the edge measures do not depend on where
    // the pivot sits.
    const Tolva_Vector_2 xCentred = xPoint + (Lo + Hi) * 0.5f;
    SetEdgeMeasures(xOut, H, Tolva_Vector_2(std::fabs(xCentred.x), std::fabs(xCentred.y)));
    // Adding Lo turns the pivot's position into that of the element's first corner, which is what
    // the caller receives.
    const Tolva_Vector_2 xScreen = C + xPoint + Lo;
    xOut.fScreenX = xScreen.x;
    xOut.fScreenY = xScreen.y;
    if (xOut.bOnScreen)
        xOut.fScreenX += Tolva_Camera::GetStereo3DOffset(rxWorld).x;
    return xOut;
}

// Follows the ray from the origin through rxV to the rectangle's edge, so a point already inside
// is moved outwards too. The origin has to lie inside the rectangle.
Tolva_Vector_2 ZT_Maths::ProjectToBoundingRect(Tolva_Vector_2 const& rxV, Tolva_Bounding_Rectangle const& r)
{
    const float x = rxV.x, y = rxV.y;
    // No direction to follow: every case below would divide 0 by 0.
    if (x == 0.0f && y == 0.0f)
        return Tolva_Vector_2((r.x0 + r.x1) * 0.5f, r.y0);
    // Products are compared in place of quotients, so no case divides before it is chosen. With x
    // from -100 to 100 and y from -50 to 50, (10, -20) gives 2000 >= -500 >= -2000, so it meets
    // the top edge at (25, -50).
    if (y * r.x0 >= x * r.y0 && x * r.y0 >= y * r.x1)
        return Tolva_Vector_2(SafeRatio(x * r.y0, y), r.y0);
    if (x * r.y0 <= y * r.x1 && y * r.x1 <= x * r.y1)
        return Tolva_Vector_2(r.x1, SafeRatio(y * r.x1, x));
    if (y * r.x0 <= x * r.y1 && y * r.x1 >= x * r.y1)
        return Tolva_Vector_2(SafeRatio(x * r.y1, y), r.y1);
    return Tolva_Vector_2(r.x0, SafeRatio(y * r.x0, x));
}

void ZT_Maths::ProjectToScreenEdge(Tolva_Vector_3& rxV, float const& rfAngle)
{
    const float a = static_cast<float>(Tolva_Viewport::GetWidth()) * 0.5f;
    const float b = static_cast<float>(Tolva_Viewport::GetHeight()) * 0.5f;
    const Tolva_Vector_2 xUp(0.0f, -1.0f);
    // Angles grow from up through left, down and right, so the corners come in the order top left,
    // bottom left, bottom right, top right: about 1.06, 2.08, 4.20 and 5.22 for 1920 by 1080.
    const float fTopRight = FindAngleBetweenTwoPoints(xUp, Tolva_Vector_2(a, -b));
    const float fBottomRight = FindAngleBetweenTwoPoints(xUp, Tolva_Vector_2(a, b));
    const float fTopLeft = FindAngleBetweenTwoPoints(xUp, Tolva_Vector_2(-a, -b));
    const float fBottomLeft = FindAngleBetweenTwoPoints(xUp, Tolva_Vector_2(-a, b));
    auto scaled = [](float fValue, float fEdge, float fDivisor) {
        return fDivisor != 0.0f ? fValue * (fEdge / fDivisor) : fValue;
    };
    // The top edge holds angle 0, where the count starts again, so it is the two ends of the range
    // joined by "or". The tests after it can then check one upper bound each.
    if (rfAngle > fTopRight || rfAngle < fTopLeft)
    {
        // The other coordinate is scaled first because it needs the old y: (100, -100) with a half
        // height of 540 becomes (540, -540). The same order holds in each case below.
        rxV.x = scaled(rxV.x, -b, rxV.y);
        rxV.y = -b;
    }
    else if (rfAngle < fBottomLeft)
    {
        rxV.y = scaled(rxV.y, -a, rxV.x);
        rxV.x = -a;
    }
    else if (rfAngle < fBottomRight)
    {
        rxV.x = scaled(rxV.x, b, rxV.y);
        rxV.y = b;
    }
    else
    {
        rxV.y = scaled(rxV.y, a, rxV.x);
        rxV.x = a;
    }
}

bool ZT_Maths::GetNearestPositionOnSpline(Tolva_ServerNode_GS2Spline* pxSpline, Tolva_Vector_3 const& rxP,
                                          unsigned int uStart, Tolva_Vector_3& rxOut, unsigned int& ruSegment)
{
    if (!pxSpline)
        return false;
    Tolva_Spline<Tolva_Vector_3> const& rxSpline = pxSpline->GetSpline();
    const unsigned int uPoints = rxSpline.GetNumPoints();
    const Tolva_AVector3 xP(rxP);
    float fBest = kfLargest;
    bool bFound = false;
    // Starts one segment before uStart, so a point that really belongs to the earlier segment is
    // found there and turned down at the end. Writing i + 1 < uPoints, not uPoints - 1, keeps an
    // empty spline from wrapping round.
    for (unsigned int i = uStart > 0 ? uStart - 1 : 0; i + 1 < uPoints; ++i)
    {
        Tolva_AVector3 xNearest;
        Tolva_Physics_System::GetNearestPointOnLineSegment(Tolva_AVector3(rxSpline.GetPoint(i).m_xPosition),
                                                           Tolva_AVector3(rxSpline.GetPoint(i + 1).m_xPosition), xP,
                                                           xNearest);
        const float fDistanceSqd = (xNearest - xP).MagnitudeSqd();
        // The strict comparison keeps the earlier segment on a tie. rxOut and ruSegment are
        // written as the search goes, so they may have changed even when the answer is false: with
        // uStart 3 and the nearest point on segment 2, ruSegment is 2.
        if (fDistanceSqd < fBest)
        {
            fBest = fDistanceSqd;
            rxOut = Tolva_Vector_3(xNearest);
            ruSegment = i;
            bFound = true;
        }
    }
    // Without a segment the caller's segment says nothing: not a success.
    return bFound && uStart < uPoints && ruSegment >= uStart;
}
