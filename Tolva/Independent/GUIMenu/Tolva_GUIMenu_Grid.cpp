/*
 * Fills a grid with copies of one template group, selects among them by key or pointer, and
 * scrolls them. BuildTemplateGroups makes the cells once, from the record, the init message or an
 * update, and needs the template set first. Each update then shows the cells whose subtree reports
 * a population result, packs them by column and row and eases them towards the scroll position.
 * Columns and rows count shown cells alone, while m_iSelected indexes the whole cell list. Input
 * and roll messages change the selection through SetSelectionIndex, and the next layout brings it
 * into view.
 */
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Grid.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Audio.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Group.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Input.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Notify.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Path.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cstdio>

namespace Tolva_GUIMenu_Grid_Local
{
namespace
{
constexpr unsigned int kuGridKeyAccept = 0x10;
constexpr unsigned int kuGridKeyBits = 0x7FFF;   // bits 0 to 14
constexpr unsigned int kuGridDirectionBits = 0xF; // up, down, left, right
// The template and the cells hear only the page's transitions and later.
constexpr unsigned int kuGridFirstCellEvent = 17;

// Reads the flag that LayoutTemplateGroups sets from the population result, so all numbering by
// column and row is as fresh as the last layout.
bool IsShown(Tolva_GUIMenu_Root const* pxCell) { return !(pxCell->GetFlags() & Tolva_GUIMenu_Root::kuFlagRenderingDisabled); }

// Gives a cell's whole subtree the same index. An object without functions is passed over, but its
// children are still visited.
void SetCellIndex(Tolva_GUIMenu_Root& rxObject, unsigned int uIndex)
{
    if (Tolva_GUIMenu_Root::Functions* pxFunctions = rxObject.GetFunctions())
        pxFunctions->uPopulationIndex = pxFunctions->uVisibilityIndex = uIndex;
    for (unsigned int u = 0; u < rxObject.GetNumContainerItems(); ++u)
        SetCellIndex(*rxObject.GetContainerItem(u), uIndex);
}

Tolva_GUIMenu_Element_Path* AsPath(Tolva_GUIMenu_Root* pxObject)
{
    return pxObject && pxObject->GetType() == Tolva_GUIMenu_Element_Path::kuType ? static_cast<Tolva_GUIMenu_Element_Path*>(pxObject)
                                                                                  : nullptr;
}

Tolva_Bounding_Rectangle Moved(Tolva_Bounding_Rectangle xRect, Tolva_Vector_2 const& rxBy)
{
    xRect.x0 += rxBy.x;
    xRect.x1 += rxBy.x;
    xRect.y0 += rxBy.y;
    xRect.y1 += rxBy.y;
    return xRect;
}

// How far a value moves to bring [fLo, fHi] into [0, fSize] over an
// overflow (none without one: never a division by it).
float ScrollChange(float fLo, float fHi, float fSize, float fOverflow)
{
    if (fOverflow <= 0.0f)
        return 0.0f;
    // The low edge is tested first, so a range larger than the view lines up by its start. In a
    // view of 200 with an overflow of 300, a cell at 180 to 260 sticks out by 60 and gives 0.2;
    // one starting at -30 gives -0.1.
    if (fLo < 0.0f)
        return fLo / fOverflow;
    if (fHi > fSize)
        return (fHi - fSize) / fOverflow;
    return 0.0f;
}
} // namespace
} // namespace Tolva_GUIMenu_Grid_Local

using namespace Tolva_GUIMenu_Grid_Local;

Tolva_GUIMenu_Widget_Grid::~Tolva_GUIMenu_Widget_Grid() = default;

// ---------------------------------------------------------------- cells

void Tolva_GUIMenu_Widget_Grid::SetColumnsAndRows(unsigned int uColumns, unsigned int uRows)
{
    if (uColumns == 0 || uRows == 0)
        Tolva_CommandConsole::Printf("GUIMenu: grid %08X: %u columns and %u rows; at least 1 of each is used", GetID(), uColumns, uRows);
    // The column count is a divisor in the layout and in CalcValidColumnRowFromIndex, so 0 must
    // not be stored. Cells already built keep their number: a new count needs DeleteTemplateGroups
    // before the next build.
    m_uColumns = std::max(uColumns, 1u);
    m_uRows = std::max(uRows, 1u);
}

unsigned int Tolva_GUIMenu_Widget_Grid::GetNumItems() const
{
    // Multiplied in 64 bits, as 65536 by 65536 would wrap to 0 in 32. A maximum of 0 or less sets
    // no limit, and its sign is tested before the cast so that a negative value does not turn into
    // a huge one. A 4 by 3 grid with a maximum of 10 has 10 items.
    unsigned long long const uAll = static_cast<unsigned long long>(m_uColumns) * m_uRows;
    unsigned long long const uCount = m_iMaxItems > 0 && static_cast<unsigned long long>(m_iMaxItems) < uAll ? m_iMaxItems : uAll;
    return static_cast<unsigned int>(std::min<unsigned long long>(uCount, kuMaxCells));
}

bool Tolva_GUIMenu_Widget_Grid::IsIndexValid(int iIndex) const
{
    // The cell itself is looked up as well as the count, because a build that stops early leaves
    // fewer cells than GetNumItems answers.
    return iIndex >= 0 && static_cast<unsigned int>(iIndex) < GetNumItems() && GetGroupFromIndex(iIndex) &&
           IsShown(GetGroupFromIndex(iIndex));
}

// Any index outside the built cells gives null. Callers rely on this for -1, the value for no
// selection.
Tolva_GUIMenu_Widget_Group* Tolva_GUIMenu_Widget_Grid::GetGroupFromIndex(int iIndex) const
{
    return iIndex >= 0 && static_cast<size_t>(iIndex) < m_apxCells.size() ? m_apxCells[static_cast<size_t>(iIndex)] : nullptr;
}

