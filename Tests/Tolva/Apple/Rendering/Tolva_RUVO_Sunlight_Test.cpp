// The sun pass: its constant blocks, the level size, and the draws the sun
// child holds (pipelines, indexed boxes, the closing full-screen triangle)
// with and without cascade shadows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "StandIn/Metal/MTL_CommandBufferObject.h"
#include "Tests/Tolva/Apple/MTL/Tolva_RUVO_Graphics_TestSupport.h"
#include "Tests/Tolva/Apple/Rendering/Tolva_RUVO_DeferredShading_TestSupport.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/MTL/mtl_Texture.h"
#include "Tolva/Apple/Rendering/Tolva_RUVO_DeferredShading.h"
#include "Tolva/Apple/Rendering/Tolva_RUVO_Sunlight.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_Pipeline.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_PipelineManager.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Resource_Texture.h"
#include "Tolva/Independent/Rendering/Tolva_DeferredShading.h"
#include "Tolva/Independent/Rendering/Tolva_Photon.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Shadows/Tolva_CSM.h"
#include "Tolva/Independent/Shadows/Tolva_CSMTestAccess.h"

namespace Tolva_RUVO_Sunlight_Test
{
using Sun = Tolva_RUVO_RenderSunlight;
using DS = Tolva_RUVO_DeferredShading;

// The blocks are read as plain float arrays, so the test pins the position of each word and not
// just its value. Moving a field in one of the structs fails here.
TEST(Tolva_RUVO_SunlightConstants, SunBlockAndCascadeBlocksHoldTheirWords)
{
    Tolva_CSM::Test_Reset();
    Tolva_Photon xSun;
    xSun.m_xColour = Tolva_Vector_3(0.3f, 0.6f, 0.9f);
    Tolva_RUVO_SunConstants xBlock;
    Sun::FillSunConstants(xSun, 512, 0.8f, xBlock);
    float const* const pf = reinterpret_cast<float const*>(&xBlock);
    Tolva_Vector_3 const xForward = xSun.GetForward();
    struct Word
    {
        size_t uIndex;
        float fExpected;
    };
    // Words 0 to 2 are the sun's forward vector negated, and words 4 to 6 the colour doubled, for
    // example 0.9 to 1.8. Words 8 to 13 are three 2D offsets in units of 1/512: (-1, -1), (1.366,
    // -0.366) and (-0.366, 1.366). Each has a length of about 1.414 and they add up to zero, so
    // they sit evenly around a circle.
    Word const axSun[] = {{0, -xForward.x}, {1, -xForward.y}, {2, -xForward.z}, {3, 0.0f},
                          {4, 0.6f},        {5, 1.2f},        {6, 1.8f},        {7, 0.6f},
                          {8, -1.0f / 512}, {9, -1.0f / 512}, {10, 1.366f / 512}, {11, -0.366f / 512},
                          {12, -0.366f / 512}, {13, 1.366f / 512}, {16, 0.8f}, {17, 512.0f}};
    for (Word const& rxWord : axSun)
        EXPECT_NEAR(rxWord.fExpected, pf[rxWord.uIndex], 1e-6f) << "sun word " << rxWord.uIndex;

    // With the fixed radii the level size is 2.66 + 12 + 50 + 50.
    Tolva_RUVO_LevelSizeParams xLevel;
    xLevel.Update(Tolva_CSM::s_uNumMaps);
    EXPECT_NEAR(114.66f, xLevel.m_fLevelSize, 1e-4f);
    // The inverse is not that of the level size alone: the divisor is 114.66 + 50 = 164.66.
    EXPECT_NEAR(1.0f / 164.66f, xLevel.m_fInverseLevelSize, 1e-7f);
    // A single cascade has no cascade before the last to read.
    Tolva_RUVO_LevelSizeParams xSingle;
    xSingle.Update(1);
    EXPECT_EQ(0.0f, xSingle.m_fLevelSize);

    Tolva_AMatrix4x4 xA, xB;
    // Each matrix gets a recognisable row: the first one's row 3 should appear at words 12 to 14
    // and the second one's row 0 at word 16, straight after the first matrix's sixteen floats.
    xA.row[3] = Tolva_AVector4(1.0f, 2.0f, 3.0f, 1.0f);
    xB.row[0] = Tolva_AVector4(5.0f, 0.0f, 0.0f, 0.0f);
    xLevel.m_fMode = 0.0f;
    SunlightCascadeParamsPS xBlended;
    Sun::FillBlendedCascadeParams(xA, xB, 2.66f, 1, xLevel, xBlended);
    float const* const pb = reinterpret_cast<float const*>(&xBlended);
    // Words 32 and 33 divide the given 2.66 by the radius of cascade 1 and of the next one, 12 and
    // 50. Word 35 is the cascade index, word 36 the mode, and words 37 and 38 the level size and
    // its inverse.
    Word const axBlended[] = {{12, 1.0f}, {13, 2.0f}, {14, 3.0f}, {16, 5.0f}, {32, 2.66f / 12.0f},
                              {33, 2.66f / 50.0f}, {34, 0.075f}, {35, 1.0f}, {36, 0.0f}, {37, 114.66f},
                              {38, 1.0f / 164.66f}};
    for (Word const& rxWord : axBlended)
        EXPECT_NEAR(rxWord.fExpected, pb[rxWord.uIndex], 1e-5f) << "blended word " << rxWord.uIndex;
    xLevel.m_fMode = 2.0f;
    SunlightCascadeParamsPS xLast;
    Sun::FillLastCascadeParams(xA, 2.66f, 3, xLevel, xLast);
    float const* const pl = reinterpret_cast<float const*>(&xLast);
    // The last cascade has no following one to blend with, so the second matrix and words 33 and
    // 34 stay 0. Index 3 and mode 2 take the same places, 35 and 36, as in the blended block.
    Word const axLast[] = {{12, 1.0f}, {16, 0.0f}, {32, 2.66f / 150.0f}, {33, 0.0f}, {34, 0.0f}, {35, 3.0f},
                           {36, 2.0f}, {37, 114.66f}};
    for (Word const& rxWord : axLast)
        EXPECT_NEAR(rxWord.fExpected, pl[rxWord.uIndex], 1e-5f) << "last word " << rxWord.uIndex;
}

TEST(Tolva_RUVO_SunlightConstants, CascadeBoxMapsTheShadowCubeOntoClipSpace)
{
    // A shadow matrix scaling by 0.5 and a view-projection doubling: the box
    // matrix is the seam scale, unscaled.
    Tolva_AMatrix4x4 xShadow, xViewProjection;
    for (int i = 0; i < 3; ++i)
    {
        xShadow.row[i][i] = 0.5f;
        xViewProjection.row[i][i] = 2.0f;
    }
    Tolva_AMatrix4x4 xBox, xSeam;
    Sun::CascadeBoxMatrix(xShadow, xViewProjection, xBox);
    Tolva_CSM::GetSeamScaleMatrix(xSeam);
    // Undoing the shadow matrix's 0.5 gives a factor of 2, and the view-projection doubles it
    // again: 4 on each axis, on top of the seam scale.
    for (int i = 0; i < 3; ++i)
        xSeam.row[i][i] *= 4.0f;
    EXPECT_TRUE(xBox.ApproximatelyEquals(xSeam, 1e-5f));
}

using Draw = Tolva_RUVO_DeferredShading_TestSupport::ChildDraw;
using Tolva_RUVO_DeferredShading_TestSupport::ChildDraws;

// Fixture that records the sun pass into a command buffer and reads back the draws of the sun's
// child encoder. Pipelines, the cascade system and the deferred renderer are global, so SetUp
// registers every pipeline role before the deferred renderer starts, and TearDown takes them down
// in the opposite order.
class Tolva_RUVO_SunlightRecordingTest : public Tolva_RUVO_Graphics_TestSupport::GraphicsFixture
{
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        Tolva_RUVO_PipelineManager::Initialise();
        std::vector<uint32_t> auRoles = {Sun::kuDistantCascadePipeline, Sun::kuLastCascadeUnfilteredPipeline,
                                         Sun::kuNoShadowsPipeline};
        // Four variants of three roles join the three single ones, 15 pipelines in all. State()
        // uses its lookup without a null check, so a role a test asks for has to be in this list.
        for (unsigned int v = 0; v < 4; ++v)
            auRoles.insert(auRoles.end(), {Sun::kauBlendPipelines[v], Sun::kauCascadePipelines[v],
                                           Sun::kauLastCascadePipelines[v]});
        for (uint32_t uRole : auRoles)
            ASSERT_TRUE(Tolva_RUVO_Graphics_TestSupport::RegisterTestPipeline(uRole));
        Tolva_CSM::Test_Reset();
        Tolva_CSMTestAccess::SetActiveSun(&m_xSun);
        Tolva_Render::SetSystemEnabled(Tolva_CSM::kuCSMSwitch, true);
        Tolva_DeferredShading::Initialise();
        ASSERT_NE(nullptr, Sun::Get());
    }
    void TearDown() override
    {
        // The cascade test changes this static flag, so it is put back to true for whatever runs
        // next.
        Sun::s_bUseNoFilterOnDistantMaps = true;
        Tolva_Render::SetSystemEnabled(Tolva_CSM::kuCSMSwitch, false);
        Tolva_CSM::Test_Reset();
        Tolva_DeferredShading::Shutdown();
        Tolva_RUVO_PipelineManager::Shutdown();
        GraphicsFixture::TearDown();
    }
    static void const* State(uint32_t uRole) { return Tolva_RUVO::GetPipeline(uRole, 0)->m_pxRenderPipelineState; }
    // Records the sun (or, with bFillOnly, only the drawing step) inside a pass.
    std::vector<Draw> RecordSun(bool bFillOnly = false)
    {
        Tolva_DeferredShading::BeginGBufferPass();
        // The context is fetched while the pass is open, but its commands are read only after
        // EndGBufferPass, when the children's recording is complete.
        mtl::CommandBuffer* const pxBuffer = DS::GetGBufferContext();
        // The short path calls FillContext directly on the sun's child and so skips everything
        // Platform_RenderSunlight does around the drawing.
        if (bFillOnly)
            Sun::Get()->FillContext(*DS::GetChild(DS::kSun), 0, true, false, false);
        else
            Tolva_DeferredShading::Platform_RenderSunlight(m_xSun);
        Tolva_DeferredShading::EndGBufferPass();
        return ChildDraws(pxBuffer->GetMTLCommandBuffer(), DS::kSun);
    }

