/*
 * Cuts an axis-aligned quad down to the part inside an angular sector and draws that part as a fan
 * of ordinary quads. SetAngles stores the sector and must come first, since the initial sweep of 0
 * draws nothing; Render then stores the rectangle and centre that the helpers read. A centre
 * inside the rectangle gives one fan around the centre, while a centre outside gives up to two
 * border polygons, the whole quad or nothing. Both paths describe border points as an edge and a
 * t, walk the corners clockwise and let FillVert interpolate the vertex data.
 */
#include "Tolva/Independent/Rendering/Tolva_Overlay_CircularProgress.h"

#include <algorithm>
#include <cmath>

#include "Tolva/Independent/Rendering/Tolva_Overlay_Quad.h"

namespace Tolva_Overlay_CircularProgress_Local
{
namespace
{
constexpr float kfTwoPi = 6.28318530717958647692f;
// A fan has the centre (or a crossing), at most four corners and the
// crossings of both rays.
constexpr int kiMaxVerts = 10;

// fmod keeps the sign of its input, so a negative angle needs one more turn: -pi/2 becomes 3 pi/2.
float Wrap(float fAngle)
{
    float fWrapped = std::fmod(fAngle, kfTwoPi);
    if (fWrapped < 0.0f)
        fWrapped += kfTwoPi;
    return fWrapped;
}

// Blends the four 8-bit channels separately, so their order does not matter. The result is
// truncated: 0 and 255 at 0.5 give 127. fT must lie in [0, 1], because a negative channel has no
// defined conversion to unsigned.
unsigned int LerpColour(unsigned int uA, unsigned int uB, float fT)
{
    unsigned int uOut = 0;
    for (unsigned int uShift = 0; uShift < 32; uShift += 8)
    {
        float const fA = static_cast<float>((uA >> uShift) & 0xFFu) / 255.0f;
        float const fB = static_cast<float>((uB >> uShift) & 0xFFu) / 255.0f;
        auto const uChannel = static_cast<unsigned int>((fA * (1.0f - fT) + fB * fT) * 255.0f);
        uOut |= (uChannel & 0xFFu) << uShift;
    }
    return uOut;
}

bool InUnit(float fT) { return fT >= 0.0f && fT <= 1.0f; }

// Collects vertices in border order; once the array is full, further ones are dropped instead of
// written past its end.
struct Fan
{
    Tolva_Overlay_CircularProgress_Vert axVerts[kiMaxVerts];
    int iCount = 0;
    void Add(Tolva_Overlay_CircularProgress_Vert const& rxVert)
    {
        if (iCount < kiMaxVerts)
            axVerts[iCount++] = rxVert;
    }
};
}  // namespace
}  // namespace Tolva_Overlay_CircularProgress_Local

float Tolva_Overlay_CircularProgress::SetAngles(float fA, float fB)
{
    using namespace Tolva_Overlay_CircularProgress_Local;
    if (!std::isfinite(fA) || !std::isfinite(fB))
    {
        // No sector to walk to: nothing is drawn.
        m_fStartAngle = m_fEndAngle = m_fSweep = 0.0f;
        return 0.0f;
    }
    // The sweep comes from the unwrapped angles, because wrapping loses full turns: 0 and 2 pi
    // both wrap to 0, yet the sweep of 2 pi still tells Render to draw the whole quad.
    m_fSweep = std::fabs(fB - fA);
    m_fStartAngle = Wrap(std::min(fA, fB));
    m_fEndAngle = Wrap(std::max(fA, fB));
    return m_fEndAngle;
}

void Tolva_Overlay_CircularProgress::Render(Tolva_Overlay_Quad const& rxQuad, Tolva_Vector_2 const& rxCentre)
{
    using namespace Tolva_Overlay_CircularProgress_Local;
    // The quad is held by pointer, not copied, so it must outlive any later call of the public
    // vertex overload, which reads it again.
    m_pxSourceQuad = &rxQuad;
    m_xCentre = rxCentre;
    m_fLeft = rxQuad.m_afX[0];
    m_fRight = rxQuad.m_afX[1];
    m_fTop = rxQuad.m_afY[1];
    m_fBottom = rxQuad.m_afY[2];
    // The helpers divide by width and height, so an empty or mirrored rectangle has to stop here.
    // The negated tests also catch values that are not numbers.
    if (!(m_fRight > m_fLeft) || !(m_fBottom > m_fTop) || !(m_fSweep > 0.0f))
        return;
    if (m_fSweep >= kfTwoPi)
    {
        Tolva_Overlay_Quad xWhole = rxQuad;
        xWhole.Render(true);
        return;
    }
    // A centre exactly on the border counts as inside.
    if (m_fLeft <= rxCentre.x && rxCentre.x <= m_fRight && m_fTop <= rxCentre.y && rxCentre.y <= m_fBottom)
        RenderFromInside();
    else
        RenderFromOutside();
}

