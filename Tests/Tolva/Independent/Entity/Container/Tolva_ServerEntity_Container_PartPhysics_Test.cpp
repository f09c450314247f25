#include "Tolva/Independent/Entity/Container/Tolva_ServerEntity_Container.h"
#include "Tests/Tolva/Independent/Entity/Container/Tolva_ContainerTestSupport.h"
#include "Tests/Tolva/Independent/Entity/Triggers/Tolva_LevelLogicTestSupport.h"

#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Kinds.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientEntity_Container.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerServerSeam.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_ObjectPayloads.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_WorldObjects.h"
#include "Tolva/Independent/Entity/Tolva_Entity_WorldObjects.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_Placeholder.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <memory>

namespace tolva_server_entity_container_part_physics_test
{
namespace S = tolva_container_test_support;
namespace LL = Tolva_LevelLogicTestSupport;
using E = Tolva_ServerEntity_Container;
using M = Tolva_Container_Mesh;

inline constexpr unsigned int kuGuid = 3300u;
inline constexpr unsigned int kuGroup = 7u;
// Unique ids of the parts below.
inline constexpr unsigned int kuDynamicID = 1u;
inline constexpr unsigned int kuStillID = 2u;
inline constexpr unsigned int kuSecondDynamicID = 3u;
inline constexpr unsigned int kuSkinHash = Tolva_GetHashID("crate_skin");
inline constexpr unsigned int kuRestMarker = Tolva_GetHashID("handle");

// Root 0x900 "on": a dynamic mesh with its own block (group 7), a mesh
// without physics and a second dynamic mesh of group 7; both halves built,
// the server running here.
class PartPhysicsTest : public S::ContainerFixture
{
protected:
    void SetUp() override
    {
        S::ContainerFixture::SetUp();
        Tolva_Resource_System::Initialise();
        Tolva_Animation_System::Initialise();
        Tolva_Network::Initialise(false, true, &LL::RecordServer, &LL::RecordClient, 1, 1, 1, nullptr);
        Tolva_ContainerMeshAnimation::Set(&m_xModels);
        // A body without a handle object first: the parts' instance handles
        // then differ from their objects' handles.
        m_iStrayInstance = Tolva_Physics_RigidBodyInstance::CreateDynamicInstance();
        Tolva_Container_Collection* const pxRoot = AddCollection(0x900u, {0x901u, 0x902u, 0x903u});
        AddState(*pxRoot, Tolva_ContainerStateHash::kuOn, {0x901u, 0x902u, 0x903u});
        for (unsigned int const uHash : {0x901u, 0x903u})
            AddMesh(uHash, 0x8000u | M::kuFlagDynamic | M::kuFlagOwnPhysicsBlock)->m_uAnimTimerKey = kuGroup;
        AddMesh(0x902u);
        for (unsigned int const uHash : {0x901u, 0x902u, 0x903u})
            static_cast<M*>(Tolva_Container_System::FindContainer(uHash))->m_uSkinHash = kuSkinHash;

        m_pxEntity = std::make_unique<E>(kuGuid);
        m_pxEntity->SetContainerHash(0x900u);
        m_pxEntity->SetPlacement(Tolva_Vector_3(10.0f, 0.0f, -4.0f), Tolva_Quat(0.0f, std::sqrt(0.5f), 0.0f, std::sqrt(0.5f)));
        m_pxEntity->ChangeState(State(Tolva_ContainerStateHash::kuOn), false);
        m_pxEntity->CreateInstance(true);
        MakeClientHalf();
        ASSERT_NE(m_pxClient->GetRoot(), nullptr);
        ASSERT_NE(Body(kuDynamicID), nullptr);
        ASSERT_NE(Body(kuSecondDynamicID), nullptr);
        Body(kuDynamicID)->TeleportTo(Tolva_Vector_3(1.0f, 2.0f, 3.0f));
        Body(kuDynamicID)->SetOrientation(Tolva_Quat(0.0f, 0.0f, std::sqrt(0.5f), std::sqrt(0.5f)));
        m_pxScratch = Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_DYNAMIC);
        ASSERT_NE(m_pxScratch, nullptr);
    }
    void TearDown() override
    {
        Tolva_ContainerServerSeam::Test_Reset();
        Tolva_Blueprint_System::Shutdown();
        Tolva_Physics_Object::Destroy(m_pxScratch);
        Tolva_Physics_RigidBodyInstance::Destroy(m_iStrayInstance);
        m_pxClient.reset();
        m_pxEntity.reset();
        Tolva_Network::FlushBufferedMessages();
        Tolva_Network::Test_Reset();
        LL::g_xServerHandled.clear();
        LL::g_xClientHandled.clear();
        Tolva_Animation_System::Shutdown();
        Tolva_Resource_System::Shutdown();
        S::ContainerFixture::TearDown();
    }
    // The client half, built "on" (a new one makes new bodies).
    void MakeClientHalf()
    {
        m_pxClient.reset();
        m_pxClient = std::make_unique<Tolva_ClientEntity_Container>(kuGuid);
        m_pxClient->SetContainerHash(0x900u);
        m_pxClient->SetInputState(State(Tolva_ContainerStateHash::kuOn), 0.0f);
    }
    Tolva_Physics_Object* Body(unsigned int uUniqueID) const { return m_pxClient->GetPhysicsObject_Internal(uUniqueID); }
    Tolva_Vector_3 Velocity(unsigned int uUniqueID) const
    {
        Tolva_Vector_3 xLinear;
        Tolva_Vector_3 xAngular;
        Body(uUniqueID)->GetVelocities(xLinear, xAngular);
        return xLinear;
    }
    // The part's stored record, taken from the scratch body placed there.
    Tolva_Container_PosOrientVel const& Store(unsigned int uUniqueID, Tolva_Vector_3 const& rxAt)
    {
        m_pxScratch->TeleportTo(rxAt);
        m_pxScratch->SetVelocities(Tolva_Vector_3(0.5f, 0.0f, 0.0f), Tolva_Vector_3(0.0f, 0.25f, 0.0f));
        m_pxEntity->FindFromUniqueID(uUniqueID)->StorePhysicsParam(m_pxScratch);
        return *m_pxEntity->GetStoredPhysicsData(uUniqueID);
    }

