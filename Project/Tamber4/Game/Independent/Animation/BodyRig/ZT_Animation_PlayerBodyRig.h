#pragma once
// ZT_Animation_PlayerBodyRig: the player's body rig. Placeholder until the
// body rigs are built: the five stance records are not filled yet.
//
// Threads: Initialise on the common-initialisation thread.
class ZT_Animation_PlayerBodyRig
{
public:
    static void Initialise() {}
};
