// Line breaking and the measuring of wrapped text.
#include "Tolva/Independent/Rendering/Tolva_Font_FindSplitPoints.h"

#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_LocalisedText_LanguageRules.h"
#include "Tolva/Independent/Core/Tolva_StringUtil.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_Font.h"
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace Tolva_Font_FindSplitPoints_Local
{
namespace
{
using Rules = Tolva_LocalisedText_LanguageRules;

Tolva_LocalisedText_Language CurrentLanguage()
{
    return static_cast<Tolva_LocalisedText_Language>(Tolva_LocalisedText::GetCurrentLanguage());
}

// The glyph a measured character stands for (no upper-casing: text is
// measured as written).
Tolva_Font_Glyph const* Glyph(Tolva_Font const* pxFont, wchar_t wc)
{
    // A null font gives a null glyph, which the scans hand on to the width and spacing calls as it
    // is.
    return pxFont ? pxFont->GetGlyphData(wc, 0, nullptr, true, true) : nullptr;
}

// The displayed character before p, stepping back over formatting tags;
// null when only tags (or nothing) lie between pwcStart and p.
wchar_t const* Previous(wchar_t const* pwcStart, wchar_t const* p)
{
    // With "a", a tag, then "b" and p on the 'b', the first step lands on the tag's end mark, the
    // inner loop walks to its start mark, and the next round returns the 'a'.
    while (p > pwcStart)
    {
        --p;
        if (*p != Tolva_StringUtil::INLINE_FORMAT_END)
            return p;
        while (p > pwcStart && *p != Tolva_StringUtil::INLINE_FORMAT_START)
            --p;
        if (*p != Tolva_StringUtil::INLINE_FORMAT_START)
            return nullptr; // an end mark without its start: nothing displayed before it
    }
    return nullptr;
}

// What stands between two lines in normal wrapping: spaces and tags.
wchar_t const* SkipSpacesAndTags(wchar_t const* p)
{
    // Loops because tags and spaces can alternate. Line feeds are not skipped, so a blank line
    // after the break survives, and the terminator stops the walk.
    for (;;)
    {
        p = Tolva_StringUtil::SkipInlineFormatting(p);
        if (*p != L' ')
            return p;
        ++p;
    }
}
} // namespace
} // namespace Tolva_Font_FindSplitPoints_Local

