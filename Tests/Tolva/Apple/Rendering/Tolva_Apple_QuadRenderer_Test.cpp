// The quad renderer on the stand-in device: what a flush records into the
// render orders' command buffers (draws per run, pipelines, the stream kept
// at vertex buffer 0, the brightness quad), and the menus' target at order 3.
#include "Tolva/Independent/RUVO/Renderers/Quad/Tolva_RUVO_QuadRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "StandIn/AVFoundation/AV_Asset.h"
#include "StandIn/Metal/MTL_CommandBuffer.h"
#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"
#include "Tolva/Apple/FMV/Tolva_Apple_FMV.h"
#include "Tolva/Apple/MTL/mtl_Texture.h"
#include "Tolva/Independent/FMV/Tolva_VideoToTexture.h"
#include "Tolva/Independent/FMV/Tolva_VideoToTexture_System.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Resource_Texture.h"
#include "Tests/Tolva/Apple/MTL/mtl_TestSupport.h"
#include "Tolva/Apple/MTL/mtl_GlobalMemoryPool.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_MemoryManager.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_Pipeline.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_PipelineManager.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_Overlay_Quad.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"

namespace Tolva_Apple_QuadRenderer_Test
{
using QR = Tolva_RUVO_QuadRenderer;
using MTL::CommandKind;

// SetUp registers these by hash, and Pipeline() finds them again by the same hash, so a test can
// compare a recorded pipeline pointer with a name. A test that expects another pipeline must add
// its name here.
char const* const kaszPipelines[] = {"QuadPipe_NN", "QuadPipe_NBNormal", "QuadPipe_TN", "QuadPipe_NN_RC",
                                     "QuadPipe_BRIGHTNESS_HACK"};

// Keeps a frame open for the length of a test: SetUp ends with BeginFrame and TearDown closes it.
// Tests queue quads, then call Submitted to end the quad frame and read what was recorded.
class Tolva_Apple_QuadRendererTest : public mtl_TestSupport::FrameFixture
{
protected:
    static constexpr unsigned int kuGroup = 77;
    void SetUp() override
    {
        FrameFixture::SetUp();
        mtl::MemoryPoolAllocator& xIndependent =
            m_pxDevice->GetGlobalMemoryPool()->GetPool(mtl::AllocationType::ViewportIndependentRenderTarget);
        // The pool is emptied before its size changes to 16 << 20 = 16,777,216, and all this comes
        // before the memory manager is initialised on the device.
        xIndependent.freeAll();
        xIndependent.resize(uint64_t{16} << 20);
        xIndependent.reset();
        ASSERT_TRUE(Tolva_RUVO::GetMemoryMgr()->Initialise(m_pxDevice.get()));
        InstallSamplerStates();
        Tolva_RUVO_PipelineManager::Initialise();
        for (char const* szName : kaszPipelines)
            ASSERT_TRUE(AddTestPipeline(Tolva_GetHashID(szName)));
        Tolva_Viewport::Test_SetSize(64, 32);
        QR::Test_Reset();
        QR::Initialise();
        BeginFrame();
    }
    void TearDown() override
    {
        // A test that called Submitted has already ended the quad frame, so this is often the
        // second call. It is here for a test that stopped at an earlier ASSERT with quads still
        // queued.
        QR::EndFrame();
        EndFrame();
        QR::Shutdown();
        QR::Test_Reset();
        // The menu target goes while the pipeline and memory managers are still up, and the static
        // flag is cleared so that the next test does not start out rendering menus to texture.
        Tolva_GUIMenu_System::Platform_ShutdownGUIRenderToTexture();
        Tolva_GUIMenu_System::s_bRenderingToTexture = false;
        Tolva_RUVO_PipelineManager::Shutdown();
        Tolva_Viewport::Test_Reset();
        m_pxDevice->HandleOutOfMemory();
        Tolva_RUVO::GetMemoryMgr()->ForceFreeQueuedDeletes();
        Tolva_RUVO::GetMemoryMgr()->Shutdown();
        FrameFixture::TearDown();
    }
    static mtl::Pipeline* Pipeline(char const* szName) { return Tolva_RUVO::GetPipeline(Tolva_GetHashID(szName), 0); }
    static Tolva_Overlay_Quad Quad(int iTexture, int iMode, bool bBrightness = false)
    {
        Tolva_Overlay_Quad xQuad{};
        xQuad.SetRectXY(0, 0, 32, 16);
        xQuad.SetRectUV(0, 0, 1, 1);
        xQuad.m_iTextureIndex = iTexture;
        xQuad.m_iTranslucencyMode = iMode;
        xQuad.m_bBrightness = bBrightness;
        return xQuad;
    }
    // The buffers submitted at an order after the end of the quad frame.
    std::vector<mtl::CommandBuffer*> Submitted(uint32_t uOrder)
    {
        // Ending the quad frame is what gets the last queued quads recorded: the tests don't flush
        // after their last Render, so the bucket must be read after this call.
        QR::EndFrame();
        return m_pxInterface->GetBucket(uOrder);
    }
    // One indexed draw together with the state in force when it was recorded. The pointers serve
    // for comparison and own nothing.
    struct Draw
    {
        void const* pxPipeline;
        void const* pxVertexBuffer0;
        uint64_t uIndexCount;
        uint64_t uBaseVertex;
    };
    // Every indexed draw with the pipeline and vertex buffer 0 bound at it.
    static std::vector<Draw> Draws(mtl::CommandBuffer const& rxBuffer)
    {
        // Replays the commands in order, carrying the last pipeline and stream forward, because a
        // draw command does not name them itself. For a buffer binding b is the slot, and slots
        // other than 0 are skipped so that constants don't pass for the quad stream. For a draw b
        // is the index count and f the base vertex.
        std::vector<Draw> axDraws;
        void const* pxPipeline = nullptr;
        void const* pxStream = nullptr;
        for (MTL::Command const& rx : rxBuffer.GetMTLCommandBuffer()->StandIn_Commands())
        {
            if (rx.eKind == CommandKind::SetPipeline)
                pxPipeline = rx.p0;
            else if (rx.eKind == CommandKind::SetVertexBuffer && rx.b == 0)
                pxStream = rx.p0;
            else if (rx.eKind == CommandKind::DrawIndexed)
                axDraws.push_back({pxPipeline, pxStream, rx.b, rx.f});
        }
        return axDraws;
    }
};

TEST_F(Tolva_Apple_QuadRendererTest, AFlushRecordsOneDrawPerRunWithTheStreamKeptAtVertexBufferZero)
{
    unsigned const uDeviceErrors = MTL::StandIn_ErrorCount(); // the process's count so far
    QR::Flush();   // nothing yet: no command buffer
    // Quads 0 and 1 share texture and mode and merge into one draw of 2 x 6 = 12 indices. The next
    // draw then starts after their 2 x 4 vertices, at base vertex 8, and the last two at 12 and
    // 16. The two mode 1 quads are not joined across the quad between them, since that would
    // change the drawing order.
    for (Tolva_Overlay_Quad const& rxQuad : {Quad(-1, 0), Quad(-1, 0), Quad(-1, 1), Quad(6000, 6), Quad(-1, 1)})
        ASSERT_TRUE(QR::Render(rxQuad));
    std::vector<mtl::CommandBuffer*> const apxBuffers = Submitted(QR::kuInitialRenderOrder);
    ASSERT_EQ(apxBuffers.size(), 1u);
    std::vector<Draw> const axDraws = Draws(*apxBuffers[0]);
    ASSERT_EQ(axDraws.size(), 4u);
    struct Expect
    {
        char const* szPipeline;
        uint64_t uIndexCount;
        uint64_t uBaseVertex;
    };
    // An unloaded texture index and an unknown mode draw untextured, unblended.
    Expect const axExpect[] = {{"QuadPipe_NN", 12, 0}, {"QuadPipe_NBNormal", 6, 8}, {"QuadPipe_NN", 6, 12},
                               {"QuadPipe_NBNormal", 6, 16}};
    for (size_t u = 0; u < 4; ++u)
    {
        EXPECT_EQ(axDraws[u].pxPipeline, Pipeline(axExpect[u].szPipeline)->m_pxRenderPipelineState) << u;
        EXPECT_EQ(axDraws[u].uIndexCount, axExpect[u].uIndexCount) << u;
        EXPECT_EQ(axDraws[u].uBaseVertex, axExpect[u].uBaseVertex) << u;
        // The empty constant block binds past the stream: every draw reads the quads.
        EXPECT_NE(axDraws[u].pxVertexBuffer0, nullptr) << u;
        // Comparing with the first draw shows that one stream serves the whole buffer and that the
        // draws differ by base vertex alone.
        EXPECT_EQ(axDraws[u].pxVertexBuffer0, axDraws[0].pxVertexBuffer0) << u;
    }
    EXPECT_EQ(MTL::StandIn_ErrorCount(), uDeviceErrors);
}

TEST_F(Tolva_Apple_QuadRendererTest, ABrightnessQuadIsDrawnAloneWithItsPipeline)
{
    // A loaded texture (the brightness pipeline is for textured quads).
    int const iTexture = Tolva_Texture_Management::AddTextureWithResetGroup("quads.dds", kuGroup);
    ASSERT_GE(iTexture, 0);
    // Without this the index would count as unloaded and the quads would draw untextured, as index
    // 6000 does in the test above.
    Tolva_Texture_Management::SetLoaded(iTexture, 1);
    // The three quads agree in texture and mode, so the brightness flag alone must split them into
    // three draws.
    for (Tolva_Overlay_Quad const& rxQuad : {Quad(iTexture, 0), Quad(iTexture, 0, true), Quad(iTexture, 0)})
        ASSERT_TRUE(QR::Render(rxQuad));
    std::vector<mtl::CommandBuffer*> const apxBuffers = Submitted(QR::kuInitialRenderOrder);
    // The group is reset after Submitted, so the texture is still there when the quads are
    // recorded, and before the checks below, where a failing ASSERT would leave the test and skip
    // it.
    Tolva_Texture_Management::Reset(static_cast<int>(kuGroup));
    ASSERT_EQ(apxBuffers.size(), 1u);
    std::vector<Draw> const axDraws = Draws(*apxBuffers[0]);
    ASSERT_EQ(axDraws.size(), 3u);
    EXPECT_EQ(axDraws[0].pxPipeline, Pipeline("QuadPipe_TN")->m_pxRenderPipelineState);
    EXPECT_EQ(axDraws[1].pxPipeline, Pipeline("QuadPipe_BRIGHTNESS_HACK")->m_pxRenderPipelineState);
    EXPECT_EQ(axDraws[1].uIndexCount, 6u);
    EXPECT_EQ(axDraws[2].pxPipeline, Pipeline("QuadPipe_TN")->m_pxRenderPipelineState);
}

TEST_F(Tolva_Apple_QuadRendererTest, AllBatchRecordsUsedStillDrawsEveryQuad)
{
    uint32_t const uQuads = QR::kuMaxBatches + 3;
    // Modes 0 and 1 alternate, so no quad can join its neighbour's run and each needs a batch
    // record of its own. The last three find the kuMaxBatches records used up.
    for (uint32_t u = 0; u < uQuads; ++u)
        ASSERT_TRUE(QR::Render(Quad(-1, static_cast<int>(u % 2))));
    std::vector<mtl::CommandBuffer*> const apxBuffers = Submitted(QR::kuInitialRenderOrder);
    ASSERT_EQ(apxBuffers.size(), 1u);
    std::vector<Draw> const axDraws = Draws(*apxBuffers[0]);
    ASSERT_EQ(axDraws.size(), uQuads);
    // Quad u starts at vertex 4u even past the batch limit, so running out of records must not
    // restart the stream at 0 or drop a quad. All the draws still land in the one buffer checked
    // above.
    for (uint32_t u = 0; u < uQuads; ++u)
        EXPECT_EQ(axDraws[u].uBaseVertex, 4u * u) << u;
}

TEST_F(Tolva_Apple_QuadRendererTest, AMenuRenderedToTextureDrawsIntoTheMenuTargetAtOrderThree)
{
    Tolva_GUIMenu_System::Platform_InitGUIRenderToTexture();
    ASSERT_TRUE(Tolva_GUIMenu_System::HasGUIRenderTarget());
    // Not to texture: only a flush; the order stays.
    Tolva_GUIMenu_System::Platform_BeginRender();
    EXPECT_EQ(QR::GetCurrentOrder(), QR::kuInitialRenderOrder);
    Tolva_GUIMenu_System::Platform_EndRender();

    // The flag is what makes BeginRender switch to the menu order and target; EndRender must put
    // the initial order back, or later quads would end up in the menu's bucket.
    Tolva_GUIMenu_System::s_bRenderingToTexture = true;
    Tolva_GUIMenu_System::Platform_BeginRender();
    EXPECT_EQ(QR::GetCurrentOrder(), QR::kuGUIRenderOrder);
    ASSERT_TRUE(QR::Render(Quad(-1, 0)));
    Tolva_GUIMenu_System::Platform_EndRender();
    EXPECT_EQ(QR::GetCurrentOrder(), QR::kuInitialRenderOrder);

    std::vector<mtl::CommandBuffer*> const apxBuffers = Submitted(QR::kuGUIRenderOrder);
    ASSERT_EQ(apxBuffers.size(), 2u);   // the clear, then the page's quads
    // Finds the first render pass command, whose a is an index into the recorded passes, and
    // returns that pass's first colour target, or null if the buffer has no pass.
    auto const fnPassTarget = [](mtl::CommandBuffer const& rxBuffer) -> MTL::Texture const* {
        MTL::CommandBuffer const* const pxMTL = rxBuffer.GetMTLCommandBuffer();
        for (MTL::Command const& rx : pxMTL->StandIn_Commands())
            if (rx.eKind == CommandKind::RenderPass)
                return pxMTL->StandIn_Passes()[rx.a].colorAttachments[0].texture;
        return nullptr;
    };
    MTL::Texture const* const pxTarget = fnPassTarget(*apxBuffers[0]);
    ASSERT_NE(pxTarget, nullptr);
    // The viewport was set to 64 x 32 in SetUp, so a width of 1280 shows that the menu target does
    // not follow it.
    EXPECT_EQ(pxTarget->width(), 1280u);
    EXPECT_EQ(fnPassTarget(*apxBuffers[1]), pxTarget);
    EXPECT_EQ(Draws(*apxBuffers[1]).size(), 1u);
    // The earlier begin and end without the flag must not have left a buffer at the initial order
    // either.
    EXPECT_TRUE(m_pxInterface->GetBucket(QR::kuInitialRenderOrder).empty());
}

// The video texture index (-3) binds the playing full-screen movie's latest
// frame once one has been copied.
TEST_F(Tolva_Apple_QuadRendererTest, TheVideoIndexBindsTheFullScreenMoviesFrame)
{
    Tolva_TestContentRoots xRoots;
    std::string const szMovie = AV::StandIn_WriteMovieFile(1.0, 8, 4);
    // The file must be in place before Open, which is given the bare name "QuadMovie" without
    // folder or extension.
    xRoots.WriteBundleFile("fmv/QuadMovie.mp4", std::vector<unsigned char>(szMovie.begin(), szMovie.end()));
    Tolva_VideoToTexture_System::Initialise();
    Tolva_VideoToTexture* pxVideo = new Tolva_VideoToTexture();
    pxVideo->m_bFollowGameTime = false;
    ASSERT_TRUE(pxVideo->Open("QuadMovie", -1, 0));
    pxVideo->Play();
    // Opening finishes over several updates, so the system is updated until the state changes;
    // Play was already requested before that.
    while (pxVideo->m_iState == Tolva_VideoToTexture::STATE_OPENING)
    {
        Tolva_VideoToTexture_System::Update();
        std::this_thread::yield();
    }
    Tolva_VideoToTexture_System::Update();   // plays: frame 0 goes to the work thread
    // The frame is copied on another thread. Rendering before the queue is empty could find no
    // frame to bind, and the test would then depend on timing.
    while (pxVideo->GetQueuedWorkCount() != 0)
        std::this_thread::yield();
    Tolva_VideoToTexture_System::Render();   // the frame becomes index -3's; the quad is drawn
    Tolva_RUVO_Resource_Texture const* const pxFrame = GetFullScreenFrameTextureObjC();
    ASSERT_NE(pxFrame, nullptr);
    MTL::Texture const* const pxFrameTexture = pxFrame->GetDeviceTexture()->GetCurrentEntry().m_pxTexture;
    std::vector<mtl::CommandBuffer*> const apxBuffers = Submitted(QR::kuInitialRenderOrder);
    ASSERT_EQ(apxBuffers.size(), 1u);
    std::vector<void const*> apBound;
    // The pass may bind other textures too, so all fragment bindings are gathered and the movie's
    // frame has only to be among them.
    for (MTL::Command const& rx : apxBuffers[0]->GetMTLCommandBuffer()->StandIn_Commands())
        if (rx.eKind == CommandKind::SetFragmentTexture)
            apBound.push_back(rx.p0);
    EXPECT_NE(std::find(apBound.begin(), apBound.end(), static_cast<void const*>(pxFrameTexture)), apBound.end());
    // The video is destroyed before its system shuts down and is not used afterwards; the shared
    // full-screen frame must go with it, so the getter returns null again.
    pxVideo->Destroy(true);
    EXPECT_EQ(GetFullScreenFrameTextureObjC(), nullptr);
    Tolva_VideoToTexture_System::Shutdown();
}
}  // namespace Tolva_Apple_QuadRenderer_Test
