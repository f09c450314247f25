// The list box's frame: population, selection, scrolling, layout, drawing
// and messages.
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Notify.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Path.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Tolva_GUIMenu_ListBox_Update_Local
{
namespace
{
constexpr unsigned int kuListEventHidden = 21;
constexpr unsigned int kuListEventFirstPage = 15;
constexpr unsigned int kuListEventLastPage = 23;
constexpr unsigned int kuListRootFlagReportOnDeInit = 0x40;
// Compared with the absolute fling velocity in UpdateFling. That velocity is a distance per second
// in the units of the template bounds, not in entries.
constexpr float kfFlingStop = 20.0f;

// The should-update command's answer while it runs.
bool g_bListBoxShouldUpdate = false;

// Only the first character counts. A null, empty or other answer leaves the flag as Update preset
// it, so a silent command keeps the list's own repopulate setting.
void ShouldUpdateCallback(char const* szText)
{
    if (szText && szText[0] == '1')
        g_bListBoxShouldUpdate = true;
    else if (szText && szText[0] == '0')
        g_bListBoxShouldUpdate = false;
}

// Zero maps to zero, which lets UpdateMoveDir keep a finished move at rest instead of giving it a
// minimum speed.
float ListSign(float f) { return f > 0.0f ? 1.0f : (f < 0.0f ? -1.0f : 0.0f); }
} // namespace
} // namespace Tolva_GUIMenu_ListBox_Update_Local

using namespace Tolva_GUIMenu_ListBox_Update_Local;

// ---------------------------------------------------------------- layout

bool Tolva_GUIMenu_Widget_ListBox::IsDominantX() const { return std::fabs(m_xDirection.x) > std::fabs(m_xDirection.y); }

// Measures along the scroll axis only. IsDominantX is a strict comparison, so a direction with
// equal parts uses the height.
float Tolva_GUIMenu_Widget_ListBox::GetTemplateExtent(Tolva_GUIMenu_Widget_ListBoxEntry const* pxTemplate) const
{
    if (!pxTemplate)
        return 0.0f;
    Tolva_Bounding_Rectangle const& rxBounds = pxTemplate->GetUnscaledLocalBounds();
    return IsDominantX() ? rxBounds.GetWidth() : rxBounds.GetHeight();
}

float Tolva_GUIMenu_Widget_ListBox::GetListExtent() const
{
    Tolva_Bounding_Rectangle const& rxBounds = GetUnscaledLocalBounds();
    // The half unit is slack for rounding: entries that fill the list exactly still count as
    // fitting. With a height of 100 the extent is 100.5.
    return std::fabs(IsDominantX() ? rxBounds.GetWidth() : rxBounds.GetHeight()) + 0.5f;
}

float Tolva_GUIMenu_Widget_ListBox::GetEntrySize(unsigned int uIndex) const
{
    // Entries beyond the end of the template array use template 0. Populate and
    // UpdateEntryPositions apply the same fallback, so sizes and positions agree.
    auto const TemplateFor = [&](unsigned int u) { return GetTemplate(u < m_aucEntryTemplates.size() ? m_aucEntryTemplates[u] : 0u); };
    float const fNew = GetTemplateExtent(TemplateFor(uIndex));
    if (m_fBlend >= 1.0f)
        return fNew;
    // While a selection change blends, two entries change size. The selected one starts from its
    // unselected template, and the previously selected one starts from the template that the
    // selected entry uses now. Other entries have equal old and new sizes and so stay constant.
    float fOld = fNew;
    if (static_cast<int>(uIndex) == m_iSelected)
        fOld = GetTemplateExtent(GetTemplate(m_ucSelectedUnselectedTemplate));
    else if (static_cast<int>(uIndex) == m_iPreviousSelected && m_iSelected >= 0)
        fOld = GetTemplateExtent(TemplateFor(static_cast<unsigned int>(m_iSelected)));
    // The curve starts fast and slows towards the end. A blend of 0.5 gives 1.0 - 0.25 = 0.75, so
    // an entry growing from 40 to 80 is already at 70.
    float const fEase = 2.0f * m_fBlend - m_fBlend * m_fBlend;
    if (fEase <= 0.0f || fOld == fNew)
        return fOld;
    if (fEase >= 1.0f)
        return fNew;
    return fOld * (1.0f - fEase) + fNew * fEase;
}

float Tolva_GUIMenu_Widget_ListBox::GetBaseOffset(unsigned int uCount) const
{
    // Sums the entries before uCount, with one spacing after each. For the full count this
    // includes the gap after the last entry, which is the length of one lap of a wrapping list:
    // five entries of 40 with spacing 10 give 250.
    float fOffset = 0.0f;
    for (unsigned int u = 0; u < uCount; ++u)
        fOffset += GetEntrySize(u) + m_fEntrySpacing;
    return fOffset;
}

float Tolva_GUIMenu_Widget_ListBox::GetEntryOffset(unsigned int uIndex) const
{
    float fOffset = GetBaseOffset(uIndex) - m_fDisplayOffset;
    if ((m_uListFlags & (kuFlagWrap | kuFlagCarousel)) == (kuFlagWrap | kuFlagCarousel))
    {
        float const fTotal = GetBaseOffset(m_uEntryCount);
        float const fSize = GetEntrySize(uIndex);
        // An entry that has left wholly at the near side reappears one lap later, and the other
        // way round. With a lap of 250, size 40 and spacing 10, an offset of -60 becomes 190 and
        // one of 210 becomes -40. UpdateEntryPositions repeats this rule and must stay in step
        // with it.
        if (fOffset < -fSize)
            fOffset += fTotal;
        else if (fOffset > fTotal - fSize - m_fEntrySpacing)
            fOffset -= fTotal;
    }
    return fOffset;
}

