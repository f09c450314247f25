// A character's accessory: its attachment read from the blueprint, put on
// in the "on" state, detached with no velocity, destroyed in the manager or,
// once it became an entity of its own, by asking the server.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Character_Accessory.h"

#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_AttachmentManager.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zt_character_accessory_test
{
// The accessory's own blueprints and the attachments they name are filed under two separate types.
// The accessory gets this one through InitFromBlueprint and the attachment type through its
// constructor.
constexpr unsigned int kuAccessoryType = 0xACC0u;
constexpr unsigned int kuAttachmentType = 0xA770u;

// Shared by the manager and the message hook, so one list keeps the order of events across both.
// It outlives each test, which is why SetUp clears it.
std::vector<std::string> g_axLog;

// A manager that notes what it is asked and holds what was added.
class RecordingManager final : public Tolva_PhysicalObject_AttachmentManager
{
public:
    // The ID handed back is the blueprint's hash, so an attachment 0x5150 appears in the log as
    // 20816. A null blueprint gives 0, which stands for nothing held.
    unsigned int AddAttachment(Tolva_Blueprint const* pxBlueprint, unsigned int uID, unsigned int, unsigned int) override
    {
        g_axLog.push_back("add " + std::to_string(pxBlueprint ? pxBlueprint->GetHashID() : 0u) + " " + std::to_string(uID));
        m_uHeld = pxBlueprint ? pxBlueprint->GetHashID() : 0u;
        return m_uHeld;
    }
    // The zero test is needed because m_uHeld is 0 while nothing is held, and ID 0 would otherwise
    // match.
    bool DoesAttachmentExist(unsigned int uID) const override { return uID != 0 && uID == m_uHeld; }
    bool DestroyAttachment(unsigned int uID) override
    {
        g_axLog.push_back("destroy " + std::to_string(uID));
        m_uHeld = 0;
        return true;
    }
    // The fixed return value differs from the 4321 registered later, so a message sent to 4321
    // shows that the target came from that registration and not from here.
    unsigned int DetachAttachment(unsigned int uID, Tolva_Vector_3 const& rxVelocity) override
    {
        // std::to_string writes a float with six decimals, so no velocity reads as "0.000000".
        g_axLog.push_back("detach " + std::to_string(uID) + " at " + std::to_string(rxVelocity.Magnitude()));
        m_uHeld = 0;
        return 999;
    }
    bool ChangeAttachmentState(unsigned int uID, unsigned int uState, unsigned int uIndex) override
    {
        g_axLog.push_back("state " + std::to_string(uID) + " " + std::to_string(uState) + " " + std::to_string(uIndex));
        return true;
    }
    unsigned int m_uHeld = 0;
};

// Writes the whole message into one string, so a single comparison covers ID, target, entity,
// payload size and the guaranteed flag.
bool RecordDelivered(Tolva_Message const* pxMessage)
{
    g_axLog.push_back("message " + std::to_string(pxMessage->usMsgID) + " to " + std::to_string(pxMessage->uTargetGuid) + " about " +
                      std::to_string(pxMessage->uEntityGuid) + " bytes " + std::to_string(pxMessage->uDataSize) +
                      (pxMessage->bGuaranteed ? " guaranteed" : ""));
    return true;
}
// What counts is that a handler is registered, not what it answers: with it the test runs as the
// server, with null it does not.
bool AnyMessage(Tolva_Message const*) { return true; }

class ZT_Character_AccessoryTest : public Tolva_EntityTestFixture::LocalServer
{
protected:
    void SetUp() override
    {
        LocalServer::SetUp();
        g_axLog.clear();
        Tolva_Blueprint& rxWith = tolva_testblueprints::Add(kuAccessoryType, 0x0001);
        tolva_testblueprints::Set(rxWith, ZT_Character_Accessory::kuAttachmentParameterHash, 0x5150u);
        tolva_testblueprints::Add(kuAccessoryType, 0x0002); // no "attachment"
        tolva_testblueprints::Add(kuAttachmentType, 0x5150);
        // This hook and the message handler are static, so TearDown clears both before the base
        // fixture goes down.
        Tolva_Entity_System::s_pfnProjectDeliverMessageToServerEntity = &RecordDelivered;
    }
    void TearDown() override
    {
        Tolva_Entity_System::s_pfnProjectDeliverMessageToServerEntity = nullptr;
        Tolva_Network::SetProjectServerMessageHandler(nullptr);
        Tolva_Blueprint_System::Reset();
        LocalServer::TearDown();
    }
};

TEST_F(ZT_Character_AccessoryTest, AttachDetachAndDestroy)
{
    ZT_Character_Accessory xAccessory(kuAttachmentType);
    EXPECT_EQ(0u, xAccessory.GetAttachment());
    xAccessory.InitFromBlueprint(kuAccessoryType, 0x0001);
    ASSERT_EQ(0x5150u, xAccessory.GetAttachment());

    RecordingManager xManager;
    xAccessory.AttachAccessory(&xManager);
    // 20816 is 0x5150 in decimal. The add has to come before the state change, which is made on
    // the attachment just added.
    EXPECT_EQ((std::vector<std::string>{"add 20816 0", "state 20816 3551 0"}), g_axLog);
    g_axLog.clear();
    // The manager still holds the attachment, so it is destroyed there and the 700 is not used.
    // That value shows up only in the message further down.
    xAccessory.DestroyAccessory(&xManager, 700);
    EXPECT_EQ((std::vector<std::string>{"destroy 20816"}), g_axLog);

    g_axLog.clear();
    xAccessory.AttachAccessory(&xManager);
    xAccessory.DetachAccessory(&xManager);
    // Only the last entry is compared, because the log also holds the add and state lines of the
    // attach before it.
    EXPECT_EQ("detach 20816 at 0.000000", g_axLog.back());
    // Detached without becoming an entity: destroying does nothing.
    g_axLog.clear();
    // The server handler is set here so that the empty log can only come from there being no
    // spawned entity.
    Tolva_Network::SetProjectServerMessageHandler(&AnyMessage);
    xAccessory.DestroyAccessory(&xManager, 700);
    EXPECT_TRUE(g_axLog.empty());
    // Detached into an entity of its own: the server is asked to destroy it,
    // off the server nothing is sent.
    xManager.RegisterSpawnedEntity(0x5150, 4321);
    // The registration stays the same for both calls below and only the handler changes, so the
    // handler alone decides whether a message goes out.
    Tolva_Network::SetProjectServerMessageHandler(nullptr);
    xAccessory.DestroyAccessory(&xManager, 700);
    EXPECT_TRUE(g_axLog.empty());
    Tolva_Network::SetProjectServerMessageHandler(&AnyMessage);
    xAccessory.DestroyAccessory(&xManager, 700);
    EXPECT_EQ((std::vector<std::string>{"message 2 to 4321 about 700 bytes 0 guaranteed"}), g_axLog);
}

TEST_F(ZT_Character_AccessoryTest, WithoutAnAttachmentNothingIsAdded)
{
    RecordingManager xManager;
    // 0x0002 exists but has no attachment parameter, and 0x0BAD was not added at all. Both must
    // leave the attachment at 0.
    for (unsigned int uBlueprint : {0x0002u, 0x0BADu})
    {
        ZT_Character_Accessory xAccessory(kuAttachmentType);
        xAccessory.InitFromBlueprint(kuAccessoryType, uBlueprint);
        EXPECT_EQ(0u, xAccessory.GetAttachment()) << uBlueprint;
        xAccessory.AttachAccessory(&xManager);
        // The cast gives the null argument the manager's pointer type. With no attachment to put
        // on, the call must get by without a manager.
        xAccessory.AttachAccessory(static_cast<Tolva_PhysicalObject_AttachmentManager*>(nullptr));
    }
    EXPECT_TRUE(g_axLog.empty());
}
} // namespace zt_character_accessory_test
