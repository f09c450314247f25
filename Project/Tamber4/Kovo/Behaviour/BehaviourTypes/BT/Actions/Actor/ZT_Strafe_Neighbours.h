#pragma once
// ZT_Strafe_Neighbours: what the strafe (1030) and the clear-area action
// (1085) read of and ask of the world, behind one installable object. By
// default the built systems answer: the brain's markers, test parameters,
// squad and movement behaviour, the physics movement query, the waypoint
// space and line-of-fire data, line of sight, the danger-zone volumes, the
// fire-weapon node, the cover peek helper and the master equipment.
//
//   ZT_Strafe_Neighbours& rxWorld = ZT_Strafe_Neighbours::Get();
//   float const fReach = rxWorld.SweepBox(rxBrain, xChest, xDirection * 3.0f);
//
// Threads: the strafe's activation and threaded update run on the brain's
// worker (queries only, no writes outside the brain and its movement); the
// clear-area action on the main thread.
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Kovo_Project_Brain;

class ZT_Strafe_Neighbours
{
public:
    static constexpr unsigned int kuNoGuid = 999;

    // A danger zone: its clearing state and its first volume.
    struct Zone
    {
        bool bExists = false;
        bool bClearing = false;
        bool bVolume = false;
        Tolva_Bounding_Box xBox;                 // the volume's axis-aligned box
        Tolva_Vector_3 xAxisX{1.0f, 0.0f, 0.0f}; // the volume's local axes
        Tolva_Vector_3 xAxisZ{0.0f, 0.0f, 1.0f};
    };

    virtual ~ZT_Strafe_Neighbours() = default;

    // ---- Strafe ----
    // The soldier's chest marker.
    virtual Tolva_Vector_3 GetChest(Kovo_Project_Brain const& rxBrain) const;
    // How far a 0.5 m box moves from rxFrom along rxMove before it meets
    // something (the soldier's own body ignored).
    virtual float SweepBox(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxMove) const;
    // The nearest valid waypoint-space position under the brain's test
    // parameters; false none.
    virtual bool ResolveToValidPosition(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3& rxPosition) const;
    // The waypoint nearest rxAt has line-of-fire cover from the one nearest rxFrom.
    virtual bool HasWaypointCover(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3 const& rxAt, Tolva_Vector_3 const& rxFrom) const;
    // The line from rxFrom toward rxTo meets the world, or an entity short
    // of the last metre (the soldier himself ignored).
    virtual bool IsLineBlocked(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxTo) const;

    // ---- Movement ----
    virtual bool HasMovement(Kovo_Project_Brain const& rxBrain) const;
    // A path search to the place: 0 failed, 1 a path at once, 2 searching.
    virtual int FindPathTo(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxTo);
    // 0 failed, 1 ready, 2 searching.
    virtual int GetSearchStatus(Kovo_Project_Brain const& rxBrain) const;
    virtual bool StartTraversal(Kovo_Project_Brain& rxBrain);
    virtual bool IsTraversingOrStarting(Kovo_Project_Brain const& rxBrain) const;
    virtual bool IsMovementFinished(Kovo_Project_Brain const& rxBrain) const;
    virtual bool HasMovementFailed(Kovo_Project_Brain const& rxBrain) const;
    virtual bool CanTerminateMovement(Kovo_Project_Brain const& rxBrain) const;
    virtual void SetSpeed(Kovo_Project_Brain& rxBrain, float fSpeed);
    // A refined from-to route from the soldier to the place under the
    // brain's parameters; false when none could be asked for.
    virtual bool StartRoute(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxTo);
    // Stops the movement's search and walk and lets the route go.
    virtual void StopRoute(Kovo_Project_Brain& rxBrain);

    // ---- Clear area ----
    virtual bool GetZone(unsigned int uGuid, Zone& rxOut) const;
    virtual bool ZoneContains(unsigned int uGuid, Tolva_Vector_3 const& rxAt) const;
    virtual float ZoneDistanceTo(unsigned int uGuid, Tolva_Vector_3 const& rxAt) const;
    // In waypoint space under the default test parameters.
    virtual bool IsInWaypointSpace(Tolva_Vector_3 const& rxAt) const;
    virtual Tolva_Vector_3 GetPosition(Kovo_Project_Brain const& rxBrain) const;
    virtual Tolva_Vector_3 GetEyes(Kovo_Project_Brain const& rxBrain) const;
    // The squad's position when the squad has two or more members alive.
    virtual bool GetSquadPosition(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3& rxOut) const;
    virtual void Look(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxDirection);
    virtual void StopFiring(Kovo_Project_Brain& rxBrain);
    virtual void ResetCover(Kovo_Project_Brain& rxBrain);
    // The master equipment unstows its weapon when its current item is stowed.
    virtual void UnstowWeapon(Kovo_Project_Brain& rxBrain);

    // Null restores the default.
    static void Install(ZT_Strafe_Neighbours* pxNeighbours);
    static ZT_Strafe_Neighbours& Get();
};
