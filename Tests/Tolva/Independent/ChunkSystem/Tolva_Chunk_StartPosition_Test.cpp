/*
 * Checks how start-position chunks fill the current environment's table and how waypointing chunks
 * set the navigation system's maximum radius. WriteStart produces a start-position chunk of a
 * chosen version and length, Load sends the archive through the registered handlers, and Table
 * reads the result. The environment outlives a single Load, so later archives in a test work on
 * the table left by earlier ones, and several expectations depend on that.
 */
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_StartPosition.h"
#include "Tolva/Independent/Physics/Tolva_Environment_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"

#include "Tests/Tolva/Independent/ChunkSystem/Tolva_TestArchive.h"
#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"

#include <gtest/gtest.h>

namespace tolva_chunk_startposition_test
{
class Tolva_Chunk_StartPositionTest : public ::testing::Test
{
protected:
    // The environment system has to be up before a load, because Table reaches the start positions
    // through the current environment pointer.
    void SetUp() override
    {
        Tolva_Environment_System::Initialise();
        Tolva_Chunk_StartPosition::RegisterHandlers();
    }
    void TearDown() override
    {
        Tolva_ChunkLoading_System::UnregisterAllHandlers();
        Tolva_AI_Navigation_System::Shutdown();
        Tolva_Environment_System::Shutdown();
    }
    bool Load(std::function<void(Tolva_Chunk_Stream&)> const& fnWrite)
    {
        m_xRoots.WriteBundleFile("start.tlx", Tolva_TestArchive::Build(fnWrite));
        return Tolva_ChunkLoading_System::LoadTolvaFile("start.tlx");
    }
    // A start-position chunk of any version: position (f, f + 1, f + 2), the
    // orientation's first element f; the payload cut to uPayloadBytes.
    static void WriteStart(Tolva_Chunk_Stream& rxOut, int iVersion, float f, unsigned int uIndex, unsigned int uExtra,
                           unsigned int uPayloadBytes = 8)
    {
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_StartPosition::kuID), iVersion, 0);
        rxOut << f;
        for (int i = 1; i < 9; ++i)
            rxOut << 0.0f;
        rxOut << f << f + 1.0f << f + 2.0f;
        unsigned int const auPayload[2] = {uIndex, uExtra};
        // Cuts the two words from the end: 8 bytes store index and extra word, 4 store the index
        // only, 0 store neither. Orientation and position are written in full in each case.
        rxOut.Write(uPayloadBytes, auPayload);
        rxOut.WriteChunk_End();
    }
    // Fetches the table through the current environment on each call. Don't hold on to references
    // to its entries across a Load, since growing the vector can move them.
    static std::vector<Tolva_Environment::StartPosition>& Table()
    {
        return Tolva_Environment_System::s_pxCurrentEnvironment->m_xStartPositions;
    }

    Tolva_TestContentRoots m_xRoots;
};

TEST_F(Tolva_Chunk_StartPositionTest, GrowingTheTableKeepsFilledEntriesAndNewOnesTakeTheDefaults)
{
    // The 1 at index 2 and the -1 at index 6 mirror each other across the diagonal, so a
    // transposed matrix would swap their signs and be noticed.
    float const afTurn[9] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f};
    float const afPosition[3] = {4.0f, 5.0f, 6.0f};
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        Tolva_Chunk_StartPosition::Create(rxOut, 0, afTurn, afPosition, 7);
        // Index 2 after index 0 grows the table to three entries and leaves entry 1 unwritten.
        WriteStart(rxOut, 3, 10.0f, 2, 9);
    }));
    ASSERT_EQ(Table().size(), 3u);
    EXPECT_EQ(Table()[0].m_afOrientation[2], 1.0f);
    EXPECT_EQ(Table()[0].m_afOrientation[6], -1.0f);
    EXPECT_EQ(Table()[0].m_afPosition[2], 6.0f);
    EXPECT_EQ(Table()[0].m_uExtra, 7u);
    // Entry 1 shows the defaults: a position slightly below zero in its second value, a 1 on the
    // orientation's diagonal and no extra word.
    EXPECT_EQ(Table()[1].m_afPosition[1], -0.2f);
    EXPECT_EQ(Table()[1].m_afOrientation[4], 1.0f);
    EXPECT_EQ(Table()[1].m_uExtra, 0u);
    EXPECT_EQ(Table()[2].m_afPosition[0], 10.0f);
    EXPECT_EQ(Table()[2].m_uExtra, 9u);

    // Before version 2 the entry is always the first; before 3 it keeps its extra word.
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        // No payload at all, as version 1 stores neither index nor extra word.
        WriteStart(rxOut, 1, 20.0f, 0, 0, 0);
        WriteStart(rxOut, 2, 30.0f, 2, 0, 4);
    }));
    ASSERT_EQ(Table().size(), 3u);
    EXPECT_EQ(Table()[0].m_afPosition[0], 20.0f);
    // The position was replaced but the 7 from the first archive stays, because this version has
    // no extra word to put in its place.
    EXPECT_EQ(Table()[0].m_uExtra, 7u);
    // The third position value is f + 2, so 30 gives 32.
    EXPECT_EQ(Table()[2].m_afPosition[2], 32.0f);
    EXPECT_EQ(Table()[2].m_uExtra, 9u);
}

