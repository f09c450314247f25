// The service record: the root page's emblems, badges and game-mode names,
// and the medals and ribbons pages (grid selection and paging, progress
// and its printing, new marks, order, the description's checked format).
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_MainPages.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServiceRecord.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServiceRecord_Neighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_RewardNeighbours.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zt_frontend_servicerecord_test
{
namespace bp = tolva_testblueprints;
using Record = ZT_FrontEnd_ServiceRecord;
using Medals = ZT_FrontEnd_Medals;
using Ribbons = ZT_FrontEnd_Ribbons;
using Neighbours = ZT_FrontEnd_ServiceRecord_Neighbours;

// Runs the service record's console commands against a fake world and checks what they print,
// return and leave behind. A test adds medal or ribbon blueprints and puts statistics in the fake,
// then Build links them and runs both OnInit commands, which fill the lists. After that Run
// executes a command line and hands back its text, and some tests read the grids and counters
// directly. Those lists, grids and counters are static and outlive a test, so the fixture resets
// them at both ends. Tests that loop over a table call TearDown and SetUp themselves to give every
// case a fresh world.
constexpr unsigned int kuMedalsParent = Tolva_GetHashID("Medals");
constexpr unsigned int kuRibbonsParent = Tolva_GetHashID("Ribbons");
constexpr unsigned int kuEnabled = Tolva_GetHashID("Enabled");
constexpr unsigned int kuPriority = Tolva_GetHashID("PriorityIndex");
constexpr unsigned int kuDescription = Tolva_GetHashID("Description");
constexpr unsigned int kuTracked = 0xA030BF19u;
constexpr unsigned int kuFirstMedal = 0x7000;
constexpr unsigned int kuFirstRibbon = 0x8000;
// A reward's own hash is the statistic that holds its level or stacks, so the value it tracks
// needs another key: medal 0x7000 tracks 0x107000 and ribbon 0x8000 tracks 0x108000.
constexpr unsigned int kuTrackedOffset = 0x100000;

// Stands in for the game around the pages. Tests fill its public maps directly and read the shown
// textures and viewed marks back from them.
class RecordFake : public ZT_FrontEnd_ServiceRecord_Neighbours
{
public:
    // A statistic that was never set gives null, which differs from one set to 0. The returned
    // pointer goes straight into the map and stays valid until SetUp replaces the world.
    Tolva_Value const* GetStatistic(int iScope, unsigned int uStat, unsigned int, Tolva_Value const*) const override
    {
        auto const it = m_xStats.find({iScope, uStat});
        return it == m_xStats.end() ? nullptr : &it->second;
    }
    bool IsTotalViewed(unsigned int uStat) const override { return m_xViewed.count(uStat) != 0; }
    void SetTotalViewed(unsigned int uStat) override { m_xViewed.insert(uStat); }
    wchar_t const* GetText(unsigned int, unsigned int uText) const override
    {
        auto const it = m_xTexts.find(uText);
        return it == m_xTexts.end() ? nullptr : it->second.c_str();
    }
    // Textures and tiles go into the same list, so a test can check what was shown and in which
    // order, but not which of the two calls showed it.
    bool ShowTexture(unsigned int uTexture) override
    {
        m_xShown.push_back(uTexture);
        return true;
    }
    bool ShowTile(unsigned int uTile) override
    {
        m_xShown.push_back(uTile);
        return true;
    }
    // The hash comes back unchanged, so the numbers a test stores as GameMode01 and so on are
    // themselves the game modes.
    unsigned int GetGameModeOfBlueprint(unsigned int uHash) const override { return uHash; }
    bool IsAnyCollectableNew() const override { return m_bCollectableNew; }
    bool GetWidgetSelection(unsigned int uWidget, int& riSelection) const override
    {
        auto const it = m_xWidgets.find(uWidget);
        riSelection = it == m_xWidgets.end() ? -1 : it->second;
        return it != m_xWidgets.end();
    }
    // A widget that was not put in the map stays absent. Without the count check, operator[] would
    // create it and GetWidgetSelection would start to report it as found.
    void SetWidgetSelection(unsigned int uWidget, int iSelection) override
    {
        if (m_xWidgets.count(uWidget))
            m_xWidgets[uWidget] = iSelection;
    }

    // The argument's type is passed on to SetValue, so callers pick int or float on purpose; the
    // ribbon test needs both kinds.
    template <class T>
    void SetStat(int iScope, unsigned int uStat, T xValue)
    {
        m_xStats[{iScope, uStat}].SetValue(xValue);
    }

    std::map<std::pair<int, unsigned int>, Tolva_Value> m_xStats;
    std::set<unsigned int> m_xViewed;
    std::map<unsigned int, std::wstring> m_xTexts;
    std::vector<unsigned int> m_xShown;
    bool m_bCollectableNew = false;
    std::map<unsigned int, int> m_xWidgets;
};

// The console takes a plain function pointer for its output, which can carry no state, so the text
// gathers in a global. CollectRecord appends, and Run clears the string before every command.
std::wstring g_xRecordOutput;
void CollectRecord(wchar_t const* wszText) { g_xRecordOutput += wszText; }

class FrontEndServiceRecordTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The table tests call SetUp again on the same fixture object, so the world has to be
        // emptied here and not just by construction. Anything a test put in it earlier, texts
        // included, is gone afterwards.
        m_xWorld = RecordFake();
        Tolva_Blueprint_System::Initialise();
        Medals::Test_Reset();
        Ribbons::Test_Reset();
        Neighbours::Set(&m_xWorld);
        Tolva_CommandConsole::EarlyInitialise();
        Record::AddCommands();
        bp::Add(Record::kuStatsType, kuMedalsParent);
        bp::Add(Record::kuStatsType, kuRibbonsParent);
        // The pages take their number formats from the text table, so without these two entries
        // the fake would return null for them. They print 70 as 70% and page 2 of 2 as 2/2.
        m_xWorld.m_xTexts[Record::kuPercentageFormat] = L"%d%%";
        m_xWorld.m_xTexts[Record::kuPageFormat] = L"%d/%d";
    }
    void TearDown() override
    {
        Tolva_CommandConsole::Shutdown();
        // The neighbours pointer refers to a member of this fixture, so it is cleared before the
        // fixture goes away.
        Neighbours::Set(nullptr);
        Medals::Test_Reset();
        Ribbons::Test_Reset();
        Tolva_Blueprint_System::Shutdown();
    }
    static std::wstring Run(wchar_t const* wszLine, bool* pbResult = nullptr)
    {
        g_xRecordOutput.clear();
        // Two outcomes are kept apart: Execute itself must succeed for every line, while the
        // command's own answer arrives through pbResult and may well be false.
        EXPECT_TRUE(Tolva_CommandConsole::Execute(wszLine, pbResult, &CollectRecord)) << wszLine;
        return g_xRecordOutput;
    }
    static std::wstring RunArg(wchar_t const* wszName, int iArgument, bool* pbResult = nullptr)
    {
        std::wstring const xLine = std::wstring(wszName) + L" " + std::to_wstring(iArgument);
        return Run(xLine.c_str(), pbResult);
    }
    // A medal at the level, tracking a statistic; its next threshold is set when given.
    Tolva_Blueprint& AddMedal(unsigned int uHash, int iLevel, unsigned int uPriority = 0)
    {
        Tolva_Blueprint& rxMedal = bp::Add(Record::kuStatsType, uHash, kuMedalsParent);
        bp::Set(rxMedal, kuEnabled, true);
        bp::Set(rxMedal, kuPriority, static_cast<int>(uPriority));
        bp::Set(rxMedal, kuTracked, uHash + kuTrackedOffset);
        // Every medal made here has three levels, which is what makes two medals add up to a
        // maximum of 6 in the test of new medals.
        bp::Set(rxMedal, Tolva_GetHashID("MaxLevel"), 3);
        // Level 0 leaves the statistic unset, so an unearned medal is one whose lookup gives null.
        // AddRibbon treats 0 stacks the same way.
        if (iLevel)
            m_xWorld.SetStat(Neighbours::kiTotalScope, uHash, iLevel);
        return rxMedal;
    }
    void AddMedals(unsigned int uCount)
    {
        // The priority rises with the hash and lower priorities are listed first, so medal u ends
        // up at index u and tests can reason in plain indices.
        for (unsigned int u = 0; u < uCount; ++u)
            AddMedal(kuFirstMedal + u, 0, u);
        Build();
    }
    Tolva_Blueprint& AddRibbon(unsigned int uHash, int iStacks, unsigned int uPriority = 0)
    {
        Tolva_Blueprint& rxRibbon = bp::Add(Record::kuStatsType, uHash, kuRibbonsParent);
        bp::Set(rxRibbon, kuEnabled, true);
        bp::Set(rxRibbon, kuPriority, static_cast<int>(uPriority));
        bp::Set(rxRibbon, kuTracked, uHash + kuTrackedOffset);
        if (iStacks)
            m_xWorld.SetStat(Neighbours::kiTotalScope, uHash, iStacks);
        return rxRibbon;
    }
    static void Build()
    {
        // Linkage needs all blueprints of the type to be present, and OnInit then builds the lists
        // from them, so call Build after the last Add and its properties. Both pages are built
        // even when a test uses one of them.
        Tolva_Blueprint_System::EstablishAllLinkage(Record::kuStatsType);
        Run(L"Frontend.Medals.OnInit");
        Run(L"Frontend.Ribbons.OnInit");
    }
    RecordFake m_xWorld;
};

