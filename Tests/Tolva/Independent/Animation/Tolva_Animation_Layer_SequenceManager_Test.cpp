/*
 * Drives the animation layer's sequence manager through its static and member calls and checks the
 * state it ends up in. The fixture builds one sequence graph in the global sequence list; tests
 * append command or animation states to it, bind a manager to a handler, and enter states by
 * index. What the handler would report about animation, properties and partners is scripted in a
 * recorder, and the clocks are set by hand, so expected values follow from numbers in the test.
 * The deferred command queue, timers, sequence list and blueprint types are static state shared
 * between tests, so they are reset around each one. Deferral tests raise the parallel-update flag,
 * enter states or update, lower the flag, and then drain the queue.
 */
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_SequenceManager.h"

#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_MoveData.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_System.h"

#include "Tests/Tolva/Independent/Animation/Tolva_TestSequenceManager.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace tolva_animation_layer_sequencemanager_test
{
using Manager = Tolva_Animation_Layer_SequenceManager;
using State = Tolva_Animation_Layer_State;
using Attachment = Tolva_Animation_Layer_CmdData_Attachment;
using Tolva_TestSequenceManager::AttachmentBlock;
using Tolva_TestSequenceManager::Block;
using Tolva_TestSequenceManager::Recorder;
using Tolva_TestSequenceManager::RecordingAttachments;

unsigned int const kuSequenceHash = 0x5E0u;
// Must differ from the manager's own COMMAND_ values, because CountingManager takes this hash
// before the base class sees it.
unsigned int const kuGameCommand = 0x1234u;
unsigned int const kuType = 0x7700u;

// A manager that counts the game command and, when asked, clears its loop
// count from inside it (as a game command may).
class CountingManager : public Manager
{
public:
    // Handles only the game command and hands the rest to the base class, so engine commands keep
    // their real behaviour in tests that use this manager.
    bool OnCommand(Tolva_AL_Deferred_Sequence_Command const& rxCommand) override
    {
        if (rxCommand.m_uHash != kuGameCommand)
            return Manager::OnCommand(rxCommand);
        ++m_uGameCommands;
        // Logging the owner's guid lets several managers share one vector and show the order in
        // which their commands ran.
        if (m_pauLog)
            m_pauLog->push_back(GetOwnerGuid());
        // Clearing from inside the call changes the manager's loop state while the caller may
        // still be walking its stored commands.
        if (m_bClearLoopCountInCommand)
            ClearLoopCount();
        return true;
    }
    unsigned int m_uGameCommands = 0;
    bool m_bClearLoopCountInCommand = false;
    // Not owned; the vector has to outlive the commands that this manager runs.
    std::vector<unsigned int>* m_pauLog = nullptr;
};

class Tolva_Animation_Layer_SequenceManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Static state is reset before the graph is built, so nothing queued or timed by an
        // earlier test leaks into this one.
        Manager::Test_Reset();
        Tolva_Timers::Test_Reset();
        Recorder::Install(m_xRecorder);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its
        // sequence list.
        ASSERT_TRUE(Tolva_Animation_Layer_System::InitialiseArrays(0, 0, 1));
        Tolva_Animation_Layer_SequenceGraph xGraph;
        xGraph.m_uNameHash = kuSequenceHash;
        Tolva_Animation_Layer_System::s_xSequenceList.PushBack(std::move(xGraph));
    }
    // Looks the graph up on each call. It is valid from the end of SetUp until TearDown shuts the
    // layer system down.
    static Tolva_Animation_Layer_SequenceGraph& Graph() { return Tolva_Animation_Layer_System::s_xSequenceList[0]; }
    void TearDown() override
    {
        // A failed ASSERT can leave a test while the parallel flag is still raised; lowering it
        // here keeps the next test from deferring its commands.
        Tolva_Animation_Layer_SystemTestAccess::SetPerformingMultiThreadedUpdate(false);
        Manager::Test_Reset();
        Tolva_Animation_Layer_System::Shutdown();
        Tolva_Blueprint_System::Shutdown();
        Tolva_Timers::Test_Reset();
    }

    // States: each command state (kind 8, hash, block) or animation state.
    uint16_t AddCommand(unsigned int uHash, Block const& rxBlock)
    {
        State xState;
        xState.m_uKind = State::KIND_COMMAND;
        xState.m_uContentHash = uHash;
        // The index is read before the push, so it names the slot the block is about to take.
        // State and data indices drift apart once animations are mixed in: after one animation,
        // the first command is state 1 but uses data slot 0.
        xState.m_uCommandDataIndex = static_cast<uint16_t>(Graph().m_xCommandData.GetCount());
        Graph().m_xCommandData.PushBack(rxBlock.Data());
        Graph().m_xStates.PushBack(xState);
        return static_cast<uint16_t>(Graph().m_xStates.GetCount() - 1);
    }
    uint16_t AddAnimation(bool bLooping)
    {
        State xState;
        xState.m_uKind = State::KIND_ANIMATION;
        // The count before the push gives each animation in a graph its own hash: 0xA000 for state
        // 0, 0xA001 for state 1, and so on, with command states counted too.
        xState.m_uContentHash = 0xA000u + Graph().m_xStates.GetCount();
        // Looping is marked by bit 16 of the flags; a state without it plays once.
        xState.m_uAnimationFlags = bLooping ? 0x10000u : 0u;
        Graph().m_xStates.PushBack(xState);
        return static_cast<uint16_t>(Graph().m_xStates.GetCount() - 1);
    }
    // Registers the graph and starts the manager on the handler.
    void Begin(Manager& rxManager, Tolva_TestSequenceManager::AnimatedHandler& rxHandler)
    {
        // The handler is given its sequence and the manager its handler before Start, so the
        // manager is fully bound when it starts.
        Tolva_Animation_Layer_HandlerTestAccess::SetSequence(rxHandler, kuSequenceHash, 0);
        rxManager.SetOwnerHandler(&rxHandler);
        Manager::Start(&rxManager);
    }
    static void Enter(Manager& rxManager, uint16_t uState)
    {
        // The state's address is taken from the list at the moment of entry. Tests hold indices
        // instead of pointers, so they may go on adding states after an index was returned.
        Manager::EnterState(&rxManager, &Tolva_Animation_Layer_System::s_xSequenceList[0].m_xStates[uState], false);
    }

    // Both script and log: tests set the answers it gives and read back the calls it received.
    // gtest builds a new fixture for each test, so it starts fresh there, but loops inside one
    // test must clear it themselves.
    Recorder m_xRecorder;
};

