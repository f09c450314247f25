// Tolva_Font_System: glyph widths, spacing, string widths, the inline scale
// and the conversion of the flags' units into pixels.
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"

#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_StringUtil.h"
#include "Tolva/Independent/RUVO/Tolva_DisplayLimits.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_DF_Font_Settings.h"
#include "Tolva/Independent/Rendering/Tolva_Font.h"

#include <algorithm>
#include <cmath>

namespace Tolva_Font_System_Text_Local
{
namespace
{
constexpr unsigned int kuMaxScaleCharacters = 9;

bool IsLineBreak(wchar_t wc)
{
    return wc == L'\n' || wc == L'\r';
}

// A byte is a character 0 to 255, never a negative code.
wchar_t Widen(char c)
{
    return static_cast<wchar_t>(static_cast<unsigned char>(c));
}
wchar_t Widen(wchar_t wc)
{
    return wc;
}

// Formatting tags are skipped in wide text only.
char const* SkipTags(char const* pc)
{
    return pc;
}
wchar_t const* SkipTags(wchar_t const* pwc)
{
    return *pwc == Tolva_StringUtil::INLINE_FORMAT_START ? Tolva_StringUtil::SkipInlineFormatting(pwc) : pwc;
}

// The width of wc, whose glyph (as looked up) is pxGlyph.
float CharWidth(wchar_t wc, Tolva_Font_Glyph const* pxGlyph, float fScale)
{
    if (wc == 0 || IsLineBreak(wc))
        return 0.0f;
    float const fGame = Tolva_Font_System::Project_GetWidthOfChar(wc, fScale);
    if (fGame > 0.0f)
        return fGame;
    return pxGlyph ? pxGlyph->m_fWidth * fScale : 0.0f;
}

// The widest line of the text; wide and byte text differ only in how a
// unit becomes a character and in tags. A character the font's width table
// holds costs a look in it; with the one before it held too, the spacing
// between them is Tolva_Font_System::GetCharSpacing's sum from the table
// (the game's part being 0), term for term, so the widths are the same.
template <class C>
float WidthOfString(C const* pText, float fScale, unsigned int uMaxChars, float fExtraSpacing, bool bIncludeDFEffects)
{
    using Entry = Tolva_Font_WidthTable::Entry;
    Tolva_Font const* pxFont = Tolva_Font_System::GetCurrentFont();
    if (!pText || !pxFont || !uMaxChars)
        return 0.0f;
    Tolva_Font_WidthTable const* const pxTable = pxFont->GetWidthTable();
    float const fExtra = fExtraSpacing * fScale;
    float const fFontScale = pxFont->m_fFontScale;
    float fWidest = 0.0f;
    float fLine = 0.0f;
    bool bLineEmpty = true;
    wchar_t wcPrevious = 0;
    Tolva_Font_Glyph const* pxPrevious = nullptr;
    Entry const* pxPreviousEntry = nullptr;
    auto CloseLine = [&]() {
        if (bIncludeDFEffects && !bLineEmpty)
            fLine += Tolva_Font_System::GetAdditionalWidthForDFEffects(wcPrevious, fScale);
        fWidest = std::max(fWidest, fLine);
        fLine = 0.0f;
        bLineEmpty = true;
    };
    // GetCharSpacing's sum from the table, term for term (the game's part
    // is 0 for the table's characters).
    auto TableSpacing = [&](Entry const& rxPrevious, wchar_t wcNext) {
        float const fBase = -rxPrevious.fSpacingAdjustment * fScale;
        float const fKerning = static_cast<float>(pxTable->GetKerning(rxPrevious, wcNext)) * fScale * fFontScale;
        return fBase + fKerning + 0.0f + fExtra;
    };
    C const* p = pText;
    for (unsigned int u = 0; u < uMaxChars; ++u, ++p)
    {
        p = SkipTags(p);
        wchar_t const wcText = Widen(*p);
        // The table holds no terminator, no line break and no tag start, so
        // a character found in it needs none of the checks below. A previous
        // entry means the character before was found too, on this line.
        Entry const* pxEntry = pxTable ? pxTable->Find(wcText) : nullptr;
        if (pxEntry)
        {
            if (pxPreviousEntry)
                fLine += TableSpacing(*pxPreviousEntry, wcText);
            else if (!bLineEmpty && wcPrevious != 0 && wcPrevious != L'\n')
                fLine += Tolva_Font_System::GetCharSpacing(pxFont, pxPrevious, wcText, fScale, fExtraSpacing);
            fLine += pxEntry->fWidth * fScale;
            // The rest of a run of table characters, in a loop that calls out
            // of line only for a kerned pair, so that its values stay in
            // registers.
            while (u + 1 < uMaxChars)
            {
                wchar_t const wcNext = Widen(p[1]);
                Entry const* const pxNext = pxTable->Find(wcNext);
                if (!pxNext)
                    break;
                fLine += TableSpacing(*pxEntry, wcNext);
                fLine += pxNext->fWidth * fScale;
                pxEntry = pxNext;
                ++u;
                ++p;
            }
            bLineEmpty = false;
            wcPrevious = Widen(*p);
            pxPrevious = pxEntry->pxGlyph;
            pxPreviousEntry = pxEntry;
            continue;
        }
        if (wcText == 0)
            break;
        if (wcText == L'\n')
        {
            CloseLine();
            wcPrevious = wcText;
            pxPrevious = nullptr;
            pxPreviousEntry = nullptr;
            continue;
        }
        wchar_t wc = wcText;
        Tolva_Font_Glyph const* pxGlyph = pxFont->GetGlyphData(wc, 0, nullptr, true, true);
        if (!bLineEmpty && wcPrevious != 0 && wcPrevious != L'\n')
            fLine += Tolva_Font_System::GetCharSpacing(pxFont, pxPrevious, wcText, fScale, fExtraSpacing);
        fLine += CharWidth(wcText, pxGlyph, fScale);
        bLineEmpty = false;
        wcPrevious = wcText;
        pxPrevious = pxGlyph;
        pxPreviousEntry = nullptr;
    }
    CloseLine();
    return fWidest;
}
} // namespace
} // namespace Tolva_Font_System_Text_Local

