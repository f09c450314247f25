#pragma once
// Kovo_Knowledge_System<T>: the framework's knowledge-system template; the
// game instantiates it with its knowledge record type. Every instance of one
// T shares a record pool (s_pxKnowledgeMempool, made by CreateStorage and
// freed whole by DestroyStorage) and an identifier counter
// (s_uCurrentKnowledgeID, raised before each use, so the first record is 1).
//
//   Kovo_Knowledge_System<ZT_Knowledge>::CreateStorage();
//   T* pxRecord = Kovo_Knowledge_System<ZT_Knowledge>::CreateKnowledge();   // null: pool exhausted
//   Kovo_Knowledge_System<ZT_Knowledge>::DestroyKnowledge(pxRecord);
//
// The pool grows page by page (kuPageSize records) up to kuMaxRecords and
// never touches a record's memory again once it is handed out.
//
// Threads: records are made and destroyed on the thread that runs the
// knowledge updates (one at a time); the counter alone is atomic.
#include <atomic>
#include <new>
#include <vector>

template <class T>
class Kovo_Knowledge_System
{
public:
    static constexpr unsigned int kuPageSize = 64;
    static constexpr unsigned int kuMaxRecords = 8192;

    class Pool
    {
    public:
        ~Pool()
        {
            for (unsigned char* pucPage : m_apucPages)
                ::operator delete(pucPage, std::align_val_t(alignof(Slot)));
        }
        void* Take()
        {
            if (!m_pxFree)
            {
                if (m_apucPages.size() * kuPageSize >= kuMaxRecords)
                    return nullptr;
                unsigned char* pucPage = static_cast<unsigned char*>(
                    ::operator new(sizeof(Slot) * kuPageSize, std::align_val_t(alignof(Slot)), std::nothrow));
                if (!pucPage)
                    return nullptr;
                m_apucPages.push_back(pucPage);
                Slot* pxSlots = reinterpret_cast<Slot*>(pucPage);
                for (unsigned int u = kuPageSize; u > 0; --u)
                {
                    pxSlots[u - 1].m_pxNext = m_pxFree;
                    m_pxFree = &pxSlots[u - 1];
                }
            }
            Slot* pxSlot = m_pxFree;
            m_pxFree = pxSlot->m_pxNext;
            ++m_uInUse;
            return pxSlot;
        }
        void Give(void* pRecord)
        {
            Slot* pxSlot = static_cast<Slot*>(pRecord);
            pxSlot->m_pxNext = m_pxFree;
            m_pxFree = pxSlot;
            --m_uInUse;
        }
        unsigned int GetNumInUse() const { return m_uInUse; }

    private:
        union Slot
        {
            Slot* m_pxNext;
            alignas(T) unsigned char m_aucRecord[sizeof(T)];
        };
        std::vector<unsigned char*> m_apucPages;
        Slot* m_pxFree = nullptr;
        unsigned int m_uInUse = 0;
    };

    static void CreateStorage()
    {
        if (!s_pxKnowledgeMempool)
            s_pxKnowledgeMempool = new (std::nothrow) Pool();
    }
    // Records still out must have been destroyed first.
    static void DestroyStorage()
    {
        delete s_pxKnowledgeMempool;
        s_pxKnowledgeMempool = nullptr;
    }
    static bool HasStorage() { return s_pxKnowledgeMempool != nullptr; }

    static unsigned int TakeNextKnowledgeID()
    {
        return s_uCurrentKnowledgeID.fetch_add(1u, std::memory_order_relaxed) + 1u;
    }
    static unsigned int GetCurrentKnowledgeID() { return s_uCurrentKnowledgeID.load(std::memory_order_relaxed); }
    // A loaded record's identifier: the counter is raised to it when it is
    // larger, so later records never reuse it.
    static void RaiseKnowledgeIDTo(unsigned int uID)
    {
        unsigned int uNow = s_uCurrentKnowledgeID.load(std::memory_order_relaxed);
        while (uNow < uID && !s_uCurrentKnowledgeID.compare_exchange_weak(uNow, uID, std::memory_order_relaxed))
        {
        }
    }

    // A default-constructed record from the pool; null without storage or room.
    template <class... Args>
    static T* CreateKnowledge(Args&&... xArgs)
    {
        void* pMemory = s_pxKnowledgeMempool ? s_pxKnowledgeMempool->Take() : nullptr;
        return pMemory ? new (pMemory) T(static_cast<Args&&>(xArgs)...) : nullptr;
    }
    static void DestroyKnowledge(T*& rpxRecord)
    {
        if (!rpxRecord || !s_pxKnowledgeMempool)
            return;
        rpxRecord->~T();
        s_pxKnowledgeMempool->Give(rpxRecord);
        rpxRecord = nullptr;
    }
    static unsigned int GetNumKnowledgeInUse() { return s_pxKnowledgeMempool ? s_pxKnowledgeMempool->GetNumInUse() : 0u; }

private:
    static inline Pool* s_pxKnowledgeMempool = nullptr;
    static inline std::atomic<unsigned int> s_uCurrentKnowledgeID{0u};
};
