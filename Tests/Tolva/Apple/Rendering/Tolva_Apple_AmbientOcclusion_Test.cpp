// Ambient occlusion and obscurance fields on the device: what the lighting
// pass's obscurance child records, the tile sizes, the pixel stage's field
// rows, and the compute, blur and once-a-frame apply submissions.
#include <gtest/gtest.h>

#include <vector>

#include "StandIn/Metal/MTL_CommandBufferObject.h"
#include "Tests/Tolva/Apple/MTL/Tolva_RUVO_Graphics_TestSupport.h"
#include "Tests/Tolva/Apple/Rendering/Tolva_RUVO_DeferredShading_TestSupport.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Apple/Rendering/Tolva_RUVO_DeferredShading.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_PipelineManager.h"
#include "Tolva/Independent/RUVO/Tolva_AmbientOcclusion.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/Rendering/Tolva_DeferredShading.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"
#include "Tolva/Independent/Rendering/Tolva_ObscuranceField_System.h"

namespace Tolva_Apple_AmbientOcclusion_Test
{
using AO = Tolva_AmbientOcclusion;
using Fields = Tolva_ObscuranceField_System;

// An empty list counts as 0, so a pass that recorded nothing compares equal to an expected count
// of zero.
size_t Count(std::vector<MTL::Command> const& axCommands, MTL::CommandKind eKind)
{
    size_t u = 0;
    for (MTL::Command const& rxCommand : axCommands)
        u += rxCommand.eKind == eKind ? 1 : 0;
    return u;
}

// Brings up the deferred shading, pipeline, field and occlusion systems around each test. TearDown
// undoes SetUp in reverse order, so a system added to one needs its counterpart at the mirrored
// place in the other.
class Tolva_Apple_AmbientOcclusionTest : public Tolva_RUVO_Graphics_TestSupport::GraphicsFixture
{
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        Tolva_DeferredShading::Initialise();
        Tolva_RUVO_PipelineManager::Initialise();
        // The assertion leaves SetUp at the first identifier that fails to register, and
        // googletest then skips the test body, so no test runs with part of the pipelines. The
        // streamed number tells which one failed.
        for (uint32_t const uIdentifier :
             {AO::kuComputePipeline, AO::kuBlurPipeline, AO::kuApplyPipeline, AO::kuObscuranceTilePipeline,
              AO::kuObscurancePixelPipeline, AO::kuClearFoliageBitPipeline})
            ASSERT_TRUE(Tolva_RUVO_Graphics_TestSupport::RegisterTestPipeline(uIdentifier)) << uIdentifier;
        Fields::Initialise();
        AO::Test_Reset();
        AO::Platform_Initialise();
        // The tile mode is reached through static calls and not held by the fixture, so it is
        // remembered here and put back in TearDown; otherwise a test that steps it would change
        // the tile size for the next one.
        m_uTileMode = mtl::RUVOInterface::GetTileDimensions();
    }
    void TearDown() override
    {
        SetMode(m_uTileMode);
        AO::Platform_Shutdown();
        AO::Test_Reset();
        Fields::Shutdown();
        Tolva_RUVO_PipelineManager::Shutdown();
        Tolva_DeferredShading::Shutdown();
        GraphicsFixture::TearDown();
    }

    // Steps in one direction until the wanted mode comes up, so going from 2 back to 0 relies on
    // the modes wrapping round. The argument must be a mode the stepping reaches, or the loop
    // doesn't end.
    static void SetMode(uint32_t uMode)
    {
        while (mtl::RUVOInterface::GetTileDimensions() != uMode)
            mtl::RUVOInterface::StepTileDimensionMode(true);
    }

    // One lighting pass with uFields fields: the obscurance child's commands.
    std::vector<MTL::Command> Pass(uint32_t uFields)
    {
        // The fields are identical because the tests depend on how many there are, not on where
        // they lie.
        for (uint32_t u = 0; u < uFields; ++u)
            Fields::AddField({0.0f, 0.0f, 5.0f}, {0.5f, 0.5f, 0.5f}, Tolva_Matrix_3x3{});
        Tolva_DeferredShading::BeginGBufferPass();
        // Fetched while the G-buffer pass is open, but its child commands are read after
        // EndGBufferPass, when everything the pass records is in place.
        mtl::CommandBuffer* const pxBuffer = Tolva_RUVO_DeferredShading::GetGBufferContext();
        Fields::Render();
        Tolva_DeferredShading::EndGBufferPass();
        // Without a context the list is empty, so a case that expects a draw fails on its count
        // instead of on a null pointer.
        if (!pxBuffer)
            return {};
        return Tolva_RUVO_DeferredShading_TestSupport::ChildCommands(pxBuffer->GetMTLCommandBuffer(),
                                                                     Tolva_RUVO_DeferredShading::kObscuranceFields);
    }

    uint32_t m_uTileMode = 0;
};

