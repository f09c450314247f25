#pragma once
// Tolva_ResizingMempool: a pool of equal-size elements that grows by whole
// blocks of a fixed number of elements. Allocate takes from the first block
// with a free element and adds a block when all are full (null only when
// that fails); a block is freed as soon as its last element comes back.
// Elements are 8-byte aligned, 16-byte aligned when the element size is a
// multiple of 16.
//
// Threads: not locked until EnableThreadSafety(); then every call holds the
// pool's mutex.

#include "Tolva/Independent/Collections/Tolva_OptionalMutex.h"

class Tolva_ResizingMempool
{
public:
    // elementsPerBlock at least 1; elementSize in bytes.
    Tolva_ResizingMempool(unsigned int elementsPerBlock, unsigned int elementSize, bool threadSafe = false);
    ~Tolva_ResizingMempool();
    Tolva_ResizingMempool(Tolva_ResizingMempool const&) = delete;
    Tolva_ResizingMempool& operator=(Tolva_ResizingMempool const&) = delete;

    void* Allocate();
    // Null and pointers no block holds are ignored.
    void Deallocate(void* element);
    // Frees every block at once, whatever is still out. The three names are
    // the same operation; callers use the one that reads best.
    void ForceReset();
    void Reset() { ForceReset(); }
    void DeallocatePool() { ForceReset(); }

    unsigned int GetNumAllocated();
    unsigned int GetNumBlocks();
    unsigned int GetSizeOfElement() const { return m_uElementSize; }

    void EnableThreadSafety() { m_xMutex.Enable(); }
    void DisableThreadSafety() { m_xMutex.Disable(); }
    Tolva_OptionalMutex& GetMutex() { return m_xMutex; }

private:
    struct Block;

    Block* NewBlock();

    Block* m_pxBlocks = nullptr;
    unsigned int m_uElementsPerBlock;
    unsigned int m_uElementSize;
    unsigned int m_uStride;
    unsigned int m_uNumAllocated = 0;
    Tolva_OptionalMutex m_xMutex;
};
