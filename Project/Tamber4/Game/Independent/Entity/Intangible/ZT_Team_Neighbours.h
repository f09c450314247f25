#pragma once
// What a team entity asks of its goals and of the squads: installable; by
// default the goals are ZT_AIGoal (read, written and destroyed as that
// class does) and the squads ZT_ServerEntity_Squad (a guid naming no squad
// has no position and no members).
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

class Tolva_Chunk_Stream;
class Tolva_RecordReader;
class ZT_AIGoal;

class ZT_Team_GoalNeighbours
{
public:
    // The values message 0x8035 gives a goal's current state.
    struct StateValues
    {
        unsigned int uGoalType = 0;
        bool bActive = false;
        int iPriority = 0;
        unsigned int uPreAssignedSquadGuid = 999;
        unsigned int uGoalVolumeGuid = 999;
        unsigned int uBehaviourTreeHash = 0;
        unsigned int uEngagementVolumeGuid = 999;
        unsigned int uDesignatedSquadGuid = 999;
    };

    virtual ~ZT_Team_GoalNeighbours() = default;
    // A goal made for the team and read from the record; null when it does
    // not read (nothing is kept of it).
    virtual ZT_AIGoal* ReadGoal(unsigned int uTeamGuid, Tolva_RecordReader& rxIn);
    virtual void WriteGoal(ZT_AIGoal const& rxGoal, Tolva_Chunk_Stream& rxStream) const;
    virtual void DestroyGoal(ZT_AIGoal* pxGoal);

    virtual int GetGoalId(ZT_AIGoal const& rxGoal) const;
    // The current state's type, priority and tree.
    virtual unsigned int GetGoalType(ZT_AIGoal const& rxGoal) const;
    virtual int GetPriority(ZT_AIGoal const& rxGoal) const;
    virtual unsigned int GetBehaviourTreeHash(ZT_AIGoal const& rxGoal) const;
    // The assigned squads in assignment order.
    virtual void GetAssignedSquadGuids(ZT_AIGoal const& rxGoal, std::vector<unsigned int>& rauGuids) const;
    // Whether the current state's goal volume exists, and whether it holds the position.
    virtual bool HasGoalVolume(ZT_AIGoal const& rxGoal) const;
    virtual bool Contains(ZT_AIGoal const& rxGoal, Tolva_Vector_3 const& rxPosition) const;
    virtual bool GetSquadArrivalSent(ZT_AIGoal const& rxGoal) const;
    virtual void SetSquadArrivalSent(ZT_AIGoal& rxGoal);
    virtual bool GetFirstMemberArrivalSent(ZT_AIGoal const& rxGoal) const;
    virtual void SetFirstMemberArrivalSent(ZT_AIGoal& rxGoal);

    virtual void SetCurrentStateValues(ZT_AIGoal& rxGoal, StateValues const& rxValues);
    virtual void SetCurrentStateActive(ZT_AIGoal& rxGoal, bool bActive);
    // Makes the goal's state of that id current; false when it has none.
    virtual bool SetCurrentState(ZT_AIGoal& rxGoal, int iStateId);
    // 999: every assigned squad.
    virtual void UnassignGoal(ZT_AIGoal& rxGoal, unsigned int uSquadGuid);
    virtual void PushBTToAssignedSquad(ZT_AIGoal& rxGoal, unsigned int uSquadGuid);

    static void Install(ZT_Team_GoalNeighbours* pxNeighbours);
    static ZT_Team_GoalNeighbours& Get();

private:
    static inline ZT_Team_GoalNeighbours* s_pxCurrent = nullptr;
};

class ZT_Team_SquadNeighbours
{
public:
    virtual ~ZT_Team_SquadNeighbours() = default;
    // The squad's mean position; false when the squad does not exist.
    virtual bool GetSquadPosition(unsigned int uSquadGuid, Tolva_Vector_3& rxPosition) const;
    // The positions of the members whose actors exist, in member order.
    virtual void GetMemberPositions(unsigned int uSquadGuid, std::vector<Tolva_Vector_3>& raxPositions) const;
    virtual void SetAssignedGoal(unsigned int uSquadGuid, ZT_AIGoal* pxGoal);
    // Sets the squad property 0x98B999B5 on every squad of the allegiance.
    virtual void SetSquadValue(unsigned int uAllegianceHash, float fValue);

    static void Install(ZT_Team_SquadNeighbours* pxNeighbours);
    static ZT_Team_SquadNeighbours& Get();

private:
    static inline ZT_Team_SquadNeighbours* s_pxCurrent = nullptr;
};
