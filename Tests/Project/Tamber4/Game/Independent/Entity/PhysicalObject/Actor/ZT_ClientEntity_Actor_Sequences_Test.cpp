// The client actor's layer sequences: its own layer handler with the game's
// sequence manager, the external control the manager takes through the
// physics-object handler, the move-start block, and the traversal
// continuation of context-sequence data.
#include "Project/Tamber4/Game/Independent/Actor/Vertebrates/ZT_Vertebrate_AnimationHandler.h"
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_AnimLayer_SequenceData.h"
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_Animation_Layer_SequenceManager.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_PhysicsObjectHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_MessageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Msg_MoveStart.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Actor_Movement_System.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_StanceAndTag_Neighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_ValidateLKP_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_TestMoves.h"
#include "Tests/Project/Tamber4/Game/Independent/Animation/Layer/ZT_TestSequenceNeighbours.h"
#include "Tests/Tolva/Independent/Animation/Tolva_Animation_Layer_HandlerTestAccess.h"
#include "Tests/Tolva/Independent/Animation/Tolva_TestLayerGraphs.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_ControllerData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Group.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Anim.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_FullBodyData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Graph.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zt_clientactor_sequences_test
{
// The blueprint parameter through which MakeActor names the animation set. Its value is the hash
// of the set's name, not the string, so "Body" here has to match the name the graph is registered
// under in SetUp.
constexpr unsigned int kuAnimationSetParam = 0xDC70AECFu;
typedef ZT_Animation_Layer_SequenceManager Manager;
typedef ZT_Actor_PhysicsObjectHandler Physics;

// Runs each test against one AI actor, guid 6300, that MakeActor builds on request. The animation
// store, the registered graph, the sequence-data hook and the server flag are set up around the
// actor and have to outlive it. The last three are process-wide state, which is why TearDown puts
// them back even though every test gets a fresh fixture object.
class ZTClientActorSequences : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    // The base fixture comes first because the store and the graph are built on what it sets up. A
    // failing ASSERT leaves SetUp at that point, and gtest then skips the test body but still runs
    // TearDown.
    void SetUp() override
    {
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::SetUp();
        m_pxAnimations = std::make_unique<Tolva_PhysicalObjectTestFixture::AnimationStore>();
        ASSERT_TRUE(m_pxAnimations->IsReady());
        ASSERT_TRUE(Tolva_TestLayerGraphs::RegisterFullBodyGraph("Body", 2));
        // The layer system makes the game's own record kinds through this process-wide pointer.
        // TearDown clears it again so that a later test does not inherit it.
        Tolva_Animation_Layer_System::s_pfnProjectCreateSequenceData = &Manager::CreateSequenceData;
        // A process without the server: the actor keeps its own body.
        m_bOldServer = ZT_Settings::s_bIsServer;
        ZT_Settings::s_bIsServer = false;
    }
    void TearDown() override
    {
        // The actor goes first, while the graph, the store and the server flag it was made with
        // are still in place. After that the steps undo SetUp in reverse: flag, hook, layer
        // system, store, base fixture.
        m_pxActor.reset();
        ZT_Settings::s_bIsServer = m_bOldServer;
        Tolva_Animation_Layer_System::s_pfnProjectCreateSequenceData = nullptr;
        Tolva_Animation_Layer_System::Shutdown();
        m_pxAnimations.reset();
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::TearDown();
    }
    // An AI actor whose animation set is that graph; its animation handler
    // has made its animation when bAnimation.
    ZT_ClientEntity_Actor& MakeActor(char const* pcSet, bool bAnimation = true)
    {
        // Replaces the actor of an earlier call, so a reference, handler or manager obtained from
        // that call must not be used afterwards. The new actor is constructed before reset
        // destroys the old one, so for a moment two actors carry guid 6300.
        m_pxActor.reset(new ZT_ClientEntity_Actor(ZT_ClientEntity_Actor::kusClassID, 6300));
        m_pxActor->MakeAI(999);
        Tolva_Blueprint xBlueprint;
        Tolva_Value xSet;
        xSet.SetValue(Tolva_GetHashID(pcSet));
        xBlueprint.AddParameter(kuAnimationSetParam, xSet);
        // The blueprint is a local that dies with this call. The set is read from it here, before
        // PostCreateInitialise runs.
        m_pxActor->InitialiseFromBlueprint(xBlueprint);
        m_pxActor->SetBlueprint(0x1111u, 0x2222u);
        m_pxActor->PostCreateInitialise();
        if (bAnimation)
        {
            ZT_Vertebrate_AnimationHandler& rxHandler = Handler();
            // The handler gets its own current skins back, so the call makes the animation without
            // changing what the actor wears.
            rxHandler.UpdateSkin(rxHandler.GetSkins(), true);
        }
        // Calling this is harmless when creation has already brought the layer handler: an
        // existing one is kept. With a set that names no graph it leaves the actor without one,
        // which the tests using "Default" rely on.
        m_pxActor->CreateSequenceLayerHandler();
        return *m_pxActor;
    }
    // Looks the handler up afresh on each call, so after a second MakeActor it answers for the new
    // actor. MakeActor must have run before. The null check is an EXPECT because gtest's ASSERT
    // macros need a function that returns void.
    ZT_Vertebrate_AnimationHandler& Handler()
    {
        auto* const pxHandler = dynamic_cast<ZT_Vertebrate_AnimationHandler*>(m_pxActor->GetHandler(ZT_ClientActor_HandlerKind::Animation));
        EXPECT_NE(nullptr, pxHandler);
        return *pxHandler;
    }
    // A sample record whose fields differ from zero where the tests look: state 4, attractor 17
    // and a position z of 2. A field lost in copying or streaming would therefore show up as a
    // mismatch.
    static ZT_AnimLayer_SequenceData_ObstacleTraversal Traversal()
    {
        ZT_AnimLayer_SequenceData_ObstacleTraversal xRecord;
        xRecord.m_xPosition = Tolva_Vector_3(1.0f, 0.0f, 2.0f);
        xRecord.m_xDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
        xRecord.m_uTraversalState = 4;
        xRecord.m_uAttractorID = 17;
        return xRecord;
    }

    // Declared before m_pxActor on purpose of lifetime: members are destroyed in reverse order, so
    // the actor would go before the store even without TearDown's resets.
    std::unique_ptr<Tolva_PhysicalObjectTestFixture::AnimationStore> m_pxAnimations;
    std::unique_ptr<ZT_ClientEntity_Actor> m_pxActor;
    // The server flag as it was before SetUp cleared it, kept so that TearDown can restore it for
    // tests in other fixtures.
    bool m_bOldServer = false;
};