// ---- root page ----

TEST_F(FrontEndServiceRecordTest, EmblemRowsShowTheirTexturesUpToTheCount)
{
    Tolva_Blueprint& rxTitles = bp::Add(Record::kuServiceRecordType, Record::kuTitlesBlueprint);
    bp::Set(rxTitles, Record::kuNumberOfEmblemsHash, 3);
    for (unsigned int u = 1; u <= 3; ++u)
        bp::Set(rxTitles, Tolva_GetHashID(("Emblem" + std::to_string(u)).c_str()), 0xE000u + u);
    // Rows count from 0 and the emblem properties from 1, so row 0 shows Emblem1. Row 3 equals the
    // count: it answers false and adds no texture.
    for (int iRow = 0; iRow <= 3; ++iRow)
    {
        bool bResult = false;
        RunArg(L"Frontend.ServiceRecord.Titles.EmblemListboxPopulation", iRow, &bResult);
        EXPECT_EQ(bResult, iRow < 3) << iRow;
    }
    EXPECT_EQ(m_xWorld.m_xShown, (std::vector<unsigned int>{0xE001u, 0xE002u, 0xE003u}));

    // The emblem comes from the drop-down's selection and not from the argument, which stays 0 in
    // both calls. With no drop-down the command fails; with selection 1 it shows the second
    // emblem.
    bool bResult = true;
    Run(L"Frontend.ServiceRecord.Titles.SelectedEmblemImage 0", &bResult);
    EXPECT_FALSE(bResult);
    m_xWorld.m_xWidgets[Record::kuEmblemDropDown] = 1;
    Run(L"Frontend.ServiceRecord.Titles.SelectedEmblemImage 0", &bResult);
    EXPECT_TRUE(bResult);
    EXPECT_EQ(m_xWorld.m_xShown.back(), 0xE002u);
}

