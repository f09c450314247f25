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
// The debug texts of stances and aiming states, the interaction
// blueprints by interaction kind and the enemy types by blueprint hash are
// built.
//
// Threads: main thread only (frame steps, the level-play states); the
// tables on any thread.
class Tolva_Entity_Server;
enum ZT_ENEMY_TYPE : int;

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

    // Text of a stance (0-3) or aiming state (0-3); "Unknown" otherwise.
    static const char* GetStanceTypeString(int iStance);
    static const char* GetAIAimingStateTypeString(int iAimingState);
    // Hash of the interaction blueprint (type 0x43563E73) of interaction
    // kinds 7 to 38; 0 for 9 to 11 and out of range.
    static unsigned int GetInteractionBlueprintHash(int iInteractState);
    static constexpr unsigned int kuInteractionBlueprintTypeHash = 0x43563E73u;
    // The enemy type of a blueprint's enemy-type name hash; "Special/VIP"
    // for any hash not known.
    static ZT_ENEMY_TYPE FindEnemyType(unsigned int uEnemyTypeHash);

    static void UpdateBVH() {}
    static void ResetBVH() {}
    static void UpdatePlayerLightValue() {}

private:
    static inline ConstructFn s_pfnConstructPlaceholder = nullptr;
};