TEST_F(Tolva_Apple_AmbientOcclusionTest, TheObscuranceChildDrawsFieldsOnlyWhenThereAreAnyAndTheOptionIsOn)
{
    struct Case
    {
        char const* m_szName;
        bool m_bOption;
        uint32_t m_uFields;
        size_t m_uDraws, m_uTileDispatches;
    };
    // Three fields still give one draw and at most one tile dispatch: the counts follow from
    // whether there are fields, not from their number.
    Case const axCases[] = {
        {"fields, option on: tile stage and pixel triangle", true, 3, 1, 1},
        {"fields, option off: the clear triangle alone", false, 3, 1, 0},
        {"no fields, option on: nothing", true, 0, 0, 0},
        {"no fields, option off: not even the clear triangle", false, 0, 0, 0},
    };
    for (Case const& c : axCases)
    {
        Tolva_GraphicsOptions::s_xCurrentOptions.m_bObscuranceFields = c.m_bOption;
        std::vector<MTL::Command> const axCommands = Pass(c.m_uFields);
        EXPECT_EQ(c.m_uDraws, Count(axCommands, MTL::CommandKind::Draw)) << c.m_szName;
        EXPECT_EQ(c.m_uTileDispatches, Count(axCommands, MTL::CommandKind::DispatchThreadsPerTile)) << c.m_szName;
        // The pass must use up its fields even with the option off. If they stayed, the third case
        // would begin with 3 + 3 left over and draw, although it adds none.
        EXPECT_EQ(0u, Fields::GetNumberOfFields()) << c.m_szName;
    }
}

TEST_F(Tolva_Apple_AmbientOcclusionTest, TileModeZeroUsesSmallTilesAndTheOthersLargeOnes)
{
    Tolva_GraphicsOptions::s_xCurrentOptions.m_bObscuranceFields = true;
    Tolva_AMatrix4x4 xProjection;
    Tolva_Camera::GetProjectionMatrix(xProjection);
    struct Case
    {
        uint32_t m_uMode;
        uint64_t m_uThreadsX;
        float m_fTilesX; // the 64-pixel-wide render size in tiles
    };
    // Mode 0 comes again at the end to show that the large size doesn't stick after stepping
    // round. Across, 2 tiles of 16 threads and 1 tile of 32 both make 32 threads for 64 pixels.
    Case const axCases[] = {{0, 16, 2.0f}, {1, 32, 1.0f}, {2, 32, 1.0f}, {0, 16, 2.0f}};
    for (Case const& c : axCases)
    {
        SetMode(c.m_uMode);
        std::vector<MTL::Command> const axCommands = Pass(1);
        size_t uDispatches = 0;
        for (MTL::Command const& rxCommand : axCommands)
            if (rxCommand.eKind == MTL::CommandKind::DispatchThreadsPerTile)
            {
                ++uDispatches;
                EXPECT_EQ(c.m_uThreadsX, rxCommand.a) << c.m_uMode;
                EXPECT_EQ(16u, rxCommand.b) << c.m_uMode;
            }
        EXPECT_EQ(1u, uDispatches) << c.m_uMode;
        Tolva_ObscuranceConstants xConstants{};
        // The pass above added one field, so finding 7 in the constants shows that the count comes
        // from this argument and not from the field system.
        AO::FillObscuranceConstants(Fields::GetTiledObscuranceTileSizes(), 7, xConstants);
        // The scale shrinks as tiles are added. With 2 tiles it is 0.5 / xProjection(0, 0) and the
        // offset in element 4 is -3 times that, -1.5 / xProjection(0, 0); with 1 tile they are 1
        // and -2 over the same term.
        float const a = 1.0f / (c.m_fTilesX * xProjection(0, 0));
        float const b = -1.0f / (1.0f * xProjection(1, 1));
        EXPECT_FLOAT_EQ(a, xConstants.m_afTileFrustum[0]) << c.m_uMode;
        EXPECT_FLOAT_EQ(b, xConstants.m_afTileFrustum[1]) << c.m_uMode;
        EXPECT_FLOAT_EQ((-1.0f - c.m_fTilesX) * a, xConstants.m_afTileFrustum[4]) << c.m_uMode;
        // One row of tiles makes this offset zero whatever the projection. The product can be
        // minus zero, which EXPECT_FLOAT_EQ takes as equal to zero.
        EXPECT_FLOAT_EQ((1.0f - 1.0f) * b, xConstants.m_afTileFrustum[7]) << c.m_uMode;
        EXPECT_EQ(7u, xConstants.m_uFieldCount) << c.m_uMode;
    }
}

