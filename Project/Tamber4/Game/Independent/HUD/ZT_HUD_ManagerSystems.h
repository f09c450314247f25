#pragma once
// The player-wide HUD systems the HUD manager owns. Placeholders until their
// systems are built: each has the life cycle the manager calls and does
// nothing yet (the enemy-sniper warnings, the AI-state text and the tutorial
// triggers). The awareness system, the scope aid and the shooting range are
// built.
//
// Threads: main thread only.
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_AwarenessSystem.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ScopeAid.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ShootingRangeSystem.h"

class ZT_HUD_EnemySniperSystem
{
public:
    void Update() {}
    static void AddCmdsAndVars() {}
};

class ZT_HUD_AI_State
{
public:
    void Update() {}
    static void AddCmdsAndVars() {}
};

class ZT_HUD_TutorialTriggerSystem
{
public:
    void Initialise() {}
    void Update() {}
    static void AddCmdsAndVars() {}
};

