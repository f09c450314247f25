// Printing: laying a text out in lines and turning its characters into
// glyph quads (Tolva_Font_System's print entry points and PrintChar).
#include <algorithm>
#include <cmath>
#include <cstdarg>

#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_PrintfToBfr.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/RUVO/Tolva_DisplayLimits.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_DF_Font_Settings.h"
#include "Tolva/Independent/Rendering/Tolva_Font.h"
#include "Tolva/Independent/Rendering/Tolva_Font_ConsoleCanvas.h"
#include "Tolva/Independent/Rendering/Tolva_Font_FindSplitPoints.h"
#include "Tolva/Independent/Rendering/Tolva_Font_InlineFormatting.h"
#include "Tolva/Independent/Rendering/Tolva_Font_Renderer.h"
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"

namespace Tolva_Font_Print_Local
{
namespace
{
    // Counts characters, the ending 0 included. It sizes the stack buffers for formatted or
    // widened text; wide text without flag 0x1000 is printed from the caller's memory and does not
    // pass through them.
    constexpr unsigned int kuTextCapacity = 2048;
    // The bit is clear for milliseconds 0 to 511 of a period, when the cursor shows, and set for
    // 512 to 1,023.
    constexpr uint32_t kuCursorHiddenBit = 0x200;   // of the milliseconds since start: 1,024 ms period
    constexpr wchar_t kwcCursor = L'_';
    constexpr wchar_t kwcHyphen = L'-';
    constexpr wchar_t kwcTagOpen = static_cast<wchar_t>(0xE001);

    // One method of each kind serves all glyphs: PrintChar rewrites its settings before each use.
    // Both are owned here, from InitialisePrinting to ShutdownPrinting, and PrintChar draws
    // nothing while the normal one is null.
    Tolva_Font_RenderMethod_Normal* g_pxNormalMethod = nullptr;
    Tolva_Font_RenderMethod_DistanceField* g_pxDistanceFieldMethod = nullptr;
    Tolva_Font_ConsoleCanvas g_xConsoleCanvas;

    // Half away from zero.
    float RoundHalfAway(float f) { return std::round(f); }

    // Snapped to whole pixels; a coordinate at or past the clip's origin
    // stays there.
    float Snap(float f, float fOrigin)
    {
        // With the origin at 10.2, 10.3 rounds to 10, which lies outside the clip and would lose
        // part of its first column; it goes to 11 instead. A coordinate that was already before
        // the origin is rounded plainly.
        float const fRounded = RoundHalfAway(f);
        return f >= fOrigin && fRounded < fOrigin ? fRounded + 1.0f : fRounded;
    }

    // Looks through the whole span, not just its last character. PrintLongStringLine leaves such a
    // line unjustified, as a paragraph's last line should not be stretched.
    bool LineEndsWithLineFeed(Tolva_Font_FindSplitPoints_Line const& rxLine)
    {
        for (wchar_t const* pwc = rxLine.m_pwcBegin; pwc < rxLine.m_pwcEnd; ++pwc)
            if (*pwc == L'\n')
                return true;
        return false;
    }

    // A black whose alpha follows the text's, so fading text fades its shadow too: alpha 255 gives
    // 160, or 64 when faint, and alpha 128 gives 80. The faint flag wins when both shadow flags
    // are set.
    unsigned int ShadowColour(unsigned int uColour, unsigned int uFlags)
    {
        float const fShare = (uFlags & TOLVA_FONT_FORMAT_FAINT_SHADOW) ? 64.0f : 160.0f;
        float const fAlpha = static_cast<float>(uColour >> 24) * fShare / 255.0f;
        return static_cast<unsigned int>(std::lround(fAlpha)) << 24;
    }

    // One axis of a quad (start and size, non-zero) cut to [fMin, fMax], its
    // texture span cut by the same fractions.
    void CutToClip(float& rfStart, float& rfSize, float& rfTexStart, float& rfTexSize, float fMin, float fMax)
    {
        // The quad must overlap the range, which PrintChar tests first; otherwise the size left
        // would be negative. Start 90, size 20 and minimum 100 give a cut of 0.5: texture start
        // 0.2 and size 0.1 become 0.25 and 0.05, and the quad becomes 100 with size 10.
        if (rfStart < fMin)
        {
            float const fCut = (fMin - rfStart) / rfSize;
            // The start moves before the span shrinks, as both steps need the fraction of the
            // uncut span.
            rfTexStart += fCut * rfTexSize;
            rfTexSize -= fCut * rfTexSize;
            rfSize -= fMin - rfStart;
            rfStart = fMin;
        }
        // Works on what the first cut left, so a quad that sticks out on both sides comes out
        // right.
        if (rfStart + rfSize > fMax)
        {
            float const fCut = (rfStart + rfSize - fMax) / rfSize;
            rfTexSize -= fCut * rfTexSize;
            rfSize = fMax - rfStart;
        }
    }

