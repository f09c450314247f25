#pragma once
// ZT_ServerEntity_Actor: the server half of an actor. Placeholder until the
// actor pair is built: the actors' box tree (refreshed by a frame step
// before the AI agents run, reset when a level ends) and the players' light
// values (a frame step) do nothing yet.
//
// Create is the creator of classes 0x8001 (actor) and 0x8002 (player): it
// always builds class 0x8001, so a level's player entity becomes an
// ordinary actor whose client half comes from the actor's registration.
// Until the actor class exists the construction is a seam that builds
// nothing (tests install a recording fake).
//
// Threads: main thread only (frame steps, the level-play states).
class Tolva_Entity_Server;

class ZT_ServerEntity_Actor
{
public:
    static constexpr unsigned short kusClassID = 0x8001;
    typedef Tolva_Entity_Server* (*ConstructFn)(unsigned short usClassID, unsigned int uGuid);

    static Tolva_Entity_Server* Create(unsigned int uGuid)
    {
        return s_pfnConstructPlaceholder ? s_pfnConstructPlaceholder(kusClassID, uGuid) : nullptr;
    }
    // Null: no actor is built.
    static void SetConstructPlaceholder(ConstructFn pfnConstruct) { s_pfnConstructPlaceholder = pfnConstruct; }

    static void UpdateBVH() {}
    static void ResetBVH() {}
    static void UpdatePlayerLightValue() {}

private:
    static inline ConstructFn s_pfnConstructPlaceholder = nullptr;
};
