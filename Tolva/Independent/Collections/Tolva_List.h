#pragma once
// Tolva_List<T>: a doubly linked list of T pointers (head, tail, count). The
// list owns its nodes, not the objects. Nodes come from the installable
// per-type supply function (a pool, say) and go back through the return
// function; with none installed they come from the heap. Not locked.
//
// Threads: not locked; one thread at a time per list. Install the supply and
// return functions before any list of the type is used.

#include <new>

template <class T>
struct Tolva_ListNode
{
    T* pxData;
    Tolva_ListNode* pxPrev;
    Tolva_ListNode* pxNext;
};

template <class T>
class Tolva_List
{
public:
    using Node = Tolva_ListNode<T>;

    // Supply: one node's worth of memory (sizeof(Node)) or null.
    static void* (*s_pMemSupplyFuncPtr)();
    static void (*s_pMemReturnFuncPtr)(void*);

    Tolva_List() = default;
    ~Tolva_List() { ClearList(); }
    Tolva_List(Tolva_List const&) = delete;
    Tolva_List& operator=(Tolva_List const&) = delete;

    Node* GetHead() const { return m_pxHead; }
    Node* GetTail() const { return m_pxTail; }
    unsigned int GetCount() const { return m_uCount; }
    bool IsEmpty() const { return m_uCount == 0; }

    // Adds at the head or appends at the tail; the new node, or null when no
    // node could be had (the list is unchanged).
    Node* AddToList(T* data, bool atFront)
    {
        if (atFront)
            return InsertBeforeNode(m_pxHead, data);
        return InsertBeforeNode(nullptr, data);
    }

    // Adds at the tail unless the pointer is in the list already; the node
    // holding it either way (null only when a node could not be had).
    Node* AddToListIfAbsent(T* data)
    {
        if (Node* existing = FindNode(data))
            return existing;
        return AddToList(data, false);
    }

    // Inserts before the given node (null: at the tail).
    Node* InsertBeforeNode(Node* before, T* data)
    {
        Node* node = NewNode();
        if (!node)
            return nullptr;
        node->pxData = data;
        Link(node, before);
        ++m_uCount;
        return node;
    }

    Node* FindNode(T const* data) const
    {
        for (Node* node = m_pxHead; node; node = node->pxNext)
            if (node->pxData == data)
                return node;
        return nullptr;
    }

    // Moves one of this list's nodes into destination (which may be this
    // list) before the given node there (null: at its tail). No node is
    // released or allocated.
    void MoveNodeBefore(Node* node, Tolva_List& destination, Node* before)
    {
        if (!node || node == before)
            return;
        Unlink(node);
        --m_uCount;
        destination.Link(node, before);
        ++destination.m_uCount;
    }

    // Unlinks the node and releases it; null is ignored.
    void RemoveNodeFromList(Node* node)
    {
        if (!node)
            return;
        Unlink(node);
        --m_uCount;
        ReleaseNode(node);
    }

    // Releases every node (the objects are not touched).
    void ClearList()
    {
        Node* node = m_pxHead;
        while (node)
        {
            Node* next = node->pxNext;
            ReleaseNode(node);
            node = next;
        }
        m_pxHead = m_pxTail = nullptr;
        m_uCount = 0;
    }

private:
    void Link(Node* node, Node* before)
    {
        node->pxNext = before;
        node->pxPrev = before ? before->pxPrev : m_pxTail;
        if (node->pxPrev)
            node->pxPrev->pxNext = node;
        else
            m_pxHead = node;
        if (before)
            before->pxPrev = node;
        else
            m_pxTail = node;
    }

    void Unlink(Node* node)
    {
        if (node->pxPrev)
            node->pxPrev->pxNext = node->pxNext;
        else
            m_pxHead = node->pxNext;
        if (node->pxNext)
            node->pxNext->pxPrev = node->pxPrev;
        else
            m_pxTail = node->pxPrev;
    }

    static Node* NewNode()
    {
        void* memory = s_pMemSupplyFuncPtr ? s_pMemSupplyFuncPtr() : ::operator new(sizeof(Node), std::nothrow);
        return memory ? ::new (memory) Node{} : nullptr;
    }

    static void ReleaseNode(Node* node)
    {
        if (s_pMemReturnFuncPtr)
            s_pMemReturnFuncPtr(node);
        else
            ::operator delete(node);
    }

    Node* m_pxHead = nullptr;
    Node* m_pxTail = nullptr;
    unsigned int m_uCount = 0;
};

template <class T>
void* (*Tolva_List<T>::s_pMemSupplyFuncPtr)() = nullptr;
template <class T>
void (*Tolva_List<T>::s_pMemReturnFuncPtr)(void*) = nullptr;
