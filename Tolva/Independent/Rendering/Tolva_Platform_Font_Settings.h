#pragma once
// Tolva_Platform_Font_DistanceFieldSettings: the device half of a
// distance-field font render method, the record the quad renderer copies
// into a distance-field text batch (and writes into the batch's constant
// block). Defaults are the render method's.
//
// Threads: a plain record.
#include <cstdint>

struct Tolva_Platform_Font_DistanceFieldSettings
{
    int32_t m_iTranslucencyMode = 0;
    bool m_bFlag = true;                 // not read by the quad renderer
    uint32_t m_auWords[2] = {0, 10};     // not read by the quad renderer
    int32_t m_iTextureIndex = -2;        // glyph page
    uint32_t m_uPageWidth = 0;           // texels
    uint32_t m_uPageHeight = 0;
    bool m_bOutline = false;
    bool m_bSoftening = true;
    bool m_bGlow = false;
    float m_fSofteningWidth = 0.1f;
    float m_fOutlineWidth = 0.015f;
    float m_afOutlineColour[4] = {0.0f, 0.0f, 0.0f, 1.0f};   // RGBA
    float m_fGlowStart = 0.3f;
    float m_fGlowEnd = 0.5f;
    float m_afGlowColour[4] = {0.0f, 0.0f, 0.0f, 1.0f};      // RGBA
    float m_fGlowStrength = 1.0f;
    float m_fEdgeThreshold = 0.5f;
    bool m_bSRGBFont = true;             // not read by the quad renderer
};
