/*
 * Turns item boxes into the flat array of four-wide nodes that a tree adopts. Build lays out a
 * complete binary tree in heap order, whose shape depends on the item count alone; SplitNode then
 * decides which items fall under which node, and inner boxes are merged from the leaves up. One of
 * two folds writes m_axQuads: CollapseTreeWithThreshold for an implicit, reordered tree,
 * CollapseTree_BottomUp for numbered children. The steps share the member vectors and must run in
 * this order, since each reads what the one before left there.
 */
#include "Tolva/Independent/Core/Maths/Tolva_StaticBVH_Creator.h"

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cstring>

namespace Tolva_StaticBVH_Creator_Local
{
namespace
{
// Half the surface area: ex ey + ey ez + ez ex.
float HalfArea(const Tolva_Bounding_Box& xBox)
{
    const Tolva_Vector_3 e = xBox.GetSize();
    return e.x * e.y + e.y * e.z + e.z * e.x;
}
} // namespace
} // namespace Tolva_StaticBVH_Creator_Local

// Grows m_axQuads until uIndex exists, so indices skipped by the implicit numbering become empty
// nodes. Growth can move the array: a returned reference holds only until a later call adds nodes.
Tolva_QuadAABB& Tolva_StaticBVH_Creator::QuadNode(unsigned int uIndex)
{
    while (m_axQuads.size() <= uIndex)
    {
        m_axQuads.emplace_back();
        m_axQuads.back().SetEmpty();
    }
    return m_axQuads[uIndex];
}

void Tolva_StaticBVH_Creator::Build(Tolva_StaticBVH& rxTree, const Tolva_Bounding_Box* pxBoxes, unsigned int uCount,
                                    bool bReorder)
{
    rxTree.Reset();
    m_uLeafThreshold = kuLeafThreshold;
    if (uCount == 0)
        return;
    if (uCount > Tolva_StaticBVH::kuMaxIndex)
    {
        Tolva_CommandConsole::Printf("Static BVH: %u items are more than a tree can number", uCount);
        m_bOk = false;
        return;
    }
    unsigned int uFirstLeaf = 0;
    // Up to four items fit the slots of one node, so no binary tree is needed and the order stays
    // the identity.
    if (uCount <= 4)
    {
        Tolva_QuadAABB& rxNode = QuadNode(0);
        for (unsigned int j = 0; j < uCount; ++j)
        {
            rxNode.SetSlotBox(j, pxBoxes[j]);
            rxNode.auSlot[j] = Tolva_QuadAABB::MakeRun(j, 1);
            m_auOrder.push_back(j);
        }
    }
    else
    {
        m_axLeaves.resize(uCount);
        for (unsigned int u = 0; u < uCount; ++u)
        {
            Leaf& rxLeaf = m_axLeaves[u];
            const Tolva_Bounding_Box& xBox = pxBoxes[u];
            const Tolva_Vector_3 centre = xBox.GetCentre();
            rxLeaf = Leaf{{centre.x, centre.y, centre.z}, static_cast<int>(u), {xBox.minX, xBox.minY, xBox.minZ},
                          0.0f, {xBox.maxX, xBox.maxY, xBox.maxZ}, 0.0f};
        }
        // The complete binary tree in heap order: nodes n - 1 to 2n - 2 are
        // the leaves; counts filled from the last node back.
        const unsigned int uNodes = 2 * uCount - 1;
        m_axBinary.assign(uNodes, BinaryNode());
        // Backwards, so that both children are counted before their parent adds them up. For 5
        // items, leaves 4 to 8 count 1 each, node 3 counts 2, node 1 counts 3, node 2 counts 2 and
        // the root 5.
        for (unsigned int k = uNodes; k-- > 0;)
        {
            BinaryNode& rxNode = m_axBinary[k];
            if (k >= uCount - 1)
            {
                rxNode.uLeftCount = 1;
                rxNode.uRightCount = 0;
                rxNode.iItem = 0; // marks a leaf until SplitNode names its item
            }
            else
            {
                rxNode.uLeftCount = ItemsUnder(2 * k + 1);
                rxNode.uRightCount = ItemsUnder(2 * k + 2);
            }
        }
        unsigned int uPower = 1;
        while (uPower < uCount)
            uPower *= 4;
        m_axQuads.reserve((uPower - 1) / 3);

        SplitNode(0, 0, uCount - 1);
        // SplitNode gave boxes to the leaves only; going backwards finishes both children before
        // their parent merges them.
        for (unsigned int k = uCount - 1; k-- > 0;)
        {
            BinaryNode& rxNode = m_axBinary[k];
            rxNode.xBox = m_axBinary[2 * k + 1].xBox;
            rxNode.xBox.Expand(m_axBinary[2 * k + 2].xBox);
        }
        if (bReorder)
            CollapseTreeWithThreshold(0, 0);
        else
            CollapseTree_BottomUp();
        uFirstLeaf = static_cast<unsigned int>(m_axQuads.size());
        for (unsigned int i = 0; i < m_axQuads.size() && uFirstLeaf == m_axQuads.size(); ++i)
        {
            for (uint32_t uWord : m_axQuads[i].auSlot)
            {
                if (Tolva_QuadAABB::IsLeafRun(uWord))
                {
                    uFirstLeaf = i;
                    break;
                }
            }
        }
    }

    const unsigned int uQuads = static_cast<unsigned int>(m_axQuads.size());
    Tolva_QuadAABB* pxNodes = Tolva_StaticBVH::AllocateNodes(uQuads);
    if (!pxNodes)
    {
        Tolva_CommandConsole::Printf("Static BVH: no memory for %u nodes", uQuads);
        m_bOk = false;
        return;
    }
    std::memcpy(static_cast<void*>(pxNodes), m_axQuads.data(), sizeof(Tolva_QuadAABB) * uQuads);
    rxTree.Adopt(pxNodes, uQuads, uFirstLeaf);
    // The reordering fold writes no slot words for inner children, so this follows once the tree
    // has the nodes. With four items or fewer there are only runs.
    if (bReorder && uCount > 4)
        rxTree.FixUpImplicitChildren();
    m_axLeaves = {};
    m_axBinary = {};
    m_axQuads = {};
}

