#pragma once
// ZT_FrontEnd_CareerStats: the service record's career statistics page: one
// of four categories of lifetime statistics (general, kills, campaign,
// survival) as a scrolling list whose rows come from four constant tables
// of ZT_CareerStatsEntry records; half-width entries pair up two to a row.
//
// Reached through "Frontend.CareerStats.*" (AddCmdsAndVars, from
// ZT_FrontEnd_ServiceRecord::AddCommands); what it asks of other systems goes
// through ZT_FrontEnd_ServiceRecord_Neighbours.
//
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_CareerStatsEntry.h"

#include <array>
#include <memory>
#include <vector>

class ZT_FrontEnd_CareerStats
{
public:
    static constexpr int kiNumCategories = 4;
    static constexpr unsigned int kuColumnLength = 64;
    static constexpr unsigned int kuStatsList = 0x5DBFC983u;
    static constexpr unsigned int kauCategoryListBoxes[2] = {0x4E5D581Cu, 0x6091D4F6u};
    static constexpr unsigned int kauCategoryNames[kiNumCategories] = {0x58797BD8u, 0xD88A400Bu, 0x3F865CB0u, 0x0B8B7F42u};
    static constexpr float kfScrollSpeed = 5.0f;

    // One column of one list row.
    struct ZT_CareerStatsListBoxEntry
    {
        wchar_t m_awcName[kuColumnLength] = {};
        wchar_t m_awcValue[kuColumnLength] = {};
        int m_iKind = ZT_CareerStatsEntry::kiSpacer;
    };
    struct Table
    {
        ZT_CareerStatsEntry const* m_pxEntries;
        unsigned int m_uCount;
    };

    static void AddCmdsAndVars();
    static Table GetTable(int iCategory);
    // The list rows a table takes: one per entry, a run of n half-width entries (n + 1) / 2.
    static int CountRows(Table xTable);
    // Clamps the category to 0-3, moves the selectors to it and builds its list.
    static void SelectCategory(int iCategory);
    static void BuildList(int iCategory);
    static void FreeList();
    // The list scrolled by the control map's vertical axis.
    static void Scroll(float fFrameTime);

    static int GetNumRows() { return s_iNumRows; }
    static int GetSelectedCategory() { return s_iSelectedCategory; }
    // A column of a row; null outside the rows or for an empty column.
    static ZT_CareerStatsListBoxEntry const* GetColumn(int iRow, int iColumn);

    static void Test_Reset();

private:
    struct Console;
    static void FillColumn(ZT_CareerStatsEntry const& rxEntry, ZT_CareerStatsListBoxEntry& rxColumn);

    static inline std::vector<std::array<std::unique_ptr<ZT_CareerStatsListBoxEntry>, 2>> s_aapxEntries;
    static inline int s_iNumRows = 0;
    static inline int s_iSelectedCategory = -1;
};
