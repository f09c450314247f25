/*
 * Runs two behaviour nodes that write the point a given distance behind an oriented scene node to
 * a blackboard variable, and checks result, write and position. Each run fills a parameter record,
 * hands it to the behaviour, activates it once and expects it to finish at once. The fixture's
 * brain counts writes, so a test can tell a success that wrote from one that left the output
 * alone. One test uses a new behaviour per case, the other drives a single instance through an
 * ordered series of runs.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Tactical/ZT_Behaviour_BTA_PositionBehindNode.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_TacticalPositions.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Tactical/ZT_TacticalTestBrain.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_OrientedNode.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zt_tactical_test
{
namespace behind_test
{
constexpr unsigned int kuNode = 8310;
constexpr unsigned int kuOut = 40;

// A node at (1, 2, 3) turned a quarter about the vertical, so that it faces
// +x: 2 m behind it is (-1, 2, 3).
class PositionBehindNodeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_xNode.SetPosition({1.0f, 2.0f, 3.0f});
        float const fHalf = std::sqrt(0.5f);
        m_xNode.SetOrientation(Tolva_Quat(0.0f, fHalf, 0.0f, fHalf));
        // Starts the output far from the expected (-1, 2, 3), so a run that writes nothing cannot
        // pass ExpectBehind.
        m_xBrain.Variable(kuOut, Tolva_Any_Type(Tolva_Vector_3(9.0f, 9.0f, 9.0f)));
    }
    // Returns whether the behaviour succeeded; finishing is expected even on failure. Call it
    // before Wrote, which compares against the count taken here.
    template <class NODE>
    bool Run(NODE& rxNode, Kovo_MetaValue const& rxGuid, Kovo_MetaValue const& rxDistance, unsigned int uOut = kuOut)
    {
        // The two behaviours take different record types with the same three fields, so the type
        // id picks the record and the filling code is shared.
        typename std::conditional<NODE::kuTypeID == 1013, ZT_BehaviourParams_BTA_FindPositionBehindNode,
                                  ZT_BehaviourParams_BTA_CalculateSearchForPlayerPosition>::type xRecord;
        xRecord.m_xNode = rxGuid;
        xRecord.m_xDistance = rxDistance;
        xRecord.m_xOutput = Brain::Ref(uOut);
        m_uWritesBefore = m_xBrain.m_uWrites;
        rxNode.HandleParams(&xRecord);
        rxNode.Activate();
        EXPECT_TRUE(rxNode.IsFinished());
        return !rxNode.HasFailed();
    }
    bool Wrote() const { return m_xBrain.m_uWrites > m_uWritesBefore; }
    void ExpectBehind() const
    {
        Tolva_Vector_3 const xGot = m_xBrain.Get<Tolva_Vector_3>(kuOut);
        EXPECT_NEAR(xGot.x, -1.0f, 1e-2f);
        EXPECT_NEAR(xGot.y, 2.0f, 1e-2f);
        EXPECT_NEAR(xGot.z, 3.0f, 1e-2f);
    }

    // The behaviours receive only the guid kuNode, not this object.
    Tolva_ServerNode_OrientedNode m_xNode{Tolva_ServerNode_OrientedNode::kusClassID, kuNode};
    Brain m_xBrain;
    unsigned int m_uWritesBefore = 0;
};

Kovo_MetaValue Guid(unsigned int uGuid) { return Literal(Tolva_Any_Type(Tolva_Guid_Wrapper{uGuid})); }
Kovo_MetaValue Distance(float fMetres) { return Literal(Tolva_Any_Type(fMetres)); }

TEST_F(PositionBehindNodeTest, FindWritesThePositionBehindAndRejectsBadInputs)
{
    struct Case
    {
        char const* szName;
        Kovo_MetaValue xGuid, xDistance;
        unsigned int uOut;
        bool bSucceeds, bWrites;
    };
    // An unknown guid still succeeds but writes nothing, whereas a wrongly typed input or an
    // undeclared output, 41, fails.
    Case const kaxCases[] = {
        {"behind the node", Guid(kuNode), Distance(2.0f), kuOut, true, true},
        {"a guid naming no node", Guid(8399), Distance(2.0f), kuOut, true, false},
        {"a distance that is no float", Guid(kuNode), Literal(Tolva_Any_Type(Tolva_Vector_3())), kuOut, false, false},
        {"a node that is no guid", Distance(1.0f), Distance(2.0f), kuOut, false, false},
        {"an output that cannot be written", Guid(kuNode), Distance(2.0f), 41, false, false},
    };
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.szName);
        ZT_Behaviour_BTA_FindPositionBehindNode xNode(m_xBrain);
        EXPECT_EQ(Run(xNode, rxCase.xGuid, rxCase.xDistance, rxCase.uOut), rxCase.bSucceeds);
        EXPECT_EQ(Wrote(), rxCase.bWrites);
        if (rxCase.bWrites)
            ExpectBehind();
    }
}

// The player search keeps the last good inputs: bad ones reuse them, and it
// fails only when nothing is found after a bad input.
TEST_F(PositionBehindNodeTest, CalculateSearchKeepsThePreviousInputs)
{
    // Variable 77 is never declared on the brain, so this input does not resolve.
    Kovo_MetaValue const xUnresolved = Kovo_MetaValue::MakeBlackboardVariable(Brain::Ref(77));
    ZT_Behaviour_BTA_CalculateSearchForPlayerPosition xNode(m_xBrain);
    EXPECT_FALSE(Run(xNode, xUnresolved, xUnresolved)) << "nothing stored yet, no node";
    EXPECT_FALSE(Wrote());
    EXPECT_TRUE(Run(xNode, Guid(kuNode), Distance(2.0f)));
    ExpectBehind();
    // Replaces the first result, so the next ExpectBehind proves that the reused inputs produced a
    // new write.
    m_xBrain.Variable(kuOut, Tolva_Any_Type(Tolva_Vector_3()));
    EXPECT_TRUE(Run(xNode, xUnresolved, xUnresolved));
    ExpectBehind();
    EXPECT_EQ(xNode.GetNodeGuid(), kuNode);
    // These inputs are good, so 8399 becomes the stored guid; the next run falls back on it, finds
    // no node and fails.
    EXPECT_TRUE(Run(xNode, Guid(8399), Distance(2.0f))) << "no node after good inputs";
    EXPECT_FALSE(Wrote());
    EXPECT_FALSE(Run(xNode, xUnresolved, Distance(2.0f))) << "no node after a bad input";
    EXPECT_FALSE(Run(xNode, Guid(kuNode), Distance(2.0f), 41)) << "a failed write";
}
} // namespace behind_test
} // namespace zt_tactical_test
