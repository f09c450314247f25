/*
 * Writes small navigation chunks into a bundle file, loads them through the chunk system and
 * checks what reaches the static navigation system. Graphs come either from
 * Tolva_Chunk_Navigation::Create or from a hand-written chunk whose version, flags and tail a case
 * can bend. The load call reports success even where a graph is refused, so the verdict is read
 * from the navigation system's state. That state outlives a load, and a graph is accepted only
 * while no waypoints are held, so tests call Reset between good loads. The last test needs no
 * system and feeds raw words straight to the section readers.
 */
#include <limits>
#include "Tolva/Independent/AI/Tolva_AI_LOFData.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Navigation.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include "Tests/Tolva/Independent/ChunkSystem/Tolva_TestArchive.h"
#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"

#include <gtest/gtest.h>

namespace tolva_chunk_navigation_test
{
// Three waypoints: 0 -> 1, 2; 1 has none; 2 -> 0.
struct Graph
{
    // Connections have no stored start index: a waypoint's run begins where the counts before it
    // end. The counts 2, 0, 1 put waypoint 0 at connections 0 and 1, and waypoint 2 at connection
    // 2. Their sum must stay equal to the size of axConnections, or the graph is no longer a valid
    // baseline for the damaged copies.
    Tolva_AI_NavVertex axWaypoints[3];
    float afRadii[3] = {1.234f, 2.0f, 0.5f};
    Tolva_AI_NavConnection axConnections[3];
    float afCosts[3] = {1.5f, 2.25f, 3.0f};
    Graph()
    {
        unsigned char const aucCounts[3] = {2, 0, 1};
        for (unsigned int u = 0; u < 3; ++u)
        {
            // Gives x = 0, 4 and 8, so the waypoints are distinct and waypoint 0 sits at 0, which
            // a later check uses to tell this graph from another.
            axWaypoints[u].m_afPosition[0] = static_cast<float>(u) * 4.0f;
            axWaypoints[u].m_ucNumConnections = aucCounts[u];
            axWaypoints[u].m_usFlags = static_cast<uint16_t>(0x10 + u);
        }
        uint16_t const ausTargets[3] = {1, 2, 0};
        for (unsigned int u = 0; u < 3; ++u)
        {
            axConnections[u].m_usTarget = ausTargets[u];
            axConnections[u].m_usFlags = 0x9; // bit 0 is cleared on loading
        }
    }
};

// Sets up the static navigation system and the chunk handler around each test, so no graph or
// handler leaks from one test into the next.
class Tolva_Chunk_NavigationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_AI_Navigation_System::Initialise();
        Tolva_Chunk_Navigation::RegisterHandlers();
    }
    // Undoes SetUp in reverse order, so the handlers are gone before the system they fill. One
    // test shuts the system down itself, which makes this Shutdown a second call.
    void TearDown() override
    {
        Tolva_ChunkLoading_System::UnregisterAllHandlers();
        Tolva_AI_Navigation_System::Shutdown();
    }
    // Builds an archive from whatever fnWrite emits, stores it in the test's content root and
    // loads it by name. True does not mean that the graph was accepted, so callers must still
    // query the navigation system.
    bool Load(std::function<void(Tolva_Chunk_Stream&)> const& fnWrite)
    {
        m_xRoots.WriteBundleFile("nav.tlx", Tolva_TestArchive::Build(fnWrite));
        return Tolva_ChunkLoading_System::LoadTolvaFile("nav.tlx");
    }
    // A graph chunk by hand: iVersion, flags, K, the graph's records, then
    // fnAfterGraph writes the tree and sections.
    static void WriteGraph(Tolva_Chunk_Stream& rxOut, int iVersion, int iFlags, unsigned int uOldBlock, Graph const& rxGraph,
                           unsigned int uNumConnections, std::function<void(Tolva_Chunk_Stream&)> const& fnAfterGraph)
    {
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_Navigation::kuID), iVersion, iFlags);
        rxOut << 3 << uOldBlock;
        // The field order here is the chunk's format, not the layout of Tolva_AI_NavVertex: the
        // radius comes from a separate array and sits between the position and the connection
        // count. Moving a field shifts everything read after it.
        for (unsigned int u = 0; u < 3; ++u)
        {
            Tolva_AI_NavVertex const& rx = rxGraph.axWaypoints[u];
            rxOut << rx.m_afPosition[0] << rx.m_afPosition[1] << rx.m_afPosition[2] << rxGraph.afRadii[u] << rx.m_ucNumConnections
                  << rx.m_usWord << rx.m_usFlags << rx.m_ucByte;
        }
        // Writes the count as asked but at most three records, so a case can claim 1000
        // connections without reading past the arrays.
        rxOut << uNumConnections;
        for (unsigned int u = 0; u < 3 && u < uNumConnections; ++u)
            rxOut << rxGraph.axConnections[u].m_usTarget << rxGraph.axConnections[u].m_usFlags << rxGraph.afCosts[u];
        // Must run before WriteChunk_End so that the tree and the sections lie inside the chunk.
        fnAfterGraph(rxOut);
        rxOut.WriteChunk_End();
    }
    // The smallest tree that a version 21 chunk accepts. It has to come before the optional
    // sections, and leaving it out gets the graph refused.
    static void EmptyBVH(Tolva_Chunk_Stream& rxOut) { rxOut << 2u << 0u << 0u; }

    // Being a member, it exists before SetUp and is destroyed after TearDown, so the content root
    // is there for the whole test.
    Tolva_TestContentRoots m_xRoots;
};

