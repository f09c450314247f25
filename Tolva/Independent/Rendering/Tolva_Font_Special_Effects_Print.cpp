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
// A private-use code point, so it does not clash with assigned Unicode characters.
constexpr wchar_t kwcTagOpen = static_cast<wchar_t>(0xE001);
constexpr wchar_t kwcHyphen = L'-';

// Never null, since the setter replaces null with the default; the printing code calls it without
// a check.
Tolva_Font_System::RenderSpecialEffectCharacterCallback g_pfnCallback = &Tolva_Font_System::DefaultRenderSpecialEffects;

// Characters of [pwcBegin, pwcEnd) without tags (line feeds count).
unsigned int CountCharacters(wchar_t const* pwcBegin, wchar_t const* pwcEnd)
{
    // Has to agree with the walk in PrintEffectsStringLine, where a tag takes no index and a line
    // feed takes one. Otherwise line bounds and character ages would drift apart.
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

// What one PrintSpecialEffectsString call lays out and hands on with.
struct Tolva_Font_System::EffectsStringPrint
{
    // Filled once with what holds for the whole text, then rewritten for each character.
    Render_Effects_Glyph_Data xData;   // the character the callback is given
    Tolva_Bounding_Rectangle xRect;     // pixels; clips too
    Tolva_Vector_2 const* pxPivot = nullptr;
    float fExtraSpacing = 0.0f;
    float fRotation = 0.0f;
    unsigned int uLimit = 0;            // characters walked
    unsigned int uIndex = 0;            // the next character's index
    bool bFlip = false;
    // False for a layout-only call: the pen and the printed extents still move, but nothing is
    // handed to the callback.
    bool bDraw = false;
    bool bDrawn = false;
};

bool Tolva_Font_System::PrintSpecialEffectsString(wchar_t const* pwcText, Tolva_Bounding_Rectangle const* pxRect, float fX,
                                                  float fY, float fLineSpacing, float fXScale, float fYScale,
                                                  uint32_t uColour, unsigned int uFlags,
                                                  Tolva_Font_Special_Effects const* pxEffects, bool bFlip,
                                                  float fExtraSpacing, float fRotation, Tolva_Vector_2 const* pxPivot)
{
    using namespace Tolva_Font_Special_Effects_Print_Local;
    // Set ahead of the early returns, so even a call that prints nothing leaves its colour and
    // flags behind.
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
    EffectsStringPrint x;
    Tolva_Bounding_Rectangle xClip;
    float fLineHeight = 0.0f;
    float fLineAdvance = 0.0f;
    if (!BeginTextBlock(pwcText, pxRect, nullptr, uFlags, fLineSpacing, fExtraSpacing, *pxFont, fX, fY, fXScale, fYScale,
                        x.xRect, xClip, fLineHeight, fLineAdvance))
        return false;
    float const fWidth = x.xRect.GetWidth();
    bool const bRelative = (uFlags & TOLVA_FONT_FORMAT_RELATIVE_TO_RECT) != 0;
    bool const bSnap = (uFlags & TOLVA_FONT_FORMAT_SNAP) != 0;

    // Counted without tags, as uIndex is, so the limit compares like with like. With 3 of 10
    // characters revealed the limit is 4: index 3 appears just as the third interval ends.
    unsigned int const uLength = Tolva_StringUtil::GetStringLengthWithFormattingRemoved(pwcText);
    // Left to right the characters after the revealed ones are not walked;
    // in the other orders any character may be out already, and its age
    // decides.
    x.uLimit = pxEffects->IsPerCharacter() && pxEffects->GetOrder() == 0
                   ? std::min(pxEffects->GetRevealed() + 1u, uLength)
                   : uLength;
    x.bDraw = !(uFlags & TOLVA_FONT_FORMAT_LAYOUT_ONLY);
    x.bFlip = bFlip;
    x.fExtraSpacing = fExtraSpacing;
    x.fRotation = fRotation;
    x.pxPivot = pxPivot;

    // The record points into this call's own data, such as the rectangle, so a callback must not
    // keep those pointers after it returns.
    Render_Effects_Glyph_Data& rxData = x.xData;
    rxData.m_pxFont = pxFont;
    rxData.m_pxRect = &x.xRect;
    rxData.m_fXScale = fXScale;
    rxData.m_fYScale = fYScale;
    rxData.m_uFormatFlags = uFlags;
    rxData.m_uTextLength = uLength;
    rxData.m_pxEffects = pxEffects;

    float fLineY = fY;
    Tolva_Font_FindSplitPoints xLines(pwcText, fWidth, fXScale, fExtraSpacing, uFlags);
    Tolva_Font_FindSplitPoints_Line xLine;
    while (x.uIndex < x.uLimit && xLines.GetNextLine(xLine))
    {
        // The whole line is counted even if the limit falls inside it, because several orders need
        // the line's true end.
        unsigned int const uLineCount = CountCharacters(xLine.m_pwcBegin, xLine.m_pwcEnd);
        rxData.m_uLineStart = x.uIndex;
        // The end is inclusive: 5 characters from index 8 give 8 to 12. An empty line ends where
        // it starts.
        rxData.m_uLineEnd = x.uIndex + (uLineCount ? uLineCount - 1 : 0);
        float fPen = fX;
        if (uFlags & TOLVA_FONT_FORMAT_CENTRE_X)
            fPen += bRelative ? (fWidth - xLine.m_fWidth) / 2.0f : -xLine.m_fWidth / 2.0f;
        if (uFlags & TOLVA_FONT_FORMAT_RIGHT_ALIGN)
            fPen += bRelative ? fWidth - xLine.m_fWidth : -xLine.m_fWidth;
        // Rounding comes after the alignment, since halving an odd width leaves half a pixel. Only
        // x is rounded here.
        if (bSnap)
            fPen = std::round(fPen);

        // Touching the rectangle's edge counts as inside. The test takes the whole line height, so
        // a line partly in view is still walked.
        if (!(fLineY <= x.xRect.y1 && x.xRect.y0 <= fLineY + fLineHeight))
        {
            // Outside the rectangle: its characters count all at once.
            x.uIndex += uLineCount;
            // The advance is needed for skipped lines too, or the lines after them would be placed
            // too high.
            fLineY += fLineAdvance;
            continue;
        }
        fPen = PrintEffectsStringLine(x, xLine, fPen, fLineY);
        s_fLastPrintedXCoord = fPen;
        s_fMaxPrintedXCoord = std::max(s_fMaxPrintedXCoord, fPen);
        fLineY += fLineAdvance;
    }
    // Bottom-aligned text leaves the recorded height as it was.
    if (!(uFlags & TOLVA_FONT_FORMAT_BOTTOM))
        s_fLastPrintedYHeight = fLineY;
    return x.bDrawn;
}

// The characters of a line inside the rectangle from the pen fPen, each
// handed to the callback (the trailing character after the last one out),
// then a hyphen after a split word. The pen after the line.
float Tolva_Font_System::PrintEffectsStringLine(EffectsStringPrint& rx, Tolva_Font_FindSplitPoints_Line const& rxLine,
                                                float fPen, float fLineY)
{
    using namespace Tolva_Font_Special_Effects_Print_Local;
    Render_Effects_Glyph_Data& rxData = rx.xData;
    Tolva_Font const* const pxFont = rxData.m_pxFont;
    unsigned int const uFlags = rxData.m_uFormatFlags;
    float const fXScale = rxData.m_fXScale;
    Tolva_Font_Glyph const* pxPrevious = nullptr;
    for (wchar_t const* pwc = rxLine.m_pwcBegin; pwc < rxLine.m_pwcEnd && rx.uIndex < rx.uLimit && fPen <= rx.xRect.x1;)
    {
        if (*pwc == kwcTagOpen)
        {
            // A colour tag acts on the characters after it; the string colour is passed along
            // beside the current one. No index is used up.
            pwc = ParseInlineFormatting(pwc, &s_uCharacterColour, s_uStringColour);
            continue;
        }
        wchar_t wc = *pwc++;
        if (wc == L'\n')
        {
            // Nothing is drawn, but the index moves on so that later characters keep their place
            // in the reveal.
            ++rx.uIndex;
            continue;
        }
        // No spacing comes before the first glyph of a line. The amount is added only once a glyph
        // is found, so a character without one leaves the pen where it was.
        float const fSpacing = pxPrevious ? GetCharSpacing(pxFont, pxPrevious, wc, fXScale, rx.fExtraSpacing) : 0.0f;
        Tolva_Font_GlyphPage const* pxPage = nullptr;
        Tolva_Font_Glyph const* const pxGlyph = pxFont->GetGlyphData(wc, uFlags, &pxPage, true, true);
        if (!pxGlyph)
            continue;
        fPen += fSpacing;
        rxData.m_wcCharacter = wc;
        rxData.m_fX = fPen;
        rxData.m_fY = fLineY;
        rxData.m_pxPage = pxPage;
        rxData.m_pxGlyph = pxGlyph;
        rxData.m_uColour = s_uCharacterColour;
        rxData.m_uCharIndex = rx.uIndex;
        rxData.m_bTrailingPass = false;
        // Copied into the record, which is where the default callback reads it; that callback may
        // look up another glyph before it draws.
        rxData.m_bProjectRender = s_bNextGlyphRequiresProjectRender;
        if (rx.bDraw)
            rx.bDrawn |= g_pfnCallback(rxData, rx.bFlip, rx.fRotation, rx.pxPivot);
        fPen += GetWidthOfChar(pxGlyph, fXScale);
        pxPrevious = pxGlyph;
        ++rx.uIndex;
        // In order 0 the limit moves with the reveal, so the trailing character follows the newest
        // one. In the other orders the limit is the full length, and it stands after the text.
        if (rx.uIndex == rx.uLimit && rxData.m_pxEffects->IsTrailingEnabled())
            fPen = HandOnTrailingCharacter(rx, pxPrevious, fPen);
    }
    // The hyphen waits until characters beyond this line are within the limit, so it does not show
    // ahead of the reveal.
    if (rxLine.m_bHyphenated && rx.uIndex < rx.uLimit)
    {
        wchar_t wc = kwcHyphen;
        Tolva_Font_GlyphPage const* pxPage = nullptr;
        Tolva_Font_Glyph const* const pxGlyph = pxFont->GetGlyphData(wc, uFlags, &pxPage, true, true);
        float const fSpacing = GetCharSpacing(pxFont, pxPrevious, wc, fXScale, rx.fExtraSpacing);
        // The hyphen bypasses the callback: it is drawn in the current colour with no fade or
        // scramble.
        if (pxGlyph && rx.bDraw)
            rx.bDrawn |= s_bNextGlyphRequiresProjectRender
                             ? Project_PrintChar(rx.xRect, s_uCharacterColour, wc, fPen + fSpacing, fLineY, fXScale)
                             : PrintChar(&rx.xRect, fPen + fSpacing, fLineY, fXScale, rxData.m_fYScale, 0, pxGlyph,
                                         pxPage, rx.bFlip, rx.fRotation, rx.pxPivot);
        fPen += fSpacing + GetWidthOfChar(pxGlyph, fXScale);
    }
    return fPen;
}

// The trailing character stands after the last one out (pxPrevious, the
// pen at fPen after it); the pen does not move past it. The pen after the
// spacing before it.
float Tolva_Font_System::HandOnTrailingCharacter(EffectsStringPrint& rx, Tolva_Font_Glyph const* pxPrevious, float fPen)
{
    using namespace Tolva_Font_Special_Effects_Print_Local;
    Render_Effects_Glyph_Data& rxData = rx.xData;
    Tolva_Font const* const pxFont = rxData.m_pxFont;
    wchar_t wcTrailing = rxData.m_pxEffects->GetTrailingCharacter();
    Tolva_Font_GlyphPage const* pxTrailingPage = nullptr;
    Tolva_Font_Glyph const* const pxTrailing =
        pxFont->GetGlyphData(wcTrailing, rxData.m_uFormatFlags, &pxTrailingPage, true, true);
    // Without a glyph for it the trailing character is left out and the pen stays put.
    if (!pxTrailing)
        return fPen;
    fPen += GetCharSpacing(pxFont, pxPrevious, wcTrailing, rxData.m_fXScale, rx.fExtraSpacing);
    // Height, colour and line bounds are not set again; they stay as the last character left them.
    rxData.m_wcCharacter = wcTrailing;
    rxData.m_fX = fPen;
    rxData.m_pxPage = pxTrailingPage;
    rxData.m_pxGlyph = pxTrailing;
    // This index is one past the last character walked. Once it equals the text length,
    // IsTrailingCharacterShown starts to apply blink and lifetime.
    rxData.m_uCharIndex = rx.uIndex;
    rxData.m_bTrailingPass = true;
    rxData.m_bProjectRender = s_bNextGlyphRequiresProjectRender;
    if (rx.bDraw)
        rx.bDrawn |= g_pfnCallback(rxData, rx.bFlip, rx.fRotation, rx.pxPivot);
    return fPen;
}

bool Tolva_Font_System::DefaultRenderSpecialEffects(Render_Effects_Glyph_Data const& rxData, bool bFlip, float fRotation,
                                                    Tolva_Vector_2 const* pxPivot)
{
    Tolva_Font_Special_Effects const* const pxEffects = rxData.m_pxEffects;
    if (!pxEffects || !rxData.m_pxFont)
        return false;
    // The trailing character is aged like any other index. In order 0 with 5 characters at 10 per
    // second and no delay, it is 1.5 s old at 2.0 s, and its lifetime is measured against that.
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
        // Without per-character effects the whole text shares one age, and the printing call has
        // already waited for the start delay.
        if (pxEffects->IsPerCharacter() && !(fAge > 0.0f))
            return false;
        // PrintChar takes no colour argument, so the faded colour is put in the static one for the
        // length of this call.
        s_uCharacterColour = pxEffects->GetFadedColour(rxData.m_uColour, fAge);
        wchar_t const wcShown = pxEffects->GetScrambledCharacter(wc, rxData.m_uCharIndex, fAge);
        if (wcShown != wc)
        {
            wc = wcShown;
            // The replacement may lie on another page, so the page is fetched along with the
            // glyph. If the font lacks it, nothing is drawn for this character.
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
    // Puts back the unfaded colour. The next character takes its colour from this static, and
    // would otherwise be faded a second time.
    s_uCharacterColour = rxData.m_uColour;
    // Each drawn character is submitted and its render method ended before the callback returns,
    // so none of its quads wait in the batch.
    if (bDrawn)
        Tolva_Font_Renderer::LazyFlush();
    return bDrawn;
}
