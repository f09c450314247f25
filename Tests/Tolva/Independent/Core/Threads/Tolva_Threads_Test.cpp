/*
 * Exercises the threading layer with real threads: mutex, semaphore, thread creation, word wait
 * and wake-up, processor count, and the counted global memory lock. A test that needs a second
 * thread passes a shared record to a small entry function, which does its one job, writes what it
 * saw and signals the record's semaphore. The test waits on that semaphore before it reads the
 * result, so no check depends on a sleep. Some tests change process-wide or thread-wide state (the
 * activity thread, the multithreading flag, the processor affinity) and put it back before they
 * end.
 */
#include "Tolva/Independent/Core/Threads/Tolva_MemoryManagement_System.h"
#include "Tolva/Independent/Core/Threads/Tolva_Mutex.h"
#include "Tolva/Independent/Core/Threads/Tolva_Semaphore.h"
#include "Tolva/Independent/Core/Threads/Tolva_Thread_System.h"

#include <gtest/gtest.h>

#include <atomic>
#include <pthread.h>

#include <sched.h>

namespace tolva_threads_test
{

// Shared between a mutex test and its helper thread. The mutex is borrowed and has no default, so
// the test must set the pointer before it starts the thread.
struct MutexProbe
{
    Tolva_Mutex* pxMutex;
    std::atomic<bool> bAcquired{false};
    Tolva_Semaphore xDone{"ProbeDone", 0, 1};
};

// Blocks in Lock() for as long as the test's thread holds the mutex. The flag is set between
// Lock() and Unlock(), so true means that this thread really did get the mutex.
void LockFromOtherThread(void const* pArgument)
{
    MutexProbe* pxProbe = static_cast<MutexProbe*>(const_cast<void*>(pArgument));
    pxProbe->pxMutex->Lock();
    pxProbe->bAcquired.store(true);
    pxProbe->pxMutex->Unlock();
    pxProbe->xDone.Platform_Signal();
}

void UnlockFromOtherThread(void const* pArgument)
{
    MutexProbe* pxProbe = static_cast<MutexProbe*>(const_cast<void*>(pArgument));
    pxProbe->pxMutex->Unlock();   // not the owner: must do nothing
    pxProbe->xDone.Platform_Signal();
}

// The ID starts at 0 and is stored before the semaphore is signalled, so a test that has waited on
// xDone reads the thread's own value.
struct ThreadRecord
{
    std::atomic<Tolva_ThreadID> xID{0};
    Tolva_Semaphore xDone{"ThreadDone", 0, 1};
};

void RecordThread(void const* pArgument)
{
    ThreadRecord* pxRecord = static_cast<ThreadRecord*>(const_cast<void*>(pArgument));
    pxRecord->xID.store(Tolva_Thread_System::Platform_GetCurrentThreadID());
    pxRecord->xDone.Platform_Signal();
}

// What a thread's function read of its own name, first thing.
struct NameRecord
{
    char acName[32] = {};
    Tolva_Semaphore xDone{"NameDone", 0, 1};
};

void RecordName(void const* pArgument)
{
    NameRecord* pxRecord = static_cast<NameRecord*>(const_cast<void*>(pArgument));
    // The buffer's 32 bytes exceed the 16 that Linux needs for a thread name with its terminator;
    // a shorter one would make the call fail. It starts zeroed, so a failed read would show up as
    // an empty name.
    pthread_getname_np(pthread_self(), pxRecord->acName, sizeof pxRecord->acName);
    pxRecord->xDone.Platform_Signal();
}

TEST(Tolva_Mutex, OwnerMustUnlockAsOftenAsItLockedBeforeAnotherThreadGetsIt)
{
    Tolva_Mutex xMutex;
    MutexProbe xProbe;
    xProbe.pxMutex = &xMutex;

    xMutex.Lock();
    xMutex.Lock();
    xMutex.Lock();
    EXPECT_EQ(xMutex.GetLockCount(), 3u);
    Tolva_Platform_Thread xThread;
    // Started while the count is 3, so the helper's Lock() has to block.
    ASSERT_TRUE(Tolva_Thread_System::Platform_CreateThread(xThread, "MutexProbe", &LockFromOtherThread, &xProbe,
                                                           TOLVA_MULTITHREAD_STACK_SIZE_DEFAULT,
                                                           Tolva_Thread_System::THREAD_PRIORITY_LOW));
    xMutex.Unlock();
    xMutex.Unlock();
    // Two unlocks bring the count from 3 to 1. The helper cannot set the flag while one lock
    // remains, so a true here means the mutex was let go too early.
    EXPECT_FALSE(xProbe.bAcquired.load());   // still held once
    EXPECT_TRUE(xMutex.IsLockedByCurrentThread());
    // The third unlock takes the count to 0 and lets the helper in. It has to come before the wait
    // on xDone, or both threads would wait for each other.
    xMutex.Unlock();
    xProbe.xDone.Platform_Wait();
    EXPECT_TRUE(xProbe.bAcquired.load());
    EXPECT_FALSE(xMutex.IsLockedByCurrentThread());
}

TEST(Tolva_Mutex, UnlockWithoutHoldingItDoesNothing)
{
    Tolva_Mutex xMutex;
    xMutex.Unlock();   // never locked
    EXPECT_EQ(xMutex.GetLockCount(), 0u);

    // Another thread's unlock leaves the owner's lock in place.
    MutexProbe xProbe;
    xProbe.pxMutex = &xMutex;
    xMutex.Lock();
    Tolva_Platform_Thread xThread;
    ASSERT_TRUE(Tolva_Thread_System::Platform_CreateThread(xThread, "MutexProbe", &UnlockFromOtherThread, &xProbe,
                                                           TOLVA_MULTITHREAD_STACK_SIZE_DEFAULT,
                                                           Tolva_Thread_System::THREAD_PRIORITY_LOW));
    // Waits until the foreign Unlock() has returned; checked earlier, the count of 1 would prove
    // nothing.
    xProbe.xDone.Platform_Wait();
    EXPECT_TRUE(xMutex.IsLockedByCurrentThread());
    EXPECT_EQ(xMutex.GetLockCount(), 1u);
    xMutex.Unlock();
    EXPECT_EQ(xMutex.GetLockCount(), 0u);
    {
        // The scoped lock takes the mutex here and gives it back at the closing brace, which the
        // check after the block confirms.
        Tolva_ScopedMutex xScoped(xMutex);
        EXPECT_TRUE(xMutex.IsLockedByCurrentThread());
    }
    EXPECT_FALSE(xMutex.IsLockedByCurrentThread());
}

TEST(Tolva_Semaphore, TryWaitTakesOnlyWhatWasSignalled)
{
    // Starts at 0: the first try fails, one signal allows exactly one successful try, and the next
    // fails again.
    Tolva_Semaphore xSemaphore("Test", 0, 4);
    EXPECT_FALSE(xSemaphore.Platform_TryWait());
    EXPECT_TRUE(xSemaphore.Platform_Signal());
    EXPECT_TRUE(xSemaphore.Platform_TryWait());
    EXPECT_FALSE(xSemaphore.Platform_TryWait());

    // Starts at 2: the try takes it to 1, the blocking wait to 0, and the last try finds nothing.
    Tolva_Semaphore xPrimed("Primed", 2, 2);
    EXPECT_TRUE(xPrimed.Platform_TryWait());
    xPrimed.Platform_Wait();   // the second count: returns at once
    EXPECT_FALSE(xPrimed.Platform_TryWait());
}

TEST(Tolva_Thread_System, ThreadsOfBothClassesRunWhateverTheSystemAllows)
{
    // Linux refuses scheduling priorities 99 and 80 under the normal policy;
    // the threads must run all the same.
    for (unsigned uPriority : {unsigned(Tolva_Thread_System::THREAD_PRIORITY_HIGH),
                               unsigned(Tolva_Thread_System::THREAD_PRIORITY_LOW)})
    {
        ThreadRecord xRecord;
        Tolva_Platform_Thread xThread;
        ASSERT_TRUE(Tolva_Thread_System::Platform_CreateThread(xThread, "A_name_longer_than_the_system_keeps",
                                                               &RecordThread, &xRecord,
                                                               TOLVA_MULTITHREAD_STACK_SIZE_LARGE, uPriority));
        EXPECT_TRUE(xThread.IsValid());
        xRecord.xDone.Platform_Wait();
        Tolva_ThreadID const xID = xRecord.xID.load();
        EXPECT_NE(xID, Tolva_Thread_System::Platform_GetInvalidThreadID());
        // A different ID from the test's own shows that the function ran on a new thread and was
        // not called in place.
        EXPECT_NE(xID, Tolva_Thread_System::Platform_GetCurrentThreadID());
        xThread.Abort();
        EXPECT_FALSE(xThread.IsValid());
    }
}

// A thread is named before its function runs (the thread names itself: the
// threads are detached, and one that ended at once leaves no handle its
// creator could still name it by), cut to the 15 characters the system keeps.
TEST(Tolva_Thread_System, AThreadHasItsNameFromItsFirstInstruction)
{
    struct Case
    {
        char const* szName;
        char const* szSeen;
    };
    // The second name is cut to "A_name_longer_t", exactly 15 characters; the first fits and must
    // come back unchanged.
    for (Case const& rxCase : {Case{"Loader", "Loader"}, Case{"A_name_longer_than_the_system_keeps", "A_name_longer_t"}})
    {
        NameRecord xRecord;
        Tolva_Platform_Thread xThread;
        ASSERT_TRUE(Tolva_Thread_System::Platform_CreateThread(xThread, rxCase.szName, &RecordName, &xRecord,
                                                               TOLVA_MULTITHREAD_STACK_SIZE_DEFAULT,
                                                               Tolva_Thread_System::THREAD_PRIORITY_LOW));
        xRecord.xDone.Platform_Wait();
        EXPECT_STREQ(xRecord.acName, rxCase.szSeen) << rxCase.szName;
    }
}

// Sleepers on a word: each goes back to sleep while the word still holds
// what it waited on, and a store followed by the wake-up lets every one out
// (a lost wake-up would leave the test hanging).
struct WordSleepers
{
    std::atomic<uint32_t> xWord{0};
    std::atomic<int> iAsleep{0};
    Tolva_Semaphore xLeft{"WordSleepersLeft", 0, 4};
};

// The counter goes up before the sleep, so it means "about to sleep", not "asleep". Rereading the
// word in the loop covers that gap, and also a wake-up that comes while the word is still 0.
void SleepOnWord(void const* pArgument)
{
    WordSleepers& rxSleepers = *static_cast<WordSleepers*>(const_cast<void*>(pArgument));
    rxSleepers.iAsleep.fetch_add(1);
    while (rxSleepers.xWord.load() == 0)
        Tolva_Thread_System::Platform_WaitOnWord(rxSleepers.xWord, 0);
    rxSleepers.xLeft.Platform_Signal();
}

TEST(Tolva_Thread_System, WordWaitReturnsOnAnotherValueAndEveryWakeUpLetsAllSleepersOut)
{
    // Kept past the test: a sleeper may still be on its way out of the
    // semaphore it signalled.
    static WordSleepers xSleepers;
    // The record is static, so its counter and word are set afresh here rather than left to their
    // initialisers, which run only once.
    xSleepers.iAsleep.store(0);
    xSleepers.xWord.store(7);
    // The word holds 7, not the 6 passed in, so the call must not sleep; no other thread exists
    // here to wake it.
    Tolva_Thread_System::Platform_WaitOnWord(xSleepers.xWord, 6);   // another value: returns at once
    Tolva_Thread_System::Platform_WakeAllOnWord(xSleepers.xWord);    // nobody asleep: harmless
    // Must be 0 before the threads start, or they would skip their loop and never wait.
    xSleepers.xWord.store(0);

    constexpr int kSleepers = 3;
    Tolva_Platform_Thread axThreads[kSleepers];
    for (Tolva_Platform_Thread& rxThread : axThreads)
        ASSERT_TRUE(Tolva_Thread_System::Platform_CreateThread(rxThread, "WordSleeper", &SleepOnWord, &xSleepers,
                                                               TOLVA_MULTITHREAD_STACK_SIZE_DEFAULT,
                                                               Tolva_Thread_System::THREAD_PRIORITY_LOW));
    while (xSleepers.iAsleep.load() != kSleepers)
        sched_yield();
    // Store first, then wake. The other way round, a woken sleeper could still read 0 and go back
    // to sleep with no further wake-up coming.
    xSleepers.xWord.store(1);
    Tolva_Thread_System::Platform_WakeAllOnWord(xSleepers.xWord);
    for (int i = 0; i < kSleepers; ++i)
        xSleepers.xLeft.Platform_Wait();
    for (Tolva_Platform_Thread& rxThread : axThreads)
        rxThread.Abort();
}

// A process limited to some processors (by its launcher, a container, or
// itself) sizes its pools to those, not to every processor online.
TEST(Tolva_Thread_System, HardwareThreadsAreTheProcessorsThisThreadMayUse)
{
    cpu_set_t xSaved;
    CPU_ZERO(&xSaved);
    // The saved mask is both the expected count and what each pass restores. Pid 0 means the
    // calling thread.
    ASSERT_EQ(sched_getaffinity(0, sizeof xSaved, &xSaved), 0);
    EXPECT_EQ(Tolva_Thread_System::Platform_GetNumHardwareThreads(), static_cast<unsigned>(CPU_COUNT(&xSaved)));

    // Down to one or two of them, then back.
    for (int iWanted : {1, 2})
    {
        // With a single permitted processor the pass for 2 is skipped, as the mask could not be
        // filled.
        if (CPU_COUNT(&xSaved) < iWanted)
            continue;
        cpu_set_t xFew;
        CPU_ZERO(&xFew);
        // Takes the lowest permitted processors: with 2, 3 and 5 allowed and two wanted, the mask
        // becomes 2 and 3. Choosing from the saved set keeps to processors this thread already
        // had.
        for (int i = 0, iTaken = 0; i < CPU_SETSIZE && iTaken < iWanted; ++i)
            if (CPU_ISSET(i, &xSaved))
            {
                CPU_SET(i, &xFew);
                ++iTaken;
            }
        ASSERT_EQ(sched_setaffinity(0, sizeof xFew, &xFew), 0);
        EXPECT_EQ(Tolva_Thread_System::Platform_GetNumHardwareThreads(), static_cast<unsigned>(iWanted));
        // Restored on each pass, so that later tests do not run confined to one or two processors.
        // The count check above is an EXPECT, so a mismatch there still reaches this line.
        ASSERT_EQ(sched_setaffinity(0, sizeof xSaved, &xSaved), 0);
    }
}

TEST(Tolva_Thread_System, IdentityAndQueries)
{
    EXPECT_NE(Tolva_Thread_System::Platform_GetCurrentThreadID(), Tolva_Thread_System::Platform_GetInvalidThreadID());
    EXPECT_EQ(Tolva_Thread_System::Platform_GetCurrentThreadID(), Tolva_Thread_System::Platform_GetCurrentThreadID());
    EXPECT_STREQ(Tolva_Thread_System::Platform_GetCurrentThreadName(), "unknown");
    EXPECT_GE(Tolva_Thread_System::Platform_GetNumHardwareThreads(), 1u);

    // Abort() on a handle that never had a thread must be harmless, and Initialise() alone makes
    // the handle valid without starting one.
    Tolva_Platform_Thread xNeverStarted;
    xNeverStarted.Abort();
    EXPECT_FALSE(xNeverStarted.IsValid());
    xNeverStarted.Initialise();
    EXPECT_TRUE(xNeverStarted.IsValid());

    // Every thread is the activity thread until one is recorded.
    Tolva_Thread_System::Test_Reset();
    EXPECT_TRUE(Tolva_Thread_System::IsActivityThread());
    // Adding 1 gives an ID that differs from the caller's, which is all the check needs; no such
    // thread has to exist.
    Tolva_Thread_System::s_xActivityThread.store(Tolva_Thread_System::Platform_GetCurrentThreadID() + 1);
    EXPECT_FALSE(Tolva_Thread_System::IsActivityThread());
    Tolva_Thread_System::s_xActivityThread.store(Tolva_Thread_System::Platform_GetCurrentThreadID());
    EXPECT_TRUE(Tolva_Thread_System::IsActivityThread());
    // Clears the recorded ID, which is static and would otherwise carry over into later tests.
    Tolva_Thread_System::Test_Reset();

    Tolva_Thread_System::Platform_DelayCurrentThread(0.0015f);
    Tolva_Thread_System::Platform_DelayCurrentThread(-1.0f);   // returns at once
    Tolva_Thread_System::Platform_YieldCurrentThread();
}

TEST(Tolva_MemoryManagement_System, LockCountsGloballyAndIgnoresStrayUnlocks)
{
    // The count is global, so the figures below hold only if it starts at 0; the ASSERT stops the
    // test otherwise.
    ASSERT_EQ(g_uNumLocks.load(), 0u);
    Tolva_MemoryManagement_System::Platform_Lock();
    Tolva_MemoryManagement_System::Platform_Lock();
    EXPECT_EQ(g_uNumLocks.load(), 2u);
    Tolva_MemoryManagement_System::Platform_Unlock();
    Tolva_MemoryManagement_System::Platform_Unlock();
    EXPECT_EQ(g_uNumLocks.load(), 0u);
    Tolva_MemoryManagement_System::Platform_Unlock();   // nothing counted: nothing happens
    EXPECT_EQ(g_uNumLocks.load(), 0u);

    // With the flag off, Platform_Lock() must leave the count at 0, so no matching unlock follows.
    // The flag is static and is turned on again for whatever runs next.
    Tolva_MemoryManagement_System::s_bMultithreadingEnabled = false;
    Tolva_MemoryManagement_System::Platform_Lock();
    EXPECT_EQ(g_uNumLocks.load(), 0u);
    Tolva_MemoryManagement_System::s_bMultithreadingEnabled = true;

    int64_t const iMegabytes = Tolva_MemoryManagement_System::Platform_GetSystemPhysicalMemory();
    EXPECT_GT(iMegabytes, 0);
    EXPECT_EQ(Tolva_MemoryManagement_System::Platform_GetSystemPhysicalMemory(), iMegabytes);
    EXPECT_EQ(Tolva_MemoryManagement_System::Platform_GetSystemAvailableMemory(), 0);
    EXPECT_FALSE(Tolva_MemoryManagement_System::Platform_IsLowMemorySystem());
}

}  // namespace tolva_threads_test
