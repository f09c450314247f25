#pragma once
// Tolva_AStarSearch<TNode, THash>: a general A* search over any graph whose
// vertices are TNode objects, asked through virtual hooks (link count, link
// usable, node a link leads to, estimate, link cost, goal test). THash
// (a functor: unsigned operator()(TNode const*)) keys the record of each
// reached node; the gamescene actor searches location nodes with it
// (Tolva_EntityNodeAStar) and the game its own tactical graph.
//
//   Tolva_EntityNodeAStar xSearch(8);                 // 256 record buckets
//   xSearch.SetGoal(pxGoal);
//   Tolva_Collection_LinkedList<Tolva_ServerEntity_Node const*> xPath;
//   if (xSearch.Search(pxStart, xPath)) ...start to goal, ahead of what xPath held...;
//
// The open list stays sorted by estimated total (a new entry goes before the
// first of greater or equal total, so among equal totals the newest is
// expanded first). There is no closed set: a reached node opens again
// whenever a strictly cheaper route to it turns up, so link costs must not
// be negative; the search counts a negative or non-finite cost as 0, or a
// bad link would re-open its nodes for ever.
//
// Records (32 bytes) come from a pool of 256-record blocks; the open list's and the table's entries are recycled
// between searches. After Search the table and open list are empty again.
// Memory running out for a record skips that node.
//
// Threads: one thread at a time per search object (the pool has no lock).
#include "Tolva/Independent/Collections/Tolva_Collection_HashTable.h"
#include "Tolva/Independent/Collections/Tolva_Collection_LinkedList.h"
#include "Tolva/Independent/Collections/Tolva_ResizingMempool.h"
#include "Tolva/Independent/Core/Memory/Tolva_Allocator.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

// Hands out equal blocks and keeps the ones given back for the next call,
// so containers emptied and refilled search after search allocate nothing.
class Tolva_AStarSearch_Recycler final : public Tolva_Allocator
{
public:
    Tolva_AStarSearch_Recycler() = default;
    Tolva_AStarSearch_Recycler(Tolva_AStarSearch_Recycler const&) = delete;
    Tolva_AStarSearch_Recycler& operator=(Tolva_AStarSearch_Recycler const&) = delete;
    ~Tolva_AStarSearch_Recycler() override
    {
        while (m_pxFree)
        {
            Free* pxNext = m_pxFree->m_pxNext;
            std::free(m_pxFree);
            m_pxFree = pxNext;
        }
    }
    void* Allocate(unsigned int uSize) override
    {
        if (m_pxFree && uSize <= m_uSize)
        {
            Free* pxBlock = m_pxFree;
            m_pxFree = pxBlock->m_pxNext;
            return pxBlock;
        }
        if (uSize > m_uSize)
            m_uSize = uSize < sizeof(Free) ? static_cast<unsigned int>(sizeof(Free)) : uSize;
        return std::malloc(m_uSize);
    }
    void Deallocate(void* pBlock) override
    {
        if (!pBlock)
            return;
        Free* pxBlock = static_cast<Free*>(pBlock);
        pxBlock->m_pxNext = m_pxFree;
        m_pxFree = pxBlock;
    }

private:
    struct Free
    {
        Free* m_pxNext;
    };
    Free* m_pxFree = nullptr;
    unsigned int m_uSize = 0;
};

template <class TNode, class THash>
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
        bool m_bInOpenList = false;
        AStarNode* m_pxParent = nullptr;
    };
    static_assert(sizeof(void*) != 8 || sizeof(AStarNode) == 32, "a search record is 32 bytes");

    using PathList = Tolva_Collection_LinkedList<TNode const*>;

    // The record table has 2^uTableSizeExponent buckets.
    explicit Tolva_AStarSearch(unsigned int uTableSizeExponent)
        : m_xOpenList(&m_xOpenRecycler),
          m_xTable(1u << (uTableSizeExponent > 16 ? 16 : uTableSizeExponent), &m_xTableRecycler),
          m_xPool(kuRecordsPerBlock, sizeof(AStarNode), false)
    {
    }
    Tolva_AStarSearch(Tolva_AStarSearch const&) = delete;
    Tolva_AStarSearch& operator=(Tolva_AStarSearch const&) = delete;

    virtual ~Tolva_AStarSearch() { Tolva_AStarSearch::ShutdownSearch(); }
    virtual bool InitialiseSearch() { return true; }
    // Empties the open list and the table, the records going back to the pool.
    virtual void ShutdownSearch()
    {
        m_xOpenList.Clear();
        m_xTable.Clear();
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

private:
    struct KeyHash
    {
        static unsigned Hash(uintptr_t uKey) { return THash()(reinterpret_cast<TNode const*>(uKey)); }
    };
    using Table = Tolva_Collection_HashTable<uintptr_t, AStarNode*, KeyHash>;

    AStarNode* FindOrCreateRecord(TNode const* pxNode);
    void RemoveFromOpenList(AStarNode* pxRecord);
    void InsertIntoOpenList(AStarNode* pxRecord);

    Tolva_AStarSearch_Recycler m_xOpenRecycler;
    Tolva_AStarSearch_Recycler m_xTableRecycler;
    Tolva_Collection_LinkedList<AStarNode*> m_xOpenList;
    Table m_xTable;
    Tolva_ResizingMempool m_xPool;
};

