#pragma once
// ZT_SpecialFX_Manager: the game's effect bookkeeping (finished effects
// cleaned up, material effect timers advanced). Placeholder until the
// game's effects are built: its frame steps do nothing yet.
//
// Threads: main thread only (frame steps).
class ZT_SpecialFX_Manager
{
public:
    static void CleanUpEffects() {}
    static void UpdateMaterialTimers() {}
};
