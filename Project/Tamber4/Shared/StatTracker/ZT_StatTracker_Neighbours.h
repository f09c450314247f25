#pragma once
// ZT_StatTracker_Neighbours: what the game's statistics reach that is not
// built yet: the HUD's player feed and tutorial prompts, the rewards'
// notification queue, analytics, the lobby and its records. The defaults
// answer as a game without any of them: no lobby, nothing shown; the sounds
// play through the sound events and the XP and rank reports go to
// analytics; the bullet camera is the local player's and a cutscene's hold
// on the camera the renderer's; the player-info counters, lists and longest
// shots are the server player infos' (ZT_StatTracker_PlayerInfoAnswers.cpp).
// Tests install recording ones; the built systems replace the calls.
//
// Threads: main thread.
class Tolva_Message;
struct ZT_Message_ApplyAttackScore;
class ZT_EntityDamage_RequestVictim;
class ZT_EntityDamage_ApplyToEntity;
struct ZT_StatTracker_KillFacts;
struct ZT_StatTracker_RangeScore;

// An attacking actor and its player info as a score node records them.
struct ZT_StatTracker_AttackerFacts
{
    unsigned int m_uPlayerInfo = 999; // 999: no actor or no player info
    float m_afPosition[3] = {};
    bool m_bInActiveKillZone = false;
    unsigned char m_ucStance = 2; // 0 crouching, 1 prone, 2 standing, 3 incapacitated
    float m_fHealth = 0.0f;
    float m_fMaxHealth = 0.0f;
    bool m_bInFoliage = false;
    float m_fAimingTime = 0.0f;
    float m_fSecondAimingTimer = 0.0f;
    unsigned char m_ucDetectionLevel = 0; // 0-100
    bool m_bSeen = false; // a vision target record sees him
};

class ZT_StatTracker_Neighbours
{
public:
    virtual ~ZT_StatTracker_Neighbours() = default;

    // The HUD's player feed (prompt 138: a text of a table with a value;
    // ribbons 144, range targets 145 and misses 146 by their hash;
    // ZT_HUD_PlayerFeedCallers.cpp) and its tutorial prompts.
    virtual void QueuePlayerFeedNotification(unsigned int uPrompt, unsigned int uTextHash, unsigned int uTableHash, int iValue);
    // A tutorial prompt's first or second showing, by default the tutorial
    // triggers' request (ZT_HUD_RewardCallers.cpp).
    virtual void RequestTutorialPrompt(unsigned int uPrompt, bool bSecondShowing);
    // The rewards' notification queue: (blueprint, reward type, value); by
    // default the HUD's reward notice without a level (ZT_HUD_RewardCallers.cpp).
    virtual void QueueRewardNotification(unsigned int uBlueprint, unsigned int uType, int iValue);
    // Analytics: an XP award (earned, description hash, multiplier, XP
    // total) and a rank gained, reported by default
    // (ZT_StatTracker_ReconAnswers.cpp).
    virtual void ReportEarnXP(int iEarned, unsigned int uDescription, int iMultiplier, int iTotal);
    virtual void ReportRankUp(unsigned int uRank);
    // A sound event with no entity at volume 1.
    virtual void PlaySoundEvent(unsigned int uSoundHash);

