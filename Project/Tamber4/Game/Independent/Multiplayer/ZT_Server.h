#pragma once
// ZT_Server: the game's server message handler, the network's global
// handler for the game's own messages on the server. It applies the area
// damage requests (0x80B2-0x80B5, ZT_EntityDamage_AreaMessages) and passes
// a shot's trail (0x80B6, 0x80B7) on to the other clients
// (ZT_BulletTrail_Manager::ForwardTrailMessage); it handles the player
// connected message (0x00AF) of the client initialisation below, the pause
// requests (0x80B9, 0x80BA) and the team change request (0x80BC), and the
// designer messages of HandleDesignerMessage; it offers
// every other message, once each, to the shared modules
// (Shared_Modules::MessageHandler) and to the statistics
// (ZT_StatTracker::HandleMessage), and answers whether either took it.
//
// Client initialisation: one record per client being brought into the game
// (state 0 waiting for its player info, 1 set up, 2 create messages sent,
// 3 connected). Each frame UpdateClientInitialisation moves records on; a
// record in adversarial play never sighted and waiting more than 180 s is
// dropped from the network (reason 11). Once every record is connected the
// settle delay (1.0 s with an external network, else 0) runs out and each
// client gets its start-of-match message (0x80B8, 16 bytes: game start
// time, round start time, four rule bytes, the host-in-final-cutscene byte,
// three zero bytes) and its record goes.
//
//   ZT_Server::PlayerConnected(uGuid);          // the transport's hook
//   ZT_Server::UpdateClientInitialisation(false, fFrameTime);
//
// What the server asks of other systems goes through ZT_Server_Neighbours
// (installable): by default the game settings' mode, the game core's local
// player, the player infos and the network; no lobby (so no join in
// progress, no lobby players and no team change), no spectating on join, no
// spawning; the respawn queues are the match's.
//
// Threads: main thread only.
#include <cstdint>
#include <vector>

class Tolva_Chunk_Stream;
class Tolva_Message;
class ZT_PlayerLoadout;

