#pragma once
// Tolva_Collection_LinkedList: the engine's doubly linked list with a sentinel.
//
// Each value sits in its own node; node addresses stay valid until the node
// is erased, so owners may keep them. Nodes come from the list's allocator
// (or the general heap); an insertion answers null and changes nothing when
// memory is exhausted. Nothing checks for duplicate values.
//
//   Tolva_Collection_LinkedList<Step> xSteps;
//   for (auto* pxNode = xSteps.GetHead(); pxNode; pxNode = xSteps.GetNext(pxNode)) ...;
//   for (Step& xStep : xSteps) ...;
//
// Threads: not locked; one thread at a time per container (or under its owner's
// lock).

#include "Tolva/Independent/Collections/Tolva_CollectionHelper.h"

#include <new>
#include <utility>

template <typename T>
class Tolva_Collection_LinkedList
{
    struct Link
    {
        Link* m_pxNext;
        Link* m_pxPrev;
    };

public:
    struct Node : Link
    {
        template <typename TValue>
        explicit Node(TValue&& xValue) : m_xData(std::forward<TValue>(xValue))
        {
        }
        T m_xData;
    };

    explicit Tolva_Collection_LinkedList(Tolva_Allocator* pxAllocator = nullptr) : m_pxAllocator(pxAllocator)
    {
        m_xSentinel.m_pxNext = &m_xSentinel;
        m_xSentinel.m_pxPrev = &m_xSentinel;
    }
    Tolva_Collection_LinkedList(Tolva_Collection_LinkedList const&) = delete;
    Tolva_Collection_LinkedList& operator=(Tolva_Collection_LinkedList const&) = delete;
    ~Tolva_Collection_LinkedList() { Clear(); }

    // Insertions answer the new node, or null when memory is exhausted.
    template <typename TValue>
    Node* PushBack(TValue&& xValue)
    {
        return LinkBefore(&m_xSentinel, std::forward<TValue>(xValue));
    }
    template <typename TValue>
    Node* PushFront(TValue&& xValue)
    {
        return LinkBefore(m_xSentinel.m_pxNext, std::forward<TValue>(xValue));
    }
    // Positions are nodes of this list; for InsertBefore a null position
    // means the end of the list.
    template <typename TValue>
    Node* InsertBefore(Node* pxPosition, TValue&& xValue)
    {
        return LinkBefore(pxPosition ? static_cast<Link*>(pxPosition) : &m_xSentinel, std::forward<TValue>(xValue));
    }
    template <typename TValue>
    Node* InsertAfter(Node* pxPosition, TValue&& xValue)
    {
        return LinkBefore(pxPosition->m_pxNext, std::forward<TValue>(xValue));
    }

    // Unlinks the node (which must belong to this list) and frees it.
    void EraseNode(Node* pxNode)
    {
        if (!pxNode)
            return;
        Unlink(pxNode);
        --m_uCount;
        pxNode->~Node();
        Tolva_CollectionHelper::Deallocate(m_pxAllocator, pxNode);
    }

    // Relinks an existing node directly after pxPosition (both in this list);
    // nothing is copied or allocated.
    void MoveAfter(Node* pxNode, Node* pxPosition)
    {
        if (pxNode == pxPosition)
            return;
        Unlink(pxNode);
        Link* pxNext = pxPosition->m_pxNext;
        pxNode->m_pxPrev = pxPosition;
        pxNode->m_pxNext = pxNext;
        pxPosition->m_pxNext = pxNode;
        pxNext->m_pxPrev = pxNode;
    }

    void Clear()
    {
        Link* pxLink = m_xSentinel.m_pxNext;
        while (pxLink != &m_xSentinel)
        {
            Node* pxNode = static_cast<Node*>(pxLink);
            pxLink = pxLink->m_pxNext;
            pxNode->~Node();
            Tolva_CollectionHelper::Deallocate(m_pxAllocator, pxNode);
        }
        m_xSentinel.m_pxNext = &m_xSentinel;
        m_xSentinel.m_pxPrev = &m_xSentinel;
        m_uCount = 0;
    }

    unsigned GetCount() const { return m_uCount; }
    bool IsEmpty() const { return m_uCount == 0; }

    // Walking: null past either end.
    Node* GetHead() const { return AsNode(m_xSentinel.m_pxNext); }
    Node* GetTail() const { return AsNode(m_xSentinel.m_pxPrev); }
    Node* GetNext(Node const* pxNode) const { return AsNode(pxNode->m_pxNext); }
    Node* GetPrev(Node const* pxNode) const { return AsNode(pxNode->m_pxPrev); }

    template <typename TRef, typename TLink>
    class IteratorT
    {
    public:
        explicit IteratorT(TLink* pxLink) : m_pxLink(pxLink) {}
        TRef operator*() const { return static_cast<Node*>(const_cast<Link*>(m_pxLink))->m_xData; }
        IteratorT& operator++()
        {
            m_pxLink = m_pxLink->m_pxNext;
            return *this;
        }
        bool operator!=(IteratorT const& xOther) const { return m_pxLink != xOther.m_pxLink; }

    private:
        TLink* m_pxLink;
    };
    typedef IteratorT<T&, Link> Iterator;
    typedef IteratorT<T const&, Link const> ConstIterator;

    Iterator begin() { return Iterator(m_xSentinel.m_pxNext); }
    Iterator end() { return Iterator(&m_xSentinel); }
    ConstIterator begin() const { return ConstIterator(m_xSentinel.m_pxNext); }
    ConstIterator end() const { return ConstIterator(&m_xSentinel); }

private:
    Node* AsNode(Link* pxLink) const { return pxLink == &m_xSentinel ? nullptr : static_cast<Node*>(pxLink); }

    static void Unlink(Link* pxLink)
    {
        pxLink->m_pxPrev->m_pxNext = pxLink->m_pxNext;
        pxLink->m_pxNext->m_pxPrev = pxLink->m_pxPrev;
    }

    template <typename TValue>
    Node* LinkBefore(Link* pxPosition, TValue&& xValue)
    {
        void* pvMemory = Tolva_CollectionHelper::Allocate(m_pxAllocator, sizeof(Node));
        if (!pvMemory)
            return nullptr;
        Node* pxNode = ::new (pvMemory) Node(std::forward<TValue>(xValue));
        pxNode->m_pxNext = pxPosition;
        pxNode->m_pxPrev = pxPosition->m_pxPrev;
        pxPosition->m_pxPrev->m_pxNext = pxNode;
        pxPosition->m_pxPrev = pxNode;
        ++m_uCount;
        return pxNode;
    }

    Link m_xSentinel;
    unsigned m_uCount = 0;
    Tolva_Allocator* m_pxAllocator;
};