    // The lobby: the local client record's slot (byte 0) and rank (byte 13),
    // the scoreboard XP of a lobby player's server data (by player guid) and
    // of the local record kept without a lobby. By default the engine
    // lobby's records and ZT_Lobby_Server_Data::s_xLocalPlayerSurvivalScores
    // (ZT_StatTracker_LobbyAnswers.cpp).
    virtual bool HasLobby() const;
    virtual unsigned int GetLocalPlayerSlot() const;
    virtual unsigned int GetLocalLobbyRank() const;
    virtual void PublishLocalLobbyRank(unsigned int uRank);
    virtual void AddLobbyPlayerXP(unsigned int uPlayerGuid, unsigned int uXP, unsigned int uKillXP);
    virtual void AddLocalRecordXP(unsigned int uXP, unsigned int uKillXP);
    // A scoring award on the server: the lobby player's server data of the
    // guid gets the score and the XP (and the current wave's score), and,
    // when asked, every lobby player's copy of that player's team score
    // grows by the score; the local record (no lobby) gets the score in its
    // current wave and team 0.
    virtual void AddLobbyPlayerScore(unsigned int uPlayerGuid, int iScore, int iXP, bool bTeamScore);
    virtual void AddLocalRecordScore(int iScore);
    // A completed wave challenge's bonus: every lobby player's score, wave
    // challenge bonus and team score; or the local record's.
    virtual void AddLobbyChallengeBonus(int iXP);
    virtual void AddLocalRecordChallengeBonus(int iXP);
    // The sender's server player-info entity adds XP to its counter (by
    // default the server player info's, ZT_StatTracker_PlayerInfoAnswers.cpp).
    virtual void AddPlayerInfoXP(unsigned int uPlayerGuid, unsigned int uXP);
    // Whether the machine the message came from is the one of the player its
    // header names as sender: a message made here for a player of this
    // machine, or one a remote machine sent for its own player (the
    // network's machine of that player).
    virtual bool IsSenderOfMessage(Tolva_Message const& rxMessage, unsigned int uPlayerGuid) const;

    // One campaign level's progress as the profile records it: completed in
    // co-op at the campaign difficulty, its primary and optional objectives
    // (count, complete) and its collectibles (found, available; found at
    // most available).
    struct CampaignLevelProgress
    {
        bool m_bCompleted = false;
        int m_iPrimaryCount = 0;
        int m_iPrimaryComplete = 0;
        int m_iOptionalCount = 0;
        int m_iOptionalComplete = 0;
        int m_iCollectiblesFound = 0;
        int m_iCollectiblesAvailable = 0;
    };
    virtual void GetCampaignLevelProgress(unsigned int /*uLevel*/, CampaignLevelProgress& /*rxOut*/) const {}
    // The local player's start time (server absolute seconds, from the
    // game's start): by default the local player object's, 0 without one
    // (ZT_PlayerInfo_LocalPlayerAnswers.cpp).
    virtual float GetLocalPlayerStartTime() const;

    // The local player's bullet camera runs; a cutscene holds the camera
    // (ZT_StatTracker_CameraAnswers.cpp).
    virtual bool IsBulletCameraActive() const;
    virtual bool IsCutsceneControllingCamera() const;
    // Whether the level-play state is playing (the level-play states' own
    // answer unless a test says otherwise).
    virtual bool IsLevelPlaying() const;

    // -- Kill records ------------------------------------------------------
    // The level's server actors and vehicles as the enemy counts see them.
    struct ActorFacts
    {
        bool m_bActive = false;
        bool m_bPlayer = false;
        bool m_bScoringTarget = false; // the actor flag of scoring targets
        bool m_bHasBlueprint = false;
        bool m_bNotCounted = false; // its blueprint's bool 0xBBA77B3C
        float m_fHealth = 0.0f;
    };
    struct VehicleFacts
    {
        unsigned char m_ucType = 0;
        bool m_bActive = false;
        bool m_bFriendly = false;
        bool m_bDestroyed = false;
        bool m_bDriverAlive = false; // has a driver, and he lives
        bool m_bGunnerAlive = false; // has a gunner seat, and its gunner lives
        bool m_bDriverWeakSpot = false; // has the weak spot 0xF9C500C7
        bool m_bGunnerWeakSpot = false; // has the weak spot 0xFF0FF8FA
    };
    // The live server actors, in the table's order (ZT_StatTracker_ActorAnswers.cpp).
    virtual unsigned int GetNumServerActors() const;
    virtual ActorFacts GetServerActor(unsigned int uIndex) const;
    // The live server vehicles, in guid order (a static vehicle counts as
    // inactive, as the vehicle counts itself; no vehicle is friendly).
    virtual unsigned int GetNumServerVehicles() const;
    virtual VehicleFacts GetServerVehicle(unsigned int uIndex) const;
    // An action trigger by its name hash.
    virtual void TriggerAction(unsigned int uKey);
    // The victim of a damage request takes part in accuracy: a server actor
    // with health above 0 (or one holding a further reference), or a server
    // vehicle with health above 0.
    virtual bool IsLiveDamageTarget(unsigned int /*uVictimGuid*/) const { return false; }
    // The lobby project server data of a player (336 bytes), by player
    // guid: false without a lobby player. Without a lobby, the local
    // survival-scores block.
    static constexpr unsigned int kuServerDataBytes = 336;
    virtual bool GetLobbyServerData(unsigned int uPlayerGuid, unsigned char (&aucOut)[kuServerDataBytes]) const;
    virtual void SetLobbyServerData(unsigned int uPlayerGuid, unsigned char const (&aucData)[kuServerDataBytes]);
    virtual unsigned char* GetLocalSurvivalScores();

