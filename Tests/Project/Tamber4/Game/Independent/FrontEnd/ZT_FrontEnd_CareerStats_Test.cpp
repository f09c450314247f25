// The career statistics page: the rows its four tables make, the row
// templates, category selection at its ends, empty second columns and a
// missing label.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_CareerStats.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServiceRecord_Neighbours.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

namespace zt_frontend_careerstats_test
{
using Stats = ZT_FrontEnd_CareerStats;

class StatsFake : public ZT_FrontEnd_ServiceRecord_Neighbours
{
public:
    // Every label has a text but one.
    wchar_t const* GetText(unsigned int, unsigned int uText) const override { return uText == kuMissingLabel ? nullptr : L"label"; }
    void FormatCareerStat(ZT_CareerStatsEntry const& rxEntry, wchar_t* wszOut, unsigned int uCapacity) const override
    {
        std::swprintf(wszOut, uCapacity, L"%u", rxEntry.m_uStatistic % 100u);
        ++m_uFormatted;
    }
    bool GetListScroll(unsigned int, float& rfOffset, float& rfMaxOffset) const override
    {
        rfOffset = m_fOffset;
        rfMaxOffset = 10.0f;
        return true;
    }
    float GetScrollAxis() const override { return m_fAxis; }
    void SetListScroll(unsigned int, float fOffset, bool) override { m_fOffset = fOffset; }
    void SetAdditionalControlMapActive(bool bActive) override { m_bMapActive = bActive; }

    static constexpr unsigned int kuMissingLabel = 0x1ABCBDCDu; // the XP row's label
    mutable unsigned int m_uFormatted = 0;
    float m_fOffset = 0.0f;
    float m_fAxis = 0.0f;
    bool m_bMapActive = false;
};

std::wstring g_xStatsOutput;
void CollectStats(wchar_t const* wszText) { g_xStatsOutput += wszText; }

class FrontEndCareerStatsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Stats::Test_Reset();
        ZT_FrontEnd_ServiceRecord_Neighbours::Set(&m_xWorld);
        Tolva_CommandConsole::EarlyInitialise();
        Stats::AddCmdsAndVars();
    }
    void TearDown() override
    {
        Tolva_CommandConsole::Shutdown();
        ZT_FrontEnd_ServiceRecord_Neighbours::Set(nullptr);
        Stats::Test_Reset();
    }
    static std::wstring Run(std::wstring const& rxLine, bool* pbResult = nullptr)
    {
        g_xStatsOutput.clear();
        EXPECT_TRUE(Tolva_CommandConsole::Execute(rxLine.c_str(), pbResult, &CollectStats)) << rxLine.c_str();
        return g_xStatsOutput;
    }
    StatsFake m_xWorld;
};

TEST_F(FrontEndCareerStatsTest, EachCategoryMakesItsRows)
{
    int const aiRows[Stats::kiNumCategories] = {10, 53, 34, 13};
    unsigned int const auEntries[Stats::kiNumCategories] = {14, 87, 40, 20};
    for (int i = 0; i < Stats::kiNumCategories; ++i)
    {
        EXPECT_EQ(Stats::GetTable(i).m_uCount, auEntries[i]) << i;
        EXPECT_EQ(Stats::CountRows(Stats::GetTable(i)), aiRows[i]) << i;
        Stats::SelectCategory(i);
        EXPECT_EQ(Stats::GetNumRows(), aiRows[i]) << i;
    }
    EXPECT_EQ(Stats::GetTable(4).m_pxEntries, nullptr);
}

