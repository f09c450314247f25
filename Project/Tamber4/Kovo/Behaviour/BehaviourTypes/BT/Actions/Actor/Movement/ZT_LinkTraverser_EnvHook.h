#pragma once
// ZT_LinkTraverser_EnvHook (kind 3): takes the links of environment hooks
// (vaults, drops, climbs) and cannot be paused while it runs. Not built yet
// (docs/ARCHITECTURE.md, the placeholder table): it never starts, so it is
// never current and its termination does nothing.
//
// Threads: inside the owning movement behaviour's update.
#include "Project/Kovo/Behaviour/BehaviourTypes/Movement/Kovo_LinkTraverser.h"

class ZT_LinkTraverser_EnvHook : public Kovo_LinkTraverser
{
public:
    static constexpr int kiKind = 3;
    ZT_LinkTraverser_EnvHook() : Kovo_LinkTraverser(kiKind) {}
    bool CanBePaused() const override { return false; }
    // Made ready for a new path or after loading.
    void Initialise() {}
    // Ends a running hook at once (the movement is deactivated).
    void ForceTermination() {}
};
