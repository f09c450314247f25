// Location defend's default world with a real squad: the squad facts are
// the squad's own (VIP, flags, position, best threat and its last known
// position, members in combat (asked on the main thread only), its goal's
// kind and volume and whether the member stands inside it), and the
// members' finished marks reach the squad's tracked location defend, whose
// all-finished answer comes back.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_LocationDefend_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_AIGoal.h"
#include "Project/Tamber4/Game/Independent/Entity/MarkupVolume/ZT_ServerEntity_GoalVolume.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadLocationDefend.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadSearch.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Team/ZT_SurvivalGoals_Neighbours.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_SquadTallyTestFixture.h"
#include "Tolva/Independent/Core/Tolva_Core.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Sphere.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

namespace zt_location_defend_squad_facts_test
{
namespace
{
using World = ZT_LocationDefend_Neighbours;
using Defend = ZT_Behaviour_BTA_SquadLocationDefend;
using Guids = std::vector<unsigned int>;
// The first two are the defenders and stand on either side of the goal volume's edge. The loner is
// made as an actor but never joins a squad.
constexpr unsigned int kuInside = 8281, kuOutside = 8282, kuLoner = 8283;
constexpr unsigned int kuVolume = 8295;

// Adds a combat fake to the squad tally fixture, so that a test decides which members are fighting
// by filling a list, without running real combat.
class LocationDefendSquadFactsTest : public ZT_SquadTallyTestFixture
{
protected:
    // Every member names the fixture's threat; the members in combat are the test's.
    struct CombatFakes final : ZT_Squad_Neighbours
    {
        unsigned int GetBestThreat(ZT_ServerEntity_Actor const&) const override { return kuThreat; }
        bool IsInCombat(ZT_ServerEntity_Actor const& rxActor) const override
        {
            // Members are matched by guid and the list is searched on every call, so a test can
            // change it between two queries without installing the fake again.
            return std::find(m_auInCombat.begin(), m_auInCombat.end(), rxActor.GetGuid()) != m_auInCombat.end();
        }
        Guids m_auInCombat;
    };
    void SetUp() override
    {
        ZT_SquadTallyTestFixture::SetUp();
        // Comes after the base SetUp so that this fake is the last one installed. The world is
        // given a pointer to a fixture member, not a copy made here.
        ZT_Squad_Neighbours::Install(&m_xCombat);
    }
    ZT_ServerEntity_Squad& MakeDefenders()
    {
        // Each entry is a guid and a position. With the 10 m sphere of the first test, z = 3 falls
        // inside the volume and z = 30 outside it.
        return MakeSquadOf({{kuInside, {0, 0, 3}}, {kuOutside, {0, 0, 30}}});
    }
    // Neither lookup is checked for null, so the actor must already have been made, and with a
    // brain.
    static Kovo_Project_Brain& BrainOf(unsigned int uGuid) { return *ZT_ServerEntity_Actor::FindActor(uGuid)->GetProjectBrain(); }

