#pragma once
// Tolva_CollisionMesh: the polygon collision shape of a model. A vertex list
// and triangles and quads (a quad a, b, c, d is used as the triangles a, b, c
// and c, d, a), each with 16-bit flags and a material response hash, and a
// static box tree over the polygons (the poly tree) for ray walks. The box,
// radius, mesh flags and mesh material hash are the collision object's and
// come from the record as stored.
//
//   Tolva_CollisionMesh xMesh;
//   if (!xMesh.ReadFromChunkStream(rxStream, false, &iVersion)) ...refused...;
//   xMesh.LOSTest(position, orientation, xQuery, xHit);
//
// Polygon flag bits read here: 1 the polygon is hit from both sides, 4 it is
// left out of FillPolyArray; the others travel to line-of-sight results and
// the physics iterators. Polygons without their own flags or hashes take the
// mesh's.
//
// Stored record (little-endian): version (10 to 14), vertex count, polygon
// count, has-flags, has-obsolete-16-bit-words, has-hashes (u32 each), mesh
// flags (u16), 2 padding bytes, mesh material hash, box (6 x f32), radius,
// the vertices (3 x f32 each); with polygons: the polygons (4 x u16, the
// fourth 0xFFFF for a triangle), their flags, the obsolete words (2 bytes
// each, skipped), their hashes; a reserved word; a has-obsolete-32-bit-words
// word and, with polygons, one skipped word per polygon; for versions 13 and
// 14 the stored poly tree (Tolva_StaticBVH), for version 12 an obsolete tree
// (Tolva_LBAABB_Tree, read and dropped). Versions 10 to 12 build the tree on
// reading, which renumbers the polygons into leaf order.
//
// Threads: read once on the loader's thread, then only read (ray and physics
// walks on any thread).

#include "Tolva/Independent/Core/Maths/Tolva_StaticBVH.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"

#include <cstdint>
#include <vector>

// One polygon: four vertex indices, the fourth kuNoVertex for a triangle.
struct Tolva_CollisionMesh_Poly
{
    static constexpr uint16_t kuNoVertex = 0xFFFF;
    uint16_t ausIndex[4] = {0, 0, 0, kuNoVertex};
    bool IsQuad() const { return ausIndex[3] != kuNoVertex; }
};

class Tolva_CollisionMesh : public Tolva_Collision_Object
{
public:
    static constexpr int kiFirstVersion = 10;
    static constexpr int kiNewestVersion = 14;
    // Polygon flag bits.
    static constexpr uint16_t kusPolyTwoSided = 1;
    static constexpr uint16_t kusPolyNotInPolyArray = 4;

    // An empty mesh (no vertices, no polygons, empty tree).
    Tolva_CollisionMesh();
    // Reads one record from the uSize bytes at rpcCursor, advancing it past
    // what was read.
    Tolva_CollisionMesh(const char*& rpcCursor, unsigned int uSize);
    ~Tolva_CollisionMesh() override;
    Tolva_CollisionMesh(const Tolva_CollisionMesh&) = delete;
    Tolva_CollisionMesh& operator=(const Tolva_CollisionMesh&) = delete;

    // Reads the record above into an empty mesh (what it held is dropped).
    // piVersionOut, when not null, gets the version word, for an unknown
    // version too. True for a whole record of a known version. False, with
    // the mesh left empty, for an unknown version (nothing past the version
    // word is read) and, with a console line, for a record cut short, counts
    // the bytes left cannot hold, a polygon naming a vertex past the last, or
    // a stored tree that is malformed or names a polygon past the last. The
    // bool is accepted and not used.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, bool bUnused, int* piVersionOut);
    // Writes the record in the newest version (the tree stored).
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    // Drops every array and the tree (the box, radius, flags and hash stay).
    void Clear();

    unsigned int GetVertexCount() const { return static_cast<unsigned int>(m_xVertices.size()); }
    const Tolva_Vector_3* GetVertexArray() const { return m_xVertices.data(); }
    unsigned int GetPolyCount() const { return static_cast<unsigned int>(m_xPolys.size()); }
    const Tolva_CollisionMesh_Poly* GetPolyArray() const { return m_xPolys.data(); }
    const Tolva_CollisionMesh_Poly& GetPoly(unsigned int uPoly) const { return m_xPolys[uPoly]; }
    // Null when every polygon has the mesh flags / the mesh hash.
    const uint16_t* GetPolyFlagsArray() const { return m_xPolyFlags.empty() ? nullptr : m_xPolyFlags.data(); }
    const uint32_t* GetPolyMaterialHashArray() const
    {
        return m_xPolyHashes.empty() ? nullptr : m_xPolyHashes.data();
    }
    const Tolva_StaticBVH& GetPolyTree() const { return m_xPolyTree; }

