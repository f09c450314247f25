// The scope pre-pass's scissor: the band between the scope's margins while
// the pre-pass is up, the whole width otherwise; its two masks and their
// drawing into the geometry-buffer pass.
#include <gtest/gtest.h>

#include "Project/Tamber4/Game/Apple/Rendering/ZT_RUVO_ScopePrePass.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tests/Tolva/Apple/MTL/Tolva_RUVO_Graphics_TestSupport.h"
#include "Tests/Tolva/Apple/Rendering/Tolva_RUVO_DeferredShading_TestSupport.h"
#include "Tolva/Apple/Rendering/Tolva_RUVO_DeferredShading.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_ViewportState.h"
#include "Tolva/Independent/Rendering/Tolva_DeferredShading.h"

#include <cmath>
#include <utility>
#include <vector>

namespace ZT_RUVO_ScopePrePass_Test
{
class ZT_RUVO_ScopePrePassTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void TearDown() override
    {
        ZT_RUVO_ScopePrePass::Test_Reset();
        ZT_Game_Core::Test_Reset();
        ZT_Actor_HUDHandler::Test_Reset();
        Fixture::TearDown();
    }
};

TEST_F(ZT_RUVO_ScopePrePassTest, ScissorSpansTheBandBetweenTheMargins)
{
    struct Case
    {
        bool bActive, bScopedFiring, bBulletCam, bFullWidth;
        unsigned uWidth;
        uint32_t uX, uWidthOut;
    };
    Case const axCases[] = {
        {false, false, false, false, 1000, 0, 1000},
        {true, false, false, false, 1000, 110, 780},
        {true, true, false, false, 1000, 70, 860},
        {true, false, true, false, 1000, 0, 1000},    // bullet camera: full width while scoped
        {true, true, false, true, 1000, 0, 1000},     // asked for full width
        {false, true, false, false, 1000, 0, 1000},   // scoped firing alone changes nothing
        {true, false, false, false, 1334, 146, 1042}, // 146.74 truncated
        {true, false, false, false, 0, 0, 0},
        {true, true, false, false, 14, 0, 14},        // 0.98 truncated to no margin
    };
    ZT_Player xPlayer(1);
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    for (Case const& rxCase : axCases)
    {
        ZT_RUVO_ScopePrePass::SetActive(rxCase.bActive);
        ZT_Actor_HUDHandler::SetRifleScopedFiring(rxCase.bScopedFiring);
        xPlayer.SetBulletCamActive(rxCase.bBulletCam);
        Tolva_RUVO_ViewportState xState;
        xState.m_auScissor[1] = 7;
        xState.m_auScissor[3] = 540;
        ZT_RUVO_ScopePrePass::UpdateTargetScissorWidth(xState, rxCase.uWidth, 0, rxCase.bFullWidth);
        EXPECT_EQ(rxCase.uX, xState.m_auScissor[0]) << rxCase.uWidth << " " << rxCase.bScopedFiring;
        EXPECT_EQ(0u, xState.m_auScissor[1]);
        EXPECT_EQ(rxCase.uWidthOut, xState.m_auScissor[2]) << rxCase.uWidth << " " << rxCase.bScopedFiring;
        EXPECT_EQ(540u, xState.m_auScissor[3]);  // the height is the pass's own
    }
}

// A viewport state holds one scissor rectangle: another index changes nothing.
TEST_F(ZT_RUVO_ScopePrePassTest, OtherScissorIndicesAreRefused)
{
    ZT_RUVO_ScopePrePass::SetActive(true);
    Tolva_RUVO_ViewportState xState;
    xState.m_auScissor[2] = 640;
    ZT_RUVO_ScopePrePass::UpdateTargetScissorWidth(xState, 1000, 1, false);
    EXPECT_EQ(640u, xState.m_auScissor[2]);
    EXPECT_EQ(0u, xState.m_auScissor[0]);
    size_t uLines = 0;
    for (std::wstring const& strLine : Tolva_CommandConsole_TestSupport::TakeLines())
        uLines += strLine.find(L"Scope pre-pass: no scissor rectangle 1") != std::wstring::npos;
    EXPECT_EQ(1u, uLines);
}