    // The byte text widened (bytes as unsigned codes), formatted first with
    // flag 0x1000.
    void Widen(wchar_t (&rawcOut)[kuTextCapacity], char const* pcFormat, unsigned int uFlags, va_list xArgs)
    {
        char acFormatted[kuTextCapacity];
        char const* pcText = pcFormat;
        if (uFlags & TOLVA_FONT_FORMAT_PRINTF)
        {
            Tolva_PrintfToBfr(acFormatted, pcFormat, xArgs, kuTextCapacity, true);
            pcText = acFormatted;
        }
        // The text is an argument here and not the format, so percent signs in it, or left after
        // the formatting above, are not read again.
        Tolva_PrintfToBfr(rawcOut, L"%S", kuTextCapacity, Tolva_ForceNul::Yes, pcText);
    }

    // The wide text to print: the format itself, or formatted with 0x1000.
    wchar_t const* Format(wchar_t (&rawcOut)[kuTextCapacity], wchar_t const* pwcFormat, unsigned int uFlags,
                          va_list xArgs)
    {
        // Without the flag nothing is copied and the caller's pointer is used. With it the result
        // lies in the caller's array, which must last until PrintLongString returns.
        if (!(uFlags & TOLVA_FONT_FORMAT_PRINTF) || !pwcFormat)
            return pwcFormat;
        Tolva_PrintfToBfr(rawcOut, pwcFormat, xArgs, kuTextCapacity, true);
        return rawcOut;
    }

    // The print forms: the text formatted (0x1000) or as it stands, widened
    // from bytes, then laid out at fScale on both axes.
    bool PrintFormatted(Tolva_Bounding_Rectangle const* pxRect, float fX, float fY, float fLineSpacing, float fScale,
                        unsigned int uColour, unsigned int uFlags, wchar_t const* pwcFormat, va_list xArgs)
    {
        wchar_t awcText[kuTextCapacity];
        return Tolva_Font_System::PrintLongString(Format(awcText, pwcFormat, uFlags, xArgs), pxRect, fX, fY,
                                                  fLineSpacing, fScale, fScale, uColour, uFlags);
    }

    bool PrintFormatted(Tolva_Bounding_Rectangle const* pxRect, float fX, float fY, float fLineSpacing, float fScale,
                        unsigned int uColour, unsigned int uFlags, char const* pcFormat, va_list xArgs)
    {
        wchar_t awcText[kuTextCapacity];
        // A null text leaves the array unfilled; null is passed on below and treated as an empty
        // text.
        if (pcFormat)
            Widen(awcText, pcFormat, uFlags, xArgs);
        return Tolva_Font_System::PrintLongString(pcFormat ? awcText : nullptr, pxRect, fX, fY, fLineSpacing, fScale,
                                                  fScale, uColour, uFlags);
    }
} // namespace
}

// -- Life cycle ----------------------------------------------------------------

void Tolva_Font_System::InitialisePrinting()
{
    using namespace Tolva_Font_Print_Local;
    // The null checks make a second call keep the methods that exist.
    if (!g_pxNormalMethod)
        g_pxNormalMethod = new Tolva_Font_RenderMethod_Normal();
    if (!g_pxDistanceFieldMethod)
        g_pxDistanceFieldMethod = new Tolva_Font_RenderMethod_DistanceField();
    Tolva_Font_Renderer::Initialise();
    // The console draws its panel with the fonts from now on.
    Tolva_CommandConsole_IO_Default::SetCanvas(&g_xConsoleCanvas);
}

void Tolva_Font_System::ShutdownPrinting()
{
    using namespace Tolva_Font_Print_Local;
    // A canvas that someone else has set since stays in place; ours is taken away before the
    // renderer it draws with shuts down.
    if (&Tolva_CommandConsole_IO_Default::GetCanvas() == &g_xConsoleCanvas)
        Tolva_CommandConsole_IO_Default::SetCanvas(nullptr);
    // The renderer goes before the two methods, as PrintChar has handed it references to them. The
    // pointers are then nulled, so PrintChar refuses to draw and printing can be initialised
    // again.
    Tolva_Font_Renderer::Shutdown();
    delete g_pxNormalMethod;
    g_pxNormalMethod = nullptr;
    delete g_pxDistanceFieldMethod;
    g_pxDistanceFieldMethod = nullptr;
}

void Tolva_Font_System::ResetPrintState()
{
    // The colours and the format are set anew by each PrintLongString. The shadow offsets and the
    // sRGB switch are not, so the values given here hold for later prints until they are changed.
    s_uCharacterColour = 0;
    s_uStringColour = 0;
    s_uCharacterFormat = 0;
    s_bIsFontSRGB = false;
    s_bRenderingDropShadow = false;
    s_bNextGlyphRequiresProjectRender = false;
    s_fShadowOffsetX = kfDefaultShadowOffset;
    s_fShadowOffsetY = kfDefaultShadowOffset;
    s_fLastPrintedXCoord = 0.0f;
    s_fMaxPrintedXCoord = 0.0f;
    s_fLastPrintedYHeight = 0.0f;
}

// -- Entry points ----------------------------------------------------------------

bool Tolva_Font_System::Print(float fX, float fY, unsigned int uColour, unsigned int uFlags, wchar_t const* pwcFormat,
                              ...)
{
    // The arguments are walked at most once, in Format or Widen, so one list is enough. With no
    // rectangle given, null leaves the area to GetPixelClipRectAndScaleOffsets.
    va_list xArgs;
    va_start(xArgs, pwcFormat);
    bool const bDrawn = Tolva_Font_Print_Local::PrintFormatted(nullptr, fX, fY, 1.0f, 1.0f, uColour, uFlags, pwcFormat, xArgs);
    va_end(xArgs);
    return bDrawn;
}

