/*
 * Drives the brain storage system's deferred message queue and its threaded brain update from
 * outside, with recording hooks in place of the real send and destroy calls. Records enter through
 * QueueMessage, from one thread or several, and leave through SendQueuedMessages or
 * DiscardQueuedMessages; the hooks log what happened to each payload in order, and the tests
 * compare that log. The queue, the hooks and the set-aside counter are static state shared between
 * tests, so the fixture clears queue and hooks before and after each one. The last test runs a
 * batch of brains through ThreadedUpdateBrains with and without the worker pool.
 */
#include "Project/Kovo/Core/Kovo_Brain_StorageSystem.h"

#include "Project/Kovo/Core/Kovo_Brain.h"

#include "Tests/Project/Kovo/Core/Kovo_TestQueuedMessageHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

namespace kovo_brain_storagesystem_test
{

namespace Hooks = kovo_test_queued_message_hooks;
typedef Kovo_Brain_StorageSystem Storage;

class Kovo_Brain_StorageSystemTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Storage::Test_Reset();
        Hooks::Reset();
    }
    void TearDown() override
    {
        // The hooks are reset on both sides of the storage reset: first so that no callback or
        // refused ID of the test is still set while leftover records are dropped, then so that
        // calls logged by that drop do not reach the next test.
        Hooks::Reset();
        Storage::Test_Reset();
        Hooks::Reset();
    }
};

TEST_F(Kovo_Brain_StorageSystemTest, FlushSendsEachRecordOnceAndDestroysTheRefused)
{
    // The refusal is set before the flush because the send hook is asked then, not when the record
    // is queued: QueueMessage still returns true for ID 77.
    Hooks::RefuseID(77u);
    EXPECT_TRUE(Storage::QueueMessage(7061u, 10u, 20u, 0u, false, Hooks::MakePayload(1u)));
    EXPECT_TRUE(Storage::QueueMessage(77u, 11u, 20u, 0u, false, Hooks::MakePayload(2u)));
    EXPECT_TRUE(Storage::QueueMessage(162u, 12u, 20u, 0u, true, Hooks::MakePayload(3u)));
    EXPECT_EQ(3u, Storage::GetNumQueuedMessages());

    Storage::SendQueuedMessages();
    std::vector<Hooks::Call> const axCalls = Hooks::GetCalls();
    // Three records give four calls, since the refused one is logged twice, as a failed send and
    // then as the destruction of its payload. The flush carries on with the third record after it.
    ASSERT_EQ(4u, axCalls.size());
    EXPECT_TRUE(axCalls[0].m_bSend);
    EXPECT_EQ(1u, axCalls[0].m_uPayload);
    EXPECT_EQ(10u, axCalls[0].m_uFirstGuid);
    EXPECT_TRUE(axCalls[1].m_bSend);
    EXPECT_EQ(77u, axCalls[1].m_uMessageID);
    EXPECT_FALSE(axCalls[2].m_bSend); // the refused record's payload freed
    EXPECT_EQ(2u, axCalls[2].m_uPayload);
    EXPECT_TRUE(axCalls[3].m_bSend);
    EXPECT_EQ(3u, axCalls[3].m_uPayload);
    EXPECT_EQ(0u, Storage::GetNumQueuedMessages());

    // A second flush has nothing left to send.
    Storage::SendQueuedMessages();
    // GetCalls keeps the calls of the first flush, so an unchanged count of 4 means the second one
    // sent and destroyed nothing.
    EXPECT_EQ(4u, Hooks::GetCalls().size());
}

