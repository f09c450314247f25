#pragma once
// ZT_Spawning_Neighbours: what the game's spawn controllers and spawn-point
// containers ask of systems not built yet, behind one installable object,
// neutral by default: no command post is active. A server vehicle is a
// vehicle: its seats, crew and options are its own (ZT_Vehicle_Crew.cpp). The
// nearest node of a spline network is the truck movement's breadth-first
// walk. A spawn point's
// gamescene node is its first link that names a gamescene node (999 none).
// Each system takes its calls over when it is built (docs/ARCHITECTURE.md,
// the placeholder table).
//
//   ZT_Spawning_Neighbours::Install(&xRecorder);
//   ...
//   ZT_Spawning_Neighbours::Install(nullptr);   // the neutral default again
//
// Threads: main thread.
class Tolva_Entity_Server;
class Tolva_ServerNode_SpawnPoint;
class Tolva_Vector_3;

class ZT_Spawning_Neighbours
{
public:
    virtual ~ZT_Spawning_Neighbours() = default;

    // What a vehicle controller sets on the vehicle it spawned.
    struct VehicleOptions
    {
        bool bStopForThreat = true;
        bool bDismountOnPlayerAcquired = true;
        bool bDontStopForBulletDamage = false;
        bool bCountsForAttackScores = true;
        bool bIgnorePassengerCasualties = false; // trucks only
        float fPassengerBoardingDelay = 1.0f;
    };

    // A server vehicle; its passenger seats (0 for anything else) and the
    // actor seated in one.
    virtual bool IsVehicle(Tolva_Entity_Server const& rxEntity) const;
    virtual unsigned int GetNumPassengerSeats(Tolva_Entity_Server const& rxEntity) const;
    virtual void SetPassengerGuid(Tolva_Entity_Server& rxEntity, unsigned int uSeat, unsigned int uActorGuid);
    // The vehicle takes the options its kind keeps (stopping for threats,
    // the truck's and half-track's dismount on an acquired player, the
    // truck's bullet-damage and casualty switches) and the boarding delay;
    // no vehicle keeps the attack-score switch.
    virtual void ApplyVehicleOptions(Tolva_Entity_Server& rxEntity, VehicleOptions const& rxOptions);
    // The vehicle brain's initial gamescene guid moves to its deferred slot
    // (and becomes 999) and its gamescene flag 0x10 is cleared.
    virtual void DeferBrainGamescene(Tolva_Entity_Server& rxEntity);

    virtual unsigned int GetSpawnPointGamesceneNode(Tolva_ServerNode_SpawnPoint const& rxPoint) const;
    // The gamescene node on the spline network of that node nearest to the
    // position (999 none).
    virtual unsigned int GetNearestGS2NodeOnSplineNetwork(unsigned int uNodeGuid, Tolva_Vector_3 const& rxPosition) const;
    // An active, not captured command post within the distance of the position (the built posts).
    virtual bool IsActiveCommandPostWithin(Tolva_Vector_3 const& rxAt, float fDistance) const;

    // Null installs the neutral default.
    static void Install(ZT_Spawning_Neighbours* pxNeighbours);
    static ZT_Spawning_Neighbours& Get();
};
