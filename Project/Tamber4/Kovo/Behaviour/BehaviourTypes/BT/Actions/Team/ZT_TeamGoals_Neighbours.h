#pragma once
// ZT_TeamGoals_Neighbours: what the team brain's goal-assignment nodes (1036,
// 1037, 1038) read of the world, behind one installable object. Each update
// takes one picture of the level's squads (table order) and of the threats
// with vision knowledge, then asks per squad and threat what it needs.
//
//   std::vector<ZT_TeamGoals_Neighbours::Squad> axSquads;
//   ZT_TeamGoals_Neighbours::Get().GetSquads(axSquads);
//
// By default the built systems answer: the squad entities (strength, side,
// position, best threat, members in vehicle seats or on turrets, rocket
// men, their brains' known states and current waypoints, whether a
// member's brain has an AI threat: its alert target is an AI actor), the vision
// knowledge's targets (validation state, deadlock, last known position and
// its waypoint, read behind the collection's gate), the waypoint graph's
// zones, the goal and engagement volumes. A squad's current goal is always
// read live through ZT_AIGoal_Neighbours (an assignment changes it within
// one update). Not built yet and neutral: the squad's status bit 0x0001 and
// goal-exempt byte (clear).
//
// Threads: main thread (the team brain's update).
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

class ZT_TeamGoals_Neighbours
{
public:
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned int kuNoWaypoint = 0xFFFF;

    struct Squad
    {
        unsigned int uGuid = kuNoGuid;
        bool bActive = false;            // the entity's active state
        unsigned int uAllegiance = 0;    // "axis" 0x002DE7A1 for the axis side
        unsigned int uStrength = 0;      // the smaller of member and living counts
        bool bTooBusy = false;           // a member rides a vehicle seat or mans a turret
        unsigned int uBestThreat = kuNoGuid;
        Tolva_Vector_3 xPosition;
        Tolva_Vector_3 xBestThreatPosition;
        bool bSearchExcluded = false;    // status bit 0x0001
        bool bGoalExempt = false;
        bool bMemberHasAIThreat = false;
        bool bHasRocketMan = false;      // a member of enemy type 4
    };
    struct Threat
    {
        unsigned int uGuid = kuNoGuid;
        int iValidation = 0;             // the last-known-position validation state
        bool bDeadlocked = false;        // both deadlock flags set
        Tolva_Vector_3 xLKP;
        unsigned int uLKPWaypoint = kuNoWaypoint;
    };

    virtual ~ZT_TeamGoals_Neighbours() = default;
    // The level's squads in table order (destroyed ones left out).
    virtual void GetSquads(std::vector<Squad>& raxOut) const;
    // The targets with vision knowledge, in the knowledge's order.
    virtual void GetThreats(std::vector<Threat>& raxOut) const;
    // The threat's record; false without vision knowledge.
    virtual bool FindThreat(unsigned int uGuid, Threat& rxOut) const;
    // The goal volume's position; false when no goal volume has the guid.
    virtual bool GetGoalVolumePosition(unsigned int uVolumeGuid, Tolva_Vector_3& rxOut) const;
    // False when no engagement volume has the guid; else rbInside.
    virtual bool EngagementVolumeContains(unsigned int uVolumeGuid, Tolva_Vector_3 const& rxAt, bool& rbInside) const;
    virtual bool IsAnyMemberInGoalVolume(unsigned int uSquadGuid) const;
    // The highest state the squad's members' brains know the threat in (0 none).
    virtual unsigned int GetHighestKnownState(unsigned int uSquadGuid, unsigned int uThreat) const;
    // Every member with an actor and a brain knows the threat in its record's
    // state and stands on a waypoint of the zone of the threat's LKP waypoint.
    virtual bool DoMembersKnowAndReach(unsigned int uSquadGuid, Threat const& rxThreat) const;
    // Unless the first member has an actor with a waypoint and the LKP has
    // one, true; else whether the two lie in one zone.
    virtual bool CanFirstMemberReach(unsigned int uSquadGuid, Threat const& rxThreat) const;
    virtual void TerminateNonCombatReactions(unsigned int uSquadGuid);
    // A one-byte message to the game (0x8106, 0x8107).
    virtual void SendFlagMessage(unsigned short usMessageID, bool bValue);

    // Null puts the defaults back.
    static void Install(ZT_TeamGoals_Neighbours* pxNeighbours);
    static ZT_TeamGoals_Neighbours& Get();

};
