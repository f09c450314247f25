#pragma once
// Tolva_AStarSearch<TNode, THash, TFinal>: a general A* search over any graph whose
// vertices are TNode objects, asked through virtual hooks (link count, link
// usable, node a link leads to, estimate, link cost, goal test). THash
// (a functor: unsigned operator()(TNode const*)) keys the record of each
// reached node; the gamescene actor searches location nodes with it
// (Tolva_EntityNodeAStar) and the game its own tactical graph.
//
//   Tolva_EntityNodeAStar xSearch(8);                 // 256 table slots at first
//   xSearch.SetGoal(pxGoal);
//   Tolva_Collection_LinkedList<Tolva_ServerEntity_Node const*> xPath;
//   if (xSearch.Search(pxStart, xPath)) ...start to goal, ahead of what xPath held...;
//
// The open list is ordered by estimated total, and among equal totals the
// record opened last comes first (as if each opening went before the first
// entry of greater or equal total in a sorted list). It is a binary heap
// keyed by (total, opening number): the same order of expansion as that
// sorted list, without walking it on every opening. A record opened again
// gets a new entry; the old one goes stale and is passed over. There is no
// closed set: a reached node opens again whenever a strictly cheaper route
// to it turns up, so link costs must not be negative; the search counts a
// negative or non-finite cost as 0, or a bad link would re-open its nodes
// for ever. Estimates must not be NaN (nothing orders them).
//
// Records (32 bytes) come from a pool of 256-record blocks. The record table
// is open-addressed (2^uTableSizeExponent slots at first, doubling at three
// quarters full) and keyed by the node; its slots and the open heap are kept
// between searches. After Search the table and open list are empty again.
// Memory running out for a record, a table slot or an open entry skips that
// node.
//
// TFinal, when given, is the final class deriving from the template: the
// search then calls its hooks directly instead of through the vtable.
// While a record's links are weighed, GetExpandingRecord answers it (its
// parent is the record it was reached from), for costs that depend on the
// way a node was reached.
//
// Threads: one thread at a time per search object (the pool has no lock).
#include "Tolva/Independent/Collections/Tolva_Collection_LinkedList.h"
#include "Tolva/Independent/Collections/Tolva_ResizingMempool.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

template <class TNode, class THash, class TFinal = void>
class Tolva_AStarSearch
{
public:
    static constexpr unsigned int kuRecordsPerBlock = 256;
    static constexpr float kfUnreached = 1.0e30f;

    struct AStarNode
    {
        TNode const* m_pxNode = nullptr;
        float m_fCostSoFar = kfUnreached;
        float m_fEstimate = 0.0f;
        float m_fTotal = 0.0f;
        // 0 while the record is not in the open list, else the number of
        // its latest opening: heap entries of earlier openings are stale.
        unsigned int m_uOpening = 0;
        AStarNode* m_pxParent = nullptr;

        bool IsInOpenList() const { return m_uOpening != 0; }
    };
    static_assert(sizeof(void*) != 8 || sizeof(AStarNode) == 32, "a search record is 32 bytes");

    using PathList = Tolva_Collection_LinkedList<TNode const*>;

    // The record table has 2^uTableSizeExponent slots at first.
    explicit Tolva_AStarSearch(unsigned int uTableSizeExponent)
        : m_uFirstCapacity(1u << (uTableSizeExponent > 16 ? 16 : uTableSizeExponent)),
          m_xPool(kuRecordsPerBlock, sizeof(AStarNode), false)
    {
    }
    Tolva_AStarSearch(Tolva_AStarSearch const&) = delete;
    Tolva_AStarSearch& operator=(Tolva_AStarSearch const&) = delete;

    virtual ~Tolva_AStarSearch()
    {
        Tolva_AStarSearch::ShutdownSearch();
        std::free(m_pxTable);
        std::free(m_pxOpen);
    }
    virtual bool InitialiseSearch() { return true; }
    // Empties the open list and the table, the records going back to the pool.
    virtual void ShutdownSearch()
    {
        m_uOpenCount = 0;
        m_uOpenings = 0;
        if (m_uTableCount)
            std::memset(static_cast<void*>(m_pxTable), 0, sizeof(Slot) * m_uTableCapacity);
        m_uTableCount = 0;
        // Every record is in the table: they all go back at once.
        m_xPool.ForceReset();
    }
    virtual bool GetNumberOfLinks(TNode const* pxNode, unsigned int& ruCount) = 0;
    virtual bool CanUseLink(TNode const* pxNode, unsigned int uIndex) = 0;
    virtual bool GetLinkedNode(TNode const* pxNode, unsigned int uIndex, TNode const*& rpxLinked) = 0;
    virtual float EstimateCostToGoal(TNode const* pxNode) = 0;
    virtual float CalculateTraversalCost(TNode const* pxNode, unsigned int uIndex, TNode const* pxLinked) = 0;
    virtual bool GoalAchieved(TNode const* pxNode) = 0;