TEST_F(FrontEndServiceRecordTest, GameModeNamesJoinWithCommasAndTheLeaderboardFieldIsAlwaysZero)
{
    m_xWorld.m_xTexts[0xD685F408u] = L"Campaign";
    m_xWorld.m_xTexts[0x3F0A8755u] = L"Co-op";
    m_xWorld.m_xTexts[0x0B8B7F42u] = L"Survival";
    // Mode 16 prints Campaign, or Co-op once IsCoop is set, and mode 1 prints Survival. Mode 2
    // yields no text here but keeps its place in the join, hence the leading comma in the last
    // case. A medal without modes prints nothing.
    struct Case
    {
        std::vector<unsigned int> m_xModes;
        bool m_bCoop;
        wchar_t const* m_wszPrinted;
    } const axCases[] = {
        {{16, 1}, false, L"Campaign, Survival"},
        {{16}, true, L"Co-op"},
        {{}, false, L""},
        {{2, 1}, false, L", Survival"},
    };
    for (Case const& rxCase : axCases)
    {
        TearDown();
        SetUp();
        m_xWorld.m_xTexts[0xD685F408u] = L"Campaign";
        m_xWorld.m_xTexts[0x3F0A8755u] = L"Co-op";
        m_xWorld.m_xTexts[0x0B8B7F42u] = L"Survival";
        Tolva_Blueprint& rxMedal = AddMedal(kuFirstMedal, 1);
        bp::Set(rxMedal, Tolva_GetHashID("IsCoop"), rxCase.m_bCoop);
        for (size_t u = 0; u < rxCase.m_xModes.size(); ++u)
            bp::Set(rxMedal, Tolva_GetHashID(("GameMode0" + std::to_string(u + 1)).c_str()), rxCase.m_xModes[u]);
        Build();
        // The command sits under the Ribbons prefix but prints the modes of the selected medal; no
        // ribbon exists in this test.
        EXPECT_EQ(Run(L"Frontend.Ribbons.PopulateCurrentMedalGameMode"), rxCase.m_wszPrinted);
    }
    EXPECT_EQ(Record::GetGameModeText(7, false), 0xC25D1AA6u);
    EXPECT_EQ(Record::GetGameModeText(17, false), 0u);
    EXPECT_EQ(Run(L"Frontend.ServiceRecord.PopulateLeaderBoardPosition 5"), L"0");
}

