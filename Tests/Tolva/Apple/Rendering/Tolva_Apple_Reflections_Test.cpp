// Screen-space reflections on the device: the shared reflection targets
// (per-scale switch, water depth, environment entries) and the depth, trace,
// mip and copy passes with the constants they read.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "StandIn/Metal/MTL_CommandBufferObject.h"
#include "StandIn/Metal/MTL_RenderPassDescriptor.h"
#include "Tests/Tolva/Apple/MTL/Tolva_RUVO_Graphics_TestSupport.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_DepthStencilTarget.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_RenderTarget.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetRTV.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetSRV.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_Texture.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_PipelineManager.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_Environment_Renderer.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_DRS.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SharedReflectionsBuffers.h"
#include "Tolva/Independent/RUVO/Tolva_Reflections.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

namespace Tolva_Apple_Reflections_Test
{
using Buffers = Tolva_RUVO_SharedReflectionsBuffers;
using Reflections = Tolva_Reflections;

// Goes through the render target view of slice 0 at the given mip and gives null when there is no
// such view. The pointer owns nothing, and a Resize rebuilds the targets, so the tests fetch it
// anew instead of keeping it.
MTL::Texture* MipTexture(Tolva_RUVO_RenderTarget const& rxTarget, uint32_t uMip)
{
    std::shared_ptr<Tolva_RUVO_Resource_TargetRTV> const pxView = rxTarget.GetRTV(0, uMip);
    return pxView ? pxView->GetTexture(0) : nullptr;
}

// What one submitted command buffer did: the colour target of its pass,
// whether it cleared it, its draws and the textures it read.
struct Recorded
{
    // Stays null when the buffer has no pass or its pass has no colour target, as with the water
    // depth pass.
    MTL::Texture const* m_pxTarget = nullptr;
    MTL::Texture const* m_pxDepthTarget = nullptr;
    bool m_bCleared = false;
    size_t m_uDraws = 0;
    std::vector<void const*> m_apxRead;
};

// Reads the bucket of the frame in progress, one record per command buffer in submission order.
// The tests call it before Tolva_RUVO::EndFrame and pick passes out by position.
std::vector<Recorded> Submitted(uint32_t uOrder)
{
    std::vector<Recorded> axOut;
    for (mtl::CommandBuffer const* pxBuffer : Tolva_RUVO::GetInterface()->GetBucket(uOrder))
    {
        Recorded xRecord;
        MTL::CommandBuffer const* const pxMTL = pxBuffer->GetMTLCommandBuffer();
        if (!pxMTL->StandIn_Passes().empty())
        {
            // Only a buffer's first pass is recorded, and m_bCleared speaks of its colour
            // attachment, not of depth.
            MTL::RenderPassDescriptor const& rxPass = pxMTL->StandIn_Passes()[0];
            xRecord.m_pxTarget = rxPass.colorAttachments[0].texture;
            xRecord.m_pxDepthTarget = rxPass.depthAttachment.texture;
            xRecord.m_bCleared = rxPass.colorAttachments[0].loadAction == MTL::LoadAction::Clear;
        }
        for (MTL::Command const& rxCommand : pxMTL->StandIn_Commands())
        {
            // The comparison adds 1 or 0. It counts plain draws; indexed draws are another command
            // kind and are not included.
            xRecord.m_uDraws += rxCommand.eKind == MTL::CommandKind::Draw;
            // Null bindings are left out, so unbinding a texture does not count as a read.
            if (rxCommand.eKind == MTL::CommandKind::SetFragmentTexture && rxCommand.p0)
                xRecord.m_apxRead.push_back(rxCommand.p0);
        }
        axOut.push_back(xRecord);
    }
    return axOut;
}

// Since null is never stored, asking for a null texture gives false, and an expected read fails if
// the texture itself is missing.
bool Reads(Recorded const& rxRecord, MTL::Texture const* pxTexture)
{
    for (void const* p : rxRecord.m_apxRead)
        if (p == pxTexture)
            return true;
    return false;
}

// Brings up the reflections on top of the graphics fixture, with their switch on. The pipelines
// are registered before Platform_Initialise, and the reflection state is reset on both sides of a
// test, so the buffers-changed flag and the constants don't carry over.
class Tolva_Apple_ReflectionsTest : public Tolva_RUVO_Graphics_TestSupport::GraphicsFixture
{
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        Tolva_RUVO_PipelineManager::Initialise();
        for (uint32_t u = 0; u < Reflections::kuPipelineCount; ++u)
            ASSERT_TRUE(Tolva_RUVO_Graphics_TestSupport::RegisterTestPipeline(Reflections::GetPipelineHash(u)));
        ASSERT_TRUE(Tolva_RUVO_Graphics_TestSupport::RegisterTestPipeline(Buffers::GetWaterDepthPipelineHash()));
        Reflections::Test_Reset();
        Reflections::Platform_Initialise();
        Tolva_Render::SetSystemEnabled(Reflections::kuSSReflectionsSwitch, true);
    }
    void TearDown() override
    {
        Tolva_Render::SetSystemEnabled(Reflections::kuSSReflectionsSwitch, false);
        Reflections::Platform_Shutdown();
        Reflections::Test_Reset();
        Tolva_RUVO_PipelineManager::Shutdown();
        GraphicsFixture::TearDown();
        // The shared buffers are reset after the graphics fixture has gone down. The scale
        // settings follow because some tests add a scale, which would otherwise still be there for
        // the next one.
        Buffers::Test_Reset();
        Tolva_RUVO_DRS::Test_Reset();
    }
    // Largest geometry-buffer size; the reflection targets follow it.
    static void Resize(uint32_t uWidth, uint32_t uHeight)
    {
        // The size must be set before the reset, which rebuilds the targets from it. The
        // reflection targets get half of it: 64 x 32 here gives 32 x 16.
        Tolva_RUVO_Graphics::SetMaxMRTSize(uWidth, uHeight);
        Tolva_RUVO_Graphics::ResetBackBuffers();
    }
    static void BeginFrame() { Tolva_RUVO::GetInterface()->BeginFrame(); }
    static Tolva_RUVO_RenderTarget const& Target()
    {
        // A helper that returns a value cannot use ASSERT, so a missing target is recorded as a
        // failure and the previous frame buffer stands in, which keeps callers from dereferencing
        // null.
        Tolva_RUVO_RenderTarget const* const pxTarget = Buffers::GetReflectionBuffer();
        EXPECT_NE(nullptr, pxTarget);
        return pxTarget ? *pxTarget : Buffers::GetPreviousFrameBuffer();
    }
    static MTL::Texture* Previous() { return MipTexture(Buffers::GetPreviousFrameBuffer(), 0); }
};

