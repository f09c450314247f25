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
// ZT_StatTracker_Neighbours. Attack scoring, kill records, rewards and the
// shooting range are not built: their messages are refused.
//
// Threads: main thread only; the store's callbacks come from its event
// processing on the main thread.
class Tolva_Message;
class Tolva_Blueprint;
class Tolva_Value;
class Shared_StatTracker_EventAttributeData;
class ZT_EndGame_Stats;
class ZT_EntityDamage_RequestVictim;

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

    // -- The damage intake's records -------------------------------------------
    // Attack scoring is not built (no score nodes): an explosive attachment
    // set off by the shot (the item type's hash), an AI actor incapacitated,
    // a kill (it may change the scoring distance), a hit for accuracy and
    // the damage a player took are not recorded yet.
    static void SetExplosiveAttachmentHitForScoreNode(unsigned int /*uShot*/, unsigned int /*uItemTypeHash*/) {}
    static void RecordIncapacitation(ZT_EntityDamage_RequestVictim const&) {}
    static void RecordKill(ZT_EntityDamage_RequestVictim const&, float& /*rfScoringDistance*/) {}
    static void RecordEntityTakeDamageForAccuracy(ZT_EntityDamage_RequestVictim const&, bool /*bForce*/) {}
    static void RecordPlayerTakeDamage(unsigned int /*uPlayerInfoGuid*/) {}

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

    static void Test_Reset();
};
