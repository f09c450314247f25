// The default console panel: slide, scroll, prompt and line layout.
#include "Tolva/Independent/Interface/Tolva_CommandConsole_IO.h"

#include "Tolva/Independent/Core/Tolva_PrintfToBfr.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace Tolva_CommandConsole_IO_Local
{
namespace
{
    // Draws and animates the console panel through a canvas, with this headless one standing in
    // while none is set. SetDown and SetPartiallyDown only choose a target height; Update moves
    // the bottom edge towards it each frame and runs the cursor blink, and Render draws whatever
    // the current bottom edge leaves room for. Text and scroll limits come from the buffers of
    // Tolva_CommandConsole. Measuring and drawing text both go through ResolveFont, and without a
    // usable font only the background appears.
    Tolva_CommandConsole_HeadlessCanvas g_xHeadlessCanvas;
    Tolva_CommandConsole_Canvas* g_pxCanvas = nullptr;

    constexpr unsigned int kuTextColour = 0xFFFFFFFFu;
    constexpr unsigned int kuCursorColour = 0xFFEF2222u;
    constexpr unsigned int kuPromptFlags = 0x1002;
    constexpr unsigned int kuLineFlags = 2;
    constexpr float kfCursorHiddenTime = 0.65f;   // seconds
    constexpr float kfCursorShownTime = 0.2f;
    constexpr unsigned int kuScrollStep = 10;     // lines per Page Up / Page Down
} // namespace
}

// -- Headless canvas ---------------------------------------------------------

float Tolva_CommandConsole_HeadlessCanvas::GetWidthOfString(int, wchar_t const* wszText, float fScale,
                                                            unsigned int uCount) const
{
    // Counts at most uCount characters, and none for null text. "help" with uCount 2 at scale 2
    // measures 2 * kfCharWidth * 2.
    unsigned int uLength = 0;
    while (wszText && wszText[uLength] && uLength < uCount)
        ++uLength;
    return static_cast<float>(uLength) * kfCharWidth * fScale;
}

unsigned int Tolva_CommandConsole_HeadlessCanvas::FindSplitPoint(int, wchar_t const* wszText, float fWidth,
                                                                 float fScale) const
{
    unsigned int uLength = 0;
    while (wszText && wszText[uLength])
        ++uLength;
    float const fCharWidth = kfCharWidth * fScale;
    // A zero or negative scale would make the division below meaningless, so the whole text counts
    // as fitting.
    if (fCharWidth <= 0.0f)
        return uLength;
    float const fFits = fWidth / fCharWidth;
    // Compared as floats before the cast, because converting a negative or too large float to
    // unsigned is undefined. A width of 100 with characters 8 wide gives 12.5, so 12 characters
    // fit.
    unsigned int const uFits = fFits >= static_cast<float>(uLength) ? uLength : (fFits > 0.0f ? static_cast<unsigned int>(fFits) : 0);
    return uFits;
}

// -- Default panel -----------------------------------------------------------

void Tolva_CommandConsole_IO_Default::SetCanvas(Tolva_CommandConsole_Canvas* pxCanvas)
{
    // Null switches back to the headless canvas. The canvas is not owned here.
    Tolva_CommandConsole_IO_Local::g_pxCanvas = pxCanvas;
}

Tolva_CommandConsole_Canvas& Tolva_CommandConsole_IO_Default::GetCanvas()
{
    using namespace Tolva_CommandConsole_IO_Local;
    return g_pxCanvas ? *g_pxCanvas : static_cast<Tolva_CommandConsole_Canvas&>(g_xHeadlessCanvas);
}

void Tolva_CommandConsole_IO_Default::Reset()
{
    // -1 means no texture and is kept. Any other value becomes -2, which makes the next Render
    // load the texture again.
    if (m_iTexture != -1)
        m_iTexture = -2;
    // Only the handle is forgotten. A font name that is still set gets looked up again by
    // ResolveFont.
    m_iFont = -1;
    m_bDown = false;
    m_bPromptVisible = false;
    m_fBottomY = 0.0f;
    m_fTargetY = 0.0f;
}

void Tolva_CommandConsole_IO_Default::SetDown(bool bDown, bool bImmediate)
{
    m_bDown = bDown;
    if (bDown)
    {
        float const fHeight = GetCanvas().GetViewportHeight();
        m_fTargetY = m_fFullyDownPosY < fHeight ? m_fFullyDownPosY : fHeight;
        m_bPromptVisible = true;
    }
    else
    {
        // The prompt flag stays as it is, so the prompt remains visible while the panel slides up.
        m_fTargetY = 0.0f;
    }
    if (bImmediate)
        m_fBottomY = m_fTargetY;
}

void Tolva_CommandConsole_IO_Default::SetPartiallyDown(unsigned int uLines, bool bImmediate)
{
    int const iFont = ResolveFont();
    // Without a font the line height is unknown, so the panel keeps its state, even for zero
    // lines.
    if (iFont < 0)
        return;
    m_bDown = false;
    // The extra 2 matches the gap Render leaves below its lowest line. Three lines of height 16
    // give 50; Render then draws at 32, 16 and 0, exactly three lines.
    m_fTargetY = uLines ? GetCanvas().GetFontHeight(iFont) * static_cast<float>(uLines) * m_fTextScale + 2.0f : 0.0f;
    if (bImmediate)
        m_fBottomY = m_fTargetY;
    if (uLines)
        m_bPromptVisible = false;
}

