/*
 * Sends each request to the given allocator, or to malloc and free when it is null; a block must
 * go back through the allocator it came from.
 */
#include "Tolva/Independent/Collections/Tolva_CollectionHelper.h"

#include "Tolva/Independent/Core/Memory/Tolva_Allocator.h"

#include <cstdlib>

void* Tolva_CollectionHelper::Allocate(Tolva_Allocator* pxAllocator, unsigned uBytes)
{
    return pxAllocator ? pxAllocator->Allocate(uBytes) : std::malloc(uBytes);
}

void Tolva_CollectionHelper::Deallocate(Tolva_Allocator* pxAllocator, void* pvMemory)
{
    if (!pvMemory)
        return;
    if (pxAllocator)
        pxAllocator->Deallocate(pvMemory);
    else
        std::free(pvMemory);
}
