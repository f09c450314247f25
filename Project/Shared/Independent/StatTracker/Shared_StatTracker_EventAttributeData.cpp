/*
 * Keeps attribute nodes in a small hash table and sums them up in two 32-bit keys, one for the ids
 * and one for the values. Storing a different value in a node resets that node's scale to 0;
 * ComputeKeys later hashes just the nodes so marked and folds the kept shares together in table
 * order. A change made without updating the keys clears m_bKeysCurrent, and the key getters then
 * compute on demand. Removed nodes wait on the m_pxSpare list for new attributes, until Clear or
 * an assignment to the bag takes that list over.
 */
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_EventAttributeData.h"

#include "Project/Shared/Independent/StatTracker/Shared_Hash_Stream.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Tolva/Independent/Core/Memory/Tolva_Paged_MemHeap.h"
#include "Tolva/Independent/Core/Tolva_String.h"

#include <cstring>
#include <new>

namespace Shared_StatTracker_EventAttributeData_Local
{
namespace
{
// The name hash of an id's share of the first key: id + 1 as 4 little-endian
// bytes. The ids the game uses are below 256.
constexpr unsigned int IDShareOf(unsigned int uID)
{
    unsigned int uHash = 0;
    // Id 0 gives the bytes 1, 0, 0, 0 and so the share 31^3 = 29791. Without the + 1 its share
    // would be 0 and a leading id 0 would leave no trace in the first key.
    for (unsigned int u = 0, uBytes = uID + 1u; u < 4; ++u, uBytes >>= 8)
        uHash = Tolva_ConcatenateHashID(uHash, static_cast<char>(uBytes & 0xFFu));
    return uHash;
}

struct IDShares
{
    unsigned int m_au[256] = {};
    constexpr IDShares()
    {
        for (unsigned int u = 0; u < 256; ++u)
            m_au[u] = IDShareOf(u);
    }
};
// Filled at compile time, so ComputeKeys pays one array read per id; IDShare works out larger ids
// on the spot.
constexpr IDShares kxIDShares;

// Both hold the same number (not a text) bit for bit.
bool SameNumber(Tolva_Value const& a, Tolva_Value const& b)
{
    if (a.GetValueType() != b.GetValueType())
        return false;
    switch (a.GetValueType())
    {
    case Tolva_Value::VALUE_TYPE_INT: return a.GetInt() == b.GetInt();
    case Tolva_Value::VALUE_TYPE_HASH: return a.GetHash() == b.GetHash();
    case Tolva_Value::VALUE_TYPE_BOOL: return a.GetBool() == b.GetBool();
    case Tolva_Value::VALUE_TYPE_FLOAT:
    {
        // Compared as bits because the keys hash bits: 0.0f and -0.0f are equal with == but hash
        // differently, while a NaN must count as the same as itself.
        float const fA = a.GetFloat();
        float const fB = b.GetFloat();
        return std::memcmp(&fA, &fB, sizeof fA) == 0;
    }
    default: return false;
    }
}

unsigned int IDShare(unsigned int uID)
{
    return uID < 256 ? kxIDShares.m_au[uID] : IDShareOf(uID);
}
} // namespace
} // namespace Shared_StatTracker_EventAttributeData_Local

Shared_StatTracker_EventAttributeData::Shared_StatTracker_EventAttributeData(unsigned int uID,
                                                                             Tolva_Value const& xValue)
{
    AddAttribute(uID, xValue, true);
}

// The argument's type picks the AddAttribute overload and with it the stored value type: unsigned
// int is held as a hash, int as an integer. When the heap is full the bag is simply left empty.
#define SHARED_BAG_TYPED_CONSTRUCTOR(TYPE)                                                                             \
    Shared_StatTracker_EventAttributeData::Shared_StatTracker_EventAttributeData(unsigned int uID, TYPE xRaw)          \
    {                                                                                                                  \
        AddAttribute(uID, xRaw, true);                                                                                 \
    }
