/*
 * Hands out one frame slot's command buffers and uniform chunks by advancing two atomic counters,
 * so callers on several threads get different ones without a lock. Nothing is returned
 * individually: BeginFrame sets both counters back and everything is reused.
 */
#include "Tolva/Apple/MTL/mtl_DynamicCommandBufferList.h"

#include <string>

#include "StandIn/Metal/MTL_Device.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_Device.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

mtl::DynamicCommandBufferList::DynamicCommandBufferList(Device& xDevice, CommandBufferSize eSize,
                                                        SubResourceType uSubType, CommandType eType,
                                                        char const* szBaseName)
    : m_xDevice(xDevice)
{
    // Without pools the block stays empty, and AddUniformMemory then refuses every request.
    if (GlobalMemoryPool* const pxPools = xDevice.GetGlobalMemoryPool())
        m_xUniformBlock = pxPools->GetPool(AllocationType::CPU).alloc(uint64_t{kuChunkBytes} * kuChunks, 8, uSubType,
                                                                      512, true);
    for (uint32_t u = 0; u < kuCount; ++u)
    {
        std::string const strName = std::string(szBaseName) + "_" + std::to_string(u);
        m_apxBuffers[u] = new CommandBuffer(strName.c_str(), xDevice, eSize, uSubType, eType);
    }
}

mtl::DynamicCommandBufferList::~DynamicCommandBufferList()
{
    m_xUniformBlock.TTFree();
    // Ownership passes to the device's deleter, so the device must still run its queues after
    // this.
    for (CommandBuffer* pxBuffer : m_apxBuffers)
        m_xDevice.QueueDeletion(pxBuffer);
}

// Only the counters go back; chunk contents remain until overwritten.
void mtl::DynamicCommandBufferList::BeginFrame()
{
    m_uChunkCounter.store(0);
    m_uNextFree.store(0);
}

mtl::CommandBuffer* mtl::DynamicCommandBufferList::GetFreeCommandBuffer()
{
    uint32_t const uIndex = m_uNextFree.fetch_add(1);
    if (uIndex < kuCount)
        return m_apxBuffers[uIndex];
    // The counter keeps rising past the limit, so only the first refused request of a frame
    // prints.
    if (uIndex == kuCount)
        Tolva_CommandConsole::Printf("Device: all %u dynamic command buffers of the frame are in use\n", kuCount);
    return nullptr;
}

void mtl::DynamicCommandBufferList::AddUniformMemory(MtlBufferAndOffset& xOut, unsigned& uSize)
{
    uint32_t const uChunk = m_uChunkCounter.fetch_add(1);
    if (uChunk >= kuChunks || !m_xUniformBlock.m_pxBuffer)
    {
        Tolva_CommandConsole::Printf("Device: uniform chunk %u refused, a frame slot has %u\n", uChunk + 1, kuChunks);
        xOut = {};
        uSize = 0;
        return;
    }
    // Chunk 5 starts at byte 163840.
    xOut = {m_xUniformBlock.m_pxBuffer, uint64_t{uChunk} * kuChunkBytes};
    uSize = kuChunkBytes;
}
