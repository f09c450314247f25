// The geometry-buffer pass on the stand-in device: its children, made and
// ended each frame in their fixed order, handed to the environment and decal
// passes only while the pass records; the clear; the rotation of its three
// command buffers and its place in the frame's order.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "StandIn/Metal/MTL_CommandBufferObject.h"
#include "StandIn/Metal/MTL_FrameView.h"
#include "Tests/Tolva/Apple/MTL/Tolva_RUVO_Graphics_TestSupport.h"
#include "Tests/Tolva/Apple/Rendering/Tolva_RUVO_DeferredShading_TestSupport.h"
#include "Tolva/Apple/Decals/Tolva_RUVO_DecalPassHooks.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_RenderTarget.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_TargetSetup.h"
#include "Tolva/Apple/Rendering/Tolva_RUVO_DeferredShading.h"
#include "Tolva/Independent/Instance/Tolva_Instance_System.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_Environment_Renderer.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/Rendering/Tolva_DeferredShading.h"

namespace Tolva_RUVO_DeferredShading_Test
{
using DS = Tolva_RUVO_DeferredShading;

// The graphics set-up's geometry buffer (64 x 32) on a device of its own,
// with the pass's list.
class Tolva_RUVO_DeferredShadingTest : public Tolva_RUVO_Graphics_TestSupport::GraphicsFixture
{
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        ASSERT_NE(nullptr, Tolva_RUVO_Graphics::GetMRTTargets().GetTargetSetup().m_apxColour[0]);
        Tolva_DeferredShading::Initialise();
        Tolva_CommandConsole_TestSupport::ClearStore();
    }
    void TearDown() override
    {
        Tolva_DeferredShading::Shutdown();
        Tolva_Instance_System::SetUseFoliagePrepass(true); // the platform's setting
        GraphicsFixture::TearDown();
    }
    static MTL::CommandBuffer* Device(mtl::CommandBuffer* pxBuffer) { return pxBuffer->GetMTLCommandBuffer(); }
};

TEST_F(Tolva_RUVO_DeferredShadingTest, EmptyChildrenAreMadeInOrderEndedAndSubmittedAtOrderEleven)
{
    EXPECT_EQ(nullptr, DS::GetChild(DS::kScopePrepass));
    Tolva_DeferredShading::BeginGBufferPass();
    ASSERT_TRUE(DS::IsRecording());
    mtl::CommandBuffer* const pxBuffer = DS::GetGBufferContext();
    std::set<MTL::RenderCommandEncoder*> xEncoders;
    for (uint32_t u = 0; u < DS::kChildCount; ++u)
    {
        mtl::ChildCommandBuffer* const pxChild = DS::GetChild(static_cast<DS::Child>(u));
        ASSERT_NE(nullptr, pxChild) << u;
        EXPECT_EQ(pxBuffer, pxChild->GetParent()) << u;
        EXPECT_NE(nullptr, pxChild->GetEncoder()) << u;
        xEncoders.insert(pxChild->GetEncoder());
    }
    EXPECT_EQ(size_t{DS::kChildCount}, xEncoders.size());
    // The two instance children differ only by their number.
    EXPECT_STREQ("GBuffer Instances Normal 1", DS::GetChildName(DS::kInstancesNormal1));
    EXPECT_STREQ("GBuffer Instances Normal 2", DS::GetChildName(DS::kInstancesNormal2));
    EXPECT_STREQ("TBDR Obscurance Fields", DS::GetChildName(DS::kObscuranceFields));
    EXPECT_EQ(nullptr, DS::GetChildName(DS::kChildCount));
    EXPECT_TRUE(Tolva_RUVO::GetInterface()->GetBucket(DS::kuRenderOrder).empty());

    Tolva_DeferredShading::EndGBufferPass();
    EXPECT_FALSE(DS::IsRecording());
    EXPECT_EQ(nullptr, DS::GetChild(DS::kScopePrepass));
    ASSERT_EQ(1u, Tolva_RUVO::GetInterface()->GetBucket(DS::kuRenderOrder).size());
    EXPECT_EQ(pxBuffer, Tolva_RUVO::GetInterface()->GetBucket(DS::kuRenderOrder)[0]);
    // One parallel pass; each of its 20 children ended, with nothing drawn;
    // then the pass itself ended.
    MTL::CommandBuffer const* const pxDevice = Device(pxBuffer);
    ASSERT_EQ(1u, pxDevice->StandIn_Passes().size());
    EXPECT_EQ(std::vector<size_t>(DS::kChildCount + 1, 0),
              Tolva_RUVO_DeferredShading_TestSupport::DrawsPerChild(pxDevice));
    MTL::FrameView const xView = MTL::StandIn_ViewFrame({Device(pxBuffer)});
    EXPECT_EQ(0u, xView.uPaintedDraws + xView.uListedDraws);
    EXPECT_EQ(0u, CountLines(L"GBuffer"));
}