// ---- medals ----

TEST_F(FrontEndServiceRecordTest, MedalSelectionPastTheListTakesTheLastMedalOfThePage)
{
    // A page has 16 cells. With 32 medals, page 1 and cell 20 point at 16 + 20 = 36, past the last
    // index 31, so the index becomes 31 and the cell 31 - 16 = 15. With 20 medals, cell 2 of page
    // 1 is index 18 and stays as it is. A negative cell gives index 0 but is not rewritten, and
    // the largest int for both page and cell still ends on the last medal.
    struct Case
    {
        unsigned int m_uMedals;
        int m_iPage;
        int m_iCell;
        int m_iIndex;
        int m_iCellAfter;
    } const axCases[] = {
        {32, 1, 20, 31, 15}, {20, 1, 20, 19, 3}, {20, 1, 2, 18, 2}, {20, 0, -5, 0, -5}, {20, 0x7FFFFFFF, 0x7FFFFFFF, 19, 3},
    };
    for (Case const& rxCase : axCases)
    {
        TearDown();
        SetUp();
        AddMedals(rxCase.m_uMedals);
        ZT_FrontEnd_ServiceRecord_Grid& rxGrid = Medals::GetGrid();
        rxGrid.m_iCurrentPage = rxCase.m_iPage;
        rxGrid.m_iSelectedCell = rxCase.m_iCell;
        // CurrentIndex also writes the corrected cell back to the grid, so the cell has to be
        // checked after this call.
        EXPECT_EQ(rxGrid.CurrentIndex(), rxCase.m_iIndex) << rxCase.m_uMedals << " " << rxCase.m_iCell;
        EXPECT_EQ(rxGrid.m_iSelectedCell, rxCase.m_iCellAfter) << rxCase.m_uMedals << " " << rxCase.m_iCell;
    }
    // The console variable reaches the selection.
    Medals::GetGrid().m_iCurrentPage = 0;
    Run(L"Frontend.Medals.CurrentSelectedIndex 4");
    EXPECT_EQ(Medals::GetGrid().CurrentIndex(), 4);
}

