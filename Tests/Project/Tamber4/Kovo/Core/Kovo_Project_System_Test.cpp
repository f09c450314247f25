#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Team.h"
#include "Project/Tamber4/Kovo/Core/Reactions/ZT_AIReaction.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_LockSpace.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"

#include "Project/Kovo/Core/Kovo_Scheduler.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/ZT_Agent.h"
#include "Tests/Tolva/Independent/AI/Tolva_TestWaypointGrid.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Coverpoint.h"
#include "Tolva/Independent/AI/Tolva_AI_LOFData.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Core/Tolva_Core.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace kovo_project_system_test
{
using System = Kovo_Project_System;
using Neighbours = Kovo_Project_Neighbours;

// Records what the AI system asks of its unbuilt neighbours. Each sub-record
// is one word holding its own number, so a reader that lands on the wrong
// bytes fails.
class Recorder : public Neighbours
{
public:
    // Events are kept in call order, so a test can compare the whole sequence at once. Clear the
    // vector before the stage under test, or events from earlier stages are compared too.
    void OnEvent(Event eEvent) override { m_aeEvents.push_back(eEvent); }
    void WriteRecord(Record eRecord, Tolva_Chunk_Stream& rxStream) override { rxStream << (0x100u + eRecord); }
    bool ReadRecord(Record eRecord, Tolva_RecordReader& rxIn) override
    {
        unsigned int uWord = 0;
        // A record numbered 3 is written as 0x103. If the reader is one word off, it meets a
        // different value here, the read fails, and the record is not noted in m_aeRead.
        if (!rxIn.Read(uWord) || uWord != 0x100u + eRecord)
            return false;
        m_aeRead.push_back(eRecord);
        return true;
    }
    bool FindContainerPosition(unsigned int uGuid, Tolva_Vector_3& rxPosition) override
    {
        // Guids from 100 up play containers that no longer exist; the mortar test registers guid
        // 100 for this. Lower guids get a position with x equal to the guid.
        if (uGuid >= 100)
            return false;   // gone
        rxPosition = Tolva_Vector_3(float(uGuid), 0.0f, 0.0f);
        return true;
    }
    void RegisterSound(unsigned int uType, Tolva_Vector_3 const&, unsigned int uGuid, float fRadius, float) override
    {
        m_axSounds.push_back({uType, uGuid, fRadius});
    }
    unsigned int GetNumProxyRecords() override { return static_cast<unsigned int>(m_axRecords.size()); }
    bool GetProxyRecord(unsigned int u, ProxyRecord& rxRecord) override
    {
        // Returning false past the end lets a caller walk the indices without a separate bounds
        // check.
        if (u >= m_axRecords.size())
            return false;
        rxRecord = m_axRecords[u];
        return true;
    }
    bool UpdateBrainDifficulty(unsigned int uGuid) override
    {
        m_auDifficulty.push_back(uGuid);
        return true;
    }
    // Parts of one pass can run on several threads at once, so the count is atomic.
    void ConstructProxyRecords(unsigned int, unsigned int) override { m_uParts.fetch_add(1); }
    bool AxisTeamGoalAssigned(unsigned int uGoalType) override
    {
        // Assigned goal types are whatever the test put in the vector; an empty vector means no
        // goal is assigned.
        return std::find(m_auAssignedGoals.begin(), m_auAssignedGoals.end(), uGoalType) != m_auAssignedGoals.end();
    }

    struct Sound
    {
        unsigned int uType, uGuid;
        float fRadius;
    };
    std::vector<Event> m_aeEvents;
    std::vector<Record> m_aeRead;
    std::vector<Sound> m_axSounds;
    std::vector<ProxyRecord> m_axRecords;
    std::vector<unsigned int> m_auDifficulty;
    std::vector<unsigned int> m_auAssignedGoals;
    std::atomic<unsigned int> m_uParts{0};
};

// A time-sliced job that counts its runs; its owner learns when it goes.
class CountingAgent final : public ZT_Agent
{
public:
    // Pass a null counter for an agent whose destruction is of no interest, such as one living on
    // a test's stack.
    CountingAgent(bool bTimeSliced, unsigned int* puDestroyed) : ZT_Agent(bTimeSliced), m_puDestroyed(puDestroyed) {}
    ~CountingAgent() override
    {
        // The system deletes the agents it holds, so this counter is how a test sees that a
        // removal was really applied and not just queued.
        if (m_puDestroyed)
            ++*m_puDestroyed;
    }
    // Relaxed order is enough: only the count itself matters, and the tests read it after waiting
    // for the pass to end.
    void Execute() override { m_uRuns.fetch_add(1, std::memory_order_relaxed); }
    unsigned int Runs() const { return m_uRuns.load(std::memory_order_relaxed); }

private:
    std::atomic<unsigned int> m_uRuns{0};
    unsigned int* m_puDestroyed;
};

// The system made through the framework's hook, on 0 or 3 workers.
class Kovo_Project_SystemTest : public testing::TestWithParam<unsigned int>
{
protected:
    void SetUp() override
    {
        // The calling thread counts as one hardware thread, so asking for 3 + 1 gives three
        // workers. With 0 the task system is not started at all and the jobs run without it.
        if (GetParam() != 0)
            Tolva_Task_System::InitialiseForHardwareThreads(GetParam() + 1);
        // The recorder goes in before Initialise because initialisation already raises events, and
        // the life cycle test checks those four.
        Neighbours::Install(&m_xRecorder);
        Kovo_System::Initialise();
        // The tests call Kovo_Project_System's static functions, which are meaningful only if the
        // framework created that class, so a wrong type stops the test here.
        ASSERT_NE(dynamic_cast<Kovo_Project_System*>(Kovo_System::GetInstance()), nullptr);
    }
    void TearDown() override
    {
        // Shutdown comes first so that the recorder is still installed for anything the system
        // asks while closing. The pointer is then cleared because the recorder dies with the
        // fixture.
        Kovo_System::Shutdown();
        Neighbours::Install(nullptr);
        // Game time is global, so the second set by the mortar test must not leak into the next
        // test.
        Tolva_TimersTestAccess::SetGameTime(0.0f);
        if (GetParam() != 0)
        {
            // Stops the threads started in SetUp, then resets the task system so that the next
            // test can initialise it again.
            Tolva_Task_System::Shutdown();
            Tolva_Task_System::Test_Reset();
        }
    }
    static void Frame()
    {
        // Returns only once the pass is over, so the caller may then change the agent lists and
        // read stable counts.
        System::StartProcessingQueuedAgents();
        System::WaitForAgents();
    }
    // Time-sliced jobs added straight to the list: job i ends up at list
    // position count - 1 - i (new jobs go to the head).
    std::vector<CountingAgent*> AddTimeSliced(unsigned int uCount)
    {
        std::vector<CountingAgent*> apxAgents;
        for (unsigned int u = 0; u < uCount; ++u)
        {
            // The system owns each job once it is accepted. The returned raw pointers are for
            // looking only, and dangle once the system has removed the job.
            apxAgents.push_back(new CountingAgent(true, &m_uDestroyed));
            EXPECT_TRUE(System::AddAgentToQueue(apxAgents.back()));
        }
        return apxAgents;
    }

    Recorder m_xRecorder;
    unsigned int m_uDestroyed = 0;
};

// Each TEST_P body runs twice, once with no workers and once with three.
INSTANTIATE_TEST_SUITE_P(Workers, Kovo_Project_SystemTest, testing::Values(0u, 3u));

TEST_P(Kovo_Project_SystemTest, TimeSlicedJobsRunTwentyAFrameInARotatingWindow)
{
    std::vector<CountingAgent*> const apxAgents = AddTimeSliced(45);
    // List positions of each frame's window: 0-19, 20-39, 40-44, then 0-19.
    struct Window
    {
        unsigned int uFirst, uEnd;
    };
    // With 45 jobs the third window holds just five: it stops at the end of the list and does not
    // wrap round to fill up to twenty.
    constexpr Window kaxWindows[] = {{0, 20}, {20, 40}, {40, 45}, {0, 20}};
    std::vector<unsigned int> auBefore(45, 0);
    unsigned int uRunBefore = System::GetAgentsRun();
    for (Window const& rxWindow : kaxWindows)
    {
        SCOPED_TRACE(rxWindow.uFirst);
        Frame();
        for (unsigned int uPosition = 0; uPosition < 45; ++uPosition)
        {
            // New jobs go to the head, so position 0 holds the last one added, index 44, and
            // position 44 holds index 0.
            CountingAgent const* pxAgent = apxAgents[44 - uPosition];
            bool const bIn = uPosition >= rxWindow.uFirst && uPosition < rxWindow.uEnd;
            EXPECT_EQ(pxAgent->Runs(), auBefore[uPosition] + (bIn ? 1u : 0u)) << uPosition;
            auBefore[uPosition] = pxAgent->Runs();
        }
        // The five every-frame jobs of the level and hearing's run as well.
        EXPECT_EQ(System::GetAgentsRun() - uRunBefore, rxWindow.uEnd - rxWindow.uFirst + 6);
        // The run count grows over the whole life of the system, so each frame is measured as a
        // difference: 26, 26, 11 and 26 for the four windows.
        uRunBefore = System::GetAgentsRun();
        EXPECT_FALSE(System::IsProcessingQueue());
    }
    // Four passes make 4 calls without workers and 4 * 4 = 16 with three, as the calling thread
    // takes a part too.
    EXPECT_EQ(m_xRecorder.m_uParts.load(), 4 * (Tolva_Task_System::GetNumberOfWorkerThreads() + 1))
        << "the snapshot runs in one part per thread each pass";
}

TEST_P(Kovo_Project_SystemTest, PendingChangesWaitForTheFirstWindowAndListsHoldDuringAPass)
{
    // 45 jobs make a cycle of three windows, which leaves two frames in which a late job must
    // wait.
    AddTimeSliced(45);
    Frame();   // window 0; next comes 1
    auto* pxLate = new CountingAgent(true, &m_uDestroyed);
    // AddAgent only queues the job as pending, unlike AddAgentToQueue, which puts it straight in
    // the list.
    EXPECT_TRUE(System::AddAgent(pxLate));
    EXPECT_EQ(System::GetNumPendingAdds(), 1u);
    Frame();
    Frame();
    EXPECT_EQ(pxLate->Runs(), 0u) << "windows 1 and 2 of the cycle";
    EXPECT_EQ(System::GetNumOptimiseAgents(), 45u);
    // The fourth frame starts a new cycle and applies the pending add first. The job lands at
    // position 0, inside the window 0-19, so it runs in the same frame.
    Frame();
    EXPECT_EQ(pxLate->Runs(), 1u) << "joins at the head as the cycle starts again";
    EXPECT_EQ(System::GetNumOptimiseAgents(), 46u);

    // During a pass neither list changes.
    CountingAgent xEveryFrame(false, nullptr);
    // Starting without waiting keeps the pass open, whatever the number of workers, so the
    // refusals below are tested in the middle of a pass.
    System::StartProcessingQueuedAgents();
    EXPECT_TRUE(System::IsProcessingQueue());
    // This agent lives on the stack and must never end up owned by the system, so the refusal also
    // matters for the end of this test.
    EXPECT_FALSE(System::AddAgentToQueue(&xEveryFrame));
    EXPECT_FALSE(System::RemoveAgentFromQueue(pxLate));
    EXPECT_FALSE(System::AddAgentToQueue(nullptr));
    System::WaitForAgents();
    EXPECT_EQ(System::GetNumOptimiseAgents(), 46u);
    EXPECT_EQ(xEveryFrame.Runs(), 0u);
    EXPECT_EQ(m_uDestroyed, 0u);
    // The pass is over by now, so the refusal can only come from the agent not being in the list.
    EXPECT_FALSE(System::RemoveAgentFromQueue(&xEveryFrame)) << "not in its list";
}

TEST_P(Kovo_Project_SystemTest, EveryPendingRemovalIsAppliedAndAJobRemovedBeforeJoiningNeverRuns)
{
    std::vector<CountingAgent*> const apxAgents = AddTimeSliced(130);
    // Removal is only queued here: all 130 jobs stay alive and in the list until the next cycle
    // starts.
    for (CountingAgent* pxAgent : apxAgents)
        EXPECT_TRUE(System::RemoveAgent(pxAgent));
    EXPECT_EQ(System::GetNumPendingRemovals(), 130u) << "past the reserve of 128";
    // Its add is still pending when the removal comes, so the two cancel out and the job is
    // deleted on the spot. The pointer must not be used after that.
    auto* pxBrief = new CountingAgent(true, &m_uDestroyed);
    System::AddAgent(pxBrief);
    System::RemoveAgent(pxBrief);
    EXPECT_EQ(m_uDestroyed, 1u) << "gone at once: it never joined";
    EXPECT_EQ(System::GetNumPendingAdds(), 0u);
    // No pass has run yet, so this frame opens a cycle and applies the removals: 130 from the list
    // plus the brief one make 131 destroyed.
    Frame();
    EXPECT_EQ(m_uDestroyed, 131u);
    EXPECT_EQ(System::GetNumOptimiseAgents(), 0u);
    EXPECT_EQ(System::GetNumPendingRemovals(), 0u);
}

// A job with an order key that notes, as it goes, which key went.
class KeyedAgent final : public ZT_Agent
{
public:
    KeyedAgent(unsigned long long uKey, std::vector<unsigned long long>* pauGone)
        : ZT_Agent(true), m_uKey(uKey), m_pauGone(pauGone)
    {
    }
    // The vector belongs to the test and must outlive the jobs. Its order is the order in which
    // the system destroyed them.
    ~KeyedAgent() override { m_pauGone->push_back(m_uKey); }
    void Execute() override {}
    // Deferred requests are sorted by this key, which makes the result independent of thread
    // timing.
    unsigned long long GetOrderKey() const override { return m_uKey; }

private:
    unsigned long long m_uKey;
    std::vector<unsigned long long>* m_pauGone;
};

TEST_P(Kovo_Project_SystemTest, WorkersRequestsWaitForTheMainThreadAndApplyInKeyOrder)
{
    // This thread is the main one: the test's own threads play the workers.
    Tolva_Core::Platform_SetMainThread();
    std::vector<unsigned long long> auGone;
    std::vector<KeyedAgent*> apxAgents;
    for (unsigned long long u = 0; u < 8; ++u)
        apxAgents.push_back(new KeyedAgent(u, &auGone));
    // Two workers add the jobs, each its half in reverse order.
    auto Ask = [&](unsigned int uFirst, bool bAdd) {
        // Comparing before decrementing lets the unsigned loop count down to zero: a first index
        // of 4 gives 7, 6, 5, 4, and 0 gives 3, 2, 1, 0.
        for (unsigned int u = uFirst + 4; u-- > uFirst;)
            bAdd ? System::AddAgent(apxAgents[u]) : System::RemoveAgent(apxAgents[u]);
    };
    std::thread xA(Ask, 4u, true), xB(Ask, 0u, true);
    // Both threads must be finished before the counts are read, or some requests might still be on
    // their way.
    xA.join();
    xB.join();
    EXPECT_EQ(System::GetNumPendingAdds(), 0u) << "the pending lists are the main thread's";
    EXPECT_EQ(System::GetNumDeferredAgentRequests(), 8u);
    // Moves the deferred requests to the pending adds. The jobs are still not in the run list;
    // that takes the start of a cycle in the next frame.
    System::ApplyDeferredAgentRequests();
    EXPECT_EQ(System::GetNumPendingAdds(), 8u);
    EXPECT_EQ(System::GetNumDeferredAgentRequests(), 0u);
    Frame();
    EXPECT_EQ(System::GetNumOptimiseAgents(), 8u);

    // Removals from workers likewise; they are applied (and the jobs
    // destroyed) in key order, whichever worker came first.
    std::thread xC(Ask, 0u, false), xD(Ask, 4u, false);
    // Unlike the adds, these removals are not applied by hand: the next frame has to collect them
    // itself.
    xC.join();
    xD.join();
    EXPECT_EQ(System::GetNumPendingRemovals(), 0u);
    Frame();   // the frame applies what waits, and the cycle starts at once
    Frame();
    EXPECT_EQ(System::GetNumOptimiseAgents(), 0u);
    // The workers asked for 3, 2, 1, 0 and 7, 6, 5, 4 in an unknown interleaving, yet the jobs go
    // from 0 to 7.
    EXPECT_EQ(auGone, (std::vector<unsigned long long>{0, 1, 2, 3, 4, 5, 6, 7}));
    // The main thread mark is global and would otherwise change how later tests' requests are
    // routed.
    Tolva_Core::Platform_ForgetMainThread();
}

TEST_P(Kovo_Project_SystemTest, MortarsFireASecondApartAndFreeTheirSlots)
{
    Frame();   // the per-frame update waits for the first pass
    Tolva_TimersTestAccess::SetGameTime(1.0f);
    System::RegisterMortarTrigger(1.0f, 10);
    System::RegisterMortarTrigger(2.0f, 11);
    System::RegisterMortarTrigger(3.0f, 12);
    System::RegisterMortarTrigger(1.0f, 100);   // its container is gone
    System::RegisterMortarTrigger(9.0f, 13);
    System::RegisterMortarTrigger(1.0f, 14);    // a sixth: ignored
    // All five slots are taken, so the sixth request changes nothing. The vanished container still
    // counts, as its absence is only noticed during updates.
    EXPECT_EQ(System::GetNumMortarsActive(), 5u);
    constexpr unsigned int kauFired[] = {10, 11, 12};
    for (unsigned int u = 0; u < 3; ++u)
    {
        Kovo_System::Update();
        // Exactly one sound per update is allowed, and the index below relies on it, so a wrong
        // count ends the test.
        ASSERT_EQ(m_xRecorder.m_axSounds.size(), u + 1);
        EXPECT_EQ(m_xRecorder.m_axSounds[u].uGuid, kauFired[u]);
        EXPECT_EQ(m_xRecorder.m_axSounds[u].uType, System::kuMortarSoundType);
        EXPECT_EQ(m_xRecorder.m_axSounds[u].fRadius, 30.0f);
        // Slot 0 goes 11, 12, then 13: by the third update guid 100 has left its slot without
        // making a sound.
        EXPECT_EQ(System::GetMortarGuid(0), u < 2 ? kauFired[u + 1] : 13u) << "the rest moved down";
    }
    EXPECT_EQ(System::GetNumMortarsActive(), 1u) << "the vanished container's slot is free too";
    // Freed slots read as having no guid, so a stale guid does not linger after the others move
    // down.
    EXPECT_EQ(System::GetMortarGuid(1), System::kuNoGuid);
    // Three updates of one second each take the timer from 9.0 to 6.0.
    EXPECT_FLOAT_EQ(System::GetMortarTimer(0), 6.0f);
}

TEST_P(Kovo_Project_SystemTest, AIStatesAndDifficultyWalkEveryRecord)
{
    using Record = Neighbours::ProxyRecord;
    // Sets just the fields these cases depend on; the rest keep the record's defaults.
    auto const Axis = [](unsigned int uGuid, unsigned int uAlert, unsigned int uEnemy) {
        Record x;
        x.uGuid = uGuid;
        x.uAllegiance = System::kuAxisAllegiance;
        x.uAlertState = uAlert;
        x.uEnemyType = uEnemy;
        return x;
    };
    Record xDead = Axis(1, 2, 1);
    xDead.bDead = true;
    Record xPlayerSniper = Axis(2, 0, 1);
    xPlayerSniper.bPlayer = true;
    // The order is deliberate: a dead record comes first and the alert one precedes the snipers,
    // so a walk that stops early at either would give wrong counts.
    m_xRecorder.m_axRecords = {xDead, Axis(3, 2, 0), Axis(4, 0, 1), xPlayerSniper, Axis(5, 0, 1)};
    Frame();
    Kovo_System::Update();
    EXPECT_TRUE(System::IsAnyAIAlive());
    EXPECT_TRUE(System::IsAnyAINotPassive());
    // Only guid 3 counts as alert, since guid 1 is dead. The passive count of 3 below is made up
    // of guids 4, 2 and 5, the player included.
    EXPECT_EQ(System::GetNumAlertAI(), 1u);
    EXPECT_EQ(System::GetNumPassiveAI(), 3u);
    // A live alert record comes first: the snipers after it still change.
    System::UpdateAIDifficultySettings();
    // Guid 3 has another enemy type, guid 2 is a player and guid 1 is dead, so two are left.
    EXPECT_EQ(m_xRecorder.m_auDifficulty, (std::vector<unsigned int>{4, 5}));

    // A dismounted passive soldier is not passive; an occupied vehicle is alive.
    Record xDismounted = Axis(6, 0, 0);
    xDismounted.uLastDismountedVehicleGuid = 40;
    // No allegiance is set on this record, so it can count as alive only through being an occupied
    // vehicle.
    Record xVehicle;
    xVehicle.ucVehicleType = 2;
    xVehicle.bOccupied = true;
    struct Case
    {
        std::vector<Record> axRecords;
        bool bAlive, bNotPassive;
    };
    // Both flags are true before the first case, and the empty list must bring them back to false.
    // Each update therefore has to work them out afresh and not merely set them.
    Case const axCases[] = {{{}, false, false}, {{Axis(7, 0, 0)}, true, false}, {{xDismounted}, true, true},
                            {{xVehicle}, true, false}, {{xDead}, false, false}};
    for (Case const& rxCase : axCases)
    {
        m_xRecorder.m_axRecords = rxCase.axRecords;
        Kovo_System::Update();
        EXPECT_EQ(System::IsAnyAIAlive(), rxCase.bAlive);
        EXPECT_EQ(System::IsAnyAINotPassive(), rxCase.bNotPassive);
    }
}

TEST_P(Kovo_Project_SystemTest, LifeCycleRunsItsNeighboursInOrder)
{
    using E = Neighbours::Event;
    // Initialise (in SetUp) asked for these first.
    std::vector<E> const aeInitialise = {Neighbours::HEARING_INITIALISE, Neighbours::REACTIONS_INITIALISE,
                                         Neighbours::SQUAD_MEMPOOLS_INITIALISE, Neighbours::CONTAINER_REACTIONS_INITIALISE};
    // Comparing whole vectors also catches an extra, repeated or misplaced event, not just an
    // absent one.
    EXPECT_EQ(m_xRecorder.m_aeEvents, aeInitialise);
    EXPECT_EQ(System::GetNumAgents(), 6u) << "the level's five every-frame jobs and hearing's";
    m_xRecorder.m_aeEvents.clear();

    Kovo_System::PostLoadInitialise();
    EXPECT_FLOAT_EQ(Kovo_System::GetBehaviourUpdateScheduler()->GetTimeBudget(), 0.001f);
    EXPECT_FLOAT_EQ(Kovo_System::GetKnowledgeUpdateScheduler()->GetTimeBudget(), 0.00075f);
    std::vector<E> const aePostLoad = {Neighbours::HEARING_INITIALISE_FROM_BLUEPRINTS, Neighbours::AXIS_TEAM_POST_LOAD,
                                       Neighbours::ALLIED_TEAM_POST_LOAD, Neighbours::BIRDS_INITIALISE,
                                       Neighbours::ANIMALS_INITIALISE, Neighbours::SQUADS_POST_LOAD};
    EXPECT_EQ(m_xRecorder.m_aeEvents, aePostLoad);
    m_xRecorder.m_aeEvents.clear();

    // Nothing updates before the first pass; after it, the fixed order, the
    // lock space's expiry last.
    ZT_LockSpace::RegisterLockWithLifetime(Tolva_Vector_3(), 999, 1, -1.0f, 2.0f);
    // The lock has to survive this update, which shows that its expiry waits for the first pass
    // just like the neighbours' events.
    Kovo_System::Update();
    EXPECT_TRUE(m_xRecorder.m_aeEvents.empty());
    EXPECT_EQ(ZT_LockSpace::GetNumLocks(), 1u);
    Frame();
    // The pass itself may raise events, so they are dropped to leave only those of the update.
    m_xRecorder.m_aeEvents.clear();
    Kovo_System::Update();
    EXPECT_EQ(ZT_LockSpace::GetNumLocks(), 0u) << "an expired lock goes in the AI frame";
    std::vector<E> const aeUpdate = {Neighbours::HEARING_UPDATE,
                                     Neighbours::SOUND_MASKING_UPDATE, Neighbours::DIALOGUE_UPDATE,
                                     Neighbours::RESCUE_UPDATE,      Neighbours::INVESTIGATIONS_UPDATE,
                                     Neighbours::BIRDS_UPDATE,       Neighbours::ANIMALS_UPDATE,
                                     Neighbours::CONTAINER_REACTIONS_UPDATE};
    EXPECT_EQ(m_xRecorder.m_aeEvents, aeUpdate);

    // The registry takes the reaction over once it is added; the test does not delete it, and the
    // reset below must empty the registry.
    ZT_AIReaction* const pxReaction = new ZT_AIReaction();
    pxReaction->Set(0x10, 0, nullptr);
    ASSERT_TRUE(System::GetReactionRegistry().AddReaction(pxReaction));
    Kovo_System::Reset();
    EXPECT_EQ(System::GetReactionRegistry().GetNumReactions(), 0u) << "the level's reactions go with it";
    // Drops whatever the reset itself raised, so that the next check sees the update alone.
    m_xRecorder.m_aeEvents.clear();
    Kovo_System::Update();
    EXPECT_TRUE(m_xRecorder.m_aeEvents.empty()) << "a reset waits for the next pass again";
}

TEST_P(Kovo_Project_SystemTest, OnlyTheLastStandGoalClearsThePlayerInfosRelocationClearFlag)
{
    // Nothing here hands the two player infos to the AI system, yet both must be reached. They are
    // built differently so that neither kind can be left out.
    ZT_ServerEntity_PlayerInfo xFirst(1000, false), xSecond(0x40000100u, true);
    Kovo_System::PostLoadInitialise();
    Kovo_System::Update();
    // The update before this frame does nothing; this pass is what lets the updates in the loop
    // work.
    Frame();
    struct Case
    {
        char const* pszName;
        std::vector<unsigned int> auAssigned;
        bool bCleared;
    };
    // Goal 28 is necessary, and any one of 25, 26, 27 or 30 beside it blocks the clearing. Goal 29
    // does not block, which its own case pins down.
    Case const axCases[] = {
        {"none assigned", {}, false},         {"28 alone", {28}, true},
        {"28 with 25", {28, 25}, false},      {"28 with 26", {28, 26}, false},
        {"28 with 27", {28, 27}, false},      {"28 with 30", {28, 30}, false},
        {"28 with 29", {28, 29}, true},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.pszName);
        // Setting the requirement to false also raises the clear flag, so each case starts from
        // the same state whatever the previous one did.
        xFirst.SetRelocationRequired(false);
        xSecond.SetRelocationRequired(false);
        ASSERT_TRUE(xFirst.IsRelocationClear() && xSecond.IsRelocationClear());
        m_xRecorder.m_auAssignedGoals = rxCase.auAssigned;
        m_xRecorder.m_aeEvents.clear();
        Kovo_System::Update();
        bool const bAsked = std::find(m_xRecorder.m_aeEvents.begin(), m_xRecorder.m_aeEvents.end(),
                                      Neighbours::PLAYER_INFO_FLAG_RESET) != m_xRecorder.m_aeEvents.end();
        EXPECT_EQ(bAsked, rxCase.bCleared);
        EXPECT_EQ(xFirst.IsRelocationClear(), !rxCase.bCleared);
        EXPECT_EQ(xSecond.IsRelocationClear(), !rxCase.bCleared) << "every player info";
        EXPECT_FALSE(xFirst.IsRelocationRequired()) << "only the clear flag goes";
    }
}