    CombatFakes m_xCombat;
};

TEST_F(LocationDefendSquadFactsTest, TheSquadFactsAreTheActorsSquadsAndItsGoalVolume)
{
    World::Squad xSquad;
    MakeActor(kuLoner).SetHealth(1.0f);
    EXPECT_FALSE(World::Get().GetSquad(BrainOf(kuLoner), xSquad)) << "no squad";

    ZT_ServerEntity_Squad& rxSquad = MakeDefenders();
    // The flag word is later compared whole, after CheckForVIP has run, so having a VIP must not
    // show up as an extra bit in it.
    rxSquad.SetFlags(1u << 14);
    Threat().m_xLKP = Tolva_Vector_3(4.0f, 0.0f, 50.0f);
    ZT_ServerEntity_Actor::FindActor(kuOutside)->SetFlags2(ZT_ServerEntity_Actor::kuFlag2VIP);
    // The VIP flag sits on the member, so the squad has to look through its members again after
    // each change to it. The same call follows when the flag is cleared below.
    rxSquad.CheckForVIP();
    // Only the outside member fights while the facts are asked through the inside one, which shows
    // that the answer covers the whole squad and not just the asker.
    m_xCombat.m_auInCombat = {kuOutside};

    ZT_GoalState* pxState = nullptr;
    ZT_AIGoal xGoal(8296u);
    {
        auto pxNew = std::make_unique<ZT_GoalState>();
        pxNew->uGoalType = 30;
        pxNew->uGoalVolumeGuid = kuVolume;
        // The goal takes over the state. The returned pointer is kept because the test later edits
        // the state in place.
        pxState = xGoal.AddState(std::move(pxNew));
        xGoal.SetCurrentState(pxState);
    }
    ZT_ServerEntity_GoalVolume xVolume(kuVolume);
    xVolume.SetEntityActive(true);
    // Handed to the volume group below and never deleted here.
    auto* const pxSphere = new Tolva_Volume_Sphere();
    pxSphere->m_fRadius = 10.0f;
    xVolume.GetShape().GetVolumeGroup()->AddVolume(pxSphere);
    rxSquad.SetAssignedGoal(&xGoal);

    ASSERT_TRUE(World::Get().GetSquad(BrainOf(kuInside), xSquad));
    EXPECT_TRUE(xSquad.bHasVIP);
    EXPECT_EQ(xSquad.uFlags, 1u << 14);
    EXPECT_FLOAT_EQ(xSquad.xPosition.z, rxSquad.GetPosition().z);
    EXPECT_EQ(xSquad.uBestThreat, kuThreat);
    EXPECT_FLOAT_EQ(xSquad.xBestThreatPosition.z, 50.0f) << "the threat's last known position";
    EXPECT_EQ(xSquad.uShadowTarget, World::kuNoGuid) << "a new squad shadows nobody";
    EXPECT_TRUE(xSquad.bAnyMemberInCombat);
    EXPECT_FALSE(xSquad.bHasDefendNode);
    EXPECT_TRUE(xSquad.bGoal);
    EXPECT_EQ(xSquad.iGoalKind, 30);
    ASSERT_TRUE(xSquad.bVolume);
    EXPECT_FALSE(xSquad.bAssignedVolume) << "the goal's volume, not one assigned to the squad";
    EXPECT_EQ(xSquad.uVolumeGuid, kuVolume);
    EXPECT_FLOAT_EQ(xSquad.fVolumeRadius, xVolume.GetVolumeRadius());
    EXPECT_TRUE(xSquad.bInsideVolume);
    ASSERT_TRUE(World::Get().GetSquad(BrainOf(kuOutside), xSquad));
    EXPECT_FALSE(xSquad.bInsideVolume);
    // A worker (the threat update) asks no member's brain.
    World::Squad xOnWorker;
    // Names the test's own thread as the main one, so that the thread started next counts as a
    // worker. It is forgotten again straight after, before the remaining queries.
    Tolva_Core::Platform_SetMainThread();
    // Joining before the checks means the record is complete and no longer being written when it
    // is read.
    std::thread([&] { World::Get().GetSquad(BrainOf(kuInside), xOnWorker); }).join();
    Tolva_Core::Platform_ForgetMainThread();
    // Shows that the worker's query did fill the record, so the false combat answer below is not
    // just an untouched default.
    EXPECT_TRUE(xOnWorker.bHasVIP);
    EXPECT_FALSE(xOnWorker.bAnyMemberInCombat);

    // No VIP, nobody in combat, a goal naming no volume, then no goal at all.
    ZT_ServerEntity_Actor::FindActor(kuOutside)->SetFlags2(0);
    rxSquad.CheckForVIP();
    m_xCombat.m_auInCombat.clear();
    // No volume was made with this guid. The goal itself still counts, but the facts must give
    // kuNoGuid rather than pass 999 on.
    pxState->uGoalVolumeGuid = 999;
    // The same record is reused on purpose: it still holds true answers and the old volume guid,
    // so each query has to overwrite what an earlier one left.
    ASSERT_TRUE(World::Get().GetSquad(BrainOf(kuInside), xSquad));
    EXPECT_FALSE(xSquad.bHasVIP);
    EXPECT_FALSE(xSquad.bAnyMemberInCombat);
    EXPECT_TRUE(xSquad.bGoal);
    EXPECT_FALSE(xSquad.bVolume);
    EXPECT_EQ(xSquad.uVolumeGuid, World::kuNoGuid);
    // Also unhooks the goal from the squad before the local goal object is destroyed at the end of
    // the test.
    rxSquad.SetAssignedGoal(nullptr);
    ASSERT_TRUE(World::Get().GetSquad(BrainOf(kuInside), xSquad));
    EXPECT_FALSE(xSquad.bGoal);
    EXPECT_EQ(xSquad.iGoalKind, 0);
}

// The survival goal assignment's default world writes the shadow target
// into the squad; the defenders' squad facts read it back from there.
TEST_F(LocationDefendSquadFactsTest, TheSurvivalAssignmentsShadowTargetIsTheSquadFactsOne)
{
    ZT_SurvivalGoals_Neighbours::Install(nullptr);
    ZT_ServerEntity_Squad& rxSquad = MakeDefenders();
    ZT_SurvivalGoals_Neighbours& rxSurvival = ZT_SurvivalGoals_Neighbours::Get();
    struct Case
    {
        // The cases run in order on one squad and build on each other: 4242 is written, the write
        // to the wrong guid must leave 4242 standing, and kuNoGuid then clears it.
        unsigned int uSquad, uTarget, uExpected;
    } const axCases[] = {
        {rxSquad.GetGuid(), 4242u, 4242u},
        {rxSquad.GetGuid() + 1, 4343u, 4242u}, // no such squad: nothing changes
        {rxSquad.GetGuid(), World::kuNoGuid, World::kuNoGuid},
    };
    for (Case const& rx : axCases)
    {
        rxSurvival.SetShadowTarget(rx.uSquad, rx.uTarget);
        World::Squad xSquad;
        ASSERT_TRUE(World::Get().GetSquad(BrainOf(kuInside), xSquad));
        EXPECT_EQ(xSquad.uShadowTarget, rx.uExpected) << rx.uTarget;
        ZT_SurvivalGoals_Neighbours::SquadState xState;
        // Reads the real squad even when the case wrote to another guid.
        rxSurvival.GetSquadState(rxSquad.GetGuid(), xState);
        EXPECT_EQ(xState.uShadowTarget, rx.uExpected) << "the assignment reads back what it wrote";
    }
}

TEST_F(LocationDefendSquadFactsTest, FinishedMembersReachTheSquadsTrackedDefenceUntilAllHaveFinished)
{
    ZT_ServerEntity_Squad& rxSquad = MakeDefenders();
    World& rxWorld = World::Get();
    Kovo_Project_Brain& rxInside = BrainOf(kuInside);
    Kovo_Project_Brain& rxOutside = BrainOf(kuOutside);

    // Another squad action tracked: no defend node hears anything.
    {
        // The search lives in its own block, so it is deactivated and gone before the defence is
        // activated on the same squad brain.
        ZT_Behaviour_BTA_SquadSearch xSearch(*rxSquad.GetBrain());
        ASSERT_TRUE(xSearch.Activate());
        World::Squad xSquad;
        ASSERT_TRUE(rxWorld.GetSquad(rxInside, xSquad));
        EXPECT_FALSE(xSquad.bHasDefendNode);
        // This mark must be dropped, not saved up: the defence's finished list below starts
        // without the inside member.
        rxWorld.SetMemberFinished(rxInside, true);
        EXPECT_FALSE(rxWorld.AreAllMembersFinished(rxInside));
        xSearch.Deactivate();
    }

    Defend xDefend(*rxSquad.GetBrain());
    // Activation is what makes the squad track this node; the facts report a defend node only from
    // here on.
    ASSERT_TRUE(xDefend.Activate());
    World::Squad xSquad;
    ASSERT_TRUE(rxWorld.GetSquad(rxInside, xSquad));
    EXPECT_TRUE(xSquad.bHasDefendNode);

    rxWorld.SetMemberFinished(rxOutside, true);
    rxWorld.SetMemberFinished(rxOutside, true);
    EXPECT_EQ(xDefend.GetFinished(), Guids({kuOutside})) << "marked once";
    // One of two members has finished, and the answer is the same whichever member's brain asks.
    EXPECT_FALSE(rxWorld.AreAllMembersFinished(rxInside));
    rxWorld.SetMemberFinished(rxInside, true);
    // The list keeps the order of marking, not of membership: the outside member finished first
    // and so comes first.
    EXPECT_EQ(xDefend.GetFinished(), Guids({kuOutside, kuInside}));
    EXPECT_TRUE(rxWorld.AreAllMembersFinished(rxInside));
    EXPECT_TRUE(xDefend.AreAllMembersFinished());

    // Defending again takes the member off, the others' order kept; an
    // unmarked member taken off changes nothing.
    rxWorld.SetMemberFinished(rxOutside, false);
    EXPECT_EQ(xDefend.GetFinished(), Guids({kuInside}));
    EXPECT_FALSE(rxWorld.AreAllMembersFinished(rxOutside));
    rxWorld.SetMemberFinished(rxOutside, false);
    EXPECT_EQ(xDefend.GetFinished(), Guids({kuInside}));
    // Ends the action while the squad and its brain still exist, before the local node is
    // destroyed.
    xDefend.Deactivate();
}
} // namespace
} // namespace zt_location_defend_squad_facts_test