    S::RecordingMeshAnimation m_xModels;
    std::unique_ptr<E> m_pxEntity;
    std::unique_ptr<Tolva_ClientEntity_Container> m_pxClient;
    Tolva_Physics_Object* m_pxScratch = nullptr;
    int m_iStrayInstance = -1;
};
} // namespace tolva_server_entity_container_part_physics_test

using Tolva_ServerEntityContainerPartPhysicsTest = tolva_server_entity_container_part_physics_test::PartPhysicsTest;
namespace SCPP = tolva_server_entity_container_part_physics_test;

// Each accessor answers from the live body, else the stored record, else
// the container's placement or its neutral value. The body is not live
// while the container is off, nor for the id 0xFFFFFFFF.
TEST_F(Tolva_ServerEntityContainerPartPhysicsTest, AccessorsAnswerFromTheBodyThenTheStoredDataThenTheFallback)
{
    enum class From
    {
        Body,
        Stored,
        Neither
    };
    struct Case
    {
        char const* szName;
        unsigned int uUniqueID;
        bool bStore;
        bool bOff;
        From eFrom;
        bool bNoClient = false;
    };
    Case const axCases[] = {
        {"live body over stored data", SCPP::kuDynamicID, true, false, From::Body},
        {"stored data, no body", SCPP::kuStillID, true, false, From::Stored},
        {"neither", SCPP::kuStillID, false, false, From::Neither},
        {"off: the body is not asked", SCPP::kuDynamicID, true, true, From::Stored},
        {"off without stored data", SCPP::kuDynamicID, false, true, From::Neither},
        {"no part", 0xFFFFFFFFu, false, false, From::Neither},
        {"no client half (the last row)", SCPP::kuDynamicID, true, false, From::Stored, true},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        m_pxEntity->DestroyInstance();
        m_pxEntity->CreateInstance(true);
        Tolva_Container_PosOrientVel const* const pxStored =
            rxCase.bStore ? &Store(rxCase.uUniqueID, Tolva_Vector_3(-6.0f, 7.0f, 8.0f)) : nullptr;
        if (rxCase.bOff)
            m_pxEntity->ChangeState(State(Tolva_ContainerStateHash::kuOff), false);
        if (rxCase.bNoClient)
            m_pxClient.reset();
        Tolva_Physics_Object const* const pxBody = rxCase.eFrom == From::Body ? Body(rxCase.uUniqueID) : nullptr;
        ASSERT_EQ(m_pxEntity->GetPhysicsObject(rxCase.uUniqueID), pxBody);

        Tolva_Vector_3 const xPosition = pxBody ? pxBody->GetPosition() : pxStored ? pxStored->xPosition : m_pxEntity->GetPosition();
        EXPECT_EQ(m_pxEntity->GetPosition(rxCase.uUniqueID), xPosition);
        Tolva_Vector_3 xOut(9.0f, 9.0f, 9.0f);
        EXPECT_EQ(m_pxEntity->GetPosition(rxCase.uUniqueID, xOut), rxCase.eFrom != From::Neither);
        if (rxCase.eFrom != From::Neither)
        {
            EXPECT_EQ(xOut, xPosition);
        }
        Tolva_Quat const xQuat =
            pxBody ? Tolva_Quat(pxBody->GetOrientation()) : pxStored ? pxStored->xOrientation : m_pxEntity->GetOrientation();
        Tolva_Quat const xGot = m_pxEntity->GetOrientationQuat(rxCase.uUniqueID);
        EXPECT_NEAR(std::fabs(xGot.x * xQuat.x + xGot.y * xQuat.y + xGot.z * xQuat.z + xGot.w * xQuat.w), 1.0f, 1e-5f);
        Tolva_Matrix_3x3 const xMatrix = pxBody ? pxBody->GetOrientation() : Tolva_Matrix_3x3();
        for (int i = 0; i < 9; ++i)
            EXPECT_FLOAT_EQ(m_pxEntity->GetOrientation(rxCase.uUniqueID).m[i], xMatrix.m[i]);
        EXPECT_EQ(m_pxEntity->GetCentreOfMass(rxCase.uUniqueID), pxBody ? pxBody->GetCentreOfMass() : xPosition);
        EXPECT_EQ(m_pxEntity->GetImpulse(rxCase.uUniqueID), pxBody ? pxBody->GetLinImpulse() : Tolva_Vector_3());
        EXPECT_EQ(m_pxEntity->GetVelocity(rxCase.uUniqueID),
                  pxBody ? pxBody->GetLinImpulse() : pxStored ? pxStored->xLinearVelocity : Tolva_Vector_3());
        Tolva_Vector_3 xBodyLinear, xBodyAngular;
        if (pxBody)
            pxBody->GetVelocities(xBodyLinear, xBodyAngular);
        Tolva_Vector_3 xAngular(9.0f, 9.0f, 9.0f);
        m_pxEntity->GetAngVelocity(rxCase.uUniqueID, xAngular);
        EXPECT_EQ(xAngular, pxBody ? xBodyAngular : pxStored ? pxStored->xAngularVelocity : Tolva_Vector_3());
        EXPECT_EQ(m_pxEntity->IsPhysicsObjectIgnored(rxCase.uUniqueID), !pxBody);
        EXPECT_EQ(m_pxEntity->GetPhysicsObjectHandle(rxCase.uUniqueID), pxBody ? pxBody->GetInstanceHandle() : -1);
        for (bool const bZero : {false, true})
            EXPECT_EQ(m_pxEntity->GetInvMass(rxCase.uUniqueID, bZero), pxBody ? pxBody->GetInvMass(bZero) : (bZero ? 0.0f : 1.0f));
        Tolva_Bounding_Box xBox;
        m_pxEntity->GetBoundingBox(rxCase.uUniqueID, xBox);
        EXPECT_EQ(xBox, pxBody ? pxBody->GetBroadphaseAABB() : Tolva_Bounding_Box(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f));
        if (rxCase.bOff)
            m_pxEntity->ChangeState(State(Tolva_ContainerStateHash::kuOn), false);
    }

    // The parts' physics questions of other systems reach these answers.
    Tolva_ContainerServerSeam::Test_Reset();
    SCPP::E::InstallServerSeam();
    EXPECT_EQ(Tolva_ContainerServerSeam::Get().m_pfnGetPosition(m_pxEntity.get(), SCPP::kuDynamicID), Tolva_Vector_3(-6.0f, 7.0f, 8.0f));
    Tolva_ContainerServerSeam::Test_Reset();
    Tolva_PhysicalObject_WorldObjects xWorld;
    Tolva_Vector_3 xFromPhysics;
    ASSERT_TRUE(xWorld.GetEntityPositionFromPhysics(SCPP::kuGuid, xFromPhysics));
    EXPECT_EQ(xFromPhysics, m_pxEntity->GetAveragePhysicsPosition());
    EXPECT_EQ(xFromPhysics, Tolva_Vector_3(10.0f, 0.0f, -4.0f));
    EXPECT_FALSE(xWorld.GetEntityPositionFromPhysics(SCPP::kuGuid + 1u, xFromPhysics));
}

