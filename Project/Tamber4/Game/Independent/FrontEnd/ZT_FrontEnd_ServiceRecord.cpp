// The service record's root page, the grid its medals and ribbons pages
// share, and the blueprint and text helpers of both.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServiceRecord.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Achievements.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_CareerStats.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_CollectableDetails.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServiceRecord_Neighbours.h"

#include "Project/Shared/Independent/GUIMenu/Shared_GUIMenu_Utils.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_PrintfToBfr.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace ZT_FrontEnd_ServiceRecord_Local
{
namespace
{
// These names are hashed at compile time and the hash is the lookup key, so a changed letter in a
// string makes the code read a different parameter.
constexpr unsigned int kuEnabledHash = Tolva_GetHashID("Enabled");
constexpr unsigned int kuPriorityHash = Tolva_GetHashID("PriorityIndex");
constexpr unsigned int kuIsCoopHash = Tolva_GetHashID("IsCoop");
constexpr unsigned int kuGameModeHash = Tolva_GetHashID("GameMode");
constexpr unsigned int kuTextPageHash = Tolva_GetHashID("TextPage");
constexpr unsigned int kuTrackedHash = 0xA030BF19u;
constexpr unsigned int kuAttributeIDHash = 0xBE01B74Du;
constexpr unsigned int kuAttributeValueHash = 0x2025F744u;
constexpr unsigned int kuDefaultAttribute = 149;
// Counted in wide characters, not bytes, and used both as the array size and as the limit for the
// formatted print.
constexpr unsigned int kuEmblemNameLength = 64;

ZT_FrontEnd_ServiceRecord_Neighbours& RecordWorld() { return ZT_FrontEnd_ServiceRecord_Neighbours::Get(); }

// Returns the flag it was given, so a command can print its help and leave within one condition.
// The text goes through "%s", so a percent sign in it is not taken as a conversion.
bool RecordHelp(bool bHelp, char const* szHelp)
{
    if (bHelp)
        Tolva_CommandConsole::Printf("%s", szHelp);
    return bHelp;
}
} // namespace
} // namespace ZT_FrontEnd_ServiceRecord_Local

// ---- the grid ----

void ZT_FrontEnd_ServiceRecord_Grid::Clear()
{
    m_xList.clear();
    m_iSelectedCell = 0;
    m_iCurrentPage = 0;
    // A cleared grid reports one page, while CountPages on an empty list gives 0.
    m_iNoOfPages = 1;
}

// The binary search needs the list to be sorted already, so a priority must not be changed through
// a pointer from Current or AtCell. With priorities 10, 20, 20, 30 a new 20 lands at index 1,
// ahead of both others. The insertion can move the entries, which ends the life of such pointers.
void ZT_FrontEnd_ServiceRecord_Grid::Insert(ZT_FrontEnd_ServiceRecord_Entry&& rxEntry)
{
    auto const it = std::lower_bound(m_xList.begin(), m_xList.end(), rxEntry.m_uPriority,
                                     [](ZT_FrontEnd_ServiceRecord_Entry const& rx, unsigned int u) { return rx.m_uPriority < u; });
    m_xList.insert(it, std::move(rxEntry));
}

// Rounds up: with 16 cells a page, 16 entries give 1 page and 17 give 2. Insert does not refresh
// the count, so this has to run once the list is filled, before paging relies on it.
void ZT_FrontEnd_ServiceRecord_Grid::CountPages()
{
    m_iNoOfPages = static_cast<int>((m_xList.size() + m_uCellsPerPage - 1) / m_uCellsPerPage);
}

// In 64 bits: a cell and a page set from the console can be as large as an
// int holds, and their index must not wrap into a valid one.
int64_t ZT_FrontEnd_ServiceRecord_Grid::IndexOf(int iCell) const
{
    // Cell 3 on page 2 of a 16-cell grid is index 35. A negative cell or page can make the result
    // negative, so callers check both ends.
    return static_cast<int64_t>(iCell) + static_cast<int64_t>(m_uCellsPerPage) * m_iCurrentPage;
}

// The cell of the last entry on its own page: 35 entries in 16-cell pages give 34 % 16 = 2. The
// list must not be empty, as size() - 1 would wrap to the largest value; both callers return early
// in that case.
int ZT_FrontEnd_ServiceRecord_Grid::LastCell() const { return static_cast<int>((m_xList.size() - 1) % m_uCellsPerPage); }

