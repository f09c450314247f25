// The loadout page's default HUD answers: the range HUD's loadout screen and
// the HUD gauges' custom reticle.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDGauges.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ShootingRangeSystem.h"

#include <gtest/gtest.h>

namespace zt_frontend_loadout_hud_answers_test
{
TEST(FrontEndLoadoutHUDAnswers, TheRangeLoadoutScreenAndTheCustomReticleAreTheHUDs)
{
    ZT_FrontEnd_Loadout_Neighbours const xDefault;
    ZT_HUD_ShootingRangeSystem::Test_Reset();
    EXPECT_FALSE(xDefault.IsShootingRangeLoadoutOpen());
    EXPECT_FALSE(ZT_HUD_ShootingRangeSystem::OpenLoadoutScreen(7));
    EXPECT_FALSE(xDefault.IsShootingRangeLoadoutOpen());
    EXPECT_TRUE(ZT_HUD_ShootingRangeSystem::OpenLoadoutScreen(ZT_SHOOTING_RANGE_PISTOL));
    EXPECT_TRUE(xDefault.IsShootingRangeLoadoutOpen());
    ZT_HUD_ShootingRangeSystem::Test_Reset();
    EXPECT_FALSE(xDefault.IsShootingRangeLoadoutOpen());

    int const iWas = ZT_Actor_HUDGauges::GetCustomReticleIndex();
    ZT_FrontEnd_Loadout_Neighbours xReticle;
    for (int iReticle : {3, 0, 9})
    {
        xReticle.SetHUDCustomReticleIndex(iReticle);
        EXPECT_EQ(ZT_Actor_HUDGauges::GetCustomReticleIndex(), iReticle);
    }
    ZT_Actor_HUDGauges::SetCustomReticleIndex(iWas);
}
} // namespace zt_frontend_loadout_hud_answers_test
