// The physical objects' neighbours reaching the built containers: the
// entity system's world objects, the constraint look-ups, the volume
// entities, the pickups' own containers and effects, and the free container
// a detached attachment becomes.
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_WorldObjects.h"
#include "Tests/Tolva/Independent/Entity/Container/Tolva_ContainerTestSupport.h"
#include "Tests/Tolva/Independent/Entity/PFX/Tolva_PFX_EffectTestHost.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tests/Tolva/Independent/Entity/Triggers/Tolva_LevelLogicTestSupport.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Callback.h"
#include "Tolva/Independent/Entity/Constraints/Tolva_ServerEntity_Physics_Constraint.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientEntity_Container.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerRegistry.h"
#include "Tolva/Independent/Entity/Container/Tolva_ServerEntity_Container.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PickupObject.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_AttachmentManager.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_Placeholder.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicsObject.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PickupObject.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeEntity_Neighbours.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Constraints/Tolva_Physics_Constraint.h"
#include "Tolva/Independent/Physics/Constraints/Tolva_Physics_Constraint_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace tolva_physicalobject_containerseams_test
{
namespace S = tolva_container_test_support;
namespace LL = Tolva_LevelLogicTestSupport;
using E = Tolva_ServerEntity_Container;
using Pickup = Tolva_ServerEntity_PickupObject;
using ClientPickup = Tolva_ClientEntity_PickupObject;
using Store = Tolva_PhysicalObjectTestFixture::AnimationStore;

inline constexpr unsigned int kuGuid = 3400u;
inline constexpr unsigned int kuRoot = 0x700u;
inline constexpr unsigned int kuBlast = 0xB1A5u;
// Unique ids of the tree below: the root's children in order.
inline constexpr unsigned int kuHealthID = 1u;
inline constexpr unsigned int kuMeshID = 2u;
inline constexpr unsigned int kuStillMeshID = 3u;

// Calls back into a list of the instance ids it is given.
class CollectIds : public Tolva_VolumeEntity_Neighbours::InstanceCallback
{
public:
    explicit CollectIds(std::vector<unsigned int>& rxIds) : m_pxIds(&rxIds) {}
    Tolva_Callback_Base_1Arg<void, unsigned int>* Clone() const override { return new CollectIds(*this); }
    Tolva_Callback_Base_1Arg<void, unsigned int>* Clone(void* pvPlace) const override { return new (pvPlace) CollectIds(*this); }
    void Execute(unsigned int uId) const override { m_pxIds->push_back(uId); }
    bool IsNull() const override { return false; }
    unsigned GetSize() const override { return sizeof(CollectIds); }

private:
    std::vector<unsigned int>* m_pxIds;
};

// Root 0x700 "on": health 0x701 (100 of 100), a mesh with a body 0x702
// and one without physics 0x703. The server runs here; the container's two
// halves are made by Make.
class ContainerSeamsTest : public S::ContainerFixture
{
protected:
    void SetUp() override
    {
        S::ContainerFixture::SetUp();
        Tolva_Network::Initialise(false, true, &LL::RecordServer, &LL::RecordClient, 1, 1, 1, nullptr);
        Tolva_ContainerMeshAnimation::Set(&m_xModels);
        Tolva_Container_Collection* const pxRoot = AddCollection(kuRoot, {0x701u, 0x702u, 0x703u});
        AddState(*pxRoot, Tolva_ContainerStateHash::kuOn, {0x701u, 0x702u, 0x703u});
        AddHealth(0x701u);
        AddMesh(0x702u, 0x8000u);
        AddMesh(0x703u);
    }
    void TearDown() override
    {
        m_xPickups.clear();
        m_xClientPickups.clear();
        m_pxClient.reset();
        m_pxEntity.reset();
        Tolva_Entity_System::SetWorldObjects(nullptr);
        Tolva_PhysicalObject_Placeholder::Set(nullptr);
        Pickup::SetContainerSeam(nullptr);
        ClientPickup::SetContainerSeam(nullptr);
        ClientPickup::SetEffectSeam(nullptr);
        Tolva_Blueprint_System::Shutdown();
        Tolva_Network::FlushBufferedMessages();
        Tolva_Network::Test_Reset();
        LL::g_xServerHandled.clear();
        LL::g_xClientHandled.clear();
        S::ContainerFixture::TearDown();
    }
    // Both halves of the container, switched on, at the placement.
    void Make(Tolva_Vector_3 const& rxAt = Tolva_Vector_3(0.0f, 0.0f, 0.0f))
    {
        m_pxEntity = std::make_unique<E>(kuGuid);
        m_pxEntity->SetContainerHash(kuRoot);
        m_pxEntity->SetPlacement(rxAt, Tolva_Quat());
        m_pxEntity->ChangeState(State(Tolva_ContainerStateHash::kuOn), false);
        m_pxEntity->CreateInstance(true);
        m_pxClient = std::make_unique<Tolva_ClientEntity_Container>(kuGuid);
        m_pxClient->SetContainerHash(kuRoot);
        m_pxClient->SetInputState(State(Tolva_ContainerStateHash::kuOn), 0.0f);
    }
    // An impulse blueprint doing 40 damage up to 1 unit away, 0 from 3 on.
    static void AddBlastBlueprint()
    {
        Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(ApplyForceMsg_ImpulseData::kuBlueprintTypeHash);
        pxType->GetBlueprints().AllocateBuckets(4);
        auto* const pxBlueprint = new Tolva_Blueprint();
        pxBlueprint->SetHashIDs(kuBlast, 0);
        for (auto [uName, fValue] : {std::pair<unsigned int, float>{0x6DD81B43u, 40.0f}, {0x911AC639u, 1.0f}, {0xD321C6E6u, 3.0f}})
        {
            Tolva_Value x;
            x.SetValue(fValue);
            pxBlueprint->AddParameter(uName, x);
        }
        pxType->GetBlueprints().Insert(kuBlast, pxBlueprint);
    }
    static bool SendRadialForce(Tolva_Vector_3 const& rxCentre, unsigned int uTarget)
    {
        float const afCentre[3] = {rxCentre.x, rxCentre.y, rxCentre.z};
        unsigned int auWords[6] = {0, 0, 0, kuBlast, 999u, uTarget};
        std::memcpy(auWords, afCentre, sizeof afCentre);
        Tolva_Message xMessage;
        xMessage.usMsgID = 216;
        xMessage.uEntityGuid = 3000u;
        xMessage.pData = auWords;
        xMessage.uDataSize = sizeof auWords;
        return Tolva_Entity_System::HandleRadialForceMessage(&xMessage);
    }
    static void AddHash(Tolva_Blueprint& rxBlueprint, unsigned int uName, unsigned int uHash)
    {
        Tolva_Value x;
        x.SetValue(uHash);
        rxBlueprint.AddParameter(uName, x);
    }

    S::RecordingMeshAnimation m_xModels;
    std::unique_ptr<E> m_pxEntity;
    std::unique_ptr<Tolva_ClientEntity_Container> m_pxClient;
    std::vector<std::unique_ptr<Pickup>> m_xPickups;
    std::vector<std::unique_ptr<ClientPickup>> m_xClientPickups;
};

using Tolva_PhysicalObjectContainerSeamsTest = ContainerSeamsTest;

// A radial force aimed at a container reaches its server half through the
// default world objects: the mesh within reach takes the blueprint's damage.
TEST_F(Tolva_PhysicalObjectContainerSeamsTest, TheWorldObjectsFindAndPushServerContainers)
{
    Make();
    AddBlastBlueprint();
    ASSERT_NE(m_pxClient->GetPhysicsObject_Internal(kuMeshID), nullptr);
    Tolva_Entity_System::SetWorldObjects(nullptr);
    Tolva_Entity_WorldObjects& rxObjects = Tolva_Entity_System::GetWorldObjects();
    EXPECT_TRUE(rxObjects.IsServerContainer(kuGuid));
    EXPECT_FALSE(rxObjects.IsServerContainer(kuGuid + 1u));
    EXPECT_FALSE(rxObjects.IsServerContainer(999u));

    ASSERT_EQ(m_pxEntity->GetHealth(kuHealthID), 100.0f);
    EXPECT_TRUE(SendRadialForce(Tolva_Vector_3(0.5f, 0.0f, 0.0f), kuGuid));
    EXPECT_FLOAT_EQ(m_pxEntity->GetHealth(kuHealthID), 60.0f);
    // Out of the blueprint's reach: nothing more.
    EXPECT_TRUE(SendRadialForce(Tolva_Vector_3(50.0f, 0.0f, 0.0f), kuGuid));
    EXPECT_FLOAT_EQ(m_pxEntity->GetHealth(kuHealthID), 60.0f);

    // A destroyed container is no longer found.
    m_pxEntity->SetAsDestroyed();
    EXPECT_FALSE(rxObjects.IsServerContainer(kuGuid));
    rxObjects.PushContainer(kuGuid, Tolva_Vector_3(0.5f, 0.0f, 0.0f), Tolva_Vector_3(), Tolva_Vector_3(), ApplyForceMsg_ImpulseData(),
                            3000u, -1);
    EXPECT_FLOAT_EQ(m_pxEntity->GetHealth(kuHealthID), 60.0f);
}

// Constraints bind rigid-body instances: with a stray instance made first,
// the two pools number a physical object's body differently, and the
// look-up must answer the instance's handle.
TEST_F(Tolva_PhysicalObjectContainerSeamsTest, ConstraintsBindAPhysicalObjectsRigidBodyInstance)
{
    int const iStray = Tolva_Physics_RigidBodyInstance::CreateDynamicInstance();
    {
        Tolva_ServerEntity_PhysicalObject xObject(Tolva_ServerEntity_PhysicalObject::kusClassID, 5100u);
        xObject.SetPhysicsObject(Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_DYNAMIC));
        Tolva_Physics_Object const* const pxBody = xObject.GetPhysicsObject();
        ASSERT_NE(pxBody, nullptr);
        ASSERT_NE(pxBody->GetHandle(), pxBody->GetInstanceHandle());

        int iHandle = -7;
        EXPECT_TRUE(Tolva_PhysicalObject_Placeholder::Get().FindServerObjectPhysicsHandle(5100u, iHandle));
        EXPECT_EQ(iHandle, pxBody->GetInstanceHandle());

        Tolva_ServerEntity_Physics_Constraint_OneBody xConstraint(5101u);
        xConstraint.SetBodyGuid(5100u);
        xConstraint.InitialiseConstraint();
        Tolva_Physics_Constraint_OneBody const* const pxRecord = Tolva_Physics_Constraint_System::FindOneBody(xConstraint.GetConstraintHandle());
        ASSERT_NE(pxRecord, nullptr);
        EXPECT_EQ(pxRecord->GetBody().GetHandle(), pxBody->GetInstanceHandle());
        EXPECT_EQ(Tolva_Physics_RigidBodyInstance::GetInstance(pxRecord->GetBody().GetHandle()), pxBody->GetInstance());
        xConstraint.DestroyConstraint();
    }
    Tolva_Physics_RigidBodyInstance::Destroy(iStray);
}

