/*
 * Tests how stored curves join the graph store of their blueprint type. An archive is made from
 * the curves a type holds at that moment; the type is then destroyed and set up differently before
 * the archive is loaded. The type must exist before loading, because the chunk adds to it and does
 * not create it.
 */
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Graph.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Graph.h"

#include "Tests/Tolva/Independent/ChunkSystem/Tolva_TestArchive.h"
#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"

#include <gtest/gtest.h>

namespace tolva_chunk_graph_test
{
constexpr unsigned int kuType = 0xC0FFEEu;

class Tolva_Chunk_GraphTest : public ::testing::Test
{
protected:
    void SetUp() override { Tolva_Blueprint_System::Initialise(); }
    void TearDown() override
    {
        Tolva_Blueprint_System::Shutdown();
        Tolva_ChunkLoading_System::UnregisterAllHandlers();
    }
    // Makes a curve from value 0 at time 0 to fEnd at time 1, so one number identifies it.
    static void AddCurve(unsigned int uHash, float fEnd)
    {
        Tolva_GraphStoreNode_Graph<float>* pxNode = new Tolva_GraphStoreNode_Graph<float>();
        pxNode->GetGraph().Initialise(2, 0.0f, fEnd, 0.0f, 1.0f);
        Tolva_Blueprint_System::CreateType(kuType)->GetGraphStore().AddNode(uHash, pxNode);
    }
    // Gives -1 for a missing curve, a value none of the tests store. The type itself must exist.
    static float End(unsigned int uHash)
    {
        Tolva_Graph<float> const* pxGraph = Tolva_Blueprint_System::GetType(kuType)->GetGraphStore().GetGraph<float>(uHash);
        return pxGraph ? pxGraph->GetValueAtTime(1.0f) : -1.0f;
    }
    bool Load(std::vector<unsigned char> const& rxArchive)
    {
        m_xRoots.WriteBundleFile("graph.tlx", rxArchive);
        return Tolva_ChunkLoading_System::LoadTolvaFile("graph.tlx");
    }

    Tolva_TestContentRoots m_xRoots;
};

TEST_F(Tolva_Chunk_GraphTest, CurvesJoinTheirTypeFirstOneWinsAndAnUnknownTypeIsSkipped)
{
    AddCurve(0x77, 4.0f);
    AddCurve(0x88, 6.0f);
    std::vector<unsigned char> const xArchive = Tolva_TestArchive::Build([](Tolva_Chunk_Stream& rxOut) {
        Tolva_Chunk_Graph::Create(rxOut, kuType);
    });
    Tolva_Blueprint_System::DestroyType(kuType);
    // The archive holds 4 for 0x77. The 9 is already present when it loads and has to win, while
    // 0x88 is new and is added.
    AddCurve(0x77, 9.0f);
    ASSERT_TRUE(Load(xArchive));
    EXPECT_EQ(End(0x77), 9.0f);
    EXPECT_EQ(End(0x88), 6.0f);

    // Without the type nothing is made; a cut record keeps what came before.
    Tolva_Blueprint_System::DestroyType(kuType);
    ASSERT_TRUE(Load(xArchive));
    EXPECT_EQ(Tolva_Blueprint_System::GetType(kuType), nullptr);
    // Removes the 16 closing bytes and the last 8 bytes of the curve data, then puts 16 zero bytes
    // back as the ending. The load must still succeed and leave 0x55 alone.
    std::vector<unsigned char> xCut(xArchive.begin(), xArchive.end() - 16 - 8);
    xCut.insert(xCut.end(), 16, 0);
    AddCurve(0x55, 1.0f);
    ASSERT_TRUE(Load(xCut));
    EXPECT_EQ(End(0x55), 1.0f);
}
} // namespace tolva_chunk_graph_test
