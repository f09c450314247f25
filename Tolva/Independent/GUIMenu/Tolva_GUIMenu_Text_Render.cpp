// The text element's draw: fitting, shortening, scrolling, the effect and
// the distance-field passes; the display area and the hit test.
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"

#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text_Draw.h"
#include "Tolva/Independent/Rendering/Tolva_DF_Font_Settings.h"
#include "Tolva/Independent/Rendering/Tolva_Font_Special_Effects.h"
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"
#include "Tolva/Independent/Rendering/Tolva_Render_States.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace Tolva_GUIMenu_Text_Render_Local
{
namespace
{
// One slot more than the longest text FitText will shorten, for the closing zero.
constexpr unsigned int kuShortenBufferSize = Tolva_GUIMenu_Element_Text::kuMaxShortenedChars + 1;
constexpr unsigned int kuMaxCopiedBeforeDots = 124;
constexpr wchar_t kwcTagStart = 0xE001;
constexpr wchar_t kwcTagEnd = 0xE002;
// Printed between the end of a wrapping text and its second copy. UpdateScrolling measures the
// same string, so the length of the cycle and the printed gap agree.
constexpr wchar_t const* kpwcHorizontalPad = L"  ---  ";
constexpr wchar_t const* kpwcVerticalPad = L" ";
// Shared by every text: draws never overlap.
wchar_t g_awcShortenBuffer[kuShortenBufferSize];

// Measures in whichever font is current, so the element's font has to be selected before this is
// called.
float Width(wchar_t const* pwcText, float fScale, float fSpacing)
{
    return Tolva_Font_System::GetWidthOfString(pwcText, fScale, 0xFFFFFFFFu, fSpacing);
}

// The cut moved back over inline tags that end just before it.
unsigned int CutBeforeTags(wchar_t const* pwcText, unsigned int uCut)
{
    // Works on an index that sits on a tag's end mark and moves it to that tag's start mark, so a
    // cut doesn't leave half a tag. With a, b, start, x, end and uCut 4, the walk back finds the
    // start at 2 and returns 2. Tags that directly follow one another are stepped over in the same
    // way.
    while (uCut > 0 && pwcText[uCut] == kwcTagEnd)
    {
        unsigned int uStart = uCut;
        while (uStart > 0 && pwcText[uStart] != kwcTagStart)
            --uStart;
        // An end mark with no start before it isn't a tag; the cut stays where it was.
        if (pwcText[uStart] != kwcTagStart)
            break;
        uCut = uStart;
        if (uCut == 0 || pwcText[uCut - 1] != kwcTagEnd)
            break;
        --uCut;
    }
    return uCut;
}
} // namespace
} // namespace Tolva_GUIMenu_Text_Render_Local

using namespace Tolva_GUIMenu_Text_Render_Local;

// The element's own additions to the shared working copies. bDF is set when the element has
// distance-field settings and the chosen font is of that kind, so code that tests it may
// dereference m_pxDFSettings.
struct Tolva_GUIMenu_Element_Text::Working : Tolva_GUIMenu_TextDraw::Working
{
    Tolva_Vector_2 xPivot;
    Tolva_Vector_2 xDisplayScale;
    bool bDF = false;
};

