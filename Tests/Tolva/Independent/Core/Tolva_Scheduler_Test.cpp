/*
 * Drives the scheduler with a clock that moves only by hand and by its own readings, so due times
 * and measured costs can be predicted. A test spends time, lets the timers take it in as a frame,
 * then calls Update; the jobs log when they ran and spend time of their own, which the scheduler
 * measures as their cost. Tick source, timers, random generator and memory pools are global, so
 * the fixture sets up the first three again for each test and the pool test compares against
 * starting counts.
 */
#include "Tolva/Independent/Core/Tolva_Scheduler.h"

#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include "Tests/Tolva/Independent/Core/Tolva_TestTickSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace tolva_scheduler_test
{

// The injected clock moves by hand, plus one tick per reading, as a real
// clock never reads the same twice.
void Spend(double seconds)
{
    Tolva_TestTickSource::Advance(seconds);
}

float SchedulerNow()
{
    // Includes the time already spent inside the current frame, so two jobs run by the same Update
    // log different times.
    return Tolva_Timers::GetLocalScaledTime() + Tolva_Timers::GetTimeInFrame();
}

// One scheduled job: records its calls and spends a set time per call.
struct Job
{
    Tolva_Scheduler* pxScheduler = nullptr;
    int iID = -1;
    double dCost = 0.0;
    bool bUnregisterSelf = false;
    std::vector<float> afCallTimes;
    std::vector<float> afElapsed;
    std::vector<int>* paiOrder = nullptr;

    void Run(float elapsed)
    {
        // Logged before the cost is spent, so it marks the start of the call.
        afCallTimes.push_back(SchedulerNow());
        afElapsed.push_back(elapsed);
        if (paiOrder)
            paiOrder->push_back(iID);
        Spend(dCost);
        if (bUnregisterSelf)
            pxScheduler->UnregisterCallback(iID);
    }

    int Register(Tolva_Scheduler& scheduler, float period)
    {
        pxScheduler = &scheduler;
        // This callback object dies when Register returns, so the scheduler has to work from its
        // own copy. The copy still points at this Job, which must therefore stay at the same
        // address while it is registered.
        Tolva_Callback_MemberFunction<Job, void, float> const callback(this, &Job::Run);
        iID = scheduler.RegisterCallback(period, &callback);
        return iID;
    }
};

class Tolva_SchedulerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The tick source goes in before the timers are reset and initialised, so that they take
        // their first readings from it.
        Tolva_TestTickSource::Install(1000000, 1);
        Tolva_Timers::Test_Reset();
        Tolva_Timers::Initialise();
        // Fixed seeds give whatever draws on the shared generator the same numbers in each test.
        Tolva_Random::s_xSharedGenerator.Seed(0x12345678u, 0x9ABCDEFu);
        Tolva_Scheduler::Initialise();
    }
    void TearDown() override
    {
        Tolva_Timers::Shutdown();
        Tolva_TestTickSource::Uninstall();
        // Leave the clock as a fresh process has it for whoever runs next.
        Tolva_Timers::Test_Reset();
    }

    // Advances the clock one frame, then runs the scheduler.
    static void Frame(Tolva_Scheduler& scheduler, double seconds = 1.0 / 60.0)
    {
        Spend(seconds);
        Tolva_Timers::HandlePrimaryTimer();
        scheduler.Update();
    }
};

