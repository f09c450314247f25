/*
 * Colour, depth and back-buffer targets turn a surface description into an image plus views that
 * render into it, sample it or write it, and these tests check the result. A test builds a
 * description, hands it to a target object or straight to the target manager, then reads the
 * views, device textures and target setups that come back. The memory manager, the device's memory
 * pool and the scale list are shared state: they are set up before a target is made and torn down
 * after the targets are gone. A setup holds shared pointers to views and a view holds its image,
 * so a copied setup prolongs an image's life.
 */
#include "Tolva/Apple/MTL/Tolva_RUVO_RenderTarget.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "StandIn/Metal/MTL_Device.h"
#include "Tests/Tolva/Apple/MTL/mtl_TestSupport.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_BackBufferTarget.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_DepthStencilTarget.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetDSV.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetRTV.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetSRV.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetUAV.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_TargetManager.h"
#include "Tolva/Apple/MTL/mtl_GlobalMemoryPool.h"
#include "Tolva/Apple/MTL/mtl_Texture.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_DRS.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_Memory.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"

namespace Tolva_RUVO_RenderTarget_Test
{
// The memory manager over a test device with 64 MiB of resolution-dependent
// target memory, and dynamic-resolution scales 1.0, 0.75 and 0.5.
class Tolva_RUVO_TargetsTest : public mtl_TestSupport::DeviceFixture
{
protected:
    // The base fixture supplies m_pxDevice, so its SetUp has to run before the steps that use the
    // device.
    void SetUp() override
    {
        DeviceFixture::SetUp();
        // Surfaces from Surface() are viewport-dependent and draw on this pool; the back-buffer
        // test later resizes it to 0 to make image creation fail.
        m_pxDevice->GetGlobalMemoryPool()->ResizeViewportDependentRenderTargetPool(m_pxDevice->GetMTLDevice(),
                                                                                   uint64_t{64} << 20);
        ASSERT_TRUE(Tolva_RUVO::GetMemoryMgr()->Initialise(m_pxDevice.get()));
        // Initialise leaves one full-size scale at index 0, so the two scales added next get
        // indices 1 and 2, the order the expected arrays below rely on.
        Tolva_RUVO_DRS::Initialise();
        Tolva_RUVO_DRS::Test_Settings().AddScale({0.75f, 0.75f});
        Tolva_RUVO_DRS::Test_Settings().AddScale({0.5f, 0.5f});
        Tolva_CommandConsole_TestSupport::ClearStore();
    }
    // Undoes SetUp from the outside in: targets, device textures, memory, manager, scales and
    // finally the device.
    void TearDown() override
    {
        // Views and images first; device textures go before their memory does.
        m_xTarget.DestroyTargets();
        m_xDepth.DestroyTargets();
        m_xBackBuffer.Shutdown();
        // Destroying a target does not return its memory at once. This call and the next one work
        // off the deferred releases, which must be done before the manager shuts down.
        m_pxDevice->HandleOutOfMemory();
        Tolva_RUVO::GetMemoryMgr()->ForceFreeQueuedDeletes();
        Tolva_RUVO::GetMemoryMgr()->Shutdown();
        // Drops the added scales again, since the list outlives the fixture and would otherwise
        // leak into later tests.
        Tolva_RUVO_DRS::Initialise();
        DeviceFixture::TearDown();
    }
    // Describes a surface with one mip and an RGBA8 UNORM format unless told otherwise. In the
    // tests below, flag 0x40 goes with one size per scale, 0x02 with an unordered-access view and
    // 0x100 with memoryless storage.
    static Tolva_RUVO_SurfaceCreateInfo Surface(uint32_t uWidth, uint32_t uHeight, uint32_t uFlags, uint32_t uMips = 1,
                                                TOLVA_RUVO_CHANNELFORMAT eChannel = TOLVA_RUVO_CHANNELFORMAT_R8G8B8A8,
                                                TOLVA_RUVO_NUMERICFORMAT eNumeric = TOLVA_RUVO_NUMERICFORMAT_UNORM)
    {
        Tolva_RUVO_SurfaceCreateInfo xInfo;
        xInfo.m_xFormat = Tolva_RUVO_Format::Make(eChannel, eNumeric);
        xInfo.m_uWidth = uWidth;
        xInfo.m_uHeight = uHeight;
        xInfo.m_uCreationFlags = uFlags;
        xInfo.m_uMipCount = uMips;
        // Selects the pool that SetUp resized; a test that wants the fixed-size pool clears this
        // on its copy.
        xInfo.m_bViewportDependent = true;
        return xInfo;
    }
    static Tolva_RUVO_SurfaceCreateInfo DepthSurface()
    {
        return Surface(64, 32, 0, 1, TOLVA_RUVO_CHANNELFORMAT_D32S8, TOLVA_RUVO_NUMERICFORMAT_DEPTH);
    }
    // Looks up the device texture for one scale index, 0 being full size. A missing texture gives
    // null, so a test can assert on the result before using it.
    static MTL::Texture* Entry(mtl::Texture const* pxTexture, uint32_t uScale)
    {
        return pxTexture ? pxTexture->GetEntry(uScale).m_pxTexture : nullptr;
    }

