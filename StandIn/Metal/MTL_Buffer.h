#pragma once
// Metal stand-in: a buffer (in a heap or of its own memory).
//
// Threads: any thread.
#include <cstdint>

#include "StandIn/Foundation/NS_Object.h"

namespace MTL
{
class Heap;

class Buffer : public NS::Object
{
public:
    uint64_t length() const { return m_uLength; }
    // Null for private storage.
    void* contents() const { return m_bShared ? m_pMemory : nullptr; }
    uint64_t gpuAddress() const { return reinterpret_cast<uint64_t>(m_pMemory); }
    Heap* heap() const { return m_pxHeap; }
    uint64_t heapOffset() const { return m_uOffset; }
    // The bytes behind the buffer whatever its storage (blits and tests).
    unsigned char* StandIn_Memory() const { return static_cast<unsigned char*>(m_pMemory); }
    ~Buffer() override;

private:
    friend class Heap;
    friend class Device;
    Buffer(Heap* pxHeap, void* pMemory, uint64_t uLength, uint64_t uOffset, bool bShared);
    Heap* m_pxHeap;
    void* m_pMemory;
    uint64_t m_uLength;
    uint64_t m_uOffset;
    bool m_bShared;
    bool m_bOwnsMemory = false;
};
}  // namespace MTL
