/*
 * Builds and drives a page that shows one category of statistics at a time as a two-column list.
 * SelectCategory clamps the category and has BuildList turn its constant table into rows, with
 * FillColumn fetching the name and formatting the value of each column. The Console commands then
 * read those rows back by index through GetColumn, so text and values are as old as the last
 * build. The rows, their count and the selected category are static and shared by all commands.
 * OnInit has to run before the row commands have rows to answer for, and OnDeInit frees them.
 */
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_CareerStats.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServiceRecord.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServiceRecord_Neighbours.h"

#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cwchar>

namespace ZT_FrontEnd_CareerStats_Local
{
namespace
{
using Stats = ZT_FrontEnd_CareerStats;

ZT_FrontEnd_ServiceRecord_Neighbours& StatsWorld() { return ZT_FrontEnd_ServiceRecord_Neighbours::Get(); }

// The column of a row the row commands answer for; null (nothing printed,
// false) for no row, a row outside the list or an empty column.
Stats::ZT_CareerStatsListBoxEntry const* RowColumn(int iRow, int iColumn, bool bNoArgument, bool bHelp, bool& rbQuiet)
{
    // Tells the two null results apart: a quiet null means the command was only asked for help or
    // had no row, and succeeds, while any other null means there is no such column.
    rbQuiet = bNoArgument || bHelp;
    return rbQuiet ? nullptr : Stats::GetColumn(iRow, iColumn);
}
} // namespace
} // namespace ZT_FrontEnd_CareerStats_Local

// Has to pair entries exactly as BuildList does, because its result sizes the row array. The
// general table gives 1 heading, 5 halves in 3 rows, 1 full, 4 halves in 2 rows and 3 full, so 14
// entries make 10 rows.
int ZT_FrontEnd_CareerStats::CountRows(Table xTable)
{
    int iRows = 0;
    for (unsigned int u = 0; u < xTable.m_uCount;)
    {
        if (xTable.m_pxEntries[u].m_iKind != ZT_CareerStatsEntry::kiHalf)
        {
            ++iRows;
            ++u;
            continue;
        }
        // Measures the whole run of neighbouring halves before halving it. Any other kind ends the
        // run, so a half left over never pairs across a full-width row.
        unsigned int uRun = 0;
        for (; u < xTable.m_uCount && xTable.m_pxEntries[u].m_iKind == ZT_CareerStatsEntry::kiHalf; ++u)
            ++uRun;
        // Rounds up so that the odd half at the end of a run still gets a row: 5 halves give (5 +
        // 1) / 2 = 3.
        iRows += static_cast<int>((uRun + 1) / 2);
    }
    return iRows;
}

// Destroys every column, so pointers obtained from GetColumn must not be kept across a rebuild or
// the page's close.
void ZT_FrontEnd_CareerStats::FreeList()
{
    s_aapxEntries.clear();
    s_iNumRows = 0;
}

void ZT_FrontEnd_CareerStats::FillColumn(ZT_CareerStatsEntry const& rxEntry, ZT_CareerStatsListBoxEntry& rxColumn)
{
    // Starts from an empty column, so that each early return below leaves name and value as empty
    // strings.
    rxColumn = ZT_CareerStatsListBoxEntry();
    rxColumn.m_iKind = rxEntry.m_iKind;
    if (rxEntry.m_iKind < 0)
        return;
    ZT_FrontEnd_ServiceRecord_Neighbours& rxWorld = ZT_FrontEnd_CareerStats_Local::StatsWorld();
    // A text id of zero is not looked up, and a text that is not found leaves the name empty,
    // which Visible later reports as not visible.
    if (wchar_t const* const wszName = rxEntry.m_uText ? rxWorld.GetText(ZT_FrontEnd_ServiceRecord::kuMenuTextPage, rxEntry.m_uText) : nullptr)
    {
        std::wcsncpy(rxColumn.m_awcName, wszName, kuColumnLength - 1);
        // wcsncpy writes no terminator when the source has 63 or more characters, so the last
        // element is set by hand.
        rxColumn.m_awcName[kuColumnLength - 1] = 0;
    }
    // Labels and entries without a statistic keep an empty value. Headings in the tables carry
    // statistic 0 and end here.
    if (rxEntry.m_iKind == ZT_CareerStatsEntry::kiLabel || rxEntry.m_uStatistic == 0)
        return;
    rxWorld.FormatCareerStat(rxEntry, rxColumn.m_awcValue, kuColumnLength);
}