void Tolva_GUIMenu_Element_Text::TrimAndAddElipses(wchar_t* pwcOut, unsigned int uOutSize, wchar_t const* pwcText, float fWidth,
                                                   float fOffset, float fScale, float fSpacing)
{
    // Three dots and the closing zero take four characters. The test also keeps uOutSize - 4 below
    // from wrapping round.
    if (!pwcOut || uOutSize < 4)
        return;
    unsigned int uCut = static_cast<unsigned int>(std::wcslen(pwcText));
    unsigned int const uWhole = std::min(uCut, uOutSize - 1);
    std::wmemcpy(pwcOut, pwcText, uWhole);
    pwcOut[uWhole] = 0;
    // A text that fits leaves the loop at once, without dots. Otherwise the cut moves back by at
    // least one character a round: "abcd" becomes "ab...", then "a...", then "...". At a cut of 0
    // the loop ends whatever the width, so the dots alone may still be too wide.
    while (uCut > 0 && Width(pwcOut, fScale, fSpacing) + fOffset > fWidth)
    {
        uCut = CutBeforeTags(pwcText, uCut - 1);
        // One character for the cut and one for the copy; the dots fit the buffer.
        unsigned int const uKept = std::min({uCut, kuMaxCopiedBeforeDots, uOutSize - 4});
        unsigned int const uCopied = uKept ? uKept - 1 : 0;
        // Copied from the source again in each round, because the dots of the round before have
        // overwritten part of the output. The two buffers must not overlap.
        std::wmemcpy(pwcOut, pwcText, uCopied);
        std::wmemcpy(pwcOut + uCopied, L"...", 4);
    }
}

// Decides whether this draw scrolls and moves the scroll state on. rfLength and rfPad are filled
// once the first test is passed; the caller uses them when the result is true.
bool Tolva_GUIMenu_Element_Text::UpdateScrolling(Working const& rxDraw, float& rfLength, float& rfPad)
{
    using namespace Tolva_GUIMenu_TextDraw;
    bool const bWasScrolling = m_bScrolling;
    m_bScrolling = false;
    // With no speed but an offset left over, the work goes on, so a text whose speed drops to zero
    // holds its place.
    if (rxDraw.fScrollSpeed == 0.0f && m_fScrollOffset == 0.0f)
        return false;
    bool const bVertical = (m_uScrollFlags & kuScrollVertical) != 0;
    unsigned int const uFlags = rxDraw.uFlags | kuFlagRelative;
    float fAvailable = 0.0f;
    float fOwn = 0.0f;
    float fScale = 1.0f;
    if (bVertical)
    {
        rfLength = Tolva_Font_System::GetHeightOfText(rxDraw.pwcText, &rxDraw.xRect, rxDraw.fLineSpacing, rxDraw.fYScale, uFlags, rxDraw.fSpacing);
        rfPad = Tolva_Font_System::GetHeightOfText(kpwcVerticalPad, &rxDraw.xRect, rxDraw.fLineSpacing, rxDraw.fYScale, uFlags, rxDraw.fSpacing);
        fAvailable = rxDraw.xRect.GetHeight();
        fOwn = rxDraw.fY;
        fScale = rxDraw.xDisplayScale.y;
    }
    else
    {
        rfLength = Width(rxDraw.pwcText, rxDraw.fXScale, rxDraw.fSpacing);
        rfPad = Width(kpwcHorizontalPad, rxDraw.fXScale, rxDraw.fSpacing);
        fAvailable = rxDraw.xRect.GetWidth();
        fOwn = rxDraw.fX;
        fScale = rxDraw.xDisplayScale.x;
    }
    // The text fits, or the area is less than one unit wide or high: no scrolling, and the offset
    // goes back to the start. With 200 available, a length of 180, an own offset of 10 and a scale
    // of 2, 200 >= 200 holds and the text stays still.
    if (fAvailable >= rfLength + fOwn * fScale || fAvailable < 1.0f)
    {
        m_fScrollOffset = 0.0f;
        return false;
    }
    m_bScrolling = true;
    if (bWasScrolling)
    {
        if (m_bAtEnd && !(m_uScrollFlags & kuScrollWrapAround))
            return true; // rests where it ended
        m_bAtEnd = false;
    }
    else
    {
        // Scrolling begins anew, so the first pause is loaded again unless the flag forbids it,
        // and the end and direction marks of the last run are dropped.
        m_fPauseRemaining = (m_uScrollFlags & kuScrollNoFirstPause) ? 0.0f : m_fScrollPause;
        m_bAtEnd = m_bBackwards = false;
    }
    if (!m_bStarted)
    {
        m_bStarted = true;
        // Render draws at minus the scroll offset, so this puts the first scrolling draw exactly
        // where the still text would be: an own offset of 10 at scale 2 stores -20 and draws at
        // 20. Nothing advances in this draw.
        m_fScrollOffset = -(fOwn * fScale);
        return true;
    }
    AdvanceScroll(rfLength, fAvailable, rfPad, rxDraw.fScrollSpeed * fScale);
    return true;
}

