#pragma once
// Tolva_ChainedHashTable: a small chained table of per-guid records (client
// create data, controllers by puppet). Rows are a power of two; an object
// goes at the front of row key & (rows - 1), its key being KeyOf()(object)
// (the object's GetGuid() unless told otherwise). The table does not own
// its objects, only its nodes (and its rows unless given them).
//
//   Tolva_ChainedHashTable<CreateData> xTable(32);
//   xTable.AddObject(pxData);
//   CreateData* pxTaken = xTable.RemoveObjectByHashID(uGuid);
//
// Nodes come from the allocation callback when one is given (it may answer
// null: the add fails), else from the heap; they go back through the release
// callback, else to the heap.
//
// Threads: one thread at a time.
#include <cstdint>
#include <new>

struct Tolva_ChainedHashTable_GuidKey
{
    template <class T>
    uint32_t operator()(T const* pxObject) const
    {
        return pxObject->GetGuid();
    }
};

template <class T, class KeyOf = Tolva_ChainedHashTable_GuidKey>
class Tolva_ChainedHashTable
{
public:
    struct Node
    {
        T* pxObject;
        Node* pxPrev;
        Node* pxNext;
    };
    using AllocateNodeFn = void* (*)();
    using ReleaseNodeFn = void (*)(void*);

    // uRows is raised to a power of two (at least 1); the table owns the rows.
    explicit Tolva_ChainedHashTable(uint32_t uRows, AllocateNodeFn pfnAllocate = nullptr,
                                    ReleaseNodeFn pfnRelease = nullptr)
        : m_pfnAllocate(pfnAllocate), m_pfnRelease(pfnRelease), m_bOwnsRows(true)
    {
        uint32_t uRounded = 1;
        while (uRounded < uRows && uRounded < (1u << 31))
            uRounded <<= 1;
        m_ppxRows = new (std::nothrow) Node*[uRounded]();
        m_uNumRows = m_ppxRows ? uRounded : 0;
    }
    // Over the caller's rows (uRows a power of two, all null), which the
    // table does not free.
    Tolva_ChainedHashTable(Node** ppxRows, uint32_t uRows, AllocateNodeFn pfnAllocate = nullptr,
                           ReleaseNodeFn pfnRelease = nullptr)
        : m_ppxRows(ppxRows), m_uNumRows(ppxRows && uRows && !(uRows & (uRows - 1)) ? uRows : 0),
          m_pfnAllocate(pfnAllocate), m_pfnRelease(pfnRelease), m_bOwnsRows(false)
    {
    }
    ~Tolva_ChainedHashTable()
    {
        for (uint32_t u = 0; u < m_uNumRows; ++u)
            ClearRow(u);
        m_uCount = 0;
        if (m_bOwnsRows)
            delete[] m_ppxRows;
    }
    Tolva_ChainedHashTable(Tolva_ChainedHashTable const&) = delete;
    Tolva_ChainedHashTable& operator=(Tolva_ChainedHashTable const&) = delete;

    // False when no node can be had.
    bool AddObject(T* pxObject)
    {
        if (!pxObject || m_uNumRows == 0)
            return false;
        void* const pMemory = m_pfnAllocate ? m_pfnAllocate() : ::operator new(sizeof(Node), std::nothrow);
        if (!pMemory)
            return false;
        Node*& rpxRow = m_ppxRows[GetRowIndex(KeyOf()(pxObject))];
        Node* const pxNode = ::new (pMemory) Node{pxObject, nullptr, rpxRow};
        if (rpxRow)
            rpxRow->pxPrev = pxNode;
        rpxRow = pxNode;
        ++m_uCount;
        return true;
    }
    // The first object of the key's row with that key, taken out; null when none.
    T* RemoveObjectByHashID(uint32_t uKey)
    {
        if (m_uNumRows == 0)
            return nullptr;
        uint32_t const uRow = GetRowIndex(uKey);
        for (Node* pxNode = m_ppxRows[uRow]; pxNode; pxNode = pxNode->pxNext)
        {
            if (KeyOf()(pxNode->pxObject) == uKey)
            {
                T* const pxObject = pxNode->pxObject;
                RemoveNodeFromRow(pxNode, uRow);
                return pxObject;
            }
        }
        return nullptr;
    }
    // The first object with the key, left in place; null when none.
    T* FindObjectByHashID(uint32_t uKey) const
    {
        if (m_uNumRows == 0)
            return nullptr;
        for (Node* pxNode = m_ppxRows[GetRowIndex(uKey)]; pxNode; pxNode = pxNode->pxNext)
            if (KeyOf()(pxNode->pxObject) == uKey)
                return pxNode->pxObject;
        return nullptr;
    }
    void RemoveNodeFromRow(Node* pxNode, uint32_t uRow)
    {
        if (pxNode->pxPrev)
            pxNode->pxPrev->pxNext = pxNode->pxNext;
        else
            m_ppxRows[uRow] = pxNode->pxNext;
        if (pxNode->pxNext)
            pxNode->pxNext->pxPrev = pxNode->pxPrev;
        ReleaseNode(pxNode);
        --m_uCount;
    }
    // Releases every node of the row (the objects are untouched).
    void ClearRow(uint32_t uRow)
    {
        Node* pxNode = m_ppxRows[uRow];
        while (pxNode)
        {
            Node* const pxNext = pxNode->pxNext;
            ReleaseNode(pxNode);
            --m_uCount;
            pxNode = pxNext;
        }
        m_ppxRows[uRow] = nullptr;
    }

    uint32_t GetRowIndex(uint32_t uKey) const { return uKey & (m_uNumRows - 1); }
    uint32_t GetNumRows() const { return m_uNumRows; }
    uint32_t GetCount() const { return m_uCount; }
    Node* GetRow(uint32_t uRow) const { return m_ppxRows[uRow]; }

private:
    void ReleaseNode(Node* pxNode)
    {
        pxNode->~Node();
        if (m_pfnRelease)
            m_pfnRelease(pxNode);
        else
            ::operator delete(pxNode);
    }

    Node** m_ppxRows = nullptr;
    uint32_t m_uNumRows = 0;
    uint32_t m_uCount = 0;
    AllocateNodeFn m_pfnAllocate;
    ReleaseNodeFn m_pfnRelease;
    bool m_bOwnsRows;
};
