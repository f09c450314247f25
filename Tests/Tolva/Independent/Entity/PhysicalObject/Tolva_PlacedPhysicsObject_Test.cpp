// The engine's own physics objects as a level places them: records of the
// physics-object part and the physical object's, read by the class-7
// factory, bodies shaped by the dynamic extents (the first skin's collision
// box, else the default box), resting on the floor they were placed on.
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_Dynamic_Extents.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicsObject.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicsObject.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_Message_PhysicalObject_ClientUpdate.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_AttachmentManager.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tolva_placedphysicsobject_test
{
using PhysicsObject = Tolva_ServerEntity_PhysicsObject;

class Tolva_PlacedPhysicsObjectTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        m_pxStore = std::make_unique<Tolva_PhysicalObjectTestFixture::AnimationStore>();
        Tolva_Hierarchy_Skin* pxSkin = nullptr;
        ASSERT_TRUE(m_pxStore->IsReady() && Tolva_Animation_System::NewSkin("placed_crate", pxSkin));
        pxSkin->Initialise(0, 1);
        pxSkin->m_piParents[0] = -1;
        pxSkin->m_pxRestPose[0] = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
        pxSkin->SetCollisionBB(Tolva_Bounding_Box(-0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 0.5f));
        Tolva_EntityClass_Registry::RegisterServerClass(PhysicsObject::kusClassID, &PhysicsObject::Create);
        Tolva_Physics_System::Initialise();
        tolva_test::SetFloor();
    }
    void TearDown() override
    {
        m_axPlaced.clear();
        Tolva_Physics_System::Shutdown();
        m_pxStore.reset();
        LocalServerWithPhysics::TearDown();
    }

    // The record of a dynamic crate of mass 10 at the position, showing the
    // skin (0: none).
    static std::vector<unsigned char> Record(unsigned int uGuid, Tolva_Vector_3 const& xPosition, unsigned int uSkin)
    {
        std::unique_ptr<Tolva_Entity_Server> pxEntity(PhysicsObject::Create(uGuid));
        auto& rxCrate = static_cast<PhysicsObject&>(*pxEntity);
        rxCrate.SetupPhysicsObject(Tolva_Physics_Object::TYPE_DYNAMIC, false);
        rxCrate.SetSkinID(0, uSkin);
        Tolva_Physics_Object& rxBody = *rxCrate.GetPhysicsObject();
        rxBody.SetFriction(0.5f);
        rxBody.SetElasticity(0.0f);
        rxBody.SetInvMass(0.1f);
        rxBody.TeleportTo(xPosition);
        Tolva_Chunk_Memory_Stream xOut(256u);
        rxCrate.WriteToChunkStream(xOut);
        return std::vector<unsigned char>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    }
    PhysicsObject* Place(unsigned int uGuid, std::vector<unsigned char> const& rxRecord)
    {
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(rxRecord.data()), static_cast<unsigned int>(rxRecord.size()));
        Tolva_Entity_Server* const pxEntity = Tolva_EntityClass_Registry::CreateServerEntityFromChunkStream(PhysicsObject::kusClassID, uGuid, xIn);
        if (pxEntity)
            m_axPlaced.emplace_back(pxEntity);
        return static_cast<PhysicsObject*>(pxEntity);
    }
    // Frames of 1/30 s, the run's fixed frame.
    static void Run(unsigned int uFrames)
    {
        for (unsigned int u = 0; u < uFrames; ++u)
        {
            Tolva_Physics_System::AccumulateFrameTime(false, 1.0f, 1.0f / 30.0f);
            Tolva_Physics_System::LateUpdateStart();
            Tolva_Physics_System::LateUpdateEnd();
        }
    }

    std::unique_ptr<Tolva_PhysicalObjectTestFixture::AnimationStore> m_pxStore;
    std::vector<std::unique_ptr<Tolva_Entity_Server>> m_axPlaced;
};