TEST_F(FrontEndServiceRecordTest, MedalPagesWrapAndStayOnZeroWithoutPages)
{
    // No medal has been added yet, so the page count is 0 and turning pages either way must leave
    // the current page at 0.
    Run(L"Frontend.Medals.OnInit");
    EXPECT_EQ(Medals::GetGrid().m_iNoOfPages, 0);
    Run(L"Frontend.Medals.OnNextPage");
    EXPECT_EQ(Medals::GetGrid().m_iCurrentPage, 0);
    Run(L"Frontend.Medals.OnPreviousPage");
    EXPECT_EQ(Medals::GetGrid().m_iCurrentPage, 0);
    Run(L"Frontend.Ribbons.OnPreviousPage");
    EXPECT_EQ(Ribbons::GetGrid().m_iCurrentPage, 0);

    // 17 medals fill one page of 16 and start a second. Going back from page 0 wraps to page 1,
    // which prints as 2/2 because the shown number counts from 1, and going on wraps to 0 again.
    AddMedals(17);
    EXPECT_EQ(Medals::GetGrid().m_iNoOfPages, 2);
    Run(L"Frontend.Medals.OnPreviousPage");
    EXPECT_EQ(Medals::GetGrid().m_iCurrentPage, 1);
    EXPECT_EQ(Run(L"Frontend.Medals.PopulateCurrentPage"), L"2/2");
    Run(L"Frontend.Medals.OnNextPage");
    EXPECT_EQ(Medals::GetGrid().m_iCurrentPage, 0);
    // A cell counts only on the current page.
    bool bResult = true;
    RunArg(L"Frontend.Medals.PopulateGridMedalLevel", 1, &bResult);
    EXPECT_TRUE(bResult);
    Run(L"Frontend.Medals.OnNextPage");
    // Page 1 holds just medal 16, in cell 0, so cell 1 is empty there although it was filled on
    // page 0. Cell 16 lies outside the page's range of 0 to 15.
    RunArg(L"Frontend.Medals.PopulateGridMedalLevel", 1, &bResult);
    EXPECT_FALSE(bResult);
    RunArg(L"Frontend.Medals.PopulateGridMedalLevel", 16, &bResult);
    EXPECT_FALSE(bResult);
}

TEST_F(FrontEndServiceRecordTest, MedalProgressIsCappedAtTheNextThreshold)
{
    // A medal at level n is measured against the threshold of level n + 1. At level 1 that is
    // Level2.Value1 = 10, so 7 gives 7/10 and 25 is cut to 10/10; at level 2 it is 20, so 1 gives
    // 1/20 and 5%.
    struct Case
    {
        int m_iLevel;
        int m_iTracked;
        wchar_t const* m_wszProgress;
        wchar_t const* m_wszParametric;
        wchar_t const* m_wszPercentage;
    } const axCases[] = {
        {1, 7, L"7/10", L"0.700000", L"70%"},
        {1, 25, L"10/10", L"1.000000", L"100%"},
        {0, 3, L"3/4", L"0.750000", L"75%"},
        {2, 1, L"1/20", L"0.050000", L"5%"},
    };
    for (Case const& rxCase : axCases)
    {
        TearDown();
        SetUp();
        Tolva_Blueprint& rxMedal = AddMedal(kuFirstMedal, rxCase.m_iLevel);
        bp::Set(rxMedal, Tolva_GetHashID("Level1.Value1"), 4);
        bp::Set(rxMedal, Tolva_GetHashID("Level2.Value1"), 10);
        bp::Set(rxMedal, Tolva_GetHashID("Level3.Value1"), 20);
        // A medal's tracked value is set in the total scope, unlike a ribbon's, which the ribbon
        // test sets in the current scope.
        m_xWorld.SetStat(Neighbours::kiTotalScope, kuFirstMedal + kuTrackedOffset, rxCase.m_iTracked);
        Build();
        EXPECT_EQ(Run(L"Frontend.Medals.PopulateCurrentMedalProgress"), rxCase.m_wszProgress);
        EXPECT_EQ(Run(L"Frontend.Medals.PopulateCurrentMedalProgressParametric"), rxCase.m_wszParametric);
        EXPECT_EQ(Run(L"Frontend.Medals.PopulateCurrentMedalProgressPercentage"), rxCase.m_wszPercentage);
        EXPECT_EQ(Run(L"Frontend.Medals.PopulateGridMedalParametic 0"), rxCase.m_wszParametric);
    }
    // The reset empties the list, so there is no current medal. The commands must still print
    // zeros, without dividing by a missing threshold.
    Medals::Test_Reset();
    EXPECT_EQ(Run(L"Frontend.Medals.PopulateCurrentMedalProgress"), L"0/0");
    EXPECT_EQ(Run(L"Frontend.Medals.PopulateCurrentMedalProgressPercentage"), L"0%");
}