// The result is in entries, not in distance, just like m_fScrollCurrent and m_fScrollTarget.
// UpdateDisplayScrollOffset does the conversion to distance.
float Tolva_GUIMenu_Widget_ListBox::CalculateMaxDisplayListOffset() const
{
    unsigned int const n = m_uEntryCount;
    if (n == 0)
        return 0.0f;
    // Here each entry can be scrolled to on its own, so the last index is the limit. With wrapping
    // the limit is n, the position one lap after entry 0.
    if ((m_uListFlags & kuFlagCarousel) || IsSingleItemListBox())
        return static_cast<float>((m_uListFlags & kuFlagWrap) ? n : n - 1);
    return CalculateFitOffset();
}

float Tolva_GUIMenu_Widget_ListBox::CalculateFitOffset() const
{
    unsigned int const n = m_uEntryCount;
    float const fExtent = GetListExtent();
    // Starts one spacing below zero because the loop adds a gap for each entry, while the last one
    // has none after it.
    float c = -m_fEntrySpacing;
    // The test comes before the decrement, so the unsigned index runs from n - 1 down to 0 without
    // wrapping.
    for (unsigned int i = n; i-- > 0;)
    {
        float const fStep = m_fEntrySpacing + GetEntrySize(i);
        c += fStep;
        // The walk goes back from the last entry until the list is full, and the surplus is the
        // part of entry i that is scrolled away. Five entries of 40, spacing 10 and extent 100.5
        // give sums 40, 90 and 140, so the result is 2 + 39.5 / 50 = 2.79.
        if (c >= fExtent)
            // A zero step cannot reach the extent: never a division by it.
            return fStep > 0.0f ? static_cast<float>(i) + (c - fExtent) / fStep : static_cast<float>(i);
    }
    return 0.0f;
}

float Tolva_GUIMenu_Widget_ListBox::CalculateScrollbarPathValue(bool* pbNeeded) const
{
    float const fMax = CalculateMaxDisplayListOffset();
    if (pbNeeded)
        *pbNeeded = fMax > 0.0f;
    if (fMax <= 0.0f)
        return 0.0f;
    // The early return above keeps a zero maximum out of the division. The clamp holds the value
    // in range when the scroll offset lies beyond the maximum.
    return std::clamp(m_fScrollCurrent / fMax, 0.0f, 1.0f);
}

// Expects a rectangle in the list's local space, measured from its near corner. Half a unit of
// overhang is tolerated on each side.
bool Tolva_GUIMenu_Widget_ListBox::RectInside(Tolva_Bounding_Rectangle const& rxRect) const
{
    Tolva_Bounding_Rectangle const& rxBounds = GetUnscaledLocalBounds();
    float const fWidth = rxBounds.GetWidth();
    float const fHeight = rxBounds.GetHeight();
    return rxRect.x0 >= -0.5f && rxRect.y0 >= -0.5f && rxRect.x1 <= fWidth + 0.5f && rxRect.y1 <= fHeight + 0.5f;
}

bool Tolva_GUIMenu_Widget_ListBox::IsSingleItemListBox() const
{
    Tolva_GUIMenu_Widget_ListBoxEntry const* pxTemplate = GetTemplate(0);
    if (!pxTemplate)
        return false;
    // Moves template 0 one step along the direction and asks whether a second entry would fit. In
    // a list 100 high, a template from 0 to 60 with spacing 10 moves to 70 to 130, so only one
    // entry can show at a time.
    float const fStep = m_fEntrySpacing + GetTemplateExtent(pxTemplate);
    Tolva_Bounding_Rectangle xMoved = pxTemplate->GetUnscaledLocalBounds();
    xMoved.x0 += m_xDirection.x * fStep;
    xMoved.x1 += m_xDirection.x * fStep;
    xMoved.y0 += m_xDirection.y * fStep;
    xMoved.y1 += m_xDirection.y * fStep;
    return !RectInside(xMoved);
}

bool Tolva_GUIMenu_Widget_ListBox::AllEntriesVisible() const
{
    if (m_uListFlags & kuFlagCarousel)
        return false;
    if (m_uEntryCount < 2)
        return true;
    // Testing the two ends is enough for entries laid out in a row. The bounds are those of the
    // last UpdateEntryPositions, so the answer is as fresh as that call.
    return RectInside(m_axEntries[0]->GetUnscaledLocalBounds()) && RectInside(m_axEntries[m_uEntryCount - 1]->GetUnscaledLocalBounds());
}

void Tolva_GUIMenu_Widget_ListBox::UpdateDisplayScrollOffset()
{
    // A carousel without a selection has -1 as its target, so negative offsets do occur. They must
    // not reach the conversion to unsigned below.
    if (m_uEntryCount == 0 || m_fScrollCurrent < 0.0f)
    {
        m_fDisplayOffset = 0.0f;
        return;
    }
    float const fFloor = std::floor(m_fScrollCurrent);
    float const f = m_fScrollCurrent - fFloor;
    unsigned int const uFloor = static_cast<unsigned int>(fFloor);
    unsigned int const uCeil = static_cast<unsigned int>(std::ceil(m_fScrollCurrent));
    float const a = GetBaseOffset(uFloor);
    float const b = GetBaseOffset(uCeil);
    // Blends between the starts of the two neighbouring entries, so the distance stays right with
    // mixed sizes. With steps of 50, a scroll of 1.5 lies halfway between 50 and 100, at 75.
    m_fDisplayOffset = (f <= 0.0f || a == b) ? a : (f >= 1.0f ? b : a * (1.0f - f) + b * f);
    if ((m_uListFlags & (kuFlagCarousel | kuFlagCarouselAlignStart)) == kuFlagCarousel)
    {
        float const fSize = GetEntrySize(uFloor) * (1.0f - f) + GetEntrySize(uCeil) * f;
        // Centres the current entry. With extent 100.5, size 40 and scroll 2 at steps of 50, the
        // offset is 100 - 50.25 + 20 = 69.75. Entry 2 then starts at 30.25 and has its middle at
        // 50.25.
        m_fDisplayOffset += -0.5f * GetListExtent() + 0.5f * fSize;
    }
}