TEST_F(Tolva_Chunk_NavigationTest, AGraphLoadsWithRadiiCostsAndRunningConnectionStarts)
{
    Graph const xGraph;
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        Tolva_Chunk_Navigation::Create(rxOut, xGraph.axWaypoints, xGraph.afRadii, 3, xGraph.axConnections, xGraph.afCosts, 3);
    }));
    ASSERT_EQ(Tolva_AI_Navigation_System::GetNumWaypoints(), 3u);
    ASSERT_EQ(Tolva_AI_Navigation_System::GetNumConnections(), 3u);
    EXPECT_TRUE(Tolva_AI_Navigation_System::AreWaypointsValid());
    Tolva_AI_NavVertex const* px = Tolva_AI_Navigation_System::GetWaypointStorage();
    Tolva_AI_NavConnection const* pxC = Tolva_AI_Navigation_System::GetNavConnectionStorage();
    // Radius 1.234 is kept as 123 whole hundredths, while the square comes from the full value:
    // 1.234 * 1.234 = 1.522756, where 1.23 squared would give 1.5129.
    EXPECT_EQ(px[0].m_usRadius100, 123u);
    EXPECT_FLOAT_EQ(px[0].m_fRadiusSquared, 1.522756f);
    EXPECT_EQ(px[2].m_usFlags, 0x12u);
    EXPECT_EQ(px[0].m_pxConnections, pxC);
    // A waypoint without connections gets a null pointer, not the running start pxC + 2, which
    // belongs to waypoint 2.
    EXPECT_EQ(px[1].m_pxConnections, nullptr);
    EXPECT_EQ(px[2].m_pxConnections, pxC + 2);
    EXPECT_EQ(pxC[1].m_usTarget, 2u);
    // Written as 0x9; with bit 0 cleared 0x8 remains.
    EXPECT_EQ(pxC[1].m_usFlags, 0x8u);
    EXPECT_EQ(pxC[1].m_usCost100, 225u);
    EXPECT_EQ(Tolva_AI_Navigation_System::GetWaypointWeights()[2], 0u);
    // Version 20 builds the tree from the waypoints.
    EXPECT_FALSE(Tolva_AI_Navigation_System::GetWaypointTree().IsEmpty());
    EXPECT_EQ(Tolva_AI_Navigation_System::GetWaypointTree().GetItemEnd(), 3u);

    // A second graph while waypoints are loaded is refused; Reset lets one in.
    Graph xOther;
    // A marker: x is 99 here and 0 in the first graph, so one read of waypoint 0 tells which graph
    // is held.
    xOther.axWaypoints[0].m_afPosition[0] = 99.0f;
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        Tolva_Chunk_Navigation::Create(rxOut, xOther.axWaypoints, xOther.afRadii, 3, xOther.axConnections, xOther.afCosts, 3);
    }));
    EXPECT_EQ(Tolva_AI_Navigation_System::GetWaypointStorage()[0].m_afPosition[0], 0.0f);
    Tolva_AI_Navigation_System::Reset();
    EXPECT_FALSE(Tolva_AI_Navigation_System::AreWaypointsValid());
    // Version 21 with every optional section: the old block, the 8- and
    // 24-byte lists (flags 4 and 2).
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        // Flags 6 is 4 | 2, and the 1 after it announces the old block. The tail must follow the
        // reader's order: old block, tree, 8-byte list, 24-byte list.
        WriteGraph(rxOut, 21, 6, 1, xOther, 3, [](Tolva_Chunk_Stream& rxTail) {
            // The waypoints and connections end 2 bytes past a multiple of
            // 4, so the 6 bytes of the old block end on one: no padding.
            rxTail.WritePadding(3 * 2, 0);
            rxTail << 1u;
            rxTail.WritePadding(2 + 16, 0);
            EmptyBVH(rxTail);
            // Each list is a count followed by its records, here one of 8 bytes and then one of
            // 24.
            rxTail << 1u;
            rxTail.WritePadding(8, 0);
            rxTail << 1u;
            rxTail.WritePadding(24, 0);
        });
    }));
    ASSERT_EQ(Tolva_AI_Navigation_System::GetNumWaypoints(), 3u);
    EXPECT_EQ(Tolva_AI_Navigation_System::GetWaypointStorage()[0].m_afPosition[0], 99.0f);
}

