#pragma once
// Tolva_StaticBVH: the box tree for geometry that never moves. Four-wide
// nodes (Tolva_QuadAABB, 128 bytes) in one 128-byte-aligned array, node 0 the
// root. Items are referred to by index; a leaf slot names a run of
// consecutive items, so owners usually reorder their items to match the tree
// (Tolva_StaticBVH_Creator builds it and hands out the order).
//
//   struct PolyRayTest {               // the functor of TestRay
//       Tolva_Ray xRay;                // the ray (origin, direction)
//       float fHitDistance;            // nearest hit so far; prunes the walk
//       void TestItem(unsigned int uItem);   // lowers fHitDistance on a hit
//   };
//   PolyRayTest xTest{Tolva_Ray(origin, direction), reach};
//   xTest.xRay ...; xTree.TestRay(xTest);
//
// Every child reference in a tree points to a later node, so a walk always
// ends; trees read from data that break this, or that nest deeper than the
// walks' fixed stacks allow, are refused when read. A walk that still meets
// such a tree (built by hand) stops and answers false.
//
// Chunk record: version (1 or 2), node count, for version 2 the first-leaf
// node index, then the nodes. Version 1 trees are implicit: their child slots
// read as 0 and node i's children are nodes 4i + 1 to 4i + 4
// (FixUpImplicitChildren fills them in).
//
// Threads: built or read on one thread (the loader's during loads); the ray
// and box walks only read, so several threads may walk a finished tree; the
// culling walk writes the nodes' stamps, so one thread at a time; leaf tests
// (TestLeafVisibility) of distinct slots may run on several threads, once no
// culling walk runs.

#include "Tolva/Independent/Core/Maths/Tolva_QuadAABB.h"

class Tolva_Chunk_Stream;
struct Tolva_CameraData;

class Tolva_StaticBVH
{
public:
    // Entries of the walks' fixed stacks; each level of a walk keeps up to
    // three siblings waiting, so trees are limited to kuMaxDepth levels.
    static constexpr unsigned int kuStackSize = 128;
    static constexpr unsigned int kuMaxDepth = 40;
    // Item and node indices share a slot word with the 8-bit run count.
    static constexpr unsigned int kuMaxIndex = 0x00FFFFFFu;

    Tolva_StaticBVH() = default;
    Tolva_StaticBVH(const Tolva_StaticBVH& other);
    Tolva_StaticBVH& operator=(const Tolva_StaticBVH& other);
    ~Tolva_StaticBVH() { Reset(); }

    void Reset();
    bool IsEmpty() const { return m_uNodeCount == 0; }
    unsigned int GetNodeCount() const { return m_uNodeCount; }
    unsigned int GetFirstLeafNode() const { return m_uFirstLeafNode; }
    Tolva_QuadAABB& GetNode(unsigned int uIndex) { return m_pxNodes[uIndex]; }
    const Tolva_QuadAABB& GetNode(unsigned int uIndex) const { return m_pxNodes[uIndex]; }

    // False (console line, tree left empty) for a version other than 1 or 2,
    // a record cut short, a node count the remaining bytes cannot hold, a
    // child reference that is not to a later node within the tree, a tree
    // deeper than kuMaxDepth, or node memory that cannot be had (the node
    // bytes are then skipped). Zero nodes read as an empty tree.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    // Implicit layout: every slot j of node i with a zero low byte becomes
    // child 4i + j + 1 when that node exists, else empty.
    void FixUpImplicitChildren();
    // One past the highest item any leaf run names: owners check it against
    // their item count before walking.
    unsigned int GetItemEnd() const;

    // Culling walk for the instance renderer: writes the slot number
    // (4 x node + slot) of every leaf run inside the camera's five planes
    // and not occluded into puOut, which holds every leaf slot of the tree,
    // and answers how many it wrote. A child slot whose stamp is below
    // uFrame is tested with the occlusion system; a visible one is not
    // tested again for 15 to 25 frames (randomised so tests spread).
    unsigned int TestVisibility_FillArray(unsigned int* puOut, unsigned int uFrame,
                                          const Tolva_CameraData& rxCamera);
    // The walk behind the culling walks: pfnVisit(pContext, node, slot) for
    // every leaf run inside the camera's five planes and not occluded. Inner
    // slots are occlusion-tested under the stamp rule above, leaf runs too
    // with bTestLeaves (precisely). False when the walk met a malformed tree
    // or would pass its fixed stack, and stopped there.
    using LeafVisitor = void (*)(void* pContext, unsigned int uNode, unsigned int uSlot);
    bool TestVisibility(unsigned int uFrame, const Tolva_CameraData& rxCamera, bool bTestLeaves,
                        LeafVisitor pfnVisit, void* pContext);
    // The first item of a leaf slot, or 0xFFFFFFFF when it is occluded (the
    // same stamp rule). A slot number outside the tree answers 0xFFFFFFFF.
    unsigned int TestLeafVisibility(unsigned int uSlot, unsigned int uFrame);

    // Takes an array of nodes (from Tolva_StaticBVH_Creator); the tree owns
    // and frees it. pxNodes must come from AllocateNodes.
    void Adopt(Tolva_QuadAABB* pxNodes, unsigned int uCount, unsigned int uFirstLeafNode);
    // 128-byte-aligned room for uCount nodes, or null.
    static Tolva_QuadAABB* AllocateNodes(unsigned int uCount);
    static void FreeNodes(Tolva_QuadAABB* pxNodes);

