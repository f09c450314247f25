/*
 * Checks a bounded queue of function, data and value items served by its own consumer threads.
 * Consume logs each value and the thread it ran on, and can be held at a gate so that a test
 * decides when the ring drains. ConsumeLast signals a semaphore after the final item, and the
 * tests wait for that before they read the plain vector.
 */
#include "Tolva/Independent/Core/Threads/Tolva_ProducerConsumerQueue.h"
#include "Tolva/Independent/Core/Threads/Tolva_Semaphore.h"
#include "Tolva/Independent/Core/Threads/Tolva_Thread_System.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace tolva_producerconsumerqueue_test
{

struct Consumed
{
    std::vector<uint32_t> auValues;   // written by the consumer thread only
    // 0 stands for no thread recorded yet.
    std::atomic<Tolva_ThreadID> xFirstThread{0};
    std::atomic<int> iOtherThreads{0};
    std::atomic<bool> bGate{true};
    std::atomic<int> iStarted{0};
    Tolva_Semaphore xLastDone{"LastDone", 0, 1};
};

void Consume(void* pData, uint32_t uValue)
{
    Consumed* pxConsumed = static_cast<Consumed*>(pData);
    // Counted before the gate, so a test can see that an item has left the ring while its consumer
    // is still held.
    pxConsumed->iStarted.fetch_add(1);
    while (!pxConsumed->bGate.load())
        Tolva_Thread_System::Platform_YieldCurrentThread();
    Tolva_ThreadID const xSelf = Tolva_Thread_System::Platform_GetCurrentThreadID();
    Tolva_ThreadID xExpected = 0;
    // The first call stores its thread. On later calls the exchange fails and puts the stored ID
    // in xExpected, so only a different thread is counted.
    if (!pxConsumed->xFirstThread.compare_exchange_strong(xExpected, xSelf) && xExpected != xSelf)
        pxConsumed->iOtherThreads.fetch_add(1);
    pxConsumed->auValues.push_back(uValue);
}

void ConsumeLast(void* pData, uint32_t uValue)
{
    Consume(pData, uValue);
    // Signalled after the value is stored, so a waiter that wakes finds it in the vector.
    static_cast<Consumed*>(pData)->xLastDone.Platform_Signal();
}

TEST(Tolva_ProducerConsumerQueue, OneConsumerTakesItemsInOrderOnItsOwnThread)
{
    Consumed xConsumed;
    {
        Tolva_ProducerConsumerQueue xQueue(8, 1, TOLVA_MULTITHREAD_STACK_SIZE_DEFAULT, "Test_Consumer");
        EXPECT_EQ(xQueue.GetMaxQueueSize(), 8u);
        for (uint32_t u = 0; u < 99; ++u)
            xQueue.AddToQueue(&Consume, &xConsumed, u);   // waits whenever the ring is full
        xQueue.AddToQueue(&ConsumeLast, &xConsumed, 99);
        xConsumed.xLastDone.Platform_Wait();
    }
    ASSERT_EQ(xConsumed.auValues.size(), 100u);
    for (uint32_t u = 0; u < 100; ++u)
        EXPECT_EQ(xConsumed.auValues[u], u);
    EXPECT_NE(xConsumed.xFirstThread.load(), Tolva_Thread_System::Platform_GetCurrentThreadID());
    EXPECT_EQ(xConsumed.iOtherThreads.load(), 0);
}

TEST(Tolva_ProducerConsumerQueue, FullQueueRefusesTryAddUntilTheConsumerFreesASlot)
{
    Consumed xConsumed;
    xConsumed.bGate = false;
    // Declared after xConsumed so that the queue is destroyed first, while the data its consumer
    // uses still exists.
    Tolva_ProducerConsumerQueue xQueue(8, 1, TOLVA_MULTITHREAD_STACK_SIZE_DEFAULT, "Test_Consumer");
    ASSERT_TRUE(xQueue.TryToAddToQueue(&Consume, &xConsumed, 0));
    while (xConsumed.iStarted.load() == 0)   // the consumer holds item 0: the ring is empty again
        Tolva_Thread_System::Platform_YieldCurrentThread();
    // Item 0 is out of the ring, so eight more fit and the ninth is refused.
    for (uint32_t u = 1; u <= 8; ++u)
        EXPECT_TRUE(xQueue.TryToAddToQueue(&Consume, &xConsumed, u));
    EXPECT_FALSE(xQueue.TryToAddToQueue(&Consume, &xConsumed, 9));
    EXPECT_FALSE(xQueue.TryToAddToQueue(nullptr, &xConsumed, 9));
    // The gate must open before the blocking add: with the consumer held, no slot would ever come
    // free.
    xConsumed.bGate = true;
    xQueue.AddToQueue(&ConsumeLast, &xConsumed, 9);   // waits for the first free slot
    xConsumed.xLastDone.Platform_Wait();
    ASSERT_EQ(xConsumed.auValues.size(), 10u);
    EXPECT_EQ(xConsumed.auValues.back(), 9u);
}

TEST(Tolva_ProducerConsumerQueue, WithoutConsumersItemsWaitAndOverflowRunsOnTheProducer)
{
    Consumed xConsumed;
    {
        Tolva_ProducerConsumerQueue xQueue(8, 0, TOLVA_MULTITHREAD_STACK_SIZE_DEFAULT, "Nobody");
        for (uint32_t u = 0; u < 8; ++u)
            EXPECT_TRUE(xQueue.TryToAddToQueue(&Consume, &xConsumed, u));
        EXPECT_FALSE(xQueue.TryToAddToQueue(&Consume, &xConsumed, 8));
        EXPECT_TRUE(xConsumed.auValues.empty());
        // Waiting for a consumer that does not exist would never end.
        xQueue.AddToQueue(&Consume, &xConsumed, 8);
        // Item 8 ran inside AddToQueue, ahead of items 0 to 7, which are still queued.
        EXPECT_EQ(xConsumed.auValues, std::vector<uint32_t>{8});
    }   // the queued items are dropped
    EXPECT_EQ(xConsumed.auValues.size(), 1u);
}

}  // namespace tolva_producerconsumerqueue_test