TEST_F(FrontEndServiceRecordTest, OnlyEarnedMedalsAreNewAndSelectingOneMarksItViewed)
{
    // The first medal is unearned and the second is at level 2. That makes one new medal and 2 of
    // 2 * 3 = 6 levels, and 33.3 is printed as 33%.
    AddMedal(kuFirstMedal, 0, 1);
    AddMedal(kuFirstMedal + 1, 2, 2);
    Build();
    EXPECT_EQ(Medals::GetNumNewMedals(), 1);
    EXPECT_EQ(Medals::GetNumLevels(), 2);
    EXPECT_EQ(Medals::GetMaxLevels(), 6);
    EXPECT_EQ(Run(L"Frontend.Medals.TotalMedalCollectionPercentage"), L"33%");
    EXPECT_EQ(Run(L"Frontend.ServiceRecord.IsNew.Medal"), L"1");
    // The main menu's service-record badge shows it too.
    ZT_FrontEnd_Main::AddCommands();
    EXPECT_EQ(Run(L"Frontend.Main.IsNew.ServiceRecord"), L"1");

    // OnUpdate takes the selection from the grid widget. Index 0 is the unearned medal, so nothing
    // is marked as viewed; index 1 is the earned one, and its mark is stored under the medal's own
    // hash.
    m_xWorld.m_xWidgets[Medals::kuGrid] = 0;
    Run(L"Frontend.Medals.OnUpdate");
    EXPECT_TRUE(m_xWorld.m_xViewed.empty());
    m_xWorld.m_xWidgets[Medals::kuGrid] = 1;
    Run(L"Frontend.Medals.OnUpdate");
    EXPECT_EQ(m_xWorld.m_xViewed, std::set<unsigned int>{kuFirstMedal + 1});
    EXPECT_EQ(Medals::GetNumNewMedals(), 0);
    EXPECT_EQ(Run(L"Frontend.Medals.IsGridMedalNew 1"), L"0");
    EXPECT_EQ(Run(L"Frontend.Main.IsNew.ServiceRecord"), L"0");
    // The badge keeps the last build's count after the list is freed.
    Run(L"Frontend.Medals.OnDeInit");
    EXPECT_EQ(Run(L"Frontend.ServiceRecord.IsNew.Medal"), L"0");
    // A medal the statistics grant for the first time is new at once.
    ZT_StatTracker_RewardNeighbours xRewards;
    // The list has been freed and is not rebuilt here, so this raises the stored count itself,
    // from 0 to 1.
    xRewards.AddNewMedal();
    EXPECT_EQ(Medals::GetNumNewMedals(), 1);
    EXPECT_EQ(Run(L"Frontend.ServiceRecord.IsNew.Medal"), L"1");
}

