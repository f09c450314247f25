// The loadout page's default HUD answers: the range HUD's loadout screen and
// the HUD gauges' custom reticle.
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDGauges.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ShootingRangeSystem.h"

#include <gtest/gtest.h>

namespace zt_frontend_loadout_hud_answers_test
{
// Checks what ZT_FrontEnd_Loadout_Neighbours answers when nothing overrides it: whether the
// shooting range's loadout screen is open, which custom reticle the HUD gauges hold, and which
// server switches are on. The answers come from static state of other classes, so the tests change
// that state directly and ask the neighbours object afterwards. That state outlives a test, hence
// the first test resets the range and writes the old reticle back, and the second restores the
// settings from a copy. The checks are EXPECTs, which carry on after a failure, so the restoring
// lines are still reached.
TEST(FrontEndLoadoutHUDAnswers, TheRangeLoadoutScreenAndTheCustomReticleAreTheHUDs)
{
    ZT_FrontEnd_Loadout_Neighbours const xDefault;
    ZT_HUD_ShootingRangeSystem::Test_Reset();
    EXPECT_FALSE(xDefault.IsShootingRangeLoadoutOpen());
    // Index 7 is refused, and a refused call must leave the screen closed, as the next line
    // checks.
    EXPECT_FALSE(ZT_HUD_ShootingRangeSystem::OpenLoadoutScreen(7));
    EXPECT_FALSE(xDefault.IsShootingRangeLoadoutOpen());
    EXPECT_TRUE(ZT_HUD_ShootingRangeSystem::OpenLoadoutScreen(ZT_SHOOTING_RANGE_PISTOL));
    EXPECT_TRUE(xDefault.IsShootingRangeLoadoutOpen());
    ZT_HUD_ShootingRangeSystem::Test_Reset();
    EXPECT_FALSE(xDefault.IsShootingRangeLoadoutOpen());

    int const iWas = ZT_Actor_HUDGauges::GetCustomReticleIndex();
    ZT_FrontEnd_Loadout_Neighbours xReticle;
    // Neighbouring values differ, so a setter that did nothing would fail at the 0 at the latest,
    // whatever the index was before.
    for (int iReticle : {3, 0, 9})
    {
        xReticle.SetHUDCustomReticleIndex(iReticle);
        EXPECT_EQ(ZT_Actor_HUDGauges::GetCustomReticleIndex(), iReticle);
    }
    ZT_Actor_HUDGauges::SetCustomReticleIndex(iWas);
}

// Each of the ten switches answers from its own field of the current game's
// settings, in the stored order; nothing past them is restricted.
TEST(FrontEndLoadoutHUDAnswers, TheServerSwitchesAreTheCurrentGamesOptions)
{
    using N = ZT_FrontEnd_Loadout_Neighbours;
    ZT_Game_Settings const xWas = ZT_Settings::s_xGame;
    ZT_Game_Settings& rxGame = ZT_Settings::s_xGame;
    // The position in this array is the switch's number: entry u must be the field that answers
    // for ESwitch value u, so a new switch needs its field at the same place.
    bool ZT_Game_Settings::* const apSwitches[N::NUM_SWITCHES] = {
        &ZT_Game_Settings::m_bSniperRifles, &ZT_Game_Settings::m_bSMGs,      &ZT_Game_Settings::m_bPistols,
        &ZT_Game_Settings::m_bGrenades,     &ZT_Game_Settings::m_bTripMines, &ZT_Game_Settings::m_bLandMines,
        &ZT_Game_Settings::m_bTNT,          &ZT_Game_Settings::m_bSMines,    &ZT_Game_Settings::m_bPanzerfausts,
        &ZT_Game_Settings::m_bHealthItems};
    N const xDefault;
    for (unsigned int uOff = 0; uOff < N::NUM_SWITCHES; ++uOff)
    {
        // Everything on, then one off: with uOff = 2 just the pistols' switch may answer false. A
        // switch that read another one's field would fail in two rounds, its own and the other's.
        for (bool ZT_Game_Settings::* pSwitch : apSwitches)
            rxGame.*pSwitch = true;
        rxGame.*apSwitches[uOff] = false;
        for (unsigned int u = 0; u < N::NUM_SWITCHES; ++u)
            EXPECT_EQ(xDefault.IsServerSwitchOn(static_cast<N::ESwitch>(u)), u != uOff) << uOff << " " << u;
        EXPECT_TRUE(xDefault.IsServerSwitchOn(N::NUM_SWITCHES));
    }
    ZT_Settings::s_xGame = xWas;
}
} // namespace zt_frontend_loadout_hud_answers_test
