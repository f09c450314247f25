#pragma once
// mtl::UniformBuffer: a command buffer's bump allocator for per-draw
// constants: its own block first, then 32 KiB chunks of the frame slot's
// uniform memory.
//
// Threads: any thread (guarded by a mutex: children record into their parent's).
#include <cstdint>

#include "Tolva/Apple/MTL/mtl_MemoryPoolAllocator.h"
#include "Tolva/Apple/MTL/mtl_Types.h"
#include "Tolva/Independent/Core/Threads/Tolva_Mutex.h"

namespace mtl
{
class Device;

class UniformBuffer
{
public:
    UniformBuffer(Device& xDevice, uint64_t uSize);
    ~UniformBuffer();
    UniformBuffer(UniformBuffer const&) = delete;
    UniformBuffer& operator=(UniformBuffer const&) = delete;

    void Reset();
    // A null buffer (with a console error) for a request over 32 KiB that
    // does not fit the current range, or when the slot has no chunk left.
    MtlBufferAndOffset Allocate(uint32_t uBytes);

private:
    Device& m_xDevice;
    MtlBufferAndOffset m_xCurrent;
    uint32_t m_uCapacity = 0;
    uint32_t m_uUsed = 0;
    uint64_t m_uOwnSize;
    MemoryPoolAllocator::MemoryPoolBlock m_xOwnBlock;
    Tolva_Mutex m_xMutex;
};
}  // namespace mtl
