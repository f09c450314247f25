#pragma once
// Tolva_Overlay_Quad: a screen-space quad in viewport pixels (y grows
// downward), with texture coordinates and a colour per corner, one texture,
// a translucency mode and flags. A plain record that its owner fills before
// calling Render, which hands it to the quad renderer's batch.
//
// Corner order everywhere: top-left, top-right, bottom-right, bottom-left.
//
// Threads: no shared state; any thread may use its own values.

class Tolva_Overlay_Quad
{
public:
    float m_afX[4];
    float m_afY[4];
    float m_afU[4];
    float m_afV[4];
    unsigned int m_auColour[4];  // 0xAARRGGBB; only the first unless m_bPerCornerColour
    int m_iTextureIndex;         // -1: no texture
    int m_iTranslucencyMode;
    int m_iRadialClipTag;        // 0, or radial-clip slot + 10
    bool m_bPerCornerColour;
    bool m_bRectangle;           // set by the axis-aligned setters
    bool m_bBrightness;

    // Corners (x, y), (x + w, y), (x + w, y + h), (x, y + h).
    void SetRectXY(float fX, float fY, float fW, float fH)
    {
        m_afX[0] = m_afX[3] = fX;
        m_afX[1] = m_afX[2] = fX + fW;
        m_afY[0] = m_afY[1] = fY;
        m_afY[2] = m_afY[3] = fY + fH;
        m_bRectangle = true;
    }
    // Texture coordinates (u, v), (u + w, v), (u + w, v + h), (u, v + h).
    void SetRectUV(float fU, float fV, float fW, float fH)
    {
        m_afU[0] = m_afU[3] = fU;
        m_afU[1] = m_afU[2] = fU + fW;
        m_afV[0] = m_afV[1] = fV;
        m_afV[2] = m_afV[3] = fV + fH;
    }

    // Hands the quad to the quad renderer; with bReset the per-corner colour
    // flag, the rectangle flag and the radial-clip tag are cleared after.
    void Render(bool bReset);
};
