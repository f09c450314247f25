#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstanceFactory.h"

#include "Tolva/Independent/Core/Memory/Tolva_Allocator.h"
#include "Tolva/Independent/Core/Memory/Tolva_Mempool.h"

#include <cstdint>
#include <new>

namespace ZT_ItemInstanceFactory_Local
{
Tolva_Mempool* s_pxInstanceMempool = nullptr;

// Every kind fits one element.
static_assert(sizeof(ZT_ItemInstance_Bullet) <= ZT_ItemInstanceFactory::kuElementSize);
static_assert(sizeof(ZT_ItemInstance_Projectile) <= ZT_ItemInstanceFactory::kuElementSize);
static_assert(sizeof(ZT_ItemInstance_Reload) <= ZT_ItemInstanceFactory::kuElementSize);
static_assert(sizeof(ZT_ItemInstance_Placement) <= ZT_ItemInstanceFactory::kuElementSize);
static_assert(sizeof(ZT_ItemInstance_Health) <= ZT_ItemInstanceFactory::kuElementSize);
static_assert(sizeof(ZT_ItemInstance_Sound) <= ZT_ItemInstanceFactory::kuElementSize);
static_assert(sizeof(ZT_ItemInstance_AmmoChange) <= ZT_ItemInstanceFactory::kuElementSize);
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
    DestroyMempool();
    ZT_ItemInstanceFactory_Local::s_pxInstanceMempool =
        new Tolva_Mempool(kuElementSize, kuMaxCount, Tolva_Allocator::DefaultAllocator(), false);
}

void ZT_ItemInstanceFactory::DestroyMempool()
{
    delete ZT_ItemInstanceFactory_Local::s_pxInstanceMempool;
    ZT_ItemInstanceFactory_Local::s_pxInstanceMempool = nullptr;
}

bool ZT_ItemInstanceFactory::HasMempool() { return ZT_ItemInstanceFactory_Local::s_pxInstanceMempool != nullptr; }

unsigned int ZT_ItemInstanceFactory::GetFactoryMempoolCount()
{
    Tolva_Mempool const* pxPool = ZT_ItemInstanceFactory_Local::s_pxInstanceMempool;
    return pxPool ? pxPool->GetNumAllocated() : 0;
}

ZT_ItemInstance* ZT_ItemInstanceFactory::CreateInstance(unsigned int uType)
{
    using namespace ZT_ItemInstanceFactory_Local;
    ZT_ItemInstance* (*pfnConstruct)(void*) = nullptr;
    switch (uType)
    {
    case ZT_INSTANCETYPE_BULLET: pfnConstruct = &Construct<ZT_ItemInstance_Bullet>; break;
    case ZT_INSTANCETYPE_PROJECTILE: pfnConstruct = &Construct<ZT_ItemInstance_Projectile>; break;
    case ZT_INSTANCETYPE_RELOAD: pfnConstruct = &Construct<ZT_ItemInstance_Reload>; break;
    case ZT_INSTANCETYPE_PLACEMENT: pfnConstruct = &Construct<ZT_ItemInstance_Placement>; break;
    case ZT_INSTANCETYPE_HEALTH: pfnConstruct = &Construct<ZT_ItemInstance_Health>; break;
    case ZT_INSTANCETYPE_SOUND: pfnConstruct = &Construct<ZT_ItemInstance_Sound>; break;
    case ZT_INSTANCETYPE_AMMOCHANGE: pfnConstruct = &Construct<ZT_ItemInstance_AmmoChange>; break;
    default: return nullptr;
    }
    if (!s_pxInstanceMempool)
        return nullptr;
    void* pvElement = s_pxInstanceMempool->Allocate();
    if (!pvElement)
        return nullptr;
    if (reinterpret_cast<uintptr_t>(pvElement) % alignof(ZT_ItemInstance_Bullet) != 0)
    {
        s_pxInstanceMempool->Deallocate(pvElement);
        return nullptr;
    }
    return pfnConstruct(pvElement);
}

void ZT_ItemInstanceFactory::DestroyInstance(ZT_ItemInstance* pxInstance)
{
    Tolva_Mempool* pxPool = ZT_ItemInstanceFactory_Local::s_pxInstanceMempool;
    if (!pxPool || !pxInstance || !pxPool->AllocatedThisMemory(pxInstance))
        return;
    pxInstance->~ZT_ItemInstance();
    pxPool->Deallocate(pxInstance);
}
