/*
 * Runs a scrolling list of text lines in which one line can be selected. Each Update empties the
 * list and runs the population command again. The command's output comes back through a static
 * callback and a file-wide pointer, and fills a pool of text elements made in advance. The lines
 * are then placed and clipped for the scroll position, which is counted in lines, and Render draws
 * what is left of them. Input and messages change the selection and a scroll target; the position
 * moves towards that target in Update, so a change shows in later frames.
 */
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_TextList.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Audio.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Input.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Notify.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Path.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>

namespace Tolva_GUIMenu_TextList_Local
{
namespace
{
using TextListNotify = Tolva_Message_GUIMenu_Notify;

constexpr unsigned int kuTextListUp = 0x1;
constexpr unsigned int kuTextListDown = 0x2;
// The two held bits drive the key repeat, and ProcessInputActivity hands them back in its answer
// whether or not a repeat falls due.
constexpr unsigned int kuTextListUpHeld = 0x8000;
constexpr unsigned int kuTextListDownHeld = 0x10000;
constexpr unsigned int kuTextListClick = Tolva_GUIMenu_Input::kuActionClick;
// Keeps a scroll bar drag going: the drag ends on the first input without this bit.
constexpr unsigned int kuTextListPress = 0x80000000u;
constexpr unsigned int kuTextListAccept = 0x10;
// This bit and the next are tested in the widget's own flags (m_uFlags), not in the input's
// buttons like those above.
constexpr unsigned int kuTextListReportOnDeInit = 0x40;
constexpr unsigned int kuTextListReportMoves = 0x80;
// Lines per second for a move direction of 1 or -1; a drag of the scroll bar multiplies it by the
// distance still to go.
constexpr float kfTextListScrollSpeed = 7.0f;
// Alpha per second, so the pulse takes one second from 1.0 down to 0.5 and one more back up.
constexpr float kfTextListPulseSpeed = 0.5f;
// The longest line a population command's output makes (the rest is cut).
constexpr unsigned int kuTextListMaxLineChars = 1023;

// The list whose population command is running.
Tolva_GUIMenu_Widget_TextListBox* g_pxTextListPopulating = nullptr;

// Maps a rectangle measured from the list's top left corner to world space. With a world y0 of 100
// and a scale of 2, a local y0 of 20 lands at 140.
Tolva_Bounding_Rectangle ToWorld(Tolva_Bounding_Rectangle const& rxLocal, Tolva_Bounding_Rectangle const& rxWorld, float fScaleX,
                                 float fScaleY)
{
    return Tolva_Bounding_Rectangle(rxWorld.x0 + rxLocal.x0 * fScaleX, rxWorld.y0 + rxLocal.y0 * fScaleY, rxWorld.x0 + rxLocal.x1 * fScaleX,
                                    rxWorld.y0 + rxLocal.y1 * fScaleY);
}

// Edges count as inside, so a point on the edge between two lines is in both; the loops over the
// lines take the first.
bool RectHolds(Tolva_Bounding_Rectangle const& rxRect, Tolva_Vector_2 const& rxPos)
{
    return rxPos.x >= rxRect.x0 && rxPos.x <= rxRect.x1 && rxPos.y >= rxRect.y0 && rxPos.y <= rxRect.y1;
}
} // namespace
} // namespace Tolva_GUIMenu_TextList_Local

using namespace Tolva_GUIMenu_TextList_Local;

Tolva_GUIMenu_Widget_TextListBox::Tolva_GUIMenu_Widget_TextListBox() : Tolva_GUIMenu_Widget_Base(kuType) {}

Tolva_GUIMenu_Widget_TextListBox::~Tolva_GUIMenu_Widget_TextListBox()
{
    // The callback must not reach a destroyed list: with the pointer null, AddTextElementCallback
    // drops the text it is given.
    if (g_pxTextListPopulating == this)
        g_pxTextListPopulating = nullptr;
}

// ---------------------------------------------------------------- records

bool Tolva_GUIMenu_Widget_TextListBox::ReadFields(Tolva_RecordReader& rxIn, unsigned int uVersion)
{
    // These reads follow the order of the record, not of the versions: the font scale came with
    // version 7 but lies before the version 1 flags. A version 6 record therefore starts with the
    // flags, and a field its version lacks keeps the value it had.
    if (uVersion >= 7 && !rxIn.Read(m_fFontScale))
        return false;
    if (uVersion >= 1 && !rxIn.Read(m_uTextRenderFlags))
        return false;
    if (uVersion >= 2 && !m_xButtonSettings.ReadFromChunkStream(rxIn))
        return false;
    if (uVersion >= 3 && !m_xPopulationCommand.ReadFromChunkStream(rxIn))
        return false;
    if (uVersion >= 4 && (!rxIn.Read(m_uDecrementID) || !rxIn.Read(m_uIncrementID) ||
                          !Tolva_GUIMenu_ReadFiniteFloats(rxIn, m_afFlashColour, 4) || !rxIn.Read(m_fFlashTime)))
        return false;
    if (uVersion >= 5 && (!rxIn.Read(m_xRepeat.fFirstDelay) || !rxIn.Read(m_xRepeat.fInterval)))
        return false;
    if (uVersion >= 6 && !rxIn.Read(m_fLineScrollSpeed))
        return false;
    if (uVersion >= 8 && !m_xInitialSelectionVar.ReadFromChunkStream(rxIn))
        return false;
    return uVersion < 9 || rxIn.Read(m_uScrollBarID);
}

