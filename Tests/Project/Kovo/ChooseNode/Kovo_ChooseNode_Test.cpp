/*
 * Checks how the best node is chosen from a set of candidates, from single picks and score items
 * up to whole evaluations, the behaviour nodes that run them and the records they are stored in.
 * Picks and score items are first driven by hand. The evaluation fixture then sets up global
 * boards, eight nodes and a search tree, so that gathering, scoring, picking and writing the
 * output run together. Those boards, the tree and the shared random generator are static state, so
 * the fixture builds them in a fixed order and tears them down after each test. The record tests
 * write streams in current and old layouts and read them back.
 */
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_ChooseNode.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_ChooseNode.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"
#include "Project/Kovo/ChooseNode/Kovo_ChooseNode_Evaluation.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerEntity_Node.h"
#include "Tolva/Independent/Blackboard/Tolva_Blackboard.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Expression_Elements.h"
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"
#include "Tolva/Independent/Core/Tolva_Random.h"

#include "Tests/Project/Kovo/ChooseNode/Kovo_ChooseNode_SettingsTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <thread>
#include <vector>

namespace kovo_choosenode_test
{

// The fixture registers a global board under this identity, and the settings' output names the
// same board and variable, so both uses must stay in step.
constexpr unsigned int kuBoard = 0xB0A4Du;
constexpr unsigned int kuOutputVariable = 0x0C40u;
// Node u gets guid 7000 + u and stands at x = u, so a guid less this number is both the node's
// place and its index in a score list. Guid 7003 is the node at 3 m.
constexpr unsigned int kuFirstGuid = 7000u;

// Wraps a value of any kind, which also lets a test give a field the wrong kind on purpose, such
// as an integer where a float is needed.
Kovo_MetaValue Literal(Tolva_Any_Type const& rxValue)
{
    return Kovo_MetaValue(rxValue, Kovo_MetaValue::kuLiteral);
}

// Only the total is set, which is enough to drive a pick directly without gathering or scoring
// anything.
Kovo_ChooseNode_ObjectData Scored(float fTotal)
{
    Kovo_ChooseNode_ObjectData xData;
    xData.m_fTotalScore = fTotal;
    return xData;
}

// The indices a pick answers over many draws, for candidates of the given
// totals (the pick reorders a fresh copy each time).
std::set<float> PickedTotals(Kovo_ChooseNode_PickItem& rxPick, std::vector<float> const& afTotals)
{
    // Results are kept by total and not by index, because an index only has meaning against the
    // copy that this one draw reordered. Equal totals collapse: {3, 5, 5, 1} under the best pick
    // leaves just {5}.
    std::set<float> xPicked;
    // Enough draws that every candidate a pick may choose is expected to turn up, so the set can
    // be compared exactly: a missing member fails as well as an extra one.
    for (int i = 0; i < 200; ++i)
    {
        std::vector<Kovo_ChooseNode_ObjectData> xData;
        for (float f : afTotals)
            xData.push_back(Scored(f));
        // Starts out of range, so a pick that reports success without setting the index fails the
        // check below. The guard before the read is still needed, since EXPECT_LT notes a failure
        // and carries on.
        unsigned int uIndex = 0xFFFFu;
        EXPECT_TRUE(rxPick.Pick(xData.data(), static_cast<unsigned int>(xData.size()), uIndex));
        EXPECT_LT(uIndex, xData.size());
        if (uIndex < xData.size())
            xPicked.insert(xData[uIndex].m_fTotalScore);
    }
    return xPicked;
}

// Runs the picks by hand on arrays of totals: first the best pick with its ties, then a table for
// the three top-X kinds, then the values and types that are refused.
TEST(Kovo_ChooseNode_Picks, EachPickKeepsToItsShareOfTheBest)
{
    // Fixes the shared sequence so that draws taken from it repeat from run to run.
    Tolva_Random::s_xSharedGenerator.Seed(12345u, 678u);
    Kovo_ChooseNode_PickItem_Best xBest;
    EXPECT_EQ(std::set<float>({5.0f}), PickedTotals(xBest, {3, 5, 5, 1}));
    // A best total of zero is still a valid best, so an unscored field of candidates yields a
    // pick.
    EXPECT_EQ(std::set<float>({0.0f}), PickedTotals(xBest, {0, 0, 0}));
    // The two fives are compacted to the front, and both are drawn.
    {
        Kovo_ChooseNode_ObjectData axData[] = {Scored(3), Scored(5), Scored(5), Scored(1)};
        // Both fives have the same total, so their positions are made different to tell which of
        // them was drawn.
        axData[1].m_xPosition.x = 1.0f;
        axData[2].m_xPosition.x = 2.0f;
        std::set<float> xDrawn;
        for (int i = 0; i < 50; ++i)
        {
            // The pick rearranges its input, so each draw needs a fresh copy; otherwise later
            // draws would start from an array that is already compacted.
            Kovo_ChooseNode_ObjectData axCopy[4] = {axData[0], axData[1], axData[2], axData[3]};
            unsigned int uIndex = 9;
            ASSERT_TRUE(xBest.Pick(axCopy, 4, uIndex));
            // The tied best must lie in slots 0 and 1 after the pick, so an index of 2 or more
            // would point at the 3 or the 1.
            ASSERT_LT(uIndex, 2u);
            EXPECT_EQ(5.0f, axCopy[0].m_fTotalScore);
            EXPECT_EQ(5.0f, axCopy[1].m_fTotalScore);
            xDrawn.insert(axCopy[uIndex].m_xPosition.x);
        }
        EXPECT_EQ(std::set<float>({1.0f, 2.0f}), xDrawn);
    }

    // One row holds a pick type, its value, the totals offered and the exact set of totals that
    // must be drawn over many tries.
    struct Case
    {
        unsigned int m_uType;
        Tolva_Any_Type m_xValue;
        std::vector<float> m_afTotals;
        std::set<float> m_xExpected;
    };
    std::vector<float> axTwentyFive;
    for (int i = 0; i < 25; ++i)
        axTwentyFive.push_back(static_cast<float>(i));
    // The edges matter most here: a count or percentage beyond the candidates takes them all, zero
    // still leaves the single best, and a count of -1 takes them all too. The score percentage is
    // measured down from the best total and not by rank, so 100 percent of a best of 10 reaches
    // down to 0.
    Case const axCases[] = {
        {Kovo_ChooseNode_PickItem::TYPE_TOP_X, Tolva_Any_Type(5), {1, 2, 3}, {1, 2, 3}},
        {Kovo_ChooseNode_PickItem::TYPE_TOP_X, Tolva_Any_Type(0), {1, 3, 2}, {3}},
        {Kovo_ChooseNode_PickItem::TYPE_TOP_X, Tolva_Any_Type(2), {1, 3, 2}, {3, 2}},
        {Kovo_ChooseNode_PickItem::TYPE_TOP_X, Tolva_Any_Type(-1), {1, 3, 2}, {1, 2, 3}},
        // 10 percent of 25 is 2.5, rounded to 3.
        {Kovo_ChooseNode_PickItem::TYPE_TOP_X_PERCENT, Tolva_Any_Type(10.0f), axTwentyFive, {24, 23, 22}},
        {Kovo_ChooseNode_PickItem::TYPE_TOP_X_PERCENT, Tolva_Any_Type(0.0f), {1, 3, 2}, {3}},
        {Kovo_ChooseNode_PickItem::TYPE_TOP_X_PERCENT, Tolva_Any_Type(250.0f), {1, 3, 2}, {1, 2, 3}},
        // Within 10 percent of 10: 9.5 is, 8.9 is not.
        {Kovo_ChooseNode_PickItem::TYPE_TOP_X_SCORE_PERCENT, Tolva_Any_Type(10.0f), {8.9f, 10, 9.5f}, {10, 9.5f}},
        {Kovo_ChooseNode_PickItem::TYPE_TOP_X_SCORE_PERCENT, Tolva_Any_Type(100.0f), {8.9f, 10, 9.5f}, {10, 9.5f, 8.9f}},
        {Kovo_ChooseNode_PickItem::TYPE_TOP_X_SCORE_PERCENT, Tolva_Any_Type(0.0f), {8.9f, 10, 9.5f}, {10}},
    };
    Kovo_Brain xBrain(nullptr);
    // The picks resolve their value against a behaviour, so one is needed even though no
    // evaluation runs.
    std::unique_ptr<Kovo_Behaviour_BTA_ChooseNode> xNode(new Kovo_Behaviour_BTA_ChooseNode(xBrain));
    for (Case const& rxCase : axCases)
    {
        std::unique_ptr<Kovo_ChooseNode_PickItem> xPick(Kovo_ChooseNode_PickItem::Create(rxCase.m_uType));
        ASSERT_NE(nullptr, xPick);
        // The cast is unchecked, so every type in the table must derive from the top-X base. The
        // value has to be in place before PrePickInitialise, which reads it.
        static_cast<Kovo_ChooseNode_PickItem_TopXBase&>(*xPick).m_xValue = Literal(rxCase.m_xValue);
        ASSERT_TRUE(xPick->PrePickInitialise(*xNode));
        EXPECT_EQ(rxCase.m_xExpected, PickedTotals(*xPick, rxCase.m_afTotals)) << rxCase.m_uType;
    }
    // The top-X items need their value's kind: an integer count, a float
    // percentage.
    Kovo_ChooseNode_PickItem_TopX xTopX;
    // The number would fit but the kind does not: a float is not converted to a count, nor an
    // integer to a percentage below.
    xTopX.m_xValue = Literal(Tolva_Any_Type(5.0f));
    EXPECT_FALSE(xTopX.PrePickInitialise(*xNode));
    Kovo_ChooseNode_PickItem_TopXPercent xPercent;
    xPercent.m_xValue = Literal(Tolva_Any_Type(5));
    EXPECT_FALSE(xPercent.PrePickInitialise(*xNode));
    // An unknown pick type gives null and no default pick, so callers must test the result.
    EXPECT_EQ(nullptr, Kovo_ChooseNode_PickItem::Create(4));
}

// An item that answers a fixed score per guid and notes whom it scored.
class Kovo_ChooseNode_TestScoreItem final : public Kovo_ChooseNode_ScoreItem
{
public:
    Kovo_ChooseNode_TestScoreItem() : Kovo_ChooseNode_ScoreItem(TYPE_FIRST_PROJECT) {}
    // The copy takes the notes made so far and then keeps its own. A test reading m_xScored
    // through the pointer it added therefore sees only what that very object scored.
    Kovo_ChooseNode_ScoreItem* Clone() const override { return new Kovo_ChooseNode_TestScoreItem(*this); }
    // Reads the guid through m_pxObject, so it can only score candidates that carry an entity. It
    // also appends to a plain vector, so it must not be shared between threads.
    float ScoreNode(Kovo_Behaviour const&, Kovo_ChooseNode_ObjectData const& rxCandidate) override
    {
        unsigned int const uGuid = rxCandidate.m_pxObject->GetGuid();
        m_xScored.push_back(uGuid);
        // The subtraction is unsigned, so a guid below 7000 wraps to a huge index and fails the
        // bound like one past the end. Both score 0, which keeps the candidate: with three scores,
        // guid 7005 gives index 5 and so 0.
        return uGuid - kuFirstGuid < m_afScores.size() ? m_afScores[uGuid - kuFirstGuid] : 0.0f;
    }