TEST(Tolva_Apple_ObscuranceFieldRows, ARowAppliedToAWorldPointGivesItsFieldCoordinate)
{
    Tolva_ObscuranceField xField{};
    float const afCentre[3] = {1.0f, -2.0f, 4.0f};
    // Axes x -> world z, y -> world y, z -> world -x; half extents 2, 0.5, 0.25.
    float const aafScaled[3][3] = {{0.0f, 0.0f, -4.0f}, {0.0f, 2.0f, 0.0f}, {0.5f, 0.0f, 0.0f}};
    // Each column of the scaled axes is a field axis divided by its half extent: column 0 is 1 / 2
    // = 0.5 along world z, column 2 is 1 / 0.25 = 4 along negative world x.
    for (int r = 0; r < 3; ++r)
    {
        xField.m_afCentre[r] = afCentre[r];
        for (int c = 0; c < 3; ++c)
            xField.m_aafScaledAxes[r][c] = aafScaled[r][c];
    }
    float aafRows[3][4] = {};
    Fields::WriteFieldTransform(xField, aafRows);
    struct Case
    {
        float m_afPoint[3];
        float m_afExpected[3];
    };
    // The centre maps to the origin, and a step of one half extent along a single axis gives 1
    // there and 0 on the other two, so swapped or transposed axes would show.
    Case const axCases[] = {
        {{1.0f, -2.0f, 4.0f}, {0.0f, 0.0f, 0.0f}},
        {{1.0f, -2.0f, 6.0f}, {1.0f, 0.0f, 0.0f}},
        {{1.0f, -1.5f, 4.0f}, {0.0f, 1.0f, 0.0f}},
        {{0.75f, -2.0f, 4.0f}, {0.0f, 0.0f, 1.0f}},
    };
    for (Case const& k : axCases)
        for (int c = 0; c < 3; ++c)
        {
            // The fourth entry is subtracted, so it holds the axis dotted with the centre. For row
            // 0 that is 0.5 * 4 = 2, and the point at z = 6 gives 0.5 * 6 - 2 = 1.
            float const f = aafRows[c][0] * k.m_afPoint[0] + aafRows[c][1] * k.m_afPoint[1] +
                            aafRows[c][2] * k.m_afPoint[2] - aafRows[c][3];
            EXPECT_FLOAT_EQ(k.m_afExpected[c], f) << c;
        }
}

TEST_F(Tolva_Apple_AmbientOcclusionTest, ComputeAndBlurRunPerCallButTheSceneIsDarkenedOncePerFrame)
{
    struct Case
    {
        char const* m_szName;
        bool m_bOption;
        uint32_t m_uFrame;
        int m_iCalls;
        size_t m_uComputes, m_uApplies;
    };
    // The rows build on each other and must keep their order: the third expects no apply because
    // the second has already applied in frame 11, and frame 12 allows one again.
    Case const axCases[] = {
        {"option off", false, 10, 2, 0, 0},
        {"twice in a frame", true, 11, 2, 2, 1},
        {"the same frame again", true, 11, 1, 1, 0},
        {"the next frame", true, 12, 1, 1, 1},
    };
    for (Case const& c : axCases)
    {
        Tolva_GraphicsOptions::s_xCurrentOptions.m_bAmbientOcclusion = c.m_bOption;
        Tolva_TimersTestAccess::SetFrameNumber(c.m_uFrame);
        // Submissions pile up in the buckets from case to case, so each case compares the growth
        // since this point and not the total.
        size_t const uComputes = Bucket(AO::kuComputeRenderOrder);
        size_t const uApplies = Bucket(AO::kuApplyRenderOrder);
        for (int i = 0; i < c.m_iCalls; ++i)
            AO::Platform_Render();
        EXPECT_EQ(c.m_uComputes, Bucket(AO::kuComputeRenderOrder) - uComputes) << c.m_szName;
        EXPECT_EQ(c.m_uApplies, Bucket(AO::kuApplyRenderOrder) - uApplies) << c.m_szName;
    }
    // The frame number outlives this test, so it is set back for the ones that follow.
    Tolva_TimersTestAccess::SetFrameNumber(0);
}

TEST_F(Tolva_Apple_AmbientOcclusionTest, ComputeCoversTheRenderSizeInGroupsOf32AndTheBlurIn8)
{
    Tolva_GraphicsOptions::s_xCurrentOptions.m_bAmbientOcclusion = true;
    size_t const uBefore = Bucket(AO::kuComputeRenderOrder);
    AO::Platform_Render();
    // Fatal, because the back() below must be the buffer this call submitted and needs a bucket
    // that isn't empty.
    ASSERT_EQ(uBefore + 1, Bucket(AO::kuComputeRenderOrder));
    mtl::CommandBuffer* const pxBuffer = Tolva_RUVO::GetInterface()->GetBucket(AO::kuComputeRenderOrder).back();
    std::vector<uint64_t> auGroups;
    for (MTL::Command const& rxCommand : pxBuffer->GetMTLCommandBuffer()->StandIn_Commands())
        if (rxCommand.eKind == MTL::CommandKind::DispatchThreads)
        {
            EXPECT_EQ(64u, rxCommand.a);
            EXPECT_EQ(32u, rxCommand.b);
            auGroups.push_back(rxCommand.d);
        }
    // Comparing the whole list checks that one buffer holds exactly two dispatches, with the
    // groups of 32 before the groups of 8. Over a width of 64 that is 2 groups, then 8.
    EXPECT_EQ((std::vector<uint64_t>{32, 8}), auGroups);
}
}  // namespace Tolva_Apple_AmbientOcclusion_Test