    // The polygon's own flags (or the mesh flags) with the flags the material
    // response system adds for its material.
    uint16_t GetFlags(unsigned int uPoly) const;
    // The polygon's material response hash (or the mesh's).
    uint32_t GetMaterialResponseHash(unsigned int uPoly) const;
    using Tolva_Collision_Object::GetMaterialResponseHash;
    // Copies the polygon's corners (three, or four for a quad) into
    // pxOut[0..3]; answers how many.
    int GetVertices(Tolva_Vector_3* pxOut, unsigned int uPoly) const;
    // (b - a) x (c - a) of the first three corners, normalised (left as it is
    // when its length is 0).
    void GetNormal(unsigned int uPoly, Tolva_Vector_3& rxNormal) const;
    // Drops the per-polygon hashes: every polygon reports uHash.
    void SetAllMaterialResponseHashIDs(uint32_t uHash);

    // Whether the ray start + t direction meets the polygon at 0 <= t < rfT;
    // then rfT is the nearest hit. Polygons whose flags share a bit with
    // uExcludeMask are never hit; a back face counts only with bTwoSided or
    // the polygon's two-sided flag. A quad is its two triangles (a, b, c)
    // and (c, d, a), each with its own side: the ray passes the back of one
    // half and may still hit the other, and where it meets both halves (a
    // quad not in one plane) the nearer counts.
    bool RayIntersectsPolygon(const Tolva_Vector_3& xStart, const Tolva_Vector_3& xDirection, unsigned int uPoly,
                              uint32_t uExcludeMask, float& rfT, bool bTwoSided) const;

    int FillPolyArray(int iMaxPolys, Tolva_Collision_Poly*& rpxCursor, const Tolva_Vector_3& xPosition,
                      const Tolva_Matrix_3x3* pxOrientation) const override;
    bool LOSTest(const Tolva_Vector_3& xPosition, const Tolva_Matrix_3x3& xOrientation,
                 const Tolva_LOS_InputData& rxIn, Tolva_LOS_OutputData& rxOut) const override;
    const Tolva_CollisionMesh* GetMesh() const override { return this; }
    const Tolva_Collision_CompoundProxy* GetCompoundProxy() const override { return nullptr; }

    bool LOSTestPolygons(const Tolva_Vector_3& xPosition, const Tolva_Matrix_3x3& xOrientation,
                         const Tolva_LOS_InputData& rxIn, Tolva_LOS_OutputData& rxOut) const;

    // The item source of the tree build: polygon boxes in order; the build's
    // order rewrites the polygon, flag and hash arrays into leaf order.
    class PolyTree_CreationFunctor
    {
    public:
        explicit PolyTree_CreationFunctor(Tolva_CollisionMesh& rxMesh) : m_rxMesh(rxMesh) {}
        unsigned int GetItemCount() const { return m_rxMesh.GetPolyCount(); }
        Tolva_Bounding_Box GetItemBox(unsigned int uPoly) const;
        // Entry i becomes the old entry puOrder[i].
        void ReorderItems(const unsigned int* puOrder, unsigned int uCount);

    private:
        Tolva_CollisionMesh& m_rxMesh;
    };

    // The per-polygon callback of the ray walk: keeps the nearest polygon hit.
    class PolyTree_TestRayFunctor;

    // Builds the poly tree from the polygons (what versions 10 to 12 do on
    // reading); false when the tree cannot be built (it is then empty).
    bool BuildPolyTree();
    // Test-and-tool construction: replaces the geometry (flags and hashes
    // may be empty); the tree is not built.
    void SetGeometry(std::vector<Tolva_Vector_3> xVertices, std::vector<Tolva_CollisionMesh_Poly> xPolys,
                     std::vector<uint16_t> xPolyFlags, std::vector<uint32_t> xPolyHashes);
    // Test-and-tool construction of the object fields.
    void SetBoundingBox(const Tolva_Bounding_Box& rxBox, float fRadius);

private:
    std::vector<Tolva_Vector_3> m_xVertices;
    std::vector<Tolva_CollisionMesh_Poly> m_xPolys;
    std::vector<uint16_t> m_xPolyFlags;   // empty: the mesh flags
    Tolva_StaticBVH m_xPolyTree;
    std::vector<uint32_t> m_xPolyHashes;  // empty: the mesh hash
};
