#pragma once
// ZT_ItemInstance_Projectile_Neighbours: what a projectile launch or throw
// asks of the world when its instance is read from the item and processed
// (installable). The defaults read the owner's client actor, its actor
// brain's best threat, the physics gravity, the line-of-sight tests and the
// movement query.
//
//   class Recorder : public ZT_ItemInstance_Projectile_Neighbours { ... };
//   Recorder xRecorder;
//   ZT_ItemInstance_Projectile::SetNeighbours(&xRecorder);   // null: the default
//
// Threads: main thread only (the equipment's instance processing).
#include "Tolva/Independent/Core/Tolva_Vector.h"

class ZT_ItemInstance_Projectile_Neighbours
{
public:
    virtual ~ZT_ItemInstance_Projectile_Neighbours() = default;
    // The owner's client actor: its current position and whether an AI
    // drives it; false without one.
    virtual bool OwnerClientActor(unsigned int uOwnerGuid, Tolva_Vector_3& rxPosition, bool& rbAI) const;
    // Where an AI owner aims a launch: its actor brain's best threat's
    // position; false without a brain or a threat.
    virtual bool AITargetPosition(unsigned int uOwnerGuid, Tolva_Vector_3& rxAt) const;
    // The physics gravity scalar.
    virtual float GravityScalar() const;
    // A launcher's line of sight from the owner server actor's firing
    // marker (its right hand without one) to rxTo against everything,
    // ignoring the owner: true with the hit point.
    virtual bool LauncherBlocked(unsigned int uOwnerGuid, Tolva_Vector_3 const& rxTo, Tolva_Vector_3& rxHit) const;
    // A player's new projectile: its box swept from the owner's eyes to
    // where it is, and the projectile moved to where the sweep stops.
    virtual void SweepFromOwnerEyes(unsigned int uOwnerGuid, unsigned int uProjectileGuid) const;
    // The analytics report of a master client's launch or throw.
    virtual void ReportItemUsed(unsigned int uItemType) const;
};
