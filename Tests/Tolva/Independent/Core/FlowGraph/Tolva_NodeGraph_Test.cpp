#include "Tolva/Independent/Core/NodeGraph/Tolva_NodeGraph.h"

#include "Tests/Tolva/Independent/Core/FlowGraph/Tolva_FG2_TestRecords.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/NodeGraph/Tolva_NG_LinkIterator.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace tolva_nodegraph_test
{
using tolva_fg2_records::Bytes;
using tolva_fg2_records::Node;
constexpr unsigned int kuDefault = Tolva_NG_Node::kuTypeHash;

Bytes GraphBytes(std::vector<Node> const& xNodes)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    tolva_fg2_records::WriteNodeGraph(xOut, xNodes, false);
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

// Three nodes: 10 links its output 1 to node 20's input 5 and node 30's input
// 5; 30 links its output 2 to node 20's input 5 as well.
std::vector<Node> ThreeNodes()
{
    return {Node{kuDefault, 10, {}, {{1, {{20, 5}, {30, 5}}}}},
            Node{kuDefault, 20, {5, 6}, {}},
            Node{kuDefault, 30, {5}, {{2, {{20, 5}}}}}};
}

void PutWord(Bytes& rxBytes, unsigned int uOffset, unsigned int uValue)
{
    for (unsigned int u = 0; u < 4; ++u)
        rxBytes[uOffset + u] = static_cast<unsigned char>(uValue >> (8 * u));
}
} // namespace tolva_nodegraph_test

