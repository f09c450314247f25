/*
 * A list widget fills itself with copies of its first child and leaves their placing to an
 * exchangeable layout object. A page event makes the copies, input then moves the selected index,
 * and the next update lets the layout compare that index with its window and, if needed, start a
 * timed scroll. View and layout share m_iSelected and m_bLayoutDirty through the layout's back
 * pointer: input writes them, Update reads them. Positions are counted in items, rows or columns,
 * not pixels, and become rectangles just before an item is resized. Reading and writing a record
 * must keep the same field order.
 */
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListView.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Audio.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Input.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Notify.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cmath>

namespace Tolva_GUIMenu_ListView_Local
{
namespace
{
using ListViewNotify = Tolva_Message_GUIMenu_Notify;

// Each direction joins two button bits, and either one alone counts as that direction.
constexpr unsigned int kuViewUp = 0x1 | 0x8000;
constexpr unsigned int kuViewDown = 0x2 | 0x10000;
constexpr unsigned int kuViewLeft = 0x4 | 0x20000;
constexpr unsigned int kuViewRight = 0x8 | 0x40000;
constexpr unsigned int kuViewVertical = kuViewUp | kuViewDown;
constexpr unsigned int kuViewDirections = kuViewVertical | kuViewLeft | kuViewRight;
constexpr unsigned int kuViewFirstPageEvent = 15;
constexpr unsigned int kuViewLastPageEvent = 23;
constexpr unsigned int kuViewReportOnDeInit = 0x40;
constexpr unsigned int kuViewReportClicks = 0x80;
constexpr unsigned int kuViewItemFlags = 2;
// In items, not pixels: about ten wheel steps move the list by one item.
constexpr float kfViewWheelStep = 0.1f;

// A rectangle on screen as the resize of a child takes it (virtual units).
Tolva_Bounding_Rectangle ToVirtual(Tolva_Bounding_Rectangle const& rxRect)
{
    // An axis whose scale is 0 is passed through unscaled instead of being divided by 0. With a
    // scale of 2, a pixel edge at 200 becomes 100.
    Tolva_Vector_2 const xScale = Tolva_GUIMenu_System::GetVirtualScreenScale();
    float const fX = xScale.x != 0.0f ? xScale.x : 1.0f;
    float const fY = xScale.y != 0.0f ? xScale.y : 1.0f;
    return Tolva_Bounding_Rectangle(rxRect.x0 / fX, rxRect.y0 / fY, rxRect.x1 / fX, rxRect.y1 / fY);
}
} // namespace
} // namespace Tolva_GUIMenu_ListView_Local

using namespace Tolva_GUIMenu_ListView_Local;

// ---------------------------------------------------------------- layouts

bool Tolva_GUIMenu_Widget_ListView_Type_Interface::HandleInputAutoRepeat(bool bHeld)
{
    // Callers pass false too when no direction is held, so the repeat state also hears of the
    // release. Calling this just while a key is down would hide the release from it.
    return m_xRepeat.Acts(bHeld, m_pxView ? m_pxView->GetDeltaTime() : 0.0f);
}

void Tolva_GUIMenu_Widget_ListView_Type_Interface::PlaceItem(unsigned int uItem, bool bShown, Tolva_Bounding_Rectangle const& rxRect) const
{
    Tolva_GUIMenu_Root* pxItem = m_pxView->GetItem(uItem);
    if (!pxItem)
        return;
    // A hidden item is not resized: it keeps its last rectangle until it is shown again.
    pxItem->SetRenderingDisabledFlag(!bShown, true);
    if (bShown)
        pxItem->Resize(ToVirtual(rxRect));
}

// The position is worked out afresh from the start time on each call, not added up frame by frame,
// so it does not drift and lands exactly on fTo. From 0 to 2, after 250 of the 500 ms, it gives 1.
bool Tolva_GUIMenu_Widget_ListView_Type_Interface::Animate(unsigned int uStartMs, float fFrom, float fTo, float& rfPosition)
{
    // The unsigned difference stays right when the clock wraps: a start of 0xFFFFFFF0 and a time
    // of 0x10 give 32 ms.
    unsigned int const uElapsed = Tolva_Timers::GetMilliSecondsSinceStart() - uStartMs;
    if (uElapsed >= kuAnimationMs)
    {
        rfPosition = fTo;
        return true;
    }
    rfPosition = fFrom + (fTo - fFrom) * static_cast<float>(uElapsed) / static_cast<float>(kuAnimationMs);
    return false;
}

