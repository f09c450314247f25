#pragma once
// ZT_TeamGoalScoring: the squad and goal tests and the scores the team
// brain's goal-assignment nodes share (1036, 1037, 1038 and the survival
// assignment). A squad is free for goals when it has a living member and
// no member rides a vehicle seat or mans a turret; it belongs to a team
// brain when its allegiance is "axis" exactly when the brain is the axis
// one. Goals of a type above 24 are non-passive.
//
//   if (ZT_TeamGoalScoring::IsValidSquad(bAxis, xSquad)) ...
//   float fScore = ZT_TeamGoalScoring::AttackScore(xSquad, xLKP, bHolds);
//
// Threads: any (pure functions of their arguments).
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_AIGoal.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Team/ZT_TeamGoals_Neighbours.h"

namespace ZT_TeamGoalScoring
{
constexpr unsigned int kuAxisAllegiance = 0x002DE7A1u;
constexpr unsigned int kuLastPassiveType = 24;
// Below it a goal's priority lets it be handed out by pre-assignment.
constexpr int kiPreAssignPriorityLimit = 100;
// A squad holding the goal keeps it against one up to 35 m nearer.
constexpr float kfKeepBonus = 1225.0f;
// A squad with a rocket man wins only when nothing else qualifies.
constexpr float kfRocketManPenalty = 100000.0f;
constexpr float kfNoScore = 1e30f;

inline bool IsFreeForGoals(ZT_TeamGoals_Neighbours::Squad const& rxSquad)
{
    return rxSquad.uStrength > 0 && !rxSquad.bTooBusy;
}
inline bool BelongsToTeam(bool bAxisTeam, ZT_TeamGoals_Neighbours::Squad const& rxSquad)
{
    return (rxSquad.uAllegiance == kuAxisAllegiance) == bAxisTeam;
}
inline bool IsValidSquad(bool bAxisTeam, ZT_TeamGoals_Neighbours::Squad const& rxSquad)
{
    return BelongsToTeam(bAxisTeam, rxSquad) && IsFreeForGoals(rxSquad);
}
inline bool IsNonPassiveType(unsigned int uType) { return uType > kuLastPassiveType; }
inline bool IsAssignedNonPassiveGoal(ZT_AIGoal const* pxGoal) { return pxGoal && IsNonPassiveType(pxGoal->GetGoalType()); }
inline bool IsActive(ZT_AIGoal const* pxGoal) { return pxGoal && pxGoal->GetCurrentState() && pxGoal->GetCurrentState()->bActive; }
inline bool HoldsGoal(ZT_AIGoal const& rxGoal, unsigned int uSquadGuid)
{
    for (unsigned int const uGuid : rxGoal.GetAssignedSquadGuids())
        if (uGuid == uSquadGuid)
            return true;
    return false;
}
// The attack-goal score of a squad for a threat's last known position:
// smaller is better.
inline float AttackScore(ZT_TeamGoals_Neighbours::Squad const& rxSquad, Tolva_Vector_3 const& rxLKP, bool bHoldsGoal)
{
    float fScore = (rxLKP - rxSquad.xPosition).MagnitudeSqd();
    if (bHoldsGoal)
        fScore -= kfKeepBonus;
    if (rxSquad.bHasRocketMan)
        fScore += kfRocketManPenalty;
    return fScore;
}
} // namespace ZT_TeamGoalScoring
