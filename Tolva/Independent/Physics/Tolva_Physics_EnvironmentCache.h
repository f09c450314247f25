#pragma once
// Tolva_Physics_EnvironmentCache: a copy of the static environment around a
// box (the faces that meet it, and the flagged edges and corners of their
// polygons), which a body, a query or a placement test then walks instead of
// the whole mesh. Every rigid body owns one; queries make their own.
//
//   Tolva_Physics_EnvironmentCache xCache;
//   xCache.Update(bodyBox, 0.5f);               // refills only when the box leaves the cached one
//   for (auto* p = xCache.GetFirstFace(); p; p = p->m_pxNext) ...p->m_uFace, p->m_fMinY...
//
// Update refills only when the box leaves the cached region; the region is
// then the box grown by a margin (or, for a moving body, stretched along its
// motion), so a moving body refills only every few frames. A region more
// than kfMaxExtent units across on an axis, or not finite (a NaN motion or
// time too), is refused and the cache keeps what it held.
//
// Filters: polygons whose flags share a bit with the flags to ignore (4 by
// default) or whose material differs from a non-zero material filter are left
// out; a faces-only cache holds no edges or corners. Changing a filter does
// not refill: Flush first.
//
// Nodes come from three locked pools shared by every cache, growing in blocks
// of 32, so caches may be filled on several threads at once; an exhausted
// pool leaves the node out.
//
// Threads: one thread at a time per cache (its owner); any number of caches
// on different threads while the environment is not being loaded.

#include "Tolva/Independent/Core/Tolva_Bounds.h"

#include <cstdint>

class Tolva_Physics_NodePool;

struct Tolva_Physics_EnvironmentCache_Face
{
    unsigned int m_uFace;
    float m_fMinY;
    Tolva_Physics_EnvironmentCache_Face* m_pxNext;
    // A node from the pool, or null when it is exhausted.
    static Tolva_Physics_EnvironmentCache_Face* Create();
    static void Destroy(Tolva_Physics_EnvironmentCache_Face* pxNode);
};

struct Tolva_Physics_EnvironmentCache_Edge
{
    unsigned int m_auVertex[2];
    Tolva_Physics_EnvironmentCache_Edge* m_pxNext;
    static Tolva_Physics_EnvironmentCache_Edge* Create();
    static void Destroy(Tolva_Physics_EnvironmentCache_Edge* pxNode);
};

struct Tolva_Physics_EnvironmentCache_Vertex
{
    unsigned int m_uVertex;
    Tolva_Physics_EnvironmentCache_Vertex* m_pxNext;
    static Tolva_Physics_EnvironmentCache_Vertex* Create();
    static void Destroy(Tolva_Physics_EnvironmentCache_Vertex* pxNode);
};

class Tolva_Physics_EnvironmentCache
{
public:
    static constexpr float kfMaxExtent = 257.0f;
    static constexpr uint16_t kuDefaultFlagsToIgnore = 4u;

    Tolva_Physics_EnvironmentCache() = default;
    ~Tolva_Physics_EnvironmentCache();
    Tolva_Physics_EnvironmentCache(const Tolva_Physics_EnvironmentCache&) = delete;
    Tolva_Physics_EnvironmentCache& operator=(const Tolva_Physics_EnvironmentCache&) = delete;

    // Holds xBox afterwards: nothing when it lies inside the cached region;
    // else, unless refused (see above), the region becomes xBox grown by
    // fMargin (when positive) and the cache is refilled.
    void Update(const Tolva_Bounding_Box& xBox, float fMargin);
    // The same for a body moving by xMotion over fTime: the region becomes
    // xBox grown by 0.1 and stretched per axis by min(10 fTime, 0.5) x the
    // motion on the side it points to.
    void Update(const Tolva_Bounding_Box& xBox, float fTime, const Tolva_AVector3& xMotion);
    // Empties the cache and restores the filters (no material, ignore 4, faces
    // and features).
    void Reset();
    // Empties the cache; the filters stay, so the next Update refills.
    void Flush();
    // Returns the live nodes to their pools.
    void DeallocateCache();
    // Keeps the live nodes for reuse by the next fill.
    void RecycleCache();
    // Returns the nodes kept for reuse to their pools.
    void DeallocateFreeLists();

    // Pushes a face (a kept node first; nothing when the pool is exhausted).
    void AddFaceToCache(unsigned int uFace, float fMinY);
    // Pushes the edge between two vertices when it meets the cached region and
    // is not listed yet in either direction.
    void AddEdgeToCache(unsigned int uVertexA, unsigned int uVertexB);
    // Pushes the vertex unless listed.
    void AddVertexToCache(unsigned int uVertex);

    const Tolva_Bounding_Box& GetBox() const { return m_xBox; }
    const Tolva_Physics_EnvironmentCache_Face* GetFirstFace() const { return m_pxFaces; }
    const Tolva_Physics_EnvironmentCache_Edge* GetFirstEdge() const { return m_pxEdges; }
    const Tolva_Physics_EnvironmentCache_Vertex* GetFirstVertex() const { return m_pxVertices; }
    unsigned int GetMaterialFilter() const { return m_uMaterialFilter; }
    void SetMaterialFilter(unsigned int uMaterialHash) { m_uMaterialFilter = uMaterialHash; }
    uint16_t GetFlagsToIgnore() const { return m_uFlagsToIgnore; }
    void SetFlagsToIgnore(uint16_t uFlags) { m_uFlagsToIgnore = uFlags; }
    bool IsFacesOnly() const { return (m_uFlags & 1u) != 0; }
    void SetFacesOnly(bool bFacesOnly) { m_uFlags = static_cast<uint8_t>(bFacesOnly ? (m_uFlags | 1u) : (m_uFlags & ~1u)); }

    // The three node pools (faces, edges, vertices).
    static Tolva_Physics_NodePool& GetFacePool();
    static Tolva_Physics_NodePool& GetEdgePool();
    static Tolva_Physics_NodePool& GetVertexPool();

private:
    void Refill(const Tolva_Bounding_Box& xRegion);

    Tolva_Bounding_Box m_xBox;
    Tolva_Physics_EnvironmentCache_Face* m_pxFaces = nullptr;
    Tolva_Physics_EnvironmentCache_Edge* m_pxEdges = nullptr;
    Tolva_Physics_EnvironmentCache_Vertex* m_pxVertices = nullptr;
    Tolva_Physics_EnvironmentCache_Face* m_pxFreeFaces = nullptr;
    Tolva_Physics_EnvironmentCache_Edge* m_pxFreeEdges = nullptr;
    Tolva_Physics_EnvironmentCache_Vertex* m_pxFreeVertices = nullptr;
    unsigned int m_uMaterialFilter = 0;
    uint16_t m_uFlagsToIgnore = kuDefaultFlagsToIgnore;
    uint8_t m_uFlags = 0;
};
