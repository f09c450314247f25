// The reader gate: a writer waits for the readers inside, try readers are
// refused while it writes, waiting readers get in once it is done, and a
// writer's own thread neither waits for itself nor reopens the gate early.
#include "Tolva/Independent/Core/Threads/Tolva_ReaderGate.h"
#include "Tolva/Independent/Core/Threads/Tolva_Thread_System.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace tolva_readergate_test
{
void WaitFor(std::atomic<bool> const& rbFlag)
{
    while (!rbFlag.load())
        Tolva_Thread_System::Platform_YieldCurrentThread();
}

TEST(Tolva_ReaderGateTest, AWriterWaitsForTheReadersInsideAndTurnsNewOnesAway)
{
    Tolva_ReaderGate xGate;
    ASSERT_TRUE(xGate.TryEnterRead());
    ASSERT_TRUE(xGate.TryEnterRead());
    std::atomic<bool> bWriting{false};
    std::thread xWriter([&] {
        Tolva_ReaderGate::WriteScope const xWrite(xGate);
        bWriting = true;
    });
    while (!xGate.IsClosed())
        Tolva_Thread_System::Platform_YieldCurrentThread();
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
} // namespace tolva_readergate_test