    // The cascade system is given this object's address, so it is a fixture member and lives until
    // after TearDown has reset that system.
    Tolva_Photon m_xSun;
};

TEST_F(Tolva_RUVO_SunlightRecordingTest, CascadesDrawInnerAndFullBoxesThenTheLastFullScreen)
{
    void const* const pxCascade = State(Sun::kauCascadePipelines[0]);
    void const* const pxBlend = State(Sun::kauBlendPipelines[0]);
    void const* const pxDistant = State(Sun::kuDistantCascadePipeline);
    void const* const pxLastUnfiltered = State(Sun::kuLastCascadeUnfilteredPipeline);
    void const* const pxLastFiltered = State(Sun::kauLastCascadePipelines[0]);
    struct Case
    {
        const char* szName;
        bool bNoFilter;
        bool bLevelSizedAvailable;
        // The first three cascades draw a box with their own pipeline and then one with the blend
        // pipeline, and the last cascade closes: 3 * 2 + 1 = 7 draws. With a level-sized last map
        // the third cascade has no blend box, which leaves 6.
        std::vector<void const*> apxPipelines;  // the last is the full-screen draw
    };
    Case const axCases[] = {
        {"unfiltered distant maps", true, false,
         {pxCascade, pxBlend, pxCascade, pxBlend, pxDistant, pxBlend, pxLastUnfiltered}},
        {"level-sized map drawn", true, true, {pxCascade, pxBlend, pxCascade, pxBlend, pxDistant, pxLastUnfiltered}},
        {"filtered", false, false, {pxCascade, pxBlend, pxCascade, pxBlend, pxCascade, pxBlend, pxLastFiltered}},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // This flag replaces the pipelines of the third and the last cascade with the distant and
        // unfiltered ones. The first two cascades keep theirs in every case.
        Sun::s_bUseNoFilterOnDistantMaps = rxCase.bNoFilter;
        Tolva_CSMTestAccess::SetLevelSizedLastMap(true, rxCase.bLevelSizedAvailable ? 1 : 2);
        if (rxCase.bLevelSizedAvailable)
        {
            Tolva_CSM::CreateShadowMaps();
            ASSERT_TRUE(Tolva_CSM::IsLevelSizedLastMapAvailable());
        }
        std::vector<Draw> const axDraws = RecordSun();
        ASSERT_EQ(rxCase.apxPipelines.size(), axDraws.size());
        for (size_t u = 0; u < axDraws.size(); ++u)
        {
            bool const bLast = u + 1 == axDraws.size();
            EXPECT_EQ(rxCase.apxPipelines[u], axDraws[u].pxPipeline) << "draw " << u;
            EXPECT_EQ(!bLast, axDraws[u].bIndexed) << "draw " << u;
            // A box is 12 triangles, 36 indices. The closing draw is a single triangle of 3
            // vertices without an index buffer.
            EXPECT_EQ(bLast ? 3u : 36u, axDraws[u].uCount) << "draw " << u;
        }
    }
}

