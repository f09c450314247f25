// Brains' random numbers: every node draws from its brain's own generator,
// seeded from the owner's guid, so a crowd of wandering brains plays the
// same on one worker as on four, and each brain plays as it would alone.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Movement.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Decorators/Kovo_BehaviourParams_BTD_Base.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Managers/Kovo_BehaviourParams_BTM_Base.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/Gamescene/Kovo_BehaviourParams_GS2.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_FollowActor.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Movement.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_UseNodes.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Conditions/Kovo_Behaviour_BTC_CanPathfindBetween.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Managers/Kovo_Behaviour_BTM_Base.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/Gamescene/Kovo_Behaviour_GS2Node.h"
#include "Project/Kovo/Behaviour/Kovo_Behaviour.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Kovo/Core/Kovo_Brain_StorageSystem.h"
#include "Project/Kovo/Core/Kovo_Scheduler.h"
#include "Project/Kovo/Core/Kovo_System.h"
#include "Project/Kovo/ChooseNode/Kovo_ChooseNode_ScoreItem.h"
#include "Tests/Tolva/Independent/AI/Tolva_TestWaypointGrid.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Core/Tolva_Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace kovo_brain_random_test
{

// An owner on the floor that walks at 1 m/s along the direction its brain
// asks for; the test moves it after each frame's updates.
class WalkingOwner final : public Kovo_Brain_OwnerInterface
{
public:
    explicit WalkingOwner(unsigned int uGuid, Tolva_Vector_3 const& rxAt) : m_uGuid(uGuid), m_xPosition(rxAt) {}
    unsigned int GetOwnerGuid() const override { return m_uGuid; }
    void GetPosition(Tolva_Vector_3& rxPosition, unsigned int) const override { rxPosition = m_xPosition; }
    void SetVelocity(Tolva_Vector_3 const& rxLinear, Tolva_Vector_3 const&) override { m_xVelocity = rxLinear; }
    void Walk(float fTimeStep) { m_xPosition += m_xVelocity * fTimeStep; }

    unsigned int m_uGuid;
    Tolva_Vector_3 m_xPosition;
    Tolva_Vector_3 m_xVelocity{};
};

// What one brain did on one frame: its owner's position and the running
// chain of nodes (type and record id, from the top), which is the same on
// every run (the nodes' own identifiers depend on creation order across
// brains and are left out).
struct FrameTrace
{
    Tolva_Vector_3 m_xPosition;
    std::vector<unsigned int> m_auNodes;
    bool operator==(FrameTrace const& rxOther) const
    {
        return m_xPosition.x == rxOther.m_xPosition.x && m_xPosition.y == rxOther.m_xPosition.y &&
               m_xPosition.z == rxOther.m_xPosition.z && m_auNodes == rxOther.m_auNodes;
    }
};
typedef std::vector<FrameTrace> BrainTrace;

// The first frame on which two traces part (the shorter one's length when
// one ends first), or -1 when they are the same.
inline int FirstDifference(BrainTrace const& rxA, BrainTrace const& rxB)
{
    for (size_t u = 0; u < rxA.size() && u < rxB.size(); ++u)
        if (!(rxA[u] == rxB[u]))
            return static_cast<int>(u);
    return rxA.size() == rxB.size() ? -1 : static_cast<int>(std::min(rxA.size(), rxB.size()));
}

// A 12 x 12 grid of 1.5 m cells, the framework running, and for ever: one
// of two timed wanders picked at random, each wander walking to random
// points of its radius and waiting a random time between them.
class Kovo_Brain_RandomTest : public testing::Test
{
protected:
    static constexpr unsigned int kuTree = 0x5A4D7E12u;
    static constexpr unsigned int kuGrid = 12;
    static constexpr float kfCell = 1.5f;
    static constexpr float kfStep = 1.0f / 30.0f;
    static constexpr unsigned int kuFrames = 240;
    // Three batches of the storage's sixteen brains, so the workers share them.
    static constexpr unsigned int kuCrowd = 40;
    static constexpr unsigned int kuFirstGuid = 7001;

    static Kovo_BehaviourParams* TimedWander(float fSeconds, float fRadius, float fMinimumWait, float fMaximumWait)
    {
        auto* pxWander = new Kovo_BehaviourParams_BTA_Wander();
        pxWander->m_fRadius = fRadius;
        pxWander->m_fMinimumWait = fMinimumWait;
        pxWander->m_fMaximumWait = fMaximumWait;
        auto* pxTimer = new Kovo_BehaviourParams_BTD_Timer();
        pxTimer->m_xDuration = Kovo_MetaValue::MakeLiteral(fSeconds);
        pxTimer->LinkChild(pxWander);
        return pxTimer;
    }

    // Runs the brains of the given guids (in that joining order) on a pool
    // of uWorkers workers (1: none, everything on this thread) and returns
    // each brain's frames.
    static std::vector<BrainTrace> Run(unsigned int uWorkers, std::vector<unsigned int> const& auGuids)
    {
        if (uWorkers > 1)
            Tolva_Task_System::InitialiseForHardwareThreads(uWorkers + 1);
        EXPECT_EQ(uWorkers > 1 ? uWorkers : 0u, Tolva_Task_System::GetNumberOfWorkerThreads());
        Kovo_System::Initialise();
        Tolva_AI_Navigation_System::Initialise();
        Tolva_TestWaypointGrid::Build(kuGrid, kuGrid, kfCell);

        auto* pxPick = new Kovo_BehaviourParams_BTM_Probability();
        pxPick->LinkChild(TimedWander(2.0f, 3.0f, 0.2f, 0.8f));
        pxPick->LinkChild(TimedWander(1.2f, 1.8f, 0.0f, 0.4f));
        auto* pxLoop = new Kovo_BehaviourParams_BTD_Loop();
        pxLoop->LinkChild(pxPick);
        auto* pxTree = new Kovo_BehaviourTree(kuTree);
        pxTree->AdoptNodes(pxLoop);
        EXPECT_TRUE(Kovo_BehaviourTree_System::AddBT(pxTree));

        std::vector<std::unique_ptr<WalkingOwner>> axOwners;
        std::vector<std::unique_ptr<Kovo_Brain>> axBrains;
        for (unsigned int uGuid : auGuids)
        {
            // Each starts on a waypoint of its own, away from the grid's edge.
            unsigned int const uCell = uGuid - kuFirstGuid;
            Tolva_Vector_3 const xAt(kfCell * static_cast<float>(2 + uCell % 8), 0.0f, kfCell * static_cast<float>(2 + uCell / 8 % 8));
            axOwners.emplace_back(new WalkingOwner(uGuid, xAt));
            axBrains.emplace_back(new Kovo_Brain(axOwners.back().get()));
            axBrains.back()->Initialise();
            EXPECT_NE(nullptr, axBrains.back()->CreateAndPushBehaviourTree(kuTree, false));
            axBrains.back()->OnActivate();
        }

        std::vector<BrainTrace> axTraces(auGuids.size());
        for (unsigned int uFrame = 0; uFrame < kuFrames; ++uFrame)
        {
            // The framework's frame: threaded updates on the pool (waited
            // for), per-frame updates in joining order, the behaviour updates
            // the scheduler has due; then the owners walk.
            Kovo_Brain_StorageSystem::ThreadedUpdateBrains(kfStep);
            for (std::unique_ptr<Kovo_Brain> const& rxBrain : axBrains)
                rxBrain->DoPerFrameUpdate(kfStep);
            Kovo_System::GetBehaviourUpdateScheduler()->Update(kfStep);
            for (size_t u = 0; u < axBrains.size(); ++u)
            {
                axOwners[u]->Walk(kfStep);
                FrameTrace xFrame;
                xFrame.m_xPosition = axOwners[u]->m_xPosition;
                for (Kovo_Behaviour const* pxNode = axBrains[u]->GetTopBehaviour(); pxNode;)
                {
                    xFrame.m_auNodes.push_back(pxNode->GetTypeID() << 16 | pxNode->GetParamsUniqueID());
                    Kovo_Behaviour const* pxChild = pxNode->GetFirstChild();
                    while (pxChild && !pxChild->IsActive())
                        pxChild = pxChild->GetNextSibling();
                    pxNode = pxChild;
                }
                axTraces[u].push_back(xFrame);
            }
        }

        for (std::unique_ptr<Kovo_Brain> const& rxBrain : axBrains)
            rxBrain->Shutdown();
        axBrains.clear();
        Tolva_AI_Navigation_System::Shutdown();
        Kovo_System::Reset();
        Kovo_System::Shutdown();
        if (uWorkers > 1)
        {
            Tolva_Task_System::Shutdown();
            Tolva_Task_System::Test_Reset();
        }
        return axTraces;
    }

    static std::vector<unsigned int> Crowd()
    {
        std::vector<unsigned int> auGuids;
        for (unsigned int u = 0; u < kuCrowd; ++u)
            auGuids.push_back(kuFirstGuid + u);
        return auGuids;
    }
};

TEST_F(Kovo_Brain_RandomTest, WanderingCrowdPlaysTheSameOnOneWorkerAndOnFour)
{
    std::vector<BrainTrace> const axOne = Run(1, Crowd());
    std::vector<BrainTrace> const axFour = Run(4, Crowd());
    ASSERT_EQ(kuCrowd, axOne.size());
    ASSERT_EQ(kuCrowd, axFour.size());
    for (unsigned int u = 0; u < kuCrowd; ++u)
    {
        EXPECT_EQ(-1, FirstDifference(axOne[u], axFour[u])) << "brain " << kuFirstGuid + u;
    }

    // The run draws: brains walked, took both timed wanders, and did not
    // all take the same turns.
    std::set<std::vector<unsigned int>> xChains;
    std::set<float> xEndings;
    unsigned int uWalked = 0;
    for (BrainTrace const& rxTrace : axOne)
    {
        Tolva_Vector_3 const xTravel = rxTrace.back().m_xPosition - rxTrace.front().m_xPosition;
        uWalked += xTravel.Magnitude() > 0.5f ? 1u : 0u;
        xEndings.insert(rxTrace.back().m_xPosition.x);
        for (FrameTrace const& rxFrame : rxTrace)
            xChains.insert(rxFrame.m_auNodes);
    }
    EXPECT_GE(uWalked, kuCrowd / 2);
    EXPECT_GE(xEndings.size(), kuCrowd / 2);
    std::set<unsigned int> xTimers;
    for (std::vector<unsigned int> const& rxChain : xChains)
        if (rxChain.size() >= 3)
            xTimers.insert(rxChain[2]);
    EXPECT_EQ(2u, xTimers.size()) << "the pick chose each timed wander somewhere";
}

TEST_F(Kovo_Brain_RandomTest, ABrainPlaysInACrowdAsItDoesAlone)
{
    // On a shared generator the crowd's draws would come between a brain's
    // own, and its walk would depend on who else runs.
    std::vector<BrainTrace> const axCrowd = Run(4, Crowd());
    for (unsigned int u : {0u, 17u, kuCrowd - 1})
    {
        SCOPED_TRACE(kuFirstGuid + u);
        std::vector<BrainTrace> const axAlone = Run(1, {kuFirstGuid + u});
        ASSERT_EQ(1u, axAlone.size());
        EXPECT_EQ(-1, FirstDifference(axCrowd[u], axAlone[0]));
    }
}

TEST(Kovo_Brain_RandomSeed, TheGeneratorFollowsTheOwnersGuid)
{
    // Seeded from the guid when built, again when the brain joins the
    // storage (the owner may take its guid late) and when a record is read:
    // the record keeps no generator state.
    WalkingOwner xOwner(4242u, Tolva_Vector_3());
    Kovo_Brain xBrain(&xOwner);
    uint32_t uX = 0, uY = 0;
    Kovo_Brain::MakeRandomSeed(4242u, uX, uY);
    EXPECT_EQ(uX, xBrain.GetRandomGenerator().m_uX);
    EXPECT_EQ(uY, xBrain.GetRandomGenerator().m_uY);

    xOwner.m_uGuid = 4243u;
    xBrain.Initialise();
    Kovo_Brain::MakeRandomSeed(4243u, uX, uY);
    EXPECT_EQ(uX, xBrain.GetRandomGenerator().m_uX);

    Tolva_Chunk_Memory_Stream xOut(256u);
    xBrain.WriteToChunkStream(xOut);
    xBrain.GetRandomGenerator().Step();
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xBrain.ReadFromChunkStream(xIn));
    EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition()) << "the record is read to its end and no further";
    EXPECT_EQ(uX, xBrain.GetRandomGenerator().m_uX);
    EXPECT_EQ(uY, xBrain.GetRandomGenerator().m_uY);
    xBrain.Shutdown();

    // Neighbouring guids start apart; no guid gives the state that steps
    // to itself for ever.
    std::set<uint32_t> xFirstDraws;
    for (unsigned int uGuid : {0u, 1u, 2u, 3u, 999u, 1000u, 0xFFFFFFFFu})
    {
        Kovo_Brain::MakeRandomSeed(uGuid, uX, uY);
        EXPECT_NE(0u, uX | uY) << uGuid;
        Tolva_RandomGenerator xGenerator(uX, uY);
        xFirstDraws.insert(xGenerator.Step());
    }
    EXPECT_EQ(7u, xFirstDraws.size());
}

