#pragma once
// Tolva_Paged_MemHeap: a heap that grows by adding whole region heaps of one
// fixed size (up to a maximum count) and gives empty ones back in Trim().
// A request larger than one region can never be served. Allocation returns
// null when every sub-heap refuses and no more can be added.
//
// Free finds the sub-heap holding a block by a binary search of the
// sub-heaps sorted by region address.
//
// Threads: when made thread-safe the sub-heaps are used under the paged
// heap's lock, a spinning lock that the thread holding it may take again;
// the sub-heaps run without their own. AcquireMutex/ReleaseMutex take the
// same lock around several calls. Enabling and disabling it happen while no
// other thread uses the heap.
//
// Each thread using a thread-safe heap has a small front of its own, so that
// most calls take no lock at all: its frees wait in a short list, and small
// blocks (chunks of 80 bytes or less, requests of up to 72 bytes) wait in
// one short stack per chunk size. The thread hands its waiting frees to the
// sub-heaps (keeping small blocks it has room for) when the list is full and
// whenever it takes the lock anyway; an empty stack is refilled with a few
// blocks under one lock. A request that no sub-heap can serve first gives
// the calling thread's front back and tries again; Trim gives it back too,
// and a thread's front goes back when the thread ends. Blocks waiting in
// another thread's front still count as in use (at most a few KiB per thread).

#include "Tolva/Independent/Collections/Tolva_OptionalMutex.h"

#include <atomic>

class Tolva_MemHeap;

class Tolva_Paged_MemHeap
{
public:
    // regionSize: bytes per sub-heap; maxHeaps: the most sub-heaps at once.
    Tolva_Paged_MemHeap(unsigned int regionSize, unsigned int maxHeaps, bool threadSafe);
    ~Tolva_Paged_MemHeap();
    Tolva_Paged_MemHeap(Tolva_Paged_MemHeap const&) = delete;
    Tolva_Paged_MemHeap& operator=(Tolva_Paged_MemHeap const&) = delete;

    void* Alloc(unsigned long size) { return Alloc(size, 0); }
    // alignment 0: a plain allocation.
    void* Alloc(unsigned long size, unsigned long alignment);
    // A pointer outside every sub-heap is ignored.
    void Free(void* block);
    // Destroys every sub-heap that holds nothing.
    void Trim();

    unsigned int GetNumHeaps() const { return m_uNumHeaps; }

    void EnableThreadSafety()
    {
        if (m_pxShared)
            m_bThreadSafe.store(true, std::memory_order_relaxed);
    }
    // The calling thread's front is given back first.
    void DisableThreadSafety();
    void AcquireMutex() { Lock(); }
    void ReleaseMutex() { Unlock(); }
    void DisableThreadSafetyWarning() {}
    void SetThreadSafetyWarningBehaviour(Tolva_OptionalMutex::MULTITHREAD_WARN_BEHAVIOUR) {}
    void DisableOutOfMemoryAssert() {}

    // The per-thread front (defined with the heap's code).
    struct Front;
    // The lock, and whether the heap still lives: it outlives the heap while
    // a thread's front still names it.
    struct Shared;

private:
    void* AllocFrom(Tolva_MemHeap* heap, unsigned long size, unsigned long alignment);
    void* AllocLocked(unsigned long size, unsigned long alignment);
    void FreeLocked(void* block);
    // A small block for the calling thread's front, refilling it under the lock.
    void* AllocSmall(Front& front, unsigned int sizeClass, unsigned long size);
    void* AllocThroughLock(Front* front, unsigned long size, unsigned long alignment);
    // Under the lock: the front's waiting frees go to the sub-heaps (small
    // ones to the front's stacks while they have room, unless keepSmall is
    // false, which also empties the stacks).
    void HandBack(Front& front, bool keepSmall);
    bool IsThreadSafe() const { return m_bThreadSafe.load(std::memory_order_relaxed); }
    void Lock();
    void Unlock();
    // The sub-heap whose region holds the block, or null.
    Tolva_MemHeap* FindHeapByAddress(void const* block) const;
    // Its place in the address order; the sub-heaps' creation counts below.
    unsigned int FindAddressIndex(void const* block) const;
    void AddToAddressOrder(Tolva_MemHeap* heap);
    void RemoveFromAddressOrder(Tolva_MemHeap* heap);

    class Scoped
    {
    public:
        explicit Scoped(Tolva_Paged_MemHeap& heap) : m_xHeap(heap) { m_xHeap.Lock(); }
        ~Scoped() { m_xHeap.Unlock(); }
        Scoped(Scoped const&) = delete;
        Scoped& operator=(Scoped const&) = delete;

    private:
        Tolva_Paged_MemHeap& m_xHeap;
    };

    Tolva_MemHeap** m_apxHeaps = nullptr;
    // The same sub-heaps sorted by region address (Free's search), and the
    // count of sub-heaps made before each of them (same order).
    Tolva_MemHeap** m_apxByAddress = nullptr;
    unsigned long long* m_auMadeAfter = nullptr;
    unsigned int m_uMaxHeaps = 0;
    unsigned int m_uNumHeaps = 0;
    unsigned int m_uRegionSize = 0;
    int m_iLastHeap = -1;
    std::atomic<bool> m_bThreadSafe{false};
    // Sub-heaps made so far: a free waiting in a front is never handed to a
    // sub-heap made after it (that block was not the heap's when freed).
    std::atomic<unsigned long long> m_uHeapsMade{0};
    Shared* m_pxShared = nullptr;
};
