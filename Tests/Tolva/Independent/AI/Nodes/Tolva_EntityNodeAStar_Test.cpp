#include "Tolva/Independent/AI/Nodes/Tolva_EntityNodeAStar.h"

#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Spline.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

namespace tolva_entitynodeastar_test
{

// Location nodes joined by spline entities whose lengths the test chooses
// (stored at the last control point, as placed splines carry them).
class Tolva_EntityNodeAStarTest : public testing::Test
{
protected:
    Tolva_ServerEntity_Node* Node(float fX, float fZ = 0.0f)
    {
        auto& rxNode = m_axNodes.emplace_back(
            std::make_unique<Tolva_ServerEntity_Node>(Tolva_ServerEntity_Node::kusClassID, m_uNextGuid++));
        rxNode->SetPosition(Tolva_Vector_3(fX, 0.0f, fZ));
        m_aauLinks.emplace_back();
        return rxNode.get();
    }
    // A spline from one node to another; uPoints control points.
    Tolva_ServerNode_Spline* Link(Tolva_ServerEntity_Node* pxFrom, Tolva_ServerEntity_Node* pxTo, float fLength,
                                  unsigned int uPoints = 2)
    {
        auto& rxSpline = m_axSplines.emplace_back(
            std::make_unique<Tolva_ServerNode_Spline>(Tolva_ServerNode_Spline::kusClassID, m_uNextGuid++));
        rxSpline->SetEndNodeGuid(pxTo->GetGuid());
        std::vector<Tolva_Vector_3> axPoints(uPoints, pxFrom->GetPosition());
        for (unsigned int u = 0; u < uPoints; ++u)
            axPoints[u].x += static_cast<float>(u);
        if (uPoints)
            rxSpline->GetSpline().SetPointPositions(uPoints, axPoints.data());
        if (uPoints >= 2)
            rxSpline->GetSpline().GetPointForEdit(uPoints - 1).m_fDistance = fLength;
        rxSpline->SetEntityActive(true);
        AddLinkGuid(pxFrom, rxSpline->GetGuid());
        return rxSpline.get();
    }
    void AddLinkGuid(Tolva_ServerEntity_Node* pxFrom, unsigned int uGuid)
    {
        for (std::size_t u = 0; u < m_axNodes.size(); ++u)
            if (m_axNodes[u].get() == pxFrom)
            {
                m_aauLinks[u].push_back(uGuid);
                pxFrom->SetLinks(m_aauLinks[u].data(), static_cast<unsigned int>(m_aauLinks[u].size()));
            }
    }
    std::vector<Tolva_ServerEntity_Node const*> Search(Tolva_ServerEntity_Node const* pxStart,
                                                       Tolva_ServerEntity_Node const* pxGoal, bool* pbFound = nullptr)
    {
        m_xSearch.SetGoal(pxGoal);
        Tolva_EntityNodeAStar::PathList xList;
        bool const bFound = m_xSearch.Search(pxStart, xList);
        if (pbFound)
            *pbFound = bFound;
        std::vector<Tolva_ServerEntity_Node const*> axPath;
        for (Tolva_ServerEntity_Node const* pxNode : xList)
            axPath.push_back(pxNode);
        return axPath;
    }