TEST_F(Kovo_Brain_StorageSystemTest, EightWorkersQueueAndEveryRecordArrivesOnceInSenderOrder)
{
    static constexpr unsigned int kuWorkers = 8;
    static constexpr unsigned int kuPerWorker = 100;
    std::atomic<unsigned int> uReady{0u};
    std::vector<std::thread> axThreads;
    for (unsigned int uWorker = 0; uWorker < kuWorkers; ++uWorker)
        axThreads.emplace_back(
            [uWorker, &uReady]
            {
                // Every worker starts queueing once all are running, so slots interleave.
                uReady.fetch_add(1u);
                // A spin barrier: the last thread to add itself brings the count to 8 and releases
                // the others. Without it an early worker could queue its hundred records before
                // the next thread exists.
                while (uReady.load() != kuWorkers)
                    std::this_thread::yield();
                // The result is not checked in the thread; a refused record would show in the
                // count after the joins. Worker 3's fifth record (u = 4) carries payload 3 * 1000
                // + 4 + 1 = 3005, so a payload names both its sender and its place.
                for (unsigned int u = 0; u < kuPerWorker; ++u)
                    Storage::QueueMessage(0x8036u, uWorker, uWorker, 0u, false,
                                          Hooks::MakePayload(uWorker * 1000u + u + 1u));
            });
    for (std::thread& rxThread : axThreads)
        rxThread.join();
    ASSERT_EQ(kuWorkers * kuPerWorker, Storage::GetNumQueuedMessages());

    Storage::SendQueuedMessages();
    std::vector<Hooks::Call> const axCalls = Hooks::GetCalls();
    ASSERT_EQ(kuWorkers * kuPerWorker, axCalls.size());
    // Grouped by sender, each sender's records in its own order: the same
    // sequence whatever the threads' interleaving was.
    for (unsigned int u = 0; u < axCalls.size(); ++u)
    {
        EXPECT_TRUE(axCalls[u].m_bSend);
        // Call 250 must come from sender 250 / 100 = 2 and be its record 250 % 100 = 50, so its
        // payload is 2000 + 50 + 1 = 2051.
        EXPECT_EQ((u / kuPerWorker) * 1000u + (u % kuPerWorker) + 1u, axCalls[u].m_uPayload);
    }
}

// Senders whose guids differ in any byte flush in guid order, each one's
// records in the order they were queued.
TEST_F(Kovo_Brain_StorageSystemTest, SendersFlushInGuidOrderWhicheverByteDiffers)
{
    // Four of the values share the low byte 5 and two of them come twice, so sorting by one byte
    // alone, or a sort that is not stable, would give another sequence. Each payload is the index
    // here plus one.
    unsigned int const auSenders[] = {0x01000005u, 5u, 0x00010005u, 0x100u, 5u, 0x01000005u, 0x00000105u, 0x100u};
    for (unsigned int u = 0; u < std::size(auSenders); ++u)
        Storage::QueueMessage(0x8036u, auSenders[u], auSenders[u], 0u, false, Hooks::MakePayload(u + 1u));
    Storage::SendQueuedMessages();
    std::vector<Hooks::Call> const axCalls = Hooks::GetCalls();
    // 5 (1, 4), 0x100 (3, 7), 0x105 (6), 0x10005 (2), 0x1000005 (0, 5).
    unsigned int const auExpected[] = {2u, 5u, 4u, 8u, 7u, 3u, 1u, 6u};
    ASSERT_EQ(axCalls.size(), std::size(auExpected));
    for (unsigned int u = 0; u < axCalls.size(); ++u)
        EXPECT_EQ(axCalls[u].m_uPayload, auExpected[u]) << u;
}

TEST_F(Kovo_Brain_StorageSystemTest, AFullQueueRefusesAndFreesThePayload)
{
    // Null payloads fill the queue without adding calls to the log, so the entries checked below
    // can only come from the two refused records.
    for (unsigned int u = 0; u < Storage::kuMaxQueuedMessages; ++u)
        ASSERT_TRUE(Storage::QueueMessage(7061u, 1u, 1u, 0u, false, nullptr));
    // The queue takes over the payload even when it refuses the record: it is destroyed during
    // this call, before any flush, and the caller must not free it again.
    EXPECT_FALSE(Storage::QueueMessage(7061u, 2u, 2u, 0u, false, Hooks::MakePayload(5u)));
    EXPECT_FALSE(Storage::QueueMessage(7061u, 3u, 3u, 0u, false, Hooks::MakePayload(6u)));
    EXPECT_EQ(Storage::kuMaxQueuedMessages, Storage::GetNumQueuedMessages());
    EXPECT_EQ(2u, Storage::GetNumRefusedMessages());
    std::vector<Hooks::Call> axCalls = Hooks::GetCalls();
    ASSERT_EQ(2u, axCalls.size());
    EXPECT_FALSE(axCalls[0].m_bSend);
    EXPECT_EQ(5u, axCalls[0].m_uPayload);

    // After the flush the queue takes records again.
    Storage::SendQueuedMessages();
    EXPECT_EQ(0u, Storage::GetNumQueuedMessages());
    EXPECT_TRUE(Storage::QueueMessage(7061u, 4u, 4u, 0u, false, Hooks::MakePayload(7u)));
    Storage::DiscardQueuedMessages();
    axCalls = Hooks::GetCalls();
    EXPECT_FALSE(axCalls.back().m_bSend); // discarding only destroys
    EXPECT_EQ(7u, axCalls.back().m_uPayload);
}

