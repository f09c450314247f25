// The Metal half of the renderer memory manager: device memory for textures,
// targets, buffers and staging from the device's pools, and the recording of
// the queued uploads into blit command buffers.
#include <algorithm>
#include <memory>

#include "StandIn/Metal/MTL_Device.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_Device.h"
#include "Tolva/Apple/MTL/mtl_MemoryAllocation.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Independent/Core/Tolva_Core.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_MemoryManager.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_MemoryPool.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"

namespace Tolva_Apple_MemoryManager_Local
{
namespace
{
mtl::Device* g_pDevice = nullptr;
uint32_t g_uNumStagingBuffers = 0;
bool g_bFlushing = false;
std::unique_ptr<mtl::CommandBufferRing> g_pxRing;
std::unique_ptr<mtl::CommandBufferRing> g_pxFlushRing;
constexpr uint32_t kuMaxStagingBuffers = 3;
constexpr mtl::SubResourceType kuSubType = mtl::kSubResourceMemoryManager;

uint64_t RoundUp(uint64_t u, uint64_t uAlign)
{
    return uAlign ? (u + uAlign - 1) / uAlign * uAlign : u;
}

// An owning allocation, or null (and nothing kept) when its block is empty.
mtl::MemoryAllocation* Owning(mtl::AllocationType eKind, mtl::MemoryTrackingType uTag, uint64_t uSize,
                              uint64_t uAlignment, bool bRetry)
{
    if (!g_pDevice || uSize == 0)
        return nullptr;
    auto* const pxAllocation = new mtl::MemoryAllocation(*g_pDevice, eKind, uTag, kuSubType, uSize, uAlignment, bRetry);
    if (pxAllocation->IsValid())
        return pxAllocation;
    delete pxAllocation;
    return nullptr;
}

MTL::Buffer* BufferOf(mtl::MemoryAllocation const* pxAllocation)
{
    return pxAllocation ? pxAllocation->GetBlock().m_pxBuffer : nullptr;
}
}  // namespace
}  // namespace Tolva_Apple_MemoryManager_Local

void Tolva_RUVO_MemoryManager::Platform_Initialise(mtl::Device* pxDevice)
{
    using namespace Tolva_Apple_MemoryManager_Local;
    g_pDevice = pxDevice;
    g_uNumStagingBuffers = 0;
    if (!pxDevice)
        return;
    g_pxRing = std::make_unique<mtl::CommandBufferRing>();
    g_pxRing->Create("Memory Update", *pxDevice, 524288, kuSubType, uint8_t(mtl::CommandType::Blit));
    g_pxFlushRing = std::make_unique<mtl::CommandBufferRing>();
    g_pxFlushRing->Create("Memory Update", *pxDevice, 524288, kuSubType, uint8_t(mtl::CommandType::Blit));
}

void Tolva_RUVO_MemoryManager::Platform_Shutdown()
{
    using namespace Tolva_Apple_MemoryManager_Local;
    g_pxRing.reset();
    g_pxFlushRing.reset();
    g_pDevice = nullptr;
}

void Tolva_RUVO_MemoryManager::Platform_Update(uint32_t uNode)
{
    using namespace Tolva_Apple_MemoryManager_Local;
    if (Tolva_Core::s_bIsShuttingDown || uNode >= kuMaxGPUNodes)
        return;
    std::vector<MemoryUpdateTask> const& axTasks = m_axMemoryTasks[uNode];
    mtl::CommandBuffer* const pxBuffer =
        axTasks.empty() || !g_pxRing ? nullptr : (g_bFlushing ? g_pxFlushRing : g_pxRing)->Next();
    if (pxBuffer)
    {
        pxBuffer->BeginRecording(g_bFlushing ? "Flushing memory update" : "Non-flushing memory update",
                                 !g_bFlushing);
        for (MemoryUpdateTask const& xTask : axTasks)
        {
            Record const* const pxRecord = GetRecord(xTask.uRecord);
            auto const* const pxSource = static_cast<StagingBuffer const*>(xTask.pxSource);
            if (!pxRecord || uint64_t(xTask.uDestOffset) + xTask.uSize > pxRecord->uSize ||
                xTask.uSize > pxSource->GetSize())
            {
                Tolva_CommandConsole::Printf(
                    "Memory manager: upload of %u bytes at offset %u refused (past the block of handle %u)\n",
                    xTask.uSize, xTask.uDestOffset, xTask.uRecord);
                continue;
            }
            bool const bPoolOwn = pxRecord->pxAllocation == pxRecord->pxPool->GetAllocation();
            uint64_t const uDest =
                (bPoolOwn ? pxRecord->uOffset : pxRecord->pxAllocation->GetOffset()) + uint64_t(xTask.uDestOffset);
            pxBuffer->CopyBufferToBuffer(BufferOf(pxSource->GetStagingVRAM()), pxSource->GetOffset(),
                                         BufferOf(pxRecord->pxAllocation), uDest, xTask.uSize);
        }
        pxBuffer->EndRecording(false, false, !g_bFlushing);
    }
    ClearUpdateTaskLists(uNode);
}

void Tolva_RUVO_MemoryManager::Platform_Flush()
{
    using namespace Tolva_Apple_MemoryManager_Local;
    g_bFlushing = true;
    while (AreThereAnyTasksRemaining())
        Update(0);
    g_bFlushing = false;
}

uint32_t Tolva_RUVO_MemoryManager::Platform_GetNumberOfGPUNodes()
{
    return 1;
}

