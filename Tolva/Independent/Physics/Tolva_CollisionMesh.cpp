/*
 * Loads, saves and ray-tests a mesh of triangles and quads, with optional flags and hashes per
 * polygon and a tree over the polygons. Reading checks the counts, the corner indices and the tree
 * before the mesh is accepted, because the queries index the arrays unchecked. A ray query goes
 * through the coarse test, then the local box, then the tree, and looks up normal, flags and hash
 * for the winning polygon alone. Building the tree can reorder the polygons, so polygon numbers
 * hold only until the next build. SetGeometry drops the tree, and BuildPolyTree has to follow
 * before rays are walked.
 */
#include "Tolva/Independent/Physics/Tolva_CollisionMesh.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_ChunkBuffer_Stream.h"
#include "Tolva/Independent/Core/Maths/Tolva_LBAABB_Tree.h"
#include "Tolva/Independent/Core/Maths/Tolva_StaticBVH_Creator.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"

#include <algorithm>
#include <utility>

// The ray walk's per-polygon callback: the mesh, the object-space ray, the
// nearest hit so far (seeded with the answer's distance) and the polygon hit.
class Tolva_CollisionMesh::PolyTree_TestRayFunctor
{
public:
    PolyTree_TestRayFunctor(const Tolva_CollisionMesh& rxMesh, const Tolva_Vector_3& xStart,
                            const Tolva_Vector_3& xDirection, uint32_t uExcludeMask, float fBest, bool bTwoSided)
        : xRay(xStart, xDirection), fHitDistance(fBest), m_rxMesh(rxMesh), m_uExcludeMask(uExcludeMask),
          m_bTwoSided(bTwoSided)
    {
    }
    void TestItem(unsigned int uPoly) { (*this)(uPoly); }
    void operator()(unsigned int uPoly)
    {
        // fHitDistance goes in as the limit and comes back shortened on a hit. A later polygon
        // therefore replaces this one only when it is strictly nearer, and of two at the same
        // distance the first visited stays.
        if (m_rxMesh.RayIntersectsPolygon(xRay.origin, xRay.direction, uPoly, m_uExcludeMask, fHitDistance,
                                          m_bTwoSided))
        {
            m_bHit = true;
            m_uHitPoly = uPoly;
        }
    }
    bool HasHit() const { return m_bHit; }
    unsigned int GetHitPoly() const { return m_uHitPoly; }

    Tolva_Ray xRay;
    float fHitDistance;

private:
    const Tolva_CollisionMesh& m_rxMesh;
    uint32_t m_uExcludeMask;
    bool m_bTwoSided;
    // Kept apart from m_uHitPoly because 0 is a real polygon number and cannot stand for no hit.
    bool m_bHit = false;
    unsigned int m_uHitPoly = 0;
};

namespace Tolva_CollisionMesh_Local
{
namespace
{
// Returns false so that a failing read can report and leave in one statement. It clears nothing
// itself: once the members have been filled, the caller must call Clear first for the message to
// be true.
bool Refuse(const char* szWhy)
{
    Tolva_CommandConsole::Printf("Collision mesh: %s; the mesh is left empty", szWhy);
    return false;
}

// One triangle of a polygon against the ray: whether it counts (0 <= t <
// fBest) and, through the outputs, its parameter and side.
bool TestTriangle(const Tolva_Vector_3& xStart, const Tolva_Vector_3& xDirection, const Tolva_Vector_3& a,
                  const Tolva_Vector_3& b, const Tolva_Vector_3& c, float fBest, float& rfT, bool& rbFront)
{
    rfT = Tolva_Maths::RayIntersectsTri(xStart, xDirection, a, b, c, rbFront);
    return rfT >= 0.0f && rfT < fBest;
}

// The fixed fields of the record after the version word, in stored order.
struct RecordHeader
{
    uint32_t uVertices = 0;
    uint32_t uPolys = 0;
    uint32_t uHasFlags = 0;
    uint32_t uHasObsolete16 = 0;
    uint32_t uHasHashes = 0;
    uint16_t usMeshFlags = 0;
    uint16_t usPadding = 0;
    uint32_t uMeshHash = 0;
    // Minimum and maximum axis by axis: minX, maxX, minY, maxY, minZ, maxZ, the order
    // WriteToChunkStream uses.
    float afBox[6] = {};
    float fRadius = 0.0f;
};
} // namespace
} // namespace Tolva_CollisionMesh_Local

