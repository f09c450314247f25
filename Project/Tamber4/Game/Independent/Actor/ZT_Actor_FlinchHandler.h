#pragma once
// ZT_Actor_FlinchHandler: the actors' flinch reactions. Placeholder until
// flinches are built: the start-up's class-level set-up does nothing yet.
//
// Threads: Initialise on the common-initialisation thread.
class ZT_Actor_FlinchHandler
{
public:
    static void Initialise(bool) {}
};
