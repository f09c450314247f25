/*
 * Builds item instances in place inside the elements of one shared pool and gives those elements
 * back. A switch turns a kind number into a function pointer, and the template behind it
 * constructs that kind with placement new in whatever element it is handed. CreateInstance takes
 * one element at a time, while a reservation takes a batch up front and fills it in order. Both
 * draw on the same file-wide pool pointer, so CreateMempool has to run before either can succeed.
 */
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstanceFactory.h"

#include "Tolva/Independent/Core/Memory/Tolva_Allocator.h"
#include "Tolva/Independent/Core/Memory/Tolva_Mempool.h"

#include <cstdint>
#include <new>

namespace ZT_ItemInstanceFactory_Local
{
// Owned here: CreateMempool sets it and DestroyMempool deletes it. Null means no pool, which the
// functions below test before they use it.
Tolva_Mempool* s_pxInstanceMempool = nullptr;

// Every kind fits one element.
static_assert(sizeof(ZT_ItemInstance_Bullet) <= ZT_ItemInstanceFactory::kuElementSize);
static_assert(sizeof(ZT_ItemInstance_Projectile) <= ZT_ItemInstanceFactory::kuElementSize);
static_assert(sizeof(ZT_ItemInstance_Reload) <= ZT_ItemInstanceFactory::kuElementSize);
static_assert(sizeof(ZT_ItemInstance_Placement) <= ZT_ItemInstanceFactory::kuElementSize);
static_assert(sizeof(ZT_ItemInstance_Health) <= ZT_ItemInstanceFactory::kuElementSize);
static_assert(sizeof(ZT_ItemInstance_Sound) <= ZT_ItemInstanceFactory::kuElementSize);
static_assert(sizeof(ZT_ItemInstance_AmmoChange) <= ZT_ItemInstanceFactory::kuElementSize);
// 184 is 23 * 8, so with an alignment of 8 elements laid end to end stay aligned once the first
// one is. An alignment of 16 would leave 184 % 16 = 8 and stop the build.
static_assert(ZT_ItemInstanceFactory::kuElementSize % alignof(ZT_ItemInstance_Bullet) == 0);

// Default-initialised: every field has its initialiser, so the element is
// not cleared first (a value-initialised kind would be zeroed whole).
template <class T>
ZT_ItemInstance* Construct(void* pvElement)
{
    return new (pvElement) T;
}
} // namespace ZT_ItemInstanceFactory_Local

void ZT_ItemInstanceFactory::CreateMempool()
{
    // A repeated call replaces the pool, so the old one is deleted first instead of being leaked.
    DestroyMempool();
    ZT_ItemInstanceFactory_Local::s_pxInstanceMempool =
        new Tolva_Mempool(kuElementSize, kuMaxCount, Tolva_Allocator::DefaultAllocator(), false);
}

void ZT_ItemInstanceFactory::DestroyMempool()
{
    delete ZT_ItemInstanceFactory_Local::s_pxInstanceMempool;
    // Cleared so that a second call deletes null, which does nothing, and so that later calls see
    // that there is no pool.
    ZT_ItemInstanceFactory_Local::s_pxInstanceMempool = nullptr;
}

bool ZT_ItemInstanceFactory::HasMempool() { return ZT_ItemInstanceFactory_Local::s_pxInstanceMempool != nullptr; }

unsigned int ZT_ItemInstanceFactory::GetFactoryMempoolCount()
{
    // 0 is the answer both without a pool and with an unused one; HasMempool tells the two apart.
    Tolva_Mempool const* pxPool = ZT_ItemInstanceFactory_Local::s_pxInstanceMempool;
    return pxPool ? pxPool->GetNumAllocated() : 0;
}

