#pragma once
// The service record's screen classes: the root page (emblems, the new-item
// badges, the game-mode names of a medal or ribbon), the medals page and the
// ribbons page. A medal or ribbon is a statistic (blueprint of type "Stats"
// below "Medals" or "Ribbons", Enabled set) that follows another, tracked
// statistic; the pages list them by priority in a grid of pages, show the
// selected one's texts and progress, and mark each viewed once the player
// has selected it.
//
// Reached through "Frontend.ServiceRecord.*", "Frontend.Medals.*" and
// "Frontend.Ribbons.*" (ZT_FrontEnd_ServiceRecord::AddCommands, from
// ZT_FrontEnd::AddCommands). The front end's profile loading frees the lists
// on its entry and builds them on its exit, so the badges count from the
// moment a profile is loaded. What the pages ask of other systems goes
// through ZT_FrontEnd_ServiceRecord_Neighbours.
//
// Threads: main thread.
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"

#include <cstdint>
#include <vector>

class Tolva_Blueprint;

// One medal or ribbon of a page's list.
struct ZT_FrontEnd_ServiceRecord_Entry
{
    unsigned int m_uStatistic = 0;
    unsigned int m_uTrackedStatistic = 0;
    // The lifetime total of the entry's statistic: a medal's level, a ribbon's stacks.
    int m_iLevel = 0;
    unsigned int m_uPriority = 0;
    // A medal's next-level threshold; a ribbon's per-stack amount.
    Tolva_Value m_xTarget;
    Tolva_Value m_xProgress;
    bool m_bCoop = false;
    std::vector<unsigned int> m_xGameModes;
};

// A page's list in its grid: the list by ascending priority (a new entry
// goes before the ones of its priority), the selected cell, the page and the
// page count.
class ZT_FrontEnd_ServiceRecord_Grid
{
public:
    explicit ZT_FrontEnd_ServiceRecord_Grid(unsigned int uCellsPerPage) : m_uCellsPerPage(uCellsPerPage) {}

    void Clear();
    // The list emptied with the selection, the page and the page count kept
    // (the page is built again the next time the profile loads).
    void ClearEntries() { m_xList.clear(); }
    void Insert(ZT_FrontEnd_ServiceRecord_Entry&& rxEntry);
    // The page count from the list (0 when empty).
    void CountPages();
    // The current entry's index: the selected cell on the current page, or
    // the last entry (its cell selected) when that lies past the list; -1
    // when the list is empty. bAdjust false leaves the selection and gives
    // -1 past the list.
    int CurrentIndex(bool bAdjust = true);
    ZT_FrontEnd_ServiceRecord_Entry* Current(bool bAdjust = true);
    // The entry of a cell on the current page; null when the cell is not
    // below the cells of a page or names no entry.
    ZT_FrontEnd_ServiceRecord_Entry* AtCell(int iCell);
    // With no pages both stay on page 0.
    void NextPage();
    void PreviousPage();
    // The grid widget's selection into the selected cell (and back).
    void Update(unsigned int uGridWidget);

    std::vector<ZT_FrontEnd_ServiceRecord_Entry> const& GetList() const { return m_xList; }
    unsigned int GetCellsPerPage() const { return m_uCellsPerPage; }
    int m_iSelectedCell = 0;
    int m_iCurrentPage = 0;
    int m_iNoOfPages = 1;

private:
    int LastCell() const;
    int64_t IndexOf(int iCell) const;

    unsigned int m_uCellsPerPage;
    std::vector<ZT_FrontEnd_ServiceRecord_Entry> m_xList;
};

class ZT_FrontEnd_ServiceRecord
{
public:
    static constexpr unsigned int kuServiceRecordType = 0xB8E59746u;
    static constexpr unsigned int kuTitlesBlueprint = 0xCBF0291Bu;
    static constexpr unsigned int kuNumberOfEmblemsHash = 0x293005B9u;
    static constexpr unsigned int kuEmblemDropDown = 0x533827F8u;
    static constexpr unsigned int kuMenuTextPage = 0x0033155Fu; // "Menu"
    static constexpr unsigned int kuStatsType = 0x068AC49Fu;
    static constexpr unsigned int kuPercentageFormat = 0xEE1C4026u;
    static constexpr unsigned int kuPageFormat = 0xA5752DFFu;
    static constexpr unsigned int kuNoGameMode = 17;
    static constexpr unsigned int kuGameModeTextBufferLength = 255;

