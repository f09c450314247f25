/*
 * Keeps a fixed array of control maps sorted by ascending priority number and switches the maps on
 * or off in one walk from the front. AddControlMap and RemoveControlMap shift entries so that the
 * used part stays sorted and free of gaps, while the request calls only set a flag that the next
 * Update reads. Update depends on that order: an exclusive map has to be met before the maps it
 * shuts out.
 */
#include "Tolva/Independent/Input/Tolva_PriorityControlManager.h"

#include "Tolva/Independent/Input/Tolva_ControlMap.h"

Tolva_PriorityControlManager::PriorityListEntry Tolva_PriorityControlManager::s_xPriorityList[kuMaxEntries];
unsigned int Tolva_PriorityControlManager::s_uNumEntries = 0;

void Tolva_PriorityControlManager::Shutdown()
{
    for (unsigned int u = 0; u < s_uNumEntries; ++u)
        s_xPriorityList[u] = PriorityListEntry();
    s_uNumEntries = 0;
}

unsigned int Tolva_PriorityControlManager::FindPriorityListEntry(Tolva_ControlMap const* pxMap)
{
    for (unsigned int u = 0; u < s_uNumEntries; ++u)
        if (s_xPriorityList[u].m_pxMap == pxMap)
            return u;
    return s_uNumEntries;
}

bool Tolva_PriorityControlManager::AddControlMap(unsigned int uPriority, bool bExclusive, Tolva_ControlMap* pxMap)
{
    // A duplicate is refused because lookups stop at the first match, so requests could never
    // reach a second entry of the same map.
    if (!pxMap || s_uNumEntries >= kuMaxEntries || FindPriorityListEntry(pxMap) != s_uNumEntries)
        return false;
    // The lower bound: a map added later goes ahead of earlier maps of its number.
    unsigned int uSlot = 0;
    while (uSlot < s_uNumEntries && s_xPriorityList[uSlot].m_uPriority < uPriority)
        ++uSlot;
    // Shifts from the back so that no entry is overwritten before it is copied. Adding priority 10
    // to 5, 10, 20 takes slot 1, ahead of the older 10.
    for (unsigned int u = s_uNumEntries; u > uSlot; --u)
        s_xPriorityList[u] = s_xPriorityList[u - 1];
    PriorityListEntry& rxEntry = s_xPriorityList[uSlot];
    rxEntry.m_uPriority = uPriority;
    rxEntry.m_pxMap = pxMap;
    rxEntry.m_bRequestedActive = false;
    rxEntry.m_bExclusive = bExclusive;
    ++s_uNumEntries;
    return true;
}

bool Tolva_PriorityControlManager::RemoveControlMap(Tolva_ControlMap* pxMap)
{
    unsigned int const uIndex = FindPriorityListEntry(pxMap);
    if (!pxMap || uIndex == s_uNumEntries)
        return false;
    for (unsigned int u = uIndex + 1; u < s_uNumEntries; ++u)
        s_xPriorityList[u - 1] = s_xPriorityList[u];
    --s_uNumEntries;
    // The last slot still holds a copy of the entry moved down from it, or the removed entry
    // itself, so it is reset to keep no stale pointer.
    s_xPriorityList[s_uNumEntries] = PriorityListEntry();
    return true;
}

bool Tolva_PriorityControlManager::SetRequested(Tolva_ControlMap const* pxMap, bool bActive)
{
    unsigned int const uIndex = FindPriorityListEntry(pxMap);
    if (!pxMap || uIndex == s_uNumEntries)
        return false;
    s_xPriorityList[uIndex].m_bRequestedActive = bActive;
    return true;
}

void Tolva_PriorityControlManager::Update()
{
    // No number exceeds this start value, so nothing is blocked at first. Once an active exclusive
    // map sets it to 10, a map of 20 is deactivated while another of 10 still runs.
    unsigned int uBlocker = 0xFFFFFFFFu;
    for (unsigned int u = 0; u < s_uNumEntries; ++u)
    {
        PriorityListEntry const& rxEntry = s_xPriorityList[u];
        Tolva_ControlMap* pxMap = rxEntry.m_pxMap;
        if (rxEntry.m_uPriority > uBlocker || !rxEntry.m_bRequestedActive)
        {
            pxMap->Deactivate();
        }
        else
        {
            pxMap->Activate();
            if (rxEntry.m_bExclusive)
                uBlocker = rxEntry.m_uPriority;
        }
        pxMap->Update();
    }
}