void Tolva_GUIMenu_Widget_ListBox::UpdateEntryPositions()
{
    // Entries lie in the list's local space, from its near corner; on screen
    // they follow the list's world rectangle at its scale.
    Tolva_Bounding_Rectangle const& rxLocal = GetUnscaledLocalBounds();
    Tolva_Bounding_Rectangle const xWorld = GetScaledWorldBounds();
    // An axis without extent keeps scale 1 instead of dividing by zero.
    float const fScaleX = rxLocal.GetWidth() > 0.0f ? xWorld.GetWidth() / rxLocal.GetWidth() : 1.0f;
    float const fScaleY = rxLocal.GetHeight() > 0.0f ? xWorld.GetHeight() / rxLocal.GetHeight() : 1.0f;
    // The base offsets as a running sum (one pass, not one per entry).
    bool const bWrapCarousel = (m_uListFlags & (kuFlagWrap | kuFlagCarousel)) == (kuFlagWrap | kuFlagCarousel);
    float const fTotal = bWrapCarousel ? GetBaseOffset(m_uEntryCount) : 0.0f;
    float fBase = 0.0f;
    for (unsigned int k = 0; k < m_uEntryCount; ++k)
    {
        float const fSize = GetEntrySize(k);
        float fOffset = fBase - m_fDisplayOffset;
        fBase += fSize + m_fEntrySpacing;
        if (bWrapCarousel)
        {
            if (fOffset < -fSize)
                fOffset += fTotal;
            else if (fOffset > fTotal - fSize - m_fEntrySpacing)
                fOffset -= fTotal;
        }
        Tolva_GUIMenu_Widget_ListBoxEntry const* pxTemplate = GetTemplate(k < m_aucEntryTemplates.size() ? m_aucEntryTemplates[k] : 0u);
        if (!pxTemplate)
            continue;
        // Starts from the template's bounds each time, not from the entry's last ones, so offsets
        // do not add up from frame to frame.
        Tolva_Bounding_Rectangle xBounds = pxTemplate->GetUnscaledLocalBounds();
        xBounds.x0 += m_xDirection.x * fOffset;
        xBounds.x1 += m_xDirection.x * fOffset;
        xBounds.y0 += m_xDirection.y * fOffset;
        xBounds.y1 += m_xDirection.y * fOffset;
        Tolva_GUIMenu_Widget_ListBoxEntry& rxEntry = *m_axEntries[k];
        rxEntry.SetUnscaledLocalBounds(xBounds);
        Tolva_Bounding_Rectangle const xEntryWorld = rxEntry.GetScaledWorldBounds();
        // Translate is relative, so it gets the difference between where the entry should be and
        // where it is now. The local bounds must be set before this is measured.
        rxEntry.Translate(Tolva_Vector_2(xWorld.x0 + xBounds.x0 * fScaleX - xEntryWorld.x0, xWorld.y0 + xBounds.y0 * fScaleY - xEntryWorld.y0));
        // The entry's own rectangle at its size, so that pointers hit it.
        Tolva_Bounding_Rectangle const xMoved = rxEntry.GetScaledWorldBounds();
        rxEntry.SetVirtualScreenRect(Tolva_Bounding_Rectangle(xMoved.x0, xMoved.y0, xMoved.x0 + xBounds.GetWidth() * fScaleX,
                                                              xMoved.y0 + xBounds.GetHeight() * fScaleY));
    }
}

void Tolva_GUIMenu_Widget_ListBox::UpdateMoveDir()
{
    float fMove = m_fScrollTarget - m_fScrollCurrent;
    float const n = static_cast<float>(m_uEntryCount);
    bool const bWrapCarousel = (m_uListFlags & (kuFlagWrap | kuFlagCarousel)) == (kuFlagWrap | kuFlagCarousel);
    // More than half a lap away, the other way round is shorter. With 10 entries, going from 9 to
    // 0 is a move of -9, which becomes +1.
    if (bWrapCarousel && 2.0f * std::fabs(fMove) > n)
        fMove -= ListSign(fMove) * n;
    // UpdateScrolling uses this value as its speed. A minimum of one lets a plain list finish
    // short moves promptly, while a carousel slows down in proportion to what remains.
    if (!(m_uListFlags & kuFlagCarousel) && std::fabs(fMove) < 1.0f)
        fMove = ListSign(fMove);
    m_fMoveDir = fMove;
}

// ---------------------------------------------------------------- selection

