#pragma once
// ZT_EntityDamage_RequestRadial: area damage. Placeholder until damage is
// built: its console variables are not registered yet. Its answer to the
// engine's radial forces is not installed either: until it exists the
// engine pushes the bodies itself.
//
// Threads: main thread only.
class ZT_EntityDamage_RequestRadial
{
public:
    static void AddDVSVariables() {}
};