// ---------------------------------------------------------------------------
// The manager per actor.

// Standing up from a ragdoll the actor lets its layer handler go and takes a
// new one on the graph, with a manager; without that graph it has none.
TEST_F(ZTClientActorSequences, ARenewedLayerHandlerIsANewOneWithAManager)
{
    ZT_ClientEntity_Actor& rxActor = MakeActor("Body");
    ASSERT_NE(nullptr, rxActor.GetLayerHandler());
    rxActor.RenewSequenceLayerHandler(Tolva_GetHashID("Body"));
    ASSERT_NE(nullptr, rxActor.GetLayerHandler());
    EXPECT_NE(nullptr, rxActor.GetSequenceManager());
    // The old handler is let go even though the new hash matches no graph, so a failed renewal
    // ends with no handler and no manager rather than with the previous pair.
    rxActor.RenewSequenceLayerHandler(Tolva_GetHashID("NoSuchGraph"));
    EXPECT_EQ(nullptr, rxActor.GetLayerHandler());
    EXPECT_EQ(nullptr, rxActor.GetSequenceManager());
}

// The layer handler and its manager come together or not at all, hence the single bMade column for
// both. What decides is whether the set names a registered graph: "Body" does, "Default" does not.
TEST_F(ZTClientActorSequences, TheManagerComesWithTheLayerHandlerOnceTheAnimationExists)
{
    struct Case
    {
        char const* szName;
        char const* pcSet;
        bool bAnimation;
        bool bMade;
    } const axCases[] = {
        {"graph and animation", "Body", true, true},
        // The animation handler makes its animation as it is made, so the
        // actor's creation already brings the layer handler.
        {"animation made with the handler", "Body", false, true},
        {"the set names no graph", "Default", true, false},
    };
    for (Case const& rxCase : axCases)
    {
        // Each row replaces the fixture's actor, so the pointers taken below are valid for this
        // pass of the loop only.
        ZT_ClientEntity_Actor& rxActor = MakeActor(rxCase.pcSet, rxCase.bAnimation);
        Tolva_Animation_Layer_Handler* const pxLayer = rxActor.GetLayerHandler();
        Manager* const pxManager = rxActor.GetSequenceManager();
        EXPECT_EQ(rxCase.bMade, pxLayer != nullptr) << rxCase.szName;
        EXPECT_EQ(rxCase.bMade, pxManager != nullptr) << rxCase.szName;
        // Leaves the row that expects no handler, and also keeps a row whose expectation has just
        // failed from dereferencing null below.
        if (!pxLayer || !pxManager)
            continue;
        // Checks that the links close on one actor: the manager points at the actor's animation
        // handler and at the layer that owns it, that layer plays the same animation, and the
        // manager knows the actor by its guid.
        EXPECT_EQ(&Handler(), pxManager->GetHandler()) << rxCase.szName;
        EXPECT_EQ(pxLayer, pxManager->GetOwnerHandler()) << rxCase.szName;
        EXPECT_EQ(Handler().GetAnimation(), pxLayer->GetAnimation()) << rxCase.szName;
        EXPECT_EQ(6300u, pxManager->GetOwnerGuid()) << rxCase.szName;
        // Made once: a second call keeps it.
        rxActor.CreateSequenceLayerHandler();
        EXPECT_EQ(pxLayer, rxActor.GetLayerHandler()) << rxCase.szName;
    }
    // An animation made later still gets its handler.
    ZT_ClientEntity_Actor& rxLate = MakeActor("Body", false);
    // Here the skin update comes after MakeActor has returned, so the second
    // CreateSequenceLayerHandler call runs with the animation certainly in place.
    Handler().UpdateSkin(Handler().GetSkins(), true);
    rxLate.CreateSequenceLayerHandler();
    EXPECT_NE(nullptr, rxLate.GetSequenceManager());
}

// Control is a mask with one bit per requester, and the body stays externally controlled while a
// bit is set. The test takes and releases the sequence manager's bit beside the actor's own, then
// checks that shutting the layer handler down releases a bit that is still held.
TEST_F(ZTClientActorSequences, ExternalControlGoesThroughTheRequesterBitsAndIsGivenBackAtShutdown)
{
    ZT_ClientEntity_Actor& rxActor = MakeActor("Body");
    Manager* const pxManager = rxActor.GetSequenceManager();
    Physics* const pxPhysics = rxActor.GetPhysicsObjectHandler();
    ASSERT_NE(nullptr, pxManager);
    ASSERT_NE(nullptr, pxPhysics);
    EXPECT_EQ(pxPhysics, pxManager->GetPhysicsHandler());
    // The sequence's bit beside the actor's own: one releasing keeps control.
    pxPhysics->SetExternalControl(true);
    pxManager->EnableExternalControlPhysics();
    // Compares the whole mask, so a stray third requester would fail here as well as a missing
    // one.
    EXPECT_EQ((1u << Physics::EXTCTRL_ACTOR) | (1u << Physics::EXTCTRL_SEQUENCE_MANAGER), pxPhysics->GetExtCtrlRequests());
    pxManager->DisableExternalControlPhysics();
    EXPECT_EQ(1u << Physics::EXTCTRL_ACTOR, pxPhysics->GetExtCtrlRequests());
    // The traversal watchdog lets the sequence's bit go, and only that one.
    pxManager->EnableExternalControlPhysics();
    ZT_ClientActor_FrameNeighbours::Get().DisableExternalControlPhysics(rxActor, Physics::EXTCTRL_SEQUENCE_MANAGER, true);
    EXPECT_EQ(1u << Physics::EXTCTRL_ACTOR, pxPhysics->GetExtCtrlRequests());
    // Drops the actor's own bit first. From here the sequence's bit is the only possible holder,
    // so the final check can pass only if the shutdown released it.
    pxPhysics->SetExternalControl(false);
    // A started sequence holding the body gives it back when the actor's
    // layer handler shuts down, while the manager's animation handler lives.
    pxManager->EnableExternalControlPhysics();
    // The flag is set by hand in place of starting a real sequence. The shutdown then finds a
    // started manager that still holds the body.
    pxManager->SetStateFlag(Manager::STATE_STARTED, true);
    // The actor takes over the heap record; the test does not delete it. The last expectation
    // shows that the shutdown drops it along with the layer handler.
    rxActor.SetPendingSequenceData(new ZT_AnimLayer_SequenceData_ObstacleTraversal(Traversal()));
    rxActor.ShutdownSequenceLayerHandler();
    EXPECT_FALSE(pxPhysics->IsExternallyControlled());
    EXPECT_EQ(nullptr, rxActor.GetLayerHandler());
    EXPECT_EQ(nullptr, rxActor.GetPendingSequenceData());
}