SHARED_BAG_TYPED_CONSTRUCTOR(unsigned int)
SHARED_BAG_TYPED_CONSTRUCTOR(int)
SHARED_BAG_TYPED_CONSTRUCTOR(bool)
SHARED_BAG_TYPED_CONSTRUCTOR(float)
#undef SHARED_BAG_TYPED_CONSTRUCTOR

Shared_StatTracker_EventAttributeData& Shared_StatTracker_EventAttributeData::operator=(
    Shared_StatTracker_EventAttributeData const& xOther)
{
    // Without this test TakeNodes would empty the very bag that is about to be copied.
    if (this == &xOther)
        return *this;
    // This bag's nodes are taken apart and used again before any is
    // allocated: a bag assigned over and over (a queued event's record)
    // costs the heap nothing once it has held as many attributes.
    Node* pxSpare = TakeNodes();
    if (m_pxSpare)
    {
        Prepend(m_pxSpare, pxSpare);
        m_pxSpare = nullptr;
    }
    // Each chain is copied in its order, node by node at its tail.
    for (unsigned int uUsed = xOther.m_uUsedBuckets; uUsed; uUsed &= uUsed - 1u)
    {
        unsigned int const b = static_cast<unsigned int>(__builtin_ctz(uUsed));
        Node** ppxTail = &m_apxBuckets[b];
        for (Node const* pxSource = xOther.m_apxBuckets[b]; pxSource; pxSource = pxSource->m_pxNext)
        {
            Node* pxNode = pxSpare;
            if (pxNode)
            {
                pxSpare = pxNode->m_pxNext;
                pxNode->m_uID = pxSource->m_uID;
                pxNode->m_xValue = pxSource->m_xValue;
                pxNode->m_pxNext = nullptr;
            }
            else
            {
                void* pMemory = Shared_StatTracker::GetMemHeap().Alloc(sizeof(Node));
                if (!pMemory)
                    break;
                pxNode = ::new (pMemory) Node{pxSource->m_uID, pxSource->m_xValue, nullptr, 0, 0};
            }
            // The source's share travels with the value, so a copied node need not be hashed
            // again. A scale of 0 is copied too and still means that the share has to be made.
            pxNode->m_uValueShare = pxSource->m_uValueShare;
            pxNode->m_uValueScale = pxSource->m_uValueScale;
            *ppxTail = pxNode;
            // Set only once a node is linked: the walks and GetFirst read the head of a marked
            // bucket without testing for an empty one.
            m_uUsedBuckets |= 1u << b;
            ppxTail = &pxNode->m_pxNext;
            ++m_uCount;
        }
    }
    // Nodes left over go back to the heap: assigning a bag of 3 to one that had 5 nodes, spare
    // ones included, frees 2.
    FreeChain(pxSpare);
    // A whole copy of a bag whose keys are up to date has the same keys.
    if (xOther.m_bKeysCurrent && m_uCount == xOther.m_uCount)
    {
        // The counts differ when the heap ran out during the copy; the keys are then computed from
        // the nodes that were really copied.
        m_uFirstKey = xOther.m_uFirstKey;
        m_uSecondKey = xOther.m_uSecondKey;
        m_bKeysCurrent = true;
    }
    else
        UpdateKeys();
    return *this;
}

// Clearing the lowest set bit on each turn visits just the buckets in use: 0b10100 gives bucket 2,
// then 4. The chain comes out in reverse, which is harmless as its nodes are only reused or freed.
// The caller must set the keys afterwards.
Shared_StatTracker_EventAttributeData::Node* Shared_StatTracker_EventAttributeData::TakeNodes()
{
    Node* pxChain = nullptr;
    for (unsigned int uUsed = m_uUsedBuckets; uUsed; uUsed &= uUsed - 1u)
    {
        Node*& rpxHead = m_apxBuckets[__builtin_ctz(uUsed)];
        while (Node* pxNode = rpxHead)
        {
            rpxHead = pxNode->m_pxNext;
            pxNode->m_pxNext = pxChain;
            pxChain = pxNode;
        }
    }
    m_uUsedBuckets = 0;
    m_uCount = 0;
    return pxChain;
}

