#pragma once
// Tolva_LBAABB_Tree: a compact binary box tree stored in level data. For L
// items there are n = L - 1 inner nodes in heap order (node k's children are
// 2k + 1 and 2k + 2; a child index below n is an inner node, any other is
// leaf number index - n, which the owner's item array maps to an item). The
// root box is stored whole; every inner node stores its two children's boxes
// as six signed bytes relative to its own decoded box (bytes 0-2 the left
// child's x, y, z codes, 3-5 the right child's), two nodes to a 12-byte
// double node. A code q against a parent extent e on one axis:
//   q >= 0: child minimum = parent minimum + q e / 127, maximum = parent's;
//   q <  0: child maximum = parent maximum + q e / 127, minimum = parent's.
//
// Chunk record: n (32-bit), the root box (min x, max x, min y, max y, min z,
// max z; written with a caller's offset added to both bounds of each axis),
// then (n + 1) / 2 double nodes of 12 bytes. The item array is the owner's.
//
//   Tolva_LBAABB_Tree xTree;
//   if (!xTree.ReadTreeAndNodesFromChunkStream(rxStream)) ...refused...;
//   xTree.TestAABB(xQuery, [&](unsigned int uLeaf) { Visit(auItems[uLeaf]); });
//
// Threads: filled by the thread that loads archives; the queries only read,
// so any thread may ask a tree that is no longer being filled.

#include "Tolva/Independent/Core/Tolva_Bounds.h"

#include <cstdint>

class Tolva_Chunk_Stream;

struct Tolva_LBAABB_Tree_Double_Node
{
    signed char acCodes[12];

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
};
static_assert(sizeof(Tolva_LBAABB_Tree_Double_Node) == 12);

class Tolva_LBAABB_Tree
{
public:
    // Heap depth of a 32-bit node count, with room to spare.
    static constexpr unsigned int kuStackSize = 64;
    // Largest inner-node count a record may give (16M items).
    static constexpr unsigned int kuMaxInnerNodes = 1u << 24;

    Tolva_LBAABB_Tree() = default;
    Tolva_LBAABB_Tree(const Tolva_LBAABB_Tree&) = delete;
    Tolva_LBAABB_Tree& operator=(const Tolva_LBAABB_Tree&) = delete;
    ~Tolva_LBAABB_Tree() { Reset(); }

    void Reset();
    unsigned int GetInnerNodeCount() const { return m_uInnerNodes; }
    unsigned int GetLeafCount() const { return m_uInnerNodes + 1; }
    const Tolva_Bounding_Box& GetRootBox() const { return m_xRootBox; }
    unsigned int GetDoubleNodeCount() const { return (m_uInnerNodes + 1) / 2; }
    const signed char* GetCodes(unsigned int uInnerNode) const
    {
        return m_pxNodes[uInnerNode >> 1].acCodes + (uInnerNode & 1u) * 6;
    }
    signed char* GetCodes(unsigned int uInnerNode) { return m_pxNodes[uInnerNode >> 1].acCodes + (uInnerNode & 1u) * 6; }

    // The box three codes give against a decoded parent box.
    static Tolva_Bounding_Box DecodeChild(const Tolva_Bounding_Box& xParent, const signed char* pcCodes);
    // Inner node k's two child boxes, given its decoded box.
    void GetChildBoxes(unsigned int uInnerNode, const Tolva_Bounding_Box& xBox, Tolva_Bounding_Box& rxLeft,
                       Tolva_Bounding_Box& rxRight) const;

    // Each read answers false (console line, tree left empty) for a record
    // cut short or a node count the remaining bytes cannot hold.
    bool ReadHeaderFromChunkStream(Tolva_Chunk_Stream& rxStream);
    bool ReadNodesFromChunkStream(Tolva_Chunk_Stream& rxStream);
    bool ReadTreeAndNodesFromChunkStream(Tolva_Chunk_Stream& rxStream);
    void WriteHeaderToChunkStream(Tolva_Chunk_Stream& rxStream, const Tolva_Vector_3& offset) const;
    void WriteNodesToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    void WriteTreeAndNodesToChunkStream(Tolva_Chunk_Stream& rxStream, const Tolva_Vector_3& offset) const;

    // For building: a tree of uInnerNodes nodes, codes zero. False without memory.
    bool Allocate(unsigned int uInnerNodes, const Tolva_Bounding_Box& xRootBox);

    // Calls rxFunctor(leaf number) for every leaf whose decoded box overlaps
    // xBox (touching counts). A tree of one item has only its root box.
    template <class Functor>
    void TestAABB(const Tolva_Bounding_Box& xBox, Functor&& rxFunctor) const;

private:
    unsigned int m_uInnerNodes = 0;
    Tolva_Bounding_Box m_xRootBox;
    Tolva_LBAABB_Tree_Double_Node* m_pxNodes = nullptr;
    bool m_bHasRoot = false;
};

template <class Functor>
void Tolva_LBAABB_Tree::TestAABB(const Tolva_Bounding_Box& xBox, Functor&& rxFunctor) const
{
    if (!m_bHasRoot || !m_xRootBox.Intersects(xBox))
        return;
    if (m_uInnerNodes == 0)
    {
        rxFunctor(0u);
        return;
    }
    struct Entry
    {
        unsigned int uNode;
        Tolva_Bounding_Box xBox;
    };
    Entry axStack[kuStackSize];
    unsigned int uDepth = 0;
    axStack[uDepth++] = {0u, m_xRootBox};
    while (uDepth)
    {
        const Entry xEntry = axStack[--uDepth];
        Tolva_Bounding_Box axChild[2];
        GetChildBoxes(xEntry.uNode, xEntry.xBox, axChild[0], axChild[1]);
        for (unsigned int i = 0; i < 2; ++i)
        {
            if (!axChild[i].Intersects(xBox))
                continue;
            const uint64_t uChild = 2ull * xEntry.uNode + 1 + i;
            if (uChild < m_uInnerNodes)
                axStack[uDepth++] = {static_cast<unsigned int>(uChild), axChild[i]};
            else
                rxFunctor(static_cast<unsigned int>(uChild - m_uInnerNodes));
        }
    }
}
