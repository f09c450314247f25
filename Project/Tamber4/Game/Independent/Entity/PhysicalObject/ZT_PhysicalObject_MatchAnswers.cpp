// The server physical object's default survival answer: the current mode's
// remaining-enemy count.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_PhysicalObject_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"

int ZT_PhysicalObject_Neighbours::GetRemainingEnemyTally() const { return ZT_Settings::GetGameModeRules().GetEnemiesRemaining(); }
