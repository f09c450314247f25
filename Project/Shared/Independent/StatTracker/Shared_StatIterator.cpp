/*
 * Gives read access to the statistics store as nested walks: statistics, then the levels or
 * per-attribute values of one of them, then the attributes of a bag. The first three keep an index
 * and answer null past the end, and a finished outer iterator yields an empty inner one, so loops
 * can be nested without null checks. Statistics and attribute values are read live from their
 * tables, whereas level hashes are copied when the walk starts.
 */
#include "Project/Shared/Independent/StatTracker/Shared_StatIterator.h"

#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_Statistic.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// Statistics

bool Shared_StatIterator::IsDone() const { return m_uIndex >= Shared_StatTracker::GetNumStatistics(); }

Shared_StatTracker_StatisticManager* Shared_StatIterator::GetStatistic() const
{
    // Needs no IsDone test, since GetStatisticByIndex answers null for an index past the last
    // statistic.
    return Shared_StatTracker::GetStatisticByIndex(m_uIndex);
}

// ---------------------------------------------------------------------------
// Levels

Shared_StatIterator_ByLevel::Shared_StatIterator_ByLevel(Shared_StatTracker_StatisticManager* pxStat) : m_pxStat(pxStat)
{
    if (!m_pxStat)
        return;
    // The hashes are copied once, so a level added during the walk is not visited. They are sorted
    // below: 30, 10, 20 is walked as 10, 20, 30.
    for (auto const& xLevel : m_pxStat->GetLevels())
        m_auLevels.push_back(xLevel.first);
    std::sort(m_auLevels.begin(), m_auLevels.end());
}

Shared_StatIterator_ByLevel::Shared_StatIterator_ByLevel(Shared_StatIterator const& xIt)
    : Shared_StatIterator_ByLevel(xIt.GetStatistic())
{
}

Shared_StatTracker_Statistic* Shared_StatIterator_ByLevel::GetStatistic() const
{
    // IsDone also covers a null statistic: its level list is empty, so m_pxStat is not followed.
    return IsDone() ? nullptr : m_pxStat->GetLevel(m_auLevels[m_uIndex]);
}

// ---------------------------------------------------------------------------
// Per-attribute values

Shared_StatIterator_ByAttribute::Shared_StatIterator_ByAttribute(Shared_StatTracker_Statistic const* pxStat,
                                                                 bool bFiltered, unsigned int uFilterKey)
    : m_bFiltered(bFiltered), m_uFilterKey(uFilterKey), m_pxTable(pxStat ? &pxStat->GetAttributeValues() : nullptr)
{
    // The first entry may not match the filter, so the start position has to be moved on as Next
    // does.
    SkipUnmatched();
}

Shared_StatIterator_ByAttribute::Shared_StatIterator_ByAttribute(Shared_StatTracker_Statistic const& xStat)
    : Shared_StatIterator_ByAttribute(&xStat, false, 0u)
{
}

Shared_StatIterator_ByAttribute::Shared_StatIterator_ByAttribute(Shared_StatTracker_Statistic const& xStat,
                                                                 unsigned int uFilterKey)
    : Shared_StatIterator_ByAttribute(&xStat, true, uFilterKey)
{
}

namespace Shared_StatIterator_Local
{
namespace
{
Shared_StatTracker_Statistic const* CurrentOrTotal(Shared_StatIterator const& xIt, bool bCurrent)
{
    Shared_StatTracker_StatisticManager* const pxStat = xIt.GetStatistic();
    if (!pxStat)
        return nullptr;
    return bCurrent ? &pxStat->GetCurrent() : &pxStat->GetTotal();
}
} // namespace
} // namespace Shared_StatIterator_Local

Shared_StatIterator_ByAttribute::Shared_StatIterator_ByAttribute(Shared_StatIterator const& xIt, bool bCurrent)
    : Shared_StatIterator_ByAttribute(Shared_StatIterator_Local::CurrentOrTotal(xIt, bCurrent), false, 0u)
{
}

Shared_StatIterator_ByAttribute::Shared_StatIterator_ByAttribute(Shared_StatIterator const& xIt, bool bCurrent,
                                                                 unsigned int uFilterKey)
    : Shared_StatIterator_ByAttribute(Shared_StatIterator_Local::CurrentOrTotal(xIt, bCurrent), true, uFilterKey)
{
}

Shared_StatIterator_ByAttribute::Shared_StatIterator_ByAttribute(Shared_StatIterator_ByLevel const& xIt)
    : Shared_StatIterator_ByAttribute(xIt.GetStatistic(), false, 0u)
{
}

Shared_StatIterator_ByAttribute::Shared_StatIterator_ByAttribute(Shared_StatIterator_ByLevel const& xIt,
                                                                 unsigned int uFilterKey)
    : Shared_StatIterator_ByAttribute(xIt.GetStatistic(), true, uFilterKey)
{
}

bool Shared_StatIterator_ByAttribute::IsDone() const { return !m_pxTable || m_uIndex >= m_pxTable->GetCount(); }

void Shared_StatIterator_ByAttribute::Next()
{
    if (IsDone())
        return;
    ++m_uIndex;
    SkipUnmatched();
}

void Shared_StatIterator_ByAttribute::SkipUnmatched()
{
    // The flag decides, not the key: a filter key of 0 is a real filter, and the 0 passed by the
    // unfiltered constructors is not compared.
    if (!m_bFiltered)
        return;
    // With filter 7 and first keys 7, 9, 7, the walk starts at index 0, Next skips index 1 and
    // stops at 2, and another Next reaches 3, the end.
    while (!IsDone() && m_pxTable->GetBag(m_uIndex).GetFirstKey() != m_uFilterKey)
        ++m_uIndex;
}

Shared_StatTracker_EventAttributeData const* Shared_StatIterator_ByAttribute::GetBag() const
{
    return IsDone() ? nullptr : &m_pxTable->GetBag(m_uIndex);
}

Tolva_Value const* Shared_StatIterator_ByAttribute::GetValue() const
{
    return IsDone() ? nullptr : &m_pxTable->GetValue(m_uIndex);
}

// ---------------------------------------------------------------------------
// Attributes

Shared_AttributeIterator::Shared_AttributeIterator(Shared_StatTracker_EventAttributeData const& xBag)
    : m_rxBag(xBag), m_xBagPosition(xBag.GetFirst()),
      m_xGlobalPosition(Shared_StatTracker::GetGlobalAttributes().GetFirst())
{
}

void Shared_AttributeIterator::Next()
{
    // The global position waits on its first attribute until the bag's position runs out, so none
    // is skipped at the change. A bag listing ids 1, 2 and globals listing 2, 5 give 1, 2, 2, 5.
    if (m_xBagPosition.IsValid())
        m_rxBag.Advance(m_xBagPosition);
    else
        Shared_StatTracker::GetGlobalAttributes().Advance(m_xGlobalPosition);
}

Shared_AttributeIterator::Attribute Shared_AttributeIterator::GetData() const
{
    if (m_xBagPosition.IsValid())
        return {m_xBagPosition.GetID(), &m_xBagPosition.GetValue()};
    if (m_xGlobalPosition.IsValid())
        return {m_xGlobalPosition.GetID(), &m_xGlobalPosition.GetValue()};
    return {0u, nullptr};
}
