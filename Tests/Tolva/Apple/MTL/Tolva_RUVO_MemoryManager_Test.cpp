// The renderer memory manager over the Metal half and the stand-in device.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "StandIn/Metal/MTL_CommandBuffer.h"
#include "Tests/Tolva/Apple/MTL/mtl_TestSupport.h"
#include "StandIn/Metal/MTL_Device.h"
#include "Tolva/Apple/MTL/mtl_MemoryAllocation.h"
#include "Tolva/Independent/Core/Tolva_Core.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_MemoryManager.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"

namespace Tolva_RUVO_MemoryManager_Test
{
constexpr uint32_t kuMiB = 1u << 20;

class Tolva_RUVO_MemoryManagerTest : public mtl_TestSupport::DeviceFixture
{
protected:
    // The base fixture goes first because it supplies the device. The staging counters are globals
    // that outlive a test, so they are zeroed before Initialise, which adds the permanent pools to
    // them; zeroing afterwards would wipe out the 48 MiB that the first test expects.
    void SetUp() override
    {
        DeviceFixture::SetUp();
        g_ulStagingMemoryAllocated = 0;
        g_ulStagingMemoryUsed = 0;
        ASSERT_TRUE(m_xManager.Initialise(m_pxDevice.get()));
    }
    // Reverse of SetUp: the manager shuts down while the device still exists.
    void TearDown() override
    {
        m_xManager.Shutdown();
        DeviceFixture::TearDown();
    }
    // A staging buffer filled with one byte value.
    Tolva_RUVO_MemoryManager::StagingBuffer* Staging(uint32_t uSize, uint8_t uValue)
    {
        // Null means the request was refused, and it is passed on to the caller. Only the
        // requested bytes are filled, not the alignment padding. The caller holds one reference
        // and must Release it.
        Tolva_RUVO_MemoryManager::StagingBuffer* const pxBuffer = m_xManager.AllocateStagingBuffer(uSize);
        if (pxBuffer)
            std::memset(pxBuffer->Map(), uValue, uSize);
        return pxBuffer;
    }
    // Steps the deferred frees an exact number of times, so that a test can look just before and
    // just after memory is returned.
    void Updates(int iCount)
    {
        for (int i = 0; i < iCount; ++i)
            m_xManager.Update(0);
    }

