#pragma once
// Fonts for tests: glyph pages with chosen widths, stored in the font system.
//
//   int iHandle = Tolva_Font_TestSupport::Store({Tolva_Font_TestSupport::DensePage(32, 126, 10.0f)});
#include "Tolva/Independent/Rendering/Tolva_Font.h"
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"

#include <cstring>
#include <initializer_list>
#include <vector>

namespace Tolva_Font_TestSupport
{
struct GlyphSpec
{
    int iCharacter = 0;
    float fWidth = 0.0f;
    float fSpacingAdjustment = 0.0f;
    unsigned short usKerningIndex = Tolva_Font::kusNoKerning;
};

// A page from iFirst to iLast holding the glyphs given (ascending).
inline Tolva_Font_GlyphPage Page(int iFirst, int iLast, std::initializer_list<GlyphSpec> xGlyphs)
{
    Tolva_Font_GlyphPage xPage;
    xPage.m_iFirstCharacter = iFirst;
    xPage.m_iLastCharacter = iLast;
    xPage.m_uTextureWidth = xPage.m_uTextureHeight = 16;
    for (GlyphSpec const& rxSpec : xGlyphs)
    {
        Tolva_Font_Glyph xGlyph;
        xGlyph.m_iCharacter = rxSpec.iCharacter;
        xGlyph.m_fWidth = rxSpec.fWidth;
        xGlyph.m_fSpacingAdjustment = rxSpec.fSpacingAdjustment;
        xGlyph.m_usKerningIndex = rxSpec.usKerningIndex;
        xPage.m_xGlyphs.push_back(xGlyph);
    }
    return xPage;
}

// Every code from iFirst to iLast, each fWidth wide.
inline Tolva_Font_GlyphPage DensePage(int iFirst, int iLast, float fWidth)
{
    Tolva_Font_GlyphPage xPage = Page(iFirst, iLast, {});
    for (int i = iFirst; i <= iLast; ++i)
        xPage.m_xGlyphs.push_back(Page(i, i, {{i, fWidth}}).m_xGlyphs[0]);
    return xPage;
}

// A new font of the pages (12 pixels high), stored and current; its handle.
inline int Store(std::vector<Tolva_Font_GlyphPage> xPages, char const* szName = "\\fonts\\Test",
                 std::vector<unsigned short> const& xKerning = {})
{
    Tolva_Font* pxFont = new Tolva_Font();
    pxFont->m_fFontHeight = 12.0f;
    pxFont->m_xPages = std::move(xPages);
    std::strncpy(pxFont->m_acName, szName, sizeof pxFont->m_acName - 1);
    if (!xKerning.empty())
    {
        pxFont->m_pusKerning.reset(new unsigned short[xKerning.size()]);
        std::memcpy(pxFont->m_pusKerning.get(), xKerning.data(), xKerning.size() * sizeof(unsigned short));
        pxFont->m_uKerningWords = static_cast<unsigned int>(xKerning.size());
    }
    if (!Tolva_Font_System::StoreFontDetails(pxFont))
    {
        delete pxFont;
        return -1;
    }
    pxFont->InitAsciiGlyphFastPath();
    return Tolva_Font_System::GetCurrentFontHandle();
}
} // namespace Tolva_Font_TestSupport