void Tolva_CommandConsole_IO_Default::Update()
{
    using namespace Tolva_CommandConsole_IO_Local;
    float const fFrameTime = Tolva_Timers::GetFrameTime();
    float const fHeight = GetCanvas().GetViewportHeight();
    // SetPartiallyDown does not limit its target, and the viewport can change after a target was
    // set.
    if (m_fTargetY > fHeight)
        m_fTargetY = fHeight;

    // Slides at twice the fully-down height per second, never past the target.
    float const fStep = fFrameTime * 2.0f * m_fFullyDownPosY;
    if (m_fBottomY < m_fTargetY)
        m_fBottomY = m_fBottomY + fStep < m_fTargetY ? m_fBottomY + fStep : m_fTargetY;
    else if (m_fBottomY > m_fTargetY)
        m_fBottomY = m_fBottomY - fStep > m_fTargetY ? m_fBottomY - fStep : m_fTargetY;

    if (m_fBottomY > 0.0f)
    {
        // The prompt's cursor blinks: hidden 0.65 s, shown 0.2 s.
        if (m_fCursorShownTimer != 0.0f)
        {
            m_fCursorShownTimer -= fFrameTime;
            if (m_fCursorShownTimer <= 0.0f)
            {
                m_fCursorHiddenTimer = kfCursorHiddenTime;
                m_fCursorShownTimer = 0.0f;
            }
        }
        else
        {
            m_fCursorHiddenTimer -= fFrameTime;
            if (m_fCursorHiddenTimer <= 0.0f)
            {
                m_fCursorHiddenTimer = 0.0f;
                m_fCursorShownTimer = kfCursorShownTime;
            }
        }
    }
}

void Tolva_CommandConsole_IO_Default::Scroll(bool bDown, bool)
{
    using namespace Tolva_CommandConsole_IO_Local;
    unsigned int uNumLines = 0;
    Tolva_CommandConsole::GetOutputBfrInfo(nullptr, nullptr, &uNumLines, nullptr);
    // The largest offset that still fills the visible lines; it is 0 when there are fewer lines
    // than that.
    unsigned int const uMaxOffset =
        uNumLines >= Tolva_CommandConsole::kNUM_VISIBLE_LINES ? uNumLines - Tolva_CommandConsole::kNUM_VISIBLE_LINES : 0;
    if (bDown)
    {
        // Limits the step so the unsigned offset neither passes the maximum nor wraps below zero.
        // With 4 lines of room, Page Down moves 4 instead of 10. An offset already beyond the
        // maximum has no room and stays.
        unsigned int const uRoom = m_uFirstLineToDisplay < uMaxOffset ? uMaxOffset - m_uFirstLineToDisplay : 0;
        m_uFirstLineToDisplay += uRoom < kuScrollStep ? uRoom : kuScrollStep;
    }
    else
    {
        m_uFirstLineToDisplay -= m_uFirstLineToDisplay < kuScrollStep ? m_uFirstLineToDisplay : kuScrollStep;
    }
}

void Tolva_CommandConsole_IO_Default::SetFont(char const* szFontName)
{
    m_szFontName = szFontName;
    // Drops the old handle, which ResolveFont would otherwise keep preferring to the new name.
    m_iFont = -1;
}

bool Tolva_CommandConsole_IO_Default::SetFont(int iFontHandle)
{
    // A refused handle leaves the current font in place.
    if (iFontHandle == -1 || !GetCanvas().IsFontLoaded(iFontHandle))
        return false;
    m_iFont = iFontHandle;
    return true;
}

// Tries the handle, then the name, then the canvas default, and answers -1 when none is usable. A
// name that resolves is stored as the handle; the default is not, so it is asked for again on each
// call.
int Tolva_CommandConsole_IO_Default::ResolveFont()
{
    Tolva_CommandConsole_Canvas& xCanvas = GetCanvas();
    if (m_iFont != -1)
        return m_iFont;
    if (m_szFontName)
    {
        int const iFont = xCanvas.GetFontHandle(m_szFontName);
        if (iFont >= 0)
        {
            m_iFont = iFont;
            return iFont;
        }
        // A name that does not resolve is dropped until the next SetFont.
        m_szFontName = nullptr;
    }
    int const iDefault = xCanvas.GetDefaultFont();
    return xCanvas.IsFontLoaded(iDefault) ? iDefault : -1;
}