// Takes over the setting but not the scroll position or a running animation. A null source, or one
// of another layout type, changes nothing.
void Tolva_GUIMenu_Widget_ListView_List::Copy(Tolva_GUIMenu_Widget_ListView_Type_Interface const* pxSource)
{
    if (auto const* pxList = dynamic_cast<Tolva_GUIMenu_Widget_ListView_List const*>(pxSource))
        m_iVisibleItems = pxList->m_iVisibleItems;
}

// No range is checked here: Place copes with zero or a negative count by hiding the items.
bool Tolva_GUIMenu_Widget_ListView_List::ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root*, unsigned int)
{
    return rxIn.Read(m_iVisibleItems);
}

void Tolva_GUIMenu_Widget_ListView_List::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const { rxStream << m_iVisibleItems; }

// Moves the selection or the position and leaves the scrolling to Update. The wheel is handled
// before the repeat test, so it needs no held key and does not wait for the repeat delay.
unsigned int Tolva_GUIMenu_Widget_ListView_List::ProcessInputActivity(Tolva_GUIMenu_Input const& rxInput)
{
    Tolva_GUIMenu_Widget_ListView& rxView = *m_pxView;
    int const iCount = rxView.GetItemCount();
    if (iCount <= 0)
    {
        // With no items there is no valid index, and -1 keeps Update from scrolling towards one.
        rxView.m_iSelected = -1;
        return 0;
    }
    float const fEnd = static_cast<float>(iCount);
    if (Tolva_GUIMenu_System::IsActionRequested(Tolva_GUIMenu_System::eMENU_WHEEL_UP))
    {
        // The wheel shifts the window itself and leaves the selection alone; the position is held
        // between 0 and the item count.
        m_fPosition -= kfViewWheelStep;
        if (m_fPosition <= 0.0f)
        {
            m_fPosition = 0.0f;
            rxView.m_bLayoutDirty = true;
        }
    }
    if (Tolva_GUIMenu_System::IsActionRequested(Tolva_GUIMenu_System::eMENU_WHEEL_DOWN))
    {
        m_fPosition += kfViewWheelStep;
        if (m_fPosition >= fEnd)
        {
            m_fPosition = fEnd;
            rxView.m_bLayoutDirty = true;
        }
    }
    unsigned int const uButtons = rxInput.uButtons;
    if (!HandleInputAutoRepeat((uButtons & kuViewVertical) != 0))
        return 0;
    // Up wins if both directions are held. The selection stops at either end and does not wrap
    // round.
    if (uButtons & kuViewUp)
    {
        if (rxView.m_iSelected > 0)
        {
            --rxView.m_iSelected;
            rxView.m_bLayoutDirty = true;
        }
    }
    else if ((uButtons & kuViewDown) && rxView.m_iSelected < iCount - 1)
    {
        ++rxView.m_iSelected;
        rxView.m_bLayoutDirty = true;
    }
    return 0;
}

// Brings the selected item into the window with the smallest scroll that shows it whole. The
// target is chosen while idle, so a running scroll keeps its start and end. When no scroll is
// needed the dirty flag stays set, and the items are placed again on each update.
void Tolva_GUIMenu_Widget_ListView_List::Update()
{
    Tolva_GUIMenu_Widget_ListView& rxView = *m_pxView;
    if (!rxView.m_bLayoutDirty)
        return;
    if (m_uAnimState == 0)
    {
        int const iSelected = rxView.m_iSelected;
        float const fSelected = static_cast<float>(iSelected);
        if (iSelected >= 0 && fSelected < m_fPosition)
        {
            m_uAnimState = 1;
            m_fTo = fSelected;
        }
        else if (iSelected >= 0 && fSelected >= m_fPosition + static_cast<float>(m_iVisibleItems))
        {
            m_uAnimState = 2;
            // Puts the selected item last in the window: with 2 visible, position 0 and item 3
            // selected, the target is 3 - 2 + 1 = 2, which shows items 2 and 3.
            m_fTo = fSelected - static_cast<float>(m_iVisibleItems) + 1.0f;
        }
        m_fFrom = m_fPosition;
        m_uAnimStartMs = Tolva_Timers::GetMilliSecondsSinceStart();
    }
    if (m_uAnimState != 0 && Animate(m_uAnimStartMs, m_fFrom, m_fTo, m_fPosition))
    {
        // The state must be idle before Place runs, as Place shows an extra item for as long as a
        // scroll is marked as running.
        m_uAnimState = 0;
        rxView.m_bLayoutDirty = false;
        Place();
        return;
    }
    Place();
}

