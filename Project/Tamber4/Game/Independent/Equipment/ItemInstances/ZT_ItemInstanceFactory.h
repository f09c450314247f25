#pragma once
// ZT_ItemInstanceFactory: the pool the item instances come from.
// Placeholder until items in hand are built: no pool is made yet.
//
// Threads: CreateMempool on the common-initialisation thread,
// DestroyMempool on the main thread at shut-down.
class ZT_ItemInstanceFactory
{
public:
    static void CreateMempool() {}
    static void DestroyMempool() {}
};
