// The settings' HUD answers: the HUD handler's enabled, binoculars and
// scope states; when the difficulty is applied its switches are recomputed
// and the local player's material responses refreshed.
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"

#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"

bool ZT_Settings_Neighbours::IsHUDEnabled() const { return ZT_Actor_HUDHandler::IsHUDEnabled(); }

bool ZT_Settings_Neighbours::IsInBinoculars() const { return ZT_Actor_HUDHandler::IsInBinoculars(); }

bool ZT_Settings_Neighbours::IsInScope() const { return ZT_Actor_HUDHandler::IsInScope(); }

void ZT_Settings_Neighbours::ApplyDifficulty()
{
    ZT_Actor_HUDHandler::UpdateDifficulty();
    ZT_Player::UpdateMaterialResponseOverrides();
}