// Null takes the template away but keeps the last cell rectangle. The rectangle supplies the first
// cell's place and the size of every cell in the layout, and the flag is what ReadFromChunkStream
// looks for when it picks the template.
void Tolva_GUIMenu_Widget_Grid::SetTemplateGroup(Tolva_GUIMenu_Widget_Group* pxGroup)
{
    m_pxTemplate = pxGroup;
    if (!pxGroup)
        return;
    pxGroup->m_bTemplate = true;
    m_xCellRect = pxGroup->GetUnscaledLocalBounds();
}

// Copies one object and then, by recursion, everything below it. When an object can't be created
// its subtree is left out, and the callers go on with its siblings because they ignore the answer.
Tolva_GUIMenu_Root* Tolva_GUIMenu_Widget_Grid::CopyTemplateObject(Tolva_GUIMenu_Root* pxParent, Tolva_GUIMenu_Root const* pxSource,
                                                                   unsigned int uIndex)
{
    Tolva_GUIMenu_Root* pxCopy = Tolva_GUIMenu_System::Create(pxSource->GetType(), pxSource->GetUnscaledLocalBounds(), false);
    if (!pxCopy)
        return nullptr;
    pxCopy->SetNameHash(pxSource->GetNameHash());
    pxParent->AddToThisContainer(pxCopy);
    pxCopy->GenerateHashID();
    // A progress bar's copy takes its overlay slots too.
    pxCopy->Copy(pxSource);
    for (unsigned int u = 0; u < pxSource->GetNumContainerItems(); ++u)
        CopyTemplateObject(pxCopy, pxSource->GetContainerItem(u), uIndex);
    return pxCopy;
}

void Tolva_GUIMenu_Widget_Grid::BuildTemplateGroups()
{
    // Called from three places, so m_bBuilt makes the repeats harmless. Without a template nothing
    // is marked as built, and the next update tries again.
    if (!m_pxTemplate || m_bBuilt)
        return;
    m_iSelected = m_iSelectedColumn = m_iSelectedRow = -1;
    m_iRememberedColumn = m_iRememberedRow = -1;
    // The number asked for is worked out again without the cap, since GetNumItems already hides
    // the excess that the message reports.
    unsigned long long const uAsked = m_iMaxItems > 0 ? std::min<unsigned long long>(static_cast<unsigned long long>(m_iMaxItems),
                                                                                       1ull * m_uColumns * m_uRows)
                                                       : 1ull * m_uColumns * m_uRows;
    if (uAsked > kuMaxCells)
        Tolva_CommandConsole::Printf("GUIMenu: grid %08X: %llu cells asked, at most %u made", GetID(), uAsked, kuMaxCells);
    unsigned int const uCount = GetNumItems();
    // The cells go in right behind the template, in index order: with the template at 2, cell 0
    // lands at 3 and cell 1 at 4. This keeps them at the template's place among the grid's other
    // children, which Render draws in order.
    unsigned int uTemplateAt = 0;
    while (uTemplateAt < GetNumContainerItems() && GetContainerItem(uTemplateAt) != m_pxTemplate)
        ++uTemplateAt;
    m_apxCells.reserve(uCount);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        auto* pxCell = static_cast<Tolva_GUIMenu_Widget_Group*>(
            Tolva_GUIMenu_System::Create(Tolva_GUIMenu_Widget_Group::kuType, m_pxTemplate->GetUnscaledLocalBounds(), false));
        // A failed creation ends the loop but not the build: the cells made so far stay in use,
        // with no gap in their indices.
        if (!pxCell)
            break;
        char szName[24];
        // Names count from 1 while cell indices count from 0. Copy depends on these names to find
        // the cells that came over from another grid.
        std::snprintf(szName, sizeof(szName), "Group %u", u + 1);
        pxCell->SetName(szName);
        pxCell->GenerateHashID();
        pxCell->Copy(m_pxTemplate);
        for (unsigned int uChild = 0; uChild < m_pxTemplate->GetNumContainerItems(); ++uChild)
            CopyTemplateObject(pxCell, m_pxTemplate->GetContainerItem(uChild), u);
        // Comes after the children are copied, so that everything inside the cell gets the index.
        SetCellIndex(*pxCell, u);
        AddToThisContainer(pxCell);
        MoveItemToIndex(pxCell, uTemplateAt + 1 + u);
        m_apxCells.push_back(pxCell);
    }
    // The same cells in address order, for the binary search in IsCell. The two lists must change
    // together.
    m_apxCellsByAddress.assign(m_apxCells.begin(), m_apxCells.end());
    std::sort(m_apxCellsByAddress.begin(), m_apxCellsByAddress.end());
    m_pxTemplate->SetRenderingDisabledFlag(true, true);
    m_bBuilt = true;
}

// Undoes the build and shows the template again, so the next update can build with new settings.
// The template itself and its rectangle stay.
void Tolva_GUIMenu_Widget_Grid::DeleteTemplateGroups()
{
    std::vector<Tolva_GUIMenu_Widget_Group*> apxCells;
    // Emptied before the removals, so no list names a cell that is being deleted. The root's
    // removal is called directly, past this class's own, which would search the lists for each
    // cell. A cell is deleted only if it really left the container.
    apxCells.swap(m_apxCells);
    m_apxCellsByAddress.clear();
    for (Tolva_GUIMenu_Widget_Group* pxCell : apxCells)
        if (Tolva_GUIMenu_Root::RemoveFromThisContainer(pxCell))
            delete pxCell;
    m_iSelected = m_iSelectedColumn = m_iSelectedRow = -1;
    m_bBuilt = false;
    if (m_pxTemplate)
        m_pxTemplate->SetRenderingDisabledFlag(false, true);
}

