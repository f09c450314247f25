#pragma once
// Tolva_RUVO_MemoryManager: every block of GPU memory the renderer core hands
// out (textures, streamed textures, render targets, buffers) and every
// CPU-visible staging block through which data reaches the GPU. Device
// allocations are carved into slot, buddy and lone pools; each handed-out
// block has a record named by its Tolva_RUVO_VRAMHandle (the record's index
// and generation: a handle of a freed record is refused, even once the
// record serves another block). Uploads are queued
// as update tasks that the platform half records once a frame; released
// memory is held back until the GPU is done with it (freed by the sixth
// Update after the release). Device work goes through the Platform_...
// operations, defined by the platform layer.
//
// Threads: callers hold the renderer mutex (Tolva_RUVO) for everything but
// Flush, which any thread may call without holding it (the main thread may
// hold it: the mutex is re-entrant).
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_Memory.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_TextureInfo.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_VRAMHandle.h"

namespace mtl
{
class Device;
class MemoryAllocation;
}  // namespace mtl
class Tolva_RUVO_MemoryPool;
class Tolva_RUVO_Resource_Texture;
struct Tolva_RUVO_SurfaceCreateInfo;

using TOLVA_RUVO_ALLOCTYPE = uint32_t;

extern uint32_t g_uTextureStreamingSlotSize;
extern uint32_t g_uTextureStreamingSlotCount;
extern uint64_t g_ulStagingMemoryAllocated;
extern uint64_t g_ulStagingMemoryUsed;

class Tolva_RUVO_MemoryManager
{
public:
    static constexpr uint32_t kuInitialRecords = 49152;
    static constexpr uint32_t kuRecordGrowth = 1024;
    static constexpr uint32_t kuStagingPoolSize = 16u << 20;
    static constexpr uint32_t kuVRAMPoolSize = 8u << 20;
    static constexpr uint32_t kuTexturePoolSize = 32u << 20;
    static constexpr uint32_t kuMaxGPUNodes = 2;
    static constexpr uint32_t kuReleaseDelay = 4;

    struct StagingPool
    {
        mtl::MemoryAllocation* pxAllocation = nullptr;
        uint8_t* pCPU = nullptr;
        uint32_t uLiveBuffers = 0;
        uint32_t uWriteOffset = 0;
        uint32_t uFree = 0;
        uint32_t uSize = 0;
        bool bPermanent = false;
        StagingPool* pxNext = nullptr;
    };

    class StagingBuffer final : public Tolva_RUVO_Memory
    {
    public:
        StagingBuffer(uint32_t uSize, StagingPool* pxPool, uint32_t uOffset, uint32_t uPoolPosition)
            : Tolva_RUVO_Memory(uSize), m_pxPool(pxPool), m_uOffset(uOffset), m_uPoolPosition(uPoolPosition)
        {
        }
        ~StagingBuffer() override;
        void* Map() override { return m_pxPool->pCPU + m_uOffset; }
        void Unmap() override {}
        mtl::MemoryAllocation* GetStagingVRAM() const { return m_pxPool->pxAllocation; }
        uint32_t GetOffset() const { return m_uOffset; }
        uint32_t GetPoolPosition() const { return m_uPoolPosition; }

    private:
        StagingPool* m_pxPool;
        uint32_t m_uOffset;
        uint32_t m_uPoolPosition;
    };

    struct Record
    {
        mtl::MemoryAllocation* pxAllocation = nullptr;
        Tolva_RUVO_MemoryPool* pxPool = nullptr;
        uint32_t uOffset = 0;
        uint32_t uSize = 0;  // 0 once freed
        bool bReleasePending = false;
        uint32_t uGeneration = 0;  // counted on every free, kept across them
    };
    struct FreeMemoryTask
    {
        uint32_t uRecord;
        uint32_t uFrame;
    };
    struct FreeStagingMemoryTask
    {
        Tolva_RUVO_Memory* pxMemory;
        uint32_t uFrame;
    };
    struct MemoryUpdateTask
    {
        Tolva_RUVO_Memory* pxSource;
        uint32_t uWord;
        Tolva_RUVO_VRAMHandle uRecord;
        uint32_t uDestOffset;
        uint32_t uSize;
    };
    // An upload into a texture: the whole texture (every face, slice and mip)
    // or, with bit 0 of the row word set, row (word / 2) of each. The handle
    // and description are the texture's at queueing time; the reference keeps
    // the texture alive until the task has been recorded.
    struct TextureUpdateTask
    {
        Tolva_RUVO_Memory* pxSource;
        Tolva_RUVO_VRAMHandle uVRAMHandle;
        Tolva_RUVO_TextureInfo xInfo;
        uint32_t uRowWord;
        std::shared_ptr<Tolva_RUVO_Resource_Texture> pxTexture;
    };

