// Light shafts: the cone mesh, a task's constants, and a frame's tasks,
// lists and draws.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <vector>

#include "StandIn/Metal/MTL_CommandBufferObject.h"
#include "Tests/Tolva/Apple/MTL/Tolva_RUVO_Graphics_TestSupport.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_PipelineManager.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/SpecialFX/Tolva_LightShaft.h"
#include "Tolva/Independent/SpecialFX/Tolva_LightShaft_System.h"

namespace Tolva_Apple_LightShaft_Test
{
using LS = Tolva_LightShaft_System;

// Walks the detail levels in order and keeps a running offset, so a gap or an overlap between two
// levels' ranges fails at the level where it starts. The number of vertices written must equal the
// level's table entry, because the draws use those tables for their ranges.
TEST(Tolva_LightShaftSystemTest, ConeLevelsFillTheirRangesOfTheSharedBuffer)
{
    std::vector<Tolva_LightShaftVertex> axVertices(LS::kuTotalVertices);
    uint32_t uNext = 0;
    for (uint32_t u = 0; u < LS::kuNumDetailLevels; ++u)
    {
        EXPECT_EQ(uNext, LS::kauVertexOffset[u]);
        int const iWritten = LS::CreateConeVertices(LS::kaiSegments[u], LS::kaiRings[u],
                                                    axVertices.data() + uNext, static_cast<int>(LS::kauNumVertices[u]));
        EXPECT_EQ(static_cast<int>(LS::kauNumVertices[u]), iWritten) << u;
        uNext += LS::kauNumVertices[u];
    }
    EXPECT_EQ(LS::kuTotalVertices, uNext);
    // Pins the byte size of the whole buffer. The last level starts at vertex 2224 and has 72
    // vertices, so there are 2296 in total, at 28 bytes each.
    EXPECT_EQ(64288u, LS::kuTotalVertices * sizeof(Tolva_LightShaftVertex));
    for (Tolva_LightShaftVertex const& x : axVertices)
    {
        // The mesh has radius 1 about the z axis at each vertex, so the cone's real shape has to
        // come from the task's constants. The second and third values are complements that sum to
        // 1.
        EXPECT_NEAR(1.0f, x.m_xPosition.x * x.m_xPosition.x + x.m_xPosition.y * x.m_xPosition.y, 1e-5f);
        EXPECT_TRUE(x.m_afValues[1] >= 0.0f && x.m_afValues[1] <= 1.0f);
        EXPECT_FLOAT_EQ(1.0f, x.m_afValues[1] + x.m_afValues[2]);
    }
    // Too little room, or no detail: nothing written.
    Tolva_LightShaftVertex axSmall[71];
    // 16 segments with 2 rings need more than 71 vertices, so the first call is refused for room.
    // The other two fail on zero segments and on a negative ring count.
    EXPECT_EQ(0, LS::CreateConeVertices(16, 2, axSmall, 71));
    EXPECT_EQ(0, LS::CreateConeVertices(0, 2, axSmall, 71));
    EXPECT_EQ(0, LS::CreateConeVertices(16, -1, axSmall, 71));
}

// Runs one shaft through the three useful flag pairs. The block has 16 transform words, written in
// each case, then words 16 to 31 for the shaft and words from 32 on for the corona. A part that is
// switched off must leave its words as they were.
TEST(Tolva_LightShaftSystemTest, TaskConstantsWriteOnlyTheVisibleParts)
{
    Tolva_LightShaft xShaft;
    xShaft.m_xPosition = {5.0f, 6.0f, 7.0f};
    xShaft.m_xOrientation = Tolva_Matrix_3x3{0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    xShaft.m_afConeShape[0] = 2.0f;
    xShaft.m_aafColour[0][0] = 0.5f;
    xShaft.m_aafColour[1][3] = 1.0f;
    xShaft.m_afTint[0] = 4.0f;
    xShaft.m_afTextureScale[1] = 3.0f;
    xShaft.m_afScrollSpeed[0] = 0.75f;
    xShaft.m_afScrollSpeed[1] = -0.75f;
    xShaft.m_afCoronaSize[0] = 2.0f;
    xShaft.m_fCoronaScale = 8.0f;
    xShaft.m_afTint[2] = 0.5f;
    // Scroll offsets are speed times this time, so 3 seconds at 0.75 gives 2.25. The clock is
    // shared state and is put back to zero at the end of the test.
    Tolva_TimersTestAccess::SetLocalScaledTime(3.0f);
    struct Case
    {
        bool bShaft, bCorona;
    };
    // A value that none of the expected words takes, so a word still holding it was not written.
    float const kfUntouched = -99.0f;
    for (Case const c : {Case{true, false}, Case{false, true}, Case{true, true}})
    {
        float afWords[LS::kuConstantWords];
        for (float& rf : afWords)
            rf = kfUntouched;
        LS::FillTaskConstants(xShaft, 2.0f, 0.25f, 0.5f, 0.125f, c.bShaft, c.bCorona, afWords);
        // Rows right, up, forward: the orientation's columns; then the position.
        float const afTransform[16] = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
        for (int i = 0; i < 16; ++i)
            EXPECT_FLOAT_EQ(afTransform[i], afWords[i]) << i;
        if (c.bShaft)
        {
            EXPECT_FLOAT_EQ(2.0f, afWords[16]);
            // Colour times tint times the second argument: 0.5 * 4 * 2 = 4.
            EXPECT_FLOAT_EQ(0.5f * 4.0f * 2.0f, afWords[20]);
            EXPECT_FLOAT_EQ(2.0f, afWords[27]);
            EXPECT_FLOAT_EQ(3.0f, afWords[29]);
            // Offsets are wrapped into 0 to 1 by dropping the whole part downwards: 2.25 becomes
            // 0.25, and -2.25 becomes 0.75 because its floor is -3.
            EXPECT_FLOAT_EQ(0.25f, afWords[30]);   // 2.25
            EXPECT_FLOAT_EQ(0.75f, afWords[31]);   // -2.25
        }
        else
            for (int i = 16; i < 32; ++i)
                EXPECT_EQ(kfUntouched, afWords[i]) << i;
        // The last three entries are the third, fourth and fifth arguments of the call, passed
        // through unchanged.
        float const afCorona[6] = {8.0f, 0.0f, 4.0f, 0.25f, 0.5f, 0.125f};
        for (int i = 0; i < 6; ++i)
            EXPECT_FLOAT_EQ(c.bCorona ? afCorona[i] : kfUntouched, afWords[32 + i]) << i;
    }
    Tolva_TimersTestAccess::SetLocalScaledTime(0.0f);
}

// Fixture for whole light shaft frames. Tests add shafts with Add, hand them to the system between
// RenderStart and RenderEnd, read the pending lists with List and the recorded draws with Draws.
class Tolva_Apple_LightShaftTest : public Tolva_RUVO_Graphics_TestSupport::GraphicsFixture
{
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        Tolva_RUVO_PipelineManager::Initialise();
        ASSERT_TRUE(Tolva_RUVO_Graphics_TestSupport::RegisterTestPipeline(LS::kuShaftPipeline));
        ASSERT_TRUE(Tolva_RUVO_Graphics_TestSupport::RegisterTestPipeline(LS::kuCoronaPipeline));
        // The system's state is static and outlives a fixture, so it is reset here before
        // Initialise and again after Shutdown in TearDown.
        LS::Test_Reset();
        LS::Initialise();
    }
    void TearDown() override
    {
        LS::Shutdown();
        LS::Test_Reset();
        Tolva_RUVO_PipelineManager::Shutdown();
        GraphicsFixture::TearDown();
    }

    // Returns a reference that tests keep while adding more shafts. A deque allows this, since
    // growing it at the end leaves references to existing elements valid; a vector could move
    // them. The same holds for the pointers in the draw lists.
    static Tolva_LightShaft& Add(std::deque<Tolva_LightShaft>& rxShafts, float fIntensity, int iLevel, bool bShaft,
                                 float fCorona)
    {
        Tolva_LightShaft::CameraParams xParams;
        xParams.m_fIntensity = fIntensity;
        xParams.m_iDetailLevel = iLevel;
        xParams.m_fCoronaIntensity = fCorona;
        rxShafts.emplace_back().SetParamsForCurrentCamera(xParams, bShaft);
        return rxShafts.back();
    }
    // Reads one draw list as it stands, so it has to be called before RenderEnd, which empties the
    // tasks. Lists 0 to 3 belong to the cone detail levels and list 4 to the coronas.
    static std::vector<Tolva_LightShaft const*> List(uint32_t uLevel)
    {
        Tolva_LightShaft const* apx[LS::kuMaxRenderTasks] = {};
        return {apx, apx + LS::GetDrawList(uLevel, apx)};
    }
    // The (first vertex, vertex count) of each draw of the last buffer at
    // the light shafts' order.
    static std::vector<std::pair<uint32_t, uint32_t>> Draws()
    {
        // Needs at least one buffer at that order, as back() on an empty bucket is undefined. The
        // callers therefore assert the bucket's growth first.
        std::vector<std::pair<uint32_t, uint32_t>> ax;
        for (MTL::Command const& rx :
             Tolva_RUVO::GetInterface()->GetBucket(LS::kuRenderOrder).back()->GetMTLCommandBuffer()->StandIn_Commands())
            if (rx.eKind == MTL::CommandKind::Draw)
                ax.emplace_back(static_cast<uint32_t>(rx.b), static_cast<uint32_t>(rx.c));
        return ax;
    }
};

// Six of the eight shafts become tasks, and the null pointer is ignored. Shaft B has both parts
// visible, so it counts as one task yet stands in list 0 and in the corona list.
TEST_F(Tolva_Apple_LightShaftTest, TasksByLevelNewestFirstThenCoronas)
{
    std::deque<Tolva_LightShaft> axShafts;
    Tolva_LightShaft const& rxA = Add(axShafts, 1.0f, 2, true, 0.0f);
    Tolva_LightShaft const& rxB = Add(axShafts, 1.0f, 0, true, 1.0f);
    Tolva_LightShaft const& rxC = Add(axShafts, 1.0f, 2, true, 0.0f);
    Tolva_LightShaft const& rxCorona = Add(axShafts, 1.0f, 1, false, 0.5f);
    // Zero intensity drops the whole shaft, even though its corona intensity is 1.
    Add(axShafts, 0.0f, 1, true, 1.0f);    // faded out for this camera
    Add(axShafts, 1.0f, 1, false, 0.0f);   // neither part visible
    // Levels past the lists draw with the nearest one.
    Tolva_LightShaft const& rxFar = Add(axShafts, 1.0f, 7, true, 0.0f);
    // Levels are clamped at both ends: 7 goes to list 3 and -3 to list 0, where this shaft comes
    // ahead of B because it was added later.
    Tolva_LightShaft const& rxNear = Add(axShafts, 1.0f, -3, true, 0.0f);
    size_t const uBefore = Bucket(LS::kuRenderOrder);
    LS::Platform_RenderStart();
    LS::Platform_RenderLightShaft(nullptr);
    for (Tolva_LightShaft const& rx : axShafts)
        LS::Platform_RenderLightShaft(&rx);
    EXPECT_EQ(6u, LS::GetNumRenderTasks());
    using L = std::vector<Tolva_LightShaft const*>;
    EXPECT_EQ((L{&rxNear, &rxB}), List(0));
    EXPECT_EQ(L{}, List(1));
    EXPECT_EQ((L{&rxC, &rxA}), List(2));
    EXPECT_EQ((L{&rxFar}), List(3));
    EXPECT_EQ((L{&rxCorona, &rxB}), List(4));
    LS::Platform_RenderEnd();
    EXPECT_EQ(0u, LS::GetNumRenderTasks());
    ASSERT_EQ(uBefore + 1, Bucket(LS::kuRenderOrder));
    // Follows the lists in order: two draws for level 0, none for level 1, two for level 2, one
    // for level 3, then two coronas of six vertices. First vertices and counts are the levels'
    // ranges in the shared buffer.
    std::vector<std::pair<uint32_t, uint32_t>> const axExpected = {
        {0, 1088}, {0, 1088}, {1808, 416}, {1808, 416}, {2224, 72}, {0, 6}, {0, 6}};
    EXPECT_EQ(axExpected, Draws());
}

// A frame holds at most 64 tasks and ignores shafts past that. The cases run on one system without
// a reset between them, so they also need RenderEnd to leave it ready for the next frame.
TEST_F(Tolva_Apple_LightShaftTest, SixtyFifthShaftDroppedAndAnEmptyFrameStillSubmits)
{
    struct Case
    {
        uint32_t uShafts, uTasks, uDraws;
    };
    for (Case const c : {Case{0, 0, 0}, Case{64, 64, 64}, Case{65, 64, 64}, Case{70, 64, 64}})
    {
        // Lives for one case only. The tasks point into it, so RenderEnd has to clear them before
        // it is destroyed.
        std::deque<Tolva_LightShaft> axShafts;
        for (uint32_t u = 0; u < c.uShafts; ++u)
            Add(axShafts, 1.0f, 3, true, 0.0f);
        size_t const uBefore = Bucket(LS::kuRenderOrder);
        LS::Platform_RenderStart();
        for (Tolva_LightShaft const& rx : axShafts)
            LS::Platform_RenderLightShaft(&rx);
        EXPECT_EQ(c.uTasks, LS::GetNumRenderTasks()) << c.uShafts;
        std::vector<Tolva_LightShaft const*> const axList = List(3);
        ASSERT_EQ(c.uTasks, axList.size()) << c.uShafts;
        if (c.uTasks)
        {
            // Lists run newest first, so the front is the last shaft accepted: index 63 whether
            // 64, 65 or 70 were offered. The check is skipped for the empty frame, which has no
            // front.
            EXPECT_EQ(&axShafts[c.uTasks - 1], axList.front()) << "the later shafts are the ones dropped";
        }
        LS::Platform_RenderEnd();
        ASSERT_EQ(uBefore + 1, Bucket(LS::kuRenderOrder)) << c.uShafts;
        EXPECT_EQ(c.uDraws, Draws().size()) << c.uShafts;
    }
}
}  // namespace Tolva_Apple_LightShaft_Test
