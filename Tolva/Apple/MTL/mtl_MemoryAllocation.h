#pragma once
// mtl::MemoryAllocation: a block from one of the four pools handed to the
// renderer memory manager, or a view into another allocation's block (which
// does not own it). Textures are placed at the allocation.
//
// Threads: one thread at a time per object (the pools are locked).
#include <cstdint>

#include "Tolva/Apple/MTL/mtl_MemoryPoolAllocator.h"

namespace MTL
{
class Texture;
struct TextureDescriptor;
}  // namespace MTL

namespace mtl
{
class Device;

class MemoryAllocation
{
public:
    MemoryAllocation(Device& xDevice, AllocationType eKind, MemoryTrackingType uTracking, SubResourceType uSubType,
                     uint64_t uSize, uint64_t uAlignment, bool bRetry);
    MemoryAllocation(MemoryAllocation const& xParent, uint32_t uOffset, uint64_t uAlignment);
    ~MemoryAllocation();
    MemoryAllocation& operator=(MemoryAllocation const&) = delete;

    bool IsValid() const { return !m_xBlock.IsEmpty(); }
    uint64_t GetGPUAddress() const { return m_uGPUAddress; }
    uint32_t GetOffset() const { return m_uOffset; }
    MemoryPoolAllocator::MemoryPoolBlock const& GetBlock() const { return m_xBlock; }
    // Null when the allocation is empty or the texture does not fit the heap.
    MTL::Texture* SetupTexture(MTL::TextureDescriptor& xDesc) const;
    MTL::Texture* SetupTextureView(MTL::TextureDescriptor& xDesc, uint32_t uMipLevel) const;

private:
    bool m_bOwnsBlock;
    AllocationType m_eKind;
    uint64_t m_uGPUAddress = 0;
    uint32_t m_uOffset = 0;
    MemoryPoolAllocator::MemoryPoolBlock m_xBlock;
};
}  // namespace mtl
