#pragma once
// ZT_StatTracker: the game's layer over the statistics store
// (Shared_StatTracker). It adds the game's global attributes to every event,
// earns experience (XP) from events through the XP blueprints before the
// store applies them, raises event 24 when a statistic-changed blueprint's
// prerequisites hold after a change, advances the rank from the XP total,
// raises the staggered per-frame events, keeps the scoreboard XP the
// server is told about every 0.5 s, and takes the statistics messages.
//
// Life cycle: Initialise (a level starts playing; the front end leaves its
// profile loading) -> Update once per frame (its "ZT Statistics" step) ->
// ResetSession (the level restarts) -> Shutdown. Initialise shuts down
// first, so a second one is safe.
//
//   ZT_StatTracker::ModifyAndAddXP(iXP, ZT_XP_REWARD_TYPE_SCALED_SCOREBOARD, 0);
//
// XP blueprints: "stats" blueprints below 0x8AD47440, each naming its
// "Event". Statistic-changed blueprints: below 0x35309680, each listing
// numbered prerequisites (Prerequisite.Statistic / Type / Attribute /
// AttributeValue). The rank blueprint "RankDetails" (0x5B09DC96) holds the
// XP thresholds XP.01-XP.50 and the per-rank increment above 50.
//
// What the statistics reach that is not built yet goes through
// ZT_StatTracker_Neighbours (the kill records' facts in
// ZT_StatTracker_KillFacts). Rewards and the shooting range are not built.
//
// Threads: main thread only; the store's callbacks come from its event
// processing on the main thread.
class Tolva_Message;
class Tolva_Blueprint;
class Tolva_Value;
class Shared_StatTracker_EventAttributeData;
class ZT_EndGame_Stats;
class Tolva_Chunk_Stream;
class ZT_EntityDamage_RequestVictim;
class ZT_EntityDamage_ApplyToEntity;
struct ZT_Message_ApplyAttackScore;
struct ZT_StatTracker_AttackerFacts;

// The second argument of ModifyAndAddXP: how an amount is scaled and counted.
enum ZT_XP_REWARD_TYPE : int
{
    ZT_XP_REWARD_TYPE_NONE = 0,
    ZT_XP_REWARD_TYPE_SCALED_SCOREBOARD = 1, // kill XP too; survival events
    ZT_XP_REWARD_TYPE_SCALED = 2,
    ZT_XP_REWARD_TYPE_SCALED_COUNTED = 3,
    ZT_XP_REWARD_TYPE_SCALED_REWARD = 4,  // end-game reward type 3
    ZT_XP_REWARD_TYPE_UNSCALED_REWARD = 5, // end-game reward type 4
    ZT_XP_REWARD_TYPE_UNSCALED_6 = 6,
    ZT_XP_REWARD_TYPE_UNSCALED_7 = 7,
    ZT_XP_REWARD_TYPE_SURVIVAL = 8, // counted in survival only
    ZT_XP_REWARD_TYPE_ANALYTICS = 9,
    ZT_XP_REWARD_TYPE_UNSCALED_COUNTED = 10,
};

// A shooting-range target's score (message 0x8153, 12 bytes in this order).
struct ZT_StatTracker_RangeScore
{
    unsigned int m_uTargetHash;
    float m_fShotDistance;
    unsigned short m_usRangeScore;
    unsigned char m_ucRangeFlag;
    unsigned char m_ucPadding;
};

