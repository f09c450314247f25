// Printing with reveal effects: PrintLongString's layout handing each
// revealed character to a per-character callback, and the default callback.
#include <algorithm>
#include <cmath>

#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_StringUtil.h"
#include "Tolva/Independent/Rendering/Tolva_Font.h"
#include "Tolva/Independent/Rendering/Tolva_Font_FindSplitPoints.h"
#include "Tolva/Independent/Rendering/Tolva_Font_Renderer.h"
#include "Tolva/Independent/Rendering/Tolva_Font_Special_Effects.h"
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"

namespace Tolva_Font_Special_Effects_Print_Local
{
namespace
{
constexpr wchar_t kwcTagOpen = static_cast<wchar_t>(0xE001);
constexpr wchar_t kwcHyphen = L'-';

Tolva_Font_System::RenderSpecialEffectCharacterCallback g_pfnCallback = &Tolva_Font_System::DefaultRenderSpecialEffects;

// Characters of [pwcBegin, pwcEnd) without tags (line feeds count).
unsigned int CountCharacters(wchar_t const* pwcBegin, wchar_t const* pwcEnd)
{
    unsigned int uCount = 0;
    for (wchar_t const* pwc = pwcBegin; pwc < pwcEnd && *pwc;)
    {
        if (*pwc == kwcTagOpen)
        {
            pwc = Tolva_StringUtil::SkipInlineFormatting(pwc);
            continue;
        }
        ++uCount;
        ++pwc;
    }
    return uCount;
}

} // namespace
} // namespace Tolva_Font_Special_Effects_Print_Local

void Tolva_Font_System::SetRenderSpecialEffectCharacterCallback(RenderSpecialEffectCharacterCallback pfnCallback)
{
    Tolva_Font_Special_Effects_Print_Local::g_pfnCallback = pfnCallback ? pfnCallback : &DefaultRenderSpecialEffects;
}

Tolva_Font_System::RenderSpecialEffectCharacterCallback Tolva_Font_System::GetRenderSpecialEffectCharacterCallback()
{
    return Tolva_Font_Special_Effects_Print_Local::g_pfnCallback;
}

