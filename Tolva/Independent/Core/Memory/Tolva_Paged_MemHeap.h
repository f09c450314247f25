#pragma once
// Tolva_Paged_MemHeap: a heap that grows by adding whole region heaps of one
// fixed size (up to a maximum count) and gives empty ones back in Trim().
// A request larger than one region can never be served. Allocation returns
// null when every sub-heap refuses and no more can be added.
//
// Threads: when made thread-safe every entry point holds the paged heap's
// mutex; the sub-heaps then run without their own.

#include "Tolva/Independent/Collections/Tolva_OptionalMutex.h"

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

    void EnableThreadSafety() { m_xMutex.Enable(); }
    void DisableThreadSafety() { m_xMutex.Disable(); }
    void AcquireMutex() { m_xMutex.Acquire(); }
    void ReleaseMutex() { m_xMutex.Release(); }
    void DisableThreadSafetyWarning() {}
    void SetThreadSafetyWarningBehaviour(Tolva_OptionalMutex::MULTITHREAD_WARN_BEHAVIOUR) {}
    void DisableOutOfMemoryAssert() {}

private:
    void* AllocFrom(Tolva_MemHeap* heap, unsigned long size, unsigned long alignment);

    Tolva_MemHeap** m_apxHeaps = nullptr;
    unsigned int m_uMaxHeaps = 0;
    unsigned int m_uNumHeaps = 0;
    unsigned int m_uRegionSize = 0;
    int m_iLastHeap = -1;
    Tolva_OptionalMutex m_xMutex;
};
