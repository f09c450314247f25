// The front end's default profile answers: the profile-loading state's start
// shuts the statistics tracker down and reads the profile's storage and the
// player's name; its end brings the tracker back. The
// title screen clears every statistic and the player's name; the front end's
// start sets the player's initial-tutorial-section choice.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Catalogue.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServiceRecord.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_States.h"
#include "Project/Tamber4/Game/Independent/GUIMenu/ZT_GUIMenu_MessageBoxes.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_MessageBox.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_Slot.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "StandIn/GameKit/GK_LocalPlayer.h"
#include "Tests/Project/Shared/Independent/StatTracker/Shared_StatTracker_TestFixture.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace ZT_FrontEnd_States_ProfileAnswers_Test_Local
{
using namespace shared_stattracker_testfixture;

// The tests call the default ZT_FrontEnd_Neighbours answers and check what they did to the
// statistics tracker, the save game, the player profile and the settings. All of these live in
// static state that outlives a test, so SetUp resets the tracker and save game before registering
// one statistic, and TearDown puts back what a test may have left up. Most tests call m_xDefault
// directly. The profile error test also installs it with Set, because ZT_FrontEnd::HandleError
// reaches its message box through the installed neighbours.
class ZT_FrontEnd_States_ProfileAnswersTest : public StatTrackerFixture
{
protected:
    void SetUp() override
    {
        StatTrackerFixture::SetUp();
        ZT_StatTracker::Test_Reset();
        ZT_SaveGame::Test_Reset();
        // Kills totals the Kill event, which gives the statistics test something to clear: an
        // event of 3 reads back as a total of 3.
        Stat("Kills", {{"Event", static_cast<int>(H("Kill"))}, {"TrackingType.Total", 0}});
        Start();
    }
    void TearDown() override
    {
        GK::LocalPlayer::StandIn_SetDisplayName("");
        // The load's end brings these up again: later tests start without them.
        ZT_FrontEnd_Collectibles::Shutdown();
        ZT_FrontEnd_Medals::Free();
        ZT_FrontEnd_Ribbons::Free();
        ZT_PlayerProfile::Test_Reset();
        ZT_SaveGame::Test_Reset();
        ZT_StatTracker::Test_Reset();
        StatTrackerFixture::TearDown();
    }
    ZT_FrontEnd_Neighbours m_xDefault;
};

TEST_F(ZT_FrontEnd_States_ProfileAnswersTest, TheLoadsStartReadsTheStorageAndItsEndStartsTheTrackerAgain)
{
    ZT_StatTracker::Initialise();
    // The slot starts with an error, so finding none after the load's start shows that the start
    // cleared it.
    ZT_SaveGame::GetSlot(0)->SetError(ZT_LOADSAVE_ERROR_CORRUPT);
    GK::LocalPlayer::StandIn_SetDisplayName("Rook");
    // Both counters are compared with their values from before the call, so the test does not
    // depend on where they started.
    unsigned int const uResets = ZT_SaveGame::GetManualSaveResets();
    unsigned int const uEnumerations = ZT_SaveGame::GetEnumerations();

    m_xDefault.BeginProfileLoad();
    EXPECT_FALSE(ZT_StatTracker::IsInitialised());
    EXPECT_EQ(ZT_SaveGame::GetSlot(0)->GetError(), ZT_LOADSAVE_ERROR_NONE);
    EXPECT_EQ(ZT_SaveGame::GetManualSaveResets(), uResets + 1);
    EXPECT_EQ(ZT_SaveGame::GetEnumerations(), uEnumerations + 1);
    // The display name is set as a narrow string and kept by the profile as a wide one, hence the
    // wide comparison.
    EXPECT_EQ(std::wcscmp(ZT_PlayerProfile::GetLocalPlayerName(), L"Rook"), 0);

    m_xDefault.EndProfileLoad();
    EXPECT_TRUE(ZT_StatTracker::IsInitialised());
    // The end of the load left the tracker running, so the test takes it down itself.
    ZT_StatTracker::Shutdown();
}

TEST_F(ZT_FrontEnd_States_ProfileAnswersTest, TheTitleScreenClearsTheStatisticsAndThePlayersNameAndTheStartSetsTheTutorialChoice)
{
    Shared_StatTracker::HandleEventImmediate(H("Kill"), 3);
    // The second argument is what comes back when the statistic has no value: 3 here, and -1 once
    // the statistics are cleared.
    ASSERT_EQ(Shared_StatTracker::GetTotalStatisticAsInt(H("Kills"), -1), 3);
    GK::LocalPlayer::StandIn_SetDisplayName("Rook");
    ZT_PlayerProfile::LoadCurrentPlayerName();
    // The name has to be there first, or the check after the clear would pass without proving
    // anything.
    ASSERT_NE(ZT_PlayerProfile::GetLocalPlayerName()[0], 0);

    m_xDefault.ClearLocalPlayerName();
    m_xDefault.ClearStatistics();
    EXPECT_EQ(ZT_PlayerProfile::GetLocalPlayerName()[0], 0);
    EXPECT_EQ(Shared_StatTracker::GetTotalStatisticAsInt(H("Kills"), -1), -1); // no value left

    bool const bChoiceBefore = ZT_Player::s_bInitialTutorialSectionChoice;
    // Both values are tried, so whatever the choice was before, at least one pass has to change
    // it.
    for (bool const bChoice : {false, true})
    {
        m_xDefault.SetInitialTutorialChoice(bChoice);
        EXPECT_EQ(ZT_Player::s_bInitialTutorialSectionChoice, bChoice);
    }
    ZT_Player::s_bInitialTutorialSectionChoice = bChoiceBefore;
}

// The offline menus start from the campaign's settings.
TEST_F(ZT_FrontEnd_States_ProfileAnswersTest, TheOfflineMenusResetTheSettingsToTheCampaign)
{
    // The settings are shared by the whole program, so the full structure is copied here and put
    // back at the end.
    ZT_Game_Settings const xBefore = ZT_Settings::s_xGame;
    ZT_Settings::s_xGame.m_uGameMode = GAMEMODE_SURVIVAL;
    // A score limit other than 0 and a mode other than the campaign make the reset visible in both
    // fields.
    ZT_Settings::s_xGame.m_uScoreLimit = 40;
    m_xDefault.ResetNonAdversarialSettings();
    EXPECT_EQ(ZT_Settings::s_xGame.m_uGameMode, static_cast<unsigned int>(GAMEMODE_CAMPAIGN));
    EXPECT_EQ(ZT_Settings::s_xGame.m_uScoreLimit, 0u);
    ZT_Settings::s_xGame = xBefore;
}

// A critical profile error shows the platform save-error box with the error's
// text; the profile state waits while it is up and the error goes when the
// player closes it.
TEST_F(ZT_FrontEnd_States_ProfileAnswersTest, AProfileErrorShowsTheSaveBoxUntilItClosesAndTheCloseClearsTheError)
{
    ZT_FrontEnd_Neighbours::Set(&m_xDefault);
    ZT_GUIMenu_MessageBox_PlatformSaveGameError& rxBox = ZT_GUIMenu_MessageBox_PlatformSaveGameError::Get();
    struct Case
    {
        ZT_LOADSAVE_ERROR eError;
        unsigned int uSlot;
        unsigned int uText;
    };
    // The slot matters for a corrupt profile: slot 0 gives one text and slot 3 the other.
    Case const axCases[] = {
        {ZT_LOADSAVE_ERROR_CORRUPT, 0, 0xA069464Au},
        {ZT_LOADSAVE_ERROR_CORRUPT, 3, 0x02E5F573u},
        {ZT_LOADSAVE_ERROR_INCOMPATIBLE, 0, 0xC21845F7u},
    };
    for (Case const& rxCase : axCases)
    {
        // The slot is stored with the error, and LastSaveErrorWasForSlot0 answers from it: slot 3
        // gives false, which selects the second text.
        ZT_SaveGame_System::SetLastError(rxCase.eError, rxCase.uSlot);
        // Recording an error does not open the box by itself; HandleError does that.
        EXPECT_FALSE(m_xDefault.IsSaveBoxOpen());
        ZT_FrontEnd::HandleError(rxCase.eError, m_xDefault.LastSaveErrorWasForSlot0());
        EXPECT_TRUE(m_xDefault.IsSaveBoxOpen()) << rxCase.uText;
        EXPECT_EQ(rxBox.GetTextId(), rxCase.uText);
        EXPECT_EQ(rxBox.GetTextPage(), 0x0033155Fu);
        EXPECT_EQ(ZT_SaveGame_System::GetLastError(), rxCase.eError) << "kept while the box is up";
        // Closing the box also clears the stored error, so the next case begins with the box down
        // and no error.
        ASSERT_TRUE(rxBox.Close());
        EXPECT_FALSE(m_xDefault.IsSaveBoxOpen());
        EXPECT_EQ(ZT_SaveGame_System::GetLastError(), ZT_LOADSAVE_ERROR_NONE) << rxCase.uText;
    }
    // The installed neighbours are a member of the fixture, so they are taken out before the
    // fixture goes away.
    ZT_FrontEnd_Neighbours::Set(nullptr);
}
} // namespace ZT_FrontEnd_States_ProfileAnswers_Test_Local