TEST_F(Tolva_RUVO_SunlightRecordingTest, MissingShadowMapsBindTheBlankTexture)
{
    // No cascade targets exist here: every map read is the blank texture.
    Tolva_DeferredShading::BeginGBufferPass();
    mtl::CommandBuffer* const pxBuffer = DS::GetGBufferContext();
    Tolva_DeferredShading::Platform_RenderSunlight(m_xSun);
    Tolva_DeferredShading::EndGBufferPass();
    MTL::Texture const* const pxBlank =
        Tolva_RUVO::GetBlankTextureIndex()->GetDeviceTexture()->GetEntry(0).m_pxTexture;
    ASSERT_NE(nullptr, pxBlank);
    // The command list is flat, so the child is found by counting: inside the parallel pass, each
    // EndEncoding closes one child and moves on to the next.
    size_t uChild = 0, uTextures = 0;
    bool bInPass = false;
    for (MTL::Command const& rxCommand : pxBuffer->GetMTLCommandBuffer()->StandIn_Commands())
    {
        // Once set, the flag stays set. Encoders that ended before the parallel pass are skipped,
        // as counting them would shift the child number.
        bInPass |= rxCommand.eKind == MTL::CommandKind::ParallelRenderPass;
        if (!bInPass)
            continue;
        if (rxCommand.eKind == MTL::CommandKind::EndEncoding)
            ++uChild;
        else if (uChild == DS::kSun && rxCommand.eKind == MTL::CommandKind::SetFragmentTexture)
        {
            ++uTextures;
            EXPECT_EQ(static_cast<void const*>(pxBlank), rxCommand.p0);
        }
    }
    // Without this check the test would also pass if the sun bound no texture at all, since the
    // comparison in the loop would never run.
    EXPECT_GE(uTextures, 1u);
}