class ZT_StatTracker
{
public:
    // Store blueprint type and the parents the caches read.
    static constexpr unsigned int kuStatsType = 0x068AC49Fu;
    static constexpr unsigned int kuXPBlueprintParent = 0x8AD47440u;
    static constexpr unsigned int kuStatisticChangedParent = 0x35309680u;
    static constexpr unsigned int kuRankBlueprint = 0x5B09DC96u;
    static constexpr unsigned int kuLargeIconBlueprint = 0x92D64C65u;
    static constexpr unsigned int kuSkillLevelType = 0x3FD463A2u;
    static constexpr unsigned int kuSkillLevelBlueprint = 0x3BADA0A7u;
    static constexpr unsigned int kuNoThreshold = 2000000000u;
    static constexpr int kiMaxXP = 1999999999;
    static constexpr unsigned int kuMaxRank = 250;
    static constexpr unsigned int kuNumPerFrameEvents = 15;
    static constexpr float kfPerFrameEventPeriod = 0.5f;
    static constexpr float kfPerFrameEventStagger = 0.04f;
    static constexpr float kfScoreboardXPPeriod = 0.5f;
    // Messages.
    static constexpr unsigned short kusAllowAttackScores = 0x803F;
    static constexpr unsigned short kusAwardXP = 0x8046;
    static constexpr unsigned short kusDistraction = 0x810D;
    static constexpr unsigned short kusScoreboardXP = 0x815C;
    static constexpr unsigned short kusApplyAttackScore = 0x80D8;
    static constexpr unsigned short kusAssist = 0x8108;
    static constexpr unsigned short kusLivesExhausted = 0x811A;
    static constexpr unsigned short kusShootingRangeScore = 0x8153;
    static constexpr unsigned short kusTagScore = 0x80C3;
    static constexpr unsigned short kusBeginWaveChallenge = 0x803C;
    static constexpr unsigned short kusClearWaveChallenge = 0x803D;
    static constexpr unsigned short kusEndWaveChallenge = 0x803E;
    static constexpr unsigned short kusShootingRangeSession = 0x807A;
    // Actions fired when the last enemy actor dies, the last enemy vehicle
    // is destroyed.
    static constexpr unsigned int kuAllEnemyActorsDead = 0x9EAC6190u;
    static constexpr unsigned int kuAllEnemyVehiclesDestroyed = 0x604C1EC7u;
    static constexpr unsigned int kuDistractionWord = 0x00010001u;
    static constexpr unsigned int kuPlayerFeedPrompt = 138;
    static constexpr unsigned int kuMenuTable = 0x0033155Fu;

    // -- Life cycle ----------------------------------------------------------
    static void Initialise();
    static void Shutdown();
    static bool IsInitialised();
    static void Update();
    // Empties the session's state (enemy counts, the final-survival-death flag).
    static void ResetSession();
    // True when the statistics took the message. A payload cut short is
    // refused with a console line.
    static bool HandleMessage(Tolva_Message const* pxMessage);
    static void RecordTotalPlayTimeStat();
    // Clears the wave challenge and tells the clients (0x803D).
    static void ServerClearWaveChallenge();
    // The platform's hook for statistics events, and the debug drawing:
    // nothing on this platform.
    static void Platform_StatCallBack(unsigned int uEvent, Tolva_Value const& xValue);
    static void Render();
    static void RenderDebugInfo();
    // Submits every leaderboard value past the profile's best.
    static void UpdateLeaderboards();