TEST_F(FrontEndServiceRecordTest, MedalsOfEqualPriorityComeInReverseIterationOrder)
{
    for (unsigned int u = 0; u < 4; ++u)
        AddMedal(kuFirstMedal + u, 0, u == 3 ? 0 : 5);
    Build();
    // The expected order is taken from the blueprint system's own iteration, reversed by inserting
    // at the front, so the test does not depend on how blueprints are stored. The medal with
    // priority 0 is left out of the range and put first afterwards.
    std::vector<unsigned int> xIterated;
    for (unsigned int u = 0; u < Tolva_Blueprint_System::GetNumBlueprintsInType(Record::kuStatsType); ++u)
    {
        unsigned int const uHash = Tolva_Blueprint_System::GetBlueprintByIndex(Record::kuStatsType, u)->GetHashID();
        if (uHash >= kuFirstMedal && uHash < kuFirstMedal + 3)
            xIterated.insert(xIterated.begin(), uHash);
    }
    std::vector<unsigned int> xListed;
    for (Medals::Medal const& rxMedal : Medals::GetList())
        xListed.push_back(rxMedal.m_uStatistic);
    xIterated.insert(xIterated.begin(), kuFirstMedal + 3);
    EXPECT_EQ(xListed, xIterated);
}

TEST_F(FrontEndServiceRecordTest, TheMedalDescriptionTakesTheThresholdOnlyThroughAMatchingFormat)
{
    // A text with exactly one conversion that fits the threshold's type is filled in. The texts
    // with %s %n or with two %d are printed unchanged, since formatting them with a single number
    // would read arguments that were not passed.
    struct Case
    {
        wchar_t const* m_wszFormat;
        bool m_bFloat;
        wchar_t const* m_wszPrinted;
    } const axCases[] = {
        {L"Reach %d kills", false, L"Reach 10 kills"},
        {L"Reach %.1f m", true, L"Reach 10.5 m"},
        {L"Bad %s %n", false, L"Bad %s %n"},
        {L"Two %d %d", false, L"Two %d %d"},
    };
    for (Case const& rxCase : axCases)
    {
        TearDown();
        SetUp();
        Tolva_Blueprint& rxMedal = AddMedal(kuFirstMedal, 1);
        bp::Set(rxMedal, kuDescription, 0xDE5Cu);
        // The medal is at level 1, so Level2.Value1 is the threshold shown. It is stored as a
        // float or an int to match the format of the case.
        if (rxCase.m_bFloat)
            bp::Set(rxMedal, Tolva_GetHashID("Level2.Value1"), 10.5f);
        else
            bp::Set(rxMedal, Tolva_GetHashID("Level2.Value1"), 10);
        m_xWorld.m_xTexts[0xDE5Cu] = rxCase.m_wszFormat;
        Build();
        EXPECT_EQ(Run(L"Frontend.Medals.PopulateCurrentMedalDescription"), rxCase.m_wszPrinted) << rxCase.m_wszFormat;
    }
}

// ---- ribbons ----

