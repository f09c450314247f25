#pragma once
// Shared_StatTracker_EventAttributeData: an attribute bag, the map from
// attribute id to value that describes an event's circumstances (weapon,
// mode, difficulty, ...).
//
// Attributes sit in 32 buckets by id modulo 32, a new attribute at the front
// of its bucket's chain; the nodes come from the statistics store's heap.
// Two keys summarise the bag: the first hashes the ids (each id + 1 as 4
// little-endian bytes), the second the values (Shared_Hash_Stream), both in
// table order; a key that comes out 0, and both keys of an empty bag, are
// 0xFFFFFFFF. Bags are equal when first key XOR second key is; that XOR is
// also the bag's hash as a table key.
//
// Threads: main thread only (the store's heap is thread-safe, the bag not).
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"

class Tolva_Chunk_Stream;

class Shared_StatTracker_EventAttributeData
{
public:
    static constexpr unsigned int kuBuckets = 32; // one bit each in a word of buckets in use
    static constexpr unsigned int kuNoKey = 0xFFFFFFFFu;

    Shared_StatTracker_EventAttributeData() = default;
    Shared_StatTracker_EventAttributeData(unsigned int uID, Tolva_Value const& xValue);
    Shared_StatTracker_EventAttributeData(unsigned int uID, unsigned int uValue);
    Shared_StatTracker_EventAttributeData(unsigned int uID, int iValue);
    Shared_StatTracker_EventAttributeData(unsigned int uID, bool bValue);
    Shared_StatTracker_EventAttributeData(unsigned int uID, float fValue);
    Shared_StatTracker_EventAttributeData(Shared_StatTracker_EventAttributeData const& xOther) { *this = xOther; }
    Shared_StatTracker_EventAttributeData& operator=(Shared_StatTracker_EventAttributeData const& xOther);
    ~Shared_StatTracker_EventAttributeData() { Clear(); }

    // Replaces an existing attribute's value or inserts the attribute. False
    // when the store's heap is full (the bag unchanged).
    bool AddAttribute(unsigned int uID, Tolva_Value const& xValue, bool bUpdateKeys);
    // The same for a number, set straight into the attribute's node (in
    // place: bags filled and emptied attribute by attribute, event after
    // event, pay no call for each).
    bool AddAttribute(unsigned int uID, int iValue, bool bUpdateKeys) { return AddNumber(uID, iValue, bUpdateKeys); }
    bool AddAttribute(unsigned int uID, unsigned int uValue, bool bUpdateKeys)
    {
        return AddNumber(uID, uValue, bUpdateKeys);
    }
    bool AddAttribute(unsigned int uID, bool bValue, bool bUpdateKeys) { return AddNumber(uID, bValue, bUpdateKeys); }
    bool AddAttribute(unsigned int uID, float fValue, bool bUpdateKeys) { return AddNumber(uID, fValue, bUpdateKeys); }
    void RemoveAttribute(unsigned int uID, bool bUpdateKeys)
    {
        UnlinkAttribute(uID);
        ChangedKeys(bUpdateKeys);
    }
    // RemoveAttribute of each id in turn.
    void RemoveAttributes(unsigned int const* puIDs, unsigned int uIDs, bool bUpdateKeys);
    // Replaces the value when the attribute is present (0xFFFFFFFF: the
    // attribute whose id is the first key); always recomputes the keys.
    void UpdateAttribute(Tolva_Value const& xValue, unsigned int uID);
    // Null when absent; 0xFFFFFFFF gives the first attribute in table order.
    Tolva_Value const* GetAttributeData(unsigned int uID) const;
    void UpdateKeys();
    // The second key alone, for a bag whose ids are those of its last
    // UpdateKeys and only values changed since (the first key stands).
    void UpdateSecondKey();
    void Clear();
    // Removes every attribute but keeps the nodes for the attributes to
    // come (a bag filled again and again costs the heap nothing once it
    // held as many); Clear hands them back.
    void Empty();