unsigned int Tolva_CommandConsole_IO_Default::GetLineSplitPoint(wchar_t const* wszText)
{
    unsigned int uLength = 0;
    while (wszText && wszText[uLength])
        ++uLength;
    int const iFont = ResolveFont();
    if (iFont < 0 || uLength == 0)
        return uLength;
    Tolva_CommandConsole_Canvas& xCanvas = GetCanvas();
    // Leaves the same border on both sides. A viewport 640 wide with a border of 2 spaces, each 8
    // wide, leaves 640 - 32 = 608.
    float const fWidth =
        xCanvas.GetViewportWidth() - 2.0f * m_fBorderX * xCanvas.GetWidthOfChar(iFont, L' ', m_fTextScale);
    unsigned int const uSplit = xCanvas.FindSplitPoint(iFont, wszText, fWidth, m_fTextScale);
    // Every line takes at least one character, so a text always ends.
    return uSplit == 0 ? 1 : (uSplit > uLength ? uLength : uSplit);
}

void Tolva_CommandConsole_IO_Default::Render()
{
    using namespace Tolva_CommandConsole_IO_Local;
    if (m_fBottomY <= 0.0f)
        return;
    Tolva_CommandConsole_Canvas& xCanvas = GetCanvas();
    // The load waits until the panel is first drawn, and the result replaces the -2 marker.
    if (m_iTexture == -2)
        m_iTexture = xCanvas.LoadTexture(kszBackgroundTexture);

    // The lower part of the texture comes into view as the panel slides down.
    float const fViewWidth = xCanvas.GetViewportWidth();
    float const fViewHeight = xCanvas.GetViewportHeight();
    // The share of the viewport the panel covers: 180 of 720 gives 0.25. The test keeps a viewport
    // of zero height from dividing by zero.
    float const fVisible = fViewHeight > 0.0f ? m_fBottomY / fViewHeight : 1.0f;
    xCanvas.DrawQuad(m_uBackgroundColour, m_iTexture, 0.0f, 0.0f, fViewWidth, m_fBottomY, 0.0f, 1.0f - fVisible, 1.0f,
                     fVisible);
    xCanvas.Flush();

    int const iFont = ResolveFont();
    if (iFont < 0)
        return;
    float const fSpace = xCanvas.GetWidthOfChar(iFont, L' ', m_fTextScale);
    float const fLineHeight = xCanvas.GetFontHeight(iFont) * m_fTextScale;
    float const fX = m_fBorderX * fSpace;
    float fY = m_fBottomY - (fLineHeight + 2.0f);
    // The line height cancels out, so this leaves when the bottom edge is less than 2 from the
    // top.
    if (fY + fLineHeight < 0.0f)
        return;

    if (m_bPromptVisible)
    {
        wchar_t const* wszInput = nullptr;
        unsigned int uCursor = 0;
        Tolva_CommandConsole::GetInputBfrInfo(&wszInput, &uCursor);
        // The two extra characters hold the "> " in front of a full input line.
        wchar_t awcPrompt[Tolva_CommandConsole::kLINE_SIZE + 2];
        Tolva_PrintfToBfr(awcPrompt, L"> %s", Tolva_CommandConsole::kLINE_SIZE + 2, Tolva_ForceNul::Yes, wszInput);
        xCanvas.PrintText(iFont, fX, fY, m_fTextScale, kuTextColour, kuPromptFlags, awcPrompt);
        if (m_fCursorShownTimer != 0.0f)
        {
            // The cursor stands after the prompt mark and the first uCursor characters of the
            // input. 0xFFFFFFFF as count measures the whole string.
            float const fCursorX = fX + xCanvas.GetWidthOfString(iFont, L"> ", m_fTextScale, 0xFFFFFFFFu) +
                                   xCanvas.GetWidthOfString(iFont, wszInput, m_fTextScale, uCursor);
            xCanvas.PrintText(iFont, fCursorX, fY, m_fTextScale, kuCursorColour, kuLineFlags, L"|");
        }
        fY -= 2.0f * fLineHeight;
    }

    wchar_t const* const* ppwszLines = nullptr;
    unsigned int uFirst = 0;
    unsigned int uCount = 0;
    Tolva_CommandConsole::GetOutputBfrInfo(&ppwszLines, &uFirst, &uCount, nullptr);
    if (ppwszLines && uCount && fY >= 0.0f)
    {
        // Newest visible line first, upwards until the oldest line or the top.
        unsigned int const uVisible =
            uCount < Tolva_CommandConsole::kNUM_VISIBLE_LINES ? uCount : Tolva_CommandConsole::kNUM_VISIBLE_LINES;
        // One past the newest line to show, counted from the oldest, so scrolling down raises it.
        // The clamp covers a scroll offset left over from when there were more lines.
        unsigned int uOffset = uVisible + m_uFirstLineToDisplay;
        if (uOffset > uCount)
            uOffset = uCount;
        // Stops at the first line whose top would lie above the screen. uOffset is tested before
        // it is lowered, so it cannot wrap.
        while (uOffset > 0 && fY >= 0.0f)
        {
            --uOffset;
            // The lines form a ring that starts at uFirst. In a ring of 8 slots, a first slot of 6
            // and an offset of 3 would give slot 1.
            unsigned int const uSlot = (uFirst + uOffset) % Tolva_CommandConsole::kNUM_OUTPUT_LINES;
            xCanvas.PrintText(iFont, fX, fY, m_fTextScale, kuTextColour, kuLineFlags, ppwszLines[uSlot]);
            fY -= fLineHeight;
        }
    }
    xCanvas.Flush();
}
