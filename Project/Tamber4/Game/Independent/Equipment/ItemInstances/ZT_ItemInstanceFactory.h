#pragma once
// ZT_ItemInstanceFactory: the one pool every item instance comes from, 4,096
// elements of 184 bytes made at start-up, so a burst of shots costs no heap
// allocation. CreateInstance answers null for a number that names no kind,
// without a pool, or when the pool is exhausted; every caller checks.
//
//   ZT_ItemInstance* pxInstance = ZT_ItemInstanceFactory::CreateInstance(ZT_INSTANCETYPE_HEALTH);
//   ...
//   ZT_ItemInstanceFactory::DestroyInstance(pxInstance);
//
// Threads: CreateMempool on the common-initialisation thread,
// DestroyMempool on the main thread at shut-down; instances are made and
// given back on the main thread (the pool itself is lock-free).
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstance.h"

class Tolva_Mempool;

class ZT_ItemInstanceFactory
{
public:
    static constexpr unsigned int kuElementSize = 184;
    static constexpr unsigned int kuMaxCount = 4096;

    static void CreateMempool();
    static void DestroyMempool();
    static ZT_ItemInstance* CreateInstance(unsigned int uType);
    // Null is ignored; without a pool nothing is done.
    static void DestroyInstance(ZT_ItemInstance* pxInstance);
    static unsigned int GetFactoryMempoolObjectSize() { return kuElementSize; }
    static unsigned int GetFactoryMempoolMaxCount() { return kuMaxCount; }
    static unsigned int GetFactoryMempoolCount();
    static bool HasMempool();
};