// The actor shuts down only the layer handler it made itself. One set through SetLayerHandler
// belongs to the caller: the actor forgets the pointer and leaves the handler and its manager as
// they were.
TEST_F(ZTClientActorSequences, ALayerHandlerSetFromOutsideIsLetGoNotShutDown)
{
    struct Counting final : Manager
    {
        // No animation handler is needed, since the manager is only watched for calls to Shutdown.
        Counting() : Manager(nullptr) {}
        void Shutdown() override { ++m_iShutdowns; }
        int m_iShutdowns = 0;
    };
    // The "Default" set leaves the actor without a layer handler of its own, so the outside one is
    // the only handler in play.
    ZT_ClientEntity_Actor& rxActor = MakeActor("Default");
    // Lives on the stack, while the actor lives until TearDown. The actor must have let go of it
    // before the test returns, which the check for a null handler confirms.
    Tolva_Animation_Layer_Handler xOutside;
    auto* const pxCounting = new Counting;
    xOutside.SetSequenceManager(pxCounting);
    rxActor.SetLayerHandler(&xOutside);
    rxActor.ShutdownSequenceLayerHandler();
    // Read while xOutside still exists, so the count covers the actor's call alone and not
    // anything that happens when xOutside is destroyed.
    EXPECT_EQ(0, pxCounting->m_iShutdowns);
    EXPECT_EQ(nullptr, rxActor.GetLayerHandler());
    EXPECT_EQ(pxCounting, xOutside.GetSequenceManager());
}

// The manager recognises move-start data by its size alone: a stored block of exactly kuBytes is
// handed out, any other size tried here gives null.
TEST_F(ZTClientActorSequences, TheMoveStartDataIsTheLayersBlockOfSixtyBytes)
{
    ZT_ClientEntity_Actor& rxActor = MakeActor("Body");
    Manager const* const pxManager = rxActor.GetSequenceManager();
    ASSERT_NE(nullptr, pxManager);
    Tolva_Animation_Layer_FullBodyData& rxBody = rxActor.GetLayerHandler()->GetFullBodyData();
    // One byte longer than the real block, so that the oversized case still reads inside the
    // array. The first byte is 7 and the rest are zero, which lets the last check tell this block
    // from an empty one.
    uint8_t aucBlock[ZT_Msg_MoveStart::kuBytes + 1] = {7};
    EXPECT_EQ(nullptr, pxManager->GetMoveStartData());
    // One byte too few and one too many: the two sizes closest to the right one, so a check for
    // "at least" or "at most" would fail on one of them.
    for (unsigned int const uBytes : {ZT_Msg_MoveStart::kuBytes - 1, ZT_Msg_MoveStart::kuBytes + 1})
    {
        rxBody.StoreSequenceData(uBytes, aucBlock, false);
        EXPECT_EQ(nullptr, pxManager->GetMoveStartData()) << uBytes;
    }
    rxBody.StoreSequenceData(ZT_Msg_MoveStart::kuBytes, aucBlock, false);
    ASSERT_NE(nullptr, pxManager->GetMoveStartData());
    EXPECT_EQ(7, pxManager->GetMoveStartData()[0]);
}

// A manager that is not started answers false. Once started it answers true in every mode tried,
// including mode 0, where it neither sets nor uses a position; the fields of the answer then say
// what is controlled.
TEST_F(ZTClientActorSequences, TheStartedManagerControlsTheMovementByItsPositionMode)
{
    ZT_ClientEntity_Actor& rxActor = MakeActor("Body");
    Manager* const pxManager = rxActor.GetSequenceManager();
    ASSERT_NE(nullptr, pxManager);
    ZT_ClientActor_FrameNeighbours& rxFrame = ZT_ClientActor_FrameNeighbours::Get();
    ZT_ClientActor_FrameNeighbours::SequenceControl xControl;
    EXPECT_FALSE(rxFrame.GetSequenceControl(rxActor, xControl));   // not started
    pxManager->SetStateFlag(Manager::STATE_STARTED, true);
    // Mode and project flags change together from row to row. Mode 1 with flags 1 gives a used
    // position, velocity mode and no gravity; mode 2 with flags 2 gives a position that is set
    // directly and used, with gravity kept.
    struct Case
    {
        unsigned int uMode;
        unsigned int uProjectFlags;
        bool bDirect, bUsed, bVelocity, bNoGravity;
    } const axCases[] = {
        {0, 0, false, false, false, false},
        {1, 1, false, true, true, true},
        {2, 2, true, true, false, false},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Animation_Layer_SequenceManagerTestAccess::SetPositionMode(*pxManager, rxCase.uMode);
        Tolva_Animation_Layer_SequenceManagerTestAccess::SetProjectFlags(*pxManager, rxCase.uProjectFlags);
        // The same velocity is set in each row and is expected back in each, so xVelocity is
        // filled in even when bVelocityMode is false. A caller has to look at the mode before
        // using it.
        Tolva_Animation_Layer_SequenceManagerTestAccess::SetCurrentVelocity(*pxManager, Tolva_Vector_3(0.0f, 0.0f, 3.0f));
        ASSERT_TRUE(rxFrame.GetSequenceControl(rxActor, xControl)) << rxCase.uMode;
        EXPECT_EQ(rxCase.bDirect, xControl.bPositionSet) << rxCase.uMode;
        EXPECT_EQ(rxCase.bUsed, xControl.bPositionUsed) << rxCase.uMode;
        EXPECT_EQ(rxCase.bVelocity, xControl.bVelocityMode) << rxCase.uMode;
        EXPECT_EQ(rxCase.bNoGravity, xControl.bNoGravity) << rxCase.uMode;
        EXPECT_TRUE(xControl.bSecondFlagBit1) << rxCase.uMode;
        EXPECT_FLOAT_EQ(3.0f, xControl.xVelocity.z) << rxCase.uMode;
    }
}