bool Tolva_Font_System::Print(float fX, float fY, float fScale, unsigned int uColour, unsigned int uFlags,
                              wchar_t const* pwcFormat, ...)
{
    va_list xArgs;
    va_start(xArgs, pwcFormat);
    // The one scale goes to both axes, while the line spacing stays at 1 times the line height.
    bool const bDrawn = Tolva_Font_Print_Local::PrintFormatted(nullptr, fX, fY, 1.0f, fScale, uColour, uFlags, pwcFormat, xArgs);
    va_end(xArgs);
    return bDrawn;
}

bool Tolva_Font_System::Print(float fX, float fY, unsigned int uColour, unsigned int uFlags, char const* pcFormat, ...)
{
    va_list xArgs;
    va_start(xArgs, pcFormat);
    // Picks the byte overload of PrintFormatted, which widens the text first; from there on bytes
    // and wide text share one layout.
    bool const bDrawn = Tolva_Font_Print_Local::PrintFormatted(nullptr, fX, fY, 1.0f, 1.0f, uColour, uFlags, pcFormat, xArgs);
    va_end(xArgs);
    return bDrawn;
}

bool Tolva_Font_System::Print(float fX, float fY, float fScale, unsigned int uColour, unsigned int uFlags,
                              char const* pcFormat, ...)
{
    va_list xArgs;
    va_start(xArgs, pcFormat);
    bool const bDrawn = Tolva_Font_Print_Local::PrintFormatted(nullptr, fX, fY, 1.0f, fScale, uColour, uFlags, pcFormat, xArgs);
    va_end(xArgs);
    return bDrawn;
}

bool Tolva_Font_System::Print(Tolva_Bounding_Rectangle const* pxRect, float fX, float fY, float fLineSpacing,
                              float fScale, unsigned int uColour, unsigned int uFlags, wchar_t const* pwcFormat, ...)
{
    va_list xArgs;
    va_start(xArgs, pwcFormat);
    // The flag is forced on, so fX and fY count from the rectangle's corner whatever the caller
    // passed.
    bool const bDrawn = Tolva_Font_Print_Local::PrintFormatted(pxRect, fX, fY, fLineSpacing, fScale, uColour,
                                                               uFlags | TOLVA_FONT_FORMAT_RELATIVE_TO_RECT, pwcFormat, xArgs);
    va_end(xArgs);
    return bDrawn;
}

bool Tolva_Font_System::Print(Tolva_Bounding_Rectangle const* pxRect, float fX, float fY, float fLineSpacing,
                              float fScale, unsigned int uColour, unsigned int uFlags, char const* pcFormat, ...)
{
    va_list xArgs;
    va_start(xArgs, pcFormat);
    // Adds the same flag as the wide form, so both place a text alike.
    bool const bDrawn = Tolva_Font_Print_Local::PrintFormatted(pxRect, fX, fY, fLineSpacing, fScale, uColour,
                                                               uFlags | TOLVA_FONT_FORMAT_RELATIVE_TO_RECT, pcFormat, xArgs);
    va_end(xArgs);
    return bDrawn;
}

bool Tolva_Font_System::PrintShortString(char const* pcText, Tolva_Bounding_Rectangle const* pxRect, float fX, float fY,
                                         float fLineSpacing, float fScale, unsigned int uColour, unsigned int uFlags,
                                         int const* piCursor, Tolva_Bounding_Rectangle const* pxClip, bool bFlip,
                                         float fExtraSpacing, float fRotation, Tolva_Vector_2 const* pxPivot)
{
    using namespace Tolva_Font_Print_Local;
    wchar_t awcText[kuTextCapacity];
    // Flag 0x1000 has no effect on the text here: there are no arguments to format, and percent
    // signs print as they stand.
    if (pcText)
        Tolva_PrintfToBfr(awcText, L"%S", kuTextCapacity, Tolva_ForceNul::Yes, pcText);
    return PrintLongString(pcText ? awcText : nullptr, pxRect, fX, fY, fLineSpacing, fScale, fScale, uColour, uFlags,
                           piCursor, pxClip, bFlip, fExtraSpacing, fRotation, pxPivot);
}

// -- Layout ----------------------------------------------------------------------

// What one PrintLongString call lays out and draws with.
struct Tolva_Font_System::LongStringPrint
{
    // The start of the whole text and not of a line; the cursor index is counted from it, with the
    // units of tags and line feeds included.
    wchar_t const* pwcText = nullptr;
    Tolva_Font const* pxFont = nullptr;
    // Null when the caller wants no cursor.
    int const* piCursor = nullptr;
    Tolva_Vector_2 const* pxPivot = nullptr;
    // The area PrintChar cuts the quads to. StartLongStringLine may widen it for the glow.
    Tolva_Bounding_Rectangle xRect;   // pixels
    // The area that lays the text out: its width breaks the lines, its top and bottom decide which
    // lines are visited, and its right edge stops the pen.
    Tolva_Bounding_Rectangle xClip;   // pixels
    float fXScale = 1.0f;
    float fYScale = 1.0f;
    float fExtraSpacing = 0.0f;
    float fRotation = 0.0f;
    float fClipWidth = 0.0f;
    // The scaled font height without line spacing; the step from line to line is kept apart in
    // PrintLongString.
    float fLineHeight = 0.0f;
    unsigned int uFlags = 0;
    bool bFlip = false;
    bool bDraw = false;
    // Becomes true with the first glyph that was really drawn, and is what PrintLongString
    // answers.
    bool bDrawn = false;
    // True when no cursor is left to draw: none was asked for, the blink hides it, or it has been
    // handled.
    bool bCursorDone = false;
};