// ---------------------------------------------------------------------------
// Command records.
TEST_F(Tolva_Animation_Layer_SequenceManagerTest, CommandRecordsReadTheirVersionsAndKeepDefaultsWhenShort)
{
    Tolva_Animation_Layer_CmdData_LoopNumber xLoop;
    // A block opens with its 32-bit version. Version 0 of this record is a count and a property
    // hash; version 1 appends a maximum, so this first read has to leave m_iMaxLoopCount at 0.
    Tolva_Animation_Layer_CommandData const xV0 = Block().U32(0).I32(4).U32(0xABu).Data();
    ASSERT_TRUE(Tolva_Animation_Layer_GetCommandData(&xV0, xLoop));
    EXPECT_EQ(xLoop.m_iLoopCount, 4);
    EXPECT_EQ(xLoop.m_uPropertyHash, 0xABu);
    EXPECT_EQ(xLoop.m_iMaxLoopCount, 0);
    Tolva_Animation_Layer_CommandData const xV1 = Block().U32(1).I32(4).U32(0xABu).I32(9).Data();
    ASSERT_TRUE(Tolva_Animation_Layer_GetCommandData(&xV1, xLoop));
    EXPECT_EQ(xLoop.m_iMaxLoopCount, 9);

    // Later versions, blocks one byte short and no block leave the defaults.
    struct Case
    {
        char const* pcName;
        Block xBlock;
    };
    // "v1 short" has one byte where the four-byte maximum belongs, "v0 short" lacks the property
    // hash, and "version cut" holds one byte of the four-byte version.
    Case const axCases[] = {
        {"version 2", Block().U32(2).I32(4).U32(0xABu).I32(9)},
        {"v1 short", Block().U32(1).I32(4).U32(0xABu).U8(9)},
        {"v0 short", Block().U32(0).I32(4)},
        {"version cut", Block().U8(0)},
    };
    for (Case const& rxCase : axCases)
    {
        // A fresh record per case means that the 1 and 0 checked below are its own defaults and
        // not leftovers of an earlier read.
        Tolva_Animation_Layer_CmdData_LoopNumber xRecord;
        Tolva_Animation_Layer_CommandData const xData = rxCase.xBlock.Data();
        // A failed read must leave no half-filled record. In "v1 short" the count 4 and hash 0xAB
        // are readable, yet the record still has to say 1 and 0.
        EXPECT_FALSE(Tolva_Animation_Layer_GetCommandData(&xData, xRecord)) << rxCase.pcName;
        EXPECT_EQ(xRecord.m_iLoopCount, 1) << rxCase.pcName;
        EXPECT_EQ(xRecord.m_uPropertyHash, 0u) << rxCase.pcName;
    }
    Tolva_Animation_Layer_CmdData_LoopNumber xRecord;
    EXPECT_FALSE(Tolva_Animation_Layer_GetCommandData(static_cast<Tolva_Animation_Layer_CommandData const*>(nullptr), xRecord));

    Tolva_Animation_Layer_CmdData_Exit xExit;
    Tolva_Animation_Layer_CommandData const xExitData = Block().U32(0).U32(0xE417u).Str("Left").Data();
    ASSERT_TRUE(Tolva_Animation_Layer_GetCommandData(&xExitData, xExit));
    EXPECT_EQ(xExit.m_uExitHash, 0xE417u);

    Tolva_Animation_Layer_CmdData_Interpolate xInterp;
    // After the version come five mode bytes and the duration. The two bytes with value 2, the
    // second and the fourth, are the position mode and the position offset mode.
    Tolva_Animation_Layer_CommandData const xInterpData = Block().U32(1).U8(1).U8(2).U8(0).U8(2).U8(1).F32(0.5f).Data();
    ASSERT_TRUE(Tolva_Animation_Layer_GetCommandData(&xInterpData, xInterp));
    EXPECT_EQ(xInterp.m_uPositionMode, 2u);
    EXPECT_EQ(xInterp.m_uPositionOffsetMode, 2u);
    EXPECT_FLOAT_EQ(xInterp.m_fDuration, 0.5f);

    Attachment xAttach;
    // The block ends in 3, yet the operation stays 0, so that last word is not taken for an
    // operation. This read has to come first, while the record still holds its defaults.
    Tolva_Animation_Layer_CommandData const xAttachV0 = Block().U32(0).F32(0.25f).U32(1).U32(2).U32(3).Data();
    ASSERT_TRUE(Tolva_Animation_Layer_GetCommandData(&xAttachV0, xAttach));
    EXPECT_EQ(xAttach.m_iOperation, 0) << "version 0 has no operation";
    // The arguments start with time, type hash, blueprint hash and operation, and end with the
    // marker hash, so 3 comes back as the operation and 5 as the marker.
    Tolva_Animation_Layer_CommandData const xAttachV1 = AttachmentBlock(0.25f, 1, 2, 3, 4, 5).Data();
    ASSERT_TRUE(Tolva_Animation_Layer_GetCommandData(&xAttachV1, xAttach));
    EXPECT_EQ(xAttach.m_uMarkerHash, 5u);
    EXPECT_EQ(xAttach.m_iOperation, 3);
}

TEST_F(Tolva_Animation_Layer_SequenceManagerTest, EngineCommandsRunAtOnceAndGameCommandsWaitForTheMainThread)
{
    uint16_t const uExit = AddCommand(Manager::COMMAND_EXIT, Block().U32(0).U32(0xE417u).Str("x"));
    uint16_t const uLock = AddCommand(Manager::COMMAND_LOCK_PROPERTIES, Block());
    uint16_t const uGame = AddCommand(kuGameCommand, Block());
    // One byte stands where the 32-bit flags word belongs, so the record cannot be read in full.
    uint16_t const uShortFlags = AddCommand(Manager::COMMAND_PROJECT_FLAGS, Block().U32(0).U8(7));
    CountingManager xManager;
    Tolva_TestSequenceManager::AnimatedHandler xHandler;
    Begin(xManager, xHandler);
    // Nonzero flags beforehand make the later 0 meaningful: it shows that the short command did
    // run with default flags and was not skipped.
    xManager.SetProjectFlags({0xFFu});

    Tolva_Animation_Layer_SystemTestAccess::SetPerformingMultiThreadedUpdate(true);
    Enter(xManager, uExit);
    Enter(xManager, uLock);
    Enter(xManager, uGame);
    Enter(xManager, uShortFlags);
    // These checks run before the queue is drained, so the exit hash, lock and flags can only have
    // been set on entry, while the game command's count is still 0.
    EXPECT_EQ(xManager.GetSequenceExitHash(), 0xE417u);
    EXPECT_TRUE(xManager.IsLockingProperties());
    EXPECT_EQ(xManager.GetProjectFlags(), 0u) << "a short block runs with the record's defaults";
    EXPECT_EQ(xManager.m_uGameCommands, 0u);
    Tolva_Animation_Layer_SystemTestAccess::SetPerformingMultiThreadedUpdate(false);
    // The drain comes after the flag is lowered, as it would on the main thread once the workers
    // are done.
    Manager::ProcessDeferredSequenceCommands();
    EXPECT_EQ(xManager.m_uGameCommands, 1u);
    Manager::ProcessDeferredSequenceCommands();
    EXPECT_EQ(xManager.m_uGameCommands, 1u) << "drained once";

    // Outside the parallel update the game command runs at once; a command
    // left queued from before an update is discarded.
    Enter(xManager, uGame);
    EXPECT_EQ(xManager.m_uGameCommands, 2u);
    Tolva_Animation_Layer_SystemTestAccess::SetPerformingMultiThreadedUpdate(true);
    Enter(xManager, uGame);
    Tolva_Animation_Layer_SystemTestAccess::SetPerformingMultiThreadedUpdate(false);
    // Without this call the drain below would run the leftover command and bring the count to 3.
    Manager::ClearDeferredSequenceCommands();
    Manager::ProcessDeferredSequenceCommands();
    EXPECT_EQ(xManager.m_uGameCommands, 2u);

    // Queued commands run by owner, whatever order the workers queued them in.
    std::vector<unsigned int> auLog;
    CountingManager xLow, xHigh;
    // The number given to the handler is the guid that its manager reports as owner, and so the
    // sort key of the queue.
    Tolva_TestSequenceManager::AnimatedHandler xLowHandler(5), xHighHandler(50);
    Begin(xLow, xLowHandler);
    Begin(xHigh, xHighHandler);
    xLow.m_pauLog = xHigh.m_pauLog = &auLog;
    Tolva_Animation_Layer_SystemTestAccess::SetPerformingMultiThreadedUpdate(true);
    // Queued as 50, 5, 50 but expected to run as 5, 50, 50. Worker timing can vary from run to
    // run, so sorting by owner is what makes the order repeatable.
    Enter(xHigh, uGame);
    Enter(xLow, uGame);
    Enter(xHigh, uGame);
    Tolva_Animation_Layer_SystemTestAccess::SetPerformingMultiThreadedUpdate(false);
    Manager::ProcessDeferredSequenceCommands();
    EXPECT_EQ(auLog, (std::vector<unsigned int>{5, 50, 50}));
}

