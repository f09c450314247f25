// The renderer front over the Metal half and the stand-in device: start-up
// and shut-down, frames, the texture index tables, placeholders, staging and
// texture uploads.
#include "Tests/Tolva/Independent/Rendering/Tolva_Texture_Streaming_SystemTestAccess.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "StandIn/Metal/MTL_CommandBuffer.h"
#include "StandIn/Metal/MTL_Device.h"
#include "StandIn/QuartzCore/CA_MetalDrawable.h"
#include "Tests/Tolva/Apple/MTL/mtl_TestSupport.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_Texture.h"
#include "Tolva/Independent/Core/Tolva_Core.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Streaming_System.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Resource_Texture.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_TextureManager.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_TextureMemoryLayout.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_UBTextureArray.h"

namespace Tolva_RUVO_Front_Test
{
constexpr uint32_t kuMiB = 1u << 20;

// Describes an RGBA8 UNORM texture at 4 bytes a texel and leaves faces and array size at their
// defaults for a test to change. Zero sizes and odd mip counts pass through unchecked, which the
// refusal test depends on.
Tolva_RUVO_SurfaceCreateInfo Rgba(uint32_t uWidth, uint32_t uHeight, uint32_t uMips)
{
    Tolva_RUVO_SurfaceCreateInfo xInfo;
    xInfo.m_xFormat = Tolva_RUVO_Format::Make(TOLVA_RUVO_CHANNELFORMAT_R8G8B8A8, TOLVA_RUVO_NUMERICFORMAT_UNORM);
    xInfo.m_uWidth = uWidth;
    xInfo.m_uHeight = uHeight;
    xInfo.m_uMipCount = uMips;
    return xInfo;
}

// The renderer core brought up on a device of the test's own, with a view to
// present to.
class Tolva_RUVO_FrontTest : public mtl_TestSupport::DeviceFixture
{
protected:
    // The view is made on the fixture's device and handed to the swap chain before the renderer
    // starts, so the first frame already has something to present to.
    void SetUp() override
    {
        DeviceFixture::SetUp();
        m_pxView = MTK::View::create({{0, 0}, {64, 32}}, m_pxDevice->GetMTLDevice());
        m_pxDevice->GetSwapChain()->UseView(m_pxView);
        Tolva_RUVO::Initialise();
        // Drops the lines logged during start-up, so that CountLines sees what the test itself
        // provoked.
        Tolva_CommandConsole_TestSupport::ClearStore();
    }
    // The renderer stops before its interface is destroyed, and both go while the device still
    // exists.
    void TearDown() override
    {
        Tolva_RUVO::Shutdown();
        Tolva_RUVO::Platform_DestroyInterface();
        Tolva_Texture_Streaming_System::Test_Reset();
        // The swap chain lets go of the view before the device is torn down. The view itself is
        // released last, because m_pxView is a plain pointer whose reference the fixture owns.
        m_pxDevice->GetSwapChain()->UseView(nullptr);
        DeviceFixture::TearDown();
        m_pxView->release();
    }
    Tolva_RUVO_MemoryManager& Manager() { return *Tolva_RUVO::GetMemoryMgr(); }
    // Records the queued uploads into an ordinary (not flushing) update and
    // answers its commands (the update is submitted at render order 0).
    std::vector<MTL::Command> RecordUploads()
    {
        // Update turns the queued uploads into commands in bucket 0, and the helper then reads
        // that bucket.
        Manager().Update(0);
        std::vector<mtl::CommandBuffer*> const& apxBlits = Tolva_RUVO::GetInterface()->GetBucket(0);
        // An empty bucket means that nothing was recorded, and the answer is an empty list.
        if (apxBlits.empty())
            return {};
        // Just the newest buffer is read, so a test that calls this repeatedly does not count the
        // copies of an earlier update again.
        return apxBlits.back()->GetMTLCommandBuffer()->StandIn_Commands();
    }
    // Keeps the recording order, which lets a test match the copies with mip levels by position.
    static std::vector<MTL::Command> TextureCopies(std::vector<MTL::Command> const& axCommands)
    {
        std::vector<MTL::Command> axCopies;
        for (MTL::Command const& x : axCommands)
            if (x.eKind == MTL::CommandKind::CopyBufferToTexture)
                axCopies.push_back(x);
        return axCopies;
    }
    // Runs one whole frame. MetalKit ties a drawable to one draw cycle, so the view is drawn
    // afterwards to have a fresh drawable for the next frame.
    void Frame(bool bPresent)
    {
        Tolva_RUVO::BeginFrame();
        Tolva_RUVO::EndFrame(bPresent);
        m_pxView->draw();
    }

