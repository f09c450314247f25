#pragma once
// Tolva_Decoder_Failure: why a threaded archive reader stopped. Any of the
// reader's threads may set it (the first reason stays); the console line is
// printed by the loading thread, which owns the console, when it next finds
// the reader failed: on its next read, when it ends the archive, or at once
// when the loading thread failed itself.
//
//   if (m_xFailure.Set("damaged data")) ...            // any reader thread
//   if (char const* szWhy = m_xFailure.TakeUnreported())  // loading thread
//       Tolva_CommandConsole::Printf("...: %s", szWhy);
//
// Reasons are string literals (kept, never copied).
//
// Threads: Set from any of the reader's threads; TakeUnreported on the
// loading thread only.
#include <atomic>

class Tolva_Decoder_Failure
{
public:
    // True for the first reason since the last Clear.
    bool Set(char const* szReason)
    {
        char const* szNone = nullptr;
        return m_pszReason.compare_exchange_strong(szNone, szReason, std::memory_order_acq_rel);
    }
    bool IsSet() const { return m_pszReason.load(std::memory_order_acquire) != nullptr; }
    // Loading thread only: the reason, the first time it is asked for after
    // being set; null before and after.
    char const* TakeUnreported()
    {
        if (m_bReported)
            return nullptr;
        char const* const szReason = m_pszReason.load(std::memory_order_acquire);
        m_bReported = szReason != nullptr;
        return szReason;
    }
    // Loading thread only, with the reader's threads idle.
    void Clear()
    {
        m_pszReason.store(nullptr, std::memory_order_release);
        m_bReported = false;
    }

private:
    std::atomic<char const*> m_pszReason{ nullptr };
    bool m_bReported = false;
};
