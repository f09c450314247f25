#pragma once
// The player-wide HUD systems the HUD manager owns. Placeholders until their
// systems are built: each has the life cycle the manager calls and does
// nothing yet (enemy sniper 163, AI-state text
// 164, tutorial triggers and the shooting range 167). The awareness system and the
// scope aid are built.
//
// Threads: main thread only.
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_AwarenessSystem.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ScopeAid.h"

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

class ZT_HUD_ShootingRangeSystem
{
public:
    static void Shutdown() {}
    static void AddCmdsAndVars() {}
};
