// The statistics' default sender test: the message's machine must be the
// machine of the player its header names.
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

namespace zt_stattracker_sender_test
{
TEST(ZT_StatTrackerSenderTest, OnlyAPlayerOfTheSendingMachineIsTheSender)
{
    ZT_Player* const pxWas = ZT_Game_Core::GetLocalPlayer();
    ZT_Player xPlayer(14097);
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    struct Case
    {
        short sFromMachine;
        unsigned int uGuid;
        bool bSender;
    } const axCases[] = {
        {Tolva_Message::kiThisMachine, xPlayer.GetPlayerGuid(), true},  // the local player's own message
        {Tolva_Message::kiThisMachine, 4242, false},                    // a player no machine here plays
        {2, xPlayer.GetPlayerGuid(), false},                            // another machine naming our player
        {2, 4242, false},                                               // a machine the network does not know
    };
    ZT_StatTracker_Neighbours const xDefault;
    for (Case const& rxCase : axCases)
    {
        Tolva_Message xMessage;
        xMessage.sFromMachine = rxCase.sFromMachine;
        EXPECT_EQ(rxCase.bSender, xDefault.IsSenderOfMessage(xMessage, rxCase.uGuid)) << rxCase.sFromMachine << " " << rxCase.uGuid;
    }
    ZT_Game_Core::SetLocalPlayer(pxWas);
}
} // namespace zt_stattracker_sender_test
