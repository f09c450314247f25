/*
 * Places the corners of a screen quad, cuts its texture coordinates to a clip rectangle and passes
 * it to the quad renderer. The clipping setter reads u and v already in the quad, so those must be
 * set before it. Render joins the quad to the shared radial-clip state: it copies the enabled slot
 * into the quad's tag just before the renderer gets it, so a slot must be enabled by then.
 */
#include "Tolva/Independent/Rendering/Tolva_Overlay_Quad.h"

#include <algorithm>
#include <cmath>

#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/RUVO/Renderers/Quad/Tolva_RUVO_QuadRenderer.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"

void Tolva_Overlay_Quad::SetRectXY(Tolva_Bounding_Rectangle const& rxRect)
{
    // x0 and y0 stay the origin even when the corners are swapped: x0 = 10 with x1 = 4 spans 10 to
    // 16, not 4 to 10.
    SetRectXY(rxRect.x0, rxRect.y0, std::fabs(rxRect.x1 - rxRect.x0), std::fabs(rxRect.y1 - rxRect.y0));
}

void Tolva_Overlay_Quad::SetRectXY(Tolva_Vector_2 const& rxPosition, Tolva_Vector_2 const& rxSize)
{
    SetRectXY(rxPosition.x, rxPosition.y, rxSize.x, rxSize.y);
}

void Tolva_Overlay_Quad::SetClippedRectXY(float fX, float fY, float fW, float fH, float fClipLeft, float fClipTop,
                                          float fClipRight, float fClipBottom)
{
    // Touching an edge counts as inside. A zero-sized rectangle within the clip area ends here
    // too, before the divisions below.
    if (fX >= fClipLeft && fY >= fClipTop && fX + fW <= fClipRight && fY + fH <= fClipBottom)
    {
        SetRectXY(fX, fY, fW, fH);
        return;
    }
    float const fLeft = std::max(fX, fClipLeft);
    // The part lost on the left goes first, then the right edge is cut. With x = -10, w = 100 and
    // a clip of 0 to 50, the width falls to 90, then to 50.
    float fWidth = fW - (fX < fClipLeft ? fClipLeft - fX : 0.0f);
    if (fLeft + fWidth > fClipRight)
        fWidth = fClipRight - fLeft;
    float const fTop = std::max(fY, fClipTop);
    float fHeight = fH - (fY < fClipTop ? fClipTop - fY : 0.0f);
    if (fTop + fHeight > fClipBottom)
        fHeight = fClipBottom - fTop;
    // Written as "not above 0" so that a rectangle of no number collapses too.
    if (!(fWidth > 0.0f) || !(fHeight > 0.0f))
    {
        for (float* pf : {m_afX, m_afY, m_afU, m_afV})
            std::fill(pf, pf + 4, 0.0f);
        return;
    }
    // The slope of u per pixel, taken before the corners are overwritten. fW is above 0 here,
    // since the cut width is and cutting can't enlarge it. In the example above u from 0 to 1
    // gives 0.01 a pixel, so the visible part runs from 0.1 to 0.6.
    float fSU = (m_afU[1] - m_afU[0]) / fW;
    if (fSU == 0.0f)
        fSU = 1e-9f;
    float const fU0 = m_afU[0] + fSU * (fLeft - fX);
    m_afU[0] = m_afU[3] = fU0;
    m_afU[1] = m_afU[2] = fU0 + fSU * fWidth;
    float fSV = (m_afV[3] - m_afV[0]) / fH;
    if (fSV == 0.0f)
        fSV = 1e-9f;
    float const fV0 = m_afV[0] + fSV * (fTop - fY);
    m_afV[0] = m_afV[1] = fV0;
    m_afV[2] = m_afV[3] = fV0 + fSV * fHeight;
    SetRectXY(fLeft, fTop, fWidth, fHeight);
}

// As y grows downward, a positive angle turns the quad clockwise on screen.
void Tolva_Overlay_Quad::SetRotatedRectXY(float fCentreX, float fCentreY, float fW, float fH, float fAngle)
{
    float const fCos = std::cos(fAngle);
    float const fSin = std::sin(fAngle);
    float const afDX[4] = {-fW * 0.5f, fW * 0.5f, fW * 0.5f, -fW * 0.5f};
    float const afDY[4] = {-fH * 0.5f, -fH * 0.5f, fH * 0.5f, fH * 0.5f};
    for (int i = 0; i < 4; ++i)
    {
        m_afX[i] = fCentreX + afDX[i] * fCos - afDY[i] * fSin;
        m_afY[i] = fCentreY + afDY[i] * fCos + afDX[i] * fSin;
    }
    m_bRectangle = false;
}

