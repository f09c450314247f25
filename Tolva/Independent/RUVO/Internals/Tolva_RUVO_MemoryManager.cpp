/*
 * Hands out GPU memory from linked lists of pools and names each block by a handle made of a
 * record index and a generation. Uploads travel separately: an update call queues one task per GPU
 * node, each task holds a reference to its source memory, and clearing the task lists passes that
 * reference on to a pending list. Released blocks are queued as well, stamped with the frame
 * counter. FreePendingMemory takes both queues down after a delay and advances that counter.
 * Initialise has to run before the first allocation, since the allocation calls refuse until then.
 */
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_MemoryManager.h"

#include <algorithm>
#include <thread>

#include "Tolva/Independent/Core/Threads/Tolva_Thread_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Core/Tolva_Core.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_BuddyAllocatorSettings.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_BuddyMemoryPool.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_LoneMemoryPool.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Resource_Texture.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_SlotMemoryPool.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"

// Starting value of 128 KiB; Initialise raises it when the device reports a larger texture
// alignment and never lowers it.
uint32_t g_uTextureStreamingSlotSize = 131072;
// Slots per streaming pool. It is 0 until Initialise has probed the device, and should every probe
// give size 0, each streamed texture is larger than a pool and gets a lone one.
uint32_t g_uTextureStreamingSlotCount = 0;
uint64_t g_ulStagingMemoryAllocated = 0;
// Counts aligned bytes handed out. A buffer's share is not given back when that buffer dies but
// when the last live buffer of its pool does.
uint64_t g_ulStagingMemoryUsed = 0;

namespace Tolva_RUVO_MemoryManager_Local
{
namespace
{
// A surface description memory can be found for: every side at least 1,
// 1 to 15 mip levels, a known format. Anything else is refused with a line.
bool IsAllocatable(Tolva_RUVO_SurfaceCreateInfo const& xInfo)
{
    // Fifteen levels make a full chain for a side of 16384: 2 to the power 14 halves fourteen
    // times down to 1, plus the top level.
    bool const bValid = xInfo.m_uWidth && xInfo.m_uHeight && xInfo.m_uDepth && xInfo.m_uMipCount >= 1 &&
                        xInfo.m_uMipCount <= 15 && xInfo.m_uArraySize && xInfo.m_xFormat.GetBitsPerElement() != 0;
    if (!bValid)
        Tolva_CommandConsole::Printf(
            "Memory manager: surface %ux%ux%u with %u mips, format %u refused (zero side, mips outside 1..15 or "
            "unknown format)\n",
            xInfo.m_uWidth, xInfo.m_uHeight, xInfo.m_uDepth, xInfo.m_uMipCount, unsigned(xInfo.m_xFormat.AsU16()));
    return bValid;
}
}  // namespace
}  // namespace Tolva_RUVO_MemoryManager_Local

// A staging pool is a bump allocator: space comes back only all at once, when its last live buffer
// goes. Of three buffers of 1000 bytes, destroying two frees nothing; destroying the third
// subtracts all 3000 from the used total and rewinds the pool. The pool must therefore outlive its
// buffers.
Tolva_RUVO_MemoryManager::StagingBuffer::~StagingBuffer()
{
    if (--m_pxPool->uLiveBuffers != 0)
        return;
    // Has to come before the two resets below, because uSize minus uFree is the number of bytes
    // handed out since the last rewind.
    g_ulStagingMemoryUsed -= m_pxPool->uSize - m_pxPool->uFree;
    m_pxPool->uWriteOffset = 0;
    m_pxPool->uFree = m_pxPool->uSize;
}

Tolva_RUVO_MemoryManager::~Tolva_RUVO_MemoryManager()
{
    // Whatever Shutdown did not return goes with the process; the device
    // may already be gone here.
}

