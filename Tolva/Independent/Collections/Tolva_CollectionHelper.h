#pragma once
// Where the collection templates take their memory: from the collection's
// allocator when it was given one, else from the general heap. Both ways
// answer null when memory is exhausted; collections then leave themselves
// unchanged and report the failure.
//
// Threads: as the allocator passed in (the general heap: any thread).

class Tolva_Allocator;

class Tolva_CollectionHelper
{
public:
    static void* Allocate(Tolva_Allocator* pxAllocator, unsigned uBytes);
    static void Deallocate(Tolva_Allocator* pxAllocator, void* pvMemory);
};