// Puts the k leaves with the smallest centres in front, in no particular order within either part,
// which is all a split needs. k must be at least 1.
void Tolva_StaticBVH_Creator::PartitionLeavesOnAxis(int iAxis, unsigned int uFirst, unsigned int uCount,
                                                    unsigned int k)
{
    Leaf* pxFirst = m_axLeaves.data() + uFirst;
    auto compare = iAxis == 0 ? CompareLeavesInX : (iAxis == 1 ? CompareLeavesInY : CompareLeavesInZ);
    std::nth_element(pxFirst, pxFirst + (k - 1), pxFirst + uCount, compare);
}

Tolva_Bounding_Box Tolva_StaticBVH_Creator::BoxOfLeaves(unsigned int uFirst, unsigned int uEnd) const
{
    Tolva_Bounding_Box xBox;
    for (unsigned int u = uFirst; u < uEnd; ++u)
    {
        const Leaf& rxLeaf = m_axLeaves[u];
        xBox.Expand(Tolva_Bounding_Box(Tolva_Vector_3(rxLeaf.afMin[0], rxLeaf.afMin[1], rxLeaf.afMin[2]),
                                       Tolva_Vector_3(rxLeaf.afMax[0], rxLeaf.afMax[1], rxLeaf.afMax[2])));
    }
    return xBox;
}

// Divides the leaves uFirst to uLast, both included, between the children of uNode. The heap shape
// fixes how many go left; only the axis is chosen. The left half recurses and the right half
// continues the loop.
void Tolva_StaticBVH_Creator::SplitNode(unsigned int uNode, unsigned int uFirst, unsigned int uLast)
{
    using namespace Tolva_StaticBVH_Creator_Local;
    const unsigned int uNodes = static_cast<unsigned int>(m_axBinary.size());
    for (;;)
    {
        BinaryNode& rxNode = m_axBinary[uNode];
        if (uFirst == uLast)
        {
            rxNode.iItem = m_axLeaves[uFirst].iItem;
            rxNode.xBox = BoxOfLeaves(uFirst, uFirst + 1);
            return;
        }
        rxNode.iItem = -1;
        const unsigned int k = rxNode.uLeftCount;
        const unsigned int uSplit = uFirst + k;
        const unsigned int uRange = uLast - uFirst + 1;
        float fBest = 1e30f;
        int iBest = 0;
        for (int iAxis = 0; iAxis < 3; ++iAxis)
        {
            PartitionLeavesOnAxis(iAxis, uFirst, uRange, k);
            const float fLeft = HalfArea(BoxOfLeaves(uFirst, uSplit));
            const float fRight = HalfArea(BoxOfLeaves(uSplit, uLast + 1));
            // Squaring favours even halves: areas 3 and 3 cost 18, while 1 and 5 cost 26 though
            // their sum is the same.
            const float fCost = fLeft * fLeft + fRight * fRight;
            if (fCost < fBest)
            {
                fBest = fCost;
                iBest = iAxis;
            }
        }
        // The leaves still lie as the z pass left them, so another winner needs its partition done
        // again before the halves are handed on.
        if (iBest != 2)
            PartitionLeavesOnAxis(iBest, uFirst, uRange, k);
        const unsigned int uLeft = 2 * uNode + 1;
        const unsigned int uRight = 2 * uNode + 2;
        if (uLeft >= uNodes || uRight >= uNodes)
            return;
        SplitNode(uLeft, uFirst, uSplit - 1);
        uNode = uRight;
        uFirst = uSplit;
    }
}