// ---------------------------------------------------------------------------
// Context-sequence data.

TEST_F(ZTClientActorSequences, APendingTraversalContinuesThroughTheManagerOnce)
{
    ZT_ClientEntity_Actor& rxActor = MakeActor("Body");
    Manager* const pxManager = rxActor.GetSequenceManager();
    ASSERT_NE(nullptr, pxManager);
    ZT_ClientActor_MessageNeighbours& rxMessages = ZT_ClientActor_MessageNeighbours::Get();
    ZT_ClientActor_FrameNeighbours& rxFrame = ZT_ClientActor_FrameNeighbours::Get();
    // Kept as a copy of its own kind and fields.
    {
        // The inner block ends the record's life before the kept one is examined, so a stored
        // pointer to this local would not do.
        ZT_AnimLayer_SequenceData_ObstacleTraversal const xRecord = Traversal();
        rxMessages.KeepPendingSequenceData(rxActor, xRecord);
    }
    // The cast succeeds only if the copy kept its derived type. The record is passed on as
    // sequence data in general, and a copy sliced to the base would lose the state and attractor
    // checked next.
    auto const* const pxKept = dynamic_cast<ZT_AnimLayer_SequenceData_ObstacleTraversal const*>(rxActor.GetPendingSequenceData());
    ASSERT_NE(nullptr, pxKept);
    EXPECT_EQ(4u, pxKept->m_uTraversalState);
    EXPECT_EQ(17u, pxKept->m_uAttractorID);
    EXPECT_FLOAT_EQ(2.0f, pxKept->m_xPosition.z);
    // Applied: the manager waits for its pose; the record is let go.
    EXPECT_TRUE(rxFrame.ApplyTraversalContinuation(rxActor));
    EXPECT_TRUE(pxManager->HasPendingInterpolationTarget());
    // Applying the continuation has released the record, so pxKept dangles from here on and must
    // not be read again. The second call below finds nothing pending and answers false.
    EXPECT_EQ(nullptr, rxActor.GetPendingSequenceData());
    EXPECT_FALSE(rxFrame.ApplyTraversalContinuation(rxActor));
    // A record of another kind does not continue a traversal, kept or running.
    ZT_AnimLayer_SequenceData_CarryBody xCarry;
    rxMessages.KeepPendingSequenceData(rxActor, xCarry);
    ASSERT_NE(nullptr, rxActor.GetPendingSequenceData());
    // False, yet the record is gone afterwards: a pending record is used up by the attempt whether
    // or not it fits. The running path refuses the same record too.
    EXPECT_FALSE(rxFrame.ApplyTraversalContinuation(rxActor));
    EXPECT_EQ(nullptr, rxActor.GetPendingSequenceData());
    EXPECT_FALSE(rxMessages.UpdateRunningSequence(rxActor, xCarry));
    // The running sequence chains to a traversal record at once.
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    // The target from the first continuation is still waiting here. Taking it out clears the flag,
    // so the next true answer can come only from UpdateRunningSequence.
    pxManager->ConsumePendingInterpolationTarget(xPosition, xOrientation);
    EXPECT_FALSE(pxManager->HasPendingInterpolationTarget());
    ZT_AnimLayer_SequenceData_ObstacleTraversal xRunning = Traversal();
    // This path does not go through the pending record: the manager takes the target directly from
    // the argument.
    EXPECT_TRUE(rxMessages.UpdateRunningSequence(rxActor, xRunning));
    EXPECT_TRUE(pxManager->HasPendingInterpolationTarget());
}

