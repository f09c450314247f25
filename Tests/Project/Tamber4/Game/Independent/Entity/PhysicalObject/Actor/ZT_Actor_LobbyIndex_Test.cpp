// A player's awareness slot is its index among the engine lobby's players,
// and a player the lobby lists is present; the flag modes count captures and
// returns in the player's server data.
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tests/Support/Tolva_TestLobbyBackend.h"
#include "Tests/Support/ZT_LobbyAnswersTestAccess.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

#include <gtest/gtest.h>

#include <array>
#include <map>

namespace zt_actor_lobby_index_test
{
TEST(ZT_ActorLobbyIndexTest, TheAwarenessSlotIsThePlayersLobbyIndex)
{
    ZT_Actor_Neighbours const xDefault;
    // With no lobby the slot is 0, the same answer the first listed player gets below. Only
    // HasLobby tells the two apart.
    EXPECT_EQ(0, ZT_ServerEntity_Actor::GetPlayerIndexForAwareness(102)) << "no lobby";
    EXPECT_FALSE(xDefault.HasLobby());
    EXPECT_FALSE(xDefault.IsLobbyPlayerPresent(102));
    Tolva_TestLobby* const pxLobby = new Tolva_TestLobby(8, 0, nullptr, nullptr, false);
    ASSERT_TRUE(pxLobby->PostCreate());
    // Added in this order, so guids 101, 102 and 103 take indices 0, 1 and 2. Each gets its own
    // connection ID (1 to 3) and player ID byte.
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
    // 555 was never added. Its slot is 8, which no listed player has here, and the presence check
    // below relies on that.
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
    // The lobby system is reached statically, so a lobby left in it would also be seen by tests
    // that run later.
    Tolva_Lobby_System::Test_Reset(); // deletes the lobby held
}

// The host's server data of the lobby's players, by guid.
class StoredServerData final : public ZT_Settings_Neighbours
{
public:
    using Block = std::array<unsigned char, kuProjectServerDataBytes>;
    // An unknown guid gives false and leaves pucData untouched.
    bool GetProjectServerData(unsigned int uGuid, unsigned char* pucData) const override
    {
        auto const it = m_xData.find(uGuid);
        if (it == m_xData.end())
            return false;
        std::copy(it->second.begin(), it->second.end(), pucData);
        return true;
    }
    // Indexing the map creates a block for a guid it does not hold. A store for a stranger would
    // thus show up as a third entry in the size check at the end of the test.
    void SetProjectServerData(unsigned int uGuid, unsigned char const* pucData) override
    {
        std::copy(pucData, pucData + kuProjectServerDataBytes, m_xData[uGuid].begin());
    }
    std::map<unsigned int, Block> m_xData;
};

TEST(ZT_ActorLobbyIndexTest, FlagCapturesAndReturnsCountInThePlayersServerData)
{
    StoredServerData xLobby;
    xLobby.m_xData[101] = {};
    xLobby.m_xData[102] = {};
    // Byte 326 counts captures and 327 returns. At 255 one more capture would wrap the byte to 0,
    // so the count has to stop there.
    xLobby.m_xData[102][326] = 255;
    ZT_Settings::SetNeighbours(&xLobby);
    ZT_Actor_Neighbours xDefault;
    xDefault.CountFlagCapture(101);
    xDefault.CountFlagCapture(101);
    xDefault.CountFlagReturn(101);
    xDefault.CountFlagCapture(102); // held at the byte's top
    xDefault.CountFlagReturn(555);  // not in the lobby: nothing stored
    // The settings hold a plain pointer to the local xLobby, so it is taken out before the test
    // can return.
    ZT_Settings::SetNeighbours(nullptr);
    EXPECT_EQ(2, xLobby.m_xData[101][326]);
    EXPECT_EQ(1, xLobby.m_xData[101][327]);
    EXPECT_EQ(255, xLobby.m_xData[102][326]);
    // The capture refused at 255 must not carry over into the returns byte beside it.
    EXPECT_EQ(0, xLobby.m_xData[102][327]);
    // Still only 101 and 102: the return counted for 555 created no block.
    EXPECT_EQ(2u, xLobby.m_xData.size());
}
} // namespace zt_actor_lobby_index_test
