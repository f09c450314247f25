// A player's awareness slot is its index among the engine lobby's players,
// and a player the lobby lists is present.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tests/Support/Tolva_TestLobbyBackend.h"
#include "Tests/Support/ZT_LobbyAnswersTestAccess.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

#include <gtest/gtest.h>

namespace zt_actor_lobby_index_test
{
TEST(ZT_ActorLobbyIndexTest, TheAwarenessSlotIsThePlayersLobbyIndex)
{
    ZT_Actor_Neighbours const xDefault;
    EXPECT_EQ(0, ZT_ServerEntity_Actor::GetPlayerIndexForAwareness(102)) << "no lobby";
    EXPECT_FALSE(xDefault.HasLobby());
    EXPECT_FALSE(xDefault.IsLobbyPlayerPresent(102));
    Tolva_TestLobby* const pxLobby = new Tolva_TestLobby(8, 0, nullptr, nullptr, false);
    ASSERT_TRUE(pxLobby->PostCreate());
    for (unsigned int const uGuid : {101u, 102u, 103u})
    {
        Tolva_Lobby_PlayerData xData;
        xData.uConnectionID = uGuid - 100;
        xData.aucPlayerID[0] = static_cast<unsigned char>(uGuid);
        xData.uGuid = uGuid;
        xData.ucGuidAssigned = 1;
        ASSERT_NE(nullptr, pxLobby->AddPlayer(xData));
    }
    ZT_LobbyAnswersTestAccess::HoldJoined(pxLobby);
    struct Case
    {
        unsigned int uGuid;
        int iSlot;
    } const axCases[] = {{101, 0}, {102, 1}, {103, 2}, {555, 8}};
    EXPECT_TRUE(xDefault.HasLobby());
    for (Case const& rxCase : axCases)
    {
        EXPECT_EQ(rxCase.iSlot, ZT_ServerEntity_Actor::GetPlayerIndexForAwareness(rxCase.uGuid)) << rxCase.uGuid;
        EXPECT_EQ(rxCase.iSlot != 8, xDefault.IsLobbyPlayerPresent(rxCase.uGuid)) << rxCase.uGuid;
    }
    Tolva_Lobby_System::Test_Reset(); // deletes the lobby held
}
} // namespace zt_actor_lobby_index_test
