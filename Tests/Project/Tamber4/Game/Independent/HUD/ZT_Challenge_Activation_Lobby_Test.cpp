// The activation's default lobby answer: any lobby player whose client data
// marks the mission completed; no lobby, no answer.
#include "Project/Tamber4/Game/Independent/HUD/ZT_Challenge_Activation_Handler.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_Data.h"
#include "Tests/Support/Tolva_TestLobbyBackend.h"
#include "Tests/Support/ZT_LobbyAnswersTestAccess.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace zt_challenge_activation_lobby_test
{
// Asks the default neighbour first without a lobby, then once per case with a fresh lobby whose
// players carry the given flags. The return value says whether there was a lobby to ask, and bAny
// carries the answer.
TEST(ZT_ChallengeActivationLobbyTest, AnyLobbyPlayersCompletedMissionActivatesTheChallenges)
{
    ZT_Challenge_Activation_Neighbours xDefault;
    // Starts as true so that the false below must have been written, even though the call itself
    // fails.
    bool bAny = true;
    EXPECT_FALSE(xDefault.GetLobbyMissionCompleted(bAny)) << "no lobby";
    EXPECT_FALSE(bAny);
    struct Case
    {
        std::vector<std::uint32_t> auFlags;
        bool bAny;
    } const axCases[] = {{{0, 0}, false},
                         {{0, ZT_Lobby_Player_Data::kuFlagLevelCompleted}, true},
                         {{ZT_Lobby_Player_Data::kuFlagKillCamOption | ZT_Lobby_Player_Data::kuFlagFinishingGame}, false}};
    for (Case const& rxCase : axCases)
    {
        Tolva_TestLobby* const pxLobby = new Tolva_TestLobby(8, 0, nullptr, nullptr, false);
        ASSERT_TRUE(pxLobby->PostCreate());
        for (unsigned int u = 0; u < rxCase.auFlags.size(); ++u)
        {
            Tolva_Lobby_PlayerData xData;
            xData.uConnectionID = u + 1;
            // Gives each player an ID of its own that isn't all zero.
            xData.aucPlayerID[0] = static_cast<unsigned char>(u + 1);
            ZT_Lobby_Player_Data xClient;
            xClient.m_uFlags = rxCase.auFlags[u];
            // Client data is a raw byte block, so the struct is copied in as bytes. The length is
            // the block's, which the struct must therefore fill.
            std::memcpy(xData.aucClientData, &xClient, sizeof xData.aucClientData);
            ASSERT_NE(nullptr, pxLobby->AddPlayer(xData));
        }
        // The neighbour looks the lobby up through the lobby system, so it has to be held there
        // before asking.
        ZT_LobbyAnswersTestAccess::HoldJoined(pxLobby);
        EXPECT_TRUE(xDefault.GetLobbyMissionCompleted(bAny));
        EXPECT_EQ(rxCase.bAny, bAny);
        Tolva_Lobby_System::Test_Reset(); // deletes the lobby held
    }
}
} // namespace zt_challenge_activation_lobby_test