bool Tolva_Font_System::PrintLongString(wchar_t const* pwcText, Tolva_Bounding_Rectangle const* pxRect, float fX,
                                        float fY, float fLineSpacing, float fXScale, float fYScale,
                                        unsigned int uColour, unsigned int uFlags, int const* piCursor,
                                        Tolva_Bounding_Rectangle const* pxClip, bool bFlip, float fExtraSpacing,
                                        float fRotation, Tolva_Vector_2 const* pxPivot)
{
    using namespace Tolva_Font_Print_Local;
    // Tags change the character colour only; the string colour keeps the call's value so that an
    // initial-colour tag can return to it. Both are set before the early returns, so they change
    // even when nothing is printed.
    s_uCharacterColour = s_uStringColour = uColour;
    s_uCharacterFormat = uFlags;
    if (!HasAnyFontLoaded())
        return false;

    // The cursor blinks with a period of 1,024 ms; a hidden one is done.
    bool bCursorDone = !piCursor || (Tolva_Timers::GetMilliSecondsSinceStart() & kuCursorHiddenBit);
    if (!pwcText || !*pwcText)
    {
        if (bCursorDone)
            return false;
        // An empty text still shows a visible cursor, printed as a text of its own and marked done
        // so that it does not follow itself. The array is static because pwcText points to it
        // after this block ends.
        static constexpr wchar_t kawcCursorOnly[] = {kwcCursor, 0};
        pwcText = kawcCursorOnly;
        bCursorDone = true;
    }

    LongStringPrint x;
    x.pxFont = GetCurrentFont();
    float fLineAdvance = 0.0f;
    // This call changes fX, fY and both scales through references, so they are copied into x only
    // afterwards.
    if (!x.pxFont || !BeginTextBlock(pwcText, pxRect, pxClip, uFlags, fLineSpacing, fExtraSpacing, *x.pxFont, fX, fY,
                                     fXScale, fYScale, x.xRect, x.xClip, x.fLineHeight, fLineAdvance))
        return false;
    x.pwcText = pwcText;
    x.piCursor = piCursor;
    x.pxPivot = pxPivot;
    x.fXScale = fXScale;
    x.fYScale = fYScale;
    x.fExtraSpacing = fExtraSpacing;
    x.fRotation = fRotation;
    x.fClipWidth = x.xClip.GetWidth();
    x.uFlags = uFlags;
    x.bFlip = bFlip;
    x.bDraw = !(uFlags & TOLVA_FONT_FORMAT_LAYOUT_ONLY);
    x.bCursorDone = bCursorDone;

    float fLineY = fY;
    // The lines are split with the final X scale, inline scale included, so that the measured
    // widths match what is drawn.
    Tolva_Font_FindSplitPoints xLines(pwcText, x.fClipWidth, fXScale, fExtraSpacing, uFlags);
    Tolva_Font_FindSplitPoints_Line xLine;
    while (xLines.GetNextLine(xLine))
    {
        float fPen = StartLongStringLine(x, xLine, fX);
        // With a clip from 100 to 200 and a line height of 20, a line at 80 is still printed and
        // one at 79 is not. A skipped line leaves its start as the last pen position, but still
        // moves fLineY on.
        if (fLineY <= x.xClip.y1 && x.xClip.y0 <= fLineY + x.fLineHeight)
            fPen = PrintLongStringLine(x, xLine, fPen, fLineY);
        s_fLastPrintedXCoord = fPen;
        s_fMaxPrintedXCoord = std::max(s_fMaxPrintedXCoord, fPen);
        fLineY += fLineAdvance;
    }

    FinishLongString(fLineY, uFlags);
    // Asks for the flush once per text, after its last line, and not at all when no glyph came
    // out.
    if (x.bDrawn)
        Tolva_Font_Renderer::LazyFlush();
    return x.bDrawn;
}

