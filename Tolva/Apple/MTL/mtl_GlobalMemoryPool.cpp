/*
 * Sets up four suballocating pools with fixed storage and hazard settings, and hands out whole raw
 * heaps beside them. Building a pool creates no heap yet, since MemoryPoolAllocator makes it on
 * first use. MemoryPool::Create works out a size and asks the device's GlobalMemoryPool for a raw
 * heap, which MemoryPool::Destroy later releases.
 */
#include "Tolva/Apple/MTL/mtl_GlobalMemoryPool.h"

#include "StandIn/Metal/MTL_Device.h"
#include "Tolva/Apple/MTL/mtl_Device.h"

mtl::GlobalMemoryPool::GlobalMemoryPool(MTL::Device* pxDevice, uint64_t uCpuSize, uint64_t uGpuSize,
                                        uint64_t uIndependentSize, uint64_t uDependentSize)
{
    using MTL::HazardTrackingMode;
    using MTL::StorageMode;
    // GetPool indexes this array with the AllocationType value, so the order here must follow that
    // enum.
    m_apxPools[0] = std::make_unique<MemoryPoolAllocator>(pxDevice, uCpuSize, StorageMode::Shared,
                                                          HazardTrackingMode::Untracked, false, "CPU Memory Pool");
    m_apxPools[1] = std::make_unique<MemoryPoolAllocator>(pxDevice, uGpuSize, StorageMode::Private,
                                                          HazardTrackingMode::Untracked, false, "GPU Memory Pool");
    m_apxPools[2] = std::make_unique<MemoryPoolAllocator>(pxDevice, uIndependentSize, StorageMode::Private,
                                                          HazardTrackingMode::Tracked, false,
                                                          "Viewport Independent Render Target Pool");
    // The true makes this pool free-all-only: blocks given back one at a time keep their space
    // until the whole pool is emptied.
    m_apxPools[3] = std::make_unique<MemoryPoolAllocator>(pxDevice, uDependentSize, StorageMode::Private,
                                                          HazardTrackingMode::Tracked, true,
                                                          "Viewport Dependent Render Target Pool");
}

mtl::GlobalMemoryPool::~GlobalMemoryPool() = default;

MTL::Heap* mtl::GlobalMemoryPool::RawAlignedAllocate(MTL::Device* pxDevice, uint64_t uSize, uint64_t,
                                                     MemoryTrackingType)
{
    std::lock_guard<std::mutex> xLock(m_xMutex);
    m_uRawHeapBytes += uSize;
    MTL::HeapDescriptor xDesc;
    xDesc.type = MTL::HeapType::Placement;
    xDesc.storageMode = MTL::StorageMode::Shared;
    xDesc.hazardTrackingMode = MTL::HazardTrackingMode::Untracked;
    xDesc.size = uSize;
    return pxDevice->newHeap(xDesc);
}

void mtl::GlobalMemoryPool::AddRawBytes(uint64_t uBytes)
{
    std::lock_guard<std::mutex> xLock(m_xMutex);
    m_uRawHeapBytes += uBytes;
}

void mtl::GlobalMemoryPool::ResizeViewportDependentRenderTargetPool(MTL::Device*, uint64_t uNewSize)
{
    MemoryPoolAllocator& xPool = GetPool(AllocationType::ViewportDependentRenderTarget);
    // Order matters: freeAll releases the buffers while the old heap is still held, resize passes
    // that heap on and sets the size, and reset rebuilds the free list and counters from the new
    // size.
    xPool.freeAll();
    xPool.resize(uNewSize);
    xPool.reset();
}

bool mtl::MemoryPool::Create(uint64_t uSize, Device& xDevice, MemoryTrackingType uTracking, uint64_t uAlignment)
{
    if (!xDevice.GetGlobalMemoryPool())
        return false;
    if (uAlignment == 0)
        uAlignment = 1;
    uint64_t const uAtLeast = uSize > 4096 ? uSize : 4096;
    // Dividing rather than masking lets the alignment be other than a power of two: 100 bytes at
    // alignment 3000 become 4096, then 6000.
    m_uSize = (uAtLeast + uAlignment - 1) / uAlignment * uAlignment;
    m_pxHeap = xDevice.GetGlobalMemoryPool()->RawAlignedAllocate(xDevice.GetMTLDevice(), m_uSize, uAlignment, uTracking);
    return m_pxHeap != nullptr;
}

void mtl::MemoryPool::Destroy(Device&)
{
    if (m_pxHeap)
        m_pxHeap->release();
    m_pxHeap = nullptr;
    m_uSize = 0;
}