// Without a layer handler every query answers false and leaves its output as it was. The starting
// values 5 and -2.0 are ones no query is expected to give, so a write on the failing path would
// show.
TEST_F(ZTClientActorSequences, WithoutALayerSequenceNothingRunsWaitsOrContinues)
{
    ZT_ClientEntity_Actor& rxActor = MakeActor("Default");
    ZT_ClientActor_FrameNeighbours& rxFrame = ZT_ClientActor_FrameNeighbours::Get();
    ZT_ClientActor_MessageNeighbours& rxMessages = ZT_ClientActor_MessageNeighbours::Get();
    unsigned int uSequence = 5;
    bool bValid = true;
    float fTime = -2.0f;
    EXPECT_FALSE(rxFrame.GetActiveSequence(rxActor, uSequence, bValid));
    EXPECT_FALSE(rxFrame.IsContextSequenceInProgress(rxActor));
    EXPECT_FALSE(rxMessages.GetWaitingSequence(rxActor, uSequence));
    EXPECT_FALSE(rxMessages.GetRunningSequenceStartTime(rxActor, fTime));
    EXPECT_EQ(5u, uSequence);
    EXPECT_FLOAT_EQ(-2.0f, fTime);
    // No manager: a traversal record is not taken, and a kept one is let go.
    ZT_AnimLayer_SequenceData_ObstacleTraversal xRecord = Traversal();
    EXPECT_FALSE(rxMessages.UpdateRunningSequence(rxActor, xRecord));
    rxMessages.KeepPendingSequenceData(rxActor, xRecord);
    EXPECT_FALSE(rxFrame.ApplyTraversalContinuation(rxActor));
    EXPECT_EQ(nullptr, rxActor.GetPendingSequenceData());
}
// The server half reads its client half's layer sequence (0 outside one)
// and whether that client half is an AI; without a client half it reads
// nothing.
TEST_F(ZTClientActorSequences, TheServerHalfReadsItsClientHalfsSequenceAndRole)
{
    ZT_ClientEntity_Actor& rxActor = MakeActor("Body");
    Tolva_Animation_Layer_Handler* const pxLayer = rxActor.GetLayerHandler();
    ASSERT_NE(nullptr, pxLayer);
    // Holds no reference to the actor: the client half is found by guid on each call. That is why
    // 6301 fails and 6300, the fixture's guid, succeeds.
    ZT_Actor_Neighbours const xServerSide;
    unsigned int uSequence = 5;
    bool bAI = false;
    EXPECT_FALSE(xServerSide.GetClientSequence(6301, uSequence, bAI));
    EXPECT_EQ(5u, uSequence);
    ASSERT_TRUE(xServerSide.GetClientSequence(6300, uSequence, bAI));
    // Outside a sequence the call still answers true and writes 0 over the 5 left by the failed
    // lookup. The return value says whether a client half exists, not whether a sequence runs.
    EXPECT_EQ(0u, uSequence);
    EXPECT_TRUE(bAI);
    Tolva_Animation_Layer_HandlerTestAccess::SetSequence(*pxLayer, 0x659E590Bu, 0);
    ASSERT_TRUE(xServerSide.GetClientSequence(6300, uSequence, bAI));
    EXPECT_EQ(0x659E590Bu, uSequence);
    // Clears just the in-sequence flag and does not touch the sequence hash itself. The answer
    // still drops to 0, so the flag decides whether the hash counts.
    pxLayer->SetFlags(pxLayer->GetFlags() & ~Tolva_Animation_Layer_Handler::FLAG_IN_SEQUENCE);
    ASSERT_TRUE(xServerSide.GetClientSequence(6300, uSequence, bAI));
    EXPECT_EQ(0u, uSequence) << "the sequence is over";
}

// The server half's traversal message carries a record: a traversal record
// gives its traversal state; another kind, a record cut short, an unknown
// type or no payload give none and leave the state as it was.
TEST_F(ZTClientActorSequences, TheServerHalfTakesTheStateOfATraversalRecordOnly)
{
    // Writes a record the way the layer system streams it and copies out the bytes written so far.
    // The copy matters because the stream and its buffer end with the lambda.
    auto Bytes = [](Tolva_AnimLayer_SequenceData_Base const& rxData) {
        Tolva_Chunk_Memory_Stream xOut(128u);
        Tolva_Animation_Layer_System::WriteSequenceDataToStream(rxData, xOut);
        auto const* puc = static_cast<unsigned char const*>(xOut.GetBuffer());
        return std::vector<unsigned char>(puc, puc + xOut.GetPosition());
    };
    ZT_AnimLayer_SequenceData_ObjectInteract xInteract;
    std::vector<unsigned char> const aucTraversal = Bytes(Traversal());
    std::vector<unsigned char> const aucInteract = Bytes(xInteract);
    // The first three bytes of a valid traversal record, so the reader meets the right beginning
    // but runs out of data.
    std::vector<unsigned char> aucShort(aucTraversal.begin(), aucTraversal.begin() + 3);
    std::vector<unsigned char> const aucUnknown = {250, 0, 0, 0};
    struct Case
    {
        char const* szName;
        std::vector<unsigned char> const* pauc;
        bool bTaken;
    };
    ZT_Actor_Neighbours const xServerSide;
    for (Case const& c : {Case{"traversal", &aucTraversal, true}, Case{"interaction", &aucInteract, false}, Case{"cut short", &aucShort, false},
                          Case{"unknown type", &aucUnknown, false}, Case{"no payload", nullptr, false}})
    {
        SCOPED_TRACE(c.szName);
        Tolva_Message xMessage;
        // The message only borrows the vector's bytes; the cast is there because pData is not
        // const. A null payload goes with size 0.
        xMessage.pData = c.pauc ? const_cast<unsigned char*>(c.pauc->data()) : nullptr;
        xMessage.uDataSize = c.pauc ? static_cast<unsigned int>(c.pauc->size()) : 0u;
        // The value -1 stands for "not written". The traversal row must turn it into 4, the state
        // set in Traversal(), and the other rows must leave it alone.
        int iState = -1;
        EXPECT_EQ(c.bTaken, xServerSide.ReadTraversalSequenceData(&xMessage, iState));
        EXPECT_EQ(c.bTaken ? 4 : -1, iState);
        // Detaches the borrowed bytes, so the message goes out of scope without pointing into
        // memory owned by a vector.
        xMessage.pData = nullptr;
    }
}