// Works on the endless line through the edge, so t may fall outside [0, 1] and the ray parameter
// may be negative, behind the centre. Callers have to test both.
void Tolva_Overlay_CircularProgress::CalculateIntersect(Tolva_Vector_2 const& rxDirection, int iEdge,
                                                        Intersect& rxIntersect) const
{
    float const fCX = m_xCentre.x;
    float const fCY = m_xCentre.y;
    float const fDX = rxDirection.x;
    float const fDY = rxDirection.y;
    rxIntersect.m_iEdge = iEdge & 3;
    // Set before the parallel tests, so that an early return leaves a t that InUnit refuses.
    rxIntersect.m_fT = -1.0f;
    rxIntersect.m_fParam = -1.0f;
    switch (iEdge & 3)
    {
    case 0:
        if (fDY == 0.0f)
            return;
        rxIntersect.m_fParam = (m_fTop - fCY) / fDY;
        rxIntersect.m_fT = (fCX + fDX * rxIntersect.m_fParam - m_fLeft) / (m_fRight - m_fLeft);
        return;
    case 1:
        if (fDX == 0.0f)
            return;
        rxIntersect.m_fParam = (m_fRight - fCX) / fDX;
        rxIntersect.m_fT = (fCY + fDY * rxIntersect.m_fParam - m_fTop) / (m_fBottom - m_fTop);
        return;
    case 2:
        if (fDY == 0.0f)
            return;
        rxIntersect.m_fParam = (m_fBottom - fCY) / fDY;
        // t runs in the edge's own direction, here right to left: with left 0 and right 100, a
        // crossing at x = 25 gives (25 - 100) / (0 - 100) = 0.75.
        rxIntersect.m_fT = (fCX + fDX * rxIntersect.m_fParam - m_fRight) / (m_fLeft - m_fRight);
        return;
    default:
        if (fDX == 0.0f)
            return;
        rxIntersect.m_fParam = (m_fLeft - fCX) / fDX;
        rxIntersect.m_fT = (fCY + fDY * rxIntersect.m_fParam - m_fBottom) / (m_fTop - m_fBottom);
        return;
    }
}

void Tolva_Overlay_CircularProgress::TidyIntersect(Intersect& rxIntersect) const
{
    // A t of no number is taken as the edge's start.
    rxIntersect.m_fT = std::isnan(rxIntersect.m_fT) ? 0.0f : std::clamp(rxIntersect.m_fT, 0.0f, 1.0f);
    // A corner could be named as the end of one edge or the start of the next. Keeping just the
    // second name lets the border walks compare edge numbers; edge 3 at 1 becomes edge 0 at 0.
    if (rxIntersect.m_fT >= 1.0f)
    {
        rxIntersect.m_iEdge = (rxIntersect.m_iEdge + 1) & 3;
        rxIntersect.m_fT = 0.0f;
    }
}

