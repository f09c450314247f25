#pragma once
// Tolva_Classified_List: a list of entities in which those of one class
// identifier lie together, with a guid table beside it, that may be walked
// while entities are added and removed.
//
//   Tolva_Classified_List<Tolva_Entity_Server> s_xList(10);   // guid table of 2^10 to start
//   s_xList.AddToList(pxEntity);
//   s_xList.StartIteration();
//   for (Tolva_Classified_List_It<Tolva_Entity_Server> xIt(s_xList, true); xIt.GetCurrent(); xIt.Next()) ...;
//   s_xList.FinishIteration();
//
// A new entity goes in front of its class's group, and a new class's group
// goes at the head, so each class is contiguous, newest first. While any
// walk is in progress (StartIteration .. FinishIteration) a removal only
// marks its node deleted, and Reset marks every node: walkers pass over
// marked nodes, and the last FinishIteration releases them, so a walker
// never follows a released node. With skip-destroyed set, walks also pass
// over destroyed entities (every entity during a mass destruction).
// DestroyAllObjects shuts down and deletes every entity of the list.
//
// Nodes and class markers come from Tolva_ClassifiedList_System's pools:
// without them (before its Initialise, or out of memory) AddToList fails.
//
// Threads: adding, removing, Reset and DestroyAllObjects on the main thread;
// worker tasks may walk (and FindEntity) while the main thread walks too.
#include "Tolva/Independent/Collections/Tolva_HashTable.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"

#include <atomic>
#include <cstdint>
#include <new>

template <class T>
struct Tolva_Classified_List_Node
{
    T* pxEntity;
    uint16_t usClassID;
    uint8_t ucDeleted;
    Tolva_Classified_List_Node* pxPrev;
    Tolva_Classified_List_Node* pxNext;
};

template <class T>
struct Tolva_Classified_List_ClassMarker
{
    Tolva_Classified_List_Node<T>* pxFirst;
    Tolva_Classified_List_Node<T>* pxLast;
    uint16_t usClassID;
};

template <class T>
class Tolva_Classified_List_It;

template <class T>
class Tolva_Classified_List
{
public:
    using Node = Tolva_Classified_List_Node<T>;
    using ClassMarker = Tolva_Classified_List_ClassMarker<T>;
    static_assert(sizeof(Node) <= Tolva_ClassifiedList_System::kNodeSize, "nodes fit the shared pool");
    static_assert(sizeof(ClassMarker) <= Tolva_ClassifiedList_System::kClassMarkerSize, "markers fit the shared pool");

    static constexpr uint32_t kFlagDestroyingAllObjects = 1u << 0;
    static constexpr uint32_t kFlagDeletionsPending = 1u << 1;

    // The guid table starts at 2^uShift entries (at least 8).
    explicit Tolva_Classified_List(unsigned int uShift)
        : m_xGuidTable(uShift < 31 ? 1u << uShift : 1u << 31), m_xClassTable(128)
    {
    }
    ~Tolva_Classified_List() { Reset(); }
    Tolva_Classified_List(Tolva_Classified_List const&) = delete;
    Tolva_Classified_List& operator=(Tolva_Classified_List const&) = delete;

    // False, and nothing changed, when the entity's guid is held already or
    // no node or marker can be had.
    bool AddToList(T* pxEntity)
    {
        if (!pxEntity || !m_xGuidTable.InternalInsert(pxEntity->GetGuid(), pxEntity))
            return false;
        uint16_t const usClassID = pxEntity->GetClassID();
        void* const pNodeMemory = Tolva_ClassifiedList_System::AllocateNode();
        if (!pNodeMemory)
        {
            m_xGuidTable.InternalErase(pxEntity->GetGuid(), pxEntity);
            return false;
        }
        Node* const pxNode = ::new (pNodeMemory) Node{pxEntity, usClassID, 0, nullptr, nullptr};
        if (ClassMarker* const pxMarker = m_xClassTable.Find(usClassID))
        {
            Node* const pxFirst = pxMarker->pxFirst;
            pxNode->pxPrev = pxFirst->pxPrev;
            pxNode->pxNext = pxFirst;
            if (pxFirst->pxPrev)
                pxFirst->pxPrev->pxNext = pxNode;
            pxFirst->pxPrev = pxNode;
            pxMarker->pxFirst = pxNode;
            if (m_pxHead == pxFirst)
                m_pxHead = pxNode;
            return true;
        }
        void* const pMarkerMemory = Tolva_ClassifiedList_System::AllocateClassMarker();
        ClassMarker* const pxMarker =
            pMarkerMemory ? ::new (pMarkerMemory) ClassMarker{pxNode, pxNode, usClassID} : nullptr;
        if (!pxMarker || !m_xClassTable.Insert(usClassID, pxMarker))
        {
            if (pxMarker)
                Tolva_ClassifiedList_System::FreeClassMarker(pxMarker);
            Tolva_ClassifiedList_System::FreeNode(pxNode);
            m_xGuidTable.InternalErase(pxEntity->GetGuid(), pxEntity);
            return false;
        }
        pxNode->pxNext = m_pxHead;
        if (m_pxHead)
            m_pxHead->pxPrev = pxNode;
        m_pxHead = pxNode;
        return true;
    }