void Shared_StatTracker_EventAttributeData::FreeChain(Node* pxNode)
{
    while (pxNode)
    {
        // Read before the node is destroyed. The destructor is called by hand because the node was
        // built with placement new in memory from the store's heap.
        Node* const pxNext = pxNode->m_pxNext;
        pxNode->~Node();
        Shared_StatTracker::GetMemHeap().Free(pxNode);
        pxNode = pxNext;
    }
}

Shared_StatTracker_EventAttributeData::Node* Shared_StatTracker_EventAttributeData::AddHeapNode(unsigned int uID)
{
    void* pMemory = Shared_StatTracker::GetMemHeap().Alloc(sizeof(Node));
    if (!pMemory)
        return nullptr;
    Node* const pxNode = ::new (pMemory) Node{uID, Tolva_Value(), nullptr, 0, 0};
    LinkNode(*pxNode, uID);
    return pxNode;
}

// A replaced value keeps its place in the chain, but a new attribute goes to the front. Adding ids
// 1 and then 33, which share bucket 1, gives the order 33, 1, and both keys follow that order.
bool Shared_StatTracker_EventAttributeData::AddAttribute(unsigned int uID, Tolva_Value const& xValue,
                                                         bool bUpdateKeys)
{
    if (Node* pxNode = FindNode(uID))
    {
        // The same number again changes neither the bag nor its keys.
        if (pxNode->m_uValueScale && Shared_StatTracker_EventAttributeData_Local::SameNumber(pxNode->m_xValue, xValue))
            return true;
        SetNodeValue(*pxNode, xValue);
    }
    else
    {
        Node* const pxMade = AddNode(uID);
        if (!pxMade)
            return false;
        SetNodeValue(*pxMade, xValue);
    }
    ChangedKeys(bUpdateKeys);
    return true;
}

void Shared_StatTracker_EventAttributeData::RemoveAttributes(unsigned int const* puIDs, unsigned int uIDs,
                                                             bool bUpdateKeys)
{
    for (unsigned int u = 0; u < uIDs; ++u)
        UnlinkAttribute(puIDs[u]);
    // Done once after the whole list, so the keys are computed at most once however many ids are
    // removed. Ids that are absent are passed over.
    ChangedKeys(bUpdateKeys);
}

void Shared_StatTracker_EventAttributeData::Prepend(Node* pxChain, Node*& rpxTo)
{
    // The chain must hold at least one node. Both callers see to this: assignment tests m_pxSpare
    // first, and Empty visits only buckets in use.
    Node* pxLast = pxChain;
    while (pxLast->m_pxNext)
        pxLast = pxLast->m_pxNext;
    pxLast->m_pxNext = rpxTo;
    rpxTo = pxChain;
}

void Shared_StatTracker_EventAttributeData::UpdateAttribute(Tolva_Value const& xValue, unsigned int uID)
{
    if (Node* pxNode = FindNode(uID == kuNoKey ? m_uFirstKey : uID))
        SetNodeValue(*pxNode, xValue);
    UpdateKeys();
}

unsigned int Shared_StatTracker_EventAttributeData::Position::GetID() const
{
    return m_pxNode->m_uID;
}

Tolva_Value const& Shared_StatTracker_EventAttributeData::Position::GetValue() const
{
    return m_pxNode->m_xValue;
}

Shared_StatTracker_EventAttributeData::Position Shared_StatTracker_EventAttributeData::GetFirst() const
{
    Position xPosition;
    if (m_uUsedBuckets)
    {
        xPosition.m_uBucket = static_cast<unsigned int>(__builtin_ctz(m_uUsedBuckets));
        xPosition.m_pxNode = m_apxBuckets[xPosition.m_uBucket];
    }
    return xPosition;
}

