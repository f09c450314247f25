#include "StandIn/Metal/MTL_FrameView.h"

#include <gtest/gtest.h>

#include <png.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ios>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "StandIn/Metal/MTL_Function.h"
#include "StandIn/QuartzCore/CA_MetalDrawable.h"
#include "Tests/StandIn/Metal/MTL_TestSupport.h"

namespace MTL_FrameView_Test
{
constexpr uint32_t kuWidth = 1024;
constexpr uint32_t kuHeight = 768;

// The vertex the test pipelines read: POSITION (Float4), COLOR
// (UChar4Normalized, the engine's 0xAARRGGBB word) and TEXCOORD (Float2).
struct Vertex
{
    // The members lie at byte offsets 0, 16 and 20, the same numbers SetUp writes into the vertex
    // attributes. Moving or resizing a member means changing those offsets too; the assert below
    // checks the total size and would not notice two members swapped.
    float afPosition[4];
    uint32_t uColour;
    float afUV[2];
};
static_assert(sizeof(Vertex) == 28);

// A rectangle in pixels of a kuWidth x kuHeight target, at depth fZ.
struct Rect
{
    float fX, fY, fW, fH;
    uint32_t uColour;  // 0xAARRGGBB
    float fZ = 0.5f;
};

// Turns a pixel position into clip space for the full-target viewport. Pixel (0, 0) becomes (-1,
// 1) and (512, 384) becomes (0, 0); y is flipped because clip space points up and the picture's
// rows run down. With w at 1 the divide changes nothing, so fZ is the depth that gets tested.
// Coordinates name pixel edges, so a rectangle from 376 to 524 covers the pixels 376 to 523.
Vertex At(float fX, float fY, float fZ, uint32_t uColour, float fU = 0.0f, float fV = 0.0f)
{
    Vertex x{};
    x.afPosition[0] = 2.0f * fX / kuWidth - 1.0f;
    x.afPosition[1] = 1.0f - 2.0f * fY / kuHeight;
    x.afPosition[2] = fZ;
    x.afPosition[3] = 1.0f;
    x.uColour = uColour;
    x.afUV[0] = fU;
    x.afUV[1] = fV;
    return x;
}

// Appends two triangles, a b c and b d c, both clockwise on the screen, so a rectangle has a
// single facing. Six separate vertices are written instead of four with indices, which is why the
// draws below count 6 for each rectangle. The texture coordinates run from 0 to 1 across the
// rectangle whatever its size.
void AddRect(std::vector<Vertex>& rxOut, Rect const& r)
{
    Vertex const a = At(r.fX, r.fY, r.fZ, r.uColour, 0, 0), b = At(r.fX + r.fW, r.fY, r.fZ, r.uColour, 1, 0);
    Vertex const c = At(r.fX, r.fY + r.fH, r.fZ, r.uColour, 0, 1), d = At(r.fX + r.fW, r.fY + r.fH, r.fZ, r.uColour, 1, 1);
    rxOut.insert(rxOut.end(), {a, b, c, b, d, c});
}

class MTL_FrameViewTest : public MTL_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes first because m_pxDevice is used further down to make the
        // textures.
        Fixture::SetUp();
        m_pxFunction = new MTL::Function("test_vs");
        m_xPipeline.vertexFunction = m_pxFunction;
        m_xPipeline.vertexBufferLayouts.push_back({sizeof(Vertex), false});
        // Each entry gives format, byte offset, buffer index, semantic name and semantic index.
        // POSITION has to stay the first entry: the test of unpaintable draws removes or alters
        // entry 0 to get a pipeline without a readable position.
        m_xPipeline.vertexAttributes = {{MTL::VertexFormat::Float4, 0, 0, "POSITION", 0},
                                        {MTL::VertexFormat::UChar4Normalized, 16, 0, "COLOR", 0},
                                        {MTL::VertexFormat::Float2, 20, 0, "TEXCOORD", 0}};
        MTL::TextureDescriptor xTarget;
        xTarget.width = kuWidth;
        xTarget.height = kuHeight;
        xTarget.pixelFormat = MTL::PixelFormat::BGRA8Unorm;
        xTarget.usage = MTL::TextureUsageRenderTarget;
        m_pxTarget = m_pxDevice->newTexture(xTarget);
        // The label reaches the picture and the text list, and several tests search for "screen"
        // in both.
        m_pxTarget->setLabel("screen");
        xTarget.pixelFormat = MTL::PixelFormat::Depth32Float;
        m_pxDepth = m_pxDevice->newTexture(xTarget);
        // mkdtemp writes the unique name over the X characters in place, so this has to be a
        // writable array and not a pointer to a literal.
        char acDir[] = "/tmp/mtl_frame_view_XXXXXX";
        ASSERT_NE(::mkdtemp(acDir), nullptr);
        m_xDir = acDir;
    }
    // Objects handed to Keep are released first, while the target, depth plane and function that
    // their commands and pipelines were made with still hold the fixture's reference. The base
    // fixture is torn down last, after everything made from its device has been let go.
    void TearDown() override
    {
        for (NS::Object* px : m_apxRelease)
            px->release();
        m_pxDepth->release();
        m_pxTarget->release();
        m_pxFunction->release();
        std::filesystem::remove_all(m_xDir);
        Fixture::TearDown();
    }
    // Takes over one reference the caller owns and gives the pointer back, so a creation call can
    // be wrapped in place. The pointer can be used until TearDown. Passing the same reference
    // twice, or releasing it by hand as well, would release it once too often.
    template <class T>
    T* Keep(T* px)
    {
        m_apxRelease.push_back(px);
        return px;
    }
    // The buffer is exactly as long as the vertices, with no slack. The test that draws 7 vertices
    // out of 6 depends on this to run past the end.
    MTL::Buffer* Vertices(std::vector<Vertex> const& axVertices)
    {
        MTL::Buffer* const px = Keep(m_pxDevice->newBuffer(axVertices.size() * sizeof(Vertex), 0));
        std::memcpy(px->contents(), axVertices.data(), axVertices.size() * sizeof(Vertex));
        return px;
    }
    MTL::RenderPipelineState* Pipeline(MTL::RenderPipelineDescriptor const& xDesc)
    {
        return Keep(m_pxDevice->newRenderPipelineState(xDesc));
    }
    // A render pass over the target (cleared black, depth cleared to 1).
    MTL::RenderCommandEncoder* Pass(MTL::CommandBuffer* pxCommands, bool bDepth = false)
    {
        MTL::RenderPassDescriptor xPass;
        xPass.colorAttachments[0].texture = m_pxTarget;
        xPass.colorAttachments[0].loadAction = MTL::LoadAction::Clear;
        xPass.colorAttachments[0].clearColor = {0.0, 0.0, 0.0, 1.0};
        if (bDepth)
        {
            xPass.depthAttachment.texture = m_pxDepth;
            xPass.depthAttachment.loadAction = MTL::LoadAction::Clear;
            xPass.depthAttachment.clearDepth = 1.0;
        }
        return pxCommands->renderCommandEncoder(xPass);
    }
    MTL::CommandBuffer* Buffer() { return Keep(m_pxQueue->commandBuffer()); }
    // One pass drawing the rectangles with the test pipeline, committed.
    MTL::CommandBuffer* DrawRects(std::vector<Rect> const& axRects)
    {
        std::vector<Vertex> axVertices;
        for (Rect const& r : axRects)
            AddRect(axVertices, r);
        MTL::CommandBuffer* const pxCommands = Buffer();
        MTL::RenderCommandEncoder* const pxPass = Pass(pxCommands);
        pxPass->setRenderPipelineState(Pipeline(m_xPipeline));
        pxPass->setVertexBuffer(Vertices(axVertices), 0, 0);
        pxPass->drawPrimitives(MTL::PrimitiveType::Triangle, 0, axVertices.size(), 1, 0);
        pxPass->endEncoding();
        pxCommands->commit();
        return pxCommands;
    }

    MTL::Function* m_pxFunction = nullptr;
    MTL::RenderPipelineDescriptor m_xPipeline;
    MTL::Texture* m_pxTarget = nullptr;
    MTL::Texture* m_pxDepth = nullptr;
    // Holds one owned reference for each entry; TearDown releases them in the order they were
    // added.
    std::vector<NS::Object*> m_apxRelease;
    std::filesystem::path m_xDir;
};

// The test card's frame: black screen, grey field, the white, red, green
// and blue panels (Tolva_Render::RenderTestCard's rectangles).
std::vector<Rect> const& TestCardPanels()
{
    // The order matters, since every rectangle has the same default depth and later ones are
    // painted over earlier ones: the grey field has to follow the black screen and come before the
    // four panels.
    static std::vector<Rect> const s_axRects = {
        {0, 0, 1024, 768, 0xFF000000u},   {35, 35, 954, 698, 0xFF7F7F7Fu}, {40, 188, 276, 138, 0xFFFFFFFFu},
        {376, 188, 148, 138, 0xFFFF0000u}, {554, 188, 148, 138, 0xFF00FF00u}, {732, 188, 148, 138, 0xFF0000FFu},
    };
    return s_axRects;
}

