/*
 * Keeps singly linked lists of the faces, edges and vertices near a box, so that callers can walk
 * those instead of the whole mesh. Both Update methods return early while the asked box lies
 * inside the held region; otherwise they work out a new region and pass it to Refill. Refill moves
 * the live nodes to free lists, lets the environment push its features back through the Add
 * methods, then returns the leftovers to the pools. The pools are shared by all caches, while the
 * lists and the region belong to one cache.
 */
#include "Tolva/Independent/Physics/Tolva_Physics_EnvironmentCache.h"

#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"
#include "Tolva/Independent/Physics/Tolva_Physics_NodePool.h"

#include <cmath>

namespace Tolva_Physics_EnvironmentCache_Local
{
namespace
{
constexpr unsigned int kuNodesPerBlock = 32;

// Pops the cache's own free list first and goes to the shared pool only when that list is empty. A
// popped node still holds its old fields, so the Add methods overwrite the whole node before
// linking it.
template <class Node>
Node* TakeNode(Node*& rpxFree, Tolva_Physics_NodePool& rxPool)
{
    if (rpxFree)
    {
        Node* pxNode = rpxFree;
        rpxFree = pxNode->m_pxNext;
        return pxNode;
    }
    return static_cast<Node*>(rxPool.Allocate());
}

template <class Node>
void ReturnList(Node*& rpxList)
{
    while (rpxList)
    {
        // The link is read before Destroy, because the node belongs to the pool afterwards and may
        // be handed out again.
        Node* pxNext = rpxList->m_pxNext;
        Node::Destroy(rpxList);
        rpxList = pxNext;
    }
}

// Appends the live list to the front of the free list.
template <class Node>
void MoveToFree(Node*& rpxLive, Node*& rpxFree)
{
    // Nodes move one at a time, so their order is reversed: live A, B, C in front of free X ends
    // as C, B, A, X. Order does not matter for spare nodes.
    while (rpxLive)
    {
        Node* pxNext = rpxLive->m_pxNext;
        rpxLive->m_pxNext = rpxFree;
        rpxFree = rpxLive;
        rpxLive = pxNext;
    }
}

// A region the cache may hold: finite and at most the limit across.
bool IsFillable(const Tolva_Bounding_Box& xBox)
{
    const float afMin[3] = {xBox.minX, xBox.minY, xBox.minZ}, afMax[3] = {xBox.maxX, xBox.maxY, xBox.maxZ};
    for (int a = 0; a < 3; ++a)
    {
        // The limit test alone would not catch every infinity: a minimum of plus infinity with a
        // maximum of 0 gives an extent of minus infinity, which is below the limit.
        if (!std::isfinite(afMin[a]) || !std::isfinite(afMax[a]))
            return false;
        // NaN extents fail this comparison too.
        if (!(afMax[a] - afMin[a] <= Tolva_Physics_EnvironmentCache::kfMaxExtent))
            return false;
    }
    return true;
}
} // namespace
} // namespace Tolva_Physics_EnvironmentCache_Local

Tolva_Physics_NodePool& Tolva_Physics_EnvironmentCache::GetFacePool()
{
    // Built on the first call, so a cache can use the pool whatever the order in which other
    // static objects are set up.
    static Tolva_Physics_NodePool ls_xPool(Tolva_Physics_EnvironmentCache_Local::kuNodesPerBlock,
                                           sizeof(Tolva_Physics_EnvironmentCache_Face));
    return ls_xPool;
}

Tolva_Physics_NodePool& Tolva_Physics_EnvironmentCache::GetEdgePool()
{
    static Tolva_Physics_NodePool ls_xPool(Tolva_Physics_EnvironmentCache_Local::kuNodesPerBlock,
                                           sizeof(Tolva_Physics_EnvironmentCache_Edge));
    return ls_xPool;
}

Tolva_Physics_NodePool& Tolva_Physics_EnvironmentCache::GetVertexPool()
{
    static Tolva_Physics_NodePool ls_xPool(Tolva_Physics_EnvironmentCache_Local::kuNodesPerBlock,
                                           sizeof(Tolva_Physics_EnvironmentCache_Vertex));
    return ls_xPool;
}