TEST_F(Tolva_SchedulerTest, CallsArriveOnePeriodApartWithJitter)
{
    Tolva_Scheduler scheduler;
    Job job;
    ASSERT_GE(job.Register(scheduler, 1.0f), 0);
    for (int frame = 0; frame < 600; ++frame)   // ten seconds
        Frame(scheduler);

    // At worst the first call comes at about 1.017 s and the others 1.067 s apart, which puts the
    // ninth near 9.55 s, so ten seconds leave room for more than eight.
    ASSERT_GE(job.afCallTimes.size(), 8u);
    EXPECT_LE(job.afCallTimes[0], 1.0f + 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(job.afElapsed[0], 1.0f);   // the first call receives the period
    for (size_t i = 1; i < job.afCallTimes.size(); ++i)
    {
        // Jitter moves a gap between 0.95 and 1.05 of the period. The upper limit adds one frame,
        // because a call that falls due just after an Update has to wait for the next.
        float const gap = job.afCallTimes[i] - job.afCallTimes[i - 1];
        EXPECT_GE(gap, 0.95f - 1e-4f) << "call " << i;
        EXPECT_LE(gap, 1.05f + 1.0f / 60.0f + 1e-4f) << "call " << i;
        EXPECT_NEAR(job.afElapsed[i], gap, 1e-4f);
    }
}

TEST_F(Tolva_SchedulerTest, DueEntriesRunInDueOrderWithinTheBudget)
{
    Tolva_Scheduler scheduler;
    std::vector<int> order;
    Job jobs[3];
    for (Job& job : jobs)
    {
        // Three jobs of 0.8 ms need 2.4 ms, more than the 2 ms budget, so one of them has to be
        // left over.
        job.dCost = 0.0008;
        job.paiOrder = &order;
        ASSERT_GE(job.Register(scheduler, 1.0f), 0);
    }
    // Let each run once so that its average cost is its real cost.
    while (std::any_of(std::begin(jobs), std::end(jobs), [](Job const& job) { return job.afCallTimes.empty(); }))
        Frame(scheduler);
    for (Job const& job : jobs)
        EXPECT_NEAR(scheduler.FindEntry(job.iID)->fAverageCost, 0.0008f, 2e-5f);

    // Make all three overdue at once (frames pass without an Update).
    for (int i = 0; i < 10; ++i)
    {
        // Ten steps of 0.15 s make 1.5 s, longer than the longest jittered wait of 1.05 s, so all
        // three due times pass.
        Spend(0.15);
        Tolva_Timers::HandlePrimaryTimer();
    }
    // Copied before the Update, which gives the jobs it runs new due times. With the time first in
    // the pair, the sort orders by due time and then by identifier.
    std::vector<std::pair<float, int>> due;
    for (Job const& job : jobs)
        due.emplace_back(scheduler.FindEntry(job.iID)->fNextDueTime, job.iID);
    std::sort(due.begin(), due.end());

    order.clear();
    scheduler.Update();
    // 0.002 - 0.0008 = 0.0012 > 0.0008: the second runs; 0.0004 is not
    // above 0.0008: the third waits.
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], due[0].second);
    EXPECT_EQ(order[1], due[1].second);

    // The first two now wait about a second again, so only the one left over is due in this frame.
    Spend(1.0 / 60.0);
    Tolva_Timers::HandlePrimaryTimer();
    scheduler.Update();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[2], due[2].second);
}

TEST_F(Tolva_SchedulerTest, OneSlowRunDoesNotSpoilTheAverage)
{
    Tolva_Scheduler scheduler;
    Job job;
    job.dCost = 0.0004;
    job.Register(scheduler, 0.5f);
    while (job.afCallTimes.empty())
        Frame(scheduler);
    job.dCost = 0.01;   // far over the budget: counted as the average
    size_t const calls = job.afCallTimes.size();
    while (job.afCallTimes.size() == calls)
        Frame(scheduler);
    // Blending in the slow run at even a tenth would give 0.9 * 0.0004 + 0.1 * 0.01 = 0.00136, far
    // outside the tolerance.
    EXPECT_NEAR(scheduler.FindEntry(job.iID)->fAverageCost, 0.0004f, 2e-5f);
}

TEST_F(Tolva_SchedulerTest, RefusesBadRegistrations)
{
    Tolva_Scheduler scheduler;
    Job job;
    EXPECT_EQ(job.Register(scheduler, -0.5f), -1);
    EXPECT_EQ(scheduler.RegisterCallback(1.0f, nullptr), -1);
    // A real callback object bound to no target: a different refusal from the null pointer above.
    Tolva_Callback_MemberFunction<Job, void, float> const nullCallback(nullptr, &Job::Run);
    EXPECT_EQ(scheduler.RegisterCallback(1.0f, &nullCallback), -1);

    // A callback whose copy would not fit a 32-byte pool element.
    struct Big final : Tolva_Callback_Impl<Big, void, float>
    {
        void Execute(float) const override {}
        bool IsNull() const override { return false; }
        char acPayload[64] = {};
    } const big;
    EXPECT_EQ(scheduler.RegisterCallback(1.0f, &big), -1);
    EXPECT_EQ(scheduler.GetNumEntries(), 0u);

    // Identifiers count up from 0.
    Job a, b;
    // Getting 0 here also shows that the refused registrations used up no identifiers.
    EXPECT_EQ(a.Register(scheduler, 1.0f), 0);
    EXPECT_EQ(b.Register(scheduler, 1.0f), 1);
}

TEST_F(Tolva_SchedulerTest, UnregisteringFromItsOwnCallbackWaitsForTheUpdateToEnd)
{
    Tolva_Scheduler scheduler;
    Job job;
    job.bUnregisterSelf = true;
    job.Register(scheduler, 0.1f);
    while (job.afCallTimes.empty())
        Frame(scheduler);
    EXPECT_EQ(scheduler.FindEntry(job.iID), nullptr);
    EXPECT_EQ(scheduler.GetNumEntries(), 0u);
    // Thirty frames are half a second, five periods of 0.1 s, so an entry that was still queued
    // would run again.
    for (int i = 0; i < 30; ++i)
        Frame(scheduler);
    EXPECT_EQ(job.afCallTimes.size(), 1u);
    scheduler.UnregisterCallback(1234);   // absent: nothing happens
}

