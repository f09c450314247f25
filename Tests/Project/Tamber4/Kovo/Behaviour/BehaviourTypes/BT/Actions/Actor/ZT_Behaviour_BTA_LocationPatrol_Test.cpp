/*
 * Tests the patrol behaviour of a soldier against a fake world of nodes, splines and actors held
 * in maps, which records the routes, barks, salutes and conversations asked of it. The fixture
 * installs the world, sets the clock by hand and creates the node through the brain. Most tests
 * then step the node through its states, from generating candidates over routing and walking to
 * using a node, with salutes, slips and talks as side branches. What a patrol leaves for its
 * successor sits in the brain's patrol memory, which several tests fill or inspect. The closing
 * tests cover saved records of the node and of its parameters across versions.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_LocationPatrol.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_LocationPatrol.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Patrol_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <vector>

namespace zt_location_patrol_test
{
using Node = ZT_Behaviour_BTA_LocationPatrol;
using World = ZT_Patrol_Neighbours;
constexpr unsigned int kuSelf = 8240;
constexpr unsigned int kuMate = 8241;
constexpr unsigned int kuOfficer = 8242;
constexpr unsigned int kuNodeA = 8250;
constexpr unsigned int kuNodeB = 8251;
constexpr unsigned int kuAttractor = 8252;
constexpr unsigned int kuIce = 8255;

// A world of plain tables that records what the patrol asks of it.
struct FakeWorld : World
{
    // Inside this struct the plain name Node means the world's node record inherited from the base
    // class, not the behaviour alias declared above.
    std::map<unsigned int, Node> xNodes;
    std::map<unsigned int, Spline> xSplines;
    std::map<unsigned int, Actor> xActors;
    // Only the presence of a key counts; an entry set to false still makes the node unavailable.
    std::map<unsigned int, bool> xUnavailable;
    // Gates the goal as well as the squad: without a squad GetGoalPatrol fails too.
    bool bSquad = true;
    Squad xSquad;
    GoalPatrol xGoal;
    Movement xMovement;
    bool bPlayer = true;
    Tolva_Vector_3 xPlayer;
    bool bDialogueFree = true;
    bool bLineOfSight = true;
    unsigned int uIcyVolume = kuNoGuid;

    std::vector<unsigned int> auBarks, auOccupied, auNetwork, auConversations, auReactions, auTurns;
    std::vector<int> aiDressings;
    unsigned int uRoutes = 0, uWalks = 0;

    // Copies the entry and yields true through the comma operator only if it was found. For an
    // unknown guid the caller's output stays untouched.
    bool FindNode(unsigned int uGuid, World::Node& rxOut) const override
    {
        auto const it = xNodes.find(uGuid);
        return it != xNodes.end() && (rxOut = it->second, true);
    }
    bool FindSpline(unsigned int uGuid, Spline& rxOut) const override
    {
        auto const it = xSplines.find(uGuid);
        return it != xSplines.end() && (rxOut = it->second, true);
    }
    std::vector<unsigned int> GetOutgoingSplines(unsigned int) const override { return {}; }
    bool IsNodeAvailableFor(unsigned int uNode, unsigned int) const override { return !xUnavailable.count(uNode); }
    // Decides whether a node can be offered as a candidate, and here every known node can. Being
    // free is the separate question of IsNodeAvailableFor, so a node may be offered and then
    // refused at selection.
    bool CanUseNode(Kovo_Project_Brain const&, unsigned int uNode, bool) const override { return xNodes.count(uNode) != 0; }
    // Records occupation but not release, so the list shows which nodes were taken and in what
    // order.
    void SetNodeOccupied(unsigned int uNode, bool bOccupied) override
    {
        if (bOccupied)
            auOccupied.push_back(uNode);
    }
    void SetNetworkOccupied(unsigned int, unsigned int uNode) override { auNetwork.push_back(uNode); }
    void SetNetworkUnoccupied(unsigned int) override {}
    void SetAttractorOccupant(unsigned int, unsigned int, bool) override {}
    bool GetSquad(unsigned int, Squad& rxOut) const override { return bSquad && (rxOut = xSquad, true); }
    bool GetGoalPatrol(Kovo_Project_Brain const&, GoalPatrol& rxOut) const override { return bSquad && (rxOut = xGoal, true); }
    bool bGoalContains = true;
    bool GoalContains(unsigned int, Tolva_Vector_3 const&) const override { return bGoalContains; }
    bool GetActor(unsigned int uGuid, Actor& rxOut) const override
    {
        auto const it = xActors.find(uGuid);
        return it != xActors.end() && (rxOut = it->second, true);
    }
    bool GetTree(unsigned int, Tree&) const override { return false; }
    // Leaves the float at the caller's value and only switches saluting on.
    void GetSaluteSettings(unsigned int, float&, bool& rbSalutes) const override { rbSalutes = true; }
    void SetStance(Kovo_Project_Brain&, int) override {}
    void StopFiring(Kovo_Project_Brain&) override {}
    // The dressing is marked as playing on the soldier and nothing here ends it with time. A test
    // that wants the animation over clears the flag itself.
    bool PlayDressing(Kovo_Project_Brain&, int iAnimation, float, bool) override
    {
        aiDressings.push_back(iAnimation);
        xActors[kuSelf].bDressingPlaying = true;
        return true;
    }
    void CancelDressing(Kovo_Project_Brain&) override { xActors[kuSelf].bDressingPlaying = false; }
    void TurnToNode(Kovo_Project_Brain&, unsigned int uNode) override { auTurns.push_back(uNode); }
    unsigned int FindIcyVolume(Tolva_Vector_3 const&) const override { return uIcyVolume; }
    bool HasLineOfSight(unsigned int, unsigned int) const override { return bLineOfSight; }
    bool GetPlayerPosition(Tolva_Vector_3& rxOut) const override { return bPlayer && (rxOut = xPlayer, true); }
    bool IsSeenByCamera(Tolva_Vector_3 const&) const override { return false; }
    bool bBoxQueries = false;  // when set, the box queries keep to their box
    // The second argument holds half extents, so a half size of 3 reaches 3 m to either side. The
    // soldier's own entry can be in the result and is for the node to skip. Guids come in
    // ascending order because they are read from a map.
    std::vector<unsigned int> FindActorsNear(Tolva_Vector_3 const& rxCentre, Tolva_Vector_3 const& rxHalf) const override
    {
        std::vector<unsigned int> auGuids;
        for (auto const& rxEntry : xActors)
        {
            Tolva_Vector_3 const& rxAt = rxEntry.second.xPosition;
            if (!bBoxQueries || (std::fabs(rxAt.x - rxCentre.x) <= rxHalf.x && std::fabs(rxAt.y - rxCentre.y) <= rxHalf.y &&
                                 std::fabs(rxAt.z - rxCentre.z) <= rxHalf.z))
                auGuids.push_back(rxEntry.first);
        }
        return auGuids;
    }
    void Bark(Kovo_Project_Brain&, unsigned int uCategory) override { auBarks.push_back(uCategory); }
    bool IsDialogueFree() const override { return bDialogueFree; }
    bool SetupConversation(unsigned int, unsigned int uSecond) override { return auConversations.push_back(uSecond), true; }
    void TriggerReaction(unsigned int uActor, unsigned int) override { auReactions.push_back(uActor); }
    bool GetMovement(Kovo_Project_Brain const&, Movement& rxOut) const override { return rxOut = xMovement, true; }
    void StartRoute(Kovo_Project_Brain&, World::Node const&) override { ++uRoutes; }
    void StopRoute(Kovo_Project_Brain&) override {}
    void StartWalk(Kovo_Project_Brain&, World::Node const&) override { ++uWalks; }
    void StopWithAnimation(Kovo_Project_Brain&) override {}

    // Enters a node in the lookup table and in the goal's lists at once. Attractors go to a list
    // of their own and do not raise the entry node count, which is the number compared with the
    // squad size.
    void AddNode(unsigned int uGuid, float fX, float fZ, bool bAttractor = false)
    {
        World::Node xNode;
        xNode.xPosition = {fX, 0.0f, fZ};
        xNode.bAttractor = bAttractor;
        xNodes[uGuid] = xNode;
        (bAttractor ? xGoal.auAttractors : xGoal.auEntryNodes).push_back(uGuid);
        if (!bAttractor)
            ++xGoal.uNumEntryPatrolNodes;
    }
};

struct Owner : Kovo_Brain_OwnerInterface
{
    unsigned int GetOwnerGuid() const override { return kuSelf; }
};

struct Brain : Kovo_Project_Brain
{
    // The base constructor gets the address of a static object, whose lifetime does not depend on
    // this brain being complete.
    Brain() : Kovo_Project_Brain(&s_xOwner) {}
    static inline Owner s_xOwner;
};

class LocationPatrolTest : public testing::Test
{
protected:
    void SetUp() override
    {
        World::Install(&m_xWorld);
        // Starts at 100 rather than 0, so times in the tests read as offsets from 100.
        Tolva_TimersTestAccess::SetLocalScaledTime(100.0f);
        m_xWorld.xSquad.uMembers = 2;
        m_xWorld.xActors[kuSelf] = World::Actor();
        m_xWorld.xPlayer = {200.0f, 0.0f, 0.0f};  // too far to witness or be saluted near
    }
    void TearDown() override
    {
        // The node goes before the world is withdrawn, so calls made while it is destroyed still
        // find the world in place. Tests that build their node on the stack leave the pointer
        // null.
        if (m_pxNode)
        {
            Kovo_Behaviour* pxNode = m_pxNode;
            m_xBrain.DestroyBehaviour(pxNode);
        }
        World::Install(nullptr);
        Tolva_TimersTestAccess::SetLocalScaledTime(0.0f);
    }
    // Creation, parameters and activation have to come in this order. Activation already generates
    // the candidates, so a test adds its nodes, actors and squad data before calling this.
    Node& Start()
    {
        m_pxNode = static_cast<Node*>(m_xBrain.CreateBehaviour(Node::kuTypeID));
        EXPECT_NE(m_pxNode, nullptr);
        m_pxNode->HandleParams(&m_xRecord);
        EXPECT_TRUE(m_pxNode->Activate());
        return *m_pxNode;
    }
    // The step feeds the node's countdowns but does not move the global clock, which the salute
    // test sets separately.
    void Update(float fStep = 0.1f) { m_pxNode->Update(fStep); }

    FakeWorld m_xWorld;
    Brain m_xBrain;
    ZT_BehaviourParams_BTA_LocationPatrol m_xRecord;
    Node* m_pxNode = nullptr;
};

// The one node is offered but not free, so the selection comes up empty. The node generates again
// within the same update, giving two barks and a state that reads GenerateNodes before and after.
TEST_F(LocationPatrolTest, AnEmptySelectionRegeneratesWithinTheSwitchAndBarksTwice)
{
    m_xWorld.AddNode(kuNodeA, 5.0f, 0.0f);
    m_xWorld.xUnavailable[kuNodeA] = true;  // offered, but taken by another soldier
    Node& rxNode = Start();
    ASSERT_EQ(rxNode.GetState(), Node::GenerateNodes);
    ASSERT_EQ(rxNode.GetCandidateNodes().size(), 1u);
    // Drops what activation recorded, so both barks counted below belong to the one update.
    m_xWorld.auBarks.clear();
    Update();
    EXPECT_EQ(rxNode.GetState(), Node::GenerateNodes);
    EXPECT_EQ(m_xWorld.auBarks, (std::vector<unsigned int>{Node::kuBarkPatrol, Node::kuBarkPatrol}));
}

// The node saved by the last patrol is left out of the first generation. As it is the only one,
// the list is empty, the last node is forgotten, and the next generation offers it again.
TEST_F(LocationPatrolTest, TheLastNodeAloneIsOfferedAgainOnlyAtTheNextGeneration)
{
    m_xWorld.AddNode(kuNodeA, 5.0f, 0.0f);
    // Written to the brain before Start, because activation is what consumes the memory.
    m_xBrain.GetPatrolMemory().uSavedNode = kuNodeA;
    Node& rxNode = Start();
    EXPECT_TRUE(rxNode.GetCandidateNodes().empty());
    EXPECT_EQ(rxNode.GetLastNode(), Node::kuNoGuid);
    EXPECT_EQ(m_xBrain.GetPatrolMemory().uSavedNode, Node::kuNoGuid) << "the memory is spent";
    Update();
    EXPECT_EQ(rxNode.GetCandidateNodes(), (std::vector<unsigned int>{kuNodeA}));
}

// The rule is a strict comparison with the entry node count. With two entry nodes, three members
// give 2 < 3 and the attractor joins for three candidates; two members give 2 < 2, which is false,
// and two remain.
TEST_F(LocationPatrolTest, AttractorsJoinOnlyWhileTheVolumeHasFewerEntryNodesThanMembers)
{
    struct Case
    {
        unsigned int uMembers;
        size_t uExpected;
    };
    // Two entry nodes: three members take the attractor too, two do not.
    for (Case const& rxCase : {Case{3, 3}, Case{2, 2}})
    {
        // AddNode appends to the goal's lists and raises its count, so both have to start empty
        // for the second case.
        m_xWorld.xGoal = {};
        m_xWorld.xNodes.clear();
        m_xWorld.AddNode(kuNodeA, 5.0f, 0.0f);
        m_xWorld.AddNode(kuNodeB, 9.0f, 0.0f);
        m_xWorld.AddNode(kuAttractor, 2.0f, 0.0f, true);
        m_xWorld.xSquad.uMembers = rxCase.uMembers;
        // Calls the generation directly on a node that was not activated, which keeps the
        // selection from using up a candidate.
        Node xNode(m_xBrain);
        xNode.GeneratePatrolNodes();
        EXPECT_EQ(xNode.GetCandidateNodes().size(), rxCase.uExpected) << rxCase.uMembers;
    }
}

// The farther node is added first, so taking A shows that distance decides and not the order of
// the list: A is at (3, 4), 5 m from the soldier, and B is 9 m away.
TEST_F(LocationPatrolTest, TheNearestFreeNodeIsWalkedToFacedAndUsed)
{
    m_xWorld.AddNode(kuNodeB, 9.0f, 0.0f);
    m_xWorld.AddNode(kuNodeA, 3.0f, 4.0f);  // 5 m, nearer
    Node& rxNode = Start();
    Update();  // select
    EXPECT_EQ(rxNode.GetCurrentNode(), kuNodeA);
    EXPECT_EQ(m_xWorld.auOccupied, (std::vector<unsigned int>{kuNodeA}));
    EXPECT_EQ(m_xWorld.auNetwork, (std::vector<unsigned int>{kuNodeA}));
    // A chosen node leaves the candidate list, so it is not offered again before the next
    // generation.
    EXPECT_EQ(rxNode.GetCandidateNodes(), (std::vector<unsigned int>{kuNodeB}));
    Update();  // 5 m away: route
    EXPECT_EQ(rxNode.GetState(), Node::RouteToNode);
    EXPECT_EQ(m_xWorld.uRoutes, 1u);
    Update();  // the search reports found
    EXPECT_EQ(rxNode.GetState(), Node::MoveToNode);
    EXPECT_EQ(m_xWorld.uWalks, 1u);
    // Arrived but facing away: turned to the node's orientation first.
    m_xWorld.xActors[kuSelf].xPosition = {3.0f, 0.0f, 4.4f};
    // The soldier stands 0.4 m from the node, which already counts as arrived, but looks along +X
    // while the node faces +Z.
    m_xBrain.SetLookDirection({1.0f, 0.0f, 0.0f}, Kovo_Brain::s_xStandardSetParams);
    // The count is static and includes other tests, so the check below works on a difference.
    unsigned int const uUsedBefore = Node::GetNumNodesUsed();
    Update();
    EXPECT_EQ(rxNode.GetState(), Node::MoveToNode);
    EXPECT_EQ(m_xWorld.auTurns, (std::vector<unsigned int>{kuNodeA}));
    EXPECT_EQ(Node::GetNumNodesUsed(), uUsedBefore) << "not used while turning";
    // The fake world records the turn request without turning anyone, so the test turns the brain
    // itself.
    m_xBrain.SetLookDirection({0.0f, 0.0f, 1.0f}, Kovo_Brain::s_xStandardSetParams);
    Update();
    EXPECT_EQ(rxNode.GetState(), Node::UseNodeGamescene);
    EXPECT_EQ(Node::GetNumNodesUsed() - uUsedBefore, 1u) << "the report's count";
}

// Walks through stopping, saluting and the waiting time after it. The officer stands 4 m ahead,
// facing the soldier, and the player is 20 m off, close enough for the salute to happen.
TEST_F(LocationPatrolTest, AnOfficerIsSalutedOnceIn30sAndTheSaluteHolds5s)
{
    m_xWorld.xPlayer = {20.0f, 0.0f, 0.0f};
    World::Actor xOfficer;
    xOfficer.xPosition = {0.0f, 0.0f, 4.0f};
    xOfficer.xLook = {0.0f, 0.0f, -1.0f};  // faces the soldier
    xOfficer.bOfficer = true;
    m_xWorld.xActors[kuOfficer] = xOfficer;
    // Holds the node in StopForSalute: the salute has to wait until the movement is fully idle.
    m_xWorld.xMovement.bFullyIdle = false;
    Node& rxNode = Start();
    Update();
    EXPECT_EQ(rxNode.GetState(), Node::StopForSalute);
    EXPECT_EQ(m_xBrain.GetPatrolMemory().uSalutePartner, kuOfficer);
    m_xWorld.xMovement.bFullyIdle = true;
    Update();
    EXPECT_EQ(rxNode.GetState(), Node::Salute);
    EXPECT_EQ(m_xWorld.aiDressings, (std::vector<int>{Node::kiSaluteAnimation}));
    // 104.9 - 100 = 4.9 s, so the salute still holds; at 105.0 the 5 s are complete and the node
    // moves on.
    Tolva_TimersTestAccess::SetLocalScaledTime(104.9f);
    Update();
    EXPECT_EQ(rxNode.GetState(), Node::Salute) << "held until 5 s after the animation started";
    Tolva_TimersTestAccess::SetLocalScaledTime(105.0f);
    Update();
    // Which state follows depends on the patrol, so the test asks only that the salute is over.
    EXPECT_NE(rxNode.GetState(), Node::Salute);
    EXPECT_EQ(m_xBrain.GetPatrolMemory().uSalutePartner, Node::kuNoGuid);
    // The same officer: not 29 s after the salute, again 31 s after it.
    Tolva_TimersTestAccess::SetLocalScaledTime(134.0f);
    // The 30 s count from the end of the salute at 105, so 134 is 29 s later and refused while 136
    // is 31 s later and accepted. Counted from its start at 100, the first check would already be
    // at 34 s and pass.
    EXPECT_FALSE(rxNode.ValidateOfficerActor(kuOfficer));
    Tolva_TimersTestAccess::SetLocalScaledTime(136.0f);
    EXPECT_TRUE(rxNode.ValidateOfficerActor(kuOfficer));
}

// Two separate blocks keep a soldier from slipping again: a timer drawn after a slip, and the
// memory of the volume he slipped on. Each is checked with the other out of the way.
TEST_F(LocationPatrolTest, ASlipNeedsItsTimerAndAnotherIcyVolumeUntil600sHavePassed)
{
    Node& rxNode = Start();
    m_xWorld.uIcyVolume = kuIce;
    // A slip needs the soldier to be moving and to stand in an icy volume as well as an expired
    // timer.
    m_xWorld.xMovement.bMoving = true;
    unsigned int uVolume = 0;
    rxNode.SetSlipTimer(0.0f);
    // Fills uVolume with the volume found, which the next line compares.
    ASSERT_TRUE(rxNode.CanSlipOnIce(uVolume));
    EXPECT_EQ(uVolume, kuIce);
    // Into the slip from the gamescene state.
    m_xWorld.AddNode(kuNodeA, 0.0f, 0.0f);
    rxNode.SwitchToState(Node::UseNodeGamescene);
    Update();
    ASSERT_EQ(rxNode.GetState(), Node::SlipOnIce);
    EXPECT_EQ(rxNode.GetLastIceVolume(), kuIce);
    EXPECT_FLOAT_EQ(rxNode.GetIceMemoryTimer(), 600.0f);
    // Ends the slip animation by hand, since the state waits for the dressing to stop.
    m_xWorld.xActors[kuSelf].bDressingPlaying = false;
    Update();
    EXPECT_NE(rxNode.GetState(), Node::SlipOnIce);
    // The next slip timer is drawn between 5 and 8 minutes, so only the bounds can be checked.
    EXPECT_GE(rxNode.GetSlipTimer(), 300.0f);
    EXPECT_LE(rxNode.GetSlipTimer(), 480.0f);
    // With the timer expired again, the remembered volume is the one thing left to refuse the
    // slip.
    rxNode.SetSlipTimer(0.0f);
    EXPECT_FALSE(rxNode.CanSlipOnIce(uVolume)) << "the same volume";
    // Updates since the slip now add up to 599.1 s, which is short of 600, so the volume is still
    // remembered. The further second takes the total past 600 and clears it.
    Update(599.0f);
    EXPECT_EQ(rxNode.GetLastIceVolume(), kuIce);
    Update(1.0f);
    EXPECT_EQ(rxNode.GetLastIceVolume(), Node::kuNoGuid);
}

// The distance rule sits in the attempt, not in the search: the partner is found at 2, 3 and 4 m,
// but a conversation follows only at 4 m. Exactly 3 m is still too near.
TEST_F(LocationPatrolTest, AConversationPartnerMustStandMoreThan3mAway)
{
    struct Case
    {
        float fGap;
        bool bTalks;
    };
    Node& rxNode = Start();
    for (Case const& rxCase : {Case{2.0f, false}, Case{3.0f, false}, Case{4.0f, true}})
    {
        // The player must be near enough to witness a conversation, otherwise no gap would lead to
        // one.
        m_xWorld.xPlayer = {10.0f, 0.0f, 0.0f};  // within 30 m
        World::Actor xMate;
        xMate.xPosition = {rxCase.fGap, 0.0f, 0.0f};
        xMate.xLook = {0.0f, 0.0f, -1.0f};
        m_xWorld.xActors[kuMate] = xMate;
        m_xWorld.auConversations.clear();
        m_xWorld.auReactions.clear();
        EXPECT_EQ(rxNode.FindConversationPartner(), kuMate);
        EXPECT_TRUE(rxNode.IsPlayerInRange());
        // The attempt is made by the gamescene state's update.
        rxNode.SwitchToState(Node::UseNodeGamescene);
        Update();
        EXPECT_EQ(!m_xWorld.auConversations.empty(), rxCase.bTalks) << rxCase.fGap;
        // Both speakers react to a conversation that was set up, so the count is two or nothing.
        EXPECT_EQ(m_xWorld.auReactions.size(), rxCase.bTalks ? 2u : 0u) << rxCase.fGap;
    }
}

// The first case meets the conditions and each of the others changes a single fact, so every
// refusal can be put down to that fact.
TEST_F(LocationPatrolTest, AConversationIsSetUpOnlyBetweenTwoFreeSoldiersWithinReach)
{
    struct Case
    {
        char const* pszName;
        float fGap;
        bool bMateBusy, bSelfBusy, bMateLooksAlike;
        bool bTalks;
    };
    // Makes the actor query respect its box. Without this the partner 56 m away would be returned
    // like the others and the last case would not test the reach.
    m_xWorld.bBoxQueries = true;
    Node& rxNode = Start();
    for (Case const& rxCase : {Case{"both free", 10.0f, false, false, false, true},
                               Case{"the partner plays a sequence", 10.0f, true, false, false, false},
                               Case{"the soldier plays dialogue", 10.0f, false, true, false, false},
                               Case{"both look the same way", 10.0f, false, false, true, false},
                               Case{"too far apart", 56.0f, false, false, false, false}})
    {
        m_xWorld.xPlayer = {0.0f, 0.0f, 5.0f};  // within 30 m of the soldier
        // Fresh actors for each case, so a busy flag or a dressing from the case before does not
        // carry over.
        World::Actor xSelf, xMate;
        xSelf.bPlayingDialogue = rxCase.bSelfBusy;
        xMate.xPosition = {rxCase.fGap, 0.0f, 0.0f};
        // (0.5, 0, 0.866) is a unit vector 30 degrees from +Z, so two looks need not be identical
        // to count as the same way. (0, 0, -1) points the opposite way.
        xMate.xLook = rxCase.bMateLooksAlike ? Tolva_Vector_3{0.5f, 0.0f, 0.866f} : Tolva_Vector_3{0.0f, 0.0f, -1.0f};
        xMate.bPlayingSequence = rxCase.bMateBusy;
        m_xWorld.xActors[kuSelf] = xSelf;
        m_xWorld.xActors[kuMate] = xMate;
        m_xWorld.auConversations.clear();
        m_xWorld.auReactions.clear();
        rxNode.SwitchToState(Node::UseNodeGamescene);
        Update();
        EXPECT_EQ(m_xWorld.auConversations, rxCase.bTalks ? std::vector<unsigned int>{kuMate} : std::vector<unsigned int>{}) << rxCase.pszName;
        // The order matters in this comparison: the soldier who starts the talk reacts first, then
        // the partner.
        EXPECT_EQ(m_xWorld.auReactions, rxCase.bTalks ? (std::vector<unsigned int>{kuSelf, kuMate}) : std::vector<unsigned int>{})
            << "both brains react, or neither: " << rxCase.pszName;
    }
}

// The fake world reports nothing as seen by the camera, so these cases measure the plain distance
// rule: 29.9 m is in range, 30.0 m is already out, and 54 m stays out without the camera.
TEST_F(LocationPatrolTest, ThePlayerWitnessesWithin30mOrWhenTheCameraSeesUpTo55m)
{
    struct Case
    {
        float fDistance;
        bool bInRange;
    };
    Node xNode(m_xBrain);
    for (Case const& rxCase : {Case{29.9f, true}, Case{30.0f, false}, Case{54.0f, false}, Case{55.0f, false}})
    {
        m_xWorld.xPlayer = {rxCase.fDistance, 0.0f, 0.0f};
        EXPECT_EQ(xNode.IsPlayerInRange(), rxCase.bInRange) << rxCase.fDistance;
    }
}

TEST_F(LocationPatrolTest, AnInterruptedSplineSceneResumesAtItsEndNodeWhileTheGoalHoldsIt)
{
    constexpr unsigned int kuSpline = 8253;
    m_xWorld.AddNode(kuNodeA, 5.0f, 0.0f);
    m_xWorld.AddNode(kuNodeB, 9.0f, 0.0f);
    // The second value is the node at which the spline ends.
    m_xWorld.xSplines[kuSpline] = {true, kuNodeB};
    struct Case
    {
        bool bGoalContains;
        Node::UpdateState eState;
        unsigned int uCurrent;
    };
    // While the goal holds the spline, the patrol resumes by routing to its end node B. Otherwise
    // the saved scene is dropped and the node stays in Start without a current node.
    for (Case const& rxCase : {Case{true, Node::RouteToNode, kuNodeB}, Case{false, Node::Start, Node::kuNoGuid}})
    {
        m_xWorld.bGoalContains = rxCase.bGoalContains;
        m_xWorld.auNetwork.clear();
        // A reference into the brain, so the checks at the end of the loop see what the restore
        // did to the memory. It is filled anew for each case because a dropped resume clears it.
        Kovo_Project_Brain::PatrolMemory& rxMemory = m_xBrain.GetPatrolMemory();
        rxMemory.iSavedState = Node::UseNodeGamescene;
        // Holds the guid of a spline here, not of a node; the flag below tells the restore which
        // lookup to use.
        rxMemory.uSavedNode = kuSpline;
        rxMemory.bSavedOnSpline = true;
        Node xNode(m_xBrain);
        xNode.RestoreLastPatrolIfAble();
        EXPECT_EQ(xNode.GetState(), rxCase.eState) << rxCase.bGoalContains;
        EXPECT_EQ(xNode.GetCurrentNode(), rxCase.uCurrent) << rxCase.bGoalContains;
        EXPECT_EQ(m_xWorld.auNetwork.size(), rxCase.bGoalContains ? 1u : 0u);
        EXPECT_EQ(rxMemory.uSavedNode, rxCase.bGoalContains ? kuSpline : Node::kuNoGuid) << "kept by a resume, cleared otherwise";
    }
}

// Activation itself still returns true, as Start checks. The alarm shows in the finished and
// failed flags, before any update has run.
TEST_F(LocationPatrolTest, AnAlertedSquadEndsThePatrolAtOnceWithoutSuccess)
{
    m_xWorld.xSquad.bAlerted = true;
    Node& rxNode = Start();
    EXPECT_TRUE(rxNode.IsFinished());
    EXPECT_TRUE(rxNode.HasFailed());
}

// ---- Saved states ----

std::vector<unsigned char> Written(Node const& rxNode)
{
    // The record ends at the write position, so the result's size can be compared with how far a
    // reader got.
    Tolva_Chunk_Memory_Stream xOut(256u);
    rxNode.WriteToChunkStream(xOut);
    return std::vector<unsigned char>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

// Equal bytes after a second write show that nothing is lost in loading, including fields without
// a getter. The candidate list holds just B, since A had been taken out when it was chosen.
TEST_F(LocationPatrolTest, ASavedStateWritesBackAsItReadsAndARouteIsSearchedAgainOnLoad)
{
    m_xWorld.AddNode(kuNodeA, 5.0f, 0.0f);
    m_xWorld.AddNode(kuNodeB, 9.0f, 0.0f);
    Node& rxNode = Start();
    Update();
    Update();  // routing to A
    ASSERT_EQ(rxNode.GetState(), Node::RouteToNode);
    std::vector<unsigned char> const axBytes = Written(rxNode);
    Node xLoaded(m_xBrain);
    Tolva_Chunk_Memory_Stream xIn(axBytes.data(), static_cast<unsigned int>(axBytes.size()));
    ASSERT_TRUE(xLoaded.ReadFromChunkStream(xIn));
    EXPECT_EQ(xIn.GetPosition(), axBytes.size());
    EXPECT_EQ(Written(xLoaded), axBytes);
    EXPECT_EQ(xLoaded.GetCandidateNodes(), (std::vector<unsigned int>{kuNodeB}));
    // Taken after the read, so the one extra route below comes from PostLoadInitialise: a node
    // loaded in RouteToNode has to ask for its search again.
    unsigned int const uRoutes = m_xWorld.uRoutes;
    xLoaded.PostLoadInitialise();
    EXPECT_EQ(m_xWorld.uRoutes, uRoutes + 1);
}

TEST_F(LocationPatrolTest, OlderVersionsReadTheirPrefixAndDamagedOnesAreRefused)
{
    // Neither activated nor given nodes, so its candidate list is empty and the record has no
    // guids between the count and the current node. The fixed tail size below relies on that.
    Node xSource(m_xBrain);
    std::vector<unsigned char> const axFull = Written(xSource);
    // The v5 tail after the base record: state 4, count, current, last, two
    // bools, age, slip, ice, memory. Base record: what precedes it.
    size_t const uTail = 4 + 4 + 4 + 4 + 1 + 1 + 4 + 4 + 4 + 4;
    std::vector<unsigned char> const axBase(axFull.begin() + 4, axFull.end() - uTail);
    // Builds a record from a version word, the real base bytes, the given words and a number of
    // trailing bytes of value 1, which stand for flags that are set.
    auto fnRecord = [&](unsigned int uVersion, std::vector<unsigned int> const& auWords, size_t uExtraBytes) {
        std::vector<unsigned char> axBytes(4);
        std::memcpy(axBytes.data(), &uVersion, 4);
        axBytes.insert(axBytes.end(), axBase.begin(), axBase.end());
        for (unsigned int const uWord : auWords)
        {
            unsigned char auc[4];
            std::memcpy(auc, &uWord, 4);
            axBytes.insert(axBytes.end(), auc, auc + 4);
        }
        axBytes.insert(axBytes.end(), uExtraBytes, 1);
        return axBytes;
    };
    struct Case
    {
        char const* szName;
        std::vector<unsigned char> axBytes;
        bool bReads;
        unsigned int uLastNode;
    };
    // The words are the state, the candidate count, that many guids, the current node and, from
    // version 1, the last node. So the version 0 record has one candidate, A, with B as its
    // current node, while version 1 has no candidates, A as current and B as last. The count
    // 0x40000000 times 4 bytes is 2 to the power 32, which wraps to 0 in 32 bits, so it must be
    // refused by a check that does not multiply first in that width.
    Case const axCases[] = {
        {"v0: through the current node", fnRecord(0, {3, 1, kuNodeA, kuNodeB}, 0), true, Node::kuNoGuid},
        {"v1: the last node and a flag", fnRecord(1, {3, 0, kuNodeA, kuNodeB}, 1), true, kuNodeB},
        {"newer versions are ignored", fnRecord(6, {}, 0), true, Node::kuNoGuid},
        {"a count past the bytes", fnRecord(5, {3, 0x40000000u}, 0), false, Node::kuNoGuid},
        {"a state outside the table", fnRecord(1, {12, 0, kuNodeA, kuNodeB}, 1), false, Node::kuNoGuid},
        {"cut short", fnRecord(4, {3, 0, kuNodeA, kuNodeB}, 1), false, Node::kuNoGuid},
    };
    for (Case const& rxCase : axCases)
    {
        Node xNode(m_xBrain);
        Tolva_Chunk_Memory_Stream xIn(rxCase.axBytes.data(), static_cast<unsigned int>(rxCase.axBytes.size()));
        EXPECT_EQ(xNode.ReadFromChunkStream(xIn), rxCase.bReads) << rxCase.szName;
        if (!rxCase.bReads)
        {
            // A refused record leaves the constructed state, even where a valid state was read
            // before the data ran out.
            EXPECT_EQ(xNode.GetState(), Node::Start) << rxCase.szName;
            continue;
        }
        EXPECT_EQ(xNode.GetLastNode(), rxCase.uLastNode) << rxCase.szName;
        // The first byte is the low byte of the little-endian version word, enough to compare
        // small versions. Records from before version 3 carry no salute time, so the reader puts
        // in the current clock, 100 here.
        if (rxCase.axBytes[0] < 3)
        {
            EXPECT_FLOAT_EQ(xNode.GetLastSaluteTime(), 100.0f) << rxCase.szName << ": versions before 3 salute now";
        }
    }
}

// Uses no fixture, since the parameter record needs neither a world nor a brain.
TEST(LocationPatrolRecord, VersionOneReadsTheBaseAndOthersKeepTheDefaults)
{
    ZT_BehaviourParams_BTA_LocationPatrol const xSource;
    Tolva_Chunk_Memory_Stream xOut(64u);
    xSource.WriteToChunkStream(xOut);
    ZT_BehaviourParams_BTA_LocationPatrol xRead;
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    EXPECT_TRUE(xRead.ReadFromChunkStream(xIn));
    EXPECT_EQ(xIn.GetPosition(), xOut.GetPosition());
    // A version above the one written: the read succeeds on the bare 4-byte word and leaves the
    // fields alone.
    unsigned int const uNewer = 2;
    Tolva_Chunk_Memory_Stream xNewer(&uNewer, 4u);
    EXPECT_TRUE(xRead.ReadFromChunkStream(xNewer));
    // Same address but a length of 0, so not even the version can be read and the call has to
    // fail.
    Tolva_Chunk_Memory_Stream xEmpty(&uNewer, 0u);
    EXPECT_FALSE(xRead.ReadFromChunkStream(xEmpty));
}
} // namespace zt_location_patrol_test