// ---------------------------------------------------------------------------
// Loop counts.
TEST_F(Tolva_Animation_Layer_SequenceManagerTest, LoopNumberTakesTheRecordOrThePropertyWithinItsMaximumAndClamps)
{
    unsigned int const kuProperty = 0x9090u;
    // One row holds the record's count, whether it names a property, whether the recorder can
    // supply that property, the property's value, the maximum, and the loop count to expect.
    struct Case
    {
        int iRecord;
        bool bProperty;
        bool bReadable;
        int iValue;
        int iMax;
        int iExpected;
    };
    Case const axCases[] = {
        {3, false, false, 0, 0, 3},       // the record's count
        {3, true, true, 0, 5, 5},         // property 0 with maximum 5
        {3, true, true, 7, 5, 5},         // above the maximum
        {3, true, true, 4, 5, 4},         // within it
        {3, true, true, 200, 0, 127},     // no maximum: clamped
        {3, true, true, -4, 0, 1},        // negative: once
        {3, true, false, 0, 0, 1},        // an unreadable property plays once
        {0, false, false, 0, 0, 0},       // loop until told
        {500, false, false, 0, 0, 127},
    };
    for (Case const& rxCase : axCases)
    {
        // Both lists are emptied together, so the state and its command data start again at index
        // 0 and stay matched in each case.
        Graph().m_xStates.Clear();
        Graph().m_xCommandData.Clear();
        // A property hash of 0 means that no property is named and the record's own count counts.
        // Otherwise the property replaces it: with record 3, value 7 and maximum 5 the result is
        // 5, and the 3 plays no part.
        uint16_t const uState =
            AddCommand(Manager::COMMAND_LOOP_NUMBER,
                       Block().U32(1).I32(rxCase.iRecord).U32(rxCase.bProperty ? kuProperty : 0u).I32(rxCase.iMax));
        m_xRecorder.m_xProperties.clear();
        // Leaving the property out of the recorder is how a row makes the lookup fail.
        if (rxCase.bReadable)
            m_xRecorder.m_xProperties[kuProperty] = rxCase.iValue;
        Manager xManager;
        Tolva_TestSequenceManager::AnimatedHandler xHandler;
        Begin(xManager, xHandler);
        Enter(xManager, uState);
        EXPECT_EQ(xManager.GetLoopCount(), rxCase.iExpected) << rxCase.iRecord << " " << rxCase.iValue << " " << rxCase.iMax;
        // The count is marked as set even when it is 0, which tells an explicit "loop until told"
        // from a count that was never given.
        EXPECT_TRUE(xManager.IsLoopCountSet());
    }
    // No handler is needed here: the setter clamps by itself. -3 becomes 1 and 128 becomes 127, so
    // a stored count stays within 0 to 127, with 0 meaning no end.
    Manager xManager;
    xManager.SetLoopCount(-3);
    EXPECT_EQ(xManager.GetLoopCount(), 1);
    xManager.SetLoopCount(128);
    EXPECT_EQ(xManager.GetLoopCount(), 127);
    EXPECT_EQ(Manager::GetMaxPossibleLoopCount(), 127);
}

TEST_F(Tolva_Animation_Layer_SequenceManagerTest, LoopNumberThreePlaysThreeTimesReplayingTheStoredCommandsTwice)
{
    uint16_t const uLoop = AddCommand(Manager::COMMAND_LOOP_NUMBER, Block().U32(0).I32(3).U32(0));
    uint16_t const uGame = AddCommand(kuGameCommand, Block());
    // The animation itself loops, so the end of the sequence has to come from the loop count.
    uint16_t const uAnim = AddAnimation(true);
    CountingManager xManager;
    Tolva_TestSequenceManager::AnimatedHandler xHandler;
    Begin(xManager, xHandler);
    Enter(xManager, uLoop);
    Enter(xManager, uGame);
    Enter(xManager, uAnim);
    // Only the game command is kept for replay; the loop number command and the animation state
    // are not. Replaying the loop number would set the count back to 3 at each pass.
    ASSERT_EQ(xManager.GetLoopingCommands(), std::vector<uint16_t>{uGame});
    // Entry accounts for the first run, so three plays mean one run here and two replays below.
    EXPECT_EQ(xManager.m_uGameCommands, 1u);

    float fLeft = 0.0f;
    // The recorder reports an unfinished animation with no time left, the moment at which a caller
    // could mistake the end of one play for the end of the sequence.
    m_xRecorder.m_bFinished = false;
    m_xRecorder.m_fTimeLeft = 0.0f;
    Manager::Update(&xManager, true);
    EXPECT_FALSE(xManager.HasFinished(fLeft));
    EXPECT_EQ(fLeft, Manager::kfNever) << "a time left of 0 is no end while plays remain";

    // The flag stays true from here on, so each following update counts as the end of one play:
    // the count goes 3, 2, 1, and then the sequence finishes.
    m_xRecorder.m_bFinished = true;   // first play ends
    Manager::Update(&xManager, true);
    EXPECT_EQ(xManager.GetLoopCount(), 2);
    EXPECT_EQ(xManager.m_uGameCommands, 2u);
    // The recorder's clear-looped count is still 0 at two plays left and becomes 1 when the count
    // reaches 1, so the looping is taken off just as the last play starts.
    EXPECT_EQ(m_xRecorder.m_uClearLoopedCalls, 0u);
    Manager::Update(&xManager, true);   // second play ends: the last begins
    EXPECT_EQ(xManager.GetLoopCount(), 1);
    EXPECT_EQ(xManager.m_uGameCommands, 3u);
    EXPECT_EQ(m_xRecorder.m_uClearLoopedCalls, 1u);
    EXPECT_FALSE(xManager.HasFinished(fLeft));
    Manager::Update(&xManager, true);   // the last play ends
    // The end of the last play replays nothing. It clears the loop count and the stored commands,
    // which leaves the manager ready for another loop number.
    EXPECT_EQ(xManager.m_uGameCommands, 3u);
    EXPECT_TRUE(xManager.HasFinished(fLeft));
    EXPECT_EQ(fLeft, 0.0f);
    EXPECT_EQ(xManager.GetAnimationRunState(), Manager::RUN_FINISHED);
    EXPECT_FALSE(xManager.IsLoopCountSet());
    EXPECT_TRUE(xManager.GetLoopingCommands().empty());
}

TEST_F(Tolva_Animation_Layer_SequenceManagerTest, ReplayRunsEveryStoredCommandEvenWhenOneEmptiesTheList)
{
    uint16_t const uLoop = AddCommand(Manager::COMMAND_LOOP_NUMBER, Block().U32(0).I32(0).U32(0));
    // Two states with the same hash are stored as two entries, because the list holds state
    // indices and not hashes.
    uint16_t const uGame1 = AddCommand(kuGameCommand, Block());
    uint16_t const uGame2 = AddCommand(kuGameCommand, Block());
    uint16_t const uAnim = AddAnimation(true);
    CountingManager xManager;
    Tolva_TestSequenceManager::AnimatedHandler xHandler;
    Begin(xManager, xHandler);
    for (uint16_t u : {uLoop, uGame1, uGame2, uAnim})
        Enter(xManager, u);
    ASSERT_EQ(xManager.GetLoopingCommands().size(), 2u);
    // Switched on only after the states are entered, so the clearing first happens during the
    // replay and not on entry.
    xManager.m_bClearLoopCountInCommand = true;
    // With a loop count of 0 the replay is triggered by the handler reporting that the animation
    // has looped, not that it has finished.
    m_xRecorder.m_bLooped = true;
    // Drops the two runs made on entry, so the count below covers the replay alone. A replay
    // walking the live list would stop at 1, since the first command empties it.
    xManager.m_uGameCommands = 0;
    Manager::Update(&xManager, true);
    EXPECT_EQ(xManager.m_uGameCommands, 2u);
}