// A marker the client half's model carries answers first; otherwise the
// marker of the part's skin in its rest pose, carried by the part's pose.
TEST_F(Tolva_ServerEntityContainerPartPhysicsTest, MarkersComeFromTheClientModelElseTheRestPoseOfTheSkin)
{
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    m_xModels.m_uLocatedMarker = 0x77u;
    m_xModels.m_xMarkerPosition = Tolva_Vector_3(5.0f, 5.0f, 5.0f);
    ASSERT_TRUE(m_pxEntity->GetMarkerLocation(SCPP::kuDynamicID, 0x77u, xPosition, xOrientation));
    EXPECT_EQ(xPosition, Tolva_Vector_3(5.0f, 5.0f, 5.0f));

    // Without the skin loaded the rest pose cannot answer.
    EXPECT_FALSE(m_pxEntity->GetMarkerLocation(SCPP::kuDynamicID, SCPP::kuRestMarker, xPosition, xOrientation));
    Tolva_Hierarchy_Skin* pxSkin = nullptr;
    ASSERT_TRUE(Tolva_Animation_System::NewSkin("crate_skin", pxSkin));
    // Two units along the part's z, its axes a quarter turn about x.
    pxSkin->SetMarkers(new Tolva_Hierarchy_Marker[1]{{{0.0f, 0.0f, 2.0f}, {1, 0, 0, 0, 0, -1, 0, 1, 0}, 0xFFFFFFFFu, SCPP::kuRestMarker}}, 1);

    // The body is at (1, 2, 3), turned a quarter about z: z stays z.
    ASSERT_TRUE(m_pxEntity->GetMarkerLocation(SCPP::kuDynamicID, SCPP::kuRestMarker, xPosition, xOrientation));
    EXPECT_NEAR(xPosition.x, 1.0f, 1e-5f);
    EXPECT_NEAR(xPosition.y, 2.0f, 1e-5f);
    EXPECT_NEAR(xPosition.z, 5.0f, 1e-5f);
    Tolva_Matrix_3x3 const xExpected = Body(SCPP::kuDynamicID)->GetOrientation() * Tolva_Matrix_3x3(1, 0, 0, 0, 0, -1, 0, 1, 0);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(xOrientation.m[i], xExpected.m[i], 1e-5f) << i;

    // The still mesh has no body or stored pose: the container's placement
    // carries it (a quarter turn about y takes z to x).
    ASSERT_TRUE(m_pxEntity->GetMarkerLocation(SCPP::kuStillID, SCPP::kuRestMarker, xPosition, xOrientation));
    EXPECT_NEAR(xPosition.x, 12.0f, 1e-5f);
    EXPECT_NEAR(xPosition.z, -4.0f, 1e-5f);

    struct Refused
    {
        unsigned int uUniqueID;
        unsigned int uMarker;
    };
    for (Refused const& rxCase : {Refused{0xFFFFFFFFu, SCPP::kuRestMarker}, Refused{SCPP::kuDynamicID, 0u},
                                  Refused{SCPP::kuDynamicID, 0x1234u}, Refused{0u, SCPP::kuRestMarker}})
        EXPECT_FALSE(m_pxEntity->GetMarkerLocation(rxCase.uUniqueID, rxCase.uMarker, xPosition, xOrientation))
            << rxCase.uUniqueID << " " << rxCase.uMarker;
}