TEST_F(Tolva_RUVO_DeferredShadingTest, FoliagePrepassKeepsTheDepthTheGeometryBufferOtherwiseClears)
{
    struct Case
    {
        bool bFoliagePrepass;
        uint32_t uClearFlags;
    };
    for (Case const& rxCase : {Case{false, mtl::CommandBuffer::kuClearDepth | mtl::CommandBuffer::kuClearStencil},
                               Case{true, 0u}})
    {
        Tolva_Instance_System::SetUseFoliagePrepass(rxCase.bFoliagePrepass);
        Tolva_DeferredShading::BeginGBufferPass();
        mtl::CommandBuffer* const pxBuffer = DS::GetGBufferContext();
        ASSERT_NE(nullptr, pxBuffer);
        EXPECT_EQ(rxCase.uClearFlags, pxBuffer->GetPassClearFlags()) << rxCase.bFoliagePrepass;
        Tolva_DeferredShading::EndGBufferPass();
        // On the geometry buffer's targets, cleared (where they are) to opaque black.
        MTL::RenderPassDescriptor const& rxPass = Device(pxBuffer)->StandIn_Passes().at(0);
        EXPECT_EQ(Tolva_RUVO_Graphics::GetMRTTargets().GetTargetSetup().m_apxColour[0]->GetTexture(0),
                  rxPass.colorAttachments[0].texture);
        EXPECT_EQ(1.0, rxPass.colorAttachments[0].clearColor.alpha);
    }
}

TEST_F(Tolva_RUVO_DeferredShadingTest, ThreeBuffersRotateAndTheFourthFrameReusesTheFirst)
{
    std::vector<mtl::CommandBuffer*> apxBuffers;
    for (int i = 0; i < 4; ++i)
    {
        Tolva_DeferredShading::BeginGBufferPass();
        apxBuffers.push_back(DS::GetGBufferContext());
        Tolva_DeferredShading::EndGBufferPass();
    }
    EXPECT_EQ(3u, std::set<mtl::CommandBuffer*>(apxBuffers.begin(), apxBuffers.begin() + 3).size());
    EXPECT_EQ(apxBuffers[0], apxBuffers[3]);
    EXPECT_EQ(std::string(DS::kszListName) + "_0", apxBuffers[0]->GetName());
}

// The environment and decal passes find their children only while the pass
// records; a child kept past the pass's end records nothing into the frame.
TEST_F(Tolva_RUVO_DeferredShadingTest, ChildrenAreHandedOutOnlyWhileThePassRecords)
{
    Tolva_RUVO_EnvironmentLinks const& rxLinks = Tolva_RUVO_Environment_Renderer::GetLinks();
    auto Handed = [&] {
        return std::vector<mtl::ChildCommandBuffer*>{
            rxLinks.m_pxEnvironmentChild, rxLinks.m_pxEnvironmentDecalsChild,
            Tolva_RUVO_DecalPassHooks::s_pxDeferredDecalsChild, Tolva_RUVO_DecalPassHooks::s_pxOpaqueSkinDecalsChild};
    };
    std::vector<mtl::ChildCommandBuffer*> const apxNone(4, nullptr);
    EXPECT_EQ(apxNone, Handed());

    Tolva_DeferredShading::BeginGBufferPass();
    EXPECT_EQ((std::vector<mtl::ChildCommandBuffer*>{DS::GetChild(DS::kEnvironment),
                                                      DS::GetChild(DS::kEnvironmentDecals),
                                                      DS::GetChild(DS::kDeferredDecals),
                                                      DS::GetChild(DS::kOpaqueSkinDecals)}),
              Handed());
    mtl::ChildCommandBuffer* const pxKept = DS::GetChild(DS::kEnvironment);
    mtl::CommandBuffer* const pxBuffer = DS::GetGBufferContext();
    Tolva_DeferredShading::EndGBufferPass();
    EXPECT_EQ(apxNone, Handed());

    size_t const uBefore = Device(pxBuffer)->StandIn_CommandCount();
    pxKept->CmdDispatchTiles(4, 4);
    pxKept->CmdDraw(1);
    pxKept->EndChildEncoding();
    EXPECT_EQ(uBefore, Device(pxBuffer)->StandIn_CommandCount());
    // Ending a pass that is not open does nothing.
    Tolva_DeferredShading::EndGBufferPass();
    EXPECT_EQ(1u, Tolva_RUVO::GetInterface()->GetBucket(DS::kuRenderOrder).size());
}

// A second begin before the end keeps the open pass and its children.
TEST_F(Tolva_RUVO_DeferredShadingTest, BeginningAgainKeepsTheOpenPass)
{
    Tolva_DeferredShading::BeginGBufferPass();
    mtl::CommandBuffer* const pxBuffer = DS::GetGBufferContext();
    mtl::ChildCommandBuffer* const pxChild = DS::GetChild(DS::kSun);
    MTL::RenderCommandEncoder* const pxEncoder = pxChild->GetEncoder();
    Tolva_DeferredShading::BeginGBufferPass();
    EXPECT_EQ(1u, CountLines(L"GBuffer: pass begun again"));
    EXPECT_EQ(pxBuffer, DS::GetGBufferContext());
    EXPECT_EQ(pxEncoder, DS::GetChild(DS::kSun)->GetEncoder());
    Tolva_DeferredShading::EndGBufferPass();
    EXPECT_EQ(1u, Tolva_RUVO::GetInterface()->GetBucket(DS::kuRenderOrder).size());
}
}  // namespace Tolva_RUVO_DeferredShading_Test