float Tolva_Font_System::GetWidthOfChar(wchar_t wc, float fScale)
{
    using namespace Tolva_Font_System_Text_Local;
    if (wc == 0 || IsLineBreak(wc))
        return 0.0f;
    float const fGame = Project_GetWidthOfChar(wc, fScale);
    if (fGame > 0.0f)
        return fGame;
    Tolva_Font const* pxFont = GetCurrentFont();
    if (!pxFont)
        return 0.0f;
    Tolva_Font_Glyph const* pxGlyph = pxFont->GetGlyphData(wc, 0, nullptr, true, true);
    return pxGlyph ? pxGlyph->m_fWidth * fScale : 0.0f;
}

float Tolva_Font_System::GetWidthOfChar(char c, float fScale)
{
    return GetWidthOfChar(Tolva_Font_System_Text_Local::Widen(c), fScale);
}

float Tolva_Font_System::GetWidthOfChar(Tolva_Font_Glyph const* pxGlyph, float fScale)
{
    if (!pxGlyph)
        return 0.0f;
    return Tolva_Font_System_Text_Local::CharWidth(static_cast<wchar_t>(pxGlyph->m_iCharacter), pxGlyph, fScale);
}

float Tolva_Font_System::GetCharSpacing(Tolva_Font const* pxFont, Tolva_Font_Glyph const* pxPrevious, wchar_t wcNext,
                                        float fScale, float fExtraSpacing)
{
    float const fExtra = fExtraSpacing * fScale;
    if (!pxFont || !pxPrevious)
        return fExtra;
    float const fBase =
        wcNext == 0 || Tolva_Font_System_Text_Local::IsLineBreak(wcNext) ? 0.0f : -pxPrevious->m_fSpacingAdjustment * fScale;
    float const fKerning = static_cast<float>(pxFont->GetKerning(*pxPrevious, wcNext)) * fScale * pxFont->m_fFontScale;
    return fBase + fKerning + Project_GetCharSpacing(static_cast<wchar_t>(pxPrevious->m_iCharacter), wcNext, fScale) + fExtra;
}

