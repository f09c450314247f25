// The waypoint-to-waypoint visibility: the symmetric window test, its record
// (both bit-set forms, surplus words, damaged records) and its bounds.
#include "Project/Tamber4/Game/Independent/AI/ZT_WaypointLOFData.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace zt_waypoint_lof_data_test
{
// A record built word by word: 32-bit and 16-bit values in order.
struct Record
{
    // 64 is just the starting size; the record with 41 waypoints is longer, so the stream has to
    // grow.
    Tolva_Chunk_Memory_Stream xOut{64u};
    Record& U32(uint32_t u)
    {
        xOut << static_cast<unsigned int>(u);
        return *this;
    }
    Record& U16(uint16_t us)
    {
        xOut << static_cast<unsigned short>(us);
        return *this;
    }
    Record& F32(float f)
    {
        xOut << f;
        return *this;
    }
    bool ReadInto(ZT_WaypointLOFData& rxData)
    {
        // Reads from a second stream over the written bytes, limited to their exact length, so a
        // short record runs out where the test stopped writing.
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        bool const bOk = rxData.ReadFromChunkStream(xIn);
        uConsumed = xIn.GetPosition();
        return bOk;
    }
    // How far the last read got. Comparing it with the length written shows whether surplus words
    // were stepped over.
    unsigned int uConsumed = 0;
};

class ZT_WaypointLOFDataTest : public ::testing::Test
{
protected:
    // The instance is shared between tests, so its data is dropped after each one.
    void TearDown() override { ZT_WaypointLOFData::Shutdown(); }
    ZT_WaypointLOFData& m_rxData = ZT_WaypointLOFData::GetInstance();
};

TEST_F(ZT_WaypointLOFDataTest, BothOrdersReadTheLowerWaypointsWindow)
{
    m_rxData.InitialiseData(10);
    ASSERT_TRUE(m_rxData.SetWindow(3, 5, 9));
    // Bits count from the start of the window: waypoint 7 in window 5..9 is bit 2. Waypoint 8
    // would be bit 3, which stays clear.
    m_rxData.SetBit(3, 7 - 5, true);
    struct Case
    {
        unsigned int uA, uB;
        bool bSees;
    };
    Case const axCases[] = {
        {7, 3, true},  {3, 7, true},   {3, 8, false},      {3, 4, false} /* below the window */,
        {3, 3, false} /* itself: whatever the data says */, {3, 10, false} /* past the count */,
        {0xFFFF, 3, false}, {3, 0xFFFF, false}, {3, 70000, false},
    };
    for (Case const& c : axCases)
        EXPECT_EQ(m_rxData.GetCanSeeWP(c.uA, c.uB), c.bSees) << c.uA << " " << c.uB;
    // The width is last minus first, 9 - 5 = 4, although the window covers five waypoints. An
    // index past the count gives 0.
    EXPECT_EQ(m_rxData.GetVisibilityWidth(3), 4u);
    EXPECT_EQ(m_rxData.GetVisibilityWidth(99), 0u);
}

TEST_F(ZT_WaypointLOFDataTest, RecordsReadInBothBitSetFormsAndRoundTrip)
{
    // Waypoint 0: window 0..40 in the older form (2 words, 32 bits each),
    // bit 33 set; waypoint 1: an empty window (2..1) whose record holds
    // set bits; waypoint 2: a one-bit window with three words (the surplus
    // two are dropped, the stream stays in step); the rest empty.
    Record r;
    r.U32(1000).U32(41);
    // Waypoint 33 is bit 33 - 0, which falls in the second word (33 / 32 = 1) at bit 1. The other
    // form puts 10000 first, then the number of words, then 32 for each word.
    r.U16(0).U16(40).U32(2).U32(0).U32(1u << 1);
    r.U16(2).U16(1).U32(10000).U32(1).U32(32).U32(0xFFFFFFFFu);
    r.U16(3).U16(3).U32(10000).U32(3).U32(96).U32(1).U32(0xFFFFFFFFu).U32(0xFFFFFFFFu);
    r.U16(3).U16(3).U32(10000).U32(1).U32(32).U32(0);
    // An empty window is written with last = first - 1, here us + 1 and us, and needs no words.
    for (uint16_t us = 4; us <= 40; ++us)
        r.U16(static_cast<uint16_t>(us + 1)).U16(us).U32(0);
    r.F32(12.5f);
    ASSERT_TRUE(r.ReadInto(m_rxData));
    // If the two surplus words of waypoint 2 had been left in the stream, all later waypoints and
    // the data size would be read from the wrong place.
    EXPECT_EQ(r.uConsumed, r.xOut.GetPosition());
    EXPECT_EQ(m_rxData.GetCount(), 41u);
    EXPECT_TRUE(m_rxData.GetCanSeeWP(33, 0));
    EXPECT_FALSE(m_rxData.GetCanSeeWP(0, 32));
    EXPECT_FALSE(m_rxData.GetCanSeeWP(1, 2)) << "an empty window sees nothing, whatever its bits";
    EXPECT_TRUE(m_rxData.GetCanSeeWP(2, 3));
    EXPECT_FALSE(m_rxData.GetCanSeeWP(3, 3));
    EXPECT_FLOAT_EQ(ZT_WaypointLOFData::GetDataSize(), 12.5f);

    Tolva_Chunk_Memory_Stream xOut(64u);
    m_rxData.WriteToChunkStream(xOut);
    ZT_WaypointLOFData xBack;
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xBack.ReadFromChunkStream(xIn));
    for (unsigned int a = 0; a < 41; ++a)
        for (unsigned int b = 0; b < 42; ++b)
            EXPECT_EQ(xBack.GetCanSeeWP(a, b), m_rxData.GetCanSeeWP(a, b)) << a << " " << b;
}