Tolva_CollisionMesh::Tolva_CollisionMesh() = default;

// The result of the read is not passed on, so a refused record shows as a mesh without polygons.
Tolva_CollisionMesh::Tolva_CollisionMesh(const char*& rpcCursor, unsigned int uSize)
{
    Tolva_Chunk_ChunkBuffer_Stream xStream(rpcCursor, uSize);
    ReadFromChunkStream(xStream, false, nullptr);
}

Tolva_CollisionMesh::~Tolva_CollisionMesh() = default;

// Empties geometry and tree together, so the tree cannot name polygons that are gone. Mesh flags,
// hash, box and radius keep their values.
void Tolva_CollisionMesh::Clear()
{
    m_xVertices = {};
    m_xPolys = {};
    m_xPolyFlags = {};
    m_xPolyHashes = {};
    m_xPolyTree.Reset();
}

// The arrays are read into locals and moved into the members once the corner indices have passed,
// so an early refusal leaves no partial geometry. From version 13 the stored tree is taken over;
// for older versions the tree is built here.
bool Tolva_CollisionMesh::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, bool, int* piVersionOut)
{
    using namespace Tolva_CollisionMesh_Local;
    Clear();
    Tolva_RecordReader xIn(rxStream);
    uint32_t uVersion = 0;
    if (!xIn.Read(uVersion))
        return Refuse("the record is cut short");
    // Reported before the range check, so the caller learns the version even when it is refused.
    if (piVersionOut)
        *piVersionOut = static_cast<int>(uVersion);
    // Compared as unsigned, so a word with its top bit set is refused as too new instead of
    // turning negative.
    if (uVersion < static_cast<uint32_t>(kiFirstVersion) || uVersion > static_cast<uint32_t>(kiNewestVersion))
    {
        Tolva_CommandConsole::Printf("Collision mesh: version %u is not read", uVersion);
        return false;
    }
    RecordHeader xHeader;
    // The reads follow the stored order exactly; the two skipped bytes are the padding after the
    // 16-bit mesh flags.
    if (!xIn.Read(xHeader.uVertices) || !xIn.Read(xHeader.uPolys) || !xIn.Read(xHeader.uHasFlags) ||
        !xIn.Read(xHeader.uHasObsolete16) || !xIn.Read(xHeader.uHasHashes) || !xIn.Read(xHeader.usMeshFlags) ||
        !xIn.Skip(2) || !xIn.Read(xHeader.uMeshHash) || !xIn.Read(xHeader.afBox) || !xIn.Read(xHeader.fRadius))
        return Refuse("the record is cut short");
    m_usCollisionFlags = xHeader.usMeshFlags;
    m_uMaterialResponseHash = xHeader.uMeshHash;
    m_xBB = Tolva_Bounding_Box(xHeader.afBox[0], xHeader.afBox[1], xHeader.afBox[2], xHeader.afBox[3],
                               xHeader.afBox[4], xHeader.afBox[5]);
    m_fRadius = xHeader.fRadius;
    ResetBB();

    // Counts are checked against the bytes left before anything is sized by
    // them.
    const uint32_t uVertices = xHeader.uVertices;
    const uint32_t uPolys = xHeader.uPolys;
    // Stored bytes per polygon: 8 of corner indices plus whichever optional arrays are present.
    // With flags and hashes that is 8 + 2 + 4 = 14, so 100 vertices and 50 such polygons need 1200
    // + 700 = 1900 bytes.
    const uint64_t uPolyBytes = 8u + (xHeader.uHasFlags ? 2u : 0u) + (xHeader.uHasObsolete16 ? 2u : 0u) +
                                (xHeader.uHasHashes ? 4u : 0u);
    // Multiplied in 64 bits, since 400 million vertices times 12 is already past 32 bits and would
    // wrap to a smaller figure that might seem to fit.
    if (uint64_t{uVertices} * 12u + uint64_t{uPolys} * uPolyBytes > xIn.GetRemaining())
    {
        Tolva_CommandConsole::Printf("Collision mesh: %u vertices and %u polygons do not fit the record", uVertices,
                                     uPolys);
        return false;
    }
    std::vector<Tolva_Vector_3> xVertices(uVertices);
    std::vector<Tolva_CollisionMesh_Poly> xPolys;
    std::vector<uint16_t> xFlags;
    std::vector<uint32_t> xHashes;
    bool bOk = uVertices == 0 || xIn.ReadBytes(xVertices.data(), uVertices * 12u);
    if (bOk && uPolys)
    {
        xPolys.resize(uPolys);
        bOk = xIn.ReadBytes(xPolys.data(), uPolys * 8u);
        if (bOk && xHeader.uHasFlags)
        {
            xFlags.resize(uPolys);
            bOk = xIn.ReadBytes(xFlags.data(), uPolys * 2u);
        }
        // The old 16-bit array has no member to go to, but it must be stepped over or the hashes
        // would be read from the wrong place.
        if (bOk && xHeader.uHasObsolete16)
            bOk = xIn.Skip(uPolys * 2u);
        if (bOk && xHeader.uHasHashes)
        {
            xHashes.resize(uPolys);
            bOk = xIn.ReadBytes(xHashes.data(), uPolys * 4u);
        }
    }
    // These two words are present even in a mesh without polygons. The second one announces
    // another old array, which the size check above could not count, so it gets its own check for
    // room.
    uint32_t uReserved = 0, uHasObsolete32 = 0;
    bOk = bOk && xIn.Read(uReserved) && xIn.Read(uHasObsolete32);
    if (bOk && uHasObsolete32 && uPolys)
        bOk = xIn.HasRoomFor(uPolys, 4) && xIn.Skip(uPolys * 4u);
    if (!bOk)
        return Refuse("the record is cut short");

    for (const Tolva_CollisionMesh_Poly& rxPoly : xPolys)
    {
        // A triangle has three corners to check; its fourth slot is not used as a corner. With no
        // vertices at all, any polygon is refused.
        const int iCorners = rxPoly.IsQuad() ? 4 : 3;
        for (int i = 0; i < iCorners; ++i)
            if (rxPoly.ausIndex[i] >= uVertices)
                return Refuse("a polygon names a vertex past the last");
    }

    m_xVertices = std::move(xVertices);
    m_xPolys = std::move(xPolys);
    m_xPolyFlags = std::move(xFlags);
    m_xPolyHashes = std::move(xHashes);

    if (uVersion >= 13)
    {
        // Walks trust the stored tree, so it is checked here: forward child
        // links within the tree, depth within the walks' stacks, and leaf runs
        // within the polygons.
        if (!m_xPolyTree.ReadFromChunkStream(rxStream))
        {
            Clear();
            return Refuse("the polygon tree is damaged");
        }
        // The item end may equal the polygon count: with 50 polygons, numbered 0 to 49, an end of
        // 50 passes and 51 is refused.
        if (m_xPolyTree.GetItemEnd() > uPolys)
        {
            Clear();
            return Refuse("the polygon tree names a polygon past the last");
        }
        return true;
    }
    if (uVersion == 12)
    {
        // Version 12 carries a tree of an older kind. It is read into a temporary to get past it
        // and to catch damage, then dropped, and the tree is built anew below.
        Tolva_LBAABB_Tree xObsolete;
        if (!xObsolete.ReadTreeAndNodesFromChunkStream(rxStream))
        {
            Clear();
            return Refuse("the old polygon tree is damaged");
        }
    }
    if (!BuildPolyTree())
    {
        Clear();
        return Refuse("the polygon tree cannot be built");
    }
    return true;
}