// Moves m_fScrollOffset by one frame's travel and settles what happens at the end of a cycle:
// wrap, turn round or rest. A second draw in the same frame has a step of 0.
void Tolva_GUIMenu_Element_Text::AdvanceScroll(float fLength, float fAvailable, float fPadLength, float fSpeed)
{
    // The frame time counts once per frame, however often the text is drawn.
    float fStep = 0.0f;
    unsigned int const uFrame = Tolva_Timers::GetFrameNumber();
    if (uFrame != m_uLastScrollFrame)
    {
        m_uLastScrollFrame = uFrame;
        fStep = Tolva_Timers::GetFrameTime();
    }
    if (m_fPauseRemaining > 0.0f)
    {
        // The pause uses up frame time first and the rest still moves the text: with 0.010 s of
        // pause left and a step of 0.016 s, 0.006 s goes into travel.
        float const fTaken = std::min(m_fPauseRemaining, fStep);
        m_fPauseRemaining -= fTaken;
        fStep -= fTaken;
    }
    bool const bWrap = (m_uScrollFlags & kuScrollWrapAround) && !(m_uScrollFlags & kuScrollBackAndForth);
    bool const bBounce = (m_uScrollFlags & kuScrollBackAndForth) != 0;
    // A wrapping text travels its own length plus the pad, which brings the second copy to the
    // place of the first. Otherwise it travels the part that sticks out. Length 300, pad 40 and
    // 200 available give 340 or 100.
    float const fCycle = bWrap ? fPadLength + fLength : fLength - fAvailable;
    // Position counts in the direction of travel, so one set of rules serves both ways. Going
    // backwards in a cycle of 100 at offset 70, the position is 30; a move of 5 makes it 35, and
    // the last line turns that into offset 65.
    float fPosition = fStep * fSpeed + (m_bBackwards ? fCycle - m_fScrollOffset : m_fScrollOffset);
    if ((bWrap || bBounce || (m_uScrollFlags & kuScrollWrapAround)) && fPosition > fCycle && fCycle > 0.0f)
    {
        unsigned int uCount = 0;
        if (m_fScrollPause > 0.0f && fSpeed > 0.0f)
        {
            // A period is the cycle plus the distance the pause would have covered, so long frames
            // lose no time. With cycle 100, speed 50 and pause 2 the period is 200; position 130
            // is past the cycle, which leaves (200 - 130) / 50 = 1.4 s of pause.
            float const fPeriod = fCycle + fSpeed * m_fScrollPause;
            float const fPeriods = std::floor(fPosition / fPeriod);
            fPosition -= fPeriods * fPeriod;
            // The limit keeps the value within the range of the conversion to unsigned.
            uCount = static_cast<unsigned int>(std::min(fPeriods, 1e6f));
            if (fPosition > fCycle)
            {
                m_fPauseRemaining = (fPeriod - fPosition) / fSpeed;
                fPosition = 0.0f;
                ++uCount;
            }
        }
        else
        {
            float const fCycles = std::floor(fPosition / fCycle);
            fPosition -= fCycles * fCycle;
            uCount = static_cast<unsigned int>(std::min(fCycles, 1e6f));
        }
        // Without the wrap flag, back and forth means one trip out and one back. A backward leg
        // counts as one turn already made, so its next turn reaches two; a forward leg needs two
        // turns in one step.
        if (bBounce && !(m_uScrollFlags & kuScrollWrapAround) && (m_bBackwards ? 1u : 0u) + uCount >= 2)
        {
            // Back at the start after one return: it rests there.
            m_fScrollOffset = 0.0f;
            m_bAtEnd = true;
            m_bBackwards = false;
            return;
        }
        // An even number of turns ends in the same direction as before, so just an odd count flips
        // it.
        if (bBounce && (uCount & 1u))
            m_bBackwards = !m_bBackwards;
    }
    else if (fPosition > fCycle)
    {
        m_bAtEnd = true;
        fPosition = fCycle;
    }
    m_fScrollOffset = m_bBackwards ? fCycle - fPosition : fPosition;
}

