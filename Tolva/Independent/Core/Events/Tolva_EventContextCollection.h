#pragma once
// Tolva_EventContextCollection: the contexts an event may see, keyed by each
// context's class hash.
//
// Threads: main thread only.
#include "Tolva/Independent/Collections/Tolva_HashTable.h"
#include "Tolva/Independent/Core/Events/Tolva_EventContext.h"

// Owns at most one context of each kind. The flags say which half of an
// owner the events run on (an owner with both halves keeps one collection
// per half).
class Tolva_EventContextCollection
{
public:
    static constexpr unsigned int kuInitialSlots = 16;
    static constexpr unsigned char kucFlagServerHalf = 1u << 0;
    static constexpr unsigned char kucFlagClientHalf = 1u << 1;

    Tolva_EventContextCollection() : m_xContexts(kuInitialSlots) {}
    Tolva_EventContextCollection(Tolva_EventContextCollection const&) = delete;
    Tolva_EventContextCollection& operator=(Tolva_EventContextCollection const&) = delete;
    ~Tolva_EventContextCollection();

    // Takes ownership; false (the context destroyed) when one of its kind is held.
    bool Add(Tolva_EventContext* pxContext);
    Tolva_EventContext* Find(unsigned int uClassHash) const { return m_xContexts.Find(uClassHash); }
    bool Contains(unsigned int uClassHash) const { return Find(uClassHash) != nullptr; }
    unsigned int GetCount() const { return m_xContexts.GetNumEntries(); }
    unsigned char GetFlags() const { return m_ucFlags; }
    void SetFlags(unsigned char ucFlags) { m_ucFlags = ucFlags; }
    // A new collection holding a duplicate of every context.
    Tolva_EventContextCollection* Clone() const;

private:
    Tolva_HashTable<Tolva_EventContext> m_xContexts;
    unsigned char m_ucFlags = 0;
};
