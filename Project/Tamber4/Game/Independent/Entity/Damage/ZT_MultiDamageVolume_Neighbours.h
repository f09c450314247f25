#pragma once
// ZT_MultiDamageVolume_Neighbours: what the game's multi-damage volume
// (ZT_ServerEntity_MultiDamageVolume) reads of the world and what it sends,
// behind one installable object. By default the built systems answer: the
// server actors and vehicles (through their trees), the flag pickups, the
// game clock, the damage resistances, the shot tickets, the statistics and
// the victim request message.
//
//   ZT_MultiDamageVolume_Neighbours::Install(&xRecording);   // tests, bench
//   ZT_MultiDamageVolume_Neighbours::Get().QueryActors(xBox, xVisitor);
//
// Threads: main thread (the volume's update).
#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Bounding_Box;
class ZT_EntityDamage_RequestVictim;

// A damageable thing as the volume's occupancy test sees it.
struct ZT_MultiDamageVolume_Victim
{
    unsigned int uGuid = 999;
    bool bActive = false;         // the entity is active
    bool bDamageEnabled = true;   // the physical object takes damage
    bool bDestroyed = false;
    bool bPlayer = false;         // a player's actor
    float fHealth = 0.0f;
    bool bHasBox = false;         // a body with a shape box: xBox is its world box
    Tolva_OBB xBox;
    Tolva_Vector_3 xPosition;
    unsigned int uSurfaceTypeHash = 0;
    unsigned int uPickupKind = 0;  // pickups only
};

class ZT_MultiDamageVolume_Visitor
{
public:
    virtual void Visit(ZT_MultiDamageVolume_Victim const& rxVictim) = 0;

protected:
    ~ZT_MultiDamageVolume_Visitor() = default;
};

class ZT_MultiDamageVolume_Neighbours
{
public:
    virtual ~ZT_MultiDamageVolume_Neighbours() = default;

    // -- Clock --------------------------------------------------------------
    // Not paused and the game time scale above 0.
    virtual bool IsGameRunning() const;
    // The frame's game time step (seconds).
    virtual float GetGameTimeStep() const;
    virtual bool IsDestroyingAllEntities() const;

    // -- Victims ------------------------------------------------------------
    // The actors whose tree boxes overlap the box (the server actors' tree).
    virtual void QueryActors(Tolva_Bounding_Box const& xBox, ZT_MultiDamageVolume_Visitor& rxVisitor) const;
    // The vehicles whose tree boxes overlap the box (the server vehicles' tree).
    virtual void QueryVehicles(Tolva_Bounding_Box const& xBox, ZT_MultiDamageVolume_Visitor& rxVisitor) const;
    // Every actor of the actor table, in guid order.
    virtual void ForEachActor(ZT_MultiDamageVolume_Visitor& rxVisitor) const;
    // The actors of the players that have a player info (tracking).
    virtual void ForEachPlayerActor(ZT_MultiDamageVolume_Visitor& rxVisitor) const;
    // The current game mode is flag-based, and its flag pickups.
    virtual bool IsFlagMode() const;
    virtual void ForEachFlagPickup(ZT_MultiDamageVolume_Visitor& rxVisitor) const;

    // -- Damage ---------------------------------------------------------------
    virtual float GetDamageResistance(unsigned int uGuid, unsigned int uDamageTypeHash) const;
    virtual unsigned int TakeShotTicket();
    virtual void SendVictim(ZT_EntityDamage_RequestVictim const& rxRequest, unsigned int uSourceGuid);

    // -- Kill credit ------------------------------------------------------------
    // The attacker the actor recorded from the last damage it took (999: none).
    virtual unsigned int GetRecordedAttacker(unsigned int uActorGuid) const;
    // A live server actor that is not a player's.
    virtual bool IsAIActor(unsigned int uGuid) const;
    virtual bool IsSinglePlayer() const;
    // The local player's actor (999: none).
    virtual unsigned int GetLocalPlayerActor() const;
    virtual void RecordAttack(unsigned int uTicket, unsigned int uAttackerGuid, unsigned char ucAttackKind);

    // -- Players inside -----------------------------------------------------------
    // The actor's current damage volume (999: none).
    virtual unsigned int GetCurrentDamageVolume(unsigned int uActorGuid) const;
    virtual void SetCurrentDamageVolume(unsigned int uActorGuid, unsigned int uVolumeGuid);

    // Null restores the default.
    static void Install(ZT_MultiDamageVolume_Neighbours* pxNeighbours);
    static ZT_MultiDamageVolume_Neighbours& Get();
};