void Tolva_Overlay_CircularProgress::FillVert(int iEdge, float fT, Tolva_Overlay_CircularProgress_Vert& rxVert) const
{
    using namespace Tolva_Overlay_CircularProgress_Local;
    Tolva_Overlay_Quad const& rxQuad = *m_pxSourceQuad;
    int const k0 = iEdge & 3;
    int const k1 = (k0 + 1) & 3;
    bool const bPerCorner = rxQuad.m_bPerCornerColour;
    // At t = 0 the corner's values are copied unchanged, so no rounding moves a corner of the
    // source quad.
    if (fT == 0.0f)
    {
        rxVert = {rxQuad.m_afX[k0], rxQuad.m_afY[k0], rxQuad.m_afU[k0], rxQuad.m_afV[k0],
                  bPerCorner ? rxQuad.m_auColour[k0] : rxQuad.m_auColour[0]};
        return;
    }
    auto const fnLerp = [fT](float const* pf, int a, int b) { return pf[a] + (pf[b] - pf[a]) * fT; };
    rxVert.m_fX = fnLerp(rxQuad.m_afX, k0, k1);
    rxVert.m_fY = fnLerp(rxQuad.m_afY, k0, k1);
    rxVert.m_fU = fnLerp(rxQuad.m_afU, k0, k1);
    rxVert.m_fV = fnLerp(rxQuad.m_afV, k0, k1);
    rxVert.m_uColour = bPerCorner ? LerpColour(rxQuad.m_auColour[k0], rxQuad.m_auColour[k1], fT) : rxQuad.m_auColour[0];
}

void Tolva_Overlay_CircularProgress::Render(Tolva_Overlay_CircularProgress_Vert const* pxVerts, int iCount) const
{
    if (iCount < 3 || !m_pxSourceQuad)
        return;
    Tolva_Overlay_Quad xQuad = *m_pxSourceQuad;
    // Each quad takes two fan triangles that share vertex 0. Five vertices give the quads 0 1 2 3
    // and 0 3 4 0; the repeated 0 closes the last quad when one triangle is left over.
    for (int i = 2; i - 1 < iCount - 1; i += 2)
    {
        int const aiCorner[4] = {0, i - 1, i, i + 1 < iCount ? i + 1 : 0};
        for (int c = 0; c < 4; ++c)
        {
            Tolva_Overlay_CircularProgress_Vert const& rxVert = pxVerts[aiCorner[c]];
            xQuad.m_afX[c] = rxVert.m_fX;
            xQuad.m_afY[c] = rxVert.m_fY;
            xQuad.m_afU[c] = rxVert.m_fU;
            xQuad.m_afV[c] = rxVert.m_fV;
            if (xQuad.m_bPerCornerColour)
                xQuad.m_auColour[c] = rxVert.m_uColour;
        }
        xQuad.Render(false);
    }
}

// Tries the side edge that the sine points to. If the ray passes above or below that side, it must
// leave through the top or bottom, chosen by the cosine. In a 100 by 100 rectangle with its centre
// in the middle, angle 0 skips the sides and gives edge 0 at t = 0.5, distance 50.
Tolva_Overlay_CircularProgress::Intersect Tolva_Overlay_CircularProgress::InsideBorderPoint(float fAngle) const
{
    float const fS = std::sin(fAngle);
    float const fC = std::cos(fAngle);
    float const fCX = m_xCentre.x;
    float const fCY = m_xCentre.y;
    // t starts outside [0, 1]: a ray straight up or down (sine exactly 0)
    // tries no side edge and goes on to the top or bottom.
    Intersect xPoint;
    if (fS > 0.0f)
    {
        float const fParam = (m_fRight - fCX) / fS;
        xPoint = {1, (fCY - fC * fParam - m_fTop) / (m_fBottom - m_fTop), fParam};
    }
    else if (fS < 0.0f)
    {
        float const fParam = (m_fLeft - fCX) / fS;
        xPoint = {3, (fCY - fC * fParam - m_fBottom) / (m_fTop - m_fBottom), fParam};
    }
    if (!Tolva_Overlay_CircularProgress_Local::InUnit(xPoint.m_fT))
    {
        if (fC < 0.0f)
        {
            float const fParam = (m_fBottom - fCY) / -fC;
            xPoint = {2, (fCX + fS * fParam - m_fRight) / (m_fLeft - m_fRight), fParam};
        }
        else if (fC > 0.0f)
        {
            float const fParam = (m_fTop - fCY) / -fC;
            xPoint = {0, (fCX + fS * fParam - m_fLeft) / (m_fRight - m_fLeft), fParam};
        }
    }
    TidyIntersect(xPoint);
    return xPoint;
}