TEST_F(Tolva_Chunk_NavigationTest, DamagedGraphsAreRefusedAndLeaveNoWaypoints)
{
    Graph xGraph;
    Graph xTooMany;
    // The counts become 2 + 1 + 1 = 4 while three connections are stored.
    xTooMany.axWaypoints[1].m_ucNumConnections = 1;
    Graph xBeyond;
    // Waypoints are numbered 0 to 2, so 3 is the first target out of range.
    xBeyond.axConnections[2].m_usTarget = 3;
    Graph xNotANumber;
    xNotANumber.afCosts[1] = std::numeric_limits<float>::quiet_NaN();
    Graph xHuge;
    // 3e7 is 3e9 in hundredths, more than a signed 32-bit integer can hold.
    xHuge.afCosts[0] = 3e7f;
    struct Case
    {
        char const* szWhat;
        int iVersion;
        Graph const* pxGraph;
        // The count written to the chunk, which may exceed the three records that follow it.
        unsigned int uNumConnections;
        bool bTree;
    };
    Case const axCases[] = {
        {"version 19", 19, &xGraph, 3, true},
        {"version 22", 22, &xGraph, 3, true},
        {"more connections than allowed", 21, &xGraph, Tolva_Chunk_Navigation::kuMaxConnections + 1, true},
        {"connection count past the chunk", 21, &xGraph, 1000, true},
        {"counts name more connections than stored", 21, &xTooMany, 3, true},
        {"a target beyond the last waypoint", 21, &xBeyond, 3, true},
        {"a cost that is not a number", 21, &xNotANumber, 3, true},
        {"a cost past what hundredths can count", 21, &xHuge, 3, true},
        {"the tree is missing", 21, &xGraph, 3, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
            // Flags and old block are 0, so nothing optional is expected and the damage named by
            // the case is the only reason for refusal.
            WriteGraph(rxOut, rxCase.iVersion, 0, 0, *rxCase.pxGraph, rxCase.uNumConnections, [&](Tolva_Chunk_Stream& rxTail) {
                if (rxCase.bTree)
                    EmptyBVH(rxTail);
            });
        }));
        // The loop has no Reset: a refused graph has to leave the system empty by itself, with
        // nothing half loaded.
        EXPECT_EQ(Tolva_AI_Navigation_System::GetNumWaypoints(), 0u);
        EXPECT_FALSE(Tolva_AI_Navigation_System::AreWaypointsValid());
    }
    // Without the system nothing loads.
    Tolva_AI_Navigation_System::Shutdown();
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        Tolva_Chunk_Navigation::Create(rxOut, xGraph.axWaypoints, xGraph.afRadii, 3, xGraph.axConnections, xGraph.afCosts, 3);
    }));
    EXPECT_EQ(Tolva_AI_Navigation_System::GetNumWaypoints(), 0u);
}

TEST_F(Tolva_Chunk_NavigationTest, UnreadableUserWaypointsKeepTheGraphAndPassOverTheRest)
{
    Graph const xGraph;
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        // Flag 1 announces user waypoints straight after the tree. Once their version is
        // unreadable their length is unknown, so no later section can be located, neither the flag
        // 2 list nor the unflagged records.
        WriteGraph(rxOut, 21, 1 | 2, 0, xGraph, 3, [](Tolva_Chunk_Stream& rxTail) {
            EmptyBVH(rxTail);
            rxTail << 0xFFFFFFFFu << 0xFFFFFFFFu; // records only the system could read
            rxTail << 0u << 1u << 0u << 0u;        // would read as line-of-fire data
        });
    }));
    EXPECT_EQ(Tolva_AI_Navigation_System::GetNumWaypoints(), 3u);
    // Null shows that the four trailing words were passed over. Read as line of fire they would be
    // version 0, one waypoint and 8 bytes of minima.
    EXPECT_EQ(Tolva_AI_Navigation_System::GetLOFData(), nullptr);
}