TEST_F(Tolva_SchedulerTest, RequestingTwiceRunsOnce)
{
    Tolva_Scheduler scheduler;
    Job job;
    // With a 100 s period nothing comes round by itself within these few frames, so the extra call
    // can only come from the requests.
    job.Register(scheduler, 100.0f);
    Frame(scheduler);
    size_t const before = job.afCallTimes.size();
    scheduler.RequestUpdateCallback(job.iID);
    scheduler.RequestUpdateCallback(job.iID);
    Frame(scheduler);
    EXPECT_EQ(job.afCallTimes.size(), before + 1);
    Frame(scheduler);
    EXPECT_EQ(job.afCallTimes.size(), before + 1);
}

TEST_F(Tolva_SchedulerTest, ShorterPeriodBringsTheNextCallForward)
{
    Tolva_Scheduler scheduler;
    Job job;
    job.Register(scheduler, 10.0f);
    // The request brings the first call into the next frame. The next due time is then at least
    // 9.5 s away even with jitter, which leaves something for the shorter period to pull in.
    scheduler.RequestUpdateCallback(job.iID);
    Frame(scheduler);
    ASSERT_EQ(job.afCallTimes.size(), 1u);
    EXPECT_GT(scheduler.FindEntry(job.iID)->fNextDueTime, SchedulerNow() + 9.0f);
    scheduler.SetUpdatePeriodForCallback(job.iID, 1.0f);
    EXPECT_LE(scheduler.FindEntry(job.iID)->fNextDueTime, SchedulerNow() + 1.0f + 1e-4f);
    scheduler.SetUpdatePeriodForCallback(job.iID, -1.0f);   // ignored
    EXPECT_EQ(scheduler.FindEntry(job.iID)->fPeriod, 1.0f);
}

TEST_F(Tolva_SchedulerTest, CallbacksRegisteredDuringUpdateWaitForTheNextOne)
{
    struct Spawner
    {
        Tolva_Scheduler* pxScheduler;
        Job xChild;
        void Run(float)
        {
            // Registers the child only once. Its period of 0 makes it due at once, so nothing but
            // the wait for the next Update keeps it from running in this one.
            if (xChild.iID < 0)
                xChild.Register(*pxScheduler, 0.0f);
        }
    } spawner{nullptr, {}};
    Tolva_Scheduler scheduler;
    spawner.pxScheduler = &scheduler;
    Tolva_Callback_MemberFunction<Spawner, void, float> const callback(&spawner, &Spawner::Run);
    int const id = scheduler.RegisterCallback(1.0f, &callback);
    scheduler.RequestUpdateCallback(id);
    Frame(scheduler);
    ASSERT_GE(spawner.xChild.iID, 0);
    EXPECT_TRUE(spawner.xChild.afCallTimes.empty());
    EXPECT_EQ(scheduler.GetNumEntries(), 2u);
    Frame(scheduler);
    EXPECT_EQ(spawner.xChild.afCallTimes.size(), 1u);
}

TEST_F(Tolva_SchedulerTest, NothingFallsDueWhileThePauseHoldsTime)
{
    Tolva_Scheduler scheduler;
    Job job;
    job.Register(scheduler, 0.2f);
    Tolva_Timers::SetSystemPause(true);
    // 120 frames are two seconds, ten periods of 0.2 s, if time were not held.
    for (int i = 0; i < 120; ++i)
        Frame(scheduler);
    EXPECT_LE(job.afCallTimes.size(), 1u);   // at most the one due at time 0
    Tolva_Timers::SetSystemPause(false);
}

TEST_F(Tolva_SchedulerTest, EverythingGoesBackToThePools)
{
    // The pools are static and may already hold elements, so the test compares with these counts
    // instead of with zero.
    unsigned int const entries = Tolva_Scheduler::s_xQueueEntryMempool.GetNumAllocated();
    unsigned int const callbacks = Tolva_Scheduler::s_xCallbackMempool.GetNumAllocated();
    unsigned int const nodes = Tolva_Scheduler::s_xListNodeMempool.GetNumAllocated();
    {
        // Destroyed at the end of this block with 39 jobs still registered, so its destructor has
        // to hand their elements back.
        Tolva_Scheduler scheduler;
        Job jobs[40];
        for (Job& job : jobs)
            job.Register(scheduler, 0.05f);
        EXPECT_EQ(Tolva_Scheduler::s_xListNodeMempool.GetNumAllocated(), nodes + 40);
        for (int i = 0; i < 20; ++i)
            Frame(scheduler);
        scheduler.UnregisterCallback(jobs[3].iID);
        // Outside an Update, unregistering frees the entry at once: 40 - 1 = 39.
        EXPECT_EQ(Tolva_Scheduler::s_xQueueEntryMempool.GetNumAllocated(), entries + 39);
    }
    EXPECT_EQ(Tolva_Scheduler::s_xQueueEntryMempool.GetNumAllocated(), entries);
    EXPECT_EQ(Tolva_Scheduler::s_xCallbackMempool.GetNumAllocated(), callbacks);
    EXPECT_EQ(Tolva_Scheduler::s_xListNodeMempool.GetNumAllocated(), nodes);
}

}  // namespace tolva_scheduler_test