void Tolva_GUIMenu_Element_Text::PrintOnce(Working const& rxDraw, wchar_t const* pwcText, float fX, float fY, unsigned int uFlags,
                                           bool bEffect) const
{
    // The effect path takes neither the caret nor the clip rectangle. PrintScrolling passes false
    // here, so scrolling text is printed without its effects.
    if (bEffect && m_pxEffects)
    {
        Tolva_Font_System::PrintSpecialEffectsString(pwcText, &rxDraw.xRect, fX, fY, rxDraw.fLineSpacing, rxDraw.fXScale, rxDraw.fYScale,
                                                     rxDraw.uColour, uFlags, m_pxEffects.get(), rxDraw.bPrintSwitch, rxDraw.fSpacing,
                                                     rxDraw.fRotation, &rxDraw.xPivot);
        return;
    }
    int const iCaret = rxDraw.iCaret;
    Tolva_Font_System::PrintLongString(pwcText, &rxDraw.xRect, fX, fY, rxDraw.fLineSpacing, rxDraw.fXScale, rxDraw.fYScale, rxDraw.uColour,
                                       uFlags, iCaret >= 0 ? &iCaret : nullptr, rxDraw.bClipping ? &rxDraw.xClip : nullptr,
                                       rxDraw.bPrintSwitch, rxDraw.fSpacing, rxDraw.fRotation, &rxDraw.xPivot);
}

void Tolva_GUIMenu_Element_Text::PrintScrolling(Working const& rxDraw, float fLength, float fPadLength)
{
    bool const bVertical = (m_uScrollFlags & kuScrollVertical) != 0;
    unsigned int uFlags = rxDraw.uFlags | kuFlagRelative;
    // Alignment along the scrolling axis is taken out, as the position there comes from the scroll
    // offset. The other axis keeps its alignment.
    uFlags &= bVertical ? ~(kuFlagBottom | kuFlagCentreY) : ~(0x2u | kuFlagCentreX | kuFlagRightAlign | kuFlagNoFitting | 0x800u);
    // Has to be the same test as in AdvanceScroll: the second copy lies one length plus one pad
    // further on, which is the wrap cycle there. Were they to differ, the text would jump when the
    // offset wraps.
    bool const bWrap = (m_uScrollFlags & kuScrollWrapAround) && !(m_uScrollFlags & kuScrollBackAndForth);
    auto Pass = [&](float fX, float fY) {
        PrintOnce(rxDraw, rxDraw.pwcText, fX, fY, uFlags, false);
        if (!bWrap)
            return;
        float const fPadX = bVertical ? fX : fX + fLength;
        float const fPadY = bVertical ? fY + fLength : fY;
        PrintOnce(rxDraw, bVertical ? kpwcVerticalPad : kpwcHorizontalPad, fPadX, fPadY, uFlags, false);
        PrintOnce(rxDraw, rxDraw.pwcText, bVertical ? fX : fPadX + fPadLength, bVertical ? fPadY + fPadLength : fY, uFlags, false);
    };
    // The shadow goes first so that the text prints over it. Its offset grows with the draw's
    // scales, and EndDropShadow has to run before the face is printed.
    if (rxDraw.bDF && m_pxDFSettings->m_bDropShadow)
    {
        Tolva_GUIMenu_TextDraw::BeginDropShadow(*m_pxDFSettings);
        Pass(rxDraw.fX + m_pxDFSettings->m_afDropShadowOffset[0] * rxDraw.fXScale, rxDraw.fY + m_pxDFSettings->m_afDropShadowOffset[1] * rxDraw.fYScale);
        Tolva_GUIMenu_TextDraw::EndDropShadow(*m_pxDFSettings);
    }
    Pass(rxDraw.fX, rxDraw.fY);
}