    // Calls rxFunctor.TestItem(item) for every item of every leaf run whose
    // box the ray meets before rxFunctor.fHitDistance (read afresh after each
    // item, so hits prune the rest of the walk). Nearer children are walked
    // first. False when the walk met a malformed tree and stopped.
    template <class Functor>
    bool TestRay(Functor& rxFunctor) const;
    // Calls rxFunctor(item) for every item of every leaf run whose box
    // overlaps xBox. False as for TestRay.
    template <class Functor>
    bool TestAABB(const Tolva_Bounding_Box& xBox, Functor&& rxFunctor) const;
    // The same walk, calling rxFunctor(first item, count, leaf box) once per
    // leaf run instead of once per item.
    template <class Functor>
    bool TestAABB_ReportLeafAABB(const Tolva_Bounding_Box& xBox, Functor&& rxFunctor) const;

private:
    template <class Leaf>
    bool WalkAABB(const Tolva_Bounding_Box& xBox, Leaf&& rxLeaf) const;
    bool CheckChildren() const;
    template <class Visit>
    static void ForEachItemOfRun(uint32_t uWord, Visit&& rxVisit)
    {
        const unsigned int uFirst = Tolva_QuadAABB::GetIndex(uWord);
        const unsigned int uEnd = uFirst + Tolva_QuadAABB::GetRunCount(uWord);
        for (unsigned int uItem = uFirst; uItem < uEnd; ++uItem)
            rxVisit(uItem);
    }

    Tolva_QuadAABB* m_pxNodes = nullptr;
    unsigned int m_uNodeCount = 0;
    unsigned int m_uFirstLeafNode = 0;
};

template <class Functor>
bool Tolva_StaticBVH::TestRay(Functor& rxFunctor) const
{
    if (m_uNodeCount == 0)
        return true;
    const Tolva_Ray& xRay = rxFunctor.xRay;
    struct Entry
    {
        unsigned int uNode;
        float fNear;
    };
    Entry axStack[kuStackSize];
    unsigned int uDepth = 0;
    axStack[uDepth++] = {0u, 0.0f};
    while (uDepth)
    {
        const Entry xEntry = axStack[--uDepth];
        if (xEntry.fNear > rxFunctor.fHitDistance)
            continue;
        const Tolva_QuadAABB& xNode = m_pxNodes[xEntry.uNode];
        float afNear[4];
        unsigned int uMask = xNode.TestRay(xRay, rxFunctor.fHitDistance, afNear);
        Entry axChildren[4];
        unsigned int uChildren = 0;
        for (unsigned int j = 0; uMask; ++j, uMask >>= 1)
        {
            if (!(uMask & 1u))
                continue;
            const uint32_t uWord = xNode.auSlot[j];
            if (Tolva_QuadAABB::IsLeafRun(uWord))
                ForEachItemOfRun(uWord, [&](unsigned int uItem) { rxFunctor.TestItem(uItem); });
            else if (uWord)
            {
                const unsigned int uChild = Tolva_QuadAABB::GetIndex(uWord);
                if (uChild <= xEntry.uNode || uChild >= m_uNodeCount)
                    return false;
                // Insertion by distance, farthest first, so the nearest is popped first.
                unsigned int k = uChildren++;
                while (k > 0 && axChildren[k - 1].fNear < afNear[j])
                {
                    axChildren[k] = axChildren[k - 1];
                    --k;
                }
                axChildren[k] = {uChild, afNear[j]};
            }
        }
        if (uDepth + uChildren > kuStackSize)
            return false;
        for (unsigned int k = 0; k < uChildren; ++k)
            axStack[uDepth++] = axChildren[k];
    }
    return true;
}

template <class Leaf>
bool Tolva_StaticBVH::WalkAABB(const Tolva_Bounding_Box& xBox, Leaf&& rxLeaf) const
{
    if (m_uNodeCount == 0)
        return true;
    unsigned int auStack[kuStackSize];
    unsigned int uDepth = 0;
    auStack[uDepth++] = 0;
    while (uDepth)
    {
        const unsigned int uNode = auStack[--uDepth];
        const Tolva_QuadAABB& xNode = m_pxNodes[uNode];
        unsigned int uMask = xNode.TestAABB(xBox);
        for (unsigned int j = 0; uMask; ++j, uMask >>= 1)
        {
            if (!(uMask & 1u))
                continue;
            const uint32_t uWord = xNode.auSlot[j];
            if (Tolva_QuadAABB::IsLeafRun(uWord))
                rxLeaf(xNode, j, uWord);
            else if (uWord)
            {
                const unsigned int uChild = Tolva_QuadAABB::GetIndex(uWord);
                if (uChild <= uNode || uChild >= m_uNodeCount || uDepth == kuStackSize)
                    return false;
                auStack[uDepth++] = uChild;
            }
        }
    }
    return true;
}

template <class Functor>
bool Tolva_StaticBVH::TestAABB(const Tolva_Bounding_Box& xBox, Functor&& rxFunctor) const
{
    return WalkAABB(xBox, [&](const Tolva_QuadAABB&, unsigned int, uint32_t uWord) { ForEachItemOfRun(uWord, rxFunctor); });
}

template <class Functor>
bool Tolva_StaticBVH::TestAABB_ReportLeafAABB(const Tolva_Bounding_Box& xBox, Functor&& rxFunctor) const
{
    return WalkAABB(xBox, [&](const Tolva_QuadAABB& xNode, unsigned int j, uint32_t uWord) {
        const Tolva_Bounding_Box xLeaf(xNode.aafBounds[0][j], xNode.aafBounds[3][j], xNode.aafBounds[1][j],
                                       xNode.aafBounds[4][j], xNode.aafBounds[2][j], xNode.aafBounds[5][j]);
        rxFunctor(Tolva_QuadAABB::GetIndex(uWord), Tolva_QuadAABB::GetRunCount(uWord), xLeaf);
    });
}
