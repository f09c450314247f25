/*
 * Drives the animation layer system through its static interface: the handler update list, the
 * move starts that handlers ask for while worker threads update them, path updates over a small
 * state graph, and sequence data as bytes. Counting handlers go into the list, an update runs them
 * and queues their move starts, and recording movement systems on client objects note which owner
 * each start reached. Because the system, task system and timers are static, state outlives a test
 * unless it is put back, which the fixture and some tests do themselves. The sequence data test
 * needs no fixture.
 */
#include "Tolva/Independent/Animation/Tolva_AnimLayer_SequenceData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include "Tests/Tolva/Independent/Animation/Tolva_TestLayerGraphs.h"
#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Movement_System.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstring>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace tolva_animation_layer_system_test
{
using System = Tolva_Animation_Layer_System;
using namespace Tolva_TestLayerGraphs;

// Counts its updates and asks for one move start per update.
class CountingHandler final : public Tolva_Animation_Layer_Handler
{
public:
    explicit CountingHandler(unsigned int uGuid) : m_uGuid(uGuid) {}
    bool IsActive() const override { return m_bActive; }
    bool HasAnimation() const override { return true; }
    void Update() override
    {
        // Runs on a worker during the parallel update, or on the calling thread when the list is
        // full.
        ++m_uUpdates;
        // A false result has two meanings: outside the parallel update the start was sent at once,
        // inside it the queue was full and the start was dropped. The flag below tells the two
        // apart.
        m_bQueued = System::AddMoveStartMessage(m_uGuid, 7, 0.25f, 0, 1);
        m_bDuringUpdate = System::IsPerformingMultiThreadedUpdate();
    }
    unsigned int m_uGuid;
    // Atomic so that two workers updating the same handler by mistake would still be counted as 2.
    // The plain flags are read by the tests only after the update has returned.
    std::atomic<unsigned int> m_uUpdates{0};
    bool m_bActive = true;
    bool m_bQueued = false;
    bool m_bDuringUpdate = false;
};

// A movement system that records the owner of every move start it hears
// (and checks the start's form).
class RecordingMoves final : public Tolva_Movement_System
{
public:
    RecordingMoves(Tolva_ClientEntity_PhysicalObject* pxOwner, std::vector<unsigned int>& rauGuids)
        : Tolva_Movement_System(pxOwner), m_rauGuids(rauGuids)
    {
    }
    bool HandleMessage(Tolva_Message const* pxMessage) override
    {
        EXPECT_EQ(pxMessage->usMsgID, Tolva_Msg_Move::kusMsgStart);
        EXPECT_EQ(pxMessage->uDataSize, System::kuMoveStartBytes);
        Tolva_Msg_Move xMove;
        EXPECT_TRUE(Tolva_Msg_Move::Read(pxMessage->pData, pxMessage->uDataSize, xMove));
        EXPECT_TRUE(xMove.HasAnimationLayerFlag());
        EXPECT_FALSE(xMove.IsIgnoredByOwner());
        // The vector is shared by all recording systems and has no lock, so starts must be
        // delivered by one thread at a time.
        m_rauGuids.push_back(pxMessage->uEntityGuid);
        return true;
    }
    // Refers to the recorder's vector, which must outlive the movement systems.
    std::vector<unsigned int>& m_rauGuids;
};

// Declares the guid list before the owners, so on destruction the owners go first and the
// references held by their movement systems stay valid until then.
class MoveRecorder
{
public:
    // Client physical objects with recording movement systems for the guids.
    void AddOwners(unsigned int uFirst, unsigned int uCount)
    {
        for (unsigned int u = uFirst; u < uFirst + uCount; ++u)
        {
            // The guid given here is the one a move start must name to reach this object; a
            // handler and its owner are matched by that number alone.
            auto pxObject = std::make_unique<Tolva_ClientEntity_PhysicalObject>(Tolva_ClientEntity_PhysicalObject::kusClassID, u);
            pxObject->SetMovementSystem(new RecordingMoves(pxObject.get(), m_auGuids));
            m_axOwners.push_back(std::move(pxObject));
        }
    }
    std::vector<unsigned int> m_auGuids;
    std::vector<std::unique_ptr<Tolva_ClientEntity_PhysicalObject>> m_axOwners;
};

class Tolva_Animation_Layer_SystemTest : public Tolva_EntityTestFixture::LocalServer
{
protected:
    void SetUp() override
    {
        Tolva_EntityTestFixture::LocalServer::SetUp();
        // Comes after the base set-up, and the tear-down undoes it before the base tear-down. The
        // tests need workers for the parallel update.
        Tolva_Task_System::InitialiseForHardwareThreads(4);
    }
    void TearDown() override
    {
        // The owners are client entities, so they are destroyed while the entity fixture is still
        // up. Leaving them to the member's destructor would run after the base tear-down.
        m_xMoves.m_axOwners.clear();
        System::Shutdown();
        Tolva_Task_System::Shutdown();
        // Follows the shutdown so that the next test can initialise the static task system again.
        Tolva_Task_System::Test_Reset();
        Tolva_EntityTestFixture::LocalServer::TearDown();
    }
    MoveRecorder m_xMoves;
};

// A handler asked for twice in one frame is queued once (two workers would
// otherwise update it at once); once updated it may be queued again, and a
// queued handler that goes leaves the list.
TEST_F(Tolva_Animation_Layer_SystemTest, AHandlerIsQueuedOnce)
{
    m_xMoves.AddOwners(40, 2);
    CountingHandler xHandler(40);
    System::AddToUpdateList(&xHandler);
    System::AddToUpdateList(&xHandler);
    EXPECT_EQ(System::GetNumUpdateListEntries(), 1u);
    System::Update();
    EXPECT_EQ(xHandler.m_uUpdates.load(), 1u);
    System::AddToUpdateList(&xHandler);
    EXPECT_EQ(System::GetNumUpdateListEntries(), 1u);
    System::RemoveFromUpdateList(&xHandler);
    // Removing a handler that is no longer listed must do nothing, since the second call finds no
    // entry.
    System::RemoveFromUpdateList(&xHandler);
    EXPECT_EQ(System::GetNumUpdateListEntries(), 0u);
    {
        // Goes out of scope while queued and must take itself off the list; otherwise the next
        // update would call through a dangling pointer. The entry of the other handler has to
        // survive that.
        CountingHandler xGone(41);
        System::AddToUpdateList(&xGone);
        System::AddToUpdateList(&xHandler);
        EXPECT_EQ(System::GetNumUpdateListEntries(), 2u);
    }
    EXPECT_EQ(System::GetNumUpdateListEntries(), 1u);
    System::Update();
    // One update from each of the two System::Update calls. The entry removed in between added
    // none, and the count of 2 also shows that the list was emptied after the first.
    EXPECT_EQ(xHandler.m_uUpdates.load(), 2u);
}

TEST_F(Tolva_Animation_Layer_SystemTest, TheUpdateListAndTheMoveQueueHold512)
{
    std::vector<std::unique_ptr<CountingHandler>> axHandlers;
    // Handler u has guid 1000 + u. The first 512 fill the list, number 512 finds it full, and
    // number 513 is kept back for the slot freed later.
    for (unsigned int u = 0; u < 514; ++u)
        axHandlers.push_back(std::make_unique<CountingHandler>(1000 + u));
    m_xMoves.AddOwners(1000, 514);
    // Guids 0 to 511 are the owners for the move starts of the greedy handler at the end.
    m_xMoves.AddOwners(0, 512);
    CountingHandler xInactive(5);
    xInactive.m_bActive = false;
    // Neither the inactive handler nor the null pointer may take a slot. If one did, handler 511
    // would already find the list full and the counts below would be off by one.
    System::AddToUpdateList(&xInactive);
    System::AddToUpdateList(nullptr);
    for (unsigned int u = 0; u < 513; ++u)
        System::AddToUpdateList(axHandlers[u].get());
    // The 513th runs at once on this thread, outside the parallel update:
    // its move is sent straight away and not queued.
    EXPECT_EQ(System::GetNumUpdateListEntries(), 512u);
    // Index 512 is the 513th handler, with guid 1512. It has already been updated before
    // System::Update is called, so no update is lost when the list is full.
    EXPECT_EQ(axHandlers[512]->m_uUpdates.load(), 1u);
    EXPECT_FALSE(axHandlers[512]->m_bQueued);
    ASSERT_EQ(m_xMoves.m_auGuids.size(), 1u);
    EXPECT_EQ(m_xMoves.m_auGuids[0], 1512u);
    m_xMoves.m_auGuids.clear();

    // Frees one slot and fills it with the spare handler, so the list is full again with handlers
    // 1 to 511 and 513, which is 512 entries.
    System::RemoveFromUpdateList(axHandlers[0].get());
    System::AddToUpdateList(axHandlers[513].get());
    // One handler asks twice from the same update: 513 move starts.
    System::Update();
    EXPECT_EQ(System::GetNumUpdateListEntries(), 0u);
    EXPECT_EQ(axHandlers[0]->m_uUpdates.load(), 0u);
    unsigned int uQueued = 0;
    for (unsigned int u = 1; u < 514; ++u)
    {
        // This one already ran outside the parallel update, so its during-update flag is false and
        // it has no queued start.
        if (u == 512)
            continue;
        EXPECT_EQ(axHandlers[u]->m_uUpdates.load(), 1u) << u;
        EXPECT_TRUE(axHandlers[u]->m_bDuringUpdate);
        uQueued += axHandlers[u]->m_bQueued ? 1u : 0u;
    }
    // Each of the 512 listed handlers asked for one start, so the move queue is filled exactly and
    // nothing is dropped.
    EXPECT_EQ(uQueued, 512u);
    ASSERT_EQ(m_xMoves.m_auGuids.size(), 512u);
    EXPECT_TRUE(std::is_sorted(m_xMoves.m_auGuids.begin(), m_xMoves.m_auGuids.end())) << "by owner, whatever the worker order";
    EXPECT_EQ(xInactive.m_uUpdates.load(), 0u);
    EXPECT_FALSE(System::IsPerformingMultiThreadedUpdate());

    // During the update the 513th start is dropped and reported so.
    class Greedy final : public Tolva_Animation_Layer_Handler
    {
    public:
        bool IsActive() const override { return true; }
        bool HasAnimation() const override { return true; }
        void Update() override
        {
            // All 513 requests come from one update, with ascending guids 0 to 512. The first 512
            // fit; the last, for guid 512, is refused, so no owner is needed for it.
            for (unsigned int u = 0; u < 513; ++u)
                m_abQueued.push_back(System::AddMoveStartMessage(u, 1, 0.0f, 0, 0));
        }
        std::vector<bool> m_abQueued;
    } xGreedy;
    m_xMoves.m_auGuids.clear();
    System::AddToUpdateList(&xGreedy);
    System::Update();
    ASSERT_EQ(xGreedy.m_abQueued.size(), 513u);
    EXPECT_TRUE(xGreedy.m_abQueued[511]);
    EXPECT_FALSE(xGreedy.m_abQueued[512]);
    ASSERT_EQ(m_xMoves.m_auGuids.size(), 512u);
    EXPECT_EQ(m_xMoves.m_auGuids[511], 511u) << "sent in queue order";
}

// An update remembers the game time scale it ran at (0 while paused); a
// frame without handlers keeps the last one. The switches start on.
TEST_F(Tolva_Animation_Layer_SystemTest, UpdatesRememberTheGameTimeScale)
{
    EXPECT_TRUE(System::s_bLockPropertiesDuringTweenFromSequence);
    EXPECT_TRUE(System::s_bUseCompassSpaceVelocityTween);
    EXPECT_TRUE(System::s_bEnableSequenceSync);

    Tolva_Timers::SetGameTimeScale(0.5f);
    // Initialising takes over the current scale, 0.5, so there is a previous value before the
    // first update.
    System::Initialise();
    EXPECT_EQ(System::GetPrevGameTimeScale(), 0.5f);

    CountingHandler xHandler(1000);
    Tolva_Timers::SetGameTimeScale(0.25f);
    System::Update();   // empty list: nothing happens
    EXPECT_EQ(System::GetPrevGameTimeScale(), 0.5f);
    // With a handler in the list the update does run and stores 0.25. The handler's guid has no
    // owner in this test, which looks only at the scale.
    System::AddToUpdateList(&xHandler);
    System::Update();
    EXPECT_EQ(System::GetPrevGameTimeScale(), 0.25f);

    // The pause leaves the set scale of 0.25 alone, yet 0 must be remembered: what counts is the
    // scale in effect.
    Tolva_Timers::SetSystemPause(true);
    System::AddToUpdateList(&xHandler);
    System::Update();
    EXPECT_EQ(System::GetPrevGameTimeScale(), 0.0f);
    // The fixture does not reset the timers, so without this the pause and the scale would carry
    // over into later tests.
    Tolva_Timers::Test_Reset();
}

TEST_F(Tolva_Animation_Layer_SystemTest, PathUpdatesFollowTheLookupTableAndWaitOrJumpWhenNoPathExists)
{
    // States 0..3 chained one way; state 4 a sequence state with no links;
    // the table's one key (0..4) names the state directly.
    System::InitialiseArrays(1, 1, 0);
    System::s_xLayerList.PushBack(Tolva_Animation_Layer_Graph());
    Tolva_Animation_Layer_Graph& rxGraph = System::s_xLayerList[0];
    rxGraph.m_uNameHash = 0xF0u;
    AddStates(rxGraph, 5);
    rxGraph.m_xStates[4].m_uKind = Tolva_Animation_Layer_State::KIND_SEQUENCE;
    // The last link, 3 to 0, closes the chain into a ring. States 0 to 3 can all reach each other,
    // but only in one direction, and state 4 can neither be reached nor left by a link.
    SetLinks(rxGraph, {{0, 1}, {1, 2}, {2, 3}, {3, 0}});
    rxGraph.m_xLookupTable.m_xKeys.PushBack({0x10u, 0, 4});
    rxGraph.m_xLookupTable.m_xStorage.CreateTable(5, false);
    // Cells 0 to 3 name the state of the same number. Cell 4 is left unset on purpose and is
    // filled in further down.
    for (uint16_t u = 0; u < 4; ++u)
        rxGraph.m_xLookupTable.m_xStorage.SetTableState(u, u);
    System::PostLoadInitialise();
    // Starts at 9 so that the 0 found for the graph must have been written by the call.
    unsigned int uIndex = 9;
    EXPECT_TRUE(System::FindFullBodyIndex(0xF0u, uIndex));
    EXPECT_EQ(uIndex, 0u);
    EXPECT_FALSE(System::FindFullBodyIndex(0xF1u, uIndex));

    int16_t iValue = 0;
    Tolva_AnimLayer_AStar::Context xContext;
    // The context points at iValue and does not hold a copy, so each later assignment to iValue
    // changes what the next update looks up.
    xContext.m_piPropertyValues = &iValue;
    xContext.m_uNumPropertyValues = 1;
    Tolva_Animation_Layer_Data xData;
    // Value 0 selects cell 0 and so state 0. The fresh data has no path to follow yet, and both
    // its current and its desired state become 0.
    System::UpdateAnimationLayerData(xData, xContext);
    EXPECT_EQ(xData.GetCurrent(), 0);
    EXPECT_EQ(xData.GetDesired(), 0);

    // Value 3 selects state 3. The only way from 0 is 0, 1, 2, 3, so slot 1 keeps the current
    // state, slots 2 to 4 hold the steps and the desired state is 3. The update plans the path but
    // does not advance along it.
    iValue = 3;
    System::UpdateAnimationLayerData(xData, xContext);
    EXPECT_EQ(xData.GetCurrent(), 0);
    EXPECT_EQ(xData.m_auStates[2], 1);
    EXPECT_EQ(xData.m_auStates[3], 2);
    EXPECT_EQ(xData.m_auStates[4], 3);
    EXPECT_EQ(xData.GetDesired(), 3);

    // Cell 4 holds no state: no desired state, the current one stays.
    iValue = 4;
    System::UpdateAnimationLayerData(xData, xContext);
    EXPECT_EQ(xData.GetCurrent(), 0);
    // The old path 1, 2, 3 has to be cleared as well, or the layer would go on towards a state
    // nobody asks for any more.
    EXPECT_EQ(xData.m_auStates[2], 0xFFFF);
    EXPECT_EQ(xData.GetDesired(), 0xFFFF);

    // No way to state 4 from state 0: the layer waits with 4 recorded.
    rxGraph.m_xLookupTable.m_xStorage.SetTableState(4, 4);
    System::UpdateAnimationLayerData(xData, xContext);
    // Waiting is stored as the current state repeated through the path, seen here at slots 2 and
    // 18, with the unreachable target kept as the desired state.
    EXPECT_EQ(xData.m_auStates[2], 0);
    EXPECT_EQ(xData.m_auStates[18], 0);
    EXPECT_EQ(xData.GetDesired(), 4);
    // From the sequence state it jumps.
    xData.m_auStates[1] = 4;
    iValue = 2;
    System::UpdateAnimationLayerData(xData, xContext);
    // State 4 has no links out, so no path to 2 exists here either. Being a sequence state it does
    // not wait: the target itself becomes the next step.
    EXPECT_EQ(xData.m_auStates[2], 2);
    EXPECT_EQ(xData.GetDesired(), 2);

    // Without property values the best state is cell 0's.
    Tolva_Animation_Layer_Data xSynced;
    System::UpdateAnimationLayerDataSynced_NoPath(xSynced, {});
    EXPECT_EQ(xSynced.GetCurrent(), 0);
    EXPECT_EQ(xSynced.GetDesired(), 0);
    // Only one graph is registered, so index 0 alone is valid. Index 3 must give no desired state
    // and must not read past the list.
    xSynced.m_uGraphIndex = 3;
    System::UpdateAnimationLayerDataSynced(xSynced, xContext);
    EXPECT_EQ(xSynced.GetDesired(), 0xFFFF) << "a graph index past the registry";

    Tolva_AnimLayer_TargetArray xTargets;
    // An empty target list and a null one are both refused, as there is no state to start the
    // sequence from.
    EXPECT_FALSE(System::UpdateAnimationLayerDataStartSequence(xData, xContext, &xTargets));
    EXPECT_FALSE(System::UpdateAnimationLayerDataStartSequence(xData, xContext, nullptr));
    xTargets.m_uCount = 1;
    xTargets.m_auStates[0] = 1;
    Tolva_Animation_Layer_Data xStart;
    xStart.m_auStates[1] = 3;
    // From state 3 the way to target 1 goes round the ring through 0, so slots 2 and 3 hold 0 and
    // 1.
    EXPECT_TRUE(System::UpdateAnimationLayerDataStartSequence(xStart, xContext, &xTargets));
    EXPECT_EQ(xStart.m_auStates[2], 0);
    EXPECT_EQ(xStart.m_auStates[3], 1);
}
} // namespace tolva_animation_layer_system_test