// A world pose in the frame of the part's model; nothing without the model.
TEST_F(Tolva_ServerEntityContainerPartPhysicsTest, ObjectSpaceIsTheFrameOfThePartsModel)
{
    Tolva_Animation* const pxModel = m_pxClient->GetAnimationFromUniqueID(SCPP::kuStillID);
    ASSERT_NE(pxModel, nullptr);
    Tolva_Quat const xTurn(0.0f, std::sqrt(0.5f), 0.0f, std::sqrt(0.5f));
    pxModel->SetPositionAndOrientation(Tolva_Vector_3(1.0f, 0.0f, 0.0f), xTurn.GetMatrix());
    Tolva_Vector_3 xLocal;
    Tolva_Quat xLocalTurn;
    ASSERT_TRUE(m_pxEntity->ConvertToObjectSpace(SCPP::kuStillID, xTurn.Rotate(Tolva_Vector_3(0.0f, 0.0f, 3.0f)) + Tolva_Vector_3(1.0f, 0.0f, 0.0f),
                                                 xTurn * xTurn, xLocal, xLocalTurn));
    EXPECT_NEAR(xLocal.x, 0.0f, 1e-5f);
    EXPECT_NEAR(xLocal.z, 3.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(xLocalTurn.y * xTurn.y + xLocalTurn.w * xTurn.w), 1.0f, 1e-5f);
    EXPECT_FALSE(m_pxEntity->ConvertToObjectSpace(0x7777u, Tolva_Vector_3(), Tolva_Quat(), xLocal, xLocalTurn));
    m_pxClient.reset();
    EXPECT_FALSE(m_pxEntity->ConvertToObjectSpace(SCPP::kuStillID, Tolva_Vector_3(), Tolva_Quat(), xLocal, xLocalTurn));
}

