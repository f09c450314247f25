// The game's answers to the lobby's idle timer: paused outside adversarial
// multiplayer and while the spectator camera holds the view; counting
// between levels in an adversarial mode.
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_IdleTimer.h"

#include <gtest/gtest.h>

namespace zt_lobby_idle_timer_hooks_test
{
TEST(ZTLobbyIdleTimerHooks, PausedOutsideAdversarialPlayAndUnderTheSpectatorCamera)
{
    unsigned int const uSavedMode = ZT_Settings::s_xGame.m_uGameMode;
    ZT_Game::Test_Reset(); // no level: the invalid state
    struct Case
    {
        unsigned int uMode;
        bool bSpectator;
        bool bPaused;
    };
    Case const axCases[] = {
        {GAMEMODE_TEAM_DEATHMATCH, false, false},
        {GAMEMODE_TEAM_DEATHMATCH, true, true},
        {GAMEMODE_LAST_MAN_STANDING, false, false},
        {GAMEMODE_CAMPAIGN, false, true},
    };
    Tolva_Lobby_IdleTimer xTimer;
    EXPECT_TRUE(xTimer.Project_CanStart());
    for (Case const& rxCase : axCases)
    {
        ZT_Settings::s_xGame.m_uGameMode = rxCase.uMode;
        ZT_Player::s_bIsUsingSpectatorCamera = rxCase.bSpectator;
        EXPECT_EQ(xTimer.Project_IsPaused(), rxCase.bPaused) << "mode " << rxCase.uMode << " spectator " << rxCase.bSpectator;
    }
    ZT_Player::s_bIsUsingSpectatorCamera = false;
    ZT_Settings::s_xGame.m_uGameMode = uSavedMode;
}
} // namespace zt_lobby_idle_timer_hooks_test
