#pragma once
// mtl::Buffer: a vertex, index, structured or plain buffer in the CPU pool.
// Every Map or Update moves to a fresh copy, reusing the oldest retired copy
// once the GPU is past it (three frames), so a buffer rewritten once a frame
// settles on four copies.
//
// Threads: not locked; one owner maps or updates it.
#include <cstdint>
#include <deque>

#include "Tolva/Apple/MTL/mtl_DeferredDeleteResource.h"
#include "Tolva/Apple/MTL/mtl_MemoryPoolAllocator.h"

namespace mtl
{
class Device;

class Buffer : public DeferredDeleteResource
{
public:
    struct Copy
    {
        uint64_t m_uGPUAddress = 0;
        MemoryPoolAllocator::MemoryPoolBlock m_xBlock;
        uint32_t m_uReuseFrame = 0;
    };

    // pInitialData (may be null) gives uLength bytes for the first copy.
    Buffer(Device& xDevice, ResourceType eType, SubResourceType uSubType, uint32_t uLength, void const* pInitialData);
    ~Buffer() override;

    // The CPU pointer of a fresh copy (null when the pool is out of memory).
    void* Map();
    // Copies uLength bytes (at most the buffer's length) into a fresh copy.
    void Update(uint32_t uLength, void const* pData);
    // The current copy's contents, without moving on.
    void* MapUnsafe() const;
    MTL::Buffer* GetMTLBuffer() const { return m_xCurrent.m_xBlock.m_pxBuffer; }
    uint32_t GetLength() const { return m_uLength; }
    // Copies made so far (current and retired).
    size_t GetCopyCount() const { return 1 + m_axRetired.size(); }

    static MemoryTrackingType TrackingTag(ResourceType eType, SubResourceType uSubType);

private:
    Copy NewCopy();
    bool Next();

    Device& m_xDevice;
    uint32_t m_uLength;
    Copy m_xCurrent;
    std::deque<Copy> m_axRetired;
};
}  // namespace mtl