int ZT_FrontEnd_ServiceRecord_Grid::CurrentIndex(bool bAdjust)
{
    if (m_xList.empty())
        return -1;
    int64_t const iIndex = IndexOf(m_iSelectedCell);
    if (iIndex >= static_cast<int64_t>(m_xList.size()))
    {
        if (!bAdjust)
            return -1;
        // With 35 entries, page 2 and cell 9, the index is 41: the selection moves to cell 2 and
        // 34 is returned. Only the cell is changed here, not the page.
        m_iSelectedCell = LastCell();
        return static_cast<int>(m_xList.size() - 1);
    }
    // A negative index becomes the first entry rather than -1, because Current takes a negative
    // result to mean that there is no entry.
    return iIndex < 0 ? 0 : static_cast<int>(iIndex);
}

// The pointer leads into the vector, so it must not be kept across an Insert, Clear or
// ClearEntries.
ZT_FrontEnd_ServiceRecord_Entry* ZT_FrontEnd_ServiceRecord_Grid::Current(bool bAdjust)
{
    int const iIndex = CurrentIndex(bAdjust);
    return iIndex < 0 ? nullptr : &m_xList[static_cast<unsigned int>(iIndex)];
}

ZT_FrontEnd_ServiceRecord_Entry* ZT_FrontEnd_ServiceRecord_Grid::AtCell(int iCell)
{
    // Without this limit, cell 16 on page 0 of a 16-cell grid would name the first entry of page
    // 1.
    if (iCell < 0 || static_cast<unsigned int>(iCell) >= m_uCellsPerPage)
        return nullptr;
    int64_t const iIndex = IndexOf(iCell);
    // The index can still be negative for a valid cell, since the current page is a public field
    // that may hold a negative number.
    if (iIndex < 0 || iIndex >= static_cast<int64_t>(m_xList.size()))
        return nullptr;
    return &m_xList[static_cast<size_t>(iIndex)];
}

void ZT_FrontEnd_ServiceRecord_Grid::NextPage()
{
    // Wraps round: with 3 pages the order is 0, 1, 2, 0. A negative page or one past the last also
    // goes to 0.
    m_iCurrentPage = m_iNoOfPages <= 0 || m_iCurrentPage + 1 >= m_iNoOfPages || m_iCurrentPage < 0 ? 0 : m_iCurrentPage + 1;
}

void ZT_FrontEnd_ServiceRecord_Grid::PreviousPage()
{
    if (m_iNoOfPages <= 0)
        m_iCurrentPage = 0;
    else
        m_iCurrentPage = m_iCurrentPage <= 0 || m_iCurrentPage > m_iNoOfPages ? m_iNoOfPages - 1 : m_iCurrentPage - 1;
}

void ZT_FrontEnd_ServiceRecord_Grid::Update(unsigned int uGridWidget)
{
    ZT_FrontEnd_ServiceRecord_Neighbours& rxWorld = ZT_FrontEnd_ServiceRecord_Local::RecordWorld();
    int iSelection = -1;
    // The test for an empty list also protects the LastCell calls below, which need at least one
    // entry.
    if (!rxWorld.GetWidgetSelection(uGridWidget, iSelection) || m_xList.empty())
        return;
    // When the widget reports no selection, the grid keeps its own cell if that still names an
    // entry, and the write at the end gives it back to the widget.
    if (iSelection < 0)
    {
        if (!AtCell(m_iSelectedCell))
            m_iSelectedCell = LastCell();
    }
    else
        m_iSelectedCell = IndexOf(iSelection) >= static_cast<int64_t>(m_xList.size()) ? LastCell() : iSelection;
    rxWorld.SetWidgetSelection(uGridWidget, m_iSelectedCell);
}

// ---- shared helpers ----

bool ZT_FrontEnd_ServiceRecord::IsEntryBlueprint(Tolva_Blueprint const& rxBlueprint, unsigned int uParentHash)
{
    // Enabled defaults to false, so a blueprint that lacks the parameter is not listed.
    return rxBlueprint.GetParameterAsBool(ZT_FrontEnd_ServiceRecord_Local::kuEnabledHash, false) &&
           rxBlueprint.IsChildOf(kuStatsType, uParentHash, false);
}

