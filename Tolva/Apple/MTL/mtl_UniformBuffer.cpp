/*
 * Hands out uniform memory by moving an offset through one current range. The range starts as the
 * buffer's own block, and Allocate swaps it for a fresh chunk from the device when a request does
 * not fit. Reset goes back to the start of the own block, so offsets given out there earlier are
 * given out again.
 */
#include "Tolva/Apple/MTL/mtl_UniformBuffer.h"

#include "Tolva/Apple/MTL/mtl_Device.h"
#include "Tolva/Apple/MTL/mtl_DynamicCommandBufferList.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

mtl::UniformBuffer::UniformBuffer(Device& xDevice, uint64_t uSize) : m_xDevice(xDevice), m_uOwnSize(uSize)
{
    if (uSize > 0 && xDevice.GetGlobalMemoryPool())
        m_xOwnBlock = xDevice.GetGlobalMemoryPool()->GetPool(AllocationType::CPU).alloc(uSize, 8, kSubResourceRenderer,
                                                                                         512, true);
    Reset();
}

mtl::UniformBuffer::~UniformBuffer() { m_xOwnBlock.TTFree(); }

void mtl::UniformBuffer::Reset()
{
    m_xMutex.Lock();
    m_xCurrent = {m_xOwnBlock.m_pxBuffer, 0};
    m_uCapacity = static_cast<uint32_t>(m_xOwnBlock.m_uSize);
    m_uUsed = 0;
    m_xMutex.Unlock();
}

mtl::MtlBufferAndOffset mtl::UniformBuffer::Allocate(uint32_t uBytes)
{
    m_xMutex.Lock();
    MtlBufferAndOffset xResult;
    // Compares with the space left, since m_uUsed + uBytes could wrap. With 512 bytes and 500
    // used, a request for 16 exceeds the 12 left and moves on to a chunk.
    if (m_xCurrent.m_pxBuffer && uBytes <= m_uCapacity - m_uUsed)
    {
        xResult = {m_xCurrent.m_pxBuffer, m_xCurrent.m_uOffset + m_uUsed};
        m_uUsed += uBytes;
    }
    else if (uBytes > DynamicCommandBufferList::kuChunkBytes)
    {
        // A fresh chunk could not hold it either.
        Tolva_CommandConsole::Printf("Device: uniform request of %u bytes refused, a chunk holds %u\n", uBytes,
                                     DynamicCommandBufferList::kuChunkBytes);
    }
    else
    {
        MtlBufferAndOffset xChunk;
        unsigned uChunkSize = 0;
        m_xDevice.UniformMemoryCallback(xChunk, uChunkSize);
        if (xChunk.m_pxBuffer)
        {
            // The rest of the old range is given up here; when no chunk came, that range stays
            // current and can still serve smaller requests.
            m_xCurrent = xChunk;
            m_uCapacity = uChunkSize;
            m_uUsed = uBytes;
            xResult = xChunk;
        }
    }
    m_xMutex.Unlock();
    return xResult;
}