// Proxy volumes see a container's pose and every part of its server tree,
// and reach physics objects only while they are in their own table.
TEST_F(Tolva_PhysicalObjectContainerSeamsTest, VolumeEntitiesAnswerFromTheServerContainers)
{
    Tolva_VolumeEntity_Neighbours::Set(nullptr);
    Tolva_VolumeEntity_Neighbours& rxWorld = Tolva_VolumeEntity_Neighbours::Get();
    std::vector<unsigned int> xIds;
    Tolva_Vector_3 xPosition;
    Tolva_Quat xOrientation;
    EXPECT_FALSE(rxWorld.ForEachContainerInstance(kuGuid, CollectIds(xIds)));
    EXPECT_FALSE(rxWorld.GetContainerPose(kuGuid, xPosition, xOrientation));

    Make(Tolva_Vector_3(4.0f, 0.0f, -2.0f));
    ASSERT_TRUE(rxWorld.GetContainerPose(kuGuid, xPosition, xOrientation));
    EXPECT_EQ(xPosition, Tolva_Vector_3(4.0f, 0.0f, -2.0f));
    ASSERT_TRUE(rxWorld.ForEachContainerInstance(kuGuid, CollectIds(xIds)));
    EXPECT_EQ(xIds, (std::vector<unsigned int>{0u, kuHealthID, kuMeshID, kuStillMeshID}));
    // The mesh's body gives its position; a part with neither a body nor
    // stored data has none.
    Tolva_Physics_Object* const pxBody = m_pxClient->GetPhysicsObject_Internal(kuMeshID);
    ASSERT_NE(pxBody, nullptr);
    pxBody->TeleportTo(Tolva_Vector_3(4.0f, 1.0f, -2.0f));
    ASSERT_TRUE(rxWorld.GetContainerInstancePosition(kuGuid, kuMeshID, xPosition));
    EXPECT_EQ(xPosition, Tolva_Vector_3(4.0f, 1.0f, -2.0f));
    EXPECT_FALSE(rxWorld.GetContainerInstancePosition(kuGuid, kuStillMeshID, xPosition));
    EXPECT_FALSE(rxWorld.GetContainerInstancePosition(kuGuid + 1u, kuMeshID, xPosition));

    EXPECT_FALSE(rxWorld.IsPhysicsObjectRelayable(5200u));
    {
        Tolva_ServerEntity_PhysicsObject xProp(Tolva_ServerEntity_PhysicsObject::kusClassID, 5200u);
        EXPECT_TRUE(rxWorld.IsPhysicsObjectRelayable(5200u));
        xProp.SetAsDestroyed();
        EXPECT_FALSE(rxWorld.IsPhysicsObjectRelayable(5200u));
    }
}

