/*
 * Starts the network, makes players with the guid 999 and checks which guids they end up with, how
 * the shared list finds them and which of them is announced. Construction lists a player and
 * destruction takes it off again, so the scope of the objects drives the test.
 */
#include "Tolva/Independent/Entity/Tolva_Entity_Player.h"
#include "Tests/Tolva/Independent/Network/Tolva_TestNetwork.h"

#include <gtest/gtest.h>

namespace tolva_entity_player_test
{
// A game's player class.
class GamePlayer final : public Tolva_Entity_Player
{
public:
    GamePlayer(unsigned int uGuid, bool bSendConnected) : Tolva_Entity_Player(77, uGuid, bSendConnected) {}
};

class Tolva_EntityPlayerTest : public Tolva_TestNetwork::NetworkFixture
{
};

TEST_F(Tolva_EntityPlayerTest, PlayersMadeWithoutAGuidTakeTheLocalPlayersGuids)
{
    Tolva_Network::Initialise(false, true, &Tolva_TestNetwork::RecordServerHandler,
                              &Tolva_TestNetwork::RecordClientHandler, 2, 2, 1, nullptr);
    // Drops whatever the start of the network logged, since the whole log is compared below.
    Tolva_TestNetwork::g_xLog.clear();
    {
        GamePlayer xFirst(999, false);
        // The two get 1000 and 1001 in the order they are made, so swapping these lines would swap
        // the guids.
        GamePlayer xSecond(999, true);
        EXPECT_EQ(xFirst.GetGuid(), 1000u);
        EXPECT_EQ(xSecond.GetGuid(), 1001u);
        EXPECT_EQ(xSecond.GetClassID(), 77);
        EXPECT_EQ(Tolva_Entity_Player::s_xList.FindEntity(1000, false), &xFirst);
        EXPECT_EQ(Tolva_Entity_Player::s_xList.FindEntity(1001, false), &xSecond);
        EXPECT_EQ(Tolva_Entity_Player::s_xList.FindEntity(999, false), nullptr);
        // Only the second announced itself, to the server handler.
        EXPECT_EQ(Tolva_TestNetwork::g_xLog, (std::vector<std::string>{"server handler 175 to 0 about 999"}));

        // A guid held already leaves the first holder listed.
        GamePlayer xClash(1000, false);
        EXPECT_EQ(Tolva_Entity_Player::s_xList.FindEntity(1000, false), &xFirst);
    }
    EXPECT_EQ(Tolva_Entity_Player::s_xList.GetCount(), 0u);
}
} // namespace tolva_entity_player_test
