#pragma once
// Tolva_TemplateTree: a balanced (AVL) binary tree of nodes keyed by KEY, each
// holding a VALUE. Nodes are made by AddNode, which answers the new node's
// value to fill in, or null when the key is present already (or insertion is
// guarded off); FreeAll frees every node.
//
//   Tolva_TemplateTree<unsigned int, float, Tolva_TemplateTree_DefaultCompareFunction> xTree;
//   if (float* pfValue = xTree.AddNode(uKey)) *pfValue = 1.0f;
//   float* pfFound = xTree.Find(uKey);
//
// COMPARE::Compare(a, b) answers below, at or above zero as a < b, a == b,
// a > b. Balance is the height of the right subtree less that of the left;
// a leaf has height 1. With balancing off the tree is a plain search tree.
// Threads: not locked; one thread at a time per tree.
#include "Tolva/Independent/Collections/Tolva_AVL_Core.h"

#include <new>

struct Tolva_TemplateTree_DefaultCompareFunction
{
    template <class KEY>
    static int Compare(KEY const& xA, KEY const& xB)
    {
        return xA < xB ? -1 : (xB < xA ? 1 : 0);
    }
};

template <class KEY, class VALUE, class COMPARE = Tolva_TemplateTree_DefaultCompareFunction>
class Tolva_TemplateTree
{
public:
    struct Node
    {
        KEY m_xKey;
        VALUE m_xValue;
        Node* m_pxLeft;
        Node* m_pxRight;
        short m_sBalance;        // height(right) - height(left)
        unsigned short m_usHeight; // 1 for a leaf
    };

    explicit Tolva_TemplateTree(bool bBalance = true) : m_bBalance(bBalance) {}
    ~Tolva_TemplateTree() { FreeAll(); }
    Tolva_TemplateTree(Tolva_TemplateTree const&) = delete;
    Tolva_TemplateTree& operator=(Tolva_TemplateTree const&) = delete;

    // The new node's value (value-initialised), or null when a guard counter is
    // set, the key exists already, or no node could be allocated.
    VALUE* AddNode(KEY const& xKey)
    {
        if (m_uGuardCounter0 || m_uGuardCounter1)
            return nullptr;
        Node* pxNode = new (std::nothrow) Node{xKey, VALUE(), nullptr, nullptr, 0, 1};
        if (!pxNode)
            return nullptr;
        if (Insert(pxNode, m_pxRoot))
        {
            delete pxNode;
            return nullptr;
        }
        ++m_uCount;
        return &pxNode->m_xValue;
    }

    VALUE* Find(KEY const& xKey) const
    {
        Node* pxNode = m_pxRoot;
        while (pxNode)
        {
            int iOrder = COMPARE::Compare(xKey, pxNode->m_xKey);
            if (!iOrder)
                return &pxNode->m_xValue;
            pxNode = iOrder < 0 ? pxNode->m_pxLeft : pxNode->m_pxRight;
        }
        return nullptr;
    }

    void FreeAll()
    {
        FreeAllRecursive(m_pxRoot);
        m_pxRoot = nullptr;
        m_uCount = 0;
    }

    unsigned int GetCount() const { return m_uCount; }
    Node const* GetRoot() const { return m_pxRoot; }
    static unsigned int HeightOf(Node const* pxNode) { return pxNode ? pxNode->m_usHeight : 0; }

protected:
    // Inserts pxNew below rpxSubtreeRoot; null when inserted, else the node
    // that already holds the key (pxNew is then not linked).
    Node* Insert(Node* pxNew, Node*& rpxSubtreeRoot)
    {
        if (!rpxSubtreeRoot)
        {
            rpxSubtreeRoot = pxNew;
            return nullptr;
        }
        int iOrder = COMPARE::Compare(pxNew->m_xKey, rpxSubtreeRoot->m_xKey);
        if (!iOrder)
            return rpxSubtreeRoot;
        Node* pxExisting = Insert(pxNew, iOrder < 0 ? rpxSubtreeRoot->m_pxLeft : rpxSubtreeRoot->m_pxRight);
        if (!pxExisting && m_bBalance)
            rpxSubtreeRoot = AVL::Rebalance(rpxSubtreeRoot);
        return pxExisting;
    }

    struct HeightAndBalanceAccess
    {
        static int GetHeight(Node const& xNode) { return xNode.m_usHeight; }
        static void Store(Node& xNode, int iHeight, int iBalance)
        {
            xNode.m_usHeight = static_cast<unsigned short>(iHeight);
            xNode.m_sBalance = static_cast<short>(iBalance);
        }
    };
    using AVL = Tolva_AVL_Core<Node, HeightAndBalanceAccess>;

    static void FreeAllRecursive(Node* pxNode)
    {
        if (!pxNode)
            return;
        FreeAllRecursive(pxNode->m_pxLeft);
        FreeAllRecursive(pxNode->m_pxRight);
        delete pxNode;
    }

    Node* m_pxRoot = nullptr;
    unsigned int m_uCount = 0;
    // While either is non-zero (a walk over the tree is running), AddNode refuses.
    unsigned int m_uGuardCounter0 = 0;
    unsigned int m_uGuardCounter1 = 0;
    bool m_bBalance;
};

// A tree keyed by 32-bit hashes.
template <class VALUE>
class Tolva_TemplateHashTree : public Tolva_TemplateTree<unsigned int, VALUE, Tolva_TemplateTree_DefaultCompareFunction>
{
public:
    explicit Tolva_TemplateHashTree(bool bBalance = true)
        : Tolva_TemplateTree<unsigned int, VALUE, Tolva_TemplateTree_DefaultCompareFunction>(bBalance)
    {
    }
};
