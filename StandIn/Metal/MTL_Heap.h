#pragma once
// Metal stand-in: a placement heap (MTL_Device.h tells how its memory is committed).
//
// Threads: any thread.
#include <atomic>
#include <cstdint>

#include "StandIn/Foundation/NS_Object.h"
#include "StandIn/Metal/MTL_HazardTrackingMode.h"
#include "StandIn/Metal/MTL_HeapDescriptor.h"
#include "StandIn/Metal/MTL_HeapType.h"
#include "StandIn/Metal/MTL_ResourceOptions.h"
#include "StandIn/Metal/MTL_StorageMode.h"

namespace MTL
{
class Buffer;
class Texture;
struct TextureDescriptor;

class Heap : public NS::Object
{
public:
    uint64_t size() const { return m_xDesc.size; }
    StorageMode storageMode() const { return m_xDesc.storageMode; }
    HazardTrackingMode hazardTrackingMode() const { return m_xDesc.hazardTrackingMode; }
    HeapType type() const { return m_xDesc.type; }
    // Placement: the resource lies at uOffset; null (and a report) when it
    // would pass the end of the heap.
    Buffer* newBuffer(uint64_t uLength, ResourceOptions eOptions, uint64_t uOffset);
    Texture* newTexture(TextureDescriptor const& xDesc, uint64_t uOffset);
    // Resources currently placed in the heap.
    unsigned StandIn_LiveResources() const { return m_uLive.load(); }
    unsigned char* StandIn_Base() const { return m_pBase; }
    ~Heap() override;

private:
    friend class Device;
    friend class Buffer;
    friend class Texture;
    explicit Heap(HeapDescriptor const& xDesc);
    HeapDescriptor m_xDesc;
    unsigned char* m_pBase = nullptr;
    std::atomic<unsigned> m_uLive{0};
};
}  // namespace MTL
