#pragma once
// A font for printing tests and benchmarks: characters 32 to 126 on one
// dense 256 x 256 page (texture index 5), every glyph 10 pixels wide and 16
// high in a 16-texel grid cell whose glyph starts 4 texels in. The
// distance-field variant's images take those 4 texels as padding on the
// left and are 18 pixels wide.
#include <cstdint>
#include <cstring>
#include <vector>

#include "Tests/Tolva/Independent/Rendering/Tolva_Font_TestSupport.h"
#include "Tolva/Independent/RUVO/Renderers/Quad/Tolva_RUVO_QuadRenderer.h"
#include "Tolva/Independent/Rendering/Tolva_Font.h"
#include "Tolva/Independent/Rendering/Tolva_Platform_Font.h"

namespace Tolva_Font_TestFont
{
constexpr float kfGlyphWidth = 10.0f;
constexpr float kfFontHeight = 16.0f;
constexpr int kiTextureIndex = 5;

inline Tolva_Font* MakeTestFont(bool bDistanceField)
{
    Tolva_Font* pxFont = new Tolva_Font();
    pxFont->m_fFontHeight = kfFontHeight;
    pxFont->m_fCellHeight = kfFontHeight;
    pxFont->m_bDistanceField = bDistanceField;
    std::strcpy(pxFont->m_acName, bDistanceField ? "\\fonts\\Field" : "\\fonts\\Plain");
    Tolva_Font_GlyphPage& rxPage =
        pxFont->m_xPages.emplace_back(Tolva_Font_TestSupport::DensePage(32, 126, kfGlyphWidth));
    rxPage.m_iTextureIndex = kiTextureIndex;
    rxPage.m_uTextureWidth = rxPage.m_uTextureHeight = 256;
    for (Tolva_Font_Glyph& rxGlyph : rxPage.m_xGlyphs)
    {
        int const c = rxGlyph.m_iCharacter;
        rxGlyph.m_fU = static_cast<float>((c % 16) * 16 + 4) / 256.0f;
        rxGlyph.m_fV = static_cast<float>((c / 16) * 16) / 256.0f;
        rxGlyph.m_fDistanceFieldU = static_cast<float>((c % 16) * 16) / 256.0f;
        rxGlyph.m_fDistanceFieldWidth = kfGlyphWidth + 8.0f;
    }
    pxFont->InitAsciiGlyphFastPath();
    return pxFont;
}

constexpr float kfViewportWidth = 640.0f;
constexpr float kfViewportHeight = 480.0f;

// A glyph quad back in pixels (of a kfViewportWidth x kfViewportHeight
// viewport) and texture units.
struct PixelQuad
{
    float fX, fY, fW, fH, fU, fV, fUW, fVH;
    uint32_t uColour;
};

inline PixelQuad ToPixels(Tolva_Platform_Font_Quad2D const& rxQuad)
{
    Tolva_RUVO_QuadRenderer::Vertex const& rxA = rxQuad.m_axVertices[0];
    Tolva_RUVO_QuadRenderer::Vertex const& rxC = rxQuad.m_axVertices[2];
    float const fX0 = (rxA.m_fX + 1.0f) * kfViewportWidth / 2.0f;
    float const fY0 = (1.0f - rxA.m_fY) * kfViewportHeight / 2.0f;
    float const fX1 = (rxC.m_fX + 1.0f) * kfViewportWidth / 2.0f;
    float const fY1 = (1.0f - rxC.m_fY) * kfViewportHeight / 2.0f;
    return {fX0, fY0, fX1 - fX0, fY1 - fY0, rxA.m_fU, rxA.m_fV, rxC.m_fU - rxA.m_fU, rxC.m_fV - rxA.m_fV,
            rxA.m_uColour};
}

// The glyph quads submitted to the quad renderer this frame.
inline std::vector<PixelQuad> Submitted()
{
    std::vector<PixelQuad> axQuads;
    auto const* pxQuads = reinterpret_cast<Tolva_Platform_Font_Quad2D const*>(Tolva_RUVO_QuadRenderer::GetVertices());
    for (uint32_t u = 0; pxQuads && u < Tolva_RUVO_QuadRenderer::GetVertexBufferPosition(); ++u)
        axQuads.push_back(ToPixels(pxQuads[u]));
    return axQuads;
}
} // namespace Tolva_Font_TestFont