    // Indexed by guid less kuFirstGuid. Tests replace it between evaluations to change the outcome
    // without adding a new item.
    std::vector<float> m_afScores;
    // One entry per call, in call order with duplicates kept. Nothing here empties it, so a test
    // that counts one evaluation must clear it or compare sizes.
    std::vector<unsigned int> m_xScored;
};

// Location nodes along +x at 0, 1, 2, ... metres (guids from kuFirstGuid),
// the choose-node output board with its variable, and an action node to
// evaluate for.
class Kovo_ChooseNode_EvaluationTest : public testing::Test
{
protected:
    // The order counts: the tree system is initialised before a board is added to it, and the
    // nodes are placed and activated before the search tree is built over them.
    void SetUp() override
    {
        m_xBrain.GetRandomGenerator().Seed(99u, 7u);
        Kovo_BehaviourTree_System::Initialise();
        auto* pxBoard = new Tolva_Blackboard();
        pxBoard->SetIdentity(kuBoard, "choice", nullptr);
        // Guid 999 belongs to none of the nodes 7000 to 7007, so an untouched output can be told
        // from a written one.
        pxBoard->AddVariable(kuOutputVariable, Tolva_GuidAndUserData{999u, 53});
        ASSERT_TRUE(Kovo_BehaviourTree_System::AddGlobalBlackboard(pxBoard));
        m_pxBoard = pxBoard;
        for (unsigned int u = 0; u < 8; ++u)
        {
            auto* pxNode = new Tolva_ServerEntity_Node(Tolva_ServerEntity_Node::kusClassID, kuFirstGuid + u);
            pxNode->SetPosition(Tolva_Vector_3(static_cast<float>(u), 0.0f, 0.0f));
            pxNode->SetEntityActive(true);
            m_xNodes.emplace_back(pxNode);
        }
        // Built once for the eight nodes. Tests that later change the occupied or active flag need
        // no rebuild, but one that adds a node does.
        Tolva_ServerEntity_Node::BuildKDTree();
        // Far beyond the last node at 7 m, so every node is a candidate unless a test narrows the
        // range.
        m_xRecord.m_xSettings.m_xRange = Kovo_MetaValue::MakeLiteral(100.0f);
        m_xRecord.m_xSettings.m_xOutput = Kovo_MetaValue::MakeBlackboardVariable({kuBoard, kuOutputVariable});
        // The node goes on reading this record: score items and ranges that tests set after this
        // call still affect its activation.
        m_xNode.HandleParams(&m_xRecord);
    }
    // Destroys the nodes before the tree that was built over them, then clears the global boards,
    // so that the next test starts from empty static state.
    void TearDown() override
    {
        m_xNodes.clear();
        Tolva_ServerEntity_Node::ResetKDTree();
        Kovo_BehaviourTree_System::Test_Reset();
    }
    // Hands the item to the settings and returns a borrowed pointer for changing scores or reading
    // notes. The pointer must not be used after ClearScoreItems. An empty list scores every node
    // 0, which rejects nobody.
    Kovo_ChooseNode_TestScoreItem* AddScores(std::vector<float> const& afScores)
    {
        auto* pxItem = new Kovo_ChooseNode_TestScoreItem();
        pxItem->m_afScores = afScores;
        m_xRecord.m_xSettings.AddScoreItem(pxItem);
        return pxItem;
    }
    unsigned int Output() const
    {
        Tolva_GuidAndUserData xValue;
        m_pxBoard->GetVariable(kuOutputVariable, xValue);
        return xValue.m_uGuid;
    }
    // Evaluates the record's settings directly, without activating the action. The guid is copied
    // out even when nothing was chosen, so it means something only when the result is true.
    bool Evaluate(unsigned int& ruGuid)
    {
        Kovo_ChooseNode_Choice xChoice;
        bool const bChosen = Kovo_ChooseNode_Evaluate(m_xNode, m_xRecord.m_xSettings, xChoice);
        ruGuid = xChoice.m_uGuid;
        return bChosen;
    }