void Tolva_Overlay_CircularProgress::RenderFromInside()
{
    using namespace Tolva_Overlay_CircularProgress_Local;
    Tolva_Overlay_Quad const& rxQuad = *m_pxSourceQuad;
    Intersect const xStart = InsideBorderPoint(m_fStartAngle);
    Intersect const xEnd = InsideBorderPoint(m_fEndAngle);
    Fan xFan;
    // The centre's place as fractions of width and height, both in [0, 1] because the centre is
    // inside. U follows the top edge and V the right edge, which suits texture coordinates aligned
    // with the quad.
    float const fX = (m_xCentre.x - m_fLeft) / (m_fRight - m_fLeft);
    float const fY = (m_xCentre.y - m_fTop) / (m_fBottom - m_fTop);
    Tolva_Overlay_CircularProgress_Vert xCentre;
    xCentre.m_fX = m_xCentre.x;
    xCentre.m_fY = m_xCentre.y;
    xCentre.m_fU = rxQuad.m_afU[0] + fX * (rxQuad.m_afU[1] - rxQuad.m_afU[0]);
    xCentre.m_fV = rxQuad.m_afV[1] + fY * (rxQuad.m_afV[2] - rxQuad.m_afV[1]);
    // Blends along the top (corners 0 and 1), along the bottom (3 and 2, left to right), then
    // between the two. Corner 3 comes first because corners run clockwise.
    xCentre.m_uColour = rxQuad.m_bPerCornerColour
                            ? LerpColour(LerpColour(rxQuad.m_auColour[0], rxQuad.m_auColour[1], fX),
                                         LerpColour(rxQuad.m_auColour[3], rxQuad.m_auColour[2], fX), fY)
                            : rxQuad.m_auColour[0];
    xFan.Add(xCentre);
    Tolva_Overlay_CircularProgress_Vert xVert;
    FillVert(xStart.m_iEdge, xStart.m_fT, xVert);
    xFan.Add(xVert);
    // An end further along the start's edge needs no corner. An end on that edge but behind the
    // start means the sector goes nearly all the way round, so the walk takes all four corners.
    if (!(xEnd.m_iEdge == xStart.m_iEdge && xEnd.m_fT >= xStart.m_fT))
    {
        // At most once round: four corners.
        int iEdge = xStart.m_iEdge;
        for (int iStep = 0; iStep < 4; ++iStep)
        {
            iEdge = (iEdge + 1) & 3;
            FillVert(iEdge, 0.0f, xVert);
            xFan.Add(xVert);
            // Tested after adding the corner, since the end edge's first corner belongs to the
            // fan. From the middle of the top to the middle of the right side, just corner 1 is
            // added.
            if (iEdge == xEnd.m_iEdge)
                break;
        }
    }
    FillVert(xEnd.m_iEdge, xEnd.m_fT, xVert);
    xFan.Add(xVert);
    Render(xFan.axVerts, xFan.iCount);
}

// Tests all four edge lines and keeps crossings within the edge and not behind the centre. No
// crossing means that the ray misses the rectangle.
int Tolva_Overlay_CircularProgress::RayCrossings(float fAngle, Intersect axOut[2]) const
{
    Tolva_Vector_2 const xDirection(std::sin(fAngle), -std::cos(fAngle));
    int iCount = 0;
    for (int iEdge = 0; iEdge < 4 && iCount < 2; ++iEdge)
    {
        Intersect xCrossing;
        CalculateIntersect(xDirection, iEdge, xCrossing);
        if (!Tolva_Overlay_CircularProgress_Local::InUnit(xCrossing.m_fT) || !(xCrossing.m_fParam >= 0.0f))
            continue;
        TidyIntersect(xCrossing);
        // A ray through a corner meets two edges at the same distance; counted twice, it would
        // look like an entry and an exit.
        if (iCount == 1 && std::fabs(xCrossing.m_fParam - axOut[0].m_fParam) < 1e-6f)
            continue;   // a corner met twice
        axOut[iCount++] = xCrossing;
    }
    // Edges are tested in number order, not by distance: a ray entering from the left finds the
    // right edge first.
    if (iCount == 2 && axOut[1].m_fParam < axOut[0].m_fParam)
        std::swap(axOut[0], axOut[1]);
    return iCount;
}

// When the start is not below the end, the sector passes through angle 0: from 5.5 to 0.5 it holds
// 6.0 and 0.2 but not 3.0.
bool Tolva_Overlay_CircularProgress::InSector(float fAngle) const
{
    if (m_fStartAngle < m_fEndAngle)
        return m_fStartAngle <= fAngle && fAngle <= m_fEndAngle;
    return fAngle >= m_fStartAngle || fAngle <= m_fEndAngle;
}