void Tolva_GUIMenu_Widget_ListBox::SetSelectedIndex(int iIndex, bool bNotify)
{
    // Nothing here checks for an unchanged index: selecting the same entry again also makes it the
    // previous one and, with bNotify, executes the commands again. The index is not range checked
    // either, and -1 means no selection.
    m_iPreviousSelected = m_iSelected;
    m_iSelected = iIndex;
    // Done before the commands run, so a command that reads the variable finds the new value when
    // mirroring is on.
    MirrorCurrentValue();
    if (!bNotify || m_xSelectionCommands.m_axCommands.empty())
        return;
    // Sixteen characters hold any 32-bit integer with its sign and terminator. The commands
    // receive the data index, not the row.
    char szArgument[16];
    std::snprintf(szArgument, sizeof(szArgument), "%d", GetSelectedDataIndex());
    PopulationObjectScoper xScope(this);
    auto const& rxBinding = Tolva_GUIMenu_Binding_Neighbours::Get();
    for (Tolva_GUIMenu_ConsoleCmd const& rxCommand : m_xSelectionCommands.m_axCommands)
        if (rxCommand.m_uNameHash)
            rxBinding.pfnExecute(rxCommand, szArgument, nullptr);
}

void Tolva_GUIMenu_Widget_ListBox::SetSelectedIndexAndFocus(unsigned int uIndex)
{
    SetSelectedIndex(static_cast<int>(uIndex), true);
    // Without animation a plain list jumps to the entry. A carousel ignores that argument and
    // still moves there over the next frames.
    FocusOnSelected(false);
}

void Tolva_GUIMenu_Widget_ListBox::MirrorCurrentValue() const
{
    if (m_bWriteCurrentValue)
        m_xCurrentValueVar.SetIntValue(GetSelectedDataIndex());
}

void Tolva_GUIMenu_Widget_ListBox::ClearSelection()
{
    m_iSelected = -1;
    m_iPreviousSelected = 0;
    m_fScrollTarget = m_fScrollCurrent = m_fMoveDir = 0.0f;
    // Written directly, so it happens even when m_bWriteCurrentValue is off. The selection
    // commands are not executed.
    m_xCurrentValueVar.SetIntValue(-1);
}

// Needs a selection of 0 or more, since the index is used unsigned. FocusOnSelected checks that
// before it calls this.
void Tolva_GUIMenu_Widget_ListBox::ShowSelectedAsLast()
{
    bool const bWrapCarousel = (m_uListFlags & (kuFlagWrap | kuFlagCarousel)) == (kuFlagWrap | kuFlagCarousel);
    // The space left in front of the selected entry is filled backwards. With extent 100.5, size
    // 40, spacing 10 and entry 4 selected, 60.5 is left. Entry 3 takes it to 10.5, and after the
    // next gap entry 2 finds 0.5.
    float fSpace = GetListExtent() - GetEntrySize(static_cast<unsigned int>(m_iSelected));
    float m = 0.0f;
    unsigned int uIndex = static_cast<unsigned int>(m_iSelected);
    // At most one walk round the list, whatever the sizes.
    for (unsigned int uSteps = 0; fSpace > 0.0f && uSteps < m_uEntryCount; ++uSteps)
    {
        fSpace -= m_fEntrySpacing;
        if (fSpace < 0.0f)
            break;
        if (uIndex == 0)
        {
            if (!bWrapCarousel)
                break;
            uIndex = m_uEntryCount;
        }
        --uIndex;
        float const s = GetEntrySize(uIndex);
        // The entry that no longer fits is cut, and m is its hidden share. In the example above
        // that is 1 - 0.5 / 40 = 0.9875, so the target becomes 2.9875. Subtracting its size then
        // makes the space negative and ends the loop.
        if (s > fSpace)
            m = s > 0.0f ? std::clamp(1.0f - fSpace / s, 0.0f, 1.0f) : 0.0f;
        fSpace -= s;
    }
    m_fScrollTarget = static_cast<float>(uIndex) + m;
}

void Tolva_GUIMenu_Widget_ListBox::ValidateScrollOffset()
{
    if (m_uEntryCount == 0 || (m_uListFlags & kuFlagCarousel) || IsSingleItemListBox())
        return;
    float const fMax = CalculateMaxDisplayListOffset();
    if (fMax > static_cast<float>(m_uEntryCount))
    {
        m_fScrollCurrent = m_fScrollTarget = 0.0f;
        return;
    }
    Tolva_GUIMenu_Widget_ListBoxEntry const* pxLast = m_axEntries[m_uEntryCount - 1].get();
    Tolva_Bounding_Rectangle const& rxLast = pxLast->GetUnscaledLocalBounds();
    // A last entry that ends before the far edge leaves a gap behind it, as after the list has
    // shrunk, so both offsets are pulled back to the maximum. The bounds come from the last
    // UpdateEntryPositions.
    if ((IsDominantX() ? rxLast.x1 : rxLast.y1) < GetListExtent())
    {
        m_fScrollCurrent = std::min(m_fScrollCurrent, fMax);
        m_fScrollTarget = std::min(m_fScrollTarget, fMax);
    }
}

