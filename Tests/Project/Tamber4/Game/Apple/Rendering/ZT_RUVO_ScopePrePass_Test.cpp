// The scope pre-pass's scissor: the band between the scope's margins while
// the pre-pass is up, the whole width otherwise.
#include <gtest/gtest.h>

#include "Project/Tamber4/Game/Apple/Rendering/ZT_RUVO_ScopePrePass.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_ViewportState.h"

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
}  // namespace ZT_RUVO_ScopePrePass_Test
