// Where the core and level-play states reach the in-game menus: the call
// list each state's enter, frame and exit makes, and the depth-of-field
// focus distances kept for the effect.
#include "Project/Tamber4/Game/Independent/Core/ZT_Core_FrontEndCalls.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Core/Tolva_CallTrace.h"
#include "Tolva/Independent/FileAccess/Tolva_AsyncLoader.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace ZT_Core_FrontEndCalls_Test
{
using Log = std::vector<std::string>;
// Every call that passes the filter lands here in call order. Each case empties it just before
// acting, so a comparison sees that case's calls and nothing earlier.
Log g_axLog;

// The in-game menus', cutscenes', particle groups', compression's and the
// match's calls only (the states' other traced calls are other tests'
// business).
void Record(char const* szCall)
{
    std::string const szText(szCall);
    // Searching with rfind from position 0 can match only at the very start, which makes each
    // entry a prefix. A class name with its colons lets all of that class's calls through, while
    // an entry that goes on to a method name lets through just that method. No entry is a prefix
    // of another, so a call is logged once although the loop does not stop at a match.
    for (char const* szPrefix : {"ZT_FrontEnd_InGame::", "ZT_FrontEnd_Collectibles::", "Tolva_Cutscene_System::StopAllCutscenes",
                                 "Tolva_PFX_Group::",
                                 "ZT_Compression::", "ZT_Multiplayer_Game::CheckMultiplayerMatchStatus"})
        if (szText.rfind(szPrefix, 0) == 0)
            g_axLog.push_back(szText);
}

// Puts the static core, game and game core states back to their starting point on both sides of
// each test, with the trace sink connected only in between.
class ZT_CoreFrontEndCallsTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        ZT_Core::Test_Reset();
        ZT_Game::Test_Reset();
        ZT_Game_Core::Test_Reset();
        Tolva_AsyncLoader::Test_SetState(Tolva_AsyncLoader::STATE_IDLE);
        // The log is emptied after the resets and the sink goes in last, so nothing the resets
        // call can show up in a case.
        g_axLog.clear();
        Tolva_CallTrace::SetSink(&Record);
    }
    void TearDown() override
    {
        // The sink comes out before the shut-down, which keeps the shut-down's own calls out of
        // the log.
        Tolva_CallTrace::SetSink(nullptr);
        ZT_Core::Shutdown();
        ZT_Core::Test_Reset();
        ZT_Game::Test_Reset();
        ZT_Game_Core::Test_Reset();
        Fixture::TearDown();
    }
};

