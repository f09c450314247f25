/*
 * Runs stretches of one linked list through a task queue, with no workers and with three, and
 * checks after every run how often each item has run in total. Run takes a first item and an
 * exclusive end, with null meaning the end of the list. The counts add up over the runs, so an
 * item run twice or outside its stretch shows at once.
 */
#include "Tolva/Independent/Core/Threads/Tolva_Task_Queue.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Core/Tolva_CommandLine.h"
#include "Tolva/Independent/Core/Tolva_Core.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace tolva_task_queue_test
{

struct Item
{
    Item* pxNext = nullptr;
    std::atomic<int> iRuns{0};
};

Item* NextItem(const Item* pxItem) { return pxItem->pxNext; }
void RunItem(Item* pxItem) { pxItem->iRuns.fetch_add(1, std::memory_order_relaxed); }

// Counts the hooks a waiting-thread subclass would use.
class CountingQueue final : public Tolva_Task_Queue<Item, &NextItem>
{
public:
    CountingQueue() : Tolva_Task_Queue<Item, &NextItem>(0, &RunItem) {}
    int m_iSubmitted = 0;
    int m_iFinished = 0;

private:
    void OnRunSubmitted() override { ++m_iSubmitted; }
    void OnRunFinished() override { ++m_iFinished; }
};

class Tolva_Task_QueueTest : public ::testing::TestWithParam<unsigned>
{
protected:
    void SetUp() override
    {
        // One hardware thread is left for the caller, so the parameter is the number of workers.
        Tolva_Task_System::InitialiseForHardwareThreads(GetParam() + 1);
        // The last item keeps its null link, which ends the list.
        for (unsigned i = 0; i + 1 < kItems; ++i)
            m_axItems[i].pxNext = &m_axItems[i + 1];
    }
    void TearDown() override
    {
        Tolva_Task_System::Shutdown();
        Tolva_CommandLine::Shutdown();
        Tolva_Task_System::Test_Reset();
        Tolva_Core::Platform_ForgetMainThread();
    }
    static constexpr unsigned kItems = 45;
    Item m_axItems[kItems];
};

// Stretches of one list, again and again: each item of a stretch runs once
// per run and nothing outside it runs, whatever the claim size grows to.
TEST_P(Tolva_Task_QueueTest, StretchesRunEachItemOnceAndNothingElse)
{
    CountingQueue xQueue;
    struct Stretch
    {
        unsigned uFirst, uEnd;
    };
    // The last two are the edge cases: {7, 8} is a single item and {9, 9} is empty.
    const Stretch axStretches[] = {{0, 20}, {20, 40}, {40, kItems}, {0, 20}, {0, kItems}, {7, 8}, {9, 9}};
    std::vector<int> aiExpected(kItems, 0);
    int iSubmissions = 0;
    for (const Stretch& xStretch : axStretches)
    {
        Item* const pxEnd = xStretch.uEnd == kItems ? nullptr : &m_axItems[xStretch.uEnd];
        xQueue.Run(&m_axItems[xStretch.uFirst], pxEnd);
        for (unsigned i = xStretch.uFirst; i < xStretch.uEnd; ++i)
            ++aiExpected[i];
        // Only stretches of two or more items are submitted: five of these seven.
        iSubmissions += xStretch.uEnd - xStretch.uFirst > 1 ? 1 : 0;
        for (unsigned i = 0; i < kItems; ++i)
            ASSERT_EQ(m_axItems[i].iRuns.load(), aiExpected[i]) << "item " << i << " after " << xStretch.uFirst;
        if (xStretch.uEnd > xStretch.uFirst)
        {
            EXPECT_EQ(xQueue.GetItemsRun(), xStretch.uEnd - xStretch.uFirst);
        }
    }
    // A single item runs on the caller, with no submission to hand over.
    EXPECT_EQ(xQueue.m_iSubmitted, iSubmissions);
    // The finish hook is called for every run, the single and the empty one included: seven times
    // against five submissions.
    EXPECT_EQ(xQueue.m_iFinished, static_cast<int>(std::size(axStretches)));
    // A null first item is an empty list and must simply return.
    xQueue.Run(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Workers, Tolva_Task_QueueTest, ::testing::Values(0u, 3u));

}  // namespace tolva_task_queue_test