    unsigned int m_uNextGuid = 5000;
    std::vector<std::unique_ptr<Tolva_ServerEntity_Node>> m_axNodes;
    std::vector<std::vector<unsigned int>> m_aauLinks;
    std::vector<std::unique_ptr<Tolva_ServerNode_Spline>> m_axSplines;
    Tolva_EntityNodeAStar m_xSearch{8};
};

TEST_F(Tolva_EntityNodeAStarTest, FindsTheCheapestChainOfSplines)
{
    auto* pxA = Node(0);
    auto* pxB = Node(1);
    auto* pxC = Node(2);
    auto* pxD = Node(3);
    Link(pxA, pxB, 1.0f);
    Link(pxB, pxD, 5.0f);
    Link(pxA, pxC, 2.0f);
    Link(pxC, pxD, 2.0f);
    using Path = std::vector<Tolva_ServerEntity_Node const*>;
    EXPECT_EQ((Path{pxA, pxC, pxD}), Search(pxA, pxD));
    // The object searches again from a clean table.
    EXPECT_EQ((Path{pxA, pxB}), Search(pxA, pxB));
}

// A second search with the same object sees the links as they are now: a
// node's link replaced by another spline, and a spline that went away.
TEST_F(Tolva_EntityNodeAStarTest, ASecondSearchFollowsLinksChangedSinceTheFirst)
{
    using Path = std::vector<Tolva_ServerEntity_Node const*>;
    auto* pxA = Node(0);
    auto* pxB = Node(1);
    auto* pxC = Node(2);
    Link(pxA, pxB, 1.0f);
    EXPECT_EQ((Path{pxA, pxB}), Search(pxA, pxB));

    // A's only link (the first, as before) now leads to C instead.
    auto* pxToC = Link(pxA, pxC, 1.0f);
    m_aauLinks[0] = {pxToC->GetGuid()};
    pxA->SetLinks(m_aauLinks[0].data(), 1);
    bool bFound = false;
    EXPECT_EQ((Path{pxA, pxC}), Search(pxA, pxC, &bFound));
    EXPECT_TRUE(bFound);
    EXPECT_EQ(Path{}, Search(pxA, pxB, &bFound));
    EXPECT_FALSE(bFound);

    // The spline goes away: A has no way out.
    EXPECT_EQ((Path{pxA, pxC}), Search(pxA, pxC));
    for (auto& rxSpline : m_axSplines)
        if (rxSpline.get() == pxToC)
            rxSpline.reset();
    EXPECT_EQ(Path{}, Search(pxA, pxC, &bFound));
    EXPECT_FALSE(bFound);
}

TEST_F(Tolva_EntityNodeAStarTest, EdgeCases)
{
    auto* pxA = Node(0);
    auto* pxB = Node(1);
    auto* pxC = Node(2);
    using Path = std::vector<Tolva_ServerEntity_Node const*>;
    bool bFound = false;
    // Start equal to goal: the start alone.
    EXPECT_EQ((Path{pxA}), Search(pxA, pxA, &bFound));
    EXPECT_TRUE(bFound);
    // No goal: nothing searched.
    EXPECT_EQ(Path{}, Search(pxA, nullptr, &bFound));
    EXPECT_FALSE(bFound);
    // Unreachable.
    EXPECT_EQ(Path{}, Search(pxA, pxC, &bFound));
    EXPECT_FALSE(bFound);

    // A non-empty output list keeps what it held, after the path.
    Link(pxA, pxB, 1.0f);
    m_xSearch.SetGoal(pxB);
    Tolva_EntityNodeAStar::PathList xList;
    xList.PushBack(pxC);
    ASSERT_TRUE(m_xSearch.Search(pxA, xList));
    Path axGot;
    for (auto const* pxNode : xList)
        axGot.push_back(pxNode);
    EXPECT_EQ((Path{pxA, pxB, pxC}), axGot);
}

TEST_F(Tolva_EntityNodeAStarTest, LinksThatAreNotUsableSplinesAreIgnored)
{
    auto* pxA = Node(0);
    auto* pxB = Node(1);
    auto* pxGoal = Node(2);
    auto* pxInactive = Link(pxA, pxGoal, 1.0f);
    pxInactive->SetEntityActive(false);
    AddLinkGuid(pxA, 4242u); // no such entity
    AddLinkGuid(pxA, pxB->GetGuid()); // a node, not a spline
    auto* pxToNowhere = Link(pxA, pxB, 1.0f);
    pxToNowhere->SetEndNodeGuid(4343u);
    bool bFound = true;
    EXPECT_TRUE(Search(pxA, pxGoal, &bFound).empty());
    EXPECT_FALSE(bFound);
    pxInactive->SetEntityActive(true);
    EXPECT_EQ(2u, Search(pxA, pxGoal).size());
}

// Splines with fewer than two points cost nothing; ties of the total go to
// the record inserted last, and an equal route keeps the first parent.
TEST_F(Tolva_EntityNodeAStarTest, CostsAndTies)
{
    using Path = std::vector<Tolva_ServerEntity_Node const*>;
    auto* pxA = Node(0);
    auto* pxB = Node(0, 1);
    auto* pxC = Node(0, -1);
    auto* pxD = Node(0, 0);
    // Both routes to D cost 0: the one-point splines cost nothing. C is
    // opened last at the same total as B, so it is expanded first and
    // reaches D first; B's equal route then keeps C as D's parent.
    Link(pxA, pxB, 7.0f, 1);
    Link(pxA, pxC, 7.0f, 1);
    Link(pxB, pxD, 0.0f);
    Link(pxC, pxD, 0.0f);
    EXPECT_EQ((Path{pxA, pxC, pxD}), Search(pxA, pxD));
}

TEST_F(Tolva_EntityNodeAStarTest, NegativeOrNonFiniteLengthsEndTheSearch)
{
    struct Case
    {
        char const* m_szName;
        float m_fLength;
    };
    Case const axCases[] = {{"-5", -5.0f}, {"NaN", std::nanf("")}, {"-infinity", -INFINITY}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.m_szName);
        m_axSplines.clear();
        m_axNodes.clear();
        m_aauLinks.clear();
        auto* pxA = Node(0);
        auto* pxB = Node(1);
        auto* pxUnreachable = Node(5);
        // A cycle whose links would make every lap cheaper.
        Link(pxA, pxB, rxCase.m_fLength);
        Link(pxB, pxA, rxCase.m_fLength);
        bool bFound = true;
        EXPECT_TRUE(Search(pxA, pxUnreachable, &bFound).empty());
        EXPECT_FALSE(bFound);
        EXPECT_EQ(2u, Search(pxA, pxB).size());
    }
}