bool Tolva_Font_System::PrintSpecialEffectsString(wchar_t const* pwcText, Tolva_Bounding_Rectangle const* pxRect, float fX,
                                                  float fY, float fLineSpacing, float fXScale, float fYScale,
                                                  uint32_t uColour, unsigned int uFlags,
                                                  Tolva_Font_Special_Effects const* pxEffects, bool bFlip,
                                                  float fExtraSpacing, float fRotation, Tolva_Vector_2 const* pxPivot)
{
    using namespace Tolva_Font_Special_Effects_Print_Local;
    s_uCharacterColour = s_uStringColour = uColour;
    s_uCharacterFormat = uFlags;
    if (!HasAnyFontLoaded() || !pxEffects || !pwcText || !*pwcText)
        return false;
    if (pxEffects->GetElapsed() < pxEffects->GetStartDelay())
        return false;
    Tolva_Font const* const pxFont = GetCurrentFont();
    if (!pxFont)
        return false;
    // The rectangle clips: no separate clip rectangle.
    Tolva_Bounding_Rectangle xRect;
    Tolva_Bounding_Rectangle xClip;
    float fLineHeight = 0.0f;
    float fLineAdvance = 0.0f;
    if (!BeginTextBlock(pwcText, pxRect, nullptr, uFlags, fLineSpacing, fExtraSpacing, *pxFont, fX, fY, fXScale, fYScale,
                        xRect, xClip, fLineHeight, fLineAdvance))
        return false;
    float const fWidth = xRect.GetWidth();
    bool const bRelative = (uFlags & TOLVA_FONT_FORMAT_RELATIVE_TO_RECT) != 0;
    bool const bSnap = (uFlags & TOLVA_FONT_FORMAT_SNAP) != 0;

    unsigned int const uLength = Tolva_StringUtil::GetStringLengthWithFormattingRemoved(pwcText);
    // Left to right the characters after the revealed ones are not walked;
    // in the other orders any character may be out already, and its age
    // decides.
    unsigned int const uLimit = pxEffects->IsPerCharacter() && pxEffects->GetOrder() == 0
                                    ? std::min(pxEffects->GetRevealed() + 1u, uLength)
                                    : uLength;
    bool const bDraw = !(uFlags & TOLVA_FONT_FORMAT_LAYOUT_ONLY);
    bool bDrawn = false;

    Render_Effects_Glyph_Data xData;
    xData.m_pxFont = pxFont;
    xData.m_pxRect = &xRect;
    xData.m_fXScale = fXScale;
    xData.m_fYScale = fYScale;
    xData.m_uFormatFlags = uFlags;
    xData.m_uTextLength = uLength;
    xData.m_pxEffects = pxEffects;

    unsigned int uIndex = 0;
    float fLineY = fY;
    Tolva_Font_FindSplitPoints xLines(pwcText, fWidth, fXScale, fExtraSpacing, uFlags);
    Tolva_Font_FindSplitPoints_Line xLine;
    while (uIndex < uLimit && xLines.GetNextLine(xLine))
    {
        unsigned int const uLineCount = CountCharacters(xLine.m_pwcBegin, xLine.m_pwcEnd);
        xData.m_uLineStart = uIndex;
        xData.m_uLineEnd = uIndex + (uLineCount ? uLineCount - 1 : 0);
        float fPen = fX;
        if (uFlags & TOLVA_FONT_FORMAT_CENTRE_X)
            fPen += bRelative ? (fWidth - xLine.m_fWidth) / 2.0f : -xLine.m_fWidth / 2.0f;
        if (uFlags & TOLVA_FONT_FORMAT_RIGHT_ALIGN)
            fPen += bRelative ? fWidth - xLine.m_fWidth : -xLine.m_fWidth;
        if (bSnap)
            fPen = std::round(fPen);

        if (!(fLineY <= xRect.y1 && xRect.y0 <= fLineY + fLineHeight))
        {
            // Outside the rectangle: its characters count all at once.
            uIndex += uLineCount;
            fLineY += fLineAdvance;
            continue;
        }
        Tolva_Font_Glyph const* pxPrevious = nullptr;
        for (wchar_t const* pwc = xLine.m_pwcBegin; pwc < xLine.m_pwcEnd && uIndex < uLimit && fPen <= xRect.x1;)
        {
            if (*pwc == kwcTagOpen)
            {
                pwc = ParseInlineFormatting(pwc, &s_uCharacterColour, s_uStringColour);
                continue;
            }
            wchar_t wc = *pwc++;
            if (wc == L'\n')
            {
                ++uIndex;
                continue;
            }
            float const fSpacing = pxPrevious ? GetCharSpacing(pxFont, pxPrevious, wc, fXScale, fExtraSpacing) : 0.0f;
            Tolva_Font_GlyphPage const* pxPage = nullptr;
            Tolva_Font_Glyph const* const pxGlyph = pxFont->GetGlyphData(wc, uFlags, &pxPage, true, true);
            if (!pxGlyph)
                continue;
            fPen += fSpacing;
            xData.m_wcCharacter = wc;
            xData.m_fX = fPen;
            xData.m_fY = fLineY;
            xData.m_pxPage = pxPage;
            xData.m_pxGlyph = pxGlyph;
            xData.m_uColour = s_uCharacterColour;
            xData.m_uCharIndex = uIndex;
            xData.m_bTrailingPass = false;
            xData.m_bProjectRender = s_bNextGlyphRequiresProjectRender;
            if (bDraw)
                bDrawn |= g_pfnCallback(xData, bFlip, fRotation, pxPivot);
            fPen += GetWidthOfChar(pxGlyph, fXScale);
            pxPrevious = pxGlyph;
            ++uIndex;
            if (uIndex == uLimit && pxEffects->IsTrailingEnabled())
            {
                // The trailing character stands after the last one out; the
                // pen does not move past it.
                wchar_t wcTrailing = pxEffects->GetTrailingCharacter();
                Tolva_Font_GlyphPage const* pxTrailingPage = nullptr;
                Tolva_Font_Glyph const* const pxTrailing =
                    pxFont->GetGlyphData(wcTrailing, uFlags, &pxTrailingPage, true, true);
                if (pxTrailing)
                {
                    fPen += GetCharSpacing(pxFont, pxPrevious, wcTrailing, fXScale, fExtraSpacing);
                    xData.m_wcCharacter = wcTrailing;
                    xData.m_fX = fPen;
                    xData.m_pxPage = pxTrailingPage;
                    xData.m_pxGlyph = pxTrailing;
                    xData.m_uCharIndex = uIndex;
                    xData.m_bTrailingPass = true;
                    xData.m_bProjectRender = s_bNextGlyphRequiresProjectRender;
                    if (bDraw)
                        bDrawn |= g_pfnCallback(xData, bFlip, fRotation, pxPivot);
                }
            }
        }
        if (xLine.m_bHyphenated && uIndex < uLimit)
        {
            wchar_t wc = kwcHyphen;
            Tolva_Font_GlyphPage const* pxPage = nullptr;
            Tolva_Font_Glyph const* const pxGlyph = pxFont->GetGlyphData(wc, uFlags, &pxPage, true, true);
            float const fSpacing = GetCharSpacing(pxFont, pxPrevious, wc, fXScale, fExtraSpacing);
            if (pxGlyph && bDraw)
                bDrawn |= s_bNextGlyphRequiresProjectRender
                              ? Project_PrintChar(xRect, s_uCharacterColour, wc, fPen + fSpacing, fLineY, fXScale)
                              : PrintChar(&xRect, fPen + fSpacing, fLineY, fXScale, fYScale, 0, pxGlyph, pxPage, bFlip,
                                          fRotation, pxPivot);
            fPen += fSpacing + GetWidthOfChar(pxGlyph, fXScale);
        }
        s_fLastPrintedXCoord = fPen;
        s_fMaxPrintedXCoord = std::max(s_fMaxPrintedXCoord, fPen);
        fLineY += fLineAdvance;
    }
    if (!(uFlags & TOLVA_FONT_FORMAT_BOTTOM))
        s_fLastPrintedYHeight = fLineY;
    return bDrawn;
}

