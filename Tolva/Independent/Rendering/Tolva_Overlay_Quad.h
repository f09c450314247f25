#pragma once
// Tolva_Overlay_Quad: a screen-space quad in viewport pixels (y grows
// downward), with texture coordinates and a colour per corner, one texture,
// a translucency mode and flags. A plain record that its owner fills before
// calling Render, which hands it to the quad renderer's batch.
//
// Corner order everywhere: top-left, top-right, bottom-right, bottom-left.
//
//   Tolva_Overlay_Quad xQuad{};
//   xQuad.SetClippedRectXY(x, y, w, h, 0, 0, 640, 480);   // u and v cut with it
//   xQuad.m_auColour[0] = 0xFFFFFFFF;
//   xQuad.Render(true);
//
// Tolva_Overlay_Quad_RadialClip: four global radial-clip slots (inner
// radius, outer radius, centre x, centre y in viewport pixels). While one is
// enabled every quad rendered is tagged with it (slot + 10) and the quad
// renderer masks it by a soft circle on the device.
//
// Threads: quads have no shared state; any thread may fill its own. Render
// and the radial-clip state: the render (main) thread only.

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

class Tolva_Bounding_Rectangle;
class Tolva_Vector_2;

class Tolva_Overlay_Quad
{
public:
    float m_afX[4];
    float m_afY[4];
    float m_afU[4];
    float m_afV[4];
    unsigned int m_auColour[4];  // 0xAARRGGBB; only the first unless m_bPerCornerColour
    int m_iTextureIndex;         // -1: no texture; -3: the current video texture
    int m_iTranslucencyMode;
    int m_iRadialClipTag;        // 0, or radial-clip slot + 10
    bool m_bPerCornerColour;
    bool m_bRectangle;           // set by the axis-aligned setters, cleared by the rotated ones
    bool m_bBrightness;          // drawn alone as a brightness-preview quad

    // Corners (x, y), (x + w, y), (x + w, y + h), (x, y + h).
    void SetRectXY(float fX, float fY, float fW, float fH)
    {
        m_afX[0] = m_afX[3] = fX;
        m_afX[1] = m_afX[2] = fX + fW;
        m_afY[0] = m_afY[1] = fY;
        m_afY[2] = m_afY[3] = fY + fH;
        m_bRectangle = true;
    }
    // Left x0, top y0, sized by the absolute differences of the corners.
    void SetRectXY(Tolva_Bounding_Rectangle const& rxRect);
    void SetRectXY(Tolva_Vector_2 const& rxPosition, Tolva_Vector_2 const& rxSize);
    // Texture coordinates (u, v), (u + w, v), (u + w, v + h), (u, v + h).
    void SetRectUV(float fU, float fV, float fW, float fH)
    {
        m_afU[0] = m_afU[3] = fU;
        m_afU[1] = m_afU[2] = fU + fW;
        m_afV[0] = m_afV[1] = fV;
        m_afV[2] = m_afV[3] = fV + fH;
    }
    // The rectangle cut to the clip rectangle, u and v cut in proportion (u
    // taken to run along x, v along y). Nothing left: every position and
    // texture coordinate becomes 0. Inside already: as SetRectXY, u and v kept.
    void SetClippedRectXY(float fX, float fY, float fW, float fH, float fClipLeft, float fClipTop, float fClipRight,
                          float fClipBottom);
    // A w x h rectangle centred on (cx, cy) turned by fAngle radians.
    void SetRotatedRectXY(float fCentreX, float fCentreY, float fW, float fH, float fAngle);
    // The rectangle of SetRectXY turned by fAngle about the pivot.
    void SetRotatedRectXY(float fX, float fY, float fW, float fH, float fAngle, Tolva_Vector_2 const* pxPivot);
    // As above with the angle's cosine and sine worked out by the caller
    // (who needs them for more than the corners).
    void SetRotatedRectXY(float fX, float fY, float fW, float fH, float fCos, float fSin, float fPivotX, float fPivotY)
    {
        SetRectXY(fX, fY, fW, fH);
        for (int i = 0; i < 4; ++i)
        {
            float const fDX = m_afX[i] - fPivotX;
            float const fDY = m_afY[i] - fPivotY;
            m_afX[i] = fPivotX + fDX * fCos - fDY * fSin;
            m_afY[i] = fPivotY + fDX * fSin + fDY * fCos;
        }
        m_bRectangle = false;
    }
    void ApplyStereoscopicXOffset(float fDX)
    {
        for (float& rf : m_afX)
            rf += fDX;
    }
    // Arguments top row then bottom row, each left to right; stored clockwise
    // (so bottom-left lands in corner 3 and bottom-right in corner 2).
    void SetGouraudColour(unsigned int uTopLeft, unsigned int uTopRight, unsigned int uBottomLeft,
                          unsigned int uBottomRight);