// Flags per polygon replace the mesh-wide flags, while those of the material response are added on
// top. A material can thus set a bit but not clear one: 0x1 stored and 0x4 from the material give
// 0x5.
uint16_t Tolva_CollisionMesh::GetFlags(unsigned int uPoly) const
{
    const uint16_t usFlags = m_xPolyFlags.empty() ? m_usCollisionFlags : m_xPolyFlags[uPoly];
    return static_cast<uint16_t>(usFlags |
                                 Tolva_MaterialResponse_System::GetPolygonFlagsForHash(GetMaterialResponseHash(uPoly)));
}

uint32_t Tolva_CollisionMesh::GetMaterialResponseHash(unsigned int uPoly) const
{
    return m_xPolyHashes.empty() ? m_uMaterialResponseHash : m_xPolyHashes[uPoly];
}

// Writes the corners in object space and returns 3 or 4. pxOut needs room for four, and uPoly must
// be below the polygon count.
int Tolva_CollisionMesh::GetVertices(Tolva_Vector_3* pxOut, unsigned int uPoly) const
{
    const Tolva_CollisionMesh_Poly& rxPoly = m_xPolys[uPoly];
    const int iCount = rxPoly.IsQuad() ? 4 : 3;
    for (int i = 0; i < iCount; ++i)
        pxOut[i] = m_xVertices[rxPoly.ausIndex[i]];
    return iCount;
}