void Tolva_GUIMenu_Widget_ListBox::FocusOnSelected(bool bAnimate)
{
    if (m_uListFlags & kuFlagCarousel)
    {
        // Only the target is set; the current offset follows in UpdateScrolling, whatever bAnimate
        // says.
        m_fScrollTarget = static_cast<float>(m_iSelected);
        UpdateMoveDir();
        return;
    }
    if (IsSingleItemListBox())
    {
        // With room for one entry there is nothing to scroll through, so this case jumps whatever
        // bAnimate says.
        m_fScrollCurrent = m_fScrollTarget = static_cast<float>(m_iSelected);
        m_fMoveDir = 0.0f;
        m_bDirty = true;
        return;
    }
    if (m_iSelected < 0 || static_cast<unsigned int>(m_iSelected) >= m_uEntryCount)
        return;
    // The bounds read below may date from before a change of count, size or selection, so they are
    // laid out afresh first.
    UpdateEntryPositions();
    Tolva_Bounding_Rectangle const& rxBounds = m_axEntries[static_cast<unsigned int>(m_iSelected)]->GetUnscaledLocalBounds();
    float const fLo = IsDominantX() ? rxBounds.x0 : rxBounds.y0;
    float const fHi = IsDominantX() ? rxBounds.x1 : rxBounds.y1;
    float const fExtent = GetListExtent();
    bool const bPositive = (IsDominantX() ? m_xDirection.x : m_xDirection.y) >= 0.0f;
    // An entry that is already fully visible leaves the target alone. In a positive direction, one
    // cut off at the near edge becomes the first visible entry, and one cut off at the far edge
    // becomes the last. A negative direction swaps the two tests.
    if (bPositive ? fLo < 0.0f : (fLo >= 0.0f && fHi > fExtent))
        m_fScrollTarget = static_cast<float>(m_iSelected);
    else if (bPositive ? fHi > fExtent : fLo < 0.0f)
        ShowSelectedAsLast();
    if (!bAnimate)
        m_fScrollCurrent = m_fScrollTarget;
    UpdateDisplayScrollOffset();
    UpdateMoveDir();
    ValidateScrollOffset();
}

// ---------------------------------------------------------------- the frame

void Tolva_GUIMenu_Widget_ListBox::Populate()
{
    // The count is rebuilt from zero and the loop stops at the first entry that fails to populate.
    // Valid entries are therefore those from 0 to m_uEntryCount - 1, without gaps, which the rest
    // of the class relies on.
    m_uEntryCount = 0;
    m_bAnyEntryChanged = false;
    unsigned int uLimit = m_uMaxEntries;
    if (m_fRevealInterval > 0.0f)
    {
        // Advances only when the list populates, so entries appear one at a time only if Populate
        // keeps being called. A timer of 0.35 with an interval of 0.1 reveals three entries.
        m_fRevealTimer += Tolva_Timers::GetFrameTime();
        float const fRevealed = std::floor(m_fRevealTimer / m_fRevealInterval);
        // The comparison is done in floating point first, so a timer that has run for long is
        // never converted to an unsigned value it does not fit.
        uLimit = fRevealed < static_cast<float>(uLimit) ? static_cast<unsigned int>(std::max(fRevealed, 0.0f)) : uLimit;
    }
    uLimit = std::min<unsigned int>(uLimit, static_cast<unsigned int>(m_axEntries.size()));
    // Populating changes no template or list bounds: one single-item test.
    m_bPopulatingSingleItem = IsSingleItemListBox();
    m_bPopulating = true;
    for (unsigned int u = 0; u < uLimit; ++u)
    {
        unsigned int const uTemplate = u < m_aucEntryTemplates.size() ? m_aucEntryTemplates[u] : 0u;
        Tolva_GUIMenu_Widget_ListBoxEntry* pxEntry = m_axEntries[u].get();
        if (!pxEntry->PopulateElements(u, u + m_uFirstDataIndex, *GetTemplate(uTemplate)))
            break;
        m_bAnyEntryChanged |= pxEntry->HasChanged();
        ++m_uEntryCount;
    }
    m_bPopulating = false;
}

void Tolva_GUIMenu_Widget_ListBox::ApplyInitialSelection(unsigned int uOldCount, bool bTemplatesChanged)
{
    unsigned int const n = m_uEntryCount;
    // The previously selected row no longer exists, so there is nothing to blend from and the
    // blend is ended at once.
    if (m_iPreviousSelected >= static_cast<int>(n))
    {
        m_iPreviousSelected = -1;
        m_fBlend = 1.0f;
    }
    if (!m_bFirstUpdateDone)
    {
        int iValue = 0;
        // The variable takes precedence over the select-first flag. Both apply only until the
        // first update is complete, which OnInit makes due again.
        if (m_xInitialSelectionVar.m_uNameHash)
        {
            m_xInitialSelectionVar.GetIntValue(iValue);
            // The variable holds a data index, which is turned into a row. With a first data index
            // of 10 and five entries, 12 gives row 2 and 30 is clamped to row 4. An empty list is
            // handled apart because clamp needs ordered limits, and a negative value is passed on
            // unchanged.
            if (iValue >= 0)
                iValue = n == 0 ? -1 : std::clamp(iValue - static_cast<int>(m_uFirstDataIndex), 0, static_cast<int>(n) - 1);
            SetSelectedIndex(iValue, true);
            FocusOnSelected(false);
        }
        else if (m_uListFlags & kuFlagSelectFirst)
        {
            SetSelectedIndex(0, true);
            FocusOnSelected(false);
        }
    }
    if (m_iSelected < 0)
        return;
    // A shrunken list moves the selection to its new last row: 7 becomes 4 with five entries. An
    // empty list keeps the selection, so it survives until entries return.
    if (n > 0 && m_iSelected > static_cast<int>(n) - 1)
    {
        SetSelectedIndex(static_cast<int>(n) - 1, true);
        FocusOnSelected(false);
    }
    else if (!bTemplatesChanged && n != uOldCount)
    {
        UpdateEntryPositions();
        FocusOnSelected(false);
    }
}