// Builds the record table, the permanent staging pools and the streaming pool layout. A staging
// pool that cannot be allocated is skipped without failing the call, because AllocateStagingBuffer
// makes further pools on demand.
bool Tolva_RUVO_MemoryManager::Initialise(mtl::Device* pxDevice)
{
    m_uRecordCapacity = kuInitialRecords;
    m_axRecords.assign(m_uRecordCapacity, Record{});
    m_auFreeStack.clear();
    m_auFreeStack.reserve(m_uRecordCapacity);
    m_uNeverUsed = 0;
    m_uLiveRecords = 0;
    m_uPoolCount = 0;
    m_uRegisteredBytes = 0;
    m_uAllocatedLocalMemory = 0;
    // The platform side comes first because the staging allocations and the size probes below go
    // through it.
    Platform_Initialise(pxDevice);
    m_bInitialised = true;

    for (int i = 0; i < 3; ++i)
    {
        uint32_t uSize = kuStagingPoolSize;
        uint8_t* pCPU = nullptr;
        mtl::MemoryAllocation* const pxAllocation = Platform_AllocateStagingVRAM(uSize, pCPU);
        if (!pxAllocation)
            continue;
        // The true marks the pool permanent, so FreeEmptyStagingPools keeps it even when it is
        // empty.
        StagingPool* const pxPool = new StagingPool{pxAllocation, pCPU, 0, 0, uSize, uSize, true, m_pxStagingPools};
        m_pxStagingPools = pxPool;
        m_uAllocatedLocalMemory += uSize;
        g_ulStagingMemoryAllocated += uSize;
    }

    // One streaming pool holds one 4096-texel ASTC 4x4 texture, four of 2048
    // or sixteen of 1024.
    uint32_t auProbeSize[3] = {};
    for (uint32_t i = 0; i < 3; ++i)
    {
        Tolva_RUVO_SurfaceCreateInfo xInfo;
        xInfo.m_xFormat.m_uChannelFormat = TOLVA_RUVO_CHANNELFORMAT_ASTC_4x4;
        xInfo.m_uWidth = xInfo.m_uHeight = 4096u >> i;
        // Gives 13, 12 and 11 levels for sides 4096, 2048 and 1024, which is the full chain down
        // to 1 in each case.
        xInfo.m_uMipCount = 13 - i;
        uint32_t uAlignment = 0;
        Platform_GetTextureSizeAndAlignment(xInfo, auProbeSize[i], uAlignment);
        // The slot size has to be final before any slots are counted, hence the separate second
        // loop.
        g_uTextureStreamingSlotSize = std::max(g_uTextureStreamingSlotSize, uAlignment);
    }
    for (uint32_t i = 0; i < 3; ++i)
    {
        uint32_t const uSlots = (auProbeSize[i] + g_uTextureStreamingSlotSize - 1) / g_uTextureStreamingSlotSize;
        // The shift multiplies by 1, 4 and 16, the number of textures of that side a pool must
        // hold. If the probes need 171, 43 and 11 slots, the products are 171, 172 and 176, and
        // the pool gets 176 slots. Rounding up per texture is why the smallest size can decide.
        g_uTextureStreamingSlotCount = std::max(g_uTextureStreamingSlotCount, uSlots << (2 * i));
    }
    // The buddy settings need at least one slot, even if no probe gave a size.
    g_xBuddySettings.Initialise(std::max(g_uTextureStreamingSlotCount, 1u));
    return true;
}

// Calling this twice, or without Initialise, does nothing. Staging buffers must be gone before the
// pools are deleted here, because a buffer's destructor writes to its pool.
void Tolva_RUVO_MemoryManager::Shutdown()
{
    if (!m_bInitialised)
        return;
    for (uint32_t u = 0; u < Platform_GetNumberOfGPUNodes(); ++u)
        ClearUpdateTaskLists(u);
    Flush();
    // The flush does nothing while the engine shuts down, and dropping the
    // update tasks may just have queued releases: everything queued goes now,
    // before the pools it lies in.
    FreePendingMemory(true);
    for (StagingPool** ppxList : {&m_pxStagingPools, &m_pxLargeStagingPools})
        while (StagingPool* const pxPool = *ppxList)
        {
            *ppxList = pxPool->pxNext;
            Platform_ReleaseStagingVRAM(pxPool->pxAllocation);
            m_uAllocatedLocalMemory -= pxPool->uSize;
            g_ulStagingMemoryAllocated -= pxPool->uSize;
            delete pxPool;
        }
    // The records may go only after the forced free above, which looks up each pending release in
    // them.
    m_axRecords.clear();
    m_axRecords.shrink_to_fit();
    m_auFreeStack.clear();
    m_auFreeStack.shrink_to_fit();
    m_uRecordCapacity = 0;
    m_uNeverUsed = 0;
    Platform_Shutdown();
    m_bInitialised = false;
}

// Each call advances the frame counter through FreePendingMemory, so the release delay is measured
// in calls of that function.
void Tolva_RUVO_MemoryManager::Update(uint32_t uNode)
{
    FreePendingMemory(false);
    Platform_Update(uNode);
}