    Tolva_RUVO_MemoryManager m_xManager;
};

TEST_F(Tolva_RUVO_MemoryManagerTest, ThreePermanentStagingPoolsRewindWhenEmpty)
{
    // Three pools of 16 MiB make 48 MiB. They also count as local memory, so 48 MiB is the level
    // to which that total falls back once all VRAM pools are gone.
    EXPECT_EQ(m_xManager.GetStagingPoolsTotalAllocatedMemory(), 48u * kuMiB);
    EXPECT_EQ(g_ulStagingMemoryAllocated, 48u * kuMiB);
    EXPECT_EQ(m_xManager.GetAllocatedLocalMemory(), 48u * kuMiB);
    EXPECT_GE(g_uTextureStreamingSlotCount, 1u);

    // Sizes round up to a multiple of 16, so 100 becomes 112, the second buffer starts at 112, and
    // 112 + 16 gives 128 bytes used.
    auto* const pxA = Staging(100, 1);  // aligned to 112
    auto* const pxB = Staging(16, 2);
    ASSERT_TRUE(pxA && pxB);
    EXPECT_EQ(pxA->GetSize(), 112u);
    EXPECT_EQ(pxB->GetOffset(), 112u);
    EXPECT_EQ(pxA->GetStagingVRAM(), pxB->GetStagingVRAM());
    EXPECT_EQ(g_ulStagingMemoryUsed, 128u);
    // Space is not reclaimed buffer by buffer: while the second buffer lives, the use stays at 128
    // even though the first has gone.
    pxA->Release();
    EXPECT_EQ(g_ulStagingMemoryUsed, 128u);
    pxB->Release();  // the pool's last buffer: it rewinds
    EXPECT_EQ(g_ulStagingMemoryUsed, 0u);
    auto* const pxC = Staging(16, 3);
    EXPECT_EQ(pxC->GetOffset(), 0u);
    pxC->Release();
}

TEST_F(Tolva_RUVO_MemoryManagerTest, StagingRequestsNoPoolCanServeAreRefused)
{
    struct Case
    {
        uint32_t uSize;
        char const* szWhy;
    };
    // Rounding 0xFFFFFFF9 up to a multiple of 16 gives 0x100000000, which is 0 in 32 bits. Without
    // the overflow check a request of nearly 4 GiB would look like an empty one.
    for (Case const& x : {Case{16 * kuMiB + 1, "larger than a pool, and the platform makes only three"},
                          Case{0xFFFFFFF9u, "overflows when aligned"}})
        EXPECT_EQ(m_xManager.AllocateStagingBuffer(x.uSize), nullptr) << x.szWhy;
    EXPECT_EQ(m_xManager.GetLargeStagingPoolsTotalAllocatedMemory(), 0u);
}

TEST_F(Tolva_RUVO_MemoryManagerTest, VRAMSlotPoolsBySize)
{
    // A zero-byte request fails without touching the handle and without creating a pool.
    Tolva_RUVO_VRAMHandle uHandle = kuTolvaNoVRAM;
    EXPECT_FALSE(m_xManager.AllocateVRAM(0, 0, uHandle));
    EXPECT_EQ(uHandle, kuTolvaNoVRAM);
    EXPECT_EQ(m_xManager.GetPoolCount(), 0u);

    Tolva_RUVO_VRAMHandle uSmall = kuTolvaNoVRAM, uSecond = kuTolvaNoVRAM, uExact = kuTolvaNoVRAM,
                          uOver = kuTolvaNoVRAM;
    // 257 bytes need two 256-byte slots, so the next block, even of one byte, starts at offset 512
    // of the same pool.
    ASSERT_TRUE(m_xManager.AllocateVRAM(257, 0, uSmall));  // two 256-byte slots of a new 8 MiB pool
    ASSERT_TRUE(m_xManager.AllocateVRAM(1, 0, uSecond));
    uint32_t uOffset = 0;
    EXPECT_NE(m_xManager.Platform_GetVRAM(uSecond, uOffset), nullptr);
    EXPECT_EQ(uOffset, 512u);
    EXPECT_EQ(m_xManager.GetPoolCount(), 1u);
    ASSERT_TRUE(m_xManager.AllocateVRAM(8 * kuMiB, 0, uExact));  // skips the pools: a new one, all taken
    ASSERT_TRUE(m_xManager.AllocateVRAM(8 * kuMiB + 1, 0, uOver));  // one slot of the granted 8 MiB + 1 KiB
    EXPECT_EQ(m_xManager.GetPoolCount(), 3u);
    // The shared pool and the exact-size pool give 16 MiB. The last request, one byte over 8 MiB,
    // is granted in whole KiB and adds 8 MiB + 1 KiB.
    EXPECT_EQ(m_xManager.GetVRAMPoolsTotalAllocatedMemory(), 16u * kuMiB + 8u * kuMiB + 1024u);
    // Registered bytes add up the sizes asked for, not the slots or pools that serve them.
    EXPECT_EQ(m_xManager.GetRegisteredBytes(), 257u + 1u + 8u * kuMiB + 8u * kuMiB + 1u);
    EXPECT_EQ(m_xManager.GetLiveRecords(), 4u);
    EXPECT_EQ(m_xManager.Platform_GetVRAM(kuTolvaNoVRAM, uOffset), nullptr);

    // These calls only queue the blocks. The forced free then empties the pools, and an empty pool
    // is given back, leaving just the staging memory.
    for (Tolva_RUVO_VRAMHandle* puHandle : {&uSmall, &uSecond, &uExact, &uOver})
        m_xManager.ReleaseVRAM(*puHandle);
    m_xManager.ForceFreeQueuedDeletes();
    EXPECT_EQ(m_xManager.GetPoolCount(), 0u);
    EXPECT_EQ(m_xManager.GetLiveRecords(), 0u);
    EXPECT_EQ(m_xManager.GetRegisteredBytes(), 0u);
    EXPECT_EQ(m_xManager.GetAllocatedLocalMemory(), 48u * kuMiB);
}

TEST_F(Tolva_RUVO_MemoryManagerTest, ReleasedMemoryIsFreedOnTheSixthUpdateAndOnlyOnce)
{
    Tolva_RUVO_VRAMHandle uHandle = kuTolvaNoVRAM;
    ASSERT_TRUE(m_xManager.AllocateVRAM(1024, 0, uHandle));
    // ReleaseVRAM resets the handle it is given, so copies are taken first: one to compare with
    // the reused record, one to attempt a second release.
    Tolva_RUVO_VRAMHandle const uIndex = uHandle;
    Tolva_RUVO_VRAMHandle uCopy = uHandle;
    m_xManager.ReleaseVRAM(uHandle);
    EXPECT_EQ(uHandle, kuTolvaNoVRAM);
    m_xManager.ReleaseVRAM(uCopy);  // a copied handle: ignored
    EXPECT_EQ(CountLines(L"ignored"), 1u);
    // The record stays live through five updates, and the sixth frees it along with its pool,
    // which is now empty.
    Updates(5);
    EXPECT_EQ(m_xManager.GetLiveRecords(), 1u);
    Updates(1);
    EXPECT_EQ(m_xManager.GetLiveRecords(), 0u);
    EXPECT_EQ(m_xManager.GetPoolCount(), 0u);
    // The record is reused from the free stack, under a new handle.
    Tolva_RUVO_VRAMHandle uAgain = kuTolvaNoVRAM;
    ASSERT_TRUE(m_xManager.AllocateVRAM(16, 0, uAgain));
    EXPECT_EQ(uAgain.GetIndex(), uIndex.GetIndex());
    EXPECT_NE(uAgain, uIndex);
    m_xManager.ReleaseVRAM(uAgain);
}

// A handle kept past its release names the record's earlier generation: once
// the record serves another block, the old handle reaches nothing of it.
TEST_F(Tolva_RUVO_MemoryManagerTest, AStaleHandleIsRefusedAfterItsRecordIsReused)
{
    // Uploads are recorded into command buffers that belong to the interface, so it must exist
    // before the flush below.
    MakeInterface();
    Tolva_RUVO_VRAMHandle uFirst = kuTolvaNoVRAM;
    ASSERT_TRUE(m_xManager.AllocateVRAM(64, 0, uFirst));
    Tolva_RUVO_VRAMHandle const uStale = uFirst;
    m_xManager.ReleaseVRAM(uFirst);
    // Skips the wait of six updates, so that the record is free for the very next allocation.
    m_xManager.ForceFreeQueuedDeletes();
    Tolva_RUVO_VRAMHandle uSecond = kuTolvaNoVRAM;
    ASSERT_TRUE(m_xManager.AllocateVRAM(64, 0, uSecond));
    // An assertion rather than an expectation: unless the record really is reused, the checks
    // below say nothing about stale handles.
    ASSERT_EQ(uSecond.GetIndex(), uStale.GetIndex());

    uint32_t uOffset = 0;
    EXPECT_EQ(m_xManager.GetRecord(uStale), nullptr);
    EXPECT_EQ(m_xManager.Platform_GetVRAM(uStale, uOffset), nullptr);
    EXPECT_NE(m_xManager.Platform_GetVRAM(uSecond, uOffset), nullptr);
    // An upload through the stale handle is refused when recorded; the new
    // owner's block stays as it was.
    auto* const pxSource = Staging(16, 0x55);
    // A nonzero fill, so that a copy reaching the new owner's zeroed block would show.
    ASSERT_NE(pxSource, nullptr);
    m_xManager.UpdateMemory(uStale, 0, 16, pxSource, 0);
    pxSource->Release();
    m_xManager.Flush();
    EXPECT_EQ(CountLines(L"refused (past the block"), 1u);
    mtl::MemoryAllocation* const pxAllocation = m_xManager.Platform_GetVRAM(uSecond, uOffset);
    ASSERT_NE(pxAllocation, nullptr);
    // The block is a slot within a larger pool buffer, so its offset must be added to the buffer's
    // start.
    auto const* const pBytes = static_cast<uint8_t const*>(pxAllocation->GetBlock().m_pxBuffer->contents()) + uOffset;
    EXPECT_EQ(pBytes[0], 0u);
    EXPECT_EQ(pBytes[15], 0u);
    // Its release is ignored and leaves the new owner's block live.
    Tolva_RUVO_VRAMHandle uCopy = uStale;
    // The handle is reset to kuTolvaNoVRAM even though the release itself is ignored.
    m_xManager.ReleaseVRAM(uCopy);
    EXPECT_EQ(uCopy, kuTolvaNoVRAM);
    EXPECT_EQ(CountLines(L"ignored"), 1u);
    // Had the stale release queued the new owner's block, this would free it and the live count
    // would drop to 0.
    m_xManager.ForceFreeQueuedDeletes();
    EXPECT_EQ(m_xManager.GetLiveRecords(), 1u);
    EXPECT_NE(m_xManager.GetRecord(uSecond), nullptr);
    m_xManager.ReleaseVRAM(uSecond);
}

TEST_F(Tolva_RUVO_MemoryManagerTest, RecordTableGrowsBy1024)
{
    EXPECT_EQ(m_xManager.GetRecordCapacity(), 49152u);
    // One more than the initial capacity. Indices run from 0, so the last handle gets index 49152,
    // the first one that needs the table to grow.
    std::vector<Tolva_RUVO_VRAMHandle> auHandles(49153, kuTolvaNoVRAM);
    for (Tolva_RUVO_VRAMHandle& ru : auHandles)
        ASSERT_TRUE(m_xManager.AllocateVRAM(16, 0, ru));
    EXPECT_EQ(m_xManager.GetRecordCapacity(), 49152u + 1024u);
    EXPECT_EQ(auHandles.back().GetIndex(), 49152u);
    for (Tolva_RUVO_VRAMHandle& ru : auHandles)
        m_xManager.ReleaseVRAM(ru);
    m_xManager.ForceFreeQueuedDeletes();
    EXPECT_EQ(m_xManager.GetLiveRecords(), 0u);
}

TEST_F(Tolva_RUVO_MemoryManagerTest, UploadsAreCopiedOnceAndBoundedByTheBlock)
{
    MakeInterface();
    Tolva_RUVO_VRAMHandle uHandle = kuTolvaNoVRAM;
    ASSERT_TRUE(m_xManager.AllocateVRAM(64, 0, uHandle));
    auto* const pxFirst = Staging(32, 0x11);
    auto* const pxSecond = Staging(32, 0x22);
    auto* const pxPast = Staging(32, 0x33);
    // A task for the same handle, offset and size takes the place of the earlier one, so three
    // calls leave two tasks. The out-of-bounds task is still accepted here, because bounds are
    // checked only at recording.
    m_xManager.UpdateMemory(uHandle, 16, 32, pxFirst, 0);
    m_xManager.UpdateMemory(uHandle, 16, 32, pxSecond, 0);  // replaces the first task
    m_xManager.UpdateMemory(uHandle, 48, 32, pxPast, 0);    // 48 + 32 > 64: refused when recorded
    EXPECT_EQ(m_xManager.GetMemoryUpdateTasks(0).size(), 2u);
    // One reference is the creator's. The other outlives the replaced task and is dropped by the
    // time the flush ends, so replacing a task does not free its source at once.
    EXPECT_EQ(pxFirst->GetRefCount(), 2);
    EXPECT_EQ(pxSecond->GetRefCount(), 2);
    for (auto* px : {pxFirst, pxSecond, pxPast})
        px->Release();  // the creators' references

    m_xManager.Flush();
    EXPECT_TRUE(m_xManager.GetMemoryUpdateTasks(0).empty());
    EXPECT_FALSE(m_xManager.AreThereAnyTasksRemaining());
    EXPECT_EQ(CountLines(L"refused (past the block"), 1u);
    uint32_t uOffset = 0;
    mtl::MemoryAllocation* const pxAllocation = m_xManager.Platform_GetVRAM(uHandle, uOffset);
    ASSERT_NE(pxAllocation, nullptr);
    auto const* const pBytes = static_cast<uint8_t const*>(pxAllocation->GetBlock().m_pxBuffer->contents()) + uOffset;
    // The copy covers bytes 16 to 47 and holds the second buffer's value. Byte 48 is still zero
    // because the task that ran past the block was refused whole, not clipped to the 16 bytes that
    // would fit.
    EXPECT_EQ(pBytes[15], 0u);
    EXPECT_EQ(pBytes[16], 0x22u);
    EXPECT_EQ(pBytes[47], 0x22u);
    EXPECT_EQ(pBytes[48], 0u);
    EXPECT_EQ(g_ulStagingMemoryUsed, 0u);  // every staging buffer came back
    m_xManager.ReleaseVRAM(uHandle);
    // A flush also completes queued releases, so no run of six updates is needed here.
    m_xManager.Flush();
    EXPECT_EQ(m_xManager.GetLiveRecords(), 0u);
}

TEST_F(Tolva_RUVO_MemoryManagerTest, StreamedTexturesShareABuddyPool)
{
    Tolva_RUVO_SurfaceCreateInfo xInfo;
    xInfo.m_xFormat.m_uChannelFormat = TOLVA_RUVO_CHANNELFORMAT_ASTC_4x4;
    xInfo.m_uWidth = xInfo.m_uHeight = 256;
    Tolva_RUVO_VRAMHandle uA = kuTolvaNoVRAM, uB = kuTolvaNoVRAM;
    // The last argument chooses the streaming pool or the plain texture pool. The return value is
    // the size, with 0 meaning refused.
    uint32_t const uSize = m_xManager.AllocateTexture(xInfo, uA, true);
    ASSERT_GT(uSize, 0u);
    ASSERT_GT(m_xManager.AllocateTexture(xInfo, uB, true), 0u);
    EXPECT_EQ(m_xManager.GetPoolCount(), 1u);
    // Widened before multiplying, so the product cannot wrap in 32 bits.
    uint64_t const uPoolBytes = uint64_t(g_uTextureStreamingSlotCount) * g_uTextureStreamingSlotSize;
    EXPECT_EQ(m_xManager.GetStreamingTextureVRAMPoolsTotalAllocatedMemory(), uPoolBytes);
    EXPECT_GT(m_xManager.GetSizeOfLargestAvailableMemoryBlock(), 0u);
    // Starts at 1 so that the expected 0 can only have been written by the call.
    uint32_t uOffset = 1;
    EXPECT_NE(m_xManager.Platform_GetVRAM(uA, uOffset), nullptr);
    EXPECT_EQ(uOffset, 0u);  // a sub-allocation starts at its block

    Tolva_RUVO_VRAMHandle uPlain = kuTolvaNoVRAM;
    EXPECT_GT(m_xManager.AllocateTexture(xInfo, uPlain, false), 0u);
    // The plain texture opens a 32 MiB pool of its own, and the streaming pool is not part of this
    // total.
    EXPECT_EQ(m_xManager.GetTextureVRAMPoolsTotalAllocatedMemory(), 32u * kuMiB);
    for (Tolva_RUVO_VRAMHandle* pu : {&uA, &uB, &uPlain})
        m_xManager.ReleaseVRAM(*pu);
    m_xManager.ForceFreeQueuedDeletes();
    EXPECT_EQ(m_xManager.GetPoolCount(), 0u);
}

TEST_F(Tolva_RUVO_MemoryManagerTest, BadSurfaceDescriptionsAreRefusedBeforeAnyAllocation)
{
    struct Case
    {
        uint32_t uWidth, uHeight, uDepth, uMips, uChannel;
    };
    // Each case spoils one field of a valid description: a zero width, height, depth or mip count,
    // then 16 mips where a 64 by 64 surface reaches 1 by 1 in seven, then channel format 40.
    for (Case const& x : {Case{0, 64, 1, 1, 4}, Case{64, 0, 1, 1, 4}, Case{64, 64, 0, 1, 4}, Case{64, 64, 1, 0, 4},
                          Case{64, 64, 1, 16, 4}, Case{64, 64, 1, 1, 40}})
    {
        Tolva_RUVO_SurfaceCreateInfo xInfo;
        xInfo.m_xFormat.m_uChannelFormat = uint8_t(x.uChannel);
        xInfo.m_uWidth = x.uWidth;
        xInfo.m_uHeight = x.uHeight;
        xInfo.m_uDepth = x.uDepth;
        xInfo.m_uMipCount = x.uMips;
        Tolva_RUVO_VRAMHandle uHandle = kuTolvaNoVRAM;
        EXPECT_EQ(m_xManager.AllocateTexture(xInfo, uHandle, true), 0u);
        EXPECT_EQ(m_xManager.AllocateTexture(xInfo, uHandle, false), 0u);
        EXPECT_EQ(m_xManager.AllocateTarget(xInfo, uHandle), 0u);
        EXPECT_EQ(uHandle, kuTolvaNoVRAM);
        // Three lines per pass, one from each of the three calls above.
        EXPECT_EQ(CountLines(L"refused (zero side"), 3u) << x.uWidth << "x" << x.uHeight << " mips " << x.uMips;
    }
    EXPECT_EQ(m_xManager.GetPoolCount(), 0u);
}

// A worker's flush is normally carried out by the main thread, which here is blocked in join. The
// test can finish only because Flush returns at once when its caller holds the renderer mutex,
// leaving no request pending.
TEST_F(Tolva_RUVO_MemoryManagerTest, FlushFromAWorkerHoldingTheRendererMutexIsRefused)
{
    Tolva_Core::Platform_SetMainThread();
    std::thread xWorker([&] {
        Tolva_RUVO::LockRendererMutex();
        m_xManager.Flush();
        Tolva_RUVO::UnlockRendererMutex();
    });
    xWorker.join();
    Tolva_CommandConsole::PrintQueuedLines();   // the worker's lines reach the store on the main thread
    Tolva_Core::Platform_ForgetMainThread();
    EXPECT_EQ(CountLines(L"flush refused"), 1u);
    EXPECT_FALSE(m_xManager.HasPendingUpdates());
}

TEST_F(Tolva_RUVO_MemoryManagerTest, WorkerFlushIsRunByTheMainThread)
{
    Tolva_Core::Platform_SetMainThread();
    std::thread xWorker([&] { m_xManager.Flush(); });
    // The main thread must not flush until the worker's request is posted. If it went first,
    // nobody would be left to serve the request and join would never return.
    while (!m_xManager.HasPendingUpdates())
        std::this_thread::yield();
    m_xManager.Flush();  // the main thread's frame step
    xWorker.join();
    Tolva_Core::Platform_ForgetMainThread();
    EXPECT_FALSE(m_xManager.HasPendingUpdates());
}
}  // namespace Tolva_RUVO_MemoryManager_Test

