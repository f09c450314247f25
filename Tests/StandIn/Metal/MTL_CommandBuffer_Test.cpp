#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "StandIn/QuartzCore/CA_MetalDrawable.h"
#include "Tests/StandIn/Metal/MTL_TestSupport.h"

namespace MTL_CommandBuffer_Test
{
// What a completion handler saw, and a signal that it ran.
struct HandlerState
{
    // Guards xHandlerThread and bDone, which the handler writes on one thread and the test reads
    // on another.
    std::mutex xMutex;
    std::condition_variable xDone;
    std::thread::id xHandlerThread;
    // The wait tests this flag, so a handler that ran before the wait began is not missed and a
    // spurious wake-up does not end the wait.
    bool bDone = false;

    // Static, with the state passed through pContext, so that it can be handed over as a plain
    // function pointer. It notifies while still holding the lock: the waiting test cannot see
    // bDone and go on to destroy the state until notify_one has returned.
    static void Completed(MTL::CommandBuffer*, void* pContext)
    {
        HandlerState* const pxState = static_cast<HandlerState*>(pContext);
        std::lock_guard<std::mutex> xLock(pxState->xMutex);
        pxState->xHandlerThread = std::this_thread::get_id();
        pxState->bDone = true;
        pxState->xDone.notify_one();
    }
};

// The device and the queue come from the shared fixture; the empty subclass just gives these tests
// a suite name of their own.
class MTL_CommandBufferTest : public MTL_TestSupport::Fixture
{
};

TEST_F(MTL_CommandBufferTest, MisuseIsReportedNeverACrash)
{
    MTL::CommandBuffer* const pxBuffer = m_pxQueue->commandBuffer();
    MTL::RenderPassDescriptor xPass;
    MTL::RenderCommandEncoder* const pxRender = pxBuffer->renderCommandEncoder(xPass);
    ASSERT_NE(pxRender, nullptr);
    // The render encoder is still open, and a command buffer takes one encoder at a time. The
    // inner check makes sure that the refused call also returns null.
    EXPECT_TRUE(Reports([&] { EXPECT_EQ(pxBuffer->blitCommandEncoder(), nullptr); }, "another encoder"));
    EXPECT_TRUE(Reports([&] { pxRender->drawPrimitives(MTL::PrimitiveType::Triangle, 0, 3, 1, 0); }, "without a render pipeline"));
    pxRender->endEncoding();
    EXPECT_TRUE(Reports([&] { pxRender->setViewport({}); }, "after endEncoding"));
    MTL::BlitCommandEncoder* const pxBlit = pxBuffer->blitCommandEncoder();
    MTL::Buffer* const pxSmall = m_pxDevice->newBuffer(16, 0);
    // The source range is what fails: 8 + 9 = 17 bytes in a buffer of 16, while the destination
    // range of 0 + 9 would fit.
    EXPECT_TRUE(Reports([&] { pxBlit->copyFromBuffer(pxSmall, 8, pxSmall, 0, 9); }, "out of bounds"));
    // The destination texture is null here; that too must end in a report and not in a
    // dereference.
    EXPECT_TRUE(Reports([&] { pxBlit->copyFromBuffer(pxSmall, 0, 4, 0, {4, 1, 1}, nullptr, 0, 0, {}); }, "out of bounds"));
    pxBlit->endEncoding();
    pxBuffer->commit();
    EXPECT_TRUE(Reports([&] { pxBuffer->commit(); }, "committed twice"));
    EXPECT_TRUE(Reports([&] { EXPECT_EQ(pxBuffer->computeCommandEncoder(), nullptr); }, "committed"));
    // The refused draw, the late setViewport, both copies and the refused encoders have left
    // nothing in the log.
    EXPECT_EQ(pxBuffer->StandIn_Commands().size(), 4u);  // pass, end, blit pass, end
    pxSmall->release();
    pxBuffer->release();
}

// An indexed draw reads its indices from the offset on: the range must end
// inside the index buffer, at every offset, or the draw is misuse and is not
// recorded.
TEST_F(MTL_CommandBufferTest, IndexedDrawsMustReadInsideTheirIndexBuffer)
{
    struct Case
    {
        uint64_t uOffset, uCount;
        MTL::IndexType eType;
        bool bFits;
    };
    // The buffer holds 64 bytes. From offset 8, 28 two-byte indices end at 8 + 56 = 64 and fit,
    // while 29 end at 66. An empty draw may start at 64 but not at 68. In the last row the count
    // times 4 is 2 to the 64th, which wraps to 0 in 64 bits; a check that multiplied first would
    // see a range ending at 4 and accept it.
    Case const axCases[] = {
        {0, 32, MTL::IndexType::UInt16, true},   {0, 33, MTL::IndexType::UInt16, false},
        {8, 28, MTL::IndexType::UInt16, true},   {8, 29, MTL::IndexType::UInt16, false},
        {62, 1, MTL::IndexType::UInt16, true},   {62, 2, MTL::IndexType::UInt16, false},
        {48, 4, MTL::IndexType::UInt32, true},   {48, 5, MTL::IndexType::UInt32, false},
        {60, 2, MTL::IndexType::UInt32, false},  {64, 0, MTL::IndexType::UInt32, true},
        {68, 0, MTL::IndexType::UInt16, false},  {4, (uint64_t(1) << 62), MTL::IndexType::UInt32, false},
    };
    MTL::Buffer* const pxIndices = m_pxDevice->newBuffer(64, 0);
    MTL::RenderPipelineState xPipeline;
    MTL::CommandBuffer* const pxCommands = m_pxQueue->commandBuffer();
    MTL::RenderCommandEncoder* const pxRender = pxCommands->renderCommandEncoder({});
    // Without a pipeline the draws would be refused for that reason, and the index range would go
    // untested.
    pxRender->setRenderPipelineState(&xPipeline);
    // The starting count is read after the pass and the pipeline have been recorded, so from here
    // on just the accepted draws add to it.
    size_t uRecorded = pxCommands->StandIn_Commands().size();
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(testing::Message() << "offset " << c.uOffset << ", " << c.uCount << " indices");
        auto const fnDraw = [&] {
            pxRender->drawIndexedPrimitives(MTL::PrimitiveType::Triangle, c.uCount, c.eType, pxIndices, c.uOffset, 1, 0, 0);
        };
        if (c.bFits)
        {
            // The error count is compared with its value just before the draw because it runs on
            // across draws and keeps the errors of earlier rows.
            unsigned const uErrors = MTL::StandIn_ErrorCount();
            fnDraw();
            EXPECT_EQ(uErrors, MTL::StandIn_ErrorCount());
            ++uRecorded;
        }
        else
            EXPECT_TRUE(Reports(fnDraw, "past its index buffer"));
        // Checked after both kinds of row: an accepted draw adds one command, a refused one adds
        // none.
        EXPECT_EQ(uRecorded, pxCommands->StandIn_Commands().size());
    }
    pxRender->endEncoding();
    pxCommands->release();
    pxIndices->release();
}