TEST_F(FrontEndCareerStatsTest, RowTemplatesFollowTheirFirstColumn)
{
    Run(L"Frontend.CareerStats.OnInit");
    EXPECT_TRUE(m_xWorld.m_bMapActive);
    // General: heading; three rows of halves (the third alone); the full
    // accuracy row; two rows of the accuracy filters; three full rows.
    wchar_t const* const awszTemplates[10] = {L"1", L"0", L"0", L"0", L"3", L"0", L"0", L"3", L"3", L"3"};
    for (int iRow = 0; iRow < 10; ++iRow)
        EXPECT_EQ(Run(L"Frontend.CareerStats.GetEntryTemplate " + std::to_wstring(iRow)), awszTemplates[iRow]) << iRow;
    bool bResult = true;
    Run(L"Frontend.CareerStats.GetEntryTemplate 10", &bResult);
    EXPECT_FALSE(bResult);
    // A spacer row uses the label-only template.
    Run(L"Frontend.CareerStats.SelectCategory 1");
    EXPECT_EQ(Run(L"Frontend.CareerStats.GetEntryTemplate 6"), L"2");
    Run(L"Frontend.CareerStats.OnDeInit");
    EXPECT_EQ(Stats::GetNumRows(), 0);
    EXPECT_FALSE(m_xWorld.m_bMapActive);
}

TEST_F(FrontEndCareerStatsTest, CategorySelectionStopsAtItsEnds)
{
    struct Case
    {
        wchar_t const* m_wszLine;
        int m_iCategory;
    } const axCases[] = {
        {L"Frontend.CareerStats.SelectPreviousCategory", 0},
        {L"Frontend.CareerStats.SelectCategory 7", 3},
        {L"Frontend.CareerStats.SelectNextCategory", 3},
        {L"Frontend.CareerStats.SelectCategory -4", 0},
        {L"Frontend.CareerStats.SelectNextCategory", 1},
    };
    Run(L"Frontend.CareerStats.OnInit");
    for (Case const& rxCase : axCases)
    {
        Run(rxCase.m_wszLine);
        EXPECT_EQ(Stats::GetSelectedCategory(), rxCase.m_iCategory) << rxCase.m_wszLine;
    }
    EXPECT_EQ(Run(L"Frontend.CareerStats.IsCategorySelected 1"), L"1");
    bool bResult = true;
    Run(L"Frontend.CareerStats.PopulateCategoryName 4", &bResult);
    EXPECT_FALSE(bResult);
}

TEST_F(FrontEndCareerStatsTest, EmptySecondColumnsAndMissingLabels)
{
    Run(L"Frontend.CareerStats.OnInit");
    bool bResult = true;
    // Row 3 holds the fifth half entry alone.
    EXPECT_EQ(Run(L"Frontend.CareerStats.IsStatVisible2 3"), L"0");
    Run(L"Frontend.CareerStats.PopulateStatName2 3", &bResult);
    EXPECT_FALSE(bResult);
    // Row 1: play time beside XP, whose label has no text.
    EXPECT_EQ(Run(L"Frontend.CareerStats.IsStatVisible 1"), L"1");
    EXPECT_EQ(Run(L"Frontend.CareerStats.IsStatVisible2 1"), L"0");
    EXPECT_FALSE(Run(L"Frontend.CareerStats.PopulateStatValue2 1").empty());
    // Headings have no value.
    EXPECT_EQ(Run(L"Frontend.CareerStats.PopulateStatValue 0"), L"");
    Run(L"Frontend.CareerStats.IsStatVisible3 0", &bResult);
    EXPECT_FALSE(bResult);
}

TEST_F(FrontEndCareerStatsTest, ScrollingFollowsTheAxisWithinTheList)
{
    Run(L"Frontend.CareerStats.OnInit");
    m_xWorld.m_fAxis = 1.0f;
    Stats::Scroll(0.5f);
    EXPECT_FLOAT_EQ(m_xWorld.m_fOffset, 2.5f);
    Stats::Scroll(10.0f);
    EXPECT_FLOAT_EQ(m_xWorld.m_fOffset, 10.0f);
    m_xWorld.m_fAxis = -1.0f;
    Stats::Scroll(10.0f);
    EXPECT_FLOAT_EQ(m_xWorld.m_fOffset, 0.0f);
}
} // namespace zt_frontend_careerstats_test