// On the main thread the flush runs at once. Any other thread raises a flag and spins until the
// main thread has come through here and cleared it, so the main thread has to keep calling Flush
// while others wait.
void Tolva_RUVO_MemoryManager::Flush()
{
    if (Tolva_Thread_System::IsMainThread())
    {
        // Other threads allocate and queue under the renderer mutex while
        // this records and frees: the main thread holds it too (re-entrant).
        Tolva_RUVO::LockRendererMutex();
        Platform_Flush();
        // Cleared only after the platform flush, with release order, so a waiting thread that sees
        // false also sees the results of the flush.
        m_bFlushRequested.store(false, std::memory_order_release);
        Tolva_RUVO::UnlockRendererMutex();
        return;
    }
    // Waiting here with the mutex held would deadlock: the main thread needs that mutex before it
    // can clear the flag.
    if (Tolva_RUVO::ThisThreadHoldsRendererMutex())
    {
        Tolva_CommandConsole::Printf(
            "Memory manager: flush refused on a thread that holds the renderer mutex (the main thread needs it)\n");
        return;
    }
    m_bFlushRequested.store(true, std::memory_order_release);
    while (m_bFlushRequested.load(std::memory_order_acquire))
        std::this_thread::yield();
}

// Takes the first regular pool with enough space left at its end, or makes a new one. The buffer
// returned refers to its pool and rewinds it through its destructor. Returns null when the aligned
// size does not fit 32 bits or the platform has no memory.
Tolva_RUVO_MemoryManager::StagingBuffer* Tolva_RUVO_MemoryManager::AllocateStagingBuffer(uint32_t uRequest)
{
    // Kept in 64 bits so that aligning a request close to 4 GiB is caught below and does not wrap
    // to a small size.
    uint64_t const uAligned = Platform_AlignStagingBufferSize(uRequest);
    if (uAligned > 0xFFFFFFFFull)
    {
        Tolva_CommandConsole::Printf("Memory manager: staging request of %u bytes refused (too large)\n", uRequest);
        return nullptr;
    }
    uint32_t const uSize = uint32_t(uAligned);
    StagingPool* pxServing = nullptr;
    uint32_t uPosition = 0;
    for (StagingPool* pxPool = m_pxStagingPools; pxPool; pxPool = pxPool->pxNext, ++uPosition)
        if (pxPool->uFree >= uSize)
        {
            pxServing = pxPool;
            break;
        }
    uint32_t uOffset = 0;
    if (pxServing)
    {
        uOffset = pxServing->uWriteOffset;
        pxServing->uWriteOffset += uSize;
        pxServing->uFree -= uSize;
        ++pxServing->uLiveBuffers;
    }
    else
    {
        uint32_t uGranted = std::max(uSize, kuStagingPoolSize);
        uint8_t* pCPU = nullptr;
        mtl::MemoryAllocation* const pxAllocation = Platform_AllocateStagingVRAM(uGranted, pCPU);
        if (!pxAllocation)
            return nullptr;
        // Oversized pools go on a list of their own that the search above does not walk, so such a
        // pool serves this one request and is freed once empty.
        bool const bLarge = uGranted > kuStagingPoolSize;
        StagingPool*& rpxList = bLarge ? m_pxLargeStagingPools : m_pxStagingPools;
        pxServing = new StagingPool{pxAllocation, pCPU, 1, uSize, uGranted - uSize, uGranted, false, rpxList};
        rpxList = pxServing;
        // The new pool is now the head of its list, so its position is 0 and not the count the
        // search ended with.
        uPosition = 0;
        m_uAllocatedLocalMemory += uGranted;
        g_ulStagingMemoryAllocated += uGranted;
    }
    g_ulStagingMemoryUsed += uSize;
    return new StagingBuffer(uSize, pxServing, uOffset, uPosition);
}

// Allocation calls ask this before they take any memory, so RegisterRecord has no failure path to
// undo.
bool Tolva_RUVO_MemoryManager::HasRoomForRecord() const
{
    if (!m_auFreeStack.empty() || m_uNeverUsed < Tolva_RUVO_VRAMHandle::kuMaxSlots)
        return true;
    Tolva_CommandConsole::Printf("Memory manager: all %u records are in use; allocation refused\n", m_uNeverUsed);
    return false;
}

// Reuses the most recently freed index first and takes an untouched one only when none is free.
// Growing the table moves the records, so a pointer from GetRecord must not be kept across an
// allocation.
Tolva_RUVO_VRAMHandle Tolva_RUVO_MemoryManager::RegisterRecord(Tolva_RUVO_MemoryPool* pxPool, mtl::MemoryAllocation* pxAllocation,
                                                  uint32_t uOffset, uint32_t uSize)
{
    uint32_t uIndex;
    if (!m_auFreeStack.empty())
    {
        uIndex = m_auFreeStack.back();
        m_auFreeStack.pop_back();
    }
    else
    {
        if (m_uNeverUsed >= m_uRecordCapacity)
        {
            m_uRecordCapacity += kuRecordGrowth;
            m_axRecords.resize(m_uRecordCapacity);
            // The free stack can then hold every index, so returning a record in FreePendingMemory
            // does not need to allocate.
            m_auFreeStack.reserve(m_uRecordCapacity);
        }
        uIndex = m_uNeverUsed++;
    }
    // The generation outlives the previous user of the slot; overwriting it would let an old
    // handle match the new block.
    uint32_t const uGeneration = m_axRecords[uIndex].uGeneration;
    m_axRecords[uIndex] = Record{pxAllocation, pxPool, uOffset, uSize, false, uGeneration};
    m_uRegisteredBytes += uSize;
    ++m_uLiveRecords;
    return Tolva_RUVO_VRAMHandle::Make(uIndex, uGeneration);
}

