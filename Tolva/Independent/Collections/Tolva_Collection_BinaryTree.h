#pragma once
// Tolva_Collection_BinaryTree: an ordered map on an AVL tree.
//
// Every node keeps its key, its value, its two children and its height;
// rotations keep the heights of each node's subtrees within one of each
// other after every insertion and erasure, so a tree of n entries is at most
// about 1.44 log2(n) deep. Keys are compared with TLess (a < b). A key is
// held once: inserting a key already present keeps the existing entry.
// Nodes come from the tree's allocator (or the general heap).
//
//   Tolva_Collection_BinaryTree<unsigned, Part*> xParts;
//   xParts.Insert(uHash, pxPart);
//   if (Part** ppxPart = xParts.Find(uHash)) ...;
//   for (auto xIt = xParts.Begin(); xIt.IsValid(); xIt.Next()) use(xIt.GetKey(), xIt.GetValue());
//
// Threads: not locked; one thread at a time per container (or under its owner's
// lock).

#include "Tolva/Independent/Collections/Tolva_AVL_Core.h"
#include "Tolva/Independent/Collections/Tolva_CollectionHelper.h"

#include <new>
#include <utility>

template <typename T>
struct Tolva_Less
{
    bool operator()(T const& xA, T const& xB) const { return xA < xB; }
};

template <typename TKey, typename TValue, typename TLess = Tolva_Less<TKey>>
class Tolva_Collection_BinaryTree
{
public:
    struct Node
    {
        Node(TKey const& xKey, TValue const& xValue) : m_xKey(xKey), m_xValue(xValue) {}
        TKey m_xKey;
        TValue m_xValue;
        Node* m_pxLeft = nullptr;
        Node* m_pxRight = nullptr;
        int m_iHeight = 1;  // a leaf is 1
    };

    explicit Tolva_Collection_BinaryTree(Tolva_Allocator* pxAllocator = nullptr) : m_pxAllocator(pxAllocator) {}
    Tolva_Collection_BinaryTree(Tolva_Collection_BinaryTree const&) = delete;
    Tolva_Collection_BinaryTree& operator=(Tolva_Collection_BinaryTree const&) = delete;
    ~Tolva_Collection_BinaryTree() { Clear(); }

    // Answers the node that holds xKey: the new one, or the existing one (whose
    // value is left as it was). pbIsNew tells which. Null when a new node was
    // needed and memory is exhausted.
    Node* InsertReturningNode(TKey const& xKey, TValue const& xValue, bool* pbIsNew = nullptr)
    {
        Node* pxFound = nullptr;
        bool bIsNew = false;
        m_pxRoot = InsertAt(m_pxRoot, xKey, xValue, pxFound, bIsNew);
        if (pbIsNew)
            *pbIsNew = bIsNew;
        return pxFound;
    }
    // True only when a new entry was made.
    bool Insert(TKey const& xKey, TValue const& xValue)
    {
        bool bIsNew = false;
        InsertReturningNode(xKey, xValue, &bIsNew);
        return bIsNew;
    }

    TValue* Find(TKey const& xKey)
    {
        Node* pxNode = FindNode(xKey);
        return pxNode ? &pxNode->m_xValue : nullptr;
    }
    TValue const* Find(TKey const& xKey) const
    {
        Node const* pxNode = FindNode(xKey);
        return pxNode ? &pxNode->m_xValue : nullptr;
    }
    Node* FindNode(TKey const& xKey) const
    {
        Node* pxNode = m_pxRoot;
        while (pxNode)
        {
            if (m_xLess(xKey, pxNode->m_xKey))
                pxNode = pxNode->m_pxLeft;
            else if (m_xLess(pxNode->m_xKey, xKey))
                pxNode = pxNode->m_pxRight;
            else
                return pxNode;
        }
        return nullptr;
    }

    // Unlinks and frees the entry; false when the key is absent.
    bool Erase(TKey const& xKey)
    {
        bool bErased = false;
        m_pxRoot = EraseAt(m_pxRoot, xKey, bErased);
        return bErased;
    }

    void Clear()
    {
        FreeSubtree(m_pxRoot);
        m_pxRoot = nullptr;
        m_uCount = 0;
    }

    unsigned GetCount() const { return m_uCount; }
    bool IsEmpty() const { return m_uCount == 0; }
    Node const* GetRoot() const { return m_pxRoot; }

