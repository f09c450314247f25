#pragma once
// Tolva_MemStack: a stack allocator over a caller's buffer. Blocks are handed
// out from the end of the buffer downwards; freeing the topmost block gives
// its space back at once, freeing a deeper block only marks it, and its space
// returns when everything above it has been freed. Allocate returns null when
// the entry array or the buffer is used up. No lock.
//
// Threads: not locked; one thread at a time per stack.

class Tolva_MemStack
{
public:
    // maxEntries: how many blocks may be live at once.
    explicit Tolva_MemStack(unsigned int maxEntries);
    Tolva_MemStack(void* buffer, unsigned long size, unsigned int maxEntries);
    ~Tolva_MemStack();
    Tolva_MemStack(Tolva_MemStack const&) = delete;
    Tolva_MemStack& operator=(Tolva_MemStack const&) = delete;

    // Replaces the entry array with a zeroed one (nothing is live afterwards).
    void SetMaxEntries(unsigned int maxEntries);
    // The buffer is [buffer, buffer + size).
    void SetBuffer(void* buffer, unsigned long size);

    // alignment of 2 or more rounds the space used up to a multiple of it.
    void* Allocate(unsigned long size, unsigned long alignment);
    // Null and addresses that are not live blocks are ignored.
    void Deallocate(void* block);
    bool Contains(void* p) const;

    unsigned long GetBytesInUse() const { return m_uInUse; }
    unsigned int GetNumEntries() const { return m_uNumEntries; }

private:
    void** m_apEntries = nullptr;
    unsigned int m_uMaxEntries = 0;
    char* m_pEnd = nullptr;
    unsigned long m_uSize = 0;
    unsigned long m_uInUse = 0;
    unsigned int m_uNumEntries = 0;
};