    // -- Rewards (ZT_StatTracker_Rewards.cpp) ----------------------------------
    // Reward blueprints ("stats") by parent; ZT_REWARD_TYPE values.
    static constexpr unsigned int kuRibbonsParent = 0x4746765Du;
    static constexpr unsigned int kuMedalsParent = 0xBFBE705Cu;
    static constexpr unsigned int kuAchievementsParent = 0x9D275724u;
    static constexpr unsigned int kuWeaponSkinsParent = 0x1F00055Fu;
    static constexpr unsigned int kuTutorialsParent = 0x5296B1DFu;
    static constexpr unsigned int kuItemUnlockParent = 0xB0E78017u;
    static constexpr unsigned int kuScheduleSize = 300;
    static constexpr unsigned int kuSchedulePerFrame = 5;
    static constexpr unsigned int kuRecentRewards = 5;
    static constexpr unsigned int kuGrantAchievementEvent = 0xBE4852BDu;
    static constexpr unsigned short kusSwapWeapon = 0x8082;
    // A reward that may become due: its blueprint and ZT_REWARD_TYPE.
    struct RewardPrerequisite
    {
        unsigned int m_uRewardHash = 0;
        unsigned int m_uRewardType = 0;
    };
    // The watched rewards by statistic (from Initialise; only with a base
    // mission). Rewards already earned are left out.
    static void InitialisePrerequisiteData();
    static unsigned int GetNumRewardPrerequisites(unsigned int uStat);
    // Queues a check: once per reward; a full ring checks at once.
    static void SchedulePrerequisiteCheck(RewardPrerequisite const& xPrerequisite);
    static bool CheckIfRewardPrerequisiteIsQueued(unsigned int uRewardHash);
    static unsigned int GetNumScheduledRewards();
    static void CheckAndGrantReward(unsigned int uRewardHash, unsigned int uType);
    // Whether the statistics reach the medal's next tier.
    static bool CheckMedalPrerequisite(Tolva_Blueprint const* pxMedal);
    static void CheckAndQueueProgressNotification(unsigned int uRewardHash, unsigned int uType);
    // Unlocks B's achievement on the platform (through the rewards system),
    // adds its XP when asked and requests the profile and checkpoint saves.
    static void GrantAchievement(Tolva_Blueprint const* pxBlueprint, bool bWithXP);
    static void CheckAndGrantAchievement(unsigned int uRewardHash);
    static void CheckAndUpgradeWeapon(unsigned int uRewardHash);
    // 0xFFFFFFFF past skin 7 or upgrade 6.
    static unsigned int GetWeaponSkinFlagForIndex(unsigned int uIndex);
    static unsigned int GetWeaponUpgradeFlagForIndex(unsigned int uIndex);
    // Newest first; false past the entries held.
    static void AddNewToRecentReward(unsigned int uID, unsigned int uType);
    static bool GetRecentReward(unsigned int uIndex, RewardPrerequisite& rxOut);
    // After the profile is read: the rank, the retrofit, the launcher kills.
    static void PostLoadInitialise();
    static void RetrofitProfileProgressUnlocks();
    // The achievement statistics disagree with the profile's own record
    // (collectibles, mission completions, objectives): true means broken.
    static bool AreAchievementStatsBroken();
    // Once per run, for a broken profile: its statistics reset, the
    // broken-achievement list re-checked, campaign progress recomputed.
    static void RepairBrokenAchievements();

    // -- Console, printing, derived statistics (ZT_StatTracker_Console.cpp,
    //    ZT_StatTracker_Values.cpp) ---------------------------------------------
    // "StatTracking." and "Survival." names; removed again by the second.
    static void AddConsoleCmdsAndVars();
    static void RemoveConsoleCmdsAndVars();
    // A query: "Name=Value;" pairs, the first naming the statistic
    // ("Stat=Kills;Item Type=Rifle;"), or a statistic's bare name. False
    // when the statistic does not exist, at an unknown or unaccepted
    // attribute or an unreadable value (what was read stays in the bag), and
    // for a text longer than kuMaxQueryChars (nothing read).
    static constexpr unsigned int kuMaxQueryChars = 255;
    static bool ParseAttributeValues(char const* szText, unsigned int& ruStat,
                                     Shared_StatTracker_EventAttributeData& rxBag);
    // Splits szText in place at the first cSeparator (which becomes a NUL):
    // answers szText; rpszRest points after the separator, or is null when
    // there is none.
    static char* Token(char* szText, char cSeparator, char*& rpszRest);
    // A value as the menus show it (value type 0 current, 1 level, 2
    // total); pxValue null when there is none. Into the buffer when one is
    // given with a capacity above 0, else printed to the console.
    static void PrintStatFromValue(unsigned int uStat, Tolva_Value const* pxValue, int iValueType, char* szBuffer,
                                   unsigned int uCapacity);
    // The statistic's total narrowed by the bag (null or empty: the plain
    // total), derived statistics computed. False (rxOut unchanged) when
    // there is nothing to give.
    static bool GetStatValue(unsigned int uStat, Tolva_Value& rxOut, Shared_StatTracker_EventAttributeData const* pxBag);
    static bool IsLevelDifficultyCompletionStat(unsigned int uHash);
    // Wave-bonus row 0, and row 1 while the challenge bonus shows.
    static bool CanPrintBonusScore(unsigned int uRow);