bool Tolva_GUIMenu_Widget_TextListBox::ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent, unsigned int uVersion)
{
    if (uVersion > kuNewestVersion)
    {
        Tolva_CommandConsole::Printf("GUIMenu: text list version %u (at most %u)", uVersion, kuNewestVersion);
        return false;
    }
    // The base record and the children come first in the stream, so they must be read before any
    // field of the list.
    if (!Tolva_GUIMenu_Widget_Base::ReadFromChunkStream(rxIn, pxParent, uVersion) || !ReadAllChildObjects(rxIn, this))
        return false;
    float fWidth = 0.0f;
    float fHeight = 0.0f;
    // Only records up to version 9 carry a width and height here. They are kept aside until the
    // whole record has been read, so a record cut short does not change the bounds with them.
    if (uVersion <= 9 && (!rxIn.Read(fWidth) || !rxIn.Read(fHeight)))
        return false;
    unsigned int uMaxEntries = 0;
    unsigned int uDisplayed = 0;
    Tolva_String xFont;
    if (!rxIn.Read(uMaxEntries) || !rxIn.Read(uDisplayed) || !rxIn.ReadString(xFont) || !ReadFields(rxIn, uVersion) || !rxIn.IsOk())
    {
        Tolva_CommandConsole::Printf("GUIMenu: text list %08X: record cut short", GetID());
        return false;
    }
    m_xFontName.assign(xFont.c_str() ? xFont.c_str() : "");
    if (m_xFontName.size() > kuMaxFontNameLength)
        m_xFontName.resize(kuMaxFontNameLength);
    if (uVersion <= 9)
    {
        // The corner stays and only the size comes from the record: an x0 of 10 with a width of
        // 200 gives an x1 of 210.
        Tolva_Bounding_Rectangle xBounds = GetUnscaledLocalBounds();
        xBounds.x1 = xBounds.x0 + fWidth;
        xBounds.y1 = xBounds.y0 + fHeight;
        SetUnscaledLocalBounds(xBounds);
    }
    // The number shown must be set before the number allowed, because the second call builds the
    // lines and uses the line height the first one works out. Font, flags and scroll speed are
    // handed to the lines there too, so they have to be read by now.
    SetMaxDisplayedEntries(uDisplayed);
    SetMaxAllowedEntries(uMaxEntries);
    return true;
}

void Tolva_GUIMenu_Widget_TextListBox::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const
{
    // The order must match ReadFromChunkStream and ReadFields, with the font scale ahead of the
    // render flags. No width or height is written, since the reader expects them only up to
    // version 9.
    Tolva_GUIMenu_Widget_Base::WriteToChunkStream(rxStream, szName);
    WriteAllChildObjects(rxStream);
    rxStream << m_uMaxEntries << m_uDisplayedEntries << m_xFontName.c_str() << m_fFontScale << m_uTextRenderFlags;
    m_xButtonSettings.WriteToChunkStream(rxStream);
    m_xPopulationCommand.WriteToChunkStream(rxStream);
    rxStream << m_uDecrementID << m_uIncrementID;
    for (float fColour : m_afFlashColour)
        rxStream << fColour;
    rxStream << m_fFlashTime << m_xRepeat.fFirstDelay << m_xRepeat.fInterval << m_fLineScrollSpeed;
    m_xInitialSelectionVar.WriteToChunkStream(rxStream);
    rxStream << m_uScrollBarID;
}

void Tolva_GUIMenu_Widget_TextListBox::Copy(Tolva_GUIMenu_Root const* pxSource)
{
    // The base is copied even when the source is no text list; the rest needs a list other than
    // this one. It goes first because the lines built at the end take their bounds, colour and
    // scaling flags from the base.
    Tolva_GUIMenu_Widget_Base::Copy(pxSource);
    auto const* pxList = dynamic_cast<Tolva_GUIMenu_Widget_TextListBox const*>(pxSource);
    if (!pxList || pxList == this)
        return;
    m_xFontName = pxList->m_xFontName;
    m_fFontScale = pxList->m_fFontScale;
    m_uTextRenderFlags = pxList->m_uTextRenderFlags;
    m_xButtonSettings.Copy(pxList->m_xButtonSettings);
    m_xPopulationCommand.Copy(&pxList->m_xPopulationCommand);
    m_uDecrementID = pxList->m_uDecrementID;
    m_uIncrementID = pxList->m_uIncrementID;
    std::copy(std::begin(pxList->m_afFlashColour), std::end(pxList->m_afFlashColour), m_afFlashColour);
    m_fFlashTime = pxList->m_fFlashTime;
    m_xRepeat.fFirstDelay = pxList->m_xRepeat.fFirstDelay;
    m_xRepeat.fInterval = pxList->m_xRepeat.fInterval;
    m_fLineScrollSpeed = pxList->m_fLineScrollSpeed;
    m_xInitialSelectionVar.Copy(&pxList->m_xInitialSelectionVar);
    m_uScrollBarID = pxList->m_uScrollBarID;
    // Sets the line height from this list's own bounds, which AllocateEntryList below needs.
    SetMaxDisplayedEntries(pxList->m_uDisplayedEntries);
    // The lines are made again for the copied settings.
    m_uMaxEntries = pxList->m_uMaxEntries;
    // The new lines start without the source's text, and the source's selection and scroll
    // position are not taken over either. The next Update fills the lines through the copied
    // population command.
    AllocateEntryList(m_uMaxEntries);
}

Tolva_GUIMenu_Element_Path* Tolva_GUIMenu_Widget_TextListBox::GetScrollBar() const
{
    // The bar is looked up by id at each call, so no pointer to a child is kept that could outlive
    // it. An id of 0 means no bar, and an object of another type counts as none, which is what
    // makes the cast valid.
    Tolva_GUIMenu_Root* pxBar = m_uScrollBarID ? FindContainerObject(m_uScrollBarID) : nullptr;
    return pxBar && pxBar->GetType() == Tolva_GUIMenu_Element_Path::kuType ? static_cast<Tolva_GUIMenu_Element_Path*>(pxBar) : nullptr;
}

// ---------------------------------------------------------------- lines

void Tolva_GUIMenu_Widget_TextListBox::SetMaxAllowedEntries(unsigned int uCount)
{
    // The count is also the number of times Populate runs its command in each Update, so the limit
    // bounds that work as well as the pool of lines.
    if (uCount > kuMaxEntries)
    {
        Tolva_CommandConsole::Printf("GUIMenu: text list %08X: %u lines asked, at most %u kept", GetID(), uCount, kuMaxEntries);
        uCount = kuMaxEntries;
    }
    m_uMaxEntries = uCount;
    AllocateEntryList(uCount);
}

void Tolva_GUIMenu_Widget_TextListBox::SetMaxDisplayedEntries(unsigned int uCount)
{
    // The list's height is shared out evenly: 200 units for 8 lines gives 25 each. The absolute
    // value keeps the line height positive when the bounds have y1 below y0. Lines that exist
    // already get the new height at the next UpdateLineBounds.
    m_uDisplayedEntries = uCount;
    // No lines shown have no height (never a division by 0).
    float const fHeight = std::fabs(GetUnscaledLocalBounds().GetHeight());
    m_fLineHeight = uCount > 0 ? fHeight / static_cast<float>(uCount) : 0.0f;
    m_bDirty = true;
}

