// The rescue's paired sequences reach the two soldiers' client halves: the
// carry on both, each naming the other, the revive on the rescuer, the
// layers' answers and the cancel of both sequences.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_AnimLayer_SequenceData.h"
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_Animation_Layer_SequenceManager.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Rescue_Neighbours.h"
#include "Tests/Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_SequenceRecordingActor.h"
#include "Tests/Tolva/Independent/Animation/Tolva_Animation_Layer_HandlerTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tests/Tolva/Independent/Physics/Tolva_TestPhysicsWorld.h"
#include "Tolva/Independent/Animation/Tolva_AnimLayer_Messages.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ZT_Rescue_Neighbours_Sequences_Test_Local
{
constexpr unsigned int kuSeqRescuer = 18971;
constexpr unsigned int kuSeqWounded = 18972;
constexpr unsigned int kuCarry = 0x924B824Fu;
constexpr unsigned int kuRevive = 0x80020F63u;

// A soldier's client half with a layer handler that keeps the sequences it
// is asked to start.
using SequenceSoldier = ZT_SequenceRecordingActor;

class ZT_RescueSequences : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::SetUp();
        ZT_Rescue_Neighbours::Install(nullptr);
        Tolva_Animation_Layer_System::s_pfnProjectCreateSequenceData = &ZT_Animation_Layer_SequenceManager::CreateSequenceData;
        m_pxRescuer = std::make_unique<SequenceSoldier>(kuSeqRescuer, Tolva_Vector_3(1.0f, 0.0f, 0.0f));
        m_pxWounded = std::make_unique<SequenceSoldier>(kuSeqWounded, Tolva_Vector_3(2.0f, 0.0f, 3.0f));
    }
    void TearDown() override
    {
        m_pxRescuer.reset();
        m_pxWounded.reset();
        Tolva_Animation_Layer_System::s_pfnProjectCreateSequenceData = nullptr;
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::TearDown();
    }
    static ZT_AnimLayer_SequenceData_CarryBody const* Carry(SequenceSoldier const& rxSoldier, size_t uIndex)
    {
        return uIndex < rxSoldier.m_axStarts.size()
                   ? dynamic_cast<ZT_AnimLayer_SequenceData_CarryBody const*>(rxSoldier.m_axStarts[uIndex].pxData.get())
                   : nullptr;
    }

    std::unique_ptr<SequenceSoldier> m_pxRescuer;
    std::unique_ptr<SequenceSoldier> m_pxWounded;
};

void ExpectNear(Tolva_Vector_3 const& rxGot, Tolva_Vector_3 const& rxWant)
{
    EXPECT_NEAR(rxGot.x, rxWant.x, 1e-5f);
    EXPECT_NEAR(rxGot.y, rxWant.y, 1e-5f);
    EXPECT_NEAR(rxGot.z, rxWant.z, 1e-5f);
}