void ZT_FrontEnd_CareerStats::BuildList(int iCategory)
{
    // Freed before the table is looked up, so a category without a table leaves an empty list and
    // not the previous one.
    FreeList();
    Table const xTable = GetTable(iCategory);
    if (!xTable.m_pxEntries)
        return;
    s_iNumRows = CountRows(xTable);
    s_aapxEntries.resize(static_cast<size_t>(s_iNumRows));
    unsigned int j = 0;
    // Walks rows while j walks entries, and j moves by one or two per row. In the general table
    // row 1 takes entries 1 and 2, row 2 takes 3 and 4, and row 3 takes entry 5 alone because
    // entry 6 is full width.
    for (auto& rxRow : s_aapxEntries)
    {
        if (j >= xTable.m_uCount)
            break;
        ZT_CareerStatsEntry const& rxFirst = xTable.m_pxEntries[j++];
        rxRow[0] = std::make_unique<ZT_CareerStatsListBoxEntry>();
        FillColumn(rxFirst, *rxRow[0]);
        // The second column is filled only when this entry and the next are both halves. Otherwise
        // its pointer stays null, which is how an empty column is represented.
        if (rxFirst.m_iKind == ZT_CareerStatsEntry::kiHalf && j < xTable.m_uCount && xTable.m_pxEntries[j].m_iKind == ZT_CareerStatsEntry::kiHalf)
        {
            rxRow[1] = std::make_unique<ZT_CareerStatsListBoxEntry>();
            FillColumn(xTable.m_pxEntries[j++], *rxRow[1]);
        }
    }
}

// Stepping past either end stays there instead of wrapping: from category 3 the next is 4, clamped
// to 3. Selecting the current category again still rebuilds the list and returns it to the top.
void ZT_FrontEnd_CareerStats::SelectCategory(int iCategory)
{
    int const iClamped = iCategory < 0 ? 0 : iCategory >= kiNumCategories ? kiNumCategories - 1 : iCategory;
    ZT_FrontEnd_ServiceRecord_Neighbours& rxWorld = ZT_FrontEnd_CareerStats_Local::StatsWorld();
    for (unsigned int const uListBox : kauCategoryListBoxes)
    {
        int iSelected = -1;
        // A selector that cannot be read is skipped, and one already on the category is not
        // written again.
        if (rxWorld.GetWidgetSelection(uListBox, iSelected) && iSelected != iClamped)
            rxWorld.SetWidgetSelection(uListBox, iClamped);
    }
    s_iSelectedCategory = iClamped;
    BuildList(iClamped);
    // The list is told its row count only after BuildList has set it for the new category.
    rxWorld.SetListScroll(kuStatsList, 0.0f, true);
    rxWorld.ResetListBox(0, kuStatsList, static_cast<unsigned int>(s_iNumRows));
}

void ZT_FrontEnd_CareerStats::Scroll(float fFrameTime)
{
    ZT_FrontEnd_ServiceRecord_Neighbours& rxWorld = ZT_FrontEnd_CareerStats_Local::StatsWorld();
    float fOffset = 0.0f, fMaxOffset = 0.0f;
    if (!rxWorld.GetListScroll(kuStatsList, fOffset, fMaxOffset))
        return;
    // Scaled by frame time so that speed does not depend on frame rate: offset 2, axis 1 and a
    // frame time of 0.1 give 2 + 1 * 0.1 * 5 = 2.5.
    float fNext = fOffset + rxWorld.GetScrollAxis() * fFrameTime * kfScrollSpeed;
    // Written as a negated comparison so that a NaN also becomes 0, which a plain test for less
    // than zero would let through.
    if (!(fNext > 0.0f))
        fNext = 0.0f;
    if (fNext > fMaxOffset)
        fNext = fMaxOffset;
    rxWorld.SetListScroll(kuStatsList, fNext, false);
}