// A server pickup naming a container builds its own server tree, which
// gives the pickup its skin; destroying the pickup takes the tree along.
TEST_F(Tolva_PhysicalObjectContainerSeamsTest, AServerPickupBuildsItsOwnContainerTree)
{
    Tolva_ContainerRegistry::RegisterEngineKinds();
    Tolva_Blueprint xBlueprint;
    AddHash(xBlueprint, Tolva_GetHashID("Container"), kuRoot);
    m_xPickups.emplace_back(new Pickup(Pickup::kusClassID, 7100u));
    Pickup& rxPickup = *m_xPickups.back();
    rxPickup.InitialiseFromBlueprint(xBlueprint);
    ASSERT_TRUE(rxPickup.HasContainer());
    ASSERT_NE(rxPickup.GetContainer().GetRoot(), nullptr);
    EXPECT_EQ(rxPickup.GetContainer().GetContainerHash(), kuRoot);
    EXPECT_EQ(rxPickup.GetContainer().GetInputState(), Tolva_Container_InputState::s_xOnState);
    EXPECT_EQ(rxPickup.GetSkinID(0), 0x5C1Au);
    // Made again, the tree is rebuilt rather than kept.
    rxPickup.InitContainer();
    EXPECT_NE(rxPickup.GetContainer().GetRoot(), nullptr);

    // A container the set does not hold makes none.
    Tolva_Blueprint xMissing;
    AddHash(xMissing, Tolva_GetHashID("Container"), 0xDEADu);
    m_xPickups.emplace_back(new Pickup(Pickup::kusClassID, 7101u));
    m_xPickups.back()->InitialiseFromBlueprint(xMissing);
    EXPECT_FALSE(m_xPickups.back()->HasContainer());
    EXPECT_EQ(m_xPickups.back()->GetContainer().GetRoot(), nullptr);
}