TEST_F(MTL_FrameViewTest, PaintsTheTestCardPanelsWhereTheyLie)
{
    MTL::CommandBuffer* const pxCommands = DrawRects(TestCardPanels());
    MTL::FrameView const xView = MTL::StandIn_ViewFrame({pxCommands});
    ASSERT_EQ(xView.axPictures.size(), 1u);
    MTL::FrameView::Picture const& xPicture = xView.axPictures[0];
    EXPECT_EQ(xPicture.uWidth, kuWidth);
    EXPECT_EQ(xPicture.label, "screen");
    EXPECT_EQ(xView.uPaintedDraws, 1u);
    // The points sit on both sides of the panel edges to catch a picture shifted by one pixel. The
    // red panel starts at x 376 and is 148 wide, so 375 is still grey, 376 is red, 523 is the last
    // red column and 524 is grey again. In the same way (523, 325) is its last pixel, as 188 + 138
    // = 326.
    struct Case
    {
        uint32_t uX, uY, uColour;
    } const axCases[] = {
        {400, 200, 0xFFFF0000u}, {780, 200, 0xFF0000FFu}, {600, 200, 0xFF00FF00u}, {100, 300, 0xFFFFFFFFu},
        {10, 10, 0xFF000000u},   {40, 40, 0xFF7F7F7Fu},   {375, 200, 0xFF7F7F7Fu}, {376, 188, 0xFFFF0000u},
        {523, 325, 0xFFFF0000u}, {524, 200, 0xFF7F7F7Fu}, {1023, 767, 0xFF000000u},
    };
    for (Case const& c : axCases)
        EXPECT_EQ(xPicture.Pixel(c.uX, c.uY), c.uColour) << c.uX << ", " << c.uY;
}

// Two triangles crossing in depth: each keeps the side where it is nearer,
// whichever is drawn first; without a depth test the later one covers both.
TEST_F(MTL_FrameViewTest, CrossingTrianglesKeepTheNearerColourInEitherOrder)
{
    // Red runs from z 0.2 on the left to 0.8 on the right, blue the other way.
    std::vector<Vertex> const axRed = {At(100, 100, 0.2f, 0xFFFF0000u), At(900, 100, 0.8f, 0xFFFF0000u),
                                       At(100, 700, 0.2f, 0xFFFF0000u)};
    std::vector<Vertex> const axBlue = {At(100, 100, 0.8f, 0xFF0000FFu), At(900, 100, 0.2f, 0xFF0000FFu),
                                        At(100, 700, 0.8f, 0xFF0000FFu)};
    MTL::DepthStencilDescriptor xLess;
    xLess.depthCompareFunction = MTL::CompareFunction::Less;
    xLess.depthWriteEnabled = true;
    MTL::DepthStencilState* const pxLess = Keep(m_pxDevice->newDepthStencilState(xLess));
    struct Case
    {
        bool bRedFirst;
        bool bDepth;
        uint32_t uLeft, uRight;
    } const axCases[] = {
        {true, true, 0xFFFF0000u, 0xFF0000FFu},
        {false, true, 0xFFFF0000u, 0xFF0000FFu},
        {true, false, 0xFF0000FFu, 0xFF0000FFu},
        {false, false, 0xFFFF0000u, 0xFFFF0000u},
    };
    for (Case const& c : axCases)
    {
        MTL::CommandBuffer* const pxCommands = Buffer();
        MTL::RenderCommandEncoder* const pxPass = Pass(pxCommands, true);
        pxPass->setRenderPipelineState(Pipeline(m_xPipeline));
        // With no state set, the encoder's default neither tests nor writes depth, although the
        // pass still has a depth attachment. The later triangle then wins at both points, as the
        // last two rows expect, and the cleared plane is still reported.
        if (c.bDepth)
            pxPass->setDepthStencilState(pxLess);
        for (auto const* pxTriangle : c.bRedFirst ? std::vector{&axRed, &axBlue} : std::vector{&axBlue, &axRed})
        {
            pxPass->setVertexBuffer(Vertices(*pxTriangle), 0, 0);
            pxPass->drawPrimitives(MTL::PrimitiveType::Triangle, 0, 3, 1, 0);
        }
        pxPass->endEncoding();
        pxCommands->commit();
        MTL::FrameView const xView = MTL::StandIn_ViewFrame({pxCommands});
        ASSERT_EQ(xView.axPictures.size(), 1u);
        EXPECT_EQ(xView.axPictures[0].Pixel(150, 200), c.uLeft) << c.bRedFirst << c.bDepth;
        // (800, 150) is close to the slanted edge: at x 800 the triangle ends at y 175, so the
        // point is inside by 25 rows.
        EXPECT_EQ(xView.axPictures[0].Pixel(800, 150), c.uRight) << c.bRedFirst << c.bDepth;
        ASSERT_EQ(xView.axDepthPlanes.size(), 1u);
        // The plane is stored row by row from the top, so a value's index is y times the width
        // plus x.
        EXPECT_EQ(xView.axDepthPlanes[0].afDepth[700 * kuWidth + 900], 1.0f);   // outside both: cleared
    }
}

// Culling follows the winding as the screen shows it; a strip alternates.
TEST_F(MTL_FrameViewTest, CullModeAndWindingDecideWhichFacesArePainted)
{
    // Clockwise on the screen (y down): top left, top right, bottom left.
    std::vector<Vertex> axClockwise = {At(100, 100, 0.5f, 0xFFFFFFFFu), At(300, 100, 0.5f, 0xFFFFFFFFu),
                                       At(100, 300, 0.5f, 0xFFFFFFFFu)};
    struct Case
    {
        MTL::CullMode eCull;
        MTL::Winding eFront;
        bool bReversed;
        // Whether the triangle shows depends on the three other members together. Reversing the
        // vertices or changing the front winding flips the result, and doing both would restore
        // it. The row with culling off is painted although its vertices are reversed.
        bool bPainted;
    } const axCases[] = {
        {MTL::CullMode::None, MTL::Winding::Clockwise, true, true},
        {MTL::CullMode::Back, MTL::Winding::Clockwise, false, true},
        {MTL::CullMode::Back, MTL::Winding::Clockwise, true, false},
        {MTL::CullMode::Back, MTL::Winding::CounterClockwise, false, false},
        {MTL::CullMode::Front, MTL::Winding::Clockwise, false, false},
        {MTL::CullMode::Front, MTL::Winding::Clockwise, true, true},
    };
    for (Case const& c : axCases)
    {
        std::vector<Vertex> axVertices = axClockwise;
        if (c.bReversed)
            std::swap(axVertices[1], axVertices[2]);
        MTL::CommandBuffer* const pxCommands = Buffer();
        MTL::RenderCommandEncoder* const pxPass = Pass(pxCommands);
        pxPass->setRenderPipelineState(Pipeline(m_xPipeline));
        pxPass->setCullMode(c.eCull);
        pxPass->setFrontFacingWinding(c.eFront);
        pxPass->setVertexBuffer(Vertices(axVertices), 0, 0);
        pxPass->drawPrimitives(MTL::PrimitiveType::Triangle, 0, 3, 1, 0);
        pxPass->endEncoding();
        pxCommands->commit();
        MTL::FrameView const xView = MTL::StandIn_ViewFrame({pxCommands});
        EXPECT_EQ(xView.axPictures[0].Pixel(150, 150), c.bPainted ? 0xFFFFFFFFu : 0xFF000000u)
            << static_cast<int>(c.eCull) << static_cast<int>(c.eFront) << c.bReversed;
    }
    // A strip of four vertices is two clockwise triangles under back culling.
    std::vector<Vertex> const axStrip = {At(100, 100, 0.5f, 0xFF00FF00u), At(300, 100, 0.5f, 0xFF00FF00u),
                                         At(100, 300, 0.5f, 0xFF00FF00u), At(300, 300, 0.5f, 0xFF00FF00u)};
    MTL::CommandBuffer* const pxCommands = Buffer();
    MTL::RenderCommandEncoder* const pxPass = Pass(pxCommands);
    pxPass->setRenderPipelineState(Pipeline(m_xPipeline));
    pxPass->setCullMode(MTL::CullMode::Back);
    pxPass->setVertexBuffer(Vertices(axStrip), 0, 0);
    pxPass->drawPrimitives(MTL::PrimitiveType::TriangleStrip, 0, 4, 1, 0);
    pxPass->endEncoding();
    pxCommands->commit();
    MTL::FrameView const xView = MTL::StandIn_ViewFrame({pxCommands});
    EXPECT_EQ(xView.axPictures[0].Pixel(120, 120), 0xFF00FF00u);
    // The diagonal is the line x + y = 400, so (120, 120) lies in the first triangle and (280,
    // 280) in the second.
    EXPECT_EQ(xView.axPictures[0].Pixel(280, 280), 0xFF00FF00u);
}

