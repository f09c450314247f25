#pragma once
// Tolva_AVL_Core: the balancing shared by the engine's AVL trees
// (Tolva_Collection_BinaryTree, Tolva_TemplateTree). A node has m_pxLeft and
// m_pxRight; TAccess reads its stored height (a leaf is 1) and stores height
// and balance (height of the right subtree less that of the left) together,
// so each tree keeps its own node layout.
//
//   pxSubtree = Tolva_AVL_Core<Node, Access>::Rebalance(pxSubtree);   // after a child changed
//
// Threads: stateless; the trees using it are not locked.

template <class TNode, class TAccess>
struct Tolva_AVL_Core
{
    static int Height(TNode const* pxNode) { return pxNode ? TAccess::GetHeight(*pxNode) : 0; }
    static int Balance(TNode const* pxNode) { return Height(pxNode->m_pxRight) - Height(pxNode->m_pxLeft); }

    // Height and balance from the children's heights.
    static void Update(TNode* pxNode)
    {
        int const iLeft = Height(pxNode->m_pxLeft);
        int const iRight = Height(pxNode->m_pxRight);
        TAccess::Store(*pxNode, 1 + (iLeft > iRight ? iLeft : iRight), iRight - iLeft);
    }

    // The right child becomes the subtree's root, which is answered.
    static TNode* RotateLeft(TNode* pxNode)
    {
        TNode* const pxPivot = pxNode->m_pxRight;
        pxNode->m_pxRight = pxPivot->m_pxLeft;
        pxPivot->m_pxLeft = pxNode;
        Update(pxNode);
        Update(pxPivot);
        return pxPivot;
    }

    // The left child becomes the subtree's root, which is answered.
    static TNode* RotateRight(TNode* pxNode)
    {
        TNode* const pxPivot = pxNode->m_pxLeft;
        pxNode->m_pxLeft = pxPivot->m_pxRight;
        pxPivot->m_pxRight = pxNode;
        Update(pxNode);
        Update(pxPivot);
        return pxPivot;
    }

    // Updates a node whose subtrees are balanced and differ in height by at
    // most two, and rotates it (twice where the taller child leans inwards)
    // until they differ by at most one. Answers the subtree's root.
    static TNode* Rebalance(TNode* pxNode)
    {
        Update(pxNode);
        int const iBalance = Balance(pxNode);
        if (iBalance > 1)
        {
            if (Balance(pxNode->m_pxRight) < 0)
                pxNode->m_pxRight = RotateRight(pxNode->m_pxRight);
            return RotateLeft(pxNode);
        }
        if (iBalance < -1)
        {
            if (Balance(pxNode->m_pxLeft) > 0)
                pxNode->m_pxLeft = RotateLeft(pxNode->m_pxLeft);
            return RotateRight(pxNode);
        }
        return pxNode;
    }
};
