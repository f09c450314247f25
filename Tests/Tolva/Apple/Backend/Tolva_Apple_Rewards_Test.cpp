// The backend, the rewards front and the game-service bridge, with a small
// game of 85 rewards standing in for the game's rewards glue. Its hooks are
// strong definitions: they replace the neutral ones for this whole test
// program.
#include "StandIn/GameKit/GK_Achievement.h"
#include "StandIn/GameKit/GK_GameCenterViewController.h"
#include "StandIn/GameKit/GK_LocalPlayer.h"
#include "StandIn/GameKit/GK_Score.h"
#include "Tolva/API/Backend/Tolva_Backend.h"
#include "Tolva/API/Backend/Tolva_Backend_Rewards.h"
#include "Tolva/Apple/Backend/Tolva_Apple_GameCenter.h"
#include "Tolva/Apple/Backend/Tolva_Backend_Apple.h"
#include "Tolva/Apple/Backend/Tolva_Backend_Rewards_Apple.h"
#include "Tolva/Apple/Main/Tolva_Apple_AppDelegate.h"
#include "Tolva/Independent/Core/Tolva_CommandLine.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon.h"
#include "Tolva/Independent/Rewards/Tolva_Rewards_System.h"

#include <gtest/gtest.h>

#include <bitset>
#include <string>

namespace Tolva_Apple_Rewards_Test_Local
{
// Valid indices run from 0 to 84. The tests spell out 84 as the last good index and 85 as the
// first refused one, so a new count means new numbers there too.
constexpr unsigned kuRewards = 85;
// One bit for each reward, set by the unlock hook and read by the query and synchronise hooks. It
// outlives a test, so SetUp resets it.
std::bitset<kuRewards> g_xUnlocked;
// Counts calls of the synchronise hook, so a test can tell that signing in triggered exactly one.
unsigned g_uSynchronised = 0;
std::wstring g_wszOutput;

char const* RewardName(unsigned uIndex)
{
    // The names are static so that the pointer handed out stays valid after the return; each is
    // built on first use, index 3 giving "tamber4.reward.3".
    static std::string s_aszNames[kuRewards];
    // This check has to come before the array is touched. The null it returns also tells the hooks
    // below that no such reward exists.
    if (uIndex >= kuRewards)
        return nullptr;
    if (s_aszNames[uIndex].empty())
        s_aszNames[uIndex] = "tamber4.reward." + std::to_string(uIndex);
    return s_aszNames[uIndex].c_str();
}

// The console takes a plain function, which cannot carry a string of its own, so the text gathers
// in a global. It appends because a command may print in several pieces.
void Capture(wchar_t const* wszText) { g_wszOutput += wszText; }

// Runs a console line; answers the command's result and what it printed.
std::pair<bool, std::wstring> RunLine(wchar_t const* wszLine)
{
    g_wszOutput.clear();
    bool bResult = false;
    // Two answers are kept apart here: Execute returns whether the command was known, bResult is
    // what the command itself answered. "Rewards.IsValid 85" is known, yet its result is false.
    EXPECT_TRUE(Tolva_CommandConsole::Execute(wszLine, &bResult, &Capture)) << "unknown: " << wszLine;
    return {bResult, g_wszOutput};
}

class Tolva_Apple_RewardsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_xUnlocked.reset();
        g_uSynchronised = 0;
        GK::Achievement::StandIn_Clear();
        GK::LocalPlayer::StandIn_SetAuthenticated(false);
        Tolva_CommandConsole::EarlyInitialise();
        ASSERT_TRUE(Tolva_Backend::EarlyInitialise());
        Tolva_Rewards_System::Initialise();
    }
    void TearDown() override
    {
        Tolva_Rewards_System::Shutdown();
        Tolva_Backend::Shutdown();
        // The priority list is static, and the "-lan" case leaves the development backend first in
        // it. A fresh list keeps that order from reaching the next test.
        Tolva_Backend::s_xBackendPriorityList = Tolva_Backend::BackendPriorityList();
        Tolva_CommandConsole::Shutdown();
        GK::LocalPlayer::StandIn_SetAuthenticated(false);
    }
};
}  // namespace Tolva_Apple_Rewards_Test_Local

