// The flag carrier's default team is its client player info's, and it is in
// the lobby when the engine lobby lists its player.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_CarryNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Tests/Support/Tolva_TestLobbyBackend.h"
#include "Tests/Support/ZT_LobbyAnswersTestAccess.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

#include <gtest/gtest.h>

namespace zt_clientactor_carry_lobby_test
{
TEST(ZT_ClientActorCarryLobbyTest, TheCarriersTeamAndLobbyEntryAreItsPlayers)
{
    ZT_ClientActor_CarryNeighbours xDefault;
    auto* const pxActor = new ZT_ClientEntity_Actor(ZT_ClientEntity_Actor::kusClassID, 4700);
    // Starts at a value no team here uses, so reading 1 later proves that the successful call
    // wrote it.
    unsigned int uTeam = 9;
    EXPECT_FALSE(xDefault.GetMultiplayerTeam(*pxActor, uTeam)) << "an AI: no player info";
    pxActor->MakeAI(4301);
    EXPECT_FALSE(xDefault.GetMultiplayerTeam(*pxActor, uTeam)) << "its player info not made yet";
    // Nothing hands this object to the actor: it is found because its guid equals the 4301 given
    // to MakeAI, which is why the same query failed before this line.
    auto* const pxInfo = new ZT_ClientEntity_PlayerInfo(4301);
    pxInfo->SetMultiplayerTeam(1);
    EXPECT_TRUE(xDefault.GetMultiplayerTeam(*pxActor, uTeam));
    EXPECT_EQ(1u, uTeam);

    EXPECT_FALSE(xDefault.IsInLobby(*pxActor)) << "no lobby";
    Tolva_TestLobby* const pxLobby = new Tolva_TestLobby(8, 0, nullptr, nullptr, false);
    ASSERT_TRUE(pxLobby->PostCreate());
    Tolva_Lobby_PlayerData xData;
    xData.uConnectionID = 1;
    xData.aucPlayerID[0] = 1;
    // Differs from the actor's 4301 on purpose, so the next check runs against a lobby that has a
    // player, just not this one.
    xData.uGuid = 4302;
    xData.ucGuidAssigned = 1;
    ASSERT_NE(nullptr, pxLobby->AddPlayer(xData));
    ZT_LobbyAnswersTestAccess::HoldJoined(pxLobby);
    EXPECT_FALSE(xDefault.IsInLobby(*pxActor)) << "another player's entry";
    // Only the guid of the entry changes, so the answer turning true shows that the match is made
    // on it. The entry has to be looked up under 4302, the guid it holds until this assignment.
    pxLobby->FindPlayerByGuid(4302)->GetData().uGuid = 4301;
    EXPECT_TRUE(xDefault.IsInLobby(*pxActor));
    Tolva_Lobby_System::Test_Reset(); // deletes the lobby held
    Tolva_Entity_System::ResetBeforeLoad();
}
} // namespace zt_clientactor_carry_lobby_test
