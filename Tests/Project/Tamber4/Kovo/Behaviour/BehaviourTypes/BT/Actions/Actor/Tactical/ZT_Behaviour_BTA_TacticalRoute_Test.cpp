/*
 * Drives the create-route and increment-index behaviour nodes against a scripted navigation and a
 * test brain, then checks the route data left in that brain. A test fills the navigation's tables,
 * builds a record with Make and passes it to Run, which takes a fresh node through HandleParams
 * and Activate. The nodes are short-lived while the brain keeps the route, so results are read
 * from GetTacticalNavData after the node has gone. Since brain and navigation also outlive each
 * Run, tests that loop must reset whatever an earlier turn left in them.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Tactical/ZT_Behaviour_BTA_TacticalRoute.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_TacticalPositions.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Tactical/ZT_TacticalTestBrain.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

namespace zt_tactical_test
{
namespace route_test
{
using Route = ZT_Behaviour_BTA_CreateTacticalRoute;
using Record = ZT_BehaviourParams_BTA_CreateTacticalRoute;
constexpr unsigned int kuNone = ZT_TacticalNavData::kuNoNode;

// Holds one brain, one navigation and one record per test; SetUp puts a recognisable old route {1,
// 2} at index 1 into the brain, so that a kept, an emptied and a replaced route can be told apart.
class TacticalRouteTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZT_TacticalRoute_Neighbours::Install(&m_xNavigation);
        // A route made before: what a failure must keep or empty.
        ZT_TacticalNavData& rxRoute = m_xBrain.GetTacticalNavData();
        rxRoute.uStartNode = 1;
        rxRoute.uEndNode = 2;
        rxRoute.iIndex = 1;
        rxRoute.iCount = 2;
        rxRoute.xRoute = {1, 2};
    }
    // The installed navigation is a member of this fixture, so it has to be uninstalled before the
    // fixture is destroyed or the global pointer would dangle.
    void TearDown() override { ZT_TacticalRoute_Neighbours::Install(nullptr); }
    // Returns true when the node succeeded. The node must finish within the single Activate call,
    // as nothing here updates it afterwards.
    bool Run(Record const& rxRecord)
    {
        Route xNode(m_xBrain);
        xNode.HandleParams(&rxRecord);
        xNode.Activate();
        EXPECT_TRUE(xNode.IsFinished());
        return !xNode.HasFailed();
    }
    // Returns a reference to the shared m_xRecord, not a copy: the next Make overwrites it, and a
    // test may alter m_xRecord in place between Make and Run.
    Record const& Make(Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxDestination, int iType)
    {
        m_xRecord.m_xStartPosition = Literal(Tolva_Any_Type(rxStart));
        m_xRecord.m_xDestination = Literal(Tolva_Any_Type(rxDestination));
        m_xRecord.m_iRouteType = iType;
        return m_xRecord;
    }

    Navigation m_xNavigation;
    Brain m_xBrain;
    Record m_xRecord;
};

TEST_F(TacticalRouteTest, ARouteIsMadeOnlyWhenBothEndsAndASearchAreFoundAndAFailedSearchEmptiesIt)
{
    struct Case
    {
        char const* szName;
        float fDestinationX;
        unsigned int uNearStart;
        float fFirstNodeX;           // where the start-side node stands
        std::vector<unsigned int> auRoute;
        bool bSucceeds;
        unsigned int uStartNode, uEndNode;
        int iIndex, iCount;
        bool bSearched;
    };
    // The distance from the start to its node is weighed against the distance to the destination:
    // 10 against 5 fails before any search, while 10 against 10 goes on. Those early failures have
    // already stored the two end nodes but keep the old index 1 and count 2. A search that finds
    // nothing instead clears everything: both ends to kuNone, index and count to 0.
    Case const kaxCases[] = {
        {"a route", 20.0f, 8301, 3.0f, {8301, 8303, 8302}, true, 8301, 8302, 0, 3, true},
        {"destination nearer than the first node", 5.0f, 8301, 10.0f, {8301}, false, 8301, 8302, 1, 2, false},
        {"first node exactly as far: on", 10.0f, 8301, 10.0f, {8301}, true, 8301, 8302, 0, 1, true},
        {"no route", 20.0f, 8301, 3.0f, {}, false, kuNone, kuNone, 0, 0, true},
        {"start node gone", 20.0f, 8309, 3.0f, {8309}, false, 8309, 8302, 1, 2, false},
    };
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // Restores the old route for each case, because the previous case has overwritten it in
        // the shared brain.
        SetUp();
        // SetUp does not clear the navigation's logs. This one must be emptied because its length
        // decides whether the next question is answered with the start or the end node.
        m_xNavigation.axAsked.clear();
        m_xNavigation.aiRouteTypes.clear();
        m_xNavigation.uNearStart = rxCase.uNearStart;
        m_xNavigation.uNearEnd = 8302;
        // Only 8301 and 8302 exist, so the case that names 8309 as its start node fails when the
        // node's position is looked up.
        m_xNavigation.xNodes = {{8301, {rxCase.fFirstNodeX, 0.0f, 0.0f}}, {8302, {rxCase.fDestinationX, 0.0f, 1.0f}}};
        m_xNavigation.auRoute = rxCase.auRoute;
        EXPECT_EQ(Run(Make({0.0f, 0.0f, 0.0f}, {rxCase.fDestinationX, 0.0f, 0.0f}, 0)), rxCase.bSucceeds);
        ZT_TacticalNavData const& rxRoute = m_xBrain.GetTacticalNavData();
        EXPECT_EQ(rxRoute.uStartNode, rxCase.uStartNode);
        EXPECT_EQ(rxRoute.uEndNode, rxCase.uEndNode);
        EXPECT_EQ(rxRoute.iIndex, rxCase.iIndex);
        EXPECT_EQ(rxRoute.iCount, rxCase.iCount);
        EXPECT_EQ(rxRoute.xRoute.size(), static_cast<size_t>(rxCase.iCount));
        EXPECT_EQ(m_xNavigation.aiRouteTypes.size(), rxCase.bSearched ? 1u : 0u);
    }
}

TEST_F(TacticalRouteTest, BadInputsAndUnknownRouteTypesFailWithoutTouchingTheRoute)
{
    // Everything needed for a good route is in place, with the first node 1 m away and the
    // destination 20 m, so a failure below comes from the one spoilt field.
    m_xNavigation.uNearStart = 8301;
    m_xNavigation.uNearEnd = 8302;
    m_xNavigation.xNodes = {{8301, {1.0f, 0.0f, 0.0f}}};
    m_xNavigation.auRoute = {8301, 8302};
    Tolva_Vector_3 const xFar(20.0f, 0.0f, 0.0f);
    // Each entry spoils one field: a route type just above or below the valid 0 and 1, a start
    // that holds a float instead of a vector, and a destination naming variable 77, which the
    // blackboard does not hold.
    void (*const apfnBreak[])(Record&) = {
        [](Record& rxRecord) { rxRecord.m_iRouteType = 2; },
        [](Record& rxRecord) { rxRecord.m_iRouteType = -1; },
        [](Record& rxRecord) { rxRecord.m_xStartPosition = Literal(Tolva_Any_Type(3.0f)); },
        [](Record& rxRecord) { rxRecord.m_xDestination = Kovo_MetaValue::MakeBlackboardVariable(Brain::Ref(77)); },
    };
    for (auto pfnBreak : apfnBreak)
    {
        // Rebuilds the whole record, since the previous entry's damage is still in m_xRecord.
        Make({}, xFar, 0);
        pfnBreak(m_xRecord);
        EXPECT_FALSE(Run(m_xRecord));
        // No question was asked, so the inputs are checked before the navigation is used.
        EXPECT_TRUE(m_xNavigation.axAsked.empty());
        EXPECT_EQ(m_xBrain.GetTacticalNavData().uStartNode, 1u);
        EXPECT_EQ(m_xBrain.GetTacticalNavData().iCount, 2);
    }
}

// Direct routes look from each end towards the other; flanking routes look
// to one side of the line from the start and the other from the
// destination, the pair flipping together on bit 1 of the brain's draw.
TEST_F(TacticalRouteTest, SearchDirectionsForDirectAndFlankingRoutes)
{
    Tolva_Vector_3 const xStart(2.0f, 0.0f, 1.0f), xDestination(12.0f, 0.0f, 1.0f);
    Tolva_RandomGenerator const xBefore = m_xBrain.GetRandomGenerator();
    // No nodes are placed in this test, so Run's result is ignored; the two questions are logged
    // even though no route can be made.
    Run(Make(xStart, xDestination, 0));
    ASSERT_EQ(m_xNavigation.axAsked.size(), 2u);
    EXPECT_EQ(m_xNavigation.axAsked[0].xFrom, xStart);
    EXPECT_EQ(m_xNavigation.axAsked[0].xDirection, Tolva_Vector_3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(m_xNavigation.axAsked[1].xFrom, xDestination);
    EXPECT_EQ(m_xNavigation.axAsked[1].xDirection, Tolva_Vector_3(-1.0f, 0.0f, 0.0f));
    EXPECT_EQ(m_xBrain.GetRandomGenerator().m_uX, xBefore.m_uX) << "a direct route draws nothing";

    bool abSeen[2] = {false, false};
    for (unsigned int uSeed = 0; uSeed < 16; ++uSeed)
    {
        m_xBrain.GetRandomGenerator().Seed(uSeed * 7919u, uSeed);
        // Stepping a copy foretells the draw the node will make from the brain's own generator
        // without using it up.
        Tolva_RandomGenerator xCopy = m_xBrain.GetRandomGenerator();
        bool const bFlipped = (xCopy.Step() & 2u) != 0;
        abSeen[bFlipped] = true;
        m_xNavigation.axAsked.clear();
        Run(Make(xStart, xDestination, 1));
        ASSERT_EQ(m_xNavigation.axAsked.size(), 2u);
        // The line runs along +x, so the sides are +z and -z. With bit 1 set the start looks to +z
        // and the destination to -z; with it clear both signs swap.
        float const fSide = bFlipped ? 1.0f : -1.0f;
        EXPECT_EQ(m_xNavigation.axAsked[0].xDirection, Tolva_Vector_3(0.0f, 0.0f, fSide));
        EXPECT_EQ(m_xNavigation.axAsked[1].xDirection, Tolva_Vector_3(0.0f, 0.0f, -fSide));
    }
    // Guards the loop itself: if the 16 seeds gave one side only, the other would go untested.
    EXPECT_TRUE(abSeen[0] && abSeen[1]);
}

TEST_F(TacticalRouteTest, TheIndexStepsOnAndFailsOncePastTheEnd)
{
    struct Case
    {
        int iIndex, iCount, iAfter;
        bool bFails;
    };
    // The index is stepped even when the node fails: 2 of 3 becomes 3 and fails, 5 becomes 6. The
    // route vector still holds two nodes from SetUp, so 1 stepping to 2 of 3 without failing shows
    // that iCount is the limit, not the vector's size.
    constexpr Case kaxCases[] = {{0, 3, 1, false}, {1, 3, 2, false}, {2, 3, 3, true}, {5, 3, 6, true}, {0, 0, 1, true}};
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.iIndex * 10 + rxCase.iCount);
        ZT_TacticalNavData& rxRoute = m_xBrain.GetTacticalNavData();
        rxRoute.iIndex = rxCase.iIndex;
        rxRoute.iCount = rxCase.iCount;
        ZT_Behaviour_BTA_IncrementTacticalRouteIndex xNode(m_xBrain);
        xNode.Activate();
        EXPECT_TRUE(xNode.IsFinished());
        EXPECT_EQ(xNode.HasFailed(), rxCase.bFails);
        EXPECT_EQ(rxRoute.iIndex, rxCase.iAfter);
    }
}

TEST_F(TacticalRouteTest, TheSavedRouteNodeKeepsItsEndsAndTypeAndOlderOrNewerVersionsReadNoFields)
{
    Route xNode(m_xBrain);
    xNode.HandleParams(&Make({1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}, 1));
    xNode.Activate();
    Tolva_Chunk_Memory_Stream xOut(256u);
    xNode.WriteToChunkStream(xOut);
    Route xBack(m_xBrain);
    // Bounded to the bytes really written, so the position check below proves the reader consumes
    // exactly what the writer produced.
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xBack.ReadFromChunkStream(xIn));
    EXPECT_EQ(xIn.GetPosition(), xOut.GetPosition());
    EXPECT_EQ(xBack.GetStart(), Tolva_Vector_3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(xBack.GetDestination(), Tolva_Vector_3(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(xBack.GetRouteType(), 1);

    for (unsigned int uVersion : {0u, 2u})
    {
        std::vector<unsigned char> aucBytes(static_cast<unsigned char const*>(xOut.GetBuffer()),
                                            static_cast<unsigned char const*>(xOut.GetBuffer()) + xOut.GetPosition());
        // The version sits at the front of the record; the fields after it stay intact. The read
        // still succeeds, but the type remains at its default 0 rather than the saved 1.
        aucBytes[0] = static_cast<unsigned char>(uVersion);
        Route xOther(m_xBrain);
        Tolva_Chunk_Memory_Stream xOld(static_cast<void const*>(aucBytes.data()), static_cast<unsigned int>(aucBytes.size()));
        EXPECT_TRUE(xOther.ReadFromChunkStream(xOld));
        EXPECT_EQ(xOther.GetRouteType(), 0);
    }
    Route xCut(m_xBrain);
    // Two bytes short, so the data runs out before the last field is complete.
    Tolva_Chunk_Memory_Stream xShort(xOut.GetBuffer(), xOut.GetPosition() - 2);
    EXPECT_FALSE(xCut.ReadFromChunkStream(xShort));
    EXPECT_EQ(xCut.GetRouteType(), 0) << "a cut record changes nothing";
}
} // namespace route_test
} // namespace zt_tactical_test
