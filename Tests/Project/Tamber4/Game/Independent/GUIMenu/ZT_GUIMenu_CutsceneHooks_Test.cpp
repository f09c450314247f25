/*
 * Checks that the cutscene menu's hooks read the game's own state, where a pending front-end state
 * counts as being in the front end and the inverted look comes from the player's controls
 * settings, and puts both shared states back afterwards.
 */
#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Cutscenes.h"

#include <gtest/gtest.h>

namespace ZT_GUIMenu_CutsceneHooks_Test
{
TEST(ZT_GUIMenuCutsceneHooksTest, TheFrontEndPendingCountsAndTheLookFollowsTheProfile)
{
    ZT_Core_GameState* const pxPending = ZT_Core::GetPendingGameState();
    ZT_Core::SetPendingGameState(nullptr);
    bool const bCurrent = ZT_Core::IsFrontEndStateCurrent();
    EXPECT_EQ(Tolva_GUIMenu_Cutscenes::Project_IsInFrontEnd(), bCurrent);
    ZT_Core::SetPendingGameState(ZT_Core::GetFrontEndState());
    EXPECT_TRUE(Tolva_GUIMenu_Cutscenes::Project_IsInFrontEnd());
    // A pending in-game state adds nothing, so the answer falls back to whether the front end is
    // the current state.
    ZT_Core::SetPendingGameState(ZT_Core::GetInGameState());
    EXPECT_EQ(Tolva_GUIMenu_Cutscenes::Project_IsInFrontEnd(), bCurrent);
    ZT_Core::SetPendingGameState(pxPending);

    ZT_ControlsSettings const xWas = ZT_Player::s_xPlayerProfile.GetControlsSettings();
    for (bool bInverted : {true, false})
    {
        ZT_ControlsSettings xControls = xWas;
        xControls.m_bInvertYAxis = bInverted;
        ZT_Player::s_xPlayerProfile.SetControlsSettings(xControls);
        EXPECT_EQ(Tolva_GUIMenu_Cutscenes::Project_IsLookInverted(), bInverted);
    }
    ZT_Player::s_xPlayerProfile.SetControlsSettings(xWas);
}
} // namespace ZT_GUIMenu_CutsceneHooks_Test