// The pen's start on a line: placed by the centring and right-align flags
// (right-aligned lines give the glow room past their end), then snapped.
float Tolva_Font_System::StartLongStringLine(LongStringPrint& rx, Tolva_Font_FindSplitPoints_Line const& rxLine, float fX)
{
    using namespace Tolva_Font_Print_Local;
    // Without the relative flag fX is the point to align to; with it the line is placed in the
    // clip's width. For a clip 200 wide and a line of 50, centring adds 75 (or -25), and right
    // alignment adds 150 (or -50).
    unsigned int const uFlags = rx.uFlags;
    bool const bRelative = (uFlags & TOLVA_FONT_FORMAT_RELATIVE_TO_RECT) != 0;
    float fPen = fX;
    if (uFlags & TOLVA_FONT_FORMAT_CENTRE_X)
        fPen += bRelative ? (rx.fClipWidth - rxLine.m_fWidth) / 2.0f : -rxLine.m_fWidth / 2.0f;
    if (uFlags & TOLVA_FONT_FORMAT_RIGHT_ALIGN)
    {
        fPen += bRelative ? rx.fClipWidth - rxLine.m_fWidth : -rxLine.m_fWidth;
        // Room for the glow past the line's end.
        if (GetDFFontSettings().m_bGlow)
            rx.xRect.x1 += 0.1f * rx.fLineHeight;
    }
    // PlaceTextBlock has snapped fX already, but the alignment can add a fraction again: a line of
    // 51 in 200 is moved by 74.5.
    if (uFlags & TOLVA_FONT_FORMAT_SNAP)
        fPen = RoundHalfAway(fPen);
    return fPen;
}

// The glyphs of a line inside the clip from the pen fPen: inline tags
// taken, justified lines' slack shared out between words, the cursor after
// its character (or at the end of the last line), a hyphen after a split
// word. The pen after the line.
float Tolva_Font_System::PrintLongStringLine(LongStringPrint& rx, Tolva_Font_FindSplitPoints_Line const& rxLine,
                                             float fPen, float fLineY)
{
    using namespace Tolva_Font_Print_Local;
    Tolva_Font const* const pxFont = rx.pxFont;
    unsigned int const uFlags = rx.uFlags;
    // The last line ends at the text's terminating 0. It may carry the cursor, and it is not
    // justified.
    bool const bLastLine = *rxLine.m_pwcEnd == 0;
    int iWordsLeft = 0;
    float fSlack = 0.0f;
    // More than one word is needed because the slack goes into the gaps between words, one fewer
    // than the words.
    if ((uFlags & TOLVA_FONT_FORMAT_JUSTIFY) && rxLine.m_iWordCount > 1 && !bLastLine && !LineEndsWithLineFeed(rxLine))
    {
        iWordsLeft = rxLine.m_iWordCount;
        fSlack = rx.fClipWidth - rxLine.m_fWidth;
    }

    Tolva_Font_Glyph const* pxPrevious = nullptr;
    bool bAnyOnLine = false;
    wchar_t const* pwc = rxLine.m_pwcBegin;
    // The rest of a line is dropped once the pen is past the clip's right edge.
    while (fPen <= rx.xClip.x1)
    {
        // After the last character of the last line the loop runs one turn more to print a pending
        // cursor as if it were a character.
        bool const bExtra = pwc >= rxLine.m_pwcEnd;
        if (bExtra && !(bLastLine && !rx.bCursorDone))
            break;
        // Taken before the spacing is worked out, so pxPrevious survives a tag and the spacing
        // between two letters does not change when a colour change stands between them.
        if (!bExtra && *pwc == kwcTagOpen)
        {
            pwc = Tolva_Font_InlineFormatting::Parse(pwc, &s_uCharacterColour, s_uStringColour);
            continue;
        }
        wchar_t wc = bExtra ? kwcCursor : *pwc;
        // Set before the glyph is looked up: pwc does not move in this turn, so a missing cursor
        // glyph would otherwise repeat it for ever.
        if (bExtra)
            rx.bCursorDone = true;
        float const fSpacing = bAnyOnLine ? GetCharSpacing(pxFont, pxPrevious, wc, rx.fXScale, rx.fExtraSpacing) : 0.0f;
        // Only the first space after a word takes a share of the slack, so a double space does not
        // use up two gaps. The test against the line's start keeps pwc[-1] inside the line.
        bool const bFollowsWord = !bExtra && pwc > rxLine.m_pwcBegin && pwc[-1] != L' ';
        // Read before pwc moves on; the extra turn has no place in the text and gets -1.
        long const lIndex = bExtra ? -1 : static_cast<long>(pwc - rx.pwcText);
        if (!bExtra)
            ++pwc;
        if (wc == L'\n')
            continue;
        Tolva_Font_GlyphPage const* pxPage = nullptr;
        Tolva_Font_Glyph const* const pxGlyph = pxFont->GetGlyphData(wc, uFlags, &pxPage, true, true);
        // A character without a glyph adds neither width nor spacing, and the next one is spaced
        // from the glyph before it.
        if (!pxGlyph)
            continue;
        fPen += fSpacing;
        if (iWordsLeft > 0 && wc == L' ' && bFollowsWord)
        {
            // Whole shares keep snapped glyphs on whole pixels, and dividing what is left spreads
            // the rounding. Four words with a slack of 10 get 3, then 4 (7 / 2 rounded), then 3.
            // The last gap takes the rest, truncated so that the line does not pass the edge.
            float const fShare =
                iWordsLeft < 3 ? std::trunc(fSlack) : RoundHalfAway(fSlack / static_cast<float>(iWordsLeft - 1));
            --iWordsLeft;
            fSlack -= fShare;
            fPen += fShare;
        }
        // A layout-only call skips this block but still moves the pen, so the printed coordinates
        // can be read without drawing.
        if (rx.bDraw)
        {
            DrawLongStringGlyph(rx, wc, pxGlyph, pxPage, fPen, fLineY);
            // Drawn at the same pen as its character, so the underscore lies beneath it; the pen
            // does not move for it and the line keeps its width.
            if (!rx.bCursorDone && rx.piCursor && lIndex == *rx.piCursor)
            {
                wchar_t wcCursor = kwcCursor;
                Tolva_Font_GlyphPage const* pxCursorPage = nullptr;
                Tolva_Font_Glyph const* const pxCursor = pxFont->GetGlyphData(wcCursor, uFlags, &pxCursorPage, true, true);
                if (pxCursor)
                    DrawLongStringGlyph(rx, wcCursor, pxCursor, pxCursorPage, fPen, fLineY);
                rx.bCursorDone = true;
            }
        }
        fPen += GetWidthOfChar(pxGlyph, rx.fXScale);
        pxPrevious = pxGlyph;
        bAnyOnLine = true;
    }
    // The hyphen is not in the text, so it is added here, spaced from the last glyph and counted
    // in the pen returned.
    if (rxLine.m_bHyphenated)
    {
        wchar_t wc = kwcHyphen;
        Tolva_Font_GlyphPage const* pxPage = nullptr;
        Tolva_Font_Glyph const* const pxGlyph = pxFont->GetGlyphData(wc, uFlags, &pxPage, true, true);
        float const fSpacing = GetCharSpacing(pxFont, pxPrevious, wc, rx.fXScale, rx.fExtraSpacing);
        if (pxGlyph && rx.bDraw)
            DrawLongStringGlyph(rx, wc, pxGlyph, pxPage, fPen + fSpacing, fLineY);
        fPen += fSpacing + GetWidthOfChar(pxGlyph, rx.fXScale);
    }
    return fPen;
}