TEST_F(Tolva_RUVO_SunlightRecordingTest, WithoutCascadeShadowsOrCascadesOneUnshadowedTriangle)
{
    void const* const pxNoShadows = State(Sun::kuNoShadowsPipeline);
    // Switch off.
    Tolva_Render::SetSystemEnabled(Tolva_CSM::kuCSMSwitch, false);
    // With the switch off, the normal path falls back to the one unshadowed triangle.
    std::vector<Draw> axDraws = RecordSun();
    ASSERT_EQ(1u, axDraws.size());
    EXPECT_EQ(pxNoShadows, axDraws[0].pxPipeline);
    EXPECT_FALSE(axDraws[0].bIndexed);
    EXPECT_EQ(3u, axDraws[0].uCount);

    // No sun left after a resize: no cascades to draw with.
    Tolva_Render::SetSystemEnabled(Tolva_CSM::kuCSMSwitch, true);
    Tolva_CSMTestAccess::SetActiveSun(nullptr);
    // The cascade count is expected to be 0 only after this call, which sees that no sun is active
    // any more.
    Sun::Get()->RebakeCommmandBuffersOnResize();
    ASSERT_EQ(0u, Sun::Get()->GetCascadeCount());
    // With the switch back on, only the drawing step is run, to show that it copes with zero
    // cascades by itself and does not depend on its caller to filter that case out.
    axDraws = RecordSun(true);
    ASSERT_EQ(1u, axDraws.size());
    EXPECT_EQ(pxNoShadows, axDraws[0].pxPipeline);
    EXPECT_EQ(1u, CountLines(L"Sunlight: 0 cascades"));
}
}  // namespace Tolva_RUVO_Sunlight_Test
