#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_UseNodes.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Decorators/Kovo_BehaviourParams_BTD_Base.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/Gamescene/Kovo_BehaviourParams_GS2.h"
#include "Project/Kovo/Gamescene/Kovo_Gamescene_AnimTemplate_System.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_GS2Node.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tests/Tolva/Independent/Entity/Triggers/Tolva_TriggerTestSupport.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tests/Tolva/Independent/AI/Tolva_TestWaypointGrid.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_Message_PhysicalObject_ClientUpdate.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_AttachmentManager.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_ObjectPayloads.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageBlock.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_Placeholder.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_WorldObjects.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_LookAtTrigger.h"
#include "Tolva/Independent/Entity/Tolva_Entity_WorldObjects.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_Field.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/LoadAndSave/Tolva_LoadAndSave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tolva_serverentity_physicalobject_test
{
typedef Tolva_ServerEntity_PhysicalObject PO;

// A physical object that notes the message blocks it sends (by index),
// its deaths and the impulses it applies.
class RecordingObject final : public Tolva_ServerEntity_PhysicalObject
{
public:
    explicit RecordingObject(unsigned int uGuid, unsigned short usClassID = kusClassID) : Tolva_ServerEntity_PhysicalObject(usClassID, uGuid) {}
    void SendMessageBlock(Tolva_Entity_StaticMessageBlock& rxBlock) override { m_ausBlocks.push_back(rxBlock.GetIndex()); }
    void SendOnDeathMessages() override { ++m_uDeaths; }
    void ApplyImpulse(Tolva_Vector_3 const& xImpulse, Tolva_Vector_3 const& xPoint, bool bFlag) override
    {
        m_axImpulses.push_back(xImpulse);
        m_axPoints.push_back(xPoint);
        (void)bFlag;
    }
    std::vector<unsigned short> m_ausBlocks;
    unsigned int m_uDeaths = 0;
    std::vector<Tolva_Vector_3> m_axImpulses;
    std::vector<Tolva_Vector_3> m_axPoints;
};

// Impulse blueprints by hash: inner and outer distance and impulse.
class ImpulseBlueprints final : public Tolva_Entity_WorldObjects
{
public:
    ImpulseBlueprints() { Tolva_Entity_System::SetWorldObjects(this); }
    ~ImpulseBlueprints() override { Tolva_Entity_System::SetWorldObjects(nullptr); }
    bool FillImpulseFromBlueprint(unsigned int uHash, ApplyForceMsg_ImpulseData& rxData) override
    {
        if (uHash != 0x1234u)
            return false;
        rxData.m_fInnerDistance = 0.0f;
        rxData.m_fOuterDistance = 100.0f;
        rxData.m_fInnerImpulse = 10.0f;
        rxData.m_fOuterImpulse = 10.0f;
        return true;
    }
};

class Tolva_ServerEntity_PhysicalObjectTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void TearDown() override
    {
        m_axObjects.clear();
        Tolva_StaticMessage_System::s_xHandler.SetupStorageSpace(0);
        LocalServerWithPhysics::TearDown();
    }
    RecordingObject& Make(unsigned int uGuid, bool bBody = true, unsigned short usClassID = RecordingObject::kusClassID)
    {
        m_axObjects.emplace_back(new RecordingObject(uGuid, usClassID));
        RecordingObject& rxObject = *m_axObjects.back();
        if (bBody)
            rxObject.SetPhysicsObject(Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_DYNAMIC));
        return rxObject;
    }
    static Tolva_Message Message(unsigned short usID, void* pData = nullptr, unsigned int uSize = 0)
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        xMessage.pData = pData;
        xMessage.uDataSize = uSize;
        return xMessage;
    }
    std::vector<std::unique_ptr<RecordingObject>> m_axObjects;
};

TEST_F(Tolva_ServerEntity_PhysicalObjectTest, NewObjectDefaults)
{
    RecordingObject& rxObject = Make(5000, false);
    EXPECT_EQ(rxObject.GetClassID(), 2);
    EXPECT_TRUE(rxObject.IsBaseOrDerivativeOf(2));
    EXPECT_EQ(rxObject.GetHealth(), 1.0f);
    EXPECT_EQ(rxObject.GetMaxHealth(), 1.0f);
    EXPECT_EQ(rxObject.GetParentGuid(), 999u);
    EXPECT_EQ(rxObject.GetCurrentWaypoint(), 0xFFFFu);
    EXPECT_EQ(rxObject.GetTextureAnimSpeed(), 100);
    EXPECT_EQ(rxObject.GetAnimFlags(), 0x10000u);
    EXPECT_EQ(rxObject.GetAnimEndTime(), 1.0f);
    EXPECT_EQ(PO::s_xList.FindEntity(5000, true), &rxObject);
    EXPECT_EQ(rxObject.GetPosition(), Tolva_Vector_3(0.0f, 0.0f, 0.0f)) << "no body: the origin";
}

TEST_F(Tolva_ServerEntity_PhysicalObjectTest, DamageFiresEachHealthThresholdOnce)
{
    // Blocks 0..99, each with one message; event 15 + p names block p.
    Tolva_TriggerTestSupport::NumberedBlocks(100);
    struct Case
    {
        float fHealth;
        float fDamage;
        std::vector<unsigned short> ausFired;
        unsigned int uDeaths;
    };
    std::vector<unsigned short> ausZeroTo29;
    for (unsigned short p = 0; p < 30; ++p)
        ausZeroTo29.push_back(p);
    // 6 to 5 of 10 crosses 50 to 59 %; 5 to 4 crosses 40 to 49 %, not 50.
    for (Case const& rxCase : {Case{3.0f, 5.0f, ausZeroTo29, 1}, Case{6.0f, 1.0f, {50, 51, 52, 53, 54, 55, 56, 57, 58, 59}, 0},
                               Case{5.0f, 1.0f, {40, 41, 42, 43, 44, 45, 46, 47, 48, 49}, 0}})
    {
        RecordingObject& rxObject = Make(static_cast<unsigned int>(6000 + m_axObjects.size()), false);
        std::vector<Tolva_EventAndMessage> axEvents(100);
        for (unsigned short p = 0; p < 100; ++p)
        {
            axEvents[p].usEventID = static_cast<unsigned short>(15 + p);
            axEvents[p].xBlock.SetIndex(p);
        }
        rxObject.SetEvents(100, axEvents.data());
        rxObject.SetMaxHealth(10.0f);
        rxObject.SetHealth(rxCase.fHealth);
        rxObject.TakeDamage(rxCase.fDamage);
        EXPECT_EQ(rxObject.m_ausBlocks.size(), 0u) << "not destructible: nothing";
        rxObject.SetDestructible(true);
        rxObject.TakeDamage(rxCase.fDamage);
        EXPECT_EQ(rxObject.m_ausBlocks, rxCase.ausFired) << rxCase.fHealth << " - " << rxCase.fDamage;
        EXPECT_EQ(rxObject.m_uDeaths, rxCase.uDeaths);
        if (rxCase.uDeaths)
        {
            EXPECT_EQ(rxObject.GetHealth(), 0.0f);
            rxObject.TakeDamage(rxCase.fDamage);
            EXPECT_EQ(rxObject.m_uDeaths, 1u) << "a dead object takes no damage";
            EXPECT_EQ(rxObject.m_ausBlocks.size(), 30u);
        }
    }
}

TEST_F(Tolva_ServerEntity_PhysicalObjectTest, ImpulseMessagePushesAwayFromItsOrigin)
{
    ImpulseBlueprints xBlueprints;
    // A body without a shape at the origin: its centre of mass is its position.
    RecordingObject& rxObject = Make(5001);
    ASSERT_EQ(rxObject.GetPhysicsObject()->GetCentreOfMass(), rxObject.GetPosition());
    Tolva_Vector_3 const xCentre = rxObject.GetPhysicsObject()->GetCentreOfMass();
    struct Payload
    {
        Tolva_Vector_3 xOffset;
        unsigned int uSource;
        unsigned int uBlueprint;
        float fYaw;
        float fPitch;
    } xPayload{{0.0f, 0.5f, 0.0f}, 999u, 0x1234u, 0.0f, 0.0f};
    static_assert(sizeof(Payload) == 28);
    Tolva_Message xMessage = Message(116, &xPayload, sizeof xPayload);
    EXPECT_TRUE(rxObject.HandleMessage(&xMessage));
    ASSERT_EQ(rxObject.m_axImpulses.size(), 1u);
    EXPECT_NEAR(rxObject.m_axImpulses[0].x, 0.0f, 1e-5f);
    EXPECT_NEAR(rxObject.m_axImpulses[0].y, 0.0f, 1e-5f);
    EXPECT_NEAR(rxObject.m_axImpulses[0].z, 10.0f, 1e-4f) << "yaw 0 pushes along +z";
    EXPECT_EQ(rxObject.m_axPoints[0], xCentre + xPayload.xOffset);

    // Refused: an unknown blueprint, a short payload, a non-finite angle.
    xPayload.uBlueprint = 0x9999u;
    rxObject.HandleMessage(&xMessage);
    xPayload.uBlueprint = 0x1234u;
    xMessage.uDataSize = 27;
    rxObject.HandleMessage(&xMessage);
    xMessage.uDataSize = 28;
    xPayload.fYaw = NAN;
    rxObject.HandleMessage(&xMessage);
    EXPECT_EQ(rxObject.m_axImpulses.size(), 1u);

    // An origin on the centre of mass pushes along (0, 1, 0).
    ApplyForceMsg_ImpulseData xData;
    xData.m_fInnerImpulse = xData.m_fOuterImpulse = 4.0f;
    rxObject.OnApplyLinearImpulseFromMsg(xCentre, Tolva_Vector_3(0.0f, 0.0f, 0.0f), xData, 999);
    ASSERT_EQ(rxObject.m_axImpulses.size(), 2u);
    EXPECT_EQ(rxObject.m_axImpulses[1], Tolva_Vector_3(0.0f, 4.0f, 0.0f));
}

TEST_F(Tolva_ServerEntity_PhysicalObjectTest, ImpulsePowerByDistance)
{
    struct Case
    {
        float a, b, p, q, fDistance, fExpected;
    };
    for (Case const& c : {Case{1, 5, 100, 0, 0.5f, 100}, Case{1, 5, 100, 0, 3, 50}, Case{1, 5, 100, 0, 6, 0}, Case{0, 0, 7, 2, 0, 7},
                          Case{0, 0, 7, 2, 0.1f, 2}})
    {
        ApplyForceMsg_ImpulseData xData;
        xData.m_fInnerDistance = c.a;
        xData.m_fOuterDistance = c.b;
        xData.m_fInnerImpulse = c.p;
        xData.m_fOuterImpulse = c.q;
        EXPECT_FLOAT_EQ(xData.CalculateImpulsePower(c.fDistance), c.fExpected) << c.fDistance;
    }
}

TEST_F(Tolva_ServerEntity_PhysicalObjectTest, MessagesChangeState)
{
    RecordingObject& rxObject = Make(5002);
    // Texture animation: mask 2 and speed 0.5 stores 50 and keeps the sequence.
    struct TextureAnim
    {
        unsigned int uMask;
        unsigned int uSequence;
        float fSpeed;
    } xTexture{2u, 7u, 0.5f};
    Tolva_Message xMessage = Message(26, &xTexture, sizeof xTexture);
    rxObject.HandleMessage(&xMessage);
    EXPECT_EQ(rxObject.GetTextureAnimSpeed(), 50);
    EXPECT_EQ(rxObject.GetTextureAnimSequence(), 0);
    // A speed whose hundredfold leaves 16 bits is held at the end of the range.
    xTexture = {3u, 7u, 1000.0f};
    rxObject.HandleMessage(&xMessage);
    EXPECT_EQ(rxObject.GetTextureAnimSpeed(), 32767);
    EXPECT_EQ(rxObject.GetTextureAnimSequence(), 7);

    unsigned char ucDestructible = 1;
    Tolva_Message xDestructible = Message(38, &ucDestructible, 1);
    rxObject.HandleMessage(&xDestructible);
    EXPECT_TRUE(rxObject.GetStateFlags() & PO::kuDestructible);
    Tolva_Message xEmpty = Message(38);
    rxObject.HandleMessage(&xEmpty);
    EXPECT_TRUE(rxObject.GetStateFlags() & PO::kuDestructible) << "no payload: nothing";

    rxObject.SetMaxHealth(40.0f);
    rxObject.SetHealth(3.0f);
    Tolva_Message xRestore = Message(104);
    rxObject.HandleMessage(&xRestore);
    EXPECT_EQ(rxObject.GetHealth(), 40.0f);

    Tolva_Message xDisable = Message(30);
    rxObject.HandleMessage(&xDisable);
    EXPECT_TRUE(rxObject.GetPhysicalObjectFlags() & PO::kuIgnoreForPhysics);
    EXPECT_TRUE(rxObject.GetPhysicsObject()->IsIgnore());

    // Teleport to a non-finite pose is refused.
    struct Teleport
    {
        Tolva_Vector_3 xPosition;
        Tolva_Quat xRotation;
    } xTeleport{{NAN, 0.0f, 0.0f}, {}};
    Tolva_Vector_3 const xBefore = rxObject.GetPosition();
    Tolva_Message xTeleportMessage = Message(197, &xTeleport, sizeof xTeleport);
    rxObject.HandleMessage(&xTeleportMessage);
    EXPECT_EQ(rxObject.GetPosition(), xBefore);
    xTeleport.xPosition = Tolva_Vector_3(1.0f, 2.0f, 3.0f);
    rxObject.HandleMessage(&xTeleportMessage);
    EXPECT_EQ(rxObject.GetPosition(), Tolva_Vector_3(1.0f, 2.0f, 3.0f));
}

