// This platform's threads, semaphores, plain mutexes and memory queries, on
// POSIX threads.
#include "Tolva/Independent/Core/Threads/Tolva_MemoryManagement_System.h"
#include "Tolva/Independent/Core/Threads/Tolva_Mutex.h"
#include "Tolva/Independent/Core/Threads/Tolva_Semaphore.h"
#include "Tolva/Independent/Core/Threads/Tolva_Thread_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <new>
#include <pthread.h>
#include <sched.h>
#include <semaphore.h>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

static_assert(sizeof(pthread_t) <= sizeof(uint64_t), "native thread handle does not fit");

namespace Tolva_Apple_Threads_Local
{
namespace
{
struct StartBlock
{
    void (*pfnFunction)(void const*);
    void const* pArgument;
    // The system keeps at most 15 characters of a thread's name.
    char acName[16];
};

// The thread names itself before its function runs: the threads are
// detached, so once one has ended (a short loader can end before its
// creator is back from pthread_create) its handle names nothing, and the
// creator must not use it.
void* ThreadEntry(void* pBlock)
{
    StartBlock xBlock = *static_cast<StartBlock*>(pBlock);
    delete static_cast<StartBlock*>(pBlock);
    if (xBlock.acName[0])
        pthread_setname_np(pthread_self(), xBlock.acName);
    xBlock.pfnFunction(xBlock.pArgument);
    return nullptr;
}

// Attributes asking for the class's scheduling priority within the calling
// thread's own policy. Under the normal time-sharing policy of this host the
// system has no priority levels and refuses; real-time policies are never
// chosen here, because a spinning worker at real-time priority can starve
// the whole machine.
bool MakePriorityAttributes(pthread_attr_t& xAttr, int iPriority)
{
    int iPolicy = SCHED_OTHER;
    sched_param xCurrent{};
    if (pthread_getschedparam(pthread_self(), &iPolicy, &xCurrent) != 0)
        return false;
    sched_param xParam{};
    xParam.sched_priority = iPriority;
    return pthread_attr_setinheritsched(&xAttr, PTHREAD_EXPLICIT_SCHED) == 0 &&
           pthread_attr_setschedpolicy(&xAttr, iPolicy) == 0 &&
           pthread_attr_setschedparam(&xAttr, &xParam) == 0;
}

std::atomic<bool> g_bPriorityRefusalReported{false};

sem_t* Semaphore(unsigned char* pHandle) { return reinterpret_cast<sem_t*>(pHandle); }
} // namespace
}

static_assert(sizeof(sem_t) <= 32 && alignof(sem_t) <= 8, "semaphore storage too small");

// ---------------------------------------------------------------------------
// Threads

bool Tolva_Thread_System::Platform_CreateThread(Tolva_Platform_Thread& xThread, char const* szName,
                                                void (*pfnFunction)(void const*), void const* pArgument,
                                                TOLVA_MULTITHREAD_STACK_SIZE, unsigned uPriority)
{
    using namespace Tolva_Apple_Threads_Local;
    if (!pfnFunction)
        return false;
    StartBlock* pxBlock = new (std::nothrow) StartBlock{pfnFunction, pArgument, {}};
    if (!pxBlock)
        return false;
    if (szName)
        std::strncpy(pxBlock->acName, szName, sizeof pxBlock->acName - 1);

    int const iPriority = uPriority == THREAD_PRIORITY_HIGH ? 99 : 80;
    pthread_t xNative{};
    int iResult = -1;

    pthread_attr_t xAttr;
    if (pthread_attr_init(&xAttr) == 0)
    {
        pthread_attr_setdetachstate(&xAttr, PTHREAD_CREATE_DETACHED);
        if (MakePriorityAttributes(xAttr, iPriority))
            iResult = pthread_create(&xNative, &xAttr, &ThreadEntry, pxBlock);
        pthread_attr_destroy(&xAttr);
    }
    if (iResult != 0)
    {
        // Refused (no privilege, or no such priority under this policy): the
        // thread runs all the same, at the default priority.
        if (!g_bPriorityRefusalReported.exchange(true))
            Tolva_CommandConsole::Printf("Threads: scheduling priority %d refused by the system, using the default priority",
                                         iPriority);
        if (pthread_attr_init(&xAttr) == 0)
        {
            pthread_attr_setdetachstate(&xAttr, PTHREAD_CREATE_DETACHED);
            iResult = pthread_create(&xNative, &xAttr, &ThreadEntry, pxBlock);
            pthread_attr_destroy(&xAttr);
        }
    }
    if (iResult != 0)
    {
        delete pxBlock;
        Tolva_CommandConsole::Printf("Threads: could not start thread '%s' (error %d)", szName ? szName : "", iResult);
        return false;
    }

    // The handle is kept, never used here: the thread may have ended already.
    xThread.m_uNativeHandle = static_cast<uint64_t>(xNative);
    xThread.m_bValid = true;
    return true;
}

void Tolva_Platform_Thread::Abort()
{
    m_bValid = false;
}

unsigned Tolva_Thread_System::Platform_GetNumHardwareThreads()
{
    // The processors this process may run on (a process limited to some
    // cores, by its launcher or a container, sizes its pools to them), not
    // every processor the machine has online.
    cpu_set_t xSet;
    CPU_ZERO(&xSet);
    if (sched_getaffinity(0, sizeof xSet, &xSet) == 0)
    {
        int const iCount = CPU_COUNT(&xSet);
        if (iCount > 0)
            return static_cast<unsigned>(iCount);
    }
    // More processors than the set can describe, or no answer.
    long const iCount = sysconf(_SC_NPROCESSORS_ONLN);
    return iCount > 0 ? static_cast<unsigned>(iCount) : 1u;
}

