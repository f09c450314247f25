#pragma once
// Walks over the statistics store (Shared_StatTracker):
//
// - Shared_StatIterator: every statistic, in the store's table order (the
//   order they were made in);
// - Shared_StatIterator_ByLevel: one statistic's level values, by level hash
//   ascending (the order they are stored in);
// - Shared_StatIterator_ByAttribute: one statistic value's per-attribute
//   values in table order, optionally only those whose bag's first key (the
//   key of its attribute ids) is the filter key;
// - Shared_AttributeIterator: an attribute bag's attributes in table order,
//   then the global attributes (an id in both comes twice).
//
//   for (Shared_StatIterator it; !it.IsDone(); it.Next())
//       for (Shared_StatIterator_ByAttribute a(it, false); !a.IsDone(); a.Next())
//           Print(it.GetStatistic()->GetStatHash(), *a.GetBag(), *a.GetValue());
//
// An iterator is good while what it walks is not changed (statistics may be
// added to the store meanwhile: the walk reaches them too).
//
// Threads: main thread only.
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_EventAttributeData.h"

#include <vector>

class Shared_StatTracker_Statistic;
class Shared_StatTracker_StatisticManager;
class Shared_StatTracker_AttributeTable;

class Shared_StatIterator
{
public:
    // On the first statistic.
    Shared_StatIterator() = default;

    bool IsDone() const;
    void Next() { ++m_uIndex; }
    // Null when done.
    Shared_StatTracker_StatisticManager* GetStatistic() const;

private:
    unsigned int m_uIndex = 0;
};

class Shared_StatIterator_ByLevel
{
public:
    explicit Shared_StatIterator_ByLevel(Shared_StatTracker_StatisticManager* pxStat);
    // Over the levels of the statistic at which the iterator stands.
    explicit Shared_StatIterator_ByLevel(Shared_StatIterator const& xIt);

    bool IsDone() const { return m_uIndex >= m_auLevels.size(); }
    void Next() { ++m_uIndex; }
    // 0 and null when done.
    unsigned int GetLevelHash() const { return IsDone() ? 0u : m_auLevels[m_uIndex]; }
    Shared_StatTracker_Statistic* GetStatistic() const;

private:
    Shared_StatTracker_StatisticManager* m_pxStat;
    std::vector<unsigned int> m_auLevels; // taken at the start, ascending
    unsigned int m_uIndex = 0;
};

class Shared_StatIterator_ByAttribute
{
public:
    // Over the statistic value's per-attribute values (all, or those whose
    // bag's first key is uFilterKey).
    explicit Shared_StatIterator_ByAttribute(Shared_StatTracker_Statistic const& xStat);
    Shared_StatIterator_ByAttribute(Shared_StatTracker_Statistic const& xStat, unsigned int uFilterKey);
    // Over the current (bCurrent) or total value of the iterator's statistic;
    // nothing when the iterator is done.
    Shared_StatIterator_ByAttribute(Shared_StatIterator const& xIt, bool bCurrent);
    Shared_StatIterator_ByAttribute(Shared_StatIterator const& xIt, bool bCurrent, unsigned int uFilterKey);
    // Over the level value at which the level iterator stands.
    explicit Shared_StatIterator_ByAttribute(Shared_StatIterator_ByLevel const& xIt);
    Shared_StatIterator_ByAttribute(Shared_StatIterator_ByLevel const& xIt, unsigned int uFilterKey);

    bool IsDone() const;
    // To the next entry (with a filter, the next whose bag matches).
    void Next();
    // Null when done.
    Shared_StatTracker_EventAttributeData const* GetBag() const;
    Tolva_Value const* GetValue() const;

private:
    Shared_StatIterator_ByAttribute(Shared_StatTracker_Statistic const* pxStat, bool bFiltered, unsigned int uFilterKey);
    void SkipUnmatched();

    bool m_bFiltered;
    unsigned int m_uFilterKey;
    Shared_StatTracker_AttributeTable const* m_pxTable;
    unsigned int m_uIndex = 0;
};

class Shared_AttributeIterator
{
public:
    struct Attribute
    {
        unsigned int m_uID;
        Tolva_Value const* m_pxValue; // null when done
    };

    // On the bag's first attribute and the first global attribute. The bag
    // must outlive the iterator.
    explicit Shared_AttributeIterator(Shared_StatTracker_EventAttributeData const& xBag);

    // Within the bag while it has attributes left, then within the globals.
    void Next();
    // From the bag while its position is valid, then from the globals.
    Attribute GetData() const;
    bool IsDone() const { return !m_xBagPosition.IsValid() && !m_xGlobalPosition.IsValid(); }

private:
    Shared_StatTracker_EventAttributeData const& m_rxBag;
    Shared_StatTracker_EventAttributeData::Position m_xBagPosition;
    Shared_StatTracker_EventAttributeData::Position m_xGlobalPosition;
};