TEST_F(Tolva_PlacedPhysicsObjectTest, CratesOfTheSkinRestOnTheFloorAsItsBox)
{
    unsigned int const uSkin = Tolva_GetHashID("placed_crate");
    Tolva_Hierarchy_Skin const* const pxSkin = Tolva_Animation_System::GetSkin(uSkin);
    ASSERT_NE(pxSkin, nullptr);
    // Two crates side by side on the floor (up is -y), a third on the
    // first, a fourth dropped from a metre up beside them.
    Tolva_Vector_3 const axAt[4] = {{0.0f, -0.5f, 0.0f}, {1.0f, -0.5f, 0.0f}, {0.0f, -1.5f, 0.0f}, {-2.0f, -1.5f, 0.0f}};
    float const afRest[4] = {-0.5f, -0.5f, -1.5f, -0.5f};
    std::vector<PhysicsObject*> axCrates;
    for (unsigned int u = 0; u < 4; ++u)
    {
        PhysicsObject* const pxCrate = Place(6000u + u, Record(6000u + u, axAt[u], uSkin));
        ASSERT_NE(pxCrate, nullptr);
        ASSERT_NE(pxCrate->GetPhysicsObject(), nullptr);
        EXPECT_EQ(Tolva_Dynamic_Extents::GetCollisionObjectForEntity(pxCrate->GetGuid()), pxSkin->GetCollisionObject());
        EXPECT_EQ(pxCrate->GetSkinID(0), uSkin);
        // A body placed from a record starts still; the drop must fall.
        pxCrate->GetPhysicsObject()->WakeUp();
        axCrates.push_back(pxCrate);
    }
    Run(60);
    for (unsigned int u = 0; u < 4; ++u)
    {
        Tolva_Vector_3 const xNow = axCrates[u]->GetPosition();
        EXPECT_NEAR(xNow.y, afRest[u], 0.05f) << "crate " << u;
        EXPECT_NEAR(xNow.x, axAt[u].x, 0.05f) << "crate " << u;
    }
}

TEST_F(Tolva_PlacedPhysicsObjectTest, WithoutASkinTheBodyIsTheDefaultBox)
{
    PhysicsObject* const pxCrate = Place(6100u, Record(6100u, Tolva_Vector_3(0.0f, 0.0f, 0.0f), 0u));
    ASSERT_NE(pxCrate, nullptr);
    EXPECT_EQ(Tolva_Dynamic_Extents::GetCollisionObjectForEntity(6100u), nullptr);
    Tolva_Bounding_Box const& rxBox = Tolva_Dynamic_Extents::GetDefaultBox().GetBoundingBox();
    EXPECT_EQ(rxBox.minY, -1.8f);
    EXPECT_EQ(rxBox.maxY, 0.0f);
    EXPECT_EQ(rxBox.maxX, 0.3f);
    EXPECT_EQ(&Tolva_Dynamic_Extents::GetCollisionObject(-1, 6100u)->GetBoundingBox(), &rxBox);
    // A handler's answer comes first; a null answer falls back.
    static Tolva_Collision_Box const s_xHandled(-1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f);
    Tolva_Dynamic_Extents::SetExtentsHandler([](int iIndex, unsigned int) -> Tolva_Collision_Object const* {
        return iIndex == 3 ? &s_xHandled : nullptr;
    });
    EXPECT_EQ(Tolva_Dynamic_Extents::GetCollisionObject(3, 6100u), &s_xHandled);
    EXPECT_EQ(Tolva_Dynamic_Extents::GetCollisionObject(2, 6100u), &Tolva_Dynamic_Extents::GetDefaultBox());
    Tolva_Dynamic_Extents::SetExtentsHandler(nullptr);
}

// The client half the first client update makes applies updates and hears
// the physical object's messages: an attachment message gives it its
// attachment manager; what neither answers stays unanswered.
TEST_F(Tolva_PlacedPhysicsObjectTest, TheClientHalfHearsThePhysicalObjectsMessages)
{
    Tolva_Message_PhysicalObject_ClientUpdate xUpdate;
    xUpdate.fHealth = 1.0f;
    Tolva_Message xFirst;
    xFirst.usMsgID = Tolva_Message_PhysicalObject_ClientUpdate::kusMsgID;
    xFirst.uEntityGuid = 6200u;
    xFirst.pData = &xUpdate;
    xFirst.uDataSize = sizeof xUpdate;
    std::unique_ptr<Tolva_Entity> pxEntity(Tolva_ClientEntity_PhysicsObject::CreateFromUpdateMessage(&xFirst));
    auto* const pxClient = dynamic_cast<Tolva_ClientEntity_PhysicsObject*>(pxEntity.get());
    ASSERT_NE(pxClient, nullptr);
    EXPECT_TRUE(pxClient->HandleMessage(&xFirst));
    EXPECT_EQ(pxClient->GetAttachmentManager(), nullptr);

    unsigned int auCreate[3] = {0x1111u, 0u, 0u};   // blueprint 0: nothing is added
    Tolva_Message xCreate;
    xCreate.usMsgID = Tolva_PhysicalObject_AttachmentManager::kusMsgCreate;
    xCreate.pData = auCreate;
    xCreate.uDataSize = sizeof auCreate;
    EXPECT_TRUE(pxClient->HandleMessage(&xCreate));
    ASSERT_NE(pxClient->GetAttachmentManager(), nullptr);
    EXPECT_EQ(pxClient->GetAttachmentManager()->GetNumAttachments(), 0u);
}
} // namespace tolva_placedphysicsobject_test
