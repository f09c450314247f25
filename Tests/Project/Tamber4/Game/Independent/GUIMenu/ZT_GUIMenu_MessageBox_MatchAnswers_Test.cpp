// The message boxes' default match answers: a game has started once the
// game core's game start time is set.
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/GUIMenu/ZT_GUIMenu_MessageBox_Neighbours.h"

#include <gtest/gtest.h>

namespace zt_guimenu_messagebox_match_answers_test
{
TEST(ZT_GUIMenuMessageBoxMatchAnswers, AGameHasStartedOnceItsStartTimeIsSet)
{
    float const fWas = ZT_Game_Core::GetGameStartTime();
    ZT_GUIMenu_MessageBox_Neighbours const xWorld;
    struct Case
    {
        float fStart;
        bool bStarted;
    };
    for (Case const& rxCase : {Case{0.0f, false}, Case{12.5f, true}, Case{-3.0f, true}, Case{0.0f, false}})
    {
        ZT_Game_Core::SetGameStartTime(rxCase.fStart);
        EXPECT_EQ(rxCase.bStarted, xWorld.HasGameStarted()) << rxCase.fStart;
    }
    ZT_Game_Core::SetGameStartTime(fWas);
}
} // namespace zt_guimenu_messagebox_match_answers_test