TEST(NodeGraphTest, EmptyGraphIsThirteenBytesAndOlderVersionsRead)
{
    Tolva_NodeGraph xGraph;
    tolva_nodegraph_test::Bytes const xEmpty = tolva_fg2_records::Written(xGraph);
    EXPECT_EQ(xEmpty, (tolva_nodegraph_test::Bytes{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(tolva_fg2_records::Read(xEmpty, xGraph));

    // Version 0 has no trailing bool; version 2 fails before anything is read.
    EXPECT_TRUE(tolva_fg2_records::Read(tolva_nodegraph_test::Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, xGraph));
    tolva_nodegraph_test::Bytes xV2 = tolva_nodegraph_test::GraphBytes(tolva_nodegraph_test::ThreeNodes());
    tolva_nodegraph_test::PutWord(xV2, 0, 2);
    EXPECT_FALSE(tolva_fg2_records::Read(xV2, xGraph));
    EXPECT_EQ(xGraph.GetNumNodes(), 0u);
}

TEST(NodeGraphTest, NodeRecordVersionsCarryTheirEditorBytes)
{
    // Node record: version word at offset 12 (graph version, count, type hash).
    struct Case
    {
        unsigned int uVersion;
        unsigned int uExtra;
        bool bRead;
    };
    for (Case xCase : {Case{0, 0, true}, Case{1, 20, true}, Case{2, 0, true}, Case{3, 0, false}})
    {
        Tolva_Chunk_Memory_Stream xOut(64u);
        xOut << 1u << 1u << tolva_nodegraph_test::kuDefault << xCase.uVersion << 10 << 0u << 0u;
        for (unsigned int u = 0; u < 16 + xCase.uExtra; ++u)
            xOut << static_cast<unsigned char>(0xEE);
        xOut << 0u << false;
        tolva_nodegraph_test::Bytes const xBytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
        Tolva_NodeGraph xGraph;
        EXPECT_EQ(tolva_fg2_records::Read(xBytes, xGraph), xCase.bRead) << xCase.uVersion;
        EXPECT_EQ(xGraph.GetNode(10) != nullptr, xCase.bRead) << xCase.uVersion;
    }
}

TEST(NodeGraphTest, HandlesFromDataRaiseTheCounter)
{
    Tolva_NodeGraph::s_iNextHandle = Tolva_NodeGraph::kiFirstCounterHandle;
    Tolva_NodeGraph xGraph;
    EXPECT_EQ(xGraph.CreateNode(tolva_nodegraph_test::kuDefault), 1000);
    EXPECT_EQ(xGraph.CreateNode(tolva_nodegraph_test::kuDefault), 1001);
    EXPECT_EQ(xGraph.CreateNode(0x12345678u), -1);

    // A link handle of 5000 counts as much as a node handle.
    std::vector<tolva_fg2_records::Node> xNodes = {{tolva_nodegraph_test::kuDefault, 40, {}, {}}};
    tolva_nodegraph_test::Bytes xBytes = tolva_nodegraph_test::GraphBytes(
        {{tolva_nodegraph_test::kuDefault, 40, {}, {{1, {{41, 0}}}}}, {tolva_nodegraph_test::kuDefault, 41, {0}, {}}});
    Tolva_NodeGraph xRead;
    ASSERT_TRUE(tolva_fg2_records::Read(xBytes, xRead));
    Tolva_NG_Link* pxLink = xRead.GetNode(40)->GetOutputConnector(1)->GetLink(0);
    pxLink->m_iHandle = 5000;
    tolva_nodegraph_test::Bytes const xRewritten = tolva_fg2_records::Written(xRead);
    Tolva_NodeGraph xAgain;
    ASSERT_TRUE(tolva_fg2_records::Read(xRewritten, xAgain));
    EXPECT_GE(xAgain.CreateNode(tolva_nodegraph_test::kuDefault), 5001);

    // A stored handle with no room above it for run-time handles is damage.
    xRead.GetNode(40)->GetOutputConnector(1)->GetLink(0)->m_iHandle = 0x7FFFFFFF;
    EXPECT_FALSE(tolva_fg2_records::Read(tolva_fg2_records::Written(xRead), xAgain));
    EXPECT_LT(Tolva_NodeGraph::s_iNextHandle, 0x40000001);
}

TEST(NodeGraphTest, LinksAreFoundFromTheirTargets)
{
    Tolva_NodeGraph xGraph;
    ASSERT_TRUE(tolva_fg2_records::Read(tolva_nodegraph_test::GraphBytes(tolva_nodegraph_test::ThreeNodes()), xGraph));
    Tolva_NG_Node const* pxTarget = xGraph.GetNode(20);
    ASSERT_NE(pxTarget, nullptr);
    auto const xLinks = pxTarget->GetInputLinks(5);
    ASSERT_EQ(xLinks.GetCount(), 2u);
    EXPECT_EQ(xLinks[0]->m_iSourceNode, 10); // node-table order: 10 before 30
    EXPECT_EQ(xLinks[1]->m_iSourceNode, 30);
    EXPECT_EQ(pxTarget->GetInputLink(5), xLinks[0]);
    EXPECT_EQ(pxTarget->GetInputLinks(6).GetCount(), 0u);
    EXPECT_EQ(pxTarget->GetInputLink(6), nullptr);
    EXPECT_EQ(pxTarget->GetInputConnector(7), nullptr);
    EXPECT_EQ(pxTarget->GetOutputConnector(1), nullptr);

    // The iterator walks the links of output connectors only, in order.
    std::vector<int> xTargets;
    for (Tolva_NG_LinkConstIterator xIt(*xGraph.GetNode(10), true); xIt.IsIterating(); xIt.Next())
    {
        EXPECT_EQ(xIt.GetCurrentConnector()->GetIdentifier(), 1u);
        xTargets.push_back(xIt.GetData()->m_iTargetNode);
    }
    EXPECT_EQ(xTargets, (std::vector<int>{20, 30}));
    EXPECT_FALSE(Tolva_NG_LinkConstIterator(*xGraph.GetNode(20), true).IsIterating());
    EXPECT_FALSE(Tolva_NG_LinkConstIterator(*xGraph.GetNode(20), false).IsIterating());

    // Destroying a node leaves the links pointing at it; an absent handle is ignored.
    xGraph.DestroyNode(999);
    xGraph.DestroyNode(30);
    EXPECT_EQ(xGraph.GetNumNodes(), 2u);
    EXPECT_EQ(pxTarget->GetInputLinks(5).GetCount(), 1u);
    EXPECT_EQ(xGraph.GetNode(10)->GetOutputConnector(1)->GetNumLinks(), 2u);
}

TEST(NodeGraphTest, RecordsRoundTripAndTheFactoryDecides)
{
    Tolva_NodeGraph xGraph;
    tolva_nodegraph_test::Bytes xBytes = tolva_nodegraph_test::GraphBytes(tolva_nodegraph_test::ThreeNodes());
    // One comment group (handle 77) in place of the empty list.
    xBytes.resize(xBytes.size() - 5);
    Tolva_Chunk_Memory_Stream xTail(64u);
    xTail << 1u << 0u << 77 << 0.0f << 0.0f << 0.0f << 0.0f;
    xTail.WriteString(Tolva_String());
    xTail << 0u << false;
    xBytes.insert(xBytes.end(), xTail.GetBuffer(), xTail.GetBuffer() + xTail.GetPosition());
    ASSERT_TRUE(tolva_fg2_records::Read(xBytes, xGraph));
    ASSERT_NE(xGraph.GetCommentGroup(77), nullptr);
    tolva_nodegraph_test::Bytes const xWritten = tolva_fg2_records::Written(xGraph);
    Tolva_NodeGraph xCopy;
    ASSERT_TRUE(tolva_fg2_records::Read(xWritten, xCopy));
    EXPECT_EQ(tolva_fg2_records::Written(xCopy), xWritten);

    // The default factory makes only the generic node; the list is a registry.
    Tolva_NG_NodeFactory xFactory;
    ASSERT_EQ(xFactory.GetSupportedTypes().GetCount(), 1u);
    xFactory.RemoveSupportedType(0x1234u);
    xFactory.RemoveSupportedType(tolva_nodegraph_test::kuDefault);
    EXPECT_EQ(xFactory.GetSupportedTypes().GetCount(), 0u);
    Tolva_NG_Node* pxNode = xFactory.CreateNode(tolva_nodegraph_test::kuDefault);
    EXPECT_NE(pxNode, nullptr);
    delete pxNode;
    tolva_nodegraph_test::Bytes const xUnknown =
        tolva_nodegraph_test::GraphBytes({{tolva_nodegraph_test::kuDefault, 10, {}, {}}, {0xABCDu, 11, {}, {}}});
    Tolva_NodeGraph xRefused;
    EXPECT_FALSE(tolva_fg2_records::Read(xUnknown, xRefused));
    EXPECT_NE(xRefused.GetNode(10), nullptr); // what was read before the failure stays
}

TEST(NodeGraphTest, KeysSharingABucketKeepTheirOrderThroughSaves)
{
    // Nodes 10 and 74 share a node bucket, inputs 5 and 21 a connector bucket;
    // a saved graph reads back and saves the same bytes, whatever the stored order.
    for (bool bSwapped : {false, true})
    {
        std::vector<tolva_nodegraph_test::Node> xNodes = {
            {tolva_nodegraph_test::kuDefault, 74, {21, 5}, {{1, {{10, 5}}}}},
            {tolva_nodegraph_test::kuDefault, 10, {5, 21}, {}}};
        if (bSwapped)
            std::swap(xNodes[0], xNodes[1]);
        Tolva_NodeGraph xGraph;
        ASSERT_TRUE(tolva_fg2_records::Read(tolva_nodegraph_test::GraphBytes(xNodes), xGraph));
        tolva_nodegraph_test::Bytes const xWritten = tolva_fg2_records::Written(xGraph);
        Tolva_NodeGraph xCopy;
        ASSERT_TRUE(tolva_fg2_records::Read(xWritten, xCopy));
        EXPECT_EQ(tolva_fg2_records::Written(xCopy), xWritten) << bSwapped;
    }
}

TEST(NodeGraphTest, DamagedRecordsAreRefusedWithoutHarm)
{
    tolva_nodegraph_test::Bytes const xGood = tolva_nodegraph_test::GraphBytes(tolva_nodegraph_test::ThreeNodes());
    // Every cut of the record reads or refuses, inside a chunk as on a bare stream.
    for (size_t uLength = 0; uLength < xGood.size(); ++uLength)
    {
        Tolva_NodeGraph xGraph;
        tolva_nodegraph_test::Bytes const xCut(xGood.begin(), xGood.begin() + static_cast<long>(uLength));
        EXPECT_FALSE(tolva_fg2_records::Read(xCut, xGraph)) << uLength;
    }
    // Counts the remaining bytes cannot hold (node, connector, link counts).
    for (unsigned int uOffset : {4u, 24u, 37u})
    {
        tolva_nodegraph_test::Bytes xBad = xGood;
        tolva_nodegraph_test::PutWord(xBad, uOffset, 0xFFFFFFF0u);
        Tolva_NodeGraph xGraph;
        EXPECT_FALSE(tolva_fg2_records::Read(xBad, xGraph)) << uOffset;
    }
}