    Tolva_RUVO_MemoryManager() = default;
    ~Tolva_RUVO_MemoryManager();
    Tolva_RUVO_MemoryManager(Tolva_RUVO_MemoryManager const&) = delete;
    Tolva_RUVO_MemoryManager& operator=(Tolva_RUVO_MemoryManager const&) = delete;

    bool Initialise(mtl::Device* pxDevice);
    void Shutdown();
    void Update(uint32_t uNode);
    // On the main thread: records until nothing is pending, under the
    // renderer mutex. Elsewhere: asks the main thread for a flush and waits
    // for it; refused (console error) on a thread that holds the renderer
    // mutex, which the main thread needs.
    void Flush();
    void ForceFreeQueuedDeletes() { FreePendingMemory(true); }

    // The flush request raised by other threads; the main thread's frame step
    // flushes when it finds it set.
    bool HasPendingUpdates() const { return m_bFlushRequested.load(std::memory_order_acquire); }
    void SetPendingUpdates() { m_bFlushRequested.store(true, std::memory_order_release); }

    // Null when the aligned size does not fit 32 bits or no pool can be had.
    StagingBuffer* AllocateStagingBuffer(uint32_t uSize);
    bool AllocateVRAM(uint32_t uSize, TOLVA_RUVO_ALLOCTYPE eType, Tolva_RUVO_VRAMHandle& ruHandle);
    // Bytes taken, 0 on failure (handle untouched).
    uint32_t AllocateTexture(Tolva_RUVO_SurfaceCreateInfo const& xInfo, Tolva_RUVO_VRAMHandle& ruHandle,
                             bool bStreaming);
    uint32_t AllocateTarget(Tolva_RUVO_SurfaceCreateInfo const& xInfo, Tolva_RUVO_VRAMHandle& ruHandle);
    mtl::MemoryAllocation* Platform_GetVRAM(Tolva_RUVO_VRAMHandle uHandle, uint32_t& ruOffset) const;
    // A handle released again (a copy of a released handle) is ignored.
    void ReleaseVRAM(Tolva_RUVO_VRAMHandle& ruHandle);
    void UpdateMemory(Tolva_RUVO_VRAMHandle uHandle, uint32_t uDestOffset, uint32_t uSize,
                      Tolva_RUVO_Memory* pxMemory, uint32_t uWord);
    // Queues the copy of pxMemory into the whole texture (streamed uploads go
    // to the platform's copy queue where the renderer has one).
    void UpdateTexture(std::shared_ptr<Tolva_RUVO_Resource_Texture> const& pxTexture, Tolva_RUVO_Memory* pxMemory,
                       bool bStreaming);
    // Queues the copy of pxMemory into row uRow of the texture.
    void UpdateTextureRow(std::shared_ptr<Tolva_RUVO_Resource_Texture> const& pxTexture, uint32_t uRow,
                          Tolva_RUVO_Memory* pxMemory);
    uint32_t CalculateTextureSizeOnDevice(Tolva_RUVO_SurfaceCreateInfo const& xInfo);
    uint32_t GetSizeOfLargestAvailableMemoryBlock();

    int64_t GetRemainingLocalMemory() const { return m_iRemainingLocalMemory; }
    uint64_t GetAllocatedLocalMemory() const { return m_uAllocatedLocalMemory; }
    int64_t GetTotalLocalMemory() const { return m_iTotalLocalMemory; }
    uint64_t GetRegisteredBytes() const { return m_uRegisteredBytes; }
    uint64_t GetAllocatedTextureStreamingMemory() const { return SumPools(m_pxStreamingPools); }
    uint64_t GetStreamingTextureVRAMPoolsTotalAllocatedMemory() const { return SumPools(m_pxStreamingPools); }
    uint64_t GetStagingPoolsTotalAllocatedMemory() const { return SumStaging(m_pxStagingPools); }
    uint64_t GetLargeStagingPoolsTotalAllocatedMemory() const { return SumStaging(m_pxLargeStagingPools); }
    uint64_t GetVRAMPoolsTotalAllocatedMemory() const { return SumPools(m_pxVRAMPools); }
    uint64_t GetTextureVRAMPoolsTotalAllocatedMemory() const { return SumPools(m_pxTexturePools); }
    uint64_t GetLonePoolsTotalAllocatedMemory() const { return SumPools(m_pxLonePools); }
    uint32_t GetLiveRecords() const { return m_uLiveRecords; }
    uint32_t GetPoolCount() const { return m_uPoolCount; }
    uint32_t GetRecordCapacity() const { return m_uRecordCapacity; }
    uint32_t GetFrameCounter() const { return m_uFrameCounter; }
    bool IsInitialised() const { return m_bInitialised; }
    // The live record of the handle; null for no memory, a freed record and
    // a handle of an earlier generation of the record.
    Record const* GetRecord(Tolva_RUVO_VRAMHandle uHandle) const;
    bool AreThereAnyTasksRemaining() const;
    void ClearUpdateTaskLists(uint32_t uNode);
    std::vector<MemoryUpdateTask> const& GetMemoryUpdateTasks(uint32_t uNode) const { return m_axMemoryTasks[uNode]; }
    std::vector<TextureUpdateTask> const& GetTextureUpdateTasks(uint32_t uNode) const
    {
        return m_axTextureTasks[uNode];
    }
    void DebugRender() {}