    // -- Survival, wave challenges, the shooting range, end of play
    //    (ZT_StatTracker_Survival.cpp, ZT_StatTracker_Range.cpp,
    //    ZT_StatTracker_EndOfPlay.cpp) --------------------------------------------
    static constexpr unsigned int kuWaveChallengeParent = 0x84A38FFCu;
    static constexpr unsigned int kuSurvivalBonusBlueprint = 0x0BBB6BA1u;
    static constexpr unsigned int kuNoRangeSession = 4;
    // The challenge order over the wave-challenge blueprints (server, in
    // survival); none without any. The challenge state is cleared.
    static void InitialiseWaveChallenges();
    static void DestroyWaveChallenges();
    // 0x803C on the server (u32: the previous challenge or 0): draws a
    // challenge its predecessor allows and starts it; none when every draw
    // is refused. A cut payload is refused with a console line.
    static void ServerBeginWaveChallenge(Tolva_Message const* pxMessage);
    // 0x803C on a client (u32: the challenge).
    static void ClientBeginWaveChallenge(Tolva_Message const* pxMessage);
    static void ClientClearWaveChallenge();
    // 0x803E: none (the server to itself) or the outcome byte, read as a
    // bool (not 0: completed).
    static void EndWaveChallenge(Tolva_Message const* pxMessage);
    static bool IsWaveChallengeInProgress();
    static bool IsWaveChallengeCompleted();
    static bool IsWaveChallengeFailed();
    static unsigned int GetWaveChallenge();
    // A range hit of the local player (not in practice).
    static void ApplyShootingRangeScore(ZT_StatTracker_RangeScore const& rxRecord, unsigned int uPlayerGuid);
    // The session's final score, its best-score events and medals; sets the
    // results screen's delay.
    static int UpdateShootingRangeTotalStats();
    static void ShootingRangeShotExpiredTarget(ZT_EntityDamage_RequestVictim const& rxRequest);
    // 0 rifle, 1 SMG, 2 pistol, 3 practice, kuNoRangeSession.
    static void SetShootingRangeType(unsigned int uType);
    static unsigned int GetShootingRangeType();
    // The wave's bonuses for every player and the wave summary event.
    static void ApplySurvivalBonus();
    // One player's bonus: a, b, c the scaled not-incapacitated (with and
    // without the command-post flag) and no-damage bonuses.
    static void ApplySurvivalBonusToPlayer(bool bLocal, int a, int b, int c, int iHeld, int iUnbreached, int iAllHeld,
                                           unsigned char (&aucBlock)[336]);
    static bool HasLocalPlayerJIP();
    static void ApplySurvivalBonusEndOfStage();
    static void ApplySurvivalBonusOnDeath();
    static void ApplyRoundCompletionBonus();
    static void ResetWaveBonusScore();
    static void SetupWaveBonusForScoreboard();
    static unsigned int GetTotalCommandPosts();
    static unsigned int GetNumberOfCommandPostsBreached();
    static void TriggerMissionEndEvent();
    static void UpdateStatsAtExitFromPlay(bool bCompleted);
    // The end-of-game records sent through the lobby (24 and 28 bytes,
    // little-endian, as laid out in their Pack).
    struct LobbyCampaignStatData
    {
        unsigned char m_ucByte0 = 0;
        unsigned char m_aucBytes2[4] = {};
        unsigned short m_usRank = 0;
        unsigned int m_uWord8 = 0;
        unsigned int m_uWord12 = 0;
        unsigned int m_uPlayerGuid = 0;
        float m_fFloat20 = 0.0f;
    };
    struct LobbySurvivalStatData
    {
        unsigned char m_ucAccuracy = 0;
        unsigned char m_ucIncapacitations = 0;
        unsigned char m_ucDeaths = 0;
        unsigned char m_ucResuscitations = 0;
        unsigned char m_ucRank = 0;
        unsigned short m_usHeadShots = 0;
        unsigned short m_usKills = 0;
        unsigned int m_uSurvivalXP = 0;
        unsigned int m_uPreviousBest = 0;
        float m_fLongestShot = 0.0f;
        unsigned int m_uPlayerGuid = 0;
    };
    static constexpr unsigned int kuCampaignStatBytes = 24;
    static constexpr unsigned int kuSurvivalStatBytes = 28;
    static void PackCampaignStatData(LobbyCampaignStatData const& rxRecord, unsigned char (&aucOut)[kuCampaignStatBytes]);
    static void PackSurvivalStatData(LobbySurvivalStatData const& rxRecord, unsigned char (&aucOut)[kuSurvivalStatBytes]);
    // False (with a console line, the record untouched) when cut short.
    static bool UnpackCampaignStatData(void const* pData, unsigned int uSize, LobbyCampaignStatData& rxOut);
    static bool UnpackSurvivalStatData(void const* pData, unsigned int uSize, LobbySurvivalStatData& rxOut);
    static void FillEndGameCampaignData(LobbyCampaignStatData& rxRecord);
    static void FillEndGameSurvivalData(LobbySurvivalStatData& rxRecord, bool bFinal);
    static void FillEndGameDataPlayerGuid(unsigned int& ruGuid);