void Tolva_Overlay_Quad::SetRotatedRectXY(float fX, float fY, float fW, float fH, float fAngle,
                                          Tolva_Vector_2 const* pxPivot)
{
    // A null pivot means the viewport's origin, not the rectangle's own corner or centre.
    SetRotatedRectXY(fX, fY, fW, fH, std::cos(fAngle), std::sin(fAngle), pxPivot ? pxPivot->x : 0.0f, pxPivot ? pxPivot->y : 0.0f);
}

void Tolva_Overlay_Quad::SetGouraudColour(unsigned int uTopLeft, unsigned int uTopRight, unsigned int uBottomLeft,
                                          unsigned int uBottomRight)
{
    // Without this flag only the first colour counts. Render(true) clears it, so a reused quad
    // needs this call again.
    m_bPerCornerColour = true;
    m_auColour[0] = uTopLeft;
    m_auColour[1] = uTopRight;
    m_auColour[2] = uBottomRight;
    m_auColour[3] = uBottomLeft;
}

void Tolva_Overlay_Quad::Render(bool bReset)
{
    // Slot 0 gives tag 10, which keeps it apart from 0, no clip. With clipping off the tag is left
    // as it stands.
    if (Tolva_Overlay_Quad_RadialClip::IsEnabled())
        m_iRadialClipTag = Tolva_Overlay_Quad_RadialClip::GetCurrentIndex() + Tolva_Overlay_Quad_RadialClip::kiTagBase;
    Platform_Render();
    if (bReset)
    {
        m_bPerCornerColour = false;
        m_bRectangle = false;
        m_iRadialClipTag = 0;
    }
}

// All four corners must lie beyond the same side to fail, so a turned quad just off a viewport
// corner can still count as visible.
bool Tolva_Overlay_Quad::IsVisible() const
{
    return OverlapsViewport(static_cast<float>(Platform_GetViewportWidth()), static_cast<float>(Platform_GetViewportHeight()));
}

void Tolva_Overlay_Quad::Platform_Render() { Tolva_RUVO_QuadRenderer::Render(*this); }

int Tolva_Overlay_Quad::Platform_GetViewportWidth() { return Tolva_Viewport::GetWidth(); }

int Tolva_Overlay_Quad::Platform_GetViewportHeight() { return Tolva_Viewport::GetHeight(); }

// ---------------------------------------------------------------------------

void Tolva_Overlay_Quad_RadialClip::SetRadialClipParams(int iSlot, float fCentreX, float fCentreY, float fInnerRadius,
                                                        float fOuterRadius)
{
    if (iSlot < 0 || iSlot >= kiSlots)
        return;
    float const fInner = std::max(fInnerRadius, 0.0f);
    float* const pf = s_xClipParams[iSlot];
    pf[0] = fInner;
    // Uses the clamped inner radius: inner -5 and outer 0 are stored as 0 and 0.001.
    pf[1] = std::max(fOuterRadius, fInner + 0.001f);
    pf[2] = fCentreX;
    pf[3] = fCentreY;
}

void Tolva_Overlay_Quad_RadialClip::GetRadialClipParams(int iSlot, float& rfCentreX, float& rfCentreY,
                                                        float& rfInnerRadius, float& rfOuterRadius)
{
    // The outputs keep the caller's values for a bad slot.
    if (iSlot < 0 || iSlot >= kiSlots)
        return;
    float const* const pf = s_xClipParams[iSlot];
    rfInnerRadius = pf[0];
    rfOuterRadius = pf[1];
    rfCentreX = pf[2];
    rfCentreY = pf[3];
}

void Tolva_Overlay_Quad_RadialClip::EnableRadialClip(int iSlot)
{
    if (iSlot < 0 || iSlot >= kiSlots)
        return;
    // Slots don't nest: enabling one replaces the other, and a bad slot leaves the current clip
    // running.
    s_bIsEnabled = true;
    s_iCurrentIndex = iSlot;
}

void Tolva_Overlay_Quad_RadialClip::Test_Reset()
{
    for (float(&rafSlot)[4] : s_xClipParams)
        std::fill(rafSlot, rafSlot + 4, 0.0f);
    s_bIsEnabled = false;
    s_iCurrentIndex = 0;
}
