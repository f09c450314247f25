// The settings' HUD answers: the HUD handler's enabled, binoculars and
// scope states; when the difficulty is applied the AI snipers' brains take
// its values, the HUD's switches are recomputed and the local player's
// material responses refreshed.
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"

#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"

bool ZT_Settings_Neighbours::IsHUDEnabled() const { return ZT_Actor_HUDHandler::IsHUDEnabled(); }

bool ZT_Settings_Neighbours::IsInBinoculars() const { return ZT_Actor_HUDHandler::IsInBinoculars(); }

bool ZT_Settings_Neighbours::IsInScope() const { return ZT_Actor_HUDHandler::IsInScope(); }

void ZT_Settings_Neighbours::ApplyDifficulty()
{
    Kovo_Project_System::UpdateAIDifficultySettings();
    ZT_Actor_HUDHandler::UpdateDifficulty();
    ZT_Player::UpdateMaterialResponseOverrides();
}
