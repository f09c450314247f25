#include "Tolva/NX/Core/Tolva_NX_OS.h"

#include "Tolva/Independent/Core/Threads/Tolva_ProducerConsumerQueue.h"

void Tolva_NX_OS::SubmitBackgroundTask(void (*pfnFunction)(void*, uint32_t), void* pData, uint32_t uValue)
{
    // Made on first use, so that programs that never submit start no thread;
    // it then lives for the rest of the run.
    static Tolva_ProducerConsumerQueue ls_xBackgroundQueue(8, 1, TOLVA_MULTITHREAD_STACK_SIZE_DEFAULT,
                                                           "Backgnd_OS_Tasks");
    ls_xBackgroundQueue.AddToQueue(pfnFunction, pData, uValue);
}
