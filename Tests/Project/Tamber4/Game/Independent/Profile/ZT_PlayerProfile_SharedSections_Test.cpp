// The profile's "SMOD" and "STAT" sections through the shared modules' host
// and the statistics store.
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile_SharedSections.h"

#include "Project/Shared/Independent/Modules/Shared_Modules.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile.h"
#include "Tests/Project/Shared/Independent/StatTracker/Shared_StatTracker_TestFixture.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <vector>

namespace zt_playerprofile_sharedsections_test
{
using namespace shared_stattracker_testfixture;
typedef Shared_StatTracker S;
using Bytes = std::vector<unsigned char>;

// A profile reaches the shared sections through one global neighbours pointer, and the sections
// work on static modules and a static statistics store. Setup and teardown reset all of these, or
// one test's counts would show up in the next.
class ZT_PlayerProfile_SharedSectionsTest : public StatTrackerFixture
{
protected:
    void SetUp() override
    {
        StatTrackerFixture::SetUp();
        Shared_Modules::Test_Reset();
        Shared_Modules::InitialiseModuleList();
        ZT_PlayerProfile_Neighbours::Set(&ZT_PlayerProfile_SharedSections::Get());
    }
    void TearDown() override
    {
        // The pointer is cleared first, so that no profile can reach the sections while the
        // modules and the store beneath them are being reset.
        ZT_PlayerProfile_Neighbours::Set(nullptr);
        ZT_PlayerProfile::Test_Reset();
        Shared_Modules::Test_Reset();
        StatTrackerFixture::TearDown();
    }
    static Bytes Written(ZT_PlayerProfile const& rxProfile)
    {
        Tolva_Chunk_Memory_Stream xOut(4096u);
        rxProfile.WriteToChunkStream(xOut);
        // The position after writing is the record's length. The buffer itself may be larger, and
        // comparing it whole would take in bytes that belong to no record.
        return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    }
};

TEST_F(ZT_PlayerProfile_SharedSectionsTest, AProfileRoundTripKeepsTheStatisticsButNotTheirCurrentValues)
{
    Stat("Kills", {{"Event", static_cast<int>(H("Kill"))},
                   {"TrackingType.Current", 0},
                   {"TrackingType.Total", 0},
                   {"TrackingType.Level", 0},
                   {"TrackingType.AnyLevel", 1}});
    Start();
    S::SetCurrentLevel(H("Mission1"));
    S::HandleEventImmediate(H("Kill"), 3);
    S::EndCurrentLevel(true);
    // Mission1 has ended with 3 kills, but Mission2 is still open with 2 when the profile is
    // written. The total counts both: 3 + 2 = 5.
    S::SetCurrentLevel(H("Mission2"));
    S::HandleEventImmediate(H("Kill"), 2);
    ZT_PlayerProfile xProfile;
    Bytes const xSaved = Written(xProfile);
    EXPECT_FALSE(S::HasChanged()); // the profile's write saved the store

    S::ClearAllStatistics();
    // After the clear the store counts 9 kills, which matches no expected result. The read has to
    // replace that count; adding to it would give 14, not 5.
    S::HandleEventImmediate(H("Kill"), 9);
    ZT_PlayerProfile xRead;
    Tolva_Chunk_Memory_Stream xIn(xSaved.data(), static_cast<unsigned int>(xSaved.size()));
    ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
    EXPECT_EQ(5, S::GetTotalStatisticAsInt(H("Kills"), -1));
    EXPECT_EQ(3, S::GetLevelStatisticAsInt(H("Mission1"), H("Kills"), -1));
    EXPECT_EQ(nullptr, S::GetLevelStatistic(H("Kills"), H("Mission2")));
    EXPECT_EQ(3, S::GetAnyLevelStatisticAsInt(H("Kills"), -1));
    // No current value comes from the profile: reading resets it.
    EXPECT_EQ(nullptr, S::GetCurrentStatistic(H("Kills")));
    EXPECT_EQ(H("Mission2"), S::GetCurrentLevel());
    EXPECT_EQ(xSaved, Written(xRead));
}

TEST_F(ZT_PlayerProfile_SharedSectionsTest, OlderSectionsHoldNothingAndNewerOnesAreRefused)
{
    Stat("Kills", {{"Event", static_cast<int>(H("Kill"))}, {"TrackingType.Total", 0}});
    Start();
    S::HandleEventImmediate(H("Kill"), 4);
    ZT_PlayerProfile_SharedSections& rxSections = ZT_PlayerProfile_SharedSections::Get();
    EXPECT_EQ(1, rxSections.GetSharedModulesVersion());
    EXPECT_EQ(1, rxSections.GetStatisticsVersion());
    Tolva_Chunk_Memory_Stream xEmpty(16u);
    // Version 0 succeeds even on an empty stream and leaves the store alone, so the total is still
    // the 4 kills counted above.
    EXPECT_TRUE(rxSections.ReadStatistics(xEmpty, 0));
    EXPECT_TRUE(rxSections.ReadSharedModules(xEmpty, 0));
    EXPECT_EQ(4, S::GetTotalStatisticAsInt(H("Kills"), -1));

    Tolva_Chunk_Memory_Stream xOut(256u);
    rxSections.WriteStatistics(xOut);
    Tolva_Chunk_Memory_Stream xNewer(xOut.GetBuffer(), xOut.GetPosition());
    EXPECT_FALSE(rxSections.ReadStatistics(xNewer, 2));
    // The version is refused before anything is taken from the stream.
    EXPECT_EQ(0u, xNewer.GetPosition());
    // The host's block: version 1, both modules, each empty with its digest.
    Tolva_Chunk_Memory_Stream xModules(256u);
    rxSections.WriteSharedModules(xModules);
    // 56 bytes: 8 for the block itself and 24 for each of the two modules. Another module in the
    // list would change this size.
    EXPECT_EQ(8u + 2u * 24u, xModules.GetPosition());
    Tolva_Chunk_Memory_Stream xModulesIn(xModules.GetBuffer(), xModules.GetPosition());
    EXPECT_TRUE(rxSections.ReadSharedModules(xModulesIn, 1));
    // A new stream over the same bytes starts at position 0 again, so the version is all that
    // differs from the successful read above.
    Tolva_Chunk_Memory_Stream xModulesNewer(xModules.GetBuffer(), xModules.GetPosition());
    EXPECT_FALSE(rxSections.ReadSharedModules(xModulesNewer, 2));
}
} // namespace zt_playerprofile_sharedsections_test