TEST_F(Tolva_Animation_Layer_SequenceManagerTest, ALoopingStateWithoutLoopNumberNeverFinishesByItself)
{
    uint16_t const uAnim = AddAnimation(true);
    Manager xManager;
    Tolva_TestSequenceManager::AnimatedHandler xHandler;
    Begin(xManager, xHandler);
    Enter(xManager, uAnim);
    // A started manager has a loop count of 1; entering a looping animation without a loop number
    // turns it into 0, which is play without end.
    EXPECT_EQ(xManager.GetLoopCount(), 0);
    // The handler claims to be finished on each of the three updates, and the manager still has to
    // answer that no end is in sight.
    m_xRecorder.m_bFinished = true;
    float fLeft = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        Manager::Update(&xManager, true);
        EXPECT_FALSE(xManager.HasFinished(fLeft));
        EXPECT_EQ(fLeft, Manager::kfNever);
    }
    // Early finish needs project flag 2.
    xManager.RequestFinishEarly();
    EXPECT_FALSE(xManager.HasFinished(fLeft));
    xManager.SetProjectFlags({Manager::kuProjectFlagEarlyFinish});
    xManager.RequestFinishEarly();
    EXPECT_TRUE(xManager.HasFinished(fLeft));
    EXPECT_EQ(fLeft, 0.0f);
}

// ---------------------------------------------------------------------------
// Partners.
TEST_F(Tolva_Animation_Layer_SequenceManagerTest, WaitingPartnersResumeInTheSameFrameAndAMissingOneReleasesAtOnce)
{
    uint16_t const uWait = AddCommand(Manager::COMMAND_WAIT_FOR_PARTNER, Block().U32(0).F32(5.0f));
    uint16_t const uAnim = AddAnimation(false);
    Manager xA, xB;
    Tolva_TestSequenceManager::AnimatedHandler xHandlerA(10), xHandlerB(20);
    Begin(xA, xHandlerA);
    Begin(xB, xHandlerB);
    // Each manager names the other. The naming has to be mutual for a wait to end by meeting, as
    // the case with guid 30 below shows.
    xA.SetPartnerGuid(20);
    xB.SetPartnerGuid(10);
    // The recorder's table is how a guid is turned into a manager; a guid that is not in it counts
    // as a partner that cannot be found.
    m_xRecorder.m_xManagers = {{10, &xA}, {20, &xB}};
    m_xRecorder.m_fTimeLeft = 1.0f;
    // One update takes this step off the wait: 5.0 - 0.1 = 4.9.
    Tolva_TimersTestAccess::SetGameTime(0.1f);
    Enter(xA, uAnim);
    Enter(xB, uAnim);
    // Only A waits at first. B is playing its animation and has not entered the wait state, so A
    // must go on counting down.
    Enter(xA, uWait);
    Manager::Update(&xA, true);
    Manager::Update(&xB, true);
    EXPECT_FLOAT_EQ(xA.GetPartnerWaitTime(), 4.9f) << "A waits for B";
    ASSERT_EQ(m_xRecorder.m_axPauses.size(), 1u);
    EXPECT_EQ(m_xRecorder.m_axPauses[0].first, &xHandlerA);
    // The second value is the pause switch: A's handler is paused once while it waits, and B's is
    // left alone.
    EXPECT_TRUE(m_xRecorder.m_axPauses[0].second);

    Enter(xB, uWait);   // B arrives
    m_xRecorder.m_axPauses.clear();
    // Only A is updated here. It sees that B waits too and ends both waits, so the pair restarts
    // together and neither is a frame behind.
    Manager::Update(&xA, true);
    EXPECT_EQ(xA.GetPartnerWaitTime(), 0.0f);
    EXPECT_EQ(xB.GetPartnerWaitTime(), 0.0f) << "A releases B in the same frame";
    EXPECT_TRUE(xA.HasStateFlag(Manager::STATE_WAITING_FOR_PARTNER)) << "the flag stays until the sequence finishes";

    // During the parallel update the release is queued for the main thread.
    Enter(xA, uWait);
    Enter(xB, uWait);
    // B is waiting, but for someone else, so its state alone must not free A.
    xB.SetPartnerGuid(30);   // B no longer names A: A must keep waiting
    Tolva_Animation_Layer_SystemTestAccess::SetPerformingMultiThreadedUpdate(true);
    Manager::Update(&xA, true);
    EXPECT_GT(xA.GetPartnerWaitTime(), 0.0f);
    xB.SetPartnerGuid(10);
    Manager::Update(&xA, true);
    // A ends its own wait directly, since it is the manager being updated. B's wait belongs to
    // another object that a worker may be updating at the same time, so its release goes through
    // the queue and shows only after the drain.
    EXPECT_EQ(xA.GetPartnerWaitTime(), 0.0f);
    EXPECT_GT(xB.GetPartnerWaitTime(), 0.0f);
    Tolva_Animation_Layer_SystemTestAccess::SetPerformingMultiThreadedUpdate(false);
    Manager::ProcessDeferredSequenceCommands();
    EXPECT_EQ(xB.GetPartnerWaitTime(), 0.0f);

    // A partner that cannot be found ends the wait at once.
    Manager xC;
    Tolva_TestSequenceManager::AnimatedHandler xHandlerC(40);
    Begin(xC, xHandlerC);
    // Guid 77 is not in the recorder's table. One update clears the whole 5 second wait, so a
    // vanished partner cannot hold the sequence up.
    xC.SetPartnerGuid(77);
    Enter(xC, uAnim);
    Enter(xC, uWait);
    Manager::Update(&xC, true);
    EXPECT_EQ(xC.GetPartnerWaitTime(), 0.0f);
}

TEST_F(Tolva_Animation_Layer_SequenceManagerTest, ANonFiniteWaitOrDelayIsRefused)
{
    // A NaN wait would never run out: NaN minus any step is still NaN, and ordered comparisons
    // with it are false. An infinite delay would likewise never fall due.
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    uint16_t const uWait = AddCommand(Manager::COMMAND_WAIT_FOR_PARTNER, Block().U32(0).F32(fNaN));
    // Type and blueprint hash are both nonzero here, so the infinite time is the one reason left
    // to refuse the operation.
    uint16_t const uAttach = AddCommand(Manager::COMMAND_ATTACHMENT, AttachmentBlock(std::numeric_limits<float>::infinity(), kuType, 1, 1));
    Manager xManager;
    Tolva_TestSequenceManager::AnimatedHandler xHandler;
    Begin(xManager, xHandler);
    Enter(xManager, uWait);
    Enter(xManager, uAttach);
    EXPECT_EQ(xManager.GetPartnerWaitTime(), 0.0f);
    EXPECT_TRUE(xManager.GetAttachmentOperations().empty());
}