TEST_F(Kovo_Brain_StorageSystemTest, AHookThatQueuesAgainIsBoundedByTheRounds)
{
    // Each send queues one more record: the flush stops after its rounds and
    // the last record waits for the next frame.
    Hooks::SetOnSend([](Storage::Kovo_Brain_QueuedMessage const& rxMessage)
                     { Storage::QueueMessage(7061u, rxMessage.m_uFirstGuid + 1u, 0u, 0u, false, nullptr); });
    Storage::QueueMessage(7061u, 0u, 0u, 0u, false, nullptr);
    Storage::SendQueuedMessages();
    // Round 1 sends guid 0 and queues guid 1, round 2 sends guid 1 and queues guid 2, and so on.
    // After kuMaxFlushRounds rounds the record whose guid equals that number is still queued,
    // which the next flush confirms.
    EXPECT_EQ(Storage::kuMaxFlushRounds, Hooks::GetCalls().size());
    EXPECT_EQ(1u, Storage::GetNumQueuedMessages());
    // The callback has to go before the second flush, or sending the waiting record would queue
    // yet another one.
    Hooks::SetOnSend(nullptr);
    Storage::SendQueuedMessages();
    EXPECT_EQ(Storage::kuMaxFlushRounds, Hooks::GetCalls().back().m_uFirstGuid);
    EXPECT_EQ(0u, Storage::GetNumQueuedMessages());
}


// Every brain sets aside what others read of it before any brain's
// threaded update runs, on the pool as without it.
class SettingAsideBrain : public Kovo_Brain
{
public:
    static inline std::atomic<unsigned int> s_uSetAside{0};
    void BeforeThreadedUpdate() override { s_uSetAside.fetch_add(1u, std::memory_order_relaxed); }
    // Each brain stores the count it saw in its own member, so updates running on several pool
    // threads share no plain variable.
    void ThreadedUpdate(float) override { m_uSetAsideSeen = s_uSetAside.load(std::memory_order_relaxed); }
    unsigned int m_uSetAsideSeen = 0;
};

TEST_F(Kovo_Brain_StorageSystemTest, EveryBrainSetsAsideBeforeAnyThreadedUpdateRuns)
{
    for (bool bPool : {false, true})
    {
        if (bPool)
            Storage::Initialise();
        // The counter is static and still holds 40 from the pass without the pool.
        SettingAsideBrain::s_uSetAside = 0;
        std::vector<std::unique_ptr<SettingAsideBrain>> axBrains;
        for (unsigned int u = 0; u < 40; ++u)
        {
            axBrains.emplace_back(new SettingAsideBrain());
            axBrains.back()->Initialise();
        }
        Storage::ThreadedUpdateBrains(1.0f / 30.0f);
        // A brain updated after only some of the others had set aside would have seen fewer than
        // 40, and the failure message tells which of the two passes it was.
        for (std::unique_ptr<SettingAsideBrain> const& rxBrain : axBrains)
            EXPECT_EQ(rxBrain->m_uSetAsideSeen, 40u) << bPool;
        // The brains leave the storage system while it is still running; the pool is stopped only
        // after that.
        for (std::unique_ptr<SettingAsideBrain>& rxBrain : axBrains)
            rxBrain->Shutdown();
        if (bPool)
            Storage::Shutdown();
    }
}

} // namespace kovo_brain_storagesystem_test
