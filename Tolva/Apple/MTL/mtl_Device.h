#pragma once
// mtl::Device: the engine's GPU device on Metal, root of the device layer.
//
// It owns the system Metal device and the one command queue (256 buffers),
// counts frames over three frame slots, and owns per slot a list of 100
// dynamic command buffers, the four GPU memory pools, the swap chain, 20,000
// immutable 256-byte constant slots and the deferred deleter: a resource
// released while frame N is recorded is destroyed when frame N + 3 begins.
//
// Threads: construction, BeginFrame and destruction on the main thread; the
// slot index is atomic (worker threads queue deletions by it); the deleter
// and the constant slots have their own mutexes.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "Tolva/Apple/MTL/mtl_GlobalMemoryPool.h"
#include "Tolva/Apple/MTL/mtl_SwapChain.h"
#include "Tolva/Apple/MTL/mtl_Types.h"

namespace MTL
{
class CommandQueue;
struct SizeAndAlign;
}
struct Tolva_RUVO_SurfaceCreateInfo;

namespace mtl
{
class CommandBuffer;
class DeferredDeleteResource;
class DynamicCommandBufferList;

class Device
{
public:
    static constexpr uint32_t kuImmutableSlotBytes = 256;
    static constexpr uint32_t kuImmutableSlotCount = 20000;
    static constexpr uint32_t kuInvalidSlot = 0xFFFFFFFF;

    Device();
    ~Device();
    Device(Device const&) = delete;
    Device& operator=(Device const&) = delete;

    void BeginFrame();
    uint32_t GetFrameCounter() const { return m_uFrameCounter; }
    uint32_t GetFrameSlotIndex() const { return m_uFrameSlotIndex.load(std::memory_order_acquire); }

    // A dynamic command buffer of the current slot; null once all 100 of the
    // frame are taken (never record into it).
    CommandBuffer* GetNextFreeCommandBuffer();
    // The next 32 KiB chunk of the current slot's uniform memory; a null
    // buffer and size 0 (with a console error) past the slot's 64 chunks.
    void UniformMemoryCallback(MtlBufferAndOffset& xOut, unsigned& uSize);

    // One 256-byte slot; kuInvalidSlot (with a console error) for a constant
    // over 256 bytes or when all 20,000 are live.
    uint32_t AllocateImmutableConstantBuffer(uint32_t uSize);
    // Slots not live are ignored.
    void FreeImmutableConstantBuffer(uint32_t uSlot);
    MtlBufferAndOffset GetImmutableConstantBufferAndOffset(uint32_t uSlot) const;

    // Heap size and alignment of the texture for a surface description (the
    // depth-target descriptor for depth formats, else the plain texture one),
    // at the full resolution.
    MTL::SizeAndAlign TextureSizeAndAlign(Tolva_RUVO_SurfaceCreateInfo const& xInfo) const;
    uint32_t RenderTargetSize(Tolva_RUVO_SurfaceCreateInfo& xInfo) const;
    void CalculateViewportDependentRenderTargetPoolSize();
    void CalculateViewportIndependentRenderTargetPoolSize();
    void ResetViewportDependentRenderTargetPool();
    // Runs every deletion waiting in all three slots at once.
    void HandleOutOfMemory();
    // Queues a resource for destruction when the current slot comes round again.
    void QueueDeletion(DeferredDeleteResource* pxResource);
    // Render limits and screen-size parameters from the screen's pixel size.
    static void SetRenderLimitsFromScreen(double dWidth, double dHeight);

    MTL::Device* GetMTLDevice() const { return m_pxMTLDevice; }
    MTL::CommandQueue* GetCommandQueue() const { return m_pxQueue; }
    GlobalMemoryPool* GetGlobalMemoryPool() const { return m_pxGlobalMemoryPool.get(); }
    SwapChain* GetSwapChain() { return m_pxSwapChain.get(); }
    DynamicCommandBufferList* GetDynamicList(uint32_t uSlot) const { return m_apxDynamicLists[uSlot % 3].get(); }
    bool* GetTiledCachingSwitch() { return &m_bTiledCaching; }
    // Resources waiting in a slot's deletion list (tests).
    size_t GetPendingDeletions(uint32_t uSlot);

private:
    struct ImmutableConstantMemory;  // the shared buffer, its raw block and the slot queue
    void RunDeletions(uint32_t uSlot);

    MTL::Device* m_pxMTLDevice = nullptr;
    MTL::CommandQueue* m_pxQueue = nullptr;
    uint32_t m_uFrameCounter = 0;
    std::atomic<uint32_t> m_uFrameSlotIndex{0};
    bool m_bTiledCaching = true;
    std::unique_ptr<DynamicCommandBufferList> m_apxDynamicLists[3];
    std::unique_ptr<GlobalMemoryPool> m_pxGlobalMemoryPool;
    std::unique_ptr<SwapChain> m_pxSwapChain;
    std::unique_ptr<ImmutableConstantMemory> m_pxImmutable;
    std::mutex m_xDeleterMutex;
    std::vector<DeferredDeleteResource*> m_apxDeletions[3];
};
}  // namespace mtl