    // Walks the entries in ascending key order. The tree must not change
    // while an iterator is in use.
    class ConstIterator
    {
    public:
        explicit ConstIterator(Node const* pxRoot) { PushLeftSpine(pxRoot); }
        bool IsValid() const { return m_uDepth != 0; }
        TKey const& GetKey() const { return m_apxStack[m_uDepth - 1]->m_xKey; }
        TValue const& GetValue() const { return m_apxStack[m_uDepth - 1]->m_xValue; }
        void Next()
        {
            Node const* pxNode = m_apxStack[--m_uDepth];
            PushLeftSpine(pxNode->m_pxRight);
        }

    private:
        void PushLeftSpine(Node const* pxNode)
        {
            for (; pxNode && m_uDepth < kuMaxDepth; pxNode = pxNode->m_pxLeft)
                m_apxStack[m_uDepth++] = pxNode;
        }
        // An AVL tree deeper than 46 levels would need more than 2^32 nodes.
        static constexpr unsigned kuMaxDepth = 48;
        Node const* m_apxStack[kuMaxDepth];
        unsigned m_uDepth = 0;
    };
    ConstIterator Begin() const { return ConstIterator(m_pxRoot); }

private:
    struct HeightAccess
    {
        static int GetHeight(Node const& xNode) { return xNode.m_iHeight; }
        static void Store(Node& xNode, int iHeight, int) { xNode.m_iHeight = iHeight; }
    };
    using AVL = Tolva_AVL_Core<Node, HeightAccess>;
    static Node* Rebalance(Node* pxNode) { return AVL::Rebalance(pxNode); }

    Node* InsertAt(Node* pxNode, TKey const& xKey, TValue const& xValue, Node*& pxFound, bool& bIsNew)
    {
        if (!pxNode)
        {
            void* pvMemory = Tolva_CollectionHelper::Allocate(m_pxAllocator, sizeof(Node));
            if (!pvMemory)
                return nullptr;
            pxFound = ::new (pvMemory) Node(xKey, xValue);
            bIsNew = true;
            ++m_uCount;
            return pxFound;
        }
        if (m_xLess(xKey, pxNode->m_xKey))
            pxNode->m_pxLeft = InsertAt(pxNode->m_pxLeft, xKey, xValue, pxFound, bIsNew);
        else if (m_xLess(pxNode->m_xKey, xKey))
            pxNode->m_pxRight = InsertAt(pxNode->m_pxRight, xKey, xValue, pxFound, bIsNew);
        else
        {
            pxFound = pxNode;
            return pxNode;
        }
        return bIsNew ? Rebalance(pxNode) : pxNode;
    }

    // Detaches the smallest node of a subtree into pxMin; answers the rest.
    static Node* DetachMin(Node* pxNode, Node*& pxMin)
    {
        if (!pxNode->m_pxLeft)
        {
            pxMin = pxNode;
            return pxNode->m_pxRight;
        }
        pxNode->m_pxLeft = DetachMin(pxNode->m_pxLeft, pxMin);
        return Rebalance(pxNode);
    }

    Node* EraseAt(Node* pxNode, TKey const& xKey, bool& bErased)
    {
        if (!pxNode)
            return nullptr;
        if (m_xLess(xKey, pxNode->m_xKey))
            pxNode->m_pxLeft = EraseAt(pxNode->m_pxLeft, xKey, bErased);
        else if (m_xLess(pxNode->m_xKey, xKey))
            pxNode->m_pxRight = EraseAt(pxNode->m_pxRight, xKey, bErased);
        else
        {
            Node* pxReplacement;
            if (!pxNode->m_pxLeft)
                pxReplacement = pxNode->m_pxRight;
            else if (!pxNode->m_pxRight)
                pxReplacement = pxNode->m_pxLeft;
            else
            {
                Node* pxMin = nullptr;
                Node* pxRight = DetachMin(pxNode->m_pxRight, pxMin);
                pxMin->m_pxLeft = pxNode->m_pxLeft;
                pxMin->m_pxRight = pxRight;
                pxReplacement = Rebalance(pxMin);
            }
            FreeNode(pxNode);
            --m_uCount;
            bErased = true;
            return pxReplacement;
        }
        return bErased ? Rebalance(pxNode) : pxNode;
    }

    void FreeNode(Node* pxNode)
    {
        pxNode->~Node();
        Tolva_CollectionHelper::Deallocate(m_pxAllocator, pxNode);
    }
    void FreeSubtree(Node* pxNode)
    {
        // Recursion depth is the tree height, which the balance keeps small.
        if (!pxNode)
            return;
        FreeSubtree(pxNode->m_pxLeft);
        FreeSubtree(pxNode->m_pxRight);
        FreeNode(pxNode);
    }

    Node* m_pxRoot = nullptr;
    unsigned m_uCount = 0;
    Tolva_Allocator* m_pxAllocator;
    [[no_unique_address]] TLess m_xLess;
};