void Tolva_RUVO_MemoryManager::AddPool(Tolva_RUVO_MemoryPool* pxPool, Tolva_RUVO_MemoryPool*& rpxList)
{
    pxPool->LinkAtHead(rpxList);
    m_uAllocatedLocalMemory += pxPool->GetPoolSize();
    ++m_uPoolCount;
}

// The pool must already be empty. Its allocation and size are read before the delete, which comes
// last.
void Tolva_RUVO_MemoryManager::DestroyPool(Tolva_RUVO_MemoryPool* pxPool)
{
    pxPool->Unlink();
    Platform_ReleaseVRAM(pxPool->GetAllocation());
    m_uAllocatedLocalMemory -= pxPool->GetPoolSize();
    --m_uPoolCount;
    delete pxPool;
}

// The kind decides the real size: a lone pool takes uSize, a streaming pool takes its size from
// the buddy settings, and a slot pool is kuTexturePoolSize with uAlignment as granule. The caller
// must have allocated that many bytes.
Tolva_RUVO_MemoryPool* Tolva_RUVO_MemoryManager::NewTexturePool(bool bLone, bool bStreaming, uint32_t uSize,
                                                                uint32_t uAlignment,
                                                                mtl::MemoryAllocation* pxAllocation)
{
    Tolva_RUVO_MemoryPool* pxPool;
    if (bLone)
        pxPool = new Tolva_RUVO_LoneMemoryPool(uSize, pxAllocation);
    else if (bStreaming)
        pxPool = new Tolva_RUVO_BuddyMemoryPool(g_xBuddySettings, g_uTextureStreamingSlotSize, pxAllocation);
    else
        pxPool = new Tolva_RUVO_SlotMemoryPool(kuTexturePoolSize, uAlignment, pxAllocation);
    // Lone pools are kept on a list that no allocation searches, since their single block is taken
    // from the start.
    AddPool(pxPool, bLone ? m_pxLonePools : bStreaming ? m_pxStreamingPools : m_pxTexturePools);
    return pxPool;
}

// Tries the existing pools in list order and makes a new one when none has room. ruHandle is
// written only on success.
bool Tolva_RUVO_MemoryManager::AllocateVRAM(uint32_t uSize, TOLVA_RUVO_ALLOCTYPE eType,
                                            Tolva_RUVO_VRAMHandle& ruHandle)
{
    if (uSize == 0 || !m_bInitialised || !HasRoomForRecord())
        return false;
    if (uSize < kuVRAMPoolSize)
        for (Tolva_RUVO_MemoryPool* pxPool = m_pxVRAMPools; pxPool; pxPool = pxPool->GetNext())
        {
            uint32_t const uOffset = pxPool->Allocate(uSize);
            if (uOffset != Tolva_RUVO_MemoryPool::kuNoBlock)
            {
                ruHandle = RegisterRecord(pxPool, pxPool->GetAllocation(), uOffset, uSize);
                return true;
            }
        }
    uint32_t uGranted = std::max(uSize, kuVRAMPoolSize);
    mtl::MemoryAllocation* const pxAllocation = Platform_AllocateVRAM(uGranted, eType);
    if (!pxAllocation)
        return false;
    // A request above kuVRAMPoolSize gets a pool of one granule as large as itself, so nothing
    // else can share it. Other pools are cut into granules of 256 bytes.
    Tolva_RUVO_MemoryPool* const pxPool = new Tolva_RUVO_SlotMemoryPool(
        uGranted, uGranted == kuVRAMPoolSize ? 256u : uGranted, pxAllocation);
    AddPool(pxPool, m_pxVRAMPools);
    uint32_t const uOffset = pxPool->Allocate(uSize);
    ruHandle = RegisterRecord(pxPool, pxAllocation, uOffset, uSize);
    return true;
}

