#pragma once
// Tolva_Animation_Layer_PropertyCache: the property values every layer of one
// entity reads through its lookup table, one signed 16-bit value per cache
// slot. The refresh writes the raw values; the final values are what layers
// read (the same array unless the entity has synced layers, which see the
// full-body state's overrides on top of the raw values).
//
// A property's stored value is relative to its index's minimum and never
// negative: integers and unsigned values store max(0, value - minimum),
// booleans 0 or 1, anything else (or no answer) 0.
//
// Threads: the thread that updates the entity's handlers.
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Graph.h"

#include <cstdint>
#include <vector>

class Tolva_Animation_Layer_PropertyCache
{
public:
    enum VALUE_KIND
    {
        VALUE_NONE,
        VALUE_INT,
        VALUE_UINT,
        VALUE_BOOL,
        VALUE_OTHER,
    };
    struct Value
    {
        VALUE_KIND m_eKind = VALUE_NONE;
        int64_t m_iValue = 0; // integers and unsigned values; booleans as 0 or 1
    };
    // The owner's answer for one property hash.
    typedef Value (*LookupFn)(void* pContext, unsigned int uPropertyHash);

    // Zeroed values; with bSeparate a raw array of its own.
    void Reserve(unsigned int uCount, bool bSeparate);
    void Clear();
    void CopyRawToFinal();

    // The stored form of an owner's value on an index with that minimum.
    static int16_t StoredValue(Value const& rxValue, int iMinimum);
    // Asks the owner once per run of equal hashes and writes every index's
    // slot (slots past the cache are skipped); true when a value changed.
    // Nothing happens when the index count differs from the cache's.
    bool Refresh(Tolva_Animation_Layer_LookupTable const& rxTable, LookupFn pfnLookup, void* pContext);

    // Slots past the cache are ignored.
    void SetFinalValue(unsigned int uSlot, int16_t iValue)
    {
        if (uSlot < m_pxFinal->size())
            (*m_pxFinal)[uSlot] = iValue;
    }
    int16_t const* GetFinalValues() const { return m_pxFinal->data(); }
    int16_t const* GetRawValues() const { return m_xRaw.data(); }
    unsigned int GetCount() const { return static_cast<unsigned int>(m_xRaw.size()); }
    bool IsFilled() const { return m_bFilled; }

private:
    std::vector<int16_t> m_xRaw;
    std::vector<int16_t> m_xSeparateFinal;
    std::vector<int16_t>* m_pxFinal = &m_xRaw;
    bool m_bFilled = false;
};