TEST_F(Tolva_Apple_ReflectionsTest, MipPassesStopAtSixAndTheMapReportsAtMostFive)
{
    struct Case
    {
        uint32_t m_uWidth, m_uHeight;
        uint32_t m_uMips, m_uReported, m_uMipPasses;
    };
    // A 32 x 16 target halves through 32, 16, 8, 4, 2 and 1 in width, so it has 6 mips; 200 x 100
    // has 8. The reported count is capped at 5. Passes fill mips 1 to 5 at most, so the 8-mip
    // target gets 5 passes, not 7, and a single mip needs none.
    Case const axCases[] = {
        {2, 2, 1, 1, 0},        // 1 x 1: depth and trace only
        {64, 32, 6, 5, 5},      // 32 x 16
        {400, 200, 8, 5, 5},    // 200 x 100
    };
    for (Case const& c : axCases)
    {
        Resize(c.m_uWidth, c.m_uHeight);
        ASSERT_EQ(c.m_uMips, Buffers::GetNumMips()) << c.m_uWidth;
        std::shared_ptr<Tolva_RUVO_Resource_TargetSRV> pxMap;
        uint32_t uReported = 0;
        ASSERT_TRUE(Reflections::Platform_GetReflectionMap(pxMap, uReported));
        EXPECT_EQ(c.m_uReported, uReported) << c.m_uWidth;
        // The map handed out is the target's own view, not a copy, so a resize makes an earlier
        // one stale.
        EXPECT_EQ(Target().GetColourTexture(0), pxMap);

        BeginFrame();
        Reflections::Platform_Render();
        std::vector<Recorded> const axPasses = Submitted(Reflections::kuRenderOrder);
        // The clear of the previous frame (the targets are new), depth, trace, mips.
        ASSERT_EQ(3u + c.m_uMipPasses, axPasses.size()) << c.m_uWidth;
        EXPECT_EQ(MipTexture(Buffers::GetReflectionsDepthBuffer(), 0), axPasses[1].m_pxTarget);
        // Pass 0 is the clear, 1 the depth and 2 the trace, so the trace counts as mip 0 here and
        // mip k is at 2 + k. With 64 x 32 that runs from pass 2 to pass 7 of 8.
        for (uint32_t k = 0; k <= c.m_uMipPasses; ++k)
        {
            Recorded const& rxPass = axPasses[2 + k];
            EXPECT_EQ(MipTexture(Target(), k), rxPass.m_pxTarget) << c.m_uWidth << " mip " << k;
            EXPECT_EQ(1u, rxPass.m_uDraws) << c.m_uWidth << " mip " << k;
            if (k > 0)
            {
                // The source is a view of mip k - 1 alone, which keeps a pass from reading the mip
                // it is drawing into.
                EXPECT_TRUE(Reads(rxPass, Target().GetMipSRV(0, k - 1)->GetDeviceTexture()->GetCurrentEntry().m_pxTexture))
                    << c.m_uWidth << " mip " << k;
            }
            // Each pass divides by its own mip's size and reads the one before.
            Reflections::MipConstants const& rxMip = Reflections::GetMipConstants(k);
            // The first entry is the width and the last the reciprocal of the height: for the 32 x
            // 16 target, mip 0 holds 32 and 1/16 = 0.0625.
            EXPECT_FLOAT_EQ(static_cast<float>(Target().GetMipWidth(k)), rxMip.m_afSize[0]);
            EXPECT_FLOAT_EQ(1.0f / static_cast<float>(Target().GetMipHeight(k)), rxMip.m_afSize[3]);
            // The trace's source is full size, so for a 64-wide frame mip 0 has source width 64
            // and mip 1 has 32, the width of mip 0.
            float const fSourceWidth = k == 0 ? static_cast<float>(c.m_uWidth) : static_cast<float>(Target().GetMipWidth(k - 1));
            EXPECT_FLOAT_EQ(fSourceWidth, rxMip.m_afSource[0]) << c.m_uWidth << " mip " << k;
        }
        Tolva_RUVO::EndFrame(true);
    }
}

