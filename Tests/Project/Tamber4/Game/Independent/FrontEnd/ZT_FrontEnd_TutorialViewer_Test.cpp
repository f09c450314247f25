// The achievements page (its share unlocked, paging and rows) and the
// tutorial browser and viewer (which blueprints are listed and in which
// order, the viewer's choice of tutorial from the browser or the game).
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Achievements.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServiceRecord.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServiceRecord_Neighbours.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_TutorialViewer.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace zt_frontend_tutorialviewer_test
{
namespace bp = tolva_testblueprints;
using Viewer = ZT_FrontEnd_TutorialViewer;
using Achievements = ZT_FrontEnd_Achievements;

// Takes the place of the game's texts, rewards and widgets. The test changes the answers through
// the public fields, and shown textures and tiles land in one list in call order.
class ViewerFake : public ZT_FrontEnd_ServiceRecord_Neighbours
{
public:
    // The first argument is ignored, so texts are found by hash alone. An unknown hash gives null,
    // and a returned pointer stays good only while its map entry is unchanged.
    wchar_t const* GetText(unsigned int, unsigned int uText) const override
    {
        auto const it = m_xTexts.find(uText);
        return it == m_xTexts.end() ? nullptr : it->second.c_str();
    }
    bool ShowTexture(unsigned int uTexture) override
    {
        m_xShown.push_back(uTexture);
        return true;
    }
    bool ShowTile(unsigned int uTile) override
    {
        // Recorded before the answer is chosen, so even tile 0, which is refused, appears in the
        // list.
        m_xShown.push_back(uTile);
        return uTile != 0;
    }
    // Keeps only the latest reset; a later call overwrites the earlier values.
    void ResetListBox(unsigned int uPage, unsigned int uWidget, unsigned int uMaxEntries) override
    {
        m_uListPage = uPage;
        m_uListWidget = uWidget;
        m_uListMax = uMaxEntries;
    }
    unsigned int GetRewardCount() const override { return m_uRewards; }
    // The unlocked rewards are the first ones: with 17 unlocked, indexes 0 to 16 answer true.
    bool IsRewardUnlocked(unsigned int uIndex) const override { return uIndex < m_uUnlocked; }
    wchar_t const* GetRewardName(unsigned int) const override { return L"name"; }
    wchar_t const* GetRewardDescription(unsigned int) const override { return L"description"; }
    // The base shows the state and the rest the index, so 0x101 is index 1 unlocked and 0x202 is
    // index 2 locked.
    unsigned int GetRewardIcon(unsigned int uIndex, bool bUnlocked) const override { return bUnlocked ? 0x100 + uIndex : 0x200 + uIndex; }
    // Disagrees with IsRewardUnlocked on purpose of the icon check: at the default counts index 2
    // is unlocked there but locked here, so the icon shown reveals which record was asked.
    bool IsProfileAchievementUnlocked(unsigned int uIndex) const override { return uIndex == 1; }
    unsigned int GetInstantTutorial() const override { return m_uInstant; }
    void ClearInstantTutorial() override { m_uInstant = 0; }
    unsigned int GetUserRequestedTutorial() const override { return m_uRequested; }
    // Only counts the jump. The request itself stays set, so it is still there on later viewer
    // starts.
    void JumpedToUserRequestedTutorial() override { ++m_uJumps; }

    std::map<unsigned int, std::wstring> m_xTexts;
    std::vector<unsigned int> m_xShown;
    unsigned int m_uListPage = 0, m_uListWidget = 0, m_uListMax = 0;
    // The defaults give a whole share: 17 of 85 is exactly 20 percent.
    unsigned int m_uRewards = 85, m_uUnlocked = 17;
    unsigned int m_uInstant = 0, m_uRequested = 0, m_uJumps = 0;
};

// The collector is handed to the console as a bare function with no object to write to, so the
// output gathers in this global, which Run empties before each command.
std::wstring g_xViewerOutput;
void CollectViewer(wchar_t const* wszText) { g_xViewerOutput += wszText; }

class FrontEndTutorialViewerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Blueprint_System::Initialise();
        Viewer::Test_Reset();
        Achievements::Test_Reset();
        // The viewer and the achievements page reach their neighbours through this static pointer,
        // so it has to be in place before a command runs.
        ZT_FrontEnd_ServiceRecord_Neighbours::Set(&m_xWorld);
        // The console has to exist before the two classes add their commands to it.
        Tolva_CommandConsole::EarlyInitialise();
        Viewer::AddCmdsAndVars();
        Achievements::AddCommands();
        // Parents are added before children. The group sits directly below the base, so a tutorial
        // added with the default parent is one level deeper than the group.
        bp::Add(Viewer::kuTutorialType, Viewer::kuBaseBlueprint);
        bp::Add(Viewer::kuTutorialType, kuGroup, Viewer::kuBaseBlueprint);
    }
    void TearDown() override
    {
        Tolva_CommandConsole::Shutdown();
        // Unhooked while m_xWorld is still alive, since the fixture's members are destroyed only
        // after TearDown. No static pointer to a dead object is left for the next test.
        ZT_FrontEnd_ServiceRecord_Neighbours::Set(nullptr);
        Viewer::Test_Reset();
        Achievements::Test_Reset();
        Tolva_Blueprint_System::Shutdown();
    }
    // Separates two outcomes: Execute's own return must be true for every line, while pbResult
    // carries the command's answer, which may be a refusal. Callers that don't care about that
    // answer leave it null.
    static std::wstring Run(wchar_t const* wszLine, bool* pbResult = nullptr)
    {
        g_xViewerOutput.clear();
        EXPECT_TRUE(Tolva_CommandConsole::Execute(wszLine, pbResult, &CollectViewer)) << wszLine;
        return g_xViewerOutput;
    }
    // A tutorial below the group (or directly below "Base"), with its title text.
    Tolva_Blueprint& AddTutorial(unsigned int uHash, int iCategory, unsigned int uOrder, unsigned int uParent = kuGroup)
    {
        Tolva_Blueprint& rx = bp::Add(Viewer::kuTutorialType, uHash, uParent);
        // A negative category leaves the property unset, which is a different case from setting a
        // category that has no list.
        if (iCategory >= 0)
            bp::Set(rx, Viewer::kuCategoryHash, iCategory);
        bp::Set(rx, Viewer::kuOrderHash, static_cast<int>(uOrder));
        // The title is stored as a text hash, offset so it cannot clash with the small tutorial
        // hashes. The text uses the decimal value: tutorial 0x64 gets text 0x10064, which reads
        // "T100".
        bp::Set(rx, Viewer::kuTitleHash, uHash + 0x10000);
        m_xWorld.m_xTexts[uHash + 0x10000] = L"T" + std::to_wstring(uHash);
        return rx;
    }
    // Keeps the list's own order, so comparing the result checks sorting as well as membership.
    static std::vector<unsigned int> Listed(unsigned int uCategory)
    {
        std::vector<unsigned int> xHashes;
        for (Viewer::TutorialViewerData const& rx : *Viewer::GetList(uCategory))
            xHashes.push_back(rx.m_uBlueprint);
        return xHashes;
    }
    // Can be used in the code above its declaration because function bodies and default arguments
    // see the complete class.
    static constexpr unsigned int kuGroup = 0x51;
    ViewerFake m_xWorld;
};

