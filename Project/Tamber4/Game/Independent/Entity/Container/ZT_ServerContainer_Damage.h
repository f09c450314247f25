#pragma once
// What a server game container's damage intake derives from a request: the
// push of a hit and the result record its client halves are told.
#include "Tolva/Independent/Core/Tolva_Vector.h"

class ZT_EntityDamage_RequestVictim;
class ZT_EntityDamage_ApplyToEntity;
struct ZT_ServerContainer_GameState;

// What the intake asks of the container entity and the systems around it.
class ZT_ServerContainer_DamageOwner
{
public:
    virtual ~ZT_ServerContainer_DamageOwner() = default;
    // The shooting range running (4 none) and an item type's range category
    // (4 for an unknown item type).
    virtual unsigned int GetRangeType() const = 0;
    virtual unsigned int GetItemRangeCategory(unsigned int uItemHash) const = 0;
    virtual void RecordExpiredTargetShot(ZT_EntityDamage_RequestVictim const& rxRequest) = 0;
    // The engine's damage of the part hit; true when a part's damage state
    // changed.
    virtual bool ApplyPartDamage(ZT_EntityDamage_RequestVictim const& rxRequest) = 0;
    // The statistics of a destroyed part (by the container-type blueprint and
    // its multiple count); true when they were recorded.
    virtual bool RecordPartStats(ZT_EntityDamage_RequestVictim const& rxRequest, ZT_ServerContainer_GameState const& rxState) = 0;
    // A hit that broke nothing (container type 19).
    virtual void RecordImpulseHit(ZT_EntityDamage_RequestVictim const& rxRequest) = 0;
    virtual void ApplyImpulse(int iUniqueId, Tolva_Vector_3 const& xImpulse, Tolva_Vector_3 const& xPoint) = 0;
    virtual void SendResult(ZT_EntityDamage_ApplyToEntity const& rxResult) = 0;
};

namespace ZT_ServerContainer_Damage
{
// The request's direction, normalised (a zero direction stays zero), times
// its impulse.
Tolva_Vector_3 HitImpulse(ZT_EntityDamage_RequestVictim const& rxRequest);

// The result a container's client halves are told of a hit on the part
// iUniqueId: the request's damage, attacker and hit fields, health 100 and
// the damage dealt, its damage element (the hit element when negative), no
// skin-element flags, distance -1 and the attack flags (silent, sound
// masked, scoped, attack type, shot location).
void FillResult(ZT_EntityDamage_RequestVictim const& rxRequest, int iUniqueId, ZT_EntityDamage_ApplyToEntity& rxResult);

// How hard and where a part whose damage state changed is pushed, from the
// damage type's design values (without a damage-type blueprint the
// defaults stand).
struct PushTuning
{
    float fMinScale = 0.5f;
    float fMaxScale = 1.5f;
    float fConeRadians = 0.0f; // the design angle in degrees, within 0 to 2 pi
    float fLever = 0.25f;      // within 0 to 1

    static PushTuning FromDesign(float fMinScale, float fMaxScale, float fConeDegrees, float fLever);
    // Negative scales count as 0; low is the smaller, high the maximum
    // scale; fRandom in [0, 1) picks between them.
    float Scale(float fRandom) const;
    // The centre of mass moved toward the hit by the lever, held inside the
    // body's radius when the body has a shape.
    Tolva_Vector_3 Point(Tolva_Vector_3 const& xCentre, Tolva_Vector_3 const& xHit, bool bHasShape, float fRadius) const;
};

// The game's damage intake: the shooting-range filter (wrong category,
// expired target, repeated shot ticket refuse it), the part id (-1: stop),
// the last damage, the engine's part damage, then either the statistics of
// a changed part (or of a forced container) or, for a hit that changed
// nothing but pushes, the type-19 hit while a range runs and the push; the
// result goes to the client halves when bSendToClients. False when the
// filter or the part id stopped it.
bool TakeDamage(ZT_EntityDamage_RequestVictim const& rxRequest, bool bSendToClients, ZT_ServerContainer_GameState& rxState,
                ZT_ServerContainer_DamageOwner& rxOwner);
} // namespace ZT_ServerContainer_Damage
