// A shared bullet camera needs every lobby player's kill-camera option bit
// (bit 0 of byte 17 of its project client data).
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam_Score_System.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_Data.h"
#include "Tests/Support/Tolva_TestLobbyBackend.h"
#include "Tests/Support/ZT_LobbyAnswersTestAccess.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

#include <gtest/gtest.h>

namespace zt_bulletcam_score_lobby_sharing_test
{
TEST(ZT_BulletCamScoreLobbySharingTest, EveryLobbyPlayerMustAllowTheSharedCamera)
{
    ZT_BulletCam_Score_Neighbours xDefault;
    // With no lobby held the answer is false, so an empty set of players does not count as
    // everyone agreeing.
    EXPECT_FALSE(xDefault.AllLobbyPlayersAllowSharing()) << "no lobby";
    for (bool const bSecondAllows : {true, false})
    {
        SCOPED_TRACE(bSecondAllows ? "both allow" : "the second does not");
        // A fresh lobby is built on each pass and handed over through HoldJoined, so the test
        // never deletes it itself.
        Tolva_TestLobby* const pxLobby = new Tolva_TestLobby(8, 0, nullptr, nullptr, false);
        ASSERT_TRUE(pxLobby->PostCreate());
        for (unsigned int const uGuid : {101u, 102u})
        {
            Tolva_Lobby_PlayerData xData = ZT_LobbyAnswersTestAccess::JoinedPlayerData(uGuid);
            // 0xFE sets every bit except bit 0, so the refusing pass fails a check that only asks
            // whether the byte is non-zero. Player 101 always allows, which leaves 102 alone to
            // decide the result.
            xData.aucClientData[17] = (uGuid == 101u || bSecondAllows) ? 0x01u : 0xFEu;
            ASSERT_NE(nullptr, pxLobby->AddPlayer(xData));
        }
        ZT_LobbyAnswersTestAccess::HoldJoined(pxLobby);
        EXPECT_EQ(bSecondAllows, xDefault.AllLobbyPlayersAllowSharing());
        // Runs inside the loop so the next pass starts with no lobby held.
        Tolva_Lobby_System::Test_Reset(); // deletes the lobby held
    }
}
} // namespace zt_bulletcam_score_lobby_sharing_test
