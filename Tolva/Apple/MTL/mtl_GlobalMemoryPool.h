#pragma once
// mtl::GlobalMemoryPool: the four GPU memory pools of the device layer (CPU
// visible, GPU only, fixed-size render targets, resolution-dependent render
// targets) and the raw heaps for fixed blocks. mtl::MemoryPool is one raw heap.
//
// Threads: any thread (each pool and the raw-heap total have their own mutex).
#include <cstdint>
#include <memory>
#include <mutex>

#include "Tolva/Apple/MTL/mtl_MemoryPoolAllocator.h"

namespace mtl
{
class Device;

class GlobalMemoryPool
{
public:
    GlobalMemoryPool(MTL::Device* pxDevice, uint64_t uCpuSize, uint64_t uGpuSize, uint64_t uIndependentSize,
                     uint64_t uDependentSize);
    ~GlobalMemoryPool();

    // A new shared-storage placement heap of uSize bytes (one reference, the caller's).
    MTL::Heap* RawAlignedAllocate(MTL::Device* pxDevice, uint64_t uSize, uint64_t uAlignment,
                                  MemoryTrackingType uTracking);
    void AddRawBytes(uint64_t uBytes);
    uint64_t GetRawHeapBytes() const { return m_uRawHeapBytes; }
    void ResizeViewportDependentRenderTargetPool(MTL::Device* pxDevice, uint64_t uNewSize);
    void PrintPoolStats() {}

    MemoryPoolAllocator& GetPool(AllocationType eType) { return *m_apxPools[static_cast<unsigned>(eType)]; }

private:
    std::mutex m_xMutex;
    uint64_t m_uRawHeapBytes = 0;
    std::unique_ptr<MemoryPoolAllocator> m_apxPools[4];
};

class MemoryPool
{
public:
    // size = max(uSize, 4096) rounded up to uAlignment; the heap comes from
    // the device's global pool.
    bool Create(uint64_t uSize, Device& xDevice, MemoryTrackingType uTracking, uint64_t uAlignment);
    void Destroy(Device& xDevice);
    MTL::Heap* GetHeap() const { return m_pxHeap; }
    uint64_t GetSize() const { return m_uSize; }

private:
    MTL::Heap* m_pxHeap = nullptr;
    uint64_t m_uSize = 0;
};
}  // namespace mtl
