#pragma once
// Met when the left operand (when present) is met and the right one is met
// or absent; the right is not evaluated when the left fails.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Events/Tolva_EventCondition_BinaryOperator.h"

class Tolva_EventCondition_LogicalAnd final : public Tolva_EventCondition_BinaryOperator
{
public:
    static unsigned int const kuClassHash;

    class Cache final : public Tolva_EventCondition_BinaryOperator::Cache
    {
    public:
        static unsigned int const kuClassHash;
        using Tolva_EventCondition_BinaryOperator::Cache::Cache;
        unsigned int GetClassHash() const override { return kuClassHash; }
        bool IsConditionMet(Tolva_EventContextCollection const& xCollection) const override;
    };

    unsigned int GetClassHash() const override { return kuClassHash; }
    Tolva_EventCondition::Cache* CreateCache(Tolva_EventContextCollection const& xCollection) const override
    {
        return MakeCache<Cache>(xCollection);
    }
};