    // A kill's facts (ZT_StatTracker_KillFacts.h): false when the victim
    // has no server entity (an actor, or a vehicle for the vehicle records).
    // By default the victim's server actor, the killer's and attacker's,
    // their player infos and lobby records, the attacker's teammates and
    // the attack's items (ZT_StatTracker_ActorAnswers.cpp); false for any
    // other victim.
    virtual bool GetKillFacts(ZT_EntityDamage_RequestVictim const& rxRequest, ZT_StatTracker_KillFacts& rxOut) const;
    // The shooting range: whether a session runs (the statistics' range
    // type is not "none"), the player info of an actor (999 none), whether a
    // player info is the local player's, and the range's score of a
    // destroyed target (the rewards' range scoring). By default the server
    // actor's player info, and the local player object's guid
    // (ZT_StatTracker_PlayerInfoAnswers.cpp).
    virtual bool IsShootingRangeSessionRunning() const;
    virtual unsigned int GetPlayerInfoOfActor(unsigned int uActorGuid) const;
    virtual bool IsLocalPlayerInfo(unsigned int uPlayerInfo) const;
    // (By default the range's own scoring, ZT_StatTracker::ApplyShootingRangeScore.)
    virtual void ApplyShootingRangeScore(ZT_StatTracker_RangeScore const& rxRecord, unsigned int uPlayerInfo);
    // An item type's ZT_EITEMCATEGORY (the item type store's); -1 for an
    // item without a type.
    virtual int GetItemCategory(unsigned int uItemHash) const;
    // The attacker's relocation bonus told of a kill (scoped or not): his
    // bonus level after it (by default the server actor's own handler's
    // multiplier; 1 for an attacker without one).
    virtual unsigned int TellRelocationKill(unsigned int uAttackerGuid, bool bScoped);
    // An entity's awareness of the attacker's source: false without its
    // client actor.
    virtual bool GetAwareness(unsigned int /*uGuid*/, unsigned int /*uSourceGuid*/, float& /*rfOut*/) const { return false; }
    // Rivalries of two player infos updated by a kill: whether one started,
    // and its two results (punisher, payback).
    struct RivalryResult
    {
        bool m_bStarted = false;
        bool m_bPunisher = false;
        bool m_bPayback = false;
    };
    virtual RivalryResult UpdateRivalries(unsigned int uAttackerInfo, unsigned int uVictimInfo);
    // Adds the victim to the attacker's unique-players-killed list: true
    // when new. By default the server player infos' lists, longest shots
    // and long-shot ranks (ZT_StatTracker_PlayerInfoAnswers.cpp).
    virtual bool AddUniquePlayerKilled(unsigned int uAttackerInfo, unsigned int uVictimInfo);
    // A player info's longest shot; storing one sets its long-shot rank.
    virtual float GetLongestShot(unsigned int uPlayerInfo) const;
    virtual void SetLongestShot(unsigned int uPlayerInfo, float fDistance);
    // Every server player info registers the item as used: true when any
    // reports a first use.
    virtual bool RegisterWeaponUsed(unsigned int uItemHash);
    // A lobby player's assist counters (tag, damage, and the flag-touch
    // mode's further one). By default the engine lobby player's tag-assist
    // and assist bytes (ZT_StatTracker_LobbyAnswers.cpp); the further
    // counter has no byte of its own in the block, so it is not kept.
    virtual void AddLobbyAssists(unsigned int uPlayerGuid, bool bTag, bool bDamage, bool bFurther);
    // A message of the statistics to a player (destination word, player guid).
    virtual void SendToPlayer(unsigned short usMsgID, unsigned int uDestination, unsigned int uPlayerGuid,
                              void const* pPayload, unsigned int uSize);