// Makes one forward pass, keeping the best split so far with its width and last glyph, until the
// text overflows, a line feed comes or the text ends. The result is the next line's first
// character, past spaces and tags. The outputs are zeroed before the null check, so they are set
// on every path.
wchar_t const* Tolva_Font_System::FindSplitPoint(wchar_t const* pwcText, float fMaxWidth, float fScale, float& rfWidth,
                                                 int& riWordCount, bool& rbHyphenated, float fExtraSpacing)
{
    using namespace Tolva_Font_FindSplitPoints_Local;
    rfWidth = 0.0f;
    riWordCount = 0;
    rbHyphenated = false;
    if (!pwcText)
        return pwcText;
    Tolva_Font const* pxFont = GetCurrentFont();
    Tolva_LocalisedText_Language const eLanguage = CurrentLanguage();
    bool const bHyphens = Rules::CanUseHyphenToSplitWord(eLanguage);
    // Stays 0 for languages without hyphenation, so the room test further down then reserves
    // nothing.
    float const fHyphenWidth = bHyphens ? GetWidthOfChar(L'-', fScale) : 0.0f;

    wchar_t const* pwcSplit = nullptr;
    Tolva_Font_Glyph const* pxSplitGlyph = nullptr; // the last glyph kept on the line
    float fSplitWidth = 0.0f;
    int iWords = 0;
    bool bInWord = false;
    bool bBreakFound = false;
    Rules::SplitType eType = Rules::SPLIT_NONE;
    float fWidth = 0.0f;
    Tolva_Font_Glyph const* pxPrevious = nullptr;
    bool bAfterSpace = false;
    wchar_t const* p = pwcText;
    for (;;)
    {
        p = Tolva_StringUtil::SkipInlineFormatting(p);
        wchar_t const wc = *p;
        Tolva_Font_Glyph const* pxGlyph = Glyph(pxFont, wc);
        float fNext = fWidth;
        if (pxPrevious && wc != 0)
            fNext += GetCharSpacing(pxFont, pxPrevious, wc, fScale, fExtraSpacing);
        fNext += GetWidthOfChar(pxGlyph, fScale);
        // Every line takes its first character, however wide.
        if (!pwcSplit && wc != 0)
        {
            // This also guarantees progress: a caller looping over the lines moves on by at least
            // one character even when the width is smaller than any glyph.
            pwcSplit = p + 1;
            pxSplitGlyph = pxGlyph;
            fSplitWidth = fNext;
        }
        // The space after a word needs no room at the end of a line: it ends the
        // line there rather than forcing a break inside the word before it.
        bool const bOverflow = fNext > fMaxWidth;
        // Just the first space of a run is let through; a second one that overflows ends the scan
        // like any other character.
        if (bOverflow && (wc != L' ' || bAfterSpace))
            break;
        Rules::SplitType eHere = Rules::SPLIT_NONE;
        if (Rules::CanBreakLine(eLanguage, p, eHere))
        {
            bBreakFound = true;
            eType = eHere;
            // The end-of-text split stays on the terminator, since p + 1 would lie beyond the
            // string.
            pwcSplit = eHere == Rules::SPLIT_END_OF_TEXT ? p : p + 1;
            pxSplitGlyph = eHere == Rules::SPLIT_SPACE ? pxPrevious : pxGlyph;
            // A line broken at a space is measured without that space, which matters for centred
            // or right-aligned text; a break at another character keeps that character in the
            // width.
            fSplitWidth = eHere == Rules::SPLIT_SPACE ? fWidth : fNext;
            // Words are counted at breaks, so the count matches the kept split and leaves out a
            // word that overflows later. A hyphen break does not close the word: "well-known"
            // counts once, at the break after it.
            if (bInWord && eHere != Rules::SPLIT_HYPHEN)
                ++iWords;
            bInWord = eHere == Rules::SPLIT_HYPHEN;
            if (bOverflow || eHere == Rules::SPLIT_LINEFEED || eHere == Rules::SPLIT_END_OF_TEXT)
                break;
        }
        else
            bInWord = wc != L' ';
        // Until a real break is found the split follows the scan, keeping room for a hyphen. With
        // 10-pixel characters, no spacing, a 6-pixel hyphen and a width of 50, the fourth passes
        // (46 < 50) and the fifth does not (56), so the word is cut after four and measures 46.
        if (!bBreakFound && fNext + fHyphenWidth < fMaxWidth)
        {
            pwcSplit = p + 1;
            pxSplitGlyph = pxGlyph;
            fSplitWidth = fNext;
        }
        if (wc == 0)
            break;
        bAfterSpace = wc == L' ';
        ++p;
        fWidth = fNext;
        pxPrevious = pxGlyph;
    }
    if (!pwcSplit)
        pwcSplit = p;
    // Looking past spaces and tags before testing for the end means that a closing tag after the
    // last word does not earn it a hyphen.
    wchar_t const* const pwcEnd = SkipSpacesAndTags(pwcSplit);
    // A word cut short is marked with a hyphen, unless the text ends there.
    if (!bBreakFound && pwcSplit > pwcText && *pwcEnd != 0)
        eType = Rules::SPLIT_BETWEEN_CHARS;
    rbHyphenated = eType == Rules::SPLIT_BETWEEN_CHARS && bHyphens;
    if (rbHyphenated)
        fSplitWidth += GetCharSpacing(pxFont, pxSplitGlyph, L'-', fScale, fExtraSpacing) + fHyphenWidth;
    rfWidth = fSplitWidth;
    riWordCount = iWords;
    return pwcEnd;
}

wchar_t const* Tolva_Font_System::FindSplitPoint(wchar_t const* pwcText, float fMaxWidth, float fScale, float& rfWidth,
                                                 int& riWordCount)
{
    bool bHyphenated = false;
    // The hyphen flag is dropped, but rfWidth still includes the hyphen's width when the word is
    // cut.
    return FindSplitPoint(pwcText, fMaxWidth, fScale, rfWidth, riWordCount, bHyphenated, 0.0f);
}

