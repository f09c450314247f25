#pragma once
// Tolva_Concurrent_Queue<T>: a bounded lock-free queue for any number of
// producers and consumers. Every cell carries a sequence number: a producer
// may fill the cell at position p when its sequence is p, a consumer may
// empty it when its sequence is p + 1. Neither call blocks: TryToAdd fails
// when the queue is full, TryToRemove when it is empty. T is copied in and
// out, so keep it small (records or pointers).
//
//   Tolva_Concurrent_Queue<Block> queue(16);    // cells: power of two >= 16
//   if (!queue.TryToAdd(block)) ...            // full
//
// Threads: any number of adding and removing threads at once; construct and
// destroy it while no other thread uses it.

#include "Tolva/Independent/Core/Threads/Tolva_Semaphore.h"

#include <atomic>
#include <cstdint>
#include <new>
#include <thread>

template <class T>
class Tolva_Concurrent_Queue
{
public:
    // capacity is raised to a power of two of at least 16.
    explicit Tolva_Concurrent_Queue(uint32_t capacity)
    {
        uint32_t cells = 16;
        while (cells < capacity && cells < (1u << 30))
            cells <<= 1;
        m_pxCells = new (std::nothrow) Cell[cells];
        // Without cells every add and remove fails.
        m_uMask = m_pxCells ? cells - 1 : 0;
        if (m_pxCells)
            for (uint32_t i = 0; i < cells; ++i)
                m_pxCells[i].uSequence.store(i, std::memory_order_relaxed);
    }
    ~Tolva_Concurrent_Queue() { delete[] m_pxCells; }
    Tolva_Concurrent_Queue(Tolva_Concurrent_Queue const&) = delete;
    Tolva_Concurrent_Queue& operator=(Tolva_Concurrent_Queue const&) = delete;

    bool TryToAdd(T const& item)
    {
        if (!m_pxCells)
            return false;
        uint64_t position = m_uTail.load(std::memory_order_relaxed);
        for (;;)
        {
            Cell& cell = m_pxCells[position & m_uMask];
            uint64_t const sequence = cell.uSequence.load(std::memory_order_acquire);
            int64_t const difference = int64_t(sequence - position);
            if (difference == 0)
            {
                if (m_uTail.compare_exchange_weak(position, position + 1, std::memory_order_relaxed))
                {
                    cell.xItem = item;
                    cell.uSequence.store(position + 1, std::memory_order_release);
                    return true;
                }
            }
            else if (difference < 0)
            {
                return false;   // the cell still holds an item a lap behind: full
            }
            else
            {
                position = m_uTail.load(std::memory_order_relaxed);
            }
        }
    }

    bool TryToRemove(T& item)
    {
        if (!m_pxCells)
            return false;
        uint64_t position = m_uHead.load(std::memory_order_relaxed);
        for (;;)
        {
            Cell& cell = m_pxCells[position & m_uMask];
            uint64_t const sequence = cell.uSequence.load(std::memory_order_acquire);
            int64_t const difference = int64_t(sequence - (position + 1));
            if (difference == 0)
            {
                if (m_uHead.compare_exchange_weak(position, position + 1, std::memory_order_relaxed))
                {
                    item = cell.xItem;
                    cell.uSequence.store(position + m_uMask + 1, std::memory_order_release);
                    return true;
                }
            }
            else if (difference < 0)
            {
                return false;   // nothing published here yet: empty
            }
            else
            {
                position = m_uHead.load(std::memory_order_relaxed);
            }
        }
    }

    uint32_t GetCapacity() const { return m_pxCells ? m_uMask + 1 : 0; }

private:
    struct Cell
    {
        std::atomic<uint64_t> uSequence{0};
        T xItem{};
    };

    Cell* m_pxCells = nullptr;
    uint64_t m_uMask = 0;
    alignas(64) std::atomic<uint64_t> m_uTail{0};
    alignas(64) std::atomic<uint64_t> m_uHead{0};
};

// Tolva_Concurrent_BlockingQueue<T>: the same queue with a semaphore counting
// the items in it, so that a consumer can sleep until one arrives.
// TryToAdd signals once per item added; Remove waits for one.
template <class T>
class Tolva_Concurrent_BlockingQueue : public Tolva_Concurrent_Queue<T>
{
public:
    explicit Tolva_Concurrent_BlockingQueue(uint32_t capacity)
        : Tolva_Concurrent_Queue<T>(capacity), m_xItems("ConcurrentQueueItems", 0, capacity)
    {
    }

    bool TryToAdd(T const& item)
    {
        if (!Tolva_Concurrent_Queue<T>::TryToAdd(item))
            return false;
        m_xItems.Platform_Signal();
        return true;
    }

    // Waits until an item is there and takes it.
    void Remove(T& item)
    {
        m_xItems.Platform_Wait();
        // The count guarantees an item; a producer may still be publishing it.
        while (!Tolva_Concurrent_Queue<T>::TryToRemove(item))
            std::this_thread::yield();
    }

    // Takes an item when one is there, without waiting.
    bool TryToRemove(T& item)
    {
        if (!m_xItems.Platform_TryWait())
            return false;
        while (!Tolva_Concurrent_Queue<T>::TryToRemove(item))
            std::this_thread::yield();
        return true;
    }

private:
    Tolva_Semaphore m_xItems;
};
