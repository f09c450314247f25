#pragma once
// Tolva_StaticBVH_Creator: builds a Tolva_StaticBVH from item boxes at load
// time. The item source supplies
//
//   unsigned int GetItemCount() const;
//   Tolva_Bounding_Box GetItemBox(unsigned int uItem) const;
//   void ReorderItems(const unsigned int* puOrder, unsigned int uCount);  // only needed with bReorder
//
//   Tolva_StaticBVH xTree;
//   Tolva_StaticBVH_Creator xBuild(xTree, xPolys, true);  // xPolys reordered to match
//
// The build splits the items into a complete binary tree (each split on the
// axis whose two halves have the smallest sum of squared half surface
// areas), then folds every two binary levels into one four-wide node. With
// bReorder the tree is implicit (node b's children are 4b + 1 to 4b + 4) and
// subtrees of at most kuLeafThreshold items become one leaf run, the items
// renumbered in leaf order; without it every item keeps its index and sits in
// a one-item run. More than Tolva_StaticBVH::kuMaxIndex items cannot be
// numbered in a slot word: the tree is then left empty (IsOk() false).
//
// Threads: no shared state; one build per creator, on the thread that builds
// the tree.

#include "Tolva/Independent/Core/Maths/Tolva_StaticBVH.h"

#include <vector>

class Tolva_StaticBVH_Creator
{
public:
    static constexpr unsigned int kuLeafThreshold = 3;

    // One item: its box centre, its index and its box (48 bytes).
    struct Leaf
    {
        float afCentre[3];
        int iItem;
        float afMin[3];
        float fPadMin;
        float afMax[3];
        float fPadMax;
    };
    struct BinaryNode
    {
        Tolva_Bounding_Box xBox;
        unsigned int uLeftCount = 0;
        unsigned int uRightCount = 0;
        int iItem = -1;
        int iQuadNumber = -1;
    };

    template <class Items>
    Tolva_StaticBVH_Creator(Tolva_StaticBVH& rxTree, Items& rxItems, bool bReorder)
    {
        const unsigned int uCount = rxItems.GetItemCount();
        std::vector<Tolva_Bounding_Box> axBoxes(uCount);
        for (unsigned int u = 0; u < uCount; ++u)
            axBoxes[u] = rxItems.GetItemBox(u);
        Build(rxTree, axBoxes.data(), uCount, bReorder);
        if constexpr (requires { rxItems.ReorderItems(m_auOrder.data(), uCount); })
        {
            if (bReorder && m_bOk && uCount)
                rxItems.ReorderItems(m_auOrder.data(), static_cast<unsigned int>(m_auOrder.size()));
        }
    }

    bool IsOk() const { return m_bOk; }
    // The new item order of a reordering build (entry i: the old index of
    // new item i).
    const std::vector<unsigned int>& GetOrder() const { return m_auOrder; }

    static bool CompareLeavesInX(const Leaf& a, const Leaf& b) { return a.afCentre[0] < b.afCentre[0]; }
    static bool CompareLeavesInY(const Leaf& a, const Leaf& b) { return a.afCentre[1] < b.afCentre[1]; }
    static bool CompareLeavesInZ(const Leaf& a, const Leaf& b) { return a.afCentre[2] < b.afCentre[2]; }

private:
    void Build(Tolva_StaticBVH& rxTree, const Tolva_Bounding_Box* pxBoxes, unsigned int uCount, bool bReorder);
    void SplitNode(unsigned int uNode, unsigned int uFirst, unsigned int uLast);
    void PartitionLeavesOnAxis(int iAxis, unsigned int uFirst, unsigned int uCount, unsigned int k);
    Tolva_Bounding_Box BoxOfLeaves(unsigned int uFirst, unsigned int uEnd) const;
    void CollapseTree_BottomUp();
    void CollapseTreeWithThreshold(unsigned int uBinaryNode, unsigned int uQuadIndex);
    void GetLeavesForNewOrder(unsigned int uBinaryNode);
    void FillHalf(Tolva_QuadAABB& rxNode, unsigned int uSlot, unsigned int uChild);
    bool IsInner(unsigned int uNode) const { return uNode < m_axBinary.size() && m_axBinary[uNode].iItem < 0; }
    unsigned int ItemsUnder(unsigned int uNode) const
    {
        return m_axBinary[uNode].uLeftCount + m_axBinary[uNode].uRightCount;
    }
    Tolva_QuadAABB& QuadNode(unsigned int uIndex);

    std::vector<Leaf> m_axLeaves;
    std::vector<BinaryNode> m_axBinary;
    std::vector<Tolva_QuadAABB> m_axQuads; // grows; copied into the tree's aligned array
    std::vector<unsigned int> m_auOrder;
    unsigned int m_uLeafThreshold = kuLeafThreshold;
    bool m_bOk = true;
};