TEST_F(Tolva_Chunk_StartPositionTest, OutOfRangeIndicesAndCutChunksAreRefusedAndChangeNothing)
{
    // Leaves two entries: 0 with the defaults and 1 with position 1 and extra word 5. The cases
    // below compare against exactly this state.
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) { WriteStart(rxOut, 3, 1.0f, 1, 5); }));
    struct Case
    {
        char const* szWhat;
        unsigned int uIndex;
        unsigned int uPayloadBytes;
    };
    // The first index plus one wraps to 0 in 32 bits, so a size computed that way would look small
    // enough. The two cut cases use index 0, an entry that exists, so a partial write would be
    // visible.
    Case const axCases[] = {
        {"the last index would wrap the size", 0xFFFFFFFFu, 8},
        {"one beyond the largest table", Tolva_Environment::kuMaxStartPositions, 8},
        {"the extra word is missing", 0, 4},
        {"the index is missing", 0, 0},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) { WriteStart(rxOut, 3, 50.0f, rxCase.uIndex, 6, rxCase.uPayloadBytes); }));
        ASSERT_EQ(Table().size(), 2u);
        // A refused chunk carries 50 here. The zero shows that nothing is stored before the whole
        // chunk has been read.
        EXPECT_EQ(Table()[0].m_afPosition[0], 0.0f);
        EXPECT_EQ(Table()[1].m_afPosition[0], 1.0f);
        EXPECT_EQ(Table()[1].m_uExtra, 5u);
    }
    // The largest index that fits is taken.
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        WriteStart(rxOut, 3, 2.0f, Tolva_Environment::kuMaxStartPositions - 1, 0);
    }));
    EXPECT_EQ(Table().size(), Tolva_Environment::kuMaxStartPositions);
    // Growing to the largest size must carry the filled entry over.
    EXPECT_EQ(Table()[1].m_uExtra, 5u);
    // Reset empties the table.
    Tolva_Environment_System::Reset();
    // Table still follows the current environment pointer, so Reset has to empty the environment
    // without taking it away.
    EXPECT_TRUE(Table().empty());
}

TEST_F(Tolva_Chunk_StartPositionTest, WaypointingSettingsTakeTheRadiusFromEachVersionsPlace)
{
    for (int iVersion = 0; iVersion <= Tolva_Chunk_WaypointingSettings::kiVersion; ++iVersion)
    {
        SCOPED_TRACE(iVersion);
        // A different radius for each version, from 1.5 upwards. With one shared value, a version
        // that failed to load would pass on the result of the one before.
        float const fRadius = 1.5f + static_cast<float>(iVersion);
        ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) { Tolva_Chunk_WaypointingSettings::Create(rxOut, iVersion, fRadius); }));
        EXPECT_EQ(Tolva_AI_Navigation_System::GetMaxWaypointRadius(), fRadius);
    }
    // Version 4 by hand: two bools, nine floats, the ninth is the radius.
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_WaypointingSettings::kuID), 4, 0);
        rxOut << true << false;
        // The eight floats in front are 3, so taking the radius from a wrong place gives 3 instead
        // of 7.5.
        for (int i = 0; i < 8; ++i)
            rxOut << 3.0f;
        rxOut << 7.5f;
        rxOut.WriteChunk_End();
    }));
    EXPECT_EQ(Tolva_AI_Navigation_System::GetMaxWaypointRadius(), 7.5f);
    // A newer version and a cut chunk change nothing.
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        // Sets 9 first, within the same archive, so the two chunks after it have a known value to
        // leave untouched.
        Tolva_Chunk_WaypointingSettings::Create(rxOut, 3, 9.0f);
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_WaypointingSettings::kuID), 5, 0);
        rxOut << true << true;
        for (int i = 0; i < 9; ++i)
            rxOut << 1.0f;
        rxOut.WriteChunk_End();
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_WaypointingSettings::kuID), 4, 0);
        // Ends after the first of nine floats, well before the radius.
        rxOut << true << true << 1.0f;
        rxOut.WriteChunk_End();
    }));
    EXPECT_EQ(Tolva_AI_Navigation_System::GetMaxWaypointRadius(), 9.0f);
}
} // namespace tolva_chunk_startposition_test