class ZT_Server_Neighbours
{
public:
    virtual ~ZT_Server_Neighbours() = default;
    // The network and the game.
    virtual bool IsServer() const;
    virtual bool IsDedicatedServer() const;
    virtual bool UsesExternalNetwork() const { return false; }
    virtual unsigned int GetGameMode() const;
    virtual bool IsLocalPlayer(unsigned int uGuid) const;
    virtual unsigned int GetLocalPlayerGuid() const;
    virtual bool HasPlayerInfo(unsigned int uGuid) const;
    // The player plays on the machine the message came from (a message made
    // on this machine: a player of this machine). A guid a remote client
    // names in a request is acted on only when this holds.
    virtual bool IsPlayerOnSendersMachine(Tolva_Message const& rxMessage, unsigned int uGuid) const;
    virtual float GetServerTime() const;
    virtual float GetGameStartTime() const;
    virtual void SetGameStartTime(float fTime);
    virtual bool IsHostInFinalCampaignCutscene() const;
    virtual void EndPlayerInitialisation();
    // A player reported itself connected: every network player is
    // registered with the teleport system (in overwatch by its slot, 0 or 1;
    // otherwise the i-th network player as teleport player i) and the AI's
    // investigations are told (ZT_Server_Neighbours.cpp).
    virtual void OnPlayerConnected();
    // Sends the message and frees it.
    virtual void Send(Tolva_Message* pxMessage);
    // A copy to the target (guid 999 keeps the message's), stamped now.
    virtual void Forward(Tolva_Message const& rxMessage, unsigned int uTarget, unsigned int uGuid, bool bDirect);
    virtual void RemovePlayerFromNetwork(unsigned int uGuid, unsigned int uReason);
    virtual void RegisterClientForCreateMessages(unsigned int uGuid);
    virtual void SetIgnoreUpdates(unsigned int uGuid, bool bIgnore);
    // The mode's rules: the warm-up of the settings; the round start time
    // and the start of match's rule bytes are the current mode's
    // (ZT_Server_RoundAnswers.cpp).
    virtual float GetWarmupTime() const;
    virtual float GetRoundStartTime() const;
    virtual void SetRoundStartTime(float fTime);
    virtual void GetStartOfMatchRules(unsigned char (&aucRules)[4]) const;
    virtual bool ShouldSpectateOnJoin(bool /*bClientsInitialised*/) const { return false; }
    // The current mode's respawn-queue flag; the match's queues sent to
    // every remote client (ZT_Server_RespawnQueueAnswers.cpp).
    virtual bool UsesRespawnQueue() const;
    virtual void UpdateRespawnQueue();
    // A player whose client initialisation is done is spawned by the spawn
    // system (ZT_SpawnSystem::SpawnPlayer, not a respawn, joining in
    // progress while in play, placed by its choice): a living actor of the
    // player's is kept (ZT_Server_Neighbours.cpp).
    virtual void SpawnPlayer(unsigned int uGuid, bool bInPlay);
    // The lobby (ZT_Server_LobbyAnswers.cpp): whether it lets players join
    // a game in progress; which of its players take part is not marked yet
    // (none listed: the local player is initialised alone).
    virtual bool CanJoinInProgress() const;
    virtual void GetLobbyParticipants(std::vector<unsigned int>& /*rauGuids*/) const {}
    // The lobby's team count and the player's team; false without a lobby
    // player.
    virtual bool GetLobbyTeam(unsigned int uGuid, unsigned int& ruTeams, unsigned int& ruTeam) const;
    // The match's team rules and cool-down.
    virtual bool CanChangeTeam(unsigned int uGuid, unsigned int uTeam) const;
    virtual float GetTeamSwapCooldownTime() const;
    // -1 when the player never swapped; the player info's.
    virtual float GetLastTeamSwapTime(unsigned int uGuid) const;
    // The player info marked as swapping, the lobby and the player info on
    // the new team, and the kill feed's team-change broadcast.
    virtual void ChangeTeam(unsigned int uGuid, unsigned int uTeam);
    // The player info's pause flags (paused, unpause requested, GUI movie).
    struct PauseFlags
    {
        bool bPaused = false;
        bool bUnpauseRequested = false;
        bool bGUIMovie = false;
    };
    virtual bool GetPauseFlags(unsigned int uGuid, PauseFlags& rxFlags) const;
    virtual void SetPauseFlags(unsigned int uGuid, PauseFlags const& rxFlags);
    // The player info of the guid with that slot and team: made when none
    // exists, otherwise moved to them.
    virtual void CreatePlayerInfo(unsigned int uGuid, unsigned int uSlot, unsigned int uTeam);
    // The confirmed loadout, long-shot distance and skills go to the
    // player's info; false without one.
    virtual bool ApplyLoadoutConfirmation(unsigned int uGuid, ZT_PlayerLoadout const& rxLoadout, float fLongShotDistance,
                                          unsigned char const (&aucSkills)[6]);
    // Every player info's guid.
    virtual void GetPlayerInfoGuids(std::vector<unsigned int>& rauGuids) const;
    // The player's slot (0 or 1); false without a player info.
    virtual bool GetPlayerSlot(unsigned int uGuid, unsigned int& ruSlot) const;
    // Designer messages (ZT_Server_DesignerMessages.cpp). The actor the
    // player info drives; false without a player info or an actor.
    virtual bool GetControlledActorGuid(unsigned int uGuid, unsigned int& ruActor) const;
    // The player info plays the movie and sends its client update at once.
    virtual void StartGUIMovie(unsigned int uGuid, unsigned int uMovie);
    // The player info keeps the long-shot distance and its rank.
    virtual void SetLongShot(unsigned int uGuid, float fDistance, unsigned int uRank);
    // Destroyed vehicles, dead AI bodies, dropped pickups and traps go.
    virtual void CleanUpForRoundEnd();
    // The actor's vision target stops (or resumes) lowering what the AI
    // knows of it; false when the actor is no vision target.
    virtual bool SetKnowledgeDeescalationPrevented(unsigned int uActorGuid, bool bPrevented);
    virtual void ReevaluateNumberOfEnemies();
    // The AI hears a sound of that kind there (no extra radius), and tests
    // who sees the spot (a bullet impact, no observer, the source).
    virtual void RegisterAISound(unsigned int uSourceGuid, float const (&afPosition)[3], unsigned int uKind);
    virtual void RegisterImpactVisualEvent(unsigned int uSourceGuid, float const (&afPosition)[3]);
    // The delivery hook's target 500 (ZT_Server_Delivery.cpp): the user of
    // the interaction trigger (false without the trigger or a user), the
    // player driving an actor (999 for none), the experience award, and a
    // server entity's answer to the message (false without the entity).
    virtual bool GetInteractionTriggerUser(unsigned int uTriggerGuid, unsigned int& ruUserGuid) const;
    virtual unsigned int GetActorPlayerGuid(unsigned int uActorGuid) const;
    virtual void AwardExperience(unsigned int uPlayerGuid, int iExperience);
    virtual bool DeliverToServerEntity(unsigned int uGuid, Tolva_Message const& rxMessage);
    // The restart and rotate notices (ZT_Server_Delivery.cpp): the game's
    // kind, the lobby, and the lobby's project message to every machine.
    virtual bool IsSinglePlayer() const;
    virtual bool IsCampaignCoopWithClient() const;
    virtual bool IsPausableCoop() const;
    virtual bool HasLobby() const;
    virtual bool IsContinuingFromCheckpoint() const;
    virtual unsigned int GetBaseMissionHash() const;
    virtual void SendLobbyProjectMessage(unsigned int uID, void const* pData, unsigned int uSize);
    // The player's first tag of the enemy goes on its player info's enemy
    // record (nothing without a player info or for an enemy tagged before).
    virtual void RecordFirstTag(unsigned int uPlayerGuid, unsigned int uEnemyGuid);

