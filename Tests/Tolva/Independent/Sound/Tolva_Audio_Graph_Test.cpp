/*
 * Checks a graph of control points joined by straight lines: how it evaluates, how many points it
 * has room for, how it is stored as a record and how it is sampled from an engine curve. Graphs
 * are built point by point or sampled, written to a memory stream and read back through a record
 * reader over the same bytes. The order of the reads matters, because successive reads on one
 * reader take successive records.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Graph.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace tolva_audio_graph_test
{
Tolva_Audio_Graph Make(std::initializer_list<std::pair<float, float>> axPoints)
{
    Tolva_Audio_Graph xGraph;
    for (auto const& rx : axPoints)
        xGraph.AddControlPoint(rx.first, rx.second);
    return xGraph;
}

TEST(Tolva_Audio_GraphTest, EvaluationAndLastChange)
{
    // No points answer 0. One point is a constant, so x on either side of 2 gives 0.7.
    EXPECT_EQ(Tolva_Audio_Graph().Evaluate(3.0f), 0.0f);
    Tolva_Audio_Graph const xOne = Make({{2.0f, 0.7f}});
    EXPECT_EQ(xOne.Evaluate(-5.0f), 0.7f);
    EXPECT_EQ(xOne.Evaluate(50.0f), 0.7f);
    // Added out of order: sorted by x; clamped at both ends.
    Tolva_Audio_Graph const xRamp = Make({{4.0f, 1.0f}, {0.0f, 0.0f}});
    // A quarter of the way from (0, 0) to (4, 1): 0 + 1 * 1/4 = 0.25, which a float holds exactly.
    EXPECT_EQ(xRamp.Evaluate(1.0f), 0.25f);
    EXPECT_EQ(xRamp.Evaluate(-1.0f), 0.0f);
    EXPECT_EQ(xRamp.Evaluate(9.0f), 1.0f);
    // Two points at one x: below it the first y, at or above it the last.
    Tolva_Audio_Graph const xStep = Make({{1.0f, 0.0f}, {1.0f, 1.0f}});
    EXPECT_EQ(xStep.Evaluate(0.5f), xStep.GetControlPoint(0)->y);
    EXPECT_EQ(xStep.Evaluate(1.0f), xStep.GetControlPoint(1)->y);

    struct Case
    {
        Tolva_Audio_Graph xGraph;
        // The x at which y last changes, leaving out a flat tail: y of 1, 0, 0, 0 at x 0, 2, 5, 9
        // gives 2.
        float fLastChange;
    } const axCases[] = {
        {Make({{1.0f, 1.0f}}), 0.0f},
        {Make({{0.0f, 1.0f}, {5.0f, 1.0f}}), 0.0f},
        {Make({{0.0f, 1.0f}, {5.0f, 0.0f}}), 5.0f},
        {Make({{0.0f, 1.0f}, {2.0f, 0.0f}, {5.0f, 0.0f}, {9.0f, 0.0f}}), 2.0f},
        {Make({{0.0f, 0.0f}, {2.0f, 0.0f}, {5.0f, 0.0f}}), 2.0f}, // never the first point
        {Make({{0.0f, 1.0f}, {2.0f, 0.5f}, {5.0f, 0.0f}}), 5.0f},
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(rxCase.xGraph.GetLastChangeInY(), rxCase.fLastChange);
}

TEST(Tolva_Audio_GraphTest, RoomAndRecords)
{
    Tolva_Audio_Graph xFull;
    // A graph built empty takes 16 points; the next one is refused with null.
    for (int i = 0; i < 16; ++i)
        ASSERT_NE(xFull.AddControlPoint(static_cast<float>(i), 0.0f), nullptr);
    EXPECT_EQ(xFull.AddControlPoint(99.0f, 1.0f), nullptr);

    // A read graph has room for its own points only.
    Tolva_Chunk_Memory_Stream xOut(256u);
    Make({{0.0f, 0.0f}, {1.0f, 1.0f}}).WriteToChunkStream(xOut);
    // The graph's version 0 and count 2 come first. Its first point is version 0, x, y, the flag
    // and a 16-bit value; the second is a lone version 7. The cast matters, since a plain 0 would
    // be streamed as a wider int.
    xOut << 0u << 2u << 0u << 3.0f << 0.5f << true << static_cast<unsigned short>(0) << 7u; // flagged point, then another version
    // The input ends at the write position, not at the 256 bytes of the buffer.
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
    Tolva_RecordReader xReader(xIn);
    Tolva_Audio_Graph xRead;
    ASSERT_TRUE(xRead.ReadFromChunkStream(xReader));
    EXPECT_EQ(xRead.GetNumControlPoints(), 2u);
    EXPECT_EQ(xRead.AddControlPoint(0.5f, 0.5f), nullptr);
    Tolva_Audio_Graph xOdd;
    ASSERT_TRUE(xOdd.ReadFromChunkStream(xReader));
    ASSERT_EQ(xOdd.GetNumControlPoints(), 2u);
    EXPECT_EQ(xOdd.GetControlPoint(0)->y, 0.5f); // read in stored order
    EXPECT_EQ(xOdd.GetControlPoint(1)->x, 0.0f); // the version-7 point stays at (0, 0)
    // Equal positions show that the version-7 point used up its version number and nothing more.
    EXPECT_EQ(xReader.GetPosition(), xOut.GetPosition());

    // A newer graph record keeps the graph; a count past the record fails.
    Tolva_Chunk_Memory_Stream xBad(64u);
    // Two records in a row: a lone version 1, then version 0 with a count of 500. The first read
    // has to stop right after its version, or the second would start in the wrong place.
    xBad << 1u << 0u << 500u;
    Tolva_Chunk_Memory_Stream xBadIn(static_cast<void const*>(xBad.GetBuffer()), xBad.GetPosition());
    Tolva_RecordReader xBadReader(xBadIn);
    ASSERT_TRUE(xRead.ReadFromChunkStream(xBadReader));
    EXPECT_EQ(xRead.GetNumControlPoints(), 2u);
    EXPECT_FALSE(xRead.ReadFromChunkStream(xBadReader));
    EXPECT_EQ(xRead.GetNumControlPoints(), 2u);
}

TEST(Tolva_Audio_GraphTest, SampledFromAnEngineCurveAndYRange)
{
    // A linear engine curve from (1, 0) to (8, 7): eight points one apart,
    // x scaled by 2, y the curve's value.
    Tolva_Graph<float> const xCurve(64, 0.0f, 7.0f, 1.0f, 8.0f);
    Tolva_Audio_Graph xSampled(&xCurve, 2.0f);
    ASSERT_EQ(xSampled.GetNumControlPoints(), 8u);
    for (unsigned int u = 0; u < 8; ++u)
    {
        // For u = 3 the curve is sampled at x = 4, giving the point (8, 3).
        EXPECT_FLOAT_EQ(xSampled.GetControlPoint(u)->x, 2.0f * (1.0f + float(u)));
        EXPECT_NEAR(xSampled.GetControlPoint(u)->y, float(u), 1e-4f);
    }
    EXPECT_EQ(xSampled.AddControlPoint(0.0f, 0.0f), nullptr); // room for its eight only
    EXPECT_NEAR(xSampled.GetDomainMaxY(), 7.0f, 1e-4f);
    EXPECT_NEAR(xSampled.GetDomainMinY(), 0.0f, 1e-4f);
    // Without a curve the graph is simply empty.
    EXPECT_EQ(Tolva_Audio_Graph(nullptr, 1.0f).GetNumControlPoints(), 0u);
    Tolva_Chunk_Memory_Stream xOut(256u);
    xSampled.WriteToChunkStream(xOut);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
    Tolva_RecordReader xReader(xIn);
    Tolva_Audio_Graph const xRead(xReader);
    ASSERT_EQ(xRead.GetNumControlPoints(), 8u);
    EXPECT_EQ(xRead.GetControlPoint(7)->x, xSampled.GetControlPoint(7)->x);

    Tolva_Audio_Graph const xEmpty;
    // With no points the range is inverted, the minimum above the maximum, so a caller can't use
    // it as a span.
    EXPECT_EQ(xEmpty.GetDomainMinY(), 1e30f);
    EXPECT_EQ(xEmpty.GetDomainMaxY(), -1e30f);
    // The y values run opposite to the x values, so these results show that only x decides the
    // order.
    Tolva_Audio_Graph_Point const xA{1.0f, 5.0f}, xB{2.0f, -5.0f};
    EXPECT_EQ(Tolva_Audio_Graph::CompareControlPoints(&xA, &xB), -1);
    EXPECT_EQ(Tolva_Audio_Graph::CompareControlPoints(&xB, &xA), 1);
    EXPECT_EQ(Tolva_Audio_Graph::CompareControlPoints(&xA, &xA), 0);
}
} // namespace tolva_audio_graph_test
