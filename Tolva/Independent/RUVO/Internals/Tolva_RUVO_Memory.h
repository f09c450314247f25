#pragma once
// Tolva_RUVO_Memory: a reference-counted block of CPU-visible memory whose
// contents reach the GPU through the memory manager's update tasks. A new
// block holds its creator's reference; the last Release deletes it.
//
// Threads: references may be dropped on any thread (atomic count).
#include <atomic>
#include <cstdint>

class Tolva_RUVO_Memory
{
public:
    explicit Tolva_RUVO_Memory(uint32_t uSize) : m_uSize(uSize) {}
    virtual ~Tolva_RUVO_Memory() = default;
    Tolva_RUVO_Memory(Tolva_RUVO_Memory const&) = delete;
    Tolva_RUVO_Memory& operator=(Tolva_RUVO_Memory const&) = delete;

    // The CPU address of the contents.
    virtual void* Map() = 0;
    virtual void Unmap() = 0;

    uint32_t GetSize() const { return m_uSize; }
    int32_t GetRefCount() const { return m_iRefCount.load(std::memory_order_acquire); }
    void AddRef() { m_iRefCount.fetch_add(1, std::memory_order_relaxed); }
    // Deletes the block when the count falls from 1 to 0.
    void Release()
    {
        if (m_iRefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }

protected:
    uint32_t m_uSize;
    std::atomic<int32_t> m_iRefCount{1};
};