bool Tolva_GUIMenu_Widget_Grid::IsCell(Tolva_GUIMenu_Root const* pxObject) const
{
    // Only addresses are compared and nothing is read through the pointer, so null simply answers
    // false.
    return std::binary_search(m_apxCellsByAddress.begin(), m_apxCellsByAddress.end(), pxObject);
}

bool Tolva_GUIMenu_Widget_Grid::IsCreatedFromTemplate(Tolva_GUIMenu_Root const* pxObject) const
{
    // Climbs the parents until it meets a cell or the grid, so an object deep inside a cell counts
    // as created from the template, and the grid itself does not.
    for (; pxObject && pxObject != this; pxObject = pxObject->GetParent())
        if (IsCell(pxObject))
            return true;
    return false;
}

bool Tolva_GUIMenu_Widget_Grid::IsTemplateOrCreatedFromTemplate(Tolva_GUIMenu_Root const* pxObject) const
{
    for (Tolva_GUIMenu_Root const* px = pxObject; px && px != this; px = px->GetParent())
        if (px == m_pxTemplate)
            return true;
    return IsCreatedFromTemplate(pxObject);
}

// One object with a result anywhere in the subtree is enough. LayoutTemplateGroups asks this for
// each cell and hides those that answer false.
bool Tolva_GUIMenu_Widget_Grid::GetPopulationResult(Tolva_GUIMenu_Root const* pxObject)
{
    if (!pxObject)
        return false;
    if (Tolva_GUIMenu_Root::Functions const* pxFunctions = pxObject->GetFunctions(); pxFunctions && pxFunctions->bPopulationResult)
        return true;
    for (unsigned int u = 0; u < pxObject->GetNumContainerItems(); ++u)
        if (GetPopulationResult(pxObject->GetContainerItem(u)))
            return true;
    return false;
}

// ---------------------------------------------------------------- numbering

int Tolva_GUIMenu_Widget_Grid::CalcIndexFromColumnRow(int iColumn, int iRow) const
{
    if (iColumn < 0 || iRow < 0 || static_cast<unsigned int>(iColumn) >= m_uColumns)
        return -1;
    // Shown cells alone are counted. With 3 columns and cell 1 hidden, column 1 of row 0 is the
    // second shown cell, index 2. The row has no upper test, because a place past the last shown
    // cell ends the loop and gives -1.
    unsigned long long const uWanted = static_cast<unsigned long long>(iRow) * m_uColumns + static_cast<unsigned int>(iColumn);
    unsigned long long k = 0;
    for (size_t u = 0; u < m_apxCells.size(); ++u)
        if (IsShown(m_apxCells[u]) && k++ == uWanted)
            return static_cast<int>(u);
    return -1;
}

// The reverse of CalcIndexFromColumnRow: it counts the shown cells before this one. With 3 columns
// and cell 1 hidden, index 2 has one before it and gives column 1, row 0. When the answer is false
// both outputs are left as they were.
bool Tolva_GUIMenu_Widget_Grid::CalcValidColumnRowFromIndex(int iIndex, int& riColumn, int& riRow) const
{
    Tolva_GUIMenu_Widget_Group const* pxCell = GetGroupFromIndex(iIndex);
    if (!pxCell || !IsShown(pxCell))
        return false;
    unsigned int k = 0;
    for (int i = 0; i < iIndex; ++i)
        k += IsShown(m_apxCells[static_cast<size_t>(i)]) ? 1u : 0u;
    riColumn = static_cast<int>(k % m_uColumns);
    riRow = static_cast<int>(k / m_uColumns);
    return true;
}

// ---------------------------------------------------------------- selection

void Tolva_GUIMenu_Widget_Grid::SetSelectionIndex(int iIndex)
{
    if (Tolva_GUIMenu_Widget_Group* pxOld = GetGroupFromIndex(m_iSelected))
        pxOld->EnterState(eSTATE_ROLL_OFF);
    // Column and row are cleared before the lookup below, which leaves them alone for a hidden
    // cell. They therefore stay at -1 unless the cell is shown, and -1 as the index clears the
    // selection altogether.
    m_iSelected = iIndex;
    m_iSelectedColumn = m_iSelectedRow = -1;
    if (Tolva_GUIMenu_Widget_Group* pxNew = GetGroupFromIndex(iIndex))
    {
        pxNew->EnterState(eSTATE_ROLL_ON);
        CalcValidColumnRowFromIndex(iIndex, m_iSelectedColumn, m_iSelectedRow);
        // Only a request: the scrolling is done in the next LayoutTemplateGroups, once the cells
        // have their places.
        m_bForceVisible = true;
    }
}

bool Tolva_GUIMenu_Widget_Grid::HasExit(unsigned int uExit) const
{
    // An exit that names the grid itself counts as none, so the selection wraps round on that side
    // instead of leaving.
    unsigned int const uID = GetStoredNavExitID(uExit);
    return uID != 0 && uID != GetID();
}