// Goes by the items really made, not by the item count asked for, so it may run before there are
// copies.
void Tolva_GUIMenu_Widget_ListView_List::Place() const
{
    unsigned int const uMade = m_pxView->GetMadeItemCount();
    Tolva_Bounding_Rectangle const xWorld = m_pxView->GetScaledWorldBounds();
    // No visible items show nothing (and divide nothing).
    float const h = m_iVisibleItems > 0 ? std::fabs(xWorld.y1 - xWorld.y0) / static_cast<float>(m_iVisibleItems) : 0.0f;
    // The window starts at the item the position lies in; while it moves,
    // one more item shows on the side coming in.
    float const fFirst = std::floor(m_fPosition);
    // The range includes fLow and excludes fHigh. Scrolling towards the end at position 1.5 with 2
    // visible gives 1 to 4, so items 1, 2 and 3 show, the first and last of them in part.
    float const fLow = fFirst - (m_uAnimState == 1 ? 1.0f : 0.0f);
    float const fHigh = fFirst + static_cast<float>(m_iVisibleItems) + (m_uAnimState == 2 ? 1.0f : 0.0f);
    for (unsigned int u = 0; u < uMade; ++u)
    {
        float const i = static_cast<float>(u);
        bool const bShown = m_iVisibleItems > 0 && i >= fLow && i < fHigh;
        // Uses the unrounded position, which makes the items slide smoothly: at position 1.5, item
        // 1 starts half an item height above the view.
        float const fTop = xWorld.y0 + h * (i - m_fPosition);
        PlaceItem(u, bShown, Tolva_Bounding_Rectangle(xWorld.x0, fTop, xWorld.x1, fTop + h));
    }
}

// Copies the three settings; the scroll offsets and animation of this grid stay as they are.
void Tolva_GUIMenu_Widget_ListView_Grid::Copy(Tolva_GUIMenu_Widget_ListView_Type_Interface const* pxSource)
{
    if (auto const* pxGrid = dynamic_cast<Tolva_GUIMenu_Widget_ListView_Grid const*>(pxSource))
    {
        m_iVisibleRows = pxGrid->m_iVisibleRows;
        m_iVisibleColumns = pxGrid->m_iVisibleColumns;
        m_iColumns = pxGrid->m_iColumns;
    }
}

bool Tolva_GUIMenu_Widget_ListView_Grid::ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root*, unsigned int)
{
    // A failed read stops the chain, so fields before it are already replaced and those after it
    // keep their old values. The order must match WriteToChunkStream.
    return rxIn.Read(m_iVisibleRows) && rxIn.Read(m_iVisibleColumns) && rxIn.Read(m_iColumns);
}

void Tolva_GUIMenu_Widget_ListView_Grid::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << m_iVisibleRows << m_iVisibleColumns << m_iColumns;
}

// Items fill a row from left to right before the next one: with 3 columns, item 5 lies in column 2
// of row 1.
void Tolva_GUIMenu_Widget_ListView_Grid::GetCell(int iItem, int& riColumn, int& riRow) const
{
    // No columns place nothing anywhere (never a division by 0).
    riColumn = m_iColumns != 0 ? iItem % m_iColumns : 0;
    riRow = m_iColumns != 0 ? iItem / m_iColumns : 0;
}

