/*
 * Exercises tags, the tag library, the run-time table and queries, mostly by writing records into
 * a memory stream and reading them back through a second stream over the same bytes. Reading a
 * library also rebuilds the run-time table, which is reached through static calls and so is shared
 * by the tests here. Tests that look at that table therefore read a library first and check the
 * table afterwards. The list and query tests work on local objects.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/MetaElements/Tolva_MetaTag.h"
#include "Tolva/Independent/Core/MetaElements/Tolva_MetaTag_Library.h"
#include "Tolva/Independent/Core/MetaElements/Tolva_MetaTag_Query.h"
#include "Tolva/Independent/Core/MetaElements/Tolva_MetaTag_RunTime_Library.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <gtest/gtest.h>

#include <vector>

namespace tolva_metatag_test
{
using TagList = Tolva_MetaTag_Library::TagList;

constexpr unsigned int kuMove = Tolva_GetHashID("move");
constexpr unsigned int kuRun = Tolva_GetHashID("run");
constexpr unsigned int kuSprint = Tolva_GetHashID("sprint");
constexpr unsigned int kuIdle = Tolva_GetHashID("idle");

// Keeps the given order, which matters because the results are compared element by element through
// Items.
TagList List(std::vector<unsigned int> const& auTags)
{
    TagList xList;
    for (unsigned int uTag : auTags)
        xList.PushBack(uTag);
    return xList;
}

std::vector<unsigned int> Items(TagList const& rxList) { return std::vector<unsigned int>(rxList.begin(), rxList.end()); }

// A library record: version, collection version, then (key, tag) pairs as given.
void WriteLibrary(Tolva_Chunk_Stream& rxOut, unsigned int uVersion, unsigned int uCollection,
                  std::vector<std::pair<unsigned int, Tolva_MetaTag>> const& axTags)
{
    // The size is cast to unsigned int so that the header is three 4-byte words, the 12 bytes the
    // truncation test counts on.
    rxOut << uVersion << uCollection << static_cast<unsigned int>(axTags.size());
    for (auto const& rxPair : axTags)
    {
        rxOut << rxPair.first;
        rxPair.second.WriteToChunkStream(rxOut);
    }
}

// Reads back just the bytes written so far, since the write position serves as the input's length.
// The library is cleared first, so the tag count afterwards comes from this read alone; the
// run-time table is left to the read itself.
bool ReadLibrary(Tolva_MetaTag_Library& rxLibrary, Tolva_Chunk_Memory_Stream const& rxOut)
{
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(rxOut.GetBuffer()), rxOut.GetPosition());
    rxLibrary.Clear();
    return rxLibrary.ReadFromChunkStream(xIn);
}

// sprint -> run -> move, idle; sprint listed first.
std::vector<std::pair<unsigned int, Tolva_MetaTag>> Hierarchy()
{
    // Sprint comes before both of its ancestors, so its chain cannot be completed at the moment it
    // is read. Idle is given no order, and a parent of 0 marks a root.
    return {{kuSprint, Tolva_MetaTag("sprint", kuRun, 3)},
            {kuRun, Tolva_MetaTag("run", kuMove, 2)},
            {kuMove, Tolva_MetaTag("move", 0, 1)},
            {kuIdle, Tolva_MetaTag("idle", 0)}};
}

TEST(Tolva_MetaTag, RecordVersions)
{
    Tolva_Chunk_Memory_Stream xOut(64u);
    // A version 1 record ends after the parent, so the order read from it must be kuNoOrder.
    xOut << 1u << "old" << kuMove;
    xOut << 3u << "new" << kuMove;
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
    Tolva_MetaTag xTag;
    ASSERT_TRUE(xTag.ReadFromChunkStream(xIn));
    EXPECT_EQ(xTag.m_uOrder, Tolva_MetaTag::kuNoOrder);
    EXPECT_EQ(xTag.m_uNameHash, Tolva_GetHashID("old"));
    unsigned int const uBefore = xIn.GetPosition();
    EXPECT_FALSE(xTag.ReadFromChunkStream(xIn));
    // A refused version consumes its own 4-byte word and nothing of the name or parent behind it.
    EXPECT_EQ(xIn.GetPosition(), uBefore + 4);
}

TEST(Tolva_MetaTag, LibraryBuildsFullAncestryWhateverTheOrder)
{
    Tolva_MetaTag_Library xLibrary;
    Tolva_Chunk_Memory_Stream xOut(256u);
    WriteLibrary(xOut, 2, 1, Hierarchy());
    ASSERT_TRUE(ReadLibrary(xLibrary, xOut));
    EXPECT_EQ(xLibrary.GetNumTags(), 4u);
    Tolva_MetaTag_RunTime_Library::MetaTagRTData const* pxSprint = Tolva_MetaTag_RunTime_Library::Find(kuSprint);
    ASSERT_NE(pxSprint, nullptr);
    // The chain starts with the tag itself, climbs to the root and closes with 0.
    std::vector<unsigned long long> const auExpected = {kuSprint, kuRun, kuMove, 0};
    EXPECT_EQ(std::vector<unsigned long long>(pxSprint->m_xAncestry.begin(), pxSprint->m_xAncestry.end()), auExpected);
    EXPECT_EQ(pxSprint->m_uOrder, 3u);

    // Counters count registrations of every entry of that tag.
    Tolva_MetaTag_RunTime_Library::UpdateRegisterForTag(kuRun, true);
    // Entry 1 of sprint's chain is run, so registering run shows up through its descendant too.
    EXPECT_EQ(Tolva_MetaTag_RunTime_Library::GetCounter(Tolva_MetaTag_RunTime_Library::Find(kuSprint)->m_xAncestry[1]), 1u);
    Tolva_MetaTag_RunTime_Library::UpdateRegisterForTag(kuRun, false);
    // One registration is followed by two removals: the counter must stop at 0 and not wrap round.
    Tolva_MetaTag_RunTime_Library::UpdateRegisterForTag(kuRun, false);
    EXPECT_EQ(Tolva_MetaTag_RunTime_Library::GetCounter(Tolva_MetaTag_RunTime_Library::Find(kuRun)->m_xAncestry[0]), 0u);
}

TEST(Tolva_MetaTag, DamagedLibrariesKeepWhatCameBeforeAndRebuildTheTable)
{
    Tolva_MetaTag_Library xLibrary;
    {
        Tolva_Chunk_Memory_Stream xOut(256u);
        // Collection version 2 is refused before any tag is taken, and the table must end up empty
        // even if an earlier read had filled it.
        WriteLibrary(xOut, 2, 2, Hierarchy());
        EXPECT_FALSE(ReadLibrary(xLibrary, xOut));
        EXPECT_EQ(xLibrary.GetNumTags(), 0u);
        EXPECT_EQ(Tolva_MetaTag_RunTime_Library::GetNumTags(), 0u);
    }
    {
        auto axTags = Hierarchy();
        // The duplicate is the key kuRun, although the name differs. It sits third, so sprint and
        // run are kept while move and idle are never reached.
        axTags.insert(axTags.begin() + 2, {kuRun, Tolva_MetaTag("again", 0)});
        Tolva_Chunk_Memory_Stream xOut(256u);
        WriteLibrary(xOut, 2, 1, axTags);
        EXPECT_FALSE(ReadLibrary(xLibrary, xOut));
        EXPECT_EQ(xLibrary.GetNumTags(), 2u);
        // Sprint's parent is in; run's parent (move) never came.
        EXPECT_EQ(Tolva_MetaTag_RunTime_Library::GetNumTags(), 0u);
    }
    {
        Tolva_Chunk_Memory_Stream xOut(256u);
        WriteLibrary(xOut, 7, 1, Hierarchy());
        EXPECT_FALSE(ReadLibrary(xLibrary, xOut));
        // An unknown library version makes the read return false, yet all four tags are still
        // loaded.
        EXPECT_EQ(xLibrary.GetNumTags(), 4u);
    }
    {
        // Cut inside the third tag.
        Tolva_Chunk_Memory_Stream xOut(256u);
        WriteLibrary(xOut, 2, 1, Hierarchy());
        // The stream ends at 12 + 48 + 6 = 66 bytes, the 12 being the header words.
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOut.GetBuffer()), 12 + 2 * 24 + 6);
        xLibrary.Clear();
        EXPECT_FALSE(xLibrary.ReadFromChunkStream(xIn));
        EXPECT_EQ(xLibrary.GetNumTags(), 2u);
    }
}

TEST(Tolva_MetaTag, HierarchyQueriesAndListOperations)
{
    Tolva_MetaTag_Library xLibrary;
    for (auto const& rxPair : Hierarchy())
        xLibrary.AddTag(rxPair.first, rxPair.second);
    Tolva_MetaTag const& rxMove = *xLibrary.FindTag(kuMove);
    Tolva_MetaTag const& rxSprint = *xLibrary.FindTag(kuSprint);
    // Any ancestor counts, not just the direct parent: move is two steps above sprint. A chain
    // that breaks at an unknown parent gives false.
    EXPECT_TRUE(xLibrary.IsAParentOf(rxMove, rxSprint));
    EXPECT_FALSE(xLibrary.IsAParentOf(rxSprint, rxMove));
    EXPECT_FALSE(xLibrary.IsAParentOf(rxMove, Tolva_MetaTag("orphan", Tolva_GetHashID("missing"))));

    // The last argument lets the search climb the parents, so sprint matches move only when it is
    // true.
    EXPECT_TRUE(xLibrary.IsInList(kuSprint, List({kuMove}), true));
    EXPECT_FALSE(xLibrary.IsInList(kuSprint, List({kuMove}), false));
    EXPECT_FALSE(xLibrary.IsInList(kuIdle, List({kuMove}), true));

    // Merging keeps the more specific of related tags; a tag in both lists comes twice.
    TagList xList = List({kuMove, kuIdle});
    EXPECT_TRUE(xLibrary.MergeReferenceLists(xList, List({kuRun, kuIdle})));
    // Adding run drops its ancestor move, leaving idle, run; the second idle is then appended
    // without a duplicate check.
    EXPECT_EQ(Items(xList), (std::vector<unsigned int>{kuIdle, kuRun, kuIdle}));
    TagList xSame = List({kuIdle});
    EXPECT_FALSE(xLibrary.MergeReferenceLists(xSame, List({})));

    // Removing drops a tag and its descendants.
    TagList xRemove = List({kuSprint, kuIdle, kuRun});
    EXPECT_TRUE(xLibrary.RemoveReferenceLists(xRemove, List({kuRun})));
    EXPECT_EQ(Items(xRemove), (std::vector<unsigned int>{kuIdle}));
    // A tag the library does not hold is never added.
    TagList xOut;
    EXPECT_FALSE(xLibrary.AddToReferenceList(Tolva_GetHashID("missing"), List({}), false, xOut));
}

TEST(Tolva_MetaTag, QueryRecordsAndCacheKeys)
{
    Tolva_Chunk_Memory_Stream xOut(512u);
    xOut << 1u << 20u;
    for (unsigned int u = 0; u < 20; ++u)
        xOut << u + 100 << u % 5;
    // A marker behind the 20 terms, to show where reading stops.
    xOut << 0xABCDu;
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
    Tolva_MetaTag_Query xQuery;
    ASSERT_TRUE(xQuery.ReadFromChunkStream(xIn));
    // Only 16 terms are kept, the last being 100 + 15 = 115, but the other four must still be
    // consumed or the marker would not be read next.
    EXPECT_EQ(xQuery.m_uCount, 16u);
    EXPECT_EQ(xQuery.m_axTerms[15].m_uTag, 115u);
    unsigned int uAfter = 0;
    xIn >> uAfter;
    EXPECT_EQ(uAfter, 0xABCDu);

    Tolva_Chunk_Memory_Stream xBad(16u);
    xBad << 2u << 1u << 5u << 0u;
    Tolva_Chunk_Memory_Stream xBadIn(static_cast<void const*>(xBad.GetBuffer()), xBad.GetPosition());
    EXPECT_FALSE(xQuery.ReadFromChunkStream(xBadIn));

    using Hash = Tolva_Default_Hash<Tolva_MetaTag_QueryCacheKey>;
    Tolva_MetaTag_QueryCacheKey xEmpty;
    EXPECT_EQ(Hash::Hash(xEmpty), 0u);
    Tolva_MetaTag_QueryCacheKey xA, xB;
    xA.m_xQuery.AddTerm(kuRun, 1);
    xB.m_xQuery.AddTerm(kuRun, 1);
    // The extra value belongs to the key, so it must affect both equality and the hash.
    xB.m_uExtra = 7;
    EXPECT_FALSE(xA == xB);
    EXPECT_NE(Hash::Hash(xA), Hash::Hash(xB));
    xB.m_uExtra = 0;
    // With one term in use, slot 5 is leftover data. If the hash took it in, equal keys could hash
    // differently and a cache lookup would miss.
    xB.m_xQuery.m_axTerms[5].m_uTag = 99; // past the count: ignored
    EXPECT_TRUE(xA == xB);
    EXPECT_EQ(Hash::Hash(xA), Hash::Hash(xB));
}
} // namespace tolva_metatag_test
