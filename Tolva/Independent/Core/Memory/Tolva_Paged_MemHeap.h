#pragma once
// Tolva_Paged_MemHeap: a heap that grows by adding whole region heaps of one
// fixed size (up to a maximum count) and gives empty ones back in Trim().
// A request larger than one region can never be served. Allocation returns
// null when every sub-heap refuses and no more can be added.
//
// Free finds the sub-heap holding a block by a binary search of the
// sub-heaps sorted by region address.
//
// Threads: when made thread-safe every entry point holds the paged heap's
// lock, a spinning lock that the thread holding it may take again (an
// allocation costs one atomic exchange rather than a system mutex); the
// sub-heaps run without their own. AcquireMutex/ReleaseMutex take the same
// lock around several calls. Enabling and disabling it happen while no other
// thread uses the heap.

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

    void EnableThreadSafety() { m_bThreadSafe = true; }
    void DisableThreadSafety() { m_bThreadSafe = false; }
    void AcquireMutex() { Lock(); }
    void ReleaseMutex() { Unlock(); }
    void DisableThreadSafetyWarning() {}
    void SetThreadSafetyWarningBehaviour(Tolva_OptionalMutex::MULTITHREAD_WARN_BEHAVIOUR) {}
    void DisableOutOfMemoryAssert() {}

private:
    void* AllocFrom(Tolva_MemHeap* heap, unsigned long size, unsigned long alignment);
    void* AllocLocked(unsigned long size, unsigned long alignment);
    void Lock();
    void Unlock();
    // The sub-heap whose region holds the block, or null.
    Tolva_MemHeap* FindHeapByAddress(void const* block) const;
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
    // The same sub-heaps sorted by region address (Free's search).
    Tolva_MemHeap** m_apxByAddress = nullptr;
    unsigned int m_uMaxHeaps = 0;
    unsigned int m_uNumHeaps = 0;
    unsigned int m_uRegionSize = 0;
    int m_iLastHeap = -1;
    bool m_bThreadSafe = false;
    std::atomic<bool> m_bLocked{false};
    // The thread holding the lock (its marker's address) and how often.
    std::atomic<void const*> m_pOwner{nullptr};
    unsigned int m_uLockDepth = 0;
};
