#include "StandIn/MetalFX/MTLFX_SpatialScaler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "StandIn/Metal/MTL_CommandBuffer.h"
#include "StandIn/Metal/MTL_Device.h"
#include "Tests/StandIn/Metal/MTL_TestSupport.h"

namespace MTLFX_SpatialScaler_Test
{
// Textures with memory of their own (placed in one heap); the buffers do
// their pixel work, since the tests read what the scaler wrote.
class MTLFX_SpatialScalerTest : public MTL_TestSupport::Fixture
{
protected:
    // The base goes first because the heap is made from its device.
    void SetUp() override
    {
        Fixture::SetUp();
        MTL::CommandQueue::StandIn_SetPixelWork(true);
        MTL::HeapDescriptor xDesc;
        // 1 MiB holds 16 of the 65536-byte slots Make hands out, which bounds the textures one
        // test can create.
        xDesc.size = 1 << 20;
        m_pxHeap = m_pxDevice->newHeap(xDesc);
    }
    // Textures go before their heap, and the heap before the device that the base releases last.
    // The shared settings are restored here, not at the end of a test, so that an ASSERT that
    // returns early cannot leak them into the next one.
    void TearDown() override
    {
        for (MTL::Texture* pxTexture : m_apxTextures)
            pxTexture->release();
        m_pxHeap->release();
        MTLFX::StandIn_SetSupport(true, true);
        MTL::CommandQueue::StandIn_SetPixelWork(false);
        MTL::CommandQueue::StandIn_KeepCommitted(false);
        // Taking the kept buffers passes their references to the caller, so each is released here.
        // Keeping is turned off first.
        for (MTL::CommandBuffer* pxBuffer : MTL::CommandQueue::StandIn_TakeKept())
            pxBuffer->release();
        Fixture::TearDown();
    }
    // Gives each texture its own 65536-byte slot and never reuses one, so textures cannot overlap
    // as long as each fits its slot. The result is released in TearDown; a test must not release
    // it.
    MTL::Texture* Make(uint64_t uWidth, uint64_t uHeight, MTL::PixelFormat eFormat = MTL::PixelFormat::RGBA8Unorm)
    {
        MTL::TextureDescriptor xDesc;
        xDesc.width = uWidth;
        xDesc.height = uHeight;
        xDesc.pixelFormat = eFormat;
        MTL::Texture* const pxTexture = m_pxHeap->newTexture(xDesc, m_uNextOffset);
        m_uNextOffset += 65536;
        m_apxTextures.push_back(pxTexture);
        return pxTexture;
    }
    // Returns a scaler the caller must release, or null when the descriptor is refused. The
    // descriptor is released at once, so the scaler has to work without the caller's reference to
    // it.
    MTLFX::SpatialScaler* Scaler(uint64_t uInW, uint64_t uInH, uint64_t uOutW, uint64_t uOutH,
                                 MTL::PixelFormat eIn = MTL::PixelFormat::RGBA8Unorm,
                                 MTL::PixelFormat eOut = MTL::PixelFormat::RGBA8Unorm)
    {
        MTLFX::SpatialScalerDescriptor* const pxDesc = new MTLFX::SpatialScalerDescriptor;
        pxDesc->setColorTextureFormat(eIn);
        pxDesc->setOutputTextureFormat(eOut);
        pxDesc->setInputWidth(uInW);
        pxDesc->setInputHeight(uInH);
        pxDesc->setOutputWidth(uOutW);
        pxDesc->setOutputHeight(uOutH);
        MTLFX::SpatialScaler* const pxScaler = pxDesc->newSpatialScaler(m_pxDevice);
        pxDesc->release();
        return pxScaler;
    }
    // Assumes 4 bytes a texel and rows without padding. In a texture 3 wide, texel (2, 1) lies at
    // (1 * 3 + 2) * 4 = 20. On a little-endian machine the top byte of uPixel is alpha.
    static void Set(MTL::Texture* pxTexture, uint64_t uX, uint64_t uY, uint32_t uPixel)
    {
        std::memcpy(pxTexture->StandIn_Memory() + (uY * pxTexture->width() + uX) * 4, &uPixel, 4);
    }
    static uint32_t Get(MTL::Texture const* pxTexture, uint64_t uX, uint64_t uY)
    {
        uint32_t uPixel = 0;
        std::memcpy(&uPixel, pxTexture->StandIn_Memory() + (uY * pxTexture->width() + uX) * 4, 4);
        return uPixel;
    }

