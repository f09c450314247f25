/*
 * Keeps a tree of bounding boxes in which only the root box is stored in full; a child box is
 * rebuilt from its parent's box and three signed byte codes. Inner nodes are packed two to an
 * array element, so element counts round up. Loading takes the header first, because its node
 * count sizes the array that the node step fills. A failed load or allocation leaves the tree
 * reset, without a root.
 */
#include "Tolva/Independent/Core/Maths/Tolva_LBAABB_Tree.h"

#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <new>

bool Tolva_LBAABB_Tree_Double_Node::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    return xIn.ReadBytes(acCodes, sizeof acCodes);
}

void Tolva_LBAABB_Tree_Double_Node::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    for (signed char c : acCodes)
        rxStream << c;
}

void Tolva_LBAABB_Tree::Reset()
{
    delete[] m_pxNodes;
    m_pxNodes = nullptr;
    m_uInnerNodes = 0;
    m_xRootBox = Tolva_Bounding_Box();
    m_bHasRoot = false;
}

bool Tolva_LBAABB_Tree::Allocate(unsigned int uInnerNodes, const Tolva_Bounding_Box& xRootBox)
{
    Reset();
    // The 1ull widens the sum, so the largest count cannot wrap to 0. Five inner nodes need three
    // elements.
    const unsigned int uDoubles = static_cast<unsigned int>((uInnerNodes + 1ull) / 2);
    if (uDoubles)
    {
        m_pxNodes = new (std::nothrow) Tolva_LBAABB_Tree_Double_Node[uDoubles]();
        if (!m_pxNodes)
            return false;
    }
    m_uInnerNodes = uInnerNodes;
    m_xRootBox = xRootBox;
    m_bHasRoot = true;
    return true;
}

Tolva_Bounding_Box Tolva_LBAABB_Tree::DecodeChild(const Tolva_Bounding_Box& xParent, const signed char* pcCodes)
{
    float afMin[3] = {xParent.minX, xParent.minY, xParent.minZ};
    float afMax[3] = {xParent.maxX, xParent.maxY, xParent.maxZ};
    for (int i = 0; i < 3; ++i)
    {
        const float fStep = (afMax[i] - afMin[i]) / 127.0f;
        const int q = pcCodes[i];
        // The sign picks the face that moves, so one code tightens one side per axis. With a
        // parent spanning 0 to 254 the step is 2: code 10 gives 20 to 254, code -10 gives 0 to
        // 234.
        if (q >= 0)
            afMin[i] = afMin[i] + static_cast<float>(q) * fStep;
        else
            afMax[i] = afMax[i] + static_cast<float>(q) * fStep;
    }
    return {afMin[0], afMax[0], afMin[1], afMax[1], afMin[2], afMax[2]};
}

void Tolva_LBAABB_Tree::GetChildBoxes(unsigned int uInnerNode, const Tolva_Bounding_Box& xBox,
                                      Tolva_Bounding_Box& rxLeft, Tolva_Bounding_Box& rxRight) const
{
    // xBox must be the decoded box of uInnerNode itself, so boxes are worked out by descending
    // from the root.
    const signed char* pcCodes = GetCodes(uInnerNode);
    rxLeft = DecodeChild(xBox, pcCodes);
    rxRight = DecodeChild(xBox, pcCodes + 3);
}

bool Tolva_LBAABB_Tree::ReadHeaderFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Reset();
    Tolva_RecordReader xIn(rxStream);
    uint32_t uInner = 0;
    Tolva_Bounding_Box xRoot;
    if (!xIn.Read(uInner) || !xIn.Read(xRoot))
    {
        Tolva_CommandConsole::Printf("Box tree: header cut short");
        return false;
    }
    // Until the nodes are read, the count is set while the node array is still null.
    m_uInnerNodes = uInner;
    m_xRootBox = xRoot;
    m_bHasRoot = true;
    return true;
}

bool Tolva_LBAABB_Tree::ReadNodesFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    delete[] m_pxNodes;
    m_pxNodes = nullptr;
    const uint64_t uDoubles = (m_uInnerNodes + 1ull) / 2;
    if (uDoubles == 0)
        return true;
    Tolva_RecordReader xIn(rxStream);
    // Tested before allocating, so a count the record cannot hold is refused without requesting
    // memory for it.
    if (m_uInnerNodes > kuMaxInnerNodes ||
        !xIn.HasRoomFor(static_cast<unsigned int>(uDoubles), sizeof(Tolva_LBAABB_Tree_Double_Node)))
    {
        // Printed before Reset, which sets the count to 0.
        Tolva_CommandConsole::Printf("Box tree: %u nodes do not fit the record", m_uInnerNodes);
        Reset();
        return false;
    }
    m_pxNodes = new (std::nothrow) Tolva_LBAABB_Tree_Double_Node[uDoubles];
    // Each element takes 12 bytes: two inner nodes, two children each, three codes per child.
    if (!m_pxNodes || !xIn.ReadBytes(m_pxNodes, static_cast<unsigned int>(uDoubles * 12)))
    {
        Tolva_CommandConsole::Printf(m_pxNodes ? "Box tree: record cut short in its nodes"
                                               : "Box tree: no memory for its nodes");
        Reset();
        return false;
    }
    return true;
}

bool Tolva_LBAABB_Tree::ReadTreeAndNodesFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    if (!ReadHeaderFromChunkStream(rxStream) || !ReadNodesFromChunkStream(rxStream))
        return false;
    Tolva_ChunkLoading_System::YieldBackgroundProcessing();
    return true;
}

void Tolva_LBAABB_Tree::WriteHeaderToChunkStream(Tolva_Chunk_Stream& rxStream, const Tolva_Vector_3& offset) const
{
    // Only a copy of the root moves. The codes are relative to the parent box, so shifting the
    // root shifts every decoded box and the nodes can be written unchanged.
    Tolva_Bounding_Box xRoot = m_xRootBox;
    xRoot.Translate(offset);
    rxStream << m_uInnerNodes << xRoot.minX << xRoot.maxX << xRoot.minY << xRoot.maxY << xRoot.minZ << xRoot.maxZ;
}

void Tolva_LBAABB_Tree::WriteNodesToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    for (unsigned int u = 0; u < GetDoubleNodeCount(); ++u)
        m_pxNodes[u].WriteToChunkStream(rxStream);
}

void Tolva_LBAABB_Tree::WriteTreeAndNodesToChunkStream(Tolva_Chunk_Stream& rxStream,
                                                       const Tolva_Vector_3& offset) const
{
    WriteHeaderToChunkStream(rxStream, offset);
    WriteNodesToChunkStream(rxStream);
}