namespace ZT_ItemInstanceFactory_Local
{
using ConstructFn = ZT_ItemInstance* (*)(void*);

// The kind's constructor; null for a number that names no kind.
static ConstructFn ConstructorOf(unsigned int uType)
{
    switch (uType)
    {
    case ZT_INSTANCETYPE_BULLET: return &Construct<ZT_ItemInstance_Bullet>;
    case ZT_INSTANCETYPE_PROJECTILE: return &Construct<ZT_ItemInstance_Projectile>;
    case ZT_INSTANCETYPE_RELOAD: return &Construct<ZT_ItemInstance_Reload>;
    case ZT_INSTANCETYPE_PLACEMENT: return &Construct<ZT_ItemInstance_Placement>;
    case ZT_INSTANCETYPE_HEALTH: return &Construct<ZT_ItemInstance_Health>;
    case ZT_INSTANCETYPE_SOUND: return &Construct<ZT_ItemInstance_Sound>;
    case ZT_INSTANCETYPE_AMMOCHANGE: return &Construct<ZT_ItemInstance_AmmoChange>;
    default: return nullptr;
    }
}

template <class T>
ZT_ItemInstance* ConstructFromBlock(void* pvElement, unsigned char const* pucBlock)
{
    // Constructed before the block is read, so the object exists when its fields are written and
    // fields outside the block keep their initialisers.
    T* pxInstance = new (pvElement) T;
    pxInstance->template ReadBlockOf<T>(pucBlock);
    return pxInstance;
}
using ConstructFromBlockFn = ZT_ItemInstance* (*)(void*, unsigned char const*);

static ConstructFromBlockFn BlockConstructorOf(unsigned int uType)
{
    // Has to list the same kinds as ConstructorOf; a kind added to one switch alone could be made
    // by Create but not by CreateFromBlock, or the reverse.
    switch (uType)
    {
    case ZT_INSTANCETYPE_BULLET: return &ConstructFromBlock<ZT_ItemInstance_Bullet>;
    case ZT_INSTANCETYPE_PROJECTILE: return &ConstructFromBlock<ZT_ItemInstance_Projectile>;
    case ZT_INSTANCETYPE_RELOAD: return &ConstructFromBlock<ZT_ItemInstance_Reload>;
    case ZT_INSTANCETYPE_PLACEMENT: return &ConstructFromBlock<ZT_ItemInstance_Placement>;
    case ZT_INSTANCETYPE_HEALTH: return &ConstructFromBlock<ZT_ItemInstance_Health>;
    case ZT_INSTANCETYPE_SOUND: return &ConstructFromBlock<ZT_ItemInstance_Sound>;
    case ZT_INSTANCETYPE_AMMOCHANGE: return &ConstructFromBlock<ZT_ItemInstance_AmmoChange>;
    default: return nullptr;
    }
}

static bool IsAligned(void const* pvElement)
{
    return reinterpret_cast<uintptr_t>(pvElement) % alignof(ZT_ItemInstance_Bullet) == 0;
}
} // namespace ZT_ItemInstanceFactory_Local

ZT_ItemInstance* ZT_ItemInstanceFactory::CreateInstance(unsigned int uType)
{
    using namespace ZT_ItemInstanceFactory_Local;
    ConstructFn const pfnConstruct = ConstructorOf(uType);
    // Tested before Allocate, so an unknown kind takes no element that would have to be given
    // back.
    if (!pfnConstruct || !s_pxInstanceMempool)
        return nullptr;
    void* pvElement = s_pxInstanceMempool->Allocate();
    if (!pvElement)
        return nullptr;
    if (!IsAligned(pvElement))
    {
        // Nothing has been constructed yet, so the element goes back without a destructor call.
        s_pxInstanceMempool->Deallocate(pvElement);
        return nullptr;
    }
    return pfnConstruct(pvElement);
}

void ZT_ItemInstanceFactory::DestroyInstance(ZT_ItemInstance* pxInstance)
{
    Tolva_Mempool* pxPool = ZT_ItemInstanceFactory_Local::s_pxInstanceMempool;
    // An instance that is not from the current pool is left untouched, neither destroyed nor
    // freed.
    if (!pxPool || !pxInstance || !pxPool->AllocatedThisMemory(pxInstance))
        return;
    // Placement new has no matching delete: the destructor is called by hand, and only then may
    // the element be reused.
    pxInstance->~ZT_ItemInstance();
    pxPool->Deallocate(pxInstance);
}

// ---------------------------------------------------------------------------
// ZT_ItemInstanceReservation

ZT_ItemInstanceReservation::~ZT_ItemInstanceReservation()
{
    // The pool may have been destroyed or replaced since Reserve, so each element is checked
    // against the current one.
    Tolva_Mempool* pxPool = ZT_ItemInstanceFactory_Local::s_pxInstanceMempool;
    // Last first, so the free list is again as it was before the unmade ones were taken.
    for (unsigned int u = m_uTaken; u-- > m_uMade;)
        if (pxPool && pxPool->AllocatedThisMemory(m_apvElements[u]))
            pxPool->Deallocate(m_apvElements[u]);
}

bool ZT_ItemInstanceReservation::Reserve(unsigned int uCount)
{
    using namespace ZT_ItemInstanceFactory_Local;
    // A second reservation would overwrite the element pointers already held and lose those not
    // yet made.
    if (m_uTaken != 0 || !s_pxInstanceMempool || uCount > kuMaxReserved ||
        !s_pxInstanceMempool->AllocateMany(m_apvElements, uCount))
        return false;
    m_uTaken = uCount;
    return true;
}

ZT_ItemInstance* ZT_ItemInstanceReservation::Create(unsigned int uType)
{
    using namespace ZT_ItemInstanceFactory_Local;
    ConstructFn const pfnConstruct = ConstructorOf(uType);
    if (!pfnConstruct || m_uMade == m_uTaken || !IsAligned(m_apvElements[m_uMade]))
        return nullptr;
    // The count moves only when an instance is made. With 3 taken and 2 made, the destructor gives
    // back element 2 alone.
    return pfnConstruct(m_apvElements[m_uMade++]);
}

ZT_ItemInstance* ZT_ItemInstanceReservation::CreateFromBlock(unsigned int uType, unsigned char const* pucBlock)
{
    using namespace ZT_ItemInstanceFactory_Local;
    ConstructFromBlockFn const pfnConstruct = BlockConstructorOf(uType);
    if (!pfnConstruct || m_uMade == m_uTaken || !IsAligned(m_apvElements[m_uMade]))
        return nullptr;
    return pfnConstruct(m_apvElements[m_uMade++], pucBlock);
}
