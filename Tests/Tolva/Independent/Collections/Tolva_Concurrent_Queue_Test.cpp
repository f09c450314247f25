/*
 * Checks the bounded queue first on one thread, for order and for its limits, and then with
 * several producers and consumers at once. TryToAdd and TryToRemove answer false on a full or
 * empty queue, so the threads yield and try again. The blocking variant lets its consumer wait
 * inside Remove instead. The threaded tests compare sums, because the order between threads is not
 * fixed.
 */
#include "Tolva/Independent/Collections/Tolva_Concurrent_Queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

TEST(Tolva_Concurrent_Queue, BoundedFifoWithCapacityRaisedToAPowerOfTwo)
{
    Tolva_Concurrent_Queue<int> queue(5);
    // 5 is raised to 16, not to 8, the next power of two; 100 below becomes 128.
    EXPECT_EQ(queue.GetCapacity(), 16u);
    int out = 0;
    EXPECT_FALSE(queue.TryToRemove(out));
    for (int i = 0; i < 16; ++i)
        ASSERT_TRUE(queue.TryToAdd(i));
    EXPECT_FALSE(queue.TryToAdd(99));
    for (int i = 0; i < 16; ++i)
    {
        ASSERT_TRUE(queue.TryToRemove(out));
        EXPECT_EQ(out, i);
    }
    EXPECT_FALSE(queue.TryToRemove(out));
    EXPECT_EQ(Tolva_Concurrent_Queue<int>(100).GetCapacity(), 128u);
}

TEST(Tolva_Concurrent_Queue, ManyProducersAndConsumersLoseNothing)
{
    Tolva_Concurrent_Queue<uint32_t> queue(64);
    constexpr uint32_t kPerProducer = 20000;
    std::atomic<uint64_t> sum{0};
    std::atomic<uint32_t> received{0};
    auto producer = [&](uint32_t base) {
        for (uint32_t i = 0; i < kPerProducer; ++i)
            while (!queue.TryToAdd(base + i))
                std::this_thread::yield();
    };
    auto consumer = [&] {
        uint32_t value;
        // An empty queue does not mean the end, so consumers stop by the shared count of 60000. A
        // lost item would keep them running instead of giving a wrong sum.
        while (received.load() < 3 * kPerProducer)
            if (queue.TryToRemove(value))
            {
                sum += value;
                ++received;
            }
            else
                std::this_thread::yield();
    };
    std::vector<std::thread> threads;
    // The bases 0, 20000 and 40000 make the values 0 to 59999 occur once each, so the sum is
    // n(n-1)/2 with n = 60000.
    for (uint32_t p = 0; p < 3; ++p)
        threads.emplace_back(producer, p * kPerProducer);
    threads.emplace_back(consumer);
    threads.emplace_back(consumer);
    for (std::thread& thread : threads)
        thread.join();
    uint64_t const n = 3 * kPerProducer;
    EXPECT_EQ(sum.load(), n * (n - 1) / 2);
}

TEST(Tolva_Concurrent_BlockingQueue, ConsumerSleepsUntilItemsArrive)
{
    Tolva_Concurrent_BlockingQueue<int> queue(16);
    int out = 0;
    EXPECT_FALSE(queue.TryToRemove(out));
    std::atomic<int> sum{0};
    std::thread consumer([&] {
        // Takes exactly as many items as are added below; one more Remove would wait forever and
        // the join with it.
        for (int i = 0; i < 1000; ++i)
        {
            int item = 0;
            queue.Remove(item);
            sum += item;
        }
    });
    // 1000 items pass through 16 places, so the producer has to wait whenever the consumer falls
    // behind.
    for (int i = 1; i <= 1000; ++i)
        while (!queue.TryToAdd(i))
            std::this_thread::yield();
    consumer.join();
    EXPECT_EQ(sum.load(), 1000 * 1001 / 2);
    EXPECT_FALSE(queue.TryToRemove(out));
}
