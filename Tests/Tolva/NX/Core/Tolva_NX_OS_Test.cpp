/*
 * Submits 20 numbered tasks from one thread and checks, through a log shared by pointer, that they
 * ran in submission order and off the submitting thread.
 */
#include "Tolva/NX/Core/Tolva_NX_OS.h"

#include "Tolva/Independent/Core/Threads/Tolva_Semaphore.h"
#include "Tolva/Independent/Core/Threads/Tolva_Thread_System.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace tolva_nx_os_test
{

struct BackgroundLog
{
    std::vector<uint32_t> auValues;   // written by the background thread only
    std::atomic<int> iOnCaller{0};
    Tolva_ThreadID xCaller = 0;
    Tolva_Semaphore xDone{"BackgroundDone", 0, 1};
};

void RecordBackground(void* pData, uint32_t uValue)
{
    BackgroundLog* pxLog = static_cast<BackgroundLog*>(pData);
    if (Tolva_Thread_System::Platform_GetCurrentThreadID() == pxLog->xCaller)
        pxLog->iOnCaller.fetch_add(1);
    pxLog->auValues.push_back(uValue);
    // 19 is the last value submitted, so with tasks run in order the signal follows the final
    // push_back.
    if (uValue == 19)
        pxLog->xDone.Platform_Signal();
}

TEST(Tolva_NX_OS, BackgroundTasksRunInOrderOnTheirOwnThread)
{
    BackgroundLog xLog;
    xLog.xCaller = Tolva_Thread_System::Platform_GetCurrentThreadID();
    for (uint32_t u = 0; u < 20; ++u)   // more than the queue's 8 entries: the caller waits for room
        Tolva_NX_OS::SubmitBackgroundTask(&RecordBackground, &xLog, u);
    // The wait must come before the vector is read, as it has no lock of its own, and it keeps the
    // stack-held log alive while tasks still use it.
    xLog.xDone.Platform_Wait();
    ASSERT_EQ(xLog.auValues.size(), 20u);
    for (uint32_t u = 0; u < 20; ++u)
        EXPECT_EQ(xLog.auValues[u], u);
    EXPECT_EQ(xLog.iOnCaller.load(), 0);
}

}  // namespace tolva_nx_os_test