// The open list's order and the record each link is weighed from, checked
// against a plain sorted list: graphs with many equal totals and an
// estimate that over-guesses (so expanded nodes open again), every node's
// expansions logged in order.
struct OrderVertex
{
    unsigned int m_uIndex;
};
struct OrderVertexHash
{
    // Every vertex in one bucket chain start: probing and growth get work.
    unsigned int operator()(OrderVertex const* pxVertex) const { return pxVertex->m_uIndex / 4; }
};
struct OrderGraph
{
    std::vector<OrderVertex> m_axVertices;
    std::vector<std::vector<std::pair<unsigned int, float>>> m_aaxLinks;
    std::vector<float> m_afEstimate;
    unsigned int m_uGoal = 0;
};

class OrderSearch final : public Tolva_AStarSearch<OrderVertex, OrderVertexHash>
{
public:
    explicit OrderSearch(OrderGraph const& rxGraph) : Tolva_AStarSearch(1), m_rxGraph(rxGraph) {}
    bool GetNumberOfLinks(OrderVertex const* pxNode, unsigned int& ruCount) override
    {
        ruCount = static_cast<unsigned int>(m_rxGraph.m_aaxLinks[pxNode->m_uIndex].size());
        return true;
    }
    bool CanUseLink(OrderVertex const*, unsigned int) override { return true; }
    bool GetLinkedNode(OrderVertex const* pxNode, unsigned int uIndex, OrderVertex const*& rpxLinked) override
    {
        rpxLinked = &m_rxGraph.m_axVertices[m_rxGraph.m_aaxLinks[pxNode->m_uIndex][uIndex].first];
        return true;
    }
    float EstimateCostToGoal(OrderVertex const* pxNode) override { return m_rxGraph.m_afEstimate[pxNode->m_uIndex]; }
    float CalculateTraversalCost(OrderVertex const* pxNode, unsigned int uIndex, OrderVertex const*) override
    {
        // The record weighed is the node's, reached from its parent (-1 for
        // the start; -2 when the record is not the node's).
        AStarNode const* const pxAt = GetExpandingRecord();
        m_aiWeighedFrom.push_back(!pxAt || pxAt->m_pxNode != pxNode ? -2
                                  : pxAt->m_pxParent               ? static_cast<int>(pxAt->m_pxParent->m_pxNode->m_uIndex)
                                                                   : -1);
        return m_rxGraph.m_aaxLinks[pxNode->m_uIndex][uIndex].second;
    }
    bool GoalAchieved(OrderVertex const* pxNode) override
    {
        m_auExpanded.push_back(pxNode->m_uIndex);
        m_bExpandingOutsideLinks |= GetExpandingRecord() != nullptr;
        return pxNode->m_uIndex == m_rxGraph.m_uGoal;
    }

    OrderGraph const& m_rxGraph;
    std::vector<unsigned int> m_auExpanded;
    std::vector<int> m_aiWeighedFrom;
    bool m_bExpandingOutsideLinks = false;
};