// Expects a fresh entry: the game modes are appended, so a second call on the same entry would
// double them. The target and the progress are left for the caller to fill.
void ZT_FrontEnd_ServiceRecord::ReadCommonFields(Tolva_Blueprint const& rxBlueprint, ZT_FrontEnd_ServiceRecord_Entry& rxEntry)
{
    using namespace ZT_FrontEnd_ServiceRecord_Local;
    rxEntry.m_uStatistic = rxBlueprint.GetHashID();
    rxEntry.m_uTrackedStatistic = rxBlueprint.GetParameterAsHash(kuTrackedHash, 0);
    rxEntry.m_uPriority = rxBlueprint.GetParameterAsUInt(kuPriorityHash, 0);
    rxEntry.m_bCoop = rxBlueprint.GetParameterAsBool(kuIsCoopHash, false);
    // The level comes from the entry's own statistic, not from the tracked one that its progress
    // follows.
    Tolva_Value const* const pxLevel =
        RecordWorld().GetStatistic(ZT_FrontEnd_ServiceRecord_Neighbours::kiTotalScope, rxEntry.m_uStatistic, 0, nullptr);
    // The type is checked before GetInt, so a missing statistic or one that holds another type
    // counts as level 0.
    rxEntry.m_iLevel = pxLevel && pxLevel->GetValueType() == Tolva_Value::VALUE_TYPE_INT ? pxLevel->GetInt() : 0;
    Tolva_Collection_Vector<unsigned int> xModes;
    rxBlueprint.EnumerateParamsIntoCollection(kuGameModeHash, 2, xModes);
    for (unsigned int const uMode : xModes)
        rxEntry.m_xGameModes.push_back(RecordWorld().GetGameModeOfBlueprint(uMode));
}

// Without an attribute id the statistic is looked up unfiltered. With one, the attribute and its
// value narrow the lookup.
Tolva_Value const* ZT_FrontEnd_ServiceRecord::FindTrackedStatistic(Tolva_Blueprint const& rxBlueprint, int iScope, unsigned int uTracked)
{
    using namespace ZT_FrontEnd_ServiceRecord_Local;
    if (!rxBlueprint.GetParameterByHashID(kuAttributeIDHash, true))
        return RecordWorld().GetStatistic(iScope, uTracked, 0, nullptr);
    Tolva_Value const* const pxAttributeValue = rxBlueprint.GetParameterValueByHashID(kuAttributeValueHash);
    // An attribute without a value gives null rather than the unfiltered statistic, which would
    // also count what the filter is meant to leave out.
    if (!pxAttributeValue)
        return nullptr;
    unsigned int const uAttribute = rxBlueprint.GetParameterAsUInt(kuAttributeIDHash, kuDefaultAttribute);
    return RecordWorld().GetStatistic(iScope, uTracked, uAttribute, pxAttributeValue);
}

// Entries store only the hash of their statistic, which is also the blueprint's id, so the
// blueprint is looked up each time and may be null.
Tolva_Blueprint const* ZT_FrontEnd_ServiceRecord::GetEntryBlueprint(ZT_FrontEnd_ServiceRecord_Entry const& rxEntry)
{
    return Tolva_Blueprint_System::GetBlueprintByHashID(kuStatsType, rxEntry.m_uStatistic);
}

// Returns the text and leaves printing to the caller. The result is null when the blueprint is
// gone, when the parameter is absent or 0, or when GetText itself gives null.
wchar_t const* ZT_FrontEnd_ServiceRecord::GetEntryText(ZT_FrontEnd_ServiceRecord_Entry const& rxEntry, unsigned int uParameter)
{
    Tolva_Blueprint const* const pxBlueprint = GetEntryBlueprint(rxEntry);
    if (!pxBlueprint)
        return nullptr;
    unsigned int const uPage = pxBlueprint->GetParameterAsHash(ZT_FrontEnd_ServiceRecord_Local::kuTextPageHash, kuMenuTextPage);
    unsigned int const uText = pxBlueprint->GetParameterAsHash(uParameter, 0);
    return uText ? ZT_FrontEnd_ServiceRecord_Local::RecordWorld().GetText(uPage, uText) : nullptr;
}

void ZT_FrontEnd_ServiceRecord::PrintMenuFormat(unsigned int uFormat, int iFirst)
{
    wchar_t const* const wszFormat = ZT_FrontEnd_ServiceRecord_Local::RecordWorld().GetText(kuMenuTextPage, uFormat);
    // The format comes from text data, not from the code, so its conversions are compared with the
    // argument passed here. A format that asked for other kinds would make Printf read arguments
    // that do not exist or have another type.
    if (wszFormat && Shared_GUIMenu_Utils::FormatHasConversions(wszFormat, "i"))
        Tolva_CommandConsole::Printf(wszFormat, iFirst);
}

