/*
 * Drives client-side physical objects through the messages, property writes and frame calls they
 * react to, then checks the state bits, health, pose and tags that result. The fixture owns most
 * of the objects and hands them hand-built payloads through Deliver, which calls HandleMessage
 * directly; create payloads are bytes that WriteCreateStream makes from a Fields record. Fakes
 * stand in for neighbouring systems while they are in scope. Frame number, game time, game mode,
 * local player and the console store are global, so a test sets or clears them before the call it
 * checks. Tests that change modes or players put them back at their end.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"

#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_AnimationBody.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam_Score_System.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_Message_PhysicalObject_ClientUpdate.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_PhysicalObject_PoseSlots.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_Tagging_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_ComputeDamageResults.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_IntakeNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_PhysicalObject_AttachmentManager.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Compression.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player_Manager.h"
#include "Tests/Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientPhysicalObjectTestSupport.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_Message_PhysicalObject_ClientUpdate.h"
#include "Tolva/Independent/Entity/Tolva_PosAndOriInterpolator.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zt_cliententity_physicalobject_test
{
typedef ZT_ClientEntity_PhysicalObject Object;
typedef ZT_ClientPhysicalObjectTestSupport::CreateFields Fields;
using ZT_ClientPhysicalObjectTestSupport::WriteCreateStream;

// An object that counts what its damage hooks hear and can say it moves.
class CountingObject final : public ZT_ClientEntity_PhysicalObject
{
public:
    // Tolva_Entity and Tolva_ClientEntity_PhysicalObject are virtual bases, so the most derived
    // class has to construct them itself; what ZT_ClientEntity_PhysicalObject passes to them is
    // skipped when it is built as a base. The class ID and guid must therefore be the same in all
    // three.
    explicit CountingObject(unsigned int uGuid) : Tolva_Entity(kusClassID, uGuid), Tolva_ClientEntity_PhysicalObject(kusClassID, uGuid), ZT_ClientEntity_PhysicalObject(kusClassID, uGuid) {}
    // Records the killed flag before calling the base, so the real handling still runs and the
    // vector keeps the hits in the order they were applied.
    void OnApplyDamage(DamageResult const& rxResult, bool bKilled) override
    {
        m_xApplied.push_back(bKilled);
        ZT_ClientEntity_PhysicalObject::OnApplyDamage(rxResult, bKilled);
    }
    // Counts first and then lets the base do its work, since tests also check what a death leads
    // to, such as kusStateDead.
    void OnDeath(DamageResult const& rxResult) override
    {
        ++m_uDeaths;
        ZT_ClientEntity_PhysicalObject::OnDeath(rxResult);
    }
    // Lets a test claim motion without running a physics step. UpdateSmoothedVelocity depends on
    // this flag: with it off the smoothed velocity is zero.
    void SetMoving(bool bMoving) { SetRenderableFlag(kFlagCurrentlyMoving, bMoving); }
    // One entry per applied hit, true where that hit was the killing one; its size is therefore
    // the number of hits heard.
    std::vector<bool> m_xApplied;
    unsigned int m_uDeaths = 0;
};

// Gives each test a local server with physics, and owns the objects that the test makes, so that
// they can be destroyed before that environment goes.
class ZT_ClientEntity_PhysicalObjectTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::SetUp();
        // The client update type is registered for each test anew and dropped again by
        // UnregisterAll in TearDown, so a registration does not carry over into the next test.
        Tolva_Message_PhysicalObject_ClientUpdate::RegisterFields(168, Object::kusClassID);
    }
    void TearDown() override
    {
        // Objects go first, while the server and physics of the base fixture are still there for
        // their destructors. Tearing down the base before this would leave them nothing to release
        // into.
        m_axObjects.clear();
        Tolva_NetMsg::UnregisterAll();
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::TearDown();
    }
    // Ownership stays with the fixture. The vector holds pointers, so a returned reference stays
    // valid when later calls make the vector grow; it dies when m_axObjects is cleared.
    CountingObject& Make(unsigned int uGuid)
    {
        m_axObjects.emplace_back(new CountingObject(uGuid));
        return *m_axObjects.back();
    }
    // Builds a message addressed with the object's own guid and class and returns what
    // HandleMessage returns. True means that the message was handled, not that its content was
    // accepted: a cut create stream or a short message is refused and still gives true. Tests of
    // refusal must therefore look at the console and the object's state.
    static bool Deliver(Object& rxObject, unsigned short usID, std::vector<unsigned char> const& xPayload, float fTime = 1.0f)
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        xMessage.uEntityGuid = rxObject.GetGuid();
        xMessage.usEntityClassification = rxObject.GetClassID();
        // pData is not const, hence the cast. An empty payload becomes a null pointer with size 0,
        // the form used for messages that carry no data.
        xMessage.pData = xPayload.empty() ? nullptr : const_cast<unsigned char*>(xPayload.data());
        xMessage.uDataSize = static_cast<unsigned int>(xPayload.size());
        xMessage.fTime = fTime;
        return rxObject.HandleMessage(&xMessage);
    }
    // Searches every stored console line for the text as a substring. The store keeps lines from
    // earlier deliveries, so call ClearStore first or an old refusal will satisfy the check.
    static bool ConsoleSaid(char const* szText)
    {
        // Widens the text character by character, which is right for plain ASCII and for nothing
        // beyond it.
        std::wstring const xWanted(szText, szText + std::strlen(szText));
        for (std::wstring const& rxLine : Tolva_CommandConsole_TestSupport::StoredLines())
            if (rxLine.find(xWanted) != std::wstring::npos)
                return true;
        return false;
    }
    std::vector<std::unique_ptr<CountingObject>> m_axObjects;
};

// -------------------------------------------------------------------------
// The create stream.

TEST_F(ZT_ClientEntity_PhysicalObjectTest, CreateStreamIsReadInTheServersOrder)
{
    // Nearly every number differs from the others (11, 12, 14, 1234 and so on), so two fields read
    // in swapped order show up as a wrong value instead of passing by chance.
    Fields xFields;
    xFields.xRecord.fHealth = 75.0f;
    xFields.xRecord.xPosition = Tolva_Vector_3(3.0f, -2.0f, 40.5f);
    // This flag word is what comes back as kusStateSkipLOS in the expected state bits; no other
    // field here asks for it by name.
    xFields.xRecord.uPhysicalFlags = 0x10000u;
    xFields.uBlueprintTypeHash = 0x350046D6u;
    xFields.bDamageEnabled = true;
    xFields.bOnGamescene = true;
    xFields.uCFXHash = 11;
    xFields.uSurfaceTypeHash = 12;
    xFields.uAllegiance = 0x6DEE1DC7u;
    xFields.uBulletCamOverride = 14;
    xFields.bFromSaveBuffer = true;
    xFields.bHasInventory = true;
    xFields.uEquipmentCount = 1;
    xFields.auCarriedHashes[4] = 0xABCDu;
    xFields.abCarriedFlags[1] = true;
    xFields.bHasTag = true;
    xFields.uTagger = 1234;
    xFields.bTagged = true;
    xFields.bShootTagged = true;
    xFields.bFocused = true;
    CountingObject& rxObject = Make(7001);
    ASSERT_TRUE(Deliver(rxObject, Object::kusMsgCreate, WriteCreateStream(xFields)));

    EXPECT_TRUE(rxObject.HasState(Object::kusStateCreateRead));
    EXPECT_FLOAT_EQ(75.0f, rxObject.GetHealth());
    Tolva_Vector_3 const xPosition = rxObject.GetLastReportedPosition();
    // Compared to within 0.05 and not exactly. Objects whose flags include 0x2 take a different
    // position form, which is held to 0.001 in a later test.
    EXPECT_NEAR(3.0f, xPosition.x, 0.05f);
    EXPECT_NEAR(-2.0f, xPosition.y, 0.05f);
    EXPECT_NEAR(40.5f, xPosition.z, 0.05f);
    EXPECT_EQ(0x350046D6u, rxObject.GetBlueprintTypeHash());
    EXPECT_EQ(11u, rxObject.GetCFXHash());
    EXPECT_EQ(12u, rxObject.GetSurfaceTypeHash());
    EXPECT_EQ(0x6DEE1DC7u, rxObject.GetAllegianceID());
    EXPECT_EQ(14u, rxObject.GetBulletCamOverride());
    EXPECT_EQ(1u, rxObject.GetEquipmentCount());
    EXPECT_EQ(0xABCDu, rxObject.GetCarriedHash(4));
    EXPECT_TRUE(rxObject.GetCarriedFlag(1));
    // Just flag 1 was sent as true, so flag 0 staying false proves that the pair is not swapped or
    // merged.
    EXPECT_FALSE(rxObject.GetCarriedFlag(0));
    EXPECT_EQ(1234u, rxObject.GetTagger());
    // The whole word is compared, not bit by bit, so an extra bit fails as well:
    // kusStateAutoTagged, for instance, must stay clear since the stream did not ask for it.
    uint16_t const usExpected = Object::kusStateCreateRead | Object::kusStateDamageEnabled | Object::kusStateOnGamescene |
                                Object::kusStateFromSaveBuffer | Object::kusStateSkipLOS | Object::kusStateTagged |
                                Object::kusStateShootTagged | Object::kusStateFocused;
    EXPECT_EQ(usExpected, rxObject.GetStateBits());
}

// The carried pair is the bullet camera's: a hit on the object shares the
// camera (first) and forces it (second); the score reads them by guid.
TEST_F(ZT_ClientEntity_PhysicalObjectTest, TheCarriedFlagsAreTheBulletCamerasShareAndForce)
{
    struct Case
    {
        bool bFirst, bSecond;
    };
    // All four combinations are needed, because with equal flags alone a swap of the two would go
    // unnoticed.
    Case const axCases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    unsigned int uGuid = 7101;
    for (Case const& c : axCases)
    {
        Fields xFields;
        xFields.abCarriedFlags[0] = c.bFirst;
        xFields.abCarriedFlags[1] = c.bSecond;
        CountingObject& rxObject = Make(uGuid);
        ASSERT_TRUE(Deliver(rxObject, Object::kusMsgCreate, WriteCreateStream(xFields)));
        // Both outputs start as the opposite of what is expected, so a call that returns true
        // without writing them fails. For {true, false}, bSync starts false and must turn true,
        // while bForce starts true and must turn false. Mind the order: the query takes force
        // before share, the reverse of the carried pair.
        bool bForce = !c.bSecond, bSync = !c.bFirst;
        EXPECT_TRUE(ZT_BulletCam_Score_Neighbours::Get().GetObjectBulletCamFlags(uGuid, bForce, bSync));
        EXPECT_EQ(c.bFirst, bSync) << uGuid;
        EXPECT_EQ(c.bSecond, bForce) << uGuid;
        ++uGuid;
    }
    // After four cases uGuid is 7105, which no object here has. The lookup must then return false
    // and also clear both outputs, which start as true to make that visible.
    bool bForce = true, bSync = true;
    EXPECT_FALSE(ZT_BulletCam_Score_Neighbours::Get().GetObjectBulletCamFlags(uGuid, bForce, bSync));
    EXPECT_FALSE(bForce || bSync);
}

// Flag 0x2 selects the compact position form, in which each axis carries its own range code, so
// one object can mix small and large coordinates.
TEST_F(ZT_ClientEntity_PhysicalObjectTest, CompactPositionsOfPickupsAndFlaggedObjectsKeepTheirRangeCodes)
{
    // |v| < 1, < 16, < 512 and beyond: codes 0 to 3, whole parts kept.
    Fields xFields;
    xFields.xRecord.uPhysicalFlags = 0x2;
    // One value per range: 0.5 is below 1, 12.25 below 16 and 300.75 below 512. The negative y
    // checks that the sign survives, and the quarters that fractions do.
    xFields.xRecord.xPosition = Tolva_Vector_3(0.5f, -12.25f, 300.75f);
    CountingObject& rxObject = Make(7002);
    ASSERT_TRUE(Deliver(rxObject, Object::kusMsgCreate, WriteCreateStream(xFields)));
    Tolva_Vector_3 const xPosition = rxObject.GetLastReportedPosition();
    EXPECT_NEAR(0.5f, xPosition.x, 0.001f);
    EXPECT_NEAR(-12.25f, xPosition.y, 0.001f);
    EXPECT_NEAR(300.75f, xPosition.z, 0.001f);
}

// A count above two is cut to two, not refused. Sending 3 keeps 2, yet the third entry's data must
// still be consumed, or whatever follows it in the stream would be read from the wrong bits.
TEST_F(ZT_ClientEntity_PhysicalObjectTest, EquipmentCountIsHeldToTheTwoInterfaces)
{
    struct Case
    {
        unsigned int uSent;
        unsigned int uKept;
    };
    Case const axCases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}};
    unsigned int uGuid = 7100;
    for (Case const& rxCase : axCases)
    {
        Fields xFields;
        xFields.bHasInventory = true;
        xFields.uEquipmentCount = rxCase.uSent;
        CountingObject& rxObject = Make(++uGuid);
        ASSERT_TRUE(Deliver(rxObject, Object::kusMsgCreate, WriteCreateStream(xFields)));
        EXPECT_EQ(rxCase.uKept, rxObject.GetEquipmentCount()) << rxCase.uSent;
        // The create counts as read even with three sent, so holding the count down is not treated
        // as a damaged stream.
        EXPECT_TRUE(rxObject.HasState(Object::kusStateCreateRead));
        // A copy per interface counted; a third's data is read past.
        EXPECT_EQ(rxObject.GetEquipment(0).Exists(), rxCase.uKept > 0) << rxCase.uSent;
        // With one interface sent only index 0 exists; with two or three sent both do; with none
        // neither does.
        EXPECT_EQ(rxObject.GetEquipment(1).Exists(), rxCase.uKept > 1) << rxCase.uSent;
    }
}

// The copies the create stream made hear the equipment messages routed to
// them (by index word, start updates to all) and go with the object.
TEST_F(ZT_ClientEntity_PhysicalObjectTest, EquipmentMessagesReachTheClientCopies)
{
    Fields xFields;
    xFields.bHasInventory = true;
    xFields.uEquipmentCount = 2;
    // Only the second copy gets data of its own, so finding slot 2 on index 1 shows that each copy
    // was filled from its own entry.
    xFields.axEquipment[1].m_uOwnerGuid = 7150;
    xFields.axEquipment[1].m_iLastUsedSlot = 2;
    CountingObject& rxObject = Make(7150);
    ASSERT_TRUE(Deliver(rxObject, Object::kusMsgCreate, WriteCreateStream(xFields)));
    ASSERT_TRUE(rxObject.GetEquipment(1).Exists());
    EXPECT_FALSE(rxObject.GetEquipment(1).IsServer());
    EXPECT_EQ(2u, rxObject.GetEquipment(1).LastUsedOnHandSlot()) << "the create data's";
    // A four-byte index word with its lowest byte first, so it reads as 1 and names the second
    // copy.
    std::vector<unsigned char> xIndex(4, 0);
    xIndex[0] = 1;
    EXPECT_TRUE(Deliver(rxObject, 0x8013, xIndex));
    // Sent without a payload, so there is no index to route by and both copies hear it.
    EXPECT_TRUE(Deliver(rxObject, 0x8155, {}));
    // Copy 0 heard just the message for all, while copy 1 heard that and the one addressed to it,
    // hence 1 and 2.
    EXPECT_EQ(1u, rxObject.GetEquipment(0).GetNumMessages());
    EXPECT_EQ(2u, rxObject.GetEquipment(1).GetNumMessages());
    // The shutdown, not the destructor, drops the copies: the object is still alive and owned by
    // the fixture when it is asked whether they exist.
    rxObject.PreDestructionShutdown();
    EXPECT_FALSE(rxObject.GetEquipment(0).Exists());
    EXPECT_FALSE(rxObject.GetEquipment(1).Exists());
}

TEST_F(ZT_ClientEntity_PhysicalObjectTest, TheLoadoutScreensObjectsMakeTheirInventoryACopy)
{
    // Outside play (no level runs here): the front end's rifle makes a copy
    // unless the server sent the master; any other object does not.
    ZT_ClientPhysicalObjectTestSupport::FakeNeighbours xNeighbours;
    struct Case
    {
        unsigned int uGuid;
        bool bMaster;
        bool bFlag;
    };
    // Guid 122486 appears twice, with and without the master, so the master flag alone decides
    // between those two rows. Two live objects then share that guid, which does no harm as Deliver
    // calls the object itself without looking it up.
    Case const axCases[] = {{122486, false, true}, {122486, true, false}, {101970, false, false}, {7190, false, false}};
    for (Case const& rxCase : axCases)
    {
        Fields xFields;
        xFields.bHasInventory = true;
        xFields.bMaster = rxCase.bMaster;
        // Cleared for each case so that the comparison with a one-element vector also proves that
        // the inventory was set up exactly once per create.
        xNeighbours.m_abInventoryFlags.clear();
        ASSERT_TRUE(Deliver(Make(rxCase.uGuid), Object::kusMsgCreate, WriteCreateStream(xFields)));
        EXPECT_EQ(std::vector<bool>{rxCase.bFlag}, xNeighbours.m_abInventoryFlags) << rxCase.uGuid;
    }
}

TEST_F(ZT_ClientEntity_PhysicalObjectTest, ByteCountZeroAndASecondCreateLeaveTheObjectAsItWas)
{
    CountingObject& rxEmpty = Make(7003);
    // The first four bytes of a create stream are its byte count. Zero there means that no data
    // follows, and this is a complete, valid stream.
    std::vector<unsigned char> const xZero(4, 0);
    ASSERT_TRUE(Deliver(rxEmpty, Object::kusMsgCreate, xZero));
    // The object is marked as read and nothing else changes, so an empty create still counts as
    // its create.
    EXPECT_EQ(Object::kusStateCreateRead, rxEmpty.GetStateBits());
    EXPECT_EQ(0u, rxEmpty.GetAllegianceID());

    Fields xFirst;
    xFirst.uAllegiance = 5;
    Fields xSecond;
    xSecond.uAllegiance = 6;
    CountingObject& rxObject = Make(7004);
    ASSERT_TRUE(Deliver(rxObject, Object::kusMsgCreate, WriteCreateStream(xFirst)));
    // The second create is handled but has no effect: the allegiance stays 5 and does not become
    // 6. A repeated create therefore cannot overwrite what the object has become since the first.
    ASSERT_TRUE(Deliver(rxObject, Object::kusMsgCreate, WriteCreateStream(xSecond)));
    EXPECT_EQ(5u, rxObject.GetAllegianceID());
}

TEST_F(ZT_ClientEntity_PhysicalObjectTest, CutCreateStreamsAreRefusedAndChangeNothing)
{
    Fields xFields;
    xFields.uAllegiance = 9;
    xFields.bHasInventory = true;
    xFields.uEquipmentCount = 2;
    xFields.bHasTag = true;
    xFields.uTagger = 77;
    xFields.bTagged = true;
    // The fields sent are ones whose effects can be seen afterwards (allegiance, equipment,
    // tagger), so that a stream refused halfway through would betray anything it had already
    // applied.
    std::vector<unsigned char> const xWhole = WriteCreateStream(xFields);
    unsigned int uGuid = 7200;
    // Every cut of the bits, once with the byte count naming what is left
    // (the bits run out) and once with the whole count (it names bytes that
    // never came).
    for (std::size_t uCut = 4; uCut < xWhole.size(); ++uCut)
        for (bool bHonestCount : {true, false})
        {
            // An honest count of 0 is the empty stream, which is whole.
            if (bHonestCount && uCut == 4)
                continue;
            // Keeps the first uCut bytes, the count word included. Without the rewrite below, that
            // word still promises the full length.
            std::vector<unsigned char> xCut(xWhole.begin(), xWhole.begin() + static_cast<std::ptrdiff_t>(uCut));
            if (bHonestCount)
            {
                // The count excludes its own four bytes: a cut at 10 leaves 6 bytes of data and is
                // given the count 6. The read then gets past the length check and has to notice
                // for itself that the bits end too early.
                unsigned int const uBytes = static_cast<unsigned int>(uCut - 4);
                std::memcpy(xCut.data(), &uBytes, 4);
            }
            // Without this, the refusal logged for an earlier cut would satisfy ConsoleSaid for
            // the present one.
            Tolva_CommandConsole_TestSupport::ClearStore();
            // A fresh object for each cut, so the zeros checked below come from this refusal and
            // not from an object that had already been read.
            CountingObject& rxObject = Make(++uGuid);
            ASSERT_TRUE(Deliver(rxObject, Object::kusMsgCreate, xCut));
            // Not even kusStateCreateRead is set. Reading has to finish before anything is stored
            // on the object, otherwise a long cut would leave the early fields behind.
            EXPECT_EQ(0u, rxObject.GetStateBits()) << uCut;
            EXPECT_EQ(0u, rxObject.GetAllegianceID()) << uCut;
            EXPECT_EQ(0u, rxObject.GetEquipmentCount()) << uCut;
            EXPECT_EQ(Object::kuNoGuid, rxObject.GetTagger()) << uCut;
            EXPECT_TRUE(ConsoleSaid("refused")) << uCut;
            // The whole stream still reads afterwards.
            if (uCut + 1 == xWhole.size())
            {
                // Tried on the object that has just refused a stream one byte short. A refused
                // create must not use up the object's one create, unlike a stream that was read,
                // after which further creates are ignored.
                ASSERT_TRUE(Deliver(rxObject, Object::kusMsgCreate, xWhole));
                EXPECT_EQ(9u, rxObject.GetAllegianceID());
            }
        }
}

// -------------------------------------------------------------------------
// Messages.

TEST_F(ZT_ClientEntity_PhysicalObjectTest, ShortMessagesAndTeleportsThatAreNotFiniteAreRefused)
{
    struct Case
    {
        unsigned short usID;
        unsigned int uBytes;
    };
    // The sizes sit just below what is needed where this test file shows the full length: a
    // teleport takes 28 bytes and is sent 27, a tag takes 36 and is sent 35.
    Case const axShort[] = {{Object::kusMsgClientUpdate, 91}, {Object::kusMsgBulletCamOverride, 3}, {Object::kusMsgTag, 35}, {Object::kusMsgFocusReply, 15},
                            {Object::kusMsgTeleport, 27}};
    CountingObject& rxObject = Make(7300);
    // Gives the object a known pose, so that the refused teleports can be seen to leave it in
    // place.
    rxObject.TeleportTo(Tolva_Vector_3(1.0f, 2.0f, 3.0f), Tolva_Matrix_3x3());
    for (Case const& rxCase : axShort)
    {
        Tolva_CommandConsole_TestSupport::ClearStore();
        // Filled with 0xFF and not zero, so that a handler which read the short data anyway would
        // leave a trace, such as a bullet camera override other than 0.
        EXPECT_TRUE(Deliver(rxObject, rxCase.usID, std::vector<unsigned char>(rxCase.uBytes, 0xFF)));
        EXPECT_TRUE(ConsoleSaid("refused")) << rxCase.usID;
    }
    EXPECT_EQ(0u, rxObject.GetBulletCamOverride());

    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    // Seven floats per pose: the position, then a quaternion with its scalar part last. The rows
    // are a NaN in the position, a rotation of length zero, which cannot be normalised, and a NaN
    // in the rotation. The zero row is finite as sent, yet it is refused with the same message.
    float const afBadPoses[][7] = {{fNaN, 0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, fNaN, 0, 0, 1}};
    for (auto const& rafPose : afBadPoses)
    {
        std::vector<unsigned char> xPayload(28);
        std::memcpy(xPayload.data(), rafPose, 28);
        Tolva_CommandConsole_TestSupport::ClearStore();
        EXPECT_TRUE(Deliver(rxObject, Object::kusMsgTeleport, xPayload));
        EXPECT_TRUE(ConsoleSaid("not finite"));
    }
    Tolva_Vector_3 const xKept = rxObject.GetLastReportedPosition();
    // Still the pose set by TeleportTo, so a bad teleport is dropped whole and no part of it is
    // applied.
    EXPECT_FLOAT_EQ(1.0f, xKept.x);
    EXPECT_FLOAT_EQ(3.0f, xKept.z);

    // The quaternion has length 2, not 1, and is accepted. A rotation needs a finite, nonzero
    // length but does not have to arrive normalised.
    float const afGood[7] = {4.0f, 5.0f, 6.0f, 0.0f, 0.0f, 0.0f, 2.0f};
    std::vector<unsigned char> xPayload(28);
    std::memcpy(xPayload.data(), afGood, 28);
    EXPECT_TRUE(Deliver(rxObject, Object::kusMsgTeleport, xPayload));
    EXPECT_FLOAT_EQ(4.0f, rxObject.GetLastReportedPosition().x);
}

TEST_F(ZT_ClientEntity_PhysicalObjectTest, ADeathIsHeardOnceAndLaterHitsOnlyApply)
{
    ZT_ClientPhysicalObjectTestSupport::FakeNeighbours xNeighbours;
    CountingObject& rxObject = Make(7400);
    // Sets positive health first, so that the fall to 0 later on is a change from alive to dead.
    rxObject.InitialiseHealth(100.0f);
    // The health that a hit leaves comes from the fake, so the one-byte payloads below are mere
    // fillers that cause a delivery.
    xNeighbours.m_xResult.fHealthAfterHit = 40.0f;
    Deliver(rxObject, Object::kusMsgDamageResult, {1}, 1.0f);
    xNeighbours.m_xResult.fHealthAfterHit = 0.0f;
    // The killing hit uses the packed message on purpose: both damage messages must lead to the
    // same handling, and a death heard through one must be remembered by the other.
    Deliver(rxObject, Object::kusMsgDamageResultPacked, {1}, 2.0f);
    Deliver(rxObject, Object::kusMsgDamageResult, {1}, 3.0f);
    // 40 left is no kill, 0 left is the kill, and 0 again on a dead object is an ordinary hit.
    // Killed therefore means that this hit caused the death, not that health is at 0.
    EXPECT_EQ((std::vector<bool>{false, true, false}), rxObject.m_xApplied);
    EXPECT_EQ(1u, rxObject.m_uDeaths);
    EXPECT_EQ(1u, xNeighbours.m_uStoppedEffects);
    EXPECT_TRUE(rxObject.HasState(Object::kusStateDead));
    // Effects play for all three hits, the one after death included, whereas stopping the effects
    // happened once, with the death.
    EXPECT_EQ(3u, xNeighbours.m_uEffects);
}

// The item types the attachments' blueprints name.
struct AttachmentTypes final : ZT_EntityDamage_IntakeNeighbours
{
    // Installs itself as the global source of item types for as long as it is in scope; the
    // destructor clears it again, so no pointer to a dead local remains.
    AttachmentTypes() { Install(this); }
    ~AttachmentTypes() override { Install(nullptr); }
    // Copying is barred because a copy's destructor would uninstall the original while it is still
    // needed.
    AttachmentTypes(AttachmentTypes const&) = delete;
    AttachmentTypes& operator=(AttachmentTypes const&) = delete;
    // An unknown hash gives false and leaves rxOut as it was, so callers must check the result
    // before using it.
    bool GetItemType(unsigned int uHash, ZT_EntityDamage_IntakeItemType& rxOut) const override
    {
        auto const it = m_xTypes.find(uHash);
        if (it == m_xTypes.end())
            return false;
        rxOut = it->second;
        return true;
    }
    // Keyed by item type hash. It is read at lookup time, so types added after the installation
    // are found.
    std::map<unsigned int, ZT_EntityDamage_IntakeItemType> m_xTypes;
};

// A hit that names an attachment of an explosive item type destroys it;
// one whose type never goes off (a negative gate), is not explosive or
// goes off on a hit keeps it, as does any while the bullet camera films.
TEST_F(ZT_ClientEntity_PhysicalObjectTest, AHitOnAnExplosiveItemsAttachmentDestroysIt)
{
    using ItemType = ZT_EntityDamage_IntakeItemType;
    ZT_ClientPhysicalObjectTestSupport::FakeNeighbours xNeighbours;
    AttachmentTypes xTypes;
    Tolva_Blueprint& rxGoesOffOnHit = tolva_testblueprints::Add(0x5EED7500u, 0x5EED7501u);
    // This property is what makes a type go off on a hit. Of the table's rows, just the one that
    // points at this blueprint has it.
    tolva_testblueprints::Set(rxGoesOffOnHit, 0x0316D11Du, true);
    // The first row is the one in which the attachment goes. Each other row changes a single
    // condition from it, so a failure points to the rule that broke.
    struct Case
    {
        char const* szName;
        unsigned int uFlags;
        float fGate;
        Tolva_Blueprint const* pxTypeBlueprint;
        bool bBulletCam;
        bool bGone;
    } const axCases[] = {
        {"an explosive item's", ItemType::kuFlagExplosive, 0.0f, nullptr, false, true},
        {"a gate below 0", ItemType::kuFlagExplosive, -1.0f, nullptr, false, false},
        {"not explosive", 0, 0.0f, nullptr, false, false},
        {"goes off on a hit", ItemType::kuFlagExplosive, 0.0f, &rxGoesOffOnHit, false, false},
        {"under the bullet camera", ItemType::kuFlagExplosive, 0.0f, nullptr, true, false},
    };
    unsigned int uGuid = 7410;
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // Each case derives its own type hash from the guid, so no case finds the item type or the
        // blueprint of an earlier one. It must be computed before uGuid is advanced below.
        unsigned int const uType = 0x5EED7600u + uGuid;
        // Creates the entry if it is missing. References into a map survive later insertions, so
        // filling it in field by field is fine.
        ItemType& rxType = xTypes.m_xTypes[uType];
        rxType.uHash = uType;
        rxType.uTypeFlags = rxCase.uFlags;
        // A gate of 0 lets the attachment go, while a negative one keeps it even though the type
        // is explosive.
        rxType.fExplosiveAttachmentGate = rxCase.fGate;
        rxType.pxBlueprint = rxCase.pxTypeBlueprint;
        // The attachment's first field names its item type.
        Tolva_Blueprint& rxAttachment = tolva_testblueprints::Add(0x5EED7500u, uType);
        tolva_testblueprints::Set(rxAttachment, 0x5EED7502u, uType);
        tolva_testblueprints::Set(rxAttachment, ZT_PhysicalObject_AttachmentManager::kuParamPFX, 0u);
        CountingObject& rxObject = Make(uGuid++);
        rxObject.InitialiseHealth(100.0f);
        Tolva_PhysicalObject_AttachmentManager* const pxManager = rxObject.CreateAttachmentManager();
        ASSERT_NE(pxManager, nullptr);
        // An ID of 0 means that nothing was added, hence the check that follows.
        unsigned int const uID = pxManager->AddAttachment(&rxAttachment, 0x5EED7700u, 0, 0);
        ASSERT_NE(uID, 0u);
        xNeighbours.m_bBulletCam = rxCase.bBulletCam;
        // -1 stands for a hit on the object and not on an attachment. This hit must leave the
        // attachment alone even in the row where the next one destroys it.
        xNeighbours.m_xResult.iAttachment = -1;
        Deliver(rxObject, Object::kusMsgDamageResult, {1});
        EXPECT_TRUE(pxManager->DoesAttachmentExist(uID)) << "a hit on the object itself";
        // The same hit again, now naming the attachment by the ID that AddAttachment returned;
        // this is all that changes between the two deliveries.
        xNeighbours.m_xResult.iAttachment = static_cast<int>(uID);
        Deliver(rxObject, Object::kusMsgDamageResult, {1});
        EXPECT_EQ(!pxManager->DoesAttachmentExist(uID), rxCase.bGone);
        // Attachments were added from blueprints, so they are removed before the blueprint system
        // is reset at the end of the test.
        pxManager->DestroyAllAttachments();
    }
    Tolva_Blueprint_System::Reset();
}

TEST_F(ZT_ClientEntity_PhysicalObjectTest, TagMessagesAreTakenFromTheLocalPlayerAndTeamMatesOnly)
{
    ZT_ClientPhysicalObjectTestSupport::FakeNeighbours xNeighbours;
    ZT_Settings::SetGameMode(GAMEMODE_TEAM_DEATHMATCH);
    // Tags are judged by whether the tagger is the local player or on that player's side, so a
    // local player must exist before a tag arrives.
    ZT_Player const* const pxLocal = ZT_Player_Manager::CreateLocalPlayer();
    ASSERT_NE(nullptr, pxLocal);
    unsigned int const uLocal = pxLocal->GetPlayerGuid();
    // Player 500 shares the local player's team and 600 is on the other one.
    xNeighbours.m_xTeams = {{uLocal, 1}, {500, 1}, {600, 2}};
    // Builds a 36-byte tag payload with the tagger's guid at offset 4 and the flags at byte 32.
    // The rest stays zero.
    auto const Tag = [](unsigned int uTagger, unsigned char ucFlags) {
        std::vector<unsigned char> xPayload(36, 0);
        std::memcpy(xPayload.data() + 4, &uTagger, 4);
        xPayload[32] = ucFlags;
        return xPayload;
    };
    CountingObject& rxObject = Make(7450);
    Deliver(rxObject, Object::kusMsgTag, Tag(600, 0x31));
    // A tag from the other team leaves no trace, neither the bits nor the tagger's guid.
    EXPECT_EQ(0u, rxObject.GetStateBits());
    EXPECT_EQ(Object::kuNoGuid, rxObject.GetTagger());
    Deliver(rxObject, Object::kusMsgTag, Tag(500, 0x31));
    // 0x31 sets three bits at once: tagged, auto-tagged and shoot-tagged.
    EXPECT_EQ(Object::kusStateTagged | Object::kusStateAutoTagged | Object::kusStateShootTagged, rxObject.GetStateBits());
    EXPECT_EQ(500u, rxObject.GetTagger());
    // 0x30 differs from 0x31 only in its lowest bit, which says whether there is a tag at all.
    // With it clear, the auto and shoot bits are cleared too although 0x30 still names them, and
    // the tagger is forgotten. It also shows that the local player can lift a team mate's tag.
    Deliver(rxObject, Object::kusMsgTag, Tag(uLocal, 0x30));
    EXPECT_EQ(0u, rxObject.GetStateBits());
    EXPECT_EQ(Object::kuNoGuid, rxObject.GetTagger());
    ZT_Player_Manager::DestroyLocalPlayer();
    ZT_Settings::Test_Reset();
}

TEST_F(ZT_ClientEntity_PhysicalObjectTest, PostCreateSetUpKeepsOnlyTagsOfTheTeamAndMarksTheDead)
{
    ZT_ClientPhysicalObjectTestSupport::FakeNeighbours xNeighbours;
    ZT_Settings::SetGameMode(GAMEMODE_TEAM_DEATHMATCH);
    ZT_Player const* const pxLocal = ZT_Player_Manager::CreateLocalPlayer();
    ASSERT_NE(nullptr, pxLocal);
    xNeighbours.m_xTeams = {{pxLocal->GetPlayerGuid(), 1}, {500, 1}, {600, 2}};
    struct Case
    {
        unsigned int uTagger;
        float fHealth;
        bool bTagKept;
        bool bDead;
    };
    // A team mate's tag stays and an opponent's goes. The last row has health 0 with a team mate's
    // tag: the object is marked dead and keeps the tag, so the two checks do not affect each
    // other.
    Case const axCases[] = {{500, 10.0f, true, false}, {600, 10.0f, false, false}, {500, 0.0f, true, true}};
    unsigned int uGuid = 7460;
    for (Case const& rxCase : axCases)
    {
        Fields xFields;
        xFields.xRecord.fHealth = rxCase.fHealth;
        xFields.bHasTag = true;
        xFields.uTagger = rxCase.uTagger;
        xFields.bTagged = true;
        CountingObject& rxObject = Make(++uGuid);
        // The create stream stores the tag whoever set it. The team check comes with
        // PostCreateInitialise, so the order of these two calls matters.
        ASSERT_TRUE(Deliver(rxObject, Object::kusMsgCreate, WriteCreateStream(xFields)));
        rxObject.PostCreateInitialise();
        EXPECT_EQ(rxCase.bTagKept, rxObject.HasState(Object::kusStateTagged)) << rxCase.uTagger;
        // The tagger goes together with the tag: a dropped tag must not leave the guid of an
        // opponent behind.
        EXPECT_EQ(rxCase.bTagKept ? rxCase.uTagger : Object::kuNoGuid, rxObject.GetTagger());
        EXPECT_EQ(rxCase.bDead, rxObject.HasState(Object::kusStateDead)) << rxCase.fHealth;
        EXPECT_TRUE(rxObject.HasState(Object::kusStatePostCreateDone));
    }
    ZT_Player_Manager::DestroyLocalPlayer();
    ZT_Settings::Test_Reset();
}

// An actor-classed object whose tagging support and hostility the test sets.
class TaggableActorObject final : public ZT_ClientEntity_PhysicalObject
{
public:
    // Built with the actor class ID in all three initialisers. The virtual bases are constructed
    // from here, so a different ID in one of them would give the object two identities.
    TaggableActorObject(unsigned int uGuid, bool bSupports, bool bHostile)
        : Tolva_Entity(kusActorClassID, uGuid), Tolva_ClientEntity_PhysicalObject(kusActorClassID, uGuid),
          ZT_ClientEntity_PhysicalObject(kusActorClassID, uGuid), m_bSupports(bSupports), m_bHostile(bHostile)
    {
    }
    bool SupportsTagging() const override { return m_bSupports; }
    // The argument is ignored: the object is as hostile as the test says, however the question is
    // put.
    bool IsHostileToPlayer(bool) const override { return m_bHostile; }
    bool m_bSupports, m_bHostile;
};

// In survival the last few enemies of a wave (the mode's remaining-enemy
// count, 1 to the tagging system's threshold) come up auto-tagged once the
// tagging system allows tagging every hostile.
TEST_F(ZT_ClientEntity_PhysicalObjectTest, TheLastEnemiesOfASurvivalWaveComeUpAutoTagged)
{
    ZT_ClientPhysicalObjectTestSupport::FakeNeighbours xNeighbours;
    ZT_GameMode_System::Test_Reset();
    // The first rows all meet the conditions; each row after them breaks just one, be it the
    // count, the permission, the tagging support, the hostility or the mode. The threshold is 5:
    // five left are tagged, six are not, and 0 or -1 left never counts as few.
    struct Case
    {
        char const* szName;
        unsigned int uMode;
        int iLeft;
        bool bAllowed, bSupports, bHostile, bAutoTagged;
    } const axCases[] = {
        {"few enemies left", GAMEMODE_SURVIVAL, 3, true, true, true, true},
        {"one left", GAMEMODE_SURVIVAL, 1, true, true, true, true},
        {"at the threshold", GAMEMODE_SURVIVAL, 5, true, true, true, true},
        {"above the threshold", GAMEMODE_SURVIVAL, 6, true, true, true, false},
        {"none left", GAMEMODE_SURVIVAL, 0, true, true, true, false},
        {"no count", GAMEMODE_SURVIVAL, -1, true, true, true, false},
        {"not allowed", GAMEMODE_SURVIVAL, 3, false, true, true, false},
        {"no tagging", GAMEMODE_SURVIVAL, 3, true, false, true, false},
        {"not hostile", GAMEMODE_SURVIVAL, 3, true, true, false, false},
        {"not survival", GAMEMODE_CAMPAIGN, 3, true, true, true, false},
    };
    // The fixture's own list holds CountingObject, so these are kept here. Declared after the
    // fakes, they are destroyed before them.
    std::vector<std::unique_ptr<TaggableActorObject>> apxObjects;
    unsigned int uGuid = 7480;
    for (Case const& rx : axCases)
    {
        SCOPED_TRACE(rx.szName);
        ZT_Settings::SetGameMode(rx.uMode);
        // The count is kept by the mode in question, so the campaign row also has 3 enemies left.
        // What keeps that object untagged is the mode, not a missing count.
        ZT_GameMode_System::GetGameMode(rx.uMode)->SetEnemiesRemaining(rx.iLeft);
        ZT_Actor_Tagging_System::SetAllowTagAllHostileEnemies(rx.bAllowed);
        apxObjects.emplace_back(new TaggableActorObject(++uGuid, rx.bSupports, rx.bHostile));
        TaggableActorObject& rxObject = *apxObjects.back();
        Fields xFields;
        xFields.xRecord.fHealth = 10.0f;
        ASSERT_TRUE(Deliver(rxObject, Object::kusMsgCreate, WriteCreateStream(xFields)));
        // Mode, count and permission are set before this call because it is here that they are
        // turned into the tag.
        rxObject.PostCreateInitialise();
        EXPECT_EQ(rx.bAutoTagged, rxObject.HasState(Object::kusStateAutoTagged));
        // Auto-tagging sets its own bit alone; the ordinary tagged bit must not come along with
        // it.
        EXPECT_FALSE(rxObject.HasState(Object::kusStateTagged));
    }
    ZT_Actor_Tagging_System::Test_Reset();
    ZT_GameMode_System::Test_Reset();
    ZT_Settings::Test_Reset();
}

// The four properties are views of single state bits, so writing one must show in the state word
// and reading it must come from there.
TEST_F(ZT_ClientEntity_PhysicalObjectTest, TagFlagPropertiesReadAndWriteTheirStateBits)
{
    struct Case
    {
        unsigned int uProperty;
        uint16_t usBit;
    };
    Case const axCases[] = {{Object::kuPropAutoTagged, Object::kusStateAutoTagged},
                            {Object::kuPropTagged, Object::kusStateTagged},
                            {Object::kuPropDesignerFlag, Object::kusStateDesignerFlag},
                            {Object::kuPropShootTagged, Object::kusStateShootTagged}};
    CountingObject& rxObject = Make(7500);
    Tolva_Any_Type const xNone;
    for (Case const& rxCase : axCases)
    {
        EXPECT_TRUE(rxObject.SetProperty(rxCase.uProperty, Tolva_Any_Type(true), xNone));
        // Comparing the whole word shows that the write touched no other bit. This works because
        // each case ends by clearing its own bit, so the next one starts from 0.
        EXPECT_EQ(rxCase.usBit, rxObject.GetStateBits());
        // Only a bool is taken.
        EXPECT_FALSE(rxObject.SetProperty(rxCase.uProperty, Tolva_Any_Type(3.0f), xNone));
        Tolva_Any_Type xOut;
        bool bValue = false;
        ASSERT_TRUE(rxObject.GetProperty(rxCase.uProperty, xOut, xNone));
        // GetValue also tells whether the stored type is a bool. The value is still true here, so
        // the refused float before it changed nothing.
        EXPECT_TRUE(xOut.GetValue(bValue) && bValue);
        EXPECT_TRUE(rxObject.SetProperty(rxCase.uProperty, Tolva_Any_Type(false), xNone));
        EXPECT_EQ(0u, rxObject.GetStateBits());
    }
}

// -------------------------------------------------------------------------
// Motion.

TEST_F(ZT_ClientEntity_PhysicalObjectTest, SmoothedVelocityAveragesTheFrameWithTheTwoSamples)
{
    CountingObject& rxObject = Make(7600);
    // Smoothing works across frames, so the frame number has to be moved on by hand between the
    // two updates.
    Tolva_TimersTestAccess::SetFrameNumber(10);
    rxObject.TeleportTo(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Matrix_3x3());
    rxObject.SetMoving(true);
    rxObject.UpdateSmoothedVelocity();   // sampling starts
    Tolva_TimersTestAccess::SetFrameNumber(11);
    Tolva_TimersTestAccess::SetGameTime(0.5f);
    rxObject.TeleportTo(Tolva_Vector_3(1.0f, 0.0f, 0.0f), Tolva_Matrix_3x3());
    // Set again after the teleport, so that the result does not depend on what a teleport does to
    // the moving flag.
    rxObject.SetMoving(true);
    rxObject.UpdateSmoothedVelocity();
    Tolva_Vector_3 const& rxVelocity = rxObject.GetSmoothedVelocity();
    // One unit in 0.5 of game time is a velocity of 2. Averaged with two values that are still 0,
    // it gives 2 / 3 = 0.6666667.
    EXPECT_FLOAT_EQ(0.6666667f, rxVelocity.x);
    EXPECT_FLOAT_EQ(0.0f, rxVelocity.y);
    EXPECT_FLOAT_EQ(0.0f, rxVelocity.z);
    // Not moving: zero at once.
    rxObject.SetMoving(false);
    // The frame number is still 11: a stop takes effect without waiting for another frame or for
    // the average to run down.
    rxObject.UpdateSmoothedVelocity();
    EXPECT_FLOAT_EQ(0.0f, rxObject.GetSmoothedVelocity().x);
}

TEST_F(ZT_ClientEntity_PhysicalObjectTest, TheFramePassAnswersAsTheObjectsOwnQueryWould)
{
    typedef ZT_PhysicalObject_PoseSlots Slots;
    // Slots are counted across all objects, so the test compares against the number already taken
    // and not against 0.
    unsigned int const uTakenBefore = Slots::GetNumTaken();
    CountingObject& rxObject = Make(7710);
    Make(7711); // never interpolates, so never asked
    EXPECT_EQ(uTakenBefore + 2, Slots::GetNumTaken());
    ASSERT_TRUE(rxObject.CreatePhysicsObject(Tolva_Physics_Object::TYPE_DYNAMIC));
    // The physics object and the movement system are both set up before any sample is fed in; the
    // interpolator used below is reached through the object after this.
    ASSERT_TRUE(rxObject.InitialiseMovementSystem());
    Tolva_TimersTestAccess::SetGameTime(0.15f);
    rxObject.ProcessNewPositionAndOrientationData(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Quat(), 0.0f);
    rxObject.ProcessNewPositionAndOrientationData(Tolva_Vector_3(1.0f, 0.0f, 2.0f), Tolva_Quat(), 0.1f);
    // Asks the interpolator directly, past the answer that the object keeps for the frame. It
    // gives the value a fresh query would return at this moment.
    auto const Asked = [&rxObject] {
        Tolva_Vector_3 xPosition, xVelocity;
        rxObject.GetInterpolator()->GetCurrentPosition(xPosition, xVelocity);
        return xPosition;
    };
    // Exact comparison without a tolerance: the pass must give the very same floats as the
    // object's own query, or reads would depend on which of the two came first.
    auto const ExpectSame = [](Tolva_Vector_3 const& rxWanted, Tolva_Vector_3 const& rxGot) {
        EXPECT_EQ(rxWanted.x, rxGot.x);
        EXPECT_EQ(rxWanted.y, rxGot.y);
        EXPECT_EQ(rxWanted.z, rxGot.z);
    };
    Tolva_TimersTestAccess::SetFrameNumber(30);
    // An object is picked up by the pass only after it has been read, so this read in frame 30 is
    // what makes frame 31's pass ask for it.
    rxObject.GetCurrentPosition(); // the object asks for itself and is wanted from now on

    // The next frame's pass asks for it; its read takes that answer (a
    // sample slipped into the interpolator behind the object's back shows it).
    Tolva_TimersTestAccess::SetFrameNumber(31);
    Slots::InterpolateAll();
    // Two slots are taken but only one object is asked, as the second has no movement system and
    // was not read.
    EXPECT_EQ(1u, Slots::GetNumAskedLastPass());
    Tolva_Vector_3 const xPassed = Asked();
    // Fed to the interpolator and not to the object, so the object does not learn of it and keeps
    // the answer from the pass.
    rxObject.GetInterpolator()->ProcessNewData(Tolva_Vector_3(4.0f, 0.0f, 2.0f), Tolva_Quat(), 0.11f, nullptr);
    // Guards the check that follows: if the new sample did not change the answer, an equal
    // position would not show where the read got it from.
    ASSERT_NE(xPassed.x, Asked().x);
    ExpectSame(xPassed, rxObject.GetCurrentPosition());
    EXPECT_EQ(2u, rxObject.GetInterpolatorQueries());

    // A sample arriving after the pass: the read asks again and sees it.
    Tolva_TimersTestAccess::SetFrameNumber(32);
    Slots::InterpolateAll();
    Tolva_Vector_3 const xBefore = Asked();
    // This sample goes through the object, which then treats the pass's answer as out of date.
    // That is the difference from the sample slipped in during frame 31.
    rxObject.ProcessNewPositionAndOrientationData(Tolva_Vector_3(9.0f, 0.0f, 2.0f), Tolva_Quat(), 0.12f);
    Tolva_Vector_3 const xAfter = Asked();
    ASSERT_NE(xBefore.x, xAfter.x);
    ExpectSame(xAfter, rxObject.GetCurrentPosition());
    // One more than in frame 31, even though a pass ran in this frame before the read had to ask
    // again.
    EXPECT_EQ(3u, rxObject.GetInterpolatorQueries());

    // Unread for a whole frame: the pass leaves it alone.
    Tolva_TimersTestAccess::SetFrameNumber(34);
    Slots::InterpolateAll();
    EXPECT_EQ(0u, Slots::GetNumAskedLastPass());
    // Destroying the objects must give their slots back. rxObject dangles from here on.
    m_axObjects.clear();
    EXPECT_EQ(uTakenBefore, Slots::GetNumTaken());
}

TEST_F(ZT_ClientEntity_PhysicalObjectTest, InterpolatedPoseIsAskedOnceAFrame)
{
    CountingObject& rxObject = Make(7700);
    ASSERT_TRUE(rxObject.CreatePhysicsObject(Tolva_Physics_Object::TYPE_DYNAMIC));
    ASSERT_TRUE(rxObject.InitialiseMovementSystem());
    // The answer is kept per frame number. Two reads in frame 20 cost one query, and the first
    // read in frame 21 costs the second.
    Tolva_TimersTestAccess::SetFrameNumber(20);
    rxObject.GetCurrentPosition();
    rxObject.GetCurrentPosition();
    EXPECT_EQ(1u, rxObject.GetInterpolatorQueries());
    Tolva_TimersTestAccess::SetFrameNumber(21);
    rxObject.GetCurrentPosition();
    EXPECT_EQ(2u, rxObject.GetInterpolatorQueries());
    // Without a movement system the own physics object answers directly.
    CountingObject& rxDirect = Make(7701);
    // A physics object alone is enough for a position; the query count stays at 0 because there is
    // no interpolator to ask.
    ASSERT_TRUE(rxDirect.CreatePhysicsObject(Tolva_Physics_Object::TYPE_DYNAMIC));
    rxDirect.GetCurrentPosition();
    EXPECT_EQ(0u, rxDirect.GetInterpolatorQueries());
}

TEST_F(ZT_ClientEntity_PhysicalObjectTest, ImpactCamDirectionLeansAwayFromTheTarget)
{
    // Facing +z at the origin: ahead the local z is +cos 45, behind -cos 45;
    // the cross term is 0 on the axis, so x is -cos 45.
    CountingObject& rxObject = Make(7800);
    rxObject.TeleportTo(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Matrix_3x3());
    Tolva_Vector_3 xAhead, xBehind;
    // The target is 5 units away, yet the result has unit length (0.70710677 squared, twice, is
    // 1), so distance has no part in it. Only the side on which the target lies flips the sign of
    // z.
    rxObject.GetBulletImpactCamPreferredInitialDirection(xAhead, Tolva_Vector_3(0.0f, 0.0f, 5.0f));
    rxObject.GetBulletImpactCamPreferredInitialDirection(xBehind, Tolva_Vector_3(0.0f, 0.0f, -5.0f));
    EXPECT_FLOAT_EQ(-0.70710677f, xAhead.x);
    EXPECT_FLOAT_EQ(0.0f, xAhead.y);
    EXPECT_FLOAT_EQ(0.70710677f, xAhead.z);
    EXPECT_FLOAT_EQ(-0.70710677f, xBehind.z);
}

// -------------------------------------------------------------------------
// Client updates.

TEST_F(ZT_ClientEntity_PhysicalObjectTest, GameUpdatesSetTheirStateBitsAndHealth)
{
    CountingObject& rxObject = Make(7900);
    ZT_Message_PhysicalObject_ClientUpdate xPlain;
    // kuFlagHasBrain is sent too but has no state bit of its own, so the expected word holds just
    // two of these three flags plus kusStateSkipLOS, which comes from the 0x10000 below.
    xPlain.uFlags = ZT_Message_PhysicalObject_ClientUpdate::kuFlagDamageEnabled | ZT_Message_PhysicalObject_ClientUpdate::kuFlagBrainOnGamescene |
                    ZT_Message_PhysicalObject_ClientUpdate::kuFlagHasBrain;
    xPlain.fHealth = 50.0f;
    xPlain.uPhysicalObjectFlags = 0x10000u;
    rxObject.ProcessClientUpdate(xPlain, 1.0f, true);
    EXPECT_EQ(Object::kusStateDamageEnabled | Object::kusStateOnGamescene | Object::kusStateSkipLOS, rxObject.GetStateBits());
    EXPECT_FLOAT_EQ(50.0f, rxObject.GetHealth());
    // The test did not set up a movement system itself; the first update did.
    EXPECT_NE(nullptr, rxObject.GetMovementSystem());

    ZT_Message_ActorPhysicalObject_ClientUpdate xActor;
    xActor.uFlags = ZT_Message_ActorPhysicalObject_ClientUpdate::kuFlagBrainOnGamescene;
    xActor.fHealth = 30.0f;
    rxObject.ProcessClientUpdate(xActor, 2.0f, true);
    // An update replaces the bits it governs and does not merely add to them: damage enabled and
    // skip LOS, set by the previous update, are gone again.
    EXPECT_EQ(Object::kusStateOnGamescene, rxObject.GetStateBits());
    EXPECT_FLOAT_EQ(30.0f, rxObject.GetHealth());

    ZT_Message_VehiclePhysicalObject_ClientUpdate xVehicle;
    xVehicle.uFlags = ZT_Message_VehiclePhysicalObject_ClientUpdate::kuFlagDamageEnabled;
    xVehicle.fHealth = 20.0f;
    xVehicle.xPosition = Tolva_Vector_3(5.0f, 0.0f, 0.0f);
    // The three kinds of update go to one object with rising times 1, 2 and 3, since a sample must
    // be newer than the last for its health to count.
    rxObject.ProcessClientUpdate(xVehicle, 3.0f, true);
    EXPECT_TRUE(rxObject.HasState(Object::kusStateDamageEnabled));
    EXPECT_FLOAT_EQ(20.0f, rxObject.GetHealth());
    EXPECT_FLOAT_EQ(5.0f, rxObject.GetLastReportedPosition().x);
    // An older sample's health is dropped.
    xVehicle.fHealth = 90.0f;
    // Time 2.5 lies behind the 3.0 already taken, so the 90 is dropped and health stays 20.
    // Updates that arrive out of order cannot bring old health back.
    rxObject.ProcessClientUpdate(xVehicle, 2.5f, true);
    EXPECT_FLOAT_EQ(20.0f, rxObject.GetHealth());
}

TEST_F(ZT_ClientEntity_PhysicalObjectTest, UpdateRecordsRegisterTheirWireFields)
{
    // The expected registration of one field. A ucBitsSent of 0 means that the width is not
    // checked, not that zero bits are sent.
    struct Row
    {
        unsigned int uOffset;
        unsigned char ucType;
        unsigned char ucBitsSent;
        unsigned char ucTest;
    };
    // Offsets, type codes, bits on the wire and change tests of each kind.
    std::vector<Row> const xPlain = {{0, 16, 3, 1},  {4, 15, 0, 2},  {20, 12, 0, 2}, {32, 13, 8, 2}, {36, 5, 0, 1}, {40, 5, 0, 1},
                                     {44, 4, 0, 1},  {48, 14, 17, 1}, {52, 18, 0, 1}, {56, 5, 0, 1}, {60, 5, 0, 1}};
    std::vector<Row> const xActor = {{0, 16, 2, 1},  {4, 15, 0, 2},  {20, 12, 0, 2}, {32, 13, 9, 2}, {36, 14, 17, 1}, {40, 18, 0, 1},
                                     {44, 5, 0, 1},  {48, 5, 0, 1},  {52, 5, 0, 1},  {56, 14, 10, 1}, {60, 13, 26, 1}};
    std::vector<Row> const xVehicle = {{0, 16, 1, 1}, {4, 15, 0, 2}, {20, 12, 0, 2}, {32, 13, 9, 2},
                                       {36, 14, 17, 1}, {40, 18, 0, 1}, {44, 5, 0, 1}, {48, 5, 0, 1}};
    // The count is asserted first because the loop indexes both lists by the same number. A failed
    // ASSERT leaves only this lambda, so the other checks of the test still run.
    auto const Check = [](Tolva_NetMsg const& rxType, std::vector<Row> const& rxRows) {
        ASSERT_EQ(rxRows.size(), rxType.GetNumFields());
        for (unsigned int u = 0; u < rxRows.size(); ++u)
        {
            Tolva_NetMsg_Field const& rxField = rxType.GetField(u);
            EXPECT_EQ(rxRows[u].uOffset, rxField.usOffset) << u;
            EXPECT_EQ(rxRows[u].ucType, rxField.ucType) << u;
            EXPECT_EQ(rxRows[u].ucTest, rxField.ucThresholdType) << u;
            if (rxRows[u].ucBitsSent)
            {
                EXPECT_EQ(rxRows[u].ucBitsSent, rxField.ucBitsSent) << u;
            }
        }
    };
    // The types are local objects sized by their message struct. Field offsets are compared with
    // the table, so inserting or moving a struct member makes the check fail.
    Tolva_NetMsg xPlainType(0x9001, 0, 20, sizeof(ZT_Message_PhysicalObject_ClientUpdate));
    ASSERT_TRUE(ZT_Message_PhysicalObject_ClientUpdate::RegisterFields(&xPlainType));
    Check(xPlainType, xPlain);
    // The maximum goes with the width in the table: 8 bits reach 255 here, and 9 bits reach 511
    // for actors.
    EXPECT_FLOAT_EQ(255.0f, xPlainType.GetField(3).fMax);
    Tolva_NetMsg xActorType(0x9002, 0, 20, sizeof(ZT_Message_ActorPhysicalObject_ClientUpdate));
    ASSERT_TRUE(ZT_Message_ActorPhysicalObject_ClientUpdate::RegisterFields(&xActorType));
    Check(xActorType, xActor);
    EXPECT_FLOAT_EQ(511.0f, xActorType.GetField(3).fMax);
    // The field sent in 26 bits. 65535 divided by 2 to the power of 26 is about 0.00098, a little
    // finer than the change threshold of 0.001.
    EXPECT_FLOAT_EQ(65535.0f, xActorType.GetField(10).fMax);
    EXPECT_FLOAT_EQ(0.001f, xActorType.GetField(10).fThreshold);
    Tolva_NetMsg xVehicleType(0x9003, 0, 20, sizeof(ZT_Message_VehiclePhysicalObject_ClientUpdate));
    ASSERT_TRUE(ZT_Message_VehiclePhysicalObject_ClientUpdate::RegisterFields(&xVehicleType));
    Check(xVehicleType, xVehicle);
    EXPECT_FLOAT_EQ(0.00001f, xVehicleType.GetField(1).fThreshold);
}

// -------------------------------------------------------------------------
// Damage computation.

TEST_F(ZT_ClientEntity_PhysicalObjectTest, ComputeDamageByCase)
{
    Fields xFields;
    xFields.xRecord.fHealth = 50.0f;
    xFields.bDamageEnabled = true;
    CountingObject& rxObject = Make(7101);
    ASSERT_TRUE(Deliver(rxObject, Object::kusMsgCreate, WriteCreateStream(xFields)));
    // Checked up front because all the cases rest on it: the create has to have left the object
    // active with 50 health.
    ASSERT_TRUE(rxObject.IsEntityActive());
    struct Case
    {
        char const* szName;
        float fDamage;
        int iAttachment;
        bool bPlayerOwned;
        bool bForceFatal;
        bool bBypass;
        bool bFatal;
        bool bApply;
        float fTaken;
    };
    // Health is 50 throughout. 20 is survived, and 50 is fatal since nothing is left. When
    // fatality is forced or armour bypassed, the amount asked for is overridden: 1 and 0 both
    // become 50. A hit on an attachment leaves the object unharmed and passes its 30 on only when
    // it is player owned.
    Case const axCases[] = {
        {"less than health", 20.0f, -1, false, false, false, false, true, 20.0f},
        {"equal to health is fatal", 50.0f, -1, false, false, false, true, true, 50.0f},
        {"forced fatal takes all that is left", 1.0f, -1, false, true, false, true, true, 50.0f},
        {"bypass (instant death) takes all", 0.0f, -1, false, false, true, true, true, 50.0f},
        {"attachment, not player owned: nothing", 30.0f, 2, false, false, false, false, false, 0.0f},
        {"attachment, player owned: the item", 30.0f, 2, true, false, false, false, false, 30.0f},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        ZT_EntityDamage_RequestVictim xRequest;
        xRequest.m_fDamage = rxCase.fDamage;
        xRequest.m_iAttachment = rxCase.iAttachment;
        xRequest.m_bPlayerOwned = rxCase.bPlayerOwned;
        xRequest.m_uSourceGuid = 42;
        ZT_ComputeDamageResults xResults;
        // Only computes: one object serves all the cases, and the later ones still find 50 health
        // after a fatal result. The call returns true even where nothing is to be applied, so
        // callers must look at m_bApply.
        ASSERT_TRUE(rxObject.ComputeDamage(xRequest, rxCase.bForceFatal, rxCase.bBypass, xResults));
        EXPECT_EQ(rxCase.bFatal, xResults.m_bFatal);
        // With a player-owned attachment the damage is 30 while m_bApply is false: the amount is
        // meant for the item and must not be taken from the object's health.
        EXPECT_EQ(rxCase.bApply, xResults.m_bApply);
        EXPECT_FLOAT_EQ(rxCase.fTaken, xResults.m_fDamage);
        // The source is passed on as the killer in every case, fatal or not, so m_bFatal has to be
        // checked before the guid is read as that of a killer.
        EXPECT_EQ(42u, xResults.m_uKillerGuid);
        // The shorter query must reach the same verdict as the full computation for the same
        // request, forced and bypassed cases included.
        EXPECT_EQ(rxCase.bFatal, rxObject.IsDamageFatal(xRequest, rxCase.bForceFatal, rxCase.bBypass));
    }
}
// The detailed bullet test walks the object's animation with the skin the
// object chooses: every skin for a plain object, a kind's own when it
// overrides the choice, released after the walk.
class DetailedSkinObject final : public ZT_ClientEntity_PhysicalObject
{
public:
    // Takes the class ID as an argument and gives it to all three constructors, as the virtual
    // bases are built from here.
    DetailedSkinObject(unsigned short usClassID, unsigned int uGuid)
        : Tolva_Entity(usClassID, uGuid), Tolva_ClientEntity_PhysicalObject(usClassID, uGuid), ZT_ClientEntity_PhysicalObject(usClassID, uGuid)
    {
    }
    // Returns a fixed skin that differs from the choice of a plain object and counts the call, so
    // that the test can see whether the override was reached.
    int SetDetailedLOSSkin() override
    {
        ++m_iSet;
        return 2;
    }
    void UnsetDetailedLOSSkin() override { ++m_iUnset; }
    int m_iSet = 0;
    int m_iUnset = 0;
};

TEST_F(ZT_ClientEntity_PhysicalObjectTest, TheDetailedBulletTestUsesTheObjectsDetailedSkin)
{
    Tolva_Animation xAnimation;
    ZT_ClientEntity_PhysicalObject xPlain(ZT_ClientEntity_PhysicalObject::kusClassID, 6301u);
    // An object that does not override the choice gives all skins, the same answer as a body with
    // no object at all. Code that walks the skins therefore needs no special case for either.
    EXPECT_EQ(ZT_Ballistics_DetailedLOSTest::kuAllSkins, ZT_Ballistics_AnimationBody(xAnimation, &xPlain).SetDetailedLOSSkin());
    EXPECT_EQ(ZT_Ballistics_DetailedLOSTest::kuAllSkins, ZT_Ballistics_AnimationBody(xAnimation).SetDetailedLOSSkin());

    DetailedSkinObject xOwn(ZT_ClientEntity_PhysicalObject::kusClassID, 6302u);
    ZT_Ballistics_AnimationBody xBody(xAnimation, &xOwn);
    // The body passes the question on to the object and hands back its 2 unchanged.
    EXPECT_EQ(2u, xBody.SetDetailedLOSSkin());
    // Setting and unsetting belong together: whoever chose the skin has to release it through the
    // same body after the walk. One of each is counted below.
    xBody.UnsetDetailedLOSSkin();
    EXPECT_EQ(1, xOwn.m_iSet);
    EXPECT_EQ(1, xOwn.m_iUnset);
}
} // namespace zt_cliententity_physicalobject_test
