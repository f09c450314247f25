#pragma once
// ZT_Player_Neighbours: what the local player's bullet-camera rule reads of
// the world: the adversarial rule blueprint, the player's actor and the
// hostile actors around it. The default answers read the blueprints and the
// client actors; tests install their own.
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_Vector.h"

class ZT_Player_Neighbours
{
public:
    virtual ~ZT_Player_Neighbours() = default;

    // The adversarial bullet-camera rule (blueprint "Player" 0x4DF08274).
    struct BulletCamRule
    {
        float fMinHealthPercent = 0.0f;
        float fMinSecondsSinceStamp = 0.0f;
        float fHostileRadius = 0.0f;
        float fHostileHeight = 0.0f;
    };
    virtual bool GetAdversarialBulletCamRule(BulletCamRule& rxRule) const;

    struct ActorFacts
    {
        float fHealth = 0.0f;
        float fMaximumHealth = 0.0f;
        unsigned int uStateFlags = 0;
        // Server seconds since the actor's bullet-camera time stamp.
        float fSecondsSinceStamp = 0.0f;
        Tolva_Vector_3 xPosition;
    };
    // False when the actor does not exist.
    virtual bool GetActorFacts(unsigned int uActorGuid, ActorFacts& rxFacts) const;
    // A client actor hostile to the player within the horizontal radius and
    // strictly within the height of the position.
    virtual bool IsHostileActorNear(unsigned int uActorGuid, Tolva_Vector_3 const& rxPosition, float fRadius, float fHeight) const;

    // Null restores the default answers.
    static void Install(ZT_Player_Neighbours* pxNeighbours);
    static ZT_Player_Neighbours& Get();
};