// Finds a block for the texture, then has the platform place the texture at that offset. Returns
// the bytes taken, or 0 with ruHandle untouched. Streamed textures use best fit over buddy pools,
// others first fit over slot pools of the same granule.
uint32_t Tolva_RUVO_MemoryManager::AllocateTexture(Tolva_RUVO_SurfaceCreateInfo const& xInfo,
                                                   Tolva_RUVO_VRAMHandle& ruHandle, bool bStreaming)
{
    uint32_t uSize = 0;
    uint32_t uAlignment = 0;
    if (!m_bInitialised || !Tolva_RUVO_MemoryManager_Local::IsAllocatable(xInfo) ||
        !Platform_GetTextureSizeAndAlignment(xInfo, uSize, uAlignment) || uSize == 0 || !HasRoomForRecord())
        return 0;
    uAlignment = std::max(uAlignment, 1024u);
    Tolva_RUVO_MemoryPool* pxChosen = nullptr;
    uint32_t uOffset = Tolva_RUVO_MemoryPool::kuNoBlock;
    if (bStreaming)
    {
        uint32_t uBest = Tolva_RUVO_MemoryPool::kuNoBlock;
        for (Tolva_RUVO_MemoryPool* pxPool = m_pxStreamingPools; pxPool; pxPool = pxPool->GetNext())
        {
            uint32_t const uAnswer = pxPool->CouldAllocate(uSize);
            // A smaller answer is a tighter fit. kuNoBlock is the starting value, so the strict
            // comparison also passes over pools that have no room.
            if (uAnswer < uBest)
            {
                uBest = uAnswer;
                pxChosen = pxPool;
            }
        }
        if (pxChosen)
            uOffset = pxChosen->Allocate(uSize);
        else
        {
            uint64_t const uPoolBytes = uint64_t(g_uTextureStreamingSlotCount) * g_uTextureStreamingSlotSize;
            bool const bLone = uSize > uPoolBytes;
            uint32_t const uAllocate = bLone ? uSize : uint32_t(uPoolBytes);
            mtl::MemoryAllocation* const pxPoolAllocation = Platform_AllocateTextureVRAM(uAllocate, true, uAlignment);
            if (!pxPoolAllocation)
                return 0;
            pxChosen = NewTexturePool(bLone, true, uSize, uAlignment, pxPoolAllocation);
            uOffset = pxChosen->Allocate(uSize);
        }
    }
    else
    {
        if (uSize < kuTexturePoolSize)
            for (Tolva_RUVO_MemoryPool* pxPool = m_pxTexturePools; pxPool; pxPool = pxPool->GetNext())
            {
                // A pool with another granule could give offsets that break this texture's
                // alignment, or waste space.
                if (pxPool->GetGranuleSize() != uAlignment)
                    continue;
                uOffset = pxPool->Allocate(uSize);
                if (uOffset != Tolva_RUVO_MemoryPool::kuNoBlock)
                {
                    pxChosen = pxPool;
                    break;
                }
            }
        if (!pxChosen)
        {
            // Rounds up to whole granules: 5000 bytes at an alignment of 4096 become 8192. The sum
            // is done in 64 bits so it cannot wrap.
            uint64_t const uRounded = (uint64_t(uSize) + uAlignment - 1) / uAlignment * uAlignment;
            if (uRounded > 0xFFFFFFFFull)
                return 0;
            uSize = uint32_t(uRounded);
            // Tested after rounding, because a size just below kuTexturePoolSize can reach it and
            // then needs a pool of its own.
            bool const bLone = uSize >= kuTexturePoolSize;
            mtl::MemoryAllocation* const pxPoolAllocation =
                Platform_AllocateTextureVRAM(bLone ? uSize : kuTexturePoolSize, false, uAlignment);
            if (!pxPoolAllocation)
                return 0;
            pxChosen = NewTexturePool(bLone, false, uSize, uAlignment, pxPoolAllocation);
            uOffset = pxChosen->Allocate(uSize);
        }
    }
    mtl::MemoryAllocation* const pxSub =
        Platform_AllocateTextureVRAM(xInfo, pxChosen->GetAllocation(), uOffset, uAlignment);
    if (!pxSub)
    {
        // Undoes the block taken above. A pool made for this texture alone would otherwise stay
        // behind with nothing in it.
        pxChosen->Release(uOffset);
        if (pxChosen->ShouldDestroyPool(true))
            DestroyPool(pxChosen);
        return 0;
    }
    ruHandle = RegisterRecord(pxChosen, pxSub, uOffset, uSize);
    return uSize;
}