// A client pickup showing a container hangs it on its animation and drives
// its state; its effects go to the particle system.
TEST_F(Tolva_PhysicalObjectContainerSeamsTest, AClientPickupShowsItsContainerAndPlaysItsEffects)
{
    Tolva_ContainerRegistry::RegisterEngineKinds();
    Store xStore;
    ASSERT_TRUE(xStore.IsReady());
    Tolva_PFX_EffectTestHost::RecordingHost xEffects;
    xEffects.AddTemplate(0x1D1Eu, true);
    xEffects.AddTemplate(0x7A4Eu, false);
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(Pickup::kuBlueprintTypeHash);
    pxType->GetBlueprints().AllocateBuckets(4);
    auto* const pxBlueprint = new Tolva_Blueprint();
    pxBlueprint->SetHashIDs(0xB100u, 0);
    AddHash(*pxBlueprint, Tolva_GetHashID("Container"), kuRoot);
    AddHash(*pxBlueprint, ClientPickup::kuEffectIdle, 0x1D1Eu);
    AddHash(*pxBlueprint, ClientPickup::kuEffectTaken, 0x7A4Eu);
    pxType->GetBlueprints().Insert(0xB100u, pxBlueprint);

    m_xClientPickups.emplace_back(new ClientPickup(ClientPickup::kusClassID, 8100u));
    ClientPickup& rxPickup = *m_xClientPickups.back();
    // Without an animation there is nothing to hang the container on.
    rxPickup.SetBlueprint(Pickup::kuBlueprintTypeHash, 0xB100u);
    rxPickup.InitialiseFromBlueprint(*pxBlueprint);
    rxPickup.InitContainer();
    EXPECT_FALSE(rxPickup.HasContainer());

    ASSERT_TRUE(rxPickup.SetSkinAndAnimID(Store::Skin(), Store::Still(), 0, 0.0f, 1.0f, Tolva_Vector_3(0.0f, 0.0f, 0.0f),
                                          Tolva_Matrix_3x3()));
    rxPickup.InitContainer();
    ASSERT_TRUE(rxPickup.HasContainer());
    ASSERT_NE(rxPickup.GetContainer().GetAttachment(), nullptr);
    EXPECT_EQ(rxPickup.GetContainer().GetAttachment()->GetParent(), rxPickup.GetAnimation());
    EXPECT_EQ(rxPickup.GetContainer().GetInputStateHash(0), Tolva_ContainerStateHash::kuOn);

    Tolva_UpdateMsgData_PickupObject xHidden;
    xHidden.uPickupState = Pickup::kuStateHidden;
    rxPickup.ProcessClientUpdate(xHidden);
    EXPECT_FALSE(rxPickup.IsInvisible()) << "the container shows the state";
    rxPickup.Update();
    EXPECT_EQ(rxPickup.GetContainer().GetInputStateHash(0), ClientPickup::kuHiddenStateHash);
    rxPickup.ProcessClientUpdate(Tolva_UpdateMsgData_PickupObject());
    rxPickup.Update();
    EXPECT_EQ(rxPickup.GetContainer().GetInputStateHash(0), Tolva_ContainerStateHash::kuOn);

    // The idle effect plays from the particle system, pointing down, and is
    // stopped when the pickup is taken; the taken effect plays once.
    xEffects.m_xCreated.clear();
    rxPickup.PostCreateInitialise();
    ASSERT_EQ(xEffects.m_xCreated.size(), 1u);
    EXPECT_EQ(xEffects.m_xCreated[0].m_uHash, 0x1D1Eu);
    EXPECT_EQ(xEffects.m_xCreated[0].m_usFlags, ClientPickup::kusEffectArgument);
    EXPECT_EQ(xEffects.m_xCreated[0].m_uOwner, 999u);
    EXPECT_FALSE(xEffects.m_xCreated[0].m_bHasVolume);
    unsigned int const uIdle = rxPickup.GetIdleEffect();
    ASSERT_NE(uIdle, 0u);
    rxPickup.ProcessClientUpdate(xHidden);
    ASSERT_EQ(xEffects.m_xStops.size(), 1u);
    EXPECT_EQ(xEffects.m_xStops[0].m_uHandle, uIdle);
    ASSERT_EQ(xEffects.m_xCreated.size(), 2u);
    EXPECT_EQ(xEffects.m_xCreated[1].m_uHash, 0x7A4Eu);
    m_xClientPickups.clear();
}