void Tolva_GUIMenu_Element_Text::FitText(Working& rxDraw) const
{
    float const fOffset = rxDraw.fX * rxDraw.xDisplayScale.x;
    float const fWidth = rxDraw.xRect.GetWidth();
    float const fNeeded = Width(rxDraw.pwcText, rxDraw.fXScale, rxDraw.fSpacing) + fOffset;
    // Written as a negation so that a width that is not a number also leaves the text as it is.
    if (!(fNeeded > fWidth))
        return;
    if (rxDraw.uFlags & (kuFlagShrinkWidth | kuFlagShrinkBoth))
    {
        float const fAvailable = fWidth - fOffset;
        float const fTextWidth = fNeeded - fOffset;
        if (fAvailable > 0.0f && fTextWidth > 0.0f)
        {
            // Scales the width to the room left after the offset: with a width of 200, an offset
            // of 20 and a text of 240 at scale 1, the result is 180 / 240 = 0.75. kuFlagShrinkBoth
            // gives the height this same scale. With no room left, both scales become 0.
            float const fScale = rxDraw.fXScale * fAvailable / fTextWidth;
            rxDraw.fXScale = fScale;
            if (rxDraw.uFlags & kuFlagShrinkBoth)
                rxDraw.fYScale = fScale;
        }
        else
            rxDraw.fXScale = rxDraw.fYScale = 0.0f;
        return;
    }
    if (std::wcslen(rxDraw.pwcText) > kuMaxShortenedChars)
        return; // longer than the shortening buffer: drawn as it is
    TrimAndAddElipses(g_awcShortenBuffer, kuShortenBufferSize, rxDraw.pwcText, fWidth, fOffset, rxDraw.fXScale, rxDraw.fSpacing);
    // The draw now points into the buffer all texts share, so it has to be printed before another
    // text is shortened.
    rxDraw.pwcText = g_awcShortenBuffer;
}