    // Tags the quad with the enabled radial-clip slot, hands it to the quad
    // renderer; with bReset the per-corner colour flag, the rectangle flag and
    // the radial-clip tag are cleared after (the brightness flag stays).
    void Render(bool bReset);
    // False when the quad lies wholly left of, right of, above or below the
    // viewport.
    bool IsVisible() const;
    // The same test against a viewport of the given size (inline, for draws
    // that test corners they have just set).
    bool OverlapsViewport(float fViewW, float fViewH) const
    {
#if defined(__SSE__)
        // The four corners at once: a side's mask of 15 is all four beyond it.
        __m128 const xX = _mm_loadu_ps(m_afX), xY = _mm_loadu_ps(m_afY), xZero = _mm_setzero_ps();
        int const iLeft = _mm_movemask_ps(_mm_cmplt_ps(xX, xZero));
        int const iRight = _mm_movemask_ps(_mm_cmpgt_ps(xX, _mm_set1_ps(fViewW)));
        int const iAbove = _mm_movemask_ps(_mm_cmplt_ps(xY, xZero));
        int const iBelow = _mm_movemask_ps(_mm_cmpgt_ps(xY, _mm_set1_ps(fViewH)));
        return !((iLeft == 15) | (iRight == 15) | (iAbove == 15) | (iBelow == 15));
#else
        bool bAllLeft = true, bAllRight = true, bAllAbove = true, bAllBelow = true;
        for (int i = 0; i < 4; ++i)
        {
            bAllLeft &= m_afX[i] < 0.0f;
            bAllRight &= m_afX[i] > fViewW;
            bAllAbove &= m_afY[i] < 0.0f;
            bAllBelow &= m_afY[i] > fViewH;
        }
        return !(bAllLeft || bAllRight || bAllAbove || bAllBelow);
#endif
    }

    void Platform_Render();
    static int Platform_GetViewportWidth();
    static int Platform_GetViewportHeight();
};

class Tolva_Overlay_Quad_RadialClip
{
public:
    static constexpr int kiSlots = 4;
    static constexpr int kiTagBase = 10;

    // Slots 0 to 3; any other slot changes (or reads) nothing. Inner radius
    // at least 0, outer radius at least inner + 0.001.
    static void SetRadialClipParams(int iSlot, float fCentreX, float fCentreY, float fInnerRadius, float fOuterRadius);
    static void GetRadialClipParams(int iSlot, float& rfCentreX, float& rfCentreY, float& rfInnerRadius,
                                    float& rfOuterRadius);
    static void EnableRadialClip(int iSlot);
    // The slot index stays.
    static void DisableRadialClip() { s_bIsEnabled = false; }
    static bool IsEnabled() { return s_bIsEnabled; }
    static int GetCurrentIndex() { return s_iCurrentIndex; }
    // Every slot zero, clipping off, slot 0.
    static void Test_Reset();

private:
    // Per slot: inner radius, outer radius, centre x, centre y.
    static inline float s_xClipParams[kiSlots][4] = {};
    static inline bool s_bIsEnabled = false;
    static inline int s_iCurrentIndex = 0;
};
