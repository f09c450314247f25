// The game's global message handlers until the game's message tables exist:
// the server offers every message once to the shared modules and once to
// the statistics, the client once to the statistics; the client takes the
// checkpoint save request (its flag to the save request), and refuses a
// short one with a console line.
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Client.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Server.h"

#include <gtest/gtest.h>

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Core/Tolva_CallTrace.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace ZT_MessageHandlers_Test
{
std::vector<std::string> g_axCalls;
void Record(char const* szCall) { g_axCalls.emplace_back(szCall); }
unsigned int Count(char const* szCall)
{
    return static_cast<unsigned int>(std::count(g_axCalls.begin(), g_axCalls.end(), szCall));
}

class ZT_MessageHandlersTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        ZT_Game_Core::Test_Reset();
        g_axCalls.clear();
        Tolva_CallTrace::SetSink(&Record);
    }
    void TearDown() override
    {
        Tolva_CallTrace::SetSink(nullptr);
        ZT_Game_Core::Test_Reset();
        Fixture::TearDown();
    }
};

TEST_F(ZT_MessageHandlersTest, EachMessageReachesEachHandlerOnce)
{
    unsigned char ucFlag = 1;
    // The game's own, an engine message, one the client takes, one with no
    // payload (the checkpoint save 0x8001 the server only passes on to the
    // clients).
    unsigned short const ausIDs[] = {0x8060, 0x0010, 0x8104, 0x8002, 0x8091};
    for (unsigned short usID : ausIDs)
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        xMessage.pData = &ucFlag;
        xMessage.uDataSize = usID == 0x8091 ? 0u : 1u;
        ZT_Server::MessageHandler(&xMessage);
        ZT_Client::MessageHandler(&xMessage);
    }
    unsigned int const uMessages = sizeof ausIDs / sizeof ausIDs[0];
    EXPECT_EQ(Count("Shared_Modules::MessageHandler(pxMessage)"), uMessages);
    EXPECT_EQ(Count("ZT_StatTracker::HandleMessage(pxMessage)"), 2 * uMessages);  // server and client
    // Nothing is offered without a message.
    EXPECT_FALSE(ZT_Server::MessageHandler(nullptr));
    EXPECT_FALSE(ZT_Client::MessageHandler(nullptr));
    EXPECT_EQ(g_axCalls.size(), 3 * uMessages);
}

TEST_F(ZT_MessageHandlersTest, TheClientTakesTheCheckpointSaveRequestWithItsFlag)
{
    struct Case
    {
        char const* szName;
        unsigned int uBytes;
        unsigned char ucFlag;
        unsigned int uRequests;
    };
    for (Case const& rxCase : {Case{"autosave", 1, 1, ZT_CHECKPOINT_REQUEST_SAVE | ZT_CHECKPOINT_REQUEST_AUTOSAVE},
                               Case{"checkpoint only", 1, 0, ZT_CHECKPOINT_REQUEST_SAVE},
                               Case{"any non-zero byte is true", 4, 0x80, ZT_CHECKPOINT_REQUEST_SAVE | ZT_CHECKPOINT_REQUEST_AUTOSAVE},
                               Case{"short: refused", 0, 1, 0u}})
    {
        SCOPED_TRACE(rxCase.szName);
        ZT_Game_Core::BeginPlayerInitialisation();
        Tolva_CommandConsole_TestSupport::TakeLines();
        unsigned char aucPayload[4] = {rxCase.ucFlag, 0, 0, 0};
        Tolva_Message xMessage;
        xMessage.usMsgID = ZT_Client::kusMsgSaveCheckpoint;
        xMessage.pData = aucPayload;
        xMessage.uDataSize = rxCase.uBytes;
        EXPECT_TRUE(ZT_Client::MessageHandler(&xMessage));
        EXPECT_EQ(ZT_Game_Core::GetCheckpointRequests(), rxCase.uRequests);
        EXPECT_EQ(Tolva_CommandConsole_TestSupport::TakeLines().size(), rxCase.uRequests ? 0u : 1u);
    }
}
// Rivalry updates are the HUD's: a damaged one is taken and dropped with a
// console line; a whole one of another player's rivalry marks that player.
TEST_F(ZT_MessageHandlersTest, TheClientHandsRivalryUpdatesToTheHUD)
{
    struct Flags : ZT_HUD_EventNeighbours
    {
        std::vector<unsigned int> auMarked;
        Flags() { Set(this); }
        ~Flags() override { Set(nullptr); }
        void SetRivalryFlag(unsigned int uPlayerGuid, unsigned int, bool bSet) override
        {
            if (bSet)
                auMarked.push_back(uPlayerGuid);
        }
    } xFlags;
    unsigned char aucRivalry[9] = {};
    uint32_t const uPlayerA = 5, uPlayerB = 6;
    std::memcpy(aucRivalry, &uPlayerA, 4);
    std::memcpy(aucRivalry + 4, &uPlayerB, 4);
    aucRivalry[8] = 1;
    Tolva_Message xMessage;
    xMessage.usMsgID = ZT_Client::kusMsgRivalryUpdate;
    xMessage.pData = aucRivalry;
    xMessage.uDataSize = 8;
    Tolva_CommandConsole_TestSupport::TakeLines();
    EXPECT_TRUE(ZT_Client::MessageHandler(&xMessage));
    EXPECT_EQ(Tolva_CommandConsole_TestSupport::TakeLines().size(), 1u);
    EXPECT_TRUE(xFlags.auMarked.empty());
    xMessage.uDataSize = sizeof aucRivalry;
    EXPECT_TRUE(ZT_Client::MessageHandler(&xMessage));
    EXPECT_EQ(xFlags.auMarked, std::vector<unsigned int>{5u});
    ZT_Actor_HUDEventDisplays::Test_Reset();
}
}  // namespace ZT_MessageHandlers_Test
