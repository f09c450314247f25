#pragma once
// Tolva_ReaderGate: keeps data that readers on any thread use from changing
// under them. Readers count themselves in and out; a writer closes the gate
// to new readers, waits until the readers already in have left, changes the
// data, and opens the gate again. Readers that must not wait use the try
// form and treat "closed" as "nothing there" (a query answering no hit).
//
//   static Tolva_ReaderGate s_xGate;
//   { Tolva_ReaderGate::ReadScope xRead(s_xGate, true); if (!xRead) return false; ...read... }
//   { Tolva_ReaderGate::WriteScope xWrite(s_xGate); ...change... }
//
// Readers write only their own thread's count, each count on a cache line of
// its own (the task pool's workers by their thread number, every other
// thread on one shared count), so readers on several workers never pass a
// line between them; they only read the gate's state. A writer reads every
// count, so writing costs more than reading: for data read far more often
// than it changes.
//
// One writer at a time; a writer may enter again on its own thread (its
// nested writes neither wait nor reopen the gate). On the writing thread a
// waiting reader enters at once (it would otherwise wait for itself) and a
// try reader is refused, as everywhere else while the gate is closed. A
// thread inside a read must not start a write (it would wait for itself),
// and a read inside a read on the same thread takes the try form unless no
// other thread can write meanwhile (a waiting inner read would wait for a
// writer that waits for the outer one). A reader leaves on the thread it
// entered on.
//
// Threads: any thread.

#include "Tolva/Independent/Core/Threads/Tolva_Mutex.h"

#include <atomic>
#include <cstdint>

class Tolva_ReaderGate
{
public:
    // The reader counts: the first for threads outside the pool, then one
    // for each worker thread number (numbers beyond share them in turn).
    static constexpr unsigned int kuCounts = 16;

    Tolva_ReaderGate() = default;
    Tolva_ReaderGate(Tolva_ReaderGate const&) = delete;
    Tolva_ReaderGate& operator=(Tolva_ReaderGate const&) = delete;

    // Counts a reader in unless a writer has the gate closed.
    bool TryEnterRead() { return TryEnterReadAt(GetOwnCount()); }
    // Counts a reader in, waiting while another thread writes.
    void EnterRead() { EnterReadAt(GetOwnCount()); }
    void LeaveRead() { LeaveReadAt(GetOwnCount()); }
    // Closes the gate and waits until every reader has left.
    void EnterWrite();
    void LeaveWrite();

    // The readers inside now, on every thread.
    unsigned int GetReaderCount() const;
    bool IsClosed() const { return (m_xState.uState.load(std::memory_order_acquire) & kuClosedBit) != 0; }

    // The count the calling thread enters on (0 outside the pool).
    static unsigned int GetOwnCountIndex();

    // A read for a scope: bTry uses TryEnterRead (test the scope before reading).
    class ReadScope
    {
    public:
        ReadScope(Tolva_ReaderGate& rxGate, bool bTry) : m_rxGate(rxGate), m_rxCount(rxGate.GetOwnCount())
        {
            if (bTry)
                m_bEntered = rxGate.TryEnterReadAt(m_rxCount);
            else
                rxGate.EnterReadAt(m_rxCount);
        }
        ~ReadScope()
        {
            if (m_bEntered)
                m_rxGate.LeaveReadAt(m_rxCount);
        }
        ReadScope(ReadScope const&) = delete;
        ReadScope& operator=(ReadScope const&) = delete;
        explicit operator bool() const { return m_bEntered; }

    private:
        Tolva_ReaderGate& m_rxGate;
        std::atomic<uint32_t>& m_rxCount;
        bool m_bEntered = true;
    };

    class WriteScope
    {
    public:
        explicit WriteScope(Tolva_ReaderGate& rxGate) : m_rxGate(rxGate) { rxGate.EnterWrite(); }
        ~WriteScope() { m_rxGate.LeaveWrite(); }
        WriteScope(WriteScope const&) = delete;
        WriteScope& operator=(WriteScope const&) = delete;

    private:
        Tolva_ReaderGate& m_rxGate;
    };

private:
    // The state's low bit: closed. Each close and each open adds one, so a
    // reader waiting on a closed state wakes at the next change however soon
    // another writer closes it again.
    static constexpr uint32_t kuClosedBit = 1u;

    struct alignas(64) Count
    {
        std::atomic<uint32_t> uReaders{0};
    };
    struct alignas(64) State
    {
        std::atomic<uint32_t> uState{0};
        Tolva_Mutex xWriters;   // one writer at a time, re-entrant
    };

    std::atomic<uint32_t>& GetOwnCount() { return m_axCounts[GetOwnCountIndex()].uReaders; }
    bool TryEnterReadAt(std::atomic<uint32_t>& ruCount);
    void EnterReadAt(std::atomic<uint32_t>& ruCount);
    void LeaveReadAt(std::atomic<uint32_t>& ruCount);

    Count m_axCounts[kuCounts];
    State m_xState;   // read by every reader, written only by writers
};
