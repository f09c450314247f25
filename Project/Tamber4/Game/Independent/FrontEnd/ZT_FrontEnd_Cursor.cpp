/*
 * Turns the pointer's line of sight into a pixel of the projected menu. UpdateProjectedCursor
 * follows the cursor ray to the first thing it hits, finds the projector light covering that point
 * and hands both to MapToMenu. That extends the line from the light through the hit to the light's
 * far plane, reads the meeting point as two fractions of the far quad, and scales them to the
 * screen. If a step fails, the pointer is not moved.
 */
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Cursor.h"

#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Commands_Neighbours.h"

#include <cmath>

namespace ZT_FrontEnd_Cursor_Local
{
namespace
{
constexpr float kfLayoutAspect = 1.7777778f;

bool IsFinite(Tolva_Vector_3 const& rxV) { return std::isfinite(rxV.x) && std::isfinite(rxV.y) && std::isfinite(rxV.z); }

// A pixel coordinate from a finite value that an int holds.
bool ToPixel(float fValue, int& riPixel)
{
    // The limits are plus and minus 2 to the 31st because a float cannot hold 2147483647 exactly,
    // and casting a value outside int's range is undefined. The cast drops the fraction, so 959.9
    // gives 959.
    if (!std::isfinite(fValue) || fValue <= -2147483648.0f || fValue >= 2147483648.0f)
        return false;
    riPixel = static_cast<int>(fValue);
    return true;
}

// The menu point (a, b), each the fraction of one far-quad edge; false when
// an edge has no length.
bool MenuFractions(ZT_FrontEnd_Cursor::Projector const& rxLight, Tolva_Vector_3 const& rxX, float& rfA, float& rfB)
{
    // The negated tests below refuse NaN lengths as well as zero ones.
    float const fWidth = (rxLight.xCorner1 - rxLight.xCorner0).Magnitude();
    float const fHeight = (rxLight.xCorner3 - rxLight.xCorner0).Magnitude();
    if (!(fWidth > 0.0f) || !(fHeight > 0.0f))
        return false;
    // The distance from the edge 0-3 runs along the width, so it is divided by the length of the
    // edge 0-1, and the other way round for the height. With corners (0,0), (4,0) and (0,2), the
    // point (1,1) gives 1/4 and 1/2. Distances have no sign, so the point is taken to lie inside
    // the quad.
    rfA = ZT_FrontEnd_Cursor::DistanceToSegment(rxX, rxLight.xCorner0, rxLight.xCorner3) / fWidth;
    rfB = ZT_FrontEnd_Cursor::DistanceToSegment(rxX, rxLight.xCorner0, rxLight.xCorner1) / fHeight;
    return std::isfinite(rfA) && std::isfinite(rfB);
}
} // namespace
} // namespace ZT_FrontEnd_Cursor_Local

// The s returned is minus the usual fraction of the way from P to Q: d0 = 10 and d1 = -10 give s =
// -0.5, and X is the midpoint. A Q lying on the plane also gives -1, so the return value alone
// cannot tell a parallel line; MapToMenu checks X instead.
float RayIntersectPlane(Tolva_Vector_3 const& rxP, Tolva_Vector_3 const& rxQ, Tolva_Vector_3 const& rxC0,
                        Tolva_Vector_3 const& rxC1, Tolva_Vector_3 const& rxC3, Tolva_Vector_3& rxX)
{
    Tolva_Vector_3 const xNormal = (rxC1 - rxC0).Cross(rxC3 - rxC0);
    float const fD0 = xNormal.Dot(rxP - rxC0);
    float const fD1 = xNormal.Dot(rxQ - rxC0);
    if (fD0 == fD1)
        return -1.0f;
    float const fS = fD0 / (fD1 - fD0);
    rxX = rxP + (rxP - rxQ) * fS;
    return fS;
}

float ZT_FrontEnd_Cursor::DistanceToSegment(Tolva_Vector_3 const& rxX, Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB)
{
    Tolva_Vector_3 const xEdge = rxB - rxA;
    float const fLengthSqd = xEdge.MagnitudeSqd();
    // Clamping keeps the nearest point on the segment: from (0,0,0) to (4,0,0), the point (7,4,0)
    // gives 28/16, cut to 1, and a distance of 5. A segment of no length measures from A.
    float fT = fLengthSqd > 0.0f ? (rxX - rxA).Dot(xEdge) / fLengthSqd : 0.0f;
    fT = fT < 0.0f ? 0.0f : (fT > 1.0f ? 1.0f : fT);
    return (rxX - (rxA + xEdge * fT)).Magnitude();
}

