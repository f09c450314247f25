// Instance controller: the group mask on 164 and 165, the 233 it sends, its
// record.
#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/Instance/Tolva_ServerEntity_InstanceController.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network_MessageTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tolva_ServerEntity_InstanceController_Test
{
using Controller = Tolva_ServerEntity_InstanceController;

class InstanceControllerTest : public Tolva_EntityTestFixture::LocalServer
{
protected:
    void SetUp() override
    {
        LocalServer::SetUp();
        // The instance system serves 233 on clients once it has started (an
        // earlier test may have started it); these tests watch the messages
        // reach the recording client handler instead.
        Tolva_Network_MessageTable::Register(Tolva_Network_MessageTable::CLIENT, Controller::kusMsgVisibleGroups, nullptr);
    }
    void TearDown() override
    {
        Tolva_Entity_System::ResetBeforeLoad();
        Tolva_EntityTestFixture::LocalServer::TearDown();
    }
    static bool SendGroup(Controller& rxController, unsigned short usID, uint32_t uGroup, unsigned int uSize = 4)
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        xMessage.uEntityGuid = rxController.GetGuid();
        xMessage.pData = &uGroup;
        xMessage.uDataSize = uSize;
        return rxController.HandleMessage(&xMessage);
    }
    // 233s that reached this machine's client handler (a local game takes
    // the every-client destination as its own client).
    static unsigned int CountSent()
    {
        unsigned int uCount = 0;
        for (std::string const& rxLine : Tolva_TestNetwork::g_xLog)
            uCount += rxLine.rfind("client handler 233 to ", 0) == 0 && rxLine.find("about 900") != std::string::npos ? 1u : 0u;
        return uCount;
    }
};

TEST_F(InstanceControllerTest, GroupsWrapModulo32AndEveryChangeSendsTheMaskOnce)
{
    Controller& rxController = *static_cast<Controller*>(Controller::Create(900));
    EXPECT_EQ(rxController.GetVisibleRenderGroups(), 0xFFFFFFFFu);
    EXPECT_FALSE(rxController.IsOnUpdateableList());
    Tolva_Network::FlushBufferedMessages();
    Tolva_TestNetwork::g_xLog.clear();

    EXPECT_TRUE(SendGroup(rxController, Controller::kusMsgHideGroup, 3));
    EXPECT_EQ(rxController.GetVisibleRenderGroups(), ~(1u << 3));
    Tolva_Network::FlushBufferedMessages();
    EXPECT_EQ(CountSent(), 1u);
    EXPECT_TRUE(SendGroup(rxController, Controller::kusMsgShowGroup, 35));
    EXPECT_EQ(rxController.GetVisibleRenderGroups(), 0xFFFFFFFFu);
    Tolva_Network::FlushBufferedMessages();
    EXPECT_EQ(CountSent(), 2u);

    // A short payload changes nothing and sends nothing.
    EXPECT_TRUE(SendGroup(rxController, Controller::kusMsgHideGroup, 0, 3));
    EXPECT_EQ(rxController.GetVisibleRenderGroups(), 0xFFFFFFFFu);
    Tolva_Network::FlushBufferedMessages();
    EXPECT_EQ(CountSent(), 2u);

    // After loading the mask goes out once more.
    rxController.PostLoadInitialise();
    Tolva_Network::FlushBufferedMessages();
    EXPECT_EQ(CountSent(), 3u);
}

TEST_F(InstanceControllerTest, TheRecordKeepsTheMaskAndACutRecordIsRefused)
{
    Controller& rxController = *static_cast<Controller*>(Controller::Create(901));
    SendGroup(rxController, Controller::kusMsgHideGroup, 7);
    Tolva_Chunk_Memory_Stream xOut(256u);
    rxController.WriteToChunkStream(xOut);
    Controller& rxCopy = *static_cast<Controller*>(Controller::Create(902));
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(rxCopy.ReadFromChunkStream(xIn));
    EXPECT_EQ(rxCopy.GetVisibleRenderGroups(), ~(1u << 7));
    Tolva_Chunk_Memory_Stream xShort(xOut.GetBuffer(), xOut.GetPosition() - 1);
    Controller& rxOther = *static_cast<Controller*>(Controller::Create(903));
    EXPECT_FALSE(rxOther.ReadFromChunkStream(xShort));
    EXPECT_EQ(rxOther.GetVisibleRenderGroups(), 0xFFFFFFFFu);
}
} // namespace Tolva_ServerEntity_InstanceController_Test
