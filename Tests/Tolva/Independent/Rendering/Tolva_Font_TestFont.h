#pragma once
// A font for printing tests and benchmarks: characters 32 to 126 on one
// dense 256 x 256 page (texture index 5), every glyph 10 pixels wide and 16
// high in a 16-texel grid cell whose glyph starts 4 texels in. The
// distance-field variant's images take those 4 texels as padding on the
// left and are 18 pixels wide.
#include <cstring>

#include "Tests/Tolva/Independent/Rendering/Tolva_Font_TestSupport.h"
#include "Tolva/Independent/Rendering/Tolva_Font.h"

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
} // namespace Tolva_Font_TestFont
