#include "Tolva/Independent/Collections/Tolva_CollectionHelper.h"

#include <cstdlib>

// PRIVATE STAND-IN until the memory system's allocator interface lands
// (same virtual slots: destructors, Allocate, Deallocate; the base class
// takes memory from the C runtime heap).
class Tolva_Allocator
{
public:
    virtual ~Tolva_Allocator();
    virtual void* Allocate(unsigned int uSize);
    virtual void Deallocate(void* pvMemory);
};
Tolva_Allocator::~Tolva_Allocator() = default;
void* Tolva_Allocator::Allocate(unsigned int uSize) { return std::malloc(uSize); }
void Tolva_Allocator::Deallocate(void* pvMemory) { std::free(pvMemory); }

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