// ---------------------------------------------------------------------------
// Duration synchronisation.
TEST_F(Tolva_Animation_Layer_SequenceManagerTest, SyncDifferencesScaleTheDurationByBand)
{
    // The expected value is a factor on the duration: a difference of 0.2 with a 2.0 s duration
    // gives 0.7 * 2.0 = 1.4 s.
    struct Case
    {
        float fDifference;
        int iLoopCount;
        float fDuration;
        float fExpected;   // 0: no duration change
    };
    // Positive differences shorten the duration and negative ones lengthen it. At 0.06 and 0.1 the
    // change is a tenth, at 0.2 it is three tenths, and at 0.02 there is none. In the looping row
    // 0.9 is nearer to the next cycle of 1.0 s, so it is taken as 0.9 - 1.0 = -0.1 and gives 1.1.
    Case const axCases[] = {
        {-0.1f, 1, 2.0f, 1.1f},
        {0.2f, 1, 2.0f, 0.7f},
        {-0.2f, 1, 2.0f, 1.3f},
        {0.06f, 1, 2.0f, 0.9f},
        {0.02f, 1, 2.0f, 0.0f},
        {31.0f, 1, 2.0f, 0.0f},   // a stale remote time counts as none
        {0.9f, 0, 1.0f, 1.1f},    // looping: 0.9 is 0.1 early in the next cycle
        {0.3f, 0, 0.2f, 0.0f},    // a cycle of 0.2 s or less plays at rate 1
    };
    uint16_t const uAnim = AddAnimation(false);
    for (Case const& rxCase : axCases)
    {
        m_xRecorder.m_bHasController = true;
        m_xRecorder.m_fDuration = rxCase.fDuration;
        // The recorder outlives the cases, so durations logged by the previous one have to go
        // before the size check below.
        m_xRecorder.m_afDurations.clear();
        Manager xManager;
        Tolva_TestSequenceManager::AnimatedHandler xHandler;
        Begin(xManager, xHandler);
        Enter(xManager, uAnim);
        // The shared animation state does not loop, so looping is switched on after entry. Other
        // rows keep the count of 1 that a started manager has.
        if (rxCase.iLoopCount == 0)
            xManager.SetLooping(true);
        xManager.ProcessSyncTimeDifference(rxCase.fDifference);
        if (rxCase.fExpected == 0.0f)
        {
            EXPECT_TRUE(m_xRecorder.m_afDurations.empty()) << rxCase.fDifference;
            // No logged duration is not enough: the rate also has to be exactly 1, so playback is
            // left wholly unchanged.
            EXPECT_EQ(xManager.GetPlaybackRateFactor(), 1.0f) << rxCase.fDifference;
        }
        else
        {
            ASSERT_EQ(m_xRecorder.m_afDurations.size(), 1u) << rxCase.fDifference;
            EXPECT_FLOAT_EQ(m_xRecorder.m_afDurations[0], rxCase.fExpected * rxCase.fDuration) << rxCase.fDifference;
        }
    }
}

// ---------------------------------------------------------------------------
// Attachment operations.
class Tolva_Animation_Layer_SequenceAttachmentTest : public Tolva_Animation_Layer_SequenceManagerTest
{
protected:
    void SetUp() override
    {
        // The base runs first because it resets the static state and installs the recorder that
        // the next line writes to.
        Tolva_Animation_Layer_SequenceManagerTest::SetUp();
        m_xRecorder.m_pxAttachmentManager = &m_xAttachments;
        Tolva_BlueprintType* pxType = Tolva_Blueprint_System::CreateType(kuType);
        // The table gets its buckets before the first insert.
        pxType->GetBlueprints().AllocateBuckets(8);
        for (unsigned int u = 1; u <= 3; ++u)
        {
            // Allocated with new and handed to the type's table. The fixture keeps no pointer; the
            // inherited TearDown shuts the blueprint system down.
            auto* pxBlueprint = new Tolva_Blueprint();
            pxBlueprint->SetHashIDs(u, 0);
            // Only blueprint 3 names an id and a marker. Blueprints 1 and 2 show the fallback: the
            // blueprint hash serves as the id and the marker is 0. In the logged calls 0x3333
            // reads as 13107 and 0x4444 as 17476.
            if (u == 3)
            {
                Tolva_Value xID;
                xID.SetValue(0x3333u);
                pxBlueprint->AddParameter(Manager::kuAttachmentIDParameter, xID);
                Tolva_Value xMarker;
                xMarker.SetValue(0x4444u);
                pxBlueprint->AddParameter(Manager::kuAttachmentMarkerParameter, xMarker);
            }
            pxType->GetBlueprints().Insert(u, pxBlueprint);
        }
    }
    // The time is absolute, unlike the delay in a command block, which is added to the clock on
    // entry. The marker hash keeps its default unless the test sets it.
    static Attachment Op(float fTime, unsigned int uBlueprint, int iOperation)
    {
        Attachment x;
        x.m_fTime = fTime;
        x.m_uBlueprintTypeHash = kuType;
        x.m_uBlueprintHash = uBlueprint;
        x.m_iOperation = iOperation;
        return x;
    }

    RecordingAttachments m_xAttachments;
};

TEST_F(Tolva_Animation_Layer_SequenceAttachmentTest, OperationsIssueInTimeOrderWithEqualTimesInArrivalOrder)
{
    uint16_t const uA = AddCommand(Manager::COMMAND_ATTACHMENT, AttachmentBlock(0.5f, kuType, 1, Attachment::OPERATION_ATTACH));
    uint16_t const uB = AddCommand(Manager::COMMAND_ATTACHMENT, AttachmentBlock(0.2f, kuType, 2, Attachment::OPERATION_ATTACH));
    uint16_t const uC = AddCommand(Manager::COMMAND_ATTACHMENT, AttachmentBlock(0.2f, kuType, 3, Attachment::OPERATION_ATTACH));
    // Has the earliest time of the four, so if it were stored the next due time would be 10.1 and
    // not 10.2.
    uint16_t const uIgnored = AddCommand(Manager::COMMAND_ATTACHMENT, AttachmentBlock(0.1f, kuType, 0, Attachment::OPERATION_ATTACH));
    uint16_t const uAnim = AddAnimation(false);
    Manager xManager;
    Tolva_TestSequenceManager::AnimatedHandler xHandler;
    Begin(xManager, xHandler);
    // Set before the states are entered, because entry turns the delays into due times: 0.5
    // becomes 10.5 and 0.2 becomes 10.2.
    Tolva_TimersTestAccess::SetLocalScaledTime(10.0f);
    for (uint16_t u : {uAnim, uA, uB, uC, uIgnored})
        Enter(xManager, u);
    ASSERT_EQ(xManager.GetAttachmentOperations().size(), 3u) << "a zero blueprint hash is never stored";
    EXPECT_FLOAT_EQ(xManager.GetNextAttachmentTime(), 10.2f);
    // Still 0.1 s before the first due time, so this update must issue nothing.
    Tolva_TimersTestAccess::SetLocalScaledTime(10.1f);
    Manager::Update(&xManager, true);
    EXPECT_TRUE(m_xAttachments.m_axCalls.empty());
    // Past 10.2 but short of 10.5: both equal-time operations go out in one update, blueprint 2
    // before 3 as they were entered, and blueprint 1 waits.
    Tolva_TimersTestAccess::SetLocalScaledTime(10.3f);
    Manager::Update(&xManager, true);
    // Blueprint 3's id and marker come from its parameters.
    EXPECT_EQ(m_xAttachments.m_axCalls, (std::vector<std::string>{"add 2 marker 0 state 0", "add 13107 marker 17476 state 0"}));
    Tolva_TimersTestAccess::SetLocalScaledTime(10.6f);
    Manager::Update(&xManager, true);
    ASSERT_EQ(m_xAttachments.m_axCalls.size(), 3u);
    EXPECT_EQ(m_xAttachments.m_axCalls[2], "add 1 marker 0 state 0");
}