// These hooks are members of engine classes, so C++ wants them defined outside the test's
// namespace, which is closed here and reopened after them.
unsigned Tolva_Rewards_System::Project_GetNumberOfRewards() { return Tolva_Apple_Rewards_Test_Local::kuRewards; }
char const* Tolva_Backend_Rewards::Project_GetRewardNameFromIndex(unsigned uIndex)
{
    return Tolva_Apple_Rewards_Test_Local::RewardName(uIndex);
}
bool Tolva_Backend_Rewards_Apple::Project_UnlockReward(unsigned uIndex)
{
    char const* const szName = Tolva_Apple_Rewards_Test_Local::RewardName(uIndex);
    // The null check runs first, so index 85 never reaches the bridge. A name the bridge refuses
    // leaves the reward locked, since the bit is set only afterwards; true asks for the completion
    // banner.
    if (!szName || !UnlockGameCenterAchievementObjC(szName, true))
        return false;
    // bitset::set throws for an index out of range; the null name has already turned those away.
    Tolva_Apple_Rewards_Test_Local::g_xUnlocked.set(uIndex);
    return true;
}
void Tolva_Backend_Rewards_Apple::Project_SynchroniseOfflineAchievements()
{
    // Counted even when nothing is unlocked, so the count stands for calls and not for reports.
    ++Tolva_Apple_Rewards_Test_Local::g_uSynchronised;
    // Sends each unlocked reward again with the banner off. With only reward 7 unlocked, one call
    // adds one report.
    for (unsigned i = 0; i < Tolva_Apple_Rewards_Test_Local::kuRewards; ++i)
        if (Tolva_Apple_Rewards_Test_Local::g_xUnlocked.test(i))
            UnlockGameCenterAchievementObjC(Tolva_Apple_Rewards_Test_Local::RewardName(i), false);
}
bool Tolva_Backend_Rewards_Apple::Project_IsRewardUnlocked(unsigned uIndex)
{
    // The range check must stay on the left: bitset::test throws for 85 and above, whereas the
    // short circuit answers false.
    return uIndex < Tolva_Apple_Rewards_Test_Local::kuRewards && Tolva_Apple_Rewards_Test_Local::g_xUnlocked.test(uIndex);
}
wchar_t const* Tolva_Backend_Rewards_Apple::Project_GetRewardName(unsigned uIndex)
{
    // Only reward 3 has a display name here; the others answer null.
    return uIndex == 3 ? L"Sharpshooter" : nullptr;
}

