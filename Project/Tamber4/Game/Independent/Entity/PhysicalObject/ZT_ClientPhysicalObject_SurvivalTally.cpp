// The client physical object's default survival answer: the current mode's
// remaining-enemy count, as the server half reads it.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientPhysicalObject_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"

int ZT_ClientPhysicalObject_Neighbours::GetRemainingEnemyTally() { return ZT_Settings::GetGameModeRules().GetEnemiesRemaining(); }
