#pragma once
// Tolva_ProducerConsumerQueue: a bounded ring of work items served by its own
// dedicated consumer threads, for background work outside the worker pool
// (the OS layer's background queue). Items run in the order they were added
// when there is one consumer.
//
//   static Tolva_ProducerConsumerQueue s_xQueue(8, 1, TOLVA_MULTITHREAD_STACK_SIZE_DEFAULT, "Backgnd");
//   s_xQueue.AddToQueue(&SaveThumbnail, pxImage, uSlot);   // waits while full
//
// Destroying the queue stops and waits for its consumers; items still queued
// are dropped.
//
// Threads: AddToQueue from any thread; items run on the queue's own consumer
// threads; create and destroy the queue while nobody adds.

#include "Tolva/Independent/Core/Threads/Tolva_Mutex.h"
#include "Tolva/Independent/Core/Threads/Tolva_Semaphore.h"
#include "Tolva/Independent/Core/Threads/Tolva_Thread_System.h"

#include <atomic>
#include <cstdint>

class Tolva_ProducerConsumerQueue
{
public:
    typedef void (*WorkFunction)(void* pData, uint32_t uValue);

    // One entry; an empty entry has a null function.
    struct TaskDataPacket
    {
        WorkFunction m_pfnFunction = nullptr;
        void* m_pData = nullptr;
        uint32_t m_uValue = 0;
    };

    Tolva_ProducerConsumerQueue(unsigned uQueueSize, unsigned uConsumers, TOLVA_MULTITHREAD_STACK_SIZE eStackSize,
                                char const* szThreadName);
    ~Tolva_ProducerConsumerQueue();
    Tolva_ProducerConsumerQueue(Tolva_ProducerConsumerQueue const&) = delete;
    Tolva_ProducerConsumerQueue& operator=(Tolva_ProducerConsumerQueue const&) = delete;

    // Waits while the queue is full. A null function is ignored.
    void AddToQueue(WorkFunction pfnFunction, void* pData, uint32_t uValue);
    // False, without waiting, when the queue is full.
    bool TryToAddToQueue(WorkFunction pfnFunction, void* pData, uint32_t uValue);
    unsigned GetMaxQueueSize() const { return m_uMaxQueueSize; }
    // Takes the next entry (used by the consumer threads); false when
    // stopping or when the slot is empty.
    bool GetFromQueue(TaskDataPacket& xPacket);

    // Wrapped around every consumed item; on this platform an autorelease
    // scope on threads other than the main thread (null there).
    static void* Platform_BeginTask();
    static void Platform_EndTask(void* pContext);

private:
    static void ConsumerThreadFunction(void const* pQueue);
    void AddInternal(WorkFunction pfnFunction, void* pData, uint32_t uValue);

    Tolva_Semaphore m_xWorkAvailable;
    Tolva_Semaphore m_xFreeSpace;
    Tolva_Semaphore m_xThreadsTerminated;
    Tolva_Mutex m_xProducerMutex;
    Tolva_Mutex m_xConsumerMutex;
    std::atomic<bool> m_bTerminate{false};
    unsigned m_uNumConsumers = 0;   // consumer threads actually started
    TaskDataPacket* m_pxRing;
    unsigned m_uWriteIndex = 0;
    unsigned m_uReadIndex = 0;
    unsigned m_uMaxQueueSize;
};