void Tolva_GUIMenu_Widget_ListBox::UpdateFling(float fDeltaTime)
{
    float& v = m_fFlingVelocity;
    float const fStep = GetTemplateExtent(GetTemplate(0)) + m_fEntrySpacing;
    // Converts the velocity to entries using template 0, and a positive velocity scrolls towards
    // the start. At 500 per second with a step of 50 and 0.02 seconds, the target drops by 0.2.
    if (fStep > 0.0f)
        m_fScrollTarget -= v / fStep * fDeltaTime;
    float const n = static_cast<float>(m_uEntryCount);
    if ((m_uListFlags & (kuFlagWrap | kuFlagCarousel)) == (kuFlagWrap | kuFlagCarousel))
    {
        if (n > 0.0f)
            m_fScrollTarget -= std::floor(m_fScrollTarget / n) * n;
    }
    else
    {
        float const fClamped = std::clamp(m_fScrollTarget, 0.0f, std::max(CalculateMaxDisplayListOffset(), 0.0f));
        // Reaching either end stops the fling.
        if (fClamped != m_fScrollTarget)
            v = 0.0f;
        m_fScrollTarget = fClamped;
    }
    // A fling moves the list directly, without the easing of UpdateScrolling.
    m_fScrollCurrent = m_fScrollTarget;
    // Slows in proportion to the speed and stops fully below the limit, as decay alone would never
    // reach zero. At 0.02 seconds, 500 becomes 450.
    v = std::fabs(v) < kfFlingStop ? 0.0f : v - 5.0f * v * fDeltaTime;
    if ((m_uListFlags & kuFlagCarousel) && m_uEntryCount > 0)
    {
        // The nearest entry is selected as the carousel turns. With five entries, 4.6 rounds to 5,
        // which is entry 0 again. Once the fling has stopped, the target settles on that whole
        // entry.
        unsigned int uIndex = static_cast<unsigned int>(std::clamp(std::floor(m_fScrollTarget + 0.5f), 0.0f, n));
        if (uIndex == m_uEntryCount)
            uIndex = 0;
        SetSelectedIndex(static_cast<int>(uIndex), true);
        if (v == 0.0f)
            m_fScrollTarget = static_cast<float>(uIndex);
    }
}

void Tolva_GUIMenu_Widget_ListBox::UpdateScrolling(float fDeltaTime)
{
    if (m_xSelectionRowVar.m_uNameHash)
    {
        float fRow = 0.0f;
        m_xSelectionRowVar.GetFloatValue(fRow);
        // The variable gives the row at which the selected entry should sit. With entry 7 selected
        // and a value of 2, entry 5 becomes the scroll target.
        m_fScrollTarget = static_cast<float>(m_iSelected) - fRow;
        UpdateMoveDir();
    }
    if (std::fabs(m_fMoveDir) >= 0.0001f)
    {
        m_bDirty = true;
        float const fOld = m_fScrollCurrent;
        // The direction also carries the remaining distance, so long moves start fast. With 4
        // entries to go and 0.02 seconds, the step is 0.56.
        m_fScrollCurrent += 7.0f * fDeltaTime * m_fMoveDir;
        float const n = static_cast<float>(m_uEntryCount);
        if (ListSign(m_fScrollTarget - fOld) != ListSign(m_fMoveDir) && n > 0.0f)
        {
            if (m_fScrollCurrent < 0.0f)
                m_fScrollCurrent += n;
            else if (m_fScrollCurrent >= n)
                m_fScrollCurrent -= n;
        }
        // A long frame could carry the offset past its target, so it lands on the target and the
        // move ends.
        if ((m_fMoveDir > 0.0f && m_fScrollCurrent > m_fScrollTarget) || (m_fMoveDir < 0.0f && m_fScrollCurrent < m_fScrollTarget))
        {
            m_fScrollCurrent = m_fScrollTarget;
            m_fMoveDir = 0.0f;
        }
    }
    if (m_fFlingVelocity != 0.0f)
        UpdateFling(fDeltaTime);
    // Measures the rest of the way for the next frame, which is what makes the motion slow down.
    // It also picks up a target changed by the fling.
    UpdateMoveDir();
}