// Answers false when no direction is pressed or when the move leaves through an exit;
// ProcessInputActivity then tries the navigation exits. True means the grid used the press, even
// if the selection stayed where it was.
bool Tolva_GUIMenu_Widget_Grid::ProcessCellSelection(unsigned int uBits)
{
    if (!(uBits & kuGridDirectionBits))
        return false;
    // Opposite directions cancel out, and two different axes give a diagonal step.
    int const iRowStep = ((uBits & 0x2) ? 1 : 0) - ((uBits & 0x1) ? 1 : 0);
    int const iColumnStep = ((uBits & 0x8) ? 1 : 0) - ((uBits & 0x4) ? 1 : 0);
    int const iRows = static_cast<int>(m_uRows);
    int const iColumns = static_cast<int>(m_uColumns);
    // The search runs on copies, so leaving through an exit keeps the selection as it was.
    int iRow = m_iSelectedRow;
    int iColumn = m_iSelectedColumn;
    int iFound = -1;
    // At most one try per cell, whatever the steps.
    for (size_t uTry = 0; uTry < m_apxCells.size() && iFound < 0; ++uTry)
    {
        iRow += iRowStep;
        iColumn += iColumnStep;
        if (iRow < 0)
        {
            if (HasExit(eEXIT_UP))
                return false;
            iRow = iRows - 1;
        }
        else if (iRow >= iRows)
        {
            if (HasExit(eEXIT_DOWN))
                return false;
            iRow = 0;
        }
        if (iColumn < 0)
        {
            if (HasExit(eEXIT_LEFT))
                return false;
            iColumn = iColumns - 1;
        }
        else if (iColumn >= iColumns)
        {
            if (HasExit(eEXIT_RIGHT))
                return false;
            iColumn = 0;
        }
        // An empty place gives -1 and the search takes another step the same way. In a 3 by 3 grid
        // with 7 shown cells, moving down from column 2, row 1 finds nothing in row 2 and, without
        // an exit below, wraps to row 0.
        iFound = CalcIndexFromColumnRow(iColumn, iRow);
    }
    if (iFound < 0 || !IsShown(m_apxCells[static_cast<size_t>(iFound)]))
        SetSelectionIndex(-1);
    else if (iFound != m_iSelected)
    {
        Tolva_GUIMenu_Audio::Play(kuSoundKeySelect, this);
        SetSelectionIndex(iFound);
    }
    return true;
}

void Tolva_GUIMenu_Widget_Grid::MakeBestSelection(unsigned int uBits)
{
    // Focus returns to the remembered row or column on the side it came in by. Moving up into 4
    // rows starts at row 4, outside the grid, and the step in ProcessCellSelection brings it to
    // row 3 in the remembered column.
    if (m_iRememberedColumn >= 0 && m_iRememberedRow >= 0)
    {
        m_iSelectedColumn = m_iRememberedColumn;
        m_iSelectedRow = m_iRememberedRow;
        // Just outside the side the focus came from.
        if (uBits & 0x1)
            m_iSelectedRow = static_cast<int>(m_uRows);
        else if (uBits & 0x2)
            m_iSelectedRow = -1;
        else if (uBits & 0x4)
            m_iSelectedColumn = static_cast<int>(m_uColumns);
        else if (uBits & 0x8)
            m_iSelectedColumn = -1;
        ProcessCellSelection(uBits);
    }
    // Reached with nothing remembered, no direction given or no cell found. The first shown cell
    // is taken, and a selection that was kept is left alone.
    if (m_iSelected < 0)
        if (int const iFirst = CalcIndexFromColumnRow(0, 0); iFirst >= 0)
            SetSelectionIndex(iFirst);
}

// ---------------------------------------------------------------- layout

void Tolva_GUIMenu_Widget_Grid::SetScrollValues(float fHorizontal, float fVertical)
{
    m_fHorizontalScroll = std::clamp(fHorizontal, 0.0f, 1.0f);
    m_fVerticalScroll = std::clamp(fVertical, 0.0f, 1.0f);
    // The bars must take the new value too: when the grid follows them, LayoutTemplateGroups reads
    // the scroll back from them and would otherwise undo the change.
    if (m_pxHorizontalBar)
        m_pxHorizontalBar->SetCurrentPathValue(m_fHorizontalScroll);
    if (m_pxVerticalBar)
        m_pxVerticalBar->SetCurrentPathValue(m_fVerticalScroll);
}

void Tolva_GUIMenu_Widget_Grid::ForceSelectionIntoView()
{
    // Cleared before the cell is looked up, so a request without a selected cell is dropped and
    // not carried along.
    m_bForceVisible = false;
    Tolva_GUIMenu_Widget_Group const* pxCell = GetGroupFromIndex(m_iSelected);
    if (!pxCell)
        return;
    // The cell's bounds hold the offset of the moment, so this moves them to where the cell will
    // stand once the easing is done. A cell now at 260 with offset -40 and target -100 is judged
    // at 200.
    Tolva_Bounding_Rectangle const xCell = Moved(pxCell->GetUnscaledLocalBounds(), m_xOriginTarget - m_xOriginOffset);
    Tolva_Bounding_Rectangle const& rxGrid = GetUnscaledLocalBounds();
    float const fWidth = rxGrid.GetWidth();
    float const fHeight = rxGrid.GetHeight();
    float const fHorizontal =
        m_fHorizontalScroll + ScrollChange(xCell.x0, xCell.x1, fWidth, m_xCellUnion.GetWidth() - fWidth);
    float const fVertical = m_fVerticalScroll + ScrollChange(xCell.y0, xCell.y1, fHeight, m_xCellUnion.GetHeight() - fHeight);
    SetScrollValues(fHorizontal, fVertical);
}