void Tolva_GUIMenu_Element_Text::PrintStill(Working& rxDraw)
{
    // Fitting may change the text pointer or the scales, so it comes before any pass is printed;
    // the shadow, outline and face then agree.
    if (rxDraw.pwcText && *rxDraw.pwcText && !(rxDraw.uFlags & kuFlagNoFitting) && !(rxDraw.fScrollSpeed > 0.0f))
        FitText(rxDraw);
    // An effect last updated in frame 10 goes on in frame 11 and starts again in frame 12. Update
    // follows Start, so a new reveal is also stepped in its first frame.
    if (m_pxEffects)
    {
        // Not drawn last frame: the reveal starts again.
        if (m_pxEffects->GetLastUpdateFrame() + 1u < Tolva_Timers::GetFrameNumber())
            m_pxEffects->Start();
        m_pxEffects->Update();
    }
    unsigned int uFlags = rxDraw.uFlags | kuFlagRelative;
    // Cleared in the local flags, after the fitting test above has used the original value.
    if (rxDraw.fX != 0.0f)
        uFlags &= ~kuFlagNoFitting;
    // Render also comes here for a caret without text; the empty string gives the caret something
    // to be printed with.
    wchar_t const* pwcText = rxDraw.pwcText ? rxDraw.pwcText : L"";
    if (!rxDraw.bDF)
    {
        PrintOnce(rxDraw, pwcText, rxDraw.fX, rxDraw.fY, uFlags, true);
        return;
    }
    Tolva_DF_Font_Settings const& rxSettings = *m_pxDFSettings;
    if (rxSettings.m_bDropShadow)
    {
        Tolva_GUIMenu_TextDraw::BeginDropShadow(rxSettings);
        PrintOnce(rxDraw, pwcText, rxDraw.fX + rxSettings.m_afDropShadowOffset[0] * rxDraw.fXScale,
                  rxDraw.fY + rxSettings.m_afDropShadowOffset[1] * rxDraw.fYScale, uFlags, true);
        Tolva_GUIMenu_TextDraw::EndDropShadow(rxSettings);
    }
    // Prints the outline below the face and then takes the glow out of the face's settings, so the
    // last print doesn't draw it again. The change is made in a copy, and the element keeps its
    // own settings. An element with effects skips this pass.
    if (!m_pxEffects && rxSettings.m_bSeparateGlowPass && rxSettings.m_bGlow)
    {
        Tolva_Font_System::SetDFFontSettings(Tolva_GUIMenu_TextDraw::OutlinePassSettings(rxSettings));
        PrintOnce(rxDraw, pwcText, rxDraw.fX, rxDraw.fY, uFlags, false);
        Tolva_DF_Font_Settings xFace = rxSettings;
        xFace.m_bGlow = false;
        Tolva_Font_System::SetDFFontSettings(xFace);
    }
    PrintOnce(rxDraw, pwcText, rxDraw.fX, rxDraw.fY, uFlags, true);
}