    // -- Attacks --------------------------------------------------------------
    using AttackerFacts = ZT_StatTracker_AttackerFacts;
    // By default the server actor of the guid and its server player info
    // (none without either): the actor's position, stance and health, the
    // player info's kill-zone answer, its time aiming down the sights (the
    // aiming time) and through a scope (the second aiming timer) and its
    // detection level; no in-foliage state and no vision record seeing him
    // (ZT_StatTracker_ActorAnswers.cpp).
    virtual AttackerFacts GetAttacker(unsigned int uActorGuid) const;
    // The attacker's player info now: detection level and whether seen (by
    // default the server player info's level, and never seen).
    virtual AttackerFacts GetPlayerInfo(unsigned int uPlayerInfo) const;
    // A sound masker holds the point, or it lies in a transient mask (by
    // default the built maskers').
    virtual bool IsSoundMasked(float const (&afPosition)[3]) const;
    // An item type's inventory slot value (the item type store's); -1 for
    // an item without a type.
    virtual int GetItemInventorySlot(unsigned int uItemHash) const;
    // The attacker's bullet camera follows this shot: the local player's,
    // running, on a shot of that key (the low 24 bits).
    virtual bool IsBulletCameraFollowing(unsigned int uPlayerInfo, unsigned int uShot) const;
    // A processed attack's scoreboard data (the lobby block of the player
    // info's player, or the local survival scores): its score, kills, wave
    // kills, the distance in tenths of a metre (0: none), whether the
    // victim had used up his lives; and every lobby player's copy of the
    // attacker's team total when bTeamTotal.
    struct AttackScore
    {
        int m_iScore = 0;
        unsigned int m_uKills = 0;
        unsigned int m_uWaveKills = 0;
        int m_iDistanceTenths = 0;
        bool m_bLivesExhausted = false;
        bool m_bTeamTotal = false;
    };
    // By default the engine lobby player's block, or in survival without a
    // lobby the local survival scores (ZT_StatTracker_LobbyAnswers.cpp); a
    // kill that used up the victim's lives counts in the mode counter that
    // the scoreboard reads as eliminations.
    virtual void AddAttackToServerData(unsigned int uPlayerInfo, AttackScore const& rxScore);
    // The attacker's server player-info statistics: kills, unseen kills,
    // explosive kills, distance, head shots, a hit or a miss (when counted).
    struct AttackStats
    {
        unsigned int m_uKills = 0;
        unsigned int m_uUnseenKills = 0;
        unsigned int m_uExplosiveKills = 0;
        float m_fDistance = 0.0f;
        unsigned int m_uHeadShots = 0;
        int m_iHit = -1; // -1 not counted, 0 a miss, 1 a hit
    };
    // By default the server player info's (ZT_StatTracker_PlayerInfoAnswers.cpp).
    virtual void AddPlayerInfoAttackStats(unsigned int uPlayerInfo, AttackStats const& rxStats);

    // -- Applying an attack's score (the attacker's machine) ---------------------
    // The local player actor's heart rate (0 without its heart-rate handler).
    virtual float GetLocalHeartRate() const;
    // The notable victim's attention to the player: false without its live
    // client actor or the player info; else whether it targets and is aware
    // of the player's actor, and its awareness of him.
    virtual bool GetVictimAttention(unsigned int /*uVictim*/, unsigned int /*uPlayerInfo*/, bool& /*rbAware*/,
                                    float& /*rfAwareness*/) const
    {
        return false;
    }
    // The player info's player stands in an active kill zone (by default
    // the kill-zone system's answer for its server actor).
    virtual bool IsInActiveKillZone(unsigned int uPlayerInfo) const;
    // The multiplayer blueprint's rivalry XP multiplier (0x3FC6A10A of 0xAFA18DAF).
    virtual unsigned int GetRivalryXPMultiplier() const { return 2; }
    // Tags every opposing player (an elimination VIP's kill).
    virtual void TagAllOpposingPlayers() {}
    // Stores a long shot as the local player's and answers the experience
    // of its long-shot rank (by default ZT_Player's long-shot data,
    // ZT_StatTracker_PlayerInfoAnswers.cpp).
    virtual int StoreLocalLongShot(float fDistance);
    // Queues the HUD's shot-score notification of an attack and its XP
    // (ZT_HUD_ShotScoreCallers.cpp).
    virtual void QueueShotScoreNotification(ZT_Message_ApplyAttackScore const& rxMessage, int iXP);
    // The distance between a player info's actor and another actor: false
    // when either is missing.
    virtual bool GetDistanceToActor(unsigned int /*uPlayerInfo*/, unsigned int /*uActorGuid*/, float& /*rfOut*/) const
    {
        return false;
    }
    // The ribbons page counts a newly earned ribbon.
    virtual void CountNewRibbon() {}
    // The game's score limit (0: none); by default the current game
    // settings' (ZT_StatTracker_LobbyAnswers.cpp).
    virtual int GetScoreLimit() const;