TEST_P(Kovo_Project_SystemTest, TheTeamBrainsLoadAndGoWithTheAISystem)
{
    struct Teams final : ZT_Team_BrainNeighbours
    {
        // Mutable because the interface's query is const but still has to be counted.
        mutable unsigned int uAsked = 0;
        unsigned int GetNumTeams() const override
        {
            ++uAsked;
            return 0;
        }
    } xTeams;
    // Installed before the brains are created, and removed at the end because xTeams is local and
    // the global pointer must not outlive it.
    ZT_Team_BrainNeighbours::Install(&xTeams);
    ZT_Brain_Team::CreateAxisBrain(0);
    ZT_Brain_Team::CreateAlliedBrain(0);
    Kovo_System::PostLoadInitialise();
    // Two questions in total, one per side. Answering zero teams keeps the load from needing any
    // further team data.
    EXPECT_EQ(xTeams.uAsked, 2u) << "each side's brain takes its level goals";
    Kovo_System::Reset();
    EXPECT_EQ(ZT_Brain_Team::GetAxisBrain(), nullptr);
    EXPECT_EQ(ZT_Brain_Team::GetAlliedBrain(), nullptr);
    ZT_Team_BrainNeighbours::Install(nullptr);
}

// ---- Save record ---------------------------------------------------------

