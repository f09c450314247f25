#pragma once
// ZT_ClientEntity_Actor: the client half of an actor. Placeholder until the
// actor pair is built: only the class-level fall data that the start-up's
// common initialisation fills (nothing yet). No actor exists yet.
//
// Threads: IntialiseFallTypesData on the common-initialisation thread.
class ZT_ClientEntity_Actor
{
public:
    static void IntialiseFallTypesData() {}
};