void Tolva_GUIMenu_Widget_Grid::LayoutTemplateGroups()
{
    if (m_apxCells.empty())
        return;
    float const fCellWidth = m_xCellRect.GetWidth();
    float const fCellHeight = m_xCellRect.GetHeight();
    bool bAny = false;
    unsigned int k = 0;
    for (Tolva_GUIMenu_Widget_Group* pxCell : m_apxCells)
    {
        // Decided afresh each time, before the numbering, because k counts shown cells only and a
        // hidden one must leave no gap.
        pxCell->SetRenderingDisabledFlag(!GetPopulationResult(pxCell), false);
        if (!IsShown(pxCell))
            continue;
        float const fColumn = static_cast<float>(k % m_uColumns);
        float const fRow = static_cast<float>(k / m_uColumns);
        // The stagger works across the axes: its x shifts each further row sideways and its y
        // shifts each further column down. With an origin of 0, cells 100 wide and a stagger x of
        // 20, column 2 of row 1 starts at 220.
        float const fX = m_xCellRect.x0 + fColumn * fCellWidth + m_xStagger.x * fRow;
        float const fY = m_xCellRect.y0 + fRow * fCellHeight + m_xStagger.y * fColumn;
        // Placed where the view stands now; moved with it below.
        Tolva_Bounding_Rectangle const xPlaced(fX, fY, fX + fCellWidth, fY + fCellHeight);
        pxCell->SetUnscaledLocalBounds(Moved(xPlaced, m_xOriginOffset));
        // The union takes the places without the scroll offset, so the overflow worked out from it
        // does not change while the view moves.
        m_xCellUnion = bAny ? Tolva_Bounding_Rectangle(std::min(m_xCellUnion.x0, xPlaced.x0), std::min(m_xCellUnion.y0, xPlaced.y0),
                                                       std::max(m_xCellUnion.x1, xPlaced.x1), std::max(m_xCellUnion.y1, xPlaced.y1))
                            : xPlaced;
        bAny = true;
        ++k;
    }
    if (!bAny)
        m_xCellUnion = Tolva_Bounding_Rectangle();
    // Has to stand between the union and the target: it needs this frame's overflow, and the
    // target must be built from the scroll values it sets.
    if (m_bForceVisible)
        ForceSelectionIntoView();
    Tolva_Bounding_Rectangle const& rxGrid = GetUnscaledLocalBounds();
    if (m_bFollowScrollBars)
    {
        if (m_pxHorizontalBar)
            m_fHorizontalScroll = m_pxHorizontalBar->GetCurrentPathValue();
        if (m_pxVerticalBar)
            m_fVerticalScroll = m_pxVerticalBar->GetCurrentPathValue();
        // A scroll of 1 brings the far edge of the cells to the edge of the grid. With cells
        // reaching to 500 in a grid 200 wide, a scroll of 0.5 gives -150. Cells that fit give 0
        // and do not move.
        m_xOriginTarget = Tolva_Vector_2(-m_fHorizontalScroll * std::max(0.0f, m_xCellUnion.x1 - rxGrid.GetWidth()),
                                         -m_fVerticalScroll * std::max(0.0f, m_xCellUnion.y1 - rxGrid.GetHeight()));
    }
    else
        m_xOriginTarget = Tolva_Vector_2();
    // A share of the way each frame, whatever the frame's length.
    Tolva_Vector_2 const xStep = (m_xOriginTarget - m_xOriginOffset) * kfEasing;
    m_xOriginOffset = m_xOriginOffset + xStep;
    // On screen the cells follow the grid's world rectangle at its scale.
    Tolva_Bounding_Rectangle const xWorld = GetScaledWorldBounds();
    // World size over local size, or 1 for a grid without extent, which avoids a division by zero.
    float const fScaleX = rxGrid.GetWidth() > 0.0f ? xWorld.GetWidth() / rxGrid.GetWidth() : 1.0f;
    float const fScaleY = rxGrid.GetHeight() > 0.0f ? xWorld.GetHeight() / rxGrid.GetHeight() : 1.0f;
    for (Tolva_GUIMenu_Widget_Group* pxCell : m_apxCells)
    {
        if (!IsShown(pxCell))
            continue;
        // Only this frame's step is added, since the loop above already placed the cell with the
        // old offset.
        Tolva_Bounding_Rectangle const xLocal = Moved(pxCell->GetUnscaledLocalBounds(), xStep);
        pxCell->SetUnscaledLocalBounds(xLocal);
        Tolva_Bounding_Rectangle const xCellWorld = pxCell->GetScaledWorldBounds();
        // Translate takes a distance, so the cell's present world corner is subtracted from the
        // wanted one. With the grid at 100, a scale of 2 and a local x of 30 the cell belongs at
        // 160; standing at 150, it moves by 10.
        pxCell->Translate(Tolva_Vector_2(xWorld.x0 + xLocal.x0 * fScaleX - xCellWorld.x0, xWorld.y0 + xLocal.y0 * fScaleY - xCellWorld.y0));
    }
}

// ---------------------------------------------------------------- frame

void Tolva_GUIMenu_Widget_Grid::Render(unsigned int uFlags)
{
    if (m_uFlags & kuFlagRenderingDisabled)
        return;
    for (unsigned int u = 0; u < GetNumContainerItems(); ++u)
    {
        Tolva_GUIMenu_Root* pxChild = m_apxChildren[u];
        // A widget is drawn with its own state bits, so one cell can look highlighted while the
        // others do not. Other children take the grid's state.
        auto const* pxWidget = pxChild->IsWidget() ? dynamic_cast<Tolva_GUIMenu_Widget_Base const*>(pxChild) : nullptr;
        pxChild->Render(uFlags | (pxWidget ? pxWidget->m_uState : m_uState));
    }
}

void Tolva_GUIMenu_Widget_Grid::Update(float fDeltaTime)
{
    if (!FindOwnerPage())
        return;
    // Built before the base update and the layout, so new cells take part in the same frame.
    // Without an owner page none of this runs.
    BuildTemplateGroups();
    Tolva_GUIMenu_Root::Update(fDeltaTime);
    if (m_uFlags & kuFlagHiddenByCondition)
        return;
    LayoutTemplateGroups();
    FollowUpState();
}

void Tolva_GUIMenu_Widget_Grid::FollowUpState()
{
    if (m_uState == eSTATE_CLICKED || m_uState == eSTATE_ROLL_ON)
        EnterState(eSTATE_HIGHLIGHTED);
    else if (m_uState == eSTATE_ROLL_OFF)
        EnterState(eSTATE_DEFAULT);
    // Tested after the change above, so a grid that was just rolled on but can't be selected hands
    // the highlight on in the same call.
    if (m_uState == eSTATE_HIGHLIGHTED && !IsSelectable())
        PassHighlightToFirstExit();
}