    std::vector<std::unique_ptr<Tolva_ServerEntity_Node>> m_xNodes;
    Tolva_Blackboard* m_pxBoard = nullptr;
    // Declared before the node that is given its address, so it is destroyed after it. The brain
    // likewise comes before the node built on it.
    Kovo_BehaviourParams_BTA_ChooseNode m_xRecord;
    Kovo_Brain m_xBrain{nullptr};
    Kovo_Behaviour_BTA_ChooseNode m_xNode{m_xBrain};
};

// Changes one condition at a time on the same record, so each expected guid or failure follows
// from the change just made and those before it.
TEST_F(Kovo_ChooseNode_EvaluationTest, GathersInRangeScoresAndPicksTheBest)
{
    // The bound is inclusive, so the node at exactly 3 m counts. Nodes 4 and 5 score 9 and would
    // win if the range were ignored.
    m_xRecord.m_xSettings.m_xRange = Kovo_MetaValue::MakeLiteral(3.0f);
    AddScores({1, 2, 5, 4, 9, 9});
    unsigned int uGuid = 0;
    // Within 3 m of the origin: the nodes at 0 to 3; the best is at 2.
    ASSERT_TRUE(Evaluate(uGuid));
    EXPECT_EQ(kuFirstGuid + 2, uGuid);
    // Occupied nodes are unavailable and left out unless asked for.
    m_xNodes[2]->SetIsOccupied(true);
    // With the 5 of node 2 out of the running, the 4 of node 3 is the best left in range.
    ASSERT_TRUE(Evaluate(uGuid));
    EXPECT_EQ(kuFirstGuid + 3, uGuid);
    m_xRecord.m_xSettings.GetObjectType()->m_bIncludeUnavailable = true;
    ASSERT_TRUE(Evaluate(uGuid));
    EXPECT_EQ(kuFirstGuid + 2, uGuid);
    // Inactive nodes never count.
    m_xNodes[2]->SetEntityActive(false);
    // Unavailable nodes are still included at this point, so being inactive is a separate test
    // that the flag does not lift.
    ASSERT_TRUE(Evaluate(uGuid));
    EXPECT_EQ(kuFirstGuid + 3, uGuid);
    // A range that is not a float, or a centre that is not a vector, fails.
    m_xRecord.m_xSettings.m_xRange = Literal(Tolva_Any_Type(3));
    // The integer 3 would be a fitting distance, but it is not converted to a float.
    EXPECT_FALSE(Evaluate(uGuid));
    m_xRecord.m_xSettings.m_xRange = Kovo_MetaValue::MakeLiteral(3.0f);
    // The range was put back first, so only the centre can cause this failure.
    m_xRecord.m_xSettings.m_xCentre = Kovo_MetaValue::MakeLiteral(0.0f);
    EXPECT_FALSE(Evaluate(uGuid));
    // Physical objects: none exist here.
    m_xRecord.m_xSettings.m_xCentre = Literal(Tolva_Any_Type(Tolva_Vector_3()));
    m_xRecord.m_xSettings.GetObjectType()->m_uObjectType = Kovo_ChooseNode_ScoreItem_ObjectType::kuPhysicalObjects;
    EXPECT_FALSE(Evaluate(uGuid));
    // An object-type item of another score type fails at once.
    m_xRecord.m_xSettings.SetObjectTypeItem(Kovo_ChooseNode_ScoreItem::Create(4));
    // Type 4 is the range item, which cannot say what kind of objects to gather, so the evaluation
    // gives up.
    EXPECT_FALSE(Evaluate(uGuid));
}

TEST_F(Kovo_ChooseNode_EvaluationTest, TiesAreDrawnFromTheEvaluatingBrainsGenerator)
{
    // The pick is shared by every brain running the tree; its draw is the
    // evaluating brain's (one step per tied pick), never the shared one's.
    AddScores({9, 9, 9, 9, 9, 9, 9, 9});
    // Copied by value, so that any step taken on the shared generator during the loop shows up in
    // the comparison at the end.
    Tolva_RandomGenerator const xShared = Tolva_Random::s_xSharedGenerator;
    std::set<unsigned int> xChosen;
    for (int i = 0; i < 40; ++i)
    {
        // The copy is stepped once and then compared with the real generator after the evaluation.
        // Both state words must match, so no step at all or a second one would fail.
        Tolva_RandomGenerator xExpected = m_xBrain.GetRandomGenerator();
        xExpected.Step();
        unsigned int uGuid = 0;
        ASSERT_TRUE(Evaluate(uGuid));
        xChosen.insert(uGuid);
        EXPECT_EQ(xExpected.m_uX, m_xBrain.GetRandomGenerator().m_uX);
        EXPECT_EQ(xExpected.m_uY, m_xBrain.GetRandomGenerator().m_uY);
    }
    // Eight nodes tie, and a draw that ignored the generator would keep returning the same one.
    // The brain's seed is fixed, so the number of different nodes repeats from run to run.
    EXPECT_GT(xChosen.size(), 4u);
    EXPECT_EQ(xShared.m_uX, Tolva_Random::s_xSharedGenerator.m_uX);
    EXPECT_EQ(xShared.m_uY, Tolva_Random::s_xSharedGenerator.m_uY);
}

// A rejected candidate's slot is refilled from the end, so the slot must be looked at again before
// moving on. The scores mix rejected and kept nodes to catch one that is skipped or scored twice.
TEST_F(Kovo_ChooseNode_EvaluationTest, RejectionsSwapInTheLastAndScoreEachOnce)
{
    // Negative and NaN scores reject; 0 keeps.
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    // Nodes 0, 2, 4 and 6 are rejected and 1, 3, 5 and 7 are kept with totals 0, 1, 0 and 2, so
    // node 7 wins.
    Kovo_ChooseNode_TestScoreItem* pxFirst = AddScores({-1, 0, fNaN, 1, -5, 0, fNaN, 2});
    // Scores 0 for everyone and so leaves the totals alone; it is there to note which candidates
    // got past the first item.
    Kovo_ChooseNode_TestScoreItem* pxSecond = AddScores({});
    unsigned int uGuid = 0;
    ASSERT_TRUE(Evaluate(uGuid));
    EXPECT_EQ(kuFirstGuid + 7, uGuid);
    // Swapping changes the order in which candidates are visited, so the order is ignored, while a
    // multiset still shows a guid that was scored twice.
    std::multiset<unsigned int> const xFirst(pxFirst->m_xScored.begin(), pxFirst->m_xScored.end());
    EXPECT_EQ(8u, xFirst.size());
    for (unsigned int u = 0; u < 8; ++u)
        EXPECT_EQ(1u, xFirst.count(kuFirstGuid + u)) << u;
    std::multiset<unsigned int> const xSecond(pxSecond->m_xScored.begin(), pxSecond->m_xScored.end());
    EXPECT_EQ((std::multiset<unsigned int>{kuFirstGuid + 1, kuFirstGuid + 3, kuFirstGuid + 5, kuFirstGuid + 7}), xSecond);

    // A negative weight turns every positive score into a rejection.
    pxFirst->m_afScores = {1, 0, 2, 1, 3, 0, 1, 2};
    // Rejection is judged after weighting. Nodes 1 and 5 score 0, and 0 times -1 is not below
    // zero, so they alone survive and tie.
    pxFirst->SetWeight(-1.0f);
    // Cleared so that the count of 2 below covers this evaluation alone.
    pxSecond->m_xScored.clear();
    ASSERT_TRUE(Evaluate(uGuid));
    EXPECT_TRUE(uGuid == kuFirstGuid + 1 || uGuid == kuFirstGuid + 5) << uGuid;
    EXPECT_EQ(2u, pxSecond->m_xScored.size());

    // Everything rejected: nothing is picked.
    pxFirst->SetWeight(1.0f);
    // The weight had to be put back to 1 first: under a weight of -1 these scores would turn into
    // 1 and keep every node.
    pxFirst->m_afScores.assign(8, -1.0f);
    EXPECT_FALSE(Evaluate(uGuid));
}

// The settings keep the candidate array from one evaluation to the next. That must save
// allocations without letting old totals leak through, and the array must still grow when more
// nodes turn up.
TEST_F(Kovo_ChooseNode_EvaluationTest, CandidateRoomIsKeptWhileScoresStartAfreshEachEvaluation)
{
    using Access = Kovo_ChooseNode_SettingsTestAccess;
    Kovo_ChooseNode_Settings const& rxSettings = m_xRecord.m_xSettings;
    Kovo_ChooseNode_TestScoreItem* pxItem = AddScores({0, 0, 0, 0, 0, 0, 0, 9});
    unsigned int uGuid = 0;
    ASSERT_TRUE(Evaluate(uGuid));
    EXPECT_EQ(kuFirstGuid + 7, uGuid);
    Kovo_ChooseNode_ObjectData const* const pxRoom = Access::GetCandidates(rxSettings);
    ASSERT_NE(pxRoom, nullptr);
    // Room is made for exactly the eight nodes gathered, with nothing spare.
    EXPECT_EQ(Access::GetCandidateCapacity(rxSettings), 8u);

    // The last evaluation's totals must not count: node 0 is now the best.
    pxItem->m_afScores = {1, 0, 0, 0, 0, 0, 0, 0};
    // Totals carried over would leave node 7 at 9, ahead of the 1 of node 0.
    ASSERT_TRUE(Evaluate(uGuid));
    EXPECT_EQ(kuFirstGuid, uGuid);
    EXPECT_EQ(Access::GetCandidates(rxSettings), pxRoom) << "the same room serves again";

    // More nodes than the room holds: it grows and every node is a candidate.
    auto* pxNode = new Tolva_ServerEntity_Node(Tolva_ServerEntity_Node::kusClassID, kuFirstGuid + 8);
    pxNode->SetPosition(Tolva_Vector_3(8.0f, 0.0f, 0.0f));
    pxNode->SetEntityActive(true);
    m_xNodes.emplace_back(pxNode);
    // The tree from SetUp does not hold the ninth node, so without this rebuild it could not be
    // found.
    Tolva_ServerEntity_Node::BuildKDTree();
    pxItem->m_afScores = {0, 0, 0, 0, 0, 0, 0, 0, 4};
    ASSERT_TRUE(Evaluate(uGuid));
    EXPECT_EQ(kuFirstGuid + 8, uGuid);
    // The growth is again exact, from 8 to 9. The array address noted earlier no longer counts
    // after this and is not compared again.
    EXPECT_EQ(Access::GetCandidateCapacity(rxSettings), 9u);
}

// Activates the action itself, so the result goes through the output variable and the finished and
// failed states, not only through the returned choice.
TEST_F(Kovo_ChooseNode_EvaluationTest, ActionWritesTheChoiceOrFails)
{
    AddScores({0, 0, 0, 3});
    EXPECT_EQ(Kovo_Behaviour::CANRUN_RUNNABLE, m_xNode.CanRun());
    EXPECT_TRUE(m_xNode.IsBaseOrDerivativeOf(100));
    ASSERT_TRUE(m_xNode.Activate());
    // The action is done within Activate, with no update needed to finish it.
    EXPECT_TRUE(m_xNode.IsFinished());
    EXPECT_FALSE(m_xNode.HasFailed());
    EXPECT_EQ(kuFirstGuid + 3, Output());
    Tolva_GuidAndUserData xValue;
    m_pxBoard->GetVariable(kuOutputVariable, xValue);
    // The write sets a guid together with its user data, and 53 must still be there beside the new
    // guid.
    EXPECT_EQ(53, xValue.m_iUserData);

    // An output of another kind refuses the write: the action fails though
    // there was a choice.
    Kovo_BehaviourParams_BTA_ChooseNode xOther;
    xOther.m_xSettings.m_xRange = Kovo_MetaValue::MakeLiteral(100.0f);
    // The variable exists but holds a float, so a node reference cannot be stored in it.
    m_pxBoard->AddVariable(0x0C41u, 1.0f);
    xOther.m_xSettings.m_xOutput = Kovo_MetaValue::MakeBlackboardVariable({kuBoard, 0x0C41u});
    Kovo_Behaviour_BTA_ChooseNode xNode(m_xBrain);
    xNode.HandleParams(&xOther);
    EXPECT_FALSE(xNode.Activate());
    EXPECT_TRUE(xNode.IsFinished());
    EXPECT_TRUE(xNode.HasFailed());

    // Nothing to choose: a failed finish.
    m_xRecord.m_xSettings.m_xRange = Kovo_MetaValue::MakeLiteral(-1.0f);
    // A negative range gathers nobody. The record is edited long after HandleParams and the node
    // still sees the new range.
    EXPECT_FALSE(m_xNode.Activate());
    // The same node succeeded above, so a new activation must replace the earlier outcome.
    EXPECT_TRUE(m_xNode.HasFailed());
}

// The condition keeps its choice between checks, and the context number passed to a check decides
// whether the choice is also written to the board.
TEST_F(Kovo_ChooseNode_EvaluationTest, ConditionWritesOnlyWhenTheContextAsks)
{
    Kovo_BehaviourParams_BTC_CanChooseNode xRecord;
    xRecord.m_xSettings.m_xRange = Kovo_MetaValue::MakeLiteral(100.0f);
    xRecord.m_xSettings.m_xOutput = Kovo_MetaValue::MakeBlackboardVariable({kuBoard, kuOutputVariable});
    auto* pxScores = new Kovo_ChooseNode_TestScoreItem();
    pxScores->m_afScores = {0, 0, 4};
    xRecord.m_xSettings.AddScoreItem(pxScores);
    Kovo_Behaviour_BTC_CanChooseNode xNode(m_xBrain);
    xNode.HandleParams(&xRecord);

    // Context 0 (CanRun) chooses without writing.
    EXPECT_EQ(Kovo_Behaviour::CANRUN_PASS, xNode.CanRun());
    EXPECT_EQ(kuFirstGuid + 2, xNode.GetLastChosenGuid());
    // The output still holds its starting guid, which shows that choosing alone wrote nothing.
    EXPECT_EQ(999u, Output());
    // Within the period a later check reuses the choice and writes it.
    std::size_t const uScored = pxScores->m_xScored.size();
    // No time passes since the first check, so the stored choice is still current. The unchanged
    // number of scored candidates proves that nothing was evaluated again.
    EXPECT_TRUE(xNode.DoCheckCondition(2));
    EXPECT_EQ(uScored, pxScores->m_xScored.size());
    EXPECT_EQ(kuFirstGuid + 2, Output());

    // Nothing to choose: false, and the last guid is none.
    Kovo_Behaviour_BTC_CanChooseNode xEmpty(m_xBrain);
    // The item is shared through the record, so this changes what the new node will see. The first
    // node would not do here, since it could answer from the choice it holds.
    pxScores->m_afScores.assign(8, -1.0f);
    xEmpty.HandleParams(&xRecord);
    EXPECT_FALSE(xEmpty.DoCheckCondition(1));
    // The guid 999 stands for no choice, the same value that the output variable starts with.
    EXPECT_EQ(999u, xEmpty.GetLastChosenGuid());
}

// Covers both expression items: the evaluation publishes each candidate on a global board, and the
// expressions read it from there.
TEST_F(Kovo_ChooseNode_EvaluationTest, ExpressionItemsSeeTheCandidateOnTheBoard)
{
    typedef Kovo_ChooseNode_ScoreItem_ExpressionBase Board;
    auto* pxBoard = new Tolva_Blackboard();
    // The items look for a board with this very identity, and the four variables added below must
    // have the kinds the items expect.
    pxBoard->SetIdentity(Board::kuBlackboardHash, "choose", nullptr);
    pxBoard->AddVariable(Board::kuCandidateVariable, Tolva_GuidAndUserData{999u, 53});
    pxBoard->AddVariable(Board::kuTotalScoreVariable, 0.0f);
    pxBoard->AddVariable(Board::kuPositionVariable, Tolva_Vector_3());
    pxBoard->AddVariable(Board::kuAssignedScoreVariable, 0.0f);
    ASSERT_TRUE(Kovo_BehaviourTree_System::AddGlobalBlackboard(pxBoard));
    // Makes a fresh expression node on each call. It is handed to the parent it is linked to, so
    // one result must not be linked twice.
    auto const Variable = [](unsigned int uHash) {
        return new Tolva_Any_Expression_BBDVar(Tolva_Blackboard_Var_Ref{Board::kuBlackboardHash, uHash});
    };
    auto const Equals = [](Tolva_Any_Expression_Node* pxLeft, Tolva_Any_Type const& rxRight) {
        auto* pxNode = new Tolva_Any_Expression_Equivalence();
        pxNode->LinkChild(pxLeft);
        pxNode->LinkChild(new Tolva_Any_Expression_Constant(rxRight));
        return pxNode;
    };
    // Without a working filter node 4 would win with its 9, so each of the next two results shows
    // that the filter dropped everyone else.
    AddScores({1, 2, 3, 4, 9, 5, 6, 7});
    unsigned int uGuid = 0;
    // A filter on the published candidate, then one on its position.
    auto* pxFilter = new Kovo_ChooseNode_ScoreItem_ConditionalExpression();
    pxFilter->m_xExpression.SetRoot(
        Equals(Variable(Board::kuCandidateVariable), Tolva_Any_Type(Tolva_GuidAndUserData{kuFirstGuid + 3, 53})));
    m_xRecord.m_xSettings.AddScoreItem(pxFilter);
    ASSERT_TRUE(Evaluate(uGuid));
    EXPECT_EQ(kuFirstGuid + 3, uGuid);
    // Gives the item already in the settings a new root, so the same filter now matches on
    // position: (5, 0, 0) is where node 5 stands.
    pxFilter->m_xExpression.SetRoot(Equals(Variable(Board::kuPositionVariable), Tolva_Any_Type(Tolva_Vector_3(5, 0, 0))));
    ASSERT_TRUE(Evaluate(uGuid));
    EXPECT_EQ(kuFirstGuid + 5, uGuid);

    // The assignment item scores what its expression left in the score
    // variable: here the total so far, which doubles every total.
    m_xRecord.m_xSettings.ClearScoreItems();
    // Has to be added before the assignment item, which reads the total reached so far. The other
    // way round, it would read 0 and add nothing.
    Kovo_ChooseNode_TestScoreItem* pxScores = AddScores({1, 2, 3, 4, 9, 5, 6, 7});
    auto* pxAssign = new Kovo_ChooseNode_ScoreItem_AssignmentExpression();
    auto* pxRoot = new Tolva_Any_Expression_Assign();
    // The first child linked is the target and the second is the value, so swapping these two
    // lines would assign to the total instead.
    pxRoot->LinkChild(Variable(Board::kuAssignedScoreVariable));
    pxRoot->LinkChild(Variable(Board::kuTotalScoreVariable));
    pxAssign->m_xExpression.SetRoot(pxRoot);
    m_xRecord.m_xSettings.AddScoreItem(pxAssign);
    ASSERT_TRUE(Evaluate(uGuid));
    // Node 4 goes from 9 to 18 and the next best from 7 to 14, so doubling leaves the order as it
    // was.
    EXPECT_EQ(kuFirstGuid + 4, uGuid);
    EXPECT_EQ(8u, pxScores->m_xScored.size());
    // A score variable of another kind rejects every candidate.
    pxBoard->GetVariable(Board::kuAssignedScoreVariable)->SetValue(Tolva_Any_Type(1));
    // The 1 now in the variable would pass as a score by its size; it is refused because it is an
    // integer.
    EXPECT_FALSE(Evaluate(uGuid));
}

// A brain whose own board holds its position (variable kuPositionVariable).
class Kovo_ChooseNode_PlacedBrain final : public Kovo_Brain
{
public:
    // Differs from the identity of the fixture's global board, so only the brain itself can answer
    // for this position.
    static constexpr unsigned int kuBrainBoard = 0xB0A4Eu;
    static constexpr unsigned int kuPositionVariable = 0x0C42u;

