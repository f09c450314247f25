/*
 * Swaps two fixed buffers between a writer and the transport by toggling one index bit, while a
 * lock word, 0 when free and 1 when held, blocks a new flip until a post succeeds.
 */
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_DoubleBuffer.h"

#include "Tolva/Independent/Collections/Tolva_Data_Buffer.h"
#include "Tolva/Independent/Core/Memory/Tolva_Allocator.h"

Tolva_Recon_DoubleBuffer::Tolva_Recon_DoubleBuffer(unsigned int uSize, Callback pfnOnFlip, Callback pfnOnUnlock)
    : m_pfnOnFlip(pfnOnFlip), m_pfnOnUnlock(pfnOnUnlock), m_xTransportThread(std::this_thread::get_id())
{
    m_apxHalves[0] = new Tolva_Data_Buffer(uSize, Tolva_Allocator::DefaultAllocator());
    m_apxHalves[1] = new Tolva_Data_Buffer(uSize, Tolva_Allocator::DefaultAllocator());
}

Tolva_Recon_DoubleBuffer::~Tolva_Recon_DoubleBuffer()
{
    delete m_apxHalves[0];
    delete m_apxHalves[1];
}

Tolva_Data_Buffer& Tolva_Recon_DoubleBuffer::GetBuffer(BUFFER eBuffer) const
{
    // With m_uIndex at 0 the send half is 0 and the write half 1; at 1 they trade places, so the
    // two roles never share a half.
    return *m_apxHalves[m_uIndex ^ (eBuffer != BUFFER_SEND ? 1u : 0u)];
}

bool Tolva_Recon_DoubleBuffer::FlipBuffers()
{
    uint32_t uExpected = 0;
    if (!m_uLock.compare_exchange_strong(uExpected, 1))
        return false;
    m_uIndex ^= 1u;
    // The index has just toggled, so this empties the former send half, not the batch that now
    // waits for the transport.
    GetBuffer(BUFFER_WRITE).Reset();
    if (m_pfnOnFlip)
        m_pfnOnFlip();
    return true;
}

bool Tolva_Recon_DoubleBuffer::LockBuffers()
{
    if (std::this_thread::get_id() != m_xTransportThread)
        return false;
    return m_uLock.load() != 0;
}

bool Tolva_Recon_DoubleBuffer::UnlockBuffers(bool bSuccess)
{
    if (std::this_thread::get_id() != m_xTransportThread)
        return false;
    // Only a held lock is released: a stray unlock never wraps the word.
    uint32_t uHeld = 1;
    if (bSuccess)
        m_uLock.compare_exchange_strong(uHeld, 0);
    if (m_pfnOnUnlock)
        m_pfnOnUnlock();
    return true;
}
