/*
 * Hands work items from producers to consumer threads through a fixed ring of slots. A producer
 * takes a free-space count, fills the slot at the write index and signals work; a consumer takes
 * that work count, copies and clears the slot at the read index, and gives the space back. Each
 * index has its own mutex, so producers and consumers do not share a lock. Without a ring,
 * AddToQueue runs the item on the calling thread.
 */
#include "Tolva/Independent/Core/Threads/Tolva_ProducerConsumerQueue.h"

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <new>

// The work count's maximum covers a full ring plus one stop signal per consumer: 8 slots and 1
// consumer give 9.
Tolva_ProducerConsumerQueue::Tolva_ProducerConsumerQueue(unsigned uQueueSize, unsigned uConsumers,
                                                         TOLVA_MULTITHREAD_STACK_SIZE eStackSize,
                                                         char const* szThreadName)
    : m_xWorkAvailable("APCQ_WorkAvail", 0, uQueueSize + uConsumers),
      m_xFreeSpace("APCQ_FreeSpace", 0, uQueueSize),
      m_xThreadsTerminated("APCQ_ThreadsTerminated", 0, uConsumers),
      m_pxRing(uQueueSize ? new (std::nothrow) TaskDataPacket[uQueueSize] : nullptr),
      m_uMaxQueueSize(m_pxRing ? uQueueSize : 0)
{
    if (!m_pxRing)
    {
        if (uQueueSize)
            Tolva_CommandConsole::Printf("Tolva_ProducerConsumerQueue '%s': out of memory, items run on their producer",
                                         szThreadName ? szThreadName : "");
        return;
    }
    // Free space is counted only once the ring exists.
    for (unsigned i = 0; i < m_uMaxQueueSize; ++i)
        m_xFreeSpace.Platform_Signal();
    for (unsigned i = 0; i < uConsumers; ++i)
    {
        Tolva_Platform_Thread xThread;   // not kept: the thread is detached
        // Only threads that started are counted, since the destructor waits for one termination
        // signal from each.
        if (Tolva_Thread_System::Platform_CreateThread(xThread, szThreadName, &ConsumerThreadFunction, this, eStackSize,
                                                       Tolva_Thread_System::THREAD_PRIORITY_HIGH))
            ++m_uNumConsumers;
    }
}

Tolva_ProducerConsumerQueue::~Tolva_ProducerConsumerQueue()
{
    // Set before the signals below, so that a consumer they wake sees it and leaves. From then on
    // a consumer takes at most one more count, so one signal each is enough.
    m_bTerminate.store(true, std::memory_order_release);
    for (unsigned i = 0; i < m_uNumConsumers; ++i)
        m_xWorkAvailable.Platform_Signal();
    for (unsigned i = 0; i < m_uNumConsumers; ++i)
        m_xThreadsTerminated.Platform_Wait();
    delete[] m_pxRing;
}

void Tolva_ProducerConsumerQueue::AddToQueue(WorkFunction pfnFunction, void* pData, uint32_t uValue)
{
    if (!pfnFunction)
        return;
    if (!m_pxRing || m_uNumConsumers == 0)
    {
        // Nobody would ever take it: waiting for room would never end.
        if (!TryToAddToQueue(pfnFunction, pData, uValue))
        {
            void* pContext = Platform_BeginTask();
            pfnFunction(pData, uValue);
            Platform_EndTask(pContext);
        }
        return;
    }
    m_xFreeSpace.Platform_Wait();
    AddInternal(pfnFunction, pData, uValue);
}

bool Tolva_ProducerConsumerQueue::TryToAddToQueue(WorkFunction pfnFunction, void* pData, uint32_t uValue)
{
    // The free-space count is taken last, so that a refused call uses up no slot.
    if (!pfnFunction || !m_pxRing || !m_xFreeSpace.Platform_TryWait())
        return false;
    AddInternal(pfnFunction, pData, uValue);
    return true;
}

void Tolva_ProducerConsumerQueue::AddInternal(WorkFunction pfnFunction, void* pData, uint32_t uValue)
{
    Tolva_ScopedMutex xLock(m_xProducerMutex);
    TaskDataPacket& xSlot = m_pxRing[m_uWriteIndex];
    m_uWriteIndex = (m_uWriteIndex + 1) % m_uMaxQueueSize;
    xSlot.m_pfnFunction = pfnFunction;
    xSlot.m_pData = pData;
    xSlot.m_uValue = uValue;
    // Signalled only once the slot is filled: a consumer woken earlier could find it still empty.
    m_xWorkAvailable.Platform_Signal();
}

bool Tolva_ProducerConsumerQueue::GetFromQueue(TaskDataPacket& xPacket)
{
    if (m_bTerminate.load(std::memory_order_acquire) || !m_pxRing)
        return false;
    Tolva_ScopedMutex xLock(m_xConsumerMutex);
    TaskDataPacket& xSlot = m_pxRing[m_uReadIndex];
    m_uReadIndex = (m_uReadIndex + 1) % m_uMaxQueueSize;
    if (!xSlot.m_pfnFunction)
        return false;
    xPacket = xSlot;
    // Cleared before the space is signalled; the other way round, this could wipe an item a
    // producer had just stored.
    xSlot = TaskDataPacket();
    m_xFreeSpace.Platform_Signal();
    return true;
}

void Tolva_ProducerConsumerQueue::ConsumerThreadFunction(void const* pQueue)
{
    Tolva_ProducerConsumerQueue* pxQueue = static_cast<Tolva_ProducerConsumerQueue*>(const_cast<void*>(pQueue));
    while (!pxQueue->m_bTerminate.load(std::memory_order_acquire))
    {
        pxQueue->m_xWorkAvailable.Platform_Wait();
        TaskDataPacket xPacket;
        // The item runs from a local copy with the consumer lock released, so a long one blocks
        // neither its slot nor other consumers.
        if (pxQueue->GetFromQueue(xPacket))
        {
            void* pContext = Platform_BeginTask();
            xPacket.m_pfnFunction(xPacket.m_pData, xPacket.m_uValue);
            Platform_EndTask(pContext);
        }
    }
    pxQueue->m_xThreadsTerminated.Platform_Signal();   // last touch of the queue
}
