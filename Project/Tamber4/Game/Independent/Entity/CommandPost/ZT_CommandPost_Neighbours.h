#pragma once
// ZT_CommandPost_Neighbours: what the command posts (server and client
// halves) ask of the systems around them. Installable; the default answers
// from the built systems:
// - the game mode's rules and play state (ZT_Settings), solo survival from
//   the settings, the clock from Tolva_Timers;
// - the actors met in a box from the server actors' tree, squads from the
//   squad list, particle effects from the engine's effect list, containers
//   from the game containers (a state change of input kind 1);
// - pickups from the game's server pickups: none of them carries a
//   command-post wave number yet (nothing gives a pickup one), so every
//   pickup answers wave 0 and no post gathers any; the respawn count is the
//   pickup's spawn limit;
// - messages through the network; the client's HUD notifications go
//   nowhere (no HUD notification queue yet), its sounds are found by hash
//   and played at full volume without a position.
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

class Tolva_Bounding_Box;
class Tolva_Message;

class ZT_CommandPost_Neighbours
{
public:
    struct Mode
    {
        float fCaptureTime = 10.0f;
        unsigned int uCurrentStage = 0;
        bool bStageComplete = false;
        bool bWaveComplete = false;
        bool bSoloSurvival = false;
        // The five capture sounds in the game mode's order: started,
        // recovering, captured, none this wave, none this stage.
        unsigned int auSounds[5] = {};
    };
    struct Actor
    {
        Tolva_Vector_3 xPosition{0.0f, 0.0f, 0.0f};
        float fHealth = 0.0f;
        int iStance = 0;
        unsigned int uSquadGuid = 999;
    };
    struct Pickup
    {
        Tolva_Vector_3 xPosition{0.0f, 0.0f, 0.0f};
        unsigned int uGuid = 999;
        unsigned int uWave = 0;
        int iRespawnCount = 0;
        bool bActive = false;
    };

    virtual ~ZT_CommandPost_Neighbours() = default;

    virtual Mode GetMode() const;
    // The frame's game time and the server's absolute time.
    virtual float GetFrameTime() const;
    virtual float GetServerTime() const;

    // The actors whose tree boxes touch the box.
    virtual void CollectActors(Tolva_Bounding_Box const& rxBox, std::vector<Actor>& rxOut) const;
    virtual bool SquadExists(unsigned int uGuid) const;
    // Whether every member's actor of the squad has no health left (true
    // for a squad without members); false when there is no such squad.
    virtual bool AreAllSquadMembersDead(unsigned int uSquadGuid) const;

    virtual void CollectPickups(std::vector<Pickup>& rxOut) const;
    virtual bool FindPickup(unsigned int uGuid, Pickup& rxOut) const;
    virtual void SetPickupRespawnCount(unsigned int uGuid, int iCount);

    // False when the effect does not exist.
    virtual bool IsEffectActive(unsigned int uGuid, bool& rbActive) const;
    // False when there is no such container.
    virtual bool ChangeContainerState(unsigned int uGuid, unsigned int uStateHash);

    // A message without payload to an entity, naming uEntityGuid as its
    // source.
    virtual void Send(unsigned short usMsgID, unsigned int uTargetGuid, unsigned int uEntityGuid);
    // The message on to the client halves of the guid.
    virtual void ForwardToClient(Tolva_Message const& rxMessage, unsigned int uGuid);

    // Client side.
    // The HUD notices go through the AMP notices, with no player and no
    // value (ZT_CommandPost_Answers.cpp).
    virtual void ClearNotifications();
    virtual void QueueNotification(unsigned int uHash);
    virtual void PlaySound(unsigned int uHash);

    // Null installs the default.
    static void Install(ZT_CommandPost_Neighbours* pxNeighbours);
    static ZT_CommandPost_Neighbours& Get();
};
