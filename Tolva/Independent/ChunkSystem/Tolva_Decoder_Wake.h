#pragma once
// Tolva_Decoder_Wake: a wait for a condition that one other thread makes
// true, without timed sleeps. The waiter first looks again for a few
// microseconds (the other stage is often about to deliver, and waking a
// sleeping thread costs far more), then sleeps on a semaphore after
// announcing itself; the thread that changes the state wakes it only when
// someone announced a wait, so the fast path costs one atomic exchange.
// Spurious wake-ups are harmless: the waiter always looks at the state again.
//
//     waiter:   xWake.WaitUntil([&] { return Ready() || Stopping(); });
//     notifier: change the state (a seq_cst store), then xWake.Notify();
//
// The state the condition reads must be stored and loaded seq_cst, so that
// either the waiter sees the new state or the notifier sees the announcement.
//
// Threads: one waiting and one notifying thread per object.
#include "Tolva/Independent/Core/Threads/Tolva_CpuPause.h"
#include "Tolva/Independent/Core/Threads/Tolva_Semaphore.h"

#include <atomic>

class Tolva_Decoder_Wake
{
public:
    // Looks before sleeping: a few microseconds of pause steps.
    static constexpr unsigned int kSpinRounds = 256;

    Tolva_Decoder_Wake() : m_xSemaphore(nullptr, 0, 1) {}

    template <typename Condition>
    void WaitUntil(Condition condition)
    {
        for (unsigned int uRound = 0; uRound < kSpinRounds; ++uRound)
        {
            if (condition())
                return;
            Tolva_CpuPause();
        }
        while (!condition())
        {
            m_bWaiting.store(true, std::memory_order_seq_cst);
            if (condition())
            {
                m_bWaiting.store(false, std::memory_order_relaxed);
                break;
            }
            m_xSemaphore.Platform_Wait();
        }
    }

    void Notify()
    {
        if (m_bWaiting.exchange(false, std::memory_order_seq_cst))
            m_xSemaphore.Platform_Signal();
    }

private:
    std::atomic<bool> m_bWaiting{ false };
    Tolva_Semaphore m_xSemaphore;
};
