// The render front's test card, drawn as its quads into a command buffer of
// the Metal stand-in and looked at through the frame view.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "StandIn/Metal/MTL_CommandBuffer.h"
#include "StandIn/Metal/MTL_Device.h"
#include "StandIn/Metal/MTL_FrameView.h"
#include "StandIn/Metal/MTL_Function.h"
#include "Tests/StandIn/Metal/MTL_TestSupport.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/RUVO/Renderers/Quad/Tolva_RUVO_QuadRenderer.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

namespace Tolva_TestCard_FrameView_Test
{
constexpr float kfWidth = 1024.0f;
constexpr float kfHeight = 768.0f;

// Quad lists are kept for tests only while a capture is on, in renderers
// that have such a switch.
template <class Renderer>
void CaptureQuads(bool bOn)
{
    if constexpr (requires { Renderer::Test_SetCapture(bOn); })
        Renderer::Test_SetCapture(bOn);
}

struct Vertex
{
    float afPosition[4];
    uint32_t uColour;  // 0xAARRGGBB, as the quad renderer packs it
};

class Tolva_TestCardFrameViewTest : public MTL_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Tolva_Render::Test_Reset();
        Tolva_Camera::Test_Reset();
        Tolva_Viewport::Test_SetSize(1024, 768);
        Tolva_RUVO_QuadRenderer::EndFrame();
        CaptureQuads<Tolva_RUVO_QuadRenderer>(true);
        Fixture::SetUp();
    }
    void TearDown() override
    {
        Fixture::TearDown();
        CaptureQuads<Tolva_RUVO_QuadRenderer>(false);
        Tolva_RUVO_QuadRenderer::EndFrame();
        Tolva_Viewport::Test_Reset();
        Tolva_Camera::Test_Reset();
        Tolva_Render::Test_Reset();
    }
};

// The card's quads (corners clockwise from the top left, pixels) become two
// triangles each in clip space, drawn in their order over a 1024 x 768
// drawable.
TEST_F(Tolva_TestCardFrameViewTest, TheTestCardShowsItsPanelsRampsAndLines)
{
    Tolva_Render::RenderTestCard();
    uint32_t const uQuads = Tolva_RUVO_QuadRenderer::GetQuadCount();
    ASSERT_GT(uQuads, 1000u);
    std::vector<Vertex> axVertices;
    for (uint32_t u = 0; u < uQuads; ++u)
    {
        Tolva_RUVO_QuadRenderer::Quad const* const px = Tolva_RUVO_QuadRenderer::GetQuad(u);
        ASSERT_NE(px, nullptr) << u;
        Vertex axCorners[4];
        for (int i = 0; i < 4; ++i)
        {
            axCorners[i] = {{2.0f * px->m_afX[i] / kfWidth - 1.0f, 1.0f - 2.0f * px->m_afY[i] / kfHeight, 0.5f, 1.0f},
                            px->m_auColour[i]};
        }
        axVertices.insert(axVertices.end(), {axCorners[0], axCorners[1], axCorners[2], axCorners[0], axCorners[2],
                                             axCorners[3]});
    }
    MTL::Buffer* const pxVertices = m_pxDevice->newBuffer(axVertices.size() * sizeof(Vertex), 0);
    std::memcpy(pxVertices->contents(), axVertices.data(), axVertices.size() * sizeof(Vertex));
    MTL::Function* const pxFunction = new MTL::Function("quad_vs");
    MTL::RenderPipelineDescriptor xDesc;
    xDesc.vertexFunction = pxFunction;
    xDesc.vertexBufferLayouts.push_back({sizeof(Vertex), false});
    xDesc.vertexAttributes = {{MTL::VertexFormat::Float4, 0, 0, "POSITION", 0},
                              {MTL::VertexFormat::UChar4Normalized, 16, 0, "COLOR", 0}};
    MTL::RenderPipelineState* const pxPipeline = m_pxDevice->newRenderPipelineState(xDesc);
    MTL::TextureDescriptor xScreen;
    xScreen.width = 1024;
    xScreen.height = 768;
    xScreen.pixelFormat = MTL::PixelFormat::BGRA8Unorm;
    xScreen.usage = MTL::TextureUsageRenderTarget;
    MTL::Texture* const pxScreen = m_pxDevice->newTexture(xScreen);

    MTL::CommandBuffer* const pxCommands = m_pxQueue->commandBuffer();
    MTL::RenderPassDescriptor xPass;
    xPass.colorAttachments[0].texture = pxScreen;
    xPass.colorAttachments[0].loadAction = MTL::LoadAction::Clear;
    xPass.colorAttachments[0].clearColor = {1.0, 0.0, 1.0, 1.0};   // magenta: nothing of the card's
    MTL::RenderCommandEncoder* const pxEncoder = pxCommands->renderCommandEncoder(xPass);
    pxEncoder->setRenderPipelineState(pxPipeline);
    pxEncoder->setVertexBuffer(pxVertices, 0, 0);
    pxEncoder->drawPrimitives(MTL::PrimitiveType::Triangle, 0, axVertices.size(), 1, 0);
    pxEncoder->endEncoding();
    pxCommands->commit();
    MTL::FrameView const xView = MTL::StandIn_ViewFrame({pxCommands});

    ASSERT_EQ(xView.axPictures.size(), 1u);
    MTL::FrameView::Picture const& x = xView.axPictures[0];
    struct Case
    {
        uint32_t uX, uY, uColour;
    } const axCases[] = {
        // Red and blue at (400, 200) and (780, 200): the panels under the
        // ramps' cell (1 or 4, 9) of value 16 x 9 + column.
        {400, 200, 0xFF910000u},
        {780, 200, 0xFF000094u},
        {600, 200, 0xFF009400u},
        {100, 200, 0xFF939393u},
        // Below the ramps the panels show their own colours.
        {400, 320, 0xFFFF0000u},
        {780, 320, 0xFF0000FFu},
        {600, 320, 0xFF00FF00u},
        {100, 320, 0xFFFFFFFFu},
        {10, 10, 0xFF000000u},     // the black border
        {36, 36, 0xFF7F7F7Fu},     // the grey field
        {50 + 16 * 15 + 8, 50 + 16 * 15 + 8, 0xFFFFFFFFu},   // the grey ramp's last cell
        {394 + 4, 50 + 8, 0xFF010000u},                      // the red ramp's second cell
        {50, 400, 0xFFFFFFFFu},    // a one-pixel line ...
        {51, 400, 0xFF000000u},    // ... and the gap beside it
        {178, 484, 0xFFBEBEBEu},   // the light square
        {1023, 767, 0xFF000000u},
    };
    for (Case const& c : axCases)
        EXPECT_EQ(x.Pixel(c.uX, c.uY), c.uColour) << c.uX << ", " << c.uY;

    pxCommands->release();
    pxScreen->release();
    pxPipeline->release();
    pxFunction->release();
    pxVertices->release();
}
}  // namespace Tolva_TestCard_FrameView_Test
