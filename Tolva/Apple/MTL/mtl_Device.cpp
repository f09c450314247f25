/*
 * Brings up the Metal device and queue, sizes the render-target pools from estimates of the render
 * features, then runs a cycle of three frame slots. BeginFrame moves to the next slot, destroys
 * what was queued when that slot was last current and resets its command buffers and uniform
 * chunks; requests and deletions in between go to the current slot. Immutable constants sit
 * outside the cycle, in one shared buffer divided into numbered slots. Set-up and teardown depend
 * on their order, because the lists take memory from the pools and leave their command buffers to
 * the deleter.
 */
#include "Tolva/Apple/MTL/mtl_Device.h"

#include <deque>
#include <memory>

#include "StandIn/Metal/MTL_CommandBuffer.h"
#include "StandIn/Metal/MTL_Device.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_DeferredDeleteResource.h"
#include "Tolva/Apple/MTL/mtl_DynamicCommandBufferList.h"
#include "Tolva/Apple/MTL/mtl_RUVOTextureHelper.h"
#include "Tolva/Apple/Main/Tolva_Apple_AppDelegate.h"
#include "Tolva/Independent/Core/Tolva_Core.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_Components.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_MotionBlur.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Tolva_AmbientOcclusion.h"
#include "Tolva/Independent/RUVO/Tolva_MetalFX.h"
#include "Tolva/Independent/Rendering/Tolva_PreToneMappingFSFX.h"
#include "Tolva/Independent/Rendering/Tolva_ToneMapping.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Shadows.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"
#include "Tolva/Independent/Shadows/Tolva_CSM.h"

namespace mtl_Device_Local
{
namespace
{
constexpr uint64_t kuPoolSize = 0x2EE00000;
constexpr uint32_t kuMRTWidth = 1920;
constexpr uint32_t kuBlurTile = 8;
constexpr uint64_t kuImmutableBytes = uint64_t{mtl::Device::kuImmutableSlotBytes} * mtl::Device::kuImmutableSlotCount;

// Rounds up to a multiple of any alignment, not just powers of two: 1000 at 256 gives 1255 / 256 =
// 4, so 1024. Alignment 0 returns the value unchanged instead of dividing by zero.
uint64_t RoundUp(uint64_t uValue, uint64_t uAlign) { return uAlign ? (uValue + uAlign - 1) / uAlign * uAlign : uValue; }
}  // namespace
}  // namespace mtl_Device_Local

struct mtl::Device::ImmutableConstantMemory
{
    MTL::Buffer* m_pxBuffer = nullptr;
    // Slots from here up have never been handed out. It only grows; a freed slot comes back
    // through the queue below.
    uint32_t m_uNextSlot = 0;
    std::deque<uint32_t> m_auFreed;  // freed slots, reused oldest first
    std::vector<bool> m_abLive;
    std::mutex m_xMutex;
    MemoryPool m_xBlock;
};

// Keeps the width at 1920 and takes the height from the screen's aspect ratio. A 2532x1170 screen
// gives 1920 / 2.164 = 887 lines.
void mtl::Device::SetRenderLimitsFromScreen(double dWidth, double dHeight)
{
    using namespace mtl_Device_Local;
    uint32_t uHeight = 1080;
    // Besides rejecting zero and negative sizes, this limits how narrow a screen may be: at a
    // ratio of 1/16 the height is 30720, and anything narrower falls back to 1080.
    if (dWidth > 0.0 && dHeight > 0.0 && dWidth >= dHeight / 16.0)
        uHeight = static_cast<uint32_t>(static_cast<double>(kuMRTWidth) / (dWidth / dHeight));
    else
        Tolva_CommandConsole::Printf("Device: screen size %.0fx%.0f unusable, rendering at 16:9\n", dWidth, dHeight);
    // Only the maximum target size is cut down to whole tiles of 8 (887 becomes 880); the render
    // size passed below keeps the 887.
    Tolva_RUVO_Graphics::SetMaxMRTSize(kuMRTWidth / kuBlurTile * kuBlurTile, uHeight / kuBlurTile * kuBlurTile);
    // Converting a negative double to an unsigned integer is undefined, so sizes that are not
    // positive are passed as 0.
    Tolva_RUVO_Graphics::SetScreenAndRenderSize(dWidth > 0.0 ? static_cast<uint32_t>(dWidth) : 0,
                                                dHeight > 0.0 ? static_cast<uint32_t>(dHeight) : 0, kuMRTWidth, uHeight);
}

