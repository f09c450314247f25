// This platform's hooks around each piece of task and queue work: an
// autorelease scope on every thread but the main one.
#include "StandIn/Foundation/NS_AutoreleasePool.h"
#include "Tolva/Independent/Core/Threads/Tolva_ProducerConsumerQueue.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task.h"
#include "Tolva/Independent/Core/Tolva_Core.h"

namespace Tolva_Apple_Tasks_Local
{
namespace
{
void* BeginWork()
{
    if (Tolva_Core::Platform_IsMainThread())
        return nullptr;
    return NS::AutoreleasePool::Create();
}

void EndWork(void* pContext)
{
    if (pContext)
        static_cast<NS::AutoreleasePool*>(pContext)->Release();
}
} // namespace
}

void* Tolva_Task::Platform_BeginTask() { return Tolva_Apple_Tasks_Local::BeginWork(); }
void Tolva_Task::Platform_EndTask(void* pContext) { Tolva_Apple_Tasks_Local::EndWork(pContext); }

void* Tolva_ProducerConsumerQueue::Platform_BeginTask() { return Tolva_Apple_Tasks_Local::BeginWork(); }
void Tolva_ProducerConsumerQueue::Platform_EndTask(void* pContext) { Tolva_Apple_Tasks_Local::EndWork(pContext); }