void Tolva_GUIMenu_Widget_Grid::UpdateScrollbar(Tolva_GUIMenu_Element_Path* pxBar, Tolva_Vector_2 const& rxPosition)
{
    if (!pxBar)
        return;
    // The grab offset keeps the grip from jumping to the pointer. A grip at 0.40 taken hold of at
    // 0.37 has an offset of 0.03, so a pointer at 0.57 sets 0.60. The clamp comes last because the
    // offset can push the sum past either end.
    float const fValue = std::clamp(pxBar->GetPathValueNearestPosition(rxPosition, true) + m_fGrabOffset, 0.0f, 1.0f);
    pxBar->SetCurrentPathValue(fValue);
    (pxBar == m_pxVerticalBar ? m_fVerticalScroll : m_fHorizontalScroll) = fValue;
}

void Tolva_GUIMenu_Widget_Grid::DoClickActions(unsigned int uBits)
{
    unsigned int const uKey = (uBits & Tolva_GUIMenu_Input::kuActionClick) ? kuGridKeyAccept : uBits;
    m_xButtonSettings.Execute(uKey, m_iSelected, true, this);
}

// Works in a fixed order: scroll bar, keys, pointer, then the actions, so that a click acts on the
// cell the pointer has just selected. The answer holds the bits that were used.
unsigned int Tolva_GUIMenu_Widget_Grid::ProcessInputActivity(Tolva_GUIMenu_Input const& rxInput)
{
    if (m_uFlags & kuFlagHiddenByCondition)
        return 0;
    unsigned int const uButtons = rxInput.uButtons;
    bool const bClickBit = rxInput.bPointerMode && (uButtons & Tolva_GUIMenu_Input::kuActionClick);
    if (bClickBit)
    {
        Tolva_GUIMenu_Element_Path* pxBar = m_pxVerticalBar && m_pxVerticalBar->ContainsPos(rxInput.xPosition) ? m_pxVerticalBar
                                            : m_pxHorizontalBar && m_pxHorizontalBar->ContainsPos(rxInput.xPosition)
                                                ? m_pxHorizontalBar
                                                : nullptr;
        if (pxBar)
        {
            m_pxDraggedBar = pxBar;
            // With the pointer on the bar but on none of its children, the offset stays 0 and the
            // bar's value goes straight to the pointer.
            m_fGrabOffset = 0.0f;
            for (unsigned int u = 0; u < pxBar->GetNumContainerItems(); ++u)
                if (pxBar->GetContainerItem(u)->ContainsPos(rxInput.xPosition))
                {
                    m_fGrabOffset = pxBar->GetCurrentPathValue() - pxBar->GetPathValueNearestPosition(rxInput.xPosition, true);
                    break;
                }
        }
    }
    // A drag lasts while the button is held, even if the pointer leaves the bar. Letting go or
    // leaving pointer mode ends it.
    if (m_pxDraggedBar && rxInput.bPointerMode && (bClickBit || rxInput.bHeld))
        UpdateScrollbar(m_pxDraggedBar, rxInput.xPosition);
    else
        m_pxDraggedBar = nullptr;

    unsigned int uAnswer = 0;
    unsigned int uPressed = 0;
    // Moves inside the grid come first, then exits to other widgets. Other buttons are looked at
    // only if neither used the press, so a button pressed together with a successful move is not
    // acted on.
    if (ProcessCellSelection(uButtons))
        uAnswer = uButtons & kuGridDirectionBits;
    else if (unsigned int const uMoved = ProcessNavigationInput(uButtons))
        uAnswer = uMoved;
    else if (unsigned int const uHandled = uButtons & kuGridKeyBits)
    {
        uAnswer = uHandled;
        // The highest of them is the control pressed.
        uPressed = 1u << (31 - __builtin_clz(uHandled));
    }

    bool bClicked = false;
    if (rxInput.bPointerMode && ContainsPos(rxInput.xPosition))
    {
        for (size_t u = 0; u < m_apxCells.size(); ++u)
        {
            if (!IsShown(m_apxCells[u]) || !m_apxCells[u]->ContainsPos(rxInput.xPosition))
                continue;
            // Selecting only on a change keeps the sound and the roll states from repeating while
            // the pointer rests on a cell.
            if (static_cast<int>(u) != m_iSelected)
            {
                Tolva_GUIMenu_Audio::Play(kuSoundPointerSelect, this);
                SetSelectionIndex(static_cast<int>(u));
            }
            break;
        }
        if (bClickBit)
        {
            // A click anywhere inside the grid counts, even between cells; it then acts on the
            // selection as it stands.
            bClicked = true;
            uAnswer |= Tolva_GUIMenu_Input::kuActionClick;
        }
    }
    // A click wins over a key pressed in the same frame, so the settings run once. A grid that
    // can't be selected runs nothing but still answers the bits.
    if ((bClicked || uPressed) && IsSelectable())
        m_xButtonSettings.Execute(bClicked ? kuGridKeyAccept : uPressed, m_iSelected, true, this);
    unsigned int const uKey = bClicked ? kuGridKeyAccept : uPressed;
    // Only a key that has an entry in the button settings closes the page, and the page must allow
    // it.
    if (uKey && m_bBackOutOnKey && m_xButtonSettings.GetButtonSettingsDataFromKeyPress(uKey))
    {
        EnterState(eSTATE_CLICKED);
        Tolva_GUIMenu_Menu_Page* pxPage = FindOwnerPage();
        if (pxPage && pxPage->CanBackOutOfThisMenu())
        {
            pxPage->SetOpenedByBack(true);
            pxPage->BackOut(false, true);
        }
    }
    return uAnswer;
}