// Each target has its own allocation and a lone pool around it, so record and pool share one
// allocation at offset 0.
uint32_t Tolva_RUVO_MemoryManager::AllocateTarget(Tolva_RUVO_SurfaceCreateInfo const& xInfo,
                                                  Tolva_RUVO_VRAMHandle& ruHandle)
{
    if (!m_bInitialised || !Tolva_RUVO_MemoryManager_Local::IsAllocatable(xInfo) || !HasRoomForRecord())
        return 0;
    uint32_t uSize = 0;
    mtl::MemoryAllocation* const pxAllocation = Platform_AllocateTargetVRAM(xInfo, uSize);
    if (!pxAllocation)
        return 0;
    Tolva_RUVO_MemoryPool* const pxPool = new Tolva_RUVO_LoneMemoryPool(uSize, pxAllocation);
    pxPool->Allocate(uSize);
    AddPool(pxPool, m_pxLonePools);
    ruHandle = RegisterRecord(pxPool, pxAllocation, 0, uSize);
    return uSize;
}

// Resolves a handle, or returns null for one that is none, out of range, freed or from an earlier
// use of the slot. A block whose release is pending still resolves until it is really freed.
Tolva_RUVO_MemoryManager::Record const* Tolva_RUVO_MemoryManager::GetRecord(Tolva_RUVO_VRAMHandle uHandle) const
{
    uint32_t const uIndex = uHandle.GetIndex();
    if (uHandle.IsNone() || uIndex >= m_uNeverUsed)
        return nullptr;
    Record const& rxRecord = m_axRecords[uIndex];
    // A freed record has size 0, and its generation has moved on, so a stale handle fails even
    // after the index is reused.
    if (rxRecord.uSize == 0 || rxRecord.uGeneration != uHandle.GetGeneration())
        return nullptr;
    return &rxRecord;
}

mtl::MemoryAllocation* Tolva_RUVO_MemoryManager::Platform_GetVRAM(Tolva_RUVO_VRAMHandle uHandle,
                                                                  uint32_t& ruOffset) const
{
    Record const* const pxRecord = GetRecord(uHandle);
    if (!pxRecord)
        return nullptr;
    // A texture placed in a pool has its own allocation object, which already includes the
    // position, so its offset is 0. A buffer shares the pool's allocation and needs the offset
    // within it.
    ruOffset = pxRecord->pxAllocation == pxRecord->pxPool->GetAllocation() ? pxRecord->uOffset : 0;
    return pxRecord->pxAllocation;
}

// Only queues the block; the memory stays valid until FreePendingMemory finds the entry old
// enough. The caller's handle is cleared in every case.
void Tolva_RUVO_MemoryManager::ReleaseVRAM(Tolva_RUVO_VRAMHandle& ruHandle)
{
    if (ruHandle == kuTolvaNoVRAM)
        return;
    Record const* const pxRecord = GetRecord(ruHandle);
    // Catches a second release through a copy of the handle, which would otherwise return the same
    // block to its pool twice.
    if (!pxRecord || pxRecord->bReleasePending)
    {
        Tolva_CommandConsole::Printf("Memory manager: release of VRAM handle %u ignored (not live)\n", ruHandle.GetValue());
        ruHandle = kuTolvaNoVRAM;
        return;
    }
    m_axRecords[ruHandle.GetIndex()].bReleasePending = true;
    m_axPendingReleases.push_back(FreeMemoryTask{ruHandle.GetIndex(), m_uFrameCounter});
    ruHandle = kuTolvaNoVRAM;
}

// Queues a copy into a block on every node. A waiting task for the same block and offset is
// replaced in place, so only the newest contents are uploaded.
void Tolva_RUVO_MemoryManager::UpdateMemory(Tolva_RUVO_VRAMHandle uHandle, uint32_t uDestOffset, uint32_t uSize,
                                            Tolva_RUVO_Memory* pxMemory, uint32_t uWord)
{
    if (uHandle == kuTolvaNoVRAM || !pxMemory)
        return;
    for (uint32_t uNode = 0; uNode < Platform_GetNumberOfGPUNodes(); ++uNode)
    {
        std::vector<MemoryUpdateTask>& raxTasks = m_axMemoryTasks[uNode];
        MemoryUpdateTask const xTask{pxMemory, uWord, uHandle, uDestOffset, uSize};
        auto const it = std::find_if(raxTasks.begin(), raxTasks.end(), [&](MemoryUpdateTask const& x) {
            return x.uRecord == uHandle && x.uDestOffset == uDestOffset;
        });
        if (it != raxTasks.end())
        {
            // The replaced task's reference moves to the pending list and is dropped later by
            // FreePendingMemory.
            m_axPendingStaging.push_back(FreeStagingMemoryTask{it->pxSource, m_uFrameCounter});
            *it = xTask;
        }
        else
        {
            if (raxTasks.size() == raxTasks.capacity())
                raxTasks.reserve(raxTasks.capacity() + 8192);
            raxTasks.push_back(xTask);
        }
        // One reference for each node's task. The caller keeps its own and still has to release
        // it.
        pxMemory->AddRef();
    }
}