// The full-body controller is the group the actor's layer plays its states
// in: the footstep flags are what its clips mark over the last frame (a
// walk in the group that passes its left foot's mark raises flag 0), and
// none before the clip reaches the mark. Without a layer handler there is
// no full-body controller.
TEST_F(ZTClientActorSequences, TheFootstepFlagsAreThoseTheLayersGroupPlays)
{
    ZT_ClientEntity_Actor& rxActor = MakeActor("Body");
    Tolva_Animation_Layer_Handler* const pxLayer = rxActor.GetLayerHandler();
    ASSERT_NE(nullptr, pxLayer);
    Tolva_Animation& rxAnimation = *Handler().GetAnimation();
    // The layer names its group by ID and the animation's controller data resolves it. The next
    // expectation ties the two views together: this is the group the handler reports as its
    // full-body controller.
    Tolva_AnimationController_Group* const pxGroup = rxAnimation.GetControllerData().FindControllerGroup(pxLayer->GetLayerGroupID());
    ASSERT_NE(nullptr, pxGroup);
    EXPECT_EQ(pxGroup, Handler().GetFullbodyAnimController());

    Tolva_Hierarchy_Anim* pxClip = nullptr;
    ASSERT_TRUE(Tolva_Animation_System::NewAnimation("footfall_walk", pxClip));
    pxClip->m_fDuration = 1.0f;
    // Must equal the length of the array set on the next line. The first mark ends at 0.25 of the
    // clip and the second at 0.75.
    pxClip->m_uNumFlagRanges = 2;
    pxClip->m_pxFlagRanges = new Tolva_Hierarchy_Anim_FlagRange[2]{{0x1, 0.2495f, 0.25f, 2u}, {0x2, 0.7495f, 0.75f, 2u}};
    constexpr unsigned int kuActive = Tolva_AnimationController::kuFlagActive | Tolva_AnimationController::kuFlagAutomaticID;
    // The walk finds its clip by name hash and gets pxGroup as its parent. Being inside that group
    // is what makes its marks count as the actor's footsteps.
    Tolva_AnimationController_Animation* const pxWalk = rxAnimation.GetControllerData().CreateControllerAnimation(
        kuActive, 1, pxClip->m_uNameHash, new Tolva_AnimationBlend(1.0f), pxGroup, &rxAnimation);
    ASSERT_NE(nullptr, pxWalk);
    pxWalk->SetDuration(1.0f);
    struct Case
    {
        char const* szName;
        float fFrom, fTo;
        uint64_t uExpected;
    } const axCases[] = {
        {"before the mark", 0.1f, 0.2f, 0},
        {"over the left foot's mark", 0.2f, 0.3f, 0x1},
        {"over the right foot's mark", 0.7f, 0.8f, 0x2},
    };
    for (Case const& rxCase : axCases)
    {
        pxWalk->SetParametricTimer(rxCase.fFrom, false);
        // The call before this one places the timer, and this one advances it over a span. Going
        // from 0.2 to 0.3 crosses the mark at 0.2495 to 0.25 and raises 0x1; going from 0.1 to 0.2
        // stops short and raises nothing.
        pxWalk->SetParametricTimer(rxCase.fTo, true);
        // Starts with all bits set, so the row that expects 0 proves that the call really writes
        // the flags instead of leaving them.
        uint64_t uFlags = ~0ull;
        EXPECT_TRUE(Handler().GetFootStepFlags(uFlags)) << rxCase.szName;
        EXPECT_EQ(rxCase.uExpected, uFlags) << rxCase.szName;
    }

    // This destroys the first actor, so rxAnimation, pxGroup and pxWalk are no longer usable.
    // Handler() below already answers for the new actor.
    ZT_ClientEntity_Actor& rxNoGraph = MakeActor("Default");
    ASSERT_EQ(nullptr, rxNoGraph.GetLayerHandler());
    uint64_t uFlags = 0;
    EXPECT_EQ(nullptr, Handler().GetFullbodyAnimController());
    EXPECT_FALSE(Handler().GetFootStepFlags(uFlags));
}


