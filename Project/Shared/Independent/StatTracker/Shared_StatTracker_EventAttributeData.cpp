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
    Clear();
    // Each chain is copied in its order, node by node at its tail.
    for (unsigned int uUsed = xOther.m_uUsedBuckets; uUsed; uUsed &= uUsed - 1u)
    {
        unsigned int const b = static_cast<unsigned int>(__builtin_ctz(uUsed));
        Node** ppxTail = &m_apxBuckets[b];
        for (Node const* pxSource = xOther.m_apxBuckets[b]; pxSource; pxSource = pxSource->m_pxNext)
        {
            void* pMemory = Shared_StatTracker::GetMemHeap().Alloc(sizeof(Node));
            if (!pMemory)
                break;
            *ppxTail = ::new (pMemory) Node{pxSource->m_uID, pxSource->m_xValue, nullptr};
            m_uUsedBuckets |= 1u << b;
            ppxTail = &(*ppxTail)->m_pxNext;
            ++m_uCount;
        }
    }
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

Tolva_Value const* Shared_StatTracker_EventAttributeData::GetAttributeData(unsigned int uID) const
{
    if (uID == kuNoKey)
    {
        return m_uUsedBuckets ? &m_apxBuckets[__builtin_ctz(m_uUsedBuckets)]->m_xValue : nullptr;
    }
    Node const* pxNode = FindNode(uID);
    return pxNode ? &pxNode->m_xValue : nullptr;
}

void Shared_StatTracker_EventAttributeData::UpdateKeys()
{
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
        switch (xValue.GetValueType())
        {
        case Tolva_Value::VALUE_TYPE_INT:
            xValues << xValue.GetInt();
            break;
        case Tolva_Value::VALUE_TYPE_FLOAT:
            xValues << xValue.GetFloat();
            break;
        case Tolva_Value::VALUE_TYPE_BOOL:
            xValues << xValue.GetBool();
            break;
        case Tolva_Value::VALUE_TYPE_HASH:
            xValues << xValue.GetHash();
            break;
        case Tolva_Value::VALUE_TYPE_STRING:
            xValues << (xValue.GetString() ? xValue.GetString()->c_str() : "");
            break;
        }
    });
    m_uFirstKey = m_uCount && xIDs.GetHash() ? xIDs.GetHash() : kuNoKey;
    m_uSecondKey = m_uCount && xValues.GetHash() ? xValues.GetHash() : kuNoKey;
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
    for (unsigned int uUsed = m_uUsedBuckets; uUsed; uUsed &= uUsed - 1u)
    {
        Node*& rpxHead = m_apxBuckets[__builtin_ctz(uUsed)];
        while (Node* pxNode = rpxHead)
        {
            rpxHead = pxNode->m_pxNext;
            pxNode->~Node();
            Shared_StatTracker::GetMemHeap().Free(pxNode);
        }
    }
    m_uUsedBuckets = 0;
    m_uCount = 0;
    m_uFirstKey = kuNoKey;
    m_uSecondKey = kuNoKey;
}
