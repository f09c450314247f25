#pragma once
// Tolva_Physics_Environment: the static environment collision mesh (its
// polygons, edge flags, vertices and polygon tree, loaded from the level's
// "PHEN" chunk), the queries over it, and an environment's start-position
// table.
//
// Polygons are triangles or quads; a quad is two triangular faces. Face 2k is
// corners 0, 1, 2 of polygon k, face 2k + 1 (quads only) corners 2, 3, 0.
// Queries reach the polygons through the polygon tree: rays (the nearest
// face, or every face crossed, nearest first) and boxes (filling an
// environment cache, Tolva_Physics_EnvironmentCache).
//
//   Tolva_LOS_OutputData xHit; xHit.Reset(xQuery.fReach);
//   if (Tolva_Physics_Environment::FindPolyInLOS(&xQuery, &xHit)) ...xHit.fHitDistance, xHit.normal...
//
// Surface flags: bit 0 double-sided for rays (the normal reported faces the
// ray's start), bit 2 left out of caches by default. A face's flags are its
// polygon's surface flags OR its material's polygon flags.
//
// Threads: not locked; the thread that loads archives fills it (the "PHEN"
// chunk), and once the level has loaded any thread may query it. Face flags
// read the material tables: a task off the main thread holds their read gate
// (Tolva_MaterialResponse_System::GetTableGate) for its run.

#include <cstdint>
#include <string>
#include <vector>

class Tolva_AVector3;
class Tolva_Bounding_Box;
class Tolva_Chunk_Stream;
class Tolva_Collision_Object;
class Tolva_LOS_InputData;
class Tolva_Matrix_3x3;
class Tolva_Physics_EnvironmentCache;
class Tolva_StaticBVH;
class Tolva_LOS_OutputData;
class Tolva_Vector_3;
struct Tolva_LOS_PolyCrossing;

class Tolva_Physics_Environment
{
public:
    // One mesh polygon as stored (16 bytes): four 20-bit vertex indices (low
    // halves, then the high nibbles of corners 0 to 3), surface flags,
    // material hash. Corner 3 0xFFFFF makes it a triangle.
    struct Poly
    {
        uint16_t m_ausCorners[4];
        uint16_t m_usHighBits;
        uint16_t m_usSurfaceFlags;
        uint32_t m_uMaterialHash;
        unsigned int GetVertexIndex(unsigned int uCorner) const
        {
            return (static_cast<unsigned int>(m_usHighBits >> (4 * uCorner)) & 0xFu) << 16 | m_ausCorners[uCorner];
        }
        bool IsTriangle() const { return GetVertexIndex(3) == kuNoCorner; }
    };
    static constexpr unsigned int kuNoCorner = 0xFFFFFu;
    static constexpr int kiChunkVersion = 8;
    // Surface flag bits.
    static constexpr uint16_t kuDoubleSided = 1u;
    static constexpr uint16_t kuLeftOutOfCaches = 4u;
    // Levels of this base mission carry flag 0x2000 where they mean 0x2000 | 0x10.
    static constexpr unsigned int kuFlagFixMissionHash = 0xCB6D59DDu;
    // The game's base mission hash, asked once per load; unset, no level is
    // taken for that mission.
    static unsigned int (*s_pfnGetBaseMissionHash)();