uint64_t Tolva_RUVO_MemoryManager::Platform_AlignStagingBufferSize(uint64_t uSize)
{
    return (uSize + 15) & ~uint64_t(15);
}

mtl::MemoryAllocation* Tolva_RUVO_MemoryManager::Platform_AllocateStagingVRAM(uint32_t& ruSize, uint8_t*& rpCPU)
{
    using namespace Tolva_Apple_MemoryManager_Local;
    if (g_uNumStagingBuffers >= kuMaxStagingBuffers)
        return nullptr;
    uint64_t const uSize = RoundUp(ruSize, 1024);
    if (uSize > 0xFFFFFFFFull)
        return nullptr;
    ++g_uNumStagingBuffers;
    mtl::MemoryAllocation* const pxAllocation = Owning(mtl::AllocationType::CPU, 11, uSize, 1024, true);
    if (!pxAllocation)
        return nullptr;
    ruSize = uint32_t(uSize);
    rpCPU = static_cast<uint8_t*>(BufferOf(pxAllocation)->contents());
    return pxAllocation;
}

mtl::MemoryAllocation* Tolva_RUVO_MemoryManager::Platform_AllocateVRAM(uint32_t& ruSize, TOLVA_RUVO_ALLOCTYPE eType)
{
    using namespace Tolva_Apple_MemoryManager_Local;
    static constexpr mtl::MemoryTrackingType kauTags[] = {10, 9, 8, 14, 13, 16, 12};
    uint64_t const uSize = RoundUp(ruSize, 1024);
    if (uSize > 0xFFFFFFFFull)
        return nullptr;
    mtl::MemoryAllocation* const pxAllocation =
        Owning(mtl::AllocationType::CPU, eType < 7 ? kauTags[eType] : 0, uSize, 1024, true);
    if (pxAllocation)
        ruSize = uint32_t(uSize);
    return pxAllocation;
}

mtl::MemoryAllocation* Tolva_RUVO_MemoryManager::Platform_AllocateTextureVRAM(uint32_t uSize, bool bStreaming,
                                                                             uint32_t uAlignment)
{
    using namespace Tolva_Apple_MemoryManager_Local;
    return Owning(mtl::AllocationType::GPU, bStreaming ? 13 : 14, uSize, uAlignment, !bStreaming);
}

mtl::MemoryAllocation* Tolva_RUVO_MemoryManager::Platform_AllocateTextureVRAM(Tolva_RUVO_SurfaceCreateInfo const&,
                                                                             mtl::MemoryAllocation* pxParent,
                                                                             uint32_t uOffset, uint32_t uAlignment)
{
    if (!pxParent)
        return nullptr;
    auto* const pxView = new mtl::MemoryAllocation(*pxParent, uOffset, uAlignment);
    if (pxView->IsValid())
        return pxView;
    delete pxView;
    return nullptr;
}

mtl::MemoryAllocation* Tolva_RUVO_MemoryManager::Platform_AllocateTargetVRAM(Tolva_RUVO_SurfaceCreateInfo const& xInfo,
                                                                            uint32_t& ruSize)
{
    using namespace Tolva_Apple_MemoryManager_Local;
    if (!g_pDevice)
        return nullptr;
    MTL::SizeAndAlign const xTexture = g_pDevice->TextureSizeAndAlign(xInfo);
    MTL::SizeAndAlign const xBuffer = g_pDevice->GetMTLDevice()->heapBufferSizeAndAlign(
        RoundUp(xTexture.size, xTexture.align), MTL::ResourceStorageModePrivate | MTL::ResourceHazardTrackingModeTracked);
    if (xBuffer.size == 0 || xBuffer.size > 0xFFFFFFFFull)
        return nullptr;
    mtl::MemoryAllocation* const pxAllocation =
        Owning(xInfo.m_bViewportDependent ? mtl::AllocationType::ViewportDependentRenderTarget
                                          : mtl::AllocationType::ViewportIndependentRenderTarget,
               12, xBuffer.size, xBuffer.align, true);
    if (pxAllocation)
        ruSize = uint32_t(xBuffer.size);
    return pxAllocation;
}

bool Tolva_RUVO_MemoryManager::Platform_GetTextureSizeAndAlignment(Tolva_RUVO_SurfaceCreateInfo const& xInfo,
                                                                  uint32_t& ruSize, uint32_t& ruAlignment)
{
    using namespace Tolva_Apple_MemoryManager_Local;
    if (!g_pDevice)
        return false;
    MTL::SizeAndAlign const xTexture = g_pDevice->TextureSizeAndAlign(xInfo);
    if (xTexture.size > 0xFFFFFFFFull || xTexture.align > 0xFFFFFFFFull)
        return false;
    ruSize = uint32_t(xTexture.size);
    ruAlignment = uint32_t(xTexture.align);
    return true;
}

void Tolva_RUVO_MemoryManager::Platform_ReleaseVRAM(mtl::MemoryAllocation* pxAllocation)
{
    delete pxAllocation;
}

void Tolva_RUVO_MemoryManager::Platform_ReleaseStagingVRAM(mtl::MemoryAllocation* pxAllocation)
{
    delete pxAllocation;
}

uint32_t Tolva_RUVO_MemoryManager::Platform_GetSizeOfLargestAvailableMemoryBlock(uint32_t uSize)
{
    using namespace Tolva_Apple_MemoryManager_Local;
    mtl::MemoryAllocation* const pxProbe = Owning(mtl::AllocationType::GPU, 13, uSize, 4096, false);
    delete pxProbe;
    return pxProbe ? uSize : 0;
}