Tolva_Physics_EnvironmentCache_Face* Tolva_Physics_EnvironmentCache_Face::Create()
{
    // The pool's memory is only cast to the node type; no constructor runs here, so the fields are
    // the caller's to fill.
    return static_cast<Tolva_Physics_EnvironmentCache_Face*>(Tolva_Physics_EnvironmentCache::GetFacePool().Allocate());
}
void Tolva_Physics_EnvironmentCache_Face::Destroy(Tolva_Physics_EnvironmentCache_Face* pxNode)
{
    Tolva_Physics_EnvironmentCache::GetFacePool().Deallocate(pxNode);
}
Tolva_Physics_EnvironmentCache_Edge* Tolva_Physics_EnvironmentCache_Edge::Create()
{
    return static_cast<Tolva_Physics_EnvironmentCache_Edge*>(Tolva_Physics_EnvironmentCache::GetEdgePool().Allocate());
}
void Tolva_Physics_EnvironmentCache_Edge::Destroy(Tolva_Physics_EnvironmentCache_Edge* pxNode)
{
    Tolva_Physics_EnvironmentCache::GetEdgePool().Deallocate(pxNode);
}
Tolva_Physics_EnvironmentCache_Vertex* Tolva_Physics_EnvironmentCache_Vertex::Create()
{
    return static_cast<Tolva_Physics_EnvironmentCache_Vertex*>(Tolva_Physics_EnvironmentCache::GetVertexPool().Allocate());
}
void Tolva_Physics_EnvironmentCache_Vertex::Destroy(Tolva_Physics_EnvironmentCache_Vertex* pxNode)
{
    Tolva_Physics_EnvironmentCache::GetVertexPool().Deallocate(pxNode);
}

Tolva_Physics_EnvironmentCache::~Tolva_Physics_EnvironmentCache()
{
    DeallocateCache();
    DeallocateFreeLists();
}

void Tolva_Physics_EnvironmentCache::Update(const Tolva_Bounding_Box& xBox, float fMargin)
{
    if (m_xBox.Contains(xBox))
        return;
    if (!Tolva_Physics_EnvironmentCache_Local::IsFillable(xBox))
        return;
    Tolva_Bounding_Box xRegion = xBox;
    // A zero, negative or NaN margin fails this test and leaves the box as given.
    if (fMargin > 0.0f)
        xRegion.Grow(fMargin);
    Refill(xRegion);
}

void Tolva_Physics_EnvironmentCache::Update(const Tolva_Bounding_Box& xBox, float fTime, const Tolva_AVector3& xMotion)
{
    if (m_xBox.Contains(xBox))
        return;
    // A NaN time would fail the comparison below and pass as the full 0.5 scale, and a NaN motion
    // would fail both sign tests and silently stretch nothing, so both are refused first.
    if (!std::isfinite(fTime) || !std::isfinite(xMotion.x) || !std::isfinite(xMotion.y) || !std::isfinite(xMotion.z))
        return;
    Tolva_Bounding_Box xRegion = xBox;
    xRegion.Grow(0.1f);
    // The scale reaches its cap at a time of 0.05. With a time of 0.02 it is 0.2, so a motion of
    // -3 on x lowers minX by 0.6 and leaves maxX alone.
    const float fScale = fTime * 10.0f < 0.5f ? fTime * 10.0f : 0.5f;
    float* apfMin[3] = {&xRegion.minX, &xRegion.minY, &xRegion.minZ};
    float* apfMax[3] = {&xRegion.maxX, &xRegion.maxY, &xRegion.maxZ};
    for (int a = 0; a < 3; ++a)
    {
        // The stretch carries the sign of the motion, so adding it to the minimum for a negative
        // motion moves that side outwards.
        const float fStretch = fScale * xMotion[a];
        if (xMotion[a] > 0.0f)
            *apfMax[a] += fStretch;
        else if (xMotion[a] < 0.0f)
            *apfMin[a] += fStretch;
    }
    // The stretched region obeys the same limit as the plain one.
    if (!Tolva_Physics_EnvironmentCache_Local::IsFillable(xRegion))
        return;
    Refill(xRegion);
}

void Tolva_Physics_EnvironmentCache::Refill(const Tolva_Bounding_Box& xRegion)
{
    // The region is set before the fill because AddEdgeToCache tests edges against m_xBox.
    // Recycling also comes first, so that the fill can reuse the old nodes instead of taking new
    // ones from the pools.
    m_xBox = xRegion;
    RecycleCache();
    Tolva_Physics_Environment::FillCache(this);
    DeallocateFreeLists();
}

void Tolva_Physics_EnvironmentCache::Reset()
{
    Flush();
    m_uMaterialFilter = 0;
    m_uFlagsToIgnore = kuDefaultFlagsToIgnore;
    m_uFlags = static_cast<uint8_t>(m_uFlags & ~1u);
}