void Tolva_CollisionMesh::GetNormal(unsigned int uPoly, Tolva_Vector_3& rxNormal) const
{
    Tolva_Vector_3 axCorner[4];
    GetVertices(axCorner, uPoly);
    // Taken from the first three corners, so their winding decides the side, and a bent quad gets
    // the normal of its first half.
    rxNormal = (axCorner[1] - axCorner[0]).Cross(axCorner[2] - axCorner[0]);
    rxNormal.Normalise();
}

void Tolva_CollisionMesh::SetAllMaterialResponseHashIDs(uint32_t uHash)
{
    // The array has to go, because GetMaterialResponseHash prefers it to the mesh hash while it is
    // not empty. GetFlags follows the new hash as well.
    m_xPolyHashes = {};
    m_uMaterialResponseHash = uHash;
}

// rfT is both the limit and the answer: a hit must be nearer than the value passed in, and without
// one it stays untouched.
bool Tolva_CollisionMesh::RayIntersectsPolygon(const Tolva_Vector_3& xStart, const Tolva_Vector_3& xDirection,
                                               unsigned int uPoly, uint32_t uExcludeMask, float& rfT,
                                               bool bTwoSided) const
{
    using Tolva_CollisionMesh_Local::TestTriangle;
    const uint16_t usFlags = GetFlags(uPoly);
    // The mask is tested against the combined flags, so a bit that comes from the material
    // response excludes a polygon too.
    if (usFlags & uExcludeMask)
        return false;
    Tolva_Vector_3 v[4];
    const bool bQuad = GetVertices(v, uPoly) == 4;
    // A quad whose corners are not in one plane is two surfaces, and the ray
    // may meet both: each half is its own triangle, and the nearest half that
    // counts (on a side the ray may hit) is the answer, whichever comes first.
    const bool bBothSides = bTwoSided || (usFlags & kusPolyTwoSided);
    // Shrinks as halves are accepted. With a limit of 10 and a first half hit at 6, a second at 4
    // wins and one at 7 is ignored. A first half met at 3 on a side that does not count leaves the
    // limit at 10, so it cannot hide a second half at 6.
    float fBest = rfT;
    bool bHit = false;
    auto xTakeNearer = [&](const Tolva_Vector_3& a, const Tolva_Vector_3& b, const Tolva_Vector_3& c)
    {
        float fT = 0.0f;
        bool bFront = false;
        if (TestTriangle(xStart, xDirection, a, b, c, fBest, fT, bFront) && (bFront || bBothSides))
            fBest = fT, bHit = true;
    };
    xTakeNearer(v[0], v[1], v[2]);
    // The second half shares the diagonal from corner 2 to corner 0 and keeps the winding of the
    // first, so front and back mean the same for both.
    if (bQuad)
        xTakeNearer(v[2], v[3], v[0]);
    if (bHit)
        rfT = fBest;
    return bHit;
}