template <class TNode, class THash>
typename Tolva_AStarSearch<TNode, THash>::AStarNode* Tolva_AStarSearch<TNode, THash>::FindOrCreateRecord(TNode const* pxNode)
{
    uintptr_t const uKey = reinterpret_cast<uintptr_t>(pxNode);
    if (AStarNode** ppxFound = m_xTable.Find(uKey))
        return *ppxFound;
    void* pMemory = m_xPool.Allocate();
    if (!pMemory)
        return nullptr;
    AStarNode* pxRecord = ::new (pMemory) AStarNode();
    pxRecord->m_pxNode = pxNode;
    if (!m_xTable.Insert(uKey, pxRecord))
    {
        m_xPool.Deallocate(pxRecord);
        return nullptr;
    }
    return pxRecord;
}

template <class TNode, class THash>
void Tolva_AStarSearch<TNode, THash>::RemoveFromOpenList(AStarNode* pxRecord)
{
    if (!pxRecord->m_bInOpenList)
        return;
    // From the back: a record opened again was usually opened late.
    for (auto* pxEntry = m_xOpenList.GetTail(); pxEntry; pxEntry = m_xOpenList.GetPrev(pxEntry))
        if (pxEntry->m_xData == pxRecord)
        {
            m_xOpenList.EraseNode(pxEntry);
            break;
        }
    pxRecord->m_bInOpenList = false;
}

template <class TNode, class THash>
void Tolva_AStarSearch<TNode, THash>::InsertIntoOpenList(AStarNode* pxRecord)
{
    // Before the first entry of greater or equal total. Found from the back,
    // past the entries of greater or equal total: totals along a search
    // mostly grow, so the place is usually near the end.
    auto* pxAfter = m_xOpenList.GetTail();
    while (pxAfter && pxAfter->m_xData->m_fTotal >= pxRecord->m_fTotal)
        pxAfter = m_xOpenList.GetPrev(pxAfter);
    if (!(pxAfter ? m_xOpenList.InsertAfter(pxAfter, pxRecord) : m_xOpenList.PushFront(pxRecord)))
        return; // no memory: the record stays closed
    pxRecord->m_bInOpenList = true;
}

template <class TNode, class THash>
bool Tolva_AStarSearch<TNode, THash>::Search(TNode const* pxStart, PathList& rxList)
{
    if (InitialiseSearch() && pxStart)
    {
        if (AStarNode* pxRecord = FindOrCreateRecord(pxStart))
        {
            pxRecord->m_fCostSoFar = 0.0f;
            pxRecord->m_fEstimate = EstimateCostToGoal(pxStart);
            pxRecord->m_fTotal = pxRecord->m_fEstimate;
            RemoveFromOpenList(pxRecord);
            InsertIntoOpenList(pxRecord);
        }
    }
    while (auto* pxFirst = m_xOpenList.GetHead())
    {
        AStarNode* pxRecord = pxFirst->m_xData;
        m_xOpenList.EraseNode(pxFirst);
        pxRecord->m_bInOpenList = false;
        TNode const* pxNode = pxRecord->m_pxNode;
        if (GoalAchieved(pxNode))
        {
            for (AStarNode const* pxAt = pxRecord; pxAt; pxAt = pxAt->m_pxParent)
                rxList.PushFront(pxAt->m_pxNode);
            ShutdownSearch();
            return true;
        }
        unsigned int uCount = 0;
        if (!GetNumberOfLinks(pxNode, uCount))
            continue;
        for (unsigned int uLink = 0; uLink < uCount; ++uLink)
        {
            TNode const* pxLinked = nullptr;
            if (!CanUseLink(pxNode, uLink) || !GetLinkedNode(pxNode, uLink, pxLinked) || !pxLinked)
                continue;
            AStarNode* pxNext = FindOrCreateRecord(pxLinked);
            if (!pxNext)
                continue;
            float fCost = CalculateTraversalCost(pxNode, uLink, pxLinked);
            if (!(fCost >= 0.0f) || !std::isfinite(fCost))
                fCost = 0.0f;
            float const fCostSoFar = pxRecord->m_fCostSoFar + fCost;
            if (!(fCostSoFar < pxNext->m_fCostSoFar))
                continue;
            pxNext->m_fCostSoFar = fCostSoFar;
            pxNext->m_fEstimate = EstimateCostToGoal(pxLinked);
            pxNext->m_fTotal = fCostSoFar + pxNext->m_fEstimate;
            pxNext->m_pxParent = pxRecord;
            RemoveFromOpenList(pxNext);
            InsertIntoOpenList(pxNext);
        }
    }
    ShutdownSearch();
    return false;
}