    // Replaces the mesh with the chunk's (version 8 only). False, with the
    // mesh unchanged, for a damaged record: counts the chunk cannot hold, a
    // corner naming a vertex beyond the last, a tree naming a polygon beyond
    // the last.
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, int iVersion);
    static void Initialise() {}
    // Empties the mesh.
    static void Reset();
    static void Shutdown() { Reset(); }
    static Tolva_StaticBVH& GetPolyBVH();
    // Builds a tree over the loaded polygons (one polygon per leaf run, the
    // order kept) into rxTree; what the "PHEN" writer stores, and how tools
    // and tests give a mesh made in memory its tree.
    static void BuildPolyBVH(Tolva_StaticBVH& rxTree);

    static unsigned int s_uTotalNumberOfPolys;
    static std::vector<Poly> s_xPolys;
    static std::vector<uint8_t> s_xEdgeFlags;
    static unsigned int s_uTotalNumberOfVertices;
    static std::vector<float> s_xVertices; // x, y, z per vertex

    // A player start: position, 3 x 3 orientation (rows) and an extra word.
    struct StartPosition
    {
        float m_afPosition[3] = {0.0f, -0.2f, 0.0f};
        float m_afOrientation[9] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
        unsigned int m_uExtra = 0;
    };
    // The table holds at most this many entries (indices 0 to kuMaxStartPositions - 1).
    static constexpr unsigned int kuMaxStartPositions = 0x10000;
    std::vector<StartPosition> m_xStartPositions;
    // The name the environment was created under (empty for the default one).
    std::string m_xName;

    // Faces. A face index must be below 2 x the polygon count (GetFaceCount
    // bounds it; the second face of a triangle polygon does not exist).
    static unsigned int GetFaceCount() { return 2u * s_uTotalNumberOfPolys; }
    static bool FaceExists(unsigned int uFace);
    // Corner 0 to 2 of the face: x, y, z.
    static const float* GetFaceVertex(unsigned int uFace, unsigned int uCorner);
    static Tolva_AVector3 GetFaceCorner(unsigned int uFace, unsigned int uCorner);
    // The vertex indices of the face's corners 0 to 2 (20 bits each) into
    // puOut[0..2]: polygon corners 0, 1, 2 for an even face, 2, 3, 0 for an
    // odd one. What edge and contact code match cached edges against.
    static void GetVertexIndices(unsigned int uFace, unsigned int* puOut);
    // Surface flags OR the material's polygon flags.
    static uint16_t GetFaceFlags(unsigned int uFace);
    static float GetFaceMinY(unsigned int uFace);

    // Overlap tests (touching counts).
    static bool DoesFaceIntersectAABB(unsigned int uFace, const Tolva_Bounding_Box& xBox);
    static bool DoesFaceIntersectAABB(const Tolva_AVector3& a, const Tolva_AVector3& b, const Tolva_AVector3& c,
                                      const Tolva_Bounding_Box& xBox);
    // The face against the local box xLocalBox placed at xPosition with the
    // orientation (world = M local + position).
    static bool DoesFaceIntersectOBB(unsigned int uFace, const Tolva_Bounding_Box& xLocalBox,
                                     const Tolva_Vector_3& xPosition, const Tolva_Matrix_3x3& xOrientation);
    // The same with the shape's local box.
    static bool DoesFaceIntersectOBB(unsigned int uFace, const Tolva_Collision_Object& rxShape,
                                     const Tolva_Vector_3& xPosition, const Tolva_Matrix_3x3& xOrientation);
    static bool DoesEdgeIntersectAABB(const Tolva_AVector3& a, const Tolva_AVector3& b, const Tolva_Bounding_Box& xBox);

    // Adds every polygon whose tree leaf meets the cache's box.
    static void FillCache(Tolva_Physics_EnvironmentCache* pxCache);
    // The polygon's faces that meet the cache's box, and then (unless the
    // cache holds faces only) its flagged edges and corners, unless its flags
    // or material leave it out of that cache.
    static void AddPolyToCache(unsigned int uPoly, Tolva_Physics_EnvironmentCache* pxCache);

    // The nearest face the ray hits before the answer's distance; false when
    // none. Skips polygons whose flags share no bit with the include mask
    // (when it is not all ones) or share one with the exclude mask; a
    // single-sided polygon seen from behind is not hit (option bit 3 makes
    // every polygon double-sided). On a hit writes the distance, the unit
    // normal of the polygon's first face (facing the ray's start for a
    // double-sided polygon), the flags and the material hash as surface.
    // A ray with a non-finite origin or direction hits nothing.
    static bool FindPolyInLOS(const Tolva_LOS_InputData* pxQuery, Tolva_LOS_OutputData* pxAnswer);
    // Every face the ray passes through within the query's reach, by the
    // same rules, nearest first: at most uCapacity, the nearest kept (see
    // RegisterPenetrationHit); answers how many it wrote.
    static unsigned int FindALLPolysInLOSPenetration(const Tolva_LOS_InputData* pxQuery,
                                                     Tolva_LOS_PolyCrossing* pxOut, unsigned int uCapacity);
    // Inserts a crossing into the first ruCount entries of pxList (ascending
    // distance, capacity uCapacity), keeping the nearest: when full, a
    // crossing not nearer than the last is dropped, else the last makes way.
    // Equal distances keep the new one first.
    static void RegisterPenetrationHit(Tolva_LOS_PolyCrossing* pxList, unsigned int& ruCount, unsigned int uCapacity,
                                       float fDistance, unsigned int uFace);
    // The unit normal (p1 - p0) x (p2 - p0) of polygon polyRef / 2; the zero
    // vector for a degenerate polygon (and for one that does not exist).
    static void CalculateFaceNormal(unsigned int uPolyRef, Tolva_Vector_3& rxNormal);
    // The face normal, face flags and material hash of a polygon; zeros for
    // one that does not exist.
    static void GetPolySurface(unsigned int uPolyRef, Tolva_Vector_3& rxNormal, uint16_t& ruFaceFlags,
                               unsigned int& ruSurfaceID);
};

// The fast triangle-box overlap test of the contact code: box centre and half
// sizes, the triangle's corners (x, y, z each). Touching counts.
bool triBoxOverlap(const float afBoxCentre[3], const float afBoxHalfSize[3], const float aafTriVerts[3][3]);
// Whether the plane n.x + d = 0 meets the box of half sizes maxbox about the origin.
bool planeBoxOverlap(const float afNormal[3], const float afVert[3], const float afMaxBox[3]);