TEST_F(Tolva_Apple_ReflectionsTest, TheFirstTraceAfterARebuildStartsFromAClearedPreviousFrame)
{
    // Rebuilt by the graphics set-up, then switched to another scale: each
    // raises the flag, the next trace clears instead of copying the target
    // into itself, and the copy at the end of the frame lowers the flag.
    ASSERT_TRUE(Tolva_RUVO_DRS::Test_Settings().AddScale({0.5f, 0.5f}));
    for (int iStep = 0; iStep < 3; ++iStep)
    {
        if (iStep == 0)
            Resize(64, 32);
        else if (iStep == 2)
        {
            ASSERT_TRUE(Buffers::ChangeReflectionBufferForDRS(1));
        }
        SCOPED_TRACE(iStep);
        // Step 1 changes nothing and is the control: the flag lowered by step 0's copy must still
        // be down, and no clear may appear.
        bool const bChanged = iStep != 1;
        EXPECT_EQ(bChanged, Reflections::IsBuffersChanged());

        BeginFrame();
        Reflections::Platform_Render();
        std::vector<Recorded> const axPasses = Submitted(Reflections::kuRenderOrder);
        ASSERT_FALSE(axPasses.empty());
        size_t uClears = 0;
        for (Recorded const& rxPass : axPasses)
        {
            // No pass may draw into the previous frame while reading it; a clear is recognised as
            // a pass on that target that draws nothing.
            EXPECT_FALSE(rxPass.m_pxTarget == Previous() && Reads(rxPass, Previous()));
            uClears += rxPass.m_pxTarget == Previous() && rxPass.m_bCleared && rxPass.m_uDraws == 0;
        }
        // The extra clear also moves the trace along: it is pass 2 after a change (clear, depth,
        // trace) and pass 1 otherwise (depth, trace).
        EXPECT_EQ(bChanged ? 1u : 0u, uClears);
        // The trace reads the previous frame.
        EXPECT_TRUE(Reads(axPasses[bChanged ? 2 : 1], Previous()));

        // The copy takes the lit HDR image into the previous frame, and so has to come after the
        // trace that still reads the old contents.
        Reflections::CopyFrameBuffer();
        std::vector<Recorded> const axCopies = Submitted(Reflections::kuCopyRenderOrder);
        ASSERT_EQ(1u, axCopies.size());
        EXPECT_EQ(Previous(), axCopies[0].m_pxTarget);
        EXPECT_EQ(1u, axCopies[0].m_uDraws);
        EXPECT_TRUE(Reads(axCopies[0], Tolva_RUVO_Graphics::GetHDRLightingTextureIndex()
                                           ->GetDeviceTexture()->GetCurrentEntry().m_pxTexture));
        EXPECT_FALSE(Reflections::IsBuffersChanged());
        Tolva_RUVO::EndFrame(true);
    }
}