// ---- achievements ----

TEST_F(FrontEndTutorialViewerTest, TheShareUnlockedIsCutToAWholePercent)
{
    struct Case
    {
        // One of three is 33.3 and is cut to 33. None of none must come out as 0 without dividing
        // by zero.
        unsigned int m_uRewards, m_uUnlocked, m_uProgress;
    } const axCases[] = {{85, 17, 20}, {3, 1, 33}, {0, 0, 0}, {4, 4, 100}};
    m_xWorld.m_xTexts[Achievements::kuProgressText] = L"Unlocked";
    for (Case const& rxCase : axCases)
    {
        m_xWorld.m_uRewards = rxCase.m_uRewards;
        m_xWorld.m_uUnlocked = rxCase.m_uUnlocked;
        Run(L"Frontend.Achievements.OnInit");
        EXPECT_EQ(Achievements::GetProgress(), rxCase.m_uProgress) << rxCase.m_uRewards << " " << rxCase.m_uUnlocked;
    }
    // The loop left the counts at 4 of 4. They are put back, and OnInit has to run again to take
    // them up.
    m_xWorld.m_uRewards = 85;
    m_xWorld.m_uUnlocked = 17;
    Run(L"Frontend.Achievements.OnInit");
    EXPECT_EQ(m_xWorld.m_uListMax, 85u);
    EXPECT_EQ(Run(L"Frontend.Achievements.PopulateAchievementProgress"), L"Unlocked: 20%");
    Run(L"Frontend.Achievements.OnDeInit");
    EXPECT_EQ(Achievements::GetCount(), 0u);
}

