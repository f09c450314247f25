// The game modes' default flag base effects on the particle effect host.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Tests/Tolva/Independent/Entity/PFX/Tolva_PFX_EffectTestHost.h"

#include <gtest/gtest.h>

namespace zt_gamemode_flagbaseeffects_test
{
TEST(ZT_GameModeFlagBaseEffects, AnEffectRunsUntilItRunsOutAndAStopForgetsIt)
{
    Tolva_PFX_EffectTestHost::RecordingHost xHost;
    // Only hash 77 gets a template, which is why starting 78 below yields handle 0.
    xHost.AddTemplate(77, true);
    ZT_GameMode_Neighbours xNeighbours;
    float const afAt[3] = {1.0f, 2.05f, 3.0f};
    unsigned int const uHandle = xNeighbours.StartEffect(77, afAt);
    ASSERT_NE(0u, uHandle);
    // Ends the test here if nothing was created, because the next two checks index element 0.
    ASSERT_EQ(1u, xHost.m_xCreated.size());
    EXPECT_EQ(999u, xHost.m_xCreated[0].m_uOwner);
    EXPECT_FALSE(xHost.m_xCreated[0].m_bHasVolume);
    EXPECT_TRUE(xNeighbours.IsEffectRunning(uHandle));
    EXPECT_FALSE(xNeighbours.IsEffectRunning(0));
    EXPECT_EQ(0u, xNeighbours.StartEffect(78, afAt)) << "no such effect: no handle";

    xNeighbours.StopEffect(uHandle);
    // Handle 0 stands for no effect, so this call must not reach the host: two StopEffect calls
    // leave one recorded stop, the one for uHandle with its forget flag set.
    xNeighbours.StopEffect(0);
    ASSERT_EQ(1u, xHost.m_xStops.size());
    EXPECT_EQ(uHandle, xHost.m_xStops[0].m_uHandle);
    EXPECT_TRUE(xHost.m_xStops[0].m_bForget);
    xHost.RunOut(uHandle);
    EXPECT_FALSE(xNeighbours.IsEffectRunning(uHandle));
}
} // namespace zt_gamemode_flagbaseeffects_test
