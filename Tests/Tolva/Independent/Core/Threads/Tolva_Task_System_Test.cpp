#include "StandIn/Foundation/NS_AutoreleasePool.h"
#include "Tolva/Independent/Core/Threads/Tolva_CpuPause.h"
#include "Tolva/Independent/Core/Threads/Tolva_PriorityPipe.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Core/Threads/Tolva_Thread_System.h"
#include "Tolva/Independent/Core/Tolva_CommandLine.h"
#include "Tolva/Independent/Core/Tolva_Core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tolva_task_system_test
{

// Waits (yielding) until the condition holds. Tests wait on state, never on time.
template <typename Condition>
void WaitUntil(Condition xCondition)
{
    while (!xCondition())
        Tolva_Thread_System::Platform_YieldCurrentThread();
}

// Counts its callbacks and submissions.
class CountingTask : public Tolva_Task
{
public:
    explicit CountingTask(int iRequested = -1) { SetRequestedInstances(iRequested); }
    ~CountingTask() override { YieldUntilTaskFinished(true); }
    void DoTaskCallback() override { m_iCalls.fetch_add(1); }
    void OnSubmissionCallback() override { m_iSubmissions.fetch_add(1); }
    // Where the last submission's first entry went (a worker's queue, a
    // submitter queue, or none).
    unsigned FirstEntrySlot() const { return m_uFirstEntrySlot.load(); }
    bool WentToASubmitterQueue() const { return FirstEntrySlot() >= PriorityPipe::kSubmitterSlot; }

    std::atomic<int> m_iCalls{0};
    std::atomic<int> m_iSubmissions{0};
};

// Holds the worker that runs it until its gate opens.
class BlockingTask : public Tolva_Task
{
public:
    BlockingTask() { SetRequestedInstances(1); }
    ~BlockingTask() override
    {
        Open();
        YieldUntilTaskFinished(true);
    }
    void DoTaskCallback() override
    {
        m_iStarted.fetch_add(1);
        WaitUntil([this] { return m_bGateOpen.load() || (m_bOpenAtShutdown && Tolva_Task_System::IsTerminating()); });
    }
    void OnSubmissionCallback() override { m_iSubmissions.fetch_add(1); }
    void Open() { m_bGateOpen.store(true); }

    std::atomic<bool> m_bGateOpen{false};
    std::atomic<int> m_iStarted{0};
    std::atomic<int> m_iSubmissions{0};
    bool m_bOpenAtShutdown = false;   // set before submitting
};

// Appends its name to a shared log when it runs.
class LoggingTask : public Tolva_Task
{
public:
    LoggingTask(char const* szName, std::vector<std::string>* pxLog, std::mutex* pxMutex)
        : m_szName(szName), m_pxLog(pxLog), m_pxMutex(pxMutex)
    {
        SetRequestedInstances(1);
    }
    ~LoggingTask() override { YieldUntilTaskFinished(true); }
    void DoTaskCallback() override
    {
        std::lock_guard<std::mutex> xLock(*m_pxMutex);
        m_pxLog->push_back(m_szName);
    }
    void OnSubmissionCallback() override {}

private:
    char const* m_szName;
    std::vector<std::string>* m_pxLog;
    std::mutex* m_pxMutex;
};

class Tolva_Task_SystemTest : public ::testing::Test
{
protected:
    void StartPool(unsigned uWorkers)
    {
        Tolva_Task_System::InitialiseForHardwareThreads(uWorkers + 1);
        ASSERT_EQ(Tolva_Task_System::GetNumberOfWorkerThreads(), uWorkers);
    }
    // Occupies every normal worker until the returned tasks are opened (or,
    // with bOpenAtShutdown, until the pool shuts down).
    void BlockWorkers(std::vector<BlockingTask*>& axBlockers, unsigned uWorkers, bool bOpenAtShutdown = false)
    {
        for (unsigned i = 0; i < uWorkers; ++i)
        {
            axBlockers.push_back(new BlockingTask);
            axBlockers.back()->m_bOpenAtShutdown = bOpenAtShutdown;
            Tolva_Task_System::SubmitTask(axBlockers.back());
        }
        for (BlockingTask* pxBlocker : axBlockers)
            WaitUntil([pxBlocker] { return pxBlocker->m_iStarted.load() == 1; });
    }
    static void ReleaseWorkers(std::vector<BlockingTask*>& axBlockers)
    {
        for (BlockingTask* pxBlocker : axBlockers)
            delete pxBlocker;
        axBlockers.clear();
    }
    void TearDown() override
    {
        Tolva_Task_System::Shutdown();
        Tolva_CommandLine::Shutdown();
        Tolva_Task_System::Test_Reset();
        // Some cases record this thread as the main one; the tests after
        // them start with none recorded (every thread's console lines then
        // print at once).
        Tolva_Core::Platform_ForgetMainThread();
    }
};

std::atomic<int> g_iFunctionRuns{0};
std::atomic<Tolva_ThreadID> g_xFunctionThread{0};
void CountRun()
{
    g_iFunctionRuns.fetch_add(1);
    g_xFunctionThread.store(Tolva_Thread_System::Platform_GetCurrentThreadID());
}

TEST_F(Tolva_Task_SystemTest, FunctionTaskRunsOncePerSubmissionOnAWorker)
{
    StartPool(3);
    g_iFunctionRuns = 0;
    Tolva_Task_Function xTask(66, &CountRun);
    xTask.SetRequestedInstances(4);   // several instances still run the function once
    xTask.YieldUntilTaskFinished(true);   // never submitted: returns at once
    EXPECT_EQ(g_iFunctionRuns.load(), 0);

    Tolva_Task_System::SubmitTask(&xTask);
    xTask.YieldUntilTaskFinished(false);
    EXPECT_EQ(g_iFunctionRuns.load(), 1);
    EXPECT_NE(g_xFunctionThread.load(), Tolva_Thread_System::Platform_GetCurrentThreadID());
    EXPECT_TRUE(xTask.HasFinished());
    xTask.YieldUntilTaskFinished(true);   // already waited: returns at once

    Tolva_Task_System::SubmitTask(&xTask);   // a completed task runs again
    xTask.YieldUntilTaskFinished(true);
    EXPECT_EQ(g_iFunctionRuns.load(), 2);
}

TEST_F(Tolva_Task_SystemTest, InstancesAreClampedToOneToWorkersPlusOne)
{
    StartPool(3);
    struct Case
    {
        int iRequested;
        int iExpected;
    };
    for (Case xCase : {Case{-1, 4}, Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{4, 4}, Case{10, 4}})
    {
        CountingTask xTask(xCase.iRequested);
        Tolva_Task_System::SubmitTask(&xTask);
        xTask.YieldUntilTaskFinished(true);
        EXPECT_EQ(xTask.m_iCalls.load(), xCase.iExpected) << "requested " << xCase.iRequested;
        EXPECT_FALSE(xTask.IsRunning());
    }
}

TEST_F(Tolva_Task_SystemTest, ArrayTaskHandsOutEveryBatchExactlyOnce)
{
    StartPool(3);
    struct Log
    {
        std::mutex xMutex;
        std::vector<std::pair<unsigned, unsigned>> axBatches;
    } xLog;
    auto pfnRecord = [](unsigned uStart, unsigned uCount, unsigned uTotal, void* pUser) {
        Log* pxLog = static_cast<Log*>(pUser);
        EXPECT_EQ(uTotal, 10u);
        std::lock_guard<std::mutex> xLock(pxLog->xMutex);
        pxLog->axBatches.emplace_back(uStart, uCount);
    };
    Tolva_Task_Array xTask(0, 10, 4, pfnRecord, &xLog);
    for (int iRound = 0; iRound < 3; ++iRound)
    {
        xLog.axBatches.clear();
        Tolva_Task_System::SubmitTask(&xTask);
        xTask.YieldUntilTaskFinished(true);
        std::sort(xLog.axBatches.begin(), xLog.axBatches.end());
        EXPECT_EQ(xLog.axBatches, (std::vector<std::pair<unsigned, unsigned>>{{0, 4}, {4, 4}, {8, 2}}));
        EXPECT_EQ(xTask.GetCurrentIndex(), 10u);
    }

    // Total 0: nothing is called and the task finishes at once.
    xLog.axBatches.clear();
    xTask.SetTotal(0);
    Tolva_Task_System::SubmitTask(&xTask);
    xTask.YieldUntilTaskFinished(true);
    EXPECT_TRUE(xLog.axBatches.empty());
    EXPECT_TRUE(xTask.HasFinished());

    // Many small batches over many items: every item exactly once.
    std::vector<std::atomic<int>> aiHits(100000);
    auto pfnHit = [](unsigned uStart, unsigned uCount, unsigned, void* pUser) {
        auto* piHits = static_cast<std::atomic<int>*>(pUser);
        for (unsigned i = uStart; i < uStart + uCount; ++i)
            piHits[i].fetch_add(1, std::memory_order_relaxed);
    };
    Tolva_Task_Array xBig(0, 100000, 7, pfnHit, aiHits.data());
    Tolva_Task_System::SubmitTask(&xBig);
    xBig.YieldUntilTaskFinished(true);
    EXPECT_TRUE(std::all_of(aiHits.begin(), aiHits.end(), [](std::atomic<int> const& i) { return i.load() == 1; }));

    // Instances claim runs of batches: at the top of the unsigned range the
    // runs still end at the last batch, and every batch keeps its own bounds.
    Log xTop;
    auto pfnTop = [](unsigned uStart, unsigned uCount, unsigned, void* pUser) {
        Log* pxLog = static_cast<Log*>(pUser);
        std::lock_guard<std::mutex> xLock(pxLog->xMutex);
        pxLog->axBatches.emplace_back(uStart, uCount);
    };
    Tolva_Task_Array xTopTask(0, 0xFFFFFFFFu, 0x01000000u, pfnTop, &xTop);
    Tolva_Task_System::SubmitTask(&xTopTask);
    xTopTask.YieldUntilTaskFinished(true);
    std::sort(xTop.axBatches.begin(), xTop.axBatches.end());
    ASSERT_EQ(xTop.axBatches.size(), 256u);
    for (unsigned i = 0; i < 256; ++i)
        EXPECT_EQ(xTop.axBatches[i], std::make_pair(i * 0x01000000u, i < 255 ? 0x01000000u : 0x00FFFFFFu)) << i;
    EXPECT_EQ(xTopTask.GetCurrentIndex(), 0xFFFFFFFFu);
}

// Every batch exactly once, over pools narrower and wider than the lanes a
// run splits into, with fewer batches than instances, and with and without
// the waiting thread taking part.
TEST_F(Tolva_Task_SystemTest, ArrayLanesHandOutEveryBatchOnceWhateverTheWidth)
{
    struct Case
    {
        unsigned uWorkers, uTotal, uBatch;
    };
    // Three workers run four instances: no items, one, one fewer than the
    // instances, as many, one more (in batches of one and of two), then
    // wider pools and longer runs.
    Case const axCases[] = {
        {3, 0, 1},    {3, 1, 1},    {3, 3, 1},     {3, 4, 1},   {3, 5, 1},
        {3, 3, 2},    {3, 4, 2},    {3, 5, 2},     {2, 1, 1},   {3, 2, 1},
        {3, 64, 1},   {5, 1000, 3}, {3, 1u << 17, 1}, {Tolva_Task_Array::kMaxLanes + 3, 100000, 7},
    };
    auto pfnHit = [](unsigned uStart, unsigned uCount, unsigned uTotal, void* pUser) {
        auto* piHits = static_cast<std::atomic<int>*>(pUser);
        EXPECT_LE(uStart + uCount, uTotal);
        for (unsigned i = uStart; i < uStart + uCount; ++i)
            piHits[i].fetch_add(1, std::memory_order_relaxed);
    };
    for (Case const& xCase : axCases)
    {
        StartPool(xCase.uWorkers);
        std::vector<std::atomic<int>> aiHits(xCase.uTotal);
        Tolva_Task_Array xTask(0, xCase.uTotal, xCase.uBatch, pfnHit, aiHits.data());
        // The last four rounds start each instance in its thread's lane.
        for (int iRound = 1; iRound <= 8; ++iRound)
        {
            xTask.SetLanesByThread(iRound > 4);
            Tolva_Task_System::SubmitTask(&xTask);
            xTask.YieldUntilTaskFinished(iRound % 2 == 0);
            EXPECT_TRUE(xTask.HasFinished()) << xCase.uWorkers << " workers, round " << iRound;
            EXPECT_EQ(xTask.GetCurrentIndex(), xCase.uTotal);
            EXPECT_TRUE(std::all_of(aiHits.begin(), aiHits.end(),
                                    [iRound](std::atomic<int> const& i) { return i.load() == iRound; }))
                << xCase.uWorkers << " workers, " << xCase.uTotal << " items, round " << iRound;
        }
        Tolva_Task_System::Shutdown();
        Tolva_Task_System::Test_Reset();
    }
}

// Workers and waiters look on before they sleep only while the pool's
// threads (its workers and one waiting thread) each have a processor of the
// process's own; a pool with more, and one shut down, sleeps after a few µs.
// Either way every batch of a run is handed out once.
TEST_F(Tolva_Task_SystemTest, LongLooksOnlyWhereEveryThreadOfThePoolHasAProcessor)
{
    unsigned const uProcessors = Tolva_Thread_System::Platform_GetNumHardwareThreads();
    ASSERT_GE(uProcessors, 1u);
    struct Case
    {
        unsigned uWorkers;
        bool bLongLooks;
    };
    Case const axCases[] = {{uProcessors - 1, true}, {uProcessors, false}, {uProcessors + 3, false}};
    for (Case const& xCase : axCases)
    {
        if (xCase.uWorkers == 0)
            continue;   // a one-processor process has no pool that fits it
        StartPool(xCase.uWorkers);
        EXPECT_EQ(Tolva_Task_System::AreLongLooksWorthwhile(), xCase.bLongLooks) << xCase.uWorkers << " workers";
        std::vector<std::atomic<int>> aiHits(5000);
        auto pfnHit = [](unsigned uStart, unsigned uCount, unsigned, void* pUser) {
            auto* piHits = static_cast<std::atomic<int>*>(pUser);
            for (unsigned i = uStart; i < uStart + uCount; ++i)
                piHits[i].fetch_add(1, std::memory_order_relaxed);
        };
        Tolva_Task_Array xTask(0, static_cast<unsigned>(aiHits.size()), 3, pfnHit, aiHits.data());
        for (int iRound = 1; iRound <= 2; ++iRound)
        {
            Tolva_Task_System::SubmitTask(&xTask);
            xTask.YieldUntilTaskFinished(iRound == 1);
        }
        EXPECT_TRUE(std::all_of(aiHits.begin(), aiHits.end(), [](std::atomic<int> const& i) { return i.load() == 2; }))
            << xCase.uWorkers << " workers";
        Tolva_Task_System::Shutdown();
        EXPECT_FALSE(Tolva_Task_System::AreLongLooksWorthwhile());
        Tolva_Task_System::Test_Reset();
    }
}

// An instance stuck in its first batch holds back only that batch (a first
// claim is a single batch; a quarter of its lane on a machine with fewer
// processors than the pool has threads): the others take the rest of its
// lane, and the lane of an instance no worker gets to.
TEST_F(Tolva_Task_SystemTest, ArrayLaneOfAStuckInstanceIsTakenByTheOthers)
{
    constexpr unsigned kWorkers = 3;
    constexpr unsigned kBatches = 64;   // lanes of 16 batches over 4 instances
    StartPool(kWorkers);
    struct Progress
    {
        std::atomic<unsigned> uRun{0};
        std::atomic<bool> bStuckDone{false};
        unsigned uHeld = 1;
    } xProgress;
    if (!Tolva_Task_System::AreLongLooksWorthwhile())
        xProgress.uHeld = kBatches / (kWorkers + 1) / 4;
    auto pfnBatch = [](unsigned uStart, unsigned, unsigned, void* pUser) {
        Progress* pxProgress = static_cast<Progress*>(pUser);
        if (uStart == 0)
        {
            // Every batch but those of this claim runs elsewhere meanwhile.
            WaitUntil([pxProgress] { return pxProgress->uRun.load() == kBatches - pxProgress->uHeld; });
            pxProgress->bStuckDone.store(true);
        }
        pxProgress->uRun.fetch_add(1);
    };
    Tolva_Task_Array xTask(0, kBatches, 1, pfnBatch, &xProgress);
    Tolva_Task_System::SubmitTask(&xTask);
    xTask.YieldUntilTaskFinished(false);   // three workers run four instances
    EXPECT_TRUE(xProgress.bStuckDone.load());
    EXPECT_EQ(xProgress.uRun.load(), kBatches);
}

// Array runs nest: each batch of an outer run submits an inner run of its
// own and waits for it (running what no worker has claimed itself). Every
// inner item runs once per round, and what the runs work out (each item's
// value, and a total added up in batch order from per-batch partial sums) is
// the same to the bit with no worker, one, three and seven.
TEST_F(Tolva_Task_SystemTest, NestedArrayRunsCoverEveryItemOnceAndGiveTheSameBitsOnAnyWorkerCount)
{
    constexpr unsigned kOuter = 24;   // outer items, in batches of one
    constexpr unsigned kInner = 1000; // inner items of each outer item
    constexpr unsigned kInnerBatch = 7;
    constexpr unsigned kInnerBatches = (kInner + kInnerBatch - 1) / kInnerBatch;
    constexpr int kRounds = 3;
    struct Nest;
    struct InnerUser
    {
        Nest* pxNest;
        unsigned uOuter;
    };
    struct Nest
    {
        std::vector<std::atomic<int>> aiHits = std::vector<std::atomic<int>>(kOuter * kInner);
        std::vector<float> afValues = std::vector<float>(kOuter * kInner);
        std::vector<float> afPartials = std::vector<float>(kOuter * kInnerBatches);
        std::vector<InnerUser> axInnerUsers;
        std::vector<std::unique_ptr<Tolva_Task_Array>> axInner;
    };
    auto pfnInner = [](unsigned uStart, unsigned uCount, unsigned, void* pUser) {
        InnerUser const* pxUser = static_cast<InnerUser const*>(pUser);
        Nest* pxNest = pxUser->pxNest;
        float fPartial = 0.0f;
        for (unsigned i = uStart; i < uStart + uCount; ++i)
        {
            unsigned const uItem = pxUser->uOuter * kInner + i;
            pxNest->aiHits[uItem].fetch_add(1, std::memory_order_relaxed);
            float const fValue = static_cast<float>(uItem % 97) * 0.37f + 1.0f / (1.0f + static_cast<float>(uItem));
            pxNest->afValues[uItem] = fValue;
            fPartial += fValue;
        }
        pxNest->afPartials[pxUser->uOuter * kInnerBatches + uStart / kInnerBatch] = fPartial;
    };
    auto pfnOuter = [](unsigned uStart, unsigned uCount, unsigned, void* pUser) {
        Nest* pxNest = static_cast<Nest*>(pUser);
        for (unsigned uOuter = uStart; uOuter < uStart + uCount; ++uOuter)
        {
            Tolva_Task_System::SubmitTask(pxNest->axInner[uOuter].get());
            pxNest->axInner[uOuter]->YieldUntilTaskFinished(true);
        }
    };
    std::vector<uint32_t> auReferenceBits;
    for (unsigned uWorkers : {0u, 1u, 3u, 7u})
    {
        StartPool(uWorkers);
        {
            Nest xNest;
            for (unsigned uOuter = 0; uOuter < kOuter; ++uOuter)
                xNest.axInnerUsers.push_back({&xNest, uOuter});
            for (unsigned uOuter = 0; uOuter < kOuter; ++uOuter)
                xNest.axInner.push_back(
                    std::make_unique<Tolva_Task_Array>(0, kInner, kInnerBatch, pfnInner, &xNest.axInnerUsers[uOuter]));
            Tolva_Task_Array xOuter(0, kOuter, 1, pfnOuter, &xNest);
            for (int iRound = 1; iRound <= kRounds; ++iRound)
            {
                Tolva_Task_System::SubmitTask(&xOuter);
                xOuter.YieldUntilTaskFinished(iRound != 2);
                ASSERT_TRUE(std::all_of(xNest.aiHits.begin(), xNest.aiHits.end(),
                                        [iRound](std::atomic<int> const& i) { return i.load() == iRound; }))
                    << uWorkers << " workers, round " << iRound;
                float fTotal = 0.0f;
                for (float const fPartial : xNest.afPartials)
                    fTotal += fPartial;
                std::vector<uint32_t> auBits(xNest.afValues.size() + 1);
                std::memcpy(auBits.data(), xNest.afValues.data(), xNest.afValues.size() * sizeof(float));
                std::memcpy(&auBits.back(), &fTotal, sizeof fTotal);
                if (auReferenceBits.empty())
                    auReferenceBits = auBits;
                EXPECT_EQ(auBits, auReferenceBits) << uWorkers << " workers, round " << iRound;
            }
        }
        Tolva_Task_System::Shutdown();
        Tolva_Task_System::Test_Reset();
    }
}

TEST_F(Tolva_Task_SystemTest, FollowUpIsSubmittedOncePerCompletionAfterTheLastInstance)
{
    StartPool(3);
    class AfterTask : public CountingTask
    {
    public:
        explicit AfterTask(CountingTask* pxFirst) : CountingTask(1), m_pxFirst(pxFirst) {}
        void DoTaskCallback() override
        {
            m_iFirstCallsSeen.store(m_pxFirst->m_iCalls.load());
            CountingTask::DoTaskCallback();
        }
        // Runs on the thread that submits this task, inside the first's
        // completion: the first must still read as running and must not have
        // signalled yet (a signal taken here is given back at once).
        void OnSubmissionCallback() override
        {
            if (!m_pxFirst->IsRunning())
                m_iSubmittedAfterFirstStopped.fetch_add(1);
            if (m_pxFirst->GetFinishedSemaphore().Platform_TryWait())
            {
                m_iSubmittedAfterFirstSignalled.fetch_add(1);
                m_pxFirst->GetFinishedSemaphore().Platform_Signal();
            }
            CountingTask::OnSubmissionCallback();
        }
        CountingTask* m_pxFirst;
        std::atomic<int> m_iFirstCallsSeen{-1};
        std::atomic<int> m_iSubmittedAfterFirstStopped{0};
        std::atomic<int> m_iSubmittedAfterFirstSignalled{0};
    };
    CountingTask xFirst(-1);
    AfterTask xSecond(&xFirst);
    xFirst.SetFollowUpTask(&xSecond);
    for (int iRound = 1; iRound <= 5; ++iRound)
    {
        Tolva_Task_System::SubmitTask(&xFirst);
        xFirst.YieldUntilTaskFinished(true);
        xSecond.YieldUntilTaskFinished(false);
        EXPECT_EQ(xSecond.m_iSubmissions.load(), iRound);
        EXPECT_EQ(xSecond.m_iCalls.load(), iRound);
        EXPECT_EQ(xSecond.m_iFirstCallsSeen.load(), 4 * iRound);   // every instance of the first had completed
    }
    EXPECT_EQ(xSecond.m_iSubmittedAfterFirstStopped.load(), 0);
    EXPECT_EQ(xSecond.m_iSubmittedAfterFirstSignalled.load(), 0);
}

TEST_F(Tolva_Task_SystemTest, RunningTaskIsNotSubmittedAgainAndCountedSubmissionWaitsForItsProducers)
{
    StartPool(2);
    {
        BlockingTask xTask;
        Tolva_Task_System::SubmitTask(&xTask);
        WaitUntil([&] { return xTask.m_iStarted.load() == 1; });
        Tolva_Task_System::SubmitTask(&xTask);   // still running: ignored
        EXPECT_EQ(xTask.m_iSubmissions.load(), 1);
        xTask.Open();
        xTask.YieldUntilTaskFinished(true);
        Tolva_Task_System::SubmitTask(&xTask);
        xTask.YieldUntilTaskFinished(true);
        EXPECT_EQ(xTask.m_iSubmissions.load(), 2);
        EXPECT_EQ(xTask.m_iStarted.load(), 2);
    }

    CountingTask xCounted(1);
    xCounted.SetCountedSubmission(1);
    Tolva_Task_System::SubmitTask(&xCounted);   // first producer: not yet due
    EXPECT_EQ(xCounted.m_iSubmissions.load(), 0);
    xCounted.YieldUntilTaskFinished(true);      // nothing submitted: returns at once
    Tolva_Task_System::SubmitTask(&xCounted);   // second producer: runs
    xCounted.YieldUntilTaskFinished(true);
    EXPECT_EQ(xCounted.m_iSubmissions.load(), 1);
    EXPECT_EQ(xCounted.m_iCalls.load(), 1);
}

TEST_F(Tolva_Task_SystemTest, WorkersTakeHighPriorityEntriesFirst)
{
    StartPool(2);
    std::vector<BlockingTask*> axBlockers;
    BlockWorkers(axBlockers, 2);

    std::mutex xMutex;
    std::vector<std::string> axLog;
    LoggingTask xNormal("normal", &axLog, &xMutex);
    LoggingTask xHigh("high", &axLog, &xMutex);
    xNormal.SetPriority(TOLVA_TASK_PRIORITY_NORMAL);
    Tolva_Task_System::SubmitTask(&xNormal);
    Tolva_Task_System::SubmitTask(&xHigh);

    // One worker comes free; the other stays blocked, so the order is its own.
    axBlockers[0]->Open();
    xNormal.YieldUntilTaskFinished(false);
    xHigh.YieldUntilTaskFinished(false);
    EXPECT_EQ(axLog, (std::vector<std::string>{"high", "normal"}));
    ReleaseWorkers(axBlockers);
}

TEST_F(Tolva_Task_SystemTest, LowPriorityThreadsServeTheirOwnTasks)
{
    StartPool(2);
    std::vector<BlockingTask*> axBlockers;
    BlockWorkers(axBlockers, 2);   // every normal worker is busy

    g_iFunctionRuns = 0;
    Tolva_Task_Function xTask(0, &CountRun);
    xTask.SetThreadMode(TOLVA_TASK_THREADS_LOW_PRIORITY);
    Tolva_Task_System::SubmitTask(&xTask);
    xTask.YieldUntilTaskFinished(false);
    EXPECT_EQ(g_iFunctionRuns.load(), 1);
    ReleaseWorkers(axBlockers);
}

TEST_F(Tolva_Task_SystemTest, WaitingThreadRunsTheRemainingInstancesItself)
{
    StartPool(2);
    Tolva_Core::Platform_SetMainThread();
    std::vector<BlockingTask*> axBlockers;
    BlockWorkers(axBlockers, 2);

    struct Seen
    {
        std::atomic<int> iItems{0};
        std::atomic<int> iOnOtherThreads{0};
        Tolva_ThreadID xMain;
    } xSeen;
    xSeen.xMain = Tolva_Thread_System::Platform_GetCurrentThreadID();
    auto pfnWork = [](unsigned, unsigned uCount, unsigned, void* pUser) {
        Seen* pxSeen = static_cast<Seen*>(pUser);
        pxSeen->iItems.fetch_add(static_cast<int>(uCount));
        if (Tolva_Thread_System::Platform_GetCurrentThreadID() != pxSeen->xMain)
            pxSeen->iOnOtherThreads.fetch_add(1);
    };
    Tolva_Task_Array* pxTask = new Tolva_Task_Array(0, 1000, 10, pfnWork, &xSeen);
    Tolva_Task_System::SubmitTask(pxTask);
    pxTask->YieldUntilTaskFinished(true);   // workers are blocked: all of it runs here
    EXPECT_EQ(xSeen.iItems.load(), 1000);
    EXPECT_EQ(xSeen.iOnOtherThreads.load(), 0);

    // Its queue entries are still in the pipe; deleting the task now must
    // wait for the workers to drop them (the sanitizer checks the memory).
    for (BlockingTask* pxBlocker : axBlockers)
        pxBlocker->Open();
    delete pxTask;
    ReleaseWorkers(axBlockers);
}

// Instances that start in their thread's lane do not need every thread to
// come: with one worker held, and with every worker held, the lanes no
// running thread starts in are taken by the others and the waiting thread,
// and every batch runs once.
TEST_F(Tolva_Task_SystemTest, LanesByThreadFinishWhenWorkersNeverTakeTheirLanes)
{
    constexpr unsigned kWorkers = 3;
    constexpr unsigned kTotal = 400;
    auto pfnHit = [](unsigned uStart, unsigned uCount, unsigned, void* pUser) {
        auto* piHits = static_cast<std::atomic<int>*>(pUser);
        for (unsigned i = uStart; i < uStart + uCount; ++i)
            piHits[i].fetch_add(1, std::memory_order_relaxed);
    };
    for (unsigned uHeld : {1u, kWorkers})
    {
        StartPool(kWorkers);
        std::vector<BlockingTask*> axBlockers;
        BlockWorkers(axBlockers, uHeld);
        std::vector<std::atomic<int>> aiHits(kTotal);
        auto* pxTask = new Tolva_Task_Array(0, kTotal, 4, pfnHit, aiHits.data());
        pxTask->SetLanesByThread(true);
        for (int iRound = 1; iRound <= 3; ++iRound)
        {
            Tolva_Task_System::SubmitTask(pxTask);
            pxTask->YieldUntilTaskFinished(true);
            EXPECT_TRUE(pxTask->HasFinished()) << uHeld << " held, round " << iRound;
            EXPECT_TRUE(std::all_of(aiHits.begin(), aiHits.end(),
                                    [iRound](std::atomic<int> const& i) { return i.load() == iRound; }))
                << uHeld << " held, round " << iRound;
        }
        for (BlockingTask* pxBlocker : axBlockers)
            pxBlocker->Open();
        delete pxTask;
        ReleaseWorkers(axBlockers);
        Tolva_Task_System::Shutdown();
        Tolva_Task_System::Test_Reset();
    }
}

TEST_F(Tolva_Task_SystemTest, HelpingThreadsTakeOnlyWhatTheyMay)
{
    StartPool(2);
    std::vector<BlockingTask*> axBlockers;
    BlockWorkers(axBlockers, 2);

    CountingTask xWorkersOnly(1);
    xWorkersOnly.SetNoHelping(true);
    CountingTask xNormal(1);
    xNormal.SetPriority(TOLVA_TASK_PRIORITY_NORMAL);
    CountingTask xHigh(1);
    Tolva_Task_System::SubmitTask(&xWorkersOnly);
    Tolva_Task_System::SubmitTask(&xNormal);

    Tolva_Task_System::PickupHigherPriorityWork();   // only normal work queued besides the no-helping task
    EXPECT_EQ(xNormal.m_iCalls.load(), 0);
    Tolva_Task_System::PickupAnyWork();              // skips the no-helping task
    EXPECT_EQ(xNormal.m_iCalls.load(), 1);
    EXPECT_EQ(xWorkersOnly.m_iCalls.load(), 0);
    Tolva_Task_System::PickupAnyWork();              // only the no-helping task is left
    EXPECT_EQ(xWorkersOnly.m_iCalls.load(), 0);

    Tolva_Task_System::SubmitTask(&xHigh);
    Tolva_Task_System::PickupHigherPriorityWork();
    EXPECT_EQ(xHigh.m_iCalls.load(), 1);

    ReleaseWorkers(axBlockers);
    xWorkersOnly.YieldUntilTaskFinished(false);   // a worker takes it
    EXPECT_EQ(xWorkersOnly.m_iCalls.load(), 1);
}

TEST_F(Tolva_Task_SystemTest, OneOrNoWorkerRunsEverythingOnTheSubmitter)
{
    for (unsigned uHardwareThreads : {0u, 1u, 2u})
    {
        Tolva_Task_System::InitialiseForHardwareThreads(uHardwareThreads);
        EXPECT_TRUE(Tolva_Task_System::IsRunningSynchronously());
        std::mutex xMutex;
        std::vector<std::string> axLog;
        LoggingTask xFirst("first", &axLog, &xMutex);
        LoggingTask xSecond("second", &axLog, &xMutex);
        xFirst.SetFollowUpTask(&xSecond);
        Tolva_Task_System::SubmitTask(&xFirst);
        EXPECT_EQ(axLog, (std::vector<std::string>{"first", "second"}));   // done before SubmitTask returned
        xFirst.YieldUntilTaskFinished(true);
        xSecond.YieldUntilTaskFinished(true);

        CountingTask xMany(-1);
        Tolva_Task_System::SubmitTask(&xMany);
        EXPECT_EQ(xMany.m_iCalls.load(), 1);   // one callback, whatever the instance count
        Tolva_Task_System::Shutdown();
    }
    Tolva_Task_System::SubmitTask(nullptr);   // ignored
}

TEST_F(Tolva_Task_SystemTest, MaxWorkerThreadsOnlyLowersTheCount)
{
    struct Case
    {
        char const* szCommandLine;
        unsigned uExpected;
    };
    // Five hardware threads: four workers unless lowered.
    for (Case xCase : {Case{"-maxworkerthreads=2", 2}, Case{"/MAXWORKERTHREADS=2", 2}, Case{"maxworkerthreads=3", 3},
                       Case{"-maxworkerthreads=0", 4}, Case{"-maxworkerthreads=4", 4}, Case{"-maxworkerthreads=9", 4},
                       Case{"-maxworkerthreads=-2", 4}, Case{"-maxworkerthreads", 4}, Case{"", 4}})
    {
        Tolva_CommandLine::Initialise(xCase.szCommandLine);
        Tolva_Task_System::InitialiseForHardwareThreads(5);
        EXPECT_EQ(Tolva_Task_System::GetNumberOfWorkerThreads(), xCase.uExpected) << xCase.szCommandLine;
        Tolva_Task_System::Shutdown();
        Tolva_CommandLine::Shutdown();
    }
}

TEST_F(Tolva_Task_SystemTest, WorkIsBracketedByThePlatformHooks)
{
    StartPool(2);
    Tolva_Core::Platform_SetMainThread();
    static std::atomic<int> ls_iBadDepth{0};
    ls_iBadDepth = 0;
    Tolva_Task_Function xTask(0, [] {
        if (NS::AutoreleasePool::GetDepth() != 1)
            ls_iBadDepth.fetch_add(1);
    });
    // More runs than worker threads: a scope left open would show as depth 2.
    for (int i = 0; i < 20; ++i)
    {
        Tolva_Task_System::SubmitTask(&xTask);
        xTask.YieldUntilTaskFinished(false);
    }
    EXPECT_EQ(ls_iBadDepth.load(), 0);
    // The main thread opens no scope.
    Tolva_Task_System::SubmitTask(&xTask);
    unsigned const uDepthHere = NS::AutoreleasePool::GetDepth();
    xTask.YieldUntilTaskFinished(true);
    EXPECT_EQ(uDepthHere, 0u);
}

// ---------------------------------------------------------------------------
// Work stack

struct StackItem
{
    std::atomic<int> iRuns{0};
    std::atomic<bool>* pbGate = nullptr;
    std::atomic<int>* piStarted = nullptr;
};

void RunStackItem(void const* pItem)
{
    StackItem* pxItem = static_cast<StackItem*>(const_cast<void*>(pItem));
    if (pxItem->piStarted)
        pxItem->piStarted->fetch_add(1);
    if (pxItem->pbGate)
        WaitUntil([pxItem] { return pxItem->pbGate->load(); });
    pxItem->iRuns.fetch_add(1);
}

TEST_F(Tolva_Task_SystemTest, WorkStackRunsEveryItemOnceAndHoldsThePoolMeanwhile)
{
    StartPool(3);
    std::vector<StackItem> axItems(500);
    {
        Tolva_Task_Stack xStack(0, 16, &RunStackItem);
        EXPECT_TRUE(Tolva_Task_System::IsRunningSynchronously());
        EXPECT_EQ(xStack.GetMaxStackSize(), 16u);

        // Other submissions run on their submitter while the stack exists.
        g_iFunctionRuns = 0;
        Tolva_Task_Function xTask(0, &CountRun);
        Tolva_Task_System::SubmitTask(&xTask);
        EXPECT_EQ(g_iFunctionRuns.load(), 1);
        EXPECT_EQ(g_xFunctionThread.load(), Tolva_Thread_System::Platform_GetCurrentThreadID());

        for (size_t i = 0; i < axItems.size(); ++i)
        {
            if (i % 2)
                xStack.AddToStack(&axItems[i]);
            else
            {
                xStack.GetMutex().Lock();
                if (xStack.GetCurrentStackSize() < xStack.GetMaxStackSize())
                    xStack.AddToStack_PostLock(&axItems[i]);
                else
                {
                    xStack.GetMutex().Unlock();
                    xStack.AddToStack(&axItems[i]);
                }
            }
        }
    }   // items still stacked run before the stack goes
    EXPECT_FALSE(Tolva_Task_System::IsRunningSynchronously());
    EXPECT_TRUE(std::all_of(axItems.begin(), axItems.end(), [](StackItem const& x) { return x.iRuns.load() == 1; }));
}

TEST_F(Tolva_Task_SystemTest, WorkStackNonBlockingPushFailsWhenFull)
{
    StartPool(2);
    std::atomic<bool> bGate{false};
    std::atomic<int> iStarted{0};
    std::vector<StackItem> axItems(6);
    for (StackItem& xItem : axItems)
    {
        xItem.pbGate = &bGate;
        xItem.piStarted = &iStarted;
    }
    {
        Tolva_Task_Stack xStack(0, 4, &RunStackItem);
        // Two items occupy both workers' instances...
        EXPECT_TRUE(xStack.AddToStack_NonBlocking(&axItems[0]));
        EXPECT_TRUE(xStack.AddToStack_NonBlocking(&axItems[1]));
        WaitUntil([&] { return iStarted.load() == 2; });
        // ...so four more fill the stack and the next push is refused.
        EXPECT_TRUE(xStack.AddToStack_NonBlocking(&axItems[2]));
        EXPECT_TRUE(xStack.AddToStack_NonBlocking(&axItems[3]));
        EXPECT_TRUE(xStack.AddToStack_NonBlocking(&axItems[4]));
        EXPECT_TRUE(xStack.AddToStack_NonBlocking(&axItems[5]));
        EXPECT_EQ(xStack.GetCurrentStackSize(), 4u);
        StackItem xRefused;
        EXPECT_FALSE(xStack.AddToStack_NonBlocking(&xRefused));
        bGate = true;
    }
    EXPECT_TRUE(std::all_of(axItems.begin(), axItems.end(), [](StackItem const& x) { return x.iRuns.load() == 1; }));
}

TEST_F(Tolva_Task_SystemTest, WorkStackWithoutWorkersRunsItemsOnTheProducer)
{
    StartPool(0);
    std::vector<StackItem> axItems(3);
    Tolva_Task_Stack xStack(0, 2, &RunStackItem);
    xStack.AddToStack(&axItems[0]);
    EXPECT_EQ(axItems[0].iRuns.load(), 1);
    EXPECT_TRUE(xStack.AddToStack_NonBlocking(&axItems[1]));
    EXPECT_EQ(axItems[1].iRuns.load(), 1);
    xStack.GetMutex().Lock();
    xStack.AddToStack_PostLock(&axItems[2]);
    EXPECT_EQ(axItems[2].iRuns.load(), 1);
    EXPECT_FALSE(xStack.GetMutex().IsLockedByCurrentThread());
}

// ---------------------------------------------------------------------------
// The pipe on its own

TEST(PriorityPipe, OrderCountersAndHelpingRules)
{
    CountingTask xA(1), xB(1), xShy(1);
    xShy.SetNoHelping(true);
    PriorityPipe xPipe;
    ASSERT_TRUE(xPipe.AddMultipleTimes(&xA, 1, 2, 0));
    ASSERT_TRUE(xPipe.AddMultipleTimes(&xShy, 0, 1, 0));
    ASSERT_TRUE(xPipe.AddMultipleTimes(&xB, 0, 1, 0));
    ASSERT_TRUE(xPipe.AddMultipleTimes(&xB, 0, 3, 1));
    EXPECT_EQ(xPipe.GetNumEntries(), 7u);
    EXPECT_EQ(xPipe.GetNumHighPriorityEntries(), 5u);

    EXPECT_EQ(xPipe.TryGetWork(0, 0), &xB);       // skips the no-helping entry in front
    EXPECT_EQ(xPipe.TryGetWork(0, 0), nullptr);
    EXPECT_EQ(xPipe.Remove(0), &xShy);            // workers take it
    EXPECT_EQ(xPipe.Remove(0), &xA);
    EXPECT_EQ(xPipe.TryGetWork(1, 0), &xA);
    EXPECT_EQ(xPipe.GetNumEntries(), 3u);
    EXPECT_EQ(xPipe.GetNumHighPriorityEntries(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(xPipe.Remove(1), &xB);
    EXPECT_EQ(xPipe.GetNumEntries(), 0u);

    // Growth keeps the order across the ring's wrap.
    CountingTask axMany[3];
    for (int iRound = 0; iRound < 300; ++iRound)
        ASSERT_TRUE(xPipe.AddMultipleTimes(&axMany[iRound % 3], 1, 1, 0));
    for (int iRound = 0; iRound < 300; ++iRound)
        ASSERT_EQ(xPipe.Remove(0), &axMany[iRound % 3]);

    xPipe.Stop();
    EXPECT_EQ(xPipe.Remove(0), nullptr);   // never waits once stopped
}

TEST(PriorityPipe, QueuesWrapAndRefuseOnlyWhenEveryOneIsFull)
{
    CountingTask axTasks[3];
    {
        // One slot: order kept over several laps of the ring.
        PriorityPipe xPipe;
        for (unsigned i = 0; i < 3 * PriorityPipe::kRingCapacity + 7; ++i)
        {
            ASSERT_TRUE(xPipe.AddMultipleTimes(&axTasks[i % 3], 0, 1, 0));
            if (i % 2)
            {
                ASSERT_EQ(xPipe.TryGetWork(0, 0), &axTasks[(i - 1) % 3]);
                ASSERT_EQ(xPipe.TryGetWork(0, 0), &axTasks[i % 3]);
            }
        }
        ASSERT_EQ(xPipe.TryGetWork(0, 0), &axTasks[(3 * PriorityPipe::kRingCapacity + 6) % 3]);
        EXPECT_EQ(xPipe.GetNumEntries(), 0u);
    }
    {
        // Two slots: a batch spreads over both; the last copies that find no
        // room are left out and counted.
        PriorityPipe xPipe(2);
        unsigned uAdded = 0;
        EXPECT_TRUE(xPipe.AddMultipleTimes(&axTasks[0], 1, 2 * PriorityPipe::kRingCapacity - 1, 0, &uAdded));
        EXPECT_EQ(uAdded, 2 * PriorityPipe::kRingCapacity - 1);
        EXPECT_FALSE(xPipe.AddMultipleTimes(&axTasks[1], 1, 3, 0, &uAdded));
        EXPECT_EQ(uAdded, 1u);
        EXPECT_FALSE(xPipe.AddMultipleTimes(&axTasks[1], 1, 1, 0, &uAdded));
        EXPECT_EQ(uAdded, 0u);
        EXPECT_TRUE(xPipe.AddMultipleTimes(&axTasks[2], 0, 1, 0));   // the other priority has its own queues
        EXPECT_EQ(xPipe.GetNumEntries(), 2 * PriorityPipe::kRingCapacity + 1);
        EXPECT_EQ(xPipe.TryGetWork(0, 0), &axTasks[2]);
        ASSERT_NE(xPipe.TryGetWork(1, 0), nullptr);   // room again, in one of the queues
        EXPECT_TRUE(xPipe.AddMultipleTimes(&axTasks[1], 1, 1, 0));
        unsigned uTaken = 0;
        while (xPipe.TakeAny())
            ++uTaken;
        EXPECT_EQ(uTaken, 2 * PriorityPipe::kRingCapacity);
    }
}

TEST(PriorityPipe, TakeIfFirstTakesOnlyThatTasksEntryAtTheFront)
{
    CountingTask xA(1), xB(1), xShy(1);
    xShy.SetNoHelping(true);
    PriorityPipe xPipe(2);
    // A thread that owns no slot deals one entry per slot in turn: xA's two
    // entries go to consecutive slots, xB's next one after them.
    unsigned uAdded = 0;
    std::atomic<unsigned> uSlotA{PriorityPipe::kNoSlot};
    std::atomic<unsigned> uSlotB{PriorityPipe::kNoSlot};
    std::atomic<unsigned> uSlotShy{0};
    ASSERT_TRUE(xPipe.AddMultipleTimes(&xA, 0, 2, 0, &uAdded, &uSlotA));
    ASSERT_TRUE(xPipe.AddMultipleTimes(&xB, 0, 1, 0, nullptr, &uSlotB));
    ASSERT_TRUE(xPipe.AddMultipleTimes(&xShy, 0, 1, 0, nullptr, &uSlotShy));
    EXPECT_EQ(uAdded, 2u);
    ASSERT_LT(uSlotA.load(), 2u);
    EXPECT_EQ(uSlotB.load(), uSlotA.load());   // the third entry dealt lands where the first did
    EXPECT_EQ(uSlotShy.load(), PriorityPipe::kNoSlot);   // no-helping entries wait outside the queues
    unsigned const uFront = uSlotA.load();
    unsigned const uOther = 1 - uFront;

    // Front of uFront: xA, then xB. Front of uOther: xA.
    struct Case
    {
        Tolva_Task* pxTask;
        unsigned uPriority;
        unsigned uMode;
        unsigned uSlot;
        bool bTaken;
    };
    for (Case xCase : {Case{&xB, 0, 0, uFront, false},                 // behind xA: left alone
                       Case{&xA, 1, 0, uFront, false},                 // other priority
                       Case{&xA, 0, 1, uFront, false},                 // other half
                       Case{&xA, 0, 0, 2, false},                      // no such slot
                       Case{&xA, 0, 0, PriorityPipe::kNoSlot, false},
                       Case{&xShy, 0, 0, uFront, false},               // not in a queue
                       Case{&xA, 0, 0, uFront, true},
                       Case{&xA, 0, 0, uFront, false},                 // now xB is in front
                       Case{&xB, 0, 0, uFront, true},
                       Case{&xB, 0, 0, uFront, false},                 // empty
                       Case{&xA, 0, 0, uOther, true}})
        EXPECT_EQ(xPipe.TakeIfFirst(xCase.pxTask, xCase.uPriority, xCase.uMode, xCase.uSlot), xCase.bTaken)
            << "slot " << xCase.uSlot << " priority " << xCase.uPriority << " mode " << xCase.uMode;
    EXPECT_EQ(xPipe.GetNumEntries(), 1u);   // the no-helping one
    EXPECT_EQ(xPipe.Remove(0), &xShy);

    // A full queue passes the first entry on: the slot reported is where it went.
    PriorityPipe xSmall(2);
    std::atomic<unsigned> uFirst{PriorityPipe::kNoSlot};
    ASSERT_TRUE(xSmall.AddMultipleTimes(&xA, 1, 1, 0, nullptr, &uFirst));
    unsigned const uFull = uFirst.load();
    ASSERT_LT(uFull, 2u);
    for (unsigned i = 1; i < PriorityPipe::kRingCapacity; ++i)
        ASSERT_TRUE(xSmall.AddMultipleTimes(&xA, 1, 2, 0));   // one more into each queue: uFull's is full
    ASSERT_TRUE(xSmall.AddMultipleTimes(&xA, 1, 1, 0));      // the other's is full too, and the next turn is uFull's
    ASSERT_TRUE(xSmall.TakeIfFirst(&xA, 1, 0, 1 - uFull));   // room in the other one only
    ASSERT_TRUE(xSmall.AddMultipleTimes(&xB, 1, 1, 0, nullptr, &uFirst));
    EXPECT_EQ(uFirst.load(), 1 - uFull);
    uFirst = 0;
    EXPECT_FALSE(xSmall.AddMultipleTimes(&xB, 1, 1, 0, nullptr, &uFirst));   // every queue full
    EXPECT_EQ(uFirst.load(), PriorityPipe::kNoSlot);
    while (xSmall.TakeAny())
    {
    }
}

// One worker, one entry at a time, each added after a growing number of
// pause steps once the worker has taken the one before: the additions fall at
// every point of the worker's way from looking to parked. With nobody else to
// take an entry, one whose wake-up was lost is never taken, and the test
// hangs instead of passing. Additions come from the submitter queue and from
// the rings, at both priorities, and the low-priority half gets its own.
TEST(PriorityPipe, AnEntryAddedWhileTheOnlyWorkerParksIsTaken)
{
    constexpr unsigned kRounds = 8000;
    PriorityPipe_SubmitterQueues xQueues;
    PriorityPipe xPipe(1);
    xPipe.SetSubmitterQueues(&xQueues);
    CountingTask xTask;
    std::atomic<unsigned> auTaken[2] = {{0}, {0}};
    std::vector<std::thread> axWorkers;
    for (unsigned uMode = 0; uMode < 2; ++uMode)
        axWorkers.emplace_back([&xPipe, &auTaken, uMode] {
            xPipe.RegisterWorker(uMode, 0);
            while (xPipe.Remove(uMode))
                auTaken[uMode].fetch_add(1);
        });
    unsigned const uQueue = xQueues.Claim();
    ASSERT_NE(uQueue, PriorityPipe_SubmitterQueues::kNone);
    for (unsigned uRound = 0; uRound < kRounds; ++uRound)
    {
        unsigned const uMode = uRound % 5 == 4 ? 1 : 0;
        unsigned const uBefore = auTaken[uMode].load();
        for (unsigned i = 0; i < (uRound % 512) * 8; ++i)
            Tolva_CpuPause();
        if (uMode == 0 && uRound % 2 == 0)
            ASSERT_TRUE(xPipe.AddFromSubmitter(uQueue, &xTask, nullptr));
        else
            ASSERT_TRUE(xPipe.AddMultipleTimes(&xTask, uRound % 3 == 0 ? 1 : 0, 1, uMode));
        // Waited for without giving up the processor, so that the next
        // addition's pause steps start as the worker takes this entry.
        while (auTaken[uMode].load() != uBefore + 1)
            Tolva_CpuPause();
    }
    xQueues.Release(uQueue);
    xPipe.Stop();
    for (std::thread& xWorker : axWorkers)
        xWorker.join();
    EXPECT_EQ(auTaken[0].load() + auTaken[1].load(), kRounds);
}

// Three workers parked, then fewer entries than them (wake tokens for as
// many), as many (every one woken) or more, from the rings and the submitter
// queue, the next ones added only once these are taken and every worker has
// parked again; and a round added while the workers are still on their way
// to park. Each entry is taken once, and one whose wake-up was lost (a token
// handed to nobody, or a parked worker no longer counted) is never taken:
// the test then hangs instead of passing.
TEST(PriorityPipe, FewerEntriesThanParkedWorkersWakeAsManyAndLoseNone)
{
    constexpr unsigned kWorkers = 3;
    constexpr unsigned kRounds = 3000;
    PriorityPipe_SubmitterQueues xQueues;
    PriorityPipe xPipe(kWorkers);
    xPipe.SetSubmitterQueues(&xQueues);
    CountingTask xTask;
    std::atomic<unsigned> uTaken{0};
    std::vector<std::thread> axWorkers;
    for (unsigned i = 0; i < kWorkers; ++i)
        axWorkers.emplace_back([&xPipe, &uTaken, i] {
            xPipe.RegisterWorker(0, i);
            while (xPipe.Remove(0))
                uTaken.fetch_add(1);
        });
    unsigned const uQueue = xQueues.Claim();
    ASSERT_NE(uQueue, PriorityPipe_SubmitterQueues::kNone);
    unsigned uAdded = 0;
    for (unsigned uRound = 0; uRound < kRounds; ++uRound)
    {
        if (uRound % 4 != 3)
            while (xPipe.GetNumSleepers(0) != kWorkers)
                Tolva_Thread_System::Platform_YieldCurrentThread();
        unsigned const uCount = 1 + uRound % (kWorkers + 1);
        if (uRound % 5 == 1)
            for (unsigned i = 0; i < uCount; ++i)
                ASSERT_TRUE(xPipe.AddFromSubmitter(uQueue, &xTask, nullptr));
        else
            ASSERT_TRUE(xPipe.AddMultipleTimes(&xTask, uRound % 2, uCount, 0));
        uAdded += uCount;
        while (uTaken.load() != uAdded)
            Tolva_Thread_System::Platform_YieldCurrentThread();
    }
    xQueues.Release(uQueue);
    xPipe.Stop();
    for (std::thread& xWorker : axWorkers)
        xWorker.join();
    EXPECT_EQ(uTaken.load(), uAdded);
    EXPECT_EQ(xPipe.GetNumEntries(), 0u);
}

// Several producers and consumers on one pipe at once: every entry is taken
// exactly once (the sanitizers watch the cells meanwhile).
TEST(PriorityPipe, ConcurrentProducersAndConsumersTakeEveryEntryOnce)
{
    constexpr unsigned kProducers = 3;
    constexpr unsigned kPerProducer = 20000;
    CountingTask axTasks[kProducers];
    PriorityPipe xPipe(2);
    std::atomic<unsigned> uTaken{0};
    std::vector<std::atomic<unsigned>> auSeen(kProducers);
    std::vector<std::thread> axThreads;
    for (unsigned p = 0; p < kProducers; ++p)
        axThreads.emplace_back([&, p] {
            for (unsigned i = 0; i < kPerProducer; ++i)
                while (!xPipe.AddMultipleTimes(&axTasks[p], i % 2, 1, 0))
                    Tolva_Thread_System::Platform_YieldCurrentThread();
        });
    for (unsigned c = 0; c < 2; ++c)
        axThreads.emplace_back([&] {
            while (uTaken.load() < kProducers * kPerProducer)
            {
                Tolva_Task* pxTask = xPipe.TryGetWork(0, 0);
                if (!pxTask)
                    pxTask = xPipe.TryGetWork(1, 0);
                if (!pxTask)
                {
                    Tolva_Thread_System::Platform_YieldCurrentThread();
                    continue;
                }
                for (unsigned p = 0; p < kProducers; ++p)
                    if (pxTask == &axTasks[p])
                        auSeen[p].fetch_add(1);
                uTaken.fetch_add(1);
            }
        });
    for (std::thread& xThread : axThreads)
        xThread.join();
    for (unsigned p = 0; p < kProducers; ++p)
        EXPECT_EQ(auSeen[p].load(), kPerProducer);
    EXPECT_EQ(xPipe.GetNumEntries(), 0u);
}

// A waiting thread that runs its task itself takes the submission's entry
// along when it is still next in its queue, so that no worker later picks up
// an entry of a task already done; the entries it leaves still do no harm.
TEST_F(Tolva_Task_SystemTest, WaiterThatRunsItsTaskTakesItsQueueEntryAlong)
{
    StartPool(2);
    std::vector<BlockingTask*> axBlockers;
    BlockWorkers(axBlockers, 2);   // nothing is taken from the queues meanwhile
    ASSERT_EQ(Tolva_Task_System::s_pxPipe->GetNumEntries(), 0u);

    // Waited for in the order submitted: each entry is next when its wait comes.
    CountingTask axTasks[4];
    for (CountingTask& xTask : axTasks)
        xTask.SetRequestedInstances(1);
    axTasks[3].SetPriority(TOLVA_TASK_PRIORITY_NORMAL);   // its own queue, where it is next too
    for (CountingTask& xTask : axTasks)
        Tolva_Task_System::SubmitTask(&xTask);
    EXPECT_EQ(Tolva_Task_System::s_pxPipe->GetNumEntries(), 4u);
    for (CountingTask& xTask : axTasks)
    {
        xTask.YieldUntilTaskFinished(true);
        EXPECT_EQ(xTask.m_iCalls.load(), 1);
    }
    EXPECT_EQ(Tolva_Task_System::s_pxPipe->GetNumEntries(), 0u);

    // A task of several instances: the first entry goes with the waiter, the
    // other two stay; running the task again over them still runs each
    // instance once.
    CountingTask xWide(-1);
    for (int iRound = 1; iRound <= 2; ++iRound)
    {
        Tolva_Task_System::SubmitTask(&xWide);
        xWide.YieldUntilTaskFinished(true);
        EXPECT_EQ(xWide.m_iCalls.load(), 3 * iRound);
        EXPECT_EQ(Tolva_Task_System::s_pxPipe->GetNumEntries(), 2u * iRound);
    }

    ReleaseWorkers(axBlockers);   // the workers drop what is left
    WaitUntil([] { return Tolva_Task_System::s_pxPipe->GetNumEntries() == 0; });
    EXPECT_EQ(xWide.m_iCalls.load(), 6);
    for (CountingTask& xTask : axTasks)
        EXPECT_EQ(xTask.m_iCalls.load(), 1);
}

TEST_F(Tolva_Task_SystemTest, TasksOutliveThePoolAndResubmitOverLeftoverEntries)
{
    StartPool(2);
    std::vector<BlockingTask*> axBlockers;
    BlockWorkers(axBlockers, 2);
    // The waiting thread runs every instance; the entries it does not take
    // along stay queued.
    CountingTask* pxTask = new CountingTask(-1);
    Tolva_Task_System::SubmitTask(pxTask);
    pxTask->YieldUntilTaskFinished(true);
    EXPECT_EQ(pxTask->m_iCalls.load(), 3);

    // Resubmitting over them runs the new instances exactly once each.
    Tolva_Task_System::SubmitTask(pxTask);
    pxTask->YieldUntilTaskFinished(true);
    EXPECT_EQ(pxTask->m_iCalls.load(), 6);
    EXPECT_EQ(pxTask->m_iSubmissions.load(), 2);

    // Shut-down drops the leftovers; deleting the task afterwards must not
    // wait for entries nobody will ever take.
    for (BlockingTask* pxBlocker : axBlockers)
        pxBlocker->Open();
    Tolva_Task_System::Shutdown();
    delete pxTask;
    ReleaseWorkers(axBlockers);
}

TEST_F(Tolva_Task_SystemTest, ShutDownFromInsideATask)
{
    // An engine that fails to start shuts itself down from its start-up task.
    StartPool(3);
    Tolva_Task_Function* pxTask = new Tolva_Task_Function(66, &Tolva_Task_System::Shutdown);
    Tolva_Task_System::SubmitTask(pxTask);
    while (!pxTask->GetFinishedSemaphore().Platform_TryWait())
        Tolva_Thread_System::Platform_DelayCurrentThread(0.001f);
    EXPECT_EQ(Tolva_Task_System::GetNumberOfWorkerThreads(), 0u);
    EXPECT_TRUE(Tolva_Task_System::IsTerminating());
    delete pxTask;
}

// A worker's own submissions go to its own queue; while it stays busy the
// other worker must take them from there.
class ParentTask : public Tolva_Task
{
public:
    ParentTask()
    {
        SetRequestedInstances(1);
        for (CountingTask& xChild : m_axChildren)
            xChild.SetRequestedInstances(1);
    }
    ~ParentTask() override { YieldUntilTaskFinished(true); }
    void DoTaskCallback() override
    {
        for (CountingTask& xChild : m_axChildren)
            Tolva_Task_System::SubmitTask(&xChild);
        // Busy until every child has run elsewhere: none runs on this thread.
        WaitUntil([this] {
            return std::all_of(std::begin(m_axChildren), std::end(m_axChildren),
                               [](CountingTask const& x) { return x.m_iCalls.load() == 1; });
        });
        for (CountingTask& xChild : m_axChildren)
            xChild.YieldUntilTaskFinished(false);
    }
    void OnSubmissionCallback() override {}

    CountingTask m_axChildren[6];
};

TEST_F(Tolva_Task_SystemTest, IdleWorkersTakeEntriesQueuedForABusyWorker)
{
    StartPool(2);
    ParentTask xParent;
    Tolva_Task_System::SubmitTask(&xParent);
    xParent.YieldUntilTaskFinished(false);
    for (CountingTask const& xChild : xParent.m_axChildren)
        EXPECT_EQ(xChild.m_iCalls.load(), 1);

    // The same from a thread that owns no queue: its entries are dealt out
    // over every worker's queue, the busy worker's included.
    std::vector<BlockingTask*> axBlockers;
    BlockWorkers(axBlockers, 1);
    CountingTask axTasks[6];
    for (CountingTask& xTask : axTasks)
    {
        xTask.SetRequestedInstances(1);
        Tolva_Task_System::SubmitTask(&xTask);
    }
    for (CountingTask& xTask : axTasks)
    {
        xTask.YieldUntilTaskFinished(false);
        EXPECT_EQ(xTask.m_iCalls.load(), 1);
    }
    ReleaseWorkers(axBlockers);
}

TEST_F(Tolva_Task_SystemTest, SubmitterRunsTheTaskWhenEveryQueueIsFull)
{
    StartPool(2);
    std::vector<BlockingTask*> axBlockers;
    BlockWorkers(axBlockers, 2);   // nothing is taken from the queues meanwhile

    // This thread's own queue and every worker's high-priority queue fill
    // up; after that each task runs inside its SubmitTask, and nothing is lost.
    unsigned const uRoom = PriorityPipe_SubmitterQueue::kCapacity + 2 * PriorityPipe::kRingCapacity;
    std::vector<std::unique_ptr<CountingTask>> axTasks;
    unsigned uRanHere = 0;
    for (unsigned i = 0; i < uRoom + 5; ++i)
    {
        axTasks.push_back(std::make_unique<CountingTask>(1));
        Tolva_Task_System::SubmitTask(axTasks.back().get());
        if (axTasks.back()->m_iCalls.load() == 1)
        {
            ++uRanHere;
            EXPECT_GE(i, uRoom) << "ran on its submitter while there was room";
            EXPECT_FALSE(axTasks.back()->IsRunning());
        }
    }
    EXPECT_EQ(uRanHere, 5u);

    ReleaseWorkers(axBlockers);
    for (auto& pxTask : axTasks)
    {
        pxTask->YieldUntilTaskFinished(false);
        EXPECT_EQ(pxTask->m_iCalls.load(), 1);
    }
}

// ---------------------------------------------------------------------------
// Submitter queues

TEST(PriorityPipe, SubmitterQueueBatchesTakeTheOldestHalf)
{
    CountingTask axTasks[3];
    struct Case
    {
        unsigned uQueued;
        unsigned uMax;
        unsigned uFirstBatch;
        unsigned uMinimum = 1;   // fewer queued: nothing taken
    };
    for (Case xCase : {Case{0, 64, 0}, Case{1, 64, 1}, Case{2, 64, 1}, Case{3, 64, 2}, Case{64, 64, 32},
                       Case{65, 64, 33}, Case{128, 64, 64}, Case{129, 64, 64}, Case{1024, 64, 64}, Case{5, 1, 1},
                       Case{5, 0, 0}, Case{1, 64, 0, 2}, Case{2, 64, 1, 2}})
    {
        auto pxQueue = std::make_unique<PriorityPipe_SubmitterQueue>();
        // Start a lap in, so that batches also cross the ring's end.
        for (unsigned i = 0; i < PriorityPipe_SubmitterQueue::kCapacity - 10; ++i)
            ASSERT_TRUE(pxQueue->Push(&axTasks[0]));
        Tolva_Task* apxOut[PriorityPipe_SubmitterQueue::kMaxBatch];
        while (pxQueue->TakeBatch(apxOut, PriorityPipe_SubmitterQueue::kMaxBatch))
        {
        }
        for (unsigned i = 0; i < xCase.uQueued; ++i)
            ASSERT_TRUE(pxQueue->Push(&axTasks[i % 3]));
        EXPECT_EQ(pxQueue->GetCount(), xCase.uQueued);
        unsigned uNext = 0;
        unsigned uTaken = pxQueue->TakeBatch(apxOut, xCase.uMax, xCase.uMinimum);
        EXPECT_EQ(uTaken, xCase.uFirstBatch)
            << xCase.uQueued << " queued, at most " << xCase.uMax << ", at least " << xCase.uMinimum;
        // Every entry once, oldest first, however it is cut.
        while (uTaken)
        {
            for (unsigned i = 0; i < uTaken; ++i, ++uNext)
                ASSERT_EQ(apxOut[i], &axTasks[uNext % 3]) << "entry " << uNext;
            uTaken = pxQueue->TakeBatch(apxOut, PriorityPipe_SubmitterQueue::kMaxBatch);
        }
        EXPECT_EQ(uNext, xCase.uFirstBatch ? xCase.uQueued : 0u);
    }

    // Full at its capacity, room again once anything is taken.
    auto pxQueue = std::make_unique<PriorityPipe_SubmitterQueue>();
    for (unsigned i = 0; i < PriorityPipe_SubmitterQueue::kCapacity; ++i)
        ASSERT_TRUE(pxQueue->Push(&axTasks[1]));
    EXPECT_FALSE(pxQueue->Push(&axTasks[2]));
    EXPECT_FALSE(pxQueue->TakeIfFirst(&axTasks[2]));
    EXPECT_TRUE(pxQueue->TakeIfFirst(&axTasks[1]));
    EXPECT_TRUE(pxQueue->Push(&axTasks[2]));
    EXPECT_FALSE(pxQueue->Push(&axTasks[2]));
    EXPECT_EQ(pxQueue->GetCount(), PriorityPipe_SubmitterQueue::kCapacity);
}

// The owner (a waiting thread taking its own entry along) and a worker race
// for the last entry: exactly one of them gets it, every time.
TEST(PriorityPipe, SubmitterQueueLastEntryGoesToExactlyOneTaker)
{
    constexpr int kRounds = 3000;
    CountingTask xTask(1);
    auto pxQueue = std::make_unique<PriorityPipe_SubmitterQueue>();
    std::atomic<int> iRound{-1};
    std::atomic<int> iThiefDone{-1};
    std::atomic<bool> bThiefTook{false};
    std::thread xThief([&] {
        for (int i = 0; i < kRounds; ++i)
        {
            WaitUntil([&] { return iRound.load() == i; });
            Tolva_Task* pxTaken = nullptr;
            bThiefTook.store(pxQueue->TakeBatch(&pxTaken, PriorityPipe_SubmitterQueue::kMaxBatch) == 1 &&
                             pxTaken == &xTask);
            iThiefDone.store(i);
        }
    });
    int iOwnerTook = 0;
    for (int i = 0; i < kRounds; ++i)
    {
        ASSERT_TRUE(pxQueue->Push(&xTask));
        iRound.store(i);
        bool const bOwner = pxQueue->TakeIfFirst(&xTask);
        WaitUntil([&] { return iThiefDone.load() == i; });
        ASSERT_NE(bOwner, bThiefTook.load()) << "round " << i;
        iOwnerTook += bOwner ? 1 : 0;
    }
    xThief.join();
    EXPECT_EQ(pxQueue->GetCount(), 0u);
    EXPECT_GT(iOwnerTook, 0);   // the owner was never left out altogether
}

// A thread that takes single entries from the front (a helper, or the owner
// itself) races a worker taking one batch, with 1, 2, 64 and 65 entries
// queued: every entry goes to exactly one of them, each in order, and the
// batch is a run of consecutive entries. Rounds move the queue's start, so
// that batches also cross the ring's end.
TEST(PriorityPipe, SubmitterQueueSingleTakesAndABatchShareTheFront)
{
    constexpr unsigned kMostQueued = PriorityPipe_SubmitterQueue::kMaxBatch + 1;
    constexpr int kRounds = 1500;
    std::vector<std::unique_ptr<CountingTask>> axTasks;
    for (unsigned i = 0; i < kMostQueued; ++i)
        axTasks.push_back(std::make_unique<CountingTask>(1));
    auto IndexOf = [&axTasks](Tolva_Task const* pxTask) {
        for (unsigned i = 0; i < axTasks.size(); ++i)
            if (axTasks[i].get() == pxTask)
                return i;
        return ~0u;
    };
    auto pxQueue = std::make_unique<PriorityPipe_SubmitterQueue>();
    std::atomic<int> iRound{-1};
    std::atomic<int> iThiefDone{-1};
    std::atomic<bool> bStop{false};
    Tolva_Task* apxBatch[PriorityPipe_SubmitterQueue::kMaxBatch];
    unsigned uBatch = 0;
    std::thread xThief([&] {
        for (int i = 0; i < 4 * kRounds; ++i)
        {
            WaitUntil([&] { return iRound.load() == i || bStop.load(); });
            if (bStop.load())
                return;
            uBatch = pxQueue->TakeBatch(apxBatch, PriorityPipe_SubmitterQueue::kMaxBatch);
            iThiefDone.store(i);   // publishes the batch
        }
    });
    // A failed assertion leaves the test early: the thief stops too.
    struct StopThief
    {
        std::atomic<bool>& m_bStop;
        std::thread& m_xThief;
        ~StopThief()
        {
            m_bStop.store(true);
            m_xThief.join();
        }
    } xStopThief{bStop, xThief};
    int iAt = 0;
    for (unsigned uQueued : {1u, 2u, PriorityPipe_SubmitterQueue::kMaxBatch, kMostQueued})
        for (int i = 0; i < kRounds; ++i, ++iAt)
        {
            for (unsigned j = 0; j < uQueued; ++j)
                ASSERT_TRUE(pxQueue->Push(axTasks[j].get()));
            iRound.store(iAt);
            std::vector<unsigned> auSingles;
            Tolva_Task* pxTaken = nullptr;
            while (pxQueue->TakeBatch(&pxTaken, 1) == 1)
                auSingles.push_back(IndexOf(pxTaken));
            // Only this thread adds: once a take finds nothing, nothing is left.
            WaitUntil([&] { return iThiefDone.load() == iAt; });
            ASSERT_EQ(pxQueue->GetCount(), 0u);
            std::vector<unsigned> auTimesTaken(uQueued, 0);
            for (unsigned j = 0; j < auSingles.size(); ++j)
            {
                ASSERT_LT(auSingles[j], uQueued);
                ++auTimesTaken[auSingles[j]];
                if (j)
                {
                    EXPECT_LT(auSingles[j - 1], auSingles[j]) << uQueued << " queued, round " << i;
                }
            }
            for (unsigned j = 0; j < uBatch; ++j)
            {
                unsigned const uIndex = IndexOf(apxBatch[j]);
                ASSERT_LT(uIndex, uQueued);
                ++auTimesTaken[uIndex];
                if (j)
                {
                    EXPECT_EQ(uIndex, IndexOf(apxBatch[j - 1]) + 1) << uQueued << " queued, round " << i;
                }
            }
            for (unsigned j = 0; j < uQueued; ++j)
                ASSERT_EQ(auTimesTaken[j], 1u) << "entry " << j << " of " << uQueued << ", round " << i;
        }
}

// One owner adds while three workers take batches of different sizes: every
// entry is taken once, and each batch is a run of consecutive entries.
TEST(PriorityPipe, SubmitterQueueConcurrentBatchesTakeEveryEntryOnce)
{
    constexpr unsigned kTasks = 7;
    constexpr unsigned kEntries = 60000;
    CountingTask axTasks[kTasks];
    auto pxQueue = std::make_unique<PriorityPipe_SubmitterQueue>();
    std::atomic<unsigned> uTaken{0};
    std::atomic<unsigned> uBadRuns{0};
    std::vector<std::atomic<unsigned>> auSeen(kTasks);
    std::vector<std::thread> axThieves;
    for (unsigned uMax : {1u, 7u, PriorityPipe_SubmitterQueue::kMaxBatch})
        axThieves.emplace_back([&, uMax] {
            Tolva_Task* apxOut[PriorityPipe_SubmitterQueue::kMaxBatch];
            while (uTaken.load() < kEntries)
            {
                unsigned const uCount = pxQueue->TakeBatch(apxOut, uMax);
                for (unsigned i = 0; i < uCount; ++i)
                {
                    unsigned const uIndex = static_cast<unsigned>(static_cast<CountingTask*>(apxOut[i]) - axTasks);
                    auSeen[uIndex].fetch_add(1);
                    if (i && uIndex != (static_cast<CountingTask*>(apxOut[i - 1]) - axTasks + 1) % kTasks)
                        uBadRuns.fetch_add(1);
                }
                uTaken.fetch_add(uCount);
            }
        });
    for (unsigned i = 0; i < kEntries; ++i)
        while (!pxQueue->Push(&axTasks[i % kTasks]))
            Tolva_Thread_System::Platform_YieldCurrentThread();   // full: wait for the takers
    for (std::thread& xThief : axThieves)
        xThief.join();
    EXPECT_EQ(uTaken.load(), kEntries);
    EXPECT_EQ(uBadRuns.load(), 0u);
    for (unsigned i = 0; i < kTasks; ++i)
        EXPECT_EQ(auSeen[i].load(), kEntries / kTasks + (i < kEntries % kTasks ? 1u : 0u));
}

TEST(PriorityPipe, SubmitterQueueClaimsAreReleasedAndReused)
{
    auto pxQueues = std::make_unique<PriorityPipe_SubmitterQueues>();
    std::vector<unsigned> auClaimed;
    for (unsigned i = 0; i < PriorityPipe_SubmitterQueues::kQueues; ++i)
        auClaimed.push_back(pxQueues->Claim());
    for (unsigned i = 0; i < PriorityPipe_SubmitterQueues::kQueues; ++i)
        EXPECT_EQ(auClaimed[i], i);
    EXPECT_EQ(pxQueues->Claim(), PriorityPipe_SubmitterQueues::kNone);   // every one held
    pxQueues->Release(5);
    EXPECT_EQ(pxQueues->Claim(), 5u);
    EXPECT_EQ(pxQueues->GetNumUsed(), PriorityPipe_SubmitterQueues::kQueues);
}

// A worker that takes a batch runs its first entry and leaves the rest where
// the other workers and helping threads still reach them.
TEST(PriorityPipe, BatchesTakenFromASubmitterStayWithinReach)
{
    CountingTask axTasks[3];
    auto pxQueues = std::make_unique<PriorityPipe_SubmitterQueues>();
    PriorityPipe xPipe(2);
    xPipe.SetSubmitterQueues(pxQueues.get());
    unsigned const uQueue = pxQueues->Claim();
    ASSERT_EQ(uQueue, 0u);
    std::atomic<unsigned> uFirst{PriorityPipe::kNoSlot};
    for (unsigned i = 0; i < 100; ++i)
        ASSERT_TRUE(xPipe.AddFromSubmitter(uQueue, &axTasks[i % 3], &uFirst));
    EXPECT_EQ(uFirst.load(), PriorityPipe::kSubmitterSlot + uQueue);
    EXPECT_EQ(xPipe.GetNumEntries(), 100u);
    EXPECT_EQ(xPipe.GetNumHighPriorityEntries(), 100u);
    EXPECT_EQ(xPipe.TryGetWork(0, 1), nullptr);   // for the normal workers only
    EXPECT_EQ(xPipe.TryGetWork(1, 0), nullptr);   // high priority
    EXPECT_TRUE(xPipe.TakeIfFirst(&axTasks[0], 0, 0, PriorityPipe::kSubmitterSlot + uQueue));

    // Worker 0 takes half (entries 1 … 50) and runs the first.
    Tolva_Task* pxTaken = nullptr;
    std::thread([&] {
        xPipe.RegisterWorker(0, 0);
        pxTaken = xPipe.Remove(0);
    }).join();
    EXPECT_EQ(pxTaken, &axTasks[1]);
    EXPECT_EQ(xPipe.GetNumEntries(), 98u);
    // Worker 1 and a helper get the entries worker 0 holds, in order.
    std::thread([&] {
        xPipe.RegisterWorker(0, 1);
        pxTaken = xPipe.Remove(0);
    }).join();
    EXPECT_EQ(pxTaken, &axTasks[2]);
    EXPECT_EQ(xPipe.TryGetWork(0, 0), &axTasks[0]);
    EXPECT_EQ(xPipe.GetNumEntries(), 96u);
    unsigned uLeft = 0;
    while (xPipe.TakeAny())
        ++uLeft;
    EXPECT_EQ(uLeft, 96u);
    pxQueues->Release(uQueue);
}

TEST_F(Tolva_Task_SystemTest, SubmitterThreadsThatEndLeaveTheirEntriesToTheWorkers)
{
    StartPool(2);
    std::vector<BlockingTask*> axBlockers;
    BlockWorkers(axBlockers, 2);
    // More threads one after another than there are submitter queues: each
    // lets its queue go as it ends, with its entry still in it.
    constexpr unsigned kThreads = 2 * PriorityPipe_SubmitterQueues::kQueues;
    std::vector<std::unique_ptr<CountingTask>> axTasks;
    for (unsigned i = 0; i < kThreads; ++i)
    {
        axTasks.push_back(std::make_unique<CountingTask>(1));
        std::thread([pxTask = axTasks.back().get()] { Tolva_Task_System::SubmitTask(pxTask); }).join();
        EXPECT_TRUE(axTasks.back()->WentToASubmitterQueue()) << "thread " << i;
    }
    EXPECT_EQ(Tolva_Task_System::s_pxPipe->GetNumEntries(), kThreads);

    ReleaseWorkers(axBlockers);
    for (auto& pxTask : axTasks)
    {
        pxTask->YieldUntilTaskFinished(false);   // the workers run them
        EXPECT_EQ(pxTask->m_iCalls.load(), 1);
    }
}

// Workers asleep on an empty pipe wake for an entry in a submitter queue.
TEST_F(Tolva_Task_SystemTest, SubmitterQueueEntriesWakeSleepingWorkers)
{
    StartPool(2);
    CountingTask xTask(1);
    for (int iRound = 1; iRound <= 3; ++iRound)
    {
        WaitUntil([] { return Tolva_Task_System::s_pxPipe->GetNumSleepers(TOLVA_TASK_THREADS_NORMAL) == 2; });
        Tolva_Task_System::SubmitTask(&xTask);
        EXPECT_TRUE(xTask.WentToASubmitterQueue());
        xTask.YieldUntilTaskFinished(false);
        EXPECT_EQ(xTask.m_iCalls.load(), iRound);
    }
}

// Many rounds of submissions from several threads while workers park and
// wake: every task must run exactly its instances, and each wait (which never
// runs the task itself) returns only if some worker was woken for it. A lost
// wake-up hangs the test rather than passing it. On every other round the
// main thread first waits until every normal worker is parked, so that its
// submissions always take the waking path.
TEST_F(Tolva_Task_SystemTest, WorkersParkAndWakeOverManyRoundsAndRunEveryTaskOnce)
{
    constexpr int kRounds = 150;
    constexpr int kWideRounds = 3000;
    constexpr unsigned kItems = 1000;
    struct Submitter
    {
        std::vector<std::unique_ptr<CountingTask>> axSingles;   // one instance each
        std::unique_ptr<CountingTask> pxWide;                   // as many instances as the pool allows
        std::unique_ptr<CountingTask> pxLow;                    // on the low-priority threads
        std::vector<std::atomic<int>> aiHits = std::vector<std::atomic<int>>(kItems);
        std::unique_ptr<Tolva_Task_Array> pxArray;
    };
    auto pfnHit = [](unsigned uStart, unsigned uCount, unsigned, void* pUser) {
        auto* piHits = static_cast<std::atomic<int>*>(pUser);
        for (unsigned i = uStart; i < uStart + uCount; ++i)
            piHits[i].fetch_add(1, std::memory_order_relaxed);
    };
    for (unsigned uWorkers : {2u, 3u, 5u, 8u})
    {
        StartPool(uWorkers);
        std::vector<Submitter> axSubmitters(3);
        for (Submitter& rxSubmitter : axSubmitters)
        {
            for (int i = 0; i < 4; ++i)
                rxSubmitter.axSingles.push_back(std::make_unique<CountingTask>(1));
            rxSubmitter.pxWide = std::make_unique<CountingTask>(-1);
            rxSubmitter.pxLow = std::make_unique<CountingTask>(1);
            rxSubmitter.pxLow->SetThreadMode(TOLVA_TASK_THREADS_LOW_PRIORITY);
            rxSubmitter.pxArray = std::make_unique<Tolva_Task_Array>(0, kItems, 7, pfnHit, rxSubmitter.aiHits.data());
        }
        auto Run = [uWorkers](Submitter& rxSubmitter, bool bWaitForParked) {
            for (int iRound = 0; iRound < kRounds; ++iRound)
            {
                if (bWaitForParked && iRound % 2 == 0)
                    WaitUntil([uWorkers] {
                        return Tolva_Task_System::s_pxPipe->GetNumSleepers(TOLVA_TASK_THREADS_NORMAL) == uWorkers;
                    });
                for (auto& pxTask : rxSubmitter.axSingles)
                    Tolva_Task_System::SubmitTask(pxTask.get());
                Tolva_Task_System::SubmitTask(rxSubmitter.pxWide.get());
                Tolva_Task_System::SubmitTask(rxSubmitter.pxLow.get());
                Tolva_Task_System::SubmitTask(rxSubmitter.pxArray.get());
                for (auto& pxTask : rxSubmitter.axSingles)
                    pxTask->YieldUntilTaskFinished(false);
                rxSubmitter.pxWide->YieldUntilTaskFinished(false);
                rxSubmitter.pxLow->YieldUntilTaskFinished(false);
                rxSubmitter.pxArray->YieldUntilTaskFinished(false);
            }
        };
        std::thread xFirst(Run, std::ref(axSubmitters[1]), false);
        std::thread xSecond(Run, std::ref(axSubmitters[2]), false);
        Run(axSubmitters[0], true);
        xFirst.join();
        xSecond.join();
        // One submitter, one task on every worker at a time (so that they run
        // dry together), submitted again after a growing number of pause
        // steps: the submissions fall at every point of the workers' way from
        // looking to parked, where a wake-up can be lost.
        CountingTask xWide(-1);
        for (int iRound = 0; iRound < kWideRounds; ++iRound)
        {
            for (int i = 0; i < (iRound % 128) * 16; ++i)
                Tolva_CpuPause();
            Tolva_Task_System::SubmitTask(&xWide);
            xWide.YieldUntilTaskFinished(false);
        }
        EXPECT_EQ(xWide.m_iCalls.load(), kWideRounds * static_cast<int>(uWorkers + 1)) << uWorkers << " workers";
        for (Submitter& rxSubmitter : axSubmitters)
        {
            for (auto& pxTask : rxSubmitter.axSingles)
                EXPECT_EQ(pxTask->m_iCalls.load(), kRounds) << uWorkers << " workers";
            EXPECT_EQ(rxSubmitter.pxWide->m_iCalls.load(), kRounds * static_cast<int>(uWorkers + 1)) << uWorkers;
            EXPECT_EQ(rxSubmitter.pxLow->m_iCalls.load(), kRounds) << uWorkers << " workers";
            EXPECT_TRUE(std::all_of(rxSubmitter.aiHits.begin(), rxSubmitter.aiHits.end(),
                                    [](std::atomic<int> const& i) { return i.load() == kRounds; }))
                << uWorkers << " workers";
        }
        axSubmitters.clear();
        Tolva_Task_System::Shutdown();
        Tolva_Task_System::Test_Reset();
    }
}

// A worker blocked inside the first task of a batch it took does not hold
// back the rest of the batch: the other worker runs it.
TEST_F(Tolva_Task_SystemTest, ABlockedWorkerDoesNotHoldBackTheBatchItTook)
{
    StartPool(2);
    std::vector<BlockingTask*> axBlockers;
    BlockWorkers(axBlockers, 2);
    BlockingTask xFirst;
    CountingTask axRest[5];
    Tolva_Task_System::SubmitTask(&xFirst);
    for (CountingTask& xTask : axRest)
    {
        xTask.SetRequestedInstances(1);
        Tolva_Task_System::SubmitTask(&xTask);
        ASSERT_TRUE(xTask.WentToASubmitterQueue());
    }
    // The first worker freed takes half of the six (xFirst and two more) and
    // blocks in xFirst; the second, freed next, must reach the two.
    axBlockers[0]->Open();
    WaitUntil([&] { return xFirst.m_iStarted.load() == 1; });
    axBlockers[1]->Open();
    for (CountingTask& xTask : axRest)
    {
        xTask.YieldUntilTaskFinished(false);
        EXPECT_EQ(xTask.m_iCalls.load(), 1);
    }
    EXPECT_FALSE(xFirst.m_bGateOpen.load());
    xFirst.Open();
    ReleaseWorkers(axBlockers);
}

TEST_F(Tolva_Task_SystemTest, ShutdownDropsSubmitterEntriesAndTheNextPoolStartsEmpty)
{
    StartPool(2);
    std::vector<BlockingTask*> axBlockers;
    BlockWorkers(axBlockers, 2, true);   // busy until the shut-down
    std::vector<std::unique_ptr<CountingTask>> axTasks;
    for (int i = 0; i < 8; ++i)
        axTasks.push_back(std::make_unique<CountingTask>(1));
    for (int i = 0; i < 5; ++i)
        Tolva_Task_System::SubmitTask(axTasks[i].get());
    std::thread([&] {   // a thread that has ended by the shut-down
        for (int i = 5; i < 8; ++i)
            Tolva_Task_System::SubmitTask(axTasks[i].get());
    }).join();
    for (auto& pxTask : axTasks)
        ASSERT_TRUE(pxTask->WentToASubmitterQueue());
    EXPECT_EQ(Tolva_Task_System::s_pxPipe->GetNumEntries(), 8u);

    // The entries are dropped: the tasks can go (their destructors would
    // otherwise wait for them for ever).
    Tolva_Task_System::Shutdown();
    for (auto& pxTask : axTasks)
        pxTask.reset();
    ReleaseWorkers(axBlockers);

    // The next pool finds this thread's queue empty, and uses it again.
    Tolva_Task_System::Test_Reset();
    StartPool(2);
    EXPECT_EQ(Tolva_Task_System::s_pxPipe->GetNumEntries(), 0u);
    CountingTask xTask(1);
    Tolva_Task_System::SubmitTask(&xTask);
    EXPECT_TRUE(xTask.WentToASubmitterQueue());
    xTask.YieldUntilTaskFinished(false);
    EXPECT_EQ(xTask.m_iCalls.load(), 1);
}

}  // namespace tolva_task_system_test