TEST_F(Tolva_Apple_ReflectionsTest, WithTheSwitchOffTheCopyDrawsNothingButStillLowersTheFlag)
{
    Tolva_Render::SetSystemEnabled(Reflections::kuSSReflectionsSwitch, false);
    // The flag is already up from the fixture's set-up, as no copy has run yet; without this check
    // the last expectation could pass for nothing.
    ASSERT_TRUE(Reflections::IsBuffersChanged());
    BeginFrame();
    Reflections::CopyFrameBuffer();
    EXPECT_TRUE(Submitted(Reflections::kuCopyRenderOrder).empty());
    EXPECT_FALSE(Reflections::IsBuffersChanged());
    Tolva_RUVO::EndFrame(true);
}

TEST_F(Tolva_Apple_ReflectionsTest, ReprojectionTakesACurrentPixelToWhereThePreviousCameraSawIt)
{
    // Runs one whole frame from a given camera. The render camera data must be updated after the
    // camera moves and before the render, or the trace would use the old view.
    auto Trace = [](Tolva_Vector_3 const& xEye, float fYaw) {
        Tolva_Camera::SetPosition(xEye);
        Tolva_Camera::SetOrientation(Tolva_Euler_3(0.0f, fYaw, 0.0f));
        Tolva_Render::UpdateRenderCameraData();
        BeginFrame();
        Reflections::Platform_Render();
        Reflections::CopyFrameBuffer();
        Tolva_RUVO::EndFrame(true);
    };
    // Reads the constants row by row: element (1, 2) comes from index 1 * 4 + 2 = 6.
    auto Matrix = [](float const afIn[16]) {
        Tolva_AMatrix4x4 xOut;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                xOut(r, c) = afIn[r * 4 + c];
        return xOut;
    };
    Tolva_Camera::SetToDefaults();
    Trace(Tolva_Vector_3(0.0f, 0.0f, 0.0f), 0.0f);
    // Kept by value, because the second trace fills the constants again and both sets are needed
    // below.
    Reflections::TraceConstants const xFirst = Reflections::GetTraceConstants();
    // The first frame has no previous one: identity.
    EXPECT_TRUE(Matrix(xFirst.m_afReprojection).ApproximatelyEquals(Tolva_AMatrix4x4(), 1e-6f));

    Trace(Tolva_Vector_3(1.0f, 0.5f, -2.0f), 0.2f);
    Reflections::TraceConstants const xSecond = Reflections::GetTraceConstants();
    Tolva_AMatrix4x4 xFirstViewToPixel = Matrix(xFirst.m_afViewToPixel);
    Tolva_AMatrix4x4 xSecondViewToPixel = Matrix(xSecond.m_afViewToPixel);
    Tolva_AMatrix4x4 xFirstView, xSecondView;
    // The camera still has the second frame's pose here, so its view must be taken before the
    // camera is put back to the first pose for the other matrix.
    Tolva_Camera::GetViewMatrix(xSecondView);
    Tolva_Camera::SetPosition(Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    Tolva_Camera::SetOrientation(Tolva_Euler_3(0.0f, 0.0f, 0.0f));
    Tolva_Camera::GetViewMatrix(xFirstView);
    Tolva_AMatrix4x4 const xReprojection = Matrix(xSecond.m_afReprojection);
    // The points lie at different depths and off to different sides, so a mapping that ignored
    // depth or the camera's movement would miss.
    for (Tolva_AVector4 const& xWorld : {Tolva_AVector4(0.0f, 0.0f, 10.0f, 1.0f), Tolva_AVector4(2.0f, -1.0f, 25.0f, 1.0f),
                                         Tolva_AVector4(-3.0f, 2.0f, 6.0f, 1.0f)})
    {
        Tolva_AVector4 const xNow = (xSecondView * xSecondViewToPixel).Transform(xWorld);
        Tolva_AVector4 const xThen = (xFirstView * xFirstViewToPixel).Transform(xWorld);
        // xNow goes in without being divided by w: the mapping is a matrix, so one division at the
        // end gives the same pixel.
        Tolva_AVector4 const xMapped = xReprojection.Transform(xNow);
        // Both w values are divisors below, so values near zero stop the test before they can make
        // the comparison meaningless.
        ASSERT_GT(std::fabs(xThen.w), 1e-3f);
        ASSERT_GT(std::fabs(xMapped.w), 1e-3f);
        EXPECT_NEAR(xThen.x / xThen.w, xMapped.x / xMapped.w, 1e-2f);
        EXPECT_NEAR(xThen.y / xThen.w, xMapped.y / xMapped.w, 1e-2f);
    }
}

TEST_F(Tolva_Apple_ReflectionsTest, ScaleSwitchesPastTheTargetsAreRefused)
{
    ASSERT_TRUE(Tolva_RUVO_DRS::Test_Settings().AddScale({0.5f, 0.5f}));
    Resize(128, 64);    // base 64 x 32: scale 1 is 32 x 16
    // The resize raised the flag; the copy lowers it, so that the first switch shows whether it
    // raises the flag by itself.
    Reflections::CopyFrameBuffer();
    Tolva_RUVO_EnvironmentLinks const& rxLinks = Tolva_RUVO_Environment_Renderer::GetLinks();
    struct Case
    {
        uint32_t m_uIndex;
        bool m_bTaken;
        uint32_t m_uWidth, m_uMips;
    };
    // Index 1 halves 64 x 32 to 32 x 16 with 6 mips. Indices 2 and kuMaxScales have no target, so
    // the size must stay at 32, and index 0 then returns to 64 with 7 mips. The order matters: the
    // refused cases are checked against the scale taken before them.
    Case const axCases[] = {{1, true, 32, 6}, {2, false, 32, 6}, {Buffers::kuMaxScales, false, 32, 6},
                            {0, true, 64, 7}};
    for (Case const& c : axCases)
    {
        // Cleared on each round, so that the single line expected from a refusal belongs to this
        // switch.
        Tolva_CommandConsole_TestSupport::ClearStore();
        bool const bWasChanged = Reflections::IsBuffersChanged();
        EXPECT_EQ(c.m_bTaken, Buffers::ChangeReflectionBufferForDRS(c.m_uIndex)) << c.m_uIndex;
        EXPECT_EQ(c.m_bTaken ? 0u : 1u, Tolva_CommandConsole_TestSupport::StoredLines().size()) << c.m_uIndex;
        // A refused switch must leave the flag as it was; raising it would throw away a previous
        // frame that still fits.
        EXPECT_EQ(c.m_bTaken || bWasChanged, Reflections::IsBuffersChanged()) << c.m_uIndex;
        EXPECT_EQ(c.m_uWidth, Target().GetMipWidth(0)) << c.m_uIndex;
        EXPECT_EQ(c.m_uMips, Buffers::GetNumMips()) << c.m_uIndex;
        // The water reflections draw into the current target at its size.
        EXPECT_EQ(c.m_uWidth, rxLinks.m_uWaterReflectionWidth) << c.m_uIndex;
        ASSERT_TRUE(rxLinks.m_pfnReflectionColourTexture);
        // The link is a function called at the time of use, so it must give the current target
        // after a switch, not the one from when it was set.
        EXPECT_EQ(Target().GetColourTexture(0)->GetDeviceTexture(), rxLinks.m_pfnReflectionColourTexture());
        EXPECT_EQ(MipTexture(Target(), 0), rxLinks.m_pxWaterReflectionTargetSetup->m_apxColour[0]->GetTexture(0));
        Reflections::CopyFrameBuffer();
    }
}

TEST_F(Tolva_Apple_ReflectionsTest, RebuildsComeFromTheResolutionDependentPool)
{
    // Resolution changes and quality changes, again and again: every target
    // is made each time, and the pool the renderer sized holds them.
    Tolva_CommandConsole_TestSupport::ClearStore();
    for (uint32_t u = 0; u < 3; ++u)
    {
        // The widths are 128, 192 and 256, which give targets 64, 96 and 128 wide. Changing the
        // quality afterwards rebuilds them again at the same size.
        Resize(128 + 64 * u, 64);
        Tolva_GraphicsOptions::s_xCurrentOptions.m_uSSReflectionsQuality = u;
        Tolva_GraphicsOptions::Platform_SSReflectionsQualityChanged();
        EXPECT_EQ(u, Buffers::GetSizedForQuality());
        EXPECT_EQ((128u + 64u * u) / 2u, Target().GetMipWidth(0));
        for (Tolva_RUVO_RenderTarget const* pxTarget : {&Target(), &Buffers::GetReflectionsDepthBuffer(),
                                                        &Buffers::GetPreviousFrameBuffer()})
            EXPECT_NE(nullptr, MipTexture(*pxTarget, 0)) << u;
        EXPECT_TRUE(Buffers::GetWaterReflectionsDepthStencil().GetSRV()) << u;
    }
    // The store was cleared before the first round, so any message from the six rebuild requests
    // would show here.
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLines().empty());
}

