#pragma once
// Tolva_PFX_Group: the groups particle effects are started in (a level's
// effects are started and stopped together). Life-cycle entry points only;
// the groups themselves are still to be built here. The game brings them up
// when its players initialise and down at its shut-down.
//
// Threads: main thread only.
class Tolva_PFX_Group
{
public:
    static void Initialise() {}
    static void Shutdown() {}
};