    // Puts the path from start to goal at the front of rxList (what it held
    // stays, after it); false when there is none.
    bool Search(TNode const* pxStart, PathList& rxList);

protected:
    // The record whose links the search is weighing; null outside that.
    AStarNode const* GetExpandingRecord() const { return m_pxExpanding; }

private:
    using Hooks = std::conditional_t<std::is_void_v<TFinal>, Tolva_AStarSearch, TFinal>;

    struct OpenEntry
    {
        float m_fTotal;
        unsigned int m_uOpening;
        AStarNode* m_pxRecord;
    };
    // a goes first: lower total, or the same total and opened later.
    static bool IsBefore(OpenEntry const& a, OpenEntry const& b)
    {
        return a.m_fTotal < b.m_fTotal || (a.m_fTotal == b.m_fTotal && a.m_uOpening > b.m_uOpening);
    }

    unsigned int HomeSlot(TNode const* pxNode) const
    {
        // Fibonacci spread of the hash: guids and other dense keys land apart.
        return static_cast<unsigned int>((static_cast<uint64_t>(THash()(pxNode) * 0x9E3779B1u) * m_uTableCapacity) >> 32);
    }
    // A table slot keeps its node beside the record, so that probing reads
    // no record.
    struct Slot
    {
        TNode const* m_pxNode;
        AStarNode* m_pxRecord;
    };
    bool GrowTable();
    AStarNode* FindOrCreateRecord(TNode const* pxNode)
    {
        if (m_uTableCapacity)
            for (unsigned int uSlot = HomeSlot(pxNode); m_pxTable[uSlot].m_pxRecord; uSlot = (uSlot + 1) & (m_uTableCapacity - 1))
                if (m_pxTable[uSlot].m_pxNode == pxNode)
                    return m_pxTable[uSlot].m_pxRecord;
        return CreateRecord(pxNode);
    }
    AStarNode* CreateRecord(TNode const* pxNode);
    void InsertSlot(TNode const* pxNode, AStarNode* pxRecord)
    {
        unsigned int uSlot = HomeSlot(pxNode);
        while (m_pxTable[uSlot].m_pxRecord)
            uSlot = (uSlot + 1) & (m_uTableCapacity - 1);
        m_pxTable[uSlot] = {pxNode, pxRecord};
    }
    // Opens the record at its total; an entry it had already goes stale
    // (the same as taking it out of the list first).
    void Open(AStarNode* pxRecord);
    // The first open record, taken out of the list; null when none is left.
    AStarNode* TakeFirst();
    void SiftUp(unsigned int uAt, OpenEntry const& rxEntry);
    void SiftDown(unsigned int uAt, OpenEntry const& rxEntry);

    unsigned int m_uFirstCapacity;
    Slot* m_pxTable = nullptr;
    unsigned int m_uTableCapacity = 0;
    unsigned int m_uTableCount = 0;
    OpenEntry* m_pxOpen = nullptr;
    unsigned int m_uOpenCapacity = 0;
    unsigned int m_uOpenCount = 0;
    unsigned int m_uOpenings = 0;
    Tolva_ResizingMempool m_xPool;
    AStarNode const* m_pxExpanding = nullptr;
};

template <class TNode, class THash, class TFinal>
bool Tolva_AStarSearch<TNode, THash, TFinal>::GrowTable()
{
    unsigned int const uOldCapacity = m_uTableCapacity;
    unsigned int const uCapacity = uOldCapacity ? uOldCapacity * 2 : m_uFirstCapacity;
    if (uCapacity < uOldCapacity)
        return false;
    auto* pxTable = static_cast<Slot*>(std::calloc(uCapacity, sizeof(Slot)));
    if (!pxTable)
        return false;
    Slot* pxOld = m_pxTable;
    m_pxTable = pxTable;
    m_uTableCapacity = uCapacity;
    for (unsigned int u = 0; u < uOldCapacity; ++u)
        if (pxOld[u].m_pxRecord)
            InsertSlot(pxOld[u].m_pxNode, pxOld[u].m_pxRecord);
    std::free(pxOld);
    return true;
}

template <class TNode, class THash, class TFinal>
typename Tolva_AStarSearch<TNode, THash, TFinal>::AStarNode* Tolva_AStarSearch<TNode, THash, TFinal>::CreateRecord(
    TNode const* pxNode)
{
    // Room for one more keeps the table at most three quarters full.
    if ((m_uTableCount + 1) * 4 > m_uTableCapacity * 3 && !GrowTable())
        return nullptr;
    void* pMemory = m_xPool.Allocate();
    if (!pMemory)
        return nullptr;
    AStarNode* pxRecord = ::new (pMemory) AStarNode();
    pxRecord->m_pxNode = pxNode;
    InsertSlot(pxNode, pxRecord);
    ++m_uTableCount;
    return pxRecord;
}

template <class TNode, class THash, class TFinal>
void Tolva_AStarSearch<TNode, THash, TFinal>::SiftUp(unsigned int uAt, OpenEntry const& rxEntry)
{
    while (uAt > 0)
    {
        unsigned int const uUp = (uAt - 1) / 2;
        if (!IsBefore(rxEntry, m_pxOpen[uUp]))
            break;
        m_pxOpen[uAt] = m_pxOpen[uUp];
        uAt = uUp;
    }
    m_pxOpen[uAt] = rxEntry;
}

