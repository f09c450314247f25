#pragma once
// mtl::DeferredDeleteResource: the base of every GPU resource object of the
// device layer. Resources are destroyed through the device's deferred
// deleter three frames after their release, when the GPU can no longer use
// them (at once while the engine shuts down).
//
// Threads: any thread may queue a resource (the device's deleter is locked).
#include "Tolva/Apple/MTL/mtl_Types.h"

namespace mtl
{
class DeferredDeleteResource
{
public:
    DeferredDeleteResource(ResourceType eType, SubResourceType uSubType) : m_eResourceType(eType), m_uSubResourceType(uSubType) {}
    virtual ~DeferredDeleteResource() = default;
    DeferredDeleteResource(DeferredDeleteResource const&) = delete;
    DeferredDeleteResource& operator=(DeferredDeleteResource const&) = delete;

    ResourceType GetResourceType() const { return m_eResourceType; }
    SubResourceType GetSubResourceType() const { return m_uSubResourceType; }

    // Queues the resource on the current device's deleter for the current
    // frame slot (destroyed at once when there is no device).
    static void DeleteResource(DeferredDeleteResource* pxResource);

    // For owning pointers: at once while shutting down, else deferred.
    struct PtrDeleter
    {
        void operator()(DeferredDeleteResource* pxResource) const;
    };

protected:
    ResourceType m_eResourceType;
    SubResourceType m_uSubResourceType;
};
}  // namespace mtl