TEST_F(Tolva_Animation_Layer_SequenceAttachmentTest, ALaterDetachSupersedesTheAttachWhichFinishWouldDestroy)
{
    Manager xManager;
    Tolva_TestSequenceManager::AnimatedHandler xHandler;
    Begin(xManager, xHandler);
    xManager.StoreAttachOperation(Op(1.0f, 1, Attachment::OPERATION_ATTACH));
    xManager.StoreAttachOperation(Op(1.0f, 2, Attachment::OPERATION_ATTACH));
    xManager.StoreAttachOperation(Op(2.0f, 1, Attachment::OPERATION_DETACH));
    // Both attaches are issued, but their entries stay in the list, since Finish needs them to
    // know what to destroy.
    xManager.UpdateAttachOperations(1.5f);
    ASSERT_EQ(xManager.GetAttachmentOperations().size(), 3u);
    // The detach of 1 is issued and removes both itself and the earlier attach of 1. Had that
    // attach stayed, Finish would destroy an attachment that was deliberately let go.
    xManager.UpdateAttachOperations(2.5f);
    ASSERT_EQ(xManager.GetAttachmentOperations().size(), 1u) << "the detach and the attach it superseded are gone";
    EXPECT_EQ(xManager.GetAttachmentOperations()[0].m_uBlueprintHash, 2u);
    // Only blueprint 2 is still listed as attached, so the log ends with its destroy and has none
    // for 1.
    Manager::Finish(&xManager);
    EXPECT_EQ(m_xAttachments.m_axCalls,
              (std::vector<std::string>{"add 1 marker 0 state 0", "add 2 marker 0 state 0", "detach 1", "destroy 2"}));
    EXPECT_TRUE(xManager.GetAttachmentOperations().empty());
}

TEST_F(Tolva_Animation_Layer_SequenceAttachmentTest, FlushIssuesEverythingAndAnExistingAttachmentTakesTheAttachedState)
{
    uint16_t const uFlush = AddCommand(Manager::COMMAND_FLUSH_ATTACH, Block());
    Manager xManager;
    Tolva_TestSequenceManager::AnimatedHandler xHandler;
    Begin(xManager, xHandler);
    // Attachment 1 already exists, so the attach must not add a second one; it changes the state
    // of the existing one.
    m_xAttachments.m_xIDs.insert(1);
    xManager.StoreAttachOperation(Op(50.0f, 1, Attachment::OPERATION_ATTACH));
    xManager.StoreAttachOperation(Op(90.0f, 2, Attachment::OPERATION_DESTROY));   // nothing to destroy
    // Flush ignores the due times of 50 and 90 and works through both operations now. The destroy
    // of 2 leaves no call, because no such attachment exists.
    Enter(xManager, uFlush);
    EXPECT_EQ(m_xAttachments.m_axCalls, (std::vector<std::string>{"state 1 " + std::to_string(Manager::kuAttachedStateHash)}));
    // Ties the three constants to the names they are hashed from. The fixture keys the parameters
    // of blueprint 3 with the same constants, so a wrong value would not show up in the other
    // tests.
    EXPECT_EQ(Tolva_GetHashID("attached"), Manager::kuAttachedStateHash);
    EXPECT_EQ(Tolva_GetHashID("MarkerPoint"), Manager::kuAttachmentMarkerParameter);
    EXPECT_EQ(Tolva_GetHashID("id"), Manager::kuAttachmentIDParameter);

    // During the parallel update operations wait for the main thread.
    m_xAttachments.m_axCalls.clear();
    xManager.StoreAttachOperation(Op(1.0f, 2, Attachment::OPERATION_ATTACH));
    // The operation is due at 1.0 and the update passes 2.0, so the raised flag is the only thing
    // that holds it back.
    Tolva_Animation_Layer_SystemTestAccess::SetPerformingMultiThreadedUpdate(true);
    xManager.UpdateAttachOperations(2.0f);
    EXPECT_TRUE(m_xAttachments.m_axCalls.empty());
    Tolva_Animation_Layer_SystemTestAccess::SetPerformingMultiThreadedUpdate(false);
    Manager::ProcessDeferredSequenceCommands();
    EXPECT_EQ(m_xAttachments.m_axCalls, (std::vector<std::string>{"add 2 marker 0 state 0"}));
}

// Destroying attachment 1 deletes a sequence manager with it, as a skin
// attachment's own layer handler takes its manager along.
class CarryingAttachments : public RecordingAttachments
{
public:
    // Deletes the carried manager before the call is logged, so the object disappears in the
    // middle of whatever issued the destroy, here the draining of the queue.
    bool DestroyAttachment(unsigned int uID) override
    {
        if (uID == 1)
        {
            delete m_pxCarried;
            // Cleared so that a second destroy of the same id deletes nothing, and so that the
            // test can see that the deletion took place.
            m_pxCarried = nullptr;
        }
        return RecordingAttachments::DestroyAttachment(uID);
    }
    // A manager on the heap, handed over by the test and deleted when attachment 1 is destroyed.
    Manager* m_pxCarried = nullptr;
};

TEST_F(Tolva_Animation_Layer_SequenceAttachmentTest, AManagerDestroyedByAQueuedOperationDropsWhatItQueuedInThatUpdate)
{
    uint16_t const uGame = AddCommand(kuGameCommand, Block());
    uint16_t const uWait = AddCommand(Manager::COMMAND_WAIT_FOR_PARTNER, Block().U32(0).F32(5.0f));
    uint16_t const uAnim = AddAnimation(false);
    CarryingAttachments xAttachments;
    // The attachment has to exist, since a destroy without a target issues no call and the carried
    // manager would live on.
    xAttachments.m_xIDs.insert(1);
    // Takes the place of the fixture's plain recording manager for this test.
    m_xRecorder.m_pxAttachmentManager = &xAttachments;
    CountingManager xOwner;
    // On the heap because it is deleted during the drain; the owner lives on the stack and
    // survives.
    auto* pxCarried = new CountingManager;
    xAttachments.m_pxCarried = pxCarried;
    Tolva_TestSequenceManager::AnimatedHandler xOwnerHandler(10), xCarriedHandler(5);
    Begin(xOwner, xOwnerHandler);
    Begin(*pxCarried, xCarriedHandler);
    xOwner.SetPartnerGuid(5);
    pxCarried->SetPartnerGuid(10);
    m_xRecorder.m_xManagers = {{10, &xOwner}, {5, pxCarried}};
    m_xRecorder.m_fTimeLeft = 1.0f;
    Tolva_TimersTestAccess::SetGameTime(0.1f);
    Enter(xOwner, uAnim);
    Enter(*pxCarried, uAnim);
    Enter(xOwner, uWait);
    Enter(*pxCarried, uWait);
    // Due at 1.0, so the call with time 2.0 below finds it ready and queues it under the raised
    // flag.
    xOwner.StoreAttachOperation(Op(1.0f, 1, Attachment::OPERATION_DESTROY));

    // One parallel update: the carried manager queues a game command and is
    // the partner whose wait is released; the owner queues the destroy.
    Tolva_Animation_Layer_SystemTestAccess::SetPerformingMultiThreadedUpdate(true);
    Enter(*pxCarried, uGame);
    Enter(xOwner, uGame);
    // Both managers wait and name each other, so this update ends the owner's wait and queues the
    // release of the carried one.
    Manager::Update(&xOwner, true);
    xOwner.UpdateAttachOperations(2.0f);
    Tolva_Animation_Layer_SystemTestAccess::SetPerformingMultiThreadedUpdate(false);
    // Has to be checked before the drain; afterwards the pointer refers to a deleted object.
    EXPECT_GT(pxCarried->GetPartnerWaitTime(), 0.0f) << "the release is queued";
    // The queue now holds two game commands, a release aimed at the carried manager, and the
    // destroy that deletes it. Entries for that manager which are still pending when the destroy
    // runs have to be dropped, because their target no longer exists.
    Manager::ProcessDeferredSequenceCommands();
    // Erased by guid, without touching the object, so the recorder cannot hand out the deleted
    // manager in the second half of the test.
    m_xRecorder.m_xManagers.erase(5);
    EXPECT_EQ(xAttachments.m_pxCarried, nullptr);
    EXPECT_EQ(xAttachments.m_axCalls, (std::vector<std::string>{"destroy 1"}));
    EXPECT_EQ(xOwner.m_uGameCommands, 1u) << "the survivor's command still runs";

    // A manager destroyed between its update and the main thread's turn
    // leaves nothing behind either.
    auto* pxGone = new CountingManager;
    Tolva_TestSequenceManager::AnimatedHandler xGoneHandler(7);
    Begin(*pxGone, xGoneHandler);
    Tolva_Animation_Layer_SystemTestAccess::SetPerformingMultiThreadedUpdate(true);
    Enter(*pxGone, uGame);
    Enter(xOwner, uGame);
    Tolva_Animation_Layer_SystemTestAccess::SetPerformingMultiThreadedUpdate(false);
    // Here the deletion comes before the drain begins, so the manager's own destruction must take
    // its queued command along. The owner's count going from 1 to 2 shows that other entries are
    // kept.
    delete pxGone;
    Manager::ProcessDeferredSequenceCommands();
    EXPECT_EQ(xOwner.m_uGameCommands, 2u);
}

