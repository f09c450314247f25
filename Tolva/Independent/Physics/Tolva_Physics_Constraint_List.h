#pragma once
// Tolva_Physics_Constraint_List<T>: the constraints attached to one body, a
// doubly linked list of nodes (value, next, previous) with a head and a tail.
// Add puts a node at the head; Erase of a null node or one not in the list
// does nothing. The list owns its nodes, not the values.
//
//   xList.Add(pxConstraint);            // false when out of memory
//   xList.Erase(xList.Find(pxConstraint));
//
// Threads: one thread at a time per list (the body's owner).
#include <new>

template <class T>
class Tolva_Physics_Constraint_List
{
public:
    struct Node
    {
        T m_xValue;
        Node* m_pxNext;
        Node* m_pxPrevious;
    };

    Tolva_Physics_Constraint_List() = default;
    ~Tolva_Physics_Constraint_List() { Clear(); }
    Tolva_Physics_Constraint_List(Tolva_Physics_Constraint_List const&) = delete;
    Tolva_Physics_Constraint_List& operator=(Tolva_Physics_Constraint_List const&) = delete;

    bool Add(const T& rxValue) { return AddNode(rxValue) != nullptr; }

    // The new head node (its address is the value's handle); null when out
    // of memory.
    Node* AddNode(const T& rxValue)
    {
        Node* const pxNode = new (std::nothrow) Node{rxValue, m_pxHead, nullptr};
        if (!pxNode)
            return nullptr;
        if (m_pxHead)
            m_pxHead->m_pxPrevious = pxNode;
        else
            m_pxTail = pxNode;
        m_pxHead = pxNode;
        return pxNode;
    }

    // The first node holding the value, null when none does.
    Node* Find(const T& rxValue) const
    {
        for (Node* pxNode = m_pxHead; pxNode; pxNode = pxNode->m_pxNext)
            if (pxNode->m_xValue == rxValue)
                return pxNode;
        return nullptr;
    }

    void Erase(Node* pxNode)
    {
        if (!Contains(pxNode))
            return;
        (pxNode->m_pxPrevious ? pxNode->m_pxPrevious->m_pxNext : m_pxHead) = pxNode->m_pxNext;
        (pxNode->m_pxNext ? pxNode->m_pxNext->m_pxPrevious : m_pxTail) = pxNode->m_pxPrevious;
        delete pxNode;
    }

    // Frees every node; head and tail become null.
    void Clear()
    {
        while (Node* const pxNode = m_pxHead)
        {
            m_pxHead = pxNode->m_pxNext;
            delete pxNode;
        }
        m_pxTail = nullptr;
    }

    Node* GetHead() const { return m_pxHead; }
    Node* GetTail() const { return m_pxTail; }
    bool IsEmpty() const { return m_pxHead == nullptr; }

private:
    bool Contains(const Node* pxNode) const
    {
        if (!pxNode)
            return false;
        for (const Node* pxEach = m_pxHead; pxEach; pxEach = pxEach->m_pxNext)
            if (pxEach == pxNode)
                return true;
        return false;
    }

    Node* m_pxHead = nullptr;
    Node* m_pxTail = nullptr;
};