    MTK::View* m_pxView = nullptr;
};

TEST_F(Tolva_RUVO_FrontTest, StartUpMakesTheInterfaceAndTheFivePlaceholdersWithTheirUploads)
{
    ASSERT_NE(Tolva_RUVO::GetInterface(), nullptr);
    EXPECT_FALSE(Tolva_RUVO::SupportsCopyQueue());
    EXPECT_FALSE(Tolva_RUVO::SupportsAsyncCompute());
    struct Case
    {
        Tolva_RUVO_Resource_Texture* pxTexture;
        uint16_t uFaces, uArraySize, uDimension;
    };
    // All five are 1 x 1, so their upload sizes follow from the faces alone: the last has 6 faces
    // x 2 array elements = 12 slices.
    for (Case const& x : {Case{Tolva_RUVO::GetBlankTextureIndex(), 1, 1, 2},
                          Case{Tolva_RUVO::GetBlackBlankTextureIndex(), 1, 1, 2},
                          Case{Tolva_RUVO::GetGreyBlankTextureIndex(), 1, 1, 2},
                          Case{Tolva_RUVO::GetBlankCubemapTextureIndex(), 6, 1, 2},
                          Case{Tolva_RUVO::GetBlankCubemapArrayTextureIndex(), 6, 2, 5}})
    {
        ASSERT_NE(x.pxTexture, nullptr);
        Tolva_RUVO_TextureInfo const xInfo = Tolva_RUVO::GetTextureInfo(x.pxTexture);
        EXPECT_EQ(xInfo.m_uWidth, 1u);
        EXPECT_EQ(xInfo.m_uFaces, x.uFaces);
        EXPECT_EQ(xInfo.m_uArraySize, x.uArraySize);
        EXPECT_EQ(xInfo.m_uDimension, x.uDimension);
        EXPECT_EQ(xInfo.m_xFormat.AsU16(), 0x0104u);
        ASSERT_NE(x.pxTexture->GetDeviceTexture(), nullptr);
        EXPECT_NE(x.pxTexture->GetDeviceTexture()->GetCurrentEntry().m_pxTexture, nullptr);
    }
    EXPECT_TRUE(Tolva_RUVO_TextureManager::IsTextureCubemap(Tolva_RUVO::GetBlankCubemapTextureIndex()));
    EXPECT_FALSE(Tolva_RUVO_TextureManager::IsTextureSRGB(Tolva_RUVO::GetBlankTextureIndex()));

    // Each placeholder's bytes wait in staging: the grey one is 7F throughout,
    // the cube-map array's upload covers its 12 faces.
    std::vector<Tolva_RUVO_MemoryManager::TextureUpdateTask> const& axTasks = Manager().GetTextureUpdateTasks(0);
    // The tasks stand in the order of the table above, so index 2 is the grey placeholder and
    // index 4 the cube-map array.
    ASSERT_EQ(axTasks.size(), 5u);
    uint8_t const* const pGrey = static_cast<uint8_t const*>(axTasks[2].pxSource->Map());
    EXPECT_EQ(std::vector<uint8_t>(pGrey, pGrey + 4), std::vector<uint8_t>(4, 0x7F));
    // 12 slices of one 4-byte texel make 48 bytes, which is already a multiple of 16 and needs no
    // padding.
    EXPECT_EQ(axTasks[4].pxSource->GetSize(), 48u);
    std::vector<MTL::Command> const axCopies = TextureCopies(RecordUploads());
    // One copy is recorded per slice: three plain textures give 3, the cube map 6 and the cube-map
    // array 12, so 21 in all.
    EXPECT_EQ(axCopies.size(), 1u + 1 + 1 + 6 + 12);
    // Recording takes the tasks off the queue, so a second update would not repeat the copies.
    EXPECT_EQ(Manager().GetTextureUpdateTasks(0).size(), 0u);
}

TEST_F(Tolva_RUVO_FrontTest, ShutDownDropsThePlaceholdersAndEveryTexture)
{
    std::weak_ptr<Tolva_RUVO_Resource_Texture> pxWeak;
    {
        // The inner scope ends the test's own reference, leaving the index table as the holder
        // that shut-down has to clear.
        Tolva_RUVO::TexturePtr const pxTexture = Tolva_RUVO::CreateTexture(Rgba(4, 4, 1), nullptr, 0);
        ASSERT_TRUE(pxTexture);
        Tolva_RUVO::SetTextureIndex(10, pxTexture, true);
        pxWeak = pxTexture;
    }
    Tolva_RUVO::Shutdown();
    EXPECT_EQ(Tolva_RUVO::GetBlankTextureIndex(), nullptr);
    EXPECT_TRUE(pxWeak.expired());
    // Shut-down must return the texture's memory record and the pools too, not just drop the
    // pointers.
    EXPECT_EQ(Manager().GetLiveRecords(), 0u);
    EXPECT_EQ(Manager().GetPoolCount(), 0u);
    Tolva_RUVO::Initialise();  // the fixture shuts down again
    EXPECT_NE(Tolva_RUVO::GetBlankTextureIndex(), nullptr);
}

TEST_F(Tolva_RUVO_FrontTest, TextureIndicesGiveTheStoredTextureOrAPlaceholder)
{
    Tolva_RUVO::TexturePtr const pxResident = Tolva_RUVO::CreateTexture(Rgba(4, 4, 1), nullptr, 0);
    Tolva_RUVO::TexturePtr const pxOther = Tolva_RUVO::CreateTexture(Rgba(4, 4, 1), nullptr, 0);
    ASSERT_TRUE(pxResident && pxOther);
    // 6043 is the highest index that takes a texture. The flag false stores the resident version;
    // true, used further down, stores the streamed one.
    Tolva_RUVO::SetTextureIndex(6043, pxResident, false);
    Tolva_RUVO::SetTextureIndex(6044, pxOther, false);  // ignored
    Tolva_RUVO::SetTextureIndex(-1, pxOther, true);     // ignored

    Tolva_RUVO_Resource_Texture* const pxBlank = Tolva_RUVO::GetBlankTextureIndex();
    Tolva_RUVO_Resource_Texture* const pxGrey = Tolva_RUVO::GetGreyBlankTextureIndex();
    Tolva_RUVO_Resource_Texture* const pxCube = Tolva_RUVO::GetBlankCubemapTextureIndex();
    struct Case
    {
        int iIndex;
        bool bCubemap;
        Tolva_RUVO_Resource_Texture* pxExpected;
    };
    // Index -4 asks for the grey placeholder, while other indices outside the table give the blank
    // one. The cube-map flag changes the placeholder only outside the table: 6044 gives the cube
    // map, but the empty slot 0 gives the plain blank texture even with the flag set.
    for (Case const& x : {Case{-4, false, pxGrey}, Case{-4, true, pxCube}, Case{-1, false, pxBlank},
                          Case{-3, false, pxBlank}, Case{6044, false, pxBlank}, Case{6044, true, pxCube},
                          Case{6043, false, pxResident.get()}, Case{6043, true, pxResident.get()},
                          Case{0, true, pxBlank}, Case{5, false, pxBlank}})
        EXPECT_EQ(Tolva_RUVO::GetTextureIndex(x.iIndex, x.bCubemap), x.pxExpected)
            << x.iIndex << (x.bCubemap ? " cubemap" : "");
    // The raw lookup answers with the stored pointer itself and does not substitute a placeholder,
    // so a bad index gives an empty pointer.
    EXPECT_EQ(Tolva_RUVO::GetRawTextureIndex(6043, false), pxResident);
    EXPECT_FALSE(Tolva_RUVO::GetRawTextureIndex(6044, false));
    EXPECT_FALSE(Tolva_RUVO::GetRawTextureIndex(-1, true));

    // A streamed version wins only once the streaming system has it loaded.
    Tolva_RUVO::SetTextureIndex(6043, pxOther, true);
    // The first record is loaded but belongs to index 12, so it must not count for 6043. The
    // record for 6043 comes second and is not loaded yet, so the lookup still gives the resident
    // texture.
    Tolva_Streaming_Texture xRecord;
    xRecord.m_iTextureIndex = 12;
    xRecord.m_uState = Tolva_Streaming_Texture::STATE_LOADED;
    Tolva_Texture_Streaming_SystemTestAccess::AddRecord(xRecord);
    xRecord.m_iTextureIndex = 6043;
    xRecord.m_uState = Tolva_Streaming_Texture::STATE_NOT_LOADED;
    Tolva_Texture_Streaming_SystemTestAccess::AddRecord(xRecord);
    EXPECT_EQ(Tolva_RUVO::GetTextureIndex(6043, false), pxResident.get());
    // Position 1 is the record for 6043. Changing its state is enough to switch the next lookup to
    // the streamed texture, without setting the index again.
    Tolva_Texture_Streaming_System::GetStreamingTexture(1)->m_uState = Tolva_Streaming_Texture::STATE_LOADED;
    EXPECT_EQ(Tolva_RUVO::GetTextureIndex(6043, false), pxOther.get());

    // Material constants take what the index binds now.
    Tolva_RUVO_UBTextureArrayOf<2> xArray;
    // Starts at 7 so that the -1 below is known to have been written. Index 0 takes up no place in
    // the array, and the next texture therefore still gets slot 0.
    int iSlot = 7;
    xArray.AddTexture(0, iSlot);
    EXPECT_EQ(iSlot, -1);
    xArray.AddTexture(6043, iSlot);
    EXPECT_EQ(iSlot, 0);
    // Index 5 holds no texture but still takes a slot, which is filled with the blank placeholder,
    // as the last check shows.
    xArray.AddTexture(5, iSlot);
    EXPECT_EQ(iSlot, 1);
    // A full array leaves the caller's variable alone, so the 9 must survive the call.
    iSlot = 9;
    xArray.AddTexture(6043, iSlot);  // full
    EXPECT_EQ(iSlot, 9);
    EXPECT_EQ(xArray.GetCount(), 2u);
    EXPECT_EQ(xArray.GetTexture(0), pxOther.get());
    EXPECT_EQ(xArray.GetTexture(1), pxBlank);
}

TEST_F(Tolva_RUVO_FrontTest, AFrameEndedWithoutPresentIsPresentedByTheNextPresentOnce)
{
    // Counts are compared with this starting value, because the present counter is static and
    // carries over from earlier tests.
    unsigned const uBefore = CA::MetalDrawable::StandIn_PresentCount();
    Tolva_GraphicsOptions::s_bResolutionChanged = true;
    Tolva_RUVO::BeginFrame();
    Tolva_RUVO::EndFrame(false);
    // The frame is over but still waits to be shown. Ending it also consumed the
    // resolution-changed flag, while the present count has not moved.
    EXPECT_TRUE(Tolva_RUVO::IsPresentPending());
    EXPECT_FALSE(Tolva_GraphicsOptions::s_bResolutionChanged);
    EXPECT_EQ(CA::MetalDrawable::StandIn_PresentCount(), uBefore);
    // There is no BeginFrame before this call: it settles the pending present, and the count rises
    // by one, not by two.
    Tolva_RUVO::EndFrame(true);
    EXPECT_FALSE(Tolva_RUVO::IsPresentPending());
    EXPECT_EQ(CA::MetalDrawable::StandIn_PresentCount(), uBefore + 1);
    EXPECT_TRUE(Manager().GetTextureUpdateTasks(0).empty());  // the frame's uploads went with it
    m_pxView->draw();

    // Nothing pending: a reset presents nothing and still flushes.
    Tolva_RUVO::TexturePtr const pxTexture = Tolva_RUVO::CreateTexture(Rgba(2, 2, 1), "abcdefghijklmnop", 16);
    ASSERT_TRUE(pxTexture);
    EXPECT_EQ(Manager().GetTextureUpdateTasks(0).size(), 1u);
    // A reset has to get rid of the queued upload even though there is no frame to present. The 2
    // x 2 texture above needs 2 x 2 x 4 = 16 bytes, the 16 letters of its string.
    Tolva_RUVO::Reset();
    EXPECT_EQ(CA::MetalDrawable::StandIn_PresentCount(), uBefore + 1);
    EXPECT_FALSE(Manager().AreThereAnyTasksRemaining());
    // With nothing pending this leaves the count alone; the full frame below then adds exactly
    // one.
    Tolva_RUVO::HandlePendingPresent();
    EXPECT_EQ(CA::MetalDrawable::StandIn_PresentCount(), uBefore + 1);

    Frame(true);
    EXPECT_EQ(CA::MetalDrawable::StandIn_PresentCount(), uBefore + 2);
}

TEST_F(Tolva_RUVO_FrontTest, StagingIsRetriedOnceAfterAFlush)
{
    uint64_t const uUsed = g_ulStagingMemoryUsed;
    // A request for zero bytes gives null and leaves the usage counter as it was.
    EXPECT_EQ(Tolva_RUVO::AllocateStagingBuffer(0), nullptr);
    EXPECT_EQ(g_ulStagingMemoryUsed, uUsed);

    // Drain the uploads of the start-up, then fill all three staging pools
    // with blocks that only queued uploads still hold.
    Tolva_RUVO::FlushAllAndWaitForGPUs();
    Tolva_RUVO_VRAMHandle uHandle = kuTolvaNoVRAM;
    // The direct calls to the manager that allocate memory and queue uploads are made with the
    // renderer mutex held.
    Tolva_RUVO::LockRendererMutex();
    ASSERT_TRUE(Manager().AllocateVRAM(16, 0, uHandle));
    // Each 16 MiB block takes up one staging pool, so after three rounds a fourth request cannot
    // be met without freeing something.
    for (uint32_t i = 0; i < 3; ++i)
    {
        Tolva_RUVO_Memory* const pxBlock = Tolva_RUVO::AllocateStagingBuffer(16 * kuMiB);
        ASSERT_NE(pxBlock, nullptr);
        Manager().UpdateMemory(uHandle, 0, 16, pxBlock, i);
        // With the test's reference gone, the queued upload is the last holder, and recording it
        // frees the block.
        pxBlock->Release();
    }
    // The mutex is let go before the next request, because that request needs a flush; a later
    // test shows a worker that holds the mutex being refused one.
    Tolva_RUVO::UnlockRendererMutex();
    Tolva_RUVO_Memory* const pxRetried = Tolva_RUVO::AllocateStagingBuffer(16 * kuMiB);
    ASSERT_NE(pxRetried, nullptr);  // the flush recorded the uploads and freed their blocks
    EXPECT_FALSE(Manager().AreThereAnyTasksRemaining());

    // Held by the caller, nothing to flush: the retry fails too.
    std::vector<Tolva_RUVO_Memory*> apxHeld;
    // Together with pxRetried these two blocks occupy all three pools again, this time through
    // references that a flush cannot drop.
    for (uint32_t i = 0; i < 2; ++i)
        apxHeld.push_back(Tolva_RUVO::AllocateStagingBuffer(16 * kuMiB));
    EXPECT_EQ(Tolva_RUVO::AllocateStagingBuffer(16 * kuMiB), nullptr);
    pxRetried->Release();
    for (Tolva_RUVO_Memory* px : apxHeld)
        if (px)
            px->Release();
    // Giving the memory back changes the manager's state, so it takes the same lock as the
    // allocation did.
    Tolva_RUVO::LockRendererMutex();
    Manager().ReleaseVRAM(uHandle);
    Tolva_RUVO::UnlockRendererMutex();
    Tolva_RUVO::DestroyResource(0, 0);  // id 0: nothing
}

TEST_F(Tolva_RUVO_FrontTest, WorkersFlushThroughTheMainThreadAndNeverWhileHoldingTheMutex)
{
    // Names this thread as the main one, so that a flush called from another thread is treated as
    // a worker's request.
    Tolva_Core::Platform_SetMainThread();
    // Not holding the mutex: the worker waits for the main thread's flush.
    std::thread xWaiting([] { Tolva_RUVO::FlushAllAndWaitForGPUs(); });
    // Waits until the worker has registered its request. A flush that ran earlier would miss it,
    // and the join below could then wait without end.
    while (!Manager().HasPendingUpdates())
        std::this_thread::yield();
    Manager().Flush();  // the main thread's frame step
    xWaiting.join();
    EXPECT_FALSE(Manager().AreThereAnyTasksRemaining());

    // Holding it (re-entrantly, as a pass making a texture would): refused at
    // once, and a staging request that needs a flush fails instead of waiting.
    Tolva_RUVO_Memory* pxFourth = reinterpret_cast<Tolva_RUVO_Memory*>(1);
    std::vector<Tolva_RUVO_Memory*> apxHeld;
    // Fills the three staging pools with blocks the test holds on to, so the worker's request
    // cannot succeed without a flush.
    for (uint32_t i = 0; i < 3; ++i)
        apxHeld.push_back(Tolva_RUVO::AllocateStagingBuffer(16 * kuMiB));
    // Two refusals are expected from this thread: the direct flush, and the one that the failed
    // staging request tries before its retry.
    std::thread xHolding([&] {
        Tolva_RUVO::LockRendererMutex();
        Tolva_RUVO::FlushAllAndWaitForGPUs();
        pxFourth = Tolva_RUVO::AllocateStagingBuffer(16 * kuMiB);
        Tolva_RUVO::UnlockRendererMutex();
    });
    // The main thread does not flush here, so a worker that waited instead of being refused would
    // hang this join.
    xHolding.join();
    Tolva_CommandConsole::PrintQueuedLines();   // the worker's lines reach the store on the main thread
    // Undoes the naming above, so that later tests do not inherit this thread as the main one.
    Tolva_Core::Platform_ForgetMainThread();
    // The pointer started out as a non-null marker, so null proves that the request ran and
    // failed.
    EXPECT_EQ(pxFourth, nullptr);
    EXPECT_EQ(CountLines(L"flush refused"), 2u);
    EXPECT_FALSE(Manager().HasPendingUpdates());
    for (Tolva_RUVO_Memory* px : apxHeld)
        if (px)
            px->Release();
}

TEST_F(Tolva_RUVO_FrontTest, TextureDataGoesThroughStagingAtTheLayoutsOffsets)
{
    // Clears the start-up uploads first, so that the next task in the list is the one made here.
    Tolva_RUVO::FlushAllAndWaitForGPUs();
    // 4 x 4 with 3 mips: 64 + 16 + 4 bytes, rows of 16, 8 and 4 bytes.
    std::vector<uint8_t> aucData(84);
    // The 84 bytes hold their own index, so a byte that lands in the wrong place cannot match by
    // chance.
    for (size_t i = 0; i < aucData.size(); ++i)
        aucData[i] = uint8_t(i);
    Tolva_RUVO::TexturePtr const pxTexture =
        Tolva_RUVO::CreateTexture(Rgba(4, 4, 3), aucData.data(), uint32_t(aucData.size()));
    ASSERT_TRUE(pxTexture);
    ASSERT_EQ(Manager().GetTextureUpdateTasks(0).size(), 1u);
    Tolva_RUVO_Memory* const pxStaging = Manager().GetTextureUpdateTasks(0)[0].pxSource;
    ASSERT_EQ(pxStaging->GetSize(), 96u);  // 84 aligned to 16
    EXPECT_EQ(std::memcmp(pxStaging->Map(), aucData.data(), 84), 0);

    std::vector<MTL::Command> const axCopies = TextureCopies(RecordUploads());
    ASSERT_EQ(axCopies.size(), 3u);
    // Mip 1 follows 4 rows of 16 bytes, at 64; mip 2 follows 2 more rows of 8 bytes, at 80. The
    // offsets are compared relative to the first copy, because the staging block need not start at
    // the beginning of its buffer.
    uint64_t const auOffset[] = {0, 64, 80}, auPitch[] = {16, 8, 4};
    uint64_t const uBase = axCopies[0].a;
    for (uint32_t uMip = 0; uMip < 3; ++uMip)
    {
        EXPECT_EQ(axCopies[uMip].a - uBase, auOffset[uMip]) << uMip;
        EXPECT_EQ(axCopies[uMip].b, auPitch[uMip]) << uMip;
        EXPECT_EQ(axCopies[uMip].e, uMip);
        EXPECT_EQ(axCopies[uMip].p1, pxTexture->GetDeviceTexture()->GetCurrentEntry().m_pxTexture);
    }

    // One row: each level's row 1 (a row past a level's height is refused).
    Tolva_RUVO_Memory* const pxRow = Tolva_RUVO::AllocateStagingBuffer(96);
    ASSERT_TRUE(Tolva_RUVO::UpdateTextureRow(pxTexture, 1, pxRow));
    std::vector<MTL::Command> const axRow = TextureCopies(RecordUploads());
    ASSERT_EQ(axRow.size(), 2u);  // the 1 x 1 level has no row 1
    EXPECT_EQ(axRow[0].g, 1u);
    // The two levels that have a row 1 are copied in silence; the 1 x 1 level is the one that
    // logs.
    EXPECT_EQ(CountLines(L"texture upload of"), 1u);

    // A texture task whose staging block is smaller than the texture: refused.
    Tolva_RUVO_Memory* const pxSmall = Tolva_RUVO::AllocateStagingBuffer(16);
    // Queueing succeeds although the block is too small. The size is checked when the update is
    // recorded, so the refusal shows up as missing copies and a logged line.
    ASSERT_TRUE(Tolva_RUVO::UpdateTexture(pxTexture, pxSmall));
    EXPECT_TRUE(TextureCopies(RecordUploads()).empty());  // the 64-byte level does not fit
    EXPECT_EQ(CountLines(L"past the staging block"), 1u);
    for (Tolva_RUVO_Memory* px : {pxRow, pxSmall})
        px->Release();

    // Three 32-bit channels are four on the device: 12-byte texels have no upload.
    Tolva_RUVO_SurfaceCreateInfo xWide = Rgba(2, 2, 1);
    xWide.m_xFormat = Tolva_RUVO_Format::Make(TOLVA_RUVO_CHANNELFORMAT_R32G32B32, TOLVA_RUVO_NUMERICFORMAT_FLOAT);
    uint8_t aucWide[48] = {};
    // The texture is still created and just its data is dropped. A row of the source is 2 x 12 =
    // 24 bytes, while the four-channel device row would be 32.
    EXPECT_TRUE(Tolva_RUVO::CreateTexture(xWide, aucWide, sizeof aucWide));
    EXPECT_TRUE(TextureCopies(RecordUploads()).empty());
    EXPECT_EQ(CountLines(L"has other rows on the device"), 1u);
}

// What a texture was made from is what the device texture holds once the
// frame's uploads are committed: every face and level, plain and block
// formats, and the placeholders' colours.
TEST_F(Tolva_RUVO_FrontTest, UploadedTexelsReachTheDeviceTexture)
{
    struct Case
    {
        char const* szWhat;
        Tolva_RUVO_SurfaceCreateInfo xInfo;
    };
    Tolva_RUVO_SurfaceCreateInfo xCube = Rgba(2, 2, 2);
    xCube.m_uFaces = 6;
    // In BC1 an 8 x 8 level is 2 x 2 blocks of 8 bytes and the 4 x 4 level is a single block, so a
    // slice takes 32 + 8 = 40 bytes.
    Tolva_RUVO_SurfaceCreateInfo xBlocks = Rgba(8, 8, 2);
    xBlocks.m_xFormat = Tolva_RUVO_Format::Make(TOLVA_RUVO_CHANNELFORMAT_BC1, TOLVA_RUVO_NUMERICFORMAT_UNORM);
    Tolva_RUVO_SurfaceCreateInfo xArray = Rgba(4, 2, 3);
    xArray.m_uArraySize = 3;
    Case const axCases[] = {{"plain with mips", Rgba(8, 4, 4)}, {"cube map", xCube}, {"block format", xBlocks},
                            {"array", xArray}};
    for (Case const& x : axCases)
    {
        Tolva_RUVO_Format const xFormat = x.xInfo.m_xFormat;
        uint32_t const uSlices = x.xInfo.m_uFaces * x.xInfo.m_uArraySize;
        // Adds up one slice, level by level, as row length times number of rows. The 8 x 4 texture
        // with 4 mips gives 128 + 32 + 8 + 4 = 172 bytes.
        uint32_t uBytes = 0;
        for (uint32_t uMip = 0; uMip < x.xInfo.m_uMipCount; ++uMip)
            uBytes += xFormat.GetRowLengthInBytes(Tolva_RUVO_TextureMemoryLayout::MipSide(x.xInfo.m_uWidth, uMip)) *
                      xFormat.GetNumberOfRows(Tolva_RUVO_TextureMemoryLayout::MipSide(x.xInfo.m_uHeight, uMip));
        std::vector<uint8_t> aucData(size_t(uBytes) * uSlices);
        // The values run from 1 to 253, so texels left at zero would show. The period is not a
        // power of two, so data shifted by a row or a level would not match either.
        for (size_t i = 0; i < aucData.size(); ++i)
            aucData[i] = uint8_t(1 + i % 253);
        Tolva_RUVO::TexturePtr const pxTexture =
            Tolva_RUVO::CreateTexture(x.xInfo, aucData.data(), uint32_t(aucData.size()));
        ASSERT_TRUE(pxTexture) << x.szWhat;
        MTL::Texture const* const pxDevice = pxTexture->GetDeviceTexture()->GetCurrentEntry().m_pxTexture;
        ASSERT_NE(pxDevice, nullptr) << x.szWhat;
        ASSERT_NE(pxDevice->StandIn_Memory(), nullptr) << x.szWhat;
        // The copy reaches the device memory when the frame's command buffers are committed, so
        // the comparison has to come after this.
        Frame(true);

        // The data is face after face, each its levels in order.
        size_t uAt = 0;
        // uAt walks through the tightly packed source, while the place on the device is asked for
        // per slice and level. The two layouts therefore do not have to agree.
        for (uint32_t uSlice = 0; uSlice < uSlices; ++uSlice)
            for (uint32_t uMip = 0; uMip < x.xInfo.m_uMipCount; ++uMip)
            {
                uint32_t const uLevelBytes =
                    xFormat.GetRowLengthInBytes(Tolva_RUVO_TextureMemoryLayout::MipSide(x.xInfo.m_uWidth, uMip)) *
                    xFormat.GetNumberOfRows(Tolva_RUVO_TextureMemoryLayout::MipSide(x.xInfo.m_uHeight, uMip));
                uint8_t const* const pLevel = pxDevice->StandIn_Memory() + pxDevice->StandIn_LevelOffset(uSlice, uMip);
                EXPECT_EQ(std::vector<uint8_t>(pLevel, pLevel + uLevelBytes),
                          std::vector<uint8_t>(aucData.begin() + uAt, aucData.begin() + uAt + uLevelBytes))
                    << x.szWhat << ": slice " << uSlice << ", level " << uMip;
                uAt += uLevelBytes;
            }
    }

    struct Placeholder
    {
        Tolva_RUVO_Resource_Texture* pxTexture;
        uint8_t uByte;
    };
    // No upload is made for these: their start-up data went out with the first Frame of the loop
    // above.
    for (Placeholder const& x : {Placeholder{Tolva_RUVO::GetBlankTextureIndex(), 0xFF},
                                 Placeholder{Tolva_RUVO::GetGreyBlankTextureIndex(), 0x7F},
                                 Placeholder{Tolva_RUVO::GetBlankCubemapTextureIndex(), 0xFF}})
    {
        MTL::Texture const* const pxDevice = x.pxTexture->GetDeviceTexture()->GetCurrentEntry().m_pxTexture;
        ASSERT_NE(pxDevice->StandIn_Memory(), nullptr);
        // Takes the whole device memory of the texture, so for the cube map all six faces are
        // compared.
        std::vector<uint8_t> const aucHeld(pxDevice->StandIn_Memory(),
                                           pxDevice->StandIn_Memory() + pxDevice->StandIn_ByteSize());
        EXPECT_EQ(aucHeld, std::vector<uint8_t>(aucHeld.size(), x.uByte)) << unsigned(x.uByte);
    }
}

TEST_F(Tolva_RUVO_FrontTest, AnUploadKeepsItsTextureAliveUntilRecordedAndStreamedOnesQueueToo)
{
    Tolva_RUVO::FlushAllAndWaitForGPUs();
    // Taken after the flush, when the start-up work is done, so it is a steady baseline for the
    // count at the end.
    uint32_t const uLive = Manager().GetLiveRecords();
    std::weak_ptr<Tolva_RUVO_Resource_Texture> pxWeak;
    {
        uint8_t aucData[64] = {};
        uint32_t uDeviceSize = 0;
        // No copy queue on this platform: a streamed upload is queued like any other.
        Tolva_RUVO::TexturePtr const pxTexture =
            Tolva_RUVO_TextureManager::CreateTexture(Rgba(4, 4, 1), nullptr, true, uDeviceSize);
        ASSERT_TRUE(pxTexture);
        EXPECT_GT(uDeviceSize, 0u);
        EXPECT_GT(Manager().GetAllocatedTextureStreamingMemory(), 0u);
        // The block's contents are not set, since this test looks at lifetimes and not at texels;
        // 64 bytes is the size of a 4 x 4 RGBA8 level.
        Tolva_RUVO_Memory* const pxStaging = Tolva_RUVO::AllocateStagingBuffer(sizeof aucData);
        Tolva_RUVO::LockRendererMutex();
        Manager().UpdateTexture(pxTexture, pxStaging, true);
        Tolva_RUVO::UnlockRendererMutex();
        pxStaging->Release();
        // When the scope ends, the queued upload holds the last reference to the texture and to
        // its staging block.
        pxWeak = pxTexture;
    }
    ASSERT_EQ(Manager().GetTextureUpdateTasks(0).size(), 1u);
    EXPECT_FALSE(pxWeak.expired());
    EXPECT_EQ(TextureCopies(RecordUploads()).size(), 1u);
    // Recording the copy removes the task, and the texture object goes with it. The memory record
    // follows later, after the flush.
    EXPECT_TRUE(pxWeak.expired());
    Tolva_RUVO::FlushAllAndWaitForGPUs();
    EXPECT_EQ(Manager().GetLiveRecords(), uLive);  // its memory went back after the frames
}

TEST_F(Tolva_RUVO_FrontTest, BadDescriptionsAndShortDataMakeNoTexture)
{
    Tolva_RUVO::FlushAllAndWaitForGPUs();
    uint32_t const uLive = Manager().GetLiveRecords();
    struct Case
    {
        Tolva_RUVO_SurfaceCreateInfo xInfo;
        char const* szWhy;
    };
    // Starts from a valid description and spoils one field, so the refusal can be put down to that
    // field.
    Tolva_RUVO_SurfaceCreateInfo xUnknown = Rgba(4, 4, 1);
    xUnknown.m_xFormat.m_uChannelFormat = 40;
    Tolva_RUVO_SurfaceCreateInfo xFaces = Rgba(4, 4, 1);
    xFaces.m_uFaces = 2;
    // 70000 does not fit in 16 bits and would turn into 4464, a usable width, if it were narrowed
    // before the check.
    for (Case const& x : {Case{Rgba(0, 4, 1), "zero width"}, Case{Rgba(4, 0, 1), "zero height"},
                          Case{Rgba(4, 4, 16), "16 mips"}, Case{Rgba(4, 4, 0), "no mips"},
                          Case{xUnknown, "unknown format"}, Case{Rgba(70000, 1, 1), "too wide"},
                          Case{xFaces, "2 faces"}})
    {
        uint8_t aucData[64] = {};
        EXPECT_FALSE(Tolva_RUVO::CreateTexture(x.xInfo, aucData, sizeof aucData)) << x.szWhy;
        // A refusal must not leave a memory record behind, so the count is compared after each
        // case without a flush in between.
        EXPECT_EQ(Manager().GetLiveRecords(), uLive) << x.szWhy;
    }
    // 4 x 4 needs 64 bytes: 63 are refused and the memory goes back.
    uint8_t aucShort[63] = {};
    EXPECT_FALSE(Tolva_RUVO::CreateTexture(Rgba(4, 4, 1), aucShort, sizeof aucShort));
    EXPECT_EQ(CountLines(L"texture data ends"), 1u);
    EXPECT_TRUE(Manager().GetTextureUpdateTasks(0).empty());
    // For the short data the count is checked after a flush, which lets a queued release of the
    // texture's memory finish first.
    Tolva_RUVO::FlushAllAndWaitForGPUs();
    EXPECT_EQ(Manager().GetLiveRecords(), uLive);
}
}  // namespace Tolva_RUVO_Front_Test