// The search as a sorted list does it: the expansions in order, then the path.
std::vector<unsigned int> ReferenceOrder(OrderGraph const& rxGraph, unsigned int uStart, std::vector<unsigned int>& rauPath,
                                         std::vector<int>& raiWeighedFrom)
{
    std::size_t const uCount = rxGraph.m_axVertices.size();
    std::vector<float> afCost(uCount, 1.0e30f), afTotal(uCount, 0.0f);
    std::vector<int> aiParent(uCount, -1);
    std::list<unsigned int> xOpen;
    auto const Insert = [&](unsigned int uNode) {
        xOpen.remove(uNode);
        auto xAt = xOpen.begin();
        while (xAt != xOpen.end() && afTotal[*xAt] < afTotal[uNode])
            ++xAt;
        xOpen.insert(xAt, uNode);
    };
    std::vector<unsigned int> auExpanded;
    afCost[uStart] = 0.0f;
    afTotal[uStart] = rxGraph.m_afEstimate[uStart];
    Insert(uStart);
    while (!xOpen.empty())
    {
        unsigned int const uNode = xOpen.front();
        xOpen.pop_front();
        auExpanded.push_back(uNode);
        if (uNode == rxGraph.m_uGoal)
        {
            for (int i = static_cast<int>(uNode); i >= 0; i = aiParent[i])
                rauPath.insert(rauPath.begin(), static_cast<unsigned int>(i));
            break;
        }
        for (auto const& [uTo, fCost] : rxGraph.m_aaxLinks[uNode])
        {
            raiWeighedFrom.push_back(aiParent[uNode]);
            float const fCostSoFar = afCost[uNode] + fCost;
            if (!(fCostSoFar < afCost[uTo]))
                continue;
            afCost[uTo] = fCostSoFar;
            afTotal[uTo] = fCostSoFar + rxGraph.m_afEstimate[uTo];
            aiParent[uTo] = static_cast<int>(uNode);
            Insert(uTo);
        }
    }
    return auExpanded;
}

TEST(Tolva_AStarSearchOrderTest, ExpandsInTheSortedListsOrder)
{
    uint32_t uSeed = 12345u;
    auto const Next = [&uSeed](uint32_t uRange) {
        uSeed = uSeed * 1664525u + 1013904223u;
        return (uSeed >> 8) % uRange;
    };
    for (unsigned int uGraph = 0; uGraph < 40; ++uGraph)
    {
        SCOPED_TRACE(uGraph);
        OrderGraph xGraph;
        unsigned int const uCount = 2 + Next(60);
        for (unsigned int u = 0; u < uCount; ++u)
        {
            xGraph.m_axVertices.push_back({u});
            // Half steps make equal totals common; estimates up to 4 over-guess.
            xGraph.m_afEstimate.push_back(0.5f * static_cast<float>(Next(9)));
            xGraph.m_aaxLinks.emplace_back();
            unsigned int const uLinks = Next(5);
            for (unsigned int l = 0; l < uLinks; ++l)
                xGraph.m_aaxLinks[u].push_back({Next(uCount), 0.5f * static_cast<float>(Next(5))});
        }
        xGraph.m_uGoal = uGraph % 4 == 0 ? uCount : Next(uCount); // every fourth graph: no goal reachable
        std::vector<unsigned int> auWantPath;
        std::vector<int> aiWantFrom;
        std::vector<unsigned int> const auWant = ReferenceOrder(xGraph, 0, auWantPath, aiWantFrom);

        OrderSearch xSearch(xGraph);
        // Twice: the second search starts from the emptied table and heap.
        for (unsigned int uPass = 0; uPass < 2; ++uPass)
        {
            xSearch.m_auExpanded.clear();
            xSearch.m_aiWeighedFrom.clear();
            OrderSearch::PathList xPath;
            EXPECT_EQ(!auWantPath.empty(), xSearch.Search(&xGraph.m_axVertices[0], xPath));
            EXPECT_EQ(auWant, xSearch.m_auExpanded);
            EXPECT_EQ(aiWantFrom, xSearch.m_aiWeighedFrom) << "each link weighed from its node's record and parent";
            EXPECT_FALSE(xSearch.m_bExpandingOutsideLinks);
            std::vector<unsigned int> auGotPath;
            for (OrderVertex const* pxVertex : xPath)
                auGotPath.push_back(pxVertex->m_uIndex);
            EXPECT_EQ(auWantPath, auGotPath);
        }
    }
}

} // namespace tolva_entitynodeastar_test