void Tolva_GUIMenu_Element_Text::Render(unsigned int uRenderState, Tolva_Bounding_Rectangle const& rxRect)
{
    using namespace Tolva_GUIMenu_TextDraw;
    // This is the element's nested Working, not the namespace's: class scope is searched before
    // names brought in by the using directive.
    Working xDraw;
    xDraw.iFont = GetFontID();
    xDraw.pwcText = GetResolvedText();
    xDraw.fX = m_fOffsetX;
    xDraw.fY = m_fOffsetY;
    xDraw.xDisplayScale = DisplayScale(*this);
    // The smaller axis scale serves both directions, so letters keep their proportions: a display
    // scale of (2, 1.5) gives 1.5.
    float const fScale = m_fFontScale * ((m_uRenderFlags & kuFlagScaleWithObject) ? std::min(xDraw.xDisplayScale.x, xDraw.xDisplayScale.y) : 1.0f);
    xDraw.fXScale = xDraw.fYScale = fScale;
    xDraw.uFlags = m_uRenderFlags;
    xDraw.fScrollSpeed = m_fScrollSpeed;
    xDraw.fLineSpacing = m_fLineSpacing;
    xDraw.iCaret = m_iCaretIndex;
    xDraw.bPrintSwitch = m_bPrintSwitch;
    xDraw.fRotation = m_fRotation;
    xDraw.fSpacing = m_fCharacterSpacing;
    xDraw.uColour = ToARGB(m_afColour[0], m_afColour[1], m_afColour[2], m_afColour[3]);
    xDraw.uTranslucency = GetTranslucencyMode();
    xDraw.xRect = xDraw.xClip = rxRect;
    Tolva_Bounding_Rectangle xCrop;
    if (m_pxParent && m_bClipToParent && m_pxParent->GetCropRectForChildren(xCrop))
    {
        // Intersects the parent's crop with the text's rectangle: a crop of 0 to 150 on a
        // rectangle of 100 to 300 gives 100 to 150, and one wholly outside collapses onto an edge.
        // The std::max calls keep the upper limit from falling below the lower, which std::clamp
        // requires.
        xDraw.xClip = Tolva_Bounding_Rectangle(std::clamp(xCrop.x0, rxRect.x0, std::max(rxRect.x0, rxRect.x1)),
                                               std::clamp(xCrop.y0, rxRect.y0, std::max(rxRect.y0, rxRect.y1)),
                                               std::clamp(xCrop.x1, rxRect.x0, std::max(rxRect.x0, rxRect.x1)),
                                               std::clamp(xCrop.y1, rxRect.y0, std::max(rxRect.y0, rxRect.y1)));
        xDraw.bClipping = true;
    }
    // The table has to be filled before the modifiers and animators run, since both are told
    // through bTags that tag colours are in use, and the callback reads it during printing.
    bool const bTags = m_pxTagColours != nullptr;
    if (bTags)
        SharedTagTable() = *m_pxTagColours;
    ApplyModifiers(*this, uRenderState, m_uTextPageHash, bTags, Kind::Text, xDraw);
    ApplyAnimators(*this, uRenderState, m_pxDFSettings.get(), bTags, Kind::Text, xDraw);
    // Leaves before any font system state is changed, so there is nothing to restore. Scrolling
    // stands still meanwhile, and an effect misses its update, so its reveal starts again at the
    // next visible draw.
    if ((xDraw.uTranslucency == 1 || xDraw.uTranslucency == 5) && (xDraw.uColour >> 24) == 0)
        return;
    TOLVA_TRANSLUCENCY_MODE const ePrevious = Tolva_Font_System::SetTranslucencyMode(static_cast<TOLVA_TRANSLUCENCY_MODE>(xDraw.uTranslucency));
    // Tested on the working font, after the modifiers and animators have had the chance to change
    // it.
    xDraw.bDF = m_pxDFSettings && IsDFFont(xDraw.iFont);
    if (xDraw.bDF)
        Tolva_Font_System::SetDFFontSettings(*m_pxDFSettings);
    if (bTags)
        Tolva_Font_System::SetTagColourCallback(&TaggedTextColourCallback);
    bool const bHasText = xDraw.pwcText && *xDraw.pwcText;
    if (bHasText || xDraw.iCaret >= 0)
    {
        // Selected before UpdateScrolling, which measures in the current font. With a handle of -1
        // the font already selected is used.
        if (xDraw.iFont != -1)
            Tolva_Font_System::SetFont(xDraw.iFont);
        float fLength = 0.0f;
        float fPad = 0.0f;
        // Runs before the screen test below, so a text outside the screen goes on scrolling. The
        // negated offset then replaces the element's own offset on that axis.
        bool const bScrolling = bHasText && UpdateScrolling(xDraw, fLength, fPad);
        if (bScrolling)
            ((m_uScrollFlags & kuScrollVertical) ? xDraw.fY : xDraw.fX) = -m_fScrollOffset;
        // Off the screen (a viewport of 0 is not known yet: nothing is culled).
        float const fScreenW = static_cast<float>(Tolva_GUIMenu_System::GetViewportWidth());
        float const fScreenH = static_cast<float>(Tolva_GUIMenu_System::GetViewportHeight());
        Tolva_Bounding_Rectangle const& rxAt = xDraw.xRect;
        bool const bOff = fScreenW > 0.0f && fScreenH > 0.0f &&
                          (rxAt.x1 < 0.0f || rxAt.x0 > fScreenW || rxAt.y1 < 0.0f || rxAt.y0 > fScreenH);
        // The pivot is a fraction of the final rectangle: 0.5 on 100 to 300 is 200.
        xDraw.xPivot = Tolva_Vector_2(rxAt.x0 + m_xPivot.x * rxAt.GetWidth(), rxAt.y0 + m_xPivot.y * rxAt.GetHeight());
        if (!bOff && bScrolling)
            PrintScrolling(xDraw, fLength, fPad);
        else if (!bOff)
            PrintStill(xDraw);
    }
    Tolva_Font_System::SetTranslucencyMode(ePrevious);
    if (bTags)
        Tolva_Font_System::SetTagColourCallback(nullptr);
}