unsigned int Tolva_GUIMenu_Widget_ListView_Grid::ProcessInputActivity(Tolva_GUIMenu_Input const& rxInput)
{
    Tolva_GUIMenu_Widget_ListView& rxView = *m_pxView;
    int const iCount = rxView.GetItemCount();
    if (iCount <= 0)
    {
        rxView.m_iSelected = 0;
        return 0;
    }
    unsigned int const uButtons = rxInput.uButtons;
    // The repeat test comes first so that it is told of the buttons even in a grid with no
    // columns. The column test then guards the division below.
    if (!HandleInputAutoRepeat((uButtons & kuViewDirections) != 0) || m_iColumns == 0)
        return 0;
    int iColumn = 0;
    int iRow = 0;
    GetCell(rxView.m_iSelected, iColumn, iRow);
    // In 64 bits: the data's column count may be anything.
    long long llColumn = iColumn;
    long long llRow = iRow;
    long long const llColumns = m_iColumns;
    // Rounding up counts a partly filled last row: 5 items in 2 columns make 3 rows, so the last
    // row is 2.
    long long const llLastRow = static_cast<long long>(std::ceil(static_cast<double>(iCount) / static_cast<double>(llColumns))) - 1;
    // One direction acts at a time, in the order left, right, up, down. At an edge the cell stays
    // where it is; it does not wrap to the next row or column.
    if (uButtons & kuViewLeft)
        llColumn -= llColumn != 0 ? 1 : 0;
    else if (uButtons & kuViewRight)
        llColumn += llColumn != llColumns - 1 ? 1 : 0;
    else if (uButtons & kuViewUp)
        llRow -= llRow != 0 ? 1 : 0;
    else if (uButtons & kuViewDown)
        llRow += llRow != llLastRow ? 1 : 0;
    long long const llItem = llColumn + llColumns * llRow;
    // The last row may have gaps, so a cell inside the grid can still hold no item. With 5 items
    // in 2 columns, down from item 3 gives 1 + 2 * 2 = 5, which is refused, and the selection
    // stays.
    if (llItem >= 0 && llItem < iCount)
    {
        rxView.m_iSelected = static_cast<int>(llItem);
        rxView.m_bLayoutDirty = true;
    }
    return 0;
}

// Works as the list's Update does, with two axes. One state and one pair of end points serve both,
// so a single animation moves either the rows or the columns.
void Tolva_GUIMenu_Widget_ListView_Grid::Update()
{
    Tolva_GUIMenu_Widget_ListView& rxView = *m_pxView;
    if (!rxView.m_bLayoutDirty)
        return;
    if (m_uAnimState == 0)
    {
        int iColumn = 0;
        int iRow = 0;
        // With nothing selected, the window is checked against item 0.
        GetCell(std::max(rxView.m_iSelected, 0), iColumn, iRow);
        float const fColumn = static_cast<float>(iColumn);
        float const fRow = static_cast<float>(iRow);
        // Compares the selected cell with the window on each axis. With 2 visible rows, m_fY at 0
        // and a selected cell in row 2, the row target is 2 - 2 + 1 = 1.
        if (fColumn < m_fX)
            m_uAnimState = 3, m_fFrom = m_fX, m_fTo = fColumn;
        else if (fColumn >= m_fX + static_cast<float>(m_iVisibleColumns))
            m_uAnimState = 4, m_fFrom = m_fX, m_fTo = fColumn - static_cast<float>(m_iVisibleColumns) + 1.0f;
        // A vertical scroll wins over a horizontal one.
        if (fRow < m_fY)
            m_uAnimState = 1, m_fFrom = m_fY, m_fTo = fRow;
        else if (fRow >= m_fY + static_cast<float>(m_iVisibleRows))
            m_uAnimState = 2, m_fFrom = m_fY, m_fTo = fRow - static_cast<float>(m_iVisibleRows) + 1.0f;
        m_uAnimStartMs = Tolva_Timers::GetMilliSecondsSinceStart();
    }
    // States 3 and 4 move the column offset, 1 and 2 the row offset; Animate writes straight into
    // the one picked here.
    if (m_uAnimState != 0 && Animate(m_uAnimStartMs, m_fFrom, m_fTo, m_uAnimState >= 3 ? m_fX : m_fY))
    {
        m_uAnimState = 0;
        rxView.m_bLayoutDirty = false;
        Place();
        return;
    }
    Place();
}

