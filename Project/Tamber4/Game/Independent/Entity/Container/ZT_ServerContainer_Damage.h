#pragma once
// What a server game container's damage intake derives from a request: the
// push of a hit and the result record its client halves are told.
#include "Tolva/Independent/Core/Tolva_Vector.h"

class ZT_EntityDamage_RequestVictim;
class ZT_EntityDamage_ApplyToEntity;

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
} // namespace ZT_ServerContainer_Damage