TEST_F(FrontEndServiceRecordTest, RibbonProgressIsTheTrackedValueIntoTheNextStack)
{
    // The stacks already earned are taken off the tracked value: 27 - 2 * 10 = 7, printed as 7/10.
    // The last case shows that it is no remainder: 12 - 20 is negative and is shown as 0.0, where
    // 12 modulo 10 would give 2.
    struct Case
    {
        bool m_bFloat;
        float m_fTracked;
        wchar_t const* m_wszProgress;
        wchar_t const* m_wszPercentage;
    } const axCases[] = {
        {false, 27.0f, L"7/10", L"70%"},
        {true, 27.5f, L"7.5/10.0", L"75%"},
        {true, 12.0f, L"0.0/10.0", L"0%"},
    };
    for (Case const& rxCase : axCases)
    {
        TearDown();
        SetUp();
        Tolva_Blueprint& rxRibbon = AddRibbon(kuFirstRibbon, 2);
        if (rxCase.m_bFloat)
        {
            bp::Set(rxRibbon, Ribbons::kuAmountHash, 10.0f);
            m_xWorld.SetStat(Neighbours::kiCurrentScope, kuFirstRibbon + kuTrackedOffset, rxCase.m_fTracked);
        }
        else
        {
            bp::Set(rxRibbon, Ribbons::kuAmountHash, 10);
            m_xWorld.SetStat(Neighbours::kiCurrentScope, kuFirstRibbon + kuTrackedOffset, static_cast<int>(rxCase.m_fTracked));
        }
        Build();
        EXPECT_EQ(Run(L"Frontend.Ribbons.PopulateCurrentRibbonProgress"), rxCase.m_wszProgress);
        EXPECT_EQ(Run(L"Frontend.Ribbons.PopulateCurrentRibbonProgressPercentage"), rxCase.m_wszPercentage);
        // The parametric command prints nothing when the amount is a float, although the
        // percentage is printed for both types.
        EXPECT_EQ(Run(L"Frontend.Ribbons.PopulateCurrentRibbonProgressParametric"), rxCase.m_bFloat ? L"" : L"0.700000");
    }
}

TEST_F(FrontEndServiceRecordTest, RibbonGridPagesCountAndMarks)
{
    bool bResult = false;
    // Nothing has been built yet, so the command has no total to divide by: it prints an empty
    // text but still answers true.
    EXPECT_EQ(Run(L"Frontend.Ribbons.TotalRibbonCollectionPercentage", &bResult), L"");
    EXPECT_TRUE(bResult);
    // 48 ribbons make two pages of 24. The first 12 have a stack, so 12 of 48 gives 25%, and the
    // same 12 count as new.
    for (unsigned int u = 0; u < 48; ++u)
        AddRibbon(kuFirstRibbon + u, u < 12 ? 1 : 0, u);
    Build();
    EXPECT_EQ(Ribbons::GetGrid().m_iNoOfPages, 2);
    EXPECT_EQ(Run(L"Frontend.Ribbons.HasMoreThanOnePages"), L"1");
    EXPECT_EQ(Run(L"Frontend.Ribbons.TotalRibbonCollectionPercentage"), L"25%");
    EXPECT_EQ(Ribbons::GetNumNewRibbons(), 12);
    Run(L"Frontend.Ribbons.OnNextPage");
    // On page 1, cell 30 points at 24 + 30 = 54, past the last index 47, so the selection settles
    // on index 47 in cell 23. That ribbon has no stack, so the count of new ones stays at 12.
    m_xWorld.m_xWidgets[Ribbons::kuGrid] = 30;
    Run(L"Frontend.Ribbons.OnUpdate");
    EXPECT_EQ(Ribbons::GetGrid().m_iSelectedCell, 23);
    EXPECT_EQ(Ribbons::GetGrid().CurrentIndex(), 47);
    EXPECT_EQ(Ribbons::GetNumNewRibbons(), 12);
    Run(L"Frontend.Ribbons.OnNextPage");
    // The page has wrapped back to 0, where cell 3 is an earned ribbon. Selecting it marks it as
    // viewed and the count drops to 11; ribbon 4 is still new, and ribbon 20 never was because it
    // has no stack.
    m_xWorld.m_xWidgets[Ribbons::kuGrid] = 3;
    Run(L"Frontend.Ribbons.OnUpdate");
    EXPECT_EQ(Ribbons::GetNumNewRibbons(), 11);
    EXPECT_EQ(Run(L"Frontend.Ribbons.IsGridRibbonNew 3"), L"0");
    EXPECT_EQ(Run(L"Frontend.Ribbons.IsGridRibbonNew 4"), L"1");
    EXPECT_EQ(Run(L"Frontend.Ribbons.IsGridRibbonNew 20"), L"0");
}
} // namespace zt_frontend_servicerecord_test