// The nodes that draw, each made under a brain of its own: a draw steps the
// brain's generator (by the count the node takes) and leaves the engine's
// shared one alone.
TEST(Kovo_Brain_RandomNodes, EveryDrawingNodeStepsItsBrainsGeneratorOnly)
{
    Kovo_System::Initialise();
    struct Case
    {
        char const* m_szName;
        unsigned int m_uDraws;
        std::function<void(Kovo_Brain&)> m_fnDraw;
    };
    // Each case's node lives as long as its brain's case.
    auto const Node = [](Kovo_Brain& rxBrain, unsigned int uType, Kovo_BehaviourParams const* pxRecord) {
        Kovo_Behaviour* pxNode = rxBrain.CreateBehaviour(uType);
        EXPECT_NE(nullptr, pxNode) << uType;
        if (pxNode && pxRecord)
            pxNode->HandleParams(pxRecord);
        return pxNode;
    };
    Kovo_BehaviourParams_BTA_Wander xWander;
    xWander.m_fRadius = 3.0f;
    Kovo_BehaviourParams_BTA_MoveTo xMoveTo;
    xMoveTo.m_xDestination = Kovo_MetaValue(Tolva_Any_Type(Tolva_Vector_3(20.0f, 0.0f, 0.0f)), Kovo_MetaValue::kuLiteral);
    xMoveTo.m_xMaximumOffset = Kovo_MetaValue::MakeLiteral(2.0f);
    Kovo_BehaviourParams_GS2Node xGS2Node;
    xGS2Node.m_fMinTime = 1.0f;
    xGS2Node.m_fMaxTime = 3.0f;
    Kovo_BehaviourParams_BTM_Probability xPick;
    xPick.LinkChild(new Kovo_BehaviourParams_BTA_Idle());
    xPick.LinkChild(new Kovo_BehaviourParams_BTA_Idle());
    Case const axCases[] = {
        // Found no path (no navigation runs here), so it waits a random time.
        {"wander 105: wait", 1,
         [&](Kovo_Brain& rxBrain) {
             Kovo_Behaviour* pxNode = Node(rxBrain, Kovo_Behaviour_BTA_Wander::kuTypeID, &xWander);
             EXPECT_TRUE(pxNode->Activate());
             pxNode->Deactivate();
             rxBrain.DestroyBehaviour(pxNode);
         }},
        {"move to 107: offset, distance then angle", 2,
         [&](Kovo_Brain& rxBrain) {
             Kovo_Behaviour* pxNode = Node(rxBrain, Kovo_Behaviour_BTA_MoveTo::kuTypeID, &xMoveTo);
             pxNode->Activate();
             pxNode->Deactivate();
             rxBrain.DestroyBehaviour(pxNode);
         }},
        {"follow actor 102: preferred distance", 1,
         [&](Kovo_Brain& rxBrain) {
             Kovo_Behaviour* pxNode = Node(rxBrain, Kovo_Behaviour_BTA_FollowActor::kuTypeID, nullptr);
             static_cast<Kovo_Behaviour_BTA_FollowActor*>(pxNode)->SetRadii(2.0f, 6.0f);
             rxBrain.DestroyBehaviour(pxNode);
         }},
        {"use cover point 118: time in cover", 1,
         [&](Kovo_Brain& rxBrain) {
             Kovo_Behaviour* pxNode = Node(rxBrain, Kovo_Behaviour_BTA_UseCoverpoint::kuTypeID, nullptr);
             static_cast<Kovo_Behaviour_BTA_UseCoverpoint*>(pxNode)->SwitchToState(Kovo_Behaviour_BTA_UseCoverpoint::STATE_IN_COVER);
             rxBrain.DestroyBehaviour(pxNode);
         }},
        {"probability 702: the child", 1,
         [&](Kovo_Brain& rxBrain) {
             bool bOk = true;
             Kovo_Behaviour* pxNode = rxBrain.CreateAndInitialiseBehaviourTree(&xPick, 0x7E57u, bOk);
             ASSERT_TRUE(bOk);
             EXPECT_TRUE(pxNode->Activate());
             EXPECT_NE(nullptr, static_cast<Kovo_Behaviour_BTM_Probability*>(pxNode)->GetCurrentChild());
             pxNode->Deactivate();
             rxBrain.DestroyBehaviour(pxNode);
         }},
        {"can pathfind between 906: first wait", 1,
         [&](Kovo_Brain& rxBrain) {
             Kovo_Behaviour* pxNode = Node(rxBrain, Kovo_Behaviour_BTC_CanPathfindBetween::kuTypeID, nullptr);
             rxBrain.DestroyBehaviour(pxNode);
         }},
        {"gamescene node 7: timer", 1,
         [&](Kovo_Brain& rxBrain) {
             Kovo_Behaviour* pxNode = Node(rxBrain, Kovo_Behaviour_GS2Node::kuTypeID, &xGS2Node);
             float const fTimer = static_cast<Kovo_Behaviour_GS2Node*>(pxNode)->GetTimer();
             EXPECT_GE(fTimer, 1.0f);
             EXPECT_LE(fTimer, 3.0f);
             rxBrain.DestroyBehaviour(pxNode);
         }},
        {"choose-node random rejection", 1,
         [&](Kovo_Brain& rxBrain) {
             Kovo_Behaviour* pxNode = Node(rxBrain, Kovo_Behaviour_BTA_Wander::kuTypeID, nullptr);
             Kovo_ChooseNode_ScoreItem_RandomRejection xItem;
             xItem.m_xProbability = Kovo_MetaValue::MakeLiteral(0.5f);
             EXPECT_TRUE(xItem.PreScoreInitialise(*pxNode));
             xItem.ScoreNode(*pxNode, Kovo_ChooseNode_ObjectData());
             xItem.PostScoreShutdown();
             rxBrain.DestroyBehaviour(pxNode);
         }},
    };
    Tolva_RandomGenerator const xSavedShared = Tolva_Random::s_xSharedGenerator;
    unsigned int uGuid = 9100;
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.m_szName);
        WalkingOwner xOwner(uGuid++, Tolva_Vector_3());
        Kovo_Brain xBrain(&xOwner);
        Tolva_Random::s_xSharedGenerator.Seed(0x1234u, 0x5678u);
        Tolva_RandomGenerator xExpected = xBrain.GetRandomGenerator();
        for (unsigned int u = 0; u < rxCase.m_uDraws; ++u)
            xExpected.Step();
        rxCase.m_fnDraw(xBrain);
        EXPECT_EQ(xExpected.m_uX, xBrain.GetRandomGenerator().m_uX);
        EXPECT_EQ(xExpected.m_uY, xBrain.GetRandomGenerator().m_uY);
        EXPECT_EQ(0x1234u, Tolva_Random::s_xSharedGenerator.m_uX);
        EXPECT_EQ(0x5678u, Tolva_Random::s_xSharedGenerator.m_uY);
        xBrain.Shutdown();
    }
    Tolva_Random::s_xSharedGenerator = xSavedShared;
    Kovo_System::Reset();
    Kovo_System::Shutdown();
}

} // namespace kovo_brain_random_test