template <class TNode, class THash, class TFinal>
void Tolva_AStarSearch<TNode, THash, TFinal>::SiftDown(unsigned int uAt, OpenEntry const& rxEntry)
{
    for (;;)
    {
        unsigned int uChild = 2 * uAt + 1;
        if (uChild >= m_uOpenCount)
            break;
        if (uChild + 1 < m_uOpenCount && IsBefore(m_pxOpen[uChild + 1], m_pxOpen[uChild]))
            ++uChild;
        if (!IsBefore(m_pxOpen[uChild], rxEntry))
            break;
        m_pxOpen[uAt] = m_pxOpen[uChild];
        uAt = uChild;
    }
    m_pxOpen[uAt] = rxEntry;
}

template <class TNode, class THash, class TFinal>
void Tolva_AStarSearch<TNode, THash, TFinal>::Open(AStarNode* pxRecord)
{
    // An earlier entry of the record stays in the heap, stale: its opening
    // number no longer matches, and TakeFirst passes over it.
    pxRecord->m_uOpening = 0;
    if (m_uOpenCount == m_uOpenCapacity)
    {
        unsigned int const uCapacity = m_uOpenCapacity ? m_uOpenCapacity * 2 : 64;
        auto* pxOpen = uCapacity > m_uOpenCapacity
                           ? static_cast<OpenEntry*>(std::realloc(m_pxOpen, sizeof(OpenEntry) * uCapacity))
                           : nullptr;
        if (!pxOpen)
            return; // no memory: the record stays closed
        m_pxOpen = pxOpen;
        m_uOpenCapacity = uCapacity;
    }
    // Numbers start at 1: 0 marks a closed record.
    OpenEntry const xEntry{pxRecord->m_fTotal, ++m_uOpenings, pxRecord};
    pxRecord->m_uOpening = xEntry.m_uOpening;
    SiftUp(m_uOpenCount++, xEntry);
}

template <class TNode, class THash, class TFinal>
typename Tolva_AStarSearch<TNode, THash, TFinal>::AStarNode* Tolva_AStarSearch<TNode, THash, TFinal>::TakeFirst()
{
    while (m_uOpenCount)
    {
        OpenEntry const xFirst = m_pxOpen[0];
        if (--m_uOpenCount)
            SiftDown(0, m_pxOpen[m_uOpenCount]);
        if (xFirst.m_uOpening == xFirst.m_pxRecord->m_uOpening)
        {
            xFirst.m_pxRecord->m_uOpening = 0;
            return xFirst.m_pxRecord;
        }
    }
    return nullptr;
}

template <class TNode, class THash, class TFinal>
bool Tolva_AStarSearch<TNode, THash, TFinal>::Search(TNode const* pxStart, PathList& rxList)
{
    Hooks& rxHooks = static_cast<Hooks&>(*this);
    if (rxHooks.InitialiseSearch() && pxStart)
    {
        if (AStarNode* pxRecord = FindOrCreateRecord(pxStart))
        {
            pxRecord->m_fCostSoFar = 0.0f;
            pxRecord->m_fEstimate = rxHooks.EstimateCostToGoal(pxStart);
            pxRecord->m_fTotal = pxRecord->m_fEstimate;
            Open(pxRecord);
        }
    }
    while (AStarNode* pxRecord = TakeFirst())
    {
        TNode const* pxNode = pxRecord->m_pxNode;
        if (rxHooks.GoalAchieved(pxNode))
        {
            for (AStarNode const* pxAt = pxRecord; pxAt; pxAt = pxAt->m_pxParent)
                rxList.PushFront(pxAt->m_pxNode);
            rxHooks.ShutdownSearch();
            return true;
        }
        unsigned int uCount = 0;
        if (!rxHooks.GetNumberOfLinks(pxNode, uCount))
            continue;
        m_pxExpanding = pxRecord;
        for (unsigned int uLink = 0; uLink < uCount; ++uLink)
        {
            TNode const* pxLinked = nullptr;
            if (!rxHooks.CanUseLink(pxNode, uLink) || !rxHooks.GetLinkedNode(pxNode, uLink, pxLinked) || !pxLinked)
                continue;
            AStarNode* pxNext = FindOrCreateRecord(pxLinked);
            if (!pxNext)
                continue;
            float fCost = rxHooks.CalculateTraversalCost(pxNode, uLink, pxLinked);
            if (!(fCost >= 0.0f) || !std::isfinite(fCost))
                fCost = 0.0f;
            float const fCostSoFar = pxRecord->m_fCostSoFar + fCost;
            if (!(fCostSoFar < pxNext->m_fCostSoFar))
                continue;
            pxNext->m_fCostSoFar = fCostSoFar;
            pxNext->m_fEstimate = rxHooks.EstimateCostToGoal(pxLinked);
            pxNext->m_fTotal = fCostSoFar + pxNext->m_fEstimate;
            pxNext->m_pxParent = pxRecord;
            Open(pxNext);
        }
        m_pxExpanding = nullptr;
    }
    rxHooks.ShutdownSearch();
    return false;
}