TEST_F(Tolva_Chunk_NavigationTest, UserWaypointsAndLanesArriveWithTheGraph)
{
    Graph const xGraph;
    auto const fnLanes = [](uint16_t usWaypoint) {
        // Captures usWaypoint by value because the returned lambda runs after the outer call has
        // ended.
        return [usWaypoint](Tolva_Chunk_Stream& rxTail) {
            EmptyBVH(rxTail);
            std::vector<Tolva_AI_UserWaypoint> xUser(2);
            xUser[1].m_xPosition = {1.0f, 2.0f, 3.0f};
            xUser[1].m_fRadius = 0.5f;
            Tolva_AI_NavigationSections::WriteUserWaypoints(rxTail, xUser);
            Tolva_AI_WaypointLanes xLanes;
            xLanes.m_xPoints.resize(2);
            xLanes.m_xPoints[1].m_usWaypoint = usWaypoint;
            // Links points 0 and 1, both of which exist, so the waypoint index is the only thing
            // that can make the lanes unfit.
            xLanes.m_xLinks.push_back({0, 1});
            xLanes.m_xStructures.push_back({0, 1});
            Tolva_AI_NavigationSections::WriteLanes(rxTail, xLanes);
        };
    };
    // Flags 1 | 8 announce user waypoints and then lanes, the order in which fnLanes writes them.
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) { WriteGraph(rxOut, 21, 1 | 8, 0, xGraph, 3, fnLanes(2)); }));
    ASSERT_EQ(Tolva_AI_Navigation_System::GetUserWaypoints().size(), 2u);
    EXPECT_EQ(Tolva_AI_Navigation_System::GetUserWaypoints()[1].m_fRadius, 0.5f);
    EXPECT_EQ(Tolva_AI_Navigation_System::GetWaypointLanes().m_xLinks.size(), 1u);
    EXPECT_EQ(Tolva_AI_Navigation_System::GetWaypointLanes().m_xPoints[1].m_usWaypoint, 2);

    // A lane naming waypoint 3 of a three-waypoint graph: the lanes go, the graph stays.
    Tolva_AI_Navigation_System::Reset();
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) { WriteGraph(rxOut, 21, 1 | 8, 0, xGraph, 3, fnLanes(3)); }));
    EXPECT_EQ(Tolva_AI_Navigation_System::GetNumWaypoints(), 3u);
    // Dropping the lanes does not undo the user waypoints read before them.
    EXPECT_EQ(Tolva_AI_Navigation_System::GetUserWaypoints().size(), 2u);
    EXPECT_TRUE(Tolva_AI_Navigation_System::GetWaypointLanes().m_xPoints.empty());
    Tolva_AI_Navigation_System::Reset();
    EXPECT_TRUE(Tolva_AI_Navigation_System::GetUserWaypoints().empty());
}

