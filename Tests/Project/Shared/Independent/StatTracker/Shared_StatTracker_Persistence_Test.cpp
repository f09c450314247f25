// The statistics store's records and blocks: round trips, older versions
// and damaged bytes.
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"

#include "Tests/Project/Shared/Independent/StatTracker/Shared_StatTracker_TestFixture.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <vector>

namespace shared_stattracker_persistence_test
{
using namespace shared_stattracker_testfixture;
typedef Shared_StatTracker S;
typedef Shared_StatTracker_EventAttributeData Bag;
typedef std::vector<unsigned char> Bytes;

// Copies only up to the write position, not the whole buffer, so sizes and byte comparisons cover
// written data alone.
Bytes Taken(Tolva_Chunk_Memory_Stream const& xOut)
{
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

// The store is static, so these helpers act on the one store that the base fixture shuts down
// after each test. A test that uses the store calls Define() before it raises events or reads
// blocks.
class Shared_StatTrackerPersistenceTest : public StatTrackerFixture
{
protected:
    // Kills adds into its current, total and level values (operation 0) and keeps the maximum in
    // its any-level value (operation 1). It also keeps separate values by attribute 7. It has no
    // default, so it has no value until something is recorded. Flag has a value from the start and
    // no event.
    void Define()
    {
        Stat("Kills", {{"Event", static_cast<int>(H("Kill"))},
                       {"TrackingType.Current", 0},
                       {"TrackingType.Total", 0},
                       {"TrackingType.Level", 0},
                       {"TrackingType.AnyLevel", 1},
                       {"RecordPerAttribute", 7}});
        Stat("Flag", {{"DefaultValue", false}});
        Start();
    }
    static bool ReadProfile(Bytes const& xBytes)
    {
        Tolva_Chunk_Memory_Stream xIn(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
        return S::ReadFromChunkStream(xIn);
    }
    // Writing also clears the store's changed flag, so a test that checks HasChanged() has to do
    // so before calling this.
    static Bytes Profile()
    {
        Tolva_Chunk_Memory_Stream xOut(256u);
        S::WriteToChunkStream(xOut);
        return Taken(xOut);
    }
};

TEST_F(Shared_StatTrackerPersistenceTest, ProfileRoundTripKeepsEverythingButCurrentValues)
{
    Define();
    S::SetCurrentLevel(H("Mission1"));
    S::HandleEventImmediate(H("Kill"), 3, Bag(7u, 11u));
    // Must come before the save: only a completed level folds the current 3 into the Mission1 and
    // any-level values checked below.
    S::EndCurrentLevel(true);
    S::SetStatisticLocked(true, H("Flag"));
    Tolva_Value xGlobal;
    xGlobal.SetValue(Tolva_String("Hard"));
    S::AddGlobalAttribute(9u, xGlobal);
    EXPECT_TRUE(S::HasChanged());
    Bytes const xSaved = Profile();
    EXPECT_FALSE(S::HasChanged());

    // The blueprints outlive the shutdown, so Initialise() creates the same statistics again
    // without their recorded values. What is found after the read therefore came from the saved
    // bytes.
    S::Shutdown();
    // Global attributes have their own clear call. Without it the "Hard" found below could be left
    // over from before the save.
    S::ClearGlobalAttributes();
    S::Initialise();
    ASSERT_TRUE(ReadProfile(xSaved));
    EXPECT_EQ(H("Mission1"), S::GetCurrentLevel());
    EXPECT_EQ(nullptr, S::GetCurrentStatistic(H("Kills"))); // no current values in the profile
    EXPECT_EQ(3, S::GetTotalStatisticAsInt(H("Kills"), -1));
    EXPECT_EQ(3, S::GetLevelStatisticAsInt(H("Mission1"), H("Kills"), -1));
    EXPECT_EQ(3, S::GetAnyLevelStatisticAsInt(H("Kills"), -1));
    ASSERT_NE(nullptr, S::GetTotalStatistic(H("Kills"), Bag(7u, 11u)));
    EXPECT_EQ(3, S::GetTotalStatistic(H("Kills"), Bag(7u, 11u))->GetInt());
    EXPECT_TRUE(S::GetStatisticLocked(H("Flag")));
    ASSERT_NE(nullptr, S::GetGlobalAttribute(9u));
    EXPECT_STREQ("Hard", S::GetGlobalAttribute(9u)->GetString()->c_str());
    EXPECT_EQ(xSaved, Profile()); // read and written again: the same bytes
}

TEST_F(Shared_StatTrackerPersistenceTest, CheckpointRoundTripAndSkip)
{
    Define();
    S::HandleEventImmediate(H("Kill"), 4);
    Tolva_Chunk_Memory_Stream xOut(256u);
    S::WriteCurrentToChunkStream(xOut);
    Bytes const xSaved = Taken(xOut);
    // Moves the live state away from the saved one: the checkpoint holds 4, while current and
    // total are now 5.
    S::HandleEventImmediate(H("Kill"), 1);
    {
        Tolva_Chunk_Memory_Stream xIn(xSaved.data(), static_cast<unsigned int>(xSaved.size()));
        // With true the block is passed over without being applied, so current stays 5. The
        // position must still reach the end, or whatever follows the block in a longer stream
        // would be read from the wrong place.
        ASSERT_TRUE(S::ReadCurrentFromChunkStream(xIn, true));
        EXPECT_EQ(xSaved.size(), xIn.GetPosition()); // skipped whole
        EXPECT_EQ(5, S::GetCurrentStatisticAsInt(H("Kills"), -1));
    }
    // A new stream, because the skip left the first one at its end.
    Tolva_Chunk_Memory_Stream xIn(xSaved.data(), static_cast<unsigned int>(xSaved.size()));
    ASSERT_TRUE(S::ReadCurrentFromChunkStream(xIn, false));
    EXPECT_EQ(4, S::GetCurrentStatisticAsInt(H("Kills"), -1));
    EXPECT_EQ(5, S::GetTotalStatisticAsInt(H("Kills"), -1)); // totals are not in a checkpoint
}

TEST_F(Shared_StatTrackerPersistenceTest, DamagedBlocksFailWithoutHarm)
{
    Define();
    S::HandleEventImmediate(H("Kill"), 2, Bag(7u, 1u));
    Bytes const xSaved = Profile();
    // Failed reads print their reason, so the capture has to start before the first of them for
    // the texts to be checked below.
    testing::internal::CaptureStdout();
    // Every cut fails (the last byte is the global attribute count's end).
    for (size_t u = 0; u < xSaved.size(); ++u)
        EXPECT_FALSE(ReadProfile(Bytes(xSaved.begin(), xSaved.begin() + static_cast<long>(u)))) << "cut at " << u;
    // Each damaged copy starts from the intact bytes, so a read can fail only for the one change
    // made to it.
    Bytes xBad = xSaved;
    xBad[0] = 1; // an unknown block version
    EXPECT_FALSE(ReadProfile(xBad));
    xBad = xSaved;
    // In little-endian order these two bytes set the low half of the count to 65535. The reader
    // has to refuse that against the bytes that remain rather than loop or allocate for it.
    xBad[8] = 0xFF; // a statistic count far beyond the bytes left
    xBad[9] = 0xFF;
    EXPECT_FALSE(ReadProfile(xBad));
    // A newer statistic record fails the block instead of reading the rest as garbage.
    xBad = xSaved;
    xBad[16] = 3; // the first manager record's version
    EXPECT_FALSE(ReadProfile(xBad));
    std::string const xOutput = testing::internal::GetCapturedStdout();
    // A refusal must also be reported, not just returned as false.
    EXPECT_NE(std::string::npos, xOutput.find("newer version"));
    EXPECT_NE(std::string::npos, xOutput.find("unknown version"));
    // The intact block still reads.
    EXPECT_TRUE(ReadProfile(xSaved));
}

TEST_F(Shared_StatTrackerPersistenceTest, OlderRecordsRead)
{
    // A version 1 statistic record: int32 value and baseline, int32 per-attribute values.
    Tolva_Chunk_Memory_Stream xOut(64u);
    // The type of each literal selects what the stream writes, so the suffixes are part of the
    // record's layout. The two sixes are the value and its baseline; the bag and the 9 written
    // next form the one per-attribute entry.
    xOut << 1u << H("Kills") << 2u << true << 6 << 6 << 1u << 1u;
    Bag(7u, 3u).WriteToChunkStream(xOut);
    xOut << 9;
    Bytes const xV1 = Taken(xOut);
    Shared_StatTracker_Statistic xStat;
    Tolva_Chunk_Memory_Stream xIn(xV1.data(), static_cast<unsigned int>(xV1.size()));
    ASSERT_TRUE(xStat.ReadFromChunkStream(xIn));
    ASSERT_NE(nullptr, xStat.GetValue());
    EXPECT_EQ(6, xStat.GetValue()->GetInt());
    EXPECT_EQ(ESTATTRACKING_VALUETYPE_TOTAL, xStat.GetScope());
    EXPECT_EQ(9, xStat.GetValue(Bag(7u, 3u))->GetInt());

    // Bags: version 0 holds one pair; a newer version is refused and changes nothing.
    Tolva_Chunk_Memory_Stream xBagOut(32u);
    // Version, attribute 5, value type, value. No pair count is written, since this version holds
    // exactly one pair.
    xBagOut << 0u << 5u << static_cast<int>(Tolva_Value::VALUE_TYPE_HASH) << 77u;
    Bytes const xBag0 = Taken(xBagOut);
    // Starts with a different pair, so the comparison below shows that a read replaces the
    // contents instead of adding to them.
    Bag xBag(1u, 1);
    Tolva_Chunk_Memory_Stream xBagIn(xBag0.data(), static_cast<unsigned int>(xBag0.size()));
    ASSERT_TRUE(xBag.ReadFromChunkStream(xBagIn));
    EXPECT_TRUE(xBag == Bag(5u, 77u));
    Bytes xBag2 = xBag0;
    // Changes the low byte of the version from 0 to 2 and leaves the rest readable, so only the
    // version check can refuse it.
    xBag2[0] = 2;
    Tolva_Chunk_Memory_Stream xBag2In(xBag2.data(), static_cast<unsigned int>(xBag2.size()));
    EXPECT_FALSE(xBag.ReadFromChunkStream(xBag2In));
    EXPECT_TRUE(xBag == Bag(5u, 77u));
    // The oldest single-attribute form.
    Tolva_Chunk_Memory_Stream xOldOut(32u);
    // The value is 78 here, not 77, so a read that left the bag untouched would be noticed.
    xOldOut << 0 << 5u << static_cast<int>(Tolva_Value::VALUE_TYPE_HASH) << 78u;
    Bytes const xOld = Taken(xOldOut);
    Tolva_Chunk_Memory_Stream xOldIn(xOld.data(), static_cast<unsigned int>(xOld.size()));
    ASSERT_TRUE(xBag.ReadDepreciatedFromChunkStream(xOldIn));
    EXPECT_TRUE(xBag == Bag(5u, 78u));
}

} // namespace shared_stattracker_persistence_test
