#pragma once
// ZT_StatTracker_RewardNeighbours: what the reward checks reach outside the
// reward rules: the ribbon award, the HUD's reward, progress and tutorial
// notifications, the front end's new-medal counter, the local client
// player-info entity's medical-item flag, analytics' upgrade report and the
// local player's client actor (the upgraded weapon's swap, message 0x8082).
// The defaults grant ribbons through ZT_StatTracker::AwardRibbon, count a
// first medal tier on the medals page, report the upgrade to analytics, send the swap to the local player's client actor
// (ZT_StatTracker_PlayerAnswers.cpp), read the medical-item flag from the
// local client player info, show the reward and progress notices and ask
// for tutorials through the HUD (ZT_HUD_RewardCallers.cpp), and answer for
// the rest as a game without them; the achievement facts are the player
// profile's. Tests install recording ones.
//
// Threads: main thread.
class Tolva_Value;

class ZT_StatTracker_RewardNeighbours
{
public:
    virtual ~ZT_StatTracker_RewardNeighbours() = default;

    virtual void AwardRibbon(unsigned int uRibbon);
    // The reward notification: (reward, type, XP or -1, medal tier or -1);
    // by default the HUD's reward notice (ZT_HUD_RewardCallers.cpp).
    virtual void QueueRewardNotification(unsigned int uReward, unsigned int uType, int iXP, int iTier);
    // A milestone: (reward, progress, target, type); integer or float sums.
    // By default the HUD's progress notice (ZT_HUD_RewardCallers.cpp).
    virtual void QueueProgressNotification(unsigned int uReward, Tolva_Value const& rxProgress, Tolva_Value const& rxTarget,
                                           unsigned int uType);
    // By default the tutorial triggers' statistics request (ZT_HUD_RewardCallers.cpp).
    virtual void RequestTutorial(unsigned int uTutorialReward);
    // The medals page's new-medal counter (ZT_FrontEnd_Medals.cpp).
    virtual void AddNewMedal();
    // Bit 9 of the local client player-info entity's client update (false
    // without one; ZT_StatTracker_ActorAnswers.cpp).
    virtual bool HasUsedMedicalItem() const;
    // Analytics' upgrade report (ZT_StatTracker_ReconAnswers.cpp).
    virtual void ReportUpgradeUnlocked(unsigned int uReward);
    // The 12-byte payload of 0x8082 to the local client actor entity
    // (dropped without one).
    virtual void SendSwapWeapon(unsigned char const (&acPayload)[12]);

    // The profile's achievement facts, its collectibles recounted first:
    // found collectibles by type over the campaign ("COOP" grouping 0) and
    // overwatch ("OVRW" grouping 3) levels, in 8-bit counters; the highest
    // completed difficulty index of each of the first eight campaign levels
    // (-1 none); over all levels the primary objectives whose entries are
    // all complete, those of them of optional type 1 and 2, and whether a
    // level has five completed optional entries. False without a profile.
    struct AchievementFacts
    {
        unsigned char m_aucCollectibles[9] = {};
        unsigned int m_uNumCampaignLevels = 0; // at most 8
        int m_aiHighestDifficulty[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
        unsigned int m_uCompleteObjectives = 0;
        unsigned int m_uCompleteOptionalType1 = 0;
        unsigned int m_uCompleteOptionalType2 = 0;
        bool m_bFiveOptionalInALevel = false;
    };
    // By default the player profile's (ZT_StatTracker_ProfileAnswers.cpp).
    virtual bool GetAchievementFacts(AchievementFacts& rxOut);
    // The profile resets the statistics a broken profile holds wrongly: by
    // default the store's global attributes are set up again (no statistic
    // is named for clearing).
    virtual void ResetBrokenStatistics();

    // Null restores the defaults.
    static void Set(ZT_StatTracker_RewardNeighbours* pxNeighbours);
    static ZT_StatTracker_RewardNeighbours& Get();
};
