// The running game's prompt for the save and load pages: the pages' yes/no
// question goes to the shared confirm box, and only the box's yes runs the
// page's action (the neutral neighbours confirm nothing); the missing files
// open the game's box, the pages' notices are generic boxes, and closing
// the boxes closes every open one.
#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/GUIMenu/ZT_GUIMenu_MessageBox_Neighbours.h"
#include "Project/Tamber4/Game/Independent/GUIMenu/ZT_GUIMenu_MessageBoxes.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_GamePrompt.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_System.h"
#include "Tests/Project/Tamber4/Game/Independent/Network/ZT_Lobby_FakeNeighbours.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_MessageBox.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace ZT_SaveGame_GamePrompt_Test_Local
{
int g_iConfirmed = 0;
void OnConfirmed() { ++g_iConfirmed; }

struct PageLoadedWorld : ZT_GUIMenu_MessageBox_Neighbours
{
    bool bPageLoaded = true;
    bool IsMessageBoxPageLoaded() const override { return bPageLoaded; }
};

class ZT_SaveGame_GamePromptTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_iConfirmed = 0;
        ZT_GUIMenu_MessageBox_Neighbours::Set(&m_xWorld);
        ZT_SaveGame_GamePrompt::Install();
    }
    void TearDown() override
    {
        ZT_SaveGame_GamePrompt::Uninstall();
        Tolva_GUIMenu_MessageBox_System::Test_Reset();
        ZT_GUIMenu_MessageBox_Confirm::Get().Reset();
        ZT_GUIMenu_MessageBox_Neighbours::Set(nullptr);
    }
    PageLoadedWorld m_xWorld;
};

TEST_F(ZT_SaveGame_GamePromptTest, TheBoxAsksAndOnlyItsYesRunsThePagesAction)
{
    constexpr unsigned int kuConfirmLoadText = 0xB39711DDu;
    ZT_GUIMenu_MessageBox_Confirm& rxBox = ZT_GUIMenu_MessageBox_Confirm::Get();
    ZT_SaveGame_Neighbours::Get().OpenConfirmationPrompt(kuConfirmLoadText, &OnConfirmed);
    ASSERT_TRUE(rxBox.IsOpen());
    EXPECT_EQ(rxBox.GetText(), kuConfirmLoadText);
    EXPECT_EQ(g_iConfirmed, 0);
    rxBox.OnClickOK();
    EXPECT_EQ(g_iConfirmed, 1);

    // Closed by the page (its deinit): the question goes, nothing runs.
    ZT_SaveGame_Neighbours::Get().OpenConfirmationPrompt(kuConfirmLoadText, &OnConfirmed);
    ASSERT_TRUE(rxBox.IsOpen());
    ZT_SaveGame_Neighbours::Get().CloseConfirmationPrompt();
    EXPECT_FALSE(rxBox.IsOpen());
    EXPECT_EQ(g_iConfirmed, 1);
}

TEST_F(ZT_SaveGame_GamePromptTest, WithoutTheBoxesPageTheYesRunsAtOnceAndUninstalledNothingAsks)
{
    m_xWorld.bPageLoaded = false;
    ZT_SaveGame_Neighbours::Get().OpenConfirmationPrompt(0x997D5E2Bu, &OnConfirmed);
    EXPECT_EQ(g_iConfirmed, 1);
    EXPECT_FALSE(ZT_GUIMenu_MessageBox_Confirm::Get().IsOpen());

    ZT_SaveGame_GamePrompt::Uninstall();
    ZT_SaveGame_Neighbours::Get().OpenConfirmationPrompt(0x997D5E2Bu, &OnConfirmed);
    EXPECT_EQ(g_iConfirmed, 1);
}
// The pages' notices are generic boxes of their text, flags and priority;
// the missing level files open the game's box; closing all takes every
// open box away.
TEST_F(ZT_SaveGame_GamePromptTest, TheNoticesAndTheFilesBoxOpenAndEveryBoxClosesTogether)
{
    std::vector<Tolva_GUIMenu_MessageBox*> const& rxActive = Tolva_GUIMenu_MessageBox_System::GetActiveList();
    ZT_SaveGame_Neighbours::Get().OpenMessageBox(0xCB61226Du, 128, 1);
    ASSERT_EQ(rxActive.size(), 1u);
    EXPECT_EQ(rxActive[0]->GetTextId(), 0xCB61226Du);
    EXPECT_EQ(rxActive[0]->GetFlags(), 128u);
    EXPECT_EQ(rxActive[0]->GetPriority(), 1);
    ZT_SaveGame_Neighbours::Get().OpenLevelFilesNotAvailableBox();
    EXPECT_TRUE(ZT_GUIMenu_MessageBox_LevelFilesNotAvailable::Get().IsOpen());
    ZT_SaveGame_Neighbours::Get().OpenConfirmationPrompt(0x997D5E2Bu, &OnConfirmed);
    EXPECT_EQ(rxActive.size(), 3u);
    ZT_SaveGame_Neighbours::Get().CloseAllMessageBoxes();
    EXPECT_TRUE(rxActive.empty());
    EXPECT_FALSE(ZT_GUIMenu_MessageBox_LevelFilesNotAvailable::Get().IsOpen());
    EXPECT_EQ(g_iConfirmed, 0);
}

