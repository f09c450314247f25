#pragma once
// Tolva_LinkList: a doubly linked list of values with head, tail and count.
//
// Each value sits in an element (Tolva_ListElt) that owners may keep and hand
// back to Remove. Elements come from the list's supply function when one is
// set, else from the general heap, and go back through its return function
// (else the heap); an insertion answers null and changes nothing when no
// element can be had.
//
//   Tolva_LinkList<unsigned> xGuids;
//   xGuids.PushBack(uGuid);
//   for (Tolva_ListElt<unsigned>* pxElt = xGuids.GetHead(); pxElt; pxElt = pxElt->m_pNext) ...;
//
// Threads: not locked; one thread at a time per container (or under its owner's
// lock).

#include <cstdlib>
#include <new>
#include <utility>

template <typename T>
struct Tolva_ListElt
{
    Tolva_ListElt* m_pNext;
    Tolva_ListElt* m_pPrev;
    T m_xData;
};

template <typename T>
class Tolva_LinkList
{
public:
    // pfnSupply answers uBytes of memory or null; pfnReturn takes it back.
    typedef void* (*SupplyFunction)(unsigned uBytes);
    typedef void (*ReturnFunction)(void* pvMemory);

    explicit Tolva_LinkList(SupplyFunction pfnSupply = nullptr, ReturnFunction pfnReturn = nullptr)
        : m_pfnSupply(pfnSupply), m_pfnReturn(pfnReturn)
    {
    }
    Tolva_LinkList(Tolva_LinkList const&) = delete;
    Tolva_LinkList& operator=(Tolva_LinkList const&) = delete;
    ~Tolva_LinkList() { Clear(); }

    // Only while the list is empty: a different source must take back what it gave.
    void SetMemoryFunctions(SupplyFunction pfnSupply, ReturnFunction pfnReturn)
    {
        if (m_uCount == 0)
        {
            m_pfnSupply = pfnSupply;
            m_pfnReturn = pfnReturn;
        }
    }

    template <typename TValue>
    Tolva_ListElt<T>* PushBack(TValue&& xValue)
    {
        Tolva_ListElt<T>* pxElt = MakeElt(std::forward<TValue>(xValue));
        if (!pxElt)
            return nullptr;
        pxElt->m_pPrev = m_pxTail;
        if (m_pxTail)
            m_pxTail->m_pNext = pxElt;
        else
            m_pxHead = pxElt;
        m_pxTail = pxElt;
        ++m_uCount;
        return pxElt;
    }

    template <typename TValue>
    Tolva_ListElt<T>* PushFront(TValue&& xValue)
    {
        Tolva_ListElt<T>* pxElt = MakeElt(std::forward<TValue>(xValue));
        if (!pxElt)
            return nullptr;
        pxElt->m_pNext = m_pxHead;
        if (m_pxHead)
            m_pxHead->m_pPrev = pxElt;
        else
            m_pxTail = pxElt;
        m_pxHead = pxElt;
        ++m_uCount;
        return pxElt;
    }

    // Unlinks and frees an element of this list; false for null.
    bool Remove(Tolva_ListElt<T>* pxElt)
    {
        if (!pxElt)
            return false;
        if (pxElt->m_pPrev)
            pxElt->m_pPrev->m_pNext = pxElt->m_pNext;
        else
            m_pxHead = pxElt->m_pNext;
        if (pxElt->m_pNext)
            pxElt->m_pNext->m_pPrev = pxElt->m_pPrev;
        else
            m_pxTail = pxElt->m_pPrev;
        --m_uCount;
        FreeElt(pxElt);
        return true;
    }

    void Clear()
    {
        Tolva_ListElt<T>* pxElt = m_pxHead;
        while (pxElt)
        {
            Tolva_ListElt<T>* pxNext = pxElt->m_pNext;
            FreeElt(pxElt);
            pxElt = pxNext;
        }
        m_pxHead = nullptr;
        m_pxTail = nullptr;
        m_uCount = 0;
    }

    Tolva_ListElt<T>* GetHead() const { return m_pxHead; }
    Tolva_ListElt<T>* GetTail() const { return m_pxTail; }
    unsigned GetCount() const { return m_uCount; }
    bool IsEmpty() const { return m_uCount == 0; }

private:
    template <typename TValue>
    Tolva_ListElt<T>* MakeElt(TValue&& xValue)
    {
        unsigned const uBytes = sizeof(Tolva_ListElt<T>);
        void* pvMemory = m_pfnSupply ? m_pfnSupply(uBytes) : std::malloc(uBytes);
        if (!pvMemory)
            return nullptr;
        return ::new (pvMemory) Tolva_ListElt<T>{nullptr, nullptr, T(std::forward<TValue>(xValue))};
    }
    void FreeElt(Tolva_ListElt<T>* pxElt)
    {
        pxElt->~Tolva_ListElt<T>();
        // Supplied memory goes back through the return function (a supplier
        // without one keeps its memory); heap memory goes back to the heap.
        if (!m_pfnSupply)
            std::free(pxElt);
        else if (m_pfnReturn)
            m_pfnReturn(pxElt);
    }

    Tolva_ListElt<T>* m_pxHead = nullptr;
    Tolva_ListElt<T>* m_pxTail = nullptr;
    unsigned m_uCount = 0;
    SupplyFunction m_pfnSupply;
    ReturnFunction m_pfnReturn;
};