Tolva_Font_FindSplitPoints::Tolva_Font_FindSplitPoints(wchar_t const* pwcText, float fMaxWidth, float fScale,
                                                       float fExtraSpacing, unsigned int uFlags)
    : m_pwcText(pwcText), m_fMaxWidth(fMaxWidth), m_fScale(fScale), m_fExtraSpacing(fExtraSpacing), m_uFlags(uFlags),
      m_pwcCursor(pwcText)
{
    // Bottom-heavy wins when both wrap flags are set, and its lines are worked out here, so
    // GetFormatFlags can differ from uFlags as soon as the constructor returns. With neither flag
    // the width becomes so large that ordinary text breaks at line feeds alone.
    if (m_uFlags & TOLVA_FONT_FORMAT_BOTTOM_HEAVY)
        FindAllSplitPointsForBottomHeavyWordWrapping();
    else if (!(m_uFlags & TOLVA_FONT_FORMAT_WORD_WRAP))
        m_fMaxWidth = kfNoWrapWidth;
}

bool Tolva_Font_FindSplitPoints::GetNextLine(Tolva_Font_FindSplitPoints_Line& rxLine)
{
    if (m_uFlags & TOLVA_FONT_FORMAT_BOTTOM_HEAVY)
    {
        if (m_iNextLine < 0)
            return false;
        // The array holds the text's last line at index 0, so reading top to bottom means counting
        // down. The index ends at -1, and the walk cannot be restarted.
        rxLine = m_axLines[m_iNextLine--];
        return true;
    }
    if (!m_pwcCursor || *m_pwcCursor == 0)
        return false;
    rxLine.m_pwcBegin = m_pwcCursor;
    rxLine.m_pwcEnd = Tolva_Font_System::FindSplitPoint(m_pwcCursor, m_fMaxWidth, m_fScale, rxLine.m_fWidth,
                                                        rxLine.m_iWordCount, rxLine.m_bHyphenated, m_fExtraSpacing);
    // The split has already skipped spaces and tags, so a text whose last line ends in spaces or a
    // line feed yields no extra empty line.
    m_pwcCursor = rxLine.m_pwcEnd;
    return true;
}

namespace Tolva_Font_FindSplitPoints_Local
{
namespace
{
// What a backwards line scan measures with.
struct LineMeasure
{
    Tolva_Font const* pxFont;
    Tolva_LocalisedText_Language eLanguage;
    float fScale;
    float fExtraSpacing;
    float fMaxWidth;
};

// From the line's last character q back towards the text's start pwcStart,
// fWidth wide so far: the split that keeps the line within the width (the
// word cut after the character that overflows when no break fits). Fills
// the line's start, width and word count and reType; false when only breaks
// inside runs of spaces were seen, leaving nothing to fall back on.
bool ScanBackToLineStart(LineMeasure const& rx, wchar_t const* pwcStart, wchar_t const* q, float fWidth,
                         Tolva_Font_FindSplitPoints_Line& rxLine, Rules::SplitType& reType)
{
    // pwcFollowing is the leftmost character already counted in fWidth, and r below is the
    // displayed character before it. A split at r + 1 therefore has exactly fWidth, and any tags
    // between the two go with this line.
    wchar_t const* pwcFollowing = q;
    wchar_t const* pwcSplit = nullptr;
    float fSplitWidth = 0.0f;
    int iSplitWords = 0;
    Rules::SplitType eSplitType = Rules::SPLIT_NONE;
    bool bBreakSeen = false;
    int iWords = 0;
    // The caller has stepped over trailing spaces, so q lies inside a word that is not counted
    // yet.
    bool bInWord = true;
    for (;;)
    {
        wchar_t const* r = Previous(pwcStart, pwcFollowing);
        if (!r)
        {
            // The text's start: the line begins there.
            fSplitWidth = fWidth;
            iSplitWords = iWords + (bInWord ? 1 : 0);
            eSplitType = Rules::SPLIT_NONE;
            pwcSplit = pwcStart;
            break;
        }
        Rules::SplitType eHere = Rules::SPLIT_NONE;
        if (Rules::CanBreakLine(rx.eLanguage, r, eHere))
        {
            bBreakSeen = true;
            // In a run of spaces the split is allowed at the first one only. For "a  b" the second
            // space is passed over and the split falls after the first, leaving the second at the
            // front of the lower line and in its width.
            wchar_t const* pwcBefore = Previous(pwcStart, r);
            bool const bDoubleSpace = *r == L' ' && pwcBefore && *pwcBefore == L' ';
            if (!bDoubleSpace)
            {
                pwcSplit = r + 1;
                fSplitWidth = fWidth;
                iSplitWords = iWords + (bInWord ? 1 : 0);
                eSplitType = eHere;
                // At a hyphen the split counts the part to its right as a word, but the running
                // count stays open, so if the scan reaches the space before "well-known" the whole
                // is still one word.
                if (eHere != Rules::SPLIT_HYPHEN)
                {
                    iWords = iSplitWords;
                    bInWord = false;
                }
                if (eHere == Rules::SPLIT_LINEFEED)
                    break;
            }
        }
        if (*r != L' ' && *r != L'\n')
            bInWord = true;
        Tolva_Font_Glyph const* pxGlyph = Glyph(rx.pxFont, *r);
        float const fBefore = fWidth;
        // r is added after its break was considered, so a space in front of the line needs no
        // room. With 10-pixel characters, no spacing and a width of 30, "one two" takes the split
        // before "two" at 30, and the space then makes 40 and ends the scan.
        fWidth += Tolva_Font_System::GetWidthOfChar(pxGlyph, rx.fScale) +
                  Tolva_Font_System::GetCharSpacing(rx.pxFont, pxGlyph, *pwcFollowing, rx.fScale, rx.fExtraSpacing);
        if (fWidth > rx.fMaxWidth)
        {
            if (!bBreakSeen)
            {
                // No break on this line: the word is cut after r.
                pwcSplit = pwcFollowing;
                fSplitWidth = fBefore;
                iSplitWords = iWords;
                eSplitType = Rules::SPLIT_BETWEEN_CHARS;
            }
            else if (!pwcSplit)
                return false; // only breaks inside runs of spaces: nothing to fall back on
            break;
        }
        pwcFollowing = r;
    }
    rxLine.m_pwcBegin = pwcSplit;
    rxLine.m_fWidth = fSplitWidth;
    rxLine.m_iWordCount = iSplitWords;
    reType = eSplitType;
    return true;
}
} // namespace
} // namespace Tolva_Font_FindSplitPoints_Local