void Tolva_GUIMenu_Widget_ListView_Grid::Place() const
{
    unsigned int const uMade = m_pxView->GetMadeItemCount();
    Tolva_Bounding_Rectangle const xWorld = m_pxView->GetScaledWorldBounds();
    // If any of the three settings gives no usable cells, the sizes become 0 without a division
    // and every item is hidden.
    bool const bCells = m_iVisibleColumns > 0 && m_iVisibleRows > 0 && m_iColumns != 0;
    float const fWidth = bCells ? std::fabs(xWorld.x1 - xWorld.x0) / static_cast<float>(m_iVisibleColumns) : 0.0f;
    float const fHeight = bCells ? std::fabs(xWorld.y1 - xWorld.y0) / static_cast<float>(m_iVisibleRows) : 0.0f;
    float const fFirstColumn = std::floor(m_fX);
    float const fFirstRow = std::floor(m_fY);
    // The window grows by one column or row on the side coming in. As there is one state for both
    // axes, at most one of these four limits is widened at a time.
    float const fColumnLow = fFirstColumn - (m_uAnimState == 3 ? 1.0f : 0.0f);
    float const fColumnHigh = fFirstColumn + static_cast<float>(m_iVisibleColumns) + (m_uAnimState == 4 ? 1.0f : 0.0f);
    float const fRowLow = fFirstRow - (m_uAnimState == 1 ? 1.0f : 0.0f);
    float const fRowHigh = fFirstRow + static_cast<float>(m_iVisibleRows) + (m_uAnimState == 2 ? 1.0f : 0.0f);
    for (unsigned int u = 0; u < uMade; ++u)
    {
        int iColumn = 0;
        int iRow = 0;
        GetCell(static_cast<int>(u), iColumn, iRow);
        float const c = static_cast<float>(iColumn);
        float const r = static_cast<float>(iRow);
        bool const bShown = bCells && c >= fColumnLow && c < fColumnHigh && r >= fRowLow && r < fRowHigh;
        float const fX0 = xWorld.x0 + (c - m_fX) * fWidth;
        float const fY0 = xWorld.y0 + (r - m_fY) * fHeight;
        PlaceItem(u, bShown, Tolva_Bounding_Rectangle(fX0, fY0, fX0 + fWidth, fY0 + fHeight));
    }
}

// ---------------------------------------------------------------- the view

Tolva_GUIMenu_Widget_ListView::Tolva_GUIMenu_Widget_ListView()
    : Tolva_GUIMenu_Widget_Base(kuType), m_pxLayout(CreateViewInstance(this, Tolva_GUIMenu_Widget_ListView_Type_Interface::kuTypeList))
{
}

Tolva_GUIMenu_Widget_ListView::~Tolva_GUIMenu_Widget_ListView() = default;

// The layouts just store the view pointer when built, so the view's constructor can call this
// before the view is complete. The view owns the layout; the pointer back owns nothing.
std::unique_ptr<Tolva_GUIMenu_Widget_ListView_Type_Interface> Tolva_GUIMenu_Widget_ListView::CreateViewInstance(Tolva_GUIMenu_Widget_ListView* pxView,
                                                                                                               unsigned int uType)
{
    using Layout = Tolva_GUIMenu_Widget_ListView_Type_Interface;
    switch (uType)
    {
    case Layout::kuTypeList:
        return std::make_unique<Tolva_GUIMenu_Widget_ListView_List>(pxView);
    case Layout::kuTypeDropdown:
        return std::make_unique<Tolva_GUIMenu_Widget_ListView_Dropdown>(pxView);
    case Layout::kuTypeCarousel:
        return std::make_unique<Tolva_GUIMenu_Widget_ListView_Carousel>(pxView);
    case Layout::kuTypeGrid:
        return std::make_unique<Tolva_GUIMenu_Widget_ListView_Grid>(pxView);
    default:
        return nullptr;
    }
}

// Destroys the old layout, so pointers got earlier from GetLayout become invalid, and scroll
// offsets and key repeat start anew.
void Tolva_GUIMenu_Widget_ListView::SetLayout(std::unique_ptr<Tolva_GUIMenu_Widget_ListView_Type_Interface> pxLayout, unsigned int uType)
{
    m_pxLayout = std::move(pxLayout);
    // Kept even when there is no layout, so a record with an unknown type writes back the same
    // number.
    m_uLayoutType = uType;
}

// Just records the number. Copies already made are neither added to nor removed, since CreateItems
// runs when the template is the sole child.
void Tolva_GUIMenu_Widget_ListView::SetItemCount(int iCount)
{
    if (iCount > kiMaxItems)
    {
        Tolva_CommandConsole::Printf("GUIMenu: list view %08X: %d items asked, at most %d kept", GetID(), iCount, kiMaxItems);
        iCount = kiMaxItems;
    }
    m_iItemCount = std::max(iCount, 0);
}