// One glyph through the game's hook or as a quad.
void Tolva_Font_System::DrawLongStringGlyph(LongStringPrint& rx, wchar_t wc, Tolva_Font_Glyph const* pxGlyph,
                                            Tolva_Font_GlyphPage const* pxPage, float fPen, float fLineY)
{
    if (s_bNextGlyphRequiresProjectRender)
    {
        // Quads of this text that are still waiting are sent first, so that they keep their place
        // before what the project draws.
        if (rx.bDrawn)
            Tolva_Font_Renderer::LazyFlush();
        // The |= matters: its right side runs each time, whereas a short-circuit || would stop
        // drawing after the first glyph that succeeded.
        rx.bDrawn |= Project_PrintChar(rx.xRect, s_uCharacterColour, wc, fPen, fLineY, rx.fXScale);
    }
    else
    {
        // The quad is cut to xRect and not to xClip, which is what gives the glow its extra room.
        rx.bDrawn |= PrintChar(&rx.xRect, fPen, fLineY, rx.fXScale, rx.fYScale, 0, pxGlyph, pxPage, rx.bFlip,
                               rx.fRotation, rx.pxPivot);
    }
}

// The pen figures the call leaves (GetLastPrintedXCoord and the others),
// as fractions of the camera's viewing area or of the viewport when the
// flags ask.
void Tolva_Font_System::FinishLongString(float fLineY, unsigned int uFlags)
{
    // With the bottom flag PlaceTextBlock has stored the top of the text, which stays; otherwise
    // the figure is where a next line would start.
    if (!(uFlags & TOLVA_FONT_FORMAT_BOTTOM))
        s_fLastPrintedYHeight = fLineY;
    float const fW = static_cast<float>(Tolva_Viewport::GetWidth());
    float const fH = static_cast<float>(Tolva_Viewport::GetHeight());
    // A viewport without size keeps the figures in pixels, as there is nothing to divide by.
    if ((uFlags & TOLVA_FONT_FORMAT_CAMERA_FRACTIONS) && fW > 0.0f && fH > 0.0f)
    {
        Tolva_ViewingArea const& rxArea = Tolva_Camera::GetCurrentCamera().m_xViewingArea;
        // The offset is taken off before the division: in a viewport 1,000 wide, with offset 0.25
        // and width scale 0.5, pixel 500 becomes (500 - 250) / 500 = 0.5.
        s_fLastPrintedXCoord = (s_fLastPrintedXCoord - rxArea.m_fXOffset * fW) / (rxArea.m_fWidthScale * fW);
        s_fMaxPrintedXCoord = (s_fMaxPrintedXCoord - rxArea.m_fXOffset * fW) / (rxArea.m_fWidthScale * fW);
        s_fLastPrintedYHeight = (s_fLastPrintedYHeight - rxArea.m_fYOffset * fH) / (rxArea.m_fHeightScale * fH);
    }
    if ((uFlags & TOLVA_FONT_FORMAT_VIEWPORT_FRACTIONS) && fW > 0.0f && fH > 0.0f)
    {
        s_fLastPrintedXCoord /= fW;
        s_fMaxPrintedXCoord /= fW;
        s_fLastPrintedYHeight /= fH;
    }
}

