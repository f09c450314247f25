#pragma once
// ZT_PlayerInfo_Neighbours: what the two player-info halves ask of other
// systems, behind one installable object. With none installed (or the
// default one) the puppet calls reach the server and client actors of the
// puppet's guid (nothing when there is none; the puppet's aiming state is
// its first equipment's), the respawn queues are the match's, and every
// call to a system not built yet is neutral: the camera follows nothing,
// the scoreboard, camera and HUD calls do nothing; a player's owned traps
// are the server traps placed under its player info.
// Tests install a recording object; each built system takes its calls over
// (see docs/ARCHITECTURE.md, the placeholder table).
//
//   ZT_PlayerInfo_Neighbours::Install(&xRecorder);
//   ...
//   ZT_PlayerInfo_Neighbours::Install(nullptr);   // the default again
//
// Threads: main thread only.
struct ZT_Message_Add_Tutorial_Prompt;
class Tolva_Message;

class ZT_PlayerInfo_Neighbours
{
public:
    virtual ~ZT_PlayerInfo_Neighbours() = default;

    // -- the match's respawn queues ------------------------------------------
    // By default the match's (ZT_PlayerInfo_RespawnQueueAnswers.cpp).
    // Whether the team may respawn a player now.
    virtual bool CanRespawn(unsigned int uTeam) const;
    // The guid of the team's next player to respawn, 999 for none.
    virtual unsigned int GetNextToRespawn(unsigned int uTeam) const;
    virtual void RemoveFromRespawnQueue(unsigned int uTeam, unsigned int uPlayerGuid);

    // -- the server puppet actor --------------------------------------------
    // The calls reach the server actor of that guid (nothing without one).
    // The aiming state its first equipment asks for (0: not aiming, also
    // without an actor or equipment).
    virtual unsigned int GetAimingState(unsigned int uActorGuid) const;
    virtual bool IsFlagCarrier(unsigned int uActorGuid) const;
    // The carried flag comes off: the own team's flag or the other's, where
    // the actor stands or back at its base.
    virtual void DropFlag(unsigned int uActorGuid, bool bOwnTeamFlag, bool bReturnToBase);
    // The actor stops being the player's puppet (the player info stays).
    virtual void DisconnectPlayer(unsigned int uActorGuid);
    // The actor becomes the puppet of the player info.
    virtual void MakePlayer(unsigned int uActorGuid, unsigned int uPlayerInfoGuid);
    virtual void MakeDead(unsigned int uActorGuid);

    // -- the puppet's client actor ------------------------------------------
    // The calls reach the client actor of that guid (nothing without one).
    virtual bool ClientActorExists(unsigned int uActorGuid) const;
    virtual bool IsClientActorRagdoll(unsigned int uActorGuid) const;
    virtual void ClientDisconnectPlayer(unsigned int uActorGuid);
    virtual void ClientMakePlayer(unsigned int uActorGuid, unsigned int uPlayerInfoGuid);
    virtual void SetClientActorPlayerHasSpawned(unsigned int uActorGuid, bool bSpawned);
    virtual void InitialiseCharacterSkillTreePerks(unsigned int uActorGuid);
    virtual void ProcessRelocationRequiredMessage(unsigned int uActorGuid, bool bRequired);
    // A message the client player info does not take; true when the actor took it.
    virtual bool OfferMessageToClientActor(unsigned int uActorGuid, Tolva_Message const* pxMessage);

    // -- what players own in the world (traps, game containers) ----
    // Destroys every server trap the player owns, with its clients (by
    // default the server traps placed under this player info).
    virtual void DestroyOwnedTraps(unsigned int uPlayerGuid);
    // Every game server container forgets the player as a tag owner
    // (ZT_ServerEntity_Container.cpp).
    virtual void RemoveContainerTagOwner(unsigned int uPlayerGuid);

    // -- the match: scoreboard, lobby statistics, voice, spawning
    // The match's scoreboard teams (ZT_PlayerInfo_ScoreBoardAnswers.cpp).
    virtual void AddPlayerToScoreBoardTeam(unsigned int uTeam, unsigned int uPlayerGuid);
    virtual void RemovePlayerFromScoreBoardTeam(unsigned int uTeam, unsigned int uPlayerGuid);
    // The match's lobby-statistics reset request and voice channels
    // (ZT_PlayerInfo_MatchAnswers.cpp).
    virtual void ResetLocalPlayerLobbyStats();
    virtual void SetupVoiceChatChannels();
    // A spawn request to the server (by default the spawn system's 0x8098,
    // ZT_PlayerInfo_SpawnAnswers.cpp).
    virtual void SendSpawnPlayerMessage(unsigned int uPlayerGuid, bool bUnused, bool bRespawn, bool bGuaranteed);

    // -- the camera handler ------------------------------------------------
    // The spectator cameras' shared target list (ZT_Camera_Handler's).
    virtual void AddToCameraTargetList(unsigned int uGuid);
    virtual void RemoveFromCameraTargetList(unsigned int uGuid);
    // What the local player's camera handler follows (999: nothing or no
    // handler), and attaching it to another entity.
    virtual unsigned int GetLocalCameraTarget() const;
    virtual void AttachLocalCameraTo(unsigned int uGuid);

    // -- the local player's HUD and front end (and its loadout pages) -------
    // By default the HUD's (ZT_PlayerInfo_HUDAnswers.cpp): the tutorial of a
    // HUD notification request goes to the tutorial triggers as a
    // designer-placed request with the payload's first flag, and its removal
    // (by the prompt's HUD identifier) takes the tutorial prompts of that
    // prompt's blueprint off the queue; a notification with a value is a
    // player-feed line of that identifier with the value as its subject.
    virtual void RequestTutorial(ZT_Message_Add_Tutorial_Prompt const& rxPrompt);
    virtual void RemoveHUDNotification(unsigned int uPrompt);
    virtual void QueueHUDNotification(unsigned int uNotification, unsigned int uValue);
    // The shooting range: a target went, the player entered (with the
    // volume's value) or left its HUD display volume, the loadout screen.
    // By default the range's HUD takes them and the in-game front end opens
    // the range's loadout page (ZT_PlayerInfo_ShootingRangeAnswers.cpp).
    virtual void ShootingRangeTargetRemoved();
    virtual void ShootingRangeDisplayVolume(bool bEntered, unsigned int uValue);
    virtual void RequestShootingRangeLoadout(unsigned int uValue);
    // Another player gave an objective's marker priority (or took it back):
    // by default the local HUD's objective tracker makes it the partner's
    // priority.
    virtual void SetPriorityObjectiveMarker(unsigned int uObjectiveGuid, unsigned int uMarkerGuid, bool bMake);

    // Null installs the neutral default.
    static void Install(ZT_PlayerInfo_Neighbours* pxNeighbours);
    static ZT_PlayerInfo_Neighbours& Get();
};
