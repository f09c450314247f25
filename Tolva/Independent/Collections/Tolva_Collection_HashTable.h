#pragma once
// Tolva_Collection_HashTable: a keyed, chained hash table.
//
// The bucket count is a power of two fixed when the buckets are allocated
// (constructor or AllocateBuckets); a key goes to bucket
// hash(key) AND (bucket count - 1), where the default hash of an unsigned
// key is the key itself and of a signed key its absolute value. Each bucket
// is a singly linked chain with new nodes at its head. A key is held once:
// inserting a key that is present changes nothing. Nodes come from the
// table's allocator (or the general heap), the bucket array from the heap.
// Iteration visits the buckets in index order and each chain in order.
//
//   Tolva_Collection_HashTable<unsigned, Blueprint*> xTable(128);
//   if (xTable.InsertReturningBucket(uHash, pxBlueprint) >= xTable.GetBucketCount()) ...refused...;
//   for (auto xIt = xTable.Begin(); xIt.IsValid(); xIt.Next()) use(xIt.GetKey(), xIt.GetValue());
//
// Threads: not locked; one thread at a time per container (or under its owner's
// lock).

#include "Tolva/Independent/Collections/Tolva_CollectionHelper.h"

#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

template <typename TKey>
struct Tolva_Default_Hash
{
    static_assert(std::is_integral_v<TKey> || std::is_enum_v<TKey>,
                  "give the table a hash class for keys that are not integers");
    static unsigned Hash(TKey xKey)
    {
        if constexpr (std::is_signed_v<TKey>)
            // The absolute value, without overflow for the most negative key.
            return xKey < 0 ? 0u - static_cast<unsigned>(xKey) : static_cast<unsigned>(xKey);
        else
            return static_cast<unsigned>(xKey);
    }
};

template <typename TKey, typename TValue, typename THash = Tolva_Default_Hash<TKey>>
class Tolva_Collection_HashTable
{
public:
    struct Node
    {
        Node* m_pxNext;
        TKey m_xKey;
        TValue m_xValue;
    };

    explicit Tolva_Collection_HashTable(unsigned uBucketCount = 0, Tolva_Allocator* pxAllocator = nullptr)
        : m_pxAllocator(pxAllocator)
    {
        if (uBucketCount)
            AllocateBuckets(uBucketCount);
    }
    Tolva_Collection_HashTable(Tolva_Collection_HashTable const&) = delete;
    Tolva_Collection_HashTable& operator=(Tolva_Collection_HashTable const&) = delete;
    ~Tolva_Collection_HashTable() { DeallocateBuckets(); }

    // Empties the table and allocates uBucketCount buckets (rounded up to a
    // power of two). False, with no buckets, when memory is exhausted.
    bool AllocateBuckets(unsigned uBucketCount)
    {
        DeallocateBuckets();
        unsigned uCount = 1;
        while (uCount < uBucketCount && uCount < 0x80000000u)
            uCount <<= 1;
        m_ppxBuckets = static_cast<Node**>(std::calloc(uCount, sizeof(Node*)));
        if (!m_ppxBuckets)
            return false;
        m_uBucketCount = uCount;
        return true;
    }
    void DeallocateBuckets()
    {
        Clear();
        std::free(m_ppxBuckets);
        m_ppxBuckets = nullptr;
        m_uBucketCount = 0;
    }

