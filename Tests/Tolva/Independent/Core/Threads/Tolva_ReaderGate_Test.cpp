// The reader gate: a writer waits for the readers inside, try readers are
// refused while it writes, waiting readers get in once it is done, and a
// writer's own thread neither waits for itself nor reopens the gate early.
// Readers on the pool's workers and outside it count on lines of their own
// and hold a writer back alike; a stress run on the pool reads nothing half
// written.
#include "Tolva/Independent/Core/Threads/Tolva_ReaderGate.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Core/Threads/Tolva_Thread_System.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace tolva_readergate_test
{
void WaitFor(std::atomic<bool> const& rbFlag)
{
    while (!rbFlag.load())
        Tolva_Thread_System::Platform_YieldCurrentThread();
}

// A writer on a thread of its own, returned once it has closed the gate; it
// sets the flag when its write begins.
std::thread StartWriterOnceClosed(Tolva_ReaderGate& rxGate, std::atomic<bool>& rbWriting)
{
    std::thread xWriter([&rxGate, &rbWriting] {
        Tolva_ReaderGate::WriteScope const xWrite(rxGate);
        rbWriting = true;
    });
    while (!rxGate.IsClosed())
        Tolva_Thread_System::Platform_YieldCurrentThread();
    return xWriter;
}

TEST(Tolva_ReaderGateTest, AWriterWaitsForTheReadersInsideAndTurnsNewOnesAway)
{
    Tolva_ReaderGate xGate;
    ASSERT_TRUE(xGate.TryEnterRead());
    ASSERT_TRUE(xGate.TryEnterRead());
    std::atomic<bool> bWriting{false};
    std::thread xWriter = StartWriterOnceClosed(xGate, bWriting);
    // Closed, but two readers are still inside: the writer must not start.
    EXPECT_FALSE(xGate.TryEnterRead());
    EXPECT_EQ(xGate.GetReaderCount(), 2u);
    xGate.LeaveRead();
    EXPECT_FALSE(bWriting.load());
    xGate.LeaveRead();
    xWriter.join();
    EXPECT_TRUE(bWriting.load());
    EXPECT_FALSE(xGate.IsClosed());
    EXPECT_TRUE(xGate.TryEnterRead());
    xGate.LeaveRead();
}

TEST(Tolva_ReaderGateTest, AWaitingReaderEntersOnceTheWriterLeaves)
{
    Tolva_ReaderGate xGate;
    xGate.EnterWrite();
    std::atomic<bool> bStarted{false}, bRead{false};
    std::thread xReader([&] {
        bStarted = true;
        Tolva_ReaderGate::ReadScope const xRead(xGate, false);
        bRead = true;
    });
    WaitFor(bStarted);
    EXPECT_FALSE(bRead.load());
    xGate.LeaveWrite();
    xReader.join();
    EXPECT_TRUE(bRead.load());
    EXPECT_EQ(xGate.GetReaderCount(), 0u);
}

TEST(Tolva_ReaderGateTest, TheWritersOwnThreadNeitherWaitsNorReopensEarly)
{
    Tolva_ReaderGate xGate;
    {
        Tolva_ReaderGate::WriteScope const xOuter(xGate);
        {
            Tolva_ReaderGate::WriteScope const xInner(xGate); // nested: no wait
            Tolva_ReaderGate::ReadScope const xRead(xGate, false); // enters at once
            EXPECT_TRUE(static_cast<bool>(xRead));
            Tolva_ReaderGate::ReadScope const xTry(xGate, true);
            EXPECT_FALSE(static_cast<bool>(xTry));
        }
        EXPECT_TRUE(xGate.IsClosed());
    }
    EXPECT_FALSE(xGate.IsClosed());
    EXPECT_EQ(xGate.GetReaderCount(), 0u);
}
// Gives a test thread a worker's thread number, as the pool does its own.
struct ThreadNumbers : Tolva_Task
{
    using Tolva_Task::SetThreadNumber;
};

TEST(Tolva_ReaderGateTest, ReadersOnWorkersAndOutsideThePoolEachHoldAWriterBack)
{
    Tolva_ReaderGate xGate;
    // A thread outside the pool (sharing the main thread's count), workers
    // 1 and 2, and a number beyond the counts (sharing worker 2's), let go
    // in that order: the workers' counts alone hold the writer at the end.
    constexpr std::array<unsigned int, 4> kauNumbers = {0u, 1u, 2u, Tolva_ReaderGate::kuCounts + 1u};
    constexpr std::array<unsigned int, 4> kauCounts = {0u, 1u, 2u, 2u};
    std::array<unsigned int, 4> auCount = {};
    std::array<std::atomic<bool>, 4> abIn = {}, abRelease = {};
    std::vector<std::thread> xReaders;
    for (std::size_t i = 0; i < kauNumbers.size(); ++i)
        xReaders.emplace_back([&, i] {
            ThreadNumbers::SetThreadNumber(kauNumbers[i]);
            auCount[i] = Tolva_ReaderGate::GetOwnCountIndex();
            Tolva_ReaderGate::ReadScope const xRead(xGate, false);
            abIn[i] = true;
            WaitFor(abRelease[i]);
        });
    for (std::atomic<bool> const& rbIn : abIn)
        WaitFor(rbIn);
    EXPECT_EQ(Tolva_ReaderGate::GetOwnCountIndex(), 0u);   // the main thread is outside the pool
    ASSERT_TRUE(xGate.TryEnterRead());   // on the count the last reader shares
    EXPECT_EQ(xGate.GetReaderCount(), 5u);
    std::atomic<bool> bWriting{false};
    std::thread xWriter = StartWriterOnceClosed(xGate, bWriting);
    EXPECT_FALSE(xGate.TryEnterRead());
    xGate.LeaveRead();
    for (std::size_t i = 0; i < abRelease.size(); ++i)
    {
        EXPECT_FALSE(bWriting.load()) << "with " << kauNumbers.size() - i << " readers inside";
        abRelease[i] = true;
        xReaders[i].join();
        EXPECT_EQ(auCount[i], kauCounts[i]) << "thread number " << kauNumbers[i];
    }
    xWriter.join();
    EXPECT_TRUE(bWriting.load());
    EXPECT_EQ(xGate.GetReaderCount(), 0u);
    EXPECT_FALSE(xGate.IsClosed());
}

// Readers on the pool's workers, in both forms and with a try read nested
// inside, while the main thread writes again and again (some writes nested,
// one reading its own write): no reader sees a write half done.
class GateStressTask final : public Tolva_Task
{
public:
    static constexpr int kiReads = 3000;

    GateStressTask(Tolva_ReaderGate& rxGate, uint64_t const& ruFirst, uint64_t const& ruSecond)
        : m_rxGate(rxGate), m_ruFirst(ruFirst), m_ruSecond(ruSecond)
    {
    }
    ~GateStressTask() override { YieldUntilTaskFinished(true); }
    void DoTaskCallback() override
    {
        for (int i = 0; i < kiReads; ++i)
        {
            Tolva_ReaderGate::ReadScope const xRead(m_rxGate, (i & 1) != 0);
            if (!xRead)
                continue;
            int iTorn = m_ruFirst != m_ruSecond ? 1 : 0;
            if (i % 3 == 0)
            {
                Tolva_ReaderGate::ReadScope const xInner(m_rxGate, true);
                iTorn += xInner && m_ruFirst != m_ruSecond ? 1 : 0;
            }
            m_iTorn.fetch_add(iTorn, std::memory_order_relaxed);
            m_iReads.fetch_add(1, std::memory_order_relaxed);
        }
    }
    void OnSubmissionCallback() override {}

    std::atomic<int> m_iTorn{0};
    std::atomic<int> m_iReads{0};

private:
    Tolva_ReaderGate& m_rxGate;
    uint64_t const& m_ruFirst;
    uint64_t const& m_ruSecond;
};

TEST(Tolva_ReaderGateTest, ReadersOnThePoolNeverSeeAWriteHalfDone)
{
    Tolva_Task_System::InitialiseForHardwareThreads(4);
    {
        Tolva_ReaderGate xGate;
        uint64_t uFirst = 0, uSecond = 0;
        GateStressTask xTask(xGate, uFirst, uSecond);
        xTask.SetRequestedInstances(3);
        Tolva_Task_System::SubmitTask(&xTask);
        for (int iWrite = 0; iWrite < 400; ++iWrite)
        {
            Tolva_ReaderGate::WriteScope const xWrite(xGate);
            ++uFirst;
            if (iWrite % 5 == 0)
            {
                Tolva_ReaderGate::WriteScope const xNested(xGate);
                Tolva_ReaderGate::ReadScope const xOwn(xGate, false);
                EXPECT_NE(uFirst, uSecond);
            }
            ++uSecond;
        }
        xTask.YieldUntilTaskFinished(true);
        EXPECT_EQ(xTask.m_iTorn.load(), 0);
        EXPECT_GT(xTask.m_iReads.load(), 0);
        EXPECT_EQ(xGate.GetReaderCount(), 0u);
        EXPECT_FALSE(xGate.IsClosed());
    }
    Tolva_Task_System::Shutdown();
    Tolva_Task_System::Test_Reset();
}
} // namespace tolva_readergate_test