TEST_F(FrontEndTutorialViewerTest, MovingUpAndDownStopsAtTheEnds)
{
    Run(L"Frontend.Achievements.OnInit");
    struct Case
    {
        wchar_t const* m_wszMove;
        unsigned int m_uFrom, m_uTo;
        // The answer expected after the move, not at m_uFrom.
        wchar_t const* m_wszLastRow;
    } const axCases[] = {
        {L"Frontend.Achievements.MoveUp", 3, 0, L"0"},
        {L"Frontend.Achievements.MoveUp", 10, 5, L"0"},
        {L"Frontend.Achievements.MoveDown", 80, 84, L"1"},
        {L"Frontend.Achievements.MoveDown", 84, 84, L"1"},
        {L"Frontend.Achievements.MoveDown", 0, 5, L"0"},
    };
    // Each case places the view itself, so none depends on where the one before ended. A move is
    // five rows, cut at the ends: 3 goes to 0 instead of wrapping below zero, and 80 goes to 84,
    // the last of 85, instead of 85.
    for (Case const& rxCase : axCases)
    {
        Achievements::SetViewOffset(rxCase.m_uFrom);
        Run(rxCase.m_wszMove);
        EXPECT_EQ(Achievements::GetViewOffset(), rxCase.m_uTo) << rxCase.m_wszMove << " " << rxCase.m_uFrom;
        EXPECT_EQ(Run(L"Frontend.Achievements.IsOnLastRow"), rxCase.m_wszLastRow) << rxCase.m_uFrom;
    }
    // Fewer achievements than a page: no moving down, always the last row.
    m_xWorld.m_uRewards = 3;
    // The new count counts only from the next OnInit.
    Run(L"Frontend.Achievements.OnInit");
    Achievements::SetViewOffset(0);
    Run(L"Frontend.Achievements.MoveDown");
    EXPECT_EQ(Achievements::GetViewOffset(), 0u);
    EXPECT_EQ(Run(L"Frontend.Achievements.IsOnLastRow"), L"1");
}

TEST_F(FrontEndTutorialViewerTest, RowsPastTheLastAchievementPrintNothingAndRefuse)
{
    Run(L"Frontend.Achievements.OnInit");
    // Row arguments are relative to the view offset: row 4 is achievement 84, the last one, and
    // row 5 would be 85, which does not exist.
    Achievements::SetViewOffset(80);
    bool bResult = false;
    EXPECT_EQ(Run(L"Frontend.Achievements.PopulateAchievementName 4", &bResult), L"name");
    EXPECT_TRUE(bResult);
    EXPECT_EQ(Run(L"Frontend.Achievements.PopulateAchievementDescription 5", &bResult), L"");
    EXPECT_FALSE(bResult);
    Run(L"Frontend.Achievements.PopulateAchievementIcon 5", &bResult);
    EXPECT_FALSE(bResult);
    // The icon follows the profile's own record: index 1 unlocked there.
    Achievements::SetViewOffset(0);
    Run(L"Frontend.Achievements.PopulateAchievementIcon 1");
    Run(L"Frontend.Achievements.PopulateAchievementIcon 2");
    // Comparing the whole list also proves that the refused icon above showed nothing.
    EXPECT_EQ(m_xWorld.m_xShown, (std::vector<unsigned int>{0x101, 0x202}));
}

// ---- tutorials ----

TEST_F(FrontEndTutorialViewerTest, TheBrowserListsDeeperTutorialsOfACategoryByOrder)
{
    // The first three are each left out of the lists for a different reason: too close to the
    // base, no category, and a category without a list.
    AddTutorial(0x60, 0, 5, Viewer::kuBaseBlueprint); // directly below "Base"
    AddTutorial(0x61, -1, 1);                          // no category
    AddTutorial(0x62, 7, 1);                           // category 7: none
    AddTutorial(0x63, 0, 2);
    AddTutorial(0x64, 0, 1);
    AddTutorial(0x65, 0, 2);
    AddTutorial(0x66, 3, 0);
    // Run after the last tutorial is added and before OnInit builds the lists, because listing
    // depends on where each one sits in the tree.
    Tolva_Blueprint_System::EstablishAllLinkage(Viewer::kuTutorialType);
    Run(L"Frontend.Tutorial.OnInit");

    // Equal orders: the later in iteration order goes first.
    std::vector<unsigned int> xEqual;
    // The index order of the two tied tutorials is read from the system, not assumed. Inserting at
    // the front reverses it: if 0x63 comes before 0x65, the expected order is 0x65, 0x63.
    for (unsigned int u = 0; u < Tolva_Blueprint_System::GetNumBlueprintsInType(Viewer::kuTutorialType); ++u)
    {
        unsigned int const uHash = Tolva_Blueprint_System::GetBlueprintByIndex(Viewer::kuTutorialType, u)->GetHashID();
        if (uHash == 0x63 || uHash == 0x65)
            xEqual.insert(xEqual.begin(), uHash);
    }
    std::vector<unsigned int> xExpected = {0x64};
    xExpected.insert(xExpected.end(), xEqual.begin(), xEqual.end());
    EXPECT_EQ(Listed(0), xExpected);
    EXPECT_EQ(Listed(3), std::vector<unsigned int>{0x66});
    for (unsigned int u = 1; u < Viewer::kuNumCategories; ++u)
        if (u != 3)
            EXPECT_TRUE(Listed(u).empty()) << u;

    // Category 0 is current here, so the count is the three tutorials listed above and row 3 is
    // the first one past the end.
    Run(L"Frontend.Tutorial.OnCategoryChanged");
    EXPECT_EQ(Viewer::GetNumTutorialsInCurrentCategory(), 3u);
    EXPECT_EQ(m_xWorld.m_uListWidget, Viewer::kuTutorialListBox);
    bool bResult = false;
    EXPECT_EQ(Run(L"Frontend.Tutorial.ListboxTutorialName 0", &bResult), L"T100");
    EXPECT_TRUE(bResult);
    Run(L"Frontend.Tutorial.ListboxTutorialName 3", &bResult);
    EXPECT_FALSE(bResult);
    Run(L"Frontend.Tutorial.ListboxIsCategorySelected 7", &bResult);
    EXPECT_FALSE(bResult);
    // Going back drops the browser's list, so even row 0, which printed a name before, is now
    // refused.
    Run(L"Frontend.Tutorial.OnBack");
    Run(L"Frontend.Tutorial.ListboxTutorialName 0", &bResult);
    EXPECT_FALSE(bResult);
}