    // Whether the entity was in the list.
    bool RemoveFromList(T* pxEntity)
    {
        if (!pxEntity || !m_xGuidTable.InternalErase(pxEntity->GetGuid(), pxEntity))
            return false;
        if (!(m_uFlags.load(std::memory_order_relaxed) & kFlagDestroyingAllObjects))
            DeleteObject(pxEntity);
        return true;
    }

    // Takes the entity's node out (only marks it while a walk is in progress).
    void DeleteObject(T* pxEntity)
    {
        ClassMarker* pxMarker = m_xClassTable.Find(pxEntity->GetClassID());
        if (!pxMarker)
            return;
        Node* const pxEnd = pxMarker->pxLast->pxNext;
        for (Node* pxNode = pxMarker->pxFirst; pxNode != pxEnd; pxNode = pxNode->pxNext)
        {
            // A node already marked belongs to an earlier stay of the entity.
            if (pxNode->pxEntity != pxEntity || pxNode->ucDeleted)
                continue;
            if (m_iIterationCount.load(std::memory_order_seq_cst) != 0)
            {
                pxNode->ucDeleted = 1;
                m_uFlags.fetch_or(kFlagDeletionsPending, std::memory_order_seq_cst);
            }
            else
                DeleteNode(pxNode, pxMarker);
            return;
        }
    }

    // Empties the list (the entities are untouched). During a walk the nodes
    // are only marked, and released when the last walk finishes.
    void Reset()
    {
        m_xGuidTable.Clear();
        if (m_iIterationCount.load(std::memory_order_seq_cst) != 0)
        {
            bool bAny = false;
            for (Node* pxNode = m_pxHead; pxNode; pxNode = pxNode->pxNext)
            {
                pxNode->ucDeleted = 1;
                bAny = true;
            }
            if (bAny)
                m_uFlags.fetch_or(kFlagDeletionsPending, std::memory_order_seq_cst);
            return;
        }
        ReleaseAll();
    }

    // Shuts down and deletes every entity of the list; their own
    // RemoveFromList calls leave the nodes, which go all at once at the end.
    void DestroyAllObjects()
    {
        m_uFlags.fetch_or(kFlagDestroyingAllObjects, std::memory_order_seq_cst);
        StartIteration();
        for (Tolva_Classified_List_It<T> xIt(*this, false); xIt.GetCurrent(); xIt.Next())
            xIt.GetCurrent()->PreDestructionShutdown();
        FinishIteration();
        for (Node* pxNode = m_pxHead; pxNode; pxNode = pxNode->pxNext)
        {
            T* const pxEntity = pxNode->pxEntity;
            pxNode->pxEntity = nullptr;
            if (!pxNode->ucDeleted)
                delete pxEntity;
        }
        m_xGuidTable.Clear();
        ReleaseAll();
        m_uFlags.fetch_and(~kFlagDestroyingAllObjects, std::memory_order_seq_cst);
    }

    // The walk protocol: StartIteration, walk with Tolva_Classified_List_It,
    // FinishIteration. The last walk to finish releases the marked nodes.
    void StartIteration() const { m_iIterationCount.fetch_add(1, std::memory_order_seq_cst); }
    void FinishIteration() const
    {
        if (m_iIterationCount.fetch_sub(1, std::memory_order_seq_cst) == 1 &&
            (m_uFlags.load(std::memory_order_seq_cst) & kFlagDeletionsPending))
        {
            FlushDeletedNodes();
            m_uFlags.fetch_and(~kFlagDeletionsPending, std::memory_order_seq_cst);
        }
    }

    // Unlinks and releases a node; when it was its class's only node the
    // marker goes too and rpxMarker becomes null.
    void DeleteNode(Node* pxNode, ClassMarker*& rpxMarker) const
    {
        if (pxNode->pxPrev)
            pxNode->pxPrev->pxNext = pxNode->pxNext;
        else
            m_pxHead = pxNode->pxNext;
        if (pxNode->pxNext)
            pxNode->pxNext->pxPrev = pxNode->pxPrev;
        if (rpxMarker)
        {
            if (rpxMarker->pxFirst == pxNode && rpxMarker->pxLast == pxNode)
            {
                m_xClassTable.Erase(rpxMarker->usClassID);
                Tolva_ClassifiedList_System::FreeClassMarker(rpxMarker);
                rpxMarker = nullptr;
            }
            else if (rpxMarker->pxFirst == pxNode)
                rpxMarker->pxFirst = pxNode->pxNext;
            else if (rpxMarker->pxLast == pxNode)
                rpxMarker->pxLast = pxNode->pxPrev;
        }
        Tolva_ClassifiedList_System::FreeNode(pxNode);
    }