// Stance transitions: a stance or ladder move in progress says so at once;
// without a move the layers short of their desired state, outside a
// sequence, are in transition until their current state's stance property
// holds the actor's stance (crouching to standing only).
TEST_F(ZTClientActorSequences, AStanceMoveOrLayersShortOfTheStanceAreInTransition)
{
    constexpr unsigned int kuStance = 0xF59BE7A6u;
    ZT_ClientEntity_Actor& rxActor = MakeActor("Body");
    Tolva_Animation_Layer_Handler* const pxLayer = rxActor.GetLayerHandler();
    ASSERT_NE(nullptr, pxLayer);
    ZT_ClientActor_FrameNeighbours& rxFrame = ZT_ClientActor_FrameNeighbours::Get();
    // State 0 holds standing (2), state 1 crouching (0).
    Tolva_Animation_Layer_Graph& rxGraph = Tolva_Animation_Layer_System::s_xLayerList[0];
    // The states below refer to this key by its position, 0, so it has to be the first one in the
    // table. Each state then pairs that key index with the stance value it holds.
    rxGraph.m_xLookupTable.m_xKeys.PushBack({kuStance, 0, 3});
    rxGraph.m_xStates[0].m_auSpecifiedKeys[0] = 0;
    rxGraph.m_xStates[0].m_auSpecifiedValues[0] = 2;
    rxGraph.m_xStates[1].m_auSpecifiedKeys[0] = 0;
    rxGraph.m_xStates[1].m_auSpecifiedValues[0] = 0;
    pxLayer->GetLayerData().m_uGraphIndex = 0;
    // In m_auStates slot 0 is the state being blended out, slot 1 the current one and kuDesired
    // the wanted one. The value 0xFFFF marks an empty slot.
    pxLayer->GetLayerData().m_auStates[0] = 0xFFFF;   // no blend-out
    pxLayer->SetFlags((pxLayer->GetFlags() | Tolva_Animation_Layer_Handler::FLAG_ACTIVE) & ~Tolva_Animation_Layer_Handler::FLAG_IN_SEQUENCE);
    struct Case
    {
        uint16_t uCurrent, uDesired;
        unsigned int uStance;
        bool bSequence, bTransition;
    };
    // Two traces: with current 0, desired 1 and stance 2 the states differ, but state 0 already
    // holds 2, so nothing is in transition. With current 1, desired 0 and stance 2, state 1 holds
    // 0 and the actor is still on its way. When current equals desired the stance is not asked
    // about.
    Case const axCases[] = {
        {0, 0, 2, false, false},   // in its desired state
        {0, 1, 2, false, false},   // the current state holds standing
        {1, 0, 2, false, true},    // crouching still
        {0, 1, 0, false, true},
        {1, 0, 0, false, false},
        {0, 1, 1, false, true},    // prone is held by neither
        {1, 0, 3, false, false},   // downed: no stance to reach
        {1, 0, 2, true, false},    // a sequence runs
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(testing::Message() << rxCase.uCurrent << " to " << rxCase.uDesired << " stance " << rxCase.uStance);
        pxLayer->GetLayerData().m_auStates[1] = rxCase.uCurrent;
        pxLayer->GetLayerData().m_auStates[Tolva_Animation_Layer_Data::kuDesired] = rxCase.uDesired;
        // Strips the sequence flag before each row sets it again, so one row's sequence does not
        // carry over into the next.
        unsigned int const uFlags = pxLayer->GetFlags() & ~Tolva_Animation_Layer_Handler::FLAG_IN_SEQUENCE;
        pxLayer->SetFlags(rxCase.bSequence ? (uFlags | Tolva_Animation_Layer_Handler::FLAG_IN_SEQUENCE) : uFlags);
        rxActor.SetStance(rxCase.uStance);
        EXPECT_EQ(rxCase.bTransition, rxFrame.IsStanceTransitioning(rxActor));
    }
    // Settles the layers on state 0 with the matching stance 2. On their own they would now report
    // no transition, so a true answer in the rows below comes from the move.
    pxLayer->SetFlags(pxLayer->GetFlags() & ~Tolva_Animation_Layer_Handler::FLAG_IN_SEQUENCE);
    pxLayer->GetLayerData().m_auStates[1] = 0;
    pxLayer->GetLayerData().m_auStates[Tolva_Animation_Layer_Data::kuDesired] = 0;
    rxActor.SetStance(2);
    // A move decides by its kind, whatever the layers hold.
    ZT_Actor_Movement_System* const pxSystem = new ZT_Actor_Movement_System(&rxActor, &rxActor);
    // The rows above ran without a movement system and so without a move. From here a current move
    // is asked first.
    rxActor.SetMovementSystem(pxSystem);
    struct MoveCase
    {
        unsigned int uMove;
        bool bTransition;
    };
    MoveCase const axMoves[] = {{8, true}, {9, true}, {10, true}, {27, true}, {30, true}, {15, false}, {12, false}, {28, false}};
    for (MoveCase const& rxMove : axMoves)
    {
        SCOPED_TRACE(rxMove.uMove);
        auto* const pxMove = new Tolva_TestMoves::Move(*pxSystem, rxMove.uMove);
        // Keeps the test move current after it starts, so that it is still there when the question
        // is asked.
        pxMove->m_bStaysCurrent = true;
        ASSERT_TRUE(pxSystem->StartMove(pxMove, nullptr));
        EXPECT_EQ(rxMove.bTransition, rxFrame.IsStanceTransitioning(rxActor));
        // Ends this row's move, so the next one starts with none in progress.
        pxSystem->AbortCurrentMove(true, false);
    }
}

// The set-stance action's world reads a held stance off the layers' current
// state, not off the actor's stance property: a crouching actor whose layers
// still stand holds standing.
TEST_F(ZTClientActorSequences, TheStanceActionsWorldReadsTheHeldStanceOffTheLayers)
{
    constexpr unsigned int kuStance = ZT_StanceAndTag_Neighbours::kuStanceProperty;
    constexpr unsigned int kuGuid = 6300;
    ZT_ClientEntity_Actor& rxActor = MakeActor("Body");
    Tolva_Animation_Layer_Handler* const pxLayer = rxActor.GetLayerHandler();
    ASSERT_NE(nullptr, pxLayer);
    ZT_StanceAndTag_Neighbours const& rxWorld = ZT_StanceAndTag_Neighbours::Get();
    // State 0 lists standing (2), state 1 crouching (0) and prone (1).
    Tolva_Animation_Layer_Graph& rxGraph = Tolva_Animation_Layer_System::s_xLayerList[0];
    rxGraph.m_xLookupTable.m_xKeys.PushBack({kuStance, 0, 3});
    rxGraph.m_xStates[0].m_auSpecifiedKeys[0] = 0;
    rxGraph.m_xStates[0].m_auSpecifiedValues[0] = 2;
    rxGraph.m_xStates[1].m_auSpecifiedKeys[0] = 0;
    rxGraph.m_xStates[1].m_auSpecifiedValues[0] = 0;
    // State 1 lists the same key twice, with values 0 and 1: a state may hold several stances, and
    // matching one of them is enough.
    rxGraph.m_xStates[1].m_auSpecifiedKeys[1] = 0;
    rxGraph.m_xStates[1].m_auSpecifiedValues[1] = 1;
    pxLayer->GetLayerData().m_uGraphIndex = 0;
    pxLayer->SetFlags(pxLayer->GetFlags() | Tolva_Animation_Layer_Handler::FLAG_ACTIVE);
    // The actor's own stance stays at crouching for all the rows. State 0 with stance 2 still has
    // to answer true, which it could not if this property were what is read.
    rxActor.SetStance(0);
    struct Case
    {
        uint16_t uCurrent;
        int iStance;
        bool bActive, bHolds;
    };
    Case const axCases[] = {
        {0, 0, true, false},  // crouching asked for, the layers still stand
        {0, 2, true, true},
        {1, 0, true, true},
        {1, 1, true, true},
        {1, 2, true, false},
        {1, 3, true, false},  // down is listed by neither
        {1, 0, false, false}, // layers not running
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(testing::Message() << "state " << rxCase.uCurrent << " stance " << rxCase.iStance << " active " << rxCase.bActive);
        pxLayer->GetLayerData().m_auStates[1] = rxCase.uCurrent;
        unsigned int const uFlags = pxLayer->GetFlags() & ~Tolva_Animation_Layer_Handler::FLAG_ACTIVE;
        pxLayer->SetFlags(rxCase.bActive ? (uFlags | Tolva_Animation_Layer_Handler::FLAG_ACTIVE) : uFlags);
        // The client actor is found by guid, and its layers must be active as well as list the
        // stance. The last row repeats one that holds, with the active flag off, and turns false.
        EXPECT_EQ(rxCase.bHolds, rxWorld.AnimationHoldsStance(kuGuid, rxCase.iStance));
    }
    EXPECT_FALSE(rxWorld.AnimationHoldsStance(kuGuid + 1, 0)) << "no such client actor";

    // The validator arriving at a position searches once the same layers are
    // in their desired state and that state lists standing.
    struct Owner : Kovo_Brain_OwnerInterface
    {
        // The brain learns which actor it drives through this call, so it has to return the guid
        // that the client and the server actor share.
        unsigned int GetOwnerGuid() const override { return kuGuid; }
    } xOwner;
    // The server half under the same guid as the fixture's client actor. As a local it is gone
    // again before TearDown destroys the client half.
    ZT_ServerEntity_Actor xServer(ZT_ServerEntity_Actor::kusClassID, kuGuid);
    Kovo_Project_Brain xBrain(&xOwner);
    ZT_ValidateLKP_Neighbours const xValidate;
    // The last row above switched the layers off, so they are made active again before the
    // validator looks at them.
    pxLayer->SetFlags(pxLayer->GetFlags() | Tolva_Animation_Layer_Handler::FLAG_ACTIVE);
    pxLayer->GetLayerData().m_auStates[0] = 0xFFFF;
    struct Arrival
    {
        uint16_t uCurrent, uDesired;
        bool bDesired, bStanding;
    };
    // The two facts vary independently. Current 0 with desired 1 lists standing but has not
    // arrived; current 1 with desired 1 has arrived, but that state lists only 0 and 1, not 2.
    Arrival const axArrivals[] = {{0, 0, true, true}, {0, 1, false, true}, {1, 1, true, false}};
    for (Arrival const& rxArrival : axArrivals)
    {
        SCOPED_TRACE(testing::Message() << "state " << rxArrival.uCurrent << " desired " << rxArrival.uDesired);
        pxLayer->GetLayerData().m_auStates[1] = rxArrival.uCurrent;
        pxLayer->GetLayerData().m_auStates[Tolva_Animation_Layer_Data::kuDesired] = rxArrival.uDesired;
        ZT_ValidateLKP_Neighbours::Actor xFacts;
        xValidate.GetActor(xBrain, xFacts);
        EXPECT_TRUE(xFacts.bClient);
        EXPECT_EQ(rxArrival.bDesired, xFacts.bInDesiredState);
        EXPECT_EQ(rxArrival.bStanding, xFacts.bSearchStance);
    }
}

