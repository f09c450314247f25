// The engine's own physics objects as a level places them: records of the
// physics-object part and the physical object's, read by the class-7
// factory, bodies shaped by the dynamic extents (the first skin's collision
// box, else the default box), resting on the floor they were placed on; a
// record whose animation is not loaded is refused, and a client half whose
// animation names a full-body layer graph plays it through its own layer
// handler.
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_Dynamic_Extents.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicsObject.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicsObject.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_Message_PhysicalObject_ClientUpdate.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_AttachmentManager.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include "Tests/Tolva/Independent/Animation/Tolva_TestLayerGraphs.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"

#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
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
    // skin (0: none) and playing the animation (0: none).
    static std::vector<unsigned char> Record(unsigned int uGuid, Tolva_Vector_3 const& xPosition, unsigned int uSkin,
                                             unsigned int uAnimation = 0)
    {
        std::unique_ptr<Tolva_Entity_Server> pxEntity(PhysicsObject::Create(uGuid));
        auto& rxCrate = dynamic_cast<PhysicsObject&>(*pxEntity);
        rxCrate.SetupPhysicsObject(Tolva_Physics_Object::TYPE_DYNAMIC, false);
        rxCrate.SetSkinID(0, uSkin);
        rxCrate.SetAnimHash(uAnimation);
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
        return dynamic_cast<PhysicsObject*>(pxEntity);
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

// The layer registry of the tests below: full-body graphs "placed_walker"
// (state 0 "po_still", state 1 "po_moving", chosen by a 0..1 property) and
// "placed_broken" (its one clip state names a clip nobody loaded).
class Tolva_PlacedPhysicsObjectLayerTest : public Tolva_PlacedPhysicsObjectTest
{
protected:
    static constexpr unsigned int kuSpeedProperty = 0xAAE6E4A3u;
    static constexpr unsigned int kuTurningProperty = 0x1E709A8Au;
    static unsigned int Walker() { return Tolva_GetHashID("placed_walker"); }
    static unsigned int Broken() { return Tolva_GetHashID("placed_broken"); }

    void SetUp() override
    {
        Tolva_PlacedPhysicsObjectTest::SetUp();
        ASSERT_TRUE(Tolva_Animation_Layer_System::InitialiseArrays(2, 2, 0));
        Tolva_Animation_Layer_System::s_xLayerList.PushBack(Graph("placed_walker", {Tolva_PhysicalObjectTestFixture::AnimationStore::Still(),
                                                                                    Tolva_PhysicalObjectTestFixture::AnimationStore::Moving()}));
        Tolva_Animation_Layer_System::s_xLayerList.PushBack(Graph("placed_broken", {Tolva_GetHashID("placed_no_such_clip")}));
        Tolva_Animation_Layer_System::PostLoadInitialise();
    }
    void TearDown() override
    {
        Tolva_Animation_Layer_System::Shutdown();
        Tolva_Animation_Layer_System::InitialiseArrays(0, 0, 0);
        Tolva_PlacedPhysicsObjectTest::TearDown();
    }
    // States of the clips, linked both ways in order, the speed property
    // choosing the state of its value.
    static Tolva_Animation_Layer_Graph Graph(char const* pcName, std::vector<unsigned int> const& rxClips)
    {
        Tolva_Animation_Layer_Graph xGraph;
        xGraph.m_xName = pcName;
        xGraph.m_uNameHash = Tolva_GetHashID(pcName);
        for (unsigned int uClip : rxClips)
        {
            Tolva_Animation_Layer_State xState;
            xState.m_uContentHash = uClip;
            xGraph.m_xStates.PushBack(xState);
        }
        std::vector<Tolva_TestLayerGraphs::LinkSpec> axLinks;
        for (unsigned int u = 0; u + 1u < rxClips.size(); ++u)
        {
            axLinks.push_back({u, static_cast<int>(u + 1)});
            axLinks.push_back({u + 1, static_cast<int>(u)});
        }
        Tolva_TestLayerGraphs::SetLinks(xGraph, axLinks);
        for (Tolva_Animation_Layer_Link& rxLink : xGraph.m_xLinks)
            rxLink.m_uFlags = 0;
        unsigned int const uCells = static_cast<unsigned int>(rxClips.size());
        xGraph.m_xLookupTable.m_xKeys.PushBack({kuSpeedProperty, 0, static_cast<int>(uCells) - 1});
        xGraph.m_xLookupTable.m_xIndices.PushBack({kuSpeedProperty, 0, 0});
        xGraph.m_xLookupTable.m_xStorage.CreateTable(uCells, false);
        for (unsigned int u = 0; u < uCells; ++u)
            xGraph.m_xLookupTable.m_xStorage.SetTableState(u, static_cast<uint16_t>(u));
        return xGraph;
    }
    // A client update of the skin and animation, as the server half sends it.
    static Tolva_Entity* ApplyUpdate(Tolva_Entity* pxClient, unsigned int uGuid, unsigned int uSkin, unsigned int uAnimation, float fTime)
    {
        Tolva_Message_PhysicalObject_ClientUpdate xUpdate;
        xUpdate.auSkinIDs[0] = uSkin;
        xUpdate.uAnimHash = uAnimation;
        xUpdate.xOrientation = Tolva_Quat(0.0f, 0.0f, 0.0f, 1.0f);
        Tolva_Message xMessage;
        xMessage.uEntityGuid = uGuid;
        xMessage.usMsgID = Tolva_Message_PhysicalObject_ClientUpdate::kusMsgID;
        xMessage.pData = &xUpdate;
        xMessage.uDataSize = sizeof xUpdate;
        xMessage.fTime = fTime;
        if (!pxClient)
            return Tolva_ClientEntity_PhysicsObject::CreateFromUpdateMessage(&xMessage);
        pxClient->HandleMessage(&xMessage);
        return pxClient;
    }
};

// A prop stands frozen in its rest pose when its animation is missing: it
// is placed only when the clip, or the graph and every clip it plays, is
// loaded, and a refusal names the animation.
TEST_F(Tolva_PlacedPhysicsObjectLayerTest, ARecordWhoseAnimationIsNotLoadedIsRefused)
{
    unsigned int const uSkin = Tolva_GetHashID("placed_crate");
    struct Case
    {
        unsigned int uAnimation;
        bool bPlaced;
    } const axCases[] = {
        {0u, true},
        {Tolva_PhysicalObjectTestFixture::AnimationStore::Moving(), true},
        {Walker(), true},
        {Tolva_GetHashID("placed_no_such_clip"), false},
        {Broken(), false},
    };
    unsigned int uGuid = 6200;
    for (Case const& rxCase : axCases)
    {
        Tolva_CommandConsole_TestSupport::ClearStore();
        ++uGuid;
        PhysicsObject* const pxPlaced = Place(uGuid, Record(uGuid, Tolva_Vector_3(0.0f, -0.5f, 0.0f), uSkin, rxCase.uAnimation));
        EXPECT_EQ(pxPlaced != nullptr, rxCase.bPlaced) << std::hex << rxCase.uAnimation;
        bool bReported = false;
        char acHash[16];
        std::snprintf(acHash, sizeof acHash, "%08x", rxCase.uAnimation);
        std::wstring const szWanted = std::wstring(L"its animation ") + std::wstring(acHash, acHash + 8) + L" is not loaded";
        for (std::wstring const& rxLine : Tolva_CommandConsole_TestSupport::StoredLines())
            bReported = bReported || rxLine.find(szWanted) != std::wstring::npos;
        EXPECT_EQ(bReported, !rxCase.bPlaced) << std::hex << rxCase.uAnimation;
    }
}

// The client half of a prop whose animation names a full-body graph owns a
// layer handler for it (its full-body data owned by the prop), queues it in
// its update, and answers the graph's properties from how it moves: still,
// it stands in the graph's first state. An update naming a clip instead
// lets the handler go.
TEST_F(Tolva_PlacedPhysicsObjectLayerTest, AClientHalfWhoseAnimationNamesAGraphPlaysItThroughItsOwnHandler)
{
    unsigned int const uSkin = Tolva_GetHashID("placed_crate");
    std::unique_ptr<Tolva_Entity> pxEntity(ApplyUpdate(nullptr, 6300, uSkin, Walker(), 0.0f));
    auto* const pxClient = dynamic_cast<Tolva_ClientEntity_PhysicalObject*>(pxEntity.get());
    ASSERT_NE(pxClient, nullptr);
    ASSERT_NE(pxClient->GetAnimation(), nullptr);
    Tolva_Animation_Layer_Handler* const pxHandler = pxClient->GetLayerHandler();
    ASSERT_NE(pxHandler, nullptr);
    EXPECT_EQ(pxHandler->GetGraphNameHash(), Walker());
    EXPECT_EQ(pxHandler->GetAnimation(), pxClient->GetAnimation());
    EXPECT_EQ(pxHandler->GetFullBodyData().GetOwner(), pxClient);

    unsigned int uSpeed = 7, uTurning = 7;
    EXPECT_TRUE(pxClient->GetPropertyValue(kuSpeedProperty, uSpeed));
    EXPECT_TRUE(pxClient->GetPropertyValue(kuTurningProperty, uTurning));
    EXPECT_EQ(uSpeed, 0u);
    EXPECT_EQ(uTurning, 0u);
    unsigned int uOther = 0;
    EXPECT_FALSE(pxClient->GetPropertyValue(0x12345678u, uOther));

    pxClient->Update();
    EXPECT_EQ(Tolva_Animation_Layer_System::GetNumUpdateListEntries(), 1u);
    EXPECT_TRUE(pxHandler->IsInUpdateList());
    pxHandler->Update();
    EXPECT_EQ(pxHandler->GetLayerData().GetCurrent(), 0u);
    EXPECT_EQ(pxHandler->GetPlaybackRecord().m_uPlayedAnimHash, Tolva_PhysicalObjectTestFixture::AnimationStore::Still());

    // The same graph again keeps the handler, without looking the graph up
    // (hidden from the lookup here, it would be let go); a clip lets it go
    // (and the update list with it).
    Tolva_Animation_Layer_System::s_xLayerList[0].m_uNameHash = Broken() + 1u;
    ApplyUpdate(pxEntity.get(), 6300, uSkin, Walker(), 1.0f);
    Tolva_Animation_Layer_System::s_xLayerList[0].m_uNameHash = Walker();
    EXPECT_EQ(pxClient->GetLayerHandler(), pxHandler);
    ApplyUpdate(pxEntity.get(), 6300, uSkin, Tolva_PhysicalObjectTestFixture::AnimationStore::Moving(), 2.0f);
    EXPECT_EQ(pxClient->GetLayerHandler(), nullptr);
    EXPECT_EQ(Tolva_Animation_Layer_System::GetNumUpdateListEntries(), 0u);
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

// A save restored and saved again gives the same bytes, for a crate at rest
// and a moving one: neither its orientation (quaternion to matrix and back)
// nor its velocities (per second to per step and back) drift, and the
// velocity saved is the body's own, not its last step's movement.
TEST_F(Tolva_PlacedPhysicsObjectTest, ARestoredSaveIsSavedAgainToTheSameBytes)
{
    unsigned int const uSkin = Tolva_GetHashID("placed_crate");
    struct Row
    {
        char const* szName;
        Tolva_Vector_3 xAxis;   // the turn, about this axis (normalised here)
        float fAngle;
        Tolva_Vector_3 xVelocity;
        Tolva_Vector_3 xSpin;
        unsigned int uFrames;   // run before the first save
    };
    Row const axRows[] = {
        { "at rest, turned about up", { 0.0f, 1.0f, 0.0f }, 0.3f, {}, {}, 0 },
        { "at rest, turned about a slanted axis", { 1.0f, 2.0f, 3.0f }, 2.1f, {}, {}, 0 },
        { "at rest, turned a little", { 0.0f, 0.6f, 0.8f }, 0.05f, {}, {}, 0 },
        { "moving", { 0.0f, 1.0f, 0.0f }, 0.7f, { 1.5f, -2.0f, 0.25f }, { 0.0f, 3.0f, 1.0f }, 0 },
        { "moving, turned about a slanted axis", { 3.0f, -1.0f, 2.0f }, 1.3f, { -0.5f, -1.0f, 2.0f }, { 0.7f, 0.0f, -1.9f }, 0 },
        { "tumbling after five frames", { 1.0f, 0.0f, 1.0f }, 1.2f, { 2.0f, -1.0f, 0.0f }, { 1.0f, 2.0f, 0.5f }, 5 },
        { "dropped, settled on the floor", { 0.0f, 1.0f, 0.0f }, 0.4f, {}, {}, 150 },
    };
    auto fnSave = [](Tolva_Entity_Server const& rxEntity) {
        Tolva_Chunk_Memory_Stream xOut(512u);
        rxEntity.WriteToChunkStream(xOut);
        return std::vector<unsigned char>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    };
    unsigned int uGuid = 6300u;
    for (Row const& xRow : axRows)
    {
        SCOPED_TRACE(xRow.szName);
        ++uGuid;
        PhysicsObject* const pxCrate = Place(uGuid, Record(uGuid, Tolva_Vector_3(0.0f, -2.0f, 0.0f), uSkin));
        ASSERT_NE(pxCrate, nullptr);
        Tolva_Physics_Object& rxBody = *pxCrate->GetPhysicsObject();
        rxBody.SetOrientation(Tolva_Quat::FromAxisAngle(xRow.xAxis * (1.0f / xRow.xAxis.Magnitude()), xRow.fAngle));
        if (xRow.xVelocity != Tolva_Vector_3(0.0f, 0.0f, 0.0f))
        {
            rxBody.SetLinVelocity(xRow.xVelocity);
            rxBody.SetAngVelocity(xRow.xSpin);
        }
        if (xRow.uFrames)
            rxBody.WakeUp();
        Run(xRow.uFrames);
        std::vector<unsigned char> const xFirst = fnSave(*pxCrate);
        Tolva_Vector_3 xLinear, xAngular;
        rxBody.GetVelocities(xLinear, xAngular);

        // Restored as a load does: the old entity gone, a new one read.
        m_axPlaced.pop_back();
        PhysicsObject* const pxRestored = Place(uGuid, xFirst);
        ASSERT_NE(pxRestored, nullptr);
        Tolva_Vector_3 xRestoredLinear, xRestoredAngular;
        pxRestored->GetPhysicsObject()->GetVelocities(xRestoredLinear, xRestoredAngular);
        if (xRow.xVelocity != Tolva_Vector_3(0.0f, 0.0f, 0.0f))
        {
            EXPECT_NEAR((xRestoredLinear - xLinear).Magnitude(), 0.0f, 1e-4f);
            EXPECT_NEAR((xRestoredAngular - xAngular).Magnitude(), 0.0f, 1e-4f);
        }
        std::vector<unsigned char> const xSecond = fnSave(*pxRestored);
        EXPECT_EQ(xFirst, xSecond);

        // And once more from the second save.
        m_axPlaced.pop_back();
        PhysicsObject* const pxAgain = Place(uGuid, xSecond);
        ASSERT_NE(pxAgain, nullptr);
        EXPECT_EQ(xFirst, fnSave(*pxAgain));
        m_axPlaced.pop_back();
    }
}
} // namespace tolva_placedphysicsobject_test