void Tolva_GUIMenu_Widget_TextListBox::SetUnscaledLocalBounds(Tolva_Bounding_Rectangle const& rxBounds)
{
    // The line height depends on the bounds, so it is worked out again for the same number of
    // lines.
    Tolva_GUIMenu_Widget_Base::SetUnscaledLocalBounds(rxBounds);
    SetMaxDisplayedEntries(m_uDisplayedEntries);
}

void Tolva_GUIMenu_Widget_TextListBox::AllocateEntryList(unsigned int uCount)
{
    // Throws the old lines away and builds the whole pool. AddTextElement then only hands out
    // lines from it, so refilling the list in each Update creates no elements.
    Tolva_Bounding_Rectangle const& rxBounds = GetUnscaledLocalBounds();
    unsigned char const ucScaling = GetScalingFlags();
    m_axLines.clear();
    m_axLines.reserve(uCount);
    // Runs parallel to m_axLines with the same index; both are sized here so that a line and its
    // hit rectangle always belong together.
    m_axLineRects.assign(uCount, Tolva_Bounding_Rectangle());
    for (unsigned int u = 0; u < uCount; ++u)
    {
        auto* pxLine = new Tolva_GUIMenu_Element_Text();
        // m_axLines owns the element from here on; the plain pointer is used only to set it up.
        m_axLines.emplace_back(pxLine);
        // The list is the line's parent for cropping and its page, but the
        // line is none of its children.
        pxLine->SetParent(this);
        Tolva_GUIMenu_System::GenerateUniqueElementName(pxLine, Tolva_GUIMenu_Element_Text::kuType);
        pxLine->SetFontByName(m_xFontName.c_str());
        pxLine->SetTextRenderFlags(m_uTextRenderFlags);
        pxLine->SetColour(m_afColour[0], m_afColour[1], m_afColour[2], m_afColour[3]);
        pxLine->SetScrollSpeed(m_fLineScrollSpeed);
        pxLine->SetFontScale(m_fFontScale);
        // Every line starts in the place of the first one; UpdateLineBounds gives each its own.
        pxLine->SetUnscaledLocalBounds(
            Tolva_Bounding_Rectangle(rxBounds.x0, rxBounds.y0, rxBounds.x0 + rxBounds.GetWidth(), rxBounds.y0 + m_fLineHeight));
        // The lines follow the list's scaling. Fit wins over fill, and either sets both axes;
        // otherwise each axis is chosen alone, and its first flag wins. Width by X with height by
        // X, for example, gives the modes 3 and 4. An axis without a flag keeps the anchoring the
        // new element came with.
        unsigned char ucLine = 0;
        unsigned int uModeX = pxLine->GetAnchoring(0);
        unsigned int uModeY = pxLine->GetAnchoring(1);
        if (ucScaling & kucScaleFit)
        {
            ucLine = kucScaleFit;
            uModeX = uModeY = 5;
        }
        else if (ucScaling & kucScaleFill)
        {
            ucLine = kucScaleFill;
            uModeX = uModeY = 6;
        }
        else
        {
            if (ucScaling & kucScaleWidthByX)
                ucLine |= kucScaleWidthByX, uModeX = 3;
            else if (ucScaling & kucScaleWidthByY)
                ucLine |= kucScaleWidthByY, uModeX = 4;
            if (ucScaling & kucScaleHeightByY)
                ucLine |= kucScaleHeightByY, uModeY = 3;
            else if (ucScaling & kucScaleHeightByX)
                ucLine |= kucScaleHeightByX, uModeY = 4;
        }
        pxLine->SetScalingFlags(ucLine);
        pxLine->SetAnchoring(uModeX, uModeY);
    }
    // Keeps the entry count within the pool when the pool shrinks.
    m_uEntryCount = std::min(m_uEntryCount, uCount);
    m_bDirty = true;
}

Tolva_GUIMenu_Element_Text const* Tolva_GUIMenu_Widget_TextListBox::GetLine(unsigned int uIndex) const
{
    // Any line of the pool can be asked for, also one past the entries in use, which still has the
    // text it was last given.
    return uIndex < m_axLines.size() ? m_axLines[uIndex].get() : nullptr;
}

Tolva_Bounding_Rectangle Tolva_GUIMenu_Widget_TextListBox::GetLineHitRect(unsigned int uIndex) const
{
    // The rectangle is measured from the list's corner, after clipping and the shift for vertical
    // alignment, as the last UpdateLineBounds left it.
    return uIndex < m_axLineRects.size() ? m_axLineRects[uIndex] : Tolva_Bounding_Rectangle();
}

void Tolva_GUIMenu_Widget_TextListBox::AddTextElementCallback(char const* szText)
{
    // The callback gets nothing but the text, so the file-wide pointer tells it which list to
    // fill. Text that arrives while no list is populating is dropped.
    if (!g_pxTextListPopulating)
        return;
    wchar_t awcLine[kuTextListMaxLineChars + 1];
    unsigned int u = 0;
    // Each byte becomes one wide character. The step through unsigned char matters: the byte 0xE9
    // has to become 233, where a signed char would give a negative number and another character. A
    // null text makes an empty line.
    for (char const* pc = szText ? szText : ""; *pc && u < kuTextListMaxLineChars; ++pc)
        awcLine[u++] = static_cast<wchar_t>(static_cast<unsigned char>(*pc));
    awcLine[u] = L'\0';
    g_pxTextListPopulating->AddTextElement(awcLine);
}

void Tolva_GUIMenu_Widget_TextListBox::AddTextElement(wchar_t const* wszText)
{
    // Text beyond the pool is dropped, so a command that gives too many lines does no more than
    // fill the list.
    if (m_uEntryCount >= m_axLines.size())
        return;
    Tolva_GUIMenu_Element_Text& rxLine = *m_axLines[m_uEntryCount];
    wchar_t const* wszOld = rxLine.GetText();
    // The list is filled again in each Update, mostly with what it had before; an equal text
    // leaves the element untouched.
    if (!wszOld || std::wcscmp(wszOld, wszText ? wszText : L"") != 0)
        rxLine.SetText(wszText ? wszText : L"");
    ++m_uEntryCount;
    // The first entry selects itself, so a list with entries has a selection. Update puts the
    // earlier selection back after the refill.
    if (m_iSelected == -1)
        m_iSelected = 0;
    m_bDirty = true;
}