// Writes world-space triangles through the caller's cursor and leaves it just past the last one.
// iMaxPolys and the returned count are in triangles, so a quad takes two. A null orientation means
// the mesh is only shifted.
int Tolva_CollisionMesh::FillPolyArray(int iMaxPolys, Tolva_Collision_Poly*& rpxCursor,
                                       const Tolva_Vector_3& xPosition, const Tolva_Matrix_3x3* pxOrientation) const
{
    if (iMaxPolys <= 0 || !rpxCursor || m_xPolys.empty())
        return 0;
    int iWritten = 0;
    for (unsigned int uPoly = 0; uPoly < GetPolyCount() && iWritten < iMaxPolys; ++uPoly)
    {
        if (GetFlags(uPoly) & kusPolyNotInPolyArray)
            continue;
        Tolva_Vector_3 v[4];
        const int iCorners = GetVertices(v, uPoly);
        // Rotated first, then moved. The normals below are taken from these corners and so need no
        // rotation of their own.
        for (int i = 0; i < iCorners; ++i)
            v[i] = (pxOrientation ? pxOrientation->Transform(v[i]) : v[i]) + xPosition;
        Tolva_Collision_Poly& rxFirst = *rpxCursor++;
        rxFirst.a = v[0];
        rxFirst.b = v[1];
        rxFirst.c = v[2];
        rxFirst.normal = (v[1] - v[0]).Cross(v[2] - v[0]);
        rxFirst.normal.Normalise();
        ++iWritten;
        if (iCorners == 4)
        {
            // When the array fills up between the halves of a quad, only the first half is
            // written. Two quads with room for 3 give both halves of the first and one of the
            // second.
            if (iWritten == iMaxPolys)
                return iMaxPolys;
            Tolva_Collision_Poly& rxSecond = *rpxCursor++;
            rxSecond.a = v[2];
            rxSecond.b = v[3];
            rxSecond.c = v[0];
            rxSecond.normal = rxFirst.normal;
            ++iWritten;
        }
    }
    return iWritten;
}

// The coarse test may settle the query by itself, and its result then stands. Otherwise the
// polygons decide.
bool Tolva_CollisionMesh::LOSTest(const Tolva_Vector_3& xPosition, const Tolva_Matrix_3x3& xOrientation,
                                  const Tolva_LOS_InputData& rxIn, Tolva_LOS_OutputData& rxOut) const
{
    bool bAnswered = false;
    const bool bHit = LOSTestCoarse(xPosition, xOrientation, rxIn, rxOut, bAnswered);
    return bAnswered ? bHit : LOSTestPolygons(xPosition, xOrientation, rxIn, rxOut);
}

bool Tolva_CollisionMesh::LOSTestPolygons(const Tolva_Vector_3& xPosition, const Tolva_Matrix_3x3& xOrientation,
                                          const Tolva_LOS_InputData& rxIn, Tolva_LOS_OutputData& rxOut) const
{
    Tolva_Vector_3 xStart, xDirection;
    float fT = 0.0f;
    // Rejects rays that miss the mesh's box and hands back the ray in object space, which is where
    // the tree and the vertices are.
    if (!TestLocalBox(xPosition, xOrientation, rxIn, rxOut, xStart, xDirection, fT, nullptr))
        return false;
    // Seeded with the distance already in rxOut, so a nearer hit from an earlier test is kept. The
    // caller has to set that distance before the first test.
    PolyTree_TestRayFunctor xTest(*this, xStart, xDirection, rxIn.uExcludeMask, rxOut.fHitDistance,
                                  (rxIn.ucOptions & kucQueryTwoSided) != 0);
    m_xPolyTree.TestRay(xTest);
    if (!xTest.HasHit())
        return false;
    const unsigned int uPoly = xTest.GetHitPoly();
    Tolva_Vector_3 xNormal;
    GetNormal(uPoly, xNormal);
    // The normal was computed in object space, so it is rotated into the world before it is handed
    // over.
    Accept(rxOut, xTest.fHitDistance, GetFlags(uPoly), GetMaterialResponseHash(uPoly), xOrientation.Transform(xNormal));
    return true;
}

Tolva_Bounding_Box Tolva_CollisionMesh::PolyTree_CreationFunctor::GetItemBox(unsigned int uPoly) const
{
    Tolva_Vector_3 v[4];
    const int iCorners = m_rxMesh.GetVertices(v, uPoly);
    Tolva_Bounding_Box xBox;
    for (int i = 0; i < iCorners; ++i)
        xBox.Expand(v[i]);
    return xBox;
}