// Builds lines from the end of the text upwards, each line's start becoming the end of the one
// above. On success m_iNextLine points at the top line; otherwise the object is switched to normal
// wrapping.
void Tolva_Font_FindSplitPoints::FindAllSplitPointsForBottomHeavyWordWrapping()
{
    using namespace Tolva_Font_FindSplitPoints_Local;
    m_iLineCount = 0;
    m_iNextLine = -1;
    Tolva_Font const* pxFont = Tolva_Font_System::GetCurrentFont();
    // The flag stays set and m_iNextLine stays -1, so GetNextLine reports no lines.
    if (!pxFont || !m_pwcText || !*m_pwcText)
        return;
    Tolva_LocalisedText_Language const eLanguage = CurrentLanguage();
    LineMeasure const xMeasure{pxFont, eLanguage, m_fScale, m_fExtraSpacing, m_fMaxWidth};
    bool const bHyphens = Rules::CanUseHyphenToSplitWord(eLanguage);
    float const fHyphenWidth = bHyphens ? Tolva_Font_System::GetWidthOfChar(L'-', m_fScale) : 0.0f;
    wchar_t const* const pwcStart = m_pwcText;
    wchar_t const* pwcEnd = pwcStart + std::wcslen(pwcStart);
    // How the line below was split off decides how this one ends: if a word was cut there, this
    // line carries the hyphen.
    Rules::SplitType eBelow = Rules::SPLIT_END_OF_TEXT;
    bool bStuck = false;
    while (pwcEnd > pwcStart && !bStuck && m_iLineCount < kiMaxBottomHeavyLines)
    {
        Tolva_Font_FindSplitPoints_Line xLine;
        xLine.m_pwcBegin = pwcStart;
        xLine.m_pwcEnd = pwcEnd;
        Rules::SplitType eType = Rules::SPLIT_NONE;
        wchar_t const* q = Previous(pwcStart, pwcEnd);
        // One line feed is this line's own ending and is passed over; a second one, reached across
        // spaces or tags, means the line is blank. "a\n\nb" gives "b", then a blank line, then
        // "a". If q runs out, the line starts at pwcStart with width 0.
        if (q && *q == L'\n')
            q = Previous(pwcStart, q);
        while (q && *q == L' ')
            q = Previous(pwcStart, q);
        if (q && *q == L'\n')
        {
            // A blank line.
            xLine.m_pwcBegin = q + 1;
            eType = Rules::SPLIT_LINEFEED;
        }
        else if (q)
        {
            Tolva_Font_Glyph const* pxFollowing = Glyph(pxFont, *q);
            float fWidth = Tolva_Font_System::GetWidthOfChar(pxFollowing, m_fScale);
            if (eBelow == Rules::SPLIT_BETWEEN_CHARS && bHyphens)
            {
                xLine.m_bHyphenated = true;
                // The hyphen is counted before the scan starts, so the characters added to its
                // left have to fit beside it.
                fWidth += Tolva_Font_System::GetCharSpacing(pxFont, pxFollowing, L'-', m_fScale, m_fExtraSpacing) + fHyphenWidth;
            }
            if (!ScanBackToLineStart(xMeasure, pwcStart, q, fWidth, xLine, eType))
            {
                bStuck = true;
                break;
            }
        }
        m_axLines[m_iLineCount++] = xLine;
        eBelow = eType;
        pwcEnd = xLine.m_pwcBegin;
    }
    // Reaching pwcStart is the test, not the line count, so a text of exactly 8 lines still
    // succeeds.
    if (pwcEnd <= pwcStart && !bStuck && m_iLineCount > 0)
    {
        m_iNextLine = m_iLineCount - 1;
        return;
    }
    // More than 8 lines, or no way to place a line: wrap from the top.
    m_iLineCount = 0;
    m_iNextLine = -1;
    // Clearing the flag is what moves GetNextLine to its other branch. m_fMaxWidth still holds the
    // caller's width, because the constructor replaces it only when neither wrap flag is set.
    m_uFlags = (m_uFlags & ~static_cast<unsigned int>(TOLVA_FONT_FORMAT_BOTTOM_HEAVY)) | TOLVA_FONT_FORMAT_WORD_WRAP;
    m_pwcCursor = m_pwcText;
}