void Tolva_GUIMenu_Widget_TextListBox::ClearAllEntries()
{
    // Only the count and the selection are reset. The elements and their texts stay for the next
    // fill, and the scroll position is kept.
    m_uEntryCount = 0;
    m_iSelected = -1;
}

void Tolva_GUIMenu_Widget_TextListBox::SetSelectedIndex(unsigned int uIndex, bool bFocus)
{
    // The cut keeps a large value from turning negative as an int: 0xFFFFFFFF becomes 2147483647
    // and not -1, which means no selection. The index is not checked against the entries here;
    // Update brings it down to the last one.
    m_iSelected = m_iPreviousSelected = static_cast<int>(std::min(uIndex, 0x7FFFFFFFu));
    if (bFocus)
        FocusOnSelected();
}

void Tolva_GUIMenu_Widget_TextListBox::FocusOnSelected()
{
    m_bDirty = true;
    // Jumps to the selection without a scroll movement, with the selected line on top where
    // possible. With 20 entries and 5 shown, selection 7 gives position 7, selection 18 gives 15
    // (the last full view) and selection 3 gives 0, as the first view already shows it.
    int const iFirstOfLast = static_cast<int>(m_uEntryCount) - static_cast<int>(m_uDisplayedEntries);
    int iTarget = m_iSelected;
    if (iTarget > iFirstOfLast)
        iTarget = iFirstOfLast;
    if (m_iSelected < static_cast<int>(m_uDisplayedEntries))
        iTarget = 0;
    // Before the lines are there the last view can lie before the first.
    m_fScrollTarget = m_fScrollCurrent = static_cast<float>(std::max(iTarget, 0));
    m_fMoveDir = 0.0f;
}

void Tolva_GUIMenu_Widget_TextListBox::SetFontByName(char const* szName)
{
    // The name is kept for lines built later, while the lines that exist get it at once. A null
    // name counts as empty.
    m_xFontName.assign(szName ? szName : "");
    if (m_xFontName.size() > kuMaxFontNameLength)
        m_xFontName.resize(kuMaxFontNameLength);
    for (auto const& rxLine : m_axLines)
        rxLine->SetFontByName(m_xFontName.c_str());
}

void Tolva_GUIMenu_Widget_TextListBox::SetTextRenderFlag(unsigned int uBits, bool bOn)
{
    m_uTextRenderFlags = bOn ? m_uTextRenderFlags | uBits : m_uTextRenderFlags & ~uBits;
    for (auto const& rxLine : m_axLines)
        rxLine->SetTextRenderFlag(uBits, bOn);
    m_bDirty = true;
}

void Tolva_GUIMenu_Widget_TextListBox::SetFlashColour(unsigned int uRGBA)
{
    // Red is in the top byte and alpha in the lowest: 0xFF8000FF gives 1.0, about 0.5, 0.0 and
    // 1.0.
    SetFlashColour(static_cast<float>((uRGBA >> 24) & 0xFF) / 255.0f, static_cast<float>((uRGBA >> 16) & 0xFF) / 255.0f,
                   static_cast<float>((uRGBA >> 8) & 0xFF) / 255.0f, static_cast<float>(uRGBA & 0xFF) / 255.0f);
}

void Tolva_GUIMenu_Widget_TextListBox::SetFlashColour(float fRed, float fGreen, float fBlue, float fAlpha)
{
    // The alpha given here is used for the flashing arrows only; the selected line takes its alpha
    // from the pulse.
    m_afFlashColour[0] = fRed;
    m_afFlashColour[1] = fGreen;
    m_afFlashColour[2] = fBlue;
    m_afFlashColour[3] = fAlpha;
}

void Tolva_GUIMenu_Widget_TextListBox::CheckAndClipObjectBounds(Tolva_Bounding_Rectangle const& rxList, Tolva_Bounding_Rectangle& rxLine)
{
    // A line wholly outside shrinks to an empty rectangle at the list's corner, which Render
    // skips. Clamping it like the others would leave a rectangle with its edges the wrong way
    // round.
    if (rxLine.x1 < rxList.x0 || rxLine.x0 > rxList.x1 || rxLine.y1 < rxList.y0 || rxLine.y0 > rxList.y1)
    {
        rxLine = Tolva_Bounding_Rectangle(rxList.x0, rxList.y0, rxList.x0, rxList.y0);
        return;
    }
    rxLine.x0 = std::max(rxLine.x0, rxList.x0);
    rxLine.y0 = std::max(rxLine.y0, rxList.y0);
    rxLine.x1 = std::min(rxLine.x1, rxList.x1);
    rxLine.y1 = std::min(rxLine.y1, rxList.y1);
}

// ---------------------------------------------------------------- layout

void Tolva_GUIMenu_Widget_TextListBox::Resize(Tolva_Bounding_Rectangle const& rxRect)
{
    // The lines' screen rectangles come from the list's world bounds, so after a resize they have
    // to be worked out again.
    Tolva_GUIMenu_Widget_Base::Resize(rxRect);
    bool const bScale = (m_uTextRenderFlags & kuFlagScaleWithObject) != 0;
    for (auto const& rxLine : m_axLines)
        rxLine->SetTextRenderFlag(kuFlagScaleWithObject, bScale);
    m_bDirty = true;
}

Tolva_GUIMenu_Root* Tolva_GUIMenu_Widget_TextListBox::GetResizeChild(unsigned int uIndex) const
{
    unsigned int const uChildren = GetNumContainerItems();
    if (uIndex < uChildren)
        return GetContainerItem(uIndex);
    uIndex -= uChildren;
    return uIndex < m_uEntryCount && uIndex < m_axLines.size() ? m_axLines[uIndex].get() : nullptr;
}

// Has to agree with the numbering in GetResizeChild: the children, then the lines in use.
unsigned int Tolva_GUIMenu_Widget_TextListBox::GetResizeChildCount() const { return GetNumContainerItems() + m_uEntryCount; }