// A dead body has stopped moving once its full-body layer (0x6018E200)
// has: playing no layer animation, unless it is both active and waiting
// for its trigger. Without that layer it counts as still.
TEST_F(ZTClientActorSequences, TheFullBodyLayerSaysWhetherTheBodyHasStopped)
{
    typedef Tolva_Animation_Layer_Handler Layer;
    constexpr unsigned int kuFullBody = 0x6018E200u;
    // The "Default" set gives no layer handler, which is the first way for the question to go
    // unanswered. The return value says whether the layer was found, and bStopped carries the
    // answer.
    ZT_ClientEntity_Actor& rxActor = MakeActor("Default");
    ZT_ClientActor_Neighbours& rxNeighbours = ZT_ClientActor_Neighbours::Get();
    bool bStopped = false;
    EXPECT_FALSE(rxNeighbours.GetFullBodyLayerStopped(rxActor, bStopped)) << "no layer handler";

    Tolva_Animation_Layer_Graph xGraph;
    xGraph.m_uNameHash = Tolva_GetHashID("Body");
    // The layer hashes and the handler list run in parallel: entry 0 goes with xPrimary and entry
    // 1 with xUpper. Both have to be filled in the same order for a hash to lead to the right
    // handler.
    xGraph.m_xLayerHashes.PushBack(xGraph.m_uNameHash);
    xGraph.m_xLayerHashes.PushBack(Tolva_GetHashID("Upper"));
    Layer xPrimary;
    Layer xUpper;
    xPrimary.GetFullBodyData().SetGraph(&xGraph);
    xPrimary.GetFullBodyData().GetHandlerList().Append(&xPrimary);
    xPrimary.GetFullBodyData().GetHandlerList().Append(&xUpper);
    rxActor.SetLayerHandler(&xPrimary);
    EXPECT_FALSE(rxNeighbours.GetFullBodyLayerStopped(rxActor, bStopped)) << "no full-body layer";

    // Renaming the second entry is the only change needed for the lookup to succeed, and it now
    // leads to xUpper, whose flags the rows below set.
    xGraph.m_xLayerHashes[1] = kuFullBody;
    struct Case
    {
        unsigned int uFlags;
        bool bStopped;
    } const axCases[] = {
        {Layer::FLAG_ACTIVE | Layer::FLAG_TRIGGER_PENDING, false},
        {Layer::FLAG_ACTIVE, true},
        {Layer::FLAG_TRIGGER_PENDING, true},
        {0u, true},
    };
    for (Case const& rxCase : axCases)
    {
        // Flags go on the upper handler and not on the primary one, because the layer's own
        // handler decides.
        Tolva_Animation_Layer_HandlerTestAccess::SetFlags(xUpper, rxCase.uFlags);
        // Starts from the opposite of the expected answer, so a call that returned true without
        // writing would fail the row.
        bStopped = !rxCase.bStopped;
        ASSERT_TRUE(rxNeighbours.GetFullBodyLayerStopped(rxActor, bStopped)) << std::hex << rxCase.uFlags;
        EXPECT_EQ(rxCase.bStopped, bStopped) << std::hex << rxCase.uFlags;
    }
    // The handlers and the graph are locals while the actor lives until TearDown, so the actor has
    // to drop its pointer before they go out of scope.
    rxActor.SetLayerHandler(nullptr);
}
} // namespace zt_clientactor_sequences_test