float Tolva_Font_System::GetAdditionalWidthForDFEffects(wchar_t wcLast, float fScale)
{
    Tolva_Font const* pxFont = GetCurrentFont();
    if (!pxFont || !pxFont->m_bDistanceField)
        return 0.0f;
    Tolva_DF_Font_Settings const& rxSettings = GetDFFontSettings();
    bool const bHalo = rxSettings.m_bOutline || rxSettings.m_bGlow;
    if (!bHalo && !rxSettings.m_bDropShadow)
        return 0.0f;
    float fWidth = 0.0f;
    if (wcLast != L' ')
    {
        Tolva_Font_GlyphPage const* pxPage = nullptr;
        if (Tolva_Font_Glyph const* pxGlyph = pxFont->GetGlyphData(wcLast, 0, &pxPage, true, true))
        {
            fWidth = pxGlyph->m_fDistanceFieldWidth - pxGlyph->m_fWidth;
            if (pxPage)
                fWidth -= (pxGlyph->m_fU - pxGlyph->m_fDistanceFieldU) * static_cast<float>(pxPage->m_uTextureWidth);
        }
    }
    if (rxSettings.m_bDropShadow)
    {
        float const fOffset = rxSettings.m_afDropShadowOffset[0];
        if (fOffset >= 0.0f)
            fWidth += fOffset;
        else if (!bHalo)
            fWidth = std::max(fWidth + fOffset, 0.0f);
    }
    return fWidth * fScale;
}

float Tolva_Font_System::GetWidthOfString(wchar_t const* pwcText, float fScale, unsigned int uMaxChars, float fExtraSpacing,
                                          bool bIncludeDFEffects)
{
    return Tolva_Font_System_Text_Local::WidthOfString(pwcText, fScale, uMaxChars, fExtraSpacing, bIncludeDFEffects);
}

float Tolva_Font_System::GetWidthOfString(char const* pcText, float fScale, unsigned int uMaxChars, float fExtraSpacing,
                                          bool bIncludeDFEffects)
{
    return Tolva_Font_System_Text_Local::WidthOfString(pcText, fScale, uMaxChars, fExtraSpacing, bIncludeDFEffects);
}

float Tolva_Font_System::GetInlinedScaleFactor(wchar_t const* pwcText)
{
    if (!pwcText || pwcText[0] != kwcScalePrefix)
        return 1.0f;
    wchar_t awcNumber[Tolva_Font_System_Text_Local::kuMaxScaleCharacters + 1] = {};
    for (unsigned int u = 0; u < Tolva_Font_System_Text_Local::kuMaxScaleCharacters; ++u)
    {
        wchar_t const wc = pwcText[1 + u];
        if (wc == 0 || wc == kwcScalePrefix)
            break;
        awcNumber[u] = wc;
    }
    // A scale that is no positive finite number would collapse, mirror or
    // poison the layout of the whole text: such a prefix scales nothing.
    float fScale = 1.0f;
    if (!Tolva_StringUtil::GetFloatValue(awcNumber, &fScale) || !std::isfinite(fScale) || fScale <= 0.0f)
        return 1.0f;
    return fScale;
}

void Tolva_Font_System::GetPixelClipRectAndScaleOffsets(Tolva_Bounding_Rectangle& rxOut, float& rfX, float& rfY,
                                                        Tolva_Bounding_Rectangle const* pxRect, unsigned int uFlags)
{
    float const fW = static_cast<float>(Tolva_Viewport::GetWidth());
    float const fH = static_cast<float>(Tolva_Viewport::GetHeight());
    rxOut = pxRect ? *pxRect : Tolva_DisplayLimits::Platform_GetBoundingRectangle();
    if (uFlags & TOLVA_FONT_FORMAT_VIEWPORT_FRACTIONS)
    {
        if (pxRect)
        {
            rxOut.x0 *= fW;
            rxOut.x1 *= fW;
            rxOut.y0 *= fH;
            rxOut.y1 *= fH;
        }
        rfX *= fW;
        rfY *= fH;
    }
    if (uFlags & TOLVA_FONT_FORMAT_CAMERA_FRACTIONS)
    {
        Tolva_ViewingArea const& rxArea = Tolva_Camera::GetCurrentCamera().m_xViewingArea;
        auto MapX = [&](float f) { return f * rxArea.m_fWidthScale * fW + rxArea.m_fXOffset * fW; };
        auto MapY = [&](float f) { return f * rxArea.m_fHeightScale * fH + rxArea.m_fYOffset * fH; };
        if (!pxRect)
        {
            rfX = MapX(rfX);
            rfY = MapY(rfY);
        }
        else
        {
            rxOut.x0 = MapX(rxOut.x0);
            rxOut.x1 = MapX(rxOut.x1);
            rxOut.y0 = MapY(rxOut.y0);
            rxOut.y1 = MapY(rxOut.y1);
        }
    }
}
