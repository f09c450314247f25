#pragma once
// Tolva_EntityFindCache: one caller's remembered lookup in a
// Tolva_EntityHashTable (an entity finding its other half frame after
// frame). The entry found for a guid is kept with the table's writers'
// sequence and the entities' destroyed-change count at the time, and with
// whether it was destroyed; it is taken again while neither has moved, that
// is while no entry was added or removed and no entity was destroyed, so a
// repeated lookup reads neither the table's slots nor the entity. A cache
// serves one thread at a time, like the members of the entity that holds it.
#include <cstdint>

struct Tolva_EntityFindCache
{
    uint64_t uSequence = 1; // odd: nothing remembered
    unsigned int uDestroyedChanges = 0;
    unsigned int uGuid = 0;
    void* pxEntity = nullptr;
    bool bDestroyed = false;
};
