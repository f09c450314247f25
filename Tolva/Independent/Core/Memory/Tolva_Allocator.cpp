/*
 * Puts two memory sources behind one interface, the C heap and a Tolva heap; a block must go back
 * to the kind that gave it.
 */
#include "Tolva/Independent/Core/Memory/Tolva_Allocator.h"

#include "Tolva/Independent/Core/Memory/Tolva_MemHeap.h"

#include <cstdlib>

void* Tolva_Allocator::Allocate(unsigned int size)
{
    return std::malloc(size);
}

void Tolva_Allocator::Deallocate(void* block)
{
    std::free(block);
}

Tolva_Allocator& Tolva_Allocator::DefaultAllocator()
{
    // Made on first use and shared by every caller.
    static Tolva_Allocator ls_xDefault;
    return ls_xDefault;
}

void* Tolva_Allocator_Memheap::Allocate(unsigned int size)
{
    return m_xHeap.Alloc(size);
}

void Tolva_Allocator_Memheap::Deallocate(void* block)
{
    m_xHeap.Free(block);
}