TEST_F(Tolva_ServerEntity_PhysicalObjectTest, ParentLinks)
{
    RecordingObject& rxA = Make(5010, false);
    RecordingObject& rxB = Make(5011, false);
    RecordingObject& rxC = Make(5012, false);
    EXPECT_FALSE(rxA.UnlinkFromParent()) << "not linked";
    EXPECT_TRUE(rxA.LinkToParent(5011, 0x77u, false));
    EXPECT_EQ(rxA.GetParentGuid(), 5011u);
    EXPECT_EQ(rxA.GetParentMarkerHash(), 0x77u);
    EXPECT_TRUE(rxA.LinkToParent(5011, 0x88u, false)) << "already linked to that parent";
    EXPECT_FALSE(rxA.LinkToParent(5012, 0x88u, false));
    EXPECT_EQ(rxA.GetParentMarkerHash(), 0x77u);
    // b -> c -> a -> b would be a loop.
    EXPECT_TRUE(rxB.LinkToParent(5012, 0u, false));
    EXPECT_FALSE(rxC.LinkToParent(5010, 0u, false));
    EXPECT_EQ(rxC.GetParentGuid(), 999u);
    EXPECT_TRUE(rxA.UnlinkFromParent());
    EXPECT_EQ(rxA.GetParentGuid(), 999u);
    EXPECT_TRUE(rxC.LinkToParent(5010, 0u, false)) << "no loop once a is free";
}

TEST_F(Tolva_ServerEntity_PhysicalObjectTest, MarkersAreTheClientAnimations)
{
    Tolva_PhysicalObjectTestFixture::AnimationStore xStore;
    ASSERT_TRUE(xStore.IsReady());
    typedef Tolva_PhysicalObjectTestFixture::AnimationStore Store;
    RecordingObject& rxObject = Make(5020, false);
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    EXPECT_FALSE(rxObject.GetMarkerLocation(Store::Marker(), xPosition, xOrientation)) << "no client half";
    auto pxClient = std::make_unique<Tolva_ClientEntity_PhysicalObject>(Tolva_ClientEntity_PhysicalObject::kusClassID, 5020u);
    EXPECT_FALSE(rxObject.GetMarkerPosition(Store::Marker(), xPosition)) << "a client half without a model";
    Tolva_Matrix_3x3 const xTurned = Tolva_Matrix_3x3::FromRows(Tolva_Vector_3(0.0f, 0.0f, 1.0f), Tolva_Vector_3(0.0f, 1.0f, 0.0f),
                                                                 Tolva_Vector_3(-1.0f, 0.0f, 0.0f));
    pxClient->SetSkinAndAnimID(Store::Skin(), Store::Moving(), 0, 0.0f, 1.0f, Tolva_Vector_3(10.0f, 0.0f, 0.0f), xTurned);
    ASSERT_NE(pxClient->GetAnimation(), nullptr);
    pxClient->GetAnimation()->ThreadedUpdate();
    Tolva_Vector_3 xExpected;
    Tolva_Matrix_3x3 xExpectedOrientation;
    ASSERT_TRUE(pxClient->GetAnimation()->GetMarkerLocationInWorldSpace(Store::Marker(), xExpected, xExpectedOrientation));
    EXPECT_TRUE(rxObject.GetMarkerLocation(Store::Marker(), xPosition, xOrientation));
    EXPECT_EQ(xPosition, xExpected);
    EXPECT_EQ(xOrientation, xExpectedOrientation);
    EXPECT_TRUE(rxObject.GetMarkerPosition(Store::Marker(), xPosition));
    EXPECT_EQ(xPosition, xExpected);
    EXPECT_FALSE(rxObject.GetMarkerLocation(0u, xPosition, xOrientation)) << "hash 0";
    EXPECT_FALSE(rxObject.GetMarkerLocation(0x1234u, xPosition, xOrientation)) << "a marker the model lacks";
    pxClient.reset();
}