namespace Tolva_RUVO_MemoryManager_Test
{
// Holds no manager: these tests go through the global one, which the interface and texture
// creation use. Each test must shut it down before the fixture tears down the device.
class Tolva_RUVO_MemoryManagerFrameTest : public mtl_TestSupport::DeviceFixture
{
};

TEST_F(Tolva_RUVO_MemoryManagerFrameTest, PresentedFrameRecordsTheQueuedUploads)
{
    Tolva_RUVO_MemoryManager& rxManager = *Tolva_RUVO::GetMemoryMgr();
    ASSERT_TRUE(rxManager.Initialise(m_pxDevice.get()));
    mtl::RUVOInterface& rxInterface = MakeInterface();
    Tolva_RUVO_VRAMHandle uHandle = kuTolvaNoVRAM;
    ASSERT_TRUE(rxManager.AllocateVRAM(16, 0, uHandle));
    auto* const pxSource = rxManager.AllocateStagingBuffer(16);
    std::memset(pxSource->Map(), 0x5A, 16);
    rxManager.UpdateMemory(uHandle, 0, 16, pxSource, 0);
    // The queued task keeps its own reference, so the source survives until the copy is recorded.
    pxSource->Release();

    rxInterface.BeginFrame();
    rxInterface.EndFrame(false);  // no present: nothing recorded yet
    EXPECT_EQ(rxManager.GetMemoryUpdateTasks(0).size(), 1u);
    rxInterface.BeginFrame();
    rxInterface.EndFrame(true);
    EXPECT_TRUE(rxManager.GetMemoryUpdateTasks(0).empty());
    // The copy has only been recorded and submitted at this point, so the bytes are read after the
    // commands complete.
    rxInterface.WaitForAllCommandCompletion();
    uint32_t uOffset = 0;
    mtl::MemoryAllocation* const pxAllocation = rxManager.Platform_GetVRAM(uHandle, uOffset);
    ASSERT_NE(pxAllocation, nullptr);
    EXPECT_EQ(static_cast<uint8_t const*>(pxAllocation->GetBlock().m_pxBuffer->contents())[uOffset + 15], 0x5Au);
    rxManager.ReleaseVRAM(uHandle);
    rxManager.Shutdown();
}
}  // namespace Tolva_RUVO_MemoryManager_Test