// The first and the last dynamic, not ignored body of a mesh group, as the
// constraint entities ask for it; the ignore handle reaches every body.
TEST_F(Tolva_ServerEntityContainerPartPhysicsTest, MeshGroupHandlesAndIgnoredHandlesReachTheClientBodies)
{
    int const iFirst = Body(SCPP::kuDynamicID)->GetInstanceHandle();
    int const iSecond = Body(SCPP::kuSecondDynamicID)->GetInstanceHandle();
    ASSERT_NE(iFirst, iSecond);
    ASSERT_NE(iFirst, Body(SCPP::kuDynamicID)->GetHandle());
    EXPECT_EQ(m_pxEntity->GetDynamicPhysicsObjectHandleForMeshGroup(SCPP::kuGroup, true), iFirst);
    EXPECT_EQ(m_pxEntity->GetDynamicPhysicsObjectHandleForMeshGroup(SCPP::kuGroup, false), iSecond);
    EXPECT_EQ(m_pxEntity->GetDynamicPhysicsObjectHandleForMeshGroup(SCPP::kuGroup + 1u, true), -1);
    Tolva_PhysicalObject_Placeholder& rxObjects = Tolva_PhysicalObject_Placeholder::Get();
    EXPECT_EQ(rxObjects.GetContainerPhysicsHandleForMeshGroup(SCPP::kuGuid, SCPP::kuGroup, 1u), iFirst);
    EXPECT_EQ(rxObjects.GetContainerPhysicsHandleForMeshGroup(SCPP::kuGuid, SCPP::kuGroup, 0u), iSecond);
    EXPECT_EQ(rxObjects.GetContainerPhysicsHandleForMeshGroup(SCPP::kuGuid + 1u, SCPP::kuGroup, 0u), -1);
    // An ignored body is passed over: both ends are the other one.
    Body(SCPP::kuSecondDynamicID)->SetIgnore(true);
    EXPECT_EQ(m_pxEntity->GetDynamicPhysicsObjectHandleForMeshGroup(SCPP::kuGroup, false), iFirst);
    Body(SCPP::kuSecondDynamicID)->SetIgnore(false);

    m_pxEntity->SetPhysicsHandleToIgnore(4321);
    ASSERT_EQ(m_pxClient->GetPhysicsBlocks().GetNumRegisteredBodies(), 2u);
    for (auto const& rxEntry : m_pxClient->GetPhysicsBlocks().GetBlocks())
        if (Tolva_Physics_Object const* const pxBody = rxEntry.second.GetPhysics())
        {
            EXPECT_EQ(pxBody->GetHandleToIgnore(), 4321) << rxEntry.first;
        }

    // The part owning a body is found by the body's handle.
    EXPECT_EQ(m_pxClient->FindFromRigidBodyHandle(iSecond), m_pxClient->FindFromUniqueID(SCPP::kuSecondDynamicID));
    EXPECT_EQ(m_pxClient->FindFromRigidBodyHandle(-1), nullptr);

    m_pxClient.reset();
    EXPECT_EQ(m_pxEntity->GetDynamicPhysicsObjectHandleForMeshGroup(SCPP::kuGroup, true), -1);
    m_pxEntity->SetPhysicsHandleToIgnore(1); // no client half: nothing to reach
}

// A push reaches the client half's dynamic bodies: all of them, or the one
// whose rigid-body instance handle it names (a force part's push through
// the server seam names one). The first body's object handle is the stray
// instance's handle here, so it names no container body.
TEST_F(Tolva_ServerEntityContainerPartPhysicsTest, PushesReachTheClientBodiesByRigidBodyInstanceHandle)
{
    SCPP::E::InstallServerSeam();
    ApplyForceMsg_ImpulseData xData;
    xData.m_fInnerDistance = 50.0f;
    xData.m_fOuterDistance = 100.0f;
    xData.m_fInnerImpulse = 6.0f;
    xData.m_fOuterImpulse = 6.0f;
    xData.m_bFlag = true;
    Tolva_Vector_3 const xAlongX(1.0f, 0.0f, 0.0f);
    Tolva_Vector_3 const xNone;
    int const iFirst = Body(SCPP::kuDynamicID)->GetInstanceHandle();
    int const iSecond = Body(SCPP::kuSecondDynamicID)->GetInstanceHandle();
    auto const Still = [this]() {
        for (unsigned int const uID : {SCPP::kuDynamicID, SCPP::kuSecondDynamicID})
            Body(uID)->SetVelocities(Tolva_Vector_3(), Tolva_Vector_3());
    };
    auto const Pushed = [this](unsigned int uID) { return Velocity(uID).x > 0.0f; };
    struct Case
    {
        char const* szWhat;
        int iHandle;
        bool bThroughSeam;
        bool bFirst;
        bool bSecond;
    };
    for (Case const& rxCase : {Case{"all", -1, false, true, true}, Case{"first", iFirst, false, true, false},
                               Case{"second through the seam", iSecond, true, false, true},
                               Case{"an object handle", Body(SCPP::kuDynamicID)->GetHandle(), true, false, false}})
    {
        Still();
        if (rxCase.bThroughSeam)
            Tolva_ContainerServerSeam::Get().m_pfnContainerLinearImpulse(m_pxEntity.get(), Body(SCPP::kuSecondDynamicID)->GetPosition() - xAlongX,
                                                                         xData, rxCase.iHandle);
        else
            m_pxEntity->OnApplyLinearImpulseFromMsg(Tolva_Vector_3(), xAlongX, xNone, xData, 999u, rxCase.iHandle);
        EXPECT_EQ(Pushed(SCPP::kuDynamicID), rxCase.bFirst) << rxCase.szWhat;
        EXPECT_EQ(Pushed(SCPP::kuSecondDynamicID), rxCase.bSecond) << rxCase.szWhat;
    }

    // Nothing is pushed while the container is off.
    Still();
    m_pxEntity->ChangeState(State(Tolva_ContainerStateHash::kuOff), false);
    m_pxEntity->OnApplyLinearImpulseFromMsg(Tolva_Vector_3(), xAlongX, xNone, xData, 999u, -1);
    EXPECT_FALSE(Pushed(SCPP::kuDynamicID));
}