void Tolva_GUIMenu_Widget_Grid::ProcessTriggerEvent(unsigned int uEvent, bool bRecurse)
{
    // The root handles the event for the grid alone, because the loop below has to choose which
    // children hear it.
    Tolva_GUIMenu_Root::ProcessTriggerEvent(uEvent, false);
    if (!bRecurse || uEvent == 0)
        return;
    for (unsigned int u = 0; u < GetNumContainerItems(); ++u)
    {
        Tolva_GUIMenu_Root* pxChild = m_apxChildren[u];
        if (uEvent < kuGridFirstCellEvent && IsTemplateOrCreatedFromTemplate(pxChild))
            continue;
        pxChild->ProcessTriggerEvent(uEvent, true);
    }
}

// ---------------------------------------------------------------- messages

bool Tolva_GUIMenu_Widget_Grid::OnInit(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    Tolva_GUIMenu_Widget_Base::OnInit(pxNotify);
    if (!m_bRememberSelection)
        m_iRememberedColumn = m_iRememberedRow = -1;
    BuildTemplateGroups();
    return true;
}

bool Tolva_GUIMenu_Widget_Grid::OnClicked(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    if (!pxNotify || !IsSelectable())
        return false;
    // Reached only when the grid can be selected; otherwise the message is answered as not
    // handled. The value carries the buttons, and DoClickActions turns a pointer click into the
    // accept key.
    DoClickActions(pxNotify->uValue);
    return true;
}

bool Tolva_GUIMenu_Widget_Grid::OnRollIn(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    Tolva_GUIMenu_Widget_Base::OnRollIn(pxNotify);
    EnterState(eSTATE_ROLL_ON);
    // The value carries the direction the focus moved in, which decides the side the selection
    // enters from. Without a message there is no direction.
    MakeBestSelection(pxNotify ? pxNotify->uValue : 0);
    return true;
}

bool Tolva_GUIMenu_Widget_Grid::OnRollOut(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    Tolva_GUIMenu_Widget_Base::OnRollOut(pxNotify);
    EnterState(eSTATE_ROLL_OFF);
    // Must come before the selection is cleared, since SetSelectionIndex(-1) resets the column and
    // row saved here.
    if (m_bRememberSelection)
    {
        m_iRememberedColumn = m_iSelectedColumn;
        m_iRememberedRow = m_iSelectedRow;
    }
    if (!m_bKeepSelectionOnRollOut)
        SetSelectionIndex(-1);
    return true;
}

bool Tolva_GUIMenu_Widget_Grid::OnEnable(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    EnterEnableState(pxNotify ? pxNotify->uValue : 0);
    return true;
}

// ---------------------------------------------------------------- children

bool Tolva_GUIMenu_Widget_Grid::RemoveFromThisContainer(Tolva_GUIMenu_Root* pxObject)
{
    // Every pointer the grid holds to the object is dropped after a successful removal, so none is
    // left if the caller deletes it. A failed removal changes nothing here.
    if (!Tolva_GUIMenu_Widget_Base::RemoveFromThisContainer(pxObject))
        return false;
    if (pxObject == m_pxTemplate)
        m_pxTemplate = nullptr;
    if (pxObject == m_pxHorizontalBar)
        m_pxHorizontalBar = nullptr;
    if (pxObject == m_pxVerticalBar)
        m_pxVerticalBar = nullptr;
    if (pxObject == m_pxDraggedBar)
        m_pxDraggedBar = nullptr;
    auto const xCell = std::find(m_apxCells.begin(), m_apxCells.end(), pxObject);
    if (xCell != m_apxCells.end())
    {
        m_apxCells.erase(xCell);
        // The search lands on the cell itself because both lists hold the same cells. The later
        // cells move down one index, so the selection is cleared rather than left on a neighbour.
        m_apxCellsByAddress.erase(std::lower_bound(m_apxCellsByAddress.begin(), m_apxCellsByAddress.end(), pxObject));
        m_iSelected = m_iSelectedColumn = m_iSelectedRow = -1;
    }
    return true;
}

void Tolva_GUIMenu_Widget_Grid::FindScrollBars()
{
    // An ID of 0 means no bar, and an object that is not a path gives null, so a wrong ID leaves
    // the grid without that bar.
    m_pxHorizontalBar = m_uHorizontalBarID ? AsPath(FindContainerObject(m_uHorizontalBarID)) : nullptr;
    m_pxVerticalBar = m_uVerticalBarID ? AsPath(FindContainerObject(m_uVerticalBarID)) : nullptr;
}