    // -- Store callbacks -------------------------------------------------------
    static void AddGlobalAttributes();
    static bool PreEvent(unsigned int uEvent, Tolva_Value const& xValue, Shared_StatTracker_EventAttributeData const& xBag);
    static void PostEvent(unsigned int, Tolva_Value const&, Shared_StatTracker_EventAttributeData const&) {}
    static void ApplyDifficulty();
    // Locks (or unlocks) each statistic named by a Challenge_Statistics
    // blueprint (below 0x892DFE7F) by its lock flag.
    static void SetChallengeStatisticsLockedState();
    static void InitialiseCampaignProgressData();

    // -- Experience and rank ---------------------------------------------------
    // Adds B's XP to the XP gathered for the event when B applies to it.
    static void EarnXP(Tolva_Blueprint const& xBlueprint, Tolva_Value const& xValue,
                       Shared_StatTracker_EventAttributeData const& xBag);
    // Scales riXP in place by its type and adds it to the XP statistic
    // (event 0). False when nothing was added (a repaired negative total,
    // or an award that would pass kiMaxXP).
    static bool ModifyAndAddXP(int& riXP, int iType, unsigned int uRewardID);
    // The event at once; the XP the statistics awarded during it is then
    // added with that reward type (nothing when none).
    static void RaiseEventForXP(unsigned int uEvent, Tolva_Value const& xValue, Shared_StatTracker_EventAttributeData const& xBag, int iType,
                                unsigned int uRewardID);
    // Server scoreboard bookkeeping of a scoring award to a player.
    static void AwardXP(unsigned int uPlayerGuid, int iXP);
    // The XP of a completed wave challenge: added, announced and given to
    // every player's score.
    static void AwardChallengeXP(int iXP);
    static unsigned int CalculateXPForRank(unsigned char ucRank);
    static void InitialiseRank();
    static void OnNewPlayerProfileCreated();
    static void UpdateRankForScoreboard();
    static unsigned int GetRankNameHash(unsigned char ucRank);
    static unsigned int GetRankSmallIconParamHash(unsigned char ucRank);
    static unsigned int GetRankLargeIconParamHash(unsigned char ucRank);
    static unsigned int GetRankSmallIconHash(unsigned char ucRank);
    static unsigned int GetRankLargeIconHash(unsigned char ucRank);

    // -- Queries ---------------------------------------------------------------
    static unsigned char GetCurrentRank();
    static int GetXPAwarded();
    static float GetDifficultyMultiplier();
    static bool GetAllowAttackScores();
    static unsigned int GetScoreboardXP();
    static unsigned int GetScoreboardKillXP();
    static unsigned int GetPlayerSlot();
    static ZT_EndGame_Stats& GetEndGameStats();
    // XP blueprints listening to the event; statistics with a changed cache.
    static unsigned int GetNumXPBlueprints(unsigned int uEvent);
    static unsigned int GetNumStatisticChangedCaches(int iValueType);