float Tolva_Font_System::GetTextHeight(wchar_t const* pwcText, unsigned int uFlags, float fFirstLineHeight, float fMaxWidth,
                                       float fScale, float fLineAdvance, float fExtraSpacing)
{
    if (!pwcText)
        return 0.0f;
    if (uFlags & (TOLVA_FONT_FORMAT_WORD_WRAP | TOLVA_FONT_FORMAT_BOTTOM_HEAVY))
    {
        Tolva_Font_FindSplitPoints xLines(pwcText, fMaxWidth, fScale, fExtraSpacing, uFlags);
        Tolva_Font_FindSplitPoints_Line xLine;
        float fHeight = 0.0f;
        // The first line adds its own height and each later one the advance: three lines at 20 and
        // 24 give 68. Empty text has no lines and gives 0 here, while the unwrapped path below
        // gives one line's height.
        for (bool bFirst = true; xLines.GetNextLine(xLine); bFirst = false)
            fHeight += bFirst ? fFirstLineHeight : fLineAdvance;
        return fHeight;
    }
    float fHeight = fFirstLineHeight;
    // Stepping over tags keeps a line feed inside one from being counted. A trailing line feed
    // does add an advance.
    for (wchar_t const* p = Tolva_StringUtil::SkipInlineFormatting(pwcText); *p; p = Tolva_StringUtil::SkipInlineFormatting(p + 1))
        if (*p == L'\n')
            fHeight += fLineAdvance;
    return fHeight;
}

float Tolva_Font_System::GetTextWidth(wchar_t const* pwcText, unsigned int uFlags, float fMaxWidth, float fScale,
                                      float fExtraSpacing)
{
    if (!pwcText)
        return 0.0f;
    // Without a wrap flag the line walker ignores fMaxWidth, so the result is the longest line
    // between line feeds.
    Tolva_Font_FindSplitPoints xLines(pwcText, fMaxWidth, fScale, fExtraSpacing, uFlags);
    Tolva_Font_FindSplitPoints_Line xLine;
    float fWidest = 0.0f;
    while (xLines.GetNextLine(xLine))
        fWidest = std::max(fWidest, xLine.m_fWidth);
    return fWidest;
}

