// The survival cutscene dresses its characters from the engine lobby's
// players by slot, or from the local project client data.
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_Data.h"
#include "Tests/Support/Tolva_TestLobbyBackend.h"
#include "Tests/Support/ZT_LobbyAnswersTestAccess.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zt_cutscene_lobby_slots_test
{
// The local player data and the lobby are process-wide, so the test saves the local data first,
// puts it back last and resets the lobby system. A failed ASSERT in between returns early and
// skips both steps.
TEST(ZT_CutsceneLobbySlotsTest, ASlotIsTheLobbyPlayersClientDataElseTheLocalOnes)
{
    ZT_Cutscene_Neighbours const xDefault;
    ZT_Lobby_Player_Data const xBefore = ZT_Lobby_Player_Data::GetLocal();
    ZT_Lobby_Player_Data xLocal;
    xLocal.m_uSkinHash = 0x5150u;
    ZT_Lobby_Player_Data::PublishLocal(xLocal);

    ZT_Cutscene_Neighbours::LobbySlot xSlot;
    EXPECT_FALSE(xDefault.GetLobbySlot(0, xSlot)) << "no lobby";
    xDefault.GetLocalClientSlot(xSlot);
    // The skin hash published above comes back as word 1 of the client data, the same word a lobby
    // player's character is read from below.
    EXPECT_EQ(0x5150u, xSlot.auClientData[1]);
    EXPECT_EQ(0u, xSlot.uPlayerGuid) << "no lobby player";

    Tolva_TestLobby* const pxLobby = new Tolva_TestLobby(8, 0, nullptr, nullptr, false);
    ASSERT_TRUE(pxLobby->PostCreate());
    for (unsigned int const uGuid : {101u, 102u})
    {
        Tolva_Lobby_PlayerData xData = ZT_LobbyAnswersTestAccess::JoinedPlayerData(uGuid);
        unsigned int const uCharacter = 0xC000u + uGuid;
        // Byte offset 4 is the second 32-bit word, which is why the hash is read back as
        // auClientData[1]: for guid 102, 0xC000 + 0x66 gives 0xC066.
        std::memcpy(xData.aucClientData + 4, &uCharacter, sizeof(uCharacter));
        ASSERT_NE(nullptr, pxLobby->AddPlayer(xData));
    }
    ZT_LobbyAnswersTestAccess::HoldJoined(pxLobby);
    // Slots follow the order of joining from 0, so slot 1 is the second player added and slot 2 is
    // the first empty one.
    ASSERT_TRUE(xDefault.GetLobbySlot(1, xSlot));
    EXPECT_EQ(0xC066u, xSlot.auClientData[1]);
    EXPECT_EQ(102u, xSlot.uPlayerGuid);
    EXPECT_FALSE(xDefault.GetLobbySlot(2, xSlot)) << "an empty slot";
    Tolva_Lobby_System::Test_Reset(); // deletes the lobby held
    ZT_Lobby_Player_Data::PublishLocal(xBefore);
}
} // namespace zt_cutscene_lobby_slots_test