void Tolva_GUIMenu_Widget_TextListBox::UpdateLineBounds()
{
    // Places the lines in use in coordinates that start at the list's top left corner, cuts them
    // to the list and keeps the result as hit rectangles. It reads the scroll position and the
    // line height, so a change to either has to set m_bDirty.
    Tolva_Bounding_Rectangle const& rxLocal = GetUnscaledLocalBounds();
    float const fWidth = rxLocal.GetWidth();
    float const fHeight = rxLocal.GetHeight();
    Tolva_Bounding_Rectangle const xList(0.0f, 0.0f, fWidth, fHeight);
    Tolva_Bounding_Rectangle const xWorld = GetScaledWorldBounds();
    // A list without width or height gets a scale of 1 instead of a division by 0.
    float const fScaleX = fWidth > 0.0f ? xWorld.GetWidth() / fWidth : 1.0f;
    float const fScaleY = fHeight > 0.0f ? xWorld.GetHeight() / fHeight : 1.0f;
    float const h = m_fLineHeight;
    float fUsed = 0.0f;
    unsigned int const n = std::min<unsigned int>(m_uEntryCount, static_cast<unsigned int>(m_axLines.size()));
    for (unsigned int i = 0; i < n; ++i)
    {
        Tolva_GUIMenu_Element_Text& rxLine = *m_axLines[i];
        float const fTop = (static_cast<float>(i) - m_fScrollCurrent) * h;
        Tolva_Bounding_Rectangle xRect(0.0f, fTop, fWidth, fTop + h);
        // A line cut at the top keeps its text in place by an offset, and
        // aligns from there rather than within what is left of it.
        rxLine.SetOffsets(rxLine.GetOffsetX(), fTop < 0.0f ? fTop : 0.0f);
        unsigned int const uFlags = fTop < 0.0f ? m_uTextRenderFlags & ~(kuFlagAlignBottom | kuFlagAlignCentre) : m_uTextRenderFlags;
        if (rxLine.GetTextRenderFlags() != uFlags)
            rxLine.SetTextRenderFlags(uFlags);
        CheckAndClipObjectBounds(xList, xRect);
        rxLine.SetUnscaledLocalBounds(xRect);
        rxLine.SetVirtualScreenRect(ToWorld(xRect, xWorld, fScaleX, fScaleY));
        m_axLineRects[i] = xRect;
        // Blank lines keep their slot but do not count towards the height in use, and lines
        // clipped away add 0.
        if (!rxLine.IsBlank())
            fUsed += xRect.GetHeight();
    }
    // Only the hit rectangles follow the vertical alignment.
    if ((m_uTextRenderFlags & (kuFlagAlignBottom | kuFlagAlignCentre)) && fUsed < fHeight)
    {
        // In a list 200 high with three lines of 25 that have text, 75 is used, so the shift is
        // 125 for bottom and 62.5 for centre. Bottom wins when both flags are set.
        float const fShift = (m_uTextRenderFlags & kuFlagAlignBottom) ? fHeight - fUsed : 0.5f * (fHeight - fUsed);
        for (unsigned int i = 0; i < n; ++i)
        {
            m_axLineRects[i].y0 += fShift;
            m_axLineRects[i].y1 += fShift;
        }
    }
    m_bDirty = false;
}

void Tolva_GUIMenu_Widget_TextListBox::UpdateIcons()
{
    // The number of lines that do not fit the view, which is also the furthest scroll position.
    float const fSpare = static_cast<float>(m_uEntryCount) - static_cast<float>(m_uDisplayedEntries);
    bool bDecrementOff = false;
    bool bIncrementOff = false;
    if (Tolva_GUIMenu_Element_Path* pxBar = GetScrollBar())
    {
        // The bar shows the scrolled share: position 6 of 15 spare lines gives 0.4. With less than
        // one spare line it stays at 0, which also avoids a division by 0.
        pxBar->SetCurrentPathValue(fSpare >= 1.0f ? m_fScrollCurrent / fSpare : 0.0f);
        bDecrementOff = m_fScrollCurrent <= 0.0f;
        // The arrow goes as soon as the last step begins: with 15 spare lines it is hidden once
        // the position is past 14. A list that fits its view has it hidden from the start.
        bIncrementOff = m_fScrollCurrent > fSpare - 1.0f;
    }
    else
    {
        // Without a scroll bar the arrows follow the selection instead of the view.
        bDecrementOff = m_iSelected == 0;
        // The wider signed type lets a maximum of 0 give -1; in unsigned arithmetic it would wrap
        // to a huge number.
        bIncrementOff = static_cast<long long>(m_iSelected) >= static_cast<long long>(m_uMaxEntries) - 1;
    }
    if (Tolva_GUIMenu_Root* pxArrow = GetDecrementImage())
        pxArrow->ChangeFlag(kuFlagRenderingDisabled, bDecrementOff);
    if (Tolva_GUIMenu_Root* pxArrow = GetIncrementImage())
        pxArrow->ChangeFlag(kuFlagRenderingDisabled, bIncrementOff);
}

// ---------------------------------------------------------------- the frame

void Tolva_GUIMenu_Widget_TextListBox::Populate()
{
    if (!m_xPopulationCommand.m_uNameHash)
        return;
    auto const& rxBinding = Tolva_GUIMenu_Binding_Neighbours::Get();
    if (!rxBinding.pfnExecute)
        return;
    // The outer pointer is put back at the end, so a command that causes another list to populate
    // still adds its later lines to the right one.
    Tolva_GUIMenu_Widget_TextListBox* const pxOuter = g_pxTextListPopulating;
    g_pxTextListPopulating = this;
    PopulationObjectScoper xScope(this);
    char szArgument[16];
    for (unsigned int u = 0; u < m_uMaxEntries; ++u)
    {
        std::snprintf(szArgument, sizeof(szArgument), "%u", u);
        rxBinding.pfnExecute(m_xPopulationCommand, szArgument, &AddTextElementCallback);
    }
    g_pxTextListPopulating = pxOuter;
}

