#include "Tolva/Independent/Physics/Tolva_Physics_NodePool.h"

Tolva_Physics_NodePool::Tolva_Physics_NodePool(unsigned int uElementsPerBlock, unsigned int uElementSize)
    : m_xPool(uElementsPerBlock, uElementSize, true)
{
}

void* Tolva_Physics_NodePool::Allocate()
{
    // The mutex is re-entrant: the count and the allocation happen under one hold.
    Tolva_OptionalMutex& rxMutex = m_xPool.GetMutex();
    rxMutex.Acquire();
    void* p = nullptr;
    if (m_uCeiling == 0 || m_xPool.GetNumAllocated() < m_uCeiling)
        p = m_xPool.Allocate();
    rxMutex.Release();
    return p;
}