// A container spawned at run time asks its bodies to wake and to ignore its
// carrier before its client half has made any: the bodies made later take
// both. The ignore handle stays for every later body; the wake-up ends once
// physics gathering has found the bodies.
TEST_F(Tolva_ServerEntityContainerPartPhysicsTest, BodiesMadeLaterTakeTheIgnoreHandleAndTheWakeUpAskedBefore)
{
    EXPECT_EQ(Body(SCPP::kuDynamicID)->GetHandleToIgnore(), -1);
    m_pxClient.reset();
    m_pxEntity->UpdateDynamicPhysicsData(true);
    m_pxEntity->SetPhysicsHandleToIgnore(4321);
    m_pxEntity->WakeUpPhysics();
    EXPECT_EQ(m_pxEntity->GetPhysicsHandleToIgnore(), 4321);
    EXPECT_TRUE(m_pxEntity->GetFlags() & SCPP::E::kuFlagWakeWaiting);
    EXPECT_FALSE(m_pxEntity->GetFlags() & SCPP::E::kuFlagPhysicsAwake);
    // Gathering with no client half leaves the wake-up waiting.
    m_pxEntity->UpdateDynamicPhysicsData(true);
    EXPECT_TRUE(m_pxEntity->GetFlags() & SCPP::E::kuFlagWakeWaiting);

    MakeClientHalf();
    ASSERT_EQ(m_pxClient->GetPhysicsBlocks().GetNumRegisteredBodies(), 2u);
    for (auto const& rxEntry : m_pxClient->GetPhysicsBlocks().GetBlocks())
    {
        Tolva_Physics_Object const* const pxBody = rxEntry.second.GetPhysics();
        ASSERT_NE(pxBody, nullptr) << rxEntry.first;
        EXPECT_EQ(pxBody->GetHandleToIgnore(), 4321) << rxEntry.first;
        EXPECT_FALSE(pxBody->IsAsleep()) << rxEntry.first;
    }
    EXPECT_TRUE(m_pxEntity->GetFlags() & SCPP::E::kuFlagPhysicsAwake);
    m_pxEntity->UpdateDynamicPhysicsData(true);
    EXPECT_FALSE(m_pxEntity->GetFlags() & SCPP::E::kuFlagWakeWaiting);

    // A later rebuild's bodies still ignore the carrier but are not woken
    // by the old request.
    m_pxClient.reset();
    MakeClientHalf();
    EXPECT_EQ(Body(SCPP::kuSecondDynamicID)->GetHandleToIgnore(), 4321);
    EXPECT_FALSE(m_pxEntity->GetFlags() & SCPP::E::kuFlagWakeWaiting);
}

