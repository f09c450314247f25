// The loadout page's default HUD and settings answers: a level being played
// (the level-play state machine in its playing state), the shooting range's
// loadout screen, the HUD's custom reticle and the server options' weapon and
// item switches.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"

#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDGauges.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ShootingRangeSystem.h"

bool ZT_FrontEnd_Loadout_Neighbours::IsLevelBeingPlayed() const
{
    return ZT_Game::GetGameState() == ZT_Game::GetPlayingState();
}

bool ZT_FrontEnd_Loadout_Neighbours::IsShootingRangeLoadoutOpen() const { return ZT_HUD_ShootingRangeSystem::IsLoadoutScreenOpen(); }

void ZT_FrontEnd_Loadout_Neighbours::SetHUDCustomReticleIndex(int iIndex) { ZT_Actor_HUDGauges::SetCustomReticleIndex(iIndex); }

bool ZT_FrontEnd_Loadout_Neighbours::IsServerSwitchOn(ESwitch eSwitch) const
{
    ZT_Game_Settings const& rxGame = ZT_Settings::s_xGame;
    bool const abSwitches[NUM_SWITCHES] = {rxGame.m_bSniperRifles, rxGame.m_bSMGs,    rxGame.m_bPistols, rxGame.m_bGrenades,
                                           rxGame.m_bTripMines,    rxGame.m_bLandMines, rxGame.m_bTNT,     rxGame.m_bSMines,
                                           rxGame.m_bPanzerfausts, rxGame.m_bHealthItems};
    return eSwitch >= NUM_SWITCHES || abSwitches[eSwitch];
}
