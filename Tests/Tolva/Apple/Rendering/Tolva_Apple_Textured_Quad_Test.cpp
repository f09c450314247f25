/*
 * Checks when a textured quad keeps or replaces its texture on Init, and which calls to Update
 * queue an upload. The fixture brings up the swap chain's view, the texture table and the renderer
 * core, then takes them down in reverse once the quad has shut down. Uploads are seen as copy
 * commands in bucket 0 and refusals as console lines, so SetUp clears the console store last.
 */
#include "Tolva/Independent/Rendering/Tolva_Textured_Quad.h"

#include <gtest/gtest.h>

#include <vector>

#include "StandIn/Metal/MTL_CommandBuffer.h"
#include "StandIn/MetalKit/MTK_View.h"
#include "Tests/Tolva/Apple/MTL/mtl_TestSupport.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_SwapChain.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_MemoryManager.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Resource_Texture.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"

namespace Tolva_Apple_Textured_Quad_Test
{
// The renderer core on a test device.
class Tolva_Apple_TexturedQuadTest : public mtl_TestSupport::DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        m_pxView = MTK::View::create({{0, 0}, {64, 32}}, m_pxDevice->GetMTLDevice());
        m_pxDevice->GetSwapChain()->UseView(m_pxView);
        Tolva_Texture_Management::Initialise();
        Tolva_RUVO::Initialise();
        Tolva_CommandConsole_TestSupport::ClearStore();
    }
    void TearDown() override
    {
        // The quad lets go of its texture and index while the renderer is still up; in the Init
        // test this is a second shutdown.
        m_xQuad.Platform_Shutdown();
        Tolva_RUVO::Shutdown();
        Tolva_RUVO::Platform_DestroyInterface();
        Tolva_Texture_Management::Shutdown();
        m_pxDevice->GetSwapChain()->UseView(nullptr);
        DeviceFixture::TearDown();
        // Released last, after the swap chain has dropped the view and the device fixture is down.
        m_pxView->release();
    }
    // Texture copies among the uploads queued since the last call.
    size_t RecordedCopies()
    {
        Tolva_RUVO::GetMemoryMgr()->Update(0);
        std::vector<mtl::CommandBuffer*> const& apxBlits = Tolva_RUVO::GetInterface()->GetBucket(0);
        size_t uCopies = 0;
        // The bucket keeps its buffers between calls, so counting resumes where the last call
        // stopped.
        for (size_t u = m_uSeenBuffers; u < apxBlits.size(); ++u)
            for (MTL::Command const& xCommand : apxBlits[u]->GetMTLCommandBuffer()->StandIn_Commands())
                uCopies += xCommand.eKind == MTL::CommandKind::CopyBufferToTexture;
        m_uSeenBuffers = apxBlits.size();
        return uCopies;
    }

    MTK::View* m_pxView = nullptr;
    size_t m_uSeenBuffers = 0;
    Tolva_Textured_Quad m_xQuad;
};

TEST_F(Tolva_Apple_TexturedQuadTest, InitKeepsALargerTextureAndEntersTheIndex)
{
    ASSERT_TRUE(m_xQuad.Init(512, 512));
    ASSERT_NE(m_xQuad.m_pxTexture, nullptr);
    ASSERT_GE(m_xQuad.m_iTextureIndex, 0);
    EXPECT_EQ(Tolva_RUVO::GetRawTextureIndex(m_xQuad.m_iTextureIndex, false), m_xQuad.m_pxTexture);
    Tolva_RUVO_Resource_Texture const* const pxFirst = m_xQuad.m_pxTexture.get();
    EXPECT_TRUE(m_xQuad.Init(256, 256));
    EXPECT_EQ(m_xQuad.m_pxTexture.get(), pxFirst);
    EXPECT_EQ(m_xQuad.m_uWidth, 256u);   // what updates may fill
    // Each dimension counts, not the area: 1024 x 16 has fewer texels than 512 x 512 but is too
    // wide for it.
    EXPECT_TRUE(m_xQuad.Init(1024, 16));   // wider: a new texture
    EXPECT_NE(m_xQuad.m_pxTexture.get(), pxFirst);
    // Saved before the shutdown, so the table entry can be checked without relying on the member
    // afterwards.
    int const iIndex = m_xQuad.m_iTextureIndex;
    m_xQuad.Platform_Shutdown();
    EXPECT_EQ(m_xQuad.m_pxTexture, nullptr);
    EXPECT_EQ(Tolva_RUVO::GetRawTextureIndex(iIndex, false), nullptr);
}

TEST_F(Tolva_Apple_TexturedQuadTest, UpdatesQueueAnUploadOrAreRefused)
{
    ASSERT_TRUE(m_xQuad.Init(4, 2));
    // Drains whatever Init queued, so the next count belongs to the update alone.
    RecordedCopies();
    // The 40 bytes are enough for 4 x 2 pixels of five channels, so that case is refused for its
    // channel count and not for short data.
    std::vector<unsigned char> const auBytes(4 * 2 * 5, 7);
    m_xQuad.Update(auBytes.data(), Tolva_Textured_Quad::DATATYPE_BYTE, 4, 2, 1, 0xFFFFFF);
    EXPECT_EQ(RecordedCopies(), 2u);   // both mips, nothing read past the block
    EXPECT_EQ(CountLines(L"refused"), 0u);

    // No data, or larger than the texture: ignored without a message.
    m_xQuad.Update(nullptr, Tolva_Textured_Quad::DATATYPE_BYTE, 4, 2, 1, 0xFFFFFF);
    m_xQuad.Update(auBytes.data(), Tolva_Textured_Quad::DATATYPE_BYTE, 5, 2, 1, 0xFFFFFF);
    EXPECT_EQ(RecordedCopies(), 0u);
    EXPECT_EQ(CountLines(L"Textured quad"), 0u);
    // Five channels: refused with a console line.
    m_xQuad.Update(auBytes.data(), Tolva_Textured_Quad::DATATYPE_BYTE, 4, 2, 5, 0xFFFFFF);
    EXPECT_EQ(RecordedCopies(), 0u);
    EXPECT_EQ(CountLines(L"Textured quad: update of 4x2 with 5 channels refused"), 1u);
    // Pixels whose bytes pass 32 bits: refused before anything is read or allocated.
    m_xQuad.m_uWidth = m_xQuad.m_uHeight = 0x10000;
    m_xQuad.Update(auBytes.data(), Tolva_Textured_Quad::DATATYPE_BYTE, 0x10000, 0x10000, 4, 0xFFFFFF);
    EXPECT_EQ(RecordedCopies(), 0u);
    EXPECT_EQ(CountLines(L"Textured quad: update of 65536x65536 with 4 channels refused"), 1u);
}
}  // namespace Tolva_Apple_Textured_Quad_Test