    // Links a new node at the head of the key's bucket and answers the bucket's
    // index. Answers a value not below the bucket count, changing nothing, when
    // the key is present, the table has no buckets or memory is exhausted.
    unsigned InsertReturningBucket(TKey const& xKey, TValue const& xValue)
    {
        if (!m_uBucketCount || FindNode(xKey))
            return m_uBucketCount;
        void* pvMemory = Tolva_CollectionHelper::Allocate(m_pxAllocator, sizeof(Node));
        if (!pvMemory)
            return m_uBucketCount;
        unsigned const uBucket = BucketOf(xKey);
        m_ppxBuckets[uBucket] = ::new (pvMemory) Node{m_ppxBuckets[uBucket], xKey, xValue};
        ++m_uCount;
        return uBucket;
    }
    bool Insert(TKey const& xKey, TValue const& xValue)
    {
        return InsertReturningBucket(xKey, xValue) < m_uBucketCount;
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
        if (!m_uBucketCount)
            return nullptr;
        for (Node* pxNode = m_ppxBuckets[BucketOf(xKey)]; pxNode; pxNode = pxNode->m_pxNext)
            if (pxNode->m_xKey == xKey)
                return pxNode;
        return nullptr;
    }

    // Removes the key; false when it was absent.
    bool Erase(TKey const& xKey)
    {
        if (!m_uBucketCount)
            return false;
        for (Node** ppxLink = &m_ppxBuckets[BucketOf(xKey)]; *ppxLink; ppxLink = &(*ppxLink)->m_pxNext)
        {
            Node* pxNode = *ppxLink;
            if (pxNode->m_xKey == xKey)
            {
                *ppxLink = pxNode->m_pxNext;
                FreeNode(pxNode);
                --m_uCount;
                return true;
            }
        }
        return false;
    }

    // Frees every node; the buckets stay, empty.
    void Clear()
    {
        for (unsigned u = 0; u < m_uBucketCount; ++u)
        {
            Node* pxNode = m_ppxBuckets[u];
            while (pxNode)
            {
                Node* pxNext = pxNode->m_pxNext;
                FreeNode(pxNode);
                pxNode = pxNext;
            }
            m_ppxBuckets[u] = nullptr;
        }
        m_uCount = 0;
    }

    unsigned GetCount() const { return m_uCount; }
    unsigned GetBucketCount() const { return m_uBucketCount; }
    unsigned BucketOf(TKey const& xKey) const { return THash::Hash(xKey) & (m_uBucketCount - 1); }

    class Iterator
    {
    public:
        Iterator(Tolva_Collection_HashTable const* pxTable, unsigned uBucket, Node* pxNode)
            : m_pxTable(pxTable), m_uBucket(uBucket), m_pxNode(pxNode)
        {
        }
        bool IsValid() const { return m_pxNode != nullptr; }
        TKey const& GetKey() const { return m_pxNode->m_xKey; }
        TValue& GetValue() const { return m_pxNode->m_xValue; }
        Node* GetNode() const { return m_pxNode; }
        // The next node of the bucket, else the first of the next non-empty bucket.
        void Next()
        {
            m_pxNode = m_pxNode->m_pxNext;
            while (!m_pxNode && ++m_uBucket < m_pxTable->m_uBucketCount)
                m_pxNode = m_pxTable->m_ppxBuckets[m_uBucket];
        }

    private:
        Tolva_Collection_HashTable const* m_pxTable;
        unsigned m_uBucket;
        Node* m_pxNode;
    };

    Iterator Begin() const
    {
        for (unsigned u = 0; u < m_uBucketCount; ++u)
            if (m_ppxBuckets[u])
                return Iterator(this, u, m_ppxBuckets[u]);
        return Iterator(this, m_uBucketCount, nullptr);
    }

    // Erasing while walking: the iterator first moves on to the next entry,
    // then the entry it was on is erased by its key.
    void Erase(Iterator& xIterator)
    {
        Node* pxNode = xIterator.GetNode();
        if (!pxNode)
            return;
        TKey const xKey = pxNode->m_xKey;
        xIterator.Next();
        Erase(xKey);
    }

private:
    void FreeNode(Node* pxNode)
    {
        pxNode->~Node();
        Tolva_CollectionHelper::Deallocate(m_pxAllocator, pxNode);
    }

    Node** m_ppxBuckets = nullptr;
    unsigned m_uBucketCount = 0;
    unsigned m_uCount = 0;
    Tolva_Allocator* m_pxAllocator;
};