namespace tolva_animation_layer_system_test
{
std::vector<uint8_t> SequenceBytes(Tolva_AnimLayer_SequenceData_Base const& rxData)
{
    Tolva_Chunk_Memory_Stream xOut(32u);
    System::WriteSequenceDataToStream(rxData, xOut);
    auto const* puData = reinterpret_cast<uint8_t const*>(xOut.GetBuffer());
    // Takes only the bytes up to the write position, so the size checks see the true length of the
    // written form.
    return std::vector<uint8_t>(puData, puData + xOut.GetPosition());
}

TEST(Tolva_Animation_Layer_SequenceDataTest, KindsTravelAsTheirTypeByteAndFormAndDamagedBytesAreRefused)
{
    Tolva_AnimLayer_SequenceData_PosAndDir xPosAndDir;
    xPosAndDir.m_xPosition = Tolva_Vector_3(1.0f, 2.0f, 3.0f);
    xPosAndDir.m_xDirection = Tolva_Vector_3(0.0f, 0.0f, -1.0f);
    std::vector<uint8_t> const axBytes = SequenceBytes(xPosAndDir);
    ASSERT_EQ(axBytes.size(), 27u);
    // The result is a raw pointer that the caller must delete, hence the unique_ptr here and
    // below.
    std::unique_ptr<Tolva_AnimLayer_SequenceData_Base> pxRead(System::CreateSequenceDataInstance(axBytes.data(), 27));
    ASSERT_NE(pxRead, nullptr);
    ASSERT_EQ(pxRead->GetType(), 2u);
    // The static cast is sound only because the type was asserted to be 2 just before.
    auto const* pxPosAndDir = static_cast<Tolva_AnimLayer_SequenceData_PosAndDir const*>(pxRead.get());
    EXPECT_FLOAT_EQ(pxPosAndDir->m_xPosition.y, 2.0f);
    EXPECT_FLOAT_EQ(pxPosAndDir->m_xDirection.z, -1.0f);

    std::vector<uint8_t> const axBase = SequenceBytes(Tolva_AnimLayer_SequenceData_Base());
    // The base kind is written as its type byte, 1, and one more byte, so 2 is the smallest length
    // used for a successful read here.
    EXPECT_EQ(axBase, (std::vector<uint8_t>{1, 0}));
    std::unique_ptr<Tolva_AnimLayer_SequenceData_Base> pxBase(System::CreateSequenceDataInstance(axBase.data(), 2));
    ASSERT_NE(pxBase, nullptr);
    EXPECT_EQ(pxBase->GetType(), 1u);

    uint8_t const auUnknown[] = {3, 0};
    EXPECT_EQ(System::CreateSequenceDataInstance(auUnknown, 2), nullptr);
    EXPECT_EQ(System::CreateSequenceDataInstance(nullptr, 4), nullptr);
    EXPECT_EQ(System::CreateSequenceDataInstance(axBytes.data(), 0), nullptr);
    // One byte less than the 27 written must be refused as a whole, not read in part.
    EXPECT_EQ(System::CreateSequenceDataInstance(axBytes.data(), 26), nullptr) << "cut short";
    EXPECT_EQ(System::CreateSequenceDataInstance(axBase.data(), 1), nullptr) << "cut short";

    // The game's kinds come first.
    System::s_pfnProjectCreateSequenceData = [](unsigned int uType) -> Tolva_AnimLayer_SequenceData_Base* {
        return uType == 9 ? new Tolva_AnimLayer_SequenceData_Base(9) : nullptr;
    };
    std::unique_ptr<Tolva_AnimLayer_SequenceData_Base> pxGame(System::CreateSequenceData(9));
    std::unique_ptr<Tolva_AnimLayer_SequenceData_Base> pxEngine(System::CreateSequenceData(2));
    // Cleared before the assertions, because a failing ASSERT leaves the test at once and the
    // static hook would stay set for later tests.
    System::s_pfnProjectCreateSequenceData = nullptr;
    ASSERT_NE(pxGame, nullptr);
    EXPECT_EQ(pxGame->GetType(), 9u);
    ASSERT_NE(pxEngine, nullptr);
    EXPECT_EQ(pxEngine->GetType(), 2u);
}
} // namespace tolva_animation_layer_system_test