TEST_F(Tolva_Chunk_NavigationTest, LineOfFireAndGamesceneRecordsArriveWithTheGraph)
{
    Graph const xGraph;
    Tolva_AI_LOFData xLOF;
    uint8_t const aucMin[8] = {1, 2, 3, 4, 5, 6, 7, 8}, aucMax[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    // Values for waypoint 2, the last one of the graph, so the record just fits. Minima differ by
    // sector, which exposes a shifted read: sector 7 must give 8.
    xLOF.SetValues(2, aucMin, aucMax);
    GS2WaypointData xGS2;
    unsigned int const auGuids[2] = {700u, 701u};
    xGS2.AddWaypoint(nullptr, 0);
    xGS2.AddWaypoint(auGuids, 2);
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        Tolva_Chunk_Navigation::Create(rxOut, xGraph.axWaypoints, xGraph.afRadii, 3, xGraph.axConnections, xGraph.afCosts, 3, &xLOF,
                                       &xGS2);
    }));
    ASSERT_EQ(Tolva_AI_Navigation_System::GetNumWaypoints(), 3u);
    ASSERT_NE(Tolva_AI_Navigation_System::GetLOFData(), nullptr);
    EXPECT_EQ(Tolva_AI_Navigation_System::GetLOFData()->GetMinLOFValueForSector(2, 7), 8u);
    EXPECT_EQ(Tolva_AI_Navigation_System::GetLOFData()->GetMaxLOFValue(2, 0), 9u);
    unsigned int const* puGuids = nullptr;
    unsigned int uCount = 0;
    ASSERT_TRUE(Tolva_AI_Navigation_System::GetGS2WaypointData().GetGS2NodeGuidsFromWPIndex(1, puGuids, uCount));
    EXPECT_EQ(uCount, 2u);
    EXPECT_EQ(puGuids[1], 701u);

    // Older chunks end after the graph: no line-of-fire data, no gamescene waypoints.
    Tolva_AI_Navigation_System::Reset();
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        Tolva_Chunk_Navigation::Create(rxOut, xGraph.axWaypoints, xGraph.afRadii, 3, xGraph.axConnections, xGraph.afCosts, 3);
    }));
    EXPECT_EQ(Tolva_AI_Navigation_System::GetLOFData(), nullptr);
    EXPECT_EQ(Tolva_AI_Navigation_System::GetGS2WaypointData().GetNumWaypoints(), 0u);

    // Version 0 line of fire (minima only) beside gamescene data only.
    Tolva_AI_Navigation_System::Reset();
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        // Flags stay 0: line-of-fire and gamescene records have no flag bit and simply follow the
        // tree, in that order.
        WriteGraph(rxOut, 21, 0, 0, xGraph, 3, [&](Tolva_Chunk_Stream& rxTail) {
            EmptyBVH(rxTail);
            rxTail << 0u << 1u;
            for (uint8_t const uc : aucMin)
                rxTail << uc;
            xGS2.WriteToChunkStream(rxTail);
        });
    }));
    ASSERT_NE(Tolva_AI_Navigation_System::GetLOFData(), nullptr);
    // With no maxima stored, the minimum serves as the maximum: sector 3 holds 4 in aucMin.
    EXPECT_EQ(Tolva_AI_Navigation_System::GetLOFData()->GetMaxLOFValue(0, 3), 4u);
    EXPECT_EQ(Tolva_AI_Navigation_System::GetGS2WaypointData().GetNumWaypoints(), 2u);
}

TEST_F(Tolva_Chunk_NavigationTest, UnfitMarkupRecordsAreDroppedAndTheGraphStays)
{
    Graph const xGraph;
    struct Case
    {
        char const* szWhat;
        std::function<void(Tolva_Chunk_Stream&)> fnRecords;
        // Whether the gamescene record survives. It does when the line-of-fire record before it
        // can be read to its end, even if that record is then rejected for not fitting the graph.
        // With an unknown version or missing bytes its end cannot be found, and both are lost.
        bool bGS2;
    };
    Tolva_AI_LOFData xFourWaypoints;
    uint8_t const aucSome[8] = {3, 3, 3, 3, 3, 3, 3, 3};
    // Setting index 3 makes the data cover four waypoints, one more than the graph has.
    xFourWaypoints.SetValues(3, aucSome, aucSome);
    GS2WaypointData xGS2;
    xGS2.AddWaypoint(nullptr, 0);
    Case const axCases[] = {
        {"line of fire past the graph", [&](Tolva_Chunk_Stream& rx) { xFourWaypoints.WriteToChunkStream(rx); xGS2.WriteToChunkStream(rx); },
         true},
        {"unknown line-of-fire version", [&](Tolva_Chunk_Stream& rx) { rx << 7u << 0u; xGS2.WriteToChunkStream(rx); }, false},
        {"line of fire cut short", [](Tolva_Chunk_Stream& rx) { rx << 1u << 2u << 0u; }, false},
        // An empty line-of-fire record, then one waypoint whose run (u16 2) is not the total (1).
        {"gamescene runs that do not add up", [](Tolva_Chunk_Stream& rx) { rx << 0u << 0u << 1u << 1u << 1u << uint16_t(2) << 0u; }, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        // Needed before each load, since the graph kept by the previous case would cause the next
        // one to be refused.
        Tolva_AI_Navigation_System::Reset();
        ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
            WriteGraph(rxOut, 21, 0, 0, xGraph, 3, [&](Tolva_Chunk_Stream& rxTail) {
                EmptyBVH(rxTail);
                rxCase.fnRecords(rxTail);
            });
        }));
        EXPECT_EQ(Tolva_AI_Navigation_System::GetNumWaypoints(), 3u);
        // Holds for the last case too: a line-of-fire record with zero waypoints leaves no data
        // behind.
        EXPECT_EQ(Tolva_AI_Navigation_System::GetLOFData(), nullptr);
        EXPECT_EQ(Tolva_AI_Navigation_System::GetGS2WaypointData().GetNumWaypoints(), rxCase.bGS2 ? 1u : 0u);
    }
}