// The sector's first ray opens a polygon that runs clockwise round the border to the second ray,
// or back to its own entry edge if the second ray is not met. A second ray not met that way opens
// a polygon of its own, so a wide sector whose gap lies across the rectangle draws two pieces.
void Tolva_Overlay_CircularProgress::RenderFromOutside()
{
    using namespace Tolva_Overlay_CircularProgress_Local;
    Intersect axStart[2];
    Intersect axEnd[2];
    int const iStart = RayCrossings(m_fStartAngle, axStart);
    int const iEnd = RayCrossings(m_fEndAngle, axEnd);
    Tolva_Overlay_CircularProgress_Vert xVert;
    bool bEndedOnEndRay = false;
    if (iStart)
    {
        Fan xFan;
        for (int i = 0; i < iStart; ++i)
        {
            FillVert(axStart[i].m_iEdge, axStart[i].m_fT, xVert);
            xFan.Add(xVert);
        }
        // The walk leaves from the far crossing. A ray touching one corner has a single crossing,
        // which is then both near and far.
        int iEdge = axStart[iStart - 1].m_iEdge;
        float fT = axStart[iStart - 1].m_fT;
        int const iStartEdge = axStart[0].m_iEdge;
        // At most once round the border.
        for (int iStep = 0; iStep < 5; ++iStep)
        {
            bool bMeetsEnd = false;
            // Just end crossings at or ahead of the current point count. One behind it on the same
            // edge belongs to the other side of the gap and is left for the second polygon.
            for (int i = 0; i < iEnd; ++i)
                bMeetsEnd |= axEnd[i].m_iEdge == iEdge && axEnd[i].m_fT >= fT;
            if (bMeetsEnd)
            {
                // Far crossing first, so that the outline returns along the end ray towards the
                // centre and closes at the start ray's near crossing.
                for (int i = iEnd - 1; i >= 0; --i)
                {
                    FillVert(axEnd[i].m_iEdge, axEnd[i].m_fT, xVert);
                    xFan.Add(xVert);
                }
                bEndedOnEndRay = true;
                break;
            }
            iEdge = (iEdge + 1) & 3;
            fT = 0.0f;
            FillVert(iEdge, 0.0f, xVert);
            xFan.Add(xVert);
            // Back on the edge where the start ray entered: the corner just added and the first
            // vertex close the polygon.
            if (iEdge == iStartEdge)
                break;
        }
        Render(xFan.axVerts, xFan.iCount);
    }
    // Reached when the start ray misses the rectangle or its walk did not meet the end ray. This
    // polygon goes in along the end ray, far to near, then clockwise from the near crossing to the
    // far crossing's edge.
    if (iEnd && !bEndedOnEndRay)
    {
        Fan xFan;
        for (int i = iEnd - 1; i >= 0; --i)
        {
            FillVert(axEnd[i].m_iEdge, axEnd[i].m_fT, xVert);
            xFan.Add(xVert);
        }
        int iEdge = axEnd[0].m_iEdge;
        int const iFirstEdge = axEnd[iEnd - 1].m_iEdge;
        for (int iStep = 0; iStep < 4 && iEdge != iFirstEdge; ++iStep)
        {
            iEdge = (iEdge + 1) & 3;
            FillVert(iEdge, 0.0f, xVert);
            xFan.Add(xVert);
        }
        Render(xFan.axVerts, xFan.iCount);
    }
    // With neither ray cutting the rectangle it lies wholly inside or wholly outside the sector,
    // so testing its midpoint decides for all of it.
    if (!iStart && !iEnd)
    {
        float const fMidX = 0.5f * (m_fLeft + m_fRight);
        float const fMidY = 0.5f * (m_fTop + m_fBottom);
        // Swapping the usual atan2 arguments and negating y gives clockwise angles from up: a
        // midpoint straight to the right gives pi/2, one to the left gives -pi/2, wrapped to 3
        // pi/2.
        float const fMid = Wrap(std::atan2(fMidX - m_xCentre.x, -(fMidY - m_xCentre.y)));
        if (InSector(fMid))
        {
            Tolva_Overlay_Quad xWhole = *m_pxSourceQuad;
            xWhole.Render(true);
        }
    }
}