    // Null installs the default.
    static void Install(ZT_Server_Neighbours* pxNeighbours);
    static ZT_Server_Neighbours& Get();
};

class ZT_Server
{
public:
    static constexpr unsigned short kusMsgPlayerConnected = 0x00AF;
    static constexpr unsigned short kusMsgPlayerDisconnected = 0x00B0;
    static constexpr unsigned short kusMsgJoinRequestConfirmed = 0x8097;
    static constexpr unsigned short kusMsgStartMultiplayerMatch = 0x80B8;
    static constexpr unsigned short kusMsgPlayerPaused = 0x80B9;
    static constexpr unsigned short kusMsgPlayerUnpaused = 0x80BA;
    static constexpr unsigned short kusMsgTeamChangeRequest = 0x80BC;
    static constexpr unsigned short kusMsgSpectateOnJoin = 0x814F;
    static constexpr unsigned short kusMsgLoadoutConfirmation = 0x80CA;
    static constexpr unsigned short kusMsgRotateMap = 0x80BB;
    static constexpr unsigned short kusMsgAutosavesOn = 0x804D;
    static constexpr unsigned short kusMsgAutosavesOff = 0x804E;
    static constexpr unsigned short kusMsgMortarTrigger = 0x804F;
    static constexpr unsigned short kusMsgChallengeActivationQuery = 0x8158;
    static constexpr unsigned short kusMsgObjectiveStatistics = 0x8136;
    static constexpr unsigned int kuObjectiveStatisticsBytes = 61;
    static constexpr unsigned short kusMsgClearWaveChallenge = 0x803D;
    static constexpr unsigned short kusMsgReturnToCheckpoint = 0x8031;
    static constexpr unsigned short kusMsgObjectivesEndGame = 0x8084;
    static constexpr unsigned short kusMsgDedicatedServerQuery = 0x80E6;
    static constexpr unsigned short kusMsgDedicatedServerAnswer = 0x80E7;
    static constexpr unsigned short kusMsgForceState = 0x800D;
    static constexpr unsigned int kuForceStateToActorsByte = 12;
    static constexpr unsigned short kusMsgPlayGUIFMV = 0x8034;
    static constexpr unsigned short kusMsgRoundEnd = 0x8053;
    static constexpr unsigned short kusMsgToPlayerInfosA = 0x8085;
    static constexpr unsigned short kusMsgToPlayerInfosB = 0x8086;
    static constexpr unsigned short kusMsgPreventDeescalation = 0x8089;
    static constexpr unsigned short kusMsgAllowDeescalation = 0x808A;
    static constexpr unsigned short kusMsgReevaluateEnemies = 0x808B;
    static constexpr unsigned short kusMsgImpactKnowledge = 0x815D;
    static constexpr unsigned int kuImpactKnowledgeBytes = 16;
    static constexpr unsigned int kuImpactKindBullet = 2;
    static constexpr unsigned int kuSoundImpactBullet = 0x10008;
    static constexpr unsigned int kuSoundImpactOther = 0x10007;
    static constexpr unsigned short kusMsgLongShotDistance = 0x8160;
    static constexpr unsigned short kusMsgEndLevel = 0x8006;
    static constexpr unsigned int kuEndLevelBytes = 20;
    static constexpr unsigned int kuSkills = 6;
    static constexpr unsigned int kuSlotBinoculars = 4;
    static constexpr unsigned int kuSlotSix = 6;
    static constexpr unsigned int kuSlotSixItemHash = 0x067A6DAEu;
    static constexpr unsigned int kuStartOfMatchBytes = 16;
    static constexpr float kfDropAfterSeconds = 180.0f;
    static constexpr unsigned int kuDropReason = 11;
    static constexpr unsigned int kuTargetInteractionUser = 500;
    static constexpr unsigned int kuTargetSlot0Player = 504;
    static constexpr unsigned int kuTargetSlot1Player = 505;
    static constexpr unsigned short kusMsgAwardXP = 0x8046;
    static constexpr unsigned int kuLobbyMsgRestart = 24;
    static constexpr unsigned int kuLobbyMsgTerminatedRotate = 28;
    static constexpr unsigned int kuTerminatedRotateBytes = 8;