    // -- Score nodes (ZT_StatTracker_ScoreNode.h) -------------------------------
    struct ScoreNode;
    // The first node whose shot identifier matches in its low 24 bits; null
    // when there is none.
    static ScoreNode* FindScoreNode(unsigned int uShot);
    static unsigned int GetNumScoreNodes();
    // Frees every node (level end, session reset, shut-down).
    static void DestroyScoreNodes();
    // The damaging item of the attack's node; 0 without a node.
    static unsigned int GetDamagingItemHash(unsigned int uShot);
    // The 0x80D8 payload of a node; and its reader, false (with a console
    // line, the message left partly filled) when the bytes are cut short.
    static void PackScoreNodeToStream(Tolva_Chunk_Stream& rxStream, ScoreNode const& rxNode);
    static bool UnPackStreamToApplyAttackScore(Tolva_Chunk_Stream& rxStream, ZT_Message_ApplyAttackScore& rxMessage);
    // Records of what an attack did, on its node (nothing without one):
    // attack flags bits 14-15 count up to 3; a weak point of type 1 or 2
    // counts up to 3 in the multiplier byte's bits 3-4 or 5-6.
    static void RecordIncapacitation(ZT_EntityDamage_RequestVictim const& rxRequest);
    static void RecordWeakPointDestroyed(ZT_EntityDamage_RequestVictim const& rxRequest, unsigned int uType);
    // Attack flags bit 0 for a hit that counts for accuracy: forced, or on
    // a live actor or vehicle; never for self-inflicted damage.
    static void RecordEntityTakeDamageForAccuracy(ZT_EntityDamage_RequestVictim const& rxRequest, bool bForce);
    // A kill: the enemy count, the victim's deaths and lives (adversarial
    // and survival), and for a kill that scores (not a suicide, not a team
    // kill) the kill, its circumstances and assists on the attack's node.
    // rfDistance receives the node's distance.
    static void RecordKill(ZT_EntityDamage_RequestVictim const& rxRequest, float& rfDistance);
    // RecordKill, then extra flags bit 4.
    static void RecordKnockOutKill(ZT_EntityDamage_RequestVictim const& rxRequest);
    // A destroyed vehicle (direct: by this attack itself; the extension
    // keeps the node open longer), a crew seat without an actor killed
    // (kind 0 driver, 1 and 2 gunners), a destroyed container (types 9-20
    // are shooting-range targets: a range score record for the shooter),
    // a projectile that exploded in the air.
    static void RecordVehicleDestroyed(ZT_EntityDamage_RequestVictim const& rxRequest, bool bDirect, float fSettleExtension);
    static void RecordVehiclePassengerNonActorKill(ZT_EntityDamage_RequestVictim const& rxRequest, unsigned int uKind);
    static void RecordContainerDestroyed(ZT_EntityDamage_RequestVictim const& rxRequest, unsigned int uType,
                                         unsigned int uRangeScore, unsigned int uTargetHash, float fSettleExtension,
                                         bool bRangeFlag, bool bBoobyTrap);
    static void RecordInAirProjectileExplosion(unsigned int uAttackID);
    // True (and stored) when the distance is the player info's new longest shot.
    static bool RecordLongShotOnServerPlayerInfo(unsigned int uPlayerInfo, float fDistance);
    // An assist (message 0x8108, 8 bytes): the player's guid, a
    // damage-assist byte, a tag-assist byte, two bytes of padding. Events
    // 31 and 25 and their XP.
    struct AssistMessage
    {
        unsigned int m_uPlayerGuid;
        unsigned char m_ucDamageAssist;
        unsigned char m_ucTagAssist;
        unsigned char m_aucPadding[2];
    };
    static void ApplyAssistScore(AssistMessage const& rxAssist);
    // The attacker's machine: an attack's score message as statistics
    // events and XP (ZT_StatTracker_ApplyAttack.cpp), then the score-limit
    // ribbon event.
    static void ApplyAttackScore(ZT_Message_ApplyAttackScore const& rxMessage);
    static void AwardAttackRibbons(ZT_Message_ApplyAttackScore const& rxMessage);
    // A completed tag (message 0x80C3, 8 bytes: tagged actor guid, tagging
    // player-info guid): event 18 with the distance between them, and its XP.
    struct TagMessage
    {
        unsigned int m_uTaggedActor;
        unsigned int m_uPlayerInfo;
    };
    static void ApplyTagScore(TagMessage const& rxTag);
    // Grants a ribbon: a "stats" blueprint whose bool 0xA00F8B41 is set and
    // whose prerequisites (0x8DADF438) hold; events 19 and 124 and the
    // ribbon's XP.
    static void AwardRibbon(unsigned int uRibbon);
    // An explosive attachment the shot hit: by the item type's kind
    // (0x3D6A3B0D, default 4) the grenade hit location or shot flags A bit
    // 19, 21 or 20.
    static void SetExplosiveAttachmentHitForScoreNode(unsigned int uShot, unsigned int uItemType);
    // From the firing position of the request's node to the point; the
    // request's own distance without a node.
    static float FindScoringDistance(ZT_EntityDamage_RequestVictim const& rxRequest, float const (&afPoint)[3]);