// A loaded target keeps what earlier buffers painted; the scissor rectangle
// and viewport bound the painting; each render encoder of a parallel pass
// starts from the default state.
TEST_F(MTL_FrameViewTest, LoadsKeepPaintScissorsAndViewportsBoundItPerEncoder)
{
    std::vector<Vertex> axRed, axBlue, axGreen;
    AddRect(axRed, {0, 0, 1024, 768, 0xFFFF0000u});
    AddRect(axBlue, {0, 0, 1024, 768, 0xFF0000FFu});
    AddRect(axGreen, {100, 500, 100, 100, 0xFF00FF00u});
    MTL::RenderPipelineState* const pxPipeline = Pipeline(m_xPipeline);

    MTL::CommandBuffer* const pxFirst = Buffer();
    MTL::RenderCommandEncoder* const pxPass = Pass(pxFirst);
    pxPass->setRenderPipelineState(pxPipeline);
    // The rectangle covers the whole target but the scissor ends at column 511, so 511 is red and
    // 512 keeps the clear colour.
    pxPass->setScissorRect({0, 0, 512, 768});
    pxPass->setVertexBuffer(Vertices(axRed), 0, 0);
    pxPass->drawPrimitives(MTL::PrimitiveType::Triangle, 0, 6, 1, 0);
    pxPass->endEncoding();
    pxFirst->commit();

    MTL::CommandBuffer* const pxSecond = Buffer();
    MTL::RenderPassDescriptor xLoad;
    xLoad.colorAttachments[0].texture = m_pxTarget;
    // Load keeps the red half from the first buffer. A Clear here would turn (100, 100) black.
    xLoad.colorAttachments[0].loadAction = MTL::LoadAction::Load;
    MTL::ParallelRenderCommandEncoder* const pxParallel = pxSecond->parallelRenderCommandEncoder(xLoad);
    // Both encoders are made before either gets any state. The viewport set on the first must not
    // reach the second, or the green square would be squeezed into the top right quarter and (150,
    // 550) would stay red.
    MTL::RenderCommandEncoder* const pxTopRight = pxParallel->renderCommandEncoder();
    MTL::RenderCommandEncoder* const pxSmall = pxParallel->renderCommandEncoder();
    pxTopRight->setRenderPipelineState(pxPipeline);
    // The full-screen rectangle is scaled down to columns 512 to 1023 and rows 0 to 383. This is
    // why (800, 100) is blue while (800, 384), the first row below, and (511, 100), the last
    // column to the left, are not.
    pxTopRight->setViewport({512, 0, 512, 384, 0, 1});
    pxTopRight->setVertexBuffer(Vertices(axBlue), 0, 0);
    pxTopRight->drawPrimitives(MTL::PrimitiveType::Triangle, 0, 6, 1, 0);
    pxTopRight->endEncoding();
    pxSmall->setRenderPipelineState(pxPipeline);
    pxSmall->setVertexBuffer(Vertices(axGreen), 0, 0);
    pxSmall->drawPrimitives(MTL::PrimitiveType::Triangle, 0, 6, 1, 0);
    pxSmall->endEncoding();
    pxParallel->endEncoding();
    pxSecond->commit();

    MTL::FrameView const xView = MTL::StandIn_ViewFrame({pxFirst, pxSecond});
    ASSERT_EQ(xView.axPictures.size(), 1u);
    // The count runs over both command buffers: one draw in the first and one from each parallel
    // encoder in the second.
    EXPECT_EQ(xView.uPaintedDraws, 3u);
    struct Case
    {
        uint32_t uX, uY, uColour;
    } const axCases[] = {
        {100, 100, 0xFFFF0000u}, {511, 700, 0xFFFF0000u}, {512, 700, 0xFF000000u}, {800, 100, 0xFF0000FFu},
        {511, 100, 0xFFFF0000u}, {800, 384, 0xFF000000u}, {150, 550, 0xFF00FF00u},
    };
    for (Case const& c : axCases)
        EXPECT_EQ(xView.axPictures[0].Pixel(c.uX, c.uY), c.uColour) << c.uX << ", " << c.uY;
}

// Positions go through the view-projection of a bound range marked as the
// frame constants; unmarked, or with the marker elsewhere, they are clip space.
TEST_F(MTL_FrameViewTest, PositionsGoThroughTheMarkedFrameConstants)
{
    // A quad at 3..5 lies off the screen in clip space; the matrix moves it
    // by -4 (row vectors: the translation is the last row) to fill it.
    float afMove[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -4, -4, 0, 1};
    std::vector<Vertex> axVertices;
    for (auto const& [x, y] : {std::pair{3.0f, 5.0f}, {5.0f, 5.0f}, {3.0f, 3.0f}, {5.0f, 5.0f}, {5.0f, 3.0f}, {3.0f, 3.0f}})
    {
        Vertex v = At(0, 0, 0.5f, 0xFFFFFFFFu);
        v.afPosition[0] = x;
        v.afPosition[1] = y;
        axVertices.push_back(v);
    }
    // A marker has to match by name and also contain the offset the buffer is bound at, here 256.
    // The marker length is 640, so one at 256 covers bytes 256 to 895 and matches, while one at
    // 1024 covers 1024 to 1663 and misses. The buffer contents are the same in every row, so the
    // marker alone makes the difference.
    struct Case
    {
        char const* szMarker;
        uint64_t uMarkerAt;
        bool bThroughMatrix;
    } const axCases[] = {
        {"Tolva_RUVO_FrameConstants", 256, true},
        {nullptr, 0, false},
        {"SomethingElse", 256, false},
        {"Tolva_RUVO_FrameConstants", 1024, false},   // the bound offset lies outside the marked range
    };
    for (Case const& c : axCases)
    {
        MTL::Buffer* const pxConstants = Keep(m_pxDevice->newBuffer(2048, 0));
        // The block starts at 256, the offset bound below, and the matrix lies 128 bytes into it.
        // Changing either number means changing the binding or the marker as well.
        std::memcpy(static_cast<unsigned char*>(pxConstants->contents()) + 256 + 128, afMove, sizeof(afMove));
        if (c.szMarker)
            pxConstants->addDebugMarker(c.szMarker, c.uMarkerAt, 640);
        MTL::CommandBuffer* const pxCommands = Buffer();
        MTL::RenderCommandEncoder* const pxPass = Pass(pxCommands);
        pxPass->setRenderPipelineState(Pipeline(m_xPipeline));
        pxPass->setVertexBuffer(pxConstants, 256, 1);
        pxPass->setVertexBuffer(Vertices(axVertices), 0, 0);
        pxPass->drawPrimitives(MTL::PrimitiveType::Triangle, 0, 6, 1, 0);
        pxPass->endEncoding();
        pxCommands->commit();
        MTL::FrameView const xView = MTL::StandIn_ViewFrame({pxCommands});
        // Taken as clip space the quad lies wholly off the screen, so black here means that the
        // matrix was not applied.
        EXPECT_EQ(xView.axPictures[0].Pixel(5, 5), c.bThroughMatrix ? 0xFFFFFFFFu : 0xFF000000u) << c.uMarkerAt;
        EXPECT_EQ(xView.aszList.back().find("view-projection") != std::string::npos, c.bThroughMatrix) << c.uMarkerAt;
    }
}

// A skinned vertex: snorm16 position, bone indices, unorm weights, the
// colour word.
struct SkinVertex
{
    int16_t aiPosition[4];
    uint8_t aucBones[4];
    uint8_t aucWeights[4];
    uint32_t uColour;
};
static_assert(sizeof(SkinVertex) == 20);