    // Releases every node marked deleted.
    void FlushDeletedNodes() const
    {
        Node* pxNode = m_pxHead;
        while (pxNode)
        {
            Node* const pxNext = pxNode->pxNext;
            if (pxNode->ucDeleted)
            {
                ClassMarker* pxMarker = m_xClassTable.Find(pxNode->usClassID);
                DeleteNode(pxNode, pxMarker);
            }
            pxNode = pxNext;
        }
    }

    T* FindEntity(unsigned int uGuid, bool bSkipDestroyed) const { return m_xGuidTable.FindEntity(uGuid, bSkipDestroyed); }
    unsigned int GetCount() const { return m_xGuidTable.GetCount(); }
    Node* GetHead() const { return m_pxHead; }
    int GetIterationCount() const { return m_iIterationCount.load(std::memory_order_seq_cst); }
    uint32_t GetFlags() const { return m_uFlags.load(std::memory_order_seq_cst); }

private:
    // Releases every node and marker and empties the class table (no walk
    // in progress).
    void ReleaseAll()
    {
        {
            Tolva_HashTable_ConstIt<ClassMarker> xIt(m_xClassTable);
            for (; xIt.IsValid(); xIt.Next())
                Tolva_ClassifiedList_System::FreeClassMarker(xIt.GetCurrent());
        }
        m_xClassTable.AcquireExclusive();
        m_xClassTable.Internal_Reset();
        m_xClassTable.ReleaseExclusive();
        // Without the pool its blocks, and the nodes in them, are gone.
        Node* pxNode = Tolva_ClassifiedList_System::s_pxNodePool ? m_pxHead : nullptr;
        while (pxNode)
        {
            Node* const pxNext = pxNode->pxNext;
            Tolva_ClassifiedList_System::FreeNode(pxNode);
            pxNode = pxNext;
        }
        m_pxHead = nullptr;
        m_uFlags.fetch_and(~kFlagDeletionsPending, std::memory_order_seq_cst);
    }

    Tolva_EntityHashTable<T> m_xGuidTable;
    // Class identifiers are not guids: 999 is an ordinary class here.
    mutable Tolva_HashTable<ClassMarker> m_xClassTable;
    mutable Node* m_pxHead = nullptr;
    mutable std::atomic<int32_t> m_iIterationCount{0};
    mutable std::atomic<uint32_t> m_uFlags{0};
};

// One walk over a list, between the list's StartIteration and
// FinishIteration. GetCurrent() is null at the end.
template <class T>
class Tolva_Classified_List_It
{
public:
    Tolva_Classified_List_It(Tolva_Classified_List<T> const& rxList, bool bSkipDestroyed)
        : m_rxList(rxList), m_bSkipDestroyed(bSkipDestroyed)
    {
        Restart();
    }
    void Restart() { Settle(m_rxList.GetHead()); }
    void Next()
    {
        if (Tolva_Classified_List_Node<T>* const pxNode = m_pxCurrent.load(std::memory_order_relaxed))
            Settle(pxNode->pxNext);
    }
    T* GetCurrent() const
    {
        Tolva_Classified_List_Node<T>* const pxNode = m_pxCurrent.load(std::memory_order_relaxed);
        return pxNode ? pxNode->pxEntity : nullptr;
    }
    Tolva_Classified_List_Node<T>* GetCurrentNode() const { return m_pxCurrent.load(std::memory_order_relaxed); }

private:
    void Settle(Tolva_Classified_List_Node<T>* pxNode)
    {
        while (pxNode && (pxNode->ucDeleted ||
                          (m_bSkipDestroyed && Tolva_EntityHashTable<T>::IsSkipped(pxNode->pxEntity))))
            pxNode = pxNode->pxNext;
        m_pxCurrent.store(pxNode, std::memory_order_relaxed);
    }

    Tolva_Classified_List<T> const& m_rxList;
    // Relaxed: an iterator belongs to its walker. An ordered store here is
    // a full fence at every step, which makes each entity's update wait for
    // the stores of the one before to reach memory.
    std::atomic<Tolva_Classified_List_Node<T>*> m_pxCurrent{nullptr};
    bool m_bSkipDestroyed;
};
