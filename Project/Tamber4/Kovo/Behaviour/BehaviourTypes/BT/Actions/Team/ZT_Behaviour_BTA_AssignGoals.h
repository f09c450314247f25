#pragma once
// The team brain's goal-assignment actions over its side's level goals
// (sorted by ascending priority). Neither finishes by itself; each update
// looks at every squad and goal afresh.
//
// ZT_Behaviour_BTA_AssignPreAssignedGoals (type 1036): each active squad of
// the side that is free for goals takes the first of its pre-assigned
// active goals with the smallest priority below 100, when it has no goal,
// holds one of a larger priority value, or holds one no squad was
// pre-assigned to.
//
// ZT_Behaviour_BTA_AssignGoals (type 1037): priority group by priority
// group, first the goals that name a squad go to it (unless it holds a
// non-passive goal, or a passive one naming it of no larger priority
// value), then each free squad without a non-passive goal takes the nearest
// (by its goal volume) goal of the group that names, pre-assigns and holds
// no squad, unless it holds an active goal of the same or a smaller
// priority value or one naming it (so squads only move to more important
// goals and the goals settle).
//
//   ZT_Brain_Team* pxTeam = ZT_Brain_Team::GetAxisBrain();   // its tree runs the node
//
// Record, version 1: u32 version, the action base record. Versions 0 and 1
// read; a newer one reads nothing more (a console line, true).
//
// Threads: main thread (the threaded update does nothing).
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Team/ZT_TeamGoals_Neighbours.h"

#include <vector>

class ZT_AIGoal;
class ZT_Brain_Team;

// What the team's goal-assignment nodes share: their team brain (null when
// the node runs in another brain: it then does nothing) and the picture of
// the squads each update takes.
class ZT_Behaviour_BTA_TeamGoalBase : public Kovo_Behaviour_BTA_Base
{
public:
    using Squad = ZT_TeamGoals_Neighbours::Squad;
    ZT_Behaviour_BTA_TeamGoalBase(unsigned int uTypeID, Kovo_Brain& rxBrain);
    ZT_Brain_Team* GetTeamBrain() const { return m_pxTeam; }
    bool IsAxisTeam() const { return m_bAxisTeam; }
    // The squad's goal now (null: none).
    static ZT_AIGoal* CurrentGoal(unsigned int uSquadGuid);

protected:
    // Takes the picture and the squads' goals; false without a team brain.
    bool RefreshSquads();
    // The squads' goals read again (after an assignment).
    void RefreshCurrentGoals();
    // The goal of a squad of the picture (read live for any other).
    ZT_AIGoal* CurrentOf(Squad const& rxSquad) const
    {
        std::size_t const uIndex = static_cast<std::size_t>(&rxSquad - m_axSquads.data());
        return uIndex < m_apxCurrent.size() ? m_apxCurrent[uIndex] : CurrentGoal(rxSquad.uGuid);
    }
    Squad const* FindSquad(unsigned int uGuid) const;
    // The world of this update (the installed one).
    ZT_TeamGoals_Neighbours& World() const { return m_pxWorld ? *m_pxWorld : ZT_TeamGoals_Neighbours::Get(); }
    // At the end of an update: later calls ask for the installed world again.
    void ForgetWorld() { m_pxWorld = nullptr; }
    bool ReadVersionOneRecord(Tolva_Chunk_Stream& rxStream, char const* szWhat);

    ZT_Brain_Team* m_pxTeam;
    bool m_bAxisTeam;
    std::vector<Squad> m_axSquads;
    std::vector<ZT_AIGoal*> m_apxCurrent; // by picture index
    ZT_TeamGoals_Neighbours* m_pxWorld = nullptr; // set by RefreshSquads
};

// The two level-goal actions: their type, no messages, a threaded update
// that does nothing, and the version-1 record without fields.
template <unsigned int TYPE>
class ZT_Behaviour_BTA_LevelGoalAction : public ZT_Behaviour_BTA_TeamGoalBase
{
public:
    static constexpr unsigned int kuTypeID = TYPE;
    static constexpr unsigned int kuRecordVersion = 1;
    explicit ZT_Behaviour_BTA_LevelGoalAction(Kovo_Brain& rxBrain) : ZT_Behaviour_BTA_TeamGoalBase(kuTypeID, rxBrain) {}
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || ZT_Behaviour_BTA_TeamGoalBase::IsBaseOrDerivativeOf(uTypeID);
    }
    bool HandleMessage(Tolva_Message const* /*pxMessage*/) override { return false; }
    bool GetHasMultithreadedUpdate() const override { return true; }
    void ThreadedUpdate(float /*fTimeStep*/) override {}
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override { return ReadVersionOneRecord(rxStream, "Goal assignment"); }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override { WriteActionRecord(rxStream, kuRecordVersion); }
};

class ZT_Behaviour_BTA_AssignPreAssignedGoals final : public ZT_Behaviour_BTA_LevelGoalAction<1036>
{
public:
    using ZT_Behaviour_BTA_LevelGoalAction::ZT_Behaviour_BTA_LevelGoalAction;
    void Update(float fTimeStep) override;
};

class ZT_Behaviour_BTA_AssignGoals final : public ZT_Behaviour_BTA_LevelGoalAction<1037>
{
public:
    using ZT_Behaviour_BTA_LevelGoalAction::ZT_Behaviour_BTA_LevelGoalAction;
    void Update(float fTimeStep) override;

    // The squad is of this team and free for goals.
    static bool IsValidSquad(bool bAxisTeam, Squad const& rxSquad);
    static bool IsAssignedNonPassiveGoal(ZT_AIGoal const* pxGoal);

private:
    struct GoalVolume
    {
        bool bHasVolume = false;
        Tolva_Vector_3 xPosition;
    };
    void AssignNamedGoals(std::size_t uFirst, std::size_t uEnd);
    void AssignFreeGoals(std::size_t uFirst, std::size_t uEnd);

    std::vector<GoalVolume> m_axVolumes; // per level goal, this update
};
