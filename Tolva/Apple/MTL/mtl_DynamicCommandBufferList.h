#pragma once
// mtl::DynamicCommandBufferList: the 100 command buffers ("Dynamic_0" ..
// "Dynamic_99") and the 2 MiB of uniform memory (64 chunks of 32 KiB) of one
// frame slot, handed out through atomic counters from any thread and reset
// when the slot's frame begins.
//
// Threads: buffers and chunks are handed out from any thread; BeginFrame on the
// main thread while no render work of the slot is under way.
#include <atomic>
#include <cstdint>

#include "Tolva/Apple/MTL/mtl_MemoryPoolAllocator.h"
#include "Tolva/Apple/MTL/mtl_Types.h"

namespace mtl
{
class CommandBuffer;
class Device;

class DynamicCommandBufferList
{
public:
    static constexpr uint32_t kuCount = 100;
    static constexpr uint32_t kuChunkBytes = 32768;
    static constexpr uint32_t kuChunks = 64;

    DynamicCommandBufferList(Device& xDevice, CommandBufferSize eSize, SubResourceType uSubType,
                             CommandType eType, char const* szBaseName = "Dynamic");
    ~DynamicCommandBufferList();

    void BeginFrame();
    // Null after the 100th request of a frame.
    CommandBuffer* GetFreeCommandBuffer();
    // Null buffer and size 0 (with a console error) past the 64th chunk.
    void AddUniformMemory(MtlBufferAndOffset& xOut, unsigned& uSize);
    CommandBuffer* GetCommandBuffer(uint32_t uIndex) const { return uIndex < kuCount ? m_apxBuffers[uIndex] : nullptr; }

private:
    Device& m_xDevice;
    std::atomic<uint32_t> m_uChunkCounter{0};
    MemoryPoolAllocator::MemoryPoolBlock m_xUniformBlock;
    CommandBuffer* m_apxBuffers[kuCount] = {};
    std::atomic<uint32_t> m_uNextFree{0};
};
}  // namespace mtl