namespace Tolva_RUVO_MemoryManager_Test
{
// Uses no fixture, so it registers its own device: Platform_AllocateVRAM is static and is not
// passed one. The device is declared before the manager and therefore outlives it.
TEST(Tolva_RUVO_MemoryManagerPlatform, BlocksRoundToWholeKibibytes)
{
    struct Case
    {
        uint32_t uAsked, uGiven;
    };
    mtl::Device xDevice;
    Tolva_RUVO::SetDevice(&xDevice);
    Tolva_RUVO_MemoryManager xManager;
    ASSERT_TRUE(xManager.Initialise(&xDevice));
    for (Case const& x : {Case{1500, 2048}, Case{1024, 1024}, Case{1, 1024}})
    {
        // The size is passed by reference and comes back as the granted size: 1500 becomes 2 *
        // 1024 = 2048, while 1024 is already whole and stays.
        uint32_t uSize = x.uAsked;
        mtl::MemoryAllocation* const pxAllocation = Tolva_RUVO_MemoryManager::Platform_AllocateVRAM(uSize, 0);
        ASSERT_NE(pxAllocation, nullptr);
        EXPECT_EQ(uSize, x.uGiven) << x.uAsked;
        // The block came straight from the platform layer and has no handle, so it is returned the
        // same way, without the deferred queue.
        Tolva_RUVO_MemoryManager::Platform_ReleaseVRAM(pxAllocation);
    }
    xManager.Shutdown();
    Tolva_RUVO::SetDevice(nullptr);
}

// Every mip of a texture upload is copied at its own size, halving to 1.
TEST_F(Tolva_RUVO_MemoryManagerFrameTest, TextureUploadsCopyEveryMipAtItsOwnSize)
{
    Tolva_RUVO_MemoryManager& rxManager = *Tolva_RUVO::GetMemoryMgr();
    ASSERT_TRUE(rxManager.Initialise(m_pxDevice.get()));
    MakeInterface();
    Tolva_RUVO_SurfaceCreateInfo xInfo;
    xInfo.m_xFormat = Tolva_RUVO_Format::Make(TOLVA_RUVO_CHANNELFORMAT_R8G8B8A8, TOLVA_RUVO_NUMERICFORMAT_UNORM);
    xInfo.m_uWidth = 256;
    xInfo.m_uHeight = 128;
    // A width of 256 takes nine levels to reach 1. The height of 128 gets there one level earlier
    // and must then stay at 1 rather than fall to 0.
    xInfo.m_uMipCount = 9;
    // The full chain needs 174764 bytes, and twice the top level gives 262144, so the source
    // covers every mip.
    std::vector<unsigned char> aucTexels(256 * 128 * 4 * 2, 0x11);
    Tolva_RUVO::TexturePtr pxTexture = Tolva_RUVO::CreateTexture(xInfo, aucTexels.data(), uint32_t(aucTexels.size()));
    ASSERT_TRUE(pxTexture);
    // Update records the upload but leaves its command buffer in the bucket, where the commands
    // can be inspected.
    rxManager.Update(0);
    std::vector<mtl::CommandBuffer*> const& apxBlits = Tolva_RUVO::GetInterface()->GetBucket(0);
    ASSERT_EQ(apxBlits.size(), 1u);
    std::vector<uint64_t> auRowBytes, auLevels, auImageBytes;
    for (MTL::Command const& xCommand : apxBlits[0]->GetMTLCommandBuffer()->StandIn_Commands())
        if (xCommand.eKind == MTL::CommandKind::CopyBufferToTexture)
        {
            auRowBytes.push_back(xCommand.b);
            auImageBytes.push_back(xCommand.c);
            auLevels.push_back(xCommand.e);
        }
    // Four bytes per texel: 256 * 4 = 1024 at the top, down to 1 * 4 = 4. The image sizes below
    // multiply these by the height, so levels 7 and 8 are 8 * 1 and 4 * 1.
    EXPECT_EQ(auRowBytes, (std::vector<uint64_t>{1024, 512, 256, 128, 64, 32, 16, 8, 4}));
    EXPECT_EQ(auImageBytes, (std::vector<uint64_t>{1024 * 128, 512 * 64, 256 * 32, 128 * 16, 64 * 8, 32 * 4, 16 * 2,
                                                   8 * 1, 4 * 1}));
    EXPECT_EQ(auLevels, (std::vector<uint64_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    // The texture is dropped first so that its memory is queued for deletion, then the recorded
    // work is flushed and the queue emptied before the manager shuts down.
    pxTexture.reset();
    rxManager.Flush();
    rxManager.ForceFreeQueuedDeletes();
    rxManager.Shutdown();
}
}  // namespace Tolva_RUVO_MemoryManager_Test