void Tolva_GUIMenu_Widget_ListView::SetPopulationIndexesRecusive(Tolva_GUIMenu_Root* pxObject, unsigned int uIndex)
{
    if (!pxObject)
        return;
    // An object without bindings is passed over, but its children are still visited.
    if (Tolva_GUIMenu_Root::Functions* pxFunctions = pxObject->GetFunctions())
        pxFunctions->uPopulationIndex = pxFunctions->uVisibilityIndex = uIndex;
    for (unsigned int u = 0; u < pxObject->GetNumContainerItems(); ++u)
        SetPopulationIndexesRecusive(pxObject->GetContainerItem(u), uIndex);
}

bool Tolva_GUIMenu_Widget_ListView::ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent, unsigned int uVersion)
{
    if (!Tolva_GUIMenu_Widget_Base::ReadFromChunkStream(rxIn, pxParent, uVersion))
        return false;
    // An older record ends here, and the view keeps the layout and count it had: for a new view, a
    // list with one item.
    if (uVersion < kuFirstItemsVersion)
        return true;
    int iCount = 0;
    unsigned int uLayout = 0;
    // The order of these tests is the order of the fields in the record.
    if (!ReadAllChildObjects(rxIn, this) || !rxIn.Read(iCount) || !rxIn.Read(uLayout))
    {
        Tolva_CommandConsole::Printf("GUIMenu: list view %08X: record cut short", GetID());
        return false;
    }
    SetItemCount(iCount);
    // The layout must exist before the rest is read, because its type decides which fields follow.
    // An unknown type leaves no layout, reads nothing more and still counts as success.
    SetLayout(CreateViewInstance(this, uLayout), uLayout);
    if (m_pxLayout && !m_pxLayout->ReadFromChunkStream(rxIn, this, uVersion))
    {
        Tolva_CommandConsole::Printf("GUIMenu: list view %08X: layout %u cut short", GetID(), uLayout);
        return false;
    }
    return true;
}

void Tolva_GUIMenu_Widget_ListView::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const
{
    Tolva_GUIMenu_Widget_Base::WriteToChunkStream(rxStream, szName);
    WriteAllChildObjects(rxStream);
    // The layout type goes before the layout's own fields, as the reader needs it to build the
    // layout that reads them.
    rxStream << m_iItemCount << m_uLayoutType;
    if (m_pxLayout)
        m_pxLayout->WriteToChunkStream(rxStream);
}

void Tolva_GUIMenu_Widget_ListView::Copy(Tolva_GUIMenu_Root const* pxSource)
{
    Tolva_GUIMenu_Widget_Base::Copy(pxSource);
    auto const* pxView = dynamic_cast<Tolva_GUIMenu_Widget_ListView const*>(pxSource);
    // Copying from itself must stop here: SetLayout would destroy the very layout whose settings
    // are to be copied. A source of another widget type gets the base copy alone.
    if (!pxView || pxView == this)
        return;
    SetLayout(CreateViewInstance(this, pxView->m_uLayoutType), pxView->m_uLayoutType);
    if (m_pxLayout)
        m_pxLayout->Copy(pxView->m_pxLayout.get());
    m_iItemCount = pxView->m_iItemCount;
}

// Makes one copy of child 0 per item. Item i becomes child i + 1 and carries index i, the
// numbering GetItem relies on.
void Tolva_GUIMenu_Widget_ListView::CreateItems()
{
    Tolva_GUIMenu_Root const* pxTemplate = GetContainerItem(0);
    for (int i = 0; i < m_iItemCount; ++i)
    {
        Tolva_GUIMenu_Root* pxItem = Tolva_GUIMenu_System::CreateCopy(this, pxTemplate, nullptr);
        // A failed copy ends the run early; Place then works with the copies that were made.
        if (!pxItem)
            break;
        pxItem->SetFlags(kuViewItemFlags);
        SetPopulationIndexesRecusive(pxItem, static_cast<unsigned int>(i));
    }
    // Makes the layout place the new items on its next update, with the first one selected, or -1
    // if the count is 0.
    m_bLayoutDirty = true;
    m_iSelected = m_iItemCount > 0 ? 0 : -1;
}