TEST_F(FrontEndTutorialViewerTest, AnInstantTutorialIsShownOnceThenTheRequestedOne)
{
    Tolva_Blueprint& rxSeen = AddTutorial(0x70, 1, 0);
    bp::Set(rxSeen, Viewer::kuLayoutTypeHash, 3);
    AddTutorial(0x71, 1, 1);
    // The instant and requested values are HUD blueprints, not tutorials. Each leads to its
    // tutorial through this property: 0x900 to 0x70 and 0x901 to 0x71.
    bp::Set(bp::Add(Viewer::kuHUDType, 0x900), Viewer::kuNotificationTutorialHash, 0x70u);
    bp::Set(bp::Add(Viewer::kuHUDType, 0x901), Viewer::kuNotificationTutorialHash, 0x71u);
    Tolva_Blueprint_System::EstablishAllLinkage(Viewer::kuTutorialType);
    m_xWorld.m_uInstant = 0x900;
    m_xWorld.m_uRequested = 0x901;

    // Both an instant and a requested tutorial are waiting. The instant one wins and is cleared,
    // which frees the next start for the other.
    Run(L"Frontend.Tutorial.Viewer.OnInit");
    EXPECT_EQ(Viewer::GetViewedTutorial(), 0x70u);
    EXPECT_EQ(Viewer::GetLayoutType(), 3u);
    EXPECT_TRUE(Viewer::HasGoneToViewerFromInGame());
    EXPECT_EQ(m_xWorld.m_uInstant, 0u);
    EXPECT_EQ(Run(L"Frontend.Tutorial.Viewer.Title"), L"T112");
    Run(L"Frontend.Tutorial.Viewer.OnDeInit");

    Run(L"Frontend.Tutorial.Viewer.OnInit");
    EXPECT_EQ(Viewer::GetViewedTutorial(), 0x71u);
    // No layout was set on 0x71, so this is the default, and it shows that the 3 from the first
    // tutorial was not carried over.
    EXPECT_EQ(Viewer::GetLayoutType(), 1u);
    // One jump after two starts: showing the instant tutorial did not count as one.
    EXPECT_EQ(m_xWorld.m_uJumps, 1u);

    // From the browser the selection wins.
    Run(L"Frontend.Tutorial.OnInit");
    // Row 0 of category 1 is 0x70, which has the lower order. The request for 0x71 is still set,
    // so getting 0x70 shows that the browser's choice goes first.
    Run(L"Frontend.Tutorial.ListboxCategoryIndex 1");
    Run(L"Frontend.Tutorial.TutorialIndex 0");
    Run(L"Frontend.Tutorial.Viewer.OnInit");
    EXPECT_EQ(Viewer::GetViewedTutorial(), 0x70u);
    EXPECT_FALSE(Viewer::HasGoneToViewerFromInGame());
    // No blueprint 0x902 was added, so the conversion gives 0.
    EXPECT_EQ(Viewer::ConvertNotificationBPToViewerBP(0x902), 0u);
}
} // namespace zt_frontend_tutorialviewer_test