void Tolva_GUIMenu_Widget_TextListBox::Update(float fDeltaTime)
{
    // Kept for ProcessInputActivity, which is given no time of its own and needs one for the key
    // repeat.
    m_fDeltaTime = fDeltaTime;
    Tolva_GUIMenu_Widget_Base::Update(fDeltaTime);
    // The selection has to outlive the refill, so it is put aside before the reset and restored
    // afterwards, cut to the last entry: selection 9 becomes 5 when only 6 entries come back.
    // After an Update that brings no entries it is lost, and the next fill starts at entry 0.
    m_iPreviousSelected = m_iSelected;
    m_uEntryCount = 0;
    m_iSelected = -1;
    Populate();
    if (m_uEntryCount > 0 && m_iPreviousSelected != -1)
        m_iSelected = std::min(m_iPreviousSelected, static_cast<int>(m_uEntryCount) - 1);
    // A disabled list is still refilled, but it is neither laid out nor scrolled.
    if (m_uState != eSTATE_DISABLED)
    {
        // The layout comes before the scroll step, so a step taken below is seen in the next
        // Update's layout; that is why a moving list marks itself dirty each time.
        if (m_bDirty)
            UpdateLineBounds();
        if (m_fMoveDir != 0.0f)
        {
            m_bDirty = true;
            // At direction 1 and a frame of 0.02 seconds the view moves 0.14 lines. The test below
            // compares with the target in the direction of the move, so a step too far ends
            // exactly on it.
            m_fScrollCurrent += kfTextListScrollSpeed * fDeltaTime * m_fMoveDir;
            if ((m_fMoveDir > 0.0f && m_fScrollCurrent > m_fScrollTarget) || (m_fMoveDir < 0.0f && m_fScrollCurrent < m_fScrollTarget))
            {
                m_fScrollCurrent = m_fScrollTarget;
                m_fMoveDir = 0.0f;
            }
        }
    }
    UpdateIcons();
    // The timers may end a little below 0; Render only asks whether they are above it.
    m_fDecrementFlash = m_fDecrementFlash > 0.0f ? m_fDecrementFlash - fDeltaTime : m_fDecrementFlash;
    m_fIncrementFlash = m_fIncrementFlash > 0.0f ? m_fIncrementFlash - fDeltaTime : m_fIncrementFlash;
}

void Tolva_GUIMenu_Widget_TextListBox::StepHighlight()
{
    // The alpha runs between 0.5 and 1.0 and turns at each end. It is set to the limit there, so a
    // long frame cannot carry it outside the range.
    float const fStep = kfTextListPulseSpeed * Tolva_Timers::GetFrameTime();
    m_fHighlightAlpha += m_bHighlightRising ? fStep : -fStep;
    if (m_fHighlightAlpha <= 0.5f)
    {
        m_fHighlightAlpha = 0.5f;
        m_bHighlightRising = true;
    }
    else if (m_fHighlightAlpha >= 1.0f)
    {
        m_fHighlightAlpha = 1.0f;
        m_bHighlightRising = false;
    }
}

void Tolva_GUIMenu_Widget_TextListBox::Render(unsigned int uFlags)
{
    if (m_uFlags & kuFlagRenderingDisabled)
        return;
    // Pointers and timers are taken once and used by both loops below, so the arrows that get
    // their colour back are exactly those that were changed for the base's Render.
    Tolva_GUIMenu_Root* const apxArrows[2] = {GetDecrementImage(), GetIncrementImage()};
    float const afTimers[2] = {m_fDecrementFlash, m_fIncrementFlash};
    float aafSaved[2][4] = {};
    for (unsigned int u = 0; u < 2; ++u)
        if (apxArrows[u] && afTimers[u] > 0.0f)
        {
            std::copy(apxArrows[u]->GetColour(), apxArrows[u]->GetColour() + 4, aafSaved[u]);
            apxArrows[u]->SetColour(m_afFlashColour[0], m_afFlashColour[1], m_afFlashColour[2], m_afFlashColour[3]);
        }
    Tolva_GUIMenu_Widget_Base::Render(uFlags);
    for (unsigned int u = 0; u < 2; ++u)
        if (apxArrows[u] && afTimers[u] > 0.0f)
            apxArrows[u]->SetColour(aafSaved[u][0], aafSaved[u][1], aafSaved[u][2], aafSaved[u][3]);
    bool const bHighlighted = m_uState == eSTATE_HIGHLIGHTED;
    unsigned int const n = std::min<unsigned int>(m_uEntryCount, static_cast<unsigned int>(m_axLines.size()));
    for (unsigned int i = 0; i < n; ++i)
    {
        Tolva_GUIMenu_Element_Text& rxLine = *m_axLines[i];
        Tolva_Bounding_Rectangle const& rxBounds = rxLine.GetUnscaledLocalBounds();
        // Lines clipped away have nothing to show.
        if (rxBounds.x1 <= rxBounds.x0 || rxBounds.y1 <= rxBounds.y0)
            continue;
        if (!bHighlighted || static_cast<int>(i) != m_iSelected)
        {
            rxLine.Render(uFlags | m_uState);
            continue;
        }
        // The selected line borrows the flash colour with the pulsing alpha for this one draw; its
        // own colour is put back so that nothing remains once the selection moves on.
        float afSaved[4];
        std::copy(rxLine.GetColour(), rxLine.GetColour() + 4, afSaved);
        rxLine.SetColour(m_afFlashColour[0], m_afFlashColour[1], m_afFlashColour[2], m_fHighlightAlpha);
        rxLine.Render(uFlags | m_uState);
        rxLine.SetColour(afSaved[0], afSaved[1], afSaved[2], afSaved[3]);
    }
    // The pulse moves on only while a highlighted list has a selected entry.
    if (bHighlighted && m_iSelected >= 0 && static_cast<unsigned int>(m_iSelected) < n)
        StepHighlight();
}

// ---------------------------------------------------------------- input

bool Tolva_GUIMenu_Widget_TextListBox::IsLineShown(unsigned int uIndex) const
{
    float const fIndex = static_cast<float>(uIndex);
    return uIndex < m_uEntryCount && fIndex > m_fScrollCurrent - 0.5f &&
           fIndex < m_fScrollCurrent - 0.5f + static_cast<float>(m_uDisplayedEntries);
}

Tolva_GUIMenu_Root* Tolva_GUIMenu_Widget_TextListBox::FindSelectableWidgetAtPos(Tolva_Vector_2 const& rxPos) const
{
    if (!IsSelectable())
        return nullptr;
    Tolva_Bounding_Rectangle const& rxLocal = GetUnscaledLocalBounds();
    Tolva_Bounding_Rectangle const xWorld = GetScaledWorldBounds();
    float const fScaleX = rxLocal.GetWidth() > 0.0f ? xWorld.GetWidth() / rxLocal.GetWidth() : 1.0f;
    float const fScaleY = rxLocal.GetHeight() > 0.0f ? xWorld.GetHeight() / rxLocal.GetHeight() : 1.0f;
    unsigned int const n = std::min<unsigned int>(m_uEntryCount, static_cast<unsigned int>(m_axLineRects.size()));
    // Only a shown line makes the list answer, so a pointer over the empty part of the list finds
    // nothing.
    for (unsigned int i = 0; i < n; ++i)
        if (IsLineShown(i) && RectHolds(ToWorld(m_axLineRects[i], xWorld, fScaleX, fScaleY), rxPos))
            return const_cast<Tolva_GUIMenu_Widget_TextListBox*>(this);
    return nullptr;
}

