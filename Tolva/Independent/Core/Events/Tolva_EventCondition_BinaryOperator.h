#pragma once
// The base of the logical conditions (Tolva_EventCondition_LogicalAnd,
// Tolva_EventCondition_LogicalOr): two operand conditions. Either operand
// may be absent (built in code).
//
// Record: u32 version of the kind (1), then u32 version (1) and the left and
// right operands as factory objects; both must be present. Operators nest at
// most kuMaxNesting deep in stored data.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Events/Tolva_EventCondition.h"

#include <new>

class Tolva_EventCondition_BinaryOperator : public Tolva_EventCondition
{
public:
    static constexpr unsigned int kuRecordVersion = 1;
    // [Limit: operators nest at most 32 deep in stored data]
    static constexpr unsigned int kuMaxNesting = 32;

    class Cache : public Tolva_EventCondition::Cache
    {
    public:
        explicit Cache(Tolva_EventCondition_BinaryOperator const* pxOperator = nullptr) : m_pxOperator(pxOperator) {}
        Cache(Cache const& xOther);
        Cache& operator=(Cache const&) = delete;
        ~Cache() override;
        // Takes ownership of the operand caches.
        void SetOperands(Tolva_EventCondition::Cache* pxLeft, Tolva_EventCondition::Cache* pxRight);

    protected:
        Tolva_EventCondition_BinaryOperator const* m_pxOperator; // not owned
        Tolva_EventCondition::Cache* m_pxLeft = nullptr;
        Tolva_EventCondition::Cache* m_pxRight = nullptr;
    };

    Tolva_EventCondition_BinaryOperator() = default;
    Tolva_EventCondition_BinaryOperator(Tolva_EventCondition_BinaryOperator const& xOther);
    Tolva_EventCondition_BinaryOperator& operator=(Tolva_EventCondition_BinaryOperator const&) = delete;
    ~Tolva_EventCondition_BinaryOperator() override;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    bool WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool CanCreateCache(Tolva_EventContextCollection const& xCollection) const override;

    // Take ownership (the old operand is destroyed).
    void SetOperands(Tolva_EventCondition* pxLeft, Tolva_EventCondition* pxRight);
    Tolva_EventCondition* GetLeft() const { return m_pxLeft; }
    Tolva_EventCondition* GetRight() const { return m_pxRight; }

protected:
    // A new operator cache of that kind with caches of the present operands.
    template <class TCache>
    Tolva_EventCondition::Cache* MakeCache(Tolva_EventContextCollection const& xCollection) const
    {
        TCache* pxCache = new (std::nothrow) TCache(this);
        if (pxCache)
            FillCache(*pxCache, xCollection);
        return pxCache;
    }

private:
    void FillCache(Cache& rxCache, Tolva_EventContextCollection const& xCollection) const;

    Tolva_EventCondition* m_pxLeft = nullptr;
    Tolva_EventCondition* m_pxRight = nullptr;
};