TEST_F(ZT_CoreFrontEndCallsTest, EachStateReachesTheInGameMenusAtItsPlace)
{
    struct Case
    {
        char const* szName;
        std::function<void()> fnAct;
        Log xCalls;
    };
    std::string const kszCache = "ZT_FrontEnd_InGame::CacheCurrentMissionSettings()";
    std::string const kszRank = "ZT_FrontEnd_InGame::InitaliseEndGameRankAndXP()";
    // The cases run in this order on one game that is not reset between them, so what one leaves
    // behind is the next one's starting point. For example, the manual exit runs with the lost
    // result of the case before it and still works out the rank, whereas the rotation does so only
    // after a win.
    std::vector<Case> const axCases = {
        {"level loading enter",
         [] {
             ZT_Game::GetLoadingState()->Enter();
             ZT_Game::GetLoadingState()->Exit();
         },
         {"ZT_FrontEnd_InGame::ClearLoadoutConfirmed()", kszCache, "ZT_Compression::SetDefaultPositionCompression()",
          "Tolva_PFX_Group::Initialise()"}},
        {"playing enter", [] { ZT_Game::GetPlayingState()->Enter(); }, {kszCache}},
        {"playing frame", [] { ZT_Game::GetPlayingState()->Execute(0.0f); },
         {"ZT_Multiplayer_Game::CheckMultiplayerMatchStatus()"}},
        {"game core shut-down", [] { ZT_Game_Core::Shutdown(); }, {"Tolva_PFX_Group::Shutdown()"}},
        {"finishing playing enter", [] { ZT_Game::GetFinishingPlayingState()->Enter(); },
         {"Tolva_Cutscene_System::StopAllCutscenes()", kszRank}},
        {"rotation after a win",
         [] {
             ZT_Game::GetFinishingPlayingState()->SetResult(true, 0);
             ZT_Game::GetTerminatedRotateState()->Execute(0.0f);
         },
         {kszRank}},
        {"rotation after a loss",
         [] {
             ZT_Game::GetFinishingPlayingState()->SetResult(false, 0);
             ZT_Game::GetTerminatedRotateState()->Execute(0.0f);
         },
         {}},
        {"manual exit", [] { ZT_Core::ManualGameExit(); }, {kszRank}},
        {"core in-game enter", [] { ZT_Core::GetInGameState()->Enter(); },
         {"ZT_FrontEnd_InGame::ConfirmLoadout()", "ZT_FrontEnd_Collectibles::Initialise()"}},
        {"in-game frame, playing", [] { ZT_Core_FrontEndCalls::OnInGameFrame(); }, {}},
        {"in-game frame, paused",
         [] {
             // The pause is lifted again in the same case because the later cases share the game.
             // SetPaused itself must add no watched call, or the expected list would not match.
             ZT_Game_Core::SetPaused(true);
             ZT_Core_FrontEndCalls::OnInGameFrame();
             ZT_Game_Core::SetPaused(false);
         },
         {"ZT_FrontEnd_InGame::RequestPauseMenu()"}},
        {"end game after a loss",
         [] {
             // The trace gives the second argument by its name in the calling code, so the 2 set
             // here appears as uEndReason in the expected text.
             ZT_Game::GetFinishingPlayingState()->SetResult(false, 2);
             ZT_Game::GetEndGameState()->Enter();
         },
         {"ZT_FrontEnd_InGame::RequestGameOverMenu(0, uEndReason)"}},
        {"end game after a win",
         [] {
             ZT_Game::GetFinishingPlayingState()->SetResult(true, 0);
             ZT_Game::GetEndGameState()->Enter();
             // Puts the result back to a loss, which the check after the loop relies on.
             ZT_Game::GetFinishingPlayingState()->SetResult(false, 0);
         },
         {"ZT_FrontEnd_InGame::RequestCreditsMenu(0)"}},
        {"game time-scale update", [] { ZT_Game_Core::UpdateGameTimeScale(); },
         {"ZT_FrontEnd_InGame::UpdatePauseMenuState()"}},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        g_axLog.clear();
        rxCase.fnAct();
        // Whole lists are compared, so a missing call, an extra one or a changed order each fail
        // the case.
        EXPECT_EQ(g_axLog, rxCase.xCalls);
    }
    EXPECT_EQ(ZT_Game::GetFinishingPlayingState()->IsSuccess(), false);
    // A reason is set first so that the clearing has something to undo; afterwards the game must
    // report no error.
    ZT_Game::SetNetworkDisconnectReason(11);
    ZT_Game::ClearReasonForDisconnection();
    EXPECT_FALSE(ZT_Game::HasError());
}

TEST_F(ZT_CoreFrontEndCallsTest, DepthOfFieldDistancesAreKeptForTheirEffect)
{
    float afDistances[4] = {};
    // Nothing has been set yet, so the lookup reports failure through its return value.
    EXPECT_FALSE(ZT_Core::GetDoFFSFXFocusDistances(0x1234u, afDistances));
    ZT_Core::SetDoFFSFXFocusDistances(0x1234u, 0.5f, 2.0f, 10.0f, 40.0f);
    ASSERT_TRUE(ZT_Core::GetDoFFSFXFocusDistances(0x1234u, afDistances));
    EXPECT_EQ(std::vector<float>(afDistances, afDistances + 4), (std::vector<float>{0.5f, 2.0f, 10.0f, 40.0f}));
    // Distances are kept by effect: having some for 0x1234 must not answer for another number.
    EXPECT_FALSE(ZT_Core::GetDoFFSFXFocusDistances(0x9999u, afDistances));
    // Refused: effect 0 and distances that are not finite; the last set stays.
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    // The bad value sits in the first distance in one call and in the last in the other, so both
    // ends of the argument list are covered.
    ZT_Core::SetDoFFSFXFocusDistances(0, 1.0f, 1.0f, 1.0f, 1.0f);
    ZT_Core::SetDoFFSFXFocusDistances(0x1234u, fNaN, 1.0f, 1.0f, 1.0f);
    ZT_Core::SetDoFFSFXFocusDistances(0x1234u, 1.0f, 1.0f, 1.0f, std::numeric_limits<float>::infinity());
    ASSERT_TRUE(ZT_Core::GetDoFFSFXFocusDistances(0x1234u, afDistances));
    // Had the call with NaN got through, this would be NaN; had the one with infinity, it would be
    // 1. The stored 0.5 shows that both were turned away whole.
    EXPECT_EQ(afDistances[0], 0.5f);
    EXPECT_TRUE(ZT_Core::Platform_ShouldAcceptListboxClickInput());
    // Nothing is checked about the hint's effect: the call just has to return.
    ZT_Core::Platform_PrefetchHint("Envs/level.pc", true, false);
}
} // namespace ZT_Core_FrontEndCalls_Test