TEST_F(MTL_CommandBufferTest, QueueRefusesBuffersPastItsLimit)
{
    // With a limit of 2, the third request below must return null and be reported; once pxA is
    // released, a further one must succeed.
    MTL::CommandQueue* const pxQueue = m_pxDevice->newCommandQueue(2);
    MTL::CommandBuffer* const pxA = pxQueue->commandBuffer();
    MTL::CommandBuffer* const pxB = pxQueue->commandBuffer();
    EXPECT_TRUE(Reports([&] { EXPECT_EQ(pxQueue->commandBuffer(), nullptr); }, "unfinished"));
    pxA->release();  // never committed: no longer counts
    MTL::CommandBuffer* const pxC = pxQueue->commandBuffer();
    EXPECT_NE(pxC, nullptr);
    pxB->release();
    pxC->release();
    pxQueue->release();
}

TEST_F(MTL_CommandBufferTest, CompletionHandlersRunOnTheCompletionThread)
{
    MTL::CommandQueue* const pxQueue = m_pxDevice->newCommandQueue(256);
    HandlerState xState;
    MTL::Texture* const pxTexture = new MTL::Texture({}, nullptr, nullptr, 0);
    CA::MetalDrawable* const pxDrawable = new CA::MetalDrawable(pxTexture);
    MTL::CommandBuffer* const pxBuffer = pxQueue->commandBuffer();
    pxBuffer->presentDrawable(pxDrawable);
    pxBuffer->addCompletedHandler(&HandlerState::Completed, &xState);
    // The count is not tied to one drawable, so the test compares it with the value before the
    // commit and not with 1.
    unsigned const uPresents = CA::MetalDrawable::StandIn_PresentCount();
    pxBuffer->commit();
    // Read before any wait: the drawable must already be presented when commit returns.
    EXPECT_TRUE(pxDrawable->isPresented());
    {
        // The inner scope gives the mutex back before waitUntilCompleted is called.
        std::unique_lock<std::mutex> xLock(xState.xMutex);
        xState.xDone.wait(xLock, [&] { return xState.bDone; });
    }
    // The handler's signal shows just that the handler ran; the status is read after this wait for
    // the buffer itself.
    pxBuffer->waitUntilCompleted();
    EXPECT_EQ(pxBuffer->status(), MTL::CommandBufferStatus::Completed);
    // No lock is needed for this read, because the handler stored the id before it set bDone,
    // which was seen under the mutex.
    EXPECT_NE(xState.xHandlerThread, std::this_thread::get_id());
    EXPECT_EQ(CA::MetalDrawable::StandIn_PresentCount(), uPresents + 1);
    pxBuffer->release();
    pxDrawable->release();
    pxTexture->release();
    pxQueue->release();
}
}  // namespace MTL_CommandBuffer_Test