std::vector<unsigned int> Words(std::initializer_list<unsigned int> xWords) { return xWords; }
// Gives the bit pattern of a float so that it can sit in a list of words; 1.0f becomes 0x3F800000.
// Copying the bytes avoids reading a float through an integer pointer.
unsigned int Bits(float f)
{
    unsigned int u = 0;
    std::memcpy(&u, &f, 4);
    return u;
}

TEST_P(Kovo_Project_SystemTest, RecordRoundTripsAndOlderVersionsReadWhatTheyHold)
{
    System::RegisterMortarTrigger(2.5f, 20);
    System::ArtilleryTimer() = 7.0f;
    System::AIGrenadeTimer() = 3.0f;
    Tolva_Chunk_Memory_Stream xOut(256u);
    // With one mortar, no locks and no waypoint graph the record comes to 31 words, or 124 bytes.
    // The mortar block has a fixed size, so the active mortar does not lengthen it.
    System::WriteToChunkStream(xOut);
    // Version, masking timer, 2 sub-records, vision (version, no targets),
    // the lock space (version, no locks, last identifier), mortars (1 + 10),
    // 4 sub-records, waypoint count (no graph: 0), dialogue, two timers, the
    // container reactions (version, no entries), rescue.
    EXPECT_EQ(xOut.GetPosition(), 4u * (2 + 2 + 2 + 3 + 11 + 4 + 1 + 1 + 2 + 2 + 1));
    Kovo_System::Reset();
    EXPECT_EQ(System::GetNumMortarsActive(), 0u);
    // The timers are zeroed by hand so that the 7 and 3 checked below can only have come from the
    // record.
    System::ArtilleryTimer() = 0.0f;
    System::AIGrenadeTimer() = 0.0f;
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(System::ReadFromChunkStream(xIn));
    // Matching positions show that the reader consumed what the writer produced, with no words
    // left over.
    EXPECT_EQ(xIn.GetPosition(), xOut.GetPosition());
    EXPECT_EQ(System::GetNumMortarsActive(), 1u);
    EXPECT_EQ(System::GetMortarGuid(0), 20u);
    EXPECT_FLOAT_EQ(System::ArtilleryTimer(), 7.0f);
    EXPECT_FLOAT_EQ(System::AIGrenadeTimer(), 3.0f);

    // Older versions, word by word (sub-records are 0x100 + their number; the
    // lock space's word reads as a version it passes over).
    using N = Neighbours;
    auto const Sub = [](N::Record e) { return 0x100u + e; };
    // What follows the version word in each old record: the masking timer, two sub-records, the
    // vision part's version and target count, then the lock space's word.
    std::vector<unsigned int> const auHead = {Bits(60.0f), Sub(N::RECORD_HEARING), Sub(N::RECORD_INVESTIGATIONS),
                                              26, 0, Sub(N::RECORD_LOCKSPACE)};
    // A count and five pairs of timer and guid: 11 words are present even when no mortar is
    // active.
    std::vector<unsigned int> const auMortars = {0, 0, 999, 0, 999, 0, 999, 0, 999, 0, 999};
    std::vector<unsigned int> const auTeams = {Sub(N::RECORD_AXIS_TEAM), Sub(N::RECORD_ALLIED_TEAM), Sub(N::RECORD_BIRDS)};
    struct Case
    {
        unsigned int uVersion;
        std::vector<unsigned int> auBody;
        std::vector<N::Record> aeRead;   // after the first two
        float fArtillery;
    };
    // Joins the parts end to end, so that each case below reads as the layout of its version.
    auto const Join = [](std::initializer_list<std::vector<unsigned int>> xParts) {
        std::vector<unsigned int> au;
        for (auto const& rx : xParts)
            au.insert(au.end(), rx.begin(), rx.end());
        return au;
    };
    // The expected artillery value of 5 is the one preset before each read, so it means the record
    // left the timer alone. Only version 11 here carries its own, 4. In version 5 the words 2, 1,
    // 2, 3, 4 are a count of two and then two entries of two words.
    Case const axCases[] = {
        // v1: a discarded word, no mortars.
        {1, Join({auHead, {77}, auTeams, {Sub(N::RECORD_DIALOGUE)}}),
         {N::RECORD_AXIS_TEAM, N::RECORD_ALLIED_TEAM, N::RECORD_BIRDS, N::RECORD_DIALOGUE}, 5.0f},
        // v5: mortars, then two skipped entries of two words.
        {5, Join({auHead, auMortars, {2, 1, 2, 3, 4}, auTeams, {Sub(N::RECORD_DIALOGUE)}}),
         {N::RECORD_AXIS_TEAM, N::RECORD_ALLIED_TEAM, N::RECORD_BIRDS, N::RECORD_DIALOGUE}, 5.0f},
        // v7: no waypoint weights, no artillery timer.
        {7, Join({auHead, auMortars, auTeams, {Sub(N::RECORD_DIALOGUE)}}),
         {N::RECORD_AXIS_TEAM, N::RECORD_ALLIED_TEAM, N::RECORD_BIRDS, N::RECORD_DIALOGUE}, 5.0f},
        // v8: waypoint weights but no animals.
        {8, Join({auHead, auMortars, auTeams, {0}, {Sub(N::RECORD_DIALOGUE)}}),
         {N::RECORD_AXIS_TEAM, N::RECORD_ALLIED_TEAM, N::RECORD_BIRDS, N::RECORD_DIALOGUE}, 5.0f},
        // v11: artillery, no grenade timer, the container reactions (version
        // 0, no entries), rescue.
        {11, Join({auHead, auMortars, auTeams, {0}, {Sub(N::RECORD_DIALOGUE), Bits(4.0f), 0, 0, Sub(N::RECORD_RESCUE)}}),
         {N::RECORD_AXIS_TEAM, N::RECORD_ALLIED_TEAM, N::RECORD_BIRDS, N::RECORD_DIALOGUE, N::RECORD_RESCUE}, 4.0f},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uVersion);
        std::vector<unsigned int> auRecord = {rxCase.uVersion};
        auRecord.insert(auRecord.end(), rxCase.auBody.begin(), rxCase.auBody.end());
        m_xRecorder.m_aeRead.clear();
        System::ArtilleryTimer() = 5.0f;
        Tolva_Chunk_Memory_Stream xOld(auRecord.data(), static_cast<unsigned int>(auRecord.size() * 4));
        ASSERT_TRUE(System::ReadFromChunkStream(xOld));
        // Version 1 makes 1 + 6 + 1 + 3 + 1 = 12 words, so the position must be 48. A field read
        // under the wrong version would shift it or end in a failed sub-record.
        EXPECT_EQ(xOld.GetPosition(), auRecord.size() * 4) << "read to its end and no further";
        // Guards the begin() + 2 below, which skips the hearing and investigations records common
        // to these versions.
        ASSERT_GE(m_xRecorder.m_aeRead.size(), 2u);
        EXPECT_EQ(std::vector<N::Record>(m_xRecorder.m_aeRead.begin() + 2, m_xRecorder.m_aeRead.end()), rxCase.aeRead);
        EXPECT_FLOAT_EQ(System::ArtilleryTimer(), rxCase.fArtillery);
    }
}

