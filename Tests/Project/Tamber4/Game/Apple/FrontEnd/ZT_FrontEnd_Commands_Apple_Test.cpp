// The front-end commands' platform views: the game service's achievements
// and leaderboards.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Commands_Neighbours.h"
#include "StandIn/GameKit/GK_GameCenterViewController.h"
#include "Tolva/Apple/Backend/Tolva_Apple_GameCenter.h"
#include "Tolva/Apple/Main/Tolva_Apple_AppDelegate.h"

#include <gtest/gtest.h>

namespace zt_frontend_commands_apple_test
{
// Runs the achievements and leaderboards commands in turn through a pointer to member, and checks
// that each presents a Game Center view in the matching state, raises the active flag, and drops
// it again on closing.
TEST(FrontEndCommandsApple, TheAchievementsAndLeaderboardsRequestsShowTheGameServicesViews)
{
    // The root must exist before a command runs, because the presented view is read back from it.
    UI::ViewController* const pxRoot = InitUIViewController_ObjC();
    ASSERT_NE(pxRoot, nullptr);
    ZT_FrontEnd_Commands_Neighbours xDefault;
    struct Case
    {
        void (ZT_FrontEnd_Commands_Neighbours::*pfnShow)();
        GK::GameCenterViewControllerState eState;
    };
    Case const axCases[] = {{&ZT_FrontEnd_Commands_Neighbours::ShowAchievements, GK::GameCenterViewControllerState::Achievements},
                            {&ZT_FrontEnd_Commands_Neighbours::ShowLeaderboards, GK::GameCenterViewControllerState::Leaderboards}};
    for (Case const& rxCase : axCases)
    {
        (xDefault.*rxCase.pfnShow)();
        EXPECT_TRUE(roviz_bGameCenterViewControllerActive);
        // A null pointer stays null through the cast, so the next check still catches a command
        // that presented nothing.
        auto* const pxShown = static_cast<GK::GameCenterViewController*>(pxRoot->presentedViewController());
        ASSERT_NE(pxShown, nullptr);
        EXPECT_EQ(pxShown->viewState(), rxCase.eState);
        // Closing inside the loop lets the second command start with the flag down.
        CloseGameCenterWindow_ObjC();
        EXPECT_FALSE(roviz_bGameCenterViewControllerActive);
    }
}
} // namespace zt_frontend_commands_apple_test
