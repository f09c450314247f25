#pragma once
// Tolva_Thread_System: the thin layer under every engine thread.
//
// Threads are created detached at one of two scheduling classes and nobody
// joins them: an owner that must know a thread has left waits on a semaphore
// the thread signals as its very last action (see Tolva_Task_System and
// Tolva_ProducerConsumerQueue). Every Platform_ operation is defined by the
// platform layer (Tolva/Apple/Core/Threads).
//
//   Tolva_Platform_Thread xThread;
//   Tolva_Thread_System::Platform_CreateThread(xThread, "Loader", &Run, pArg,
//       TOLVA_MULTITHREAD_STACK_SIZE_DEFAULT, Tolva_Thread_System::THREAD_PRIORITY_HIGH);
//
// Threads: any thread; the activity thread and the shutting-down flag are
// atomics the main thread sets.

#include <atomic>
#include <cstdint>

// Stack-size class handed to thread creation. This platform uses the default
// stack for every class; the values only carry the caller's intent.
enum TOLVA_MULTITHREAD_STACK_SIZE : unsigned
{
    TOLVA_MULTITHREAD_STACK_SIZE_SMALL = 0,
    TOLVA_MULTITHREAD_STACK_SIZE_MEDIUM = 1,
    TOLVA_MULTITHREAD_STACK_SIZE_DEFAULT = 2,
    TOLVA_MULTITHREAD_STACK_SIZE_LARGE = 3,
};

// 32-bit thread identifier; 0 is never a live thread.
typedef uint32_t Tolva_ThreadID;

// One platform thread. Valid from creation (or Initialise) on; the thread
// itself is detached, so the object may go away before the thread does.
class Tolva_Platform_Thread
{
public:
    Tolva_Platform_Thread() = default;

    void Initialise() { m_bValid = true; }
    bool IsValid() const { return m_bValid; }
    uint64_t GetNativeThread() const { return m_uNativeHandle; }

    // Forgets the thread. A running thread cannot be stopped safely from
    // outside on this platform (the only signal that ends a thread ends the
    // whole process), so owners make their threads leave by themselves
    // before they abort them: the task system wakes its workers and waits
    // for them at shut-down. Does nothing on a thread that never started.
    void Abort();

private:
    friend class Tolva_Thread_System;
    uint64_t m_uNativeHandle = 0;
    bool m_bValid = false;
};

class Tolva_Thread_System
{
public:
    // 1 is the high class, every other value the low class.
    enum Thread_Priority : unsigned
    {
        THREAD_PRIORITY_LOW = 0,
        THREAD_PRIORITY_HIGH = 1,
    };

    // Creates and starts a detached thread running pfnFunction(pArgument) at
    // scheduling priority 99 (high class) or 80 (low class). Where the system
    // refuses that priority the thread still starts, at the default priority.
    // The name is applied where the system allows it (the first 15 characters
    // here). True when the thread was started.
    static bool Platform_CreateThread(Tolva_Platform_Thread& xThread, char const* szName,
                                      void (*pfnFunction)(void const*), void const* pArgument,
                                      TOLVA_MULTITHREAD_STACK_SIZE eStackSize, unsigned uPriority);

    // The processors the calling thread may run on (the CPU set its process
    // was started with, unless it changed its own), at least 1.
    static unsigned Platform_GetNumHardwareThreads();
    static Tolva_ThreadID Platform_GetCurrentThreadID();
    static Tolva_ThreadID Platform_GetInvalidThreadID() { return 0; }
    static char const* Platform_GetCurrentThreadName();

    static void Platform_YieldCurrentThread();
    // Sleeps while the word holds uExpected, until a wake-up on the word (it
    // may also return without one: callers look at the word again). Returns
    // at once when the word holds another value. Unlike std::atomic::wait it
    // never yields the processor first: a thread that is given work just
    // after it yielded would only run again when the system comes back to
    // it.
    static void Platform_WaitOnWord(std::atomic<uint32_t> const& rxWord, uint32_t uExpected);
    // Wakes every thread asleep in Platform_WaitOnWord on the word.
    static void Platform_WakeAllOnWord(std::atomic<uint32_t>& rxWord);
    // Wakes up to uCount of them.
    static void Platform_WakeOnWord(std::atomic<uint32_t>& rxWord, unsigned uCount);
    // Sleeps fSeconds × 1,000,000 microseconds, truncated (0.0015 sleeps 1500 µs).
    static void Platform_DelayCurrentThread(float fSeconds, bool bUnused = false);
    // Ends the calling thread (never the main thread of the process).
    static void Platform_TerminateCurrentThread();

    // The same answer as Tolva_Core::Platform_IsMainThread.
    static bool IsMainThread();

    // The engine's activity thread, recorded by the host before initialisation.
    // True on every thread while none is recorded.
    static bool IsActivityThread();
    static std::atomic<Tolva_ThreadID> s_xActivityThread;

    // Set when the main thread is going away; threads that loop for a long
    // time call CheckForMainThreadForcedShutDown between steps and end there.
    static std::atomic<bool> s_bMainThreadShuttingDown;
    static void CheckForMainThreadForcedShutDown();

    // Tests: no activity thread recorded and no shut-down under way, as when
    // the process started.
    static void Test_Reset()
    {
        s_xActivityThread.store(Platform_GetInvalidThreadID());
        s_bMainThreadShuttingDown.store(false);
    }
};