    struct AwaitingInitialisationData
    {
        unsigned int m_uGuid = 999;
        float m_fWaitingTime = 0.0f;
        bool m_bSighted = false;
        unsigned int m_uState = 0; // 0 waiting, 1 set up, 2 create messages sent, 3 connected
    };

    static bool MessageHandler(Tolva_Message const* pxMessage);
    // The delivery hook for a message to a server entity: true when it was
    // wholly handled here. 504 and 505 (the players in slots 0 and 1) are
    // copied to the client of that player and delivered on; 500 (the user of
    // the interaction trigger the message's guid names) goes to the user: a
    // player's experience award (0x8046) is given and sent to that player's
    // machine, anything else is handled by the user's server entity.
    static bool DeliverMessageToServerEntity(Tolva_Message const* pxMessage);
    // Installs the delivery hook as the entity system's.
    static void OnGameCoreInitialise();

    // Client initialisation.
    static void PlayerConnected(unsigned int uGuid);
    static void PlayerDisconnected(unsigned int uGuid);
    static void AddClientForInitialisation(unsigned int uGuid);
    static void BeginClientInitialisation();
    static void UpdateClientInitialisation(bool bInPlay, float fFrameTime);
    static void SetupClientForInitialisation(unsigned int uGuid);
    // A joining client (its guid) has every create message.
    static void ClientCreateMessagesSent(unsigned int uGuid);
    static bool AnyClientsWaiting() { return !s_axClientsInitialising.empty() && !s_bClientsInitialised; }
    // What the wait for clients holds for: another machine's client not yet
    // connected, or one of this machine's own players not yet sighted with
    // its player info. This machine's own players get their create messages
    // when this machine starts its game (the finishing initialisation sets
    // them up just before), so they finish their initialisation in play.
    static bool AnyClientsHoldingTheGameStart();
    // A record of the guid is being initialised.
    static bool IsClientInitialising(unsigned int uGuid) { return FindRecord(uGuid) != nullptr; }
    static void ClearInitialisationData();
    static bool ProcessPlayerConnectedMessage(Tolva_Message const& rxMessage);
    static bool ProcessPlayerDisconnectedMessage(Tolva_Message const& rxMessage);
    static bool ProcessPlayerPausedMessage(Tolva_Message const& rxMessage);
    static bool ProcessTeamChangeRequest(Tolva_Message const& rxMessage);
    // The messages the server only passes on (designer messages for every
    // player or client, a client's for the others); false for any other.
    static bool ForwardPassedOnMessage(Tolva_Message const& rxMessage);
    // Autosaves on and off (0x804D, 0x804E), the AI's mortar trigger
    // (0x804F: delay, container guid; a shorter payload is refused), the
    // objective statistics (0x8136), the challenge activation query
    // (0x8158), the return to the checkpoint (0x8031: its load when a
    // checkpoint exists, else the level restarts), the objectives' end of
    // the game (0x8084), the dedicated-server query (0x80E6: a dedicated
    // server not loading answers every client with 0x80E7) and the end of
    // the level (0x8006, ProcessEndLevelMessage); false for any other.
    static bool HandleGameMessage(Tolva_Message const& rxMessage);
    // 0x8136: five objective guids, five values, five save-away values and
    // the statistic's key byte; each guid naming a server objective
    // updates it. A shorter payload is refused.
    static bool ProcessObjectiveStatistics(Tolva_Message const& rxMessage);
    // The designer messages for the players' actors and infos, the GUI
    // movie (0x8034), the round end's clean-up (0x8053), the AI's knowledge
    // (0x8089, 0x808A, 0x815D), the enemy count (0x808B) and the long-shot
    // distance (0x8160); false for any other. A payload too short is
    // refused with a console line; a remote machine names only its own
    // players; a non-finite position or distance is refused.
    static bool HandleDesignerMessage(Tolva_Message const& rxMessage);
    // Every player info pauses for the movie (the payload's identifier);
    // nothing while a player is paused.
    static bool ProcessPlayGUIFMV(Tolva_Message const& rxMessage);
    static void AnswerDedicatedServerQuery();
    // 0x8006, the end of the level (20 bytes: completed, reason, end state,
    // unused, dead player): ignored outside single player once the match
    // has its end-game message, and without a payload; another length is
    // refused with a console line. A set first byte ends the objectives'
    // game; then the match takes the end data and the end-of-game lobby
    // message (27) as the lobby's callback would.
    static bool ProcessEndLevelMessage(Tolva_Message const& rxMessage);
    // The player info of the guid, its slot and team from the lobby (no
    // lobby: the guid's lowest bit and team 2).
    static bool CreatePlayerInfo(unsigned int uGuid);
    // The stream of a loadout confirmation (0x80CA): player guid, the
    // loadout's record, a bool (to rbFlag), the long-shot distance and six
    // skill bytes. Only the sending machine's own player is taken; a cut or
    // damaged stream changes nothing; a non-finite or negative distance is
    // 0 and a skill past the perk table's is its last.
    static bool ProcessLoadoutConfirmationMessage(Tolva_Message const& rxMessage, Tolva_Chunk_Stream& rxStream, bool& rbFlag);

