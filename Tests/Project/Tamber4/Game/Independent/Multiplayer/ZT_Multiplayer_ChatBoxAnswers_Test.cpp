// The match neighbours' default chat-box answers: a player's rivalry status
// printed from its client player info, the game-state test that holds the
// spam messages before play starts, and a sender name's width.
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Neighbours.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tests/Tolva/Independent/Rendering/Tolva_Font_TestSupport.h"
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"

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
// A name is measured in the default font, whichever font is current, and
// the current font is left as it was; without a loaded font each character
// counts 10 units.
TEST_F(ZT_MultiplayerChatBoxAnswersTest, TextWidthIsTheDefaultFontsAndTenUnitsACharacterWithoutOne)
{
    ZT_Multiplayer_Neighbours const xDefaults;
    Tolva_Font_System::Test_Reset();
    EXPECT_FLOAT_EQ(xDefaults.MeasureTextWidth(L"abcd"), 40.0f);
    EXPECT_FLOAT_EQ(xDefaults.MeasureTextWidth(nullptr), 0.0f);

    Tolva_Font_System::Initialise();
    int const iDefault = Tolva_Font_TestSupport::Store({Tolva_Font_TestSupport::DensePage(32, 126, 6.0f)}, "\\fonts\\Narrow");
    int const iWide = Tolva_Font_TestSupport::Store({Tolva_Font_TestSupport::DensePage(32, 126, 14.0f)}, "\\fonts\\Wide");
    ASSERT_GE(iDefault, 0);
    ASSERT_GE(iWide, 0);
    Tolva_Font_System::SetDefaultFontHandle(iDefault);
    Tolva_Font_System::SetFont(iWide);
    EXPECT_FLOAT_EQ(xDefaults.MeasureTextWidth(L"abcd"), 24.0f);
    EXPECT_EQ(Tolva_Font_System::GetCurrentFontHandle(), iWide);
    Tolva_Font_System::Shutdown();
    Tolva_Font_System::Test_Reset();
}
} // namespace zt_multiplayer_chatbox_answers_test