// The pages' lobby questions and requests reach the game's lobby logic: a
// checkpoint loads without a lobby but not with too few players, the start
// needs the mode's players, the previous map is the lobby's map, the slot's difficulty hash travels as its preset
// index (an unknown hash requests nothing) and the start goes to the lobby.
TEST_F(ZT_SaveGame_GamePromptTest, TheLobbyQuestionsAndRequestsGoToTheLobbyLogic)
{
    ZT_Lobby_FakeNeighbours xLobby;
    ZT_SaveGame_Neighbours& rxPages = ZT_SaveGame_Neighbours::Get();
    xLobby.uMinPlayers = 2;
    xLobby.xFilters[xLobby.uMode] = {0x1234u};
    xLobby.bLobby = false;
    EXPECT_TRUE(rxPages.CanLobbyLoadCheckpoint());
    EXPECT_FALSE(rxPages.CanLobbyStartGame());
    xLobby.bLobby = true;
    xLobby.SetPlayers(1, 0);
    EXPECT_FALSE(rxPages.CanLobbyLoadCheckpoint());
    EXPECT_FALSE(rxPages.CanLobbyStartGame());
    xLobby.SetPlayers(2, 0);
    EXPECT_TRUE(rxPages.CanLobbyLoadCheckpoint());
    EXPECT_TRUE(rxPages.CanLobbyStartGame());

    rxPages.SetLobbyPreviousMap(0x5150u);
    EXPECT_EQ(xLobby.uMap, 0x5150u);
    EXPECT_EQ(ZT_Lobby_System::GetPrevMapHash(), 0x5150u);

    rxPages.RequestLobbyDifficulty(0xDEADBEEFu);
    EXPECT_TRUE(xLobby.axDifficulties.empty());
    EXPECT_TRUE(xLobby.axSent.empty());
    rxPages.RequestLobbyDifficulty(ZT_Difficulty::IntToDifficulty(2));
    EXPECT_EQ(xLobby.axDifficulties, std::vector<unsigned int>{2u});
    ASSERT_EQ(xLobby.axSent.size(), 1u);
    EXPECT_EQ(xLobby.axSent[0].uID, 33u);
    std::uint32_t uIndex = 0;
    std::memcpy(&uIndex, xLobby.axSent[0].axBytes.data(), sizeof(uIndex));
    EXPECT_EQ(uIndex, 2u);

    rxPages.StartLobbyGame();
    EXPECT_EQ(xLobby.uStartRequests, 1u);
}

// The pages' current missions are the profile's, mode by mode (a mode past
// the profile's table reads none and writes nothing); the profile reset's
// set-up screen is a deferred return to the title screen.
TEST_F(ZT_SaveGame_GamePromptTest, CurrentMissionsAreTheProfilesAndTheSetUpScreenReturnsToTheTitle)
{
    ZT_GeneralGameSettings& rxSettings = ZT_Player::s_xPlayerProfile.GetGeneralGameSettings();
    unsigned int const uCampaignBefore = rxSettings.GetCurrentMission(16);
    ZT_SaveGame_Neighbours& rxPages = ZT_SaveGame_Neighbours::Get();
    rxPages.SetCurrentMission(16, 0x1234u);
    rxPages.SetCurrentMission(3, 0x5678u);
    rxPages.SetCurrentMission(17, 0x9ABCu);
    EXPECT_EQ(rxSettings.GetCurrentMission(16), 0x1234u);
    EXPECT_EQ(rxPages.GetCurrentMission(16), 0x1234u);
    EXPECT_EQ(rxPages.GetCurrentMission(3), 0x5678u);
    EXPECT_EQ(rxPages.GetCurrentMission(17), 0u);
    rxSettings.SetCurrentMission(16, uCampaignBefore);
    rxSettings.SetCurrentMission(3, 0);

    bool const bRequestedBefore = ZT_FrontEnd::IsRequestedIIS();
    ZT_FrontEnd::Test_SetRequestedIIS(false);
    rxPages.RequestInitialSetupScreen();
    EXPECT_TRUE(ZT_FrontEnd::IsRequestedIIS());
    ZT_FrontEnd::Test_SetRequestedIIS(bRequestedBefore);
}
} // namespace ZT_SaveGame_GamePrompt_Test_Local