// Fills two neighbouring slots from one binary child. A numbered child or a single item takes the
// first slot and leaves the second empty.
void Tolva_StaticBVH_Creator::FillHalf(Tolva_QuadAABB& rxNode, unsigned int uSlot, unsigned int uChild)
{
    const BinaryNode& rxChild = m_axBinary[uChild];
    if (rxChild.iQuadNumber >= 0)
    {
        rxNode.SetSlotBox(uSlot, rxChild.xBox);
        rxNode.auSlot[uSlot] = Tolva_QuadAABB::MakeChild(static_cast<uint32_t>(rxChild.iQuadNumber));
        return;
    }
    if (!IsInner(uChild))
    {
        rxNode.SetSlotBox(uSlot, rxChild.xBox);
        rxNode.auSlot[uSlot] = Tolva_QuadAABB::MakeRun(static_cast<uint32_t>(rxChild.iItem), 1);
        return;
    }
    // An inner child without a number of its own hands both its children down.
    for (unsigned int i = 0; i < 2; ++i)
    {
        // Such a child has either two items or two numbered children, so a grandchild is a
        // numbered node or an item, never an unnumbered inner node.
        const BinaryNode& rxGrandchild = m_axBinary[2 * uChild + 1 + i];
        rxNode.SetSlotBox(uSlot + i, rxGrandchild.xBox);
        rxNode.auSlot[uSlot + i] =
            rxGrandchild.iQuadNumber >= 0
                ? Tolva_QuadAABB::MakeChild(static_cast<uint32_t>(rxGrandchild.iQuadNumber))
                : Tolva_QuadAABB::MakeRun(static_cast<uint32_t>(rxGrandchild.iItem), 1);
    }
}

// Picks the binary nodes that become four-wide ones, numbers them, then fills them. With 16 items,
// nodes 3 to 6 get numbers, nodes 1 and 2 are skipped because both their children have one, and
// the root comes last: five nodes in all.
void Tolva_StaticBVH_Creator::CollapseTree_BottomUp()
{
    const unsigned int uNodes = static_cast<unsigned int>(m_axBinary.size());
    int iNumbers = 0;
    for (unsigned int k = uNodes; k-- > 0;)
    {
        BinaryNode& rxNode = m_axBinary[k];
        if (!IsInner(k) || ItemsUnder(k) <= 2)
            continue;
        if (k == 0 || m_axBinary[2 * k + 1].iQuadNumber < 0 || m_axBinary[2 * k + 2].iQuadNumber < 0)
            rxNode.iQuadNumber = iNumbers++;
    }
    // Numbers were given from the back, so they are flipped to put the root at 0: in the 16-item
    // case it goes from 4 to 0 and node 6 from 0 to 4.
    for (BinaryNode& rxNode : m_axBinary)
    {
        if (rxNode.iQuadNumber >= 0)
            rxNode.iQuadNumber = iNumbers - 1 - rxNode.iQuadNumber;
    }
    for (unsigned int k = 0; k < uNodes; ++k)
    {
        if (m_axBinary[k].iQuadNumber < 0)
            continue;
        Tolva_QuadAABB& rxNode = QuadNode(static_cast<unsigned int>(m_axBinary[k].iQuadNumber));
        FillHalf(rxNode, 0, 2 * k + 1);
        FillHalf(rxNode, 2, 2 * k + 2);
    }
}

void Tolva_StaticBVH_Creator::GetLeavesForNewOrder(unsigned int uBinaryNode)
{
    if (!IsInner(uBinaryNode))
    {
        m_auOrder.push_back(static_cast<unsigned int>(m_axBinary[uBinaryNode].iItem));
        return;
    }
    GetLeavesForNewOrder(2 * uBinaryNode + 1);
    GetLeavesForNewOrder(2 * uBinaryNode + 2);
}

// Folds a binary node and its children into one four-wide node, whose slots take the four
// grandchildren. With 5 items the root becomes a single node with runs of 2, 1, 1 and 1.
void Tolva_StaticBVH_Creator::CollapseTreeWithThreshold(unsigned int uBinaryNode, unsigned int uQuadIndex)
{
    QuadNode(uQuadIndex);
    for (unsigned int i = 0; i < 4; ++i)
    {
        // A child that is an item stands in its first slot itself; every
        // node with more items than the threshold has two inner children.
        const unsigned int uChild = 2 * uBinaryNode + 1 + i / 2;
        unsigned int uSource = 4 * uBinaryNode + 3 + i;
        if (!IsInner(uChild))
        {
            if (i & 1u)
                continue;
            uSource = uChild;
        }
        const unsigned int m = IsInner(uSource) ? ItemsUnder(uSource) : 1u;
        // The node is looked up again for each write, as the recursion may have moved m_axQuads.
        QuadNode(uQuadIndex).SetSlotBox(i, m_axBinary[uSource].xBox);
        if (m > m_uLeafThreshold)
            CollapseTreeWithThreshold(uSource, 4 * uQuadIndex + i + 1);
        else
        {
            // The run starts at the current length of m_auOrder, so it must be written before its
            // m items are appended.
            QuadNode(uQuadIndex).auSlot[i] = Tolva_QuadAABB::MakeRun(static_cast<uint32_t>(m_auOrder.size()), m);
            GetLeavesForNewOrder(uSource);
        }
    }
}