TEST_F(ZT_WaypointLOFDataTest, OtherVersionsAndDamagedRecordsKeepTheData)
{
    // The data that must survive: each case checks the count of 10 and the one visible pair, 7 and
    // 3, after the read.
    m_rxData.InitialiseData(10);
    m_rxData.SetWindow(3, 5, 9);
    m_rxData.SetBit(3, 2, true);
    struct Case
    {
        char const* szWhat;
        std::vector<uint32_t> auWords; // 16-bit pairs packed as (last << 16) | first
        bool bAccepted;
    };
    // In the window case first is 5 and last is 3, below the 4 that would mean empty. 0x100 words
    // would need 1024 bytes with 12 left. Version 999 is accepted without being applied, so a true
    // result does not mean that new data was loaded.
    Case const axCases[] = {
        {"version 999", {999, 5}, true},
        {"count past the bytes left", {1000, 50000, 0}, false},
        {"window ends before first - 1", {1000, 1, (3u << 16) | 5u, 0, 0}, false},
        {"word count past the bytes left", {1000, 1, (4u << 16) | 0u, 10000, 0x7FFFFFFF, 32}, false},
        {"word count past the bytes left, a data size's bytes after", {1000, 1, (4u << 16) | 0u, 10000, 0x100, 32, 0, 0}, false},
        {"cut short before the data size", {1000, 1, (4u << 16) | 0u, 1, 0}, false},
        {"cut short before the version", {}, false},
    };
    for (Case const& c : axCases)
    {
        Record r;
        for (uint32_t u : c.auWords)
            r.U32(u);
        EXPECT_EQ(r.ReadInto(m_rxData), c.bAccepted) << c.szWhat;
        EXPECT_EQ(m_rxData.GetCount(), 10u) << c.szWhat;
        EXPECT_TRUE(m_rxData.GetCanSeeWP(7, 3)) << c.szWhat;
    }
}

TEST_F(ZT_WaypointLOFDataTest, ACountOfZeroLeavesNoData)
{
    m_rxData.InitialiseData(10);
    m_rxData.SetWindow(3, 5, 9);
    m_rxData.SetBit(3, 2, true);
    Record r;
    // A count of zero is a valid record: unlike another version, it replaces the old data with
    // none and still sets the data size.
    r.U32(1000).U32(0).F32(3.0f);
    ASSERT_TRUE(r.ReadInto(m_rxData));
    EXPECT_FALSE(m_rxData.HasData());
    EXPECT_FALSE(m_rxData.GetCanSeeWP(7, 3));
    EXPECT_FLOAT_EQ(ZT_WaypointLOFData::GetDataSize(), 3.0f);
}
} // namespace zt_waypoint_lof_data_test