// ---------------------------------------------------------------------------
// Packing.
std::vector<uint8_t> PackToBytes(Manager const& rxManager, unsigned int* puBits = nullptr)
{
    Tolva_BitPacker xPacker(1024);
    rxManager.Pack(xPacker);
    if (puBits)
        *puBits = xPacker.GetBitPosition();
    unsigned int uBytes = 0;
    unsigned char const* pu = xPacker.GetResult(uBytes);
    return std::vector<uint8_t>(pu, pu + uBytes);
}

// Returns what Unpack reports: false for a block that runs out or has an unknown version. The
// unpacker is given a pointer into the vector, which therefore must stay alive and unchanged
// during the call.
bool UnpackBytes(Manager& rxManager, std::vector<uint8_t> const& rauBytes)
{
    Tolva_BitUnpacker xUnpacker(rauBytes.data(), static_cast<unsigned int>(rauBytes.size()));
    return rxManager.Unpack(xUnpacker);
}

TEST_F(Tolva_Animation_Layer_SequenceAttachmentTest, PackedStateRoundTripsAndKeepsOperationsDueAtTheSameDistance)
{
    Manager xEmpty;
    Manager::Start(&xEmpty);
    unsigned int uBits = 0;
    std::vector<uint8_t> const auEmpty = PackToBytes(xEmpty, &uBits);
    Manager xRestored;
    // A count of 5 beforehand shows that unpacking a block without a loop count puts back the
    // unset state with a count of 1, and does not merely leave the old value.
    xRestored.SetLoopCount(5);
    ASSERT_TRUE(UnpackBytes(xRestored, auEmpty));
    EXPECT_EQ(xRestored.GetLoopCount(), 1);
    EXPECT_FALSE(xRestored.IsLoopCountSet());
    EXPECT_TRUE(xRestored.GetAttachmentOperations().empty());
    // The fixed fields: version, modes, the duration flag, 5 flags, four
    // positions, two 32-bit quaternions, 32 project-flag bits, then the
    // exit, time, loop, attachment and two interpolation flags.
    Tolva_BitPacker xPosition(64);
    // Packing one position alone measures its size, so the sum below does not hard-code it.
    // Everything but the four positions adds up to 8 + 8 + 1 + 5 + 64 + 32 + 6 = 124 bits.
    Tolva_NetMsg_System::CompressPosition(Tolva_Vector_3(), xPosition);
    EXPECT_EQ(uBits, 8u + 8u + 1u + 5u + 4u * xPosition.GetBitPosition() + 64u + 32u + 6u);

    Tolva_TimersTestAccess::SetLocalScaledTime(100.0f);
    Manager xSource;
    Manager::Start(&xSource);
    // Uses the top bit and a low one, so a flags field narrower than 32 bits would be noticed.
    xSource.SetProjectFlags({0x80000002u});
    xSource.SetLoopCount(3);
    xSource.SetStateFlag(Manager::STATE_EARLY_FINISH_WINDOW, true);
    xSource.SetInitialMovement(Tolva_Vector_3(1.0f, 2.0f, 3.0f), Tolva_Vector_3(0.5f, 0.0f, 0.0f), Tolva_Quat(0.0f, 0.0f, 0.0f, 1.0f));
    // Due 2.5 s after the sender's clock of 100. That distance is what travels, so on the
    // receiver's clock of 7 it becomes 9.5.
    xSource.StoreAttachOperation(Op(102.5f, 1, Attachment::OPERATION_ATTACH));
    // Due at 1.0, long past on the sender's clock, so its remaining time is sent as none and not
    // as -99. It was stored second but sorts first, which is why it is entry 0 on the receiver.
    Attachment xIssued = Op(1.0f, 2, Attachment::OPERATION_ATTACH);
    xIssued.m_uMarkerHash = 0x77u;
    xSource.StoreAttachOperation(xIssued);
    std::vector<uint8_t> const auBytes = PackToBytes(xSource);

    // Differs greatly from the sender's clock, so a due time sent as an absolute value would fail
    // the checks below.
    Tolva_TimersTestAccess::SetLocalScaledTime(7.0f);   // the receiver's clock
    Manager xTarget;
    Manager::Start(&xTarget);
    ASSERT_TRUE(UnpackBytes(xTarget, auBytes));
    EXPECT_EQ(xTarget.GetProjectFlags(), 0x80000002u);
    EXPECT_EQ(xTarget.GetLoopCount(), 3);
    EXPECT_TRUE(xTarget.IsLoopCountSet());
    EXPECT_TRUE(xTarget.HasStateFlag(Manager::STATE_EARLY_FINISH_WINDOW));
    EXPECT_TRUE(xTarget.HasStateFlag(Manager::STATE_STARTED)) << "flags the block does not carry keep their values";
    EXPECT_NEAR(xTarget.GetInitialPosition().x, 1.0f, 0.01f);
    ASSERT_EQ(xTarget.GetAttachmentOperations().size(), 2u);
    EXPECT_NEAR(xTarget.GetAttachmentOperations()[1].m_fTime, 9.5f, 0.01f) << "due 2.5 s later on the receiver's clock";
    EXPECT_FLOAT_EQ(xTarget.GetAttachmentOperations()[0].m_fTime, 7.0f) << "an operation already due arrives due at once";
    EXPECT_EQ(xTarget.GetAttachmentOperations()[0].m_uMarkerHash, 0x77u);
    EXPECT_FLOAT_EQ(xTarget.GetNextAttachmentTime(), 7.0f);
}

