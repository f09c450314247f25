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
// One writer at a time; a writer may enter again on its own thread (its
// nested writes neither wait nor reopen the gate). On the writing thread a
// waiting reader enters at once (it would otherwise wait for itself) and a
// try reader is refused, as everywhere else while the gate is closed. A
// thread inside a read must not start a write (it would wait for itself).
//
// Threads: any thread.

#include "Tolva/Independent/Core/Threads/Tolva_Mutex.h"

#include <atomic>
#include <cstdint>

class Tolva_ReaderGate
{
public:
    Tolva_ReaderGate() = default;
    Tolva_ReaderGate(Tolva_ReaderGate const&) = delete;
    Tolva_ReaderGate& operator=(Tolva_ReaderGate const&) = delete;

    // Counts a reader in unless a writer has the gate closed.
    bool TryEnterRead();
    // Counts a reader in, waiting while another thread writes.
    void EnterRead();
    void LeaveRead();
    // Closes the gate and waits until every reader has left.
    void EnterWrite();
    void LeaveWrite();

    unsigned int GetReaderCount() const { return m_uState.load(std::memory_order_acquire) & kuReaderMask; }
    bool IsClosed() const { return (m_uState.load(std::memory_order_acquire) & kuWriterBit) != 0; }

    // A read for a scope: bTry uses TryEnterRead (test the scope before reading).
    class ReadScope
    {
    public:
        ReadScope(Tolva_ReaderGate& rxGate, bool bTry) : m_rxGate(rxGate)
        {
            if (bTry)
                m_bEntered = rxGate.TryEnterRead();
            else
                rxGate.EnterRead();
        }
        ~ReadScope()
        {
            if (m_bEntered)
                m_rxGate.LeaveRead();
        }
        ReadScope(ReadScope const&) = delete;
        ReadScope& operator=(ReadScope const&) = delete;
        explicit operator bool() const { return m_bEntered; }

    private:
        Tolva_ReaderGate& m_rxGate;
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
    static constexpr uint32_t kuWriterBit = 0x80000000u;
    static constexpr uint32_t kuReaderMask = 0x7FFFFFFFu;

    std::atomic<uint32_t> m_uState{0}; // writer bit and reader count
    Tolva_Mutex m_xWriters;            // one writer at a time, re-entrant
};