void Shared_StatTracker_EventAttributeData::Advance(Position& rxPosition) const
{
    Node const* const pxNode = rxPosition.m_pxNode;
    if (!pxNode)
        return;
    if (pxNode->m_pxNext)
    {
        rxPosition.m_pxNode = pxNode->m_pxNext;
        return;
    }
    // The next bucket in use above this one.
    unsigned int const uAbove = rxPosition.m_uBucket + 1 < kuBuckets ? m_uUsedBuckets >> (rxPosition.m_uBucket + 1) : 0u;
    if (!uAbove)
    {
        rxPosition = Position();
        return;
    }
    // With buckets 2 and 7 in use and the walk at 2, the word shifted right by 3 has its lowest
    // bit at 4, and 2 + 1 + 4 = 7. Bucket 31 is handled apart above, since a shift by 32 is
    // undefined.
    rxPosition.m_uBucket += 1u + static_cast<unsigned int>(__builtin_ctz(uAbove));
    rxPosition.m_pxNode = m_apxBuckets[rxPosition.m_uBucket];
}

Tolva_Value const* Shared_StatTracker_EventAttributeData::GetAttributeData(unsigned int uID) const
{
    if (uID == kuNoKey)
    {
        return m_uUsedBuckets ? &m_apxBuckets[__builtin_ctz(m_uUsedBuckets)]->m_xValue : nullptr;
    }
    // The result points into the node, so it must not be kept across a change to the bag.
    Node const* pxNode = FindNode(uID);
    return pxNode ? &pxNode->m_xValue : nullptr;
}

namespace Shared_StatTracker_EventAttributeData_Local
{
namespace
{
// The value's bytes appended to a name hash from 0; the byte count.
unsigned int AppendValue(Shared_Hash_Stream& rxHash, Tolva_Value const& xValue)
{
    // The count returned must be the number of bytes hashed, because ShareValue turns it into the
    // power of 31 that makes room for them.
    switch (xValue.GetValueType())
    {
    case Tolva_Value::VALUE_TYPE_INT:
        rxHash << xValue.GetInt();
        return 4;
    case Tolva_Value::VALUE_TYPE_FLOAT:
        rxHash << xValue.GetFloat();
        return 4;
    case Tolva_Value::VALUE_TYPE_BOOL:
        rxHash << xValue.GetBool();
        return 1;
    case Tolva_Value::VALUE_TYPE_HASH:
        rxHash << xValue.GetHash();
        return 4;
    case Tolva_Value::VALUE_TYPE_STRING:
    {
        char const* const sz = xValue.GetString() ? xValue.GetString()->c_str() : "";
        rxHash << sz;
        return static_cast<unsigned int>(std::strlen(sz));
    }
    }
    return 0;
}

// Squares the base for each bit of the exponent, modulo 2^32: for 5 (binary 101) it multiplies 31
// by 31^4, giving 28629151. A power of an odd number never wraps to 0, so a finished scale can't
// be mistaken for the 0 that means not yet made.
unsigned int PowerOf31(unsigned int uExponent)
{
    unsigned int uResult = 1;
    for (unsigned int uBase = 31u; uExponent; uExponent >>= 1, uBase *= uBase)
        if (uExponent & 1u)
            uResult *= uBase;
    return uResult;
}

constexpr unsigned int kuIDScale = 31u * 31u * 31u * 31u; // an id is 4 bytes

unsigned int KeyOf(unsigned int uHash)
{
    return uHash ? uHash : Shared_StatTracker_EventAttributeData::kuNoKey;
}
} // namespace
} // namespace Shared_StatTracker_EventAttributeData_Local

void Shared_StatTracker_EventAttributeData::SetNodeValue(Node& rxNode, Tolva_Value const& xValue)
{
    using namespace Shared_StatTracker_EventAttributeData_Local;
    // The same number again keeps its share of the keys.
    if (rxNode.m_uValueScale && SameNumber(rxNode.m_xValue, xValue))
        return;
    rxNode.m_xValue = xValue;
    // Marks the share as out of date. Text takes this path even when it is unchanged, because
    // SameNumber answers for numbers only.
    rxNode.m_uValueScale = 0;
}

void Shared_StatTracker_EventAttributeData::ShareValue(Node& rxNode)
{
    using namespace Shared_StatTracker_EventAttributeData_Local;
    Shared_Hash_Stream xShare;
    unsigned int const uBytes = AppendValue(xShare, rxNode.m_xValue);
    rxNode.m_uValueShare = xShare.GetHash();
    // The two common sizes skip the loop; an id and a 4-byte value need the same factor, 31^4 =
    // 923521.
    rxNode.m_uValueScale = uBytes == 4 ? kuIDScale : uBytes == 1 ? 31u : PowerOf31(uBytes);
}

