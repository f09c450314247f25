#pragma once
// ZT_SurvivalGoalTuning: the distances and times the survival goal
// assignment (team brain node 1070) works with, and the pure steps of its
// choices: how long a squad stays in a goal volume, whether a place lies on
// the far side of a threat, which player a squad shadows next and which
// squad takes a free attack goal.
//
// The values come from the axis team's "AI" blueprint (type "AI", named by
// the team's allegiance hash); each parameter below has a default and most
// a per-wave increment. Distances compared are held squared (their
// increments too). Before a blueprint is read, and without one, the
// engagement and attack distances are 60 m, the far-side distance 60, the
// command-post arrival distance 20 m and every other value 0. The first
// wave message only arms the increments; each later one adds them once.
//
//   ZT_SurvivalGoalTuning xTuning;
//   xTuning.ReadFromBlueprint(pxAIBlueprint);
//   float const fStay = ZT_SurvivalGoalTuning::GetStayInVolumeTime(xThreat, xSquad, xTuning.fFarDistanceSq,
//                                                                  xTuning.fNearDistanceSq, xTuning.fNearTime, xTuning.fFarTime);
//
// Threads: any (plain values; the blueprint is read on the main thread).
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

class Tolva_Blueprint;

class ZT_SurvivalGoalTuning
{
public:
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr float kfNoCandidate = 1.0e30f;
    static constexpr float kfRocketManPenalty = 100000.0f;

    float fFarDistanceSq = 0.0f;
    float fNearDistanceSq = 0.0f;
    float fFarTime = 0.0f;
    float fNearTime = 0.0f;
    float fEngagementDistanceSq = 3600.0f;
    float fCombatEngagementDistanceSq = 3600.0f;
    float fFarSideDistance = 60.0f;
    float fMinVolumeHopSq = 0.0f;
    float fCPFarDistanceSq = 0.0f;
    float fCPNearDistanceSq = 0.0f;
    float fCPFarTime = 0.0f;
    float fCPNearTime = 0.0f;
    float fCPArrivalDistanceSq = 400.0f;
    float fMinCPProgressSq = 0.0f;
    float fAttackDistanceSq = 3600.0f;

    // The "AI" blueprint of the axis team's allegiance hash; null without one.
    static Tolva_Blueprint const* FindBlueprint(unsigned int uAllegianceHash);
    // Every value from the blueprint (its default where the blueprint has
    // no such parameter); the increments are kept for IncreaseLevel. Null
    // keeps the values as they are.
    void ReadFromBlueprint(Tolva_Blueprint const* pxBlueprint);
    // A wave began: the first call only arms the increments.
    void IncreaseLevel();
    bool IsLevelArmed() const { return m_bLevelArmed; }
    void ResetLevel() { m_bLevelArmed = false; }

    // The stay in a volume: the far time beyond the far distance, the near
    // time within the near distance, linear in squared distance between (a
    // band of no width takes the near time).
    static float GetStayInVolumeTime(Tolva_Vector_3 const& rxThreat, Tolva_Vector_3 const& rxSquad, float fFarSq, float fNearSq,
                                     float fNearTime, float fFarTime);
    // Whether the position lies beyond the threat as seen from rxFrom, with
    // the threat farther than fFarSideDistance from rxFrom.
    static bool IsPositionFarSideOfThreat(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxThreat, Tolva_Vector_3 const& rxPosition,
                                          float fFarSideDistance);

    // A player of the player table as the rotation sees it.
    struct Player
    {
        unsigned int uActorGuid = kuNoGuid;
        bool bAlive = false;
    };
    // The next player to shadow: the counter wraps at the end of the table;
    // a dead or missing actor answers 999, and so does an empty table.
    static unsigned int NextShadowTarget(unsigned int& ruCounter, std::vector<Player> const& rxPlayers);

    // A squad that may take a free attack goal.
    struct AttackCandidate
    {
        unsigned int uSquadGuid = kuNoGuid;
        float fDistanceSq = 0.0f;   // to the target's last known position
        bool bRocketMan = false;    // a member is of enemy type 4
    };
    // The squad within the attack distance with the lowest score (squared
    // distance, a rocket man's squad 100000 more; the first of equals); 999
    // for none.
    static unsigned int ChooseAttackSquad(std::vector<AttackCandidate> const& rxCandidates, float fAttackDistanceSq);

private:
    friend struct ZT_SurvivalGoalTuning_Table;
    struct Increments
    {
        float fFarDistanceSq = 0.0f;
        float fNearDistanceSq = 0.0f;
        float fFarTime = 0.0f;
        float fNearTime = 0.0f;
        float fEngagementDistanceSq = 0.0f;
        float fCombatEngagementDistanceSq = 0.0f;
        float fCPFarDistanceSq = 0.0f;
        float fCPNearDistanceSq = 0.0f;
        float fCPFarTime = 0.0f;
        float fCPNearTime = 0.0f;
        float fCPArrivalDistanceSq = 0.0f;
        float fAttackDistanceSq = 0.0f;
    };
    Increments m_xIncrements;
    bool m_bLevelArmed = false;
};
