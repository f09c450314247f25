#pragma once
// ZT_SnuffBox_Neighbours: what the snuff box's server half and its spawners
// ask of the world around them. By default the built systems answer: the
// server player infos and their actors, the engine's shared random
// generator, the game mode's rules, the lobby behind the settings' and the
// game modes' neighbours, the server containers, the network, the area
// damage and the artillery strikes. The client boxes are not built here:
// until their list is, a box counts as seen by the clients while a server
// box exists (this process hosts the game and shows every box it makes).
// Installable (tests install recorders).
//
//   ZT_SnuffBox_Neighbours::Install(&xRecorder);   // tests
//   ZT_SnuffBox_Neighbours::Install(nullptr);      // back to the default
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

class Tolva_Message;
class Tolva_Quat;
class ZT_EntityDamage_RequestRadial;

// A server player info as the box sees it.
struct ZT_SnuffBox_Player
{
    unsigned int uPlayerInfoGuid = 999;
    unsigned int uTeam = 2;       // the multiplayer team, 2 none
    bool bActor = false;          // the player info has a live actor
    float fHealth = 0.0f;         // the actor's
    bool bSpawnExcluded = false;  // the actor's second flag word, bit 18
    int iStance = 0;              // the actor's current stance
    Tolva_Vector_3 xPosition{0.0f, 0.0f, 0.0f};
    int iMachine = -1;            // the machine it plays on, -1 none
};

class ZT_SnuffBox_Neighbours
{
public:
    virtual ~ZT_SnuffBox_Neighbours() = default;
    static ZT_SnuffBox_Neighbours& Get();
    static void Install(ZT_SnuffBox_Neighbours* pxNeighbours);

    // Every server player info, in table order.
    virtual void GetPlayers(std::vector<ZT_SnuffBox_Player>& raxOut) const;
    // One player info; false when there is none.
    bool FindPlayer(unsigned int uPlayerInfoGuid, ZT_SnuffBox_Player& rxOut) const;
    // The shared generator's next value.
    virtual unsigned int NextRandom();
    // Whether a client box exists.
    virtual bool AnyClientSnuffBox() const;
    // The spawned event with the box's place (analytics).
    virtual void ReportSpawned(Tolva_Vector_3 const& rxPosition);

    // The current mode's rules.
    virtual bool IsTeamBased() const;
    virtual bool IsRoundBased() const;
    virtual void SetHoldMatchEnd(bool bHold);

    // The lobby: its players' guids (none without a lobby) and their project
    // server data (kuLobbyDataBytes; false when the lobby has no such player).
    static constexpr unsigned int kuLobbyDataBytes = 336;
    virtual void GetLobbyPlayers(std::vector<unsigned int>& rauOut) const;
    virtual bool GetLobbyData(unsigned int uPlayerGuid, unsigned char* pucData) const;
    virtual void SetLobbyData(unsigned int uPlayerGuid, unsigned char const* pucData);

    // The box's container: a new one (its guid, 999 none) in the input state
    // (2, first, second), a state change, its destruction with its clients.
    virtual unsigned int CreateContainer(unsigned int uBlueprintHash, unsigned int uFirst, unsigned int uSecond,
                                         Tolva_Vector_3 const& rxPosition, Tolva_Quat const& rxOrientation);
    virtual void ChangeContainerState(unsigned int uGuid, unsigned int uFirst, unsigned int uSecond);
    virtual void DestroyContainer(unsigned int uGuid);

    // A message the box made, sent to its target (guaranteed, stamped).
    virtual void Send(Tolva_Message* pxMessage);
    // The detonation's blast, applied at once.
    virtual void ApplyBlast(ZT_EntityDamage_RequestRadial const& rxBlast);
    // An artillery strike onto the target.
    virtual void CallArtillery(Tolva_Vector_3 const& rxTarget, int iSeed, unsigned int uOwner);
};