namespace Tolva_Font_FindSplitPoints_Local
{
namespace
{
// A measure in pixels back into the flags' units (an axis: the viewport
// size, the camera's scale and offset along it); a zero divisor gives 0.
float ToFlagUnits(float fPixels, unsigned int uFlags, float fViewport, float fCameraScale, float fCameraOffset)
{
    if (uFlags & TOLVA_FONT_FORMAT_CAMERA_FRACTIONS)
    {
        float const fDivisor = fCameraScale * fViewport;
        // Undoes pixels = (units * scale + offset) * viewport. With a viewport of 1000, scale 0.5
        // and offset 0.1, 350 pixels become (350 - 100) / 500 = 0.5.
        fPixels = fDivisor != 0.0f ? (fPixels - fCameraOffset * fViewport) / fDivisor : 0.0f;
    }
    if (uFlags & TOLVA_FONT_FORMAT_VIEWPORT_FRACTIONS)
        fPixels = fViewport != 0.0f ? fPixels / fViewport : 0.0f;
    return fPixels;
}

// The pixel rectangle of a measuring call; false when there is nothing to
// measure (no text or font, a rectangle of no width or height).
bool MeasuringRectangle(wchar_t const* pwcText, Tolva_Bounding_Rectangle const* pxRect, unsigned int uFlags,
                        Tolva_Bounding_Rectangle& rxOut)
{
    if (!pwcText || !Tolva_Font_System::HasAnyFontLoaded() || !Tolva_Font_System::GetCurrentFont())
        return false;
    float fX = 0.0f;
    float fY = 0.0f;
    // The offsets are required by the call but play no part in measuring. rxOut is filled only
    // from here on, so callers use it only after true.
    Tolva_Font_System::GetPixelClipRectAndScaleOffsets(rxOut, fX, fY, pxRect, uFlags);
    return rxOut.GetWidth() != 0.0f && rxOut.GetHeight() != 0.0f;
}
} // namespace
} // namespace Tolva_Font_FindSplitPoints_Local

float Tolva_Font_System::GetHeightOfText(wchar_t const* pwcText, Tolva_Bounding_Rectangle const* pxRect, float fLineSpacing,
                                         float fScale, unsigned int uFlags, float fExtraSpacing)
{
    using namespace Tolva_Font_FindSplitPoints_Local;
    Tolva_Bounding_Rectangle xRect;
    if (!MeasuringRectangle(pwcText, pxRect, uFlags, xRect))
        return 0.0f;
    // The scale found in the text multiplies the caller's before anything is measured, so it
    // affects where lines wrap as well as their height. With a font height of 20, a combined scale
    // of 1.5 and a spacing of 1.2, two lines take 30 + 36 = 66 pixels.
    float const fS = GetInlinedScaleFactor(pwcText) * fScale;
    float const fLine = GetFontHeight() * fS;
    float const fHeight = GetTextHeight(pwcText, uFlags, fLine, xRect.GetWidth(), fS, fLine * fLineSpacing, fExtraSpacing);
    Tolva_ViewingArea const& rxArea = Tolva_Camera::GetCurrentCamera().m_xViewingArea;
    return ToFlagUnits(fHeight, uFlags, static_cast<float>(Tolva_Viewport::GetHeight()), rxArea.m_fHeightScale,
                       rxArea.m_fYOffset);
}

float Tolva_Font_System::GetWidthOfText(wchar_t const* pwcText, Tolva_Bounding_Rectangle const* pxRect, float fScale,
                                        unsigned int uFlags, float fExtraSpacing)
{
    using namespace Tolva_Font_FindSplitPoints_Local;
    Tolva_Bounding_Rectangle xRect;
    if (!MeasuringRectangle(pwcText, pxRect, uFlags, xRect))
        return 0.0f;
    // The rectangle check rejects zero but not a negative width, which as a wrap limit would end
    // each line after its first character; fabs prevents that.
    float const fWidth =
        GetTextWidth(pwcText, uFlags, std::fabs(xRect.GetWidth()), GetInlinedScaleFactor(pwcText) * fScale, fExtraSpacing);
    Tolva_ViewingArea const& rxArea = Tolva_Camera::GetCurrentCamera().m_xViewingArea;
    // The horizontal scale and offset go with the viewport's width, as the vertical ones go with
    // its height in GetHeightOfText.
    return ToFlagUnits(fWidth, uFlags, static_cast<float>(Tolva_Viewport::GetWidth()), rxArea.m_fWidthScale,
                       rxArea.m_fXOffset);
}