unsigned int Tolva_GUIMenu_Widget_TextListBox::ProcessPointer(Tolva_GUIMenu_Input const& rxInput, bool& rbClickUsed)
{
    unsigned int uAnswer = 0;
    bool const bClick = (rxInput.uButtons & kuTextListClick) != 0;
    float const fSpare = std::max(static_cast<float>(m_uEntryCount) - static_cast<float>(m_uDisplayedEntries), 0.0f);
    Tolva_GUIMenu_Element_Path* const pxBar = GetScrollBar();
    // The pointer is tried against the lines first, then the scroll bar, then the arrows, and a
    // click goes to the first that takes it.
    if (rxInput.bPointerMode && ContainsPos(rxInput.xPosition))
    {
        Tolva_Bounding_Rectangle const& rxLocal = GetUnscaledLocalBounds();
        Tolva_Bounding_Rectangle const xWorld = GetScaledWorldBounds();
        float const fScaleX = rxLocal.GetWidth() > 0.0f ? xWorld.GetWidth() / rxLocal.GetWidth() : 1.0f;
        float const fScaleY = rxLocal.GetHeight() > 0.0f ? xWorld.GetHeight() / rxLocal.GetHeight() : 1.0f;
        unsigned int const n = std::min<unsigned int>(m_uEntryCount, static_cast<unsigned int>(m_axLineRects.size()));
        for (unsigned int i = 0; i < n; ++i)
        {
            if (!IsLineShown(i) || !RectHolds(ToWorld(m_axLineRects[i], xWorld, fScaleX, fScaleY), rxInput.xPosition))
                continue;
            // Pointing at a line is enough to select it. This way neither plays a sound nor sends
            // a message.
            m_iSelected = static_cast<int>(i);
            if (bClick)
            {
                // Keeps the same click from reaching the bar or an arrow that overlaps the line.
                rbClickUsed = true;
                uAnswer |= kuTextListClick;
                m_xButtonSettings.Execute(kuTextListAccept, static_cast<int>(i), true, this);
            }
            break;
        }
    }
    if (bClick && !rbClickUsed && rxInput.bPointerMode)
    {
        Tolva_GUIMenu_Root const* const pxDecrement = GetDecrementImage();
        Tolva_GUIMenu_Root const* const pxIncrement = GetIncrementImage();
        if (pxBar && pxBar->ContainsPos(rxInput.xPosition))
        {
            // The drag block below runs in this same call, so the view already heads for the
            // clicked place. After that the pointer may leave the bar without ending the drag.
            m_bScrollBarDrag = true;
            uAnswer |= kuTextListClick;
        }
        else if (pxDecrement && pxDecrement->ContainsPos(rxInput.xPosition))
        {
            uAnswer |= kuTextListClick;
            // The arrows move the view by one line and leave the selection alone. At the end of
            // the range nothing moves, but the click still counts as used.
            if (m_fScrollTarget >= 1.0f)
            {
                m_fScrollTarget -= 1.0f;
                m_fMoveDir = -1.0f;
            }
        }
        else if (pxIncrement && pxIncrement->ContainsPos(rxInput.xPosition))
        {
            uAnswer |= kuTextListClick;
            if (m_fScrollTarget < fSpare)
            {
                m_fScrollTarget += 1.0f;
                m_fMoveDir = 1.0f;
            }
        }
    }
    if (m_bScrollBarDrag)
    {
        if (pxBar && (rxInput.uButtons & kuTextListPress) && rxInput.bPointerMode)
        {
            // The place on the bar is turned into a whole line: 0.42 of 15 spare lines is 6.3, so
            // the target is 6. The direction is the whole distance, so a target 3 lines away is
            // approached at 21 lines per second.
            m_fScrollTarget = std::round(pxBar->GetPathValueNearestPosition(rxInput.xPosition, true) * fSpare);
            m_fMoveDir = m_fScrollTarget - m_fScrollCurrent;
        }
        else
            m_bScrollBarDrag = false;
    }
    return uAnswer;
}

void Tolva_GUIMenu_Widget_TextListBox::ReportSelection()
{
    if (m_uFlags & kuTextListReportMoves)
        SendListMessage(TextListNotify::kuDataChange, static_cast<unsigned int>(m_iSelected));
}

void Tolva_GUIMenu_Widget_TextListBox::MoveUp(bool bFresh, bool bRepeat)
{
    // With the first entry selected, or none at all, there is nowhere to go and the blocked sound
    // plays.
    if (m_iSelected <= 0)
    {
        Tolva_GUIMenu_Audio::Play(kuSoundBlocked, this);
        return;
    }
    if (bRepeat)
        --m_iSelected;
    Tolva_GUIMenu_Audio::Play(kuSoundNavigate, this);
    StartDecrementFlash();
    ReportSelection();
    // The view follows when the selection leaves it at the top: a repeat that brings the selection
    // to 4 while the target is 5 moves the target to 4. The target never goes below 0.
    if (bFresh || static_cast<float>(m_iSelected) < std::round(m_fScrollTarget))
    {
        m_fScrollTarget = std::max(m_fScrollTarget - 1.0f, 0.0f);
        m_fScrollCurrent = std::max(m_fScrollCurrent, 0.0f);
        m_fMoveDir = -1.0f;
    }
}

void Tolva_GUIMenu_Widget_TextListBox::MoveDown(bool bFresh, bool bRepeat)
{
    // An empty list ends here too, since its selection is -1.
    if (m_iSelected < 0 || m_iSelected >= static_cast<int>(m_uEntryCount) - 1)
    {
        Tolva_GUIMenu_Audio::Play(kuSoundBlocked, this);
        return;
    }
    if (bRepeat)
        ++m_iSelected;
    Tolva_GUIMenu_Audio::Play(kuSoundNavigate, this);
    StartIncrementFlash();
    ReportSelection();
    // The view follows past the bottom edge: with 5 lines shown from target 0, a selection of 5
    // moves the target to 1. It stops at the last full view, or at 0 when all entries fit.
    if (bFresh || static_cast<float>(m_iSelected) >= std::round(m_fScrollTarget) + static_cast<float>(m_uDisplayedEntries))
    {
        float const fLast = std::max(static_cast<float>(m_uEntryCount) - static_cast<float>(m_uDisplayedEntries), 0.0f);
        m_fScrollTarget = std::min(m_fScrollTarget + 1.0f, fLast);
        m_fScrollCurrent = std::min(m_fScrollCurrent, fLast);
        m_fMoveDir = 1.0f;
    }
}

