#pragma once
// Tolva_Mutex: a recursive lock built on one plain (non-recursive) platform
// mutex. The owner may lock again; each Lock needs its Unlock before another
// thread can take it. Tolva_ScopedMutex holds one for a scope.
//
//   Tolva_ScopedMutex xLock(s_xListMutex);   // released at the end of the scope
//
// Threads: any thread; the owner unlocks as often as it locked.

#include "Tolva/Independent/Core/Threads/Tolva_Thread_System.h"

#include <atomic>
#include <mutex>

// The plain mutex under Tolva_Mutex (the standard mutex on this platform).
class Tolva_Platform_MutexData
{
public:
    std::mutex m_xMutex;
};

class Tolva_Mutex
{
public:
    Tolva_Mutex() = default;
    Tolva_Mutex(Tolva_Mutex const&) = delete;
    Tolva_Mutex& operator=(Tolva_Mutex const&) = delete;

    // Takes the plain mutex unless the calling thread owns it already; then
    // counts one more lock.
    void Lock();
    // Counts one lock off; the last one clears the owner and releases the
    // plain mutex. Does nothing when the calling thread does not hold it
    // (unlocked, or held by another thread).
    void Unlock();

    bool IsLockedByCurrentThread() const;
    uint32_t GetLockCount() const { return m_uLockCount; }

    // The plain mutex itself.
    void Platform_Lock();
    void Platform_Unlock();

private:
    Tolva_Platform_MutexData m_xData;
    // Read by other threads to see whether they own it, hence atomic; it only
    // ever equals a thread's own identifier while that thread holds the lock.
    std::atomic<Tolva_ThreadID> m_xOwner{0};
    uint32_t m_uLockCount = 0;   // touched only by the owner
};

class Tolva_ScopedMutex
{
public:
    explicit Tolva_ScopedMutex(Tolva_Mutex& xMutex) : m_pxMutex(&xMutex) { xMutex.Lock(); }
    ~Tolva_ScopedMutex() { m_pxMutex->Unlock(); }
    Tolva_ScopedMutex(Tolva_ScopedMutex const&) = delete;
    Tolva_ScopedMutex& operator=(Tolva_ScopedMutex const&) = delete;

private:
    Tolva_Mutex* m_pxMutex;
};

// A plain, non-recursive lock kept for debugging builds.
class MutexWrapper
{
public:
    bool Lock()
    {
        m_xData.m_xMutex.lock();
        return true;
    }
    void Unlock() { m_xData.m_xMutex.unlock(); }

private:
    Tolva_Platform_MutexData m_xData;
};
