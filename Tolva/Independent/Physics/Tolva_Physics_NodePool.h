#pragma once
// Tolva_Physics_NodePool: the locked pool behind the physics step's small
// records (environment-cache nodes, collision-effect reports, contact
// clusters). A Tolva_ResizingMempool that grows by whole blocks and takes its
// mutex for every call, with an optional ceiling on the records out at once
// (0: none), so that an exhausted pool can be shown.
//
// Threads: any thread.

#include "Tolva/Independent/Collections/Tolva_ResizingMempool.h"

class Tolva_Physics_NodePool
{
public:
    Tolva_Physics_NodePool(unsigned int uElementsPerBlock, unsigned int uElementSize);

    // Room for one record, or null when the pool is exhausted (memory or ceiling).
    void* Allocate();
    // Null and pointers the pool does not hold are ignored.
    void Deallocate(void* pElement) { m_xPool.Deallocate(pElement); }
    // Takes back every record at once.
    void ForceReset() { m_xPool.ForceReset(); }
    unsigned int GetNumAllocated() { return m_xPool.GetNumAllocated(); }

    unsigned int GetCeiling() const { return m_uCeiling; }
    // Set only while no other thread uses the pool.
    void SetCeiling(unsigned int uCeiling) { m_uCeiling = uCeiling; }

private:
    Tolva_ResizingMempool m_xPool;
    unsigned int m_uCeiling = 0;
};
