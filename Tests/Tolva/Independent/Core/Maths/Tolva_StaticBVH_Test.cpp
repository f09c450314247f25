/*
 * Checks a four-way bounding box tree over its whole life: building from an item set, reading from
 * bytes, and walking it with rays, boxes and a camera. Random triangle scenes are built and their
 * query results compared with a plain loop over the items, while small trees are compared with
 * slot words worked out by hand. A slot word holds an index in its upper 24 bits and a run count
 * in its low byte, and many checks decode it directly. The walks report by return value whether
 * they finished, not whether they hit something. The culling test shares a global occlusion hook
 * and a test counter, so it must clear the hook when done.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Maths/Tolva_StaticBVH.h"
#include "Tolva/Independent/Core/Maths/Tolva_StaticBVH_Creator.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Visibility/Tolva_Visibility_System.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace tolva_static_bvh_test
{
struct Triangle
{
    Tolva_Vector_3 p[3];
    // The item's number in the original scene. It travels with the triangle when the set is
    // reordered, so results from differently ordered sets can be compared.
    unsigned int uId;
};

// The item source a build works on: it is asked for the count and the boxes and, when reordering
// is on, told the new order.
struct TriangleSet
{
    std::vector<Triangle> axTris;

    unsigned int GetItemCount() const { return static_cast<unsigned int>(axTris.size()); }
    Tolva_Bounding_Box GetItemBox(unsigned int u) const
    {
        // A default box has to start out empty, so that the first corner sets it and the others
        // only widen it.
        Tolva_Bounding_Box xBox;
        for (const Tolva_Vector_3& p : axTris[u].p)
            xBox.Expand(p);
        return xBox;
    }
    // puOrder[u] is the old index of the item that moves to place u: with {2, 0, 1} the old item 2
    // comes first.
    void ReorderItems(const unsigned int* puOrder, unsigned int uCount)
    {
        // The new order is built in a second vector because writing in place would overwrite items
        // still to be copied.
        std::vector<Triangle> axNew(uCount);
        for (unsigned int u = 0; u < uCount; ++u)
            axNew[u] = axTris[puOrder[u]];
        axTris.swap(axNew);
    }
};

// A ray query for the tree's walk, which reads xRay and fHitDistance and calls TestItem for each
// candidate. The first three members are set by brace initialisation, so their order matters.
struct NearestHit
{
    Tolva_Ray xRay;
    float fHitDistance;
    const TriangleSet* pxSet;
    unsigned int uHitId = ~0u;
    unsigned int uTests = 0;

    // uItem is a position in tree order, so pxSet must be the set as the build left it.
    void TestItem(unsigned int uItem)
    {
        ++uTests;
        const Triangle& t = pxSet->axTris[uItem];
        bool bFront = false;
        const float f = Tolva_Maths::RayIntersectsTri(xRay.origin, xRay.direction, t.p[0], t.p[1], t.p[2], bFront);
        // Shortening fHitDistance lets the walk skip boxes that start farther away. The strict
        // comparison keeps the first of two equally distant hits.
        if (f >= 0.0f && f < fHitDistance)
        {
            fHitDistance = f;
            uHitId = t.uId;
        }
    }
};

// Builds triangles whose corners lie within 2 of a random centre on each axis. The same seed gives
// the same scene, and uId equals the index.
TriangleSet RandomScene(unsigned int uCount, unsigned int uSeed)
{
    std::mt19937 xRandom(uSeed);
    std::uniform_real_distribution<float> xPos(-50.0f, 50.0f), xSize(-2.0f, 2.0f);
    TriangleSet xSet;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        const Tolva_Vector_3 c(xPos(xRandom), xPos(xRandom), xPos(xRandom));
        Triangle t;
        for (Tolva_Vector_3& p : t.p)
            p = c + Tolva_Vector_3(xSize(xRandom), xSize(xRandom), xSize(xRandom));
        t.uId = u;
        xSet.axTris.push_back(t);
    }
    return xSet;
}

// The reference answer: it runs the same TestItem over all items, so any difference comes from the
// tree's walk and not from the triangle test.
NearestHit BruteForce(const TriangleSet& xSet, const Tolva_Ray& xRay, float fReach)
{
    NearestHit xHit{xRay, fReach, &xSet};
    for (unsigned int u = 0; u < xSet.GetItemCount(); ++u)
        xHit.TestItem(u);
    return xHit;
}

// Every item appears in exactly one leaf run, and every slot box holds what
// lies under it.
void CheckTreeShape(const Tolva_StaticBVH& xTree, const TriangleSet& xSet)
{
    // Counts how often each item turns up. The set must be in tree order, because the leaf runs
    // index into it.
    std::vector<int> aiSeen(xSet.GetItemCount(), 0);
    // Each entry pairs a node with the box of the slot that led to it. No slot leads to the root,
    // so it gets a box large enough to hold the whole scene.
    std::vector<std::pair<unsigned int, Tolva_Bounding_Box>> axStack{{0u, Tolva_Bounding_Box(-1e9f, 1e9f, -1e9f, 1e9f, -1e9f, 1e9f)}};
    while (!axStack.empty())
    {
        // The entry is copied, not referenced, since pop_back destroys the original.
        auto [uNode, xParent] = axStack.back();
        axStack.pop_back();
        const Tolva_QuadAABB& xNode = xTree.GetNode(uNode);
        for (unsigned int j = 0; j < 4; ++j)
        {
            const uint32_t uWord = xNode.auSlot[j];
            const Tolva_Bounding_Box xBox = xNode.GetSlotBox(j);
            // Word 0 marks an unused slot, whose box bounds nothing and must not be compared with
            // the parent's.
            if (uWord == 0)
                continue;
            EXPECT_TRUE(xParent.Contains(xBox));
            if (Tolva_QuadAABB::IsLeafRun(uWord))
            {
                // Word 0x0305, for example, is a run of five items starting at 3, so it covers 3
                // to 7.
                for (unsigned int u = uWord >> 8; u < (uWord >> 8) + (uWord & 0xFF); ++u)
                {
                    // Guards the write below. ASSERT leaves only this function, so the calling
                    // test goes on after a failure.
                    ASSERT_LT(u, aiSeen.size());
                    ++aiSeen[u];
                    EXPECT_TRUE(xBox.Contains(xSet.GetItemBox(u)));
                }
            }
            else
                axStack.push_back({uWord >> 8, xBox});
        }
    }
    // A 0 would be an item the build lost, a 2 one that two runs share.
    for (int i : aiSeen)
        EXPECT_EQ(i, 1);
}

// Writes a tree image by hand: version, node count, for version 2 the first leaf index, then 128
// bytes per node, all in the machine's own byte order. Five nodes take 648 bytes in version 1 and
// 652 in version 2.
std::vector<unsigned char> NodeBytes(uint32_t uVersion, const std::vector<Tolva_QuadAABB>& axNodes,
                                     uint32_t uFirstLeaf = 0)
{
    std::vector<unsigned char> auBytes(12 + 128 * axNodes.size());
    uint32_t uCount = static_cast<uint32_t>(axNodes.size());
    std::memcpy(&auBytes[0], &uVersion, 4);
    std::memcpy(&auBytes[4], &uCount, 4);
    size_t uAt = 8;
    if (uVersion == 2)
    {
        std::memcpy(&auBytes[8], &uFirstLeaf, 4);
        uAt = 12;
    }
    // With no nodes, uAt equals the size of the vector and indexing there would be out of range.
    if (!axNodes.empty())
        std::memcpy(&auBytes[uAt], axNodes.data(), 128 * axNodes.size());
    // The buffer was sized for the 12-byte header, so other versions drop the 4 spare bytes at the
    // end.
    auBytes.resize(uAt + 128 * axNodes.size());
    return auBytes;
}

// A node with all four slots unused, so a test needs to fill in only the slots it is about.
Tolva_QuadAABB EmptyNode()
{
    Tolva_QuadAABB xNode;
    xNode.SetEmpty();
    return xNode;
}
} // namespace tolva_static_bvh_test

TEST(Tolva_StaticBVH, SlotWordsAndEmptyBoxes)
{
    // 0x0305 has count 5, so it is a run starting at item 3. 0x0300 has count 0 and therefore
    // names child node 3. A plain 0 would name node 0, the root, which is no node's child, so it
    // is free to mean unused.
    EXPECT_TRUE(Tolva_QuadAABB::IsLeafRun(0x0305));
    EXPECT_EQ(Tolva_QuadAABB::GetIndex(0x0305), 3u);
    EXPECT_EQ(Tolva_QuadAABB::GetRunCount(0x0305), 5u);
    EXPECT_TRUE(Tolva_QuadAABB::IsChild(0x0300));
    EXPECT_EQ(Tolva_QuadAABB::GetIndex(0x0300), 3u);
    EXPECT_FALSE(Tolva_QuadAABB::IsChild(0) || Tolva_QuadAABB::IsLeafRun(0));

    Tolva_QuadAABB xNode = tolva_static_bvh_test::EmptyNode();
    uint32_t uBits;
    // The bounds are stored as [row][slot], with minimum rows before maximum rows. Copying out the
    // bits checks the exact pattern rather than a float value.
    std::memcpy(&uBits, &xNode.aafBounds[0][2], 4);
    EXPECT_EQ(uBits, Tolva_QuadAABB::kuEmptyMinimumBits);
    std::memcpy(&uBits, &xNode.aafBounds[5][1], 4);
    EXPECT_EQ(uBits, Tolva_QuadAABB::kuEmptyMaximumBits);
    // No ray, whatever its direction, and no box meets an empty slot.
    for (const Tolva_Vector_3& d : {Tolva_Vector_3(1, 1, 1), Tolva_Vector_3(-1, 0, 0), Tolva_Vector_3(0, -1, 1)})
        EXPECT_EQ(xNode.TestRay(Tolva_Ray(Tolva_Vector_3(), d), 1e30f), 0u);
    EXPECT_EQ(xNode.TestAABB(Tolva_Bounding_Box(-1e20f, 1e20f, -1e20f, 1e20f, -1e20f, 1e20f)), 0u);

    xNode.SetSlotBox(1, Tolva_Bounding_Box(1, 2, -1, 1, -1, 1));
    const Tolva_Ray xRay(Tolva_Vector_3(0, 0, 0), Tolva_Vector_3(1, 0, 0));
    // The result is a mask with one bit per slot, so a hit on slot 1 alone gives 2.
    EXPECT_EQ(xNode.TestRay(xRay, 10.0f), 2u);
    EXPECT_EQ(xNode.TestRay(xRay, 0.5f), 0u); // beyond the reach
    EXPECT_EQ(xNode.TestRay(Tolva_Ray(Tolva_Vector_3(3, 0, 0), Tolva_Vector_3(1, 0, 0)), 10.0f), 0u); // behind
}

TEST(Tolva_StaticBVH, BuildsMatchBruteForceOnRandomScenes)
{
    using namespace tolva_static_bvh_test;
    // Sizes around the special cases: one node, the smallest collapsed trees, and larger ones.
    for (unsigned int uCount : {1u, 3u, 4u, 5u, 6u, 7u, 17u, 100u, 1000u})
    {
        for (bool bReorder : {false, true})
        {
            SCOPED_TRACE(testing::Message() << uCount << " items, reorder " << bReorder);
            TriangleSet xSet = RandomScene(uCount, 1234u + uCount);
            // Kept from before the build, which may permute xSet. In this copy an item's index
            // still equals its uId.
            const TriangleSet xOriginal = xSet;
            Tolva_StaticBVH xTree;
            // The constructor does the whole build and fills xTree.
            Tolva_StaticBVH_Creator xBuild(xTree, xSet, bReorder);
            ASSERT_TRUE(xBuild.IsOk());
            ASSERT_FALSE(xTree.IsEmpty());
            EXPECT_EQ(xTree.GetItemEnd(), uCount);
            // Must come after the build and use xSet, whose order now matches the leaf runs.
            CheckTreeShape(xTree, xSet);

            std::mt19937 xRandom(99u);
            std::uniform_real_distribution<float> xPos(-60.0f, 60.0f);
            for (int iRay = 0; iRay < 200; ++iRay)
            {
                const Tolva_Vector_3 o(xPos(xRandom), xPos(xRandom), xPos(xRandom));
                // The direction runs to a second random point in the same cube, so many of the
                // rays cross the scene.
                Tolva_Vector_3 d = Tolva_Vector_3(xPos(xRandom), xPos(xRandom), xPos(xRandom)) - o;
                if (iRay % 10 == 0)
                    d = Tolva_Vector_3(0.0f, 0.0f, o.z > 0 ? -1.0f : 1.0f); // axis-aligned: zero components
                d.Normalise();
                const Tolva_Ray xRay(o, d);
                // Exact equality is fair below: both sides run the same triangle test on the same
                // numbers, so the winning distance matches bit for bit.
                const NearestHit xExpected = BruteForce(xOriginal, xRay, 1e30f);
                NearestHit xHit{xRay, 1e30f, &xSet};
                // True means the walk ran to its end. A ray that hits nothing also returns true.
                ASSERT_TRUE(xTree.TestRay(xHit));
                EXPECT_EQ(xHit.fHitDistance, xExpected.fHitDistance);
                EXPECT_EQ(xHit.uHitId, xExpected.uHitId);
                // For 1000 items fewer than 250 may be tested. Smaller trees have too little to
                // skip for such a bound.
                if (uCount >= 1000)
                {
                    EXPECT_LT(xHit.uTests, uCount / 4); // the walk prunes
                }
            }

            const Tolva_Bounding_Box xQuery(-10, 10, -10, 10, -10, 10);
            std::vector<unsigned int> auFound, auExpected;
            // Stores uId rather than the position u, so the list can be compared with the original
            // order.
            ASSERT_TRUE(xTree.TestAABB(xQuery, [&](unsigned int u) { auFound.push_back(xSet.axTris[u].uId); }));
            for (const Triangle& t : xOriginal.axTris)
            {
                if (xOriginal.GetItemBox(t.uId).Intersects(xQuery))
                {
                    auExpected.push_back(t.uId);
                }
            }
            // Runs report all their items: every overlapping item is among
            // the candidates, none twice.
            std::sort(auFound.begin(), auFound.end());
            // Both this check and std::includes need sorted input. auExpected is already ascending
            // because the loop above visits the ids in order.
            EXPECT_TRUE(std::adjacent_find(auFound.begin(), auFound.end()) == auFound.end());
            EXPECT_TRUE(std::includes(auFound.begin(), auFound.end(), auExpected.begin(), auExpected.end()));
            if (!bReorder)
            {
                EXPECT_EQ(auFound, auExpected); // one-item runs: exact
            }
        }
    }
}

TEST(Tolva_StaticBVH, SmallBuildsAndThresholdRuns)
{
    using namespace tolva_static_bvh_test;
    // Up to four items: one node, item j in slot j as a one-item run.
    TriangleSet xThree = RandomScene(3, 5);
    Tolva_StaticBVH xTree;
    Tolva_StaticBVH_Creator xSmall(xTree, xThree, true);
    ASSERT_EQ(xTree.GetNodeCount(), 1u);
    // First item 0 and count 1 give 0x0001, and item 2 gives 0x0201. With three items the last
    // slot stays 0.
    EXPECT_EQ(xTree.GetNode(0).auSlot[0], 0x0001u);
    EXPECT_EQ(xTree.GetNode(0).auSlot[2], 0x0201u);
    EXPECT_EQ(xTree.GetNode(0).auSlot[3], 0u);
    // So few items are not rearranged, even with reordering on.
    EXPECT_EQ(xSmall.GetOrder(), (std::vector<unsigned int>{0, 1, 2}));

    // With reordering, subtrees of at most 3 items become one run and a
    // subtree of 4 a child node. 16 items: the root's four grandchildren
    // hold 4 each, so every root slot is a child node and every leaf run
    // below holds at most 3.
    TriangleSet xSixteen = RandomScene(16, 6);
    Tolva_StaticBVH_Creator xBuild(xTree, xSixteen, true);
    // One root and four children of 4 items each make five nodes, stored with the children of the
    // root at 1 to 4.
    ASSERT_EQ(xTree.GetNodeCount(), 5u);
    for (unsigned int j = 0; j < 4; ++j)
        EXPECT_EQ(xTree.GetNode(0).auSlot[j], (j + 1) << 8);
    EXPECT_EQ(xTree.GetFirstLeafNode(), 1u);
    for (unsigned int i = 1; i < 5; ++i)
    {
        // With count 0 a word would be a further child node, which this tree must not have below
        // its second level.
        for (uint32_t uWord : xTree.GetNode(i).auSlot)
            EXPECT_TRUE(uWord == 0 || (Tolva_QuadAABB::IsLeafRun(uWord) && (uWord & 0xFF) <= 3));
    }
    // 11 items: the root's grandchildren hold 4, 3, 2 and 2 items; the
    // first becomes child node 1 (four one-item runs), the others runs
    // numbered on in leaf order.
    TriangleSet xEleven = RandomScene(11, 7);
    Tolva_StaticBVH_Creator xRuns(xTree, xEleven, true);
    ASSERT_EQ(xTree.GetNodeCount(), 2u);
    // The groups of 4, 3, 2 and 2 start at items 0, 4, 7 and 9. So 0x0403 is three items from 4,
    // 0x0702 two from 7 and 0x0902 two from 9, while the group of 4 sits in child node 1.
    EXPECT_EQ(xTree.GetNode(0).auSlot[0], 0x0100u);
    EXPECT_EQ(xTree.GetNode(0).auSlot[1], 0x0403u);
    EXPECT_EQ(xTree.GetNode(0).auSlot[2], 0x0702u);
    EXPECT_EQ(xTree.GetNode(0).auSlot[3], 0x0902u);
    for (unsigned int j = 0; j < 4; ++j)
        EXPECT_EQ(xTree.GetNode(1).auSlot[j], j << 8 | 1u);
    // The root itself holds leaf runs here, so it is the first leaf node.
    EXPECT_EQ(xTree.GetFirstLeafNode(), 0u);
}

TEST(Tolva_StaticBVH, ReadsBothVersionsAndRefusesBadTrees)
{
    using namespace tolva_static_bvh_test;
    Tolva_StaticBVH xTree;
    // All reads go into the same tree, so each one must replace what the one before left behind.
    auto read = [&](const std::vector<unsigned char>& auBytes) {
        Tolva_Chunk_Memory_Stream xIn(auBytes.data(), static_cast<unsigned int>(auBytes.size()));
        return xTree.ReadFromChunkStream(xIn);
    };
    // Version 1, five nodes: node 0's child slots become 1-4, the others'
    // child slots stay empty (their children would lie past the end), a
    // leaf run is kept; the first leaf node is (5 - 1) >> 2.
    std::vector<Tolva_QuadAABB> axNodes(5, EmptyNode());
    // In version 1 the children are implied by position: slot j of node i leads to node 4i + j +
    // 1. Node 0 gets 1 to 4, while node 1 would need 5 to 8, which five nodes don't have.
    axNodes[2].auSlot[1] = 0x0305;
    ASSERT_TRUE(read(NodeBytes(1, axNodes)));
    ASSERT_EQ(xTree.GetNodeCount(), 5u);
    for (unsigned int j = 0; j < 4; ++j)
        EXPECT_EQ(xTree.GetNode(0).auSlot[j], (j + 1) << 8);
    EXPECT_EQ(xTree.GetNode(2).auSlot[1], 0x0305u);
    EXPECT_EQ(xTree.GetNode(2).auSlot[0], 0u);
    EXPECT_EQ(xTree.GetFirstLeafNode(), 1u);
    // One past the last item named by a run: the run 0x0305 starts at 3 and has 5 items.
    EXPECT_EQ(xTree.GetItemEnd(), 8u);

    // A copy is deep and aligned.
    const Tolva_StaticBVH xCopy(xTree);
    EXPECT_NE(&xCopy.GetNode(0), &xTree.GetNode(0));
    // The alignment equals the size of one node, and a copy's own allocation has to keep it.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(&xCopy.GetNode(0)) % 128, 0u);
    EXPECT_EQ(xCopy.GetNode(2).auSlot[1], 0x0305u);

    // Version 2 keeps its words and first-leaf index; zero nodes is an empty tree.
    axNodes.assign(2, EmptyNode());
    // Slot 3 of the root leads to node 1, whose slot 0 is a run of items 0 and 1.
    axNodes[0].auSlot[3] = 0x0100;
    axNodes[1].auSlot[0] = 0x0002;
    ASSERT_TRUE(read(NodeBytes(2, axNodes, 1)));
    EXPECT_EQ(xTree.GetNode(0).auSlot[3], 0x0100u);
    EXPECT_EQ(xTree.GetFirstLeafNode(), 1u);
    ASSERT_TRUE(read(NodeBytes(2, {})));
    EXPECT_TRUE(xTree.IsEmpty());

    // Refused: other versions, child references backwards, to itself or past
    // the end (a walk would loop or read outside the array), counts the bytes
    // cannot hold, cut records, and nesting deeper than the walk's stack.
    std::vector<std::vector<unsigned char>> aauBad;
    for (uint32_t uVersion : {0u, 3u})
        aauBad.push_back(NodeBytes(uVersion, {EmptyNode()}));
    for (uint32_t uWord : {0x0000u << 8 | 0u, 0x0200u, 0x0100u})
    {
        axNodes.assign(2, EmptyNode());
        // A child's index must be greater than its parent's and below the node count. For node 1
        // of two nodes no index satisfies both.
        axNodes[1].auSlot[0] = uWord == 0 ? 0x0100u : uWord; // node 1 -> 1, -> 2 (past the end), -> 1
        aauBad.push_back(NodeBytes(2, axNodes));
    }
    std::vector<unsigned char> auHuge = NodeBytes(2, {EmptyNode()});
    const uint32_t uHuge = 0x01000000;
    // Overwrites only the count: 16777216 nodes would need 2 GiB, but the image holds 140 bytes.
    std::memcpy(&auHuge[4], &uHuge, 4);
    aauBad.push_back(auHuge);
    std::vector<unsigned char> auCut = NodeBytes(2, {EmptyNode(), EmptyNode()});
    // One byte short, so the last node record is incomplete although the count looks right.
    auCut.resize(auCut.size() - 1);
    aauBad.push_back(auCut);
    // Three bytes end inside the version number itself.
    aauBad.push_back({2, 0, 0});
    // A chain in which each node's only child is the next one, with one node more than the depth
    // limit. The indices are all valid, so only the depth can be the reason to refuse it.
    std::vector<Tolva_QuadAABB> axChain(Tolva_StaticBVH::kuMaxDepth + 1, EmptyNode());
    for (unsigned int i = 0; i + 1 < axChain.size(); ++i)
        axChain[i].auSlot[0] = (i + 1) << 8;
    aauBad.push_back(NodeBytes(2, axChain));
    for (size_t i = 0; i < aauBad.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_FALSE(read(aauBad[i]));
        // A refused read must not leave a half-filled tree behind.
        EXPECT_TRUE(xTree.IsEmpty());
    }
    // One level less than the limit is read.
    axChain.pop_back();
    // The new last node still names the one just removed. Left in place, that reference would get
    // the tree refused for a different reason than depth.
    axChain.back().auSlot[0] = 0;
    EXPECT_TRUE(read(NodeBytes(2, axChain)));

    // A tree built by hand that loops back is not walked forever: the walks
    // stop and say so.
    Tolva_QuadAABB* pxNodes = Tolva_StaticBVH::AllocateNodes(2);
    ASSERT_NE(pxNodes, nullptr);
    pxNodes[0] = EmptyNode();
    pxNodes[1] = EmptyNode();
    const Tolva_Bounding_Box xAll(-1, 1, -1, 1, -1, 1);
    pxNodes[0].SetSlotBox(0, xAll);
    pxNodes[0].auSlot[0] = 0x0100;
    // Both slots get the same real box, since an empty one would stop the walk before it reached
    // the loop.
    pxNodes[1].SetSlotBox(0, xAll);
    pxNodes[1].auSlot[0] = 0x0100; // node 1 -> node 1
    xTree.Adopt(pxNodes, 2, 0);
    struct Count
    {
        // The ray passes through the middle of xAll and fHitDistance never shrinks, so nothing but
        // the walk's own limit ends it.
        Tolva_Ray xRay{Tolva_Vector_3(0, 0, -5), Tolva_Vector_3(0, 0, 1)};
        float fHitDistance = 1e30f;
        void TestItem(unsigned int) {}
    } xCount;
    EXPECT_FALSE(xTree.TestRay(xCount));
    EXPECT_FALSE(xTree.TestAABB(xAll, [](unsigned int) {}));
}

namespace tolva_static_bvh_test
{
// A file-level counter, because the hook is a plain function pointer and can't carry state. The
// test sets it to 0 before each count.
int s_iOcclusionTests = 0;
bool OccludeBeyondTen(const Tolva_Bounding_Box& xBox, bool, bool)
{
    ++s_iOcclusionTests;
    // True means visible: a box counts as hidden once its near side lies beyond x = 10.
    return xBox.minX <= 10.0f;
}

// 64 boxes in a row along x, item u spanning u to u + 0.5, so the expected items can be read off
// the x limits. It has no ReorderItems, and a build accepts that even with reordering on.
struct BoxRow
{
    unsigned int GetItemCount() const { return 64; }
    Tolva_Bounding_Box GetItemBox(unsigned int u) const
    {
        const float x = static_cast<float>(u);
        return Tolva_Bounding_Box(x, x + 0.5f, 0, 1, 0, 1);
    }
};
} // namespace tolva_static_bvh_test

TEST(Tolva_StaticBVH, CullingWalkKeepsFrustumAndSpreadsOcclusionTests)
{
    using namespace tolva_static_bvh_test;
    BoxRow xRow;
    Tolva_StaticBVH xTree;
    Tolva_StaticBVH_Creator xBuild(xTree, xRow, false);
    Tolva_CameraData xCamera;
    // A point is inside a plane when its dot product with the normal is at most the distance. The
    // second plane gives -x <= -5, that is x >= 5.
    xCamera.m_xFrustumPlanes.SetNormal(0, Tolva_Vector_3(1, 0, 0));   // x <= 20
    xCamera.m_xFrustumPlanes.m_afDistances[0] = 20.0f;
    xCamera.m_xFrustumPlanes.SetNormal(1, Tolva_Vector_3(-1, 0, 0));  // x >= 5
    xCamera.m_xFrustumPlanes.m_afDistances[1] = -5.0f;
    // Room for every slot of every node, the most a walk could report.
    std::vector<unsigned int> auSlots(4 * xTree.GetNodeCount());

    auto visibleItems = [&](unsigned int uFrame) {
        const unsigned int n = xTree.TestVisibility_FillArray(auSlots.data(), uFrame, xCamera);
        std::vector<unsigned int> auItems;
        // Each result is 4 times the node index plus the slot. The shift alone gives the item
        // because this tree has one-item runs.
        for (unsigned int i = 0; i < n; ++i)
            auItems.push_back(xTree.GetNode(auSlots[i] / 4).auSlot[auSlots[i] % 4] >> 8);
        std::sort(auItems.begin(), auItems.end());
        return auItems;
    };
    // No occlusion data: exactly the items inside both planes.
    std::vector<unsigned int> auExpected;
    // Item 4 ends at 4.5 and is out. Item 20 starts exactly on the plane at 20 and still counts.
    for (unsigned int u = 5; u <= 20; ++u)
        auExpected.push_back(u);
    EXPECT_EQ(visibleItems(1), auExpected);

    // Global state: from here on, culling walks ask this function about boxes until the pointer is
    // cleared further down.
    Tolva_Visibility_System::s_pfnOcclusionTest = &OccludeBeyondTen;
    // Clears the stamps so that the walk at frame 100 starts with no slot already taken as
    // visible.
    for (unsigned int i = 0; i < xTree.GetNodeCount(); ++i)
        std::memset(xTree.GetNode(i).auStamp, 0, sizeof(Tolva_QuadAABB::auStamp));
    s_iOcclusionTests = 0;
    const std::vector<unsigned int> auFirst = visibleItems(100);
    const int iFirstTests = s_iOcclusionTests;
    EXPECT_GT(iFirstTests, 0);
    EXPECT_FALSE(auFirst.empty());
    // Item 11 starts beyond 10 but may share a node with item 10, so the bound leaves room for it.
    EXPECT_LE(auFirst.back(), 11u); // subtrees starting beyond 10 are occluded
    // Children found visible are not tested again until their stamp passes:
    // the same frame repeats only the occluded ones' tests.
    s_iOcclusionTests = 0;
    EXPECT_EQ(visibleItems(100), auFirst);
    EXPECT_LT(s_iOcclusionTests, iFirstTests);
    for (unsigned int i = 0; i < xTree.GetNodeCount(); ++i)
    {
        // A stamp is the frame up to which a slot counts as visible. Those set at frame 100 lie 15
        // to 25 frames ahead, so the repeat tests don't all fall due in the same frame.
        for (uint32_t uStamp : xTree.GetNode(i).auStamp)
            EXPECT_TRUE(uStamp == 0 || (uStamp >= 115 && uStamp <= 125)) << uStamp;
    }
    // Single leaf slots: occluded answers all ones, visible the first item.
    const unsigned int uSlotOfItem3 = [&] {
        // Looks up the slot by its word, first item 3 and count 1, since its place in the tree is
        // up to the build.
        for (unsigned int s = 0; s < 4 * xTree.GetNodeCount(); ++s)
            if (xTree.GetNode(s / 4).auSlot[s % 4] == 0x0301u)
                return s;
        return 0u;
    }();
    // Frame 200 is past the stamps set at frame 100, which end at 125 at the latest, so the hook
    // is asked again.
    EXPECT_EQ(xTree.TestLeafVisibility(uSlotOfItem3, 200), 3u);
    unsigned int uSlotOfItem40 = 0;
    for (unsigned int s = 0; s < 4 * xTree.GetNodeCount(); ++s)
    {
        if (xTree.GetNode(s / 4).auSlot[s % 4] == (40u << 8 | 1u))
            uSlotOfItem40 = s;
    }
    EXPECT_EQ(xTree.TestLeafVisibility(uSlotOfItem40, 200), 0xFFFFFFFFu);
    // The box of item 40 is still hidden, so an answer of 40 at frame 250 can come only from the
    // stamp.
    xTree.GetNode(uSlotOfItem40 / 4).auStamp[uSlotOfItem40 % 4] = 300; // stamped: taken as visible untested
    s_iOcclusionTests = 0;
    EXPECT_EQ(xTree.TestLeafVisibility(uSlotOfItem40, 250), 40u);
    EXPECT_EQ(s_iOcclusionTests, 0);
    // The first slot number past the end is answered like a hidden slot.
    EXPECT_EQ(xTree.TestLeafVisibility(4 * xTree.GetNodeCount(), 250), 0xFFFFFFFFu);
    // Cleared so that later walks, here and in other tests, run without this hook.
    Tolva_Visibility_System::s_pfnOcclusionTest = nullptr;

    // An implicit tree (with unused slots that name children) culls alike,
    // with no camera planes too.
    Tolva_StaticBVH_Creator xImplicit(xTree, xRow, true);
    // The rebuild can change the node count, so the result buffer is sized anew.
    auSlots.assign(4 * xTree.GetNodeCount(), 0);
    const Tolva_CameraData xNoPlanes;
    const Tolva_CameraData* apxCameras[] = {&xCamera, &xNoPlanes};
    for (const Tolva_CameraData* pxCamera : apxCameras)
    {
        const Tolva_CameraData& rxCamera = *pxCamera;
        const unsigned int n = xTree.TestVisibility_FillArray(auSlots.data(), 300, rxCamera);
        std::vector<unsigned int> auItems;
        for (unsigned int i = 0; i < n; ++i)
        {
            const uint32_t uWord = xTree.GetNode(auSlots[i] / 4).auSlot[auSlots[i] % 4];
            // Runs may hold several items here. BoxRow was not rearranged, so the positions are
            // turned back into item numbers through GetOrder.
            for (unsigned int u = uWord >> 8; u < (uWord >> 8) + (uWord & 0xFF); ++u)
                auItems.push_back(xImplicit.GetOrder()[u]);
        }
        std::sort(auItems.begin(), auItems.end());
        EXPECT_TRUE(std::includes(auItems.begin(), auItems.end(), auExpected.begin(), auExpected.end()));
        EXPECT_EQ(auItems.size(), pxCamera == &xCamera ? auItems.size() : 64u); // no planes: every item once
        // With the planes at most 16 + 6 = 22 items: the 16 inside, plus neighbours that share a
        // run with them.
        EXPECT_LE(auItems.size(), pxCamera == &xCamera ? auExpected.size() + 6 : 64u); // runs reach past the planes
    }
}

TEST(Tolva_StaticBVH, DamagedImagesAreReadOrRefusedAndWalksEnd)
{
    using namespace tolva_static_bvh_test;
    TriangleSet xSet = RandomScene(200, 77);
    Tolva_StaticBVH xBuilt;
    Tolva_StaticBVH_Creator xBuild(xBuilt, xSet, false);
    std::vector<Tolva_QuadAABB> axNodes(xBuilt.GetNodeCount());
    // Copies the nodes out so that they can be written into an image. The build has one-item runs.
    for (unsigned int i = 0; i < xBuilt.GetNodeCount(); ++i)
        axNodes[i] = xBuilt.GetNode(i);
    const std::vector<unsigned char> auGood = NodeBytes(2, axNodes, xBuilt.GetFirstLeafNode());

    std::mt19937 xRandom(2718u);
    for (int iCase = 0; iCase < 500; ++iCase)
    {
        std::vector<unsigned char> auBytes = auGood;
        // Between 1 and 8 bytes are overwritten. A random byte may equal the old one, so an image
        // can also stay unchanged.
        const int iFlips = 1 + iCase % 8;
        for (int i = 0; i < iFlips; ++i)
        {
            // Mostly the words that matter: counts, versions and slot words.
            const size_t uAt = i % 2 ? 12 + 128 * (xRandom() % axNodes.size()) + 96 + xRandom() % 16
                                     : xRandom() % auBytes.size();
            // Odd steps aim at a slot word: past the 12-byte header, each node has 6 rows of 4
            // floats, 96 bytes, and then 16 bytes of words. Even steps may hit any byte, the
            // header included.
            auBytes[uAt] = static_cast<unsigned char>(xRandom());
        }
        // Every fifth image is also cut to a random shorter length, possibly to nothing.
        if (iCase % 5 == 0)
            auBytes.resize(xRandom() % auBytes.size());
        Tolva_Chunk_Memory_Stream xIn(auBytes.data(), static_cast<unsigned int>(auBytes.size()));
        Tolva_StaticBVH xTree;
        if (!xTree.ReadFromChunkStream(xIn))
        {
            EXPECT_TRUE(xTree.IsEmpty());
            continue;
        }
        // Accepted trees are walked to the end without leaving the node array.
        NearestHit xHit{Tolva_Ray(Tolva_Vector_3(-60, 0, 0), Tolva_Vector_3(1, 0, 0)), 1e30f, &xSet};
        // Only counts and never looks at the scene, because a damaged run can name items past the
        // end of xSet. For that reason xHit lends its ray but is not used as the query itself.
        struct Count
        {
            Tolva_Ray xRay;
            float fHitDistance = 1e30f;
            unsigned int uItems = 0;
            void TestItem(unsigned int) { ++uItems; }
        } xCount{xHit.xRay};
        // True shows that the walk came to its end. fHitDistance stays at 1e30, so no hit cuts the
        // walk short.
        EXPECT_TRUE(xTree.TestRay(xCount));
        EXPECT_TRUE(xTree.TestAABB(Tolva_Bounding_Box(-1e6f, 1e6f, -1e6f, 1e6f, -1e6f, 1e6f), [](unsigned int) {}));
    }
}