void Tolva_Physics_EnvironmentCache::Flush()
{
    DeallocateCache();
    DeallocateFreeLists();
    // Without this, an Update whose box lay inside the old region would return early and leave the
    // lists empty.
    m_xBox.SetEmpty();
}

void Tolva_Physics_EnvironmentCache::DeallocateCache()
{
    using namespace Tolva_Physics_EnvironmentCache_Local;
    // Only the lists are emptied; m_xBox still names the old region. Flush is the call that clears
    // both.
    ReturnList(m_pxFaces);
    ReturnList(m_pxEdges);
    ReturnList(m_pxVertices);
}

void Tolva_Physics_EnvironmentCache::RecycleCache()
{
    using namespace Tolva_Physics_EnvironmentCache_Local;
    MoveToFree(m_pxFaces, m_pxFreeFaces);
    MoveToFree(m_pxEdges, m_pxFreeEdges);
    MoveToFree(m_pxVertices, m_pxFreeVertices);
}

void Tolva_Physics_EnvironmentCache::DeallocateFreeLists()
{
    using namespace Tolva_Physics_EnvironmentCache_Local;
    ReturnList(m_pxFreeFaces);
    ReturnList(m_pxFreeEdges);
    ReturnList(m_pxFreeVertices);
}

void Tolva_Physics_EnvironmentCache::AddFaceToCache(unsigned int uFace, float fMinY)
{
    // Faces are not searched for duplicates, unlike edges and vertices, so the caller must offer
    // each face once per fill.
    Tolva_Physics_EnvironmentCache_Face* pxNode = Tolva_Physics_EnvironmentCache_Local::TakeNode(m_pxFreeFaces, GetFacePool());
    if (!pxNode)
        return;
    *pxNode = {uFace, fMinY, m_pxFaces};
    m_pxFaces = pxNode;
}

void Tolva_Physics_EnvironmentCache::AddEdgeToCache(unsigned int uVertexA, unsigned int uVertexB)
{
    // The indices are checked before they are used to address the vertex array, three floats to a
    // vertex.
    if (uVertexA >= Tolva_Physics_Environment::s_uTotalNumberOfVertices ||
        uVertexB >= Tolva_Physics_Environment::s_uTotalNumberOfVertices)
        return;
    const float* pfA = &Tolva_Physics_Environment::s_xVertices[static_cast<size_t>(uVertexA) * 3];
    const float* pfB = &Tolva_Physics_Environment::s_xVertices[static_cast<size_t>(uVertexB) * 3];
    if (!Tolva_Physics_Environment::DoesEdgeIntersectAABB(Tolva_AVector3(pfA[0], pfA[1], pfA[2]),
                                                         Tolva_AVector3(pfB[0], pfB[1], pfB[2]), m_xBox))
        return;
    // Neighbouring polygons can offer the same edge in opposite directions: after (5, 9) is
    // listed, (9, 5) is dropped. The search walks the whole list, so its cost grows with the edges
    // held.
    for (const Tolva_Physics_EnvironmentCache_Edge* p = m_pxEdges; p; p = p->m_pxNext)
        if ((p->m_auVertex[0] == uVertexA && p->m_auVertex[1] == uVertexB) ||
            (p->m_auVertex[0] == uVertexB && p->m_auVertex[1] == uVertexA))
            return;
    Tolva_Physics_EnvironmentCache_Edge* pxNode = Tolva_Physics_EnvironmentCache_Local::TakeNode(m_pxFreeEdges, GetEdgePool());
    if (!pxNode)
        return;
    *pxNode = {{uVertexA, uVertexB}, m_pxEdges};
    m_pxEdges = pxNode;
}

void Tolva_Physics_EnvironmentCache::AddVertexToCache(unsigned int uVertex)
{
    // A corner shared by several polygons is offered more than once, and this search keeps a
    // single node for it.
    for (const Tolva_Physics_EnvironmentCache_Vertex* p = m_pxVertices; p; p = p->m_pxNext)
        if (p->m_uVertex == uVertex)
            return;
    Tolva_Physics_EnvironmentCache_Vertex* pxNode =
        Tolva_Physics_EnvironmentCache_Local::TakeNode(m_pxFreeVertices, GetVertexPool());
    if (!pxNode)
        return;
    *pxNode = {uVertex, m_pxVertices};
    m_pxVertices = pxNode;
}
