#pragma once
// Tolva_Decoder_Threads: the start and stop of the threads ("read",
// "decompress" and any inflate helpers) behind a threaded archive reader. Threads are detached, so
// an owner knows a thread has left only by a signal: each started thread
// calls Done as its very last act, and WaitForAll takes one signal per
// thread started, so it never waits on a thread that did not start.
//
//   if (!m_xThreads.Start("ZSTD Block read", &ReadThreadRun, this) ||
//       !m_xThreads.Start("ZSTD Block decompress", &DecompressThreadRun, this))
//       ... fail, then stop whatever did start ...
//   stopping: set the reader's stop flag, then m_xThreads.WaitForAll();
//
// Start and WaitForAll on the owning (loading) thread; Done on the started
// thread itself. At most kMaxThreads threads at once.

#include "Tolva/Independent/Core/Threads/Tolva_Semaphore.h"

class Tolva_Decoder_Threads
{
public:
    static constexpr unsigned int kMaxThreads = 4;

    explicit Tolva_Decoder_Threads(char const* szName) : m_xDone(szName, 0, kMaxThreads) {}

    // A new high-priority thread running function(argument); false when the
    // platform refused it (or kMaxThreads already run).
    bool Start(char const* szName, void (*pfnFunction)(void const*), void const* pArgument);
    // The started thread's last act: nothing of the owner may be touched after it.
    void Done() { m_xDone.Platform_Signal(); }
    // Waits until every started thread has called Done. The owner must have
    // asked the threads to stop, or know that they finish by themselves.
    void WaitForAll();
    unsigned int GetNumStarted() const { return m_uStarted; }

private:
    Tolva_Semaphore m_xDone;
    unsigned int m_uStarted = 0;
};
