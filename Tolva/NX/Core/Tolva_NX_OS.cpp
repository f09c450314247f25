#include "Tolva/NX/Core/Tolva_NX_OS.h"

#include "Tolva/Independent/Core/Threads/Tolva_ProducerConsumerQueue.h"

#include <condition_variable>
#include <mutex>

void Tolva_NX_OS::SubmitBackgroundTask(void (*pfnFunction)(void*, uint32_t), void* pData, uint32_t uValue)
{
    // Made on first use, so that programs that never submit start no thread;
    // it then lives for the rest of the run.
    static Tolva_ProducerConsumerQueue ls_xBackgroundQueue(8, 1, TOLVA_MULTITHREAD_STACK_SIZE_DEFAULT,
                                                           "Backgnd_OS_Tasks");
    ls_xBackgroundQueue.AddToQueue(pfnFunction, pData, uValue);
}

namespace
{
struct BackgroundMarker
{
    std::mutex xMutex;
    std::condition_variable xDone;
    bool bDone = false;
};

void SignalMarker(void* pData, uint32_t)
{
    auto* pxMarker = static_cast<BackgroundMarker*>(pData);
    std::lock_guard<std::mutex> xLock(pxMarker->xMutex);
    pxMarker->bDone = true;
    pxMarker->xDone.notify_all();
}
} // namespace

void Tolva_NX_OS::WaitForBackgroundTasks()
{
    BackgroundMarker xMarker;
    SubmitBackgroundTask(&SignalMarker, &xMarker, 0);
    std::unique_lock<std::mutex> xLock(xMarker.xMutex);
    xMarker.xDone.wait(xLock, [&] { return xMarker.bDone; });
}