void Tolva_RUVO_MemoryManager::UpdateTexture(std::shared_ptr<Tolva_RUVO_Resource_Texture> const& pxTexture,
                                             Tolva_RUVO_Memory* pxMemory, bool bStreaming)
{
    if (!pxTexture || !pxMemory)
        return;
    // The 0 stands for the whole texture; UpdateTextureRow always puts an odd number there.
    TextureUpdateTask xTask{pxMemory, pxTexture->GetVRAMHandle(), pxTexture->GetInfo(), 0, pxTexture};
    if (bStreaming && Tolva_RUVO::SupportsCopyQueue())
    {
        Platform_UpdateStreamedTexture(xTask);
        return;
    }
    QueueTextureTask(xTask);
}

void Tolva_RUVO_MemoryManager::UpdateTextureRow(std::shared_ptr<Tolva_RUVO_Resource_Texture> const& pxTexture,
                                                uint32_t uRow, Tolva_RUVO_Memory* pxMemory)
{
    if (!pxTexture || !pxMemory)
        return;
    // Above this limit, uRow * 2 + 1 would wrap in 32 bits. The limit itself still gives
    // 0xFFFFFFFF.
    if (uRow > 0x7FFFFFFFu)
    {
        Tolva_CommandConsole::Printf("Memory manager: upload into row %u refused (no such row)\n", uRow);
        return;
    }
    // Row 0 is coded as 1 and row 3 as 7, so no row can be mistaken for the whole-texture value 0.
    QueueTextureTask(TextureUpdateTask{pxMemory, pxTexture->GetVRAMHandle(), pxTexture->GetInfo(), uRow * 2 + 1,
                                       pxTexture});
}

// Tasks are appended and not merged, so several uploads to one texture stay in the order they were
// queued.
void Tolva_RUVO_MemoryManager::QueueTextureTask(TextureUpdateTask const& xTask)
{
    for (uint32_t uNode = 0; uNode < Platform_GetNumberOfGPUNodes(); ++uNode)
    {
        std::vector<TextureUpdateTask>& raxTasks = m_axTextureTasks[uNode];
        if (raxTasks.size() == raxTasks.capacity())
            raxTasks.reserve(raxTasks.capacity() + 512);
        raxTasks.push_back(xTask);
        xTask.pxSource->AddRef();
    }
}

uint32_t Tolva_RUVO_MemoryManager::CalculateTextureSizeOnDevice(Tolva_RUVO_SurfaceCreateInfo const& xInfo)
{
    uint32_t uSize = 0;
    uint32_t uAlignment = 0;
    return Platform_GetTextureSizeAndAlignment(xInfo, uSize, uAlignment) ? uSize : 0;
}

// Asks the platform about a block of one streaming pool's size, and falls back on the biggest free
// block in the existing streaming pools when that gives 0. A negative remaining budget gives 0 at
// once.
uint32_t Tolva_RUVO_MemoryManager::GetSizeOfLargestAvailableMemoryBlock()
{
    if (m_iRemainingLocalMemory < 0)
        return 0;
    uint32_t uFallback = 0;
    for (Tolva_RUVO_MemoryPool* pxPool = m_pxStreamingPools; pxPool; pxPool = pxPool->GetNext())
        uFallback = std::max(uFallback, pxPool->GetBiggestFreeBlock());
    uint64_t const uPoolBytes = uint64_t(g_uTextureStreamingSlotCount) * g_uTextureStreamingSlotSize;
    uint32_t const uProbe =
        uPoolBytes > 0xFFFFFFFFull ? 0 : Platform_GetSizeOfLargestAvailableMemoryBlock(uint32_t(uPoolBytes));
    return uProbe ? uProbe : uFallback;
}

bool Tolva_RUVO_MemoryManager::AreThereAnyTasksRemaining() const
{
    if (Tolva_Core::s_bIsShuttingDown)
        return false;
    for (auto const& rax : m_axMemoryTasks)
        if (!rax.empty())
            return true;
    for (auto const& rax : m_axTextureTasks)
        if (!rax.empty())
            return true;
    return !m_axPendingReleases.empty() || !m_axPendingStaging.empty();
}