void ZT_FrontEnd_ServiceRecord::PrintMenuFormat(unsigned int uFormat, int iFirst, int iSecond)
{
    wchar_t const* const wszFormat = ZT_FrontEnd_ServiceRecord_Local::RecordWorld().GetText(kuMenuTextPage, uFormat);
    if (wszFormat && Shared_GUIMenu_Utils::FormatHasConversions(wszFormat, "ii"))
        Tolva_CommandConsole::Printf(wszFormat, iFirst, iSecond);
}

void ZT_FrontEnd_ServiceRecord::PrintFlag(bool bFlag) { Tolva_CommandConsole::Printf("%s", bFlag ? "1" : "0"); }

// 1 of 8 is 12.5 and gives 13; 7 of 5 is 140 and gives 100. Rounding also means that 199 of 200,
// at 99.5, shows as 100, so the result cannot tell whether a collection is complete. A whole of 0
// or less gives 0 and avoids the division.
int ZT_FrontEnd_ServiceRecord::CollectionPercent(int iPart, int iWhole)
{
    if (iWhole <= 0)
        return 0;
    long const lPercent = std::lround(100.0 * static_cast<double>(iPart) / static_cast<double>(iWhole));
    return lPercent > 100 ? 100 : static_cast<int>(lPercent);
}

// ---- the root page ----

bool ZT_FrontEnd_ServiceRecord::PopulateEmblemRow(int iRow)
{
    Tolva_Blueprint const* const pxTitles = Tolva_Blueprint_System::GetBlueprintByHashID(kuServiceRecordType, kuTitlesBlueprint);
    // The count defaults to 0, so a missing parameter refuses every row. With a count of 12, rows
    // 0 to 11 pass.
    if (!pxTitles || iRow < 0 || iRow >= pxTitles->GetParameterAsInt(kuNumberOfEmblemsHash, 0))
        return false;
    wchar_t awcName[ZT_FrontEnd_ServiceRecord_Local::kuEmblemNameLength];
    // Rows count from 0 and the blueprint's parameters from 1, so row 0 reads "Emblem1". The name
    // is only known at run time and is therefore hashed here.
    Tolva_PrintfToBfr(awcName, L"Emblem%d", ZT_FrontEnd_ServiceRecord_Local::kuEmblemNameLength, Tolva_ForceNul::Yes, iRow + 1);
    // An emblem parameter that is absent hands hash 0 to ShowTexture, and the row still counts as
    // populated.
    ZT_FrontEnd_ServiceRecord_Local::RecordWorld().ShowTexture(pxTitles->GetParameterAsHash(Tolva_GetHashID(awcName), 0));
    return true;
}

// Modes 4 to 13 share one text, and only mode 16 depends on bCoop. Modes without a case, such as
// 0, 2, 15 and kuNoGameMode, give 0.
unsigned int ZT_FrontEnd_ServiceRecord::GetGameModeText(unsigned int uMode, bool bCoop)
{
    if (uMode == 1)
        return 0x0B8B7F42u;
    if (uMode == 3)
        return 0x30815C25u;
    if (uMode >= 4 && uMode <= 13)
        return 0xC25D1AA6u;
    if (uMode == 14)
        return 0xCB84F6FFu;
    if (uMode == 16)
        return bCoop ? 0x3F0A8755u : 0xD685F408u;
    return 0;
}

bool ZT_FrontEnd_ServiceRecord::PrintCombinedGameModeString(std::vector<unsigned int> const& rxModes, bool bCoop)
{
    // The extra element is for the terminator: Append stops at kuGameModeTextBufferLength
    // characters, so the final write at uLength stays inside the array.
    wchar_t awcBuffer[kuGameModeTextBufferLength + 1] = {};
    size_t uLength = 0;
    // Text that does not fit is dropped without notice, possibly in the middle of a name.
    auto const Append = [&](wchar_t const* wszText) {
        for (; *wszText && uLength < kuGameModeTextBufferLength; ++wszText)
            awcBuffer[uLength++] = *wszText;
    };
    for (size_t u = 0; u < rxModes.size(); ++u)
    {
        wchar_t const* const wszText = ZT_FrontEnd_ServiceRecord_Local::RecordWorld().GetText(kuMenuTextPage, GetGameModeText(rxModes[u], bCoop));
        if (!wszText)
            continue;
        if (u > 0)
            Append(L", ");
        Append(wszText);
    }
    awcBuffer[uLength] = 0;
    // The names are passed as an argument, not as the format, so a percent sign in one is printed
    // as it stands. An empty mode list prints an empty string.
    Tolva_CommandConsole::Printf(L"%ls", awcBuffer);
    return true;
}

