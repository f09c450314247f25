// The game's platform glue: cloud saves coming down, the cloud alerts'
// texts, key names and achievements.
#include "Project/Tamber4/Game/Apple/Input/ZT_PC_CustomControls.h"
#include "Project/Tamber4/Game/Apple/Rewards/ZT_Apple_Rewards.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame.h"
#include "StandIn/GameKit/GK_Achievement.h"
#include "StandIn/UIKit/UI_AlertView.h"
#include "Tolva/Apple/Input/Tolva_Apple_KB_Mouse_Controller.h"
#include "Tolva/Apple/Network/Tolva_CloudStorage_API_iCloud.h"
#include "Tolva/Independent/Network/Tolva_CloudStorage_System.h"

#include <gtest/gtest.h>

#include <string>

namespace zt_apple_glue_test
{
// Drives the game's platform hooks directly and reads their effects from counters and recorded
// alerts and achievement reports. Those records are static, so the fixture clears them before and
// after each test, and the expected counts start from zero. The tests cover new cloud data during
// and after start-up, the alert texts when no menu page is loaded, key naming, and the unlocking
// of achievements.
class ZT_Apple_GlueTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZT_FrontEnd::Test_Reset();
        ZT_SaveGame::Test_Reset();
        UI::AlertView::StandIn_Reset();
        GK::Achievement::StandIn_Clear();
    }
    // The same resets serve as clean-up, so no alert, report or front-end state reaches the next
    // test.
    void TearDown() override { SetUp(); }
};

TEST_F(ZT_Apple_GlueTest, NewCloudDataRebuildsTheSlotsAndRestartsAFrontEndPastItsStartUp)
{
    // After the reset the front end is in its start-up state, so new data rebuilds the slots but
    // asks for no restart.
    Tolva_CloudStorage_System::Project_OnNewData();
    EXPECT_EQ(1u, ZT_SaveGame::GetManualSaveResets());
    EXPECT_EQ(1u, ZT_SaveGame::GetEnumerations());
    EXPECT_TRUE(UI::AlertView::StandIn_Shown().empty()); // still starting up: no alert
    EXPECT_EQ(0u, ZT_FrontEnd::GetRestartRequests());

    ZT_FrontEnd::SetInStartupState(false);
    Tolva_CloudStorage_System::Project_OnNewData();
    // The counters run on within the test: this is the second enumeration, while the alert and the
    // restart request are the first of each.
    EXPECT_EQ(2u, ZT_SaveGame::GetEnumerations());
    EXPECT_EQ(1u, UI::AlertView::StandIn_Shown().size());
    EXPECT_EQ(1u, ZT_FrontEnd::GetRestartRequests());
}

TEST_F(ZT_Apple_GlueTest, CloudAlertTextsFallBackToEnglishWithoutTheMenuPage)
{
    // Starting from null pointers, the check after the first call fails for any text that call
    // leaves unset.
    wchar_t const* apwsz[4] = {};
    Tolva_CloudStorage_API_iCloud::Project_GetUseCloudText(apwsz[0], apwsz[1], apwsz[2], apwsz[3]);
    for (wchar_t const* pwsz : apwsz)
        EXPECT_TRUE(pwsz && *pwsz);
    EXPECT_EQ(std::wstring(L"Yes"), apwsz[2]);
    Tolva_CloudStorage_API_iCloud::Project_GetConflictText(apwsz[0], apwsz[1], apwsz[2], apwsz[3]);
    for (wchar_t const* pwsz : apwsz)
        EXPECT_TRUE(pwsz && *pwsz);
    // This hook fills three texts, not four, and the button text is the third.
    Tolva_CloudStorage_API_iCloud::Project_GetPleaseLoginText(apwsz[0], apwsz[1], apwsz[2]);
    EXPECT_EQ(std::wstring(L"OK"), apwsz[2]);
}

TEST_F(ZT_Apple_GlueTest, KeysAreNamedByTheKeyboardAndAchievementsGoToTheGameService)
{
    Tolva_Apple_KB_Mouse_Controller::RestoreVKCodeLookup();
    // The keys include 0 and 100000, so both lookups must also agree at the extremes of this list.
    for (unsigned int uKey : {0u, 30u, 65u, 100000u})
        EXPECT_EQ(Tolva_Apple_KB_Mouse_Controller::GetCharacterFromKey(uKey), ZT_PC_CustomControls::GetKey(uKey)) << uKey;

    // A null or an empty identifier is refused before anything reaches the service, as the empty
    // report list shows.
    EXPECT_FALSE(ZT_Apple_Rewards::UnlockReward(nullptr, true));
    EXPECT_FALSE(ZT_Apple_Rewards::UnlockReward("", true));
    EXPECT_TRUE(GK::Achievement::StandIn_GetReports().empty());
    // The second argument arrives in the report as its completion-banner flag.
    EXPECT_TRUE(ZT_Apple_Rewards::UnlockReward("ach_first_blood", false));
    ASSERT_EQ(1u, GK::Achievement::StandIn_GetReports().size());
    EXPECT_EQ("ach_first_blood", GK::Achievement::StandIn_GetReports()[0].szIdentifier);
    EXPECT_FALSE(GK::Achievement::StandIn_GetReports()[0].bShowsCompletionBanner);
    // Rewards are numbered from 0 to 84, so 85 is the first index refused.
    EXPECT_TRUE(ZT_Apple_Rewards::IsRewardAvailable(84));
    EXPECT_FALSE(ZT_Apple_Rewards::IsRewardAvailable(85));
}
} // namespace zt_apple_glue_test
