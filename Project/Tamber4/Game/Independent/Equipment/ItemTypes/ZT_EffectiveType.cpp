/*
 * Keeps a wrapping selection over a type group: Initialise takes the owner's type as given and
 * does not apply the kept index, so type and identifier follow the group only once ChangeType has
 * copied an entry.
 */
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_EffectiveType.h"

#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"

void ZT_EffectiveType::Initialise(ZT_ItemType const* pxType, ZT_ItemTypeGroup const* pxGroup)
{
    m_pxType = pxType;
    m_pxGroup = pxGroup;
    m_uTypeID = pxType ? pxType->GetTypeID() : 0u;
}

bool ZT_EffectiveType::HasGroup() const { return m_pxGroup && m_pxGroup->GetCount() > 0; }

unsigned int ZT_EffectiveType::TypeCount() const { return HasGroup() ? m_pxGroup->GetCount() : 1u; }

unsigned int ZT_EffectiveType::GetTypeIDForIndex(unsigned int uIndex) const
{
    if (HasGroup())
        return uIndex < m_pxGroup->GetCount() ? m_pxGroup->GetEntry(uIndex).m_uTypeID : 0u;
    return uIndex == 0 ? m_uTypeID : 0u;
}

void ZT_EffectiveType::ChangeType(unsigned int uIndex)
{
    if (!HasGroup())
        return;
    m_uIndex = uIndex % m_pxGroup->GetCount();
    ZT_ItemTypeGroup::Entry const& rxEntry = m_pxGroup->GetEntry(m_uIndex);
    m_pxType = rxEntry.m_pxType;
    m_uTypeID = rxEntry.m_uTypeID;
}

unsigned int ZT_EffectiveType::GetNextIndex() const { return HasGroup() ? (m_uIndex + 1) % m_pxGroup->GetCount() : 0u; }

unsigned int ZT_EffectiveType::GetPrevIndex() const
{
    if (!HasGroup())
        return 0u;
    unsigned int const uCount = m_pxGroup->GetCount();
    // The count is added before 1 is taken away, so index 0 cannot wrap below zero: with 3
    // entries, (0 + 3 - 1) % 3 gives 2. The inner modulo covers an index kept from a larger group.
    return (m_uIndex % uCount + uCount - 1) % uCount;
}