void Shared_StatTracker_EventAttributeData::UpdateKeys()
{
    ComputeKeys();
}

// Const so that the getters can call it: the keys are mutable, and missing shares are written
// through the node pointers.
void Shared_StatTracker_EventAttributeData::ComputeKeys() const
{
    using namespace Shared_StatTracker_EventAttributeData_Local;
    m_bKeysCurrent = true;
    if (m_uCount == 0)
    {
        m_uFirstKey = kuNoKey;
        m_uSecondKey = kuNoKey;
        return;
    }
    unsigned int uIDs = 0;
    unsigned int uValues = 0;
    for (unsigned int uUsed = m_uUsedBuckets; uUsed; uUsed &= uUsed - 1u)
        for (Node* pxNode = m_apxBuckets[__builtin_ctz(uUsed)]; pxNode; pxNode = pxNode->m_pxNext)
        {
            if (!pxNode->m_uValueScale)
                ShareValue(*pxNode);
            // Ids 0 and 1 have the shares 29791 and 59582, so the first key is 29791 * 923521 +
            // 59582, which wraps to 1742869917.
            uIDs = uIDs * kuIDScale + IDShare(pxNode->m_uID);
            // Each value is given room by its own size: an integer followed by a bool yields
            // integer share * 31 + bool share.
            uValues = uValues * pxNode->m_uValueScale + pxNode->m_uValueShare;
        }
    m_uFirstKey = KeyOf(uIDs);
    m_uSecondKey = KeyOf(uValues);
}

void Shared_StatTracker_EventAttributeData::UpdateSecondKey()
{
    using namespace Shared_StatTracker_EventAttributeData_Local;
    // This vouches for both keys although only the second is computed. After an attribute was
    // added or removed without a key update, call UpdateKeys instead, or the old first key would
    // pass for current.
    m_bKeysCurrent = true;
    if (m_uCount == 0)
    {
        m_uFirstKey = kuNoKey;
        m_uSecondKey = kuNoKey;
        return;
    }
    unsigned int uValues = 0;
    for (unsigned int uUsed = m_uUsedBuckets; uUsed; uUsed &= uUsed - 1u)
        for (Node* pxNode = m_apxBuckets[__builtin_ctz(uUsed)]; pxNode; pxNode = pxNode->m_pxNext)
        {
            if (!pxNode->m_uValueScale)
                ShareValue(*pxNode);
            uValues = uValues * pxNode->m_uValueScale + pxNode->m_uValueShare;
        }
    m_uSecondKey = KeyOf(uValues);
}

void Shared_StatTracker_EventAttributeData::Empty()
{
    // Each chain goes whole to the front of the spare nodes.
    for (unsigned int uUsed = m_uUsedBuckets; uUsed; uUsed &= uUsed - 1u)
    {
        Node*& rpxHead = m_apxBuckets[__builtin_ctz(uUsed)];
        // The nodes keep their values and shares, so a number that meets the same number in its
        // reused node is not hashed again. Text also stays held until it is overwritten or the
        // node is freed.
        Prepend(rpxHead, m_pxSpare);
        rpxHead = nullptr;
    }
    m_uUsedBuckets = 0;
    m_uCount = 0;
    m_uFirstKey = kuNoKey;
    m_uSecondKey = kuNoKey;
    m_bKeysCurrent = true;
}

void Shared_StatTracker_EventAttributeData::Clear()
{
    m_bKeysCurrent = true;
    // Comes before the test for an empty bag, since a bag after Empty has no attributes but may
    // still own spare nodes.
    FreeChain(m_pxSpare);
    m_pxSpare = nullptr;
    if (m_uCount == 0)
    {
        m_uFirstKey = kuNoKey;
        m_uSecondKey = kuNoKey;
        return;
    }
    FreeChain(TakeNodes());
    m_uFirstKey = kuNoKey;
    m_uSecondKey = kuNoKey;
}