    explicit Kovo_ChooseNode_PlacedBrain(float fX) : Kovo_Brain(nullptr), m_xPosition(fX, 0.0f, 0.0f) {}
    // Answers for one exact pair of board and variable and refuses the rest without asking the
    // base class. It only reads a member set at construction.
    bool GetBlackboardVar(Tolva_Blackboard_Var_Ref const& rxRef, Tolva_Any_Type& rxValue) const override
    {
        if (rxRef.m_uBlackboardHash != kuBrainBoard || rxRef.m_uVariableHash != kuPositionVariable)
            return false;
        rxValue = m_xPosition;
        return true;
    }

private:
    Tolva_Vector_3 m_xPosition;
};

// One record serves four threads. Anything an evaluation resolves, such as the range item's
// position, must belong to that evaluation, or one brain would score from another's place.
TEST_F(Kovo_ChooseNode_EvaluationTest, ParallelBrainsSharingTheRecordEachScoreFromTheirOwnPlace)
{
    // Nearer is better, from the evaluating brain's own position: brain i
    // stands on node i and must choose it, however the brains interleave.
    Kovo_MetaValue const xHere =
        Kovo_MetaValue::MakeBlackboardVariable({Kovo_ChooseNode_PlacedBrain::kuBrainBoard, Kovo_ChooseNode_PlacedBrain::kuPositionVariable});
    auto* pxRange = new Kovo_ChooseNode_ScoreItem_Range();
    // In this mode nearer scores higher: a node on the brain's own spot gets 1 and one a metre
    // away gets 1 - 1/20 = 0.95, so a mixed-up position changes the winner.
    pxRange->m_uMode = 1;
    pxRange->m_xMinimum = Kovo_MetaValue::MakeLiteral(0.0f);
    pxRange->m_xMaximum = Kovo_MetaValue::MakeLiteral(20.0f);
    pxRange->m_xPosition = xHere;
    m_xRecord.m_xSettings.AddScoreItem(pxRange);
    m_xRecord.m_xSettings.m_xCentre = xHere;
    constexpr unsigned int kuBrains = 4;
    // One counter per thread, so no two threads write the same element. They are read only after
    // the joins.
    unsigned int auWrong[kuBrains] = {};
    std::vector<std::thread> xThreads;
    for (unsigned int uBrain = 0; uBrain < kuBrains; ++uBrain)
        xThreads.emplace_back([this, uBrain, &auWrong]() {
            // Brain and node belong to the thread; the record, the nodes and the search tree are
            // what the threads share.
            Kovo_ChooseNode_PlacedBrain xBrain(static_cast<float>(uBrain));
            Kovo_Behaviour_BTA_ChooseNode xNode(xBrain);
            xNode.HandleParams(&m_xRecord);
            for (int i = 0; i < 300; ++i)
            {
                Kovo_ChooseNode_Choice xChoice;
                // A failed evaluation counts as wrong just like another brain's node. The result
                // is counted here and checked later on the main thread.
                if (!Kovo_ChooseNode_Evaluate(xNode, m_xRecord.m_xSettings, xChoice) || xChoice.m_uGuid != kuFirstGuid + uBrain)
                    ++auWrong[uBrain];
            }
        });
    for (std::thread& rxThread : xThreads)
        rxThread.join();
    for (unsigned int uBrain = 0; uBrain < kuBrains; ++uBrain)
        EXPECT_EQ(0u, auWrong[uBrain]) << uBrain;
}

// A score item of one kind with its fields set, scored for a candidate at
// a position.
float ScoreAt(Kovo_ChooseNode_ScoreItem& rxItem, Kovo_Behaviour const& rxNode, Tolva_Vector_3 const& xAt,
              Tolva_Entity* pxEntity = nullptr)
{
    // Runs the item's whole cycle: resolve its values, score, release. Since the values are
    // resolved on each call, a test may change a field between two calls on the same item.
    EXPECT_TRUE(rxItem.PreScoreInitialise(rxNode));
    Kovo_ChooseNode_ObjectData xData;
    // Null by default, which only suits items that judge by position; the set and node type
    // filters are given an entity.
    xData.m_pxObject = pxEntity;
    xData.m_xPosition = xAt;
    float const fScore = rxItem.ScoreNode(rxNode, xData);
    rxItem.PostScoreShutdown();
    return fScore;
}

// Gives each range mode distances inside, on and outside its band, including bounds in the wrong
// order and a band of no width.
TEST(Kovo_ChooseNode_ScoreItems, RangeBandsAndGrades)
{
    Kovo_Brain xBrain(nullptr);
    Kovo_Behaviour_BTA_ChooseNode xNode(xBrain);
    struct Case
    {
        unsigned int m_uMode;
        float m_fMinimum, m_fMaximum, m_fDistance, m_fScore;
    };
    // Mode 0 gives 1 all over the band, bounds included. At 2.5 in a band of 0 to 10, mode 1 falls
    // from the near bound to 1 - 0.25 = 0.75, mode 2 rises to 0.25, and mode 3 peaks at the
    // middle, 5, giving 1 - 2.5/5 = 0.5. Outside the band each mode gives -1.
    Case const axCases[] = {
        {0, 5, 10, 5, 1},     {0, 5, 10, 10, 1},   {0, 5, 10, 4.9f, -1}, {0, 10, 5, 7, 1}, // given out of order
        {1, 0, 10, 2.5f, 0.75f}, {2, 0, 10, 2.5f, 0.25f}, {3, 0, 10, 2.5f, 0.5f}, {1, 0, 10, 11, -1},
        // A band of no width: 1 exactly at its bound, -1 anywhere else.
        {1, 4, 4, 4, 1},     {2, 4, 4, 3, -1},     {3, 4, 4, 0, -1},
    };
    for (Case const& rxCase : axCases)
    {
        Kovo_ChooseNode_ScoreItem_Range xRange;
        xRange.m_uMode = rxCase.m_uMode;
        xRange.m_xMinimum = Kovo_MetaValue::MakeLiteral(rxCase.m_fMinimum);
        xRange.m_xMaximum = Kovo_MetaValue::MakeLiteral(rxCase.m_fMaximum);
        xRange.m_xPosition = Literal(Tolva_Any_Type(Tolva_Vector_3()));
        // The reference position is the zero vector, so the z coordinate is the distance itself.
        EXPECT_FLOAT_EQ(rxCase.m_fScore, ScoreAt(xRange, xNode, Tolva_Vector_3(0, 0, rxCase.m_fDistance)))
            << rxCase.m_uMode << " " << rxCase.m_fMinimum << "-" << rxCase.m_fMaximum << " at " << rxCase.m_fDistance;
    }
    // Unresolved values fail the initialisation.
    Kovo_ChooseNode_ScoreItem_Range xUnset;
    EXPECT_FALSE(xUnset.PreScoreInitialise(xNode));
}

// Scores a candidate by the angle between the given direction and the line from the origin to it,
// with the angles in degrees.
TEST(Kovo_ChooseNode_ScoreItems, DirectionGradesByAngle)
{
    Kovo_Brain xBrain(nullptr);
    Kovo_Behaviour_BTA_ChooseNode xNode(xBrain);
    struct Case
    {
        float m_fIdeal, m_fMaximum;
        Tolva_Vector_3 m_xAt;
        float m_fScore;
    };
    // The grade is 1 less the deviation from the ideal angle over the spread. With ideal 0 and
    // spread 180, straight to the side is 1 - 90/180 = 0.5. With ideal 90 and spread 90, straight
    // ahead is 0, and straight behind, at 180, is past the maximum of 120 and rejected.
    Case const axCases[] = {
        {0, 180, {0, 0, 5}, 1},     {0, 180, {0, 0, -5}, 0},  {0, 180, {5, 0, 0}, 0.5f},
        // Ideal 90 of at most 120: the spread is the ideal, 90 degrees.
        {90, 120, {5, 0, 0}, 1},    {90, 120, {0, 0, 5}, 0},  {90, 120, {0, 0, -5}, -1},
        // No spread: only straight ahead, scored 1.
        {0, 0, {0, 0, 5}, 1},       {0, 0, {1, 0, 5}, -1},
        // At the origin: 0.
        {0, 180, {0, 0, 0}, 0},
    };
    for (Case const& rxCase : axCases)
    {
        Kovo_ChooseNode_ScoreItem_Direction xDirection;
        xDirection.m_xOrigin = Literal(Tolva_Any_Type(Tolva_Vector_3()));
        xDirection.m_xFrom = Literal(Tolva_Any_Type(Tolva_Vector_3()));
        // Only the difference between the two points counts, so the direction here is +z.
        xDirection.m_xTo = Literal(Tolva_Any_Type(Tolva_Vector_3(0, 0, 1)));
        xDirection.m_xIdealAngle = Kovo_MetaValue::MakeLiteral(rxCase.m_fIdeal);
        xDirection.m_xMaximumAngle = Kovo_MetaValue::MakeLiteral(rxCase.m_fMaximum);
        float const fScore = ScoreAt(xDirection, xNode, rxCase.m_xAt);
        // A candidate on the origin has no direction, and dividing by its zero length would give
        // NaN. An evaluation treats NaN as a rejection, while the wanted score is 0.
        EXPECT_FALSE(std::isnan(fScore));
        EXPECT_NEAR(rxCase.m_fScore, fScore, 1e-5f) << rxCase.m_fIdeal << "/" << rxCase.m_fMaximum << " at "
                                                     << rxCase.m_xAt.x << "," << rxCase.m_xAt.z;
    }
    // A direction of no length fails.
    Kovo_ChooseNode_ScoreItem_Direction xFlat;
    xFlat.m_xOrigin = xFlat.m_xFrom = xFlat.m_xTo = Literal(Tolva_Any_Type(Tolva_Vector_3()));
    xFlat.m_xIdealAngle = Kovo_MetaValue::MakeLiteral(0.0f);
    EXPECT_FALSE(xFlat.PreScoreInitialise(xNode));
}

// These items answer 1 to keep and -1 to drop, with no grades between, so each is shown a case for
// both sides where it has one.
TEST(Kovo_ChooseNode_ScoreItems, FiltersKeepAndDrop)
{
    Kovo_Brain xBrain(nullptr);
    Kovo_Behaviour_BTA_ChooseNode xNode(xBrain);
    // Made directly, without the fixture, and not put into a search tree: the filters look only at
    // its guid and class.
    Tolva_ServerEntity_Node xPlain(Tolva_ServerEntity_Node::kusClassID, 7100u);
    Tolva_Vector_3 const xAt;

    // Random rejection: probability 1 drops all, 0 keeps (a zero draw aside).
    xBrain.GetRandomGenerator().Seed(5u, 6u);
    Kovo_ChooseNode_ScoreItem_RandomRejection xRandom;
    xRandom.m_xProbability = Kovo_MetaValue::MakeLiteral(1.0f);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(-1.0f, ScoreAt(xRandom, xNode, xAt));
    // The same item can be reused because ScoreAt resolves the probability again on each call.
    xRandom.m_xProbability = Kovo_MetaValue::MakeLiteral(0.0f);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(1.0f, ScoreAt(xRandom, xNode, xAt));

    // Set: not in an empty list keeps everything; in a one-member set keeps
    // the member only.
    Kovo_ChooseNode_ScoreItem_Set xSet;
    xSet.m_bInSet = false;
    xSet.m_bUseSingle = false;
    // Asking for objects outside the set makes an empty list let everyone through.
    xSet.m_xList = Literal(Tolva_Any_Type(Tolva_Any_Type_Array()));
    EXPECT_EQ(1.0f, ScoreAt(xSet, xNode, xAt, &xPlain));
    xSet.m_bInSet = true;
    xSet.m_bUseSingle = true;
    xSet.m_xSingle = Literal(Tolva_Any_Type(Tolva_GuidAndUserData{7100u, 53}));
    EXPECT_EQ(1.0f, ScoreAt(xSet, xNode, xAt, &xPlain));
    // Only the guid differs from the member above, and that is enough to drop the node.
    xSet.m_xSingle = Literal(Tolva_Any_Type(Tolva_GuidAndUserData{7101u, 53}));
    EXPECT_EQ(-1.0f, ScoreAt(xSet, xNode, xAt, &xPlain));

    // Node type: the class, or with exclude only the node kinds it weighs.
    Kovo_ChooseNode_ScoreItem_NodeType xType;
    xType.m_uClassID = Tolva_ServerEntity_Node::kusClassID;
    EXPECT_EQ(1.0f, ScoreAt(xType, xNode, xAt, &xPlain));
    xType.m_uClassID = 56;
    EXPECT_EQ(-1.0f, ScoreAt(xType, xNode, xAt, &xPlain));
    xType.m_bExclude = true;
    xType.m_uClassID = 999;
    // Exclude is not the plain opposite of the class test. The node is not of class 999, yet it is
    // dropped, because it is not among the kinds that exclude considers.
    EXPECT_EQ(-1.0f, ScoreAt(xType, xNode, xAt, &xPlain));

    // The expression items need the choose-node board.
    Kovo_ChooseNode_ScoreItem_ConditionalExpression xExpression;
    // No such board has been registered in this test, so the item refuses before any candidate is
    // scored.
    EXPECT_FALSE(xExpression.PreScoreInitialise(xNode));
}

// ---------------------------------------------------------------------------
// Records.

std::unique_ptr<Kovo_BehaviourParams> ReadBack(unsigned int uType, Tolva_Chunk_Memory_Stream const& rxOut, bool& rbOk)
{
    std::unique_ptr<Kovo_BehaviourParams> xRecord(Kovo_BehaviourParams::Create(uType, uType));
    // The stream ends where writing stopped, so a reader that expects more than was written runs
    // out of bytes.
    Tolva_Chunk_Memory_Stream xIn(rxOut.GetBuffer(), rxOut.GetPosition());
    // The first operand guards the second: a type that cannot be created gives false and is not
    // dereferenced. The record is returned even after a failed read, so callers must check the
    // flag before using it.
    rbOk = xRecord && xRecord->ReadFromChunkStream(xIn);
    return xRecord;
}

// Writes only what the layouts under test have in common: the version, a zero word and the base
// record. The caller appends the rest in the form of that version.
void WriteActionStart(Tolva_Chunk_Stream& rxOut, unsigned int uVersion)
{
    rxOut << uVersion << 0u;
    Kovo_BehaviourParams_BT_Base(109, 109).WriteToChunkStream(rxOut);
}

class Kovo_ChooseNode_RecordTest : public testing::Test
{
protected:
    // The records and items are made by type number, so their creators must be registered before
    // any of these tests asks for one.
    void SetUp() override { Kovo_BehaviourParams_BTA_ChooseNode::RegisterCreators(); }
};

// Writes a full record, reads it and writes it again. Equal bytes show that nothing stored was
// lost or changed, without the test having to know the layout.
TEST_F(Kovo_ChooseNode_RecordTest, EveryItemKindWritesTheSameBytesBack)
{
    for (unsigned int uType : {109u, 919u})
    {
        std::unique_ptr<Kovo_BehaviourParams> xRecord(Kovo_BehaviourParams::Create(uType, uType));
        ASSERT_NE(nullptr, xRecord);
        // The two record classes share no accessor for their settings, so the type number decides
        // the cast. It is unchecked and holds only for the two types in the loop.
        Kovo_ChooseNode_Settings& rxSettings =
            uType == 109 ? static_cast<Kovo_BehaviourParams_BTA_ChooseNode&>(*xRecord).m_xSettings
                         : static_cast<Kovo_BehaviourParams_BTC_CanChooseNode&>(*xRecord).m_xSettings;
        for (unsigned int uItem = 0; uItem <= 11; ++uItem)
        {
            Kovo_ChooseNode_ScoreItem* pxItem = Kovo_ChooseNode_ScoreItem::Create(uItem);
            ASSERT_NE(nullptr, pxItem) << uItem;
            // Each weight is different, item 11 getting 11.5, so items that came back in another
            // order would show.
            pxItem->SetWeight(0.5f + static_cast<float>(uItem));
            rxSettings.AddScoreItem(pxItem);
        }
        // The pick here and the range below differ from what a new record holds, so a value that
        // was not read back cannot pass as a default.
        rxSettings.SetPickItem(Kovo_ChooseNode_PickItem::Create(Kovo_ChooseNode_PickItem::TYPE_TOP_X_SCORE_PERCENT));
        rxSettings.m_xRange = Kovo_MetaValue::MakeLiteral(12.0f);
        Tolva_Chunk_Memory_Stream xOut(256u);
        xRecord->WriteToChunkStream(xOut);
        bool bOk = false;
        std::unique_ptr<Kovo_BehaviourParams> xBack = ReadBack(uType, xOut, bOk);
        ASSERT_TRUE(bOk) << uType;
        Tolva_Chunk_Memory_Stream xAgain(256u);
        xBack->WriteToChunkStream(xAgain);
        // The lengths must agree before memcmp, which reads that many bytes from both buffers.
        ASSERT_EQ(xOut.GetPosition(), xAgain.GetPosition()) << uType;
        EXPECT_EQ(0, std::memcmp(xOut.GetBuffer(), xAgain.GetBuffer(), xOut.GetPosition())) << uType;
        Kovo_ChooseNode_Settings const& rxBack =
            uType == 109 ? static_cast<Kovo_BehaviourParams_BTA_ChooseNode&>(*xBack).m_xSettings
                         : static_cast<Kovo_BehaviourParams_BTC_CanChooseNode&>(*xBack).m_xSettings;
        EXPECT_EQ(12u, rxBack.GetScoreItems().size());
        EXPECT_EQ(Kovo_ChooseNode_PickItem::TYPE_TOP_X_SCORE_PERCENT, rxBack.GetPickItem()->GetType());
        EXPECT_FLOAT_EQ(11.5f, rxBack.GetScoreItems()[11]->GetWeight());
    }
    // The condition checks once per frame.
    Kovo_BehaviourParams_BTC_CanChooseNode xCondition;
    // A period of 0 leaves no time during which a later frame could reuse the choice.
    EXPECT_EQ(0.0f, *xCondition.GetCheckPeriod().GetValue().GetValuePointer<float>());
}

// Streams in old layouts are put together by hand, and the fields they lack must take the values
// those versions imply.
TEST_F(Kovo_ChooseNode_RecordTest, OlderVersionsTakeTheirDefaults)
{
    // Version 1: range 5000, zero centre, the best pick, the output bound to
    // the two old words.
    {
        Tolva_Chunk_Memory_Stream xOut(64u);
        WriteActionStart(xOut, 1);
        // One score item of type 4; its own record has to follow directly.
        xOut << 1u << 4u;
        Kovo_ChooseNode_ScoreItem_Range().WriteToChunkStream(xOut);
        // The board hash comes first and the variable hash second, and the reader turns the pair
        // into an output reference.
        xOut << 0xAAu << 0xBBu;
        bool bOk = false;
        std::unique_ptr<Kovo_BehaviourParams> xRecord = ReadBack(109, xOut, bOk);
        ASSERT_TRUE(bOk);
        auto const& rxSettings = static_cast<Kovo_BehaviourParams_BTA_ChooseNode&>(*xRecord).m_xSettings;
        // Not the 50 a new record starts with: a version 1 record gets its own default range.
        EXPECT_EQ(5000.0f, *rxSettings.m_xRange.GetValue().GetValuePointer<float>());
        EXPECT_EQ(Kovo_ChooseNode_PickItem::TYPE_BEST, rxSettings.GetPickItem()->GetType());
        ASSERT_EQ(1u, rxSettings.GetScoreItems().size());
        EXPECT_EQ(4u, rxSettings.GetScoreItems()[0]->GetType());
        Tolva_Blackboard_Var_Ref const* pxRef = rxSettings.m_xOutput.GetValue().GetValuePointer<Tolva_Blackboard_Var_Ref>();
        ASSERT_NE(nullptr, pxRef);
        EXPECT_EQ(0xAAu, pxRef->m_uBlackboardHash);
        EXPECT_EQ(0xBBu, pxRef->m_uVariableHash);
    }
    // Present false: the constructed settings stay.
    {
        Tolva_Chunk_Memory_Stream xOut(64u);
        // From this layout a flag stands before the settings. When it is false nothing follows,
        // and the record keeps what its constructor set.
        WriteActionStart(xOut, 5);
        xOut << false;
        bool bOk = false;
        std::unique_ptr<Kovo_BehaviourParams> xRecord = ReadBack(109, xOut, bOk);
        ASSERT_TRUE(bOk);
        auto const& rxSettings = static_cast<Kovo_BehaviourParams_BTA_ChooseNode&>(*xRecord).m_xSettings;
        EXPECT_EQ(50.0f, *rxSettings.m_xRange.GetValue().GetValuePointer<float>());
        EXPECT_TRUE(rxSettings.GetScoreItems().empty());
        EXPECT_EQ(Kovo_ChooseNode_PickItem::TYPE_BEST, rxSettings.GetPickItem()->GetType());
    }
}

TEST_F(Kovo_ChooseNode_RecordTest, DamagedRecordsAreRefused)
{
    struct Case
    {
        char const* m_szWhat;
        unsigned int m_uCount;
        unsigned int m_uItemType;
    };
    // The first row promises 100000 items with only a few words behind it. In the second, 12 is
    // one past the last known item type, 11.
    Case const axCases[] = {{"count past the bytes", 100000u, 4u}, {"unknown item", 1u, 12u}};
    for (Case const& rxCase : axCases)
    {
        Tolva_Chunk_Memory_Stream xOut(64u);
        WriteActionStart(xOut, 1);
        xOut << rxCase.m_uCount << rxCase.m_uItemType << 0u << 0u << 0u << 0u;
        // Starts as true, so the check below passes only if the read really reported a failure.
        bool bOk = true;
        ReadBack(109, xOut, bOk);
        EXPECT_FALSE(bOk) << rxCase.m_szWhat;
    }
    // Cut anywhere inside a full record: refused, never overread.
    Kovo_BehaviourParams_BTA_ChooseNode xFull;
    xFull.m_xSettings.AddScoreItem(Kovo_ChooseNode_ScoreItem::Create(5));
    Tolva_Chunk_Memory_Stream xOut(256u);
    xFull.WriteToChunkStream(xOut);
    // Steps of 3 make the cuts fall inside words as well as between them, starting from an empty
    // stream. The full length is left out, since that read should succeed.
    for (unsigned int uCut = 0; uCut < xOut.GetPosition(); uCut += 3)
    {
        // A new record for each cut, so nothing left by one broken read can affect the next.
        Kovo_BehaviourParams_BTA_ChooseNode xRead;
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), uCut);
        EXPECT_FALSE(xRead.ReadFromChunkStream(xIn)) << uCut;
    }
}

