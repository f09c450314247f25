// The match neighbours' default chat-box answers: a player's rivalry status
// printed from its client player info, the game-state test that holds the
// spam messages before play starts, a sender name's width, and the
// scoreboard's list-box sizing and marker list boxes.
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Neighbours.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tests/Tolva/Independent/Rendering/Tolva_Font_TestSupport.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"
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
// The scoreboard's sizing reaches a loaded list box of the identifier; a
// widget of another kind and an identifier no widget has change nothing.
// A marker list box is sized and its newest entry selected the same way.
TEST_F(ZT_MultiplayerChatBoxAnswersTest, ListBoxSizingReachesTheMenuSystemsListBox)
{
    constexpr unsigned int kuList = 0xD092BE8Eu, kuText = 0x95417E40u;
    Tolva_GUIMenu_System::Test_Reset();
    Tolva_GUIMenu_System::Reset();
    auto* pxPage = new Tolva_GUIMenu_Menu_Page();
    pxPage->SetName("Scores");
    pxPage->SetID(0x5C0E5u);
    auto* pxList = new Tolva_GUIMenu_Widget_ListBox();
    pxList->SetID(kuList);
    pxList->SetMaxAllowedEntries(3);
    pxPage->AddToThisContainer(pxList);
    auto* pxText = new Tolva_GUIMenu_Element_Text();
    pxText->SetID(kuText);
    pxPage->AddToThisContainer(pxText);
    ASSERT_TRUE(Tolva_GUIMenu_System::AddToMenuList(pxPage));

    ZT_Multiplayer_Neighbours xDefaults;
    xDefaults.SetListBoxMaxEntries(kuList, 12);
    EXPECT_EQ(pxList->GetMaxAllowedEntries(), 12u);
    xDefaults.SetListBoxMaxEntries(kuText, 5);
    xDefaults.SetListBoxMaxEntries(0x0BADF00Du, 5);
    EXPECT_EQ(pxList->GetMaxAllowedEntries(), 12u);
    // A player's marker list box: sized to the players so far, the newest selected.
    xDefaults.SelectMarkerListBoxEntry(kuList, 4, 3);
    EXPECT_EQ(pxList->GetMaxAllowedEntries(), 4u);
    EXPECT_EQ(pxList->GetSelectedIndex(), 3);
    xDefaults.SelectMarkerListBoxEntry(kuText, 6, 5);
    xDefaults.SelectMarkerListBoxEntry(0x0BADF00Du, 6, 5);
    EXPECT_EQ(pxList->GetMaxAllowedEntries(), 4u);
    Tolva_GUIMenu_System::Reset();
    Tolva_GUIMenu_System::Test_Reset();
}
} // namespace zt_multiplayer_chatbox_answers_test
