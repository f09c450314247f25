#pragma once
// ZT_VehicleWeapons_Neighbours: what the vehicle weapon actions (turrets
// 1022 and 1033, the machine guns 1024 and 1049) read of and ask of their vehicle
// brain, its vehicle and the vehicle's equipment, behind one installable
// object keyed by the running brain. By default the brain's owner is the
// vehicle: its markers, orientation, destroyed state, crew, aim setters,
// designer events, dual weapon, blueprint and weapons (its equipment) answer
// from the server vehicle of that guid (none without one), shoot-at
// markers and targets from the server entities of their guids. The vehicle
// brain (ZT_Brain_Vehicle) answers its knowledge and switches (another
// brain: no knowledge, so the actions fire nothing); a burst cancel ends the
// turret weapons' running bursts. Tests install a recording vehicle.
//
//   ZT_VehicleWeapons_Neighbours& rxVehicle = ZT_VehicleWeapons_Neighbours::Get();
//   ZT_VehicleWeapons_Neighbours::Marker xPivot;
//   if (rxVehicle.GetMarker(rxBrain, kuTurretPivot, xPivot)) ...
//
// Threads: the reads and the aim setters from the brain's worker (the
// threaded updates); weapon requests, burst cancels and designer events
// only from the main thread (the actions carry a worker's requests over
// to their main-thread update).
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Kovo_Brain;

class ZT_VehicleWeapons_Neighbours
{
public:
    static constexpr unsigned int kuNoGuid = 999;
    // The weapons a vehicle works: its first and second main weapon and its
    // machine-gun equipment.
    enum WeaponSlot : int
    {
        WEAPON_MAIN = 0,
        WEAPON_SECOND = 1,
        WEAPON_MG = 2,
    };
    struct Marker
    {
        Tolva_Vector_3 xPosition;
        Tolva_Matrix_3x3 xOrientation;
    };
    // A knowledge record of the brain's: whose, where it was last known,
    // its state field.
    struct Knowledge
    {
        bool bExists = false;
        unsigned int uTarget = kuNoGuid;
        Tolva_Vector_3 xLastKnown;
        int iState = 0;
    };
    // What an entity is to aim at (by guid).
    struct Target
    {
        bool bPhysical = false;   // a physical object
        bool bActor = false;      // an actor (class 0x8001)
        bool bAlive = false;      // a live actor
        Tolva_Vector_3 xPosition;
        Tolva_Vector_3 xChest;
        Tolva_Vector_3 xEyes;
    };
    struct Weapon
    {
        bool bExists = false;
        int iCategory = 0;       // the current item's category (ZT_EITEMCATEGORY)
        bool bIdle = false;
        bool bFiring = false;
        bool bHasAmmunition = false;
    };

    // A machine gun's two markers: the barrel (position, forward, up and
    // side axes) and the pivot (position, forward and side axes); Update
    // keeps a missing marker's last values.
    struct GunMarkers
    {
        Tolva_Vector_3 xBarrelPosition, xBarrelForward, xBarrelUp, xBarrelSide;
        Tolva_Vector_3 xPivotPosition, xPivotForward, xPivotSide;
        void Update(Kovo_Brain const& rxBrain, unsigned int uBarrelHash, unsigned int uPivotHash);
    };

    virtual ~ZT_VehicleWeapons_Neighbours() = default;

    // ---- The vehicle --------------------------------------------------------------------------
    virtual bool GetMarker(Kovo_Brain const&, unsigned int uNameHash, Marker& rxOut) const;
    virtual bool GetOrientation(Kovo_Brain const&, Tolva_Matrix_3x3& rxOut) const;
    // Both destroyed-state flags clear (neither destroyed nor being destroyed).
    virtual bool IsIntact(Kovo_Brain const&) const;
    virtual void SetTurretAimDirection(Kovo_Brain&, Tolva_Vector_3 const&);
    virtual void SetAimDirection(Kovo_Brain&, Tolva_Vector_3 const&);
    virtual void SetMGAimDirection(Kovo_Brain&, Tolva_Vector_3 const&);
    virtual void SetTimeToPlayTurretAnimUntil(Kovo_Brain&, float);
    virtual void SetTurretAnimDirectionIsLeft(Kovo_Brain&, bool);
    virtual bool SupportsDualWeapon(Kovo_Brain const&) const;
    // The vehicle's designer messages for the event (main thread).
    virtual void SendMessagesForEvent(Kovo_Brain&, unsigned int uEvent);

    // ---- The crew ---------------------------------------------------------------------------
    virtual bool HasMainGunner(Kovo_Brain const&) const;
    virtual bool IsMainGunnerKilled(Kovo_Brain const&) const;
    virtual bool IsDriverDead(Kovo_Brain const&) const;
    virtual bool HasMGGunner(Kovo_Brain const&) const;
    virtual bool IsMGGunnerActive(Kovo_Brain const&) const;