void Tolva_GUIMenu_Widget_Grid::Copy(Tolva_GUIMenu_Root const* pxSource)
{
    Tolva_GUIMenu_Widget_Base::Copy(pxSource);
    auto const* pxGrid = dynamic_cast<Tolva_GUIMenu_Widget_Grid const*>(pxSource);
    // A source that is not a grid gets the base copy only, and copying from itself ends here too.
    if (!pxGrid || pxGrid == this)
        return;
    // The source's cells came over as plain groups: this grid builds its own.
    for (Tolva_GUIMenu_Widget_Group const* pxCell : pxGrid->m_apxCells)
        if (Tolva_GUIMenu_Root* pxCopied = FindContainerItemByLocalNameHash(pxCell->GetNameHash(), false);
            pxCopied && !IsCreatedFromTemplate(pxCopied) && Tolva_GUIMenu_Root::RemoveFromThisContainer(pxCopied))
            delete pxCopied;
    m_uColumns = pxGrid->m_uColumns;
    m_uRows = pxGrid->m_uRows;
    m_iMaxItems = pxGrid->m_iMaxItems;
    m_bKeepSelectionOnRollOut = pxGrid->m_bKeepSelectionOnRollOut;
    m_bRememberSelection = pxGrid->m_bRememberSelection;
    m_bFollowScrollBars = pxGrid->m_bFollowScrollBars;
    m_bBackOutOnKey = pxGrid->m_bBackOutOnKey;
    m_xStagger = pxGrid->m_xStagger;
    m_xButtonSettings.Copy(pxGrid->m_xButtonSettings);
    // The template and the bars: this grid's own children of those names.
    auto const Found = [this](Tolva_GUIMenu_Root const* pxOf, bool bRecursive) {
        return pxOf ? FindContainerItemByLocalNameHash(pxOf->GetNameHash(), bRecursive) : nullptr;
    };
    // The source's pointers name its own children, so they are matched by name hash here: the
    // template among the direct children, the bars at any depth. No cells are built in this call;
    // the init message or an update does that.
    if (pxGrid->m_pxTemplate)
        SetTemplateGroup(dynamic_cast<Tolva_GUIMenu_Widget_Group*>(Found(pxGrid->m_pxTemplate, false)));
    m_pxHorizontalBar = AsPath(Found(pxGrid->m_pxHorizontalBar, true));
    m_pxVerticalBar = AsPath(Found(pxGrid->m_pxVerticalBar, true));
    // The IDs come from the bars found here, not from the source, because they are what this grid
    // writes to its record.
    m_uHorizontalBarID = m_pxHorizontalBar ? m_pxHorizontalBar->GetID() : 0;
    m_uVerticalBarID = m_pxVerticalBar ? m_pxVerticalBar->GetID() : 0;
}

// ---------------------------------------------------------------- records

bool Tolva_GUIMenu_Widget_Grid::ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent, unsigned int uVersion)
{
    // The children are read first, since the template and the scroll bars are looked up among
    // them.
    if (uVersion > kuNewestVersion || !Tolva_GUIMenu_Widget_Base::ReadFromChunkStream(rxIn, pxParent, uVersion) ||
        !ReadAllChildObjects(rxIn, this))
        return false;
    // The cell template: the last group flagged as one, else the last group.
    Tolva_GUIMenu_Widget_Group* pxLast = nullptr;
    Tolva_GUIMenu_Widget_Group* pxLastFlagged = nullptr;
    for (Tolva_GUIMenu_Root* pxChild : m_apxChildren)
        if (pxChild->GetType() == Tolva_GUIMenu_Widget_Group::kuType)
        {
            pxLast = static_cast<Tolva_GUIMenu_Widget_Group*>(pxChild);
            if (pxLast->m_bTemplate)
                pxLastFlagged = pxLast;
        }
    SetTemplateGroup(pxLastFlagged ? pxLastFlagged : pxLast);
    unsigned int uColumns = 0;
    unsigned int uRows = 0;
    if (!rxIn.Read(uColumns) || !rxIn.Read(uRows) || !rxIn.ReadBool(m_bKeepSelectionOnRollOut) || !rxIn.ReadBool(m_bRememberSelection) ||
        !rxIn.Read(m_xStagger.x) || !rxIn.Read(m_xStagger.y) || !rxIn.Read(m_uHorizontalBarID) || !rxIn.Read(m_uVerticalBarID))
        return false;
    // Goes through the setter, so a count of 0 in the data becomes 1 before the bounds are worked
    // out.
    SetColumnsAndRows(uColumns, uRows);
    FindScrollBars();
    Tolva_Bounding_Rectangle xBounds = GetUnscaledLocalBounds();
    // The grid is sized by the template's right and bottom edges, which include its offset: a
    // template from 10 to 110 in 3 columns gives a width of 330.
    xBounds.x1 = xBounds.x0 + static_cast<float>(m_uColumns) * m_xCellRect.x1;
    xBounds.y1 = xBounds.y0 + static_cast<float>(m_uRows) * m_xCellRect.y1;
    SetUnscaledLocalBounds(xBounds);
    // Fields of later versions are read only when the record has them; an older record leaves the
    // members at the values they had.
    if (uVersion >= 1 && (!rxIn.Read(m_iMaxItems) || !rxIn.ReadBool(m_bFollowScrollBars) || !m_xButtonSettings.ReadFromChunkStream(rxIn)))
        return false;
    if (uVersion >= 3 && !rxIn.ReadBool(m_bBackOutOnKey))
        return false;
    // Stands last because the maximum and the column and row counts decide how many cells are
    // made.
    BuildTemplateGroups();
    return true;
}

void Tolva_GUIMenu_Widget_Grid::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const
{
    Tolva_GUIMenu_Widget_Base::WriteToChunkStream(rxStream, szName);
    // Cells are left out, as reading builds them again from the template. The count must equal the
    // records that follow, so it relies on WriteChildRecord adding nothing for a child without a
    // record writer.
    unsigned int uCount = 0;
    for (Tolva_GUIMenu_Root const* pxChild : m_apxChildren)
        uCount += pxChild->HasRecordWriter() && !IsCreatedFromTemplate(pxChild) ? 1u : 0u;
    rxStream << uCount;
    for (Tolva_GUIMenu_Root const* pxChild : m_apxChildren)
        if (!IsCreatedFromTemplate(pxChild))
            pxChild->WriteChildRecord(rxStream);
    // The order is the one ReadFromChunkStream reads, with the fields of all versions, so both
    // have to change together.
    rxStream << m_uColumns << m_uRows << m_bKeepSelectionOnRollOut << m_bRememberSelection << m_xStagger.x << m_xStagger.y
             << m_uHorizontalBarID << m_uVerticalBarID << m_iMaxItems << m_bFollowScrollBars;
    m_xButtonSettings.WriteToChunkStream(rxStream);
    rxStream << m_bBackOutOnKey;
}

void Tolva_GUIMenu_Widget_Grid::WriteObjectRecord(Tolva_Chunk_Stream& rxStream) const { WriteToChunkStream(rxStream, ""); }
