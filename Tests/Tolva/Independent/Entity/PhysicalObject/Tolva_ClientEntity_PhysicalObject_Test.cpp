#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicsObject.h"

#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_Message_PhysicalObject_ClientUpdate.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace tolva_cliententity_physicalobject_test
{
typedef Tolva_ClientEntity_PhysicalObject Client;
typedef Tolva_Message_PhysicalObject_ClientUpdate Update;

// A client half that counts its deaths and, when asked, teleports again from
// inside a teleport (as a moving-state callback might).
class RecordingClient final : public Tolva_ClientEntity_PhysicalObject
{
public:
    explicit RecordingClient(unsigned int uGuid) : Tolva_Entity(kusClassID, uGuid), Tolva_ClientEntity_PhysicalObject(kusClassID, uGuid) {}
    void MakeDead() override { ++m_uDeaths; }
    void SetEntityCurrentlyMoving(bool) override
    {
        ++m_uMovingCalls;
        if (m_bReenter)
            TeleportTo(Tolva_Vector_3(9.0f, 9.0f, 9.0f), Tolva_Matrix_3x3());
    }
    unsigned int m_uDeaths = 0;
    unsigned int m_uMovingCalls = 0;
    bool m_bReenter = false;
};

class Tolva_ClientEntity_PhysicalObjectTest : public Tolva_EntityTestFixture::LocalServer
{
protected:
    void SetUp() override
    {
        Tolva_EntityTestFixture::LocalServer::SetUp();
        Update::RegisterFields(168, Client::kusClassID);
    }
    void TearDown() override
    {
        m_axClients.clear();
        Tolva_NetMsg::UnregisterAll();
        Tolva_EntityTestFixture::LocalServer::TearDown();
    }
    RecordingClient& Make(unsigned int uGuid)
    {
        m_axClients.emplace_back(new RecordingClient(uGuid));
        return *m_axClients.back();
    }
    static Update Sample(float fHealth, Tolva_Vector_3 const& xPosition = Tolva_Vector_3(1.0f, 2.0f, 3.0f))
    {
        Update xUpdate;
        xUpdate.fHealth = fHealth;
        xUpdate.xPosition = xPosition;
        return xUpdate;
    }
    std::vector<std::unique_ptr<RecordingClient>> m_axClients;
};

TEST_F(Tolva_ClientEntity_PhysicalObjectTest, HealthSamplesApplyInTimeOrder)
{
    RecordingClient& rxClient = Make(6100);
    EXPECT_EQ(Client::s_xList.FindEntity(6100, true), &rxClient);
    rxClient.ProcessClientUpdate(Sample(50.0f), 2.0f, true, 168);
    EXPECT_EQ(rxClient.GetHealth(), 50.0f);
    rxClient.ProcessClientUpdate(Sample(10.0f), 1.0f, true, 168);
    EXPECT_EQ(rxClient.GetHealth(), 50.0f) << "an older sample is dropped";
    rxClient.ProcessClientUpdate(Sample(-4.0f), 3.0f, true, 168);
    EXPECT_EQ(rxClient.GetHealth(), 0.0f) << "exactly 0 on death";
    EXPECT_EQ(rxClient.m_uDeaths, 1u);
    rxClient.ProcessClientUpdate(Sample(-5.0f), 4.0f, true, 168);
    EXPECT_EQ(rxClient.m_uDeaths, 1u);
    EXPECT_FALSE(rxClient.GetCanPlayDialogue());
}

TEST_F(Tolva_ClientEntity_PhysicalObjectTest, ARestingObjectTakesItsPoseOnce)
{
    RecordingClient& rxClient = Make(6101);
    Update xRest = Sample(1.0f, Tolva_Vector_3(4.0f, 0.0f, 0.0f));
    xRest.uPhysicalFlags = 0x0002;
    rxClient.ProcessClientUpdate(xRest, 1.0f, false, 168);
    EXPECT_TRUE(rxClient.GetFlags() & Client::kucRestPoseApplied);
    EXPECT_EQ(rxClient.GetLastReportedPosition(), Tolva_Vector_3(4.0f, 0.0f, 0.0f));
    xRest.xPosition = Tolva_Vector_3(5.0f, 0.0f, 0.0f);
    rxClient.ProcessClientUpdate(xRest, 2.0f, false, 168);
    EXPECT_EQ(rxClient.GetLastReportedPosition(), Tolva_Vector_3(4.0f, 0.0f, 0.0f)) << "only the moving flag is cleared";
    EXPECT_FALSE(rxClient.IsCurrentlyMoving());
    // An animation change lets the next resting sample place it again.
    unsigned int auChange[8] = {0x55u, 0u, 0u, 0u, 0u, 0u, 0u, 0u};
    Tolva_Message xChange;
    xChange.usMsgID = 8;
    xChange.pData = auChange;
    xChange.uDataSize = sizeof auChange;
    xChange.fTime = 2.5f;
    EXPECT_TRUE(rxClient.HandleMessage(&xChange));
    rxClient.ProcessClientUpdate(xRest, 3.0f, false, 168);
    EXPECT_EQ(rxClient.GetLastReportedPosition(), Tolva_Vector_3(5.0f, 0.0f, 0.0f));
}

TEST_F(Tolva_ClientEntity_PhysicalObjectTest, ParentLinksFollowTheirTimeStamps)
{
    RecordingClient& rxA = Make(6110);
    RecordingClient& rxB = Make(6111);
    EXPECT_FALSE(rxA.LinkToParent(6199, 0u, false, 1.0f)) << "no such parent";
    EXPECT_TRUE(rxA.LinkToParent(6111, 0u, true, 1.0f));
    EXPECT_TRUE(rxA.GetFlags() & Client::kucLinkIgnoresPhysics);
    EXPECT_FALSE(rxA.LinkToParent(6111, 0u, false, 2.0f)) << "already linked";
    EXPECT_FALSE(rxB.LinkToParent(6110, 0u, false, 1.0f)) << "a link each way would loop";

    // A linked object keeps its pose; a parent guid applies only from a newer sample.
    Update xUpdate = Sample(1.0f, Tolva_Vector_3(7.0f, 0.0f, 0.0f));
    xUpdate.uParentGuid = 999;
    Tolva_Vector_3 const xBefore = rxA.GetLastReportedPosition();
    rxA.ProcessClientUpdate(xUpdate, 1.0f, true, 168);
    EXPECT_EQ(rxA.GetParentGuid(), 6111u) << "not newer than the link";
    EXPECT_EQ(rxA.GetLastReportedPosition(), xBefore);
    rxA.ProcessClientUpdate(xUpdate, 1.5f, true, 168);
    EXPECT_EQ(rxA.GetParentGuid(), 999u);
    EXPECT_FALSE(rxA.GetFlags() & Client::kucLinkIgnoresPhysics);

    // An unlink whose parent has gone forgets the link and answers false.
    EXPECT_TRUE(rxA.LinkToParent(6111, 0u, false, 2.0f));
    m_axClients.erase(m_axClients.begin() + 1);
    EXPECT_FALSE(rxA.UnlinkFromParent(3.0f));
    EXPECT_EQ(rxA.GetParentGuid(), 999u);
    EXPECT_TRUE(rxA.UnlinkFromParent(2.5f)) << "older than the last unlink: ignored";
}

TEST_F(Tolva_ClientEntity_PhysicalObjectTest, TeleportIsNotReentered)
{
    RecordingClient& rxClient = Make(6120);
    rxClient.m_bReenter = true;
    // Start at rest so that the teleport marks the object moving.
    Update xRest = Sample(1.0f);
    xRest.uPhysicalFlags = 0x0002;
    rxClient.ProcessClientUpdate(xRest, 1.0f, false, 168);
    rxClient.ProcessClientUpdate(xRest, 2.0f, false, 168);
    ASSERT_FALSE(rxClient.IsCurrentlyMoving());
    rxClient.TeleportTo(Tolva_Vector_3(1.0f, 1.0f, 1.0f), Tolva_Matrix_3x3());
    EXPECT_EQ(rxClient.m_uMovingCalls, 1u);
    EXPECT_EQ(rxClient.GetCurrentPosition(), Tolva_Vector_3(1.0f, 1.0f, 1.0f)) << "the inner teleport was ignored";
    EXPECT_FALSE(rxClient.GetFlags() & Client::kucTeleporting);
}

TEST_F(Tolva_ClientEntity_PhysicalObjectTest, MessagesAndDamagedPayloads)
{
    RecordingClient& rxClient = Make(6130);
    struct TextureAnim
    {
        unsigned int uMask;
        unsigned int uSequence;
        float fSpeed;
    } xTexture{3u, 4u, 2.0f};
    Tolva_Message xMessage;
    xMessage.usMsgID = 26;
    xMessage.pData = &xTexture;
    xMessage.uDataSize = sizeof xTexture;
    EXPECT_TRUE(rxClient.HandleMessage(&xMessage));
    EXPECT_EQ(rxClient.GetTextureAnimSequence(), 0u) << "no animation: nothing, still handled";
    Update xUpdate = Sample(1.0f);
    xUpdate.uAnimHash = 0x77u;
    xUpdate.auSkinIDs[2] = 9u;
    rxClient.ProcessClientUpdate(xUpdate, 1.0f, true, 168);
    EXPECT_EQ(rxClient.GetSkinID(2), 9u);
    EXPECT_TRUE(rxClient.HandleMessage(&xMessage));
    EXPECT_EQ(rxClient.GetTextureAnimSequence(), 4u);
    EXPECT_EQ(rxClient.GetTextureAnimSpeed(), 2.0f);

    // A non-finite teleport or pose is refused; a short payload does nothing.
    struct Teleport
    {
        Tolva_Vector_3 xPosition;
        Tolva_Quat xRotation;
    } xTeleport{{NAN, 0.0f, 0.0f}, {}};
    Tolva_Message xTeleportMessage;
    xTeleportMessage.usMsgID = 197;
    xTeleportMessage.pData = &xTeleport;
    xTeleportMessage.uDataSize = sizeof xTeleport;
    Tolva_Vector_3 const xBefore = rxClient.GetCurrentPosition();
    EXPECT_TRUE(rxClient.HandleMessage(&xTeleportMessage));
    xTeleportMessage.uDataSize = 10;
    xTeleport.xPosition.x = 3.0f;
    EXPECT_TRUE(rxClient.HandleMessage(&xTeleportMessage));
    EXPECT_EQ(rxClient.GetCurrentPosition(), xBefore);
    Update xBad = Sample(1.0f, Tolva_Vector_3(INFINITY, 0.0f, 0.0f));
    rxClient.ProcessClientUpdate(xBad, 2.0f, true, 168);
    EXPECT_TRUE(std::isfinite(rxClient.GetLastReportedPosition().x));
}

TEST_F(Tolva_ClientEntity_PhysicalObjectTest, PhysicsObjectsApplyTheirClientUpdates)
{
    Tolva_ClientEntity_PhysicsObject xClient(Client::kusClassID, 6140);
    Update xUpdate = Sample(33.0f, Tolva_Vector_3(2.0f, 0.0f, 0.0f));
    std::vector<unsigned char> aucPayload(sizeof xUpdate + 1);
    std::memcpy(aucPayload.data() + 1, &xUpdate, sizeof xUpdate); // not aligned in its buffer
    Tolva_Message xMessage;
    xMessage.usMsgID = 168;
    xMessage.pData = aucPayload.data() + 1;
    xMessage.uDataSize = 91;
    xMessage.fTime = 1.0f;
    EXPECT_TRUE(xClient.HandleMessage(&xMessage));
    EXPECT_EQ(xClient.GetHealth(), 0.0f) << "a short payload is not applied";
    xMessage.uDataSize = 92;
    EXPECT_TRUE(xClient.HandleMessage(&xMessage));
    EXPECT_EQ(xClient.GetHealth(), 33.0f);
    xMessage.usMsgID = 26;
    EXPECT_FALSE(xClient.HandleMessage(&xMessage)) << "no other message of its own";
}

} // namespace tolva_cliententity_physicalobject_test
