#include "Tolva/Independent/Core/Threads/Tolva_Mutex.h"

void Tolva_Mutex::Lock()
{
    Tolva_ThreadID const xSelf = Tolva_Thread_System::Platform_GetCurrentThreadID();
    // Only this thread can have stored its own identifier, so a relaxed read
    // that sees it is certain; any other value means we do not hold it.
    if (m_xOwner.load(std::memory_order_relaxed) != xSelf)
    {
        Platform_Lock();
        m_xOwner.store(xSelf, std::memory_order_relaxed);
    }
    ++m_uLockCount;
}

void Tolva_Mutex::Unlock()
{
    if (!IsLockedByCurrentThread() || m_uLockCount == 0)
        return;
    if (--m_uLockCount == 0)
    {
        m_xOwner.store(Tolva_Thread_System::Platform_GetInvalidThreadID(), std::memory_order_relaxed);
        Platform_Unlock();
    }
}

bool Tolva_Mutex::IsLockedByCurrentThread() const
{
    return m_xOwner.load(std::memory_order_relaxed) == Tolva_Thread_System::Platform_GetCurrentThreadID();
}
