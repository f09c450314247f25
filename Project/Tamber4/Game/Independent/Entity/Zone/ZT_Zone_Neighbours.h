#pragma once
// ZT_Zone_Neighbours: what the kill zones, their system and the controlled
// zones ask of the rest of the game, behind one installable object.
//
// By default: the players are the server player infos' puppets that are
// server actors (position, alive = not a dead body and health above 0,
// multiplayer team); the local player's actor is the game core's; the frame
// time is the real one; containers are the built game containers, made at
// run time from a hash and driven through their input states; the general
// message goes to every client machine; a received kill-zone message is
// shown by the HUD's kill-zone display; the end-of-game message is the
// match's (ZT_Zone_MatchAnswers.cpp); a player's lobby index is its place in
// the engine lobby (-1 without a lobby or an entry: it sets no lobby bit).
//
// Tests install a recording fake (Install) for their lifetime.
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

class ZT_Zone_Neighbours
{
public:
    struct Player
    {
        unsigned int uActorGuid = 999;
        Tolva_Vector_3 xPosition;
        bool bAlive = false;
        unsigned int uTeam = 2;
        // The player's index in the current lobby, -1 without an entry.
        int iLobbyIndex = -1;
    };
    static constexpr unsigned int kuInputs = 4;

    virtual ~ZT_Zone_Neighbours() = default;
    // Null restores the defaults.
    static void Install(ZT_Zone_Neighbours* pxNeighbours);
    static ZT_Zone_Neighbours& Get();

    // The server player infos' actors, in the player infos' order.
    virtual void CollectPlayers(std::vector<Player>& rxOut) const;
    virtual bool IsServer() const;
    // The match's end-of-game data have been received.
    virtual bool HasEndOfGameArrived() const;
    virtual unsigned int GetLocalPlayerActorGuid() const;
    // This frame's real (unscaled) time.
    virtual float GetFrameTime() const;
    virtual unsigned int GetGameMode() const;

    // A container made from the hash at the point, identity rotation, its
    // inputs off; 999 when none was made.
    virtual unsigned int CreateContainer(unsigned int uContainerHash, Tolva_Vector_3 const& rxAt);
    // The container's four inputs (and, with bActivate, the container made
    // active); false when the guid names no container.
    virtual bool SetContainerInputs(unsigned int uGuid, unsigned int const (&auInputs)[kuInputs], bool bActivate);

    // The kill-zone general message (0x80FD) to every client machine.
    virtual void SendKillZoneMessage(unsigned int uKind, float fTime, unsigned int uPlayerGuid);
    // A received 0x80FD for the HUD: kind 0 activated (time, player), 1
    // timed out.
    // By default the HUD's kill-zone display.
    virtual void ShowKillZoneNotice(unsigned int uKind, float fTime, unsigned int uPlayerGuid);
};