// Empties one node's queues without dropping the source references at once: they go to the pending
// list with the current frame. A node out of range is ignored.
void Tolva_RUVO_MemoryManager::ClearUpdateTaskLists(uint32_t uNode)
{
    if (uNode >= kuMaxGPUNodes)
        return;
    for (MemoryUpdateTask const& x : m_axMemoryTasks[uNode])
        m_axPendingStaging.push_back(FreeStagingMemoryTask{x.pxSource, m_uFrameCounter});
    m_axMemoryTasks[uNode].clear();
    // Dropping a task's reference may destroy its texture, which releases
    // memory here: the list is emptied before that can happen.
    std::vector<TextureUpdateTask> axTextureTasks;
    axTextureTasks.swap(m_axTextureTasks[uNode]);
    for (TextureUpdateTask const& x : axTextureTasks)
        m_axPendingStaging.push_back(FreeStagingMemoryTask{x.pxSource, m_uFrameCounter});
    axTextureTasks.clear();
    // Keep the grown capacity for the next frame.
    if (m_axTextureTasks[uNode].capacity() < axTextureTasks.capacity())
        m_axTextureTasks[uNode].swap(axTextureTasks);
}

// Frees queued blocks, then source references, then empty staging pools. With bForce everything
// queued goes, including entries of the current frame.
void Tolva_RUVO_MemoryManager::FreePendingMemory(bool bForce)
{
    // With a counter of 10 and a delay of 3, say, the threshold is 7 and entries stamped 6 or
    // earlier go. Entries are queued in counter order, so each loop can stop at the first one that
    // is too young.
    uint32_t const uThreshold = bForce ? m_uFrameCounter + 1 : m_uFrameCounter - kuReleaseDelay;
    size_t uDone = 0;
    for (; uDone < m_axPendingReleases.size() && m_axPendingReleases[uDone].uFrame < uThreshold; ++uDone)
    {
        uint32_t const uIndex = m_axPendingReleases[uDone].uRecord;
        Record& rxRecord = m_axRecords[uIndex];
        m_uRegisteredBytes -= rxRecord.uSize;
        Tolva_RUVO_MemoryPool* const pxPool = rxRecord.pxPool;
        // A placed texture's own allocation must go before the pool under it. If it is the pool's
        // allocation, DestroyPool releases it, and doing so here too would release it twice.
        if (rxRecord.pxAllocation != pxPool->GetAllocation())
            Platform_ReleaseVRAM(rxRecord.pxAllocation);
        pxPool->Release(rxRecord.uOffset);
        if (pxPool->ShouldDestroyPool(true))
            DestroyPool(pxPool);
        uint32_t const uGeneration = Tolva_RUVO_VRAMHandle::NextGeneration(rxRecord.uGeneration);
        rxRecord = Record{};
        // The reset clears the size and pending flag, but the advanced generation is put back so
        // that old handles no longer match.
        rxRecord.uGeneration = uGeneration;
        m_auFreeStack.push_back(uIndex);
        --m_uLiveRecords;
    }
    m_axPendingReleases.erase(m_axPendingReleases.begin(), m_axPendingReleases.begin() + std::ptrdiff_t(uDone));

    uDone = 0;
    for (; uDone < m_axPendingStaging.size() && m_axPendingStaging[uDone].uFrame < uThreshold; ++uDone)
        m_axPendingStaging[uDone].pxMemory->Release();
    m_axPendingStaging.erase(m_axPendingStaging.begin(), m_axPendingStaging.begin() + std::ptrdiff_t(uDone));

    // Comes after the references are dropped, since the last one on a staging buffer can empty its
    // pool.
    FreeEmptyStagingPools();
    ++m_uFrameCounter;
}

void Tolva_RUVO_MemoryManager::FreeEmptyStagingPools()
{
    for (StagingPool** ppxList : {&m_pxStagingPools, &m_pxLargeStagingPools})
        for (StagingPool** ppxLink = ppxList; *ppxLink;)
        {
            StagingPool* const pxPool = *ppxLink;
            if (pxPool->bPermanent || pxPool->uFree != pxPool->uSize)
            {
                ppxLink = &pxPool->pxNext;
                continue;
            }
            Platform_ReleaseStagingVRAM(pxPool->pxAllocation);
            m_uAllocatedLocalMemory -= pxPool->uSize;
            g_ulStagingMemoryAllocated -= pxPool->uSize;
            *ppxLink = pxPool->pxNext;
            delete pxPool;
        }
}

// Adds up in 64 bits, as the total of several pools can pass 4 GiB. An empty list gives 0.
uint64_t Tolva_RUVO_MemoryManager::SumPools(Tolva_RUVO_MemoryPool const* pxHead)
{
    uint64_t u = 0;
    for (; pxHead; pxHead = pxHead->GetNext())
        u += pxHead->GetPoolSize();
    return u;
}

uint64_t Tolva_RUVO_MemoryManager::SumStaging(StagingPool const* pxHead)
{
    uint64_t u = 0;
    for (; pxHead; pxHead = pxHead->pxNext)
        u += pxHead->uSize;
    return u;
}