unsigned int Tolva_GUIMenu_Widget_TextListBox::ProcessInputActivity(Tolva_GUIMenu_Input const& rxInput)
{
    unsigned int const uButtons = rxInput.uButtons;
    bool const bUpHeld = (uButtons & kuTextListUpHeld) != 0;
    bool const bDownHeld = (uButtons & kuTextListDownHeld) != 0;
    // Called for every input, also with nothing held, so that the repeat is told of the release as
    // well.
    bool const bFired = m_xRepeat.Acts(bUpHeld || bDownHeld, m_fDeltaTime);
    bool bClickUsed = false;
    unsigned int uAnswer = (uButtons & (kuTextListUpHeld | kuTextListDownHeld)) | ProcessPointer(rxInput, bClickUsed);
    // A press counts as fresh only without its held bit, so one input is never both a fresh press
    // and a repeat.
    bool const bUpFresh = (uButtons & kuTextListUp) && !bUpHeld;
    bool const bDownFresh = (uButtons & kuTextListDown) && !bDownHeld;
    // Up goes before down when both are there. While either moves the list, the widget base does
    // not see the input.
    if (bUpFresh || (bFired && bUpHeld))
        MoveUp(bUpFresh, bFired && bUpHeld);
    else if (bDownFresh || (bFired && bDownHeld))
        MoveDown(bDownFresh, bFired && bDownHeld);
    else
    {
        // A click a line took is not clicked again by the widget base.
        Tolva_GUIMenu_Input xRest = rxInput;
        if (uAnswer & kuTextListClick)
            xRest.uButtons &= ~kuTextListClick;
        uAnswer |= Tolva_GUIMenu_Widget_Base::ProcessInputActivity(xRest);
    }
    return uAnswer;
}

// ---------------------------------------------------------------- messages

void Tolva_GUIMenu_Widget_TextListBox::SendListMessage(unsigned int uKind, unsigned int uValue)
{
    // The list's id and type go along as the sender, by which the handlers below recognise a
    // message of their own. A selection of -1 travels as 0xFFFFFFFF.
    Tolva_GUIMenu_System::DispatchMessage(TextListNotify::kuTargetExternal, GetID(), uKind, kuType, uValue);
}

bool Tolva_GUIMenu_Widget_TextListBox::OnInit(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    Tolva_GUIMenu_Widget_Base::OnInit(pxNotify);
    if (m_xInitialSelectionVar.m_uNameHash)
    {
        // The value stays 0 if the variable sets none.
        int iValue = 0;
        m_xInitialSelectionVar.GetIntValue(iValue);
        // A list of no lines has nothing to select (maximum - 1 would wrap).
        if (m_uMaxEntries == 0)
            m_iSelected = m_iPreviousSelected = -1;
        else
            SetSelectedIndex(std::min(static_cast<unsigned int>(iValue), m_uMaxEntries - 1), false);
        FocusOnSelected();
    }
    SendListMessage(TextListNotify::kuDataRequest, 0);
    return true;
}

bool Tolva_GUIMenu_Widget_TextListBox::OnDeInit(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    if (m_uFlags & kuTextListReportOnDeInit)
        SendListMessage(TextListNotify::kuDataChange, static_cast<unsigned int>(m_iSelected));
    return Tolva_GUIMenu_Widget_Base::OnDeInit(pxNotify);
}

bool Tolva_GUIMenu_Widget_TextListBox::OnDataRequest(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    // The list does not answer its own request, such as the one OnInit sends.
    if (pxNotify && pxNotify->uSenderID != GetID())
        SendListMessage(TextListNotify::kuDataChange, static_cast<unsigned int>(m_iSelected));
    return true;
}

bool Tolva_GUIMenu_Widget_TextListBox::OnDataChange(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    // Only other text lists are listened to. Without the test of the sender's id the list would
    // act on the data changes it sends itself.
    if (!pxNotify || pxNotify->uSenderID == GetID() || pxNotify->uSenderType != kuType)
        return false;
    // The upper 16 bits of the type choose the action: 3 selects a line and brings it into view, 2
    // asks for the selection and 1 empties the list.
    switch (pxNotify->uType >> 16)
    {
    case 3:
        // An index without an entry is ignored rather than cut to the last one, which also covers
        // the 0xFFFFFFFF of a sender without a selection.
        if (pxNotify->uValue < m_uEntryCount)
            SetSelectedIndex(pxNotify->uValue, true);
        break;
    case 2:
        SendListMessage(TextListNotify::kuDataChange, static_cast<unsigned int>(m_iSelected));
        break;
    case 1:
        ClearAllEntries();
        break;
    default:
        break;
    }
    return true;
}

bool Tolva_GUIMenu_Widget_TextListBox::OnClicked(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    unsigned int const uValue = pxNotify ? pxNotify->uValue : 0u;
    // The click bit is exchanged for accept, so a click runs the same action as the accept button.
    // A null message counts as plain accept.
    m_xButtonSettings.Execute((uValue & ~kuTextListClick) | kuTextListAccept, m_iSelected, true, this);
    if (m_uFlags & kuTextListReportMoves)
    {
        SendListMessage(TextListNotify::kuDataChange, static_cast<unsigned int>(m_iSelected));
        Tolva_GUIMenu_Audio::Play(kuSoundNavigate, this);
    }
    return true;
}

bool Tolva_GUIMenu_Widget_TextListBox::OnRollIn(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    Tolva_GUIMenu_Widget_Base::OnRollIn(pxNotify);
    // The pulse starts at full alpha and fades first, whatever point it had reached before.
    m_fHighlightAlpha = 1.0f;
    m_bHighlightRising = false;
    EnterState(eSTATE_ROLL_ON);
    return true;
}

bool Tolva_GUIMenu_Widget_TextListBox::OnRollOut(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    Tolva_GUIMenu_Widget_Base::OnRollOut(pxNotify);
    m_fHighlightAlpha = 1.0f;
    m_bHighlightRising = false;
    EnterState(eSTATE_ROLL_OFF);
    return true;
}

bool Tolva_GUIMenu_Widget_TextListBox::OnEnable(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    // A missing message counts as enabling.
    EnterEnableState(pxNotify ? pxNotify->uValue : 1u);
    return true;
}