// The node's own record once held score items and two words that are no longer kept. The reader
// must still step over them, or whatever follows in a stream would be read from the wrong place.
TEST_F(Kovo_ChooseNode_RecordTest, NodeRecordsReadOldVersions)
{
    Kovo_Brain xBrain(nullptr);
    Kovo_Behaviour_BTA_ChooseNode xNode(xBrain);
    Tolva_Chunk_Memory_Stream xOut(64u);
    xNode.WriteToChunkStream(xOut);
    // Version 1 carried score items and two words after the base record.
    Tolva_Chunk_Memory_Stream xOld(64u);
    xOld << 1u;
    Tolva_Chunk_Memory_Stream xBase(64u);
    {
        // The base record of the written one, after its version word.
        unsigned char const* pucBytes = static_cast<unsigned char const*>(xOut.GetBuffer());
        // Starts at 4 to leave out the written version word, which the 1 above replaces, and
        // copies the rest byte by byte.
        for (unsigned int u = 4; u < xOut.GetPosition(); ++u)
            xOld << pucBytes[u];
    }
    // A count of one, then type 7, the random rejection item whose record is written next.
    xOld << 1u << 7u;
    Kovo_ChooseNode_ScoreItem_RandomRejection().WriteToChunkStream(xOld);
    xOld << 0x11u << 0x22u;
    Kovo_Behaviour_BTA_ChooseNode xRead(xBrain);
    Tolva_Chunk_Memory_Stream xIn(xOld.GetBuffer(), xOld.GetPosition());
    ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
    // The read must end exactly at the last byte, which shows that the item and both trailing
    // words were consumed.
    EXPECT_EQ(xOld.GetPosition(), xIn.GetPosition());
    // Cut short: refused.
    Tolva_Chunk_Memory_Stream xCut(xOld.GetBuffer(), xOld.GetPosition() - 4);
    // Four bytes fewer removes just the last word, so even data the node does not keep has to be
    // present.
    EXPECT_FALSE(xRead.ReadFromChunkStream(xCut));
}

} // namespace kovo_choosenode_test