// A hit body's mesh may name its own collision effect through its
// blueprint; otherwise, and for no body, the container's collision-effect
// blueprint part answers (from the definition or from the live tree).
TEST_F(Tolva_ServerEntityContainerPartPhysicsTest, CollisionEffectsComeFromTheHitMeshElseTheContainersBlueprintPart)
{
    auto* const pxPart = Add<Tolva_Container_Blueprint>(Tolva_ContainerClass::kuBlueprint, 0x904u);
    pxPart->m_uBlueprintTypeHash = SCPP::E::kuCollisionEffectHash;
    pxPart->SetBlueprintHash(0xCF0u);
    auto* const pxRoot = static_cast<Tolva_Container_Collection*>(Tolva_Container_System::FindContainer(0x900u));
    pxRoot->GetChildren().push_back(0x904u);
    pxRoot->Reset();
    unsigned int const uLit = Tolva_GetHashID("lit");
    AddState(*pxRoot, uLit, {0x901u, 0x902u, 0x903u, 0x904u});
    // The live tree was built before the part existed: only the definition
    // has it.
    EXPECT_EQ(m_pxEntity->FindCFXBlueprintHash(-1, false), 0u);
    EXPECT_EQ(m_pxEntity->FindCFXBlueprintHash(-1, true), 0xCF0u);
    // Both trees built again with it.
    m_pxClient->SetInputState(State(Tolva_ContainerStateHash::kuOff), 1.0f);
    m_pxClient->SetInputState(State(uLit), 2.0f);
    m_pxEntity->DestroyInstance();
    m_pxEntity->ChangeState(State(uLit), false);
    m_pxEntity->CreateInstance(true);
    ASSERT_NE(Body(SCPP::kuDynamicID), nullptr);
    int const iBody = Body(SCPP::kuDynamicID)->GetInstanceHandle();
    EXPECT_EQ(m_pxEntity->FindCFXBlueprintHash(iBody, false), 0xCF0u);

    // The mesh's blueprint names its own effect set.
    auto* const pxBlueprint = new Tolva_Blueprint();
    pxBlueprint->SetHashIDs(0xB10u, 0);
    Tolva_Value xEffect;
    xEffect.SetValue(0xCF1u);
    pxBlueprint->AddParameter(SCPP::E::kuCollisionEffectHash, xEffect);
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(Tolva_Container::kuBlueprintTypeHash);
    pxType->GetBlueprints().AllocateBuckets(4);
    pxType->GetBlueprints().Insert(0xB10u, pxBlueprint);
    static_cast<SCPP::M*>(Tolva_Container_System::FindContainer(0x901u))->SetBlueprintHash(0xB10u);
    EXPECT_EQ(m_pxEntity->FindCFXBlueprintHash(iBody, false), 0xCF1u);
    // Another body, no body, or the container off: the container's part.
    EXPECT_EQ(m_pxEntity->FindCFXBlueprintHash(Body(SCPP::kuSecondDynamicID)->GetInstanceHandle(), true), 0xCF0u);
    EXPECT_EQ(m_pxEntity->FindCFXBlueprintHash(-1, false), 0xCF0u);
    m_pxEntity->ChangeState(State(Tolva_ContainerStateHash::kuOff), false);
    EXPECT_EQ(m_pxEntity->FindCFXBlueprintHash(iBody, true), 0xCF0u);
    EXPECT_EQ(m_pxEntity->FindCFXBlueprintHash(iBody, false), 0u); // no live tree to ask
    Tolva_Blueprint_System::Shutdown();
}

