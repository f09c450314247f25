/*
 * Builds bounding box trees from random items and checks their shape, their stored form and their
 * box queries. Each build yields a tree plus an item array, and a leaf number from the tree has to
 * be looked up in that array to reach the original item. Boxes below the root are stored as small
 * codes relative to their parent, so decoding runs from the root downwards and leaf boxes may be
 * looser than the items they hold. The last two tests feed damaged bytes to the reader, which must
 * either refuse them and leave an empty tree or produce one that can be queried.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Maths/Tolva_LBAABB_Tree.h"
#include "Tolva/Independent/Core/Maths/Tools_LBAABB_Tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace tolva_lbaabb_tree_test
{
// Two parallel arrays: entry i of both belongs to item i, and the builder takes them as separate
// pointers with one shared count.
struct Items
{
    std::vector<Tolva_Bounding_Box> axBoxes;
    std::vector<Tolva_Vector_3> axCentres;
};

// The seed makes a run repeatable, but the standard leaves the distribution's algorithm to the
// library, so tests should not depend on exact coordinates.
Items RandomItems(unsigned int uCount, unsigned int uSeed)
{
    std::mt19937 xRandom(uSeed);
    std::uniform_real_distribution<float> xPos(-100.0f, 100.0f), xSize(0.0f, 5.0f);
    Items xItems;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        const Tolva_Vector_3 p(xPos(xRandom), xPos(xRandom), xPos(xRandom));
        // Items 0, 7, 14 and so on are flat in z, which brings boxes of zero thickness into the
        // build.
        xItems.axBoxes.emplace_back(p, p + Tolva_Vector_3(xSize(xRandom), xSize(xRandom), u % 7 ? xSize(xRandom) : 0.0f));
        xItems.axCentres.push_back(xItems.axBoxes.back().GetCentre());
    }
    return xItems;
}

// The decoded box of every leaf, found by walking down from the root.
std::vector<Tolva_Bounding_Box> LeafBoxes(const Tolva_LBAABB_Tree& xTree)
{
    // The nodes form a heap: inner nodes take positions 0 to n - 1, leaves n to 2n, and node k has
    // its children at 2k + 1 and 2k + 2. Five items give n = 4 and leaves at 4 to 8. Going up
    // through k decodes a parent before its children, and with n = 0 the root box is itself the
    // single leaf.
    const unsigned int n = xTree.GetInnerNodeCount();
    std::vector<Tolva_Bounding_Box> axBoxes(2 * n + 1);
    axBoxes[0] = xTree.GetRootBox();
    for (unsigned int k = 0; k < n; ++k)
        xTree.GetChildBoxes(k, axBoxes[k], axBoxes[2 * k + 1], axBoxes[2 * k + 2]);
    return std::vector<Tolva_Bounding_Box>(axBoxes.begin() + n, axBoxes.end());
}

// The stream position after writing is the length of the record, so buffer space beyond it stays
// out of the copy.
std::vector<unsigned char> Written(const Tolva_LBAABB_Tree& xTree, const Tolva_Vector_3& offset)
{
    Tolva_Chunk_Memory_Stream xOut(64u);
    xTree.WriteTreeAndNodesToChunkStream(xOut, offset);
    return std::vector<unsigned char>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}
} // namespace tolva_lbaabb_tree_test

TEST(Tolva_LBAABB_Tree, CodesDecodeAgainstTheParent)
{
    const Tolva_Bounding_Box xParent(0, 127, -10, 117, 5, 5.0005f);
    const signed char acZero[3] = {0, 0, 0};
    EXPECT_EQ(Tolva_LBAABB_Tree::DecodeChild(xParent, acZero), xParent);
    // A code moves one bound of its axis: a positive one raises the minimum, a negative one lowers
    // the maximum, and 127 carries it right across the parent.
    const signed char acEnds[3] = {127, -127, 10};
    const Tolva_Bounding_Box xChild = Tolva_LBAABB_Tree::DecodeChild(xParent, acEnds);
    EXPECT_FLOAT_EQ(xChild.minX, 127.0f); // child minimum = parent maximum
    EXPECT_FLOAT_EQ(xChild.maxX, 127.0f);
    EXPECT_FLOAT_EQ(xChild.minY, -10.0f); // child maximum = parent minimum
    EXPECT_FLOAT_EQ(xChild.maxY, -10.0f);

    // An axis thinner than 0.001 codes as 0 (the parent's own bounds).
    const float fZ = 5.00025f;
    // Together the two boxes span the parent above. In z each fills half of a 0.0005 thick range,
    // so without the thin-axis rule their z codes would not be 0.
    const Tolva_Bounding_Box axBoxes[2] = {Tolva_Bounding_Box(0, 10, -10, 0, 5, fZ), Tolva_Bounding_Box(117, 127, 100, 117, fZ, 5.0005f)};
    const Tolva_Vector_3 axCentres[2] = {axBoxes[0].GetCentre(), axBoxes[1].GetCentre()};
    Tools_LBAABB_Tree xBuild(2, axBoxes, axCentres);
    ASSERT_TRUE(xBuild.IsOk());
    // A node holds three codes for its left child, then three for its right, which puts the z
    // codes at 2 and 5.
    EXPECT_EQ(xBuild.GetTree().GetCodes(0)[2], 0);
    EXPECT_EQ(xBuild.GetTree().GetCodes(0)[5], 0);
}

TEST(Tolva_LBAABB_Tree, ShapesOfSmallTrees)
{
    using namespace tolva_lbaabb_tree_test;
    // One item: the root box only, the item array [0].
    Items xOne = RandomItems(1, 1);
    Tools_LBAABB_Tree xBuildOne(1, xOne.axBoxes.data(), xOne.axCentres.data());
    EXPECT_EQ(xBuildOne.GetTree().GetInnerNodeCount(), 0u);
    EXPECT_EQ(xBuildOne.GetTree().GetRootBox(), xOne.axBoxes[0]);
    EXPECT_EQ(xBuildOne.GetItems(), std::vector<unsigned int>{0});

    // Two items: one inner node in one double node (the second half unused).
    Items xTwo = RandomItems(2, 2);
    Tools_LBAABB_Tree xBuildTwo(2, xTwo.axBoxes.data(), xTwo.axCentres.data());
    EXPECT_EQ(xBuildTwo.GetTree().GetInnerNodeCount(), 1u);
    EXPECT_EQ(xBuildTwo.GetTree().GetDoubleNodeCount(), 1u);
    // A 4-byte count, six floats for the root box and one double node of two times six codes,
    // stored whole even though half of it is unused.
    EXPECT_EQ(Written(xBuildTwo.GetTree(), Tolva_Vector_3()).size(), 4u + 24u + 12u);

    // Five items: four inner nodes in two double nodes; inner node 1 has
    // inner node 3 on its left and leaf 0 (heap position 4) on its right.
    Items xFive = RandomItems(5, 3);
    Tools_LBAABB_Tree xBuildFive(5, xFive.axBoxes.data(), xFive.axCentres.data());
    EXPECT_EQ(xBuildFive.GetTree().GetInnerNodeCount(), 4u);
    EXPECT_EQ(xBuildFive.GetTree().GetDoubleNodeCount(), 2u);
    // The build chooses the leaf order, so sorting first checks just that no item is lost or
    // repeated.
    std::vector<unsigned int> auSorted = xBuildFive.GetItems();
    std::sort(auSorted.begin(), auSorted.end());
    EXPECT_EQ(auSorted, (std::vector<unsigned int>{0, 1, 2, 3, 4}));
}

TEST(Tolva_LBAABB_Tree, LeafBoxesHoldTheirItemsAndRoundTrip)
{
    using namespace tolva_lbaabb_tree_test;
    // Starting at 2 guarantees an inner node whose codes can be compared; the other sizes include
    // trees whose leaves lie at different depths.
    for (unsigned int uCount : {2u, 3u, 5u, 64u, 333u})
    {
        SCOPED_TRACE(uCount);
        const Items xItems = RandomItems(uCount, 10 + uCount);
        Tools_LBAABB_Tree xBuild(uCount, xItems.axBoxes.data(), xItems.axCentres.data());
        const std::vector<Tolva_Bounding_Box> axLeaves = LeafBoxes(xBuild.GetTree());
        ASSERT_EQ(axLeaves.size(), uCount);
        // Codes are coarse, so a leaf box may be larger than its item but must not be smaller, or
        // queries would miss that item.
        for (unsigned int u = 0; u < uCount; ++u)
            EXPECT_TRUE(axLeaves[u].Contains(xItems.axBoxes[xBuild.GetItems()[u]])) << u;

        // Written with an offset, read back: the root moves by the offset on
        // both bounds of each axis, the codes are kept.
        const std::vector<unsigned char> auBytes = Written(xBuild.GetTree(), Tolva_Vector_3(1, 2, 3));
        Tolva_Chunk_Memory_Stream xIn(auBytes.data(), static_cast<unsigned int>(auBytes.size()));
        Tolva_LBAABB_Tree xRead;
        ASSERT_TRUE(xRead.ReadTreeAndNodesFromChunkStream(xIn));
        // The reader has to stop exactly at the end of the record, so that whatever follows in a
        // stream can be read next.
        EXPECT_EQ(xIn.GetPosition(), auBytes.size());
        Tolva_Bounding_Box xMoved = xBuild.GetTree().GetRootBox();
        xMoved.Translate(Tolva_Vector_3(1, 2, 3));
        EXPECT_EQ(xRead.GetRootBox(), xMoved);
        // Six code bytes per inner node, with uCount - 1 inner nodes. The unused half of a last
        // double node is left out of the comparison.
        EXPECT_EQ(std::memcmp(xRead.GetCodes(0), xBuild.GetTree().GetCodes(0), 6 * (uCount - 1)), 0);

        // A box query finds every item whose box overlaps it.
        const Tolva_Bounding_Box xQuery(-20, 30, -50, 0, -100, 100);
        std::vector<unsigned int> auFound, auExpected;
        xBuild.GetTree().TestAABB(xQuery, [&](unsigned int uLeaf) { auFound.push_back(xBuild.GetItems()[uLeaf]); });
        for (unsigned int u = 0; u < uCount; ++u)
        {
            if (xItems.axBoxes[u].Intersects(xQuery))
                auExpected.push_back(u);
        }
        std::sort(auFound.begin(), auFound.end());
        // A superset is enough because loose leaf boxes can report extra items. std::includes
        // needs both ranges sorted; auExpected already is, being filled in rising order.
        EXPECT_TRUE(std::includes(auFound.begin(), auFound.end(), auExpected.begin(), auExpected.end()));
    }
}

TEST(Tolva_LBAABB_Tree, DamagedRecordsAreRefused)
{
    using namespace tolva_lbaabb_tree_test;
    const Items xItems = RandomItems(9, 4);
    Tools_LBAABB_Tree xBuild(9, xItems.axBoxes.data(), xItems.axCentres.data());
    const std::vector<unsigned char> auGood = Written(xBuild.GetTree(), Tolva_Vector_3());
    std::vector<std::vector<unsigned char>> aauBad;
    // The cuts fall inside the 4-byte count, inside the root box (bytes 4 to 27) and one byte
    // before the end of the codes.
    for (size_t uCut : {size_t(3), size_t(20), auGood.size() - 1})
        aauBad.emplace_back(auGood.begin(), auGood.begin() + static_cast<std::ptrdiff_t>(uCut));
    std::vector<unsigned char> auHuge = auGood;
    // The largest 32-bit count, where even adding one wraps to 0, so a size check done in 32 bits
    // could be fooled.
    const uint32_t uHuge = 0xFFFFFFFFu;
    std::memcpy(auHuge.data(), &uHuge, 4);
    aauBad.push_back(auHuge);
    for (const std::vector<unsigned char>& auBad : aauBad)
    {
        Tolva_Chunk_Memory_Stream xIn(auBad.data(), static_cast<unsigned int>(auBad.size()));
        Tolva_LBAABB_Tree xRead;
        EXPECT_FALSE(xRead.ReadTreeAndNodesFromChunkStream(xIn));
        EXPECT_EQ(xRead.GetInnerNodeCount(), 0u);
        int iCalls = 0;
        // A tree of one item also has no inner nodes, so the count alone does not show that the
        // tree is empty; a huge query without a single callback does.
        xRead.TestAABB(Tolva_Bounding_Box(-1e9f, 1e9f, -1e9f, 1e9f, -1e9f, 1e9f), [&](unsigned int) { ++iCalls; });
        EXPECT_EQ(iCalls, 0);
    }
}

TEST(Tolva_LBAABB_Tree, DamagedImagesAreReadOrRefused)
{
    using namespace tolva_lbaabb_tree_test;
    const Items xItems = RandomItems(40, 5);
    Tools_LBAABB_Tree xBuild(40, xItems.axBoxes.data(), xItems.axCentres.data());
    const std::vector<unsigned char> auGood = Written(xBuild.GetTree(), Tolva_Vector_3());
    std::mt19937 xRandom(314u);
    for (int iCase = 0; iCase < 300; ++iCase)
    {
        std::vector<unsigned char> auBytes = auGood;
        // Between one and six bytes are overwritten. Even steps hit a random position, odd steps
        // one of the first four bytes, so the count is damaged often.
        for (int i = 0; i <= iCase % 6; ++i)
            auBytes[i % 2 ? xRandom() % 4 : xRandom() % auBytes.size()] = static_cast<unsigned char>(xRandom());
        // Every fourth case is also cut to a random shorter length, possibly zero.
        if (iCase % 4 == 0)
            auBytes.resize(xRandom() % auBytes.size());
        // Read inside a chunk, as level data is: counts are checked against
        // the chunk's remaining bytes.
        Tolva_Chunk_Memory_Stream xChunk(64u);
        xChunk.WriteChunk_Start(static_cast<int>(Tolva_ChunkID("TREE")), 1, 0);
        xChunk.Write(static_cast<unsigned int>(auBytes.size()), auBytes.data());
        xChunk.WriteChunk_End();
        Tolva_Chunk_Memory_Stream xIn(xChunk.GetBuffer(), xChunk.GetPosition());
        Tolva_Chunk_Header xHeader;
        ASSERT_TRUE(xIn.ReadChunk_GetNextID(xHeader) && xIn.ReadChunk_GetNextHeader(xHeader, 16));
        Tolva_LBAABB_Tree xTree;
        const bool bRead = xTree.ReadTreeAndNodesFromChunkStream(xIn);
        xIn.ReadChunk_End(bRead);
        // Both outcomes are accepted, since a changed code byte can still give a readable tree; a
        // refusal must leave no nodes behind.
        if (!bRead)
        {
            EXPECT_EQ(xTree.GetInnerNodeCount(), 0u);
            continue;
        }
        unsigned int uMaxLeaf = 0;
        xTree.TestAABB(xTree.GetRootBox(), [&](unsigned int uLeaf) { uMaxLeaf = std::max(uMaxLeaf, uLeaf); });
        // With n inner nodes the leaves are numbered 0 to n, so n itself is valid. A query that
        // reaches no leaf leaves the maximum at 0 and passes as well.
        EXPECT_LE(uMaxLeaf, xTree.GetInnerNodeCount());
    }
}
