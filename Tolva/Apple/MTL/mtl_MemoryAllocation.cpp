/*
 * Takes a block from a device pool, or shares a parent's block at an offset, and places Metal
 * textures there in the pool's heap. Only the owning form frees the block, so a parent must
 * outlive its views.
 */
#include "Tolva/Apple/MTL/mtl_MemoryAllocation.h"

#include "StandIn/Metal/MTL_Device.h"
#include "Tolva/Apple/MTL/mtl_Device.h"

mtl::MemoryAllocation::MemoryAllocation(Device& xDevice, AllocationType eKind, MemoryTrackingType uTracking,
                                        SubResourceType uSubType, uint64_t uSize, uint64_t uAlignment, bool bRetry)
    : m_bOwnsBlock(true), m_eKind(eKind)
{
    if (GlobalMemoryPool* const pxPools = xDevice.GetGlobalMemoryPool())
        m_xBlock = pxPools->GetPool(eKind).alloc(uSize, uTracking, uSubType, uAlignment, bRetry);
    if (m_xBlock.m_pxBuffer)
        m_uGPUAddress = m_xBlock.m_pxBuffer->gpuAddress();
}

mtl::MemoryAllocation::MemoryAllocation(MemoryAllocation const& xParent, uint32_t uOffset, uint64_t uAlignment)
    : m_bOwnsBlock(false), m_eKind(xParent.m_eKind), m_uGPUAddress(xParent.m_uGPUAddress + uOffset), m_uOffset(uOffset),
      m_xBlock(xParent.m_xBlock)
{
    // Alignment applies to the position in the heap, not in the block: with the block at 256,
    // offset 100 and alignment 256, 356 rounds up to 512 and m_uOffset becomes 256.
    uint64_t const uAt = m_xBlock.m_uOffset + uOffset;
    if (uAlignment > 1 && uAt % uAlignment != 0)
        m_uOffset = static_cast<uint32_t>((uAt + uAlignment - 1) / uAlignment * uAlignment - m_xBlock.m_uOffset);
}

mtl::MemoryAllocation::~MemoryAllocation()
{
    if (m_bOwnsBlock)
        m_xBlock.TTFree();
}

MTL::Texture* mtl::MemoryAllocation::SetupTexture(MTL::TextureDescriptor& xDesc) const
{
    if (m_xBlock.IsEmpty() || !m_xBlock.m_pxAllocator)
        return nullptr;
    MTL::Heap* const pxHeap = m_xBlock.m_pxAllocator->pool();
    // Metal requires a heap texture to use its heap's storage mode, so the caller's descriptor is
    // overwritten.
    xDesc.storageMode = pxHeap->storageMode();
    return pxHeap->newTexture(xDesc, m_xBlock.m_uOffset + m_uOffset);
}

MTL::Texture* mtl::MemoryAllocation::SetupTextureView(MTL::TextureDescriptor& xDesc, uint32_t uMipLevel) const
{
    MTL::Texture* const pxTexture = SetupTexture(xDesc);
    if (!pxTexture)
        return nullptr;
    MTL::Texture* const pxView =
        pxTexture->newTextureView(xDesc.pixelFormat, xDesc.textureType, uMipLevel, 1, 0, 1);
    // The view retains its parent texture, so this reference can go.
    pxTexture->release();
    return pxView;
}