// The pick-up and the drop start the carry on both soldiers, each naming
// the other as partner and body: the pick-up brings the rescuer to his place
// and lifts the casualty where he lies, the drop leaves the rescuer where he
// stands and puts the casualty at his place. The side travels with both.
TEST_F(ZT_RescueSequences, TheCarryStartsOnBothSoldiersEachNamingTheOther)
{
    ZT_Rescue_Neighbours& rxWorld = ZT_Rescue_Neighbours::Get();
    ZT_Rescue_Neighbours::Placement xRescuerAt;
    xRescuerAt.xPosition = Tolva_Vector_3(2.7f, 0.0f, 3.0f);
    xRescuerAt.xDirection = Tolva_Vector_3(-2.0f, 0.0f, 0.0f);
    xRescuerAt.iSide = 1;
    rxWorld.StartPickup(kuSeqRescuer, kuSeqWounded, xRescuerAt);
    ZT_Rescue_Neighbours::Placement xBodyAt;
    xBodyAt.xPosition = Tolva_Vector_3(1.4f, 0.0f, 0.5f);
    xBodyAt.xDirection = Tolva_Vector_3(0.0f, 0.0f, -1.0f);
    xBodyAt.iSide = 2;
    rxWorld.StartDrop(kuSeqRescuer, kuSeqWounded, xBodyAt);

    struct Case
    {
        char const* szName;
        SequenceSoldier const* pxSoldier;
        size_t uIndex;
        unsigned int uPartner;
        Tolva_Vector_3 xAt, xDirection;
        bool bRight;
        int iCarry;
    };
    Case const axCases[] = {
        {"the rescuer's pick-up", m_pxRescuer.get(), 0, kuSeqWounded, xRescuerAt.xPosition, Tolva_Vector_3(-1.0f, 0.0f, 0.0f), true, 2},
        {"the casualty's pick-up", m_pxWounded.get(), 0, kuSeqRescuer, Tolva_Vector_3(2.0f, 0.0f, 3.0f), Tolva_Vector_3(0.0f, 0.0f, 1.0f), true, 2},
        {"the rescuer's drop", m_pxRescuer.get(), 1, kuSeqWounded, Tolva_Vector_3(1.0f, 0.0f, 0.0f), Tolva_Vector_3(0.0f, 0.0f, 1.0f), false, 3},
        {"the casualty's drop", m_pxWounded.get(), 1, kuSeqRescuer, xBodyAt.xPosition, xBodyAt.xDirection, false, 3},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        ASSERT_EQ(rxCase.pxSoldier->m_axStarts.size(), 2u);
        EXPECT_EQ(rxCase.pxSoldier->m_axStarts[rxCase.uIndex].uSequence, kuCarry);
        EXPECT_EQ(rxCase.pxSoldier->m_axStarts[rxCase.uIndex].uTarget, rxCase.uPartner);
        ZT_AnimLayer_SequenceData_CarryBody const* const pxCarry = Carry(*rxCase.pxSoldier, rxCase.uIndex);
        ASSERT_NE(pxCarry, nullptr) << "a body-carrying record";
        EXPECT_EQ(pxCarry->m_uBodyGuid, rxCase.uPartner);
        EXPECT_TRUE(pxCarry->m_abFlags[0]) << "a rescue";
        EXPECT_EQ(pxCarry->m_abFlags[4], rxCase.bRight);
        EXPECT_EQ(pxCarry->m_iCarryValue, rxCase.iCarry);
        ExpectNear(pxCarry->m_xPosition, rxCase.xAt);
        ExpectNear(pxCarry->m_xDirection, rxCase.xDirection);
    }

    // Either soldier missing: nothing starts.
    m_pxRescuer->m_axStarts.clear();
    m_pxWounded->m_axStarts.clear();
    rxWorld.StartPickup(kuSeqRescuer, 18999, xRescuerAt);
    rxWorld.StartDrop(18999, kuSeqWounded, xBodyAt);
    rxWorld.StartPickup(ZT_Rescue_Neighbours::kuNoGuid, kuSeqWounded, xRescuerAt);
    EXPECT_TRUE(m_pxRescuer->m_axStarts.empty());
    EXPECT_TRUE(m_pxWounded->m_axStarts.empty());
}

TEST_F(ZT_RescueSequences, TheReviveStartsOnTheRescuerWithItsInteractionRecord)
{
    ZT_Rescue_Neighbours::Placement xAt;
    xAt.xPosition = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
    xAt.xDirection = Tolva_Vector_3(0.0f, 0.0f, 3.0f);
    ZT_Rescue_Neighbours::Get().StartRevive(kuSeqRescuer, xAt);
    ZT_Rescue_Neighbours::Get().StartRevive(18999, xAt);
    ASSERT_EQ(m_pxRescuer->m_axStarts.size(), 1u);
    EXPECT_TRUE(m_pxWounded->m_axStarts.empty());
    EXPECT_EQ(m_pxRescuer->m_axStarts[0].uSequence, kuRevive);
    auto const* const pxRevive = dynamic_cast<ZT_AnimLayer_SequenceData_ObjectInteract const*>(m_pxRescuer->m_axStarts[0].pxData.get());
    ASSERT_NE(pxRevive, nullptr);
    EXPECT_EQ(pxRevive->m_uContextMoveBlueprint, ZT_Actor_MoveTestsHandler::kuSequenceAIResuscitate);
    ExpectNear(pxRevive->m_xPosition, xAt.xPosition);
    ExpectNear(pxRevive->m_xDirection, Tolva_Vector_3(0.0f, 0.0f, 1.0f));
}