bool Tolva_Font_System::BeginTextBlock(wchar_t const* pwcText, Tolva_Bounding_Rectangle const* pxRect,
                                       Tolva_Bounding_Rectangle const* pxClip, unsigned int uFlags, float fLineSpacing,
                                       float fExtraSpacing, Tolva_Font const& rxFont, float& rfX, float& rfY,
                                       float& rfXScale, float& rfYScale, Tolva_Bounding_Rectangle& rxRect,
                                       Tolva_Bounding_Rectangle& rxClip, float& rfLineHeight, float& rfLineAdvance)
{
    float const fInlineScale = GetInlinedScaleFactor(pwcText);
    // The start position is passed with the rectangle, so both come out in the same units.
    GetPixelClipRectAndScaleOffsets(rxRect, rfX, rfY, pxRect, uFlags);
    rxClip = rxRect;
    if (pxClip)
    {
        // Throwaway offsets: the clip is converted by the same call, which must not touch the
        // text's own position a second time.
        float fClipX = 0.0f;
        float fClipY = 0.0f;
        GetPixelClipRectAndScaleOffsets(rxClip, fClipX, fClipY, pxClip, uFlags);
    }
    float const fClipWidth = rxClip.GetWidth();
    // Written as a negated comparison so that a NaN size is refused too. Nothing is stored before
    // this point, so the printed coordinates of the last text remain.
    if (!(fClipWidth > 0.0f) || !(rxClip.GetHeight() > 0.0f))
        return false;

    // The inline scale goes in first, as the line height, the text height and later the line
    // splitting all build on these scales.
    rfYScale *= fInlineScale;
    rfXScale *= fInlineScale;
    // A scale of 0.5 and a font height of 40 give a line height of 20; with line spacing 1.5 the
    // lines then stand 30 apart.
    rfLineHeight = rfYScale * rxFont.GetFontHeight();
    rfLineAdvance = rfLineHeight * fLineSpacing;
    // Only vertical placement reads the text's height (a pass of its own over the lines).
    float const fTextHeight =
        (uFlags & (TOLVA_FONT_FORMAT_CENTRE_Y | TOLVA_FONT_FORMAT_BOTTOM))
            ? GetTextHeight(pwcText, uFlags, rfLineHeight, fClipWidth, rfXScale, rfLineAdvance, fExtraSpacing)
            : 0.0f;

    s_fMaxPrintedXCoord = rfX;
    // Must come before PlaceTextBlock, which replaces this value for bottom-aligned text.
    s_fLastPrintedYHeight = rfY;
    PlaceTextBlock(rfX, rfY, rxClip, fTextHeight, rfYScale, rxFont, uFlags);
    return true;
}

void Tolva_Font_System::PlaceTextBlock(float& rfX, float& rfY, Tolva_Bounding_Rectangle const& rxClip, float fTextHeight,
                                       float fYScale, Tolva_Font const& rxFont, unsigned int uFlags)
{
    using namespace Tolva_Font_Print_Local;
    bool const bRelative = (uFlags & TOLVA_FONT_FORMAT_RELATIVE_TO_RECT) != 0;
    float const fClipHeight = rxClip.GetHeight();
    if (bRelative)
    {
        rfY += rxClip.y0;
        // Wrapped lines may fill the whole clip width, so they start at its left edge and the
        // caller's X is dropped; with the drop shadow setting on, X is kept.
        rfX = (uFlags & TOLVA_FONT_FORMAT_WORD_WRAP) && !GetDFFontSettings().m_bDropShadow ? rxClip.x0 : rxClip.x0 + rfX;
    }
    if (uFlags & TOLVA_FONT_FORMAT_CENTRE_Y)
    {
        // For a clip 100 high and a text of 40, the relative form moves down by 30 to the middle;
        // the free form moves up by 20, so that rfY becomes the text's centre.
        rfY = bRelative ? rfY + (fClipHeight - fTextHeight) / 2.0f : rfY - fTextHeight / 2.0f;
        rfY += rxFont.m_fCentringOffset * fYScale;
    }
    if (uFlags & TOLVA_FONT_FORMAT_BOTTOM)
    {
        // With the same numbers the relative form moves down by 60, and the free form ends the
        // text at rfY. The top is stored before snapping, so it may hold a fraction.
        rfY += bRelative ? fClipHeight - fTextHeight : -fTextHeight;
        s_fLastPrintedYHeight = rfY;
    }
    if (uFlags & TOLVA_FONT_FORMAT_SNAP)
    {
        // Comes last, since the centring above can leave half pixels.
        rfX = Snap(rfX, rxClip.x0);
        rfY = Snap(rfY, rxClip.y0);
    }
}

// -- One glyph -------------------------------------------------------------------