    // The fixture's members are destroyed after TearDown, when the manager is already shut down,
    // so TearDown has to empty these three explicitly.
    Tolva_RUVO_RenderTarget m_xTarget;
    Tolva_RUVO_DepthStencilTarget m_xDepth;
    Tolva_RUVO_BackBufferTarget m_xBackBuffer;
};

// Host memory handed over as initial data.
class TestMemory : public Tolva_RUVO_Memory
{
public:
    // The base class is told the same size as the vector gets, so the size it reports matches the
    // bytes behind Map.
    explicit TestMemory(uint32_t uSize) : Tolva_RUVO_Memory(uSize), m_auBytes(uSize) {}
    // The pointer leads into the vector and stays good for as long as the object lives, which is
    // why Unmap has nothing to undo.
    void* Map() override { return m_auBytes.data(); }
    void Unmap() override {}

private:
    std::vector<unsigned char> m_auBytes;
};

// A state is the mip's size times the scale. For 1000 x 600 with flag 0x40 at mip 1, halving gives
// 500 x 300, scale 0.75 gives 375 x 225 and scale 0.5 gives 250 x 150. Without the flag only index
// 0 is filled.
TEST_F(Tolva_RUVO_TargetsTest, ViewportStatesFollowTheScalesOfTargetsThatFollowDynamicResolution)
{
    struct Case
    {
        // Sizes are indexed by scale; a 0 means that the state for that scale stays empty.
        uint32_t uFlags, uMip;
        uint32_t auWidths[3], auHeights[3];
    };
    Case const axCases[] = {
        {0x40, 0, {1000, 750, 500}, {600, 450, 300}},
        {0x40, 1, {500, 375, 250}, {300, 225, 150}},
        {0x00, 0, {1000, 0, 0}, {600, 0, 0}},
        {0x00, 2, {250, 0, 0}, {150, 0, 0}},
    };
    for (Case const& x : axCases)
    {
        SCOPED_TRACE(testing::Message() << "flags " << x.uFlags << " mip " << x.uMip);
        std::vector<Tolva_RUVO_ViewportState> const axStates =
            Tolva_RUVO_TargetManager::BuildViewportStates(Surface(1000, 600, x.uFlags), x.uMip);
        // The list has 20 entries however few scales exist, so unused indices can be read without
        // a range check.
        ASSERT_EQ(axStates.size(), 20u);
        for (uint32_t u = 0; u < 3; ++u)
        {
            EXPECT_EQ(axStates[u].m_afViewport[2], static_cast<float>(x.auWidths[u]));
            EXPECT_EQ(axStates[u].m_afViewport[3], static_cast<float>(x.auHeights[u]));
            EXPECT_EQ(axStates[u].m_auScissor[2], x.auWidths[u]);
            EXPECT_EQ(axStates[u].m_auScissor[3], x.auHeights[u]);
            // Element 5 is 1 even in the states whose width and height are 0.
            EXPECT_EQ(axStates[u].m_afViewport[5], 1.0f);
        }
        EXPECT_EQ(axStates[19].m_afViewport[2], 0.0f);
    }
}

TEST_F(Tolva_RUVO_TargetsTest, RenderTargetViewsOfScaledTargetsHoldATexturePerScale)
{
    // Throws away the fixture's two extra scales, so the one added next has index 1.
    Tolva_RUVO_DRS::Initialise();
    // The two axes scale differently so that mixing them up would show: 1920 x 0.5 = 960 and 1440
    // x 0.75 = 1080.
    Tolva_RUVO_DRS::Test_Settings().AddScale({0.5f, 0.75f});
    ASSERT_TRUE(m_xTarget.CreateTarget(0, Surface(1920, 1440, 0x40), "Scene"));
    std::shared_ptr<Tolva_RUVO_Resource_TargetRTV> const pxView = m_xTarget.GetRTV(0, 0);
    ASSERT_TRUE(pxView);
    MTL::Texture* const pxScaled = Entry(pxView->GetDeviceTexture(), 1);
    ASSERT_NE(pxScaled, nullptr);
    EXPECT_EQ(pxScaled->width(), 960u);
    EXPECT_EQ(pxScaled->height(), 1080u);
    EXPECT_EQ(pxView->GetTexture(1), pxScaled);
    EXPECT_EQ(pxView->GetViewport(1)->m_auScissor[2], 960u);
    EXPECT_EQ(pxView->GetViewport(1)->m_auScissor[3], 1080u);
    EXPECT_EQ(m_xTarget.GetTargetSetup().m_apxColour[0], pxView);
}

// Two mip counts are involved. The surface asks for 3 mips and gets views for those, while
// GetMipCount follows the halving of 256 x 128 down to 1 x 1, which takes 9 levels.
TEST_F(Tolva_RUVO_TargetsTest, AMipChainGetsViewsPerMipAndTheHalvingChainStopsAtOne)
{
    ASSERT_TRUE(m_xTarget.CreateTarget(1, Surface(256, 128, 0x02, 3), "Bloom"));
    for (uint32_t m = 0; m < 3; ++m)
    {
        ASSERT_TRUE(m_xTarget.GetRTV(1, m)) << m;
        ASSERT_TRUE(m_xTarget.GetMipSRV(1, m)) << m;
        // The label joins the name, the kinds of view, the slot and the mip, for example
        // Bloom_rtv_srv_1_0 for slot 1, mip 0.
        EXPECT_EQ(Entry(m_xTarget.GetRTV(1, m)->GetDeviceTexture(), 0)->label(),
                  "Bloom_rtv_srv_1_" + std::to_string(m));
        EXPECT_EQ(m_xTarget.GetRTV(1, m)->m_uMip, m);
    }
    EXPECT_FALSE(m_xTarget.GetRTV(1, 3));
    ASSERT_EQ(m_xTarget.GetMipCount(), 9u);
    uint32_t const auWidths[9] = {256, 128, 64, 32, 16, 8, 4, 2, 1};
    // The height reaches 1 at level 7, one level before the width, and has to stay there instead
    // of halving to 0.
    uint32_t const auHeights[9] = {128, 64, 32, 16, 8, 4, 2, 1, 1};
    for (uint32_t m = 0; m < 9; ++m)
    {
        EXPECT_EQ(m_xTarget.GetMipWidth(m), auWidths[m]) << m;
        EXPECT_EQ(m_xTarget.GetMipHeight(m), auHeights[m]) << m;
    }
    // Unlike the per-mip views, this one spans the 3 mips that were created, not the 9 of the
    // halving chain.
    std::shared_ptr<Tolva_RUVO_Resource_TargetSRV> const pxAll = m_xTarget.GetColourTexture(1);
    ASSERT_TRUE(pxAll);
    EXPECT_EQ(Entry(pxAll->GetDeviceTexture(), 0)->mipmapLevelCount(), 3u);
    EXPECT_EQ(pxAll->m_xInfo.m_uMipCount, 3u);
    // A per-mip shader view reads the mip's own render-target texture.
    EXPECT_EQ(m_xTarget.GetMipSRV(1, 2)->GetDeviceTexture(), m_xTarget.GetRTV(1, 2)->GetDeviceTexture());
    ASSERT_TRUE(m_xTarget.GetUAV(1));  // shader write
    EXPECT_NE(m_xTarget.GetUAV(1)->GetDeviceTexture(), nullptr);
    // Slot 0 was not created in this test, so asking for its view gives an empty pointer.
    EXPECT_FALSE(m_xTarget.GetUAV(0));
}

TEST_F(Tolva_RUVO_TargetsTest, MemorylessSlotsHaveNoShaderViewAndBadRequestsMakeNothing)
{
    ASSERT_TRUE(m_xTarget.CreateTarget(0, Surface(64, 32, 0), "G"));
    ASSERT_TRUE(m_xTarget.GetColourTexture(0));
    m_xTarget.CreateTarget(0, Surface(64, 32, 0x100), "G");  // the slot becomes memoryless
    // Memoryless contents exist only in tile memory during a pass and cannot be sampled later, so
    // making the slot again must also drop the shader view of the first call.
    EXPECT_FALSE(m_xTarget.GetColourTexture(0));
    ASSERT_TRUE(m_xTarget.GetRTV(0, 0));
    EXPECT_TRUE(m_xTarget.GetRTV(0, 0)->m_bMemoryless);
    EXPECT_EQ(m_xTarget.GetRTV(0, 0)->m_uHandle, kuTolvaNoVRAM);
    EXPECT_EQ(Entry(m_xTarget.GetRTV(0, 0)->GetDeviceTexture(), 0)->storageMode(), MTL::StorageMode::Memoryless);

    // Metal has eight colour attachments, so slot 8 is one too many. The next two requests fail on
    // 16 mips and on zero width.
    EXPECT_FALSE(m_xTarget.CreateTarget(8, Surface(64, 32, 0), "G"));
    EXPECT_FALSE(m_xTarget.CreateTarget(1, Surface(64, 32, 0, 16), "G"));
    EXPECT_FALSE(m_xTarget.CreateTarget(1, Surface(0, 32, 0), "G"));
    Tolva_RUVO_SurfaceCreateInfo xFixed = Surface(16384, 16384, 0);
    xFixed.m_bViewportDependent = false;  // more than the fixed-size pool holds
    // 16384 x 16384 x 4 is 2^30 bytes. Asserting that this exceeds the pool first makes sure that
    // the refusal below comes from lack of memory.
    ASSERT_GT(uint64_t{16384} * 16384 * 4, mtl::CONSTANTS::AlignedViewportIndependentRenderTargetPoolSize);
    EXPECT_FALSE(m_xTarget.CreateTarget(1, xFixed, "G"));
    EXPECT_FALSE(m_xTarget.GetRTV(1, 0));
    // Without an image none of the four view factories makes a view; they answer with an empty
    // pointer.
    EXPECT_FALSE(Tolva_RUVO_TargetManager::CreateRenderTargetView(nullptr, 0, xFixed));
    EXPECT_FALSE(Tolva_RUVO_TargetManager::CreateShaderResourceView(nullptr, xFixed, 1, 0, nullptr));
    EXPECT_FALSE(Tolva_RUVO_TargetManager::CreateUnorderedAccessView(nullptr, xFixed, 0));
    EXPECT_FALSE(Tolva_RUVO_TargetManager::CreateDepthStencilView(nullptr, xFixed));
}

TEST_F(Tolva_RUVO_TargetsTest, InitialDataIsCopiedOnlyWhenItFitsTheImageAndTheData)
{
    Tolva_RUVO_MemoryManager& rxManager = *Tolva_RUVO::GetMemoryMgr();
    Tolva_RUVO_SurfaceCreateInfo xInfo = Surface(64, 32, 0);
    xInfo.m_uInitialDataMultiplier = 4 * 32;  // a row's bytes x rows
    struct Case
    {
        uint32_t uMultiplier, uDataBytes;
        bool bCopied;
    };
    // The copy length is the width times the multiplier: 64 x 128 = 8192 bytes, so 8191 bytes of
    // data are too few. In the last case 64 x 2^26 is 2^32, which would wrap to 0 in 32 bits and
    // seem to fit.
    Case const axCases[] = {
        {4 * 32, 64 * 4 * 32, true},
        {4 * 32, 64 * 4 * 32 - 1, false},  // shorter than the copy
        {1u << 26, 1u << 10, false},       // longer than the image
    };
    for (Case const& x : axCases)
    {
        SCOPED_TRACE(x.uDataBytes);
        xInfo.m_uInitialDataMultiplier = x.uMultiplier;
        auto* const pxData = new TestMemory(x.uDataBytes);
        std::shared_ptr<Tolva_RUVO_TargetImage> const pxImage =
            Tolva_RUVO_TargetManager::CreateTargetImage(xInfo, pxData);
        // The test gives up its own reference here, so a queued copy lives on the reference that
        // its task holds.
        pxData->Release();
        ASSERT_TRUE(pxImage);  // the image is kept either way
        std::vector<Tolva_RUVO_MemoryManager::MemoryUpdateTask> const& axTasks = rxManager.GetMemoryUpdateTasks(0);
        ASSERT_EQ(axTasks.size(), x.bCopied ? 1u : 0u);
        EXPECT_EQ(CountLines(L"initial data of"), x.bCopied ? 0u : 1u);
        if (x.bCopied)
        {
            EXPECT_EQ(axTasks[0].uSize, 64u * 4 * 32);
            EXPECT_EQ(axTasks[0].uDestOffset, 0u);
            EXPECT_EQ(axTasks[0].uRecord, pxImage->m_uHandle);
        }
        // Empties the list between cases; otherwise the first case's copy would still be there
        // when the next ones expect none.
        rxManager.ClearUpdateTaskLists(0);
    }
}

TEST_F(Tolva_RUVO_TargetsTest, DepthTargetsShareTheirViewWithRenderTargetsOnce)
{
    Tolva_RUVO_SurfaceCreateInfo xDepthInfo = DepthSurface();
    ASSERT_TRUE(m_xDepth.CreateDepthStencil(xDepthInfo, "Main"));
    ASSERT_TRUE(m_xDepth.GetDSV());
    ASSERT_TRUE(m_xDepth.GetSRV());
    // The same device texture is attached for depth and sampled, so no copy is needed between the
    // two uses.
    EXPECT_EQ(m_xDepth.GetSRV()->GetDeviceTexture(), m_xDepth.GetDSV()->GetDeviceTexture());
    EXPECT_EQ(m_xDepth.GetTargetSetup().m_pxDepthStencil, m_xDepth.GetDSV());
    MTL::Texture* const pxDepth = Entry(m_xDepth.GetDSV()->GetDeviceTexture(), 0);
    EXPECT_EQ(pxDepth->pixelFormat(), MTL::PixelFormat::Depth32Float_Stencil8);
    EXPECT_EQ(pxDepth->label(), "Main_dsv_srv");

    // A local target is gone before TearDown shuts the manager down, as its image requires.
    Tolva_RUVO_DepthStencilTarget xOther;
    Tolva_RUVO_SurfaceCreateInfo xOtherInfo = DepthSurface();
    ASSERT_TRUE(xOther.CreateDepthStencil(xOtherInfo, "Other"));
    EXPECT_TRUE(m_xTarget.AssignDepthStencil(m_xDepth));
    // The first assignment wins: a second depth target is refused and the setup keeps the view it
    // had.
    EXPECT_FALSE(m_xTarget.AssignDepthStencil(xOther));
    EXPECT_EQ(m_xTarget.GetTargetSetup().m_pxDepthStencil, m_xDepth.GetDSV());
    EXPECT_EQ(m_xTarget.GetDepthFormat(), xDepthInfo.m_xFormat);
}

TEST_F(Tolva_RUVO_TargetsTest, ImagesOutliveDestroyedTargetsWhileCopiedSetupsHoldThem)
{
    // What earlier tests of the process left in the lone pools stays there.
    uint64_t const uAtStart = Tolva_RUVO::GetMemoryMgr()->GetLonePoolsTotalAllocatedMemory();
    ASSERT_TRUE(m_xTarget.CreateTarget(0, Surface(64, 32, 0), "G"));
    // A weak pointer watches the image without keeping it alive.
    std::weak_ptr<Tolva_RUVO_TargetImage> const pxImage = m_xTarget.GetRTV(0, 0)->m_pxImage;
    uint64_t const uBefore = Tolva_RUVO::GetMemoryMgr()->GetLonePoolsTotalAllocatedMemory();
    EXPECT_GT(uBefore, uAtStart);
    Tolva_RUVO_TargetSetup xCopy = m_xTarget.GetTargetSetup();
    m_xTarget.DestroyTargets();
    EXPECT_FALSE(pxImage.expired());
    EXPECT_FALSE(m_xTarget.GetColourTexture(0));
    // Overwriting the copy with an empty setup drops the last shared pointers to the views, and
    // the image goes with them.
    xCopy = Tolva_RUVO_TargetSetup{};
    EXPECT_TRUE(pxImage.expired());
    // The image object is gone, but its memory is still counted until both deferred queues have
    // been worked off.
    m_pxDevice->HandleOutOfMemory();
    Tolva_RUVO::GetMemoryMgr()->ForceFreeQueuedDeletes();
    EXPECT_EQ(Tolva_RUVO::GetMemoryMgr()->GetLonePoolsTotalAllocatedMemory(), uAtStart);
}

TEST_F(Tolva_RUVO_TargetsTest, BackBuffersSeeOneImageThroughAnSRGBAndALinearView)
{
    Tolva_RUVO_SurfaceCreateInfo xDepthInfo = DepthSurface();
    ASSERT_TRUE(m_xDepth.CreateDepthStencil(xDepthInfo, "Main"));
    ASSERT_TRUE(m_xBackBuffer.Initialise(64, 32, TOLVA_RUVO_CHANNELFORMAT_R8G8B8A8, &m_xDepth, true));
    auto const pxA = m_xBackBuffer.GetTargetSetupA().m_apxColour[0];
    auto const pxB = m_xBackBuffer.GetTargetSetupB().m_apxColour[0];
    ASSERT_TRUE(pxA && pxB);
    EXPECT_TRUE(pxA->m_bFollowsDynamicResolution);
    EXPECT_EQ(Entry(m_xBackBuffer.GetSRGBSRV()->GetDeviceTexture(), 0)->pixelFormat(),
              MTL::PixelFormat::RGBA8Unorm_sRGB);
    EXPECT_EQ(Entry(m_xBackBuffer.GetLinearSRV()->GetDeviceTexture(), 0)->pixelFormat(), MTL::PixelFormat::RGBA8Unorm);
    // One image lies behind both formats: the sRGB view converts on access, while the linear view
    // passes the stored values through.
    EXPECT_EQ(m_xBackBuffer.GetSRGBSRV()->m_pxImage, m_xBackBuffer.GetLinearSRV()->m_pxImage);
    EXPECT_EQ(m_xBackBuffer.GetFormatsA()[0].m_uNumericFormat, TOLVA_RUVO_NUMERICFORMAT_UNORM_SRGB);
    EXPECT_EQ(m_xBackBuffer.GetFormatsB()[0].m_uNumericFormat, TOLVA_RUVO_NUMERICFORMAT_UNORM);
    // Indices 0 to 7 belong to the colour slots, and index 8 holds the depth format.
    EXPECT_EQ(m_xBackBuffer.GetFormatsB()[8], xDepthInfo.m_xFormat);
    EXPECT_EQ(m_xBackBuffer.GetTargetSetupA().m_pxDepthStencil, m_xDepth.GetDSV());
    EXPECT_EQ(m_xBackBuffer.GetTargetSetupB().m_pxDepthStencil, m_xDepth.GetDSV());

    // Without memory for the image, nothing is kept.
    m_pxDevice->GetGlobalMemoryPool()->ResizeViewportDependentRenderTargetPool(m_pxDevice->GetMTLDevice(), 0);
    // The image would need 4096 x 4096 x 4 bytes, 64 MiB, from an empty pool. The failed call must
    // also clear the views and setups left by the successful one above.
    EXPECT_FALSE(m_xBackBuffer.Initialise(4096, 4096, TOLVA_RUVO_CHANNELFORMAT_R8G8B8A8, &m_xDepth, false));
    EXPECT_FALSE(m_xBackBuffer.GetSRGBSRV());
    EXPECT_FALSE(m_xBackBuffer.GetTargetSetupA().m_apxColour[0]);
    EXPECT_FALSE(m_xBackBuffer.GetTargetSetupB().m_pxDepthStencil);
}

TEST_F(Tolva_RUVO_TargetsTest, APassOpensOnTheTargetTextureAndViewportOfTheCurrentScale)
{
    ASSERT_TRUE(m_xTarget.CreateTarget(0, Surface(200, 100, 0x40), "G"));
    // Must be set before the setup is submitted, because the pass picks its texture and viewport
    // by this index: 200 x 0.5 = 100.
    Tolva_RUVO_DRS::Test_SetScaleIndex(2);  // the scale in use (0.5)
    mtl::CommandBuffer xBuffer("Pass", *m_pxDevice, mtl::CommandBufferSize::Tiny, mtl::kSubResourceRenderer,
                               mtl::CommandType::Render);
    xBuffer.BeginRecording("Pass", false);
    xBuffer.SubmitTargetSetup(m_xTarget.GetTargetSetup(), 0, nullptr, false, false, false, false);
    xBuffer.EndRecording();
    ASSERT_EQ(xBuffer.GetMTLCommandBuffer()->StandIn_Passes().size(), 1u);
    MTL::Texture* const pxTexture = xBuffer.GetMTLCommandBuffer()->StandIn_Passes()[0].colorAttachments[0].texture;
    ASSERT_NE(pxTexture, nullptr);
    EXPECT_EQ(pxTexture->width(), 100u);
    std::vector<double> adWidths;
    for (MTL::Command const& x : xBuffer.GetMTLCommandBuffer()->StandIn_Commands())
    {
        if (x.eKind == MTL::CommandKind::SetViewport)
            adWidths.push_back(x.xViewport.width);
    }
    // Comparing the whole list checks the width and also that the viewport was set exactly once.
    EXPECT_EQ(adWidths, std::vector<double>{100.0});
}
}  // namespace Tolva_RUVO_RenderTarget_Test