TEST_F(Tolva_ServerEntity_PhysicalObjectTest, PropertiesAndEntitySystemAnswers)
{
    RecordingObject& rxObject = Make(5020);
    rxObject.GetPhysicsObject()->TeleportTo(Tolva_Vector_3(4.0f, 5.0f, 6.0f));
    struct Case
    {
        float fHealth;
        float fMax;
        float fPercent;
    };
    for (Case const& c : {Case{5, 10, 50}, Case{5, 0, 0}, Case{20, 10, 100}, Case{-3, 10, 0}})
    {
        rxObject.SetHealth(c.fHealth);
        rxObject.SetMaxHealth(c.fMax);
        Tolva_Any_Type xOut;
        ASSERT_TRUE(rxObject.GetProperty(0x9F6F5F1Du, xOut, Tolva_Any_Type::s_xEmpty));
        ASSERT_NE(xOut.GetValuePointer<float>(), nullptr);
        EXPECT_EQ(*xOut.GetValuePointer<float>(), c.fPercent);
    }
    Tolva_Any_Type xPosition;
    ASSERT_TRUE(rxObject.GetProperty(0x02A6AF24u, xPosition, Tolva_Any_Type(Tolva_Hash_ID_Wrapper{0x5555u, 0u})));
    EXPECT_EQ(*xPosition.GetValuePointer<Tolva_Vector_3>(), Tolva_Vector_3(4.0f, 5.0f, 6.0f)) << "a missing marker: the position";

    PO::InstallEntitySystemAnswers();
    Tolva_Vector_3 xFound;
    float fHealth = 0.0f;
    bool bLOD = true;
    EXPECT_TRUE(Tolva_Entity_System::GetServerPhysicalObject(5020, xFound, fHealth, bLOD));
    EXPECT_EQ(xFound, Tolva_Vector_3(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(fHealth, -3.0f);
    EXPECT_FALSE(Tolva_Entity_System::GetServerPhysicalObject(5999, xFound, fHealth, bLOD));
    Tolva_Matrix_3x3 xOrientation;
    EXPECT_TRUE(Tolva_Entity_System::GetServerPhysicalObjectOrientation(5020, xOrientation));
    Tolva_Vector_3 xParentPosition;
    EXPECT_TRUE(Tolva_LookAtTrigger_Parent::Find(5020, false, xParentPosition, xOrientation));
    EXPECT_EQ(xParentPosition, Tolva_Vector_3(4.0f, 5.0f, 6.0f));
    EXPECT_FALSE(Tolva_LookAtTrigger_Parent::Find(5020, true, xParentPosition, xOrientation)) << "no client half";
    Tolva_Entity_System::s_pfnPhysicalObjectPlaceholder = nullptr;
    Tolva_Entity_System::s_xPhysicalObjectOrientationPlaceholder = {};
    Tolva_LookAtTrigger_Parent::s_pfnFind = nullptr;

    // Teleporters and constraint entities reach the object without an installed stand-in.
    Tolva_PhysicalObject_Placeholder::Set(nullptr);
    EXPECT_TRUE(Tolva_PhysicalObject_Placeholder::Get().TeleportServerObject(5020, Tolva_Vector_3(1.0f, 1.0f, 1.0f), Tolva_Matrix_3x3()));
    EXPECT_EQ(rxObject.GetPosition(), Tolva_Vector_3(1.0f, 1.0f, 1.0f));
    int iHandle = -7;
    EXPECT_TRUE(Tolva_PhysicalObject_Placeholder::Get().FindServerObjectPhysicsHandle(5020, iHandle));
    EXPECT_EQ(iHandle, rxObject.GetPhysicsObject()->GetInstanceHandle());
    EXPECT_FALSE(Tolva_PhysicalObject_Placeholder::Get().FindServerObjectPhysicsHandle(5999, iHandle));
    EXPECT_EQ(iHandle, -1);
}

TEST_F(Tolva_ServerEntity_PhysicalObjectTest, TheEntitySystemsWorldObjectsFindPhysicalObjects)
{
    Tolva_Entity_System::SetWorldObjects(nullptr);
    Tolva_Entity_WorldObjects& rxObjects = Tolva_Entity_System::GetWorldObjects();
    RecordingObject& rxLate = Make(5062);
    RecordingObject& rxEarly = Make(5061);
    RecordingObject& rxOff = Make(5063);
    for (RecordingObject* px : {&rxLate, &rxEarly})
        px->SetEntityActive(true);
    rxOff.SetEntityActive(false);
    ASSERT_TRUE(rxEarly.LinkToParent(5062, 0u, false));
    std::vector<std::pair<unsigned int, unsigned int>> axVisited;
    rxObjects.ForEachActiveServerPhysicalObject(
        [](void* p, unsigned int uGuid, unsigned int uLinked) {
            static_cast<std::vector<std::pair<unsigned int, unsigned int>>*>(p)->emplace_back(uGuid, uLinked);
        },
        &axVisited);
    EXPECT_EQ(axVisited, (std::vector<std::pair<unsigned int, unsigned int>>{{5061u, 5062u}, {5062u, 999u}})) << "active ones, by guid";
    // The line-of-sight walk meets the same objects with their class and
    // their own test, and stops when its visitor answers false.
    struct LOSWalk
    {
        std::vector<unsigned int> axGuids;
        unsigned int uStopAfter;
    };
    for (unsigned int uStopAfter : {9u, 1u})
    {
        LOSWalk xWalk{{}, uStopAfter};
        Tolva_LOS::s_xPopulations.pfnForEachEntity(
            [](void* p, Tolva_LOS_Entity const& rxEntity) {
                auto& rxWalk = *static_cast<LOSWalk*>(p);
                EXPECT_TRUE(rxEntity.bActive && rxEntity.pfnLOSTest && rxEntity.pEntity);
                EXPECT_EQ(static_cast<Tolva_Entity const*>(static_cast<Tolva_ServerEntity_PhysicalObject const*>(rxEntity.pEntity))->GetClassID(),
                          rxEntity.uClassId);
                rxWalk.axGuids.push_back(rxEntity.uGuid);
                return rxWalk.axGuids.size() < rxWalk.uStopAfter;
            },
            &xWalk);
        std::vector<unsigned int> const axExpected = uStopAfter == 1 ? std::vector<unsigned int>{5061u}
                                                                     : std::vector<unsigned int>{5061u, 5062u};
        EXPECT_EQ(xWalk.axGuids, axExpected);
    }

    Tolva_Vector_3 xPosition;
    EXPECT_TRUE(rxObjects.FindServerPhysicalObject(5063, xPosition));
    EXPECT_FALSE(rxObjects.GetEntityPositionFromPhysics(999, xPosition));
    EXPECT_FALSE(rxObjects.FindServerPhysicalObject(5099, xPosition));
    ApplyForceMsg_ImpulseData xData;
    xData.m_fInnerImpulse = xData.m_fOuterImpulse = 3.0f;
    rxObjects.PushPhysicalObject(5061, Tolva_Vector_3(0.0f, -1.0f, 0.0f), Tolva_Vector_3(0.0f, 0.0f, 0.0f), xData, 999);
    ASSERT_EQ(rxEarly.m_axImpulses.size(), 1u);
    EXPECT_EQ(rxEarly.m_axImpulses[0], Tolva_Vector_3(0.0f, 3.0f, 0.0f));
}

// The walk keeps its guid order from walk to walk and gathers it again only
// after an add or a removal; it always meets exactly the objects a fresh
// sort of the active, undestroyed ones would.
TEST_F(Tolva_ServerEntity_PhysicalObjectTest, TheLineOfSightWalkKeepsItsOrderUntilObjectsComeOrGo)
{
    Tolva_Entity_System::SetWorldObjects(nullptr);
    Tolva_PhysicalObject_WorldObjects::Test_Reset();
    auto const Walk = [] {
        std::vector<unsigned int> auGuids;
        Tolva_LOS::s_xPopulations.pfnForEachEntity(
            [](void* p, Tolva_LOS_Entity const& rxEntity) {
                static_cast<std::vector<unsigned int>*>(p)->push_back(rxEntity.uGuid);
                return true;
            },
            &auGuids);
        return auGuids;
    };
    auto const Expected = [] {
        std::vector<unsigned int> auGuids;
        for (Tolva_EntityHashTable_ConstIt<PO> it(PO::s_xList, true); it.GetCurrent(); it.Next())
            if (it.GetCurrent()->IsEntityActive())
                auGuids.push_back(it.GetCurrent()->GetGuid());
        std::sort(auGuids.begin(), auGuids.end());
        return auGuids;
    };
    for (unsigned int uGuid : {5075u, 5071u, 5079u, 5073u})
        Make(uGuid, false).SetEntityActive(true);
    EXPECT_EQ(Walk(), (std::vector<unsigned int>{5071u, 5073u, 5075u, 5079u}));
    unsigned int const uBuilds = Tolva_PhysicalObject_WorldObjects::GetLOSOrderBuilds();
    EXPECT_EQ(Walk(), Expected());
    EXPECT_EQ(Tolva_PhysicalObject_WorldObjects::GetLOSOrderBuilds(), uBuilds) << "an unchanged table keeps its order";

    // Turned off, destroyed, added and removed: each walk as a fresh sort.
    struct Step
    {
        char const* pszWhat;
        std::function<void()> fnChange;
        bool bGathers;
    };
    RecordingObject* const pxDestroyed = m_axObjects[2].get();
    Step const axSteps[] = {
        {"turned off", [&] { m_axObjects[1]->SetEntityActive(false); }, false},
        {"turned on", [&] { m_axObjects[1]->SetEntityActive(true); }, false},
        {"destroyed", [&] { pxDestroyed->SetDestroyed(true); }, false},
        {"added below", [&] { Make(5070u, false).SetEntityActive(true); }, true},
        {"added between", [&] { Make(5074u, false).SetEntityActive(true); }, true},
        {"removed", [&] { m_axObjects.erase(m_axObjects.begin()); }, true},
        {"made again under a removed guid", [&] { Make(5075u, false).SetEntityActive(true); }, true},
    };
    for (Step const& rxStep : axSteps)
    {
        unsigned int const uBefore = Tolva_PhysicalObject_WorldObjects::GetLOSOrderBuilds();
        rxStep.fnChange();
        EXPECT_EQ(Walk(), Expected()) << rxStep.pszWhat;
        EXPECT_EQ(Tolva_PhysicalObject_WorldObjects::GetLOSOrderBuilds() - uBefore, rxStep.bGathers ? 1u : 0u) << rxStep.pszWhat;
    }
    EXPECT_EQ(Walk(), (std::vector<unsigned int>{5070u, 5071u, 5073u, 5074u, 5075u}));
    pxDestroyed->SetDestroyed(false);
    Tolva_PhysicalObject_WorldObjects::Test_Reset();
}

// The walk of chosen classes meets, in the same order, exactly the objects
// of those classes the whole walk meets, asking the class before it reads an
// object; a world objects that offers only the whole walk gets the same
// from its base.
TEST_F(Tolva_ServerEntity_PhysicalObjectTest, TheLineOfSightWalkOfClassesMeetsTheirObjectsInTheWholeWalksOrder)
{
    Tolva_Entity_System::SetWorldObjects(nullptr);
    Tolva_PhysicalObject_WorldObjects::Test_Reset();
    constexpr unsigned short kusOther = 0x7001;
    constexpr unsigned short kusMine = RecordingObject::kusClassID;
    std::pair<unsigned int, unsigned short> const axMade[] = {{5085u, kusOther}, {5081u, kusMine}, {5084u, kusOther}, {5083u, kusMine},
                                                              {5082u, kusOther}, {5086u, kusMine}};
    for (auto const& [uGuid, usClass] : axMade)
        Make(uGuid, false, usClass).SetEntityActive(true);
    m_axObjects[2]->SetEntityActive(false);
    m_axObjects[5]->SetDestroyed(true);
    struct Walk
    {
        unsigned short usWanted;
        std::vector<std::pair<unsigned int, unsigned short>> axMet;
        unsigned int uAsked = 0;
    };
    Tolva_LOS::EntityVisitor const pfnVisit = [](void* p, Tolva_LOS_Entity const& rxEntity) {
        static_cast<Walk*>(p)->axMet.emplace_back(rxEntity.uGuid, rxEntity.uClassId);
        return true;
    };
    Tolva_LOS::ClassFilter const pfnWanted = [](void* p, unsigned short usClass) {
        Walk& rxWalk = *static_cast<Walk*>(p);
        ++rxWalk.uAsked;
        return usClass == rxWalk.usWanted;
    };
    Walk xWhole{0};
    Tolva_LOS::s_xPopulations.pfnForEachEntity(pfnVisit, &xWhole);
    ASSERT_EQ(xWhole.axMet.size(), 4u);

    // Only the whole walk, forwarded to the physical objects' own.
    class WholeWalkOnly final : public Tolva_Entity_WorldObjects
    {
    public:
        void ForEachLOSEntity(bool (*pfnVisitOne)(void*, Tolva_LOS_Entity const&), void* pContext) override
        {
            m_xObjects.ForEachLOSEntity(pfnVisitOne, pContext);
        }
        Tolva_PhysicalObject_WorldObjects m_xObjects;
    };
    WholeWalkOnly xWholeWalkOnly;
    for (Tolva_Entity_WorldObjects* pxWorld : {static_cast<Tolva_Entity_WorldObjects*>(nullptr), static_cast<Tolva_Entity_WorldObjects*>(&xWholeWalkOnly)})
        for (unsigned short const usWanted : {kusMine, kusOther, static_cast<unsigned short>(0x7002)})
        {
            Tolva_Entity_System::SetWorldObjects(pxWorld);
            Walk xWalk{usWanted};
            Tolva_LOS::s_xPopulations.pfnForEachEntityOfClasses(pfnVisit, pfnWanted, &xWalk);
            std::vector<std::pair<unsigned int, unsigned short>> axExpected;
            for (auto const& rxMet : xWhole.axMet)
                if (rxMet.second == usWanted)
                    axExpected.push_back(rxMet);
            EXPECT_EQ(xWalk.axMet, axExpected) << usWanted << (pxWorld ? " through the base" : "");
            EXPECT_GE(xWalk.uAsked, xWalk.axMet.size());
        }
    Tolva_Entity_System::SetWorldObjects(nullptr);
    m_axObjects[5]->SetDestroyed(false);
    Tolva_PhysicalObject_WorldObjects::Test_Reset();
}

TEST_F(Tolva_ServerEntity_PhysicalObjectTest, BlockedLinksNamingNoConnectionArePassedOver)
{
    RecordingObject& rxObject = Make(5030);
    PO::BlockedLink const axLinks[] = {{40000, 0}, {3, 200}};
    rxObject.SetBlockedLinks(2, axLinks);
    rxObject.SetBlockWaypointLinksFlag(true);
    Tolva_CommandConsole_TestSupport::ClearStore();
    rxObject.UpdateWaypointLinkBlocks(false);
    EXPECT_TRUE(rxObject.GetStateFlags() & PO::kuLinksBlocked);
    bool bReported = false;
    for (std::wstring const& rxLine : Tolva_CommandConsole_TestSupport::StoredLines())
        bReported = bReported || rxLine.find(L"names no navigation link") != std::wstring::npos;
    EXPECT_TRUE(bReported);
    rxObject.UpdateWaypointLinkBlocks(true);
    EXPECT_FALSE(rxObject.GetStateFlags() & PO::kuLinksBlocked);
}

TEST_F(Tolva_ServerEntity_PhysicalObjectTest, BodiesBlockTheLinksTheyStandOn)
{
    // Waypoints 0, 1, 2 at x = 0, 3, 6 (radius 0.6, so gathering reaches
    // 0.9 past the body); a box of half extent 0.3.
    Tolva_AI_Navigation_System::Initialise();
    Tolva_TestWaypointGrid::Build(3, 1, 3.0f, 0.6f);
    Tolva_Collision_Box const xBox{-0.3f, 0.3f, -0.3f, 0.3f, -0.3f, 0.3f};
    struct Case
    {
        char const* szName;
        float fX;
        float fY;
        std::vector<PO::BlockedLink> axExpected;
    };
    uint16_t const us01 = Tolva_TestWaypointGrid::LinkIndex(0, 1), us10 = Tolva_TestWaypointGrid::LinkIndex(1, 0);
    uint16_t const us12 = Tolva_TestWaypointGrid::LinkIndex(1, 2), us21 = Tolva_TestWaypointGrid::LinkIndex(2, 1);
    for (Case const& c : {Case{"near 0: its link and the reverse of the waypoint not gathered", 0.6f, 0.0f, {{0, us01}, {1, us10}}},
                          Case{"between 1 and 2, both gathered", 4.5f, 0.0f, {{1, us12}, {2, us21}}},
                          Case{"raised to the upper test height", 1.5f, 0.5f, {{0, us01}, {1, us10}}},
                          Case{"above both heights", 1.5f, 1.2f, {}}})
    {
        RecordingObject& rxObject = Make(static_cast<unsigned int>(5040 + m_axObjects.size()));
        rxObject.GetPhysicsObject()->SetCollisionObject(&xBox, false);
        rxObject.InitialisePosition(Tolva_Vector_3(c.fX, c.fY, 0.0f));
        rxObject.SetBlockWaypointLinksFlag(true);
        PO::InitialiseWaypointLinkBlockCalculations();
        EXPECT_EQ(rxObject.CalculateWaypointLinkBlocks(), !c.axExpected.empty()) << c.szName;
        PO::ShutdownWaypointLinkBlockCalculations();
        std::vector<PO::BlockedLink> axGot(rxObject.GetBlockedLinks(), rxObject.GetBlockedLinks() + rxObject.GetNumBlockedLinks());
        EXPECT_EQ(axGot, c.axExpected) << c.szName;
        rxObject.UpdateWaypointLinkBlocks(false);
        for (PO::BlockedLink const& rxLink : c.axExpected)
            EXPECT_EQ(Tolva_AI_Navigation_System::GetConnectionBlockCount({rxLink.usWaypoint, rxLink.usLink}), 1u) << c.szName;
        rxObject.UpdateWaypointLinkBlocks(true);
    }
    Tolva_AI_Navigation_System::Shutdown();
}

TEST_F(Tolva_ServerEntity_PhysicalObjectTest, TheWholeLevelPassGathersPastTheFirstWorkArrays)
{
    // A 25 x 25 grid under one body that covers it: 625 waypoints and 2400
    // links, far more than the work arrays start with.
    Tolva_AI_Navigation_System::Initialise();
    Tolva_TestWaypointGrid::Build(25, 25, 1.0f, 0.4f);
    Tolva_Collision_Box const xBox{-13.0f, 13.0f, -0.3f, 0.3f, -13.0f, 13.0f};
    RecordingObject& rxCover = Make(5070);
    rxCover.GetPhysicsObject()->SetCollisionObject(&xBox, false);
    rxCover.InitialisePosition(Tolva_Vector_3(12.0f, 0.0f, 12.0f));
    rxCover.SetBlockWaypointLinksFlag(true);
    RecordingObject& rxIdle = Make(5071);
    rxIdle.GetPhysicsObject()->SetCollisionObject(&xBox, false);
    rxIdle.InitialisePosition(Tolva_Vector_3(12.0f, 0.0f, 12.0f));

    PO::CalculateWaypointLinkBlocksForAllPhysicalObjects();
    // Both ends of every link are gathered, so each link is listed once, from its own waypoint.
    ASSERT_EQ(rxCover.GetNumBlockedLinks(), Tolva_AI_Navigation_System::GetNumConnections());
    std::vector<PO::BlockedLink> axGot(rxCover.GetBlockedLinks(), rxCover.GetBlockedLinks() + rxCover.GetNumBlockedLinks());
    std::sort(axGot.begin(), axGot.end(), [](PO::BlockedLink const& a, PO::BlockedLink const& b) {
        return a.usWaypoint != b.usWaypoint ? a.usWaypoint < b.usWaypoint : a.usLink < b.usLink;
    });
    EXPECT_EQ(std::adjacent_find(axGot.begin(), axGot.end()), axGot.end()) << "no link twice";
    EXPECT_EQ(rxIdle.GetNumBlockedLinks(), 0u) << "an object that does not block links lists none";

    // The pass freed its work arrays: a calculation outside one changes nothing.
    EXPECT_FALSE(rxCover.CalculateWaypointLinkBlocks());
    EXPECT_EQ(rxCover.GetNumBlockedLinks(), Tolva_AI_Navigation_System::GetNumConnections());
    Tolva_AI_Navigation_System::Shutdown();
}

// A brain that notes the messages its owner hands it: the identifier, and
// for the pause message its paused byte.
class NotingBrain final : public Kovo_Brain
{
public:
    explicit NotingBrain(std::vector<std::string>& rxLog) : m_rxLog(rxLog) {}
    bool DoHandleMessage(Tolva_Message const* pxMessage) override
    {
        std::string xEntry = std::to_string(pxMessage->usMsgID);
        if (pxMessage->usMsgID == 42 && pxMessage->uDataSize >= 8)
            xEntry += static_cast<unsigned char const*>(pxMessage->pData)[4] ? " paused" : " running";
        m_rxLog.push_back(xEntry);
        return true;
    }
    std::vector<std::string>& m_rxLog;
};

class BrainOwner final : public Tolva_ServerEntity_PhysicalObject
{
public:
    explicit BrainOwner(unsigned int uGuid) : Tolva_ServerEntity_PhysicalObject(kusClassID, uGuid) {}
    Kovo_Brain* CreateBrain() override { return new NotingBrain(m_axLog); }
    std::vector<std::string> m_axLog;
};

TEST_F(Tolva_ServerEntity_PhysicalObjectTest, StatusDrivesTheBrainAndTheBody)
{
    BrainOwner xObject(5050);
    xObject.SetPhysicsObject(Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_DYNAMIC));
    xObject.CreateAndInitialiseBrain();
    ASSERT_NE(xObject.GetBrain(), nullptr);
    EXPECT_TRUE(xObject.GetStateFlags() & PO::kuHasBrain);

    xObject.SetEntityActive(true);
    EXPECT_EQ(xObject.m_axLog, (std::vector<std::string>{"3"})) << "first status active: the brain is activated";
    xObject.SetEntityActive(false);
    EXPECT_EQ(xObject.m_axLog.back(), "4");
    EXPECT_TRUE(xObject.GetPhysicsObject()->IsIgnore()) << "the body rests while the entity is off";
    EXPECT_TRUE(xObject.GetStateFlags() & PO::kuIgnoredWhileInactive);
    xObject.SetEntityActive(true);
    EXPECT_EQ(xObject.m_axLog.back(), "3");
    EXPECT_FALSE(xObject.GetPhysicsObject()->IsIgnore());
    EXPECT_FALSE(xObject.GetStateFlags() & PO::kuIgnoredWhileInactive);

    xObject.SetEntityFrozen(true);
    EXPECT_EQ(xObject.m_axLog.back(), "42 paused") << "frozen: paused, not deactivated";
    xObject.SetEntityFrozen(false);
    EXPECT_EQ(std::vector<std::string>(xObject.m_axLog.end() - 2, xObject.m_axLog.end()), (std::vector<std::string>{"3", "42 running"}));

    xObject.SetDestructible(true);
    xObject.TakeDamage(5.0f);
    EXPECT_EQ(xObject.m_axLog.back(), "4") << "death deactivates the brain";
    xObject.SetEntityActive(false);
    xObject.SetEntityActive(true);
    EXPECT_EQ(xObject.m_axLog.back(), "4") << "a dead owner does not wake its brain";

    xObject.ShutdownAndDestroyBrain();
    EXPECT_EQ(xObject.GetBrain(), nullptr);
    EXPECT_FALSE(xObject.GetStateFlags() & PO::kuHasBrain);
}

// -------------------------------------------------------------------------
// Records.

class Tolva_PhysicalObjectRecordTest : public Tolva_ServerEntity_PhysicalObjectTest
{
protected:
    struct Fields
    {
        unsigned int uVersion = 41;
        Tolva_Vector_3 xPosition{1.0f, 2.0f, 3.0f};
        Tolva_Quat xOrientation;
        Tolva_Vector_3 xVelocity{0.5f, 0.0f, 0.0f};
        Tolva_Vector_3 xAngVelocity{0.0f, 0.0f, 0.0f};
        bool bAsleep = false;
        float fHealth = 7.0f;
        float fMaxHealth = 9.0f;
        std::vector<unsigned int> auSkins{11, 12, 13, 14, 15, 16};
        unsigned int uAnimHash = 0xAA;
        unsigned int uAnimFlags = 0x10009;
        unsigned int uStateFlags = PO::kuDestructible | PO::kuLinksBlocked;
        unsigned int uPhysicalFlags = 0x0200;
        std::vector<PO::BlockedLink> axLinks{{1, 2}, {3, 4}};
        int iTriggerEvents = 1;
        bool bRandomStart = false;
        unsigned char ucSkybox = 3;
        unsigned int uWaypoint = 17;
        // Version 36: the orientation's rows (the quaternion's matrix when
        // not given), the body's velocities per step (the per-second ones
        // over the physics step when not given) and its stillness.
        bool bRows = false;
        Tolva_Matrix_3x3 xRows;
        bool bStepVelocities = false;
        Tolva_Vector_3 xStepLinear;
        Tolva_Vector_3 xStepAngular;
        float fStillTime = 0.0f;
        bool bStill = false;
        // Version 37: the body's axis constraint.
        int iAxis = 0;
        // Version 38: the body's contact flags.
        unsigned int uContactFlags = 0;
        // Version 39: the kinds of body it ignores.
        unsigned int uIgnoreSettings = 0;
        // Version 40: the body's order number and list place (-1: none),
        // its centre of mass before its last move and its world inverse
        // inertia (none given: the written position and a unit inertia).
        int iOrderNumber = -1;
        int iListPlace = -1;
        bool bStepHistory = false;
        Tolva_Vector_3 xPreviousCentre;
        Tolva_Matrix_3x3 xWorldInvInertia;
        // Version 41: the body's type (-1: saved without a body).
        int iBodyType = -1;
        // Version 42: whether the body is the client half's.
        bool bClientHalfBody = false;
        // Version 43: the centre of mass's offset from where the pose puts it.
        Tolva_Vector_3 xCentreOffset;
    };
    // A record of any version 16 to 43 as that version wrote it.
    static void Write(Tolva_Chunk_Stream& rxOut, Fields const& f)
    {
        unsigned int const v = f.uVersion;
        rxOut << v;
        Tolva_Entity_Server xPlain(1, 999);
        xPlain.WriteToChunkStream(rxOut);
        rxOut << f.xPosition << f.xOrientation;
        if (v >= 18)
            rxOut << f.xVelocity << f.xAngVelocity << f.bAsleep;
        rxOut << f.fHealth;
        if (v >= 17)
            rxOut << f.fMaxHealth;
        if (v <= 22)
            rxOut << 0u;
        if (v >= 21)
        {
            rxOut << static_cast<int>(f.auSkins.size());
            for (unsigned int u : f.auSkins)
                rxOut << u;
        }
        else
            rxOut << f.auSkins[0];
        rxOut << f.uAnimHash;
        if (v < 23)
            rxOut << 0u;
        rxOut << f.uAnimFlags << -1 << f.uStateFlags << f.uPhysicalFlags << 0.25f << static_cast<short>(150)
              << static_cast<unsigned char>(2);
        if (v >= 20)
            rxOut << static_cast<unsigned int>(f.axLinks.size());
        else
            rxOut << static_cast<unsigned char>(f.axLinks.size());
        rxOut << 0.75f;
        if (v <= 34)
            while (rxOut.GetPosition() % 4)
                rxOut << static_cast<unsigned char>(0);
        for (PO::BlockedLink const& x : f.axLinks)
            rxOut << x.usWaypoint << x.usLink;
        if (v >= 22)
        {
            rxOut << f.iTriggerEvents;
            for (int i = 0; i < f.iTriggerEvents; ++i)
                rxOut << 0x51u << static_cast<unsigned short>(4);
            rxOut << 0;
        }
        if (v >= 28)
            rxOut << f.bRandomStart;
        if (v >= 31 && v <= 33)
            rxOut << static_cast<unsigned short>(0) << static_cast<unsigned short>(0);
        if (v >= 32)
            rxOut << f.ucSkybox;
        if (v >= 34)
            rxOut << f.uWaypoint;
        if (v >= 36)
        {
            Tolva_Matrix_3x3 xFromQuat;
            f.xOrientation.ToMatrix(xFromQuat);
            float const fStep = Tolva_Physics_System::GetPhysicsTime();
            rxOut << (f.bRows ? f.xRows : xFromQuat) << (f.bStepVelocities ? f.xStepLinear : f.xVelocity * fStep)
                  << (f.bStepVelocities ? f.xStepAngular : f.xAngVelocity * fStep) << f.fStillTime << f.bStill;
        }
        if (v >= 37)
            rxOut << f.iAxis;
        if (v >= 38)
            rxOut << f.uContactFlags;
        if (v >= 39)
            rxOut << f.uIgnoreSettings;
        if (v >= 40)
        {
            Tolva_Matrix_3x3 const xUnit;
            rxOut << f.iOrderNumber << f.iListPlace << (f.bStepHistory ? f.xPreviousCentre : f.xPosition)
                  << (f.bStepHistory ? f.xWorldInvInertia : xUnit);
        }
        if (v >= 41)
            rxOut << f.iBodyType;
        if (v >= 42)
            rxOut << f.bClientHalfBody;
        if (v >= 43)
            rxOut << f.xCentreOffset;
    }
    bool Read(RecordingObject& rxObject, Tolva_Chunk_Memory_Stream const& rxOut, unsigned int uCut = 0)
    {
        Tolva_Chunk_Memory_Stream xIn(rxOut.GetBuffer(), rxOut.GetPosition() - uCut);
        bool const bOk = rxObject.ReadFromChunkStream(xIn);
        m_uEnd = xIn.GetPosition();
        return bOk;
    }
    // The record of an object whose brain runs the held tree.
    void WriteObjectRunning(unsigned int uTree, unsigned int uGuid, Tolva_Chunk_Memory_Stream& rxOut)
    {
        RecordingObject& rxSource = Make(uGuid);
        rxSource.CreateAndInitialiseBrain();
        ASSERT_NE(rxSource.GetBrain(), nullptr);
        ASSERT_NE(rxSource.GetBrain()->CreateAndPushBehaviourTree(uTree, false), nullptr);
        rxSource.WriteToChunkStream(rxOut);
        rxSource.ShutdownAndDestroyBrain();
    }
    // Whether a new object refuses the record and says why in a console line.
    bool RefusedWith(unsigned int uGuid, Tolva_Chunk_Memory_Stream const& rxOut, wchar_t const* szLine)
    {
        Tolva_CommandConsole_TestSupport::ClearStore();
        bool const bRead = Read(Make(uGuid), rxOut);
        bool bReported = false;
        for (std::wstring const& rxLine : Tolva_CommandConsole_TestSupport::StoredLines())
            bReported = bReported || rxLine.find(szLine) != std::wstring::npos;
        return !bRead && bReported;
    }
    unsigned int m_uEnd = 0;
};

TEST_F(Tolva_PhysicalObjectRecordTest, CurrentRecordRoundTrips)
{
    Fields f;
    Tolva_Chunk_Memory_Stream xOut(512u);
    Write(xOut, f);
    RecordingObject& rxObject = Make(5100);
    ASSERT_TRUE(Read(rxObject, xOut));
    EXPECT_EQ(m_uEnd, xOut.GetPosition());
    EXPECT_EQ(rxObject.GetPosition(), f.xPosition);
    EXPECT_EQ(rxObject.GetHealth(), 7.0f);
    EXPECT_EQ(rxObject.GetMaxHealth(), 9.0f);
    EXPECT_EQ(rxObject.GetSkinID(5), 16u);
    EXPECT_EQ(rxObject.GetStateFlags(), PO::kuDestructible) << "links-blocked is cleared on reading";
    ASSERT_EQ(rxObject.GetNumBlockedLinks(), 2u);
    EXPECT_EQ(rxObject.GetBlockedLinks()[1], (PO::BlockedLink{3, 4}));
    EXPECT_EQ(rxObject.GetNumTriggerEvents(), 1);
    EXPECT_EQ(rxObject.GetTriggerEvents()[0].xBlock.GetIndex(), 4);
    EXPECT_EQ(rxObject.GetSkyboxOrder(), 3);
    EXPECT_EQ(rxObject.GetCurrentWaypoint(), 17u);
    EXPECT_EQ(rxObject.GetTextureAnimSpeed(), 150);

    Tolva_Chunk_Memory_Stream xAgain(512u);
    rxObject.WriteToChunkStream(xAgain);
    RecordingObject& rxCopy = Make(5101);
    ASSERT_TRUE(Read(rxCopy, xAgain));
    EXPECT_EQ(rxCopy.GetSkinID(0), 11u);
    EXPECT_EQ(rxCopy.GetAnimHash(), 0xAAu);
    EXPECT_EQ(rxCopy.GetAnimEndTime(), 0.75f);
    EXPECT_EQ(rxCopy.GetPhysicalObjectFlags(), 0x0200u);
    EXPECT_EQ(rxCopy.GetNumBlockedLinks(), 2u);
    EXPECT_EQ(rxCopy.GetCurrentWaypoint(), 17u);
    EXPECT_EQ(rxCopy.GetSkyboxOrder(), 3);
}

TEST_F(Tolva_PhysicalObjectRecordTest, OlderVersions)
{
    {
        // Version 15: the server record only; nothing of the object is applied.
        Tolva_Chunk_Memory_Stream xOut(64u);
        xOut << 15u;
        Tolva_Entity_Server xPlain(1, 999);
        xPlain.WriteToChunkStream(xOut);
        RecordingObject& rxObject = Make(5200);
        EXPECT_TRUE(Read(rxObject, xOut));
        EXPECT_EQ(rxObject.GetHealth(), 1.0f);
        EXPECT_EQ(rxObject.GetPhysicalObjectFlags(), 0u);
        EXPECT_EQ(rxObject.GetPosition(), Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    }
    {
        // Version 16: one health for both, no velocities.
        Fields f;
        f.uVersion = 16;
        Tolva_Chunk_Memory_Stream xOut(512u);
        Write(xOut, f);
        RecordingObject& rxObject = Make(5201);
        ASSERT_TRUE(Read(rxObject, xOut));
        EXPECT_EQ(m_uEnd, xOut.GetPosition());
        EXPECT_EQ(rxObject.GetMaxHealth(), 7.0f);
        EXPECT_EQ(rxObject.GetVelocity(), Tolva_Vector_3(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(rxObject.GetAnimFlags(), 0x10009u) << "old bit 0 set";
    }
    {
        // Version 21 with 8 skins: the first 6 kept, all 8 consumed.
        Fields f;
        f.uVersion = 21;
        f.auSkins = {1, 2, 3, 4, 5, 6, 7, 8};
        Tolva_Chunk_Memory_Stream xOut(512u);
        Write(xOut, f);
        RecordingObject& rxObject = Make(5202);
        ASSERT_TRUE(Read(rxObject, xOut));
        EXPECT_EQ(m_uEnd, xOut.GetPosition());
        EXPECT_EQ(rxObject.GetSkinID(5), 6u);
    }
    for (unsigned int v : {19u, 20u, 21u, 22u, 26u, 29u, 31u, 33u, 34u, 35u, 36u})
    {
        // Every version reads to its end (34 pads before the links).
        Fields f;
        f.uVersion = v;
        f.uStateFlags = v >= 19 && v <= 21 ? PO::kuHasBrain : 0u;
        Tolva_Chunk_Memory_Stream xOut(512u);
        Write(xOut, f);
        RecordingObject& rxObject = Make(static_cast<unsigned int>(5300 + v));
        ASSERT_TRUE(Read(rxObject, xOut)) << "version " << v;
        EXPECT_EQ(m_uEnd, xOut.GetPosition()) << "version " << v;
        ASSERT_EQ(rxObject.GetNumBlockedLinks(), 2u) << "version " << v;
        EXPECT_EQ(rxObject.GetBlockedLinks()[0], (PO::BlockedLink{1, 2})) << "version " << v;
        if (v >= 19 && v <= 21)
        {
            EXPECT_NE(rxObject.GetBrain(), nullptr) << "a missing brain is made before its record";
        }
    }
}

TEST_F(Tolva_PhysicalObjectRecordTest, RandomStartDrawsOnce)
{
    Fields f;
    f.bRandomStart = true;
    Tolva_Chunk_Memory_Stream xOut(512u);
    Write(xOut, f);
    Tolva_RandomGenerator xExpected = Tolva_Random::s_xSharedGenerator;
    float const fUnit = xExpected.GetUnitFloat();
    RecordingObject& rxObject = Make(5400);
    ASSERT_TRUE(Read(rxObject, xOut));
    EXPECT_EQ(rxObject.GetAnimTime(), 10.0f * fUnit);
    EXPECT_EQ(Tolva_Random::s_xSharedGenerator.GetUnitFloat(), xExpected.GetUnitFloat()) << "one step taken";
}

// A body saved at rest keeps the leftover velocities it slept with and
// sleeps on; an awake one is woken with its velocities.
TEST_F(Tolva_PhysicalObjectRecordTest, VelocitiesComeBackAwakeOrAtRest)
{
    for (bool const bAsleep : {true, false})
    {
        SCOPED_TRACE(bAsleep ? "at rest" : "awake");
        Fields f;
        f.bAsleep = bAsleep;
        f.xVelocity = Tolva_Vector_3(0.25f, -0.5f, 0.125f);
        f.xAngVelocity = Tolva_Vector_3(0.0f, 1.5f, -0.75f);
        Tolva_Chunk_Memory_Stream xOut(512u);
        Write(xOut, f);
        RecordingObject& rxObject = Make(bAsleep ? 5410 : 5411);
        Tolva_Physics_Object& rxBody = *rxObject.GetPhysicsObject();
        // The body starts at rest (its physics sleep state, set at once:
        // nothing waits); the read decides whether it wakes.
        rxBody.Sleep();
        ASSERT_TRUE(Read(rxObject, xOut));
        EXPECT_EQ(rxBody.IsAsleep(), bAsleep);
        Tolva_Vector_3 xLinear, xAngular;
        rxBody.GetVelocities(xLinear, xAngular);
        for (auto const& [fRead, fRecorded] : {std::pair{xLinear.x, f.xVelocity.x}, std::pair{xLinear.y, f.xVelocity.y},
                                               std::pair{xLinear.z, f.xVelocity.z}, std::pair{xAngular.x, f.xAngVelocity.x},
                                               std::pair{xAngular.y, f.xAngVelocity.y}, std::pair{xAngular.z, f.xAngVelocity.z}})
            EXPECT_FLOAT_EQ(fRead, fRecorded);
    }
}

// A restored body is the saved one to the bit: its orientation (which a
// quaternion cannot carry to its last digits), its velocities per step and
// the sleep check's stillness (a still body wakes no sleeping neighbour);
// version 35 turns the quaternion into the orientation, and rows that are
// not the quaternion's (a damaged record) give way to it with a line.
TEST_F(Tolva_PhysicalObjectRecordTest, TheBodyComesBackToTheBit)
{
    Tolva_Quat xTurn(0.1234567f, 0.7654321f, -0.2222222f, 0.5f);
    xTurn.Normalise();
    Tolva_Matrix_3x3 xOrientation;
    xTurn.ToMatrix(xOrientation);
    // A step's renormalisation leaves the rows off the quaternion's matrix.
    for (int i = 0; i < 9; ++i)
        xOrientation[i] = std::nextafter(xOrientation[i], 2.0f);
    Tolva_Matrix_3x3 xThroughQuat;
    Tolva_Quat(xOrientation).GetNormalised().ToMatrix(xThroughQuat);
    ASSERT_FALSE(xThroughQuat == xOrientation) << "the quaternion keeps these rows' digits";

    RecordingObject& rxSaved = Make(5420);
    Tolva_Physics_Object& rxSavedBody = *rxSaved.GetPhysicsObject();
    rxSaved.SetOrientation(xOrientation);
    rxSaved.SetLinVelocity(Tolva_Vector_3(0.3f, -0.7f, 0.1f));
    rxSaved.SetAngVelocity(Tolva_Vector_3(0.01f, 0.9f, -0.3f));
    rxSavedBody.SetStillness(0.4f, true);
    ASSERT_EQ(rxSaved.GetOrientation(), xOrientation);
    Tolva_Chunk_Memory_Stream xOut(1024u);
    rxSaved.WriteToChunkStream(xOut);

    RecordingObject& rxRestored = Make(5421);
    Tolva_Physics_Object& rxBody = *rxRestored.GetPhysicsObject();
    ASSERT_TRUE(Read(rxRestored, xOut));
    EXPECT_EQ(m_uEnd, xOut.GetPosition());
    EXPECT_EQ(rxRestored.GetOrientation(), xOrientation);
    Tolva_Vector_3 xSavedLinear, xSavedAngular, xLinear, xAngular;
    rxSavedBody.GetStepVelocities(xSavedLinear, xSavedAngular);
    rxBody.GetStepVelocities(xLinear, xAngular);
    EXPECT_EQ(xLinear, xSavedLinear);
    EXPECT_EQ(xAngular, xSavedAngular);
    float fStillTime = 0.0f;
    bool bStill = false;
    rxBody.GetStillness(fStillTime, bStill);
    EXPECT_EQ(fStillTime, 0.4f);
    EXPECT_TRUE(bStill);
    EXPECT_FALSE(rxBody.IsAsleep());

    struct Case
    {
        char const* szWhat;
        unsigned int uVersion;
        float fRowsOff;     // added to the first row's first entry
        bool bExact;
        bool bLine;
    };
    for (Case const& rxCase : {Case{"version 36", 36u, 0.0f, true, false}, Case{"version 35", 35u, 0.0f, false, false},
                               Case{"rows off by 1e-5", 36u, 1e-5f, true, false}, Case{"rows off by 0.01", 36u, 0.01f, false, true}})
    {
        SCOPED_TRACE(rxCase.szWhat);
        Fields f;
        f.uVersion = rxCase.uVersion;
        f.xOrientation = Tolva_Quat(xOrientation);
        f.bRows = true;
        f.xRows = xOrientation;
        f.xRows[0] += rxCase.fRowsOff;
        Tolva_Chunk_Memory_Stream xRecord(1024u);
        Write(xRecord, f);
        Tolva_CommandConsole_TestSupport::ClearStore();
        RecordingObject& rxObject = Make(static_cast<unsigned int>(5430 + m_axObjects.size()));
        ASSERT_TRUE(Read(rxObject, xRecord));
        EXPECT_EQ(m_uEnd, xRecord.GetPosition());
        EXPECT_EQ(rxObject.GetOrientation() == f.xRows, rxCase.bExact);
        bool bLine = false;
        for (std::wstring const& rxLine : Tolva_CommandConsole_TestSupport::StoredLines())
            bLine = bLine || rxLine.find(L"not its quaternion's") != std::wstring::npos;
        EXPECT_EQ(bLine, rxCase.bLine);
        if (!rxCase.bExact)
        {
            Tolva_Matrix_3x3 xFromQuat;
            f.xOrientation.GetNormalised().ToMatrix(xFromQuat);
            EXPECT_EQ(rxObject.GetOrientation(), xFromQuat);
        }
    }
}

// The last steps' contact findings (kept awake by a neighbour, on the floor
// and before it, hit something or an object, supported) come back with the
// body: a body made anew has none, and its first step would then take it
// as off the floor and free to sleep. Version 37 and older records leave
// them as the body has them; no other flag of the body's word moves.
TEST_F(Tolva_PhysicalObjectRecordTest, TheBodysContactFlagsComeBack)
{
    RecordingObject& rxSaved = Make(5440);
    Tolva_Physics_Object& rxSavedBody = *rxSaved.GetPhysicsObject();
    uint32_t const uContacts = Tolva_Physics_RigidBodyInstance::uFLAG_KEPT_AWAKE | Tolva_Physics_RigidBodyInstance::uFLAG_IN_CONTACT_WITH_FLOOR |
                               Tolva_Physics_RigidBodyInstance::uFLAG_SUPPORTED;
    ASSERT_TRUE(rxSavedBody.SetContactFlags(uContacts));
    EXPECT_FALSE(rxSavedBody.SetContactFlags(uContacts | Tolva_Physics_RigidBodyInstance::uFLAG_ASLEEP));
    EXPECT_EQ(rxSavedBody.GetContactFlags(), uContacts);
    Tolva_Chunk_Memory_Stream xOut(1024u);
    rxSaved.WriteToChunkStream(xOut);

    RecordingObject& rxRestored = Make(5441);
    Tolva_Physics_Object& rxBody = *rxRestored.GetPhysicsObject();
    ASSERT_EQ(rxBody.GetContactFlags(), 0u);
    ASSERT_TRUE(Read(rxRestored, xOut));
    EXPECT_EQ(m_uEnd, xOut.GetPosition());
    EXPECT_EQ(rxBody.GetContactFlags(), uContacts);
    EXPECT_EQ(rxBody.IsAsleep(), rxSavedBody.IsAsleep());

    // A record without contacts clears a body's; a version 37 record keeps
    // what the body has.
    for (unsigned int uVersion : {38u, 37u})
    {
        SCOPED_TRACE(uVersion);
        Fields f;
        f.uVersion = uVersion;
        Tolva_Chunk_Memory_Stream xRecord(1024u);
        Write(xRecord, f);
        RecordingObject& rxObject = Make(5442 + uVersion);
        ASSERT_TRUE(rxObject.GetPhysicsObject()->SetContactFlags(Tolva_Physics_RigidBodyInstance::uFLAG_HAS_HIT_OBJECT));
        ASSERT_TRUE(Read(rxObject, xRecord));
        EXPECT_EQ(m_uEnd, xRecord.GetPosition());
        EXPECT_EQ(rxObject.GetPhysicsObject()->GetContactFlags(), uVersion == 37 ? Tolva_Physics_RigidBodyInstance::uFLAG_HAS_HIT_OBJECT : 0u);
    }
}

// A scene's node without collisions sets its user's body to ignore dynamic
// and externally controlled bodies as it starts; a restored node does not
// start again, so the record brings the settings back: a body made anew has
// neither. The frame's "environment effect reported" mark comes back with
// the contacts. Version 38 and older records leave the settings as the body
// has them; no other flag of the body's word moves.
TEST_F(Tolva_PhysicalObjectRecordTest, TheBodysIgnoreSettingsAndReportedEffectComeBack)
{
    using Body = Tolva_Physics_RigidBodyInstance;
    RecordingObject& rxSaved = Make(5450);
    rxSaved.SetOnlyCollideWithEnvironmentAndStaticObjects(true);
    Tolva_Physics_Object& rxSavedBody = *rxSaved.GetPhysicsObject();
    ASSERT_EQ(rxSavedBody.GetIgnoreSettings(), Tolva_Physics_Object::kuIgnoreSettings);
    ASSERT_TRUE(rxSavedBody.SetContactFlags(Body::uFLAG_ENVIRONMENT_EFFECT_REPORTED | Body::uFLAG_HAS_HIT_SOMETHING));
    EXPECT_FALSE(rxSavedBody.SetIgnoreSettings(Body::uFLAG_IGNORES_DYNAMIC_BODIES | Body::uFLAG_ACTOR));
    EXPECT_EQ(rxSavedBody.GetIgnoreSettings(), Tolva_Physics_Object::kuIgnoreSettings);
    Tolva_Chunk_Memory_Stream xOut(1024u);
    rxSaved.WriteToChunkStream(xOut);

    RecordingObject& rxRestored = Make(5451);
    Tolva_Physics_Object& rxBody = *rxRestored.GetPhysicsObject();
    ASSERT_EQ(rxBody.GetIgnoreSettings(), 0u);
    uint32_t const uOtherFlags = rxBody.GetInstance()->GetFlags() & ~(Tolva_Physics_Object::kuIgnoreSettings | Tolva_Physics_Object::kuContactFlags);
    ASSERT_TRUE(Read(rxRestored, xOut));
    EXPECT_EQ(m_uEnd, xOut.GetPosition());
    EXPECT_TRUE(rxBody.IsIgnoreDynamicObjects());
    EXPECT_TRUE(rxBody.IsIgnoreExternalControlObjects());
    EXPECT_EQ(rxBody.GetContactFlags(), Body::uFLAG_ENVIRONMENT_EFFECT_REPORTED | Body::uFLAG_HAS_HIT_SOMETHING);
    EXPECT_EQ(rxBody.GetInstance()->GetFlags() & ~(Tolva_Physics_Object::kuIgnoreSettings | Tolva_Physics_Object::kuContactFlags), uOtherFlags);

    // A record without them clears a body's; a version 38 record keeps
    // what the body has.
    for (unsigned int uVersion : {40u, 39u, 38u})
    {
        SCOPED_TRACE(uVersion);
        Fields f;
        f.uVersion = uVersion;
        Tolva_Chunk_Memory_Stream xRecord(1024u);
        Write(xRecord, f);
        RecordingObject& rxObject = Make(5452 + uVersion);
        ASSERT_TRUE(rxObject.GetPhysicsObject()->SetIgnoreSettings(Body::uFLAG_IGNORES_DYNAMIC_BODIES));
        ASSERT_TRUE(Read(rxObject, xRecord));
        EXPECT_EQ(m_uEnd, xRecord.GetPosition());
        EXPECT_EQ(rxObject.GetPhysicsObject()->GetIgnoreSettings(), uVersion == 38 ? Body::uFLAG_IGNORES_DYNAMIC_BODIES : 0u);
    }
}

// A restored body takes the saved body's place in the pairing order (its
// order number, the handle it had) and in its type list, and the step
// history its next step starts from: the centre of mass before its last
// move and the world inverse inertia as last worked out, which a pose set
// afresh would work out anew (a turn outside a move leaves it stale in the
// saved run). A version 39 record leaves the made body's as they are.
TEST_F(Tolva_PhysicalObjectRecordTest, TheBodysOrderAndStepHistoryComeBack)
{
    RecordingObject& rxSaved = Make(5450);
    Tolva_Physics_Object& rxSavedBody = *rxSaved.GetPhysicsObject();
    Tolva_Physics_BodyState& rxSavedState = rxSavedBody.GetInstance()->GetBodyState();
    rxSavedState.m_xPreviousCentreOfMass = Tolva_AVector3(0.5f, 1.75f, 3.25f);
    rxSavedState.m_xWorldInvInertiaTensor.row[1] = Tolva_AVector3(0.125f, 0.3f, -0.0625f);
    ASSERT_TRUE(rxSavedBody.SetRestoredOrderNumber(77));
    Tolva_Physics_RigidBodyInstance::PutRestoredBodiesInPlace();
    ASSERT_EQ(rxSavedBody.GetOrderNumber(), 77);
    Tolva_Vector_3 xPrevious;
    Tolva_Matrix_3x3 xInertia;
    rxSavedBody.GetStepHistory(xPrevious, xInertia);
    int const iPlace = rxSavedBody.GetListPlace();
    Tolva_Chunk_Memory_Stream xOut(1024u);
    rxSaved.WriteToChunkStream(xOut);

    RecordingObject& rxRestored = Make(5451);
    Tolva_Physics_Object& rxBody = *rxRestored.GetPhysicsObject();
    int const iOwnNumber = rxBody.GetOrderNumber();
    ASSERT_NE(iOwnNumber, 77);
    ASSERT_TRUE(Read(rxRestored, xOut));
    EXPECT_EQ(m_uEnd, xOut.GetPosition());
    // Until every body is in, the restored one saves the saved number and
    // the saved one keeps it.
    EXPECT_EQ(rxBody.GetOrderNumber(), 77);
    EXPECT_EQ(rxSavedBody.GetOrderNumber(), 77);
    EXPECT_EQ(rxBody.GetListPlace(), iPlace);
    Tolva_Vector_3 xRestoredPrevious;
    Tolva_Matrix_3x3 xRestoredInertia;
    rxBody.GetStepHistory(xRestoredPrevious, xRestoredInertia);
    EXPECT_EQ(xRestoredPrevious, xPrevious);
    EXPECT_EQ(xRestoredInertia, xInertia);
    // Taken up once every body is in: the saved body, which held 77, trades
    // (no two bodies share a number), and the restored one takes its place.
    Tolva_Physics_RigidBodyInstance::PutRestoredBodiesInPlace();
    EXPECT_EQ(rxBody.GetOrderNumber(), 77);
    EXPECT_EQ(rxBody.GetInstance()->GetOrderNumber(), 77);
    EXPECT_EQ(rxSavedBody.GetOrderNumber(), iOwnNumber);
    EXPECT_EQ(rxBody.GetListPlace(), iPlace);

    // A level's record names the content builder's order: the level's
    // post-load pass forgets it, and the body keeps the order it was made in.
    RecordingObject& rxLevels = Make(5460);
    int const iMadeNumber = rxLevels.GetPhysicsObject()->GetOrderNumber();
    Tolva_Chunk_Memory_Stream xAgain(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(rxLevels.ReadFromChunkStream(xAgain));
    ASSERT_EQ(rxLevels.GetPhysicsObject()->GetOrderNumber(), 77);
    rxLevels.PostLoadInitialise();
    Tolva_Physics_RigidBodyInstance::PutRestoredBodiesInPlace();
    EXPECT_EQ(rxLevels.GetPhysicsObject()->GetOrderNumber(), iMadeNumber);
    EXPECT_EQ(rxBody.GetOrderNumber(), 77);

    // A version 39 record, and one saved without a body (a level's, as the
    // content builder writes it: no order number), leave the made body's
    // number and the step history its pose gives it.
    for (unsigned int uVersion : {39u, 40u})
    {
        SCOPED_TRACE(uVersion);
        Fields f;
        f.uVersion = uVersion;
        f.bStepHistory = true;
        f.xPreviousCentre = Tolva_Vector_3(9.0f, 9.0f, 9.0f);
        f.xWorldInvInertia[0] = 5.0f;
        Tolva_Chunk_Memory_Stream xOld(1024u);
        Write(xOld, f);
        RecordingObject& rxOlder = Make(5452 + uVersion);
        int const iOlderNumber = rxOlder.GetPhysicsObject()->GetOrderNumber();
        ASSERT_TRUE(Read(rxOlder, xOld));
        EXPECT_EQ(m_uEnd, xOld.GetPosition());
        EXPECT_EQ(rxOlder.GetPhysicsObject()->GetOrderNumber(), iOlderNumber);
        rxOlder.GetPhysicsObject()->GetStepHistory(xRestoredPrevious, xRestoredInertia);
        EXPECT_NE(xRestoredPrevious, f.xPreviousCentre);
        EXPECT_NE(xRestoredInertia[0], 5.0f);
    }
}

// A body whose steps moved its centre of mass, its position worked out from
// it: the pose puts the centre back only to a unit in the last place, so the
// record carries the centre's offset from where the pose puts it. A body of
// the saved shape takes the saved centre to the bit, and again once its
// owner has set it up anew; a body of another shape takes the offset and
// saves it again as read; the position is the saved one.
TEST_F(Tolva_PhysicalObjectRecordTest, TheBodysCentreOfMassComesBackToTheBit)
{
    Tolva_Quat xTurn(0.1234567f, 0.7654321f, -0.2222222f, 0.5f);
    xTurn.Normalise();
    Tolva_Matrix_3x3 xOrientation;
    xTurn.ToMatrix(xOrientation);
    // A read body takes its object's collision object (here the default
    // one); a body given another shape by its game code is saved with it.
    Tolva_Collision_Box const xOtherShape{-0.3f, 0.3f, 0.13f, 1.77f, -0.41f, 0.37f};
    auto const MakeShaped = [&](unsigned int uGuid, Tolva_Collision_Box const* pxShape) -> RecordingObject& {
        RecordingObject& rxObject = Make(uGuid);
        if (pxShape)
            rxObject.GetPhysicsObject()->SetCollisionObject(pxShape, false);
        else
            rxObject.ResetCollisionObject();
        return rxObject;
    };
    for (Tolva_Collision_Box const* pxShape : {static_cast<Tolva_Collision_Box const*>(nullptr), &xOtherShape})
    {
        bool const bSameShape = pxShape == nullptr;
        SCOPED_TRACE(bSameShape ? "the read body's shape is the saved one's" : "another shape");
        // The saved body: its centre a few units in the last place from
        // where its position puts it, as a step leaves it.
        RecordingObject& rxSaved = MakeShaped(static_cast<unsigned int>(5470 + m_axObjects.size()), pxShape);
        Tolva_Physics_Object& rxSavedBody = *rxSaved.GetPhysicsObject();
        rxSaved.SetPosition(Tolva_Vector_3(131.3f, -27.17f, -419.1f));
        rxSaved.SetOrientation(xOrientation);
        Tolva_Physics_BodyState& rxState = rxSavedBody.GetInstance()->GetBodyState();
        rxState.m_xCentreOfMass.y = std::nextafter(std::nextafter(rxState.m_xCentreOfMass.y, 1e9f), 1e9f);
        Tolva_Vector_3 const xOffset = rxSavedBody.GetCentreOfMassOffset();
        ASSERT_NE(xOffset, Tolva_Vector_3()) << "a centre the position does not give back";
        EXPECT_LT(std::fabs(xOffset.y), 1e-5f);
        Tolva_Chunk_Memory_Stream xOut(1024u);
        rxSaved.WriteToChunkStream(xOut);

        RecordingObject& rxRestored = Make(static_cast<unsigned int>(5470 + m_axObjects.size()));
        Tolva_Physics_Object& rxBody = *rxRestored.GetPhysicsObject();
        Tolva_CommandConsole_TestSupport::ClearStore();
        ASSERT_TRUE(Read(rxRestored, xOut));
        EXPECT_EQ(m_uEnd, xOut.GetPosition());
        EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLines().empty());
        EXPECT_EQ(rxRestored.GetPosition(), rxSaved.GetPosition());
        EXPECT_EQ(rxBody.GetCentreOfMass() == rxSavedBody.GetCentreOfMass(), bSameShape);
        EXPECT_EQ(rxBody.GetCentreOfMassOffset(), xOffset);
        Tolva_Chunk_Memory_Stream xAgain(1024u);
        rxRestored.WriteToChunkStream(xAgain);
        EXPECT_EQ(xAgain.GetPosition(), xOut.GetPosition());
        EXPECT_EQ(std::memcmp(xAgain.GetBuffer(), xOut.GetBuffer(), xOut.GetPosition()), 0) << "written as read";
        if (!bSameShape)
            continue;
        // Its owner sets the body up anew (as an actor's handler does as the
        // actor finishes loading): the read centre once more, once.
        rxBody.SetCollisionObject(&xOtherShape, false);
        rxRestored.ResetCollisionObject();
        EXPECT_TRUE(rxRestored.TakeReadBodyAgain());
        EXPECT_EQ(rxBody.GetCentreOfMass(), rxSavedBody.GetCentreOfMass());
        EXPECT_FALSE(rxRestored.TakeReadBodyAgain());
    }

    // A version 42 record leaves the centre the pose gives; an offset past a
    // rounding (a damaged record) is said on the console and left.
    for (unsigned int uVersion : {42u, 43u})
    {
        SCOPED_TRACE(uVersion);
        Fields f;
        f.uVersion = uVersion;
        f.iOrderNumber = 3;
        f.iBodyType = Tolva_Physics_Object::TYPE_DYNAMIC;
        f.xCentreOffset = Tolva_Vector_3(0.0f, 0.5f, 0.0f);
        Tolva_Chunk_Memory_Stream xOld(1024u);
        Write(xOld, f);
        RecordingObject& rxOlder = MakeShaped(5480 + uVersion, nullptr);
        Tolva_CommandConsole_TestSupport::ClearStore();
        ASSERT_TRUE(Read(rxOlder, xOld));
        EXPECT_EQ(m_uEnd, xOld.GetPosition());
        EXPECT_EQ(rxOlder.GetPhysicsObject()->GetCentreOfMassOffset(), Tolva_Vector_3());
        EXPECT_FALSE(rxOlder.TakeReadBodyAgain() && uVersion == 42u);
        bool bLine = false;
        for (std::wstring const& rxLine : Tolva_CommandConsole_TestSupport::StoredLines())
            bLine = bLine || rxLine.find(L"off where its pose puts it") != std::wstring::npos;
        EXPECT_EQ(bLine, uVersion == 43u);
    }
}

// A body's type comes back with it, whatever type the load made the body
// with: a vehicle an idle run or its missing driver made static, an actor
// that stays externally controlled after it left its seat. The saved static
// body is asleep in the static list; a record without the type (version
// 40, or one saved without a body) leaves the made type.
TEST_F(Tolva_PhysicalObjectRecordTest, TheBodysTypeComesBack)
{
    using Body = Tolva_Physics_RigidBodyInstance;
    using Type = Tolva_Physics_Object::TOLVA_PHYSICS_OBJECT_TYPE;
    struct Case
    {
        char const* szWhat;
        Type eSaved;
        Type eMadeAs;
    };
    unsigned int uGuid = 5470;
    for (Case const& rxCase : {Case{"static, made an actor's", Tolva_Physics_Object::TYPE_STATIC, Tolva_Physics_Object::TYPE_ACTOR},
                               Case{"externally controlled, made an actor's", Tolva_Physics_Object::TYPE_EXTERNALLY_CONTROLLED,
                                    Tolva_Physics_Object::TYPE_ACTOR},
                               Case{"an actor's, made dynamic", Tolva_Physics_Object::TYPE_ACTOR, Tolva_Physics_Object::TYPE_DYNAMIC}})
    {
        SCOPED_TRACE(rxCase.szWhat);
        RecordingObject& rxSaved = Make(uGuid++, false);
        rxSaved.SetPhysicsObject(Tolva_Physics_Object::Create(rxCase.eMadeAs));
        rxSaved.GetPhysicsObject()->ChangeType(rxCase.eSaved);
        Tolva_Chunk_Memory_Stream xOut(1024u);
        rxSaved.WriteToChunkStream(xOut);

        RecordingObject& rxRestored = Make(uGuid++, false);
        rxRestored.SetPhysicsObject(Tolva_Physics_Object::Create(rxCase.eMadeAs));
        Tolva_Physics_Object& rxBody = *rxRestored.GetPhysicsObject();
        ASSERT_TRUE(Read(rxRestored, xOut));
        EXPECT_EQ(m_uEnd, xOut.GetPosition());
        EXPECT_EQ(rxBody.GetType(), rxCase.eSaved);
        uint32_t const uTypeBits = Body::uFLAG_STATIC | Body::uFLAG_EXTERNALLY_CONTROLLED | Body::uFLAG_ACTOR | Body::uFLAG_ASLEEP;
        EXPECT_EQ(rxBody.GetInstance()->GetFlags() & uTypeBits, rxSaved.GetPhysicsObject()->GetInstance()->GetFlags() & uTypeBits);
        Body const* pxList = rxCase.eSaved == Tolva_Physics_Object::TYPE_STATIC                      ? Body::GetStaticList()
                             : rxCase.eSaved == Tolva_Physics_Object::TYPE_EXTERNALLY_CONTROLLED ? Body::GetExternallyControlledList()
                                                                                                 : Body::GetDynamicList();
        bool bListed = false;
        for (; pxList && !bListed; pxList = pxList->GetNext())
            bListed = pxList == rxBody.GetInstance();
        EXPECT_TRUE(bListed) << "in the list of its type";
    }

    // Version 40 wrote no type (the 0 after its fields is not read); a
    // version 41 record saved without a body names none.
    for (unsigned int uVersion : {40u, 41u})
    {
        SCOPED_TRACE(uVersion);
        Fields f;
        f.uVersion = uVersion;
        f.iBodyType = -1;
        Tolva_Chunk_Memory_Stream xOld(1024u);
        Write(xOld, f);
        RecordingObject& rxOlder = Make(uGuid++);
        ASSERT_TRUE(Read(rxOlder, xOld));
        EXPECT_EQ(m_uEnd, xOld.GetPosition());
        EXPECT_EQ(rxOlder.GetPhysicsObject()->GetType(), Tolva_Physics_Object::TYPE_DYNAMIC);
    }
}

// A local player's server half keeps no body: the body its client half
// makes and moves is the one a save writes, and a record read into a server
// half without a body keeps that body's fields for the body the client half
// makes as the player is set up (once). A version 41 record of a bodiless
// half wrote nothing of a body.
class ClientHalfBodyObject final : public Tolva_ServerEntity_PhysicalObject
{
public:
    explicit ClientHalfBodyObject(unsigned int uGuid) : Tolva_ServerEntity_PhysicalObject(kusClassID, uGuid) {}
    Tolva_Physics_Object const* m_pxClientBody = nullptr;

protected:
    Tolva_Physics_Object const* GetBodyToSave() const override
    {
        Tolva_Physics_Object const* const pxOwn = Tolva_ServerEntity_PhysicalObject::GetBodyToSave();
        return pxOwn ? pxOwn : m_pxClientBody;
    }
};

TEST_F(Tolva_PhysicalObjectRecordTest, ABodyTheClientHalfHoldsIsSavedAndGivenToItsNewBody)
{
    using Body = Tolva_Physics_RigidBodyInstance;
    RecordingObject& rxClientHalf = Make(5470);
    Tolva_Physics_Object& rxClientBody = *rxClientHalf.GetPhysicsObject();
    uint32_t const uContacts = Body::uFLAG_IN_CONTACT_WITH_FLOOR | Body::uFLAG_SUPPORTED | Body::uFLAG_HAS_HIT_SOMETHING;
    ASSERT_TRUE(rxClientBody.SetContactFlags(uContacts));
    rxClientBody.SetStillness(0.25f, false);
    Tolva_Physics_BodyState& rxClientState = rxClientBody.GetInstance()->GetBodyState();
    rxClientState.m_xPreviousCentreOfMass = Tolva_AVector3(4.5f, 0.75f, -2.25f);
    ASSERT_TRUE(rxClientBody.SetRestoredOrderNumber(91));
    Body::PutRestoredBodiesInPlace();
    Tolva_Vector_3 xPrevious;
    Tolva_Matrix_3x3 xInertia;
    rxClientBody.GetStepHistory(xPrevious, xInertia);
    int const iPlace = rxClientBody.GetListPlace();

    ClientHalfBodyObject xServerHalf(5471);
    xServerHalf.m_pxClientBody = &rxClientBody;
    Tolva_Chunk_Memory_Stream xOut(1024u);
    xServerHalf.WriteToChunkStream(xOut);

    RecordingObject& rxRead = Make(5472, false);
    ASSERT_TRUE(Read(rxRead, xOut));
    EXPECT_EQ(m_uEnd, xOut.GetPosition());
    ASSERT_TRUE(rxRead.HasSavedBodyForClientHalf());
    RecordingObject& rxNewHalf = Make(5473);
    Tolva_Physics_Object& rxNewBody = *rxNewHalf.GetPhysicsObject();
    ASSERT_NE(rxNewBody.GetOrderNumber(), 91);
    ASSERT_TRUE(rxRead.GiveSavedBodyTo(rxNewBody));
    EXPECT_FALSE(rxRead.GiveSavedBodyTo(rxNewBody)) << "given once";
    EXPECT_FALSE(rxRead.HasSavedBodyForClientHalf());
    EXPECT_EQ(rxNewBody.GetContactFlags(), uContacts);
    float fStillTime = 0.0f;
    bool bStill = true;
    rxNewBody.GetStillness(fStillTime, bStill);
    EXPECT_EQ(fStillTime, 0.25f);
    EXPECT_FALSE(bStill);
    Tolva_Vector_3 xNewPrevious;
    Tolva_Matrix_3x3 xNewInertia;
    rxNewBody.GetStepHistory(xNewPrevious, xNewInertia);
    EXPECT_EQ(xNewPrevious, xPrevious);
    EXPECT_EQ(xNewInertia, xInertia);
    Body::PutRestoredBodiesInPlace();
    EXPECT_EQ(rxNewBody.GetOrderNumber(), 91);
    EXPECT_EQ(rxNewBody.GetListPlace(), iPlace);

    // A server half that holds a body meanwhile (one made with the actor,
    // which goes as it becomes a player) keeps them for its client half too:
    // they are not its body's.
    RecordingObject& rxOwn = Make(5475);
    ASSERT_TRUE(Read(rxOwn, xOut));
    EXPECT_TRUE(rxOwn.HasSavedBodyForClientHalf());
    EXPECT_EQ(rxOwn.GetPhysicsObject()->GetContactFlags(), 0u);
    EXPECT_NE(rxOwn.GetPhysicsObject()->GetOrderNumber(), 91);

    // A version 41 record of the same object wrote its fields as no body's,
    // and keeps nothing; nor does one saved with no body anywhere.
    Fields xOlder;
    xOlder.iBodyType = Tolva_Physics_Object::TYPE_ACTOR;
    Tolva_Chunk_Memory_Stream xOld(1024u);
    Write(xOld, xOlder);
    RecordingObject& rxOlder = Make(5474, false);
    ASSERT_TRUE(Read(rxOlder, xOld));
    EXPECT_EQ(m_uEnd, xOld.GetPosition());
    EXPECT_FALSE(rxOlder.HasSavedBodyForClientHalf());
    xServerHalf.m_pxClientBody = nullptr;
    Tolva_Chunk_Memory_Stream xNone(1024u);
    xServerHalf.WriteToChunkStream(xNone);
    RecordingObject& rxNone = Make(5476, false);
    ASSERT_TRUE(Read(rxNone, xNone));
    EXPECT_FALSE(rxNone.HasSavedBodyForClientHalf());
    EXPECT_FALSE(rxNone.GiveSavedBodyTo(rxNewBody));
}

// An actor's body holds its orientation (its own stays upright); a scene
// that takes it over makes it externally controlled, and a checkpoint then
// saves that type. Read into a body made anew with the saved type, the
// record's axis constraint keeps the held orientation held: without it the
// body itself would turn (about its origin, moving its centre of mass).
TEST_F(Tolva_PhysicalObjectRecordTest, AHeldOrientationStaysHeldInABodyMadeAnew)
{
    Tolva_Matrix_3x3 xFacing;
    Tolva_Quat(0.0f, 0.70710677f, 0.0f, 0.70710677f).ToMatrix(xFacing);
    RecordingObject& rxSaved = Make(5440, false);
    rxSaved.SetPhysicsObject(Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_ACTOR));
    Tolva_Physics_Object& rxSavedBody = *rxSaved.GetPhysicsObject();
    rxSaved.SetOrientation(xFacing);
    rxSavedBody.ChangeType(Tolva_Physics_Object::TYPE_EXTERNALLY_CONTROLLED);
    ASSERT_EQ(rxSavedBody.GetAxisConstraint(), Tolva_Physics_Object::AXIS_CONSTRAINT_NO_ROTATION);
    Tolva_AMatrix3x3 const xUpright = rxSavedBody.GetInstance()->GetBodyState().m_xOrientation;
    Tolva_Chunk_Memory_Stream xOut(1024u);
    rxSaved.WriteToChunkStream(xOut);

    struct Case
    {
        char const* szWhat;
        Tolva_Physics_Object::TOLVA_PHYSICS_OBJECT_TYPE eMadeAs;
    };
    for (Case const& rxCase : {Case{"made externally controlled", Tolva_Physics_Object::TYPE_EXTERNALLY_CONTROLLED},
                               Case{"made dynamic", Tolva_Physics_Object::TYPE_DYNAMIC}})
    {
        SCOPED_TRACE(rxCase.szWhat);
        RecordingObject& rxRestored = Make(static_cast<unsigned int>(5441 + m_axObjects.size()), false);
        rxRestored.SetPhysicsObject(Tolva_Physics_Object::Create(rxCase.eMadeAs));
        Tolva_Physics_Object& rxBody = *rxRestored.GetPhysicsObject();
        ASSERT_TRUE(Read(rxRestored, xOut));
        EXPECT_EQ(m_uEnd, xOut.GetPosition());
        EXPECT_EQ(rxBody.GetAxisConstraint(), Tolva_Physics_Object::AXIS_CONSTRAINT_NO_ROTATION);
        EXPECT_EQ(rxRestored.GetOrientation(), xFacing);
        Tolva_Physics_BodyState const& rxState = rxBody.GetInstance()->GetBodyState();
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(rxState.m_xOrientation.row[i].x, xUpright.row[i].x);
            EXPECT_EQ(rxState.m_xOrientation.row[i].y, xUpright.row[i].y);
            EXPECT_EQ(rxState.m_xOrientation.row[i].z, xUpright.row[i].z);
        }
        EXPECT_EQ(rxBody.GetPosition(), rxSavedBody.GetPosition());
    }

    // A version-36 record leaves the body's constraint as it was made.
    Fields f;
    f.uVersion = 36;
    f.xOrientation = Tolva_Quat(xFacing);
    Tolva_Chunk_Memory_Stream xOld(1024u);
    Write(xOld, f);
    RecordingObject& rxOld = Make(5450, false);
    rxOld.SetPhysicsObject(Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_ACTOR));
    ASSERT_TRUE(Read(rxOld, xOld));
    EXPECT_EQ(rxOld.GetPhysicsObject()->GetAxisConstraint(), Tolva_Physics_Object::AXIS_CONSTRAINT_NO_ROTATION);
}

TEST_F(Tolva_PhysicalObjectRecordTest, AnObjectWhoseBrainRunsAnUnloadedTreeIsRefused)
{
    // A brain running a loop over idle, written while its tree is held.
    constexpr unsigned int kuTree = 0x7EE0u;
    Kovo_BehaviourTree_System::Initialise();
    auto* pxLoop = new Kovo_BehaviourParams_BTD_Loop();
    pxLoop->LinkChild(new Kovo_BehaviourParams_BTA_Idle());
    auto* pxTree = new Kovo_BehaviourTree(kuTree);
    pxTree->AdoptNodes(pxLoop);
    ASSERT_TRUE(Kovo_BehaviourTree_System::AddBT(pxTree));
    Tolva_Chunk_Memory_Stream xOut(1024u);
    WriteObjectRunning(kuTree, 5600, xOut);
    // With the tree held the record reads; without it (its record refused,
    // or never loaded) the object is refused with a line naming the tree.
    EXPECT_TRUE(Read(Make(5601), xOut));
    Kovo_BehaviourTree_System::Shutdown();
    Kovo_BehaviourTree_System::Initialise();
    EXPECT_TRUE(RefusedWith(5602, xOut, L"runs tree 00007ee0, which is not loaded"));
    Kovo_BehaviourTree_System::Shutdown();
}

TEST_F(Tolva_PhysicalObjectRecordTest, AnObjectWhoseTreeJoinsAnIncompleteGamesceneIsRefused)
{
    // A brain whose tree uses gamescene node 7100, whose own tree plays
    // template 0x5A5A.
    constexpr unsigned int kuTree = 0x7EE1u, kuNodeTree = 0x7EE2u, kuTemplate = 0x5A5Au, kuNode = 7100u;
    auto const AddTree = [](unsigned int uHash, Kovo_BehaviourParams* pxRoot) {
        auto* pxTree = new Kovo_BehaviourTree(uHash);
        pxTree->AdoptNodes(pxRoot);
        return Kovo_BehaviourTree_System::AddBT(pxTree);
    };
    auto const AddUseTree = [&] {
        auto* pxUse = new Kovo_BehaviourParams_BTA_UseGS2();
        pxUse->m_xNode = Kovo_MetaValue(Tolva_Any_Type(Tolva_GuidAndUserData{kuNode, 80}), Kovo_MetaValue::kuLiteral);
        return AddTree(kuTree, pxUse);
    };
    Kovo_BehaviourTree_System::Initialise();
    Kovo_Gamescene_AnimTemplate_System::Initialise();
    ASSERT_TRUE(AddUseTree());
    auto* pxPlay = new Kovo_BehaviourParams_GS2Node();
    pxPlay->m_uAnimTemplate = kuTemplate;
    ASSERT_TRUE(AddTree(kuNodeTree, pxPlay));
    auto* pxTemplate = new Kovo_Gamescene_AnimTemplate(Kovo_Gamescene_AnimTemplate::kuTypePlain);
    pxTemplate->Test_SetID(kuTemplate);
    ASSERT_TRUE(Kovo_Gamescene_AnimTemplate_System::AddAnimTemplate(pxTemplate));
    auto pxNode = std::make_unique<Tolva_ServerNode_GS2Node>(Tolva_ServerNode_GS2Node::kusClassID, kuNode);
    pxNode->SetTreeHash(kuNodeTree);
    Tolva_Chunk_Memory_Stream xOut(1024u);
    WriteObjectRunning(kuTree, 5700, xOut);
    EXPECT_TRUE(Read(Make(5701), xOut)) << "the node, its tree and its template are loaded";

    // Each missing piece refuses the object with a line naming it: the
    // template (its "KVAT" record refused), the node's tree, the node.
    Kovo_Gamescene_AnimTemplate_System::Shutdown();
    Kovo_Gamescene_AnimTemplate_System::Initialise();
    EXPECT_TRUE(RefusedWith(5702, xOut, L"uses gamescene node 7100, whose template 00005a5a is not loaded; the object is not placed"));
    Kovo_BehaviourTree_System::Shutdown();
    Kovo_BehaviourTree_System::Initialise();
    ASSERT_TRUE(AddUseTree());
    EXPECT_TRUE(RefusedWith(5703, xOut, L"uses gamescene node 7100, whose tree 00007ee2 is not loaded; the object is not placed"));
    pxNode.reset();
    EXPECT_TRUE(RefusedWith(5704, xOut, L"uses gamescene node 7100, which is not loaded; the object is not placed"));
    // A saved game's block lists its entities in the running level's order,
    // so the node may come after the object: read from a save buffer, the
    // object is placed (the level's order, nodes first, is not promised).
    Tolva_LoadAndSave::s_bLoadingFromBuffer = true;
    EXPECT_TRUE(Read(Make(5705), xOut));
    Tolva_LoadAndSave::s_bLoadingFromBuffer = false;
    Kovo_Gamescene_AnimTemplate_System::Shutdown();
    Kovo_BehaviourTree_System::Shutdown();
}

// A trigger event whose block adds an attachment: the record reads only
// when the attachment's blueprint and the container it carries are loaded;
// otherwise the object is refused with a line naming what is missing.
TEST_F(Tolva_PhysicalObjectRecordTest, AnObjectWhoseAttachmentIsNotLoadedIsRefused)
{
    using Manager = Tolva_PhysicalObject_AttachmentManager;
    constexpr unsigned int kuKit = 0xB1B1u, kuContainer = 0xC1C1u;
    Tolva_StaticMessage_System::s_xHandler.SetupStorageSpace(1);
    Tolva_StaticMessage xAdd;
    xAdd.m_usMessageID = Manager::kusMsgCreate;
    xAdd.m_uTargetGuid = 5700;
    Tolva_Msg_Attachment_Create const xPayload{{kuKit}, 0, kuKit};
    xAdd.AllocateMessageData(sizeof xPayload, true);
    std::memcpy(xAdd.GetData(), &xPayload, sizeof xPayload);
    Tolva_StaticMessage_System::s_xHandler.GetMessageBlock(0)->AddMessage(xAdd);
    RecordingObject& rxSource = Make(5700);
    PO::TriggerEvent xEvent;
    xEvent.uID = 0x0E0Eu;
    xEvent.xBlock.SetIndex(0);
    rxSource.SetTriggerEvents(1, &xEvent);
    Tolva_Chunk_Memory_Stream xOut(1024u);
    rxSource.WriteToChunkStream(xOut);

    auto const Reported = [](wchar_t const* pszText) {
        bool bFound = false;
        for (std::wstring const& rxLine : Tolva_CommandConsole_TestSupport::StoredLines())
            bFound = bFound || rxLine.find(pszText) != std::wstring::npos;
        return bFound;
    };
    Tolva_CommandConsole_TestSupport::ClearStore();
    EXPECT_FALSE(Read(Make(5701), xOut));
    EXPECT_TRUE(Reported(L"adds attachment 0000b1b1, whose blueprint is not loaded"));

    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(Manager::kuBlueprintTypeHash);
    auto* const pxKit = new Tolva_Blueprint();
    pxKit->SetHashIDs(kuKit, 0);
    Tolva_Value xContainer;
    xContainer.SetValue(kuContainer);
    pxKit->AddParameter(Tolva_GetHashID("Container"), xContainer);
    pxType->GetBlueprints().AllocateBuckets(4);
    pxType->GetBlueprints().Insert(kuKit, pxKit);
    Tolva_CommandConsole_TestSupport::ClearStore();
    EXPECT_FALSE(Read(Make(5702), xOut));
    EXPECT_TRUE(Reported(L"its attachment 0000b1b1 carries container 0000c1c1, which is not loaded"));

    // Definitions are filed as a level's "CONA" chunks file them.
    auto const File = [](Tolva_Container* pxPart, unsigned int uClassification, unsigned int uHash) {
        pxPart->SetClassification(uClassification);
        pxPart->SetContainerHash(uHash);
        return Tolva_Container_System::AddContainer(pxPart);
    };
    auto* const pxDefinition = new Tolva_Container_Collection;
    ASSERT_TRUE(File(pxDefinition, Tolva_ContainerClass::kuCollection, kuContainer));
    // The container's parts are looked for down through its children and
    // what an attachment carries: the first one missing refuses the object.
    constexpr unsigned int kuHanger = 0xA1A1u, kuMesh = 0xD1D1u;
    pxDefinition->GetChildren() = {0u, kuHanger};
    Tolva_CommandConsole_TestSupport::ClearStore();
    EXPECT_FALSE(Read(Make(5704), xOut));
    EXPECT_TRUE(Reported(L"its attachment 0000b1b1 carries container 0000c1c1, whose part 0000a1a1 is not loaded; the object is not placed"));
    auto* const pxHanger = new Tolva_Container_Attachment;
    pxHanger->SetChildHash(kuMesh);
    ASSERT_TRUE(File(pxHanger, Tolva_ContainerClass::kuAttachment, kuHanger));
    Tolva_CommandConsole_TestSupport::ClearStore();
    EXPECT_FALSE(Read(Make(5705), xOut));
    EXPECT_TRUE(Reported(L"carries container 0000c1c1, whose part 0000d1d1 is not loaded"));
    // The carried part itself (any kind will do: a leaf).
    ASSERT_TRUE(File(new Tolva_Container_Collection, Tolva_ContainerClass::kuCollection, kuMesh));
    RecordingObject& rxRead = Make(5703);
    EXPECT_TRUE(Read(rxRead, xOut));
    EXPECT_EQ(rxRead.GetNumTriggerEvents(), 1);
    // A collection that lists itself ends the walk instead of recursing on.
    pxDefinition->GetChildren().push_back(kuContainer);
    EXPECT_TRUE(Read(Make(5706), xOut));
    // Listed many times (with the shared hanger), each part is still looked
    // at once: walking every path through the loops would never end.
    for (unsigned int u = 0; u < 8; ++u)
        pxDefinition->GetChildren().insert(pxDefinition->GetChildren().end(), {kuContainer, kuHanger});
    EXPECT_TRUE(Read(Make(5707), xOut));
    Tolva_Container_System::Reset();
    Tolva_Blueprint_System::DestroyType(Manager::kuBlueprintTypeHash);
}

TEST_F(Tolva_PhysicalObjectRecordTest, DamagedRecordsAreRefused)
{
    Fields f;
    Tolva_Chunk_Memory_Stream xGood(512u);
    Write(xGood, f);
    // Cut short anywhere after the server record.
    for (unsigned int uCut : {1u, 5u, 20u, 60u})
    {
        RecordingObject& rxObject = Make(static_cast<unsigned int>(5500 + uCut));
        EXPECT_FALSE(Read(rxObject, xGood, uCut)) << uCut;
    }
    struct Case
    {
        char const* szName;
        Fields xFields;
    };
    std::vector<Case> axCases;
    axCases.push_back({"non-finite position", Fields()});
    axCases.back().xFields.xPosition.x = INFINITY;
    axCases.push_back({"non-finite velocity", Fields()});
    axCases.back().xFields.xVelocity.y = NAN;
    axCases.push_back({"non-finite step velocity", Fields()});
    axCases.back().xFields.bStepVelocities = true;
    axCases.back().xFields.xStepAngular.z = NAN;
    axCases.push_back({"negative still time", Fields()});
    axCases.back().xFields.fStillTime = -1.0f;
    axCases.push_back({"axis constraint past the last", Fields()});
    axCases.back().xFields.iAxis = 4;
    axCases.push_back({"negative axis constraint", Fields()});
    axCases.back().xFields.iAxis = -1;
    axCases.push_back({"contact flags outside the contact bits", Fields()});
    axCases.back().xFields.uContactFlags = Tolva_Physics_Object::kuContactFlags | 0x2u;
    axCases.push_back({"ignore settings outside the ignore bits", Fields()});
    axCases.back().xFields.uIgnoreSettings = Tolva_Physics_Object::kuIgnoreSettings | Tolva_Physics_RigidBodyInstance::uFLAG_IGNORE;
    axCases.push_back({"order number below -1", Fields()});
    axCases.back().xFields.iOrderNumber = -2;
    axCases.push_back({"list place past the last", Fields()});
    axCases.back().xFields.iListPlace = Tolva_Physics_RigidBodyInstance::iMAX_ORDER_NUMBER + 1;
    axCases.push_back({"non-finite previous centre", Fields()});
    axCases.back().xFields.bStepHistory = true;
    axCases.back().xFields.xPreviousCentre.y = NAN;
    axCases.push_back({"non-finite world inverse inertia", Fields()});
    axCases.back().xFields.bStepHistory = true;
    axCases.back().xFields.xWorldInvInertia[4] = INFINITY;
    axCases.push_back({"body type past the last", Fields()});
    axCases.back().xFields.iBodyType = Tolva_Physics_Object::TYPE_EXTERNALLY_CONTROLLED + 1;
    axCases.push_back({"body type below -1", Fields()});
    axCases.back().xFields.iBodyType = -2;
    axCases.push_back({"client half's body without a type", Fields()});
    axCases.back().xFields.uVersion = 42;
    axCases.back().xFields.bClientHalfBody = true;
    axCases.push_back({"non-finite centre of mass offset", Fields()});
    axCases.back().xFields.uVersion = 43;
    axCases.back().xFields.xCentreOffset.z = NAN;
    axCases.push_back({"trigger count past the bytes", Fields()});
    axCases.back().xFields.iTriggerEvents = 0; // patched below
    for (Case& rxCase : axCases)
    {
        Tolva_Chunk_Memory_Stream xOut(512u);
        Write(xOut, rxCase.xFields);
        if (std::string(rxCase.szName) == "trigger count past the bytes")
        {
            // The trigger count sits 4 + 4 + 1 + 1 + 4 bytes before the
            // waypoint's end, which the 36 + 24 + 4 + 1 bytes of version 36,
            // the 4 of versions 37, 38 and 39 each, the 4 + 4 + 12 + 36 of
            // version 40 and the 4 of version 41 follow.
            int const iHuge = 0x10000000;
            std::memcpy(xOut.GetBuffer() + xOut.GetPosition() - 14 - 77 - 56 - 4, &iHuge, 4);
        }
        RecordingObject& rxObject = Make(static_cast<unsigned int>(5600 + m_axObjects.size()));
        EXPECT_FALSE(Read(rxObject, xOut)) << rxCase.szName;
    }
    // A version newer than known is not read.
    Fields xNewer;
    xNewer.uVersion = PO::kuRecordVersion + 1;
    Tolva_Chunk_Memory_Stream xOut(512u);
    Write(xOut, xNewer);
    RecordingObject& rxObject = Make(5700);
    EXPECT_FALSE(Read(rxObject, xOut));
    EXPECT_EQ(m_uEnd, 4u);
}

// -------------------------------------------------------------------------
// Client update 168.

TEST_F(Tolva_ServerEntity_PhysicalObjectTest, ClientUpdatePayloadAndChangeRules)
{
    EXPECT_FALSE(Tolva_Message_PhysicalObject_ClientUpdate::RegisterFields(167, 2));
    EXPECT_EQ(Tolva_NetMsg::FindNetMsgObject(167, 2), nullptr);
    ASSERT_TRUE(Tolva_Message_PhysicalObject_ClientUpdate::RegisterFields(168, 2));
    Tolva_NetMsg const* pxType = Tolva_NetMsg::FindNetMsgObject(168, 2);
    ASSERT_NE(pxType, nullptr);
    EXPECT_EQ(pxType->GetNumFields(), 20u) << "15 rows, the skins six fields";
    EXPECT_EQ(pxType->GetRecordSize(), 92u);

    RecordingObject& rxObject = Make(5800);
    Tolva_Message_PhysicalObject_ClientUpdate xUpdate;
    struct ChangeAnim
    {
        unsigned int auWords[8];
    } xAnim{{0u, 0u, 0x30000u, 0u, 0u, 0u, 0u, 0u}};
    rxObject.ChangeAnim(&xAnim, sizeof xAnim);
    xUpdate.FillPhysical(&rxObject);
    EXPECT_EQ(xUpdate.iAnimFlags, 0) << "no animation: no flags";
    EXPECT_EQ(xUpdate.uParentGuid, 999u);
    EXPECT_EQ(xUpdate.sTextureAnimSpeed, 100);

    auto const Changed = [pxType](unsigned int uField, auto xOld, auto xNew) {
        unsigned char aucOld[sizeof xOld], aucNew[sizeof xNew];
        std::memcpy(aucOld, &xOld, sizeof xOld);
        std::memcpy(aucNew, &xNew, sizeof xNew);
        return pxType->GetField(uField).HasChanged(aucNew, aucOld, false);
    };
    unsigned int const uSkins = 6;
    EXPECT_TRUE(Changed(2, 254.5f, 255.0f)) << "the end of the health range";
    EXPECT_TRUE(Changed(3, 1u, 2u)) << "a skin";
    EXPECT_FALSE(Changed(3 + uSkins + 2, 1.0f, 2.0f)) << "the animation time never by itself";
    EXPECT_FALSE(Changed(2, 100.0f, 100.5f));
    EXPECT_TRUE(Changed(2, 100.0f, 101.5f));
    EXPECT_FALSE(Changed(1, Tolva_Vector_3(1.0f, 1.0f, 1.0f), Tolva_Vector_3(1.05f, 1.0f, 1.0f)));
    EXPECT_TRUE(Changed(1, Tolva_Vector_3(1.0f, 1.0f, 1.0f), Tolva_Vector_3(1.1f, 1.0f, 1.0f)));
    Tolva_NetMsg::UnregisterAll();
}

} // namespace tolva_serverentity_physicalobject_test
