#pragma once
// ZT_Behaviour_BTA_AssignSurvivalGoals (type 1070; record 1070): the team
// brain's action that drives the axis squads of the wave-based survival
// game. It never finishes by itself. Per update, in order:
//   1. the target counts (squads whose goal is on each player, squads
//      attacking each), each squad's survival target (the player it is sent
//      against) and, when the count of attacking squads starts or stops,
//      one 0x8106 message;
//   2. attack goals (25 for a threat in state 4 no squad attacks yet, 27
//      for state 3) to the nearest qualifying squad within the attack
//      distance (a rocket man's squad only when alone); a held goal is
//      never moved; search goals (26) for a threat in state 2;
//   3. support (5) or sniping (4) goals for squads without one; support
//      squads hop from goal volume to goal volume toward their threat,
//      staying 10 s (far) to 60 s (near) in each, not while engaged;
//   4. the command-post capture goal (29) and its hops toward the post;
//   5. survival search goals (30) for support squads near a threat they
//      have lost;
//   6. goals that no longer apply are taken back; the walk stops for this
//      update at the first squad that is reacting.
// The distances and times are the ZT_SurvivalGoalTuning of the axis team's
// "AI" blueprint, read on activation; each wave message (0x8060) after the
// first adds the increments. The goal lists are a snapshot of the brain's
// own goals active at activation.
//
//   pxNode->Update(fTimeStep);   // the axis team brain's tree
//
// Record, version 2: u32 version, the action base record, bool attack-
// message flag. Versions 1 (no flag) and 2 read; any other reads nothing
// after its word (a console line, true); a record cut short is refused.
//
// Threads: main thread.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Team/ZT_Behaviour_BTA_AssignGoals.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Team/ZT_SurvivalGoalTuning.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Team/ZT_SurvivalGoals_Neighbours.h"

#include <utility>

class ZT_Behaviour_BTA_AssignSurvivalGoals final : public ZT_Behaviour_BTA_TeamGoalBase
{
public:
    static constexpr unsigned int kuTypeID = 1070;
    static constexpr unsigned int kuRecordVersion = 2;
    static constexpr unsigned short kusMsgWaveStarted = 0x8060;
    static constexpr unsigned short kusMsgAttackGoal = 0x8106;
    using Threat = ZT_TeamGoals_Neighbours::Threat;
    using SquadState = ZT_SurvivalGoals_Neighbours::SquadState;

    explicit ZT_Behaviour_BTA_AssignSurvivalGoals(Kovo_Brain& rxBrain) : ZT_Behaviour_BTA_TeamGoalBase(kuTypeID, rxBrain) {}
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || ZT_Behaviour_BTA_TeamGoalBase::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void Update(float fTimeStep) override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    void IncreaseLevel() { m_xTuning.IncreaseLevel(); }
    ZT_SurvivalGoalTuning const& GetTuning() const { return m_xTuning; }
    bool GetAttackMessageSent() const { return m_bAttackMessage; }
    // The count of this team's squads holding an attack goal on the target (0 none).
    unsigned int GetNumberAttackingPlayer(unsigned int uTarget) const { return CountOf(m_axAttackCounts, uTarget); }

private:
    using Counts = std::vector<std::pair<unsigned int, unsigned int>>;
    static unsigned int CountOf(Counts const& rxCounts, unsigned int uGuid);
    static void AddCount(Counts& rxCounts, unsigned int uGuid);
    void TakePicture();
    SquadState& StateOf(Squad const& rxSquad) { return m_axStates[static_cast<std::size_t>(&rxSquad - m_axSquads.data())]; }
    SquadState const& StateOf(Squad const& rxSquad) const
    {
        return m_axStates[static_cast<std::size_t>(&rxSquad - m_axSquads.data())];
    }
    unsigned int GetSquadThreat(Squad const& rxSquad) const;
    Tolva_Vector_3 GetThreatPosition(Squad const& rxSquad) const;
    bool ActorPosition(unsigned int uActor, Tolva_Vector_3& rxOut) const;
    unsigned int TypeOf(Squad const& rxSquad) const;
    void SetSurvivalTarget(Squad const& rxSquad, unsigned int uTarget);
    void GiveGoal(ZT_AIGoal& rxGoal, Squad const& rxSquad);

    void UpdateNumSquadsAttackingPlayer();
    void UpdateTargets(Squad const& rxSquad);
    void UpdateAttackGoals();
    bool IsSquadValidToInclude(Squad const& rxSquad, unsigned int uTarget, Tolva_Vector_3 const& rxPosition) const;
    bool IsSquadValidToIncludeForAttack(Squad const& rxSquad, Threat const& rxThreat) const;
    void AssignAttackPlayerGoals(std::vector<ZT_AIGoal*> const& rapxGoals, Threat const& rxThreat);
    void AssignSearchGoals(Threat const& rxThreat);

    void UpdateSupportGoals(float fTimeStep);
    void AssignDefaultGoals(Squad const& rxSquad);
    void AssignSquadToSnipe(Squad const& rxSquad, ZT_AIGoal& rxGoal);
    void UpdateSquadsSupportGoal(float fTimeStep, Squad const& rxSquad, ZT_AIGoal& rxGoal);
    bool IsStayOver(float fTimeStep, ZT_AIGoal& rxGoal, Squad const& rxSquad, int& riStep) const;
    bool ShouldSquadAdvanceOnTarget(float fTimeStep, ZT_AIGoal& rxGoal, Squad const& rxSquad) const;
    unsigned int GetNextGoalVolume(Squad const& rxSquad) const;
    void SwitchVolumeInGoal(bool bOccupy, unsigned int uVolume, Squad const& rxSquad, ZT_AIGoal& rxGoal);
    bool PushIntoTargetVolume(Squad const& rxSquad, ZT_AIGoal& rxGoal);
    void AssignSearchSurvivalGoals(Squad const& rxSquad, bool bForced);

    void UpdateCaptureCPGoals(float fTimeStep);
    void AssignSquadsToCaptureCP();
    bool AssignCaptureCPGoal(ZT_AIGoal& rxGoal, Squad const& rxSquad);
    unsigned int GetNewAdvanceToCPPosition(Squad const& rxSquad, Tolva_Vector_3 const& rxPost) const;

    void UnassignGoals();
    bool GoalGoes(Squad const& rxSquad, ZT_AIGoal const& rxGoal) const;

    ZT_SurvivalGoalTuning m_xTuning;
    bool m_bFarSideCheck = false;
    bool m_bAttackMessage = false;
    unsigned int m_uAttackingSquads = 0;
    unsigned int m_uPlayerRotation = 0;
    Counts m_axGoalCounts;
    Counts m_axAttackCounts;
    // The brain's own goals active on activation, by type.
    std::vector<ZT_AIGoal*> m_apxAttack, m_apxSurvivalSearch, m_apxInvestigate, m_apxSupport, m_apxCapture, m_apxSearch, m_apxSnipe;
    // This update's picture.
    std::vector<SquadState> m_axStates;
    std::vector<Threat> m_axThreats;
    std::vector<ZT_SurvivalGoals_Neighbours::Player> m_axPlayers;
    std::vector<ZT_SurvivalGoals_Neighbours::Volume> m_axVolumes;
    std::vector<ZT_SurvivalGoals_Neighbours::CommandPost> m_axPosts;
    std::vector<Tolva_Vector_3> m_axScratch;
};
