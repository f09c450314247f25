/*
 * Checks how a polygon collision mesh is read from stored records, how its polygon tree is built
 * or loaded, and what its ray tests and triangle listing answer. Record lays a Geometry out as
 * bytes, Read passes them to a mesh through a memory stream, and Written returns what the mesh
 * stores, so two meshes can be compared byte for byte. The ray tests skip the stream: they call
 * SetGeometry and then BuildPolyTree, which must come before LOSTest can walk the tree. Building
 * may renumber polygons, so tests find a polygon again by its corners or its hash rather than by
 * its old index.
 */
#include "Tests/Tolva/Independent/Physics/Tolva_TestCollision.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Maths/Tolva_StaticBVH.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Physics/Tolva_CollisionMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace tolva_collisionmesh_test
{
using Bytes = std::vector<unsigned char>;

void Put32(Bytes& rx, uint32_t u)
{
    tolva_test::AppendWords(rx, {u});
}
// Low byte first, so 0x0120 is stored as 20 01.
void Put16(Bytes& rx, uint16_t u)
{
    rx.push_back(static_cast<unsigned char>(u));
    rx.push_back(static_cast<unsigned char>(u >> 8));
}
void PutF(Bytes& rx, float f)
{
    tolva_test::AppendWords(rx, {f});
}

// The geometry a record is written from.
struct Geometry
{
    std::vector<Tolva_Vector_3> xVertices;
    std::vector<Tolva_CollisionMesh_Poly> xPolys;
    std::vector<uint16_t> xFlags;  // empty: none stored
    std::vector<uint32_t> xHashes; // empty: none stored
};

// A record as stored, laid out field by field. bObsolete adds the obsolete
// 16- and 32-bit polygon words; version 12 gets an empty old-format tree and
// versions 13 and 14 the tree bytes given.
Bytes Record(uint32_t uVersion, const Geometry& rxGeometry, bool bObsolete = false, const Bytes& xTree = {})
{
    Bytes x;
    const uint32_t uPolys = static_cast<uint32_t>(rxGeometry.xPolys.size());
    // The header has a fixed layout that the damaged-record test patches by offset: version at
    // byte 0, vertex count at 4, polygon count at 8. The three words after them say which optional
    // arrays follow.
    Put32(x, uVersion);
    Put32(x, static_cast<uint32_t>(rxGeometry.xVertices.size()));
    Put32(x, uPolys);
    Put32(x, rxGeometry.xFlags.empty() ? 0 : 1);
    Put32(x, bObsolete ? 1 : 0);
    Put32(x, rxGeometry.xHashes.empty() ? 0 : 1);
    Put16(x, 0x20);   // mesh flags
    Put16(x, 0xCDCD); // padding
    Put32(x, 0xABCD); // mesh hash
    // Minimum and maximum in turn for x, y and z, the same order as the arguments of
    // Tolva_Bounding_Box.
    for (float f : {-10.0f, 10.0f, -10.0f, 10.0f, -10.0f, 10.0f})
        PutF(x, f);
    // The radius that fits the box above: the length of (10, 10, 10) is about 17.32.
    PutF(x, 17.32f);
    for (const Tolva_Vector_3& v : rxGeometry.xVertices)
        for (int i = 0; i < 3; ++i)
            PutF(x, v[i]);
    // A record without polygons holds no polygon arrays at all, not even the obsolete words.
    if (uPolys)
    {
        // Writes every slot of ausIndex, so a triangle takes as much room as a quad; its unused
        // fourth slot goes out as the default-constructed polygon left it.
        for (const Tolva_CollisionMesh_Poly& rxPoly : rxGeometry.xPolys)
            for (uint16_t us : rxPoly.ausIndex)
                Put16(x, us);
        for (uint16_t us : rxGeometry.xFlags)
            Put16(x, us);
        // These words sit between the flags and the hashes. A reader that did not step over them
        // would take the filler for hashes, which the checks on flags and hashes would show.
        if (bObsolete)
            for (uint32_t u = 0; u < uPolys; ++u)
                Put16(x, 0x7777);
        for (uint32_t u : rxGeometry.xHashes)
            Put32(x, u);
    }
    Put32(x, 0x12345678); // reserved
    // The obsolete flag is stored a second time, just ahead of the 32-bit words it announces.
    Put32(x, bObsolete ? 1 : 0);
    if (bObsolete)
        for (uint32_t u = 0; u < uPolys; ++u)
            Put32(x, 0x99999999u);
    // The old-format tree in its smallest form: a node count of zero and six floats, 28 bytes that
    // the reader has to step over.
    if (uVersion == 12)
    {
        Put32(x, 0); // no inner nodes
        for (int i = 0; i < 6; ++i)
            PutF(x, 0.0f);
    }
    // With the default empty xTree a record of version 13 or later simply ends here, without a
    // tree.
    if (uVersion >= 13)
        x.insert(x.end(), xTree.begin(), xTree.end());
    return x;
}

// uCount separate triangles along x, laid out in a shuffled order so that a
// tree build renumbers them; polygon i's flags are 0x100 + i and its hash
// 1000 + i, and its first vertex is 3i.
Geometry Strip(unsigned int uCount, bool bShuffle)
{
    Geometry x;
    std::vector<unsigned int> auSlot(uCount);
    for (unsigned int i = 0; i < uCount; ++i)
        auSlot[i] = i;
    // The fixed seed gives the same order on every run, so a failure can be repeated.
    if (bShuffle)
        std::shuffle(auSlot.begin(), auSlot.end(), std::mt19937(5));
    for (unsigned int i = 0; i < uCount; ++i)
    {
        // Slot s covers x from 2s to 2s + 1, which leaves a gap of 1 before the next triangle:
        // slot 4 spans 8 to 9.
        const float fX = 2.0f * static_cast<float>(auSlot[i]);
        x.xVertices.push_back({fX, 0.0f, 0.0f});
        x.xVertices.push_back({fX + 1.0f, 0.0f, 0.0f});
        x.xVertices.push_back({fX, 1.0f, 0.0f});
        Tolva_CollisionMesh_Poly xPoly;
        // Vertices are not shared, so dividing a polygon's first corner by 3 gives its original
        // number even after a tree build has moved it. The 16-bit corners limit uCount to 21845.
        xPoly.ausIndex[0] = static_cast<uint16_t>(3 * i);
        xPoly.ausIndex[1] = static_cast<uint16_t>(3 * i + 1);
        xPoly.ausIndex[2] = static_cast<uint16_t>(3 * i + 2);
        x.xPolys.push_back(xPoly);
        x.xFlags.push_back(static_cast<uint16_t>(0x100 + i));
        x.xHashes.push_back(1000 + i);
    }
    return x;
}

bool Read(Tolva_CollisionMesh& rxMesh, const Bytes& xBytes, int* piVersion = nullptr,
          unsigned int* puConsumed = nullptr)
{
    Tolva_Chunk_Memory_Stream xIn(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
    const bool bOk = rxMesh.ReadFromChunkStream(xIn, false, piVersion);
    // Filled in on failure too, which is how a test can tell how far a refused record was read.
    if (puConsumed)
        *puConsumed = xIn.GetPosition();
    return bOk;
}

Bytes Written(const Tolva_CollisionMesh& rxMesh)
{
    Tolva_Chunk_Memory_Stream xOut(64u);
    rxMesh.WriteToChunkStream(xOut);
    // Copies only up to the write position; spare room in the buffer would otherwise spoil byte
    // comparisons. The 64 given to the stream is no limit, as the records written here are longer.
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

// The leaf runs of a tree, in node and slot order.
std::vector<std::pair<unsigned int, unsigned int>> Runs(const Tolva_StaticBVH& rxTree)
{
    // A slot word that is a leaf run packs a first polygon and a count; other words, such as links
    // to child nodes, are passed over.
    std::vector<std::pair<unsigned int, unsigned int>> ax;
    for (unsigned int n = 0; n < rxTree.GetNodeCount(); ++n)
        for (uint32_t uWord : rxTree.GetNode(n).auSlot)
            if (Tolva_QuadAABB::IsLeafRun(uWord))
                ax.push_back({Tolva_QuadAABB::GetIndex(uWord), Tolva_QuadAABB::GetRunCount(uWord)});
    return ax;
}

Tolva_LOS_InputData Ray(const Tolva_Vector_3& xFrom, const Tolva_Vector_3& xDirection, unsigned char ucOptions = 0,
                        unsigned int uExclude = 0)
{
    return tolva_test::CollisionRay(xFrom, xDirection, ucOptions, uExclude);
}

TEST(Tolva_CollisionMesh, VersionsOutsideTenToFourteenReadOnlyTheVersion)
{
    const Geometry xOne = Strip(1, false);
    // 9 and 15 lie just outside the accepted range. 0xFFFFFFFF comes back as -1 in the int, hence
    // the cast before comparing.
    for (uint32_t uVersion : {0u, 9u, 15u, 0xFFFFFFFFu})
    {
        Tolva_CollisionMesh xMesh;
        int iVersion = 0;
        unsigned int uConsumed = 0;
        EXPECT_FALSE(Read(xMesh, Record(uVersion, xOne), &iVersion, &uConsumed)) << uVersion;
        EXPECT_EQ(static_cast<uint32_t>(iVersion), uVersion);
        // Only the version word was taken: the rest of a record with an unknown layout must not be
        // interpreted.
        EXPECT_EQ(uConsumed, 4u);
        EXPECT_EQ(xMesh.GetPolyCount(), 0u);
        EXPECT_EQ(xMesh.GetVertexCount(), 0u);
        EXPECT_TRUE(xMesh.GetPolyTree().IsEmpty());
    }
}

TEST(Tolva_CollisionMesh, BuiltTreeKeepsFewPolygonsAndRenumbersMany)
{
    // Three polygons: one node, one polygon per leaf, order kept.
    Tolva_CollisionMesh xSmall;
    // The triangles are shuffled in space, so the kept order below is not merely the result of
    // polygons that were already sorted.
    ASSERT_TRUE(Read(xSmall, Record(10, Strip(3, true))));
    ASSERT_EQ(xSmall.GetPolyTree().GetNodeCount(), 1u);
    const auto axSmallRuns = Runs(xSmall.GetPolyTree());
    ASSERT_EQ(axSmallRuns.size(), 3u);
    for (unsigned int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(axSmallRuns[i], std::make_pair(i, 1u));
        EXPECT_EQ(xSmall.GetPoly(i).ausIndex[0], 3 * i);
    }

    // Twenty: several levels, runs of at most three consecutive polygons
    // covering each polygon once, and every array moved to leaf order
    // together (a polygon keeps its corners, flags and hash).
    for (bool bObsolete : {false, true})
    {
        const Geometry xGeometry = Strip(20, true);
        Tolva_CollisionMesh xMesh;
        unsigned int uConsumed = 0;
        const Bytes xBytes = Record(10, xGeometry, bObsolete);
        ASSERT_TRUE(Read(xMesh, xBytes, nullptr, &uConsumed));
        // Reading must end exactly at the last byte, both with and without the obsolete words.
        EXPECT_EQ(uConsumed, xBytes.size());
        EXPECT_GT(xMesh.GetPolyTree().GetNodeCount(), 1u);
        std::vector<int> aiCovered(20, 0);
        for (const auto& [uFirst, uCount] : Runs(xMesh.GetPolyTree()))
        {
            EXPECT_LE(uCount, 3u);
            // The test on 20 keeps a wrong run from writing past the vector. Such a run still
            // fails the count below if it leaves a polygon uncovered or covers one twice.
            for (unsigned int u = uFirst; u < uFirst + uCount && u < 20; ++u)
                ++aiCovered[u];
        }
        // Each of the 20 counters must be exactly 1: a 0 would be a polygon no ray can reach, a 2
        // one that is tested twice.
        EXPECT_EQ(std::count(aiCovered.begin(), aiCovered.end(), 1), 20);
        bool bPermuted = false;
        // These two have to be assertions, since the loop below indexes both arrays.
        ASSERT_NE(xMesh.GetPolyFlagsArray(), nullptr);
        ASSERT_NE(xMesh.GetPolyMaterialHashArray(), nullptr);
        for (unsigned int j = 0; j < 20; ++j)
        {
            // Recovers the original number: a polygon whose first corner is 21 was polygon 7, so
            // its flags must be 0x107 and its hash 1007.
            const unsigned int uOld = xMesh.GetPoly(j).ausIndex[0] / 3u;
            bPermuted |= uOld != j;
            EXPECT_EQ(xMesh.GetPoly(j).ausIndex[1], 3 * uOld + 1);
            EXPECT_EQ(xMesh.GetPolyFlagsArray()[j], 0x100 + uOld);
            EXPECT_EQ(xMesh.GetPolyMaterialHashArray()[j], 1000 + uOld);
        }
        // Without this the checks above would also pass for a build that moved nothing, and would
        // say nothing about keeping the arrays in step.
        EXPECT_TRUE(bPermuted);
    }
}

TEST(Tolva_CollisionMesh, StoredRecordRoundTripsAndOldVersionsReadAlike)
{
    const Geometry xGeometry = Strip(20, true);
    Tolva_CollisionMesh xBuilt;
    ASSERT_TRUE(Read(xBuilt, Record(11, xGeometry)));
    EXPECT_EQ(xBuilt.GetCollisionFlags(), 0x20);
    EXPECT_EQ(xBuilt.GetMaterialResponseHash(), 0xABCDu);
    EXPECT_FLOAT_EQ(xBuilt.GetRadius(), 17.32f);
    EXPECT_EQ(xBuilt.GetBoundingBox(), Tolva_Bounding_Box(-10, 10, -10, 10, -10, 10));

    // The reference for the rest of this test: a record in the newest version, holding the tree
    // that was built from the version 11 input.
    const Bytes xStored = Written(xBuilt);
    Tolva_CollisionMesh xRead;
    int iVersion = 0;
    unsigned int uConsumed = 0;
    ASSERT_TRUE(Read(xRead, xStored, &iVersion, &uConsumed));
    EXPECT_EQ(iVersion, Tolva_CollisionMesh::kiNewestVersion);
    EXPECT_EQ(uConsumed, xStored.size());
    // Equal bytes mean that reading and writing lose nothing, the stored tree included.
    EXPECT_EQ(Written(xRead), xStored);

    // Version 12 drops its old-format tree and builds the same tree as 10;
    // version 13 reads the stored one.
    Tolva_CollisionMesh xTwelve;
    ASSERT_TRUE(Read(xTwelve, Record(12, xGeometry, true)));
    // The input had obsolete words and an old tree, the reference input had neither. Equal output
    // shows that both are dropped and that building the tree is repeatable.
    EXPECT_EQ(Written(xTwelve), xStored);
    Bytes xThirteen = xStored;
    // The version is stored low byte first, so changing byte 0 is enough; everything after it is
    // read as it stands.
    xThirteen[0] = 13;
    Tolva_CollisionMesh xFromThirteen;
    ASSERT_TRUE(Read(xFromThirteen, xThirteen));
    EXPECT_EQ(xFromThirteen.GetPolyTree().GetNodeCount(), xBuilt.GetPolyTree().GetNodeCount());

    // No polygons: no polygon arrays are stored and the tree is empty.
    Geometry xBare;
    xBare.xVertices = {{1, 2, 3}};
    Tolva_CollisionMesh xEmpty;
    ASSERT_TRUE(Read(xEmpty, Record(10, xBare)));
    // The vertex is kept even though no polygon uses it.
    EXPECT_EQ(xEmpty.GetVertexCount(), 1u);
    EXPECT_TRUE(xEmpty.GetPolyTree().IsEmpty());
}

TEST(Tolva_CollisionMesh, DamagedRecordsAreRefusedAndLeaveTheMeshEmpty)
{
    const Geometry xGeometry = Strip(20, false);
    Tolva_CollisionMesh xGood;
    ASSERT_TRUE(Read(xGood, Record(10, xGeometry)));
    const unsigned int uNodes = xGood.GetPolyTree().GetNodeCount();
    // A tree with more than one node is needed because a case below patches node 1.
    ASSERT_GT(uNodes, 1u);
    const Bytes xStored = Written(xGood);
    // The tree ends the record: 12 bytes of head and 128 for each node. With 5 nodes it would
    // start 12 + 640 = 652 bytes before the end.
    const size_t uTreeAt = xStored.size() - 12 - 128 * uNodes;
    const Bytes xTree(xStored.begin() + static_cast<long>(uTreeAt), xStored.end());
    // The stored tree with slot j of node n replaced.
    auto treeWith = [&](unsigned int n, unsigned int j, uint32_t uWord) {
        // The slot words start 96 bytes into a node. Slot 0 of node 1 is therefore at 12 + 128 +
        // 96 = 236 bytes from the start of the tree.
        Bytes x = xStored;
        std::memcpy(&x[uTreeAt + 12 + 128 * n + 96 + 4 * j], &uWord, 4);
        return x;
    };

    struct Case
    {
        const char* szWhat;
        Bytes xBytes;
    };
    std::vector<Case> axCases;
    Geometry xBadIndex = xGeometry;
    // 20 triangles with 3 vertices each make 60 vertices, so 59 is the last valid corner.
    xBadIndex.xPolys[4].ausIndex[2] = 60; // one past the last vertex
    axCases.push_back({"triangle corner past the vertices", Record(10, xBadIndex)});
    Geometry xBadQuad = xGeometry;
    // Filling the fourth slot turns the triangle into a quad, so this corner has to be checked as
    // well. The record carries the good tree, which leaves the corner as the only reason to refuse
    // it.
    xBadQuad.xPolys[1].ausIndex[3] = 400;
    axCases.push_back({"quad corner past the vertices", Record(14, xBadQuad, false, xTree)});
    Bytes xHugeVertices = Record(10, xGeometry);
    // Sets the low and high bytes of the vertex count, turning 60 into 0x0F0000FF, about 251
    // million vertices. The count has to be checked against the bytes left before anything is
    // sized by it.
    xHugeVertices[4] = 0xFF, xHugeVertices[7] = 0x0F;
    axCases.push_back({"vertex count past the bytes", xHugeVertices});
    Bytes xHugePolys = Record(10, xGeometry);
    // Gives 0x7F0000F0 polygons. At eight or more bytes each the total no longer fits in 32 bits,
    // so a check done with a wrapped product could let it through.
    xHugePolys[8] = 0xF0, xHugePolys[11] = 0x7F;
    axCases.push_back({"polygon count past the bytes", xHugePolys});
    Bytes xObsoleteShort = Record(10, xGeometry, true);
    // A version 10 record has no tree after the obsolete words, so these four bytes are the last
    // of the twenty 32-bit words.
    xObsoleteShort.resize(xObsoleteShort.size() - 4);
    axCases.push_back({"obsolete words cut short", xObsoleteShort});
    // A run of two from 19 covers polygons 19 and 20, and the last one is 19.
    axCases.push_back({"tree run past the polygons", treeWith(uNodes - 1, 0, Tolva_QuadAABB::MakeRun(19, 2))});
    // A walk that followed this link would come back to node 1 without end.
    axCases.push_back({"tree child naming itself", treeWith(1, 0, Tolva_QuadAABB::MakeChild(1))});
    // Valid nodes are 0 to uNodes - 1, so this link is the first one out of range.
    axCases.push_back({"tree child past the tree", treeWith(0, 0, Tolva_QuadAABB::MakeChild(uNodes))});
    Bytes xNodesPast = xStored;
    // Byte 6 of the tree is the third byte of the word at offset 4; setting it to 1 adds 65536 to
    // the small count there, about 8 MB of nodes at 128 bytes each.
    xNodesPast[uTreeAt + 6] = 0x01;
    axCases.push_back({"tree node count past the bytes", xNodesPast});

    for (const Case& rxCase : axCases)
    {
        Tolva_CollisionMesh xMesh;
        EXPECT_FALSE(Read(xMesh, rxCase.xBytes)) << rxCase.szWhat;
        // Some faults only show in the tree, after vertices and polygons have been read, so a
        // refusal has to clear what was already taken in.
        EXPECT_EQ(xMesh.GetPolyCount(), 0u) << rxCase.szWhat;
        EXPECT_EQ(xMesh.GetVertexCount(), 0u) << rxCase.szWhat;
        EXPECT_TRUE(xMesh.GetPolyTree().IsEmpty()) << rxCase.szWhat;
    }
    // Every cut of a good record is refused, never read past its end.
    for (size_t uCut = 0; uCut < xStored.size(); uCut += 7)
    {
        // Each cut goes into a vector of exactly that length, starting with an empty one. Steps of
        // 7 make the cuts fall at differing places within the 4-byte words.
        Tolva_CollisionMesh xMesh;
        EXPECT_FALSE(Read(xMesh, Bytes(xStored.begin(), xStored.begin() + static_cast<long>(uCut)))) << uCut;
    }
}

// A triangle at z 0 facing +z (its normal (b - a) x (c - a)), and a quad
// folded along its diagonal c-a: its first half faces -z, its second half
// rises to z 0.2 at (10.9, 0.05) and faces +z there.
struct SidedFixture
{
    Tolva_CollisionMesh xMesh;
    SidedFixture(uint16_t usTriangleFlags, uint16_t usQuadFlags = 0)
    {
        Tolva_CollisionMesh_Poly xTri;
        xTri.ausIndex[0] = 0, xTri.ausIndex[1] = 1, xTri.ausIndex[2] = 2;
        Tolva_CollisionMesh_Poly xQuad;
        // Corners are a (10,0,0), b (10,1,0), c (11,0,0) and d (11,1,4). Half a-b-c has the normal
        // (0,0,-1). Half c-d-a has (0,-4,1), so its plane is z = 4y, which gives z 0.2 at y 0.05.
        // Seen along z the two halves overlap at (10.9, 0.05), so one ray can meet both.
        xQuad.ausIndex[0] = 3, xQuad.ausIndex[1] = 5, xQuad.ausIndex[2] = 4, xQuad.ausIndex[3] = 6;
        xMesh.SetGeometry({{0, 0, 0}, {1, 0, 0}, {0, 1, 0},               // triangle at z 0
                           {10, 0, 0}, {11, 0, 0}, {10, 1, 0}, {11, 1, 4}}, // quad: c-d-a bent back
                          {xTri, xQuad}, {usTriangleFlags, usQuadFlags}, {});
        // The box is given by hand and has to enclose both polygons, including corner d at z 4.
        // The radius 10 is more than half its diagonal, about 5.9.
        xMesh.SetBoundingBox(Tolva_Bounding_Box(0, 11, 0, 1, 0, 4), 10.0f);
        // An EXPECT, because googletest's fatal assertions return from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(xMesh.BuildPolyTree());
    }
};

TEST(Tolva_CollisionMesh, BackFacesCountOnlyWhenTwoSided)
{
    struct Case
    {
        const char* szWhat;
        uint16_t usPolyFlags;
        float fFromZ;          // the ray runs along z from here through (0.25, 0.25)
        bool bTwoSidedQuery;
        bool bHit;
    };
    const Case axCases[] = {
        {"front face", 0, 5.0f, false, true},
        {"front face, two-sided query", 0, 5.0f, true, true},
        {"back face, one-sided", 0, -5.0f, false, false},
        {"back face, two-sided query", 0, -5.0f, true, true},
        {"back face, two-sided polygon", Tolva_CollisionMesh::kusPolyTwoSided, -5.0f, false, true},
    };
    for (const Case& rxCase : axCases)
    {
        SidedFixture xFixture(rxCase.usPolyFlags);
        const Tolva_Vector_3 xStart(0.25f, 0.25f, rxCase.fFromZ);
        const Tolva_Vector_3 xDirection(0, 0, rxCase.fFromZ > 0 ? -1.0f : 1.0f);
        float fT = 100.0f;
        // fT goes in as the best distance so far and comes out as the hit distance. Polygon 0 is
        // the triangle at z 0.
        EXPECT_EQ(xFixture.xMesh.RayIntersectsPolygon(xStart, xDirection, 0, 0, fT, rxCase.bTwoSidedQuery),
                  rxCase.bHit)
            << rxCase.szWhat;
        // A hit from z 5 or -5 is 5 away; a miss must leave the 100 it was given.
        EXPECT_FLOAT_EQ(fT, rxCase.bHit ? 5.0f : 100.0f) << rxCase.szWhat;
        // The same through the line-of-sight test of the placed mesh.
        Tolva_LOS_OutputData xOut;
        // The default position and matrix leave the mesh where it is, so the ray that was used on
        // the polygon alone can be reused unchanged.
        const bool bLOS = xFixture.xMesh.LOSTest(
            Tolva_Vector_3(), Tolva_Matrix_3x3(),
            Ray(xStart, xDirection, rxCase.bTwoSidedQuery ? Tolva_Collision_Object::kucQueryTwoSided : 0), xOut);
        EXPECT_EQ(bLOS, rxCase.bHit) << rxCase.szWhat;
    }
    // Excluded flags are never hit; a hit no nearer than the best is not one.
    float fT = 100.0f;
    // The query is two-sided and the ray meets the front, so only the shared flag 0x40 can rule
    // the triangle out.
    EXPECT_FALSE(SidedFixture(0x40).xMesh.RayIntersectsPolygon({0.25f, 0.25f, 5}, {0, 0, -1}, 0, 0x40, fT, true));
    fT = 5.0f;
    // The triangle is exactly 5 away, equal to the best so far: a tie counts as no hit.
    EXPECT_FALSE(SidedFixture(0).xMesh.RayIntersectsPolygon({0.25f, 0.25f, 5}, {0, 0, -1}, 0, 0, fT, true));
}

TEST(Tolva_CollisionMesh, FoldedQuadAnswersItsNearerHalf)
{
    // The fixture's quad folds along c-a: at (10.9, 0.05) a ray along z meets
    // its first half (facing -z) at z 0 and its second (facing +z) at z 0.2.
    // Each half keeps its own side, and of the halves that count the nearer
    // is the answer.
    struct Case
    {
        const char* szWhat;
        float fFromZ; // the ray runs along z from here through (10.9, 0.05)
        bool bTwoSidedQuery;
        uint16_t usQuadFlags;
        float fBestIn;
        float fHit; // 0: no hit
    };
    // Going down from z 5 the second half is 5 - 0.2 = 4.8 away and the first 5. Going up from -5
    // the first half is 5 away and the second 5.2. The starting distances 4.9 and 5.1 fall between
    // the halves, so just one of them can still win; 4.7 lies before both.
    const Case axCases[] = {
        {"down, two-sided: the second half is nearer", 5.0f, true, 0, 100.0f, 4.8f},
        {"down, two-sided polygon", 5.0f, false, Tolva_CollisionMesh::kusPolyTwoSided, 100.0f, 4.8f},
        {"down, one-sided: past the first half's back to the second's front", 5.0f, false, 0, 100.0f, 4.8f},
        {"down, two-sided, best between the halves", 5.0f, true, 0, 4.9f, 4.8f},
        {"down, two-sided, best before both", 5.0f, true, 0, 4.7f, 0.0f},
        {"up, two-sided: the first half is nearer", -5.0f, true, 0, 100.0f, 5.0f},
        {"up, one-sided: the first half's front", -5.0f, false, 0, 100.0f, 5.0f},
        {"up, one-sided, best between the halves", -5.0f, false, 0, 5.1f, 5.0f},
    };
    for (const Case& rxCase : axCases)
    {
        SidedFixture xFixture(0, rxCase.usQuadFlags);
        const Tolva_CollisionMesh& rxMesh = xFixture.xMesh;
        const Tolva_Vector_3 xStart(10.9f, 0.05f, rxCase.fFromZ);
        const Tolva_Vector_3 xDirection(0, 0, rxCase.fFromZ > 0 ? -1.0f : 1.0f);
        float fT = rxCase.fBestIn;
        // An assertion, since the checks below build on the distance it leaves. Polygon 1 is the
        // quad.
        ASSERT_EQ(rxMesh.RayIntersectsPolygon(xStart, xDirection, 1, 0, fT, rxCase.bTwoSidedQuery),
                  rxCase.fHit > 0.0f)
            << rxCase.szWhat;
        // On a miss the distance that went in must come out again.
        EXPECT_NEAR(fT, rxCase.fHit > 0.0f ? rxCase.fHit : rxCase.fBestIn, 1e-4f) << rxCase.szWhat;
        // What it answered is its nearest: nothing of it lies nearer.
        EXPECT_FALSE(rxMesh.RayIntersectsPolygon(xStart, xDirection, 1, 0, fT, rxCase.bTwoSidedQuery))
            << rxCase.szWhat;
    }
}

TEST(Tolva_CollisionMesh, LineOfSightDoesNotDependOnThePolygonOrder)
{
    // The folded quad (two-sided) and a triangle at z 0.1 between its halves:
    // a ray down through (10.9, 0.05) first meets the quad's second half at
    // z 0.2, whichever polygon the walk offers first.
    const std::vector<Tolva_Vector_3> axVertices = {{10, 0, 0},   {11, 0, 0},     {10, 1, 0},     {11, 1, 4},
                                                    {10, 0, 0.1f}, {12, 0, 0.1f}, {10, 2, 0.1f}};
    Tolva_CollisionMesh_Poly xQuad;
    // The same winding as the fixture's quad, so the first half lies at z 0 and the second is 0.2
    // high under the ray.
    xQuad.ausIndex[0] = 0, xQuad.ausIndex[1] = 2, xQuad.ausIndex[2] = 1, xQuad.ausIndex[3] = 3;
    Tolva_CollisionMesh_Poly xTri;
    xTri.ausIndex[0] = 4, xTri.ausIndex[1] = 5, xTri.ausIndex[2] = 6;
    const uint16_t usTwoSided = Tolva_CollisionMesh::kusPolyTwoSided;
    struct Case
    {
        const char* szWhat;
        bool bQuadFirst;
        unsigned char ucOptions;
    };
    const Case axCases[] = {
        {"quad first, two-sided quad", true, 0},
        {"triangle first, two-sided quad", false, 0},
        {"quad first, two-sided query", true, Tolva_Collision_Object::kucQueryTwoSided},
        {"triangle first, two-sided query", false, Tolva_Collision_Object::kucQueryTwoSided},
    };
    for (const Case& rxCase : axCases)
    {
        Tolva_CollisionMesh xMesh;
        // Flags and hashes are swapped along with the polygons, so hash 1 means the quad and 2 the
        // triangle in either order.
        if (rxCase.bQuadFirst)
            xMesh.SetGeometry(axVertices, {xQuad, xTri}, {usTwoSided, 0}, {1, 2});
        else
            xMesh.SetGeometry(axVertices, {xTri, xQuad}, {0, usTwoSided}, {2, 1});
        xMesh.SetBoundingBox(Tolva_Bounding_Box(10, 12, 0, 2, 0, 4), 10.0f);
        ASSERT_TRUE(xMesh.BuildPolyTree());
        Tolva_LOS_OutputData xOut;
        ASSERT_TRUE(xMesh.LOSTest({}, {}, Ray({10.9f, 0.05f, 5}, {0, 0, -1}, rxCase.ucOptions), xOut))
            << rxCase.szWhat;
        // The quad's second half is 4.8 away, the triangle 4.9 and the quad's first half 5. If the
        // quad answered with its first half, the triangle would win with surface 2.
        EXPECT_NEAR(xOut.fHitDistance, 4.8f, 1e-4f) << rxCase.szWhat;
        EXPECT_EQ(xOut.uSurfaceID, 1u) << rxCase.szWhat;
    }
}

TEST(Tolva_CollisionMesh, LineOfSightMatchesEveryPolygonTestedInTurn)
{
    // A random soup of 300 triangles and quads placed and turned in the
    // world: the tree walk must find what a test of every polygon finds.
    std::mt19937 xRandom(31);
    std::uniform_real_distribution<float> xCoord(-20.0f, 20.0f), xSmall(-2.0f, 2.0f);
    std::vector<Tolva_Vector_3> axVertices;
    std::vector<Tolva_CollisionMesh_Poly> axPolys;
    std::vector<uint16_t> ausFlags;
    std::vector<uint32_t> auHashes;
    Tolva_Bounding_Box xBox;
    for (unsigned int i = 0; i < 300; ++i)
    {
        const Tolva_Vector_3 xCentre(xCoord(xRandom), xCoord(xRandom), xCoord(xRandom));
        Tolva_CollisionMesh_Poly xPoly;
        // Every third polygon is a quad: 100 quads and 200 triangles with 1000 vertices in all,
        // well within 16-bit corners. The fourth corner is drawn like the others, so the quads are
        // in general not flat.
        const int iCorners = i % 3 == 0 ? 4 : 3;
        for (int k = 0; k < iCorners; ++k)
        {
            xPoly.ausIndex[k] = static_cast<uint16_t>(axVertices.size());
            axVertices.push_back(xCentre + Tolva_Vector_3(xSmall(xRandom), xSmall(xRandom), xSmall(xRandom)));
            xBox.Expand(axVertices.back());
        }
        axPolys.push_back(xPoly);
        ausFlags.push_back(static_cast<uint16_t>(i % 5 == 0 ? 1 : 0));
        // A different hash for each polygon, so the surface a ray reports names exactly one of
        // them.
        auHashes.push_back(5000 + i);
    }
    Tolva_CollisionMesh xMesh;
    xMesh.SetGeometry(axVertices, axPolys, ausFlags, auHashes);
    // Half the size of the box is the vector from its centre to a corner, and its length is a
    // radius that encloses every vertex.
    const Tolva_Vector_3 xHalf = xBox.GetSize() * 0.5f;
    xMesh.SetBoundingBox(xBox, xHalf.Magnitude());
    ASSERT_TRUE(xMesh.BuildPolyTree());

    // A quarter turn about y: x goes to z and z to -x. It keeps lengths, so distances found in the
    // mesh's own space can be compared directly with those in the world.
    const Tolva_Matrix_3x3 xTurn = Tolva_Matrix_3x3::FromColumns({0, 0, 1}, {0, 1, 0}, {-1, 0, 0});
    const Tolva_Vector_3 xPlace(100, 5, -3);
    int iHits = 0;
    for (int iRay = 0; iRay < 400; ++iRay)
    {
        // Starts are drawn within 40 of the origin on each axis and targets within 10, so many
        // rays begin outside the soup and head for its middle.
        const Tolva_Vector_3 xLocalFrom(xCoord(xRandom) * 2, xCoord(xRandom) * 2, xCoord(xRandom) * 2);
        const Tolva_Vector_3 xLocalTo(xCoord(xRandom) * 0.5f, xCoord(xRandom) * 0.5f, xCoord(xRandom) * 0.5f);
        const Tolva_Vector_3 xLocalDirection = (xLocalTo - xLocalFrom).GetNormalised();
        const bool bTwoSided = iRay % 2 == 0;
        float fBest = 1e30f;
        int iBest = -1;
        // fBest is carried from polygon to polygon and only a nearer hit is accepted, so the last
        // polygon to answer true is the nearest. The indices are those after the tree build, the
        // same ones the lookups below use.
        for (unsigned int u = 0; u < xMesh.GetPolyCount(); ++u)
            if (xMesh.RayIntersectsPolygon(xLocalFrom, xLocalDirection, u, 0, fBest, bTwoSided))
                iBest = static_cast<int>(u);
        Tolva_LOS_OutputData xOut;
        const bool bHit = xMesh.LOSTest(xPlace, xTurn,
                                        Ray(xPlace + xTurn.Transform(xLocalFrom), xTurn.Transform(xLocalDirection),
                                            bTwoSided ? Tolva_Collision_Object::kucQueryTwoSided : 0),
                                        xOut);
        ASSERT_EQ(bHit, iBest >= 0) << iRay;
        if (!bHit)
            continue;
        ++iHits;
        // The tolerance leaves room for rounding when the ray is moved into the world and tested
        // there.
        EXPECT_NEAR(xOut.fHitDistance, fBest, 1e-3f) << iRay;
        EXPECT_EQ(xOut.aiPartIndex[0], -1);
        EXPECT_EQ(xOut.aiPartIndex[1], -1);
        const unsigned int uBest = static_cast<unsigned int>(iBest);
        EXPECT_EQ(xOut.uSurfaceID, xMesh.GetMaterialResponseHash(uBest)) << iRay;
        EXPECT_EQ(xOut.uSurfaceFlags, xMesh.GetFlags(uBest)) << iRay;
        Tolva_Vector_3 xNormal;
        xMesh.GetNormal(uBest, xNormal);
        // The mesh's normal is in its own space, so it is turned, but not shifted, before the
        // comparison.
        EXPECT_NEAR((xOut.normal - xTurn.Transform(xNormal)).Magnitude(), 0.0f, 1e-4f) << iRay;
    }
    // If nearly all rays missed, the loop would pass without comparing much; this makes sure that
    // enough hits were checked.
    EXPECT_GT(iHits, 50);
}

TEST(Tolva_CollisionMesh, ObjectTestsExclusionAndMaterialHashes)
{
    SidedFixture xFixture(0);
    const Tolva_LOS_InputData xFront = Ray({0.25f, 0.25f, 5}, {0, 0, -1});
    // The mesh flags (0 here) against the exclusion mask, then per polygon.
    xFixture.xMesh.SetCollisionFlags(0x10);
    Tolva_LOS_OutputData xOut;
    // The exclusion mask 0x10 matches the mesh's own flags, so the whole mesh is refused although
    // its polygons carry no flags.
    EXPECT_FALSE(xFixture.xMesh.LOSTest({}, {}, Ray({0.25f, 0.25f, 5}, {0, 0, -1}, 0, 0x10), xOut));
    // A miss leaves the distance as a new output holds it.
    EXPECT_EQ(xOut.fHitDistance, 1e30f);
    // The box and sphere query bits stop at the box and the sphere.
    xOut.Reset(1e30f);
    EXPECT_TRUE(xFixture.xMesh.LOSTest({}, {}, Ray({0.25f, 0.25f, 5}, {0, 0, -1}, Tolva_Collision_Object::kucQueryRotatedBB), xOut));
    // The box reaches up to z 4 and the ray starts at z 5, so it stops after 1. The triangle
    // itself would be 5 away.
    EXPECT_FLOAT_EQ(xOut.fHitDistance, 1.0f);
    // Hashes: the polygon's, then after SetAllMaterialResponseHashIDs the new one for every polygon.
    xFixture.xMesh.SetGeometry({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {xFixture.xMesh.GetPoly(0)}, {}, {77});
    // New geometry needs a new tree before the next LOSTest. Polygon 0 of the fixture was taken
    // over, and its corners 0, 1 and 2 fit the three new vertices.
    ASSERT_TRUE(xFixture.xMesh.BuildPolyTree());
    xOut.Reset(1e30f);
    ASSERT_TRUE(xFixture.xMesh.LOSTest({}, {}, xFront, xOut));
    EXPECT_EQ(xOut.uSurfaceID, 77u);
    // The new geometry has no polygon flags, so the hit reports the mesh flags set above.
    EXPECT_EQ(xOut.uSurfaceFlags, 0x10);
    xFixture.xMesh.SetAllMaterialResponseHashIDs(0xBEEF);
    // The one hash for all replaces the array of hashes instead of being copied into each entry.
    EXPECT_EQ(xFixture.xMesh.GetPolyMaterialHashArray(), nullptr);
    xOut.Reset(1e30f);
    ASSERT_TRUE(xFixture.xMesh.LOSTest({}, {}, xFront, xOut));
    EXPECT_EQ(xOut.uSurfaceID, 0xBEEFu);
    EXPECT_FLOAT_EQ(xOut.fHitDistance, 5.0f);
    EXPECT_EQ(xOut.normal, Tolva_Vector_3(0, 0, 1));
    // Nothing nearer than the distance already found.
    xOut.Reset(4.0f);
    // The triangle is 5 away, beyond the 4 already found, so the output stays as it was.
    EXPECT_FALSE(xFixture.xMesh.LOSTest({}, {}, xFront, xOut));
    EXPECT_EQ(xOut.fHitDistance, 4.0f);
}

TEST(Tolva_CollisionMesh, PolyArrayWritesTrianglesUpToTheLimit)
{
    // Polygon 0 a quad, 1 a triangle left out by its flag, 2 a triangle.
    Tolva_CollisionMesh_Poly xQuad, xSkipped, xTri;
    xQuad.ausIndex[0] = 0, xQuad.ausIndex[1] = 1, xQuad.ausIndex[2] = 2, xQuad.ausIndex[3] = 3;
    xSkipped.ausIndex[0] = 0, xSkipped.ausIndex[1] = 1, xSkipped.ausIndex[2] = 2;
    xTri.ausIndex[0] = 1, xTri.ausIndex[1] = 2, xTri.ausIndex[2] = 3;
    Tolva_CollisionMesh xMesh;
    xMesh.SetGeometry({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {xQuad, xSkipped, xTri},
                      {0, Tolva_CollisionMesh::kusPolyNotInPolyArray, 0}, {});
    // A quarter turn about z: x goes to y and y to -x. With the offset of 5, corner (1,1,0) ends
    // up at (4,1,0).
    const Tolva_Matrix_3x3 xTurn = Tolva_Matrix_3x3::FromColumns({0, 1, 0}, {-1, 0, 0}, {0, 0, 1});
    const Tolva_Vector_3 xAt(5, 0, 0);
    struct Case
    {
        int iMax;
        int iWritten;
    };
    // The limit counts triangles, not polygons: the quad gives two, the skipped polygon none and
    // the last one. A limit of 1 therefore stops in the middle of the quad, and 0 or less writes
    // nothing.
    for (const Case& rxCase : {Case{0, 0}, Case{-1, 0}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{10, 3}})
    {
        Tolva_Collision_Poly axOut[4] = {};
        Tolva_Collision_Poly* pxCursor = axOut;
        EXPECT_EQ(xMesh.FillPolyArray(rxCase.iMax, pxCursor, xAt, &xTurn), rxCase.iWritten) << rxCase.iMax;
        // The cursor is passed by reference and must end just past the last triangle written,
        // ready for the next mesh to continue from there.
        EXPECT_EQ(pxCursor, axOut + rxCase.iWritten);
        if (rxCase.iWritten >= 2)
        {
            // The quad's second half: c, d, a with the first half's normal.
            EXPECT_EQ(axOut[1].a, xAt + xTurn.Transform({1, 1, 0}));
            EXPECT_EQ(axOut[1].b, xAt + xTurn.Transform({0, 1, 0}));
            EXPECT_EQ(axOut[1].c, xAt);
            EXPECT_EQ(axOut[1].normal, axOut[0].normal);
            EXPECT_EQ(axOut[0].normal, Tolva_Vector_3(0, 0, 1));
        }
        if (rxCase.iWritten == 3)
        {
            // The third triangle comes from polygon 2, whose first corner is (1,0,0), which shows
            // that the flagged polygon 1 left no gap.
            EXPECT_EQ(axOut[2].a, xAt + xTurn.Transform({1, 0, 0}));
        }
    }
    Tolva_Collision_Poly* pxNull = nullptr;
    // Without a place to write to, nothing is written and the count is 0.
    EXPECT_EQ(xMesh.FillPolyArray(4, pxNull, xAt, nullptr), 0);
    Tolva_Collision_Poly axOut[1];
    Tolva_Collision_Poly* pxCursor = axOut;
    // A mesh that was never given geometry has no polygons to list.
    EXPECT_EQ(Tolva_CollisionMesh().FillPolyArray(4, pxCursor, xAt, nullptr), 0);
}
} // namespace tolva_collisionmesh_test
