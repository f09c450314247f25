#pragma once
// ZT_SpawnManager_Neighbours: what the spawn manager asks of the systems
// around it, installable (tests install recording fakes). The defaults are
// what exists today: the players are the player-info entities' server
// actors, an object is any server physical object, a blueprint is the
// blueprint system's, the containers and spawn points are the level's game
// ones; a spawn's infantry goes into a new Axis squad and the Axis team
// brain hears the manager's messages; a vehicle blueprint makes the server
// vehicle of its type (ZT_SpawnManager_Vehicles.cpp). There is no lobby and
// no command post.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

class Tolva_Message;

// A player's actor as the manager sees it.
struct ZT_SpawnPlayerView
{
    Tolva_Vector_3 xPosition;
    Tolva_Vector_3 xLookDirection;
};

// A spawn-point container as the manager sees it.
struct ZT_SpawnContainerView
{
    unsigned int uGuid = 999;
    Tolva_Vector_3 xPosition;
    bool bActive = false;
    bool bHasVehicleSpawnPoints = false;
    // The view rules: out of every player's view, and further than
    // fDistance from every player and every uncaptured command post.
    bool bNotInPlayerView = false;
    bool bKeepDistance = false;
    float fDistance = 0.0f;
    bool bFallback = false;
};

class ZT_SpawnManager_Neighbours
{
public:
    virtual ~ZT_SpawnManager_Neighbours() = default;

    // The lobby's player count; false without a lobby (the engine lobby's,
    // ZT_SpawnManager_LobbyAnswers.cpp).
    virtual bool GetLobbyPlayerCount(unsigned int& ruCount) const;
    // The actors of the player-info entities that have one.
    virtual void GetPlayers(std::vector<ZT_SpawnPlayerView>& rxOut) const;
    // Every spawn-point container (in guid order), and one by guid.
    virtual void GetContainers(std::vector<ZT_SpawnContainerView>& rxOut) const;
    virtual bool FindContainer(unsigned int uGuid, ZT_SpawnContainerView& rxOut) const;
    // The container's next vehicle spawn point after the uSpawned vehicles
    // spawned there so far, with the gamescene node nearest the near object
    // (999 none); false when it has none left.
    virtual bool GetVehicleSpawnPoint(unsigned int uContainer, unsigned int uSpawned, unsigned int uNearGuid, unsigned int& ruPoint,
                                      unsigned int& ruNode);
    virtual bool GetInfantrySpawnPoint(unsigned int uContainer, unsigned int uSpawned, unsigned int& ruPoint);
    // A physical object's position.
    virtual bool FindObjectPosition(unsigned int uGuid, Tolva_Vector_3& rxPosition) const;
    // An active command-post volume that is not captured within fDistance (the built posts).
    virtual bool IsUncapturedCommandPostWithin(Tolva_Vector_3 const& rxAt, float fDistance) const;
    virtual bool BlueprintExists(unsigned int uTypeHash, unsigned int uHash) const;
    // The spawn point spawns the blueprint (its SpawnFromManager); the new
    // entity's guid, 999 for none.
    virtual unsigned int SpawnFromPoint(unsigned int uPoint, unsigned int uTypeHash, unsigned int uHash);
    // Readies a spawned entity as a manager's vehicle (its brain's gamescene
    // slots and tree, post-load, spawn modes, a truck that keeps driving
    // under fire); false, changing nothing, unless it is a vehicle with a
    // brain. ruClassID: the vehicle's class. The brain's initial gamescene
    // moves into the vehicle brain's deferred gamescene slot and becomes
    // 999, and its gamescene flag is cleared; its initial tree is the
    // vehicle type's.
    virtual bool PrepareSpawnedVehicle(unsigned int uGuid, unsigned short& ruClassID);
    // The vehicle brain's target gamescene (nothing for a vehicle without
    // a vehicle brain).
    virtual void SetVehicleTargetGamescene(unsigned int uVehicle, unsigned int uNode);
    // The vehicle's seat (a seat it does not have: nothing).
    virtual void SetPassenger(unsigned int uVehicle, unsigned int uSeat, unsigned int uActor);
    // A new Axis squad (run-time guid, post-load initialised, flag 0x2000
    // set); 999 when none could be made.
    virtual unsigned int CreateSquad();
    // Puts a spawned actor in the squad and post-load initialises it; a
    // passenger's brain also drops its initial gamescene node and flag. The
    // actor then joins the squad as an add message would have it join (one
    // of another allegiance keeps only the squad guid).
    virtual void PrepareSpawnedActor(unsigned int uActor, unsigned int uSquad, bool bPassenger);
    // The Axis team brain's share of the manager's messages (none without
    // an Axis team).
    virtual void SendToAxisTeamBrain(Tolva_Message const* pxMessage);
    // Whether the game mode runs survival waves (the brain's survival tree).
    virtual bool IsSurvival() const;

    // Null installs the default.
    static void Install(ZT_SpawnManager_Neighbours* pxNeighbours);
    static ZT_SpawnManager_Neighbours& Get();
};
