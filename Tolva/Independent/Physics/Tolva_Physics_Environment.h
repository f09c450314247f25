#pragma once
// Tolva_Physics_Environment: the static environment collision mesh (its
// polygons, edge flags, vertices and polygon tree, loaded from the level's
// "PHEN" chunk) and an environment's start-position table. The queries over
// the mesh are still to be built here: the line-of-sight entry points find
// nothing yet.
//
// Threads: not locked; the thread that loads archives fills it (the "PHEN"
// chunk), and it is read once the level has loaded.

#include <cstdint>
#include <string>
#include <vector>

class Tolva_Chunk_Stream;
class Tolva_LOS_InputData;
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

    // Replaces the mesh with the chunk's (version 8 only). False, with the
    // mesh unchanged, for a damaged record: counts the chunk cannot hold, a
    // corner naming a vertex beyond the last, a tree naming a polygon beyond
    // the last.
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, int iVersion);
    // Empties the mesh.
    static void Reset();
    static void Shutdown() { Reset(); }
    static Tolva_StaticBVH& GetPolyBVH();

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

    // The nearest polygon the ray hits within the answer's distance; false
    // when none (always, with no polygons loaded).
    static bool FindPolyInLOS(const Tolva_LOS_InputData* pxQuery, Tolva_LOS_OutputData* pxAnswer);
    // Every polygon the ray crosses, nearest first; answers how many it wrote.
    static unsigned int FindALLPolysInLOSPenetration(const Tolva_LOS_InputData* pxQuery,
                                                     Tolva_LOS_PolyCrossing* pxOut, unsigned int uCapacity);
    // The unit normal (p1 - p0) x (p2 - p0) of polygon polyRef / 2; the zero
    // vector for a degenerate polygon (and with no polygons loaded).
    static void CalculateFaceNormal(unsigned int uPolyRef, Tolva_Vector_3& rxNormal);
    // The face normal, face flags and surface number of a polygon.
    static void GetPolySurface(unsigned int uPolyRef, Tolva_Vector_3& rxNormal, uint16_t& ruFaceFlags,
                               unsigned int& ruSurfaceID);
};
