/*
 * Drives the attachment manager of a client physical object: attachments are made from blueprints,
 * hung on a marker of the owner's skin, then hidden, detached, grouped, re-parented and given
 * states. The fixture builds a chain for each test, from local server through animation store and
 * owner to the manager the owner creates, and TearDown takes it apart from the owner outwards.
 * Detaching ends in a spawn function that the fixture replaces with a counter, so tests can check
 * both the returned guid and the number of spawns. Containers, spawn function and server message
 * handler are process-wide and have to be put back after each test.
 */
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_AttachmentManager.h"

#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tests/Tolva/Independent/Animation/Tolva_TestLayerGraphs.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment_ContainerInstance.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerMeshModels.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerRegistry.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_VisualParts.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_Message_PhysicalObject_ClientUpdate.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace Tolva_PhysicalObject_AttachmentManager_Test
{
using Manager = Tolva_PhysicalObject_AttachmentManager;
using Store = Tolva_PhysicalObjectTestFixture::AnimationStore;
using Update = Tolva_Message_PhysicalObject_ClientUpdate;

class Owner final : public Tolva_ClientEntity_PhysicalObject
{
public:
    // Tolva_Entity is a virtual base, so the most derived class has to construct it here;
    // arguments that the client class would pass on to it are not used.
    explicit Owner(unsigned int uGuid) : Tolva_Entity(kusClassID, uGuid), Tolva_ClientEntity_PhysicalObject(kusClassID, uGuid) {}
};

// A container definition of a chosen input count.
class Inputs final : public Tolva_Container
{
public:
    unsigned int m_uInputs = 1;
    // Passed on unlimited, so a count of 9 reaches the manager and the manager's own limit of 8
    // can be seen.
    unsigned int GetNumInputs() const override { return m_uInputs; }
};

// Lives outside the fixture because CountingSpawn is handed over as a plain function and has no
// object to write to. It outlasts each test, so SetUp sets it back to zero.
unsigned int g_uSpawns = 0;
unsigned int CountingSpawn(unsigned int, Tolva_Container_InputState const&, Tolva_Vector_3 const&, Tolva_Quat const&,
                           Tolva_Vector_3 const&, unsigned int)
{
    ++g_uSpawns;
    // Has to differ from 999, which the manager answers when nothing was spawned.
    return 5555;
}

// Installed as the server message handler, this makes a detach behave as on the server; with a
// null handler the same detach spawns nothing.
bool AnyMessage(Tolva_Message const*) { return true; }

// Gives each test an owner that already shows the one-marker skin, plus its attachment manager.
// Blueprints made through the helpers stay alive until the owner has been freed.
class AttachmentManagerTest : public Tolva_EntityTestFixture::LocalServer
{
protected:
    void SetUp() override
    {
        // The local server goes up first and comes down last, so the owner entity lives wholly
        // within it.
        Tolva_EntityTestFixture::LocalServer::SetUp();
        // ProcessClientUpdate below is given the same 168, so change both together.
        Update::RegisterFields(168, Tolva_ClientEntity_PhysicalObject::kusClassID);
        m_pxStore = std::make_unique<Store>();
        // A failed ASSERT in SetUp makes GoogleTest skip the test body but still run TearDown,
        // which therefore has to cope with an owner that was never made. Resetting an empty
        // unique_ptr does nothing, so it can.
        ASSERT_TRUE(m_pxStore->IsReady());
        g_uSpawns = 0;
        Manager::SetSpawnSeam(&CountingSpawn);
        m_pxOwner = std::make_unique<Owner>(6300);
        // The owner shows the test skin, whose marker "po_marker" takes
        // attachments.
        Update xUpdate;
        xUpdate.fHealth = 1.0f;
        xUpdate.auSkinIDs[0] = Store::Skin();
        // The single-pose clip, so the animation itself does not move the marker while a test
        // runs.
        xUpdate.uAnimHash = Store::Still();
        m_pxOwner->ProcessClientUpdate(xUpdate, 1.0f, true, 168);
        // Attachments without a parent attachment hang on this animation, so without it no test
        // could link anything.
        ASSERT_NE(nullptr, m_pxOwner->GetAnimation());
        // The owner keeps hold of the manager, and messages sent to the owner reach this same one.
        // The fixture only borrows the pointer and must not use it once m_pxOwner is reset.
        m_pxManager = m_pxOwner->CreateAttachmentManager();
        ASSERT_NE(nullptr, m_pxManager);
    }
    void TearDown() override
    {
        // The owner goes first: its attachments still refer to the blueprints, whose addresses
        // GetAttachmentBP hands back, and its animation uses the store's skin and clip.
        m_pxOwner.reset();
        m_xBlueprints.clear();
        // The spawn function and the message handler are static, so leaving them set would carry
        // them into the next test.
        Manager::SetSpawnSeam(nullptr);
        Tolva_Network::SetProjectServerMessageHandler(nullptr);
        // Tests register containers made with new and never delete them, leaving them to the
        // container system.
        Tolva_Container_System::Reset();
        m_pxStore.reset();
        Tolva_NetMsg::UnregisterAll();
        Tolva_EntityTestFixture::LocalServer::TearDown();
    }
    // Can be called again on a finished blueprint: tests use it to add groups, states or an
    // explicit id before they pass the blueprint to AddAttachment.
    static void AddHash(Tolva_Blueprint& rxBlueprint, unsigned int uName, unsigned int uHash)
    {
        Tolva_Value x;
        x.SetValue(uHash);
        rxBlueprint.AddParameter(uName, x);
    }
    // A container attachment blueprint on the test marker.
    Tolva_Blueprint& ContainerBlueprint(unsigned int uName, unsigned int uContainer)
    {
        // Each blueprint has its own allocation, so references handed out earlier stay valid when
        // the vector grows. A test that makes 0x1111 and then 0x2222 can go on using the first.
        m_xBlueprints.push_back(std::make_unique<Tolva_Blueprint>());
        Tolva_Blueprint& rx = *m_xBlueprints.back();
        // The first hash becomes the attachment's identifier unless the blueprint carries an "id"
        // parameter.
        rx.SetHashIDs(uName, 0);
        AddHash(rx, Tolva_GetHashID("Container"), uContainer);
        AddHash(rx, Tolva_GetHashID("MarkerPoint"), Store::Marker());
        return rx;
    }
    // Names no kind of attachment, so the manager refuses it as it stands; the skin tests add
    // "Skin" or a "SkinElement" entry to make it usable.
    Tolva_Blueprint& Blank(unsigned int uName)
    {
        m_xBlueprints.push_back(std::make_unique<Tolva_Blueprint>());
        m_xBlueprints.back()->SetHashIDs(uName, 0);
        return *m_xBlueprints.back();
    }

    std::unique_ptr<Store> m_pxStore;
    std::unique_ptr<Owner> m_pxOwner;
    Manager* m_pxManager = nullptr;
    // Member destruction alone would free the blueprints before the owner, since they are declared
    // after it; TearDown resets the owner explicitly to turn that order round.
    std::vector<std::unique_ptr<Tolva_Blueprint>> m_xBlueprints;
};

TEST_F(AttachmentManagerTest, AddTakesTheBlueprintsIdentifierAndRefusesATakenOne)
{
    // No container is registered under 0xC0C0, yet the attachment is made and linked to its
    // marker.
    Tolva_Blueprint& rxFirst = ContainerBlueprint(0x1111, 0xC0C0);
    // The return value is the identifier in use, here taken from the blueprint's own hash 0x1111;
    // 0 means that nothing was added.
    EXPECT_EQ(0x1111u, m_pxManager->AddAttachment(&rxFirst, 0, 0, 0));
    EXPECT_TRUE(m_pxManager->IsAttachmentLinked(0x1111));
    EXPECT_EQ(Store::Marker(), m_pxManager->GetAttachmentMarkerID(0x1111));
    Tolva_AnimationAttachment* const pxFirst = m_pxManager->GetAnimationAttachment(0x1111);
    // A second blueprint under the same identifier changes nothing.
    Tolva_Blueprint& rxSecond = ContainerBlueprint(0x2222, 0xC0C1);
    // The "id" parameter wins over the blueprint's hash, so this one asks for 0x1111 instead of
    // 0x2222 and meets the attachment already there.
    AddHash(rxSecond, Tolva_GetHashID("id"), 0x1111);
    EXPECT_EQ(0u, m_pxManager->AddAttachment(&rxSecond, 0, 0, 0));
    // Comparing addresses shows that the first attachment was kept, not replaced by an equal one.
    EXPECT_EQ(pxFirst, m_pxManager->GetAnimationAttachment(0x1111));
    EXPECT_EQ(&rxFirst, m_pxManager->GetAttachmentBP(0x1111));
    // No blueprint, or one that names no kind.
    EXPECT_EQ(0u, m_pxManager->AddAttachment(nullptr, 7, 0, 0));
    EXPECT_EQ(0u, m_pxManager->AddAttachment(&Blank(0x3333), 0, 0, 0));
    // Three refused calls have left the count at the single attachment made at the start.
    EXPECT_EQ(1u, m_pxManager->GetNumAttachments());
    // Missing attachments answer nothing.
    EXPECT_FALSE(m_pxManager->HideAttachment(0x9999));
    EXPECT_EQ(0u, m_pxManager->GetAttachmentMarkerID(0x9999));
    EXPECT_EQ(nullptr, m_pxManager->GetAttachmentBP(0x9999));
    // 999 stands for no entity, where the other lookups answer false, 0 or null.
    EXPECT_EQ(999u, m_pxManager->DetachAttachment(0x9999, Tolva_Vector_3()));
}

TEST_F(AttachmentManagerTest, HideUnhideAndDestroy)
{
    m_pxManager->AddAttachment(&ContainerBlueprint(0x1111, 0xC0C0), 0, 0, 0);
    // Hiding breaks the link to the marker but keeps the attachment under its identifier, which is
    // why existence and link are checked separately.
    EXPECT_TRUE(m_pxManager->HideAttachment(0x1111));
    EXPECT_FALSE(m_pxManager->IsAttachmentLinked(0x1111));
    EXPECT_TRUE(m_pxManager->DoesAttachmentExist(0x1111));
    EXPECT_TRUE(m_pxManager->UnhideAttachment(0x1111));
    EXPECT_TRUE(m_pxManager->IsAttachmentLinked(0x1111));
    EXPECT_TRUE(m_pxManager->DestroyAttachment(0x1111));
    EXPECT_FALSE(m_pxManager->DoesAttachmentExist(0x1111));
    // The second call finds nothing under the identifier and says so, so destroying twice is
    // harmless.
    EXPECT_FALSE(m_pxManager->DestroyAttachment(0x1111));
}

TEST_F(AttachmentManagerTest, ContainerInputsAndStates)
{
    auto* const pxNine = new Inputs;
    // One more than the manager reports: the table below expects 8 for this container.
    pxNine->m_uInputs = 9;
    pxNine->SetContainerHash(0xC009);
    ASSERT_TRUE(Tolva_Container_System::AddContainer(pxNine));
    auto* const pxThree = new Inputs;
    pxThree->m_uInputs = 3;
    pxThree->SetContainerHash(0xC003);
    ASSERT_TRUE(Tolva_Container_System::AddContainer(pxThree));
    struct Case
    {
        unsigned int uContainer, uInputs;
    };
    // The three cases are a count cut from 9 to 8, a count of 3 passed through, and an
    // unregistered hash, which counts as one input.
    for (Case const& rxCase : {Case{0xC009, 8}, Case{0xC003, 3}, Case{0xCFFF, 1}})
        EXPECT_EQ(rxCase.uInputs, Manager::GetContainerInputCount(rxCase.uContainer)) << rxCase.uContainer;

    Tolva_Blueprint& rxBlueprint = ContainerBlueprint(0x1111, 0xC003);
    ASSERT_EQ(0x1111u, m_pxManager->AddAttachment(&rxBlueprint, 0, 0, 0));
    // With three inputs the valid indices are 0 to 2. Input 0 starts in the attached state and
    // input 2 in the off state, while index 3 has no state and answers 0.
    EXPECT_EQ(Manager::kuAttachedStateHash, m_pxManager->GetAttachmentState(0x1111, 0));
    EXPECT_EQ(Manager::kuOffStateHash, m_pxManager->GetAttachmentState(0x1111, 2));
    EXPECT_EQ(0u, m_pxManager->GetAttachmentState(0x1111, 3));
    // An index at or past the input count is refused.
    EXPECT_FALSE(m_pxManager->ChangeAttachmentState(0x1111, 0x5151, 3));
    // Here the index is fine but the attachment does not exist; the refusal looks the same to the
    // caller.
    EXPECT_FALSE(m_pxManager->ChangeAttachmentState(0x9999, 0x5151, 0));
}

TEST_F(AttachmentManagerTest, DetachSpawnsOnlyWhenLinkedAndOnTheServer)
{
    // Detaching an unlinked attachment spawns nothing and still destroys it.
    m_pxManager->AddAttachment(&ContainerBlueprint(0x1111, 0xC0C0), 0, 0, 0);
    // Hiding is what unlinks it. The server handler is set before the detach, so the missing link
    // alone accounts for the lack of a spawn.
    m_pxManager->HideAttachment(0x1111);
    Tolva_Network::SetProjectServerMessageHandler(&AnyMessage);
    EXPECT_EQ(999u, m_pxManager->DetachAttachment(0x1111, Tolva_Vector_3()));
    EXPECT_FALSE(m_pxManager->DoesAttachmentExist(0x1111));
    EXPECT_EQ(0u, g_uSpawns);
    // Off the server a linked one spawns nothing either.
    Tolva_Network::SetProjectServerMessageHandler(nullptr);
    m_pxManager->AddAttachment(&ContainerBlueprint(0x2222, 0xC0C0), 0, 0, 0);
    // Makes sure the link is there, so that the missing server handler alone explains the next
    // result.
    ASSERT_TRUE(m_pxManager->IsAttachmentLinked(0x2222));
    EXPECT_EQ(999u, m_pxManager->DetachAttachment(0x2222, Tolva_Vector_3()));
    EXPECT_FALSE(m_pxManager->DoesAttachmentExist(0x2222));
    EXPECT_EQ(0u, g_uSpawns);
    // On the server the spawn is recorded.
    Tolva_Network::SetProjectServerMessageHandler(&AnyMessage);
    m_pxManager->AddAttachment(&ContainerBlueprint(0x3333, 0xC0C0), 0, 0, 0);
    // Linked and on the server: the guid from CountingSpawn comes back to the caller and is also
    // remembered under 0x3333.
    EXPECT_EQ(5555u, m_pxManager->DetachAttachment(0x3333, Tolva_Vector_3(0, -1, 0)));
    EXPECT_EQ(1u, g_uSpawns);
    EXPECT_EQ(5555u, m_pxManager->GetGuidOfSpawnedEntity(0x3333));
    // 0x1111 was detached without a spawn, so there is no guid on record for it.
    EXPECT_EQ(999u, m_pxManager->GetGuidOfSpawnedEntity(0x1111));
    // Adding under that identifier again forgets the spawned entity.
    m_pxManager->AddAttachment(&ContainerBlueprint(0x3333, 0xC0C0), 0, 0, 0);
    // A remembered guid belongs to the detached attachment, not to the new one that has taken over
    // its identifier.
    EXPECT_EQ(999u, m_pxManager->GetGuidOfSpawnedEntity(0x3333));
}

TEST_F(AttachmentManagerTest, NamedGroupsLiveWhileTheyHoldAnAttachment)
{
    Tolva_Blueprint& rxBlueprint = ContainerBlueprint(0x1111, 0xC0C0);
    // Group parameters are numbered from "00" and read until the first number that is missing.
    // With 00, 01 and 03 present, reading stops at 02 and 0xA3 is never made.
    AddHash(rxBlueprint, Tolva_ConcatenateHashID(Tolva_GetHashID("Group"), "00"), 0xA1);
    AddHash(rxBlueprint, Tolva_ConcatenateHashID(Tolva_GetHashID("Group"), "01"), 0xA2);
    AddHash(rxBlueprint, Tolva_ConcatenateHashID(Tolva_GetHashID("Group"), "03"), 0xA3);   // past the gap
    m_pxManager->AddAttachment(&rxBlueprint, 0, 0, 0);
    EXPECT_TRUE(m_pxManager->IsAttachmentInGroup(0x1111, 0xA1));
    EXPECT_TRUE(m_pxManager->IsAttachmentInGroup(0x1111, 0xA2));
    EXPECT_EQ(nullptr, m_pxManager->FindGroup(0xA3));
    EXPECT_TRUE(m_pxManager->RemoveAttachmentFromGroup(0x1111, 0xA1));
    // The group went with its only member. Adding an attachment to it again makes it anew.
    EXPECT_EQ(nullptr, m_pxManager->FindGroup(0xA1));
    EXPECT_TRUE(m_pxManager->AddAttachmentToGroup(0x1111, 0xA1));
    ASSERT_NE(nullptr, m_pxManager->FindGroup(0xA1));
    // An attachment that does not exist cannot join, even though the group does exist at this
    // point.
    EXPECT_FALSE(m_pxManager->AddAttachmentToGroup(0x9999, 0xA1));
    m_pxManager->HideAttachmentsInGroup(0xA2);
    // Hiding by group acts on the attachment itself, so it shows in the link state whichever group
    // was named.
    EXPECT_FALSE(m_pxManager->IsAttachmentLinked(0x1111));
    m_pxManager->UnhideAttachmentsInGroup(0xA2);
    EXPECT_TRUE(m_pxManager->IsAttachmentLinked(0x1111));
    // Destroying the group's attachments takes every group it was in.
    m_pxManager->DestroyAttachmentsInGroup(0xA2);
    // Only 0xA2 was named, but its attachment was also the last member of 0xA1, so that group ends
    // too.
    EXPECT_EQ(nullptr, m_pxManager->FindGroup(0xA1));
    EXPECT_EQ(nullptr, m_pxManager->FindGroup(0xA2));
    EXPECT_EQ(0u, m_pxManager->GetNumAttachments());
}

TEST_F(AttachmentManagerTest, AParentThatLoopsIsRefused)
{
    m_pxManager->AddAttachment(&ContainerBlueprint(0x1111, 0xC0C0), 0, 0, 0);
    m_pxManager->AddAttachment(&ContainerBlueprint(0x2222, 0xC0C0), 0, 0, 0);
    auto* const pxA = m_pxManager->GetAttachment(0x1111);
    auto* const pxB = m_pxManager->GetAttachment(0x2222);
    // Itself.
    EXPECT_FALSE(pxA->SetMarkerPoint(Store::Marker(), 0x1111));
    // A parent of 0 means that the attachment hangs on the owner itself. The refused call has left
    // that unchanged.
    EXPECT_EQ(0u, pxA->GetParentAttachmentID());
    // B on A, then A on B would close a loop.
    pxB->SetMarkerPoint(Store::Marker(), 0x1111);
    EXPECT_EQ(0x1111u, pxB->GetParentAttachmentID());
    // B already hangs on A, so following the parents from A would run A, B, A without end. The
    // check has to look along the whole chain, not just at the attachment's own identifier.
    EXPECT_FALSE(pxA->SetMarkerPoint(Store::Marker(), 0x2222));
    EXPECT_EQ(0u, pxA->GetParentAttachmentID());
    // Unlinked first so that Link can be tried by itself: it refuses the same loop and accepts 0,
    // the owner.
    pxA->Unlink();
    EXPECT_FALSE(pxA->Link(0x2222));
    EXPECT_TRUE(pxA->Link(0));
}

TEST_F(AttachmentManagerTest, MovingAGroupToItsOwnOwnerDoesNothing)
{
    Tolva_Blueprint& rxBlueprint = ContainerBlueprint(0x1111, 0xC0C0);
    AddHash(rxBlueprint, Tolva_ConcatenateHashID(Tolva_GetHashID("Group"), "00"), 0xA1);
    m_pxManager->AddAttachment(&rxBlueprint, 0, 0, 0);
    // Source and target are the same manager here, so neither the attachment nor its group
    // membership may be lost on the way.
    m_pxManager->MoveAttachmentsInGroup(0xA1, m_pxOwner.get(), true);
    EXPECT_TRUE(m_pxManager->DoesAttachmentExist(0x1111));
    EXPECT_TRUE(m_pxManager->IsAttachmentInGroup(0x1111, 0xA1));
    // To an owner without a manager the attachments go.
    Owner xOther(6301);
    m_pxManager->MoveAttachmentsInGroup(0xA1, &xOther, true);
    EXPECT_FALSE(m_pxManager->DoesAttachmentExist(0x1111));
    // The group on the source side is emptied by the move and ends with its last attachment.
    EXPECT_EQ(nullptr, m_pxManager->FindGroup(0xA1));
}

TEST_F(AttachmentManagerTest, SkinAttachmentsCarryTheirOwnAnimation)
{
    Tolva_Blueprint& rxBlueprint = Blank(0x5555);
    AddHash(rxBlueprint, Tolva_GetHashID("Skin"), Store::Skin());
    AddHash(rxBlueprint, Tolva_GetHashID("MarkerPoint"), Store::Marker());
    AddHash(rxBlueprint, 0xABCD, Store::Skin());   // a state naming a skin
    ASSERT_EQ(0x5555u, m_pxManager->AddAttachment(&rxBlueprint, 0, 0, 0));
    EXPECT_TRUE(m_pxManager->IsAttachmentLinked(0x5555));
    Tolva_AnimationAttachment* const pxCarrier = m_pxManager->GetAnimationAttachment(0x5555);
    ASSERT_NE(nullptr, pxCarrier);
    ASSERT_NE(nullptr, pxCarrier->GetAttachedAnimation());
    // Two animations are involved: the carrier's parent is the owner's, and its attached animation
    // is the attachment's own.
    EXPECT_EQ(m_pxOwner->GetAnimation(), pxCarrier->GetParent());
    // States are looked up among the blueprint's parameters. 0xABCD was added above and names a
    // skin; 0xDCBA was not added, so it is refused.
    EXPECT_TRUE(m_pxManager->ChangeAttachmentState(0x5555, 0xABCD, 0));
    EXPECT_FALSE(m_pxManager->ChangeAttachmentState(0x5555, 0xDCBA, 0));
    // No ragdoll was asked for.
    EXPECT_FALSE(m_pxManager->SetRagdollEnabled(0x5555, true));
    // A second attachment may hang on the first one's animation.
    Tolva_Blueprint& rxChild = ContainerBlueprint(0x6666, 0xC0C0);
    // The last argument names the parent attachment. The marker is then looked for on that
    // attachment's animation instead of the owner's.
    ASSERT_EQ(0x6666u, m_pxManager->AddAttachment(&rxChild, 0, 0, 0x5555));
    EXPECT_EQ(pxCarrier->GetAttachedAnimation(), m_pxManager->GetAnimationAttachment(0x6666)->GetParent());
    // The child goes first, while the animation it hangs on still exists.
    EXPECT_TRUE(m_pxManager->DestroyAttachment(0x6666));
    EXPECT_TRUE(m_pxManager->DestroyAttachment(0x5555));
}

// A skin attachment drives its own animation with a layer handler of a
// full-body graph the layer system knows; the handler joins the layer
// system's updates while active, the group switches it, and a failed
// re-creation leaves none.
TEST_F(AttachmentManagerTest, SkinAttachmentsMakeALayerHandlerForAKnownFullBodyGraph)
{
    using LayerSystem = Tolva_Animation_Layer_System;
    // The graph has to be known before a handler is asked for; a hash of 0 or an unknown name is
    // refused without leaving a handler.
    ASSERT_TRUE(Tolva_TestLayerGraphs::RegisterFullBodyGraph("AttachmentBody", 2));

    Tolva_Blueprint& rxBlueprint = Blank(0x5555);
    AddHash(rxBlueprint, Tolva_GetHashID("Skin"), Store::Skin());
    AddHash(rxBlueprint, Tolva_GetHashID("MarkerPoint"), Store::Marker());
    ASSERT_EQ(0x5555u, m_pxManager->AddAttachment(&rxBlueprint, 0, 0, 0));
    EXPECT_FALSE(m_pxManager->CreateAnimationLayerHandler(0x5555, 0u));
    EXPECT_FALSE(m_pxManager->CreateAnimationLayerHandler(0x5555, Tolva_GetHashID("NoSuchBody")));
    EXPECT_EQ(nullptr, m_pxManager->GetAnimationLayerHandler(0x5555));

    ASSERT_TRUE(m_pxManager->CreateAnimationLayerHandler(0x5555, Tolva_GetHashID("AttachmentBody")));
    Tolva_Animation_Layer_Handler* const pxHandler = m_pxManager->GetAnimationLayerHandler(0x5555);
    ASSERT_NE(nullptr, pxHandler);
    // The handler poses the attachment's animation, while the owner in its full-body data is the
    // entity that carries the attachment.
    EXPECT_EQ(m_pxManager->GetAnimationAttachment(0x5555)->GetAttachedAnimation(), pxHandler->GetAnimation());
    EXPECT_EQ(m_pxOwner.get(), pxHandler->GetFullBodyData().GetOwner());
    EXPECT_EQ(Tolva_GetHashID("AttachmentBody"), pxHandler->GetGraphNameHash());

    // Initialised, it is active: the manager's update queues it, once.
    EXPECT_TRUE(pxHandler->IsActive());
    m_pxManager->Update();
    // The second update in a row shows that a handler already in the list is not entered twice.
    m_pxManager->Update();
    EXPECT_EQ(1u, LayerSystem::GetNumUpdateListEntries());
    m_pxManager->SetAnimationLayerHandlerActiveForAllAttachments(false, 0.0f);
    EXPECT_FALSE(pxHandler->IsActive());

    // A failed re-creation leaves none (nor a queued handler behind).
    EXPECT_FALSE(m_pxManager->CreateAnimationLayerHandler(0x5555, 0u));
    // The earlier, working handler is gone as well, so pxHandler must not be used from here on.
    EXPECT_EQ(nullptr, m_pxManager->GetAnimationLayerHandler(0x5555));
    // Dropping a handler has to take it out of the update list too, or the layer system would be
    // left with an entry for a handler that is gone.
    EXPECT_EQ(0u, LayerSystem::GetNumUpdateListEntries());
    EXPECT_TRUE(m_pxManager->DestroyAttachment(0x5555));
    // TearDown does not shut the layer system down, so the test that used it does.
    LayerSystem::Shutdown();
}

TEST_F(AttachmentManagerTest, SkinElementOutsideTheSkinStaysInert)
{
    Tolva_Blueprint& rxBlueprint = Blank(0x4444);
    // The owner's skin has no skin elements, as the last check shows, so element 5 cannot exist.
    // The attachment is still added under its identifier but never links.
    AddHash(rxBlueprint, Tolva_ConcatenateHashID(Tolva_GetHashID("SkinElement"), "00"), 5);
    ASSERT_EQ(0x4444u, m_pxManager->AddAttachment(&rxBlueprint, 0, 0, 0));
    EXPECT_FALSE(m_pxManager->IsAttachmentLinked(0x4444));
    // Hide and unhide both answer false, because there is no element they could switch.
    EXPECT_FALSE(m_pxManager->UnhideAttachment(0x4444));
    EXPECT_FALSE(m_pxManager->HideAttachment(0x4444));
    EXPECT_EQ(0, m_pxOwner->GetAnimation()->GetNumSkinElements());
}

TEST_F(AttachmentManagerTest, MessagesDriveTheOwnersManager)
{
    // A create message with a zero blueprint hash does nothing; short
    // payloads are refused; every attachment message counts as handled.
    unsigned int auCreate[3] = {0x1111, 0, 0};
    Tolva_Message xMessage;
    xMessage.usMsgID = Manager::kusMsgCreate;
    xMessage.pData = auCreate;
    xMessage.uDataSize = sizeof auCreate;
    // True means that the message was an attachment message, not that it had an effect; the
    // attachment count shows that nothing was made.
    EXPECT_TRUE(m_pxOwner->HandleMessage(&xMessage));
    EXPECT_EQ(0u, m_pxManager->GetNumAttachments());
    // Eight bytes of a payload that takes twelve, sent straight to the manager to show that it too
    // counts a short message as handled.
    xMessage.uDataSize = 8;
    EXPECT_TRUE(m_pxManager->HandleMessage(&xMessage));
    m_pxManager->AddAttachment(&ContainerBlueprint(0x1111, 0xC0C0), 0, 0, 0);
    unsigned int uID = 0x1111;
    // The message only points at the payload, so uID has to stay in scope for as long as messages
    // are sent with it.
    xMessage.pData = &uID;
    xMessage.uDataSize = 4;
    xMessage.usMsgID = Manager::kusMsgHide;
    EXPECT_TRUE(m_pxOwner->HandleMessage(&xMessage));
    EXPECT_FALSE(m_pxManager->IsAttachmentLinked(0x1111));
    xMessage.usMsgID = Manager::kusMsgUnhide;
    EXPECT_TRUE(m_pxOwner->HandleMessage(&xMessage));
    EXPECT_TRUE(m_pxManager->IsAttachmentLinked(0x1111));
    // The payload still holds just the identifier and no state, yet the message counts as handled.
    xMessage.usMsgID = Manager::kusMsgChangeState;
    EXPECT_TRUE(m_pxOwner->HandleMessage(&xMessage));
    xMessage.usMsgID = Manager::kusMsgDestroy;
    EXPECT_TRUE(m_pxOwner->HandleMessage(&xMessage));
    EXPECT_FALSE(m_pxManager->DoesAttachmentExist(0x1111));
    // Not one of the attachment messages, so the manager leaves it for others by answering false.
    xMessage.usMsgID = 129;
    EXPECT_FALSE(m_pxManager->HandleMessage(&xMessage));
}
// A kit as the sample characters carry it: a collection over one mesh of
// the owner's own skin, drawn by the engine's models. Its model stands on
// the owner's marker from the start and stays there, turned with it, as the
// owner walks and turns and is posed frame after frame.
TEST_F(AttachmentManagerTest, AKitsModelStaysOnTheOwnersMarkerAsTheOwnerWalks)
{
    // Registering the kinds and installing the models are both process-wide; the end of the test
    // undoes them in reverse order.
    Tolva_ContainerRegistry::RegisterEngineKinds();
    Tolva_ContainerMeshModels::Install();
    constexpr unsigned int kuKit = 0xC1C1, kuPart = 0xC2C2;
    auto* const pxPart = new Tolva_Container_Mesh;
    pxPart->SetClassification(Tolva_ContainerClass::kuMesh);
    pxPart->SetContainerHash(kuPart);
    pxPart->m_uSkinHash = Store::Skin();
    // Added with |= so that the part keeps its other default flags.
    pxPart->m_uMeshFlags |= Tolva_Container_Mesh::kuFlagNoPhysics;
    ASSERT_TRUE(Tolva_Container_System::AddContainer(pxPart));
    auto* const pxKit = new Tolva_Container_Collection;
    pxKit->SetClassification(Tolva_ContainerClass::kuCollection);
    pxKit->SetContainerHash(kuKit);
    // The collection names its child by hash, so the part has to be registered under kuPart for
    // the kit to find it.
    pxKit->GetChildren().push_back(kuPart);
    ASSERT_TRUE(Tolva_Container_System::AddContainer(pxKit));
    Tolva_Blueprint& rxBlueprint = ContainerBlueprint(0x1111, kuKit);
    // Without this parameter input 0 would start in the attached state; "on" brings the model up
    // as soon as the attachment is made.
    AddHash(rxBlueprint, Manager::kuParamInitialState, Tolva_GetHashID("on"));
    ASSERT_EQ(0x1111u, m_pxManager->AddAttachment(&rxBlueprint, 0, 0, 0));
    ASSERT_TRUE(m_pxManager->IsAttachmentLinked(0x1111));

    Tolva_Animation* const pxOwner = m_pxOwner->GetAnimation();
    Tolva_AnimationAttachment const* const pxAttachment = m_pxManager->GetAnimationAttachment(0x1111);
    ASSERT_NE(nullptr, pxAttachment);
    // Fetched once, before the loop: the walk has to move this same model and not make a new one.
    // It is not used after "off" has taken the model away.
    Tolva_Animation const* const pxModel = pxAttachment->GetAttachedAnimation();
    ASSERT_NE(nullptr, pxModel);
    EXPECT_EQ(Store::Skin(), pxModel->GetSkinHashID());
    EXPECT_EQ(m_pxOwner->GetGuid(), pxModel->GetOwnerGuid());
    // Over the thirty frames x runs from 0 to 2.9 and the angle from 0 to a quarter turn, reached
    // at frame 29 because the divisor is 29.
    for (int iFrame = 0; iFrame < 30; ++iFrame)
    {
        // A step along x and a quarter turn spread over the walk.
        float const fAngle = 1.5707964f * static_cast<float>(iFrame) / 29.0f;
        float const fCos = std::cos(fAngle), fSin = std::sin(fAngle);
        // A turn about y. At the last frame cos is about 0 and sin about 1, so the rows come close
        // to (0, 0, -1), (0, 1, 0) and (1, 0, 0).
        Tolva_Matrix_3x3 const xTurn =
            Tolva_Matrix_3x3::FromRows(Tolva_Vector_3(fCos, 0, -fSin), Tolva_Vector_3(0, 1, 0), Tolva_Vector_3(fSin, 0, fCos));
        pxOwner->SetPositionAndOrientation(Tolva_Vector_3(0.1f * static_cast<float>(iFrame), 0.0f, 2.0f), xTurn);
        // Nothing in this loop moves the engine's frame on, so the bones are marked as out of date
        // by hand before each update.
        pxOwner->InvalidateBonesUpdateFrameStamp();
        pxOwner->UpdateTimers(1.0f / 30.0f, true);
        pxOwner->UpdateBones(Tolva_Animation_ControllerData::LOD_ALL);
        // Comes after UpdateBones, when the marker's pose for this frame is known, and before the
        // comparison, which reads where the model has been placed.
        Tolva_AnimationAttachment_ContainerData::ApplyPendingPlacements();
        Tolva_Vector_3 xMarker;
        Tolva_Matrix_3x3 xMarkerTurn;
        // Asks the owner's animation directly, so the expected place does not come from the
        // attachment being tested.
        ASSERT_TRUE(pxOwner->GetMarkerLocationInWorldSpace(Store::Marker(), xMarker, xMarkerTurn));
        Tolva_Vector_3 const& rxAt = pxModel->GetPosition();
        EXPECT_NEAR(rxAt.x, xMarker.x, 1e-4f) << iFrame;
        EXPECT_NEAR(rxAt.y, xMarker.y, 1e-4f) << iFrame;
        EXPECT_NEAR(rxAt.z, xMarker.z, 1e-4f) << iFrame;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(pxModel->GetOrientation()(r, c), xMarkerTurn(r, c), 1e-4f) << iFrame;
    }
    // "off" takes the model away; "on" brings it back on the marker.
    EXPECT_TRUE(m_pxManager->ChangeAttachmentState(0x1111, Tolva_GetHashID("off"), 0));
    // The attachment itself remains, so pxAttachment stays usable while its model comes and goes.
    EXPECT_EQ(nullptr, pxAttachment->GetAttachedAnimation());
    EXPECT_TRUE(m_pxManager->ChangeAttachmentState(0x1111, Tolva_GetHashID("on"), 0));
    ASSERT_NE(nullptr, pxAttachment->GetAttachedAnimation());
    // The attachment and its model go while the engine's models are still installed.
    m_pxManager->DestroyAttachment(0x1111);
    Tolva_ContainerMeshModels::Uninstall();
    Tolva_ContainerRegistry::UnregisterAllClasses();
}
} // namespace Tolva_PhysicalObject_AttachmentManager_Test
