#pragma once
// Metal stand-in: what a heap is made as.
//
// Threads: any thread.
#include <cstdint>

#include "StandIn/Metal/MTL_HazardTrackingMode.h"
#include "StandIn/Metal/MTL_HeapType.h"
#include "StandIn/Metal/MTL_StorageMode.h"

namespace MTL
{
struct HeapDescriptor
{
    HeapType type = HeapType::Placement;
    StorageMode storageMode = StorageMode::Private;
    HazardTrackingMode hazardTrackingMode = HazardTrackingMode::Default;
    uint64_t size = 0;
};
}  // namespace MTL
