#pragma once
// ZT_Behaviour_BTA_AssignAttackPlayerGoals (type 1038; its record is the
// assign-goals one, 1037): hands the team brain's own attack (25, 27),
// search (26) and hide (28) goals to squads by how well each threat is
// known, takes them back when they no longer apply, and tells the game once
// per change whether any squad of the side attacks (0x8106) or searches
// (0x8107). It never finishes by itself.
//
// Per update: the active runtime goals by type; for each threat with vision
// knowledge, by its validation state: 2 search goals, 3 type-27 attack
// goals, 4 type-25 attack goals; then hide goals, the unassignments (of
// the brain's own goals only: a level goal of these types is the
// assign-goals node's to hand out) and the two counts. An attack goal goes to the qualifying squad of the lowest
// score: squared distance to the threat's last known position, less 1225
// for the squad already holding it, plus 100000 for a squad with a rocket
// man.
//
//   pxNode->Update(0.0f);   // the team brain's tree
//
// Record, version 3: u32 version, the action base record, bool attack-
// message flag, bool search-message flag. Versions 1 to 3 read (1 the base
// only, 2 adds the attack flag); any other reads nothing after its word (a
// console line, true); a record cut short is refused.
//
// Threads: main thread.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Team/ZT_Behaviour_BTA_AssignGoals.h"

class ZT_Behaviour_BTA_AssignAttackPlayerGoals final : public ZT_Behaviour_BTA_TeamGoalBase
{
public:
    static constexpr unsigned int kuTypeID = 1038;
    static constexpr unsigned int kuRecordVersion = 3;
    static constexpr unsigned short kusMsgAttackGoal = 0x8106;
    static constexpr unsigned short kusMsgSearchGoal = 0x8107;
    using Threat = ZT_TeamGoals_Neighbours::Threat;

    explicit ZT_Behaviour_BTA_AssignAttackPlayerGoals(Kovo_Brain& rxBrain) : ZT_Behaviour_BTA_TeamGoalBase(kuTypeID, rxBrain) {}
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || ZT_Behaviour_BTA_TeamGoalBase::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
    bool HandleMessage(Tolva_Message const* /*pxMessage*/) override { return false; }
    void Update(float fTimeStep) override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    static bool IsGoalAssignable(ZT_AIGoal const* pxGoal);
    bool IsSquadValidToInclude(Squad const& rxSquad, unsigned int uThreat) const;
    bool IsSquadValidToIncludeForAttack(Squad const& rxSquad, Threat const& rxThreat, Tolva_Vector_3 const& rxPosition) const;

    bool GetAttackMessageSent() const { return m_bAttackMessage; }
    bool GetSearchMessageSent() const { return m_bSearchMessage; }

private:
    void AssignAttackPlayerGoals(std::vector<ZT_AIGoal*> const& rapxGoals, Threat const& rxThreat);
    void AssignSearchGoals(std::vector<ZT_AIGoal*> const& rapxGoals, Threat const& rxThreat);
    void AttemptAssignHideFromPlayerGoals(std::vector<ZT_AIGoal*> const& rapxGoals);
    void AssignHideFromPlayerGoals(std::vector<ZT_AIGoal*> const& rapxGoals, Squad const& rxSquad);
    bool KeepsGoal(Squad const& rxSquad, unsigned int uType) const;
    void UnassignGoals();
    void CheckNumSquadsAttackingPlayer();
    void SendAttackGoalMessage(bool bAttacking);
    void SendSearchGoalMessage(bool bSearching);

    // The active runtime goals of types 25 to 28, this update.
    std::vector<ZT_AIGoal*> m_aapxByType[4];
    std::vector<Threat> m_axThreats;
    bool m_bAttackMessage = false;
    bool m_bSearchMessage = false;
};