// A detached container becomes a free server container of the same
// container, its velocity pending for the bodies its client half makes.
TEST_F(Tolva_PhysicalObjectContainerSeamsTest, ADetachedContainerBecomesAFreeServerContainer)
{
    Tolva_ContainerRegistry::RegisterEngineKinds();
    using Manager = Tolva_PhysicalObject_AttachmentManager;
    Manager::SetSpawnSeam(nullptr);
    ASSERT_EQ(Manager::GetSpawnSeam(), &Manager::SpawnServerContainer);
    Tolva_Container_InputState xState = State(Tolva_ContainerStateHash::kuOn);
    unsigned int const uGuid =
        Manager::GetSpawnSeam()(kuRoot, xState, Tolva_Vector_3(1.0f, 2.0f, 3.0f), Tolva_Quat(), Tolva_Vector_3(0.0f, 4.0f, 0.0f), 999u);
    ASSERT_NE(uGuid, 999u);
    std::unique_ptr<E> pxSpawned(E::s_xList.FindEntity(uGuid, true));
    ASSERT_NE(pxSpawned, nullptr);
    EXPECT_EQ(pxSpawned->GetContainerHash(), kuRoot);
    EXPECT_EQ(pxSpawned->GetPosition(), Tolva_Vector_3(1.0f, 2.0f, 3.0f));
    EXPECT_NE(pxSpawned->GetRoot(), nullptr);
    ASSERT_TRUE(pxSpawned->HasPendingVelocity());
    Tolva_Vector_3 xLinear;
    Tolva_Vector_3 xAngular(1.0f, 1.0f, 1.0f);
    ASSERT_TRUE(pxSpawned->GetStoredPhysicsVelocity(kuMeshID, xLinear, xAngular, true));
    EXPECT_EQ(xLinear, Tolva_Vector_3(0.0f, 4.0f, 0.0f));
    EXPECT_EQ(xAngular, Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(pxSpawned->GetPhysicsHandleToIgnore(), -1) << "no carrier";
    pxSpawned.reset();

    // Let go by a carrier with a body: the container's client half comes
    // later, and its bodies then ignore the carrier's rigid-body instance
    // and wake.
    using M = Tolva_Container_Mesh;
    static_cast<M*>(Tolva_Container_System::FindContainer(0x702u))->m_uMeshFlags |= M::kuFlagDynamic | M::kuFlagOwnPhysicsBlock;
    int const iStray = Tolva_Physics_RigidBodyInstance::CreateDynamicInstance();
    {
        Tolva_ServerEntity_PhysicalObject xCarrier(Tolva_ServerEntity_PhysicalObject::kusClassID, 5200u);
        xCarrier.SetPhysicsObject(Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_DYNAMIC));
        ASSERT_NE(xCarrier.GetPhysicsObject(), nullptr);
        int const iCarrier = xCarrier.GetPhysicsObject()->GetInstanceHandle();
        ASSERT_NE(xCarrier.GetPhysicsObject()->GetHandle(), iCarrier);
        unsigned int const uLet = Manager::SpawnServerContainer(kuRoot, xState, Tolva_Vector_3(), Tolva_Quat(), Tolva_Vector_3(), 5200u);
        std::unique_ptr<E> pxLet(E::s_xList.FindEntity(uLet, true));
        ASSERT_NE(pxLet, nullptr);
        EXPECT_TRUE(pxLet->GetFlags() & E::kuFlagWakeWaiting);
        Tolva_ClientEntity_Container xClient(uLet);
        xClient.SetContainerHash(kuRoot);
        ASSERT_TRUE(xClient.SetInputState(State(Tolva_ContainerStateHash::kuOn), 0.0f));
        Tolva_Physics_Object const* const pxBody = xClient.GetPhysicsObject_Internal(kuMeshID);
        ASSERT_NE(pxBody, nullptr);
        ASSERT_EQ(xClient.GetPhysicsBlocks().GetNumRegisteredBodies(), 1u);
        EXPECT_EQ(pxBody->GetHandleToIgnore(), iCarrier);
        EXPECT_TRUE(pxLet->GetFlags() & E::kuFlagPhysicsAwake);
    }
    Tolva_Physics_RigidBodyInstance::Destroy(iStray);

    // Free containers are server entities: none where no server runs.
    Tolva_Network::MessageHandler const pfnHandler = Tolva_Network::GetProjectServerMessageHandler();
    Tolva_Network::SetProjectServerMessageHandler(nullptr);
    EXPECT_EQ(Manager::SpawnServerContainer(kuRoot, xState, Tolva_Vector_3(), Tolva_Quat(), Tolva_Vector_3(), 999u), 999u);
    Tolva_Network::SetProjectServerMessageHandler(pfnHandler);
}
} // namespace tolva_physicalobject_containerseams_test