mtl::Device::Device()
{
    using namespace mtl_Device_Local;
    m_pxMTLDevice = MTL::CreateSystemDefaultDevice();
    m_pxQueue = m_pxMTLDevice->newCommandQueue(256);

    CONSTANTS::AlignedCPUPoolSize = kuPoolSize;
    CONSTANTS::AlignedGPUPoolSize = kuPoolSize;
    CONSTANTS::MRTWidth = kuMRTWidth;

    CG::Rect const xScreen = GetiOSScreenSize();
    SetRenderLimitsFromScreen(xScreen.size.width, xScreen.size.height);

    // The estimates receive this device and RenderTargetSize queries Metal through it, so the
    // Metal device must exist by now. The pools created below take their sizes from these results.
    CalculateViewportIndependentRenderTargetPoolSize();
    CalculateViewportDependentRenderTargetPoolSize();
    CONSTANTS::TotalGPUPoolSizes = CONSTANTS::AlignedCPUPoolSize + CONSTANTS::AlignedGPUPoolSize +
                                   CONSTANTS::AlignedViewportIndependentRenderTargetPoolSize +
                                   CONSTANTS::AlignedViewportDependentRenderTargetPoolSize;

    m_pxGlobalMemoryPool = std::make_unique<GlobalMemoryPool>(
        m_pxMTLDevice, CONSTANTS::AlignedCPUPoolSize, CONSTANTS::AlignedGPUPoolSize,
        CONSTANTS::AlignedViewportIndependentRenderTargetPoolSize, CONSTANTS::AlignedViewportDependentRenderTargetPoolSize);

    m_pxSwapChain = std::make_unique<SwapChain>(*this);

    m_pxImmutable = std::make_unique<ImmutableConstantMemory>();
    m_pxImmutable->m_abLive.assign(kuImmutableSlotCount, false);
    // The buffer covers the whole block from offset 0, which lets a slot number alone give its
    // address. Metal tracks no hazards on it, so ordering writes against GPU reads is up to the
    // code that uses the slots.
    if (m_pxImmutable->m_xBlock.Create(kuImmutableBytes, *this, 0, 4096))
        m_pxImmutable->m_pxBuffer = m_pxImmutable->m_xBlock.GetHeap()->newBuffer(
            kuImmutableBytes, MTL::ResourceHazardTrackingModeUntracked, 0);

    // Must follow the creation of the memory pools: each list takes its uniform memory from the
    // CPU pool in its constructor and would be left without any.
    for (auto& pxList : m_apxDynamicLists)
        pxList = std::make_unique<DynamicCommandBufferList>(*this, CommandBufferSize::Small,
                                                            kSubResourceDynamicCommandBuffers, CommandType::Render);
}

mtl::Device::~Device()
{
    m_pxSwapChain.reset();
    if (m_pxImmutable)
    {
        if (m_pxImmutable->m_pxBuffer)
            m_pxImmutable->m_pxBuffer->release();
        m_pxImmutable->m_xBlock.Destroy(*this);
        m_pxImmutable.reset();
    }
    // The list destructors queue their command buffers for deletion, so this has to come before
    // the queues are run below.
    for (auto& pxList : m_apxDynamicLists)
        pxList.reset();
    // Everything still queued goes now, while the pools its memory came from exist.
    for (uint32_t uSlot = 0; uSlot < 3; ++uSlot)
        RunDeletions(uSlot);
    m_pxGlobalMemoryPool.reset();
    if (m_pxQueue)
        m_pxQueue->release();
    if (m_pxMTLDevice)
        m_pxMTLDevice->release();
}

void mtl::Device::BeginFrame()
{
    // The slot index changes before the deletions run. Frame 4 uses slot 4 % 3 = 1 and destroys
    // what frame 1 queued; whatever those destructors queue in turn lands in slot 1 again and
    // waits for frame 7. Nothing here waits for the GPU, so the caller must know that it has
    // finished with frame 1.
    ++m_uFrameCounter;
    uint32_t const uSlot = m_uFrameCounter % 3;
    m_uFrameSlotIndex.store(uSlot, std::memory_order_release);
    RunDeletions(uSlot);
    m_apxDynamicLists[uSlot]->BeginFrame();
}

