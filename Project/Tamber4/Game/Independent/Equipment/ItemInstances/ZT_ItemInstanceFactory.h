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

// Elements taken from the pool in one exchange for a reader that knows how
// many instances follow; Create makes each in the next element, and the
// elements left unmade go back to the pool when the reservation ends.
//
//   ZT_ItemInstanceReservation xRoom;
//   bool const bRoom = xRoom.Reserve(uCount);
//   ZT_ItemInstance* px = bRoom ? xRoom.Create(uType) : ZT_ItemInstanceFactory::CreateInstance(uType);
//
// The instances made are the caller's, given back one by one with
// DestroyInstance as any other. Threads: the reservation is its thread's.
class ZT_ItemInstanceReservation
{
public:
    static constexpr unsigned int kuMaxReserved = 32;

    ZT_ItemInstanceReservation() = default;
    ZT_ItemInstanceReservation(ZT_ItemInstanceReservation const&) = delete;
    ZT_ItemInstanceReservation& operator=(ZT_ItemInstanceReservation const&) = delete;
    ~ZT_ItemInstanceReservation();

    // False, nothing taken, without a pool, for more than kuMaxReserved, with
    // fewer free or after an earlier reservation.
    bool Reserve(unsigned int uCount);
    // The next instance of the kind; null for a number that names no kind
    // or with every reserved element made.
    ZT_ItemInstance* Create(unsigned int uType);
    // The same, its message fields then read from pucBlock as ReadBlock does.
    ZT_ItemInstance* CreateFromBlock(unsigned int uType, unsigned char const* pucBlock);

private:
    void* m_apvElements[kuMaxReserved];
    unsigned int m_uTaken = 0;
    unsigned int m_uMade = 0;
};