namespace Tolva_RUVO_Front_Test
{
TEST(Tolva_RUVO_TextureMemoryLayout, PacksSubresourcesFaceOuterMipInnerOnFourByteSteps)
{
    struct Case
    {
        // Offsets and pitches have one element per subresource. The total is the end of the last
        // one, rounded up to 4: in the R8 case 8 + 1 becomes 12.
        uint8_t uChannel;
        uint16_t uWidth, uHeight, uFaces, uArray;
        uint8_t uMips;
        std::vector<uint32_t> auOffsets, auPitches;
        uint32_t uTotal;
    };
    // The next offset is the current one plus pitch times rows, rounded up to 4. For 13 x 13 BC1,
    // 13 texels need 4 blocks, so 32 bytes x 4 rows = 128; mip 1 is 6 x 6, or 2 blocks a side, and
    // adds 16 x 2 = 32, which makes 160.
    for (Case const& x : {
             Case{TOLVA_RUVO_CHANNELFORMAT_R8G8B8A8, 4, 4, 1, 1, 3, {0, 64, 80}, {16, 8, 4}, 84},
             // 13 x 13 BC1: 4 x 4 blocks of 8 bytes, then 2 x 2 blocks.
             Case{TOLVA_RUVO_CHANNELFORMAT_BC1, 13, 13, 1, 1, 2, {0, 128}, {32, 16}, 160},
             // 3 bytes round up to 4; the chain stops at 1 x 1, never 0.
             Case{TOLVA_RUVO_CHANNELFORMAT_R8, 3, 1, 1, 1, 3, {0, 4, 8}, {3, 1, 1}, 12},
             Case{TOLVA_RUVO_CHANNELFORMAT_R8G8B8A8, 1, 1, 6, 2, 1, {0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44},
                  std::vector<uint32_t>(12, 4), 48},
         })
    {
        Tolva_RUVO_TextureInfo xInfo;
        xInfo.m_xFormat = Tolva_RUVO_Format::Make(x.uChannel, TOLVA_RUVO_NUMERICFORMAT_UNORM);
        xInfo.m_uWidth = x.uWidth;
        xInfo.m_uHeight = x.uHeight;
        xInfo.m_uDepth = 1;
        xInfo.m_uFaces = x.uFaces;
        xInfo.m_uArraySize = x.uArray;
        xInfo.m_uMipCount = x.uMips;
        Tolva_RUVO_TextureMemoryLayout xLayout;
        ASSERT_TRUE(xLayout.Reference_Initialise(xInfo)) << int(x.uChannel);
        std::vector<uint32_t> auOffsets, auPitches;
        for (Tolva_RUVO_TextureMemoryLayout::Entry const& xEntry : xLayout.m_axEntries)
        {
            auOffsets.push_back(xEntry.m_uOffset);
            auPitches.push_back(xEntry.m_uRowPitch);
        }
        EXPECT_EQ(auOffsets, x.auOffsets) << int(x.uChannel);
        EXPECT_EQ(auPitches, x.auPitches) << int(x.uChannel);
        EXPECT_EQ(xLayout.m_uTotalSize, x.uTotal) << int(x.uChannel);
        // The stored count has to agree with the number of entries, as the two are kept
        // separately.
        EXPECT_EQ(xLayout.m_uEntryCount, x.auOffsets.size());
    }
    // Nothing to lay out, or more than 32 bits of it.
    Tolva_RUVO_TextureInfo xBad;
    xBad.m_xFormat = Tolva_RUVO_Format::Make(TOLVA_RUVO_CHANNELFORMAT_R32G32B32A32, TOLVA_RUVO_NUMERICFORMAT_FLOAT);
    // 65535 x 65535 texels still fit in 32 bits, but at 16 bytes each they come to 68,717,379,600
    // bytes, so the size has to be worked out in a wider type to be refused.
    xBad.m_uWidth = xBad.m_uHeight = 0xFFFF;
    xBad.m_uDepth = xBad.m_uFaces = xBad.m_uArraySize = xBad.m_uMipCount = 1;
    Tolva_RUVO_TextureMemoryLayout xLayout;
    EXPECT_FALSE(xLayout.Reference_Initialise(xBad));
    // A refused layout reports no entries, so a caller that loops over the count does nothing.
    EXPECT_EQ(xLayout.m_uEntryCount, 0u);
    // With width 4 the size is 4 x 65535 x 16 = 4,194,240 bytes and fits, so the second refusal
    // rests on the mip count of 0 alone.
    xBad.m_uWidth = 4;
    xBad.m_uMipCount = 0;
    EXPECT_FALSE(xLayout.Reference_Initialise(xBad));
}
}  // namespace Tolva_RUVO_Front_Test
