// The tracker's default challenge report goes from the local player object
// to the server through the network; without a player object nothing goes.
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_ObjectiveTracker.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace zt_objectivetracker_report_test
{
// One message as it reached the server side, with its payload copied so that it can be compared
// after the network has shut down.
struct Received
{
    unsigned short usID;
    unsigned int uGuid;
    std::vector<unsigned char> aucPayload;
};
std::vector<Received> g_axReceived;

// Serves as both callbacks given to Initialise. A message without data is recorded with an empty
// payload.
bool Capture(Tolva_Message const* pxMessage)
{
    std::vector<unsigned char> aucPayload;
    if (pxMessage->pData)
        aucPayload.assign(static_cast<unsigned char const*>(pxMessage->pData),
                          static_cast<unsigned char const*>(pxMessage->pData) + pxMessage->uDataSize);
    g_axReceived.push_back({pxMessage->usMsgID, pxMessage->uEntityGuid, aucPayload});
    return true;
}

TEST(ZT_ActorObjectiveTrackerReportTest, TheReportGoesFromThePlayerObjectToTheServer)
{
    g_axReceived.clear();
    Tolva_Network::Initialise(false, true, &Capture, &Capture, 1, 1, 1, nullptr);
    ZT_Actor_ObjectiveTracker_Neighbours xDefault;
    unsigned char aucPayload[64] = {};
    // Byte 0 carries a mark and byte 60 the lobby index, so a shifted or shortened payload would
    // show in the comparison.
    aucPayload[0] = 0x11;
    aucPayload[60] = xDefault.GetLobbyPlayerIndex();
    // The earlier player is remembered and put back, because the one installed below lives on this
    // test's stack.
    ZT_Player* const pxWas = ZT_Game_Core::GetLocalPlayer();
    ZT_Game_Core::SetLocalPlayer(nullptr);
    EXPECT_FALSE(xDefault.SendChallengeReport(aucPayload)) << "no player object";
    ZT_Player xPlayer(14095);
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    EXPECT_TRUE(xDefault.SendChallengeReport(aucPayload));
    // Update carries the queued report to Capture, so it has to run before the list is read.
    Tolva_Network::Update();
    ZT_Game_Core::SetLocalPlayer(pxWas);
    Tolva_Network::Shutdown();
    // Exactly one message: the refused attempt without a player left nothing behind.
    ASSERT_EQ(1u, g_axReceived.size());
    EXPECT_EQ(ZT_Actor_ObjectiveTracker_Neighbours::kusMsgChallengeReport, g_axReceived[0].usID);
    EXPECT_EQ(xPlayer.GetGuid(), g_axReceived[0].uGuid);
    EXPECT_EQ(std::vector<unsigned char>(aucPayload, aucPayload + 64), g_axReceived[0].aucPayload);
    EXPECT_EQ(0u, aucPayload[60]) << "no lobby: index 0";
}
} // namespace zt_objectivetracker_report_test