// A skinned quad (snorm corners at +-1) is unpacked by its marked constants
// (times 0.25), blended by its bone's rows in the marked instance block
// (bone 1 moves it 0.5 along x) and turned by the block's root rows (0.25
// along y): it lands at x 0.25 .. 0.75, y 0 .. 0.5 in clip space. A draw
// with no block bound, or a bone past the block, is listed.
TEST_F(MTL_FrameViewTest, SkinnedVerticesAreUnpackedBlendedByTheirBonesAndTurnedByTheBlocksRoot)
{
    // Starts from the common pipeline, then replaces both layout and attributes, because a skinned
    // vertex is 20 bytes with its own offsets. The colour still comes as one word in the last four
    // bytes.
    MTL::RenderPipelineDescriptor xSkin = m_xPipeline;
    xSkin.vertexBufferLayouts = {{sizeof(SkinVertex), false}};
    xSkin.vertexAttributes = {{MTL::VertexFormat::Short4Normalized, 0, 0, "POSITION", 0},
                              {MTL::VertexFormat::UChar4, 8, 0, "BLENDINDICES", 0},
                              {MTL::VertexFormat::UChar4Normalized, 12, 0, "BLENDWEIGHTS", 0},
                              {MTL::VertexFormat::UChar4Normalized, 16, 0, "COLOR", 0}};
    MTL::Buffer* const pxUnpack = Keep(m_pxDevice->newBuffer(256, 0));
    // The first three floats scale the unpacked position and the others stay zero, so corners at
    // +-1 become +-0.25.
    float const afUnpack[8] = {0.25f, 0.25f, 0.25f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    std::memcpy(pxUnpack->contents(), afUnpack, sizeof afUnpack);
    pxUnpack->addDebugMarker("Tolva_RUVO_SkinUnpackConstants", 0, sizeof afUnpack);
    // The block bound from byte 256: root rows at 64, bones from 112.
    MTL::Buffer* const pxBlocks = Keep(m_pxDevice->newBuffer(1024, 0));
    unsigned char* const pucBlock = static_cast<unsigned char*>(pxBlocks->contents()) + 256;
    // Each matrix is three rows of four floats with the translation in the last column, unlike the
    // frame matrix above, whose translation is its last row. One takes 48 bytes, so the root at 64
    // ends where bone 0 begins at 112, and bone 1 follows at 160.
    float const afRoot[12] = {1, 0, 0, 0, 0, 1, 0, 0.25f, 0, 0, 1, 0};
    float const afBone0[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    float const afBone1[12] = {1, 0, 0, 0.5f, 0, 1, 0, 0, 0, 0, 1, 0};
    std::memcpy(pucBlock + 64, afRoot, sizeof afRoot);
    std::memcpy(pucBlock + 112, afBone0, sizeof afBone0);
    std::memcpy(pucBlock + 160, afBone1, sizeof afBone1);
    pxBlocks->addDebugMarker("Tolva_RUVO_InstancedSkinBlocks", 0, 1024);

    struct Case
    {
        uint8_t ucBone;
        bool bBlock;
        char const* szListed;   // null: painted
    } const axCases[] = {{1, true, nullptr}, {1, false, "no instance block bound"}, {40, true, "a bone past its instance block"}};
    for (Case const& c : axCases)
    {
        std::vector<SkinVertex> axQuad;
        for (auto const& [x, y] : {std::pair{-1, -1}, {1, -1}, {-1, 1}, {1, -1}, {1, 1}, {-1, 1}})
            axQuad.push_back({{int16_t(x * 32767), int16_t(y * 32767), 0, 32767}, {c.ucBone, 0, 0, 0}, {255, 0, 0, 0}, 0xFFFFFFFFu});
        MTL::Buffer* const pxVertices = Keep(m_pxDevice->newBuffer(axQuad.size() * sizeof(SkinVertex), 0));
        std::memcpy(pxVertices->contents(), axQuad.data(), axQuad.size() * sizeof(SkinVertex));
        MTL::CommandBuffer* const pxCommands = Buffer();
        MTL::RenderCommandEncoder* const pxPass = Pass(pxCommands);
        pxPass->setRenderPipelineState(Pipeline(xSkin));
        pxPass->setVertexBuffer(pxVertices, 0, 0);
        pxPass->setVertexBuffer(pxUnpack, 0, 3);
        if (c.bBlock)
            pxPass->setVertexBuffer(pxBlocks, 256, 2);
        pxPass->drawPrimitives(MTL::PrimitiveType::Triangle, 0, 6, 1, 0);
        pxPass->endEncoding();
        pxCommands->commit();
        MTL::FrameView const xView = MTL::StandIn_ViewFrame({pxCommands});
        ASSERT_EQ(xView.axPictures.size(), 1u);
        MTL::FrameView::Picture const& rxPicture = xView.axPictures[0];
        // Clip (0.25 .. 0.75, 0 .. 0.5) is pixels 640 .. 896 by 192 .. 384.
        EXPECT_EQ(rxPicture.Pixel(768, 288), c.szListed ? 0xFF000000u : 0xFFFFFFFFu) << c.ucBone;
        // Each point shows a step left out. Without the bone the quad would cover columns 384 to
        // 639 and paint (600, 288); without the root it would cover rows 288 to 479 and paint
        // (768, 400). With neither it would be centred on the screen and paint (512, 384).
        EXPECT_EQ(rxPicture.Pixel(600, 288), 0xFF000000u);
        EXPECT_EQ(rxPicture.Pixel(768, 400), 0xFF000000u);
        EXPECT_EQ(rxPicture.Pixel(512, 384), 0xFF000000u);
        if (c.szListed)
        {
            EXPECT_NE(xView.aszList.back().find(c.szListed), std::string::npos) << xView.aszList.back();
        }
    }
}

// The sky's one triangle from the vertex index covers what lies on the far
// plane, coloured from the constants marked as the sky's: with flat Perez
// rows every direction takes the zenith values, here D65 white at Y 0.5
// (mid grey). A pipeline that adds to its target is listed, not painted.
TEST_F(MTL_FrameViewTest, TheSkyFillsTheFarPlaneFromItsMarkedConstantsAndAddedLightIsListed)
{
    float afSky[60] = {};
    // The diagonal of a 4 x 4 matrix lies at indices 0, 5, 10 and 15.
    for (int i = 0; i < 4; ++i)
        afSky[5 * i] = 1.0f;   // the identity for the inverse view-projection
    afSky[52] = 0.3127f;       // zenith x, y and Y
    afSky[53] = 0.3290f;
    afSky[54] = 0.5f;
    afSky[57] = 1.0f;          // the sun straight up
    // The sky pipeline has no vertex layouts or attributes. Its three corners have to come from
    // the vertex index, so no vertex data describes them.
    MTL::RenderPipelineDescriptor xSky;
    xSky.vertexFunction = m_pxFunction;
    MTL::RenderPipelineDescriptor xAdd = m_xPipeline;
    xAdd.colorAttachments[0].blendingEnabled = true;
    // A destination factor of One keeps the old colour and adds to it. The draw that uses this
    // pipeline is a white rectangle over the whole screen, so painting it by mistake would change
    // every point checked below.
    xAdd.colorAttachments[0].destinationRGBBlendFactor = MTL::BlendFactor::One;
    MTL::DepthStencilDescriptor xLess, xFarPlane;
    xLess.depthCompareFunction = MTL::CompareFunction::Less;
    xLess.depthWriteEnabled = true;
    // The sky lies at depth 1, the same value the plane was cleared to. LessEqual lets it pass
    // where nothing was drawn, while Less would reject it everywhere. The red rectangle at 0.5 is
    // nearer and stays.
    xFarPlane.depthCompareFunction = MTL::CompareFunction::LessEqual;
    std::vector<Vertex> axRed, axWhite;
    AddRect(axRed, {100, 100, 200, 200, 0xFFFF0000u});
    AddRect(axWhite, {0, 0, 1024, 768, 0xFFFFFFFFu});
    // The second pass over the loop has the same bytes under another marker name, so the sky's
    // triangle must then be left unpainted and the background stay black.
    for (char const* szMarker : {"Tolva_ProceduralSky_Constants", "SomethingElse"})
    {
        MTL::Buffer* const pxConstants = Keep(m_pxDevice->newBuffer(1024, 0));
        std::memcpy(static_cast<unsigned char*>(pxConstants->contents()) + 256, afSky, sizeof(afSky));
        pxConstants->addDebugMarker(szMarker, 256, sizeof(afSky));
        MTL::CommandBuffer* const pxCommands = Buffer();
        MTL::RenderCommandEncoder* const pxPass = Pass(pxCommands, true);
        pxPass->setRenderPipelineState(Pipeline(m_xPipeline));
        pxPass->setDepthStencilState(Keep(m_pxDevice->newDepthStencilState(xLess)));
        pxPass->setVertexBuffer(Vertices(axRed), 0, 0);
        pxPass->drawPrimitives(MTL::PrimitiveType::Triangle, 0, axRed.size(), 1, 0);
        pxPass->setRenderPipelineState(Pipeline(xSky));
        pxPass->setDepthStencilState(Keep(m_pxDevice->newDepthStencilState(xFarPlane)));
        pxPass->setFragmentBuffer(pxConstants, 256, 0);
        pxPass->drawPrimitives(MTL::PrimitiveType::Triangle, 0, 3, 1, 0);
        pxPass->setRenderPipelineState(Pipeline(xAdd));
        pxPass->setVertexBuffer(Vertices(axWhite), 0, 0);
        pxPass->drawPrimitives(MTL::PrimitiveType::Triangle, 0, axWhite.size(), 1, 0);
        pxPass->endEncoding();
        pxCommands->commit();
        MTL::FrameView const xView = MTL::StandIn_ViewFrame({pxCommands});
        bool const bSky = szMarker[0] == 'T';
        MTL::FrameView::Picture const& xPicture = xView.axPictures[0];
        EXPECT_EQ(xPicture.Pixel(200, 200), 0xFFFF0000u) << szMarker;   // nearer than the sky
        uint32_t const uGrey = xPicture.Pixel(600, 500);
        if (bSky)
        {
            // Y 0.5 is half of full scale, 127.5 of 255, and D65 has no tint, so each channel
            // lands near 128. The tolerance of 2 allows for rounding in the conversion from xyY.
            for (int iShift : {16, 8, 0})
                EXPECT_NEAR(static_cast<int>(uGrey >> iShift & 0xFF), 128, 2) << std::hex << uGrey;
        }
        else
            EXPECT_EQ(uGrey, 0xFF000000u) << std::hex << uGrey;
        // Opposite corners look in different directions, and equal pixels show that the flat rows
        // give a uniform sky. Under the other marker both are simply the clear colour.
        EXPECT_EQ(xPicture.Pixel(0, 0), xPicture.Pixel(1023, 767)) << szMarker;
        EXPECT_EQ(xView.uPaintedDraws, bSky ? 2u : 1u) << szMarker;
        ASSERT_GE(xView.aszList.size(), 3u);
        // The list follows the order of the draws, so the additive draw is on the last line and
        // the sky's on the one before it.
        EXPECT_NE(xView.aszList.back().find("adds to the target"), std::string::npos) << xView.aszList.back();
        EXPECT_EQ(xView.aszList[xView.aszList.size() - 2].find("painted the sky") != std::string::npos, bSky)
            << xView.aszList[xView.aszList.size() - 2];
    }
}

// Colour is COLOR times texture 0 sampled at TEXCOORD; the texture's bytes
// arrive by a buffer-to-texture copy carried out at commit.
TEST_F(MTL_FrameViewTest, TexturedDrawsMultiplyColourByTheCopiedTexels)
{
    MTL::TextureDescriptor xDesc;
    xDesc.width = 2;
    xDesc.height = 1;
    xDesc.pixelFormat = MTL::PixelFormat::BGRA8Unorm;
    std::vector<unsigned char> aucTexels(8, 0);
    // The texture uses this test's own vector as its memory, so the bytes can be read directly to
    // see when the copy takes place.
    MTL::Texture* const pxTexture = Keep(new MTL::Texture(xDesc, nullptr, aucTexels.data(), 0));
    // B, G, R, A: left texel orange, right texel full blue.
    unsigned char const aucUpload[8] = {0x00, 0x80, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xFF};
    MTL::Buffer* const pxUpload = Keep(m_pxDevice->newBuffer(8, 0));
    std::memcpy(pxUpload->contents(), aucUpload, 8);

    std::vector<Vertex> axVertices;
    AddRect(axVertices, {0, 0, 1024, 768, 0xFFFFFFFFu});
    AddRect(axVertices, {0, 400, 1024, 368, 0xFF808080u});   // the lower part at half colour
    MTL::CommandBuffer* const pxCommands = Buffer();
    MTL::BlitCommandEncoder* const pxBlit = pxCommands->blitCommandEncoder();
    // The arguments are source offset 0, 8 bytes a row and 8 an image, a size of 2 x 1 x 1, then
    // slice 0, level 0 and the default origin. Two texels of four bytes fill the one row exactly.
    pxBlit->copyFromBuffer(pxUpload, 0, 8, 8, {2, 1, 1}, pxTexture, 0, 0, {});
    pxBlit->endEncoding();
    MTL::RenderCommandEncoder* const pxPass = Pass(pxCommands);
    pxPass->setRenderPipelineState(Pipeline(m_xPipeline));
    pxPass->setFragmentTexture(pxTexture, 0);
    pxPass->setVertexBuffer(Vertices(axVertices), 0, 0);
    pxPass->drawPrimitives(MTL::PrimitiveType::Triangle, 0, axVertices.size(), 1, 0);
    pxPass->endEncoding();
    // Byte 2 is the red channel of the left texel. It has to stay 0 while the copy is merely
    // encoded and become 0xFF at commit; a copy made during encoding would fail here.
    EXPECT_EQ(aucTexels[2], 0u);   // recorded, not yet carried out
    pxCommands->commit();
    EXPECT_EQ(aucTexels[2], 0xFFu);
    MTL::FrameView const xView = MTL::StandIn_ViewFrame({pxCommands});
    MTL::FrameView::Picture const& x = xView.axPictures[0];
    // Column 100 falls at u 0.10 in the left texel and column 900 at u 0.88 in the right one.
    // White leaves the texel as it is, while the lower rectangle multiplies blue by 0x80 / 0xFF,
    // so 0xFF becomes 0x80 at (900, 700).
    EXPECT_EQ(x.Pixel(100, 100), 0xFFFF8000u);
    EXPECT_EQ(x.Pixel(900, 100), 0xFF0000FFu);
    EXPECT_EQ(x.Pixel(900, 700), 0xFF000080u);
    EXPECT_NE(xView.aszList.front().find("commit"), std::string::npos);
    bool bCopyListed = false;
    for (std::string const& szLine : xView.aszList)
        bCopyListed |= szLine.find("copy buffer to texture") != std::string::npos;
    EXPECT_TRUE(bCopyListed);
}

// A view of a level or slice samples that level or slice of the memory it
// shows.
TEST_F(MTL_FrameViewTest, TextureViewsSampleTheLevelAndSliceTheyShow)
{
    MTL::TextureDescriptor xDesc = MTL_TestSupport::ArrayTexture(4, 2, 2, 2);
    xDesc.pixelFormat = MTL::PixelFormat::RGBA8Unorm;
    // Two slices, each with 4 x 2 texels in level 0 and 2 x 1 in level 1 at four bytes a texel: 32
    // + 8 = 40 bytes a slice, 80 in all.
    std::vector<unsigned char> aucTexels(2 * (32 + 8));
    MTL::Texture* const pxTexture = Keep(new MTL::Texture(xDesc, nullptr, aucTexels.data(), 0));
    // Each slice: level 0 (4 x 2) then level 1 (2 x 1); every texel of a
    // level one colour, slice 1's level 1 green on the left, blue on the right.
    auto const Fill = [&](uint64_t uSlice, uint64_t uLevel, uint32_t uLeft, uint32_t uRight) {
        unsigned char* const puc = aucTexels.data() + pxTexture->StandIn_LevelOffset(uSlice, uLevel);
        uint64_t const uWidth = 4 >> uLevel, uHeight = 2 >> uLevel;
        for (uint64_t y = 0; y < uHeight; ++y)
            for (uint64_t x = 0; x < uWidth; ++x)
            {
                uint32_t const u = x < uWidth / 2 ? uLeft : uRight;
                unsigned char const aucRGBA[4] = {static_cast<unsigned char>(u >> 16), static_cast<unsigned char>(u >> 8),
                                                  static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 24)};
                std::memcpy(puc + (y * uWidth + x) * 4, aucRGBA, 4);
            }
    };
    Fill(0, 0, 0xFFFF0000u, 0xFFFF0000u);
    Fill(0, 1, 0xFF808080u, 0xFF808080u);
    Fill(1, 0, 0xFFFFFF00u, 0xFFFFFF00u);
    Fill(1, 1, 0xFF00FF00u, 0xFF0000FFu);
    struct Case
    {
        uint64_t uLevel, uSlice;
        uint32_t uLeft, uRight;
    } const axCases[] = {
        {0, 0, 0xFFFF0000u, 0xFFFF0000u},
        {1, 0, 0xFF808080u, 0xFF808080u},
        {0, 1, 0xFFFFFF00u, 0xFFFFFF00u},
        {1, 1, 0xFF00FF00u, 0xFF0000FFu},
    };
    std::vector<Vertex> axVertices;
    AddRect(axVertices, {0, 0, 1024, 768, 0xFFFFFFFFu});
    for (Case const& c : axCases)
    {
        MTL::Texture* const pxView =
            Keep(pxTexture->newTextureView(xDesc.pixelFormat, MTL::TextureType::Type2D, c.uLevel, 1, c.uSlice, 1));
        MTL::CommandBuffer* const pxCommands = Buffer();
        MTL::RenderCommandEncoder* const pxPass = Pass(pxCommands);
        pxPass->setRenderPipelineState(Pipeline(m_xPipeline));
        pxPass->setFragmentTexture(pxView, 0);
        pxPass->setVertexBuffer(Vertices(axVertices), 0, 0);
        pxPass->drawPrimitives(MTL::PrimitiveType::Triangle, 0, 6, 1, 0);
        pxPass->endEncoding();
        pxCommands->commit();
        MTL::FrameView const xView = MTL::StandIn_ViewFrame({pxCommands});
        EXPECT_EQ(xView.axPictures[0].Pixel(100, 400), c.uLeft) << c.uLevel << " " << c.uSlice;
        EXPECT_EQ(xView.axPictures[0].Pixel(900, 400), c.uRight) << c.uLevel << " " << c.uSlice;
    }
}

// A full-screen pass (one triangle from the vertex index) that samples a
// painted target at slot 0 paints a copy of it over its viewport; with the
// tone-mapping apply pass's constants bound the copy goes through their
// curve: the log-average luminance brought to the key (0.18 here), mapped
// with the white point (white squared 1: 0.18 stays 0.18), the hue kept,
// and stored sRGB-encoded into an sRGB target. A texture over the same
// memory as the painted target shows its picture.
TEST_F(MTL_FrameViewTest, FullScreenPassesCopyOrToneMapThePaintedTargetTheySample)
{
    // Element 8 is the key, 0.18, and element 9 the white point squared, 1. With that white point
    // the curve L * (1 + L / 1) / (1 + L) gives back L, so the expected colours follow from the
    // key alone.
    float afToneMap[10] = {0.0f, 0.0f, 1.0f, 1.0f, 0, 0, 0, 0, 0.18f, 1.0f};
    struct Case
    {
        char const* szName;
        uint32_t uSource;              // 0xAARRGGBB over the whole source
        char const* szMarker;          // on the bound constants
        MTL::PixelFormat eTarget;
        // An even grey source is its own average, so it lands on the key: 0.18 * 255 = 45.9, or
        // 0x2E. Encoded as sRGB, 0.18 becomes about 0.461, or 0x76. The orange 0xC08040 has a
        // luminance near 0.537 and is scaled by 0.18 / 0.537 = 0.335, which gives 0x40, 0x2B and
        // 0x15, still in the ratio 3 : 2 : 1.
        uint32_t uExpected;            // 0xRRGGBB
    } const axCases[] = {
        {"copy", 0xFF808080u, "SomethingElse", MTL::PixelFormat::RGBA8Unorm, 0x808080u},
        {"grey into linear", 0xFF808080u, "Tolva_ToneMapping_ApplyConstants", MTL::PixelFormat::RGBA8Unorm, 0x2E2E2Eu},
        {"grey into sRGB", 0xFF808080u, "Tolva_ToneMapping_ApplyConstants", MTL::PixelFormat::RGBA8Unorm_sRGB, 0x767676u},
        {"orange keeps its hue", 0xFFC08040u, "Tolva_ToneMapping_ApplyConstants", MTL::PixelFormat::RGBA8Unorm, 0x402B15u},
    };
    MTL::RenderPipelineDescriptor xFullScreen;
    xFullScreen.vertexFunction = m_pxFunction;
    for (Case const& c : axCases)
    {
        // The source: a target with memory, sampled through another texture
        // over that memory (as a heap's aliases are).
        MTL::TextureDescriptor xDesc;
        xDesc.width = kuWidth;
        xDesc.height = kuHeight;
        xDesc.pixelFormat = MTL::PixelFormat::BGRA8Unorm;
        std::vector<unsigned char> aucMemory(size_t{kuWidth} * kuHeight * 4);
        MTL::Texture* const pxPainted = Keep(new MTL::Texture(xDesc, nullptr, aucMemory.data(), 0));
        pxPainted->setLabel("screen");
        // The alias has another format and is another object, so the view has to match the painted
        // target by its memory and not by its pointer.
        xDesc.pixelFormat = MTL::PixelFormat::BGRA8Unorm_sRGB;
        MTL::Texture* const pxAlias = Keep(new MTL::Texture(xDesc, nullptr, aucMemory.data(), 0));
        xDesc.width = kuWidth / 2;
        xDesc.height = kuHeight / 2;
        xDesc.pixelFormat = c.eTarget;
        MTL::Texture* const pxCopy = Keep(m_pxDevice->newTexture(xDesc));
        MTL::Buffer* const pxConstants = Keep(m_pxDevice->newBuffer(512, 0));
        std::memcpy(pxConstants->contents(), afToneMap, sizeof afToneMap);
        // Marked from 0, the offset the constants are bound at. In the "copy" case the same bytes
        // under another name must not be taken for tone-mapping constants.
        pxConstants->addDebugMarker(c.szMarker, 0, 512);

        std::vector<Vertex> axSource;
        AddRect(axSource, {0, 0, 1024, 768, c.uSource});
        MTL::CommandBuffer* const pxCommands = Buffer();
        MTL::RenderPassDescriptor xPaint;
        xPaint.colorAttachments[0].texture = pxPainted;
        MTL::RenderCommandEncoder* pxPass = pxCommands->renderCommandEncoder(xPaint);
        pxPass->setRenderPipelineState(Pipeline(m_xPipeline));
        pxPass->setVertexBuffer(Vertices(axSource), 0, 0);
        pxPass->drawPrimitives(MTL::PrimitiveType::Triangle, 0, axSource.size(), 1, 0);
        pxPass->endEncoding();
        MTL::RenderPassDescriptor xPass;
        xPass.colorAttachments[0].texture = pxCopy;
        pxPass = pxCommands->renderCommandEncoder(xPass);
        // This pipeline has no attributes and no vertex buffer is bound in this pass, which leaves
        // three vertex indices to describe a triangle covering the viewport.
        pxPass->setRenderPipelineState(Pipeline(xFullScreen));
        pxPass->setFragmentTexture(pxAlias, 0);
        pxPass->setFragmentBuffer(pxConstants, 0, 0);
        pxPass->drawPrimitives(MTL::PrimitiveType::Triangle, 0, 3, 1, 0);
        pxPass->endEncoding();
        pxCommands->commit();
        MTL::FrameView const xView = MTL::StandIn_ViewFrame({pxCommands});
        // The frame paints two targets, so the copy is looked up by its texture and not by its
        // place among the pictures.
        MTL::FrameView::Picture const* const pxPicture = xView.Find(pxCopy);
        ASSERT_NE(pxPicture, nullptr) << c.szName;
        // The two corners and a point next to the middle show that the triangle reaches the whole
        // half-size target of 512 x 384, the 196608 pixels named in the list line below.
        for (auto [x, y] : {std::pair{0u, 0u}, std::pair{255u, 191u}, std::pair{511u, 383u}})
        {
            uint32_t const uPixel = pxPicture->Pixel(x, y);
            for (int iShift : {16, 8, 0})
                EXPECT_NEAR(static_cast<int>(uPixel >> iShift & 0xFF), static_cast<int>(c.uExpected >> iShift & 0xFF), 1)
                    << c.szName << " at " << x << ", " << y << ": " << std::hex << uPixel;
        }
        EXPECT_EQ(xView.uPaintedDraws, 2u) << c.szName;
        bool const bToneMapped = c.szMarker[0] == 'T';
        EXPECT_NE(xView.aszList.back().find(bToneMapped ? "painted the tone-mapped image of \"screen\" over 196608 pixels"
                                                        : "painted a copy of \"screen\" over 196608 pixels"),
                  std::string::npos)
            << xView.aszList.back();
    }
}

// The full-screen effects' passes paint from the picture at slot 0: the
// colour correction looks each colour up in the 3D table at slot 2 (here
// 2 x 2 x 2 texels inverting every channel, blended between them) and
// blends by its constant; without the table it is a plain copy. The radial
// blur sums its weighted taps (here half the pixel itself and half the
// pixel a quarter of the width to its right, over white then black halves).
TEST_F(MTL_FrameViewTest, FullScreenEffectsGradeThroughTheirTableAndSumTheirTaps)
{
    // A matrix for row vectors whose last row is the translation: u = 0.5 * x + 0.5, so clip x
    // from -1 to 1 becomes u from 0 to 1.
    float const afPlain[16] = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1, 0, 0.5f, 0.5f, 0, 1};
    float afTaps[64] = {};
    for (int k = 0; k < 4; ++k)
        std::memcpy(afTaps + 16 * k, afPlain, sizeof afPlain);
    // Index 16 + 12 is the x translation of the second matrix, so that tap reads a quarter of the
    // width further right. The third and fourth taps keep the plain matrix and have weight 0.
    afTaps[16 + 12] += 0.25f;
    float const afWeights[4] = {0.5f, 0.5f, 0.0f, 0.0f};
    // The table: blue-green-red-alpha texels, red along the width.
    std::vector<unsigned char> aucTable(2 * 2 * 2 * 4);
    for (unsigned uB = 0; uB < 2; ++uB)
        for (unsigned uG = 0; uG < 2; ++uG)
            for (unsigned uR = 0; uR < 2; ++uR)
            {
                // Red changes fastest, then green, then blue, matching a 3D texture's width,
                // height and depth. The bytes go in the order B, G, R, A, so puc[0] depends on uB
                // and puc[2] on uR; exchanging them would invert the wrong channels.
                unsigned char* const puc = &aucTable[((uB * 2 + uG) * 2 + uR) * 4];
                puc[0] = uB ? 0 : 255;
                puc[1] = uG ? 0 : 255;
                puc[2] = uR ? 0 : 255;
                puc[3] = 255;
            }
    MTL::TextureDescriptor xTableDesc;
    xTableDesc.textureType = MTL::TextureType::Type3D;
    xTableDesc.width = xTableDesc.height = xTableDesc.depth = 2;
    xTableDesc.pixelFormat = MTL::PixelFormat::BGRA8Unorm;
    MTL::Texture* const pxTable = Keep(new MTL::Texture(xTableDesc, nullptr, aucTable.data(), 0));
    struct Case
    {
        char const* szName;
        bool bGrade;            // else the blur
        float fBlend;
        bool bTable;
        uint32_t auExpected[3]; // 0xRRGGBB at u = 0.1, 0.3 and 0.8
        char const* szListed;
    } const axCases[] = {
        {"full grade", true, 1.0f, true, {0x7FBFDFu, 0x7FBFDFu, 0x7FBFDFu}, "the colour-corrected image of"},
        {"blended grade", true, 0.25f, true, {0x806050u, 0x806050u, 0x806050u}, "the colour-corrected image of"},
        {"no table", true, 1.0f, false, {0x804020u, 0x804020u, 0x804020u}, "a copy of"},
        {"blur", false, 0.0f, false, {0xFFFFFFu, 0x808080u, 0x000000u}, "the radially blurred image of"},
    };
    MTL::RenderPipelineDescriptor xFullScreen;
    xFullScreen.vertexFunction = m_pxFunction;
    for (Case const& c : axCases)
    {
        MTL::TextureDescriptor xDesc;
        xDesc.width = kuWidth;
        xDesc.height = kuHeight;
        xDesc.pixelFormat = MTL::PixelFormat::BGRA8Unorm;
        MTL::Texture* const pxPainted = Keep(m_pxDevice->newTexture(xDesc));
        pxPainted->setLabel("screen");
        xDesc.width = kuWidth / 2;
        xDesc.height = kuHeight / 2;
        MTL::Texture* const pxOut = Keep(m_pxDevice->newTexture(xDesc));
        MTL::Buffer* const pxConstants = Keep(m_pxDevice->newBuffer(512, 0));
        if (c.bGrade)
        {
            // The blend amount is the first float of the block; the marker covers 16 bytes, so the
            // rest of that range belongs to the constants too.
            std::memcpy(pxConstants->contents(), &c.fBlend, sizeof c.fBlend);
            pxConstants->addDebugMarker("Tolva_FSFX_ColourCorrectionConstants", 0, 16);
        }
        else
        {
            std::memcpy(pxConstants->contents(), afWeights, sizeof afWeights);
            pxConstants->addDebugMarker("Tolva_FSFX_RadialBlurWeights", 0, 16);
            // The 64 floats take 256 bytes and fill the buffer from 256 to its end at 512. They
            // have a marker of their own because the vertex stage gets them through another
            // binding than the weights.
            std::memcpy(static_cast<char*>(pxConstants->contents()) + 256, afTaps, sizeof afTaps);
            pxConstants->addDebugMarker("Tolva_FSFX_RadialBlurTaps", 256, sizeof afTaps);
        }
        std::vector<Vertex> axSource;
        if (c.bGrade)
            AddRect(axSource, {0, 0, 1024, 768, 0xFF804020u});
        else
        {
            AddRect(axSource, {0, 0, 512, 768, 0xFFFFFFFFu});
            // This rectangle runs on to x 1536; the part past column 1023 falls outside the
            // target, which leaves the right half black.
            AddRect(axSource, {512, 0, 1024, 768, 0xFF000000u});
        }
        MTL::CommandBuffer* const pxCommands = Buffer();
        MTL::RenderPassDescriptor xPaint;
        xPaint.colorAttachments[0].texture = pxPainted;
        MTL::RenderCommandEncoder* pxPass = pxCommands->renderCommandEncoder(xPaint);
        pxPass->setRenderPipelineState(Pipeline(m_xPipeline));
        pxPass->setVertexBuffer(Vertices(axSource), 0, 0);
        pxPass->drawPrimitives(MTL::PrimitiveType::Triangle, 0, axSource.size(), 1, 0);
        pxPass->endEncoding();
        MTL::RenderPassDescriptor xPass;
        xPass.colorAttachments[0].texture = pxOut;
        pxPass = pxCommands->renderCommandEncoder(xPass);
        pxPass->setRenderPipelineState(Pipeline(xFullScreen));
        pxPass->setFragmentTexture(pxPainted, 0);
        // The same picture is bound at slot 1 as well, so in the "no table" case slot 2 is the one
        // missing, and the pass has to fall back to a plain copy.
        pxPass->setFragmentTexture(pxPainted, 1);
        if (c.bTable)
            pxPass->setFragmentTexture(pxTable, 2);
        pxPass->setFragmentBuffer(pxConstants, 0, 0);
        // Offset 256 is where the blur's tap matrices start, while the fragment stage above gets
        // the weights at 0. For the grading cases no marker covers this range.
        pxPass->setVertexBuffer(pxConstants, 256, 1);
        pxPass->drawPrimitives(MTL::PrimitiveType::Triangle, 0, 3, 1, 0);
        pxPass->endEncoding();
        pxCommands->commit();
        MTL::FrameView const xView = MTL::StandIn_ViewFrame({pxCommands});
        MTL::FrameView::Picture const* const pxPicture = xView.Find(pxOut);
        ASSERT_NE(pxPicture, nullptr) << c.szName;
        for (int i = 0; i < 3; ++i)
        {
            // The positions are columns 51, 153 and 409 of a picture 512 wide.
            uint32_t const uX = static_cast<uint32_t>((i == 0 ? 0.1 : i == 1 ? 0.3 : 0.8) * (kuWidth / 2));
            uint32_t const uPixel = pxPicture->Pixel(uX, 100);
            for (int iShift : {16, 8, 0})
                EXPECT_NEAR(static_cast<int>(uPixel >> iShift & 0xFF), static_cast<int>(c.auExpected[i] >> iShift & 0xFF), 1)
                    << c.szName << " at " << uX << ": " << std::hex << uPixel;
        }
        EXPECT_NE(xView.aszList.back().find(std::string("painted ") + c.szListed + " \"screen\" over 196608 pixels"),
                  std::string::npos)
            << xView.aszList.back();
    }
}