    static void SendJoinRequestConfirmedMessage(unsigned int uGuid);
    static void SendStartMultiplayerMatchMessage(unsigned int uGuid);
    // Server only: 0x80BB to every player, 0x803D to the server (no data,
    // guid 0, direct).
    static void SendRotateMapMessage();
    static void SendClearWaveChallengeMessage();
    // Server only, through the lobby: the restart (project message 24, no
    // data) and the terminated rotation (28: the continue-from-checkpoint
    // byte, three zero bytes, the base mission hash). Nothing without a
    // lobby, nor in single player unless a co-operative campaign has a client
    // or the game is neither single player nor a pausable co-op.
    static void SendRestartMessage();
    static void SendTerminatedRotateMessage();

    static std::vector<AwaitingInitialisationData> const& GetClientsInitialising() { return s_axClientsInitialising; }
    static bool AreClientsInitialised() { return s_bClientsInitialised; }
    static bool IsHostInitialisationComplete() { return s_bHostInitialisationComplete; }
    static float GetAllClientsInitialisedDelay() { return s_fAllClientsInitialisedDelay; }
    // Player-connected messages (0x00AF) taken since start-up.
    static unsigned int GetPlayerConnectedMessagesTaken() { return s_uPlayerConnectedTaken; }
    static void OnGameCoreShutdown();
    static void Test_Reset();

private:
    static AwaitingInitialisationData* FindRecord(unsigned int uGuid);
    static void UpdateWaitingRecord(AwaitingInitialisationData& rxRecord, bool bInPlay, float fFrameTime);
    static void StartMatchForConnectedClients();
    static bool DeliverToInteractionUser(Tolva_Message const& rxMessage);
    // A player's add tag (0x80C3, not relayed, not of the environment) is
    // recorded as the player's first tag of that enemy.
    static void RecordPlayersFirstTag(Tolva_Message const& rxMessage);
    static bool MaySendLobbyNotice();

    // New records go to the front.
    static inline std::vector<AwaitingInitialisationData> s_axClientsInitialising;
    static inline bool s_bClientsInitialised = false;
    static inline bool s_bHostInitialisationComplete = false;
    static inline float s_fAllClientsInitialisedDelay = 1.0f;
    static inline unsigned int s_uPlayerConnectedTaken = 0;
};
