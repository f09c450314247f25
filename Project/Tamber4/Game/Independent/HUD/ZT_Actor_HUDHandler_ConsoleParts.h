#pragma once
// ZT_HUD_ConsoleParts: console registrations whose owners are not built
// yet: the weapon-upgrade commands the in-game front end registers right
// after the HUD handler's commands, and those AddConsoleVars runs after its
// own variables (the radial item menu's and the radar's commands and
// variables, the client generic projectile's variables). Each registers
// nothing until its owner is built.
//
// Threads: main thread.

struct ZT_HUD_ConsoleParts
{
    static void WeaponUpgradeAddConsoleCmds() {}
    static void RadialMenuAddCmdsAndVars() {}
    static void RadarAddCmdsAndVars() {}
    static void GenericProjectileAddConsoleVars() {}
};
