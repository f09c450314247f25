#include "Tolva/Independent/AI/Nodes/Tolva_EntityNodeAStar.h"

#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Spline.h"

#include <gtest/gtest.h>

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

} // namespace tolva_entitynodeastar_test