    // The platform half.
    static void Platform_Initialise(mtl::Device* pxDevice);
    static void Platform_Shutdown();
    void Platform_Update(uint32_t uNode);
    void Platform_Flush();
    static void Platform_UpdateStreamedTexture(TextureUpdateTask const& xTask);
    static uint32_t Platform_GetNumberOfGPUNodes();
    static uint64_t Platform_AlignStagingBufferSize(uint64_t uSize);
    static mtl::MemoryAllocation* Platform_AllocateStagingVRAM(uint32_t& ruSize, uint8_t*& rpCPU);
    static mtl::MemoryAllocation* Platform_AllocateVRAM(uint32_t& ruSize, TOLVA_RUVO_ALLOCTYPE eType);
    static mtl::MemoryAllocation* Platform_AllocateTextureVRAM(uint32_t uSize, bool bStreaming, uint32_t uAlignment);
    static mtl::MemoryAllocation* Platform_AllocateTextureVRAM(Tolva_RUVO_SurfaceCreateInfo const& xInfo,
                                                               mtl::MemoryAllocation* pxParent, uint32_t uOffset,
                                                               uint32_t uAlignment);
    static mtl::MemoryAllocation* Platform_AllocateTargetVRAM(Tolva_RUVO_SurfaceCreateInfo const& xInfo,
                                                              uint32_t& ruSize);
    static bool Platform_GetTextureSizeAndAlignment(Tolva_RUVO_SurfaceCreateInfo const& xInfo, uint32_t& ruSize,
                                                    uint32_t& ruAlignment);
    static void Platform_ReleaseVRAM(mtl::MemoryAllocation* pxAllocation);
    static void Platform_ReleaseStagingVRAM(mtl::MemoryAllocation* pxAllocation);
    static uint32_t Platform_GetSizeOfLargestAvailableMemoryBlock(uint32_t uSize);

private:
    // Whether a record can be had (the record table stops at the handle's index range).
    bool HasRoomForRecord() const;
    Tolva_RUVO_VRAMHandle RegisterRecord(Tolva_RUVO_MemoryPool* pxPool, mtl::MemoryAllocation* pxAllocation, uint32_t uOffset,
                            uint32_t uSize);
    void FreePendingMemory(bool bForce);
    // Appends to every node's texture list (growing it by 512), one source
    // reference per node.
    void QueueTextureTask(TextureUpdateTask const& xTask);
    void FreeEmptyStagingPools();
    void AddPool(Tolva_RUVO_MemoryPool* pxPool, Tolva_RUVO_MemoryPool*& rpxList);
    void DestroyPool(Tolva_RUVO_MemoryPool* pxPool);
    // A lone pool of uSize bytes, else a buddy (streaming) or texture slot
    // pool, linked at the head of its list.
    Tolva_RUVO_MemoryPool* NewTexturePool(bool bLone, bool bStreaming, uint32_t uSize, uint32_t uAlignment,
                                          mtl::MemoryAllocation* pxAllocation);
    static uint64_t SumPools(Tolva_RUVO_MemoryPool const* pxHead);
    static uint64_t SumStaging(StagingPool const* pxHead);

    StagingPool* m_pxStagingPools = nullptr;
    StagingPool* m_pxLargeStagingPools = nullptr;
    Tolva_RUVO_MemoryPool* m_pxVRAMPools = nullptr;
    Tolva_RUVO_MemoryPool* m_pxTexturePools = nullptr;
    Tolva_RUVO_MemoryPool* m_pxStreamingPools = nullptr;
    Tolva_RUVO_MemoryPool* m_pxLonePools = nullptr;
    std::vector<Record> m_axRecords;
    uint64_t m_uRegisteredBytes = 0;
    uint64_t m_uAllocatedLocalMemory = 0;
    int64_t m_iTotalLocalMemory = 0;
    int64_t m_iRemainingLocalMemory = 0;
    uint32_t m_uLiveRecords = 0;
    uint32_t m_uPoolCount = 0;
    uint32_t m_uFrameCounter = 4;
    uint32_t m_uRecordCapacity = 0;
    uint32_t m_uNeverUsed = 0;
    std::vector<uint32_t> m_auFreeStack;
    std::vector<FreeMemoryTask> m_axPendingReleases;
    std::vector<MemoryUpdateTask> m_axMemoryTasks[kuMaxGPUNodes];
    std::vector<TextureUpdateTask> m_axTextureTasks[kuMaxGPUNodes];
    std::vector<FreeStagingMemoryTask> m_axPendingStaging;
    std::atomic<bool> m_bFlushRequested{false};
    bool m_bInitialised = false;
};
