#pragma once
// Tolva_EntityFindCache: one caller's remembered lookup in a
// Tolva_EntityHashTable (an entity finding its other half frame after
// frame). The entry found for a guid is kept with the table's writers'
// sequence at the time and taken again while that sequence has not moved,
// that is while no entry was added or removed; the destroyed test is made
// on every lookup. A cache serves one thread at a time, like the members of
// the entity that holds it.
#include <cstdint>

struct Tolva_EntityFindCache
{
    uint64_t uSequence = 1; // odd: nothing remembered
    unsigned int uGuid = 0;
    void* pxEntity = nullptr;
};
