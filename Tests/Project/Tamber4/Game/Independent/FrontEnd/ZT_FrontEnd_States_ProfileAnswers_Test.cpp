// The front end's default profile answers: the profile-loading state's start
// shuts the statistics tracker down and reads the profile's storage and the
// player's name; its end brings the tracker back. The
// title screen clears every statistic and the player's name; the front end's
// start sets the player's initial-tutorial-section choice.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Catalogue.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServiceRecord.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_States.h"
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

class ZT_FrontEnd_States_ProfileAnswersTest : public StatTrackerFixture
{
protected:
    void SetUp() override
    {
        StatTrackerFixture::SetUp();
        ZT_StatTracker::Test_Reset();
        ZT_SaveGame::Test_Reset();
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
    ZT_SaveGame::GetSlot(0)->SetError(ZT_LOADSAVE_ERROR_CORRUPT);
    GK::LocalPlayer::StandIn_SetDisplayName("Rook");
    unsigned int const uResets = ZT_SaveGame::GetManualSaveResets();
    unsigned int const uEnumerations = ZT_SaveGame::GetEnumerations();

    m_xDefault.BeginProfileLoad();
    EXPECT_FALSE(ZT_StatTracker::IsInitialised());
    EXPECT_EQ(ZT_SaveGame::GetSlot(0)->GetError(), ZT_LOADSAVE_ERROR_NONE);
    EXPECT_EQ(ZT_SaveGame::GetManualSaveResets(), uResets + 1);
    EXPECT_EQ(ZT_SaveGame::GetEnumerations(), uEnumerations + 1);
    EXPECT_EQ(std::wcscmp(ZT_PlayerProfile::GetLocalPlayerName(), L"Rook"), 0);

    m_xDefault.EndProfileLoad();
    EXPECT_TRUE(ZT_StatTracker::IsInitialised());
    ZT_StatTracker::Shutdown();
}

TEST_F(ZT_FrontEnd_States_ProfileAnswersTest, TheTitleScreenClearsTheStatisticsAndThePlayersNameAndTheStartSetsTheTutorialChoice)
{
    Shared_StatTracker::HandleEventImmediate(H("Kill"), 3);
    ASSERT_EQ(Shared_StatTracker::GetTotalStatisticAsInt(H("Kills"), -1), 3);
    GK::LocalPlayer::StandIn_SetDisplayName("Rook");
    ZT_PlayerProfile::LoadCurrentPlayerName();
    ASSERT_NE(ZT_PlayerProfile::GetLocalPlayerName()[0], 0);

    m_xDefault.ClearLocalPlayerName();
    m_xDefault.ClearStatistics();
    EXPECT_EQ(ZT_PlayerProfile::GetLocalPlayerName()[0], 0);
    EXPECT_EQ(Shared_StatTracker::GetTotalStatisticAsInt(H("Kills"), -1), -1); // no value left

    bool const bChoiceBefore = ZT_Player::s_bInitialTutorialSectionChoice;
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
    ZT_Game_Settings const xBefore = ZT_Settings::s_xGame;
    ZT_Settings::s_xGame.m_uGameMode = GAMEMODE_SURVIVAL;
    ZT_Settings::s_xGame.m_uScoreLimit = 40;
    m_xDefault.ResetNonAdversarialSettings();
    EXPECT_EQ(ZT_Settings::s_xGame.m_uGameMode, static_cast<unsigned int>(GAMEMODE_CAMPAIGN));
    EXPECT_EQ(ZT_Settings::s_xGame.m_uScoreLimit, 0u);
    ZT_Settings::s_xGame = xBefore;
}
} // namespace ZT_FrontEnd_States_ProfileAnswers_Test_Local