    // ---- The vehicle brain's knowledge and switches --------------------------------------------
    // The best turret knowledge's target, the best turret-or-machine-gun
    // threat knowledge's target (999: none).
    virtual unsigned int GetBestTurretTarget(Kovo_Brain const&) const;
    virtual unsigned int GetBestTurretOrMGTarget(Kovo_Brain const&) const;
    virtual bool HasThreatKnowledgeForTurretToAimAt(Kovo_Brain const&) const;
    virtual bool ShouldFireAtThreat(Kovo_Brain const&) const;
    virtual bool IsMainWeaponFiringDisabledInCurrentAimingAngle(Kovo_Brain const&) const { return false; }
    virtual bool GetTurretAimAtPosition(Kovo_Brain const&, unsigned int uTarget, Tolva_Vector_3 const& rxPivot,
                                        Tolva_Vector_3& rxOut) const;
    virtual bool GetRandomSearchDirectionForTurret(Kovo_Brain&, Tolva_Vector_3& rxOut) const;
    virtual Tolva_Vector_3 GetAimAtPositionForTargetAndSetBulletSpread(Kovo_Brain&, unsigned int uTarget) const;
    virtual bool IsTargetChanged(Kovo_Brain const&) const;
    virtual void ClearTargetChanged(Kovo_Brain&);
    virtual bool IsTurretSearchOn(Kovo_Brain const&) const { return false; }
    virtual bool IsCategory7On(Kovo_Brain const&) const;
    virtual float GetTurretFireDelay(Kovo_Brain const&) const { return 0.0f; }
    virtual float GetTurretReloadTime(Kovo_Brain const&) const { return 0.0f; }
    // A live actor target's hold-fire time (0 for anything else; the server
    // actor keeps none, so 0 by default).
    virtual float GetHoldFireTime(unsigned int /*uTarget*/) const { return 0.0f; }

    // ---- The half-track machine gun's view ------------------------------------------------------
    // The half-track's machine-gunner (false for other vehicles).
    virtual bool IsMGGunnerDead(Kovo_Brain const&) const;
    virtual Knowledge GetBestMGKnowledge(Kovo_Brain const&) const;
    virtual Knowledge GetBestTurretKnowledge(Kovo_Brain const&) const;
    virtual bool HasVisionKnowledgeOfThreat(Kovo_Brain const&) const;
    virtual bool CanSee(Kovo_Brain const&, unsigned int uTarget, float fWithin) const;
    virtual bool ShouldSearchForThreat(Kovo_Brain const&) const;
    virtual float GetLastSeenThreatTimeBeforeTurretSearch(Kovo_Brain const&) const;
    // The brain's shoot-at targets (999: none); a shoot-at entity's position
    // while it exists and neither of its off flags (ignored, redirecting) is
    // set (by default the server shoot-at marker's, ZT_ServerEntity_ShootAt).
    virtual unsigned int GetMGBodyShootAtGuid(Kovo_Brain const&) const;
    virtual unsigned int GetTurretShootAtGuid(Kovo_Brain const&) const;
    virtual bool GetActiveShootAtPosition(unsigned int uGuid, Tolva_Vector_3& rxOut) const;
    // By default the server physical object of the guid: its position and,
    // for a server actor, its chest and eyes and whether it has health left.
    virtual Target GetTarget(unsigned int uGuid) const;
    // The vehicle blueprint's parameter (false: no blueprint; the default
    // stands when the blueprint lacks it).
    virtual bool GetBlueprintFloat(Kovo_Brain const& rxBrain, unsigned int uHash, float& rfValue) const;
    virtual float GetMinBurstPause(Kovo_Brain const&) const;
    virtual float GetMaxBurstPause(Kovo_Brain const&) const;

    // ---- The weapons ------------------------------------------------------------------------
    // The vehicle's equipment of the slot (the machine gun's as the vehicle
    // says); no weapon without a current item.
    virtual Weapon GetWeapon(Kovo_Brain const& rxBrain, int iSlot) const;
    virtual void RequestFire(Kovo_Brain& rxBrain, int iSlot);
    virtual void RequestReload(Kovo_Brain& rxBrain, int iSlot);
    virtual void RequestIdle(Kovo_Brain& rxBrain, int iSlot);
    // Ends the running bursts of the weapons the turret fires: the first,
    // and the second when the vehicle supports a dual weapon.
    virtual void CancelBurst(Kovo_Brain& rxBrain);

    static void Install(ZT_VehicleWeapons_Neighbours* pxNeighbours);
    static ZT_VehicleWeapons_Neighbours& Get();
};
