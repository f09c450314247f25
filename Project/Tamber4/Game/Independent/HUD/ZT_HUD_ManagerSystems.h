#pragma once
// The player-wide HUD systems the HUD manager owns: the awareness system, the
// scope aid, the shooting range, the enemy-sniper warnings, the AI-state text
// and the tutorial triggers.
//
// Threads: main thread only.
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_AI_State.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_AwarenessSystem.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_EnemySniperSystem.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ScopeAid.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ShootingRangeSystem.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_TutorialTriggerSystem.h"
