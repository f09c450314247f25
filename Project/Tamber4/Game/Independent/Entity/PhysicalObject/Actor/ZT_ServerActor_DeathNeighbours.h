#pragma once
// ZT_ServerActor_DeathNeighbours: what the server actor's death (MakeDead)
// and its choice of a spawn place tell or ask of systems not built yet,
// behind one installable object, neutral by default (a squad hears of its
// member's death, the relay towers, command posts and airlocks answer
// from the built entities, a driver's vehicle from the server vehicle). Each
// system takes its calls over when it is built (docs/ARCHITECTURE.md, the
// placeholder table).
//
//   ZT_ServerActor_DeathNeighbours::Install(&xRecorder);
//   ...
//   ZT_ServerActor_DeathNeighbours::Install(nullptr);   // the neutral default again
//
// Threads: main thread.
class Tolva_Vector_3;
class ZT_ServerEntity_Actor;
struct Tolva_AI_NavVertex;

class ZT_ServerActor_DeathNeighbours
{
public:
    virtual ~ZT_ServerActor_DeathNeighbours() = default;

    // The driver of that vehicle died: its backfire stops; while it is not
    // wrecked or being wrecked, its passengers are asked to stop and
    // dismount (a vehicle that unloads them) or it is sent the stop-vehicle
    // message (by default the server vehicle's crew, ZT_Vehicle_Crew.cpp).
    virtual void OnDriverDeath(ZT_ServerEntity_Actor& rxDriver, unsigned int uVehicleGuid);
    // The squad of that guid loses a member (by default the squad's own
    // OnMemberDeath, ZT_ServerEntity_Squad.cpp).
    virtual void OnSquadMemberDeath(unsigned int uSquadGuid, unsigned int uMemberGuid);
    // The active relay tower whose volume holds the point (false: none; by
    // default the towers' own, ZT_ServerEntity_RelayTower.cpp).
    virtual bool FindRelayTower(Tolva_Vector_3 const& rxAt, unsigned int& ruTowerGuid);
    // The actor brain's cover peek helper lets its cover point go (by
    // default the helper's own Reset, ZT_Behaviour_Helper_CoverPeek.cpp).
    virtual void ResetCoverPeek(ZT_ServerEntity_Actor& rxActor);
    // Whether any command post volume holds the point (the built posts).
    virtual bool IsInCommandPostVolume(Tolva_Vector_3 const& rxPoint);

    // Each airlock whose volume holds the point pushes it 5 units back
    // along the airlock's direction (by default the server airlocks,
    // ZT_Airlock_Answers.cpp).
    virtual void PushOutOfAirlocks(Tolva_Vector_3& rxPoint);
    // The move tests' free-volume test of the actor's collision box at the
    // waypoint, and the waypoint not blocked: by default the move tests'
    // probes place the box of the client half's body (its collision
    // descriptor's; a zero box without one) at the waypoint, turned as the
    // actor is, and it must meet no static object, environment, actor or
    // externally controlled body other than the actor's own bodies
    // (ZT_ServerActor_SpawnPlace.cpp).
    virtual bool IsSpawnPlaceFree(ZT_ServerEntity_Actor const& rxActor, Tolva_AI_NavVertex const& rxWaypoint);

    // Null installs the neutral default.
    static void Install(ZT_ServerActor_DeathNeighbours* pxNeighbours);
    static ZT_ServerActor_DeathNeighbours& Get();
};