// Message 116 as a level's sender builds it, through the network to the
// server half, naming an impulse blueprint read by the blueprint system: the
// root's health takes the radial damage first, then both dynamic bodies are
// pushed along the message's heading. Messages that cannot be read, or
// whose fields are not finite, leave health and bodies alone.
TEST_F(Tolva_ServerEntityContainerPartPhysicsTest, ALinearForceMessageDamagesAndPushesThroughTheMessageSystem)
{
    constexpr unsigned int kuImpulse = 0x1A2B3Cu;
    constexpr unsigned int kuHealthID = 4u;
    constexpr float kfDamage = 30.0f;
    // The impulse blueprint: damage and impulse the same at every distance
    // within 100.
    {
        struct Parameter
        {
            unsigned int uName;
            int iKind; // 1 float, 2 bool
            float fValue;
        };
        Parameter const axParameters[] = {{0x6DD81B43u, 1, kfDamage}, {0x89C29598u, 1, kfDamage}, {0x911AC639u, 1, 50.0f},
                                          {0xD321C6E6u, 1, 100.0f},   {0xEB311BC9u, 1, 6.0f},     {0xE8A46C52u, 1, 6.0f},
                                          {0x26650A5Fu, 2, 1.0f}};
        Tolva_Chunk_Memory_Stream xOut(512u);
        xOut << 3u << 1 << ApplyForceMsg_ImpulseData::kuBlueprintTypeHash << 1;
        xOut << kuImpulse << 12u << kuImpulse << 0u << static_cast<int>(std::size(axParameters));
        for (Parameter const& rxParameter : axParameters)
        {
            xOut << rxParameter.uName << 0 << 0u << 0 << rxParameter.iKind;
            if (rxParameter.iKind == 2)
                xOut << static_cast<unsigned char>(rxParameter.fValue != 0.0f);
            else
                xOut << rxParameter.fValue;
        }
        xOut << 0u; // no graphs
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        ASSERT_TRUE(Tolva_Blueprint_System::ReadFromChunkStream(xIn, false));
        ASSERT_NE(Tolva_Blueprint_System::GetBlueprintByHashID(ApplyForceMsg_ImpulseData::kuBlueprintTypeHash, kuImpulse), nullptr);
    }
    // The same parts under a root that has health; both halves built again.
    // The server half first answered "not damageable" for the tree without
    // health: the rebuilt tree must not keep that answer.
    Tolva_Container_Collection* const pxRoot = AddCollection(0x910u, {0x901u, 0x902u, 0x903u, 0x904u});
    AddState(*pxRoot, Tolva_ContainerStateHash::kuOn, {0x901u, 0x902u, 0x903u, 0x904u});
    AddHealth(0x904u);
    m_pxEntity->DestroyInstance();
    m_pxEntity->SetContainerHash(0x910u);
    m_pxEntity->CreateInstance(true);
    m_pxClient.reset();
    m_pxClient = std::make_unique<Tolva_ClientEntity_Container>(SCPP::kuGuid);
    m_pxClient->SetContainerHash(0x910u);
    m_pxClient->SetInputState(State(Tolva_ContainerStateHash::kuOn), 0.0f);
    ASSERT_NE(Body(SCPP::kuDynamicID), nullptr);
    ASSERT_NE(Body(SCPP::kuSecondDynamicID), nullptr);
    ASSERT_EQ(m_pxEntity->GetHealth(kuHealthID), 100.0f);
    // The second body is the nearer one to the push's origin, one unit
    // behind the container: it takes the collection's single damage entry.
    Body(SCPP::kuDynamicID)->TeleportTo(Tolva_Vector_3(1.0f, 2.0f, 3.0f));
    Body(SCPP::kuSecondDynamicID)->TeleportTo(Tolva_Vector_3(10.0f, 0.0f, -3.0f));

    auto const Send = [](Tolva_Message_ApplyForce_Linear const& rxRecord, unsigned int uBytes) {
        Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(SCPP::E::kusMsgApplyForceLinear, uBytes, 0, &rxRecord);
        ASSERT_NE(pxMessage, nullptr);
        pxMessage->uTargetGuid = SCPP::kuGuid;
        pxMessage->uEntityGuid = 5000u;
        Tolva_Network::Send(pxMessage, true, false);
    };
    auto const Still = [this]() {
        for (unsigned int const uID : {SCPP::kuDynamicID, SCPP::kuSecondDynamicID})
            Body(uID)->SetVelocities(Tolva_Vector_3(), Tolva_Vector_3());
    };
    Tolva_Message_ApplyForce_Linear xRecord;
    Tolva_Message_ApplyForce_Linear::Initialise(xRecord);
    xRecord.m_uImpulseBlueprintHash = kuImpulse;
    static_assert(sizeof xRecord == 28);

    // Short, non-finite offset, non-finite heading, and a blueprint that
    // does not exist: nothing moves, nothing is damaged.
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    struct Refused
    {
        char const* szWhat;
        Tolva_Message_ApplyForce_Linear xRecord;
        unsigned int uBytes;
    };
    Refused axRefused[] = {{"short", xRecord, 27u}, {"offset", xRecord, 28u}, {"heading", xRecord, 28u}, {"no blueprint", xRecord, 28u}};
    axRefused[1].xRecord.m_fForceX = fNaN;
    axRefused[2].xRecord.m_fHeading = fNaN;
    axRefused[3].xRecord.m_uImpulseBlueprintHash = 0xBADu;
    for (Refused const& rxCase : axRefused)
    {
        Still();
        Send(rxCase.xRecord, rxCase.uBytes);
        EXPECT_EQ(m_pxEntity->GetHealth(kuHealthID), 100.0f) << rxCase.szWhat;
        for (unsigned int const uID : {SCPP::kuDynamicID, SCPP::kuSecondDynamicID})
        {
            EXPECT_EQ(Velocity(uID), Tolva_Vector_3()) << rxCase.szWhat << " " << uID;
        }
    }

    // Heading 0, elevation 0: along +z.
    Still();
    SCPP::LL::g_xClientHandled.clear();
    Send(xRecord, 28u);
    EXPECT_FLOAT_EQ(m_pxEntity->GetHealth(kuHealthID), 100.0f - kfDamage);
    for (unsigned int const uID : {SCPP::kuDynamicID, SCPP::kuSecondDynamicID})
    {
        Tolva_Vector_3 const xVelocity = Velocity(uID);
        EXPECT_GT(xVelocity.z, 0.0f) << uID;
        EXPECT_NEAR(xVelocity.x, 0.0f, 1e-5f) << uID;
        EXPECT_NEAR(xVelocity.y, 0.0f, 1e-5f) << uID;
    }
    // The health message reached the client half's own health part.
    Tolva_Network::FlushBufferedMessages();
    auto const* const pxClientHealth = static_cast<Tolva_ClientContainerInstance_Health const*>(m_pxClient->FindFromUniqueID(kuHealthID));
    ASSERT_NE(pxClientHealth, nullptr);
    EXPECT_FLOAT_EQ(pxClientHealth->GetHealth(), 100.0f - kfDamage);

    // A quarter turn of heading pushes along +x.
    Still();
    xRecord.m_fHeading = 1.5707964f;
    Send(xRecord, 28u);
    for (unsigned int const uID : {SCPP::kuDynamicID, SCPP::kuSecondDynamicID})
    {
        Tolva_Vector_3 const xVelocity = Velocity(uID);
        EXPECT_GT(xVelocity.x, 0.0f) << uID;
        EXPECT_NEAR(xVelocity.z, 0.0f, 1e-4f) << uID;
    }
}