TEST_F(Tolva_Apple_ReflectionsTest, WaterDepthIsRecordedIntoItsDepthStencilAtOrder24)
{
    Resize(64, 32);
    Tolva_RUVO_EnvironmentLinks const& rxLinks = Tolva_RUVO_Environment_Renderer::GetLinks();
    ASSERT_TRUE(rxLinks.m_pfnRefreshWaterReflectionDepth && rxLinks.m_pfnWaterReflectionDepthTexture);
    EXPECT_EQ(Buffers::GetWaterReflectionsDepthStencil().GetSRV()->GetDeviceTexture(),
              rxLinks.m_pfnWaterReflectionDepthTexture());

    BeginFrame();
    // Called through the link, the way the environment renderer reaches the pass without naming
    // the reflection buffers.
    rxLinks.m_pfnRefreshWaterReflectionDepth();
    std::vector<Recorded> const axPasses = Submitted(Buffers::kuWaterDepthRenderOrder);
    ASSERT_EQ(1u, axPasses.size());
    // The pass has a depth target and no colour target: its one draw reads the scene's depth and
    // writes it to the water's own depth-stencil.
    EXPECT_EQ(nullptr, axPasses[0].m_pxTarget);
    ASSERT_NE(nullptr, axPasses[0].m_pxDepthTarget);
    EXPECT_EQ(Buffers::GetWaterReflectionsDepthStencil().GetTargetSetup().m_pxDepthStencil->GetTexture(0),
              axPasses[0].m_pxDepthTarget);
    EXPECT_EQ(1u, axPasses[0].m_uDraws);
    EXPECT_TRUE(Reads(axPasses[0], Tolva_RUVO_Graphics::GetDepthStencilTarget().GetSRV()
                                       ->GetDeviceTexture()->GetCurrentEntry().m_pxTexture));
    Tolva_RUVO::EndFrame(true);
}
}  // namespace Tolva_Apple_Reflections_Test