void Tolva_GUIMenu_Element_Text::CalculateDisplayArea()
{
    Tolva_Bounding_Rectangle const xBounds = GetScaledWorldBounds();
    wchar_t const* pwcText = GetResolvedText();
    Tolva_Vector_2 const xDisplayScale = Tolva_GUIMenu_TextDraw::DisplayScale(*this);
    float const fScale = m_fFontScale * ((m_uRenderFlags & kuFlagScaleWithObject) ? std::min(xDisplayScale.x, xDisplayScale.y) : 1.0f);
    // Measuring needs the element's font; the previous one is remembered and selected again
    // afterwards, so asking for the area doesn't disturb other draws.
    int const iPrevious = Tolva_Font_System::GetCurrentFontHandle();
    if (GetFontID() != -1)
        Tolva_Font_System::SetFont(GetFontID());
    unsigned int const uFlags = m_uRenderFlags | kuFlagRelative;
    float const fWidth = pwcText ? Tolva_Font_System::GetWidthOfText(pwcText, &xBounds, fScale, uFlags, m_fCharacterSpacing) : 0.0f;
    float const fHeight =
        pwcText ? Tolva_Font_System::GetHeightOfText(pwcText, &xBounds, m_fLineSpacing, fScale, uFlags, m_fCharacterSpacing) : 0.0f;
    Tolva_Font_System::SetFont(iPrevious);
    Tolva_Vector_2 xAnchor;
    CalculateTextAlignment(xAnchor);
    // The anchor shares out the space left over: bounds of 100 to 300, a width of 80 and an anchor
    // of 0.5 start at 160. A text of 280 starts at 60 and sticks out equally on both sides.
    // Without text the area shrinks to the anchor point.
    float const fX = xBounds.x0 + xAnchor.x * (xBounds.GetWidth() - fWidth);
    float const fY = xBounds.y0 + xAnchor.y * (xBounds.GetHeight() - fHeight);
    m_xDisplayArea = Tolva_Bounding_Rectangle(fX, fY, fX + fWidth, fY + fHeight);
    m_bDisplayAreaDirty = false;
}

bool Tolva_GUIMenu_Element_Text::ContainsPos(Tolva_Vector_2 const& rxPos) const
{
    if (m_uFlags & kuFlagHidden)
        return false;
    Tolva_Bounding_Rectangle xBounds = GetScaledWorldBounds();
    if (wchar_t const* pwcText = GetResolvedText())
    {
        Tolva_Vector_2 const xDisplayScale = Tolva_GUIMenu_TextDraw::DisplayScale(*this);
        float const fScale = m_fFontScale * ((m_uRenderFlags & kuFlagScaleWithObject) ? std::min(xDisplayScale.x, xDisplayScale.y) : 1.0f);
        int const iPrevious = Tolva_Font_System::GetCurrentFontHandle();
        if (GetFontID() != -1)
            Tolva_Font_System::SetFont(GetFontID());
        float const fWidth = Width(pwcText, fScale, m_fCharacterSpacing);
        Tolva_Font_System::SetFont(iPrevious);
        // Narrows the hit area to the text's width while the height stays that of the bounds. For
        // bounds of 100 to 300 and a width of 80, right gives 220 to 300, centre 160 to 240 and
        // left 100 to 180; right wins over centre. Wider text, or none, leaves the full bounds.
        if (fWidth < xBounds.GetWidth())
        {
            if (m_uRenderFlags & kuFlagRightAlign)
                xBounds.x0 = xBounds.x1 - fWidth;
            else if (m_uRenderFlags & kuFlagCentreX)
            {
                float const fCentre = (xBounds.x0 + xBounds.x1) * 0.5f;
                xBounds.x0 = fCentre - fWidth * 0.5f;
                xBounds.x1 = fCentre + fWidth * 0.5f;
            }
            else
                xBounds.x1 = xBounds.x0 + fWidth;
        }
    }
    return xBounds.Contains(rxPos);
}
