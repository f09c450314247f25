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
#include "Tolva/Apple/MTL/mtl_RUVOTextureHelper.h"
#include "Tolva/Apple/MTL/mtl_Texture.h"
#include "Tolva/Independent/Core/Tolva_Core.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_MemoryManager.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_MemoryPool.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Resource_Texture.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_TextureMemoryLayout.h"

namespace Tolva_Apple_MemoryManager_Local
{
namespace
{
// The device is borrowed, not owned: Platform_Initialise stores it and Platform_Shutdown only
// clears it. While it is null, Owning and the target and texture size queries turn every request
// down.
mtl::Device* g_pDevice = nullptr;
uint32_t g_uNumStagingBuffers = 0;
// True only while Platform_Flush is running. Platform_Update reads it to choose the ring, the
// label and the flags for recording.
bool g_bFlushing = false;
std::unique_ptr<mtl::CommandBufferRing> g_pxRing;
std::unique_ptr<mtl::CommandBufferRing> g_pxFlushRing;
constexpr uint32_t kuMaxStagingBuffers = 3;
constexpr mtl::SubResourceType kuSubType = mtl::kSubResourceMemoryManager;

// Rounds up to a multiple of uAlign, which need not be a power of two. With 1500 and 1024, (1500 +
// 1023) / 1024 is 2, giving 2048; 2048 itself stays 2048. An alignment of zero returns the value
// as it is instead of dividing by zero.
uint64_t RoundUp(uint64_t u, uint64_t uAlign)
{
    return uAlign ? (u + uAlign - 1) / uAlign * uAlign : u;
}

// An owning allocation, or null (and nothing kept) when its block is empty.
mtl::MemoryAllocation* Owning(mtl::AllocationType eKind, mtl::MemoryTrackingType uTag, uint64_t uSize,
                              uint64_t uAlignment, bool bRetry)
{
    // A zero size is turned down before anything is constructed, so callers get null for it just
    // as they do when there is no device.
    if (!g_pDevice || uSize == 0)
        return nullptr;
    auto* const pxAllocation = new mtl::MemoryAllocation(*g_pDevice, eKind, uTag, kuSubType, uSize, uAlignment, bRetry);
    // The constructor cannot return a failure, so validity is asked afterwards and an invalid
    // object is deleted here. Callers therefore need only a null check, and a non-null result is
    // theirs to release.
    if (pxAllocation->IsValid())
        return pxAllocation;
    delete pxAllocation;
    return nullptr;
}

// Hands out the allocation's buffer without taking ownership, and passes null through.
MTL::Buffer* BufferOf(mtl::MemoryAllocation const* pxAllocation)
{
    return pxAllocation ? pxAllocation->GetBlock().m_pxBuffer : nullptr;
}

// Whether level uMip of the device texture holds a region of the given size
// in slice uSlice (cube textures have six slices per array element).
bool DeviceTextureHolds(MTL::Texture const& xTexture, uint32_t uSlice, uint32_t uMip, uint32_t uWidth,
                        uint32_t uHeight, uint32_t uDepth)
{
    bool const bCube =
        xTexture.textureType() == MTL::TextureType::TypeCube || xTexture.textureType() == MTL::TextureType::TypeCubeArray;
    // For cube types arrayLength counts whole cubes while uSlice counts faces, so a cube array of
    // length 2 has slices 0 to 11. Without the factor, faces past the first few would be refused.
    uint64_t const uSlices = xTexture.arrayLength() * (bCube ? 6 : 1);
    // Only sizes are compared, not an origin. A single-row upload still passes the level's full
    // height here, and its row is checked against that height by the caller.
    return uMip < xTexture.mipmapLevelCount() && uSlice < uSlices &&
           uWidth <= Tolva_RUVO_TextureMemoryLayout::MipSide(uint32_t(xTexture.width()), uMip) &&
           uHeight <= Tolva_RUVO_TextureMemoryLayout::MipSide(uint32_t(xTexture.height()), uMip) &&
           uDepth <= Tolva_RUVO_TextureMemoryLayout::MipSide(uint32_t(xTexture.depth()), uMip);
}

// The copies of one texture upload: per face and slice, per mip level, from
// the staging block at the layout's offset. A copy whose source would pass
// the staging block, whose region would pass the device texture (a
// description the device shapes differently), or a row past the level's
// height, is refused with a line and ends the task.
void RecordTextureCopies(mtl::CommandBuffer& xBuffer, Tolva_RUVO_MemoryManager::TextureUpdateTask const& xTask)
{
    Tolva_RUVO_TextureInfo const& xInfo = xTask.xInfo;
    auto const* const pxSource = static_cast<Tolva_RUVO_MemoryManager::StagingBuffer const*>(xTask.pxSource);
    mtl::Texture const* const pxDevice = xTask.pxTexture ? xTask.pxTexture->GetDeviceTexture() : nullptr;
    MTL::Texture* const pxDestination = pxDevice ? pxDevice->GetCurrentEntry().m_pxTexture : nullptr;
    Tolva_RUVO_TextureMemoryLayout xLayout;
    // The layout is filled in by this call, and the loops below read their offsets from it, so
    // nothing may be recorded if it fails.
    if (!pxDestination || !xLayout.Platform_Initialise(xInfo))
    {
        Tolva_CommandConsole::Printf("Memory manager: texture upload into handle %u refused (no texture)\n",
                                     xTask.uVRAMHandle.GetValue());
        return;
    }
    // The format's rows must be the device's: formats the device widens (three
    // 32-bit channels, the packed depth-stencil layout ...) have no upload.
    mtl::RUVOTextureHelper::FormatBlock const xBlock = mtl::RUVOTextureHelper::GetFormatBlock(pxDestination->pixelFormat());
    Tolva_RUVO_Format const xFormat = xInfo.m_xFormat;
    // For a block format this is the size of one block; otherwise the row length of a one-texel
    // row gives the bytes per texel. Either way it can be compared with the device's bytes per
    // block.
    uint32_t const uBlockBytes =
        xFormat.IsBlockFormat() ? xFormat.GetBytesPerBlock() : xFormat.GetRowLengthInBytes(1);
    // Block width, height and bytes must all agree, because the copy passes on row lengths
    // computed from the engine's format. Texels of 12 bytes in staging against 16 on the device,
    // for instance, would shift every texel after the first.
    if (xBlock.m_uBytes == 0 || xBlock.m_uWidth != xFormat.GetBlockWidth() ||
        xBlock.m_uHeight != xFormat.GetBlockHeight() || xBlock.m_uBytes != uBlockBytes)
    {
        Tolva_CommandConsole::Printf(
            "Memory manager: texture upload into handle %u refused (format %u has other rows on the device)\n",
            xTask.uVRAMHandle.GetValue(), unsigned(xFormat.AsU16()));
        return;
    }
    // The word packs a flag in its lowest bit and a row index above it: 11 means only row 5, while
    // an even value means the whole texture and its index is ignored.
    bool const bRow = (xTask.uRowWord & 1) != 0;
    uint32_t const uRow = xTask.uRowWord / 2;
    // Faces and array elements are flattened into one slice index, the same numbering
    // DeviceTextureHolds checks: 6 faces and an array size of 2 give 12 slices.
    uint32_t const uSlices = uint32_t(xInfo.m_uFaces) * xInfo.m_uArraySize;
    for (uint32_t uSlice = 0; uSlice < uSlices; ++uSlice)
        for (uint32_t uMip = 0; uMip < xInfo.m_uMipCount; ++uMip)
        {
            uint32_t const uWidth = Tolva_RUVO_TextureMemoryLayout::MipSide(xInfo.m_uWidth, uMip);
            uint32_t const uHeight = Tolva_RUVO_TextureMemoryLayout::MipSide(xInfo.m_uHeight, uMip);
            uint32_t const uDepth = Tolva_RUVO_TextureMemoryLayout::MipSide(xInfo.m_uDepth, uMip);
            uint32_t const uRowLength = xInfo.m_xFormat.GetRowLengthInBytes(uWidth);
            uint32_t const uRows = xInfo.m_xFormat.GetNumberOfRows(uHeight);
            // Entries run through all levels of one slice before the next slice. With 5 levels,
            // slice 2 at level 1 is entry 2 * 5 + 1 = 11.
            uint32_t const uOffset = xLayout.m_axEntries[size_t(uSlice) * xInfo.m_uMipCount + uMip].m_uOffset;
            // Computed in 64 bits so that large textures cannot wrap round and slip past the size
            // check. A level with 256-byte rows, 64 rows and depth 1 needs 16384 bytes, but only
            // 256 for a row upload.
            uint64_t const uNeeded =
                bRow ? uint64_t(uRowLength) * uDepth : uint64_t(uRowLength) * uRows * uDepth;
            // The source range is checked before each copy is recorded. Copies already recorded
            // for earlier slices and levels stay in the command buffer when a later one is
            // refused.
            if (uint64_t(uOffset) + uNeeded > pxSource->GetSize() || (bRow && uRow >= uHeight))
            {
                Tolva_CommandConsole::Printf(
                    "Memory manager: texture upload of %u bytes at offset %u refused (past the staging block of %u "
                    "bytes or the texture's rows)\n",
                    unsigned(uNeeded), uOffset, pxSource->GetSize());
                return;
            }
            if (!DeviceTextureHolds(*pxDestination, uSlice, uMip, uWidth, uHeight, uDepth))
            {
                Tolva_CommandConsole::Printf(
                    "Memory manager: texture upload into handle %u refused (slice %u, level %u of %ux%ux%u is not in "
                    "the device texture)\n",
                    xTask.uVRAMHandle.GetValue(), uSlice, uMip, uWidth, uHeight, uDepth);
                return;
            }
            MTL::Size const xSize{uWidth, bRow ? 1u : uHeight, uDepth};
            MTL::Origin const xOrigin{0, bRow ? uRow : 0u, 0};
            // The level's offset is relative to the start of this staging buffer, so the staging
            // buffer's own offset is added to find the place in the Metal buffer.
            xBuffer.CopyBufferToTexture(BufferOf(pxSource->GetStagingVRAM()), pxSource->GetOffset() + uint64_t(uOffset),
                                        uRowLength, uint64_t(uRowLength) * uRows, xSize, pxDestination, uSlice, uMip,
                                        xOrigin);
        }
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
    // Two rings are made with the same settings, so that flushes and ordinary updates take their
    // command buffers from separate ones. Platform_Update tests only g_pxRing before using either,
    // so the two must be created and released together.
    g_pxRing = std::make_unique<mtl::CommandBufferRing>();
    g_pxRing->Create("Memory Update", *pxDevice, 524288, kuSubType, uint8_t(mtl::CommandType::Blit));
    g_pxFlushRing = std::make_unique<mtl::CommandBufferRing>();
    g_pxFlushRing->Create("Memory Update", *pxDevice, 524288, kuSubType, uint8_t(mtl::CommandType::Blit));
}

void Tolva_RUVO_MemoryManager::Platform_Shutdown()
{
    using namespace Tolva_Apple_MemoryManager_Local;
    // The rings were created from the device, so they go before the pointer to it is dropped.
    g_pxRing.reset();
    g_pxFlushRing.reset();
    g_pDevice = nullptr;
}

// Records one node's queued uploads into a single blit command buffer, buffer uploads first and
// texture uploads after them, then empties both queues.
void Tolva_RUVO_MemoryManager::Platform_Update(uint32_t uNode)
{
    using namespace Tolva_Apple_MemoryManager_Local;
    // The node indexes the task arrays below, so it is checked first. Returning here leaves the
    // queues untouched.
    if (Tolva_Core::s_bIsShuttingDown || uNode >= kuMaxGPUNodes)
        return;
    // The frame's GPU time runs from here (the uploads lead the frame's work).
    if (Tolva_RUVO::GetInterface())
        Tolva_RUVO::GetInterface()->BeginFrameTimestamp();
    std::vector<MemoryUpdateTask> const& axTasks = m_axMemoryTasks[uNode];
    std::vector<TextureUpdateTask> const& axTextureTasks = m_axTextureTasks[uNode];
    // A command buffer is taken from a ring only when there is something to upload, so an idle
    // frame records nothing.
    mtl::CommandBuffer* const pxBuffer = (axTasks.empty() && axTextureTasks.empty()) || !g_pxRing
                                             ? nullptr
                                             : (g_bFlushing ? g_pxFlushRing : g_pxRing)->Next();
    if (pxBuffer)
    {
        pxBuffer->BeginRecording(g_bFlushing ? "Flushing memory update" : "Non-flushing memory update",
                                 !g_bFlushing);
        for (MemoryUpdateTask const& xTask : axTasks)
        {
            Record const* const pxRecord = GetRecord(xTask.uRecord);
            auto const* const pxSource = static_cast<StagingBuffer const*>(xTask.pxSource);
            // The destination sum is widened to 64 bits so a large offset cannot wrap into range.
            // The record is looked up by handle at this point, and a task whose record is gone is
            // refused like one that is too long.
            if (!pxRecord || uint64_t(xTask.uDestOffset) + xTask.uSize > pxRecord->uSize ||
                xTask.uSize > pxSource->GetSize())
            {
                Tolva_CommandConsole::Printf(
                    "Memory manager: upload of %u bytes at offset %u refused (past the block of handle %u)\n",
                    xTask.uSize, xTask.uDestOffset, xTask.uRecord.GetValue());
                // One bad task is skipped and the rest still go ahead. It is not tried again,
                // because the queues are cleared at the end.
                continue;
            }
            // A record either sits inside its pool's allocation, at its own uOffset, or has an
            // allocation to itself, whose offset is used instead. A pool record at 4096 with a
            // task offset of 256 is written at 4352.
            bool const bPoolOwn = pxRecord->pxAllocation == pxRecord->pxPool->GetAllocation();
            uint64_t const uDest =
                (bPoolOwn ? pxRecord->uOffset : pxRecord->pxAllocation->GetOffset()) + uint64_t(xTask.uDestOffset);
            pxBuffer->CopyBufferToBuffer(BufferOf(pxSource->GetStagingVRAM()), pxSource->GetOffset(),
                                         BufferOf(pxRecord->pxAllocation), uDest, xTask.uSize);
        }
        for (TextureUpdateTask const& xTask : axTextureTasks)
            RecordTextureCopies(*pxBuffer, xTask);
        pxBuffer->EndRecording(false, false, !g_bFlushing);
    }
    // Both queues are cleared even when no command buffer was recorded. axTasks and axTextureTasks
    // refer to these lists, so they must not be read after this.
    ClearUpdateTaskLists(uNode);
}

void Tolva_RUVO_MemoryManager::Platform_Flush()
{
    using namespace Tolva_Apple_MemoryManager_Local;
    // The flag has to be up before the first Update and down after the last, or ordinary updates
    // would go on recording into the flush ring. Only node 0 is updated, in keeping with the
    // single node reported by Platform_GetNumberOfGPUNodes.
    g_bFlushing = true;
    while (AreThereAnyTasksRemaining())
        Update(0);
    g_bFlushing = false;
}

void Tolva_RUVO_MemoryManager::Platform_UpdateStreamedTexture(TextureUpdateTask const&)
{
    // No copy queue on this platform: streamed uploads are queued like the others.
}

uint32_t Tolva_RUVO_MemoryManager::Platform_GetNumberOfGPUNodes()
{
    return 1;
}

uint64_t Tolva_RUVO_MemoryManager::Platform_AlignStagingBufferSize(uint64_t uSize)
{
    // Rounds up to 16 bytes by clearing the low four bits: 20 becomes 35 and then 32, while 32 and
    // 0 stay as they are.
    return (uSize + 15) & ~uint64_t(15);
}

// On success ruSize is raised to the rounded size and rpCPU points at the buffer's contents. When
// null is returned, both are left as the caller set them.
mtl::MemoryAllocation* Tolva_RUVO_MemoryManager::Platform_AllocateStagingVRAM(uint32_t& ruSize, uint8_t*& rpCPU)
{
    using namespace Tolva_Apple_MemoryManager_Local;
    if (g_uNumStagingBuffers >= kuMaxStagingBuffers)
        return nullptr;
    uint64_t const uSize = RoundUp(ruSize, 1024);
    // Rounding can carry a size near the 32-bit limit past it: 0xFFFFFFFF becomes 0x100000000,
    // which ruSize could not hold.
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
    // Indexed by eType, so the order must follow the values of TOLVA_RUVO_ALLOCTYPE: type 2 gets
    // tag 8. Values past the table get tag 0.
    static constexpr mtl::MemoryTrackingType kauTags[] = {10, 9, 8, 14, 13, 16, 12};
    uint64_t const uSize = RoundUp(ruSize, 1024);
    if (uSize > 0xFFFFFFFFull)
        return nullptr;
    mtl::MemoryAllocation* const pxAllocation =
        Owning(mtl::AllocationType::CPU, eType < 7 ? kauTags[eType] : 0, uSize, 1024, true);
    // The caller sees the rounded size only when the allocation succeeded, so a request for 1500
    // bytes reports 2048.
    if (pxAllocation)
        ruSize = uint32_t(uSize);
    return pxAllocation;
}

mtl::MemoryAllocation* Tolva_RUVO_MemoryManager::Platform_AllocateTextureVRAM(uint32_t uSize, bool bStreaming,
                                                                             uint32_t uAlignment)
{
    using namespace Tolva_Apple_MemoryManager_Local;
    // Streaming requests carry their own tag and pass false for bRetry.
    // Platform_GetSizeOfLargestAvailableMemoryBlock probes with the same kind, tag and retry
    // setting.
    return Owning(mtl::AllocationType::GPU, bStreaming ? 13 : 14, uSize, uAlignment, !bStreaming);
}

mtl::MemoryAllocation* Tolva_RUVO_MemoryManager::Platform_AllocateTextureVRAM(Tolva_RUVO_SurfaceCreateInfo const&,
                                                                             mtl::MemoryAllocation* pxParent,
                                                                             uint32_t uOffset, uint32_t uAlignment)
{
    if (!pxParent)
        return nullptr;
    // The new allocation is built on the parent at the given offset instead of being requested
    // from the device. The surface description plays no part, so the caller must have worked out
    // an offset and alignment that suit it.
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
    // The texture's size is first rounded to its own alignment, so 70000 bytes at 65536 become
    // 131072. The device is then asked what a private, hazard-tracked heap buffer of that length
    // takes, and that answer sets both the size and the alignment of the allocation.
    MTL::SizeAndAlign const xBuffer = g_pDevice->GetMTLDevice()->heapBufferSizeAndAlign(
        RoundUp(xTexture.size, xTexture.align), MTL::ResourceStorageModePrivate | MTL::ResourceHazardTrackingModeTracked);
    if (xBuffer.size == 0 || xBuffer.size > 0xFFFFFFFFull)
        return nullptr;
    mtl::MemoryAllocation* const pxAllocation =
        Owning(xInfo.m_bViewportDependent ? mtl::AllocationType::ViewportDependentRenderTarget
                                          : mtl::AllocationType::ViewportIndependentRenderTarget,
               12, xBuffer.size, xBuffer.align, true);
    // ruSize receives the heap buffer's size, which may be larger than the texture's, and is
    // unchanged on failure.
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
    // Metal reports both values in 64 bits. They are checked before either output is written, so
    // on false the caller's variables are unchanged.
    if (xTexture.size > 0xFFFFFFFFull || xTexture.align > 0xFFFFFFFFull)
        return false;
    ruSize = uint32_t(xTexture.size);
    ruAlignment = uint32_t(xTexture.align);
    return true;
}

void Tolva_RUVO_MemoryManager::Platform_ReleaseVRAM(mtl::MemoryAllocation* pxAllocation)
{
    // Ends the ownership handed out by the allocation functions; deleting null does nothing.
    delete pxAllocation;
}

void Tolva_RUVO_MemoryManager::Platform_ReleaseStagingVRAM(mtl::MemoryAllocation* pxAllocation)
{
    delete pxAllocation;
}

// Answers all or nothing instead of searching for a largest block: it tries an allocation of
// uSize, releases it at once, and returns uSize if it worked or 0 if not. A size of zero also
// gives 0. The memory is not reserved, so a later request of the same size can still fail.
uint32_t Tolva_RUVO_MemoryManager::Platform_GetSizeOfLargestAvailableMemoryBlock(uint32_t uSize)
{
    using namespace Tolva_Apple_MemoryManager_Local;
    mtl::MemoryAllocation* const pxProbe = Owning(mtl::AllocationType::GPU, 13, uSize, 4096, false);
    delete pxProbe;
    return pxProbe ? uSize : 0;
}