TEST_P(Kovo_Project_SystemTest, DamagedRecordsAreRefusedAndNewerOnesSkipped)
{
    std::vector<unsigned int> const auHead = {Bits(1.0f), 0x100, 0x101, 26, 0, 0x102};
    struct Case
    {
        char const* szWhat;
        std::vector<unsigned int> auRecord;
        bool bOk;
    };
    // Puts a version before the common head and the case's own words after it, so the tail starts
    // at word 7 with the mortar count.
    auto const With = [&](unsigned int uVersion, std::initializer_list<unsigned int> xTail) {
        std::vector<unsigned int> au = {uVersion};
        au.insert(au.end(), auHead.begin(), auHead.end());
        au.insert(au.end(), xTail);
        return au;
    };
    // The skipped count of 0x40000000 is chosen to overflow: at 8 bytes an entry the size is
    // 0x200000000, which is 0 in 32 bits and would seem to fit. The count has to be checked
    // against the bytes left without such a product.
    Case const axCases[] = {
        {"newer: skipped after its version", {14, 1, 2, 3}, true},
        {"empty", {}, false},
        {"cut inside the sub-records", {13, Bits(1.0f), 0x100}, false},
        {"too many mortars", With(13, {6, 0, 999, 0, 999, 0, 999, 0, 999, 0, 999}), false},
        {"a skipped count past the bytes left", With(5, {0, 0, 999, 0, 999, 0, 999, 0, 999, 0, 999, 0x40000000u, 1}),
         false},
        {"a waypoint count past the bytes left", With(13, {0, 0, 999, 0, 999, 0, 999, 0, 999, 0, 999, 0x103, 0x104, 0x105,
                                                          0x106, 0x10000u}),
         false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        // Makes sure there is an active mortar that a refused record could wrongly wipe out.
        // Repeated calls stop adding once the five slots are full.
        System::RegisterMortarTrigger(1.0f, 50);
        unsigned int const uMortars = System::GetNumMortarsActive();
        Tolva_Chunk_Memory_Stream xIn(rxCase.auRecord.data(), static_cast<unsigned int>(rxCase.auRecord.size() * 4));
        EXPECT_EQ(System::ReadFromChunkStream(xIn), rxCase.bOk);
        // Word 7 is the mortar count, and 6 picks out the one case with more mortars than slots.
        // The bad count must be noticed before any slot is written.
        if (rxCase.auRecord.size() > 7 && rxCase.auRecord[7] == 6)
        {
            EXPECT_EQ(System::GetNumMortarsActive(), uMortars) << "the refused mortars change nothing";
        }
    }
}
} // namespace kovo_project_system_test