// Work of another framework that tells what it scales (an upscaler) paints
// its written texture as the read rectangle enlarged; work that tells
// nothing is listed.
TEST_F(MTL_FrameViewTest, ExternalWorkThatTellsItsTexturesPaintsTheScaledPicture)
{
    MTL::TextureDescriptor xDesc;
    xDesc.width = kuWidth;
    xDesc.height = kuHeight;
    xDesc.pixelFormat = MTL::PixelFormat::RGBA8Unorm;
    MTL::Texture* const pxOutput = Keep(m_pxDevice->newTexture(xDesc));
    pxOutput->setLabel("enlarged");
    MTL::CommandBuffer* const pxSource = DrawRects(TestCardPanels());
    MTL::CommandBuffer* const pxCommands = Buffer();
    // Describes the work for the view: the texture read, the size of the rectangle taken from it
    // and the texture written. The origin stays at its default and the output is 1024 x 768, so
    // the top left 512 x 384 pixels appear at twice their size.
    MTL::StandIn_ExternalCopy xCopy;
    xCopy.pxReads = m_pxTarget;
    xCopy.pxWrites = pxOutput;
    xCopy.uReadWidth = kuWidth / 2;
    xCopy.uReadHeight = kuHeight / 2;
    // The callback does nothing, so the enlarged picture can come from xCopy alone.
    ASSERT_TRUE(pxCommands->StandIn_EncodeExternal([] {}, "test scaler", xCopy));
    ASSERT_TRUE(pxCommands->StandIn_EncodeExternal([] {}, "untold work"));
    pxCommands->commit();
    // The buffer that paints the source has to stand before the one that scales it, because the
    // buffers are worked through in this order.
    MTL::FrameView const xView = MTL::StandIn_ViewFrame({pxSource, pxCommands});
    MTL::FrameView::Picture const* const pxPicture = xView.Find(pxOutput);
    ASSERT_NE(pxPicture, nullptr);
    // The top left quarter twice the size: the red panel's middle (450, 257)
    // lies at (900, 514), the grey field's corner (40, 40) at (80, 80).
    EXPECT_EQ(pxPicture->Pixel(900, 514), 0xFFFF0000u);
    EXPECT_EQ(pxPicture->Pixel(80, 80), 0xFF7F7F7Fu);
    // Comes from source pixel (10, 10), outside the grey field that starts at 35.
    EXPECT_EQ(pxPicture->Pixel(20, 20), 0xFF000000u);
    ASSERT_GE(xView.aszList.size(), 2u);
    EXPECT_NE(xView.aszList[xView.aszList.size() - 2].find(
                  "work of another framework: painted \"screen\" 512x384 scaled into \"enlarged\" 1024x768"),
              std::string::npos)
        << xView.aszList[xView.aszList.size() - 2];
    EXPECT_NE(xView.aszList.back().find("work of another framework: listed, not painted"), std::string::npos)
        << xView.aszList.back();
}

