#include "Tolva/Independent/Core/Threads/Tolva_ReaderGate.h"

bool Tolva_ReaderGate::TryEnterRead()
{
    // Count in first, then look: a writer that closed the gate before this
    // count either sees it (and waits) or is seen here (and the count goes).
    if (!(m_uState.fetch_add(1u, std::memory_order_acq_rel) & kuWriterBit))
        return true;
    LeaveRead();
    return false;
}

void Tolva_ReaderGate::EnterRead()
{
    if (m_xWriters.IsLockedByCurrentThread())
    {
        m_uState.fetch_add(1u, std::memory_order_acq_rel);
        return;
    }
    while (!TryEnterRead())
    {
        uint32_t const uState = m_uState.load(std::memory_order_acquire);
        if (uState & kuWriterBit)
            m_uState.wait(uState, std::memory_order_acquire);
    }
}

void Tolva_ReaderGate::LeaveRead()
{
    // A writer waits for the count to reach 0; wake it on every change.
    if ((m_uState.fetch_sub(1u, std::memory_order_acq_rel) - 1u) & kuWriterBit)
        m_uState.notify_all();
}

void Tolva_ReaderGate::EnterWrite()
{
    m_xWriters.Lock();
    if (m_xWriters.GetLockCount() > 1)
        return;
    m_uState.fetch_or(kuWriterBit, std::memory_order_acq_rel);
    for (uint32_t uState = m_uState.load(std::memory_order_acquire); uState & kuReaderMask;
         uState = m_uState.load(std::memory_order_acquire))
        m_uState.wait(uState, std::memory_order_acquire);
}

void Tolva_ReaderGate::LeaveWrite()
{
    if (m_xWriters.GetLockCount() == 1)
    {
        m_uState.fetch_and(kuReaderMask, std::memory_order_acq_rel);
        m_uState.notify_all();
    }
    m_xWriters.Unlock();
}