namespace kovo_project_system_test
{
// The level's navigation: a 3 x 2 grid with cover on waypoints 1 and 4 (and
// a cover point on no waypoint).
TEST_P(Kovo_Project_SystemTest, CoverBitsWeightsAndLineOfFirePositionsFollowTheWaypoints)
{
    Tolva_AI_Navigation_System::Initialise();
    // Six waypoints, numbered 0 to 5 in rows of three, spaced 2 apart.
    Tolva_TestWaypointGrid::Build(3, 2, 2.0f);
    std::vector<std::unique_ptr<Tolva_ServerNode_Coverpoint>> axCover;
    for (unsigned int const uWaypoint : {1u, 4u, 0xFFFFu})
    {
        // The size is read before the new point is added, so the guids are 5545, 5546 and 5547.
        axCover.push_back(std::make_unique<Tolva_ServerNode_Coverpoint>(Tolva_ServerNode_Coverpoint::kusClassID,
                                                                       5545u + static_cast<unsigned int>(axCover.size())));
        // The waypoint is stored in the upper bits of the flags, and 0xFFFF stands for no
        // waypoint. The cover points must exist before the post-load step that gathers them.
        axCover.back()->SetFlags(uWaypoint << Tolva_ServerNode_Coverpoint::kuFlagWaypointShift);
    }
    Kovo_System::PostLoadInitialise();
    // Runs to 6, one past the last waypoint, which must answer false and not read beyond the bits.
    for (unsigned int u = 0; u < 7; ++u)
        EXPECT_EQ(System::WaypointHasCover(u), u == 1 || u == 4) << u;

    Tolva_Vector_3 xLOF;
    ASSERT_TRUE(Tolva_AI_LOFData::s_pfnLOFPositionForWaypoint(4, xLOF));
    // Waypoint 4 is column 1 of row 1, so x is 1 * 2.0. Up is negative y, hence the -1.5 below.
    EXPECT_FLOAT_EQ(xLOF.x, 2.0f);
    EXPECT_FLOAT_EQ(xLOF.y, -1.5f) << "1.5 m up";
    EXPECT_FALSE(Tolva_AI_LOFData::s_pfnLOFPositionForWaypoint(6, xLOF));

    // Weights saved for this graph come back; for another graph they are skipped.
    Tolva_AI_Navigation_System::AddWaypointWeight(2, 9);
    Tolva_Chunk_Memory_Stream xOut(256u);
    System::WriteToChunkStream(xOut);
    // Clears the live weight, so that the 9 checked after reading can only come from the record.
    Tolva_AI_Navigation_System::ResetWaypointWeight(2);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(System::ReadFromChunkStream(xIn));
    EXPECT_EQ(Tolva_AI_Navigation_System::GetWaypointWeight(2), 9u);
    // The new graph has four waypoints against six in the record. Waypoint 2 exists in both, so a
    // reader that ignored the difference would disturb the weight of 4 set next.
    Tolva_TestWaypointGrid::Build(2, 2, 2.0f);
    Tolva_AI_Navigation_System::AddWaypointWeight(2, 4);
    Tolva_Chunk_Memory_Stream xOther(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(System::ReadFromChunkStream(xOther));
    // The weights are ignored but still have to be stepped over, or the parts after them would be
    // read from the wrong place.
    EXPECT_EQ(xOther.GetPosition(), xOut.GetPosition()) << "the six stored weights skipped";
    EXPECT_EQ(Tolva_AI_Navigation_System::GetWaypointWeight(2), 4u);

    Kovo_System::Reset();
    EXPECT_FALSE(System::WaypointHasCover(1)) << "a reset frees the bits";
    // The cover points go before the navigation system shuts down, the reverse of the order in
    // which they were made.
    axCover.clear();
    Tolva_AI_Navigation_System::Shutdown();
}
} // namespace kovo_project_system_test