TEST_F(ZT_RUVO_ScopePrePassTest, EachMaskFansSevenTrianglesASideFromTheScreensCorners)
{
    struct Case
    {
        uint32_t uBuffer;
        float fW0, fW2, fW3;  // the half-widths at the middle, at 0.85 and at the top
    };
    for (Case const& rxCase : {Case{0, 0.22f, 0.36f, 0.5f}, Case{1, 0.15f, 0.29f, 0.43f}})
    {
        SCOPED_TRACE(rxCase.uBuffer);
        float afVertices[ZT_RUVO_ScopePrePass::kuVertexCount * 2];
        ZT_RUVO_ScopePrePass::BuildVertices(rxCase.uBuffer, afVertices);
        auto Vertex = [&](int i) { return std::make_pair(afVertices[2 * i], afVertices[2 * i + 1]); };
        // Left side: the first triangle runs from the top corner along the top
        // edge; the fourth joins both corners through the middle.
        EXPECT_EQ(Vertex(0), std::make_pair(-1.0f, 1.0f));
        EXPECT_EQ(Vertex(1), std::make_pair(-1.0f + rxCase.fW3, 1.0f));
        EXPECT_EQ(Vertex(10), std::make_pair(-1.0f + rxCase.fW0, 0.0f));
        EXPECT_EQ(Vertex(11), std::make_pair(-1.0f, -1.0f));
        // The right side mirrors it from 1.
        EXPECT_EQ(Vertex(21), std::make_pair(1.0f, 1.0f));
        EXPECT_EQ(Vertex(22), std::make_pair(1.0f - rxCase.fW3, 1.0f));
        EXPECT_EQ(Vertex(40), std::make_pair(1.0f - rxCase.fW3, -1.0f));
        EXPECT_EQ(Vertex(41), std::make_pair(1.0f - rxCase.fW2, -0.85f));
        // Nothing reaches past the screen or into the other half.
        for (int i = 0; i < static_cast<int>(ZT_RUVO_ScopePrePass::kuVertexCount); ++i)
        {
            auto const xV = Vertex(i);
            EXPECT_LE(std::fabs(xV.first), 1.0f) << i;
            EXPECT_LE(std::fabs(xV.second), 1.0f) << i;
            EXPECT_EQ(xV.first < 0.0f, i < 21) << i;
        }
    }
}

class ZT_RUVO_ScopePrePassDrawTest : public Tolva_RUVO_Graphics_TestSupport::GraphicsFixture
{
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        Tolva_RUVO_PipelineManager::Initialise();
        ASSERT_TRUE(Tolva_RUVO_Graphics_TestSupport::RegisterTestPipeline(ZT_RUVO_ScopePrePass::kuPipelineHash));
        Tolva_DeferredShading::Initialise();
        ZT_RUVO_ScopePrePass::Initialise();
    }
    void TearDown() override
    {
        ZT_RUVO_ScopePrePass::Test_Reset();
        ZT_Actor_HUDHandler::Test_Reset();
        ZT_Game_Core::SetLocalPlayer(nullptr);
        Tolva_DeferredShading::Shutdown();
        Tolva_RUVO_PipelineManager::Shutdown();
        GraphicsFixture::TearDown();
    }
    // The mask's draws in its child of one geometry-buffer pass.
    std::vector<Tolva_RUVO_DeferredShading_TestSupport::ChildDraw> RecordFrame()
    {
        Tolva_DeferredShading::BeginGBufferPass();
        mtl::CommandBuffer* const pxBuffer = Tolva_RUVO_DeferredShading::GetGBufferContext();
        ZT_RUVO_ScopePrePass::Render();
        Tolva_DeferredShading::EndGBufferPass();
        return Tolva_RUVO_DeferredShading_TestSupport::ChildDraws(pxBuffer->GetMTLCommandBuffer(),
                                                                  Tolva_RUVO_DeferredShading::kScopePrepass);
    }
};

TEST_F(ZT_RUVO_ScopePrePassDrawTest, TheMaskIsDrawnOnlyWhileActiveAndKeepsItsFormUnderTheBulletCamera)
{
    struct Case
    {
        char const* szName;
        bool bActive, bScopedFiring, bBulletCam;
        size_t uDraws;
        uint32_t uBuffer;
    };
    Case const axCases[] = {
        {"scope closed", false, false, false, 0, 0},
        {"scope open", true, false, false, 1, 0},
        {"firing scoped", true, true, false, 1, 1},
        {"bullet camera keeps the firing mask", true, false, true, 1, 1},
        {"after the bullet camera", true, false, false, 1, 0},
    };
    ZT_Player xPlayer(1);
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        ZT_RUVO_ScopePrePass::SetActive(rxCase.bActive);
        ZT_Actor_HUDHandler::SetRifleScopedFiring(rxCase.bScopedFiring);
        xPlayer.SetBulletCamActive(rxCase.bBulletCam);
        auto const axDraws = RecordFrame();
        ASSERT_EQ(axDraws.size(), rxCase.uDraws);
        EXPECT_EQ(ZT_RUVO_ScopePrePass::GetCurrentBuffer(), rxCase.uBuffer);
        if (!axDraws.empty())
        {
            EXPECT_FALSE(axDraws[0].bIndexed);
            EXPECT_EQ(axDraws[0].uCount, ZT_RUVO_ScopePrePass::kuVertexCount);
        }
    }
    // Outside the pass there is no child to draw into: nothing happens.
    ZT_RUVO_ScopePrePass::SetActive(true);
    ZT_RUVO_ScopePrePass::Render();
    // Shut down, the mask is gone and the flag with it.
    ZT_RUVO_ScopePrePass::Shutdown();
    EXPECT_FALSE(ZT_RUVO_ScopePrePass::IsActive());
    ZT_RUVO_ScopePrePass::SetActive(true);
    EXPECT_TRUE(RecordFrame().empty());
}
}  // namespace ZT_RUVO_ScopePrePass_Test