mtl::CommandBuffer* mtl::Device::GetNextFreeCommandBuffer()
{
    return m_apxDynamicLists[GetFrameSlotIndex()]->GetFreeCommandBuffer();
}

void mtl::Device::UniformMemoryCallback(MtlBufferAndOffset& xOut, unsigned& uSize)
{
    m_apxDynamicLists[GetFrameSlotIndex()]->AddUniformMemory(xOut, uSize);
}

// Prefers freed slots over new ones and marks the result live. Each constant takes a whole slot,
// however small it is.
uint32_t mtl::Device::AllocateImmutableConstantBuffer(uint32_t uSize)
{
    if (uSize > kuImmutableSlotBytes)
    {
        Tolva_CommandConsole::Printf("Device: immutable constant of %u bytes refused, a slot holds %u\n", uSize,
                                     kuImmutableSlotBytes);
        return kuInvalidSlot;
    }
    std::lock_guard<std::mutex> xLock(m_pxImmutable->m_xMutex);
    uint32_t uSlot;
    if (!m_pxImmutable->m_auFreed.empty())
    {
        uSlot = m_pxImmutable->m_auFreed.front();
        m_pxImmutable->m_auFreed.pop_front();
    }
    else if (m_pxImmutable->m_uNextSlot < kuImmutableSlotCount)
        uSlot = m_pxImmutable->m_uNextSlot++;
    else
    {
        Tolva_CommandConsole::Printf("Device: all %u immutable constant slots are in use\n", kuImmutableSlotCount);
        return kuInvalidSlot;
    }
    m_pxImmutable->m_abLive[uSlot] = true;
    return uSlot;
}

// Makes the slot available again with no frame delay, so call it only once the GPU has stopped
// reading the constant.
void mtl::Device::FreeImmutableConstantBuffer(uint32_t uSlot)
{
    // Blocks still queued for deletion when the device goes find their memory gone.
    if (!m_pxImmutable)
        return;
    std::lock_guard<std::mutex> xLock(m_pxImmutable->m_xMutex);
    // The range test comes first because it protects the array index; it also drops kuInvalidSlot.
    // Without the live test, a slot freed twice would be queued twice and given to two owners.
    if (uSlot >= kuImmutableSlotCount || !m_pxImmutable->m_abLive[uSlot])
        return;
    m_pxImmutable->m_abLive[uSlot] = false;
    m_pxImmutable->m_auFreed.push_back(uSlot);
}

// Slot 3 lies at byte 768. An out-of-range slot, kuInvalidSlot included, yields an empty result.
// Whether the slot is live is not checked.
mtl::MtlBufferAndOffset mtl::Device::GetImmutableConstantBufferAndOffset(uint32_t uSlot) const
{
    if (uSlot >= kuImmutableSlotCount)
        return {};
    return {m_pxImmutable->m_pxBuffer, uint64_t{uSlot} * kuImmutableSlotBytes};
}

MTL::SizeAndAlign mtl::Device::TextureSizeAndAlign(Tolva_RUVO_SurfaceCreateInfo const& xInfo) const
{
    // The descriptor builder only reads the description (the device is for
    // its signature), so a const device can lend itself.
    std::unique_ptr<MTL::TextureDescriptor> const pxDesc(
        RUVOTextureHelper::Build(const_cast<Device&>(*this), xInfo, false, 0));
    return m_pxMTLDevice->heapTextureSizeAndAlign(*pxDesc);
}

// Measures a target as the heap space of a private buffer large enough for its texture, rounding
// at both steps. A texture of 100000 bytes aligned to 65536 asks for a buffer of 131072. The
// result has 32 bits, so one target must stay below 4 GiB.
uint32_t mtl::Device::RenderTargetSize(Tolva_RUVO_SurfaceCreateInfo& xInfo) const
{
    using namespace mtl_Device_Local;
    MTL::SizeAndAlign const xTexture = TextureSizeAndAlign(xInfo);
    MTL::SizeAndAlign const xBuffer = m_pxMTLDevice->heapBufferSizeAndAlign(
        RoundUp(xTexture.size, xTexture.align),
        MTL::ResourceStorageModePrivate | MTL::ResourceHazardTrackingModeTracked);
    return static_cast<uint32_t>(RoundUp(xBuffer.size, xBuffer.align));
}

