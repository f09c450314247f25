/*
 * Drives the client half of a physical object by hand and reads back what it made of each input.
 * Samples and messages carry time stamps chosen by the tests, and health, pose, parent link, clip,
 * texture animation, sound handles and shadow are then checked. The fixture registers the fields
 * of message 168 and builds the animation store first, then owns the clients that the tests make.
 * Within a test the steps build on one another: a later expectation often depends on the stamp,
 * skin or link left by an earlier call, so steps can't be moved freely.
 */
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicsObject.h"

#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_TestPhysicalObjects.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_ObjectPayloads.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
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

typedef Tolva_PhysicalObjectTestFixture::AnimationStore Store;
unsigned int const kuSkin = Store::Skin();
unsigned int const kuMoving = Store::Moving();
unsigned int const kuStill = Store::Still();

// A client half that counts its deaths and, when asked, teleports again from
// inside a teleport (as a moving-state callback might).
class RecordingClient final : public Tolva_ClientEntity_PhysicalObject
{
public:
    // Tolva_Entity is a virtual base, so the most derived class constructs it. The guid has to be
    // given here, because what the middle class passes to Tolva_Entity is ignored.
    explicit RecordingClient(unsigned int uGuid) : Tolva_Entity(kusClassID, uGuid), Tolva_ClientEntity_PhysicalObject(kusClassID, uGuid) {}
    // Counts without calling the base, so a client stays usable after its death and a second death
    // would show in the count.
    void MakeDead() override { ++m_uDeaths; }
    // Replaces the base behaviour and ignores the state passed in. The nested teleport aims at (9,
    // 9, 9), away from the outer targets in the tests, so a nested move that took effect would
    // show in the position.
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

// Owns the clients and the assets they show. Tests get references from Make and needn't delete
// anything they made that way.
class Tolva_ClientEntity_PhysicalObjectTest : public Tolva_EntityTestFixture::LocalServer
{
protected:
    void SetUp() override
    {
        Tolva_EntityTestFixture::LocalServer::SetUp();
        // Samples are processed against these registered fields, so this comes before any client
        // is made. TearDown removes them again with UnregisterAll.
        Update::RegisterFields(168, Client::kusClassID);
        m_pxStore = std::make_unique<Store>();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its skin and clips.
        ASSERT_TRUE(m_pxStore->IsReady());
    }
    void TearDown() override
    {
        // The clients go first, while the store that supplied their skin and clips still exists.
        // The base fixture, set up first, is torn down last.
        m_axClients.clear();
        m_pxStore.reset();
        Tolva_NetMsg::UnregisterAll();
        Tolva_EntityTestFixture::LocalServer::TearDown();
    }
    // Shows the test skin playing the clip, from a sample stamped fTime.
    static void Animate(Client& rxClient, unsigned int uClip, float fTime, unsigned int uPhysicalFlags = 0)
    {
        Update xUpdate = Sample(1.0f);
        xUpdate.auSkinIDs[0] = kuSkin;
        xUpdate.uAnimHash = uClip;
        xUpdate.uPhysicalFlags = uPhysicalFlags;
        rxClient.ProcessClientUpdate(xUpdate, fTime, true, 168);
        // A fatal assertion returns from this helper alone; the calling test carries on after it.
        ASSERT_NE(rxClient.GetAnimation(), nullptr);
    }
    // The vector holds pointers, so a returned reference stays valid when later clients make the
    // vector grow. It ends when its element is erased.
    RecordingClient& Make(unsigned int uGuid)
    {
        m_axClients.emplace_back(new RecordingClient(uGuid));
        return *m_axClients.back();
    }
    // Everything but health and position keeps its default, which includes having no skin. Applied
    // to a client that shows an animation, such a sample takes the animation away, so tests that
    // need it kept fill in skin and clip themselves.
    static Update Sample(float fHealth, Tolva_Vector_3 const& xPosition = Tolva_Vector_3(1.0f, 2.0f, 3.0f))
    {
        Update xUpdate;
        xUpdate.fHealth = fHealth;
        xUpdate.xPosition = xPosition;
        return xUpdate;
    }
    std::unique_ptr<Store> m_pxStore;
    std::vector<std::unique_ptr<RecordingClient>> m_axClients;
};

TEST_F(Tolva_ClientEntity_PhysicalObjectTest, HealthSamplesApplyInTimeOrder)
{
    RecordingClient& rxClient = Make(6100);
    // The constructor alone is enough to make the client findable by its guid.
    EXPECT_EQ(Client::s_xList.FindEntity(6100, true), &rxClient);
    rxClient.ProcessClientUpdate(Sample(50.0f), 2.0f, true, 168);
    EXPECT_EQ(rxClient.GetHealth(), 50.0f);
    rxClient.ProcessClientUpdate(Sample(10.0f), 1.0f, true, 168);
    EXPECT_EQ(rxClient.GetHealth(), 50.0f) << "an older sample is dropped";
    // Newer than 2.0, so it is applied: -4 is stored as 0 and the death is counted once.
    rxClient.ProcessClientUpdate(Sample(-4.0f), 3.0f, true, 168);
    EXPECT_EQ(rxClient.GetHealth(), 0.0f) << "exactly 0 on death";
    EXPECT_EQ(rxClient.m_uDeaths, 1u);
    // The stamp 4.0 is newer again, so age can't be why no second death is counted. The client is
    // already dead.
    rxClient.ProcessClientUpdate(Sample(-5.0f), 4.0f, true, 168);
    EXPECT_EQ(rxClient.m_uDeaths, 1u);
    EXPECT_FALSE(rxClient.GetCanPlayDialogue());
}

TEST_F(Tolva_ClientEntity_PhysicalObjectTest, ARestingObjectTakesItsPoseOnce)
{
    RecordingClient& rxClient = Make(6101);
    Update xRest = Sample(1.0f, Tolva_Vector_3(4.0f, 0.0f, 0.0f));
    // This bit marks the object as resting; the other samples here leave it clear.
    xRest.uPhysicalFlags = 0x0002;
    rxClient.ProcessClientUpdate(xRest, 1.0f, false, 168);
    EXPECT_TRUE(rxClient.GetFlags() & Client::kucRestPoseApplied);
    EXPECT_EQ(rxClient.GetLastReportedPosition(), Tolva_Vector_3(4.0f, 0.0f, 0.0f));
    // The new x of 5 must not show after the sample at 2.0, since the rest pose was already taken
    // at x = 4. It shows only after the animation change below.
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
    // Lies between the resting samples at 2.0 and 3.0. The client shows no skin at this point, yet
    // the message still reopens the pose.
    xChange.fTime = 2.5f;
    EXPECT_TRUE(rxClient.HandleMessage(&xChange));
    rxClient.ProcessClientUpdate(xRest, 3.0f, false, 168);
    EXPECT_EQ(rxClient.GetLastReportedPosition(), Tolva_Vector_3(5.0f, 0.0f, 0.0f));
}

TEST_F(Tolva_ClientEntity_PhysicalObjectTest, ParentLinksFollowTheirTimeStamps)
{
    RecordingClient& rxA = Make(6110);
    RecordingClient& rxB = Make(6111);
    EXPECT_FALSE(rxA.LinkToParent(6111, 0u, false, 1.0f)) << "no animation to hang on the parent";
    Animate(rxA, kuMoving, 0.5f);
    EXPECT_FALSE(rxA.LinkToParent(6111, 0u, false, 1.0f)) << "a parent without an animation";
    // Both clients now have an animation, so the next refusal can come only from the unknown guid.
    Animate(rxB, kuMoving, 0.5f);
    EXPECT_FALSE(rxA.LinkToParent(6199, 0u, false, 1.0f)) << "no such parent";
    EXPECT_TRUE(rxA.LinkToParent(6111, 0u, true, 1.0f));
    EXPECT_TRUE(rxA.GetFlags() & Client::kucLinkIgnoresPhysics);
    // The stamp 2.0 is newer than the link's 1.0, so the refusal is due to the existing link and
    // not to age.
    EXPECT_FALSE(rxA.LinkToParent(6111, 0u, false, 2.0f)) << "already linked";
    EXPECT_FALSE(rxB.LinkToParent(6110, 0u, false, 1.0f)) << "a link each way would loop";

    // A linked object keeps its pose; a parent guid applies only from a newer sample.
    Update xUpdate = Sample(1.0f, Tolva_Vector_3(7.0f, 0.0f, 0.0f));
    // No client here has this guid. A sample's parent guid is taken over without looking the
    // parent up, unlike LinkToParent, which refuses an unknown one.
    xUpdate.uParentGuid = 999;
    // Skin and clip are repeated because a sample without a skin would drop the animation, and the
    // GetAnimation call below would then give null.
    xUpdate.auSkinIDs[0] = kuSkin;
    xUpdate.uAnimHash = kuMoving;
    Tolva_Vector_3 const xBefore = rxA.GetLastReportedPosition();
    rxA.ProcessClientUpdate(xUpdate, 1.0f, true, 168);
    // Moves the animation directly, in place of a parent carrying it, so that the current position
    // and the last reported one differ.
    rxA.GetAnimation()->SetPositionAndOrientation(Tolva_Vector_3(0.0f, 5.0f, 0.0f), Tolva_Matrix_3x3());
    EXPECT_EQ(rxA.GetParentGuid(), 6111u) << "not newer than the link";
    EXPECT_EQ(rxA.GetLastReportedPosition(), xBefore);
    EXPECT_EQ(rxA.GetCurrentPosition(), Tolva_Vector_3(0.0f, 5.0f, 0.0f)) << "a linked object is where its animation is";
    // 1.5 is newer than the link made at 1.0, so the sample's parent replaces 6111 and the link's
    // flag goes with it.
    rxA.ProcessClientUpdate(xUpdate, 1.5f, true, 168);
    EXPECT_EQ(rxA.GetParentGuid(), 999u);
    EXPECT_FALSE(rxA.GetFlags() & Client::kucLinkIgnoresPhysics);

    // An unlink leaves the object where its animation was carried; a parent
    // without an animation keeps the link.
    EXPECT_TRUE(rxA.LinkToParent(6111, 0u, true, 1.6f));
    rxA.GetAnimation()->SetPositionAndOrientation(Tolva_Vector_3(0.0f, 6.0f, 0.0f), Tolva_Matrix_3x3());
    Update xNoSkin = Sample(1.0f);
    rxB.ProcessClientUpdate(xNoSkin, 1.7f, true, 168);
    ASSERT_EQ(rxB.GetAnimation(), nullptr);
    // A refused unlink changes nothing: the link and its flag both stay, and the unlink can be
    // tried again once the parent has an animation.
    EXPECT_FALSE(rxA.UnlinkFromParent(1.8f));
    EXPECT_EQ(rxA.GetParentGuid(), 6111u);
    EXPECT_TRUE(rxA.GetFlags() & Client::kucLinkIgnoresPhysics);
    Animate(rxB, kuMoving, 1.8f);
    EXPECT_TRUE(rxA.UnlinkFromParent(1.9f));
    EXPECT_EQ(rxA.GetParentGuid(), 999u);
    EXPECT_EQ(rxA.GetCurrentPosition(), Tolva_Vector_3(0.0f, 6.0f, 0.0f));

    // An unlink whose parent has gone forgets the link and answers false.
    EXPECT_TRUE(rxA.LinkToParent(6111, 0u, false, 2.0f));
    // Element 1 is the client made second, so rxB dangles from here on and must not be used again.
    m_axClients.erase(m_axClients.begin() + 1);
    EXPECT_FALSE(rxA.UnlinkFromParent(3.0f));
    EXPECT_EQ(rxA.GetParentGuid(), 999u);
    // The unlink at 3.0 answered false but still set the time of the last unlink, so 2.5 is too
    // old. It answers true without doing anything.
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
    // The first resting sample places the object; the second finds the pose already applied and
    // clears the moving flag.
    rxClient.ProcessClientUpdate(xRest, 2.0f, false, 168);
    ASSERT_FALSE(rxClient.IsCurrentlyMoving());
    rxClient.TeleportTo(Tolva_Vector_3(1.0f, 1.0f, 1.0f), Tolva_Matrix_3x3());
    // The single call comes from the outer teleport. It also shows that the resting samples did
    // not go through SetEntityCurrentlyMoving.
    EXPECT_EQ(rxClient.m_uMovingCalls, 1u);
    EXPECT_EQ(rxClient.GetCurrentPosition(), Tolva_Vector_3(1.0f, 1.0f, 1.0f)) << "the inner teleport was ignored";
    // The guard has to be dropped at the end, or later teleports would be ignored as nested ones.
    EXPECT_FALSE(rxClient.GetFlags() & Client::kucTeleporting);
}

TEST_F(Tolva_ClientEntity_PhysicalObjectTest, MessagesAndDamagedPayloads)
{
    RecordingClient& rxClient = Make(6130);
    // Laid out as the payload of message 26: mask, sequence, speed.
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
    EXPECT_EQ(rxClient.GetAnimation(), nullptr) << "no animation: nothing, still handled";
    Animate(rxClient, kuMoving, 1.0f);
    EXPECT_TRUE(rxClient.HandleMessage(&xMessage));
    EXPECT_EQ(rxClient.GetAnimation()->m_xTextureAnimationController.m_uSequence, 4u);
    EXPECT_EQ(rxClient.GetAnimation()->m_xTextureAnimationController.m_fSpeed, 2.0f);
    Update xSpeed = Sample(1.0f);
    xSpeed.auSkinIDs[0] = kuSkin;
    xSpeed.uAnimHash = kuMoving;
    // The sample carries the speed in hundredths, so -250 becomes -2.5, whereas message 26 carries
    // it as a plain float.
    xSpeed.sTextureAnimSpeed = -250;
    xSpeed.ucTextureAnimSequence = 6;
    rxClient.ProcessClientUpdate(xSpeed, 1.5f, true, 168);
    EXPECT_EQ(rxClient.GetAnimation()->m_xTextureAnimationController.m_uSequence, 6u);
    EXPECT_FLOAT_EQ(rxClient.GetAnimation()->m_xTextureAnimationController.m_fSpeed, -2.5f);
    EXPECT_EQ(rxClient.GetAnimation()->GetOwnerGuid(), 6130u);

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
    // Too short for a position and a rotation. The NaN is replaced by 3 below, so the size alone
    // can be the reason for refusing this one.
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
    // The spare byte lets the payload start at offset 1, so the handler can't rely on its
    // alignment.
    std::vector<unsigned char> aucPayload(sizeof xUpdate + 1);
    std::memcpy(aucPayload.data() + 1, &xUpdate, sizeof xUpdate); // not aligned in its buffer
    Tolva_Message xMessage;
    xMessage.usMsgID = 168;
    xMessage.pData = aucPayload.data() + 1;
    // 91 and 92 sit on either side of the shortest accepted length. The short payload is still
    // reported as handled, but health stays at 0.
    xMessage.uDataSize = 91;
    xMessage.fTime = 1.0f;
    EXPECT_TRUE(xClient.HandleMessage(&xMessage));
    EXPECT_EQ(xClient.GetHealth(), 0.0f) << "a short payload is not applied";
    xMessage.uDataSize = 92;
    EXPECT_TRUE(xClient.HandleMessage(&xMessage));
    EXPECT_EQ(xClient.GetHealth(), 33.0f);
    // A RecordingClient answers this message with true even without an animation; this class
    // leaves it unhandled.
    xMessage.usMsgID = 26;
    EXPECT_FALSE(xClient.HandleMessage(&xMessage)) << "no other message of its own";
}

// The animation of a resting object is evaluated once only while its clip
// is a single pose reached without a fade.
TEST_F(Tolva_ClientEntity_PhysicalObjectTest, UpdateOnceFollowsRestAndClip)
{
    struct Case
    {
        unsigned int uClip;
        unsigned int uPhysicalFlags;
        bool bOnce;
    };
    unsigned int uGuid = 6150;
    // The first case meets both conditions, and each of the others breaks one: a moving clip at
    // rest, then a still clip not at rest. Each gets a new client, so no state carries over.
    for (Case const& c : {Case{kuStill, 0x0002u, true}, Case{kuMoving, 0x0002u, false}, Case{kuStill, 0u, false}})
    {
        RecordingClient& rxClient = Make(uGuid++);
        Animate(rxClient, c.uClip, 1.0f, c.uPhysicalFlags);
        EXPECT_EQ(rxClient.GetAnimation()->GetUpdateOnce(), c.bOnce) << c.uClip << " " << c.uPhysicalFlags;
    }

    // A change by message refreshes it: a fade in is more than one pose.
    RecordingClient& rxClient = Make(6160);
    Animate(rxClient, kuStill, 1.0f, 0x0002u);
    ASSERT_TRUE(rxClient.GetAnimation()->GetUpdateOnce());
    Tolva_Message_PhysicalObject_ChangeAnimation xChange{};
    xChange.m_uAnimationHash = kuMoving;
    xChange.m_uAnimFlags = 9;
    xChange.m_fBlendTime = 0.0f;
    Tolva_Message xMessage;
    xMessage.usMsgID = 8;
    xMessage.pData = &xChange;
    xMessage.uDataSize = sizeof xChange;
    // Must be newer than the sample at 1.0 that set the clip.
    xMessage.fTime = 2.0f;
    EXPECT_TRUE(rxClient.HandleMessage(&xMessage));
    EXPECT_EQ(rxClient.GetRenderInstance().GetCurrentHierarchyAnimID(), kuMoving);
    EXPECT_FALSE(rxClient.GetAnimation()->GetUpdateOnce());
    EXPECT_TRUE(rxClient.GetFlags() & Client::kucAnimChangedSinceRest);
    // The same still clip and rest as in the case that was evaluated once. Only the fade of 0.5
    // differs, and that is enough to need further evaluation.
    xChange.m_uAnimationHash = kuStill;
    xChange.m_fBlendTime = 0.5f;
    xMessage.fTime = 3.0f;
    EXPECT_TRUE(rxClient.HandleMessage(&xMessage));
    EXPECT_EQ(rxClient.GetRenderInstance().GetCurrentHierarchyAnimID(), kuStill);
    EXPECT_FALSE(rxClient.DetermineIfAnimShouldOnlyBeUpdatedOnce()) << "faded in over half a second";

    // An update older than that change leaves skin and clip alone.
    Animate(rxClient, kuMoving, 2.5f, 0x0002u);
    EXPECT_EQ(rxClient.GetRenderInstance().GetCurrentHierarchyAnimID(), kuStill);
}

TEST_F(Tolva_ClientEntity_PhysicalObjectTest, TheRegistryMakesThemFromTheirFirstUpdate)
{
    // Has to run before a client can be made from a message; Shutdown at the end pairs with it.
    Tolva_EntityClass_Registry::Initialise();
    Update xUpdate = Sample(12.0f, Tolva_Vector_3(3.0f, 0.0f, 1.0f));
    Tolva_Message xMessage;
    xMessage.usMsgID = 168;
    xMessage.usEntityClassification = Client::kusClassID;
    xMessage.uEntityGuid = 6170;
    xMessage.pData = &xUpdate;
    xMessage.uDataSize = sizeof xUpdate - 1;
    xMessage.fTime = 1.0f;
    EXPECT_FALSE(Tolva_EntityClass_Registry::CreateClientEntityFromMessage(&xMessage)) << "a short update makes nothing";
    EXPECT_EQ(Client::s_xList.FindEntity(6170, true), nullptr);
    xMessage.uDataSize = sizeof xUpdate;
    EXPECT_TRUE(Tolva_EntityClass_Registry::CreateClientEntityFromMessage(&xMessage));
    // Takes ownership of the client that the registry made, so that it is deleted here and not by
    // the fixture.
    std::unique_ptr<Client> pxMade(Client::s_xList.FindEntity(6170, true));
    ASSERT_NE(pxMade, nullptr);
    EXPECT_EQ(pxMade->GetHealth(), 12.0f);
    EXPECT_EQ(pxMade->GetLastReportedPosition(), Tolva_Vector_3(3.0f, 0.0f, 1.0f));
    unsigned int uValue = 0;
    EXPECT_FALSE(pxMade->GetPropertyValue(0x1234u, uValue));
    // 1 is the value before any sequence message has set another.
    EXPECT_TRUE(pxMade->GetPropertyValue(Client::kuSequencePropertyHash, uValue));
    EXPECT_EQ(uValue, 1u);
    EXPECT_FALSE(pxMade->MarkerExists(Store::Marker())) << "no animation";
    Animate(*pxMade, kuMoving, 2.0f);
    EXPECT_TRUE(pxMade->MarkerExists(Store::Marker()));
    EXPECT_FALSE(pxMade->MarkerExists(0x99u));
    // Deletes the client while the registry is still up.
    pxMade.reset();
    Tolva_EntityClass_Registry::Shutdown();
}

// One line and one event at a time: a line already playing is interrupted
// only when asked; a loop is stopped before the next event, a one-shot
// plays out; both follow the object and are let go when they end.
TEST_F(Tolva_ClientEntity_PhysicalObjectTest, OneLineAndOneSoundEventAtATime)
{
    Tolva_TestPhysicalObjects::FakePlayback xPlayback;
    xPlayback.AddLine(11);
    xPlayback.AddLine(12);
    // The flag tells a looping event from a one-shot: 21 loops, 22 doesn't.
    xPlayback.AddEvent(21, true);
    xPlayback.AddEvent(22, false);
    RecordingClient& rxClient = Make(6180);
    rxClient.ProcessClientUpdate(Sample(1.0f, Tolva_Vector_3(2.0f, 0.0f, 0.0f)), 1.0f, true, 168);

    // Line hash, then the interrupt byte.
    unsigned char aucLine[5] = {};
    // Rewrites the buffer that the message already points to, so the next HandleMessage sees the
    // new line without further setup. The hash is copied bytewise because a byte array need not be
    // aligned for an integer.
    auto const SetLine = [&aucLine](unsigned int uHash, unsigned char ucInterrupt) {
        std::memcpy(aucLine, &uHash, 4);
        aucLine[4] = ucInterrupt;
    };
    SetLine(11, 0);
    Tolva_Message xMessage;
    xMessage.usMsgID = 195;
    xMessage.pData = aucLine;
    xMessage.uDataSize = 5;
    EXPECT_TRUE(rxClient.HandleMessage(&xMessage));
    EXPECT_TRUE(rxClient.IsPlayingDialogue(11));
    // Hash 0 asks whether any line is playing. PlayDialogue, in contrast, refuses 0.
    EXPECT_TRUE(rxClient.IsPlayingDialogue(0));
    EXPECT_FALSE(rxClient.IsPlayingDialogue(12));
    SetLine(12, 0);
    EXPECT_TRUE(rxClient.HandleMessage(&xMessage));
    EXPECT_TRUE(rxClient.IsPlayingDialogue(11)) << "not interrupted";
    SetLine(12, 1);
    EXPECT_TRUE(rxClient.HandleMessage(&xMessage));
    EXPECT_TRUE(rxClient.IsPlayingDialogue(12));
    EXPECT_FALSE(rxClient.PlayDialogue(13, true)) << "a line not held";
    EXPECT_FALSE(rxClient.PlayDialogue(0, true));
    xMessage.uDataSize = 4;
    SetLine(11, 1);
    EXPECT_TRUE(rxClient.HandleMessage(&xMessage)) << "short: nothing, still handled";
    EXPECT_TRUE(rxClient.IsPlayingDialogue(12));

    struct Event
    {
        unsigned int uHash;
        Tolva_Vector_3 xAt;
    } xEvent{21, {0.0f, 0.0f, 0.0f}};
    xMessage.usMsgID = 205;
    xMessage.pData = &xEvent;
    xMessage.uDataSize = sizeof xEvent;
    EXPECT_TRUE(rxClient.HandleMessage(&xMessage));
    // Kept in a local because the next event replaces the client's handle, and the old one is
    // needed to see whether the loop was stopped.
    int const iLoop = rxClient.GetSoundHandle();
    ASSERT_TRUE(xPlayback.GetPlaying().count(iLoop));
    EXPECT_EQ(xPlayback.GetPlaying().at(iLoop).xPosition, rxClient.GetCurrentPosition()) << "the zero vector: at the object";
    xEvent = {22, {5.0f, 5.0f, 5.0f}};
    EXPECT_TRUE(rxClient.HandleMessage(&xMessage));
    EXPECT_FALSE(xPlayback.GetPlaying().count(iLoop)) << "the loop is stopped";
    int const iShot = rxClient.GetSoundHandle();
    EXPECT_EQ(xPlayback.GetPlaying().at(iShot).xPosition, Tolva_Vector_3(5.0f, 5.0f, 5.0f));
    EXPECT_TRUE(rxClient.IsPlayingSoundEvent(22));
    // The client moves on to the loop 21 while shot 22 is left playing without it.
    rxClient.PlaySoundEvent(21, nullptr);
    EXPECT_TRUE(xPlayback.GetPlaying().count(iShot)) << "a one-shot plays out";
    // The event is still 22, so a log that ends in 21 shows that nothing new was started.
    xEvent.xAt.x = NAN;
    EXPECT_TRUE(rxClient.HandleMessage(&xMessage));
    EXPECT_EQ(xPlayback.GetLog().back(), "event 21") << "a non-finite place plays nothing";

    // Each frame they follow the object, and are let go once they end.
    rxClient.Update();
    EXPECT_EQ(xPlayback.GetPlaying().at(rxClient.GetSoundHandle()).xPosition, rxClient.GetCurrentPosition());
    // Ending a sound in the playback doesn't reset the client's handles; the next Update notices
    // the end and sets them to -1.
    xPlayback.Finish(rxClient.GetSoundHandle());
    xPlayback.Finish(rxClient.GetDialogueHandle());
    rxClient.Update();
    EXPECT_EQ(rxClient.GetSoundHandle(), -1);
    EXPECT_EQ(rxClient.GetDialogueHandle(), -1);
    EXPECT_FALSE(rxClient.IsPlayingSoundEvent(0));
}

TEST_F(Tolva_ClientEntity_PhysicalObjectTest, ShadowsBoxesAndSequenceData)
{
    RecordingClient& rxClient = Make(6190);
    Tolva_Bounding_Box xBox;
    rxClient.GetLineOfSightAABB(xBox);
    // The minimum lies above the maximum, so the box contains no point, and growing it by a first
    // point would give just that point.
    EXPECT_EQ(xBox.GetMin().x, 1e30f) << "no animation: an empty box";
    EXPECT_EQ(xBox.GetMax().z, -1e30f);
    Tolva_LOS_InputData xInput;
    Tolva_LOS_OutputData xOutput;
    EXPECT_FALSE(rxClient.LOSTest(&xInput, &xOutput));
    EXPECT_FALSE(rxClient.LOSTest(nullptr, &xOutput));

    // The update's bits 0 and 5 are the two no-shadow bits; both hide the shadow.
    struct Case
    {
        unsigned int uPhysicalFlags;
        bool bShadow;
    };
    float fTime = 1.0f;
    // 0x021 is 0x001 and 0x020 together; either bit alone leaves the shadow on. The time rises
    // with each case, as a sample older than the last would be dropped.
    for (Case const& c : {Case{0x000u, true}, Case{0x001u, true}, Case{0x020u, true}, Case{0x021u, false}})
    {
        Animate(rxClient, kuMoving, fTime += 1.0f, c.uPhysicalFlags);
        EXPECT_EQ(rxClient.HasShadow(), c.bShadow) << c.uPhysicalFlags;
    }
    // Clears both shadow bits first, so that the invisible flag alone accounts for the lost
    // shadow.
    Animate(rxClient, kuMoving, fTime += 1.0f);
    rxClient.SetInvisibleFlag(true);
    EXPECT_FALSE(rxClient.HasShadow()) << "hidden";
    rxClient.SetInvisibleFlag(false);

    // A teleport carries the animation along.
    rxClient.TeleportTo(Tolva_Vector_3(0.0f, 0.0f, 9.0f), Tolva_Matrix_3x3());
    EXPECT_EQ(rxClient.GetAnimation()->GetPosition(), Tolva_Vector_3(0.0f, 0.0f, 9.0f));

    // The sequence comes first and the property value second. With sequence 0 the 7 is not taken
    // and the property stays at 1; with 0x51 the same 7 is taken.
    unsigned int auSequence[2] = {0u, 7u};
    Tolva_Message xMessage;
    xMessage.usMsgID = 162;
    xMessage.pData = auSequence;
    xMessage.uDataSize = sizeof auSequence;
    EXPECT_TRUE(rxClient.HandleMessage(&xMessage));
    EXPECT_EQ(rxClient.GetSequenceProperty(), 1u) << "a zero sequence only cancels";
    auSequence[0] = 0x51u;
    EXPECT_TRUE(rxClient.HandleMessage(&xMessage));
    EXPECT_EQ(rxClient.GetSequenceProperty(), 7u);
}

} // namespace tolva_cliententity_physicalobject_test