    bool IsEmpty() const { return m_uCount == 0; }
    unsigned int GetCount() const { return m_uCount; }
    // False after a change made without updating the keys. The keys read
    // below are brought up to date first, so a bag changed without its keys
    // costs nothing until someone asks for them.
    bool AreKeysCurrent() const { return m_bKeysCurrent; }
    unsigned int GetFirstKey() const
    {
        RefreshKeys();
        return m_uFirstKey;
    }
    unsigned int GetSecondKey() const
    {
        RefreshKeys();
        return m_uSecondKey;
    }
    unsigned int GetHash() const
    {
        RefreshKeys();
        return m_uFirstKey ^ m_uSecondKey;
    }
    bool operator==(Shared_StatTracker_EventAttributeData const& xOther) const { return GetHash() == xOther.GetHash(); }

    // Calls fn(id, value) for every attribute in table order.
    template <class TFunction>
    void ForEach(TFunction&& fn) const
    {
        // Only the buckets in use, in ascending order.
        for (unsigned int uUsed = m_uUsedBuckets; uUsed; uUsed &= uUsed - 1u)
            for (Node const* pxNode = m_apxBuckets[__builtin_ctz(uUsed)]; pxNode; pxNode = pxNode->m_pxNext)
                fn(pxNode->m_uID, pxNode->m_xValue);
    }

private:
    struct Node;

public:
    // A place in the table order, for walks that stop between attributes
    // (Shared_AttributeIterator). Good while the bag is not changed.
    class Position
    {
    public:
        bool IsValid() const { return m_pxNode != nullptr; }
        // Only for a valid position.
        unsigned int GetID() const;
        Tolva_Value const& GetValue() const;

    private:
        friend class Shared_StatTracker_EventAttributeData;
        unsigned int m_uBucket = 0;
        Node const* m_pxNode = nullptr;
    };
    // The first attribute in table order (invalid for an empty bag).
    Position GetFirst() const;
    // The next attribute in table order; invalid after the last.
    void Advance(Position& rxPosition) const;