ZT_FrontEnd_CareerStats::ZT_CareerStatsListBoxEntry const* ZT_FrontEnd_CareerStats::GetColumn(int iRow, int iColumn)
{
    // Negative indices are refused before the casts to size_t, which would turn them into huge
    // values.
    if (iRow < 0 || iRow >= s_iNumRows || iColumn < 0 || iColumn > 1 || static_cast<size_t>(iRow) >= s_aapxEntries.size())
        return nullptr;
    return s_aapxEntries[static_cast<size_t>(iRow)][static_cast<size_t>(iColumn)].get();
}

struct ZT_FrontEnd_CareerStats::Console
{
    // Each opening of the page starts at category 0, whatever was selected before.
    static bool OnInit(bool bHelp)
    {
        if (!bHelp)
        {
            SelectCategory(0);
            ZT_FrontEnd_CareerStats_Local::StatsWorld().SetAdditionalControlMapActive(true);
        }
        return true;
    }
    // The comma expression runs the scroll and then yields true, and a help request short-circuits
    // past it. Several commands below use the same form.
    static bool OnUpdate(bool bHelp) { return bHelp || (Scroll(Tolva_Timers::GetFrameTime()), true); }
    static bool OnDeInit(bool bHelp)
    {
        if (!bHelp)
            FreeList();
        ZT_FrontEnd_CareerStats_Local::StatsWorld().SetAdditionalControlMapActive(false);
        return true;
    }
    template <int kiColumn, bool kbValue>
    static bool Text(int iRow, bool bNoArgument, bool bHelp)
    {
        bool bQuiet = false;
        ZT_CareerStatsListBoxEntry const* const pxColumn = ZT_FrontEnd_CareerStats_Local::RowColumn(iRow, kiColumn, bNoArgument, bHelp, bQuiet);
        if (bQuiet)
            return true;
        if (!pxColumn)
            return false;
        // The text is passed as an argument and not as the format, so a percent sign in it prints
        // as it is.
        Tolva_CommandConsole::Printf(L"%ls", kbValue ? pxColumn->m_awcValue : pxColumn->m_awcName);
        return true;
    }
    // For the general table, row 3 has an empty second column, so Visible<1> prints false and
    // succeeds, while row 10 is past the end and the command fails.
    template <int kiColumn>
    static bool Visible(int iRow, bool bNoArgument, bool bHelp)
    {
        bool bQuiet = false;
        ZT_CareerStatsListBoxEntry const* const pxColumn = ZT_FrontEnd_CareerStats_Local::RowColumn(iRow, kiColumn, bNoArgument, bHelp, bQuiet);
        if (bQuiet)
            return true;
        if (!pxColumn)
        {
            // A row of the list whose column is empty shows nothing there.
            if (!GetColumn(iRow, 0))
                return false;
            ZT_FrontEnd_ServiceRecord::PrintFlag(false);
            return true;
        }
        ZT_FrontEnd_ServiceRecord::PrintFlag(pxColumn->m_awcName[0] != 0);
        return true;
    }
    // Rows hold two columns, so a third has no text for any row.
    static bool NoThirdColumn(int, bool bNoArgument, bool bHelp) { return bNoArgument || bHelp; }
    static bool IsVisible3(int, bool, bool) { return false; }
    static bool Template(int iRow, bool bNoArgument, bool bHelp)
    {
        bool bQuiet = false;
        ZT_CareerStatsListBoxEntry const* const pxColumn = ZT_FrontEnd_CareerStats_Local::RowColumn(iRow, 0, bNoArgument, bHelp, bQuiet);
        if (bQuiet)
            return true;
        if (!pxColumn)
            return false;
        // Column 0 speaks for the row, since both halves of a pair have the same kind. A negative
        // kind is printed as kiLabel.
        Tolva_CommandConsole::Printf("%d", pxColumn->m_iKind < 0 ? ZT_CareerStatsEntry::kiLabel : pxColumn->m_iKind);
        return true;
    }
    static bool CategoryName(int iCategory, bool bNoArgument, bool bHelp)
    {
        if (bNoArgument || bHelp)
            return true;
        // Guards the index into kauCategoryNames. A valid category whose text is not found prints
        // nothing but still succeeds.
        if (iCategory < 0 || iCategory >= kiNumCategories)
            return false;
        if (wchar_t const* const wszName =
                ZT_FrontEnd_CareerStats_Local::StatsWorld().GetText(ZT_FrontEnd_ServiceRecord::kuMenuTextPage, kauCategoryNames[iCategory]))
            Tolva_CommandConsole::Printf(L"%ls", wszName);
        return true;
    }
    static bool IsCategorySelected(int iCategory, bool bNoArgument, bool bHelp)
    {
        return bNoArgument || bHelp || (ZT_FrontEnd_ServiceRecord::PrintFlag(iCategory == s_iSelectedCategory), true);
    }
    static bool Select(int iCategory, bool bNoArgument, bool bHelp) { return bNoArgument || bHelp || (SelectCategory(iCategory), true); }
    static bool Previous(bool bHelp) { return bHelp || (SelectCategory(s_iSelectedCategory - 1), true); }
    static bool Next(bool bHelp) { return bHelp || (SelectCategory(s_iSelectedCategory + 1), true); }
};

