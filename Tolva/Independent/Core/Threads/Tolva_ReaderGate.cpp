#include "Tolva/Independent/Core/Threads/Tolva_ReaderGate.h"

#include "Tolva/Independent/Core/Threads/Tolva_CpuPause.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task.h"

// Memory orders. A reader counts itself in and then reads the state; a
// writer closes the state and then reads the counts. Both pairs are
// sequentially consistent, so in their one total order either the reader's
// look comes first (the writer's read of that count then sees the reader in,
// and waits) or the close comes first (the reader sees it closed, and goes).
// Acquire and release alone would let each miss the other. A reader's count
// out releases what it read to the writer that reads that count as 0; the
// writer's open releases what it wrote to the readers that read the open
// state.

namespace Tolva_ReaderGate_Local
{
namespace
{
// Pauses a writer spends looking at one count before it sleeps on it: a
// reader inside a query is usually out sooner than a sleep and wake.
constexpr unsigned int kuWriterPauses = 256;
} // namespace
} // namespace Tolva_ReaderGate_Local

unsigned int Tolva_ReaderGate::GetOwnCountIndex()
{
    unsigned int const uNumber = Tolva_Task::GetThreadNumber();
    return uNumber < kuCounts ? uNumber : 1u + (uNumber - 1u) % (kuCounts - 1u);
}

unsigned int Tolva_ReaderGate::GetReaderCount() const
{
    unsigned int uReaders = 0;
    for (Count const& rxCount : m_axCounts)
        uReaders += rxCount.uReaders.load(std::memory_order_acquire);
    return uReaders;
}

bool Tolva_ReaderGate::TryEnterReadAt(std::atomic<uint32_t>& ruCount)
{
    ruCount.fetch_add(1u, std::memory_order_seq_cst);
    if (!(m_xState.uState.load(std::memory_order_seq_cst) & kuClosedBit))
        return true;
    LeaveReadAt(ruCount);
    return false;
}

void Tolva_ReaderGate::EnterReadAt(std::atomic<uint32_t>& ruCount)
{
    for (;;)
    {
        ruCount.fetch_add(1u, std::memory_order_seq_cst);
        uint32_t const uState = m_xState.uState.load(std::memory_order_seq_cst);
        if (!(uState & kuClosedBit) || m_xState.xWriters.IsLockedByCurrentThread())
            return;
        LeaveReadAt(ruCount);
        // Until the state moves on from this close (an open, or a later one).
        m_xState.uState.wait(uState, std::memory_order_acquire);
    }
}

void Tolva_ReaderGate::LeaveReadAt(std::atomic<uint32_t>& ruCount)
{
    // A writer that closed the gate may be asleep on this count; one that
    // closes it after this look reads the count as it is now.
    uint32_t const uLeft = ruCount.fetch_sub(1u, std::memory_order_seq_cst) - 1u;
    if (uLeft == 0 && (m_xState.uState.load(std::memory_order_seq_cst) & kuClosedBit))
        ruCount.notify_all();
}

void Tolva_ReaderGate::EnterWrite()
{
    m_xState.xWriters.Lock();
    if (m_xState.xWriters.GetLockCount() > 1)
        return;
    m_xState.uState.fetch_add(1u, std::memory_order_seq_cst);   // closed
    for (Count& rxCount : m_axCounts)
    {
        unsigned int uPauses = 0;
        for (uint32_t uReaders = rxCount.uReaders.load(std::memory_order_seq_cst); uReaders != 0;
             uReaders = rxCount.uReaders.load(std::memory_order_seq_cst))
        {
            if (uPauses < Tolva_ReaderGate_Local::kuWriterPauses)
            {
                ++uPauses;
                Tolva_CpuPause();
            }
            else
                rxCount.uReaders.wait(uReaders, std::memory_order_seq_cst);
        }
    }
}

void Tolva_ReaderGate::LeaveWrite()
{
    if (m_xState.xWriters.GetLockCount() == 1)
    {
        m_xState.uState.fetch_add(1u, std::memory_order_seq_cst);   // open
        m_xState.uState.notify_all();
    }
    m_xState.xWriters.Unlock();
}