bool ZT_FrontEnd_Cursor::MapToMenu(Projector const& rxLight, Tolva_Vector_3 const& rxHit, Screen const& rxScreen, int& riX,
                                   int& riY)
{
    if (!ZT_FrontEnd_Cursor_Local::IsFinite(rxHit) || !ZT_FrontEnd_Cursor_Local::IsFinite(rxLight.xPosition) || !std::isfinite(rxLight.fFarDistance))
        return false;
    Tolva_Vector_3 xDirection = rxHit - rxLight.xPosition;
    xDirection.Normalise();
    // This only supplies a second point on the line; the plane may be met before or beyond it.
    Tolva_Vector_3 const xFar = rxLight.xPosition + xDirection * (2.0f * rxLight.fFarDistance);
    // A line parallel to the far plane meets it nowhere and leaves the point
    // unwritten: mapping a made-up point would throw the pointer to a corner,
    // so it stays put.
    float const fUnset = std::nanf("");
    Tolva_Vector_3 xMeet(fUnset, fUnset, fUnset);
    RayIntersectPlane(rxLight.xPosition, xFar, rxLight.xCorner0, rxLight.xCorner1, rxLight.xCorner3, xMeet);
    float fA = 0.0f;
    float fB = 0.0f;
    if (!ZT_FrontEnd_Cursor_Local::IsFinite(xMeet) || !ZT_FrontEnd_Cursor_Local::MenuFractions(rxLight, xMeet, fA, fB))
        return false;
    float fWidth = rxScreen.fWidth;
    float fHeight = rxScreen.fHeight;
    if (rxScreen.bRenderToTexture)
    {
        float const fAspect = rxScreen.fPhysicalAspect;
        // At most one border is above zero. A 3200 x 900 screen of aspect 32:9 gets 800 pixels
        // each side and an inner width of 1600.
        float const fBorderX = std::fmax(0.0f, 1.0f - ZT_FrontEnd_Cursor_Local::kfLayoutAspect / fAspect) * rxScreen.fWidth / 2.0f;
        float const fBorderY = std::fmax(0.0f, 1.0f - fAspect / ZT_FrontEnd_Cursor_Local::kfLayoutAspect) * rxScreen.fHeight / 2.0f;
        fWidth = rxScreen.fWidth - 2.0f * fBorderX;
        fHeight = rxScreen.fHeight - 2.0f * fBorderY;
        // Adding the border as a fraction of the inner size makes the product below border plus
        // fraction times inner size: 0 maps to 800 and 0.5 to 1600 in that example.
        fA += fBorderX / fWidth;
        fB += fBorderY / fHeight;
    }
    int iX = 0;
    int iY = 0;
    if (!ZT_FrontEnd_Cursor_Local::ToPixel(fWidth * fA, iX) || !ZT_FrontEnd_Cursor_Local::ToPixel(fHeight * fB, iY))
        return false;
    riX = iX;
    riY = iY;
    return true;
}

void ZT_FrontEnd::UpdateProjectedCursor()
{
    ZT_FrontEnd_Commands_Neighbours& rxWorld = ZT_FrontEnd_Commands_Neighbours::Get();
    Tolva_Vector_3 xOrigin;
    Tolva_Vector_3 xVector;
    rxWorld.GetCursorRay(xOrigin, xVector);
    float fFraction = 0.0f;
    if (!rxWorld.CastLineOfSight(xOrigin, xVector, fFraction))
        return;
    // The fraction is of the whole vector, so the vector must keep the length it was cast with.
    Tolva_Vector_3 const xHit = xOrigin + xVector * fFraction;
    ZT_FrontEnd_Commands_Neighbours::ProjectorLight xFound;
    if (!rxWorld.FindProjectorLight(xHit, xFound))
        return;
    // Filled by position: the order must follow Projector's fields.
    ZT_FrontEnd_Cursor::Projector const xLight{xFound.xPosition, xFound.fFarDistance, xFound.xCorner0, xFound.xCorner1,
                                               xFound.xCorner3};
    ZT_FrontEnd_Cursor::Screen const xScreen{rxWorld.GetViewWidth(), rxWorld.GetViewHeight(),
                                             rxWorld.IsRenderToTextureMenuActive(), rxWorld.GetPhysicalAspectRatio()};
    int iX = 0;
    int iY = 0;
    if (ZT_FrontEnd_Cursor::MapToMenu(xLight, xHit, xScreen, iX, iY))
        rxWorld.SetCursorPosition(iX, iY);
}
