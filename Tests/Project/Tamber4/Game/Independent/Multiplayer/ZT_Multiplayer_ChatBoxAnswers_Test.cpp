// The match neighbours' default chat-box answers: a player's rivalry status
// printed from its client player info, and the game-state test that holds
// the spam messages before play starts.
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Neighbours.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zt_multiplayer_chatbox_answers_test
{
class ZT_MultiplayerChatBoxAnswersTest : public Tolva_CommandConsole_TestSupport::Fixture
{
};

// "1" for the first rivalry flag (it wins over the second), "2" for the
// second alone, "0" for neither; nothing for a guid without a client info.
TEST_F(ZT_MultiplayerChatBoxAnswersTest, RivalryStatusIsPrintedFromTheClientInfosFlags)
{
    ZT_Multiplayer_Neighbours xDefaults;
    struct Case
    {
        char const* szName;
        bool bFirst, bSecond;
        wchar_t const* wszPrinted;
    } const axCases[] = {
        {"neither", false, false, L"0"},
        {"first", true, false, L"1"},
        {"second", false, true, L"2"},
        {"both", true, true, L"1"},
    };
    Tolva_CommandConsole_TestSupport::ClearStore();
    for (Case const& rxCase : axCases)
    {
        ZT_ClientEntity_PlayerInfo xInfo(4100);
        xInfo.SetRivalryFlag(0, rxCase.bFirst);
        xInfo.SetRivalryFlag(1, rxCase.bSecond);
        xDefaults.PrintRivalryStatus(4100);
        EXPECT_EQ(Tolva_CommandConsole_TestSupport::TakeLines(), std::vector<std::wstring>{rxCase.wszPrinted}) << rxCase.szName;
    }
    xDefaults.PrintRivalryStatus(4100);
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::TakeLines().empty()) << "no client info";
}

// Before any game state is entered the game is not "before play": the spam
// messages are not held open by a game that has not begun loading.
TEST_F(ZT_MultiplayerChatBoxAnswersTest, NoGameStateIsNotBeforeStartingPlaying)
{
    ZT_Game::Test_Reset();
    ZT_Multiplayer_Neighbours const xDefaults;
    ASSERT_EQ(ZT_Game::GetGameState(), ZT_Game::GetInvalidState());
    EXPECT_FALSE(xDefaults.IsBeforeStartingPlaying());
}
} // namespace zt_multiplayer_chatbox_answers_test
