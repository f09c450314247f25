// Actor controllers: the puppet table and its refusals, property and
// message forwarding, the record and the client update 168.
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Entity/ActorController/Tolva_ServerEntity_ActorController.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace Tolva_ServerEntity_ActorController_Test
{
using Controller = Tolva_ServerEntity_ActorController;
using ClientController = Tolva_ClientEntity_ActorController;
using Update = Tolva_Msg_ActorController_ClientUpdate;

// The one property the puppet answers itself; a controller has no value of its own for it, so a
// result proves forwarding.
constexpr unsigned int kuHealth = 0x1234u;

// Lines stand in order of arrival and are cleared in SetUp, so a test can compare the whole log.
inline std::vector<std::string> g_xLog;

// A puppet with a settable health property that logs its messages.
class Puppet final : public Tolva_Entity_Server
{
public:
    explicit Puppet(unsigned int uGuid) : Tolva_Entity_Server(40, uGuid) {}
    bool HasClientEntities() const override { return false; }
    // Logs the receiver's guid beside the guid in the message. The two differ when a controller
    // passes a message on, which shows that the message itself is not readdressed.
    bool HandleMessage(Tolva_Message const* pxMessage) override
    {
        g_xLog.push_back(std::to_string(GetGuid()) + " got " + std::to_string(pxMessage->usMsgID) + " about " +
                         std::to_string(pxMessage->uEntityGuid));
        return true;
    }
    bool GetProperty(unsigned int uHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const override
    {
        if (uHash != kuHealth)
            return Tolva_Entity_Server::GetProperty(uHash, rxOut, xArgument);
        rxOut = m_fHealth;
        return true;
    }
    bool SetProperty(unsigned int uHash, Tolva_Any_Type const& xValue, Tolva_Any_Type const&) override
    {
        // The hash is compared first, so GetValue can write to m_fHealth only for the health
        // property. Any other hash is refused without asking the base class.
        return uHash == kuHealth && xValue.GetValue(m_fHealth);
    }
    float m_fHealth = 50.0f;
};

class ActorControllerTest : public Tolva_EntityTestFixture::LocalServer
{
protected:
    void SetUp() override
    {
        Tolva_EntityTestFixture::LocalServer::SetUp();
        g_xLog.clear();
        // The pointer is not kept: the entity enters itself in the server's entity list, where it
        // is found by guid.
        new Puppet(300);
        new Puppet(301);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: entities go while the local server is still up, and the base
        // fixture comes last.
        Tolva_Entity_System::ResetBeforeLoad();
        Tolva_Timers::Test_Reset();
        Tolva_EntityTestFixture::LocalServer::TearDown();
    }
    static Controller& Make(unsigned int uGuid) { return *static_cast<Controller*>(Controller::Create(uGuid)); }
    // Writes a controller's record by hand: version, base entity data, puppet guid. The qualified
    // call writes the base part alone, which leaves version and puppet free for the test to
    // choose, even a puppet that ChangePuppetGuid would refuse.
    static void Record(Tolva_Chunk_Memory_Stream& rxOut, unsigned int uVersion, unsigned int uPuppet)
    {
        Controller xSource(Controller::kusClassID, 990);
        rxOut << uVersion;
        xSource.Tolva_Entity_Server::WriteToChunkStream(rxOut);
        rxOut << uPuppet;
    }
    static bool Read(Controller& rxController, Tolva_Chunk_Memory_Stream const& rxOut)
    {
        // Reads from the start of the same buffer, limited to the bytes written and not to the
        // stream's capacity.
        Tolva_Chunk_Memory_Stream xIn(rxOut.GetBuffer(), rxOut.GetPosition());
        return rxController.ReadFromChunkStream(xIn);
    }
};

TEST_F(ActorControllerTest, APuppetHasOneControllerAndAControllerIsNeverItsOwnPuppet)
{
    Controller& rxA = Make(200);
    Controller& rxB = Make(201);
    EXPECT_TRUE(rxA.IsBaseOrDerivativeOf(Controller::kusClassID));
    EXPECT_TRUE(rxA.ChangePuppetGuid(300));
    EXPECT_EQ(Controller::FindControllerOfPuppet(300), &rxA);
    // A second claim would unlink the first controller from the table.
    EXPECT_FALSE(rxB.ChangePuppetGuid(300));
    // 999 is what a controller without a puppet reports; a refused claim leaves it unchanged.
    EXPECT_EQ(rxB.GetPuppetGuid(), 999u);
    EXPECT_EQ(Controller::FindControllerOfPuppet(300), &rxA);
    // Itself, or a chain that comes back to it, would forward for ever.
    EXPECT_FALSE(rxB.ChangePuppetGuid(201));
    EXPECT_TRUE(rxB.ChangePuppetGuid(200));
    // 201 already leads to 200, so this would close the loop 200, 201, 200. The refusal keeps the
    // earlier puppet 300.
    EXPECT_FALSE(rxA.ChangePuppetGuid(201));
    EXPECT_EQ(rxA.GetPuppetGuid(), 300u);

    // Moving to another puppet must also free the old entry, or 300 could not be claimed again.
    EXPECT_TRUE(rxA.ChangePuppetGuid(301));
    EXPECT_EQ(Controller::FindControllerOfPuppet(300), nullptr);
    rxA.OnPuppetDestroyed();
    EXPECT_EQ(Controller::FindControllerOfPuppet(301), nullptr);
    EXPECT_EQ(rxA.GetPuppetGuid(), 999u);
}

TEST_F(ActorControllerTest, ALoadedControllerWhosePuppetIsTakenIsNotEnteredAgain)
{
    Controller& rxA = Make(200);
    rxA.ChangePuppetGuid(300);
    Controller& rxLoaded = Make(202);
    Tolva_Chunk_Memory_Stream xOut(128u);
    Record(xOut, 0, 300);
    // Reading only stores the guid. PostLoadInitialise then checks it against the table and, as
    // 300 is taken, falls back to 999.
    ASSERT_TRUE(Read(rxLoaded, xOut));
    rxLoaded.PostLoadInitialise();
    EXPECT_EQ(Controller::FindControllerOfPuppet(300), &rxA);
    EXPECT_EQ(rxLoaded.GetPuppetGuid(), 999u);
    delete &rxLoaded;   // must not take rxA out of the table
    EXPECT_EQ(Controller::FindControllerOfPuppet(300), &rxA);

    Controller& rxFree = Make(203);
    Tolva_Chunk_Memory_Stream xFree(128u);
    Record(xFree, 0, 301);
    ASSERT_TRUE(Read(rxFree, xFree));
    rxFree.PostLoadInitialise();
    EXPECT_EQ(Controller::FindControllerOfPuppet(301), &rxFree);

    Tolva_Chunk_Memory_Stream xAgain(128u);
    rxFree.WriteToChunkStream(xAgain);
    EXPECT_EQ(xAgain.GetPosition(), xFree.GetPosition());
    // The first 4 bytes are the version word and are left out; base data and puppet guid must
    // match byte for byte.
    EXPECT_EQ(0, std::memcmp(xAgain.GetBuffer() + 4, xFree.GetBuffer() + 4, xFree.GetPosition() - 4));

    // Version 1 reads nothing.
    Tolva_Chunk_Memory_Stream xNew(128u);
    Record(xNew, 1, 300);
    // The read reports success, yet the 300 in the record is not taken over and 301 stays.
    EXPECT_TRUE(Read(rxFree, xNew));
    EXPECT_EQ(rxFree.GetPuppetGuid(), 301u);
    // The record ends with the 4-byte puppet guid, so cutting 2 bytes leaves half of it. The read
    // must fail without touching the puppet already held.
    Tolva_Chunk_Memory_Stream xShort(xFree.GetBuffer(), xFree.GetPosition() - 2);
    EXPECT_FALSE(rxFree.ReadFromChunkStream(xShort));
    EXPECT_EQ(rxFree.GetPuppetGuid(), 301u);
}

TEST_F(ActorControllerTest, PropertiesGoToThePuppetDownTheChain)
{
    Controller& rxA = Make(200);
    Tolva_Any_Type xOut;
    // With no puppet there is nobody to ask for health, but the puppet and guid properties are
    // still answered by the controller itself.
    EXPECT_FALSE(rxA.GetProperty(kuHealth, xOut, Tolva_Any_Type::s_xEmpty));
    ASSERT_TRUE(rxA.GetProperty(Controller::kuPropPuppet, xOut, Tolva_Any_Type::s_xEmpty));
    Tolva_GuidAndUserData xPuppet;
    ASSERT_TRUE(xOut.GetValue(xPuppet));
    EXPECT_EQ(xPuppet.m_uGuid, 999u);
    EXPECT_EQ(xPuppet.m_iUserData, 2);
    ASSERT_TRUE(rxA.GetProperty(Tolva_Entity::kuPropGuid, xOut, Tolva_Any_Type::s_xEmpty));
    EXPECT_FALSE(rxA.SetProperty(kuHealth, Tolva_Any_Type(1.0f), Tolva_Any_Type::s_xEmpty));

    Controller& rxB = Make(201);
    // Builds the chain 200 to 201 to 300, so a request to rxA passes through two controllers
    // before it reaches the puppet.
    rxB.ChangePuppetGuid(300);
    rxA.ChangePuppetGuid(201);
    float fHealth = 0.0f;
    ASSERT_TRUE(rxA.GetProperty(kuHealth, xOut, Tolva_Any_Type::s_xEmpty));
    ASSERT_TRUE(xOut.GetValue(fHealth));
    EXPECT_EQ(fHealth, 50.0f);
    EXPECT_TRUE(rxA.SetProperty(kuHealth, Tolva_Any_Type(20.0f), Tolva_Any_Type::s_xEmpty));
    EXPECT_EQ(static_cast<Puppet*>(Tolva_Entity_Server::s_xList.FindEntity(300, true))->m_fHealth, 20.0f);
    // This property is not forwarded: rxA names its direct puppet 201, not 300 at the end of the
    // chain. The user data now matches the class ID of 201, which is a controller too.
    ASSERT_TRUE(rxA.GetProperty(Controller::kuPropPuppet, xOut, Tolva_Any_Type::s_xEmpty));
    ASSERT_TRUE(xOut.GetValue(xPuppet));
    EXPECT_EQ(xPuppet.m_uGuid, 201u);
    EXPECT_EQ(xPuppet.m_iUserData, Controller::kusClassID);
}

TEST_F(ActorControllerTest, ActorMessagesAreForwardedAndALoopOfControllersDropsThem)
{
    Controller& rxA = Make(200);
    rxA.ChangePuppetGuid(300);
    Tolva_Message xMessage;
    xMessage.uEntityGuid = 77;
    for (unsigned short usID : {41, 83, 207})
    {
        xMessage.usMsgID = usID;
        EXPECT_TRUE(rxA.ShouldForwardMessageToPuppet(&xMessage));
        EXPECT_TRUE(rxA.HandleMessage(&xMessage));
    }
    // 40 is not among the forwarded messages, and a null message is refused; neither adds a line
    // to the log.
    xMessage.usMsgID = 40;
    EXPECT_FALSE(rxA.ShouldForwardMessageToPuppet(&xMessage));
    EXPECT_FALSE(rxA.HandleMessage(nullptr));
    EXPECT_EQ(g_xLog, (std::vector<std::string>{"300 got 41 about 77", "300 got 83 about 77", "300 got 207 about 77"}));

    // Records read before their post-load step can still name each other.
    Controller& rxB = Make(201);
    Tolva_Chunk_Memory_Stream xToA(128u);
    Record(xToA, 0, 200);
    Tolva_Chunk_Memory_Stream xToB(128u);
    Record(xToB, 0, 201);
    // Replaces puppet 300 by 201 while rxB gets 200, which makes a loop because reading does not
    // check for one.
    ASSERT_TRUE(Read(rxA, xToB));
    ASSERT_TRUE(Read(rxB, xToA));
    g_xLog.clear();
    xMessage.usMsgID = 41;
    // The message counts as handled although no puppet receives it. What matters is that the call
    // returns at all instead of going round for ever.
    EXPECT_TRUE(rxA.HandleMessage(&xMessage));
    Tolva_Any_Type xOut;
    EXPECT_FALSE(rxA.GetProperty(kuHealth, xOut, Tolva_Any_Type::s_xEmpty));
    EXPECT_TRUE(g_xLog.empty());
    // The post-load step refuses the loop.
    rxA.PostLoadInitialise();
    // The order decides the outcome: rxA goes first, finds the loop and lets go of its puppet. rxB
    // then sees a chain that ends at rxA and may keep 200.
    rxB.PostLoadInitialise();
    EXPECT_EQ(rxA.GetPuppetGuid(), 999u);
    EXPECT_EQ(rxB.GetPuppetGuid(), 200u);
}

TEST_F(ActorControllerTest, ClientUpdatesApplyOnlyWhenNewer)
{
    // Client and server halves share guid 200, which is how the server's update finds its way to
    // this object.
    ClientController* const pxClient = new ClientController(Controller::kusClassID, 200);
    Controller& rxServer = Make(200);
    rxServer.ChangePuppetGuid(300);
    Tolva_TimersTestAccess::SetServerAbsoluteTime(1.0f);
    rxServer.MakeClientUpdateMessage();   // to the client half of the guid
    EXPECT_EQ(pxClient->GetPuppetGuid(), 300u);
    EXPECT_EQ(pxClient->GetLastUpdateTime(), 1.0f);

    unsigned int uPuppet = 301;
    Tolva_Message xMessage;
    xMessage.usMsgID = Update::kusMsgID;
    // The message points at the local variable, so assigning uPuppet later changes the payload
    // without setting pData again.
    xMessage.pData = &uPuppet;
    xMessage.uDataSize = 4;
    xMessage.fTime = 2.0f;
    EXPECT_TRUE(pxClient->HandleMessage(&xMessage));
    EXPECT_EQ(pxClient->GetPuppetGuid(), 301u);
    uPuppet = 300;
    xMessage.fTime = 1.0f;   // older
    // A stale update still returns true, so the return value does not tell whether it was applied;
    // puppet and time do.
    EXPECT_TRUE(pxClient->HandleMessage(&xMessage));
    EXPECT_EQ(pxClient->GetPuppetGuid(), 301u);
    xMessage.fTime = 3.0f;
    xMessage.uDataSize = 3;  // short
    EXPECT_TRUE(pxClient->HandleMessage(&xMessage));
    EXPECT_EQ(pxClient->GetPuppetGuid(), 301u);
    // The short update was newer, at 3.0, but must not move the time either, or a complete update
    // sent between 2.0 and 3.0 would be refused as old.
    EXPECT_EQ(pxClient->GetLastUpdateTime(), 2.0f);

    // The threaded pair fills the pending message with the puppet guid.
    rxServer.CreateThreadedClientUpdateMessage();
    Tolva_Message* const pxPending = rxServer.GetPendingClientUpdateMessage();
    ASSERT_NE(pxPending, nullptr);
    rxServer.FillThreadedClientUpdateMessage();
    unsigned int uWritten = 0;
    std::memcpy(&uWritten, pxPending->pData, 4);
    EXPECT_EQ(uWritten, 300u);
    EXPECT_EQ(pxPending->usEntityClassification, Controller::kusClassID);
    // Detached before it is destroyed, so that the controller does not keep a pointer to a freed
    // message.
    rxServer.SetPendingClientUpdateMessage(nullptr);
    Tolva_Network::DestroyMessage(pxPending);
}

TEST_F(ActorControllerTest, TheUpdateLayoutIsOneGuidField)
{
    // A message ID other than the update's own is refused; registration is per message ID and
    // entity class, the same pair the lookup below uses.
    EXPECT_FALSE(Update::RegisterFields(167, Controller::kusClassID));
    EXPECT_TRUE(Update::RegisterFields(Update::kusMsgID, Controller::kusClassID));
    Tolva_NetMsg const* const pxType = Tolva_NetMsg::FindNetMsgObject(Update::kusMsgID, Controller::kusClassID);
    ASSERT_NE(pxType, nullptr);
    EXPECT_EQ(pxType->GetFieldThresholdType(0), TOLVA_NETMSG_THRESHOLD_ANY_CHANGE);
    // The registered types are shared, so they are removed before another test can find them.
    Tolva_NetMsg::UnregisterAll();
}
} // namespace Tolva_ServerEntity_ActorController_Test