void Tolva_GUIMenu_Widget_ListView::ProcessTriggerEvent(unsigned int uEvent, bool bRecurse)
{
    // The copies are made before the event is passed on, so they receive the very event that
    // created them.
    if (uEvent >= kuViewFirstPageEvent && uEvent <= kuViewLastPageEvent && GetNumContainerItems() == 1)
        CreateItems();
    // The base is told not to recurse, since that would reach the template as well; the loop below
    // starts at child 1 instead.
    Tolva_GUIMenu_Widget_Base::ProcessTriggerEvent(uEvent, false);
    if (bRecurse)
        for (unsigned int u = 1; u < GetNumContainerItems(); ++u)
            GetContainerItem(u)->ProcessTriggerEvent(uEvent, true);
}

void Tolva_GUIMenu_Widget_ListView::Update(float fDeltaTime)
{
    // Stored for HandleInputAutoRepeat, as input calls carry no frame time.
    m_fDeltaTime = fDeltaTime;
    Tolva_GUIMenu_Widget_Base::Update(fDeltaTime);
    // The template is what the items are made from, never shown itself.
    if (Tolva_GUIMenu_Root* pxTemplate = GetContainerItem(0))
        pxTemplate->ChangeFlag(kuFlagHidden, true);
    // While hidden by its conditions the view keeps its dirty flag, so the layout catches up
    // later. A scroll runs on clock time: one hidden for over 500 ms jumps to its end on the next
    // update.
    if (m_pxLayout && !(m_uFlags & kuFlagHiddenByCondition))
        m_pxLayout->Update();
}

void Tolva_GUIMenu_Widget_ListView::Render(unsigned int uFlags)
{
    Tolva_GUIMenu_Widget_Base::Render(uFlags);
    // None of the four layouts overrides Render; the list and grid act through the placing and
    // hiding of items.
    if (m_pxLayout && !(m_uFlags & kuFlagRenderingDisabled))
        m_pxLayout->Render();
}

unsigned int Tolva_GUIMenu_Widget_ListView::ProcessInputActivity(Tolva_GUIMenu_Input const& rxInput)
{
    return m_pxLayout ? m_pxLayout->ProcessInputActivity(rxInput) : 0u;
}

void Tolva_GUIMenu_Widget_ListView::SendViewMessage(unsigned int uKind, unsigned int uValue)
{
    Tolva_GUIMenu_System::DispatchMessage(ListViewNotify::kuTargetExternal, GetID(), uKind, kuType, uValue);
}

bool Tolva_GUIMenu_Widget_ListView::OnInit(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    Tolva_GUIMenu_Widget_Base::OnInit(pxNotify);
    // Asks the outside for this view's data once the base is set up.
    SendViewMessage(ListViewNotify::kuDataRequest, 0);
    return true;
}

bool Tolva_GUIMenu_Widget_ListView::OnDeInit(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    // The selection is sent as unsigned, so no selection (-1) goes out as 0xFFFFFFFF.
    if (m_uFlags & kuViewReportOnDeInit)
        SendViewMessage(ListViewNotify::kuDataChange, static_cast<unsigned int>(m_iSelected));
    return Tolva_GUIMenu_Widget_Base::OnDeInit(pxNotify);
}

bool Tolva_GUIMenu_Widget_ListView::OnDataRequest(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    // A request that carries this view's own ID gets no answer, which keeps the view from replying
    // to itself.
    if (pxNotify && pxNotify->uSenderID != GetID())
        SendViewMessage(ListViewNotify::kuDataChange, static_cast<unsigned int>(m_iSelected));
    return true;
}

bool Tolva_GUIMenu_Widget_ListView::OnClicked(Tolva_Message_GUIMenu_Notify const*)
{
    if (m_uFlags & kuViewReportClicks)
    {
        // The value here is a fixed 0x10, while the other reports of this kind carry the selected
        // index.
        SendViewMessage(ListViewNotify::kuDataChange, 0x10);
        Tolva_GUIMenu_Audio::Play(kuSoundNavigate, this);
    }
    return true;
}

bool Tolva_GUIMenu_Widget_ListView::OnEnable(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    // With no message the value counts as 1.
    EnterEnableState(pxNotify ? pxNotify->uValue : 1u);
    return true;
}
