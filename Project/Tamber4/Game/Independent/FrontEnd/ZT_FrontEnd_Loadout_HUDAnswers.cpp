// The loadout page's default HUD answers: the shooting range's loadout
// screen and the HUD's custom reticle.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout_Neighbours.h"

#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDGauges.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ShootingRangeSystem.h"

bool ZT_FrontEnd_Loadout_Neighbours::IsShootingRangeLoadoutOpen() const { return ZT_HUD_ShootingRangeSystem::IsLoadoutScreenOpen(); }

void ZT_FrontEnd_Loadout_Neighbours::SetHUDCustomReticleIndex(int iIndex) { ZT_Actor_HUDGauges::SetCustomReticleIndex(iIndex); }