namespace MTL_CommandBuffer_Test
{
// The fields a recorded command is read back with.
struct Expected
{
    // A field that a row leaves out is expected to be zero or null, not ignored: ExpectCommand
    // compares all of them, so an operand stored in the wrong field fails twice, once where it is
    // missing and once where it turned up.
    MTL::CommandKind eKind;
    uint64_t a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, g = 0;
    void const* p0 = nullptr;
    void const* p1 = nullptr;
    float fa = 0.0f, fb = 0.0f, fc = 0.0f;
    MTL::Viewport xViewport = {};
    MTL::ScissorRect xScissor = {};
    int iEncoder = 0;
};

void ExpectCommand(MTL::Command const& x, Expected const& t, size_t uAt)
{
    // Adds the command's position to each failure below, since the same checks run for a whole
    // list.
    SCOPED_TRACE(testing::Message() << "command " << uAt);
    EXPECT_EQ(x.eKind, t.eKind);
    EXPECT_EQ(x.a, t.a);
    EXPECT_EQ(x.b, t.b);
    EXPECT_EQ(x.c, t.c);
    EXPECT_EQ(x.d, t.d);
    EXPECT_EQ(x.e, t.e);
    EXPECT_EQ(x.f, t.f);
    EXPECT_EQ(x.g, t.g);
    EXPECT_EQ(x.p0, t.p0);
    EXPECT_EQ(x.p1, t.p1);
    EXPECT_EQ(x.fa, t.fa);
    EXPECT_EQ(x.fb, t.fb);
    EXPECT_EQ(x.fc, t.fc);
    EXPECT_EQ(x.xViewport, t.xViewport);
    EXPECT_EQ(x.xScissor, t.xScissor);
    EXPECT_EQ(x.iEncoder, t.iEncoder);
}

using Kind = MTL::CommandKind;

TEST_F(MTL_CommandBufferTest, CommandsReadBackWithEveryOperandInItsField)
{
    MTL::Buffer* const pxBuffer = m_pxDevice->newBuffer(64, 0);
    MTL::Buffer* const pxOther = m_pxDevice->newBuffer(64, 0);
    MTL::RenderPipelineState xPipeline;
    MTL::SamplerState xSampler;
    MTL::Texture* const pxTexture = new MTL::Texture({}, nullptr, nullptr, 0);
    MTL::DepthStencilState* const pxDepth = new MTL::DepthStencilState;

    MTL::CommandBuffer* const pxCommands = m_pxQueue->commandBuffer();
    MTL::RenderCommandEncoder* const pxRender = pxCommands->renderCommandEncoder({});
    pxRender->setViewport({1.5, 2.5, 640.0, 480.0, 0.25, 0.75});
    pxRender->setScissorRect({3, 4, 50, 60});
    pxRender->setRenderPipelineState(&xPipeline);
    pxRender->setVertexBuffer(pxBuffer, 16, 2);
    pxRender->setFragmentBuffer(pxOther, 32, 5);
    pxRender->setFragmentTexture(pxTexture, 7);
    pxRender->setFragmentSamplerState(&xSampler, 3);
    pxRender->setVertexBufferOffset(48, 9);
    pxRender->setDepthStencilState(pxDepth);
    pxRender->setDepthBias(0.5f, -1.25f, 8.0f);
    pxRender->setStencilReferenceValue(0xAB);
    pxRender->drawPrimitives(MTL::PrimitiveType::TriangleStrip, 4, 6, 2, 1);
    pxRender->drawIndexedPrimitives(MTL::PrimitiveType::Triangle, 12, MTL::IndexType::UInt16, pxBuffer, 8, 3, -2, 5);
    pxRender->endEncoding();
    MTL::BlitCommandEncoder* const pxBlit = pxCommands->blitCommandEncoder();
    pxBlit->copyFromBuffer(pxBuffer, 4, pxOther, 12, 20);
    pxBlit->endEncoding();
    MTL::ComputeCommandEncoder* const pxCompute = pxCommands->computeCommandEncoder();
    pxCompute->dispatchThreads({1, 2, 3}, {4, 5, 6});
    pxCompute->endEncoding();

    // Rows follow the order of the calls above, with the opening and the end of each encoder as
    // commands of their own. In the indexed draw, 3 is Triangle, 12 the index count, 0 the 16-bit
    // index type, 8 the byte offset, 3 the instance count and 5 the base instance; the base vertex
    // -2 is kept in an unsigned field and so reads back as 2 to the 64th minus 2. iEncoder numbers
    // the encoders from 0: render, blit, compute.
    std::vector<Expected> const axExpected = {
        {Kind::RenderPass},
        {.eKind = Kind::SetViewport, .xViewport = {1.5, 2.5, 640.0, 480.0, 0.25, 0.75}},
        {.eKind = Kind::SetScissor, .xScissor = {3, 4, 50, 60}},
        {.eKind = Kind::SetPipeline, .p0 = &xPipeline},
        {.eKind = Kind::SetVertexBuffer, .a = 16, .b = 2, .p0 = pxBuffer},
        {.eKind = Kind::SetFragmentBuffer, .a = 32, .b = 5, .p0 = pxOther},
        {.eKind = Kind::SetFragmentTexture, .b = 7, .p0 = pxTexture},
        {.eKind = Kind::SetFragmentSamplerState, .b = 3, .p0 = &xSampler},
        {.eKind = Kind::SetVertexBufferOffset, .a = 48, .b = 9},
        {.eKind = Kind::SetDepthStencilState, .p0 = pxDepth},
        {.eKind = Kind::SetDepthBias, .fa = 0.5f, .fb = -1.25f, .fc = 8.0f},
        {.eKind = Kind::SetStencilReferenceValue, .a = 0xAB},
        {.eKind = Kind::Draw, .a = 4, .b = 4, .c = 6, .d = 2, .e = 1},
        {.eKind = Kind::DrawIndexed, .a = 3, .b = 12, .c = 0, .d = 8, .e = 3, .f = uint64_t(-2), .g = 5, .p0 = pxBuffer},
        {Kind::EndEncoding},
        {.eKind = Kind::BlitPass, .iEncoder = 1},
        {.eKind = Kind::CopyBufferToBuffer, .a = 4, .b = 12, .c = 20, .p0 = pxBuffer, .p1 = pxOther, .iEncoder = 1},
        {.eKind = Kind::EndEncoding, .iEncoder = 1},
        {.eKind = Kind::ComputePass, .iEncoder = 2},
        {.eKind = Kind::DispatchThreads, .a = 1, .b = 2, .c = 3, .d = 4, .e = 5, .f = 6, .iEncoder = 2},
        {.eKind = Kind::EndEncoding, .iEncoder = 2},
    };
    std::vector<MTL::Command> const& axCommands = pxCommands->StandIn_Commands();
    // An ASSERT, because the loop below indexes both lists by the expected length.
    ASSERT_EQ(axCommands.size(), axExpected.size());
    EXPECT_EQ(pxCommands->StandIn_CommandCount(), axExpected.size());
    for (size_t u = 0; u < axExpected.size(); ++u)
        ExpectCommand(axCommands[u], axExpected[u], u);

    // The copy is carried out at commit; the held objects outlive their owners' references.
    std::memset(pxBuffer->StandIn_Memory(), 0x5A, 64);
    pxDepth->release();
    pxCommands->commit();
    // The copy writes 20 bytes from offset 12, that is bytes 12 to 31. These two checks look at
    // the first byte inside that range and the first one after it.
    EXPECT_EQ(pxOther->StandIn_Memory()[12], 0x5A);
    EXPECT_EQ(pxOther->StandIn_Memory()[32], 0);
    pxCommands->release();
    pxTexture->release();
    pxOther->release();
    pxBuffer->release();
}

// Where a texel block lies in a texture's bytes, worked out from the stand-in's
// stated layout: slices, in each its levels, planes, rows of blocks.
struct Layout
{
    MTL::TextureDescriptor xDesc;
    MTL::PixelFormatBlock xBlock;
    // Each level halves the side, rounding down, but never below 1: a side of 8 gives 8, 4, 2, 1
    // and then stays at 1.
    uint64_t Side(uint64_t uSide, uint64_t uLevel) const { return std::max<uint64_t>(1, uSide >> uLevel); }
    // Partial blocks count as whole ones. A level 2 texels wide in a format with blocks 4 wide
    // takes (2 + 3) / 4 = 1 block.
    uint64_t Across(uint64_t uLevel) const { return (Side(xDesc.width, uLevel) + xBlock.width - 1) / xBlock.width; }
    uint64_t Down(uint64_t uLevel) const { return (Side(xDesc.height, uLevel) + xBlock.height - 1) / xBlock.height; }
    // Depth shrinks with the level like the other sides, but the array length does not, which is
    // why slices are counted apart. For 8 x 4 texels of 4 bytes, level 0 takes 128 bytes and level
    // 1 takes 4 x 2 x 4 = 32.
    uint64_t LevelBytes(uint64_t uLevel) const
    {
        return Across(uLevel) * Down(uLevel) * Side(xDesc.depth, uLevel) * xBlock.bytes;
    }
    // A cube has six faces for each array element, so a cube array of length 2 has 12 slices.
    uint64_t Slices() const
    {
        bool const bCube =
            xDesc.textureType == MTL::TextureType::TypeCube || xDesc.textureType == MTL::TextureType::TypeCubeArray;
        return xDesc.arrayLength * (bCube ? 6 : 1);
    }
    // The loops add up all levels of the earlier slices and, in the wanted slice, the levels
    // before uLevel. For 8 x 4 texels of 4 bytes with 3 levels, a slice takes 128 + 32 + 8 = 168
    // bytes, so level 1 of slice 1 starts at 168 + 128 = 296. Plane, row and column are then
    // added, all counted in blocks and not in texels.
    uint64_t Block(uint64_t uSlice, uint64_t uLevel, uint64_t uZ, uint64_t uRow, uint64_t uColumn) const
    {
        uint64_t uAt = 0;
        for (uint64_t uS = 0; uS <= uSlice; ++uS)
            for (uint64_t uL = 0; uL < xDesc.mipmapLevelCount && !(uS == uSlice && uL == uLevel); ++uL)
                uAt += LevelBytes(uL);
        return uAt + ((uZ * Down(uLevel) + uRow) * Across(uLevel) + uColumn) * xBlock.bytes;
    }
    uint64_t Bytes() const
    {
        uint64_t uBytes = 0;
        for (uint64_t uL = 0; uL < xDesc.mipmapLevelCount; ++uL)
            uBytes += LevelBytes(uL);
        return uBytes * Slices();
    }
};

// Buffer-to-texture copies are carried out at commit into the texture's
// bytes: every byte of the region from its row and plane of the source,
// every other byte untouched; a view writes its parent's level and slice.
TEST_F(MTL_CommandBufferTest, CopiesIntoTexturesWriteTheRegionAtCommit)
{
    using Format = MTL::PixelFormat;
    using Type = MTL::TextureType;
    struct Case
    {
        char const* szWhat;
        Format eFormat;
        Type eType;
        uint64_t uWidth, uHeight, uDepth, uLevels, uArray;
        uint64_t uSlice, uLevel;
        MTL::Origin xOrigin;
        MTL::Size xSize;
        uint64_t uRowPadding, uImagePadding;   // source bytes past each row, each plane
        bool bView;                            // through a view of (uSlice, uLevel)
    };
    // Sizes and origins are in texels even for compressed formats. Level 2 of the 8 x 8 BC3
    // texture is 2 x 2 texels yet takes one whole 4 x 4 block. Face 9 of the cube array lies in
    // the second cube, as 9 = 6 + 3.
    Case const axCases[] = {
        {"whole level 0", Format::RGBA8Unorm, Type::Type2D, 8, 4, 1, 1, 1, 0, 0, {}, {8, 4, 1}, 0, 0, false},
        {"level 1 of slice 1", Format::RGBA8Unorm, Type::Type2DArray, 8, 4, 1, 3, 2, 1, 1, {}, {4, 2, 1}, 0, 0, false},
        {"inner region, padded rows", Format::RGBA8Unorm, Type::Type2DArray, 8, 4, 1, 3, 2, 0, 0, {2, 1, 0}, {3, 2, 1}, 12, 0, false},
        {"last level, one texel", Format::R16Float, Type::Type2D, 8, 4, 1, 4, 1, 0, 3, {}, {1, 1, 1}, 0, 0, false},
        {"compressed blocks", Format::BC1_RGBA, Type::Type2D, 16, 8, 1, 2, 1, 0, 0, {4, 4, 0}, {8, 4, 1}, 40, 0, false},
        {"compressed level past a block's size", Format::BC3_RGBA, Type::Type2D, 8, 8, 1, 4, 1, 0, 2, {}, {2, 2, 1}, 0, 0, false},
        {"cube face 5", Format::RGBA8Unorm, Type::TypeCube, 4, 4, 1, 2, 1, 5, 1, {}, {2, 2, 1}, 0, 0, false},
        {"cube-array face 9", Format::RG16Float, Type::TypeCubeArray, 4, 4, 1, 1, 2, 9, 0, {0, 2, 0}, {4, 2, 1}, 0, 0, false},
        {"planes of a volume", Format::RGBA8Unorm, Type::Type3D, 4, 4, 4, 2, 1, 0, 0, {1, 0, 1}, {2, 3, 2}, 4, 20, false},
        {"through a view", Format::RGBA8Unorm, Type::Type2DArray, 8, 4, 1, 3, 2, 1, 1, {0, 1, 0}, {4, 1, 1}, 0, 0, true},
    };
    for (Case const& x : axCases)
    {
        MTL::TextureDescriptor xDesc;
        xDesc.textureType = x.eType;
        xDesc.pixelFormat = x.eFormat;
        xDesc.width = x.uWidth;
        xDesc.height = x.uHeight;
        xDesc.depth = x.uDepth;
        xDesc.mipmapLevelCount = x.uLevels;
        xDesc.arrayLength = x.uArray;
        Layout const xLayout{xDesc, MTL::BlockOf(x.eFormat)};
        // The texture works directly on this memory, so its bytes can be compared without a
        // read-back. The vector must outlive the texture, which is released at the end of the loop
        // body.
        std::vector<unsigned char> aucMemory(xLayout.Bytes(), 0);
        MTL::Texture* const pxTexture = new MTL::Texture(xDesc, nullptr, aucMemory.data(), 0);
        ASSERT_EQ(pxTexture->StandIn_ByteSize(), aucMemory.size()) << x.szWhat;
        MTL::Texture* const pxView =
            x.bView ? pxTexture->newTextureView(x.eFormat, Type::Type2D, x.uLevel, 1, x.uSlice, 1) : nullptr;

        // The region is measured in blocks from here on. In the volume row, 2 texels make 8 bytes,
        // or 12 with padding; 3 rows make 36, or 56 with the plane's padding; two planes after the
        // offset of 24 need a source of 136 bytes.
        uint64_t const uAcross = (x.xSize.width + xLayout.xBlock.width - 1) / xLayout.xBlock.width;
        uint64_t const uDown = (x.xSize.height + xLayout.xBlock.height - 1) / xLayout.xBlock.height;
        uint64_t const uRowBytes = uAcross * xLayout.xBlock.bytes;
        uint64_t const uPerRow = uRowBytes + x.uRowPadding;
        uint64_t const uPerImage = uPerRow * uDown + x.uImagePadding;
        // Not zero, so that a copy which ignored the source offset would fetch the wrong bytes.
        uint64_t const uSourceOffset = 24;
        MTL::Buffer* const pxSource = m_pxDevice->newBuffer(uSourceOffset + uPerImage * x.xSize.depth, 0);
        // The values run from 1 to 251 and are never 0, so a written byte always differs from the
        // zeros of untouched memory. The pattern repeats after 251 bytes, which matches none of
        // the row or plane steps used here, so a wrong step shows.
        for (uint64_t u = 0; u < pxSource->length(); ++u)
            pxSource->StandIn_Memory()[u] = static_cast<unsigned char>(1 + (u * 7) % 251);

        unsigned const uErrors = MTL::StandIn_ErrorCount();
        MTL::CommandBuffer* const pxCommands = m_pxQueue->commandBuffer();
        MTL::BlitCommandEncoder* const pxBlit = pxCommands->blitCommandEncoder();
        // A view has its own numbering: it shows one level and one slice, both reached as 0,
        // whatever their place in the parent. Row and plane steps are passed with their padding
        // included.
        pxBlit->copyFromBuffer(pxSource, uSourceOffset, uPerRow, uPerImage, x.xSize, pxView ? pxView : pxTexture,
                               pxView ? 0 : x.uSlice, pxView ? 0 : x.uLevel, x.xOrigin);
        pxBlit->endEncoding();
        EXPECT_EQ(MTL::StandIn_ErrorCount(), uErrors) << x.szWhat << ": " << MTL::StandIn_LastError();
        // Recording alone must leave the texture's bytes as they were.
        EXPECT_EQ(aucMemory, std::vector<unsigned char>(aucMemory.size(), 0)) << x.szWhat << ": before commit";
        pxCommands->commit();

        std::vector<unsigned char> aucExpected(aucMemory.size(), 0);
        // Builds the expected bytes from zeros, so the comparison also catches writes outside the
        // region. The origin is divided by the block size: {4, 4, 0} in a format of 4 x 4 blocks
        // is row 1, column 1.
        for (uint64_t uZ = 0; uZ < x.xSize.depth; ++uZ)
            for (uint64_t uRow = 0; uRow < uDown; ++uRow)
                for (uint64_t uByte = 0; uByte < uRowBytes; ++uByte)
                    aucExpected[xLayout.Block(x.uSlice, x.uLevel, x.xOrigin.z + uZ, x.xOrigin.y / xLayout.xBlock.height + uRow,
                                              x.xOrigin.x / xLayout.xBlock.width) +
                                uByte] = pxSource->StandIn_Memory()[uSourceOffset + uZ * uPerImage + uRow * uPerRow + uByte];
        EXPECT_EQ(aucMemory, aucExpected) << x.szWhat;
        pxCommands->release();
        pxSource->release();
        if (pxView)
            pxView->release();
        pxTexture->release();
    }
}

// Copies run at commit in the order they were recorded, whatever their kind:
// a texture copy reads the staging bytes as the buffer copies before it left
// them. Textures without memory take copies without harm.
TEST_F(MTL_CommandBufferTest, CopiesOfEveryKindRunInRecordingOrder)
{
    // 4 x 1 texels at 4 bytes each fill the 16 bytes of each vector below exactly.
    MTL::TextureDescriptor xDesc;
    xDesc.width = 4;
    xDesc.height = 1;
    std::vector<unsigned char> aucFirst(16, 0), aucSecond(16, 0);
    MTL::Texture* const pxFirst = new MTL::Texture(xDesc, nullptr, aucFirst.data(), 0);
    MTL::Texture* const pxSecond = new MTL::Texture(xDesc, nullptr, aucSecond.data(), 0);
    MTL::Texture* const pxNoMemory = m_pxDevice->newTexture(xDesc);
    MTL::Buffer* const pxStaging = m_pxDevice->newBuffer(16, 0);
    MTL::Buffer* const pxUpdate = m_pxDevice->newBuffer(16, 0);
    std::memset(pxStaging->StandIn_Memory(), 0x11, 16);
    std::memset(pxUpdate->StandIn_Memory(), 0x22, 16);

    MTL::CommandBuffer* const pxCommands = m_pxQueue->commandBuffer();
    MTL::BlitCommandEncoder* pxBlit = pxCommands->blitCommandEncoder();
    pxBlit->copyFromBuffer(pxStaging, 0, 16, 16, {4, 1, 1}, pxFirst, 0, 0, {});       // 11
    pxBlit->copyFromBuffer(pxUpdate, 0, pxStaging, 8, 8);                            // staging 11 .. 22
    pxBlit->copyFromBuffer(pxStaging, 0, 16, 16, {4, 1, 1}, pxSecond, 0, 0, {});      // 11 .. 22
    pxBlit->copyFromBuffer(pxStaging, 0, 16, 16, {4, 1, 1}, pxNoMemory, 0, 0, {});
    pxBlit->endEncoding();
    pxBlit = pxCommands->blitCommandEncoder();                                        // a later encoder
    // Replaces the all-0x11 contents of pxFirst with the halves that pxSecond holds at this point,
    // so the order is tested across encoders too.
    pxBlit->copyFromTexture(pxSecond, pxFirst);
    // Texel 3 covers bytes 12 to 15. pxFirst must keep 0x22 there, which proves that the texture
    // copy ran before this one.
    pxBlit->copyFromBuffer(pxStaging, 0, 4, 4, {1, 1, 1}, pxSecond, 0, 0, {3, 0, 0}); // last texel 11
    pxBlit->endEncoding();
    pxCommands->commit();

    // Eight bytes of 0x11 and eight of 0x22: the staging buffer after its second half was
    // overwritten. pxSecond differs from this in its last four bytes.
    std::vector<unsigned char> aucHalves(16, 0x11);
    std::fill(aucHalves.begin() + 8, aucHalves.end(), 0x22);
    EXPECT_EQ(aucFirst, aucHalves);
    std::vector<unsigned char> aucLast = aucHalves;
    std::fill(aucLast.begin() + 12, aucLast.end(), 0x11);
    EXPECT_EQ(aucSecond, aucLast);
    pxCommands->release();
    pxUpdate->release();
    pxStaging->release();
    pxNoMemory->release();
    pxSecond->release();
    pxFirst->release();
}

// A whole-texture copy moves every level of every slice; between views it
// moves the levels and slices they show, nothing else.
TEST_F(MTL_CommandBufferTest, TextureCopiesMoveTheLevelsAndSlicesTheTexturesShow)
{
    MTL::TextureDescriptor const xDesc = MTL_TestSupport::ArrayTexture(4, 4, 3, 2);
    Layout const xLayout{xDesc, MTL::BlockOf(xDesc.pixelFormat)};
    std::vector<unsigned char> aucSource(xLayout.Bytes());
    // No byte is 0, so copied data can be told from the zeroed targets.
    for (size_t u = 0; u < aucSource.size(); ++u)
        aucSource[u] = static_cast<unsigned char>(1 + u % 251);
    std::vector<unsigned char> aucWhole(aucSource.size(), 0), aucPart(aucSource.size(), 0);
    MTL::Texture* const pxSource = new MTL::Texture(xDesc, nullptr, aucSource.data(), 0);
    MTL::Texture* const pxWhole = new MTL::Texture(xDesc, nullptr, aucWhole.data(), 0);
    MTL::Texture* const pxPart = new MTL::Texture(xDesc, nullptr, aucPart.data(), 0);
    // Level 1 of slice 1 into level 1 of slice 0.
    MTL::Texture* const pxFrom = pxSource->newTextureView(xDesc.pixelFormat, MTL::TextureType::Type2D, 1, 1, 1, 1);
    // Both views show one level and one slice of equal size, so the copy matches them one to one
    // although they lie in different slices of their parents.
    MTL::Texture* const pxTo = pxPart->newTextureView(xDesc.pixelFormat, MTL::TextureType::Type2D, 1, 1, 0, 1);

    MTL::CommandBuffer* const pxCommands = m_pxQueue->commandBuffer();
    MTL::BlitCommandEncoder* const pxBlit = pxCommands->blitCommandEncoder();
    pxBlit->copyFromTexture(pxSource, pxWhole);
    pxBlit->copyFromTexture(pxFrom, pxTo);
    pxBlit->endEncoding();
    pxCommands->commit();

    EXPECT_EQ(aucWhole, aucSource);
    std::vector<unsigned char> aucExpected(aucSource.size(), 0);
    // The two offsets are one whole slice apart, and exactly the bytes of level 1 move between
    // them.
    uint64_t const uFrom = xLayout.Block(1, 1, 0, 0, 0), uTo = xLayout.Block(0, 1, 0, 0, 0);
    std::copy(aucSource.begin() + long(uFrom), aucSource.begin() + long(uFrom + xLayout.LevelBytes(1)),
              aucExpected.begin() + long(uTo));
    EXPECT_EQ(aucPart, aucExpected);
    pxCommands->release();
    // The views are released before the textures they were made from.
    for (MTL::Texture* px : {pxTo, pxFrom, pxPart, pxWhole, pxSource})
        px->release();
}

// A copy the texture cannot take is refused whole; one that reads exactly to
// the end of its source is taken.
TEST_F(MTL_CommandBufferTest, CopiesIntoTexturesOutsideTheTextureOrSourceAreRefused)
{
    MTL::TextureDescriptor xDesc;
    xDesc.textureType = MTL::TextureType::Type2DArray;
    xDesc.pixelFormat = MTL::PixelFormat::BC1_RGBA;
    xDesc.width = 16;
    xDesc.height = 8;
    xDesc.mipmapLevelCount = 2;
    xDesc.arrayLength = 2;
    // Level 0 takes 64 bytes and level 1 takes 2 x 1 blocks, or 16, so the two slices need 160 of
    // these 256 bytes.
    std::vector<unsigned char> aucMemory(256, 0);
    MTL::Texture* const pxTexture = new MTL::Texture(xDesc, nullptr, aucMemory.data(), 0);
    MTL::Buffer* const pxSource = m_pxDevice->newBuffer(64, 0);   // 16 x 8 of BC1: 4 x 2 blocks of 8 bytes
    struct Case
    {
        char const* szWhat;
        uint64_t uOffset, uPerRow;
        MTL::Size xSize;
        uint64_t uSlice, uLevel;
        MTL::Origin xOrigin;
        bool bTaken;
    };
    // The first row reads 2 block rows of 32 bytes, ending exactly at 64; the second does the same
    // from offset 8 and would end at 72. Level 1 is 8 texels wide, so 8 more from an origin of 4
    // would reach 12. In the last row two blocks need 16 bytes, but the row step is 8.
    Case const axCases[] = {
        {"the whole level, to the source's last byte", 0, 32, {16, 8, 1}, 1, 0, {}, true},
        {"one block row short of source", 8, 32, {16, 8, 1}, 0, 0, {}, false},
        {"a slice past the array", 0, 32, {16, 8, 1}, 2, 0, {}, false},
        {"a level past the mips", 0, 32, {4, 4, 1}, 0, 2, {}, false},
        {"an origin inside a block", 0, 32, {4, 4, 1}, 0, 0, {2, 0, 0}, false},
        {"a second plane of a flat texture", 0, 8, {4, 4, 2}, 0, 0, {}, false},
        {"past the level's width", 0, 32, {8, 4, 1}, 0, 1, {4, 0, 0}, false},
        {"rows shorter than the region's", 0, 8, {8, 4, 1}, 0, 0, {}, false},
    };
    for (Case const& x : axCases)
    {
        MTL::CommandBuffer* const pxCommands = m_pxQueue->commandBuffer();
        MTL::BlitCommandEncoder* const pxBlit = pxCommands->blitCommandEncoder();
        unsigned const uErrors = MTL::StandIn_ErrorCount();
        // The plane step is two block rows. For the region with two planes, the source is read up
        // to 16 + 8 = 24 bytes, well inside its 64, so the refusal has to come from the texture
        // being flat.
        pxBlit->copyFromBuffer(pxSource, x.uOffset, x.uPerRow, x.uPerRow * 2, x.xSize, pxTexture, x.uSlice, x.uLevel,
                               x.xOrigin);
        // A refused copy raises exactly one error, however many things are wrong with it.
        EXPECT_EQ(MTL::StandIn_ErrorCount(), uErrors + (x.bTaken ? 0 : 1)) << x.szWhat;
        // Read before endEncoding: the blit pass alone counts 1, and an accepted copy makes it 2.
        EXPECT_EQ(pxCommands->StandIn_CommandCount(), x.bTaken ? 2u : 1u) << x.szWhat;
        pxBlit->endEncoding();
        pxCommands->commit();
        pxCommands->release();
    }
    pxSource->release();
    pxTexture->release();
}

TEST_F(MTL_CommandBufferTest, LongRecordingsSpanChunksAndTheNextBufferStartsEmpty)
{
    MTL::Texture* const pxTexture = new MTL::Texture({}, nullptr, nullptr, 0);
    constexpr uint64_t kuCommands = 50000;   // several chunks of the log
    for (int iBuffer = 0; iBuffer < 2; ++iBuffer)
    {
        MTL::CommandBuffer* const pxCommands = m_pxQueue->commandBuffer();
        MTL::RenderCommandEncoder* const pxRender = pxCommands->renderCommandEncoder({});
        // The second buffer is far shorter than the first, so commands left over from the first
        // would show in its size.
        uint64_t const uCount = iBuffer == 0 ? kuCommands : 3;
        // Buffer 0 records the indices 0, 7, 14 and so on, buffer 1 records 1, 8, 15. A command
        // left from the first buffer can therefore not pass for one of the second.
        for (uint64_t u = 0; u < uCount; ++u)
            pxRender->setFragmentTexture(pxTexture, u * 7 + uint64_t(iBuffer));
        pxRender->endEncoding();
        std::vector<MTL::Command> const& axCommands = pxCommands->StandIn_Commands();
        // The two extra commands are the opening of the pass and its end.
        ASSERT_EQ(axCommands.size(), uCount + 2);
        uint64_t uWrong = 0;
        // Mismatches are counted and checked once, so a broken log gives one failure and not
        // thousands. The recorded calls start at index 1, after the opening of the pass.
        for (uint64_t u = 0; u < uCount; ++u)
            uWrong += axCommands[u + 1].eKind != Kind::SetFragmentTexture || axCommands[u + 1].b != u * 7 + uint64_t(iBuffer) ||
                      axCommands[u + 1].p0 != pxTexture;
        EXPECT_EQ(uWrong, 0u) << "buffer " << iBuffer;
        EXPECT_EQ(axCommands.back().eKind, Kind::EndEncoding);
        pxCommands->release();   // its chunks serve the next buffer
    }
    pxTexture->release();
}

TEST_F(MTL_CommandBufferTest, RenderEncodersOfAParallelPassFollowItsOpeningInTheOrderTheyWereMade)
{
    MTL::CommandBuffer* const pxCommands = m_pxQueue->commandBuffer();
    MTL::ParallelRenderCommandEncoder* const pxParallel = pxCommands->parallelRenderCommandEncoder({});
    MTL::RenderCommandEncoder* const pxFirst = pxParallel->renderCommandEncoder();
    MTL::RenderCommandEncoder* const pxSecond = pxParallel->renderCommandEncoder();
    // Recorded out of order on one thread: the list keeps each encoder's commands together.
    pxSecond->setCullMode(MTL::CullMode::Back);
    pxFirst->setCullMode(MTL::CullMode::Front);
    pxSecond->setStencilReferenceValue(2);
    pxFirst->setStencilReferenceValue(1);
    // The opening of the pass and four state commands; no encoder has ended yet. The list is read
    // again after the ends, so it must then hold the later commands as well.
    EXPECT_EQ(pxCommands->StandIn_Commands().size(), 5u);   // read while the pass is open
    pxFirst->endEncoding();
    pxSecond->endEncoding();
    pxParallel->endEncoding();

    // pxFirst's commands come first although pxSecond recorded first. Front is 1 and Back is 2.
    // The last two ends are those of pxSecond and of the parallel encoder itself, and all rows
    // expect encoder number 0, that of the one pass.
    std::vector<Expected> const axExpected = {
        {Kind::ParallelRenderPass},
        {.eKind = Kind::SetCullMode, .a = 1},
        {.eKind = Kind::SetStencilReferenceValue, .a = 1},
        {Kind::EndEncoding},
        {.eKind = Kind::SetCullMode, .a = 2},
        {.eKind = Kind::SetStencilReferenceValue, .a = 2},
        {Kind::EndEncoding},
        {Kind::EndEncoding},
    };
    std::vector<MTL::Command> const& axCommands = pxCommands->StandIn_Commands();
    ASSERT_EQ(axCommands.size(), axExpected.size());
    for (size_t u = 0; u < axExpected.size(); ++u)
        ExpectCommand(axCommands[u], axExpected[u], u);
    pxCommands->release();
}

TEST_F(MTL_CommandBufferTest, RenderEncodersOfAParallelPassRecordFromSeveralThreads)
{
    constexpr int kiThreads = 4;
    constexpr uint64_t kuEach = 20000;
    MTL::CommandBuffer* const pxCommands = m_pxQueue->commandBuffer();
    MTL::ParallelRenderCommandEncoder* const pxParallel = pxCommands->parallelRenderCommandEncoder({});
    std::vector<MTL::RenderCommandEncoder*> apxEncoders;
    // The encoders are made here on one thread, which fixes their order in the log before the
    // threads race.
    for (int i = 0; i < kiThreads; ++i)
        apxEncoders.push_back(pxParallel->renderCommandEncoder());
    std::atomic<int> iReady{0};
    std::vector<std::thread> axThreads;
    // Each thread records through an encoder of its own. The index i is captured by value, because
    // the loop changes it while earlier threads are already running.
    for (int i = 0; i < kiThreads; ++i)
        axThreads.emplace_back([&, i] {
            // All threads start together, so that their recordings overlap.
            ++iReady;
            // Each thread adds itself to the count and then waits for the others. Yielding lets
            // threads that have not started get a processor when there are fewer cores than
            // threads.
            while (iReady.load() < kiThreads)
                std::this_thread::yield();
            // The offset carries the position and the slot carries the thread, so a lost, swapped
            // or foreign command shows in the check below.
            for (uint64_t u = 0; u < kuEach; ++u)
                apxEncoders[size_t(i)]->setVertexBufferOffset(u, uint64_t(i));
            apxEncoders[size_t(i)]->endEncoding();
        });
    // All threads must have finished recording and ended their encoders before the parallel
    // encoder is ended and the log is read.
    for (std::thread& xThread : axThreads)
        xThread.join();
    pxParallel->endEncoding();

    std::vector<MTL::Command> const& axCommands = pxCommands->StandIn_Commands();
    // The opening and end of the pass, plus 20000 commands and an end for each of the 4 encoders:
    // 2 + 4 x 20001 = 80006.
    ASSERT_EQ(axCommands.size(), 2 + kiThreads * (kuEach + 1));
    // Starts after the opening of the pass and runs on through all encoders; the check at the end
    // of each round also steps over that encoder's end.
    size_t uAt = 1;
    for (int i = 0; i < kiThreads; ++i)
    {
        uint64_t uWrong = 0;
        for (uint64_t u = 0; u < kuEach; ++u, ++uAt)
            uWrong += axCommands[uAt].a != u || axCommands[uAt].b != uint64_t(i);
        EXPECT_EQ(uWrong, 0u) << "encoder " << i;
        EXPECT_EQ(axCommands[uAt++].eKind, Kind::EndEncoding);
    }
    pxCommands->release();
}
}  // namespace MTL_CommandBuffer_Test
