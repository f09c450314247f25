// The lean banks: the speed factor from the squared speed, leaning into a
// fast turn, fading on slow turns and resting when still.
#include <gtest/gtest.h>

#include <cmath>

#include "Project/Tamber4/Game/Independent/Animation/ZT_Animation_BankManager.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"

namespace ZT_Animation_BankManager_Test
{
constexpr float kfPi = 3.14159265f;

TEST(ZT_Animation_BankManager, SpeedFactorFromTheSquaredSpeed)
{
    struct Case
    {
        float fSpeedSquared, fFactor;
    } const axCases[] = {{30.0f, 3.0f}, {20.0f, 1.0f}, {28.0f, 1.0f}, {32.0f, 5.0f}, {40.0f, 5.0f}, {-30.0f, 3.0f}};
    for (Case const& rxCase : axCases)
    {
        ZT_Animation_BankManager xBanks;
        xBanks.UpdateParametrics(0.1f, 0.0f, 0.0f, Tolva_Matrix_3x3(), rxCase.fSpeedSquared);
        EXPECT_EQ(rxCase.fFactor, xBanks.GetSpeedFactor()) << rxCase.fSpeedSquared;
    }
}

TEST(ZT_Animation_BankManager, LeansIntoFastTurnsAndFadesOtherwise)
{
    // Speed factor 3, frames of 0.1 s: falls by 0.15, rises by 0.3.
    ZT_Animation_BankManager xBanks;
    Tolva_Matrix_3x3 const xIdentity;
    // Turning one way at pi rad/s: that bank rises towards 3 x pi / 2pi
    // (1 at most), without passing it; the other stays at 0.
    float fHeading = 0.0f;
    for (int i = 0; i < 5; ++i)
    {
        fHeading += kfPi * 0.1f;
        xBanks.UpdateParametrics(0.1f, 0.0f, fHeading, xIdentity, 30.0f);
    }
    EXPECT_NEAR(1.0f, xBanks.GetRightBank(), 1e-5f);
    EXPECT_EQ(0.0f, xBanks.GetLeftBank());
    EXPECT_NEAR(fHeading, xBanks.GetHeading(), 1e-5f);
    // The other way: the leaning bank fades, the other rises.
    fHeading -= kfPi * 0.1f;
    xBanks.UpdateParametrics(0.1f, 0.0f, fHeading, xIdentity, 30.0f);
    EXPECT_NEAR(0.85f, xBanks.GetRightBank(), 1e-5f);
    EXPECT_NEAR(0.3f, xBanks.GetLeftBank(), 1e-5f);
    // Exactly pi/10 per second: both fade.
    fHeading += kfPi / 10.0f * 0.1f;
    xBanks.UpdateParametrics(0.1f, 0.0f, fHeading, xIdentity, 30.0f);
    EXPECT_NEAR(0.7f, xBanks.GetRightBank(), 1e-4f);
    EXPECT_NEAR(0.15f, xBanks.GetLeftBank(), 1e-4f);
    // A heading that wraps past pi counts as the short turn.
    xBanks.SetHeading(kfPi - 0.01f);
    xBanks.UpdateParametrics(0.1f, 0.0f, -kfPi + 0.01f, xIdentity, 30.0f);
    EXPECT_NEAR(0.55f, xBanks.GetRightBank(), 1e-4f);
    // Standing still: both rest, the heading is the move heading.
    xBanks.UpdateParametrics(0.1f, 0.0f, 0.5f, xIdentity, 0.0f);
    EXPECT_EQ(0.0f, xBanks.GetLeftBank());
    EXPECT_EQ(0.0f, xBanks.GetRightBank());
    EXPECT_EQ(0.5f, xBanks.GetHeading());
    // No frame time: no turn rate to divide by.
    xBanks.UpdateParametrics(0.0f, 0.0f, 2.0f, xIdentity, 30.0f);
    EXPECT_TRUE(std::isfinite(xBanks.GetLeftBank()) && std::isfinite(xBanks.GetRightBank()));
}
} // namespace ZT_Animation_BankManager_Test