    // Every service record page's console names.
    static void AddCommands();
    // The emblem of the row (row + 1 of "Titles") as the image; false when
    // there is no such emblem.
    static bool PopulateEmblemRow(int iRow);
    // The game modes' names, comma separated.
    static bool PrintCombinedGameModeString(std::vector<unsigned int> const& rxModes, bool bCoop);
    static unsigned int GetGameModeText(unsigned int uMode, bool bCoop);

    // The parts the medals and ribbons pages share: whether a "Stats"
    // blueprint is an enabled entry below the parent; the common fields; the
    // tracked statistic of the scope with the blueprint's attribute filter.
    static bool IsEntryBlueprint(Tolva_Blueprint const& rxBlueprint, unsigned int uParentHash);
    static void ReadCommonFields(Tolva_Blueprint const& rxBlueprint, ZT_FrontEnd_ServiceRecord_Entry& rxEntry);
    static Tolva_Value const* FindTrackedStatistic(Tolva_Blueprint const& rxBlueprint, int iScope, unsigned int uTracked);
    static Tolva_Blueprint const* GetEntryBlueprint(ZT_FrontEnd_ServiceRecord_Entry const& rxEntry);
    // Prints an entry's text parameter (its "TextPage", "Menu" by default); false when missing.
    static wchar_t const* GetEntryText(ZT_FrontEnd_ServiceRecord_Entry const& rxEntry, unsigned int uParameter);
    // Prints a "Menu" format with the kinds' arguments (nothing for a
    // format whose conversions differ).
    static void PrintMenuFormat(unsigned int uFormat, int iFirst);
    static void PrintMenuFormat(unsigned int uFormat, int iFirst, int iSecond);
    static void PrintFlag(bool bFlag);
    // A collection percentage: rounded half away from zero, capped at 100.
    static int CollectionPercent(int iPart, int iWhole);

private:
    struct Console;
};

class ZT_FrontEnd_Medals
{
public:
    static constexpr unsigned int kuCellsPerPage = 16;
    static constexpr unsigned int kuGrid = 0x855D46ADu;
    static constexpr unsigned int kuSmallIcon0 = 0x49D5CA30u;
    using Medal = ZT_FrontEnd_ServiceRecord_Entry;

    static void AddCommands();
    // Builds the list and the counters from the statistics.
    static void Initialise();
    static void Free();
    static void Update();

    static std::vector<Medal> const& GetList() { return s_xMedalList.GetList(); }
    static int GetNumNewMedals() { return s_iNumNewMedals; }
    // A medal just earned for the first time: one new medal more until the
    // list is built again or the medal is looked at.
    static void AddNewMedal() { ++s_iNumNewMedals; }
    static int GetNumLevels() { return s_iNumLevels; }
    static int GetMaxLevels() { return s_iMaxLevels; }
    static ZT_FrontEnd_ServiceRecord_Grid& GetGrid() { return s_xMedalList; }

    static void Test_Reset();

private:
    struct Console;
    static Medal ReadMedal(Tolva_Blueprint const& rxBlueprint);

    static inline ZT_FrontEnd_ServiceRecord_Grid s_xMedalList{kuCellsPerPage};
    static inline int s_iNumLevels = 0;
    static inline int s_iMaxLevels = 0;
    static inline int s_iNumNewMedals = 0;
};

class ZT_FrontEnd_Ribbons
{
public:
    static constexpr unsigned int kuCellsPerPage = 24;
    static constexpr unsigned int kuGrid = 0x6F129562u;
    static constexpr unsigned int kuAmountHash = 0xA9A98718u;
    using Ribbon = ZT_FrontEnd_ServiceRecord_Entry;

    static void AddCommands();
    static void Initialise();
    static void Free();
    static void Update();

    static std::vector<Ribbon> const& GetList() { return s_xRibbonList.GetList(); }
    static int GetNumNewRibbons() { return s_iNumNewRibbons; }
    static int GetNumRibbons() { return s_iNumRibbons; }
    static ZT_FrontEnd_ServiceRecord_Grid& GetGrid() { return s_xRibbonList; }

    static void Test_Reset();

private:
    struct Console;
    static Ribbon ReadRibbon(Tolva_Blueprint const& rxBlueprint);

    static inline ZT_FrontEnd_ServiceRecord_Grid s_xRibbonList{kuCellsPerPage};
    static inline int s_iNumRibbons = 0;
    static inline int s_iNumNewRibbons = 0;
};