// puOrder[i] is the old number of the polygon that moves to place i: the order 2, 0, 1 turns A, B,
// C into C, A, B. Flags and hashes move along with the polygons, or they would describe the wrong
// ones.
void Tolva_CollisionMesh::PolyTree_CreationFunctor::ReorderItems(const unsigned int* puOrder, unsigned int uCount)
{
    auto reorder = [&](auto& rxArray) {
        // An optional array that is not there has size 0 and is left alone.
        if (rxArray.size() != uCount)
            return;
        // Copied first, because writing in place would overwrite entries that are still to be
        // read.
        auto xOld = rxArray;
        for (unsigned int i = 0; i < uCount; ++i)
            rxArray[i] = xOld[puOrder[i]];
    };
    reorder(m_rxMesh.m_xPolys);
    reorder(m_rxMesh.m_xPolyFlags);
    reorder(m_rxMesh.m_xPolyHashes);
}

// The creator fills m_xPolyTree and may renumber the polygons through the functor, so numbers held
// from before the call must be dropped.
bool Tolva_CollisionMesh::BuildPolyTree()
{
    PolyTree_CreationFunctor xItems(*this);
    Tolva_StaticBVH_Creator xBuild(m_xPolyTree, xItems, true);
    return xBuild.IsOk();
}

// Corner indices must be below the vertex count, and flags and hashes either empty or one per
// polygon, since the getters index them without a check. Box and radius are not derived here;
// SetBoundingBox sets them.
void Tolva_CollisionMesh::SetGeometry(std::vector<Tolva_Vector_3> xVertices,
                                      std::vector<Tolva_CollisionMesh_Poly> xPolys, std::vector<uint16_t> xPolyFlags,
                                      std::vector<uint32_t> xPolyHashes)
{
    m_xVertices = std::move(xVertices);
    m_xPolys = std::move(xPolys);
    m_xPolyFlags = std::move(xPolyFlags);
    m_xPolyHashes = std::move(xPolyHashes);
    m_xPolyTree.Reset();
}

// Mirrors ReadFromChunkStream field by field, always in the newest version, so a change of order
// or width here needs the same change there.
void Tolva_CollisionMesh::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    const uint32_t uPolys = GetPolyCount();
    const uint32_t uHasFlags = m_xPolyFlags.empty() ? 0u : 1u;
    const uint32_t uHasHashes = m_xPolyHashes.empty() ? 0u : 1u;
    // The 0u after the flags word says that no old 16-bit array follows, and the 16-bit zero is
    // the padding the reader skips.
    rxStream << static_cast<uint32_t>(kiNewestVersion) << GetVertexCount() << uPolys << uHasFlags << 0u << uHasHashes
             << m_usCollisionFlags << static_cast<uint16_t>(0) << m_uMaterialResponseHash;
    const float afBox[6] = {m_xBB.minX, m_xBB.maxX, m_xBB.minY, m_xBB.maxY, m_xBB.minZ, m_xBB.maxZ};
    rxStream.Write(sizeof(afBox), afBox);
    rxStream << m_fRadius;
    rxStream.Write(GetVertexCount() * 12u, m_xVertices.data());
    if (uPolys)
    {
        rxStream.Write(uPolys * 8u, m_xPolys.data());
        if (uHasFlags)
            rxStream.Write(uPolys * 2u, m_xPolyFlags.data());
        if (uHasHashes)
            rxStream.Write(uPolys * 4u, m_xPolyHashes.data());
    }
    // The reserved word, no obsolete words, then the tree (version 2).
    rxStream << 0u << 0u << 2u << m_xPolyTree.GetNodeCount() << m_xPolyTree.GetFirstLeafNode();
    // The nodes go out as raw memory in index order, so a change to the layout of Tolva_QuadAABB
    // changes the stored format.
    for (unsigned int u = 0; u < m_xPolyTree.GetNodeCount(); ++u)
        rxStream.Write(sizeof(Tolva_QuadAABB), &m_xPolyTree.GetNode(u));
}

// Both values are taken as given and not checked against the vertices.
void Tolva_CollisionMesh::SetBoundingBox(const Tolva_Bounding_Box& rxBox, float fRadius)
{
    m_xBB = rxBox;
    m_fRadius = fRadius;
}
