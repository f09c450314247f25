#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_EventAttributeData.h"

#include "Project/Shared/Independent/StatTracker/Shared_Hash_Stream.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Tolva/Independent/Core/Memory/Tolva_Paged_MemHeap.h"
#include "Tolva/Independent/Core/Tolva_String.h"

#include <new>

Shared_StatTracker_EventAttributeData::Shared_StatTracker_EventAttributeData(unsigned int uID,
                                                                             Tolva_Value const& xValue)
{
    AddAttribute(uID, xValue, true);
}

#define SHARED_BAG_TYPED_CONSTRUCTOR(TYPE)                                                                             \
    Shared_StatTracker_EventAttributeData::Shared_StatTracker_EventAttributeData(unsigned int uID, TYPE xRaw)          \
    {                                                                                                                  \
        Tolva_Value xValue;                                                                                            \
        xValue.SetValue(xRaw);                                                                                         \
        AddAttribute(uID, xValue, true);                                                                               \
    }
SHARED_BAG_TYPED_CONSTRUCTOR(unsigned int)
SHARED_BAG_TYPED_CONSTRUCTOR(int)
SHARED_BAG_TYPED_CONSTRUCTOR(bool)
SHARED_BAG_TYPED_CONSTRUCTOR(float)
#undef SHARED_BAG_TYPED_CONSTRUCTOR

Shared_StatTracker_EventAttributeData& Shared_StatTracker_EventAttributeData::operator=(
    Shared_StatTracker_EventAttributeData const& xOther)
{
    if (this == &xOther)
        return *this;
    // This bag's nodes are taken apart and used again before any is
    // allocated: a bag assigned over and over (a queued event's record)
    // costs the heap nothing once it has held as many attributes.
    Node* pxSpare = TakeNodes();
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
                pxNode = ::new (pMemory) Node{pxSource->m_uID, pxSource->m_xValue, nullptr};
            }
            *ppxTail = pxNode;
            m_uUsedBuckets |= 1u << b;
            ppxTail = &pxNode->m_pxNext;
            ++m_uCount;
        }
    }
    FreeChain(pxSpare);
    // A whole copy of a bag whose keys are up to date has the same keys.
    if (xOther.m_bKeysCurrent && m_uCount == xOther.m_uCount)
    {
        m_uFirstKey = xOther.m_uFirstKey;
        m_uSecondKey = xOther.m_uSecondKey;
        m_bKeysCurrent = true;
    }
    else
        UpdateKeys();
    return *this;
}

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
        Node* const pxNext = pxNode->m_pxNext;
        pxNode->~Node();
        Shared_StatTracker::GetMemHeap().Free(pxNode);
        pxNode = pxNext;
    }
}

Shared_StatTracker_EventAttributeData::Node* Shared_StatTracker_EventAttributeData::FindNode(unsigned int uID) const
{
    for (Node* pxNode = m_apxBuckets[uID % kuBuckets]; pxNode; pxNode = pxNode->m_pxNext)
        if (pxNode->m_uID == uID)
            return pxNode;
    return nullptr;
}

bool Shared_StatTracker_EventAttributeData::AddAttribute(unsigned int uID, Tolva_Value const& xValue,
                                                         bool bUpdateKeys)
{
    if (Node* pxNode = FindNode(uID))
    {
        pxNode->m_xValue = xValue;
    }
    else
    {
        void* pMemory = Shared_StatTracker::GetMemHeap().Alloc(sizeof(Node));
        if (!pMemory)
            return false;
        Node*& rpxHead = m_apxBuckets[uID % kuBuckets];
        rpxHead = ::new (pMemory) Node{uID, xValue, rpxHead};
        m_uUsedBuckets |= 1u << (uID % kuBuckets);
        ++m_uCount;
    }
    if (bUpdateKeys)
        UpdateKeys();
    else
        m_bKeysCurrent = false;
    return true;
}

