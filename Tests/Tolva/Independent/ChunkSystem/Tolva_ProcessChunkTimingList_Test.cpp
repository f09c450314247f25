/*
 * Feeds the static timing list by both of its routes, seconds handed to RecordTiming and Begin/End
 * brackets, and reads the results back by chunk id. The list outlives any one caller, so the test
 * clears it before and after, and the kind counts hold only from an empty list.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_ProcessChunkTimingList.h"

#include <gtest/gtest.h>

namespace tolva_processchunktiminglist_test
{

TEST(Tolva_ProcessChunkTimingList, KeepsTheLongestTimePerKind)
{
    Tolva_ProcessChunkTimingList::Clear();
    for (float fSeconds : {0.2f, 0.5f, 0.1f})
        Tolva_ProcessChunkTimingList::RecordTiming(Tolva_ChunkID("ENTI"), fSeconds);
    Tolva_ProcessChunkTimingList::RecordTiming(Tolva_ChunkID("BLUE"), 0.05f);
    float fSeconds = 0.0f;
    ASSERT_TRUE(Tolva_ProcessChunkTimingList::GetLongestTiming(Tolva_ChunkID("ENTI"), fSeconds));
    EXPECT_EQ(fSeconds, 0.5f);
    EXPECT_FALSE(Tolva_ProcessChunkTimingList::GetLongestTiming(Tolva_ChunkID("WTHR"), fSeconds));
    // The two kinds are ENTI and BLUE: three ENTI times share one entry, and the failed WTHR
    // lookup added none.
    EXPECT_EQ(Tolva_ProcessChunkTimingList::GetNumChunkKinds(), 2u);

    // Nested brackets each time their own chunk; an unmatched end is ignored.
    Tolva_ProcessChunkTimingList::BeginTiming();
    Tolva_ProcessChunkTimingList::BeginTiming();
    Tolva_ProcessChunkTimingList::EndTiming(Tolva_ChunkID("TEXT"));
    Tolva_ProcessChunkTimingList::EndTiming(Tolva_ChunkID("RSCF"));
    Tolva_ProcessChunkTimingList::EndTiming(Tolva_ChunkID("XXXX"));
    float fInner = -1.0f, fOuter = -1.0f;
    ASSERT_TRUE(Tolva_ProcessChunkTimingList::GetLongestTiming(Tolva_ChunkID("TEXT"), fInner));
    ASSERT_TRUE(Tolva_ProcessChunkTimingList::GetLongestTiming(Tolva_ChunkID("RSCF"), fOuter));
    EXPECT_GE(fInner, 0.0f);
    // The RSCF bracket opened first and closed last, so its time covers the TEXT one.
    EXPECT_GE(fOuter, fInner);
    EXPECT_FALSE(Tolva_ProcessChunkTimingList::GetLongestTiming(Tolva_ChunkID("XXXX"), fInner));
    Tolva_ProcessChunkTimingList::Clear();
    EXPECT_EQ(Tolva_ProcessChunkTimingList::GetNumChunkKinds(), 0u);
}

}  // namespace tolva_processchunktiminglist_test
