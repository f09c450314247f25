#pragma once
// ZT_HUD_ConsoleParts: the console registrations AddConsoleVars runs after
// its own variables whose owners are not built yet: the radial item menu's
// and the radar's commands and variables and the client generic
// projectile's variables. Each registers nothing until its owner is built.
//
// Threads: main thread.

struct ZT_HUD_ConsoleParts
{
    static void RadialMenuAddCmdsAndVars() {}
    static void RadarAddCmdsAndVars() {}
    static void GenericProjectileAddConsoleVars() {}
};