void Shared_StatTracker_EventAttributeData::RemoveAttribute(unsigned int uID, bool bUpdateKeys)
{
    for (Node** ppxLink = &m_apxBuckets[uID % kuBuckets]; *ppxLink; ppxLink = &(*ppxLink)->m_pxNext)
    {
        if ((*ppxLink)->m_uID != uID)
            continue;
        Node* pxNode = *ppxLink;
        *ppxLink = pxNode->m_pxNext;
        pxNode->~Node();
        Shared_StatTracker::GetMemHeap().Free(pxNode);
        --m_uCount;
        if (!m_apxBuckets[uID % kuBuckets])
            m_uUsedBuckets &= ~(1u << (uID % kuBuckets));
        break;
    }
    if (bUpdateKeys)
        UpdateKeys();
    else
        m_bKeysCurrent = false;
}

void Shared_StatTracker_EventAttributeData::UpdateAttribute(Tolva_Value const& xValue, unsigned int uID)
{
    if (Node* pxNode = FindNode(uID == kuNoKey ? m_uFirstKey : uID))
        pxNode->m_xValue = xValue;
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
    rxPosition.m_uBucket += 1u + static_cast<unsigned int>(__builtin_ctz(uAbove));
    rxPosition.m_pxNode = m_apxBuckets[rxPosition.m_uBucket];
}

Tolva_Value const* Shared_StatTracker_EventAttributeData::GetAttributeData(unsigned int uID) const
{
    if (uID == kuNoKey)
    {
        return m_uUsedBuckets ? &m_apxBuckets[__builtin_ctz(m_uUsedBuckets)]->m_xValue : nullptr;
    }
    Node const* pxNode = FindNode(uID);
    return pxNode ? &pxNode->m_xValue : nullptr;
}

namespace Shared_StatTracker_EventAttributeData_Local
{
namespace
{
void AppendValue(Shared_Hash_Stream& rxHash, Tolva_Value const& xValue)
{
    switch (xValue.GetValueType())
    {
    case Tolva_Value::VALUE_TYPE_INT:
        rxHash << xValue.GetInt();
        break;
    case Tolva_Value::VALUE_TYPE_FLOAT:
        rxHash << xValue.GetFloat();
        break;
    case Tolva_Value::VALUE_TYPE_BOOL:
        rxHash << xValue.GetBool();
        break;
    case Tolva_Value::VALUE_TYPE_HASH:
        rxHash << xValue.GetHash();
        break;
    case Tolva_Value::VALUE_TYPE_STRING:
        rxHash << (xValue.GetString() ? xValue.GetString()->c_str() : "");
        break;
    }
}

unsigned int KeyOf(Shared_Hash_Stream const& xHash)
{
    return xHash.GetHash() ? xHash.GetHash() : Shared_StatTracker_EventAttributeData::kuNoKey;
}
} // namespace
} // namespace Shared_StatTracker_EventAttributeData_Local

void Shared_StatTracker_EventAttributeData::UpdateKeys()
{
    using namespace Shared_StatTracker_EventAttributeData_Local;
    m_bKeysCurrent = true;
    if (m_uCount == 0)
    {
        m_uFirstKey = kuNoKey;
        m_uSecondKey = kuNoKey;
        return;
    }
    Shared_Hash_Stream xIDs;
    Shared_Hash_Stream xValues;
    ForEach([&](unsigned int uID, Tolva_Value const& xValue) {
        xIDs << uID + 1u;
        AppendValue(xValues, xValue);
    });
    m_uFirstKey = KeyOf(xIDs);
    m_uSecondKey = KeyOf(xValues);
}

void Shared_StatTracker_EventAttributeData::UpdateSecondKey()
{
    using namespace Shared_StatTracker_EventAttributeData_Local;
    m_bKeysCurrent = true;
    if (m_uCount == 0)
    {
        m_uFirstKey = kuNoKey;
        m_uSecondKey = kuNoKey;
        return;
    }
    Shared_Hash_Stream xValues;
    ForEach([&](unsigned int, Tolva_Value const& xValue) { AppendValue(xValues, xValue); });
    m_uSecondKey = KeyOf(xValues);
}

void Shared_StatTracker_EventAttributeData::Clear()
{
    m_bKeysCurrent = true;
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
