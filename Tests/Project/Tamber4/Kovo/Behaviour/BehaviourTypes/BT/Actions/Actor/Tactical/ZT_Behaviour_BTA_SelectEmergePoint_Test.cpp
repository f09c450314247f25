/*
 * Drives a node that picks one of a cover point's emerge points, and checks the position,
 * orientation and two animations it writes to blackboard variables. The fixture hands the node a
 * record once; the tests then change that record or the cover point and activate the node again,
 * so each run reads its inputs afresh. Random choices are foretold by drawing from a copy of the
 * brain's generator before the run. The node also remembers between activations that a threat was
 * lost, which makes the order of runs inside one test matter.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Tactical/ZT_Behaviour_BTA_SelectEmergePoint.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_TacticalPositions.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Tactical/ZT_CoverAnimations.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Tactical/ZT_TacticalTestBrain.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Coverpoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace zt_tactical_test
{
namespace emerge_test
{
using Node = ZT_Behaviour_BTA_SelectEmergePoint;
constexpr unsigned int kuCover = 8311;
// Blackboard variables for the node's four outputs. Variable 77, used further down as a threat
// that cannot be read, must stay outside this range.
enum : unsigned int
{
    VAR_POSITION = 50,
    VAR_ORIENTATION,
    VAR_POP_OUT,
    VAR_POP_IN,
};

// A cover point at the origin facing +z (right axis +x); an emerge point at
// x = -1 lies to its right, at x = +1 to its left.
class SelectEmergePointTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_xCover.SetOrientation(Tolva_Quat());
        // Inputs are literals and outputs are variables, so that a test can read back what the
        // node wrote.
        m_xRecord.m_xCoverPoint = Literal(Tolva_Any_Type(Tolva_Guid_Wrapper{kuCover}));
        m_xRecord.m_xThreatPosition = Literal(Tolva_Any_Type(Tolva_Vector_3(0.0f, 0.0f, 20.0f)));
        m_xRecord.m_xEmergePosition = m_xBrain.Variable(VAR_POSITION, Tolva_Any_Type(Tolva_Vector_3()));
        m_xRecord.m_xEmergeOrientation = m_xBrain.Variable(VAR_ORIENTATION, Tolva_Any_Type(Tolva_Quat()));
        m_xRecord.m_xPopOutAnim = m_xBrain.Variable(VAR_POP_OUT, Tolva_Any_Type(Tolva_Hash_ID_Wrapper{}));
        m_xRecord.m_xPopInAnim = m_xBrain.Variable(VAR_POP_IN, Tolva_Any_Type(Tolva_Hash_ID_Wrapper{}));
        // The node gets the record's address once. Tests later replace fields of m_xRecord and
        // expect the next activation to see them.
        m_xNode.HandleParams(&m_xRecord);
    }
    // Emerge points along x, with their clear ranges when given.
    void Points(std::vector<float> const& afX, std::vector<unsigned char> const& aucRanges = {}, bool bLow = false)
    {
        m_xCover.ClearCoverData();
        m_xCover.SetFlags(bLow ? Tolva_ServerNode_Coverpoint::kuFlagLowCover : 0u);
        // Every point shares one set of angles, a turn of 0.5 radians about y, which the first
        // test expects back as a quaternion.
        std::vector<Tolva_Vector_3> axPositions, axAngles(afX.size(), Tolva_Vector_3(0.0f, 0.5f, 0.0f));
        for (float fX : afX)
            axPositions.push_back({fX, 0.0f, 0.0f});
        ASSERT_TRUE(m_xCover.SetEmergePoints(axPositions.data(), axAngles.data(), static_cast<unsigned int>(afX.size())));
        if (aucRanges.empty())
            return;
        // Two bytes go in for each point, a zero and then its range: {50, 5, 50} becomes 0, 50, 0,
        // 5, 0, 50. The points must be set before this data, which is laid out by their number.
        std::vector<unsigned char> aucCells;
        for (unsigned char ucRange : aucRanges)
            aucCells.insert(aucCells.end(), {0, ucRange});
        ASSERT_TRUE(m_xCover.SetCoverData(1, 1, aucCells.data(), static_cast<unsigned int>(aucCells.size())));
    }
    // Activates once and returns whether the node succeeded. The node has to finish inside
    // Activate, as no Update follows.
    bool Run()
    {
        m_uWritesBefore = m_xBrain.m_uWrites;
        m_xNode.Activate();
        EXPECT_TRUE(m_xNode.IsFinished());
        return !m_xNode.HasFailed();
    }
    // The emerge point the last run chose, by its written x.
    int Chosen() const { return static_cast<int>(std::lround(m_xBrain.Get<Tolva_Vector_3>(VAR_POSITION).x)) + 1; }
    // The index a draw of the brain's generator picks among the eligible.
    unsigned int Predict(std::vector<unsigned int> const& auEligible)
    {
        // Drawing from a copy leaves the brain's own sequence where it was, so the node's next
        // draw gives the same index. Call this before Run, which moves the real generator on.
        Tolva_RandomGenerator xCopy = m_xBrain.GetRandomGenerator();
        return auEligible[xCopy.GetIntBelow(static_cast<unsigned int>(auEligible.size()))];
    }

    Tolva_ServerNode_Coverpoint m_xCover{Tolva_ServerNode_Coverpoint::kusClassID, kuCover};
    Brain m_xBrain;
    ZT_BehaviourParams_BTA_SelectEmergePoint m_xRecord;
    // The node is built on m_xBrain, so it has to be declared after it; it is then also destroyed
    // first.
    Node m_xNode{m_xBrain};
    unsigned int m_uWritesBefore = 0;
};

TEST_F(SelectEmergePointTest, TheSideAndCoverHeightPickTheAnimations)
{
    struct Case
    {
        float fX;
        bool bLow, bSucceeds;
        unsigned int uPopOut, uPopIn;
    };
    // Low cover has an animation for all three sides. High cover has none for a point straight
    // behind, so the last case fails.
    Case const kaxCases[] = {
        {-1.0f, true, true, uZT_COVER_LOW_POPOUT_RIGHT, uZT_COVER_LOW_POPIN_RIGHT},
        {1.0f, true, true, uZT_COVER_LOW_POPOUT_LEFT, uZT_COVER_LOW_POPIN_LEFT},
        {0.0f, true, true, uZT_COVER_LOW_POPOUT_BEHIND, uZT_COVER_LOW_POPIN_BEHIND},
        {-1.0f, false, true, uZT_COVER_HIGH_POPOUT_RIGHT, uZT_COVER_HIGH_POPIN_RIGHT},
        {1.0f, false, true, uZT_COVER_HIGH_POPOUT_LEFT, uZT_COVER_HIGH_POPIN_LEFT},
        {0.0f, false, false, 0, 0},
    };
    std::set<unsigned int> xDistinct;
    for (Case const& rxCase : kaxCases)
    {
        // Gives each case its own trace number: x = -1 in low cover shows as -9, in high cover as
        // -10.
        SCOPED_TRACE(rxCase.fX * 10 + rxCase.bLow);
        Points({rxCase.fX}, {}, rxCase.bLow);
        // Clears the previous case's pop-out animation. Without this the failing last case would
        // still show the high left one instead of 0.
        m_xBrain.Variable(VAR_POP_OUT, Tolva_Any_Type(Tolva_Hash_ID_Wrapper{}));
        EXPECT_EQ(Run(), rxCase.bSucceeds);
        EXPECT_EQ(m_xBrain.Get<Tolva_Vector_3>(VAR_POSITION), Tolva_Vector_3(rxCase.fX, 0.0f, 0.0f)) << "written even so";
        Tolva_Quat const xTurn = m_xBrain.Get<Tolva_Quat>(VAR_ORIENTATION);
        // A turn of 0.5 about y has the half angle 0.25, hence y = sin 0.25 and w = cos 0.25.
        EXPECT_NEAR(xTurn.y, std::sin(0.25f), 1e-6f);
        EXPECT_NEAR(xTurn.w, std::cos(0.25f), 1e-6f);
        Tolva_Hash_ID_Wrapper const xOut = m_xBrain.Get<Tolva_Hash_ID_Wrapper>(VAR_POP_OUT);
        EXPECT_EQ(xOut.m_uHash, rxCase.uPopOut);
        if (rxCase.bSucceeds)
        {
            EXPECT_EQ(xOut.m_uKind, kuZT_CoverAnimKind);
            EXPECT_EQ(m_xBrain.Get<Tolva_Hash_ID_Wrapper>(VAR_POP_IN).m_uHash, rxCase.uPopIn);
            xDistinct.insert({rxCase.uPopOut, rxCase.uPopIn});
        }
    }
    // Five succeeding cases with two animations each make 10; two equal hashes would shrink the
    // set.
    EXPECT_EQ(xDistinct.size(), 10u);
}

TEST_F(SelectEmergePointTest, MissingCoverNoEmergePointsOrABadThreatFail)
{
    m_xCover.SetFlags(0);
    EXPECT_FALSE(Run()) << "no emerge points";
    // SetUp also filled variables, yet the count is still 0, so it shows the node's own writes
    // only.
    EXPECT_EQ(m_xBrain.m_uWrites, 0u);
    // From here on the cover point has a usable emerge point, so the next failures come from the
    // cover guid and from the threat alone.
    Points({-1.0f});
    m_xRecord.m_xCoverPoint = Literal(Tolva_Any_Type(Tolva_Guid_Wrapper{8398}));
    EXPECT_FALSE(Run()) << "no such cover point";
    m_xRecord.m_xCoverPoint = Literal(Tolva_Any_Type(Tolva_Guid_Wrapper{kuCover}));
    m_xRecord.m_xThreatPosition = Literal(Tolva_Any_Type(1.0f));
    EXPECT_FALSE(Run()) << "a threat that is no position";
    EXPECT_FALSE(m_xNode.IsThreatKnown());
    // These failures come before anything is written, unlike the missing animation above, where
    // position and orientation are written all the same.
    EXPECT_EQ(m_xBrain.m_uWrites, 0u);
}

// Point ranges towards a threat 20 m off: a point qualifies when its range
// passes the distance; none qualifying leaves all; 256 m or more never
// qualifies by range; once a threat failed every point qualifies.
TEST_F(SelectEmergePointTest, ClearRangesDecideWhichEmergePointsAreEligible)
{
    struct Case
    {
        char const* szName;
        std::vector<unsigned char> aucRanges;
        float fThreatZ;
        std::vector<unsigned int> auEligible;
    };
    // With the threat at 20 m, range 50 passes and 5 does not, leaving points 0 and 2. Range 20 is
    // not enough and 21 is. A byte ends at 255, so none can pass 256 m and all three stay.
    Case const kaxCases[] = {
        {"ranges past the threat", {50, 5, 50}, 20.0f, {0, 2}},
        {"range equal to the distance's metres", {20, 21, 20}, 20.0f, {1}},
        {"none past it", {5, 5, 5}, 20.0f, {0, 1, 2}},
        {"256 m off", {255, 255, 255}, 256.0f, {0, 1, 2}},
    };
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // Low cover is needed because the middle point at x = 0 has no animation in high cover.
        Points({-1.0f, 0.0f, 1.0f}, rxCase.aucRanges, true);
        m_xRecord.m_xThreatPosition = Literal(Tolva_Any_Type(Tolva_Vector_3(0.0f, -1.0f, rxCase.fThreatZ)));
        std::set<int> xChosen;
        // Repeated draws let each eligible point come up; the size check after the loop fails if
        // one of them was never chosen.
        for (int i = 0; i < 24; ++i)
        {
            unsigned int const uWant = Predict(rxCase.auEligible);
            Run();
            EXPECT_EQ(Chosen(), static_cast<int>(uWant));
            xChosen.insert(Chosen());
        }
        EXPECT_EQ(xChosen.size(), rxCase.auEligible.size());
    }
    // By range only point 1 would qualify at 20 m, so a choice among all three below proves the
    // ranges are no longer used.
    Points({-1.0f, 0.0f, 1.0f}, {5, 50, 5}, true);
    m_xRecord.m_xThreatPosition = Kovo_MetaValue::MakeBlackboardVariable(Brain::Ref(77));
    // One failed read is enough: the node remembers it although the threat is readable again in
    // the runs that follow.
    EXPECT_FALSE(Run());
    m_xRecord.m_xThreatPosition = Literal(Tolva_Any_Type(Tolva_Vector_3(0.0f, -1.0f, 20.0f)));
    for (int i = 0; i < 8; ++i)
    {
        unsigned int const uWant = Predict({0, 1, 2});
        EXPECT_TRUE(Run());
        EXPECT_EQ(Chosen(), static_cast<int>(uWant)) << "after a lost threat every point qualifies";
    }
}

TEST(ZT_Behaviour_BTA_SelectEmergePointMath, EulerAnglesBecomeQuaternions)
{
    float const fHalf = std::sqrt(0.5f);
    struct Case
    {
        Tolva_Vector_3 xAngles;
        Tolva_Quat xWant;
    };
    // The last case fixes the order of the turns: x is applied first and then y, which gives z =
    // -0.5. The other order would give +0.5. The components are compared directly, so a quaternion
    // with all signs flipped fails too.
    Case const kaxCases[] = {
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}},
        {{1.5707964f, 0.0f, 0.0f}, {fHalf, 0.0f, 0.0f, fHalf}},
        {{0.0f, 1.5707964f, 0.0f}, {0.0f, fHalf, 0.0f, fHalf}},
        {{0.0f, 0.0f, 1.5707964f}, {0.0f, 0.0f, fHalf, fHalf}},
        {{1.5707964f, 1.5707964f, 0.0f}, {0.5f, 0.5f, -0.5f, 0.5f}},
    };
    for (Case const& rxCase : kaxCases)
    {
        Tolva_Quat const xGot = Node::EulerToQuat(rxCase.xAngles);
        EXPECT_NEAR(xGot.x, rxCase.xWant.x, 1e-6f);
        EXPECT_NEAR(xGot.y, rxCase.xWant.y, 1e-6f);
        EXPECT_NEAR(xGot.z, rxCase.xWant.z, 1e-6f);
        EXPECT_NEAR(xGot.w, rxCase.xWant.w, 1e-6f);
    }
}
} // namespace emerge_test
} // namespace zt_tactical_test