// The handlers behind the console names. Their signatures differ by command: a lone bool is the
// help flag, while those with an int take the argument, a flag that it was not given, and the help
// flag.
struct ZT_FrontEnd_ServiceRecord::Console
{
    // Registered under OnInit, OnUpdate and OnDeInit alike: those names can be called and report
    // success, but have no effect and print no help.
    static bool Nothing(bool) { return true; }
    static bool LeaderBoardPosition(int, bool, bool)
    {
        Tolva_CommandConsole::Printf("%s", "0");
        return true;
    }
    // Help and a missing argument count as handled and return true; false is left for a row that
    // has no emblem.
    static bool EmblemRow(int iRow, bool bNoArgument, bool bHelp)
    {
        if (ZT_FrontEnd_ServiceRecord_Local::RecordHelp(bHelp || bNoArgument, "Thus function populates the emblem images for the service-record"))
            return true;
        return PopulateEmblemRow(iRow);
    }
    static bool SelectedEmblem(int, bool bNoArgument, bool bHelp)
    {
        if (ZT_FrontEnd_ServiceRecord_Local::RecordHelp(
                bHelp || bNoArgument, "This function populates the currently selected emblem image in the service-record emblem dropdown widget"))
            return true;
        // PopulateEmblemRow refuses negative rows, so a selection that stays at -1 makes the
        // command return false.
        int iSelection = -1;
        return ZT_FrontEnd_ServiceRecord_Local::RecordWorld().GetWidgetSelection(kuEmblemDropDown, iSelection) && PopulateEmblemRow(iSelection);
    }
    // The answer is the printed "1" or "0"; the return value only says that the command was
    // handled. The two commands after this one work the same way.
    static bool IsNewRibbon(bool bHelp)
    {
        if (!ZT_FrontEnd_ServiceRecord_Local::RecordHelp(bHelp, "This function returns if there is anything new in the ribbon menu."))
            PrintFlag(ZT_FrontEnd_Ribbons::GetNumNewRibbons() > 0);
        return true;
    }
    static bool IsNewMedal(bool bHelp)
    {
        if (!ZT_FrontEnd_ServiceRecord_Local::RecordHelp(bHelp, "This function returns if there is anything new in the medal menu."))
            PrintFlag(ZT_FrontEnd_Medals::GetNumNewMedals() > 0);
        return true;
    }
    static bool IsNewCollectable(bool bHelp)
    {
        if (!ZT_FrontEnd_ServiceRecord_Local::RecordHelp(bHelp, "This function returns if there is anything new in the collectable menu."))
            PrintFlag(ZT_FrontEnd_ServiceRecord_Local::RecordWorld().IsAnyCollectableNew());
        return true;
    }
};

void ZT_FrontEnd_ServiceRecord::AddCommands()
{
    Tolva_CommandConsole::AddCmd(L"Frontend.ServiceRecord.OnInit", &Console::Nothing);
    Tolva_CommandConsole::AddCmd(L"Frontend.ServiceRecord.OnUpdate", &Console::Nothing);
    Tolva_CommandConsole::AddCmd(L"Frontend.ServiceRecord.OnDeInit", &Console::Nothing);
    Tolva_CommandConsole::AddCmd(L"Frontend.ServiceRecord.PopulateLeaderBoardPosition", &Console::LeaderBoardPosition);
    Tolva_CommandConsole::AddCmd(L"Frontend.ServiceRecord.Titles.EmblemListboxPopulation", &Console::EmblemRow);
    Tolva_CommandConsole::AddCmd(L"Frontend.ServiceRecord.Titles.SelectedEmblemImage", &Console::SelectedEmblem);
    Tolva_CommandConsole::AddCmd(L"Frontend.ServiceRecord.IsNew.Ribbon", &Console::IsNewRibbon);
    Tolva_CommandConsole::AddCmd(L"Frontend.ServiceRecord.IsNew.Medal", &Console::IsNewMedal);
    Tolva_CommandConsole::AddCmd(L"Frontend.ServiceRecord.IsNew.Collectable", &Console::IsNewCollectable);
    // The other pages register their own names, so one call of this function covers them as well.
    // A new service record page has to be added here to be reachable the same way.
    ZT_FrontEnd_Medals::AddCommands();
    ZT_FrontEnd_Ribbons::AddCommands();
    ZT_FrontEnd_Achievements::AddCommands();
    ZT_FrontEnd_CollectableDetails::AddCommands();
    ZT_FrontEnd_CareerStats::AddCmdsAndVars();
}
