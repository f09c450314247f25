/*
 * Runs the searching node against a small network of nodes and straight splines, which the fixture
 * installs as the node's world before building it. Start activates a node, ThreadedUpdate moves
 * the beam and queues events, and Update delivers that queue to the world, where the network
 * records it. A test therefore lays out nodes and splines first, steps the threaded update, and
 * reads the recorded events after Update. The cases cover link choice, travel and waiting, the
 * return after an alert, dead bodies, the operator's death and the saved state.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SearchLight/ZT_Behaviour_BTA_SearchLightSearching.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/SearchLight/ZT_BehaviourParams_BTA_SearchLight.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SearchLight/ZT_SearchLightSearching_Neighbours.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace zt_searchlight_searching_test
{
using SL = ZT_Behaviour_BTA_SearchLightSearching;
using World = ZT_SearchLightSearching_Neighbours;

// A network of nodes and straight splines run at 1 m/s; events recorded.
struct Network final : World
{
    std::map<unsigned int, Node> xNodes;
    struct Line
    {
        Spline xSpline;
        Tolva_Vector_3 xFrom, xTo;
        // Distances from the line's start. At 1 m/s they are also the times at which the beam
        // passes the events.
        std::vector<float> afEvents;
    };
    std::map<unsigned int, Line> xSplines;
    unsigned int uStart = 1;
    bool bOperator = true, bAlert = false;
    float fDeadBodyTimer = 0.0f;
    Tolva_Vector_3 xDeadBody{}, xThreat{};
    bool bThreat = false;
    std::vector<unsigned int> auCandidates;
    std::vector<std::pair<unsigned int, int>> axEvents;
    std::vector<std::pair<unsigned int, unsigned int>> axSplineEvents, axHandOvers;
    std::vector<Tolva_Vector_3> axBeam;

    // Places the node on the x axis and gives each link the weight 1. A link is just a spline
    // guid, so the spline itself still has to be added with AddSpline.
    void AddNode(unsigned int uGuid, float fX, std::vector<unsigned int> auLinks)
    {
        Node& rxNode = xNodes[uGuid];
        rxNode.xPosition = Tolva_Vector_3{fX, 0.0f, 0.0f};
        rxNode.auLinks = std::move(auLinks);
        // The count comes from the node's own list because auLinks has already been moved from.
        rxNode.afWeights.assign(rxNode.auLinks.size(), 1.0f);
    }
    // Both end nodes must exist by now: their positions are copied into the line, and the length
    // is worked out from them. Moving a node afterwards leaves the line where it was.
    void AddSpline(unsigned int uGuid, unsigned int uFrom, unsigned int uTo, std::vector<float> afEvents = {}, bool bUsable = true)
    {
        Line& rxLine = xSplines[uGuid];
        rxLine.xFrom = xNodes[uFrom].xPosition;
        rxLine.xTo = xNodes[uTo].xPosition;
        rxLine.xSpline.uEndNode = uTo;
        rxLine.xSpline.fLength = std::sqrt((rxLine.xTo - rxLine.xFrom).MagnitudeSqd());
        // Counted before the move below takes the events out of the argument.
        rxLine.xSpline.uNumEvents = static_cast<unsigned int>(afEvents.size());
        rxLine.xSpline.bUsable = bUsable;
        rxLine.afEvents = std::move(afEvents);
    }
    bool GetNode(unsigned int uGuid, Node& rxOut) const override
    {
        auto const it = xNodes.find(uGuid);
        if (it == xNodes.end())
            return false;
        rxOut = it->second;
        return true;
    }
    bool GetSpline(unsigned int uGuid, Spline& rxOut) const override
    {
        auto const it = xSplines.find(uGuid);
        if (it == xSplines.end())
            return false;
        rxOut = it->second.xSpline;
        return true;
    }
    // Clamps the position to the end of the line and returns the time left over. On a 0.5 m line a
    // time of 1.0 gives the end point and returns 0.5. A line of no length goes straight to its
    // end, which avoids dividing by zero.
    float GetSplinePosition(unsigned int uSpline, float fTime, Tolva_Vector_3& rxOut) const override
    {
        Line const& rxLine = xSplines.at(uSpline);
        float const fLength = rxLine.xSpline.fLength;
        float const fAt = std::fmin(fTime, fLength);
        rxOut = rxLine.xFrom + (rxLine.xTo - rxLine.xFrom) * (fLength > 0.0f ? fAt / fLength : 1.0f);
        return fTime > fLength ? fTime - fLength : 0.0f;
    }
    float GetSplineProportion(unsigned int uSpline, float fTime) const override
    {
        float const fLength = xSplines.at(uSpline).xSpline.fLength;
        return fLength > 0.0f ? std::fmin(fTime / fLength, 1.0f) : 1.0f;
    }
    float GetSplineEventDistance(unsigned int uSpline, unsigned int uIndex) const override
    {
        return xSplines.at(uSpline).afEvents.at(uIndex);
    }
    void SendEvent(unsigned int uGuid, int iEvent) override { axEvents.emplace_back(uGuid, iEvent); }
    void SendSplineEvent(unsigned int uSpline, unsigned int uIndex) override { axSplineEvents.emplace_back(uSpline, uIndex); }
    unsigned int GetStartNode(Kovo_Brain const&) const override { return uStart; }
    bool IsAlert(Kovo_Brain const&) const override { return bAlert; }
    float GetDeadBodyTimer(Kovo_Brain const&) const override { return fDeadBodyTimer; }
    Tolva_Vector_3 GetDeadBodyPosition(Kovo_Brain const&) const override { return xDeadBody; }
    // The position is written even when the answer is false, so the return value alone tells
    // whether there is a threat.
    bool GetBestThreatPosition(Kovo_Brain&, Tolva_Vector_3& rxOut) const override
    {
        rxOut = xThreat;
        return bThreat;
    }
    bool SetSearchPosition(Kovo_Brain&, Tolva_Vector_3 const& rxAt) override
    {
        axBeam.push_back(rxAt);
        return true;
    }
    bool HasLivingOperator(Kovo_Brain const&) const override { return bOperator; }
    void GetHandOverCandidates(Kovo_Brain const&, std::vector<unsigned int>& rauOut) const override { rauOut = auCandidates; }
    void HandOverDeadBody(unsigned int uLight, unsigned int uCandidate) override { axHandOvers.emplace_back(uLight, uCandidate); }
};

class SearchLightSearchingTest : public ::testing::Test
{
protected:
    void SetUp() override { World::Install(&m_xNet); }
    void TearDown() override
    {
        // The node goes first, while the network is still installed, so its destructor can still
        // reach the world.
        m_pxNode.reset();
        World::Install(nullptr);
    }
    // A second call destroys the node of the first, so a reference returned earlier must not be
    // used after it.
    SL& Start()
    {
        m_pxNode = std::make_unique<SL>(m_xBrain);
        m_pxNode->DoActivate();
        return *m_pxNode;
    }
    // Node 1 at 0 and node 2 at 10 joined both ways (splines 11 and 12).
    void TwoNodes()
    {
        // Spline 11 carries events at 2 m and 5 m, spline 12 none. Each node has a single link, so
        // the choice of route is fixed.
        m_xNet.AddNode(1, 0.0f, {11});
        m_xNet.AddNode(2, 10.0f, {12});
        m_xNet.AddSpline(11, 1, 2, {2.0f, 5.0f});
        m_xNet.AddSpline(12, 2, 1);
    }

    Network m_xNet;
    Kovo_Brain m_xBrain;
    std::unique_ptr<SL> m_pxNode;
};

TEST_F(SearchLightSearchingTest, ANodeWithoutUsableLinksOrStartNodeFailsTheSearch)
{
    // The links exist and lead to a node, but both splines are marked unusable, which must count
    // the same as having no link.
    m_xNet.AddNode(1, 0.0f, {11, 12});
    m_xNet.AddNode(2, 10.0f, {});
    m_xNet.AddSpline(11, 1, 2, {}, false);
    m_xNet.AddSpline(12, 1, 2, {}, false);
    SL& rxNode = Start();
    EXPECT_TRUE(rxNode.IsFinished());
    EXPECT_TRUE(rxNode.HasFailed());

    m_xNet.uStart = SL::kuNoGuid;
    SL& rxNoStart = Start();
    EXPECT_TRUE(rxNoStart.IsFinished());
    EXPECT_TRUE(rxNoStart.HasFailed());
}

TEST_F(SearchLightSearchingTest, WeightsOneAndThreeTakeTheSecondThreeTimesAsOften)
{
    // The unusable spline 13 sits between the other two with a weight of 50. Links and weights are
    // parallel lists, so skipping the link has to skip its weight as well, or spline 12 would be
    // paired with the wrong one.
    m_xNet.AddNode(1, 0.0f, {11, 13, 12});
    m_xNet.AddNode(2, 10.0f, {});
    m_xNet.AddSpline(11, 1, 2);
    m_xNet.AddSpline(12, 1, 2);
    m_xNet.AddSpline(13, 1, 2, {}, false);
    m_xNet.xNodes[1].bWeighted = true;
    m_xNet.xNodes[1].afWeights = {1.0f, 50.0f, 3.0f};
    SL& rxNode = Start();
    unsigned int auTaken[2] = {};
    for (int i = 0; i < 4000; ++i)
    {
        // Also guards the tally below, which uses the guid less 11 as its index.
        unsigned int const uSpline = rxNode.ChooseLinkToTake(1);
        ASSERT_TRUE(uSpline == 11 || uSpline == 12);
        ++auTaken[uSpline - 11];
    }
    float const fRatio = static_cast<float>(auTaken[1]) / static_cast<float>(auTaken[0]);
    // Weights 1 and 3 give about 1000 and 3000 of the 4000 picks. The limits allow roughly 2889 to
    // 3091 for spline 12, which leaves room for chance.
    EXPECT_GT(fRatio, 2.6f);
    EXPECT_LT(fRatio, 3.4f);
    // Unweighted, both usable links are taken.
    m_xNet.xNodes[1].bWeighted = false;
    // The weighted tallies are far above 100 already and would pass the checks below by
    // themselves.
    auTaken[0] = auTaken[1] = 0;
    for (int i = 0; i < 400; ++i)
        ++auTaken[rxNode.ChooseLinkToTake(1) - 11];
    EXPECT_GT(auTaken[0], 100u);
    EXPECT_GT(auTaken[1], 100u);
}

TEST_F(SearchLightSearchingTest, ASplineShorterThanAStepEndsInOneUpdateSendingItsEventsOnTheMainThread)
{
    m_xNet.AddNode(1, 0.0f, {11});
    m_xNet.AddNode(2, 0.5f, {12});
    m_xNet.AddSpline(11, 1, 2, {0.1f, 0.2f, 0.4f});
    m_xNet.AddSpline(12, 2, 1);
    // Equal bounds leave one possible wait, so the timer can be compared exactly.
    m_xNet.xNodes[2].fMinWait = 2.0f;
    m_xNet.xNodes[2].fMaxWait = 2.0f;
    SL& rxNode = Start();
    rxNode.ThreadedUpdate(0.1f); // leaves node 1
    ASSERT_EQ(rxNode.GetTraversalState(), SL::TRAVERSE_SPLINE);
    rxNode.ThreadedUpdate(1.0f); // past the spline's end
    EXPECT_EQ(rxNode.GetTraversalState(), SL::TRAVERSE_WAITING);
    // One step of 1.0 s passes the events at 0.1, 0.2 and 0.4 as well as the end at 0.5. The 0.5 s
    // left over is not taken off the wait, which still stands at its full 2 s.
    EXPECT_EQ(rxNode.GetSplineEventCount(), 3u);
    EXPECT_FLOAT_EQ(rxNode.GetWaitTimer(), 2.0f);
    // Nothing reaches the world from the worker.
    EXPECT_TRUE(m_xNet.axSplineEvents.empty());
    EXPECT_TRUE(m_xNet.axEvents.empty());
    rxNode.Update(0.0f);
    EXPECT_EQ(m_xNet.axSplineEvents, (std::vector<std::pair<unsigned int, unsigned int>>{{11, 0}, {11, 1}, {11, 2}}));
    // The first number of a pair is a guid, node 1 or spline 11, and the second the event, so {11,
    // 11} is event 11 sent to spline 11. Node 2 has received nothing while the beam waits there.
    EXPECT_EQ(m_xNet.axEvents, (std::vector<std::pair<unsigned int, int>>{{1, 115}, {11, 11}, {1, 11}, {11, 115}}));
    EXPECT_EQ(rxNode.GetNumPending(), 0u);
    // After the wait the end node is left along its link: one node reached
    // (the run's count), and only once the wait is over.
    unsigned int const uReached = SL::GetNumNodesReached();
    // This step equals the wait, and the same update both ends it and picks the next link.
    rxNode.ThreadedUpdate(2.0f);
    EXPECT_EQ(rxNode.GetCurrentNode(), 2u);
    EXPECT_EQ(rxNode.GetCurrentSpline(), 12u);
    EXPECT_EQ(SL::GetNumNodesReached(), uReached + 1u);
}

TEST_F(SearchLightSearchingTest, EventsAlongASplineGoOneAnUpdate)
{
    TwoNodes();
    SL& rxNode = Start();
    // Leaves node 1 without moving along the spline: the twenty steps of 0.25 after it add up to
    // exactly 5.0, with none of this 0.1 included.
    rxNode.ThreadedUpdate(0.1f);
    for (int i = 0; i < 20; ++i)
        rxNode.ThreadedUpdate(0.25f); // to 5 m
    // The second event lies at exactly 5 m, so reaching its distance is enough to count it.
    EXPECT_EQ(rxNode.GetSplineEventCount(), 2u);
    EXPECT_FLOAT_EQ(rxNode.GetSearchPosition().x, 5.0f);
    EXPECT_FLOAT_EQ(rxNode.GetSplineTime(), 5.0f);
}

TEST_F(SearchLightSearchingTest, AfterTheAlertTheBeamReturnsToTheNearestReachableNodeAtThreeUnitsASecond)
{
    TwoNodes();
    // Node 3 has no links and no spline leads to it. It lies right under the threat, so a search
    // by distance alone would pick it over node 2, 3 m away.
    m_xNet.AddNode(3, 7.0f, {}); // near, but not reachable
    SL& rxNode = Start();
    m_xNet.bAlert = true;
    m_xNet.bThreat = true;
    m_xNet.xThreat = Tolva_Vector_3{7.0f, 0.0f, 0.0f};
    rxNode.ThreadedUpdate(0.1f);
    EXPECT_EQ(rxNode.GetSearchingState(), SL::SEARCH_TRACKING);
    EXPECT_FLOAT_EQ(rxNode.GetSearchPosition().x, 7.0f);
    m_xNet.bAlert = false;
    rxNode.ThreadedUpdate(0.1f);
    EXPECT_EQ(rxNode.GetSearchingState(), SL::SEARCH_TRAVERSING);
    EXPECT_EQ(rxNode.GetReturnNode(), 2u);
    EXPECT_EQ(rxNode.GetTraversalState(), SL::TRAVERSE_RETURNING);
    // The update that ends the alert already moves the beam: 7 + 3 * 0.1 = 7.3.
    EXPECT_NEAR(rxNode.GetSearchPosition().x, 7.3f, 1e-4f);
    // Starts at one for that first move. Nine updates bring the beam to 9.7, within range of node
    // 2 at 10, and the tenth leaves the returning state. The limit of 100 ends the loop if the
    // beam does not arrive.
    unsigned int uUpdates = 1;
    while (rxNode.GetTraversalState() == SL::TRAVERSE_RETURNING && uUpdates < 100)
    {
        rxNode.ThreadedUpdate(0.1f);
        ++uUpdates;
    }
    // 3 m at 0.3 m an update, less the 0.5 m arrival range.
    EXPECT_EQ(uUpdates, 10u);
    // Arriving and taking node 2's link happen in the same update.
    EXPECT_EQ(rxNode.GetCurrentNode(), 2u);
    EXPECT_EQ(rxNode.GetCurrentSpline(), 12u);
}

TEST_F(SearchLightSearchingTest, ADeadBodyIsHandedOverOnceToTheLastCalmSoldierAndTheOperatorsDeathEndsTheSearch)
{
    TwoNodes();
    SL& rxNode = Start();
    m_xNet.fDeadBodyTimer = 5.0f;
    m_xNet.xDeadBody = Tolva_Vector_3{3.0f, 0.0f, 4.0f};
    m_xNet.auCandidates = {40, 41};
    // Two updates with the body still reported must queue a single hand-over, and nothing reaches
    // the world until Update runs.
    rxNode.ThreadedUpdate(0.1f);
    rxNode.ThreadedUpdate(0.1f);
    EXPECT_EQ(rxNode.GetSearchingState(), SL::SEARCH_DEAD_BODY);
    EXPECT_TRUE(rxNode.IsInvestigationHandedOver());
    EXPECT_TRUE(m_xNet.axHandOvers.empty());
    rxNode.Update(0.1f);
    // The pair holds the light, which is the brain's owner, and the last of the two candidates.
    EXPECT_EQ(m_xNet.axHandOvers, (std::vector<std::pair<unsigned int, unsigned int>>{{m_xBrain.GetOwnerGuid(), 41}}));
    EXPECT_FLOAT_EQ(rxNode.GetSearchPosition().z, 4.0f);

    m_xNet.bOperator = false;
    rxNode.ThreadedUpdate(0.1f);
    EXPECT_TRUE(rxNode.IsFinished());
    // Losing the operator ends the search as finished, not as failed.
    EXPECT_FALSE(rxNode.HasFailed());
}

TEST_F(SearchLightSearchingTest, TheSavedStateRoundTripsAndRefusesCuts)
{
    TwoNodes();
    SL& rxNode = Start();
    rxNode.ThreadedUpdate(0.1f);
    // Three seconds along spline 11 passes the event at 2 m but not the one at 5 m, hence the
    // event count of 1 expected after loading.
    rxNode.ThreadedUpdate(3.0f);
    Tolva_Chunk_Memory_Stream xOut(256u);
    rxNode.WriteToChunkStream(xOut);
    unsigned char const* const pucOut = static_cast<unsigned char const*>(xOut.GetBuffer());
    std::vector<unsigned char> const aucRecord(pucOut, pucOut + xOut.GetPosition());
    // Not activated, so what it reports after loading comes from the record.
    SL xLoaded(m_xBrain);
    {
        Tolva_Chunk_Memory_Stream xIn(aucRecord.data(), static_cast<unsigned int>(aucRecord.size()));
        ASSERT_TRUE(xLoaded.ReadFromChunkStream(xIn));
        // The reader must use up the whole record, or whatever is stored after it would be read
        // from the wrong place.
        EXPECT_EQ(xIn.GetPosition(), aucRecord.size());
    }
    EXPECT_EQ(xLoaded.GetTraversalState(), SL::TRAVERSE_SPLINE);
    EXPECT_EQ(xLoaded.GetCurrentSpline(), 11u);
    EXPECT_FLOAT_EQ(xLoaded.GetSplineTime(), 3.0f);
    EXPECT_EQ(xLoaded.GetSplineEventCount(), 1u);
    std::vector<unsigned char> aucCut = aucRecord;
    aucCut.resize(aucCut.size() - 2);
    SL xCut(m_xBrain);
    Tolva_Chunk_Memory_Stream xIn(aucCut.data(), static_cast<unsigned int>(aucCut.size()));
    EXPECT_FALSE(xCut.ReadFromChunkStream(xIn));
    // A refused record leaves the node without a traversal state.
    EXPECT_EQ(xCut.GetTraversalState(), SL::TRAVERSE_NONE);

    // The records: the mount record is a plain one.
    ZT_BehaviourParams_BTA_MountSearchLight const xMount;
    EXPECT_TRUE(xMount.IsBaseOrDerivativeOf(1));
    EXPECT_FALSE(xMount.IsBaseOrDerivativeOf(100));
    // The searching record answers to type 100, which the mount record above must not.
    EXPECT_TRUE(ZT_BehaviourParams_BTA_SearchLightSearching().IsBaseOrDerivativeOf(100));
}
} // namespace zt_searchlight_searching_test
