#pragma once
// Tools_LBAABB_Tree: builds a Tolva_LBAABB_Tree from item boxes and centres
// (a tool path; the running game only reads such trees).
//
//   Tools_LBAABB_Tree xBuild(uCount, pxBoxes, pxCentres);
//   xBuild.GetTree().WriteTreeAndNodesToChunkStream(rxOut, offset);
//   // leaf i holds item xBuild.GetItems()[i]
//
// Each inner node splits its items on the axis whose two halves, once
// quantised, have the smallest sum of squared surface areas; codes are then
// made conservative (every decoded child box contains its items' boxes) and
// tightened step by step while that still holds.
//
// Threads: one build at a time in the process (the split's sort reads the
// items through two statics).

#include "Tolva/Independent/Core/Maths/Tolva_LBAABB_Tree.h"

#include <vector>

class Tools_LBAABB_Tree
{
public:
    struct InnerNode
    {
        int iLeft = -1;
        int iRight = -1;
        int iLeftCount = 0;
        int iRightCount = 0;
        bool bLeftIsLeaf = false;
        bool bRightIsLeaf = false;
    };

    Tools_LBAABB_Tree(unsigned int uCount, const Tolva_Bounding_Box* pxBoxes, const Tolva_Vector_3* pxCentres);
    ~Tools_LBAABB_Tree();
    Tools_LBAABB_Tree(const Tools_LBAABB_Tree&) = delete;
    Tools_LBAABB_Tree& operator=(const Tools_LBAABB_Tree&) = delete;

    bool IsOk() const { return m_bOk; }
    const Tolva_LBAABB_Tree& GetTree() const { return m_xTree; }
    const std::vector<unsigned int>& GetItems() const { return m_auItems; }

    // qsort orderings of item indices by their centres on one axis.
    static int CompareForLeavesInX(const void* a, const void* b);
    static int CompareForLeavesInY(const void* a, const void* b);
    static int CompareForLeavesInZ(const void* a, const void* b);

private:
    void SortNodes(unsigned int uNode, unsigned int uFirst, unsigned int uLast, const Tolva_Bounding_Box& xParent);

    std::vector<InnerNode> m_axNodes;
    Tolva_Bounding_Box m_xRootBox;
    Tolva_LBAABB_Tree m_xTree;
    std::vector<unsigned int> m_auItems; // leaf order
    bool m_bOk = true;

    // Build-wide storage the orderings read.
    static const Tolva_Bounding_Box* s_pxLeafBBs;
    static const Tolva_Vector_3* s_pxLeafCentres;
    static unsigned int* s_puLeafArray;
    static unsigned int* s_puLeafArraySortedInX;
    static unsigned int* s_puLeafArraySortedInY;
    static unsigned int* s_puLeafArraySortedInZ;
};