void Tolva_GUIMenu_Widget_ListBox::Update(float fDeltaTime)
{
    m_fDeltaTime = fDeltaTime;
    Tolva_GUIMenu_Widget_Base::Update(fDeltaTime);
    // A hidden list does no further work. If it has not had its first update, population and
    // initial selection wait until it is shown.
    if (m_uFlags & kuFlagHiddenByCondition)
        return;
    bool const bTemplatesChanged = TemplatesChanged();
    // Preset from the list's own flag, so a command can turn repopulating on or off and no answer
    // keeps the flag. The variable is shared by the list boxes, so the result is copied right
    // after the command.
    g_bListBoxShouldUpdate = (m_uListFlags & kuFlagRepopulate) != 0;
    if (m_xShouldUpdateCommand.m_uNameHash)
        Tolva_GUIMenu_Binding_Neighbours::Get().pfnExecute(m_xShouldUpdateCommand, nullptr, &ShouldUpdateCallback);
    bool bShouldUpdate = g_bListBoxShouldUpdate;
    if (bTemplatesChanged)
    {
        // The entries are allocated anew for the changed templates and must then be filled again
        // in this same update.
        AllocateEntryList(m_uMaxEntries);
        bShouldUpdate = true;
        m_bDirty = true;
    }
    if (IsParentPageTransitioningOut())
        return;
    // The first update has to populate even without the repopulate flag, since the initial
    // selection is applied only after that.
    if (!m_bFirstUpdateDone)
        bShouldUpdate = true;
    if (bShouldUpdate)
    {
        unsigned int const uOldCount = m_uEntryCount;
        Populate();
        ApplyInitialSelection(uOldCount, bTemplatesChanged);
    }
    // A disabled list still populates and lays out its entries but does not scroll.
    if (m_uState != eSTATE_DISABLED)
        UpdateScrolling(fDeltaTime);
    if (m_uEntryCount == 1)
    {
        float const fRounded = std::round(m_fScrollTarget);
        // With one populated entry the scroll target, not the count, decides the selected row. The
        // limit is the largest float below 2 to the power of 32, which keeps the conversion to
        // unsigned in range.
        unsigned int uRow = fRounded <= 0.0f ? 0u : static_cast<unsigned int>(std::min(fRounded, 4294967040.0f));
        uRow = std::min(uRow, m_uMaxEntries - 1);
        if (static_cast<int>(uRow) != m_iSelected)
            SetSelectedIndex(static_cast<int>(uRow), true);
    }
    // Repeated on each full update, so while mirroring is on a value written to the variable from
    // elsewhere is replaced.
    MirrorCurrentValue();
    if (IsSingleItemListBox())
    {
        m_fScrollCurrent = m_fScrollTarget;
        m_fMoveDir = 0.0f;
    }
    for (unsigned int u = 0; u < m_uEntryCount; ++u)
        m_axEntries[u]->Update(fDeltaTime);
    // A blend takes a third of a second in actual frame time, whatever fDeltaTime is. It advances
    // before the offsets are computed, because entry sizes depend on it.
    m_fBlend = std::min(m_fBlend + 3.0f * Tolva_Timers::GetActualFrameTime(), 1.0f);
    UpdateDisplayScrollOffset();
    UpdateIcons();
    m_fDecrementFlash = m_fDecrementFlash > 0.0f ? m_fDecrementFlash - fDeltaTime : m_fDecrementFlash;
    m_fIncrementFlash = m_fIncrementFlash > 0.0f ? m_fIncrementFlash - fDeltaTime : m_fIncrementFlash;
    // The mouse-over has to be confirmed between updates. If nothing set the flag since the last
    // one, the pointer has left and the entry is released.
    if (!m_bMouseOverSet && m_iMouseOver >= 0)
    {
        if (Tolva_GUIMenu_Widget_ListBoxEntry* pxEntry = GetEntry(static_cast<unsigned int>(m_iMouseOver)))
            pxEntry->SetMouseOver(false);
        m_iMouseOver = -1;
    }
    m_bMouseOverSet = false;
    // Comes after scrolling, blend and display offset, so that the entries are placed with this
    // frame's values.
    UpdateEntryPositions();
    m_bDirty = false;
    m_bFirstUpdateDone = true;
}

void Tolva_GUIMenu_Widget_ListBox::UpdateIcons()
{
    int const n = static_cast<int>(m_uEntryCount);
    if (m_pxScrollBar)
    {
        float fValue = 0.0f;
        if ((m_uListFlags & kuFlagCarousel) && m_iSelected >= 0)
        {
            // A carousel's bar follows the selection instead of the scroll offset: entry 2 of five
            // gives 2 / 4 = 0.5. The case of one entry is kept out of the division.
            fValue = n > 1 ? static_cast<float>(m_iSelected) / static_cast<float>(n - 1) : 0.0f;
            m_bScrollbarNeeded = n > 1;
        }
        else
            fValue = CalculateScrollbarPathValue(&m_bScrollbarNeeded);
        m_pxScrollBar->SetCurrentPathValue(fValue);
    }
    bool const bWrap = (m_uListFlags & kuFlagWrap) != 0;
    // An arrow goes off at its end of the list unless the list wraps. A running flash timer keeps
    // it visible a little longer.
    bool const bDecrementOff = m_iSelected < 0 || (m_iSelected == 0 && !bWrap && m_fDecrementFlash <= 0.0f);
    // The tests differ when the selection lies beyond the populated entries, which Update allows
    // with a single entry. With one entry and row 3 selected, only the test without a scroll bar
    // counts it as the last.
    bool const bLast = m_pxScrollBar ? m_iSelected + 1 == n : m_iSelected >= n - 1;
    bool const bIncrementOff = m_iSelected < 0 || (!bWrap && m_fIncrementFlash <= 0.0f && bLast);
    auto const Show = [](Tolva_GUIMenu_Root* pxArrow, bool bOff) {
        if (!pxArrow)
            return;
        bool const bHidden = bOff || pxArrow->GetFlag(kuFlagHiddenByCondition);
        // Arrows with modifiers keep their rendering flag untouched.
        if (pxArrow->GetModifierCount() == 0)
            pxArrow->ChangeFlag(kuFlagRenderingDisabled, bHidden);
    };
    Show(m_pxDecrement, bDecrementOff);
    Show(m_pxIncrement, bIncrementOff);
}