Tolva_ThreadID Tolva_Thread_System::Platform_GetCurrentThreadID()
{
    // The kernel's thread id: unique among live threads and never 0, which
    // the low word of a pthread handle does not promise.
    static thread_local Tolva_ThreadID ls_xID = static_cast<Tolva_ThreadID>(syscall(SYS_gettid));
    return ls_xID;
}

char const* Tolva_Thread_System::Platform_GetCurrentThreadName() { return "unknown"; }

void Tolva_Thread_System::Platform_YieldCurrentThread() { sched_yield(); }

void Tolva_Thread_System::Platform_WaitOnWord(std::atomic<uint32_t> const& rxWord, uint32_t uExpected)
{
    static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t), "the word is waited on in place");
    // Interrupted or woken for another reason: the caller looks again.
    syscall(SYS_futex, reinterpret_cast<uint32_t const*>(&rxWord), FUTEX_WAIT_PRIVATE, uExpected, nullptr, nullptr, 0);
}

void Tolva_Thread_System::Platform_WakeAllOnWord(std::atomic<uint32_t>& rxWord)
{
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&rxWord), FUTEX_WAKE_PRIVATE, INT32_MAX, nullptr, nullptr, 0);
}

void Tolva_Thread_System::Platform_WakeOnWord(std::atomic<uint32_t>& rxWord, unsigned uCount)
{
    int const iCount = uCount < static_cast<unsigned>(INT32_MAX) ? static_cast<int>(uCount) : INT32_MAX;
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&rxWord), FUTEX_WAKE_PRIVATE, iCount, nullptr, nullptr, 0);
}

void Tolva_Thread_System::Platform_DelayCurrentThread(float fSeconds, bool)
{
    if (!(fSeconds > 0.0f))
        return;
    uint64_t const uMicroseconds = static_cast<uint64_t>(fSeconds * 1000000.0f);
    timespec xTime{static_cast<time_t>(uMicroseconds / 1000000u), static_cast<long>((uMicroseconds % 1000000u) * 1000u)};
    while (nanosleep(&xTime, &xTime) != 0 && errno == EINTR)
    {
    }
}

void Tolva_Thread_System::Platform_TerminateCurrentThread() { pthread_exit(nullptr); }

// ---------------------------------------------------------------------------
// Semaphores

Tolva_Platform_Semaphore::Tolva_Platform_Semaphore(char const*, unsigned uInitialCount, unsigned)
{
    sem_init(Tolva_Apple_Threads_Local::Semaphore(m_acHandle), 0, uInitialCount);
}

Tolva_Platform_Semaphore::~Tolva_Platform_Semaphore()
{
    sem_destroy(Tolva_Apple_Threads_Local::Semaphore(m_acHandle));
}

void Tolva_Semaphore::Platform_Wait()
{
    while (sem_wait(Tolva_Apple_Threads_Local::Semaphore(m_acHandle)) != 0 && errno == EINTR)
    {
    }
}

bool Tolva_Semaphore::Platform_TryWait()
{
    return sem_trywait(Tolva_Apple_Threads_Local::Semaphore(m_acHandle)) == 0;
}

bool Tolva_Semaphore::Platform_Signal()
{
    sem_post(Tolva_Apple_Threads_Local::Semaphore(m_acHandle));
    return true;
}

// ---------------------------------------------------------------------------
// Plain mutex

void Tolva_Mutex::Platform_Lock() { m_xData.m_xMutex.lock(); }
void Tolva_Mutex::Platform_Unlock() { m_xData.m_xMutex.unlock(); }

// ---------------------------------------------------------------------------
// Memory management lock and memory queries

namespace Tolva_Apple_Threads_Local
{
namespace
{
Tolva_Mutex& MemoryManagementMutex()
{
    static Tolva_Mutex ls_xMutex;
    return ls_xMutex;
}
} // namespace
}

void Tolva_MemoryManagement_System::Platform_Lock()
{
    if (!s_bMultithreadingEnabled)
        return;
    Tolva_Apple_Threads_Local::MemoryManagementMutex().Lock();
    g_uNumLocks.fetch_add(1, std::memory_order_relaxed);
}

void Tolva_MemoryManagement_System::Platform_Unlock()
{
    Tolva_Mutex& xMutex = Tolva_Apple_Threads_Local::MemoryManagementMutex();
    // Only the holder may count a lock off; another thread's stray unlock
    // would otherwise release a lock it does not hold.
    if (g_uNumLocks.load(std::memory_order_relaxed) == 0 || !xMutex.IsLockedByCurrentThread())
        return;
    g_uNumLocks.fetch_sub(1, std::memory_order_relaxed);
    xMutex.Unlock();
}

int64_t Tolva_MemoryManagement_System::Platform_GetSystemPhysicalMemory()
{
    static std::atomic<int64_t> ls_iMegabytes{0};
    int64_t iMegabytes = ls_iMegabytes.load(std::memory_order_relaxed);
    if (iMegabytes == 0)
    {
        long const iPages = sysconf(_SC_PHYS_PAGES);
        long const iPageSize = sysconf(_SC_PAGESIZE);
        if (iPages > 0 && iPageSize > 0)
            iMegabytes = static_cast<int64_t>((static_cast<uint64_t>(iPages) * static_cast<uint64_t>(iPageSize)) / 1048576u);
        ls_iMegabytes.store(iMegabytes, std::memory_order_relaxed);
    }
    return iMegabytes;
}