    MTL::Heap* m_pxHeap = nullptr;
    uint64_t m_uNextOffset = 0;
    std::vector<MTL::Texture*> m_apxTextures;
};

TEST_F(MTLFX_SpatialScalerTest, SupportAnswersAreTheTestsOwn)
{
    EXPECT_TRUE(MTLFX::SpatialScalerDescriptor::supportsDevice(m_pxDevice));
    // The first answer is for the spatial scaler and the second for the temporal one. They are
    // independent, and a null device is unsupported even while the answer is true.
    MTLFX::StandIn_SetSupport(false, true);
    EXPECT_FALSE(MTLFX::SpatialScalerDescriptor::supportsDevice(m_pxDevice));
    EXPECT_TRUE(MTLFX::TemporalScalerDescriptor::supportsDevice(m_pxDevice));
    EXPECT_FALSE(MTLFX::TemporalScalerDescriptor::supportsDevice(nullptr));
    EXPECT_TRUE(Reports([&] { EXPECT_EQ(Scaler(2, 2, 4, 4), nullptr); }, "without support"));
}

TEST_F(MTLFX_SpatialScalerTest, DescriptorsWithUnusableFormatsOrSizesMakeNoScaler)
{
    struct Case
    {
        uint64_t uInW, uInH, uOutW, uOutH;
        MTL::PixelFormat eIn, eOut;
        char const* szReport;
    };
    // A float input and an Invalid output are refused as formats. A width of 0 and an input of 8
    // against an output of 4 are refused as sizes, since this scaler does not shrink.
    Case const axCases[] = {
        {2, 2, 4, 4, MTL::PixelFormat::RGBA16Float, MTL::PixelFormat::RGBA8Unorm, "formats"},
        {2, 2, 4, 4, MTL::PixelFormat::RGBA8Unorm, MTL::PixelFormat::Invalid, "formats"},
        {0, 2, 4, 4, MTL::PixelFormat::RGBA8Unorm, MTL::PixelFormat::RGBA8Unorm, "sizes"},
        {8, 2, 4, 4, MTL::PixelFormat::RGBA8Unorm, MTL::PixelFormat::RGBA8Unorm, "sizes"},
    };
    for (Case const& xCase : axCases)
        EXPECT_TRUE(Reports([&] { EXPECT_EQ(Scaler(xCase.uInW, xCase.uInH, xCase.uOutW, xCase.uOutH, xCase.eIn,
                                                   xCase.eOut),
                                            nullptr); },
                            xCase.szReport));
    // The accepted edge: equal sizes are allowed, and so are sRGB formats that differ between
    // input and output.
    MTLFX::SpatialScaler* const pxScaler =
        Scaler(4, 4, 4, 4, MTL::PixelFormat::BGRA8Unorm_sRGB, MTL::PixelFormat::RGBA8Unorm_sRGB);
    ASSERT_NE(pxScaler, nullptr);
    pxScaler->release();
}

TEST_F(MTLFX_SpatialScalerTest, EncodingChecksTexturesAgainstTheDescriptor)
{
    MTLFX::SpatialScaler* const pxScaler = Scaler(2, 2, 4, 4);
    ASSERT_NE(pxScaler, nullptr);
    MTL::CommandBuffer* const pxBuffer = m_pxQueue->commandBuffer();
    struct Case
    {
        MTL::Texture* pxColour;
        MTL::Texture* pxOutput;
    };
    Case const axCases[] = {
        {nullptr, Make(4, 4)},                                       // no input
        {Make(1, 2), Make(4, 4)},                                    // input too small
        {Make(2, 2), Make(4, 3)},                                    // output too small
        {Make(2, 2, MTL::PixelFormat::BGRA8Unorm), Make(4, 4)},      // another format
    };
    for (Case const& xCase : axCases)
    {
        pxScaler->setColorTexture(xCase.pxColour);
        pxScaler->setOutputTexture(xCase.pxOutput);
        EXPECT_TRUE(Reports([&] { pxScaler->encodeToCommandBuffer(pxBuffer); }, "spatial scaler"));
    }
    // A refused encode must record nothing, otherwise commit would run work on unsuitable
    // textures.
    EXPECT_TRUE(pxBuffer->StandIn_Commands().empty());

    // Not while another encoder is open.
    pxScaler->setColorTexture(Make(2, 2));
    pxScaler->setOutputTexture(Make(4, 4));
    MTL::BlitCommandEncoder* const pxBlit = pxBuffer->blitCommandEncoder();
    EXPECT_TRUE(Reports([&] { pxScaler->encodeToCommandBuffer(pxBuffer); }, "encoder"));
    pxBlit->endEncoding();
    pxScaler->encodeToCommandBuffer(pxBuffer);
    // The blit pass has recorded commands of its own, so the scaling is looked up as the last
    // command and not the first.
    ASSERT_FALSE(pxBuffer->StandIn_Commands().empty());
    // The command tells what the work scales into what, for a frame view.
    MTL::Command const xWork = pxBuffer->StandIn_Commands().back();
    EXPECT_EQ(xWork.eKind, MTL::CommandKind::ExternalWork);
    EXPECT_EQ(xWork.p0, pxScaler->colorTexture());
    EXPECT_EQ(xWork.p1, pxScaler->outputTexture());
    // The fields b, c, d and e hold input width and height, then output width and height.
    EXPECT_EQ((std::vector<uint64_t>{xWork.b, xWork.c, xWork.d, xWork.e}), (std::vector<uint64_t>{2, 2, 4, 4}));
    pxBuffer->commit();
    pxBuffer->release();
    pxScaler->release();
}

TEST_F(MTLFX_SpatialScalerTest, CommitEnlargesTheInputRectangleBilinearly)
{
    // 2 x 1 input inside a 3 x 2 texture (the rest must not be read) into 4 x 2.
    MTL::Texture* const pxColour = Make(3, 2);
    MTL::Texture* const pxOutput = Make(4, 2);
    Set(pxColour, 0, 0, 0xFF000000u);
    Set(pxColour, 1, 0, 0xFF808080u);
    // White surrounds the rectangle so that a stray read shows. Without the clamp, output x = 3
    // would sample at 1.25 and blend 0.75 * 0x80 + 0.25 * 0xFF, about 0xA0, in place of 0x80.
    Set(pxColour, 2, 0, 0xFFFFFFFFu);
    Set(pxColour, 0, 1, 0xFFFFFFFFu);
    Set(pxColour, 1, 1, 0xFFFFFFFFu);
    Set(pxColour, 2, 1, 0xFFFFFFFFu);
    MTLFX::SpatialScaler* const pxScaler = Scaler(2, 1, 4, 2);
    ASSERT_NE(pxScaler, nullptr);
    pxScaler->setColorTexture(pxColour);
    pxScaler->setOutputTexture(pxOutput);
    MTL::CommandBuffer* const pxBuffer = m_pxQueue->commandBuffer();
    pxScaler->encodeToCommandBuffer(pxBuffer);
    // The heap's memory starts out as zero, so a zero texel means it has not been written.
    EXPECT_EQ(Get(pxOutput, 0, 0), 0u);   // nothing happens before commit
    pxBuffer->commit();
    // Output centres 0.5, 1.5, 2.5, 3.5 map to input 0, 0.25, 0.75, 1 (clamped).
    uint32_t const auExpected[4] = {0xFF000000u, 0xFF202020u, 0xFF606060u, 0xFF808080u};
    // At x = 1 the sample lies at 1.5 * 2 / 4 - 0.5 = 0.25, which gives 0.25 * 128 = 32 = 0x20; at
    // x = 2 it is 0.75 * 128 = 96 = 0x60. Both rows match because the input rectangle has a single
    // row to sample.
    for (uint64_t uY = 0; uY < 2; ++uY)
        for (uint64_t uX = 0; uX < 4; ++uX)
            EXPECT_EQ(Get(pxOutput, uX, uY), auExpected[uX]) << uX << "," << uY;
    pxBuffer->release();
    pxScaler->release();
}
TEST_F(MTLFX_SpatialScalerTest, RecordedScalingsOutliveTheirScaler)
{
    // Two frames recorded, then the scaler let go before either commits: each
    // recorded scaling keeps what it needs and enlarges as the scaler would.
    MTL::Texture* const pxColour = Make(2, 1);
    Set(pxColour, 0, 0, 0xFF000000u);
    Set(pxColour, 1, 0, 0xFF808080u);
    MTL::Texture* const apxOutputs[2] = {Make(4, 1), Make(4, 1)};
    MTLFX::SpatialScaler* const pxScaler = Scaler(2, 1, 4, 1);
    ASSERT_NE(pxScaler, nullptr);
    pxScaler->setColorTexture(pxColour);
    MTL::CommandBuffer* apxBuffers[2] = {};
    for (unsigned u = 0; u < 2; ++u)
    {
        apxBuffers[u] = m_pxQueue->commandBuffer();
        // The output changes between the two encodes. A recording that looked it up at commit
        // would send both frames to the second texture and leave the first at zero.
        pxScaler->setOutputTexture(apxOutputs[u]);
        pxScaler->encodeToCommandBuffer(apxBuffers[u]);
    }
    pxScaler->release();
    uint32_t const auExpected[4] = {0xFF000000u, 0xFF202020u, 0xFF606060u, 0xFF808080u};
    for (unsigned u = 0; u < 2; ++u)
    {
        // The fixture's queue completes inline, so the output can be read right after commit.
        apxBuffers[u]->commit();
        for (uint64_t uX = 0; uX < 4; ++uX)
            EXPECT_EQ(Get(apxOutputs[u], uX, 0), auExpected[uX]) << u << ": " << uX;
        apxBuffers[u]->release();
    }
}
TEST_F(MTLFX_SpatialScalerTest, WithoutPixelWorkTheScalingIsOnlyRecorded)
{
    // The same scaling three times: pixel work off (counted and recorded, the
    // output untouched), then a captured buffer and pixel work on (enlarged).
    MTL::Texture* const pxColour = Make(2, 1);
    Set(pxColour, 0, 0, 0xFF000000u);
    Set(pxColour, 1, 0, 0xFF808080u);
    MTLFX::SpatialScaler* const pxScaler = Scaler(2, 1, 4, 1);
    ASSERT_NE(pxScaler, nullptr);
    pxScaler->setColorTexture(pxColour);
    struct Case
    {
        bool bPixelWork;
        bool bCapture;
    };
    // Capture alone must also do the pixel work, so only the first case leaves the output
    // untouched.
    Case const axCases[] = {{false, false}, {false, true}, {true, false}};
    for (Case const& xCase : axCases)
    {
        MTL::CommandQueue::StandIn_SetPixelWork(xCase.bPixelWork);
        MTL::CommandQueue::StandIn_KeepCommitted(xCase.bCapture);
        bool const bScaled = xCase.bPixelWork || xCase.bCapture;
        // A new texture for each case starts at zero, so pixels from an earlier case cannot pass
        // for this one's.
        MTL::Texture* const pxOutput = Make(4, 1);
        pxScaler->setOutputTexture(pxOutput);
        MTL::CommandBuffer* const pxBuffer = m_pxQueue->commandBuffer();
        // Both counters run on across tests, so only their growth is compared. Encoding is counted
        // in all three cases, a pixel pass only when the scaling is carried out.
        unsigned const uEncodes = MTLFX::StandIn_EncodeCount();
        unsigned const uPasses = MTL::CommandQueue::StandIn_PixelPassCount();
        pxScaler->encodeToCommandBuffer(pxBuffer);
        EXPECT_EQ(MTLFX::StandIn_EncodeCount(), uEncodes + 1);
        ASSERT_EQ(pxBuffer->StandIn_CommandCount(), 1u);
        EXPECT_EQ(pxBuffer->StandIn_Commands()[0].eKind, MTL::CommandKind::ExternalWork);
        pxBuffer->commit();
        EXPECT_EQ(pxBuffer->StandIn_DoesPixelWork(), bScaled) << xCase.bPixelWork << xCase.bCapture;
        EXPECT_EQ(MTL::CommandQueue::StandIn_PixelPassCount(), uPasses + (bScaled ? 1u : 0u));
        EXPECT_EQ(Get(pxOutput, 1, 0), bScaled ? 0xFF202020u : 0u) << xCase.bPixelWork << xCase.bCapture;
        EXPECT_EQ(pxBuffer->status(), MTL::CommandBufferStatus::Completed);
        pxBuffer->release();
        // A captured buffer has a second reference besides the one just released. Dropping it here
        // lets the next case start with nothing kept.
        MTL::CommandQueue::StandIn_KeepCommitted(false);
        for (MTL::CommandBuffer* pxKept : MTL::CommandQueue::StandIn_TakeKept())
            pxKept->release();
    }
    pxScaler->release();
}
}  // namespace MTLFX_SpatialScaler_Test