bool Tolva_Font_System::PrintChar(Tolva_Bounding_Rectangle const* pxRect, float fX, float fY, float fXScale,
                                  float fYScale, uint32_t, Tolva_Font_Glyph const* pxGlyph,
                                  Tolva_Font_GlyphPage const* pxPage, bool bFlip, float fRotation,
                                  Tolva_Vector_2 const* pxPivot)
{
    using namespace Tolva_Font_Print_Local;
    Tolva_Font const* const pxFont = GetCurrentFont();
    if (!pxGlyph || !pxPage || !pxFont || !g_pxNormalMethod || !Tolva_Font_Renderer::IsInitialised())
        return false;
    // A copy, because the distance field branch may widen it for this one glyph.
    Tolva_Bounding_Rectangle xClip = pxRect ? *pxRect : Tolva_DisplayLimits::Platform_GetBoundingRectangle();
    float const fFontScale = pxFont->GetFontScale();
    float const fTextureWidth = static_cast<float>(pxPage->m_uTextureWidth);
    float const fTextureHeight = static_cast<float>(pxPage->m_uTextureHeight);

    float fU = pxGlyph->m_fU;
    float fQuadX = fX;
    float fQuadW = pxGlyph->m_fWidth * fXScale;
    // Glyph widths are in scaled units, so dividing by the font scale gives texels: a width of 16
    // at font scale 0.5 is 32 texels, or 0.125 of a texture 256 wide.
    float fUWidth = pxGlyph->m_fWidth / (fFontScale * fTextureWidth);
    if (pxFont->IsDistanceField())
    {
        // The padded image starts left of the glyph.
        fU = pxGlyph->m_fDistanceFieldU;
        // The padding is measured in the texture and turned into pixels: 4 texels at font scale
        // 0.5 and X scale 2 move the quad 4 pixels left.
        fQuadX = fX - fFontScale * (pxGlyph->m_fU - pxGlyph->m_fDistanceFieldU) * fTextureWidth * fXScale;
        // The clip gives way when only the padding crosses its left edge, so the first glyph of a
        // line keeps its soft border; a glyph that itself starts outside is cut as usual.
        if (fQuadX < xClip.x0 && fX >= xClip.x0)
            xClip.x0 = fQuadX;
        fY += pxFont->m_fDistanceFieldOffset * fYScale;
        fQuadW = pxGlyph->m_fDistanceFieldWidth * fXScale;
        fUWidth = pxGlyph->m_fDistanceFieldWidth / (fFontScale * fTextureWidth);
    }
    float fQuadY = fY + pxGlyph->m_fYOffset * fYScale;
    // The cell height is in texels and the same for all glyphs of the font, so the font scale is
    // multiplied in here, while the V span below needs just the texture height.
    float fQuadH = fFontScale * pxFont->m_fCellHeight * fYScale;
    float fV = pxGlyph->m_fV;
    float fVHeight = pxFont->m_fCellHeight / fTextureHeight;

    // A glyph with no area draws nothing (and would divide by zero when cut).
    if (fQuadW == 0.0f || fQuadH == 0.0f)
        return false;
    // Quads that merely touch the clip are dropped as well, so that CutToClip leaves a size above
    // zero.
    if (!(fQuadX < xClip.x1 && fQuadY < xClip.y1 && fQuadX + fQuadW > xClip.x0 && fQuadY + fQuadH > xClip.y0))
        return false;

    // Cut to the clip, the texture rectangle by the same fractions.
    CutToClip(fQuadX, fQuadW, fU, fUWidth, xClip.x0, xClip.x1);
    CutToClip(fQuadY, fQuadH, fV, fVHeight, xClip.y0, xClip.y1);
    if (bFlip)
    {
        // The quad stays and the texture is read from the bottom up: V 0.2 with height 0.1 becomes
        // 0.3 with height -0.1.
        fV += fVHeight;
        fVHeight = -fVHeight;
    }

    // The methods are shared between glyphs, so each setting is written again before LazyManageRM
    // sees the method. That call must come before AddQuad, so that the new quads are drawn with
    // this glyph's texture and mode.
    uint32_t const uMode = static_cast<uint32_t>(GetTranslucencyMode());
    if (pxFont->IsDistanceField())
    {
        Tolva_Font_RenderMethod_DistanceField& rxMethod = *g_pxDistanceFieldMethod;
        rxMethod.SetTextureIndex(pxPage->m_iTextureIndex);
        rxMethod.SetTextureSize(pxPage->m_uTextureWidth, pxPage->m_uTextureHeight);
        rxMethod.SetEffects(GetDFFontSettings());
        rxMethod.SetTranslucencyMode(uMode);
        rxMethod.SetSRGB(s_bIsFontSRGB);
        Tolva_Font_Renderer::LazyManageRM(rxMethod);
    }
    else
    {
        Tolva_Font_RenderMethod_Normal& rxMethod = *g_pxNormalMethod;
        rxMethod.SetTextureIndex(pxPage->m_iTextureIndex);
        rxMethod.SetTranslucencyMode(uMode);
        rxMethod.SetSRGB(s_bIsFontSRGB);
        Tolva_Font_Renderer::LazyManageRM(rxMethod);
    }

    // The shadow is added before the glyph so that the glyph covers it. It takes the rectangle
    // already cut and moves it, with the same texture part.
    if (s_uCharacterFormat & (TOLVA_FONT_FORMAT_DROP_SHADOW | TOLVA_FONT_FORMAT_FAINT_SHADOW))
        Tolva_Font_Renderer::AddQuad().Set(fQuadX + s_fShadowOffsetX, fQuadY + s_fShadowOffsetY, fQuadW, fQuadH, fU, fV,
                                           fUWidth, fVHeight, ShadowColour(s_uCharacterColour, s_uCharacterFormat),
                                           fRotation, pxPivot);
    // The colour is read for each glyph, which is how a tag changes the characters after it and
    // leaves those already added alone.
    Tolva_Font_Renderer::AddQuad().Set(fQuadX, fQuadY, fQuadW, fQuadH, fU, fV, fUWidth, fVHeight, s_uCharacterColour,
                                       fRotation, pxPivot);
    return true;
}
