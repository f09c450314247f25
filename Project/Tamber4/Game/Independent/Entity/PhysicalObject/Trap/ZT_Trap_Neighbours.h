#pragma once
// ZT_Trap_Neighbours: what a server trap asks of the world around it. By
// default the built systems answer: the server actors' box tree, the game's
// line-of-sight tests, the difficulty's combat-finesse scales, the bullet
// camera's state and the area damage (applied at once, or sent through the
// message buffer while the bullet camera runs). Vehicles are found in the
// server vehicles' tree, animals in the animals' tree.
// Installable (tests install recorders).
//
//   ZT_Trap_Neighbours::Install(&xRecorder);   // tests
//   ZT_Trap_Neighbours::Install(nullptr);      // back to the default
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Bounding_Box;
class ZT_EntityDamage_RequestRadial;
class ZT_EntityDamage_RequestCylindrical;
class ZT_ServerEntity_PhysicalObject;
class ZT_ServerEntity_Trap;
struct ZT_EntityBVH_TrapTest_Callback;

class ZT_Trap_Neighbours
{
public:
    enum class Kind
    {
        kVehicles,
        kActors,
        kAnimals,
    };

    virtual ~ZT_Trap_Neighbours() = default;
    static ZT_Trap_Neighbours& Get();
    static void Install(ZT_Trap_Neighbours* pxNeighbours);

    // The kind's tree asked for every entity whose box touches rxBox; the
    // callback keeps the first that counts.
    virtual void Query(Kind eKind, Tolva_Bounding_Box const& rxBox, ZT_EntityBVH_TrapTest_Callback& rxCallback) const;
    // Whether the guid still names a live entity of the kind.
    virtual bool IsLive(Kind eKind, unsigned int uGuid) const;
    // Whether the entity is a server vehicle.
    virtual bool IsVehicle(ZT_ServerEntity_PhysicalObject const& rxEntity) const;
    // A ray of fLength from xStart along the unit xDirection, never hitting
    // uIgnoreGuid: the guid of the first entity hit (0: the environment),
    // 999 when nothing is hit. A body trap tests everything but ragdolls.
    virtual unsigned int CastRay(Tolva_Vector_3 const& xStart, Tolva_Vector_3 const& xDirection, float fLength, unsigned int uIgnoreGuid,
                                 bool bBodyTrap) const;
    // The current difficulty: its hash and the players' combat-finesse
    // scales of the trigger radius and the defuse reach.
    virtual unsigned int GetDifficultyHash() const;
    virtual float GetPlayerTriggerRadiusScale() const;
    virtual float GetPlayerDefuseScale() const;
    // A player's explosion under a new shot ticket: the ticket and the
    // client trap go to the attacker's player bullet node handler (by
    // default its client actor's, when it has one).
    virtual void CompleteExplosion(ZT_ServerEntity_Trap const& rxTrap, unsigned int uAttackerGuid, unsigned int uTicket);
    // Whether the bullet camera holds this blast back for its replay.
    virtual bool IsBulletCamHolding() const;
    // How long the bullet camera's current section lasts (the local
    // player's camera; 0 without one).
    virtual float GetBulletCamSectionDuration() const;
    // The ground straight below xStart within fLength (the environment,
    // physics objects and lifts, never uIgnoreGuid): its distance, or false.
    virtual bool FindGroundBelow(Tolva_Vector_3 const& xStart, float fLength, unsigned int uIgnoreGuid, float& rfDistance) const;
    // The blast, applied now or (bBuffered) sent from the trap with no delay.
    virtual void DeliverBlast(ZT_ServerEntity_Trap const& rxTrap, ZT_EntityDamage_RequestRadial const& rxBlast, bool bBuffered);
    virtual void DeliverBlast(ZT_ServerEntity_Trap const& rxTrap, ZT_EntityDamage_RequestCylindrical const& rxBlast, bool bBuffered);
};
