#pragma once
// The state the statistics layer's files share. Private to
// Project/Tamber4/Shared/StatTracker: no other file includes it.
//
// Threads: main thread only.
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_EventAttributeData.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_EndGame_Stats.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"

#include <unordered_map>
#include <vector>

class Tolva_Blueprint;
class Tolva_Value;
class Shared_StatTracker_EventAttributeData;
class Tolva_Message;

struct ZT_StatTracker_PerFrameEvent
{
    float m_fAmount = 0.0f;
    unsigned int m_uEvent = 0;
    float m_fTimer = 0.0f;
};

// One statistic-changed blueprint's condition on a statistic: an attribute
// id (149: none) and its value, or none.
struct ZT_StatisticChangedEntry
{
    unsigned int m_uBlueprint = 0;
    unsigned int m_uAttribute = 149;
    Tolva_Value const* m_pxAttributeValue = nullptr;
};

struct ZT_StatTracker_State
{
    bool m_bInitialised = false;
    bool m_bAllowAttackScores = true;
    bool m_bFinalSurvivalDeath = false;
    bool m_bFirstBlood = true;
    bool m_bPlayTimeRecorded = false;
    bool m_bUpdatePlayTime = false;
    bool m_bScoreboardXPChanged = false;
    bool m_bRankViewed = false;
    int m_iXPAwarded = 0;
    unsigned int m_uPlayerSlot = 0;
    float m_fDifficultyMultiplier = 1.0f;
    float m_fRapidKillTimer = 0.0f;
    float m_fXPUpdateTimer = 0.0f;
    float m_fPreviousBestSurvivalScore = 0.0f;
    unsigned int m_uScoreboardXP = 0;
    unsigned int m_uScoreboardKillXP = 0;
    int m_iNumOfEnemyActors = 0;
    int m_iNumOfEnemyVehicle = 0;
    unsigned char m_ucCurrentRank = 0;
    unsigned char m_ucTargetSkillLevelRank = 255;
    // Challenge sounds: activated, complete, fail, kill, kill-zone kill.
    unsigned int m_auChallengeSounds[5] = {};
    std::vector<ZT_StatTracker_PerFrameEvent> m_axPerFrameEvents;
    // Event -> XP blueprints, in the blueprint system's order.
    std::unordered_map<unsigned int, std::vector<Tolva_Blueprint const*>> m_xPreEventCache;
    // Per value type 0-3: statistic hash -> its statistic-changed entries.
    std::unordered_map<unsigned int, std::vector<ZT_StatisticChangedEntry>> m_axChangedCache[4];
    ZT_EndGame_Stats m_xEndGameStats;
    // The bag an attack's score fills and raises its events with; kept
    // with its nodes from attack to attack (ZT_StatTracker_ApplyAttack.cpp).
    Shared_StatTracker_EventAttributeData m_xAttackBag;
};

ZT_StatTracker_State& ZT_StatTracker_GetState();

// An enemy actor for counting; a kill record leaves out the health test
// (ZT_StatTracker_KillRecords.cpp).
bool ZT_StatTracker_IsEnemyActor(ZT_StatTracker_Neighbours::ActorFacts const& rxActor, bool bHealthTest);
bool ZT_StatTracker_IsEnemyVehicle(ZT_StatTracker_Neighbours::VehicleFacts const& rxVehicle);
// The kill records' distance rule (ZT_StatTracker_RecordKill.cpp): an
// unmeasured or non-finite distance adds nothing; a measured one adds to
// the total and replaces a longer one. And a hand firearm's use: a new
// longest shot in co-operative play (shot flags B bit 17), a first use of
// the weapon (extra flags bit 3).
void ZT_StatTracker_RecordKillDistance(ZT_StatTracker::ScoreNode& rxNode, float fShotDistance);
void ZT_StatTracker_RecordFirearmUse(ZT_StatTracker::ScoreNode& rxNode, unsigned int uPlayerInfo, float fShotDistance);
// The caches (ZT_StatTracker_Caches.cpp).
void ZT_StatTracker_BuildCaches();
void ZT_StatTracker_DestroyCaches();
// The rank advance after an XP change while the level plays (ZT_StatTracker_XP.cpp).
void ZT_StatTracker_AdvanceRank();
// A u32 parameter, stored as an int or as a hash; the default otherwise.
unsigned int ZT_StatTracker_GetUInt(Tolva_Blueprint const& xBlueprint, unsigned int uName, unsigned int uDefault);
// The XP condition codes (0 equal ... 5 at least, 6 multiple of): a with b.
bool ZT_StatTracker_Compare(int iComparison, Tolva_Value const& a, Tolva_Value const& b);
// A message payload's first bytes; false (with a console line) when the
// message holds fewer (ZT_StatTracker_Messages.cpp).
bool ZT_StatTracker_ReadPayload(Tolva_Message const& rxMessage, void* pOut, unsigned int uSize);
// Wave challenges and the shooting range as the core runs them
// (ZT_StatTracker_Challenges.cpp): the range's settings in Initialise, the
// frame's steps, the messages 0x803C-0x803E and 0x807A (handed to the
// survival and range code), the shut-down's clearing.
void ZT_StatTracker_InitialiseRange();
void ZT_StatTracker_UpdateWaveChallenge();
void ZT_StatTracker_UpdateRangeEndScreen();
void ZT_StatTracker_HandleChallengeMessage(Tolva_Message const& rxMessage);
void ZT_StatTracker_HandleRangeSessionMessage(Tolva_Message const& rxMessage);
void ZT_StatTracker_ShutdownChallenges();
// The rewards (ZT_StatTracker_Rewards.cpp): the checks a changed statistic
// schedules, the frame's share of the ring, the session's reset, Shutdown's.
void ZT_StatTracker_ScheduleRewardChecks(unsigned int uStat);
void ZT_StatTracker_ProcessScheduledRewards();
void ZT_StatTracker_ResetRewardSchedule();
void ZT_StatTracker_DestroyRewards();
void ZT_StatTracker_TestResetRewards();
// Survival and wave challenges (ZT_StatTracker_Survival.cpp): the tests' reset.
void ZT_StatTracker_TestResetSurvival();
// The broken-achievement repair (ZT_StatTracker_Repair.cpp): the tests' reset
// of its once-per-run flag.
void ZT_StatTracker_TestResetRepair();