    // -- Equipment use, the local player's frame, deaths -------------------------
    // The server actor's weapon-fired and artillery-fired notices, and the
    // healing-item-used flag of its server player info; nothing without
    // that actor or player info (ZT_StatTracker_ActorAnswers.cpp).
    virtual void NotifyWeaponFired(unsigned int uActorGuid);
    virtual void NotifyArtilleryFired(unsigned int uActorGuid);
    virtual void SetHealingItemUsed(unsigned int uActorGuid);
    // The local player's actor as the per-frame events see it: false
    // without the actor, its heart-rate handler or the player object.
    struct LocalActorFacts
    {
        bool m_bEmptyLung = false;  // the heart-rate handler's breath hold
        bool m_bCrouched = false;
        bool m_bADS = false;        // aiming down the sights
        bool m_bTraversal = false;
        bool m_bBinoculars = false;
        bool m_bTopState = false;   // bit 31 of the actor's state word
        float m_fHeartRate = 0.0f;
        unsigned int m_uThreatState = 0; // the AI threat general state
    };
    // By default the local player's client actor (ZT_StatTracker_ActorAnswers.cpp).
    virtual bool GetLocalActorFacts(LocalActorFacts& rxOut) const;
    // The player guid of an actor's client actor: false without one.
    // By default the live client actor's (ZT_StatTracker_KillFeedAnswers.cpp).
    virtual bool GetClientActorPlayer(unsigned int uActorGuid, unsigned int& ruPlayerGuid) const;
    // The multiplayer game messages told of a kill (by default the kill
    // feed's); the HUD's killer display (player guid and item hash; 999 and
    // 0: no killer).
    virtual void PassKillToMultiplayerMessages(ZT_EntityDamage_ApplyToEntity const& rxResult);
    // By default the HUD's killer record (ZT_HUD_StatisticsAnswers.cpp).
    virtual void ShowKiller(unsigned int uPlayerGuid, unsigned int uItemHash);

    // -- The shooting range's HUD and screens ------------------------------------
    // A session starts (the range HUD for its type; a read of the online
    // single-player statistics is asked for); a finished one shows its head
    // shots, organ shots, missed attacks and final score; at its end the
    // player feed empties and the HUD's range flag clears while the results
    // screen waits (else the range HUD shuts down); the results screen
    // opens (the HUD marks the result open and closes overlays 3, 0, 1, 2).
    // By default the HUD's range system (ZT_HUD_ShootingRangeCallers.cpp).
    virtual void StartShootingRangeHUD(unsigned int uRangeType);
    // By default the online statistics' read (ZT_StatTracker_OnlineStatsAnswers.cpp).
    virtual void RequestOnlineSinglePlayerStats();
    virtual void ShowShootingRangeResult(int iHeadShots, int iOrganShots, int iMissed, int iFinalScore);
    // By default the HUD's player-feed queue (ZT_HUD_PlayerFeedCallers.cpp).
    virtual void EmptyPlayerFeed();
    virtual void EndShootingRangeHUD(bool bResultsPending);
    virtual void OpenShootingRangeResults();

    // Null restores the defaults.
    static void Set(ZT_StatTracker_Neighbours* pxNeighbours);
    static ZT_StatTracker_Neighbours& Get();
};