// The layers' answers: the carry playing only at a state of its own
// sequence, any sequence counting for the AI, the pose the actor's own
// without a running manager; the cancel lets the carry and the revive go
// and leaves any other sequence alone.
TEST_F(ZT_RescueSequences, TheLayersShowTheCarryAndTheCancelLetsOnlyTheRescuesSequencesGo)
{
    ZT_Rescue_Neighbours& rxWorld = ZT_Rescue_Neighbours::Get();
    struct Case
    {
        unsigned int uSequence;
        uint16_t uState;
        bool bCarry, bAI, bCancelled;
    } const axCases[] = {
        {kuCarry, 1, true, true, true},
        {kuCarry, 0xFFFF, false, true, true},
        {kuRevive, 0xFFFF, false, true, true},
        {0xABCDu, 0xFFFF, false, true, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << rxCase.uSequence << " " << rxCase.uState);
        Tolva_Animation_Layer_HandlerTestAccess::SetSequence(m_pxRescuer->m_xLayers, rxCase.uSequence, rxCase.uState);
        ZT_Rescue_Neighbours::Sequences xSequences;
        rxWorld.GetSequences(kuSeqRescuer, xSequences);
        EXPECT_EQ(xSequences.bCarryPlaying, rxCase.bCarry);
        EXPECT_EQ(xSequences.bAISequence, rxCase.bAI);
        EXPECT_FALSE(xSequences.bAttachEvent || xSequences.bReleaseEvent) << "no animation raises a flag";
        ExpectNear(xSequences.xPosition, Tolva_Vector_3(1.0f, 0.0f, 0.0f));
        ExpectNear(xSequences.xForward, Tolva_Vector_3(0.0f, 0.0f, 1.0f));
        if (rxCase.uState == 0xFFFF)
        {
            rxWorld.CancelSequences(kuSeqRescuer);
            EXPECT_EQ(m_pxRescuer->IsSequenceActive(), !rxCase.bCancelled);
        }
    }
    ZT_Rescue_Neighbours::Sequences xNobody;
    rxWorld.GetSequences(18999, xNobody);
    EXPECT_FALSE(xNobody.bCarryPlaying || xNobody.bAISequence);
    rxWorld.CancelSequences(18999);
}

// During a rescue the two soldiers' bodies leave each other out by their
// rigid-body instance handles: the two do not collide, a third body still
// meets both; the end of the rescue gives back the collisions. A bare body
// made first numbers the instances apart from the objects.
TEST_F(ZT_RescueSequences, TheTwoSoldiersBodiesIgnoreEachOtherDuringTheRescue)
{
    Tolva_Physics_RigidBodyInstance::CreateDynamicInstance();
    Tolva_Physics_Object* apxBodies[3] = {};
    for (Tolva_Physics_Object*& rpxBody : apxBodies)
    {
        rpxBody = Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_DYNAMIC);
        ASSERT_NE(rpxBody, nullptr);
    }
    ASSERT_NE(apxBodies[0]->GetHandle(), apxBodies[0]->GetInstanceHandle());
    for (int i = 0; i < 2; ++i)
    {
        ZT_Actor_PhysicsObjectHandler* pxNoHandler = nullptr;
        Tolva_Physics_Object* pxBody = apxBodies[i];
        (i == 0 ? *m_pxRescuer : *m_pxWounded).ReturnPhysicsHandler(pxNoHandler, pxBody);
    }
    Tolva_Physics_RigidBodyInstance& rxRescuer = *apxBodies[0]->GetInstance();
    Tolva_Physics_RigidBodyInstance& rxWounded = *apxBodies[1]->GetInstance();
    Tolva_Physics_RigidBodyInstance& rxThird = *apxBodies[2]->GetInstance();
    ZT_Rescue_Neighbours::Get().IgnoreEachOther(kuSeqRescuer, kuSeqWounded, true);
    EXPECT_EQ(rxRescuer.GetHandleToIgnore(), rxWounded.GetHandle());
    EXPECT_EQ(rxWounded.GetHandleToIgnore(), rxRescuer.GetHandle());
    EXPECT_FALSE(tolva_test::WouldCollide(rxRescuer, rxWounded));
    EXPECT_TRUE(tolva_test::WouldCollide(rxRescuer, rxThird));
    EXPECT_TRUE(tolva_test::WouldCollide(rxWounded, rxThird));
    ZT_Rescue_Neighbours::Get().IgnoreEachOther(kuSeqRescuer, kuSeqWounded, false);
    EXPECT_TRUE(tolva_test::WouldCollide(rxRescuer, rxWounded));
    for (int i = 0; i < 2; ++i)
    {
        ZT_Actor_PhysicsObjectHandler* pxHandler = nullptr;
        Tolva_Physics_Object* pxBody = nullptr;
        (i == 0 ? *m_pxRescuer : *m_pxWounded).AcquirePhysicsHandler(pxHandler, pxBody);
    }
    for (Tolva_Physics_Object* pxBody : apxBodies)
        Tolva_Physics_Object::Destroy(pxBody);
}
} // namespace ZT_Rescue_Neighbours_Sequences_Test_Local
