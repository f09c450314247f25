/*
 * Checks the location-defend record and the survival record built on top of it: their lineage,
 * their nesting in the stream and their reaction to other versions. A survival record is its own
 * version word followed by a complete location-defend record, so two version words can be patched
 * apart from each other. A table of prepared byte vectors is read into fresh records, and the
 * success flag and bytes used are compared.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_LocationDefend.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace zt_location_defend_records_test
{
using Bytes = std::vector<unsigned char>;

namespace
{
Bytes Written(Kovo_BehaviourParams const& rxRecord)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    rxRecord.WriteToChunkStream(xOut);
    return {xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition()};
}

// Works on its own copy, so the source bytes can serve several rows. uAt is a byte offset: 0 is
// the outer version word, 4 the inner one of a survival record, and four bytes must exist from
// there.
Bytes WithVersionAt(Bytes xBytes, unsigned int uAt, unsigned int uVersion)
{
    std::memcpy(&xBytes[uAt], &uVersion, 4);
    return xBytes;
}
} // namespace

TEST(ZT_LocationDefendRecordsTest, TheFactoryMakesBothAndEachKnowsItsLineage)
{
    std::unique_ptr<Kovo_BehaviourParams> xDefend(Kovo_BehaviourParams::Create(1056, 1056));
    std::unique_ptr<Kovo_BehaviourParams> xSurvival(Kovo_BehaviourParams::Create(1072, 1072));
    ASSERT_NE(dynamic_cast<ZT_BehaviourParams_BTA_LocationDefend*>(xDefend.get()), nullptr);
    ASSERT_NE(dynamic_cast<ZT_BehaviourParams_BTA_SurvivalLocationDefend*>(xSurvival.get()), nullptr);
    EXPECT_TRUE(xSurvival->IsBaseOrDerivativeOf(1072));
    EXPECT_TRUE(xSurvival->IsBaseOrDerivativeOf(1056));
    EXPECT_TRUE(xSurvival->IsBaseOrDerivativeOf(Kovo_BehaviourParams_BTA_Base::kuTypeID));
    // Lineage runs one way: survival answers to 1056, but location defend does not answer to 1072.
    EXPECT_FALSE(xDefend->IsBaseOrDerivativeOf(1072));
    EXPECT_EQ(xSurvival->GetTypeID(), 1072u);
}

TEST(ZT_LocationDefendRecordsTest, OnlyVersion1IsReadAnyOtherStopsAfterItsWord)
{
    ZT_BehaviourParams_BTA_SurvivalLocationDefend const xSurvival;
    Bytes const aucSurvival = Written(xSurvival);
    ZT_BehaviourParams_BTA_LocationDefend const xDefend;
    Bytes const aucDefend = Written(xDefend);
    ASSERT_EQ(aucSurvival.size(), aucDefend.size() + 4) << "the survival word, then the location-defend record";
    struct Case
    {
        char const* szWhat;
        bool bSurvival;
        Bytes aucBytes;
        bool bOk;
        unsigned int uUsed;
    };
    // A refused inner version ends the read without an error: 4 bytes for the survival word plus 4
    // for the inner word give 8 used. In the two cut rows the 0 is a filler, because the position
    // is compared for successful reads alone.
    Case const axCases[] = {
        {"location defend as written", false, aucDefend, true, static_cast<unsigned int>(aucDefend.size())},
        {"location defend version 0", false, WithVersionAt(aucDefend, 0, 0), true, 4},
        {"location defend version 2", false, WithVersionAt(aucDefend, 0, 2), true, 4},
        {"survival as written", true, aucSurvival, true, static_cast<unsigned int>(aucSurvival.size())},
        {"survival version 3", true, WithVersionAt(aucSurvival, 0, 3), true, 4},
        {"survival's inner record of version 0", true, WithVersionAt(aucSurvival, 4, 0), true, 8},
        {"cut inside the version word", false, Bytes(aucDefend.begin(), aucDefend.begin() + 3), false, 0},
        {"cut inside the base", true, Bytes(aucSurvival.begin(), aucSurvival.end() - 1), false, 0},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        // Made anew for every row, since a read changes the record.
        std::unique_ptr<Kovo_BehaviourParams> xRecord;
        if (rxCase.bSurvival)
            xRecord = std::make_unique<ZT_BehaviourParams_BTA_SurvivalLocationDefend>();
        else
            xRecord = std::make_unique<ZT_BehaviourParams_BTA_LocationDefend>();
        Tolva_Chunk_Memory_Stream xIn(rxCase.aucBytes.data(), static_cast<unsigned int>(rxCase.aucBytes.size()));
        EXPECT_EQ(xRecord->ReadFromChunkStream(xIn), rxCase.bOk);
        if (rxCase.bOk)
        {
            EXPECT_EQ(xIn.GetPosition(), rxCase.uUsed);
        }
    }
}
} // namespace zt_location_defend_records_test