namespace Tolva_Apple_Rewards_Test_Local
{

TEST_F(Tolva_Apple_RewardsTest, ThePlatformBackendStartsFromThePriorityList)
{
    EXPECT_EQ(Tolva_Backend::GetBackendHash(), Tolva_Backend_Apple::kuClassHash);
    EXPECT_EQ(Tolva_Backend::Restricted::GetNetworkAPI(), 93039742u);
    EXPECT_EQ(Tolva_Backend::s_xBackendPriorityList.Get(0), Tolva_Backend::kuPlatformBackendHash);
    EXPECT_EQ(Tolva_Backend::s_xBackendPriorityList.Get(1), Tolva_Backend::kuDevelopmentBackendHash);
    // Only two backends were added; a slot past them reads 0, the same value the backend hash
    // takes after Shutdown.
    EXPECT_EQ(Tolva_Backend::s_xBackendPriorityList.Get(2), 0u);
    Tolva_Backend::Shutdown();
    EXPECT_EQ(Tolva_Backend::GetBackendHash(), 0u);

    // With "lan" the development backend comes first; having no class here,
    // it is passed over for the platform's.
    Tolva_Backend::s_xBackendPriorityList = Tolva_Backend::BackendPriorityList();
    // The command line has to be in place before EarlyInitialise, which runs here on an emptied
    // list. It is shut down right after, so "-lan" does not affect later tests.
    ASSERT_TRUE(Tolva_CommandLine::Initialise("-lan"));
    EXPECT_TRUE(Tolva_Backend::EarlyInitialise());
    Tolva_CommandLine::Shutdown();
    EXPECT_EQ(Tolva_Backend::s_xBackendPriorityList.Get(0), Tolva_Backend::kuDevelopmentBackendHash);
    EXPECT_EQ(Tolva_Backend::GetBackendHash(), Tolva_Backend_Apple::kuClassHash);

    // A full list takes no more.
    Tolva_Backend::BackendPriorityList xList;
    // Seven are offered to a list of six: 1 to 6 stay in slots 0 to 5 and the 7 is dropped, so
    // slot 5 still holds 6.
    for (unsigned i = 1; i <= 7; ++i)
        xList.Add(i);
    EXPECT_EQ(xList.uCount, 6u);
    EXPECT_EQ(xList.Get(5), 6u);
}

TEST_F(Tolva_Apple_RewardsTest, RewardCommandsAnswer)
{
    typedef std::pair<bool, std::wstring> Answer;
    // Each answer pairs the command's result with its printed text. 84 and 85 sit on either side
    // of the limit, and a missing argument counts as success with nothing printed.
    EXPECT_EQ(RunLine(L"Rewards.IsValid 84"), Answer(true, L"1"));
    EXPECT_EQ(RunLine(L"Rewards.IsValid 85"), Answer(false, L"0"));
    EXPECT_EQ(RunLine(L"Rewards.IsValid"), Answer(true, L""));
    EXPECT_EQ(RunLine(L"Rewards.IsLocked 84"), Answer(true, L"1"));
    // Unlike IsValid, which prints 0 for index 85, IsLocked fails without printing.
    EXPECT_EQ(RunLine(L"Rewards.IsLocked 85"), Answer(false, L""));
    EXPECT_EQ(RunLine(L"Rewards.IsLocked"), Answer(true, L""));
    // The unlock sets bit 84 through the hook above, so the same question asked again turns from 1
    // to 0.
    EXPECT_TRUE(Tolva_Rewards_System::Platform_UnlockReward(84));
    EXPECT_EQ(RunLine(L"Rewards.IsLocked 84"), Answer(true, L"0"));
    EXPECT_EQ(RunLine(L"Rewards.IsUnlocked 84"), Answer(true, L"1"));
    EXPECT_EQ(RunLine(L"Rewards.GetName 3"), Answer(true, L"Sharpshooter"));
    EXPECT_EQ(RunLine(L"Rewards.GetName 85").first, false);
    EXPECT_EQ(RunLine(L"Rewards.GetImage 2"), Answer(true, L""));
    EXPECT_EQ(RunLine(L"Rewards.GetImage 90"), Answer(false, L""));
    EXPECT_EQ(RunLine(L"Rewards.CanUseExternalGUI"), Answer(true, L"1"));
    // Typed at the console they are refused: they belong to the menus.
    EXPECT_FALSE(Tolva_CommandConsole::Execute(L"Rewards.IsValid 1", nullptr, nullptr, uTOLVA_CONSOLE_CLASS_TYPED));

    // The report counter is static and may already hold reports from earlier, so the test compares
    // the difference.
    unsigned const uReports = Tolva_Recon::s_uStubReportCount;
    Tolva_Rewards_System::HandleEvent(12, 1);
    EXPECT_EQ(Tolva_Recon::s_uStubReportCount, uReports + 1);
}

TEST_F(Tolva_Apple_RewardsTest, AchievementsAndScoresReachTheGameService)
{
    InitGameCenterObjC();
    ASSERT_TRUE(Tolva_Rewards_System::Platform_UnlockReward(7));
    // Index 85 has no name, and its refusal must leave no trace at the game service: the count
    // checked below stays at 1.
    EXPECT_FALSE(Tolva_Rewards_System::Platform_UnlockReward(85));
    std::vector<GK::Achievement::Report> axReports = GK::Achievement::StandIn_GetReports();
    ASSERT_EQ(axReports.size(), 1u);
    EXPECT_EQ(axReports[0].szIdentifier, "tamber4.reward.7");
    EXPECT_EQ(axReports[0].dPercentComplete, 100.0);
    EXPECT_TRUE(axReports[0].bShowsCompletionBanner);
    EXPECT_FALSE(axReports[0].bPlayerAuthenticated) << "sent even before sign-in";

    // No score before sign-in; signing in re-reports the achievements quietly.
    SetLeaderboardScoreObjC(1200, 3, "tamber4.board.campaign");
    // The score is dropped and not held back for later: after sign-in the list holds only the -5
    // sent then, never the 1200.
    EXPECT_TRUE(GK::Score::StandIn_GetReports().empty());
    GK::LocalPlayer::StandIn_SetAuthenticated(true);
    EXPECT_EQ(g_uSynchronised, 1u);
    // The earlier vector is a copy, so the reports are fetched again to see the one added by
    // signing in.
    axReports = GK::Achievement::StandIn_GetReports();
    ASSERT_EQ(axReports.size(), 2u);
    EXPECT_EQ(axReports[1].szIdentifier, "tamber4.reward.7");
    EXPECT_FALSE(axReports[1].bShowsCompletionBanner);
    // A negative score and a context wider than 32 bits show that neither is narrowed on the way;
    // cut to 32 bits, the context would come back as 0xFFFFFFFF.
    SetLeaderboardScoreObjC(-5, 0xFFFFFFFFFFull, "tamber4.board.campaign");
    std::vector<GK::Score::Report> const axScores = GK::Score::StandIn_GetReports();
    ASSERT_EQ(axScores.size(), 1u);
    EXPECT_EQ(axScores[0].iValue, -5);
    EXPECT_EQ(axScores[0].uContext, 0xFFFFFFFFFFull);
    // The bridge refuses an empty name by itself; the hook above only stops null ones.
    EXPECT_FALSE(UnlockGameCenterAchievementObjC("", true));

    // Resetting every achievement needs the player's own request.
    EXPECT_FALSE(LockGameCenterAchievementsObjC(false));
    EXPECT_EQ(GK::Achievement::StandIn_GetResetCount(), 0u);
    EXPECT_TRUE(LockGameCenterAchievementsObjC(true));
    EXPECT_EQ(GK::Achievement::StandIn_GetResetCount(), 1u);
}

TEST_F(Tolva_Apple_RewardsTest, OneGameServiceViewAtATime)
{
    UI::ViewController* const pxRoot = InitUIViewController_ObjC();
    ShowAchievements_ObjC();
    // Asked for while the achievements are still showing, the leaderboards are ignored: the view
    // state below remains Achievements.
    ShowLeaderboards_ObjC();
    EXPECT_TRUE(roviz_bGameCenterViewControllerActive);
    auto* const pxShown = static_cast<GK::GameCenterViewController*>(pxRoot->presentedViewController());
    ASSERT_NE(pxShown, nullptr);
    EXPECT_EQ(pxShown->viewState(), GK::GameCenterViewControllerState::Achievements);

    // The view can go away in two ways, closed by the player here and by the program further down.
    // Both must clear the active flag and detach the view, or no later view could open.
    pxShown->StandIn_PlayerClosed();
    EXPECT_FALSE(roviz_bGameCenterViewControllerActive);
    EXPECT_EQ(pxRoot->presentedViewController(), nullptr);

    ShowLeaderboards_ObjC();
    ASSERT_NE(pxRoot->presentedViewController(), nullptr);
    EXPECT_EQ(static_cast<GK::GameCenterViewController*>(pxRoot->presentedViewController())->viewState(),
              GK::GameCenterViewControllerState::Leaderboards);
    CloseGameCenterWindow_ObjC();
    EXPECT_FALSE(roviz_bGameCenterViewControllerActive);
    EXPECT_EQ(pxRoot->presentedViewController(), nullptr);
}

// A rewards API that answers only by name, to see the base's by-index forms.
class ByNameOnly : public Tolva_Backend_Rewards_Apple
{
public:
    using Tolva_Backend_Rewards_Apple::GetRewardIconHashID;
    using Tolva_Backend_Rewards_Apple::UnlockReward;
    // Overriding one overload hides the others of that name, which is why the using declarations
    // bring them back. The name is recorded to show what the base class passed on.
    bool UnlockReward(char const* szName) override
    {
        m_szUnlocked = szName;
        return true;
    }
    // Answers 77 whatever the name, so a 0 from the by-index form shows that this one was not
    // asked.
    unsigned GetRewardIconHashID(char const*) override { return 77; }
    std::string m_szUnlocked;
};

TEST_F(Tolva_Apple_RewardsTest, ByIndexOperationsGoThroughTheRewardsIdentifier)
{
    ByNameOnly xAPI;
    Tolva_Backend_Rewards_API& xBase = xAPI;
    // The qualified call skips virtual dispatch, so the base's own by-index body runs. That body
    // turns 3 into "tamber4.reward.3" and calls the by-name form, which does dispatch to
    // ByNameOnly.
    EXPECT_TRUE(xBase.Tolva_Backend_Rewards_API::UnlockReward(3u));
    EXPECT_EQ(xAPI.m_szUnlocked, "tamber4.reward.3");
    // Emptied first, so that an empty string after the refused index 85 proves the by-name form
    // was not called.
    xAPI.m_szUnlocked.clear();
    EXPECT_FALSE(xBase.Tolva_Backend_Rewards_API::UnlockReward(85u));
    EXPECT_TRUE(xAPI.m_szUnlocked.empty());
    EXPECT_EQ(xBase.Tolva_Backend_Rewards_API::GetRewardIconHashID(3u), 77u);
    EXPECT_EQ(xBase.Tolva_Backend_Rewards_API::GetRewardIconHashID(85u), 0u);

    // Copies come from the factory, of the same class.
    Tolva_Backend_Rewards_API* const pxCopy = Tolva_Backend_Rewards::s_pxAPI->Duplicate();
    ASSERT_NE(pxCopy, nullptr);
    EXPECT_TRUE(pxCopy->MatchClassHash(Tolva_Backend_Rewards_Apple::kuClassHash));
    // Duplicate hands over a new object that the caller owns.
    delete pxCopy;
}
}  // namespace Tolva_Apple_Rewards_Test_Local
