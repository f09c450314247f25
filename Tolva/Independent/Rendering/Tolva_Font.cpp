#include "Tolva/Independent/Rendering/Tolva_Font.h"

#include <algorithm>

Tolva_Font_Glyph const* Tolva_Font::FindGlyph(int iCharacter, Tolva_Font_GlyphPage const** ppxPage) const
{
    for (Tolva_Font_GlyphPage const& rxPage : m_xPages)
    {
        if (iCharacter < rxPage.m_iFirstCharacter || iCharacter > rxPage.m_iLastCharacter)
            continue;
        std::vector<Tolva_Font_Glyph>::const_iterator xAt =
            std::lower_bound(rxPage.m_xGlyphs.begin(), rxPage.m_xGlyphs.end(), iCharacter,
                             [](Tolva_Font_Glyph const& rxGlyph, int i) { return rxGlyph.m_iCharacter < i; });
        if (xAt != rxPage.m_xGlyphs.end() && xAt->m_iCharacter == iCharacter)
        {
            if (ppxPage)
                *ppxPage = &rxPage;
            return &*xAt;
        }
    }
    return nullptr;
}

Tolva_Font_Glyph const* Tolva_Font::GetGlyphData(int iCharacter, Tolva_Font_GlyphPage const** ppxPage) const
{
    Tolva_Font_Glyph const* pxGlyph = FindGlyph(iCharacter, ppxPage);
    return pxGlyph ? pxGlyph : FindGlyph('?', ppxPage);
}

void Tolva_Font::SetFontScale(float fScale)
{
    if (m_fFontScale != 1.0f || fScale == 1.0f)
        return;
    m_fFontScale = fScale;
    m_fFontHeight *= fScale;
    m_fCentringOffset *= fScale;
    m_fDistanceFieldOffset *= fScale;
    for (Tolva_Font_GlyphPage& rxPage : m_xPages)
    {
        for (Tolva_Font_Glyph& rxGlyph : rxPage.m_xGlyphs)
        {
            rxGlyph.m_fWidth *= fScale;
            rxGlyph.m_fSpacingAdjustment *= fScale;
            rxGlyph.m_fDistanceFieldWidth *= fScale;
            rxGlyph.m_fYOffset *= fScale;
        }
    }
}

void Tolva_Font::SetFontScaleOnly(float fScale)
{
    if (m_fFontScale == 1.0f)
        m_fFontScale = fScale;
}

void Tolva_Font::InitAsciiGlyphFastPath()
{
    for (int i = kiFirstFastCharacter; i <= kiLastFastCharacter; ++i)
    {
        Tolva_Font_GlyphPage const* pxPage = nullptr;
        m_apxFastGlyphs[i - kiFirstFastCharacter] = GetGlyphData(i, &pxPage);
        m_apxFastPages[i - kiFirstFastCharacter] = pxPage;
    }
    m_bFastPathReady = true;
}