void Tolva_GUIMenu_Widget_ListBox::Render(unsigned int uFlags)
{
    if (m_uFlags & kuFlagRenderingDisabled)
        return;
    if (!m_bEntriesBeforeBase)
        Tolva_GUIMenu_Widget_Base::Render(uFlags);
    bool const bSingle = IsSingleItemListBox();
    Tolva_Bounding_Rectangle const& rxBounds = GetUnscaledLocalBounds();
    for (unsigned int u = 0; u < m_uEntryCount; ++u)
    {
        Tolva_GUIMenu_Widget_ListBoxEntry& rxEntry = *m_axEntries[u];
        Tolva_Bounding_Rectangle const& rxEntryBounds = rxEntry.GetUnscaledLocalBounds();
        // Touching the list is enough to be drawn. In a list 100 high, an entry from -30 to 10 is
        // drawn and one from -60 to -20 is not.
        bool const bOverlaps = rxEntryBounds.x1 >= -0.5f && rxEntryBounds.x0 <= rxBounds.GetWidth() + 0.5f && rxEntryBounds.y1 >= -0.5f &&
                               rxEntryBounds.y0 <= rxBounds.GetHeight() + 0.5f;
        // In a single-item list a neighbour may still reach into the bounds, so only the selected
        // entry is drawn.
        bool const bDrawn = bOverlaps && (!bSingle || static_cast<int>(u) == m_iSelected);
        rxEntry.ChangeFlag(kuFlagRenderingDisabled, !bDrawn || rxEntry.GetFlag(kuFlagHiddenByCondition));
        if (!bDrawn)
            continue;
        bool const bHighlighted = static_cast<int>(u) == m_iSelected && m_uState == eSTATE_HIGHLIGHTED;
        // The state is derived from the list on each render, so no entry stays highlighted after
        // the selection or the list's state changes.
        rxEntry.m_uState = bHighlighted ? eSTATE_HIGHLIGHTED : eSTATE_DEFAULT;
        rxEntry.Render(bHighlighted ? (uFlags | 0x20u) : uFlags);
    }
    if (m_bEntriesBeforeBase)
        Tolva_GUIMenu_Widget_Base::Render(uFlags);
}

// ---------------------------------------------------------------- messages

void Tolva_GUIMenu_Widget_ListBox::SendListMessage(unsigned int uKind, unsigned int uValue)
{
    // The list sends its own ID along, by which OnDataRequest and OnDataChange recognise and
    // ignore its own messages. A selection of -1 travels as the largest unsigned value.
    Tolva_GUIMenu_System::DispatchMessage(Tolva_Message_GUIMenu_Notify::kuTargetExternal, GetID(), uKind, kuType, uValue);
}

void Tolva_GUIMenu_Widget_ListBox::ProcessTriggerEvent(unsigned int uEvent, bool bRecurse)
{
    Tolva_GUIMenu_Widget_Base::ProcessTriggerEvent(uEvent, bRecurse);
    // With the timer at zero, the gradual reveal begins again from no entries at the next
    // Populate.
    if (uEvent == kuListEventHidden && m_bRestartRevealWhenHidden)
        m_fRevealTimer = 0.0f;
    if (uEvent < kuListEventFirstPage || uEvent > kuListEventLastPage)
        return;
    // Events can arrive before the first update, so the entries are created here for the event to
    // reach them.
    if (!m_bEntriesAllocated)
        AllocateEntryList(m_uMaxEntries);
    // Goes to all allocated entries, including those beyond m_uEntryCount that hold no data now.
    for (auto const& rxEntry : m_axEntries)
        rxEntry->ProcessTriggerEvent(uEvent, bRecurse);
}

bool Tolva_GUIMenu_Widget_ListBox::OnInit(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    Tolva_GUIMenu_Widget_Base::OnInit(pxNotify);
    // Makes the next full update populate the list and apply the initial selection again.
    m_bFirstUpdateDone = false;
    m_fRevealTimer = 0.0f;
    for (auto const& rxEntry : m_axEntries)
        rxEntry->m_uState = eSTATE_DEFAULT;
    if (m_uListFlags & kuFlagStartUnselected)
    {
        m_iSelected = -1;
        m_xCurrentValueVar.SetIntValue(-1);
    }
    SendListMessage(Tolva_Message_GUIMenu_Notify::kuDataRequest, 0);
    return true;
}

bool Tolva_GUIMenu_Widget_ListBox::OnDeInit(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    // The selection is reported before the base class shuts the widget down.
    if (m_uFlags & kuListRootFlagReportOnDeInit)
        SendListMessage(Tolva_Message_GUIMenu_Notify::kuDataChange, static_cast<unsigned int>(m_iSelected));
    return Tolva_GUIMenu_Widget_Base::OnDeInit(pxNotify);
}

bool Tolva_GUIMenu_Widget_ListBox::OnDataRequest(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    if (pxNotify && pxNotify->uSenderID != GetID())
        SendListMessage(Tolva_Message_GUIMenu_Notify::kuDataChange, static_cast<unsigned int>(m_iSelected));
    return true;
}

bool Tolva_GUIMenu_Widget_ListBox::OnDataChange(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    // Only other widgets of the same type are heard.
    if (!pxNotify || pxNotify->uSenderID == GetID() || pxNotify->uSenderType != kuType)
        return false;
    // The upper 16 bits select the action and the lower ones are ignored here.
    switch (pxNotify->uType >> 16)
    {
    case 3:
        // The range check also drops a reported selection of -1, which arrives as a huge unsigned
        // value.
        if (pxNotify->uValue < m_uEntryCount)
        {
            SetSelectedIndex(static_cast<int>(pxNotify->uValue), true);
            FocusOnSelected(false);
        }
        break;
    case 2:
        SendListMessage(Tolva_Message_GUIMenu_Notify::kuDataChange, static_cast<unsigned int>(m_iSelected));
        break;
    case 1:
        // Empties the list without touching the selection or the allocated entries. The next
        // Populate sets the count anew.
        m_uEntryCount = 0;
        break;
    default:
        break;
    }
    return true;
}

bool Tolva_GUIMenu_Widget_ListBox::OnEnable(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    // A call without a message counts as a value of 1.
    EnterEnableState(pxNotify ? pxNotify->uValue : 1u);
    return true;
}
