/*
 * Creates threads and collects their exit signals, with m_uStarted counting the signals still
 * owed.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Decoder_Threads.h"

#include "Tolva/Independent/Core/Threads/Tolva_Thread_System.h"

bool Tolva_Decoder_Threads::Start(char const* szName, void (*pfnFunction)(void const*), void const* pArgument)
{
    // At the limit nothing is created or counted, so WaitForAll stays balanced.
    if (m_uStarted >= kMaxThreads)
        return false;
    Tolva_Platform_Thread xThread;
    if (!Tolva_Thread_System::Platform_CreateThread(xThread, szName, pfnFunction, pArgument,
                                                    TOLVA_MULTITHREAD_STACK_SIZE_DEFAULT,
                                                    Tolva_Thread_System::THREAD_PRIORITY_HIGH))
        return false;
    ++m_uStarted;
    return true;
}

void Tolva_Decoder_Threads::WaitForAll()
{
    // Ends at zero, so a repeated call returns at once.
    for (; m_uStarted; --m_uStarted)
        m_xDone.Platform_Wait();
}
