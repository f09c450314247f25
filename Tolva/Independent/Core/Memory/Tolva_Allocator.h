#pragma once
// Tolva_Allocator: the interface through which pools, heaps, buffers and
// collections take raw memory. The base class serves from the C runtime heap;
// Tolva_Allocator_Memheap serves from a Tolva_MemHeap, so a heap can be passed
// wherever an allocator is expected. Allocate returns null when no memory is
// left; nothing here aborts.
//
// Threads: as the allocator behind it (the default allocator: any thread).

class Tolva_MemHeap;

class Tolva_Allocator
{
public:
    virtual ~Tolva_Allocator() = default;

    // size in bytes; null when no memory is left.
    virtual void* Allocate(unsigned int size);
    // Null is ignored.
    virtual void Deallocate(void* block);

    // The process-wide default allocator (C runtime heap), made on first call.
    static Tolva_Allocator& DefaultAllocator();
};

class Tolva_Allocator_Memheap : public Tolva_Allocator
{
public:
    explicit Tolva_Allocator_Memheap(Tolva_MemHeap& heap) : m_xHeap(heap) {}

    void* Allocate(unsigned int size) override;
    void Deallocate(void* block) override;

private:
    Tolva_MemHeap& m_xHeap;
};