    // -- Enemy counts and scoreboard bytes (ZT_StatTracker_KillRecords.cpp) ---
    // Enemy actors still alive (with the crew seats of armed vehicles) and
    // enemy vehicles still intact. Reducing past the last one fires its
    // action; the recount at level start fires it at once when none is left.
    static void ReduceNumberOfEnemyActors();
    // One more enemy actor (an AI completing after loading).
    static void IncreaseNumberOfEnemyActors();
    static void ReduceNumberOfEnemyVehicles();
    // One more enemy vehicle (a vehicle set up or activated after the recount).
    static void IncreaseNumberOfEnemyVehicles();
    static void EvaluateNumberOfEnemies();
    static int GetNumOfEnemyActors();
    static int GetNumOfEnemyVehicle();
    // A player's scoreboard block (by player guid): incapacitations in
    // survival (byte 326, flags 328 bits 0-1), resuscitations given (327),
    // damage taken (328 bit 2).
    static void RecordPlayerIncapacitation(unsigned int uPlayerGuid);
    static void RecordPlayerResuscitation(unsigned int uPlayerGuid);
    static void RecordPlayerTakeDamage(unsigned int uPlayerGuid);
    // The client's statistics of an attack's containers (event 111) and
    // weak points (event 128).
    static void HandleContainerDestruction(unsigned int uType, unsigned int uCount, unsigned int uKills,
                                           bool bVehicleLikeKill, bool bMultiplierBit7);
    static void HandleWeakPointDestroyed(unsigned int uType, unsigned int uCount, bool bBoltAction,
                                         bool bVehicleLikeKill);

    // -- Attacks (ZT_StatTracker_Attacks.cpp; server only) ----------------------
    struct AttackRecord;
    // Opens the node of the attack's shot (with an attacker that has a
    // player info) or extends it; an explosive's detonation is counted.
    static void RecordAttack(AttackRecord const& rxAttack);
    static void InitialiseScoreNodeAttributes(ScoreNode& rxNode, ZT_StatTracker_AttackerFacts const& rxAttacker);
    // Distance flags (kept past 2,000 m), detection rise, unseen kills.
    static void FinaliseScoreNode(ScoreNode& rxNode);
    // The attacker's scoreboard data and player-info statistics, and the
    // node sent as 0x80D8 to the attacker's player info.
    static void ProcessAttack(ScoreNode const& rxNode);
    // Counts every node down by the frame's game time (one the attacker's
    // bullet camera follows waits); a node that ran out is finalised,
    // processed (not while the game ends) and freed.
    static void UpdateScoreNodes(float fGameTime);
    static ScoreNode* AppendScoreNode(ScoreNode&& rxNode);

    // -- Equipment use, the local player's frame, deaths
    //    (ZT_StatTracker_PlayerActions.cpp) ------------------------------------
    struct EquipmentAction;
    // Every actor's equipment-action callback: a shot fired (kind 1) opens
    // or extends its attack record and tells the server actor; a projectile
    // (2) tells a launcher's artillery fire, then counts as a placement (8:
    // event 77 for the local player's actor); a healing item (16) raises
    // event 76 for the local player's actor and marks the player info.
    // Always true.
    static bool EquipmentActionCallback(EquipmentAction const& rxAction);
    // Counts the per-frame events' timers down by fGameTime and adds it to
    // the amount of each entry whose condition the local player's actor
    // meets; nothing without that actor.
    static void UpdatePerFrameEventTimer(float fGameTime);
    // A client actor's death: event 21 when it is the local player's actor;
    // in adversarial modes the kill goes to the multiplayer game messages,
    // and the HUD names the killer of the local player (999, 0 for none).
    static void ApplyKillScore(ZT_EntityDamage_ApplyToEntity const& rxResult);
    // Registers the read-only console variables of the enemy counts
    // ("StatTracking.NumOfEnemyActors", "StatTracking.NumOfEnemyVehicle")
    // unless they exist; part of AddConsoleCmdsAndVars, whose removal
    // takes them away again.
    static void PublishEnemyCounts();

    static void Test_Reset();
    // Appends a node for the shot as the attack record would, with the
    // multiplier byte at 1 and the victim stance not set.
    static ScoreNode* Test_AddScoreNode(unsigned int uShot);
};
