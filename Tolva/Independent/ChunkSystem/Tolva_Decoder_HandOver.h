#pragma once
// Tolva_Decoder_HandOver: a large read that the loading thread hands to the
// threads producing a threaded decoder's output, so that the output goes
// straight into the reader's memory instead of being copied out of the
// decoder's ring by the loader.
//
// States: none -> posted (loader) -> taken (a producer, compare-and-swap)
// -> done (the filling thread, once the read is whole) -> none (loader).
// The loader writes the read's place and size before posting and then only
// waits; it takes back a read no producer has taken yet (TakeBack). Exactly
// one thread fills: it copies published ring bytes in order (CopyFromRing)
// and counts bytes that others wrote in place (AddFilled); the filled count
// is always a whole prefix of the read. Other threads that write part of the
// read in place (a block inflated into it) hold the writer count around the
// write (EnterWriter / LeaveWriter), and End waits until none is inside, so
// no write outlives the read even when decoding stops half way. A read
// taken when decoding ends keeps what was filled.
//
//     loader:  Post(dst, size, from); if (output appeared && TakeBack(wake)) copy it yourself;
//              wake.WaitUntil([&] { return IsDone() || finished; }); n = End(wake);
//     filler:  if (Take()) { CopyFromRing(...) / AddFilled(n); if (Complete()) wake.Notify(); }
#include "Tolva/Independent/ChunkSystem/Tolva_Decoder_Wake.h"

#include <atomic>
#include <cstring>

class Tolva_Decoder_HandOver
{
public:
    // ---- loading thread
    void Post(unsigned char* dst, unsigned int size, unsigned long long from)
    {
        m_pDst = dst;
        m_uSize = size;
        m_uFrom = from;
        m_uFilled.store(0, std::memory_order_relaxed);
        m_uState.store(kPosted, std::memory_order_seq_cst);
    }
    // True when no producer had taken the read: it is over, nothing was
    // written (returns once no writer is looking at it).
    bool TakeBack(Tolva_Decoder_Wake& rxWake)
    {
        if (!Withdraw())
            return false;
        WaitForWriters(rxWake);
        return true;
    }
    bool IsDone() const { return m_uState.load(std::memory_order_seq_cst) == kDone; }
    // Ends the read (whole, or cut short when decoding ended) and answers the
    // bytes filled, 0 for a read never taken; returns once no writer is
    // inside it.
    unsigned int End(Tolva_Decoder_Wake& rxWake)
    {
        unsigned int const uFilled = Withdraw() ? 0 : m_uFilled.load(std::memory_order_acquire);
        m_uState.store(kNone, std::memory_order_seq_cst);
        WaitForWriters(rxWake);
        return uFilled;
    }

    // ---- the filling thread
    // True while a read is posted or taken (taking it if need be).
    bool Take()
    {
        unsigned int uState = m_uState.load(std::memory_order_seq_cst);
        if (uState == kPosted && !m_uState.compare_exchange_strong(uState, kTaken, std::memory_order_seq_cst))
            return uState == kTaken;   // taken by another producer, or taken back by the loader
        return uState == kPosted || uState == kTaken;
    }
    // Copies the ring's bytes up to the total `upto` that the read still
    // lacks (the ring holds total position p at p % ringSize). Answers the
    // total position up to which the read is filled.
    unsigned long long CopyFromRing(unsigned char const* ring, unsigned int ringSize, unsigned long long upto)
    {
        unsigned int const uFilled = m_uFilled.load(std::memory_order_relaxed);
        unsigned long long const uAt = m_uFrom + uFilled;
        if (upto > uAt)
        {
            unsigned int const uWant = m_uSize - uFilled;
            unsigned int const uTake = upto - uAt < uWant ? static_cast<unsigned int>(upto - uAt) : uWant;
            unsigned int const uRingAt = static_cast<unsigned int>(uAt % ringSize);
            unsigned int const uFirst = uTake < ringSize - uRingAt ? uTake : ringSize - uRingAt;
            std::memcpy(m_pDst + uFilled, ring + uRingAt, uFirst);
            if (uTake > uFirst)
                std::memcpy(m_pDst + uFilled + uFirst, ring, uTake - uFirst);
            m_uFilled.store(uFilled + uTake, std::memory_order_release);
        }
        return m_uFrom + m_uFilled.load(std::memory_order_relaxed);
    }
    // Counts bytes another thread wrote in place right after the filled prefix.
    unsigned long long AddFilled(unsigned int bytes)
    {
        unsigned int const uFilled = m_uFilled.load(std::memory_order_relaxed) + bytes;
        m_uFilled.store(uFilled, std::memory_order_release);
        return m_uFrom + uFilled;
    }
    // Marks a whole read done; true then (the caller wakes the loader).
    bool Complete()
    {
        if (m_uFilled.load(std::memory_order_relaxed) != m_uSize)
            return false;
        m_uState.store(kDone, std::memory_order_seq_cst);
        return true;
    }

    // ---- threads writing in place
    // When [at, at + bytes) lies wholly inside a posted or taken read, takes
    // it, enters as a writer and answers where those bytes go; null otherwise.
    // A non-null answer must be followed by LeaveWriter.
    unsigned char* EnterWriter(unsigned long long at, unsigned int bytes, Tolva_Decoder_Wake& rxWake)
    {
        unsigned int uState = m_uState.load(std::memory_order_relaxed);
        if (uState != kPosted && uState != kTaken)
            return nullptr;   // no read: the common case costs one load
        m_uWriters.fetch_add(1, std::memory_order_seq_cst);
        // While counted, a read seen posted or taken is not replaced by the
        // next one (TakeBack and End wait), so its place and size stay as
        // read here; only a read this thread took (or another producer did)
        // is written.
        uState = m_uState.load(std::memory_order_seq_cst);
        if ((uState == kPosted || uState == kTaken) && at >= m_uFrom && at + bytes <= m_uFrom + m_uSize && Take())
            return m_pDst + (at - m_uFrom);
        LeaveWriter(rxWake);
        return nullptr;
    }
    void LeaveWriter(Tolva_Decoder_Wake& rxWake)
    {
        m_uWriters.fetch_sub(1, std::memory_order_seq_cst);
        // The loader waits for the writers only after it ended the read.
        if (m_uState.load(std::memory_order_seq_cst) == kNone)
            rxWake.Notify();
    }

private:
    enum : unsigned int { kNone, kPosted, kTaken, kDone };

    bool Withdraw()
    {
        unsigned int uState = kPosted;
        return m_uState.compare_exchange_strong(uState, kNone, std::memory_order_seq_cst);
    }
    void WaitForWriters(Tolva_Decoder_Wake& rxWake)
    {
        rxWake.WaitUntil([this] { return m_uWriters.load(std::memory_order_seq_cst) == 0; });
    }

    std::atomic<unsigned int> m_uState{ kNone };
    std::atomic<unsigned int> m_uFilled{ 0 };
    std::atomic<unsigned int> m_uWriters{ 0 };
    unsigned char* m_pDst = nullptr;
    unsigned int m_uSize = 0;
    unsigned long long m_uFrom = 0;   // the output total the read starts at
};
