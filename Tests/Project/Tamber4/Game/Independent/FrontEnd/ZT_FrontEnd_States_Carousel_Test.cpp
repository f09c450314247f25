// The front end's default carousel answers on the main menu's stored list
// box.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_States.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Notify.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Systems_Manager.h"

#include <gtest/gtest.h>

namespace zt_frontend_states_carousel_test
{
// A list the user rolled onto and that the menus left before it rolled out
// steps automatically again once the front end clears the hold; an empty
// carousel keeps its selection.
TEST(ZT_FrontEndStatesCarouselTest, TheCarouselsHoldIsClearedAndAnEmptyListKeepsItsSelection)
{
    Tolva_GUIMenu_Widget_ListBox xCarousel;
    ZT_FrontEnd_InGame::SetGUIMenuWidget(static_cast<STORED_WIDGETS>(569), static_cast<GUIMENU_ID>(33), &xCarousel);
    Tolva_Message_GUIMenu_Notify xRollIn;
    xRollIn.uTargetID = xCarousel.GetID();
    xRollIn.uType = Tolva_Message_GUIMenu_Notify::kuRollIn;
    xCarousel.HandleMessage(&xRollIn);
    ASSERT_TRUE(xCarousel.IsAutoScrollHeld());
    int const iSelected = xCarousel.GetSelectedIndex();

    ZT_FrontEnd_Neighbours xNeighbours;
    xNeighbours.ClearCarouselAutoScroll();
    xNeighbours.SelectCarouselEntry0();
    EXPECT_FALSE(xCarousel.IsAutoScrollHeld());
    EXPECT_EQ(xCarousel.GetSelectedIndex(), iSelected);
    ZT_FrontEnd_InGame::ClearStoredHUDWidgets();
}

// The rewards loading screen's frames update sound events and music only,
// on the calling thread.
TEST(ZT_FrontEndStatesCarouselTest, TheRewardsScreenUpdatesSoundEventsAndMusic)
{
    unsigned int const uFlags = Tolva_Audio_Systems_Manager::GetCurrentUpdateFlags();
    ZT_FrontEnd_Neighbours xNeighbours;
    xNeighbours.UpdateAudioForRewardsScreen();
    EXPECT_EQ(Tolva_Audio_Systems_Manager::GetCurrentUpdateFlags(), 0x9u);
    Tolva_Audio_Systems_Manager::SetCurrentUpdateFlags(uFlags);
}

// The front end's load ends with the game it left shut down and the
// network ready for messages, the front end's client waiting for the
// scene's create messages (no network is up to send them).
TEST(ZT_FrontEndStatesCarouselTest, TheLoadsEndShutsTheGameDownAndReadiesTheNetwork)
{
    Tolva_Network::Test_Reset();
    ZT_Multiplayer_Game::Test_Reset();
    ZT_Multiplayer_Game::Initialise();
    ASSERT_TRUE(ZT_Multiplayer_Game::IsInitialised());
    ASSERT_FALSE(Tolva_Network::IsReadyForMessages());
    ZT_FrontEnd_Neighbours xNeighbours;
    xNeighbours.FinishMultiplayerLoad();
    EXPECT_FALSE(ZT_Multiplayer_Game::IsInitialised());
    EXPECT_TRUE(Tolva_Network::IsReadyForMessages());
    EXPECT_EQ(Tolva_Network::GetNumClientsAwaitingCreateMessages(), 1u);
    Tolva_Network::Test_Reset();
    ZT_Multiplayer_Game::Test_Reset();
}
} // namespace zt_frontend_states_carousel_test
