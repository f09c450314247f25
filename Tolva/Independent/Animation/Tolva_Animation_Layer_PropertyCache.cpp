/*
 * Refills an entity's property cache in one pass over its lookup table: the owner is asked for a
 * value, the value is fitted into 16 bits, and the result goes to the index's slot. Reserve has to
 * size the arrays first, because Refresh does nothing on an empty cache.
 */
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_PropertyCache.h"

#include <algorithm>

void Tolva_Animation_Layer_PropertyCache::Reserve(unsigned int uCount, bool bSeparate)
{
    m_xRaw.assign(uCount, 0);
    m_xSeparateFinal.assign(bSeparate ? uCount : 0u, 0);
    // Without a separate array both names reach the same storage, so raw writes show in the final
    // values at once.
    m_pxFinal = bSeparate ? &m_xSeparateFinal : &m_xRaw;
    m_bFilled = false;
}

void Tolva_Animation_Layer_PropertyCache::Clear()
{
    m_xRaw.clear();
    m_xSeparateFinal.clear();
    m_pxFinal = &m_xRaw;
    m_bFilled = false;
}

void Tolva_Animation_Layer_PropertyCache::CopyRawToFinal()
{
    if (m_pxFinal != &m_xRaw)
        *m_pxFinal = m_xRaw;
}

int16_t Tolva_Animation_Layer_PropertyCache::StoredValue(Value const& rxValue, int iMinimum)
{
    switch (rxValue.m_eKind)
    {
    case VALUE_INT:
    case VALUE_UINT:
    {
        // 64-bit so a large value less a negative minimum cannot wrap.
        int64_t const iRelative = std::max<int64_t>(0, rxValue.m_iValue - static_cast<int64_t>(iMinimum));
        // With minimum -5 a value of 10 stores 15; with minimum 3 a value of 1 stores 0; 40000
        // above the minimum stores 32767.
        return static_cast<int16_t>(std::min<int64_t>(iRelative, INT16_MAX));
    }
    case VALUE_BOOL:
        return rxValue.m_iValue ? 1 : 0;
    default:
        return 0;
    }
}

bool Tolva_Animation_Layer_PropertyCache::Refresh(Tolva_Animation_Layer_LookupTable const& rxTable, LookupFn pfnLookup,
                                                  void* pContext)
{
    unsigned int const uIndices = rxTable.m_xIndices.GetCount();
    if (m_xRaw.empty() || uIndices != m_xRaw.size() || !pfnLookup)
        return false;
    bool bChanged = false;
    int16_t iValue = 0;
    for (unsigned int u = 0; u < uIndices; ++u)
    {
        Tolva_Animation_Layer_LookupTable::Property_Index const& rxIndex = rxTable.m_xIndices[u];
        // The minimum of the run's first index is the one applied.
        if (u == 0 || rxIndex.m_uPropertyHash != rxTable.m_xIndices[u - 1].m_uPropertyHash)
            iValue = StoredValue(pfnLookup(pContext, rxIndex.m_uPropertyHash), rxIndex.m_iMinimum);
        if (rxIndex.m_uCacheSlot >= m_xRaw.size())
            continue;
        int16_t& riSlot = m_xRaw[rxIndex.m_uCacheSlot];
        bChanged |= riSlot != iValue;
        riSlot = iValue;
    }
    m_bFilled = true;
    return bChanged;
}