TEST(Tolva_Chunk_NavigationSectionsTest, OldAndNewVersionsAndRefusals)
{
    // Version 0 user waypoints carry positions only.
    std::vector<unsigned int> const xOld = {0u, 1u, 0x3F800000u, 0x40000000u, 0x40400000u};
    std::vector<Tolva_AI_UserWaypoint> xRead;
    {
        Tolva_Chunk_Memory_Stream xIn(xOld.data(), static_cast<unsigned int>(xOld.size() * 4));
        ASSERT_TRUE(Tolva_AI_NavigationSections::ReadUserWaypoints(xIn, xRead));
    }
    ASSERT_EQ(xRead.size(), 1u);
    EXPECT_EQ(xRead[0].m_xPosition.z, 3.0f);
    EXPECT_EQ(xRead[0].m_fRadius, 1.0f);
    // Written at the current version, read back the same.
    Tolva_Chunk_Memory_Stream xOut(64u);
    Tolva_AI_NavigationSections::WriteUserWaypoints(xOut, xRead);
    std::vector<Tolva_AI_UserWaypoint> xBack;
    {
        // The length is the position reached by writing, not the buffer's size, so the reader sees
        // only the bytes that were written.
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        ASSERT_TRUE(Tolva_AI_NavigationSections::ReadUserWaypoints(xIn, xBack));
    }
    ASSERT_EQ(xBack.size(), 1u);
    EXPECT_EQ(xBack[0].m_xPosition.y, 2.0f);

    // A record at version 1 is four words: x, y, z and radius. "Cut short" therefore supplies 8 of
    // 16 bytes, and "count past the bytes" has 4 bytes for 1000 records.
    struct Case
    {
        char const* szWhat;
        std::vector<unsigned int> xWords;
    } const axUserCases[] = {
        {"newer version", {2u, 0u}},
        {"count past the bytes", {1u, 1000u, 0u}},
        {"cut short", {1u, 1u, 0u, 0u}},
        {"negative radius", {1u, 1u, 0u, 0u, 0u, 0xBF800000u}},
        {"NaN position", {1u, 1u, 0x7FC00000u, 0u, 0u, 0u}},
    };
    for (Case const& rxCase : axUserCases)
    {
        // Starts with three entries so that a failed read can be seen to leave the caller's vector
        // as it was.
        std::vector<Tolva_AI_UserWaypoint> xKept(3);
        Tolva_Chunk_Memory_Stream xIn(rxCase.xWords.data(), static_cast<unsigned int>(rxCase.xWords.size() * 4));
        EXPECT_FALSE(Tolva_AI_NavigationSections::ReadUserWaypoints(xIn, xKept)) << rxCase.szWhat;
        EXPECT_EQ(xKept.size(), 3u) << rxCase.szWhat;
    }
    // Lanes: version, points (16 bytes), links, structures.
    Case const axLaneCases[] = {
        {"newer version", {1u, 0u, 0u, 0u}},
        {"link past the points", {0u, 1u, 0u, 0u, 0u, 0xFFFFu, 1u, 0x00010000u, 0u}},
        {"structure past the links", {0u, 0u, 0u, 1u, 0x00010000u}},
        {"point count past the bytes", {0u, 0xFFFFFFFFu}},
    };
    for (Case const& rxCase : axLaneCases)
    {
        Tolva_AI_WaypointLanes xKept;
        // One point placed beforehand must still be there after the refusal, so the reader may not
        // clear its output first.
        xKept.m_xPoints.resize(1);
        Tolva_Chunk_Memory_Stream xIn(rxCase.xWords.data(), static_cast<unsigned int>(rxCase.xWords.size() * 4));
        EXPECT_FALSE(Tolva_AI_NavigationSections::ReadLanes(xIn, xKept)) << rxCase.szWhat;
        EXPECT_EQ(xKept.m_xPoints.size(), 1u) << rxCase.szWhat;
    }
}
} // namespace tolva_chunk_navigation_test
