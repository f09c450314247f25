// The settings' HUD answers: the HUD handler's enabled, binoculars and
// scope states, and its difficulty switches recomputed when the difficulty
// is applied.
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"

#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"

bool ZT_Settings_Neighbours::IsHUDEnabled() const { return ZT_Actor_HUDHandler::IsHUDEnabled(); }

bool ZT_Settings_Neighbours::IsInBinoculars() const { return ZT_Actor_HUDHandler::IsInBinoculars(); }

bool ZT_Settings_Neighbours::IsInScope() const { return ZT_Actor_HUDHandler::IsInScope(); }

void ZT_Settings_Neighbours::ApplyDifficulty() { ZT_Actor_HUDHandler::UpdateDifficulty(); }
