#pragma once
// The player-wide HUD systems the HUD manager owns. Placeholders until their
// systems are built: each has the life cycle the manager calls and does
// nothing yet (awareness 163, scope aid 165, the shooting range 167; the
// tutorial triggers, the enemy sniper and the AI-state text are built).
//
// Threads: main thread only.

#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_AI_State.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_EnemySniperSystem.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_TutorialTriggerSystem.h"

class ZT_HUD_AwarenessSystem
{
public:
    static void AddCmdsAndVars() {}
};

class ZT_HUD_ScopeAid
{
public:
    void Update() {}
    void RenderCurrentlySelectedTarget() {}
    void RenderScopeHitIndicators() {}
    static void AddCmdsAndVars() {}
};

class ZT_HUD_ShootingRangeSystem
{
public:
    static void Shutdown() {}
    static void AddCmdsAndVars() {}
};