TEST_F(Tolva_Animation_Layer_SequenceAttachmentTest, ABlockThatRunsOutOrHasAnUnknownVersionChangesNothing)
{
    Tolva_TimersTestAccess::SetLocalScaledTime(1.0f);
    Manager xSource;
    Manager::Start(&xSource);
    xSource.SetProjectFlags({0x1234u});
    xSource.SetLoopCount(4);
    xSource.StoreAttachOperation(Op(3.0f, 1, Attachment::OPERATION_ATTACH));
    std::vector<uint8_t> const auBytes = PackToBytes(xSource);

    // The target's flags are set to 0x55 first so that "unchanged" can be told from "reset". The
    // flags come early in the block, so a cut near the end proves that values already read are
    // held back until the whole block has been accepted.
    auto Check = [](std::vector<uint8_t> const& rauBlock, char const* pcWhat) {
        Manager xTarget;
        Manager::Start(&xTarget);
        xTarget.SetProjectFlags({0x55u});
        EXPECT_FALSE(UnpackBytes(xTarget, rauBlock)) << pcWhat << " " << rauBlock.size();
        EXPECT_EQ(xTarget.GetProjectFlags(), 0x55u) << pcWhat << " " << rauBlock.size();
        EXPECT_EQ(xTarget.GetLoopCount(), 1) << pcWhat << " " << rauBlock.size();
        EXPECT_TRUE(xTarget.GetAttachmentOperations().empty()) << pcWhat << " " << rauBlock.size();
    };
    // Every cut of the block runs out.
    for (size_t n = 0; n < auBytes.size(); ++n)
        Check(std::vector<uint8_t>(auBytes.begin(), auBytes.begin() + static_cast<std::ptrdiff_t>(n)), "cut");
    std::vector<uint8_t> auVersion = auBytes;
    // The block version is the first eight bits, so it is exactly byte 0.
    auVersion[0] = 2;
    Check(auVersion, "block version 2");

    // An operation of an unknown version: its five bits follow the 6-bit
    // count, which follows the attachments-present bit.
    Manager xNoLoop;
    Manager::Start(&xNoLoop);
    xNoLoop.StoreAttachOperation(Op(3.0f, 1, Attachment::OPERATION_ATTACH));
    unsigned int uBits = 0;
    std::vector<uint8_t> auOperation = PackToBytes(xNoLoop, &uBits);
    Tolva_BitPacker xProbe(256);
    Manager xProbeManager;
    Manager::Start(&xProbeManager);
    xProbeManager.Pack(xProbe);
    // The probe's attachment flag sits three bits before its end; the
    // operation's version starts 1 + 6 bits after the same place.
    unsigned int const uVersionBit = xProbe.GetBitPosition() - 3 + 1 + 6;
    for (unsigned int b = 0; b < 5; ++b)
    {
        unsigned int const uBit = uVersionBit + b;
        // Bits are packed from the top of each byte. Bit 10, for example, lies in byte 1 with mask
        // 0x80 >> 2 = 0x20. Setting all five bits gives 31 whatever version was there before.
        uint8_t const uMask = static_cast<uint8_t>(0x80u >> (uBit & 7));
        auOperation[uBit >> 3] = static_cast<uint8_t>(auOperation[uBit >> 3] | uMask);   // version 31
    }
    Check(auOperation, "operation version 31");
}
TEST_F(Tolva_Animation_Layer_SequenceAttachmentTest, InterpolationsTravelWithTheirStartTargetAndTimes)
{
    // Orientation mode 1, position mode 2, offset modes 0 and 2, velocity 1.
    uint16_t const uInterp = AddCommand(Manager::COMMAND_INTERPOLATE, Block().U32(1).U8(1).U8(2).U8(0).U8(2).U8(1).F32(0.5f));
    Tolva_Vector_3 const xInitial(4.0f, 0.0f, 2.0f);
    // The order matters: the interpolate state supplies the modes and the initial movement
    // supplies the position, and both have to be in place when the interpolators are created.
    auto Prepare = [&](Manager& rxManager, Tolva_TestSequenceManager::AnimatedHandler& rxHandler) {
        Begin(rxManager, rxHandler);
        Enter(rxManager, uInterp);
        rxManager.SetInitialMovement(xInitial, Tolva_Vector_3(), Tolva_Quat());
        rxManager.CreateInterpolators();
    };
    Manager xSource;
    Tolva_TestSequenceManager::AnimatedHandler xSourceHandler;
    Prepare(xSource, xSourceHandler);
    ASSERT_NE(xSource.GetPositionInterpolation(), nullptr);
    ASSERT_NE(xSource.GetOrientationInterpolation(), nullptr);
    EXPECT_EQ(xSource.GetPositionInterpolation()->GetLocalSpaceMode(), 2u);
    EXPECT_TRUE(xSource.GetPositionInterpolation()->UsesVelocitySource());

    // Start and target at the initial position: only their flags travel.
    Tolva_MoveData_PositionInterpolation& rxPosition = *xSource.GetPositionInterpolation();
    // With start and target both equal to the initial position, neither needs its coordinates in
    // the block. This gives the baseline size for the comparison below.
    rxPosition.SetTarget(xInitial);
    rxPosition.SetDuration(1.5f);
    rxPosition.Start(xInitial, 0.25f);
    unsigned int uSameBits = 0;
    PackToBytes(xSource, &uSameBits);
    // Only the target changes between the two packs, so the block must grow by exactly one
    // compressed position; the flag that announces it is there in both cases.
    rxPosition.SetTarget(Tolva_Vector_3(6.0f, 0.0f, 2.0f));
    unsigned int uTargetBits = 0;
    std::vector<uint8_t> const auBytes = PackToBytes(xSource, &uTargetBits);
    Tolva_BitPacker xPosition(64);
    Tolva_NetMsg_System::CompressPosition(Tolva_Vector_3(), xPosition);
    EXPECT_EQ(uTargetBits - uSameBits, xPosition.GetBitPosition());

    // This manager never enters the interpolate state and creates no interpolators, so those found
    // after unpacking were built from the block alone.
    Manager xTarget;
    Tolva_TestSequenceManager::AnimatedHandler xTargetHandler;
    Begin(xTarget, xTargetHandler);
    ASSERT_TRUE(UnpackBytes(xTarget, auBytes));
    ASSERT_NE(xTarget.GetPositionInterpolation(), nullptr);
    Tolva_MoveData_PositionInterpolation const& rxRestored = *xTarget.GetPositionInterpolation();
    // The start was sent only as a flag. The 4.0 is taken from the initial position, which itself
    // arrived in the same block, as this manager was never given one.
    EXPECT_NEAR(rxRestored.GetStart().x, 4.0f, 0.01f) << "the start comes from the receiver's initial position";
    EXPECT_NEAR(rxRestored.GetTarget().x, 6.0f, 0.01f);
    EXPECT_NEAR(rxRestored.GetDuration(), 1.5f, 0.01f);
    EXPECT_NEAR(rxRestored.GetElapsed(), 0.25f, 0.01f);
    EXPECT_TRUE(rxRestored.IsRunning());
    EXPECT_TRUE(rxRestored.IsDurationBased());
    EXPECT_EQ(rxRestored.GetLocalSpaceMode(), 2u);
    ASSERT_NE(xTarget.GetOrientationInterpolation(), nullptr);
    // The source started only its position interpolation, so the orientation one has to arrive
    // still waiting to begin.
    EXPECT_EQ(xTarget.GetOrientationInterpolation()->GetState(), Tolva_MoveData::STATE_NOT_STARTED);
    EXPECT_FLOAT_EQ(xTarget.GetOrientationInterpolation()->GetPreferredAxis().y, -1.0f);
    float fLeft = 0.0f;
    // 0.25 s of 1.5 s have passed, so the restored interpolation is still under way and keeps the
    // sequence from ending.
    EXPECT_FALSE(xTarget.HasFinished(fLeft)) << "a running interpolation holds the state";
    EXPECT_EQ(fLeft, Manager::kfNever);
}
} // namespace tolva_animation_layer_sequencemanager_test
