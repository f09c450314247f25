// The lobby layer's default for the lobby's end: the game's shared
// confirmation prompt closes when it is open, and nothing happens otherwise.
#include "Project/Tamber4/Game/Independent/GUIMenu/ZT_GUIMenu_MessageBoxes.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_Neighbours.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

namespace zt_lobby_neighbours_prompt_test
{
TEST(ZT_Lobby_NeighboursPrompt, TheLobbysEndClosesTheOpenConfirmationPrompt)
{
    Tolva_CommandConsole::EarlyInitialise();
    ZT_Lobby_Neighbours::Install(nullptr);
    ZT_GUIMenu_MessageBox_Confirm& rxPrompt = ZT_GUIMenu_MessageBox_Confirm::Get();
    for (bool const bOpen : {true, false})
    {
        if (bOpen)
            rxPrompt.Open(false);
        ASSERT_EQ(rxPrompt.IsOpen(), bOpen);
        ZT_Lobby_Neighbours::Get().CloseConfirmationPrompt();
        EXPECT_FALSE(rxPrompt.IsOpen()) << bOpen;
        EXPECT_FALSE(Tolva_GUIMenu_MessageBox_System::IsOnActiveList(&rxPrompt)) << bOpen;
    }
    Tolva_GUIMenu_MessageBox_System::Test_Reset();
    rxPrompt.Reset();
    Tolva_CommandConsole::Shutdown();
}
} // namespace zt_lobby_neighbours_prompt_test