// What the view cannot paint is listed with the reason and leaves the
// picture as it was.
TEST_F(MTL_FrameViewTest, ListsWithTheReasonWhatItDoesNotPaint)
{
    std::vector<Vertex> axQuad;
    AddRect(axQuad, {0, 0, 1024, 768, 0xFFFFFFFFu});
    std::vector<Vertex> axBehind = axQuad;
    // Vertex 1 is a corner of the first triangle alone, since the second triangle has a copy of
    // that corner. The whole draw is still expected to be left out, not half of it painted.
    axBehind[1].afPosition[3] = 0.0f;   // a vertex at w = 0
    MTL::RenderPipelineDescriptor xNoPosition = m_xPipeline;
    xNoPosition.vertexAttributes.erase(xNoPosition.vertexAttributes.begin());
    MTL::RenderPipelineDescriptor xHalfPosition = m_xPipeline;
    xHalfPosition.vertexAttributes[0].format = MTL::VertexFormat::UInt1010102Normalized;
    MTL::Buffer* const pxIndices = Keep(m_pxDevice->newBuffer(64, 0));
    std::memset(pxIndices->contents(), 0, 64);
    // The first triangle then reads vertices 0, 6 and 0, and the quad has vertices 0 to 5. The
    // index itself lies inside its buffer, so the vertex fetch is what has to be checked.
    static_cast<uint16_t*>(pxIndices->contents())[1] = 6;   // one past the quad's vertices

    enum class Draw { Plain, Indexed16, Indexed32, Lines, ComputePass };
    struct Case
    {
        char const* szName;
        MTL::RenderPipelineDescriptor const* pxPipeline;
        std::vector<Vertex> const* paxVertices;
        uint64_t uCount;
        // Chooses how the draw is issued. The 32-bit case points at the same index buffer, where
        // its 6 indices would take 24 of the 64 bytes, so the index type is the reason expected
        // and not a short buffer.
        Draw eDraw;
        char const* szReason;
    } const axCases[] = {
        {"no position", &xNoPosition, &axQuad, 6, Draw::Plain, "no POSITION attribute"},
        {"unread format", &xHalfPosition, &axQuad, 6, Draw::Plain, "format the view does not read"},
        {"no vertex buffer", &m_xPipeline, nullptr, 3, Draw::Plain, "no vertex buffer bound"},
        {"past the buffer", &m_xPipeline, &axQuad, 7, Draw::Plain, "past its buffer"},
        {"w = 0", &m_xPipeline, &axBehind, 6, Draw::Plain, "w <= 0"},
        {"32-bit indices", &m_xPipeline, &axQuad, 6, Draw::Indexed32, "32-bit indices"},
        {"index past the vertices", &m_xPipeline, &axQuad, 3, Draw::Indexed16, "a vertex past its buffer"},
        {"lines", &m_xPipeline, &axQuad, 6, Draw::Lines, "not triangles"},
        {"compute", &m_xPipeline, &axQuad, 6, Draw::ComputePass, "compute pass"},
    };
    for (Case const& c : axCases)
    {
        MTL::CommandBuffer* const pxCommands = Buffer();
        // The dispatch comes before the render pass because one encoder has to end before the next
        // begins. This case issues no draw in the pass, so the cleared picture is still made and
        // can be checked like the others.
        if (c.eDraw == Draw::ComputePass)
        {
            MTL::ComputeCommandEncoder* const pxCompute = pxCommands->computeCommandEncoder();
            pxCompute->dispatchThreads({8, 8, 1}, {8, 8, 1});
            pxCompute->endEncoding();
        }
        MTL::RenderCommandEncoder* const pxPass = Pass(pxCommands);
        pxPass->setRenderPipelineState(Pipeline(*c.pxPipeline));
        if (c.paxVertices)
            pxPass->setVertexBuffer(Vertices(*c.paxVertices), 0, 0);
        if (c.eDraw == Draw::Plain || c.eDraw == Draw::Lines)
            pxPass->drawPrimitives(c.eDraw == Draw::Lines ? MTL::PrimitiveType::Line : MTL::PrimitiveType::Triangle,
                                   0, c.uCount, 1, 0);
        else if (c.eDraw != Draw::ComputePass)
            pxPass->drawIndexedPrimitives(MTL::PrimitiveType::Triangle, c.uCount,
                                          c.eDraw == Draw::Indexed32 ? MTL::IndexType::UInt32 : MTL::IndexType::UInt16,
                                          pxIndices, 0, 1, 0, 0);
        pxPass->endEncoding();
        pxCommands->commit();
        MTL::FrameView const xView = MTL::StandIn_ViewFrame({pxCommands});
        bool bListed = false;
        for (std::string const& szLine : xView.aszList)
            bListed |= szLine.find(c.szReason) != std::string::npos;
        EXPECT_TRUE(bListed) << c.szName;
        // Counts painted draws alone. The picture exists even so, because the pass's clear is
        // enough to make one.
        EXPECT_EQ(xView.uPaintedDraws, 0u) << c.szName;
        ASSERT_EQ(xView.axPictures.size(), 1u) << c.szName;
        EXPECT_EQ(xView.axPictures[0].Pixel(512, 384), 0xFF000000u) << c.szName;
    }
}

