/*
 * Replaces the squads, the team and the surrounding world with in-memory fakes, so that a
 * goal-assignment node can run against a real team brain. A test fills the fakes, gets the brain
 * through Brain() and updates its node, which reads the world through the installed interfaces and
 * writes its results back into the same fakes. The test then checks squad goals and recorded
 * messages there. Level goals must be added before the brain is first asked for, and the fakes
 * must stay installed until the brain is destroyed.
 */
#pragma once
// The team goal-assignment nodes' test world: an axis team brain with the
// level goals a test adds and its own runtime goals (one player: search,
// attack, investigate, hide), squads and threats the test describes, goal
// volumes at given places, and the squads' goals kept by a fake that takes
// every tree.
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_AIGoal.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_LockSpace.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Team/ZT_TeamGoals_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Team.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace zt_team_goals_test
{
constexpr unsigned int kuAxis = 0x002DE7A1u;
constexpr unsigned int kuPlayer = 4000;

// Every squad has a brain and every tree push succeeds, so an assignment is never turned down here
// for either reason.
struct SquadGoals final : ZT_AIGoal_Neighbours
{
    std::map<unsigned int, ZT_AIGoal*> axGoals;
    bool SquadHasBrain(unsigned int) const override { return true; }
    // A squad that was never given a goal and one whose goal was set to null both answer null.
    ZT_AIGoal* GetSquadAssignedGoal(unsigned int u) const override { return axGoals.count(u) ? axGoals.at(u) : nullptr; }
    void SetSquadAssignedGoal(unsigned int u, ZT_AIGoal* pxGoal) override { axGoals[u] = pxGoal; }
    bool PushSquadGoalBT(unsigned int, unsigned int) override { return true; }
    void OnSquadGoalAssigned(unsigned int, unsigned int) override {}
    void OnSquadGoalUnassigned(unsigned int, unsigned int) override {}
    void RemoveLocksOfType(uint16_t) override {}
};

// The team index is ignored because there is one team. GetTeamGoal does not check its index, which
// must stay below GetNumTeamGoals.
struct OneAxisTeam final : ZT_Team_BrainNeighbours
{
    std::vector<ZT_AIGoal*> apxGoals;
    unsigned int GetNumTeams() const override { return 1; }
    unsigned int GetTeamSideHash(unsigned int) const override { return kuAxis; }
    unsigned int GetNumTeamGoals(unsigned int) const override { return static_cast<unsigned int>(apxGoals.size()); }
    ZT_AIGoal* GetTeamGoal(unsigned int, unsigned int u) const override { return apxGoals[u]; }
};

// The getters copy the containers at each call, so what a test changes between two updates is seen
// by the next one.
struct World final : ZT_TeamGoals_Neighbours
{
    std::vector<Squad> axSquads;
    std::vector<Threat> axThreats;
    std::map<unsigned int, Tolva_Vector_3> axVolumes;
    std::map<std::pair<unsigned int, unsigned int>, unsigned int> auKnown; // (squad, threat) -> state
    // Only the presence of the key counts: a squad entered with false is unreachable too.
    std::map<unsigned int, bool> abUnreachable;
    // Kept in sending order with repeats, so a test can prove that a message went out exactly
    // once.
    std::vector<std::pair<unsigned short, bool>> axMessages;
    std::vector<unsigned int> auTerminated;

    void GetSquads(std::vector<Squad>& raxOut) const override { raxOut = axSquads; }
    void GetThreats(std::vector<Threat>& raxOut) const override { raxOut = axThreats; }
    // The output is written only when the threat is found; on false it keeps what the caller had
    // in it.
    bool FindThreat(unsigned int uGuid, Threat& rxOut) const override
    {
        for (Threat const& rxThreat : axThreats)
            if (rxThreat.uGuid == uGuid)
            {
                rxOut = rxThreat;
                return true;
            }
        return false;
    }
    bool GetGoalVolumePosition(unsigned int uGuid, Tolva_Vector_3& rxOut) const override
    {
        if (!axVolumes.count(uGuid))
            return false;
        rxOut = axVolumes.at(uGuid);
        return true;
    }
    bool EngagementVolumeContains(unsigned int, Tolva_Vector_3 const&, bool&) const override { return false; }
    bool IsAnyMemberInGoalVolume(unsigned int) const override { return false; }
    unsigned int GetHighestKnownState(unsigned int uSquad, unsigned int uThreat) const override
    {
        // A pair the test never entered reads as state 0.
        auto const it = auKnown.find({uSquad, uThreat});
        return it == auKnown.end() ? 0u : it->second;
    }
    bool DoMembersKnowAndReach(unsigned int uSquad, Threat const&) const override { return !abUnreachable.count(uSquad); }
    bool CanFirstMemberReach(unsigned int uSquad, Threat const&) const override { return !abUnreachable.count(uSquad); }
    void TerminateNonCombatReactions(unsigned int uSquad) override { auTerminated.push_back(uSquad); }
    void SendFlagMessage(unsigned short usID, bool bValue) override { axMessages.emplace_back(usID, bValue); }
};

class TeamGoalsTest : public ::testing::Test
{
protected:
    // The goals' static state is reset first, and all fakes are in place before a test can create
    // the brain.
    void SetUp() override
    {
        ZT_AIGoal::Test_Reset();
        ZT_LockSpace::Initialise();
        ZT_AIGoal_Neighbours::Install(&m_xSquadGoals);
        ZT_Team_BrainNeighbours::Install(&m_xTeam);
        ZT_TeamGoals_Neighbours::Install(&m_xWorld);
    }
    void TearDown() override
    {
        // The brain goes first, while the fakes and the lock space it works with still exist; the
        // interfaces are uninstalled only after that.
        ZT_Brain_Team::DestroyAxisBrain();
        m_apxGoals.clear();
        // Cases of a table start over in one test.
        m_xTeam = OneAxisTeam();
        m_xSquadGoals = SquadGoals();
        // The fakes are reset in place, so a test may call TearDown and SetUp between table cases
        // and carry on with the same objects.
        m_xWorld = World();
        ZT_TeamGoals_Neighbours::Install(nullptr);
        ZT_Team_BrainNeighbours::Install(nullptr);
        ZT_AIGoal_Neighbours::Install(nullptr);
        ZT_LockSpace::Shutdown();
        ZT_AIGoal::Test_Reset();
    }
    // A level goal of the team (call before Brain()).
    ZT_AIGoal& AddGoal(int iPriority, unsigned int uType, unsigned int uVolume = 999, unsigned int uPreAssigned = 999,
                       unsigned int uNamed = 999)
    {
        // Each goal is allocated on its own, so the returned reference and the pointer given to
        // the team stay valid when the vector grows.
        m_apxGoals.push_back(std::make_unique<ZT_AIGoal>(5451u));
        ZT_GoalState* const pxState = m_apxGoals.back()->GetCurrentState();
        pxState->iPriority = iPriority;
        pxState->uGoalType = uType;
        pxState->uGoalVolumeGuid = uVolume;
        pxState->uPreAssignedSquadGuid = uPreAssigned;
        pxState->uDesignatedSquadGuid = uNamed;
        // Gives each goal type its own made-up tree hash, such as 0x701A for type 26. No tree
        // needs to exist, since the fake accepts any push.
        pxState->uBehaviourTreeHash = 0x7000u + uType;
        m_apxGoals.back()->SetCurrentState(pxState);
        m_xTeam.apxGoals.push_back(m_apxGoals.back().get());
        return *m_apxGoals.back();
    }
    ZT_Brain_Team& Brain()
    {
        ZT_Brain_Team* const pxBrain = ZT_Brain_Team::CreateAxisBrain(0);
        // Brain() is called many times in a test; this condition keeps the goals from being loaded
        // again once they are there.
        if (!pxBrain->GoalsLoaded() && pxBrain->GetRuntimeGoals().empty())
            pxBrain->PostLoadInitialise();
        return *pxBrain;
    }
    // The brain's runtime goal of the type (search 26, attack 25, investigate 27, hide 28).
    ZT_AIGoal& Runtime(unsigned int uType)
    {
        for (ZT_AIGoal* pxGoal : Brain().GetRuntimeGoals())
            if (pxGoal->GetGoalType() == uType)
                return *pxGoal;
        // The failure is not fatal and a reference must be returned, so the first runtime goal
        // stands in and the test runs on to its end, marked as failed.
        ADD_FAILURE() << "no runtime goal of type " << uType;
        return *Brain().GetRuntimeGoals().front();
    }
    // The reference points into a vector and may be invalid after the next AddSquad, so set extra
    // fields at once.
    ZT_TeamGoals_Neighbours::Squad& AddSquad(unsigned int uGuid, Tolva_Vector_3 const& rxAt = Tolva_Vector_3())
    {
        ZT_TeamGoals_Neighbours::Squad xSquad;
        xSquad.uGuid = uGuid;
        xSquad.bActive = true;
        xSquad.uAllegiance = kuAxis;
        xSquad.uStrength = 2;
        xSquad.xPosition = rxAt;
        // Every squad names the player as its best threat, but FindThreat finds that threat only
        // after SetThreat.
        xSquad.uBestThreat = kuPlayer;
        m_xWorld.axSquads.push_back(xSquad);
        return m_xWorld.axSquads.back();
    }
    void SetThreat(int iValidation, Tolva_Vector_3 const& rxLKP = Tolva_Vector_3())
    {
        // Replaces the earlier threat, so calling SetThreat(4) and later SetThreat(1) changes the
        // state of the one player instead of adding a second entry.
        m_xWorld.axThreats.clear();
        ZT_TeamGoals_Neighbours::Threat xThreat;
        xThreat.uGuid = kuPlayer;
        xThreat.iValidation = iValidation;
        xThreat.xLKP = rxLKP;
        m_xWorld.axThreats.push_back(xThreat);
    }
    ZT_AIGoal* GoalOf(unsigned int uSquad) const { return m_xSquadGoals.GetSquadAssignedGoal(uSquad); }

    SquadGoals m_xSquadGoals;
    OneAxisTeam m_xTeam;
    World m_xWorld;
    // Owns the level goals; m_xTeam and m_xSquadGoals hold bare pointers and are reset together
    // with it.
    std::vector<std::unique_ptr<ZT_AIGoal>> m_apxGoals;
};
} // namespace zt_team_goals_test