    // Record: u32 version (1), u32 count, then count pairs (u32 id, value).
    // Version 0 holds one pair without a count. False for a newer version
    // (bag unchanged), a cut record or a count beyond the bytes left.
    static constexpr unsigned int kuRecordVersion = 1;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    // The oldest single-attribute form: i32 (unused), u32 id, value.
    bool ReadDepreciatedFromChunkStream(Tolva_Chunk_Stream& rxStream);

private:
    // Each node keeps its value's share of the second key: the name hash of
    // the value's bytes (from 0) and 31 to the power of their count (0 until
    // the keys next need it). The keys are running name hashes over the
    // nodes in table order, so they are put together node by node without
    // hashing any byte again (h * 31^n + share of the next n bytes); an id's
    // share of the first key comes from a table.
    struct Node
    {
        unsigned int m_uID;
        Tolva_Value m_xValue;
        Node* m_pxNext;
        unsigned int m_uValueShare;
        unsigned int m_uValueScale;
    };
    void RefreshKeys() const
    {
        if (!m_bKeysCurrent)
            ComputeKeys();
    }
    // Both keys from the nodes' shares (a node's share made when missing).
    void ComputeKeys() const;
    Node* FindNode(unsigned int uID) const
    {
        for (Node* pxNode = m_apxBuckets[uID % kuBuckets]; pxNode; pxNode = pxNode->m_pxNext)
            if (pxNode->m_uID == uID)
                return pxNode;
        return nullptr;
    }
    // The node of a new attribute at the front of its bucket: a spare one
    // when there is one (its value as it last held), else from the store's
    // heap (null when it is full).
    Node* AddNode(unsigned int uID)
    {
        Node* const pxNode = m_pxSpare;
        if (!pxNode)
            return AddHeapNode(uID);
        m_pxSpare = pxNode->m_pxNext;
        LinkNode(*pxNode, uID);
        return pxNode;
    }
    Node* AddHeapNode(unsigned int uID);
    // Moves an attribute's node (when there is one) to the spare nodes.
    void UnlinkAttribute(unsigned int uID)
    {
        unsigned int const uBucket = uID % kuBuckets;
        for (Node** ppxLink = &m_apxBuckets[uBucket]; *ppxLink; ppxLink = &(*ppxLink)->m_pxNext)
        {
            Node* const pxNode = *ppxLink;
            if (pxNode->m_uID != uID)
                continue;
            *ppxLink = pxNode->m_pxNext;
            pxNode->m_pxNext = m_pxSpare;
            m_pxSpare = pxNode;
            --m_uCount;
            if (!m_apxBuckets[uBucket])
                m_uUsedBuckets &= ~(1u << uBucket);
            return;
        }
    }
    // A whole chain put in front of another.
    static void Prepend(Node* pxChain, Node*& rpxTo);
    void LinkNode(Node& rxNode, unsigned int uID)
    {
        Node*& rpxHead = m_apxBuckets[uID % kuBuckets];
        rxNode.m_uID = uID;
        rxNode.m_pxNext = rpxHead;
        rpxHead = &rxNode;
        m_uUsedBuckets |= 1u << (uID % kuBuckets);
        ++m_uCount;
    }
    // The node already holds this number, bit for bit.
    static bool Holds(Tolva_Value const& x, int i)
    {
        return x.GetValueType() == Tolva_Value::VALUE_TYPE_INT && x.GetInt() == i;
    }
    static bool Holds(Tolva_Value const& x, unsigned int u)
    {
        return x.GetValueType() == Tolva_Value::VALUE_TYPE_HASH && x.GetHash() == u;
    }
    static bool Holds(Tolva_Value const& x, bool b)
    {
        return x.GetValueType() == Tolva_Value::VALUE_TYPE_BOOL && x.GetBool() == b;
    }
    static bool Holds(Tolva_Value const& x, float f)
    {
        float const fHeld = x.GetFloat();
        return x.GetValueType() == Tolva_Value::VALUE_TYPE_FLOAT && __builtin_memcmp(&fHeld, &f, sizeof f) == 0;
    }
    template <class T>
    bool AddNumber(unsigned int uID, T xRaw, bool bUpdateKeys)
    {
        Node* pxNode = FindNode(uID);
        bool const bNew = !pxNode;
        if (bNew && !(pxNode = AddNode(uID)))
            return false;
        // The same number again changes neither the node's share of the keys
        // nor, for an attribute already there, the bag or its keys.
        if (pxNode->m_uValueScale && Holds(pxNode->m_xValue, xRaw))
        {
            if (!bNew)
                return true;
        }
        else
        {
            pxNode->m_xValue.SetValue(xRaw);
            pxNode->m_uValueScale = 0;
        }
        ChangedKeys(bUpdateKeys);
        return true;
    }
    void ChangedKeys(bool bUpdateKeys)
    {
        if (bUpdateKeys)
            UpdateKeys();
        else
            m_bKeysCurrent = false;
    }
    static void SetNodeValue(Node& rxNode, Tolva_Value const& xValue);
    static void ShareValue(Node& rxNode);
    // Unlinks every node into one chain (the bag left empty, keys as they were).
    Node* TakeNodes();
    static void FreeChain(Node* pxNode);

    // Kept up to date on demand by the const readers above.
    mutable unsigned int m_uFirstKey = kuNoKey;
    mutable unsigned int m_uSecondKey = kuNoKey;
    unsigned int m_uCount = 0;
    unsigned int m_uUsedBuckets = 0; // bit b: bucket b holds a node
    mutable bool m_bKeysCurrent = true; // false after a change that left the keys as they were
    Node* m_apxBuckets[kuBuckets] = {};
    // Nodes of removed attributes, used again before the heap is asked;
    // handed back by Clear.
    Node* m_pxSpare = nullptr;
};