void mtl::Device::CalculateViewportDependentRenderTargetPoolSize()
{
    // The full-screen effects, decals, depth of field and motion blur add
    // their estimates here once they exist.
    CONSTANTS::AlignedViewportDependentRenderTargetPoolSize =
        Tolva_RUVO_Graphics::CalculateRenderTargetMemoryUsage(*this) +
        Tolva_ToneMapping::CalculateViewportDependentRenderTargetMemoryUsage(*this) +
        Tolva_PreToneMappingFSFX::CalculateRenderTargetMemoryUsage(*this) +
        Tolva_AmbientOcclusion::CalculateRenderTargetMemoryUsage(*this) +
        Tolva_FSFX_Component_Bokeh::CalculateRenderTargetMemoryUsage(*this) +
        Tolva_FSFX_Component_SM30_MotionBlur::CalculateRenderTargetMemoryUsage(*this) +
        Tolva_FSFX_Component_SM30_Bloom::CalculateRenderTargetMemoryUsage(*this);
}

void mtl::Device::CalculateViewportIndependentRenderTargetPoolSize()
{
    // The menus' target is counted twice.
    CONSTANTS::AlignedViewportIndependentRenderTargetPoolSize =
        Tolva_ToneMapping::CalculateViewportIndependentRenderTargetMemoryUsage(*this) +
        Tolva_MetalFX::CalculateRenderTargetMemoryUsage(*this) + Tolva_CSM::CalculateRenderTargetMemoryUsage(*this) +
        2 * Tolva_GUIMenu_System::CalculateRenderTargetMemoryUsage(*this) +
        Tolva_RUVO_Shadows::CalculateRenderTargetMemoryUsage(*this);
}

void mtl::Device::ResetViewportDependentRenderTargetPool()
{
    // The estimate has to be renewed first, since the resize reads the constant it writes.
    CalculateViewportDependentRenderTargetPoolSize();
    m_pxGlobalMemoryPool->ResizeViewportDependentRenderTargetPool(
        m_pxMTLDevice, CONSTANTS::AlignedViewportDependentRenderTargetPoolSize);
}

// Gives up the three-frame wait, so the GPU must have finished with everything queued, including
// resources released in the current frame.
void mtl::Device::HandleOutOfMemory()
{
    for (uint32_t uSlot = 0; uSlot < 3; ++uSlot)
        RunDeletions(uSlot);
}

// Takes ownership: the pointer must come from new and be queued only once, or it would be deleted
// twice. Null is ignored.
void mtl::Device::QueueDeletion(DeferredDeleteResource* pxResource)
{
    if (!pxResource)
        return;
    std::lock_guard<std::mutex> xLock(m_xDeleterMutex);
    m_apxDeletions[GetFrameSlotIndex()].push_back(pxResource);
}

void mtl::Device::RunDeletions(uint32_t uSlot)
{
    std::vector<DeferredDeleteResource*> apxDue;
    {
        std::lock_guard<std::mutex> xLock(m_xDeleterMutex);
        // Swapping empties the slot's list in one step, so resources queued from now on go into a
        // fresh list and cannot disturb the loop below.
        apxDue.swap(m_apxDeletions[uSlot]);
    }
    // Outside the lock: a destructor may queue further resources.
    for (DeferredDeleteResource* pxResource : apxDue)
        delete pxResource;
}

size_t mtl::Device::GetPendingDeletions(uint32_t uSlot)
{
    std::lock_guard<std::mutex> xLock(m_xDeleterMutex);
    return m_apxDeletions[uSlot % 3].size();
}

// ---------------------------------------------------------------------------
void mtl::DeferredDeleteResource::DeleteResource(DeferredDeleteResource* pxResource)
{
    // Null is harmless on both paths: QueueDeletion returns early and delete does nothing.
    if (Tolva_RUVO::GetDevice())
        Tolva_RUVO::GetDevice()->QueueDeletion(pxResource);
    else
        delete pxResource;
}

void mtl::DeferredDeleteResource::PtrDeleter::operator()(DeferredDeleteResource* pxResource) const
{
    // During shutdown there may be no later frame to run the queue, so the resource is destroyed
    // here.
    if (Tolva_Core::s_bIsShuttingDown)
        delete pxResource;
    else
        DeleteResource(pxResource);
}