void ZT_FrontEnd_CareerStats::AddCmdsAndVars()
{
    Tolva_CommandConsole::AddCmd(L"Frontend.CareerStats.OnInit", &Console::OnInit);
    Tolva_CommandConsole::AddCmd(L"Frontend.CareerStats.OnUpdate", &Console::OnUpdate);
    Tolva_CommandConsole::AddCmd(L"Frontend.CareerStats.OnDeInit", &Console::OnDeInit);
    Tolva_CommandConsole::AddCmd(L"Frontend.CareerStats.PopulateStatName", &Console::Text<0, false>);
    Tolva_CommandConsole::AddCmd(L"Frontend.CareerStats.PopulateStatValue", &Console::Text<0, true>);
    Tolva_CommandConsole::AddCmd(L"Frontend.CareerStats.IsStatVisible", &Console::Visible<0>);
    Tolva_CommandConsole::AddCmd(L"Frontend.CareerStats.PopulateStatName2", &Console::Text<1, false>);
    Tolva_CommandConsole::AddCmd(L"Frontend.CareerStats.PopulateStatValue2", &Console::Text<1, true>);
    Tolva_CommandConsole::AddCmd(L"Frontend.CareerStats.IsStatVisible2", &Console::Visible<1>);
    Tolva_CommandConsole::AddCmd(L"Frontend.CareerStats.PopulateStatName3", &Console::NoThirdColumn);
    Tolva_CommandConsole::AddCmd(L"Frontend.CareerStats.PopulateStatValue3", &Console::NoThirdColumn);
    Tolva_CommandConsole::AddCmd(L"Frontend.CareerStats.IsStatVisible3", &Console::IsVisible3);
    Tolva_CommandConsole::AddCmd(L"Frontend.CareerStats.GetEntryTemplate", &Console::Template);
    Tolva_CommandConsole::AddCmd(L"Frontend.CareerStats.PopulateCategoryName", &Console::CategoryName);
    Tolva_CommandConsole::AddCmd(L"Frontend.CareerStats.IsCategorySelected", &Console::IsCategorySelected);
    Tolva_CommandConsole::AddCmd(L"Frontend.CareerStats.SelectCategory", &Console::Select);
    Tolva_CommandConsole::AddCmd(L"Frontend.CareerStats.SelectPreviousCategory", &Console::Previous);
    Tolva_CommandConsole::AddCmd(L"Frontend.CareerStats.SelectNextCategory", &Console::Next);
    // The variable is bound to the address of s_iNumRows, so the console sees each rebuild at
    // once. It is read-only because the count must stay in step with the row array.
    if (Tolva_CommandConsole::VarBase* const pxRows = Tolva_CommandConsole::AddVar(L"Frontend.CareerStats.NumRows", &s_iNumRows, 0, 0x7FFFFFFF))
        pxRows->m_bReadOnly = true;
}

void ZT_FrontEnd_CareerStats::Test_Reset()
{
    FreeList();
    s_iSelectedCategory = -1;
}