bool Tolva_Font_System::DefaultRenderSpecialEffects(Render_Effects_Glyph_Data const& rxData, bool bFlip, float fRotation,
                                                    Tolva_Vector_2 const* pxPivot)
{
    Tolva_Font_Special_Effects const* const pxEffects = rxData.m_pxEffects;
    if (!pxEffects || !rxData.m_pxFont)
        return false;
    float const fAge =
        pxEffects->CalcCharacterAge(rxData.m_uCharIndex, rxData.m_uTextLength, rxData.m_uLineStart, rxData.m_uLineEnd);
    wchar_t wc = rxData.m_wcCharacter;
    Tolva_Font_Glyph const* pxGlyph = rxData.m_pxGlyph;
    Tolva_Font_GlyphPage const* pxPage = rxData.m_pxPage;
    if (rxData.m_bTrailingPass)
    {
        if (!pxEffects->IsTrailingCharacterShown(rxData.m_uCharIndex, rxData.m_uTextLength, fAge))
            return false;
    }
    else
    {
        if (pxEffects->IsPerCharacter() && !(fAge > 0.0f))
            return false;
        s_uCharacterColour = pxEffects->GetFadedColour(rxData.m_uColour, fAge);
        wchar_t const wcShown = pxEffects->GetScrambledCharacter(wc, rxData.m_uCharIndex, fAge);
        if (wcShown != wc)
        {
            wc = wcShown;
            pxGlyph = rxData.m_pxFont->GetGlyphData(wc, rxData.m_uFormatFlags, &pxPage, true, true);
        }
    }
    bool bDrawn = false;
    if (pxGlyph)
    {
        Tolva_Bounding_Rectangle const* const pxRect = rxData.m_pxRect;
        if (rxData.m_bProjectRender && pxRect)
            bDrawn = Project_PrintChar(*pxRect, rxData.m_uColour, wc, rxData.m_fX, rxData.m_fY, rxData.m_fXScale);
        else if (!rxData.m_bProjectRender)
            bDrawn = PrintChar(pxRect, rxData.m_fX, rxData.m_fY, rxData.m_fXScale, rxData.m_fYScale, 0, pxGlyph, pxPage,
                               bFlip, fRotation, pxPivot);
    }
    s_uCharacterColour = rxData.m_uColour;
    if (bDrawn)
        Tolva_Font_Renderer::LazyFlush();
    return bDrawn;
}