// The pictures are PNG files a reader that is not ours decodes to the same
// pixels: libpng's, and ffmpeg's when it is installed.
TEST_F(MTL_FrameViewTest, WrittenPicturesReadBackThroughIndependentDecoders)
{
    // The test card on the drawable, one red rectangle on a second target.
    MTL::CommandBuffer* const pxCard = DrawRects(TestCardPanels());
    MTL::TextureDescriptor xSmall;
    xSmall.width = 64;
    xSmall.height = 32;
    xSmall.usage = MTL::TextureUsageRenderTarget;
    MTL::Texture* const pxOther = Keep(m_pxDevice->newTexture(xSmall));
    MTL::CommandBuffer* const pxOtherCommands = Buffer();
    MTL::RenderPassDescriptor xPass;
    xPass.colorAttachments[0].texture = pxOther;
    xPass.colorAttachments[0].loadAction = MTL::LoadAction::Clear;
    // Half alpha shows that the files keep the alpha channel: 0.5 * 255 rounds to 0x80, which
    // gives the 0x8000FF00 expected further down. This pass has no draw, so the card's is the one
    // draw counted in the text file.
    xPass.colorAttachments[0].clearColor = {0.0, 1.0, 0.0, 0.5};
    pxOtherCommands->renderCommandEncoder(xPass)->endEncoding();
    auto* const pxDrawable = Keep(new CA::MetalDrawable(m_pxTarget));
    MTL::CommandBuffer* const pxPresent = Buffer();
    pxPresent->presentDrawable(pxDrawable);
    pxOtherCommands->commit();
    pxPresent->commit();

    // The drawable's picture is not the first one painted here, yet it is expected under the plain
    // name while the other target gets "-1". The name thus follows the presented texture and not
    // the order of painting.
    MTL::FrameView const xView = MTL::StandIn_ViewFrame({pxOtherCommands, pxCard, pxPresent});
    ASSERT_EQ(xView.axPictures.size(), 2u);
    ASSERT_NE(xView.Drawable(), nullptr);
    EXPECT_EQ(xView.Drawable()->pxTexture, m_pxTarget);
    std::string const szPath = (m_xDir / "frame").string();
    ASSERT_TRUE(MTL::StandIn_WriteFrame(xView, szPath));

    struct Case
    {
        std::string szFile;
        MTL::FrameView::Picture const* pxPicture;
    } const axCases[] = {{szPath + ".png", xView.Drawable()}, {szPath + "-1.png", xView.Find(pxOther)}};
    // The shell returns 0 when it finds the program. Without it the comparison through libpng
    // still runs, and the loop skips its second half.
    bool const bFfmpeg = std::system("command -v ffmpeg >/dev/null 2>&1") == 0;
    for (Case const& c : axCases)
    {
        ASSERT_NE(c.pxPicture, nullptr) << c.szFile;
        png_image xImage;
        // libpng's simplified reader wants the struct zeroed and its version set before the first
        // call. That call fills in width and height; the format is chosen after it and before the
        // size is computed, because PNG_IMAGE_SIZE depends on all three.
        std::memset(&xImage, 0, sizeof(xImage));
        xImage.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_file(&xImage, c.szFile.c_str())) << c.szFile;
        EXPECT_EQ(xImage.width, c.pxPicture->uWidth);
        EXPECT_EQ(xImage.height, c.pxPicture->uHeight);
        xImage.format = PNG_FORMAT_RGBA;
        std::vector<uint8_t> aucRead(PNG_IMAGE_SIZE(xImage));
        ASSERT_TRUE(png_image_finish_read(&xImage, nullptr, aucRead.data(), 0, nullptr)) << c.szFile;
        // The comparison covers every byte of tightly packed RGBA rows, so a swapped channel, a
        // padded row or a flipped picture would show.
        EXPECT_TRUE(aucRead == c.pxPicture->aucRGBA) << c.szFile;
        if (!bFfmpeg)
            continue;
        std::string const szRaw = c.szFile + ".rgba";
        // -nostdin keeps ffmpeg from reading the test's own input, and -y lets it replace an
        // existing file without asking.
        std::string const szDecode =
            "ffmpeg -v error -nostdin -i " + c.szFile + " -f rawvideo -pix_fmt rgba -y " + szRaw;
        ASSERT_EQ(std::system(szDecode.c_str()), 0) << szDecode;
        std::ifstream xRaw(szRaw, std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        std::vector<uint8_t> const aucDecoded((std::istreambuf_iterator<char>(xRaw)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(aucDecoded == c.pxPicture->aucRGBA) << c.szFile;
    }
    // Spot checks on what libpng read: the card's red and blue panels.
    EXPECT_EQ(xView.Drawable()->Pixel(400, 200), 0xFFFF0000u);
    EXPECT_EQ(xView.Drawable()->Pixel(780, 200), 0xFF0000FFu);
    EXPECT_EQ(xView.Find(pxOther)->Pixel(3, 3), 0x8000FF00u);
    std::ifstream xList(szPath + ".txt");
    std::string const szList((std::istreambuf_iterator<char>(xList)), std::istreambuf_iterator<char>());
    EXPECT_NE(szList.find("1 draws painted"), std::string::npos) << szList;
    EXPECT_NE(szList.find("present drawable"), std::string::npos) << szList;
    // A folder that does not exist is reported, not a crash.
    unsigned const uErrors = MTL::StandIn_ErrorCount();
    EXPECT_FALSE(MTL::StandIn_WriteFrame(xView, (m_xDir / "none" / "f").string()));
    EXPECT_GT(MTL::StandIn_ErrorCount(), uErrors);
    EXPECT_NE(MTL::StandIn_LastError().find("could not write"), std::string::npos);
}

// While capturing, every committed buffer is kept in commit order until
// taken; buffers committed before or after are not.
TEST_F(MTL_FrameViewTest, TheQueueKeepsTheBuffersCommittedWhileCapturing)
{
    MTL::CommandBuffer* const pxBefore = Buffer();
    pxBefore->commit();
    MTL::CommandQueue::StandIn_KeepCommitted(true);
    MTL::CommandBuffer* const pxFirst = Buffer();
    MTL::CommandBuffer* const pxSecond = Buffer();
    // Committed in the opposite order to their creation, so the checks below can tell commit order
    // from creation order.
    pxSecond->commit();
    pxFirst->commit();
    // Switching capture off stops further buffers from being kept but leaves those already held,
    // which are taken afterwards.
    MTL::CommandQueue::StandIn_KeepCommitted(false);
    MTL::CommandBuffer* const pxAfter = Buffer();
    pxAfter->commit();
    std::vector<MTL::CommandBuffer*> const apxKept = MTL::CommandQueue::StandIn_TakeKept();
    ASSERT_EQ(apxKept.size(), 2u);
    EXPECT_EQ(apxKept[0], pxSecond);
    EXPECT_EQ(apxKept[1], pxFirst);
    EXPECT_LT(apxKept[0]->StandIn_CommitIndex(), apxKept[1]->StandIn_CommitIndex());
    EXPECT_EQ(pxFirst->retainCount(), 2);   // ours and the capture's
    // Taking hands the capture's references to the caller, who has to release each of them. The
    // test's own references are released through Keep in TearDown.
    for (MTL::CommandBuffer* px : apxKept)
        px->release();
    // The first take emptied the list, so a second one must not give out the same buffers again.
    EXPECT_TRUE(MTL::CommandQueue::StandIn_TakeKept().empty());
}

// Markers name buffer ranges; a new one replaces those it overlaps, and a
// range outside the buffer is refused.
TEST_F(MTL_FrameViewTest, DebugMarkersReplaceOverlapsAndStayInsideTheBuffer)
{
    MTL::Buffer* const pxBuffer = Keep(m_pxDevice->newBuffer(1024, 0));
    pxBuffer->addDebugMarker("a", 0, 256);
    pxBuffer->addDebugMarker("b", 256, 256);
    // Covers bytes 128 to 383, half of "a" and half of "b". Both are dropped whole and not
    // trimmed, so bytes 0 to 127 and 384 to 511 have no marker afterwards.
    pxBuffer->addDebugMarker("c", 128, 256);   // overlaps both
    // Ends exactly at byte 1024, the buffer's size, which is still allowed.
    pxBuffer->addDebugMarker("d", 768, 256);
    ASSERT_EQ(pxBuffer->StandIn_DebugMarkers().size(), 2u);
    EXPECT_EQ(pxBuffer->StandIn_DebugMarkers()[0].name, "c");
    EXPECT_EQ(pxBuffer->StandIn_DebugMarkers()[1].name, "d");
    struct Case
    {
        uint64_t uLocation, uLength;
    } const axBad[] = {{0, 0}, {1024, 1}, {1000, 25}, {~uint64_t{0}, 2}, {1, ~uint64_t{0}}};
    for (Case const& c : axBad)
        EXPECT_TRUE(Reports([&] { pxBuffer->addDebugMarker("x", c.uLocation, c.uLength); }, "debug marker"))
            << c.uLocation << " " << c.uLength;
    // A refused marker must leave the list as it was; {1, ~0} would otherwise have replaced both
    // entries.
    EXPECT_EQ(pxBuffer->StandIn_DebugMarkers().size(), 2u);
}
}  // namespace MTL_FrameView_Test
