/*
 * Thread identity checks and a cooperative exit for other threads, driven by two shared atomics.
 */
#include "Tolva/Independent/Core/Threads/Tolva_Thread_System.h"

#include "Tolva/Independent/Core/Tolva_Core.h"

std::atomic<Tolva_ThreadID> Tolva_Thread_System::s_xActivityThread{0};
std::atomic<bool> Tolva_Thread_System::s_bMainThreadShuttingDown{false};

bool Tolva_Thread_System::IsMainThread() { return Tolva_Core::Platform_IsMainThread(); }

bool Tolva_Thread_System::IsActivityThread()
{
    // Loaded once so that both comparisons judge the same value, even if another thread stores
    // meanwhile.
    Tolva_ThreadID const xActivity = s_xActivityThread.load(std::memory_order_relaxed);
    return xActivity == Platform_GetInvalidThreadID() || xActivity == Platform_GetCurrentThreadID();
}

void Tolva_Thread_System::CheckForMainThreadForcedShutDown()
{
    // The main thread returns even with the flag set, because Platform_TerminateCurrentThread must
    // never end it.
    if (s_bMainThreadShuttingDown.load(std::memory_order_acquire) && !IsMainThread())
        Platform_TerminateCurrentThread();
}
